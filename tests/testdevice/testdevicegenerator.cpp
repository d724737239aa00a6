/*
 * Builds the bytes of simulated measurements from a set of values and a sample counter, keeping no
 * state between calls. samplePackages looks the format up and passes it by kind to frameSample,
 * sentenceSample or foreignSample, which pick the builder and return finished packages. Binary
 * frames get their payload first and are wrapped by makeFrame; text sentences are joined from
 * fields, many of them padded to a fixed length; foreign formats lay out their own headers and
 * sums. The counter is what makes one sample differ from the next, so the caller has to advance
 * it.
 */
#include "tests/testdevice/testdevicegenerator.h"

#include <QRandomGenerator>

#include "tests/testdevice/testdeviceprotocol.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace testdevice;

namespace {

const double kPi = 3.14159265358979323846;

QByteArray num(double v, int decimals)
{
    return QByteArray::number(v, 'f', decimals);
}

// ddmm.mmmm (latitude) or dddmm.mmmm (longitude) from degrees, without sign.
QByteArray nmeaAngle(double degrees, int degreeDigits)
{
    // The sign is dropped here, so callers must put the hemisphere letter beside the angle. 37.25
    // with three degree digits is 37 degrees and 15 minutes, 03715.0000.
    double a = std::fabs(degrees);
    int d = int(a);
    double minutes = (a - d) * 60.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d%07.4f", degreeDigits, d, minutes);
    return QByteArray(buf);
}

// Zero-pads a number field so that the whole sentence reaches 'totalSize' bytes.
QByteArray padded(const QByteArray &field, int width)
{
    if (field.size() >= width)
        return field.right(width);
    // The sign has to stay in front of the zeros: -1.25 at width 8 becomes -0001.25. The number of
    // zeros comes from the full field size, sign included.
    QByteArray f = field;
    bool negative = f.startsWith('-');
    if (negative)
        f.remove(0, 1);
    f = QByteArray(width - field.size(), '0') + f;
    return negative ? "-" + f : f;
}

// Joins the fields with commas, zero-padding field 'padIndex' so that the whole sentence
// ("$" + fields + "*hh" CR LF) is 'totalSize' bytes long.
QByteArray sentenceOfSize(QList<QByteArray> fields, int padIndex, int totalSize)
{
    int length = 6 + int(fields.size()) - 1;
    for (const QByteArray &f : fields)
        length += f.size();
    // The chosen field takes up the whole difference. With the default values the PAHR fields make
    // 44 bytes, so a wanted 48 widens the status word from 0102 to 00000102. A sentence that is
    // already too long is left alone, since padded would cut the field.
    const int width = fields[padIndex].size() + (totalSize - length);
    if (width > fields[padIndex].size())
        fields[padIndex] = padded(fields[padIndex], width);
    return makeSentence(fields.join(','));
}

QByteArray hex4(quint16 v)
{
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

float rad(double degrees)
{
    return float(degrees * kPi / 180.0);
}

// The sentences of many fields, each in a function of its own: their temporaries would
// otherwise all sit in the frame of samplePackages, which every sample of every format enters,
// were they put inline there.

Q_NEVER_INLINE QByteArray pahr(const TestDeviceValues &v)
{
    return sentenceOfSize({"PAHR", num(v.roll, 2), num(v.pitch, 2), num(v.heading, 2), num(v.temperature, 1),
                           num(v.voltage, 2), hex4(v.usw)},
                          6, 48);
}

Q_NEVER_INLINE QByteArray paps(const TestDeviceGenerator::Context &c)
{
    const TestDeviceValues &v = c.values;
    return sentenceOfSize({"PAPS", nmeaAngle(v.latitude, 2), v.latitude < 0 ? "S" : "N", nmeaAngle(v.longitude, 3),
                           v.longitude < 0 ? "W" : "E", num(v.height, 2), "a", num(v.roll, 2), num(v.pitch, 2),
                           num(v.heading, 2), "0.10", "0.20", "0.30", "0.0100", "0.0200", "1.0000",
                           QByteArray::number(c.counter), num(v.temperature, 1), num(v.voltage, 2), hex4(v.usw)},
                          16, c.highResolution ? 143 : 141);
}

// The pad index points into the field list, here to the counter at 11; a field inserted before it
// means moving the index too.
Q_NEVER_INLINE QByteArray pgam(const TestDeviceGenerator::Context &c)
{
    const TestDeviceValues &v = c.values;
    return sentenceOfSize({"PGAM", "0.10", "0.20", "0.30", "0.0100", "0.0200", "1.0000", "100", "200", "300",
                           "101325", QByteArray::number(c.counter), num(v.temperature, 1), num(v.voltage, 2),
                           hex4(v.usw)},
                          11, 115);
}

Q_NEVER_INLINE QByteArray psmcc(const TestDeviceValues &v)
{
    return sentenceOfSize({"PSMCC", num(v.roll, 2), num(v.pitch, 2), num(v.heading, 2), "0.10", "0.20",
                           num(v.heave, 2), "0.01", "0.02", "0.03", "0.001", "0.002", "1.000"},
                          3, 99);
}

Q_NEVER_INLINE QByteArray atProvx(const TestDeviceGenerator::Context &c)
{
    // Not built by sentenceOfSize: there is no star sum, and the length follows the values. The
    // counter appears as the seconds, modulo 60 so that the time stays a valid one; sample 61
    // gives 01.
    const TestDeviceValues &v = c.values;
    return "AT_PROVX=" + num(v.latitude, 4) + "," + num(v.longitude, 4) + ",150,148,14.12.2026-10:20:"
           + QByteArray::number(c.counter % 60).rightJustified(2, '0') + ",0.5,-0.2,0.6,90," + num(v.roll, 1) + ","
           + num(v.pitch, 1) + "," + num(v.heading, 1) + ",120,0.1,0.2,0.3\r\n";
}

} // namespace

namespace {

// samplePackages, kind by kind: each kind's temporaries stay in a frame of its own, and a
// stream of one format enters only its kind's.
Q_NEVER_INLINE QByteArray frameSample(const FormatInfo &info, int format, const TestDeviceGenerator::Context &c)
{
    switch (info.kind) {
    case FormatKind::Frame:
        if (c.randomPayload)
            return makeFrame(0x01, c.code, TestDeviceGenerator::randomBytes(c, info.frameSize - 8));
        return makeFrame(0x01, c.code, TestDeviceGenerator::framePayload(format, info.frameSize - 8, c));
    case FormatKind::UddFrame: {
        QByteArray p;
        p += char(c.uddIds.size());
        p += c.uddIds;
        // Random bytes replace just the items and keep their length, so the count and the
        // identifier list before them still describe the payload.
        p += c.randomPayload ? TestDeviceGenerator::randomBytes(c, int(c.uddItemBytes.size())) : c.uddItemBytes;
        return makeFrame(0x01, c.code, p);
    }
    default: {
        // For this kind the start code, not the format number, decides the payload size.
        QByteArray p(vapkPayloadSize(c.code), '\0');
        if (c.randomPayload)
            p = TestDeviceGenerator::randomBytes(c, int(p.size()));
        else if (p.size() >= 2)
            putU16(p, 0, quint16(c.counter));
        return makeFrame(0x01, c.code, p);
    }
    }
}

Q_NEVER_INLINE QList<QByteArray> sentenceSample(int format, const TestDeviceGenerator::Context &c)
{
    using G = TestDeviceGenerator;
    const TestDeviceValues &v = c.values;
    switch (format) {
    case 4: return {pahr(v)};
    case 21: return {paps(c)};
    case 28: return {pgam(c)};
    case 48: return {psmcc(v)};
    case 49: return {atProvx(c)};
    case 18: return {G::paprTessary(v, c.highResolution ? 60 : 58)};
    case 19: return {G::tss1(v)};
    case 20: return {G::paprNavigation(v, c.counter, c.highResolution ? 95 : 93)};
    case 33: return {G::tss1(v), G::hehdt(v)};
    case 34: return {G::psxn(v, "019", c.counter)};
    case 50: return {G::prdid(v)};
    case 52: return {G::psxn(v, "014", c.counter)};
    case 71:
    case 75: return {G::psxn(v, "010", c.counter)};
    default: return {};
    }
}

Q_NEVER_INLINE QList<QByteArray> foreignSample(int format, const TestDeviceGenerator::Context &c)
{
    using G = TestDeviceGenerator;
    const TestDeviceValues &v = c.values;
    switch (format) {
    case 45: return {G::novatelRawImu(c.counter)};
    case 55: return {G::simradEm3000(v)};
    case 56: return {G::mruNormal(0x85, v, c.counter)};
    case 64: return {G::nav440(v, c.counter)};
    case 65: return {G::mruNormal(0x10, v, c.counter)};
    case 67: return {G::harvelGa(c.counter)};
    case 68: return {G::mruNormal(0x37, v, c.counter)};
    case 69: return {G::mruNormal(0x0E, v, c.counter)};
    case 78: return {G::triskel200(c.counter)};
    default: return {};
    }
}

} // namespace

QList<QByteArray> TestDeviceGenerator::samplePackages(int format, const Context &c)
{
    const FormatInfo *info = formatById(format);
    // Unknown formats and those of kind None end in an empty list, as do sentence and foreign
    // formats without a case of their own, so callers must be ready for a sample with no package.
    if (!info)
        return {};
    switch (info->kind) {
    case FormatKind::Frame:
    case FormatKind::UddFrame:
    case FormatKind::VapkFrame:
        return {frameSample(*info, format, c)};
    case FormatKind::Sentence:
        return sentenceSample(format, c);
    case FormatKind::Foreign:
        return foreignSample(format, c);
    case FormatKind::None:
        break;
    }
    return {};
}

QByteArray TestDeviceGenerator::randomBytes(const Context &c, int size)
{
    QRandomGenerator g(quint64(c.randomSeed) << 32 | c.counter);
    QByteArray p(qMax(0, size), '\0');
    for (char &b : p)
        b = char(g.bounded(256));
    return p;
}

// Starts from zeros and fills in the fields that have a source. Format and size are tested
// together because the offsets are fixed: the layout of format 13 writes up to byte 79. With
// another size the payload gets the plain counter instead.
QByteArray TestDeviceGenerator::framePayload(int format, int payloadSize, const Context &c)
{
    QByteArray p(payloadSize, '\0');
    const TestDeviceValues &v = c.values;
    if (format == 6 && payloadSize == 16) {
        // Attitude, status word, voltage word and temperature of the main-data record.
        putU16(p, 0, quint16(qRound(v.heading * 100)));
        // Hundredths of a degree, signed: -1.25 becomes -125, stored as 0xFF83. The heading above
        // is unsigned, since 359.99 gives 35999, more than a signed word holds.
        putU16(p, 2, quint16(qint16(qRound(v.pitch * 100))));
        putU16(p, 4, quint16(qint16(qRound(v.roll * 100))));
        putU16(p, 10, v.usw);
        putU16(p, 12, v.voltageWord);
        putU16(p, 14, quint16(qint16(qRound(v.temperature * 10))));
        // Leaves before the general counter below, which would overwrite the heading in the first
        // word.
        return p;
    }
    if (format == 13 && payloadSize == 92) {
        // Orientation angles, then the status block at 24; the counter runs in the GNSS time.
        putU16(p, 0, quint16(qRound(v.heading * 100)));
        putU16(p, 2, quint16(qint16(qRound(v.pitch * 100))));
        putU16(p, 4, quint16(qint16(qRound(v.roll * 100))));
        putU16(p, 24, v.usw);
        putU16(p, 26, v.voltageWord);
        putU16(p, 28, quint16(qint16(qRound(v.temperature * 10))));
        putU32(p, 76, c.counter);
        return p;
    }
    // The counter is cut to 16 bits and wraps to 0 after 65535, while the slots below use the full
    // counter: 65535 gives slot 1 and 65536 slot 2, so their walk does not jump at the wrap.
    if (payloadSize >= 2)
        putU16(p, 0, quint16(c.counter));
    if (format == 0 && payloadSize == 34) {
        // The full output's multiplexed word, in its status block at 28, walks the seven slow-data
        // slots as the device's does: a record is complete, its magnetometer calibrated, from the
        // eighth sample on.
        putU16(p, 32, quint16(c.counter % 7));
    }
    if (format == 12 && payloadSize == 94) {
        // The multiplexed slow-data word cycles through slots 0 to 6, so a host that polls
        // sees its slow data complete after seven samples.
        putU16(p, 32, quint16(c.counter % 7));
    }
    return p;
}

// Nine sensor floats fill bytes 0 to 35, then come heading, roll and pitch, in this order and not
// the heading, pitch, roll of framePayload. Both reports begin with this block.
static QByteArray reportPayload(const TestDeviceReportValues &v)
{
    QByteArray p(50, '\0');
    for (int i = 0; i < 9; ++i)
        putF32(p, 4 * i, v.sensors[i]);
    putF32(p, 36, v.heading);
    putF32(p, 40, v.roll);
    putF32(p, 44, v.pitch);
    putU16(p, 48, v.usw);
    return p;
}

QByteArray TestDeviceGenerator::basicReport(quint8 identifier, const TestDeviceReportValues &v)
{
    return makeFrame(0x01, identifier, reportPayload(v));
}

// The basic payload with 78 more bytes: 50 + 78 + 8 gives the 136-byte frame. Offsets in e count
// from the start of this second block, so the latitude at 26 stands at 76 of the payload.
QByteArray TestDeviceGenerator::extendedReport(quint8 identifier, const TestDeviceReportValues &v)
{
    QByteArray e(78, '\0');
    putU32(e, 0, 27000);             // raw temperature of the pressure sensor
    putU32(e, 4, 101325);            // raw pressure
    for (int i = 0; i < 9; ++i)
        putU16(e, 8 + 2 * i, quint16(250 + i));
    putF64(e, 26, 55.5);             // latitude
    putF64(e, 34, 37.25);            // longitude
    putF64(e, 42, 150.25);           // altitude
    putF32(e, 50, 0.5f);
    putF32(e, 54, -0.25f);
    putF32(e, 58, 0.125f);
    putF64(e, 62, 9.8154);           // gravity
    return makeFrame(0x01, identifier, reportPayload(v) + e);
}

// The low three bits of the constant in the last word are clear, so the slot can be ORed in:
// counter 9 is slot 2 and gives 0x1512.
QByteArray TestDeviceGenerator::adcFrame(quint8 identifier, quint32 counter)
{
    QByteArray p(22, '\0');
    putU32(p, 0, counter);
    for (int i = 4; i < 20; ++i)
        p[i] = char(i);
    // The last word is multiplexed: its low three bits name the slow-data slot it carries. A
    // device cycles through slots 0 to 6, so seven frames complete the slow data and a record
    // becomes drawable; a fixed slot would leave it incomplete for ever.
    putU16(p, 20, quint16(0x1510 | (counter % 7)));
    return makeFrame(0x01, identifier, p);
}

// Pitch comes before roll here, the reverse of the other sentences that carry both.
QByteArray TestDeviceGenerator::prdid(const TestDeviceValues &v)
{
    return makeSentence("PRDID," + num(v.pitch, 2) + "," + num(v.roll, 2) + "," + num(v.heading, 2));
}

QByteArray TestDeviceGenerator::paprNavigation(const TestDeviceValues &v, quint32 counter, int totalSize)
{
    // Fourteen fields; the time stamp field is zero-padded so the sentence has the wanted length.
    QByteArray head = "PAPR," + nmeaAngle(v.latitude, 2) + "," + (v.latitude < 0 ? "S" : "N") + ","
                      + nmeaAngle(v.longitude, 3) + "," + (v.longitude < 0 ? "W" : "E") + ","
                      + num(v.height, 2) + ",a," + num(v.roll, 2) + "," + num(v.pitch, 2) + ","
                      + num(v.heading, 2) + ",";
    QByteArray tail = "," + num(v.temperature, 1) + "," + num(v.voltage, 2) + ","
                      + QByteArray::number(v.usw, 16).rightJustified(4, '0').toUpper();
    // What head and tail leave over goes to the counter: with the default values 93 - 6 - 57 - 16
    // gives 14 digits. A wider coordinate or angle takes digits from it, and the total stays the
    // same.
    int width = totalSize - 6 - head.size() - tail.size();
    if (width < 1)
        width = 1;
    return makeSentence(head + padded(QByteArray::number(counter), width) + tail);
}

QByteArray TestDeviceGenerator::paprTessary(const TestDeviceValues &v, int totalSize)
{
    // Nine fields; the height field is zero-padded to reach the wanted length.
    QByteArray tail = ",a," + num(v.roll, 2) + "," + num(v.pitch, 2) + "," + num(v.heading, 2) + ","
                      + num(v.temperature, 1) + "," + num(v.voltage, 2) + ","
                      + QByteArray::number(v.usw, 16).rightJustified(4, '0').toUpper();
    // The 5 is the PAPR and comma in front. With the default values 58 - 6 - 5 - 36 leaves 11, so
    // the height is sent as 00000150.25.
    int width = totalSize - 6 - 5 - tail.size();
    if (width < 1)
        width = 1;
    return makeSentence("PAPR," + padded(num(v.height, 2), width) + tail);
}

QByteArray TestDeviceGenerator::tss1(const TestDeviceValues &v)
{
    // ":" hh hhhh " " heave(cm) status roll(x100) " " pitch(x100) CR LF, 27 characters.
    auto signed4 = [](int x) {
        char buf[8];
        // The sign is printed apart so that positive values have one too, and the remainder keeps
        // four digits: 12345 is sent as +2345 instead of widening the line.
        std::snprintf(buf, sizeof buf, "%c%04d", x < 0 ? '-' : '+', std::abs(x) % 10000);
        return QByteArray(buf);
    };
    return ":000000 " + signed4(qRound(v.heave * 100)) + "F" + signed4(qRound(v.roll * 100)) + " "
           + signed4(qRound(v.pitch * 100)) + "\r\n";
}

QByteArray TestDeviceGenerator::hehdt(const TestDeviceValues &v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06.2f", v.heading);
    return makeSentence("HEHDT," + QByteArray(buf) + ",T");
}

QByteArray TestDeviceGenerator::psxn(const TestDeviceValues &v, const char *kind, quint32 counter)
{
    // Nine fields, the third naming the kind.
    QByteArray k(kind);
    QByteArray body = "PSXN,10," + k + ",";
    // The kind decides the data fields. For 014 they are heave and constants, and the counter is
    // not used; other kinds get roll and pitch in radians, 2.5 degrees being 0.04363, then heave
    // and the counter.
    if (k == "014")
        body += num(v.heave, 3) + ",0.010,0.020,0,0,0";
    else
        body += num(v.roll * kPi / 180.0, 5) + "," + num(v.pitch * kPi / 180.0, 5) + ","
                + num(v.heave, 3) + "," + QByteArray::number(counter) + ",0,0";
    return makeSentence(body);
}

// The identifier chooses which floats follow and in which order: heave is third for 0x85, sixth
// for 0x10 and 0x0E, and absent for 0x37, which ends with the counter. Other identifiers get the
// 0x0E layout.
QByteArray TestDeviceGenerator::mruNormal(quint8 identifier, const TestDeviceValues &v, quint32 counter)
{
    QList<float> values;
    const float r = rad(v.roll), p = rad(v.pitch), y = rad(v.heading);
    const float h = float(v.heave);
    switch (identifier) {
    case 0x85: values = {r, p, h, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f}; break;
    case 0x10: values = {r, p, y, 0.1f, 0.2f, h, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f}; break;
    case 0x37: values = {r, p, y, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.09f}; break;
    default: values = {r, p, y, 0.1f, 0.2f, h, 0.01f, 0.02f, 0.03f}; break; // 0x0E
    }
    const int words = values.size() + (identifier == 0x37 ? 1 : 0);
    // The length byte leaves out the Q, itself and the sum. Nine floats give 1 + 36 = 37 in a
    // 40-byte package; 0x37 with twelve floats and the counter gives 53 in 56.
    const int length = 1 + 4 * words; // identifier and the 32-bit fields
    QByteArray b(length + 3, '\0');
    b[0] = 'Q';
    b[1] = char(length);
    b[2] = char(identifier);
    for (int i = 0; i < values.size(); ++i) {
        quint32 u;
        std::memcpy(&u, &values[i], 4);
        putU32BE(b, 3 + 4 * i, u);
    }
    if (identifier == 0x37)
        putU32BE(b, 3 + 4 * values.size(), counter);
    quint8 sum = 0;
    for (int i = 2; i <= length + 1; ++i)
        sum = quint8(sum + quint8(b[i]));
    b[length + 2] = char(sum);
    return b;
}

QByteArray TestDeviceGenerator::nav440(const TestDeviceValues &v, quint32 counter)
{
    QByteArray b(39, '\0');
    b[0] = 0x55;
    b[1] = 0x55;
    b[2] = 0x4E;
    b[3] = 0x30;
    b[4] = 0x20;
    // Half a turn is 32768 steps, so 2.5 degrees becomes 455. Exactly 180 gives 32768, which wraps
    // to -32768 in the signed word, the same direction.
    auto angle16 = [](double deg) { return quint16(qint16(qRound(deg * 32768.0 / 180.0))); };
    double heading = v.heading > 180.0 ? v.heading - 360.0 : v.heading;
    putU16BE(b, 5, angle16(v.roll));
    putU16BE(b, 7, angle16(v.pitch));
    putU16BE(b, 9, angle16(heading));
    putU16BE(b, 11, quint16(qint16(qRound(1.0 * 32768.0 / 630.0))));   // gyro X, 1 deg/s
    putU16BE(b, 13, 0);
    putU16BE(b, 15, 0);
    putU16BE(b, 17, quint16(qint16(qRound(0.5 * 128))));               // north, m/s
    putU16BE(b, 19, quint16(qint16(qRound(-0.25 * 128))));             // east
    putU16BE(b, 21, 0);                                                 // up
    // The same scale in 32 bits. The rounding goes through 64 bits because 180 degrees gives
    // 2147483648, one more than a signed 32-bit integer can hold.
    putU32BE(b, 23, quint32(qint32(std::llround(v.longitude * 2147483648.0 / 180.0))));
    putU32BE(b, 27, quint32(qint32(std::llround(v.latitude * 2147483648.0 / 180.0))));
    // Quarter metres counted from -100 m, so that heights down to there fit an unsigned word;
    // 150.25 gives 1001.
    putU16BE(b, 31, quint16(qRound((v.height + 100.0) / 0.25)));
    putU16BE(b, 33, quint16(counter));
    putU16BE(b, 35, 0);
    putU16BE(b, 37, crc16CcittFalse(b, 2, 36));
    return b;
}

QByteArray TestDeviceGenerator::simradEm3000(const TestDeviceValues &v)
{
    QByteArray b(10, '\0');
    b[0] = char(0x90);
    b[1] = char(0x90);
    putU16(b, 2, quint16(qint16(qRound(v.roll * 100))));
    putU16(b, 4, quint16(qint16(qRound(v.pitch * 100))));
    putU16(b, 6, quint16(qint16(qRound(v.heave * 100))));
    putU16(b, 8, quint16(qRound(v.heading * 100)));
    return b;
}

QByteArray TestDeviceGenerator::harvelGa(quint32 counter)
{
    QByteArray b(13, '\0');
    // The low four bits of the counter move the six words together: counter 18 gives 102, 202 and
    // so on to 602. None of the values made this way contains the byte 0x0A, so the line feed
    // occurs just at the end.
    for (int i = 0; i < 6; ++i)
        putU16BE(b, 2 * i, quint16(100 * (i + 1) + (counter & 0x0F)));
    b[12] = '\n';
    return b;
}

QByteArray TestDeviceGenerator::triskel200(quint32 counter)
{
    QByteArray b(7, '\0');
    b[0] = 0x0E;
    b[1] = 0x01;
    putU16BE(b, 2, quint16(counter));
    putU16BE(b, 4, 0x1234);
    quint8 sum = 0;
    for (int i = 0; i < 6; ++i)
        sum = quint8(sum + quint8(b[i]));
    // Makes the seven bytes add up to 0 modulo 256. With counter 0 the first six sum to 0x55, so
    // 0xAB is sent; a sum of 0 gives 0x100, which the cast turns into 0.
    b[6] = char(quint8(0x100 - sum));
    return b;
}

QByteArray TestDeviceGenerator::novatelRawImu(quint32 counter)
{
    QByteArray b(72, '\0');
    b[0] = char(0xAA);
    b[1] = 0x44;
    b[2] = 0x12;
    b[3] = 28;                 // header length
    putU16(b, 4, 268);         // message identifier
    putU16(b, 8, 40);          // body length
    b[13] = char(180);         // time status: fine steering
    putU16(b, 14, 2200);       // week
    putU32(b, 16, 1000u * counter); // milliseconds of week
    putU32(b, 28, 2200);       // body: week
    putF64(b, 32, counter * 0.01);
    for (int i = 0; i < 6; ++i)
        putU32(b, 44 + 4 * i, quint32(1000 * (i + 1)));
    // Header 28 bytes, body 40, CRC 4. The CRC covers bytes 0 to 67, so it has to be written after
    // the other fields.
    putU32(b, 68, novatelCrc32(b, 0, 67));
    return b;
}
