#include "fixwatch/comportdatareader.h"
#include "fixwatch/hemispheremessagefilewriter.h"
#include "fixwatch/mainwindow.h"
#include "fixwatch/mainwindowform.h"
#include "fixwatch/hemispherebinarymessageparser.h"
#include "fixwatch/novatelbinarymessageparser.h"
#include "fixwatch/ubloxbinarymessageparser.h"
#include "fixwatch/novatelmessagefilewriter.h"
#include "fixwatch/parserconnector.h"
#include "fixwatch/pserial.h"
#include "fixwatch/startup.h"
#include "fixwatch/ubloxmessagefilewriter.h"

#include "filesizelimit.h"
#include "gnssframes.h"
#include "ptypair.h"
#include "tests/common/oddfiles.h"
#include "tests/common/testmounts.h"

#include <QElapsedTimer>

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>


using namespace fixwatch;
using namespace gnsstest;

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QByteArray contentOf(const QString &folder, const QString &suffix)
{
    for (const QString &name : filesIn(folder))
        if (name.endsWith(suffix)) {
            QFile f(QDir(folder).filePath(name));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
    return QByteArray();
}

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A frame reaches its file within the writer's flush interval; a loaded machine gets five times.
constexpr int kOnDiskMs = 5 * MessageFileWriter::flushIntervalMs;
// A frame over the pseudo-terminal reaches its file through the serial thread as well.
constexpr int kOverLineMs = 5000;

// The NovAtel frames of the session cases, by number; "12" is frames 1 and 2 back to back.
QByteArray numberedFrames(const QString &numbers)
{
    QByteArray frames;
    for (const QChar c : numbers)
        frames += novatel(QByteArray("frame ") + c.toLatin1());
    return frames;
}

// The writers hold the folder before (Write on and off into it), and then folder is chosen: a
// frame recorded anywhere but in folder went where it was not asked to.
bool chosenAfterAnother(MainWindow &w, const QString &before, const QString &folder)
{
    w.setRecordingFolder(before);
    w.form()->write_Button->click();
    w.form()->write_Button->click();
    w.setRecordingFolder(folder);
    return w.novatelWriter()->writeDirectory() == before && w.recordingFolder() == folder;
}

// The names of the recording files the program folder holds (a refused folder must not send
// the frames there).
QStringList recordingsInProgramFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).entryList({"*.gps", "*.hsp", "*.ubx"}, QDir::Files);
}

// The three receiver families, each with a frame of its own kind: number n and body b (a
// u-blox frame is RXM-RAWX or, for odd n, RXM-SFRBX, both recorded).
struct Family
{
    const char *name;
    const char *suffix;
    // Where the frame's length field stands, and the bytes of a frame beside its body.
    int lengthAt;
    int besideBody;
    QByteArray (*frame)(int n, const QByteArray &b);
};

const Family families[] = {
    {"u-blox", ".ubx", 4, 8, [](int n, const QByteArray &b) { return ubx(0x02, n % 2 ? 0x13 : 0x15, b); }},
    {"$BIN", ".hsp", 6, 12, [](int n, const QByteArray &b) { return hemisphere(quint16(n), b); }},
    {"NovAtel", ".gps", 8, 32, [](int, const QByteArray &b) { return novatel(b); }},
};

// The whole of the status line's text is on the screen: no line of it wider than the line, all
// its lines within the line's height, and the line within the window.
bool statusReadable(MainWindow &w)
{
    const QLabel *line = w.statusLine();
    if (!line || !line->isVisible() || line->text() != w.statusText())
        return false;
    const QRect inWindow(line->mapTo(&w, QPoint(0, 0)), line->size());
    return line->wordWrap() && line->minimumSizeHint().width() <= line->width()
           && line->heightForWidth(line->width()) <= line->height() && w.rect().contains(inWindow);
}

bool pressOn(MainWindow &w, QObject *target)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    return w.eventFilter(target, &press);
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initialForm();
    void startUpHelpers_data();
    void startUpHelpers();
    void styleSheetFiles_data();
    void styleSheetFiles();
    void connectWithoutPortPopsBack_data();
    void connectWithoutPortPopsBack();
    void connectRecordDisconnectOverPty();
    void writeWhileDisconnected();
    void endingKeepsWhatCameWhole_data();
    void endingKeepsWhatCameWhole();
    void writeOffDuringAFrame_data();
    void writeOffDuringAFrame();
    void sessions_data();
    void sessions();
    void folderChosen_data();
    void folderChosen();
    void folderSpoiledBeforeWrite_data();
    void folderSpoiledBeforeWrite();
    void folderFailsWhileRecording_data();
    void folderFailsWhileRecording();
    void writeFailureShown();
    void statusTellsWhatHolds_data();
    void statusTellsWhatHolds();
    void portListRefresh_data();
    void portListRefresh();
    void parserConnector();
};

void TstMainWindow::initialForm()
{
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Fixwatch"));
    QCOMPARE(ui->setPort_Label->text(), QStringLiteral("Set port:"));
    QCOMPARE(ui->setSpeed_Label->text(), QStringLiteral("Set speed:"));
    QCOMPARE(ui->saveTo_label->text(), QStringLiteral("Save to:"));
    QCOMPARE(ui->gnssSerial_ComboBox->count(), 0);
    QCOMPARE(ui->gnssSerial_ComboBox->objectName(), QLatin1String(MainWindow::portComboName));
    QStringList speeds;
    for (int i = 0; i < ui->gnssSerialSpeed_ComboBox->count(); ++i)
        speeds << ui->gnssSerialSpeed_ComboBox->itemText(i);
    QCOMPARE(speeds, QStringList({"115200", "230400", "460800", "921600"}));
    QCOMPARE(ui->gnssSerialSpeed_ComboBox->currentText(), QStringLiteral("115200"));
    QVERIFY(!ui->gnssSerialSpeed_ComboBox->isEditable());
    QVERIFY(ui->connect_Button->isCheckable());
    QVERIFY(!ui->connect_Button->isChecked());
    QCOMPARE(ui->connect_Button->text(), QStringLiteral("Connect"));
    QCOMPARE(ui->selectExistingDirectory_Button->text(), QStringLiteral("Save To"));
    QVERIFY(!ui->selectExistingDirectory_Button->isCheckable());
    QVERIFY(ui->write_Button->isCheckable());
    QCOMPARE(ui->write_Button->text(), QStringLiteral("Write"));
    QVERIFY(!ui->connect_Button->icon().isNull());
    QVERIFY(!ui->selectExistingDirectory_Button->icon().isNull());
    QVERIFY(!ui->write_Button->icon().isNull());
    QCOMPARE(ui->writeDirectory_label->text(), QCoreApplication::applicationDirPath() + "/data");
    QCOMPARE(w.recordingFolder(), QCoreApplication::applicationDirPath() + "/data");
    // Nothing is made before recording is first switched on.
    const P_SerialSettings s = w.serialSettings();
    QCOMPARE(s.baudRate, 115200);
    QCOMPARE(s.dataBits, 8);
    QCOMPARE(s.parity, 0);
    QCOMPARE(s.stopBits, 1);
    QCOMPARE(s.flowControl, 0);
    QCOMPARE(w.serialThread()->settings().baudRate, 115200);
    QVERIFY(!w.serialThread()->isRunning());
}

void TstMainWindow::startUpHelpers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("plain") << QByteArray("QWidget {color: red;}") << true << "QWidget {color: red;}";
    QTest::newRow("cut at the first zero byte") << QByteArray("QLabel {}\0junk", 14) << true << "QLabel {}";
    QTest::newRow("Latin-1 text") << QByteArray("/* \xE9t\xE9 */") << true << QString::fromUtf8("/* été */");
    QTest::newRow("missing file") << QByteArray() << false << "";
}

void TstMainWindow::startUpHelpers()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    QFETCH(QString, sheet);
    QTemporaryDir dir;
    const QString name = dir.filePath("fix_watch_skin.qss");
    if (present) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    bool ok = !present;
    QCOMPARE(readStyleSheet(name, &ok), sheet);
    QCOMPARE(ok, present);
    QCOMPARE(titleWithVersion("Fixwatch"), QStringLiteral("Fixwatch v.4.0.1.1"));
}

void TstMainWindow::styleSheetFiles_data()
{
    oddfiles::addRows();
}

// What stands in place of the style sheet: a pipe would hold up the start for ever, a file of
// gigabytes for minutes; both are passed over at once.
void TstMainWindow::styleSheetFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString name = dir.filePath("fix_watch_skin.qss");
    const QByteArray sheet("QWidget {color: red;}");
    QVERIFY(oddfiles::make(oddfiles::Kind(kind), name, sheet));
    // An empty or cut sheet is still a sheet.
    const oddfiles::Kind k = oddfiles::Kind(kind);
    QByteArray expected = taken ? sheet : QByteArray();
    if (k == oddfiles::Kind::Empty || k == oddfiles::Kind::Half) {
        taken = true;
        expected = sheet.left(k == oddfiles::Kind::Half ? sheet.size() / 2 : 0);
    }
    QElapsedTimer clock;
    clock.start();
    bool ok = !taken;
    const QString read = readStyleSheet(name, &ok);
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(ok, taken);
    QCOMPARE(read, QString::fromLatin1(expected));
}

// At start the port list is empty: Connect opens an empty name, which fails, and the button
// pops back out with everything else unchanged.
void TstMainWindow::connectWithoutPortPopsBack_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("said");
    QTest::newRow("no port chosen") << QString() << "No port chosen: choose one under \"Set port:\", then Connect.";
    const QString missing = QDir::temp().filePath("fixwatch-no-such-port");
    QTest::newRow("port that is not there")
        << missing << QStringLiteral("Cannot open %1 at 115200 baud: No such file or directory.").arg(missing);
}

// The button pops back out, and the window says why.
void TstMainWindow::connectWithoutPortPopsBack()
{
    QFETCH(QString, port);
    QFETCH(QString, said);
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    if (!port.isEmpty())
        ui->gnssSerial_ComboBox->addItem(port);
    ui->connect_Button->click();
    QVERIFY(!ui->connect_Button->isChecked());
    QCOMPARE(ui->connect_Button->text(), QStringLiteral("Connect"));
    QVERIFY(ui->gnssSerial_ComboBox->isEnabled());
    QVERIFY(ui->gnssSerialSpeed_ComboBox->isEnabled());
    QVERIFY(!w.serialThread()->isRunning());
    QCOMPARE(w.statusText(), said);
}

void TstMainWindow::connectRecordDisconnectOverPty()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString folder = dir.filePath("rec");
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    w.setRecordingFolder(folder);
    QCOMPARE(ui->writeDirectory_label->text(), folder);

    ui->write_Button->click();
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(w.novatelWriter()->recording());

    ui->connect_Button->click();
    QVERIFY(!w.statusText().isEmpty());
    ui->gnssSerial_ComboBox->addItem(pty.name());
    ui->gnssSerialSpeed_ComboBox->setCurrentIndex(2);
    ui->connect_Button->click();
    QVERIFY(ui->connect_Button->isChecked());
    QVERIFY(w.statusText().isEmpty());
    QCOMPARE(ui->connect_Button->text(), QStringLiteral("Disconnect"));
    QVERIFY(!ui->gnssSerial_ComboBox->isEnabled());
    QVERIFY(!ui->gnssSerialSpeed_ComboBox->isEnabled());
    QCOMPARE(w.serialSettings().baudRate, 460800);
    QCOMPARE(w.serialThread()->settings().baudRate, 460800);

    const QByteArray n1 = novatel(QByteArray(60, 'n'));
    const QByteArray h1 = hemisphere(94, QByteArray(40, 'h'));
    const QByteArray u1 = ubx(0x02, 0x15, QByteArray(30, 'u'));
    const QByteArray u2 = ubx(0x02, 0x13, QByteArray(20, 's'));
    const QByteArray text("$GPGGA,1,2,3*00\r\n");
    QVERIFY(pty.send(text + n1 + h1 + ubx(0x01, 0x07, "pvt") + u1 + text));
    QVERIFY(pty.send(u2 + n1));
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(folder).size(), 3, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(folder, ".gps"), n1 + n1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(folder, ".hsp"), h1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(folder, ".ubx"), u1 + u2, 5000);

    // Disconnect switches recording off with it; a later Connect does not switch it on.
    ui->connect_Button->click();
    QVERIFY(!ui->connect_Button->isChecked());
    QCOMPARE(ui->connect_Button->text(), QStringLiteral("Connect"));
    QVERIFY(ui->gnssSerial_ComboBox->isEnabled());
    QVERIFY(ui->gnssSerialSpeed_ComboBox->isEnabled());
    QVERIFY(!ui->write_Button->isChecked());
    QVERIFY(!w.novatelWriter()->recording());
    QVERIFY(!w.hemisphereWriter()->recording());
    QVERIFY(!w.ubloxWriter()->recording());
    QVERIFY(!w.serialThread()->isRunning());

    ui->connect_Button->click();
    QVERIFY(ui->connect_Button->isChecked());
    QVERIFY(!ui->write_Button->isChecked());
    QVERIFY(!w.novatelWriter()->recording());
}

// Write pressed while no port is open; each family's file is made by its first frame, so with
// only NovAtel frames there is one ".gps" file and nothing else.
void TstMainWindow::writeWhileDisconnected()
{
    QTemporaryDir dir;
    MainWindow w;
    w.setRecordingFolder(dir.path());
    w.form()->write_Button->click();
    QVERIFY(filesIn(dir.path()).isEmpty());
    const QByteArray n1 = novatel("first"), n2 = novatel("second");
    emit w.dataReader()->dataIsRead(n1 + n2.left(7));
    emit w.dataReader()->dataIsRead(n2.mid(7));
    const QStringList files = filesIn(dir.path());
    QCOMPARE(files.size(), 1);
    QVERIFY(files.at(0).endsWith(".gps"));
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".gps"), n1 + n2, kOnDiskMs);

    // Off: the next frame closes the file and is not in it.
    w.form()->write_Button->click();
    emit w.dataReader()->dataIsRead(novatel("third"));
    QVERIFY(!w.novatelWriter()->fileIsOpen());
    QCOMPARE(contentOf(dir.path(), ".gps"), n1 + n2);
}

void TstMainWindow::endingKeepsWhatCameWhole_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<bool>("disconnect");

    // Five frames, one whose length's high byte reads FF, then eight more: the line goes quiet.
    for (const Family &f : families) {
        QByteArray stream;
        QByteArray whole;
        for (int i = 0; i < 14; ++i) {
            QByteArray frame = f.frame(i, QByteArray(50 + i, char('a' + i)));
            if (i == 5)
                frame[f.lengthAt + 1] = char(0xFF);
            else
                whole += frame;
            stream += frame;
        }
        for (const bool disconnect : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(f.name, disconnect ? "Disconnect" : "Write off")))
                << QString::fromLatin1(f.suffix) << stream << whole << disconnect;
    }
}

// The serial thread has read the stream and handed it over (queued to the window), and the
// operator switches Write off or disconnects before the window has taken it: the file holds
// every frame that came whole, a damaged one before them notwithstanding.
void TstMainWindow::endingKeepsWhatCameWhole()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, whole);
    QFETCH(bool, disconnect);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    w.setRecordingFolder(dir.path());
    ui->write_Button->click();
    if (disconnect) {
        ui->gnssSerial_ComboBox->addItem(pty.name());
        ui->connect_Button->click();
        QVERIFY(ui->connect_Button->isChecked());
    }
    QThread *reading = QThread::create([&w, stream] { emit w.serialThread()->serialReceived(stream); });
    reading->start();
    QVERIFY(reading->wait(5000));
    delete reading;
    (disconnect ? ui->connect_Button : ui->write_Button)->click();
    QVERIFY(!w.ubloxWriter()->recording());
    QCOMPARE(contentOf(dir.path(), suffix), whole);
}

// A long frame is half way over the line when Write goes off; it is kept, not given up, and
// judged when its last byte comes by the Write state then: recorded when Write is on again,
// and with Write left off it closes the file (the closing state) without going into it.
void TstMainWindow::writeOffDuringAFrame_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("longFrame");
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<bool>("onAgain");

    // 2,248 bytes, as a receiver sends a long observation message.
    for (const Family &f : families) {
        QByteArray body(2248 - f.besideBody, 0);
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i * 7 + 3);
        const QByteArray longFrame = f.frame(2, body);
        const QByteArray first = f.frame(1, "before the long one");
        const QByteArray last = f.frame(3, "after the long one");
        for (const bool onAgain : {true, false})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(f.name, onAgain ? "Write off and on again" : "Write off for good")))
                << QString::fromLatin1(f.suffix) << first << longFrame << last << onAgain;
    }
}

void TstMainWindow::writeOffDuringAFrame()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, longFrame);
    QFETCH(QByteArray, last);
    QFETCH(bool, onAgain);
    QCOMPARE(longFrame.size(), 2248);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    const QList<MessageFileWriter *> writers{w.novatelWriter(), w.hemisphereWriter(), w.ubloxWriter()};
    const QList<BinaryMessageParser *> parsers{w.novatelParser(), w.hemisphereParser(), w.ubloxParser()};
    const int family = suffix == ".gps" ? 0 : suffix == ".hsp" ? 1 : 2;
    MessageFileWriter *writer = writers.at(family);
    BinaryMessageParser *parser = parsers.at(family);
    w.setRecordingFolder(dir.path());
    ui->gnssSerial_ComboBox->addItem(pty.name());
    ui->connect_Button->click();
    QVERIFY(ui->connect_Button->isChecked());
    ui->write_Button->click();

    // Runs from before the first frame came, so never short of the time since.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QVERIFY(pty.send(first));
    QTRY_VERIFY_WITH_TIMEOUT(writer->fileIsOpen() && fileBytes(writer->fileName()) == first, kOverLineMs);
    const QString recording = writer->fileName();
    // What the window has taken from the line.
    QSignalSpy chunks(w.dataReader(), &IDataReader::dataIsRead);
    const auto taken = [&chunks] {
        qsizetype n = 0;
        for (const QList<QVariant> &chunk : std::as_const(chunks))
            n += chunk.at(0).toByteArray().size();
        return n;
    };
    const int half = longFrame.size() / 2, more = longFrame.size() * 3 / 4;
    QVERIFY(pty.send(longFrame.left(half)));
    QTRY_COMPARE_WITH_TIMEOUT(taken(), half, kOverLineMs);
    ui->write_Button->click();
    QVERIFY(!writer->recording());
    // Bytes of the frame go on arriving while Write is off.
    QVERIFY(pty.send(longFrame.mid(half, more - half)));
    QTRY_COMPARE_WITH_TIMEOUT(taken(), more, kOverLineMs);
    if (onAgain) {
        // Only within the closing time does Write on go on in the same file.
        if (sinceFirst.elapsed() >= MessageFileWriter::closeDelayMs)
            QSKIP("the machine took longer than the closing time to get here");
        ui->write_Button->click();
    }
    QSignalSpy passedOn(parser, &BinaryMessageParser::parsingProcessIsFinished);
    QVERIFY(pty.send(longFrame.mid(more)));
    QTRY_COMPARE_WITH_TIMEOUT(passedOn.count(), 1, kOverLineMs);
    QCOMPARE(parser->lastMessage(), longFrame);
    // Come whole with Write off, the frame closes the file (the closing state) and is not in it.
    QCOMPARE(writer->fileIsOpen(), onAgain);
    QVERIFY(pty.send(last));
    QTRY_COMPARE_WITH_TIMEOUT(passedOn.count(), 2, kOverLineMs);
    QTRY_COMPARE_WITH_TIMEOUT(fileBytes(recording), onAgain ? first + longFrame + last : first, kOnDiskMs);
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(recording).fileName()});
}

// Steps: "f" a NovAtel frame over the line, in its file before the next step; "off", "on"
// Write; "quiet" the line stays quiet past the close delay; "move", "delete" the file of the
// last frame (moved to a folder of its own); "disc", "conn" Disconnect, Connect. The files of
// the recording folder in the order they were made, each with the frames it holds; and what
// the moved file holds.
void TstMainWindow::sessions_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("folder");
    QTest::addColumn<QString>("moved");

    QTest::newRow("quiet line after Write off: the next Write, a new file")
        << "f off quiet on f" << QStringList{"1", "2"} << "";
    QTest::newRow("quiet line, the file moved away") << "f off quiet move on f" << QStringList{"2"} << "1";
    QTest::newRow("quiet line, the file deleted") << "f off quiet delete on f" << QStringList{"2"} << "";
    QTest::newRow("off and on within the delay, frames flowing: the same file")
        << "f off on f f" << QStringList{"123"} << "";
    QTest::newRow("moved within the delay, then Write") << "f off move on f" << QStringList{"2"} << "1";
    QTest::newRow("deleted within the delay, then Write") << "f off delete on f" << QStringList{"2"} << "";
    QTest::newRow("moved while recording") << "f move f f" << QStringList{"23"} << "1";
    QTest::newRow("deleted while recording") << "f delete f" << QStringList{"2"} << "";
    QTest::newRow("Disconnect within the delay: the next Write, a new file")
        << "f disc conn on f" << QStringList{"1", "2"} << "";
}

void TstMainWindow::sessions()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, folder);
    QFETCH(QString, moved);
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir, elsewhere;
    const QString movedName = elsewhere.filePath("moved.gps");
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    NovatelMessageFileWriter *writer = w.novatelWriter();
    w.setRecordingFolder(dir.path());
    ui->gnssSerial_ComboBox->addItem(pty.name());
    ui->connect_Button->click();
    QVERIFY(ui->connect_Button->isChecked());
    ui->write_Button->click();

    QStringList made;
    int sent = 0;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        if (step == "f") {
            const QByteArray frame = numberedFrames(QString::number(++sent));
            QVERIFY(pty.send(frame));
            QTRY_VERIFY_WITH_TIMEOUT(writer->fileIsOpen() && fileBytes(writer->fileName()).endsWith(frame),
                                     kOverLineMs);
            if (!made.contains(writer->fileName()))
                made.append(writer->fileName());
        } else if (step == "off" || step == "on") {
            QCOMPARE(ui->write_Button->isChecked(), step == "off");
            ui->write_Button->click();
        } else if (step == "quiet") {
            QVERIFY(writer->fileIsOpen());
            QTRY_VERIFY_WITH_TIMEOUT(!writer->fileIsOpen(), int(MessageFileWriter::closeDelayMs) + 5000);
        } else if (step == "move") {
            QVERIFY(QFile::rename(made.last(), movedName));
        } else if (step == "delete") {
            QVERIFY(QFile::remove(made.last()));
        } else if (step == "disc") {
            ui->connect_Button->click();
            QVERIFY(!ui->connect_Button->isChecked());
            QVERIFY(!writer->fileIsOpen());
        } else {
            QCOMPARE(step, QStringLiteral("conn"));
            ui->connect_Button->click();
            QVERIFY(ui->connect_Button->isChecked());
        }
    }
    QStringList inFolder;
    for (const QString &name : std::as_const(made))
        if (QFileInfo::exists(name))
            inFolder.append(QString::fromLatin1(fileBytes(name)));
    QStringList expected;
    for (const QString &numbers : std::as_const(folder))
        expected.append(QString::fromLatin1(numberedFrames(numbers)));
    QCOMPARE(inFolder, expected);
    QCOMPARE(filesIn(dir.path()).size(), folder.size());
    if (!moved.isEmpty())
        QCOMPARE(fileBytes(movedName), numberedFrames(moved));
}

// A folder chosen for the recordings is made with every level missing, or refused at once with
// the reason: the label keeps the folder the files go to, and the recording goes there.
void TstMainWindow::folderChosen_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("why");

    QTest::newRow("nested, none of it there: made") << "new/a/b" << "" << "";
    QTest::newRow("a file") << "plain" << "" << "it is a file, not a folder";
    QTest::newRow("below a file") << "plain/sub" << "" << "%1/plain is a file, not a folder";
    QTest::newRow("read-only folder") << "ro" << "ro" << "Read-only file system";
    QTest::newRow("missing in a read-only folder") << "ro/sub/deeper" << "ro"
                                                   << "cannot make %1/ro/sub: Read-only file system";
}

void TstMainWindow::folderChosen()
{
    QFETCH(QString, chosen);
    QFETCH(QString, readOnly);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString before = dir.filePath("before");
    const QString folder = dir.filePath(chosen);
    QVERIFY(QDir().mkpath(before));
    QVERIFY(QDir().mkpath(dir.filePath("ro")));
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    testmounts::Mount mount;
    if (!readOnly.isEmpty() && !mount.readOnly(dir.filePath(readOnly)))
        QSKIP(qPrintable(mount.error()));
    const QStringList inProgramFolder = recordingsInProgramFolder();

    MainWindow w;
    w.setRecordingFolder(before);
    w.setRecordingFolder(folder);
    const QString shown = why.isEmpty() ? folder : before;
    QCOMPARE(w.form()->writeDirectory_label->text(), shown);
    QCOMPARE(w.recordingFolder(), shown);
    QCOMPARE(w.statusText(),
             why.isEmpty() ? QString()
                           : QStringLiteral("Cannot record into %1: %2").arg(folder, QString(why).replace("%1", dir.path())));

    w.form()->write_Button->click();
    QVERIFY(w.form()->write_Button->isChecked());
    const QByteArray n1 = novatel("where the label says");
    emit w.dataReader()->dataIsRead(n1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(shown, ".gps"), n1, kOnDiskMs);
    QCOMPARE(filesIn(shown).size(), 1);
    QCOMPARE(recordingsInProgramFolder(), inProgramFolder);
}

// The chosen folder changes before Write: one removed is made again; one that can no longer
// take the files refuses Write with the reason, and no frame is written anywhere.
void TstMainWindow::folderSpoiledBeforeWrite_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("why");
    QTest::newRow("removed: made again") << "remove" << "";
    QTest::newRow("replaced by a file") << "file" << "it is a file, not a folder";
    QTest::newRow("made read-only") << "read-only" << "Read-only file system";
}

void TstMainWindow::folderSpoiledBeforeWrite()
{
    QFETCH(QString, spoil);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString before = dir.filePath("before");
    const QString folder = dir.filePath("chosen/rec");
    MainWindow w;
    QVERIFY(chosenAfterAnother(w, before, folder));
    testmounts::Mount mount;
    if (spoil == "read-only") {
        if (!mount.readOnly(folder))
            QSKIP(qPrintable(mount.error()));
    } else {
        QVERIFY(QDir(dir.filePath("chosen")).removeRecursively());
        if (spoil == "file") {
            QVERIFY(QDir().mkpath(dir.filePath("chosen")));
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    const QStringList inProgramFolder = recordingsInProgramFolder();

    w.form()->write_Button->click();
    QCOMPARE(w.form()->write_Button->isChecked(), why.isEmpty());
    QCOMPARE(w.novatelWriter()->recording(), why.isEmpty());
    QCOMPARE(w.ubloxWriter()->recording(), why.isEmpty());
    QCOMPARE(w.statusText(),
             why.isEmpty() ? QString() : QStringLiteral("Cannot record into %1: %2").arg(folder, why));
    QCOMPARE(w.form()->writeDirectory_label->text(), folder);
    const QByteArray n1 = novatel("only where asked");
    emit w.dataReader()->dataIsRead(n1);
    if (why.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(folder, ".gps"), n1, kOnDiskMs);
    else
        // No file open, so nothing is held to be written later.
        QVERIFY(!w.novatelWriter()->fileIsOpen());
    QVERIFY(filesIn(before).isEmpty());
    QCOMPARE(recordingsInProgramFolder(), inProgramFolder);
}

// The folder fails while frames are recorded: the failure is shown with its cause, no frame
// goes anywhere else, and the program goes on.
void TstMainWindow::folderFailsWhileRecording_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("tail");
    QTest::newRow("folder removed") << false << "Cannot create %1/" << ".gps: No such file or directory";
    QTest::newRow("disk full") << true << "Recording stopped: %1/" << ": No space left on device";
}

void TstMainWindow::folderFailsWhileRecording()
{
    QFETCH(bool, full);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    QTemporaryDir dir;
    const QString before = dir.filePath("before");
    const QString folder = dir.filePath("rec");
    QVERIFY(QDir().mkpath(folder));
    testmounts::Mount mount;
    if (full && !mount.smallFileSystem(folder, 64 * 1024))
        QSKIP(qPrintable(mount.error()));
    MainWindow w;
    w.show();
    QVERIFY(chosenAfterAnother(w, before, folder));
    const QStringList inProgramFolder = recordingsInProgramFolder();
    w.form()->write_Button->click();
    const QByteArray n1 = novatel("first");
    emit w.dataReader()->dataIsRead(n1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(folder, ".gps"), n1, kOnDiskMs);
    const QString recording = w.novatelWriter()->fileName();

    QSignalSpy failures(w.novatelWriter(), &fixwatch::MessageFileWriter::writeFailed);
    if (full)
        QVERIFY(testmounts::fillUp(dir.filePath("rec/filler")));
    else
        QVERIFY(QDir(folder).removeRecursively());
    // Larger than what is left of the file's last page, which the full file system still holds.
    emit w.dataReader()->dataIsRead(novatel(QByteArray(8000, 's')));
    QTRY_VERIFY_WITH_TIMEOUT(!w.statusText().isEmpty(), kOnDiskMs);
    const QString message = w.statusText();
    QVERIFY2(message.startsWith(head.arg(folder)) && message.endsWith(tail), qPrintable(message));
    // Whole, its cause included, in the window as it opened.
    QTRY_VERIFY_WITH_TIMEOUT(statusReadable(w), kOnDiskMs);
    // Said once: the frames after it are not tried file by file, and say nothing more.
    for (int k = 0; k < 3; ++k)
        emit w.dataReader()->dataIsRead(novatel("after"));
    QCOMPARE(failures.count(), 1);
    if (full)
        QCOMPARE(fileBytes(recording), n1);
    QVERIFY(filesIn(before).isEmpty());
    QCOMPARE(recordingsInProgramFolder(), inProgramFolder);
    QCOMPARE(filesIn(folder).size(), full ? 2 : 0);
}

// A frame the disk cannot take stops that recording, and the window says why.
void TstMainWindow::writeFailureShown()
{
    QTemporaryDir dir;
    MainWindow w;
    w.setRecordingFolder(dir.path());
    w.form()->write_Button->click();
    const QByteArray u1 = ubx(0x02, 0x13, "sub");
    emit w.dataReader()->dataIsRead(u1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".ubx"), u1, kOnDiskMs);

    {
        const FileSizeLimit full(u1.size() + 2);
        QVERIFY(full.isSet());
        emit w.dataReader()->dataIsRead(ubx(0x02, 0x13, "lost"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.statusText().isEmpty(), kOnDiskMs);
    }

    const QString shown = w.statusText();
    QVERIFY2(shown.startsWith(QStringLiteral("Recording stopped: ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("only 2 of 12 bytes could be written: File too large")), qPrintable(shown));
    emit w.dataReader()->dataIsRead(u1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".ubx"), u1, kOnDiskMs);
}

// Steps, each with what the status line tells after it: "bad" a folder that is a file chosen,
// "good" another folder chosen; "spoil" the recording folder replaced by a file, "mend" the
// file taken away; "on", "off" Write; "frame" a NovAtel frame; "remove", "remake" the writer's
// folder; "full" a frame the disk cannot take; "badconn" Connect with no port; "conn", "disc"
// Connect, Disconnect. Told: "-" nothing, else the failure its text begins with.
void TstMainWindow::statusTellsWhatHolds_data()
{
    QTest::addColumn<QString>("steps");
    QTest::newRow("refused folder, then one accepted") << "bad:refused good:-";
    QTest::newRow("refused at Write, then accepted at Write") << "spoil:- on:refused mend:refused on:-";
    QTest::newRow("file not made, then made again")
        << "on:- frame:- remove:- frame:create remake:create frame:-";
    QTest::newRow("file not made, then a new session") << "on:- frame:- remove:- frame:create off:create on:-";
    QTest::newRow("disk full, then a new session") << "on:- frame:- full:stopped off:stopped on:-";
    QTest::newRow("disk full, then Disconnect and Connect")
        << "conn:- on:- frame:- full:stopped disc:stopped conn:-";
    QTest::newRow("port not opened: told until a port opens") << "badconn:port on:port conn:-";
    QTest::newRow("a refusal outlasts a file failure that passed")
        << "on:- frame:- remove:- frame:create bad:refused remake:refused frame:refused good:-";
    QTest::newRow("a file failure still holding outlasts a refusal that passed")
        << "on:- frame:- remove:- frame:create bad:refused good:create remake:create frame:-";
}

void TstMainWindow::statusTellsWhatHolds()
{
    QFETCH(QString, steps);
    const QMap<QString, QString> told{{"-", ""},
                                      {"refused", "Cannot record into "},
                                      {"create", "Cannot create "},
                                      {"stopped", "Recording stopped: "},
                                      {"port", "No port chosen"}};
    PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    const QString folder = dir.filePath("rec");
    MainWindow w;
    Ui::MainWindowForm *ui = w.form();
    NovatelMessageFileWriter *writer = w.novatelWriter();
    QSignalSpy failed(writer, &MessageFileWriter::writeFailed);
    QVERIFY(w.setRecordingFolder(folder));
    int sent = 0;
    for (const QString &step : steps.split(QLatin1Char(' '))) {
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        if (what == "bad") {
            QFile plain(dir.filePath("plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            QVERIFY(!w.setRecordingFolder(plain.fileName()));
        } else if (what == "good") {
            QVERIFY(w.setRecordingFolder(dir.filePath("other")));
        } else if (what == "spoil" || what == "remove") {
            QVERIFY(QDir(folder).removeRecursively());
            if (what == "spoil") {
                QFile f(folder);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        } else if (what == "mend") {
            QVERIFY(QFile::remove(folder));
        } else if (what == "remake") {
            QVERIFY(QDir().mkpath(folder));
        } else if (what == "on" || what == "off") {
            QCOMPARE(ui->write_Button->isChecked(), what == "off");
            ui->write_Button->click();
        } else if (what == "frame") {
            const QByteArray frame = novatel(QByteArray("frame ") + QByteArray::number(++sent));
            const int before = failed.count();
            emit w.dataReader()->dataIsRead(frame);
            // On its way to the file, the frame may find the file gone.
            if (writer->fileIsOpen())
                QTRY_VERIFY_WITH_TIMEOUT(failed.count() > before || fileBytes(writer->fileName()).endsWith(frame),
                                         kOnDiskMs);
        } else if (what == "full") {
            QVERIFY(writer->fileIsOpen());
            const int before = failed.count();
            const FileSizeLimit full(QFileInfo(writer->fileName()).size() + 2);
            QVERIFY(full.isSet());
            emit w.dataReader()->dataIsRead(novatel("lost"));
            QTRY_VERIFY_WITH_TIMEOUT(failed.count() > before, kOnDiskMs);
        } else if (what == "badconn") {
            QCOMPARE(ui->gnssSerial_ComboBox->count(), 0);
            ui->connect_Button->click();
            QVERIFY(!ui->connect_Button->isChecked());
        } else if (what == "conn") {
            if (ui->gnssSerial_ComboBox->count() == 0)
                ui->gnssSerial_ComboBox->addItem(pty.name());
            ui->connect_Button->click();
            QVERIFY(ui->connect_Button->isChecked());
        } else {
            QCOMPARE(what, QStringLiteral("disc"));
            ui->connect_Button->click();
            QVERIFY(!ui->connect_Button->isChecked());
        }
        const QString head = told.value(step.section(QLatin1Char(':'), 1));
        const QString shown = w.statusText();
        QVERIFY2(head.isEmpty() ? shown.isEmpty() : shown.startsWith(head),
                 qPrintable(QStringLiteral("after %1: \"%2\"").arg(step, shown)));
    }
}

void TstMainWindow::portListRefresh_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("selected port still present") << true;
    QTest::newRow("selected port gone") << false;
}

void TstMainWindow::portListRefresh()
{
    QFETCH(bool, present);
    const QStringList ports = PSerial::availablePortNames();
    if (present && ports.isEmpty())
        QSKIP("this machine lists no serial port");
    MainWindow w;
    QComboBox *combo = w.form()->gnssSerial_ComboBox;
    const QString chosen = present ? ports.last() : QStringLiteral("fixwatch-gone-port");
    combo->addItem(chosen);
    combo->setCurrentIndex(0);

    // Other events and other objects leave the list alone.
    QEvent other(QEvent::Enter);
    QVERIFY(!w.eventFilter(combo, &other));
    QVERIFY(!pressOn(w, w.form()->gnssSerialSpeed_ComboBox));
    QCOMPARE(combo->count(), 1);

    QVERIFY(!pressOn(w, combo));
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i)
        listed << combo->itemText(i);
    QCOMPARE(listed, ports);
    QCOMPARE(combo->currentText(), present ? chosen : QString());
}

void TstMainWindow::parserConnector()
{
    MainWindow w;
    ParserConnector *c = w.parserConnector();
    QCOMPARE(c->parserList().size(), 3);
    QCOMPARE(c->parserList().at(0), static_cast<BinaryMessageParser *>(w.novatelParser()));
    // Adding one again changes nothing; removing it stops its feed.
    c->addParser(w.novatelParser());
    QCOMPARE(c->parserList().size(), 3);
    c->removeParser(w.novatelParser());
    QCOMPARE(c->parserList().size(), 2);
    QTemporaryDir dir;
    w.setRecordingFolder(dir.path());
    w.form()->write_Button->click();
    emit w.dataReader()->dataIsRead(novatel("unheard") + hemisphere(1, "heard"));
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".hsp"), hemisphere(1, "heard"), kOnDiskMs);
    QVERIFY(contentOf(dir.path(), ".gps").isEmpty());
    c->removeParser(w.novatelParser());
    QCOMPARE(c->parserList().size(), 2);
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
