#include "fixwatch/hemispherebinarymessageparser.h"

#include "support/parserwindow.h"

namespace fixwatch {

namespace {
const quint8 kSync[] = {'$', 'B', 'I', 'N'};
} // namespace

HemisphereBinaryMessageParser::HemisphereBinaryMessageParser(QObject *parent)
    : BinaryMessageParser(kSync, int(sizeof kSync), parent)
{
}

int HemisphereBinaryMessageParser::frameSize(const uchar *p, qint64 have) const
{
    // $BIN, block id, length, the data, checksum, CR LF: 12 bytes beside the data.
    return have < 8 ? kSizeOpen : (int(p[6]) | (int(p[7]) << 8)) + 12;
}

// The check kept running is the sum of the bytes modulo 65536.
void HemisphereBinaryMessageParser::runChecks(const uchar *p, qsizetype n, qint64, quint32 before, quint32 *out) const
{
    runningSums(quint16(before), reinterpret_cast<const char *>(p), n, out);
}

bool HemisphereBinaryMessageParser::checkHolds(qint64 start, int size) const
{
    const qint64 sumAt = start + size - 4;
    const quint16 sum = quint16(checkBefore(sumAt) - checkBefore(start + 8));
    return sum == quint16(byteAt(sumAt) | (byteAt(sumAt + 1) << 8)) && byteAt(sumAt + 2) == '\r'
           && byteAt(sumAt + 3) == '\n';
}

} // namespace fixwatch
