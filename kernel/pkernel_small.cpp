// The kernel's smallest device operations: the switches sent during a run, the two boot jumps,
// the heave-stand parameters and the raw-data entry. Also the helpers the chains of the other
// small operation files share.
#include "kernel/pkernel.h"

#include "decoding/pdata.h"
#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"

#include <cmath>

namespace {

// Counts the frame's bytes after the two sync bytes: type, a zero, this two-byte length, the
// command, two bytes each for amplitude and period, and the two of the sum, 1 + 1 + 2 + 1 + 2 + 2
// + 2 = 11. A field added to the frame changes it.
constexpr quint8 kHeaveStandLength = 11;

} // namespace

// --- shared steps ------------------------------------------------------------------------------

bool PKernel::afterStopNow(bool ok, const char *step2, Completion complete)
{
    // The slot text must be the one the chain gave to stopThen. Left connected, a later
    // completeRunStop would enter this chain again.
    dropPrerequisite(SIGNAL(completeRunStop(bool)), step2);
    resetStep();
    if (!ok) {
        // Reports the failure itself, so a caller does nothing more on false than skip its next
        // step.
        emit(this->*complete)(false);
        return false;
    }
    return true;
}

// Sends the command and, if frame is not empty, the frame right behind it, then waits for step4
// or, after timeoutMs, step5. On false, complete has already been reported through finish; true
// means only that the bytes went out and the wait is armed.
bool PKernel::sendWithTimeout(quint8 command, const QByteArray &frame, int timeoutMs, const char *step4,
                              const char *step5, Completion complete)
{
    resetStep();
    m_reader->reset();
    // Replies are routed before anything is sent, so a quick answer already finds its slot.
    routeReplies(step4);
    if (!m_device->sendCommand(command)) {
        finish(complete, false);
        return false;
    }
    m_lastCommandChecksum = m_device->lastChecksum;
    if (!frame.isEmpty()) {
        // With a frame behind the command, the frame's own sum, its last two bytes, replaces the
        // command's as the one remembered.
        m_lastCommandChecksum = telvWordAt(frame, int(frame.size()) - 2);
        if (!m_device->writeRaw(frame.constData(), int(frame.size()))) {
            finish(complete, false);
            return false;
        }
        noteWentOut(command);
    }
    armReply(timeoutMs, step5, awaitedReplySize(command));
    return true;
}

// --- switches ----------------------------------------------------------------------------------

void PKernel::sendSwitch(quint8 command)
{
    // Nothing waits for an answer: on a closed link the command is lost, as the operator's
    // tool-bar action has no way to report it.
    m_device->sendCommand(command);
}

// Like the other switches here, it goes out without takeOver or a stop, so the steps and routing
// of a run in progress stay as they are.
void PKernel::switchGnssOn()
{
    sendSwitch(cmdGnssOn);
}

void PKernel::switchGnssOff()
{
    sendSwitch(cmdGnssOff);
}

void PKernel::startVG3DClb()
{
    sendSwitch(cmdVG3DClbStart);
    // Cleared whether or not the command went out, since sendSwitch drops the result.
    m_data->currentData.clbStateFlag = 0;
}

void PKernel::stopVG3DClb()
{
    sendSwitch(cmdVG3DClbStop);
}

void PKernel::startOdometerClb()
{
    sendSwitch(cmdOdometerClbStart);
}

void PKernel::stopOdometerClb()
{
    sendSwitch(cmdOdometerClbStop);
    m_data->currentData.clbStateFlag = 1;
}

void PKernel::pppSeedStore()
{
    sendSwitch(cmdPppSeedStore);
}

void PKernel::pppSeedRestore()
{
    sendSwitch(cmdPppSeedRestore);
}

void PKernel::pppSeedClear()
{
    sendSwitch(cmdPppSeedClear);
}

void PKernel::stopMagAutoClb()
{
    sendSwitch(cmdStopMagAutoClb);
}

// Enters the reader through receiveData, the slot a run connects to the device's received signal,
// so logged bytes are parsed as live ones are. An empty array must not be passed before the log's
// end.
void PKernel::pushRawData(const QByteArray &bytes)
{
    // The empty chunk at the end of the log: nothing more will come.
    if (bytes.isEmpty())
        m_reader->finish();
    else
        m_reader->receiveData(bytes);
}

// --- boot jumps --------------------------------------------------------------------------------

void PKernel::bootJumpStep4(const QByteArray &package, Completion complete)
{
    // Frames of other sizes are passed over and leave the wait running; the first of
    // acknowledgement size ends the operation, as success or failure.
    if (package.size() != kTelvAckFrameSize)
        return;
    finish(complete, acknowledgedBy(package));
}

// Stops the device first, then sends the jump from step 3. Step 4 takes the reply and step 5 the
// timeout, and a failed stop ends the chain in step 2.
void PKernel::runBootJump()
{
    takeOver();
    runBootJumpStep1();
}

void PKernel::runBootJumpStep1()
{
    stopThen(SLOT(runBootJumpStep2(bool)));
}

void PKernel::runBootJumpStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(runBootJumpStep2(bool)), &PKernel::completeRunBootJump))
        runBootJumpStep3();
}

void PKernel::runBootJumpStep3()
{
    sendCommandStep(cmdBootJump, SLOT(runBootJumpStep4(QByteArray)), SLOT(runBootJumpStep5()),
                    &PKernel::completeRunBootJump);
}

void PKernel::runBootJumpStep4(const QByteArray &package)
{
    bootJumpStep4(package, &PKernel::completeRunBootJump);
}

void PKernel::runBootJumpStep5()
{
    finish(&PKernel::completeRunBootJump, false);
}

// Same chain as runBootJump, with slots and a completion signal of its own, because connections
// are made and dropped by slot name.
void PKernel::runUbloxBootJump()
{
    takeOver();
    runUbloxBootJumpStep1();
}

void PKernel::runUbloxBootJumpStep1()
{
    stopThen(SLOT(runUbloxBootJumpStep2(bool)));
}

void PKernel::runUbloxBootJumpStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(runUbloxBootJumpStep2(bool)), &PKernel::completeRunUbloxBootJump))
        runUbloxBootJumpStep3();
}

void PKernel::runUbloxBootJumpStep3()
{
    sendCommandStep(cmdUbloxBootJump, SLOT(runUbloxBootJumpStep4(QByteArray)), SLOT(runUbloxBootJumpStep5()),
                    &PKernel::completeRunUbloxBootJump);
}

void PKernel::runUbloxBootJumpStep4(const QByteArray &package)
{
    bootJumpStep4(package, &PKernel::completeRunUbloxBootJump);
}

void PKernel::runUbloxBootJumpStep5()
{
    finish(&PKernel::completeRunUbloxBootJump, false);
}

// --- heave stand -------------------------------------------------------------------------------

QByteArray PKernel::heaveStandFrame(qint16 amplitude, float period)
{
    // Hundredths of a second, halves up; a value outside the field keeps its low 16 bits, and
    // one that is no number goes as 0 so the conversion is always defined.
    double hundredths = std::floor(double(period) * 100.0 + 0.5);
    // Checked after the scaling, which carries a NaN or infinite period through.
    if (!std::isfinite(hundredths))
        hundredths = 0;
    // 12.5 s gives 1250, 700 s gives 70000 - 65536 = 4464, and -1 s gives -100, kept as 65436. The
    // fmod comes first so that the value fits qint64 however large the period is.
    const quint16 periodWord = quint16(qint64(std::fmod(hundredths, 65536.0)) & 0xFFFF);
    QByteArray frame;
    frame.reserve(13);
    frame.append(char(kTelvSync1)).append(char(kTelvSync2)).append(char(kTelvTypeDevice)).append('\0');
    frame.append(char(kHeaveStandLength)).append('\0');
    frame.append(char(cmdHeaveStandParameters));
    // Low byte first, negatives in two's complement: -2 goes out as FE FF.
    frame.append(char(quint16(amplitude) & 0xFF)).append(char(quint16(amplitude) >> 8));
    frame.append(char(periodWord & 0xFF)).append(char(periodWord >> 8));
    // Holds bytes 11 and 12 for the sum, which is written over them once it is computed.
    frame.append(2, '\0');
    const quint16 sum = telvFrameChecksum(frame.constData(), int(frame.size()));
    frame[11] = char(sum & 0xFF);
    frame[12] = char(sum >> 8);
    return frame;
}

void PKernel::writeHeaveStandParameters(qint16 amplitude, float period)
{
    takeOver();
    // Kept in members because the frame is built only in step 3, after the stop has completed
    // through a signal.
    m_heaveStandAmplitude = amplitude;
    m_heaveStandPeriod = period;
    writeHeaveStandParametersStep1();
}

void PKernel::writeHeaveStandParametersStep1()
{
    stopThen(SLOT(writeHeaveStandParametersStep2(bool)));
}

void PKernel::writeHeaveStandParametersStep2(bool ok)
{
    if (afterStopNow(ok, SLOT(writeHeaveStandParametersStep2(bool)), &PKernel::completeWriteHeaveStandParameters))
        writeHeaveStandParametersStep3();
}

void PKernel::writeHeaveStandParametersStep3()
{
    const QByteArray frame = heaveStandFrame(m_heaveStandAmplitude, m_heaveStandPeriod);
    // Offset 11 is where heaveStandFrame put the sum. It is taken from the frame because no
    // sendCommand runs here to supply one.
    m_lastCommandChecksum = telvWordAt(frame, 11);
    resetStep();
    m_reader->reset();
    routeReplies(SLOT(writeHeaveStandParametersStep4(QByteArray)));
    // The stand takes the frame itself; there is no command frame before it.
    if (!m_device->writeRaw(frame.constData(), int(frame.size()))) {
        finish(&PKernel::completeWriteHeaveStandParameters, false);
        return;
    }
    noteWentOut(cmdHeaveStandParameters);
    armReply(replyTimeout(cmdHeaveStandParameters), SLOT(writeHeaveStandParametersStep5()),
             awaitedReplySize(cmdHeaveStandParameters));
}

void PKernel::writeHeaveStandParametersStep4(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    finish(&PKernel::completeWriteHeaveStandParameters, acknowledgedBy(package));
}

void PKernel::writeHeaveStandParametersStep5()
{
    finish(&PKernel::completeWriteHeaveStandParameters, false);
}
