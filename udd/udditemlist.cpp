/*
 * Owns the items of a packet and joins their texts in the order they were appended.
 */
#include "udd/udditemlist.h"

#include "udd/udd_variable.h"

#include <QtCore/QStringList>

UddItemList::~UddItemList()
{
    deleteAll();
}

void UddItemList::append(UDD_Variable *item)
{
    // Null is dropped here, which lets the text functions below dereference each entry without a
    // test.
    if (item)
        m_items.append(item);
}

void UddItemList::deleteAll()
{
    qDeleteAll(m_items);
    // qDeleteAll frees the objects but leaves their pointers in the vector; without clearing, the
    // destructor would delete them again.
    m_items.clear();
}

QString uddIdsText(const UddItemList &list)
{
    QStringList ids;
    ids.reserve(list.count());
    for (const UDD_Variable *item : list.items())
        ids.append(item->idText());
    return ids.join(QLatin1Char(' '));
}

QString uddNamesText(const UddItemList &list)
{
    QString text;
    for (const UDD_Variable *item : list.items())
        text += item->nameText();
    return text;
}

QString uddValuesText(const UddItemList &list)
{
    QString text;
    for (const UDD_Variable *item : list.items())
        text += item->valueText();
    return text;
}
