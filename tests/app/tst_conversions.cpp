// The Convert menu against small files written here: the threaded conversions with their
// file and option dialogs, checks and status, the combination's questions and its refusal to
// overwrite its GNSS input, closing the window during a conversion, and the synchronous
// parameter and recorder file conversions; outputs that land on a file the request reads or
// writes, through a link, a hard link, a linked or a bind-mounted folder, refused before
// anything is written; every command on a read-only folder and on a full disk. A conversion
// holds the window's menus to its own box whatever the run tab does meanwhile, and a second one
// asked while it runs is refused.

#include "app/mainwindow.h"
#include "app/runadcdatatab.h"
#include "app/runadcdatatabform.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "convert/pconverter.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/devicelog.h"
#include "tests/common/testfiles.h"
#include "tests/common/testmounts.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/plugins/guiheartbeat.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace appfixture;
using namespace testfiles;

namespace {

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

constexpr int kWait = 120000;

// Records of a recording whose text report takes long enough to be still under way through a
// run's start and stop against the test device.
constexpr int kLargeRecording = 1000000;
// Its report is some hundred megabytes of text: on a disk other programs keep busy, minutes.
constexpr int kLargeWait = 600000;

const QString kUnderWay = QStringLiteral("Another conversion is under way: ask again once its result has been shown.");

// The Report command's results, as opposed to what else was said meanwhile (a refusal).
QList<Box> reportResults(const QList<Box> &boxes)
{
    QList<Box> results;
    for (const Box &b : boxes)
        if ((b.text.startsWith(QLatin1String("Binary data files were successfully converted into *.txt!"))
             || b.text.startsWith(QLatin1String("Cannot convert binary data files into *.txt!")))
            && !b.text.endsWith(kUnderWay))
            results << b;
    return results;
}

// File selectors answered with whole lists, one list a call.
class ListPrompts : public FakePrompts
{
public:
    QList<QStringList> lists;
    QStringList filters;
    QStringList getOpenFileNames(QWidget *, const QString &caption, const QString &folder,
                                 const QString &filter) override
    {
        fileCaptions << caption;
        filePaths << folder;
        filters << filter;
        return lists.isEmpty() ? QStringList() : lists.takeFirst();
    }
    QString getOpenFileName(QWidget *w, const QString &caption, const QString &folder, const QString &filter) override
    {
        filters << filter;
        return FakePrompts::getOpenFileName(w, caption, folder, filter);
    }
    // The button texts that answer the next boxes, one a box.
    QStringList answers;
    QAbstractButton *execMessageBox(QMessageBox *box) override
    {
        if (!answers.isEmpty())
            answer = answers.takeFirst();
        return FakePrompts::execMessageBox(box);
    }
};

struct Window
{
    AppFolder folder;
    ListPrompts prompts;
    SoundRecorder sounds;
    MainWindow window{117};

    QString path(const QString &name) const { return folder.file(name); }
    bool busy() const { return !window.action(QStringLiteral("actionConvertReport"))->isEnabled(); }
    // Runs a command and waits until it has given the actions back.
    bool run(const char *action)
    {
        window.triggerAction(QString::fromLatin1(action));
        return QTest::qWaitFor([this] { return !busy(); }, kWait);
    }
    QStringList entries() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// How a conversion of the Convert menu is asked for and what it makes of a file "{base}.{input}".
enum class Choice { Files, LogData, Combination };
struct MenuConversion
{
    const char *name;
    const char *action;
    Choice choice;
    const char *input;  // suffix of the chosen files
    const char *output; // what the output's name puts after the base
    bool readsPrm;      // the ".prm" beside a recording is read too
};

const MenuConversion kMenuConversions[] = {
    {"text", "actionConvertReport", Choice::Files, "bin", ".txt", true},
    {"ADC report", "actionConvertADCToClbReport", Choice::Files, "bin", ".txt", true},
    {"raw IMU", "actionConvertToRawIMUData", Choice::Files, "bin", ".imu", true},
    {"log data", "actionConvertLogDataToBinFile", Choice::LogData, "log", "_Converted.bin", true},
    {"combination", "actionCombineRAWIMUB_And_GPS_Data", Choice::Combination, "bin", ".gps", true},
    {"IMR", "actionConvertToIMRData", Choice::Files, "bin", ".imr", true},
    {"DMR", "actionConvertToDMRData", Choice::Files, "bin", ".dmr", true},
    {"report writer", "actionConvertParamPrmToAmd", Choice::Files, "prm", ".amd", false},
    {"address dump", "actionConvertParamPrmToHdr", Choice::Files, "prm", ".hdr", false},
    {"report reader", "actionConvertParamAmdToPrm", Choice::Files, "amd", ".prm", false},
    {"recorder calibration", "actionConvertRecorderCdxToTxt", Choice::Files, "cd1", "-cd1.txt", false},
    {"recorder parameters", "actionConvertRecorderCpxToTxt", Choice::Files, "cp1", "-cp1.txt", false},
};

// Writes the input "{folder}/{base}.{input}" of a conversion, with what it reads beside it.
bool writeConversionInput(const MenuConversion &m, const QString &folder, const QString &base)
{
    const QString path = folder + QLatin1Char('/') + base;
    const QString input = path + QLatin1Char('.') + QLatin1String(m.input);
    // A calibration report is made of full-output records; the rest take any records.
    if (!qstrcmp(m.action, "actionConvertADCToClbReport"))
        return writeRecording(path, 200, 0, 10, [](int) { return QByteArray(34, '\0'); });
    if (!qstrcmp(m.input, "bin"))
        return writeRecording(path, 200, 36, 10, [](int) { return QByteArray(177, '\0'); });
    if (!qstrcmp(m.input, "log"))
        return writeFile(input, deviceLog(5));
    if (!qstrcmp(m.input, "cd1"))
        return writeFile(input, QByteArray(352008, '\1'));
    if (!qstrcmp(m.input, "cp1"))
        return writeFile(input, QByteArray(38, '\1'));
    PParam p;
    p.setU8(ParamOffset::programType, 117);
    return !qstrcmp(m.input, "prm") ? p.save(input) : p.saveTestReport(input);
}

// Where an output's name leads, and how: by a link, a hard link or a folder bound to a second
// place.
enum class LinkCase {
    OwnInput,
    ItsPrm,
    OtherInput,
    Dangling,
    NamedTwice,
    HardOwnInput,
    HardItsPrm,
    HardOtherInput,
    MountedOtherInput,
    MountedNamedTwice,
};

// Every entry under a folder, links not followed: a link by its target, a file by its bytes
// and its modification time.
QMap<QString, QString> folderState(const QString &folder)
{
    QMap<QString, QString> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            state.insert(path, QStringLiteral("link to ") + info.symLinkTarget());
        else if (info.isDir())
            state.insert(path, QStringLiteral("folder"));
        else
            state.insert(path, QString::fromLatin1(
                                   QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex())
                                   + QLatin1Char(' ')
                                   + QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return state;
}

} // namespace

class TstConversions : public QObject
{
    Q_OBJECT

private slots:
    void report();
    void optionDialogs_data();
    void optionDialogs();
    void dmrIncompatible();
    void logData_data();
    void logData();
    void combinationChecks_data();
    void combinationChecks();
    void combinationNeverOverwritesItsGnssInput();
    void closingCancels();
    void conversionHoldsTheMenus_data();
    void conversionHoldsTheMenus();
    void secondConversionRefused();
    void cancelledDialogs_data();
    void cancelledDialogs();
    void parameterFiles();
    void parameterFilesToReports_data();
    void parameterFilesToReports();
    void recorderFiles();
    void linkedOutputsRefused_data();
    void linkedOutputsRefused();
    void failuresTellTheReason_data();
    void failuresTellTheReason();
};

void TstConversions::report()
{
    Window w;
    QVERIFY(writeRecording(w.path("a"), 100, 300));
    // An ADC record file with its parameters.
    PParam p;
    p.setU16(ParamOffset::f_out, 100);
    QVERIFY(p.save(w.path("b.prm")));
    QVERIFY(writeFile(w.path("b.dat"), QByteArray(22 * 40, '\0')));
    // A raw frame file: its stored parameter frame, the type byte, the alignment record, frames.
    QVERIFY(writeFile(w.path("c.rpm"), testdevice::makeFrame(0x01, 0x00, QByteArray(2048, '\0'))));
    QByteArray rdt(1, char(0x80));
    rdt += QByteArray(50, '\0');
    for (int i = 0; i < 3; ++i) {
        QByteArray frame(42, '\0');
        frame[0] = char(0xAA);
        frame[1] = char(0x55);
        rdt += frame;
    }
    QVERIFY(writeFile(w.path("c.rdt"), rdt));
    w.prompts.lists << QStringList{w.path("a.bin"), w.path("b.dat"), w.path("c.rdt"), w.path("d.txt")};

    // The status panel shows each file's name while its progress moves.
    QStringList statusAtProgress;
    QList<int> progress;
    StatusPanel *panel = w.window.statusPanel();
    connect(panel->progressBar(), &QProgressBar::valueChanged, [&](int value) {
        progress << value;
        statusAtProgress << panel->statusLabel()->text();
    });
    w.window.triggerAction(QStringLiteral("actionConvertReport"));
    QCOMPARE(w.prompts.fileCaptions, QStringList{"Open files"});
    QCOMPARE(w.prompts.filters, QStringList{"Data files (*.bin *.dat *.rdt)"});
    QCOMPARE(w.prompts.filePaths.first(), w.window.dataFolder());
    QVERIFY(QDir(w.window.dataFolder()).exists());
    QVERIFY(w.busy());
    QVERIFY(QTest::qWaitFor([&] { return !w.busy(); }, kWait));

    for (const char *out : {"a.txt", "b.txt", "c.txt"})
        QVERIFY2(QFile::exists(w.path(out)), out);
    QCOMPARE(w.prompts.boxes.size(), 1);
    QCOMPARE(w.prompts.boxes[0].title, QStringLiteral("Error"));
    QVERIFY(w.prompts.boxes[0].text.startsWith(QStringLiteral("Cannot convert binary data files into *.txt!\n")));
    QVERIFY2(w.prompts.boxes[0].text.contains(w.path("d.txt")), qPrintable(w.prompts.boxes[0].text));
    QVERIFY(!progress.isEmpty());
    QVERIFY(statusAtProgress.contains(PConverter::shortStatusName(w.path("a.txt"))));
    // The completion clears the status and hides the progress bar.
    QCOMPARE(panel->statusLabel()->text(), QString());
    QVERIFY(!panel->progressBar()->isVisibleTo(panel));
    QCOMPARE(w.sounds.played.last(), QStringLiteral("complete-unsuccess.wav"));
}

void TstConversions::optionDialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("outputs");
    QTest::newRow("Raw IMU, the second rejected") << "actionConvertToRawIMUData" << "imu" << QList<int>{1, 0, 1} << 3;
    QTest::newRow("Raw IMU, all rejected") << "actionConvertToRawIMUData" << "imu" << QList<int>{0, 0, 0} << 0;
    QTest::newRow("IMR, the first rejected") << "actionConvertToIMRData" << "imr" << QList<int>{0, 1, 1} << 3;
    QTest::newRow("IMR, all rejected") << "actionConvertToIMRData" << "imr" << QList<int>{0, 0, 0} << 0;
}

void TstConversions::optionDialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, suffix);
    QFETCH(QList<int>, answers);
    QFETCH(int, outputs);
    Window w;
    QStringList files;
    for (const char *name : {"x", "y", "z"}) {
        QVERIFY(writeRecording(w.path(name), 200, 100));
        files << w.path(QString::fromLatin1(name) + ".bin");
    }
    w.prompts.lists << files;
    w.prompts.dialogResults = answers;
    // One dialog a file, made for that file.
    QStringList dialogFiles;
    w.prompts.onDialog = [&](QDialog *d) { dialogFiles << d->windowTitle(); };
    QVERIFY(w.run(qPrintable(action)));
    QCOMPARE(w.prompts.dialogsShown.size(), 3);
    QCOMPARE(dialogFiles, (QStringList{"x.bin", "y.bin", "z.bin"}));
    QCOMPARE(w.prompts.filters, QStringList{"Data files (*.bin)"});
    int made = 0;
    for (const char *name : {"x", "y", "z"})
        made += QFile::exists(w.path(QString::fromLatin1(name) + "." + suffix));
    QCOMPARE(made, outputs);
    if (outputs == 0) {
        // Nothing started: no box at all.
        QVERIFY(w.prompts.boxes.isEmpty());
        QVERIFY(w.sounds.played.size() <= 1);
        return;
    }
    QCOMPARE(w.prompts.boxes.size(), 1);
    QCOMPARE(w.prompts.boxes[0].title, QStringLiteral("Information"));
    QVERIFY2(w.prompts.boxes[0].text.startsWith(
                 QStringLiteral("Binary data files were successfully converted into *.%1!").arg(suffix)),
             qPrintable(w.prompts.boxes[0].text));
}

void TstConversions::dmrIncompatible()
{
    Window w;
    QVERIFY(writeRecording(w.path("one"), 200, 10));
    QVERIFY(writeRecording(w.path("two"), 200, 10));
    w.prompts.lists << QStringList{w.path("one.bin"), w.path("two.bin")};
    QVERIFY(w.run("actionConvertToDMRData"));
    QCOMPARE(w.prompts.texts(), (QStringList{"Incompatible data format in one.bin!", "Incompatible data format in two.bin!"}));
    QVERIFY(w.prompts.dialogsShown.isEmpty());
    QVERIFY(!QFile::exists(w.path("one.dmr")));
}

void TstConversions::logData_data()
{
    QTest::addColumn<QString>("parameterFile");
    QTest::newRow(".prm") << "params.prm";
    QTest::newRow(".flash") << "params.flash";
}

void TstConversions::logData()
{
    QFETCH(QString, parameterFile);
    Window w;
    if (parameterFile.endsWith(".flash")) {
        QVERIFY(writeFile(w.path(parameterFile), testdevice::makeFrame(0x01, 0x00, QByteArray(2048, '\0'))));
    } else {
        PParam p;
        QVERIFY(p.save(w.path(parameterFile)));
    }
    QVERIFY(writeFile(w.path("run.log"), deviceLog(25)));
    w.prompts.fileNames << w.path(parameterFile);
    w.prompts.lists << QStringList{w.path("run.log")};
    QVERIFY(w.run("actionConvertLogDataToBinFile"));
    QCOMPARE(w.prompts.filters,
             (QStringList{"File of parameters (*.prm);;File of parameters (*.flash)", "Log data (*.*)"}));
    QCOMPARE(w.prompts.texts(), QStringList{"Log data files were successfully converted into *.bin!"});
    // The alignment record, then 25 main-data records of 16 bytes.
    QCOMPARE(fileBytes(w.path("run_Converted.bin")).size(), 50 + 25 * 16);
}

void TstConversions::combinationChecks_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("asksGnss");
    QTest::addColumn<int>("prm");   // -1 the parameter file as written, 0 none, else a file of that many bytes
    // %1 the INS file, %2 its parameter file.
    const QStringList refused{"%1: the parameter file %2 is missing or not a parameter file."};
    QTest::newRow("no parameter file") << 200 << 13 << QStringList() << refused << false << 0;
    QTest::newRow("a parameter file that is none") << 200 << 13 << QStringList() << refused << false << 100;
    QTest::newRow("100 Hz") << 100 << 13 << QStringList() << QStringList{"Data rate is not 200Hz!"} << false << -1;
    QTest::newRow("incompatible format") << 200 << 3 << QStringList() << QStringList{"Incompatible data format!"}
                                         << false << -1;
    const QStringList wheel{"Include TIMEDWHEELDATA log?\n", "Lack of data to include TIMEDWHEELDATA log!\n"};
    QTest::newRow("wheel, sensor not configured, Continue Anyway")
        << 200 << 36 << QStringList{"Yes", "Continue Anyway"} << wheel << true << -1;
    QTest::newRow("wheel, sensor not configured, Cancel") << 200 << 36 << QStringList{"Yes", "Cancel"} << wheel << false << -1;
    QTest::newRow("wheel data declined") << 200 << 36 << QStringList{"No"}
                                         << QStringList{"Include TIMEDWHEELDATA log?\n"} << true << -1;
    QTest::newRow("no wheel data") << 200 << 13 << QStringList() << QStringList() << true << -1;
}

// Each check before the GNSS file: the GNSS dialog, when it comes, is cancelled.
void TstConversions::combinationChecks()
{
    QFETCH(int, rate);
    QFETCH(int, format);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, boxes);
    QFETCH(bool, asksGnss);
    QFETCH(int, prm);
    Window w;
    const int size = format == 36 ? 177 : format == 3 ? 34 : 92;
    QVERIFY(writeRecording(w.path("ins"), rate, format, 10, [size](int) { return QByteArray(size, '\0'); }));
    if (prm >= 0) {
        QVERIFY(QFile::remove(w.path("ins.prm")));
        if (prm > 0)
            QVERIFY(writeFile(w.path("ins.prm"), QByteArray(prm, '\0')));
    }
    for (QString &box : boxes)
        if (box.contains(QLatin1String("%1")))
            box = box.arg(w.path("ins.bin"), w.path("ins.prm"));
    w.prompts.fileNames << w.path("ins.bin");
    w.prompts.answers = answers;
    QVERIFY(w.run("actionCombineRAWIMUB_And_GPS_Data"));
    QCOMPARE(w.prompts.texts(), boxes);
    QStringList filters{"INS data (*.bin *.span)"};
    if (asksGnss)
        filters << "GNSS data (*.gps *.bin)";
    QCOMPARE(w.prompts.filters, filters);
    if (!boxes.isEmpty()) {
        QCOMPARE(w.prompts.boxes.first().title, format == 36 ? QStringLiteral("Information") : QStringLiteral("Error"));
        if (format == 36)
            QCOMPARE(w.prompts.boxes.first().buttons, (QStringList{"Yes", "No"}));
        if (boxes.size() == 2) {
            QStringList buttons = w.prompts.boxes[1].buttons;
            buttons.sort();
            QCOMPARE(buttons, (QStringList{"Cancel", "Continue Anyway"}));
        }
    }
    QVERIFY(!QFile::exists(w.path("ins.gps")));
}

void TstConversions::combinationNeverOverwritesItsGnssInput()
{
    Window w;
    QVERIFY(writeRecording(w.path("ins"), 200, 13, 10, [](int) { return QByteArray(92, '\0'); }));
    const QByteArray gnss("a GNSS log that must stay as it is");
    QVERIFY(writeFile(w.path("ins.gps"), gnss));
    // The same file by another name.
    QVERIFY(QFile::link(w.path("ins.gps"), w.path("link.gps")));
    for (const char *name : {"ins.gps", "link.gps"}) {
        w.prompts.boxes.clear();
        w.prompts.fileNames << w.path("ins.bin") << w.path(QString::fromLatin1(name));
        QVERIFY(w.run("actionCombineRAWIMUB_And_GPS_Data"));
        QCOMPARE(w.prompts.boxes.size(), 1);
        QCOMPARE(w.prompts.boxes[0].title, QStringLiteral("Error"));
        QVERIFY2(w.prompts.boxes[0].text.startsWith("Cannot combine logs into *.gps file!\n"),
                 qPrintable(w.prompts.boxes[0].text));
        QVERIFY(w.prompts.boxes[0].text.contains(QStringLiteral("would be overwritten")));
        QCOMPARE(fileBytes(w.path("ins.gps")), gnss);
    }
    QVERIFY(w.window.findChild<PConverter *>() == nullptr);
}

// Closing the window stops the conversion in hand and waits for it: no output, no temporary.
void TstConversions::closingCancels()
{
    Window w;
    QVERIFY(writeRecording(w.path("big"), 100, 300000));
    const QStringList before = w.entries();
    w.prompts.lists << QStringList{w.path("big.bin")};
    w.window.triggerAction(QStringLiteral("actionConvertReport"));
    PConverter *converter = w.window.findChild<PConverter *>();
    QVERIFY(converter);
    QPointer<PConverter> alive(converter);
    // Once it writes, so that there is something to drop.
    QVERIFY(QTest::qWaitFor([&] { return w.window.statusPanel()->progressBar()->value() > 0 || !alive; }, kWait));
    if (!alive || converter->isFinished())
        QSKIP("the conversion ended before the window closed");
    w.window.close();
    QVERIFY(!alive);
    QCOMPARE(w.entries(), before);
    QCOMPARE(w.prompts.boxes.size(), 0);
}

void TstConversions::conversionHoldsTheMenus_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<bool>("device");
    QTest::newRow("run started and stopped") << false << true;
    QTest::newRow("start failed, no device") << false << false;
    QTest::newRow("ADC: run started and stopped") << true << true;
    QTest::newRow("ADC: start failed, no device") << true << false;
}

// The run or ADC tab's Start (lit: a conversion holds no link), the run up and its Stop, or a
// Start that fails for want of a device, all during a conversion: the menus stay grey until the
// conversion's own box, and come back after it.
void TstConversions::conversionHoldsTheMenus()
{
    QFETCH(bool, adc);
    QFETCH(bool, device);
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = device ? hosts.start(TestDeviceHost::Transport::Tcp) : nullptr;
    if (host)
        host->configure([](TestDeviceEngine &e) { e.setOutputRate(100); });
    {
        Window w;
        PKernel *kernel = w.window.kernel();
        kernel->settings()->setU8(ParamOffset::outputDataFormat, 13);
        if (host)
            kernelfixture::useDevice(*kernel, *host);
        else
            kernelfixture::useTcp(*kernel, kernelfixture::closedPort());
        QVERIFY(writeRecording(w.path("big"), 100, kLargeRecording));
        QAction *start = nullptr;
        QAction *stop = nullptr;
        if (adc) {
            QVERIFY(w.window.tabs()->openAdcDataTab());
            auto *tab = qobject_cast<RunAdcDataTab *>(w.window.tabs()->pageOf(Tabs::AdcData));
            QVERIFY(tab);
            start = tab->form()->actionStart;
            stop = tab->form()->actionStop;
        } else {
            QVERIFY(w.window.tabs()->openRunVistrelTab());
            auto *tab = qobject_cast<RunVistrelTab *>(w.window.tabs()->pageOf(Tabs::RunVistrel));
            QVERIFY(tab);
            start = tab->form()->actionStart;
            stop = tab->form()->actionStop;
        }

        QAction *convert = w.window.action(QStringLiteral("actionConvertReport"));
        QAction *load = w.window.action(QStringLiteral("actionParamLoad"));
        QStringList lit;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (lit.size() < 3 && reportResults(w.prompts.boxes).isEmpty() && (convert->isEnabled() || load->isEnabled()))
                lit << QStringLiteral("lit after %1 boxes").arg(w.prompts.boxes.size());
        });
        w.prompts.lists << QStringList{w.path("big.bin")};
        w.window.triggerAction(QStringLiteral("actionConvertReport"));
        QPointer<PConverter> converter = w.window.findChild<PConverter *>();
        QVERIFY(converter);
        watch.start(2);

        QVERIFY(start->isEnabled());
        start->trigger();
        if (device) {
            QTRY_VERIFY_WITH_TIMEOUT(stop->isEnabled(), 30000);
            QVERIFY(!convert->isEnabled() && !load->isEnabled());
            stop->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 15000);
            QVERIFY(w.prompts.boxes.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w.prompts.boxes.size(), 1, 30000);
            const QString failure = adc ? QStringLiteral("Cannot start adc data!\n") : QStringLiteral("Cannot start TELV!\n");
            QVERIFY2(w.prompts.boxes[0].text.startsWith(failure), qPrintable(w.prompts.boxes[0].text));
            QVERIFY(start->isEnabled());
        }
        // The check above is only one while the conversion still runs.
        QVERIFY2(converter && converter->isRunning(), "the conversion ended too soon: make the recording larger");
        QVERIFY(!convert->isEnabled() && !load->isEnabled());

        QTRY_COMPARE_WITH_TIMEOUT(reportResults(w.prompts.boxes).size(), 1, kLargeWait);
        QVERIFY2(lit.isEmpty(), qPrintable(lit.join(QLatin1String(", "))));
        QVERIFY2(reportResults(w.prompts.boxes)[0].title == QStringLiteral("Information"),
                 qPrintable(reportResults(w.prompts.boxes)[0].text));
        QVERIFY(convert->isEnabled() && load->isEnabled());
        QVERIFY(!converter);
    }
    hosts.release();
}

// A second conversion asked while one runs: its menu entry is grey, and asked all the same it
// is refused with why, before any dialog; the first runs on and says its own end once, and the
// window answers throughout.
void TstConversions::secondConversionRefused()
{
    Window w;
    QVERIFY(writeRecording(w.path("first"), 100, kLargeRecording));
    QVERIFY(writeRecording(w.path("second"), 100, 1000));
    GuiHeartbeat beat;
    w.prompts.lists << QStringList{w.path("first.bin")};
    w.window.triggerAction(QStringLiteral("actionConvertReport"));
    QPointer<PConverter> first = w.window.findChild<PConverter *>();
    QVERIFY(first);
    QVERIFY(QTest::qWaitFor([&] { return w.window.statusPanel()->progressBar()->value() > 0 || !first; }, kWait));
    QVERIFY2(first, "the conversion ended too soon: make the recording larger");

    w.prompts.lists << QStringList{w.path("second.bin")};
    QAction *convert = w.window.action(QStringLiteral("actionConvertReport"));
    QVERIFY(!convert->isEnabled());
    convert->trigger();
    for (const char *action : {"actionConvertReport", "actionConvertToRawIMUData", "actionConvertParamPrmToAmd"})
        w.window.triggerAction(QString::fromLatin1(action));
    QCOMPARE(w.prompts.lists.size(), 1);
    QCOMPARE(w.window.findChildren<PConverter *>().size(), 1);
    const QString why = QLatin1Char('\n') + kUnderWay;
    QCOMPARE(w.prompts.texts(), (QStringList{"Cannot convert binary data files into *.txt!" + why,
                                             "Cannot convert binary data files into *.imu!" + why,
                                             "Cannot convert *.prm into *.amd!" + why}));

    QTRY_COMPARE_WITH_TIMEOUT(reportResults(w.prompts.boxes).size(), 1, kLargeWait);
    QVERIFY2(reportResults(w.prompts.boxes)[0].title == QStringLiteral("Information"),
                 qPrintable(reportResults(w.prompts.boxes)[0].text));
    QVERIFY(!first);
    QVERIFY(QFileInfo::exists(w.path("first.txt")));
    QVERIFY(!QFileInfo::exists(w.path("second.txt")));
    // Nothing waits on the window's thread for a conversion: what a gap there is, the busy
    // machine alone makes, as for the plug-in windows.
    QVERIFY2(beat.longestGapMs() < kHeldBySilentDeviceAtMostMs,
             qPrintable(QStringLiteral("%1 ms").arg(beat.longestGapMs())));
    QVERIFY(convert->isEnabled());
    // Nothing more is said later: no converter is left to end, and nothing it queued is
    // still on its way.
    QCoreApplication::sendPostedEvents();
    QVERIFY(w.window.findChildren<PConverter *>().isEmpty());
    QCOMPARE(reportResults(w.prompts.boxes).size(), 1);
}

void TstConversions::cancelledDialogs_data()
{
    QTest::addColumn<QString>("action");
    for (const char *a : {"actionConvertReport", "actionConvertToDMRData", "actionConvertLogDataToBinFile",
                          "actionCombineRAWIMUB_And_GPS_Data", "actionConvertParamAmdToPrm",
                          "actionConvertRecorderCpxToTxt"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TstConversions::cancelledDialogs()
{
    QFETCH(QString, action);
    Window w;
    QVERIFY(w.run(qPrintable(action)));
    QVERIFY(w.prompts.boxes.isEmpty());
    QVERIFY(w.sounds.played.size() <= 1);
    QVERIFY(w.window.action(action)->isEnabled());
}

void TstConversions::parameterFiles()
{
    Window w;
    PParam good;
    good.setU8(ParamOffset::programType, 117);
    good.setU16(ParamOffset::f_out, 25);
    QVERIFY(good.saveTestReport(w.path("good.amd")));
    const QByteArray report = fileBytes(w.path("good.amd"));
    QVERIFY(writeFile(w.path("damaged.amd"), report.left(report.size() / 2)));
    w.prompts.lists << QStringList{w.path("good.amd"), w.path("damaged.amd")};
    QVERIFY(w.run("actionConvertParamAmdToPrm"));
    QCOMPARE(w.prompts.filters, QStringList{"Amd files (*.amd)"});
    PParam back;
    QVERIFY(back.load(w.path("good.prm")));
    QCOMPARE(int(back.u16(ParamOffset::f_out)), 25);
    QVERIFY(!QFile::exists(w.path("damaged.prm")));
    QCOMPARE(w.prompts.boxes.size(), 1);
    const QString text = w.prompts.boxes[0].text;
    QVERIFY(text.startsWith(QStringLiteral("Cannot convert *.amd into *.prm!\n")));
    // The box says why: the half report is cut inside one of its lines.
    const QString damaged = w.path("damaged.amd");
    QVERIFY2(text.contains(damaged + ": line ") || text.contains(damaged + " ends before line "), qPrintable(text));
    // The settings record is none of the files'.
    QVERIFY(w.window.kernel()->settings()->u16(ParamOffset::f_out) != 25);
}

void TstConversions::parameterFilesToReports_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("size");
    QTest::newRow(".amd of a whole image") << "actionConvertParamPrmToAmd" << "amd" << 3072;
    QTest::newRow(".amd of a device block") << "actionConvertParamPrmToAmd" << "amd" << 2048;
    QTest::newRow(".hdr of a whole image") << "actionConvertParamPrmToHdr" << "hdr" << 3072;
    QTest::newRow(".hdr of a device block") << "actionConvertParamPrmToHdr" << "hdr" << 2048;
}

void TstConversions::parameterFilesToReports()
{
    QFETCH(QString, action);
    QFETCH(QString, suffix);
    QFETCH(int, size);
    Window w;
    PParam p;
    p.setU8(ParamOffset::programType, 96);
    p.setU16(ParamOffset::f_out, 40);
    QVERIFY(p.save(w.path("p.prm")));
    QVERIFY(QFile::resize(w.path("p.prm"), size));
    // A device block alone is reported with the program's own type.
    if (size == 2048)
        p.setU8(ParamOffset::programType, 117);
    QVERIFY(writeFile(w.path("bad.prm"), QByteArray(100, '\0')));
    w.prompts.lists << QStringList{w.path("p.prm")};
    QVERIFY(w.run(qPrintable(action)));
    const QStringList expected = suffix == "amd" ? p.testReportLines() : p.addressDumpLines();
    // Line by line the record's report; a block alone has a fresh record's program area.
    QCOMPARE(QString::fromLatin1(fileBytes(w.path("p." + suffix))), expected.join('\n') + '\n');
    QCOMPARE(w.prompts.boxes.size(), 1);
    QCOMPARE(w.prompts.boxes[0].title, QStringLiteral("Information"));

    w.prompts.boxes.clear();
    w.prompts.lists << QStringList{w.path("bad.prm")};
    QVERIFY(w.run(qPrintable(action)));
    QVERIFY(!QFile::exists(w.path("bad." + suffix)));
    QCOMPARE(w.prompts.boxes[0].title, QStringLiteral("Error"));
}

void TstConversions::recorderFiles()
{
    Window w;
    QVERIFY(writeFile(w.path("rec.cd1"), QByteArray(352008, '\0')));
    QVERIFY(writeFile(w.path("rec.cp1"), QByteArray(38, '\0')));
    QVERIFY(writeFile(w.path("odd.cp2"), QByteArray(5, '\0')));
    w.prompts.lists << QStringList{w.path("rec.cd1")};
    QVERIFY(w.run("actionConvertRecorderCdxToTxt"));
    QCOMPARE(w.prompts.filters.last(), QStringLiteral("Recorder calibration files (*.cd*)"));
    QVERIFY(QFile::exists(w.path("rec-cd1.txt")));
    QCOMPARE(w.prompts.texts().last(), QStringLiteral("Files *.cd* were successfully converted into *.txt!"));
    w.prompts.lists << QStringList{w.path("rec.cp1"), w.path("odd.cp2")};
    QVERIFY(w.run("actionConvertRecorderCpxToTxt"));
    QCOMPARE(w.prompts.filters.last(), QStringLiteral("Recorder parameters files (*.cp*)"));
    QVERIFY(QFile::exists(w.path("rec-cp1.txt")));
    QVERIFY(!QFile::exists(w.path("odd-cp2.txt")));
    QVERIFY(w.prompts.texts().last().startsWith(QStringLiteral("Cannot convert *.cp* into *.txt!")));
}

void TstConversions::linkedOutputsRefused_data()
{
    QTest::addColumn<int>("conversion");
    QTest::addColumn<int>("linkCase");
    for (int c = 0; c < int(std::size(kMenuConversions)); ++c) {
        const MenuConversion &m = kMenuConversions[c];
        const bool manyFiles = m.choice != Choice::Combination;
        auto row = [&](LinkCase l, const char *what) {
            QTest::addRow("%s, output %s", m.name, what) << c << int(l);
        };
        row(LinkCase::OwnInput, "linked to its own input");
        row(LinkCase::HardOwnInput, "a hard link to its own input");
        // The report writer and the address dump read a ".prm": that is their own input.
        if (m.readsPrm) {
            row(LinkCase::ItsPrm, "linked to its parameters");
            row(LinkCase::HardItsPrm, "a hard link to its parameters");
        }
        row(LinkCase::OtherInput, "linked to another input");
        row(LinkCase::HardOtherInput, "a hard link to another input");
        row(LinkCase::MountedOtherInput, "another input named through a bind-mounted folder");
        // A combination has one output: no other output to lead to.
        if (manyFiles)
            row(LinkCase::Dangling, "linked to the output of another file, not there yet");
        row(LinkCase::NamedTwice, "of one file named twice through a linked folder");
        row(LinkCase::MountedNamedTwice, "of one file named twice through a bind-mounted folder");
    }
}

// Each request is refused whole with the reason, naming the file both names end at, before
// anything is written: every file, link and time stamp under the folder stays as it was.
void TstConversions::linkedOutputsRefused()
{
    QFETCH(int, conversion);
    QFETCH(int, linkCase);
    const MenuConversion &m = kMenuConversions[conversion];
    const LinkCase l = LinkCase(linkCase);
    Window w;
    const QString folder = w.path("files");
    QVERIFY(QDir().mkpath(folder));
    // "linked" is the same folder by another name; "mounted" is it too, bound there.
    QVERIFY(QFile::link(folder, w.path("linked")));
    const QString mounted = w.path("mounted");
    testmounts::Mount mount;
    if (l == LinkCase::MountedOtherInput || l == LinkCase::MountedNamedTwice) {
        QVERIFY(QDir().mkpath(mounted));
        if (!mount.bind(folder, mounted))
            QSKIP(qPrintable(mount.error()));
    }
    auto file = [&](const QString &base, const char *suffix) {
        return folder + QLatin1Char('/') + base + QLatin1String(suffix);
    };
    const QString input = QStringLiteral(".") + QLatin1String(m.input);
    QVERIFY(writeConversionInput(m, folder, "a"));
    QVERIFY(writeConversionInput(m, folder, "b"));
    const QString parameterFile = file("params", ".prm");
    QVERIFY(PParam().save(parameterFile));
    const QString gnss = file("gnss", ".log");
    QVERIFY(writeFile(gnss, "a GNSS log that must stay as it is"));

    const QString aIn = folder + "/a" + input;
    const QString bIn = folder + "/b" + input;
    const QString aOut = file("a", m.output);
    const QString aPrm = m.choice == Choice::LogData ? parameterFile : file("a", ".prm");
    QStringList chosen{aIn, bIn};
    QString gnssChosen = m.choice == Choice::Combination ? gnss : QString();
    QString clashing; // the file both names end at
    switch (l) {
    case LinkCase::OwnInput:
        QVERIFY(QFile::link(aIn, aOut));
        clashing = aIn;
        break;
    case LinkCase::HardOwnInput:
        QVERIFY(hardLink(aIn, aOut));
        clashing = aIn;
        break;
    case LinkCase::ItsPrm:
        clashing = aPrm;
        QVERIFY(QFile::link(clashing, aOut));
        break;
    case LinkCase::HardItsPrm:
        clashing = aPrm;
        QVERIFY(hardLink(clashing, aOut));
        break;
    case LinkCase::OtherInput:
        clashing = m.choice == Choice::Combination ? gnss : bIn;
        QVERIFY(QFile::link(clashing, aOut));
        break;
    case LinkCase::HardOtherInput:
        clashing = m.choice == Choice::Combination ? gnss : bIn;
        QVERIFY(hardLink(clashing, aOut));
        break;
    case LinkCase::MountedOtherInput:
        // The other input is where the first file's output goes, by the other folder.
        QVERIFY(writeFile(aOut, "an input that must stay as it is"));
        clashing = mounted + QFileInfo(aOut).fileName().prepend(QLatin1Char('/'));
        if (m.choice == Choice::Combination)
            gnssChosen = clashing;
        else
            chosen = QStringList{aIn, clashing};
        break;
    case LinkCase::Dangling:
        clashing = file("b", m.output);
        QVERIFY(QFile::link(clashing, aOut));
        QVERIFY(!QFile::exists(clashing));
        break;
    case LinkCase::NamedTwice:
    case LinkCase::MountedNamedTwice:
        chosen = QStringList{aIn, (l == LinkCase::NamedTwice ? w.path("linked/a") : mounted + "/a") + input};
        clashing = m.choice == Choice::Combination ? aIn : aOut;
        if (m.choice == Choice::Combination)
            gnssChosen = chosen.at(1);
        break;
    }
    switch (m.choice) {
    case Choice::Files:
        w.prompts.lists << chosen;
        break;
    case Choice::LogData:
        w.prompts.fileNames << parameterFile;
        w.prompts.lists << chosen;
        break;
    case Choice::Combination:
        w.prompts.fileNames << aIn << gnssChosen;
        break;
    }
    // The options dialogs accepted, the wheel data of a combination declined.
    w.prompts.dialogResults = {1, 1};
    w.prompts.answers = {"No"};
    const QMap<QString, QString> before = folderState(folder);

    QVERIFY(w.run(m.action));
    QVERIFY(!w.prompts.boxes.isEmpty());
    const Box box = w.prompts.boxes.last();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Cannot ")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QFileInfo(QFileInfo(clashing).absolutePath()).canonicalFilePath() + QLatin1Char('/')
                               + QFileInfo(clashing).fileName()),
             qPrintable(box.text));
    QCOMPARE(folderState(folder), before);
    QVERIFY(QFileInfo(w.path("linked")).isSymLink());
}

void TstConversions::failuresTellTheReason_data()
{
    QTest::addColumn<int>("conversion");
    QTest::addColumn<bool>("full");
    for (int c = 0; c < int(std::size(kMenuConversions)); ++c) {
        QTest::addRow("%s, read-only folder", kMenuConversions[c].name) << c << false;
        QTest::addRow("%s, full disk", kMenuConversions[c].name) << c << true;
    }
}

// Every command whose output cannot be written: one box that says what failed and why, with
// the file's name; nothing left behind, the inputs as they were.
void TstConversions::failuresTellTheReason()
{
    QFETCH(int, conversion);
    QFETCH(bool, full);
    const MenuConversion &m = kMenuConversions[conversion];
    Window w;
    const QString folder = w.path("files");
    QVERIFY(QDir().mkpath(folder));
    testmounts::Mount mount;
    // Room for the inputs, and then none.
    if (full && !mount.smallFileSystem(folder, 4 * 1024 * 1024))
        QSKIP(qPrintable(mount.error()));
    QVERIFY(writeConversionInput(m, folder, "a"));
    const QString parameterFile = folder + "/params.prm";
    QVERIFY(PParam().save(parameterFile));
    const QString gnss = folder + "/gnss.log";
    QVERIFY(writeFile(gnss, fileBytes(folder + "/a." + m.input)));
    if (full)
        QVERIFY(testmounts::fillUp(folder + "/filler"));
    else if (!mount.readOnly(folder))
        QSKIP(qPrintable(mount.error()));
    const QString aIn = folder + "/a." + m.input;
    switch (m.choice) {
    case Choice::Files:
        w.prompts.lists << QStringList{aIn};
        break;
    case Choice::LogData:
        w.prompts.fileNames << parameterFile;
        w.prompts.lists << QStringList{aIn};
        break;
    case Choice::Combination:
        w.prompts.fileNames << aIn << gnss;
        break;
    }
    w.prompts.dialogResults = {1};
    w.prompts.answers = {"No"};
    const QMap<QString, QString> before = folderState(folder);

    QVERIFY(w.run(m.action));
    // (The combination asks its question about wheel data first.)
    QCOMPARE(w.prompts.boxes.size(), m.choice == Choice::Combination ? 2 : 1);
    const Box box = w.prompts.boxes.last();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Cannot ")), qPrintable(box.text));
    QVERIFY2(box.text.contains(folder + "/a"), qPrintable(box.text));
    // The file named is one the operator knows, not a temporary one.
    QVERIFY2(!box.text.contains(folder + "/."), qPrintable(box.text));
    const QString reason = full ? QStringLiteral("No space left on device") : QStringLiteral("Read-only file system");
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(folderState(folder), before);
}

QTEST_MAIN(TstConversions)
#include "tst_conversions.moc"
