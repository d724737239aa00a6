// The GNSS reader's u-blox parser: a frame passed on is sync, class, id, length, the payload its
// length declares and the two check bytes, and one of the two raw-measurement kinds, however
// the stream is cut; good frames behind line noise come out.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/ubloxbinarymessageparser.h"

namespace {

// Fletcher sum over class, id, length and payload, as the receiver's manual gives it.
void fletcher(const QByteArray &s, int from, int to, quint8 *a, quint8 *b)
{
    *a = 0;
    *b = 0;
    for (int i = from; i < to; ++i) {
        *a = quint8(*a + quint8(s.at(i)));
        *b = quint8(*b + *a);
    }
}

int passingAt(const QByteArray &s, int at)
{
    if (at + 8 > s.size() || quint8(s.at(at)) != 0xB5 || quint8(s.at(at + 1)) != 0x62)
        return 0;
    const int size = fuzz::wordAt(s, at + 4) + 8;
    if (size > fixwatch::BinaryMessageParser::maxFrameSize || at + size > s.size())
        return 0;
    quint8 a = 0, b = 0;
    fletcher(s, at + 2, at + size - 2, &a, &b);
    return a == quint8(s.at(at + size - 2)) && b == quint8(s.at(at + size - 1)) ? size : 0;
}

QByteArray goodFrame(const QByteArray &body)
{
    QByteArray f = QByteArray::fromHex("b5620215");
    f.append(char(body.size() & 0xFF)).append(char(body.size() >> 8)).append(body);
    quint8 a = 0, b = 0;
    fletcher(f, 2, int(f.size()), &a, &b);
    return f.append(char(a)).append(char(b));
}

bool rawMeasurement(const QByteArray &f)
{
    return quint8(f.at(2)) == 0x02 && (quint8(f.at(3)) == 0x15 || quint8(f.at(3)) == 0x13);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::UbloxBinaryMessageParser>(data, size,
                                                                     {passingAt, goodFrame, rawMeasurement});
}
