#include "fixwatch/novatelbinarymessageparser.h"

#include "gnssframes.h"
#include "parserfeed.h"

#include <QtTest>

using namespace fixwatch;
using namespace gnsstest;

using Frames = QList<QByteArray>;

class TstNovatelParser : public QObject
{
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void chunkHandedInFromReceiver();
};

void TstNovatelParser::frames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Frames>("expected");
    QTest::addColumn<quint32>("checksumErrors");

    const QByteArray f1 = novatel(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    const QByteArray f2 = novatel(QByteArray(40, '\x22'), 28, -1, 0x33);
    const QByteArray noise("\x00\x12\x44\xAA\x00\x55", 6);

    QTest::newRow("one frame") << f1 << Frames{f1} << quint32(0);
    QTest::newRow("two frames in one chunk") << f1 + f2 << Frames{f1, f2} << quint32(0);
    QTest::newRow("bytes around and between") << noise + f1 + noise + f2 + noise << Frames{f1, f2}
                                               << quint32(0);

    // A byte that breaks the sync is tried as a new first sync byte; a start cut inside its
    // sync or header does not take the frames behind it along.
    QTest::newRow("AA AA 44 12: found") << QByteArray(1, char(0xAA)) + f1 << Frames{f1} << quint32(0);
    QTest::newRow("AA AA 44 12, then a good frame") << QByteArray(1, char(0xAA)) + f1 + f2
                                                    << Frames{f1, f2} << quint32(0);
    QTest::newRow("AA 44 AA 44 12") << hex("AA44") + f2 << Frames{f2} << quint32(0);
    QTest::newRow("AA 44 12 cut, good frames behind") << hex("AA4412") + f1 + f2 << Frames{f1, f2} << quint32(0);
    QTest::newRow("cut inside its message length, good frames behind") << f2.left(9) + f1 + f2 << Frames{f1, f2}
                                                                       << quint32(0);

    QByteArray dataSpoilt = f1;
    dataSpoilt[30] = char(dataSpoilt[30] ^ 0x01);
    QByteArray crcSpoilt = f1;
    crcSpoilt[crcSpoilt.size() - 1] = char(crcSpoilt[crcSpoilt.size() - 1] ^ 0x80);
    QTest::newRow("corrupted data byte") << dataSpoilt << Frames{} << quint32(1);
    QTest::newRow("corrupted CRC byte") << crcSpoilt << Frames{} << quint32(1);
    QTest::newRow("bad frame, good frame right behind") << dataSpoilt + f2 << Frames{f2} << quint32(1);

    // A whole frame carried as the body of another ends first and is taken at its last byte;
    // the frame around it is given up unjudged.
    QByteArray carrier = novatel(f2);
    carrier[10] = char(carrier[10] ^ 0x04);
    QTest::newRow("frame inside a failed frame") << carrier << Frames{f2} << quint32(0);
    // A frame cut short (a log that ends inside a frame, then the next log) takes the bytes of
    // the frames behind it as its own: it fails where its length ends, or gives way to a
    // frame that ends whole inside it; the frames behind it are found either way.
    QTest::newRow("frame cut short, good frames behind")
        << f2.left(f2.size() - 9) + f1 + f2 << Frames{f1, f2} << quint32(1);
    QTest::newRow("frame cut after its header") << f2.left(30) + f1 + f1 << Frames{f1, f1} << quint32(0);
    // A false sync (10-byte header, L = 90: 104 bytes) takes in a bad frame, a good one and the
    // start of another; the good one ends first and is taken, the bad one failing on its own.
    QTest::newRow("failed frame inside a failed frame")
        << QByteArray("\xAA\x44\x12\x0A\x00\x00\x00\x00\x5A\x00", 10) + dataSpoilt + f1 + f2
        << Frames{f1, f2} << quint32(1);

    // Header lengths below 5 hold no header: no frame starts there, and the bytes behind are
    // searched, the very next one included.
    for (int h = 0; h <= 4; ++h) {
        const QByteArray bad = QByteArray("\xAA\x44\x12", 3) + char(h);
        QTest::newRow(qPrintable(QStringLiteral("header length %1, no frame").arg(h)))
            << bad + char(0x55) + f1 << Frames{f1} << quint32(0);
        QTest::newRow(qPrintable(QStringLiteral("header length %1, a frame right behind").arg(h)))
            << bad + f1 << Frames{f1} << quint32(0);
    }

    // Headers of 5 to 9 bytes hold no length field: the frame is the header and its CRC.
    for (int h = 5; h <= 9; ++h) {
        const QByteArray shortFrame = novatel(QByteArray(), h);
        QCOMPARE(shortFrame.size(), h + 4);
        QTest::newRow(qPrintable(QStringLiteral("header length %1, no message").arg(h)))
            << shortFrame + f2 << Frames{shortFrame, f2} << quint32(0);
    }

    QByteArray shortHeader = f1;
    shortHeader[2] = char(0x13);
    QTest::newRow("short header AA 44 13") << shortHeader << Frames{} << quint32(0);

    // A 28-byte long header of filler bytes declaring message length L.
    const auto header28 = [](int L) {
        QByteArray head(28, char(0x11));
        head[0] = char(0xAA);
        head[1] = char(0x44);
        head[2] = char(0x12);
        head[3] = char(28);
        putU16(head, 8, quint16(L));
        return head;
    };

    // L = 65535 with H = 28 is a frame of 65,567 bytes, more than a frame may be: dropped at
    // the length field, the search going on with the next byte. Cut to 16 bits, its size would
    // be 31, a frame of the header and three more bytes, passed on when the last four happen
    // to be the CRC of the first 27.
    {
        QByteArray cut = header28(0xFFFF);
        const quint32 crc = crc32(cut, 27);
        cut[27] = char(crc & 0xFF);
        cut.append(char((crc >> 8) & 0xFF)).append(char((crc >> 16) & 0xFF)).append(char(crc >> 24));
        QTest::newRow("L 65535, H 28: dropped at the length") << cut + f1 << Frames{f1} << quint32(0);
        QTest::newRow("L 65535, H 28, found by fuzzing")
            << QByteArray::fromHex("0000aa44121c00000000ffff0000000000000000000000000000000000d2f226ef") + f1
            << Frames{f1} << quint32(0);
    }
    // L + H + 4 = 65,536 is the longest frame there may be; one more and it is dropped.
    {
        QByteArray longest = novatel(QByteArray(65536 - 32, char(0x5A)));
        QCOMPARE(longest.size(), 65536);
        QTest::newRow("longest frame") << longest + f1 << Frames{longest, f1} << quint32(0);
        QTest::newRow("one byte longer dropped at the length")
            << header28(65536 - 31) + char(0x55) + f1 << Frames{f1} << quint32(0);
    }
    QTest::newRow("frame length not above header") << header28(65532) + char(0x55) + f1 << Frames{f1}
                                                    << quint32(0);
    QTest::newRow("frame length below header") << header28(65530) + char(0x55) + f1 << Frames{f1}
                                               << quint32(0);

    QTest::newRow("empty stream") << QByteArray() << Frames{} << quint32(0);
}

void TstNovatelParser::frames()
{
    QFETCH(QByteArray, stream);
    QFETCH(Frames, expected);
    QFETCH(quint32, checksumErrors);
    expectInEveryCutting<NovatelBinaryMessageParser>(stream, expected, checksumErrors);
}

// A receiver that hands the parser another chunk: the inner call returns at once, and the
// outer call parses the chunk after the current one before it returns.
void TstNovatelParser::chunkHandedInFromReceiver()
{
    const QByteArray f1 = novatel(QByteArray("abc"));
    const QByteArray f2 = novatel(QByteArray("defgh"));
    const QByteArray f3 = novatel(QByteArray("ijk"));
    NovatelBinaryMessageParser parser;
    QStringList events;
    bool handedIn = false;
    QObject::connect(&parser, &NovatelBinaryMessageParser::parsingProcessIsFinished, [&]() {
        const QByteArray m = parser.lastMessage();
        events << (m == f1 ? "f1" : m == f2 ? "f2" : m == f3 ? "f3" : "?");
        if (!handedIn) {
            handedIn = true;
            parser.parseBinaryMessage(f3);
            events << "inner returned";
        }
    });
    parser.parseBinaryMessage(f1 + f2);
    events << "outer returned";
    QCOMPARE(events, QStringList({"f1", "inner returned", "f2", "f3", "outer returned"}));
}

QTEST_GUILESS_MAIN(TstNovatelParser)
#include "tst_novatelparser.moc"
