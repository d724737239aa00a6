#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/hemispheremessagefilewriter.h"
#include "fixwatch/hemispheremessageparserpresenter.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/novatelmessagefilewriter.h"
#include "fixwatch/novatelmessageparserform.h"
#include "fixwatch/novatelmessageparserpresenter.h"
#include "fixwatch/ubloxbinarymessageparser.h"
#include "fixwatch/ubloxmessagefilewriter.h"
#include "fixwatch/ubloxmessageparserpresenter.h"

#include "filesizelimit.h"
#include "gnssframes.h"
#include "tests/common/testmounts.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace fixwatch;
using namespace gnsstest;

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

// A view that writes down every call, shared log so the order across views shows.
struct LogView : INovatelMessageParserView
{
    LogView(const QString &name, QStringList *log) : name(name), log(log) {}
    void showBinaryMessage(const QByteArray &message) override
    {
        log->append(name + QLatin1Char(':') + QString::fromLatin1(message.mid(28, 3)));
    }
    QString name;
    QStringList *log;
};

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QStringList contentsOf(const QStringList &files)
{
    QStringList got;
    for (const QString &f : files)
        got.append(QString::fromLatin1(readAll(f)));
    return got;
}

// A frame written while recording is on reaches the disk within the flush interval; a loaded
// machine gets five times that.
constexpr int kOnDiskMs = 5 * MessageFileWriter::flushIntervalMs;
// The flush interval of a writer whose case looks at what reached the file, not when:
// frameReachesFileInTime and framesWithoutEventsReachFileInTime hold the real one.
constexpr int kShortFlushMs = 5;

} // namespace

class TstFileWriters : public QObject
{
    Q_OBJECT
private slots:
    void presenterHandsFramesToViews_data();
    void presenterHandsFramesToViews();
    void recordingStates_data();
    void recordingStates();
    void stopLongAfterLastFrameClosesAtOnce();
    void writeDirectory_data();
    void writeDirectory();
    void fileNames_data();
    void fileNames();
    void fileThatCannotBeCreated();
    void failedWriteKeepsWholeFrames();
    void failedBatchKeepsWholeFrames();
    void frameReachesFileInTime();
    void framesWithoutEventsReachFileInTime();
    void everyFrameOnDiskAfter_data();
    void everyFrameOnDiskAfter();
    void ubloxStatisticsLine();
    void parsersThroughPresentersIntoFiles();
    void novatelForm_data();
    void novatelForm();
};

void TstFileWriters::presenterHandsFramesToViews_data()
{
    QTest::addColumn<QString>("attach");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("one view") << "A" << QStringList{"A:one", "A:two"};
    QTest::newRow("same view twice") << "AA" << QStringList{"A:one", "A:two"};
    QTest::newRow("two views in attach order") << "BA" << QStringList{"B:one", "A:one", "B:two", "A:two"};
    QTest::newRow("no view") << "" << QStringList{};
}

void TstFileWriters::presenterHandsFramesToViews()
{
    QFETCH(QString, attach);
    QFETCH(QStringList, log);
    QStringList got;
    LogView a("A", &got), b("B", &got);
    NovatelBinaryMessageParser parser;
    NovatelMessageParserPresenter presenter(&parser);
    for (QChar c : attach)
        presenter.attachView(c == QLatin1Char('A') ? &a : &b);
    parser.parseBinaryMessage(novatel("one") + novatel("two"));
    QCOMPARE(got, log);
}

// Events: "start", "stop", "after" (the delayed-stop slot), "f" (a frame). The files are listed
// in the order they were created, with what each holds.
void TstFileWriters::recordingStates_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<bool>("openAtEnd");

    QTest::newRow("frame while off: no file") << "f" << QStringList{} << false;
    QTest::newRow("armed, no frame: no file") << "start" << QStringList{} << false;
    QTest::newRow("frames while on") << "start f f f" << QStringList{"123"} << true;
    QTest::newRow("frame after stop closes the file, unwritten") << "start f stop f" << QStringList{"1"} << false;
    QTest::newRow("on again within the delay: same file") << "start f stop start f" << QStringList{"12"} << true;
    QTest::newRow("stop before any frame") << "start stop f" << QStringList{} << false;
    QTest::newRow("started twice") << "start start f" << QStringList{"1"} << true;
    QTest::newRow("delayed stop while writing: next frame, new file")
        << "start f after f" << QStringList{"1", "2"} << true;
    QTest::newRow("delayed stop while closing") << "start f stop after f" << QStringList{"1"} << false;
}

void TstFileWriters::recordingStates()
{
    QFETCH(QString, events);
    QFETCH(QStringList, contents);
    QFETCH(bool, openAtEnd);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NovatelMessageFileWriter writer;
    writer.setFlushBound(kShortFlushMs);
    QVERIFY(writer.setWriteDirectory(dir.path()));
    QStringList files;
    int frame = 0;
    for (const QString &e : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (e == "start") {
            writer.startRecording();
        } else if (e == "stop") {
            writer.stopRecording();
        } else if (e == "after") {
            QVERIFY(QMetaObject::invokeMethod(&writer, "stopRecordingAfter"));
        } else {
            writer.showBinaryMessage(QByteArray::number(++frame));
            if (writer.fileIsOpen() && !files.contains(writer.fileName()))
                files.append(writer.fileName());
        }
    }
    QCOMPARE(writer.fileIsOpen(), openAtEnd);
    QTRY_COMPARE_WITH_TIMEOUT(contentsOf(files), contents, kOnDiskMs);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), contents.size());
    QVERIFY(writer.lastError().isEmpty());
}

void TstFileWriters::stopLongAfterLastFrameClosesAtOnce()
{
    QTemporaryDir dir;
    HemisphereMessageFileWriter writer;
    QVERIFY(writer.setWriteDirectory(dir.path()));
    writer.startRecording();
    writer.showBinaryMessage("x");
    QVERIFY(writer.fileIsOpen());
    QTest::qWait(int(MessageFileWriter::closeDelayMs) + 150);
    writer.stopRecording();
    QVERIFY(!writer.fileIsOpen());
    QCOMPARE(readAll(writer.fileName()), QByteArray("x"));
}

void TstFileWriters::writeDirectory_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("why");
    QTest::newRow("existing folder") << "rec" << "";
    QTest::newRow("missing folder") << "missing/deeper" << "No such file or directory";
    QTest::newRow("a file, not a folder") << "plain.txt" << "it is a file, not a folder";
    QTest::newRow("empty path") << "" << "no folder named";
    QTest::newRow("read-only folder") << "ro" << "Read-only file system";
}

void TstFileWriters::writeDirectory()
{
    QFETCH(QString, sub);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("rec"));
    QVERIFY(QDir(dir.path()).mkdir("ro"));
    QFile plain(dir.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    testmounts::Mount mount;
    if (sub == "ro" && !mount.readOnly(dir.filePath(sub)))
        QSKIP(qPrintable(mount.error()));

    UbloxMessageFileWriter writer;
    QCOMPARE(writer.writeDirectory(), QCoreApplication::applicationDirPath());
    const QString path = sub.isEmpty() ? QString() : dir.filePath(sub);
    QString said = QStringLiteral("untouched");
    QCOMPARE(writer.setWriteDirectory(path, &said), why.isEmpty());
    QCOMPARE(said, why);
    QCOMPARE(writer.writeDirectory(), why.isEmpty() ? path : QCoreApplication::applicationDirPath());
}

void TstFileWriters::fileNames_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("extension");
    QTest::newRow("NovAtel") << 0 << ".gps";
    QTest::newRow("Hemisphere") << 1 << ".hsp";
    QTest::newRow("u-blox") << 2 << ".ubx";
}

void TstFileWriters::fileNames()
{
    QFETCH(int, family);
    QFETCH(QString, extension);
    QTemporaryDir dir;
    NovatelMessageFileWriter n;
    HemisphereMessageFileWriter h;
    UbloxMessageFileWriter u;
    MessageFileWriter *writer = family == 0 ? static_cast<MessageFileWriter *>(&n)
                                : family == 1 ? static_cast<MessageFileWriter *>(&h)
                                              : static_cast<MessageFileWriter *>(&u);
    QVERIFY(writer->setWriteDirectory(dir.path()));
    writer->startRecording();
    const QDateTime before = QDateTime::currentDateTime();
    if (family == 0)
        n.showBinaryMessage("frame");
    else if (family == 1)
        h.showBinaryMessage("frame");
    else
        u.showBinaryMessage("frame");
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(writer->fileIsOpen());
    const QFileInfo info(writer->fileName());
    QCOMPARE(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QVERIFY(info.fileName().endsWith(extension));
    const QString stamp = info.fileName().chopped(extension.size());
    const QString format = QStringLiteral("yyyy-MM-dd-HH-mm-ss");
    QVERIFY2(stamp == before.toString(format) || stamp == after.toString(format), qPrintable(stamp));
}

// The folder vanishes under an armed writer: the frame is lost, the failure is said, and the
// next frame, once the folder is back, starts a file.
void TstFileWriters::fileThatCannotBeCreated()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("rec");
    QVERIFY(QDir().mkdir(folder));
    NovatelMessageFileWriter writer;
    writer.setFlushBound(kShortFlushMs);
    QVERIFY(writer.setWriteDirectory(folder));
    QVERIFY(QDir(folder).removeRecursively());
    QSignalSpy failed(&writer, &MessageFileWriter::writeFailed);
    QSignalSpy over(&writer, &MessageFileWriter::failureOver);
    writer.startRecording();
    writer.showBinaryMessage("lost");
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().startsWith("Cannot create "), qPrintable(failed.at(0).at(0).toString()));
    QVERIFY(writer.recording());
    QVERIFY(!writer.fileIsOpen());

    QCOMPARE(over.count(), 0);
    QVERIFY(QDir().mkdir(folder));
    writer.showBinaryMessage("kept");
    QVERIFY(writer.fileIsOpen());
    QCOMPARE(failed.count(), 1);
    // The failure has passed, and is said to have passed once.
    QCOMPARE(over.count(), 1);
    writer.showBinaryMessage("more");
    QCOMPARE(over.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("kept") + "more", kOnDiskMs);
}

// A frame that does not fit on the disk is taken out again, so the file holds whole frames
// only, and the failure is said once, with its reason; later frames do not follow the gap,
// until recording is started again.
void TstFileWriters::failedWriteKeepsWholeFrames()
{
    QTemporaryDir dir;
    UbloxMessageFileWriter writer;
    writer.setFlushBound(kShortFlushMs);
    QVERIFY(writer.setWriteDirectory(dir.path()));
    QSignalSpy failed(&writer, &MessageFileWriter::writeFailed);
    writer.startRecording();
    writer.showBinaryMessage("first-");
    QVERIFY(writer.fileIsOpen());
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("first-"), kOnDiskMs);

    {
        const FileSizeLimit full(10);
        QVERIFY(full.isSet());
        writer.showBinaryMessage("too-long-for-the-disk");
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kOnDiskMs);
    }

    const QString name = writer.fileName();
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Recording stopped: %1 cannot be written: only 4 of 21 bytes could be written: File too large")
                 .arg(QDir::toNativeSeparators(name)));
    QCOMPARE(writer.lastError(), failed.at(0).at(0).toString());
    QVERIFY(!writer.fileIsOpen());
    QCOMPARE(readAll(name), QByteArray("first-"));
    QSignalSpy over(&writer, &MessageFileWriter::failureOver);
    writer.showBinaryMessage("third");
    writer.showBinaryMessage("fourth");
    QVERIFY(!writer.fileIsOpen());
    QCOMPARE(readAll(name), QByteArray("first-"));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.ubx")}, QDir::Files).size(), 1);

    // Started again, the writer makes a new file; the failure has passed with the start.
    writer.stopRecording();
    QCOMPARE(over.count(), 0);
    writer.startRecording();
    QCOMPARE(over.count(), 1);
    writer.showBinaryMessage("fifth");
    QVERIFY(writer.fileIsOpen());
    QVERIFY(writer.fileName() != name);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("fifth"), kOnDiskMs);
    QCOMPARE(failed.count(), 1);
}

// Frames gathered into one write that lands only in part: the file keeps the frames that
// landed whole and loses the one cut, and the failure names the batch.
void TstFileWriters::failedBatchKeepsWholeFrames()
{
    QTemporaryDir dir;
    NovatelMessageFileWriter writer;
    writer.setFlushBound(kShortFlushMs);
    QVERIFY(writer.setWriteDirectory(dir.path()));
    QSignalSpy failed(&writer, &MessageFileWriter::writeFailed);
    writer.startRecording();
    writer.showBinaryMessage("first-");
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("first-"), kOnDiskMs);
    // The next three frames must gather into one write, however slowly they come.
    writer.setFlushBound(0);

    {
        const FileSizeLimit full(16); // "first-" and 10 of the next 12 bytes
        QVERIFY(full.isSet());
        writer.showBinaryMessage("aaaa");
        writer.showBinaryMessage("bbbb");
        writer.showBinaryMessage("cccc");
        writer.stopRecording();
    }

    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Recording stopped: %1 cannot be written: only 10 of 12 bytes could be written: File too large")
                 .arg(QDir::toNativeSeparators(writer.fileName())));
    QVERIFY(!writer.fileIsOpen());
    QCOMPARE(readAll(writer.fileName()), QByteArray("first-aaaabbbb"));
}

void TstFileWriters::frameReachesFileInTime()
{
    QTemporaryDir dir;
    HemisphereMessageFileWriter writer;
    QVERIFY(writer.setWriteDirectory(dir.path()));
    writer.startRecording();
    writer.showBinaryMessage("one");
    writer.showBinaryMessage("two");
    QVERIFY(writer.fileIsOpen());
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("onetwo"), kOnDiskMs);
    // Still recording: a later frame follows the same way.
    writer.showBinaryMessage("three");
    QTRY_COMPARE_WITH_TIMEOUT(readAll(writer.fileName()), QByteArray("onetwothree"), kOnDiskMs);
    QVERIFY(writer.fileIsOpen());
}

// A long burst handled without a pause for events (one large read from the port) still writes
// its frames out while it lasts, not only at its end.
void TstFileWriters::framesWithoutEventsReachFileInTime()
{
    QTemporaryDir dir;
    UbloxMessageFileWriter writer;
    QVERIFY(writer.setWriteDirectory(dir.path()));
    writer.startRecording();
    const QByteArray frame("0123456789");
    writer.showBinaryMessage(frame);
    QCOMPARE(QFileInfo(writer.fileName()).size(), 0);
    // Timed from the first frame held, not from before it: that frame also creates the file,
    // which on a loaded machine can take a good part of the interval.
    QElapsedTimer burst;
    burst.start();
    // The burst goes on past the flush interval without the event loop running; frames far
    // below the size that writes a batch out at once.
    while (burst.elapsed() <= MessageFileWriter::flushIntervalMs) {
        writer.showBinaryMessage(frame);
        QThread::yieldCurrentThread();
    }
    // The first frame after the interval writes everything gathered, still inside the burst.
    writer.showBinaryMessage(frame);
    const qint64 onDisk = QFileInfo(writer.fileName()).size();
    QVERIFY2(onDisk > 0, "nothing written during the burst");
    QCOMPARE(onDisk % frame.size(), 0);
}

// Whatever ends the writing, every frame received is in the file at that moment.
void TstFileWriters::everyFrameOnDiskAfter_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("stop within the close delay (file stays open)") << "stop";
    QTest::newRow("the delayed-stop slot") << "after";
    QTest::newRow("stop, then a late frame") << "stop frame";
    QTest::newRow("destruction") << "destroy";
}

void TstFileWriters::everyFrameOnDiskAfter()
{
    QFETCH(QString, end);
    QTemporaryDir dir;
    auto writer = std::make_unique<NovatelMessageFileWriter>();
    QVERIFY(writer->setWriteDirectory(dir.path()));
    writer->startRecording();
    QByteArray all;
    for (int i = 0; i < 50; ++i) {
        const QByteArray frame = novatel(QByteArray::number(i));
        writer->showBinaryMessage(frame);
        all += frame;
    }
    const QString name = writer->fileName();
    if (end.startsWith("stop"))
        writer->stopRecording();
    if (end == "stop")
        QVERIFY(writer->fileIsOpen());
    if (end == "after")
        QVERIFY(QMetaObject::invokeMethod(writer.get(), "stopRecordingAfter"));
    if (end.endsWith("frame"))
        writer->showBinaryMessage(novatel("late"));
    if (end == "destroy")
        writer.reset();
    // No pause for events here: the timer plays no part.
    QCOMPARE(readAll(name), all);
}

void TstFileWriters::ubloxStatisticsLine()
{
    QCOMPARE(UbloxMessageFileWriter::checksumErrorsLine(3, 10, 20, 1, 2, 1500),
             QStringLiteral("CS Errors: 3  UBX_RXM_RAWX : 10 (bad-1)   UBX_RXM_SFRBX: 20 (bad-2)  Time elapsed: 1500 ms"));
    // The reader never opens the statistics file, so handing the statistics over writes nothing.
    QTemporaryDir dir;
    UbloxMessageFileWriter writer;
    QVERIFY(writer.setWriteDirectory(dir.path()));
    writer.showChecksumErrors(1, 2, 3, 4, 5);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TstFileWriters::parsersThroughPresentersIntoFiles()
{
    QTemporaryDir dir;
    NovatelBinaryMessageParser np;
    HemisphereBinaryMessageParser hp;
    UbloxBinaryMessageParser up;
    NovatelMessageFileWriter nw;
    HemisphereMessageFileWriter hw;
    UbloxMessageFileWriter uw;
    NovatelMessageParserPresenter npr(&np);
    HemisphereMessageParserPresenter hpr(&hp);
    UbloxMessageParserPresenter upr(&up);
    npr.attachView(&nw);
    hpr.attachView(&hw);
    upr.attachView(&uw);
    for (MessageFileWriter *w : {static_cast<MessageFileWriter *>(&nw), static_cast<MessageFileWriter *>(&hw),
                                 static_cast<MessageFileWriter *>(&uw)}) {
        QVERIFY(w->setWriteDirectory(dir.path()));
        w->startRecording();
    }
    const QByteArray n1 = novatel("aaa"), n2 = novatel("bbbb");
    const QByteArray h1 = hemisphere(1, "cc");
    const QByteArray u1 = ubx(0x02, 0x15, "dd"), other = ubx(0x01, 0x07, "ee");
    const QByteArray stream = n1 + h1 + other + u1 + n2 + QByteArray("$GPRMC,x*00\r\n");
    for (BinaryMessageParser *p : {static_cast<BinaryMessageParser *>(&np), static_cast<BinaryMessageParser *>(&hp),
                                   static_cast<BinaryMessageParser *>(&up)})
        p->parseBinaryMessage(stream);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(nw.fileName()), n1 + n2, kOnDiskMs);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(hw.fileName()), h1, kOnDiskMs);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(uw.fileName()), u1, kOnDiskMs);
}

void TstFileWriters::novatelForm_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("text");
    QTest::newRow("sync and header length") << hex("AA44121C") << " aa 44 12 1c";
    QTest::newRow("zero and high bytes") << hex("00FF0A") << " 00 ff 0a";
    QTest::newRow("empty") << QByteArray() << "";
}

void TstFileWriters::novatelForm()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, text);
    QCOMPARE(NovatelMessageParserForm::hexText(frame), text);
    if (frame.isEmpty())
        return;

    NovatelMessageParserForm form;
    QCOMPARE(form.objectName(), QStringLiteral("NovatelMessageParserForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form"));
    QCOMPARE(form.size(), QSize(443, 322));
    QVERIFY(form.findChild<QGridLayout *>("gridLayout"));
    QCOMPARE(form.findChild<QTextEdit *>("textEdit"), form.textEdit());
    form.showBinaryMessage(frame);
    form.showBinaryMessage(hex("01"));
    QCOMPARE(form.textEdit()->toPlainText(), text + QStringLiteral("\n 01"));
}

QTEST_MAIN(TstFileWriters)
#include "tst_filewriters.moc"
