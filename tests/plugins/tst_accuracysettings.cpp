#include "plugins/accuracy/tanglesdialog.h"
#include "plugins/accuracy/tftermosettings.h"
#include "plugins/accuracy/ttheodolitedata.h"
#include "plugins/accuracy/ttheodolitesettings.h"

#include "tests/plugins/ptypeer.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QSerialPort>
#include <QtTest>

#include <memory>

// The settings of an accuracy test: the checking points and sensor of the angles dialog, the
// temperatures dialog, and the theodolite's reply, query and settings.

namespace {

// Long enough for the theodolite's thread to answer on a busy machine.
constexpr quint32 kShortReplyWaitMs = 300;
// For queries that no valid reply ends: every try fails whatever comes, and a reply that comes
// late is purged before the next try.
constexpr quint32 kInvalidReplyWaitMs = 50;

QStringList shown(const TAnglesDialog &d)
{
    QStringList texts;
    for (const QLineEdit *e : d.masACP)
        texts << e->text();
    return texts;
}

QStringList points(std::initializer_list<const char *> values)
{
    QStringList texts;
    for (const char *v : values)
        texts << QString::fromLatin1(v);
    while (texts.size() < 16)
        texts << QString();
    return texts;
}

} // namespace

class TstAccuracySettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void anglesShowTheirRow_data();
    void anglesShowTheirRow();
    void sixPoints();
    void pointValues_data();
    void pointValues();
    void cancelStoresLikeOk();
    void keysOtherThanNumbersAreDropped();
    void sensorsOfTheProgramType();
    void temperatures();
    void theodoliteReply_data();
    void theodoliteReply();
    void theodoliteQuery_data();
    void theodoliteQuery();
    void theodoliteLaterQuery_data();
    void theodoliteLaterQuery();
    void theodoliteWithoutPort();
    void theodoliteFailureWords_data();
    void theodoliteFailureWords();
    void theodoliteGone();
    void theodoliteSettings();
};

void TstAccuracySettings::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TstAccuracySettings::anglesShowTheirRow_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("sixPoints");
    QTest::newRow("heading") << 1
                             << points({"0.00", "30.00", "60.00", "90.00", "120.00", "150.00", "180.00", "210.00",
                                        "240.00", "270.00", "300.00", "330.00", "360.00"})
                             << false;
    QTest::newRow("pitch") << 2
                           << points({"0.00", "30.00", "60.00", "80.00", "100.00", "120.00", "150.00", "180.00",
                                      "210.00", "240.00", "260.00", "280.00", "300.00", "330.00", "360.00"})
                           << true;
    QTest::newRow("roll") << 3
                          << points({"0.00", "30.00", "60.00", "90.00", "120.00", "150.00", "180.00", "210.00",
                                     "240.00", "270.00", "300.00", "330.00", "360.00"})
                          << true;
}

void TstAccuracySettings::anglesShowTheirRow()
{
    QFETCH(int, angle);
    QFETCH(QStringList, texts);
    QFETCH(bool, sixPoints);
    TAnglesDialog d;
    d.ProgSetPoint = quint16(angle);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(shown(d), texts);
    QCOMPARE(d.btnSixPoints->isVisible(), sixPoints);
    QCOMPARE(d.timekalibr->value(), 30);
    QCOMPARE(d.TempSensor(), 0);
}

void TstAccuracySettings::sixPoints()
{
    TAnglesDialog d;
    d.ProgSetPoint = 2;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.SixPointsBtnWasClicked);
    QTest::mouseClick(d.btnSixPoints, Qt::LeftButton);
    QCOMPARE(shown(d), points({"0.00", "45.00", "90.00", "270.00", "315.00", "360.00"}));
    QCOMPARE(d.timekalibr->value(), 10);
    QVERIFY(d.SixPointsBtnWasClicked);
    // The table changes only when the dialog is left.
    QCOMPARE(d.BasicAccurAngles[1][3], 80.0f);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    const float want[16] = {0, 45, 90, 270, 315, 360, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    for (int i = 0; i < 16; ++i)
        QCOMPARE(d.BasicAccurAngles[1][i], want[i]);
    // The other angles keep their points; the flag is cleared at the next showing.
    QCOMPARE(d.BasicAccurAngles[2][3], 90.0f);
    d.show();
    QVERIFY(!d.SixPointsBtnWasClicked);
}

void TstAccuracySettings::pointValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("whole") << "45" << 45.0f;
    QTest::newRow("decimals") << "12.5" << 12.5f;
    QTest::newRow("negative") << "-30" << -30.0f;
    QTest::newRow("empty") << "" << 999.0f;
    QTest::newRow("sign only") << "-" << 999.0f;
    QTest::newRow("point only") << "." << 999.0f;
    QTest::newRow("two signs") << "1-2" << 999.0f;
}

void TstAccuracySettings::pointValues()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    TAnglesDialog d;
    d.ProgSetPoint = 3;
    d.show();
    d.masACP[4]->setText(text);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    QCOMPARE(d.BasicAccurAngles[2][4], value);
    // A stored 999 shows as an empty place.
    d.show();
    QCOMPARE(d.masACP[4]->text(), value == 999.0f ? QString() : TAnglesDialog::PointText(value));
}

void TstAccuracySettings::cancelStoresLikeOk()
{
    TAnglesDialog d;
    d.ProgSetPoint = 1;
    d.show();
    d.masACP[0]->setText(QStringLiteral("5"));
    d.masACP[15]->setText(QStringLiteral("355"));
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.BasicAccurAngles[0][0], 5.0f);
    QCOMPARE(d.BasicAccurAngles[0][15], 355.0f);
}

void TstAccuracySettings::keysOtherThanNumbersAreDropped()
{
    TAnglesDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QLineEdit *e = d.masACP[13];
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("1a2,x-.5 "));
    QCOMPARE(e->text(), QStringLiteral("12-.5"));
}

void TstAccuracySettings::sensorsOfTheProgramType()
{
    TAnglesDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QList<QAbstractButton *> items = d.rgTempSensor->buttons();
    QCOMPARE(items.size(), 9);
    QCOMPARE(d.rgTempSensor->button(0)->text(), QStringLiteral("Gyro X"));
    QCOMPARE(d.rgTempSensor->button(4)->text(), QStringLiteral("Acc Y"));
    QCOMPARE(d.rgTempSensor->button(8)->text(), QStringLiteral("Mag Z"));
    for (int id = 0; id < 9; ++id)
        QVERIFY(d.rgTempSensor->button(id)->isVisible());
    d.SetTempSensor(7);
    d.hide();
    d.ProgramType = 60;
    d.show();
    for (int id = 0; id < 9; ++id)
        QCOMPARE(d.rgTempSensor->button(id)->isVisible(), id < 6);
    QCOMPARE(d.TempSensor(), 0);
}

void TstAccuracySettings::temperatures()
{
    TFTermoSettings d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Temperature Settings"));
    QCOMPARE(d.MasTempSet.size(), 4);
    QStringList texts;
    for (const QLineEdit *e : d.MasTempSet)
        texts << e->text();
    QCOMPARE(texts, QStringList({"+25", "-40", "+70", "+25"}));
    // Escape does not leave it; OK does.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    d.TempSetName02->setText(QStringLiteral("-20"));
    QTest::mouseClick(d.TempSetOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.MasTempSet[1]->text(), QStringLiteral("-20"));
}

void TstAccuracySettings::theodoliteReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    // 123 + 45/60 + 30/3600 and 2 + 15/60
    QTest::newRow("whole reply") << QByteArray("A:123/45/30/2/15/0") << true << 123.758333 << 2.25;
    // Each part keeps its sign: 10 - 30/60.
    QTest::newRow("negative minutes") << QByteArray("A:10/-30/0/0/0/0") << true << 9.5 << 0.0;
    // 1 + 2/60 + 3/3600 and 4 + 5/60 + 6/3600
    QTest::newRow("seven fields") << QByteArray("A:1/2/3/4/5/6/7") << true << 1.0341667 << 4.085;
    QTest::newRow("line end after the last field") << QByteArray("A:123/45/30/2/15/0\r\n") << true << 123.758333 << 2.25;
    QTest::newRow("blanks around fields") << QByteArray("A: 90/ 0 /0/-1/0/ 36 \r\n") << true << 90.0 << -0.99;
    QTest::newRow("five fields") << QByteArray("A:1/2/3/4/5") << false << 0.0 << 0.0;
    QTest::newRow("empty last field") << QByteArray("A:1/2/3/4/5/") << false << 0.0 << 0.0;
    QTest::newRow("not a number") << QByteArray("A:1/2/x/4/5/6") << false << 0.0 << 0.0;
    QTest::newRow("not whole") << QByteArray("A:1.5/2/3/4/5/6") << false << 0.0 << 0.0;
    QTest::newRow("other start") << QByteArray("B:1/2/3/4/5/6") << false << 0.0 << 0.0;
    QTest::newRow("blank before the start") << QByteArray(" A:1/2/3/4/5/6") << false << 0.0 << 0.0;
    QTest::newRow("nothing") << QByteArray() << false << 0.0 << 0.0;
}

void TstAccuracySettings::theodoliteReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, valid);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    float h = -7, v = -7;
    QCOMPARE(TTheodoliteData::ParseReply(reply, h, v), valid);
    if (valid) {
        QVERIFY2(qAbs(double(h) - horizontal) < 1e-4, qPrintable(QString::number(h, 'f', 6)));
        QVERIFY2(qAbs(double(v) - vertical) < 1e-4, qPrintable(QString::number(v, 'f', 6)));
    }
}

void TstAccuracySettings::theodoliteQuery_data()
{
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<int>("requests");
    QTest::addColumn<bool>("error");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<bool>("ownWait");
    // A reply shorter than 30 bytes is taken once the try's wait is over: the first row waits
    // the query's own second, the others a shorter wait the theodolite still answers within.
    QTest::newRow("first reply") << QList<QByteArray>{"A:123/45/30/2/15/0\r\n"} << 1 << false << 123.758333
                                 << true;
    QTest::newRow("garbage, then a reply") << QList<QByteArray>{"A:1/2/x\r\n", "A:10/-30/0/0/0/0\r\n"} << 2 << false
                                           << 9.5 << false;
    // Three tries without a valid reply give no angle.
    QTest::newRow("garbage only") << QList<QByteArray>{"garbage\r\n"} << 3 << true << 0.0 << false;
    QTest::newRow("silence") << QList<QByteArray>{} << 3 << true << 0.0 << false;
}

void TstAccuracySettings::theodoliteQuery()
{
    QFETCH(QList<QByteArray>, replies);
    QFETCH(int, requests);
    QFETCH(bool, error);
    QFETCH(double, horizontal);
    QFETCH(bool, ownWait);
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    theodolite.setReplies(replies);
    TTheodoliteData t;
    QCOMPARE(t.ReplyWaitMs, quint32(1000));
    if (!ownWait)
        t.ReplyWaitMs = error ? kInvalidReplyWaitMs : kShortReplyWaitMs;
    t.SerialName = QStringLiteral(" ") + theodolite.slaveName() + QStringLiteral(" ");
    t.StopQuery();
    QCOMPARE(theodolite.requests(), 0);
    QVERIFY(!t.CanObtainData());
    t.Enabled = true;
    t.StartQuery();
    QElapsedTimer clock;
    clock.start();
    t.StopQuery();
    if (ownWait)
        QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    // The peer counts on a thread of its own, which a busy machine may wake after the query
    // has given up on it.
    QTRY_COMPARE_WITH_TIMEOUT(theodolite.requests(), requests, 10000);
    QCOMPARE(theodolite.received(), QByteArray(requests, 'A'));
    QCOMPARE(t.Error, error);
    QCOMPARE(t.CanObtainData(), !error);
    QVERIFY(qAbs(double(t.GetHorizontalAngle()) - horizontal) < 1e-4);
}

void TstAccuracySettings::theodoliteLaterQuery_data()
{
    QTest::addColumn<QList<QByteArray>>("replies");
    QTest::addColumn<bool>("answered");
    QTest::newRow("silence") << QList<QByteArray>{} << false;
    QTest::newRow("error text") << QList<QByteArray>{"E:ERROR 21\r\n"} << false;
    QTest::newRow("garbled") << QList<QByteArray>{"A:oops\r\n"} << false;
    QTest::newRow("answered") << QList<QByteArray>{"A:270/30/0/0/0/0\r\n"} << true;
}

// A query that got an angle, then one at the next point: only a reply to that query gives it
// an angle, never the one before's.
void TstAccuracySettings::theodoliteLaterQuery()
{
    QFETCH(QList<QByteArray>, replies);
    QFETCH(bool, answered);
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    theodolite.setReplies({"A:241/0/0/0/0/0\r\n"});
    TTheodoliteData t;
    t.Enabled = true;
    t.SerialName = theodolite.slaveName();
    t.ReplyWaitMs = kShortReplyWaitMs;
    t.StopQuery();
    QVERIFY(t.CanObtainData());
    QCOMPARE(t.GetHorizontalAngle(), 241.0f);
    theodolite.setReplies(replies);
    t.StopQuery();
    QCOMPARE(t.CanObtainData(), answered);
    QCOMPARE(t.Error, !answered);
    if (answered) {
        QCOMPARE(t.QueryError, QString());
        QCOMPARE(t.GetHorizontalAngle(), 270.5f);
    } else {
        QVERIFY2(t.QueryError.startsWith(QLatin1String("no ")) && t.QueryError.contains(theodolite.slaveName()),
                 qPrintable(t.QueryError));
    }
}

void TstAccuracySettings::theodoliteWithoutPort()
{
    TTheodoliteData t;
    t.Enabled = true;
    t.Error = false;
    t.SerialName = QStringLiteral("/nonexistent/ttyT");
    t.StopQuery();
    QVERIFY(t.Error);
    QVERIFY(!t.CanObtainData());
    QCOMPARE(t.QueryError, QStringLiteral("/nonexistent/ttyT cannot be opened: No such file or directory"));
}

// What a query without an angle says, for the operator to read in the end box: a garbled
// reply's bytes that would show as nothing or a box written \xHH (a backslash doubled), and a
// port another program holds said as in use.
void TstAccuracySettings::theodoliteFailureWords_data()
{
    QTest::addColumn<QByteArray>("reply"); // the theodolite's answer to every request
    QTest::addColumn<bool>("held"); // the port already open in another port object
    QTest::addColumn<QString>("said"); // %1: the port
    // Each garbled reply is a try's whole 30 bytes, so a try ends as soon as they come and the
    // wait can be generous; its first field is no number.
    const QString none = QStringLiteral("no valid reply on %1 to the request \"A\" in 3 tries of 10000 ms (the last: \"%2\")");
    const QByteArray fields = QByteArray("/0").repeated(10);
    QTest::newRow("DEL in the reply") << QByteArray("A:151\x7F" "15/0" + fields) << false
                                      << none.arg(QStringLiteral("%1"), QStringLiteral("A:151\\x7F15/0") + QLatin1String(fields));
    QTest::newRow("a CR inside, a byte beyond ASCII, a backslash")
        << QByteArray("A:1\r2\xB0/\\3/" + fields) << false
        << none.arg(QStringLiteral("%1"), QStringLiteral("A:1\\x0D2\\xB0/\\\\3/") + QLatin1String(fields));
    QTest::newRow("port held by another program")
        << QByteArray("A:241/0/0/0/0/0\r\n") << true << QStringLiteral("%1 cannot be opened: %1 is in use by another program");
}

void TstAccuracySettings::theodoliteFailureWords()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, held);
    QFETCH(QString, said);
    if (!held)
        QCOMPARE(reply.size(), 30);
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    theodolite.setReplies({reply});
    QSerialPort holder(theodolite.slaveName());
    if (held)
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
    TTheodoliteData t;
    t.Enabled = true;
    t.SerialName = theodolite.slaveName();
    t.ReplyWaitMs = 10000;
    t.StopQuery();
    QVERIFY(!t.CanObtainData());
    QCOMPARE(t.QueryError, said.arg(theodolite.slaveName()));
}

// The line hangs up while the query waits for the reply to its first request: the query ends
// at once, says so with the port, and keeps no angle of an earlier query for this one.
void TstAccuracySettings::theodoliteGone()
{
    PtyPeer theodolite;
    QVERIFY(theodolite.ok());
    TTheodoliteData t;
    t.Enabled = true;
    t.Error = false;
    t.HorizontalAngle = 12.5f;
    t.SerialName = theodolite.slaveName();
    // Long enough that a try left to its wait would show.
    t.ReplyWaitMs = 20000;
    std::unique_ptr<QThread> query(QThread::create([&t] { t.StopQuery(); }));
    query->start();
    QTRY_COMPARE_WITH_TIMEOUT(theodolite.requests(), 1, 10000);
    QElapsedTimer clock;
    clock.start();
    theodolite.hangUp();
    QVERIFY(query->wait(10000));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    const QString lost = QStringLiteral("Link to the device lost on %1: ").arg(theodolite.slaveName());
    QVERIFY2(t.QueryError.startsWith(lost) && t.QueryError.size() > lost.size(), qPrintable(t.QueryError));
    QVERIFY(t.Error);
    QVERIFY(!t.CanObtainData());
}

void TstAccuracySettings::theodoliteSettings()
{
    TTheodoliteSettings d;
    QCOMPARE(d.windowTitle(), QStringLiteral("Theodolite Settings"));
    TTheodoliteData t;
    t.SerialName = QStringLiteral("ttyOLD");
    d.TheodoliteSerial->setEditText(QStringLiteral("/dev/pts/77"));
    QCOMPARE(d.IsTheodoliteOutputUsed(), 0);
    d.ApplyTo(t);
    QVERIFY(!t.Enabled);
    QCOMPARE(t.SerialName, QStringLiteral("ttyOLD"));
    d.cbUTO->setChecked(true);
    QCOMPARE(d.IsTheodoliteOutputUsed(), qint32(-1));
    d.ApplyTo(t);
    QVERIFY(t.Enabled);
    QCOMPARE(t.SerialName, QStringLiteral("/dev/pts/77"));
}

QTEST_MAIN(TstAccuracySettings)
#include "tst_accuracysettings.moc"
