#pragma once

#include "fieldtests/windows/fieldtestdialog.h"
#include "fieldtests/magaxesalignment.h"


class PKernel;
class QPushButton;
class QSpinBox;
class VistrelPlot;

// The "Mag. axes alignment" window: one run a position (it stops by itself after the
// accumulation time, or with the same button), the pitch and roll of both accelerometers,
// Calculate with Accept or Decline, Exit of the collection and Clear of the device's angles.
// Closing it ends the collection; a running run is stopped and the run settings come back. A
// clear of the device's angles or an accepted alignment's load is told before the window goes,
// and the buttons wait for it.
class PluginsMagAxesAlignment : public FieldTestDialog
{
    Q_OBJECT
public:
    // The parent is the main window: its kernel runs the alignment, its message box tells results.
    PluginsMagAxesAlignment(PKernel *kernel, QWidget *parent = nullptr);
    ~PluginsMagAxesAlignment() override;

    MagAxesAlignment *alignment() const { return m_alignment; }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void processStart_StopButtonClicked(bool checked);
    void processCalculateButtonClicked(bool checked);
    void processExitButtonClicked(bool checked);
    void processClearButtonClicked(bool checked);
    void processMagAxesAlignmentStarted(bool ok);
    void processMagAxesAlignmentStopped(bool ok);
    void processCalibratedAccelsDataReceived(double time, OrientationAngles internal, OrientationAngles external);
    void processMagAxesAlignmentCalculatingAllowed(bool allowed);
    void processParametersLoaded(bool ok);
    void processMagAxesAlignmentExited(bool wasOpen);
    void processClbDataIsCleared(bool ok);
    void followDeviceBusy();

private:
    void buildForm();
    void setupPlots();
    void connectSignals();
    void clearPlots();
    void setStartStop(bool on);
    // Greys the buttons while a clear or a load awaits the device; lights them as they were.
    void setExchanging(bool on);
    // A clear's or a load's failure text, then why the link could not be had when it could not.
    QString withExchangeFailure(const QString &text) const;

    PKernel *m_kernel;
    MagAxesAlignment *m_alignment;

    QSpinBox *m_accumulationTime = nullptr;
    QPushButton *m_startStop = nullptr;
    QPushButton *m_calculate = nullptr;
    QPushButton *m_exit = nullptr;
    QPushButton *m_clear = nullptr;
    QList<bool> m_litBeforeExchange;
    VistrelPlot *m_pitchGraph = nullptr;
    VistrelPlot *m_rollGraph = nullptr;
};
