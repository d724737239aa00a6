#include "udd/udditemmakers.h"

#include "udd/udditemfactory.h"

// No item class of this category exists yet: every id of it is made a plain item.
UDD_Variable *makeUddWaveItem(const UddItemContext &context, quint8 id, const QByteArray &bytes)
{
    Q_UNUSED(context)
    Q_UNUSED(id)
    Q_UNUSED(bytes)
    return nullptr;
}
