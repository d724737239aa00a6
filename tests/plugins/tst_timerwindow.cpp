#include "plugins/accuracy/ttimerwindow.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include "tests/plugins/accuracyrecorder.h"
#include "tests/plugins/guiheartbeat.h"
#include "tests/plugins/processcpu.h"
#include "tests/plugins/ptypeer.h"
#include "tests/plugins/windowclose.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

// The timer test window against the test device on a pseudo-terminal: a whole run, a stopped
// one, one that never starts, the device's time as shown, and the runs it refuses.

namespace {

constexpr int kRunWaitMs = 60000;
const QString kNoBlock = QStringLiteral("its parameter block did not come within 3.2 s (the time the block takes on "
                                        "the line at this rate and 3 output periods at the slowest rate, 1 sample "
                                        "a second).");

void aim(TTimerWindow &w, const QString &port, int seconds)
{
    w.SerialRate = 115200;
    w.show();
    w.cbCOMPort->setEditText(port);
    w.seAccumulationTime->setTime(QTime(0, 0).addSecs(seconds));
}

// The samples follow the alignment frame, or the run would fail for want of it.
bool reportSent(const TestDeviceHost &device)
{
    return device.waitFor([](const TestDeviceSnapshot &s) { return s.reportsSent > 0; }, 10000);
}

bool outputOff(const TestDeviceHost &device)
{
    return device.waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000);
}

} // namespace

class TstTimerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void deviceTime_data();
    void deviceTime();
    void wholeRun();
    void stoppedRun();
    void quietRunIsSaidAndStopped_data();
    void quietRunIsSaidAndStopped();
    void noteNeverMovesStop_data();
    void noteNeverMovesStop();
    void runThatNeverStarts_data();
    void runThatNeverStarts();
    void deviceGoneMidRun_data();
    void deviceGoneMidRun();
    void refusedRuns_data();
    void refusedRuns();
    void lineClosedDuringTheRead();
    void silentDeviceIsGivenUpSoon();
    void closingStopsTheReader();
    void closingWhileSamplesCome_data();
    void closingWhileSamplesCome();
    void closingWhileTheDeviceIsSilent();
};

void TstTimerWindow::init()
{
    // The link's own waits: a device that answers late on a busy machine is still heard. The
    // cases of a device that never answers set their own.
    TVistrelCOM::SetWaitTimeLimit(0);
    // The reader's pauses between its stops and the exchanges' pauses are timed elsewhere
    // (the accuracy reader's and the services' tests).
    SetPauseLimit(10);
}

void TstTimerWindow::cleanup()
{
    SetPauseLimit(0);
}

void TstTimerWindow::deviceTime_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");
    // 14801 / 4 = 3700.25 s
    QTest::newRow("an hour at 4 Hz") << 14801 << 4 << "01:01:40.250";
    // 641 / 128 = 5.0078125 s: the milliseconds are cut, not rounded
    QTest::newRow("cut milliseconds at 128 Hz") << 641 << 128 << "00:00:05.007";
    QTest::newRow("first sample") << 0 << 100 << "00:00:00.000";
    QTest::newRow("ten seconds at 100 Hz") << 1000 << 100 << "00:00:10.000";
    // 86399 / 1 s: the longest run
    QTest::newRow("a day less a second") << 86399 << 1 << "23:59:59.000";
}

void TstTimerWindow::deviceTime()
{
    QFETCH(int, index);
    QFETCH(int, period);
    QFETCH(QString, text);
    QCOMPARE(TTimerWindow::TimeText(TTimerWindow::DeviceTimeMs(index, quint16(period))), text);
}

void TstTimerWindow::wholeRun()
{
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    TTimerWindow w;
    aim(w, device.slaveName(), 2);
    QCOMPARE(w.windowTitle(), QStringLiteral("Timer accuracy"));
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kRunWaitMs);
    QVERIFY(w.ReaderRunning());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Stop"));
    QCOMPARE(w.pbMain->maximum(), 100);
    // N = 2 s x 50 samples: the run ends by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReaderRunning(), kRunWaitMs);
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QVERIFY(w.BtnStart->isEnabled());
    QVERIFY(!w.Label6->isVisible());
    QCOMPARE(w.pbMain->value(), 0);
    // The last sample, index 99, stands for 1.98 s.
    QCOMPARE(w.Label2->text(), QStringLiteral("00:00:01.980"));
    QCOMPARE(w.Label8->text(), QStringLiteral("50.00"));
    // The rate shown is the nominal one times the device time over the real time, both as
    // shown: 99 intervals over the real time between the first and the hundredth sample. How
    // close that comes to the device's 50 depends on how busy the machine is, which no test
    // can bound.
    const auto shownMs = [](const QLabel *l) { return QTime(0, 0).msecsTo(QTime::fromString(l->text(), QStringLiteral("hh:mm:ss.zzz"))); };
    const int realMs = shownMs(w.Label1);
    QVERIFY2(realMs > 0, qPrintable(w.Label1->text()));
    QCOMPARE(w.Label7->text(), QString::number(50.0 * 1980.0 / double(realMs), 'f', 2));
    QCOMPARE(rec.sounds, QStringList{QStringLiteral("init.wav")});
    QVERIFY(outputOff(device));
    QCOMPARE(device.count(0x80), 1);
}

void TstTimerWindow::stoppedRun()
{
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setManualPacing(true);
    });
    TTimerWindow w;
    aim(w, device.slaveName(), 60);
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QVERIFY(reportSent(device));
    // Until the first sample the device aligns: the window says so, and can stop already.
    QTRY_VERIFY_WITH_TIMEOUT(w.ReaderRunning(), kRunWaitMs);
    QVERIFY(w.Label6->isVisible());
    QCOMPARE(w.Label6->text(), QStringLiteral("Initial alignment. Please wait!"));
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Stop"));
    device.emitData(5);
    QTRY_COMPARE_WITH_TIMEOUT(w.Label2->text(), QStringLiteral("00:00:00.080"), kRunWaitMs);
    QVERIFY(w.BtnStart->isEnabled());
    QVERIFY(!w.Label6->isVisible());
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    // No new run until this one has ended.
    QVERIFY(!w.BtnStart->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReaderRunning(), kRunWaitMs);
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QCOMPARE(w.Label8->text(), QStringLiteral("50.00"));
    QCOMPARE(rec.sounds, QStringList{QStringLiteral("init.wav")});
    QVERIFY(outputOff(device));
}

void TstTimerWindow::quietRunIsSaidAndStopped_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("note"); // a pattern; %1: the port without "/dev/"
    QTest::addColumn<bool>("comesBack");  // the data come after the note
    QTest::newRow("no data after the alignment")
        << "data:silence*always" << "^device 1 \\(%1\\) has sent nothing since (\\d\\d:\\d\\d:\\d\\d)$" << false;
    // Three seconds of its output withheld: the note goes with the first sample.
    QTest::newRow("data that come late")
        << "data:silence*150" << "^device 1 \\(%1\\) has sent nothing since (\\d\\d:\\d\\d:\\d\\d)$" << true;
    QTest::newRow("only damaged data")
        << "data:garble*always"
        << "^device 1 \\(%1\\) has sent no whole data package since (\\d\\d:\\d\\d:\\d\\d): ([1-9]\\d*) damaged "
           "packages came$"
        << false;
    // Stopped in the first of its ten tries, each of which waits 3 s for the answer: nothing at
    // all comes, or the first bytes, the stops' answers or the output, would end each try at once.
    QTest::newRow("start never acknowledged")
        << "0x80:silence*always 0xFE:silence*always report:silence*always data:silence*always"
        << "^device 1 \\(%1\\) has sent nothing since the run's start at (\\d\\d:\\d\\d:\\d\\d)$" << false;
}

// A run whose device acknowledges and then sends nothing whole, or never acknowledges its
// start, after a whole run: the window says so within seconds, and goes on waiting until Stop,
// which ends the run at once; the last run's rate is not shown for it.
void TstTimerWindow::quietRunIsSaidAndStopped()
{
    QFETCH(QString, fault);
    QFETCH(QString, note);
    QFETCH(bool, comesBack);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    TTimerWindow w;
    aim(w, device.slaveName(), 1);
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning() && !w.ReaderRunning(), kRunWaitMs);
    QCOMPARE(rec.boxes, QStringList());
    QVERIFY(w.Label7->text() != QStringLiteral("000.00"));
    QVERIFY(outputOff(device));

    for (const QString &rule : fault.split(QLatin1Char(' '))) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(rule, &f, nullptr));
        device.addFault(f);
    }
    // Long enough never to end by itself before the Stop below.
    w.seAccumulationTime->setTime(QTime(0, 1));
    const QTime before = QTime::currentTime();
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kRunWaitMs);
    QVERIFY(w.ReaderRunning());
    QCOMPARE(w.Label7->text(), QStringLiteral("000.00"));
    QCOMPARE(w.Label8->text(), QStringLiteral("000.00"));
    QElapsedTimer clock;
    clock.start();
    QString port = device.slaveName();
    port.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QRegularExpression said(note.arg(QRegularExpression::escape(port)));
    QTRY_VERIFY2_WITH_TIMEOUT(w.lbRunStatus->isVisible() && said.match(w.lbRunStatus->text()).hasMatch(),
                              qPrintable(w.lbRunStatus->text() + rec.boxes.join(QLatin1Char('|'))), 10000);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    const QTime since = QTime::fromString(said.match(w.lbRunStatus->text()).captured(1), QStringLiteral("hh:mm:ss"));
    QVERIFY2(since >= before.addMSecs(-before.msec()) && since <= QTime::currentTime(), qPrintable(w.lbRunStatus->text()));
    // The note stands in the alignment's place, and the run goes on waiting.
    QVERIFY(!w.Label6->isVisible());
    QVERIFY(w.ReaderRunning());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Stop"));
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.Label7->text(), QStringLiteral("000.00"));
    if (comesBack) {
        QTRY_VERIFY_WITH_TIMEOUT(w.pbMain->value() > 0 && !w.lbRunStatus->isVisible(), kRunWaitMs);
        QVERIFY(!w.Label6->isVisible());
    }

    const int stops = device.count(0xFE);
    clock.restart();
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QVERIFY(!w.BtnStart->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReaderRunning(), 10000);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(device.waitFor([stops](const TestDeviceSnapshot &s) { return s.count(0xFE) > stops; }, 5000));
    QVERIFY(outputOff(device));
    // The port is free again.
    const TVistrelCOM again(QStringLiteral("\\\\.\\") + device.slaveName(), 115200, false);
    QCOMPARE(again.OpenError(), QString());
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QVERIFY(!w.lbRunStatus->isVisible());
    QVERIFY(!w.Label6->isVisible());
    QCOMPARE(w.Label7->text() == QStringLiteral("000.00"), !comesBack);
    // A stop asked for is no failure.
    QCOMPARE(rec.boxes, QStringList());
    QVERIFY(!w.lbRunEnd->isVisible());
}

void TstTimerWindow::noteNeverMovesStop_data()
{
    QTest::addColumn<QString>("before"); // a fault that cuts a first run short, so its words stand at Start
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("longPort");
    QTest::addColumn<QString>("note"); // a pattern; %1: the port without "/dev/"
    const QString damaged = QStringLiteral("^device 1 \\(%1\\) has sent no whole data package since "
                                           "\\d\\d:\\d\\d:\\d\\d: ([1-9]\\d*) damaged packages came$");
    QTest::newRow("damaged packages") << "" << "data:garble*always" << false << damaged;
    QTest::newRow("damaged packages on a port of a long name") << "" << "data:garble*always" << true << damaged;
    QTest::newRow("start never acknowledged on a port of a long name")
        << "" << "0x80:silence*always 0xFE:silence*always report:silence*always data:silence*always" << true
        << "^device 1 \\(%1\\) has sent nothing since the run's start at \\d\\d:\\d\\d:\\d\\d$";
    QTest::newRow("damaged packages after a run that failed") << "report:noreport" << "data:garble*always" << false
                                                              << damaged;
}

// Stop stays where Start was pressed, uncovered, from the press to the run's end, while the
// alignment's words give way to the note and the note grows; the note shows what it says, a
// part too long for its room standing whole in its tip.
void TstTimerWindow::noteNeverMovesStop()
{
    QFETCH(QString, before);
    QFETCH(QString, fault);
    QFETCH(bool, longPort);
    QFETCH(QString, note);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    QTemporaryDir dir;
    QString port = device.slaveName();
    if (longPort) {
        // A name as the system's by-id folder gives a USB adapter.
        port = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-of-the-tilter-"
                                           "table-in-the-north-hall"));
        QVERIFY(QFile::link(device.slaveName(), port));
    }
    const auto addFaults = [&device](const QString &rules) {
        for (const QString &rule : rules.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            TestDeviceFault f;
            if (!TestDeviceFault::parse(rule, &f, nullptr))
                return false;
            device.addFault(f);
        }
        return true;
    };
    TTimerWindow w;
    aim(w, port, 60);
    if (!before.isEmpty()) {
        QVERIFY(addFaults(before));
        QTest::mouseClick(w.BtnStart, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning() && !w.ReaderRunning(), kRunWaitMs);
        QVERIFY(w.lbRunEnd->isVisible());
        QVERIFY(outputOff(device));
        rec.boxes.clear();
    }
    QVERIFY(addFaults(fault));

    const QPoint pressed = w.BtnStart->geometry().center();
    const QRect start = w.BtnStart->geometry();
    const QSize size = w.size();
    // Stop where Start was, the whole of it, nothing over it.
    const auto stopInPlace = [&]() -> QString {
        if (w.BtnStart->geometry() != start || w.size() != size)
            return QStringLiteral("Stop at %1,%2 %3x%4 in %5x%6, Start was at %7,%8 %9x%10 in %11x%12")
                .arg(w.BtnStart->x()).arg(w.BtnStart->y()).arg(w.BtnStart->width()).arg(w.BtnStart->height())
                .arg(w.width()).arg(w.height())
                .arg(start.x()).arg(start.y()).arg(start.width()).arg(start.height())
                .arg(size.width()).arg(size.height());
        for (QWidget *other : w.findChildren<QWidget *>())
            if (other->isVisible() && other != w.BtnStart && !other->isAncestorOf(w.BtnStart)
                && !w.BtnStart->isAncestorOf(other)
                && QRect(other->mapTo(&w, QPoint()), other->size()).intersects(start))
                return QStringLiteral("%1 over Stop").arg(other->objectName());
        return QString();
    };
    // What the label shows fits it; what it says is its text, or its tip where a part had to go.
    const auto shownWhole = [](const QLabel *l, const QRegularExpression &says) -> QString {
        const QRect room = l->contentsRect();
        const QRect need = l->fontMetrics().boundingRect(room, Qt::TextWordWrap, l->text());
        if (need.width() > room.width() || need.height() > room.height())
            return QStringLiteral("\"%1\" needs %2x%3 of its %4x%5")
                .arg(l->text()).arg(need.width()).arg(need.height()).arg(room.width()).arg(room.height());
        const QString whole = l->toolTip().isEmpty() ? l->text() : l->toolTip();
        if (!says.match(whole).hasMatch())
            return QStringLiteral("\"%1\" (tip \"%2\")").arg(l->text(), l->toolTip());
        return QString();
    };

    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QVERIFY(w.Label6->isVisible());
    QString problem = shownWhole(w.Label6, QRegularExpression(
        QStringLiteral("^Reading the device on %1 at 115200 baud\\. Please wait!$").arg(QRegularExpression::escape(port))));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTRY_VERIFY_WITH_TIMEOUT(w.ReaderRunning() && w.BtnStart->isEnabled(), kRunWaitMs);
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Stop"));
    problem = stopInPlace();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QString place = port;
    place.remove(QRegularExpression(QStringLiteral("^/dev/")));
    const QRegularExpression says(note.arg(QRegularExpression::escape(place)));
    QTRY_VERIFY2_WITH_TIMEOUT(w.lbRunStatus->isVisible(), qPrintable(rec.boxes.join(QLatin1Char('|'))), kRunWaitMs);
    problem = shownWhole(w.lbRunStatus, says);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The message itself is always shown whole, whatever the port's name lost.
    QVERIFY2(QRegularExpression(note.arg(QStringLiteral("[^()]+"))).match(w.lbRunStatus->text()).hasMatch(),
             qPrintable(w.lbRunStatus->text()));
    problem = stopInPlace();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (says.captureCount() > 0) {
        // A count of one digit more makes a longer note.
        const auto count = [&] {
            const QString whole = w.lbRunStatus->toolTip().isEmpty() ? w.lbRunStatus->text() : w.lbRunStatus->toolTip();
            return says.match(whole).captured(1).toInt();
        };
        int longer = 10;
        while (longer <= count())
            longer *= 10;
        QTRY_VERIFY_WITH_TIMEOUT(count() >= longer, kRunWaitMs);
        problem = shownWhole(w.lbRunStatus, says);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = stopInPlace();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // The operator presses where Start was pressed.
    QCOMPARE(w.childAt(pressed), w.BtnStart);
    QTest::mouseClick(w.childAt(pressed), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReaderRunning(), 10000);
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QCOMPARE(rec.boxes, QStringList());
    QVERIFY(!w.lbRunStatus->isVisible());
    QVERIFY(!w.lbRunEnd->isVisible());
    QVERIFY(outputOff(device));
}

void TstTimerWindow::runThatNeverStarts_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("said"); // %1: the port
    QTest::newRow("start never acknowledged")
        << "0x80:silence*always" << 10
        << "The device on %1 did not acknowledge the start of its output in 10 tries of 150 ms.";
    // The data come without the alignment frame before them: their bytes fail its sum.
    QTest::newRow("no initial-alignment frame")
        << "report:noreport" << 1
        << "The device on %1 acknowledged the start of its output, but the 58 bytes that followed are no "
           "initial-alignment frame (their sum is wrong).";
    // Its alignment time is 0: the frame is waited for 5 s.
    QTest::newRow("initial alignment never comes")
        << "" << 1
        << "The device on %1 acknowledged the start of its output but sent no initial-alignment frame within 5 s "
           "(0 of its 58 bytes came).";
}

// The device is read, but its run never starts: the window goes back to idle and says why,
// beside its figures and in a box.
void TstTimerWindow::runThatNeverStarts()
{
    QFETCH(QString, fault);
    QFETCH(int, starts);
    QFETCH(QString, said);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    if (fault.isEmpty()) {
        device.configure([](TestDeviceEngine &e) { e.setReportDelay(60000); });
    } else {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(fault, &f, nullptr));
        device.addFault(f);
        // Each of the ten unanswered starts waits this out; a late reply to the block read
        // would only cost it another try.
        if (starts > 1)
            TVistrelCOM::SetWaitTimeLimit(150);
    }
    TTimerWindow w;
    aim(w, device.slaveName(), 2);
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kRunWaitMs);
    QVERIFY(w.ReaderRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!w.ReaderRunning(), kRunWaitMs);
    // Without a sample there is no rate; the window can start again at once.
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QVERIFY(!w.Label6->isVisible());
    QCOMPARE(w.Label7->text(), QStringLiteral("000.00"));
    QVERIFY(w.lbRunEnd->isVisible());
    QCOMPARE(w.lbRunEnd->text(), said.arg(device.slaveName()));
    QCOMPARE(rec.boxes, QStringList{said.arg(device.slaveName())});
    // The device counts on a thread of its own, which a busy machine may wake late.
    QVERIFY(device.waitFor([starts](const TestDeviceSnapshot &s) { return s.count(0x80) >= starts; }, 5000));
    QCOMPARE(device.count(0x80), starts);
}

void TstTimerWindow::deviceGoneMidRun_data()
{
    QTest::addColumn<int>("rate");
    QTest::newRow("100 Hz") << 100;
    QTest::newRow("200 Hz") << 200;
}

// The device goes away a second into a ten-second run: the window ends the run within
// seconds and says so beside its figures, which stand for the samples that came; the reader
// spins no core on the port that failed.
void TstTimerWindow::deviceGoneMidRun()
{
    QFETCH(int, rate);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([rate](TestDeviceEngine &e) { e.setOutputRate(rate); });
    TTimerWindow w;
    aim(w, device.slaveName(), 10);
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.ReaderRunning() && w.pbMain->value() >= rate, kRunWaitMs);
    device.hangUp();
    QElapsedTimer told;
    told.start();
    const QString lost = QStringLiteral("Link to the device lost on %1: ").arg(device.slaveName());
    QTRY_VERIFY_WITH_TIMEOUT(w.lbRunEnd->isVisible(), 5000);
    QVERIFY2(told.elapsed() < 5000, qPrintable(QString::number(told.elapsed())));
    const QStringList note = w.lbRunEnd->text().split(QLatin1Char('\n'));
    QCOMPARE(note.size(), 2);
    QVERIFY2(note[0].startsWith(lost) && note[0].size() > lost.size(), qPrintable(note[0]));
    const QRegularExpression cut(QStringLiteral("^The test was cut short after (\\d+) of its %1 samples: the times "
                                                "and the rate are for those\\.$")
                                     .arg(10 * rate));
    const QRegularExpressionMatch m = cut.match(note[1]);
    QVERIFY2(m.hasMatch(), qPrintable(note[1]));
    const int samples = m.captured(1).toInt();
    QVERIFY2(samples > rate && samples < 10 * rate, qPrintable(note[1]));
    // The device time shown is that of the last sample that came.
    QCOMPARE(w.Label2->text(), TTimerWindow::TimeText(TTimerWindow::DeviceTimeMs(samples - 1, quint16(rate))));
    QVERIFY(w.Label7->text() != QStringLiteral("000.00"));
    QCOMPARE(w.Label8->text(), QString::number(rate) + QStringLiteral(".00"));
    QVERIFY(!w.ReaderRunning());
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QCOMPARE(rec.boxes, QStringList{note[0]});
    // Ended, not spinning: under a tenth of a core over the three seconds that follow. The
    // device, which would go on making its samples for no one, is no part of the measure.
    device.stop();
    const IdleSpan span = measureIdleSpan(3000);
    QVERIFY2(span.underATenthOfACore(), qPrintable(QStringLiteral("%1 ms of %2").arg(span.cpuMs).arg(span.elapsedMs)));
}

void TstTimerWindow::refusedRuns_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    // %1: the port. The failures of the port or the device name the port, and why it failed.
    QTest::newRow("port that does not open")
        << "missing port" << "Cannot open COM-port!\n%1 at 115200 baud: No such file or directory";
    QTest::newRow("device that cannot be read")
        << "silent" << "The device did not answer on %1 at 115200 baud: " + kNoBlock;
    QTest::newRow("rate 0") << "rate 0" << "The device's output rate (Period) is 0: there is nothing to time.";
}

void TstTimerWindow::refusedRuns()
{
    QFETCH(QString, fault);
    QFETCH(QString, box);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    QString port = device.slaveName();
    if (fault == QLatin1String("missing port")) {
        port = QDir::temp().filePath(QStringLiteral("timer-window-no-such-port"));
    } else if (fault == QLatin1String("silent")) {
        device.addFault(TestDeviceFault::make(TestDeviceFault::Selector::AnyReply, TestDeviceFault::Action::Silence, -1));
        // No answer can come late: each try need only bound its writes.
        TVistrelCOM::SetWaitTimeLimit(60);
    } else {
        device.configure([](TestDeviceEngine &e) { e.setOutputRate(0); });
    }
    TTimerWindow w;
    aim(w, port, 2);
    // While the device is read, the window says where; the box comes after, with the line gone.
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QVERIFY(w.Label6->isVisible());
    QCOMPARE(w.Label6->text(), QStringLiteral("Reading the device on %1 at 115200 baud. Please wait!").arg(port));
    QTRY_COMPARE_WITH_TIMEOUT(rec.boxes, QStringList{box.arg(port)}, kRunWaitMs);
    QVERIFY(!w.Label6->isVisible());
    // The window's own box, not the hidden device dialog's.
    QCOMPARE(rec.titles, QStringList{w.windowTitle()});
    QVERIFY(!w.ReaderRunning());
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QCOMPARE(device.count(0x80), 0);
}

// The device goes away while its block is on the line: the window says the line closed, with
// the system's word, not that the block did not come in time.
void TstTimerWindow::lineClosedDuringTheRead()
{
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.addFault(TestDeviceFault::forCode(0x0B, TestDeviceFault::Action::Disconnect, 1, 20));
    TTimerWindow w;
    aim(w, device.slaveName(), 2);
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!rec.boxes.isEmpty(), kRunWaitMs);
    QCOMPARE(rec.boxes.size(), 1);
    const QString closed = QStringLiteral("The device did not answer on %1 at 115200 baud: the line closed while its "
                                          "parameter block was read: ")
                               .arg(device.slaveName());
    QVERIFY2(rec.boxes[0].startsWith(closed) && rec.boxes[0].size() > closed.size() + 1, qPrintable(rec.boxes[0]));
    QVERIFY(!w.ReaderRunning());
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(device.count(0x80), 0);
}

void TstTimerWindow::silentDeviceIsGivenUpSoon()
{
    // A port that opens and a device that never answers, waited for as long as the window
    // itself allows: the block's time on the line and three periods of the slowest output.
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(0);
    Recorder rec;
    PtyPeer silent;
    QVERIFY(silent.ok());
    TTimerWindow w;
    aim(w, silent.slaveName(), 2);
    QCOMPARE(BlockAnswerWaitMs(115200), 3179);
    QElapsedTimer answered;
    answered.start();
    QTest::mouseClick(w.BtnStart, Qt::LeftButton);
    // The window answers at once and says what it does while the device is asked.
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    QVERIFY(w.Label6->isVisible());
    QCOMPARE(w.Label6->text(),
             QStringLiteral("Reading the device on %1 at 115200 baud. Please wait!").arg(silent.slaveName()));
    QVERIFY(!w.BtnStart->isEnabled());
    // One wait of its bound, not the tries of two reads: the box well before half a minute.
    QTRY_VERIFY_WITH_TIMEOUT(!rec.boxes.isEmpty(), 20000);
    QCOMPARE(rec.boxes,
             QStringList{QStringLiteral("The device did not answer on %1 at 115200 baud: ").arg(silent.slaveName())
                         + kNoBlock});
    QVERIFY(!w.Label6->isVisible());
    QVERIFY(w.BtnStart->isEnabled());
    QCOMPARE(w.BtnStart->text(), QStringLiteral("Start"));
    QVERIFY(!w.ReaderRunning());
}

void TstTimerWindow::closingStopsTheReader()
{
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    auto w = std::make_unique<TTimerWindow>();
    aim(*w, device.slaveName(), 60);
    QTest::mouseClick(w->BtnStart, Qt::LeftButton);
    QVERIFY(reportSent(device));
    device.emitData(2);
    QTRY_VERIFY_WITH_TIMEOUT(w->BtnStart->isEnabled(), kRunWaitMs);
    w->close();
    QVERIFY(!w->ReaderRunning());
    QVERIFY(outputOff(device));
    w.reset();
}

void TstTimerWindow::closingWhileSamplesCome_data()
{
    addCloseRows();
}

// The device goes on sending at its rate while the window closes: what the reader queued before
// it was let go, its samples and its end, reaches the window while it is still there, and
// changes nothing.
void TstTimerWindow::closingWhileSamplesCome()
{
    QFETCH(QString, how);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setOutputRate(50); });
    auto w = std::make_unique<TTimerWindow>();
    aim(*w, device.slaveName(), 60);
    QTest::mouseClick(w->BtnStart, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(w->ReaderRunning() && w->BtnStart->isEnabled(), qPrintable(rec.boxes.join(QLatin1Char('|'))),
                              kRunWaitMs);
    QVERIFY(holdWhileDeviceSends(device, 5));
    const QString shown = w->Label2->text();
    closeWindowBy(*w, how);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->ReaderRunning());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w->Label2->text(), shown);
    QVERIFY(!w->ReaderRunning());
    QCOMPARE(w->BtnStart->text(), QStringLiteral("Start"));
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(rec.sounds, QStringList());
    QVERIFY(outputOff(device));
    w.reset();
}

void TstTimerWindow::closingWhileTheDeviceIsSilent()
{
    // The block read waits its whole bound on a device that never answers.
    TVistrelCOM::SetWaitTimeLimit(0);
    Recorder rec;
    PtyPeer silent;
    QVERIFY(silent.ok());
    auto w = std::make_unique<TTimerWindow>();
    aim(*w, silent.slaveName(), 2);
    GuiHeartbeat beat;
    QTest::mouseClick(w->BtnStart, Qt::LeftButton);
    QVERIFY(w->BlockReadRunning());
    QTRY_VERIFY_WITH_TIMEOUT(silent.received().contains(testdevice::makeCommand(0x0B)), kRunWaitMs);
    QVERIFY(w->BlockReadRunning());
    QElapsedTimer answered;
    answered.start();
    w->close();
    // The read is given up at once, not waited out, and its failure is not told.
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    QVERIFY2(beat.longestGapMs() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(beat.longestGapMs())));
    QVERIFY(!w->BlockReadRunning());
    QVERIFY(!w->ReaderRunning());
    QCOMPARE(rec.boxes, QStringList());
    w.reset();
}

QTEST_MAIN(TstTimerWindow)
#include "tst_timerwindow.moc"
