#ifndef TANGLESWINDOW_H
#define TANGLESWINDOW_H

#include "plugins/accuracy/taccuracystore.h"
#include "plugins/accuracy/ttheodolitedata.h"
#include "plugins/accuracy/tvistrelshtatthread.h"
#include "plugins/common/tdeviceread.h"
#include "plugins/common/tmui.h"
#include "plugins/common/vistrelconststypes.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TAnglesDialog;
class TFDeviceProperties;
class TFTermoSettings;
class TLumicamCamera;
class TSoundThread;
class TTheodoliteSettings;
class VistrelPlot;

// "Angles accuracy": tests the heading, pitch or roll of up to 16 devices at once against up
// to 16 checking points set on a tilter, at up to four temperature points. Each run reads every
// device's standard output for the accumulation time; its means go into the store, one record
// per device into the results file, and the errors, charts and figures of the selected device
// are recomputed.
//
//   not configured --device list with a named first device--> ready
//   ready --Accumulate--> [coil controller: the field set on a thread of its own; fails: its box, ready]
//         --tilter settings consistent--> running
//   running --every reader ended (its samples, or Stop)--> [theodolite: asked on a thread of its
//         own] --> reduced, recorded, next point, ready
//   with the coil controller a run at a point other than the first starts the next at once,
//   until the last point in use; Acc00 is then down and nothing starts.
// While running, a device that has sent nothing for a few of its output periods since the run's
// start (not even the answer to its start), its alignment or its last sample is named under the
// buttons by its place and port; the run goes on waiting for it. The end box names a device so
// where its name does not tell it from the others. A device whose reader failed before all its
// samples came (its link lost) is said in the end box with the samples its point stands for,
// and the point's charts say it too as long as its results are kept.
// With the theodolite on, a run takes only the angle its own query read as its reference, kept
// with its results at its point and temperature point: a query without a valid reply leaves the
// run the point's own angle, and the end box says why. Every figure of a run, and its records,
// are taken against its own reference, whatever later runs read at the point; a point's button
// shows the reference of the temperature point selected.
// A record the results file's disk does not take is kept and written with the next ones once it
// takes them; one still unwritten as the window closes is said to be lost.
// Closing stops the readers, the coil field's and the theodolite's exchanges and waits for them
// (each ends within a poll step), then saves JPEG snapshots of the charts; the readers' queued
// signals left behind reach nothing.
class TAnglesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TAnglesWindow(QWidget *parent = nullptr);
    ~TAnglesWindow() override;

    // The data folder and with it the results file's folder (the host's "data/" by default).
    void SetDataPath(const QString &path);
    QString DataPath() const { return FDataPath; }
    QString ResultsFileName() const { return FTempFilename; }

    qint32 ProgramType = 0;
    TAccuracyStore Store;

    TFDeviceProperties *DeviceProperties() const { return FDeviceProperties; }
    TAnglesDialog *AnglesDialog() const { return FAnglesDialog; }
    TFTermoSettings *TermoSettings() const { return FTermoSettings; }
    TTheodoliteSettings *TheodoliteSettings() const { return FTheodoliteSettings; }
    TTheodoliteData &TheodoliteData() { return FTheodoliteData; }
    TLumicamCamera *Camera() const { return FCamera; }
    bool IsRunning() const { return is_run; }
    int RunningReaders() const;
    bool CoilFieldBeingSet() const { return FCoilRead.Running(); }
    bool TheodoliteBeingAsked() const { return FTheodoliteRead.Running(); }
    quint16 I_Pos = 0, I_Vistrel = 0, I_Temper = 0;
    quint32 Timer = 0;
    bool IsStarted = false;
    QString AccurType = QStringLiteral("-H");

    // Controls, named as the operator knows them.
    QComboBox *AccuracyType = nullptr;
    QPushButton *btnTheodolite = nullptr;
    QPushButton *KRYProperties = nullptr;
    QVector<QToolButton *> mas_name_KRY;
    QPushButton *AccPropert = nullptr;
    QVector<QToolButton *> masPosAngles;
    QTabWidget *PCAccuracy = nullptr;
    VistrelPlot *Chart1 = nullptr, *Chart2 = nullptr, *Chart3 = nullptr, *Chart4 = nullptr, *Chart5 = nullptr,
                *Chart6 = nullptr;
    QCheckBox *Temper_clb_CB = nullptr;
    QPushButton *TempSettings = nullptr;
    QVector<QToolButton *> Mas_TermoSB;
    QPushButton *bReadoutpane = nullptr;
    QRadioButton *rbC00 = nullptr, *rbC01 = nullptr, *rbC02 = nullptr;
    QSpinBox *se01 = nullptr, *se02 = nullptr;
    QLineEdit *psi = nullptr, *teta = nullptr, *gamma = nullptr;
    QGroupBox *gbErrors = nullptr;
    QLineEdit *VistrelMinMax = nullptr, *VistrelRMS = nullptr, *VistrelSTD = nullptr;
    QPushButton *btnAcc = nullptr, *btnStopAcc = nullptr, *btnLoad = nullptr;
    QLabel *lbInitAlign = nullptr;
    // What a run waits for: the coil controller, the theodolite, a device that sends nothing.
    QLabel *lbRunStatus = nullptr;
    QProgressBar *pbMain = nullptr;

    // What the device list dialog leaves when it closes (accepted or not).
    void DeviceListClosed(bool accepted);
    // The reload of a results file, as the open dialog would hand it over.
    bool LoadResultsFile(const QString &fileName);
    void PressPoint(int p);
    void PressDevice(int d);
    void PressTemper(int t);
    void RecalculateResults();
    // The snapshots of every device's charts; the files written.
    QStringList SaveSnapshots();

public slots:
    void AccuracyTypeChange();
    void KRYPropertiesClick();
    void AccPropertClick();
    void Temper_clb_CBClick();
    void TempSettingsClick();
    void btnTheodoliteClick();
    void bReadoutpaneClick();
    void btnAccClick();
    void btnStopAccClick();
    void btnLoadClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // from: the reader a queued signal came from, null once it is gone.
    void OutputStarted(TVistrelShtatThread *from, int userId);
    void AlignmentReceived(TVistrelShtatThread *from, int userId);
    void SampleStored(TVistrelShtatThread *from, int userId, int index);
    void RunFinished(TVistrelShtatThread *from, int userId, int count, const QString &error);
    void BuildControls();
    void KRY01Click(int d);
    void Acc00Click(int p);
    void TermoPointSB1Click(int t);
    void rbC00Click();
    void se01Change();
    void se02Change();
    void psiChange();
    void ShowCheckingPoints();
    // The result store emptied (new checking points, another accuracy type) and every figure,
    // chart and point button shown so.
    void ClearResults();
    void TakeDialogCheckingPoints();
    void UpdateSeriesTitles();
    void ShowNoiseStd();
    void SetTableAngles(int tilter, int position);
    void SetChartCaptions();
    struct CoilField {
        QString Port;
        quint32 Rate = 0;
        QStringList Commands;
        QString OpenError;
        QString WriteError;
        bool Ok = false;
    };
    void CoilFieldSet(const CoilField &field);
    void StartReaders();
    void TheodoliteAnswered();
    void EndRun();
    void ProcessRunResults();
    void StopReaders();
    void EnableSetUp(bool on);
    void ShowRunStatus(const QString &text);
    void Heard(int device);
    void NameSilentDevices();
    // "device 2 (pts/3)": the device's place in the list and its port.
    QString DevicePlace(int k) const;
    // The device's name, or its place and port where the name does not tell it apart.
    QString RunDeviceName(int k) const;
    // A record of the results file and the run it is of, as the operator names it.
    struct TResultsRecord {
        QString Line;
        QString Run;
    };
    TResultsRecord ResultsRecord(const QString &name, int p, int t, int d) const;
    // "A at the point 30.00 (+25), B at ..."
    static QString RunsOf(const QList<TResultsRecord> &records);
    // Appends the records after those the disk did not take before, which go with them.
    void AppendRecords(const QList<TResultsRecord> &records);
    // The records still unwritten, tried once more as the window closes; said when they are lost.
    void WriteUnwrittenRecords();
    int DeviceNum() const;
    QString DeviceName(int d) const;
    QString TypeName() const;
    bool FirstDeviceNamed() const;

    TMUI FMUI;
    TSoundThread *FSoundThread = nullptr;
    TFDeviceProperties *FDeviceProperties = nullptr;
    TFTermoSettings *FTermoSettings = nullptr;
    TAnglesDialog *FAnglesDialog = nullptr;
    TTheodoliteSettings *FTheodoliteSettings = nullptr;
    TTheodoliteData FTheodoliteData;
    TLumicamCamera *FCamera = nullptr;
    QButtonGroup *FDeviceGroup = nullptr, *FPointGroup = nullptr, *FTemperGroup = nullptr;
    QVector<QLabel *> FPageTitles;

    QString FDataPath;
    QString FTempFilename;
    bool is_run = false;
    bool AnglesMasLogic = false;
    bool NextVistrel = false;
    bool ResetPosCounter = true;
    quint16 CntThread = 0;
    int FRunDevices = 0;
    // The tested angle's reference of the run going on, when its theodolite gave one.
    std::optional<float> FRunReference;
    bool FWriteFailureTold = false;
    // Records the results file's disk did not take, oldest first: written with the next ones.
    QList<TResultsRecord> FUnwritten;
    QStringList FRunMessages;

    TDeviceRead FCoilRead;
    TDeviceRead FTheodoliteRead;
    QTimer *FSilenceTimer = nullptr;
    // What each device of the run has sent, and when.
    TReaderHearing FHearing[TAccuracyStore::kDevices];
    // Why a device's reader failed (its start, its link lost), told while the others run on,
    // and at the run's end with how many samples its point stands for.
    QString FEndedEarly[TAccuracyStore::kDevices];

    QPointer<TVistrelShtatThread> FThreads[TAccuracyStore::kDevices];
    int FDelivered[TAccuracyStore::kDevices] = {};
    TKRYBegsetPayload FBegSets[TAccuracyStore::kDevices];
    TSmallintMatrix FData[TAccuracyStore::kDevices];
    TPrmData FRunPrm[TAccuracyStore::kDevices];
};

#endif
