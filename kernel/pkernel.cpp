#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/plinkhold.h"
#include "kernel/prunwatch.h"
#include "kernel/pseatexcombineddatachecker.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "link/communicationdevice.h"
#include "link/communicationdevicecreator.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "link/serialcommunicationdevice.h"
#include "link/pserial.h"
#include "link/tcpcommunicationdevice.h"
#include "protocol/telvframe.h"
#include "params/pwmmcalculator.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "support/numeric.h"
#include "support/waitprocessingevents.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QPointer>
#include <QTcpSocket>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int kTcpBaudForTimeouts = 9600;
// After the stop command, the quiet on the line that tells that the device has taken it (the
// command's way there and the last frame's way back, a serial adapter's latency included), and
// the longest the stop waits for that quiet.
constexpr int kStopQuietMs = 100;
constexpr int kStopDrainBoundMs = 1000;
// Where an acknowledgement carries the checksum of the frame it answers.
constexpr int kAckWordOffset = 6;

// Takes a link out of service at once: its signals go silent and its port is released, so the
// next link can open the same port. The object itself is deleted later, because the call may
// come from inside one of its own signals (a completion slot reached from a socket's readyRead).
void retireLink(CommunicationDevice *link)
{
    if (!link)
        return;
    QObject::disconnect(link, nullptr, nullptr, nullptr);
    link->blockSignals(true);
    if (auto *serial = qobject_cast<SerialCommunicationDevice *>(link))
        serial->serial()->close();
    else if (auto *tcp = qobject_cast<TcpCommunicationDevice *>(link))
        tcp->socket()->abort();
    link->deleteLater();
}

} // namespace

PKernel::PKernel(QObject *parent)
    : QObject(parent)
{
    std::memset(m_paramLoadBuffer.bytes, 0, sizeof m_paramLoadBuffer.bytes);
    // A time-out is a promise to the operator: a coarse timer may end it up to 5 % early.
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    m_reportWait.setSingleShot(true);
    m_reportWait.setTimerType(Qt::PreciseTimer);
    connect(&m_reportWait, &QTimer::timeout, this, &PKernel::runVistrelNoReport);

    registerPDataMetaType();
    qRegisterMetaType<P_Begset>("P_Begset");

    m_hold = new PLinkHold(this);
    m_settings = new PParam(this);
    m_creator = new CommunicationDeviceCreator(this);
    m_device = CommunicationDeviceCreator::create(m_settings, this);
    m_dataParams = new PParam(this);
    m_data = new PData(m_dataParams, this, this);
    // The decoder's own lines (the end of a recording) go to the same log.
    connect(m_data, &PData::debugLogLine, this, &PKernel::writeDebugLog);
    m_emulator = new PEmulator(this);
    makeMagFieldClb();
    m_tss1Checker = new PTSS1AndHEHDTDataChecker(this);
    m_seatexChecker = new PSeatexCombinedDataChecker(this);
    m_reader = new PCommandsDataReader(this);
    m_runWatch = new PRunWatch(this);
    m_wmm = PWmmCalculator::instance();
    resetStep();
}

PKernel::~PKernel()
{
    // A replay works on the kernel's objects: it ends before any of them goes.
    m_emulator->endEmulation();
    m_destroying = true;
    if (isRunning())
        runStop();
    writeDebugLog(QStringLiteral("kd\n"));
    resetStep();
    dropPrerequisites();

    dropMagFieldClb();
    delete m_emulator;
    m_emulator = nullptr;
    delete m_data;
    m_data = nullptr;
    delete m_dataParams;
    m_dataParams = nullptr;
    delete m_settings;
    m_settings = nullptr;
    delete m_device;
    m_device = nullptr;
    delete m_creator;
    m_creator = nullptr;
    delete m_reader;
    m_reader = nullptr;
}

// --- link ----------------------------------------------------------------------------------

void PKernel::setSettleBound(int ms)
{
    m_timeouts.settleBound = ms;
    m_device->settleBound = ms;
}

QString PKernel::linkWaitRefusal() const
{
    if (m_opening)
        return tr("The link to the device is still being opened for another command.");
    if (m_closing)
        return tr("The link to the device is still being closed after another command.");
    return QString();
}

QString PKernel::openRefusal() const
{
    const QString inWait = linkWaitRefusal();
    if (!inWait.isEmpty())
        return inWait;
    if (exchangeRunning())
        return tr("Another command is using the link to the device; try again when it has ended.");
    return QString();
}

bool PKernel::openDevice()
{
    const QString refusal = openRefusal();
    if (!refusal.isEmpty()) {
        m_openRefusal = refusal;
        return false;
    }
    return openLink();
}

bool PKernel::openLink()
{
    // A serial open and close wait with the event loop turning: a second open inside that wait
    // would retire the link that the first one is still opening or closing, under its feet.
    const QString inWait = linkWaitRefusal();
    if (!inWait.isEmpty()) {
        m_openRefusal = inWait;
        return false;
    }
    m_openRefusal.clear();
    m_startAwaitsLink = false;
    m_opening = true;
    m_closeAfterOpen = false;
    updateBusy();
    retireLink(m_device);
    m_device = CommunicationDeviceCreator::create(m_settings, this);
    m_device->settleBound = m_timeouts.settleBound;
    // A link opened during a stop's wait is the stopped run's line too.
    m_device->stopOnly = m_takingLastPackages;
    m_linkLost = false;
    connect(m_device, &CommunicationDevice::lost, this, &PKernel::processLinkLost);
    bool ok = m_device->connectTo();
    m_opening = false;
    if (m_closeAfterOpen) {
        // Whoever opened it gave the exchange up during the wait: it ends here, unused.
        m_closeAfterOpen = false;
        m_linkHeld = true;
        closeDevice();
        m_openRefusal = tr("The link to the device was closed while it was being opened.");
        ok = false;
    } else {
        m_linkHeld = ok;
        updateBusy();
    }
    m_linkFailure = ok || !m_openRefusal.isEmpty() ? QString() : m_device->errorText;
    m_replyCauseNoted = false;
    if (ok)
        m_timeouts.setBaudRate(m_settings->u8(ParamOffset::useTcp) != 0
                                   ? kTcpBaudForTimeouts
                                   : PParam::baudRate(m_settings->u8(ParamOffset::portBaudCode)));
    return ok;
}

void PKernel::closeDevice()
{
    if (m_opening) {
        m_closeAfterOpen = true;
        return;
    }
    // A close inside the close's own wait is that close.
    if (m_closing)
        return;
    // A start cut off from its link goes no further, nor does any chain on it: one left waiting
    // for an inner chain's end would hold the link for good.
    m_runStarting = false;
    m_startAwaitsLink = false;
    dropPrerequisites();
    resetStep();
    m_reader->reset();
    m_closing = true;
    updateBusy();
    m_device->disconnectFrom();
    m_closing = false;
    m_linkHeld = false;
    updateBusy();
}

bool PKernel::exchangeRunning() const
{
    const bool prerequisite = std::any_of(m_prerequisites.cbegin(), m_prerequisites.cend(),
                                          [](const QMetaObject::Connection &c) { return bool(c); });
    return prerequisite || m_stepTimer.isActive() || (m_runStarting && !m_startAwaitsLink) || isRunning()
           || m_takingLastPackages || m_settling;
}

void PKernel::releaseLink()
{
    m_linkHeld = false;
    updateBusy();
}

void PKernel::updateBusy()
{
    m_hold->setBusy(isDeviceBusy());
}

bool PKernel::isDeviceConnected() const
{
    return m_device->isConnected();
}

QString PKernel::deviceErrorString() const
{
    return m_openRefusal.isEmpty() ? m_device->errorText : m_openRefusal;
}

QString PKernel::withOpenFailure(const QString &text) const
{
    const QString why = deviceErrorString();
    return why.isEmpty() ? text : text + QLatin1Char('\n') + why;
}

QString PKernel::withLinkFailure(const QString &text) const
{
    return m_linkFailure.isEmpty() ? text : text + QLatin1Char('\n') + m_linkFailure;
}

QString PKernel::unconfirmedWriteNote() const
{
    switch (m_wentOut) {
    case WentOut::Nothing:
        break;
    case WentOut::Block:
        return tr("The device did not confirm the load and may hold the new block: "
                  "read the parameters back before relying on them.");
    case WentOut::List:
        // The device takes a list item by item, whole or in part.
        return tr("The device did not confirm the write and may hold the new list, or part of it: "
                  "read it back before relying on it.");
    case WentOut::Other:
        return tr("The device did not confirm the write and may hold what went out all the same: "
                  "check it before relying on it.");
    }
    return QString();
}

QString PKernel::withWriteFailure(const QString &text) const
{
    QStringList lines;
    for (const QString &line : {text, m_linkFailure, unconfirmedWriteNote()})
        if (!line.isEmpty())
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

// --- step machine --------------------------------------------------------------------------

void PKernel::stopStep()
{
    m_stepTimer.stop();
    m_replyArmed = false;
    QObject::disconnect(&m_stepTimer, nullptr, nullptr, nullptr);
}

void PKernel::armStep(int ms, const char *slot)
{
    stopStep();
    connect(&m_stepTimer, SIGNAL(timeout()), this, slot);
    m_stepTimer.start(ms);
}

void PKernel::armReply(int ms, const char *slot, int replySize)
{
    const int wait = m_timeouts.bounded(ms);
    stopStep();
    // An earlier wait that ran out is that command's cause, not this one's: a chain that went on
    // past it fails, when it does, at this command, answered or not.
    if (m_replyCauseNoted) {
        m_linkFailure.clear();
        m_replyCauseNoted = false;
    }
    // Connected before the chain's time-out step, and so heard first: that step finds the cause noted.
    connect(&m_stepTimer, &QTimer::timeout, this, [this, wait] {
        noteReplyCause(tr("No answer from %1 within %2 ms").arg(m_device->endpoint()).arg(wait));
    });
    connect(&m_stepTimer, SIGNAL(timeout()), this, slot);
    // The device's parser drops a frame whose checksum fails, and tells of it only here.
    connect(m_reader, &PCommandsDataReader::damagedFrame, this, &PKernel::replyDamaged, Qt::UniqueConnection);
    m_replyStep = slot;
    m_replySize = replySize;
    // A link that closed while the command went out brings no answer either.
    m_stepTimer.start(m_linkLost ? 0 : wait);
    m_replyArmed = true;
}

int PKernel::awaitedReplySize(quint8 command) const
{
    const P_DeviceCommandInfo *info = deviceCommandInfo(command);
    if (!info)
        return kTelvAckFrameSize;
    switch (info->reply) {
    case P_CommandReply::ReplyFrame:
        return replySize(command, m_settings->programType() == ptSolvane);
    case P_CommandReply::ListAck:
        return kTelvListAckFrameSize;
    case P_CommandReply::AnyPackage:
    case P_CommandReply::None:
        return kAnyReply;
    case P_CommandReply::CommandAck:
    case P_CommandReply::DataAck:
    case P_CommandReply::CommandAckThenData:
        break;
    }
    return kTelvAckFrameSize;
}

void PKernel::replyDamaged(int size)
{
    // A damaged frame of another size is not the answer (a data frame of a run that a test
    // asks during it): the wait goes on.
    if (!m_replyArmed || !m_stepTimer.isActive() || (m_replySize != kAnyReply && size != m_replySize))
        return;
    const bool acknowledgement = m_replySize == kTelvAckFrameSize || m_replySize == kTelvListAckFrameSize;
    noteReplyCause(acknowledgement ? tr("Damaged acknowledgement from %1: its checksum is wrong").arg(m_device->endpoint())
                                   : tr("Damaged answer from %1: its checksum is wrong").arg(m_device->endpoint()));
    // Noise, a wrong line rate or a second sender will not mend it: the wait ends now, by the
    // step that ends it at its bound (its SLOT() text: the method's code, then its signature).
    const QByteArray step = QMetaObject::normalizedSignature(m_replyStep + 1);
    stopStep();
    const int index = metaObject()->indexOfMethod(step.constData());
    if (index >= 0)
        metaObject()->method(index).invoke(this, Qt::DirectConnection);
}

void PKernel::resetStep()
{
    stopStep();
    // Only the routing of its bytes: the link's loss stays heard.
    QObject::disconnect(m_device, &CommunicationDevice::received, nullptr, nullptr);
    QObject::disconnect(m_reader, nullptr, nullptr, nullptr);
}

void PKernel::takeOver()
{
    m_wentOut = WentOut::Nothing;
    // A start's mark goes with it: a later chain's start is an exchange like any other.
    m_runStarting = false;
    m_startAwaitsLink = false;
    dropPrerequisites();
    resetStep();
}

void PKernel::connectPrerequisite(const char *signal, const char *slot)
{
    m_prerequisites.removeIf([](const QMetaObject::Connection &c) { return !c; });
    m_prerequisites.append(connect(this, signal, this, slot));
}

void PKernel::dropPrerequisite(const char *signal, const char *slot)
{
    disconnect(this, signal, this, slot);
}

void PKernel::dropPrerequisites()
{
    for (const QMetaObject::Connection &c : std::as_const(m_prerequisites))
        QObject::disconnect(c);
    m_prerequisites.clear();
    // The auto-start's baud-rate search goes on only through its prerequisite.
    giveUpAutoStartBaudRateSearch();
}

void PKernel::stopThen(const char *step2)
{
    connectPrerequisite(SIGNAL(completeRunStop(bool)), step2);
    sendStop();
}

void PKernel::afterStop(bool ok, const char *step2, const char *step3, Completion complete)
{
    dropPrerequisite(SIGNAL(completeRunStop(bool)), step2);
    resetStep();
    if (!ok) {
        emit(this->*complete)(false);
        return;
    }
    armStep(100, step3);
}

void PKernel::routeReplies(const char *step4)
{
    connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData);
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, step4);
}

int PKernel::replySize(quint8 command, bool shortForm)
{
    const P_DeviceCommandInfo *info = deviceCommandInfo(command);
    if (!info)
        return 0;
    return shortForm && info->shortReplySize ? info->shortReplySize : info->replySize;
}

int PKernel::replyTimeout(quint8 command) const
{
    const P_DeviceCommandInfo *info = deviceCommandInfo(command);
    if (!info)
        return 0;
    switch (info->timeout) {
    case P_CommandTimeout::ParamTimeout:
        if (info->extendedTimeoutMs && m_settings->u8(ParamOffset::flashWritingExtTimeout) != 0)
            return info->extendedTimeoutMs;
        return m_timeouts.paramTimeout;
    case P_CommandTimeout::BaudChangeTimeout:
        return m_timeouts.baudChangeTimeout;
    case P_CommandTimeout::Fixed:
    case P_CommandTimeout::PerBaudRate:
    case P_CommandTimeout::None:
        break;
    }
    return info->timeoutMs;
}

void PKernel::sendCommandStep(quint8 command, const char *step4, const char *step5, Completion complete)
{
    resetStep();
    m_reader->reset();
    routeReplies(step4);
    // A command that did not go out cannot be answered: the chain ends now, not at its time-out.
    if (!m_device->sendCommand(command)) {
        finish(complete, false);
        return;
    }
    m_lastCommandChecksum = m_device->lastChecksum;
    armReply(replyTimeout(command), step5, awaitedReplySize(command));
}

bool PKernel::sendCommandWithFrame(quint8 command, const QByteArray &frame, const char *step4, const char *step5,
                                   Completion complete)
{
    resetStep();
    m_reader->reset();
    routeReplies(step4);
    m_lastCommandChecksum = telvWordAt(frame, int(frame.size()) - 2);
    if (!m_device->sendCommand(command) || !m_device->writeRaw(frame.constData(), int(frame.size()))) {
        finish(complete, false);
        return false;
    }
    noteWentOut(command);
    armReply(replyTimeout(command), step5, awaitedReplySize(command));
    return true;
}

void PKernel::noteWentOut(quint8 command)
{
    switch (command) {
    case cmdParamLoad:
    case cmdParamLoadBlock:
        m_wentOut = WentOut::Block;
        break;
    case cmdWriteUDD_Config:
    case cmdWriteCAN1_Config:
    case cmdWriteCAN2_Config:
        m_wentOut = WentOut::List;
        break;
    default:
        m_wentOut = WentOut::Other;
        break;
    }
}

bool PKernel::acknowledgedBy(const QByteArray &package)
{
    const bool ok = package.size() == kTelvListAckFrameSize ? isTelvListAcknowledgement(package, m_lastCommandChecksum)
                                                            : isTelvAcknowledgement(package, m_lastCommandChecksum);
    if (ok) {
        m_wentOut = WentOut::Nothing;
        return true;
    }
    // The device answered, with the word of another command or frame: which word came is what
    // the operator can act on, as a damaged acknowledgement's checksum is.
    const quint16 word = isValidTelvFrame(package) ? telvWordAt(package, kAckWordOffset) : m_lastCommandChecksum;
    if (word != m_lastCommandChecksum)
        noteReplyCause(telvWrongWordText(m_device->endpoint(), word, m_lastCommandChecksum));
    return false;
}

void PKernel::finish(Completion complete, bool ok)
{
    resetStep();
    emit(this->*complete)(ok);
}

void PKernel::noteReplyCause(const QString &text)
{
    if (m_linkLost)
        return;
    m_linkFailure = text;
    m_replyCauseNoted = true;
}

void PKernel::watchRun(bool expectsData)
{
    const int rate = m_dataParams->u16(ParamOffset::f_out);
    m_runWatch->start(rate > 0 ? 1000 / rate : 0, expectsData);
    // Frames that fail their sum, and bytes that make no frame, never leave the parsers: the
    // watch hears of them from here.
    connect(m_reader, &PCommandsDataReader::packagesFailedCheck, m_runWatch, &PRunWatch::checkFailed,
            Qt::UniqueConnection);
}

void PKernel::processLinkLost()
{
    m_linkLost = true;
    m_linkFailure = tr("The link to %1 was closed by the device").arg(m_device->endpoint());
    m_replyCauseNoted = false;
    m_runWatch->linkLost();
    // Nothing more will come on it: what came whole goes to the run.
    m_reader->finish();
    // Nor will the answer a chain awaits: it fails now, with this cause, not at its bound.
    if (m_replyArmed && m_stepTimer.isActive())
        m_stepTimer.start(0);
}

bool PKernel::isRunning() const
{
    return m_data->currentData.runFlag != 0;
}

// --- stop and completion -------------------------------------------------------------------

void PKernel::runStop()
{
    // A run whose start is still on its way would send its start command after the stop, and
    // start the device again: the stop takes the step machine over from it, as any starter
    // does, and the start never completes.
    const bool endsRun = (isRunning() || m_runStarting) && !m_takingLastPackages;
    if (m_runStarting && !isRunning() && !m_takingLastPackages) {
        takeOver();
        m_reader->reset();
    }
    if (endsRun)
        emit runStopping();
    sendStop();
}

PKernel::StartLink PKernel::openRunStartLink()
{
    const bool opened = m_runStarting && openDevice();
    if (!m_runStarting)
        return StartLink::GivenUp;
    if (opened)
        return StartLink::Open;
    if (!openWasRefused())
        return StartLink::PortFailed;
    m_runStarting = false;
    m_startAwaitsLink = false;
    return StartLink::Taken;
}

bool PKernel::isRunUnderWay() const
{
    if (m_runStarting || m_takingLastPackages || (m_emulator && m_emulator->isReplaying()))
        return true;
    // A replay's thread writes the flag: it is read under the view lock.
    return m_data && m_data->viewCopy().current.runFlag != 0;
}

void PKernel::endRunSteps()
{
    // Whatever the run has armed goes before the stop command: a poll that followed it would
    // start the device's output again. A measurement armed on the run ends with it, and a
    // built-in test asked during the run is given up: its answer would reset the parsers that
    // still hold what came before the stop.
    stopStep();
    m_reportWait.stop();
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runGetBitStep4(QByteArray)));
}

bool PKernel::runAsksForData() const
{
    return isRunning() && !m_takingLastPackages;
}

void PKernel::sendStop()
{
    if (m_takingLastPackages)
        return;
    // A replay works on the same decoder: it ends before the decoder's run is ended here.
    if (m_emulator && m_emulator->isReplaying())
        m_emulator->endEmulation();
    // What the parsers hold came before the stop: every package of it that came whole goes to
    // the run and its recording first. A package routed from it may end the run, and stop it.
    // Where the line is read on after the stop command, the parsers are left as they are: a
    // package half read now is completed by what follows, and handed on after the wait.
    const bool drains = takesLastPackages();
    if (isRunning() && !m_finishingRun && !drains) {
        const quint64 stops = m_stops;
        m_finishingRun = true;
        m_reader->finish();
        m_finishingRun = false;
        if (m_stops != stops)
            return;
    }
    ++m_stops;
    writeDebugLog(QStringLiteral("rs"));
    m_runWatch->stop();
    if (isRunning())
        endRunSteps();
    const bool sent = m_device->sendCommand(cmdStop);
    // A port still open that refused the command: the device may not have heard the stop,
    // and whoever tells the failure says so (a link that is gone keeps its own cause).
    if (!sent && m_device->isConnected() && !m_linkLost) {
        m_linkFailure = tr("The stop command could not be written to %1").arg(m_device->endpoint());
        m_replyCauseNoted = false;
    }
    if (sent && drains) {
        takeLastPackages();
    } else if (drains && isRunning()) {
        // No stop went out, so nothing is waited for: what the parsers hold is handed on now.
        m_takingLastPackages = true;
        m_reader->finish();
        m_takingLastPackages = false;
    }
    m_data->terminate();
    m_data->currentData.autoStartFlag = 0;
    m_settings->setU8(ParamOffset::writeData, 0);
    m_dataParams->setU8(ParamOffset::writeData, 0);
    emit completeRunStop(sent);
}

bool PKernel::takesLastPackages() const
{
    // Inside the routing of a package nothing more would be parsed before it returns, and a
    // replay has no line.
    return isRunning() && !m_destroying && !m_reader->isBusy() && !m_data->currentData.replayFlag
           && m_device->isConnected();
}

void PKernel::takeLastPackages()
{
    // What the device sent before it took the stop is still on its way over the line: it goes
    // to the run and its recording until the line has been quiet for a while.
    m_takingLastPackages = true;
    // Whoever asks during the wait (a tool window's timer, a menu action left enabled), the
    // link sends nothing but the stop: any other command would start the device again.
    QPointer<CommunicationDevice> line = m_device;
    line->stopOnly = true;
    QElapsedTimer clock;
    clock.start();
    qint64 lastArrival = 0;
    const QMetaObject::Connection arrivals =
        connect(m_device, &CommunicationDevice::received, this, [&] { lastArrival = clock.elapsed(); });
    // A device that goes on sending after the stop is not waited for beyond the bound.
    for (qint64 left = kStopQuietMs; left > 0 && isRunning() && m_device->isConnected();
         left = qMin(lastArrival + kStopQuietMs, qint64(kStopDrainBoundMs)) - clock.elapsed())
        waitProcessingEvents(int(left));
    disconnect(arrivals);
    if (isRunning())
        m_reader->finish();
    m_takingLastPackages = false;
    if (line)
        line->stopOnly = false;
    m_device->stopOnly = false;
}

void PKernel::emitCompleteRunVistrel(bool ok)
{
    emit completeRunVistrel(ok);
}

void PKernel::emitCompleteRunVistrel(const P_Begset &begset)
{
    emit completeRunVistrel(begset);
}

void PKernel::emitCompleteRunVistrel(const P_Data &data)
{
    emit completeRunVistrel(data);
}

void PKernel::emitCompleteRunAdcData(bool ok)
{
    emit completeRunAdcData(ok);
}

void PKernel::emitCompleteRunAdcData(const P_Data &data)
{
    emit completeRunAdcData(data);
}

void PKernel::emitCompleteRunStop(bool ok)
{
    emit completeRunStop(ok);
}

// --- settings and run operations -----------------------------------------------------------

bool PKernel::setWriteData(bool on)
{
    // The replay thread reads the switch once a record; it gets its own atomic copy.
    if (m_emulator)
        m_emulator->setWriteSwitch(on);
    m_settings->setU8(ParamOffset::writeData, on ? 1 : 0);
    m_dataParams->setU8(ParamOffset::writeData, on ? 1 : 0);
    return true;
}

bool PKernel::setRecordingAllowed(bool on)
{
    m_settings->setU8(ParamOffset::allowDataSaving, on ? 1 : 0);
    m_dataParams->setU8(ParamOffset::allowDataSaving, on ? 1 : 0);
    return true;
}

bool PKernel::setRunFolders(bool on)
{
    m_settings->setU8(ParamOffset::allowCreateSeparateRunFolder, on ? 1 : 0);
    m_dataParams->setU8(ParamOffset::allowCreateSeparateRunFolder, on ? 1 : 0);
    return true;
}

bool PKernel::setDebugLog(bool on)
{
    if (on) {
        m_settings->setU8(ParamOffset::enableDebugLog, 1);
        m_dataParams->setU8(ParamOffset::enableDebugLog, 1);
        writeDebugLog(QStringLiteral("log+"));
    } else {
        writeDebugLog(QStringLiteral("log-"));
        m_settings->setU8(ParamOffset::enableDebugLog, 0);
        m_dataParams->setU8(ParamOffset::enableDebugLog, 0);
    }
    return true;
}

QString PKernel::debugLogFileName()
{
    return PData::getDefaultDataFolder() + QStringLiteral("debug.log");
}

void PKernel::writeDebugLog(const QString &line)
{
    if (!m_settings || m_settings->u8(ParamOffset::allowDataSaving) == 0
        || m_settings->u8(ParamOffset::enableDebugLog) == 0)
        return;
    const QString folder = PData::getDefaultDataFolder();
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("debug.log"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << line << '\n';
}

void PKernel::clearDebugLog()
{
    QFile::remove(debugLogFileName());
}

void PKernel::setFireValues(double heading, double pitch, double roll)
{
    const double values[3] = {heading, pitch, roll};
    for (int i = 0; i < 3; ++i) {
        if (isNaN(values[i]))
            continue;
        m_data->currentData.fireValue[i] = values[i];
        m_data->currentData.fireCounter = 1;
    }
}

void PKernel::stampRecordFileName()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
    m_data->setTimeStamp(stamp);
    QString folder = PData::getDefaultDataFolder();
    if (m_settings->u8(ParamOffset::allowCreateSeparateRunFolder) != 0)
        folder += QStringLiteral("data") + stamp + QLatin1Char('/');
    m_data->setDataFolder(folder);
}

void PKernel::resetRecordFileName()
{
    m_data->setTimeStamp(QString());
    m_data->setDataFolder(PData::getDefaultDataFolder());
}

void PKernel::allowGettingSkips()
{
    m_getSkips = true;
}

bool PKernel::countRepeatedFormat(int format)
{
    bool repeated = false;
    if (format != m_lastIdentifiedFormat) {
        m_repeatCounter = 0;
    } else {
        ++m_repeatCounter;
        repeated = m_repeatCounter > 1;
    }
    m_lastIdentifiedFormat = format;
    return repeated;
}
