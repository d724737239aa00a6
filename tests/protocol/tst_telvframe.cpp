#include "decoding/outputdataformats.h"
#include "link/p_devicecommand.h"
#include "protocol/telvframe.h"

#include <QtTest>

namespace {
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }
} // namespace

class TstTelvFrame : public QObject
{
    Q_OBJECT
private slots:
    void build_data();
    void build();
    void buildTooLong();
    void commandFrame_data();
    void commandFrame();
    void validity_data();
    void validity();
    void payload_data();
    void payload();
    void acknowledgement_data();
    void acknowledgement();
    void listAcknowledgement_data();
    void listAcknowledgement();
    void dataIdentifiers();
    void sieve_data();
    void sieve();
};

void TstTelvFrame::build_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("checksum");

    QTest::newRow("empty payload") << QByteArray() << hex("AA55 0000 0600 0600") << 0x0006;
    // Receiver text command "model X": 13 + 'm'109 'o'111 'd'100 'e'101 'l'108 ' '32 'X'88 = 662.
    QTest::newRow("text frame") << QByteArray("model X")
                                << hex("AA55 0000 0D00 6D6F64656C2058 9602") << 0x0296;
    // List of ids 1, 2, 3 with its count first: 10 + 3 + 1 + 2 + 3 = 19.
    QTest::newRow("list frame") << hex("03010203") << hex("AA55 0000 0A00 03010203 1300") << 0x0013;
    QTest::newRow("empty list") << hex("00") << hex("AA55 0000 0700 00 0700") << 0x0007;
    // 300 bytes of 0xFF: length 306 = 0x0132 gives 0x32 + 0x01, plus 300 * 255 = 76551 = 0x12B07;
    // only the low 16 bits are sent.
    QTest::newRow("sum above 0xFFFF")
        << QByteArray(300, char(0xFF))
        << hex("AA55 0000 3201") + QByteArray(300, char(0xFF)) + hex("072B") << 0x2B07;
    // The longest payload: length word 0xFFFF, sum 0xFF + 0xFF = 0x01FE.
    QTest::newRow("longest payload") << QByteArray(kTelvMaxPayload, '\0')
                                     << hex("AA55 0000 FFFF") + QByteArray(kTelvMaxPayload, '\0') + hex("FE01")
                                     << 0x01FE;
}

void TstTelvFrame::build()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    QFETCH(int, checksum);
    quint16 kept = 0;
    QCOMPARE(buildTelvFrame(payload, &kept), frame);
    QCOMPARE(int(kept), checksum);
    QCOMPARE(buildTelvFrame(payload), frame);
    // Host frames pass the sum test but not the validity test, which wants the device's type.
    QVERIFY(checkTelvFrameSum(frame));
    QVERIFY(!isValidTelvFrame(frame));

    // The same payload as a device frames it: the type byte 1 is summed too.
    QByteArray device = frame;
    const quint16 deviceSum = quint16(checksum + 1);
    device[2] = char(kTelvTypeDevice);
    device[device.size() - 2] = char(deviceSum & 0xFF);
    device[device.size() - 1] = char(deviceSum >> 8);
    QCOMPARE(buildTelvFrame(payload, nullptr, kTelvTypeDevice), device);
    // An identifier byte is summed like the rest.
    QByteArray identified = device;
    const quint16 identifiedSum = quint16(deviceSum + 0x62);
    identified[3] = char(0x62);
    identified[identified.size() - 2] = char(identifiedSum & 0xFF);
    identified[identified.size() - 1] = char(identifiedSum >> 8);
    QCOMPARE(buildTelvFrame(payload, nullptr, kTelvTypeDevice, 0x62), identified);
    // A received frame's size must fit its 16-bit length word, which the longest does not.
    QCOMPARE(isValidTelvFrame(device), device.size() <= 0xFFFF);
    QVERIFY(checkTelvFrameSum(device.constData(), int(device.size())));
}

void TstTelvFrame::buildTooLong()
{
    quint16 kept = 0x1234;
    QVERIFY(buildTelvFrame(QByteArray(kTelvMaxPayload + 1, 'x'), &kept).isEmpty());
    QCOMPARE(kept, quint16(0x1234));
}

void TstTelvFrame::commandFrame_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("checksum");
    QTest::newRow("0x0B param read") << 0x0B << hex("AA55 0000 0700 0B 1200") << 0x0012;
    QTest::newRow("0xFE stop") << 0xFE << hex("AA55 0000 0700 FE 0501") << 0x0105;
    QTest::newRow("0x52") << 0x52 << hex("AA55 0000 0700 52 5900") << 0x0059;
    QTest::newRow("0x00") << 0x00 << hex("AA55 0000 0700 00 0700") << 0x0007;
    QTest::newRow("0xFF boot jump") << 0xFF << hex("AA55 0000 0700 FF 0601") << 0x0106;
    QTest::newRow("0x2F") << 0x2F << hex("AA55 0000 0700 2F 3600") << 0x0036;
    QTest::newRow("0xF7") << 0xF7 << hex("AA55 0000 0700 F7 FE00") << 0x00FE;
}

void TstTelvFrame::commandFrame()
{
    QFETCH(int, command);
    QFETCH(QByteArray, frame);
    QFETCH(int, checksum);
    quint16 kept = 0;
    const QByteArray built = buildTelvCommandFrame(quint8(command), &kept);
    QCOMPARE(built, frame);
    QCOMPARE(built.size(), kTelvCommandFrameSize);
    QCOMPARE(int(kept), checksum);
    QCOMPARE(int(telvCommandChecksum(quint8(command))), checksum);
}

void TstTelvFrame::validity_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("sumGood");

    // Six bytes: the length word is also the checksum word (0x01 + 0x03 = 4).
    QTest::newRow("smallest valid") << hex("AA55 01 03 0400") << true << true;
    QTest::newRow("smallest, sum wrong") << hex("AA55 01 02 0400") << false << false;
    QTest::newRow("acknowledgement of 0x0B") << hex("AA55 0100 0800 1200 1B00") << true << true;
    QTest::newRow("same, sum one off") << hex("AA55 0100 0800 1200 1C00") << false << false;
    // Length 0 with a sum that fits (0x01 over offsets 2..5): still never valid.
    QTest::newRow("length word 0") << hex("AA55 0100 0000 0100") << false << true;
    // Sums right, length one too long (9: says 11 bytes) and one too short (7: says 9 bytes).
    QTest::newRow("length too long") << hex("AA55 0100 0900 1200 1C00") << false << true;
    QTest::newRow("length too short") << hex("AA55 0100 0700 1200 1A00") << false << true;
    QTest::newRow("host type 0x00") << hex("AA55 0000 0700 0B 1200") << false << true;
    QTest::newRow("first sync wrong") << hex("AB55 01 03 0400") << false << true;
    QTest::newRow("second sync wrong") << hex("AA54 01 03 0400") << false << true;
    QTest::newRow("five bytes") << hex("AA55 01 03 04") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    // Parameter frame of an all-zero block: 0x01 + 0x06 + 0x08 = 0x0F.
    QTest::newRow("parameter frame") << hex("AA55 0100 0608") + QByteArray(2048, '\0') + hex("0F00") << true << true;
    // Block starting 0xFF: 0x0F + 0xFF = 0x010E.
    QTest::newRow("parameter frame, 0xFF first")
        << hex("AA55 0100 0608 FF") + QByteArray(2047, '\0') + hex("0E01") << true << true;
    QTest::newRow("sub-block frame 68") << hex("AA55 0100 4200") + QByteArray(60, '\0') + hex("4300") << true << true;
    QTest::newRow("sub-block frame 58") << hex("AA55 0100 3800") + QByteArray(50, '\0') + hex("3900") << true << true;
    // Heave stand (100, 2.5): 1 + 11 + 0x22 + 0x64 + 0xFA = 396 = 0x018C.
    QTest::newRow("heave-stand frame") << hex("AA55 0100 0B00 22 6400 FA00 8C01") << true << true;
}

void TstTelvFrame::validity()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, valid);
    QFETCH(bool, sumGood);
    QCOMPARE(isValidTelvFrame(frame), valid);
    QCOMPARE(checkTelvFrameSum(frame), sumGood);
}

void TstTelvFrame::payload_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("8 bytes") << hex("AA55 0000 0600 0600") << QByteArray();
    QTest::newRow("shorter") << hex("AA55 01") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("9 bytes") << hex("AA55 0000 0700 0B 1200") << hex("0B");
    QTest::newRow("acknowledgement") << hex("AA55 0100 0800 1200 1B00") << hex("1200");
    // Not checked: a broken frame still gives its middle bytes.
    QTest::newRow("unchecked") << hex("0000 0000 0000 7788 0000") << hex("7788");
}

void TstTelvFrame::payload()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, payload);
    QCOMPARE(telvFramePayload(frame), payload);
}

void TstTelvFrame::acknowledgement_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("checksum");
    QTest::addColumn<bool>("acknowledges");

    QTest::newRow("0x0B") << hex("AA55 0100 0800 1200 1B00") << int(telvCommandChecksum(cmdParamRead)) << true;
    QTest::newRow("0x0B, sum wrong") << hex("AA55 0100 0800 1200 1C00") << 0x0012 << false;
    QTest::newRow("other command") << hex("AA55 0100 0800 1200 1B00") << 0x0013 << false;
    // Identifier 0x7F: 1 + 0x7F + 8 + 0x12 = 0x9A. The identifier is not examined.
    QTest::newRow("any identifier") << hex("AA55 017F 0800 1200 9A00") << 0x0012 << true;
    // Valid 11-byte frame with the right word at offset 6: 1 + 9 + 0x12 = 0x1C.
    QTest::newRow("eleven bytes") << hex("AA55 0100 0900 1200 00 1C00") << 0x0012 << false;
    QTest::newRow("host frame echoed") << hex("AA55 0000 0800 1200 1A00") << 0x0012 << false;
    // 1 + 8 + 0x36 = 0x3F; 1 + 8 + 0xFE = 0x107; 1 + 8 + 0x06 + 0x01 = 0x10.
    QTest::newRow("0x2F carries 0x0036") << hex("AA55 0100 0800 3600 3F00") << int(telvCommandChecksum(0x2F)) << true;
    QTest::newRow("0xF7 carries 0x00FE") << hex("AA55 0100 0800 FE00 0701") << int(telvCommandChecksum(0xF7)) << true;
    QTest::newRow("0xFF carries 0x0106") << hex("AA55 0100 0800 0601 1000") << int(telvCommandChecksum(0xFF)) << true;
    // Parameter load: only the parameter frame's checksum (zero block: 0x000F) counts,
    // not the bare 0x0E command's 0x0015. 1 + 8 + 0x15 = 0x1E; 1 + 8 + 0x0F = 0x18.
    QTest::newRow("param load, command's sum") << hex("AA55 0100 0800 1500 1E00") << 0x000F << false;
    QTest::newRow("param load, frame's sum") << hex("AA55 0100 0800 0F00 1800") << 0x000F << true;
    // Heave stand: 0x018C, not 7 + 0x22. 1 + 8 + 0x8C + 0x01 = 0x96.
    QTest::newRow("heave stand") << hex("AA55 0100 0800 8C01 9600") << 0x018C << true;
    QTest::newRow("heave stand, 7 + 0x22") << hex("AA55 0100 0800 8C01 9600") << int(telvCommandChecksum(0x22)) << false;
    // Receiver text "model X": 0x0296, not 7 + 0xA1. 1 + 8 + 0x96 + 0x02 = 0xA1.
    QTest::newRow("text frame") << hex("AA55 0100 0800 9602 A100") << 0x0296 << true;
    QTest::newRow("text frame, 7 + 0xA1") << hex("AA55 0100 0800 9602 A100") << int(telvCommandChecksum(0xA1)) << false;
    QTest::newRow("empty") << QByteArray() << 0 << false;
}

void TstTelvFrame::acknowledgement()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, checksum);
    QFETCH(bool, acknowledges);
    QCOMPARE(isTelvAcknowledgement(reply, quint16(checksum)), acknowledges);
}

void TstTelvFrame::listAcknowledgement_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("acknowledges");
    // Ids 1, 2, 3 were sent: list frame checksum 0x0013. 1 + 14 + 0x13 = 0x22 (+ byte 8).
    QTest::newRow("taken") << hex("AA55 0100 0E00 1300 00 0000000000 2200") << true;
    QTest::newRow("bit 3 does not count") << hex("AA55 0100 0E00 1300 08 0000000000 2A00") << true;
    QTest::newRow("status bit 0") << hex("AA55 0100 0E00 1300 01 0000000000 2300") << false;
    QTest::newRow("status bit 2") << hex("AA55 0100 0E00 1300 04 0000000000 2600") << false;
    QTest::newRow("other checksum") << hex("AA55 0100 0E00 1400 00 0000000000 2300") << false;
    QTest::newRow("sum wrong") << hex("AA55 0100 0E00 1300 00 0000000000 2300") << false;
    QTest::newRow("10-byte ack") << hex("AA55 0100 0800 1300 1C00") << false;
}

void TstTelvFrame::listAcknowledgement()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, acknowledges);
    QCOMPARE(isTelvListAcknowledgement(reply, 0x0013), acknowledges);
}

void TstTelvFrame::dataIdentifiers()
{
    // Every output format's start code marks its packages; the selectable packet carries one of
    // its packet codes.
    for (int i = 0; i < outputDataFormatCount(); ++i) {
        const OutputDataFormatInfo &f = outputDataFormats()[i];
        if (f.startCode != 0)
            QVERIFY2(isTelvDataIdentifier(f.startCode), f.name);
    }
    for (int code = 0xA4; code <= 0xAF; ++code)
        QVERIFY(isTelvDataIdentifier(quint8(code)));
    // The calibration replies' identifier, and the calibration commands' codes.
    QVERIFY(!isTelvDataIdentifier(0x00));
    for (int code = 0x20; code <= 0x2F; ++code)
        QVERIFY(!isTelvDataIdentifier(quint8(code)));
}

namespace {

// A device frame of `size` bytes with that identifier.
QByteArray deviceFrame(int size, quint8 identifier, char fill)
{
    return buildTelvFrame(QByteArray(size - 8, fill), nullptr, kTelvTypeDevice, identifier);
}

} // namespace

void TstTelvFrame::sieve_data()
{
    QTest::addColumn<int>("size");          // the frame awaited
    QTest::addColumn<int>("otherSize");     // a second frame awaited, any identifier; 0: none
    QTest::addColumn<bool>("calibration");  // no data package stands for the first
    QTest::addColumn<QByteArray>("stream"); // what the line brings
    QTest::addColumn<int>("piece");         // bytes a read brings at most
    QTest::addColumn<QByteArray>("taken");
    QTest::addColumn<QByteArray>("behind"); // left unread
    const QByteArray result = deviceFrame(60, 0x00, 'r');
    const QByteArray package15 = deviceFrame(60, 0x31, 'p');
    const QByteArray package0 = deviceFrame(42, 0x80, 'q');
    const QByteArray command = buildTelvCommandFrame(0x2A);
    const QByteArray alignment = deviceFrame(58, 0x64, 'a'); // the output rate, 100, as identifier
    QTest::newRow("the frame alone") << 60 << 0 << true << result << 64 << result << QByteArray();
    QTest::newRow("the command sent back before it") << 60 << 0 << true << command + result << 64 << result << QByteArray();
    QTest::newRow("a data package of its size before it")
        << 60 << 0 << true << package15 + package15 + result << 64 << result << QByteArray();
    QTest::newRow("a frame of that size where any is awaited")
        << 60 << 0 << false << package15 + result << 64 << package15 << result;
    QTest::newRow("a package of another size, 7 bytes a read")
        << 60 << 0 << true << package0 + command + result << 7 << result << QByteArray();
    QTest::newRow("noise and starts that are none")
        << 60 << 0 << true << hex("00AA13AA5502AA5501000400") + result << 64 << result << QByteArray();
    QTest::newRow("a package right behind it") << 60 << 0 << true << result + package0 << 64 << result << package0;
    QTest::newRow("the alignment, its rate as identifier, the result behind")
        << 60 << 58 << true << package15 + alignment + result << 64 << alignment << result;
    QTest::newRow("nothing of it") << 60 << 0 << true << package15 + command << 64 << QByteArray() << QByteArray();
    // A line that drops a byte of its echo leaves a length word that claims thousands of bytes:
    // what that claims is no reason to pass over the answer that follows.
    const QByteArray ack = deviceFrame(10, 0x00, 'k');
    QByteArray cutCommand = command;
    cutCommand.remove(3, 1);
    QTest::newRow("an echo that lost a byte, the acknowledgement behind")
        << 10 << 0 << false << cutCommand + ack + package0 << 7 << ack << package0;
    QByteArray cutPackage = package0.left(4) + hex("FF7F") + package0.mid(6, 10);
    QTest::newRow("a package whose length word came damaged, the result behind")
        << 60 << 0 << true << cutPackage + result << 64 << result << QByteArray();
}

void TstTelvFrame::sieve()
{
    QFETCH(int, size);
    QFETCH(int, otherSize);
    QFETCH(bool, calibration);
    QFETCH(QByteArray, stream);
    QFETCH(int, piece);
    QFETCH(QByteArray, taken);
    QFETCH(QByteArray, behind);
    TelvFrameSieve sieve{{quint32(size), calibration}};
    if (otherSize > 0)
        sieve.await({{quint32(size), calibration}, {quint32(otherSize), false}});
    // As a reader reads: never more than the sieve gives room for.
    QByteArray buf(256, '\0');
    quint32 held = 0;
    int at = 0;
    while (!sieve.whole(held) && at < stream.size()) {
        const int n = qMin(qMin(piece, int(sieve.room() - held)), int(stream.size()) - at);
        std::memcpy(buf.data() + held, stream.constData() + at, size_t(n));
        held += quint32(n);
        at += n;
        held = sieve.sift(buf.data(), held);
    }
    QCOMPARE(sieve.whole(held) ? buf.left(int(sieve.front())) : QByteArray(), taken);
    QCOMPARE(stream.mid(at), behind);
}

QTEST_GUILESS_MAIN(TstTelvFrame)
#include "tst_telvframe.moc"
