/*
 * Decodes a fixed-size item by its field table and copies the values into the packed record. The
 * constructor turns each table row into a step of function pointers, chosen once from the raw
 * type, hold and target, so that decoding need not branch on them again. decode() then either
 * reads and writes in a single pass or keeps the values first and lets store() write them, as
 * m_storing says. Both ways refuse a wrong byte count before touching anything, and the texts are
 * built from the kept values, not from the bytes.
 */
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

// The rows' reads, scalings and writes as one function for each combination, picked once a row.
struct UddTableSteps
{
    using Value = UddTableItem::Value;
    using Divisors = UddTableItem::Divisors;
    using Step = UddTableItem::Step;

    // What a field that does not lie inside the item reads: zero of every width.
    static constexpr char kZeros[8] = {};

    // Gives the raw value twice, as a 64-bit integer and as a double, so that each hold can take
    // the form it needs. p must point to as many readable bytes as R is wide.
    template <UddRaw R>
    static void readRaw(const char *p, qint64 &raw, double &asDouble)
    {
        if constexpr (R == UddRaw::U64) {
            // Converted as unsigned: a count with the top bit set stays a large positive one;
            // the whole value keeps its bits.
            const quint64 u = qFromLittleEndian<quint64>(p);
            asDouble = double(u);
            std::memcpy(&raw, &u, sizeof raw);
            return;
        } else if constexpr (R == UddRaw::U8) {
            raw = quint8(*p);
        } else if constexpr (R == UddRaw::I8) {
            // The signed type extends the sign into the 64 bits: the byte 0xFF becomes -1 here,
            // but 255 in the U8 branch.
            raw = qint8(quint8(*p));
        } else if constexpr (R == UddRaw::U16) {
            // qFromLittleEndian accepts unaligned addresses, so a field may start at an odd
            // offset. The bytes 0x34 0x12 give 0x1234, that is 4660, whatever the byte order of
            // the host.
            raw = qFromLittleEndian<quint16>(p);
        } else if constexpr (R == UddRaw::I16) {
            raw = qFromLittleEndian<qint16>(p);
        } else if constexpr (R == UddRaw::U32) {
            raw = qFromLittleEndian<quint32>(p);
        } else if constexpr (R == UddRaw::I32) {
            raw = qFromLittleEndian<qint32>(p);
        } else {
            raw = qFromLittleEndian<qint64>(p);
        }
        asDouble = double(raw);
    }

    template <UddRaw R, UddHold H>
    static Value read(const char *p, double factor, const Divisors &divisors)
    {
        qint64 raw = 0;
        double asDouble = 0.0;
        readRaw<R>(p, raw, asDouble);
        Value v;
        // The scaled, divided and single holds fill just the real part; whole stays 0 for them.
        if constexpr (H == UddHold::Scaled) {
            v.real = asDouble * factor;
        } else if constexpr (H == UddHold::Divided) {
            v.real = asDouble / factor;
        } else if constexpr (H == UddHold::GyroDivided) {
            v.real = asDouble / divisors.gyro;
        } else if constexpr (H == UddHold::AccelDivided) {
            v.real = asDouble / divisors.accel;
        } else if constexpr (H == UddHold::Single) {
            // The product is formed in double and then rounded once to single, so the kept value
            // and its text match what a Float target stores.
            v.real = double(float(asDouble * factor));
        } else if constexpr (H == UddHold::Whole) {
            // The factors are small whole numbers and the raw values at most 32 bits wide, so
            // the product cannot overflow 64 bits.
            v.whole = raw * qint64(factor);
            v.real = double(v.whole);
        } else if constexpr (H == UddHold::WholeLow32) {
            // Unsigned multiplication wraps instead of overflowing, and the cast keeps the low
            // half. A raw I32 of -1 with factor 1 therefore becomes 4294967295, not -1.
            v.whole = qint64(quint32(quint64(raw) * quint64(factor)));
            v.real = double(v.whole);
        } else {
            // Both parts are kept because a double is exact for integers only up to 2^53; beyond
            // that, real may be rounded while whole still has the raw bits.
            v.real = asDouble;
            v.whole = raw;
        }
        return v;
    }

    // A value of a hold the table does not know: it stays zero, as it always has.
    static Value readNothing(const char *, double, const Divisors &) { return Value(); }

    // The record is packed, so its fields are written as bytes, never through typed pointers.
    template <UddTarget T>
    static void write(char *at, const Value &v)
    {
        // The integer targets U8, U16 and I32Bits take v.whole, so their rows need a hold that
        // fills it: Whole, WholeLow32 or Count. Double, Float and U8Saturated take v.real, which
        // all holds fill.
        if constexpr (T == UddTarget::Double) {
            const double d = v.real;
            std::memcpy(at, &d, sizeof d);
        } else if constexpr (T == UddTarget::Float) {
            const float f = float(v.real);
            std::memcpy(at, &f, sizeof f);
        } else if constexpr (T == UddTarget::U8) {
            // The value wraps rather than clamps: 300 is stored as 44.
            const quint8 b = quint8(v.whole & 0xFF);
            std::memcpy(at, &b, sizeof b);
        } else if constexpr (T == UddTarget::U16) {
            const quint16 w = quint16(v.whole & 0xFFFF);
            std::memcpy(at, &w, sizeof w);
        } else if constexpr (T == UddTarget::I32Bits) {
            const quint32 bits = quint32(quint64(v.whole) & 0xFFFFFFFFu);
            std::memcpy(at, &bits, sizeof bits);
        } else if constexpr (T == UddTarget::U8Saturated) {
            // The limits are tested before the cast, since converting an out-of-range double to an
            // integer is undefined. 254.9 is cut to 254, negative values become 0, and so does
            // NaN, as it fails both comparisons.
            const quint8 b = v.real >= 255.0 ? quint8(255) : v.real > 0.0 ? quint8(v.real) : quint8(0);
            std::memcpy(at, &b, sizeof b);
        } else {
            Q_UNUSED(at);
            Q_UNUSED(v);
        }
    }

    // Read is a template argument, not a run-time pointer, so the compiler can merge read and
    // write behind one indirect call. The value is returned as well, for the caller to keep for
    // the texts.
    template <UddTableItem::ReadFn Read, UddTarget T>
    static Value readWrite(const char *p, double factor, const Divisors &divisors, char *at)
    {
        const Value v = Read(p, factor, divisors);
        write<T>(at, v);
        return v;
    }

    // The width must agree with what readRaw consumes for the same type, because resolve() relies
    // on it to keep reads inside the item.
    static int rawWidth(UddRaw raw)
    {
        switch (raw) {
        case UddRaw::U8:
        case UddRaw::I8: return 1;
        case UddRaw::U16:
        case UddRaw::I16: return 2;
        case UddRaw::U32:
        case UddRaw::I32: return 4;
        case UddRaw::U64:
        case UddRaw::I64: return 8;
        }
        return 0;
    }

    // These widths must match the bytes write() copies for the same target; resolve() uses them to
    // keep writes inside the record.
    static int targetWidth(UddTarget target)
    {
        switch (target) {
        case UddTarget::None: return 0;
        case UddTarget::Double: return int(sizeof(double));
        case UddTarget::Float: return int(sizeof(float));
        case UddTarget::U8:
        case UddTarget::U8Saturated: return 1;
        case UddTarget::U16: return 2;
        case UddTarget::I32Bits: return 4;
        }
        return 0;
    }

    template <UddTableItem::ReadFn Read, UddTarget T>
    static void setSteps(Step &step)
    {
        step.read = Read;
        step.readWrite = &readWrite<Read, T>;
        // A field the record has no place for is read, never written.
        step.write = T == UddTarget::None ? nullptr : &write<T>;
    }

    // Turns the run-time target into a template argument. Together with resolve() and pickHold()
    // this forms a chain that fixes raw type, hold and target one after the other; a new
    // enumerator needs a case at its level and a branch in read() or write().
    template <UddTableItem::ReadFn Read>
    static void pickTarget(UddTarget target, Step &step)
    {
        switch (target) {
        case UddTarget::Double: return setSteps<Read, UddTarget::Double>(step);
        case UddTarget::Float: return setSteps<Read, UddTarget::Float>(step);
        case UddTarget::U8: return setSteps<Read, UddTarget::U8>(step);
        case UddTarget::U16: return setSteps<Read, UddTarget::U16>(step);
        case UddTarget::I32Bits: return setSteps<Read, UddTarget::I32Bits>(step);
        case UddTarget::U8Saturated: return setSteps<Read, UddTarget::U8Saturated>(step);
        case UddTarget::None: break;
        }
        setSteps<Read, UddTarget::None>(step);
    }

    template <UddRaw R>
    static void pickHold(UddHold hold, UddTarget target, Step &step)
    {
        switch (hold) {
        case UddHold::Scaled: pickTarget<&read<R, UddHold::Scaled>>(target, step); return;
        case UddHold::Divided: pickTarget<&read<R, UddHold::Divided>>(target, step); return;
        case UddHold::GyroDivided: pickTarget<&read<R, UddHold::GyroDivided>>(target, step); return;
        case UddHold::AccelDivided: pickTarget<&read<R, UddHold::AccelDivided>>(target, step); return;
        case UddHold::Single: pickTarget<&read<R, UddHold::Single>>(target, step); return;
        case UddHold::Whole: pickTarget<&read<R, UddHold::Whole>>(target, step); return;
        case UddHold::WholeLow32: pickTarget<&read<R, UddHold::WholeLow32>>(target, step); return;
        case UddHold::Count: pickTarget<&read<R, UddHold::Count>>(target, step); return;
        }
        // A value of a hold the table does not know stays zero and is written as zero.
        pickTarget<&readNothing>(target, step);
    }

    // The step of one row of an item of `size` bytes. A row whose record field does not lie
    // inside the record, or an item without a record, writes nothing.
    static Step resolve(const UddFieldDef &f, int size, bool hasRecord)
    {
        Step step{nullptr, nullptr, nullptr, int(f.offset), false};
        // A 4-byte field in a 10-byte item fits at offset 6, as 6 <= 10 - 4, but not at 7. If the
        // item is shorter than the field, the difference is negative and no offset fits.
        const int width = rawWidth(f.raw);
        // A raw width the table does not know reads as 0, as the zeros do.
        step.fits = width > 0 && int(f.offset) <= size - width;
        const int written = targetWidth(f.target);
        // The field offset is compared with the record size first, so the unsigned subtraction
        // that follows cannot wrap around to a huge number and let a bad row through.
        const bool writes = hasRecord && written > 0 && std::size_t(f.field) <= sizeof(P_Data)
                            && std::size_t(written) <= sizeof(P_Data) - std::size_t(f.field);
        const UddTarget target = writes ? f.target : UddTarget::None;
        switch (f.raw) {
        case UddRaw::U8: pickHold<UddRaw::U8>(f.hold, target, step); break;
        case UddRaw::I8: pickHold<UddRaw::I8>(f.hold, target, step); break;
        case UddRaw::U16: pickHold<UddRaw::U16>(f.hold, target, step); break;
        case UddRaw::I16: pickHold<UddRaw::I16>(f.hold, target, step); break;
        case UddRaw::U32: pickHold<UddRaw::U32>(f.hold, target, step); break;
        case UddRaw::I32: pickHold<UddRaw::I32>(f.hold, target, step); break;
        case UddRaw::U64: pickHold<UddRaw::U64>(f.hold, target, step); break;
        case UddRaw::I64: pickHold<UddRaw::I64>(f.hold, target, step); break;
        // The choice of U8 does not matter for the value: the width was 0, so fits is false and
        // the read gets the zeros.
        default: pickHold<UddRaw::U8>(f.hold, target, step); break;
        }
        return step;
    }
};

// A null table or a negative count gives an item without rows. m_values takes its size from
// m_fieldCount, which works because m_fieldCount is declared, and so initialised, before it.
// Nothing is decoded here; the bytes only go to the base class.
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
    m_steps.reserve(m_fieldCount);
    for (int i = 0; i < m_fieldCount; ++i) {
        const UddFieldDef &f = m_fields[i];
        // Whether there is a record is settled here: without one, each step gets a null write, and
        // the later passes rely on that instead of testing m_record.
        m_steps.append(UddTableSteps::resolve(f, m_size, m_record != nullptr));
        // One such row is enough to have the parameters read at each decode; tables without one
        // skip that lookup.
        if (f.hold == UddHold::GyroDivided || f.hold == UddHold::AccelDivided)
            m_usesDivisors = true;
    }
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
    if (m_storing == Storing::InDecode) {
        readAndWriteFields(bytes);
        return;
    }
    // A wrong byte count skips store(), so the record and the values of the last good decode stay
    // as they are.
    if (readFields(bytes))
        store();
}

UddTableItem::Divisors UddTableItem::parameterDivisors() const
{
    // The data parameters in force at this decode; read once, not once a value.
    Divisors d;
    d.gyro = double(gyroDivisor(m_params));
    d.accel = double(accelDivisor(m_params));
    return d;
}

bool UddTableItem::readFields(const QByteArray &bytes)
{
    // The steps were resolved against m_size, so this exact match is what makes their offsets
    // valid for the bytes at hand. Loosening it would let reads run past the end of a short item.
    if (bytes.size() != m_size)
        return false;
    const Divisors d = divisors();
    const char *item = bytes.constData();
    // Taken once: the vector's own operator checks its sharing at every field of every record.
    Value *values = m_values.data();
    const Step *steps = m_steps.constData();
    for (int i = 0; i < m_fieldCount; ++i) {
        const Step &s = steps[i];
        // kZeros has 8 bytes because the widest raw type reads that many.
        values[i] = s.read(s.fits ? item + s.offset : UddTableSteps::kZeros, m_fields[i].factor, d);
    }
    m_decoded = true;
    return true;
}

bool UddTableItem::readAndWriteFields(const QByteArray &bytes)
{
    if (bytes.size() != m_size)
        return false;
    const Divisors d = divisors();
    const char *item = bytes.constData();
    // This may be null; then no step has a write, and the pointer is not used.
    char *record = reinterpret_cast<char *>(m_record);
    Value *values = m_values.data();
    const Step *steps = m_steps.constData();
    for (int i = 0; i < m_fieldCount; ++i) {
        const Step &s = steps[i];
        const UddFieldDef &f = m_fields[i];
        const char *raw = s.fits ? item + s.offset : UddTableSteps::kZeros;
        // Rows without a place in the record are still read and kept, as the texts need them.
        // Where two rows share a record field, the later one wins, as in writeFields().
        values[i] = s.write ? s.readWrite(raw, f.factor, d, record + f.field) : s.read(raw, f.factor, d);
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

// The index is not checked, so it must be a row of the table. Both parts are set together to keep
// texts and targets in agreement; the record sees the change only at a later write.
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
        // The head gets the same width as the value in valuePiece(), which keeps the two texts
        // aligned column by column.
        text += column(head, f.width);
    }
    return text;
}

QString UddTableItem::valuePiece(int index) const
{
    // The index must be a valid table row; unlike value(), there is no range check.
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
        // A positive width pads on the left: 42 in a width of 8 gets six leading spaces. Longer
        // numbers are not cut.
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
    // m_decoded stays true after the first good decode, so a repeated store() writes the last good
    // values again. Before that decode, the check keeps the initial zeros out of the record.
    if (m_storing == Storing::InStore && m_decoded)
        writeFields();
}

void UddTableItem::writeFields() const
{
    char *record = reinterpret_cast<char *>(m_record);
    const Value *values = m_values.constData();
    const Step *steps = m_steps.constData();
    // Neither m_decoded nor m_storing is looked at here, so a class calling this directly must
    // have decoded first.
    for (int i = 0; i < m_fieldCount; ++i)
        if (steps[i].write)
            steps[i].write(record + m_fields[i].field, values[i]);
}

void UddTableItem::writeField(std::size_t offset, UddTarget target, const Value &v) const
{
    // Offset and target come from the caller and not from a resolved step, so the record and the
    // bounds have to be checked on each call.
    if (!m_record || target == UddTarget::None)
        return;
    // The record is packed, so its fields are written as bytes, never through typed pointers.
    const auto put = [this, offset](const void *data, std::size_t size) {
        // A field that would cross the end of the record is left out whole, not written in part.
        if (offset <= sizeof(P_Data) && size <= sizeof(P_Data) - offset)
            std::memcpy(reinterpret_cast<char *>(m_record) + offset, data, size);
    };
    // The conversions repeat those of UddTableSteps::write(); a change to one must be made in the
    // other, or the same target would store different bytes depending on the path.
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
        // Negative values keep their two's complement pattern: -2 is stored as 0xFFFFFFFE, which a
        // signed 32-bit field reads back as -2.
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
