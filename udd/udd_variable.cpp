#include "udd/udd_variable.h"

#include "udd/uddcatalog.h"

#include <QtCore/QtEndian>

#include <cstring>

// The bytes are copied, not shared with the packet's layout: an item decoding the next packet
// of its layout in place then writes into bytes of its own without another allocation.
UDD_Variable::UDD_Variable(P_Data *record, int id, const QByteArray &bytes)
    : m_record(record), m_id(id), m_bytes(bytes.constData(), bytes.size())
{
}

UDD_Variable::~UDD_Variable() = default;

void UDD_Variable::decode(const QByteArray &bytes)
{
    m_bytes = bytes;
}

void UDD_Variable::decodeAgain(const char *data, int size)
{
    if (m_bytes.size() != size)
        m_bytes.resize(size);
    char *to = m_bytes.data();
    // Items are a few bytes long: copied by two overlapping fixed-size moves, which the
    // compiler makes plain loads and stores, instead of a library call for every item.
    if (size >= 8 && size <= 16) {
        std::memcpy(to, data, 8);
        std::memcpy(to + size - 8, data + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, data, 4);
        std::memcpy(to + size - 4, data + size - 4, 4);
    } else {
        std::memcpy(to, data, size_t(size));
    }
    decode(m_bytes);
}

QString UDD_Variable::nameText() const
{
    return column(QStringLiteral("Reserved"));
}

QString UDD_Variable::valueText() const
{
    return column(QStringLiteral("0"));
}

QString UDD_Variable::idText() const
{
    return QStringLiteral("0x%1").arg(uint(id()), 2, 16, QLatin1Char('0'));
}

void UDD_Variable::store()
{
}

int UDD_Variable::expectedSize() const
{
    return UddCatalog::sizeOf(id());
}

QString UDD_Variable::column(const QString &text, int width)
{
    return QStringLiteral("%1").arg(text, width, QLatin1Char(' '));
}

QString UDD_Variable::column(double value, int decimals, int width)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals, QLatin1Char(' '));
}

QString UDD_Variable::integerColumn(qint64 value, int width, int base)
{
    return QStringLiteral("%1").arg(value, width, base, QLatin1Char(' '));
}

float UDD_Variable::readFloat(const QByteArray &b, int offset)
{
    const quint32 raw = readU32(b, offset);
    float v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
}

double UDD_Variable::readDouble(const QByteArray &b, int offset)
{
    const quint64 raw = readU64(b, offset);
    double v;
    std::memcpy(&v, &raw, sizeof v);
    return v;
}
