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

#include "gnssframes.h"
#include "ptypair.h"
#include "tests/common/oddfiles.h"
#include <QElapsedTimer>

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace fixwatch;
using namespace gnsstest;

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

// A frame reaches its file within the writer's flush interval; a loaded machine gets five times.
constexpr int kOnDiskMs = 5 * MessageFileWriter::flushIntervalMs;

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
    void folderThatCannotBeMade();
    void writeFailureShown();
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
    QCOMPARE(w.statusBar()->currentMessage(), said);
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

    ui->gnssSerial_ComboBox->addItem(pty.name());
    ui->gnssSerialSpeed_ComboBox->setCurrentIndex(2);
    w.statusBar()->showMessage(QStringLiteral("an earlier failure"));
    ui->connect_Button->click();
    QVERIFY(ui->connect_Button->isChecked());
    QVERIFY(w.statusBar()->currentMessage().isEmpty());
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
    struct Family
    {
        const char *name;
        const char *suffix;
        int lengthAt;
        QByteArray (*frame)(int);
    };
    const Family families[] = {
        {"u-blox", ".ubx", 4, [](int i) { return ubx(0x02, i % 2 ? 0x13 : 0x15, QByteArray(50 + i, char('a' + i))); }},
        {"$BIN", ".hsp", 6, [](int i) { return hemisphere(quint16(i), QByteArray(50 + i, char('a' + i))); }},
        {"NovAtel", ".gps", 8, [](int i) { return novatel(QByteArray(50 + i, char('a' + i))); }},
    };
    for (const Family &f : families) {
        QByteArray stream;
        QByteArray whole;
        for (int i = 0; i < 14; ++i) {
            QByteArray frame = f.frame(i);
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

// A recording folder two levels below anything existing cannot be made; the writers keep the
// folder they had and record there.
void TstMainWindow::folderThatCannotBeMade()
{
    QTemporaryDir dir;
    MainWindow w;
    w.setRecordingFolder(dir.path());
    w.form()->write_Button->click();
    w.form()->write_Button->click();
    w.setRecordingFolder(dir.filePath("missing/deeper"));
    w.form()->write_Button->click();
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
    QCOMPARE(w.novatelWriter()->writeDirectory(), dir.path());
    QCOMPARE(w.ubloxWriter()->writeDirectory(), dir.path());
    const QByteArray u1 = ubx(0x02, 0x13, "sub");
    emit w.dataReader()->dataIsRead(u1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".ubx"), u1, kOnDiskMs);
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

    // The file size limit of the process stands in for a full disk.
    struct rlimit old;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(u1.size() + 2);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    emit w.dataReader()->dataIsRead(ubx(0x02, 0x13, "lost"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.statusBar()->currentMessage().isEmpty(), kOnDiskMs);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    const QString shown = w.statusBar()->currentMessage();
    QVERIFY2(shown.startsWith(QStringLiteral("Recording stopped: ")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("only 2 of 12 bytes could be written")), qPrintable(shown));
    emit w.dataReader()->dataIsRead(u1);
    QTRY_COMPARE_WITH_TIMEOUT(contentOf(dir.path(), ".ubx"), u1, kOnDiskMs);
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
