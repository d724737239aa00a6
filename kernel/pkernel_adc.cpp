// The ADC data run: the device streams its raw converter codes in 30-byte frames.
#include "kernel/pkernel.h"

#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/prunwatch.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <cstring>

namespace {

constexpr quint8 kAdcStartCommand = 0x06;
constexpr int kAdcFrameSize = 30;
constexpr int kPauseMs = 100;
constexpr int kAckTimeoutMs = 1000;

} // namespace

// Chain: parameter read, pause, start command, acknowledgement, then data frames until the run
// ends. completeRunAdcData(bool) reports the start; the same signal name later carries output
// data.
void PKernel::runAdcData()
{
    takeOver();
    m_runStarting = true;
    writeDebugLog(QStringLiteral("ra"));
    m_getSkips = true;
    runAdcDataStep1();
}

void PKernel::runAdcDataStep1()
{
    connectPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(runAdcDataStep2(bool)));
    paramReadStep1();
}

void PKernel::runAdcDataStep2(bool ok)
{
    dropPrerequisite(SIGNAL(completeParamRead(bool)), SLOT(runAdcDataStep2(bool)));
    resetStep();
    if (!ok) {
        m_runStarting = false;
        emit completeRunAdcData(false);
        return;
    }
    armStep(kPauseMs, SLOT(runAdcDataStep3()));
}

void PKernel::runAdcDataStep3()
{
    // The step timer repeats, so it must be stopped here or the pause would fire again and send a
    // second start command.
    resetStep();
    m_reader->reset();
    connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData);
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runAdcDataStep4(QByteArray)));
    if (!m_device->sendCommand(kAdcStartCommand)) {
        resetStep();
        m_runStarting = false;
        emit completeRunAdcData(false);
        return;
    }
    // Kept after sending, so that the reply can be matched to this very command.
    m_lastCommandChecksum = m_device->lastChecksum;
    armReply(kAckTimeoutMs, SLOT(runAdcDataStep5()), kTelvAckFrameSize);
}

void PKernel::runAdcDataStep4(const QByteArray &package)
{
    // Other packages are passed over without touching the time-out, which goes on running towards
    // step 5.
    if (!isStartAckCandidate(package))
        return;
    m_runStarting = false;
    if (!acknowledgedBy(package)) {
        abandonStart();
        emit completeRunAdcData(false);
        return;
    }
    stopStep();
    m_data->currentData.runFlag = 1;
    watchRun(true);
    // Whatever the reader holds from before the start goes.
    m_reader->reset();
    // The slots are swapped before success is reported. With step 4 still attached, data frames
    // would also be tested as start acknowledgements; a doubled step 6 would process each frame
    // twice.
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runAdcDataStep4(QByteArray)));
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runAdcDataStep6(QByteArray)),
            Qt::UniqueConnection);
    emit completeRunAdcData(true);
}

void PKernel::runAdcDataStep5()
{
    abandonStart();
    emit completeRunAdcData(false);
}

void PKernel::runAdcDataStep6(const QByteArray &package)
{
    // Called before the frame is checked, so even a package rejected below counts as a sign of
    // life.
    m_runWatch->dataArrived();
    handOverSkippedBytes();
    // Size and validity are settled before the copy, as memcpy checks no bounds itself.
    if (package.size() != kAdcFrameSize || !isValidTelvFrame(package))
        return;
    P_RunAdcDataPl payload;
    std::memcpy(&payload, package.constData() + kTelvFrameHeaderSize, sizeof payload);
    m_data->setAdcData(payload);
    if (m_data->updateOutputData())
        emit completeRunAdcData(m_data->outputData);
    if (m_dataParams->u8(ParamOffset::writeData) != 0)
        m_data->recordAdcData();
    // Tested last, so the frame in hand is still decoded, reported and recorded before the run is
    // closed.
    if (!isRunning())
        endRun(SLOT(runAdcDataStep6(QByteArray)));
}
