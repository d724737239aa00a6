/*
 * Drives the stream parsers with seeded random bytes and damaged packets, and checks their output
 * against rules that hold for whatever input arrives. Two generators build the streams: one mixes
 * noise with bytes picked from an alphabet, the other strings together packets and harms about
 * half of them. One test runs a parser of each kind alone, cutting the same stream three ways, and
 * judges each package with plausible(). The other puts PCommandsDataReader in front and calls back
 * into it from its own signal. All randomness in a round comes from that round's seed, so the
 * order of draws is part of what makes it repeatable.
 */
#include "link/pcommandsdatareader.h"
#include "protocol/telvframe.h"
#include "parserfixtures.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace fx;

namespace {

// Each test function stops starting new rounds after this long; every round is reproducible
// from its seed, which a failure names.
constexpr qint64 kBudgetMs = 1500;
constexpr quint32 kBaseSeed = 0x7E1F0001;

// Bytes that move the state machines, mixed with plain random bytes so that the parsers are
// driven deep into their states instead of idling in the search.
const char kAlphabet[] = "\xAA\x55\x01\x00\x44\x12\x13\x1C\x04\x05\x08\xFFQq$A:\r\n\x0E\x0F\x90\x91\xA0\x4E\x30\x20\x25\x85\x0E";

QByteArray randomStream(QRandomGenerator &rng, int size)
{
    // Filled to full size first, so the loop can assign by index. About one byte in three is fully
    // random, the rest come from the alphabet.
    QByteArray s(size, '\0');
    for (int i = 0; i < size; ++i) {
        if (rng.bounded(3u) == 0)
            s[i] = char(rng.bounded(256u));
        else
            s[i] = kAlphabet[rng.bounded(quint32(sizeof(kAlphabet) - 1))];
    }
    return s;
}

// Whole packets of every kind, now and then damaged: a flipped bit, a cut, a wild length.
QByteArray packetStream(QRandomGenerator &rng, int count)
{
    QByteArray s;
    for (int i = 0; i < count; ++i) {
        QByteArray p;
        switch (rng.bounded(9u)) {
        case 0: p = telvFrame(quint8(rng.bounded(256u)), randomStream(rng, int(rng.bounded(40u)))); break;
        case 1: p = "$PAPR," + QByteArray(int(rng.bounded(100u)), '7') + "\r\n"; break;
        case 2: p = "Q" + hex("2585") + beGroups(9) + hex("B2"); break;
        case 3: p = nav440Sent(); break;
        case 4: p = novatelLong(int(rng.bounded(60u))); break;
        case 5: p = novatelShort(int(rng.bounded(256u))); break;
        case 6: p = hex("0E0112345678DD"); break;
        case 7: p = hex("90900102030405060708"); break;
        // Twelve equal bytes with a raw value of 0 to 9, not digit characters, between two line
        // feeds: 14 bytes in all.
        default: p = "\n" + QByteArray(12, char(rng.bounded(10u))) + "\n"; break;
        }
        // Rolls 3, 4 and 5 fall to the default, so on average half of the packets go in unharmed.
        switch (rng.bounded(6u)) {
        case 0: {
            // The index is drawn from 0 to size - 1, which needs a packet that is not empty; a new
            // packet kind must keep to that.
            const int at = int(rng.bounded(quint32(p.size())));
            // The XOR with a single set bit changes exactly one bit: 0xAA with bit 0 becomes 0xAB.
            p[at] = char(p.at(at) ^ char(1 << rng.bounded(8u)));
            break;
        }
        // The new length is at most size - 1, so at least one byte goes, and sometimes the whole
        // packet.
        case 1: p.truncate(int(rng.bounded(quint32(p.size())))); break;
        case 2:
            if (p.size() > 10) { // a wild length word or length byte
                // Gives 1 to 9, which the size test keeps in range; byte 0 is spared, so the
                // packet still begins as it should.
                const int at = 1 + int(rng.bounded(9u));
                p[at] = char(rng.bounded(2u) ? 0xFF : 0x00);
            }
            break;
        default: break;
        }
        s += p;
        // One time in four, 0 to 7 stray bytes follow, so packets meet both directly and with
        // rubbish between them.
        if (rng.bounded(4u) == 0)
            s += randomStream(rng, int(rng.bounded(8u)));
    }
    return s;
}

// What each parser may put out: only packages that pass the tests its consumers apply.
bool plausible(Kind kind, const QByteArray &p, QString *why)
{
    // Only some branches fill in why; for the others a failure shows just the seed, the feed and
    // the package in hex.
    switch (kind) {
    case Kind::Telv:
        if (p.startsWith(char(0xAA))) {
            // The size test must come first, as it guards the reads at offsets 2 and 4. The length
            // word leaves out two bytes: a word of 8 belongs to a frame of 10.
            if (p.size() < 6 || !checkTelvFrameSum(p) || quint8(p.at(2)) != 0x01
                || telvWordAt(p, 4) + 2 != p.size()) {
                *why = "bad frame";
                return false;
            }
            return true;
        }
        if (!p.endsWith("\r\n")) {
            *why = "sentence without line end";
            return false;
        }
        if (p.startsWith(':'))
            return p.size() <= 27;
        // Reads rows 0 to 14, so the table must hold at least 15. The first row whose prefix fits
        // decides, and later rows are not tried.
        for (int k = 1; k <= 15; ++k) {
            int n = 0;
            const TelvSentenceKind &row = TELV_PackageParser::sentenceKinds(&n)[k - 1];
            if (p.startsWith(row.prefix))
                return p.size() <= row.maxLength;
        }
        *why = "unknown sentence";
        return false;
    case Kind::Mru: {
        int n = 0;
        const MRU_NormalVariant *v = mruNormalVariants(&n);
        for (int i = 0; i < n; ++i) {
            if (isMRU_NormalPacket(p, v[i].size, v[i].lengthByte, v[i].identifier))
                return true;
        }
        *why = "no MRU variant";
        return false;
    }
    case Kind::Nav440: {
        // The converter's verdict is all that counts here; the image is thrown away, as in the
        // cases below.
        char image[kNav440PacketSize];
        return toNAV440_Packet(p, image);
    }
    case Kind::NovatelLong:
    case Kind::NovatelShort:
    case Kind::NovatelAny:
        return checkNovatelCrc(p);
    case Kind::Simrad:
    case Kind::SimradSync: {
        char image[kSimradEM3000PacketSize];
        return toSimrad_EM3000_Packet(p, image);
    }
    case Kind::Harvel:
    case Kind::HarvelFree: {
        char image[kHarvelGAPacketSize];
        return toHARVEL_GA_Packet(p, image);
    }
    case Kind::Triskel:
    case Kind::TriskelSync: {
        char image[kTriskel200PacketSize];
        return toTRISKEL_200_Packet(p, image);
    }
    }
    return false;
}

} // namespace

class TstParserFuzz : public QObject
{
    Q_OBJECT
private slots:
    void eachParser_data();
    void eachParser();
    void readerWithResets();
};

void TstParserFuzz::eachParser_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("packets"); // whole packets damaged, or plain noise
    // Matched to allKinds() by position alone: a kind added or moved there needs the same change
    // here, and more than 12 kinds would read past the end.
    const char *names[] = {"telv", "simrad", "simrad paired", "mru", "nav440", "novatel long", "novatel short",
                           "novatel any", "harvel", "harvel unpaired", "triskel", "triskel paired"};
    int i = 0;
    for (Kind k : allKinds()) {
        QTest::newRow(qPrintable(QString("%1, noise").arg(names[i]))) << k << false;
        QTest::newRow(qPrintable(QString("%1, damaged packets").arg(names[i]))) << k << true;
        ++i;
    }
}

// Random input never gives an implausible package, loses track of a byte, or depends on how
// the stream is cut into chunks.
void TstParserFuzz::eachParser()
{
    QFETCH(Kind, kind);
    QFETCH(bool, packets);
    QElapsedTimer clock;
    clock.start();
    int rounds = 0;
    // Each data row gets 1500 / 8 = 187 ms. The clock is read only between rounds, so a round once
    // begun runs to its end.
    for (quint32 seed = kBaseSeed; clock.elapsed() < kBudgetMs / 8; ++seed, ++rounds) {
        QRandomGenerator rng(seed);
        const QByteArray stream = packets ? packetStream(rng, 30) : randomStream(rng, 2000);
        QList<QByteArray> reference;
        // Whole must stay first, because its output is the reference for the other two.
        for (Feed how : {Feed::Whole, Feed::ByteByByte, Feed::RandomChunks}) {
            // A fresh parser for each feed, so that counters and half-read packets do not carry
            // over.
            auto parser = makeParser(kind);
            const QList<QByteArray> got = feed(*parser, stream, how, seed);
            const QString where = QString("seed %1, feed %2").arg(seed).arg(int(how));
            if (how == Feed::Whole)
                reference = got;
            else
                QVERIFY2(got == reference, qPrintable(where + ": output depends on chunking"));
            quint64 emitted = 0;
            for (const QByteArray &p : got) {
                QString why;
                QVERIFY2(plausible(kind, p, &why), qPrintable(where + ": " + why + " " + p.toHex()));
                emitted += quint64(p.size());
            }
            const BinaryPackageParser::Counters &c = parser->counters();
            QCOMPARE(c.bytesReceived, quint64(stream.size()));
            QCOMPARE(c.packagesEmitted, quint64(got.size()));
            // Each received byte must be skipped, emitted or still pending. With 2000 bytes in, 60
            // emitted and 5 pending, skipped has to be 1935.
            QVERIFY2(c.bytesSkipped + emitted + parser->pendingBytes() == c.bytesReceived,
                     qPrintable(where + ": byte accounting"));
        }
    }
    // Guards against a pass in which the loop never ran.
    QVERIFY(rounds > 0);
}

// All seven parsers behind the reader, pairing on, with a receiving step that now and then
// resets the reader or feeds it more bytes from inside.
void TstParserFuzz::readerWithResets()
{
    QElapsedTimer clock;
    clock.start();
    for (quint32 seed = kBaseSeed; clock.elapsed() < kBudgetMs; ++seed) {
        QRandomGenerator rng(seed);
        PCommandsDataReader reader;
        int packages = 0;
        // Sender and receiver live in one thread, so the lambda runs directly inside the emit,
        // while the reader is still at work. It shares rng with the loop below, so the packages
        // that come out also influence the later chunk sizes.
        connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&](const QByteArray &p) {
            // A failure here leaves only the lambda; the test is marked as failed but the loop
            // goes on.
            QVERIFY(!p.isEmpty());
            ++packages;
            // Rolls 0, 1 and 2 each come up once in 20 packages on average; the other 17 values
            // leave the reader alone.
            const quint32 roll = rng.bounded(20u);
            if (roll == 0)
                reader.reset();
            else if (roll == 1)
                reader.receiveData(randomStream(rng, 16));
            else if (roll == 2)
                reader.useAllParsers();
        });
        reader.useAllParsers();
        reader.setSynchronisation(true);
        const QByteArray stream = packetStream(rng, 40) + randomStream(rng, 500);
        for (int i = 0; i < stream.size();) {
            // At least 1, so the loop always advances. mid() shortens the last chunk: with 30
            // bytes left and n = 100 it passes 30, and i then ends the loop.
            const int n = 1 + int(rng.bounded(100u));
            reader.receiveData(stream.mid(i, n));
            i += n;
        }
        // Once the outermost receiveData() has returned, bytes fed from inside the signal must
        // have been worked off too, with nothing left queued.
        QVERIFY(!reader.isBusy());
        QCOMPARE(reader.queuedChunks(), 0);
        QVERIFY(reader.skipCount() >= 0);
    }
}

// Runs the tests on a QCoreApplication, without a GUI. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstParserFuzz)
#include "tst_parserfuzz.moc"
