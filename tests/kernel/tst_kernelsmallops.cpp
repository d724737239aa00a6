// The small device operations, the GNSS receiver, list, magnetic calibration and COM1 baud-rate
// chains end to end against the test device.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>

using namespace kernelfixture;
using Action = TestDeviceFault::Action;

namespace {

constexpr int kExternalAlAngles = 994;

// Widens the logged codes to int so that they compare directly with the QList<int> columns and
// literals the tests use.
QList<int> ints(const QList<quint8> &codes)
{
    QList<int> out;
    for (quint8 c : codes)
        out << c;
    return out;
}

// Each char goes through quint8, so a byte such as 0xFF becomes 255 even where char is signed.
QList<quint8> bytesOf(const QByteArray &b)
{
    QList<quint8> out;
    for (char c : b)
        out << quint8(c);
    return out;
}

// A device frame as the device sends it: type 1, identifier 0, sum over type to payload.
QByteArray deviceFrame(const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0xAA)).append(char(0x55)).append(char(0x01)).append('\0');
    // The length counts everything but the AA 55 mark and the checksum's place is included: four
    // bytes for type, identifier and length, the payload, and two for the checksum. The payload 04
    // 01 02 03 gives 4 + 6 = 10, stored low byte first as 0A 00.
    const int length = int(payload.size()) + 6;
    f.append(char(length & 0xFF)).append(char(length >> 8));
    f.append(payload);
    quint16 sum = 0;
    // The sum skips the two mark bytes and has to be taken before the checksum itself is appended.
    // For the payload 04 01 02 03 it is 01 + 0A + 04 + 01 + 02 + 03 = 0x15.
    for (int i = 2; i < f.size(); ++i)
        sum = quint16(sum + quint8(f.at(i)));
    f.append(char(sum & 0xFF)).append(char(sum >> 8));
    return f;
}

} // namespace

// QtTest runs init and cleanup around each data row, so a row gets its test device from init and
// builds its own PKernel. A typical test plants a fault or configures the device, opens the link,
// runs one chain with runAndWait, and then checks three things: the completion's result, the exact
// list of command codes the device logged, and the state left in device and kernel. The *_data
// slots supply the rows for the slot of the same name.
class TstKernelSmallOps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchesDuringARun_data();
    void switchesDuringARun();
    void switchWithoutARun();
    void heaveStandFrame_data();
    void heaveStandFrame();
    void shortChains_data();
    void shortChains();
    void bootJumpWaitsTwoSeconds();

    void gnssValidModels_data();
    void gnssValidModels();
    void gnssModel();

    void listsWrittenAndReadBack_data();
    void listsWrittenAndReadBack();
    void listStatus_data();
    void listStatus();
    void listReadOfWrongCount();

    void wmmImageRoundTrip();
    void clearMagFieldClb_data();
    void clearMagFieldClb();
    void clearingFileNeverReplacesAnEarlierOne();
    void clearingFileStaysInTheDataFolder();
    void clearMagAxesAlignment_data();
    void clearMagAxesAlignment();

    void changeCom1OverPty();
    void changeCom1Refused();
    void checkCom1FindsTheDevice();
    void checkCom1SilentDevice();
    void checkCom1PortThatDoesNotOpen();

private:
    void openTcp(PKernel &k);
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

// A failed check here makes QtTest skip the test function for that row, so the tests can rely on a
// listening device.
void TstKernelSmallOps::init()
{
    // The result comes back through a flag because the returned host is still needed on failure,
    // for its error text.
    bool started = false;
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY2(started, qPrintable(m_device->errorString()));
}

// The host belongs to m_hosts and m_device only borrows it, so the pointer is dropped as soon as
// the hosts are released.
void TstKernelSmallOps::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

// The port comes from the running host, so this can only be called after init. Tests that need a
// pty, or that leave opening the link to the chain itself, do not use it.
void TstKernelSmallOps::openTcp(PKernel &k)
{
    useTcp(k, m_device->port());
    QVERIFY2(k.openDevice(), qPrintable(k.deviceErrorString()));
}

// --- switches ---------------------------------------------------------------------------------

void TstKernelSmallOps::switchesDuringARun_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("clbState"); // -1: left as it was (7)
    QTest::newRow("switchGnssOn") << "switchGnssOn" << 0x71 << -1;
    QTest::newRow("switchGnssOff") << "switchGnssOff" << 0x72 << -1;
    // Among these rows only startVG3DClb and stopOdometerClb are expected to change clbStateFlag,
    // to 0 and 1. The test starts from 7, which is neither, so both a missing change and an
    // unwanted one show up.
    QTest::newRow("startVG3DClb") << "startVG3DClb" << 0x26 << 0;
    QTest::newRow("stopVG3DClb") << "stopVG3DClb" << 0x27 << -1;
    QTest::newRow("startOdometerClb") << "startOdometerClb" << 0x28 << -1;
    QTest::newRow("stopOdometerClb") << "stopOdometerClb" << 0x29 << 1;
    QTest::newRow("pppSeedStore") << "pppSeedStore" << 0xB6 << -1;
    QTest::newRow("pppSeedRestore") << "pppSeedRestore" << 0xB7 << -1;
    QTest::newRow("pppSeedClear") << "pppSeedClear" << 0xB8 << -1;
    QTest::newRow("stopMagAutoClb") << "stopMagAutoClb" << 0x3B << -1;
}

// The data rows carry a method name as text and this table turns it into a call. A name that is
// not in the table calls nothing, and the test then fails while waiting for the code, so a new row
// needs an entry here too.
static void callSwitch(PKernel &k, const QString &name)
{
    static const QList<QPair<const char *, void (PKernel::*)()>> table = {
        {"switchGnssOn", &PKernel::switchGnssOn},       {"switchGnssOff", &PKernel::switchGnssOff},
        {"startVG3DClb", &PKernel::startVG3DClb},       {"stopVG3DClb", &PKernel::stopVG3DClb},
        {"startOdometerClb", &PKernel::startOdometerClb}, {"stopOdometerClb", &PKernel::stopOdometerClb},
        {"pppSeedStore", &PKernel::pppSeedStore},       {"pppSeedRestore", &PKernel::pppSeedRestore},
        {"pppSeedClear", &PKernel::pppSeedClear},       {"stopMagAutoClb", &PKernel::stopMagAutoClb},
    };
    for (const auto &row : table)
        if (name == QLatin1String(row.first))
            (k.*row.second)();
}

void TstKernelSmallOps::switchesDuringARun()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(int, clbState);

    m_device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setReportKind(TestDeviceReportKind::None);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    // The device streams as in a run, and some chain has its step armed.
    k.data()->currentData.runFlag = 1;
    k.data()->currentData.clbStateFlag = 7;
    // The command goes straight over the link and not through a kernel chain. That leaves no step
    // armed and makes 0x52 the first entry in the device's log.
    QVERIFY(k.device()->sendCommand(0x52));
    // Three packages prove that the output is really flowing before the switch is called;
    // otherwise the later check for an undisturbed stream would mean little.
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= 3; }, 2000));
    QSignalSpy stops(&k, &PKernel::completeRunStop);

    callSwitch(k, name);
    QVERIFY(m_device->waitForCommand(code, 1000));
    // The exact list matters: the 0xFE that opens the chains in other tests must not appear
    // between the two codes, because a switch may not interrupt the run.
    QCOMPARE(ints(m_device->commands()), QList<int>({0x52, code}));
    QCOMPARE(int(k.data()->currentData.clbStateFlag), clbState < 0 ? 7 : clbState);
    // The output goes on: no stop, no chain.
    QVERIFY(stops.isEmpty());
    QVERIFY(!k.isStepArmed());
    // The device's package count is cumulative, so the stream is judged by three more packages
    // than at this moment, not by a fixed total.
    const int sent = m_device->snapshot().dataPackagesSent;
    QVERIFY(m_device->waitFor([sent](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= sent + 3; }, 2000));
    QCOMPARE(int(k.data()->currentData.runFlag), 1);
    // The flag was raised by hand above, without a run chain that would lower it, so it is taken
    // back by hand.
    k.data()->currentData.runFlag = 0;
}

void TstKernelSmallOps::switchWithoutARun()
{
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    k.data()->currentData.clbStateFlag = 0;
    k.stopOdometerClb();
    k.switchGnssOn();
    // 0x71 was sent last, so once it has arrived the 0x29 before it is in the log as well and the
    // list can be compared.
    QVERIFY(m_device->waitForCommand(0x71, 1000));
    QCOMPARE(ints(m_device->commands()), QList<int>({0x29, 0x71}));
    // The state stays until a start of the VG3D calibration.
    QCOMPARE(int(k.data()->currentData.clbStateFlag), 1);
    k.startVG3DClb();
    // No wait is needed here: the flag changes inside the call itself, not on an answer from the
    // device.
    QCOMPARE(int(k.data()->currentData.clbStateFlag), 0);
}

// --- heave stand and boot jumps ---------------------------------------------------------------

void TstKernelSmallOps::heaveStandFrame_data()
{
    QTest::addColumn<int>("amplitude");
    QTest::addColumn<float>("period");
    // Layout of the expected bytes: AA 55, type 01 and 00, length 0B 00 (five payload bytes + 6),
    // the code 22, the amplitude as a signed 16-bit value, the period in hundredths of a second,
    // and the checksum, each number low byte first. In the first row 100 is 64 00 and 2.5 s is
    // 250, FA 00. fromHex passes over the blanks in the strings.
    QTest::addColumn<QByteArray>("frame");
    // Sum of bytes 2..10: 01 + 0B + 22 + 64 + FA = 0x018C.
    QTest::newRow("100 mm, 2.5 s") << 100 << 2.5f << QByteArray::fromHex("AA5501000B002264 00FA008C01");
    // 2.344 s is 234.4 hundredths: 234 (0xEA). -1 is FF FF; sum 01 + 0B + 22 + FF + FF + EA = 0x0316.
    QTest::newRow("negative amplitude") << -1 << 2.344f << QByteArray::fromHex("AA5501000B0022FFFFEA001603");
    // 0.125 s is exactly 12.5 hundredths: halves go up to 13 (0x0D); sum 01 + 0B + 22 + 0D = 0x3B.
    QTest::newRow("half rounds up") << 0 << 0.125f << QByteArray::fromHex("AA5501000B00220000 0D003B00");
    // 655.36 s is 65536 hundredths: the low 16 bits are 0; sum 01 + 0B + 22 + 10 + 27 = 0x65.
    QTest::newRow("period past the field") << 10000 << 655.36f << QByteArray::fromHex("AA5501000B0022102700006500");
}

void TstKernelSmallOps::heaveStandFrame()
{
    QFETCH(int, amplitude);
    QFETCH(float, period);
    QFETCH(QByteArray, frame);
    // Both sides are compared as spaced hex text, so a failure prints readable bytes.
    QCOMPARE(PKernel::heaveStandFrame(qint16(amplitude), period).toHex(' '), frame.toHex(' '));
}

void TstKernelSmallOps::shortChains_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("fault"); // on the reply, empty: none
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("boot jump") << "boot" << "" << true << QList<int>({0xFE, 0xFF}) << 1500;
    QTest::newRow("u-blox boot jump") << "ublox" << "" << true << QList<int>({0xFE, 0xA2}) << 1500;
    // The plain command's checksum would be 7 + 0xFF = 0x0106. The fault answers with one more
    // than that, which must already count as a refusal.
    QTest::newRow("boot jump, wrong word") << "boot" << "0xFF:wrongword=0x0107" << false << QList<int>({0xFE, 0xFF}) << 1500;
    QTest::newRow("heave stand") << "heave" << "" << true << QList<int>({0xFE, 0x22}) << 1500;
    // The command frame's own checksum 7 + 0x22 is not the frame's.
    QTest::newRow("heave stand, command checksum") << "heave" << "0x22:wrongword=0x0029" << false
                                                   << QList<int>({0xFE, 0x22}) << 1500;
    // This row runs into the reply time-out, so its limit is wider than in the rows that get an
    // answer. Ending below 2000 ms also sets the heave stand apart from the boot jumps, which wait
    // the full 2000 ms.
    QTest::newRow("heave stand, silent stand") << "heave" << "0x22:silence" << false << QList<int>({0xFE, 0x22}) << 2000;
}

void TstKernelSmallOps::shortChains()
{
    QFETCH(QString, chain);
    QFETCH(QString, fault);
    QFETCH(bool, ok);
    QFETCH(QList<int>, commands);
    QFETCH(int, maxMs);

    // The fault has to be in place before the chain starts, so that it meets the reply to this
    // chain's command. An empty text leaves the device undisturbed.
    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    }
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    Completion c;
    if (chain == QLatin1String("boot"))
        c = runAndWait(k, &PKernel::completeRunBootJump, [&] { k.runBootJump(); }, 4000, 100);
    else if (chain == QLatin1String("ublox"))
        c = runAndWait(k, &PKernel::completeRunUbloxBootJump, [&] { k.runUbloxBootJump(); }, 4000, 100);
    else
        c = runAndWait(k, &PKernel::completeWriteHeaveStandParameters,
                       [&] { k.writeHeaveStandParameters(100, 2.5f); }, 4000, 100);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    // The completion may be signalled only once; a chain that reported its result and then a
    // time-out as well would fail here.
    QCOMPARE(c.count, 1);
    QVERIFY2(c.ms < maxMs, qPrintable(QString::number(c.ms)));
    QCOMPARE(ints(m_device->commands()), commands);
    QVERIFY(!k.isStepArmed());
    if (chain == QLatin1String("heave")) {
        // These checks hold for the failing rows too. The faults change only the reply, so the
        // device has taken 100 and 2.5 even when the chain reports false. The checksum 0x018C is
        // that of the first heaveStandFrame row, and it is the word the acknowledgement has to
        // match.
        const TestDeviceSnapshot s = m_device->snapshot();
        QCOMPARE(int(s.heaveAmplitude), 100);
        QCOMPARE(s.heavePeriod, 2.5);
        QCOMPARE(k.lastCommandChecksum(), quint16(0x018C));
    }
}

void TstKernelSmallOps::bootJumpWaitsTwoSeconds()
{
    // An acknowledgement that comes 1.5 s late still counts: the jump waits 2000 ms.
    m_device->addFault(TestDeviceFault::forCode(0xFF, Action::Delay, 1, 1500));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    Completion c = runAndWait(k, &PKernel::completeRunBootJump, [&] { k.runBootJump(); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // The lower bound shows that the completion really waited for the delayed acknowledgement and
    // did not come from something earlier.
    QVERIFY2(c.ms >= 1500, qPrintable(QString::number(c.ms)));

    // Silence ends it at 2000 ms, not at 1000.
    m_device->addFault(TestDeviceFault::forCode(0xA2, Action::Silence));
    c = runAndWait(k, &PKernel::completeRunUbloxBootJump, [&] { k.runUbloxBootJump(); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    // The measured time covers the whole chain. The lower bound sits a little under 2000 ms to
    // allow for timer tolerance, and the upper one leaves room for the step before the jump.
    QVERIFY2(c.ms >= 1950 && c.ms < 3000, qPrintable(QString::number(c.ms)));
}

// --- GNSS receiver ----------------------------------------------------------------------------

void TstKernelSmallOps::gnssValidModels_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("strayFirst");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("models");
    QTest::newRow("three models") << QByteArray("RX-A,RX-B,RX-C") << false << true
                                  << QStringList({"RX-A", "RX-B", "RX-C"});
    QTest::newRow("empty parts left out") << QByteArray("A,B,,C") << false << true << QStringList({"A", "B", "C"});
    QTest::newRow("one model") << QByteArray("X") << false << true << QStringList({"X"});
    QTest::newRow("no model") << QByteArray("") << false << false << QStringList();
    // Splitting ",," gives three empty parts, and all of them are dropped. With no name left the
    // chain reports false, although the device did answer.
    QTest::newRow("commas only") << QByteArray(",,") << false << false << QStringList();
    // A sentence on the line before the answer is not the answer.
    QTest::newRow("sentence first") << QByteArray("RX-A,RX-B") << true << true << QStringList({"RX-A", "RX-B"});
}

void TstKernelSmallOps::gnssValidModels()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, strayFirst);
    QFETCH(bool, ok);
    QFETCH(QStringList, models);

    m_device->configure([text](TestDeviceEngine &e) { e.setGnssValidModels(text); });
    // The delay of 300 ms opens a gap between the device receiving 0xA0 and answering it, and the
    // test slips the sentence into that gap.
    if (strayFirst)
        m_device->addFault(TestDeviceFault::forCode(0xA0, Action::Delay, 1, 300));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    QList<QByteArray> packages;
    const QByteArray sentence("$GPHDT,123.4,T*00\r\n");
    const Completion c = runAndWait(
        k, &PKernel::completeGetNovatelGNSS_ValidModels,
        [&] {
            k.getNovatelGNSS_ValidModels();
            if (strayFirst) {
                // While the device still works on its answer, a sentence comes in.
                QVERIFY(QTest::qWaitFor([&] { return m_device->count(0xA0) == 1; }, 1000));
                // Connected only at this point, so that packages from earlier steps of the chain
                // stay out of the list and the sentence is its first entry.
                QObject::connect(k.commandsReader(), &PCommandsDataReader::selectedNextPackage, &k,
                                 [&packages](const QByteArray &p) { packages << p; });
                // The bytes enter the kernel's receive path as if they had come over the link,
                // ahead of the real answer.
                k.pushRawData(sentence);
            }
        },
        4000, 100);
    // Shows that the sentence did reach the commands reader as a package of its own, so the chain
    // passed over it rather than never seeing it. value(0) gives an empty array when nothing
    // arrived, so the comparison fails without an out-of-range access.
    if (strayFirst)
        QCOMPARE(packages.value(0), sentence);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.count, 1);
    QCOMPARE(k.gnssValidModels(), models);
    QCOMPARE(ints(m_device->commands()), QList<int>({0xFE, 0xA0}));
}

void TstKernelSmallOps::gnssModel()
{
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    Completion c = runAndWait(k, &PKernel::completeSetNovatelGNSS_Model, [&] { k.setNovatelGNSS_Model("X"); }, 4000, 100);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // The kernel builds the receiver's command text by putting "model " in front of the given
    // name, while the device ends up holding the bare name.
    QCOMPARE(k.gnssTextCommand(), QStringLiteral("model X"));
    QCOMPARE(m_device->gnssModel(), QStringLiteral("X"));
    // 00 + 0D + "model X" = 0x0D + 0x6D+0x6F+0x64+0x65+0x6C+0x20+0x58 = 0x0296.
    QCOMPARE(k.lastCommandChecksum(), quint16(0x0296));
    QCOMPARE(ints(m_device->commands()), QList<int>({0xFE, 0xA1}));

    // An acknowledgement carrying the command frame's checksum 7 + 0xA1 is not the text's.
    m_device->addFault(TestDeviceFault::forCode(0xA1, Action::WrongWord, 1, 0xA8));
    c = runAndWait(k, &PKernel::completeSetNovatelGNSS_Model, [&] { k.setNovatelGNSS_Model("OEM7"); }, 4000, 100);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    // A wrong word has to end the chain at once; waiting on for a better answer would run into the
    // reply time-out and exceed this limit.
    QVERIFY2(c.ms < 900, qPrintable(QString::number(c.ms)));
}

// --- lists ------------------------------------------------------------------------------------

void TstKernelSmallOps::listsWrittenAndReadBack_data()
{
    QTest::addColumn<int>("writeCode");
    QTest::addColumn<int>("readCode");
    QTest::addColumn<QByteArray>("ids");
    QTest::newRow("user-defined data") << 0x96 << 0x97 << QByteArray::fromHex("01020320FF");
    QTest::newRow("CAN1") << 0x98 << 0x99 << QByteArray::fromHex("0A0B");
    QTest::newRow("CAN2") << 0xB9 << 0xBA << QByteArray::fromHex("11");
    // An empty list is a valid value here: writing and reading it back both report true, unlike an
    // empty answer to the GNSS model query.
    QTest::newRow("user-defined data, empty") << 0x96 << 0x97 << QByteArray();
    // A count of 200 does not fit a signed byte, where it would turn into -56, so this row shows
    // whether the count is handled as unsigned.
    QTest::newRow("CAN1, 200 ids") << 0x98 << 0x99 << QByteArray(200, char(0x42));
}

void TstKernelSmallOps::listsWrittenAndReadBack()
{
    QFETCH(int, writeCode);
    QFETCH(int, readCode);
    QFETCH(QByteArray, ids);

    PKernel k;

    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    const QList<quint8> list = bytesOf(ids);
    // The user-defined data list has its own methods and completion signals. The two CAN lists
    // share one pair of methods and are told apart only by the code passed in.
    const bool udd = writeCode == 0x96;
    Completion c = udd ? runAndWait(k, &PKernel::completeWriteUDD_Config, [&] { k.writeUDD_Config(list); }, 4000)
                       : runAndWait(k, &PKernel::completeWriteUDD_CAN_Config,
                                    [&] { k.writeUDD_CAN_Config(quint8(writeCode), list); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // The device's copy is picked by the write code, so a CAN1 list that landed in CAN2, or the
    // other way round, is noticed even if the kernel would read it back unchanged.
    const QByteArray stored = writeCode == 0x96 ? m_device->uddList() : writeCode == 0x98 ? m_device->can1() : m_device->can2();
    QCOMPARE(stored, ids);

    c = udd ? runAndWait(k, &PKernel::completeReadUDD_Config, [&] { k.readUDD_Config(); }, 4000)
            : runAndWait(k, &PKernel::completeReadUDD_CAN_Config, [&] { k.readUDD_CAN_Config(quint8(readCode)); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(udd ? k.uddReadIds() : k.canReadTypes(), list);
    // Writing and reading are separate chains, and each opens with its own 0xFE.
    QCOMPARE(ints(m_device->commands()), QList<int>({0xFE, writeCode, 0xFE, readCode}));
}

void TstKernelSmallOps::listStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::newRow("taken") << 0x00 << true;
    // Together with the rows below this shows that the status is tested bit by bit: 0x08 is
    // accepted while 0x01 and 0x04 are refused, so a plain comparison with zero would fail here.
    QTest::newRow("bit 3 does not count") << 0x08 << true;
    QTest::newRow("bit 0 refused") << 0x01 << false;
    QTest::newRow("bit 2 refused") << 0x04 << false;
}

void TstKernelSmallOps::listStatus()
{
    QFETCH(int, status);
    QFETCH(bool, ok);
    m_device->configure([status](TestDeviceEngine &e) { e.setListAckStatus(quint8(status)); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    const Completion c =
        runAndWait(k, &PKernel::completeWriteUDD_Config, [&] { k.writeUDD_Config({1, 2, 3}); }, 4000, 100);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.count, 1);
    // A refusal arrives in the reply itself, so it must end the chain as quickly as an acceptance
    // does, without a time-out.
    QVERIFY2(c.ms < 900, qPrintable(QString::number(c.ms)));
    // 00 + 0A + 03 + 01 + 02 + 03: the list frame's checksum 0x0013.
    QCOMPARE(k.lastCommandChecksum(), quint16(0x0013));
}

void TstKernelSmallOps::listReadOfWrongCount()
{
    // The reply claims four ids and carries three: false, and no list.
    m_device->addFault(TestDeviceFault::forCode(0x97, Action::Silence));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    QSignalSpy done(&k, &PKernel::completeReadUDD_Config);
    k.readUDD_Config();
    // Both conditions are needed before anything is pushed in: the command has reached the device
    // and the kernel is waiting for the reply. A frame that came earlier would not be taken as the
    // answer to this read.
    QTRY_VERIFY_WITH_TIMEOUT(k.isStepArmed() && m_device->count(0x97) == 1, 1000);
    // The device stays silent; a sentence and then a frame with a count that does not fit come in.
    k.pushRawData("$GPHDT,1.0,T*00\r\n");
    // The frame's length and checksum are right, so it gets through the framing. Only the count, 4
    // against three ids, is wrong.
    k.pushRawData(deviceFrame(QByteArray::fromHex("04010203")));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 1000);
    QVERIFY(!done.first().first().toBool());
    // The three ids that did arrive must not be kept as a partial list.
    QVERIFY(k.uddReadIds().isEmpty());
}

// --- magnetic calibration ---------------------------------------------------------------------

void TstKernelSmallOps::wmmImageRoundTrip()
{
    QByteArray image(1660, '\0');
    // The bytes run 3, 10, 17 and so on. As 7 is odd, each value from 0 to 255 turns up once in
    // every 256 bytes, so a lost, shifted or altered byte shows in the comparison.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 7 + 3) & 0xFF);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    Completion c = runAndWait(k, &PKernel::completeWriteWmmCoeffs, [&] { k.writeWmmCoeffs(image); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // Looking at the device's copy first separates a write fault from a read fault; the comparison
    // after the read then covers the way back.
    QCOMPARE(m_device->wmmImage(), image);
    c = runAndWait(k, &PKernel::completeReadWmmCoeffs, [&] { k.readWmmCoeffs(); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(k.wmmReadImage(), image);
    QCOMPARE(ints(m_device->commands()), QList<int>({0xFE, 0xB3, 0xFE, 0xB4}));

    // The command frame's checksum 7 + 0xB3 does not acknowledge the coefficient frame.
    m_device->addFault(TestDeviceFault::forCode(0xB3, Action::WrongWord, 1, 0xBA));
    c = runAndWait(k, &PKernel::completeWriteWmmCoeffs, [&] { k.writeWmmCoeffs(image); }, 4000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
}

void TstKernelSmallOps::clearMagFieldClb_data()
{
    QTest::addColumn<bool>("saving");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("commands");
    // The clearing itself is 0xFE, 0x2F. Once it is acknowledged a read of the parameters follows
    // with its own 0xFE, then 0x12 and 0x0B, and the file is saved from what was read. With saving
    // off the read still takes place.
    QTest::newRow("cleared and saved") << true << "" << true << QList<int>({0xFE, 0x2F, 0xFE, 0x12, 0x0B});
    QTest::newRow("cleared, saving off") << false << "" << true << QList<int>({0xFE, 0x2F, 0xFE, 0x12, 0x0B});
    // The read goes on after the device information's time-out.
    QTest::newRow("device information silent") << true << "0x12:silence" << true
                                               << QList<int>({0xFE, 0x2F, 0xFE, 0x12, 0x0B});
    // Without a valid acknowledgement the chain stops before the read, so the second 0xFE is
    // missing. The row with the wrong word ends the same way.
    QTest::newRow("no acknowledgement") << true << "0x2F:silence" << false << QList<int>({0xFE, 0x2F});
    QTest::newRow("wrong acknowledgement") << true << "0x2F:wrongword=0x0030" << false << QList<int>({0xFE, 0x2F});
    // The device has already cleared its calibration at this point, but a failed read still makes
    // the whole chain report false and leaves no file.
    QTest::newRow("read fails") << true << "0x0B:silence" << false << QList<int>({0xFE, 0x2F, 0xFE, 0x12, 0x0B});
}

void TstKernelSmallOps::clearMagFieldClb()
{
    QFETCH(bool, saving);
    QFETCH(QString, fault);
    QFETCH(bool, ok);
    QFETCH(QList<int>, commands);

    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    }
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // The silent rows end at the short wait; the time-outs themselves are timed elsewhere.
    k.setReplyBound(kShortReplyWaitMs);
    openTcp(k);
    k.settings()->setU8(ParamOffset::allowDataSaving, saving ? 1 : 0);
    const QString folder = PData::getDefaultDataFolder();
    // The data folder may hold files from earlier runs, so the test records what is there and
    // later looks for the difference instead of expecting an empty folder.
    const QStringList before = QDir(folder).entryList({QStringLiteral("TESTDEV1_MagField_*_CLEAR*.prm")});
    const Completion c = runAndWait(k, &PKernel::completeClearMagFieldClb, [&] { k.clearMagFieldClb(); }, 8000, 100);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.count, 1);
    QCOMPARE(ints(m_device->commands()), commands);
    const QString file = k.lastClearingFileName();
    if (ok && saving) {
        QVERIFY(!before.contains(QFileInfo(file).fileName()));
        QVERIFY2(QFileInfo(file).fileName().startsWith(QStringLiteral("TESTDEV1_MagField_")), qPrintable(file));
        // absolutePath leaves off the closing slash that the data folder's path carries, so it is
        // added before comparing.
        QCOMPARE(QFileInfo(file).absolutePath() + QLatin1Char('/'), QFileInfo(folder).absoluteFilePath());
        PParam saved;
        QVERIFY(saved.load(file));
        // The saved file must load as a parameter image whose device part is byte for byte what
        // the device holds after the clearing.
        QCOMPARE(saved.bytes(0, kDeviceBlockSize), m_device->block());
        QVERIFY(QFile::remove(file));
    } else {
        // Whenever nothing is saved, through failure or because saving is off, the reported name
        // is empty and the folder is unchanged.
        QVERIFY(file.isEmpty());
        QCOMPARE(QDir(folder).entryList({QStringLiteral("TESTDEV1_MagField_*_CLEAR*.prm")}), before);
    }
    // True for the failing rows as well: the faults disturb only replies, so the device has
    // carried out the clearing even when the chain could not confirm it.
    QCOMPARE(m_device->snapshot().fieldCalibrationCleared, true);
}

void TstKernelSmallOps::clearingFileNeverReplacesAnEarlierOne()
{
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    k.settings()->setU8(ParamOffset::allowDataSaving, 1);
    // Files of the same device at every second the clearing may take: a clearing of another day.
    const QString folder = PData::getDefaultDataFolder();
    // The folder may not exist yet, and the planted files are written before the kernel has had a
    // reason to create it.
    QDir().mkpath(folder);
    const QDateTime now = QDateTime::currentDateTime();
    QStringList planted;
    // The names hold the time of day to the second but no date, so a file from another day can
    // carry the same name. Eight names from now on, for example 101530 to 101537, make sure the
    // chain meets a taken one whichever second it saves in.
    for (int s = 0; s < 8; ++s) {
        const QString name = QStringLiteral("%1TESTDEV1_MagField_%2_CLEAR.prm")
                                 .arg(folder, now.addSecs(s).toString(QStringLiteral("hhmmss")));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier");
        planted << name;
    }
    const Completion c = runAndWait(k, &PKernel::completeClearMagFieldClb, [&] { k.clearMagFieldClb(); }, 6000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    const QString file = k.lastClearingFileName();
    // With the plain name taken, the new file gets the number 2 at the end instead of overwriting
    // the old one.
    QVERIFY2(file.endsWith(QStringLiteral("_CLEAR-2.prm")), qPrintable(file));
    for (const QString &name : std::as_const(planted)) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
        f.close();
        QFile::remove(name);
    }
    // The file holds the whole parameter image, not just the part read from the device.
    QCOMPARE(QFileInfo(file).size(), qint64(kParamImageSize));
    QFile::remove(file);
}

void TstKernelSmallOps::clearingFileStaysInTheDataFolder()
{
    // The device names itself "../x/y": the name cannot lead the file out of the data folder.
    QByteArray block = TestDeviceEngine::defaultBlock();
    // The name field is eight bytes at 2040. The length is passed explicitly because the text ends
    // in two zero bytes, which a plain C string would lose.
    block.replace(2040, 8, QByteArray("../x/y\0\0", 8));
    m_device->configure([block](TestDeviceEngine &e) { e.setBlock(block); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    k.settings()->setU8(ParamOffset::allowDataSaving, 1);
    const Completion c = runAndWait(k, &PKernel::completeClearMagFieldClb, [&] { k.clearMagFieldClb(); }, 6000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    const QFileInfo file(k.lastClearingFileName());
    // Each slash becomes an underscore and the dots stay, so "../x/y" turns into ".._x_y" and
    // remains a single file name.
    QVERIFY2(file.fileName().startsWith(QStringLiteral(".._x_y_MagField_")), qPrintable(file.filePath()));
    QCOMPARE(file.absolutePath() + QLatin1Char('/'), QFileInfo(PData::getDefaultDataFolder()).absoluteFilePath());
    QVERIFY(QFile::remove(file.filePath()));
}

void TstKernelSmallOps::clearMagAxesAlignment_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("commands");
    // The chain reads the device's block first, clears the angles in that copy and loads the block
    // back with 0x0E, after a second 0xFE.
    QTest::newRow("cleared") << "" << true << QList<int>({0xFE, 0x12, 0x0B, 0xFE, 0x0E});
    QTest::newRow("load not acknowledged") << "0x0E:silence" << false << QList<int>({0xFE, 0x12, 0x0B, 0xFE, 0x0E});
    // A block that could not be read is never loaded back, so neither the second 0xFE nor 0x0E is
    // sent.
    QTest::newRow("read fails") << "0x0B:silence" << false << QList<int>({0xFE, 0x12, 0x0B});
}

void TstKernelSmallOps::clearMagAxesAlignment()
{
    QFETCH(QString, fault);
    QFETCH(bool, ok);
    QFETCH(QList<int>, commands);

    QByteArray block = TestDeviceEngine::defaultBlock();
    // Three 32-bit floats with the low byte first: 1 is 0x3F800000 and is stored as 00 00 80 3F.
    // None of them is zero, so clearing changes every one.
    const QByteArray angles = QByteArray::fromHex("0000803F000000C00000A040"); // 1, -2, 5
    block.replace(kExternalAlAngles, 12, angles);
    // Marks at 993 and 1006, the bytes directly before and after the twelve at 994 to 1005, reveal
    // a clearing that is off by one or too long.
    block[kExternalAlAngles - 1] = char(0x5A); // neighbours that must stay
    block[kExternalAlAngles + 12] = char(0xA5);
    m_device->configure([block](TestDeviceEngine &e) { e.setBlock(block); });
    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    }
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // The silent rows end at the short wait; the time-outs themselves are timed elsewhere.
    k.setReplyBound(kShortReplyWaitMs);
    openTcp(k);
    const Completion c = runAndWait(k, &PKernel::completeClearMagAxesAlignmentClb,
                                    [&] { k.clearMagAxesAlignmentClb(); }, 9000, 100);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.count, 1);
    QCOMPARE(ints(m_device->commands()), commands);
    const QByteArray data = k.dataParams()->bytes(0, kDeviceBlockSize);
    if (ok) {
        // The whole block is compared, with just the angles and the link byte allowed to differ,
        // so any other byte changed on the way through the read and the load fails the test.
        QByteArray expected = block;
        expected.replace(kExternalAlAngles, 12, QByteArray(12, '\0'));
        expected[1253] = 1; // the link in use: TCP
        QCOMPARE(m_device->block(), expected);
        QCOMPARE(data.mid(kExternalAlAngles, 12), QByteArray(12, '\0'));
        QCOMPARE(int(quint8(data.at(kExternalAlAngles - 1))), 0x5A);
        // Applies only when the load was sent but not acknowledged. If the read failed there are
        // no angles to compare.
        QCOMPARE(int(quint8(data.at(kExternalAlAngles + 12))), 0xA5);
    } else if (commands.contains(0x0E)) {
        // No word that the device took the block: the data parameters still show the angles read.
        QCOMPARE(data.mid(kExternalAlAngles, 12), angles);
    }
}

// --- COM1 baud rate ---------------------------------------------------------------------------

void TstKernelSmallOps::changeCom1OverPty()
{
    // The line rate only plays a part on a serial line, so this test starts a pty device of its
    // own and leaves the TCP one from init idle.
    TestDeviceHost pty(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    // The device's block and the program's copy of it name code 5.
    pty.configure([](TestDeviceEngine &e) { e.setBlockByte(946, 5); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    usePty(k, pty.slaveName());
    k.settings()->setU8(ParamOffset::COM1_bps_TELV, 5);
    QVERIFY2(k.openDevice(), qPrintable(k.deviceErrorString()));
    // The device must have noticed the open port before the chain sends anything to it.
    QVERIFY(waitForHost(pty));
    Completion c = runAndWait(k, &PKernel::completeChangeCOM1bps, [&] { k.runChangeCOM1bps(); }, 5000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    // Once the change is acknowledged, the kernel takes the new code over as its own port setting,
    // and the next openDevice uses it.
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 5);
    // The device changes its rate only once its acknowledgement is on the line.
    QVERIFY(pty.waitFor([](const TestDeviceSnapshot &s) { return s.lineRateCode == 5; }, 2000));
    // The rate change is a single command, without the 0xFE that opens most other chains here.
    QCOMPARE(ints(pty.commands()), QList<int>({0xC2}));

    // At the old rate the device no longer understands; reopened at the new one it does.
    QVERIFY2(k.openDevice(), qPrintable(k.deviceErrorString()));
    // 38400 is the rate that belongs to code 5. Waiting for it proves that the port was reopened
    // at the new rate and not at the old one.
    QVERIFY(pty.waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent && s.hostLineRate == 38400; }, 2000));
    // An ordinary operation with a reply shows that both directions work at the new rate.
    c = runOperation(k, QStringLiteral("runFirmware"), 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    k.closeDevice();
}

void TstKernelSmallOps::changeCom1Refused()
{
    // An acknowledgement with 0x00CA in place of 0x00C9 changes nothing.
    m_device->addFault(TestDeviceFault::forCode(0xC2, Action::WrongWord, 1, 0xCA));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    openTcp(k);
    // The wanted code 3 and the code in use 7 differ, so taking over the new code despite the bad
    // acknowledgement would be visible below.
    k.settings()->setU8(ParamOffset::COM1_bps_TELV, 3);
    k.settings()->setU8(ParamOffset::portBaudCode, 7);
    const Completion c = runAndWait(k, &PKernel::completeChangeCOM1bps, [&] { k.runChangeCOM1bps(); }, 5000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    QVERIFY2(c.ms < 1000, qPrintable(QString::number(c.ms)));
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
}

void TstKernelSmallOps::checkCom1FindsTheDevice()
{
    TestDeviceHost pty(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    // The device listens at code 5 while the program starts from 7, so the search has to move on
    // at least once.
    pty.configure([](TestDeviceEngine &e) { e.setLineRateCode(5); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    usePty(k, pty.slaveName());
    k.settings()->setProgramType(96);
    k.settings()->setU8(ParamOffset::portBaudCode, 7);
    QList<int> tried;
    // Each try opens a new link at the code it tries. A try lasts 300 ms, except the one that
    // finds the device: its answer ends the search within a round trip, so the completion
    // itself takes the last sample (connected first, it runs before the wait below sees it).
    const auto sample = [&] {
        const int code = k.settings()->u8(ParamOffset::portBaudCode);
        // Sampling every 20 ms sees the same try many times, so a code is noted only when it
        // differs from the last one noted, and only while the link is open.
        if (k.isDeviceConnected() && (tried.isEmpty() || tried.last() != code))
            tried << code;
    };
    QObject::connect(&k, &PKernel::completeCheckCOM1bps, &k, sample);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, &k, sample);
    probe.start(20);
    const Completion c = runAndWait(k, &PKernel::completeCheckCOM1bps, [&] { k.runCheckCOM1bps(); }, 10000);
    probe.stop();
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 5);
    // The configured code comes first, then the search counts up from 1 and stops at the code that
    // answers; 6 and later ones are not tried.
    QCOMPARE(tried, QList<int>({7, 1, 2, 3, 4, 5}));
    // The command goes out on each try, but the device can make sense of it only at its own rate,
    // so it counts just the last one.
    QCOMPARE(pty.count(0xC3), 1);
    k.closeDevice();
}

void TstKernelSmallOps::checkCom1SilentDevice()
{
    // Type 96 searches codes 1 to 9: the configured 9, then 1 to 9, ten tries of 300 ms.
    m_device->addFault(TestDeviceFault::forCode(0xC3, Action::Silence, -1));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // Only the link settings are made here. The search opens its own link for each try, so opening
    // one beforehand would spoil the connection count below.
    useTcp(k, m_device->port());
    k.settings()->setProgramType(96);
    k.settings()->setU8(ParamOffset::portBaudCode, 9);
    const Completion c = runAndWait(k, &PKernel::completeCheckCOM1bps, [&] { k.runCheckCOM1bps(); }, 10000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    // After a search without success the port code is 7, not the 9 it was set to before.
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
    // Over TCP the rate does not matter, so each of the ten commands reaches the device and can be
    // counted.
    QCOMPARE(m_device->count(0xC3), 10);
    // One link a try, each opened once.
    QVERIFY(m_device->waitFor([](const TestDeviceSnapshot &s) { return s.connections >= 10; }, 1000));
    // The short wait gives a surplus eleventh connection time to show up before the exact count is
    // checked.
    QTest::qWait(100);
    QCOMPARE(m_device->snapshot().connections, 10);
    QVERIFY2(c.ms >= 3000, qPrintable(QString::number(c.ms)));
    QVERIFY(!k.isStepArmed());
}

void TstKernelSmallOps::checkCom1PortThatDoesNotOpen()
{
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // No link ever comes up here, so the chain has to end by itself on failed opens and still
    // report false exactly once.
    usePty(k, QStringLiteral("/dev/telv-no-such-port"));
    k.settings()->setU8(ParamOffset::portBaudCode, 4);
    const Completion c = runAndWait(k, &PKernel::completeCheckCOM1bps, [&] { k.runCheckCOM1bps(); }, 6000, 200);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    QCOMPARE(c.count, 1);
    // The result is the same as for a silent device: the code ends at 7, not at the 4 set above.
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
    QVERIFY(!k.isStepArmed());
}

// The tests need an event loop for timers and sockets but no display, so the main function creates
// a QCoreApplication. The class is declared in this source file, which is why its moc output is
// included below.
QTEST_GUILESS_MAIN(TstKernelSmallOps)
#include "tst_kernelsmallops.moc"
