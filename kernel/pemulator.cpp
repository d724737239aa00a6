#include "kernel/pemulator.h"

#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/precordingreader.h"
#include "export/recordfilepaths.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "support/plainfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QMetaObject>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr int kAdcRecordSize = int(sizeof(P_RunAdcDataPl));
constexpr int kRelayBatch = 32;
// Records an unpaced replay may decode ahead of the kernel's thread. Past that the replay
// thread waits for the kernel's thread to take the batch waiting for it: a long recording
// read faster than the views take it would otherwise sit in memory whole.
constexpr int kRelayBacklog = 4096;

} // namespace

PEmulator::PEmulator(QObject *kernel)
    : QThread(kernel), m_kernel(qobject_cast<PKernel *>(kernel))
{
    // Delivered in the thread that owns the emulator once the replay thread is done: the
    // wrap-up touches what the views read. A replay ended early by the kernel and followed at
    // once by a new one leaves this delivery behind; it must not end the new replay.
    connect(this, &QThread::finished, this, [this] {
        if (!isRunning())
            wrapUp(true);
    });
}

PEmulator::~PEmulator()
{
    endEmulation();
}

void PEmulator::endEmulation()
{
    if (isRunning()) {
        // Closing the window must not wait out an alignment time of minutes.
        m_abort.store(true);
        m_stopRequested.store(true);
        wakeReplayThread();
        wait();
    }
    (void)m_threadDone.load(std::memory_order_acquire);
    wrapUp(false);
}

void PEmulator::startEmulation(const QString &fileName)
{
    // The running replay keeps its file, its settings and its flags.
    if (isRunning() || m_replaying.load() || !m_kernel)
        return;
    m_fileName = fileName;
    setError(QString());
    emit startedEmulation();
    m_stopRequested.store(false);
    m_abort.store(false);
    if (!prepare()) {
        m_kernel->emitCompleteRunStop(true);
        return;
    }
    m_replaying.store(true);
    m_threadDone.store(false, std::memory_order_relaxed);
    // Not the idle class: on Linux that runs only in the gaps other work leaves, so on a busy
    // machine the replay falls far behind its data rate and a window close waits on it. Low
    // priority is ordinary scheduling here; the thread sleeps between records anyway.
    start(QThread::LowPriority);
}

void PEmulator::stopEmulation()
{
    if (!m_replaying.load())
        return;
    m_stopRequested.store(true);
    wakeReplayThread();
}

void PEmulator::wakeReplayThread()
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_wake.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_relayMutex);
    m_relayTaken.notify_all();
}

QString PEmulator::parameterFileRefusal(const QString &fileName)
{
    PParam check;
    const QString refusal = PRecordingReader::parameterFileRefusal(fileName, check);
    return refusal.isEmpty() ? replayRefusal(fileName, check) : refusal;
}

QString PEmulator::replayRefusal(const QString &fileName, const PParam &loaded)
{
    const QString parameterFile = paramFilePath(fileName);
    // The records would be decoded in whatever format the kernel held before.
    if (QFileInfo(parameterFile).size() != kParamImageSize)
        return tr("%1: the parameter file %2 holds the device block alone, which names no output data format and no "
                  "data rate.")
            .arg(fileName, parameterFile);
    // No pause and no duration can be made of it.
    if (loaded.u16(ParamOffset::f_out) == 0)
        return tr("%1: the parameter file %2 names no data rate.").arg(fileName, parameterFile);
    return QString();
}

bool PEmulator::prepare()
{
    const QFileInfo info(m_fileName);
    m_basePath = QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName());
    PParam *data = m_kernel->dataParams();
    PParam *settings = m_kernel->settings();
    PData *decoder = m_kernel->data();

    // A file of another kind would load its parameters and replay nothing.
    if (PRecordingReader::kindOf(m_fileName) == PRecordingReader::Kind::None) {
        setError(PRecordingReader::notARecording(m_fileName));
        return false;
    }
    // Tried on a record of its own first: a parameter file the replay cannot take changes nothing.
    const QString refusal = parameterFileRefusal(m_fileName);
    if (!refusal.isEmpty()) {
        setError(refusal);
        return false;
    }
    if (!PRecordingReader::loadParameters(m_fileName, *data)) {
        setError(PRecordingReader::parameterFileMissing(m_fileName, paramFilePath(m_fileName)));
        return false;
    }
    decoder->curParamChanged();
    data->setF64(ParamOffset::paramDate, oleDateFromDateTime(QDateTime::currentDateTime()));
    data->setU8(ParamOffset::programType, settings->u8(ParamOffset::programType));
    {
        // A format code that stands for two layouts is told apart by the records, as every
        // reader of the file does, before the settings take it up and the views are set up
        // for it. A file that cannot be opened here fails in the replay thread.
        QFile file(m_fileName);
        if (openPlainFile(file, nullptr)) {
            PRecordingReader probe(*decoder);
            probe.open(file);
        }
    }

    const int rate = data->u16(ParamOffset::f_out);
    m_dataRate.store(rate);
    m_pauseMs.store(1000 / rate);
    m_recordCount.store(0);
    m_alignmentSeconds = data->u16(ParamOffset::t_ia);

    settings->setU8(ParamOffset::outputDataFormat, data->u8(ParamOffset::outputDataFormat));
    settings->setI32(ParamOffset::runDuration, data->i32(ParamOffset::runDuration));
    settings->setU16(ParamOffset::averageData, data->u16(ParamOffset::averageData));
    settings->setU8(ParamOffset::outputMode, data->u8(ParamOffset::outputMode));
    m_kernel->setWriteData(true);
    settings->notifyChanged();

    decoder->recordBaseName = m_basePath + QStringLiteral("-emul");
    m_baseNameHold = decoder->recordBaseName;
    decoder->resetData();
    decoder->currentData.runFlag = 1;
    decoder->currentData.replayFlag = 1;
    data->setU8(ParamOffset::allowDataSaving, 0);
    return true;
}

void PEmulator::wrapUp(bool announce)
{
    if (!m_replaying.load())
        return;
    // What the replay decoded goes out before its end is announced; an ended replay's is dropped.
    if (announce)
        deliverRelayed();
    else
        dropRelayed();
    if (!m_replaying.exchange(false))
        return;
    (void)m_threadDone.load(std::memory_order_acquire);
    {
        // The views copy the record under the view lock, and the replay thread wrote it under
        // the same lock: taking it here also orders this wrap-up after the thread's last record
        // where only Qt's own hand-over (the end of the thread, a queued call) would.
        QMutexLocker viewLock(&m_kernel->data()->viewLock());
        m_kernel->data()->terminate();
    }
    m_kernel->setWriteData(false);
    m_baseNameHold.clear();
    if (announce)
        m_kernel->emitCompleteRunStop(true);
}

bool PEmulator::goOn() const
{
    return !m_stopRequested.load() && m_kernel->data()->currentData.runFlag != 0;
}

bool PEmulator::pause(int ms)
{
    if (ms > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_wake.wait_until(lock, deadline, [this] { return m_stopRequested.load() || m_abort.load(); });
    }
    return !m_stopRequested.load() && !m_abort.load();
}

void PEmulator::run()
{
    if (PRecordingReader::kindOf(m_fileName) == PRecordingReader::Kind::Records) {
        m_kernel->emitCompleteRunVistrel(true);
        replayRecordFile();
    } else {
        m_kernel->emitCompleteRunAdcData(true);
        replayAdcFile();
    }
    m_threadDone.store(true, std::memory_order_release);
}

void PEmulator::relay(PDataBatch &pending, bool adc)
{
    // Batches of a few dozen records: a queued call and a wake of the kernel's thread for each
    // record would cost more than sending it, and a batch stays small enough for the caches.
    // The kernel's thread holds the lock only to take a batch: no wait here, the records go
    // with the next one then, unless the backlog is full.
    if (pending.size() < kRelayBatch)
        return;
    std::unique_lock<std::mutex> lock(m_relayMutex, std::defer_lock);
    if (pending.size() < kRelayBacklog) {
        if (!lock.try_lock())
            return;
    } else {
        lock.lock();
        while (!m_relayed.isEmpty() && !m_stopRequested.load() && !m_abort.load()) {
            m_waitingForViews.store(true);
            m_relayTaken.wait(lock);
        }
        m_waitingForViews.store(false);
    }
    const bool taken = m_relayed.isEmpty();
    if (taken) {
        m_relayAdc = adc;
        m_relayed.swap(pending);
    }
    lock.unlock();
    if (taken)
        QMetaObject::invokeMethod(this, &PEmulator::deliverRelayed, Qt::QueuedConnection);
}

void PEmulator::flushRelay(PDataBatch &pending, bool adc)
{
    if (pending.isEmpty())
        return;
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(m_relayMutex);
        taken = m_relayed.isEmpty();
        m_relayAdc = adc;
        if (taken)
            m_relayed.swap(pending);
        else
            m_relayed.append(pending);
    }
    pending.clear();
    if (taken)
        QMetaObject::invokeMethod(this, &PEmulator::deliverRelayed, Qt::QueuedConnection);
}

void PEmulator::deliverRelayed()
{
    PDataBatch batch;
    bool adc = false;
    {
        std::lock_guard<std::mutex> lock(m_relayMutex);
        batch.swap(m_relayed);
        // The replay thread goes on in the memory the last batch left.
        m_relayed.swap(m_relaySpare);
        adc = m_relayAdc;
        m_relayTaken.notify_all();
    }
    P_Data record;
    for (int i = 0, pos = 0; i < batch.size(); ++i) {
        if (m_stopRequested.load())
            break;
        pos = batch.read(pos, record);
        if (adc)
            m_kernel->emitCompleteRunAdcData(record);
        else
            m_kernel->emitCompleteRunVistrel(record);
    }
    batch.clear();
    std::lock_guard<std::mutex> lock(m_relayMutex);
    m_relaySpare.swap(batch);
}

void PEmulator::dropRelayed()
{
    std::lock_guard<std::mutex> lock(m_relayMutex);
    m_relayed.clear();
}

void PEmulator::setRunDuration(int records)
{
    const int rate = m_dataRate.load();
    const qint32 seconds = qint32(std::ceil(double(records) / double(rate)));
    m_kernel->dataParams()->setI32(ParamOffset::runDuration, seconds);
}

void PEmulator::replayRecordFile()
{
    // A pipe named like a recording would hold this thread in the open, out of a stop's reach.
    QFile file(m_fileName);
    QString why;
    if (!openPlainFile(file, &why)) {
        setError(why);
        return;
    }
    // The device's initial-alignment time. A stop ends the wait early; the alignment record
    // still goes out, as the views wait for it.
    pause(m_alignmentSeconds * 1000);
    if (m_abort.load())
        return;
    PData *decoder = m_kernel->data();
    // The format was told from the records before the replay started, and the views were set
    // up for it.
    PRecordingReader reader(*decoder);
    if (!reader.open(file)) {
        setError(reader.errorString());
        return;
    }
    {
        // Windows poll the record through viewCopy() while the replay runs.
        QMutexLocker viewLock(&decoder->viewLock());
        decoder->currentData.begsetReceived = 1;
    }
    m_kernel->emitCompleteRunVistrel(decoder->begset()->record);
    if (!reader.hasLayout())
        return;
    // A stop is taken up while counting too: counting a long file header by header takes a while.
    const qint64 records = reader.countRecords([this] { return goOn(); });
    // A record the decoder does not take ends the replay after it (the reader says why).
    playRecords(records, [&reader]() { return reader.readNext() ? &reader.record() : nullptr; },
                [&reader]() { return reader.decodeRecord(); }, false);
    setError(reader.errorString());
}

void PEmulator::replayAdcFile()
{
    QFile file(m_fileName);
    QString why;
    if (!openPlainFile(file, &why)) {
        setError(why);
        return;
    }
    // Nothing to replay is said, as a record file too short for its alignment record is.
    if (file.size() < kAdcRecordSize) {
        setError(file.size() == 0 ? tr("the file holds no record.")
                                  : tr("the file holds no record: the data end %1 bytes into the first, short of the "
                                       "%2 bytes of a record.")
                                        .arg(file.size())
                                        .arg(kAdcRecordSize));
        return;
    }
    PData *decoder = m_kernel->data();
    // No alignment record and one record size: the ADC file is no record file.
    QByteArray record(kAdcRecordSize, '\0');
    playRecords(file.size() / kAdcRecordSize,
                [&file, &record]() { return file.read(record.data(), kAdcRecordSize) == kAdcRecordSize ? &record : nullptr; },
                [decoder, &record]() {
                    P_RunAdcDataPl adc;
                    std::memcpy(&adc, record.constData(), sizeof adc);
                    decoder->setAdcData(adc);
                    return true;
                },
                true);
}

void PEmulator::setError(const QString &error)
{
    QMutexLocker lock(&m_errorMutex);
    m_error = error;
}

QString PEmulator::errorString() const
{
    QMutexLocker lock(&m_errorMutex);
    return m_error;
}

void PEmulator::playRecords(qint64 records, const std::function<const QByteArray *()> &read,
                            const std::function<bool()> &decode, bool adc)
{
    PData *decoder = m_kernel->data();
    m_recordCount.store(int(qMin<qint64>(records, INT_MAX)));
    setRunDuration(m_recordCount.load());

    // Up to 1000 records a second each has its pause and goes out from this thread; past that
    // the records go out in batches from the kernel's thread (see relay()).
    const bool relayed = m_pauseMs.load() == 0;
    PDataBatch pending;
    while (goOn()) {
        const QByteArray *record = read();
        if (!record)
            break;
        // The windows read the decoder through its view copy in the GUI thread meanwhile: one
        // record is decoded, passed on and counted under its lock, so they never see half of it.
        bool passed = false;
        P_Data output;
        {
            QMutexLocker viewLock(&decoder->viewLock());
            passed = decode() && decoder->updateOutputData();
            if (passed && relayed)
                pending.append(decoder->outputData);
            else if (passed)
                output = decoder->outputData;
            if (m_writeSwitch.load()) {
                if (adc)
                    decoder->recordAdcData();
                else
                    decoder->recordPayload(*record);
            }
        }
        if (passed && relayed)
            relay(pending, adc);
        else if (passed) {
            if (adc)
                m_kernel->emitCompleteRunAdcData(output);
            else
                m_kernel->emitCompleteRunVistrel(output);
        }
        if (!pause(m_pauseMs.load()))
            break;
    }
    flushRelay(pending, adc);
}
