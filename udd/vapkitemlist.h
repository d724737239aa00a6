#ifndef VAPKITEMLIST_H
#define VAPKITEMLIST_H

#include <QtCore/QString>
#include <QtCore/QVector>

class VAPK_Variable;

// The items of one decoded VAPK packet, in packet order; the list owns them.
class VapkItemList
{
public:
    VapkItemList() = default;
    ~VapkItemList();

    VapkItemList(const VapkItemList &) = delete;
    VapkItemList &operator=(const VapkItemList &) = delete;

    void append(VAPK_Variable *item);
    void deleteAll();

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const VAPK_Variable *at(int index) const { return m_items.at(index); }
    const QVector<VAPK_Variable *> &items() const { return m_items; }

private:
    QVector<VAPK_Variable *> m_items;
};

// The column heads and one line of values of a packet; the empty text for an empty list.
QString vapkNamesText(const VapkItemList &list);
QString vapkValuesText(const VapkItemList &list);

#endif // VAPKITEMLIST_H
