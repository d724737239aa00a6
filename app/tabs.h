#ifndef TABS_H
#define TABS_H

#include <QList>
#include <QStringList>
#include <QTabWidget>

#include <functional>

class MainWindow;
class QTextEdit;

// The main window's tab set: at most one tab of each kind. Opening a kind that is open brings
// its tab forward (and refreshes it); the run tab and the ADC data tab say when they become or
// stop being current, and cannot be closed while a data output runs or is on its way
// (PKernel::isRunUnderWay).
class Tabs : public QTabWidget
{
    Q_OBJECT
public:
    enum Kind {
        DataViewer = 1,
        RunVistrel = 17,
        Snapshots = 18,
        AdcData = 19,
        FirmwareVersion = 20,
        GetBitResults = 21,
        DeviceInformation = 22,
        DeviceSelfTest = 23,
        Parameters = 33,
        FullParameters = 34,
        BlockParameters = 35
    };

    // Builds the page of a page kind (1, 17, 18, 19) with the main window as parent.
    using PageFactory = std::function<QWidget *(MainWindow *)>;

    explicit Tabs(MainWindow *parent);
    ~Tabs() override;

    int findTab(int kind) const;
    int kindAt(int index) const;
    QWidget *pageOf(int kind) const;
    static QString titleOf(int kind);

    // Page tabs. False, with nothing changed, while the kind's page is not in this version.
    bool openDataViewerTab(const QString &fileName);
    bool openRunVistrelTab();
    bool openAdcDataTab();
    bool openSnapshotsTab();
    void closeSnapshotsTab();

    // Read-only text tabs.
    void openTextTab(int kind, const QString &title, const QStringList &lines);
    void openFirmwareVersionTab(const QStringList &lines);
    void openGetBitResultsTab(const QStringList &lines);
    void openDeviceInformationTab(const QStringList &lines);
    void openDeviceSelfTestTab(const QStringList &lines);
    void openParametersTab(const QStringList &lines);
    void openFullParametersTab(const QStringList &lines);
    void openBlockParametersTab(const QStringList &lines);

    void updateStyle();

    // The page of a kind in place of the one of its table row (a test's stand-in); an empty
    // factory puts the row's back.
    static void setPageFactory(int kind, const PageFactory &factory);
    static bool hasPage(int kind);

signals:
    void tabRunVistrelActive(bool active);
    void tabRunAdcDataActive(bool active);

public slots:
    void changeTab(int index);
    void closeTab(int index);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int openPageTab(int kind);
    bool isRunUnderWay() const;

    MainWindow *m_mainWindow;
    QList<QWidget *> m_pages;
    QList<int> m_kinds;
    int m_lastKind = 0;
};

#endif
