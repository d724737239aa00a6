/*
 * Runs a kernel on fed bytes or packages to make a recording, replays recordings, and names the
 * first value in which two samples differ. A run passes its parameters through a file, collects
 * the samples as the kernel emits them, and closes the recording before it returns, so that a
 * replay can open it next. Each run and each replay builds a kernel of its own, so the recording
 * and its parameter file are what join them. A replay depends on the event loop of the calling
 * thread for its batches and its end.
 */
#include "fuzz/kernelharness.h"

#include "fuzz/fuzzsupport.h"

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QDir>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

namespace fuzz {

void prepareRun(PKernel &kernel, const RunSetup &setup, const QString &base)
{
    PParam *p = kernel.dataParams();
    p->setU8(ParamOffset::programType, setup.programType);
    p->setU8(ParamOffset::outputDataFormat, quint8(setup.format));
    p->setU16(ParamOffset::averageData, quint16(setup.averaging));
    // In whole numbers 1000 / 65535 is 0, so PEmulator replays the recording without pauses and
    // sends its records in batches; the zero t_ia leaves no alignment wait either.
    p->setU16(ParamOffset::f_out, 65535);
    p->setU16(ParamOffset::t_ia, 0);
    p->setU8(ParamOffset::InitAlign_block_type, setup.initAlignType);
    p->setU8(ParamOffset::allowDataSaving, 1);
    p->setU8(ParamOffset::writeData, setup.writeData ? 1 : 0);
    // Through a file, as a device's parameters come: the values derived from the record are
    // then those a replay of the recording derives from its parameter file.
    const QString prm = scratchPath(QStringLiteral("live.prm"));
    check(p->save(prm) && p->load(prm), "the run's parameters go through a file");
    kernel.settings()->setU8(ParamOffset::vapkPacketCode, setup.vapkCode);
    kernel.settings()->setU8(ParamOffset::programType, setup.programType);
    PData *d = kernel.data();
    d->curParamChanged();
    d->resetData();
    d->currentData.runFlag = 1;
    d->currentData.begsetReceived = setup.reportTaken ? 1 : 0;
    if (setup.writeData)
        d->chooseRecordBaseName(base);
}

void connectReader(PKernel &kernel)
{
    PCommandsDataReader *reader = kernel.commandsReader();
    reader->reset();
    // The format is read back from the data parameters, so prepareRun() must have set them first.
    reader->addParserForFormat(kernel.dataParams()->outputDataFormat());
    // Matched by name at run time: after a rename this still compiles, but no package reaches the
    // kernel.
    QObject::connect(reader, SIGNAL(selectedNextPackage(QByteArray)), &kernel, SLOT(runVistrelStep8(QByteArray)));
}

QList<P_Data> run(const RunSetup &setup, const QString &base, const std::function<void(PKernel &)> &feed,
                  quint32 *packets)
{
    PKernel kernel;
    prepareRun(kernel, setup, base);
    QList<P_Data> samples;
    QObject::connect(&kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &kernel,
                     [&samples](P_Data d) { samples.append(d); }, Qt::DirectConnection);
    // The reader is not connected here, so a feed that hands over raw bytes has to call
    // connectReader() itself.
    feed(kernel);
    check(!kernel.data()->hasRecordingFailed(), "the recording is written");
    if (packets)
        *packets = kernel.data()->currentData.packetCount;
    kernel.data()->terminate();
    return samples;
}

RecordedRun recordedRun(const RunSetup &setup, const QString &name, const std::function<void(PKernel &)> &feed)
{
    removeFiles(name);
    const QString base = scratchPath(name);
    RecordedRun r;
    r.samples = run(setup, base, feed, &r.packets);
    r.recording = base + QStringLiteral(".bin");
    return r;
}

ReplayResult replay(const QString &recording, int timeoutMs, int stopAfter)
{
    ReplayResult result;
    PKernel kernel;
    // The samples come from the replay thread.
    std::mutex lock;
    std::atomic<int> count{0};
    std::atomic<bool> stopped{false};
    PEmulator *emulator = kernel.emulator();
    QObject::connect(&kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &kernel,
                     [&](P_Data d) {
                         {
                             std::lock_guard<std::mutex> guard(lock);
                             result.samples.append(d);
                         }
                         // The first sample counts as 1, so the default of -1 never matches, and
                         // with 3 the third sample alone asks for the stop. The lock is already
                         // released, so the emulator is not called while it is held.
                         if (++count == stopAfter)
                             emulator->stopEmulation();
                     },
                     Qt::DirectConnection);
    QObject::connect(&kernel, &PKernel::completeRunStop, &kernel, [&](bool) { stopped = true; },
                     Qt::DirectConnection);
    emulator->startEmulation(recording);
    // A refusal is announced inside startEmulation(), while the end of a started replay is
    // announced from the event loop, so a stop seen this early means that no record was begun.
    result.refused = stopped.load() && !emulator->isReplaying();
    // The wait has to turn the event loop, as the batches and the end both reach this thread
    // through queued calls.
    result.ended = waitUntil([&] { return stopped.load() && !emulator->isRunning(); }, timeoutMs);
    // Said here: the kernel's end would wait for the thread.
    check(result.ended, "every replay ends");
    result.recordCount = emulator->recordCount();
    std::lock_guard<std::mutex> guard(lock);
    return result;
}

// Matches by prefix alone: removing "run1" also takes "run10.bin", so names in use together should
// not begin with one another.
void removeFiles(const QString &prefix)
{
    QDir dir(scratchDir());
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files))
        dir.remove(name);
}

namespace {

// The values the decoders fill that a replay must give back, by place in the packed record.
struct Span
{
    const char *name;
    size_t offset;
    size_t size;
};
#define TELV_SPAN(field) Span{#field, offsetof(P_Data, field), sizeof(P_Data::field)}
const Span kCompared[] = {
    TELV_SPAN(packetCount), TELV_SPAN(heading), TELV_SPAN(pitch),  TELV_SPAN(roll),
    TELV_SPAN(quaternion),  TELV_SPAN(rawGyro), TELV_SPAN(gyro),   TELV_SPAN(rawAcc),
    TELV_SPAN(acc),         TELV_SPAN(rawMag),  TELV_SPAN(usw),    TELV_SPAN(imuTimeStamp),
};
#undef TELV_SPAN

} // namespace

// Goes through kCompared in its order, which decides the name returned when several values differ.
// Bytes are compared, so 0.0 and -0.0 differ, while padding and unlisted fields are ignored.
const char *differingValue(const P_Data &a, const P_Data &b)
{
    const auto *pa = reinterpret_cast<const char *>(&a);
    const auto *pb = reinterpret_cast<const char *>(&b);
    for (const Span &s : kCompared)
        if (std::memcmp(pa + s.offset, pb + s.offset, s.size) != 0)
            return s.name;
    return nullptr;
}

} // namespace fuzz
