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
    std::memcpy(m_bytes.data(), data, size_t(size));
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

// A field that does not lie wholly inside the bytes reads as 0, so an item class with a
// wrong offset shows a wrong value instead of reading past the packet.
static bool fits(const QByteArray &b, int offset, int size)
{
    return offset >= 0 && offset <= b.size() - size;
}

quint8 UDD_Variable::readU8(const QByteArray &b, int offset)
{
    return fits(b, offset, 1) ? quint8(b.at(offset)) : 0;
}

qint8 UDD_Variable::readI8(const QByteArray &b, int offset)
{
    return qint8(readU8(b, offset));
}

quint16 UDD_Variable::readU16(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(quint16)))
        ? qFromLittleEndian<quint16>(b.constData() + offset)
        : 0;
}

qint16 UDD_Variable::readI16(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(qint16)))
        ? qFromLittleEndian<qint16>(b.constData() + offset)
        : 0;
}

quint32 UDD_Variable::readU32(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(quint32)))
        ? qFromLittleEndian<quint32>(b.constData() + offset)
        : 0;
}

qint32 UDD_Variable::readI32(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(qint32)))
        ? qFromLittleEndian<qint32>(b.constData() + offset)
        : 0;
}

quint64 UDD_Variable::readU64(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(quint64)))
        ? qFromLittleEndian<quint64>(b.constData() + offset)
        : 0;
}

qint64 UDD_Variable::readI64(const QByteArray &b, int offset)
{
    return fits(b, offset, int(sizeof(qint64)))
        ? qFromLittleEndian<qint64>(b.constData() + offset)
        : 0;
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
