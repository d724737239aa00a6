#ifndef TTIMERWINDOW_H
#define TTIMERWINDOW_H

#include "plugins/common/tdeviceread.h"
#include "plugins/common/tmui.h"
#include "plugins/accuracy/tvistrelshtatthread.h"
#include "plugins/common/vistrelconststypes.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimeEdit;
class QTimer;
class TFDeviceProperties;
class TSoundThread;

// "Timer accuracy": how well a device keeps its nominal output rate. The device's block is
// read, one standard-output reader collects accumulation time x Period samples, and the window
// shows the real time since the first sample beside the device time the samples stand for;
// at the end, the real measurement rate beside the nominal one.
//
//   idle --Start--> block read on a thread of its own, at most BlockAnswerWaitMs for a silent device
//        (fails: its box, idle; the line closed under it said as such) --Period 0: box, idle
//        --> reader started, "Initial alignment. Please wait!", button "Stop" (a device that
//        never answers or never sends must not hold the window: Stop ends any run)
//   first sample --> times advance with every sample
//   no whole sample for a few output periods (before the first too) --> said, with since when
//        and the damaged frames that came; the run goes on waiting (TReaderHearing). The note
//        and the alignment's words share a room of fixed height above the button: from Start
//        to the run's end nothing changes the window's size, so Stop is where Start was
//   Stop --> button disabled until the reader has ended
//   reader ended (N samples, Stop) --> rates shown, "done", button "Start"
//   reader failed (its start not acknowledged, no alignment, the link lost) --> the same, and
//        beside the figures why, and how many of the N samples they stand for
// Closing the window stops the block read or the reader, which end at once when asked; the
// signals the reader queued before reach nothing.
class TTimerWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TTimerWindow(QWidget *parent = nullptr);
    ~TTimerWindow() override;

    // The device time of sample `index` at `period` samples a second, in whole milliseconds
    // as the window shows it; "hh:mm:ss.zzz".
    static qint64 DeviceTimeMs(int index, quint16 period);
    static QString TimeText(qint64 ms);

    QString SerialName = QStringLiteral("COM1");
    quint32 SerialRate = 0;
    bool IsStarted = false;

    QGroupBox *gbPreferences = nullptr;
    QComboBox *cbCOMPort = nullptr;
    QTimeEdit *seAccumulationTime = nullptr;
    QLabel *Label1 = nullptr;  // real time
    QLabel *Label2 = nullptr;  // device time
    QLabel *Label6 = nullptr;  // initial alignment under way
    QLabel *Label7 = nullptr;  // real rate
    QLabel *Label8 = nullptr;  // nominal rate
    QLabel *lbRunEnd = nullptr; // why the last run ended early, beside its figures
    QLabel *lbRunStatus = nullptr; // a run's device gone quiet
    QPushButton *BtnStart = nullptr;
    QProgressBar *pbMain = nullptr;

    TFDeviceProperties *DeviceProperties() const { return FDeviceProperties; }
    bool ReaderRunning() const { return FThread != nullptr; }
    // Start's read of the device's block has not been answered yet.
    bool BlockReadRunning() const { return FBlockReader.Running(); }

public slots:
    void BtnStartClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // from: the reader a queued signal came from, null when it is gone.
    void SampleStored(TVistrelShtatThread *from, int index);
    void RunFinished(TVistrelShtatThread *from, int count, const QString &error);
    void StartRun(const QString &port);
    void StopReader();
    void NameSilence();
    void ClearRunStatus();
    // Why the run ended early (empty: it did not), its room given back.
    void SayRunEnd(const QString &note);

    struct BlockRead {
        QString Port;
        quint32 Rate = 0;
        int WaitMs = 0;
        QString OpenError;
        QString ClosedError; // the port's word on opening again after a failed read
        bool Ok = false;
        TPrmData Prm{};
    };
    void BlockReadDone(const BlockRead &read);
    TDeviceRead FBlockReader;
    QString FAlignmentText;

    TMUI FMUI;
    TSoundThread *FSoundThread = nullptr;
    TFDeviceProperties *FDeviceProperties = nullptr;
    QPointer<TVistrelShtatThread> FThread;
    TReaderHearing FHearing;
    QTimer *FSilenceTimer = nullptr;
    QWidget *FRunWords = nullptr; // the room of Label6 and lbRunStatus
    QString FNote;                // lbRunStatus's whole text
    QString FRunPlace;
    TPrmData FRunPrm;
    quint16 FPeriod = 0;
    int FPlanned = 0;
    QElapsedTimer FStartTime;
    qint64 FRealMs = 0;
    qint64 FDeviceMs = 0;
    bool FWaitingFirst = false;
};

#endif
