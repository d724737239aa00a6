#pragma once

#include "decoding/p_data.h"
#include "fieldtests/fieldtestfailure.h"
#include "fieldtests/fieldtestrun.h"

#include <QMetaType>
#include <QObject>
#include <QString>

class PKernel;

// One heave-stand sample: the device's heave against the stand's reference.
struct HeaveError {
    double time = 0;      // s
    double heave = 0;     // m, the device's
    double reference = 0; // m, the stand's
    double error = 0;     // m
};
Q_DECLARE_METATYPE(HeaveError)

// Runs the heave-stand test: writes the stand's amplitude and period to the device, starts its
// output in the test mode's format and turns every sample into a HeaveError.
//
// Start:
//   step 1  write the stand parameters (the kernel stops the output first)  -> step 2
//   step 2  not acknowledged -> started(false), settings untouched
//   step 3  remember format and request mode, set the mode's format, request mode off,
//           run the output                                                  -> started(ok)
//   a failed start puts format and request mode back, and startFailure() says which exchange
//   failed and what the link said, or only why the port did not open; an open the kernel
//   refused (another exchange holds the link) sends nothing, leaves that link alone, and
//   startFailure() says why.
// End: however the run ends (the stop, a stop that could not be sent, the link closed by the
//   device, the kernel ending the run itself), the link closes, format and request mode come
//   back and stopped(ok) follows; endReason() says why when it was not the stop (ok false).
// A stop while the start is still under way ends it there, the settings back, whatever step the
// start is at: a step that follows a wait turning the event loop (a serial port's open) sends
// nothing once the start was given up, nor once the test is gone.
class HeaveTest : public QObject
{
    Q_OBJECT
public:
    HeaveTest(PKernel *kernel, QObject *parent = nullptr);
    ~HeaveTest() override;

    void setTestMode(int mode) { m_testMode = mode; }
    void setStandAmplitude(int mm) { m_amplitude = mm; }
    void setStandPeriod(float seconds) { m_period = seconds; }
    int testMode() const { return m_testMode; }
    quint16 outputRate() const;
    QString fileBaseName() const { return m_fileBaseName; }
    bool isRunning() const { return m_running; }
    // Why the latest start failed, as the lines that follow the window's own text; empty
    // unless it failed.
    QString startFailure() const { return m_startFailure; }
    // Why the latest run ended, one line; empty when it ended by the stop.
    QString endReason() const { return m_run.endReason(); }

    // The sample a record gives, with the device heave taken by the settings' format.
    HeaveError heaveError(const P_Data &record) const;

public slots:
    void start();
    void stop();

signals:
    void started(bool ok);
    void stopped(bool ok);
    void heaveStandParametersWritten(bool ok);
    void heaveErrorReceived(HeaveError error);

private slots:
    void completeWriteHeaveStandParametersFromKernel(bool ok);
    void writeHeaveStandParameters();
    void startHeaveTestStep1();
    void startHeaveTestStep2(bool ok);
    void startHeaveTestStep3();
    void completeRunVistrel(bool ok);
    void completeRunVistrel(const P_Data &record);
    void runEnded(bool ok);

private:
    void dropKernelConnections();
    void refuseStart();

    PKernel *m_kernel;
    int m_testMode = 0;
    int m_amplitude = 0;
    float m_period = 0;
    bool m_firstSampleTaken = false;
    QString m_fileBaseName;
    FieldTestRun m_run;
    bool m_running = false;
    FieldTestFailure m_failure;
    QString m_startFailure;
};
