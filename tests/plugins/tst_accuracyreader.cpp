#include "plugins/accuracy/tvistrelshtatthread.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "protocol/telvframe.h"

#include "tests/common/testmounts.h"
#include "tests/fixwatch/ptypair.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdevicehost.h"

#include <QSerialPort>
#include <QtTest>

#include <cstring>
#include <memory>

// The standard-output reader against the test device on a pseudo-terminal: the start of the
// output, the initial alignment of either kind, the frames into the matrix and the recording,
// the stop, and the ways a run ends early.

using gnsstest::PtyPair;

// The full disks are small file systems of the program's own.
[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

constexpr int kInitAlignOffset = 966;
constexpr int kFrameWaitMs = 30000;

// Payloads whose 17 values tell sample k and value i apart: 100 k + i, some negative.
QList<QByteArray> payloads(int n)
{
    QList<QByteArray> list;
    for (int k = 0; k < n; ++k) {
        QByteArray p(34, '\0');
        for (int i = 0; i < 17; ++i)
            qToLittleEndian<qint16>(qint16((k % 2 ? -1 : 1) * (100 * k + i)), p.data() + 2 * i);
        list << p;
    }
    return list;
}

// What a run reported, collected on the test's thread.
struct Events {
    QList<int> indexes;
    int aligned = 0;
    int finished = 0;
    int count = -1;
    QString error;
};

class Reader
{
public:
    explicit Reader(QObject *context)
    {
        std::memset(&prm, 0, sizeof prm);
        thread = std::make_unique<TVistrelShtatThread>();
        thread->PrmData = &prm;
        thread->SerialRate = 115200;
        thread->UserId = 7;
        QObject::connect(thread.get(), &TVistrelShtatThread::alignmentReceived, context, [this](int id) {
            QCOMPARE(id, 7);
            ++events.aligned;
        });
        QObject::connect(thread.get(), &TVistrelShtatThread::sampleStored, context,
                         [this](int, int index) { events.indexes << index; });
        QObject::connect(thread.get(), &TVistrelShtatThread::runFinished, context,
                         [this](int, int count, const QString &error) {
                             ++events.finished;
                             events.count = count;
                             events.error = error;
                         });
    }
    void useMatrix(int columns)
    {
        matrix = TSmallintMatrix(17, QVector<qint16>(columns, 0));
        thread->Data = &matrix;
    }
    bool waitFinished(int ms = kFrameWaitMs)
    {
        return QTest::qWaitFor([this] { return events.finished != 0; }, ms) && events.finished == 1
               && thread->wait(5000);
    }

    TPrmData prm;
    TSmallintMatrix matrix;
    std::unique_ptr<TVistrelShtatThread> thread;
    Events events;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Standard-output frames of a device at rest: each value moves by a count or two about its
// level from frame to frame.
QList<QByteArray> restingFrames(int n)
{
    static const qint16 level[17] = {-2,   17,   -18,  109,  174,  16087, 1516, -385, -502,
                                     2402, 2472, 2454, 24,   -5,   -3,    30,   -50};
    QList<QByteArray> frames;
    for (int k = 0; k < n; ++k) {
        QByteArray p(34, '\0');
        for (int i = 0; i < 17; ++i)
            qToLittleEndian<qint16>(qint16(level[i] + (k * 7 + i * 3) % 5 - 2), p.data() + 2 * i);
        frames << buildTelvFrame(p, nullptr, kTelvTypeDevice);
    }
    return frames;
}

// The samples the reader's search stores from a stream that arrives in pieces of changing
// size, with what it has not used kept in front of the next piece, as the port hands it on.
QList<QByteArray> searchStream(const QByteArray &stream, int *skipped)
{
    static const int pieces[] = {7, 42, 1, 61, 19, 100, 3};
    QList<QByteArray> stored;
    QByteArray held;
    for (int at = 0, k = 0; at < stream.size(); ++k) {
        const int n = pieces[k % int(std::size(pieces))];
        held += stream.mid(at, n);
        at += n;
        const quint32 used = TVistrelShtatThread::FindFrames(
            reinterpret_cast<const quint8 *>(held.constData()), quint32(held.size()),
            [&stored](const P_ShtatData &frame) {
                stored << QByteArray(reinterpret_cast<const char *>(&frame.Payload), int(sizeof frame.Payload));
                return true;
            },
            skipped);
        held.remove(0, int(used));
    }
    return stored;
}

} // namespace

class TstAccuracyReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void recordsRun_data();
    void recordsRun();
    void startsAfterFailedTries();
    void alignmentBehindTheEcho_data();
    void alignmentBehindTheEcho();
    void findsFramesAfterBrokenOnes_data();
    void findsFramesAfterBrokenOnes();
    void searchTakesWholeFramesOnly_data();
    void searchTakesWholeFramesOnly();
    void endsEarly_data();
    void endsEarly();
    void deviceGone_data();
    void deviceGone();
    void noMatrixRunsUntilStopped();
    void silentDeviceKeepsReaderWaiting();
    void matrixItCannotFill_data();
    void matrixItCannotFill();
    void recordingThatCannotBeWritten_data();
    void recordingThatCannotBeWritten();
    void recordingOnAFullDisk_data();
    void recordingOnAFullDisk();
    void alignedRunWithoutSample_data();
    void alignedRunWithoutSample();
};

void TstAccuracyReader::initTestCase()
{
    // A start command the device does not echo costs this long, not the link's 3 s.
    TVistrelCOM::SetWaitTimeLimit(600);
}

void TstAccuracyReader::init()
{
    // The pauses between the stops before a start, in every case but the one that times them.
    SetPauseLimit(10);
}

void TstAccuracyReader::cleanup()
{
    SetPauseLimit(0);
}

void TstAccuracyReader::recordsRun_data()
{
    QTest::addColumn<int>("blockType");
    QTest::addColumn<int>("reportSize");
    QTest::newRow("basic alignment") << 0 << 50;
    QTest::newRow("extended alignment") << 1 << 128;
}

void TstAccuracyReader::recordsRun()
{
    QFETCH(int, blockType);
    QFETCH(int, reportSize);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    const QList<QByteArray> sent = payloads(8);
    device.configure([&](TestDeviceEngine &e) {
        e.setBlockByte(kInitAlignOffset, quint8(blockType));
        e.setOutputRate(50);
        e.setPayloadSequence(0, sent);
    });
    QTemporaryDir dir;
    Reader r(this);
    r.prm.Params.InitAlign_block_type = quint8(blockType);
    r.prm.Params.Period = 50;
    std::memset(r.prm.FirmVer, 'v', sizeof r.prm.FirmVer);
    TKRYBegsetPayload begset;
    std::memset(&begset, 0, sizeof begset);
    TBegsetExtraPayload extra;
    std::memset(&extra, 0x5A, sizeof extra);
    // A guard after the 78-byte target shows a copy that runs past it.
    struct {
        TBegsetExtraPayload extra;
        quint8 guard[50];
    } extended;
    std::memset(&extended, 0x5A, sizeof extended);
    r.thread->Begset = &begset;
    r.thread->ExtendedBegset = &extended.extra;
    r.thread->SerialName = QStringLiteral("\\\\.\\") + device.slaveName();
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("dev-P(30.00).bin"));
    r.useMatrix(5);
    SetPauseLimit(0);
    QElapsedTimer clock;
    clock.start();
    r.thread->start();
    // Stop, 50 ms, stop, 100 ms, then the start.
    QVERIFY(device.waitForCommand(0x80, kFrameWaitMs));
    QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(r.waitFinished());

    QCOMPARE(r.events.count, 5);
    QCOMPARE(r.events.error, QString());
    QCOMPARE(r.events.aligned, 1);
    QCOMPARE(r.events.indexes, QList<int>({0, 1, 2, 3, 4}));
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 17; ++i)
            QCOMPARE(r.matrix[i][k], qFromLittleEndian<qint16>(sent[k].constData() + 2 * i));

    // The stop sequence went out after the start, and the device's output is off.
    // The reader has written both stops before it ended; the device, on a thread of its own,
    // takes the second one when it comes to it.
    QVERIFY(device.waitFor(
        [](const TestDeviceSnapshot &s) {
            const int start = int(s.commands.lastIndexOf(0x80));
            return s.output == TestDeviceOutput::Off && start >= 0 && s.commands.mid(start).count(0xFE) >= 2;
        },
        5000));

    const TestDeviceReportValues values;
    const QByteArray report = (blockType ? TestDeviceGenerator::extendedReport(50, values)
                                         : TestDeviceGenerator::basicReport(50, values))
                                  .mid(6, reportSize);
    QByteArray expected = report;
    for (int k = 0; k < 5; ++k)
        expected += sent[k];
    QCOMPARE(readAll(r.thread->WriteFilename), expected);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("dev-P(30.00).prm"))),
             QByteArray(reinterpret_cast<const char *>(&r.prm), int(sizeof r.prm)));

    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&begset), 50), report.left(50));
    if (blockType) {
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&extended.extra), 78), report.mid(50, 78));
        // The record is packed: its fields are read by value.
        const qint32 pressure = extended.extra.UP_sr;
        const double latitude = extended.extra.Latitude;
        QCOMPARE(pressure, 101325);
        QCOMPARE(latitude, 55.5);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(extended.guard), 50), QByteArray(50, 0x5A));
    } else {
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&extended), int(sizeof extended)),
                 QByteArray(int(sizeof extended), 0x5A));
    }
    const float heading = begset.Heading;
    QCOMPARE(heading, 123.45f);
}

void TstAccuracyReader::startsAfterFailedTries()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setOutputRate(100); });
    device.addFault(TestDeviceFault::forCode(0x80, TestDeviceFault::Action::Silence, 2));
    // The link's own wait for each echo: the third start's, answered late by a starved
    // machine, would otherwise cost a fourth try.
    TVistrelCOM::SetWaitTimeLimit(0);
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.useMatrix(3);
    r.thread->start();
    const bool finished = r.waitFinished();
    TVistrelCOM::SetWaitTimeLimit(600);
    QVERIFY(finished);
    QCOMPARE(r.events.count, 3);
    QCOMPARE(device.count(0x80), 3);
}

void TstAccuracyReader::alignmentBehindTheEcho_data()
{
    QTest::addColumn<int>("echoes");
    // A device that sends its alignment frame at once behind the echo: both come in one read.
    QTest::newRow("frame right behind the echo") << 1;
    // A start echoed once more, as a start answered after its try gave up leaves it: the
    // second echo stands before the frame.
    QTest::newRow("echo sent twice") << 2;
}

void TstAccuracyReader::alignmentBehindTheEcho()
{
    QFETCH(int, echoes);
    PtyPair pty;
    QVERIFY(pty.isValid());
    const QList<QByteArray> sent = payloads(3);
    const QByteArray report = TestDeviceGenerator::basicReport(50, TestDeviceReportValues());
    QByteArray answer;
    for (int k = 0; k < echoes; ++k)
        answer += buildTelvFrame(QByteArray::fromHex("8700"), nullptr, kTelvTypeDevice);
    answer += report;
    for (const QByteArray &p : sent)
        answer += buildTelvFrame(p, nullptr, kTelvTypeDevice);
    QTemporaryDir dir;
    Reader r(this);
    r.thread->SerialName = pty.name();
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("x.bin"));
    r.useMatrix(3);
    r.thread->start();
    // Stop, stop, start; everything the device has to say then goes out in one write.
    QCOMPARE(pty.receive(27, kFrameWaitMs).right(9), buildTelvCommandFrame(0x80));
    QVERIFY(pty.send(answer));
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.error, QString());
    QCOMPARE(r.events.aligned, 1);
    QCOMPARE(r.events.count, 3);
    QCOMPARE(readAll(r.thread->WriteFilename), report.mid(6, 50) + sent[0] + sent[1] + sent[2]);
}

void TstAccuracyReader::findsFramesAfterBrokenOnes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("exact");
    // A frame with a wrong sum is stepped over a byte at a time; the next one is found whole.
    QTest::newRow("broken frame") << QStringLiteral("data:garble*1") << true;
    QTest::newRow("frame cut short") << QStringLiteral("data:truncate=20*1") << true;
    // More bytes of noise than the reader's buffer holds: it never writes past its buffer.
    QTest::newRow("noise beyond the buffer") << QStringLiteral("data:noise=20000*1") << false;
}

void TstAccuracyReader::findsFramesAfterBrokenOnes()
{
    QFETCH(QString, fault);
    QFETCH(bool, exact);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    const QList<QByteArray> sent = payloads(6);
    device.configure([&](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setPayloadSequence(0, sent);
    });
    TestDeviceFault f;
    QString error;
    QVERIFY2(TestDeviceFault::parse(fault, &f, &error), qPrintable(error));
    device.addFault(f);
    QTemporaryDir dir;
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("x.bin"));
    r.useMatrix(4);
    r.thread->start();
    QVERIFY(r.waitFinished());
    // A run that ended early names its cause.
    QVERIFY2(r.events.count == 4, qPrintable(QStringLiteral("%1 frames; %2").arg(r.events.count).arg(r.events.error)));
    QVERIFY(r.thread->CntErr() > 0);
    const QByteArray bin = readAll(r.thread->WriteFilename);
    QCOMPARE(bin.size(), 50 + 4 * 34);
    if (exact) {
        // The first frame was lost; the next four follow in order.
        QCOMPARE(bin.mid(50), sent[1] + sent[2] + sent[3] + sent[4]);
        QCOMPARE(r.matrix[16][0], qFromLittleEndian<qint16>(sent[1].constData() + 32));
    }
}

void TstAccuracyReader::searchTakesWholeFramesOnly_data()
{
    QTest::addColumn<int>("lost");      // the byte of the fourth frame lost on the line; -1 none
    QTest::addColumn<QByteArray>("noise"); // bytes between the third and the fourth frame
    for (int b = 0; b < 42; ++b)
        QTest::addRow("byte %d of a frame lost", b) << b << QByteArray();
    // A line held at zero: 42 zero bytes carry the sum of zero bytes.
    QTest::newRow("zero bytes") << -1 << QByteArray(50, '\0');
    QTest::newRow("a frame's header alone") << -1 << QByteArray::fromHex("aa5501002800");
    QTest::newRow("the first half of a frame") << -1 << restingFrames(9).last().left(21);
    QByteArray noise;
    for (int i = 0; i < 97; ++i)
        noise.append(char((i * 73 + 11) & 0xFF));
    QTest::newRow("noise") << -1 << noise;
}

// The search steps one byte at a time past what is no frame; it takes a window only where a
// frame's header stands, so no shifted window whose sum happens to match becomes a sample, and
// every whole frame is taken.
void TstAccuracyReader::searchTakesWholeFramesOnly()
{
    QFETCH(int, lost);
    QFETCH(QByteArray, noise);
    const QList<QByteArray> frames = restingFrames(12);
    QByteArray stream;
    QList<QByteArray> expected;
    for (int k = 0; k < frames.size(); ++k) {
        QByteArray frame = frames[k];
        if (k == 3) {
            stream += noise;
            if (lost >= 0)
                frame.remove(lost, 1);
        }
        stream += frame;
        if (k != 3 || lost < 0)
            expected << telvFramePayload(frame);
    }
    int skipped = 0;
    const QList<QByteArray> stored = searchStream(stream, &skipped);
    QCOMPARE(stored, expected);
    QCOMPARE(skipped, stream.size() - 42 * expected.size());
}

void TstAccuracyReader::endsEarly_data()
{
    QTest::addColumn<QString>("port"); // empty: the device's; "held": the device's, held open
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("terminate");
    QTest::addColumn<int>("starts");
    QTest::addColumn<QString>("said"); // %1: the port
    const QString noFrame = QStringLiteral("The device on %1 acknowledged the start of its output, but the 58 bytes "
                                           "that followed are no initial-alignment frame (their sum is wrong).");
    // No echo to any of the ten starts.
    QTest::newRow("start never echoed")
        << QString() << QStringLiteral("0x80:silence*always") << false << 10
        << QStringLiteral("The device on %1 did not acknowledge the start of its output in 10 tries of 600 ms.");
    // The data come without the alignment frame before them: their bytes fail its sum.
    QTest::newRow("no alignment frame") << QString() << QStringLiteral("report:noreport") << false << 1 << noFrame;
    QTest::newRow("alignment frame garbled") << QString() << QStringLiteral("report:garble") << false << 1 << noFrame;
    // Stopped while the device has not sent its alignment yet: no failure of the device.
    QTest::newRow("stopped during the alignment") << QString() << QString() << true << 1 << QString();
    QTest::newRow("port that does not open")
        << QStringLiteral("/nonexistent/ttyX") << QString() << false << 0
        << QStringLiteral("Cannot open COM-port! %1 at 115200 baud: No such file or directory");
    // The device's port held open by another port object, as another program would hold it.
    QTest::newRow("port held by another program")
        << QStringLiteral("held") << QString() << false << 0
        << QStringLiteral("Cannot open COM-port! %1 at 115200 baud: %1 is in use by another program");
}

void TstAccuracyReader::endsEarly()
{
    QFETCH(QString, port);
    QFETCH(QString, fault);
    QFETCH(bool, terminate);
    QFETCH(int, starts);
    QFETCH(QString, said);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    if (!fault.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(fault, &f, nullptr));
        device.addFault(f);
    }
    if (terminate)
        device.configure([](TestDeviceEngine &e) { e.setReportDelay(60000); });
    QSerialPort holder(device.slaveName());
    if (port == QLatin1String("held")) {
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        port = device.slaveName();
    }
    Reader r(this);
    r.thread->SerialName = port.isEmpty() ? device.slaveName() : port;
    r.useMatrix(10);
    QTemporaryDir dir;
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("x.bin"));
    r.thread->start();
    if (terminate) {
        QVERIFY(device.waitForCommand(0x80, 10000));
        r.thread->Terminate();
    }
    QVERIFY(r.waitFinished(60000));
    QCOMPARE(r.events.count, 0);
    QCOMPARE(r.events.aligned, 0);
    QVERIFY(r.events.indexes.isEmpty());
    // The device counts on a thread of its own, which a busy machine may wake late.
    QVERIFY(device.waitFor([starts](const TestDeviceSnapshot &s) { return s.count(0x80) >= starts; }, 5000));
    QCOMPARE(device.count(0x80), starts);
    if (port.isEmpty())
        QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QCOMPARE(r.events.error, said.isEmpty() ? QString() : said.arg(port.isEmpty() ? device.slaveName() : port));
    // A run that recorded no sample leaves neither its recording nor its parameter file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TstAccuracyReader::deviceGone_data()
{
    QTest::addColumn<bool>("aligned");
    QTest::newRow("while the device aligns") << false;
    QTest::newRow("between samples") << true;
}

// The line hangs up under the run: it ends within seconds, with the samples that came and the
// port and the system's word for what happened, and stops going round on the port.
void TstAccuracyReader::deviceGone()
{
    QFETCH(bool, aligned);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([aligned](TestDeviceEngine &e) {
        e.setManualPacing(true);
        if (!aligned)
            e.setReportDelay(60000);
    });
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.useMatrix(100);
    r.thread->start();
    if (aligned) {
        QTRY_COMPARE_WITH_TIMEOUT(r.events.aligned, 1, kFrameWaitMs);
        device.emitData(3);
        QTRY_COMPARE_WITH_TIMEOUT(r.events.indexes.size(), 3, kFrameWaitMs);
    } else {
        QVERIFY(device.waitForCommand(0x80, kFrameWaitMs));
    }
    device.hangUp();
    QVERIFY(r.waitFinished(5000));
    QCOMPARE(r.events.count, aligned ? 3 : 0);
    QCOMPARE(r.events.indexes.size(), r.events.count);
    const QString lost = QStringLiteral("Link to the device lost on %1: ").arg(device.slaveName());
    QVERIFY2(r.events.error.startsWith(lost) && r.events.error.size() > lost.size(), qPrintable(r.events.error));
}

void TstAccuracyReader::noMatrixRunsUntilStopped()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    const QList<QByteArray> sent = payloads(3);
    device.configure([&](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setPayloadSequence(0, sent);
    });
    QTemporaryDir dir;
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("free.bin"));
    r.thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(r.events.aligned, 1, kFrameWaitMs);
    device.emitData(3);
    QTRY_COMPARE_WITH_TIMEOUT(r.events.indexes.size(), 3, kFrameWaitMs);
    QCOMPARE(r.events.indexes, QList<int>({-1, -1, -1}));
    QVERIFY(r.thread->isRunning());
    r.thread->Terminate();
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.count, 0);
    QCOMPARE(readAll(r.thread->WriteFilename).mid(50), sent[0] + sent[1] + sent[2]);
}

void TstAccuracyReader::silentDeviceKeepsReaderWaiting()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.useMatrix(100);
    r.thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(r.events.aligned, 1, kFrameWaitMs);
    device.emitData(2);
    QTRY_COMPARE_WITH_TIMEOUT(r.events.indexes.size(), 2, kFrameWaitMs);
    // The device falls silent: the reader goes on waiting, and takes what comes later.
    QVERIFY(r.thread->isRunning());
    device.emitData(1);
    QTRY_COMPARE_WITH_TIMEOUT(r.events.indexes.size(), 3, kFrameWaitMs);
    QVERIFY(r.thread->isRunning());
    r.thread->Terminate();
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.count, 3);
    QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
}

void TstAccuracyReader::matrixItCannotFill_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("ragged");
    QTest::newRow("too few rows") << 3 << 10 << false;
    QTest::newRow("no columns") << 17 << 0 << false;
    QTest::newRow("a short row") << 17 << 10 << true;
}

void TstAccuracyReader::matrixItCannotFill()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(bool, ragged);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.matrix = TSmallintMatrix(rows, QVector<qint16>(columns, 0));
    if (ragged)
        r.matrix[16].resize(columns - 1);
    r.thread->Data = &r.matrix;
    r.thread->start();
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.count, 0);
    QVERIFY(!r.events.error.isEmpty());
    // Refused before the device is asked for anything.
    QCOMPARE(device.count(0x80), 0);
}

void TstAccuracyReader::recordingThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("prmFails");
    QTest::addColumn<int>("starts");
    QTest::newRow("parameter file") << true << 0;
    QTest::newRow("recording file") << false << 1;
}

void TstAccuracyReader::recordingThatCannotBeWritten()
{
    QFETCH(bool, prmFails);
    QFETCH(int, starts);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    QTemporaryDir dir;
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.thread->WriteToFile = true;
    if (prmFails) {
        r.thread->WriteFilename = dir.filePath(QStringLiteral("missing/folder/x.bin"));
    } else {
        // A folder where the recording should be: the parameter file beside it is written.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.bin")));
        r.thread->WriteFilename = dir.filePath(QStringLiteral("x.bin"));
    }
    r.useMatrix(10);
    r.thread->start();
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.count, 0);
    QVERIFY(!r.events.error.isEmpty());
    QVERIFY2(r.events.error.contains(QStringLiteral("x.")), qPrintable(r.events.error));
    QVERIFY(device.waitFor([starts](const TestDeviceSnapshot &s) { return s.count(0x80) >= starts; }, 5000));
    QCOMPARE(device.count(0x80), starts);
    // The output the run started is stopped again.
    QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    // The parameter file of a run that recorded nothing goes too; the folder in the recording's
    // place is none of the run's.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.prm"))));
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("x.bin"))).isDir(), !prmFails);
}

void TstAccuracyReader::recordingOnAFullDisk_data()
{
    // Samples recorded before the disk fills; 0: it fills before the alignment, -1: before the run.
    QTest::addColumn<int>("fillAfter");
    QTest::addColumn<int>("records"); // the whole records the recording keeps; -1: no recording
    QTest::addColumn<QString>("cause");
    // The recording takes the file system's 4 KiB pages one by one: its first page ends where
    // record 119 ends (50 + 119 x 34 = 4096), its second inside record 240, of which 16 bytes fit.
    QTest::newRow("full inside a record") << 150 << 239 << "only 16 of 34 bytes could be written";
    QTest::newRow("full at a record's end") << 100 << 119 << "No space left on device";
    // No empty recording is left, nor its parameter file: the alignment is its first record.
    QTest::newRow("full before the alignment") << 0 << -1 << "No space left on device";
    // Neither is an empty parameter file: the run ends before the device is asked.
    QTest::newRow("full before the run") << -1 << -1 << "No space left on device";
}

// The data folder's disk fills during a run: the recording ends with its last whole record,
// the run's count and matrix hold its recorded samples and no other, and the run ends saying
// the file and why.
void TstAccuracyReader::recordingOnAFullDisk()
{
    QFETCH(int, fillAfter);
    QFETCH(int, records);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(data, 40 * 1024))
        QSKIP(qPrintable(mount.error()));
    const QString filler = data + QStringLiteral("/filler");
    if (fillAfter < 0)
        QVERIFY(testmounts::fillUp(filler));
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    const QList<QByteArray> sent = payloads(400);
    device.configure([fillAfter, &sent](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setPayloadSequence(0, sent);
        if (fillAfter == 0)
            e.setReportDelay(1000);
    });
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.thread->WriteToFile = true;
    const QString bin = data + QStringLiteral("/x.bin");
    const QString prm = data + QStringLiteral("/x.prm");
    r.thread->WriteFilename = bin;
    r.useMatrix(400);
    r.thread->start();
    if (fillAfter == 0) {
        QVERIFY(device.waitForCommand(0x80, kFrameWaitMs));
        QVERIFY(testmounts::fillUp(filler));
    } else if (fillAfter > 0) {
        QTRY_COMPARE_WITH_TIMEOUT(r.events.aligned, 1, kFrameWaitMs);
        device.emitData(fillAfter);
        QTRY_COMPARE_WITH_TIMEOUT(r.events.indexes.size(), fillAfter, kFrameWaitMs);
        QVERIFY(testmounts::fillUp(filler));
        device.emitData(400 - fillAfter);
    }
    QVERIFY(r.waitFinished());
    if (records < 0)
        QVERIFY(!QFileInfo::exists(bin));
    else
        QCOMPARE(QFileInfo(bin).size(), qint64(50 + records * 34));
    if (records <= 0)
        QVERIFY(!QFileInfo::exists(prm));
    else
        QCOMPARE(QFileInfo(prm).size(), qint64(sizeof(TPrmData)));
    QCOMPARE(r.events.error, QStringLiteral("Cannot write %1: %2").arg(fillAfter < 0 ? prm : bin, cause));
    QCOMPARE(r.events.count, qMax(records, 0));
    QCOMPARE(r.events.indexes.size(), r.events.count);
    // The sample the disk did not take is not in the matrix either.
    for (int k = 0; k <= r.events.count; ++k)
        for (int i = 0; i < 17; ++i)
            QCOMPARE(r.matrix[i][k], k < r.events.count ? qFromLittleEndian<qint16>(sent[k].constData() + 2 * i)
                                                         : qint16(0));
    QCOMPARE(device.count(0x80), fillAfter < 0 ? 0 : 1);
    QVERIFY(device.waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
}

void TstAccuracyReader::alignedRunWithoutSample_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("stopped before any sample") << QString();
    QTest::newRow("only damaged packages came") << QStringLiteral("data:garble*always");
}

// A run stopped after its alignment with no whole sample taken: its recording would hold the
// alignment alone, and goes with its parameter file.
void TstAccuracyReader::alignedRunWithoutSample()
{
    QFETCH(QString, fault);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    if (!fault.isEmpty()) {
        TestDeviceFault f;
        QVERIFY(TestDeviceFault::parse(fault, &f, nullptr));
        device.addFault(f);
    }
    QTemporaryDir dir;
    Reader r(this);
    r.thread->SerialName = device.slaveName();
    r.thread->WriteToFile = true;
    r.thread->WriteFilename = dir.filePath(QStringLiteral("x.bin"));
    r.useMatrix(100);
    r.thread->start();
    QTRY_COMPARE_WITH_TIMEOUT(r.events.aligned, 1, kFrameWaitMs);
    QCOMPARE(QFileInfo(r.thread->WriteFilename).size(), qint64(50));
    if (!fault.isEmpty()) {
        device.emitData(5);
        QTRY_VERIFY_WITH_TIMEOUT(r.thread->DamagedSinceFrame() >= 5, kFrameWaitMs);
    }
    r.thread->Terminate();
    QVERIFY(r.waitFinished());
    QCOMPARE(r.events.count, 0);
    QCOMPARE(r.events.error, QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TstAccuracyReader)
#include "tst_accuracyreader.moc"
