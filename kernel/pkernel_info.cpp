// Device information and test chains of the kernel: firmware version, device information,
// built-in test (also during a run), self test and the low-power switches.
#include "kernel/pkernel.h"

#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/pparam.h"

#include <QDebug>

#include <cstring>

namespace {

// Runs the device's information and test requests as chains of numbered slots. A public method
// takes the link over, step 1 stops the data output, step 2 handles the outcome of the stop, step
// 3 sends the command, step 4 takes the reply and step 5 ends the chain as failed when no reply
// came. Each chain reports through its own complete signal. The built-in test can also run beside
// a data run, and then it must leave the run's connections and parser in place.
constexpr int kPayloadOffset = 6;

// Joins two 16-bit words, low word first: 0x5678 followed by 0x1234 gives 0x12345678. The high
// word is widened before the shift, so its top bit cannot run into the sign of an int. The caller
// must have checked the frame's size.
quint32 wordPayload(const QByteArray &frame)
{
    return quint32(telvWordAt(frame, kPayloadOffset)) | (quint32(telvWordAt(frame, kPayloadOffset + 2)) << 16);
}

} // namespace

// --- firmware version ------------------------------------------------------------------------

void PKernel::runFirmware()
{
    takeOver();
    runFirmwareStep1();
}

// Chains that need the version first, such as vistrelParamReadStep1, enter here, because they have
// already taken the link over.
void PKernel::runFirmwareStep1()
{
    stopThen(SLOT(runFirmwareStep2(bool)));
}

void PKernel::runFirmwareStep2(bool ok)
{
    afterStop(ok, SLOT(runFirmwareStep2(bool)), SLOT(runFirmwareStep3()), &PKernel::completeRunFirmware);
}

void PKernel::runFirmwareStep3()
{
    sendCommandStep(cmdFirmware, SLOT(runFirmwareStep4(QByteArray)), SLOT(runFirmwareStep5()),
                    &PKernel::completeRunFirmware);
}

void PKernel::runFirmwareStep4(const QByteArray &package)
{
    // A package of another size is not the reply; returning leaves the wait running for the next
    // one.
    if (package.size() != replySize(cmdFirmware))
        return;
    // A package of the right size ends the chain either way: a damaged one reports failure at once
    // and the stored version stays.
    const bool ok = isValidTelvFrame(package);
    if (ok)
        m_dataParams->setFirmwareVersion(package.mid(kPayloadOffset, kFirmwareVersionSize));
    finish(&PKernel::completeRunFirmware, ok);
}

void PKernel::runFirmwareStep5()
{
    finish(&PKernel::completeRunFirmware, false);
}

// --- device information ----------------------------------------------------------------------

void PKernel::runDevInfo()
{
    takeOver();
    runDevInfoStep1();
}

void PKernel::runDevInfoStep1()
{
    stopThen(SLOT(runDevInfoStep2(bool)));
}

void PKernel::runDevInfoStep2(bool ok)
{
    afterStop(ok, SLOT(runDevInfoStep2(bool)), SLOT(runDevInfoStep3()), &PKernel::completeRunDevInfo);
}

void PKernel::runDevInfoStep3()
{
    sendCommandStep(cmdDevInfo, SLOT(runDevInfoStep4(QByteArray)), SLOT(runDevInfoStep5()),
                    &PKernel::completeRunDevInfo);
}

void PKernel::runDevInfoStep4(const QByteArray &package)
{
    if (package.size() != replySize(cmdDevInfo))
        return;
    const bool ok = isValidTelvFrame(package);
    if (ok) {
        P_DeviceInfo info;
        // The size test above guarantees that the bytes copied are there. The information is
        // replaced as a whole, and only from a valid frame.
        std::memcpy(info.bytes, package.constData() + kPayloadOffset, kDeviceInfoSize);
        m_dataParams->setDeviceInfo(info);
    }
    finish(&PKernel::completeRunDevInfo, ok);
}

void PKernel::runDevInfoStep5()
{
    finish(&PKernel::completeRunDevInfo, false);
}

// --- self test -------------------------------------------------------------------------------

void PKernel::runDeviceSelfTest()
{
    takeOver();
    runDeviceSelfTestStep1();
}

void PKernel::runDeviceSelfTestStep1()
{
    stopThen(SLOT(runDeviceSelfTestStep2(bool)));
}

void PKernel::runDeviceSelfTestStep2(bool ok)
{
    afterStop(ok, SLOT(runDeviceSelfTestStep2(bool)), SLOT(runDeviceSelfTestStep3()), &PKernel::completeRunDeviceSelfTest);
}

void PKernel::runDeviceSelfTestStep3()
{
    sendCommandStep(cmdDeviceSelfTest, SLOT(runDeviceSelfTestStep4(QByteArray)), SLOT(runDeviceSelfTestStep5()),
                    &PKernel::completeRunDeviceSelfTest);
}

void PKernel::runDeviceSelfTestStep4(const QByteArray &package)
{
    if (package.size() != replySize(cmdDeviceSelfTest))
        return;
    const bool ok = isValidTelvFrame(package);
    if (ok) {
        P_DeviceSelfTestPl payload;
        // The size test and isValidTelvFrame come before this read; the result goes to the
        // measured data, not to the parameters.
        payload.word = wordPayload(package);
        m_data->setDeviceSelfTestPayload(payload);
    }
    finish(&PKernel::completeRunDeviceSelfTest, ok);
}

void PKernel::runDeviceSelfTestStep5()
{
    finish(&PKernel::completeRunDeviceSelfTest, false);
}

// --- built-in test ---------------------------------------------------------------------------

void PKernel::runGetBit()
{
    if (m_takingLastPackages) {
        // The stop is taking the run's last frames: the test would go out after the stop and
        // its reply routing would give up a frame half read. Refused, with the parsers as they are.
        emit completeRunGetBit(false);
        return;
    }
    if (isRunning()) {
        // The data output goes on: no stop command, and the run's routing stays in place.
        dropPrerequisites();
        // Enters the chain at the sending step, past the takeover and the stop that would end the
        // run.
        runGetBitStep3();
        return;
    }
    takeOver();
    runGetBitStep1();
}

void PKernel::runGetBitStep1()
{
    stopThen(SLOT(runGetBitStep2(bool)));
}

void PKernel::runGetBitStep2(bool ok)
{
    afterStop(ok, SLOT(runGetBitStep2(bool)), SLOT(runGetBitStep3()), &PKernel::completeRunGetBit);
}

void PKernel::runGetBitStep3()
{
    // Decides how much may be torn down: with a run active, the step state and the receiver
    // connection belong to the run as well.
    const bool running = isRunning();
    if (running) {
        // Only this chain's own earlier request goes; the run's receiver stays connected.
        disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runGetBitStep4(QByteArray)));
    } else {
        resetStep();
    }
    m_reader->reset();
    if (running) {
        // The reset leaves the default parsers; the run's own format needs its parser back,
        // or its packages stop being cut while the request is out.
        m_reader->addParserForFormat(m_dataParams->outputDataFormat());
    } else {
        connect(m_device, &CommunicationDevice::received, m_reader, &PCommandsDataReader::receiveData);
    }
    // During a run this slot sees the run's packages too, and step 4 has to pick its reply out of
    // them.
    connect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runGetBitStep4(QByteArray)));
    if (!m_device->sendCommand(cmdGetBit)) {
        // Undo the set-up before reporting, so that a run continues with its own parser even
        // though nothing was sent.
        if (running)
            endGetBitDuringRun();
        else
            resetStep();
        emit completeRunGetBit(false);
        return;
    }
    m_lastCommandChecksum = m_device->lastChecksum;
    armReply(replyTimeout(cmdGetBit), SLOT(runGetBitStep5()), awaitedReplySize(cmdGetBit));
}

// Takes the request out of a run: removes this chain's reply slot, ends the wait and gives the
// reader the run's format again. The parser must be added after the reset, which would drop it.
void PKernel::endGetBitDuringRun()
{
    disconnect(m_reader, SIGNAL(selectedNextPackage(QByteArray)), this, SLOT(runGetBitStep4(QByteArray)));
    stopStep();
    m_reader->reset();
    m_reader->addParserForFormat(m_dataParams->outputDataFormat());
}

void PKernel::runGetBitStep4(const QByteArray &package)
{
    // The run's data packages arrive here as well and are passed over by their size, without
    // ending the wait.
    if (package.size() != replySize(cmdGetBit))
        return;
    const bool ok = isValidTelvFrame(package);
    if (ok) {
        P_GetBitPl payload;
        payload.word = wordPayload(package);
        m_data->setGetBit(payload);
    }
    // Asked anew and not remembered from step 3, since the run may have ended while the request
    // was out.
    if (isRunning())
        endGetBitDuringRun();
    else
        resetStep();
    // Sent after the clean-up, so a slot that starts another chain from this signal does not have
    // it torn down on return.
    emit completeRunGetBit(ok);
}

void PKernel::runGetBitStep5()
{
    if (isRunning())
        endGetBitDuringRun();
    else
        resetStep();
    emit completeRunGetBit(false);
}

// --- low power -------------------------------------------------------------------------------

void PKernel::runLowPowerOn()
{
    // No stop, no wait and no reply: the signal tells whether the command could be sent, not
    // whether the device acted on it.
    emit completeRunLowPowerOn(m_device->sendCommand(cmdLowPowerOn));
}

void PKernel::runLowPowerOff()
{
    emit completeRunLowPowerOff(m_device->sendCommand(cmdLowPowerOff));
}
