#include "fixwatch/ubloxbinarymessageparser.h"

#include "gnssframes.h"
#include "parserfeed.h"

#include <QtTest>

using namespace fixwatch;
using namespace gnsstest;

using Frames = QList<QByteArray>;
using Counts = QList<quint64>; // checksum errors, RAWX, SFRBX, bad RAWX, bad SFRBX

class TstUbloxParser : public QObject
{
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
};

void TstUbloxParser::frames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Frames>("expected");
    QTest::addColumn<Counts>("counts");

    const QByteArray rawx = ubx(0x02, 0x15, QByteArray(32, '\x05'));
    const QByteArray sfrbx = ubx(0x02, 0x13, QByteArray(24, '\x09'));
    const QByteArray pvt = ubx(0x01, 0x07, QByteArray(92, '\x03'));

    // N = 0: CK_A runs 02 17 17 17, CK_B 02 19 30 47.
    const QByteArray emptyRawx = hex("B562 0215 0000 1747");
    QTest::newRow("RAWX without payload, 8 bytes") << emptyRawx << Frames{emptyRawx}
                                                   << Counts{0, 1, 0, 0, 0};
    // Payload 01 02: CK_A 02 15 17 17 18 1A, CK_B 02 17 2E 45 5D 77.
    const QByteArray small = hex("B562 0213 0200 0102 1A77");
    QTest::newRow("hand-made SFRBX") << small << Frames{small} << Counts{0, 0, 1, 0, 0};

    QTest::newRow("RAWX") << rawx << Frames{rawx} << Counts{0, 1, 0, 0, 0};
    QTest::newRow("SFRBX") << sfrbx << Frames{sfrbx} << Counts{0, 0, 1, 0, 0};
    QTest::newRow("other kind 01 07: no emission, no count") << pvt << Frames{} << Counts{0, 0, 0, 0, 0};
    QTest::newRow("RXM of another id 02 14") << ubx(0x02, 0x14, "xyz") << Frames{} << Counts{0, 0, 0, 0, 0};
    QTest::newRow("mixed stream, bytes between")
        << QByteArray("\xB5\x00junk", 6) + pvt + rawx + QByteArray("\x62\xB5\x00", 3) + sfrbx + rawx
        << Frames{rawx, sfrbx, rawx} << Counts{0, 2, 1, 0, 0};

    QTest::newRow("SFRBX wrong CK_B") << ubx(0x02, 0x13, "abcd", 0, 1) << Frames{} << Counts{1, 0, 0, 0, 1};
    QTest::newRow("RAWX wrong CK_A") << ubx(0x02, 0x15, "abcd", 1, 0) << Frames{} << Counts{1, 0, 0, 1, 0};
    QTest::newRow("other kind wrong checksum") << ubx(0x01, 0x07, "abcd", 0, 5) << Frames{}
                                               << Counts{1, 0, 0, 0, 0};
    QTest::newRow("bad frame, good frame behind") << ubx(0x02, 0x15, "abcd", 1, 1) + rawx << Frames{rawx}
                                                  << Counts{1, 1, 0, 1, 0};
    // After a failed frame the search resumes at the byte after its B5: the frames behind a
    // frame cut short are found. A good frame carried inside another ends first and is taken
    // at its last byte; the frame around it is given up unjudged.
    QTest::newRow("frame inside a failed frame") << ubx(0x01, 0x07, rawx, 1, 0) << Frames{rawx}
                                                 << Counts{0, 1, 0, 0, 0};
    QTest::newRow("RAWX cut short, good frames behind") << rawx.left(20) + sfrbx + rawx << Frames{sfrbx, rawx}
                                                        << Counts{1, 1, 1, 1, 0};

    // A byte that breaks the sync pair is tried as a new B5; a start cut inside its sync or
    // header does not take the frames behind it along.
    QTest::newRow("B5 B5 62: found") << QByteArray(1, char(0xB5)) + rawx << Frames{rawx} << Counts{0, 1, 0, 0, 0};
    QTest::newRow("B5 B5 62, then a good frame") << QByteArray(1, char(0xB5)) + rawx + sfrbx << Frames{rawx, sfrbx}
                                                 << Counts{0, 1, 1, 0, 0};
    QTest::newRow("B5 B5 B5 62") << hex("B5B5") + sfrbx << Frames{sfrbx} << Counts{0, 0, 1, 0, 0};
    QTest::newRow("frame cut after B5 62, two good frames behind") << hex("B562") + rawx + sfrbx
                                                                   << Frames{rawx, sfrbx} << Counts{0, 1, 1, 0, 0};
    QTest::newRow("frame cut inside its length, good frames behind") << rawx.left(5) + sfrbx + rawx
                                                                     << Frames{sfrbx, rawx} << Counts{0, 1, 1, 0, 0};

    // A payload length whose frame could not be counted in 16 bits is dropped at the length
    // field; 65529 + 8 = 65537.
    QTest::newRow("length 65529 dropped") << hex("B562 0215 F9FF") + rawx << Frames{rawx}
                                          << Counts{0, 1, 0, 0, 0};
    const QByteArray longest = ubx(0x02, 0x15, QByteArray(65528, '\x02'));
    QCOMPARE(longest.size(), 65536);
    QTest::newRow("65536-byte frame") << longest + sfrbx << Frames{longest, sfrbx} << Counts{0, 1, 1, 0, 0};

    QTest::newRow("empty stream") << QByteArray() << Frames{} << Counts{0, 0, 0, 0, 0};
}

void TstUbloxParser::frames()
{
    QFETCH(QByteArray, stream);
    QFETCH(Frames, expected);
    QFETCH(Counts, counts);
    expectInEveryCutting<UbloxBinaryMessageParser>(stream, expected, counts, [](const UbloxBinaryMessageParser &parser) {
        return Counts{parser.checksumErrorCount(), parser.rawxFrames(), parser.sfrbxFrames(),
                      parser.rawxBadFrames(), parser.sfrbxBadFrames()};
    });
}

QTEST_GUILESS_MAIN(TstUbloxParser)
#include "tst_ubloxparser.moc"
