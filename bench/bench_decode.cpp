// Rate of the whole decoding path of a live run: every payload goes through the dispatch
// (format table, size check, slot lookup by name), its slot, and the output step. Before the
// clock starts, the first records of each run are decoded by the same object and checked
// field by field against what was encoded; a wrong value fails the run.
//
//   bench_decode [records]              every line, 1,000,000 records each (sentences a quarter)
//   bench_decode sentences [records]    the sentence lines only
#include "bench/benchclock.h"
#include "decoding/outputdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "params/pparam.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QtEndian>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

BenchVerdict g_verdict;

// Records checked before each timed run.
constexpr int kChecked = 3;

template <typename T>
T field(const QByteArray &b, size_t offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// One decoded value against the one expected, to a part in a billion.
void expectValue(const char *what, int format, int record, double decoded, double expected)
{
    g_verdict.check(std::fabs(decoded - expected) <= 1e-9 * qMax(1.0, std::fabs(expected)),
                    "format %d, record %d: %s %.9g, encoded %.9g", format, record, what, decoded, expected);
}

// The fields of the encoded record that the decoder passes on unchanged but for their scale.
void checkDecoded(int format, int record, const QByteArray &b, const P_Data &d)
{
    switch (format) {
    case 0:
        expectValue("heading", format, record, d.heading, field<quint16>(b, 0) / 100.0);
        expectValue("pitch", format, record, d.pitch, field<qint16>(b, 2) / 100.0);
        expectValue("roll", format, record, d.roll, field<qint16>(b, 4) / 100.0);
        break;
    case 35:
        for (int i = 0; i < 3; ++i) {
            expectValue("gyro", format, record, d.gyro[i], field<qint32>(b, 4 * i) / 100000.0);
            expectValue("accelerometer", format, record, d.acc[i], field<qint32>(b, 12 + 4 * i) / 1000000.0);
        }
        break;
    case odfTelvOPVTOutput: {
        using R = P_TELV_OPVTOutputDataPL;
        const size_t angles = offsetof(R, orientSensors) + offsetof(P_TELV_OrientSensorsOutputPL, angles);
        expectValue("heading", format, record, d.heading, field<quint16>(b, angles) / 100.0);
        expectValue("pitch", format, record, d.pitch, field<qint16>(b, angles + 2) / 100.0);
        expectValue("roll", format, record, d.roll, field<qint16>(b, angles + 4) / 100.0);
        const size_t pv = offsetof(R, positionVelocities);
        expectValue("latitude", format, record, d.latitude, field<qint32>(b, pv) / 1e7);
        expectValue("longitude", format, record, d.longitude, field<qint32>(b, pv + 4) / 1e7);
        expectValue("east velocity", format, record, d.velEast, field<qint32>(b, pv + offsetof(P_PositionVelocities, velEast)) / 100.0);
        expectValue("north velocity", format, record, d.velNorth, field<qint32>(b, pv + offsetof(P_PositionVelocities, velNorth)) / 100.0);
        expectValue("up velocity", format, record, d.velUp, field<qint32>(b, pv + offsetof(P_PositionVelocities, velUp)) / 100.0);
        expectValue("GNSS time", format, record, d.gnssTimeMs, field<qint32>(b, offsetof(R, gnssTimeMs)));
        break;
    }
    default:
        break;
    }
}

// Decodes the first payloads with the object the timed run then uses, checking each.
void checkFirst(PData &data, int format, const QList<QByteArray> &payloads)
{
    for (int n = 0; n < kChecked; ++n) {
        if (!g_verdict.check(data.decodePayload(format, payloads.at(n)), "format %d, record %d: not decoded", format, n))
            return;
        checkDecoded(format, n, payloads.at(n), data.currentData);
        data.updateOutputData();
    }
}

constexpr int kOffsetOutputRate = 18;
constexpr int kOffsetOutputDataFormat = 2204;
constexpr int kOffsetAveragingFactor = 2250;

void put16(QByteArray &b, int offset, quint16 v)
{
    qToLittleEndian<quint16>(v, b.data() + offset);
}

void put32(QByteArray &b, int offset, quint32 v)
{
    qToLittleEndian<quint32>(v, b.data() + offset);
}

// A format 0 record whose slow word walks slots 0 to 6, so that from the eighth record on
// every one runs the raw-code calibration and the sensor angles.
QByteArray adcRecord(int n)
{
    QByteArray b(34, '\0');
    put16(b, 0, quint16(n % 36000));
    put16(b, 6, quint16(100 + n % 7));
    put16(b, 16, 1000);
    put16(b, 18, 10);
    put16(b, 20, 20);
    put16(b, 22, 30);
    put16(b, 30, 0x04B0);
    put16(b, 32, quint16((8 * (100 + n % 50)) | (n % 7)));
    return b;
}

QByteArray gaRecord(int n)
{
    QByteArray b(32, '\0');
    put32(b, 0, quint32(123456 + n % 1000));
    put32(b, 20, 1000000);
    put16(b, 28, 0x04B0);
    put16(b, 30, quint16(200));
    return b;
}

void run(int format, int factor, int records)
{
    PParam param;
    param.setU16(kOffsetOutputRate, 100);
    param.setU8(kOffsetOutputDataFormat, quint8(format));
    param.setU16(kOffsetAveragingFactor, quint16(factor));
    PData data(&param, nullptr);
    // A few distinct payloads, built before the clock starts.
    QList<QByteArray> payloads;
    for (int i = 0; i < 64; ++i)
        payloads.append(format == 0 ? adcRecord(i) : gaRecord(i));
    checkFirst(data, format, payloads);
    quint64 accepted = 0;
    quint64 outputs = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuSeconds();
    for (int n = 0; n < records; ++n) {
        if (!data.decodePayload(format, payloads.at(n & 63)))
            continue;
        ++accepted;
        if (data.updateOutputData())
            ++outputs;
    }
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    const double cpu = qMax(1e-9, threadCpuSeconds() - cpuStart);
    std::printf("  format %2d, N = %3d: %12.0f records/s (%llu decoded, %llu outputs; %.0f /s of processor time)\n",
                format, factor, records / seconds, static_cast<unsigned long long>(accepted),
                static_cast<unsigned long long>(outputs), records / cpu);
}

// Navigation (13) and wave-sensor (54) records: seeded random bytes, every one a valid record.
void runRandomRecords(int format, int factor, int records)
{
    PParam param;
    param.setU16(kOffsetOutputRate, 100);
    param.setU8(kOffsetOutputDataFormat, quint8(format));
    param.setU16(kOffsetAveragingFactor, quint16(factor));
    PData data(&param, nullptr);
    QRandomGenerator random(7);
    QList<QByteArray> payloads;
    for (int i = 0; i < 64; ++i) {
        QByteArray b(odfRecordSize(format), '\0');
        for (char &c : b)
            c = char(random.bounded(256));
        payloads.append(b);
    }
    checkFirst(data, format, payloads);
    quint64 outputs = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuSeconds();
    for (int n = 0; n < records; ++n)
        if (data.decodePayload(format, payloads.at(n & 63)) && data.updateOutputData())
            ++outputs;
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    const double cpu = qMax(1e-9, threadCpuSeconds() - cpuStart);
    std::printf("  format %2d, N = %3d: %12.0f records/s (%llu outputs; %.0f /s of processor time)\n", format,
                factor, records / seconds, static_cast<unsigned long long>(outputs), records / cpu);
}

QByteArray checkedSentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (int i = 1; i < body.size(); ++i)
        sum ^= quint8(body.at(i));
    return body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// $PAPR sentences from their text: acceptance test, parser, slot and output step.
// A value a sentence gives, as the sentence's text writes it.
struct SentenceValue
{
    const char *what;
    double (*field)(const P_Data &);
    double expected;
    double tolerance;
};

void runSentences(int format, const QByteArray &sentence, int sentences, std::initializer_list<SentenceValue> values)
{
    PParam param;
    param.setU16(kOffsetOutputRate, 100);
    param.setU8(kOffsetOutputDataFormat, quint8(format));
    param.setU16(kOffsetAveragingFactor, 1);
    PData data(&param, nullptr);
    if (g_verdict.check(data.decodeSentence(format, sentence), "format %d: the sentence is not decoded", format)) {
        for (const SentenceValue &v : values)
            g_verdict.check(std::fabs(v.field(data.currentData) - v.expected) <= v.tolerance,
                            "format %d sentence: %s %.9g, written %.9g", format, v.what, v.field(data.currentData),
                            v.expected);
    }
    quint64 accepted = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuSeconds();
    for (int n = 0; n < sentences; ++n)
        if (data.decodeSentence(format, sentence) && data.updateOutputData())
            ++accepted;
    const double seconds = qMax<qint64>(1, timer.nsecsElapsed()) / 1e9;
    const double cpu = qMax(1e-9, threadCpuSeconds() - cpuStart);
    // On a shared machine the thread's own processor time says more than the clock on the wall.
    std::printf("  format %2d $PAPR:  %12.0f sentences/s (%llu decoded; %.0f /s of processor time)\n", format,
                sentences / seconds, static_cast<unsigned long long>(accepted), sentences / cpu);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // "bench_decode sentences" runs the sentence lines only.
    const bool sentencesOnly = argc > 1 && qstrcmp(argv[1], "sentences") == 0;
    const int records = int(qMin<long long>(benchSize(argc, argv, sentencesOnly ? 2 : 1, 1000000), 1 << 30));
    std::printf("Decoding through dispatch and output step, %d records each\n", records);
    if (!sentencesOnly) {
    run(0, 1, records);
    run(0, 10, records);
    run(35, 1, records);
    run(35, 10, records);
    runRandomRecords(odfTelvOPVTOutput, 1, records);
    runRandomRecords(odfTelvOPVTOutput, 10, records);
    runRandomRecords(odfWS_Data, 1, records);
    }
    runSentences(odfTessary_Nmea, checkedSentence("$PAPR,12.5,b,1.5,-2.5,180.25,25.25,12.125,0080"),
                 qMax(1, records / 4),
                 {{"roll", [](const P_Data &d) { return double(d.roll); }, 1.5, 1e-9},
                  {"pitch", [](const P_Data &d) { return double(d.pitch); }, -2.5, 1e-9},
                  {"heading", [](const P_Data &d) { return double(d.heading); }, 180.25, 1e-9}});
    // 55 degrees 30.5 minutes south, 37 degrees 15.25 minutes east, kept to 1e-7 degrees.
    runSentences(odfTelvNmea,
                 checkedSentence("$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,4711,25.25,12.125,8000"),
                 qMax(1, records / 4),
                 {{"latitude", [](const P_Data &d) { return double(d.latitude); }, -(55 + 30.5 / 60), 1e-7},
                  {"longitude", [](const P_Data &d) { return double(d.longitude); }, 37 + 15.25 / 60, 1e-7},
                  {"pitch", [](const P_Data &d) { return double(d.pitch); }, 2.5, 1e-9}});
    return g_verdict.exitCode();
}
