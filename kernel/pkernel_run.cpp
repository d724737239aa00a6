// The data-output run: the parameter read, the start command and its acknowledgement, the
// request (polling) mode and the fire measurement. The routing of the packages that follow is
// in pkernel_routing.cpp.
#include "kernel/pkernel.h"

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "kernel/prunwatch.h"
#include "kernel/pseatexcombineddatachecker.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "link/telv_packageparser.h"
#include "protocol/telvframe.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kReportWaitPackages = 10;
constexpr int kStartPauseMs = 200;
constexpr int kAckTimeoutMs = 1000;
constexpr int kPollMs = 20;

} // namespace

void PKernel::runVistrel()
{
    takeOver();
    m_runStarting = true;
    m_runEndNote.clear();
    writeDebugLog(QStringLiteral("rp"));
    m_getSkips = true;
    m_reader->resetSkipCount();
    m_runFrameIdentifier = -1;
    runVistrelStep1();
}

void PKernel::runVistrelStep1()
{
    connectPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(runVistrelStep2(bool)));
    paramReadStep1();
}

void PKernel::runVistrelStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(runVistrelStep2(bool)));
    resetStep();
    if (!ok) {
        m_runStarting = false;
        emit completeRunVistrel(false);
        return;
    }
    m_data->curParamChanged();
    m_reportWaitCounter = kReportWaitPackages;
    armStep(m_timeouts.settled(kStartPauseMs), SLOT(runVistrelStep5()));
}

void PKernel::runVistrelStep3()
{
}

void PKernel::runVistrelStep4(bool)
{
}

void PKernel::runVistrelStep5()
{
    const bool requestMode = m_dataParams->u8(ParamOffset::outputMode) != 0;
    const quint8 command = requestMode ? requestStartCommand() : currentStartCommand();
    resetStep();
    m_reader->reset();
    m_reader->addParserForFormat(m_dataParams->outputDataFormat());
    connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData);
    if (requestMode)
        connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runVistrelStep51(QByteArray)));
    else
        connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runVistrelStep6(QByteArray)));
    // A start command that did not go out cannot be acknowledged: the run fails now.
    if (!m_device->sendCommand(command)) {
        resetStep();
        m_runStarting = false;
        emit completeRunVistrel(false);
        return;
    }
    m_lastCommandChecksum = m_device->lastChecksum;
    armReply(kAckTimeoutMs, SLOT(runVistrelStep7()), kTelvAckFrameSize);
}

void PKernel::runVistrelStep6(const QByteArray &package)
{
    checkAndNotifyDeviceIsStarted(package, this, SLOT(runVistrelStep6(QByteArray)));
}

void PKernel::runVistrelStep51(const QByteArray &package)
{
    checkAndNotifyDeviceIsStarted(package, this, SLOT(runVistrelStep51(QByteArray)));
}

void PKernel::checkAndNotifyDeviceIsStarted(const QByteArray &package, QObject *receiver, const char *slot)
{
    if (isStartAckCandidate(package))
        checkDataStartAck(package, receiver, slot);
}

bool PKernel::isStartAckCandidate(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return false;
    // A device frame whose header came right and whose checksum did not is the acknowledgement
    // damaged on its way. Another maker's 10-byte packet (a Simrad attitude packet of a device
    // already streaming) is data, not a refusal.
    if (TELV_PackageParser::isDamagedFrame(package)) {
        replyDamaged(int(package.size()));
        return false;
    }
    return isValidTelvFrame(package);
}

void PKernel::abandonStart()
{
    m_runStarting = false;
    resetStep();
    // Sent as it is, whatever the device does with it: no frame of the run is awaited, so a
    // device gone silent holds nothing up. A stop is the one command a link taking a stopped
    // run's last frames still sends.
    writeDebugLog(QStringLiteral("rs"));
    m_device->sendCommand(cmdStop);
    m_reader->reset();
}

void PKernel::checkDataStartAck(const QByteArray &package, QObject *receiver, const char *slot)
{
    m_runStarting = false;
    if (!acknowledgedBy(package)) {
        abandonStart();
        emit completeRunVistrel(false);
        return;
    }
    stopStep();
    m_data->currentData.runFlag = 1;
    // In request mode the device sends only when asked: its quiet is no silence.
    watchRun(m_dataParams->u8(ParamOffset::outputMode) == 0);
    awaitRequestModeReport();
    m_tss1Checker->reset();
    m_seatexChecker->reset();
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), receiver, slot);
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runVistrelStep8(QByteArray)),
            Qt::UniqueConnection);
    emit completeRunVistrel(true);
}

void PKernel::runVistrelStep7()
{
    abandonStart();
    emit completeRunVistrel(false);
}

void PKernel::runVistrelStep52()
{
    m_runStarting = false;
    stopStep();
    m_data->currentData.runFlag = 1;
    watchRun(m_dataParams->u8(ParamOffset::outputMode) == 0);
    awaitRequestModeReport();
    emit completeRunVistrel(true);
    connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData,
            Qt::UniqueConnection);
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runVistrelStep8(QByteArray)),
            Qt::UniqueConnection);
}

// --- request mode ------------------------------------------------------------------------------

qint64 PKernel::initialAlignmentMs(const PParam &d)
{
    double seconds = d.u16(ParamOffset::t_ia);
    if (d.u8(ParamOffset::Estimator) == 1 || d.u16(ParamOffset::cor_H) == 5 || d.u16(ParamOffset::cor_A) == 5) {
        // A damaged block's estimation time (not finite, or below zero) counts as none: it must
        // neither make the alignment endless nor cut it shorter than t_ia.
        const float estimation = d.f32(ParamOffset::T_est);
        if (std::isfinite(estimation) && estimation > 0)
            seconds = std::trunc(seconds + double(estimation));
    }
    return qint64(std::clamp(seconds, 0.0, double(INT_MAX / 1000))) * 1000;
}

void PKernel::awaitRequestModeReport()
{
    m_reportWait.stop();
    // A continuous run gives up its report after ten other packages; a request-mode device
    // sends nothing before its report, so its wait is bounded by the time its initial
    // alignment takes instead. Block type 2 and format 67 await no report.
    if (m_dataParams->u8(ParamOffset::outputMode) == 0 || m_data->currentData.begsetReceived
        || m_dataParams->u8(ParamOffset::InitAlign_block_type) == 2
        || m_dataParams->outputDataFormat() == odfHARVELGAData)
        return;
    m_reportWait.start(int(qMin<qint64>(initialAlignmentMs(*m_dataParams) + kReportMarginMs, INT_MAX)));
}

void PKernel::runVistrelNoReport()
{
    if (!runAsksForData() || m_data->currentData.begsetReceived)
        return;
    // Ended as a continuous run whose report never comes is: with the stop command, saying why.
    resetStep();
    writeDebugLog(QStringLiteral("rp: no report"));
    m_runEndNote = tr("Run stopped: the device sent no initial-alignment report.");
    runStop();
}

void PKernel::runVistrelRequest()
{
    armStep(kPollMs, SLOT(runVistrelRequestStep2()));
}

void PKernel::runVistrelRequestStep1()
{
    armStep(kPollMs, SLOT(runVistrelRequestStep2()));
}

void PKernel::runVistrelRequestStep2()
{
    stopStep();
    // A poll to a device that was told to stop would start its output again.
    if (!runAsksForData())
        return;
    m_device->sendCommand(currentStartCommand());
    if (isPolledFormat() && !m_data->currentData.wasComplete())
        armStep(kPollMs, SLOT(runVistrelRequestStep3()));
}

void PKernel::runVistrelRequestStep3()
{
    stopStep();
    if (runAsksForData() && isPolledFormat() && !m_data->currentData.wasComplete())
        armStep(kPollMs, SLOT(runVistrelRequestStep2()));
}

// --- fire measurement --------------------------------------------------------------------------

void PKernel::runVistrelFire(int ms, double heading, double pitch, double roll)
{
    m_data->testSnapshot.targetHeading = float(heading);
    m_data->testSnapshot.targetPitch = float(pitch);
    m_data->testSnapshot.targetRoll = float(roll);
    runVistrelFireStep1(ms);
}

void PKernel::runVistrelFireStep1(int ms)
{
    m_data->setHistoryCollection(true);
    armStep(qMax(0, ms), SLOT(runVistrelFireStep2()));
}

void PKernel::runVistrelFireStep2()
{
    stopStep();
    m_data->setHistoryCollection(false);
    m_data->averageHistoryData();
    emit completeRunVistrelFire(m_data->recordTestFullData());
}
