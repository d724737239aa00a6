// Heave-stand test controller.
#include "fieldtests/heavetest.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QPointer>

namespace {
constexpr quint8 kFormatCalibrHR = 38; // odfTessary_CalibrHROutput: heave value
constexpr quint8 kFormatOPVT2AHR = 30; // odfTelvOPVT2AHROutput: height
} // namespace

HeaveTest::HeaveTest(PKernel *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel), m_run(kernel)
{
    connect(&m_run, &FieldTestRun::ended, this, &HeaveTest::runEnded);
}

HeaveTest::~HeaveTest()
{
    // Torn down in the midst of its start (its window gone without a close): the start goes no
    // further. A link still opening is closed by the step that opens it, as that returns.
    if (!m_run.isStarting() || m_run.isOpening())
        return;
    m_run.giveUpStart();
    disconnect(this, &HeaveTest::heaveStandParametersWritten, this, &HeaveTest::startHeaveTestStep2);
    dropKernelConnections();
    m_kernel->runStop();
    m_kernel->closeDevice();
}

quint16 HeaveTest::outputRate() const
{
    return m_kernel->dataParams()->u16(ParamOffset::f_out);
}

void HeaveTest::dropKernelConnections()
{
    disconnect(m_kernel, nullptr, this, nullptr);
}

void HeaveTest::start()
{
    m_startFailure.clear();
    m_run.startBegun();
    startHeaveTestStep1();
}

void HeaveTest::startHeaveTestStep1()
{
    connect(this, &HeaveTest::heaveStandParametersWritten, this, &HeaveTest::startHeaveTestStep2);
    writeHeaveStandParameters();
}

void HeaveTest::writeHeaveStandParameters()
{
    // Only this controller's connections go: another window's may stand beside them.
    dropKernelConnections();
    connect(m_kernel, &PKernel::completeWriteHeaveStandParameters, this,
            &HeaveTest::completeWriteHeaveStandParametersFromKernel);
    const FieldTestRun::Open open = m_run.openLink();
    if (open != FieldTestRun::Open::Go) {
        if (open == FieldTestRun::Open::Refused)
            refuseStart();
        return;
    }
    m_kernel->writeHeaveStandParameters(qint16(qBound(-32768, m_amplitude, 32767)), m_period);
}

void HeaveTest::completeWriteHeaveStandParametersFromKernel(bool ok)
{
    disconnect(m_kernel, &PKernel::completeWriteHeaveStandParameters, this,
               &HeaveTest::completeWriteHeaveStandParametersFromKernel);
    emit heaveStandParametersWritten(ok);
}

void HeaveTest::startHeaveTestStep2(bool ok)
{
    disconnect(this, &HeaveTest::heaveStandParametersWritten, this, &HeaveTest::startHeaveTestStep2);
    if (!ok) {
        // Nothing runs on a stand that did not answer: the link goes.
        m_startFailure = m_run.failureAfterOpen(
            FieldTestFailure::text(*m_kernel, FieldTestFailure::Exchange::HeaveStandParameters));
        dropKernelConnections();
        m_run.startEnded();
        m_kernel->closeDevice();
        emit started(false);
        return;
    }
    startHeaveTestStep3();
}

void HeaveTest::startHeaveTestStep3()
{
    PParam *settings = m_kernel->settings();
    // The request mode is put back with the format: a test must not change how the operator's
    // next run asks for data.
    m_run.keepSettings(false);
    if (m_testMode == 0)
        settings->setOutputDataFormat(kFormatCalibrHR);
    else if (m_testMode == 1)
        settings->setOutputDataFormat(kFormatOPVT2AHR);
    settings->setRequestMode(0);
    m_kernel->data()->resetData();
    m_firstSampleTaken = false;
    m_fileBaseName.clear();
    dropKernelConnections();
    connect(m_kernel, qOverload<bool>(&PKernel::completeRunVistrel), this,
            qOverload<bool>(&HeaveTest::completeRunVistrel));
    m_failure.beginRunStart(m_kernel, this);
    const FieldTestRun::Open open = m_run.openLink();
    if (open != FieldTestRun::Open::Go) {
        if (open == FieldTestRun::Open::Refused)
            refuseStart();
        return;
    }
    m_kernel->runVistrel();
}

void HeaveTest::refuseStart()
{
    // The link is another exchange's: nothing was sent on it, and it stays that exchange's.
    m_startFailure = m_run.refusal();
    disconnect(this, &HeaveTest::heaveStandParametersWritten, this, &HeaveTest::startHeaveTestStep2);
    dropKernelConnections();
    m_failure.endRunStart();
    m_run.startEnded();
    m_run.giveBackSettings();
    m_running = false;
    emit started(false);
}

void HeaveTest::completeRunVistrel(bool ok)
{
    disconnect(m_kernel, qOverload<bool>(&PKernel::completeRunVistrel), this,
               qOverload<bool>(&HeaveTest::completeRunVistrel));
    m_failure.endRunStart();
    // Without an output rate no sample has a time: a damaged block is a failed start.
    const bool noOutputRate = ok && outputRate() == 0;
    if (noOutputRate) {
        // The stop takes the device's last frames with the event loop turning: a close then
        // has ended the start already, or this test is gone.
        const QPointer<HeaveTest> alive(this);
        m_kernel->runStop();
        if (!alive || !m_run.isStarting())
            return;
        ok = false;
    }
    if (ok) {
        m_kernel->setWriteData(true);
        connect(m_kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), this,
                qOverload<const P_Data &>(&HeaveTest::completeRunVistrel));
        m_running = true;
        m_run.begin();
    } else {
        m_startFailure = m_run.failureAfterOpen(m_failure.runStartFailure(*m_kernel, noOutputRate));
        m_run.startEnded();
        dropKernelConnections();
        m_kernel->closeDevice();
        m_run.giveBackSettings();
        m_running = false;
    }
    emit started(ok);
}

HeaveError HeaveTest::heaveError(const P_Data &record) const
{
    HeaveError e;
    const quint16 rate = outputRate();
    e.time = rate ? double(record.packetCount) / rate : 0.0;
    const quint8 format = m_kernel->settings()->u8(ParamOffset::outputDataFormat);
    if (format == kFormatCalibrHR || format == kFormatOPVT2AHR) {
        e.heave = format == kFormatCalibrHR ? record.heave : record.height;
        e.reference = record.baroHeight / 1000.0;
        e.error = e.heave - e.reference;
    }
    return e;
}

void HeaveTest::completeRunVistrel(const P_Data &record)
{
    if (!m_firstSampleTaken) {
        m_firstSampleTaken = true;
        m_fileBaseName = m_kernel->data()->getFileBaseName();
    }
    emit heaveErrorReceived(heaveError(record));
}

void HeaveTest::stop()
{
    if (m_run.isOn()) {
        m_run.stop();
        return;
    }
    // The start is under way (a window closed meanwhile): its chain goes, the device is told to
    // stop whatever it began, and the settings come back. A link still opening has had nothing
    // sent on it: the step that opens it closes it as the open returns.
    m_run.giveUpStart();
    disconnect(this, &HeaveTest::heaveStandParametersWritten, this, &HeaveTest::startHeaveTestStep2);
    dropKernelConnections();
    m_failure.endRunStart();
    if (!m_run.isOpening()) {
        m_kernel->runStop();
        m_kernel->closeDevice();
    }
    m_run.giveBackSettings();
    m_running = false;
    emit stopped(true);
}

void HeaveTest::runEnded(bool ok)
{
    dropKernelConnections();
    m_kernel->closeDevice();
    m_running = false;
    emit stopped(ok);
}
