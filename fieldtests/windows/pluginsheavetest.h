#pragma once

#include "fieldtests/windows/fieldtestdialog.h"
#include "fieldtests/datathinning.h"
#include "fieldtests/heavetest.h"

#include <QVector>

class PKernel;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class VistrelPlot;

// The "Heave test" window: stand amplitude and period, the device under test, Start and Stop,
// the device's heave against the stand's reference and the heave error. Closing it after a
// test stops a running test and saves a picture of the window beside the run's record files.
class PluginsHeaveTest : public FieldTestDialog
{
    Q_OBJECT
public:
    // The parent is the main window: its kernel runs the test, its message box tells results.
    PluginsHeaveTest(PKernel *kernel, QWidget *parent = nullptr);
    ~PluginsHeaveTest() override;

    HeaveTest *heaveTest() const { return m_heaveTest; }
    const QVector<HeaveError> &samples() const { return m_samples; }
    bool isTrimmed() const { return m_trimmed; }
    // The picture the last closing saved; empty when it saved none.
    QString pictureFileName() const { return m_pictureFileName; }

    // 0 for the translated "Ostrel", 1 for any other device.
    static int testModeOf(const QString &device);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void processStartButtonClicked(bool checked);
    void processStopButtonClicked(bool checked);
    void processHeaveTestStarted(bool ok);
    void processHeaveTestStopped(bool ok);
    void processHeaveErrorReceived(HeaveError e);
    void processRecordingFailed(const QString &message);
    void enableStart();

private:
    void buildForm();
    void fillTestDevices();
    void setupPlots();
    void connectSignals();
    void setupThinning();
    void plotThinned(const HeaveError &e);
    void plotHeaveError(const HeaveError &e);
    void trimSamples();
    void savePicture();

    PKernel *m_kernel;
    HeaveTest *m_heaveTest;
    DataThinning m_thinning{false, 1};
    QVector<HeaveError> m_samples;
    bool m_trimmed = false;
    // From Start until the test has stopped or failed to start: closing must stop it.
    bool m_testActive = false;
    QString m_pictureFileName;

    QComboBox *m_testDevice = nullptr;
    QSpinBox *m_amplitude = nullptr;
    QDoubleSpinBox *m_period = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    VistrelPlot *m_graph = nullptr;
    VistrelPlot *m_graph2 = nullptr;
    QLabel *m_recordingNotice = nullptr;
};
