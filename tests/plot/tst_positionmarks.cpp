// The round point marks of a plot, as the run tab's position plot draws them: a day of points
// a line draws no more discs than the device pixels they may show in, and no more than an
// hour's run of the same track, while the picture stays the one every disc drawn makes; a live
// run's repaint draws only the discs of the points that came since the last.

#include "app/runvistreltab.h"
#include "plot/plotmarks.h"
#include "plot/vistrelplot.h"

#include <QAction>
#include <QMenu>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

namespace {

constexpr int kDay = 86400;
constexpr int kHour = 3600;

// Positions, one a second, of the system (line 0) and the GNSS (line 1) solutions, in metres.
enum class Track {
    Laps,     // laps of a 200 m round course, ten minutes each, with a metre of noise
    Standing, // a device that stands, with a metre of noise
    Cloud     // every point anywhere in a square: the worst case, all over the area
};

QPointF positionAt(Track track, int second, int line, QRandomGenerator &noise)
{
    const double jitter = line == 0 ? 0.3 : 1.0;
    const double nx = (noise.generateDouble() - 0.5) * jitter, ny = (noise.generateDouble() - 0.5) * jitter;
    switch (track) {
    case Track::Laps: {
        const double a = 2 * M_PI * second / 600.0;
        return QPointF(100 * std::cos(a) + nx, 100 * std::sin(a) + ny);
    }
    case Track::Standing:
        return QPointF(nx, ny);
    case Track::Cloud:
        return QPointF(noise.generateDouble() * 200, noise.generateDouble() * 200);
    }
    return {};
}

// The position plot as the run tab makes it: discs only, a replot for every point, the system
// position in red and the GNSS position in cyan with discs of 4 pixels.
void makePositionPlot(VistrelPlot &plot)
{
    plot.setDrawingMode(VistrelPlot::DrawPoints);
    plot.addLine(QStringLiteral("Position Rel. (m)"), Qt::red, true, 4);
    plot.addLine(QStringLiteral("GNSS pos. (m)"), Qt::cyan, true, 4);
}

void feed(VistrelPlot &plot, Track track, int seconds, quint32 seed = 7)
{
    QRandomGenerator noise(seed);
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    for (int s = 0; s < seconds; ++s)
        for (int line = 0; line < 2; ++line)
            plot.addPoint(line, positionAt(track, s, line, noise));
    plot.calculateExtremums();
    plot.updatePlot();
}

// The seconds after a fed run, as the run tab adds them: a replot for each point.
void feedOn(VistrelPlot &plot, Track track, int from, int seconds, int lines = 2)
{
    QRandomGenerator noise(static_cast<quint32>(from));
    plot.setUpdateMode(VistrelPlot::UpdateEachPoint);
    for (int s = from; s < from + seconds; ++s)
        for (int line = 0; line < lines; ++line)
            plot.addPoint(line, positionAt(track, s, line, noise));
}

// A picture saved for a person to look at, named after the row that drew it.
void keepForAPerson(const QImage &image, const char *name)
{
    QDir().mkpath(QStringLiteral("gallery"));
    QString tag = QString::fromLatin1(QTest::currentDataTag());
    tag.replace(QStringLiteral(", "), QStringLiteral("-")).replace(QLatin1Char(' '), QLatin1Char('-'));
    image.save(QStringLiteral("gallery/%1-%2.png").arg(QLatin1String(name), tag));
}

QImage picture(VistrelPlot &plot)
{
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Two pictures of the same discs drawn in the same order, where one left out discs that later
// ones cover: they differ only where a disc's antialiased rim was tinted again, and off the
// rims in no more than a stray pixel (a disc left out for a later one centred in its pixel, up
// to a pixel away, may have shown a sliver by that one's rim).
void compareLooks(const QImage &a, const QImage &b)
{
    QCOMPARE(a.size(), b.size());
    auto distance = [](const QColor &p, const QColor &q) {
        return qMax(qAbs(p.red() - q.red()), qMax(qAbs(p.green() - q.green()), qAbs(p.blue() - q.blue())));
    };
    // A pixel on a rim has neighbours of another colour in the first picture.
    auto onRim = [&](int x, int y) {
        const QColor c = a.pixelColor(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (a.rect().contains(x + dx, y + dy) && distance(c, a.pixelColor(x + dx, y + dy)) > 48)
                    return true;
        return false;
    };
    int changed = 0, inside = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (distance(a.pixelColor(x, y), b.pixelColor(x, y)) > 48) {
                ++changed;
                inside += onRim(x, y) ? 0 : 1;
            }
    QVERIFY2(inside <= 4, qPrintable(QStringLiteral("%1 pixels changed, %2 off the rims").arg(changed).arg(inside)));
    QVERIFY2(changed <= a.width() * a.height() / 20, qPrintable(QStringLiteral("%1 pixels changed").arg(changed)));
}

// The device pixels of the plot area.
qint64 areaPixels(const VistrelPlot &plot)
{
    const QRectF a = plot.plotArea();
    const double ratio = plot.devicePixelRatioF();
    return qint64(std::ceil(a.width() * ratio) + 1) * qint64(std::ceil(a.height() * ratio) + 1);
}

// Discs drawn by a paint of the plot at a size, after the seconds of a track.
qint64 marksAfter(Track track, int seconds, const QSize &size)
{
    VistrelPlot plot;
    plot.resize(size);
    makePositionPlot(plot);
    feed(plot, track, seconds);
    (void)plot.grab();
    return plot.marksDrawn();
}

} // namespace

class TstPositionMarks : public QObject
{
    Q_OBJECT

private slots:
    void sieve_data();
    void sieve();
    void dayOfPointsDrawsBoundedMarks_data();
    void dayOfPointsDrawsBoundedMarks();
    void lastHourLooksTheSame_data();
    void lastHourLooksTheSame();
    void liveRunDrawsNewDiscsOnly_data();
    void liveRunDrawsNewDiscsOnly();
    void keptDiscsGoWithWhatShapedThem_data();
    void keptDiscsGoWithWhatShapedThem();
    void badPositionsAddNoPoint();
};

void TstPositionMarks::sieve_data()
{
    // Discs on a 100 x 100 area, taken from the last drawn back: the centres given in that order,
    // which of them show, and the discs' radius.
    QTest::addColumn<QVector<QPointF>>("centres");
    QTest::addColumn<QVector<bool>>("opaque");
    QTest::addColumn<QVector<bool>>("shows");
    QTest::addColumn<double>("radius");
    QTest::newRow("one disc") << QVector<QPointF>{{50.5, 50.5}} << QVector<bool>{true} << QVector<bool>{true} << 4.5;
    QTest::newRow("an older disc in the same pixel") << QVector<QPointF>{{50.2, 50.2}, {50.8, 50.7}}
                                                    << QVector<bool>{true, true} << QVector<bool>{true, false} << 4.5;
    QTest::newRow("two discs apart") << QVector<QPointF>{{20.5, 20.5}, {70.5, 70.5}} << QVector<bool>{true, true}
                                     << QVector<bool>{true, true} << 4.5;
    // A disc two pixels to the side peeks out beside the later one.
    QTest::newRow("an older disc half under") << QVector<QPointF>{{50.5, 50.5}, {52.5, 50.5}}
                                              << QVector<bool>{true, true} << QVector<bool>{true, true} << 4.5;
    // Ringed by later discs two pixels away on every side, the older one shows nowhere.
    QTest::newRow("an older disc covered all round")
        << QVector<QPointF>{{48.5, 48.5}, {50.5, 48.5}, {52.5, 48.5}, {48.5, 50.5}, {52.5, 50.5},
                            {48.5, 52.5}, {50.5, 52.5}, {52.5, 52.5}, {50.5, 50.5}}
        << QVector<bool>(9, true) << (QVector<bool>(8, true) << false) << 4.5;
    QTest::newRow("under a see-through disc") << QVector<QPointF>{{50.5, 50.5}, {50.5, 50.5}}
                                              << QVector<bool>{false, true} << QVector<bool>{true, true} << 4.5;
    QTest::newRow("far outside the area") << QVector<QPointF>{{-20, 50}, {50, 130}, {99 + 5.5, 50}}
                                          << QVector<bool>{true, true, true} << QVector<bool>{false, false, true} << 4.5;
    QTest::newRow("not a number") << QVector<QPointF>{{std::nan(""), 50}, {50, HUGE_VAL}}
                                  << QVector<bool>{true, true} << QVector<bool>{false, false} << 4.5;
    // Discs of radius 40, whose rows are wider than the map's words.
    QTest::newRow("wide discs, an older one half under")
        << QVector<QPointF>{{50.5, 50.5}, {70.5, 50.5}} << QVector<bool>{true, true} << QVector<bool>{true, true}
        << 40.0;
    QTest::newRow("wide discs, an older one covered all round")
        << QVector<QPointF>{{48.5, 48.5}, {50.5, 48.5}, {52.5, 48.5}, {48.5, 50.5}, {52.5, 50.5},
                            {48.5, 52.5}, {50.5, 52.5}, {52.5, 52.5}, {50.5, 50.5}}
        << QVector<bool>(9, true) << (QVector<bool>(8, true) << false) << 40.0;
}

void TstPositionMarks::sieve()
{
    QFETCH(QVector<QPointF>, centres);
    QFETCH(QVector<bool>, opaque);
    QFETCH(QVector<bool>, shows);
    QFETCH(double, radius);
    PlotMarkSieve sieve;
    sieve.reset(QSize(100, 100), radius);
    for (int i = 0; i < centres.size(); ++i)
        QVERIFY2(sieve.take(centres[i].x(), centres[i].y(), opaque[i]) == shows[i], qPrintable(QString::number(i)));
}

void TstPositionMarks::dayOfPointsDrawsBoundedMarks_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<QSize>("size");
    const QSize large = RunVistrelTab::largeGeometry(QSize(1270, 880)).size();
    const QSize tile = RunVistrelTab::tileGeometry(RunVistrelTab::PositionPlot).size();
    QTest::newRow("laps, large") << Track::Laps << large;
    QTest::newRow("laps, tile") << Track::Laps << tile;
    QTest::newRow("standing, large") << Track::Standing << large;
    QTest::newRow("cloud, large") << Track::Cloud << large;
    QTest::newRow("cloud, tile") << Track::Cloud << tile;
}

void TstPositionMarks::dayOfPointsDrawsBoundedMarks()
{
    QFETCH(Track, track);
    QFETCH(QSize, size);
    VistrelPlot plot;
    plot.resize(size);
    makePositionPlot(plot);
    feed(plot, track, kDay);
    QCOMPARE(plot.lines().at(0).points.size(), kDay);
    (void)plot.grab();
    const qint64 day = plot.marksDrawn();
    // At most one disc a device pixel of the area.
    QVERIFY2(day > 0 && day <= areaPixels(plot), qPrintable(QStringLiteral("%1 discs, %2 pixels").arg(day).arg(areaPixels(plot))));
    // A track that goes over the same ground draws about what an hour of it draws. Points all
    // over the area (a standing device's noise fills it, as the plot spans the points), what the
    // area holds: the discs that show lie side by side, each with some of its pixels its own.
    const qint64 hour = marksAfter(track, kHour, size);
    if (track == Track::Laps)
        QVERIFY2(day <= 2 * hour, qPrintable(QStringLiteral("%1 discs after a day, %2 after an hour").arg(day).arg(hour)));
    else
        QVERIFY2(day <= areaPixels(plot) / 4, qPrintable(QStringLiteral("%1 discs, %2 pixels").arg(day).arg(areaPixels(plot))));
}

void TstPositionMarks::lastHourLooksTheSame_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("seconds");
    const QSize large = RunVistrelTab::largeGeometry(QSize(1270, 880)).size();
    QTest::newRow("laps, large") << Track::Laps << large << kHour;
    QTest::newRow("standing, large") << Track::Standing << large << kHour;
    QTest::newRow("cloud, large") << Track::Cloud << large << kHour;
    QTest::newRow("laps, tile") << Track::Laps << RunVistrelTab::tileGeometry(RunVistrelTab::PositionPlot).size()
                                << kHour;
    // Discs enough to be laid down in bands of rows side by side.
    QTest::newRow("cloud, large, 4 h") << Track::Cloud << large << 4 * kHour;
}

void TstPositionMarks::lastHourLooksTheSame()
{
    // An hour of points drawn disc by disc, and drawn sieved: the discs left out lie under later
    // ones, so the pictures differ only where a disc's antialiased rim was tinted again.
    QFETCH(Track, track);
    QFETCH(QSize, size);
    QFETCH(int, seconds);
    auto draw = [&](bool sieved) {
        VistrelPlot::setColumnThinning(sieved);
        VistrelPlot plot;
        plot.resize(size);
        makePositionPlot(plot);
        feed(plot, track, seconds);
        const QImage image = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
        VistrelPlot::setColumnThinning(true);
        return qMakePair(image, plot.marksDrawn());
    };
    const auto every = draw(false), sieved = draw(true);
    QCOMPARE(every.second, qint64(2 * seconds));
    QVERIFY(sieved.second < every.second);
    keepForAPerson(sieved.first, "position-plot-hour");
    compareLooks(every.first, sieved.first);
}

void TstPositionMarks::liveRunDrawsNewDiscsOnly_data()
{
    QTest::addColumn<Track>("track");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lines");
    const QSize large = RunVistrelTab::largeGeometry(QSize(1270, 880)).size();
    const QSize tile = RunVistrelTab::tileGeometry(RunVistrelTab::PositionPlot).size();
    QTest::newRow("laps, large") << Track::Laps << large << 2;
    QTest::newRow("laps, tile") << Track::Laps << tile << 2;
    QTest::newRow("cloud, large") << Track::Cloud << large << 2;
    // No GNSS solution yet: its line stays empty.
    QTest::newRow("one line, laps, large") << Track::Laps << large << 1;
}

void TstPositionMarks::liveRunDrawsNewDiscsOnly()
{
    // After a day of points, each second's repaint draws that second's discs over the ones it
    // drew before, and the picture is the one a plot fed the same points at once draws.
    QFETCH(Track, track);
    QFETCH(QSize, size);
    QFETCH(int, lines);
    auto setUp = [&](VistrelPlot &plot) {
        plot.resize(size);
        makePositionPlot(plot);
        QRandomGenerator noise(7);
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        for (int s = 0; s < kDay; ++s)
            for (int line = 0; line < lines; ++line)
                plot.addPoint(line, positionAt(track, s, line, noise));
        plot.calculateExtremums();
        plot.updatePlot();
    };
    VistrelPlot live;
    setUp(live);
    (void)live.grab();
    QVERIFY(live.marksDrawn() > 2);
    constexpr int kSeconds = 10;
    for (int s = 0; s < kSeconds; ++s) {
        feedOn(live, track, kDay + s, 1, lines);
        (void)live.grab();
        QCOMPARE(live.marksDrawn(), qint64(lines));
    }
    VistrelPlot fresh;
    setUp(fresh);
    for (int s = 0; s < kSeconds; ++s)
        feedOn(fresh, track, kDay + s, 1, lines);
    QCOMPARE(fresh.lines().at(0).points.size(), kDay + kSeconds);
    const QImage shown = picture(live);
    keepForAPerson(shown, "position-plot-live-day");
    compareLooks(picture(fresh), shown);
}

void TstPositionMarks::keptDiscsGoWithWhatShapedThem_data()
{
    // What the plot is given between two repaints, after a paint of an hour of laps: the discs
    // drawn before no longer stand, and every disc is drawn anew.
    QTest::addColumn<QString>("change");
    QTest::newRow("cleared and fed again in the same view") << QStringLiteral("refill");
    QTest::newRow("a point beyond the view") << QStringLiteral("beyond");
    QTest::newRow("resized") << QStringLiteral("resize");
    QTest::newRow("a line hidden") << QStringLiteral("hide");
    QTest::newRow("oldest points let go") << QStringLiteral("bound");
}

void TstPositionMarks::keptDiscsGoWithWhatShapedThem()
{
    QFETCH(QString, change);
    const QSize size = RunVistrelTab::largeGeometry(QSize(1270, 880)).size();
    // Two corners every track here lies inside: they fix the view.
    auto anchor = [](VistrelPlot &plot) {
        plot.addPoint(0, QPointF(-150, -150));
        plot.addPoint(0, QPointF(250, 250));
    };
    auto apply = [&](VistrelPlot &plot) {
        if (change == QLatin1String("refill")) {
            // More points of another track inside the same corners: the kept discs would still
            // fit the view, the count and the first index.
            plot.clearPlot();
            anchor(plot);
            feed(plot, Track::Cloud, kHour + 5, 3);
        } else if (change == QLatin1String("beyond")) {
            feedOn(plot, Track::Laps, kHour, 1);
            plot.addPoint(0, QPointF(400, -300));
        } else if (change == QLatin1String("resize")) {
            plot.resize(size - QSize(37, 21));
        } else if (change == QLatin1String("hide")) {
            plot.menu()->actions().at(0)->trigger();
        } else {
            plot.setMaxPointCount(kHour - 100);
            feedOn(plot, Track::Laps, kHour, 1);
        }
    };
    auto setUp = [&](VistrelPlot &plot) {
        plot.resize(size);
        makePositionPlot(plot);
        anchor(plot);
        feed(plot, Track::Laps, kHour);
    };
    VistrelPlot live;
    setUp(live);
    (void)live.grab();
    apply(live);
    const QImage shown = picture(live);
    QVERIFY2(live.marksDrawn() > 2, qPrintable(QStringLiteral("%1 discs drawn").arg(live.marksDrawn())));
    VistrelPlot fresh;
    setUp(fresh);
    apply(fresh);
    compareLooks(picture(fresh), shown);
}

void TstPositionMarks::badPositionsAddNoPoint()
{
    VistrelPlot plot;
    makePositionPlot(plot);
    plot.addPoint(0, std::nan(""), 1);
    plot.addPoint(0, 1, HUGE_VAL);
    plot.addPoint(1, -HUGE_VAL, 0);
    plot.addPoint(0, 2, 3);
    QCOMPARE(plot.lines().at(0).points.size(), 1);
    QCOMPARE(plot.lines().at(1).points.size(), 0);
}

QTEST_MAIN(TstPositionMarks)
#include "tst_positionmarks.moc"
