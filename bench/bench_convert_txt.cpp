// Rate of the record-file to text conversion: by default one hour at 200 Hz (720,000 records) of
// formats 77, 13, 53 and 54 (the wave sensor with its spectrum block) and of an ADC record
// file converted in the converter's thread, its signals received in this one; then, for each,
// the same decoding with the same columns written by snprintf to a buffered stdio file. The
// converter's lines must be the snprintf lines, else the run fails. Each recording is removed
// before the next is made.
//
//   bench_convert_txt [77 | 13 | 53 | 54 | adc | all] [records]   (default all, 720,000)
#include "bench/benchclock.h"
#include "convert/pconverter.h"
#include "decoding/payloadrecords.h"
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
#include <cstring>
#include <functional>

namespace {

qint64 kRecords = 720000;
constexpr int kBegsetSize = 50;

// The ADC record file stands in the table as this format: no alignment record, 22-byte records.
constexpr int kAdcCase = -1;

QString inputName(const QString &base, int format)
{
    return base + (format == kAdcCase ? ".dat" : ".bin");
}

int headerSize(int format)
{
    return format == kAdcCase ? 0 : kBegsetSize;
}

bool makeRecording(const QString &base, int format, int recordSize)
{
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, quint8(format == kAdcCase ? 0 : format));
    if (!p.save(base + ".prm"))
        return false;
    QFile f(inputName(base, format));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray all(headerSize(format) + kRecords * recordSize, '\0');
    QRandomGenerator g{quint32(format)};
    for (qint64 i = headerSize(format); i < all.size(); ++i)
        all[i] = char(g.bounded(256));
    return f.write(all) == all.size();
}

// Base-2 digits of a byte or word, as the status columns show them.
const char *bits(quint32 v, int n, char *buf)
{
    for (int i = 0; i < n; ++i)
        buf[i] = char('0' + ((v >> (n - 1 - i)) & 1));
    buf[n] = '\0';
    return buf;
}

using LineWriter = std::function<void(const P_Data &, FILE *)>;

void line77(const P_Data &d, FILE *out)
{
    char lo[9], hi[9], aiding[17];
    std::fprintf(out,
                 "%15.3f%15.3f%15.3f%15.5f%15.5f%15.5f%15.6f%15.6f%15.6f%15.1f%15.1f%15.1f%15d%15d%15.1f%15.3f"
                 "     %s %s%15.2f%15.2f%15.2f%15.2f%15.2f%15.7f%15.7f%15.3f%15.2f%15.2f%15.2f%18.3f%15.2f%18.2f"
                 "%22.3f     %s\n",
                 d.heading, d.pitch, d.roll, d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2],
                 d.mag[0], d.mag[1], d.mag[2], int(qint16(d.shock)), int(qint16(d.shot)), d.temperature,
                 d.voltage, bits(d.uswLow, 8, lo), bits(d.uswHigh, 8, hi), double(d.airSpeed), double(d.windNorth),
                 double(d.windEast), double(d.windNorthStd), double(d.windEastStd), d.extLat, d.extLon,
                 d.extAlt, double(d.extLatStd), double(d.extLonStd), double(d.extAltStd),
                 double(d.extPosLatency), double(d.extHeading), double(d.extHeadingStd),
                 double(d.extHeadingLatency), bits(d.newAidingData, 16, aiding));
}

void line13(const P_Data &d, FILE *out)
{
    char lo[9], hi[9], info[9];
    std::fprintf(out,
                 "%15.2f%15.2f%15.2f%15.4f%15.4f%15.4f%15.6f%15.6f%15.6f%15.1f%15.1f%15.1f%15.1f%15.2f     %s %s"
                 "%15.7f%15.7f%15.7f%15.2f%15.2f%15.2f%15.7f%15.7f%15.7f%15.2f%15.2f%15.2f%15u%15d       %s"
                 "%15d%19d%19d%15.0f%15.2f%15d\n",
                 d.heading, d.pitch, d.roll, d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2],
                 d.mag[0], d.mag[1], d.mag[2], d.temperature, d.vinp, bits(d.uswLow, 8, lo), bits(d.uswHigh, 8, hi),
                 d.latitude, d.longitude, d.height, d.velEast, d.velNorth, d.velUp, d.gnssLat, d.gnssLon,
                 d.gnssHeight, d.gnssHorSpeed, d.gnssTrack, d.gnssVertSpeed, quint32(d.gnssTimeMs),
                 int(d.gnssTimeStatus), bits(d.gnssInfoFlags, 8, info), int(d.gnssSolnSVs), int(d.gnssLatencyPos),
                 int(d.gnssLatencyVel), d.baroPressure, d.baroHeight, int(d.newGps));
}

void line53(const P_Data &d, FILE *out)
{
    char lo[9], hi[9], info[9];
    std::fprintf(out,
                 "%15.3f%15.6f%15.6f%15.6f%15.9f%15.9f%15.3f%15.6f%15.6f%15.6f%15.6f%15.6f%15.6f%15.6f%15.6f%15.6f"
                 "%15.1f%15.1f%15.1f%15.0f%15.2f     %s %s%15d%15.2f%15.2f%15.2f%15.2f%15.6f%15.6f%15.6f%15.2f"
                 "%15.9f%15.9f%15.3f%15.6f%15.6f%15.6f%15u%15.2f%15d%15d       %s%15.3f%15.3f%15.3f%15.3f%15.3f"
                 "%15.1f%15d%15d%15d%15u%15d%15d%15u%15u%15u%19d%15d%19d%19d%15d\n",
                 d.tow, d.heading, d.pitch, d.roll, d.latitude, d.longitude, d.height, d.velEast, d.velNorth,
                 d.velUp, d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2], d.mag[0], d.mag[1],
                 d.mag[2], d.baroPressure, d.temperature, bits(d.uswLow, 8, lo), bits(d.uswHigh, 8, hi),
                 int(d.gnssEcefPosType), d.gnssEcef[0], d.gnssEcef[1], d.gnssEcef[2], d.gnssPosAccuracy,
                 d.gnssEcefVel[0], d.gnssEcefVel[1], d.gnssEcefVel[2], d.gnssSpeedAccuracy, d.gnssLat, d.gnssLon,
                 d.gnssHeight, d.gnssVelEast, d.gnssVelNorth, d.gnssVelUp, unsigned(d.gnssAnglesPosType),
                 d.gnssHeading, int(d.gnssSolnSVs), int(d.gnssTimeStatus), bits(d.gnssInfoFlags, 8, info), d.gdop,
                 d.pdop, d.hdop, d.vdop, d.tdop, d.diffAge, int(d.gpsHours), int(d.gpsMinutes), int(d.gpsSeconds),
                 unsigned(d.gpsDSeconds), int(d.gpsMonth), int(d.gpsDay), unsigned(d.gpsYear), quint32(d.utcWord),
                 unsigned(d.gpsWeek), int(d.latencyEcefTime), int(d.velocityLatency), int(d.latencyPosTime),
                 int(d.latencyVelTime), int(d.newGps));
}

void line54(const P_Data &d, FILE *out)
{
    const int s = qMin(int(d.spectrumSync), 31);
    char lo[9], hi[9];
    std::fprintf(out,
                 "%15.2f%15.2f%15.2f%15.4f%15.4f%15.4f%15.6f%15.6f%15.6f%15.1f%15.1f%15.1f%15d%15d%15.1f%15.2f"
                 "     %s %s%15.2f%15.2f%15.2f%15.2f%15.2f%15.3f%15.3f%15.2f%15.2f%15.3f%15.3f%15.3f%15.3f%15d",
                 d.heading, d.pitch, d.roll, d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2],
                 d.mag[0], d.mag[1], d.mag[2], int(qint16(d.shock)), int(qint16(d.shot)), d.temperature, d.vinp,
                 bits(d.uswLow, 8, lo), bits(d.uswHigh, 8, hi), d.heave, d.heaveVelocity, d.baroHeight, d.hsWave,
                 d.hWave, d.tWave, d.tWaveMax, d.waveDirection, d.waveEnergy, d.fourier[0], d.fourier[1],
                 d.fourier[2], d.fourier[3], int(d.spectrumSync));
    for (int k = 0; k < 8; ++k)
        std::fprintf(out, "%15.4f%15.3f", d.waveSpectrum[s][k][0], d.waveSpectrum[s][k][1]);
    std::fputc('\n', out);
}

void lineAdc(const P_Data &d, FILE *out)
{
    std::fprintf(out, "%12d%12d%12d%12d%12d%12d%12d%12d%12d%12d%12d\n", d.rawGyro[0], d.rawGyro[1], d.rawGyro[2],
                 d.rawAcc[0], d.rawAcc[1], d.rawAcc[2], d.rawMag[0], d.rawMag[1], d.rawMag[2], d.slowWordRaw,
                 d.adcZero);
}

struct Rate
{
    double wall = 0, cpu = 0;
};

Rate snprintfLinesPerSecond(const QString &base, const QString &outName, int format, int recordSize,
                            const LineWriter &write)
{
    PParam p;
    if (!p.load(base + ".prm"))
        return {};
    PData data(&p, nullptr);
    QFile in(inputName(base, format));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    FILE *out = std::fopen(outName.toLocal8Bit().constData(), "w");
    if (!out)
        return {};
    const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
    in.seek(headerSize(format));
    QByteArray record(recordSize, '\0');
    qint64 lines = 0;
    while (in.read(record.data(), recordSize) == recordSize) {
        if (format == kAdcCase) {
            P_RunAdcDataPl adc;
            std::memcpy(&adc, record.constData(), sizeof adc);
            data.setAdcData(adc);
        } else {
            data.decodePayload(format, record);
        }
        write(data.currentData, out);
        ++lines;
    }
    std::fclose(out);
    return {lines / clock.wall(), lines / clock.cpu()};
}

// The converter follows Qt's fixed-point rule, which rounds a value lying exactly halfway away
// from zero, where printf rounds it to the even digit: 0.125 f.2 is "0.13" there and "0.12" here.
// Two roundings of one value part only at such a tie, and only in its last digit (an even digit
// here, one more there), so a line differing in that one place alone holds the same values.
// Cells that fill their width run together, so the place is found by character, not by cell.
bool sameTiedLine(const QByteArray &converted, const QByteArray &printed)
{
    if (converted.size() != printed.size())
        return false;
    int place = -1;
    for (int i = 0; i < printed.size(); ++i) {
        if (converted[i] == printed[i])
            continue;
        if (place >= 0)
            return false;
        place = i;
    }
    if (place < 0)
        return true;
    const char even = printed[place];
    return even >= '0' && even <= '8' && (even - '0') % 2 == 0 && converted[place] == even + 1;
}

// Whether the converter's text ends in exactly the snprintf lines (its title and column heads
// come first); a line end is a line end whichever it is. Read a line at a time: the files are
// hundreds of megabytes.
bool sameLines(const QString &converted, const QString &reference, QString &why)
{
    auto countLines = [](const QString &name) {
        QFile f(name);
        qint64 n = -1;
        if (f.open(QIODevice::ReadOnly))
            for (n = 0; !f.atEnd(); f.readLine())
                ++n;
        return n;
    };
    const qint64 all = countLines(converted), lines = countLines(reference);
    if (all < 0 || lines < 0 || all < lines) {
        why = QStringLiteral("%1 converted lines for %2 lines").arg(all).arg(lines);
        return false;
    }
    QFile a(converted), b(reference);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    for (qint64 i = 0; i < all - lines; ++i)
        a.readLine();
    for (qint64 i = 0; i < lines; ++i) {
        const QByteArray x = a.readLine(), y = b.readLine();
        if (x.trimmed() != y.trimmed() && !sameTiedLine(x.trimmed(), y.trimmed())) {
            why = QStringLiteral("line %1 of the data differs:\n  converter: %2\n  snprintf:  %3")
                      .arg(i + 1)
                      .arg(QString::fromLatin1(x.trimmed()), QString::fromLatin1(y.trimmed()));
            return false;
        }
    }
    return true;
}

struct Case
{
    int format;
    int recordSize;
    int values;
    LineWriter write;
};

bool runCase(QCoreApplication &app, const QTemporaryDir &dir, const Case &c, BenchVerdict &verdict)
{
    const QString base = dir.filePath(QStringLiteral("hour%1").arg(c.format));
    if (!makeRecording(base, c.format, c.recordSize)) {
        verdict.check(false, "cannot write the recording of format %d", c.format);
        return false;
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
    // The processor time of the whole process: the conversion runs in its own thread.
    const BenchClock clock;
    converter.convertFiles({inputName(base, c.format)}, 117, cmReport);
    loop.exec();
    converter.wait();
    const double seconds = clock.wall();
    const double qtRate = kRecords / seconds, qtCpuRate = kRecords / clock.cpu();
    const QString cName = base + "-snprintf.txt";
    const Rate cRate = snprintfLinesPerSecond(base, cName, c.format, c.recordSize, c.write);
    std::printf("convert_txt %s %d (%d values), %lld records: %s in %.2f s, %.0f lines/s, %.0f lines/s of processor time, %lld progress signals\n",
                c.format == kAdcCase ? "ADC record file" : "format", c.format == kAdcCase ? 0 : c.format, c.values,
                static_cast<long long>(kRecords), result ? "ok" : "FAILED", seconds, qtRate, qtCpuRate,
                static_cast<long long>(progressSignals));
    std::printf("  snprintf, same columns, buffered stdio: %.0f lines/s, %.0f lines/s of processor time\n", cRate.wall,
                cRate.cpu);
    std::printf("  ratio converter / snprintf: %.2f, of processor time %.2f\n", cRate.wall > 0 ? qtRate / cRate.wall : 0.0,
                cRate.cpu > 0 ? qtCpuRate / cRate.cpu : 0.0);
    std::fflush(stdout);
    QString why;
    verdict.check(result, "the conversion of format %d failed", c.format);
    // Compared before the check is called: its arguments are worked out in no set order.
    const bool same = !result || sameLines(base + ".txt", cName, why);
    verdict.check(same, "format %d: the converter's text is not the snprintf text: %s", c.format, qPrintable(why));
    for (const QString &name : {inputName(base, c.format), base + ".txt", cName})
        QFile::remove(name);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("cannot make a temporary folder\n");
        return 1;
    }
    // The first argument picks one format (77, 13, 53, 54, or "adc"); without one all run.
    const QByteArray arg = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int only = arg == "adc" ? kAdcCase : arg.toInt();
    kRecords = benchSize(argc, argv, 2, kRecords);
    const Case cases[] = {{77, 100, 34, line77},
                          {13, 92, 37, line13},
                          {53, 188, 63, line53},
                          {54, 113, 48, line54},
                          {kAdcCase, 22, 11, lineAdc}};
    BenchVerdict verdict;
    for (const Case &c : cases)
        if (only == 0 || only == c.format)
            runCase(app, dir, c, verdict);
    return verdict.exitCode();
}
