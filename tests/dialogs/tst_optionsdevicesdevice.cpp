// "Devices options..." against the test device: the parameter update fills the dialog, the
// operator changes one field on each tab, OK, and the load writes the block; the device then
// holds exactly those bytes changed.

#include "widgets/hexspinbox.h"
#include "app/mainwindow.h"
#include "dialogs/optionsdevices.h"
#include "dialogs/optionsdevicesform.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/dialogs/dialogfixture.h"
#include "tests/kernel/kernelfixture.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtTest>

using namespace appfixture;
using Transport = TestDeviceHost::Transport;

class TstOptionsDevicesDevice : public QObject
{
    Q_OBJECT

private slots:
    void oneFieldPerTab();
};

void TstOptionsDevicesDevice::oneFieldPerTab()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    bool started = false;
    TestDeviceHost *host = hosts.start(Transport::Pty, &started);
    QVERIFY2(started, qPrintable(host->errorString()));
    // Over the pseudo-terminal, which spares the Ethernet chip's wait after the load (the
    // application's device command tests time that wait).
    // A block whose every shown widget holds it as it is: values inside the lists and ranges
    // (the communication mode as a load over the serial link sets it).
    host->configure([](TestDeviceEngine &e) {
        e.setBlockByte(ParamOffset::mb_IMU_Port, 1);
        e.setBlockByte(985, 1);  // Ext_GNSS_COM_bps: the first item
        e.setBlockByte(1253, 0); // communication_mode
        e.setBlockByte(1534, 2); // MARK_timeguard: the period's minimum
        e.setBlockByte(1538, 1); // PPS_period: the first item
        e.setBlockByte(1547, 5); // GNSS_COM3_bps: 115200
    });
    auto window = std::make_unique<MainWindow>(int(ptINS));
    kernelfixture::useDevice(*window->kernel(), *host);
    window->kernel()->setSettleBound(kernelfixture::kShortSettleMs);
    window->kernel()->settings()->setU8(ParamOffset::COM1_bps_TELV, 7);
    const QByteArray before = host->block();
    QCOMPARE(before.size(), 2048);

    // Values none of which the device holds already.
    struct Change
    {
        int offset;
        QByteArray bytes;
    };
    QList<Change> expected;
    QStringList tabsSeen;
    prompts.dialogResults = {1};
    prompts.onDialog = [&](QDialog *d) {
        auto dialog = qobject_cast<OptionsDevices *>(d);
        QVERIFY(dialog);
        Ui_OptionsDevices &u = *dialog->form();
        for (int i = 0; i < u.optionsDeviceTabs->count(); ++i)
            tabsSeen << u.optionsDeviceTabs->widget(i)->objectName();
        const float latitude = before.mid(218, 4) == QByteArray("\x00\x00\x48\x41", 4) ? 13.5f : 12.5f;
        u.Latitude->setValue(latitude);
        QByteArray lat(4, 0);
        qToLittleEndian(latitude, lat.data());
        expected << Change{218, lat};
        const int fgps = quint8(before[1588]) == 7 ? 8 : 7;
        u.Fgps_SB->setValue(fgps);
        expected << Change{1588, QByteArray(1, char(fgps))};
        const int hbar = quint8(before[1557]) == 37 ? 38 : 37;
        u.STD_h_bar_DSB->setValue(hbar / 100.0);
        expected << Change{1557, QByteArray(1, char(hbar))};
        const int vh = quint8(before[1503]) == 42 ? 43 : 42;
        u.STD_Vh_ext_DSB_INS->setValue(vh / 100.0);
        expected << Change{1503, QByteArray(1, char(vh))};
        const int pdu = quint8(before[1136]) == 0x33 ? 0x34 : 0x33;
        u.CAN_1_PDU_Format_HSB->setValue(pdu);
        expected << Change{1136, QByteArray(1, char(pdu))};
        const int offset = qFromLittleEndian<quint16>(before.constData() + 1532) == 123 ? 124 : 123;
        u.markOffset_SB->setValue(offset);
        QByteArray off(2, 0);
        qToLittleEndian(quint16(offset), off.data());
        expected << Change{1532, off};
        dialog->accept();
    };
    window->action(QStringLiteral("actionOptionsDevices"))->trigger();
    QVERIFY(QTest::qWaitFor([&] { return window->action(QStringLiteral("actionOptionsTest"))->isEnabled(); }, 60000));
    QCOMPARE(prompts.dialogsShown.size(), 1);
    QCOMPARE(tabsSeen, (QStringList{"telvTab", "gnssReceiverTab", "airDataTab", "ExternalSensorTab", "CAN_COM_Tab",
                                    "TriggersTab"}));
    QCOMPARE(prompts.texts(), QStringList{"Parameters were successfully loaded!"});

    QByteArray wanted = before;
    for (const Change &c : expected)
        wanted.replace(c.offset, c.bytes.size(), c.bytes);
    const QByteArray after = host->block();
    QStringList diff;
    for (int i = 0; i < 2048; ++i)
        if (after[i] != wanted[i]) {
            const ParamField *f = deviceBlockFields().at(i);
            diff << QStringLiteral("%1 %2: %3 (was %4, wanted %5)")
                        .arg(i)
                        .arg(f ? f->name : "?")
                        .arg(quint8(after[i]))
                        .arg(quint8(before[i]))
                        .arg(quint8(wanted[i]));
        }
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QStringLiteral("; "))));
    window.reset();
    hosts.release();
}

QTEST_MAIN(TstOptionsDevicesDevice)
#include "tst_optionsdevicesdevice.moc"
