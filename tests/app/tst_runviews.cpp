// The run tab's hand-painted views: the cockpit's instruments, the failure and warning
// balloons driven by records set in the kernel's decoder, the GNSS solution strip, and the 3D
// view where no OpenGL context can be had.

#include "app/gnssextendeddata.h"
#include "app/runvistrel3dmodel.h"
#include "app/runvistrelcockpit.h"
#include "app/runvistrelfailures.h"
#include "app/runvistrelwarnings.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "plot/fontscaler.h"
#include "tests/app/appfixture.h"
#include "tests/app/textrecorder.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QColor kBackground(10, 20, 30);
const QColor kBallSky("#3185ac");
const QColor kBallGround("#785d54");

void setBackground(PKernel &k)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::interfaceColour, quint8(kBackground.red()));
    s->setU8(ParamOffset::interfaceColour + 1, quint8(kBackground.green()));
    s->setU8(ParamOffset::interfaceColour + 2, quint8(kBackground.blue()));
}

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

QImage cockpit(double h, double p, double r, QSize size = QSize(600, 450))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    ModelAttitude a;
    a.heading = h;
    a.pitch = p;
    a.roll = r;
    RunVistrelCockpit::paintFrame(painter, size, kBackground, a);
    return image;
}

QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// The heading label nearest the top of the card (centre (100, 150)) at a heading.
QString topHeadingLabel(double heading)
{
    TextRecorder recorder(QSize(600, 450));
    QPainter p(&recorder);
    RunVistrelCockpit::drawHeadingIndicator(p, heading);
    p.end();
    const RecordedText *best = nullptr;
    for (const RecordedText &t : recorder.texts())
        if (!best || t.at.y() < best->at.y())
            best = &t;
    return best ? best->text : QString();
}

void setSample(PKernel &k, quint16 usw, quint32 skips = 0, quint16 seatex = 0)
{
    P_Data &c = k.data()->currentData;
    c.usw = usw;
    c.skippedBytes = skips;
    c.seatexStatus = seatex;
}

QStringList linesOf(const RunVistrelBalloon &b)
{
    QStringList out;
    for (const BalloonLine &l : b.lines())
        out << l.text;
    return out;
}

// How often the balloons poll where the case is about what they show, not when: every
// 20 ms in place of their own 500 ms, which balloonsPollTwiceASecond holds.
constexpr int kShortPollMs = 20;

void polledOften(RunVistrelBalloon &b)
{
    b.setPollBound(kShortPollMs);
}

// A run tab stand-in the balloons sit in.
struct Host
{
    PKernel kernel;
    QWidget tab;
    Host()
    {
        setBackground(kernel);
        tab.resize(900, 600);
        tab.show();
    }
};

} // namespace

class TstRunViews : public QObject
{
    Q_OBJECT

private slots:
    void cockpitPitchMovesTheBallDown();
    void cockpitRollTurnsTheBall();
    void cockpitHeadingLabelOnTop_data();
    void cockpitHeadingLabelOnTop();
    void cockpitFormat73FlipsPitch();
    void cockpitScalesByHeight();
    void cockpitWidgetReadsTheOutputRecord();
    void cockpitRepaintsWhenTheAnglesMove();

    void balloonsPollTwiceASecond();
    void balloonsQuietWithoutConditions();
    void failureLinesAndKeyFailure();
    void keyFailure_data();
    void keyFailure();
    void clickHidesUntilTheSetChanges();
    void warningLines_data();
    void warningLines();
    void balloonsFitTheirLines();
    void balloonPainting();

    void gnssStrip_data();
    void gnssStrip();
    void gnssStripPaints();

    void modelViewWithoutContext();
};

void TstRunViews::cockpitPitchMovesTheBallDown()
{
    // The inner ball's horizon lies on y = 250 level and 18 units lower at 10 degrees of pitch;
    // x = 300 is clear of the ladder and of the ball's lines near the horizon.
    const QImage level = cockpit(0, 0, 0);
    QCOMPARE(at(level, 300, 244), kBallSky);
    QCOMPARE(at(level, 300, 256), kBallGround);
    const QImage up = cockpit(0, 10, 0);
    QCOMPARE(at(up, 300, 262), kBallSky);
    QCOMPARE(at(up, 300, 274), kBallGround);
    // The aircraft symbol stays where it was.
    QCOMPARE(at(level, 300, 250), QColor("#ffd800"));
    QCOMPARE(at(up, 300, 250), QColor("#ffd800"));
}

void TstRunViews::cockpitRollTurnsTheBall()
{
    // Roll 30 turns the ball counter-clockwise: 107 units right of the centre the horizon rises
    // to 107 tan 30 = 62 units above it, so a point 15 units up is ground now, sky when level
    // (the point lies between the ground grid's lines).
    QCOMPARE(at(cockpit(0, 0, 0), 507, 235), kBallSky);
    QCOMPARE(at(cockpit(0, 0, 30), 507, 235), kBallGround);
    QCOMPARE(at(cockpit(0, 0, 30), 320, 280), kBallSky);
    // The roll scale turns with it, the pitch ladder labels stay upright.
    TextRecorder recorder(QSize(600, 450));
    QPainter p(&recorder);
    RunVistrelCockpit::drawAttitudeIndicator(p, 0, 30);
    p.end();
    bool sawRollLabel = false, sawLadderLabel = false;
    for (const RecordedText &t : recorder.texts()) {
        if (t.text == QLatin1String("+8")) {
            sawLadderLabel = true;
            QVERIFY(qAbs(t.rotation) < 0.01);
        }
        if (t.text == QLatin1String("-150")) {
            sawRollLabel = true;
            // The label sits on the ring turned 210 degrees from the top, then 30 back.
            QVERIFY(qAbs(std::remainder(t.rotation - 180.0, 360.0)) < 0.01);
        }
    }
    QVERIFY(sawRollLabel && sawLadderLabel);
}

void TstRunViews::cockpitHeadingLabelOnTop_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<QString>("label");
    QTest::newRow("north") << 0.0 << "N";
    QTest::newRow("east") << 90.0 << "E";
    QTest::newRow("west") << -90.0 << "W";
    QTest::newRow("south") << 180.0 << "S";
    QTest::newRow("120") << 120.0 << "120";
}

void TstRunViews::cockpitHeadingLabelOnTop()
{
    QFETCH(double, heading);
    QFETCH(QString, label);
    QCOMPARE(topHeadingLabel(heading), label);
}

void TstRunViews::cockpitFormat73FlipsPitch()
{
    P_Data d;
    std::memset(&d, 0, sizeof d);
    d.pitch = 10;
    d.slowSlotMask = 127;
    QCOMPARE(ModelFrame::attitude(d, 13).pitch, 10.0);
    QCOMPARE(ModelFrame::attitude(d, 73).pitch, -10.0);
    // Nose up from a format-73 device moves the ball up: the horizon 18 units above centre.
    const QImage image = cockpit(0, ModelFrame::attitude(d, 73).pitch, 0);
    QCOMPARE(at(image, 300, 226), kBallSky);
    QCOMPARE(at(image, 300, 238), kBallGround);
}

void TstRunViews::cockpitScalesByHeight()
{
    // 1200 x 450: the height allows 1.0, so the canvas keeps its size, anchored top left, and
    // the right half stays in the interface colour.
    const QImage wide = cockpit(0, 0, 0, QSize(1200, 450));
    const QImage plain = cockpit(0, 0, 0);
    QCOMPARE(wide.copy(0, 0, 600, 450), plain);
    for (int y = 0; y < 450; y += 7)
        for (int x = 601; x < 1200; x += 7)
            QCOMPARE(at(wide, x, y), kBackground);
    // Half the height halves the canvas.
    const QImage small = cockpit(0, 0, 0, QSize(600, 225));
    QCOMPARE(at(small, 150, 128), kBallGround);
    QCOMPARE(at(small, 150, 122), kBallSky);
    QCOMPARE(at(small, 400, 200), kBackground);
}

void TstRunViews::cockpitWidgetReadsTheOutputRecord()
{
    PKernel k;
    setBackground(k);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    RunVistrelCockpit view(&k);
    view.resize(600, 450);
    P_Data &out = k.data()->outputData;
    out.pitch = 10;
    out.slowSlotMask = 127;
    QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(at(image, 300, 274), kBallGround);
    QCOMPARE(at(image, 300, 262), kBallSky);
    // An incomplete record leaves the instruments level.
    out.slowSlotMask = 63;
    image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(at(image, 300, 244), kBallSky);
    QCOMPARE(at(image, 300, 256), kBallGround);
}

void TstRunViews::cockpitRepaintsWhenTheAnglesMove()
{
    // The timer paints a frame whenever the record's angles have moved since the last one.
    PKernel k;
    setBackground(k);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    P_Data &out = k.data()->outputData;
    out.slowSlotMask = 127;
    RunVistrelCockpit view(&k);
    view.resize(600, 450);
    PaintCounter paints;
    view.installEventFilter(&paints);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(paints.count > 0, 5000);
    for (const double pitch : {10.0, -5.0}) {
        const int before = paints.count;
        out.pitch = pitch;
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > before, 5000);
    }
    out.heading = 45;
    const int before = paints.count;
    QTRY_VERIFY_WITH_TIMEOUT(paints.count > before, 5000);
}

void TstRunViews::balloonsPollTwiceASecond()
{
    // Each balloon polls by itself, at its own pace: the k-th poll comes k half-seconds after
    // the balloon is made, less what a coarse timer may come early, and never seconds late.
    Host host;
    QElapsedTimer clock;
    clock.start();
    RunVistrelFailures failures(&host.kernel, &host.tab);
    RunVistrelWarnings warnings(&host.kernel, &host.tab);
    QList<qint64> failurePolls, warningPolls;
    connect(&failures, &RunVistrelFailures::enableFailuresIcon, this, [&] { failurePolls << clock.elapsed(); });
    connect(&warnings, &RunVistrelWarnings::enableWarningsIcon, this, [&] { warningPolls << clock.elapsed(); });
    QTRY_VERIFY_WITH_TIMEOUT(failurePolls.size() >= 3 && warningPolls.size() >= 3, 15000);
    const qint64 end = clock.elapsed();
    for (const QList<qint64> &polls : {failurePolls, warningPolls})
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(polls.at(k - 1) >= k * 450, qPrintable(QStringLiteral("poll %1 at %2 ms").arg(k).arg(polls.at(k - 1))));
    QVERIFY2(end < 10000, qPrintable(QString::number(end)));
}

void TstRunViews::balloonsQuietWithoutConditions()
{
    Host host;
    RunVistrelFailures failures(&host.kernel, &host.tab);
    polledOften(failures);
    RunVistrelWarnings warnings(&host.kernel, &host.tab);
    polledOften(warnings);
    QSignalSpy failuresIcon(&failures, &RunVistrelFailures::enableFailuresIcon);
    QSignalSpy warningsIcon(&warnings, &RunVistrelWarnings::enableWarningsIcon);
    // In every format, the Seatex ones included.
    for (int format : {13, 34, 71, 75, 2}) {
        host.kernel.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
        setSample(host.kernel, 0, 0, 10);
        failuresIcon.clear();
        warningsIcon.clear();
        // The timers poll by themselves.
        QVERIFY(failuresIcon.wait(5000));
        QTRY_VERIFY_WITH_TIMEOUT(!warningsIcon.isEmpty(), 5000);
        QCOMPARE(failuresIcon.first().first().toBool(), false);
        QCOMPARE(warningsIcon.first().first().toBool(), false);
        QVERIFY(!failures.isVisible());
        QVERIFY(!warnings.isVisible());
    }
}

void TstRunViews::failureLinesAndKeyFailure()
{
    Host host;
    host.kernel.settings()->setProgramType(96);
    RunVistrelFailures failures(&host.kernel, &host.tab);
    polledOften(failures);
    QSignalSpy icon(&failures, &RunVistrelFailures::enableFailuresIcon);
    QSignalSpy key(&failures, &RunVistrelFailures::keyFailureIsDetected);
    setSample(host.kernel, (1u << 2) | (1u << 5));
    QTRY_VERIFY_WITH_TIMEOUT(failures.isVisible(), 5000);
    QCOMPARE(linesOf(failures), (QStringList{"GYROS FAILURE!", "ELECTRONICS FAILURE!"}));
    QVERIFY(!icon.isEmpty());
    QCOMPARE(icon.last().first().toBool(), true);
    QVERIFY(!key.isEmpty());
    QCOMPARE(key.last().first().value<ushort>(), ushort(0x24));
    // Emitted at every poll while the failure lasts.
    const int before = int(key.size());
    QTRY_VERIFY_WITH_TIMEOUT(key.size() >= before + 2, 5000);
    // Clearing every bit hides the balloon at the next poll.
    setSample(host.kernel, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!failures.isVisible(), 5000);
    QCOMPARE(icon.last().first().toBool(), false);
}

void TstRunViews::keyFailure_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("stopOnFailure");
    QTest::addColumn<int>("usw");
    QTest::addColumn<bool>("raised");
    QTest::newRow("TELV GUI, no stop on failure") << 117 << 0 << 0x04 << false;
    QTest::newRow("TELV GUI, stop on failure") << 117 << 1 << 0x04 << true;
    QTest::newRow("other program, accelerometers") << 96 << 0 << 0x08 << true;
    QTest::newRow("electronics only") << 96 << 1 << 0x20 << false;
}

void TstRunViews::keyFailure()
{
    QFETCH(int, programType);
    QFETCH(int, stopOnFailure);
    QFETCH(int, usw);
    QFETCH(bool, raised);
    Host host;
    host.kernel.settings()->setProgramType(programType);
    host.kernel.settings()->setU8(ParamOffset::Stop_on_failure, quint8(stopOnFailure));
    RunVistrelFailures failures(&host.kernel, &host.tab);
    polledOften(failures);
    QSignalSpy icon(&failures, &RunVistrelFailures::enableFailuresIcon);
    QSignalSpy key(&failures, &RunVistrelFailures::keyFailureIsDetected);
    setSample(host.kernel, quint16(usw));
    QVERIFY(icon.wait(5000));
    QVERIFY(icon.wait(5000));
    QCOMPARE(!key.isEmpty(), raised);
}

void TstRunViews::clickHidesUntilTheSetChanges()
{
    Host host;
    RunVistrelFailures failures(&host.kernel, &host.tab);
    polledOften(failures);
    QSignalSpy icon(&failures, &RunVistrelFailures::enableFailuresIcon);
    setSample(host.kernel, 1u << 4);
    QTRY_VERIFY_WITH_TIMEOUT(failures.isVisible(), 5000);
    QTest::mouseClick(&failures, Qt::LeftButton);
    QVERIFY(!failures.isVisible());
    // The same set: stays hidden, the icon stays enabled.
    icon.clear();
    QVERIFY(icon.wait(5000));
    QVERIFY(icon.wait(5000));
    QVERIFY(!failures.isVisible());
    QCOMPARE(icon.last().first().toBool(), true);
    // A condition more: up again.
    setSample(host.kernel, (1u << 4) | (1u << 6));
    QTRY_VERIFY_WITH_TIMEOUT(failures.isVisible(), 5000);
    // Dismissed again and reopened from the status panel's icon.
    QTest::mouseClick(&failures, Qt::LeftButton);
    QVERIFY(!failures.isVisible());
    failures.show();
    QVERIFY(icon.wait(5000));
    QVERIFY(failures.isVisible());
}

void TstRunViews::warningLines_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("usw");
    QTest::addColumn<quint32>("skips");
    QTest::addColumn<int>("seatex");
    QTest::addColumn<QStringList>("lines");
    const QString rate = QStringLiteral("Angular rate is exceeded! ");
    QTest::newRow("bits 10 and 12") << 13 << 0x1400 << 0u << 0 << QStringList{rate + "XZ!"};
    QTest::newRow("all three axes") << 13 << 0x1C00 << 0u << 0 << QStringList{rate + "XYZ!"};
    QTest::newRow("field, temperature, voltages")
        << 13 << 0x6300 << 0u << 0
        << QStringList{"Large total magnetic field!", "Temperature is out of range!", "High input voltage!",
                       "Low input voltage!"};
    QTest::newRow("skips shown in full") << 13 << 0 << 4294967295u << 0 << QStringList{"Skips: 4294967295!"};
    for (int format : {34, 71, 75})
        QTest::addRow("Seatex status 11 in format %d", format)
            << format << 0 << 0u << 11 << QStringList{"Data are unstable!"};
    QTest::newRow("unstable line with another warning") << 71 << 0x0100 << 0u << 0
                                                        << QStringList{"Data are unstable!", "Low input voltage!"};
    QTest::newRow("angular rate before unstable") << 34 << 0x0800 << 0u << 11 << QStringList{rate + "Y!"};
    QTest::newRow("status 11 outside the Seatex formats shows an empty balloon") << 13 << 0 << 0u << 11 << QStringList{};
}

void TstRunViews::warningLines()
{
    QFETCH(int, format);
    QFETCH(int, usw);
    QFETCH(quint32, skips);
    QFETCH(int, seatex);
    QFETCH(QStringList, lines);
    Host host;
    host.kernel.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    RunVistrelWarnings warnings(&host.kernel, &host.tab);
    polledOften(warnings);
    QSignalSpy icon(&warnings, &RunVistrelWarnings::enableWarningsIcon);
    setSample(host.kernel, quint16(usw), skips, quint16(seatex));
    QTRY_VERIFY_WITH_TIMEOUT(warnings.isVisible(), 5000);
    QCOMPARE(icon.last().first().toBool(), true);
    QCOMPARE(linesOf(warnings), lines);
}

// Each balloon is as large as its present lines need: every text whole inside the body, the
// lines apart, and the bottom on the parent's bottom edge.
void TstRunViews::balloonsFitTheirLines()
{
    Host host;
    host.kernel.settings()->setU8(ParamOffset::outputDataFormat, 71);
    RunVistrelFailures failures(&host.kernel, &host.tab);
    polledOften(failures);
    RunVistrelWarnings warnings(&host.kernel, &host.tab);
    polledOften(warnings);
    // USW bits 7 and 15 (the OFC state) are nobody's.
    setSample(host.kernel, 0x8080);
    QSignalSpy icon(&warnings, &RunVistrelWarnings::enableWarningsIcon);
    QVERIFY(icon.wait(5000));
    QVERIFY(!failures.isVisible() && !warnings.isVisible());

    // Every condition of both, and the longest skip count.
    setSample(host.kernel, 0x7F7F, 4294967295u);
    QTRY_VERIFY_WITH_TIMEOUT(failures.isVisible() && warnings.isVisible(), 5000);
    QCOMPARE(failures.lines().size(), 7);
    QCOMPARE(warnings.lines().size(), 6);
    const QSize allFailures = failures.size();
    for (RunVistrelBalloon *b : {static_cast<RunVistrelBalloon *>(&failures), static_cast<RunVistrelBalloon *>(&warnings)}) {
        QFont font(QStringLiteral("Arial"), FontScaler::instance()->size(14));
        font.setWeight(QFont::Bold);
        font.setItalic(true);
        const QFontMetrics m(font, b);
        const QList<BalloonLine> lines = b->lines();
        for (int i = 0; i < lines.size(); ++i) {
            const QRect ink = m.boundingRect(lines.at(i).text).translated(15, lines.at(i).y);
            // Inside the body, which ends 10 pixels above the tail's tip.
            QVERIFY2(QRect(1, 1, b->width() - 2, b->height() - 12).contains(ink), qPrintable(lines.at(i).text));
            if (i > 0)
                QVERIFY(lines.at(i).y - lines.at(i - 1).y >= m.height());
        }
        QCOMPARE(b->geometry().bottom(), host.tab.rect().bottom());
    }

    // Fewer lines, a smaller balloon.
    setSample(host.kernel, 1u << 6);
    QTRY_COMPARE_WITH_TIMEOUT(linesOf(failures), QStringList{"GNSS RECEIVER FAILURE!"}, 5000);
    QVERIFY(failures.height() < allFailures.height());
    QCOMPARE(failures.geometry().bottom(), host.tab.rect().bottom());
    host.tab.resize(900, 400);
    failures.updatePosition();
    QCOMPARE(failures.geometry().bottom(), host.tab.rect().bottom());
}

void TstRunViews::balloonPainting()
{
    // The body in its own colour, the corners outside the tail in the run tab's, the lines in
    // the balloon's text colour at their baselines.
    QImage image(QSize(380, 180), QImage::Format_RGB32);
    const QList<BalloonLine> lines{{70, QStringLiteral("GYROS FAILURE!")}, {130, QStringLiteral("ELECTRONICS FAILURE!")}};
    QFont font(QStringLiteral("Arial"), 14, QFont::Bold, true);
    {
        QPainter p(&image);
        RunVistrelBalloon::paintBalloon(p, image.size(), kBackground, QColor("#a80005"), font, lines);
    }
    QCOMPARE(at(image, 300, 100), QColor("#e1e1ff"));
    QCOMPARE(at(image, 10, 178), kBackground);
    QCOMPARE(at(image, 300, 178), kBackground);
    const auto textIn = [&](int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            for (int x = 15; x < 300; ++x)
                if (at(image, x, y) == QColor("#a80005"))
                    return true;
        return false;
    };
    QVERIFY(textIn(55, 72));
    QVERIFY(textIn(115, 132));
    QVERIFY(!textIn(76, 110));
    TextRecorder recorder(image.size());
    {
        QPainter p(&recorder);
        RunVistrelBalloon::paintBalloon(p, image.size(), kBackground, QColor("#a80005"), font, lines);
    }
    QCOMPARE(recorder.texts().size(), 2);
    QCOMPARE(recorder.texts().at(1).at, QPointF(15, 130));
}

void TstRunViews::gnssStrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("extInfo");
    QTest::addColumn<int>("info");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("satellites");
    QTest::addColumn<bool>("uddItem");
    QTest::addColumn<QStringList>("texts");
    const QString type = QStringLiteral("GNSS position type: ");
    const QString iono = QStringLiteral("PSR Iono Correction: ");
    const QStringList full{type, "RTK (narr. int)", iono, "Multi-frq"};
    QTest::newRow("format 13, extended") << 13 << 1 << 0x35 << 0 << 9 << false << full;
    QTest::newRow("ext_info 0") << 13 << 0 << 0x35 << 0 << 9 << false << QStringList{type, iono};
    QTest::newRow("status bit 0") << 13 << 1 << 0x35 << 1 << 9 << false << QStringList{type, iono};
    QTest::newRow("status bit 1") << 13 << 1 << 0x35 << 2 << 9 << false << QStringList{type, iono};
    QTest::newRow("higher status bits do not count") << 13 << 1 << 0x35 << 0xFC << 9 << false << full;
    QTest::newRow("no satellites") << 13 << 1 << 0x35 << 0 << 0 << false << QStringList{type, iono};
    QTest::newRow("format 46 without item 54") << 46 << 1 << 0x35 << 0 << 9 << false << QStringList{};
    QTest::newRow("format 46 with item 54, ext_info 0") << 46 << 0 << 0x35 << 0 << 0 << true << full;
    QTest::newRow("position code 12") << 13 << 1 << 0x0C << 0 << 9 << false << QStringList{type, "", iono, "Default"};
    QTest::newRow("iono code 6") << 66 << 1 << 0x60 << 0 << 9 << false << QStringList{type, "Single point", iono, ""};
    QTest::newRow("format 2") << 2 << 1 << 0x35 << 0 << 9 << true << QStringList{};
}

void TstRunViews::gnssStrip()
{
    QFETCH(int, format);
    QFETCH(int, extInfo);
    QFETCH(int, info);
    QFETCH(int, status);
    QFETCH(int, satellites);
    QFETCH(bool, uddItem);
    QFETCH(QStringList, texts);
    PParam settings, data;
    settings.setU8(ParamOffset::outputDataFormat, quint8(format));
    data.setU8(ParamOffset::ext_info, quint8(extInfo));
    P_Data sample;
    std::memset(&sample, 0, sizeof sample);
    sample.gnssSolutionClass = quint8(info);
    sample.gnssInfoFlags = quint8(status);
    sample.gnssSolnSVs = quint8(satellites);
    UddContentFlags udd;
    if (uddItem)
        udd.setFromId(54);
    QStringList shown;
    for (const GnssStripText &t : GNSSExtendedData::texts(settings, data, sample, udd))
        shown << t.text;
    QCOMPARE(shown, texts);
}

void TstRunViews::gnssStripPaints()
{
    PKernel k;
    setBackground(k);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    k.dataParams()->setU8(ParamOffset::ext_info, 1);
    P_Data &out = k.data()->outputData;
    out.gnssSolutionClass = 0x35;
    out.gnssSolnSVs = 9;
    GNSSExtendedData strip(&k);
    QCOMPARE(strip.sizeHint(), QSize(586, 27));
    strip.resize(586 * 2, 30 * 2);
    TextRecorder recorder(strip.size());
    strip.render(&recorder);
    QCOMPARE(recorder.allTexts(), (QStringList{"GNSS position type: ", "RTK (narr. int)", "PSR Iono Correction: ",
                                                "Multi-frq"}));
    // The strip's 586 x 30 space is stretched over the widget.
    QCOMPARE(recorder.find(QStringLiteral("Multi-frq"))->at, QPointF(1002, 40));
    QCOMPARE(recorder.find(QStringLiteral("RTK (narr. int)"))->colour, QColor(Qt::white));
    QCOMPARE(recorder.find(QStringLiteral("GNSS position type: "))->colour, QColor(Qt::yellow));
    // Format 2: the background alone.
    k.settings()->setU8(ParamOffset::outputDataFormat, 2);
    const QImage image = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            QCOMPARE(at(image, x, y), kBackground);
}

void TstRunViews::modelViewWithoutContext()
{
    // Where no context can be made (the headless platform has no OpenGL) the view still reads
    // its attitude and holds empty models; shown, it paints the interface colour and then names
    // itself and why it draws nothing, framed like the panels.
    appfixture::AppFolder folder;
    PKernel k;
    setBackground(k);
    RunVistrel3DModel view(&k);
    view.resize(400, 300);
    QCOMPARE(view.movingModel().triangles, 0);
    QCOMPARE(view.movingModel().list, 0u);
    k.data()->outputData.slowSlotMask = 127;
    k.data()->outputData.heading = 45;
    QCOMPARE(view.currentAttitude().heading, 45.0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto picture = [&view] { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QTRY_COMPARE_WITH_TIMEOUT(at(picture(), 0, 150), QColor(Qt::yellow), 5000);
    QVERIFY(!view.hasContext());
    const QImage image = picture();
    QCOMPARE(at(image, 10, 10), kBackground);
    TextRecorder recorder(view.size());
    view.render(&recorder);
    QCOMPARE(recorder.allTexts(), (QStringList{"3D model", "(no OpenGL)"}));
}

QTEST_MAIN(TstRunViews)
#include "tst_runviews.moc"
