// The operator's settings around a field test's run, and how the run ended.
#include "fieldtests/fieldtestrun.h"

#include "decoding/pdata.h"
#include "fieldtests/fieldtestfailure.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"


FieldTestRun::FieldTestRun(PKernel *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel)
{
}

FieldTestRun::~FieldTestRun()
{
    disconnect(m_stopWatch);
    disconnect(m_linkWatch);
    giveBackSettings();
}

void FieldTestRun::keepSettings(bool runDuration)
{
    if (m_kept)
        return;
    const PParam *s = m_kernel->settings();
    m_format = s->u8(ParamOffset::outputDataFormat);
    m_requestMode = s->u8(ParamOffset::outputMode);
    m_duration = s->i32(ParamOffset::runDuration);
    m_keptDuration = runDuration;
    m_kept = true;
}

void FieldTestRun::giveBackSettings()
{
    if (!m_kept)
        return;
    PParam *s = m_kernel->settings();
    s->setOutputDataFormat(m_format);
    s->setRequestMode(m_requestMode);
    // An unlimited run (0) is put back too: a test's short run must not stay the operator's.
    if (m_keptDuration)
        s->setRunDuration(m_duration);
    m_kept = false;
}

void FieldTestRun::startBegun()
{
    m_starting = true;
    ++m_startId;
}

FieldTestRun::Open FieldTestRun::openLink(For what)
{
    const quint64 start = m_startId;
    m_refusal.clear();
    m_openFailure.clear();
    ++m_opening;
    const OwnedOpen open = openDeviceFor(m_kernel, this);
    if (open == OwnedOpen::OwnerGone)
        return Open::GivenUp;
    --m_opening;
    // A refused open leaves the link to the exchange that holds it: it is not this test's to
    // close, nor to send anything on.
    const bool refused = open == OwnedOpen::Refused;
    const bool wanted = what == For::Exchange || (m_starting && m_startId == start);
    if (wanted && refused) {
        m_refusal = m_kernel->deviceErrorString();
        return Open::Refused;
    }
    if (wanted) {
        if (open == OwnedOpen::PortFailed)
            m_openFailure = m_kernel->deviceErrorString();
        return Open::Go;
    }
    // A start begun again while this one's link opened has the link now.
    if (m_starting)
        return Open::GivenUp;
    if (!refused)
        m_kernel->closeDevice();
    return Open::GivenUp;
}

void FieldTestRun::begin()
{
    m_starting = false;
    m_on = true;
    m_stopAsked = false;
    m_endReason.clear();
    disconnect(m_stopWatch);
    disconnect(m_linkWatch);
    m_stopWatch = connect(m_kernel, &PKernel::completeRunStop, this, &FieldTestRun::completeRunStop);
    // Queued: the loss may be noticed inside a write of the kernel's, which must return before
    // the run is stopped.
    m_linkWatch = connect(m_kernel->device(), &CommunicationDevice::lost, this, &FieldTestRun::processLinkLost,
                          Qt::QueuedConnection);
    if (!m_kernel->isDeviceConnected())
        QMetaObject::invokeMethod(this, &FieldTestRun::processLinkLost, Qt::QueuedConnection);
}

void FieldTestRun::stop()
{
    if (!m_on)
        return;
    m_stopAsked = true;
    m_kernel->runStop();
}

void FieldTestRun::processLinkLost()
{
    if (!m_on)
        return;
    // The stop cannot go out; the kernel ends its run all the same, and says so.
    if (m_kernel->data()->currentData.runFlag)
        m_kernel->runStop();
    else
        completeRunStop(false);
}

void FieldTestRun::completeRunStop(bool sent)
{
    if (!m_on)
        return;
    using End = FieldTestFailure::RunEnd;
    QString reason;
    if (!sent)
        reason = FieldTestFailure::runEndText(*m_kernel, m_kernel->isDeviceConnected() ? End::StopNotSent : End::LinkLost);
    else if (!m_stopAsked)
        reason = FieldTestFailure::runEndText(
            *m_kernel, m_kernel->runEndNote().isEmpty() ? End::RunDuration : End::NoReport);
    end(reason);
}

void FieldTestRun::end(const QString &reason)
{
    m_on = false;
    m_stopAsked = false;
    m_endReason = reason;
    disconnect(m_stopWatch);
    disconnect(m_linkWatch);
    giveBackSettings();
    emit ended(reason.isEmpty());
}
