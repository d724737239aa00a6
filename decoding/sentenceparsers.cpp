#include "decoding/sentenceparsers.h"

#include "decoding/scaledinteger.h"
#include "support/numeric.h"

#include <QtCore/QString>

#include <cmath>
#include <cstring>

namespace {

// A field as an integer of the record field's width: text and overflow read 0, a value
// beyond the field is held at its limits.
template <typename T>
T integerField(const QByteArray &field)
{
    return clampIntegral<T>(sentenceInteger(field));
}

template <typename T>
T halfUp(const QByteArray &field, double scale)
{
    return halfUpToField<T>(sentenceDouble(field) * scale);
}

template <typename T>
T truncated(const QByteArray &field, double scale)
{
    return truncToField<T>(sentenceDouble(field) * scale);
}

// The device's sentences are read by either rule, as their caller chooses.
template <typename T>
T scaledField(const QByteArray &field, double scale, bool halfUpRule)
{
    return halfUpRule ? halfUp<T>(field, scale) : truncated<T>(field, scale);
}

// Characters [from, from + count) of a TSS1 line as a number of the given base; characters
// that are not digits of the base make the whole field read 0, as an unconvertible field does.
int lineNumber(const QByteArray &line, int from, int count, int base)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const int digit = hexDigit(line.at(i));
        if (digit < 0 || digit >= base)
            return 0;
        value = value * base + digit;
    }
    return value;
}

// Three numbers separated by sep into three int16; false unless there are exactly three parts.
bool splitThree(const QByteArray &text, char sep, qint16 out[3])
{
    const QList<QByteArray> parts = text.split(sep);
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = integerField<qint16>(parts.at(i));
    return true;
}

const QByteArray kSatcomPrefix("AT_PROVX=");

// A heading sentence of three fields, "$..,heading,indicator*hh": the heading x100 and a flag
// byte, 1 when the indicator is the one given.
template <typename Record>
bool parseHeadingSentence(const QByteArray &sentence, const char *indicator, quint8 Record::*flag, Record &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 3)
        return false;
    zeroRecord(record);
    record.heading = halfUp<quint16>(f.at(1), 100);
    QByteArray value;
    if (!checksumFieldValue(f.at(2), &value))
        return false;
    record.*flag = value == indicator ? 1 : 0;
    return true;
}

// Every Seatex sentence has nine fields and begins with its two status words; false, with the
// record untouched, for another count.
template <typename Record>
bool beginSeatexRecord(const QList<QByteArray> &f, Record &record)
{
    if (f.size() != 9)
        return false;
    zeroRecord(record);
    record.status = integerField<qint16>(f.at(1));
    record.status2 = integerField<qint16>(f.at(2));
    return true;
}

} // namespace

QList<QByteArray> splitSentenceFields(const QByteArray &sentence)
{
    // The fields share the sentence's bytes instead of each taking a copy: every package is
    // split, and the parsers read the fields while the sentence is in hand.
    const char *d = sentence.constData();
    const int nul = int(sentence.indexOf('\0'));
    const int end = nul < 0 ? int(sentence.size()) : nul;
    QList<QByteArray> fields;
    fields.reserve(20);
    int start = 0;
    for (int i = 0; i <= end; ++i) {
        if (i == end || d[i] == ',') {
            fields.append(QByteArray::fromRawData(d + start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

bool checksumFieldValue(const QByteArray &field, QByteArray *value)
{
    const QList<QByteArray> parts = field.split('*');
    if (parts.size() != 2)
        return false;
    if (value)
        *value = parts.at(0);
    return true;
}

namespace {

// The plain decimals devices write ("-12.125", "0080"), read without the general conversion:
// with at most 15 digits, the digits as an integer and the power of ten are both exact
// doubles, so the one division rounds to the same nearest double as the full conversion.
// False for any other text (signs other than a leading "-", exponents, spaces, empty parts),
// which the full conversion reads.
bool plainDecimal(const char *p, qsizetype n, double *value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = n > 0 && p[0] == '-';
    quint64 digits = 0;
    int count = 0;
    int before = 0;
    int decimals = 0;
    bool point = false;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + quint64(c - '0');
            if (point)
                ++decimals;
            else
                ++before;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (before == 0 || (point && decimals == 0))
        return false;
    const double v = double(digits) / kPowersOfTen[decimals];
    *value = negative ? -v : v;
    return true;
}

} // namespace

double sentenceDouble(const QByteArray &field)
{
    if (double v = 0; plainDecimal(field.constData(), field.size(), &v))
        return v;
    bool ok = false;
    const double v = field.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 sentenceInteger(const QByteArray &field)
{
    bool ok = false;
    const qint64 v = QByteArrayView(field).trimmed().toLongLong(&ok, 10);
    return ok ? v : 0;
}

quint64 sentenceHex(const QByteArray &field)
{
    bool ok = false;
    const quint64 v = field.trimmed().toULongLong(&ok, 16);
    return ok ? v : 0;
}

qint32 sentenceBClass(const QByteArray &field)
{
    if (field.startsWith('a'))
        return 0;
    if (field.startsWith('b'))
        return 1;
    return 2;
}

double sentenceNmeaAngle(const QByteArray &value, int degreeDigits)
{
    // The rule of nmeaAngleToDeg, read off the bytes in place: "dddmm.fff" splits at its one
    // point; degrees are the first digits, minutes the last two before the point, and the
    // digits after it a fraction of a minute. Anything that does not convert reads 0.
    const int dot = int(value.indexOf('.'));
    if (dot < 0 || value.indexOf('.', dot + 1) >= 0)
        return 0.0;
    // Digits only, as receivers send them: the three parts are whole numbers or a whole number
    // over a power of ten below 2^53, exact in a double, so one division rounds the fraction
    // as the text conversion below does.
    const int fractionDigits = int(value.size()) - dot - 1;
    if (fractionDigits <= 15) {
        const char *d = value.constData();
        bool digits = true;
        double degrees = 0;
        double minutes = 0;
        const int degreeEnd = qMin(degreeDigits, dot);
        const int minuteStart = dot - qMin(2, dot);
        for (int i = 0; i < dot && digits; ++i) {
            digits = d[i] >= '0' && d[i] <= '9';
            if (i < degreeEnd)
                degrees = degrees * 10 + (d[i] - '0');
            if (i >= minuteStart)
                minutes = minutes * 10 + (d[i] - '0');
        }
        qint64 fraction = 0;
        qint64 scale = 1;
        for (int i = dot + 1; i < int(value.size()) && digits; ++i) {
            digits = d[i] >= '0' && d[i] <= '9';
            fraction = fraction * 10 + (d[i] - '0');
            scale *= 10;
        }
        if (digits)
            return degrees + (minutes + double(fraction) / double(scale)) / 60;
    }
    const QByteArrayView whole(value.constData(), dot);
    const double degrees = whole.first(qMin(degreeDigits, dot)).toDouble();
    const double minutes = whole.last(qMin(2, dot)).toDouble();
    // "0." and the digits after the point, as one number.
    const int fractionLength = int(value.size()) - dot - 1;
    char stack[64];
    QByteArray heap;
    char *text = stack;
    if (fractionLength + 2 > int(sizeof stack)) {
        heap.resize(fractionLength + 2);
        text = heap.data();
    }
    text[0] = '0';
    text[1] = '.';
    std::memcpy(text + 2, value.constData() + dot + 1, size_t(fractionLength));
    const double fraction = QByteArrayView(text, fractionLength + 2).toDouble();
    return degrees + (minutes + fraction) / 60;
}

double sentenceLatitude(const QByteArray &value, const QByteArray &hemisphere)
{
    const double deg = sentenceNmeaAngle(value, 2);
    return hemisphere == "S" ? -deg : deg;
}

double sentenceLongitude(const QByteArray &value, const QByteArray &hemisphere)
{
    const double deg = sentenceNmeaAngle(value, 3);
    return hemisphere == "W" ? -deg : deg;
}

bool isCheckedSentence(const QByteArray &package, const char *header)
{
    const int size = int(package.size());
    const int headerLength = int(std::strlen(header));
    if (size <= 5 || size <= headerLength + 2 || !package.startsWith(header) || !package.endsWith("\r\n"))
        return false;
    // "*hh\r\n" closes the sentence; the sum covers the bytes after the leading character.
    const int high = hexDigit(package.at(size - 4));
    const int low = hexDigit(package.at(size - 3));
    if (high < 0 || low < 0)
        return false;
    quint8 sum = 0;
    for (int i = 1; i <= size - 6; ++i)
        sum ^= quint8(package.at(i));
    return sum == quint8(high * 16 + low);
}

bool isTextLine(const QByteArray &package, const char *header)
{
    return package.startsWith(header) && package.endsWith("\r\n");
}

void fillNmeaAngles(const QList<QByteArray> &fields, int first, bool halfUpRule, P_NMEA_PL &record)
{
    record.angles.roll = scaledField<qint16>(fields.at(first), 100, halfUpRule);
    record.angles.pitch = scaledField<qint16>(fields.at(first + 1), 100, halfUpRule);
    record.angles.heading = scaledField<quint16>(fields.at(first + 2), 100, halfUpRule);
}

bool fillNmeaStatus(const QList<QByteArray> &fields, int first, bool halfUpRule, P_NMEA_PL &record)
{
    record.temperature = scaledField<qint16>(fields.at(first), 10, halfUpRule);
    record.vinp = scaledField<qint16>(fields.at(first + 1), 100, halfUpRule);
    QByteArray status;
    if (!checksumFieldValue(fields.at(first + 2), &status))
        return false;
    record.usw = clampIntegral<quint16>(sentenceHex(status));
    return true;
}

bool parseIMU_NMEA_Data(const QByteArray &sentence, P_IMU_NMEA_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 15)
        return false;
    zeroRecord(record);
    for (int i = 0; i < 3; ++i) {
        record.gyro[i] = halfUp<qint32>(f.at(1 + i), 100);
        record.acc[i] = halfUp<qint32>(f.at(4 + i), 1e4);
        record.mag[i] = integerField<qint32>(f.at(7 + i));
    }
    record.pressure = integerField<qint32>(f.at(10));
    record.timeStamp = integerField<qint32>(f.at(11));
    record.temperature = halfUp<qint16>(f.at(12), 10);
    record.vinp = halfUp<qint16>(f.at(13), 100);
    QByteArray status;
    if (!checksumFieldValue(f.at(14), &status))
        return false;
    record.usw = clampIntegral<quint16>(sentenceHex(status));
    return true;
}

bool parsePSMCC_Data(const QByteArray &sentence, P_PSMCC_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 13)
        return false;
    zeroRecord(record);
    qint32 *hundredths[] = {&record.roll,          &record.pitch,        &record.heading,
                            &record.surge,         &record.sway,         &record.heave,
                            &record.surgeVelocity, &record.swayVelocity, &record.heaveVelocity};
    for (int i = 0; i < 9; ++i)
        *hundredths[i] = halfUp<qint32>(f.at(1 + i), 100);
    record.acc[0] = halfUp<qint32>(f.at(10), 1000);
    record.acc[1] = halfUp<qint32>(f.at(11), 1000);
    QByteArray last;
    if (!checksumFieldValue(f.at(12), &last))
        return false;
    record.acc[2] = halfUp<qint32>(last, 1000);
    return true;
}

bool parsePRDID_Data(const QByteArray &sentence, P_PRDID_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 4)
        return false;
    zeroRecord(record);
    record.pitch = halfUp<qint32>(f.at(1), 100);
    record.roll = halfUp<qint32>(f.at(2), 100);
    QByteArray last;
    if (!checksumFieldValue(f.at(3), &last))
        return false;
    record.heading = halfUp<qint32>(last, 100);
    return true;
}

bool parseHEHDT_Data(const QByteArray &sentence, P_HEHDT_PL &record)
{
    return parseHeadingSentence(sentence, "T", &P_HEHDT_PL::trueFlag, record);
}

bool parseGPHDT_Data(const QByteArray &sentence, P_GPHDT_PL &record)
{
    return parseHeadingSentence(sentence, "T", &P_GPHDT_PL::flag, record);
}

bool parseGPHDM_Data(const QByteArray &sentence, P_GPHDM_PL &record)
{
    return parseHeadingSentence(sentence, "M", &P_GPHDM_PL::flag, record);
}

namespace {

// Heading and indicator fields at first and first + 1 of a heading pair.
template <typename Heading>
void fillHeading(const QList<QByteArray> &f, int first, const char *indicator, Heading &block)
{
    block.heading = halfUp<quint16>(f.at(first), 100);
    block.flag = f.at(first + 1) == indicator ? 1 : 0;
}

// The knots and km/h values at first and first + 2; the unit field of the second is the
// sentence's last field and must carry its "*".
bool fillKnotsKph(const QList<QByteArray> &f, int first, P_SpeedInKnotsKph &block)
{
    block.knots = halfUp<qint32>(f.at(first), 100);
    block.kph = halfUp<qint32>(f.at(first + 2), 100);
    return checksumFieldValue(f.at(first + 3), nullptr);
}

} // namespace

bool parseGPVTG_Data(const QByteArray &sentence, P_GPVTG_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 9)
        return false;
    zeroRecord(record);
    fillHeading(f, 1, "T", record.trueTrack);
    fillHeading(f, 3, "M", record.magneticTrack);
    return fillKnotsKph(f, 5, record.groundSpeed);
}

bool parseGPVBW_Data(const QByteArray &sentence, P_GPVBW_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 7)
        return false;
    zeroRecord(record);
    record.water.longitudinal = halfUp<qint32>(f.at(1), 100);
    record.water.transverse = halfUp<qint32>(f.at(2), 100);
    record.water.flag = f.at(3) == "A" ? 1 : 0;
    record.ground.longitudinal = halfUp<qint32>(f.at(4), 100);
    record.ground.transverse = halfUp<qint32>(f.at(5), 100);
    QByteArray status;
    if (!checksumFieldValue(f.at(6), &status))
        return false;
    record.ground.flag = status == "A" ? 1 : 0;
    return true;
}

bool parseGPVHW_Data(const QByteArray &sentence, P_GPVHW_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (f.size() != 9)
        return false;
    zeroRecord(record);
    fillHeading(f, 1, "T", record.trueHeading);
    fillHeading(f, 3, "M", record.magneticHeading);
    return fillKnotsKph(f, 5, record.waterSpeed);
}

bool parseTSS1Data(const QByteArray &line, P_TSS1_PL &record)
{
    // ":XXAAAA SHHHHQSRRRR SPPPP": the pitch digits end at character 24. A shorter line has no
    // pitch to read; it is refused rather than read past its end.
    constexpr int kFieldsLength = 25;
    const int nul = line.indexOf('\0');
    const QByteArray text = nul < 0 ? line : line.left(nul);
    if (text.size() < kFieldsLength)
        return false;
    zeroRecord(record);
    record.horizontalAcc = quint8(lineNumber(text, 1, 2, 16));
    record.verticalAcc = quint16(lineNumber(text, 3, 4, 16));
    const auto signedField = [&text](int signAt) {
        const int v = lineNumber(text, signAt + 1, 4, 10);
        return qint16(text.at(signAt) == '-' ? -v : v);
    };
    record.heave = signedField(8);
    record.roll = signedField(14);
    record.pitch = signedField(20);
    return true;
}

bool parseTSS1HEHDT_Data(const QByteArray &line, const QByteArray &sentence, P_TSS1_HEHDT_PL &record)
{
    if (!parseTSS1Data(line, record.tss1))
        return false;
    return parseHEHDT_Data(sentence, record.hehdt);
}

bool parseSeatex_019_Data(const QByteArray &sentence, P_Seatex_019_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (!beginSeatexRecord(f, record))
        return false;
    record.roll = sentenceDouble(f.at(3));
    record.pitch = sentenceDouble(f.at(4));
    record.heave = sentenceDouble(f.at(5));
    record.time = integerField<qint32>(f.at(6));
    return true;
}

bool parseSeatex_014_Data(const QByteArray &sentence, P_Seatex_014_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (!beginSeatexRecord(f, record))
        return false;
    record.heave = sentenceDouble(f.at(3));
    record.heaveVelocity = sentenceDouble(f.at(4));
    record.heaveAcceleration = sentenceDouble(f.at(5));
    return true;
}

bool parseSeatex_PR_Data(const QByteArray &sentence, P_Seatex_PR_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(sentence);
    if (!beginSeatexRecord(f, record))
        return false;
    record.roll = sentenceDouble(f.at(3));
    record.pitch = sentenceDouble(f.at(4));
    return true;
}

bool parseSeatexCombined_Data(const QByteArray &sentence, P_SeatexCombined_PL &record)
{
    static_assert(sizeof(P_SeatexCombined_PL) == sizeof(P_Seatex_019_PL), "same record");
    zeroRecord(record);
    P_Seatex_019_PL part;
    if (!parseSeatex_019_Data(sentence, part))
        return false;
    std::memcpy(static_cast<void *>(&record), &part, sizeof record);
    return true;
}

bool parseCOBHAM_UAV_200_SATCOM_Data(const QByteArray &line, P_COBHAM_UAV_200_SATCOM_PL &record)
{
    const QList<QByteArray> f = splitSentenceFields(line);
    if (f.size() != 16 || !f.at(0).startsWith(kSatcomPrefix))
        return false;
    zeroRecord(record);
    record.latitude = halfUp<qint32>(f.at(0).mid(kSatcomPrefix.size()), 1e4);
    record.longitude = halfUp<qint32>(f.at(1), 1e4);
    record.altitude = integerField<qint32>(f.at(2));
    record.height = integerField<qint32>(f.at(3));
    const QList<QByteArray> dateTime = f.at(4).split('-');
    if (dateTime.size() != 2 || !splitThree(dateTime.at(0), '.', record.date)
        || !splitThree(dateTime.at(1), ':', record.time))
        return false;
    record.northVelocity = halfUp<qint32>(f.at(5), 10);
    record.eastVelocity = halfUp<qint32>(f.at(6), 10);
    record.groundSpeed = halfUp<qint32>(f.at(7), 10);
    record.track = integerField<qint32>(f.at(8));
    record.roll = halfUp<qint32>(f.at(9), 10);
    record.pitch = halfUp<qint32>(f.at(10), 10);
    record.heading = halfUp<qint32>(f.at(11), 10);
    record.magneticHeading = integerField<qint32>(f.at(12));
    record.rollRate = halfUp<qint32>(f.at(13), 10);
    record.pitchRate = halfUp<qint32>(f.at(14), 10);
    // The terminal ends its line with CR; the package parser hands the line on with its
    // CR LF, so a final LF is taken off before the CR is required.
    QByteArray last = f.at(15);
    if (last.endsWith('\n'))
        last.chop(1);
    if (!last.endsWith('\r'))
        return false;
    last.chop(1);
    record.headingRate = halfUp<qint32>(last, 10);
    return true;
}
