#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QByteArray>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class PKernel;
class PConverter;
class FontScaler;
class QAction;
class InfoDialog;
class StatusPanel;
class Tabs;
class Ui_MainWindow;
struct CommandRow;

// The program's only top-level window and the owner of the device kernel: menus, tool bars,
// the tab set, the status panel, every menu command and the common result message.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Builds another subsystem's window for a menu command, the main window as its parent.
    using WindowFactory = std::function<InfoDialog *(MainWindow *)>;

    explicit MainWindow(int programType, QWidget *parent = nullptr);
    ~MainWindow() override;

    PKernel *kernel() const { return m_kernel; }
    Tabs *tabs() const { return m_tabs; }
    StatusPanel *statusPanel() const { return m_statusPanel; }
    Ui_MainWindow *form() const { return m_ui; }
    FontScaler *fontScaler() const { return m_fontScaler; }
    QAction *action(const QString &name) const;
    QString appFolder() const { return m_appFolder; }
    QString dataFolder() const { return m_dataFolder; }
    QString settingsFile() const { return m_settingsFile; }
    QString wmmFile() const { return m_wmmFile; }

    static bool isIdnMatching(const QByteArray &deviceIdn, const QByteArray &recordIdn);
    bool isUpdaterProgramName(const QString &baseName) const;

    // The window a command row builds, in place of the table's (a test's stand-in); an empty
    // factory puts the table's back.
    static void setWindowFactory(const QString &action, const WindowFactory &factory);
    // Whether the action's command (and the window it needs) is in this version.
    static bool isAvailable(const QString &action);
    // Version in the window title: "%1 v.%2.%3.%4.%5".
    static QString titleWithVersion(const QString &formTitle);
    // Runs the action's row of the command table, as its menu entry does.
    void triggerAction(const QString &name);

public slots:
    void enableActions(bool enable);
    // File menu: a recording into the viewer, the record base name of the next run, a replay.
    void on_actionFileOpen_triggered();
    void on_actionFileSaveAs_triggered();
    void on_actionFileEmulate_triggered();
    void showInfo(bool ok, const QString &text);
    // The recording's time and progress in the status strip; while the Write switch is on and
    // "Allow data saving" off, what was not done instead, and where to switch it on.
    void displayWritingStatus();
    void setWritingStatusShowingBehavior(bool hide);

private slots:
    void completeAutoStart(bool ok);
    void completeAutoStartBaudRateCheck(bool ok);
    void initActions();
    void changeCOM1bps_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend struct CommandRow;
    friend class MainWindowCommands;

    void restoreWindowState();
    void storeWindowState();
    // A settings file that exists and could not be loaded is said, and moved aside under a
    // fresh name beside it, so that the settings written at the close never take its place.
    void keepUnusableSettings(const QString &why);
    void runCommand(const CommandRow &row);
    // The menus as the last enableActions asked (a run tab asks for its run's state), grey while
    // an activity of the window's own holds them: each device command, conversion, modal
    // window, file command, plug-in call and the auto-start holds them from its start to its
    // own end, so they come back when the last of them ends, and never for one refused. Only
    // holds keep them grey across another's ask: no caller lifts another's hold. A Get BIT
    // asked during a request-mode run holds nothing: the run keeps them grey.
    void applyActionsState();
    void holdActions();
    void releaseActions();
    // A device command asked while another exchange holds the link is refused before anything
    // of the window changes: said with the command's failure text and why. False when the
    // link is to be had.
    bool linkRefused(const QString &failure);
    // Opens the link for a menu command whose menus are held; false, said with the command's
    // failure text and why, when another exchange took the link meanwhile: nothing is tied,
    // and that exchange keeps its link and its ties.
    bool openDevice(const QString &failure);
    // Ties a command's completion to the kernel's signal through a context of its own, for one
    // emission: no other command's tie is touched when it goes.
    QObject *tieCompletion(void (PKernel::*done)(bool), const std::function<void(bool)> &complete);
    QString withLinkError(const QString &text) const;
    void dropKernelConnections();
    // A link left open by an exchange that is over (a command's, a detection's that found
    // nothing) closes, with the window's ties to the kernel; one another exchange still runs
    // on is left to that exchange. Before anything that opens the port itself (the plug-ins,
    // the updater) or has its own exchanges (User defined data), and at the auto-start's end
    // without a device.
    void closeIdleLink();
    // The auto-start's search in the status strip: the port, the rate tried, which try of
    // how many; at its end whether a device was found.
    void showAutoStartTry(int attempt, int attempts);
    void showAutoStartEnd(bool found);
    WindowFactory windowFor(const CommandRow &row) const;

    // Commands of the table (mainwindowcommands.cpp).
    void runDeviceCommand(const CommandRow &row);
    void completeDeviceCommand(const CommandRow &row, bool ok);
    void runGetBit(const CommandRow &row);
    void completeRunGetBit(bool ok);
    void runParamLoad(const CommandRow &row);
    void completeParamReadDuringLoad(bool ok);
    void loadSettingsBlock();
    void completeParamLoad(bool ok);
    void completeChangeCOM1bps(bool ok);
    void runParamSave(const CommandRow &row);
    void completeParamSave(bool ok);
    void runParamRestore(const CommandRow &row);
    void runUpdateThenDialog(const CommandRow &row);
    void completeUpdateThenDialog(const CommandRow &row, bool ok);
    void runUserDefinedData(const CommandRow &row);
    void runTestOptions(const CommandRow &row);
    void runModalDialog(const CommandRow &row);
    void runOpenTab(const CommandRow &row);
    void runFileOpen(const CommandRow &row);
    void runFileSaveAs(const CommandRow &row);
    void runFileEmulate(const CommandRow &row);
    void parameterUpdate(const std::function<void(bool)> &done);

    // Conversions (mainwindowconversions.cpp).
    void runConversion(const CommandRow &row);
    void runConvertLogData(const CommandRow &row);
    void runCombineRawImuAndGps(const CommandRow &row);
    void runFileConversion(const CommandRow &row);
    // Refuses the command while another conversion is under way; otherwise holds the menus and
    // runs start, which returns true when a converter now runs (its completion gives the hold
    // back) and false when the command has ended.
    void runHeldConversion(const CommandRow &row, bool (MainWindow::*start)(const CommandRow &));
    bool startFilesConversion(const CommandRow &row);
    bool startLogDataConversion(const CommandRow &row);
    bool startCombination(const CommandRow &row);
    bool convertFilesNow(const CommandRow &row);
    // Null while a converter runs: the window never lets go of one it has not heard end.
    PConverter *startConverter(const char *action);
    void completeConversion(PConverter *converter, const char *success, const char *failure, bool ok);
    // Cancels a running conversion and waits for its thread: its output is dropped whole.
    void stopConversion();

    // Plug-in libraries and the updater (mainwindowplugins.cpp).
    void runPlugin(const CommandRow &row);
    void runFirmwareUpdate(const CommandRow &row);

    Ui_MainWindow *m_ui = nullptr;
    PKernel *m_kernel = nullptr;
    Tabs *m_tabs = nullptr;
    StatusPanel *m_statusPanel = nullptr;
    FontScaler *m_fontScaler = nullptr;
    QString m_appFolder;
    QString m_dataFolder;
    QString m_settingsFile;
    QString m_wmmFile;
    bool m_writingStatusHidden = false;
    // The unusable settings file could not be moved aside: it is left as it is, never written.
    bool m_settingsFileNotOurs = false;
    // The status strip tells a silent device or a lost link: cleared when that is over.
    bool m_runWatchShown = false;
    // The port the auto-start's search looks on while the strip says so; empty otherwise.
    QString m_autoStartPort;
    // The threaded conversion in progress; at most one.
    PConverter *m_converter = nullptr;
    // A conversion command from its first dialog to its box (or its cancel): a second is refused.
    bool m_conversionUnderWay = false;
    // The context of the window's own ties to the kernel's signals (the auto-start's; each
    // command's completion has a context of its own beneath it): dropping them leaves every
    // tab's and dialog's ties alone.
    QObject *m_kernelTies = nullptr;
    // The tie of a built-in test asked during a run: one at a time, gone with the run.
    QPointer<QObject> m_runGetBitTie;
    // What the last enableActions asked, and the window's own activities holding the menus grey.
    bool m_actionsWanted = true;
    int m_actionHolds = 0;
};

#endif
