// The device engine without any transport: bytes in through feed(), bytes out of transmit().

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdeviceengine.h"

#include <QtTest>

using namespace testclient;

namespace {

// Collects what the engine transmits.
struct Sink {
    explicit Sink(TestDeviceEngine &e)
    {
        QObject::connect(&e, &TestDeviceEngine::transmit, &e, [this](const QByteArray &b) { bytes += b; });
    }
    QByteArray take()
    {
        QByteArray b = bytes;
        bytes.clear();
        return b;
    }
    QByteArray bytes;
};

} // namespace

class TstTestDeviceEngine : public QObject
{
    Q_OBJECT

private slots:
    void chunking_data();
    void chunking();
    void unexpectedInput_data();
    void unexpectedInput();
    void dataFrameArrivesLate();
    void reportKinds_data();
    void reportKinds();
    void reportValues();
    void givenPayloadAndUddFormat();
    void uddItemsOfTheList();
    void fixedFormat();
    void payloadSequence();
    void ackIdentifierOption();
    void flashDelay();
    void bootTimeSilence();
    void lineRateProbe();
    void highResolutionPapr();
    void faultCounts();
    void pacing_data();
    void pacing();
    void sentenceSizes_data();
    void sentenceSizes();
};

void TstTestDeviceEngine::chunking_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("whole") << 0;
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("pieces of 4") << 4;
}

void TstTestDeviceEngine::chunking()
{
    QFETCH(int, chunk);
    TestDeviceEngine e;
    Sink out(e);
    // Two commands and a list write with its data frame, in one stream.
    const QByteArray stream = command(0xF7) + command(0x13) + command(0x96) + hex("AA 55 00 00 0A 00 03 01 02 03 13 00");
    if (chunk == 0)
        e.feed(stream);
    else
        for (int i = 0; i < stream.size(); i += chunk)
            e.feed(stream.mid(i, chunk));
    QCOMPARE(out.take().toHex(' '), (hex("AA 55 01 00 08 00 FE 00 07 01") + hex("AA 55 01 00 0A 00 00 00 00 00 0B 00")
                                     + hex("AA 55 01 00 0E 00 13 00 00 00 00 00 00 00 22 00")).toHex(' '));
    QCOMPARE(e.snapshot().uddList, hex("01 02 03"));
    QCOMPARE(e.snapshot().commands, (QList<quint8>{0xF7, 0x13, 0x96}));
}

void TstTestDeviceEngine::unexpectedInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("unexpected");
    QTest::addColumn<int>("badSums");
    QTest::addColumn<bool>("answered");
    QTest::newRow("noise before the command") << (hex("01 02 AA 03") + command(0x13)) << 1 << 0 << true;
    QTest::newRow("bad sum") << hex("AA 55 00 00 07 00 13 1B 00") << 0 << 1 << false;
    // The rejected header and the bytes after it count as two pieces of unexpected input.
    QTest::newRow("type 0x02") << (hex("AA 55 02 00 07 00 13 1A 00") + command(0x13)) << 2 << 0 << true;
    QTest::newRow("length below 6") << (hex("AA 55 00 00 05 00") + command(0x13)) << 2 << 0 << true;
    // A type-0x01 frame that is neither a data frame nor the heave-stand frame.
    QTest::newRow("stray device frame") << hex("AA 55 01 00 07 00 13 1B 00") << 1 << 0 << false;
}

void TstTestDeviceEngine::unexpectedInput()
{
    QFETCH(QByteArray, input);
    QFETCH(int, unexpected);
    QFETCH(int, badSums);
    QFETCH(bool, answered);
    TestDeviceEngine e;
    Sink out(e);
    e.feed(input);
    QCOMPARE(e.snapshot().unexpected, unexpected);
    QCOMPARE(e.snapshot().badSums, badSums);
    QCOMPARE(out.take() == hex("AA 55 01 00 0A 00 00 00 00 00 0B 00"), answered);
}

void TstTestDeviceEngine::dataFrameArrivesLate()
{
    TestDeviceEngine e;
    Sink out(e);
    e.feed(command(0xB3));
    QTRY_COMPARE_WITH_TIMEOUT(e.snapshot().incompleteCommands, 1, 20000);
    // What follows the time-out is not taken as the coefficient frame.
    e.feed(hex("AA 55 00 00 0A 00 01 02 03 04 14 00"));
    QCOMPARE(out.take(), QByteArray());
    QCOMPARE(e.snapshot().wmmImage, QByteArray(1660, '\0'));
}

void TstTestDeviceEngine::reportKinds_data()
{
    QTest::addColumn<int>("blockType");
    QTest::addColumn<int>("override");
    QTest::addColumn<bool>("idZero");
    QTest::addColumn<QByteArray>("header"); // empty: no report
    QTest::newRow("block 0: basic") << 0 << -1 << false << hex("AA 55 01 64 38 00");
    QTest::newRow("block 1: extended") << 1 << -1 << false << hex("AA 55 01 64 86 00");
    QTest::newRow("block 2: none") << 2 << -1 << false << QByteArray();
    QTest::newRow("block 3: basic") << 3 << -1 << false << hex("AA 55 01 64 38 00");
    QTest::newRow("override extended") << 0 << int(TestDeviceReportKind::Extended) << false << hex("AA 55 01 64 86 00");
    QTest::newRow("override none") << 1 << int(TestDeviceReportKind::None) << false << QByteArray();
    QTest::newRow("identifier 0") << 0 << -1 << true << hex("AA 55 01 00 38 00");
}

void TstTestDeviceEngine::reportKinds()
{
    QFETCH(int, blockType);
    QFETCH(int, override);
    QFETCH(bool, idZero);
    QFETCH(QByteArray, header);
    TestDeviceEngine e;
    Sink out(e);
    e.setManualPacing(true);
    e.setReportDelay(0);
    e.setBlockByte(966, quint8(blockType));
    if (override >= 0)
        e.setReportKind(TestDeviceReportKind(override));
    e.setReportIdentifierZero(idZero);
    e.feed(command(0x90));
    QByteArray r = out.take();
    QCOMPARE(r.left(10).toHex(' '), hex("AA 55 01 00 08 00 97 00 A0 00").toHex(' '));
    r.remove(0, 10);
    QCOMPARE(r.left(6).toHex(' '), header.toHex(' '));
    if (!header.isEmpty()) {
        QCOMPARE(r.size(), header[4] == char(0x38) ? 58 : 136);
        QVERIFY(sumHolds(r));
    }
}

void TstTestDeviceEngine::reportValues()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setOutputRate(25);
    TestDeviceReportValues v;
    v.heading = 1.0625f; // 0x3F880000
    v.roll = -2.5f;      // 0xC0200000
    v.pitch = 0.5f;      // 0x3F000000
    for (float &s : v.sensors)
        s = 0.0f;
    v.sensors[0] = 1.0f; // 0x3F800000
    v.usw = 0x0102;
    e.setReportValues(v);
    e.feed(command(0x90));
    const QByteArray r = out.take().mid(10);
    // Identifier = f_out 25; gyro X first, then heading, roll, pitch at payload 36, 40, 44, USW at 48.
    QCOMPARE(r.left(10).toHex(' '), hex("AA 55 01 19 38 00 00 00 80 3F").toHex(' '));
    QCOMPARE(r.mid(42, 14).toHex(' '), hex("00 00 88 3F 00 00 20 C0 00 00 00 3F 02 01").toHex(' '));
}

void TstTestDeviceEngine::givenPayloadAndUddFormat()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind::None);
    // Format 46: count, ids from the UDD list, then the test's item bytes.
    e.setUddList(hex("01 02"));
    e.setUddItemBytes(hex("10 20 30"));
    e.feed(command(0x95));
    e.emitData(1);
    // Sum 01+95+0C+02+01+02+10+20+30 = 0x107.
    QCOMPARE(out.take().mid(10).toHex(' '), hex("AA 55 01 95 0C 00 02 01 02 10 20 30 07 01").toHex(' '));
    // A frame format with a given payload.
    e.setPayload(6, hex("01 02 03"));
    e.feed(command(0x90));
    e.emitData(1);
    // Sum 01+90+09+01+02+03 = 0xA0.
    QCOMPARE(out.take().mid(10).toHex(' '), hex("AA 55 01 90 09 00 01 02 03 A0 00").toHex(' '));
    // A sentence format with given bytes sends them as they are.
    e.setPayload(50, "$PRDID,1,2,3*00\r\n");
    e.feed(command(0x45));
    e.emitData(1);
    QCOMPARE(out.take().mid(10), QByteArray("$PRDID,1,2,3*00\r\n"));
}

void TstTestDeviceEngine::uddItemsOfTheList()
{
    // With no item bytes given, each item of the list is as long as the catalogue has it
    // (1: 4 bytes, 7: 6, 0x10: 12), in bytes that change every sample and come again alike on
    // another run.
    auto run = [](const QByteArray &list, int samples) {
        TestDeviceEngine e;
        Sink out(e);
        e.setReportDelay(0);
        e.setManualPacing(true);
        e.setReportKind(TestDeviceReportKind::None);
        e.setUddList(list);
        e.feed(command(0x95));
        out.take();
        QList<QByteArray> payloads;
        for (int i = 0; i < samples; ++i) {
            e.emitData(1);
            const QByteArray frame = out.take();
            payloads.append(frame.mid(6, frame.size() - 8));
        }
        return payloads;
    };
    const QList<QByteArray> a = run(hex("01 07 10"), 3);
    QCOMPARE(a.size(), 3);
    for (const QByteArray &p : a) {
        QCOMPARE(p.size(), 1 + 3 + 22);
        QCOMPARE(p.left(4).toHex(' '), hex("03 01 07 10").toHex(' '));
    }
    QVERIFY(a.at(0).mid(4) != a.at(1).mid(4));
    QVERIFY(a.at(1).mid(4) != a.at(2).mid(4));
    QCOMPARE(run(hex("01 07 10"), 3), a);
    // A list with an id of no item has no length for its items: the ids go alone.
    QCOMPARE(run(hex("07 00"), 1).value(0).toHex(' '), hex("02 07 00").toHex(' '));
}

void TstTestDeviceEngine::fixedFormat()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind::None);
    e.setFixedFormat(56);
    e.feed(command(0x52));
    e.emitData(1);
    const QByteArray r = out.take();
    // The start is acknowledged as usual; the data is MRU Normal whatever was asked for.
    QCOMPARE(r.left(10).toHex(' '), hex("AA 55 01 00 08 00 59 00 62 00").toHex(' '));
    QCOMPARE(r.mid(10, 3).toHex(' '), hex("51 25 85").toHex(' '));
    QCOMPARE(r.size(), 50);
}

void TstTestDeviceEngine::payloadSequence()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind::None);
    // Two payloads of format 6 in turn; the slot index in the low 3 bits of the word at offset 2
    // runs 0..6 over the samples, the word's other bits kept.
    e.setPayloadSequence(6, {hex("11 F8 FF"), hex("22 F8 FF")}, 1);
    e.feed(command(0x90));
    out.take();
    for (int k = 0; k < 9; ++k) {
        e.emitData(1);
        const QByteArray frame = out.take();
        QCOMPARE(frame.size(), 11);
        QCOMPARE(quint8(frame.at(6)), quint8(k % 2 ? 0x22 : 0x11));
        QCOMPARE(quint8(frame.at(7)), quint8(0xF8 | (k % 7)));
        QCOMPARE(quint8(frame.at(8)), quint8(0xFF));
    }
    // A new output starts the sequence from its first payload.
    e.feed(command(0x90));
    out.take();
    e.emitData(1);
    QCOMPARE(quint8(out.take().at(6)), quint8(0x11));
}

void TstTestDeviceEngine::ackIdentifierOption()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setAckIdentifierIsCode(true);
    e.feed(command(0xF7));
    // Identifier 0xF7: sum 01+F7+08+FE = 0x1FE.
    QCOMPARE(out.take().toHex(' '), hex("AA 55 01 F7 08 00 FE 00 FE 01").toHex(' '));
}

void TstTestDeviceEngine::flashDelay()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setFlashDelay(300);
    QByteArray block(2048, '\0');
    e.feed(command(0x0E) + hex("AA 55 01 00 06 08") + block + hex("0F 00"));
    QTest::qWait(100);
    QCOMPARE(out.bytes.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(out.bytes.toHex(' '), hex("AA 55 01 00 08 00 0F 00 18 00").toHex(' '), 2000);
}

void TstTestDeviceEngine::bootTimeSilence()
{
    TestDeviceEngine e;
    Sink out(e);
    // Long enough that a stalled test thread does not reach the second command after it.
    e.setBootTime(1000);
    e.feed(command(0xFF));
    QCOMPARE(out.take().toHex(' '), hex("AA 55 01 00 08 00 06 01 10 00").toHex(' '));
    // While booting the device neither hears nor answers.
    e.feed(command(0x13));
    QCOMPARE(out.take(), QByteArray());
    QCOMPARE(e.snapshot().count(0x13), 0);
    // Once booted it answers: asked again until then, it answers the first question it hears.
    // (The condition may be evaluated more than once: it asks only while nothing has come.)
    QTRY_VERIFY_WITH_TIMEOUT(!out.bytes.isEmpty() || (e.feed(command(0x13)), !out.bytes.isEmpty()), 20000);
    QCOMPARE(out.take().size(), 12);
    QCOMPARE(e.snapshot().count(0x13), 1);
}

void TstTestDeviceEngine::lineRateProbe()
{
    TestDeviceEngine e;
    Sink out(e);
    int hostRate = 9600;
    e.setHostLineRateProbe([&hostRate] { return hostRate; });
    e.feed(command(0xC3));
    QCOMPARE(out.take(), QByteArray());
    QCOMPARE(e.snapshot().ignoredBytes, qint64(9));
    hostRate = 115200; // code 7
    e.feed(command(0xC3));
    QCOMPARE(out.take().toHex(' '), hex("AA 55 01 00 08 00 CA 00 D3 00").toHex(' '));
    // Code 12 is 375000 baud.
    e.setLineRateCode(12);
    e.feed(command(0xC3));
    QCOMPARE(out.take(), QByteArray());
    hostRate = 375000;
    e.feed(command(0xC3));
    QCOMPARE(out.take().size(), 10);
    e.setHostLineRateProbe(nullptr);
}

void TstTestDeviceEngine::highResolutionPapr()
{
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind::None);
    e.setHighResolution(true);
    e.feed(command(0x54));
    e.emitData(1);
    QByteArray s = out.take().mid(10);
    QCOMPARE(s.size(), 95);
    QCOMPARE(s.count(','), 13);
    e.feed(command(0x34));
    e.emitData(1);
    s = out.take().mid(10);
    // The Tessary sentence: nine fields, 60 characters in the long form.
    QCOMPARE(s.size(), 60);
    QCOMPARE(s.count(','), 8);
    QVERIFY(s.startsWith("$PAPR,"));
}

void TstTestDeviceEngine::faultCounts()
{
    TestDeviceEngine e;
    Sink out(e);
    e.addFault(TestDeviceFault::forCode(0x13, TestDeviceFault::Action::Silence, 2));
    e.addFault(TestDeviceFault::forCode(0x1A, TestDeviceFault::Action::GarbledSum, -1));
    for (int i = 0; i < 3; ++i)
        e.feed(command(0x13));
    QCOMPARE(out.take().size(), 12); // the third only
    for (int i = 0; i < 3; ++i)
        e.feed(command(0x1A));
    const QByteArray bits = out.take();
    QCOMPARE(bits.size(), 36);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bits.mid(12 * i, 12).toHex(' '), hex("AA 55 01 00 0A 00 05 00 00 00 11 00").toHex(' '));
    QCOMPARE(e.snapshot().faultsApplied, 5);
}

void TstTestDeviceEngine::pacing_data()
{
    QTest::addColumn<int>("fout");
    QTest::newRow("100 Hz: 10 ms") << 100;
    QTest::newRow("400 Hz: 2.5 ms") << 400;
    QTest::newRow("30 Hz: 33.3 ms") << 30;
}

void TstTestDeviceEngine::pacing()
{
    QFETCH(int, fout);
    TestDeviceEngine e;
    Sink out(e);
    e.setOutputRate(fout);
    e.setReportDelay(0);
    e.setReportKind(TestDeviceReportKind::None);
    // Started before the output, so that the host's clock is never behind the device's.
    QElapsedTimer t;
    t.start();
    e.feed(command(0x90));
    // A loaded machine may fall behind the rate, so progress is waited for; what must hold
    // on any machine is that the device never runs ahead of its clock.
    const int target = qMax(10, fout / 2);
    QTRY_VERIFY_WITH_TIMEOUT(e.snapshot().dataPackagesSent >= target, 30000);
    const int sent = e.snapshot().dataPackagesSent;
    const double allowed = fout * t.elapsed() / 1000.0 + 1;
    QVERIFY2(sent <= allowed,
             qPrintable(QStringLiteral("%1 sent, %2 allowed").arg(sent).arg(allowed)));
    e.feed(command(0xFE));
}

void TstTestDeviceEngine::sentenceSizes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("highResolution");
    // Sizes by which the formats are told apart; field counts of their sentences.
    QTest::newRow("$PAHR") << 0x88 << QByteArray("$PAHR,") << 48 << 7 << false;
    QTest::newRow("$PAPS") << 0x55 << QByteArray("$PAPS,") << 141 << 20 << false;
    QTest::newRow("$PAPS long") << 0x55 << QByteArray("$PAPS,") << 143 << 20 << true;
    QTest::newRow("$PGAM") << 0x8E << QByteArray("$PGAM,") << 115 << 15 << false;
    QTest::newRow("$PSMCC") << 0x44 << QByteArray("$PSMCC,") << 99 << 13 << false;
    QTest::newRow("$PAPR Tessary") << 0x34 << QByteArray("$PAPR,") << 58 << 9 << false;
    QTest::newRow("$PAPR navigation") << 0x54 << QByteArray("$PAPR,") << 93 << 14 << false;
    QTest::newRow("$PRDID") << 0x45 << QByteArray("$PRDID,") << 29 << 4 << false;
    QTest::newRow("satcom line") << 0x46 << QByteArray("AT_PROVX=55.5000,") << 0 << 16 << false;
}

void TstTestDeviceEngine::sentenceSizes()
{
    QFETCH(int, code);
    QFETCH(QByteArray, head);
    QFETCH(int, size);
    QFETCH(int, fields);
    QFETCH(bool, highResolution);
    TestDeviceEngine e;
    Sink out(e);
    e.setReportDelay(0);
    e.setManualPacing(true);
    e.setReportKind(TestDeviceReportKind::None);
    e.setHighResolution(highResolution);
    e.feed(command(quint8(code)));
    e.emitData(1);
    const QByteArray s = out.take().mid(10);
    QVERIFY(s.startsWith(head));
    QVERIFY(s.endsWith("\r\n"));
    if (size > 0)
        QCOMPARE(s.size(), size);
    QCOMPARE(s.count(',') + 1, fields);
    const int star = s.lastIndexOf('*');
    if (s.startsWith('$')) {
        quint8 x = 0;
        for (int i = 1; i < star; ++i)
            x ^= quint8(s[i]);
        QCOMPARE(s.mid(star + 1, 2), QByteArray::number(x, 16).rightJustified(2, '0').toUpper());
    }
}

QTEST_GUILESS_MAIN(TstTestDeviceEngine)
#include "tst_testdeviceengine.moc"
