/*
 * Packs and unpacks the bytes the test device exchanges: integers and floats in fixed byte order,
 * summed binary frames, text sentences, CRCs and a table of output formats. makeAck and
 * makeCommand only build a payload and pass it to makeFrame, which writes the length and sum
 * through putU16 and byteSum16. refreshFrame and frameSumOk rely on the same offsets, so a change
 * of frame layout must reach them too. The functions share no changing state; the format look-ups
 * read one constant table.
 */
#include "tests/testdevice/testdeviceprotocol.h"

#include <cstring>

namespace testdevice {

void putU16(QByteArray &b, int offset, quint16 v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}

void putU32(QByteArray &b, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

void putF32(QByteArray &b, int offset, float v)
{
    // Copying the bits into an integer lets putU32 fix the byte order whatever the machine's own
    // is: 1.0f is 0x3F800000 and is written 00 00 80 3F.
    quint32 u;
    std::memcpy(&u, &v, 4);
    putU32(b, offset, u);
}

void putF64(QByteArray &b, int offset, double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[offset + i] = char((u >> (8 * i)) & 0xFF);
}

void putU16BE(QByteArray &b, int offset, quint16 v)
{
    b[offset] = char(v >> 8);
    b[offset + 1] = char(v & 0xFF);
}

void putU32BE(QByteArray &b, int offset, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * (3 - i))) & 0xFF);
}

quint16 getU16(const QByteArray &b, int offset)
{
    // The quint8 casts stop a byte of 0x80 or more from being sign-extended over the other half:
    // bytes 34 F2 give 0xF234.
    return quint16(quint8(b[offset]) | (quint8(b[offset + 1]) << 8));
}

quint32 getU32(const QByteArray &b, int offset)
{
    quint32 v = 0;
    // Widened to quint32 before the shift, so that a top byte of 0x80 or more does not run into
    // the sign bit of an int.
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(b[offset + i])) << (8 * i);
    return v;
}

// Both ends count. A 'to' beyond the array is cut at its end, and a range with 'to' below 'from'
// sums to 0; 'from' itself is not checked and must not be negative.
quint16 byteSum16(const QByteArray &b, int from, int to)
{
    quint32 s = 0;
    for (int i = from; i <= to && i < b.size(); ++i)
        s += quint8(b[i]);
    return quint16(s & 0xFFFF);
}

QByteArray makeFrame(quint8 type, quint8 identifier, const QByteArray &payload)
{
    // The 8 extra bytes are two start bytes, type, identifier, two of length and two of sum.
    // Payload 50 with type and identifier 0 gives 9 bytes: AA 55 00 00 07 00 50 57 00, where the
    // sum is 07 + 50 = 57 (hex).
    QByteArray f(payload.size() + 8, '\0');
    f[0] = char(0xAA);
    f[1] = char(0x55);
    f[2] = char(type);
    f[3] = char(identifier);
    // The length word has 16 bits, so a payload above 65529 bytes would wrap it.
    putU16(f, 4, quint16(payload.size() + 6));
    if (!payload.isEmpty())
        std::memcpy(f.data() + 6, payload.constData(), size_t(payload.size()));
    // Written last, because the sum covers the length word and the payload.
    putU16(f, f.size() - 2, byteSum16(f, 2, f.size() - 3));
    return f;
}

QByteArray makeAck(quint16 word, quint8 identifier)
{
    QByteArray p(2, '\0');
    putU16(p, 0, word);
    return makeFrame(0x01, identifier, p);
}

QByteArray makeCommand(quint8 code)
{
    return makeFrame(0x00, 0x00, QByteArray(1, char(code)));
}

void refreshFrame(QByteArray &frame)
{
    // Below 8 bytes there is no room for header, length and sum, so the array stays as it is.
    // Otherwise size - 2 equals payload + 6, the value makeFrame writes.
    if (frame.size() < 8)
        return;
    putU16(frame, 4, quint16(frame.size() - 2));
    putU16(frame, frame.size() - 2, byteSum16(frame, 2, frame.size() - 3));
}

// Compares the sum alone: start bytes and length word are not judged, so a frame with a wrong
// length but a matching sum passes.
bool frameSumOk(const QByteArray &frame)
{
    if (frame.size() < 6)
        return false;
    return getU16(frame, frame.size() - 2) == byteSum16(frame, 2, frame.size() - 3);
}

QByteArray makeSentence(const QByteArray &body)
{
    // The XOR leaves out '$' and '*'. Body "AB" gives 0x41 ^ 0x42 = 0x03, hence "$AB*03" and the
    // line end.
    quint8 x = 0;
    for (char c : body)
        x ^= quint8(c);
    static const char hex[] = "0123456789ABCDEF";
    QByteArray s;
    s.reserve(body.size() + 6);
    s += '$';
    s += body;
    s += '*';
    s += hex[x >> 4];
    s += hex[x & 0x0F];
    s += "\r\n";
    return s;
}

// Works from the top bit down, so a byte enters in the high half. 'to' is included and, unlike in
// byteSum16, must lie inside the array; an empty range returns 0xFFFF.
quint16 crc16CcittFalse(const QByteArray &b, int from, int to)
{
    quint16 crc = 0xFFFF;
    for (int i = from; i <= to; ++i) {
        crc ^= quint16(quint8(b[i]) << 8);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Works from the lowest bit up. As the start value is 0, leading zero bytes leave the result
// unchanged and an empty range returns 0.
quint32 novatelCrc32(const QByteArray &b, int from, int to)
{
    quint32 crc = 0;
    for (int i = from; i <= to; ++i) {
        crc ^= quint8(b[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc;
}

int baudOfCode(int code)
{
    static const int rates[] = {4800, 9600, 14400, 19200, 38400, 57600, 115200, 230400,
                                460800, 921600, 2000000, 375000, 1843200, 3686400, 1000000};
    // Codes count from 1, so code 7 reads rates[6], 115200. The upper bound must follow the
    // table's length.
    if (code >= 1 && code <= 15)
        return rates[code - 1];
    return 115200;
}

// Start codes and frame sizes of every output data format. Where two formats share a
// start code the first row wins a look-up by code; their frames have the same size.
static const FormatInfo kFormats[] = {
    {0, 0x80, FormatKind::Frame, 42},
    {2, 0x82, FormatKind::Frame, 42},
    {3, 0x83, FormatKind::Frame, 42},
    {4, 0x88, FormatKind::Sentence, 0},
    {6, 0x90, FormatKind::Frame, 24},
    {11, 0x50, FormatKind::Frame, 92},
    {12, 0x51, FormatKind::Frame, 102},
    {13, 0x52, FormatKind::Frame, 100},
    {14, 0x53, FormatKind::Frame, 50},
    {15, 0x31, FormatKind::Frame, 60},
    {16, 0x32, FormatKind::Frame, 62},
    {17, 0x33, FormatKind::Frame, 42},
    {18, 0x34, FormatKind::Sentence, 0},
    {19, 0x35, FormatKind::Sentence, 0},
    {20, 0x54, FormatKind::Sentence, 0},
    {21, 0x55, FormatKind::Sentence, 0},
    {24, 0x56, FormatKind::Frame, 102},
    {25, 0x36, FormatKind::Frame, 64},
    {26, 0x8C, FormatKind::Frame, 38},
    {27, 0x8D, FormatKind::Frame, 38},
    {28, 0x8E, FormatKind::Sentence, 0},
    {29, 0x57, FormatKind::Frame, 109},
    {30, 0x58, FormatKind::Frame, 137},
    {31, 0x59, FormatKind::Frame, 111},
    {32, 0x60, FormatKind::Frame, 153},
    {33, 0x42, FormatKind::Sentence, 0},
    {34, 0x43, FormatKind::Sentence, 0},
    {35, 0x8F, FormatKind::Frame, 40},
    {36, 0x61, FormatKind::Frame, 185},
    {37, 0x64, FormatKind::Frame, 159},
    {38, 0x37, FormatKind::Frame, 80},
    {39, 0x33, FormatKind::Frame, 42},
    {40, 0x65, FormatKind::Frame, 66},
    {41, 0x81, FormatKind::Frame, 60},
    {42, 0x66, FormatKind::Frame, 98},
    {43, 0x67, FormatKind::Frame, 194},
    {44, 0x92, FormatKind::Frame, 30},
    {45, 0x68, FormatKind::Foreign, 0},
    {46, 0x95, FormatKind::UddFrame, 0},
    {47, 0x9A, FormatKind::Frame, 40},
    {48, 0x44, FormatKind::Sentence, 0},
    {49, 0x46, FormatKind::Sentence, 0},
    {50, 0x45, FormatKind::Sentence, 0},
    {51, 0x69, FormatKind::Frame, 34},
    {52, 0x47, FormatKind::Sentence, 0},
    {53, 0x70, FormatKind::Frame, 196},
    {54, 0x48, FormatKind::Frame, 121},
    {55, 0x49, FormatKind::Foreign, 0},
    {56, 0x4A, FormatKind::Foreign, 0},
    {57, 0x9B, FormatKind::Frame, 40},
    {64, 0x6A, FormatKind::Foreign, 0},
    {65, 0x4B, FormatKind::Foreign, 0},
    {66, 0x4C, FormatKind::Frame, 200},
    {67, 0x9C, FormatKind::Foreign, 0},
    {68, 0x4D, FormatKind::Foreign, 0},
    {69, 0x4E, FormatKind::Foreign, 0},
    {70, 0x37, FormatKind::Frame, 80},
    {71, 0x4F, FormatKind::Sentence, 0},
    {72, 0x9D, FormatKind::Frame, 46},
    {73, 0x38, FormatKind::Frame, 88},
    {74, 0x00, FormatKind::VapkFrame, 0},
    {75, 0x63, FormatKind::Sentence, 0},
    {76, 0x82, FormatKind::Frame, 42},
    {77, 0x3F, FormatKind::Frame, 108},
    {78, 0x9E, FormatKind::Foreign, 0},
};

// The pointer refers to the static table, so the caller does not own it; an id without a row, such
// as 5, gives null.
const FormatInfo *formatById(int id)
{
    for (const FormatInfo &f : kFormats)
        if (f.id == id)
            return &f;
    return nullptr;
}

bool isVapkCode(quint8 code)
{
    return code >= 0xA4 && code <= 0xAF;
}

const FormatInfo *formatByStartCode(quint8 code)
{
    // Tested before the table, since the row of format 74 holds start code 0 and cannot be found
    // by its code. The check for 0 below keeps code 0 from matching that row. Of shared codes,
    // 0x82 gives format 2, not 76.
    if (isVapkCode(code))
        return formatById(74);
    for (const FormatInfo &f : kFormats)
        if (f.startCode == code && f.startCode != 0)
            return &f;
    return nullptr;
}

// Only the low four bits count: 0xA7 has bits 2, 1 and 0 set and gives 12 + 4 + 2 = 18.
int vapkPayloadSize(quint8 code)
{
    int n = 0;
    if (code & 0x08)
        n += 12;
    if (code & 0x04)
        n += 12;
    if (code & 0x02)
        n += 4;
    if (code & 0x01)
        n += 2;
    return n;
}

QByteArray hexBytes(const QByteArray &b, int maxBytes)
{
    // Upper-cased before the note is added, which keeps "bytes" in lower case; the note gives the
    // full size, not the number shown.
    QByteArray shown = b.left(maxBytes).toHex(' ').toUpper();
    if (b.size() > maxBytes)
        shown += " ... (" + QByteArray::number(b.size()) + " bytes)";
    return shown;
}

} // namespace testdevice
