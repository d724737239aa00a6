// The GNSS reader's u-blox parser: a frame passed on is sync, class, id, length, the payload its
// length declares and the two check bytes, and one of the two raw-measurement kinds, however
// the stream is cut.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/ubloxbinarymessageparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::UbloxBinaryMessageParser>(data, size, [](const QByteArray &f) {
        return f.size() >= 8 && quint8(f.at(0)) == 0xB5 && quint8(f.at(1)) == 0x62 && quint8(f.at(2)) == 0x02
               && (quint8(f.at(3)) == 0x15 || quint8(f.at(3)) == 0x13) && f.size() == fuzz::wordAt(f, 4) + 8;
    });
}
