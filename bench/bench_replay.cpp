// Replay of a record file of 100,000 format-13 records without pacing: records per second
// through the kernel's decoder and its signals.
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

#include <cstdio>

namespace {

constexpr int kRecords = 100000;
constexpr int kFormat = 13;
// Above 1000 records per second the pause after each record is 0.
constexpr int kRate = 2000;

bool writeRecording(const QString &base)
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
    for (int i = 0; i < kRecords; ++i) {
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
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("bench"));
    if (!dir.isValid() || !writeRecording(base)) {
        std::fprintf(stderr, "cannot write the recording\n");
        return 1;
    }

    PKernel kernel;
    qint64 samples = 0;
    QObject::connect(&kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &app, [&samples](P_Data) { ++samples; });
    QObject::connect(&kernel, &PKernel::completeRunStop, &app, &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    kernel.emulator()->startEmulation(base + QStringLiteral(".bin"));
    app.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 records = kernel.data()->currentData.recordsWritten;
    std::printf("replay format %d: %lld records, %lld samples delivered, %.3f s, %.0f records/s\n", kFormat,
                static_cast<long long>(records), static_cast<long long>(samples), seconds, double(kRecords) / seconds);
    return 0;
}
