// The test device's output read by the product's own reply reader and frame tests: the two
// were written apart, so each checks the other.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdeviceengine.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include "link/mru_normal_packageparser.h"
#include "link/nav440_packageparser.h"
#include "link/p_devicecommand.h"
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"

#include <QtTest>

using namespace testclient;

namespace {

// Device output, cut into chunks of 'chunk' bytes, through a reader with all its parsers.
struct Bench {
    // The default of 7 is less than the 10 bytes of an acknowledgement, so even the shortest reply
    // reaches the reader in two pieces, 7 + 3. The lambdas hold 'this', so a Bench has to stay
    // where it was built.
    explicit Bench(int chunk = 7) : chunk(chunk)
    {
        reader.useAllParsers();
        // Both objects live in the test's thread, so these connections are direct calls. What the
        // engine transmits during feed() or emitData() has passed through the reader when that
        // call returns, and the tests look at 'packages' at once without an event loop.
        QObject::connect(&engine, &TestDeviceEngine::transmit, &engine, [this](const QByteArray &b) {
            for (int i = 0; i < b.size(); i += this->chunk)
                reader.receiveData(b.mid(i, this->chunk));
        });
        QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
                         [this](const QByteArray &p) { packages.append(p); });
    }
    // Counts over everything received since the list was last cleared; an empty list gives 0 and
    // never calls 'pred'.
    int countIf(const std::function<bool(const QByteArray &)> &pred) const
    {
        int n = 0;
        for (const QByteArray &p : packages)
            n += pred(p) ? 1 : 0;
        return n;
    }
    // Must be above zero, or the loop that cuts the output would never advance.
    int chunk;
    TestDeviceEngine engine;
    PCommandsDataReader reader;
    // Packages in the order the reader gave them out. Tests read the first with value(0), which
    // yields an empty array when nothing came, so the check fails instead of the access.
    QList<QByteArray> packages;
};

} // namespace

// Commands built by the product's functions go into the engine, its output passes through the
// product's reader, and the product's own predicates judge the packages that come out. Every test,
// row or table entry gets a fresh Bench, so lists, modes and faults set by one command cannot
// affect another.
class TstTestDeviceLink : public QObject
{
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void listAcknowledgement();
    void dataOutput_data();
    void dataOutput();
    void faults_data();
    void faults();
    void everyCommandOfTheProductTable();
};

// Sizes are those of whole frames: 6 bytes of header and 2 of checksum around the payload. For
// 0x0B that is 2048 + 8 = 2056.
void TstTestDeviceLink::replies_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("size"); // 0: an acknowledgement of the command
    QTest::newRow("0xF7") << 0xF7 << 0;
    QTest::newRow("0x2F") << 0x2F << 0;
    QTest::newRow("0xC2") << 0xC2 << 0;
    QTest::newRow("0xFF") << 0xFF << 0;
    QTest::newRow("0x12") << 0x12 << 174;
    QTest::newRow("0x1F") << 0x1F << 58;
    QTest::newRow("0x0B") << 0x0B << 2056;
    QTest::newRow("0x41") << 0x41 << 68;
    QTest::newRow("0x1A") << 0x1A << 12;
    QTest::newRow("0x13") << 0x13 << 12;
    QTest::newRow("0x97") << 0x97 << 9;
    QTest::newRow("0xA0") << 0xA0 << 22;
    QTest::newRow("0xB4") << 0xB4 << 1668;
}

void TstTestDeviceLink::replies()
{
    QFETCH(int, code);
    QFETCH(int, size);
    Bench b;
    b.engine.feed(buildTelvCommandFrame(quint8(code)));
    // Exactly one valid frame may come out, so a second reply fails as well as a missing one.
    QCOMPARE(b.countIf([](const QByteArray &p) { return isValidTelvFrame(p); }), 1);
    const QByteArray reply = b.packages.value(0);
    // An acknowledgement is matched by the checksum of the command it answers; for 0xF7 that is
    // 0xF7 + 0x07 = 0xFE.
    if (size == 0)
        QVERIFY(isTelvAcknowledgement(reply, telvCommandChecksum(quint8(code))));
    else
        QCOMPARE(reply.size(), size);
}

void TstTestDeviceLink::listAcknowledgement()
{
    Bench b;
    quint16 sum = 0;
    // 'sum' receives the checksum of the list frame. The acknowledgement has to carry this one and
    // not that of the command sent before it.
    const QByteArray list = buildTelvFrame(hex("03 01 02 03"), &sum);
    b.engine.feed(buildTelvCommandFrame(0x96) + list);
    QVERIFY(isTelvListAcknowledgement(b.packages.value(0), sum));
    b.engine.setListAckStatus(0x08); // only the three low bits count
    // Without clearing, value(0) would still be the reply to the previous command.
    b.packages.clear();
    b.engine.feed(buildTelvCommandFrame(0x98) + list);
    QVERIFY(isTelvListAcknowledgement(b.packages.value(0), sum));
    // 0x08 leaves the three low bits at zero and is accepted; 0x01 sets one of them, so the reply
    // is refused although its checksum is right.
    b.engine.setListAckStatus(0x01);
    b.packages.clear();
    b.engine.feed(buildTelvCommandFrame(0xB9) + list);
    QVERIFY(!isTelvListAcknowledgement(b.packages.value(0), sum));
}

void TstTestDeviceLink::dataOutput_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("perSample"); // packages the product should take per sample
    QTest::newRow("format 6") << 0x90 << 1;
    QTest::newRow("format 13") << 0x52 << 1;
    QTest::newRow("format 0") << 0x80 << 1;
    QTest::newRow("$PRDID") << 0x45 << 1;
    QTest::newRow("$PAPR") << 0x54 << 1;
    // This output sends two messages for each sample, a 27-byte line and a 20-byte sentence, and
    // the reader gives them out as two packages.
    QTest::newRow("TSS1 + $HEHDT") << 0x42 << 2;
    QTest::newRow("$PSXN 019") << 0x43 << 1;
    QTest::newRow("MRU Normal") << 0x4A << 1;
    QTest::newRow("MRU Normal 10") << 0x4B << 1;
    QTest::newRow("MRU Normal 37") << 0x4D << 1;
    QTest::newRow("NAV440") << 0x6A << 1;
}

void TstTestDeviceLink::dataOutput()
{
    QFETCH(int, code);
    QFETCH(int, perSample);
    Bench b;
    b.engine.setReportDelay(0);
    // With manual pacing the samples come from emitData() and not from a timer, so their number is
    // exact.
    b.engine.setManualPacing(true);
    b.engine.feed(buildTelvCommandFrame(quint8(code)));
    b.engine.emitData(3);
    QVERIFY(isTelvAcknowledgement(b.packages.value(0), telvCommandChecksum(quint8(code))));
    // The report kind is left at its default, so one basic report of 0x38 + 2 = 58 bytes comes
    // between the acknowledgement and the data.
    QCOMPARE(b.countIf([](const QByteArray &p) { return p.size() == 58 && isValidTelvFrame(p); }), 1);

    // Each row of dataOutput_data() needs a case below. For a code without one the function stays
    // empty, and calling it throws std::bad_function_call.
    std::function<bool(const QByteArray &)> accepted;
    // Output buffer for the packet converters. Only their return value matters here; the contents
    // are not looked at.
    char image[64];
    switch (code) {
    case 0x90: accepted = [](const QByteArray &p) { return p.size() == 24 && isValidTelvFrame(p) && quint8(p[3]) == 0x90; }; break;
    case 0x52: accepted = [](const QByteArray &p) { return p.size() == 100 && isValidTelvFrame(p) && quint8(p[3]) == 0x52; }; break;
    // The size alone is enough to tell this frame from the 10-byte acknowledgement and the 58-byte
    // report.
    case 0x80: accepted = [](const QByteArray &p) { return p.size() == 42 && isValidTelvFrame(p); }; break;
    case 0x45: accepted = [](const QByteArray &p) { return p.startsWith("$PRDID,") && p.endsWith("\r\n"); }; break;
    case 0x54: accepted = [](const QByteArray &p) { return p.startsWith("$PAPR,") && p.size() == 93; }; break;
    case 0x42: accepted = [](const QByteArray &p) {
            return (p.startsWith(':') && p.size() == 27) || (p.startsWith("$HEHDT") && p.size() == 20); }; break;
    case 0x43: accepted = [](const QByteArray &p) { return p.startsWith("$PSXN,10,019,"); }; break;
    case 0x4A: accepted = [&image](const QByteArray &p) { return toMRU_Normal_Packet(p, image); }; break;
    case 0x4B: accepted = [&image](const QByteArray &p) { return toMRU_Normal_10_Packet(p, image); }; break;
    case 0x4D: accepted = [&image](const QByteArray &p) { return toMRU_Normal_37_Packet(p, image); }; break;
    case 0x6A: accepted = [&image](const QByteArray &p) { return toNAV440_Packet(p, image); }; break;
    }
    // Three samples were emitted, so the TSS1 + $HEHDT row expects 3 * 2 = 6 packages and the
    // others 3.
    QCOMPARE(b.countIf(accepted), 3 * perSample);
}

// An accepted acknowledgement is also a valid frame, so 'validFrames' is never below 'acks'. Where
// it is higher, the frame is sound but its content does not answer the command.
void TstTestDeviceLink::faults_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("acks");       // acknowledgements the product accepts
    QTest::addColumn<int>("validFrames");
    QTest::newRow("none") << QString() << 1 << 1;
    QTest::newRow("garbled sum: never emitted") << "0xF7:garble" << 0 << 0;
    QTest::newRow("type 0x00: never emitted") << "0xF7:type0" << 0 << 0;
    QTest::newRow("one byte longer: valid, not an ack") << "0xF7:wrongsize=1" << 0 << 1;
    QTest::newRow("wrong word") << "0xF7:wrongword" << 0 << 1;
    QTest::newRow("split in 3-byte pieces") << "0xF7:split=3" << 1 << 1;
    QTest::newRow("duplicate") << "0xF7:duplicate" << 2 << 2;
    QTest::newRow("noise without sentence starts") << "0xF7:noise=16" << 1 << 1;
    // The acknowledgement has 10 bytes; cut to 9 it never completes its checksum.
    QTest::newRow("truncated") << "0xF7:truncate=9" << 0 << 0;
}

void TstTestDeviceLink::faults()
{
    QFETCH(QString, rule);
    QFETCH(int, acks);
    QFETCH(int, validFrames);
    // One byte per call, so the reader has to keep its state between calls at every position in a
    // frame.
    Bench b(1);
    // An empty rule adds no fault; that row shows what the undisturbed exchange gives.
    if (!rule.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(rule, &f, nullptr));
        b.engine.addFault(f);
    }
    b.engine.feed(buildTelvCommandFrame(0xF7));
    QCOMPARE(b.countIf([](const QByteArray &p) { return isTelvAcknowledgement(p, 0x00FE); }), acks);
    QCOMPARE(b.countIf([](const QByteArray &p) { return isValidTelvFrame(p); }), validFrames);
}

void TstTestDeviceLink::everyCommandOfTheProductTable()
{
    // The product's own table says, for every command, what follows it and what reply the
    // kernel waits for; the device must give exactly that.
    int n = 0;
    const P_DeviceCommandInfo *table = deviceCommandTable(&n);
    // An empty or cut table would otherwise let the loop pass with little or nothing checked.
    QVERIFY(n > 30);
    for (int i = 0; i < n; ++i) {
        const P_DeviceCommandInfo &row = table[i];
        const QString what = QStringLiteral("%1 (0x%2)").arg(QLatin1String(row.name)).arg(row.code, 2, 16, QLatin1Char('0'));
        Bench b;
        b.engine.setManualPacing(true);
        b.engine.setReportDelay(0);

        QByteArray dataFrame;
        // Builds a data frame of the kind the row names, with filler as content. For ParamFrame
        // the 2048 bytes become a frame of 2056.
        switch (row.data) {
        case P_CommandData::None: break;
        case P_CommandData::ParamFrame: dataFrame = testdevice::makeFrame(0x01, 0x00, QByteArray(2048, '\x01')); break;
        case P_CommandData::SubBlockFrame: dataFrame = testdevice::makeFrame(0x01, 0x00, QByteArray(60, '\x02')); break;
        // The first byte is the number of ids, here 2, and the ids follow it.
        case P_CommandData::ListFrame: dataFrame = buildTelvFrame(hex("02 05 06")); break;
        case P_CommandData::TextFrame: dataFrame = buildTelvFrame("model RX-B"); break;
        case P_CommandData::CoefficientFrame: dataFrame = buildTelvFrame(QByteArray(1660, '\x03')); break;
        // The checksum covers the bytes after AA 55: 01 + 0B + 22 + 64 + FA = 0x18C, sent low byte
        // first as 8C 01.
        case P_CommandData::OwnFrame: dataFrame = hex("AA 55 01 00 0B 00 22 64 00 FA 00 8C 01"); break;
        }
        // An OwnFrame row has no command frame before it; the data frame is the whole request.
        if (row.data != P_CommandData::OwnFrame)
            b.engine.feed(buildTelvCommandFrame(row.code));
        b.engine.feed(dataFrame);
        const QByteArray first = b.packages.value(0);
        // A frame ends with its two checksum bytes. Without a data frame there is nothing to read,
        // and the offset would be negative.
        const quint16 dataSum = dataFrame.isEmpty() ? 0 : telvWordAt(dataFrame, dataFrame.size() - 2);

        switch (row.reply) {
        case P_CommandReply::None:
            // 0xBA is also the CAN2 read: the device always answers it.
            if (row.code != cmdLowPowerOff)
                QVERIFY2(b.packages.isEmpty(), qPrintable(what));
            break;
        case P_CommandReply::CommandAck:
        case P_CommandReply::CommandAckThenData:
            // For CommandAckThenData only the acknowledgement is checked here: pacing is manual
            // and no sample is emitted.
            QVERIFY2(isTelvAcknowledgement(first, telvCommandChecksum(row.code)), qPrintable(what));
            break;
        case P_CommandReply::DataAck:
            QVERIFY2(isTelvAcknowledgement(first, dataSum), qPrintable(what));
            // The reply must answer the data frame; one that carries the command's checksum would
            // mean the device answered too early.
            QVERIFY2(!isTelvAcknowledgement(first, telvCommandChecksum(row.code)), qPrintable(what));
            break;
        case P_CommandReply::ListAck:
            QVERIFY2(isTelvListAcknowledgement(first, dataSum), qPrintable(what));
            break;
        case P_CommandReply::ReplyFrame:
            QVERIFY2(isValidTelvFrame(first) && first.size() == row.replySize, qPrintable(what));
            // A row with a short reply size is asked again on a second device in short mode; zero
            // means the row has no such form.
            if (row.shortReplySize) {
                Bench s;
                s.engine.setShortSubBlockMode(true);
                s.engine.feed(buildTelvCommandFrame(row.code));
                QVERIFY2(isValidTelvFrame(s.packages.value(0)) && s.packages.value(0).size() == row.shortReplySize,
                         qPrintable(what));
            }
            break;
        case P_CommandReply::AnyPackage:
            QVERIFY2(!b.packages.isEmpty(), qPrintable(what));
            break;
        }
    }
}

QTEST_GUILESS_MAIN(TstTestDeviceLink)
#include "tst_testdevicelink.moc"
