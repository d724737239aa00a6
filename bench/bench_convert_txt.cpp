// Rate of the record-file to text conversion: one hour at 200 Hz of format 77 (720,000
// records) converted in the converter's thread, its signals received in this one; then the
// same decoding with the same 34 columns written by snprintf to a buffered stdio file.
#include "convert/pconverter.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRecords = 720000;
constexpr int kRecordSize = 100;
constexpr int kBegsetSize = 50;

bool makeRecording(const QString &base)
{
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, 77);
    if (!p.save(base + ".prm"))
        return false;
    QFile f(base + ".bin");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray all(kBegsetSize + qint64(kRecords) * kRecordSize, '\0');
    QRandomGenerator g(77);
    for (qint64 i = kBegsetSize; i < all.size(); ++i)
        all[i] = char(g.bounded(256));
    return f.write(all) == all.size();
}

double snprintfLinesPerSecond(const QString &base, const QString &outName)
{
    PParam p;
    if (!p.load(base + ".prm"))
        return 0;
    PData data(&p, nullptr);
    QFile in(base + ".bin");
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    FILE *out = std::fopen(outName.toLocal8Bit().constData(), "w");
    if (!out)
        return 0;
    QElapsedTimer t;
    t.start();
    in.seek(kBegsetSize);
    QByteArray record(kRecordSize, '\0');
    char line[1024];
    qint64 lines = 0;
    while (in.read(record.data(), kRecordSize) == kRecordSize) {
        data.decodePayload(77, record);
        const P_Data &d = data.currentData;
        std::snprintf(line, sizeof line,
                      "%15.3f%15.3f%15.3f%15.5f%15.5f%15.5f%15.6f%15.6f%15.6f%15.1f%15.1f%15.1f%15d%15d%15.1f%15.3f"
                      "     %s %s%15.2f%15.2f%15.2f%15.2f%15.2f%15.7f%15.7f%15.3f%15.2f%15.2f%15.2f%18.3f%15.2f%18.2f"
                      "%22.3f     %s\n",
                      d.heading, d.pitch, d.roll, d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2],
                      d.mag[0], d.mag[1], d.mag[2], int(qint16(d.shock)), int(qint16(d.shot)), d.temperature,
                      d.voltage, "00000000", "00000000", double(d.airSpeed), double(d.windNorth),
                      double(d.windEast), double(d.windNorthStd), double(d.windEastStd), d.extLat, d.extLon,
                      d.extAlt, double(d.extLatStd), double(d.extLonStd), double(d.extAltStd),
                      double(d.extPosLatency), double(d.extHeading), double(d.extHeadingStd),
                      double(d.extHeadingLatency), "0000000000000000");
        std::fputs(line, out);
        ++lines;
    }
    std::fclose(out);
    return lines / (qMax<qint64>(1, t.nsecsElapsed()) / 1e9);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath("hour");
    if (!dir.isValid() || !makeRecording(base)) {
        std::printf("cannot write the recording\n");
        return 1;
    }
    PKernel kernel;
    PConverter converter(&kernel);
    qint64 progressSignals = 0;
    QObject::connect(&converter, &PConverter::positionChanged, &app, [&](int, int) { ++progressSignals; });
    bool result = false;
    QEventLoop loop;
    QObject::connect(&converter, qOverload<bool>(&PConverter::finished), &app, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    converter.convertFiles({base + ".bin"}, 117, cmReport);
    loop.exec();
    converter.wait();
    const double seconds = t.nsecsElapsed() / 1e9;
    const double qtRate = kRecords / seconds;
    const double cRate = snprintfLinesPerSecond(base, dir.filePath("hour-snprintf.txt"));
    std::printf("convert_txt format 77, %d records: %s in %.2f s, %.0f lines/s, %lld progress signals\n", kRecords,
                result ? "ok" : "FAILED", seconds, qtRate, static_cast<long long>(progressSignals));
    std::printf("snprintf, same columns, buffered stdio: %.0f lines/s\n", cRate);
    std::printf("ratio converter / snprintf: %.2f\n", cRate > 0 ? qtRate / cRate : 0.0);
    return result ? 0 : 1;
}
