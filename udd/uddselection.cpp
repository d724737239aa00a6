/*
 * Keeps ids in the operator's order together with one current id. Editing calls return false when
 * they leave the list as it was, and they keep the current id on a sensible neighbour; kNone
 * stands for no current id.
 */
#include "udd/uddselection.h"

#include "udd/uddpacketlayout.h"

// A new selection has no current id: the dialogs take the current id for the row to show,
// and id 0 is no row.
UddSelection::UddSelection()
    : m_current(kNone)
{
}

UddSelection::UddSelection(const UddPacketLayout &layout)
    : m_current(kNone)
{
    for (const UddPacketLayout::Item &item : layout.items())
        append(item.id);
}

void UddSelection::clear()
{
    m_ids.clear();
    m_current = kNone;
}

bool UddSelection::append(quint8 id)
{
    if (m_ids.contains(id))
        return false;
    m_ids.append(id);
    m_current = id;
    return true;
}

bool UddSelection::remove(quint8 id)
{
    const qsizetype index = m_ids.indexOf(id);
    if (index < 0)
        return false;
    // The successor is looked up before removeAt shifts the positions. With 5, 7, 9 and 7 current,
    // removing 7 makes 9 current; removing 9 then falls back to 5.
    if (id == m_current) {
        if (index + 1 < m_ids.size())
            m_current = m_ids.at(index + 1);
        else if (index > 0)
            m_current = m_ids.at(index - 1);
        else
            m_current = kNone;
    }
    m_ids.removeAt(index);
    return true;
}

bool UddSelection::moveUp(quint8 id)
{
    const qsizetype index = m_ids.indexOf(id);
    if (index <= 0)
        return false;
    m_ids.swapItemsAt(index, index - 1);
    return true;
}

bool UddSelection::moveDown(quint8 id)
{
    const qsizetype index = m_ids.indexOf(id);
    if (index < 0 || index + 1 >= m_ids.size())
        return false;
    m_ids.swapItemsAt(index, index + 1);
    return true;
}

void UddSelection::setIds(const QList<quint8> &ids)
{
    m_ids = ids;
    // The current id survives if the new list still holds it; otherwise the last id takes over, as
    // after an append.
    if (!m_ids.contains(m_current))
        m_current = m_ids.isEmpty() ? kNone : m_ids.last();
}

QByteArray UddSelection::toByteArray() const
{
    QByteArray bytes;
    bytes.reserve(m_ids.size());
    for (quint8 id : m_ids)
        bytes.append(char(id));
    return bytes;
}

quint8 UddSelection::idAt(int index) const
{
    return index >= 0 && index < m_ids.size() ? m_ids.at(index) : kNone;
}
