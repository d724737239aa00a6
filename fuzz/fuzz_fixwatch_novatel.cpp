// The GNSS reader's NovAtel parser: a frame passed on is its header, the body its header
// declares and the CRC, however the stream is cut; good frames behind line noise come out.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/novatelbinarymessageparser.h"
#include "support/crc.h"

namespace {

int passingAt(const QByteArray &s, int at)
{
    if (at + 9 > s.size() || s.mid(at, 3) != QByteArray("\xAA\x44\x12", 3))
        return 0;
    const int header = quint8(s.at(at + 3));
    if (header < 5 || (header >= 10 && at + 10 > s.size()))
        return 0;
    const int size = header + (header >= 10 ? fuzz::wordAt(s, at + 8) : 0) + 4;
    if (size > fixwatch::BinaryMessageParser::maxFrameSize || at + size > s.size())
        return 0;
    const quint32 stored = quint32(fuzz::wordAt(s, at + size - 4)) | (quint32(fuzz::wordAt(s, at + size - 2)) << 16);
    return novatelCrc32(size - 4, s.constData() + at) == stored ? size : 0;
}

QByteArray goodFrame(const QByteArray &body)
{
    QByteArray f(28, char(0x11));
    f[0] = char(0xAA);
    f[1] = char(0x44);
    f[2] = char(0x12);
    f[3] = char(28);
    f[8] = char(body.size() & 0xFF);
    f[9] = char(body.size() >> 8);
    f += body;
    const quint32 crc = novatelCrc32(int(f.size()), f.constData());
    for (int i = 0; i < 4; ++i)
        f.append(char((crc >> (8 * i)) & 0xFF));
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::NovatelBinaryMessageParser>(data, size, {passingAt, goodFrame});
}
