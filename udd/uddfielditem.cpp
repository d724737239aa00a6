/*
 * Decodes one item by walking a table of rows, where a row says where a raw integer lies, how it
 * is scaled, how it is printed and which record field takes it. Decoding fills the item's own raw
 * and scaled arrays first; the storing mode then settles whether and by which route they are
 * copied into the record. The text methods and the value getters read the same arrays, so what is
 * shown and what is stored come from one decode.
 */
#include "udd/uddfielditem.h"

#include "decoding/p_data.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/uddcatalog.h"

#include <QtCore/QCoreApplication>

#include <cstring>

// The table is kept by pointer, not copied, so it must outlive the item. The count is clamped to
// the size of the value arrays: 12 rows would be cut to 8, and a null table gives 0 rows whatever
// the count says.
UddFieldItem::UddFieldItem(P_Data *record, int id, const QByteArray &bytes, quint8 classId,
                           const UddItemField *fields, int count, Storing storing,
                           const PParam *params)
    : UDD_Variable(record, id, bytes),
      m_params(params),
      m_classId(classId),
      m_fields(fields),
      m_count(fields ? qBound(0, count, kMaxFields) : 0),
      m_storing(storing)
{
}

quint16 UddFieldItem::gyroDivisor(const PParam *params)
{
    const quint16 d = params ? params->u16(ParamOffset::gyroDataScale) : 0;
    return d ? d : kDefaultGyroDivisor;
}

quint16 UddFieldItem::accelDivisor(const PParam *params)
{
    const quint16 d = params ? params->u16(ParamOffset::accelDataScale) : 0;
    return d ? d : kDefaultAccelDivisor;
}

void UddFieldItem::decode(const QByteArray &bytes)
{
    if (!decodeFields(bytes))
        return;
    // This point is reached only with a complete set of values, so bytes of a wrong size leave the
    // record as it was. The second mode goes through the virtual store(), so a class that
    // overrides it takes part here too.
    if (m_storing == Storing::InDecode)
        writeFields();
    else if (m_storing == Storing::InStore)
        store();
}

bool UddFieldItem::decodeFields(const QByteArray &bytes)
{
    // The size must match exactly; longer bytes are refused just like shorter ones.
    if (bytes.size() != int(UddCatalog::sizeOf(m_classId)))
        return false;

    for (int i = 0; i < m_count; ++i) {
        const UddItemField &f = m_fields[i];
        qint64 raw = 0;
        double unsignedWide = 0.0;
        bool wideUnsigned = false;
        switch (f.raw) {
        case UddItemField::U8: raw = readU8(bytes, f.offset); break;
        case UddItemField::I8: raw = readI8(bytes, f.offset); break;
        case UddItemField::U16: raw = readU16(bytes, f.offset); break;
        case UddItemField::I16: raw = readI16(bytes, f.offset); break;
        case UddItemField::U32: raw = readU32(bytes, f.offset); break;
        case UddItemField::I32: raw = readI32(bytes, f.offset); break;
        case UddItemField::I64: raw = readI64(bytes, f.offset); break;
        case UddItemField::U64: {
            // Converted as unsigned: a count with the top bit set stays a large positive one.
            const quint64 u = readU64(bytes, f.offset);
            unsignedWide = double(u);
            wideUnsigned = true;
            // Keeps the 64 bits unchanged, since the integer slots later mask their low bits out
            // of this value.
            std::memcpy(&raw, &u, sizeof raw);
            break;
        }
        }
        // A double holds integers exactly up to 2^53; a larger count is rounded here, while the
        // raw array keeps every bit.
        const double asDouble = wideUnsigned ? unsignedWide : double(raw);

        double v = 0.0;
        switch (f.scaling) {
        case UddItemField::Factor: v = asDouble * f.scale; break;
        case UddItemField::Divisor: v = asDouble / f.scale; break;
        // The divisor is looked up at decode time. With the default of 10, a raw 250 becomes 25.0.
        case UddItemField::GyroDivisor: v = asDouble / double(gyroDivisor(m_params)); break;
        case UddItemField::AccelDivisor: v = asDouble / double(accelDivisor(m_params)); break;
        }
        m_raw[i] = raw;
        m_values[i] = v;
    }
    // Nothing sets this back, so after a later refused decode the item still counts as decoded and
    // keeps its earlier values.
    m_decoded = true;
    return true;
}

void UddFieldItem::store()
{
    // Without the decoded test, an item that never had valid bytes would overwrite its record
    // fields with zeros.
    if (m_storing == Storing::InStore && m_decoded)
        writeFields();
}

void UddFieldItem::writeFields() const
{
    for (int i = 0; i < m_count; ++i) {
        const UddItemField &f = m_fields[i];
        // A Double slot takes the scaled value; the integer slots take the raw one, unscaled and
        // cut to their width. For a Byte slot, raw 0x1234 stores 0x34 and raw -1 stores 255.
        switch (f.slot) {
        case UddItemField::None:
            break;
        case UddItemField::Double:
            writeRecord(f.recordOffset, &m_values[i], sizeof(double));
            break;
        case UddItemField::Byte: {
            const quint8 b = quint8(quint64(m_raw[i]) & 0xFFu);
            writeRecord(f.recordOffset, &b, sizeof b);
            break;
        }
        case UddItemField::Word: {
            const quint16 w = quint16(quint64(m_raw[i]) & 0xFFFFu);
            writeRecord(f.recordOffset, &w, sizeof w);
            break;
        }
        case UddItemField::Int32: {
            // The low 32 bits as two's complement: an unsigned count above 2^31 - 1 keeps
            // its bit pattern in a signed field instead of an undefined conversion.
            const quint32 bits = quint32(quint64(m_raw[i]) & 0xFFFFFFFFu);
            qint32 s;
            std::memcpy(&s, &bits, sizeof s);
            writeRecord(f.recordOffset, &s, sizeof s);
            break;
        }
        }
    }
}

void UddFieldItem::writeRecord(std::size_t offset, const void *data, std::size_t size) const
{
    // The offset is tested first so that the unsigned subtraction cannot wrap round. Eight bytes
    // starting four before the end of the record are dropped whole, not cut.
    if (!m_record || offset > sizeof(P_Data) || size > sizeof(P_Data) - offset)
        return;
    // The record is packed: its fields are reached by their byte offsets, never through
    // misaligned pointers.
    std::memcpy(reinterpret_cast<char *>(m_record) + offset, data, size);
}

double UddFieldItem::value(int index) const
{
    return index >= 0 && index < m_count ? m_values[index] : 0.0;
}

qint64 UddFieldItem::rawValue(int index) const
{
    return index >= 0 && index < m_count ? m_raw[index] : 0;
}

QString UddFieldItem::nameText() const
{
    QString text;
    for (int i = 0; i < m_count; ++i) {
        const UddItemField &f = m_fields[i];
        const QString head = f.translated
            ? QCoreApplication::translate("UDD_Variable", f.header)
            : QString::fromLatin1(f.header);
        text += column(head);
    }
    return text;
}

QString UddFieldItem::valueText() const
{
    QString text;
    for (int i = 0; i < m_count; ++i) {
        const UddItemField &f = m_fields[i];
        text += f.decimals < 0 ? integerColumn(m_raw[i]) : column(m_values[i], f.decimals);
    }
    return text;
}
