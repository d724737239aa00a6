#ifndef RUNADCDATATAB_H
#define RUNADCDATATAB_H

#include <QMainWindow>
#include <QMetaObject>

class MainWindow;
class PKernel;
class QTimer;
class Ui_RunAdcDataTab;
class VistrelPlot;
struct P_Data;

// The page of the device's ADC data output: the raw sensor codes as twenty lines over time,
// optionally recorded. Start, Stop and Write as on the run tab, one plot and nothing else.
//   idle -> Start / startedEmulation -> starting -> completeRunAdcData(bool) -> running or idle
//   running -> Stop -> completeRunStop(bool) -> idle, whatever the stop's result
class RunAdcDataTab : public QMainWindow
{
    Q_OBJECT
public:
    explicit RunAdcDataTab(QWidget *mainWindow);
    ~RunAdcDataTab() override;

    Ui_RunAdcDataTab *form() const { return m_ui; }
    VistrelPlot *plot() const { return m_plot; }
    bool writingStatusActive() const;

private slots:
    void enableActions(bool enable);
    // Start and Write are grey while another command holds the link, as on the run tab.
    void enableDeviceActions();
    void on_actionStart_triggered();
    void initStart();
    void completeRunAdcData(bool ok);
    void completeRunAdcData(const P_Data &data);
    void on_actionStop_triggered();
    void completeRunStop(bool ok);
    void on_actionWrite_triggered(bool on);
    void showRecordingFailure(const QString &message);

private:
    void startReplay();
    void sayEarlyReplayEnd();
    void giveUpStart();
    void dropKernelConnections();
    bool runFlag() const;

    Ui_RunAdcDataTab *m_ui = nullptr;
    MainWindow *m_mainWindow = nullptr;
    PKernel *m_kernel = nullptr;
    VistrelPlot *m_plot = nullptr;
    QTimer *m_writingStatusTimer = nullptr;
    bool m_replayRun = false;
    QMetaObject::Connection m_recordingFailedConnection;
    // The context of the tab's ties to the kernel's signals for the run it starts: the tab
    // drops these alone, never the kernel's other receivers.
    QObject *m_runTies = nullptr;
    bool m_actionsEnabled = true;
};

#endif // RUNADCDATATAB_H
