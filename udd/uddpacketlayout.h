#ifndef UDDPACKETLAYOUT_H
#define UDDPACKETLAYOUT_H

#include "udd/uddcatalog.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

class QIODevice;

// The split of one user-defined-data payload into its items. A payload is a count byte N
// (0 to 127), N item ids and the items back to back, each as long as the catalogue size of
// its id; a recorded file holds such payloads back to back, all of the first one's layout.
class UddPacketLayout
{
public:
    struct Item
    {
        quint8 id;
        QByteArray bytes;
    };

    explicit UddPacketLayout(quint8 programType);

    bool isValid() const { return m_valid; }
    const QVector<Item> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    quint8 programType() const { return m_programType; }

    // The item bytes of a payload or record with these ids, or -1 when one of them names no
    // item (an id outside the catalogue, 0 or a filler; noItem, when given, gets the first).
    // Such an id has no size to step over: a recording reader would read the record short and
    // every record after it out of step, so a payload holding one is taken nowhere, live or
    // recorded.
    static int itemBytesOf(const char *ids, int count, quint8 *noItem = nullptr);
    // The item bytes of the ids that name an item, those of no item counting 0: what a
    // selection being edited comes to.
    static int sumItemSizes(const QByteArray &ids);
    // The bytes of the items of the last split; kept, as the decoder asks at every payload.
    quint16 itemBytes() const { return m_itemBytes; }
    // Count byte + ids + items of one record; 0 when there are no items.
    quint16 recordLength() const;

    // Learns the layout of a payload; true when it is valid. An invalid payload leaves the
    // items of the last valid one. A payload with an id of no item is not valid (itemBytesOf).
    bool parse(const QByteArray &payload);
    // Learns the layout from the record at the device's position and leaves the device where
    // it was, by the rules of parse. A record without item bytes is not valid: its record
    // length would be 0, and a reader stepping through the file by it would never advance.
    bool readHeader(QIODevice &device);
    bool readHeader(QIODevice *device);

private:
    void split(const QByteArray &ids, const QByteArray &itemData);

    bool m_valid = false;
    // Item sizes are the same for every edition, so the layout reads them from the shared
    // size table and keeps no catalogue of its own, which every decoder (and so every PData)
    // would otherwise build and translate.
    quint8 m_programType;
    QVector<Item> m_items;
    quint16 m_itemBytes = 0;
};

#endif // UDDPACKETLAYOUT_H
