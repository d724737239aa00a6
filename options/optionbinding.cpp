/*
 * Moves values between the parameter record and the QVariants that widgets show, as each binding
 * row directs. Both directions first resolve the row's field by name and check its element, then
 * switch on the conversion, so a new conversion needs a case in load and in store. Neither looks
 * at the row's families: the caller has to ask bindsFor first. tableErrors finds the rows that
 * load and store would pass over silently because their field or element does not exist.
 */
#include "options/optionbinding.h"

#include "params/pparam.h"
#include "support/ipaddress.h"
#include "support/numeric.h"

#include <QDate>

#include <cmath>
#include <cstring>

// The bit follows the type's position in the table, not its code: the first entry gives 2, the
// second 4, and bit 0 is left for codes not found. Sixteen bits leave room for fifteen types.
quint16 BindFamily::bit(int programType)
{
    const ProgramTypeInfo *infos = programTypeInfos();
    for (int i = 0; i < programTypeCount(); ++i)
        if (infos[i].code == programType)
            return quint16(1u << (i + 1));
    return 1u;
}

// The record must not be null, as it is read at once.
BindingContext BindingContext::of(const PParam *record)
{
    return BindingContext(record, record->u8(ParamOffset::programType), record->programType());
}

const OptionBinding *OptionBindingTable::find(const char *widget) const
{
    for (const OptionBinding &row : *this)
        if (std::strcmp(row.widget, widget) == 0)
            return &row;
    return nullptr;
}

namespace OptionBindings {

// The device block is searched first, so a name present in both tables means the block's field.
const ParamField *field(const OptionBinding &row)
{
    if (!row.field || row.conversion == BindConversion::Hook)
        return nullptr;
    if (const ParamField *f = PParam::blockField(row.field))
        return f;
    return PParam::programField(row.field);
}

// Ties go up for negative values too: 2.5 gives 3 and -2.5 gives -2. Infinities and NaN come back
// unchanged.
double roundHalfUp(double v)
{
    if (!std::isfinite(v))
        return v;
    // A shown value has at most a few decimals; its product with 10^n lies within a few units
    // of the last binary place of an integer or a half, never meaningfully between.
    const double snapped = std::round(v * 1e6) / 1e6;
    // For example 1.005 x 100 comes out just below 100.5; snapped to 100.5 it gives 101, where a
    // plain floor(v + 0.5) would give 100.
    return std::floor(snapped + 0.5);
}

// The row's own scale wins over the field's; when both are 0, or the field is missing, the factor
// is 1 and the value passes unscaled.
double storeFactor(const OptionBinding &row)
{
    double scale = row.scale;
    if (scale == 0.0)
        if (const ParamField *f = field(row))
            scale = f->scale;
    if (scale == 0.0)
        return 1.0;
    // 0.1, 0.01 and 0.001 have no exact binary form; their inverses do.
    const double inverse = 1.0 / scale;
    const double whole = std::round(inverse);
    // Only an inverse that is whole but for binary error is snapped: 0.01 gives exactly 100, while
    // a scale of 2 keeps its true inverse 0.5.
    return std::fabs(inverse - whole) < 1e-9 * whole ? whole : inverse;
}

namespace {

bool isInteger(const ParamField &f)
{
    switch (f.type) {
    case FieldType::U8:
    case FieldType::I8:
    case FieldType::U16:
    case FieldType::I16:
    case FieldType::U32:
    case FieldType::I32:
        return true;
    default:
        return false;
    }
}

// The element's bit pattern without sign extension: -1 in a one-byte field gives 0xFF. Going
// through qint64 keeps both negative values and the upper half of U32 in range for the conversion.
quint32 rawBits(const PParam &record, const ParamField &f, int element)
{
    const double v = record.fieldValue(f, element);
    // Four-byte elements take a constant mask because shifting a 32-bit 1 by 32 is undefined.
    return quint32(qint64(v)) & (f.elementSize() >= 4 ? 0xFFFFFFFFu : (1u << (8 * f.elementSize())) - 1u);
}

} // namespace

QVariant load(const OptionBinding &row, const PParam &record, const BindingContext &context)
{
    const ParamField *f = field(row);
    // An invalid QVariant means that there is nothing to show, unlike a 0 or an empty text.
    if (!f || row.element >= f->count)
        return {};
    const double v = record.fieldValue(*f, row.element);
    switch (row.conversion) {
    case BindConversion::Check:
        return v != 0.0;
    case BindConversion::CheckInverted:
        return v == 0.0;
    case BindConversion::Index:
        // With arg 1 a stored 3 shows index 2; a stored 0 would give -1 and is raised to 0.
        return qMax(0, int(v) - row.arg);
    case BindConversion::Code:
        return row.codes && row.codes->text ? row.codes->text(int(v), context) : QString();
    case BindConversion::Value:
        if (v == 0.0 && (row.flags & BindFlag::ZeroShowsArg))
            return row.arg;
        // A U32 can exceed what an int holds, so it is limited before the cast: 3000000000 shows
        // as 2147483647.
        if (isInteger(*f))
            return int(qBound(double(INT_MIN), v, double(INT_MAX)));
        return v;
    case BindConversion::Scaled:
        // Dividing by the whole factor gives the double nearest to the decimal, 29 / 100 for 0.29;
        // multiplying by the inexact 0.01 would bring in its error.
        return v / storeFactor(row);
    case BindConversion::Float:
        return v;
    case BindConversion::Text:
        // Text takes the field's whole width from its start, so the row's element plays no part
        // beyond the bounds check.
        return record.text(f->offset, f->byteSize());
    case BindConversion::Bit:
        return bool(rawBits(record, *f, row.element) & (1u << row.arg));
    case BindConversion::Choice:
        return int(v) == row.arg;
    case BindConversion::DecimalYearDate:
        return dateFromDecimalYear(float(v));
    case BindConversion::Ipv4Address: {
        if (f->byteSize() != 4)
            return {};
        // The high byte becomes the first octet: 0x01020304 unpacks to 1, 2, 3, 4.
        const quint32 packed = quint32(row.arg);
        const unsigned char defaults[4] = {quint8(packed >> 24), quint8(packed >> 16), quint8(packed >> 8),
                                           quint8(packed)};
        // The named copy keeps the bytes alive while the pointer into them is in use.
        const QByteArray stored = record.bytes(f->offset, 4);
        return ipAddressToString(reinterpret_cast<const unsigned char *>(stored.constData()), defaults);
    }
    case BindConversion::Hook:
        break;
    }
    return {};
}

// When the row cannot be stored, or the shown value does not convert to an address or a date, the
// record keeps what it had.
void store(const OptionBinding &row, const QVariant &shown, PParam &record, const BindingContext &context)
{
    const ParamField *f = field(row);
    if (!f || row.element >= f->count || (row.flags & BindFlag::LoadOnly))
        return;
    switch (row.conversion) {
    case BindConversion::Check:
        record.setFieldValue(*f, row.element, shown.toBool() ? 1 : 0);
        break;
    case BindConversion::CheckInverted:
        record.setFieldValue(*f, row.element, shown.toBool() ? 0 : 1);
        break;
    case BindConversion::Index:
        record.setFieldValue(*f, row.element, shown.toInt() + row.arg);
        break;
    case BindConversion::Code:
        if (row.codes && row.codes->code)
            record.setFieldValue(*f, row.element, row.codes->code(shown.toString(), context));
        break;
    case BindConversion::Value:
    case BindConversion::Float:
        // Rounding depends on the field's type and not on the conversion, so a Float row bound to
        // an integer field is rounded as well.
        record.setFieldValue(*f, row.element, isInteger(*f) ? roundHalfUp(shown.toDouble()) : shown.toDouble());
        break;
    case BindConversion::Scaled:
        record.setFieldValue(*f, row.element, roundHalfUp(shown.toDouble() * storeFactor(row)));
        break;
    case BindConversion::Text:
        record.setText(f->offset, f->byteSize(), shown.toString());
        break;
    case BindConversion::Bit: {
        // The element is read, changed and written back whole, so rows bound to its other bits
        // keep their values.
        quint32 bits = rawBits(record, *f, row.element);
        if (shown.toBool())
            bits |= 1u << row.arg;
        else
            bits &= ~(1u << row.arg);
        record.setFieldValue(*f, row.element, double(bits));
        break;
    }
    case BindConversion::Choice:
        // An unchecked button writes nothing; otherwise it could overwrite the value stored by the
        // checked button of the same field.
        if (shown.toBool())
            record.setFieldValue(*f, row.element, row.arg);
        break;
    case BindConversion::DecimalYearDate: {
        const QDate date = shown.toDate();
        if (date.isValid())
            record.setFieldValue(*f, row.element, roundDecimalYear(decimalYearFromDate(date), date));
        break;
    }
    case BindConversion::Ipv4Address: {
        unsigned char address[4];
        if (f->byteSize() == 4 && stringToIpAddress(shown.toString(), address))
            record.setBytes(f->offset, QByteArray(reinterpret_cast<const char *>(address), 4));
        break;
    }
    case BindConversion::Hook:
        break;
    }
}

// Uses the same parser as store, so the two agree on which texts count as addresses; the parsed
// bytes are dropped.
bool isFullIpv4Address(const QString &text)
{
    unsigned char address[4];
    return stringToIpAddress(text, address);
}

QStringList tableErrors(const OptionBindingTable &table)
{
    QStringList errors;
    for (const OptionBinding &row : table) {
        // Hook rows are skipped first because field() gives null for them by design, which would
        // read as a missing field.
        if (row.conversion == BindConversion::Hook)
            continue;
        // Each row reports its first problem only, and the field has to be known before its
        // element count can be checked.
        const ParamField *f = field(row);
        if (!f)
            errors << QStringLiteral("%1: no field %2").arg(row.widget, row.field ? row.field : "(none)");
        else if (row.element >= f->count)
            errors << QStringLiteral("%1: element %2 outside %3").arg(row.widget).arg(row.element).arg(row.field);
        else if (row.conversion == BindConversion::Code && !(row.codes && row.codes->text && row.codes->code))
            errors << QStringLiteral("%1: coded without a code table").arg(row.widget);
    }
    return errors;
}

} // namespace OptionBindings
