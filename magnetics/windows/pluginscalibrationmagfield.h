#pragma once

#include "fieldtests/windows/fieldtestdialog.h"
#include "magnetics/pmagfieldclb.h"

#include <QElapsedTimer>
#include <QTimer>

class PKernel;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class VistrelPlot;

// The "Magnetic field calibrations" window: a face over the kernel's one PMagFieldClb. It sets
// the run up, mirrors the run's status word every 100 ms in ten labels, the buttons and the
// progress bar, plots the field-module errors of each calculation and tells its grade. The run
// state is the calibration's, never the window's; closing the window ends the run, and is
// refused while a started run cannot be left yet (its start under way) or the device has still
// to tell whether it took an accepted calibration or cleared its own.
class PluginsCalibrationMagField : public FieldTestDialog
{
    Q_OBJECT
public:
    // The parent is the main window: its message box tells the results.
    PluginsCalibrationMagField(PKernel *kernel, QWidget *parent = nullptr);
    ~PluginsCalibrationMagField() override;

    PMagFieldClb *calibration() const { return m_clb; }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void setAvailabilities();
    void on_calibrationType_currentIndexChanged(int index);
    void on_biasType_currentIndexChanged(int index);
    void on_clearButton_clicked();
    void completeClearMagFieldClb(bool ok);
    void on_startButton_clicked();
    void on_nextButton_clicked();
    void on_stopButton_clicked();
    void on_acceptButton_clicked();
    void on_exitButton_clicked();
    void getReferenceFramesStatus();
    void getStatus();
    void falseStart();
    void calculated(bool ok);
    void paramLoadCompleted(bool ok);

private:
    void buildForm();
    void setupPlot();
    // The method code of the type the list shows; 0 for a text no method has.
    int currentType() const;
    // What the window tells of a calculation: the core's verdict in words.
    QString resultMessage(const PMagFieldClb::Verdict &verdict) const;
    static QString clearFailureText();

    PKernel *m_kernel;
    PMagFieldClb *m_clb;
    QTimer statusTimer;
    QElapsedTimer accumulationClock;
    bool askAcceptance = false;
    quint16 m_lastStatus = 0;
    // An accepted calibration is on its way into the device; what its report could not write.
    bool m_loadPending = false;
    // The device's calibration is being cleared: the window stays until the clear is told.
    bool m_clearPending = false;
    QString m_saveErrors;

    QGroupBox *inputData = nullptr;
    QLabel *calibrationTypeLabel = nullptr;
    QComboBox *calibrationType = nullptr;
    QLabel *accumulationTimeLabel = nullptr;
    QSpinBox *accumulationTime = nullptr;
    QLabel *referenceAzimuthLabel = nullptr;
    QDoubleSpinBox *referenceAzimuth = nullptr;
    QLabel *biasLabel = nullptr;
    QDoubleSpinBox *bias = nullptr;
    QComboBox *biasType = nullptr;
    VistrelPlot *graph = nullptr;
    QList<QLabel *> statusLabels;
    QPushButton *clearButton = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *stopButton = nullptr;
    QPushButton *acceptButton = nullptr;
    QPushButton *exitButton = nullptr;
    QProgressBar *clbProgressBar = nullptr;
};
