#include "link/pcommandsdatareader.h"
#include "parserfixtures.h"

#include <QtTest>

using namespace fx;

namespace {

const QByteArray kAck = QByteArray::fromHex("AA550100080012001B00");
// MRU Normal: 0x85 + 45 = 0xB2. None of its bytes starts anything for the device's parser.
QByteArray mruSent() { return "Q" + hex("2585") + beGroups(9) + hex("B2"); }
QByteArray mruEmitted() { return "Q" + hex("2585") + leGroups(9) + hex("B2"); }
const QByteArray kSimrad = QByteArray::fromHex("90900102030405060708");
const QByteArray kTriskel = QByteArray::fromHex("0E0112345678DD");

struct Collector
{
    QList<QByteArray> packages;
    QMetaObject::Connection connection;
    explicit Collector(PCommandsDataReader &reader)
    {
        connection = QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
                                      [this](const QByteArray &p) { packages.append(p); });
    }
    ~Collector() { QObject::disconnect(connection); }
};

} // namespace

// A receiver of the parser's that lives in another thread. It is asked to connect, to
// disconnect and to answer through queued calls of its own member functions, and it hands
// everything back under its lock: a blocking queued call of a lambda would hand the call over on
// the asking thread's stack, through a semaphore inside Qt that a race checker cannot see.
class ParserListener : public QObject
{
    Q_OBJECT
public:
    explicit ParserListener(BinaryPackageParser *parser)
        : m_parser(parser)
    {
    }

    QList<QByteArray> heard() const
    {
        QMutexLocker lock(&m_lock);
        return m_heard;
    }
    // How many calls it has answered.
    int answered() const
    {
        QMutexLocker lock(&m_lock);
        return m_answered;
    }
    bool connected() const
    {
        QMutexLocker lock(&m_lock);
        return bool(m_connection);
    }
    bool disconnected() const
    {
        QMutexLocker lock(&m_lock);
        return m_disconnected;
    }

    void connectToParser()
    {
        const QMetaObject::Connection made = connect(m_parser, &BinaryPackageParser::parsed, this, &ParserListener::hear);
        QMutexLocker lock(&m_lock);
        m_connection = made;
        ++m_answered;
    }
    void disconnectFromParser()
    {
        QMetaObject::Connection connection;
        {
            QMutexLocker lock(&m_lock);
            connection = m_connection;
        }
        const bool done = disconnect(connection);
        QMutexLocker lock(&m_lock);
        m_disconnected = done;
        ++m_answered;
    }
    void answer()
    {
        QMutexLocker lock(&m_lock);
        ++m_answered;
    }

private:
    void hear(const QByteArray &package)
    {
        QMutexLocker lock(&m_lock);
        m_heard.append(package);
    }

    BinaryPackageParser *const m_parser;
    mutable QMutex m_lock;
    QList<QByteArray> m_heard;
    QMetaObject::Connection m_connection;
    bool m_disconnected = false;
    int m_answered = 0;
};

class TstCommandsDataReader : public QObject
{
    Q_OBJECT
private slots:
    void finishHandsOnWhatCameWhole();
    void chunksMakingNoPackageAreTold();
    void construction();
    void parserSets_data();
    void parserSets();
    void orderOfEmission_data();
    void orderOfEmission();
    void sameStreamAnyChunking();
    void resetFromReceivingStep();
    void resetDropsQueuedChunks();
    void bytesArrivingAfterResetInsideStep();
    void packageSurvivesResetInsideStep();
    void damagedFramesAreTold_data();
    void damagedFramesAreTold();
    void synchronisation();
    void skipCount();
    void parserReceiversBesideReader_data();
    void parserReceiversBesideReader();
    void parserReceiverInAnotherThread();
    void parserOutlivesReader();
};

typedef QList<int> IndexList; // indexes into parsers(): 0 device, 1 Simrad, 2 MRU, 3 NAV440, 4 NovAtel, 5 Harvel, 6 Triskel
Q_DECLARE_METATYPE(IndexList)

void TstCommandsDataReader::construction()
{
    PCommandsDataReader reader;
    const QList<BinaryPackageParser *> all = reader.parsers();
    QCOMPARE(all.size(), 7);
    QVERIFY(qobject_cast<TELV_PackageParser *>(all.at(0)));
    QVERIFY(qobject_cast<Simrad_EM3000_PackageParser *>(all.at(1)));
    QVERIFY(qobject_cast<MRU_Normal_PackageParser *>(all.at(2)));
    QVERIFY(qobject_cast<NAV440_PackageParser *>(all.at(3)));
    QVERIFY(qobject_cast<NovatelBinaryMessageParser *>(all.at(4)));
    QVERIFY(qobject_cast<HARVEL_GA_PackageParser *>(all.at(5)));
    QVERIFY(qobject_cast<TRISKEL_200_PackageParser *>(all.at(6)));
    for (BinaryPackageParser *p : all)
        QCOMPARE(p->parent(), &reader);
    QCOMPARE(reader.novatelParser()->headerMode(), int(NovatelBinaryMessageParser::LongHeaders));
    // Only the Harvel GA parser pairs its packets from the start.
    QVERIFY(reader.harvelParser()->synchronise());
    QVERIFY(!reader.simradParser()->synchronise());
    QVERIFY(!reader.triskelParser()->synchronise());
    QVERIFY(!reader.isBusy());
    QCOMPARE(reader.skipCount(), 0);
}

void TstCommandsDataReader::parserSets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<IndexList>("active");

    QTest::newRow("after construction") << QStringList{} << IndexList{0, 2, 4, 3};
    QTest::newRow("all") << QStringList{"all"} << IndexList{0, 2, 4, 3, 1, 5, 6};
    QTest::newRow("format 55") << QStringList{"55"} << IndexList{0, 2, 4, 3, 1};
    QTest::newRow("format 55 twice") << QStringList{"55", "55"} << IndexList{0, 2, 4, 3, 1};
    QTest::newRow("format 67") << QStringList{"67"} << IndexList{0, 2, 4, 3, 5};
    QTest::newRow("format 78") << QStringList{"78"} << IndexList{0, 2, 4, 3, 6};
    QTest::newRow("other format") << QStringList{"56"} << IndexList{0, 2, 4, 3};
    QTest::newRow("format 78 then all keeps its place") << QStringList{"78", "all"} << IndexList{0, 2, 4, 3, 6, 1, 5};
    QTest::newRow("reset after all") << QStringList{"all", "reset"} << IndexList{0, 2, 4, 3};
    QTest::newRow("defaults after a format") << QStringList{"67", "default"} << IndexList{0, 2, 4, 3};
}

void TstCommandsDataReader::parserSets()
{
    QFETCH(QStringList, steps);
    QFETCH(IndexList, active);
    PCommandsDataReader reader;
    for (const QString &s : steps) {
        if (s == "all")
            reader.useAllParsers();
        else if (s == "reset")
            reader.reset();
        else if (s == "default")
            reader.useDefaultParsers();
        else
            reader.addParserForFormat(s.toInt());
    }
    const QList<BinaryPackageParser *> all = reader.parsers();
    QList<BinaryPackageParser *> expected;
    for (int i : active)
        expected.append(all.at(i));
    QCOMPARE(reader.activeParsers(), expected);

    // One connection per active parser: a Simrad packet comes out once, or not at all.
    Collector got(reader);
    reader.receiveData(kSimrad);
    QCOMPARE(got.packages.size(), active.contains(1) ? 1 : 0);
}

void TstCommandsDataReader::orderOfEmission_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("expected");
    using L = QList<QByteArray>;

    // Within a chunk each parser runs over the whole chunk in turn: the device's parser first.
    QTest::newRow("frame then MRU") << L{kAck + mruSent()} << L{kAck, mruEmitted()};
    QTest::newRow("MRU then frame") << L{mruSent() + kAck} << L{kAck, mruEmitted()};
    // Across chunks each package comes out with the chunk that completes it.
    QTest::newRow("MRU, then frame in the next chunk") << L{mruSent(), kAck} << L{mruEmitted(), kAck};
    QTest::newRow("frame split over two chunks") << L{kAck.left(4), kAck.mid(4)} << L{kAck};
    // The MRU packet completes in the second chunk, where the device's parser runs first.
    QTest::newRow("two frames and an MRU packet, split")
        << L{kAck + mruSent().left(10), mruSent().mid(10) + kAck} << L{kAck, kAck, mruEmitted()};
    // A "$" in another maker's packet opens a sentence of no known kind: given up, it leaves
    // the frame behind it.
    QTest::newRow("sentence start before a frame")
        << L{"$" + QByteArray(3, 'x') + kAck} << L{kAck};
    QTest::newRow("Simrad not in the default set") << L{kSimrad} << L{};
}

void TstCommandsDataReader::orderOfEmission()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, expected);
    PCommandsDataReader reader;
    Collector got(reader);
    for (const QByteArray &c : chunks)
        reader.receiveData(c);
    QCOMPARE(got.packages, expected);
    QVERIFY(!reader.isBusy());
    QCOMPARE(reader.queuedChunks(), 0);
}

// A stream of whole packages cut anyhow: each parser keeps stream order, so the packages of
// each kind come out in the same order whatever the chunks.
void TstCommandsDataReader::sameStreamAnyChunking()
{
    QByteArray stream;
    QList<QByteArray> frames, mrus;
    for (int i = 0; i < 40; ++i) {
        const QByteArray f = telvFrame(0x80, QByteArray(i % 7, char(i)));
        stream += f;
        frames.append(f);
        if (i % 3 == 0) {
            stream += mruSent();
            mrus.append(mruEmitted());
        }
        if (i % 5 == 0)
            stream += "$PAPR,1,2\r\n";
    }
    QList<QByteArray> wholeFeed;
    for (Feed how : {Feed::Whole, Feed::ByteByByte, Feed::RandomChunks}) {
        PCommandsDataReader reader;
        Collector got(reader);
        if (how == Feed::Whole) {
            reader.receiveData(stream);
        } else if (how == Feed::ByteByByte) {
            for (int i = 0; i < stream.size(); ++i)
                reader.receiveData(stream.mid(i, 1));
        } else {
            QRandomGenerator rng(77);
            for (int i = 0; i < stream.size();) {
                const int n = 1 + int(rng.bounded(40u));
                reader.receiveData(stream.mid(i, n));
                i += n;
            }
        }
        QList<QByteArray> gotFrames, gotMrus;
        int sentences = 0;
        for (const QByteArray &p : got.packages) {
            if (p.startsWith('Q'))
                gotMrus.append(p);
            else if (p.startsWith('$'))
                ++sentences;
            else
                gotFrames.append(p);
        }
        QCOMPARE(gotFrames, frames);
        QCOMPARE(gotMrus, mrus);
        QCOMPARE(sentences, 8);
        // Byte by byte, every package comes out in stream order.
        if (how == Feed::ByteByByte) {
            QCOMPARE(got.packages.size(), frames.size() + mrus.size() + 8);
            QCOMPARE(got.packages.at(0), frames.at(0));
            QCOMPARE(got.packages.at(1), mrus.at(0));
            QCOMPARE(got.packages.at(2), QByteArray("$PAPR,1,2\r\n"));
        }
    }
}

// The receiving step resets the reader at the first package: the chunk still goes on through
// the parsers that were active when it began, but only default parsers stay connected.
void TstCommandsDataReader::resetFromReceivingStep()
{
    PCommandsDataReader reader;
    reader.useAllParsers();
    QList<QByteArray> got;
    connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&](const QByteArray &p) {
        if (got.isEmpty())
            reader.reset();
        got.append(p);
    });
    const QByteArray second = telvFrame(0x81, hex("0102"));
    reader.receiveData(kAck + kSimrad + second + mruSent());
    QCOMPARE(got, (QList<QByteArray>{kAck, second, mruEmitted()}));
    QCOMPARE(reader.activeParsers().size(), 4);
    QVERIFY(!reader.isBusy());
}

void TstCommandsDataReader::resetDropsQueuedChunks()
{
    PCommandsDataReader reader;
    QList<QByteArray> got;
    const QByteArray later = telvFrame(0x82, hex("03"));
    connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&](const QByteArray &p) {
        got.append(p);
        if (got.size() == 1) {
            // Bytes that arrive while the step runs wait in the queue ...
            reader.receiveData(later);
            QCOMPARE(reader.queuedChunks(), 1);
            // ... and a reset throws them away.
            reader.reset();
            QCOMPARE(reader.queuedChunks(), 0);
        }
    });
    reader.receiveData(kAck);
    QCOMPARE(got, QList<QByteArray>{kAck});
    reader.receiveData(later);
    QCOMPARE(got, (QList<QByteArray>{kAck, later}));
}

// After a reset inside the step, new bytes still wait for the chunk being fed: they must not
// start a second feeding loop inside the parsers while the first is still in them.
void TstCommandsDataReader::bytesArrivingAfterResetInsideStep()
{
    PCommandsDataReader reader;
    QList<QByteArray> got;
    const QByteArray b = telvFrame(0x81, hex("0102"));
    const QByteArray c = telvFrame(0x82, hex("03"));
    connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&](const QByteArray &p) {
        got.append(p);
        if (p == kAck) {
            reader.reset();
            reader.receiveData(c);
            QVERIFY(got.size() == 1); // not fed from in here
        }
    });
    reader.receiveData(kAck + b);
    QCOMPARE(got, (QList<QByteArray>{kAck, b, c}));
    QVERIFY(!reader.isBusy());
    QCOMPARE(reader.queuedChunks(), 0);
}

void TstCommandsDataReader::packageSurvivesResetInsideStep()
{
    PCommandsDataReader reader;
    QByteArray seen;
    connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&](const QByteArray &p) {
        reader.reset();
        seen = p;
    });
    reader.receiveData(kAck);
    QCOMPARE(seen, kAck);
}

void TstCommandsDataReader::damagedFramesAreTold_data()
{
    using L = QList<QByteArray>;
    QTest::addColumn<L>("chunks");
    QTest::addColumn<L>("damaged");
    QTest::addColumn<L>("packages");
    QTest::addColumn<bool>("resetInside"); // the damaged frame's receiver resets the reader
    QByteArray garbled = kAck;
    garbled[8] = char(garbled.at(8) + 1);
    const QByteArray second = telvFrame(0x81, hex("0102"));
    QByteArray badMru = mruSent();
    badMru[badMru.size() - 1] = char(0xB3);
    QTest::newRow("an acknowledgement with its sum off by one") << L{garbled} << L{garbled} << L{} << false;
    QTest::newRow("between good frames") << L{kAck + garbled + second} << L{garbled} << L{kAck, second} << false;
    QTest::newRow("in two chunks") << L{garbled.left(4), garbled.mid(4)} << L{garbled} << L{} << false;
    QByteArray garbledList = telvFrame(0x82, hex("0102030405060708"));
    garbledList[7] = char(garbledList.at(7) ^ 0x10);
    QTest::newRow("two of other sizes, in order") << L{garbledList + kAck + garbled} << L{garbledList, garbled} << L{kAck}
                                                   << false;
    // What is not a device frame with its header right is no damaged answer.
    QTest::newRow("a host-type frame") << L{hex("AA550000080012001A00")} << L{} << L{} << false;
    QTest::newRow("another maker's packet failing its sum") << L{badMru} << L{} << L{} << false;
    // The command that awaited it ends there, and the reader is reset: what came behind is read afresh.
    QTest::newRow("reset by its receiver") << L{garbled + second} << L{garbled} << L{second} << true;
}

void TstCommandsDataReader::damagedFramesAreTold()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, damaged);
    QFETCH(QList<QByteArray>, packages);
    QFETCH(bool, resetInside);
    PCommandsDataReader reader;
    Collector got(reader);
    // Told by their sizes, in the order they came.
    QList<int> told;
    connect(&reader, &PCommandsDataReader::damagedFrame, &reader, [&](int size) {
        told.append(size);
        if (resetInside)
            reader.reset();
    });
    for (const QByteArray &chunk : std::as_const(chunks))
        reader.receiveData(chunk);
    QList<int> damagedSizes;
    for (const QByteArray &frame : std::as_const(damaged))
        damagedSizes.append(int(frame.size()));
    QCOMPARE(told, damagedSizes);
    QCOMPARE(got.packages, packages);
    QVERIFY(!reader.isBusy());
}

void TstCommandsDataReader::synchronisation()
{
    PCommandsDataReader reader;
    reader.addParserForFormat(78);
    Collector got(reader);
    reader.receiveData(kTriskel);
    QCOMPARE(got.packages.size(), 1);
    reader.setSynchronisation(true);
    QVERIFY(reader.simradParser()->synchronise());
    QVERIFY(reader.harvelParser()->synchronise());
    QVERIFY(reader.triskelParser()->synchronise());
    reader.receiveData(kTriskel);
    QCOMPARE(got.packages.size(), 1); // held until a second one follows
    reader.receiveData(kTriskel);
    QCOMPARE(got.packages.size(), 3);
    reader.setSynchronisation(false);
    QVERIFY(!reader.harvelParser()->synchronise());
}

void TstCommandsDataReader::skipCount()
{
    PCommandsDataReader reader;
    QCOMPARE(reader.skipCount(), 0);
    // Five bytes of noise between frames: the device's parser loses exactly those; the other
    // parsers skip everything, so the least is the figure.
    reader.receiveData(kAck + hex("0102030405") + kAck);
    QCOMPARE(reader.skipCount(), 5);
    // A frame with a bad sum is lost whole.
    reader.receiveData(hex("AA55 0100 0800 1200 1C00"));
    QCOMPARE(reader.skipCount(), 15);
    reader.resetSkipCount();
    QCOMPARE(reader.skipCount(), 0);
    reader.receiveData(kAck + hex("00"));
    QCOMPARE(reader.skipCount(), 1);
    // MRU data on the link: its parser loses nothing, so nothing is counted.
    reader.resetSkipCount();
    reader.receiveData(mruSent() + mruSent());
    QCOMPARE(reader.skipCount(), 0);
}

void TstCommandsDataReader::parserReceiversBesideReader_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");

    // Who hears a frame, in order: "R" the reader's receiver, "O" one on the parser itself.
    QTest::newRow("reader alone") << "" << QStringList{"R1", "R2"};
    QTest::newRow("own receiver after the reader") << "own" << QStringList{"R1", "O1", "R2", "O2"};
    // A reset reconnects the reader, behind the receivers the parser already has.
    QTest::newRow("own receiver, then a reset") << "own reset" << QStringList{"O1", "R1", "O2", "R2"};
    QTest::newRow("own receiver gone again") << "own gone" << QStringList{"R1", "R2"};
    QTest::newRow("own receiver's object deleted") << "own deleted" << QStringList{"R1", "R2"};
    QTest::newRow("parser's signals blocked") << "blocked" << QStringList{};
    QTest::newRow("reader's signals blocked") << "own readerBlocked" << QStringList{"O1", "O2"};
}

// The reader passes on what the device's parser cuts out however else the parser's signal is
// used: every receiver hears every frame, in the order of their connections.
void TstCommandsDataReader::parserReceiversBesideReader()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    const QStringList steps = setup.split(' ', Qt::SkipEmptyParts);
    PCommandsDataReader reader;
    const QByteArray second = telvFrame(0x81, hex("0102"));
    auto name = [&](const QByteArray &p) { return QString::number(p == kAck ? 1 : p == second ? 2 : 0); };
    QStringList heard;
    connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader,
            [&](const QByteArray &p) { heard.append("R" + name(p)); });
    auto own = std::make_unique<QObject>();
    QMetaObject::Connection ownConnection;
    for (const QString &step : steps) {
        if (step == "own")
            ownConnection = connect(reader.telvParser(), &BinaryPackageParser::parsed, own.get(),
                                    [&](const QByteArray &p) { heard.append("O" + name(p)); });
        else if (step == "reset")
            reader.reset();
        else if (step == "gone")
            QVERIFY(disconnect(ownConnection));
        else if (step == "deleted")
            own.reset();
        else if (step == "blocked")
            reader.telvParser()->blockSignals(true);
        else if (step == "readerBlocked")
            reader.blockSignals(true);
    }
    // Twice: a change of receivers takes effect from the next frame on.
    for (int round = 0; round < 2; ++round) {
        heard.clear();
        reader.receiveData(kAck + second);
        QCOMPARE(heard, expected);
    }
    QCOMPARE(reader.telvParser()->counters().packagesEmitted, quint64(4));
}

// A receiver living in another thread, connected and disconnected from there, hears every frame
// through its queue while it is connected, and the reader keeps hearing them all.
void TstCommandsDataReader::parserReceiverInAnotherThread()
{
    PCommandsDataReader reader;
    Collector got(reader);
    QThread worker;
    auto *listener = new ParserListener(reader.telvParser());
    listener->moveToThread(&worker);
    connect(&worker, &QThread::finished, listener, &QObject::deleteLater);
    worker.start();
    const auto stop = qScopeGuard([&] {
        worker.quit();
        worker.wait();
    });
    int asked = 0;
    // Asks the listener to do something in its thread and waits until it has.
    auto ask = [&](void (ParserListener::*what)()) {
        ++asked;
        QMetaObject::invokeMethod(listener, what, Qt::QueuedConnection);
        return QTest::qWaitFor([&] { return listener->answered() == asked; }, 20000);
    };
    QVERIFY(ask(&ParserListener::connectToParser));
    QVERIFY(listener->connected());
    const QByteArray second = telvFrame(0x81, hex("0102"));
    reader.receiveData(kAck + second);
    QCOMPARE(got.packages, (QList<QByteArray>{kAck, second}));
    QTRY_COMPARE_WITH_TIMEOUT(listener->heard(), (QList<QByteArray>{kAck, second}), 20000);

    QVERIFY(ask(&ParserListener::disconnectFromParser));
    QVERIFY(listener->disconnected());
    reader.receiveData(second);
    QCOMPARE(got.packages, (QList<QByteArray>{kAck, second, second}));
    // Anything queued for the listener would have run before its answer.
    QVERIFY(ask(&ParserListener::answer));
    QCOMPARE(listener->heard().size(), 2);
}

// A parser of the caller's own, handed to a reader that is gone before it: the reader's
// connection went with the reader, and a receiver of the parser's own, now its only one,
// hears it without anything reaching for the reader.
void TstCommandsDataReader::parserOutlivesReader()
{
    TELV_PackageParser parser;
    {
        PCommandsDataReader reader;
        reader.addParser(&parser);
        Collector got(reader);
        reader.receiveData(kAck);
        QCOMPARE(got.packages, (QList<QByteArray>{kAck, kAck})); // the reader's own device parser, then ours
    }
    QList<QByteArray> heard;
    connect(&parser, &BinaryPackageParser::parsed, &parser, [&](const QByteArray &p) { heard.append(p); });
    parser.parse(kAck);
    QCOMPARE(heard, (QList<QByteArray>{kAck}));
}

// The stream ends (a stop, a closed link, the end of a log): a sentence standing behind a
// start that would still read on goes out, and the reader goes on as before.
void TstCommandsDataReader::finishHandsOnWhatCameWhole()
{
    PCommandsDataReader reader;
    Collector got(reader);
    reader.receiveData(hex("AA550152 0004") + "$PAPR,1\r\n");
    QCOMPARE(got.packages, QList<QByteArray>{});
    reader.finish();
    QCOMPARE(got.packages, QList<QByteArray>{"$PAPR,1\r\n"});
    reader.receiveData(kAck);
    QCOMPARE(got.packages, (QList<QByteArray>{"$PAPR,1\r\n", kAck}));
    // Asked from inside a receiver, while the chunk is still being fed, it waits for nothing.
    QObject::connect(&reader, &PCommandsDataReader::selectedNextPackage, &reader, [&reader] { reader.finish(); });
    reader.receiveData(kAck + hex("AA550152 0004") + "$PAPR,2\r\n");
    QCOMPARE(got.packages.size(), 3);
}

// Bytes that make no package are told as bytes failing their check, once a chunk: the run's
// watch tells them from silence.
void TstCommandsDataReader::chunksMakingNoPackageAreTold()
{
    PCommandsDataReader reader;
    int told = 0;
    QObject::connect(&reader, &PCommandsDataReader::packagesFailedCheck, &reader, [&told] { ++told; });
    reader.receiveData(kAck);
    QCOMPARE(told, 0);
    reader.receiveData(kAck.left(5));
    QCOMPARE(told, 1);
    reader.receiveData(kAck.mid(5));
    QCOMPARE(told, 1);
    reader.receiveData(hex("AA550100 0800 1200 1C00")); // a bad sum
    QCOMPARE(told, 2);
    reader.finish();
    QCOMPARE(told, 2);
}

QTEST_GUILESS_MAIN(TstCommandsDataReader)
#include "tst_commandsdatareader.moc"
