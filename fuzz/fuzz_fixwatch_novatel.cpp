// The GNSS reader's NovAtel parser: a frame passed on is its header, the body its header
// declares and the CRC, however the stream is cut.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/novatelbinarymessageparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::NovatelBinaryMessageParser>(data, size, [](const QByteArray &f) {
        const int header = f.size() > 3 ? quint8(f.at(3)) : 0;
        const int body = header >= 10 ? fuzz::wordAt(f, 8) : 0;
        return f.size() == header + body + 4;
    });
}
