#include "fixwatch/hemispherebinarymessageparser.h"

#include "gnssframes.h"
#include "parserfeed.h"

#include <QtTest>

using namespace fixwatch;
using namespace gnsstest;

using Frames = QList<QByteArray>;

class TstHemisphereParser : public QObject
{
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
};

void TstHemisphereParser::frames_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<Frames>("expected");
    QTest::addColumn<quint32>("checksumErrors");

    const QByteArray f1 = hemisphere(1, QByteArray("\x10\x20\x30\xF0", 4));
    const QByteArray f2 = hemisphere(94, QByteArray(52, '\x7F'));
    const QByteArray sentence("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");

    // N = 0: 24 42 49 4E, block id, length 0000, checksum 0000, CR LF.
    const QByteArray empty = hex("2442494E 0100 0000 0000 0D0A");
    QTest::newRow("no data, 12 bytes") << empty << Frames{empty} << quint32(0);
    // Data 10 20 30 F0 sums to 0x150: checksum bytes 50 01.
    QTest::newRow("hand-made frame") << hex("2442494E 0100 0400 102030F0 5001 0D0A")
                                     << Frames{hex("2442494E 0100 0400 102030F0 5001 0D0A")}
                                     << quint32(0);
    QTest::newRow("two frames in one chunk") << f1 + f2 << Frames{f1, f2} << quint32(0);
    QTest::newRow("text sentences around frames") << sentence + f1 + sentence + f2 + sentence
                                                   << Frames{f1, f2} << quint32(0);
    // A byte that breaks the $BIN sequence is tried as a new $; a start cut inside its sync or
    // header does not take the frames behind it along.
    QTest::newRow("$$BIN: found") << QByteArray("$") + f1 << Frames{f1} << quint32(0);
    QTest::newRow("$$BIN, then a good frame") << QByteArray("$") + f1 + f2 << Frames{f1, f2} << quint32(0);
    QTest::newRow("$BI$BIN") << QByteArray("$BI") + f2 << Frames{f2} << quint32(0);
    QTest::newRow("$BIN cut, good frames behind") << QByteArray("$BIN") + f1 + f2 << Frames{f1, f2} << quint32(0);
    QTest::newRow("cut after its block id, good frames behind") << f2.left(6) + f1 + f2 << Frames{f1, f2}
                                                                << quint32(0);

    QTest::newRow("sum matches, ends LF CR") << hemisphere(1, "abc", 0, QByteArray("\n\r")) << Frames{}
                                             << quint32(1);
    QTest::newRow("ends CR CR") << hemisphere(1, "abc", 0, QByteArray("\r\r")) << Frames{} << quint32(1);
    QTest::newRow("bad checksum, good frame behind") << hemisphere(1, "abc", 1) + f2 << Frames{f2}
                                                     << quint32(1);
    QTest::newRow("checksum high byte wrong") << hemisphere(1, "abc", 0x100) << Frames{} << quint32(1);
    // Both faults in one frame still count once.
    QTest::newRow("bad checksum and bad ending") << hemisphere(1, "abc", 1, QByteArray("xx")) << Frames{}
                                                 << quint32(1);
    // After a failed frame the search resumes at the byte after its $: the frames behind a
    // frame cut short are found. A good frame carried inside another ends first and is taken
    // at its last byte; the frame around it is given up unjudged.
    QTest::newRow("frame inside a failed frame") << hemisphere(7, f1, 3) << Frames{f1} << quint32(0);
    QTest::newRow("frame cut short, good frames behind") << f2.left(f2.size() - 5) + f1 + f2 << Frames{f1, f2}
                                                         << quint32(1);
    // A false $BIN whose length takes in a frame gives way to it.
    QTest::newRow("false $BIN taking in a frame") << hex("2442494E 0000 2000") + f1 + f2 << Frames{f1, f2}
                                                  << quint32(0);

    // Declared lengths whose frame could not be counted in 16 bits are dropped at the length
    // field, and the search goes on with the next byte.
    QTest::newRow("length 65525 dropped") << hex("2442494E 0100 F5FF") + f1 << Frames{f1} << quint32(0);
    QTest::newRow("length 65535 dropped") << hex("2442494E 0100 FFFF") + f1 << Frames{f1} << quint32(0);

    // The longest frame that fits: 65524 data bytes, 65536 in all.
    const QByteArray longest = hemisphere(2, QByteArray(65524, '\x01'));
    QCOMPARE(longest.size(), 65536);
    QTest::newRow("65536-byte frame") << longest + f1 << Frames{longest, f1} << quint32(0);

    QTest::newRow("empty stream") << QByteArray() << Frames{} << quint32(0);
}

void TstHemisphereParser::frames()
{
    QFETCH(QByteArray, stream);
    QFETCH(Frames, expected);
    QFETCH(quint32, checksumErrors);
    expectInEveryCutting<HemisphereBinaryMessageParser>(stream, expected, checksumErrors);
}

QTEST_GUILESS_MAIN(TstHemisphereParser)
#include "tst_hemisphereparser.moc"
