// COM1 baud-rate chains of the kernel: switching the device's data port to the rate of its
// block, and finding the rate at which the device answers.
#include "kernel/pkernel.h"

#include "link/communicationdevice.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "params/pparam.h"

namespace {

constexpr int kCheckTryMs = 300;
constexpr int kCheckNextTryMs = 10;

} // namespace

// --- change ------------------------------------------------------------------------------------

void PKernel::runChangeCOM1bps()
{
    takeOver();
    runChangeCOM1bpsStep1();
}

void PKernel::runChangeCOM1bpsStep1()
{
    sendWithTimeout(cmdChangeCOM1bps, QByteArray(), m_timeouts.baudChangeTimeout,
                    SLOT(runChangeCOM1bpsStep2(QByteArray)), SLOT(runChangeCOM1bpsStep3()),
                    &PKernel::completeChangeCOM1bps);
}

void PKernel::runChangeCOM1bpsStep2(const QByteArray &package)
{
    if (package.size() != kTelvAckFrameSize)
        return;
    resetStep();
    if (!acknowledgedBy(package)) {
        emit completeChangeCOM1bps(false);
        return;
    }
    // The program follows the device at the next opening of the link.
    m_settings->setU8(ParamOffset::portBaudCode, m_settings->u8(ParamOffset::COM1_bps_TELV));
    emit completeChangeCOM1bps(true);
}

void PKernel::runChangeCOM1bpsStep3()
{
    finish(&PKernel::completeChangeCOM1bps, false);
}

// --- check -------------------------------------------------------------------------------------

void PKernel::runCheckCOM1bps()
{
    takeOver();
    m_baudSearch = true;
    runCheckCOM1bpsStep1();
}

void PKernel::runCheckCOM1bpsStep1()
{
    // The step timer repeats, and opening a serial link processes events while it waits.
    resetStep();
    if (!openLink()) {
        m_baudSearch = false;
        m_settings->setDefaultPortBaudCode();
        resetStep();
        emit completeCheckCOM1bps(false);
        return;
    }
    m_reader->reset();
    routeReplies(SLOT(runCheckCOM1bpsStep2(QByteArray)));
    // A command that did not go out gets no answer: the try ends at its time-out as a silent one.
    m_device->sendCommand(cmdCheckCOM1bps);
    m_lastCommandChecksum = m_device->lastChecksum;
    armReply(kCheckTryMs, SLOT(runCheckCOM1bpsStep3()), awaitedReplySize(cmdCheckCOM1bps));
}

void PKernel::runCheckCOM1bpsStep2(const QByteArray &package)
{
    // At a wrong rate the line carries garbage: only the acknowledgement itself ends the try.
    if (package.size() != kTelvAckFrameSize || !isTelvAcknowledgement(package, m_lastCommandChecksum))
        return;
    m_baudSearch = false;
    finish(&PKernel::completeCheckCOM1bps, true);
}

void PKernel::runCheckCOM1bpsStep3()
{
    resetStep();
    const int code = m_settings->u8(ParamOffset::portBaudCode);
    if (m_baudSearch) {
        m_baudSearch = false;
        m_settings->setU8(ParamOffset::portBaudCode, quint8(m_settings->firstSearchBaudCode()));
    } else if (code >= m_settings->lastSearchBaudCode()) {
        m_settings->setDefaultPortBaudCode();
        emit completeCheckCOM1bps(false);
        return;
    } else {
        m_settings->setU8(ParamOffset::portBaudCode, quint8(code + 1));
    }
    // The short gap lets the link just retired go first. It runs on the step timer, so an
    // operation started in between ends the search instead of meeting a link reopened under it.
    armStep(kCheckNextTryMs, SLOT(runCheckCOM1bpsStep1()));
}
