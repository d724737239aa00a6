// The kernel against a device that misbehaves: silence, slow, garbled and wrong replies, a
// chain started over another, a port that does not exist or hangs up, and the built-in test
// while the device's data output runs.

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "link/binarypackageparser.h"
#include "link/communicationdevice.h"
#include "link/pcommandsdatareader.h"
#include "link/pserial.h"
#include "link/serialcommunicationdevice.h"
#include "link/simrad_em3000_packageparser.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/shardedmain.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QtTest>

using namespace kernelfixture;
using Action = TestDeviceFault::Action;

namespace {

// A 16-bit word as the kernel names it: 0x and four upper-case digits.
QString hexWord(quint16 w)
{
    return QStringLiteral("0x%1").arg(QString::number(w, 16).toUpper(), 4, QLatin1Char('0'));
}

const QString kBlockMayHaveLanded = QStringLiteral(
    "The device did not confirm the load and may hold the new block: read the parameters back before relying on them.");
const QString kListMayHaveLanded = QStringLiteral(
    "The device did not confirm the write and may hold the new list, or part of it: read it back before relying on it.");
const QString kWriteMayHaveLanded = QStringLiteral(
    "The device did not confirm the write and may hold what went out all the same: check it before relying on it.");

} // namespace

class TstKernelFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replyFaults_data();
    void replyFaults();
    void damagedReplyEndsAtOnce_data();
    void damagedReplyEndsAtOnce();
    void unconfirmedWriteMayHaveLanded_data();
    void unconfirmedWriteMayHaveLanded();
    void awaitedSizeButNotValid_data();
    void awaitedSizeButNotValid();
    void shortSubBlockExpectedLongReceived();
    void slowFlashWriteWithTheLongTimeout();
    void laterChainTakesOver_data();
    void laterChainTakesOver();
    void failureNamesItsCause_data();
    void failureNamesItsCause();
    void failureNamesOnlyItsOwnCause_data();
    void failureNamesOnlyItsOwnCause();
    void serialPortThatDoesNotExist();
    void ptyHangUpEndsTheSerialThread();
    void serialTimeoutsFollowTheBaudRate_data();
    void serialTimeoutsFollowTheBaudRate();
    void firmwareTextWithoutEnd();
    void builtInTestDuringARun();
    void linkNotOpenedInsideItsOpen_data();
    void linkNotOpenedInsideItsOpen();
    void openRefusedWhileAnExchangeRuns_data();
    void openRefusedWhileAnExchangeRuns();

private:
    bool openTcp(PKernel &k);
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

void TstKernelFaults::init()
{
    bool started = false;
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY2(started, qPrintable(m_device->errorString()));
}

void TstKernelFaults::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

bool TstKernelFaults::openTcp(PKernel &k)
{
    useTcp(k, m_device->port());
    return k.openDevice();
}

void TstKernelFaults::replyFaults_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("a");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // Time-outs: 100 ms after the stop, then the command's own wait; over TCP the parameter
    // block waits 4000 ms. A row whose minMs is -1 ends at the reply bound (a reply that never
    // counts), each time-out being timed by a silent row.
    QTest::newRow("firmware silent") << "runFirmware" << 0x1F << int(Action::Silence) << 0 << false << 1100 << 2000;
    QTest::newRow("BIT silent") << "runGetBit" << 0x1A << int(Action::Silence) << 0 << false << 3100 << 4000;
    QTest::newRow("block silent over TCP") << "paramRead" << 0x0B << int(Action::Silence) << 0 << false << 4200
                                           << 5200;
    QTest::newRow("device information silent, the read goes on")
        << "paramRead" << 0x12 << int(Action::Silence) << 0 << true << 1200 << 2100;
    QTest::newRow("sub-block read silent") << "paramReadBlock" << 0x41 << int(Action::Silence) << 0 << false << 1100
                                           << 2000;
    // A reply that came damaged ends the chain at once, well before its time-out.
    QTest::newRow("firmware garbled") << "runFirmware" << 0x1F << int(Action::GarbledSum) << 0 << false << 100 << 900;
    QTest::newRow("copy ack garbled") << "copyMagParameters" << 0xF7 << int(Action::GarbledSum) << 0 << false << 100
                                      << 900;
    // A wrong acknowledged word ends the chain at once (the loads after their settling pause,
    // which is short here and timed at its own length by the chain cases).
    QTest::newRow("copy ack of another word") << "copyClbParameters" << 0xF8 << int(Action::WrongWord) << 0 << false
                                              << 100 << 900;
    QTest::newRow("load ack of the bare command") << "paramLoad" << 0x0E << int(Action::WrongWord) << 0 << false
                                                  << 100 + kShortSettleMs << 900;
    QTest::newRow("sub-block load ack of the bare command")
        << "paramLoadBlock" << 0x40 << int(Action::WrongWord) << 0 << false << 100 + kShortSettleMs << 900;
    // Replies of another size are not the awaited one; the sub-block read takes the first package.
    QTest::newRow("firmware reply a byte long") << "runFirmware" << 0x1F << int(Action::WrongSize) << 1 << false
                                                << -1 << -1;
    QTest::newRow("sub-block reply a byte short") << "paramReadBlock" << 0x41 << int(Action::WrongSize) << -1
                                                  << false << 100 << 900;
    // Noise and pieces do not matter; a reply sent twice completes once.
    QTest::newRow("self test in pieces") << "runDeviceSelfTest" << 0x13 << int(Action::Split) << 3 << true << 100
                                         << 1500;
    QTest::newRow("device information twice") << "runDevInfo" << 0x12 << int(Action::Duplicate) << 0 << true << 100
                                              << 900;
    QTest::newRow("host-type reply") << "runFirmware" << 0x1F << int(Action::TypeZero) << 0 << false << -1 << -1;
}

void TstKernelFaults::replyFaults()
{
    QFETCH(QString, operation);
    QFETCH(int, code);
    QFETCH(int, action);
    QFETCH(int, a);
    QFETCH(bool, ok);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    TestDeviceFault fault = TestDeviceFault::forCode(quint8(code), Action(action), -1, a);
    if (Action(action) == Action::Split)
        fault.b = 20;
    m_device->addFault(fault);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    if (minMs < 0) {
        k.setReplyBound(kShortReplyWaitMs);
        // Ended at the bound, before the command's own time-out would have.
        minMs = 100 + kShortReplyWaitMs;
        maxMs = 1050;
    }
    QVERIFY(openTcp(k));
    const Completion c = runOperation(k, operation, maxMs + 1000, 150);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.count, 1);
    QVERIFY2(c.ms >= minMs && c.ms <= maxMs, qPrintable(QString::number(c.ms)));
    QVERIFY(!k.isStepArmed());
    k.closeDevice();
}

void TstKernelFaults::damagedReplyEndsAtOnce_data()
{
    QTest::addColumn<bool>("serial");       // the pseudo-terminal, else TCP
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("acknowledgement"); // the reply damaged is an acknowledgement, else an answer
    QTest::addColumn<bool>("loadWentOut");
    QTest::addColumn<int>("maxMs");
    // maxMs from the start: the stop and its pause of 100 ms, then the damaged reply at once; a
    // wait to the command's own time-out (1000 ms for most, 3000 ms for the BIT, 4000 ms for the
    // parameter block over TCP) comes after it.
    QTest::newRow("device information over TCP") << false << "runDevInfo" << "0x12:garble" << false << false << 900;
    QTest::newRow("device information over a serial line")
        << true << "runDevInfo" << "0x12:garble" << false << false << 900;
    QTest::newRow("self test") << false << "runDeviceSelfTest" << "0x13:garble" << false << false << 900;
    QTest::newRow("BIT") << false << "runGetBit" << "0x1a:garble" << false << false << 900;
    // Every answer damaged: the device information fails at once, the read goes on and fails at once.
    QTest::newRow("parameter read") << false << "paramRead" << "any:garble*always" << false << false << 1500;
    QTest::newRow("parameter update") << false << "paramUpdate" << "0x0b:garble" << false << false << 1500;
    QTest::newRow("TELV parameter update") << false << "vistrelParamUpdate" << "0x0b:garble" << false << false << 1500;
    QTest::newRow("sub-block read") << false << "paramReadBlock" << "0x41:garble" << false << false << 900;
    // The block went out before its acknowledgement came damaged: the device may hold it.
    QTest::newRow("parameter load") << false << "paramLoad" << "0x0e:garble" << true << true << 900;
    QTest::newRow("sub-block load over TCP") << false << "paramLoadBlock" << "0x40:garble" << true << true << 900;
    QTest::newRow("sub-block load over a serial line")
        << true << "paramLoadBlock" << "0x40:garble" << true << true << 900;
}

// A damaged reply (the test device's sum off by one) is said as such, not as a silence, and
// ends the command when it comes, not at its time-out.
void TstKernelFaults::damagedReplyEndsAtOnce()
{
    QFETCH(bool, serial);
    QFETCH(QString, operation);
    QFETCH(QString, fault);
    QFETCH(bool, acknowledgement);
    QFETCH(bool, loadWentOut);
    QFETCH(int, maxMs);

    TestDeviceHost *device = m_device;
    if (serial) {
        bool started = false;
        device = m_hosts.start(TestDeviceHost::Transport::Pty, &started);
        QVERIFY2(started, qPrintable(device->errorString()));
    }
    QString error;
    QVERIFY2(addFault(*device, fault, &error), qPrintable(error));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    QVERIFY(k.openDevice());
    if (serial)
        QVERIFY(waitForHost(*device));
    const Completion c = runOperation(k, operation, 10000, 100);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    QCOMPARE(c.count, 1);
    QVERIFY2(c.ms <= maxMs, qPrintable(QString::number(c.ms)));
    QVERIFY(!k.isStepArmed());
    const QString endpoint = serial ? QStringLiteral("serial port %1 at 115200 baud").arg(device->slaveName())
                                    : QStringLiteral("127.0.0.1 port %1").arg(device->port());
    const QString cause = (acknowledgement ? QStringLiteral("Damaged acknowledgement from %1: its checksum is wrong")
                                           : QStringLiteral("Damaged answer from %1: its checksum is wrong"))
                              .arg(endpoint);
    QCOMPARE(k.linkFailure(), cause);
    QCOMPARE(k.withLinkFailure(QStringLiteral("Cannot read device information!")),
             QStringLiteral("Cannot read device information!\n") + cause);
    QCOMPARE(k.paramLoadWentOut(), loadWentOut);
    k.closeDevice();
}

void TstKernelFaults::unconfirmedWriteMayHaveLanded_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("fault"); // a rule of the test device's; empty: none
    QTest::addColumn<QString>("cause"); // %1: the port, %2: the reply bound, %3: the word awaited
    QTest::addColumn<QString>("note");  // the sentence after it; empty: the write was confirmed
    struct Write {
        const char *operation;
        int code; // of the acknowledgement that answers the data
        QString note;
    };
    const Write writes[] = {
        {"paramLoad", 0x0e, kBlockMayHaveLanded},
        {"paramLoadBlock", 0x40, kBlockMayHaveLanded},
        // A parameter read, then the whole block with the angles zeroed.
        {"clearMagAxesAlignmentClb", 0x0e, kBlockMayHaveLanded},
        {"writeUDD_Config", 0x96, kListMayHaveLanded},
        {"writeCAN1_Config", 0x98, kListMayHaveLanded},
        {"writeCAN2_Config", 0xb9, kListMayHaveLanded},
        {"writeWmmCoeffs", 0xb3, kWriteMayHaveLanded},
        {"setNovatelGNSS_Model", 0xa1, kWriteMayHaveLanded},
        {"writeHeaveStandParameters", 0x22, kWriteMayHaveLanded},
    };
    struct Fault {
        const char *name;
        const char *rule;
        const char *cause;
    };
    const Fault faults[] = {
        {"acknowledgement damaged", "garble", "Damaged acknowledgement from 127.0.0.1 port %1: its checksum is wrong"},
        {"no acknowledgement", "silence", "No answer from 127.0.0.1 port %1 within %2 ms"},
        {"acknowledgement of another word", "wrongword=0x1234",
         "Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %3 expected"},
        {"confirmed", "", ""},
    };
    for (const Write &w : writes)
        for (const Fault &f : faults)
            QTest::addRow("%s: %s", w.operation, f.name)
                << w.operation
                << (*f.rule ? QStringLiteral("0x%1:%2").arg(w.code, 2, 16, QLatin1Char('0')).arg(f.rule) : QString())
                << f.cause << (*f.rule ? w.note : QString());
}

// Every write of the device whose data went out and whose acknowledgement came damaged, late,
// not at all or with another word says so after its text, and then that the device may hold
// what went out; a confirmed one says nothing of it, nor does the next chain.
void TstKernelFaults::unconfirmedWriteMayHaveLanded()
{
    QFETCH(QString, operation);
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    QFETCH(QString, note);
    if (!fault.isEmpty()) {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    }
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.setReplyBound(kShortReplyWaitMs);
    QVERIFY(openTcp(k));
    const Completion c = runOperation(k, operation, 10000);
    QVERIFY(c.emitted);
    QCOMPARE(c.ok, note.isEmpty());
    cause.replace(QLatin1String("%1"), QString::number(m_device->port()))
        .replace(QLatin1String("%2"), QString::number(kShortReplyWaitMs))
        .replace(QLatin1String("%3"), hexWord(k.lastCommandChecksum()));
    QCOMPARE(k.linkFailure(), cause);
    QCOMPARE(k.writeWentOut(), !note.isEmpty());
    QCOMPARE(k.unconfirmedWriteNote(), note);
    QString said = QStringLiteral("Cannot write!");
    for (const QString &line : {cause, note})
        if (!line.isEmpty())
            said += QLatin1Char('\n') + line;
    QCOMPARE(k.withWriteFailure(QStringLiteral("Cannot write!")), said);
    // The next chain is no write: what the last one left unconfirmed is not its failure.
    m_device->configure([](TestDeviceEngine &e) { e.clearFaults(); });
    QVERIFY(runOperation(k, QStringLiteral("runFirmware"), 5000).ok);
    QVERIFY(!k.writeWentOut());
    QCOMPARE(k.withWriteFailure(QStringLiteral("Cannot write!")), QStringLiteral("Cannot write!"));
    k.closeDevice();
}

void TstKernelFaults::awaitedSizeButNotValid_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("step4");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("badSum"); // else a host-type header
    QTest::newRow("firmware, bad sum") << "runFirmware" << 0x1F << QByteArray("runFirmwareStep4") << 58 << true;
    QTest::newRow("device information, host header")
        << "runDevInfo" << 0x12 << QByteArray("runDevInfoStep4") << 174 << false;
    QTest::newRow("BIT, bad sum") << "runGetBit" << 0x1A << QByteArray("runGetBitStep4") << 12 << true;
    QTest::newRow("self test, bad sum") << "runDeviceSelfTest" << 0x13 << QByteArray("runDeviceSelfTestStep4") << 12
                                        << true;
    QTest::newRow("parameter block, bad sum") << "paramRead" << 0x0B << QByteArray("paramReadStep4") << 2056 << true;
    QTest::newRow("sub-block, bad sum") << "paramReadBlock" << 0x41 << QByteArray("paramReadBlockStep4") << 68
                                        << true;
}

void TstKernelFaults::awaitedSizeButNotValid()
{
    QFETCH(QString, operation);
    QFETCH(int, code);
    QFETCH(QByteArray, step4);
    QFETCH(int, size);
    QFETCH(bool, badSum);

    // The device's parser never passes such a frame on, so it is handed to the reply step
    // directly while the chain waits for a device that stays silent.
    m_device->addFault(TestDeviceFault::forCode(quint8(code), Action::Silence, -1));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    QVERIFY(openTcp(k));
    k.data()->getBitWord = 77;
    k.data()->selfTestWord = 78;
    const Operation *op = operationNamed(operation);
    QVERIFY(op);
    QSignalSpy done(&k, op->signal);
    op->start(k);
    QVERIFY(m_device->waitForCommand(code, 1000));
    // What a prerequisite stored (the device information of a parameter read) is the device's.
    const QByteArray dataBefore = k.dataParams()->bytes(0, kParamImageSize);

    QByteArray frame(size, '\x11');
    frame[0] = char(0xAA);
    frame[1] = char(0x55);
    frame[2] = char(badSum ? 0x01 : 0x00);
    frame[3] = 0;
    frame[4] = char((size - 2) & 0xFF);
    frame[5] = char((size - 2) >> 8);
    quint32 sum = 0;
    for (int i = 2; i < size - 2; ++i)
        sum += quint8(frame[i]);
    if (badSum)
        ++sum;
    frame[size - 2] = char(sum & 0xFF);
    frame[size - 1] = char((sum >> 8) & 0xFF);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(QMetaObject::invokeMethod(&k, step4.constData(), Qt::DirectConnection, Q_ARG(QByteArray, frame)));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.first().first().toBool(), false);
    // The link did its part: a reply that came but was not valid is no link failure.
    QCOMPARE(k.linkFailure(), QString());
    // At once, not at the time-out; with room for a loaded machine.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!k.isStepArmed());
    // Nothing of the rejected frame was kept.
    QCOMPARE(k.dataParams()->bytes(0, kParamImageSize), dataBefore);
    QCOMPARE(k.data()->getBitWord, 77u);
    QCOMPARE(k.data()->selfTestWord, 78u);
    QTest::qWait(100);
    QCOMPARE(done.size(), 1);
}

void TstKernelFaults::shortSubBlockExpectedLongReceived()
{
    // The short-form edition reads 58 bytes; the device answers with the long 68-byte form.
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.settings()->setProgramType(173);
    QVERIFY(openTcp(k));
    const QByteArray dataBefore = k.dataParams()->bytes(0, kParamImageSize);
    const Completion c = runOperation(k, QStringLiteral("paramReadBlock"), 2000, 100);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    // At the wrong size, not at the read's time-out (4000 ms over TCP); room for a loaded machine.
    QVERIFY2(c.ms < 2000, qPrintable(QString::number(c.ms)));
    QCOMPARE(k.dataParams()->bytes(0, kParamImageSize), dataBefore);
}

void TstKernelFaults::slowFlashWriteWithTheLongTimeout()
{
    // Past the 4000 ms a TCP link otherwise allows the parameter load.
    m_device->configure([](TestDeviceEngine &e) { e.setFlashDelay(4500); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.settings()->setU8(ParamOffset::flashWritingExtTimeout, 1);
    QVERIFY(openTcp(k));
    const Completion c = runAndWait(k, &PKernel::completeParamLoad,
                                    [&] { k.paramLoad(k.settings()->deviceBlock()); }, 9000, 200);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(c.count, 1);
    // The acknowledgement (the completion less the settling pause) came after the 100 ms
    // before the send and the 4000 ms of the plain time-out had passed.
    QVERIFY2(c.ms - kShortSettleMs > 4100, qPrintable(QString::number(c.ms)));
}

void TstKernelFaults::laterChainTakesOver_data()
{
    QTest::addColumn<bool>("silentInformation"); // the later chain starts once it was asked for
    QTest::newRow("at once") << false;
    QTest::newRow("while the first waits for its reply") << true;
}

void TstKernelFaults::laterChainTakesOver()
{
    QFETCH(bool, silentInformation);
    if (silentInformation)
        m_device->addFault(TestDeviceFault::forCode(0x12, Action::Silence, -1));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // Every wait of the first chain ends within the short bound, so a little more than its
    // pause before the send and one such wait shows that none of them ends it.
    k.setReplyBound(kShortReplyWaitMs);
    QVERIFY(openTcp(k));
    QSignalSpy read(&k, &PKernel::completeParamRead);
    QSignalSpy info(&k, &PKernel::completeRunDevInfo);
    k.paramRead();
    if (silentInformation)
        QVERIFY(m_device->waitForCommand(0x12, 2000));
    const Completion c = runOperation(k, QStringLiteral("runFirmware"), 2000, 2 * kShortReplyWaitMs);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(c.count, 1);
    // The first chain never completes, not even its device-information part.
    QCOMPARE(read.size(), 0);
    QCOMPARE(info.size(), 0);
    QVERIFY(!k.isStepArmed());
}

void TstKernelFaults::failureNamesItsCause_data()
{
    QTest::addColumn<QString>("fault");   // empty: a port nobody listens on
    QTest::addColumn<QString>("cause");   // %1: the port
    QTest::newRow("refused") << "" << "Cannot connect to 127.0.0.1 port %1: Connection refused";
    QTest::newRow("silent") << "any:silence*always" << "No answer from 127.0.0.1 port %1 within 300 ms";
    QTest::newRow("closed on the command") << "0x12:disconnect=0"
                                           << "The link to 127.0.0.1 port %1 was closed by the device";
    // The time-out that follows the close does not hide it.
    QTest::newRow("closed within the reply") << "0x12:disconnect=40"
                                             << "The link to 127.0.0.1 port %1 was closed by the device";
}

void TstKernelFaults::failureNamesItsCause()
{
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.setReplyBound(kShortReplyWaitMs);
    quint16 port = m_device->port();
    if (fault.isEmpty()) {
        port = closedPort();
        useTcp(k, port);
        QVERIFY(!k.openDevice());
    } else {
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
        QVERIFY(openTcp(k));
    }
    const Completion c = runOperation(k, QStringLiteral("runDevInfo"), 5000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    QCOMPARE(k.linkFailure(), cause.arg(port));
    QCOMPARE(k.withLinkFailure(QStringLiteral("Cannot read device information!")),
             QStringLiteral("Cannot read device information!\n") + cause.arg(port));
    k.closeDevice();
    // A link opened anew starts without a cause.
    m_device->configure([](TestDeviceEngine &e) { e.clearFaults(); });
    QVERIFY(openTcp(k));
    QCOMPARE(k.linkFailure(), QString());
    QVERIFY(runOperation(k, QStringLiteral("runDevInfo"), 5000).ok);
    QCOMPARE(k.linkFailure(), QString());
    k.closeDevice();
}

void TstKernelFaults::failureNamesOnlyItsOwnCause_data()
{
    QTest::addColumn<QString>("first");     // a chain run before on the same link ("": none)
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("faults"); // "start": the start command of format 13
    // The cause: no answer to the last command; else its acknowledgement's other word, 0x1234.
    QTest::addColumn<bool>("noAnswer");
    const QString silentInformation = QStringLiteral("0x12:silence*always");
    // The device information before the parameter read goes unanswered, and the chain goes on:
    // the command that then fails was answered, with another word, and says which.
    QTest::newRow("run start refused")
        << "" << "runVistrel" << QStringList{silentInformation, "start:wrongword=0x1234"} << false;
    QTest::newRow("ADC start refused")
        << "" << "runAdcData" << QStringList{silentInformation, "0x06:wrongword=0x1234"} << false;
    QTest::newRow("axes alignment cleared, load refused")
        << "" << "clearMagAxesAlignmentClb" << QStringList{silentInformation, "0x0e:wrongword=0x1234"} << false;
    // A chain that failed on silence before, on the same link.
    QTest::newRow("copy refused after a silent chain")
        << "runDevInfo" << "copyClbParameters" << QStringList{silentInformation, "0xf8:wrongword=0x1234"} << false;
    // The command that fails is itself unanswered: that stays the cause.
    QTest::newRow("run start unanswered") << "" << "runVistrel" << QStringList{silentInformation, "start:silence"}
                                          << true;
    QTest::newRow("ADC start unanswered") << "" << "runAdcData" << QStringList{silentInformation, "0x06:silence"}
                                          << true;
    QTest::newRow("axes alignment cleared, load unanswered")
        << "" << "clearMagAxesAlignmentClb" << QStringList{silentInformation, "0x0e:silence"} << true;
    QTest::newRow("parameter block unanswered") << "" << "paramRead" << QStringList{silentInformation, "0x0b:silence"}
                                                << true;
    QTest::newRow("copy unanswered after a silent chain")
        << "runDevInfo" << "copyClbParameters" << QStringList{silentInformation, "0xf8:silence"} << true;
}

// A failure's text names the cause of the command that failed, not a silence the chain went
// on past, or one of a chain before it.
void TstKernelFaults::failureNamesOnlyItsOwnCause()
{
    QFETCH(QString, first);
    QFETCH(QString, operation);
    QFETCH(QStringList, faults);
    QFETCH(bool, noAnswer);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.setReplyBound(kShortReplyWaitMs);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    for (QString fault : std::as_const(faults)) {
        if (fault.startsWith(QLatin1String("start:")))
            fault.replace(0, 5, QStringLiteral("0x%1").arg(k.startCommand(P_OutputDataFormat(13)), 2, 16, QLatin1Char('0')));
        QString error;
        QVERIFY2(addFault(*m_device, fault, &error), qPrintable(error));
    }
    k.data()->resetData();
    QVERIFY(openTcp(k));
    if (!first.isEmpty()) {
        const Completion before = runOperation(k, first, 5000);
        QVERIFY(before.emitted);
        QVERIFY(!before.ok);
        QVERIFY(!k.linkFailure().isEmpty());
    }
    Completion c;
    if (operation == QLatin1String("runVistrel"))
        c = runAndWait(k, qOverload<bool>(&PKernel::completeRunVistrel), [&] { k.runVistrel(); }, 10000);
    else if (operation == QLatin1String("runAdcData"))
        c = runAndWait(k, qOverload<bool>(&PKernel::completeRunAdcData), [&] { k.runAdcData(); }, 10000);
    else if (operation == QLatin1String("clearMagAxesAlignmentClb"))
        c = runAndWait(k, &PKernel::completeClearMagAxesAlignmentClb, [&] { k.clearMagAxesAlignmentClb(); }, 10000);
    else
        c = runOperation(k, operation, 10000);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    // The silence the chain went on past was there.
    QVERIFY(m_device->snapshot().count(0x12) >= 1);
    const QString cause = noAnswer ? QStringLiteral("No answer from 127.0.0.1 port %1 within %2 ms")
                                         .arg(m_device->port())
                                         .arg(kShortReplyWaitMs)
                                   : QStringLiteral("Acknowledgement from 127.0.0.1 port %1 carries the word 0x1234, %2 expected")
                                         .arg(m_device->port())
                                         .arg(hexWord(k.lastCommandChecksum()));
    QCOMPARE(k.linkFailure(), cause);
    QCOMPARE(k.withLinkFailure(QStringLiteral("Cannot start TELV!")), QStringLiteral("Cannot start TELV!\n") + cause);
    k.closeDevice();
}

void TstKernelFaults::serialPortThatDoesNotExist()
{
    PKernel k;
    usePty(k, QStringLiteral("/dev/telv-no-such-port"));
    QSignalSpy connected(k.device(), &CommunicationDevice::connected);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!k.openDevice());
    // The pause before closing and one before each of the three tries.
    QVERIFY2(clock.elapsed() >= 800 && clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(k.deviceErrorString(),
             QStringLiteral("Cannot open serial port! (serial port /dev/telv-no-such-port at 115200 baud): No such file or "
                            "directory"));
    QCOMPARE(k.linkFailure(), k.deviceErrorString());
    QVERIFY(!k.isDeviceConnected());
    auto *serial = qobject_cast<SerialCommunicationDevice *>(k.device());
    QVERIFY(serial);
    QVERIFY(!serial->serial()->isRunning());
    const Completion stop = runOperation(k, QStringLiteral("runStop"), 100);
    QVERIFY(stop.emitted);
    QVERIFY(!stop.ok);
}

void TstKernelFaults::ptyHangUpEndsTheSerialThread()
{
    TestDeviceHost pty(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    usePty(k, pty.slaveName());
    QVERIFY(k.openDevice());
    QCOMPARE(k.deviceErrorString(), QStringLiteral("No error"));
    auto *serial = qobject_cast<SerialCommunicationDevice *>(k.device());
    QVERIFY(serial);
    QVERIFY(serial->serial()->isRunning());

    pty.hangUp();
    // The read error ends the thread instead of failing every 10 ms pass at full speed.
    QTRY_VERIFY_WITH_TIMEOUT(!serial->serial()->isRunning(), 1000);
    QVERIFY(!k.isDeviceConnected());
    QTRY_COMPARE_WITH_TIMEOUT(k.linkFailure(),
                              QStringLiteral("The link to serial port %1 at 115200 baud was closed by the device")
                                  .arg(pty.slaveName()),
                              2000);
    const Completion c = runOperation(k, QStringLiteral("runFirmware"), 1000, 100);
    QVERIFY(c.emitted);
    QVERIFY(!c.ok);
    QVERIFY(c.ms < 300);
    QElapsedTimer clock;
    clock.start();
    k.closeDevice();
    QVERIFY(clock.elapsed() < 1000);

    // The same device on a new line opens again.
    QVERIFY(pty.recreate());
    usePty(k, pty.slaveName());
    QVERIFY(k.openDevice());
    QVERIFY(runOperation(k, QStringLiteral("runDevInfo"), 2000).ok);
    k.closeDevice();
}

void TstKernelFaults::serialTimeoutsFollowTheBaudRate_data()
{
    QTest::addColumn<int>("baudCode");
    QTest::addColumn<int>("paramTimeout");
    QTest::newRow("4800") << 1 << 7000;
    QTest::newRow("9600") << 2 << 4000;
    QTest::newRow("921600") << 10 << 2000;
}

void TstKernelFaults::serialTimeoutsFollowTheBaudRate()
{
    QFETCH(int, baudCode);
    QFETCH(int, paramTimeout);
    TestDeviceHost pty(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    pty.configure([baudCode](TestDeviceEngine &e) { e.setLineRateCode(baudCode); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    usePty(k, pty.slaveName());
    k.settings()->setU8(ParamOffset::portBaudCode, quint8(baudCode));
    QVERIFY(k.openDevice());
    QCOMPARE(k.commandTimeouts().paramTimeout, paramTimeout);
    // The device hears the host only at its own rate.
    QVERIFY(runOperation(k, QStringLiteral("runDeviceSelfTest"), 2000).ok);
    k.closeDevice();
}

void TstKernelFaults::firmwareTextWithoutEnd()
{
    const QByteArray text("0123456789012345678901234567890123456789");
    m_device->configure([text](TestDeviceEngine &e) { e.setFirmwareText(text); });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    QVERIFY(openTcp(k));
    QVERIFY(runOperation(k, QStringLiteral("runFirmware"), 2000).ok);
    QCOMPARE(k.dataParams()->text(ParamOffset::firmwareVersion, 40), QString::fromLatin1(text));
    // The next field is not read into it.
    QCOMPARE(k.dataParams()->u8(ParamOffset::outputDataFormat), quint8(0));
}

void TstKernelFaults::builtInTestDuringARun()
{
    // A Simrad EM3000 output: its packages are cut only by that format's own parser.
    constexpr int kFormat = 55;
    const OutputDataFormatInfo *info = findOutputDataFormat(kFormat);
    QVERIFY(info);
    m_device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setReportKind(TestDeviceReportKind::None);
        e.setBitWord(0x00C0FFEEu);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    QVERIFY(openTcp(k));
    k.dataParams()->setOutputDataFormat(kFormat);

    // The run's routing as a data-output run leaves it: the link to the reader with the
    // format's parser added, the reader to the run's own receiver.
    PCommandsDataReader *reader = k.commandsReader();
    reader->reset();
    reader->addParserForFormat(kFormat);
    connect(k.device(), &CommunicationDevice::received, reader, &PCommandsDataReader::receiveData);
    int runPackages = 0;
    connect(reader, &PCommandsDataReader::selectedNextPackage, this, [&](const QByteArray &p) {
        if (p.size() == 10 && quint8(p.at(0)) != 0xAA)
            ++runPackages;
    });
    k.data()->currentData.runFlag = 1;
    QVERIFY(k.device()->sendCommand(info->startCode));
    QTRY_VERIFY_WITH_TIMEOUT(runPackages >= 5, 2000);

    const int stops = m_device->count(0xFE);
    const int beforeBit = runPackages;
    const Completion c = runOperation(k, QStringLiteral("runGetBit"), 4000);
    QVERIFY(c.emitted);
    QVERIFY(c.ok);
    QCOMPARE(k.data()->getBitWord, 0x00C0FFEEu);
    // No stop command, and the run's receiver still connected.
    QCOMPARE(m_device->count(0xFE), stops);
    QVERIFY(reader->activeParsers().contains(reader->simradParser()));
    const int afterBit = runPackages;
    QVERIFY(afterBit >= beforeBit);
    QTRY_VERIFY_WITH_TIMEOUT(runPackages >= afterBit + 5, 2000);
    QVERIFY(!k.isStepArmed());

    k.data()->currentData.runFlag = 0;
    k.runStop();
    k.closeDevice();
}

TELV_SHARDED_GUILESS_MAIN(TstKernelFaults)
#include "tst_kernelfaults.moc"

// --- the link's open is not re-entered ---------------------------------------------------------

void TstKernelFaults::linkNotOpenedInsideItsOpen_data()
{
    QTest::addColumn<bool>("inClose");  // asked inside the close's wait, else the open's
    QTest::addColumn<bool>("asksOpen"); // asks an open, else a close
    QTest::addColumn<QString>("refusal");
    QTest::newRow("open inside the open") << false << true
                                          << "The link to the device is still being opened for another command.";
    QTest::newRow("close inside the open") << false << false
                                           << "The link to the device was closed while it was being opened.";
    QTest::newRow("open inside the close") << true << true
                                           << "The link to the device is still being closed after another command.";
}

// A serial link waits with the event loop turning as it opens and closes (the port's own
// settling pauses, kept at their length here): whatever is asked of the link meanwhile must
// neither retire the link under the open's feet nor leave it held.
void TstKernelFaults::linkNotOpenedInsideItsOpen()
{
    QFETCH(bool, inClose);
    QFETCH(bool, asksOpen);
    QFETCH(QString, refusal);
    TestDeviceHost pty(TestDeviceHost::Transport::Pty);
    QVERIFY2(pty.start(), qPrintable(pty.errorString()));
    PKernel k;
    usePty(k, pty.slaveName());
    QSignalSpy busy(k.linkHold(), &PLinkHold::busyChanged);
    bool askedInside = false;
    bool secondOpened = true;
    auto ask = [&] {
        // The first turn of the event loop is inside the wait.
        QTimer::singleShot(0, &k, [&] {
            askedInside = true;
            if (asksOpen) {
                QVERIFY(k.isDeviceBusy());
                secondOpened = k.openDevice();
            } else {
                k.closeDevice();
            }
        });
    };
    if (!inClose)
        ask();
    const bool opened = k.openDevice();
    QCOMPARE(askedInside, !inClose);
    if (!inClose && !asksOpen) {
        // The close given during the open ends it, unused.
        QVERIFY(!opened);
        QCOMPARE(k.deviceErrorString(), refusal);
        QVERIFY(!k.isDeviceConnected());
    } else {
        QVERIFY2(opened, qPrintable(k.deviceErrorString()));
        if (asksOpen && !inClose) {
            QVERIFY(!secondOpened);
            QCOMPARE(k.deviceErrorString(), refusal);
        }
        QVERIFY(k.isDeviceConnected());
        // The link opened is whole: one exchange goes over it.
        const Completion c = runOperation(k, QStringLiteral("runDevInfo"), 5000);
        QVERIFY(c.ok);
        QCOMPARE(pty.count(0x12), 1);
        if (inClose) {
            askedInside = false;
            ask();
        }
        k.closeDevice();
        if (inClose) {
            QVERIFY(askedInside);
            QVERIFY(!secondOpened);
            QCOMPARE(k.deviceErrorString(), refusal);
        }
    }
    QVERIFY(!k.isDeviceBusy());
    QVERIFY(!k.isDeviceConnected());
    // Busy from the open to the end of the close, told once each way.
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    // And the link opens again for the next exchange.
    k.setSettleBound(kShortSettleMs);
    QVERIFY(k.openDevice());
    QCOMPARE(k.deviceErrorString(), QStringLiteral("No error"));
    QVERIFY(runOperation(k, QStringLiteral("runFirmware"), 5000).ok);
    k.closeDevice();
    QVERIFY(!k.isDeviceBusy());
}

void TstKernelFaults::openRefusedWhileAnExchangeRuns_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("device information") << "runDevInfo";
    QTest::newRow("parameter read") << "paramRead";
    QTest::newRow("parameter load") << "paramLoad";
    QTest::newRow("run starting") << "runVistrel";
    QTest::newRow("run on") << "running";
}

// Another window's open while a command runs on the link would retire its link and leave it
// failing or mixed with the new exchange: the open is refused and the command goes on whole.
void TstKernelFaults::openRefusedWhileAnExchangeRuns()
{
    QFETCH(QString, operation);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    k.data()->resetData();
    QVERIFY(openTcp(k));
    QPointer<CommunicationDevice> link = k.device();
    const QString refusal = QStringLiteral("Another command is using the link to the device; try again when it has ended.");
    Completion c;
    bool asked = false;
    bool refused = false;
    auto askOpen = [&] {
        asked = true;
        refused = !k.openDevice();
        QCOMPARE(k.deviceErrorString(), refusal);
        QCOMPARE(k.device(), link.data());
        QCOMPARE(k.withOpenFailure(QStringLiteral("Cannot start TELV!")), QStringLiteral("Cannot start TELV!\n") + refusal);
    };
    if (operation == QLatin1String("running")) {
        c = runAndWait(k, qOverload<bool>(&PKernel::completeRunVistrel), [&] { k.runVistrel(); }, 10000);
        QVERIFY(c.ok);
        askOpen();
        QVERIFY(refused);
        // The run goes on, on its link.
        const int before = int(k.data()->viewCopy().current.packetCount);
        QTRY_VERIFY_WITH_TIMEOUT(int(k.data()->viewCopy().current.packetCount) > before + 5, 5000);
        k.runStop();
    } else {
        // Asked from the event loop once the command is under way.
        QTimer::singleShot(0, &k, askOpen);
        if (operation == QLatin1String("runVistrel"))
            c = runAndWait(k, qOverload<bool>(&PKernel::completeRunVistrel), [&] { k.runVistrel(); }, 10000);
        else
            c = runOperation(k, operation, 10000);
        QVERIFY(asked);
        QVERIFY(refused);
        QVERIFY2(c.ok, qPrintable(k.linkFailure()));
        if (operation == QLatin1String("runVistrel"))
            k.runStop();
    }
    QVERIFY(k.isDeviceBusy());
    k.closeDevice();
    QVERIFY(!k.isDeviceBusy());
    // Once the exchange is over the link opens again.
    QVERIFY(k.openDevice());
    QVERIFY(k.device() != link.data());
    k.closeDevice();
}
