#pragma once

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "params/paramrecords.h"
#include "support/pcommandtimeouts.h"

#include "params/p_begset.h"

#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class CommunicationDevice;
class CommunicationDeviceCreator;
class PCommandsDataReader;
class PData;
class PEmulator;
class PLinkHold;
class PMagFieldClb;
class PParam;
class PRunWatch;
class PSeatexCombinedDataChecker;
class PTSS1AndHEHDTDataChecker;
class PWmmCalculator;

// The device kernel: the one object through which the program talks to a device. It owns the
// settings record, the data parameters (the block last read from the device), the decoder,
// the replay engine, the current link and the step machine every device operation runs on.
//
// A device operation is a chain of slots named after it with a step number. The caller opens
// the link, connects the operation's completion signal, calls the starter and returns to the
// event loop; the chain advances on the device's packages and on the single step timer and
// ends by emitting its completion signal once. The kernel never blocks the thread.
class PKernel : public QObject
{
    Q_OBJECT
public:
    explicit PKernel(QObject *parent = nullptr);
    ~PKernel() override;

    // --- what the kernel owns -------------------------------------------------------------
    PParam *settings() const { return m_settings; }
    PParam *dataParams() const { return m_dataParams; }
    PData *data() const { return m_data; }
    PEmulator *emulator() const { return m_emulator; }
    PMagFieldClb *magFieldClb() const { return m_magFieldClb; }
    PWmmCalculator *wmmCalculator() const { return m_wmm; }
    // Whether the live run still hears its device (a replay is not watched).
    PRunWatch *runWatch() const { return m_runWatch; }
    CommunicationDevice *device() const { return m_device; }
    CommunicationDeviceCreator *deviceCreator() const { return m_creator; }
    PCommandsDataReader *commandsReader() const { return m_reader; }
    const PCommandTimeouts &commandTimeouts() const { return m_timeouts; }
    // The longest any device reply is waited for (0: each command's own time-out); kept over
    // every link the kernel opens.
    void setReplyBound(int ms) { m_timeouts.replyBound = ms; }
    // The longest any settling pause lasts (0: each its own): the device's after a parameter
    // load, the serial port's around its opening and closing, and the device's before a run's
    // start command; kept over every link the kernel opens, like the reply bound.
    void setSettleBound(int ms);
    quint16 lastCommandChecksum() const { return m_lastCommandChecksum; }
    const P_DeviceBlock &paramLoadBuffer() const { return m_paramLoadBuffer; }
    bool skipCountAllowed() const { return m_getSkips; }
    // The longest the auto-start detection listens at one rate (0: its own 3000 ms); kept over
    // every detection, like the reply bound.
    void setListenBound(int ms) { m_listenBound = ms; }
    bool isStepArmed() const { return m_stepTimer.isActive(); }
    int stepInterval() const { return m_stepTimer.interval(); }

    // --- link -----------------------------------------------------------------------------
    // Opens a new link for a device exchange. A serial open waits with the event loop turning,
    // so whatever the operator clicks may ask for the link again meanwhile: the link is never
    // opened again inside its own open or close, nor while another exchange runs on it (a
    // chain under way, a run on or starting, a stop taking its last frames, a load's settling
    // pause). Such an open is refused: false, the link and that exchange left alone, and
    // deviceErrorString() saying why. A link left open by an exchange that is over (its chain
    // done, its close still to come) is replaced as ever.
    bool openDevice();
    // Ends the exchange: its chain and the link. Asked inside the open's wait, it ends the open
    // when its wait is over, which then fails; asked inside its own close, it is that close.
    void closeDevice();
    // An exchange holds the link: from its open (its wait included) until its close is over.
    // A failed open holds nothing. The windows grey every button that asks the device
    // meanwhile, following linkHold().
    bool isDeviceBusy() const { return m_opening || m_closing || m_linkHeld; }
    PLinkHold *linkHold() const { return m_hold; }
    // Why an open asked now would be refused; empty when it would go ahead.
    QString openRefusal() const;
    // The last open was refused (or given up inside its wait), not failed by the port.
    bool openWasRefused() const { return !m_openRefusal.isEmpty(); }
    bool isDeviceConnected() const;
    // Why the last open failed: the link's own failure, or why it was refused. The link's
    // outcome after an open that succeeded.
    QString deviceErrorString() const;
    // A command's failure text with why its open failed on the line after it.
    QString withOpenFailure(const QString &text) const;
    // What went wrong on the link since it was opened, as the operator is told it after a
    // command's own failure text: the connection refused, no answer within so many ms, an
    // answer or acknowledgement that came damaged (its checksum wrong), or the link closed by
    // the device, each with the address and port (or serial port and baud rate). No answer and
    // a damaged one are told of the last command that waited for one only: a chain that went on
    // past a silent command (the device information before the parameter read) and then met a
    // reply that was not valid gives no cause. Empty when the link gave none.
    QString linkFailure() const { return m_linkFailure; }
    // A command's failure text with that cause on the line after it.
    QString withLinkFailure(const QString &text) const;
    // A write's failure: its text, the link's cause, then, where the write handed its data to
    // the link and no acknowledgement confirmed it (damaged, late, missing or of another word),
    // that the device may hold what went out all the same (unconfirmedWriteNote). Every write
    // of the device says it so: the parameter block and its sub-block, the user-defined-data
    // list and the CAN message sets, the geomagnetic coefficients, the receiver's model
    // command and the heave stand's parameters. An empty text gives the cause lines alone.
    QString withWriteFailure(const QString &text) const;
    // The sentence alone; empty where nothing went out unconfirmed since the last chain began.
    QString unconfirmedWriteNote() const;
    // Whether the last write handed its data to the link and no acknowledgement confirmed it.
    bool writeWentOut() const { return m_wentOut != WentOut::Nothing; }
    // Why the kernel ended the last data-output run itself, where it did: its initial-alignment
    // report never came. Empty from the run's start on and when the run ended otherwise.
    QString runEndNote() const { return m_runEndNote; }

    // --- stop and the replay's signal wrappers ---------------------------------------------
    // On a live line the frames still on their way are taken in a nested event loop (up to
    // 1 s) before the run ends; a stop asked for meanwhile returns at once, the run still on.
    // Nothing of the run goes out after the stop command: its armed step (the request-mode
    // polls, a fire measurement, a built-in test's wait) ends before it, and a run whose
    // start is still on its way is given up (it never completes) before the command goes out.
    void runStop();
    // A stop is taking the frames still on its way. Meanwhile the link sends nothing but the
    // stop command, whoever asks (the tool windows' timers and the menu actions left enabled
    // go on during the wait): see CommunicationDevice::stopOnly.
    bool isStopping() const { return m_takingLastPackages; }
    // A data-output or ADC start is on its way: runStop gives it up.
    bool isRunStarting() const { return m_runStarting; }
    // A window's start is on its way from its first step, before the window opens the link for
    // it: that step and the open (a serial port's settle waits) turn the event loop, and a
    // closer meanwhile gives the start up with runStop as it would the kernel's chain. The
    // window asks isRunStarting after each such wait before it goes on.
    // The start's own open is not refused as another command's exchange.
    void beginRunStart() { m_runStarting = true; m_startAwaitsLink = true; }
    // How the open of a start its window marked ended: given up by a closer meanwhile, open,
    // the port failed (the start fails as its chain would on a closed link), or the link taken
    // by another command before it (the start's mark goes; that command keeps its link).
    enum class StartLink { GivenUp, Open, PortFailed, Taken };
    StartLink openRunStartLink();
    // A run is on or on its way: its flag is set (live or replayed), a start is on its way, a
    // replay is not over or a stop takes its last frames. What a window that runs the device
    // asks before it lets itself go (a tab's close, the main window's close).
    bool isRunUnderWay() const;
    void emitCompleteRunVistrel(bool ok);
    void emitCompleteRunVistrel(const P_Begset &begset);
    void emitCompleteRunVistrel(const P_Data &data);
    void emitCompleteRunAdcData(bool ok);
    void emitCompleteRunAdcData(const P_Data &data);
    void emitCompleteRunStop(bool ok);

    // --- settings and run operations ------------------------------------------------------
    bool setWriteData(bool on);
    bool setRecordingAllowed(bool on);
    bool setRunFolders(bool on);
    bool setDebugLog(bool on);
    void writeDebugLog(const QString &line);
    void clearDebugLog();
    static QString debugLogFileName();
    void setFireValues(double heading, double pitch, double roll);
    void stampRecordFileName();
    void resetRecordFileName();
    bool countRepeatedFormat(int format);

    // --- device information and tests ------------------------------------------------------
    void runFirmware();
    void runDevInfo();
    void runGetBit();
    void runDeviceSelfTest();
    void runLowPowerOn();
    void runLowPowerOff();

    // --- parameter block -------------------------------------------------------------------
    void paramRead();
    void vistrelParamRead();
    void paramUpdate();
    void vistrelParamUpdate();
    void paramLoad(P_DeviceBlock block);
    // Whether the last load of the parameter block or of its sub-block wrote it to the link and
    // no acknowledgement confirmed it: a load that then failed may have been stored by the device
    // all the same.
    bool paramLoadWentOut() const { return m_wentOut == WentOut::Block; }
    void paramLoadBlock();
    void paramReadBlock();
    void copyMagParameters();
    void copyClbParameters();

public slots:
    void allowGettingSkips();

    // ==== data-output run, ADC data run, package routing, format identification, auto-start ====
    // (pkernel_run.cpp, pkernel_routing.cpp, pkernel_adc.cpp, pkernel_formatcheck.cpp,
    // pkernel_autostart.cpp)
public:
    void runVistrel();
    // Request mode: one poll cycle 20 ms from now.
    void runVistrelRequest();
    // Averages the samples of the next ms milliseconds into one snapshot line.
    void runVistrelFire(int ms, double heading, double pitch, double roll);
    void runAdcData();
    void autoStart();
    // Runs the detection at one port rate after the other until one finds a device. It opens
    // the link at each try and leaves it open at its end: the caller closes it after a search
    // that found nothing.
    void runCheckAutoStartBaudRate();
    bool isAutoStartBaudRateSearching() const { return m_autoStartSearching; }
    // Gives a search under way up (its window closing): no try follows, the link it opened
    // closes, and the port rate goes back to the one the search started from, whatever rate
    // it was trying.
    void endAutoStartBaudRateSearch();

    // The command byte that starts a format (format 74: the settings' packet code).
    quint8 startCommand(P_OutputDataFormat format) const;
    quint8 currentStartCommand() const;
    static quint8 requestStartCommand() { return 0xC1; }
    // Formats whose slow data a request-mode run polls for until complete: 0, 11, 12, 15, 26.
    bool isPolledFormat() const;
    // A valid device frame whose identifier is the format's start command.
    bool isFormatFrame(const QByteArray &package, P_OutputDataFormat format) const;
    // A valid device frame whose identifier is one the running format's frames carry: the
    // format's own, or the one an auto-start found on a device whose identifiers differ.
    bool isRunFrame(const QByteArray &package, P_OutputDataFormat format) const;
    // True with 0 (plain) or 1 (extended) when the package is an initial-alignment report.
    static bool identifyBegsetPackage(const QByteArray &package, int &kind);
    void checkDataStartAck(const QByteArray &package, QObject *receiver, const char *slot);

    // The format of a package from its text, from its identifier and size, or from its size
    // alone. An identification that also tells the high-resolution mode leaves it in
    // identifiedHssRes() (-1 when it tells none) for whoever acts on the format.
    bool identifyTxtOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format);
    bool identifyBinOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format);
    bool identifyPreviousBinOutputDataFormat(const QByteArray &package, P_OutputDataFormat &format);
    int identifiedHssRes() const { return m_identifiedHssRes; }
    // The output data format of a frame of another kind than the run's: known by its
    // identifier and size, else (a device that marks its frames alike) by its size alone; -1
    // for none.
    int otherKindFormat(const QByteArray &package);

    PTSS1AndHEHDTDataChecker *tss1Checker() const { return m_tss1Checker; }
    PSeatexCombinedDataChecker *seatexChecker() const { return m_seatexChecker; }
    quint16 reportWaitCounter() const { return m_reportWaitCounter; }
    // ms, the device's initial alignment for the data parameters: its alignment time, with the
    // estimation time where the block estimates (a damaged block's time counts as none).
    static qint64 initialAlignmentMs(const PParam &dataParams);
    // ms beyond the initial alignment that a request-mode run waits for its report.
    static constexpr int kReportMarginMs = 10000;

public slots:
    // The routing of one package of a running output.
    void runVistrelStep8(const QByteArray &package);

private slots:
    void runVistrelStep1();
    void runVistrelStep2(bool ok);
    void runVistrelStep3();
    void runVistrelStep4(bool ok);
    void runVistrelStep5();
    void runVistrelStep51(const QByteArray &package);
    void runVistrelStep52();
    void runVistrelStep6(const QByteArray &package);
    void runVistrelStep7();
    void runVistrelRequestStep1();
    void runVistrelRequestStep2();
    void runVistrelRequestStep3();
    // A request-mode run's initial-alignment report did not come within its alignment time.
    void runVistrelNoReport();
    void runVistrelFireStep1(int ms);
    void runVistrelFireStep2();
    void runAdcDataStep1();
    void runAdcDataStep2(bool ok);
    void runAdcDataStep3();
    void runAdcDataStep4(const QByteArray &package);
    void runAdcDataStep5();
    void runAdcDataStep6(const QByteArray &package);
    void autoStartStep1();
    void autoStartStep2(P_OutputDataFormat format);
    void autoStartStep3(bool ok, P_OutputDataFormat format = P_OutputDataFormat(0));
    void autoStartStep4();
    void resolveAutoStartOutputDataFormat(const QByteArray &package);
    bool resolveAutoStartFormatForTxtData(const QByteArray &package);
    void resolveAutoStartFormatForBinData(const QByteArray &package);
    void runCheckAutoStartBaudRateStep1();
    void runCheckAutoStartBaudRateStep2(bool ok);

private:
    void checkAndNotifyDeviceIsStarted(const QByteArray &package, QObject *receiver, const char *slot);
    // Whether a package the start's acknowledgement step got is to be checked as the
    // acknowledgement: a 10-byte device frame. One damaged on its way ends the start here.
    bool isStartAckCandidate(const QByteArray &package);
    // A start whose command went out and failed: the device may have taken the command all the
    // same (its acknowledgement damaged, late or lost), and it is told to stop before the
    // failure is said. The start's routing goes; nothing is waited for.
    void abandonStart();
    // At a request-mode run's start: bounds the wait for its initial-alignment report.
    void awaitRequestModeReport();
    // Routing step 1: the reader's skipped-byte count goes to the record, or is dropped.
    void handOverSkippedBytes();
    // The format's acceptance test, decoder and common tail for one package.
    void routePackage(int format, const QByteArray &package);
    // A run whose flag was cleared: its routing goes, so later packages send no more stops.
    void endRun(const char *routingSlot);
    // Writes the high-resolution mode an identified package told into the settings' block.
    void applyIdentifiedHssRes();

    PTSS1AndHEHDTDataChecker *m_tss1Checker = nullptr;
    PSeatexCombinedDataChecker *m_seatexChecker = nullptr;
    int m_identifiedHssRes = -1;
    // The identifier of the frames an auto-start identified by their size alone (a device
    // whose identifiers differ from the formats' own), -1 for none; the run's one once it
    // starts.
    int m_identifiedFrameIdentifier = -1;
    int m_runFrameIdentifier = -1;
    // A data frame of another kind than the running format's is counted and told, not routed.
    bool tellOtherKindFrame(const QByteArray &package, int format);
    // ==== end of the run, routing, identification and auto-start block ====

signals:
    void completeRunVistrel(bool ok);
    void completeRunVistrel(P_Begset begset);
    void completeRunVistrel(P_Data data);
    // A frame of another kind than the run's format, which the routing set aside: another
    // identifier, or the run's on a frame of another size.
    void completeRunOtherKind(QByteArray package);
    void completeRunVistrelFire(bool ok);
    void completeRunAdcData(bool ok);
    void completeRunAdcData(P_Data data);
    void completeRunStop(bool ok);
    // A run that is on, or on its way, is being stopped, or the decoder ended it: emitted
    // before the stop command goes out, so that whatever works beside the run (an imitator's
    // ticks) ends with it.
    void runStopping();
    void completeRunFirmware(bool ok);
    void completeRunGetBit(bool ok);
    void completeRunDevInfo(bool ok);
    void completeRunDeviceSelfTest(bool ok);
    void completeRunLowPowerOn(bool ok);
    void completeRunLowPowerOff(bool ok);
    void completeParamLoad(bool ok);
    void completeParamRead(bool ok);
    void completeVistrelParamRead(bool ok);
    void completeParamUpdate(bool ok);
    void completeVistrelParamUpdate(bool ok);
    void completeCopyMagParameters(bool ok);
    void completeCopyClbParameters(bool ok);
    void completeParamLoadBlock(bool ok);
    void completeParamReadBlock(bool ok);
    void completeAutoStart(bool ok);
    void completeClearMagFieldClb(bool ok);
    void identifyAutoStartODF(P_OutputDataFormat format);
    void completeSetNovatelGNSS_Model(bool ok);
    void completeGetNovatelGNSS_ValidModels(bool ok);
    void completeChangeCOM1bps(bool ok);
    void completeCheckCOM1bps(bool ok);
    void completeAutoStartBaudRateCheck(bool ok);
    // The auto-start's baud-rate search listens at the settings record's port rate now: its
    // attempt-th try of attempts in all.
    void autoStartBaudRateTry(int attempt, int attempts);
    void completeWriteUDD_Config(bool ok);
    void completeReadUDD_Config(bool ok);
    void completeWriteUDD_CAN_Config(bool ok);
    void completeReadUDD_CAN_Config(bool ok);
    void completeWriteHeaveStandParameters(bool ok);
    void completeClearMagAxesAlignmentClb(bool ok);
    void completeWriteWmmCoeffs(bool ok);
    void completeReadWmmCoeffs(bool ok);
    void completeRunBootJump(bool ok);
    void completeRunUbloxBootJump(bool ok);

private slots:
    // device information and tests
    void runFirmwareStep1();
    void runFirmwareStep2(bool ok);
    void runFirmwareStep3();
    void runFirmwareStep4(const QByteArray &package);
    void runFirmwareStep5();
    void runDevInfoStep1();
    void runDevInfoStep2(bool ok);
    void runDevInfoStep3();
    void runDevInfoStep4(const QByteArray &package);
    void runDevInfoStep5();
    void runGetBitStep1();
    void runGetBitStep2(bool ok);
    void runGetBitStep3();
    void runGetBitStep4(const QByteArray &package);
    void runGetBitStep5();
    void runDeviceSelfTestStep1();
    void runDeviceSelfTestStep2(bool ok);
    void runDeviceSelfTestStep3();
    void runDeviceSelfTestStep4(const QByteArray &package);
    void runDeviceSelfTestStep5();

    // parameter block
    void paramReadStep1();
    void paramReadStep2(bool ok);
    void paramReadStep3();
    void paramReadStep4(const QByteArray &package);
    void paramReadStep5();
    void vistrelParamReadStep1();
    void vistrelParamReadStep2(bool ok);
    void vistrelParamReadStep3();
    void vistrelParamReadStep4(const QByteArray &package);
    void vistrelParamReadStep5();
    void paramUpdateStep1();
    void paramUpdateStep2(bool ok);
    void vistrelParamUpdateStep1();
    void vistrelParamUpdateStep2(bool ok);
    void paramLoadStep1();
    void paramLoadStep2(bool ok);
    void paramLoadStep3();
    void paramLoadStep4(const QByteArray &package);
    void paramLoadStep5();
    void paramLoadBlockStep1();
    void paramLoadBlockStep2(bool ok);
    void paramLoadBlockStep3();
    void paramLoad_TELV_BlockStep3();
    void paramLoad_KRY_BlockStep3();
    void paramLoadBlockStep4(const QByteArray &package);
    void paramLoadBlockStep5();
    void paramReadBlockStep1();
    void paramReadBlockStep2(bool ok);
    void paramReadBlockStep3();
    void paramReadBlockStep4(const QByteArray &package);
    void paramReadBlockStep5();
    void copyMagParametersStep1();
    void copyMagParametersStep2(bool ok);
    void copyMagParametersStep3();
    void copyMagParametersStep4(const QByteArray &package);
    void copyMagParametersStep5();
    void copyClbParametersStep1();
    void copyClbParametersStep2(bool ok);
    void copyClbParametersStep3();
    void copyClbParametersStep4(const QByteArray &package);
    void copyClbParametersStep5();

private:
    using Completion = void (PKernel::*)(bool);

    // --- step machine ---------------------------------------------------------------------
    void stopStep();
    void armStep(int ms, const char *slot);
    // Arms the step that ends a wait for the device's reply: ms, within the reply bound. A
    // device frame of replySize bytes (of any size: kAnyReply) that comes damaged ends the wait
    // at once, through the same step.
    static constexpr int kAnyReply = 0;
    void armReply(int ms, const char *slot, int replySize);
    // The size of a command's awaited reply, from the command table; kAnyReply where the chain
    // takes the first package of any size.
    int awaitedReplySize(quint8 command) const;
    // A damaged device frame of `size` bytes while a reply is awaited: when it has the awaited
    // size, the wait ends now, said as a damaged answer (or acknowledgement).
    void replyDamaged(int size);
    void resetStep();
    // A public starter takes the step machine over from a chain that still runs: that chain's
    // prerequisite links, armed step and reply routing go, so it never completes.
    void takeOver();

    // --- the common steps -----------------------------------------------------------------
    // Step 1 of a chain whose prerequisite is the stop command.
    void stopThen(const char *step2);
    // The stop command and the end of a run that is on, without giving up a run's start: the
    // start's own first step is a stop.
    void sendStop();
    // Before the stop command of a run that is on: what the run armed goes.
    void endRunSteps();
    // Whether the run may still ask the device for data: it is on, and no stop is taking what
    // the device sent before it.
    bool runAsksForData() const;
    // Connects a prerequisite's completion signal to a step of the chain, remembering it.
    void connectPrerequisite(const char *signal, const char *slot);
    // Drops one prerequisite link: an inner chain's end must not cut the outer chain's link.
    void dropPrerequisite(const char *signal, const char *slot);
    // Drops every prerequisite link, of whatever chain.
    void dropPrerequisites();
    // Step 2 after the stop command: on success the send step follows after 100 ms.
    void afterStop(bool ok, const char *step2, const char *step3, Completion complete);
    // Link to reader to reply step.
    void routeReplies(const char *step4);
    // Reply size and time-out of a command, from the command table and the time-outs.
    static int replySize(quint8 command, bool shortForm = false);
    int replyTimeout(quint8 command) const;
    // Step 3 of a chain that sends one command alone and keeps the command frame's checksum.
    void sendCommandStep(quint8 command, const char *step4, const char *step5, Completion complete);
    // Step 3 of a chain that sends a command followed by its data frame and keeps the data
    // frame's checksum.
    bool sendCommandWithFrame(quint8 command, const QByteArray &frame, const char *step4, const char *step5,
                              Completion complete);
    void finish(Completion complete, bool ok);
    // Keeps what ended a wait for a reply (none in time, or a damaged one) as the link's cause,
    // until the next wait starts; a link the device closed stays the cause of whatever fails
    // after.
    void noteReplyCause(const QString &text);
    // Whether a device frame acknowledges the last command or data frame sent (a list's
    // acknowledgement with no refusal in its status). One that carries another word is the
    // device's answer all the same: that word is kept as the failure's cause. A confirmed
    // write holds nothing unconfirmed any more.
    bool acknowledgedBy(const QByteArray &package);
    // A write's data went out whole on the link for command: unconfirmed until acknowledged.
    void noteWentOut(quint8 command);
    void processLinkLost();
    // Whether a stop reads the line on after its command: a live run, not from inside routing.
    bool takesLastPackages() const;
    void takeLastPackages();
    // A live run's device began to send: the run watch starts, at the data parameters' rate.
    void watchRun(bool expectsData);
    // The BIT chain during a run: drop only its own routing and put the run's parser back.
    void endGetBitDuringRun();
    bool isRunning() const;

    // --- the link's hold --------------------------------------------------------------------
    // The open itself, for the kernel's own chains that open the link as one of their steps
    // (the auto-start and the baud-rate searches): refused only inside an open or a close.
    bool openLink();
    // Whether an exchange still runs on the link: what openDevice() must not cut off.
    bool exchangeRunning() const;
    // An exchange of the kernel's own that failed leaves the link open for nobody to close:
    // it holds it no longer.
    void releaseLink();
    // Why an open is refused inside an open or a close; empty elsewhere.
    QString linkWaitRefusal() const;
    // Tells the windows when isDeviceBusy() changed.
    void updateBusy();
    PLinkHold *m_hold = nullptr;
    bool m_opening = false;
    bool m_closing = false;
    bool m_linkHeld = false;
    // A close asked inside the open's wait, done when the wait is over.
    bool m_closeAfterOpen = false;
    // A load's settling pause after the device took its block: the chain still runs.
    bool m_settling = false;
    // The auto-start's baud-rate search goes on after a failed try.
    bool m_autoStartSearching = false;
    // The port rate code the search started from, the operator's: what a search given up
    // leaves, whichever rate it was trying.
    quint8 m_autoStartSearchFrom = 0;
    int m_autoStartAttempt = 0;
    int m_listenBound = 0;
    // The search ends without a result: no try follows and the port rate goes back.
    void giveUpAutoStartBaudRateSearch();
    QString m_openRefusal;

    // --- members, in the order they are made ----------------------------------------------
    QTimer m_stepTimer;
    // A request-mode run's wait for its initial-alignment report: its device sends nothing
    // before it, so no count of packages can end the wait.
    QTimer m_reportWait;
    PParam *m_settings = nullptr;
    CommunicationDeviceCreator *m_creator = nullptr;
    CommunicationDevice *m_device = nullptr;
    PParam *m_dataParams = nullptr;
    PData *m_data = nullptr;
    PEmulator *m_emulator = nullptr;
    PMagFieldClb *m_magFieldClb = nullptr;
    // Make and drop the calibration (magnetics/pkernel_magfieldclb.cpp: its class lives above
    // the kernel and uses it, so the kernel's own sources do not include it).
    void makeMagFieldClb();
    void dropMagFieldClb();
    PCommandTimeouts m_timeouts;
    PCommandsDataReader *m_reader = nullptr;
    PWmmCalculator *m_wmm = nullptr;

    P_DeviceBlock m_paramLoadBuffer;
    bool m_getSkips = false;
    bool m_baudSearch = false;
    bool m_autoStartBaudSearch = false;
    quint16 m_lastCommandChecksum = 0;
    quint16 m_repeatCounter = 0;
    int m_lastIdentifiedFormat = 255;
    quint16 m_reportWaitCounter = 0;
    QList<QMetaObject::Connection> m_prerequisites;
    QString m_linkFailure;
    QString m_runEndNote;
    bool m_linkLost = false;
    // m_linkFailure tells of a reply that did not come in time, or came damaged.
    bool m_replyCauseNoted = false;
    // The step timer stands for a command's reply bound, which a closed link cuts short.
    bool m_replyArmed = false;
    // The step that ends the reply wait, and the size of the reply awaited.
    const char *m_replyStep = nullptr;
    int m_replySize = kAnyReply;
    // Stops so far, and whether a stop is handing on what the parsers hold.
    quint64 m_stops = 0;
    bool m_finishingRun = false;
    // A stop is taking what the device sent before it took the command; another stop meanwhile
    // is that one. A kernel being destroyed takes nothing more.
    bool m_takingLastPackages = false;
    bool m_destroying = false;
    // A data-output or ADC run's start is on its way: from its starter to its completion.
    bool m_runStarting = false;
    // A start marked by its window before the link is opened for it (beginRunStart).
    bool m_startAwaitsLink = false;
    // What the last write handed to the link whole and no acknowledgement has confirmed yet;
    // every chain begins with nothing.
    enum class WentOut { Nothing, Block, List, Other };
    WentOut m_wentOut = WentOut::Nothing;
    PRunWatch *m_runWatch = nullptr;

    // ==== Small device operations, GNSS receiver, user-defined-data and CAN lists, magnetic
    // calibration and COM1 baud-rate chains (pkernel_small.cpp, pkernel_gnss.cpp,
    // pkernel_uddcan.cpp, pkernel_magnetic.cpp, pkernel_baud.cpp) ====
public:
    // Switches: one command on the current link, no reply, the run and the step machine untouched.
    void switchGnssOn();
    void switchGnssOff();
    void startVG3DClb();
    void stopVG3DClb();
    void startOdometerClb();
    void stopOdometerClb();
    void pppSeedStore();
    void pppSeedRestore();
    void pppSeedClear();
    void stopMagAutoClb();
    // Feeds bytes to the reply reader as if the link had received them; an empty chunk ends
    // the stream (the end of a log): what the parsers hold goes out as far as it came whole.
    void pushRawData(const QByteArray &bytes);

    void runBootJump();
    void runUbloxBootJump();
    void writeHeaveStandParameters(qint16 amplitude, float period);
    // The 13-byte frame the heave stand takes; its checksum is the word its acknowledgement carries.
    static QByteArray heaveStandFrame(qint16 amplitude, float period);

    void getNovatelGNSS_ValidModels();
    void setNovatelGNSS_Model(const QString &model);
    const QStringList &gnssValidModels() const { return m_gnssValidModels; }
    QString gnssTextCommand() const { return m_gnssTextCommand; }

    // The count of a list goes out in one byte: a longer list is refused before anything is sent.
    static constexpr int kMaxListEntries = 255;
    void writeUDD_Config(const QList<quint8> &ids);
    void readUDD_Config();
    void writeUDD_CAN_Config(quint8 command, const QList<quint8> &types);
    void readUDD_CAN_Config(quint8 command);
    const QList<quint8> &uddReadIds() const { return m_uddReadIds; }
    const QList<quint8> &canReadTypes() const { return m_canReadTypes; }

    void clearMagFieldClb();
    void clearMagAxesAlignmentClb();
    void writeWmmCoeffs(const QByteArray &image);
    void readWmmCoeffs();
    const QByteArray &wmmReadImage() const { return m_wmmReadImage; }
    // The parameter file the last field-calibration clearing saved; empty when it saved none.
    QString lastClearingFileName() const { return m_clearingFileName; }

    void runChangeCOM1bps();
    void runCheckCOM1bps();

private slots:
    void runBootJumpStep1();
    void runBootJumpStep2(bool ok);
    void runBootJumpStep3();
    void runBootJumpStep4(const QByteArray &package);
    void runBootJumpStep5();
    void runUbloxBootJumpStep1();
    void runUbloxBootJumpStep2(bool ok);
    void runUbloxBootJumpStep3();
    void runUbloxBootJumpStep4(const QByteArray &package);
    void runUbloxBootJumpStep5();
    void writeHeaveStandParametersStep1();
    void writeHeaveStandParametersStep2(bool ok);
    void writeHeaveStandParametersStep3();
    void writeHeaveStandParametersStep4(const QByteArray &package);
    void writeHeaveStandParametersStep5();

    void getNovatelGNSS_ValidModelsStep1();
    void getNovatelGNSS_ValidModelsStep2(bool ok);
    void getNovatelGNSS_ValidModelsStep3();
    void getNovatelGNSS_ValidModelsStep4(const QByteArray &package);
    void getNovatelGNSS_ValidModelsStep5();
    void setNovatelGNSS_ModelStep1();
    void setNovatelGNSS_ModelStep2(bool ok);
    void setNovatelGNSS_ModelStep3();
    void setNovatelGNSS_ModelStep4(const QByteArray &package);
    void setNovatelGNSS_ModelStep5();

    void writeUDD_ConfigStep1();
    void writeUDD_ConfigStep2(bool ok);
    void writeUDD_ConfigStep3();
    void writeUDD_ConfigStep4(const QByteArray &package);
    void writeUDD_ConfigStep5();
    void readUDD_ConfigStep1();
    void readUDD_ConfigStep2(bool ok);
    void readUDD_ConfigStep3();
    void readUDD_ConfigStep4(const QByteArray &package);
    void readUDD_ConfigStep5();
    void writeUDD_CAN_ConfigStep1();
    void writeUDD_CAN_ConfigStep2(bool ok);
    void writeUDD_CAN_ConfigStep3();
    void writeUDD_CAN_ConfigStep4(const QByteArray &package);
    void writeUDD_CAN_ConfigStep5();
    void readUDD_CAN_ConfigStep1();
    void readUDD_CAN_ConfigStep2(bool ok);
    void readUDD_CAN_ConfigStep3();
    void readUDD_CAN_ConfigStep4(const QByteArray &package);
    void readUDD_CAN_ConfigStep5();

    void clearMagFieldClbStep1();
    void clearMagFieldClbStep2(bool ok);
    void clearMagFieldClbStep3();
    void clearMagFieldClbStep4(const QByteArray &package);
    void clearMagFieldClbStep5();
    void clearMagFieldClbStep6();
    void clearMagFieldClbStep7(bool ok);
    void clearMagAxesAlignmentClbStep1();
    void clearMagAxesAlignmentClbStep2(bool ok);
    void clearMagAxesAlignmentClbStep3();
    void clearMagAxesAlignmentClbStep4(bool ok);
    void writeWmmCoeffsStep1();
    void writeWmmCoeffsStep2(bool ok);
    void writeWmmCoeffsStep3();
    void writeWmmCoeffsStep4(const QByteArray &package);
    void writeWmmCoeffsStep5();
    void readWmmCoeffsStep1();
    void readWmmCoeffsStep2(bool ok);
    void readWmmCoeffsStep3();
    void readWmmCoeffsStep4(const QByteArray &package);
    void readWmmCoeffsStep5();

    void runChangeCOM1bpsStep1();
    void runChangeCOM1bpsStep2(const QByteArray &package);
    void runChangeCOM1bpsStep3();
    void runCheckCOM1bpsStep1();
    void runCheckCOM1bpsStep2(const QByteArray &package);
    void runCheckCOM1bpsStep3();

private:
    void sendSwitch(quint8 command);
    // Step 2 after the stop command of a chain whose send step follows at once.
    bool afterStopNow(bool ok, const char *step2, Completion complete);
    // A send step with its own time-out: the command alone, or followed by a data frame whose
    // checksum the acknowledgement has to carry. False (and the chain ended) when nothing went out.
    bool sendWithTimeout(quint8 command, const QByteArray &frame, int timeoutMs, const char *step4,
                         const char *step5, Completion complete);
    void bootJumpStep4(const QByteArray &package, Completion complete);
    bool readListReply(const QByteArray &package, QList<quint8> &target, bool *ok);
    void writeListStep3(quint8 command, const QList<quint8> &list, const char *step4, const char *step5,
                        Completion complete);
    void writeListStep4(const QByteArray &package, Completion complete);
    QString saveClearingFile();

    qint16 m_heaveStandAmplitude = 0;
    float m_heaveStandPeriod = 0.0f;
    QStringList m_gnssValidModels;
    QString m_gnssTextCommand;
    QList<quint8> m_uddWriteIds;
    QList<quint8> m_uddReadIds;
    QList<quint8> m_canWriteTypes;
    QList<quint8> m_canReadTypes;
    quint8 m_canWriteCommand = 0;
    quint8 m_canReadCommand = 0;
    QByteArray m_wmmWriteImage;
    QByteArray m_wmmReadImage;
    QString m_clearingFileName;
    // ==== end of the small operations, receiver, list, magnetic and baud-rate block ====
};
