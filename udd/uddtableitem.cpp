#include "udd/uddtableitem.h"

#include "decoding/p_data.h"

#include <QtCore/QCoreApplication>

#include <cstring>

UddTableItem::UddTableItem(P_Data *record, int id, const QByteArray &bytes, int size,
                           const UddFieldDef *fields, int fieldCount)
    : UDD_Variable(record, id, bytes),
      m_fields(fields),
      m_fieldCount(fieldCount),
      m_size(size),
      m_values(fieldCount)
{
}

void UddTableItem::decode(const QByteArray &bytes)
{
    if (readFields(bytes))
        store();
}

bool UddTableItem::readFields(const QByteArray &bytes)
{
    if (bytes.size() != m_size)
        return false;
    for (int i = 0; i < m_fieldCount; ++i) {
        const UddFieldDef &f = m_fields[i];
        qint64 raw = 0;
        switch (f.raw) {
        case UddRaw::U8: raw = readU8(bytes, f.offset); break;
        case UddRaw::I8: raw = readI8(bytes, f.offset); break;
        case UddRaw::U16: raw = readU16(bytes, f.offset); break;
        case UddRaw::I16: raw = readI16(bytes, f.offset); break;
        case UddRaw::U32: raw = readU32(bytes, f.offset); break;
        case UddRaw::I32: raw = readI32(bytes, f.offset); break;
        case UddRaw::I64: raw = readI64(bytes, f.offset); break;
        }
        Value v;
        switch (f.hold) {
        case UddHold::Scaled:
            v.real = double(raw) * f.factor;
            break;
        case UddHold::Divided:
            v.real = double(raw) / f.factor;
            break;
        case UddHold::Single:
            v.real = double(float(double(raw) * f.factor));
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
            v.real = double(raw);
            v.whole = raw;
            break;
        }
        m_values[i] = v;
    }
    m_decoded = true;
    return true;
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
    if (!m_record)
        return;
    for (int i = 0; i < m_fieldCount; ++i)
        writeField(m_record, m_fields[i].field, m_fields[i].target, m_values.at(i));
}

void UddTableItem::writeField(P_Data *record, std::size_t offset, UddTarget target,
                              const Value &v)
{
    // The record is packed, so its fields are written as bytes, never through typed pointers.
    char *at = reinterpret_cast<char *>(record) + offset;
    switch (target) {
    case UddTarget::None:
        break;
    case UddTarget::Double: {
        const double d = v.real;
        std::memcpy(at, &d, sizeof d);
        break;
    }
    case UddTarget::Float: {
        const float f = float(v.real);
        std::memcpy(at, &f, sizeof f);
        break;
    }
    case UddTarget::U8: {
        const quint8 b = quint8(v.whole & 0xFF);
        std::memcpy(at, &b, sizeof b);
        break;
    }
    case UddTarget::U16: {
        const quint16 w = quint16(v.whole & 0xFFFF);
        std::memcpy(at, &w, sizeof w);
        break;
    }
    case UddTarget::I32Bits: {
        const quint32 bits = quint32(quint64(v.whole) & 0xFFFFFFFFu);
        std::memcpy(at, &bits, sizeof bits);
        break;
    }
    case UddTarget::U8Saturated: {
        const quint8 b = v.real >= 255.0 ? quint8(255) : v.real > 0.0 ? quint8(v.real) : quint8(0);
        std::memcpy(at, &b, sizeof b);
        break;
    }
    }
}
