#ifndef UDDITEMLIST_H
#define UDDITEMLIST_H

#include <QtCore/QString>
#include <QtCore/QVector>

class UDD_Variable;

// The items of one decoded user-defined-data packet, in packet order; the list owns them.
class UddItemList
{
public:
    UddItemList() = default;
    ~UddItemList();

    UddItemList(const UddItemList &) = delete;
    UddItemList &operator=(const UddItemList &) = delete;

    void append(UDD_Variable *item);
    void deleteAll();

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const UDD_Variable *at(int index) const { return m_items.at(index); }
    UDD_Variable *at(int index) { return m_items.at(index); }
    const QVector<UDD_Variable *> &items() const { return m_items; }

private:
    QVector<UDD_Variable *> m_items;
};

// The id texts of the items separated by single blanks ("0x01 0x07 0x10").
QString uddIdsText(const UddItemList &list);
// The column heads: the name texts of the items, joined without separators.
QString uddNamesText(const UddItemList &list);
// One line of values: the value texts of the items, joined without separators.
QString uddValuesText(const UddItemList &list);

#endif // UDDITEMLIST_H
