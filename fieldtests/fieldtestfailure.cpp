// The sentences a failed field-test start adds to its window's text.
#include "fieldtests/fieldtestfailure.h"

#include "kernel/pkernel.h"

QString FieldTestFailure::text(const PKernel &kernel, Exchange exchange)
{
    switch (exchange) {
    case Exchange::HeaveStandParameters:
        return kernel.withLinkFailure(tr("The heave-stand parameters were not acknowledged."));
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
