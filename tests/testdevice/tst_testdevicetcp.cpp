// The test device over TCP, driven by a plain socket: every answer of the command table, the
// data outputs, auto-start, reconnections and the fault modes.

#include "tests/testdevice/testdeviceclient.h"
#include "tests/testdevice/testdevicehost.h"

#include <QtTest>

using namespace testclient;

// Each test drives a real device host over a loopback TCP connection and looks at two sides: the
// bytes that arrive at the socket, and the counters and stored state in the device's snapshot.
// init() builds host, socket and reader afresh for each data row, so a row starts with no stored
// lists, no faults and no running output left by another. The pattern is to configure or add a
// fault, write a command, wait for the bytes due, then listen a little longer so that surplus
// bytes fail the comparison too.
class TstTestDeviceTcp : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these slots by name: init() and cleanup() run around each data row, not once
    // per class, and a slot ending in _data fills the table for the slot of the same name without
    // the suffix.
    void init();
    void cleanup();

    void commandReplies_data();
    void commandReplies();
    void quietCommands_data();
    void quietCommands();
    void dataFrameCommands_data();
    void dataFrameCommands();
    void largeReplies_data();
    void largeReplies();
    void dataOutput_data();
    void dataOutput();
    void requestModePolls();
    void adcRun();
    void bitBetweenFramesWhileStreaming();
    void incompleteDataFrame();
    void badHostSumIsDropped();
    void stateSurvivesReconnection();
    void streamingPaceAndStopWhenTheHostGoes();
    void newConnectionReplacesOld();
    void autoStartAtEveryConnection();
    void faults_data();
    void faults();
    void noiseBeforeReply_data();
    void noiseBeforeReply();
    void lingerAfterStop();
    void reportFaults_data();
    void reportFaults();
    void disconnectFault();
    void lineRateChange();

private:
    // Returns the outcome instead of asserting, because a failing QVERIFY would return from this
    // helper alone and let the calling test run on. Callers therefore wrap it in QVERIFY.
    bool connectClient(QTcpSocket &s);
    // These three are owned by the fixture: created in init(), deleted in cleanup(), null in
    // between. Tests that open further connections keep those sockets and readers on the stack.
    TestDeviceHost *m_host = nullptr;
    QTcpSocket *m_socket = nullptr;
    Reader *m_reader = nullptr;
};

bool TstTestDeviceTcp::connectClient(QTcpSocket &s)
{
    s.connectToHost(QHostAddress::LocalHost, m_host->port());
    return s.waitForConnected(3000);
}

// The steps depend on each other: the port is known after the start, the socket needs the port,
// and the reader needs the connected socket. A failing check returns at once, leaving the later
// pointers null.
void TstTestDeviceTcp::init()
{
    m_host = new TestDeviceHost(TestDeviceHost::Transport::Tcp);
    QVERIFY2(m_host->start(), qPrintable(m_host->errorString()));
    QVERIFY(m_host->port() != 0);
    m_socket = new QTcpSocket;
    QVERIFY(connectClient(*m_socket));
    // A TCP client can be connected before the server side has accepted it. Waiting for
    // hostPresent makes sure the device has really taken this connection before a test writes to
    // it or disconnects.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, 3000));
    m_reader = new Reader(m_socket);
}

void TstTestDeviceTcp::cleanup()
{
    // The tail of the device's log is printed while the host still exists; after the deletes below
    // there would be nothing left to read. It is limited to the last 4000 characters to keep the
    // test output readable.
    if (QTest::currentTestFailed() && m_host)
        qWarning().noquote() << m_host->logText().right(4000);
    // The reader was built on the socket, so it goes first. The pointers are set back to null
    // because a later init() that stops half way would otherwise leave them pointing at deleted
    // objects.
    delete m_reader;
    m_reader = nullptr;
    delete m_socket;
    m_socket = nullptr;
    delete m_host; // stops and joins the device's thread
    m_host = nullptr;
}

// ---------------------------------------------------------------- answers

void TstTestDeviceTcp::commandReplies_data()
{
    // A frame is AA 55, type, identifier, 16-bit length, payload and 16-bit sum, low bytes first.
    // The length leaves out the two leading bytes, so a ten-byte acknowledgement says 08 00. For
    // 0xF7 the word is 7 + 0xF7 = 0xFE, and the sum 01+08+FE = 0x107 travels as 07 01.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reply");

    // Acknowledgements carry 7 + code; the sum covers type, identifier, length and word.
    QTest::newRow("0xF7 copy mag") << 0xF7 << hex("AA 55 01 00 08 00 FE 00 07 01");
    QTest::newRow("0xF8 copy clb") << 0xF8 << hex("AA 55 01 00 08 00 FF 00 08 01");
    QTest::newRow("0x2F clear field clb") << 0x2F << hex("AA 55 01 00 08 00 36 00 3F 00");
    QTest::newRow("0xA2 receiver boot jump") << 0xA2 << hex("AA 55 01 00 08 00 A9 00 B2 00");
    // Here the word needs its high byte: 7 + 0xFF = 0x106 is sent as 06 01, and the sum adds the
    // two bytes apart: 01+08+06+01 = 0x10.
    QTest::newRow("0xFF boot jump") << 0xFF << hex("AA 55 01 00 08 00 06 01 10 00");
    QTest::newRow("0xC3 rate check") << 0xC3 << hex("AA 55 01 00 08 00 CA 00 D3 00");
    // BIT word 5 and self-test word 0 in twelve-byte frames.
    QTest::newRow("0x1A BIT") << 0x1A << hex("AA 55 01 00 0A 00 05 00 00 00 10 00");
    QTest::newRow("0x13 self test") << 0x13 << hex("AA 55 01 00 0A 00 00 00 00 00 0B 00");
    // Empty lists: count 0, length 7.
    QTest::newRow("0x97 UDD list") << 0x97 << hex("AA 55 01 00 07 00 00 08 00");
    QTest::newRow("0x99 CAN1 list") << 0x99 << hex("AA 55 01 00 07 00 00 08 00");
    QTest::newRow("0xBA CAN2 list") << 0xBA << hex("AA 55 01 00 07 00 00 08 00");
}

void TstTestDeviceTcp::commandReplies()
{
    QFETCH(int, code);
    QFETCH(QByteArray, reply);
    m_socket->write(command(quint8(code)));
    // The first wait ends as soon as the due bytes are in; the further 100 ms catch a second or
    // overlong answer. The comparison is made in hex so that a failure prints readable bytes.
    QVERIFY(m_reader->waitBytes(reply.size(), 2000));
    m_reader->collect(100);
    QCOMPARE(m_reader->takeAll().toHex(' '), reply.toHex(' '));
    // The device must have counted the command exactly once, which the reply bytes alone would not
    // show.
    QCOMPARE(m_host->count(code), 1);
}

void TstTestDeviceTcp::quietCommands_data()
{
    // These codes are taken without any answer. The table includes an unknown code, which must
    // stay just as quiet.
    QTest::addColumn<int>("code");
    QTest::newRow("0x26 VG3D start") << 0x26;
    QTest::newRow("0x29 odometer stop") << 0x29;
    QTest::newRow("0x3B mag auto stop") << 0x3B;
    QTest::newRow("0x71 GNSS on") << 0x71;
    QTest::newRow("0x72 GNSS off") << 0x72;
    QTest::newRow("0xB6 PPP seed store") << 0xB6;
    QTest::newRow("0xB8 PPP seed clear") << 0xB8;
    QTest::newRow("0xB0 low power on") << 0xB0;
    QTest::newRow("0xFE stop") << 0xFE;
    QTest::newRow("0x01 unknown") << 0x01;
}

void TstTestDeviceTcp::quietCommands()
{
    QFETCH(int, code);
    m_socket->write(command(quint8(code)));
    // Silence on the socket would also be seen if the command had never arrived, so the test first
    // waits until the device has registered the code and then listens for 200 ms.
    QVERIFY(m_host->waitForCommand(code, 2000));
    m_reader->collect(200);
    QCOMPARE(m_reader->buffer().toHex(' '), QByteArray());
    if (code == 0xB0) {
        QVERIFY(m_host->lowPower());
        // The CAN2 read code is also "low power off": it wakes the device and answers.
        m_socket->write(command(0xBA));
        // Nine bytes are the length of the empty CAN2 list reply: six of header, one count byte of
        // 0 and two of sum.
        QVERIFY(m_reader->waitBytes(9, 2000));
        QVERIFY(!m_host->lowPower());
    }
    // The unknown code is still counted as received, which is why waitForCommand() succeeds above,
    // and is counted as unexpected as well.
    if (code == 0x01)
        QCOMPARE(m_host->snapshot().unexpected, 1);
}

void TstTestDeviceTcp::dataFrameCommands_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("dataFrame");
    QTest::addColumn<QByteArray>("reply");

    // Parameter frame: a block of zeros but f_out = 50 (0x32) at 18. Sum 01+06+08+32 = 0x41.
    QByteArray block(2048, '\0');
    // Length word 0x0806 is 2054: the 2048 bytes of the block plus type, identifier, the length
    // itself and the sum. The device acknowledges with the sum of the frame it received, so 0x41
    // comes back as the word and the reply's own sum is 01+08+41 = 0x4A.
    block[18] = 0x32;
    QByteArray param = hex("AA 55 01 00 06 08") + block + hex("41 00");
    QTest::newRow("0x0E parameter load") << 0x0E << param << hex("AA 55 01 00 08 00 41 00 4A 00");

    // Long sub-block: f_out = 25 (0x19). Sum 01+42+19 = 0x5C.
    QByteArray sub(60, '\0');
    // The same code 0x40 takes two sub-block sizes, told apart by the frame length: 60 + 6 = 66
    // (0x42) here, 50 + 6 = 56 (0x38) for the short one. Both begin with f_out.
    sub[0] = 0x19;
    QTest::newRow("0x40 long sub-block") << 0x40 << (hex("AA 55 01 00 42 00") + sub + hex("5C 00"))
                                         << hex("AA 55 01 00 08 00 5C 00 65 00");
    QByteArray shortSub(50, '\0');
    shortSub[0] = 0x0A;
    // Short sub-block: f_out = 10. Sum 01+38+0A = 0x43.
    QTest::newRow("0x40 short sub-block") << 0x40 << (hex("AA 55 01 00 38 00") + shortSub + hex("43 00"))
                                          << hex("AA 55 01 00 08 00 43 00 4C 00");

    // Lists 1, 2, 3: the list frame's sum 0x0013 comes back with status 0.
    const QByteArray list = hex("AA 55 00 00 0A 00 03 01 02 03 13 00");
    // Sixteen bytes: the echoed sum in the first two payload bytes, the status in the third, and
    // zeros to the end. Sum 01+0E+13 = 0x22. In the refused case below the status is 1, which
    // gives 01+0E+14+01 = 0x24.
    const QByteArray listAck = hex("AA 55 01 00 0E 00 13 00 00 00 00 00 00 00 22 00");
    QTest::newRow("0x96 UDD list") << 0x96 << list << listAck;
    QTest::newRow("0x98 CAN1 list") << 0x98 << list << listAck;
    QTest::newRow("0xB9 CAN2 list") << 0xB9 << list << listAck;
    // An empty list is taken like any other: AA 55 00 00 07 00 00, sum 0x0007.
    QTest::newRow("0x96 empty list") << 0x96 << hex("AA 55 00 00 07 00 00 07 00")
                                     << hex("AA 55 01 00 0E 00 07 00 00 00 00 00 00 00 16 00");
    // A count that does not fit the ids is refused in the status byte.
    QTest::newRow("0x96 wrong count") << 0x96 << hex("AA 55 00 00 0A 00 04 01 02 03 14 00")
                                      << hex("AA 55 01 00 0E 00 14 00 01 00 00 00 00 00 24 00");

    // "model X": sum 0x0296.
    QTest::newRow("0xA1 receiver model") << 0xA1 << hex("AA 55 00 00 0D 00 6D 6F 64 65 6C 20 58 96 02")
                                         << hex("AA 55 01 00 08 00 96 02 A1 00");
    // Coefficient image 01 02 03 04: sum 0A+01+02+03+04 = 0x14.
    QTest::newRow("0xB3 coefficients") << 0xB3 << hex("AA 55 00 00 0A 00 01 02 03 04 14 00")
                                       << hex("AA 55 01 00 08 00 14 00 1D 00");
    // The heave-stand frame comes without a command: amplitude 100, period 2.5 s.
    QTest::newRow("heave stand") << -1 << hex("AA 55 01 00 0B 00 22 64 00 FA 00 8C 01")
                                 << hex("AA 55 01 00 08 00 8C 01 96 00");
}

// Sends the command and its data frame back to back, checks the acknowledgement, then looks into
// the snapshot to see that the content was stored and not merely acknowledged.
void TstTestDeviceTcp::dataFrameCommands()
{
    QFETCH(int, code);
    QFETCH(QByteArray, dataFrame);
    QFETCH(QByteArray, reply);
    // A serial link writes command and data frame apart; TCP may join them. Both must work.
    if (code >= 0)
        m_socket->write(command(quint8(code)));
    // A code of -1 marks the row in which the data frame stands alone, so nothing is written
    // before it.
    m_socket->write(dataFrame);
    QVERIFY(m_reader->waitBytes(reply.size(), 2000));
    m_reader->collect(100);
    QCOMPARE(m_reader->takeAll().toHex(' '), reply.toHex(' '));

    // The snapshot is taken after the reply has come, when the device has finished with the frame;
    // taken right after the write it could still show the old state.
    const TestDeviceSnapshot s = m_host->snapshot();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Rows are picked by code where one row uses it, and by tag where several share it, as with
    // 0x40 and 0x96. A renamed row would silently lose its state check. The empty-list row has no
    // branch here and is judged by its reply alone.
    if (code == 0x0E)
        QCOMPARE(int(quint8(s.block[18])), 50);
    else if (tag.contains(QLatin1String("long sub")))
        QCOMPARE(int(quint8(s.subBlockLong[0])), 25);
    else if (tag.contains(QLatin1String("short sub")))
        QCOMPARE(int(quint8(s.subBlockShort[0])), 10);
    else if (tag == QLatin1String("0x96 UDD list"))
        QCOMPARE(s.uddList, hex("01 02 03"));
    else if (tag == QLatin1String("0x96 wrong count"))
        QCOMPARE(s.uddList, QByteArray());
    else if (code == 0x98)
        QCOMPARE(s.can1, hex("01 02 03"));
    else if (code == 0xB9)
        QCOMPARE(s.can2, hex("01 02 03"));
    else if (code == 0xA1)
        QCOMPARE(s.gnssModel, QStringLiteral("X"));
    else if (code == 0xB3)
        QCOMPARE(s.wmmImage, hex("01 02 03 04"));
    else if (code < 0) {
        // The frame 22 64 00 FA 00 carries 0x0064 = 100 as amplitude and 0x00FA = 250 as period in
        // hundredths of a second, hence 2.5.
        QCOMPARE(int(s.heaveAmplitude), 100);
        QCOMPARE(s.heavePeriod, 2.5);
        // Although no command was sent, the device counts the frame under its first payload byte,
        // 0x22.
        QCOMPARE(s.count(0x22), 1);
    }
}

void TstTestDeviceTcp::largeReplies_data()
{
    // Large replies are checked in part: total size, six header bytes, and one piece of content
    // per row. Offsets count from the start of the frame, so payload byte n stands at 6 + n. The
    // size is the length word plus 2, as in 0xAC = 172 for 174 bytes.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("0x12 device information") << 0x12 << 174 << hex("AA 55 01 00 AC 00") << 6 << QByteArray("TESTDEV1");
    // The explicit length 6 keeps the closing zero in the expected bytes; without it QByteArray
    // would stop at the zero and the terminator would go unchecked.
    QTest::newRow("0x12 firmware in record") << 0x12 << 174 << hex("AA 55 01 00 AC 00") << 14 << QByteArray("1.2.3\0", 6);
    QTest::newRow("0x12 IMU firmware") << 0x12 << 174 << hex("AA 55 01 00 AC 00") << 64 << QByteArray("IMU-7.1\0", 8);
    QTest::newRow("0x12 maximum rate 200") << 0x12 << 174 << hex("AA 55 01 00 AC 00") << 170 << hex("C8");
    // Thirteen characters of text and three zeros fill the 16 bytes compared, so the padding after
    // the text is checked too.
    QTest::newRow("0x1F firmware text") << 0x1F << 58 << hex("AA 55 01 00 38 00") << 6
                                        << QByteArray("FW 2.4.1 test\0\0\0", 16);
    // f_out is at 18 in the block, hence 6 + 18 = 24 in the frame. In the same way the COM1 rate
    // at 952 is block byte 946, the one lineRateChange() sets, and the name at 2046 fills the last
    // eight bytes before the sum.
    QTest::newRow("0x0B block f_out") << 0x0B << 2056 << hex("AA 55 01 00 06 08") << 24 << hex("64 00");
    QTest::newRow("0x0B block COM1 rate") << 0x0B << 2056 << hex("AA 55 01 00 06 08") << 952 << hex("07");
    QTest::newRow("0x0B block IDN") << 0x0B << 2056 << hex("AA 55 01 00 06 08") << 2046 << QByteArray("TESTDEV1");
    QTest::newRow("0x41 long sub-block") << 0x41 << 68 << hex("AA 55 01 00 42 00") << 6 << hex("64 00");
    QTest::newRow("0xA0 valid models") << 0xA0 << 22 << hex("AA 55 01 00 14 00") << 6 << QByteArray("RX-A,RX-B,RX-C");
    QTest::newRow("0xB4 WMM image") << 0xB4 << 1668 << hex("AA 55 01 00 82 06") << 6 << QByteArray(1660, '\0');
}

void TstTestDeviceTcp::largeReplies()
{
    QFETCH(int, code);
    QFETCH(int, size);
    QFETCH(QByteArray, header);
    QFETCH(int, offset);
    QFETCH(QByteArray, content);
    m_socket->write(command(quint8(code)));
    QVERIFY(m_reader->waitBytes(size, 3000));
    m_reader->collect(100);
    const QByteArray r = m_reader->takeAll();
    // The size is compared before anything is cut out, because mid() on a short reply would
    // quietly return fewer bytes.
    QCOMPARE(r.size(), size);
    QCOMPARE(r.left(6).toHex(' '), header.toHex(' '));
    QCOMPARE(r.mid(offset, content.size()).toHex(' '), content.toHex(' '));
    // The table gives no sums for these long frames, so the sum is recomputed over the whole
    // reply.
    QVERIFY(sumHolds(r));
}

// ---------------------------------------------------------------- data output

void TstTestDeviceTcp::dataOutput_data()
{
    // packageSize is the full length of one package and packageStart the bytes it must begin with.
    // The identifier of a binary AA 55 frame here is the start code itself, as in 0x90 for format
    // 6. Angles are in hundredths: -1.25 becomes -125, which is 0xFF83 in two's complement and
    // travels as 83 FF.
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("ack");
    QTest::addColumn<int>("packageSize");
    QTest::addColumn<QByteArray>("packageStart");

    // Format 6: heading 123.45 (0x3039), pitch -1.25 (0xFF83), roll 2.5 (0x00FA).
    QTest::newRow("format 6") << 0x90 << hex("AA 55 01 00 08 00 97 00 A0 00") << 24
                              << hex("AA 55 01 90 16 00 39 30 83 FF FA 00 00 00 00 00 02 01 D2 44 FF 00");
    QTest::newRow("format 13") << 0x52 << hex("AA 55 01 00 08 00 59 00 62 00") << 100
                               << hex("AA 55 01 52 62 00 39 30 83 FF FA 00");
    QTest::newRow("format 0 counter frame") << 0x80 << hex("AA 55 01 00 08 00 87 00 90 00") << 42
                                            << hex("AA 55 01 80 28 00 00 00");
    // Pitch, roll, then heading, 25 characters up to the star; two checksum digits and the line
    // end make 29. The $PAPR row below has roll before pitch.
    QTest::newRow("$PRDID") << 0x45 << hex("AA 55 01 00 08 00 4C 00 55 00") << 29
                            << QByteArray("$PRDID,-1.25,2.50,123.45*");
    QTest::newRow("$PAPR navigation") << 0x54 << hex("AA 55 01 00 08 00 5B 00 64 00") << 93
                                      << QByteArray("$PAPR,5530.0000,N,03715.0000,E,150.25,a,2.50,-1.25,123.45,");
    // Roll +0250 and pitch -0125 are in hundredths of a degree. The size of 27 covers this line
    // alone; the heading sentence that belongs to the same package is taken separately in
    // dataOutput().
    QTest::newRow("TSS1 + $HEHDT") << 0x42 << hex("AA 55 01 00 08 00 49 00 52 00") << 27
                                   << QByteArray(":000000 +0012F+0250 -0125\r\n");
    // MRU Normal: "Q", length 0x25, identifier 0x85, nine big-endian floats, 8-bit sum.
    QTest::newRow("MRU Normal") << 0x4A << hex("AA 55 01 00 08 00 51 00 5A 00") << 40 << hex("51 25 85");
    QTest::newRow("NAV440") << 0x6A << hex("AA 55 01 00 08 00 71 00 7A 00") << 39 << hex("55 55 4E 30 20");
    // Selectable packet 0xA6: gyro-free, accelerometer (12) and USW/Vinp (4) bytes.
    QTest::newRow("selectable packet 0xA6") << 0xA6 << hex("AA 55 01 00 08 00 AD 00 B6 00") << 24
                                            << hex("AA 55 01 A6 16 00");
}

void TstTestDeviceTcp::dataOutput()
{
    QFETCH(int, code);
    QFETCH(QByteArray, ack);
    QFETCH(int, packageSize);
    QFETCH(QByteArray, packageStart);
    // With manual pacing the data packages come from emitData() and not from a timer, so their
    // number is exact. The report delay of 0 removes the pause before the report.
    m_host->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setReportDelay(0);
    });
    m_socket->write(command(quint8(code)));
    // The start code must have been taken before emitData() is called, since packages can be asked
    // for only once a format is running.
    QVERIFY(m_host->waitForCommand(code, 2000));
    m_host->emitData(2);
    // Acknowledgement, 58-byte report with f_out (100) as identifier, then two packages.
    QVERIFY(m_reader->waitBytes(10 + 58 + 2 * packageSize, 3000));
    m_reader->collect(100);
    QCOMPARE(m_reader->take(10).toHex(' '), ack.toHex(' '));
    const QByteArray report = m_reader->take(58);
    // 0x64 is f_out = 100 in the identifier place, and 0x38 = 56 is the length of a 58-byte frame.
    QCOMPARE(report.left(6).toHex(' '), hex("AA 55 01 64 38 00").toHex(' '));
    QVERIFY(sumHolds(report));
    const QByteArray first = m_reader->take(packageSize);
    QCOMPARE(first.left(packageStart.size()).toHex(' '), packageStart.toHex(' '));
    // The AA 55 sum applies to binary frames of that family; the text, MRU and NAV440 packages
    // begin with other bytes and must not be put through it.
    if (quint8(first[0]) == 0xAA)
        QVERIFY(sumHolds(first));
    // The sentence checksum is the XOR of the characters between the dollar sign and the star,
    // both left out. It is written as two upper-case hex digits, so a value of 5 must appear as
    // 05, which is what the padding is for.
    if (first.startsWith('$')) {
        QVERIFY(first.endsWith("\r\n"));
        quint8 x = 0;
        const int star = first.lastIndexOf('*');
        for (int i = 1; i < star; ++i)
            x ^= quint8(first[i]);
        QCOMPARE(first.mid(star + 1, 2), QByteArray::number(x, 16).rightJustified(2, '0').toUpper());
    }
    if (code == 0x54)
        QCOMPARE(first.count(','), 13); // fourteen fields
    if (code == 0x42) {
        // The TSS1 line is followed by its 20-byte $HEHDT sentence.
        const QByteArray hdt = m_reader->take(20);
        QVERIFY(hdt.startsWith("$HEHDT,123.45,T*"));
    }
    if (code == 0x4A) {
        quint8 s = 0;
        // Bytes 2 to 38 are the identifier and 36 bytes of floats, 37 in all, which is the 0x25 in
        // the length byte. The cast back to quint8 keeps the sum modulo 256, and byte 39 holds the
        // result.
        for (int i = 2; i <= 38; ++i)
            s = quint8(s + quint8(first[i]));
        QCOMPARE(int(quint8(first[39])), int(s));
    }
    // Two calls for a package give a count of two: the acknowledgement and the report are not
    // counted as data.
    QCOMPARE(m_host->snapshot().dataPackagesSent, 2);
    m_socket->write(command(0xFE));
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 2000));
}

void TstTestDeviceTcp::requestModePolls()
{
    m_host->configure([](TestDeviceEngine &e) { e.setReportDelay(0); });
    // After 0xC1 the start codes change their meaning from starting a stream to asking for one
    // package. The acknowledgement word is 7 + 0xC1 = 0xC8.
    m_socket->write(command(0xC1));
    // ack(0x00C8), then the report.
    QVERIFY(m_reader->waitBytes(10 + 58, 2000));
    QCOMPARE(m_reader->take(10).toHex(' '), hex("AA 55 01 00 08 00 C8 00 D1 00").toHex(' '));
    QCOMPARE(m_reader->take(58).left(4).toHex(' '), hex("AA 55 01 64").toHex(' '));
    // Each start code is now a poll: exactly one package, no acknowledgement.
    m_socket->write(command(0x90));
    m_socket->write(command(0x90));
    // Two polls of 24 bytes each. The 200 ms that follow would reveal a stream started by mistake
    // or an acknowledgement, which would add a package to the list.
    QVERIFY(m_reader->waitBytes(48, 2000));
    m_reader->collect(200);
    const QList<QByteArray> packages = splitPackages(m_reader->takeAll());
    QCOMPARE(packages.size(), 2);
    for (const QByteArray &p : packages) {
        QCOMPARE(p.size(), 24);
        QCOMPARE(int(quint8(p[3])), 0x90);
    }
}

void TstTestDeviceTcp::adcRun()
{
    m_host->configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    m_socket->write(command(0x06));
    QVERIFY(m_host->waitForCommand(0x06, 2000));
    m_host->emitData(2);
    // Ten bytes of acknowledgement and two frames of 30: unlike the data formats, this run sends
    // no 58-byte report in between.
    QVERIFY(m_reader->waitBytes(10 + 60, 2000));
    QCOMPARE(m_reader->take(10).toHex(' '), hex("AA 55 01 00 08 00 0D 00 16 00").toHex(' '));
    // 30-byte frames, identifier 0x06, sample counter in the first four payload bytes.
    const QByteArray f0 = m_reader->take(30);
    const QByteArray f1 = m_reader->take(30);
    // The counter is four bytes, low byte first, and starts at 0; the next frame carries 1.
    QCOMPARE(f0.left(10).toHex(' '), hex("AA 55 01 06 1C 00 00 00 00 00").toHex(' '));
    QCOMPARE(f1.left(10).toHex(' '), hex("AA 55 01 06 1C 00 01 00 00 00").toHex(' '));
    QVERIFY(sumHolds(f0));
    QVERIFY(sumHolds(f1));
}

void TstTestDeviceTcp::bitBetweenFramesWhileStreaming()
{
    m_host->configure([](TestDeviceEngine &e) {
        e.setReportDelay(0);
        e.setOutputRate(200);
    });
    m_socket->write(command(0x52));
    // Waits until five frames of format 13 have gone out after acknowledgement and report, so that
    // the BIT request falls into a running stream and not into its start.
    QVERIFY(m_reader->waitBytes(10 + 58 + 5 * 100, 3000));
    m_socket->write(command(0x1A));
    QVERIFY(m_host->waitForCommand(0x1A, 2000));
    m_reader->collect(150);
    // The stream is stopped and then drained before it is split, so that the bytes end on a
    // package boundary. 0xFE itself sends no answer that would have to be allowed for.
    m_socket->write(command(0xFE));
    m_reader->collect(100);
    const QList<QByteArray> packages = splitPackages(m_reader->takeAll());
    int bits = 0;
    for (const QByteArray &p : packages) {
        // The size tells the kind: 10 is the acknowledgement, 58 the report, 100 a data frame and
        // 12 the BIT reply. A reply pushed into the middle of a frame would show up as another
        // size or a broken sum.
        QVERIFY2(p.size() == 10 || p.size() == 58 || p.size() == 100 || p.size() == 12,
                 qPrintable(QStringLiteral("package of %1 bytes: the reply cut a frame").arg(p.size())));
        QVERIFY(sumHolds(p));
        if (p.size() == 12) {
            ++bits;
            QCOMPARE(p.toHex(' '), hex("AA 55 01 00 0A 00 05 00 00 00 10 00").toHex(' '));
        }
    }
    QCOMPARE(bits, 1);
}

void TstTestDeviceTcp::incompleteDataFrame()
{
    // 0x0E without its parameter frame: logged as incomplete after 1000 ms and never answered.
    m_socket->write(command(0x0E));
    // The wait is longer than the device's own 1000 ms, because the device gives up on the missing
    // frame by itself and nothing further is sent to trigger it.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.incompleteCommands == 1; }, 3000));
    m_reader->collect(100);
    QCOMPARE(m_reader->buffer().size(), 0);
    // The next command is a command again.
    m_socket->write(command(0xF7));
    QVERIFY(m_reader->waitBytes(10, 2000));
}

void TstTestDeviceTcp::badHostSumIsDropped()
{
    QByteArray bad = command(0xF7);
    // The command is AA 55 00 00 07 00 F7 FE 00, so byte 7 is the low byte of the sum; FE becomes
    // FF while the rest stays valid.
    bad[7] = char(quint8(bad[7]) + 1);
    m_socket->write(bad);
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.badSums == 1; }, 2000));
    m_reader->collect(200);
    QCOMPARE(m_reader->buffer().size(), 0);
    // The dropped command must show in badSums alone and not be counted as a received 0xF7.
    QCOMPARE(m_host->count(0xF7), 0);
}

void TstTestDeviceTcp::stateSurvivesReconnection()
{
    // Command and list frame go out in a single write, so the device has to separate them by their
    // length. List sum: 09+02+07+08 = 0x1A.
    m_socket->write(command(0x96) + hex("AA 55 00 00 09 00 02 07 08 1A 00"));
    QVERIFY(m_reader->waitBytes(16, 2000));
    m_socket->disconnectFromHost();
    // The device must have noticed the loss first; connecting earlier would test the replacement
    // of a live connection, which newConnectionReplacesOld() covers.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 2000));

    QTcpSocket again;
    QVERIFY(connectClient(again));
    Reader r(&again);
    again.write(command(0x97));
    // Count 2, ids 7 and 8: length 9, sum 01+09+02+07+08 = 0x1B.
    QVERIFY(r.waitBytes(11, 2000));
    QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 09 00 02 07 08 1B 00").toHex(' '));
    // The first connection is the one made in init(), the second is the one made here.
    QCOMPARE(m_host->snapshot().connections, 2);
}

void TstTestDeviceTcp::streamingPaceAndStopWhenTheHostGoes()
{
    m_host->configure([](TestDeviceEngine &e) {
        e.setOutputRate(100);
        e.setReportDelay(0);
    });
    m_socket->write(command(0x90));
    // Timing begins after the first data package, so the acknowledgement and the report do not
    // take up part of the measured second.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= 1; }, 2000));
    QElapsedTimer t;
    t.start();
    const int before = m_host->snapshot().dataPackagesSent;
    m_reader->collect(1000);
    const int sent = m_host->snapshot().dataPackagesSent - before;
    // 100 per second, never more; a loaded machine may starve the device's thread, so the
    // floor leaves five times the room.
    const double perSecond = sent * 1000.0 / double(t.elapsed());
    // The rate uses the time really elapsed, since collecting may take longer than the 1000 ms
    // asked for: 100 packages in 1010 ms give 99 per second. The ceiling of 110 allows for
    // packages at the edges of the interval.
    QVERIFY2(perSecond > 20 && perSecond <= 110, qPrintable(QString::number(perSecond)));

    // Output stops when the host goes; what the device stored stays.
    m_socket->disconnectFromHost();
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) {
        return !s.hostPresent && s.output == TestDeviceOutput::Off; }, 2000));
    const int atStop = m_host->snapshot().dataPackagesSent;
    // At 100 packages per second, 100 ms would bring about ten more if the output were still
    // running.
    QTest::qWait(100);
    QCOMPARE(m_host->snapshot().dataPackagesSent, atStop);
}

void TstTestDeviceTcp::newConnectionReplacesOld()
{
    QTcpSocket second;
    // The fixture's socket is still connected at this moment, so the device has to choose between
    // two hosts.
    QVERIFY(connectClient(second));
    // The first host loses its connection; the second one is served.
    QTRY_VERIFY_WITH_TIMEOUT(m_socket->state() == QAbstractSocket::UnconnectedState, 3000);
    Reader r(&second);
    second.write(command(0x13));
    QVERIFY(r.waitBytes(12, 2000));
    QCOMPARE(r.takeAll().size(), 12);
}

void TstTestDeviceTcp::autoStartAtEveryConnection()
{
    m_host->configure([](TestDeviceEngine &e) { e.setAutoStart(6); });
    // The connection from init() was made before auto-start was set, so it is closed and the
    // setting is tested on fresh ones.
    m_socket->disconnectFromHost();
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return !s.hostPresent; }, 2000));

    // The second round shows that 0xFE ends the output for the current connection but does not
    // cancel auto-start for the next.
    for (int round = 0; round < 2; ++round) {
        QTcpSocket s;
        QVERIFY(connectClient(s));
        Reader r(&s);
        // No acknowledgement, no report: format 6 frames straight away.
        QVERIFY(r.waitBytes(3 * 24, 3000));
        const QList<QByteArray> first = splitPackages(r.buffer().left(3 * 24));
        QCOMPARE(first.size(), 3);
        for (const QByteArray &p : first) {
            QCOMPARE(p.left(6).toHex(' '), hex("AA 55 01 90 16 00").toHex(' '));
            QVERIFY(sumHolds(p));
        }
        // 0xFE stops it, and the device still answers commands.
        s.write(command(0xFE));
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &x) { return x.output == TestDeviceOutput::Off; }, 2000));
        // Frames sent before the stop may still be on their way. They are collected and thrown
        // away, or they would stand in front of the acknowledgement compared below.
        r.collect(50);
        r.takeAll();
        s.write(command(0xF7));
        QVERIFY(r.waitBytes(10, 2000));
        QCOMPARE(r.takeAll().toHex(' '), hex("AA 55 01 00 08 00 FE 00 07 01").toHex(' '));
        s.disconnectFromHost();
        QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &x) { return !x.hostPresent; }, 2000));
    }
}

// ---------------------------------------------------------------- faults

void TstTestDeviceTcp::faults_data()
{
    // A rule names its target, then the action with optional values: a code such as 0xF7, or ack
    // or any for a wider choice. A star sets how often it applies, as in silence*1.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");  // exact bytes that come
    QTest::addColumn<int>("waitMs");           // how long nothing must come, where nothing is expected

    const QByteArray ack = hex("AA 55 01 00 08 00 FE 00 07 01"); // of 0xF7
    QTest::newRow("silence") << "0xF7:silence" << 0xF7 << QByteArray() << 300;
    QTest::newRow("silence of another code") << "0x12:silence" << 0xF7 << ack << 300;
    // The right sum is 0x107, and the garbled one is 0x108; the rest of the frame is unchanged.
    QTest::newRow("garbled sum") << "0xF7:garble" << 0xF7 << hex("AA 55 01 00 08 00 FE 00 08 01") << 300;
    // Another acknowledged word, the frame's own sum valid: 01+08+34+12 = 0x4F.
    QTest::newRow("wrong word") << "ack:wrongword=0x1234" << 0xF7 << hex("AA 55 01 00 08 00 34 12 4F 00") << 300;
    // One byte more or less before the sum, length word and sum adjusted.
    QTest::newRow("one byte longer") << "0x13:wrongsize=1" << 0x13
                                     << hex("AA 55 01 00 0B 00 00 00 00 00 00 0C 00") << 300;
    QTest::newRow("one byte shorter") << "0x13:wrongsize=-1" << 0x13 << hex("AA 55 01 00 09 00 00 00 00 0A 00") << 300;
    // Type 0x00: 08+FE = 0x106.
    QTest::newRow("type 0x00 reply") << "0xF7:type0" << 0xF7 << hex("AA 55 00 00 08 00 FE 00 06 01") << 300;
    // The host first gets its own nine-byte command back and then the normal acknowledgement.
    QTest::newRow("echo") << "any:echo" << 0xF7 << (hex("AA 55 00 00 07 00 F7 FE 00") + ack) << 300;
    QTest::newRow("truncate") << "0xF7:truncate=6" << 0xF7 << hex("AA 55 01 00 08 00") << 300;
    QTest::newRow("duplicate") << "0xF7:duplicate" << 0xF7 << (ack + ack) << 300;
    QTest::newRow("split") << "0xF7:split=3,20" << 0xF7 << ack << 400;
    QTest::newRow("delay inside the wait") << "ack:delay=200" << 0xF7 << ack << 600;
    QTest::newRow("wrong identifier") << "0xF7:wrongid=0x33" << 0xF7 << hex("AA 55 01 33 08 00 FE 00 3A 01") << 300;
    QTest::newRow("once only") << "0xF7:silence*1" << 0xF7 << QByteArray() << 300;
}

void TstTestDeviceTcp::faults()
{
    QFETCH(QString, rule);
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    QFETCH(int, waitMs);
    TestDeviceFault f;
    QString error;
    // Parsing is checked with its error text, so a mistyped rule fails here and is not mistaken
    // for a device that ignores its fault.
    QVERIFY2(TestDeviceFault::parse(rule, &f, &error), qPrintable(error));
    m_host->addFault(f);

    QElapsedTimer t;
    t.start();
    m_socket->write(command(quint8(code)));
    if (expected.isEmpty()) {
        m_reader->collect(waitMs);
    } else {
        // Waits for what is due, however slow the machine, then a little for anything more.
        QVERIFY(m_reader->waitBytes(int(expected.size()), 5000));
        m_reader->collect(100);
    }
    QCOMPARE(m_reader->takeAll().toHex(' '), expected.toHex(' '));
    // The clock was started before the write, so the elapsed time includes the delay. There is no
    // upper bound to check, since a slow machine may add to it.
    if (rule.contains(QLatin1String("delay")))
        QVERIFY(t.elapsed() >= 200);
    if (rule.contains(QLatin1String("split"))) {
        // The pieces went out apart; how many reads the host needed depends on its scheduling.
        int pieces = 0;
        for (const TestDeviceLogEntry &e : m_host->log())
            if (e.direction == TestDeviceLogEntry::ToHost && e.meaning.contains(QLatin1String("split")))
                ++pieces;
        // The number of pieces is rounded up: ten bytes in pieces of 3 give (10 + 3 - 1) / 3 = 4,
        // the last one being a single byte. The device's log is counted because TCP may join the
        // pieces on the way.
        QCOMPARE(pieces, int(expected.size() + f.a - 1) / f.a);
    }
    // Faults given "once" are used up: the next request is answered normally.
    if (f.count == 1 && code == 0xF7 && !rule.startsWith(QLatin1String("0x12"))) {
        m_socket->write(command(0xF7));
        QVERIFY(m_reader->waitBytes(10, 2000));
        m_reader->collect(50);
        QCOMPARE(m_reader->takeAll().right(10).toHex(' '), hex("AA 55 01 00 08 00 FE 00 07 01").toHex(' '));
    }
}

void TstTestDeviceTcp::noiseBeforeReply_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("withStarts");
    QTest::newRow("without sentence starts") << "0xF7:noise=12" << false;
    QTest::newRow("with 0xAA, $, A and :") << "0xF7:noise=12,starts" << true;
}

void TstTestDeviceTcp::noiseBeforeReply()
{
    QFETCH(QString, rule);
    QFETCH(bool, withStarts);
    TestDeviceFault f;
    QVERIFY(TestDeviceFault::parse(rule, &f, nullptr));
    m_host->addFault(f);
    m_socket->write(command(0xF7));
    // Twelve bytes of noise plus the ten of the acknowledgement.
    QVERIFY(m_reader->waitBytes(22, 2000));
    m_reader->collect(100);
    const QByteArray got = m_reader->takeAll();
    QCOMPARE(got.size(), 22);
    QCOMPARE(got.right(10).toHex(' '), hex("AA 55 01 00 08 00 FE 00 07 01").toHex(' '));
    const QByteArray noise = got.left(12);
    int starts = 0;
    for (char c : noise)
        starts += (c == char(0xAA) || c == '$' || c == 'A' || c == ':') ? 1 : 0;
    // The noise must match its row in both directions: free of the bytes that can begin a
    // sentence, or with at least one of them, so that a parser is really led astray.
    QCOMPARE(starts > 0, withStarts);
}

void TstTestDeviceTcp::lingerAfterStop()
{
    m_host->configure([](TestDeviceEngine &e) {
        e.setReportDelay(0);
        e.setManualPacing(true);
        // The last argument, 3, is the number of packages that still follow the stop.
        e.addFault(TestDeviceFault::forCode(0xFE, TestDeviceFault::Action::Linger, 1, 3));
    });
    m_socket->write(command(0x90));
    // Acknowledgement and report, 10 + 58 bytes. Under manual pacing no data follows them, so what
    // comes after 0xFE is due to the fault alone.
    QVERIFY(m_reader->waitBytes(68, 2000));
    m_reader->takeAll();
    m_socket->write(command(0xFE));
    // Three more data packages of the running format after the stop.
    QVERIFY(m_reader->waitBytes(3 * 24, 2000));
    m_reader->collect(100);
    const QList<QByteArray> p = splitPackages(m_reader->takeAll());
    QCOMPARE(p.size(), 3);
    for (const QByteArray &x : p)
        QCOMPARE(x.left(4).toHex(' '), hex("AA 55 01 90").toHex(' '));
}

void TstTestDeviceTcp::reportFaults_data()
{
    QTest::addColumn<QString>("rule");
    // The order counts as well as the sizes: 58 is the report, 24 a format 6 frame, and with
    // reportafter=2 the report stands third.
    QTest::addColumn<QList<int>>("sizes"); // the packages after the acknowledgement
    QTest::newRow("no fault") << QString() << QList<int>{58, 24, 24, 24};
    QTest::newRow("no report") << "report:noreport" << QList<int>{24, 24, 24};
    QTest::newRow("report after 2") << "report:reportafter=2" << QList<int>{24, 24, 58, 24};
    QTest::newRow("stray before the ack") << "ack:stray=2" << QList<int>{58, 24, 24, 24};
    QTest::newRow("report truncated") << "report:truncate=20" << QList<int>{24, 24, 24};
    QTest::newRow("wrong identifier on data") << "data:wrongid=0x99*always" << QList<int>{58, 24, 24, 24};
}

void TstTestDeviceTcp::reportFaults()
{
    QFETCH(QString, rule);
    QFETCH(QList<int>, sizes);
    if (!rule.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(rule, &f, nullptr));
        m_host->addFault(f);
    }
    m_host->configure([](TestDeviceEngine &e) {
        e.setReportDelay(0);
        e.setManualPacing(true);
    });
    m_socket->write(command(0x90));
    QVERIFY(m_host->waitForCommand(0x90, 2000));
    m_host->emitData(3);
    // Listens for a fixed time, because the number of bytes due differs from rule to rule.
    m_reader->collect(200);
    QByteArray stream = m_reader->takeAll();
    if (rule.contains(QLatin1String("stray"))) {
        // The stray packages (format 6 by default) come before the acknowledgement.
        QCOMPARE(stream.left(4).toHex(' '), hex("AA 55 01 90").toHex(' '));
        // Two stray packages of 24 bytes are cut off so that the acknowledgement stands first, as
        // in the other rows.
        stream.remove(0, 48);
    }
    QCOMPARE(stream.left(10).toHex(' '), hex("AA 55 01 00 08 00 97 00 A0 00").toHex(' '));
    stream.remove(0, 10);
    if (rule.contains(QLatin1String("truncate"))) {
        QCOMPARE(stream.left(6).toHex(' '), hex("AA 55 01 64 38 00").toHex(' '));
        // The cut report still announces 58 bytes in its length word, so splitting by length would
        // run into the data behind it. Its 20 bytes are removed first, and the row's sizes list
        // only the data.
        stream.remove(0, 20);
    }
    QList<int> got;
    for (const QByteArray &p : splitPackages(stream)) {
        got.append(p.size());
        // This holds for the wrong identifier too: the fault recomputes the sum, so the frame is
        // valid apart from carrying 0x99.
        QVERIFY(sumHolds(p));
        if (p.size() == 24)
            QCOMPARE(int(quint8(p[3])), rule.contains(QLatin1String("wrongid")) ? 0x99 : 0x90);
    }
    QCOMPARE(got, sizes);
}

void TstTestDeviceTcp::disconnectFault()
{
    // The last argument, 40, is the number of reply bytes sent before the connection closes, out
    // of 174.
    m_host->addFault(TestDeviceFault::forCode(0x12, TestDeviceFault::Action::Disconnect, 1, 40));
    m_socket->write(command(0x12));
    // Forty bytes of the reply, then the connection closes.
    QDeadlineTimer deadline(3000);
    // The loop ends on the closed state, not on a byte count, and the deadline keeps it from
    // hanging if the device never closes. Collecting in short steps lets the socket take in data
    // and the disconnection.
    while (m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired())
        m_reader->collect(10);
    QCOMPARE(m_socket->state(), QAbstractSocket::UnconnectedState);
    m_reader->collect(50);
    // Bytes the reader has not yet fetched remain in the socket after the close, so both places
    // are added up.
    QCOMPARE(m_reader->buffer().size() + int(m_socket->bytesAvailable()), 40);
    // The next connection works.
    QTcpSocket again;
    QVERIFY(connectClient(again));
    Reader r(&again);
    again.write(command(0x12));
    // The fault was given for one use, so the same command now gets its full 174-byte reply.
    QVERIFY(r.waitBytes(174, 2000));
}

void TstTestDeviceTcp::lineRateChange()
{
    // 0xC2 is acknowledged at the old rate, then the device takes COM1_bps_TELV of its block.
    m_host->configure([](TestDeviceEngine &e) { e.setBlockByte(946, 5); });
    m_socket->write(command(0xC2));
    QVERIFY(m_reader->waitBytes(10, 2000));
    QCOMPARE(m_reader->takeAll().toHex(' '), hex("AA 55 01 00 08 00 C9 00 D2 00").toHex(' '));
    // The device switches its rate right after the acknowledgement has gone out.
    QVERIFY(m_host->waitFor([](const TestDeviceSnapshot &s) { return s.lineRateCode == 5; }, 2000));
    // On TCP there is no line rate: 0xC3 is answered whatever the code.
    m_socket->write(command(0xC3));
    QVERIFY(m_reader->waitBytes(10, 2000));
}

// Runs the tests with a QCoreApplication, which gives the sockets an event loop without needing a
// display. The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstTestDeviceTcp)
#include "tst_testdevicetcp.moc"
