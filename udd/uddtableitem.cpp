#include "udd/uddtableitem.h"

#include "decoding/p_data.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>

#include <cstring>
#include <limits>

// The rows keep the byte offsets of their record fields in 16 bits.
static_assert(sizeof(P_Data) <= std::numeric_limits<quint16>::max(),
              "record field offsets no longer fit the table rows");

UddTableItem::UddTableItem(P_Data *record, int id, const QByteArray &bytes, int size,
                           const UddFieldDef *fields, int fieldCount, Storing storing,
                           const PParam *params)
    : UDD_Variable(record, id, bytes),
      m_fields(fields),
      m_fieldCount(fields ? qMax(0, fieldCount) : 0),
      m_size(size),
      m_storing(storing),
      m_params(params),
      m_values(m_fieldCount)
{
}

quint16 UddTableItem::gyroDivisor(const PParam *params)
{
    const quint16 d = params ? params->u16(ParamOffset::gyroDataScale) : 0;
    return d ? d : kDefaultGyroDivisor;
}

quint16 UddTableItem::accelDivisor(const PParam *params)
{
    const quint16 d = params ? params->u16(ParamOffset::accelDataScale) : 0;
    return d ? d : kDefaultAccelDivisor;
}

void UddTableItem::decode(const QByteArray &bytes)
{
    if (!readFields(bytes))
        return;
    if (m_storing == Storing::InDecode)
        writeFields();
    else
        store();
}

bool UddTableItem::readFields(const QByteArray &bytes)
{
    if (bytes.size() != m_size)
        return false;
    // Taken once: the vector's own operator checks its sharing at every field of every record.
    Value *values = m_values.data();
    for (int i = 0; i < m_fieldCount; ++i) {
        const UddFieldDef &f = m_fields[i];
        qint64 raw = 0;
        double asDouble = 0.0;
        switch (f.raw) {
        case UddRaw::U8: raw = readU8(bytes, f.offset); break;
        case UddRaw::I8: raw = readI8(bytes, f.offset); break;
        case UddRaw::U16: raw = readU16(bytes, f.offset); break;
        case UddRaw::I16: raw = readI16(bytes, f.offset); break;
        case UddRaw::U32: raw = readU32(bytes, f.offset); break;
        case UddRaw::I32: raw = readI32(bytes, f.offset); break;
        case UddRaw::I64: raw = readI64(bytes, f.offset); break;
        case UddRaw::U64: {
            // Converted as unsigned: a count with the top bit set stays a large positive one;
            // the whole value keeps its bits.
            const quint64 u = readU64(bytes, f.offset);
            asDouble = double(u);
            std::memcpy(&raw, &u, sizeof raw);
            break;
        }
        }
        if (f.raw != UddRaw::U64)
            asDouble = double(raw);

        Value v;
        switch (f.hold) {
        case UddHold::Scaled:
            v.real = asDouble * f.factor;
            break;
        case UddHold::Divided:
            v.real = asDouble / f.factor;
            break;
        case UddHold::GyroDivided:
            v.real = asDouble / double(gyroDivisor(m_params));
            break;
        case UddHold::AccelDivided:
            v.real = asDouble / double(accelDivisor(m_params));
            break;
        case UddHold::Single:
            v.real = double(float(asDouble * f.factor));
            break;
        case UddHold::Whole:
            // The factors are small whole numbers and the raw values at most 32 bits wide, so
            // the product cannot overflow 64 bits.
            v.whole = raw * qint64(f.factor);
            v.real = double(v.whole);
            break;
        case UddHold::WholeLow32:
            v.whole = qint64(quint32(quint64(raw) * quint64(f.factor)));
            v.real = double(v.whole);
            break;
        case UddHold::Count:
            v.real = asDouble;
            v.whole = raw;
            break;
        }
        values[i] = v;
    }
    m_decoded = true;
    return true;
}

double UddTableItem::value(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index).real : 0.0;
}

qint64 UddTableItem::wholeValue(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index).whole : 0;
}

void UddTableItem::setWholeValue(int index, qint64 whole)
{
    m_values[index].whole = whole;
    m_values[index].real = double(whole);
}

QString UddTableItem::nameText() const
{
    QString text;
    for (int i = 0; i < m_fieldCount; ++i) {
        const UddFieldDef &f = m_fields[i];
        const QString head = f.translated
            ? QCoreApplication::translate("UDD_Variable", f.header)
            : QString::fromLatin1(f.header);
        text += column(head, f.width);
    }
    return text;
}

QString UddTableItem::valuePiece(int index) const
{
    const UddFieldDef &f = m_fields[index];
    const Value &v = m_values.at(index);
    switch (f.hold) {
    case UddHold::Scaled:
    case UddHold::Divided:
    case UddHold::GyroDivided:
    case UddHold::AccelDivided:
    case UddHold::Single:
        return column(v.real, f.digits, f.width);
    case UddHold::Whole:
    case UddHold::WholeLow32:
        return integerColumn(v.whole, f.width, f.digits);
    case UddHold::Count:
        return QStringLiteral("%1").arg(v.real, f.width, 'g', -1, QLatin1Char(' '));
    }
    return QString();
}

QString UddTableItem::valueText() const
{
    QString text;
    for (int i = 0; i < m_fieldCount; ++i)
        text += valuePiece(i);
    return text;
}

void UddTableItem::store()
{
    if (m_storing == Storing::InStore && m_decoded)
        writeFields();
}

void UddTableItem::writeFields() const
{
    for (int i = 0; i < m_fieldCount; ++i)
        writeField(m_fields[i].field, m_fields[i].target, m_values.at(i));
}

void UddTableItem::writeField(std::size_t offset, UddTarget target, const Value &v) const
{
    if (!m_record || target == UddTarget::None)
        return;
    // The record is packed, so its fields are written as bytes, never through typed pointers.
    const auto put = [this, offset](const void *data, std::size_t size) {
        if (offset <= sizeof(P_Data) && size <= sizeof(P_Data) - offset)
            std::memcpy(reinterpret_cast<char *>(m_record) + offset, data, size);
    };
    switch (target) {
    case UddTarget::None:
        break;
    case UddTarget::Double: {
        const double d = v.real;
        put(&d, sizeof d);
        break;
    }
    case UddTarget::Float: {
        const float f = float(v.real);
        put(&f, sizeof f);
        break;
    }
    case UddTarget::U8: {
        const quint8 b = quint8(v.whole & 0xFF);
        put(&b, sizeof b);
        break;
    }
    case UddTarget::U16: {
        const quint16 w = quint16(v.whole & 0xFFFF);
        put(&w, sizeof w);
        break;
    }
    case UddTarget::I32Bits: {
        const quint32 bits = quint32(quint64(v.whole) & 0xFFFFFFFFu);
        put(&bits, sizeof bits);
        break;
    }
    case UddTarget::U8Saturated: {
        const quint8 b = v.real >= 255.0 ? quint8(255) : v.real > 0.0 ? quint8(v.real) : quint8(0);
        put(&b, sizeof b);
        break;
    }
    }
}
