// What the three parsers do with streams a receiver or a line can damage, family by family: a
// frame whose length field was damaged holds the frames behind it no longer than their own
// bytes, crafted headers claiming the longest frame cost a few steps a byte, and finish()
// settles what is held so that nothing stays behind once the stream ends.
#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/ubloxbinarymessageparser.h"

#include "gnssframes.h"

#include <QtTest>

#include <memory>

using namespace fixwatch;
using namespace gnsstest;

using Frames = QList<QByteArray>;

namespace {

enum Family { Novatel, Hemisphere, Ublox };

std::unique_ptr<BinaryMessageParser> makeParser(int family)
{
    switch (family) {
    case Novatel:
        return std::make_unique<NovatelBinaryMessageParser>();
    case Hemisphere:
        return std::make_unique<HemisphereBinaryMessageParser>();
    default:
        return std::make_unique<UbloxBinaryMessageParser>();
    }
}

// Good frame number i of the family, one the parser passes on: bodies differ in length and
// bytes, and hold none of the family's sync bytes.
QByteArray goodFrame(int family, int i)
{
    QByteArray body(40 + i % 7, '\0');
    for (int k = 0; k < body.size(); ++k)
        body[k] = char(0x20 + (i * 13 + k * 7) % 64);
    switch (family) {
    case Novatel:
        return novatel(body);
    case Hemisphere:
        return hemisphere(quint16(i), body);
    default:
        return ubx(0x02, i % 2 ? 0x13 : 0x15, body);
    }
}

// Where the family's length field begins in a frame (low byte first).
int lengthAt(int family)
{
    return family == Novatel ? 8 : family == Hemisphere ? 6 : 4;
}

const char *familyName(int family)
{
    return family == Novatel ? "NovAtel" : family == Hemisphere ? "$BIN" : "u-blox";
}

struct Fed
{
    Frames frames;
    // Frames passed on by the end of each chunk.
    QList<int> countAfter;
    qint64 held = 0;
    quint64 work = 0;
};

Fed feedChunks(int family, const QList<QByteArray> &chunks, bool finish = false)
{
    auto parser = makeParser(family);
    Fed fed;
    QObject::connect(parser.get(), &BinaryMessageParser::parsingProcessIsFinished,
                     [&]() { fed.frames.append(parser->lastMessage()); });
    for (const QByteArray &c : chunks) {
        parser->parseBinaryMessage(c);
        fed.countAfter.append(int(fed.frames.size()));
    }
    if (finish)
        parser->finish();
    fed.held = parser->heldBytes();
    fed.work = parser->searchWork();
    return fed;
}

} // namespace

class TstStreamRecovery : public QObject
{
    Q_OBJECT
private slots:
    void damagedLength_data();
    void damagedLength();
    void craftedHeaders_data();
    void craftedHeaders();
    void finishSettlesWhatIsHeld_data();
    void finishSettlesWhatIsHeld();
};

void TstStreamRecovery::damagedLength_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("damage");
    for (int family : {Novatel, Hemisphere, Ublox})
        for (const char *damage : {"high byte FF", "high byte 7F", "low byte lost", "high byte lost",
                                   "cut after its first byte"})
            QTest::newRow(qPrintable(QStringLiteral("%1, length %2").arg(familyName(family), damage)))
                << family << QString::fromLatin1(damage);
}

// Sixty frames fed one a chunk, the 21st with its length field damaged: every other frame is
// passed on, each by the time the second frame behind it has come, and in order.
void TstStreamRecovery::damagedLength()
{
    QFETCH(int, family);
    QFETCH(QString, damage);
    constexpr int kFrames = 60;
    constexpr int kDamaged = 20;
    const int at = lengthAt(family);
    QList<QByteArray> chunks;
    Frames expected;
    for (int i = 0; i < kFrames; ++i) {
        QByteArray f = goodFrame(family, i);
        if (i != kDamaged) {
            expected.append(f);
        } else if (damage == "high byte FF") {
            f[at + 1] = char(0xFF);
        } else if (damage == "high byte 7F") {
            f[at + 1] = char(0x7F);
        } else if (damage == "low byte lost") {
            f.remove(at, 1);
        } else if (damage == "high byte lost") {
            f.remove(at + 1, 1);
        } else {
            f = f.left(at + 1);
        }
        chunks.append(f);
    }
    const Fed fed = feedChunks(family, chunks);
    QCOMPARE(fed.frames, expected);
    for (int i = 0; i < kFrames - 2; ++i) {
        // Good frames among the first i + 1.
        const int sent = i + 1 - (i >= kDamaged ? 1 : 0);
        if (fed.countAfter.at(i + 2) < sent)
            QFAIL(qPrintable(QStringLiteral("frame %1 not passed on two frames later: %2 of %3")
                                 .arg(i)
                                 .arg(fed.countAfter.at(i + 2))
                                 .arg(sent)));
    }
}

void TstStreamRecovery::craftedHeaders_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QByteArray>("header");
    // Each claims a frame of (nearly) the longest size; placed back to back, a frame starts
    // every few bytes.
    QTest::newRow("u-blox B5 62 02 15 F8 FF") << int(Ublox) << hex("B562 0215 F8FF");
    QTest::newRow("NovAtel header of 10 bytes, L FFE0") << int(Novatel) << hex("AA4412 0A 00000000 E0FF");
    QTest::newRow("$BIN 01 00 F4 FF") << int(Hemisphere) << hex("2442494E 0100 F4FF");
}

// 256 KiB of crafted headers, then a good frame, in 4 KiB pieces: the frame comes at its own
// last byte, each header is judged once (a few steps of search a byte), and what is held stays
// within the longest frame and a piece.
void TstStreamRecovery::craftedHeaders()
{
    QFETCH(int, family);
    QFETCH(QByteArray, header);
    QByteArray stream;
    while (stream.size() < 256 * 1024)
        stream += header;
    const QByteArray good = goodFrame(family, 3);
    stream += good;
    QList<QByteArray> chunks;
    for (int i = 0; i < stream.size(); i += 4096)
        chunks.append(stream.mid(i, 4096));
    const Fed fed = feedChunks(family, chunks);
    QCOMPARE(fed.frames, Frames{good});
    const double perByte = double(fed.work) / double(stream.size());
    QVERIFY2(perByte < 8, qPrintable(QStringLiteral("%1 steps a byte").arg(perByte)));
    QVERIFY2(fed.held <= BinaryMessageParser::maxFrameSize + 4096, qPrintable(QString::number(fed.held)));
}

void TstStreamRecovery::finishSettlesWhatIsHeld_data()
{
    QTest::addColumn<int>("family");
    for (int family : {Novatel, Hemisphere, Ublox})
        QTest::newRow(familyName(family)) << family;
}

// Two frames, then one cut short: the cut one is held until finish() gives it up; what comes
// next is a new stream, searched afresh.
void TstStreamRecovery::finishSettlesWhatIsHeld()
{
    QFETCH(int, family);
    const QByteArray f0 = goodFrame(family, 0);
    const QByteArray f1 = goodFrame(family, 1);
    const QByteArray cut = goodFrame(family, 2).left(20);
    const QByteArray f3 = goodFrame(family, 3);

    auto parser = makeParser(family);
    Frames frames;
    QObject::connect(parser.get(), &BinaryMessageParser::parsingProcessIsFinished,
                     [&]() { frames.append(parser->lastMessage()); });
    parser->parseBinaryMessage(f0 + f1 + cut);
    QCOMPARE(frames, (Frames{f0, f1}));
    QCOMPARE(parser->heldBytes(), qint64(cut.size()));
    parser->finish();
    QCOMPARE(parser->heldBytes(), qint64(0));
    QCOMPARE(frames, (Frames{f0, f1}));
    QCOMPARE(parser->checksumErrorCount(), quint32(0));
    parser->parseBinaryMessage(f3);
    QCOMPARE(frames, (Frames{f0, f1, f3}));
    QCOMPARE(parser->heldBytes(), qint64(0));
}

QTEST_GUILESS_MAIN(TstStreamRecovery)
#include "tst_streamrecovery.moc"
