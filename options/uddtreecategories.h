#ifndef UDDTREECATEGORIES_H
#define UDDTREECATEGORIES_H

#include "udd/uddcatalog.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// The categories the user-defined-data composer offers an edition, in the tree's order.
struct UddTreeCategory
{
    const char *text; // untranslated, context "OptionsUserDefinedData"
    UddCatalog::Category category;
};

QList<UddTreeCategory> uddTreeCategories(quint8 programType);

#endif // UDDTREECATEGORIES_H
