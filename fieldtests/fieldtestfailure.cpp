// The sentences a failed field-test start adds to its window's text.
#include "fieldtests/fieldtestfailure.h"

#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"

QString FieldTestFailure::text(const PKernel &kernel, Exchange exchange)
{
    switch (exchange) {
    case Exchange::HeaveStandParameters:
        // The stand's frame went out: unconfirmed, the stand may hold it all the same.
        return kernel.withWriteFailure(tr("The heave-stand parameters were not acknowledged."));
    case Exchange::ParameterRead:
        return kernel.withLinkFailure(tr("The parameter read before the data output failed."));
    case Exchange::OutputStart:
        return kernel.withLinkFailure(tr("The start of the data output was not acknowledged."));
    case Exchange::OutputRate:
        // The device answered; what an earlier exchange left on the link is not the cause.
        return tr("The device's parameters give an output rate of 0 Hz.");
    }
    return QString();
}

QString FieldTestFailure::runEndText(const PKernel &kernel, RunEnd end)
{
    switch (end) {
    case RunEnd::LinkLost: {
        // The run tab's words for a lost link, then how it was lost.
        const QString lost = tr("Link to the device lost");
        return kernel.linkFailure().isEmpty() ? lost : lost + QStringLiteral(": ") + kernel.linkFailure();
    }
    case RunEnd::StopNotSent:
        return kernel.withLinkFailure(tr("The stop command could not be sent."))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    case RunEnd::NoReport:
        return kernel.runEndNote();
    case RunEnd::RunDuration:
        return tr("Run stopped: its duration of %1 s is over.").arg(kernel.dataParams()->i32(ParamOffset::runDuration));
    }
    return QString();
}

void FieldTestFailure::beginRunStart(PKernel *kernel, QObject *context)
{
    endRunStart();
    m_parametersRead = false;
    m_parameterReadWatch =
        QObject::connect(kernel, &PKernel::completeParamRead, context, [this](bool read) { m_parametersRead = read; });
}

void FieldTestFailure::endRunStart()
{
    QObject::disconnect(m_parameterReadWatch);
}

QString FieldTestFailure::runStartFailure(const PKernel &kernel, bool noOutputRate) const
{
    if (noOutputRate)
        return text(kernel, Exchange::OutputRate);
    return text(kernel, m_parametersRead ? Exchange::OutputStart : Exchange::ParameterRead);
}
