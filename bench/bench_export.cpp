// Rate of the IMR export and of the INS and GNSS combination: one hour at 200 Hz of format 13
// (720,000 records, seeded random values with GNSS times 5 ms apart) converted to .imr, then
// combined with a GNSS log of one long-header message every 100 ms over the same hour.
// Both run in this thread through the converter's per-file calls.
#include "convert/pconverter.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/crc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// 3600 s at 200 records a second; the GNSS count below is 3600 s at 10 messages a second.
constexpr int kRecords = 720000;
constexpr int kGnssMessages = 36000;
// Both inputs count from this time, so their clocks overlap. The last record is at 349199995 ms,
// which still fits the signed 32-bit gnssTimeMs.
constexpr quint32 kStartMs = 345600000;

// Processor time used by the process so far; callers take the difference of two readings.
double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// Writes base.prm and base.bin from one PParam, so the saved parameters are those the records were
// encoded with. Returns false if a file cannot be opened or is written short.
bool makeRecording(const QString &base)
{
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, 13);
    p.setU8(ParamOffset::programType, 117);
    p.setU16(ParamOffset::f_out, 200);
    if (!p.save(base + ".prm"))
        return false;
    QFile f(base + ".bin");
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PData data(&p, nullptr);
    // The begset block goes ahead of the records, which are appended only after the loop.
    data.begset()->write(&f);
    QRandomGenerator g(13);
    QByteArray all;
    // Room for the whole hour up front avoids repeated reallocation; the 64-bit factors keep the
    // product from overflowing int.
    all.reserve(qint64(kRecords) * qint64(sizeof(P_TELV_OPVTOutputDataPL)));
    for (int i = 0; i < kRecords; ++i) {
        P_Data d = zeroPData();
        for (int k = 0; k < 3; ++k) {
            // Gyro values fall in [-100, 100) and accelerations in [-2, 2); fields not set here
            // keep what zeroPData() gave them.
            d.gyro[k] = g.bounded(200.0) - 100.0;
            d.acc[k] = g.bounded(4.0) - 2.0;
        }
        d.gnssTimeMs = qint32(kStartMs + 5u * quint32(i));
        P_TELV_OPVTOutputDataPL pl;
        // Clears padding and any field the encoder leaves alone, so the file's bytes do not depend
        // on stack contents.
        std::memset(&pl, 0, sizeof pl);
        data.setReverseTELVOPVTOutputData(d, pl);
        all.append(reinterpret_cast<const char *>(&pl), int(sizeof pl));
    }
    return f.write(all) == all.size();
}

bool makeGnssLog(const QString &name)
{
    QByteArray all;
    for (int i = 0; i < kGnssMessages; ++i) {
        // A 28-byte header and a 72-byte body of zeros; with the 4 CRC bytes appended below, each
        // message takes 104 bytes.
        QByteArray m(28 + 72, '\0');
        m[0] = char(0xAA), m[1] = char(0x44), m[2] = char(0x12), m[3] = char(28);
        const quint16 id = 42, length = 72, week = 2345;
        // Message i has the same time as INS record 20 * i: message 3 is at +300 ms, as is record
        // 60.
        const quint32 ms = kStartMs + 100u * quint32(i);
        std::memcpy(m.data() + 4, &id, 2);
        std::memcpy(m.data() + 8, &length, 2);
        std::memcpy(m.data() + 14, &week, 2);
        std::memcpy(m.data() + 16, &ms, 4);
        // The CRC covers header and body, so it is computed after every field is in place and
        // before its own bytes are appended.
        const quint32 crc = novatelCrc32(int(m.size()), m.constData());
        m.append(reinterpret_cast<const char *>(&crc), 4);
        all += m;
    }
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(all) == all.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The folder and everything in it, exports included, is deleted when dir goes out of scope.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("cannot make a temporary folder\n");
        return 1;
    }
    const QString base = dir.filePath("hour13");
    const QString gnss = dir.filePath("hour.log");
    if (!makeRecording(base) || !makeGnssLog(gnss)) {
        std::printf("cannot write the recording or the GNSS log\n");
        return 1;
    }
    PKernel kernel;
    PConverter converter(&kernel);

    QElapsedTimer wall;
    double cpu = cpuSeconds();
    wall.start();
    const bool imr = converter.convertBinToImr(base + ".bin");
    double seconds = wall.nsecsElapsed() / 1e9;
    cpu = cpuSeconds() - cpu;
    std::printf("export_imr format 13, %d records: %s in %.2f s (target under 5 s), %.0f records/s, %.0f records/s "
                "of processor time, output %lld bytes\n",
                kRecords, imr ? "ok" : "FAILED", seconds, kRecords / seconds, kRecords / cpu,
                QFile(base + ".imr").size());

    // Both clocks start afresh, so the combination's figures exclude the export.
    cpu = cpuSeconds();
    wall.restart();
    const bool combined = converter.combineInsAndGnssFiles(base + ".bin", gnss, false);
    seconds = wall.nsecsElapsed() / 1e9;
    cpu = cpuSeconds() - cpu;
    // 756,000 in all. The wall-time rate below counts INS records only, while the processor-time
    // rate counts these messages.
    const int messages = kRecords + kGnssMessages;
    std::printf("combine format 13 with a 10 Hz GNSS log, %d messages: %s in %.2f s (target under 10 s), "
                "%.0f INS records/s, %.0f messages/s of processor time, output %lld bytes\n",
                messages, combined ? "ok" : "FAILED", seconds, kRecords / seconds, messages / cpu,
                QFile(base + ".gps").size());
    if (!imr || !combined)
        std::printf("errors: %s\n", qPrintable(converter.errors().join(QLatin1Char(' '))));
    // Only a failed conversion gives a non-zero exit code; missing a time target does not.
    return imr && combined ? 0 : 1;
}
