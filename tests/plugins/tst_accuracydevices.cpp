#include "plugins/accuracy/tfdeviceproperties.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include "tests/plugins/accuracyrecorder.h"
#include "tests/plugins/guiheartbeat.h"
#include "tests/plugins/ptypeer.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdevicepty.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QtTest>

#include <cstring>
#include <memory>

// The device list against test devices on pseudo-terminals: the scan, its names, records and
// cues, the stop at a silent device, the dialog answering and cancelling while a device is
// silent; the rows and OK; the coil controller's commands.

namespace {

constexpr int kIdn = 2040;
constexpr int kDeviceName = 610;
constexpr int kTNominal0 = 10;
constexpr int kTNominal18 = 482;
constexpr int kLong = 60000;

bool scanEnded(const TFDeviceProperties &dialog)
{
    return QTest::qWaitFor([&] { return !dialog.ScanRunning(); }, kLong);
}

void putText(QByteArray &block, int at, const QByteArray &text)
{
    QByteArray field = text.left(8);
    field.append(QByteArray(8 - field.size(), '\0'));
    block.replace(at, 8, field);
}

} // namespace

class TstAccuracyDevices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scan();
    void scanStopsAtSilentDevice();
    void scanOfASilentDeviceAnswers_data();
    void scanOfASilentDeviceAnswers();
    void rowsAndOk();
    void loadRecordToDevice_data();
    void loadRecordToDevice();
    void coilCommands_data();
    void coilCommands();
    void coilControllerLine();
    void coilControllerGone();
};

void TstAccuracyDevices::init()
{
    // The link's own waits: a device that answers late on a busy machine is still heard, not
    // tried again. The cases of a device that never answers set their own.
    TVistrelCOM::SetWaitTimeLimit(0);
    // The exchanges' and the coil controller's pauses are timed by the accuracy window's tests.
    SetPauseLimit(10);
}

void TstAccuracyDevices::cleanup()
{
    SetPauseLimit(0);
}

void TstAccuracyDevices::scan()
{
    Recorder rec;
    std::unique_ptr<TestDeviceHost> devices[3];
    const QByteArray idn[3] = {"FIRST001", "", "THIRD"};
    const QByteArray deviceName[3] = {"NAMEONE", "DEVNAME2", "NAME3"};
    for (int i = 0; i < 3; ++i) {
        devices[i] = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
        QVERIFY(devices[i]->start());
        devices[i]->configure([&, i](TestDeviceEngine &e) {
            QByteArray b = TestDeviceEngine::defaultBlock();
            putText(b, kIdn, idn[i]);
            putText(b, kDeviceName, deviceName[i]);
            for (int k = 0; k < 9; ++k)
                qToLittleEndian<qint16>(qint16(-300 + 100 * i + k), b.data() + (k == 0 ? kTNominal0 : kTNominal18 + 2 * (k - 1)));
            e.setBlock(b);
            e.setFirmwareText(QByteArray("FW 9.") + QByteArray::number(i));
        });
    }
    TFDeviceProperties dialog;
    dialog.DeviceNum->setValue(3);
    for (int i = 0; i < 3; ++i)
        dialog.mas_ComBox_Port[i]->setEditText(devices[i]->slaveName());
    const double before = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(QDateTime::currentDateTime()) / 86400000.0;
    QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY(scanEnded(dialog));

    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(dialog.mas_name_Vistrel[0]->text(), QStringLiteral("FIRST001"));
    QCOMPARE(dialog.mas_name_Vistrel[1]->text(), QStringLiteral("DEVNAME2"));
    QCOMPARE(dialog.mas_name_Vistrel[2]->text(), QStringLiteral("THIRD"));
    QVERIFY(dialog.KRYOK->isEnabled());
    QVERIFY(dialog.KRYScan->isEnabled());
    // One "complete" a firmware read; the block reads are silent.
    QCOMPARE(rec.sounds, QStringList(3, QStringLiteral("complete-success.wav")));
    for (int i = 0; i < 3; ++i) {
        const TPrmData &prm = dialog.PrmData[i];
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&prm.Params), 2048), devices[i]->block());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&prm.DeviceInfo), 166), devices[i]->snapshot().deviceInfo);
        QCOMPARE(QByteArray(prm.FirmVer), QByteArray("FW 9.") + QByteArray::number(i));
        QCOMPARE(prm.OutputDataFormat, quint8(0));
        QVERIFY(prm.CreationDate >= before - 1e-6 && prm.CreationDate < before + 1.0 / 24);
        QCOMPARE(dialog.mas_ComPort_all[i].Port, QStringLiteral("\\\\.\\") + devices[i]->slaveName());
        QCOMPARE(dialog.mas_ComPort_all[i].Rate, quint32(115200));
    }
    // The nominal temperatures of the last device read.
    for (int k = 0; k < 9; ++k)
        QCOMPARE(dialog.Termonominal[k], qint16(-300 + 200 + k));
}

void TstAccuracyDevices::scanStopsAtSilentDevice()
{
    Recorder rec;
    std::unique_ptr<TestDeviceHost> devices[3];
    for (int i = 0; i < 3; ++i) {
        devices[i] = std::make_unique<TestDeviceHost>(TestDeviceHost::Transport::Pty);
        QVERIFY(devices[i]->start());
    }
    devices[1]->addFault(TestDeviceFault::make(TestDeviceFault::Selector::AnyReply, TestDeviceFault::Action::Silence, -1));
    // The silent row's ten tries each wait this out; an answering row's late reply would only
    // cost it another try.
    TVistrelCOM::SetWaitTimeLimit(150);
    TFDeviceProperties dialog;
    dialog.DeviceNum->setValue(3);
    for (int i = 0; i < 3; ++i)
        dialog.mas_ComBox_Port[i]->setEditText(devices[i]->slaveName());
    QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY(scanEnded(dialog));
    // The box names the row's port and rate, and what went wrong.
    QCOMPARE(rec.boxes, QStringList{QStringLiteral("The device did not answer on %1 at %2 baud: it did not send its "
                                                   "parameter block.")
                                        .arg(devices[1]->slaveName(), dialog.mas_ComBox_Baud[1]->currentText())});
    QCOMPARE(dialog.mas_name_Vistrel[0]->text(), QStringLiteral("TESTDEV1"));
    QCOMPARE(dialog.mas_name_Vistrel[1]->text(), QStringLiteral("No Name"));
    QCOMPARE(dialog.mas_name_Vistrel[2]->text(), QStringLiteral("No Name"));
    QVERIFY(!dialog.KRYOK->isEnabled());
    QVERIFY(dialog.KRYScan->isEnabled());
    QCOMPARE(rec.sounds.size(), 1);
    // The scan ended at the silent row: the third device was never asked.
    QCOMPARE(devices[2]->count(0x0B), 0);
}

void TstAccuracyDevices::scanOfASilentDeviceAnswers_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("Cancel") << false;
    QTest::newRow("dialog closed") << true;
}

void TstAccuracyDevices::scanOfASilentDeviceAnswers()
{
    QFETCH(bool, closed);
    // The link's whole 3 s a try: the scan would hold a window half a minute on its thread.
    TVistrelCOM::SetWaitTimeLimit(0);
    Recorder rec;
    TestDeviceHost first(TestDeviceHost::Transport::Pty);
    QVERIFY(first.start());
    PtyPeer silent;
    QVERIFY(silent.ok());
    TFDeviceProperties dialog;
    dialog.DeviceNum->setValue(3);
    dialog.mas_ComBox_Port[0]->setEditText(first.slaveName());
    dialog.mas_ComBox_Port[1]->setEditText(silent.slaveName());
    dialog.mas_ComBox_Port[2]->setEditText(first.slaveName());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    GuiHeartbeat beat;
    QElapsedTimer answered;
    answered.start();
    QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    // The first row read, the second asked on its own thread: the dialog says which, and the
    // Scan button is its Cancel meanwhile; the rows stay as they are.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.ScanStatus->text(),
                              QStringLiteral("Reading device 2 of 3 on %1 at 115200 baud ...").arg(silent.slaveName()),
                              kLong);
    QCOMPARE(dialog.mas_name_Vistrel[0]->text(), QStringLiteral("TESTDEV1"));
    QVERIFY(dialog.ScanRunning());
    QCOMPARE(dialog.KRYScan->text(), QStringLiteral("Cancel"));
    QVERIFY(dialog.KRYScan->isEnabled());
    QVERIFY(!dialog.KRYOK->isEnabled());
    QVERIFY(!dialog.DeviceNum->isEnabled() && !dialog.mas_ComBox_Port[1]->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(silent.received().contains(testdevice::makeCommand(0x0B)), kLong);
    answered.restart();
    if (closed)
        dialog.reject();
    else
        QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY2(answered.elapsed() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(answered.elapsed())));
    QVERIFY2(beat.longestGapMs() < kHeldBySilentDeviceAtMostMs, qPrintable(QString::number(beat.longestGapMs())));
    // Cancelled where it was: no box, the row asked and the ones after it without a name, and
    // the third device never asked.
    QVERIFY(!dialog.ScanRunning());
    QCOMPARE(rec.boxes, QStringList());
    QCOMPARE(dialog.mas_name_Vistrel[1]->text(), QStringLiteral("No Name"));
    QCOMPARE(dialog.mas_name_Vistrel[2]->text(), QStringLiteral("No Name"));
    QCOMPARE(first.count(0x0B), 1);
    QVERIFY(!dialog.KRYOK->isEnabled());
    QCOMPARE(dialog.KRYScan->text(), QStringLiteral("Scan"));
    QVERIFY(dialog.KRYScan->isEnabled() && dialog.DeviceNum->isEnabled() && dialog.mas_ComBox_Port[1]->isEnabled());
    QVERIFY(dialog.ScanStatus->text().isEmpty());
}

void TstAccuracyDevices::rowsAndOk()
{
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    TFDeviceProperties dialog;
    dialog.ProgramType = 60;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.cbHCC->isVisible());
    QVERIFY(dialog.mas_name_Vistrel[0]->isVisible());
    QVERIFY(!dialog.mas_name_Vistrel[1]->isVisible());
    dialog.mas_ComBox_Port[0]->setEditText(device.slaveName());
    QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY(scanEnded(dialog));
    QVERIFY(dialog.KRYOK->isEnabled());
    // A change of the count asks for a new scan.
    dialog.DeviceNum->setValue(2);
    QVERIFY(!dialog.KRYOK->isEnabled());
    QVERIFY(dialog.mas_name_Vistrel[1]->isVisible());
    dialog.DeviceNum->setValue(1);
    QTest::mouseClick(dialog.KRYScan, Qt::LeftButton);
    QVERIFY(scanEnded(dialog));
    dialog.mas_name_Vistrel[0]->setText(QStringLiteral("  my device  "));
    QTest::mouseClick(dialog.KRYOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.mas_name_Vistrel[0]->text(), QStringLiteral("  my device"));

    TFDeviceProperties telv;
    telv.show();
    QVERIFY(QTest::qWaitForWindowExposed(&telv));
    QVERIFY(telv.cbHCC->isVisible());
    QVERIFY(!telv.ComHCC->isVisible());
    telv.cbHCC->setChecked(true);
    QVERIFY(telv.ComHCC->isVisible());
    QCOMPARE(telv.BaudHCC->currentText(), QStringLiteral("38400"));
}

void TstAccuracyDevices::loadRecordToDevice_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("display");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("told") << false << true << QStringList{"Parameters were loaded successfull!"}
                          << QStringList{"complete-success.wav"};
    QTest::newRow("quiet") << false << false << QStringList() << QStringList{"complete-success.wav"};
    QTest::newRow("device silent") << true << true << QStringList{"Cannot open COM-port!"} << QStringList();
}

void TstAccuracyDevices::loadRecordToDevice()
{
    QFETCH(bool, silent);
    QFETCH(bool, display);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, sounds);
    Recorder rec;
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    if (silent) {
        device.addFault(TestDeviceFault::make(TestDeviceFault::Selector::AnyReply, TestDeviceFault::Action::Silence, -1));
        // No answer can come late: each of the ten tries need only bound its writes.
        TVistrelCOM::SetWaitTimeLimit(60);
    }
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    QByteArray block = TestDeviceEngine::defaultBlock();
    putText(block, kIdn, "LOADED01");
    std::memcpy(&prm.Params, block.constData(), sizeof prm.Params);
    TFDeviceProperties dialog;
    QCOMPARE(dialog.LoadPrmToKRY(prm, QStringLiteral("\\\\.\\") + device.slaveName(), 115200, display), !silent);
    QCOMPARE(rec.boxes, boxes);
    QCOMPARE(rec.sounds, sounds);
    if (!silent)
        QCOMPARE(device.block(), block);
}

void TstAccuracyDevices::coilCommands_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("0") << 0.0 << QStringList{"X20000", "Y0", "Z46000"};
    QTest::newRow("90") << 90.0 << QStringList{"X0", "Y-20000", "Z46000"};
    // 20000 x cos 45 = 14142.14
    QTest::newRow("45") << 45.0 << QStringList{"X14142", "Y-14142", "Z46000"};
    QTest::newRow("180") << 180.0 << QStringList{"X-20000", "Y0", "Z46000"};
    QTest::newRow("270") << 270.0 << QStringList{"X0", "Y20000", "Z46000"};
    // 20000 x cos 60 = 10000 exactly but for rounding; 20000 x sin 60 = 17320.51
    QTest::newRow("60") << 60.0 << QStringList{"X10000", "Y-17321", "Z46000"};
}

void TstAccuracyDevices::coilCommands()
{
    QFETCH(double, angle);
    QFETCH(QStringList, commands);
    QCOMPARE(TFDeviceProperties::HelmholtsCoilsCommands(angle), commands);
}

void TstAccuracyDevices::coilControllerLine()
{
    Recorder rec;
    PtyPeer controller;
    QVERIFY(controller.ok());
    TFDeviceProperties dialog;
    std::unique_ptr<QSerialPort> port(
        TVistrelCOM::InitCom(controller.slaveName(), TFDeviceProperties::kCoilControllerBaud, false));
    QVERIFY(port);
    QCOMPARE(testDeviceTerminalRate(controller.masterFd()), 38400);
    for (const QString &c : TFDeviceProperties::HelmholtsCoilsCommands(90))
        QVERIFY(dialog.SendHelmholtsCoils(port.get(), c));
    QTRY_COMPARE_WITH_TIMEOUT(controller.received(), QByteArray("X0\rY-20000\rZ46000\r"), 5000);
    QCOMPARE(rec.boxes, QStringList());
}

void TstAccuracyDevices::coilControllerGone()
{
    Recorder rec;
    PtyPeer controller;
    TFDeviceProperties dialog;
    std::unique_ptr<QSerialPort> port(TVistrelCOM::InitCom(controller.slaveName(), 38400, false));
    QVERIFY(port);
    controller.hangUp();
    QVERIFY(!dialog.SendHelmholtsCoils(port.get(), QStringLiteral("X0")));
    QVERIFY(!port->isOpen());
    // The text and, after it, what was written where, and the system's word.
    QCOMPARE(rec.boxes.size(), 1);
    const QString told = QStringLiteral("Cannot write to COM-port!\n%1: the command \"X0\" could not be written: ")
                             .arg(port->portName());
    QVERIFY2(rec.boxes[0].startsWith(told) && rec.boxes[0].size() > told.size(), qPrintable(rec.boxes[0]));
}

QTEST_MAIN(TstAccuracyDevices)
#include "tst_accuracydevices.moc"
