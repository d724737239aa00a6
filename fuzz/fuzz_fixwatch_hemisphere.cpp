// The GNSS reader's Hemisphere parser: a frame passed on is "$BIN", block id, length, the data
// its length declares, checksum and line end, however the stream is cut; good frames behind
// line noise come out.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/hemispherebinarymessageparser.h"

namespace {

int passingAt(const QByteArray &s, int at)
{
    if (at + 12 > s.size() || s.mid(at, 4) != "$BIN")
        return 0;
    const int n = fuzz::wordAt(s, at + 6);
    const int size = n + 12;
    if (size > fixwatch::BinaryMessageParser::maxFrameSize || at + size > s.size())
        return 0;
    quint32 sum = 0;
    for (int i = at + 8; i < at + 8 + n; ++i)
        sum += quint8(s.at(i));
    const bool ends = s.at(at + size - 2) == '\r' && s.at(at + size - 1) == '\n';
    return ends && int(sum & 0xFFFF) == fuzz::wordAt(s, at + 8 + n) ? size : 0;
}

QByteArray goodFrame(const QByteArray &body)
{
    QByteArray f("$BIN\x01\x00", 6);
    f.append(char(body.size() & 0xFF)).append(char(body.size() >> 8)).append(body);
    quint32 sum = 0;
    for (char c : body)
        sum += quint8(c);
    return f.append(char(sum & 0xFF)).append(char((sum >> 8) & 0xFF)).append("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::HemisphereBinaryMessageParser>(data, size, {passingAt, goodFrame});
}
