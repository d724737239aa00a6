// Decoding rates of a navigation payload (format 13), a wave-sensor payload (format 54) and of
// the "$PAPR" sentence from its text to the decoded record, through the same entries the
// kernel's routing uses.
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>

#include <cstdio>

namespace {

// The offsets are byte positions in the parameter set, handed to setU8 and setU16 in configure().
constexpr int kOffsetOutputRate = 18;
constexpr int kOffsetOutputDataFormat = 2204;
constexpr int kOffsetGyroDataScale = 2254;

// Completes a sentence body that starts with '$' and has no '*' yet. The checksum is the XOR of
// the characters after '$', hence the loop from 1.
QByteArray checked(const QByteArray &body)
{
    quint8 sum = 0;
    for (int i = 1; i < body.size(); ++i)
        sum ^= quint8(body.at(i));
    // Padding keeps the checksum at two digits: a sum of 10 gives "a", then "0a", then "0A". Only
    // these digits are upper-cased, so a lower-case field in the body stays as it was summed.
    return body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

void configure(PParam &param, int format)
{
    param.setU8(kOffsetOutputDataFormat, quint8(format));
    param.setU16(kOffsetOutputRate, 100);
    // Three consecutive 16-bit values, at 2254, 2256 and 2258.
    for (int i = 0; i < 3; ++i)
        param.setU16(kOffsetGyroDataScale + 2 * i, 100);
}

// Packages per second through decodePayload, over a few distinct random records.
double payloadRate(int format, int packages)
{
    PParam param;
    configure(param, format);
    // PData receives a pointer to param, so param is declared first and outlives it.
    PData data(&param, nullptr);
    // A fixed seed gives the same records on every run, which keeps rates comparable.
    QRandomGenerator random(7);
    QList<QByteArray> records;
    for (int i = 0; i < 16; ++i) {
        QByteArray r(odfRecordSize(format), '\0');
        for (char &c : r)
            c = char(random.bounded(256));
        records.append(r);
    }
    int accepted = 0;
    QElapsedTimer timer;
    timer.start();
    // The mask 15 works as a modulo because there are exactly 16 records: package 17 takes record
    // 1. Changing the record count means changing the mask.
    for (int p = 0; p < packages; ++p)
        accepted += data.decodePayload(format, records.at(p & 15)) ? 1 : 0;
    // At least one nanosecond is assumed, so the division below cannot be by zero.
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    // A rejected package is reported but still counts in the rate, and the exit code stays 0.
    if (accepted != packages)
        std::printf("format %d: %d of %d accepted\n", format, accepted, packages);
    return packages / seconds;
}

// Sentences per second: acceptance test, parser and decoding slot.
double sentenceRate(int format, const QByteArray &sentence, int packages)
{
    PParam param;
    configure(param, format);
    PData data(&param, nullptr);
    int accepted = 0;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < packages; ++p)
        accepted += data.decodeSentence(format, sentence) ? 1 : 0;
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    if (accepted != packages)
        std::printf("format %d: %d of %d sentences accepted\n", format, accepted, packages);
    return packages / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int packages = 200000;
    std::printf("format 13 OPVT payload:      %12.0f packages/s\n", payloadRate(odfTelvOPVTOutput, packages));
    std::printf("format 54 wave payload:      %12.0f packages/s\n", payloadRate(odfWS_Data, packages));
    // The checksums are added once here, outside the timed loops.
    const QByteArray tessary = checked("$PAPR,12.5,b,1.5,-2.5,180.25,25.25,12.125,0080");
    const QByteArray telv = checked("$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,4711,25.25,12.125,8000");
    std::printf("format 18 $PAPR sentence:    %12.0f sentences/s\n", sentenceRate(odfTessary_Nmea, tessary, packages));
    std::printf("format 20 $PAPR sentence:    %12.0f sentences/s\n", sentenceRate(odfTelvNmea, telv, packages));
    return 0;
}
