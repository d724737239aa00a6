/*
 * Finds the class for an id in two steps: the catalogue names the category, which indexes a table
 * of makers, and the maker picks the class. The context is handed to each maker by reference and
 * holds plain pointers, so the record must outlive the factory's use.
 */
#include "udd/udditemfactory.h"

#include "udd/udd_variable.h"
#include "udd/uddcatalog.h"
#include "udd/udditemmakers.h"

namespace {

using Maker = UDD_Variable *(*)(const UddItemContext &, quint8, const QByteArray &);

// In the order of UddCatalog::Category.
const Maker kMakers[UddCatalog::CategoryCount] = {
    makeUddTimeItem,   makeUddOrientationItem, makeUddMotionItem,
    makeUddSensorItem, makeUddGnssItem,        makeUddStatusItem,
    makeUddAidingItem, makeUddWaveItem,        makeUddAirDataItem,
};

} // namespace

UddItemFactory::UddItemFactory(P_Data *record, const PParam *dataParams, quint8 programType)
{
    m_context.record = record;
    m_context.dataParams = dataParams;
    m_context.programType = programType;
}

UDD_Variable *UddItemFactory::create(quint8 id, const QByteArray &bytes) const
{
    const UddCatalog::Category category = UddCatalog::categoryOf(id);
    // CategoryCount is one past the table's last entry, so it must be ruled out before indexing.
    if (category != UddCatalog::CategoryCount) {
        if (UDD_Variable *item = kMakers[category](m_context, id, bytes))
            return item;
    }
    return new UDD_Variable(m_context.record, id, bytes);
}
