#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "plugins/embedded/tfieldcalibrationthread.h"
#include "plugins/embedded/tmainwindow.h"
#include "tests/plugins/embeddedfixture.h"
#include "tests/plugins/guiheartbeat.h"
#include "tests/plugins/processcpu.h"
#include "tests/plugins/ptypeer.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QProgressBar>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// The calibration window headless against the test device on a pseudo-terminal: what it shows
// when it opens, what its Start sends, the run seen through its controls, and its closing.

using namespace embeddedfixture;

namespace {

constexpr int kLong = 30000;
const float kTm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const float kHm0[3] = {0, 0, 0};

// A block with a place, a declination and its date.
QByteArray placedBlock(float modelDate = 2021.0f)
{
    QByteArray b = TestDeviceEngine::defaultBlock();
    testdevice::putF32(b, 558, 5.5f);      // Mdec
    testdevice::putF32(b, 218, 48.25f);    // Latitude
    testdevice::putF32(b, 562, 11.5f);     // Longitude
    testdevice::putF32(b, 566, 500.0f);    // Altitude
    testdevice::putF32(b, 582, modelDate); // Mdec_date
    return b;
}

struct Rig {
    TestDeviceHost device{TestDeviceHost::Transport::Pty};
    std::unique_ptr<TMainWindow> window;
    float modelDate = 2021.0f;

    bool start(qint32 programType = 0, bool readable = true)
    {
        if (!device.start())
            return false;
        device.configure([this](TestDeviceEngine &e) {
            e.setBlock(placedBlock(modelDate));
            e.setCalibrationTimes(kAlignMs, kAccumulateMs);
            e.setCalibrationResult(stateRecord(0x23, 9, 87, 1, kTm, kHm0));
        });
        if (!readable) {
            device.addFault(TestDeviceFault::forCode(0x0B, TestDeviceFault::Action::Silence, -1));
            device.addFault(TestDeviceFault::forCode(0x12, TestDeviceFault::Action::Silence, -1));
        }
        window = std::make_unique<TMainWindow>();
        window->ProgramType = programType;
        window->SerialName = device.slaveName();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // A readable block is in place before a case looks; an unreadable one is the case's.
        return !readable || QTest::qWaitFor([this] { return !window->BlockReadRunning(); }, kLong);
    }
    QString status() const { return window->sbStatusText->text(); }
    bool waitEnabled(QAction *a) { return QTest::qWaitFor([a] { return a->isEnabled(); }, kLong); }
};

} // namespace

class TstEmbeddedWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typeBox_data();
    void typeBox();
    void opensWithTheDevicesPlace();
    void modelFieldIsTakenAtADateTheModelCovers_data();
    void modelFieldIsTakenAtADateTheModelCovers();
    void unreadableBlockHidesThePlace();
    void startAfterAnUnreadableOpening();
    void zoneInputsFollowTheType();
    void progressBeyondItsMaximum();
    void startSendsTheRunsPayload();
    void startAmongOtherFrames_data();
    void startAmongOtherFrames();
    void failedResultCannotBeAccepted();
    void lateClickIsNoClick();
    void aRefreshShowsOneMoment_data();
    void aRefreshShowsOneMoment();
    void readFillsTheResponse_data();
    void readFillsTheResponse();
    void portThatDoesNotOpen();
    void startOnASilentDevice();
    void silentDeviceIsGivenUpWithinTheBlocksTime();
    void closingWhileTheDeviceIsSilent_data();
    void closingWhileTheDeviceIsSilent();
    void closingEndsARunningOperation();
    void startThatIsNotAcknowledged();
    void stepThatFailsIsSaid_data();
    void stepThatFailsIsSaid();
    void startAcknowledgedLate_data();
    void startAcknowledgedLate();
    void portHeldByAnotherProgram();
    void linkLostEndsTheStep_data();
    void linkLostEndsTheStep();
    void saveResponse_data();
    void saveResponse();
};

void TstEmbeddedWindow::init()
{
    TVistrelCOM::SetWaitTimeLimit(500);
    // The exchanges' and the run's pauses are timed by the services' and the worker's tests.
    SetPauseLimit(10);
}

void TstEmbeddedWindow::cleanup()
{
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(0);
}

void TstEmbeddedWindow::typeBox_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QStringList>("items");
    const QStringList all = {"2D", "2D - 2T", "3D", "Zone 3D", "VG3D"};
    QTest::newRow("0") << 0 << all;
    QTest::newRow("117") << 117 << all;
    QTest::newRow("222") << 222 << QStringList{"2D", "2D - 2T", "3D", "VG3D"};
}

void TstEmbeddedWindow::typeBox()
{
    QFETCH(int, programType);
    QFETCH(QStringList, items);
    Rig rig;
    QVERIFY(rig.start(programType));
    QStringList got;
    for (int i = 0; i < rig.window->cbCalibrationType->count(); ++i)
        got << rig.window->cbCalibrationType->itemText(i);
    QCOMPARE(got, items);
    QCOMPARE(rig.window->cbCalibrationType->currentText(), QStringLiteral("3D"));
    QVERIFY(rig.window->Is3DSelected());
}

void TstEmbeddedWindow::opensWithTheDevicesPlace()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Embedded Mag field calibration"));
    QCOMPARE(w.cbCOMPort->currentText(), rig.device.slaveName());
    QCOMPARE(w.edMdec->text(), QStringLiteral("5.50"));
    QCOMPARE(w.edLatitude->text(), QStringLiteral("48.25"));
    QCOMPARE(w.edLongitude->text(), QStringLiteral("11.50"));
    QCOMPARE(w.edAltitude->text(), QStringLiteral("500.00"));
    QCOMPARE(w.dtpDate->date(), QDate(2021, 1, 1));
    QCOMPARE(w.seAccumulationTime->time(), QTime(0, 0, 10));
    QVERIFY(w.edMdec->isVisible());
    // Idle: Get, Clear, Read, Start and the preferences.
    QTRY_VERIFY(w.tbGet->isEnabled());
    for (QAction *a : {w.tbClear, w.tbRead, w.tbStart})
        QVERIFY(a->isEnabled());
    for (QAction *a : {w.tbNext, w.tbStopRun, w.tbFinish, w.tbAccept, w.tbExit})
        QVERIFY(!a->isEnabled());
    QVERIFY(w.cbCOMPort->isEnabled());
    QVERIFY(w.mResponse->toPlainText().isEmpty());
}

// The model's field (Auto, the start report's reference field, the start command's date) is
// taken at the date shown: the block's model date when the model's years (2020 to 2025) cover
// it, else today's moved into them, which the status line tells. The expected figures were
// worked apart from the product, by a separate evaluation of WMM2020.COF (tests/data/magnetics)
// that matches NOAA's published test values there, at 48.25 N, 11.5 E, 500 m: at 2021-01-01
// D 3.6507 deg, H 20992.92 nT; at 2024-12-31 D 4.2884 deg, H 21016.77 nT. At 2000-01-01, the
// date picker's own, D would be 0.2827 deg and H 20910.62 nT.
void TstEmbeddedWindow::modelFieldIsTakenAtADateTheModelCovers_data()
{
    QTest::addColumn<float>("blockDate");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("declination");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<float>("startDate");
    const QDate last(2024, 12, 31);
    QTest::newRow("a block date inside the model's years")
        << 2021.0f << QDate(2021, 1, 1) << QString() << "3.65" << 20992.92 << 2021.0f;
    // The machine's clock lies past the model's years: their last day, 2024 + 11/12 + 30/365.
    QTest::newRow("no block date") << 0.0f << last
                                   << "the device block names no model date: the field of 2024-12-31 is used."
                                   << "4.29" << 21016.77 << 2024.999f;
    QTest::newRow("a block date that is not a number")
        << std::numeric_limits<float>::quiet_NaN() << last
        << "the device block names no model date: the field of 2024-12-31 is used." << "4.29" << 21016.77
        << 2024.999f;
    QTest::newRow("a block date before the model's years")
        << 2012.0f << last
        << "the device block's model date 2012.00 lies outside the geomagnetic model's years 2020 to 2025: the "
           "field of 2024-12-31 is used."
        << "4.29" << 21016.77 << 2024.999f;
    QTest::newRow("a block date after the model's years")
        << 2031.25f << last
        << "the device block's model date 2031.25 lies outside the geomagnetic model's years 2020 to 2025: the "
           "field of 2024-12-31 is used."
        << "4.29" << 21016.77 << 2024.999f;
}

void TstEmbeddedWindow::modelFieldIsTakenAtADateTheModelCovers()
{
    QFETCH(float, blockDate);
    QFETCH(QDate, shown);
    QFETCH(QString, note);
    QFETCH(QString, declination);
    QFETCH(double, horizontal);
    QFETCH(float, startDate);
    if (!note.isEmpty() && QDate::currentDate() <= shown)
        QSKIP("the machine's clock lies inside the model's years");
    Rig rig;
    rig.modelDate = blockDate;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    QCOMPARE(w.dtpDate->date(), shown);
    QTRY_COMPARE(rig.status(), note);
    // The device's own declination stays until Auto is asked.
    QCOMPARE(w.edMdec->text(), QStringLiteral("5.50"));
    w.btMdecAuto->click();
    QCOMPARE(w.edMdec->text(), declination);

    w.edRefAzimuth->setText(QStringLiteral("100.0"));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return !s.calibrationStarts.isEmpty(); }, kLong));
    TKRYStartClbPayload p;
    std::memcpy(&p, rig.device.snapshot().calibrationStarts.first().constData(), sizeof p);
    float c[4];
    std::memcpy(c, p.Coordinates, sizeof c);
    QCOMPARE(c[3], startDate);
    QCOMPARE(p.RefAzimuth, 100.0f - declination.toFloat());
    // The start report's reference field, of that date.
    const QStringList lines = w.mResponse->toPlainText().split(QLatin1Char('\n'));
    const QString date = QStringLiteral("Date                   = ") + QLocale().toString(shown, QLocale::ShortFormat);
    QVERIFY2(lines.contains(date), qPrintable(lines.join(QLatin1Char('\n'))));
    const QString prefix = QStringLiteral("RHor                   = ");
    const auto rHor = std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(prefix); });
    QVERIFY(rHor != lines.end());
    QVERIFY2(std::abs(rHor->mid(prefix.size()).toDouble() - horizontal) < 0.5, qPrintable(*rHor));
    QVERIFY(lines.contains(QStringLiteral("Mdec                   = ") + declination));
}

void TstEmbeddedWindow::unreadableBlockHidesThePlace()
{
    // Both reads go unanswered through all their tries; no answer can come late.
    TVistrelCOM::SetWaitTimeLimit(100);
    Rig rig;
    QVERIFY(rig.start(0, false));
    TMainWindow &w = *rig.window;
    // The window is up while the device is still being asked, and says so; nothing that
    // talks to the port is offered meanwhile.
    QVERIFY(w.BlockReadRunning());
    QVERIFY2(rig.status().contains(rig.device.slaveName()), qPrintable(rig.status()));
    QVERIFY(!w.tbGet->isEnabled() && !w.tbStart->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    QTRY_VERIFY(w.tbGet->isEnabled());
    for (QWidget *field : {static_cast<QWidget *>(w.edMdec), static_cast<QWidget *>(w.edLatitude),
                           static_cast<QWidget *>(w.edLongitude), static_cast<QWidget *>(w.edAltitude),
                           static_cast<QWidget *>(w.dtpDate)})
        QVERIFY(!field->isVisible());
    QVERIFY(w.edRefAzimuth->isVisible());
    // The window stays usable, and says what failed and through which port.
    QTRY_VERIFY(w.tbGet->isEnabled());
    QCOMPARE(rig.status(), QStringLiteral("The device's parameters could not be read through %1 at 115200 baud: "
                                          "the device did not answer.")
                               .arg(rig.device.slaveName()));
}

void TstEmbeddedWindow::startAfterAnUnreadableOpening()
{
    // The opening's read goes unanswered, Start's is answered: the run starts with the date
    // the hidden picker holds, which must be one the model covers, not the picker's own
    // 1 January 2000.
    if (QDate::currentDate() <= QDate(2024, 12, 31))
        QSKIP("the machine's clock lies inside the model's years");
    TVistrelCOM::SetWaitTimeLimit(100);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) {
        e.setBlock(placedBlock());
        e.setCalibrationTimes(kAlignMs, kAccumulateMs);
    });
    device.addFault(TestDeviceFault::forCode(0x0B, TestDeviceFault::Action::Silence, 1));
    TMainWindow w;
    w.SerialName = device.slaveName();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    QVERIFY(!w.dtpDate->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(w.tbStart->isEnabled(), kLong);
    w.tbStart->trigger();
    QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return !s.calibrationStarts.isEmpty(); }, kLong));
    TKRYStartClbPayload p;
    std::memcpy(&p, device.snapshot().calibrationStarts.first().constData(), sizeof p);
    float c[4];
    std::memcpy(c, p.Coordinates, sizeof c);
    // Today moved into the model's years: their last day, 2024 + 11/12 + 30/365.
    QCOMPARE(c[3], 2024.999f);
    w.close();
}

void TstEmbeddedWindow::zoneInputsFollowTheType()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    w.cbCalibrationType->setCurrentText(QStringLiteral("Zone 3D"));
    QTRY_VERIFY(w.edRefAzimuth->isEnabled());
    // Bias and unit only while a Zone 3D run waits for its next position.
    QVERIFY(!w.edBias->isEnabled());
    QVERIFY(!w.cbRelativePositionsIn->isEnabled());
    w.Shared().SetButtonsEnabled({7, 9});
    QTRY_VERIFY(w.edBias->isEnabled());
    QVERIFY(w.cbRelativePositionsIn->isEnabled());
    QVERIFY(!w.edRefAzimuth->isEnabled());
    w.cbCalibrationType->setCurrentText(QStringLiteral("3D"));
    QTRY_VERIFY(!w.edBias->isEnabled());
    w.Shared().SetButtonsEnabled({0, 1, 2, 3, 8});
    QTRY_VERIFY(w.cbCOMPort->isEnabled());
    QVERIFY(!w.edRefAzimuth->isEnabled());
}

void TstEmbeddedWindow::progressBeyondItsMaximum()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.window->Shared().SetProgress(400, 1000);
    QTRY_COMPARE(rig.window->sbProgress->maximum(), 400);
    QTRY_COMPARE(rig.window->sbProgress->value(), 400);
}

void TstEmbeddedWindow::startSendsTheRunsPayload()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    w.edRefAzimuth->setText(QStringLiteral("100.0"));
    w.seAccumulationTime->setTime(QTime(0, 0, 12));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return !s.calibrationStarts.isEmpty(); }, kLong));
    const QByteArray start = rig.device.snapshot().calibrationStarts.first();
    TKRYStartClbPayload p;
    std::memcpy(&p, start.constData(), sizeof p);
    // The azimuth less the declination in use; seconds; place and the decimal year of the date.
    QCOMPARE(p.RefAzimuth, 94.5f);
    QCOMPARE(int(p.AccumulationTime), 12);
    float c[4];
    std::memcpy(c, p.Coordinates, sizeof c);
    QCOMPARE(c[0], 48.25f);
    QCOMPARE(c[1], 11.5f);
    QCOMPARE(c[2], 500.0f);
    QCOMPARE(c[3], 2021.0f);
    QCOMPARE(rig.device.count(0x23), 1);
    QVERIFY(w.mResponse->toPlainText().contains(QStringLiteral("Mdec                   = 5.50\n")));
    QVERIFY(w.mResponse->toPlainText().startsWith(QStringLiteral("Latitude               = 48.25\n")));

    QVERIFY(rig.waitEnabled(w.tbAccept));
    QCOMPARE(rig.status(), QStringLiteral("Please, accept or deny calibration results!"));
    QVERIFY(w.mResponse->toPlainText().contains(QStringLiteral("%UsedPts   = 87\n")));
    // The device's verdict in words beside its raw lines.
    QVERIFY(w.mResponse->toPlainText().contains(
        QStringLiteral("The device reports that the calibration succeeded (Success = 1).\n")));
    w.tbAccept->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), QStringLiteral("Calibration results have been accepted!"), kLong);
    QVERIFY(rig.waitEnabled(w.tbStart));
    QCOMPARE(rig.device.count(0x2E), 1);
}

// Start on a line that sends every host frame back, and against a device that streams from its
// port's opening and whose stop takes effect late: the block, the acknowledgements and the
// result are the device's own frames, a data package right behind the block or as large as the
// result no part of them.
void TstEmbeddedWindow::startAmongOtherFrames_data()
{
    QTest::addColumn<int>("format"); // streamed from each opening of the port; -1: none
    QTest::addColumn<QStringList>("faults");
    const QString late = QStringLiteral("0xfe:linger=40*always");
    QTest::newRow("echoing line") << -1 << QStringList{"any:echo*always"};
    QTest::newRow("format 0, a data package right behind the block") << 0 << QStringList{late, "0x0b:hold"};
    QTest::newRow("format 15, the stop taking effect late") << 15 << QStringList{late};
    QTest::newRow("format 41, the stop taking effect late") << 41 << QStringList{late};
}

void TstEmbeddedWindow::startAmongOtherFrames()
{
    QFETCH(int, format);
    QFETCH(QStringList, faults);
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    rig.device.configure([&](TestDeviceEngine &e) {
        if (format >= 0)
            e.setAutoStart(format);
    });
    for (const QString &text : std::as_const(faults)) {
        TestDeviceFault f;
        QString error;
        QVERIFY2(TestDeviceFault::parse(text, &f, &error), qPrintable(error));
        rig.device.addFault(f);
    }
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY2(rig.waitEnabled(w.tbAccept), qPrintable(rig.status()));
    QCOMPARE(rig.status(), QStringLiteral("Please, accept or deny calibration results!"));
    const QString response = w.mResponse->toPlainText();
    QVERIFY2(response.contains(QStringLiteral("ClbType    = 23\nUsedPos    = 9\n%UsedPts   = 87\nSuccess    = 1\n")),
             qPrintable(response));
    QCOMPARE(rig.device.count(0x23), 1);
    w.tbAccept->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), QStringLiteral("Calibration results have been accepted!"), kLong);
    QCOMPARE(rig.device.snapshot().calibrationAccepted, 1);
}

void TstEmbeddedWindow::failedResultCannotBeAccepted()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationResult(stateRecord(0x23, 9, 87, 0, kTm, kHm0)); });
    const QByteArray blockBefore = rig.device.block();
    TMainWindow &w = *rig.window;
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    // The result comes with Exit alone, the device's verdict as the status and in the response.
    QVERIFY(rig.waitEnabled(w.tbExit));
    QTRY_VERIFY_WITH_TIMEOUT(w.mResponse->toPlainText().contains(QStringLiteral("Success    = 0\n")), kLong);
    const QString failed = QStringLiteral("The device reports that the calibration failed (Success = 0): it cannot be "
                                          "accepted.");
    QVERIFY(w.mResponse->toPlainText().contains(failed));
    QCOMPARE(rig.status(), failed);
    QVERIFY(!w.tbAccept->isEnabled());
    w.tbExit->trigger();
    QVERIFY(rig.waitEnabled(w.tbStart));
    QCOMPARE(rig.device.count(0x2E), 0);
    QCOMPARE(rig.device.block(), blockBefore);
}

// A click the tool bar still showed after the worker had moved on to other buttons neither
// reaches the worker nor takes those buttons away.
void TstEmbeddedWindow::lateClickIsNoClick()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationResult(stateRecord(0x23, 9, 87, 1, kTm, kHm0)); });
    TMainWindow &w = *rig.window;
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY(rig.waitEnabled(w.tbAccept));
    // The worker's next buttons, published before the tool bar's next refresh.
    w.Shared().SetButtonsEnabled({TClbSharedState::slotExit});
    QVERIFY(w.tbAccept->isEnabled());
    w.tbAccept->trigger();
    QCOMPARE(w.Shared().ButtonsMask(), quint16(1u << TClbSharedState::slotExit));
    QVERIFY(!w.FieldCalibrationThread()->DoAcceptClb.load());
    w.tbExit->trigger();
    QVERIFY(rig.waitEnabled(w.tbStart));
    QCOMPARE(rig.device.count(0x2E), 0);
}

// A step the worker publishes while the window draws the one before is shown whole by the next
// refresh, never half beside the older one. The step comes here from inside the drawing, through
// a control's own signal, at the moment a refresh that read the state piece by piece had read
// one part and not yet the other; what the window shows once that refresh is over must be one
// of the two steps.
void TstEmbeddedWindow::aRefreshShowsOneMoment_data()
{
    QTest::addColumn<bool>("duringTheButtons");
    QTest::newRow("while the bar is drawn") << false;
    QTest::newRow("while the buttons are set") << true;
}

void TstEmbeddedWindow::aRefreshShowsOneMoment()
{
    QFETCH(bool, duringTheButtons);
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    TClbSharedState &shared = w.Shared();
    QVERIFY(rig.waitEnabled(w.tbStart));
    QCOMPARE(w.sbProgress->value(), 0);
    const TClbStatePayload failed = recordOf<TClbStatePayload>(stateRecord(0x23, 9, 87, 0, kTm, kHm0));
    const QString verdict = ClbStateVerdict(failed).Text;
    const QString accumulating = QStringLiteral("Data are accumulating!");

    const auto shownNow = [&w, verdict] {
        QStringList shown;
        for (QAction *a : {w.tbGet, w.tbClear, w.tbRead, w.tbStart, w.tbNext, w.tbStopRun, w.tbFinish, w.tbAccept,
                           w.tbExit})
            if (a->isEnabled())
                shown << a->objectName();
        shown << w.sbStatusText->text() << QString::number(w.sbProgress->value())
              << (w.mResponse->toPlainText().contains(verdict) ? QStringLiteral("record") : QStringLiteral("no record"));
        return shown;
    };
    const QStringList waiting = {"tbStopRun", "tbExit", accumulating, "500", "no record"};
    const QStringList result = {"tbExit", verdict, "0", "record"};

    bool published = false;
    QStringList afterThatRefresh;
    const auto publishTheResult = [&] {
        if (published)
            return;
        published = true;
        // As the worker ends a wait: the bar back at its start, then the result with its
        // buttons and status.
        shared.SetProgressPosition(0);
        shared.PublishState(failed, true, {TClbSharedState::slotExit}, verdict);
        QMetaObject::invokeMethod(&w, [&] { afterThatRefresh = shownNow(); }, Qt::QueuedConnection);
    };
    if (duringTheButtons)
        connect(w.tbStopRun, &QAction::changed, &w, publishTheResult);
    else
        connect(w.sbProgress, &QProgressBar::valueChanged, &w, publishTheResult);

    shared.SetProgress(1000, 500);
    shared.SetButtonsEnabled({TClbSharedState::slotStopRun, TClbSharedState::slotExit});
    shared.SetStatusText(accumulating);
    QTRY_VERIFY_WITH_TIMEOUT(!afterThatRefresh.isEmpty(), kLong);
    QVERIFY2(afterThatRefresh == waiting || afterThatRefresh == result, qPrintable(afterThatRefresh.join(" | ")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), verdict, kLong);
    QCOMPARE(shownNow(), result);
}

void TstEmbeddedWindow::readFillsTheResponse_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("lines");
    QTest::newRow("3D") << "3D" << 22000;
    QTest::newRow("VG3D") << "VG3D" << 17600;
}

void TstEmbeddedWindow::readFillsTheResponse()
{
    QFETCH(QString, type);
    QFETCH(int, lines);
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationRawPoints(rawPoints()); });
    TMainWindow &w = *rig.window;
    w.cbCalibrationType->setCurrentText(type);
    QVERIFY(rig.waitEnabled(w.tbRead));
    w.tbRead->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.mResponse->blockCount() >= lines, kLong);
    QVERIFY(rig.waitEnabled(w.tbRead));
    // The block of points, then an empty line.
    QCOMPARE(w.mResponse->blockCount(), lines + 1);
    QCOMPARE(w.mResponse->document()->findBlockByNumber(1).text().left(5), QStringLiteral("    1"));
    QCOMPARE(w.mResponse->document()->findBlockByNumber(lines - 1).text().left(5),
             QString::number(lines - 1).rightJustified(5));
}

void TstEmbeddedWindow::portThatDoesNotOpen()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    w.cbCOMPort->addItem(QStringLiteral("/dev/telv-no-such-port"));
    w.cbCOMPort->setCurrentText(QStringLiteral("/dev/telv-no-such-port"));
    const qint64 before = rig.device.snapshot().bytesReceived;
    QVERIFY(rig.waitEnabled(w.tbGet));
    w.tbGet->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Cannot open COM-port! /dev/telv-no-such-port: No such file or directory"), kLong);
    // Start's own read of the block says the same cause.
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Start could not read the parameters through /dev/telv-no-such-port at 115200 "
                                             "baud: the port cannot be opened: No such file or directory."),
                              kLong);
    QCOMPARE(rig.device.snapshot().bytesReceived, before);
}

void TstEmbeddedWindow::startOnASilentDevice()
{
    // A port that opens and a device that never answers: each read goes through all its tries.
    TVistrelCOM::SetWaitTimeLimit(100);
    PtyPeer silent;
    QVERIFY(silent.ok());
    TMainWindow w;
    w.SerialName = silent.slaveName();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    QTRY_VERIFY(w.tbStart->isEnabled());
    const QString unread = QStringLiteral("through %1 at 115200 baud").arg(silent.slaveName());
    // Start reads the block again off the window's thread: the window answers at once and
    // says what it is doing, with nothing that talks to the port offered meanwhile.
    QElapsedTimer answered;
    answered.start();
    w.tbStart->trigger();
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    QCOMPARE(w.sbStatusText->text(), QStringLiteral("Start: reading the device's parameters %1 ...").arg(unread));
    QVERIFY(w.BlockReadRunning());
    QVERIFY(!w.tbStart->isEnabled() && !w.tbGet->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    // What was tried and what came of it; no report, no operation, and the window idle again.
    QCOMPARE(w.sbStatusText->text(),
             QStringLiteral("Start could not read the parameters %1: the device did not answer.").arg(unread));
    QVERIFY(w.tbStart->isEnabled() && w.tbGet->isEnabled());
    QVERIFY(!w.FieldCalibrationThread());
    QVERIFY(w.mResponse->toPlainText().isEmpty());
}

void TstEmbeddedWindow::silentDeviceIsGivenUpWithinTheBlocksTime()
{
    // The link's own waits and pauses: the read is bounded by the window, not by the test.
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(0);
    PtyPeer silent;
    QVERIFY(silent.ok());
    TMainWindow w;
    w.SerialName = silent.slaveName();
    // The bar counts the wait in hundredths of a second up to the bound: the block's time on
    // the line at 115200 baud and three periods of the slowest output, more than the link's
    // own 3 s there.
    const int bound = BlockAnswerWaitMs(115200);
    QCOMPARE(bound, 3179);
    // The read starts as the window is shown, and waits the bound for the reply once its request
    // is on the line. A clock started before the read cannot read less than that however fast
    // the machine; one started when the request is seen bounds the wait from above, with room
    // for a loaded machine.
    QElapsedTimer clock;
    clock.start();
    w.show();
    QVERIFY(w.BlockReadRunning());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    GuiHeartbeat beat;
    QCOMPARE(w.sbProgress->maximum(), (bound + 9) / 10);
    QTRY_VERIFY_WITH_TIMEOUT(silent.received().contains(testdevice::makeCommand(0x0B)), kLong);
    QElapsedTimer fromRequest;
    fromRequest.start();
    QTRY_VERIFY_WITH_TIMEOUT(w.sbProgress->value() > 0, kLong);
    QVERIFY(w.BlockReadRunning());
    const int early = w.sbProgress->value();
    QTRY_VERIFY_WITH_TIMEOUT(w.sbProgress->value() > early || !w.BlockReadRunning(), kLong);
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    // The bound the bar shows, not the link's 3 s; one wait, not the tries of two reads (half a
    // minute).
    QVERIFY2(clock.elapsed() >= bound, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(fromRequest.elapsed() < bound + 5000, qPrintable(QString::number(fromRequest.elapsed())));
    QVERIFY2(beat.longestGapMs() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(beat.longestGapMs())));
    QCOMPARE(w.sbProgress->value(), 0);
    QCOMPARE(w.sbStatusText->text(), QStringLiteral("The device's parameters could not be read through %1 at 115200 "
                                                    "baud: the device did not answer.")
                                         .arg(silent.slaveName()));
    QVERIFY(w.tbGet->isEnabled());
}

void TstEmbeddedWindow::closingWhileTheDeviceIsSilent_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("request");
    QTest::newRow("the opening's block read") << "opening" << 0x0B;
    QTest::newRow("Start's block read") << "start" << 0x0B;
    QTest::newRow("Get's state read") << "get" << 0x2A;
}

void TstEmbeddedWindow::closingWhileTheDeviceIsSilent()
{
    QFETCH(QString, reading);
    QFETCH(int, request);
    PtyPeer silent;
    QVERIFY(silent.ok());
    if (reading == QLatin1String("opening"))
        TVistrelCOM::SetWaitTimeLimit(0);
    TMainWindow w;
    w.SerialName = silent.slaveName();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (reading != QLatin1String("opening")) {
        // The opening's read given up quickly; the read the window is closed in waits the
        // link's whole 3 s, longer than the window may keep its thread.
        QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
        QTRY_VERIFY(w.tbStart->isEnabled());
        TVistrelCOM::SetWaitTimeLimit(0);
        (reading == QLatin1String("start") ? w.tbStart : w.tbGet)->trigger();
        if (reading == QLatin1String("start"))
            QVERIFY(w.BlockReadRunning());
        else
            QVERIFY(w.OperationRunning());
    } else {
        QVERIFY(w.BlockReadRunning());
    }
    GuiHeartbeat beat;
    // Inside the read: its request is on the line, and its reply waited for.
    const QByteArray frame = testdevice::makeCommand(quint8(request));
    QTRY_VERIFY_WITH_TIMEOUT(silent.received().contains(frame), kLong);
    QVERIFY(w.BlockReadRunning() || w.OperationRunning());
    QElapsedTimer answered;
    answered.start();
    w.close();
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    QVERIFY2(beat.longestGapMs() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(beat.longestGapMs())));
    // Nothing is left reading the port, and what the read would have given is dropped: what
    // the stopped thread queued before it ended reaches nothing when the loop turns again.
    QVERIFY(!w.BlockReadRunning());
    QVERIFY(!w.OperationRunning());
    const QString status = w.sbStatusText->text();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(!w.BlockReadRunning());
    QCOMPARE(w.sbStatusText->text(), status);
    QVERIFY(!w.mResponse->toPlainText().contains(QStringLiteral("Latitude")));
}

void TstEmbeddedWindow::closingEndsARunningOperation()
{
    Rig rig;
    QVERIFY(rig.start());
    rig.device.configure([](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, 120000); });
    TMainWindow &w = *rig.window;
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY2(rig.waitEnabled(w.tbStopRun), qPrintable(rig.status()));
    // Idle scheduling would leave the worker without a turn while anything else runs.
    QVERIFY(w.FieldCalibrationThread()->priority() != QThread::IdlePriority);
    const int stops = rig.device.count(0xFE);
    w.close();
    // The window has gone only once the operation has ended: its stop sent, its port closed.
    TFieldCalibrationThread *worker = w.FieldCalibrationThread();
    QVERIFY(worker);
    QVERIFY(worker->isFinished());
    QVERIFY(rig.device.waitForCommand(0xFE, kLong, stops + 1));
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, kLong));
}

// A 2D-2T start the device never acknowledges: while its tries go on, the status line says
// which try it is and Exit is offered; Exit ends the operation with the device's stop.
void TstEmbeddedWindow::startThatIsNotAcknowledged()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    rig.device.addFault(TestDeviceFault::forCode(0x22, TestDeviceFault::Action::Silence, -1));
    w.cbCalibrationType->setCurrentText(QStringLiteral("2D - 2T"));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    // A busy machine may show the test a later try first.
    const QRegularExpression trying(QStringLiteral("^Start: no acknowledgement yet, try ([2-9]|10) of 10$"));
    QTRY_VERIFY_WITH_TIMEOUT(trying.match(rig.status()).hasMatch(), kLong);
    QVERIFY(rig.waitEnabled(w.tbExit));
    const int stops = rig.device.count(0xFE);
    QElapsedTimer clock;
    clock.start();
    w.tbExit->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.OperationRunning(), kLong);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(rig.device.waitForCommand(0xFE, kLong, stops + 1));
    QVERIFY(rig.waitEnabled(w.tbStart));
    QVERIFY(!w.tbExit->isEnabled());
    QVERIFY(rig.device.count(0x22) < 10);
    // The stop written just before the port closed is the last the device took.
    QVERIFY(rig.device.waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, kLong));
    QCOMPARE(rig.device.commands().last(), quint8(0xFE));
}

// A frame of a run that comes damaged or not at all: once the idle buttons are back the status
// says what failed (of which position) and that the run has ended, never that work goes on. A
// result that comes in the place of an initial alignment the device never sent is the result.
void TstEmbeddedWindow::stepThatFailsIsSaid_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("accumulateMs"); // the device's
    QTest::addColumn<int>("seconds");      // the window's accumulation time
    QTest::addColumn<QString>("click");    // what the operator clicks on the way
    QTest::addColumn<QString>("status");   // once the idle buttons are back
    const QString ended = QStringLiteral(". The run has ended.");
    QTest::newRow("3D, the result damaged")
        << "3D" << "0x23:garble*always" << kAccumulateMs << 10 << QString()
        << "The device's result came damaged: its checksum is wrong" + ended;
    QTest::newRow("3D, no initial-alignment frame")
        << "3D" << "report:silence*always" << 60000 << 10 << QString()
        << "No initial-alignment frame within 5 s" + ended;
    QTest::newRow("2D - 2T, the first position's frame damaged")
        << "2D - 2T" << "0x2b:garble*always" << kAccumulateMs << 10 << "next"
        << "Position 1: the device's frame came damaged: its checksum is wrong" + ended;
    QTest::newRow("3D, the result in the place of the initial alignment")
        << "3D" << "report:silence*always" << 2000 << 2 << "accept"
        << QStringLiteral("Calibration results have been accepted!");
}

void TstEmbeddedWindow::stepThatFailsIsSaid()
{
    QFETCH(QString, type);
    QFETCH(QString, fault);
    QFETCH(int, accumulateMs);
    QFETCH(int, seconds);
    QFETCH(QString, click);
    QFETCH(QString, status);
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, accumulateMs); });
    TestDeviceFault f;
    QString error;
    QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
    rig.device.addFault(f);
    w.cbCalibrationType->setCurrentText(type);
    w.seAccumulationTime->setTime(QTime(0, 0, seconds));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    if (click == QLatin1String("next")) {
        QVERIFY2(rig.waitEnabled(w.tbNext), qPrintable(rig.status()));
        w.tbNext->trigger();
    } else if (click == QLatin1String("accept")) {
        QVERIFY2(rig.waitEnabled(w.tbAccept), qPrintable(rig.status()));
        QCOMPARE(rig.status(), QStringLiteral("Please, accept or deny calibration results!"));
        QVERIFY(w.mResponse->toPlainText().contains(QStringLiteral("%UsedPts   = 87\n")));
        w.tbAccept->trigger();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.OperationRunning(), kLong);
    QVERIFY(rig.waitEnabled(w.tbStart));
    QVERIFY(!w.tbExit->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(), status, kLong);
    if (click == QLatin1String("accept"))
        QCOMPARE(rig.device.snapshot().calibrationAccepted, 1);
}

// A 2D-2T start the device acknowledges 4 s late, past a try's wait: a later try's stop ends the
// run the device had begun, and the device acknowledges that stop. That answer is not the
// start's: the late acknowledgement is, and the run goes on to its positions, the answers
// still on their way passed over by the position's exchange.
void TstEmbeddedWindow::startAcknowledgedLate_data()
{
    QTest::addColumn<int>("late"); // how many of the start's acknowledgements come late; -1: all
    QTest::newRow("the first try's") << 1;
    QTest::newRow("every try's") << -1;
}

void TstEmbeddedWindow::startAcknowledgedLate()
{
    QFETCH(int, late);
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    rig.device.addFault(TestDeviceFault::forCode(0x22, TestDeviceFault::Action::Delay, late, 4000));
    w.cbCalibrationType->setCurrentText(QStringLiteral("2D - 2T"));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    QVERIFY2(rig.waitEnabled(w.tbNext), qPrintable(rig.status()));
    QCOMPARE(rig.status(), QStringLiteral("Select next relative position!"));
    // Every late acknowledgement has reached the line before the position is asked for.
    const auto delayed = [&rig](TestDeviceLogEntry::Direction d) {
        int n = 0;
        for (const TestDeviceLogEntry &e : rig.device.log())
            n += e.direction == d && e.meaning.startsWith(QLatin1String("fault 0x22:delay"));
        return n;
    };
    QTRY_VERIFY_WITH_TIMEOUT(delayed(TestDeviceLogEntry::ToHost) == delayed(TestDeviceLogEntry::Note)
                                 && delayed(TestDeviceLogEntry::Note) >= 1,
                             kLong);
    QVERIFY(rig.device.count(0x22) > 1);
    w.tbNext->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(w.mResponse->toPlainText().contains(QStringLiteral("CurrPos    = 1\n")), kLong);
    QVERIFY2(rig.waitEnabled(w.tbNext), qPrintable(rig.status()));
    QCOMPARE(rig.status(), QStringLiteral("Select next relative position!"));
    w.tbExit->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!w.OperationRunning(), kLong);
}

// A port another program holds is said as in use, in the words of a port that does not open.
void TstEmbeddedWindow::portHeldByAnotherProgram()
{
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    QSerialPort holder(rig.device.slaveName());
    QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    QVERIFY(rig.waitEnabled(w.tbGet));
    w.tbGet->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(rig.status(),
                              QStringLiteral("Cannot open COM-port! %1: %1 is in use by another program")
                                  .arg(rig.device.slaveName()),
                              kLong);
    QVERIFY(rig.waitEnabled(w.tbGet));
}

// The device goes away (its pseudo-terminal closed, as when it is unplugged or its program is
// killed) during a step or between positions: the step ends within seconds, the status names
// the link and its port, the idle buttons come back, and nothing goes round on the dead port.
void TstEmbeddedWindow::linkLostEndsTheStep_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("when");
    QTest::newRow("3D, accumulating") << "3D" << "accumulating";
    QTest::newRow("3D, calculating") << "3D" << "calculating";
    QTest::newRow("2D - 2T, accumulating a position") << "2D - 2T" << "accumulating";
    QTest::newRow("2D - 2T, between positions, Next") << "2D - 2T" << "next";
    QTest::newRow("2D - 2T, between positions, FinishClb") << "2D - 2T" << "finish";
    // Exit sends nothing but the run's last stop, which finds the line gone.
    QTest::newRow("2D - 2T, between positions, Exit") << "2D - 2T" << "exit";
    QTest::newRow("Zone 3D, between positions, Exit") << "Zone 3D" << "exit";
}

void TstEmbeddedWindow::linkLostEndsTheStep()
{
    QFETCH(QString, type);
    QFETCH(QString, when);
    Rig rig;
    QVERIFY(rig.start());
    TMainWindow &w = *rig.window;
    const bool calculating = when == QLatin1String("calculating");
    // Calculating: 0.8 s of bar, then a result that does not come.
    rig.device.configure([&](TestDeviceEngine &e) { e.setCalibrationTimes(kAlignMs, calculating ? 120000 : 60000); });
    w.cbCalibrationType->setCurrentText(type);
    w.seAccumulationTime->setTime(QTime(0, 0, calculating ? 1 : 30));
    QVERIFY(rig.waitEnabled(w.tbStart));
    w.tbStart->trigger();
    if (type == QLatin1String("3D")) {
        QVERIFY2(rig.waitEnabled(w.tbExit), qPrintable(rig.status()));
        if (calculating)
            QTRY_COMPARE_WITH_TIMEOUT(rig.status(), QStringLiteral("Data are calculating!"), kLong);
        rig.device.hangUp();
    } else {
        QVERIFY2(rig.waitEnabled(w.tbNext), qPrintable(rig.status()));
        if (when == QLatin1String("accumulating")) {
            w.tbNext->trigger();
            QVERIFY2(rig.waitEnabled(w.tbStopRun), qPrintable(rig.status()));
            rig.device.hangUp();
        } else {
            rig.device.hangUp();
            // Nothing is read while the run waits for the operator: the click meets the loss.
            (when == QLatin1String("next") ? w.tbNext : when == QLatin1String("exit") ? w.tbExit : w.tbFinish)->trigger();
        }
    }
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.status().contains(QStringLiteral("Link to the device lost")), 5000);
    // In the words every plug-in window uses: the port, then the system's word.
    const QString lost = QStringLiteral("Cannot read from COM-port! Link to the device lost on %1: ").arg(rig.device.slaveName());
    QVERIFY2(rig.status().startsWith(lost) && rig.status().size() > lost.size(), qPrintable(rig.status()));
    QVERIFY2(rig.waitEnabled(w.tbStart), qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!w.OperationRunning(), kLong);
    QVERIFY(!w.tbExit->isEnabled());
    // The three seconds that follow: under a tenth of a core, nothing going round on the port.
    const IdleSpan span = measureIdleSpan(3000);
    QVERIFY2(span.underATenthOfACore(),
             qPrintable(QStringLiteral("%1 ms of processor in %2 ms").arg(span.cpuMs).arg(span.elapsedMs)));
    QVERIFY(rig.status().contains(QStringLiteral("Link to the device lost")));
}

// Save response: the dialog adds ".log" itself, so that its question names the file that will
// be written; a save that fails says so with the system's cause.
void TstEmbeddedWindow::saveResponse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("asked");  // the question's file, or the failure's words
    QTest::addColumn<bool>("written");
    QTest::newRow("resp where resp.log lies, kept") << "resp" << false << "resp.log already exists" << false;
    QTest::newRow("resp where resp.log lies, replaced") << "resp" << true << "resp.log already exists" << true;
    QTest::newRow("new name") << "day2" << false << QString() << true;
    QTest::newRow("a folder that is a file") << "blocker/resp" << false << "not saved to" << false;
}

void TstEmbeddedWindow::saveResponse()
{
    QFETCH(QString, typed);
    QFETCH(bool, replace);
    QFETCH(QString, asked);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old(48, 'o');
    for (const char *name : {"resp.log", "blocker"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), qint64(old.size()));
    }
    PtyPeer silent;
    QVERIFY(silent.ok());
    TMainWindow w;
    w.SerialName = silent.slaveName();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(!w.BlockReadRunning(), kLong);
    w.AddResponseLine(QStringLiteral("line one"));

    // The operator: types the name, answers a question as the row says, reads a failure.
    QString said;
    bool typedIn = false;
    QTimer op;
    QObject::connect(&op, &QTimer::timeout, [&] {
        QWidget *top = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(top)) {
            said = box->text();
            QAbstractButton *answer = box->button(QMessageBox::No)
                                          ? box->button(replace ? QMessageBox::Yes : QMessageBox::No)
                                          : box->buttons().value(0);
            if (answer)
                answer->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(top)) {
            if (typedIn) {
                dialog->reject();
                return;
            }
            typedIn = true;
            dialog->setDirectory(dir.path());
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(typed);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    op.start(20);
    w.tbSaveResponse->trigger();
    op.stop();
    QVERIFY(typedIn);
    if (asked.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(asked), qPrintable(said));
    QFile f(dir.filePath(typed + QStringLiteral(".log")));
    if (typed == QLatin1String("resp")) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), written ? QByteArray("line one\r\n") : old);
    } else if (written) {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("line one\r\n"));
    } else {
        QVERIFY(!f.exists());
        QVERIFY2(said.contains(QStringLiteral("blocker")), qPrintable(said));
    }
    // No name the operator did not give.
    QVERIFY(!QFileInfo::exists(dir.filePath(typed)));
}

QTEST_MAIN(TstEmbeddedWindow)
#include "tst_embeddedwindow.moc"
