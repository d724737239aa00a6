#include "udd/uddpacketlayout.h"

#include <QtCore/QIODevice>

UddPacketLayout::UddPacketLayout(quint8 programType)
    : m_programType(programType)
{
}

int UddPacketLayout::itemBytesOf(const char *ids, int count, quint8 *noItem)
{
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const quint8 id = quint8(ids[i]);
        const int size = UddCatalog::sizeOf(id);
        if (size == 0) {
            if (noItem)
                *noItem = id;
            return -1;
        }
        sum += size;
    }
    return sum;
}

int UddPacketLayout::sumItemSizes(const QByteArray &ids)
{
    int sum = 0;
    for (const char &id : ids)
        sum += qMax(0, itemBytesOf(&id, 1));
    return sum;
}

quint16 UddPacketLayout::recordLength() const
{
    const int withoutCount = itemCount() + itemBytes();
    return withoutCount == 0 ? 0 : quint16(withoutCount + 1);
}

bool UddPacketLayout::parse(const QByteArray &payload)
{
    m_valid = false;
    const int length = int(payload.size());
    // The count is a signed byte: 0x80 and above never make a valid payload.
    const int n = payload.isEmpty() ? 0 : int(qint8(payload.at(0)));
    if (n < 0 || n >= length)
        return false;

    // At most 127 ids of at most 49 bytes: the sum always fits 16 bits.
    const int s = itemBytesOf(payload.constData() + 1, n);
    if (s <= 0 || s + n + 1 != length)
        return false;

    split(payload.mid(1, n), payload.mid(n + 1));
    m_valid = true;
    return true;
}

bool UddPacketLayout::readHeader(QIODevice *device)
{
    if (!device) {
        m_valid = false;
        m_items.clear();
        m_itemBytes = 0;
        return false;
    }
    return readHeader(*device);
}

bool UddPacketLayout::readHeader(QIODevice &device)
{
    m_valid = false;
    // A failed header leaves no stale record length behind for a reader that does not look
    // at the result.
    m_items.clear();
    m_itemBytes = 0;
    if (!device.isReadable())
        return false;

    // peek leaves the device where it stands, whatever the outcome.
    const QByteArray head = device.peek(1);
    if (head.size() != 1)
        return false;
    const int n = int(qint8(head.at(0)));
    if (n <= 0)
        return false;

    const QByteArray withIds = device.peek(1 + n);
    if (withIds.size() != 1 + n)
        return false;
    const QByteArray ids = withIds.mid(1);
    const int s = itemBytesOf(ids.constData(), n);
    if (s <= 0)
        return false;

    const QByteArray record = device.peek(1 + n + s);
    if (record.size() != 1 + n + s)
        return false;

    split(ids, record.mid(1 + n));
    m_valid = true;
    return true;
}

void UddPacketLayout::split(const QByteArray &ids, const QByteArray &itemData)
{
    m_items.clear();
    m_items.reserve(ids.size());
    int position = 0;
    m_itemBytes = 0;
    for (char c : ids) {
        const quint8 id = quint8(c);
        const int size = UddCatalog::sizeOf(id);
        m_items.append(Item{id, itemData.mid(position, size)});
        m_itemBytes = quint16(m_itemBytes + m_items.last().bytes.size());
        position += size;
    }
}
