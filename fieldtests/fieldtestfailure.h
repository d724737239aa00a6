#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

class PKernel;
class QObject;

// What a field test says after its window's own text when its start fails: the exchange with
// the device that failed, then what the link said about it (PKernel::withLinkFailure: no answer
// from which port at which rate within how long, the connection refused, the link closed).
//
// The start of the data output (PKernel::runVistrel) reads the parameters, then sends the
// start command; an object of this class follows one such start to tell the two apart.
class FieldTestFailure
{
    Q_DECLARE_TR_FUNCTIONS(FieldTestFailure)
public:
    enum class Exchange {
        HeaveStandParameters, // the stand frame was not acknowledged
        ParameterRead,        // the run's parameter read got no valid block
        OutputStart,          // the start command of the data output was not acknowledged
        OutputRate,           // the block read gives no output rate: no exchange failed
    };

    static QString text(const PKernel &kernel, Exchange exchange);

    // How a run ended other than by the stop its test asked for.
    enum class RunEnd {
        LinkLost,     // the device closed the link, or its port failed
        StopNotSent,  // the stop command could not be written, the link still open
        NoReport,     // the kernel stopped a run whose initial-alignment report never came
        RunDuration,  // the kernel stopped the run at the end of its duration
    };
    // The one line a test's window shows for such an end: what happened, then what the link
    // said about it.
    static QString runEndText(const PKernel &kernel, RunEnd end);

    // Before PKernel::runVistrel: hears whether its parameter read comes back. The connection
    // belongs to context, so dropping context's connections from the kernel ends it too.
    void beginRunStart(PKernel *kernel, QObject *context);
    // On the start's completion, whatever its result.
    void endRunStart();
    // The text of a failed start: the output rate of 0 when that was the cause, otherwise the
    // parameter read or the start command, whichever the device did not answer.
    QString runStartFailure(const PKernel &kernel, bool noOutputRate) const;

private:
    QMetaObject::Connection m_parameterReadWatch;
    bool m_parametersRead = false;
};
