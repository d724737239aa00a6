/*
 * Joins the static item rows with one program type to tell what each item id is called, how long
 * it is and whether it is offered. The constructor fills the whole entry array, first with
 * placeholders and then from the rows, so later lookups are plain indexing behind a range check.
 * Sizes also sit in one shared table, which sizeOf reads without a catalogue object.
 */
#include "udd/uddcatalog.h"

#include "udd/uddcatalogtable.h"

#include <QtCore/QCoreApplication>

namespace {

bool offered(const UddCatalogRow &row, quint16 edition)
{
    switch (row.offer) {
    case UddOffer::All:
        return true;
    case UddOffer::AllBut:
        return (row.editions & edition) == 0;
    case UddOffer::Only:
        return (row.editions & edition) != 0;
    case UddOffer::None:
        break;
    }
    return false;
}

// Sizes by id, built once from the rows: the decoder asks for them for every item of every
// packet, and they are the same for every edition.
struct SizeTable
{
    quint8 sizes[UddCatalog::kIdCount] = {};

    SizeTable()
    {
        for (int i = 0; i < uddCatalogRowCount(); ++i) {
            const UddCatalogRow &row = uddCatalogRows()[i];
            // Nothing checks the index, so every row id must stay below kIdCount.
            sizes[row.id] = row.size;
        }
    }
};

const SizeTable &sizeTable()
{
    // Built on the first call; C++ makes this initialisation happen once even when threads race
    // for it.
    static const SizeTable table;
    return table;
}

} // namespace

UddCatalog::UddCatalog(quint8 programType)
    : m_programType(programType)
{
    // Id 0 and the filler ids of every range: "Reserved", size 0, never offered.
    const QString reserved = QStringLiteral("Reserved");
    for (Entry &e : m_entries)
        e.name = reserved;

    // An unknown program type gives 0, which overlaps no mask: AllBut items are then offered and
    // Only items are not.
    const quint16 edition = uddEditionBit(programType);
    for (int i = 0; i < uddCatalogRowCount(); ++i) {
        const UddCatalogRow &row = uddCatalogRows()[i];
        Entry &e = m_entries[row.id];
        // Translated once, here: a translator installed later does not change the names of an
        // existing catalogue.
        e.name = QCoreApplication::translate("UDD_Structure", row.name);
        e.size = row.size;
        e.available = offered(row, edition);
    }
}

quint8 UddCatalog::itemSize(quint8 id) const
{
    return id < kIdCount ? m_entries[id].size : 0;
}

QString UddCatalog::itemName(quint8 id) const
{
    return id < kIdCount ? m_entries[id].name : QStringLiteral("Not available");
}

int UddCatalog::itemId(const QString &name) const
{
    for (int id = 0; id < kIdCount; ++id) {
        // Placeholders take part in the search, so "Reserved" finds id 0.
        if (m_entries[id].name == name)
            return id;
    }
    return -1;
}

bool UddCatalog::isAvailable(quint8 id) const
{
    return id < kIdCount && m_entries[id].available;
}

QVector<quint8> UddCatalog::categoryItems(Category category) const
{
    QVector<quint8> ids;
    if (category < 0 || category >= CategoryCount)
        return ids;
    for (int id = firstId(category); id <= lastId(category); ++id) {
        if (m_entries[id].available)
            ids.append(quint8(id));
    }
    return ids;
}

quint8 UddCatalog::firstId(Category category)
{
    return category >= 0 && category < CategoryCount ? uddCategoryRanges()[category].first : 0;
}

quint8 UddCatalog::lastId(Category category)
{
    return category >= 0 && category < CategoryCount ? uddCategoryRanges()[category].last : 0;
}

UddCatalog::Category UddCatalog::categoryOf(quint8 id)
{
    for (int c = 0; c < CategoryCount; ++c) {
        const UddCategoryRange &r = uddCategoryRanges()[c];
        if (id >= r.first && id <= r.last)
            return Category(c);
    }
    return CategoryCount;
}

quint8 UddCatalog::sizeOf(quint8 id)
{
    return id < kIdCount ? sizeTable().sizes[id] : 0;
}
