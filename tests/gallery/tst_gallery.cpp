// Every window and box of the program rendered to gallery/<name>.png in the test's build
// folder, for a person to look at. A window fails when it renders as one flat colour or when
// Qt warns while it is shown.

#include "app/filedataviewertab.h"
#include "app/firesinput.h"
#include "app/gnssextendeddata.h"
#include "app/mainwindow.h"
#include "app/mainwindowform.h"
#include "app/programtypeselector.h"
#include "app/runvistrelcockpit.h"
#include "app/runvistrelfailures.h"
#include "app/runvistrelfire.h"
#include "app/runvistrelfiretab.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/runvistrelwarnings.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "convert/dialogs/convertdmrdataoptions.h"
#include "convert/dialogs/convertimrdataoptions.h"
#include "convert/dialogs/convertrawimudataoptions.h"
#include "decoding/pdata.h"
#include "dialogs/optionscorrection.h"
#include "dialogs/optionsdevices.h"
#include "dialogs/optionsmagclb.h"
#include "dialogs/optionsmagneticdisturbance.h"
#include "dialogs/optionsmultimodes.h"
#include "dialogs/optionsrollingcompensation.h"
#include "dialogs/optionssensors.h"
#include "dialogs/optionsshotshockdetection.h"
#include "dialogs/optionstest.h"
#include "dialogs/optionsuserdefineddata.h"
#include "dialogs/optionsvrsensor.h"
#include "dialogs/parampreset.h"
#include "dialogs/vapk_packetselector.h"
#include "fieldtests/windows/aidingdataimitator.h"
#include "fieldtests/windows/pluginsheavetest.h"
#include "fieldtests/windows/pluginsmagaxesalignment.h"
#include "dialogs/optionscorrectionform.h"
#include "dialogs/optionsdevicesform.h"
#include "dialogs/optionssensorsform.h"
#include "dialogs/optionstestform.h"
#include "dialogs/optionsuserdefineddataform.h"
#include "dialogs/parampresetform.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "magnetics/windows/pluginscalibrationmagfield.h"
#include "magnetics/windows/pluginswmm.h"
#include "magnetics/pmagfieldclb.h"
#include "params/wmmcoeffs2020.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "plugins/accuracy/accuracyprompts.h"
#include "plugins/accuracy/taccuracyresultsfile.h"
#include "plugins/accuracy/tanglesdialog.h"
#include "plugins/accuracy/tangleswindow.h"
#include "plugins/accuracy/tfdeviceproperties.h"
#include "plugins/accuracy/tftermosettings.h"
#include "plugins/accuracy/ttheodolitesettings.h"
#include "plugins/accuracy/ttimerwindow.h"
#include "plugins/common/tvistrelcom.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"
#include "tests/common/cuttexts.h"
#include "tests/dialogs/dialogfixture.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"
#include "tests/panels/livepanelsample.h"
#include "tests/panels/marinepanelsample.h"
#include "tests/plugins/ptypeer.h"
#include "views/runtelvdata.h"
#include "views/runvistreldata.h"
#include "widgets/screenfit.h"
#include "plot/vistrelplot.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

using namespace appfixture;

namespace {

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The headless platform says so of every window with a size constraint; no window's fault.
    const bool platformNote = text == QLatin1String("This plugin does not support propagateSizeHints()");
    if (type != QtDebugMsg && type != QtInfoMsg && !platformNote)
        g_warnings << text;
    if (g_previous)
        g_previous(type, context, text);
}

// The widget as QWidget::grab() pictures it, drawn into pixels kept for the whole gallery: under
// the address sanitizer every fresh picture of a window's size is a fresh mapping, paid for in
// page faults, window after window. The image lives until the next call.
QImage grabIntoKeptPixels(QWidget *w)
{
    static std::vector<uchar> pixels;
    // grab() pictures a widget that is not opaque over transparent pixels, in the format its
    // pixmap then takes; a one-pixel grab tells which.
    const QImage::Format format = w->grab(QRect(0, 0, 1, 1)).toImage().format();
    const QSize size = w->size();
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    if (pixels.size() < bytes)
        pixels.resize(bytes);
    QImage image(pixels.data(), size.width(), size.height(), bytesPerLine, format);
    if (image.hasAlphaChannel())
        image.fill(Qt::transparent);
    w->render(&image, QPoint(), QRegion(w->rect()),
              QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

// What a title bar and a desktop's panel take of a screen's height: a 768-line laptop leaves 700.
constexpr int kTitleAndPanel = 68;

// What a window manager's title bar takes above a window.
constexpr int kTitleBar = 30;

// A dialog can be finished on the screen it is shown on: it fits the screen's available area
// less a title bar and a panel, it opens with its frame, a title bar included, inside that
// area, and the buttons that finish it lie inside it, outside any scroll area (the content
// may scroll, they may not). The platform here, as an X server's window manager does until a
// window is up, tells no frame: a window placed by its corner has its content there.
QString screenProblem(QWidget *w)
{
    const QRect area = w->screen()->availableGeometry();
    const QSize room(area.width(), area.height() - kTitleAndPanel);
    if (w->width() > room.width() || w->height() > room.height())
        return QStringLiteral("is %1 x %2, larger than the %3 x %4 a %5 x %6 screen leaves")
            .arg(w->width()).arg(w->height()).arg(room.width()).arg(room.height())
            .arg(area.width()).arg(area.height());
    const QMargins told = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    const QRect frame =
        w->geometry().marginsAdded(QMargins(told.left(), qMax(told.top(), kTitleBar), told.right(), told.bottom()));
    if (!area.contains(frame))
        return QStringLiteral("opens at %1, %2, %3 x %4 with its frame and title bar, not inside the %5 x %6 screen")
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
            .arg(area.width()).arg(area.height());
    static const QStringList finishing{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("Close"),
                                       QStringLiteral("Start"), QStringLiteral("Imitate")};
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        const QString text = b->text().remove(QLatin1Char('&'));
        if (!b->isVisibleTo(w) || (!qobject_cast<QDialogButtonBox *>(b->parentWidget()) && !finishing.contains(text)))
            continue;
        bool scrolled = false;
        for (QWidget *p = b->parentWidget(); p && p != w; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled || !w->rect().contains(QRect(b->mapTo(w, QPoint()), b->size())))
            return QStringLiteral("shows its button %1 out of view").arg(text);
    }
    return QString();
}

// Saves the picture and tells what is wrong with it, if anything.
QString grabAndCheck(QWidget *w, const QString &name)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return QStringLiteral("%1 was never shown").arg(name);
    QCoreApplication::processEvents();
    const QImage image = grabIntoKeptPixels(w);
    QDir().mkpath(QStringLiteral("gallery"));
    image.save(QStringLiteral("gallery/%1.png").arg(name));
    if (qobject_cast<QDialog *>(w)) {
        const QString problem = screenProblem(w);
        if (!problem.isEmpty())
            return QStringLiteral("%1 %2").arg(name, problem);
    }
    const QStringList cut = cuttexts::cutTexts(*w);
    if (!cut.isEmpty())
        return QStringLiteral("%1 shows texts cut:\n%2").arg(name, cut.join(QLatin1Char('\n')));
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return QString();
    return QStringLiteral("%1 is one flat colour").arg(name);
}

// Fills a plot, then draws it once: the same picture as a replot at every point gives, without
// the thousands of replots (and legend layouts) nobody looks at.
void fillThenDraw(VistrelPlot *p, const std::function<void()> &fill)
{
    p->setUpdateMode(VistrelPlot::UpdateOnTimer);
    fill();
    p->setUpdateMode(VistrelPlot::UpdateEachPoint);
    p->updatePlot();
}

// A plot of three lines with its legend over ten seconds at 50 Hz, the values of each time.
VistrelPlot *anglesPlot(const QStringList &names, const std::function<std::array<double, 3>(double)> &values)
{
    auto *p = new VistrelPlot;
    p->resize(1000, 600);
    p->setXTitle(QStringLiteral("Time (s)"));
    p->setYTitle(QStringLiteral("Angles (deg)"));
    p->setIntermediateXLabelsVisible(true);
    p->setLegendVisible(true);
    const QStringList colours{QStringLiteral("#0000FF"), QStringLiteral("#00AA00"), QStringLiteral("#FF0000")};
    for (int k = 0; k < 3; ++k)
        p->addLine(names.value(k), QColor(colours.at(k)));
    fillThenDraw(p, [p, &values] {
        for (int i = 0; i < 500; ++i) {
            const double t = i * 0.02;
            const std::array<double, 3> v = values(t);
            for (int k = 0; k < 3; ++k)
                p->addPoint(k, t, v[size_t(k)]);
        }
    });
    return p;
}

// Hands a widget of a name, once it is shown, to a call from the event loop: the first turn
// of a wait that stands while the widget is up, however short the wait.
class ShownWatcher : public QObject
{
public:
    ShownWatcher(const QString &name, std::function<void(QWidget *)> shown)
        : m_name(name), m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == m_name) {
            QPointer<QWidget> w(static_cast<QWidget *>(watched));
            QTimer::singleShot(0, this, [this, w] {
                if (w && w->isVisible())
                    m_shown(w);
            });
        }
        return false;
    }

private:
    QString m_name;
    std::function<void(QWidget *)> m_shown;
};

// Shows each box a window runs instead of waiting for a person, and keeps its picture.
class GalleryPrompts : public FakePrompts
{
public:
    QString boxName;
    QString problem;
    bool pictured = false;
    QAbstractButton *execMessageBox(QMessageBox *box) override
    {
        problem = grabAndCheck(box, boxName);
        return FakePrompts::execMessageBox(box);
    }
};

struct Scene
{
    AppFolder folder;
    SoundRecorder sounds;
    GalleryPrompts prompts;
    // A window the pictured one needs beside it (a dialog's main window), gone before the folder.
    std::unique_ptr<QWidget> owner;
    // A device the pictured window runs against while it is pictured.
    std::unique_ptr<TestDeviceHost> device;
};

// The main window of an edition with a recording opened by File > Open.
QWidget *dataViewerWindow(const QString &bin, int programType)
{
    auto *w = new MainWindow(programType);
    w->setWindowTitle(MainWindow::titleWithVersion(w->windowTitle()));
    w->resize(1280, 800);
    w->tabs()->openDataViewerTab(bin);
    return w;
}

// A main window of TELV-OPVT with a recording of format 13 at 50 Hz opened with File > Open.
QWidget *dataViewer(Scene &s, const QString &name, int records,
                    const std::function<P_TELV_OPVTOutputDataPL(int)> &record)
{
    const QString base = s.folder.file(name);
    const bool written = appfixture::writeRecording(base, 50, 13, records, [&record](int i) {
        const P_TELV_OPVTOutputDataPL r = record(i);
        return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
    });
    return written ? dataViewerWindow(base + QStringLiteral(".bin"), 96) : nullptr;
}

// Parameters > Load parameters of an edition against a test device, its first message box
// pictured as boxName; setUp readies the settings and the device.
void pictureParamLoad(Scene &s, int edition, TestDeviceHost::Transport transport, const QString &boxName,
                      const std::function<void(PKernel *, TestDeviceHost *)> &setUp)
{
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(transport);
    MainWindow w(edition);
    w.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    kernelfixture::useDevice(*w.kernel(), *host);
    setUp(w.kernel(), host);
    s.prompts.boxName = boxName;
    w.action(QStringLiteral("actionParamLoad"))->trigger();
    if (!QTest::qWaitFor([&] { return w.action(QStringLiteral("actionOptionsTest"))->isEnabled(); }, 30000) &&
        s.prompts.problem.isEmpty())
        s.prompts.problem = QStringLiteral("the parameter load did not end within 30 s");
}

// The test options dialog of an edition on a main window of its own, with two serial ports.
QWidget *testOptions(Scene &s, int edition, const std::function<void(PParam *)> &setUp)
{
    OptionsTest::setPortSource([] { return QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")}; });
    auto *window = new MainWindow(edition);
    s.owner.reset(window);
    PParam *p = window->kernel()->settings();
    p->setText(ParamOffset::portName, 40, QStringLiteral("ttyUSB0"));
    p->setU8(ParamOffset::portBaudCode, 9);
    p->setU8(ParamOffset::allowDataSaving, 1);
    p->setI32(ParamOffset::runDuration, 1800);
    p->setU16(ParamOffset::averageData, 10);
    p->setU8(ParamOffset::outputMode, 0);
    setUp(p);
    return new OptionsTest(window->kernel(), window);
}

// A live data panel on a kernel of its own showing the sample record in a format's layout:
// running, with the initial alignment over, as in the middle of a run.
QWidget *livePanel(int format, std::initializer_list<int> uddIds = {}, std::initializer_list<int> vapkKinds = {},
                   const std::function<void(PKernel &)> &more = {})
{
    auto *kernel = new PKernel;
    auto *panel = new RunVistrelData(kernel);
    kernel->setParent(panel);
    kernel->settings()->setProgramType(117);
    kernel->settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    kernel->dataParams()->setF32(ParamOffset::Mdec, livepanelsample::kMdec);
    PData *data = kernel->data();
    data->outputData = livepanelsample::record();
    data->currentData.runFlag = 1;
    data->currentData.begsetReceived = 1;
    data->currentData.packetCount = 1200;
    for (int id : uddIds)
        data->uddContentFlags.setFromId(quint8(id));
    for (int kind : vapkKinds)
        data->vapkContentFlags.setFlag(kind);
    if (more)
        more(*kernel);
    panel->resize(570, 736);
    return panel;
}

// A plug-in's modal window: the module loaded from the plugins folder, its entry called, and
// the window pictured and closed from inside its own modal loop; act, when given, is what the
// operator does once the window is up, and the picture shows what came of it.
QWidget *pluginWindow(Scene &s, const char *module, const char *entry, const QString &name,
                      const std::function<void(QWidget *)> &act = {})
{
    QLibrary library(QFileInfo(QString::fromUtf8(module)).absolutePath() + QLatin1Char('/')
                     + QFileInfo(QString::fromUtf8(module)).completeBaseName());
    auto *exec = reinterpret_cast<int (*)()>(library.resolve(entry));
    if (!exec) {
        s.prompts.problem = library.errorString();
        s.prompts.boxes << Box();
        return nullptr;
    }
    s.prompts.problem = QStringLiteral("%1 was never shown").arg(name);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        poll.stop();
        // Let the window's own refresh fill its controls: shown, then two pictures alike. A
        // window that never settles is pictured as it stands; the picture's checks judge it.
        (void)QTest::qWaitForWindowExposed(w);
        // A window that reads its device once it is up is pictured with what the read gave.
        (void)QTest::qWaitFor([w] { return !w->property("blockReadRunning").toBool(); }, 60000);
        if (act) {
            act(w);
            (void)QTest::qWaitFor([w] { return !w->property("blockReadRunning").toBool(); }, 60000);
        }
        QImage last;
        (void)QTest::qWaitFor([&] {
            const QImage now = w->grab().toImage();
            const bool settled = now == last;
            last = now;
            return settled;
        }, 5000);
        s.prompts.problem = grabAndCheck(w, name);
        w->close();
    });
    poll.start();
    exec();
    s.prompts.boxes << Box();
    return nullptr;
}

// The run tab's marine and barometric panel on a kernel of its own with the sample record,
// stretched over a band as wide as a run tab.
QWidget *marinePanel(int format, std::initializer_list<int> uddIds = {})
{
    auto *kernel = new PKernel;
    auto *panel = new RunTelvData(kernel);
    kernel->setParent(panel);
    kernel->settings()->setProgramType(117);
    kernel->settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    PData *data = kernel->data();
    data->outputData = marinepanelsample::record();
    // The wave formats' decoders put the significant wave height where the pressure goes.
    if (format == 54 || format == 66)
        data->outputData.baroPressure = 1.75;
    for (int id : uddIds)
        data->uddContentFlags.setFromId(quint8(id));
    panel->resize(1200, 110);
    return panel;
}

// Twenty seconds of a running heave test on a stand of 0.5 m and 2.5 s, recorded or not; with
// otherFrames the device sends frames of another kind too, which the line under the plots tells.
QWidget *heaveTestWindow(bool recorded, bool otherFrames = false)
{
    auto *kernel = new PKernel;
    kernel->dataParams()->setU16(ParamOffset::f_out, 100);
    if (otherFrames) {
        kernel->runWatch()->start(10, true);
        for (int i = 0; i < 1234; ++i)
            kernel->runWatch()->otherKindArrived(0x51, 12);
    }
    kernel->setRecordingAllowed(recorded);
    kernel->setWriteData(true);
    auto *d = new PluginsHeaveTest(kernel);
    kernel->setParent(d);
    d->findChild<QSpinBox *>(QStringLiteral("heaveStandAmplitude_SB"))->setValue(500);
    d->findChild<QDoubleSpinBox *>(QStringLiteral("heaveStandPeriod_DSB"))->setValue(2.5);
    emit d->heaveTest()->started(true);
    for (int i = 0; i < 2000; ++i) {
        HeaveError e;
        e.time = i / 100.0;
        e.reference = 0.5 * std::sin(2 * M_PI * e.time / 2.5);
        e.heave = 0.49 * std::sin(2 * M_PI * (e.time - 0.02) / 2.5) + 0.005 * std::sin(i * 0.7);
        e.error = e.heave - e.reference;
        emit d->heaveTest()->heaveErrorReceived(e);
    }
    for (VistrelPlot *p : d->findChildren<VistrelPlot *>())
        p->updatePlot();
    return d;
}

// A kernel owned by the view, with the run tab's dark blue interface colour.
PKernel *viewKernel(QObject *owner)
{
    auto *kernel = new PKernel;
    kernel->setParent(owner);
    PParam *s = kernel->settings();
    s->setProgramType(117);
    s->setU8(ParamOffset::interfaceColour, 40);
    s->setU8(ParamOffset::interfaceColour + 1, 60);
    s->setU8(ParamOffset::interfaceColour + 2, 90);
    return kernel;
}

// A stand-in of the run tab's corner with one balloon polled once.
template <typename Balloon>
QWidget *balloonCorner(quint16 usw, quint32 skips, int format)
{
    auto *corner = new QWidget;
    PKernel *kernel = viewKernel(corner);
    kernel->settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    corner->resize(480, 240);
    corner->setStyleSheet(QStringLiteral("background-color: rgb(40, 60, 90);"));
    kernel->data()->currentData.usw = usw;
    kernel->data()->currentData.skippedBytes = skips;
    auto *balloon = new Balloon(kernel, corner);
    corner->show();
    QMetaObject::invokeMethod(balloon, std::is_same_v<Balloon, RunVistrelFailures> ? "parseFailures" : "parseWarnings");
    return corner;
}

// Ticks the rows of a composer's tree whose id column names the ids, as the operator does.
void tickIds(QTreeWidget *tree, std::initializer_list<int> ids)
{
    for (int id : ids)
        if (QTreeWidgetItem *item = dialogfixture::idItem(tree, quint8(id)))
            item->setCheckState(0, Qt::Checked);
}

P_FireRecord sampleSnapshot(int number)
{
    P_FireRecord r{};
    r.number = number;
    r.time = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)).toMSecsSinceEpoch();
    r.measuredHeading = 101.53f;
    r.measuredPitch = 1.27f;
    r.measuredRoll = -0.42f;
    r.magneticHeading = 99.86f;
    r.targetHeading = 100.0f;
    r.targetPitch = 1.25f;
    r.targetRoll = std::numeric_limits<float>::quiet_NaN();
    return r;
}

} // namespace

class TstGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windows_data();
    void windows();
};

void TstGallery::initTestCase()
{
    // The pictures show the windows on a field laptop's screen (CMakeLists gives the platform it).
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
    // The dialogs are placed as the program's start has them placed.
    keepDialogsOnScreen();
    g_previous = qInstallMessageHandler(collect);
}

void TstGallery::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
}

// The gallery, one entry a window or box. To add one, add a row whose function builds the
// window in a realistic state (the scene gives an application folder and prompts that picture
// every box) and returns it, or returns null after having shown a box through the prompts.
using Build = std::function<QWidget *(Scene &)>;
Q_DECLARE_METATYPE(Build)

void TstGallery::windows_data()
{
    QTest::addColumn<Build>("build");
    QTest::newRow("program-type-selector") << Build([](Scene &) -> QWidget * { return new ProgramTypeSelector; });
    QTest::newRow("main-window-empty") << Build([](Scene &) -> QWidget * {
        auto *w = new MainWindow(117);
        w->setWindowTitle(MainWindow::titleWithVersion(w->windowTitle()));
        return w;
    });
    QTest::newRow("main-window-text-tab") << Build([](Scene &) -> QWidget * {
        auto *w = new MainWindow(96);
        w->setWindowTitle(MainWindow::titleWithVersion(w->windowTitle()));
        w->tabs()->openParametersTab({"Device: TESTDEV1", "f_out = 100 Hz", "t_ia = 30 s"});
        w->tabs()->openDeviceInformationTab({"Integrated device s/n: SN000042 firmware version: 1.2.3"});
        P_Data &c = w->kernel()->data()->currentData;
        c.runFlag = 1;
        c.recordsWritten = 12530;
        w->kernel()->dataParams()->setU16(ParamOffset::f_out, 100);
        w->kernel()->dataParams()->setI32(ParamOffset::runDuration, 600);
        w->displayWritingStatus();
        w->statusPanel()->setInfo(QStringLiteral("100 Hz"));
        w->statusPanel()->showWarningsIcon(true);
        w->statusPanel()->showFailuresIcon(true);
        w->statusPanel()->enableFailuresIcon(true);
        return w;
    });
    // Write pressed with "Allow data saving" off: the status strip says what is not done.
    QTest::newRow("main-window-write-without-saving") << Build([](Scene &) -> QWidget * {
        auto *w = new MainWindow(117);
        w->setWindowTitle(MainWindow::titleWithVersion(w->windowTitle()));
        w->tabs()->openRunVistrelTab();
        w->kernel()->setWriteData(true);
        w->displayWritingStatus();
        return w;
    });
    QTest::newRow("main-window-imu") << Build([](Scene &) -> QWidget * { return new MainWindow(60); });
    // A recording of one minute at 50 Hz opened with File > Open: heading, pitch and roll swing.
    QTest::newRow("main-window-data-viewer") << Build([](Scene &s) -> QWidget * {
        return dataViewer(s, QStringLiteral("data-viewer"), 3000, [](int i) {
            P_TELV_OPVTOutputDataPL r{};
            r.orientSensors.angles.heading = quint16(100 * (180 + 40 * std::sin(i * 0.004)));
            r.orientSensors.angles.pitch = qint16(100 * (2.5 * std::sin(i * 0.02)));
            r.orientSensors.angles.roll = qint16(100 * (-4 + 3 * std::cos(i * 0.013)));
            return r;
        });
    });
    // A recording whose angles never change: each line must show inside the plot's frame.
    QTest::newRow("main-window-data-viewer-constant") << Build([](Scene &s) -> QWidget * {
        return dataViewer(s, QStringLiteral("data-viewer-constant"), 500, [](int) {
            P_TELV_OPVTOutputDataPL r{};
            r.orientSensors.angles.heading = quint16(12345);
            r.orientSensors.angles.pitch = qint16(-125);
            r.orientSensors.angles.roll = qint16(250);
            return r;
        });
    });
    // The recording removed while it is shown: the tab says so and draws no lines.
    QTest::newRow("main-window-data-viewer-changed") << Build([](Scene &s) -> QWidget * {
        QWidget *w = dataViewer(s, QStringLiteral("data-viewer-changed"), 3000, [](int i) {
            P_TELV_OPVTOutputDataPL r{};
            r.orientSensors.angles.heading = quint16(100 * (180 + 40 * std::sin(i * 0.004)));
            return r;
        });
        auto *window = qobject_cast<MainWindow *>(w);
        auto *viewer = window ? qobject_cast<FileDataViewerTab *>(window->tabs()->pageOf(Tabs::DataViewer)) : nullptr;
        if (!viewer || !QFile::remove(s.folder.file(QStringLiteral("data-viewer-changed.bin")))
            || !QTest::qWaitFor([viewer] { return !viewer->notice().isEmpty(); }, 10000)) {
            delete w;
            return nullptr;
        }
        return w;
    });
    // A recording of VAPK packets (gyro rates) whose last byte is no packet code: the tab says
    // where loading stopped.
    QTest::newRow("main-window-data-viewer-stopped") << Build([](Scene &s) -> QWidget * {
        const QString base = s.folder.file(QStringLiteral("data-viewer-stopped"));
        const bool written = appfixture::writeRecording(base, 50, 74, 1501, [](int i) {
            if (i == 1500)
                return QByteArray(1, '\x10');
            const qint32 gyro[3] = {qint32(100000 * 20 * std::sin(i * 0.004)), qint32(100000 * 5 * std::sin(i * 0.02)),
                                    qint32(100000 * (-8 + 3 * std::cos(i * 0.013)))};
            return QByteArray(1, char(0xA8)) + QByteArray(reinterpret_cast<const char *>(gyro), int(sizeof gyro));
        });
        return written ? dataViewerWindow(base + QStringLiteral(".bin"), 117) : nullptr;
    });
    QTest::newRow("status-panel") << Build([](Scene &) -> QWidget * {
        auto *p = new StatusPanel;
        p->resize(500, 22);
        p->setInfo(QStringLiteral("50 Hz"));
        p->setStatus(QStringLiteral(" Writing time: 00:02:05.300 (00:10:00)"));
        p->setProgress(12530, 60000);
        p->showWarningsIcon(true);
        p->showFailuresIcon(true);
        p->enableWarningsIcon(true);
        return p;
    });
    QTest::newRow("status-panel-device-silent") << Build([](Scene &) -> QWidget * {
        // The line a run whose device fell silent shows, as the run watch words it.
        PRunWatch watch;
        watch.setThresholdOverride(1);
        watch.start(10, true);
        // A watch that never speaks would be pictured as an empty strip.
        if (!QTest::qWaitFor([&] { return !watch.statusText().isEmpty(); }, 5000))
            return nullptr;
        auto *p = new StatusPanel;
        p->resize(500, 22);
        p->setInfo(QStringLiteral("100 Hz"));
        p->setStatus(watch.statusText());
        return p;
    });
    QTest::newRow("box-information") << Build([](Scene &s) -> QWidget * {
        MainWindow w(117);
        s.prompts.boxName = QStringLiteral("box-information");
        w.showInfo(true, QStringLiteral("Parameters were successfully loaded!"));
        return nullptr;
    });
    QTest::newRow("box-error") << Build([](Scene &s) -> QWidget * {
        MainWindow w(117);
        s.prompts.boxName = QStringLiteral("box-error");
        w.showInfo(false, QStringLiteral("\u201cOpen...\u201d is not available in this version."));
        return nullptr;
    });
    QTest::newRow("box-serial-number-question") << Build([](Scene &s) -> QWidget * {
        s.prompts.answer = QStringLiteral("Cancel");
        pictureParamLoad(s, 96, TestDeviceHost::Transport::Pty, QStringLiteral("box-serial-number-question"),
                         [](PKernel *k, TestDeviceHost *) {
                             k->settings()->setBytes(ParamOffset::IDN, QByteArray("OTHER001"));
                         });
        return nullptr;
    });
    QTest::newRow("box-ethernet-wait") << Build([](Scene &s) -> QWidget * {
        kernelfixture::DeviceHosts hosts;
        TestDeviceHost *host = hosts.start(TestDeviceHost::Transport::Tcp);
        MainWindow w(117);
        // The wait is cut short; the box stands through it all the same.
        w.kernel()->setSettleBound(kernelfixture::kShortSettleMs);
        kernelfixture::useDevice(*w.kernel(), *host);
        // The device's own serial number: the load asks no question first.
        w.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
        // The wait box is shown without waiting for an answer: pictured while it stands.
        ShownWatcher watcher(QStringLiteral("ethernetWaitBox"), [&](QWidget *box) {
            if (s.prompts.problem.isEmpty() && !s.prompts.pictured) {
                s.prompts.pictured = true;
                s.prompts.problem = grabAndCheck(box, QStringLiteral("box-ethernet-wait"));
            }
        });
        s.prompts.boxName = QStringLiteral("box-parameters-loaded");
        w.action(QStringLiteral("actionParamLoad"))->trigger();
        if (!QTest::qWaitFor([&] { return w.action(QStringLiteral("actionOptionsTest"))->isEnabled(); }, 30000)) {
            if (s.prompts.problem.isEmpty())
                s.prompts.problem = QStringLiteral("the parameter load did not end within 30 s");
        } else if (!s.prompts.pictured)
            s.prompts.problem = QStringLiteral("the Ethernet wait box never showed");
        return nullptr;
    });
    QTest::newRow("box-unconfirmed-load") << Build([](Scene &s) -> QWidget * {
        pictureParamLoad(s, 117, TestDeviceHost::Transport::Tcp, QStringLiteral("box-unconfirmed-load"),
                         [](PKernel *k, TestDeviceHost *host) {
                             k->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
                             k->setReplyBound(kernelfixture::kShortReplyWaitMs);
                             // The device stores the block and drops the link before it acknowledges.
                             host->addFault(TestDeviceFault::forCode(0x0E, TestDeviceFault::Action::Disconnect, 1, 0));
                         });
        return nullptr;
    });
    QTest::newRow("test-options-telv-ethernet") << Build([](Scene &s) {
        return testOptions(s, 117, [](PParam *p) {
            p->setU8(ParamOffset::useTcp, 1);
            p->setBytes(ParamOffset::ipAddress, QByteArray("\x0a\x00\x00\x07", 4));
            p->setU16(ParamOffset::tcpPort, 9500);
            p->setU8(ParamOffset::outputDataFormat, 13);
        });
    });
    QTest::newRow("test-options-imu") << Build([](Scene &s) {
        return testOptions(s, 60, [](PParam *p) { p->setU8(ParamOffset::outputDataFormat, 35); });
    });
    QTest::newRow("aiding-data-imitator") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        auto *d = new AidingDataImitator(kernel);
        kernel->setParent(d);
        d->findChild<QGroupBox *>(QStringLiteral("odometer_GB"))->setChecked(true);
        d->findChild<QGroupBox *>(QStringLiteral("windData_GB"))->setChecked(true);
        return d;
    });
    QTest::newRow("convert-raw-imu-options") << Build([](Scene &) -> QWidget * {
        return new ConvertRawIMUDataOptions(QStringLiteral("/data/RIZ-2026-12-14-10-00-00.bin"));
    });
    QTest::newRow("convert-imr-options") << Build([](Scene &) -> QWidget * {
        auto *d = new ConvertIMRDataOptions(QStringLiteral("/data/RIZ-2026-12-14-10-00-00.bin"));
        d->findChild<QDoubleSpinBox *>(QStringLiteral("gpsTimeShift_DSB"))->setValue(-12.5);
        return d;
    });
    // A recording of user-defined data with a time and the odometer: "Distance" preset, "Speed" off.
    QTest::newRow("convert-dmr-options") << Build([](Scene &) -> QWidget * {
        static QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("RIZ-2026-12-14-10-00-00"));
        PParam param;
        param.setU8(ParamOffset::outputDataFormat, 46);
        param.save(base + QStringLiteral(".prm"));
        QFile bin(base + QStringLiteral(".bin"));
        bin.open(QIODevice::WriteOnly);
        PData data(&param, nullptr);
        data.begset()->write(&bin);
        bin.write(QByteArray::fromHex("020160") + QByteArray(8, '\0'));
        bin.close();
        return new ConvertDMRDataOptions(base + QStringLiteral(".bin"));
    });
    QTest::newRow("plot-with-legend") << Build([](Scene &) -> QWidget * {
        return anglesPlot({QStringLiteral("Heading (deg)"), QStringLiteral("Pitch (deg)"), QStringLiteral("Roll (deg)")},
                          [](double t) {
                              return std::array<double, 3>{123.45 + std::sin(t), -1.25 + 0.5 * std::cos(t * 2),
                                                           2.5 + 0.3 * std::sin(t * 3)};
                          });
    });
    // Two constant lines and one that moves a little between them: none lies on the frame.
    QTest::newRow("plot-constant-lines") << Build([](Scene &) -> QWidget * {
        return anglesPlot({QStringLiteral("Pitch (deg)"), QStringLiteral("Roll (deg)"), QStringLiteral("Heave (m)")},
                          [](double t) { return std::array<double, 3>{-1.25, 2.5, 0.6 + 0.2 * std::sin(t)}; });
    });
    QTest::newRow("plot-empty") << Build([](Scene &) -> QWidget * {
        auto *p = new VistrelPlot;
        p->resize(800, 500);
        p->setPlaceholderText(QStringLiteral("No data"));
        p->addLine(QStringLiteral("Heading (deg)"), Qt::blue);
        return p;
    });
    QTest::newRow("plot-format-13") << Build([](Scene &) -> QWidget * {
        auto *p = new VistrelPlot;
        auto *kernel = new PKernel(p);
        PParam *params = kernel->dataParams();
        params->setU16(ParamOffset::f_out, 100);
        p->resize(1200, 700);
        p->setXTitle(QStringLiteral("Time (s)"));
        p->setIntermediateXLabelsVisible(true);
        p->setLegendVisible(true);
        p->createLines(kernel->data(), *params, 117, 13);
        // Three seconds of a run, in curves of the shape six seconds would show.
        fillThenDraw(p, [p, params, kernel] {
            P_Data d{};
            for (int i = 1; i <= 300; ++i) {
                d.packetCount = quint32(i);
                d.heading = 123.45 + 2 * std::sin(i * 0.04);
                d.pitch = -1.25 + std::sin(i * 0.1);
                d.roll = 2.5 + std::cos(i * 0.06);
                p->addData(i / 100.0, d, *params, 117, 13, kernel);
            }
        });
        return p;
    });
    QTest::newRow("plot-adc") << Build([](Scene &) -> QWidget * {
        auto *p = new VistrelPlot;
        p->resize(1200, 700);
        p->setXTitle(QStringLiteral("Time (s)"));
        p->setLegendVisible(true);
        p->createAdcLines(117);
        fillThenDraw(p, [p] {
            P_Data d{};
            for (int i = 0; i < 400; ++i) {
                for (int a = 0; a < 3; ++a) {
                    d.rawGyro[a] = qint32(1000 * std::sin(i * 0.03 + a));
                    d.rawAcc[a] = qint32(800 * std::cos(i * 0.02 + a));
                    d.rawMag[a] = qint32(500 * std::sin(i * 0.01 + a));
                }
                p->addAdcData(i / 100.0, d, 117);
            }
        });
        return p;
    });
    QTest::newRow("heave-test") << Build([](Scene &) -> QWidget * { return heaveTestWindow(true); });
    // "Allow data saving" off, as in a fresh settings file: the line under the plots says so.
    QTest::newRow("heave-test-not-recorded") << Build([](Scene &) -> QWidget * { return heaveTestWindow(false); });
    // Both lines under the plots, the run's the longest the watch says.
    QTest::newRow("heave-test-other-frames") << Build([](Scene &) -> QWidget * { return heaveTestWindow(false, true); });
    QTest::newRow("mag-axes-alignment") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        auto *d = new PluginsMagAxesAlignment(kernel);
        kernel->setParent(d);
        // The third position being collected: Calculate already allowed by the first three.
        // The link has just been lost: the line under the plots says so until the run ends.
        kernel->runWatch()->start(10, true);
        kernel->runWatch()->linkLost();
        emit d->alignment()->axesAlignmentCalculatingAllowed(true);
        emit d->alignment()->started(true);
        for (int i = 0; i < 600; ++i) {
            OrientationAngles in, ex;
            in.pitch = 12.0 + 0.05 * std::sin(i * 0.3);
            in.roll = -35.0 + 0.05 * std::cos(i * 0.2);
            ex.pitch = in.pitch + 1.4 + 0.03 * std::sin(i * 0.5);
            ex.roll = in.roll - 0.8 + 0.03 * std::cos(i * 0.4);
            emit d->alignment()->calibratedAccelsDataReceived(i / 100.0, in, ex);
        }
        for (VistrelPlot *p : d->findChildren<VistrelPlot *>())
            p->updatePlot();
        return d;
    });
    QTest::newRow("mag-field-calibration") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        auto *d = new PluginsCalibrationMagField(kernel);
        kernel->setParent(d);
        // A 3D run just calculated: the module errors of 400 samples before and after, the
        // result offered for acceptance.
        PMagFieldClb *clb = d->calibration();
        for (int i = 0; i < 400; ++i) {
            clb->rawRadiusResiduals << 900.0 * std::sin(i * 0.0157) + 150.0 * std::sin(i * 0.11);
            clb->corrRadiusResiduals << 40.0 * std::sin(i * 0.05) + 15.0 * std::cos(i * 0.23);
        }
        clb->status = PMagFieldClb::SUCCESS | PMagFieldClb::IS_STARTED | PMagFieldClb::ACCEPT_REQUESTED
                      | PMagFieldClb::EXIT_REQUESTED;
        emit clb->calculated(true);
        QMetaObject::invokeMethod(d, "getStatus");
        return d;
    });
    QTest::newRow("mag-field-calibration-ended") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        auto *d = new PluginsCalibrationMagField(kernel);
        kernel->setParent(d);
        // A run the device's link ended: the line under the bar says why, Start is lit.
        d->calibration()->runNote = QStringLiteral("Calibration ended: Link to the device lost: The link to "
                                                   "127.0.0.1 port 9500 was closed by the device");
        QMetaObject::invokeMethod(d, "getStatus");
        return d;
    });
    QTest::newRow("wmm-updating") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        auto *d = new PluginsWMM(kernel);
        kernel->setParent(d);
        // The device's set read back.
        WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
        set.epochText = QStringLiteral("2020.0");
        set.modelName = QStringLiteral("WMM-2020");
        set.dateText = QStringLiteral("12/10/2019");
        d->findChild<QTextEdit *>(QStringLiteral("textEdit"))->setPlainText(set.toCofText());
        return d;
    });
    // The live data panel, one picture a layout family.
    QTest::newRow("live-panel-sensors-adc") << Build([](Scene &) { return livePanel(11); });
    QTest::newRow("live-panel-quaternion") << Build([](Scene &) { return livePanel(2); });
    QTest::newRow("live-panel-orientation-only") << Build([](Scene &) { return livePanel(19); });
    QTest::newRow("live-panel-single-column") << Build([](Scene &) { return livePanel(14); });
    QTest::newRow("live-panel-main-data") << Build([](Scene &) { return livePanel(6); });
    QTest::newRow("live-panel-ins-sensors-nmea") << Build([](Scene &) { return livePanel(21); });
    QTest::newRow("live-panel-opvt-adjusting") << Build([](Scene &) {
        return livePanel(13, {}, {}, [](PKernel &k) {
            PParam *p = k.dataParams();
            p->setU8(ParamOffset::Estimator, 1);
            p->setU16(ParamOffset::f_out, 100);
            p->setF32(ParamOffset::T_est, 60.0f);
            p->setU8(ParamOffset::Hs_wave, 1);
            p->setU8(ParamOffset::allowDataSaving, 1);
            p->setU8(ParamOffset::writeData, 1);
            p->softIronActive = true;
            k.data()->currentData.uswState = 3;
        });
    });
    QTest::newRow("run-cockpit") << Build([](Scene &) -> QWidget * {
        auto *holder = new QWidget;
        PKernel *kernel = viewKernel(holder);
        P_Data &out = kernel->data()->outputData;
        out.heading = 57.5;
        out.pitch = 8.0;
        out.roll = -20.0;
        out.slowSlotMask = 127;
        auto *cockpit = new RunVistrelCockpit(kernel, holder);
        holder->resize(800, 450);
        cockpit->resize(800, 450);
        return holder;
    });
    QTest::newRow("run-failures-balloon") << Build([](Scene &) {
        return balloonCorner<RunVistrelFailures>((1u << 2) | (1u << 5) | (1u << 6), 0, 13);
    });
    QTest::newRow("run-warnings-balloon") << Build([](Scene &) {
        return balloonCorner<RunVistrelWarnings>(0x1400 | (1u << 14) | (1u << 8), 4294967295u, 13);
    });
    QTest::newRow("run-gnss-strip") << Build([](Scene &) -> QWidget * {
        auto *holder = new QWidget;
        PKernel *kernel = viewKernel(holder);
        kernel->settings()->setU8(ParamOffset::outputDataFormat, 13);
        kernel->dataParams()->setU8(ParamOffset::ext_info, 1);
        P_Data &out = kernel->data()->outputData;
        out.gnssSolutionClass = 0x35;
        out.gnssSolnSVs = 9;
        auto *strip = new GNSSExtendedData(kernel, holder);
        strip->resize(strip->sizeHint());
        holder->resize(strip->sizeHint());
        return holder;
    });
    QTest::newRow("snapshot-targets") << Build([](Scene &) -> QWidget * {
        PKernel *kernel = viewKernel(nullptr);
        kernel->data()->currentData.heading = 101.5;
        kernel->data()->currentData.pitch = 1.3;
        kernel->data()->currentData.roll = -0.4;
        auto *dialog = new FiresInput(kernel);
        kernel->setParent(dialog);
        dialog->prepare();
        return dialog;
    });
    QTest::newRow("snapshot-card") << Build([](Scene &) -> QWidget * {
        PKernel *kernel = viewKernel(nullptr);
        auto *card = new RunVistrelFire(sampleSnapshot(2), kernel);
        kernel->setParent(card);
        return card;
    });
    QTest::newRow("snapshots-tab") << Build([](Scene &) -> QWidget * {
        PKernel *kernel = viewKernel(nullptr);
        auto *tab = new RunVistrelFireTab(kernel);
        kernel->setParent(tab);
        for (int n = 1; n <= 3; ++n) {
            kernel->data()->testSnapshot = sampleSnapshot(n);
            tab->addFire();
        }
        tab->resize(900, 480);
        return tab;
    });
    // The run tab in the middle of a run (its 3D view is pictured under a virtual X server by
    // the app tests) and the ADC data tab.
    QTest::newRow("run-tab") << Build([](Scene &) -> QWidget * { return runtabscene::runTab(); });
    // The same at the window's first size, 900 x 550: the tiles along the top show their views.
    QTest::newRow("run-tab-900x550") << Build([](Scene &) -> QWidget * {
        MainWindow *w = runtabscene::runTab();
        w->resize(900, 550);
        return w;
    });
    // The time plot made large by a click on its tile, the 3D view (or its stand-in) a tile.
    QTest::newRow("run-tab-time-plot") << Build([](Scene &) -> QWidget * {
        MainWindow *w = runtabscene::runTab();
        w->show();
        auto *tab = qobject_cast<RunVistrelTab *>(w->tabs()->pageOf(Tabs::RunVistrel));
        const auto settled = [tab] { return runtabscene::settled(tab); };
        const auto switched = [&] {
            if (!QTest::qWaitForWindowExposed(w) || !QTest::qWaitFor(settled, 10000))
                return false;
            QTest::mouseClick(tab->view(RunVistrelTab::TimePlot), Qt::LeftButton);
            return QTest::qWaitFor([&] { return tab->currentView() == RunVistrelTab::TimePlot && settled(); }, 10000);
        };
        // A tab that never switched is no picture of this row: the row fails.
        if (!switched()) {
            delete w;
            return nullptr;
        }
        QCoreApplication::processEvents();
        return w;
    });
    // The test device's status word: a failure and a warning, both balloons up, side by side
    // at the bottom of the tab; at the first size and the large one.
    for (const QSize size : {QSize(1280, 860), QSize(900, 550)}) {
        QTest::addRow("run-tab-balloons-%dx%d", size.width(), size.height()) << Build([size](Scene &) -> QWidget * {
            MainWindow *w = runtabscene::runTab();
            w->resize(size);
            auto *tab = qobject_cast<RunVistrelTab *>(w->tabs()->pageOf(Tabs::RunVistrel));
            PData *data = w->kernel()->data();
            data->currentData.usw = 0x0102 | (1u << 6) | (1u << 13);
            data->currentData.skippedBytes = 1234;
            QMetaObject::invokeMethod(tab->failuresOverlay(), "parseFailures");
            QMetaObject::invokeMethod(tab->warningsOverlay(), "parseWarnings");
            return w;
        });
    }
    QTest::newRow("adc-data-tab") << Build([](Scene &) -> QWidget * { return runtabscene::adcTab(); });
    // The main window's four tool bars and the run tab's at twice their size, to judge the
    // pictures by: every action a tool bar of TELV Pro shows, in its order.
    QTest::newRow("tool-bars-twice") << Build([](Scene &s) -> QWidget * {
        auto *w = new MainWindow(117);
        s.owner.reset(w);
        w->tabs()->openRunVistrelTab();
        auto *tab = qobject_cast<RunVistrelTab *>(w->tabs()->pageOf(Tabs::RunVistrel));
        auto *sheet = new QWidget;
        auto *layout = new QVBoxLayout(sheet);
        const QList<QPair<QToolBar *, QSize>> bars{
            {w->form()->toolBar(QStringLiteral("toolBarRun")), w->iconSize()},
            {w->form()->toolBar(QStringLiteral("toolBarParam")), w->iconSize()},
            {w->form()->toolBar(QStringLiteral("toolBarConvert")), w->iconSize()},
            {w->form()->toolBar(QStringLiteral("toolBarOptions")), w->iconSize()},
            {tab->form()->toolBar, tab->iconSize()}};
        for (const auto &b : bars) {
            auto *bar = new QToolBar(b.first->objectName(), sheet);
            bar->setIconSize(b.second * 2);
            bar->addActions(b.first->actions());
            layout->addWidget(bar);
        }
        sheet->resize(900, 0);
        return sheet;
    });
    QTest::newRow("live-panel-gnss-column") << Build([](Scene &) { return livePanel(43); });
    QTest::newRow("live-panel-quaternion-beside") << Build([](Scene &) { return livePanel(24); });
    QTest::newRow("live-panel-imu-gam") << Build([](Scene &) { return livePanel(72); });
    QTest::newRow("live-panel-user-defined-data") << Build([](Scene &) { return livePanel(46, {7, 32, 34, 36, 80, 82}); });
    QTest::newRow("live-panel-selectable-packet") << Build([](Scene &) { return livePanel(74, {}, {0, 1, 2, 3}); });
    QTest::newRow("live-panel-other-makers") << Build([](Scene &) { return livePanel(64); });
    QTest::newRow("live-panel-triskel") << Build([](Scene &) { return livePanel(78); });
    QTest::newRow("live-panel-mru-normal") << Build([](Scene &) { return livePanel(68); });
    QTest::newRow("marine-panel-navigation") << Build([](Scene &) { return marinePanel(13); });
    QTest::newRow("marine-panel-user-defined-data")
        << Build([](Scene &) { return marinePanel(46, {7, 16, 18, 19, 22, 48, 55}); });
    QTest::newRow("marine-panel-pelmar") << Build([](Scene &) { return marinePanel(66); });
    // The options forms on a bare dialog, one picture a page (the dialogs show them filled), fitted
    // to the screen as the dialogs fit them.
    const auto formPage = [](auto form, const char *tabs, int page, int stackPage = 0) {
        return Build([=](Scene &) -> QWidget * {
            auto *dialog = new QDialog;
            auto ui = form;
            ui.setupUi(dialog);
            fitToScreen(dialog, ui.buttonBox);
            dialog->findChild<QTabWidget *>(QString::fromLatin1(tabs))->setCurrentIndex(page);
            if (auto *stack = dialog->findChild<QStackedWidget *>(QStringLiteral("settings_StackedWidget")))
                stack->setCurrentIndex(stackPage);
            return dialog;
        });
    };
    const char *const sensorsPages[] = {"gyros", "accelerometers", "magnetometers", "thermo-compensation",
                                        "thermo-sensors", "settings"};
    for (int i = 0; i < 6; ++i)
        QTest::addRow("options-sensors-%s", sensorsPages[i]) << formPage(Ui_OptionsSensors(), "optionsSensorsTabs", i);
    const char *const correctionPages[] = {"horizon", "azimuth", "kalman-filter", "settings", "estimator", "heave",
                                           "imu-tilt"};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("options-correction-%s", correctionPages[i])
            << formPage(Ui_OptionsCorrection(), "optionsCorrectionTabs", i);
    QTest::newRow("options-correction-settings-tessary")
        << formPage(Ui_OptionsCorrection(), "optionsCorrectionTabs", 3, 1);
    QTest::newRow("options-correction-settings-solvane-ws-mru")
        << formPage(Ui_OptionsCorrection(), "optionsCorrectionTabs", 3, 2);
    QTest::newRow("embedded-calibration") << Build([](Scene &s) -> QWidget * {
        // Against a device that knows its place, so the window shows every field.
        TestDeviceHost device(TestDeviceHost::Transport::Pty);
        if (!device.start())
            return nullptr;
        device.configure([](TestDeviceEngine &e) {
            QByteArray b = TestDeviceEngine::defaultBlock();
            testdevice::putF32(b, 558, 5.5f);
            testdevice::putF32(b, 218, 48.25f);
            testdevice::putF32(b, 562, 11.5f);
            testdevice::putF32(b, 566, 500.0f);
            testdevice::putF32(b, 582, 2021.5f);
            e.setBlock(b);
        });
        QLibrary library(QStringLiteral(TELV_PLUGIN_EMBEDDED));
        auto *setName = reinterpret_cast<int (*)(const char *)>(library.resolve("SetSerialName"));
        const QByteArray name = device.slaveName().toLocal8Bit();
        if (setName)
            setName(name.constData());
        return pluginWindow(s, TELV_PLUGIN_EMBEDDED, "Exec", QStringLiteral("embedded-calibration"));
    });
    QTest::newRow("embedded-calibration-unreadable") << Build([](Scene &s) -> QWidget * {
        // A port that does not open: the window says so and hides the device's place.
        QLibrary library(QStringLiteral(TELV_PLUGIN_EMBEDDED));
        auto *setName = reinterpret_cast<int (*)(const char *)>(library.resolve("SetSerialName"));
        if (setName)
            setName("/dev/telv-no-such-port");
        QWidget *w = pluginWindow(s, TELV_PLUGIN_EMBEDDED, "Exec", QStringLiteral("embedded-calibration-unreadable"));
        if (setName)
            setName("COM1");
        return w;
    });
    QTest::newRow("embedded-calibration-start-unreadable") << Build([](Scene &s) -> QWidget * {
        // Start on a port that does not open: the status says what Start tried and what came of it.
        QLibrary library(QStringLiteral(TELV_PLUGIN_EMBEDDED));
        auto *setName = reinterpret_cast<int (*)(const char *)>(library.resolve("SetSerialName"));
        if (setName)
            setName("/dev/telv-no-such-port");
        QWidget *w = pluginWindow(s, TELV_PLUGIN_EMBEDDED, "Exec", QStringLiteral("embedded-calibration-start-unreadable"),
                                  [](QWidget *window) {
                                      if (auto *start = window->findChild<QAction *>(QStringLiteral("tbStart")))
                                          start->trigger();
                                  });
        if (setName)
            setName("COM1");
        return w;
    });
    // The devices options dialog of the TELV edition, every tab (and the CAN1 receive page), and of
    // the INS edition, every tab it keeps.
    const auto devices = [](int type, int tab, int canPage = 0) {
        return Build([=](Scene &) -> QWidget * {
            auto *kernel = new PKernel;
            kernel->settings()->setProgramType(type);
            auto *dialog = new OptionsDevices(kernel);
            kernel->setParent(dialog);
            dialog->form()->optionsDeviceTabs->setCurrentIndex(tab);
            dialog->form()->CAN_1_Adapter_Tabs->setCurrentIndex(canPage);
            return dialog;
        });
    };
    const char *const telvTabs[] = {"device", "gnss-receiver", "pressure-sensor", "external-sensors", "can-com",
                                    "ethernet", "triggers"};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("options-devices-telv-%s", telvTabs[i]) << devices(ptTELV, i);
    QTest::newRow("options-devices-telv-can-receive") << devices(ptTELV, 4, 1);
    const char *const insTabs[] = {"device", "gnss-receiver", "pressure-sensor", "external-sensors", "can-com",
                                   "triggers"};
    for (int i = 0; i < 6; ++i)
        QTest::addRow("options-devices-ins-%s", insTabs[i]) << devices(ptINS, i);
    // The packet selector with the gyro and temperature chosen (code 0xA9).
    QTest::newRow("vapk-packet-selector") << Build([](Scene &) -> QWidget * {
        auto *record = new PParam;
        record->setU8(ParamOffset::vapkPacketCode, 0xA9);
        auto *selector = new VAPK_PacketSelector(record);
        record->setParent(selector);
        return selector;
    });
    // The sensor and motion options of the TELV edition on a record with calibration values, and
    // the correction options of the INS edition, which keeps only its settings.
    const auto sensorOptions = [](int type, auto make) {
        return Build([=](Scene &) -> QWidget * {
            auto *param = new PParam;
            param->setProgramType(type);
            const float n[9] = {1.02f, 0.001f, -0.002f, 0.0015f, 0.98f, 0.0005f, -0.001f, 0.002f, 1.01f};
            param->setGyroMatrix(PMatrix(3, 3, n));
            param->setAccelMatrix(PMatrix(3, 3, n));
            param->setMagMatrix(PMatrix(3, 3, n));
            for (const char *name : {"Gyro_cut1", "Gyro_cut2", "Mag_abs_cut", "M_cut", "Tm_cut_1", "Tm_cut_2"})
                param->setFieldValue(*PParam::blockField(name), 0, 2.5);
            param->setFieldValue(*PParam::blockField("ro"), 0, -150);
            param->setFieldValue(*PParam::blockField("BIff"), 0, 150);
            param->setFieldValue(*PParam::blockField("InitClbType"), 0, 3);
            QDialog *dialog = make(param);
            param->setParent(dialog);
            return dialog;
        });
    };
    QTest::newRow("options-correction-telv")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsCorrection(p); });
    // The pages the bare forms show empty, as the dialogs fill them: radio groups from their
    // codes, the low-pass list of the IMU algorithm.
    QTest::newRow("options-correction-telv-azimuth")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * {
               p->setFieldValue(*PParam::blockField("cor_A"), 0, 2);
               p->setFieldValue(*PParam::blockField("A_abs"), 0, 1);
               auto *dialog = new OptionsCorrection(p);
               dialog->form()->optionsCorrectionTabs->setCurrentWidget(dialog->form()->cor_ATab);
               return dialog;
           });
    QTest::newRow("options-sensors-telv-thermo-compensation")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * {
               p->setFieldValue(*PParam::blockField("ThermoCompType"), 0, 0);
               p->setFieldValue(*PParam::blockField("ma1"), 0, 0.125);
               p->setFieldValue(*PParam::blockField("ma2"), 0, 1.5);
               auto *dialog = new OptionsSensors(p);
               Ui_OptionsSensors &u = *dialog->form();
               u.optionsSensorsTabs->setCurrentWidget(u.thermoCompensationTab);
               u.thermoCompensationTabs->setCurrentIndex(2);
               return dialog;
           });
    QTest::newRow("options-sensors-telv-settings")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * {
               p->setFieldValue(*PParam::blockField("Algorithm_type"), 0, 5);
               p->setFieldValue(*PParam::blockField("IMUP_LPF_frq"), 0, 2);
               auto *dialog = new OptionsSensors(p);
               dialog->form()->optionsSensorsTabs->setCurrentWidget(dialog->form()->rangeBandWidthTab);
               return dialog;
           });
    QTest::newRow("options-correction-ins")
        << sensorOptions(ptINS, [](PParam *p) -> QDialog * { return new OptionsCorrection(p); });
    QTest::newRow("options-sensors-telv")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsSensors(p); });
    QTest::newRow("options-sensors-mru")
        << sensorOptions(ptMRU, [](PParam *p) -> QDialog * { return new OptionsSensors(p); });
    QTest::newRow("options-mag-calibration-telv")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsMagClb(p); });
    QTest::newRow("options-magnetic-disturbance")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsMagneticDisturbance(p); });
    QTest::newRow("options-multimodes")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsMultimodes(p); });
    QTest::newRow("options-swaying-compensation")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsRollingCompensation(p); });
    QTest::newRow("options-shot-shock-detection")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsShotShockDetection(p); });
    QTest::newRow("options-vr-sensor")
        << sensorOptions(ptTELV, [](PParam *p) -> QDialog * { return new OptionsVrSensor(p); });
    // The CAN page of the TELV edition, on a record that sends message sets of its own, with a
    // CAN1 message set chosen at 250K.
    QTest::newRow("options-devices-telv-can-message-set") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        kernel->settings()->setProgramType(ptTELV);
        dialogfixture::transmitOwnCanSets(*kernel->settings());
        auto *dialog = new OptionsDevices(kernel);
        kernel->setParent(dialog);
        Ui_OptionsDevices &u = *dialog->form();
        u.optionsDeviceTabs->setCurrentWidget(u.CAN_COM_Tab);
        u.CAN_1_Bps_CB->setCurrentText(QStringLiteral("250K"));
        tickIds(u.CAN_1_MessSet_DataTypes_TW, {3, 0, 1, 10});
        return dialog;
    });
    // The user-defined-data composer of the TELV edition with a packet composed.
    QTest::newRow("options-user-defined-data") << Build([](Scene &) -> QWidget * {
        auto *kernel = new PKernel;
        kernel->settings()->setProgramType(ptTELV);
        auto *dialog = new OptionsUserDefinedData(kernel, nullptr);
        kernel->setParent(dialog);
        QTreeWidget *tree = dialog->form()->dataTypes_TW;
        tickIds(tree, {2, 7, 16, 18, 32});
        for (int i = 0; i < 4; ++i)
            tree->topLevelItem(i)->setExpanded(true);
        return dialog;
    });
    // The preset dialog: the TELV edition's variants, and another edition after a parameters file.
    const auto preset = [](int type, bool loaded) {
        return Build([=](Scene &) -> QWidget * {
            auto *window = new MainWindow(type);
            auto *dialog = new ParamPreset(window->kernel(), window);
            // The dialog owns the (hidden) main window here, so the picture's end frees both.
            dialog->setParent(nullptr, dialog->windowFlags());
            window->setParent(dialog);
            window->hide();
            if (loaded)
                dialog->showParametersWidgetsAndCheck();
            else
                dialog->form()->landVehicle->setChecked(true);
            return dialog;
        });
    };
    QTest::newRow("param-preset-telv") << preset(ptTELV, false);
    QTest::newRow("param-preset-ins-file-loaded") << preset(ptINS, true);
    // The accuracy plug-in's windows, as after a scan of three devices and in the middle of a run.
    QTest::newRow("accuracy-device-properties") << Build([](Scene &) -> QWidget * {
        auto *d = new TFDeviceProperties;
        d->DeviceNum->setValue(3);
        const char *const names[3] = {"TESTDEV1", "KRY-0042", "No Name"};
        for (int i = 0; i < 3; ++i) {
            d->mas_name_Vistrel[i]->setText(QString::fromLatin1(names[i]));
            d->mas_ComBox_Port[i]->setEditText(QStringLiteral("ttyUSB%1").arg(i));
        }
        d->cbHCC->setChecked(true);
        d->ComHCC->setEditText(QStringLiteral("ttyUSB3"));
        return d;
    });
    QTest::newRow("accuracy-angles") << Build([](Scene &) -> QWidget * {
        auto *d = new TAnglesDialog;
        d->ProgSetPoint = 2;
        return d;
    });
    QTest::newRow("accuracy-temperatures") << Build([](Scene &) -> QWidget * { return new TFTermoSettings; });
    QTest::newRow("accuracy-theodolite-settings") << Build([](Scene &) -> QWidget * {
        auto *d = new TTheodoliteSettings;
        d->cbUTO->setChecked(true);
        d->TheodoliteSerial->setEditText(QStringLiteral("ttyUSB4"));
        return d;
    });
    // The accuracy test window after a pitch test of three devices over the thirteen points.
    QTest::newRow("accuracy-test-window") << Build([](Scene &) -> QWidget * {
        auto *w = new TAnglesWindow;
        w->SetDataPath(QDir::tempPath() + QStringLiteral("/telv-gallery-accuracy"));
        w->show();
        TFDeviceProperties *dp = w->DeviceProperties();
        dp->DeviceNum->setValue(3);
        const char *const names[3] = {"TESTDEV1", "KRY-0042", "KRY-0043"};
        for (int i = 0; i < 3; ++i)
            dp->mas_name_Vistrel[i]->setText(QString::fromLatin1(names[i]));
        w->DeviceListClosed(true);
        w->AccuracyType->setCurrentIndex(1);
        w->AccuracyTypeChange();
        for (int p = 0; p < 15; ++p)
            for (int d = 0; d < 3; ++d) {
                TAccuracyResultsFile::TRecord r = TAccuracyResultsFile::FromStore(w->Store, QString(), p, 0, d);
                r.Values[1] += float(0.05 * std::sin(p * 0.7 + d) + 0.01 * d);
                r.Values[2] += float(0.03 * std::cos(p * 0.5));
                r.Values[15] = float(1500 + 3 * p);
                TAccuracyResultsFile::ToStore(r, w->Store);
            }
        w->PressDevice(0);
        w->PressPoint(5);
        w->RecalculateResults();
        return w;
    });
    // The same window with "Termo accuracy" ticked after a heading test of two devices at the
    // four temperature points, the first device's errors reaching three whole digits at the
    // third: the temperature-point buttons come in, and every figure stays whole inside the
    // window's fixed width.
    QTest::newRow("accuracy-test-window-thermo") << Build([](Scene &) -> QWidget * {
        auto *w = new TAnglesWindow;
        w->SetDataPath(QDir::tempPath() + QStringLiteral("/telv-gallery-accuracy"));
        w->show();
        TFDeviceProperties *dp = w->DeviceProperties();
        dp->DeviceNum->setValue(2);
        dp->mas_name_Vistrel[0]->setText(QStringLiteral("TESTDEV1"));
        dp->mas_name_Vistrel[1]->setText(QStringLiteral("KRY-0042"));
        w->DeviceListClosed(true);
        w->Temper_clb_CB->click();
        for (int t = 0; t < 4; ++t)
            for (int p = 0; p < 13; ++p)
                for (int d = 0; d < 2; ++d) {
                    TAccuracyResultsFile::TRecord r = TAccuracyResultsFile::FromStore(w->Store, QString(), p, t, d);
                    double error = 0.4 * std::sin(p * 0.6 + t) + 0.05 * d;
                    if (d == 0 && t == 2 && p == 6)
                        error = -150.25;
                    if (d == 0 && t == 3 && p == 9)
                        error = 61.125;
                    r.Values[0] = r.Values[3] = float(30 * p + error);
                    r.Values[15] = float(1500 + 40 * t + p);
                    TAccuracyResultsFile::ToStore(r, w->Store);
                }
        w->PressTemper(2);
        w->PressDevice(0);
        w->PressPoint(6);
        w->RecalculateResults();
        return w;
    });
    QTest::newRow("accuracy-timer-silent-device") << Build([](Scene &s) -> QWidget * {
        // Start on a port that opens and a device that never answers: the box says so.
        PtyPeer silent;
        TVistrelCOM::SetWaitTimeLimit(100);
        TTimerWindow w;
        w.SerialRate = 115200;
        w.show();
        w.cbCOMPort->setEditText(silent.slaveName());
        s.prompts.problem = QStringLiteral("no box was shown");
        AccuracyPrompts::SetBoxHandler([&s](QMessageBox *box) {
            s.prompts.problem = grabAndCheck(box, QStringLiteral("accuracy-timer-silent-device"));
            s.prompts.boxes << Box();
        });
        w.BtnStart->click();
        (void)QTest::qWaitFor([&w] { return !w.BlockReadRunning(); }, 60000);
        AccuracyPrompts::SetBoxHandler({});
        TVistrelCOM::SetWaitTimeLimit(0);
        return nullptr;
    });
    QTest::newRow("accuracy-timer") << Build([](Scene &) -> QWidget * {
        auto *w = new TTimerWindow;
        w->SerialName = QStringLiteral("ttyUSB0");
        w->cbCOMPort->setEditText(QStringLiteral("ttyUSB0"));
        w->Label1->setText(QStringLiteral("00:00:07.412"));
        w->Label2->setText(QStringLiteral("00:00:07.400"));
        w->Label7->setText(QStringLiteral("99.84"));
        w->Label8->setText(QStringLiteral("100.00"));
        w->pbMain->setValue(74);
        return w;
    });
    QTest::newRow("accuracy-timer-quiet-run") << Build([](Scene &s) -> QWidget * {
        // A run whose device sends only damaged packages, as the window meets it: the note
        // stands where the alignment's words stood, and Stop is the way out.
        s.device = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
        TestDeviceFault damaged;
        if (!s.device->start() || !TestDeviceFault::parse(QStringLiteral("data:garble*always"), &damaged, nullptr)) {
            s.prompts.problem = QStringLiteral("the test device did not start");
            s.prompts.boxes << Box();
            return nullptr;
        }
        s.device->configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
        s.device->addFault(damaged);
        auto w = std::make_unique<TTimerWindow>();
        w->SerialRate = 115200;
        w->show();
        w->cbCOMPort->setEditText(s.device->slaveName());
        w->seAccumulationTime->setTime(QTime(0, 1));
        w->BtnStart->click();
        if (!QTest::qWaitFor([&w] { return w->lbRunStatus->isVisible(); }, 60000)) {
            s.prompts.problem = QStringLiteral("the window never said the device sent no whole data package");
            s.prompts.boxes << Box();
            return nullptr;
        }
        return w.release();
    });
    QTest::newRow("accuracy-timer-cut-short") << Build([](Scene &) -> QWidget * {
        auto *w = new TTimerWindow;
        w->SerialName = QStringLiteral("ttyUSB0");
        w->cbCOMPort->setEditText(QStringLiteral("ttyUSB0"));
        // The device went 3.9 s into a 10 s run: the figures are for the samples that came.
        w->Label1->setText(QStringLiteral("00:00:03.912"));
        w->Label2->setText(QStringLiteral("00:00:03.900"));
        w->Label7->setText(QStringLiteral("99.69"));
        w->Label8->setText(QStringLiteral("100.00"));
        w->lbRunEnd->setText(QStringLiteral("Link to the device lost on /dev/ttyUSB0: No such device\nThe test was cut "
                                            "short after 391 of its 1000 samples: the times and the rate are for those."));
        w->lbRunEnd->show();
        return w;
    });
}

void TstGallery::windows()
{
    QFETCH(Build, build);
    Scene scene;
    g_warnings.clear();
    std::unique_ptr<QWidget> w(build(scene));
    if (w) {
        const QString problem = grabAndCheck(w.get(), QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QVERIFY2(!scene.prompts.boxes.isEmpty(), "no box was shown");
        QVERIFY2(scene.prompts.problem.isEmpty(), qPrintable(scene.prompts.problem));
    }
    w.reset();
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
