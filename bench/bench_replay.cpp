// Replay of a record file of format-13 records without pacing: records per second through the
// kernel's decoder and its signals, and whether every record came out as a sample.
//
//   bench_replay [records]     (default 100,000)
#include "bench/benchclock.h"
#include "decoding/p_data.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>

namespace {

constexpr int kFormat = 13;
// Above 1000 records per second the pause after each record is 0.
constexpr int kRate = 2000;

bool writeRecording(const QString &base, qint64 records)
{
    PParam p;
    p.setU16(ParamOffset::f_out, kRate);
    p.setU8(ParamOffset::outputDataFormat, kFormat);
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset().write(&f);
    QRandomGenerator rng(13);
    QByteArray record(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
    for (qint64 i = 0; i < records; ++i) {
        for (char &c : record)
            c = char(rng.bounded(256));
        if (f.write(record) != record.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const qint64 kRecords = benchSize(argc, argv, 1, 100000);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("bench"));
    if (!dir.isValid() || !writeRecording(base, kRecords)) {
        std::fprintf(stderr, "cannot write the recording\n");
        return 1;
    }

    PKernel kernel;
    qint64 samples = 0;
    QObject::connect(&kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &app, [&samples](P_Data) { ++samples; });
    QObject::connect(&kernel, &PKernel::completeRunStop, &app, &QCoreApplication::quit);
    // The replay thread's own processor time, read as it ends (finished comes from the thread).
    std::atomic<double> replayCpu{0.0};
    QObject::connect(kernel.emulator(), &QThread::finished, &app,
                     [&replayCpu] { replayCpu = benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID); }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = benchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double guiStart = benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    kernel.emulator()->startEmulation(base + QStringLiteral(".bin"));
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // The end is announced while the thread may still be inside its own finish.
    kernel.emulator()->wait();
    const double cpu = qMax(1e-9, benchCpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
    const double guiCpu = qMax(1e-9, benchCpuSeconds(CLOCK_THREAD_CPUTIME_ID) - guiStart);
    const qint64 records = kernel.data()->currentData.recordsWritten;
    // On a shared machine the processor time says more than the clock on the wall. The two
    // threads work side by side: the busier one's time bounds the rate.
    const double threadCpu = qMax(qMax(1e-9, replayCpu.load()), guiCpu);
    std::printf("replay format %d: %lld records, %lld samples delivered, %.3f s, %.0f records/s\n"
                "  processor time: replay thread %.3f s, receiving thread %.3f s, both %.3f s; "
                "%.0f records/s of the busier thread's processor time\n",
                kFormat, static_cast<long long>(records), static_cast<long long>(samples), seconds,
                double(kRecords) / seconds, replayCpu.load(), guiCpu, cpu, double(kRecords) / threadCpu);
    // Without averaging every record the replay reads is a sample the kernel hands on.
    BenchVerdict verdict;
    verdict.check(samples == kRecords, "%lld samples delivered for %lld records", static_cast<long long>(samples),
                  static_cast<long long>(kRecords));
    return verdict.exitCode();
}
