/*
 * Owns the decoded items and joins their texts into a heading line and a value line.
 */
#include "udd/vapkitemlist.h"

#include "udd/vapk_variable.h"

VapkItemList::~VapkItemList()
{
    deleteAll();
}

void VapkItemList::append(VAPK_Variable *item)
{
    m_items.append(item);
}

void VapkItemList::deleteAll()
{
    qDeleteAll(m_items);
    // qDeleteAll leaves the pointers in the vector; clearing it keeps the destructor from deleting
    // them again.
    m_items.clear();
}

QString vapkNamesText(const VapkItemList &list)
{
    QString text;
    for (const VAPK_Variable *item : list.items()) {
        // Null entries add no column.
        if (item)
            text += item->nameText();
    }
    return text;
}

QString vapkValuesText(const VapkItemList &list)
{
    QString text;
    for (const VAPK_Variable *item : list.items()) {
        if (item)
            text += item->valueText();
    }
    return text;
}
