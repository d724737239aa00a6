#ifndef RUNVISTRELTAB_H
#define RUNVISTRELTAB_H

#include "panels/runrecordfeed.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QRect>

class AidingDataImitator;
class FiresInput;
class GNSSExtendedData;
class MainWindow;
class PKernel;
class QAction;
class QState;
class QStateMachine;
class QTimer;
class RunTelvData;
class RunVistrel3DModel;
class RunVistrelCockpit;
class RunVistrelData;
class RunVistrelFailures;
class RunVistrelWarnings;
class Ui_RunVistrelTab;
class VistrelPlot;
struct P_Begset;
struct P_Data;

// The page from which the operator starts, watches, records and stops the device's data
// output (and watches a replay): three plots, the live panel, the chart strip, the 3D model,
// the cockpit, the GNSS strip and the failure and warning balloons, with the run commands on
// a vertical tool bar. Five views sit as tiles along the top; a click makes one large.
//
// view             reads                                   how often          thinned by
// live panel       PData::viewCopy() current and output   100 ms timer       -
// chart strip      PData::viewCopy()                       100 ms timer       -
// GNSS strip       PData::viewCopy()                       100 ms timer       -
// 3D model         PData::viewCopy() output                40 ms timer, drawn -
//                                                          when the attitude
//                                                          or size changed
// cockpit          PData::viewCopy() output                40 ms timer        -
// time plot        completeRunVistrel(P_Data)              every record       RunRecordFeed: the
//                                                          (drawn each 50 ms) rate's thinning,
//                                                                             complete records,
//                                                                             ten seconds of points
// position plot    PData::viewCopy() output offsets        1000 ms timer      RunRecordFeed::positions;
//                                                                             the discs later ones
//                                                                             cover left out
// snapshots plot   PData::viewCopy() snapshot              each fire answer   -
// balloons         PData::viewCopy() current               500 ms timer       -
// USW cue          PData::viewCopy() current               1000 ms timer      -
// data rate        PData::viewCopy() current packet count  1000 ms timer      mean of the last ten
// writing status   MainWindow::displayWritingStatus        40 ms timer        -
// alignment        its own clock                           50 ms timer        -
//
// A run, as the tab sees it:
//   idle      -> Start (or the emulator's startedEmulation)      -> starting
//   starting  -> completeRunVistrel(bool): false -> idle with "Cannot start TELV!"
//                                          true  -> running (aligning unless auto-started)
//   running   -> Stop                                              -> stopping
//   stopping  -> completeRunStop(bool): true -> idle; false (the stop command not sent)
//                                       -> idle with "Cannot stop TELV!" and why
// A replay whose file could not be prepared answers the start with completeRunStop alone:
// the tab takes that as a failed start.
class RunVistrelTab : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(int currentView READ currentView WRITE setCurrentView)
public:
    enum View { Model3D = 0, Cockpit = 1, SnapshotsPlot = 2, TimePlot = 3, PositionPlot = 4, ViewCount = 5 };

    explicit RunVistrelTab(QWidget *mainWindow);
    ~RunVistrelTab() override;

    int currentView() const { return m_currentView; }
    void setCurrentView(int view);

    Ui_RunVistrelTab *form() const { return m_ui; }
    QWidget *view(int index) const { return m_views.value(index); }
    VistrelPlot *snapshotsPlot() const { return m_snapshotsPlot; }
    VistrelPlot *timePlot() const { return m_timePlot; }
    VistrelPlot *positionPlot() const { return m_positionPlot; }
    RunVistrelData *dataPanel() const { return m_dataPanel; }
    RunTelvData *chartStrip() const { return m_chartStrip; }
    GNSSExtendedData *gnssView() const { return m_gnssView; }
    RunVistrelFailures *failuresOverlay() const { return m_failures; }
    RunVistrelWarnings *warningsOverlay() const { return m_warnings; }
    // Null until the operator first opens it.
    AidingDataImitator *imitator() const { return m_imitator; }
    FiresInput *firesInput() const { return m_firesInput; }
    const DataThinning &thinning() const { return m_feed.thinning(); }
    QStateMachine *viewStateMachine() const { return m_machine; }
    // Whether any of the run's timers (writing status, position, data rate, alignment) runs.
    bool runTimersActive() const;
    // ms, the longest a data-rate tick lasts (0: its own second). The meter divides by the
    // time a tick took, so a shorter tick shows the same rate, sooner.
    void setRateTickBound(int ms) { m_rateTickBound = ms; }

    // The layout of views and panels in a central widget of a size.
    static QRect tileGeometry(int view);
    static QRect largeGeometry(const QSize &central);
    static QRect dataPanelGeometry(const QSize &central);
    static QRect chartStripGeometry(const QSize &central);
    static QRect gnssViewGeometry(const QSize &central, int chartStripTop);
    // Where the shown balloons go, in order, within the central area (tab coordinates): side by
    // side from its left with their bottoms on its bottom edge, so that they lie on the chart
    // strip, below the large view and the GNSS strip, while their lines fit the strip's height;
    // a balloon the row has no room for starts a row above it. None covers another.
    static QList<QRect> balloonPlaces(const QRect &area, const QList<QSize> &sizes);
    // The failure text of the first key-failure bit set.
    static QString keyFailureText(ushort flags);

signals:
    void initialProcessProgressBarIsShowing(bool showing);

public slots:
    void displayInitialAlignmentStatus();

private slots:
    void createViewStateMachine();
    void updateViewStates();
    void settleViews();
    void processStateMachineStopped();
    void processStateMachineStarted();
    void enableActions(bool enable);
    void setVisibilities();
    void clearVistrelLinesVisibilities();
    void applySavedVistrelLinesVisibilities();
    void setAvailabilities();
    void playUswErrors();
    void definePlotsDataThinningSettings(qulonglong rate);
    void definePlotsDataThinningSettings();
    void defineAutostartPlotsDataThinningSettings();
    void on_actionStart_triggered();
    void initStart();
    void completeRunVistrel(bool ok);
    void completeRunVistrel(const P_Begset &begset);
    void completeRunVistrel(const P_Data &data);
    void on_actionStop_triggered();
    void completeRunStop(bool ok);
    void on_actionRequest_triggered();
    void on_actionWrite_triggered(bool on);
    void on_actionFire_triggered();
    void completeRunVistrelFire(bool ok);
    void on_actionGNSSSwitchOn_triggered(bool on);
    void on_actionVG3DClb_triggered(bool on);
    void on_actionOdomClb_triggered(bool on);
    void on_actionAidingDataImitation_triggered();
    void on_actionPPPSEED_STORE_triggered();
    void on_actionPPPSEED_RESTORE_triggered();
    void on_actionPPPSEED_CLEAR_triggered();
    void on_actionStopMagAutoClb_triggered();
    void processKeyFailureIsDetected(ushort flags);
    void addReletivePositionOnGraph();
    void dataRateMeasurerTimerTimeout();
    void showRecordingFailure(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViewStateMachine(int initial);
    void startInitialAlignment();
    void completeStartInitialAlignment();
    void startReplay();
    void giveUpStart();
    void dropKernelConnections();
    void layoutViews();
    void placeBalloons();
    void closeBalloons();
    void maxTimePlotPoints();
    void pppSeedCommand(const QAction *action, void (PKernel::*command)());
    // Start, Write (the recording switch) and the seed commands are grey while another
    // command holds the link, as the main window's menus are; Write and the seed commands stay
    // with the tab's own run.
    void enableDeviceActions();
    bool runFlag() const;
    bool isReplaying() const;
    int programType() const;
    int settingsFormat() const;

    Ui_RunVistrelTab *m_ui = nullptr;
    MainWindow *m_mainWindow = nullptr;
    PKernel *m_kernel = nullptr;

    QTimer *m_writingStatusTimer = nullptr;
    QTimer *m_uswTimer = nullptr;
    QTimer *m_positionTimer = nullptr;
    QTimer *m_dataRateTimer = nullptr;
    QTimer *m_alignmentTimer = nullptr;

    QElapsedTimer m_rateStopwatch;
    int m_rateTickBound = 0;

    // Editions whose devices give no position: the position plot stays hidden.
    bool m_positionless = false;

    QList<QState *> m_states;
    QList<QWidget *> m_views;
    QStateMachine *m_machine = nullptr;
    int m_currentView = 0;

    qint64 m_alignmentEndMs = 0;
    qint64 m_alignmentShownMs = 0;
    QElapsedTimer m_alignmentTick;
    qint64 m_alignmentDurationMs = 0;
    qint64 m_alignmentElapsedMs = 0;

    // The run in progress (or being started) is a replay: its stop closes no link.
    bool m_replayRun = false;
    // What the last enableActions asked, which the link's hold then narrows.
    bool m_actionsEnabled = true;
    RunRecordFeed m_feed;

    RunVistrel3DModel *m_model3d = nullptr;
    RunVistrelCockpit *m_cockpit = nullptr;
    VistrelPlot *m_snapshotsPlot = nullptr;
    VistrelPlot *m_timePlot = nullptr;
    VistrelPlot *m_positionPlot = nullptr;
    RunVistrelData *m_dataPanel = nullptr;
    RunTelvData *m_chartStrip = nullptr;
    GNSSExtendedData *m_gnssView = nullptr;
    RunVistrelWarnings *m_warnings = nullptr;
    RunVistrelFailures *m_failures = nullptr;
    FiresInput *m_firesInput = nullptr;
    AidingDataImitator *m_imitator = nullptr;

    QMetaObject::Connection m_keyFailureConnection;
    QMetaObject::Connection m_recordingFailedConnection;
    // The context of the tab's ties to the kernel's signals for the run it starts (its start
    // result, samples, report, snapshots and stop): the tab drops these alone, never the
    // kernel's other receivers (the imitator's, the main window's, the kernel's own).
    QObject *m_runTies = nullptr;
};

#endif // RUNVISTRELTAB_H
