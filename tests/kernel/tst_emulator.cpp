// Replay of record files and ADC record files through the kernel's decoder and signals.

#include "decoding/p_data.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/extendedbegset.h"
#include "params/pbegset.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/oddfiles.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What a run view sees of a replay, in the order it arrives (queued, as in the program).
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(PKernel *k)
    {
        connect(k, qOverload<bool>(&PKernel::completeRunVistrel), this,
                [this](bool ok) { add(QStringLiteral("vistrel(%1)").arg(ok)); });
        connect(k, qOverload<P_Begset>(&PKernel::completeRunVistrel), this,
                [this](P_Begset b) { add(QStringLiteral("begset %1").arg(b.heading)); });
        connect(k, qOverload<P_Data>(&PKernel::completeRunVistrel), this,
                [this](P_Data d) {
                    add(QStringLiteral("data %1").arg(d.heading));
                    ++dataCount;
                    samples << d;
                });
        connect(k, qOverload<bool>(&PKernel::completeRunAdcData), this,
                [this](bool ok) { add(QStringLiteral("adc(%1)").arg(ok)); });
        connect(k, qOverload<P_Data>(&PKernel::completeRunAdcData), this, [this](P_Data d) {
            add(QStringLiteral("adc %1 %2").arg(d.rawGyro[0]).arg(d.adcZero));
            ++dataCount;
        });
        connect(k, &PKernel::completeRunStop, this, [this](bool ok) {
            add(QStringLiteral("stop(%1)").arg(ok));
            stopped = true;
        });
    }
    void add(const QString &e)
    {
        events << e;
        times << clock.elapsed();
    }
    bool waitStopped(int ms) { return QTest::qWaitFor([this] { return stopped; }, ms); }

    QStringList events;
    QList<qint64> times;
    int dataCount = 0;
    QList<P_Data> samples;
    bool stopped = false;
    QElapsedTimer clock;
};

// Threads that keep every core busy while they live, as other programs on a loaded machine do.
class CpuLoad
{
public:
    explicit CpuLoad(int threads)
    {
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~CpuLoad()
    {
        m_stop.store(true);
        for (std::thread &t : m_threads)
            t.join();
    }
    CpuLoad(const CpuLoad &) = delete;
    CpuLoad &operator=(const CpuLoad &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

// Keeps the calling thread, and every thread it starts meanwhile, on the one processor it runs
// on now, and gives back its former set at the end. A load that fills that processor then
// weighs on those threads as a load on every processor would, without taking the others.
class OneProcessor
{
public:
    OneProcessor()
    {
        const int cpu = sched_getcpu();
        if (cpu < 0 || pthread_getaffinity_np(pthread_self(), sizeof m_former, &m_former) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_pinned = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~OneProcessor()
    {
        if (m_pinned)
            pthread_setaffinity_np(pthread_self(), sizeof m_former, &m_former);
    }
    OneProcessor(const OneProcessor &) = delete;
    OneProcessor &operator=(const OneProcessor &) = delete;

    // The processors the threads started meanwhile may run on.
    int processors() const { return m_pinned ? 1 : QThread::idealThreadCount(); }

private:
    cpu_set_t m_former;
    bool m_pinned = false;
};

struct Recording
{
    int format = 13;
    int rate = 1000;
    int alignment = 0;
    int averaging = 0;
    int records = 0;
    int strayBytes = 0;
    bool header = true;
    int initAlignType = 0;
    // Record i of the file; format 13 records with headings 1, 2, 3, ... when not given.
    std::function<QByteArray(int)> record;
};

// Format 13 records at a data rate, after an alignment wait of so many seconds.
Recording paced(int records, int rate, int alignment = 0)
{
    Recording rec;
    rec.records = records;
    rec.rate = rate;
    rec.alignment = alignment;
    return rec;
}

// A record of format 13 whose heading word is given: the first field of the record.
QByteArray opvtRecord(int headingHundredths)
{
    QByteArray r(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
    const quint16 h = quint16(headingHundredths);
    std::memcpy(r.data(), &h, 2);
    return r;
}

bool writeParameterFile(const QString &name, const Recording &rec)
{
    PParam p;
    p.setU16(ParamOffset::f_out, quint16(rec.rate));
    p.setU16(ParamOffset::t_ia, quint16(rec.alignment));
    p.setU8(ParamOffset::outputDataFormat, quint8(rec.format));
    p.setU16(ParamOffset::averageData, quint16(rec.averaging));
    p.setI32(ParamOffset::runDuration, 77);
    p.setU8(ParamOffset::allowDataSaving, 1);
    p.setU8(ParamOffset::InitAlign_block_type, quint8(rec.initAlignType));
    return p.save(name);
}

// Header with heading 12.5, then records with headings 1, 2, 3, ... degrees, starting again
// after 600 (the heading word holds up to 655.35).
bool writeRecordFile(const QString &name, const Recording &rec)
{
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (rec.header) {
        std::unique_ptr<PBegset> b(rec.initAlignType == 1 ? new ExtendedBegset : new PBegset);
        b->record.heading = 12.5;
        b->write(&f);
    } else {
        f.write(QByteArray(20, '\x01'));
    }
    for (int i = 0; i < rec.records; ++i)
        f.write(rec.record ? rec.record(i) : opvtRecord(100 * (i % 600 + 1)));
    f.write(QByteArray(rec.strayBytes, '\x7F'));
    return true;
}

QStringList dataEvents(int from, int to)
{
    QStringList e;
    for (int i = from; i <= to; ++i)
        e << QStringLiteral("data %1").arg((i - 1) % 600 + 1);
    return e;
}

// A recording with its parameter file beside it; the recording's path, or empty when a file
// could not be written.
QString makeRecording(QTemporaryDir &dir, const Recording &rec, const QString &name = QStringLiteral("trial.bin"),
                      bool withPrm = true)
{
    const QString path = dir.filePath(name);
    const QString base = path.left(path.lastIndexOf(QLatin1Char('.')));
    if (withPrm && !writeParameterFile(base + QStringLiteral(".prm"), rec))
        return QString();
    if (!writeRecordFile(path, rec))
        return QString();
    return path;
}

// A folder for the recordings and a kernel with a run view watching it replay them.
struct Replay
{
    QTemporaryDir dir;
    PKernel k;
    Recorder r{&k};

    QString write(const Recording &rec, const QString &name = QStringLiteral("trial.bin"), bool withPrm = true)
    {
        return makeRecording(dir, rec, name, withPrm);
    }
    // The run view's clock starts with the replay.
    void start(const QString &path)
    {
        r.clock.start();
        k.emulator()->startEmulation(path);
    }
    // Writes the recording and starts its replay; false when it could not be written.
    bool start(const Recording &rec)
    {
        const QString path = write(rec);
        if (path.isEmpty())
            return false;
        start(path);
        return true;
    }
};

// Once the replay thread has ended (or never started), every signal it emitted is in the event
// queue: delivering the queue shows all of them, with no guess at how long they take to arrive.
void deliverEverythingEmitted(PEmulator &emulator)
{
    QVERIFY(QTest::qWaitFor([&] { return !emulator.isRunning(); }, 30000));
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TstEmulator : public QObject
{
    Q_OBJECT

private slots:
    void recordFile_data();
    void recordFile();
    void recordKinds_data();
    void recordKinds();
    void pacing_data();
    void pacing();
    void pacingOnABusyMachine();
    void averaging();
    void alignmentWait();
    void recordingThatDoesNotOpen();
    void namedFiles_data();
    void namedFiles();
    void adcFile();
    void stopInTheMiddle();
    void stopFromASampleOfAnUnpacedReplay();
    void unpacedReplayWaitsForSlowViews();
    void stopDuringAlignmentWait();
    void closingDuringAlignmentWait();
    void startWhileRunningChangesNothing();
    void writeSwitchDuringReplay();
    void deviceStopDuringReplay();
    void newReplayRightAfterAStop();
    void writeSwitchOffAfterwards();
    void parameterFileRefused_data();
    void parameterFileRefused();
    void recordedRunReplays_data();
    void recordedRunReplays();
};

void TstEmulator::recordFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("stray");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withPrm");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("duration"); // -1: not set by the replay (the file's 77 or untouched)

    const QStringList begin = {"vistrel(1)", "begset 12.5"};
    QTest::newRow("five records") << 13 << 5 << 0 << true << 1000 << "trial.bin" << true
                                  << (begin + dataEvents(1, 5) + QStringList{"stop(1)"}) << 1;
    // 1001 records at 1000 Hz: 1.001 s, rounded up to 2; the stray bytes are no record.
    QTest::newRow("partial record at the end") << 13 << 1001 << 10 << true << 1000 << "trial.bin" << true
                                               << (begin + dataEvents(1, 1001) + QStringList{"stop(1)"}) << 2;
    // Past 1000 records a second the records go out in batches; 1001 is no whole number of them.
    QTest::newRow("unpaced, in batches") << 13 << 1001 << 0 << true << 5000 << "trial.bin" << true
                                         << (begin + dataEvents(1, 1001) + QStringList{"stop(1)"}) << 1;
    QTest::newRow("header only") << 13 << 0 << 0 << true << 1000 << "trial.bin" << true
                                 << (begin + QStringList{"stop(1)"}) << 0;
    QTest::newRow("shorter than the header") << 13 << 0 << 0 << false << 1000 << "trial.bin" << true
                                             << QStringList{"vistrel(1)", "stop(1)"} << 77;
    QTest::newRow("format without a replay") << 1 << 5 << 0 << true << 1000 << "trial.bin" << true
                                             << (begin + QStringList{"stop(1)"}) << 77;
    QTest::newRow("two dots in the name") << 13 << 2 << 0 << true << 1000 << "trial.run.bin" << true
                                          << (begin + dataEvents(1, 2) + QStringList{"stop(1)"}) << 1;
    QTest::newRow("suffix in capitals") << 13 << 2 << 0 << true << 1000 << "trial.BIN" << true
                                        << (begin + dataEvents(1, 2) + QStringList{"stop(1)"}) << 1;
    // Refused before its parameters are taken.
    QTest::newRow("other suffix") << 13 << 2 << 0 << true << 1000 << "trial.txt" << true
                                  << QStringList{"stop(1)"} << -1;
    QTest::newRow("no parameter file") << 13 << 2 << 0 << true << 1000 << "trial.bin" << false
                                       << QStringList{"stop(1)"} << -1;
    QTest::newRow("no data rate") << 13 << 2 << 0 << true << 0 << "trial.bin" << true
                                  << QStringList{"stop(1)"} << -1;
}

void TstEmulator::recordFile()
{
    QFETCH(int, format);
    QFETCH(int, records);
    QFETCH(int, stray);
    QFETCH(bool, header);
    QFETCH(int, rate);
    QFETCH(QString, fileName);
    QFETCH(bool, withPrm);
    QFETCH(QStringList, events);
    QFETCH(int, duration);

    Replay play;
    QVERIFY(play.dir.isValid());
    Recording rec;
    rec.format = format;
    rec.records = records;
    rec.strayBytes = stray;
    rec.header = header;
    rec.rate = rate;
    const QString path = play.write(rec, fileName, withPrm);
    QVERIFY(!path.isEmpty());

    PKernel &k = play.k;
    k.dataParams()->setI32(ParamOffset::runDuration, -1);
    QSignalSpy started(k.emulator(), &PEmulator::startedEmulation);
    play.start(path);
    QCOMPARE(started.size(), 1);
    QVERIFY(play.r.waitStopped(30000));
    deliverEverythingEmitted(*play.k.emulator());
    QCOMPARE(play.r.events, events);
    QVERIFY(!k.emulator()->isReplaying());
    QCOMPARE(k.dataParams()->i32(ParamOffset::runDuration), duration);
    // The replay counts its records as written, and writes nothing.
    const bool replayed = events.size() > 3;
    if (replayed)
        QCOMPARE(int(k.data()->currentData.recordsWritten), records);
    QCOMPARE(QDir(play.dir.path()).entryList(QDir::Files).size(), withPrm ? 2 : 1);
    QVERIFY(k.data()->recordBaseName.isEmpty());
    QCOMPARE(int(k.data()->currentData.runFlag), 0);
    QCOMPARE(int(k.data()->currentData.replayFlag), 0);
}

// A Seatex record whose true heading ($GPVHW) word is given: only the combined record's
// decoder reads it; the live sentence decoder sets the heading to 0. Its status word 10 is
// what tells a format-71 recording of these records from one of format 76.
QByteArray seatexRecord(int i)
{
    P_SeatexCombined_PL r;
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    r.status = 10;
    r.gpvhw.trueHeading.heading = quint16(100 * (i + 1));
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// One user-defined-data item 7 (heading, pitch, roll in hundredths of a degree).
QByteArray uddRecord(int i)
{
    QByteArray r = QByteArray::fromHex("0107") + QByteArray(6, '\0');
    const quint16 h = quint16(100 * (i + 1));
    std::memcpy(r.data() + 2, &h, 2);
    return r;
}

// VAPK code 0xA5: the high-rate accelerometer (12 bytes) and the temperature (2 bytes).
QByteArray vapkRecord(int)
{
    return QByteArray(1, char(0xA5)) + QByteArray(14, '\0');
}

void TstEmulator::recordKinds_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("kind"); // 0 format 13, 1 Seatex, 2 user-defined data, 3 VAPK, 4 UDD of no item,
                                     // 5 UDD whose layout changes
    QTest::addColumn<int>("initAlignType");
    QTest::addColumn<QStringList>("events");
    const QStringList begin = {"vistrel(1)", "begset 12.5"};
    const QStringList end = {"stop(1)"};
    QTest::newRow("extended header") << 13 << 0 << 1 << (begin + dataEvents(1, 3) + end);
    QTest::newRow("Seatex 019 through the combined record") << 34 << 1 << 0 << (begin + dataEvents(1, 3) + end);
    QTest::newRow("Seatex 010 through the combined record") << 71 << 1 << 0 << (begin + dataEvents(1, 3) + end);
    QTest::newRow("user-defined data") << 46 << 2 << 0 << (begin + dataEvents(1, 3) + end);
    QTest::newRow("user-defined data, first record of no item") << 46 << 4 << 0 << (begin + end);
    QTest::newRow("VAPK") << 74 << 3 << 0 << (begin + QStringList{"data 0", "data 0", "data 0"} + end);
    // The second record holds item 7 twice (15 bytes), the others once (8 bytes): each record
    // is read by its own header.
    QTest::newRow("user-defined data, layout changes") << 46 << 5 << 0 << (begin + dataEvents(1, 3) + end);
}

void TstEmulator::recordKinds()
{
    QFETCH(int, format);
    QFETCH(int, kind);
    QFETCH(int, initAlignType);
    QFETCH(QStringList, events);
    Recording rec;
    rec.format = format;
    rec.records = 3;
    rec.initAlignType = initAlignType;
    if (kind == 1)
        rec.record = seatexRecord;
    else if (kind == 2)
        rec.record = uddRecord;
    else if (kind == 3)
        rec.record = vapkRecord;
    else if (kind == 4)
        rec.record = [](int) { return QByteArray::fromHex("0100"); };
    else if (kind == 5)
        rec.record = [](int i) {
            const QByteArray one = uddRecord(i);
            return i == 1 ? QByteArray::fromHex("020707") + one.mid(2) + one.mid(2) : one;
        };
    Replay play;
    QVERIFY(play.start(rec));
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.r.events, events);
    QCOMPARE(play.k.emulator()->recordCount(), events.size() > 3 ? 3 : 0);
}

void TstEmulator::pacing_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("pause");
    QTest::newRow("100 Hz") << 100 << 10;
    QTest::newRow("400 Hz") << 400 << 2;
    QTest::newRow("1500 Hz") << 1500 << 0;
}

void TstEmulator::pacing()
{
    QFETCH(int, rate);
    QFETCH(int, pause);
    Replay play;
    QVERIFY(play.start(paced(40, rate)));
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.k.emulator()->pauseMs(), pause);
    QCOMPARE(play.k.emulator()->dataRate(), rate);
    QCOMPARE(play.k.emulator()->recordCount(), 40);
    QCOMPARE(play.r.dataCount, 40);
    // Each record is followed by its pause: the replay takes at least 40 pauses (a timed wait
    // may end up to a millisecond early). It may take longer by its own work, with no bound;
    // pacingOnABusyMachine checks that it keeps up.
    const qint64 total = play.r.times.last();
    QVERIFY2(total >= 40 * (pause - 1), qPrintable(QString::number(total)));
}

void TstEmulator::pacingOnABusyMachine()
{
    // Twice as many spinning threads as processors, all on the processor the test holds with the
    // replay. An ordinary thread that sleeps 10 ms a hundred times runs beside the replay as the
    // measure of what this machine allows just now; the replay must keep close to it. One that
    // runs only in idle gaps falls far behind.
    OneProcessor processor;
    CpuLoad load(2 * qMax(1, processor.processors()));
    Replay play;
    QMutex mutex;
    QList<qint64> emitted;
    connect(&play.k, qOverload<P_Data>(&PKernel::completeRunVistrel), &play.r, [&] {
        QMutexLocker lock(&mutex);
        emitted << play.r.clock.elapsed();
    }, Qt::DirectConnection);
    std::atomic<qint64> reference{-1};
    std::thread pacer([&reference] {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 99; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reference = clock.elapsed();
    });
    const bool started = play.start(paced(100, 100));
    pacer.join();
    QVERIFY(started);
    QVERIFY(play.r.waitStopped(60000));
    QCOMPARE(play.r.dataCount, 100);
    QMutexLocker lock(&mutex);
    QCOMPARE(emitted.size(), 100);
    // 99 pauses between the first record and the last.
    const qint64 replay = emitted.last() - emitted.first();
    const QString times = QStringLiteral("replay %1 ms, reference %2 ms").arg(replay).arg(reference.load());
    QVERIFY2(replay >= 99 * 9, qPrintable(times));
    // Five times the reference: ordinary scheduling stayed within 3.4 times it under the
    // heaviest load seen, the idle class took about fifteen times.
    QVERIFY2(replay < 5 * reference.load() + 1000, qPrintable(times));
}

void TstEmulator::averaging()
{
    Recording rec;
    rec.averaging = 4;
    rec.records = 10;
    Replay play;
    QVERIFY(play.start(rec));
    QVERIFY(play.r.waitStopped(30000));
    // Every fourth record gives an output: after the 4th and the 8th.
    QCOMPARE(play.r.dataCount, 2);
    QCOMPARE(int(play.k.data()->currentData.recordsWritten), 10);
    QCOMPARE(int(play.k.settings()->u16(ParamOffset::averageData)), 4);
    QCOMPARE(int(play.k.settings()->u8(ParamOffset::outputDataFormat)), 13);
}

void TstEmulator::alignmentWait()
{
    // t_ia 1: the alignment record comes a second after the start, the data right behind it.
    // Taken when the replay emits, not when the views get it, so that a busy receiver does not
    // blur the one wait.
    Replay play;
    QMutex mutex;
    QList<qint64> emitted;
    const auto stamp = [&] {
        QMutexLocker lock(&mutex);
        emitted << play.r.clock.elapsed();
    };
    connect(&play.k, qOverload<bool>(&PKernel::completeRunVistrel), &play.r, stamp, Qt::DirectConnection);
    connect(&play.k, qOverload<P_Begset>(&PKernel::completeRunVistrel), &play.r, stamp, Qt::DirectConnection);
    connect(&play.k, qOverload<P_Data>(&PKernel::completeRunVistrel), &play.r, stamp, Qt::DirectConnection);
    QVERIFY(play.start(paced(2, 1000, 1)));
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.r.events, QStringList({"vistrel(1)", "begset 12.5", "data 1", "data 2", "stop(1)"}));
    QMutexLocker lock(&mutex);
    QCOMPARE(emitted.size(), 4);
    // Before the wait, after the whole of it, and no second wait before the data.
    QVERIFY2(emitted.at(0) < 900, qPrintable(QString::number(emitted.at(0))));
    QVERIFY2(emitted.at(1) >= 990, qPrintable(QString::number(emitted.at(1))));
    QVERIFY2(emitted.at(2) - emitted.at(1) < 900, qPrintable(QString::number(emitted.at(2))));
}

void TstEmulator::recordingThatDoesNotOpen()
{
    // The parameter file is there, the recording is not.
    Replay play;
    QVERIFY(writeParameterFile(play.dir.filePath(QStringLiteral("gone.prm")), Recording()));
    play.start(play.dir.filePath(QStringLiteral("gone.bin")));
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.r.events, QStringList({"vistrel(1)", "stop(1)"}));
    play.r.stopped = false;
    play.start(play.dir.filePath(QStringLiteral("gone.dat")));
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.r.events, QStringList({"vistrel(1)", "stop(1)", "adc(1)", "stop(1)"}));
    QCOMPARE(int(play.k.settings()->u8(ParamOffset::writeData)), 0);
}

void TstEmulator::namedFiles_data()
{
    oddfiles::addColumns();
    QTest::addColumn<QString>("suffix");
    oddfiles::addKindRows("record file, ", [](QTestData &row) { row << QStringLiteral("bin"); });
    oddfiles::addKindRows("ADC file, ", [](QTestData &row) { row << QStringLiteral("dat"); });
}

// Whatever is named like a recording, with a good parameter file beside it: the replay ends
// with its stop signal. A pipe is never opened (the replay thread would wait in the open for a
// writer, out of reach of a stop, and a window close would wait for ever); the sparse file of
// 4 GiB replays until the stop.
void TstEmulator::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    QFETCH(QString, suffix);
    const oddfiles::Kind k = oddfiles::Kind(kind);
    const bool adc = suffix == QLatin1String("dat");
    Replay play;
    QVERIFY(play.dir.isValid());
    Recording rec;
    rec.records = 5;
    QVERIFY(writeParameterFile(play.dir.filePath(QStringLiteral("named.prm")), rec));
    const QString valid = play.dir.filePath(QStringLiteral("valid.") + suffix);
    if (adc) {
        QFile f(valid);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < rec.records; ++i)
            f.write(QByteArray(int(sizeof(P_RunAdcDataPl)), char(i + 1)));
    } else {
        QVERIFY(writeRecordFile(valid, rec));
    }
    QFile validFile(valid);
    QVERIFY(validFile.open(QIODevice::ReadOnly));
    const QString path = play.dir.filePath(QStringLiteral("named.") + suffix);
    QVERIFY(oddfiles::make(k, path, validFile.readAll()));

    play.start(path);
    if (k == oddfiles::Kind::Sparse) {
        QVERIFY(QTest::qWaitFor([&] { return play.r.dataCount >= 1; }, 10000));
        play.k.emulator()->stopEmulation();
    }
    const bool stopped = play.r.waitStopped(10000);
    if (!stopped && k == oddfiles::Kind::Fifo) {
        // Lets a replay held in the open go, so that a failing row ends instead of hanging.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    QVERIFY(stopped);
    deliverEverythingEmitted(*play.k.emulator());
    const QString begin = adc ? QStringLiteral("adc(1)") : QStringLiteral("vistrel(1)");
    QCOMPARE(play.r.events.value(0), begin);
    QCOMPARE(play.r.events.last(), QStringLiteral("stop(1)"));
    if (taken)
        QCOMPARE(play.r.dataCount, rec.records);
    else if (k != oddfiles::Kind::Sparse && k != oddfiles::Kind::Half)
        QCOMPARE(play.r.events, QStringList({begin, QStringLiteral("stop(1)")}));
    // What is never opened is refused with its reason.
    if (k == oddfiles::Kind::Folder)
        QCOMPARE(play.k.emulator()->errorString(), path + QStringLiteral(" is a folder, not a file."));
    else if (k == oddfiles::Kind::Fifo)
        QCOMPARE(play.k.emulator()->errorString(),
                 path + QStringLiteral(" is not a plain file (a pipe, a socket or a device)."));
    QVERIFY(!play.k.emulator()->isReplaying());
}

void TstEmulator::adcFile()
{
    Replay play;
    Recording rec;
    rec.rate = 500;
    QVERIFY(writeParameterFile(play.dir.filePath(QStringLiteral("adc.prm")), rec));
    QFile f(play.dir.filePath(QStringLiteral("adc.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3; ++i) {
        P_RunAdcDataPl p;
        std::memset(&p, 0, sizeof p);
        p.rawGyro[0] = qint16(-100 * (i + 1));
        p.adcZero = qint16(i + 7);
        f.write(reinterpret_cast<const char *>(&p), sizeof p);
    }
    f.write("xyz"); // a partial record
    f.close();

    play.start(f.fileName());
    QVERIFY(play.r.waitStopped(30000));
    QCOMPARE(play.r.events, QStringList({"adc(1)", "adc -100 7", "adc -200 8", "adc -300 9", "stop(1)"}));
    // No alignment wait, no record counted; 3 records at 500 Hz make 1 s.
    QCOMPARE(int(play.k.data()->currentData.recordsWritten), 0);
    QCOMPARE(play.k.dataParams()->i32(ParamOffset::runDuration), 1);
    QCOMPARE(QDir(play.dir.path()).entryList(QDir::Files).size(), 2);
}

void TstEmulator::stopInTheMiddle()
{
    Replay play;
    QVERIFY(play.start(paced(500, 100)));
    QVERIFY(QTest::qWaitFor([&] { return play.r.dataCount >= 10; }, 3000));
    // The whole replay takes a fifth of a second, so how long the stop took tells nothing on a
    // busy machine; that it came within a record of the request is in the counts below.
    play.k.emulator()->stopEmulation();
    QVERIFY(play.r.waitStopped(30000));
    const int seen = play.r.dataCount;
    QVERIFY(seen < 100);
    QTest::qWait(100);
    QCOMPARE(play.r.dataCount, seen);
    QCOMPARE(play.r.events.last(), QStringLiteral("stop(1)"));
    // The samples came in the recording's order, with none left out.
    QCOMPARE(play.r.events.mid(2, seen), dataEvents(1, seen));
    QVERIFY(play.k.data()->currentData.recordsWritten >= quint32(seen));
    QVERIFY(play.k.data()->currentData.recordsWritten <= quint32(seen + 1));
}

// A view that stops an unpaced replay at its fifth sample gets no sample after it, though the
// replay thread may have decoded further by then.
void TstEmulator::stopFromASampleOfAnUnpacedReplay()
{
    Replay play;
    connect(&play.k, qOverload<P_Data>(&PKernel::completeRunVistrel), &play.r, [&play] {
        if (play.r.dataCount == 5)
            play.k.emulator()->stopEmulation();
    });
    QVERIFY(play.start(paced(2000, 5000)));
    QVERIFY(play.r.waitStopped(30000));
    deliverEverythingEmitted(*play.k.emulator());
    QCOMPARE(play.r.dataCount, 5);
    QCOMPARE(play.r.events.last(), QStringLiteral("stop(1)"));
}

// Above 1000 records a second a replay has no pause. Views that take its records more slowly
// than it reads them make it wait, instead of the rest of the recording piling up in memory;
// every record still reaches them, in order.
void TstEmulator::unpacedReplayWaitsForSlowViews()
{
    QTemporaryDir dir;
    PKernel k;
    const int total = 20000;
    const QString path = makeRecording(dir, paced(total, 5000));
    QVERIFY(!path.isEmpty());
    const auto decoded = [&k] {
        QMutexLocker lock(&k.data()->viewLock());
        return int(k.data()->currentData.recordsWritten);
    };
    int delivered = 0;
    int lead = -1;
    bool waited = false;
    bool inOrder = true;
    connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), this, [&](P_Data d) {
        inOrder = inOrder && qRound(d.heading) == delivered % 600 + 1;
        if (++delivered != 1)
            return;
        // The views stall on the first record, taking no events, while the replay thread reads
        // on until it waits for them; without a backlog it would read the whole file.
        QElapsedTimer stall;
        stall.start();
        while (!k.emulator()->isWaitingForViews() && decoded() < total && stall.elapsed() < 60000)
            QThread::yieldCurrentThread();
        waited = k.emulator()->isWaitingForViews();
        lead = decoded() - delivered;
    });
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.emulator()->startEmulation(path);
    QVERIFY(QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 60000));
    // At most three batches of 4096 records: the one the views are on, one waiting for them
    // and one filled.
    QVERIFY2(waited && lead >= 0 && lead <= 3 * 4096, qPrintable(QStringLiteral("lead %1").arg(lead)));
    QCOMPARE(delivered, total);
    QVERIFY(inOrder);
}

void TstEmulator::stopDuringAlignmentWait()
{
    // A minute's alignment wait, stopped once the replay has begun it: the stop ends it early.
    Replay play;
    QVERIFY(play.start(paced(5, 1000, 60)));
    QVERIFY(QTest::qWaitFor([&] { return play.r.events.contains(QStringLiteral("vistrel(1)")); }, 5000));
    play.k.emulator()->stopEmulation();
    QVERIFY(play.r.waitStopped(30000));
    // The alignment record still goes out; no data record follows.
    QCOMPARE(play.r.events, QStringList({"vistrel(1)", "begset 12.5", "stop(1)"}));
}

void TstEmulator::closingDuringAlignmentWait()
{
    QTemporaryDir dir;
    const Recording rec = paced(5, 1000, 60);
    const QString path = makeRecording(dir, rec);
    auto k = std::make_unique<PKernel>();
    // The replay announces its start right before it begins the minute's wait.
    QueuedSignalSpy began(k.get(), qOverload<bool>(&PKernel::completeRunVistrel));
    k->emulator()->startEmulation(path);
    QVERIFY(!began.isEmpty() || began.wait(5000));
    QVERIFY(k->emulator()->isRunning());
    QElapsedTimer clock;
    clock.start();
    k.reset();
    // Well inside the wait, with room for a loaded machine.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
}

void TstEmulator::startWhileRunningChangesNothing()
{
    Replay play;
    const Recording rec = paced(30, 100);
    const QString first = play.write(rec, QStringLiteral("first.bin"));
    Recording other = rec;
    other.format = 6;
    other.rate = 50;
    const QString second = play.write(other, QStringLiteral("second.bin"));
    PKernel &k = play.k;
    Recorder &r = play.r;
    QSignalSpy started(k.emulator(), &PEmulator::startedEmulation);
    play.start(first);
    QVERIFY(QTest::qWaitFor([&] { return r.dataCount >= 3; }, 3000));
    k.emulator()->startEmulation(second);
    QCOMPARE(started.size(), 1);
    QCOMPARE(k.emulator()->fileName(), first);
    QCOMPARE(int(k.dataParams()->u16(ParamOffset::f_out)), 100);
    QCOMPARE(int(k.settings()->u8(ParamOffset::outputDataFormat)), 13);
    QVERIFY(r.waitStopped(30000));
    QCOMPARE(r.dataCount, 30);
    QCOMPARE(r.events.count(QStringLiteral("stop(1)")), 1);
}

void TstEmulator::writeSwitchDuringReplay()
{
    Replay play;
    QVERIFY(play.start(paced(100, 200)));
    QVERIFY(QTest::qWaitFor([&] { return play.r.dataCount >= 10; }, 3000));
    play.k.setWriteData(false);
    QVERIFY(play.r.waitStopped(30000));
    // Every record is replayed; only those while Write was on are counted.
    QCOMPARE(play.r.dataCount, 100);
    QVERIFY(play.k.data()->currentData.recordsWritten >= 10u);
    QVERIFY(play.k.data()->currentData.recordsWritten < 100u);
}

void TstEmulator::deviceStopDuringReplay()
{
    // A device operation's stop during a replay ends the replay first; the stop reports that
    // no command went out, and the replay announces no second stop.
    Replay play;
    QVERIFY(play.start(paced(500, 100)));
    QVERIFY(QTest::qWaitFor([&] { return play.r.dataCount >= 5; }, 3000));
    play.k.runStop();
    QVERIFY(!play.k.emulator()->isReplaying());
    QVERIFY(!play.k.emulator()->isRunning());
    QVERIFY(play.r.waitStopped(30000));
    QTest::qWait(100);
    const int seen = play.r.dataCount;
    QVERIFY(seen < 100);
    QTest::qWait(100);
    QCOMPARE(play.r.dataCount, seen);
    QVERIFY(play.r.events.contains(QStringLiteral("stop(0)")));
    QCOMPARE(play.r.events.count(QStringLiteral("stop(0)")) + play.r.events.count(QStringLiteral("stop(1)")), 1);
    QCOMPARE(int(play.k.data()->currentData.runFlag), 0);
    QCOMPARE(int(play.k.settings()->u8(ParamOffset::writeData)), 0);
}

void TstEmulator::newReplayRightAfterAStop()
{
    // The first replay's end is still on its way to the event loop when the second starts:
    // it must not end the second one.
    Replay play;
    const QString first = play.write(paced(500, 100), QStringLiteral("first.bin"));
    const QString second = play.write(paced(50, 500), QStringLiteral("second.bin"));
    PKernel &k = play.k;
    Recorder &r = play.r;
    play.start(first);
    QVERIFY(QTest::qWaitFor([&] { return r.dataCount >= 3; }, 3000));
    k.runStop();
    k.emulator()->startEmulation(second);
    QVERIFY(k.emulator()->isReplaying());
    QVERIFY(QTest::qWaitFor([&] { return r.events.count(QStringLiteral("stop(1)")) == 1; }, 30000));
    deliverEverythingEmitted(*k.emulator());
    const int firstData = int(r.events.indexOf(QStringLiteral("stop(0)")));
    QVERIFY(firstData > 0);
    // All fifty records of the second replay, then its one stop.
    QCOMPARE(r.events.mid(r.events.size() - 51), dataEvents(1, 50) + QStringList{"stop(1)"});
    QCOMPARE(int(k.data()->currentData.recordsWritten), 50);
}

void TstEmulator::writeSwitchOffAfterwards()
{
    Replay play;
    Recording rec;
    rec.records = 3;
    const QString path = play.write(rec);
    PKernel &k = play.k;
    Recorder &r = play.r;
    k.setWriteData(true);
    k.settings()->setU8(ParamOffset::programType, 96);
    play.start(path);
    QCOMPARE(int(k.settings()->u8(ParamOffset::writeData)), 1);
    QVERIFY(r.waitStopped(30000));
    QCOMPARE(int(k.settings()->u8(ParamOffset::writeData)), 0);
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::writeData)), 0);
    // The data parameters keep the recording's block with the settings' program type, the
    // recording switch off and the replay's date.
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::programType)), 96);
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::allowDataSaving)), 0);
    QCOMPARE(int(k.dataParams()->u16(ParamOffset::f_out)), 1000);
    QCOMPARE(k.settings()->i32(ParamOffset::runDuration), 77);
    QCOMPARE(k.dataParams()->i32(ParamOffset::runDuration), 1);

    // A second replay after the first runs again.
    r.stopped = false;
    play.start(path);
    QVERIFY(r.waitStopped(30000));
    QCOMPARE(r.dataCount, 6);
}

void TstEmulator::recordedRunReplays_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("TELV OPVT") << 13;
    QTest::newRow("user-defined data") << 46;
    QTest::newRow("VAPK") << 74;
}

// What a sample shows on the run views, as text: the same texts for the live run and its replay.
static QString sampleText(const P_Data &d)
{
    return QStringLiteral("%1 %2 %3 | %4 %5 %6 | %7 %8 | %9")
        .arg(d.heading)
        .arg(d.pitch)
        .arg(d.roll)
        .arg(d.gyro[0])
        .arg(d.gyro[1])
        .arg(d.gyro[2])
        .arg(d.temperature)
        .arg(d.gnssTimeMs)
        .arg(d.packetCount);
}

void TstEmulator::recordedRunReplays()
{
    QFETCH(int, format);
    const int samples = 8;
    QTemporaryDir dir;
    TestDeviceHost device(TestDeviceHost::Transport::Tcp);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    device.configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setUddList(QByteArray(1, char(7)));
        e.setUddItemBytes(QByteArray::fromHex("393083FFFA00"));
    });

    PKernel k;
    kernelfixture::useDevice(k, device);
    k.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xA8);
    k.setRecordingAllowed(true);
    const QString base = dir.filePath(QStringLiteral("run%1").arg(format));
    k.data()->chooseRecordBaseName(base);
    {
        Recorder live(&k);
        QVERIFY(k.openDevice());
        k.runVistrel();
        // The run's own chain begins with the stop command.
        QVERIFY(QTest::qWaitFor([&] { return live.events.size() >= 3; }, 5000));
        QCOMPARE(live.events, QStringList({"stop(1)", "vistrel(1)", "begset 123.45"}));
        k.setWriteData(true);
        device.emitData(samples);
        QVERIFY(QTest::qWaitFor([&] { return live.dataCount == samples; }, 3000));
        k.runStop();
        k.closeDevice();
        QVERIFY(QFile::exists(base + QStringLiteral(".bin")));

        Recorder replay(&k);
        k.emulator()->startEmulation(base + QStringLiteral(".bin"));
        QVERIFY(replay.waitStopped(30000));
        QCOMPARE(replay.events.mid(0, 2), QStringList({"vistrel(1)", "begset 123.45"}));
        QCOMPARE(replay.samples.size(), samples);
        QStringList liveTexts, replayTexts;
        for (int i = 0; i < samples; ++i) {
            liveTexts << sampleText(live.samples.at(i));
            replayTexts << sampleText(replay.samples.at(i));
        }
        QCOMPARE(replayTexts, liveTexts);
        if (format == 13)
            QVERIFY(liveTexts.first() != liveTexts.last());
    }
    // The replay wrote nothing beside the recording.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList({QStringLiteral("run%1.bin").arg(format), QStringLiteral("run%1.prm").arg(format)}));
}

void TstEmulator::parameterFileRefused_data()
{
    QTest::addColumn<int>("prmSize"); // -1: none
    QTest::addColumn<int>("rate");
    // %1 the recording, %2 its parameter file.
    QTest::addColumn<QString>("error");
    QTest::newRow("no parameter file")
        << -1 << 1000 << "%1: the parameter file %2 is missing or not a parameter file.";
    // It names no output data format: the records would be decoded in the format the kernel
    // held before.
    QTest::newRow("the device block alone")
        << int(kDeviceBlockSize) << 1000
        << "%1: the parameter file %2 holds the device block alone, which names no output data format and no "
           "data rate.";
    QTest::newRow("no data rate") << int(kParamImageSize) << 0 << "%1: the parameter file %2 names no data rate.";
}

// A parameter file the replay cannot take is refused as if there were none, with its reason:
// no record goes out.
void TstEmulator::parameterFileRefused()
{
    QFETCH(int, prmSize);
    QFETCH(int, rate);
    QFETCH(QString, error);
    Replay play;
    QVERIFY(play.dir.isValid());
    const QString path = play.write(paced(5, 1000));
    QVERIFY(!path.isEmpty());
    const QString prm = play.dir.filePath(QStringLiteral("trial.prm"));
    if (prmSize < 0) {
        QVERIFY(QFile::remove(prm));
    } else {
        PParam p;
        QVERIFY(p.load(prm));
        p.setU16(ParamOffset::f_out, quint16(rate));
        QVERIFY(p.save(prm));
        QFile file(prm);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(prmSize));
    }
    error = error.arg(path, prm);
    QCOMPARE(PEmulator::parameterFileRefusal(path), error);
    play.k.dataParams()->setU8(ParamOffset::outputDataFormat, 0);
    play.start(path);
    QVERIFY(play.r.waitStopped(30000));
    deliverEverythingEmitted(*play.k.emulator());
    QCOMPARE(play.r.events, QStringList{QStringLiteral("stop(1)")});
    QCOMPARE(play.r.dataCount, 0);
    QCOMPARE(play.k.emulator()->errorString(), error);
    QVERIFY(!play.k.emulator()->isReplaying());
}

QTEST_GUILESS_MAIN(TstEmulator)
#include "tst_emulator.moc"
