#ifndef UDDSELECTION_H
#define UDDSELECTION_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QtGlobal>

class UddPacketLayout;

// An ordered list of one-byte ids, each at most once (unless set whole by setIds), and a
// current id. The decoder keeps the ids of the last packet in one; the composer and the CAN
// assistants let the operator build their lists with one.
class UddSelection
{
public:
    static constexpr quint8 kNone = 0xFF;

    UddSelection();
    // The ids of the layout's pairs in order of first occurrence; the last one added is current.
    explicit UddSelection(const UddPacketLayout &layout);

    void setCurrentId(quint8 id) { m_current = id; }
    quint8 currentId() const { return m_current; }

    void clear();
    bool append(quint8 id);
    bool remove(quint8 id);
    bool moveUp(quint8 id);
    bool moveDown(quint8 id);
    void setIds(const QList<quint8> &ids);

    QByteArray toByteArray() const;
    quint8 idAt(int index) const;
    const QList<quint8> &ids() const { return m_ids; }
    int count() const { return int(m_ids.size()); }
    bool contains(quint8 id) const { return m_ids.contains(id); }

    bool operator==(const UddSelection &other) const
    {
        return m_current == other.m_current && m_ids == other.m_ids;
    }
    bool operator!=(const UddSelection &other) const { return !(*this == other); }

private:
    quint8 m_current;
    QList<quint8> m_ids;
};

#endif // UDDSELECTION_H
