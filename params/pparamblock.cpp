// The parameter record's sub-blocks, the device information and firmware version as texts,
// and its report files.
#include "params/pparam.h"

#include "params/reportfile.h"
#include "support/numeric.h"

#include <QDate>

namespace {

// --- sub-block summary ---------------------------------------------------------------------

enum class SummaryValue : quint8 {
    Number,    // the stored value; with decimals >= 0 multiplied by scale and shown fixed
    DateYear,  // year from 2000 of the date of the decimal year at offset
    DateMonth,
    DateDay,
    Text       // characters up to the first NUL, at most count
};

// One output line of a summary: where the value lies in the image and how it is printed.
// summaryValue interprets the row, so a new line in a summary needs only a new row in its table.
struct SummaryRow
{
    // Printed as it stands, including the padding and the " = ", so the alignment of the columns
    // is kept by hand in the tables.
    const char *label;
    SummaryValue kind;
    // Consulted for Number rows only; the date kinds read a 32-bit float and Text reads characters
    // whatever is given here.
    FieldType type;
    // Byte offset into the image. An element of an array field is reached by adding its bytes:
    // AlAngles + 4 is the second float, ro + 2 the second 16-bit value.
    int offset;
    // A Text row carries its maximum length here instead, so the 8 of the device name means eight
    // characters and not a factor.
    double scale;   // 0: shown as stored
    // A negative value also makes a Number row ignore its scale.
    int decimals;   // -1: an integer
};

// The date here is the decimal year exactly as stored, where the long form splits it into year,
// month and day.
const SummaryRow kShortSummary[] = {
    {"Measurement rate (Hz)        = ", SummaryValue::Number, FieldType::U16, ParamOffset::f_out, 0, -1},
    {"Initial alignment time (s) = ", SummaryValue::Number, FieldType::U16, ParamOffset::t_ia, 0, -1},
    {"Magnetic declination (deg)   = ", SummaryValue::Number, FieldType::F32, ParamOffset::Mdec, 0, 2},
    {"Latitude (deg)               = ", SummaryValue::Number, FieldType::F32, ParamOffset::Latitude, 0, 4},
    {"Longitude (deg)              = ", SummaryValue::Number, FieldType::F32, ParamOffset::Longitude, 0, 4},
    {"Altitude (meters)            = ", SummaryValue::Number, FieldType::F32, ParamOffset::Altitude, 0, 2},
    {"Date (years)                 = ", SummaryValue::Number, FieldType::F32, ParamOffset::Mdec_date, 0, 4},
    {"Alignment angle A1 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles, 0, 2},
    {"Alignment angle A2 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles + 4, 0, 2},
    {"Alignment angle A3 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles + 8, 0, 2},
    {"Device name                  = ", SummaryValue::Text, FieldType::Char, ParamOffset::Device_Name, 8, -1},
};

// The block keeps fh_LP in 0.01 Hz; the sub-block carries it in 0.1 Hz, which is the
// resolution shown here.
const SummaryRow kLongSummary[] = {
    {"Measurement rate (Hz)        = ", SummaryValue::Number, FieldType::U16, ParamOffset::f_out, 0, -1},
    {"Initial alignment time (s)   = ", SummaryValue::Number, FieldType::U16, ParamOffset::t_ia, 0, -1},
    {"Magnetic declination (deg)   = ", SummaryValue::Number, FieldType::F32, ParamOffset::Mdec, 0, 2},
    {"Latitude (deg)               = ", SummaryValue::Number, FieldType::F32, ParamOffset::Latitude, 0, 4},
    {"Longitude (deg)              = ", SummaryValue::Number, FieldType::F32, ParamOffset::Longitude, 0, 4},
    {"Altitude (m)                 = ", SummaryValue::Number, FieldType::F32, ParamOffset::Altitude, 0, 2},
    {"Date (Year from 2000)        = ", SummaryValue::DateYear, FieldType::F32, ParamOffset::Mdec_date, 0, -1},
    {"Date (Month)                 = ", SummaryValue::DateMonth, FieldType::F32, ParamOffset::Mdec_date, 0, -1},
    {"Date (Day)                   = ", SummaryValue::DateDay, FieldType::F32, ParamOffset::Mdec_date, 0, -1},
    {"Alignment angle A1 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles, 0, 2},
    {"Alignment angle A2 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles + 4, 0, 2},
    {"Alignment angle A3 (deg)     = ", SummaryValue::Number, FieldType::F32, ParamOffset::AlAngles + 8, 0, 2},
    {"Device mount, right (m)      = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro, 0.01, 2},
    {"Device mount, forward (m)    = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro + 2, 0.01, 2},
    {"Device mount, up (m)         = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro + 4, 0.01, 2},
    {"Antenna pos., right (m)      = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_gps, 0.01, 2},
    {"Antenna pos., forward (m)    = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_gps + 2, 0.01, 2},
    {"Antenna pos., up (m)         = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_gps + 4, 0.01, 2},
    {"Barometric altitude          = ", SummaryValue::Number, FieldType::U8, ParamOffset::h_bar_mode, 0, -1},
    {"Cutoff freq. for Heave HP filter = ", SummaryValue::Number, FieldType::U8, ParamOffset::fh_HP, 0.01, 2},
    {"Cutoff freq. for Heave LP filter = ", SummaryValue::Number, FieldType::U16, ParamOffset::fh_LP, 0.01, 1},
    {"Target position, right (m)   = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_tp, 0.01, 2},
    {"Target position, forward (m) = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_tp + 2, 0.01, 2},
    {"Target position, up (m)      = ", SummaryValue::Number, FieldType::I16, ParamOffset::ro_tp + 4, 0.01, 2},
    {"Device name                  = ", SummaryValue::Text, FieldType::Char, ParamOffset::Device_Name, 8, -1},
    {"Baro enabled                 = ", SummaryValue::Number, FieldType::U8, ParamOffset::baro_enabled, 0, -1},
};

// Widens to double without loss, since 32-bit integers fit its mantissa. The type decides the
// sign: the bytes FF FF read as I16 give -1, as U16 65535.
double storedNumber(const PParam &p, FieldType type, int offset)
{
    switch (type) {
    case FieldType::U8: return p.u8(offset);
    case FieldType::I8: return p.i8(offset);
    case FieldType::U16: return p.u16(offset);
    case FieldType::I16: return p.i16(offset);
    case FieldType::U32: return p.u32(offset);
    case FieldType::I32: return p.i32(offset);
    case FieldType::F32: return p.f32(offset);
    case FieldType::F64: return p.f64(offset);
    // These have no single numeric value and fall through to the 0.0 below.
    case FieldType::Bytes:
    case FieldType::Char:
        break;
    }
    return 0.0;
}

QString summaryValue(const PParam &p, const SummaryRow &row)
{
    switch (row.kind) {
    case SummaryValue::Text:
        return p.text(row.offset, int(row.scale));
    case SummaryValue::DateYear:
    case SummaryValue::DateMonth:
    case SummaryValue::DateDay: {
        // A stored value that is no date shows the invalid date's zeros.
        const QDate d = dateFromDecimalYear(p.f32(row.offset));
        // Inverse of the 2000 + Mdec_year in setParamBlock: a date in 2024 is shown as 24. The
        // three date rows read the same stored float and differ only in the part they take.
        const int v = row.kind == SummaryValue::DateYear ? d.year() - 2000
                      : row.kind == SummaryValue::DateMonth ? d.month() : d.day();
        return QString::number(v);
    }
    case SummaryValue::Number:
        break;
    }
    const double v = storedNumber(p, row.type, row.offset);
    // The cast drops any fraction and keeps large values in plain digits: a full U32 of 4294967295
    // fits qint64 and is not printed with an exponent.
    if (row.decimals < 0)
        return QString::number(qint64(v));
    // A stored ro of 125 with scale 0.01 and two decimals gives "1.25"; an fh_LP of 50 with one
    // decimal gives "0.5". Scale 0 stands for no scaling, so the test keeps such rows from being
    // printed as zero.
    return QString::number(row.scale != 0.0 ? v * row.scale : v, 'f', row.decimals);
}

// Taking the table by reference to an array lets N be deduced, so the number of lines follows the
// table and no count has to be kept in step.
template <size_t N> QStringList summaryLines(const PParam &p, const SummaryRow (&rows)[N])
{
    QStringList lines;
    lines.reserve(int(N));
    for (const SummaryRow &row : rows)
        lines << QLatin1String(row.label) + summaryValue(p, row);
    return lines;
}

// --- device information --------------------------------------------------------------------

QString recordText(const P_DeviceInfo &info, int offset, int length)
{
    // Nothing here checks the range: the caller must pass an offset and length that lie inside
    // info.bytes.
    const char *p = reinterpret_cast<const char *>(info.bytes + offset);
    int n = 0;
    // The length is tested before the character, so a field filled to its last byte without a NUL
    // is taken whole and the byte after it is never read.
    while (n < length && p[n] != '\0')
        ++n;
    return QString::fromLatin1(p, n);
}

} // namespace

// --- sub-blocks --------------------------------------------------------------------------------

void PParam::setParamBlock(const P_ParamBlock &b)
{
    // The long sub-block carries scaled integers. Each is brought to the unit of its block field
    // here, and the setters take care of the byte order and the image bounds.
    setU16(ParamOffset::f_out, b.f_out);
    setU16(ParamOffset::t_ia, b.t_ia);
    // Hundredths of a degree: 1250 becomes 12.5. The product is formed in double and narrowed to
    // float once, at the end.
    setF32(ParamOffset::Mdec, float(b.Mdec * 0.01));
    // Counts of 1e-7 degree: 557512345 is 55.7512345 degrees. The block's float resolves about
    // 4e-6 degree at that size, so the last digits do not survive the store.
    setF32(ParamOffset::Latitude, float(b.Latitude * 0.0000001));
    setF32(ParamOffset::Longitude, float(b.Longitude * 0.0000001));
    setF32(ParamOffset::Altitude, float(b.Altitude * 0.01));
    // A date the calendar does not have (month 0, 31 June) has no decimal year: the stored
    // one stays rather than becoming a number before the year 0.
    const QDate date(2000 + b.Mdec_year, b.Mdec_month, b.Mdec_day);
    // Only the date is skipped when invalid; the fields before and after it are still written.
    if (date.isValid())
        setF32(ParamOffset::Mdec_date, decimalYearFromDate(date));
    // The strides follow the element sizes, 4 bytes for the float angles and 2 for the 16-bit
    // positions.
    for (int i = 0; i < 3; ++i) {
        setF32(ParamOffset::AlAngles + 4 * i, float(b.AlAngles[i] * 0.01));
        // The unsigned setter keeps the bit pattern of a negative position: -50 is stored as
        // 65486, and the summary, reading the field as I16, gets -50 back.
        setU16(ParamOffset::ro + 2 * i, b.ro[i]);
        setU16(ParamOffset::ro_gps + 2 * i, b.ro_gps[i]);
        setU16(ParamOffset::ro_tp + 2 * i, b.ro_tp[i]);
    }
    setU8(ParamOffset::h_bar_mode, b.h_bar_mode);
    // Needs no conversion, unlike fh_LP below: the summary scales this byte by 0.01, so 5 is shown
    // as 0.05.
    setU8(ParamOffset::fh_HP, b.fh_HP);
    // The sub-block's byte counts 0.1 Hz, the block's word 0.01 Hz: stored as it came, the
    // filter would be set ten times too low by the next whole-block load.
    setU16(ParamOffset::fh_LP, quint16(b.fh_LP * 10));
    // The explicit length matters: a name using all eight characters has no NUL to stop at, and
    // for a shorter one the trailing bytes go along and replace what was left of a longer name.
    setBytes(ParamOffset::Device_Name, QByteArray(b.Device_Name, 8));
    setU8(ParamOffset::baro_enabled, b.baro_enabled);
}

void PParam::setParamBlockShort(const P_ParamBlockShort &b)
{
    // Values of the short form are already in the block's units and are stored unscaled. Fields it
    // does not carry, such as ro, ro_gps, ro_tp and the heave filters, keep what the block held.
    setU16(ParamOffset::f_out, b.f_out);
    setU16(ParamOffset::t_ia, b.t_ia);
    setF32(ParamOffset::Mdec, b.Mdec);
    setF32(ParamOffset::Latitude, b.Latitude);
    setF32(ParamOffset::Longitude, b.Longitude);
    setF32(ParamOffset::Altitude, b.Altitude);
    // Already a decimal year, so it is stored without the calendar check of the long form.
    setF32(ParamOffset::Mdec_date, b.Mdec_date);
    for (int i = 0; i < 3; ++i)
        setF32(ParamOffset::AlAngles + 4 * i, b.AlAngles[i]);
    setBytes(ParamOffset::Device_Name, QByteArray(b.Device_Name, 8));
    // This and the next two fields belong to the short form alone, and kShortSummary has no rows
    // for them, so paramBlockSummaryLines does not show them.
    setU8(ParamOffset::W_type, b.W_type);
    setU8(ParamOffset::Multi_Modes, b.Multi_Modes);
    setU8(ParamOffset::Shot_detect, b.Shot_detect);
}

QStringList PParam::paramBlockSummaryLines() const
{
    // The program type in the image picks the form, not which setter ran last. Values come from
    // the image too, so edits made in place show up.
    if (u8(ParamOffset::programType) == ptSolvane)
        return summaryLines(*this, kShortSummary);
    return summaryLines(*this, kLongSummary);
}

// --- firmware version and device information ---------------------------------------------------

QStringList PParam::firmwareVersionLines() const
{
    // One entry even when the version is empty, so callers can count on a first line.
    return QStringList{text(ParamOffset::firmwareVersion, kFirmwareVersionSize)};
}

// Static and fed only by its argument, so it also serves a device information record that was not
// stored in a PParam.
void PParam::fillDeviceInfoTexts(const P_DeviceInfo &info, P_DeviceInfoTexts &t)
{
    t.serialNumber = recordText(info, DeviceInfoOffset::serialNumber, 8);
    t.firmwareVersion = recordText(info, DeviceInfoOffset::firmwareVersion, 40);
    t.pressureSensor = pressureSensorTypeText(info.bytes[DeviceInfoOffset::pressureSensorType]);
    t.imuType = deviceTypeText(info.bytes[DeviceInfoOffset::imuType]);
    t.imuSerialNumber = recordText(info, DeviceInfoOffset::imuSerialNumber, 8);
    t.imuFirmwareVersion = recordText(info, DeviceInfoOffset::imuFirmwareVersion, 40);
    t.gnssModel = recordText(info, DeviceInfoOffset::gnssModel, 16);
    t.gnssSerialNumber = recordText(info, DeviceInfoOffset::gnssSerialNumber, 16);
    t.gnssReceiver = recordText(info, DeviceInfoOffset::gnssReceiver, 16);
    t.gnssFirmwareVersion = recordText(info, DeviceInfoOffset::gnssFirmwareVersion, 16);
    // Low byte first: 6A 09 gives 0x096A, week 2410. Assembling it from bytes makes the result
    // independent of the host's byte order and of alignment.
    const quint16 week = quint16(info.bytes[DeviceInfoOffset::gpsWeek] | (info.bytes[DeviceInfoOffset::gpsWeek + 1] << 8));
    t.gpsWeek = QString::number(week);
    // The rate is a single byte, so at most 255 can be shown.
    t.maxDataRate = QStringLiteral("%1Hz").arg(info.bytes[DeviceInfoOffset::maxDataRate]);
    t.externalSensor = externalSensorText(info.bytes[DeviceInfoOffset::externalSensorType]);
}

P_DeviceInfoTexts PParam::deviceInfoTexts() const
{
    // Built anew from the image on each call; nothing is cached that could go stale.
    P_DeviceInfoTexts texts;
    fillDeviceInfoTexts(deviceInfo(), texts);
    return texts;
}

QStringList PParam::deviceInfoLines() const
{
    const P_DeviceInfoTexts t = deviceInfoTexts();
    // Passing several texts to one arg call replaces the markers in a single pass, so a "%2"
    // inside a device's own text is not taken for a marker. The GNSS entry contains a line break,
    // so six entries print as seven lines.
    return QStringList{
        QStringLiteral("Integrated device s/n: %1 firmware version: %2").arg(t.serialNumber, t.firmwareVersion),
        QStringLiteral("*IMU: %1 s/n %2 firmware version: %3").arg(t.imuType, t.imuSerialNumber, t.imuFirmwareVersion),
        QStringLiteral("*GNSS receiver: %1 model: %2 s/n: %3 firmware version: %4\n maximum data rate: %5")
            .arg(t.gnssReceiver, t.gnssModel, t.gnssSerialNumber, t.gnssFirmwareVersion, t.maxDataRate),
        QStringLiteral("*GPS reference week number: %1").arg(t.gpsWeek),
        QStringLiteral("*Pressure sensor: %1").arg(t.pressureSensor),
        QStringLiteral("*External sensor: %1").arg(t.externalSensor),
    };
}

// --- report files --------------------------------------------------------------------------------

bool PParam::saveTestReport(const QString &fileName, QString *error) const
{
    // The lines are complete before writeReportFile is called, and its result and error text are
    // passed on unchanged.
    return writeReportFile(fileName, testReportLines(), error);
}

bool PParam::saveAddressDump(const QString &fileName, QString *error) const
{
    return writeReportFile(fileName, addressDumpLines(), error);
}
