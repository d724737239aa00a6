// The test device's own frame, checksum and packet code, against values worked by hand.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdevicefault.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QtTest>

using namespace testdevice;
using testclient::hex;

// Checks the building blocks of the test device without an engine or a link: frames, checksums,
// lookup tables, the fault rule parser and the packet generators. Most tests call a static or free
// function with fixed input and compare the result with literal bytes, so a change in scaling,
// byte order or checksum range shows up as a differing byte. The generator tests start from a
// default TestDeviceValues or a plain counter, and their expected bytes depend on those defaults.
class TstTestDeviceProtocol : public QObject
{
    Q_OBJECT

private slots:
    void frames_data();
    void frames();
    void checksums();
    void baudCodes_data();
    void baudCodes();
    void startCodes_data();
    void startCodes();
    void noCommandIsAStartCode();
    void faultRules_data();
    void faultRules();
    void nav440Packet();
    void simradAndTss1_data();
    void simradAndTss1();
    void mruNormalVariants_data();
    void mruNormalVariants();
    void otherPackets();
    void seatexSentences_data();
    void seatexSentences();
};

void TstTestDeviceProtocol::frames_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    // The length field counts the whole frame except the two sum bytes, so an empty frame has 6.
    // The sum starts after AA 55 and is sent low byte first: 00 + 00 + 06 + 00 gives 06 00.
    QTest::newRow("empty payload") << makeFrame(0, 0, QByteArray()) << hex("AA 55 00 00 06 00 06 00");
    QTest::newRow("command 0x0B") << makeCommand(0x0B) << hex("AA 55 00 00 07 00 0B 12 00");
    // 07 + FE = 0x105, so the sum needs its high byte and goes out as 05 01.
    QTest::newRow("command 0xFE") << makeCommand(0xFE) << hex("AA 55 00 00 07 00 FE 05 01");
    // An acknowledgement carries the sum of the command it answers: 0x0012 is the sum of the 0x0B
    // command frame above.
    QTest::newRow("ack of 0x0B") << makeAck(0x0012) << hex("AA 55 01 00 08 00 12 00 1B 00");
    QTest::newRow("ack with identifier") << makeAck(0x0106, 0xFF) << hex("AA 55 01 FF 08 00 06 01 0F 01");
    // The two hex digits are the XOR of the characters between $ and *: 0x41 ^ 0x42 = 0x03.
    QTest::newRow("sentence") << makeSentence("AB") << QByteArray("$AB*03\r\n");
}

void TstTestDeviceProtocol::frames()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Comparing as spaced hex makes a failure print readable bytes.
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
}

void TstTestDeviceProtocol::checksums()
{
    // The catalogue check value of CRC-16/CCITT-FALSE.
    QCOMPARE(crc16CcittFalse("123456789", 0, 8), quint16(0x29B1));
    // One byte 0x01 through the reflected polynomial from 0: the table's second entry.
    QCOMPARE(novatelCrc32(hex("01"), 0, 0), quint32(0x77073096));
    // A zero byte leaves a zero register at zero, which holds only without a preset or a final
    // inversion.
    QCOMPARE(novatelCrc32(hex("00"), 0, 0), quint32(0));
    // A sum above 0xFFFF keeps its low 16 bits: 258 bytes of 0xFF sum to 65790 = 0x100FE.
    QCOMPARE(byteSum16(QByteArray(258, char(0xFF)), 0, 257), quint16(0x00FE));
    QByteArray f = makeAck(0x1234);
    QVERIFY(frameSumOk(f));
    // Byte 6 is the low payload byte, 0x34 here. Raising it by one breaks the stored sum until
    // refreshFrame() works it out again.
    f[6] = 0x35;
    QVERIFY(!frameSumOk(f));
    refreshFrame(f);
    QVERIFY(frameSumOk(f));
}

void TstTestDeviceProtocol::baudCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("baud");
    QTest::newRow("1") << 1 << 4800;
    QTest::newRow("7") << 7 << 115200;
    QTest::newRow("10") << 10 << 921600;
    // The codes do not rise with the rate, so the table cannot be searched or filled in by order.
    QTest::newRow("11 before 12") << 11 << 2000000;
    QTest::newRow("12") << 12 << 375000;
    QTest::newRow("14") << 14 << 3686400;
    QTest::newRow("15") << 15 << 1000000;
    // Codes outside the table fall back to 115200, the same rate as code 7.
    QTest::newRow("0 unknown") << 0 << 115200;
    QTest::newRow("16 unknown") << 16 << 115200;
}

void TstTestDeviceProtocol::baudCodes()
{
    QFETCH(int, code);
    QFETCH(int, baud);
    QCOMPARE(baudOfCode(code), baud);
}

void TstTestDeviceProtocol::startCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("frameSize");
    // frameSize is the whole frame with its sum: 24 bytes here, where the length field holds 22.
    QTest::newRow("0x90 main data") << 0x90 << 6 << 24;
    QTest::newRow("0x52 OPVT") << 0x52 << 13 << 100;
    // Where two formats share a start code, the lookup returns the lower id.
    QTest::newRow("0x82 shared by 2 and 76") << 0x82 << 2 << 42;
    QTest::newRow("0x33 shared by 17 and 39") << 0x33 << 17 << 42;
    QTest::newRow("0x37 shared by 38 and 70") << 0x37 << 38 << 80;
    QTest::newRow("0x4C Pelmar") << 0x4C << 66 << 200;
    // 0xA4 and 0xAF are one format with payloads of different sizes, so the table holds 0 and
    // vapkPayloadSize() gives the size from the code.
    QTest::newRow("0xA4 packet code") << 0xA4 << 74 << 0;
    QTest::newRow("0xAF packet code") << 0xAF << 74 << 0;
    QTest::newRow("0x45 PRDID") << 0x45 << 50 << 0;
    QTest::newRow("0x6A NAV440") << 0x6A << 64 << 0;
    QTest::newRow("0x95 UDD") << 0x95 << 46 << 0;
}

void TstTestDeviceProtocol::startCodes()
{
    QFETCH(int, code);
    QFETCH(int, format);
    QFETCH(int, frameSize);
    const FormatInfo *f = formatByStartCode(quint8(code));
    // The lookup returns null for an unknown code, so this check must come before the fields are
    // read.
    QVERIFY(f);
    QCOMPARE(f->id, format);
    QCOMPARE(f->frameSize, frameSize);
}

void TstTestDeviceProtocol::noCommandIsAStartCode()
{
    // A command the device answers must never be taken for the start of an output.
    const int commands[] = {0x06, 0x0B, 0x0E, 0x12, 0x13, 0x1A, 0x1F, 0x22, 0x26, 0x27, 0x28, 0x29, 0x2F,
                            0x3B, 0x40, 0x41, 0x71, 0x72, 0x96, 0x97, 0x98, 0x99, 0xA0, 0xA1, 0xA2, 0xB0,
                            0xB3, 0xB4, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC1, 0xC2, 0xC3, 0xF7, 0xF8, 0xFE, 0xFF};
    for (int c : commands)
        QVERIFY2(!formatByStartCode(quint8(c)), qPrintable(QString::number(c, 16)));
    QCOMPARE(vapkPayloadSize(0xAF), 30);
    QCOMPARE(vapkPayloadSize(0xA4), 12);
    // 0xA1 & 0x0F is 1: this call passes the bare low four bits, where the two above pass whole
    // codes. 0xA1 itself is one of the commands in the list.
    QCOMPARE(vapkPayloadSize(0xA1 & 0x0F), 2);
}

void TstTestDeviceProtocol::faultRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    using S = TestDeviceFault::Selector;
    using A = TestDeviceFault::Action;
    // A rule reads selector:action, then optionally =a or =a,b, then optionally *count. Without a
    // count it applies once, and arguments left out are 0.
    QTest::newRow("code, once") << "0x12:silence" << true << int(S::Code) << 0x12 << int(A::Silence) << 1 << 0 << 0;
    QTest::newRow("decimal code") << "18:silence" << true << int(S::Code) << 0x12 << int(A::Silence) << 1 << 0 << 0;
    // "always" is stored as count -1.
    QTest::newRow("always") << "ack:delay=300*always" << true << int(S::Ack) << 0 << int(A::Delay) << -1 << 300 << 0;
    QTest::newRow("n times") << "data:wrongid=0x99*3" << true << int(S::Data) << 0 << int(A::WrongIdentifier) << 3 << 0x99 << 0;
    QTest::newRow("two arguments") << "any:split=4,10" << true << int(S::AnyReply) << 0 << int(A::Split) << 1 << 4 << 10;
    QTest::newRow("negative size") << "report:wrongsize=-1" << true << int(S::Report) << 0 << int(A::WrongSize) << 1 << -1 << 0;
    // The zeros in the refused rows only fill the columns; faultRules() returns before it fetches
    // them.
    QTest::newRow("no colon") << "silence" << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("unknown action") << "ack:explode" << false << 0 << 0 << 0 << 0 << 0 << 0;
    // A code must fit in one byte, so 0x100 is refused.
    QTest::newRow("code too large") << "0x100:silence" << false << 0 << 0 << 0 << 0 << 0 << 0;
    // A count of 0 is refused as an error, not read as a rule that never applies.
    QTest::newRow("bad count") << "ack:silence*0" << false << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("bad argument") << "ack:delay=soon" << false << 0 << 0 << 0 << 0 << 0 << 0;
}

void TstTestDeviceProtocol::faultRules()
{
    QFETCH(QString, rule);
    QFETCH(bool, valid);
    TestDeviceFault f;
    QString error;
    QCOMPARE(TestDeviceFault::parse(rule, &f, &error), valid);
    // A refused rule must leave an error text, and nothing in f is looked at.
    if (!valid) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QFETCH(int, selector);
    QFETCH(int, code);
    QFETCH(int, action);
    QFETCH(int, count);
    QFETCH(int, a);
    QFETCH(int, b);
    QCOMPARE(int(f.selector), selector);
    QCOMPARE(int(f.code), code);
    QCOMPARE(int(f.action), action);
    QCOMPARE(f.count, count);
    QCOMPARE(f.a, a);
    QCOMPARE(f.b, b);
}

void TstTestDeviceProtocol::nav440Packet()
{
    TestDeviceValues v; // heading 123.45, pitch -1.25, roll 2.5, height 150.25
    const QByteArray p = TestDeviceGenerator::nav440(v, 7);
    QCOMPARE(p.size(), 39);
    // Roll 2.5 x 32768 / 180 = 455.1 -> 0x01C7; pitch -227.6 -> -228 = 0xFF1C; heading 22473.4 -> 0x57C9.
    QCOMPARE(p.left(11).toHex(' '), hex("55 55 4E 30 20 01 C7 FF 1C 57 C9").toHex(' '));
    // Height (150.25 + 100) / 0.25 = 1001 = 0x03E9, then the time word 7.
    QCOMPARE(p.mid(31, 4).toHex(' '), hex("03 E9 00 07").toHex(' '));
    // The CRC is stored high byte first in the last two bytes. It covers bytes 2 to 36, leaving
    // out the 55 55 at the start; the last index passed is included.
    const quint16 crc = quint16((quint8(p[37]) << 8) | quint8(p[38]));
    QCOMPARE(crc, crc16CcittFalse(p, 2, 36));
}

void TstTestDeviceProtocol::simradAndTss1_data()
{
    QTest::addColumn<double>("heave");
    QTest::addColumn<double>("roll");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QByteArray>("tss1");
    QTest::addColumn<QByteArray>("simrad");
    // Both packets carry hundredths. In the binary one, low byte first, roll 250 is FA 00, pitch
    // -125 is 83 FF, heave 12 is 0C 00 and heading 12345 is 39 30.
    QTest::newRow("defaults") << 0.12 << 2.5 << -1.25 << QByteArray(":000000 +0012F+0250 -0125\r\n")
                              << hex("90 90 FA 00 83 FF 0C 00 39 30");
    // Checks the signs: -1234 is 0xFB2E, sent as 2E FB, and -10 is F6 FF. The heading bytes stay
    // the same, as the test never sets the heading.
    QTest::newRow("negative heave and roll") << -0.1 << -12.34 << 0.05 << QByteArray(":000000 -0010F-1234 +0005\r\n")
                                             << hex("90 90 2E FB 05 00 F6 FF 39 30");
}

void TstTestDeviceProtocol::simradAndTss1()
{
    QFETCH(double, heave);
    QFETCH(double, roll);
    QFETCH(double, pitch);
    QFETCH(QByteArray, tss1);
    QFETCH(QByteArray, simrad);
    TestDeviceValues v;
    v.heave = heave;
    v.roll = roll;
    v.pitch = pitch;
    QCOMPARE(TestDeviceGenerator::tss1(v), tss1);
    QCOMPARE(TestDeviceGenerator::simradEm3000(v).toHex(' '), simrad.toHex(' '));
    // No row changes the heading, so the sentence has the same length each time.
    QCOMPARE(TestDeviceGenerator::hehdt(v).size(), 20);
}

void TstTestDeviceProtocol::mruNormalVariants_data()
{
    QTest::addColumn<int>("identifier");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("size");
    // The second byte is the packet size less 3: 0x25 is 37, and 37 + 3 = 40. It counts from the
    // identifier up to the byte before the checksum.
    QTest::newRow("85") << 0x85 << hex("51 25 85") << 40;
    QTest::newRow("10") << 0x10 << hex("51 31 10") << 52;
    QTest::newRow("37") << 0x37 << hex("51 35 37") << 56;
    QTest::newRow("0E") << 0x0E << hex("51 25 0E") << 40;
}

void TstTestDeviceProtocol::mruNormalVariants()
{
    QFETCH(int, identifier);
    QFETCH(QByteArray, head);
    QFETCH(int, size);
    // Four different counter bytes make a wrong byte order visible.
    const QByteArray p = TestDeviceGenerator::mruNormal(quint8(identifier), TestDeviceValues(), 0x01020304);
    QCOMPARE(p.size(), size);
    QCOMPARE(p.left(3).toHex(' '), head.toHex(' '));
    // The checksum is the low 8 bits of the sum from the identifier, byte 2, up to the byte before
    // the last.
    quint8 sum = 0;
    for (int i = 2; i < size - 1; ++i)
        sum = quint8(sum + quint8(p[i]));
    QCOMPARE(int(quint8(p[size - 1])), int(sum));
    // Roll 2.5 degrees is 0.0436332 rad, float 0x3D32B8C2, sent big-endian.
    QCOMPARE(p.mid(3, 4).toHex(' '), hex("3D 32 B8 C2").toHex(' '));
    // This variant has the counter in bytes 51 to 54, high byte first, right before the checksum
    // at 55.
    if (identifier == 0x37)
        QCOMPARE(p.mid(51, 4).toHex(' '), hex("01 02 03 04").toHex(' '));
}

void TstTestDeviceProtocol::otherPackets()
{
    const QByteArray tri = TestDeviceGenerator::triskel200(5);
    QCOMPARE(tri.size(), 7);
    // The packet is built so that all seven bytes, checksum included, add up to 0 modulo 256.
    quint8 s = 0;
    for (char c : tri)
        s = quint8(s + quint8(c));
    QCOMPARE(int(s), 0);
    QCOMPARE(tri.left(4).toHex(' '), hex("0E 01 00 05").toHex(' '));

    const QByteArray harvel = TestDeviceGenerator::harvelGa(0);
    QCOMPARE(harvel.size(), 13);
    QCOMPARE(harvel.left(2).toHex(' '), hex("00 64").toHex(' '));
    QCOMPARE(harvel.at(12), '\n');

    const QByteArray nov = TestDeviceGenerator::novatelRawImu(3);
    QCOMPARE(nov.size(), 72);
    QCOMPARE(nov.left(6).toHex(' '), hex("AA 44 12 1C 0C 01").toHex(' '));
    // The CRC sits in the last four bytes and covers everything before them, the sync bytes
    // included, unlike the NAV440 packet above.
    QCOMPARE(getU32(nov, 68), novatelCrc32(nov, 0, 67));

    const QByteArray adc = TestDeviceGenerator::adcFrame(0x06, 0x01020304);
    // Length 0x1C is 28, so the payload has 22 bytes. The counter opens it, low byte first.
    QCOMPARE(adc.left(10).toHex(' '), hex("AA 55 01 06 1C 00 04 03 02 01").toHex(' '));
    // The multiplexed word (payload bytes 20..21) walks the seven slow-data slots, 0 to 6, so
    // a run's slow data completes after seven frames.
    QList<int> slotIds;
    // The low three bits of the word name the slot, and the 6 added to the offset skips the frame
    // header. An eighth frame is built to see the walk return to slot 0.
    for (quint32 i = 0; i < 8; ++i)
        slotIds << (getU16(TestDeviceGenerator::adcFrame(0x06, i), 6 + 20) & 7);
    QCOMPARE(slotIds, (QList<int>{0, 1, 2, 3, 4, 5, 6, 0}));
    // The full output (format 0) carries its multiplexed word at payload bytes 32..33, and walks
    // the slots the same way: a host sees its records complete, as from a device.
    QList<int> fullSlots;
    TestDeviceGenerator::Context c;
    for (quint32 i = 0; i < 8; ++i) {
        c.counter = i;
        // framePayload() returns the payload without a header, so offset 32 is used as it is.
        fullSlots << (getU16(TestDeviceGenerator::framePayload(0, 34, c), 32) & 7);
    }
    QCOMPARE(fullSlots, (QList<int>{0, 1, 2, 3, 4, 5, 6, 0}));
}

void TstTestDeviceProtocol::seatexSentences_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("019") << QByteArray("019");
    QTest::newRow("010") << QByteArray("010");
    QTest::newRow("014") << QByteArray("014");
}

void TstTestDeviceProtocol::seatexSentences()
{
    QFETCH(QByteArray, kind);
    const QByteArray s = TestDeviceGenerator::psxn(TestDeviceValues(), kind.constData(), 1);
    // Cutting at the * keeps the checksum out of the last field before the split.
    const QList<QByteArray> fields = s.left(s.indexOf('*')).split(',');
    QCOMPARE(fields.size(), 9);
    QCOMPARE(fields[0], QByteArray("$PSXN"));
    QCOMPARE(fields[2], kind);
    QVERIFY(s.endsWith("\r\n"));
    QVERIFY(s.size() <= 63);
}

QTEST_GUILESS_MAIN(TstTestDeviceProtocol)
#include "tst_testdeviceprotocol.moc"
