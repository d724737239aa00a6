#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/ubloxbinarymessageparser.h"

#include "gnssframes.h"

#include <QtTest>

using namespace fixwatch;
using namespace gnsstest;

// Receiver logs recorded by real NovAtel, Hemisphere and u-blox receivers, fed in random chunk
// sizes. The expected counts are first confirmed by the plain scanner of gnssframes.h; then the
// parser must pass on exactly the frames the scanner found.
class TstRealLogs : public QObject
{
    Q_OBJECT
private slots:
    void logs_data();
    void logs();
    void logsBackToBack_data();
    void logsBackToBack();
    void familiesShareOneStream();
    void garbageThenFrames();
};

namespace {

QByteArray readLog(const QString &name)
{
    QFile f(QStringLiteral(TELV_TEST_DATA "/fixwatch/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QList<QByteArray> randomChunks(const QByteArray &data, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<QByteArray> chunks;
    for (int at = 0; at < data.size();) {
        // Mostly small reads, as a serial port delivers them, now and then a large one.
        const int n = random.bounded(8) == 0 ? int(random.bounded(1, 5000)) : int(random.bounded(1, 64));
        chunks.append(data.mid(at, n));
        at += n;
    }
    return chunks;
}

template<typename Parser>
QList<QByteArray> run(Parser &parser, const QList<QByteArray> &chunks)
{
    QList<QByteArray> frames;
    QObject::connect(&parser, &Parser::parsingProcessIsFinished,
                     [&]() { frames.append(parser.lastMessage()); });
    for (const QByteArray &c : chunks)
        parser.parseBinaryMessage(c);
    return frames;
}

} // namespace

void TstRealLogs::logs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("frames");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("checksumErrors");

    QTest::newRow("NovAtel OEMV") << "oemv_200911218.gps" << "novatel" << 317 << qint64(262066) << 0;
    QTest::newRow("Hemisphere Crescent") << "cres_20080526.bin" << "hemisphere" << 1882 << qint64(261944) << 0;
    QTest::newRow("u-blox RXM-RAWX, whole file") << "pygpsdata-RXMRAWX.log" << "ublox" << 14 << qint64(10384) << 0;
    QTest::newRow("u-blox RXM kinds, one SFRBX") << "pygpsdata-RXM.log" << "ublox" << 1 << qint64(56) << 0;
    QTest::newRow("u-blox one bad checksum") << "pygpsdata-MIXED3BADCK.log" << "ublox" << 0 << qint64(0) << 1;
    QTest::newRow("u-blox RXM-RAW and RXM-SFRB only") << "ubx_20080526-16k.ubx" << "ublox" << 0 << qint64(0) << 0;
}

void TstRealLogs::logs()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    QFETCH(int, frames);
    QFETCH(qint64, bytes);
    QFETCH(int, checksumErrors);

    const QByteArray data = readLog(file);
    QVERIFY2(!data.isEmpty(), qPrintable(file));

    const ScanResult scan = family == "novatel" ? scanNovatel(data)
                            : family == "hemisphere" ? scanHemisphere(data)
                                                     : scanUbx(data);
    QCOMPARE(scan.frames.size(), frames);
    QCOMPARE(scan.bytes(), bytes);
    QCOMPARE(scan.bad, checksumErrors);

    for (quint32 seed : {1u, 77u, 20091121u}) {
        const QList<QByteArray> chunks = randomChunks(data, seed);
        QList<QByteArray> got;
        quint32 errors = 0;
        if (family == "novatel") {
            NovatelBinaryMessageParser p;
            got = run(p, chunks);
            errors = p.checksumErrorCount();
        } else if (family == "hemisphere") {
            HemisphereBinaryMessageParser p;
            got = run(p, chunks);
            errors = p.checksumErrorCount();
        } else {
            UbloxBinaryMessageParser p;
            got = run(p, chunks);
            errors = p.checksumErrorCount();
            quint64 rawx = 0, sfrbx = 0;
            for (const QByteArray &f : scan.frames)
                (f.at(3) == 0x15 ? rawx : sfrbx) += 1;
            QCOMPARE(p.rawxFrames(), rawx);
            QCOMPARE(p.sfrbxFrames(), sfrbx);
            // The spoilt frame of the bad-checksum log is a NAV-PVT, neither RAWX nor SFRBX.
            QCOMPARE(p.rawxBadFrames(), quint64(0));
            QCOMPARE(p.sfrbxBadFrames(), quint64(0));
        }
        QCOMPARE(got.size(), scan.frames.size());
        QVERIFY(got == scan.frames);
        QCOMPARE(errors, quint32(checksumErrors));
    }
}

// Copies of a log back to back: each copy ends inside a frame, whose cut-off bytes run into the
// next copy. Every whole frame of every copy must still be found.
void TstRealLogs::logsBackToBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    QTest::newRow("NovAtel OEMV") << "oemv_200911218.gps" << "novatel";
    QTest::newRow("Hemisphere Crescent") << "cres_20080526.bin" << "hemisphere";
    QTest::newRow("u-blox RXM-RAWX cut") << "pygpsdata-RXMRAWX.log" << "ublox-cut";
}

void TstRealLogs::logsBackToBack()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    QByteArray log = readLog(file);
    QVERIFY(!log.isEmpty());
    // The u-blox log ends on a whole frame; cutting its last 100 bytes gives it a cut frame too.
    if (family == "ublox-cut")
        log.chop(100);
    const ScanResult one = family == "novatel" ? scanNovatel(log)
                           : family == "hemisphere" ? scanHemisphere(log)
                                                    : scanUbx(log);
    QVERIFY(!one.frames.isEmpty());
    const int copies = 4;
    QList<QByteArray> expected;
    QByteArray stream;
    for (int i = 0; i < copies; ++i) {
        expected += one.frames;
        stream += log;
    }
    QList<QByteArray> got;
    quint32 errors = 0;
    const QList<QByteArray> chunks = randomChunks(stream, 3);
    if (family == "novatel") {
        NovatelBinaryMessageParser p;
        got = run(p, chunks);
        errors = p.checksumErrorCount();
    } else if (family == "hemisphere") {
        HemisphereBinaryMessageParser p;
        got = run(p, chunks);
        errors = p.checksumErrorCount();
    } else {
        UbloxBinaryMessageParser p;
        got = run(p, chunks);
        errors = p.checksumErrorCount();
    }
    QCOMPARE(got.size(), expected.size());
    QVERIFY(got == expected);
    // The cut frame of a join fails where its length ends, or gives way to a whole frame that
    // ends inside it; nothing else fails.
    QVERIFY2(errors <= quint32(copies - 1), qPrintable(QString::number(errors)));
}

// The window hands every chunk to all three parsers: each still finds all of its own frames
// when the logs of the three families follow one another in one stream.
void TstRealLogs::familiesShareOneStream()
{
    const QByteArray novatel = readLog("oemv_200911218.gps");
    const QByteArray crescent = readLog("cres_20080526.bin");
    const QByteArray rawx = readLog("pygpsdata-RXMRAWX.log");
    // The NovAtel cut-out ends inside a frame; a run of zero bytes longer than that frame
    // lets the stream come back to the search before the next log begins.
    const QByteArray gap(70000, '\0');
    const QByteArray stream = novatel + gap + rawx + gap + crescent;

    NovatelBinaryMessageParser n;
    HemisphereBinaryMessageParser h;
    UbloxBinaryMessageParser u;
    QList<QByteArray> nf, hf, uf;
    connect(&n, &NovatelBinaryMessageParser::parsingProcessIsFinished, [&]() { nf.append(n.lastMessage()); });
    connect(&h, &HemisphereBinaryMessageParser::parsingProcessIsFinished, [&]() { hf.append(h.lastMessage()); });
    connect(&u, &UbloxBinaryMessageParser::parsingProcessIsFinished, [&]() { uf.append(u.lastMessage()); });
    for (const QByteArray &c : randomChunks(stream, 5)) {
        n.parseBinaryMessage(c);
        h.parseBinaryMessage(c);
        u.parseBinaryMessage(c);
    }
    QCOMPARE(nf.size(), 317);
    QCOMPARE(uf.size(), 14);
    QCOMPARE(hf.size(), 1882);
    QVERIFY(uf == scanUbx(rawx).frames);
}

// Noise full of sync bytes with random length fields (declared lengths up to 65535) must
// neither upset a parser nor keep it from finding the frames that follow once the noise ends.
void TstRealLogs::garbageThenFrames()
{
    QRandomGenerator random(42);
    QByteArray noise;
    const QByteArray syncs[] = {QByteArray("\xAA\x44\x12", 3), QByteArray("$BIN"), QByteArray("\xB5\x62", 2)};
    while (noise.size() < 400000) {
        if (random.bounded(4) == 0)
            noise += syncs[random.bounded(3)];
        noise.append(char(random.bounded(256)));
    }
    const QByteArray gap(70000, '\0');
    const QByteArray tail = readLog("pygpsdata-RXMRAWX.log");
    const QByteArray n1 = scanNovatel(readLog("oemv_200911218.gps")).frames.at(0);
    const QByteArray stream = noise + gap + n1 + tail + readLog("cres_20080526.bin").left(4000);

    NovatelBinaryMessageParser n;
    HemisphereBinaryMessageParser h;
    UbloxBinaryMessageParser u;
    QList<QByteArray> nf, hf, uf;
    const qint64 noiseEnd = noise.size() + gap.size();
    qint64 fed = 0;
    connect(&n, &NovatelBinaryMessageParser::parsingProcessIsFinished, [&]() { if (fed > noiseEnd) nf.append(n.lastMessage()); });
    connect(&h, &HemisphereBinaryMessageParser::parsingProcessIsFinished, [&]() { if (fed > noiseEnd) hf.append(h.lastMessage()); });
    connect(&u, &UbloxBinaryMessageParser::parsingProcessIsFinished, [&]() { if (fed > noiseEnd) uf.append(u.lastMessage()); });
    for (const QByteArray &c : randomChunks(stream, 9)) {
        fed += c.size();
        n.parseBinaryMessage(c);
        h.parseBinaryMessage(c);
        u.parseBinaryMessage(c);
    }
    QCOMPARE(nf, scanNovatel(n1).frames);
    QCOMPARE(uf, scanUbx(tail).frames);
    QCOMPARE(hf, scanHemisphere(readLog("cres_20080526.bin").left(4000)).frames);
    QVERIFY(!hf.isEmpty());
}

QTEST_GUILESS_MAIN(TstRealLogs)
#include "tst_reallogs.moc"
