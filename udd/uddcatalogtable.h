#ifndef UDDCATALOGTABLE_H
#define UDDCATALOGTABLE_H

#include <QtCore/QtGlobal>

// The rows of the user-defined-data item catalogue, walked once by UddCatalog.

// Who is offered an item: every edition, every edition but those of the mask, exactly those
// of the mask, or none.
enum class UddOffer : quint8 { All, AllBut, Only, None };

// One bit per edition of the program.
enum UddEditionBit : quint16 {
    uIMU = 1u << 0,
    uINS = 1u << 1,
    uBrevant = 1u << 2,
    uWS = 1u << 3,
    uTELV = 1u << 4,
    uSolvane = 1u << 5,
    uMRU = 1u << 6,
    uPelmar = 1u << 7,
    uTessary = 1u << 8,
    uOndrel = 1u << 9
};

struct UddCatalogRow
{
    quint8 id;
    const char *name;   // source text of the translation, context "UDD_Structure"
    quint8 size;        // bytes inside a packet
    UddOffer offer;
    quint16 editions;   // UddEditionBit mask the offer refers to
};

struct UddCategoryRange
{
    quint8 first;
    quint8 last;
};

// The item rows in ascending id order (ids without a row are fillers).
const UddCatalogRow *uddCatalogRows();
int uddCatalogRowCount();

// The id ranges of the nine categories, in category order.
const UddCategoryRange *uddCategoryRanges();

// The edition bit of a program type code; 0 for a code that is none of the ten.
quint16 uddEditionBit(quint8 programType);

#endif // UDDCATALOGTABLE_H
