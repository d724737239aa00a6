#ifndef TFIELDCALIBRATIONTHREAD_H
#define TFIELDCALIBRATIONTHREAD_H

#include "plugins/embedded/embclbtypes.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class TClbSharedState;
class TVistrelCOM;

// One operation of the device-run calibration (Get, Clear, Read, or a 2D, 2D-2T, 3D, Zone 3D
// or VG3D run) on a serial link of its own, from the first command to the device's last
// answer. It talks to the window only through the shared state and its request flags.
//
// The window owns the worker: it starts it, learns from isRunning() that it has ended, and
// when it closes it asks a running one to end (DoExitClb and an interruption request) and
// waits for it. Every wait polls in 100 ms steps and ends early on an interruption request
// (the link's reads and the pauses of PauseFor look for it every 10 ms).
class TFieldCalibrationThread : public QThread
{
    Q_OBJECT
public:
    // Port: "\\.\" and the port's name, or a device path.
    TFieldCalibrationThread(P_EmbClbType ClbType, const TKRYStartClbPayload &ClbPayload, quint32 Baud,
                            const QString &Port, TClbSharedState *Shared, const QStringList &Texts,
                            QObject *parent = nullptr);
    ~TFieldCalibrationThread() override;

    bool Init() const { return FInit.load(); }
    P_EmbClbType ClbType() const { return FClbType; }
    // The Zone 3D record the run wrote, once it has ended (empty before, or when not written).
    QString ZoneFileName() const;

    // Hundredths of a second of expected accumulation per second of accumulation time.
    static quint16 GetAccumTimeCoeff(quint16 AccumulationTime);
    // Milliseconds a frame of that size needs at that rate (ten bits a byte).
    static qint64 TransferTimeMs(qint64 bytes, quint32 baud);
    // "EmbZoneClb-" and the time, in a folder; "-2", "-3" ... keep an earlier record.
    static QString ZoneFilePath(const QString &folder, const QDateTime &when);

    std::atomic<bool> DoReadClb{false};
    std::atomic<bool> DoNextClb{false};
    std::atomic<bool> DoStopClb{false};
    std::atomic<bool> DoFinishClb{false};
    std::atomic<bool> DoAcceptClb{false};
    std::atomic<bool> DoExitClb{false};
    std::atomic<quint16> FRelativesPositionsIn{0};
    std::atomic<float> FBias{0.0f};
    const quint16 AccumTimeCoeff;

protected:
    void run() override;

private:
    enum class WaitResult { Ok, Failed, Exit, TimedOut };

    bool Terminated() const { return isInterruptionRequested(); }
    QString Text(int index) const;
    void Status(int index);
    void ClearStatus();
    // What ends a wait for a frame early besides the frame, the port and an interruption: an
    // Exit (a step whose tries Exit may cut short), or Exit and StopRun (a step that handles
    // both between its passes).
    enum class Cut { None, Exit, ExitOrStop };
    // One frame of n bytes within the link's wait time. A read takes the frame's bytes only:
    // what follows stays queued for the next read, and bytes that cannot begin a frame are
    // passed over rather than held in front of it. A frame that stopped part way is said and
    // given up once the link's wait time has passed without a byte more.
    // Awaited: the word of the acknowledgement the read waits for (-1 for none), which is never
    // passed over as an earlier exchange's.
    bool Read(void *buf, quint32 n, quint32 &got, Cut cut = Cut::None, int Awaited = -1);
    // One pass of at most ms of a wait for a frame of size bytes: what the pass brings is added
    // to the got bytes the wait holds (BeginFrameWait clears them), so a frame whose bytes reach
    // the port across passes is held whole. True once the frame is held. The port is read in
    // short steps, so that a frame that stops part way is said once the link's wait time has
    // passed since its last byte, however long the pass. With EndWhenStopped the pass ends
    // there (a one-off read, whose caller says the failure or tries again); else the wait goes
    // on, since a device still calculating may yet send the rest, and the operator who has read
    // the words ends it with Exit.
    // Named: the frame's size as a reply that stops is said, where the wait reads a part of it.
    bool WaitFrame(quint8 *frame, quint32 size, quint32 &got, qint64 ms, bool EndWhenStopped, Cut cut,
                   int Awaited = -1, quint32 named = 0);
    // Drops whole acknowledgements at the front of the got bytes that answer what this worker
    // sent before (FAnsweredWords) rather than what the read waits for; the count left.
    quint32 PassOverAnswered(quint8 *buf, quint32 got, int Awaited) const;
    // Drops device frames at the front of the got bytes whose header gives another size than the
    // size awaited, those of their bytes not yet read as they come; the count left.
    quint32 PassOverOthers(quint8 *buf, quint32 got, quint32 size);
    // Drops the bytes of a frame passed over that came in this pass; the count left.
    quint32 DropPassedOver(quint8 *buf, quint32 got);
    void BeginFrameWait();
    // Said once for each count the reply stopped at.
    void SayStopped(quint32 got, quint32 size);
    // A failure's text, with what stopped the reply when one did.
    QString FailText(int index) const;
    // The status while the tries of an exchange go on: the button that asked for it, what is
    // missing and the try now made. Said from the second try on.
    void TryStatus(int buttonText, bool answer, int k);
    // The status while the result is being calculated: that text, or what stopped the reply.
    void CalculatingStatus();
    // The port has failed (line hung up, device gone, read error): said, with the port and the
    // system's word. A step that sees it ends: every later read would return at once.
    bool LinkLost();
    bool SendCmdRetry(quint8 cmd, bool echo);
    static bool FrameGood(const quint8 *frame, int size);

    void StartTimedWait();
    void UpdateProgress();
    qint64 ElapsedHundredths() const;

    bool StartRun(quint8 cmd, bool clearAck, bool statusOnSuccess);
    // Position: the 2D-2T position the alignment is for, named when it fails (0: none).
    // True too when the next step's frame came in the alignment's place (FEarlyFrame).
    bool WaitInitialAlignment(int position = 0);
    // The early frame, when it is of that size; taken once.
    bool TakeEarlyFrame(quint8 *frame, quint32 size);
    // The step's end in the status: what failed (of which position, when one is given), what
    // stopped the reply where one did, and that the run has ended.
    void SayEnded(int position, const QString &what);
    void SayPositionDamaged();
    bool WaitClbResult();
    // Publishes a result with Accept when the device's verdict allows it, else with Exit alone
    // and the reason, the status and buttons in one piece with the record.
    void OfferResult(const TClbStatePayload &state, bool usedPts);
    WaitResult WaitPosition(bool stopped);
    // The operator's commands are cleared before the buttons that give them light, never
    // after: a click as they light would be lost, and the run would wait for good.
    void ClearCommands();
    bool WaitClbCommand();
    bool NextPosition(float bias, quint16 unit);
    bool FinishPositions(TClbStatePayload &state);

    void DoGet();
    void DoClear();
    void DoRead();
    void RunDeviceClb();
    void Run2D2TClb();
    void RunZone3DClb();
    void WriteZoneRecord();

    QStringList FZoneClbData;
    std::atomic<bool> FInit{true};
    const P_EmbClbType FClbType;
    const TKRYStartClbPayload FClbPayload;
    int FPosCounter = 0;
    bool FAcceptable = false;       // the last result may be accepted
    QElapsedTimer FStartDateTime;
    const quint32 FBaud;
    const QString FPort;
    TClbSharedState *const FShared;
    std::unique_ptr<TVistrelCOM> FVistrelCOM;
    QStringList FTexts;
    quint32 FLinkWaitTime = 0;      // the link's own wait time, before any step changed it
    QElapsedTimer FQuiet;           // since the held part of a frame last changed
    quint32 FQuietGot = 0;
    QString FStoppedText;           // a reply that stopped part way, once said
    quint32 FSkipLeft = 0;          // bytes of a frame passed over that are still to come
    // The last status that says work goes on ("Initial alignment", "Data are calculating!", a
    // try): cleared at the end if it still stands.
    QString FProgressText;
    // A whole frame of the step after the alignment that came in the alignment's place.
    QByteArray FEarlyFrame;
    // Words of acknowledgements that answer something this worker sent earlier and that no
    // read waits for: its stop's (a device acknowledges the stop that ends its run, a start's
    // own try among them) and, once a start was acknowledged, the start frame's (a slow
    // device's answer to another try of it, coming late).
    QList<quint16> FAnsweredWords;
    QString FZoneFileName;
    mutable std::atomic<bool> FZoneWritten{false};
};

#endif
