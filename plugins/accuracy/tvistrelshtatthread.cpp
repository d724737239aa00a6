#include "plugins/accuracy/tvistrelshtatthread.h"

#include "plugins/common/tmui.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "protocol/telvframe.h"
#include "support/plainfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int kStartTries = 10;
constexpr quint32 kDataWaitMs = 10000;
constexpr int kFrameSize = int(sizeof(P_ShtatData));

} // namespace

TVistrelShtatThread::TVistrelShtatThread(QObject *parent) : QThread(parent)
{
    std::memset(FBuf, 0, sizeof FBuf);
    std::memset(&FBegsetCurrent, 0, sizeof FBegsetCurrent);
    std::memset(&FBegsetExtendedCurrent, 0, sizeof FBegsetExtendedCurrent);
    std::memset(&FDataCurrent, 0, sizeof FDataCurrent);
}

TVistrelShtatThread::~TVistrelShtatThread()
{
    // An owner going away stops the run rather than leave it writing into freed memory.
    Abandon();
    wait();
}

QString TVistrelShtatThread::PrmFileName(const QString &binFileName)
{
    const QFileInfo fi(binFileName);
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    const QString dir = binFileName.contains(QLatin1Char('/')) ? fi.path() + QLatin1Char('/') : QString();
    return dir + base + QStringLiteral(".prm");
}

int TVistrelShtatThread::AlignmentFrameSize(const TPrmData &prm)
{
    return prm.Params.InitAlign_block_type != 0 ? int(sizeof(TExtendedBegset)) : int(sizeof(TKRYBegset));
}

void TVistrelShtatThread::Fail(const QString &error)
{
    if (FError.isEmpty())
        FError = error;
}

bool TVistrelShtatThread::CheckMatrix()
{
    FCounting = false;
    FMax = 0;
    if (!Data) {
        FMax = qMax(0, SampleLimit);
        FCounting = FMax > 0;
        return true;
    }
    // The thread writes 17 values a column: a shorter or ragged matrix would be written past.
    bool ok = Data->size() >= kDataRows && !Data->at(0).isEmpty();
    for (int i = 0; ok && i < kDataRows; ++i)
        ok = Data->at(i).size() == Data->at(0).size();
    if (!ok) {
        Fail(tr("The sample matrix needs %1 rows of equal length with at least one column.").arg(kDataRows));
        return false;
    }
    FMax = int(Data->at(0).size());
    FCounting = true;
    for (int i = 0; i < kDataRows; ++i)
        FRows[i] = (*Data)[i].data();
    return true;
}

bool TVistrelShtatThread::WriteParameterFile()
{
    if (!WriteToFile || !PrmData)
        return true;
    const QString name = PrmFileName(WriteFilename);
    QString why;
    if (!saveWholeFile(name, reinterpret_cast<const char *>(PrmData), qint64(sizeof(TPrmData)), &why)) {
        Fail(tr("Cannot write %1: %2").arg(name, why));
        return false;
    }
    FPrmWritten = true;
    return true;
}

void TVistrelShtatThread::StopSequence()
{
    FVistrelCOM->SendCmd(VistrelCmd::cmdStop, false);
    PauseFor(50);
    FVistrelCOM->SendCmd(VistrelCmd::cmdStop, false);
    PauseFor(100);
}

bool TVistrelShtatThread::LinkLost()
{
    // A failed port answers every later read at once: a run that went round again on it would
    // spin a core and say nothing.
    if (!FVistrelCOM->PortFailed())
        return false;
    Fail(FVistrelCOM->LinkLostText());
    return true;
}

QString TVistrelShtatThread::OpenFailedText(const QString &port, quint32 rate, const QString &cause,
                                            const QString &between)
{
    return QStringLiteral("%1%2%3 at %4 baud: %5")
        .arg(TMUI().Text.value(125), between, TVistrelCOM::SystemPortName(port), QString::number(rate), cause);
}

bool TVistrelShtatThread::StartOutput()
{
    int t = 0;
    for (; t < kStartTries && !isInterruptionRequested(); ++t) {
        StopSequence();
        if (FVistrelCOM->SendCmd(VistrelCmd::cmdStartStandardOutput, true)) {
            emit outputStarted(UserId);
            return true;
        }
        if (LinkLost())
            return false;
    }
    // A stop asked for is no failure of the device.
    if (!isInterruptionRequested())
        Fail(tr("The device on %1 did not acknowledge the start of its output in %2 tries of %3 ms.")
                 .arg(TVistrelCOM::SystemPortName(FVistrelCOM->PortName()))
                 .arg(t)
                 .arg(FVistrelCOM->WaitTime()));
    return false;
}

bool TVistrelShtatThread::AppendToRecording(const void *bytes, int size)
{
    // Whole records only: a record cut short is taken back.
    QString why;
    if (appendWholeBytes(FBinFile, static_cast<const char *>(bytes), size, &why))
        return true;
    Fail(tr("Cannot write %1: %2").arg(FBinFile.fileName(), why));
    return false;
}

bool TVistrelShtatThread::ReadAlignment()
{
    const int size = PrmData ? AlignmentFrameSize(*PrmData) : int(sizeof(TKRYBegset));
    const quint32 ptnv = PrmData ? PrmData->Params.ptnv : 0;
    const quint32 waitMs = (ptnv + 5) * 1000;
    FVistrelCOM->SetWaitTime(waitMs);
    const QString where = TVistrelCOM::SystemPortName(FVistrelCOM->PortName());
    // The device took the start, so an alignment that does not come is its failure, and said;
    // a stop asked for meanwhile is not.
    const auto notCome = [&] {
        if (!LinkLost() && !isInterruptionRequested())
            Fail(tr("The device on %1 acknowledged the start of its output but sent no initial-alignment frame "
                    "within %2 s (%3 of its %4 bytes came).")
                     .arg(where)
                     .arg(waitMs / 1000)
                     .arg(qMin(FRecLen, quint32(size)))
                     .arg(size));
        return false;
    };
    if (!FVistrelCOM->GetBuf(FBuf, quint32(size), FRecLen, true, true, true, kBufSize))
        return notCome();
    // A start the device echoed later than its try waited for leaves one echo more in front of
    // the frame: an echo is not the frame, and each try can have left only one.
    for (int echoes = 0; echoes < kStartTries && IsStartEcho(FBuf, FRecLen); ++echoes) {
        FRecLen -= quint32(kTelvAckFrameSize);
        std::memmove(FBuf, FBuf + kTelvAckFrameSize, FRecLen);
        if (FRecLen < quint32(size) && !FVistrelCOM->GetBuf(FBuf, quint32(size), FRecLen, false, true, true, kBufSize))
            return notCome();
    }
    if (!checkTelvFrameSum(FBuf, size)) {
        Fail(tr("The device on %1 acknowledged the start of its output, but the %2 bytes that followed are no "
                "initial-alignment frame (their sum is wrong).")
                 .arg(where)
                 .arg(size));
        return false;
    }

    TKRYBegsetPayload basic;
    if (size == int(sizeof(TExtendedBegset))) {
        std::memcpy(&FBegsetExtendedCurrent, FBuf, sizeof FBegsetExtendedCurrent);
        basic = FBegsetExtendedCurrent.Payload.BasicBegset;
        if (ExtendedBegset)
            std::memcpy(ExtendedBegset, &FBegsetExtendedCurrent.Payload.ExtraBegset, sizeof(TBegsetExtraPayload));
    } else {
        std::memcpy(&FBegsetCurrent, FBuf, sizeof FBegsetCurrent);
        basic = FBegsetCurrent.Payload;
    }
    if (Begset)
        std::memcpy(Begset, &basic, sizeof basic);
    FRecLen -= quint32(size);
    std::memmove(FBuf, FBuf + size, FRecLen);

    if (WriteToFile) {
        FBinFile.setFileName(WriteFilename);
        if (!FBinFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            Fail(tr("Cannot create %1: %2").arg(WriteFilename, FBinFile.errorString()));
            return false;
        }
        const int payloadSize = size - kVistrelHeaderSize - 2;
        const void *from = size == int(sizeof(TExtendedBegset))
                               ? static_cast<const void *>(&FBegsetExtendedCurrent.Payload)
                               : static_cast<const void *>(&FBegsetCurrent.Payload);
        if (!AppendToRecording(from, payloadSize))
            return false;
    }
    emit alignmentReceived(UserId);
    FVistrelCOM->SetWaitTime(kDataWaitMs);
    return true;
}

bool TVistrelShtatThread::IsStartEcho(const quint8 *bytes, quint32 size)
{
    return size >= quint32(kTelvAckFrameSize)
           && isTelvAcknowledgement(QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), kTelvAckFrameSize),
                                    telvCommandChecksum(VistrelCmd::cmdStartStandardOutput));
}

namespace {

// The identifier byte is not looked at.
bool HasStandardOutputHeader(const quint8 *bytes)
{
    return bytes[0] == kTelvSync1 && bytes[1] == kTelvSync2 && bytes[2] == kTelvTypeDevice
           && qFromLittleEndian<quint16>(bytes + 4) == quint16(kFrameSize - 2);
}

} // namespace

bool TVistrelShtatThread::IsStandardOutputFrame(const quint8 *bytes)
{
    // After a byte lost on the line the search passes windows that straddle two frames; a
    // window of a device at rest matches its own sum now and then, so the sum alone would take
    // a shifted sample now and then.
    return HasStandardOutputHeader(bytes) && checkTelvFrameSum(bytes, kFrameSize);
}

quint32 TVistrelShtatThread::FindFrames(const quint8 *bytes, quint32 size,
                                        const std::function<bool(const P_ShtatData &)> &take, int *skipped,
                                        int *damaged)
{
    quint32 at = 0;
    while (size - at >= quint32(kFrameSize)) {
        if (!IsStandardOutputFrame(bytes + at)) {
            if (damaged && HasStandardOutputHeader(bytes + at))
                ++*damaged;
            ++*skipped;
            ++at;
            continue;
        }
        P_ShtatData frame;
        std::memcpy(&frame, bytes + at, sizeof frame);
        at += quint32(kFrameSize);
        if (!take(frame))
            break;
    }
    return at;
}

bool TVistrelShtatThread::OnePass()
{
    if (!FVistrelCOM->GetBuf(FBuf, kFrameSize, FRecLen, false, true, true, kBufSize))
        return false;
    return TakeHeldFrames();
}

bool TVistrelShtatThread::TakeHeldFrames()
{
    if (FMax > 0 && FPos.load() >= FMax)
        return false;
    bool accepted = false;
    int skipped = 0;
    int damaged = 0;
    // Each frame taken is stored, recorded and announced; the search stops once the matrix is
    // full or the recording cannot be written. The damaged frames are counted from the last
    // whole one.
    const quint32 at = FindFrames(FBuf, FRecLen, [this, &accepted, &damaged](const P_ShtatData &frame) {
        FDataCurrent = frame;
        accepted = true;
        damaged = 0;
        FDamagedSinceFrame.store(0);
        // Recorded first: a sample the disk did not take is neither counted nor stored, so the
        // run's count and figures are those of its recording.
        if (WriteToFile) {
            if (!AppendToRecording(&FDataCurrent.Payload, sizeof FDataCurrent.Payload))
                return false;
            ++FRecorded;
        }
        int index = -1;
        if (FCounting) {
            index = FPos.load();
            if (Data)
                for (int i = 0; i < kDataRows; ++i)
                    FRows[i][index] = FDataCurrent.Payload.Data[i];
            FPos.store(index + 1);
        }
        emit sampleStored(UserId, index);
        return FMax <= 0 || FPos.load() < FMax;
    }, &skipped, &damaged);
    FCntErr.fetch_add(skipped);
    FDamagedSinceFrame.fetch_add(damaged);
    // Unconsumed bytes go back to the front; once the matrix is full they are dropped anyway.
    FRecLen -= at;
    std::memmove(FBuf, FBuf + at, FRecLen);
    return accepted;
}

void TVistrelShtatThread::ReadFrames()
{
    while (!isInterruptionRequested()) {
        OnePass();
        // A read that failed for want of a port held less than a frame: nothing whole is lost.
        if (LinkLost() || !FError.isEmpty() || (FMax > 0 && FPos.load() >= FMax))
            break;
    }
}

void TVistrelShtatThread::TakeLastFrames()
{
    // The device sends until it takes the stop command: what it sent before is on the line or
    // in the port's queue when the loop above ends, and belongs to the run and its recording.
    // A run that ended by itself (its matrix full) or failed has nothing more to take.
    if (FAbandoned.load() || !FError.isEmpty() || (FMax > 0 && FPos.load() >= FMax))
        return;
    constexpr int kStepMs = 20;
    FVistrelCOM->SetWaitTime(kStepMs);
    QElapsedTimer clock;
    clock.start();
    qint64 lastArrival = 0;
    // A frame begun is the rest of it still on its way, however long a busy machine keeps it:
    // only the bound gives it up.
    const auto frameBegun = [this] {
        return FRecLen > 0 && FRecLen < quint32(kFrameSize) && FBuf[0] == kTelvSync1
               && (FRecLen < 2 || FBuf[1] == kTelvSync2);
    };
    while (!FAbandoned.load() && (clock.elapsed() - lastArrival < kLastFramesQuietMs || frameBegun())
           && clock.elapsed() < kLastFramesBoundMs) {
        const qint64 asked = clock.elapsed();
        // One byte more than held: any arrival ends the wait. A wait that ends early without
        // one is a port that failed.
        if (!FVistrelCOM->GetBuf(FBuf, FRecLen + 1, FRecLen, false, true, false, kBufSize)) {
            if (LinkLost() || clock.elapsed() - asked < kStepMs / 2)
                break;
            continue;
        }
        lastArrival = clock.elapsed();
        TakeHeldFrames();
        if (!FError.isEmpty() || (FMax > 0 && FPos.load() >= FMax))
            break;
    }
}

void TVistrelShtatThread::run()
{
    FPos.store(0);
    FCntErr.store(0);
    FDamagedSinceFrame.store(0);
    FRecLen = 0;
    FRecorded = 0;
    FPrmWritten = false;
    FError.clear();
    if (!CheckMatrix() || !WriteParameterFile()) {
        emit runFinished(UserId, 0, FError);
        return;
    }
    {
        TVistrelCOM com(SerialName, SerialRate, true, this);
        FVistrelCOM = &com;
        if (!com.Opened()) {
            Fail(OpenFailedText(SerialName, SerialRate, com.OpenError()));
        } else {
            const bool streaming = StartOutput() && ReadAlignment();
            if (streaming)
                ReadFrames();
            StopSequence();
            if (streaming && isInterruptionRequested())
                TakeLastFrames();
        }
        FVistrelCOM = nullptr;
    }
    DropRunFilesWithoutSample();
    emit runFinished(UserId, FPos.load(), FError);
}

void TVistrelShtatThread::DropRunFilesWithoutSample()
{
    // A run that recorded no whole sample, whatever ended it, has no recording to keep: its
    // alignment alone (or nothing, on a full disk) and its parameter file would be files that
    // stand for no run. Only the files this run made go.
    const bool opened = FBinFile.isOpen();
    if (opened)
        FBinFile.close();
    if (FRecorded > 0)
        return;
    if (opened)
        FBinFile.remove();
    if (FPrmWritten)
        QFile::remove(PrmFileName(WriteFilename));
}

QString TReaderHearing::Place(int index, const QString &port)
{
    QString name = TVistrelCOM::SystemPortName(port);
    if (name.startsWith(QLatin1String("/dev/")))
        name.remove(0, 5);
    return TVistrelShtatThread::tr("device %1 (%2)").arg(index + 1).arg(name);
}

void TReaderHearing::RunStarted()
{
    FHeard = THeard::Nothing;
    FClock.start();
    FStartAt = QTime::currentTime();
}

void TReaderHearing::OutputStarted()
{
    if (FHeard == THeard::Nothing)
        FHeard = THeard::Started;
}

void TReaderHearing::Heard()
{
    FHeard = THeard::Data;
    FHeardMs = FClock.elapsed();
    FHeardAt = QTime::currentTime();
}

QString TReaderHearing::Silence(const QString &place, quint16 rate, const TVistrelShtatThread *reader) const
{
    // A reader that has ended waits for nothing more; one that never heard its device still
    // stands for a device that sent nothing until the run ends.
    if (FHeard == THeard::Started || (!reader && FHeard != THeard::Nothing))
        return QString();
    const qint64 allowed = (rate > 0 ? kSilentPeriods * 1000 / rate : 0) + kSilentSlackMs;
    if (FClock.elapsed() - (FHeard == THeard::Nothing ? 0 : FHeardMs) <= allowed)
        return QString();
    const QString format = QStringLiteral("hh:mm:ss");
    const QString since = FHeard == THeard::Nothing
                              ? TVistrelShtatThread::tr("since the run's start at %1").arg(FStartAt.toString(format))
                              : TVistrelShtatThread::tr("since %1").arg(FHeardAt.toString(format));
    const int damaged = reader ? reader->DamagedSinceFrame() : 0;
    if (damaged > 0)
        return TVistrelShtatThread::tr("%1 has sent no whole data package %2: %3 damaged packages came")
            .arg(place, since)
            .arg(damaged);
    return TVistrelShtatThread::tr("%1 has sent nothing %2").arg(place, since);
}
