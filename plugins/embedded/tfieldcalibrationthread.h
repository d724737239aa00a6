#ifndef TFIELDCALIBRATIONTHREAD_H
#define TFIELDCALIBRATIONTHREAD_H

#include "plugins/embedded/embclbtypes.h"
#include "protocol/telvframe.h"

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
    // One frame of n bytes within the link's wait time, read as every wait reads (WaitFrame).
    // Awaited: the word of the acknowledgement the read waits for (-1 for none), which is never
    // passed over as an earlier exchange's. A read of n bytes other than an acknowledgement's
    // awaits a calibration frame, which no data package stands for.
    bool Read(void *buf, quint32 n, quint32 &got, Cut cut = Cut::None, int Awaited = -1);
    // One pass of at most ms of a wait for the frame FSieve awaits, in a buffer of capacity
    // bytes: what the pass brings is added to the got bytes the wait holds (BeginFrameWait
    // clears them), so a frame whose bytes reach the port across passes is held whole. True once
    // the frame is held. A read takes the frame's bytes only: what follows stays queued for the
    // next read, and what is no part of it (noise, the host's own frames coming back, a data
    // package, a frame of another size, an answer to an earlier command) is passed over whole.
    // The port is read in short steps, so that a frame that stops part way is said, and ends the
    // pass, once the link's wait time has passed since its last byte, however long the pass. A
    // OneOff read ends with part of a frame at the pass's end has seen it stop too.
    bool WaitFrame(quint8 *frame, quint32 capacity, quint32 &got, qint64 ms, bool OneOff, Cut cut,
                   int Awaited = -1);
    // Sifts the got bytes with FSieve, and drops whole acknowledgements at their front that
    // answer what this worker sent before (FAnsweredWords) rather than what the read waits for;
    // the count left.
    quint32 Sift(quint8 *buf, quint32 got, int Awaited);
    void BeginFrameWait(std::initializer_list<TelvAwaitedFrame> awaited);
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
    // True too when the next step's frame came in the alignment's place, or behind an alignment
    // cut short (FCarried).
    bool WaitInitialAlignment(int position = 0);
    // The bytes read ahead for the next wait, into its buffer; taken once. The count.
    quint32 TakeCarried(quint8 *frame, quint32 capacity);
    // A word on a step that went on though one of its frames did not come as it should: said
    // with the status that waits for the operator next (FNote).
    QString WithNote(const QString &text);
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
    // Ok with the state; TimedOut when the device did not answer (the operator may try again);
    // Failed when its answer came damaged, said with the run's end.
    WaitResult FinishPositions(TClbStatePayload &state);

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
    TelvFrameSieve FSieve;          // what the wait under way awaits and passes over
    // The last status that says work goes on ("Initial alignment", "Data are calculating!", a
    // try): cleared at the end if it still stands.
    QString FProgressText;
    // Bytes of the step after the alignment read with it: its whole frame that came in the
    // alignment's place, or the first bytes of the one that followed an alignment cut short.
    QByteArray FCarried;
    QString FNote;
    // Words of acknowledgements that answer something this worker sent earlier and that no
    // read waits for: its stop's (a device acknowledges the stop that ends its run, a start's
    // own try among them) and, once a start was acknowledged, the start frame's (a slow
    // device's answer to another try of it, coming late).
    QList<quint16> FAnsweredWords;
    QString FZoneFileName;
    mutable std::atomic<bool> FZoneWritten{false};
};

#endif
