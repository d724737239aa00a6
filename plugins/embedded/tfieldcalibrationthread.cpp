#include "plugins/embedded/tfieldcalibrationthread.h"

#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "plugins/embedded/embresponse.h"
#include "plugins/embedded/tclbsharedstate.h"
#include "protocol/telvframe.h"
#include "support/plainfile.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>

#include <cstring>

// The operations, as the device expects them:
//   every one    stop output (no echo) 200 ms after the port opened; the operation; stop again.
//   Get          0x2A -> the 60-byte state frame.
//   Clear        0x2F -> acknowledgement.
//   Read         0x2D -> one 352008-byte frame, read until whole or out of time.
//   2D, 3D, VG3D start command + start frame -> acknowledgement; initial-alignment frame;
//                accumulation (StopRun 0x20 ends it early) -> state frame; then Accept (0x2E,
//                echo) or refuse (0xFE, echo).
//   2D-2T        start; per position Next (0x2B + next frame) -> acknowledgement, alignment,
//                position frame; Read inside the run; Finish (0x2C) -> state frame; Accept.
//   Zone 3D      start; per position Next -> acknowledgement, position frame (StopRun ends the
//                accumulation early: that position is shown but not recorded); Finish after
//                four positions -> state frame; the lines go to the "EmbZoneClb-" record.
// A start is tried up to ten times, each try a stop, the start command and frame; a device
// acknowledges a stop that ends its run, so the answers to the worker's stops, and to a start's
// other tries once one was acknowledged, are passed over by every later read.
// A command that follows a stop (Get, Clear, Read, each start try) goes out on a quiet line: the
// stop given time to take effect and what a streaming device sent before it dropped.
// Every step that ends the operation says why in the status (a frame missing, damaged or cut
// short, which position's, and that the run has ended); an ended operation restores the idle
// buttons and leaves no text that says work goes on.

using namespace EmbClbCmd;

namespace {

constexpr int kPollMs = 100;
constexpr int kTries = 10;
// The status texts of the operations, by language-text index.
constexpr int txtInitialAlignment = 42;
constexpr int txtAccumulating = 119;
constexpr int txtCannotOpen = 125;
constexpr int txtCannotRead = 133;
constexpr int txtMistake = 134;
constexpr int txtSelectNext = 427;
constexpr int txtCleared = 602;
constexpr int txtAcceptOrDeny = 603;
constexpr int txtAccepted = 604;
constexpr int txtDenied = 605;
constexpr int txtCalculating = 615;
constexpr int txtReading = 620;
constexpr int txtNinthPosition = 684;
// The buttons' captions, naming the step whose tries are said.
constexpr int txtStart = 6;
constexpr int txtNext = 503;
constexpr int txtFinish = 682;

using S = TClbSharedState;

quint16 frameSum(const quint8 *frame, int size)
{
    return qFromLittleEndian<quint16>(frame + size - 2);
}

} // namespace

TFieldCalibrationThread::TFieldCalibrationThread(P_EmbClbType ClbType, const TKRYStartClbPayload &ClbPayload,
                                                 quint32 Baud, const QString &Port, TClbSharedState *Shared,
                                                 const QStringList &Texts, QObject *parent)
    : QThread(parent),
      AccumTimeCoeff(GetAccumTimeCoeff(ClbPayload.AccumulationTime)),
      FClbType(ClbType),
      FClbPayload(ClbPayload),
      FBaud(Baud),
      FPort(Port),
      FShared(Shared),
      FTexts(Texts)
{
    FShared->SetButtonsEnabled({});
    FShared->SetStatusText(QString());
}

TFieldCalibrationThread::~TFieldCalibrationThread()
{
    requestInterruption();
    wait();
    // The run's last store: what it did before is ordered before this object goes in our own
    // code too, not only inside Qt's wait, where a race checker cannot see it.
    (void)FInit.load(std::memory_order_acquire);
}

quint16 TFieldCalibrationThread::GetAccumTimeCoeff(quint16 AccumulationTime)
{
    if (AccumulationTime <= 5)
        return 80;
    if (AccumulationTime <= 30)
        return 90;
    if (AccumulationTime <= 60)
        return 95;
    return 98;
}

qint64 TFieldCalibrationThread::TransferTimeMs(qint64 bytes, quint32 baud)
{
    if (baud == 0)
        return 0;
    return (bytes * 10 * 1000 + baud - 1) / baud;
}

QString TFieldCalibrationThread::ZoneFilePath(const QString &folder, const QDateTime &when)
{
    const QString base = folder + QStringLiteral("EmbZoneClb-") + when.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    QString name = base + QStringLiteral(".csv");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1.csv").arg(n);
    return name;
}

QString TFieldCalibrationThread::ZoneFileName() const
{
    return FZoneWritten.load() ? FZoneFileName : QString();
}

QString TFieldCalibrationThread::Text(int index) const
{
    return index >= 0 && index < FTexts.size() ? FTexts.at(index) : QString();
}

void TFieldCalibrationThread::Status(int index)
{
    // A 2D-2T position that came behind an alignment cut short is said with the position.
    const QString text = index == txtSelectNext ? WithNote(Text(index)) : Text(index);
    FShared->SetStatusText(text);
    switch (index) {
    case txtInitialAlignment:
    case txtAccumulating:
    case txtSelectNext:
    case txtAcceptOrDeny:
    case txtCalculating:
    case txtReading:
    case txtNinthPosition:
        FProgressText = text;
        break;
    default:
        break;
    }
}

void TFieldCalibrationThread::SayEnded(int position, const QString &what)
{
    QString text = what;
    if (position > 0)
        text = tr("Position %1: %2").arg(position).arg(what);
    else if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!FStoppedText.isEmpty())
        text += QStringLiteral(". ") + FStoppedText;
    FShared->SetStatusText(text + QStringLiteral(". ") + tr("The run has ended."));
}

void TFieldCalibrationThread::ClearStatus()
{
    FShared->SetStatusText(QString());
}

bool TFieldCalibrationThread::Read(void *buf, quint32 n, quint32 &got, Cut cut, int Awaited)
{
    // A busy machine hands over the device's next frame with this one: it is the next read's.
    got = 0;
    BeginFrameWait({{n, n != quint32(kVistrelAckSize)}});
    return WaitFrame(static_cast<quint8 *>(buf), n, got, FVistrelCOM->WaitTime(), true, cut, Awaited);
}

quint32 TFieldCalibrationThread::Sift(quint8 *buf, quint32 got, int Awaited)
{
    got = FSieve.sift(buf, got);
    while (FSieve.front() == quint32(kVistrelAckSize) && got >= quint32(kVistrelAckSize)
           && isValidTelvFrame(QByteArray::fromRawData(reinterpret_cast<const char *>(buf), kVistrelAckSize))) {
        const quint16 word = qFromLittleEndian<quint16>(buf + 6);
        if (int(word) == Awaited || !FAnsweredWords.contains(word))
            break;
        got -= quint32(kVistrelAckSize);
        std::memmove(buf, buf + kVistrelAckSize, got);
        got = FSieve.sift(buf, got);
    }
    return got;
}

void TFieldCalibrationThread::BeginFrameWait(std::initializer_list<TelvAwaitedFrame> awaited)
{
    FQuiet.start();
    FQuietGot = 0;
    FStoppedText.clear();
    FSieve.await(awaited);
}

bool TFieldCalibrationThread::WaitFrame(quint8 *frame, quint32 capacity, quint32 &got, qint64 ms, bool OneOff, Cut cut,
                                        int Awaited)
{
    // The quiet clock must see each byte as it comes: read in one long piece, a reply that
    // stopped would be noticed only when the piece ended, seconds after its last byte.
    const quint32 kept = FVistrelCOM->WaitTime();
    QElapsedTimer clock;
    clock.start();
    bool whole = FSieve.whole(got);
    while (!whole) {
        FVistrelCOM->SetWaitTime(quint32(qBound<qint64>(0, ms - clock.elapsed(), qint64(kPollMs))));
        const quint32 room = qMin(FSieve.room(), capacity);
        FVistrelCOM->GetBuf(frame, room, got, false, true, true, room);
        // What is passed over leaves room for the frame's last bytes, read in the time left.
        got = Sift(frame, got, Awaited);
        if (got != FQuietGot) {
            FQuietGot = got;
            FQuiet.start();
        }
        whole = FSieve.whole(got);
        if (whole)
            break;
        const bool timeUp = clock.elapsed() >= ms;
        // A device sends a frame whole: one that has had no byte more for the link's wait time
        // will not be finished. A one-off read that ends with part of a frame has seen it stop,
        // however recently.
        if (got > 0 && (FQuiet.elapsed() >= qint64(FLinkWaitTime) || (OneOff && timeUp))) {
            SayStopped(got, FSieve.front() > 0 ? FSieve.front() : FSieve.room());
            break;
        }
        if (timeUp || Terminated() || FVistrelCOM->PortFailed())
            break;
        if (cut != Cut::None && (DoExitClb.load() || (cut == Cut::ExitOrStop && DoStopClb.load())))
            break;
    }
    FVistrelCOM->SetWaitTime(kept);
    return whole;
}

void TFieldCalibrationThread::SayStopped(quint32 got, quint32 size)
{
    const QString text = tr("The device's reply stopped after %1 of %2 bytes").arg(got).arg(size);
    if (text != FStoppedText) {
        FStoppedText = text;
        FShared->SetStatusText(text);
    }
}

QString TFieldCalibrationThread::FailText(int index) const
{
    return FStoppedText.isEmpty() ? Text(index) : Text(index) + QLatin1Char(' ') + FStoppedText;
}

void TFieldCalibrationThread::TryStatus(int buttonText, bool answer, int k)
{
    if (k < 2)
        return;
    FProgressText = (answer ? tr("%1: no answer yet, try %2 of %3") : tr("%1: no acknowledgement yet, try %2 of %3"))
                        .arg(Text(buttonText))
                        .arg(k)
                        .arg(kTries);
    FShared->SetStatusText(FProgressText);
}

void TFieldCalibrationThread::CalculatingStatus()
{
    if (FStoppedText.isEmpty())
        Status(txtCalculating);
    else
        FShared->SetStatusText(FStoppedText);
}

bool TFieldCalibrationThread::LinkLost()
{
    if (!FVistrelCOM || !FVistrelCOM->PortFailed())
        return false;
    FShared->SetStatusText(Text(txtCannotRead) + QLatin1Char(' ') + FVistrelCOM->LinkLostText());
    return true;
}

bool TFieldCalibrationThread::SendCmdRetry(quint8 cmd, bool echo)
{
    for (int i = 0; i < kTries && !Terminated() && !FVistrelCOM->PortFailed(); ++i)
        if (FVistrelCOM->SendCmd(cmd, echo))
            return true;
    return false;
}

bool TFieldCalibrationThread::FrameGood(const quint8 *frame, int size)
{
    return checkTelvFrameSum(frame, size);
}

void TFieldCalibrationThread::StartTimedWait()
{
    FShared->SetProgress(int(FClbPayload.AccumulationTime) * int(AccumTimeCoeff), 0);
    FStartDateTime.start();
}

qint64 TFieldCalibrationThread::ElapsedHundredths() const
{
    return (FStartDateTime.elapsed() + 5) / 10;
}

void TFieldCalibrationThread::UpdateProgress()
{
    FShared->SetProgressPosition(int(ElapsedHundredths()));
}

// ---------------------------------------------------------------- body

void TFieldCalibrationThread::run()
{
    FVistrelCOM = std::make_unique<TVistrelCOM>(FPort, FBaud, true, this);
    FLinkWaitTime = FVistrelCOM->WaitTime();
    FAnsweredWords = {telvCommandChecksum(VistrelCmd::cmdStop)};
    if (FClbType == ectZone3D)
        FZoneClbData.clear();
    if (!FVistrelCOM->Opened()) {
        FShared->SetStatusText(FVistrelCOM->OpenFailureText(Text(txtCannotOpen)));
    } else {
        PauseFor(200);
        QuietLine(*FVistrelCOM);
        switch (FClbType) {
        case ectGet: DoGet(); break;
        case ectClear: DoClear(); break;
        case ectRead: DoRead(); break;
        case ect2D:
        case ect3D:
        case ectVG3D: RunDeviceClb(); break;
        case ect2D2T: Run2D2TClb(); break;
        case ectZone3D: RunZone3DClb(); break;
        }
        // An operation that ended on a failed port says so, whatever its last step left; so does
        // one whose last stop finds the line gone (an Exit after the cable was pulled).
        if (!LinkLost()) {
            FVistrelCOM->SendCmd(VistrelCmd::cmdStop, false);
            LinkLost();
        }
        // A step that ended without its own word (the window closing, an Exit while the
        // device worked) leaves no text saying that work goes on beside the idle buttons.
        if (!FProgressText.isEmpty() && FShared->StatusText() == FProgressText)
            ClearStatus();
    }
    if (FClbType == ectZone3D)
        WriteZoneRecord();
    FVistrelCOM.reset();
    FShared->SetButtonsEnabled({S::slotGet, S::slotClear, S::slotRead, S::slotStart, S::slotPreferences});
    FShared->SetProgressPosition(0);
    FInit.store(false);
}

void TFieldCalibrationThread::WriteZoneRecord()
{
    const QString folder = GetDataFolder();
    ForceFolder(folder);
    const QString name = ZoneFilePath(folder, QDateTime::currentDateTime());
    QByteArray text;
    for (const QString &line : std::as_const(FZoneClbData))
        text += line.toLocal8Bit() + "\r\n";
    QString why;
    if (saveWholeFile(name, text.constData(), text.size(), &why)) {
        FZoneFileName = name;
        FZoneWritten.store(true);
    }
}

// ---------------------------------------------------------------- single exchanges

void TFieldCalibrationThread::DoGet()
{
    FShared->ClearState();
    QuietLine(*FVistrelCOM);
    FVistrelCOM->SendCmd(cmdEmbClbGet, false);
    quint8 frame[kClbStateFrameSize] = {};
    quint32 got = 0;
    Read(frame, sizeof frame, got);
    if (got >= quint32(sizeof frame) && FrameGood(frame, sizeof frame)) {
        TClbStatePayload state;
        std::memcpy(&state, frame + kVistrelHeaderSize, sizeof state);
        FShared->PublishState(state, false);
    } else if (got >= quint32(sizeof frame)) {
        FShared->SetStatusText(Text(txtCannotRead) + QLatin1Char(' ')
                               + tr("The device's state came damaged: its checksum is wrong"));
    } else {
        FShared->SetStatusText(FailText(txtCannotRead));
    }
}

void TFieldCalibrationThread::DoClear()
{
    QuietLine(*FVistrelCOM);
    // The echo is read as every reply is, past what a device slow to stop still sends.
    const quint16 sum = telvCommandChecksum(VistrelCmd::cmdClearMagFieldClb);
    quint8 ack[kVistrelAckSize] = {};
    quint32 got = 0;
    const bool answered = FVistrelCOM->SendCmd(VistrelCmd::cmdClearMagFieldClb, false)
                          && Read(ack, sizeof ack, got, Cut::None, sum);
    const quint16 word = qFromLittleEndian<quint16>(ack + 6);
    if (answered && word == sum)
        Status(txtCleared);
    else if (answered)
        FShared->SetStatusText(Text(txtCannotRead) + QLatin1Char(' ')
                               + telvWrongWordText(TVistrelCOM::SystemPortName(FPort), word, sum));
    else if (!LinkLost())
        FShared->SetStatusText(FailText(txtCannotRead));
}

void TFieldCalibrationThread::DoRead()
{
    FShared->SetButtonsEnabled({});
    Status(txtReading);
    FShared->SetProgress(kClbRawDataSize, 0);
    FVistrelCOM->SendCmd(cmdEmbClbReadPoints, false);
    // A device that stops sending part way must not keep the window without buttons: the
    // frame gets twice its time on the line and one more wait, and a device that has sent
    // nothing more for the link's wait time is given up at once.
    const qint64 bound = 2 * TransferTimeMs(kClbRawFrameSize, FBaud) + FVistrelCOM->WaitTime();
    const quint32 kept = FVistrelCOM->WaitTime();
    FVistrelCOM->SetWaitTime(kPollMs);
    QElapsedTimer clock;
    clock.start();
    QByteArray frame(kClbRawFrameSize, '\0');
    auto *bytes = reinterpret_cast<quint8 *>(frame.data());
    quint32 got = 0;
    constexpr quint32 kStep = 8192;
    BeginFrameWait({{quint32(kClbRawFrameSize), true}});
    while (!FSieve.whole(got) && !Terminated() && clock.elapsed() <= bound) {
        const quint32 want = qMin<quint32>(got + kStep, FSieve.room());
        FVistrelCOM->GetBuf(frame.data(), want, got, false, true, true, want);
        got = Sift(bytes, got, -1);
        FShared->SetProgressPosition(int(got));
        if (FVistrelCOM->PortFailed())
            break;
        if (got != FQuietGot) {
            FQuietGot = got;
            FQuiet.start();
        } else if (FQuiet.elapsed() >= qint64(FLinkWaitTime)) {
            break;
        }
    }
    FVistrelCOM->SetWaitTime(kept);
    FShared->SetProgressPosition(0);
    ClearStatus();
    if (Terminated() || LinkLost())
        return;
    if (got >= quint32(kClbRawFrameSize) && FrameGood(bytes, kClbRawFrameSize)) {
        FShared->PublishRawData(frame.mid(kVistrelHeaderSize, kClbRawDataSize));
    } else if (got >= quint32(kClbRawFrameSize)) {
        FShared->SetStatusText(Text(txtCannotRead) + QLatin1Char(' ')
                               + tr("The device's points came damaged: their checksum is wrong"));
    } else {
        if (got > 0 && got < quint32(kClbRawFrameSize))
            SayStopped(got, quint32(kClbRawFrameSize));
        FShared->SetStatusText(FailText(txtCannotRead));
    }
}

// ---------------------------------------------------------------- run steps

bool TFieldCalibrationThread::StartRun(quint8 cmd, bool clearAck, bool statusOnSuccess)
{
    const QByteArray frame = BuildDataFrame(&FClbPayload, int(sizeof FClbPayload));
    const quint16 sum = frameSum(reinterpret_cast<const quint8 *>(frame.constData()), frame.size());
    quint8 ack[kVistrelAckSize] = {};
    quint32 got = 0;
    // A device that does not acknowledge costs every try the link's wait time: the tries are
    // said as they go, and Exit ends them (the run's own stop follows).
    FShared->SetButtonsEnabled({S::slotExit});
    // Each try's stop ends a run the device began on an earlier try whose acknowledgement is
    // late, and the device acknowledges that stop: its answer is passed over, not taken for
    // the start's. A late acknowledgement of an earlier try is the start's all the same: every
    // try sends the same frame.
    int i = 0;
    for (; i < kTries && got != kVistrelAckSize && !Terminated() && !DoExitClb.load() && !FVistrelCOM->PortFailed();
         ++i) {
        TryStatus(txtStart, false, i + 1);
        QuietLine(*FVistrelCOM);
        FVistrelCOM->SendCmd(cmd, false);
        FVistrelCOM->SendBuf(frame.constData(), quint32(frame.size()));
        if (clearAck)
            std::memset(ack, 0, sizeof ack);
        Read(ack, sizeof ack, got, Cut::Exit, sum);
    }
    if (got != kVistrelAckSize) {
        // A reply that stopped part way says so; silence is said as the time it was given.
        const QString notInTime = tr("The device did not acknowledge the start in time (%1 tries of %2 ms each)")
                                      .arg(i)
                                      .arg(FVistrelCOM->WaitTime());
        if (DoExitClb.load())
            ClearStatus();
        else if (!LinkLost())
            FShared->SetStatusText(FStoppedText.isEmpty() && !Terminated()
                                       ? Text(txtCannotRead) + QLatin1Char(' ') + notInTime
                                       : FailText(txtCannotRead));
        return false;
    }
    if (qFromLittleEndian<quint16>(ack + 6) != sum) {
        Status(txtMistake);
        return false;
    }
    // The other tries' acknowledgements may yet come, and are none of a later read's.
    FAnsweredWords.append(sum);
    if (statusOnSuccess)
        Status(txtInitialAlignment);
    return true;
}

bool TFieldCalibrationThread::WaitInitialAlignment(int position)
{
    const TPrmData prm = FShared->PrmData();
    const qint64 waitMs = (qint64(prm.Params.ptnv) + 5) * 1000;
    const quint32 size = prm.Params.InitAlign_block_type != 0 ? kInitAlignExtendedFrameSize : kInitAlignFrameSize;
    // The frame of the step after the alignment (the result; in a 2D-2T run the position) may
    // come in its place, from a device that sent no alignment: it is that step's. A data package
    // of its size is not; the alignment carries the output rate where a package its format.
    const quint32 next = FClbType == ect2D2T ? kClbPositionFrameSize : kClbStateFrameSize;
    static_assert(kInitAlignExtendedFrameSize >= kClbStateFrameSize && kClbStateFrameSize >= kClbPositionFrameSize,
                  "the buffer holds every frame the wait takes");
    quint8 frame[kInitAlignExtendedFrameSize] = {};
    quint32 got = 0;
    FCarried.clear();
    FNote.clear();
    BeginFrameWait({{size, false}, {next, true}});
    bool whole = WaitFrame(frame, sizeof frame, got, waitMs, false, Cut::Exit);
    // A frame begun has the link's wait time for its rest, however late in the wait it began.
    if (!whole && got > 0 && FStoppedText.isEmpty() && !DoExitClb.load() && !Terminated()
        && !FVistrelCOM->PortFailed())
        whole = WaitFrame(frame, sizeof frame, got, FLinkWaitTime, true, Cut::Exit);
    if (!whole) {
        // Exit while the device aligns: the run ends with its stop, as after its start.
        if (DoExitClb.load()) {
            if (!LinkLost())
                ClearStatus();
        } else if (!Terminated() && !LinkLost()) {
            SayEnded(position, FStoppedText.isEmpty() ? tr("no initial-alignment frame within %1 s").arg(waitMs / 1000)
                                                      : tr("the initial-alignment frame did not come whole"));
        }
        return false;
    }
    if (FSieve.front() == next) {
        FCarried = QByteArray(reinterpret_cast<const char *>(frame), int(next));
        return true;
    }
    if (!FrameGood(frame, int(size))) {
        // A frame that begins inside it: the alignment stopped there, and the bytes from there
        // on are the next frame's (the device went on with its run). Only the alignment's
        // arrival counts, not its content.
        const int cut = telvFrameStart(frame, 1, int(size));
        if (cut == int(size)) {
            FStoppedText.clear();
            SayEnded(position, tr("the initial-alignment frame came damaged: its checksum is wrong"));
            return false;
        }
        FCarried = QByteArray(reinterpret_cast<const char *>(frame) + cut, int(size) - cut);
        FNote = tr("The initial-alignment frame came cut short after %1 of its %2 bytes").arg(cut).arg(size);
    }
    FShared->SetButtonsEnabled({S::slotStopRun, S::slotExit});
    Status(txtAccumulating);
    if (!FNote.isEmpty())
        FShared->SetStatusText(FProgressText = FProgressText + QLatin1Char(' ') + FNote + QLatin1Char('.'));
    return true;
}

bool TFieldCalibrationThread::WaitClbResult()
{
    StartTimedWait();
    quint8 frame[kClbStateFrameSize] = {};
    FShared->ClearState();
    qint64 passWait = kPollMs;
    BeginFrameWait({{quint32(kClbStateFrameSize), true}});
    // What came with the alignment: the result in its place, or the result's first bytes.
    quint32 got = Sift(frame, TakeCarried(frame, sizeof frame), -1);
    bool whole = FSieve.whole(got);
    while (!whole) {
        if (Terminated() || LinkLost())
            return false;
        if (DoStopClb.load()) {
            passWait = 10000;
            SendCmdRetry(cmdEmbClbStopRun, false);
        }
        if (DoExitClb.load()) {
            SendCmdRetry(VistrelCmd::cmdStop, true);
            if (!LinkLost())
                Status(txtDenied);
            return false;
        }
        DoStopClb.store(false);
        DoExitClb.store(false);
        UpdateProgress();
        if (FShared->ProgressPosition() >= FShared->ProgressMax()) {
            FShared->SetButtonsEnabled({S::slotExit});
            CalculatingStatus();
            passWait = 10000;
        }
        whole = WaitFrame(frame, sizeof frame, got, passWait, false, Cut::ExitOrStop);
        // The device sends its result whole: the rest of one that stopped will not come.
        if (!whole && !FStoppedText.isEmpty()) {
            FShared->SetProgressPosition(0);
            SayEnded(0, tr("the device's result did not come whole"));
            return false;
        }
    }
    FShared->SetProgressPosition(0);
    if (!FrameGood(frame, sizeof frame)) {
        // Whole, so nothing stopped it.
        FStoppedText.clear();
        SayEnded(0, tr("the device's result came damaged: its checksum is wrong"));
        return false;
    }
    TClbStatePayload state;
    std::memcpy(&state, frame + kVistrelHeaderSize, sizeof state);
    OfferResult(state, true);
    return true;
}

void TFieldCalibrationThread::OfferResult(const TClbStatePayload &state, bool usedPts)
{
    // A result the device itself failed, or one that is no calibration, may only be left.
    const TClbStateVerdict verdict = ClbStateVerdict(state);
    FAcceptable = verdict.Acceptable;
    if (FAcceptable)
        FShared->PublishState(state, usedPts, {S::slotAccept, S::slotExit}, WithNote(Text(txtAcceptOrDeny)));
    else
        FShared->PublishState(state, usedPts, {S::slotExit}, WithNote(verdict.Text));
}

QString TFieldCalibrationThread::WithNote(const QString &text)
{
    if (FNote.isEmpty())
        return text;
    const QString said = text + QLatin1Char(' ') + FNote + QLatin1Char('.');
    FNote.clear();
    return said;
}

quint32 TFieldCalibrationThread::TakeCarried(quint8 *frame, quint32 capacity)
{
    const quint32 n = qMin(quint32(FCarried.size()), capacity);
    std::memcpy(frame, FCarried.constData(), n);
    FCarried.clear();
    return n;
}

void TFieldCalibrationThread::SayPositionDamaged()
{
    FStoppedText.clear();
    SayEnded(FPosCounter + 1, tr("the device's frame came damaged: its checksum is wrong"));
}

// A 2D-2T position, or (stopped) the Zone 3D position that StopRun ended. A stopped position
// answers at once, so its wait is bounded and Exit ends it.
TFieldCalibrationThread::WaitResult TFieldCalibrationThread::WaitPosition(bool stopped)
{
    StartTimedWait();
    quint8 frame[kClbPositionFrameSize] = {};
    FShared->ClearPosition();
    const qint64 bound = 2 * TransferTimeMs(kClbPositionFrameSize, FBaud) + FVistrelCOM->WaitTime();
    qint64 passWait = kPollMs;
    // StopRun's click took every button away; Exit is what the operator may still want.
    if (stopped)
        FShared->SetButtonsEnabled({S::slotExit});
    QElapsedTimer clock;
    clock.start();
    BeginFrameWait({{quint32(kClbPositionFrameSize), true}});
    // What came with the alignment: the position in its place, or the position's first bytes.
    quint32 got = Sift(frame, TakeCarried(frame, sizeof frame), -1);
    bool whole = FSieve.whole(got);
    while (!whole) {
        if (Terminated() || LinkLost())
            return WaitResult::Failed;
        if (!stopped) {
            if (DoStopClb.load()) {
                passWait = 10000;
                SendCmdRetry(cmdEmbClbStopRun, false);
            }
            if (DoExitClb.load()) {
                SendCmdRetry(VistrelCmd::cmdStop, true);
                return WaitResult::Exit;
            }
            DoStopClb.store(false);
            DoExitClb.store(false);
        } else {
            if (DoExitClb.load())
                return WaitResult::Exit;
            if (clock.elapsed() > bound) {
                // The position had stopped coming, however short a time ago.
                if (got > 0) {
                    SayStopped(got, sizeof frame);
                    SayEnded(FPosCounter + 1, tr("the position frame did not come whole"));
                } else {
                    FShared->SetStatusText(FailText(txtCannotRead));
                }
                return WaitResult::TimedOut;
            }
        }
        UpdateProgress();
        if (FShared->ProgressPosition() >= FShared->ProgressMax()) {
            FShared->SetButtonsEnabled({S::slotExit});
            CalculatingStatus();
            passWait = stopped ? qBound<qint64>(qint64(kPollMs), bound - clock.elapsed(), qint64(10000)) : 10000;
        }
        whole = WaitFrame(frame, sizeof frame, got, passWait, false, stopped ? Cut::Exit : Cut::ExitOrStop);
        // The device sends its position whole: the rest of one that stopped will not come.
        if (!whole && !FStoppedText.isEmpty()) {
            FShared->SetProgressPosition(0);
            SayEnded(FPosCounter + 1, tr("the position frame did not come whole"));
            return WaitResult::Failed;
        }
    }
    FShared->SetProgressPosition(0);
    if (!FrameGood(frame, sizeof frame)) {
        SayPositionDamaged();
        return WaitResult::Failed;
    }
    TClbPositionPayload position;
    std::memcpy(&position, frame + kVistrelHeaderSize, sizeof position);
    ++FPosCounter;
    FShared->PublishPosition(position);
    PauseFor(100);
    return WaitResult::Ok;
}

void TFieldCalibrationThread::ClearCommands()
{
    DoReadClb.store(false);
    DoNextClb.store(false);
    DoFinishClb.store(false);
    DoAcceptClb.store(false);
}

bool TFieldCalibrationThread::WaitClbCommand()
{
    for (;;) {
        if (Terminated())
            return false;
        if (DoReadClb.load() || DoNextClb.load() || DoFinishClb.load() || DoAcceptClb.load() || DoExitClb.load())
            return true;
        PauseFor(kPollMs);
    }
}

bool TFieldCalibrationThread::NextPosition(float bias, quint16 unit)
{
    TClbNextPayload next{bias, unit};
    const QByteArray frame = BuildDataFrame(&next, int(sizeof next));
    const quint16 sum = frameSum(reinterpret_cast<const quint8 *>(frame.constData()), frame.size());
    quint8 ack[kVistrelAckSize] = {};
    quint32 got = 0;
    const QString status = FShared->StatusText();
    int i = 0;
    for (; i < kTries && got != kVistrelAckSize && !Terminated() && !DoExitClb.load() && !FVistrelCOM->PortFailed();
         ++i) {
        TryStatus(txtNext, false, i + 1);
        FVistrelCOM->SendCmd(cmdEmbClbNext, false);
        FVistrelCOM->SendBuf(frame.constData(), quint32(frame.size()));
        std::memset(ack, 0, sizeof ack);
        Read(ack, sizeof ack, got, Cut::Exit, sum);
    }
    const bool acknowledged = got == kVistrelAckSize && qFromLittleEndian<quint16>(ack + 6) == sum;
    // The step goes on as it began once a later try was acknowledged.
    if (acknowledged && i > 1)
        FShared->SetStatusText(status);
    return acknowledged;
}

TFieldCalibrationThread::WaitResult TFieldCalibrationThread::FinishPositions(TClbStatePayload &state)
{
    FShared->ClearState();
    quint8 frame[kClbStateFrameSize] = {};
    quint32 got = 0;
    // Finish's click took every button; Exit ends tries the device does not answer.
    FShared->SetButtonsEnabled({S::slotExit});
    for (int i = 0; i < kTries && got != kClbStateFrameSize && !Terminated() && !DoExitClb.load()
                    && !FVistrelCOM->PortFailed();
         ++i) {
        TryStatus(txtFinish, true, i + 1);
        FVistrelCOM->SendCmd(cmdEmbClbFinish, false);
        std::memset(frame, 0, sizeof frame);
        Read(frame, sizeof frame, got, Cut::Exit);
    }
    if (got != kClbStateFrameSize)
        return WaitResult::TimedOut;
    if (!FrameGood(frame, sizeof frame)) {
        // The device has ended its run with this answer: another Finish would find none.
        FStoppedText.clear();
        SayEnded(0, tr("the device's result came damaged: its checksum is wrong"));
        return WaitResult::Failed;
    }
    std::memcpy(&state, frame + kVistrelHeaderSize, sizeof state);
    return WaitResult::Ok;
}

// ---------------------------------------------------------------- runs

void TFieldCalibrationThread::RunDeviceClb()
{
    if (!StartRun(quint8(FClbType), false, true) || !WaitInitialAlignment() || !WaitClbResult())
        return;
    while (!Terminated() && !LinkLost()) {
        // Accept of a refused result is not sent: the device is left as it was.
        if (DoAcceptClb.load() && !FAcceptable) {
            DoAcceptClb.store(false);
            FShared->SetButtonsEnabled({S::slotExit});
        }
        if (DoAcceptClb.load() && SendCmdRetry(cmdEmbClbAccept, true)) {
            Status(txtAccepted);
            return;
        }
        if (DoExitClb.load() && SendCmdRetry(VistrelCmd::cmdStop, true)) {
            Status(txtDenied);
            return;
        }
        if (DoAcceptClb.load() || DoExitClb.load()) {
            // Not confirmed: the operator must be able to try again.
            DoAcceptClb.store(false);
            DoExitClb.store(false);
            if (FAcceptable)
                FShared->SetButtonsEnabled({S::slotAccept, S::slotExit});
            else
                FShared->SetButtonsEnabled({S::slotExit});
        }
        PauseFor(kPollMs);
    }
    if (!LinkLost())
        ClearStatus();
}

void TFieldCalibrationThread::Run2D2TClb()
{
    if (!StartRun(cmdEmbClbStart2D2T, true, false))
        return;
    for (;;) {
        ClearCommands();
        FShared->SetButtonsEnabled({S::slotRead, S::slotNext, S::slotFinish, S::slotExit});
        Status(txtSelectNext);
        if (!WaitClbCommand())
            return;
        if (DoReadClb.load()) {
            DoRead();
            if (LinkLost())
                return;
            continue;
        }
        if (DoNextClb.load()) {
            // A StopRun clicked as the last position came whole was for that position: the
            // new one would be ended as soon as it began.
            DoStopClb.store(false);
            FShared->SetButtonsEnabled({S::slotExit});
            Status(txtInitialAlignment);
            if (!NextPosition(0.0f, 0)) {
                if (LinkLost())
                    return;
                continue;
            }
            if (!WaitInitialAlignment(FPosCounter + 1) || WaitPosition(false) != WaitResult::Ok)
                return;
        }
        if (DoFinishClb.load()) {
            TClbStatePayload state;
            Status(txtAcceptOrDeny);
            const WaitResult finished = FinishPositions(state);
            if (finished == WaitResult::Failed)
                return;
            if (finished != WaitResult::Ok) {
                if (LinkLost())
                    return;
                continue;
            }
            ClearCommands();
            OfferResult(state, false);
            if (!WaitClbCommand())
                return;
            // A refused result cannot be accepted: only Exit leaves it.
            while (DoAcceptClb.load() && !FAcceptable && !DoExitClb.load()) {
                ClearCommands();
                FShared->SetButtonsEnabled({S::slotExit});
                if (!WaitClbCommand())
                    return;
            }
        }
        if (DoAcceptClb.load()) {
            SendCmdRetry(cmdEmbClbAccept, true);
            ClearStatus();
            return;
        }
        if (DoExitClb.load()) {
            ClearStatus();
            return;
        }
    }
}

void TFieldCalibrationThread::RunZone3DClb()
{
    const TPrmData prm = FShared->PrmData();
    const TWmmResult wmm = FShared->WmmResult();
    FZoneClbData = ZoneHeaderLines(FShared->WmmInput(), wmm, prm.Params);
    if (!StartRun(cmdEmbClbStartZone3D, true, false))
        return;
    FPosCounter = 0;
    while (!Terminated()) {
        DoNextClb.store(false);
        if (FPosCounter <= 3)
            FShared->SetButtonsEnabled({S::slotNext, S::slotExit, S::slotZoneInputs});
        else if (FPosCounter <= 8)
            FShared->SetButtonsEnabled({S::slotNext, S::slotExit, S::slotZoneInputs, S::slotFinish});
        else if (FPosCounter == 9)
            FShared->SetButtonsEnabled({S::slotExit, S::slotZoneInputs, S::slotFinish});
        else
            FShared->SetButtonsEnabled({S::slotExit, S::slotZoneInputs});
        if (FPosCounter < 9)
            Status(txtSelectNext);
        else if (FPosCounter == 9)
            Status(txtNinthPosition);

        while (!DoNextClb.load() && !DoExitClb.load() && !DoFinishClb.load()) {
            if (Terminated()) {
                FVistrelCOM->SendCmd(VistrelCmd::cmdStop, false);
                return;
            }
            PauseFor(kPollMs);
        }
        if (DoExitClb.load()) {
            ClearStatus();
            return;
        }
        if (DoNextClb.load()) {
            DoNextClb.store(false);
            // A StopRun clicked as the last position came whole was for that position: the
            // new one would be ended as soon as it began.
            DoStopClb.store(false);
            FShared->SetButtonsEnabled({S::slotStopRun, S::slotExit});
            Status(txtAccumulating);
            if (!NextPosition(FBias.load(), FRelativesPositionsIn.load())) {
                if (LinkLost())
                    return;
                continue;
            }
            quint8 frame[kClbPositionFrameSize] = {};
            FShared->ClearPosition();
            StartTimedWait();
            const qint64 limit = qint64(AccumTimeCoeff) * (qint64(FClbPayload.AccumulationTime) + 2);
            bool stopped = false;
            quint32 got = 0;
            BeginFrameWait({{quint32(kClbPositionFrameSize), true}});
            do {
                if (Terminated() || LinkLost())
                    return;
                UpdateProgress();
                const qint64 before = ElapsedHundredths();
                // Exit and StopRun wait for the pass to end: a position that comes meanwhile
                // is the operator's all the same.
                const bool whole = WaitFrame(frame, sizeof frame, got, FVistrelCOM->WaitTime(), false, Cut::None);
                if (before >= limit) {
                    SayEnded(FPosCounter + 1, got > 0 ? tr("the position frame did not come whole")
                                                      : tr("no position frame within %1 s")
                                                            .arg(QLocale().toString(double(limit) / 100.0, 'f', 1)));
                    return;
                }
                // A position the device sent whole is kept, whatever the operator asked for
                // while it came (below).
                if (whole)
                    break;
                // The device sends its position whole: the rest of one that stopped will not come.
                if (!FStoppedText.isEmpty()) {
                    FShared->SetProgressPosition(0);
                    SayEnded(FPosCounter + 1, tr("the position frame did not come whole"));
                    return;
                }
                if (DoExitClb.load()) {
                    ClearStatus();
                    return;
                }
                // A position begun is on its way: the device has ended its accumulation, and
                // the StopRun would only part the bytes held from the rest.
                if (DoStopClb.load() && got == 0) {
                    DoStopClb.store(false);
                    FVistrelCOM->SendCmd(cmdEmbClbStopRun, false);
                    const WaitResult r = WaitPosition(true);
                    if (r == WaitResult::Exit) {
                        ClearStatus();
                        return;
                    }
                    // Timed out or damaged: said by the wait; the run ends.
                    if (r != WaitResult::Ok)
                        return;
                    stopped = true;
                }
            } while (!stopped);
            if (stopped) {
                PauseFor(100);
                continue;
            }
            FShared->SetProgressPosition(0);
            if (!FrameGood(frame, sizeof frame)) {
                SayPositionDamaged();
                return;
            }
            TClbPositionPayload position;
            std::memcpy(&position, frame + kVistrelHeaderSize, sizeof position);
            FZoneClbData << ZonePositionLine(position, wmm.D);
            FShared->PublishPosition(position);
            ++FPosCounter;
            // Exit asked for while the position came ends the run after it, with it recorded.
            if (DoExitClb.load()) {
                ClearStatus();
                return;
            }
            PauseFor(100);
            continue;
        }
        if (DoFinishClb.load()) {
            // Consumed here: a Finish the device did not answer waits for the operator again
            // rather than being repeated without end.
            DoFinishClb.store(false);
            TClbStatePayload state;
            const WaitResult finished = FinishPositions(state);
            if (finished == WaitResult::Failed)
                return;
            if (finished != WaitResult::Ok) {
                if (LinkLost())
                    return;
                continue;
            }
            FZoneClbData << ZoneResultLines(state);
            // Finish took every button; the run ends here and gives back the idle ones.
            FShared->PublishState(state, false, {}, QString());
            return;
        }
    }
}
