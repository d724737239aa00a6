/*
 * Keeps two lists, m_pages and m_kinds, in step with the tabs: entry i of both belongs to tab i.
 * Page kinds are built by a factory taken from the overrides or the kKinds table, while text kinds
 * share one path that fills a read-only QTextEdit. Opening appends to the lists before addTab, and
 * closing takes from them before removeTab, so that changeTab finds the right kind for an index.
 * changeTab compares that kind with m_lastKind to signal which of the run and ADC tabs was entered
 * or left.
 */
#include "app/tabs.h"

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/runadcdatatab.h"
#include "app/runvistrelfiretab.h"
#include "app/runvistreltab.h"
#include "app/soundcues.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QHash>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The kinds of tab and the page each shows. To add a page kind's window, fill its create
// column with a function that builds the page with the main window as parent; a null create
// means the page is not in this version and its open function changes nothing.
struct KindRow
{
    int kind;
    const char *title;
    QWidget *(*create)(MainWindow *);
};
QWidget *createDataViewerPage(MainWindow *mainWindow)
{
    return new FileDataViewerTab(mainWindow);
}
QWidget *createSnapshotsPage(MainWindow *mainWindow)
{
    return new RunVistrelFireTab(mainWindow->kernel(), mainWindow);
}

QWidget *createRunVistrelPage(MainWindow *mainWindow)
{
    return new RunVistrelTab(mainWindow);
}
QWidget *createAdcDataPage(MainWindow *mainWindow)
{
    return new RunAdcDataTab(mainWindow);
}

// Rows with a null create still give the titles of the text tabs. The titles are only marked for
// translation here, in the context "Tabs"; titleOf translates them when asked.
const KindRow kKinds[] = {
    {Tabs::DataViewer, QT_TRANSLATE_NOOP("Tabs", "Data viewer"), createDataViewerPage},
    {Tabs::RunVistrel, QT_TRANSLATE_NOOP("Tabs", "TELV visualization"), createRunVistrelPage},
    {Tabs::Snapshots, QT_TRANSLATE_NOOP("Tabs", "Snapshots"), createSnapshotsPage},
    {Tabs::AdcData, QT_TRANSLATE_NOOP("Tabs", "ADC data"), createAdcDataPage},
    {Tabs::FirmwareVersion, QT_TRANSLATE_NOOP("Tabs", "Firmware version"), nullptr},
    {Tabs::GetBitResults, QT_TRANSLATE_NOOP("Tabs", "Get BIT results"), nullptr},
    {Tabs::DeviceInformation, QT_TRANSLATE_NOOP("Tabs", "Device information"), nullptr},
    {Tabs::DeviceSelfTest, QT_TRANSLATE_NOOP("Tabs", "Device self test"), nullptr},
    {Tabs::Parameters, QT_TRANSLATE_NOOP("Tabs", "Parameters"), nullptr},
    {Tabs::FullParameters, QT_TRANSLATE_NOOP("Tabs", "Full parameters"), nullptr},
    {Tabs::BlockParameters, QT_TRANSLATE_NOOP("Tabs", "Block parameters"), nullptr},
};

const KindRow *findKind(int kind)
{
    for (const KindRow &row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// One map for the whole program, made on first use: an override holds for every Tabs object.
QHash<int, Tabs::PageFactory> &pageOverrides()
{
    static QHash<int, Tabs::PageFactory> overrides;
    return overrides;
}

// An override wins over the table row. With neither, the result is an empty function, which
// hasPage and openPageTab test as false.
Tabs::PageFactory pageFactory(int kind)
{
    const auto it = pageOverrides().constFind(kind);
    if (it != pageOverrides().constEnd())
        return *it;
    const KindRow *row = findKind(kind);
    if (row && row->create)
        return row->create;
    return {};
}

} // namespace

Tabs::Tabs(MainWindow *parent) : QTabWidget(parent), m_mainWindow(parent)
{
    setObjectName(QStringLiteral("tabs"));
    setTabsClosable(true);
    connect(this, &QTabWidget::currentChanged, this, &Tabs::changeTab);
    connect(this, &QTabWidget::tabCloseRequested, this, &Tabs::closeTab);
    updateStyle();
    // 0 is no Kind, so the first changeTab sees no tab being left.
    m_lastKind = 0;
}

Tabs::~Tabs()
{
    // The pages go before the tab widget, text views included.
    const QList<QWidget *> pages = m_pages;
    // Deleting a page takes its tab out of the widget. Signals are blocked before that, or each
    // change of the current tab would run changeTab and reach listeners in the middle of the
    // destruction.
    m_pages.clear();
    m_kinds.clear();
    blockSignals(true);
    qDeleteAll(pages);
}

// Only callable factories are stored, so pageFactory can return an override it finds without
// testing it.
void Tabs::setPageFactory(int kind, const PageFactory &factory)
{
    if (factory)
        pageOverrides().insert(kind, factory);
    else
        pageOverrides().remove(kind);
}

bool Tabs::hasPage(int kind)
{
    return bool(pageFactory(kind));
}

QString Tabs::titleOf(int kind)
{
    const KindRow *row = findKind(kind);
    return row ? tr(row->title) : QString();
}

int Tabs::findTab(int kind) const
{
    return m_kinds.indexOf(kind);
}

// Gives 0 for an index out of range, including the -1 that currentIndex() returns when no tab is
// left.
int Tabs::kindAt(int index) const
{
    return index >= 0 && index < m_kinds.size() ? m_kinds.at(index) : 0;
}

QWidget *Tabs::pageOf(int kind) const
{
    const int i = findTab(kind);
    return i < 0 ? nullptr : m_pages.at(i);
}

// A missing main window or kernel counts as no run, and the tabs can then be closed.
bool Tabs::isRunUnderWay() const
{
    return m_mainWindow && m_mainWindow->kernel() && m_mainWindow->kernel()->isRunUnderWay();
}

// Gives the index of the kind's tab, building the page if there is none, or -1 when the kind has
// no factory. Bringing the tab forward is left to the caller.
int Tabs::openPageTab(int kind)
{
    int index = findTab(kind);
    if (index < 0) {
        const PageFactory create = pageFactory(kind);
        if (!create)
            return -1;
        QWidget *page = create(m_mainWindow);
        // Both lists grow before addTab: adding the first tab makes it current at once, and
        // changeTab then looks up the kind of index 0.
        m_pages.append(page);
        m_kinds.append(kind);
        index = addTab(page, titleOf(kind));
    }
    return index;
}

bool Tabs::openDataViewerTab(const QString &fileName)
{
    const int index = openPageTab(DataViewer);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    // Called by name because the page is held as a plain QWidget and may come from an override; it
    // needs an invokable openFile taking a QString. The call runs before this function returns,
    // but its outcome is not part of the result.
    QMetaObject::invokeMethod(m_pages.at(index), "openFile", Qt::DirectConnection, Q_ARG(QString, fileName));
    return true;
}

bool Tabs::openRunVistrelTab()
{
    const int index = openPageTab(RunVistrel);
    if (index >= 0)
        setCurrentIndex(index);
    return index >= 0;
}

bool Tabs::openAdcDataTab()
{
    const int index = openPageTab(AdcData);
    if (index >= 0)
        setCurrentIndex(index);
    return index >= 0;
}

bool Tabs::openSnapshotsTab()
{
    const int index = openPageTab(Snapshots);
    if (index < 0)
        return false;
    // Runs on every call, whether the page was just built or was open already.
    QMetaObject::invokeMethod(m_pages.at(index), "addFire", Qt::DirectConnection);
    setCurrentIndex(index);
    return true;
}

void Tabs::closeSnapshotsTab()
{
    const int index = findTab(Snapshots);
    if (index >= 0)
        closeTab(index);
}

// The page is cast to QTextEdit unchecked, so kind must not be one whose page comes from a
// factory. The title counts only when the tab is made; a later call replaces the lines and keeps
// the title.
void Tabs::openTextTab(int kind, const QString &title, const QStringList &lines)
{
    int index = findTab(kind);
    if (index < 0) {
        auto *view = new QTextEdit(this);
        view->setReadOnly(true);
        view->setLineWrapMode(QTextEdit::NoWrap);
        m_pages.append(view);
        m_kinds.append(kind);
        index = addTab(view, title);
    }
    setCurrentIndex(index);
    auto *view = static_cast<QTextEdit *>(m_pages.at(index));
    view->clear();
    for (const QString &line : lines)
        view->append(line);
    // Back to the first line, as appending can leave the view scrolled to the end.
    view->moveCursor(QTextCursor::Start);
    view->ensureCursorVisible();
    playCompleteSound(true);
}

void Tabs::openFirmwareVersionTab(const QStringList &lines)
{
    openTextTab(FirmwareVersion, titleOf(FirmwareVersion), lines);
}

void Tabs::openGetBitResultsTab(const QStringList &lines)
{
    openTextTab(GetBitResults, titleOf(GetBitResults), lines);
}

void Tabs::openDeviceInformationTab(const QStringList &lines)
{
    openTextTab(DeviceInformation, titleOf(DeviceInformation), lines);
}

void Tabs::openDeviceSelfTestTab(const QStringList &lines)
{
    openTextTab(DeviceSelfTest, titleOf(DeviceSelfTest), lines);
}

void Tabs::openParametersTab(const QStringList &lines)
{
    openTextTab(Parameters, titleOf(Parameters), lines);
}

void Tabs::openFullParametersTab(const QStringList &lines)
{
    openTextTab(FullParameters, titleOf(FullParameters), lines);
}

void Tabs::openBlockParametersTab(const QStringList &lines)
{
    openTextTab(BlockParameters, titleOf(BlockParameters), lines);
}

// Going from the run tab (17) to the ADC tab (19) emits run false, then ADC true; going back emits
// run true before ADC false, so receivers cannot count on the leaving signal coming first. Closing
// the last tab gives kind 0 and emits only the false signal. A call with the kind unchanged
// repeats its true signal.
void Tabs::changeTab(int index)
{
    const int k = kindAt(index);
    if (k == RunVistrel) {
        emit tabRunVistrelActive(true);
        if (m_lastKind == AdcData)
            emit tabRunAdcDataActive(false);
    } else {
        if (m_lastKind == RunVistrel)
            emit tabRunVistrelActive(false);
        if (k == AdcData)
            emit tabRunAdcDataActive(true);
        else if (m_lastKind == AdcData)
            emit tabRunAdcDataActive(false);
    }
    m_lastKind = k;
}

void Tabs::closeTab(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    const int kind = m_kinds.at(index);
    // A start on its way is kept as a run is: the page that began it takes its result, gives
    // the main window its commands back and is the one to stop the device.
    if ((kind == RunVistrel || kind == AdcData) && isRunUnderWay())
        return;
    // removeTab only detaches the page, so the pointer is kept here for the delete below.
    QWidget *page = m_pages.takeAt(index);
    m_kinds.removeAt(index);
    // The removal moves the current tab; the lists already match the tabs left when it says so.
    {
        const QSignalBlocker block(this);
        removeTab(index);
    }
    delete page;
    // Makes up for the blocked currentChanged, once and even if the current tab is the same. The
    // closed page is gone by now, and findTab gives -1 for its kind.
    changeTab(currentIndex());
}

// Called by QTabWidget for each tab added; the style depends on whether there are any tabs.
void Tabs::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    updateStyle();
}

void Tabs::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    updateStyle();
}

// With tabs open the sheet is empty; with none, the background runs from black at the top to the
// colour in three consecutive settings bytes: red, green, blue. Without a main window or kernel
// the present sheet stays. Nothing here watches the settings, so a changed colour shows only at
// the next call.
void Tabs::updateStyle()
{
    QString sheet;
    if (count() > 0 || !m_mainWindow || !m_mainWindow->kernel()) {
        sheet = count() > 0 ? QString() : styleSheet();
    } else {
        const PParam *s = m_mainWindow->kernel()->settings();
        sheet = QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                               "stop:0 rgba(0, 0, 0, 255), stop:1 rgba(%1, %2, %3, 255));")
                    .arg(s->u8(ParamOffset::interfaceColour))
                    .arg(s->u8(ParamOffset::interfaceColour + 1))
                    .arg(s->u8(ParamOffset::interfaceColour + 2));
    }
    // Setting a sheet, even the one the widget has, polishes every widget of every page again:
    // only a change is set.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}
