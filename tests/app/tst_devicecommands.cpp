// The device and parameter commands of the menus against the test device, over TCP and a
// pseudo-terminal: their messages and text tabs, a silent device, a link that does not open,
// the parameter load with its serial-number question, the Ethernet wait and the COM1 change,
// the built-in test during a run, and the parameter files, presets and option dialogs.

#include "app/mainwindow.h"
#include "app/mainwindowform.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "dialogs/optionstest.h"
#include "dialogs/optionstestform.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/shardedmain.h"
#include "tests/kernel/kernelfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace appfixture;
using Transport = TestDeviceHost::Transport;

// Drives the window's menu actions as a user would and checks both sides: the boxes, tabs and
// sounds the program produces, and the command bytes and parameter block the test device holds.
// Except for testOptionsLink, which needs no device, the tests build a Bench, prepare settings or
// faults, call run() or trigger an action, and compare. Faults, prepared answers and dialog
// callbacks have to be in place before the action is triggered, because the command meets them
// while it runs. A slot ending in _data supplies the rows for the test of the same name, which
// fetches them by column name.
Q_DECLARE_METATYPE(TestDeviceHost::Transport)

namespace {

// A main window of an edition pointed at a fresh test device, its settling pauses short
// (ethernetWaitAfterLoad times them whole).
struct Bench
{
    // The folder, the sound recorder and the prompts are declared before the window, so they exist
    // before it is built and are destroyed after it. Moving them below the window would leave it
    // running without them at either end.
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    // Comes from hosts.start(). Nothing here deletes it: the destructor releases it through hosts.
    TestDeviceHost *host = nullptr;
    // A pointer rather than a plain member, so that the constructor can start and configure the
    // device first and the destructor can drop the window before the hosts are released.
    std::unique_ptr<MainWindow> window;

    // The defaults, TCP and edition 117, serve the tests that do not care about either. The device
    // is started and configured before the window exists, and the window's kernel is pointed at it
    // last, so a test can trigger an action as soon as the constructor returns.
    explicit Bench(Transport transport = Transport::Tcp, int edition = 117)
    {
        bool started = false;
        host = hosts.start(transport, &started);
        // The device's own block names a TCP port, as a real device's does: a parameter update,
        // which copies the block into the settings, keeps the link on this device.
        host->configure([](TestDeviceEngine &e) { e.setBlockByte(ParamOffset::mb_IMU_Port, 1); });
        window = std::make_unique<MainWindow>(edition);
        window->kernel()->setSettleBound(kernelfixture::kShortSettleMs);
        kernelfixture::useDevice(*window->kernel(), *host);
    }
    ~Bench()
    {
        // The window goes first, and its kernel with it, so that no kernel is still pointed at a
        // device that is being released.
        window.reset();
        hosts.release();
    }
    PKernel *kernel() const { return window->kernel(); }
    Tabs *tabs() const { return window->tabs(); }
    QAction *action(const char *name) const { return window->action(QString::fromLatin1(name)); }
    // One action speaks for the whole set: it is disabled while a command holds the actions and
    // enabled once they are given back. The test commands() looks at the others one by one.
    bool idle() const { return action("actionOptionsTest")->isEnabled(); }
    // Triggers the action and waits until the command has given the actions back.
    bool run(const char *name, int ms = 30000)
    {
        // Triggering a disabled action does nothing in Qt, and with the window idle the wait below
        // would then succeed at once. A true result therefore shows that the window is idle, not
        // that the command ran, and the callers go on to check boxes, tabs or device counts.
        action(name)->trigger();
        // Keeps the event loop turning while it waits, so timers, link events and boxes are
        // served, and gives false when the time is up. Tests that may sit through reply waits or
        // several exchanges pass 60000 instead of the default 30 seconds.
        return QTest::qWaitFor([this] { return idle(); }, ms);
    }
    // Gives an empty string both when no page of that kind is open and when the page is not a text
    // view, so a missing tab shows up as a text mismatch rather than a crash.
    QString tabText(int kind) const
    {
        auto *view = qobject_cast<QTextEdit *>(tabs()->pageOf(kind));
        return view ? view->toPlainText() : QString();
    }
};

// Replaces the serial number in the device's own block, bytes 2040 to 2047, the same range
// paramLoad reads back afterwards. The array must hold at least 8 bytes, since each is taken with
// at().
void setDeviceIdn(TestDeviceHost *host, const QByteArray &idn)
{
    // The array is captured by value, so the function handed over does not depend on the caller's
    // variable staying alive.
    host->configure([idn](TestDeviceEngine &e) {
        for (int i = 0; i < 8; ++i)
            e.setBlockByte(2040 + i, quint8(idn.at(i)));
    });
}

} // namespace

// Qt Test finds the tests through the private slots and runs them once per row of their _data
// slot. Since the tests build their own window and, where needed, their own device, they do not
// depend on each other's order. What outlives a test is static: window factories and the port
// source, which the tests that set them put back.
class TstDeviceCommands : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void silentDevice_data();
    void silentDevice();
    void damagedAnswers_data();
    void damagedAnswers();
    void linkThatDoesNotOpen();
    void readingTwiceKeepsOneTab();
    void failedBlockReadKeepsProgramType();
    void paramLoad_data();
    void paramLoad();
    void paramLoadWithoutReading();
    void unconfirmedLoad_data();
    void unconfirmedLoad();
    void ethernetWaitAfterLoad();
    void com1Change_data();
    void com1Change();
    void getBitDuringRequestRun();
    void optionDialog_data();
    void optionDialog();
    void optionDialogFailedUpdate();
    void sensorOptionDialogs_data();
    void sensorOptionDialogs();
    void paramSave_data();
    void paramSave();
    void paramRestore_data();
    void paramRestore();
    void userDefinedDataLoadsNothing();
    void testOptionsLink_data();
    void testOptionsLink();
};

void TstDeviceCommands::commands_data()
{
    // The transport travels through the table as a QVariant, which is what the metatype
    // declaration at the top makes possible.
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("command");  // a command the device must have received
    QTest::addColumn<QString>("message"); // the success box, or empty for a tab
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("firstLine");
    // A plain table of the fifteen commands, kept apart from the Qt columns so that it can be run
    // through once per transport. An empty message means the result is a tab of the given kind; an
    // empty first line means the tab's text is not compared.
    struct Row
    {
        const char *action;
        int command;
        const char *message;
        int tab;
        const char *firstLine;
    };
    // Four of the rows expect the same command, 0x0B, so the command byte alone does not tell them
    // apart: the message or the kind of tab does. The parameter load is absent because it can ask
    // a question and has its own tests below.
    const Row rows[] = {
        {"actionRunStop", 0xFE, "Device was successfully stopped!", 0, ""},
        {"actionRunFirmware", 0x1F, "", Tabs::FirmwareVersion, "FW 2.4.1 test"},
        {"actionRunDevInfo", 0x12, "", Tabs::DeviceInformation,
         "Integrated device s/n: TESTDEV1 firmware version: 1.2.3"},
        {"actionRunDeviceSelfTest", 0x13, "", Tabs::DeviceSelfTest, "Device self test passed!"},
        {"actionRunGetBit", 0x1A, "", Tabs::GetBitResults, "Temperature = "},
        {"actionRunLowPowerOn", 0xB0, "Low power switched on!", 0, ""},
        {"actionRunLowPowerOff", 0xBA, "Low power switched off!", 0, ""},
        {"actionParamRead", 0x0B, "", Tabs::Parameters, ""},
        {"actionParamReadFull", 0x0B, "", Tabs::FullParameters, ""},
        {"actionParamUpdate", 0x0B, "Parameters were successfully updated!", 0, ""},
        {"actionVistrelParamUpdate", 0x0B, "TELV parameters were successfully updated!", 0, ""},
        {"actionCopyMagParameters", 0xF7, "Magnetometers parameters were successfully copied!", 0, ""},
        {"actionCopyClbParameters", 0xF8, "Calibration parameters were successfully copied!", 0, ""},
        {"actionParamLoadBlock", 0x40, "Block of parameters was successfully loaded!", 0, ""},
        {"actionParamReadBlock", 0x41, "", Tabs::BlockParameters, ""},
    };
    // Fifteen commands over two transports give thirty rows, named for example "tcp actionRunStop"
    // and "pty actionRunStop", so that a failure names the link as well as the action.
    for (Transport t : {Transport::Tcp, Transport::Pty})
        for (const Row &r : rows)
            QTest::addRow("%s %s", t == Transport::Tcp ? "tcp" : "pty", r.action)
                << t << QString::fromLatin1(r.action) << r.command << QString::fromUtf8(r.message) << r.tab
                << QString::fromUtf8(r.firstLine);
}

void TstDeviceCommands::commands()
{
    QFETCH(Transport, transport);
    QFETCH(QString, action);
    QFETCH(int, command);
    QFETCH(QString, message);
    QFETCH(int, tab);
    QFETCH(QString, firstLine);
    // A new device and window for each row, so the box list and the tab count start at zero and
    // can be compared exactly.
    Bench b(transport);
    QVERIFY(b.host->isRunning());
    // The temporary Latin-1 array lives until the end of the full expression, so the pointer stays
    // valid during the whole wait inside run().
    QVERIFY(b.run(action.toLatin1().constData()));
    // On failure the last 2000 characters of the device's log are printed, which show what the
    // device did receive.
    QVERIFY2(b.host->waitForCommand(command, 5000), qPrintable(b.host->logText().right(2000)));
    if (!message.isEmpty()) {
        // Comparing the whole list, not just its first entry, also catches an extra box. A command
        // that reports by box must leave the tabs alone, hence the count of zero that follows.
        QCOMPARE(b.prompts.texts(), QStringList{message});
        QCOMPARE(b.prompts.boxes.first().title, QStringLiteral("Information"));
        QCOMPARE(b.tabs()->count(), 0);
    } else {
        QCOMPARE(b.prompts.boxes.size(), 0);
        // The tab has to be in front, not merely open.
        QCOMPARE(b.tabs()->currentIndex(), b.tabs()->findTab(tab));
        const QString text = b.tabText(tab);
        // The first line is compared by its beginning, because what follows may vary: "Temperature
        // = " is followed by a reading.
        if (!firstLine.isEmpty())
            QVERIFY2(text.section(QLatin1Char('\n'), 0, 0).startsWith(firstLine), qPrintable(text));
    }
    QVERIFY(b.sounds.played.contains(QStringLiteral("complete-success.wav")));
    // The command's link is closed at its end.
    QVERIFY(!b.kernel()->isDeviceConnected());
    // Hidden actions count as disabled in Qt; the visible ones are all back.
    for (QAction *a : b.window->form()->actions())
        QVERIFY2(!a->isVisible() || a->isEnabled(), qPrintable(a->objectName()));
}

void TstDeviceCommands::silentDevice_data()
{
    // The load is among the rows because edition 117 with a nonzero serial number in its record
    // sends the block without reading first, so what goes unanswered is the load command itself.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    QTest::newRow("firmware") << "actionRunFirmware" << "Cannot read firmware version!";
    QTest::newRow("device information") << "actionRunDevInfo" << "Cannot read device information!";
    QTest::newRow("self test") << "actionRunDeviceSelfTest" << "Cannot read device self test information!";
    QTest::newRow("get bit") << "actionRunGetBit" << "Cannot read get bit!";
    QTest::newRow("read") << "actionParamRead" << "Cannot read parameters!";
    QTest::newRow("read full") << "actionParamReadFull" << "Cannot read full parameters!";
    QTest::newRow("update") << "actionParamUpdate" << "Cannot update parameters!";
    QTest::newRow("AHRS update") << "actionVistrelParamUpdate" << "Cannot update TELV parameters!";
    QTest::newRow("copy mag") << "actionCopyMagParameters" << "Cannot copy magnetometers parameters!";
    QTest::newRow("copy clb") << "actionCopyClbParameters" << "Cannot copy calibration parameters!";
    QTest::newRow("load block") << "actionParamLoadBlock" << "Cannot load block parameters!";
    QTest::newRow("read block") << "actionParamReadBlock" << "Cannot read block of parameters!";
    QTest::newRow("load") << "actionParamLoad" << "Cannot load parameters!";
}

void TstDeviceCommands::silentDevice()
{
    QFETCH(QString, action);
    QFETCH(QString, failure);
    // The default Bench, edition 117 over TCP; the expected text further down therefore names an
    // address and a port.
    Bench b;
    // A record of this device's own: the TELV Pro load goes out without reading first.
    b.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    // Shortens the wait for a reply, so a row does not sit through the normal one. The same
    // constant is used for the time quoted in the expected message.
    b.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs);
    QString error;
    // The fault covers any command and repeats without end, so a retry or a second command of the
    // same action meets silence too. If the fault text is not accepted, the returned error is
    // printed.
    QVERIFY2(kernelfixture::addFault(*b.host, QStringLiteral("any:silence*always"), &error), qPrintable(error));
    // A tab that is already open stands for an earlier successful reading; the end of the test
    // checks that neither its text nor the tab count has changed.
    b.tabs()->openParametersTab({"old reading"});
    QVERIFY(b.run(action.toLatin1().constData(), 60000));
    QCOMPARE(b.prompts.boxes.size(), 1);
    // The command's own text, then what the link tried and what happened.
    const QStringList lines = b.prompts.boxes.first().text.split(QLatin1Char('\n'));
    // Two lines are compared, not the whole text: an unanswered load adds a third line about the
    // block it sent, which unconfirmedLoad checks. Taking them with value() gives an empty string
    // for a missing line, so a short message fails the comparison instead of stopping the program.
    QCOMPARE(lines.value(0), failure);
    QCOMPARE(lines.value(1), QStringLiteral("No answer from 127.0.0.1 port %1 within %2 ms")
                                 .arg(b.host->port())
                                 .arg(kernelfixture::kShortReplyWaitMs));
    QCOMPARE(b.prompts.boxes.first().title, QStringLiteral("Error"));
    QVERIFY(b.sounds.played.contains(QStringLiteral("complete-unsuccess.wav")));
    // A failed read leaves the tabs as they were.
    QCOMPARE(b.tabs()->count(), 1);
    QCOMPARE(b.tabText(Tabs::Parameters), QStringLiteral("old reading"));
}

void TstDeviceCommands::damagedAnswers_data()
{
    // The two flags choose the wording. Copying the magnetometer parameters is confirmed by an
    // acknowledgement but sends no block, so it has the first flag without the second; the two
    // loads have both; the reads and updates have neither.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("acknowledgement"); // what came damaged: an acknowledgement, else an answer
    QTest::addColumn<bool>("mayHold");         // a block went out before it
    QTest::newRow("firmware") << "actionRunFirmware" << "Cannot read firmware version!" << false << false;
    QTest::newRow("device information") << "actionRunDevInfo" << "Cannot read device information!" << false << false;
    QTest::newRow("self test") << "actionRunDeviceSelfTest" << "Cannot read device self test information!" << false
                               << false;
    QTest::newRow("get bit") << "actionRunGetBit" << "Cannot read get bit!" << false << false;
    QTest::newRow("read") << "actionParamRead" << "Cannot read parameters!" << false << false;
    QTest::newRow("read full") << "actionParamReadFull" << "Cannot read full parameters!" << false << false;
    QTest::newRow("update") << "actionParamUpdate" << "Cannot update parameters!" << false << false;
    QTest::newRow("AHRS update") << "actionVistrelParamUpdate" << "Cannot update TELV parameters!" << false << false;
    QTest::newRow("copy mag") << "actionCopyMagParameters" << "Cannot copy magnetometers parameters!" << true << false;
    QTest::newRow("load block") << "actionParamLoadBlock" << "Cannot load block parameters!" << true << true;
    QTest::newRow("read block") << "actionParamReadBlock" << "Cannot read block of parameters!" << false << false;
    QTest::newRow("load") << "actionParamLoad" << "Cannot load parameters!" << true << true;
}

// Every answer of the device damaged on its way (its sum off by one): each command says so
// after its own text, not that no answer came.
void TstDeviceCommands::damagedAnswers()
{
    QFETCH(QString, action);
    QFETCH(QString, failure);
    QFETCH(bool, acknowledgement);
    QFETCH(bool, mayHold);
    // The reply wait is not shortened here: the damaged answers do arrive, so the commands fail on
    // the checksum and not on the clock.
    Bench b;
    // A record of this device's own: the TELV Pro load goes out without reading first.
    b.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    QString error;
    QVERIFY2(kernelfixture::addFault(*b.host, QStringLiteral("any:garble*always"), &error), qPrintable(error));
    QVERIFY(b.run(action.toLatin1().constData(), 60000));
    QCOMPARE(b.prompts.boxes.size(), 1);
    // Builds the complete text, since here the whole box is compared. A damaged firmware answer
    // gives two lines, the command's own and the "Damaged answer" one; a damaged load gives three,
    // with "Damaged acknowledgement" second and the warning about the block last.
    QStringList expected{failure, (acknowledgement ? QStringLiteral("Damaged acknowledgement from 127.0.0.1 port %1: "
                                                                    "its checksum is wrong")
                                                   : QStringLiteral("Damaged answer from 127.0.0.1 port %1: "
                                                                    "its checksum is wrong"))
                                      .arg(b.host->port())};
    if (mayHold)
        expected << QStringLiteral("The device did not confirm the load and may hold the new block: "
                                   "read the parameters back before relying on them.");
    QCOMPARE(b.prompts.boxes.first().text, expected.join(QLatin1Char('\n')));
    QCOMPARE(b.prompts.boxes.first().title, QStringLiteral("Error"));
    // A failed command must close its link just as a successful one does, or the next command
    // would start with it still open.
    QVERIFY(!b.kernel()->isDeviceConnected());
}

void TstDeviceCommands::linkThatDoesNotOpen()
{
    Bench b;
    // Overrides the address the Bench has just set. The Bench's device keeps running, so the empty
    // command list at the end shows that the window did not fall back to it.
    kernelfixture::useTcp(*b.kernel(), kernelfixture::closedPort());
    QVERIFY(b.run("actionRunDevInfo"));
    QCOMPARE(b.prompts.boxes.size(), 1);
    const QString text = b.prompts.boxes.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot read device information!\n")), qPrintable(text));
    // Some reason must follow the command's own line, whatever its wording. The "refused" row of
    // unconfirmedLoad compares the exact text.
    QVERIFY2(text.size() > QStringLiteral("Cannot read device information!\n").size(), qPrintable(text));
    QVERIFY(b.host->commands().isEmpty());
}

void TstDeviceCommands::readingTwiceKeepsOneTab()
{
    Bench b;
    QVERIFY(b.run("actionParamRead"));
    // Changes what the device will answer between the two readings. Without it the rate of 37
    // checked at the end could not show that the second reading took the place of the first.
    b.host->configure([](TestDeviceEngine &e) { e.setOutputRate(37); });
    // Opens another tab, so the parameter tab is no longer the current one. The second read must
    // then bring it back to the front and not just refill it, and the count must stay at two.
    b.tabs()->openDeviceInformationTab({"x"});
    QVERIFY(b.run("actionParamRead"));
    QCOMPARE(b.tabs()->count(), 2);
    QCOMPARE(b.tabs()->currentIndex(), b.tabs()->findTab(Tabs::Parameters));
    // dataParams() is the copy that readings fill, apart from settings(), which the load tests
    // fill with the record to send.
    QCOMPARE(b.kernel()->dataParams()->u16(ParamOffset::f_out), quint16(37));
}

void TstDeviceCommands::failedBlockReadKeepsProgramType()
{
    Bench b;
    b.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs);
    // 96 differs from the Bench's edition, 117, so a failed read that put the edition or a cleared
    // value here would be noticed.
    b.kernel()->dataParams()->setU8(ParamOffset::programType, 96);
    QString error;
    // The silence is limited to command 0x41, the block read, and leaves the device's other
    // answers as they are.
    QVERIFY(kernelfixture::addFault(*b.host, QStringLiteral("0x41:silence*always"), &error));
    QVERIFY(b.run("actionParamReadBlock"));
    QCOMPARE(b.prompts.texts(), QStringList{QStringLiteral("Cannot read block of parameters!\nNo answer from 127.0.0.1 "
                                                           "port %1 within %2 ms")
                                                .arg(b.host->port())
                                                .arg(kernelfixture::kShortReplyWaitMs)});
    QCOMPARE(b.kernel()->dataParams()->u8(ParamOffset::programType), quint8(96));
}

void TstDeviceCommands::paramLoad_data()
{
    // The first three columns set the scene, the answer is the button the operator will press, and
    // the last two say whether the question appears and whether the block goes out. An empty
    // answer belongs to rows where no question is expected.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("loaded");
    // The length of 8 is given explicitly, since a zero byte would end an ordinary string literal.
    // Both values fill the whole serial number field.
    const QByteArray zero(8, '\0'), ff(8, '\xFF');
    // Matching serial numbers need no question: one read to compare, then the load.
    QTest::newRow("same serial number") << 96 << QByteArray("TESTDEV1") << QByteArray("TESTDEV1") << "" << false << true;
    QTest::newRow("other, continue anyway") << 96 << QByteArray("TESTDEV1") << QByteArray("OTHER001") << "Continue Anyway"
                                            << true << true;
    QTest::newRow("other, cancel") << 96 << QByteArray("TESTDEV1") << QByteArray("OTHER001") << "Cancel" << true << false;
    QTest::newRow("other, box closed") << 96 << QByteArray("TESTDEV1") << QByteArray("OTHER001") << "closed" << true
                                       << false;
    // A record of zeros is asked about whatever the device holds. The next row shows that even
    // equal zeros on both sides do not count as a match.
    QTest::newRow("record all zero") << 96 << QByteArray("TESTDEV1") << zero << "Cancel" << true << false;
    QTest::newRow("record zero, device zero") << 96 << zero << zero << "Cancel" << true << false;
    // With no serial number in the device, in this row all 0xFF and in the next all zero, there is
    // nothing to overwrite, so a record with a real number loads without a question.
    QTest::newRow("device without identity 0xFF") << 96 << ff << QByteArray("OTHER001") << "" << false << true;
    QTest::newRow("device without identity 0") << 96 << zero << QByteArray("OTHER001") << "" << false << true;
    // TELV Pro loads its record without reading the device, but a record whose serial number
    // is all zero (a fresh program's) would erase the device's: the device is read and the
    // operator asked first.
    QTest::newRow("TELV Pro, record all zero, cancel") << 117 << QByteArray("TESTDEV1") << zero << "Cancel" << true
                                                      << false;
    QTest::newRow("TELV Pro, record all zero, continue anyway")
        << 117 << QByteArray("TESTDEV1") << zero << "Continue Anyway" << true << true;
}

void TstDeviceCommands::paramLoad()
{
    QFETCH(int, edition);
    QFETCH(QByteArray, device);
    QFETCH(QByteArray, record);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, loaded);
    // A pseudo-terminal is used because a load over TCP adds the Ethernet chip's wait, and because
    // the COM1 rate change, whose absence is checked at the end, belongs to the serial link.
    Bench b(Transport::Pty, edition);
    setDeviceIdn(b.host, device);
    b.kernel()->settings()->setBytes(ParamOffset::IDN, record);
    // The settings name the device's own COM1 rate: no baud-rate change follows.
    b.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    // Set before the command starts, because the question is asked and answered while run() is
    // waiting.
    b.prompts.answer = answer;
    QVERIFY(b.run("actionParamLoad"));
    QStringList expected;
    if (asked) {
        // Cuts the serial number at its first zero byte, as the box shows it. "TESTDEV1" has none,
        // so indexOf gives -1 and all 8 characters stay; a record of zeros has one at 0 and
        // becomes an empty string, giving Prm: "" in the text.
        auto trimmed = [](const QByteArray &a) { return QString::fromLatin1(a.left(a.indexOf('\0') < 0 ? 8 : a.indexOf('\0'))); };
        // Both serial numbers go in through one call of arg(), so a percent sign in the first
        // could not be taken for the place of the second.
        expected << QStringLiteral("Problem with parameters loading!\nDevice s/n does not match.\nDev: \"%1\" Prm: \"%2\"\n"
                                   "Continuing replaces the device's serial number and parameter block.")
                        .arg(trimmed(device), trimmed(record));
    }
    if (loaded)
        expected << QStringLiteral("Parameters were successfully loaded!");
    QCOMPARE(b.prompts.texts(), expected);
    if (asked) {
        QCOMPARE(b.prompts.boxes.first().title, QStringLiteral("Error"));
        QStringList buttons = b.prompts.boxes.first().buttons;
        // Sorted, so that the check does not depend on the order in which the buttons were added.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Continue Anyway"}));
        // Return keeps the device as it is.
        QCOMPARE(b.prompts.boxes.first().defaultButton, QStringLiteral("Cancel"));
    }
    // One read in every row, including the two of edition 117, whose zero record forces the device
    // to be read before the operator is asked.
    QCOMPARE(b.host->count(0x0B), 1);
    // The count is what separates a refused load from a made one when the record and the device
    // hold the same serial number, as in the row with zeros on both sides, where the comparison of
    // the block would pass either way.
    QCOMPARE(b.host->count(0x0E), loaded ? 1 : 0);
    if (loaded)
        QCOMPARE(b.host->block().mid(2040, 8), record);
    else
        QCOMPARE(b.host->block().mid(2040, 8), device);
    QVERIFY(!b.kernel()->isDeviceConnected());
    // 0xC2 is the command com1Change counts for a rate change. None may be sent here.
    QCOMPARE(b.host->count(0xC2), 0);
}

void TstDeviceCommands::paramLoadWithoutReading()
{
    Bench b(Transport::Pty, 117);
    // Edition 117 with a nonzero serial number: the record goes out with no read and no question,
    // although the number is not the device's own. The same record in edition 96 is asked about,
    // as in paramLoad.
    b.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("OTHER001"));
    b.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    QVERIFY(b.run("actionParamLoad"));
    QCOMPARE(b.prompts.texts(), QStringList{"Parameters were successfully loaded!"});
    QCOMPARE(b.host->count(0x0B), 0);
    QCOMPARE(b.host->count(0x0E), 1);
}

void TstDeviceCommands::unconfirmedLoad_data()
{
    // The cause keeps its %1 until the test knows the port. The 300 ms written in two rows is the
    // short reply wait the test sets, so these texts have to change if that constant does.
    QTest::addColumn<QString>("fault");   // empty: a port nobody listens on
    QTest::addColumn<QString>("cause");   // %1: the port
    QTest::addColumn<bool>("wentOut");
    QTest::newRow("no acknowledgement") << "0x0E:silence" << "No answer from 127.0.0.1 port %1 within 300 ms" << true;
    // An acknowledgement cut short is reported like a missing one: the rest is waited for until
    // the time is up.
    QTest::newRow("a cut acknowledgement") << "0x0E:truncate=6" << "No answer from 127.0.0.1 port %1 within 300 ms"
                                           << true;
    QTest::newRow("link dropped during the load")
        << "0x0E:disconnect=0" << "The link to 127.0.0.1 port %1 was closed by the device" << true;
    // Nothing went out: the device holds what it held, and nothing more is said.
    QTest::newRow("refused") << "" << "Cannot connect to 127.0.0.1 port %1: Connection refused" << false;
}

void TstDeviceCommands::unconfirmedLoad()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    QFETCH(bool, wentOut);
    Bench b(Transport::Tcp, 117);
    PParam *settings = b.kernel()->settings();
    settings->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    // 37 marks the record, so the test can tell from the device's block afterwards whether the
    // block was stored.
    settings->setU16(ParamOffset::f_out, 37);
    b.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs);
    quint16 port = b.host->port();
    // An empty fault stands for a link that is refused. The port variable is replaced as well,
    // since the expected message names the port that was tried.
    if (fault.isEmpty()) {
        port = kernelfixture::closedPort();
        kernelfixture::useTcp(*b.kernel(), port);
    } else {
        QString error;
        QVERIFY2(kernelfixture::addFault(*b.host, fault, &error), qPrintable(error));
    }
    QVERIFY(b.run("actionParamLoad", 60000));
    QStringList expected{QStringLiteral("Cannot load parameters!"), cause.arg(port)};
    if (wentOut)
        expected << QStringLiteral("The device did not confirm the load and may hold the new block: "
                                   "read the parameters back before relying on them.");
    // The parts are joined into one text because they have to come in a single box. A dropped link
    // gives three lines, a refused one just two.
    QCOMPARE(b.prompts.texts(), QStringList{expected.join(QLatin1Char('\n'))});
    QCOMPARE(b.prompts.boxes.first().title, QStringLiteral("Error"));
    // What the warning is about: the test device stored the block it was sent.
    QCOMPARE(b.host->count(0x0E), wentOut ? 1 : 0);
    // 37 is 0x25 and is stored low byte first, as 25 00. The comparison has to be true exactly
    // when the block went out, so in the "refused" row it also shows that the device kept its own
    // rate.
    QCOMPARE(b.host->block().mid(ParamOffset::f_out, 2) == QByteArray("\x25\x00", 2), wentOut);
}

void TstDeviceCommands::ethernetWaitAfterLoad()
{
    // TCP and edition 117 bring out the wait for the chip. The Bench has shortened the pauses,
    // which the call below with 0 undoes.
    Bench b(Transport::Tcp, 117);
    b.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    // The pauses at their own lengths: the kernel's second after the load, then the chip's 4 s.
    b.kernel()->setSettleBound(0);
    bool seen = false;
    QTimer poll;
    // The waiting box is searched for among the top-level windows because it does not pass through
    // the prompts: their list holds just the final message. The timer fires while run() keeps the
    // event loop going, and a look every 50 ms is ample for a box that stays for seconds.
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                if (box->isVisible() && box->text() == QLatin1String("Wait for ethernet chip initialization...") &&
                    box->windowTitle() == QLatin1String("Information"))
                    seen = true;
    });
    poll.start(50);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(b.run("actionParamLoad", 60000));
    const qint64 ms = clock.elapsed();
    QVERIFY(seen);
    // The two pauses add up to about 5 s, one and then four. The floor of 4000 ms proves that the
    // longer one was kept, and the ceiling of 20000 ms that nothing ran into a long timeout.
    QVERIFY2(ms >= 4000, qPrintable(QString::number(ms)));
    QVERIFY2(ms < 20000, qPrintable(QString::number(ms)));
    QCOMPARE(b.prompts.texts(), QStringList{"Parameters were successfully loaded!"});
    // Over TCP no baud-rate change follows.
    QCOMPARE(b.host->count(0xC2), 0);
    // The waiting box has to be gone once the actions are back, or it would stay over the window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            QVERIFY(!box->isVisible());
}

void TstDeviceCommands::com1Change_data()
{
    // The first code is the COM1 rate in the record to be loaded, the second the rate the
    // program's own port uses. They are compared as rates and not as numbers: 0 and 7 mean the
    // same one and need no change.
    QTest::addColumn<int>("deviceCode");
    QTest::addColumn<int>("portCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("0 and 7 are one rate") << 0 << 7 << "";
    QTest::newRow("same code") << 7 << 7 << "";
    QTest::newRow("460800 wanted") << 9 << 7 << "COM1 baud rate was successfully changed to 460800!";
}

void TstDeviceCommands::com1Change()
{
    QFETCH(int, deviceCode);
    QFETCH(int, portCode);
    QFETCH(QString, message);
    // The change concerns the serial line, so the test needs the pseudo-terminal.
    Bench b(Transport::Pty, 117);
    b.kernel()->settings()->setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
    b.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, quint8(deviceCode));
    b.kernel()->settings()->setU8(ParamOffset::portBaudCode, quint8(portCode));
    // Returns when the actions come back, which can be before a rate change has reported. The
    // second box is therefore waited for separately below.
    QVERIFY(b.run("actionParamLoad"));
    QStringList expected{"Parameters were successfully loaded!"};
    if (!message.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(b.prompts.boxes.size(), 2, 30000);
        expected << message;
        QTRY_VERIFY(b.idle());
        // The port's code must become the record's, 9 in place of 7. Otherwise the next command
        // would open the port at a rate the device has left.
        QCOMPARE(b.kernel()->settings()->u8(ParamOffset::portBaudCode), quint8(deviceCode));
    }
    // At least, not exactly, the expected number: a surplus box then fails the text comparison
    // below with both lists printed, instead of running out the wait.
    QTRY_VERIFY_WITH_TIMEOUT(b.prompts.boxes.size() >= expected.size(), 30000);
    // No further box may follow: one would come within moments of the last.
    QVERIFY(!QTest::qWaitFor([&] { return b.prompts.boxes.size() > expected.size(); }, 300));
    QCOMPARE(b.prompts.texts(), expected);
    // Counted on the device's side, so a message without a command, or a command without a
    // message, fails.
    QCOMPARE(b.host->count(0xC2), message.isEmpty() ? 0 : 1);
}

void TstDeviceCommands::getBitDuringRequestRun()
{
    Bench b(Transport::Tcp, 117);
    PKernel *k = b.kernel();
    k->settings()->setU8(ParamOffset::outputMode, 1);
    // A request-mode run, as the run tab would start it.
    b.window->enableActions(false);
    QVERIFY(b.action("actionRunGetBit")->isEnabled());
    // The spy is attached before the run starts, so the completion signal cannot be missed. The
    // overload has to be named because the signal has more than one form.
    QSignalSpy started(k, qOverload<bool>(&PKernel::completeRunVistrel));
    k->openDevice();
    k->runVistrel();
    QVERIFY(started.wait(15000));
    QVERIFY(started.first().first().toBool());
    // Read through a copy of the shared data, so the test does not hold on to what the run is
    // updating.
    QVERIFY(k->data()->viewCopy().current.runFlag);
    b.action("actionRunGetBit")->trigger();
    // Waits for the tab and does not use run(), whose sign of completion is the actions coming
    // back, which a run in progress withholds.
    QTRY_VERIFY_WITH_TIMEOUT(b.tabs()->findTab(Tabs::GetBitResults) >= 0, 15000);
    QCOMPARE(b.tabs()->currentIndex(), b.tabs()->findTab(Tabs::GetBitResults));
    QVERIFY(b.host->count(0x1A) >= 1);
    // The run goes on: its link open, the actions as the run set them.
    QVERIFY(k->isDeviceConnected());
    QVERIFY(!b.action("actionRunStop")->isEnabled());
    QCOMPARE(b.prompts.boxes.size(), 0);
    // The run and the link were started by the test itself, so it ends them before the Bench takes
    // the window and then the device away.
    k->runStop();
    k->closeDevice();
}

void TstDeviceCommands::optionDialog_data()
{
    // The result is what the dialog returns, 1 for accepted and 0 for rejected. The last column
    // says whether a load to the device follows.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("loads");
    QTest::newRow("accepted: load with check") << 96 << "actionOptionsCorrection" << 1 << true;
    QTest::newRow("rejected: nothing") << 96 << "actionOptionsSensors" << 0 << false;
    QTest::newRow("preset accepted") << 98 << "actionParamPreset" << 1 << true;
    QTest::newRow("devices accepted") << 96 << "actionOptionsDevices" << 1 << true;
    // In edition 117 an accepted dialog changes the settings with no exchange at all: neither the
    // update before the dialog nor the load after it.
    QTest::newRow("TELV: no device contact") << 117 << "actionOptionsCorrection" << 1 << false;
}

void TstDeviceCommands::optionDialog()
{
    QFETCH(int, edition);
    QFETCH(QString, action);
    QFETCH(int, result);
    QFETCH(bool, loads);
    // Over the pseudo-terminal: a load over TCP adds the Ethernet chip's wait
    // (ethernetWaitAfterLoad), which is not what these cases are about.
    Bench b(Transport::Pty, edition);
    b.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    const QString name = QStringLiteral("standIn_") + action;
    // The factory is static and keyed by the action's name, so it outlives this window. It is set
    // back to an empty one after the command so that sensorOptionDialogs gets the real dialog for
    // the same action.
    MainWindow::setWindowFactory(action, [name](MainWindow *w) { return standInDialog(w, name); });
    b.prompts.dialogResults = {result};
    // Starts as false and is set while the dialog is open, so the later check fails both when the
    // link was still open and when no dialog came up.
    bool linkClosedDuringDialog = false;
    b.prompts.onDialog = [&](QDialog *) { linkClosedDuringDialog = !b.kernel()->isDeviceConnected(); };
    QVERIFY(b.run(action.toLatin1().constData(), 60000));
    MainWindow::setWindowFactory(action, MainWindow::WindowFactory());
    QCOMPARE(b.prompts.dialogsShown, QStringList{name});
    QVERIFY(linkClosedDuringDialog);
    if (edition == 117) {
        QVERIFY(b.host->commands().isEmpty());
        QCOMPARE(b.prompts.boxes.size(), 0);
        return;
    }
    // The update before the dialog, then (accepted) the load's own read and the load.
    QCOMPARE(b.host->count(0x0B), loads ? 2 : 1);
    QCOMPARE(b.host->count(0x0E), loads ? 1 : 0);
    // The update copied the device's serial number into the settings: no question.
    QCOMPARE(b.prompts.texts(), loads ? QStringList{"Parameters were successfully loaded!"} : QStringList());
}

void TstDeviceCommands::optionDialogFailedUpdate()
{
    Bench b(Transport::Tcp, 96);
    b.kernel()->setReplyBound(kernelfixture::kShortReplyWaitMs);
    MainWindow::setWindowFactory(QStringLiteral("actionOptionsCorrection"),
                                 [](MainWindow *w) { return standInDialog(w, QStringLiteral("x")); });
    QString error;
    // The read of the block stays unanswered, so the update in front of the dialog fails.
    QVERIFY(kernelfixture::addFault(*b.host, QStringLiteral("0x0b:silence*always"), &error));
    QVERIFY(b.run("actionOptionsCorrection", 60000));
    MainWindow::setWindowFactory(QStringLiteral("actionOptionsCorrection"), MainWindow::WindowFactory());
    // The text speaks of reading, not of updating as the menu's own update command does in
    // silentDevice, although both fail on the same 0x0B.
    QCOMPARE(b.prompts.texts(), QStringList{QStringLiteral("Cannot read parameters!\nNo answer from 127.0.0.1 port %1 "
                                                           "within %2 ms")
                                                .arg(b.host->port())
                                                .arg(kernelfixture::kShortReplyWaitMs)});
    // No dialog may open after the failure: it would show settings that do not come from the
    // device, and accepting it would load them.
    QVERIFY(b.prompts.dialogsShown.isEmpty());
}

void TstDeviceCommands::sensorOptionDialogs_data()
{
    // The value is entered as the operator sees it, while the bytes are what the block holds, low
    // byte first. The offset is the field's place in the block, and the rows check the scaling as
    // well as the place.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("entered");
    QTest::addColumn<int>("offset");     // of the changed bytes in the device block
    QTest::addColumn<QByteArray>("bytes"); // what the device holds there afterwards
    QTest::addColumn<bool>("onlyThose"); // false: the sensors dialog re-derives its calibration
    // The device's heading source is the magnetometers (0), which switches Use_mags (1528) on.
    QTest::newRow("correction") << "actionOptionsCorrection" << "Vh_cut_SB" << 2.5 << 1543 << QByteArray("\x19", 1)
                                << true;
    // For a list the entered number is the index: entry 2 is stored as 2. Other bytes may change
    // in this row, so just this field is compared.
    QTest::newRow("sensors") << "actionOptionsSensors" << "outputVariant_CB" << 2.0 << 976 << QByteArray("\x02", 1)
                             << false;
    // 1234 is 0x04D2, stored unscaled in two bytes as D2 04.
    QTest::newRow("multimodes") << "actionOptionsMultimodes" << "t_delay_fa" << 1234.0 << 656
                                << QByteArray("\xd2\x04", 2) << true;
    QTest::newRow("shot/shock") << "actionOptionsShotShockDetection" << "sbShockCountMax" << 200.0 << 925
                                << QByteArray("\xc8", 1) << true;
    // 0.5 is stored in thousandths: 500 is 0x01F4, so F4 01.
    QTest::newRow("magnetic disturbance") << "actionOptionsMagneticDisturbance" << "dI_cut" << 0.5 << 918
                                          << QByteArray("\xf4\x01", 2) << true;
    // A negative value shows that the sign survives: -1.5 in hundredths is -150, in 16-bit two's
    // complement 0xFF6A, so 6A FF.
    QTest::newRow("swaying") << "actionOptionsRollingCompensation" << "ro_0" << -1.5 << 733
                             << QByteArray("\x6a\xff", 2) << true;
    // The same two bytes as for the magnetic disturbance, but from 500 entered as such: this field
    // is not scaled.
    QTest::newRow("magnetometer calibration") << "actionOptionsMagCalibration" << "ClbSuccessThreshold" << 500.0
                                              << 708 << QByteArray("\xf4\x01", 2) << true;
    // 1.25 in hundredths is 125, or 0x7D, in a single byte.
    QTest::newRow("VR sensor") << "actionOptionsVrSensor" << "BIff" << 1.25 << 665 << QByteArray("\x7d", 1)
                               << true;
}

void TstDeviceCommands::sensorOptionDialogs()
{
    // The menu entry's own dialog: update, one field changed, OK, load. The device then holds
    // its block with exactly that field changed.
    QFETCH(QString, action);
    QFETCH(QString, widget);
    QFETCH(double, entered);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, onlyThose);
    // Over the pseudo-terminal, which spares the Ethernet chip's wait after the load.
    Bench b(Transport::Pty, ptINS);
    // Taken before the command, as the base of the byte-by-byte comparison at the end.
    const QByteArray before = b.host->block();
    b.prompts.dialogResults = {QDialog::Accepted};
    bool found = false;
    // Runs while the dialog is open. No factory is set, so this is the menu entry's real dialog;
    // its field is looked up by object name and filled according to its type.
    b.prompts.onDialog = [&](QDialog *dialog) {
        QWidget *w = dialog->findChild<QWidget *>(widget);
        // A wrong or renamed widget leaves this false. Without the check the dialog would still be
        // accepted, and the test would fail later on the bytes without saying why.
        found = w != nullptr;
        if (auto *d = qobject_cast<QDoubleSpinBox *>(w))
            d->setValue(entered);
        else if (auto *s = qobject_cast<QSpinBox *>(w))
            s->setValue(int(entered));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            c->setCurrentIndex(int(entered));
        dialog->accept();
    };
    QVERIFY(b.run(action.toLatin1().constData(), 60000));
    QVERIFY(found);
    QCOMPARE(b.host->count(0x0E), 1);
    const QByteArray after = b.host->block();
    QCOMPARE(after.mid(offset, bytes.size()), bytes);
    if (onlyThose) {
        QByteArray expected = before;
        // As many bytes are put in as are taken out, so the array keeps its length and the
        // positions after the field still line up with the device's block.
        expected.replace(offset, bytes.size(), bytes);
        // The load writes the communication mode of the link it uses (1253) itself.
        expected[1253] = after.at(1253);
        if (action == "actionOptionsCorrection")
            expected[1528] = 1;
        // Collects the positions that differ and compares the list with an empty string, so a
        // failure prints the offsets, such as "1528", and not two blocks of bytes.
        QStringList differences;
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i) != expected.at(i))
                differences << QString::number(i);
        QCOMPARE(differences.join(QLatin1Char(',')), QString());
    }
}

void TstDeviceCommands::paramSave_data()
{
    // The proposed name is the serial number, if there is one. Edition 96 takes it from the
    // device; edition 117 looks in its settings, then at the device name there, and otherwise
    // proposes nothing.
    QTest::addColumn<int>("edition");
    QTest::addColumn<QByteArray>("settingsIdn");
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("where"); // the chosen file under the test's folder
    QTest::addColumn<QString>("savedAs"); // the file written; empty: where
    QTest::newRow("device's serial number") << 96 << QByteArray(8, '\0') << "" << "TESTDEV1" << true << "saved.prm"
                                            << "";
    QTest::newRow("cancelled") << 96 << QByteArray(8, '\0') << "" << "TESTDEV1" << false << "saved.prm" << "";
    QTest::newRow("TELV: the settings' name") << 117 << QByteArray(8, '\0') << "GYRO-7" << "GYRO-7" << true
                                              << "saved.prm" << "";
    // The length of 8 is given so that the zero bytes after "SN77" are part of the array. The
    // proposal must stop at the first of them.
    QTest::newRow("TELV: serial number first") << 117 << QByteArray("SN77\0\0\0\0", 8) << "GYRO-7" << "SN77" << true
                                               << "saved.prm" << "";
    QTest::newRow("TELV: neither") << 117 << QByteArray(8, '\0') << "" << "" << true << "saved.prm" << "";
    // Save makes one missing folder for the file, not two.
    QTest::newRow("TELV: no folder for the file") << 117 << QByteArray(8, '\0') << "" << "" << true
                                                  << "no/such/saved.prm" << "";
    // A name typed without a suffix gets the dialog's, so that Restore lists the file; one typed
    // with a suffix keeps it.
    QTest::newRow("TELV: a name without a suffix") << 117 << QByteArray(8, '\0') << "" << "" << true << "day1"
                                                   << "day1.prm";
    QTest::newRow("INS: a name without a suffix") << 96 << QByteArray(8, '\0') << "" << "TESTDEV1" << true
                                                  << "day1" << "day1.prm";
    QTest::newRow("TELV: another suffix kept") << 117 << QByteArray(8, '\0') << "" << "" << true << "day1.bak"
                                               << "";
    QTest::newRow("TELV: the suffix in capitals kept") << 117 << QByteArray(8, '\0') << "" << "" << true
                                                       << "day1.PRM" << "";
}

void TstDeviceCommands::paramSave()
{
    QFETCH(int, edition);
    QFETCH(QByteArray, settingsIdn);
    QFETCH(QString, settingsName);
    QFETCH(QString, proposed);
    QFETCH(bool, chosen);
    QFETCH(QString, where);
    QFETCH(QString, savedAs);
    Bench b(Transport::Tcp, edition);
    b.kernel()->settings()->setBytes(ParamOffset::IDN, settingsIdn);
    b.kernel()->settings()->setText(ParamOffset::Device_Name, 8, settingsName);
    const QString chosenName = b.folder.file(where);
    // The file that should exist afterwards. It differs from the chosen name just where a missing
    // suffix is added: "day1" is chosen and "day1.prm" written.
    const QString target = savedAs.isEmpty() ? chosenName : b.folder.file(savedAs);
    // A slash marks the one row whose folder does not exist, where the save has to fail.
    const bool writable = !where.contains(QLatin1Char('/'));
    // With no file name prepared, the file dialog counts as cancelled.
    if (chosen)
        b.prompts.fileNames = {chosenName};
    QVERIFY(b.run("actionParamSave", 60000));
    // The proposal is a full path: the window's data folder followed by the proposed name, or the
    // folder alone when there is nothing to propose.
    QCOMPARE(b.prompts.filePaths, QStringList{b.window->dataFolder() + proposed});
    QCOMPARE(b.prompts.fileCaptions, QStringList{"Save file"});
    QVERIFY(QFileInfo(b.window->dataFolder()).isDir());
    if (chosen && !writable) {
        // The failure names the file and the system's reason.
        QCOMPARE(b.prompts.texts(),
                 QStringList{"Cannot save parameters!\nCannot write " + target + ": No such file or directory"});
        QCOMPARE(b.prompts.boxes.last().title, QStringLiteral("Error"));
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(b.prompts.texts(), chosen ? QStringList{"Parameters were successfully saved!"} : QStringList());
    // A file that does not exist has size 0 in QFileInfo, so the cancelled row checks with the
    // same line that nothing was written. 3072 bytes is a whole record.
    QCOMPARE(QFileInfo(target).size(), chosen ? qint64(3072) : qint64(0));
    // Where a suffix was added, no second file may be left under the name as typed.
    QVERIFY(target == chosenName || !QFileInfo::exists(chosenName));
    // Edition 117 saves its settings without contacting the device, while edition 96 has to reach
    // it even when the file dialog is then cancelled.
    QCOMPARE(b.host->commands().isEmpty(), edition == 117);
}

void TstDeviceCommands::paramRestore_data()
{
    // A size of -1 means that no file is chosen. Of the others, 3072 is a proper record and 100 a
    // file of the wrong length, whose message takes the path at %1.
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("loads");
    QTest::newRow("TELV restored") << 117 << 3072 << "Parameters were successfully restored!" << false;
    QTest::newRow("INS: on into the load") << 96 << 3072 << "Parameters were successfully loaded!" << true;
    QTest::newRow("a file of 100 bytes") << 117 << 100
                                         << "Cannot restore parameters!\n%1 holds 100 bytes, 3072 or 2048 expected."
                                         << false;
    QTest::newRow("cancelled") << 117 << -1 << "" << false;
}

void TstDeviceCommands::paramRestore()
{
    QFETCH(int, edition);
    QFETCH(int, fileSize);
    QFETCH(QString, message);
    QFETCH(bool, loads);
    // Over the pseudo-terminal, which spares the Ethernet chip's wait after the load.
    Bench b(Transport::Pty, edition);
    // 13 here against 21 in the file: the last check can then tell which of the two survived the
    // restore.
    b.kernel()->settings()->setU8(ParamOffset::outputDataFormat, 13);
    b.kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    const QString file = b.folder.file(QStringLiteral("restore.prm"));
    if (fileSize == 3072) {
        PParam p;
        // The device's own serial number, so in edition 96 the load that follows the restore asks
        // no question and its success message is the one box.
        p.setBytes(ParamOffset::IDN, QByteArray("TESTDEV1"));
        p.setU16(ParamOffset::f_out, 50);
        p.setU8(ParamOffset::COM1_bps_TELV, 7);
        p.setU8(ParamOffset::outputDataFormat, 21);
        // The device's port field of the block lets the settings' TCP port count.
        p.setU16(ParamOffset::mb_IMU_Port, 1);
        QVERIFY(p.save(file));
    } else if (fileSize > 0) {
        // The file object ends with this block, which closes it and writes out its contents before
        // the command opens the same path.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(fileSize, '\x01'));
    }
    if (fileSize >= 0)
        b.prompts.fileNames = {file};
    QVERIFY(b.run("actionParamRestore", 60000));
    // Filled in just where there is a place for it, because arg() prints a warning when the text
    // has no marker.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(file);
    QCOMPARE(b.prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(b.host->count(0x0E), loads ? 1 : 0);
    if (fileSize == 3072) {
        // The device part comes from the file, the program's settings stay.
        QCOMPARE(b.kernel()->settings()->u16(ParamOffset::f_out), quint16(50));
        QCOMPARE(b.kernel()->settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    }
}

// An accepted dialog that leads to no load, and that needs no update first either: edition 96
// sends nothing here, where in optionDialog the same edition reads the device before its dialog
// opens.
void TstDeviceCommands::userDefinedDataLoadsNothing()
{
    Bench b(Transport::Tcp, 96);
    MainWindow::setWindowFactory(QStringLiteral("actionOptionsUserDefinedData"),
                                 [](MainWindow *w) { return standInDialog(w, QStringLiteral("udd")); });
    b.prompts.dialogResults = {1};
    QVERIFY(b.run("actionOptionsUserDefinedData"));
    MainWindow::setWindowFactory(QStringLiteral("actionOptionsUserDefinedData"), MainWindow::WindowFactory());
    QCOMPARE(b.prompts.dialogsShown, QStringList{"udd"});
    // A wait that is expected to run out: a command that starts after the actions are back would
    // show up within these 300 ms.
    QVERIFY(!QTest::qWaitFor([&] { return !b.host->commands().isEmpty(); }, 300));
}

void TstDeviceCommands::testOptionsLink_data()
{
    // The stored link is the byte that selects TCP: 1 means TCP, and any other value, such as the
    // 5 in one row, has to fall back to the serial page.
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("storedLink");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("current");
    // The device block's own port field decides whether the typed TCP port counts at all.
    QTest::addColumn<int>("devicePort");
    QTest::addColumn<int>("shownTcp");
    QTest::addColumn<int>("storedTcp");
    const QStringList both{"Serial", "Ethernet"};
    QTest::newRow("TELV on serial") << 117 << 0 << both << "Serial" << 0 << 9500 << 4000;
    // With the device's port field at 0 the dialog shows 9500 in place of the stored 4000, and the
    // typed 4001 is dropped. In the next row the field is 1: 4000 is shown and 4001 stored.
    QTest::newRow("TELV on TCP, port fixed") << 117 << 1 << both << "Ethernet" << 0 << 9500 << 4000;
    QTest::newRow("TELV on TCP, port typed") << 117 << 1 << both << "Ethernet" << 1 << 4000 << 4001;
    QTest::newRow("TELV, link byte 5") << 117 << 5 << both << "Serial" << 0 << 9500 << 4000;
    // A stored TCP link in edition 96, which has no Ethernet page: the dialog opens on the serial
    // one and accepting it sets the link back to serial. The shown port is not compared.
    QTest::newRow("INS has no Ethernet") << 96 << 1 << QStringList{"Serial"} << "Serial" << 0 << 0 << 4000;
}

void TstDeviceCommands::testOptionsLink()
{
    QFETCH(int, edition);
    QFETCH(int, storedLink);
    QFETCH(QStringList, pages);
    QFETCH(QString, current);
    QFETCH(int, devicePort);
    QFETCH(int, shownTcp);
    QFETCH(int, storedTcp);
    // Declared before the window for the same reason as in Bench, so that they outlast it.
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    // Makes the list of serial ports independent of the machine. It is static, so it is taken back
    // once the dialog has closed.
    OptionsTest::setPortSource([] { return QStringList{"ttyS0", "ttyUSB1"}; });
    MainWindow w(edition);
    PParam *s = w.kernel()->settings();
    s->setU8(ParamOffset::useTcp, quint8(storedLink));
    s->setText(ParamOffset::portName, 20, QStringLiteral("ttyUSB1"));
    s->setU8(ParamOffset::portBaudCode, 9);
    // An address of zeros stands for none stored; the dialog is then expected to show
    // 192.168.0.100.
    s->setBytes(ParamOffset::ipAddress, QByteArray(4, '\0'));
    s->setU16(ParamOffset::tcpPort, 4000);
    s->setU16(ParamOffset::mb_IMU_Port, quint16(devicePort));
    s->setU8(ParamOffset::enableDebugLog, 0);
    QStringList shownPages;
    QString shownCurrent, shownPort, shownBaud, shownAddress;
    int shownTcpPort = 0;
    prompts.dialogResults = {1};
    // Copies what the dialog shows into local variables, then types new values and accepts. The
    // comparisons are made after the dialog has closed, since a failing check in here would leave
    // just this function and not the test.
    prompts.onDialog = [&](QDialog *d) {
        auto *o = qobject_cast<OptionsTest *>(d);
        QVERIFY(o);
        Ui_OptionsTest &u = *o->form();
        for (int i = 0; i < u.TELV_CommunicationTabs->count(); ++i)
            shownPages << u.TELV_CommunicationTabs->tabText(i);
        shownCurrent = u.TELV_CommunicationTabs->tabText(u.TELV_CommunicationTabs->currentIndex());
        shownPort = u.krySerial->currentText();
        shownBaud = u.vistrelSerialBps_CB->currentText();
        // The address and port fields are touched just where the Ethernet page exists.
        if (pages.size() == 2) {
            shownAddress = u.TELV_IP_Address_LE->text();
            shownTcpPort = u.TELV_IP_Port_SB->value();
            u.TELV_IP_Address_LE->setText(QStringLiteral("10.1.2.3"));
            u.TELV_IP_Port_SB->setValue(4001);
        }
        // Chosen in every row, but on the serial page's behalf: it must be stored when that page
        // is current and ignored when the Ethernet page is.
        u.vistrelSerialBps_CB->setCurrentText(QStringLiteral("57600"));
        o->accept();
    };
    // Triggered directly, without a wait: the dialog is opened, filled in and accepted before this
    // returns.
    w.action(QStringLiteral("actionOptionsTest"))->trigger();
    OptionsTest::setPortSource(nullptr);
    QCOMPARE(prompts.dialogsShown, QStringList{"OptionsTest"});
    QCOMPARE(shownPages, pages);
    QCOMPARE(shownCurrent, current);
    QCOMPARE(shownPort, QStringLiteral("ttyUSB1"));
    QCOMPARE(shownBaud, QStringLiteral("460800"));
    if (pages.size() == 2) {
        QCOMPARE(shownAddress, QStringLiteral("192.168.0.100"));
        QCOMPARE(shownTcpPort, shownTcp);
    }
    if (current == QLatin1String("Ethernet")) {
        QCOMPARE(s->u8(ParamOffset::useTcp), quint8(1));
        QCOMPARE(s->bytes(ParamOffset::ipAddress, 4), QByteArray("\x0a\x01\x02\x03", 4));
        QCOMPARE(s->u16(ParamOffset::tcpPort), quint16(storedTcp));
        QCOMPARE(s->u8(ParamOffset::portBaudCode), quint8(9));
    } else {
        // Also 0 where 1 or 5 was stored: accepting the serial page writes a clean value.
        QCOMPARE(s->u8(ParamOffset::useTcp), quint8(0));
        QCOMPARE(s->text(ParamOffset::portName, 20), QStringLiteral("ttyUSB1"));
        QCOMPARE(s->u8(ParamOffset::portBaudCode), PParam::baudCode(QStringLiteral("57600")));
    }
    for (QAction *a : w.form()->actions())
        QVERIFY2(!a->isVisible() || a->isEnabled(), qPrintable(a->objectName()));
}

// Supplies the program's main. The moc output has to be included below because the class with
// Q_OBJECT is declared in a source file; without it the class would have no meta-object and Qt
// Test no list of slots.
TELV_SHARDED_MAIN(TstDeviceCommands)
#include "tst_devicecommands.moc"
