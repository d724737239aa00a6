// The GNSS reader's Hemisphere parser: a frame passed on is "$BIN", block id, length, the data
// its length declares, checksum and line end, however the stream is cut.

#include "fuzz/gnssparsercheck.h"

#include "fixwatch/hemispherebinarymessageparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::checkGnssParser<fixwatch::HemisphereBinaryMessageParser>(data, size, [](const QByteArray &f) {
        return f.startsWith("$BIN") && f.endsWith("\r\n") && f.size() == fuzz::wordAt(f, 6) + 12;
    });
}
