#pragma once

#include "decoding/p_data.h"
#include "fieldtests/fieldtestfailure.h"
#include "fieldtests/fieldtestrun.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class PData;
class PKernel;
class PParam;

// The device's and the external unit's acceleration triples of one format-51 record.
struct AxesAlignmentSample {
    double internal[3] = {0, 0, 0}; // g
    double external[3] = {0, 0, 0}; // g
    quint16 usw = 0;
};

// Heading (always 0), pitch and roll of an acceleration triple, degrees.
struct OrientationAngles {
    double heading = 0;
    double pitch = 0;
    double roll = 0;
};
Q_DECLARE_METATYPE(OrientationAngles)

// Aligns an external unit's axes with the device's: collects format-51 samples position by
// position, solves the rotation between the two acceleration sets, writes it into
// External_AlAngles and loads the block, or clears the angles in the device.
//
// One position:
//   start   remember format, request mode and run duration; format 51, request mode off,
//           duration = accumulation time, recording off; run the output  -> started(ok)
//   record  complete records are filed until accumulation time x f_out; then the stop
//   end     link closed, settings back, the position filed              -> stopped(ok)
// The end comes however the run ends (the stop, a stop that could not be sent, the link closed
// by the device, the kernel ending the run itself); endReason() says why when it was not the
// stop (ok false).
// A failed start puts the settings back, files nothing, and startFailure() says which
// exchange failed and what the link said, or only why the port did not open. An open the
// kernel refused (another exchange holds the link) fails the start, the clear or the load at
// once: nothing is sent, that link is left alone, and startFailure() or exchangeFailure() says
// why.
// A stop or exit while the start is under way ends it there, whatever step it is at: a step
// that follows a wait turning the event loop (a serial port's open) sends nothing once the
// start was given up, nor once this object is gone.
class MagAxesAlignment : public QObject
{
    Q_OBJECT
public:
    MagAxesAlignment(PKernel *kernel, QObject *parent = nullptr);
    ~MagAxesAlignment() override;

    bool setAccumulationTime(int seconds);
    // Why the latest start failed, as the lines that follow the window's own text; empty
    // unless it failed.
    QString startFailure() const { return m_startFailure; }
    // Why the latest run ended, one line; empty when it ended by the stop.
    QString endReason() const { return m_run.endReason(); }
    // From a successful start until the run's end.
    bool isRunning() const { return m_run.isOn(); }
    // A clear of the device's angles, or an accepted alignment's load, awaits the device.
    bool isExchanging() const { return m_exchanging; }
    // Why the latest clear or load failed, as the line that follows the window's own text: a
    // collection is open, the link was another exchange's, its port did not open, or what the
    // link said of the exchange (no answer, closed by the device). Empty when it succeeded, or
    // failed with no cause the link gave.
    QString exchangeFailure() const { return m_exchangeFailure; }
    int state() const { return m_state; }
    int positionCount() const { return m_positions.size(); }
    const QVector<QVector<AxesAlignmentSample>> &positions() const { return m_positions; }
    // Files a position as a run would (tests, and the solver's callers).
    void addPosition(const QVector<AxesAlignmentSample> &samples) { m_positions.append(samples); }

    OrientationAngles orientationAngles(double x, double y, double z) const;

    // True when the acceleration RMS is below 0.01 g; false with at most two positions
    // (nothing changes then) or a worse fit (the results are set all the same), and false with
    // the results cleared when the readings allow no solution (a position whose readings are
    // not numbers or all zero, or no rotation of finite cost). calculationFailure() says why.
    bool calculate();
    // Why the latest calculation failed, as a sentence; empty after a successful one.
    QString calculationFailure() const { return m_calculationFailure; }
    bool processLogAnswer(int answer);
    void acceptAlignment();
    // Writes the ".amd" report; false, with the reason in reportError(), when it could not.
    // After a failed calculation it is a log that says so and why, without any angles or
    // figures of accuracy.
    bool writeReport();
    QString reportFileName() const { return m_reportFileName; }
    QString reportError() const { return m_reportError; }
    QStringList reportLines() const;

    const double *resultAngles() const { return m_result; }
    const double *rotationAngles() const { return m_rotation; }
    double pitchRms() const { return m_pitchRms; }
    double rollRms() const { return m_rollRms; }
    double accelerationRms() const { return m_accRms; }

    // The rotation the whole calculation uses and the angles of a rotation matrix (radians).
    static void rotation(double h, double p, double r, double m[3][3]);
    static void matrixAngles(const double m[3][3], double &h, double &p, double &r);

public slots:
    void start();
    void stop();
    bool exit();
    bool clearClbData();

signals:
    void started(bool ok);
    void stopped(bool ok);
    void calibratedAccelsDataReceived(double time, OrientationAngles internal, OrientationAngles external);
    void axesAlignmentCalculatingAllowed(bool allowed);
    void parametersLoaded(bool ok);
    void exited(bool wasOpen);
    void clbDataIsCleared(bool ok);
    void reportFailed(const QString &text);

private slots:
    void completeRunVistrel(bool ok);
    void completeRunVistrel(const P_Data &record);
    void runEnded(bool ok);
    void completeParamLoad(bool ok);
    void completeClearMagAxesAlignmentClb(bool ok);

private:
    void reset();
    void overrideRunSettings();
    void dropKernelConnections();
    void finishStop();
    // Opens the link for a clear or a load; a refused open is this exchange's failure.
    FieldTestRun::Open beginExchange();
    // At a clear's or a load's completion: a failure's cause for exchangeFailure().
    void noteExchangeEnd(bool ok);
    AxesAlignmentSample positionMean(const QVector<AxesAlignmentSample> &position) const;
    QString unusablePositions(const QVector<AxesAlignmentSample> &means) const;
    bool failCalculation(const QString &why);
    static QString noFiniteSolution();

    PKernel *m_kernel;
    int m_state = 0;
    quint16 m_accumulationTime = 0;
    int m_expectedSamples = 0;
    int m_sampleCount = 0;
    FieldTestRun m_run;
    bool m_holdsDevice = false; // opened the link and has not closed it yet
    bool m_exchanging = false;
    QVector<AxesAlignmentSample> m_current;
    QVector<QVector<AxesAlignmentSample>> m_positions;
    double m_result[3] = {0, 0, 0};
    double m_rotation[3] = {0, 0, 0};
    double m_pitchRms = 0;
    double m_rollRms = 0;
    double m_accRms = 0;
    QString m_calculationFailure;
    FieldTestFailure m_failure;
    QString m_startFailure;
    QString m_exchangeFailure;
    QString m_reportFileName;
    QString m_reportError;
    // The record that works out the angles, built once for the parameters it reads: a record
    // is costly to build, and the angles take nothing from it but its parameters.
    mutable std::unique_ptr<PData> m_angles;
    mutable const PParam *m_angleParams = nullptr;
};
