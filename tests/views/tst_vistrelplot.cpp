// The plot's model without a window, and the widget painted offscreen and driven by the mouse.

#include "plot/vistrelplotmodel.h"
#include "plot/vistrelplot.h"
#include "plot/vistrelplotlegend.h"
#include "plot/plotcolumnraster.h"
#include "plot/plotsummary.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <limits>
#include <cstring>

namespace {

bool hasColour(const QImage &image, const QRect &area, QColor c)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

// The top and bottom rows in each column of the area where the image differs from the empty
// plot: where a line left any colour, however light its antialiased edge.
QVector<QPair<int, int>> columnExtents(const QImage &image, const QImage &empty, const QRect &area)
{
    QVector<QPair<int, int>> out(image.width(), qMakePair(-1, -1));
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor a = image.pixelColor(x, y), b = empty.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 48) {
                if (out[x].first < 0)
                    out[x].first = y;
                out[x].second = y;
            }
        }
    return out;
}

// Zooms the plot as the operator zooms, by a left drag over the shown plot from one share of its
// width to another; false when the plot does not show or the view is wider than widest.
bool zoomByDrag(VistrelPlot &plot, double from, double to, double widest)
{
    plot.show();
    if (!QTest::qWaitForWindowExposed(&plot))
        return false;
    const double s = plot.scale(), W = plot.model().W, H = plot.model().H;
    auto at = [s](double lx, double ly) { return QPoint(qRound((lx + 120) * s), qRound((ly + 10) * s)); };
    QTest::mousePress(&plot, Qt::LeftButton, {}, at(W * from, 0));
    QTest::mouseMove(&plot, at(W * to, H));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, at(W * to, H));
    return plot.model().xRight - plot.model().xLeft <= widest;
}

// Feeds the samples to line 0 of the plot, as a summary that reads them again (adding what it
// reads to read, when given) or as kept points, and works out the plot's range.
void feedLine(VistrelPlot &plot, const QVector<double> &xs, const QVector<double> &ys, bool summarized,
              qint64 *read = nullptr)
{
    if (summarized) {
        auto summary = std::make_shared<PlotSummary>([&xs, &ys, read](qint64 from, qint64 to, qint64, double *x, double *y) {
            if (read)
                *read += to - from;
            std::copy(xs.constData() + from, xs.constData() + to, x);
            std::copy(ys.constData() + from, ys.constData() + to, y);
            return int(PlotSummary::kGiven);
        });
        for (int i = 0; i < xs.size(); ++i)
            summary->append(xs[i], ys[i]);
        plot.setLineSummary(0, summary);
    } else {
        for (int i = 0; i < xs.size(); ++i)
            plot.addPoint(0, xs[i], ys[i]);
    }
    plot.calculateExtremums();
    plot.updatePlot();
}

// The kept points of a line seen as the column runs see a line, searched by halving.
struct Kept
{
    const PlotPoints &p;
    double x(qint64 i) const { return p.x(i); }
    double y(qint64 i) const { return p.y(i); }
    void extent(qint64 g, qint64 h, PlotExtent &e) const { p.extent(g, h, e); }
    template <class Column>
    qint64 firstFrom(qint64 lo, qint64 hi, double c, Column col) const
    {
        while (lo < hi) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (col(p.x(mid)) < c)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};

} // namespace

class TstVistrelPlot : public QObject
{
    Q_OBJECT
private slots:
    void freshModel();
    void singlePointSitsInTheMiddle();
    void fixedRange_data();
    void fixedRange();
    void statistics_data();
    void statistics();
    void emptiedLineHasNoFigures_data();
    void emptiedLineHasNoFigures();
    void pointLimitDropsOneAtATime();
    void badPointsAreIgnored();
    void sampleFedWholeAsPointByPoint();
    void hiddenLinesKeepTheRange();
    void constantLinesInsideTheFrame_data();
    void constantLinesInsideTheFrame();

    void painting();
    void tickTexts_data();
    void tickTexts();
    void tickLabelsNeverOverlap_data();
    void tickLabelsNeverOverlap();
    void timerModeExtremesFollowEveryPoint();
    void columnThinningKeepsThePicture_data();
    void columnThinningKeepsThePicture();
    void denseAndSparseLinesKeepTheirOrder_data();
    void denseAndSparseLinesKeepTheirOrder();
    void storageGivesBackEveryValue_data();
    void storageGivesBackEveryValue();
    void linesShareOneAxis();
    void extentMatchesAWalk_data();
    void extentMatchesAWalk();
    void summaryDrawsEveryPoint_data();
    void summaryDrawsEveryPoint();
    void summaryLineKeepsThePicture_data();
    void summaryLineKeepsThePicture();
    void summaryStatisticsMatchTheKeptPoints_data();
    void summaryStatisticsMatchTheKeptPoints();
    void summariesShareTheirSpans();
    void bareAxesWhileNothingIsDrawn();
    void panMovesTheLinesAsDrawnAnew_data();
    void panMovesTheLinesAsDrawnAnew();
    void summaryReadAsCut_data();
    void summaryReadAsCut();
    void summaryAsksWholeWhatIsNotCut_data();
    void summaryAsksWholeWhatIsNotCut();
    void extentOfValuesAsOneByOne_data();
    void extentOfValuesAsOneByOne();
    void statisticsOfALongLine();
    void memoryLimitRefusesWhole();
    void zoomPanAndMenu();
    void menuHidesLineAndShrinksLegend();
    void legendPlaceAndClick();
    void legendKeepsOffTheAxisLabels_data();
    void legendKeepsOffTheAxisLabels();
    void legendTextsShowWhole_data();
    void legendTextsShowWhole();
    void legendFollowsTheWindowFont();
    void rebuildsDeleteActions();
    void savedVisibilities();
};

void TstVistrelPlot::freshModel()
{
    VistrelPlotModel m;
    m.resize(870, 870);
    QCOMPARE(m.xMin, 0.0);
    QCOMPARE(m.xMax, 0.0);
    QCOMPARE(m.xScale, 1.0);
    QCOMPARE(m.yScale, 1.0);
    m.addLine("a", Qt::red, true, 4);
    m.updateMapping();
    QVERIFY(m.isEmpty());
    QCOMPARE(m.xScale, 1.0);
}

void TstVistrelPlot::singlePointSitsInTheMiddle()
{
    VistrelPlotModel m;
    m.resize(800, 400);
    m.addLine("a", Qt::red, true, 4);
    m.addPoint(0, QPointF(3.0, 7.0));
    m.calculateExtremums();
    m.updateMapping();
    QCOMPARE(m.mapX(3.0), 400.0);
    QCOMPARE(m.mapY(7.0), 200.0);
    QCOMPARE(m.xLeft, 3.0);
    QCOMPARE(m.xRight, 3.0);
}

void TstVistrelPlot::fixedRange_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::newRow("visible line") << true << 1.0 << 5.0;
    QTest::newRow("every line hidden") << false << 0.0 << 0.0;
}

void TstVistrelPlot::fixedRange()
{
    QFETCH(bool, visible);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    VistrelPlot plot;
    plot.resize(1000, 600);
    plot.addLine("a", Qt::red, visible);
    plot.addPoint(0, 1, 10);
    plot.addPoint(0, 5, 20);
    plot.setFixedYRange(1.0 / 3.0, 2.0);
    plot.updatePlot();
    QCOMPARE(plot.model().xMin, xMin);
    QCOMPARE(plot.model().xMax, xMax);
    QCOMPARE(plot.model().yMin, double(float(1.0 / 3.0)));
    QCOMPARE(plot.model().yMax, 2.0);
}

void TstVistrelPlot::statistics_data()
{
    QTest::addColumn<QVector<double>>("ys");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("std");
    QTest::addColumn<double>("rms");
    QTest::newRow("constant") << QVector<double>{-0.1, -0.1, -0.1} << -0.1 << 0.0 << 0.1;
    QTest::newRow("two values") << QVector<double>{1, 3} << 2.0 << 1.0 << std::sqrt(5.0);
    QTest::newRow("one point") << QVector<double>{4} << 4.0 << 0.0 << 4.0;
}

void TstVistrelPlot::statistics()
{
    QFETCH(QVector<double>, ys);
    QFETCH(double, mean);
    QFETCH(double, std);
    QFETCH(double, rms);
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    for (int i = 0; i < ys.size(); ++i)
        m.addPoint(0, QPointF(i, ys.at(i)));
    m.calculateLineExtremums(0);
    const VistrelPlotLine &l = m.lines.first();
    QVERIFY(qAbs(l.mean - mean) < 1e-12);
    QCOMPARE(l.std, std); // exactly, for a constant line too
    QVERIFY(qAbs(l.rms - rms) < 1e-12);
}

void TstVistrelPlot::emptiedLineHasNoFigures_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("model");
    QTest::newRow("model: clear, then the empty line worked out") << int(VistrelPlot::UpdateByCaller) << true;
    QTest::newRow("plot replotting each point") << int(VistrelPlot::UpdateEachPoint) << false;
    QTest::newRow("plot replotting on its timer") << int(VistrelPlot::UpdateOnTimer) << false;
    QTest::newRow("plot worked out by its caller") << int(VistrelPlot::UpdateByCaller) << false;
}

// The figures of a line, and the legend's row, are those of the points it holds now: a line
// emptied for a new run or file shows none of the run before, and its next points' alone.
void TstVistrelPlot::emptiedLineHasNoFigures()
{
    QFETCH(int, mode);
    QFETCH(bool, model);
    auto figures = [](const VistrelPlotLine &l) {
        return QVector<double>{l.minX, l.maxX, l.minY, l.maxY, l.mean, l.std, l.rms};
    };
    const QVector<double> none(7, 0.0);
    if (model) {
        VistrelPlotModel m;
        m.addLine("a", Qt::red, true, 4);
        m.addPoint(0, QPointF(1, 200));
        m.addPoint(0, QPointF(2, 284));
        m.calculateExtremums();
        m.clearPoints();
        QCOMPARE(figures(m.lines.first()), none);
        m.calculateLineExtremums(0);
        QCOMPARE(figures(m.lines.first()), none);
        return;
    }
    VistrelPlot plot;
    plot.resize(800, 500);
    plot.setUpdateMode(mode);
    plot.setLegendVisible(true);
    plot.addLine("Gyro X", Qt::red);
    plot.addLine("Gyro Y", Qt::blue);
    plot.addPoint(0, 1, 200);
    plot.addPoint(0, 2, 284);
    plot.addPoint(1, 1, 7);
    plot.calculateExtremums();
    plot.updatePlot();
    auto cells = [&plot] {
        QStringList out;
        for (const VistrelPlotLegend::Text &t : plot.legend()->texts())
            if (!t.bold)
                out << t.text;
        return out;
    };
    QCOMPARE(cells(), (QStringList{"242.0000", "7.0000", "42.0000", "0.0000", "Gyro X", "Gyro Y"}));
    plot.clearPlot();
    QCOMPARE(figures(plot.lines().at(0)), none);
    QCOMPARE(figures(plot.lines().at(1)), none);
    QCOMPARE(cells(), (QStringList{"", "", "", "", "Gyro X", "Gyro Y"}));
    // Points again, on one line: its figures are theirs, the other line still shows none.
    plot.addPoint(0, 5, -1);
    plot.addPoint(0, 6, 1);
    plot.calculateExtremums();
    plot.updatePlot();
    QCOMPARE(figures(plot.lines().at(0)), (QVector<double>{5, 6, -1, 1, 0, 1, 1}));
    QCOMPARE(cells(), (QStringList{"0.0000", "", "1.0000", "", "Gyro X", "Gyro Y"}));
}

void TstVistrelPlot::pointLimitDropsOneAtATime()
{
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    for (int i = 0; i < 10; ++i)
        m.addPoint(0, QPointF(i, i));
    m.maxPointCount = 5;
    m.addPoint(0, QPointF(10, 10));
    QCOMPARE(m.lines.first().points.size(), 10);
    QCOMPARE(m.lines.first().points.first().x(), 1.0);
    m.addPoint(0, QPointF(11, 11));
    QCOMPARE(m.lines.first().points.size(), 10);
}

void TstVistrelPlot::badPointsAreIgnored()
{
    VistrelPlot plot;
    plot.resize(800, 600);
    plot.addLine("a", Qt::red);
    plot.addPoint(0, 0, 1);
    plot.addPoint(0, 1, 2);
    const double scale = plot.model().yScale;
    plot.addPoint(0, 2, std::nan(""));
    plot.addPoint(0, INFINITY, 3);
    plot.addPoint(7, 2, 3);  // no such line
    plot.addPoint(-1, 2, 3);
    QCOMPARE(plot.lines().first().points.size(), 2);
    QCOMPARE(plot.model().yScale, scale);
    QVERIFY(std::isfinite(plot.model().yOffset));
}

// A sample handed to the model whole keeps what point-by-point feeding keeps and drops what
// it drops, whether the lines are kept whole or summarized.
void TstVistrelPlot::sampleFedWholeAsPointByPoint()
{
    const int lineOf[] = {1, 0, 7, -1, 2};
    const double ys[][5] = {{1.0, 2.0, 3.0, 4.0, std::nan("")}, {-1.0, INFINITY, 3.0, 4.0, 5.0}};
    for (const bool summarized : {false, true}) {
        VistrelPlotModel one, whole;
        for (VistrelPlotModel *m : {&one, &whole}) {
            for (int l = 0; l < 3; ++l)
                m->addLine(QString::number(l), Qt::red, true, 4.0);
            if (summarized)
                m->beginSummaries([](int) { return PlotSummary::Reader(); });
        }
        for (int i = 0; i < 2; ++i) {
            int stored = 0;
            for (int k = 0; k < 5; ++k)
                stored += one.addPoint(lineOf[k], QPointF(i, ys[i][k])) ? 1 : 0;
            QCOMPARE(whole.addPoints(i, ys[i], 5, lineOf), stored);
        }
        QCOMPARE(whole.addPoints(std::nan(""), ys[0], 5, lineOf), 0);
        QCOMPARE(whole.addPoints(2, ys[0], 3), 3); // value k to line k
        QVERIFY(one.addPoint(0, QPointF(2, 1.0)) && one.addPoint(1, QPointF(2, 2.0)) && one.addPoint(2, QPointF(2, 3.0)));
        for (int l = 0; l < 3; ++l) {
            if (!summarized) {
                QCOMPARE(whole.lines.at(l).samples(), one.lines.at(l).samples());
                continue;
            }
            // A summary without a file reads nothing again: what it took is told by its sums.
            const PlotStats a = whole.lines.at(l).building->stats(), b = one.lines.at(l).building->stats();
            QCOMPARE(a.count, b.count);
            QCOMPARE(a.minX, b.minX);
            QCOMPARE(a.maxX, b.maxX);
            QCOMPARE(a.minY, b.minY);
            QCOMPARE(a.maxY, b.maxY);
            QCOMPARE(a.sum2, b.sum2);
        }
    }
}

void TstVistrelPlot::hiddenLinesKeepTheRange()
{
    VistrelPlotModel m;
    m.resize(800, 400);
    m.addLine("a", Qt::red, true, 4);
    m.addPoint(0, QPointF(0, 0));
    m.addPoint(0, QPointF(10, 5));
    m.calculateExtremums();
    m.updateMapping();
    m.lines[0].visible = false;
    m.updateMapping();
    QCOMPARE(m.xMax, 10.0);
    QCOMPARE(m.yMax, 5.0);
}

void TstVistrelPlot::constantLinesInsideTheFrame_data()
{
    QTest::addColumn<QVector<double>>("levels");
    // Two constant lines span the range between them: each lay on an edge of the frame.
    QTest::newRow("two constants") << QVector<double>{0.0, 5.0};
    QTest::newRow("three constants") << QVector<double>{-2.0, 1.0, 7.5};
    QTest::newRow("large codes") << QVector<double>{-8388608.0, 8388607.0};
    // One constant alone sits in the middle.
    QTest::newRow("one constant") << QVector<double>{9.80665};
}

// Every line of constant values is drawn inside the frame, a few pixels off its edges, where
// the eye finds it; on the frame it looked like an empty plot.
void TstVistrelPlot::constantLinesInsideTheFrame()
{
    QFETCH(QVector<double>, levels);
    VistrelPlot plot;
    plot.resize(1000, 600);
    const QImage empty = plot.grab().toImage();
    const QList<QColor> colours{QColor(200, 0, 0), QColor(0, 0, 200), QColor(0, 150, 0)};
    for (int i = 0; i < levels.size(); ++i) {
        plot.addLine(QString::number(i), colours.at(i));
        for (int k = 0; k < 20; ++k)
            plot.addPoint(i, k, levels.at(i));
    }
    const VistrelPlotModel &m = plot.model();
    const double s = plot.scale();
    for (int i = 0; i < levels.size(); ++i) {
        const double y = m.mapY(levels.at(i));
        QVERIFY2(y >= 0.05 * m.H && y <= 0.95 * m.H, qPrintable(QStringLiteral("line %1 at %2 of %3").arg(i).arg(y).arg(m.H)));
    }
    // On the screen: in the middle column, each line leaves its colour at its row.
    const QImage image = plot.grab().toImage();
    const QVector<QPair<int, int>> drawn = columnExtents(image, empty, image.rect());
    const int x = int((120 + m.W / 2) * s);
    for (int i = 0; i < levels.size(); ++i) {
        const int row = int((10 + m.mapY(levels.at(i))) * s);
        bool found = false;
        for (int y = row - 2; y <= row + 2 && !found; ++y) {
            const QColor a = image.pixelColor(x, y), b = empty.pixelColor(x, y);
            found = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 48;
        }
        QVERIFY2(found, qPrintable(QString::number(levels.at(i))));
    }
    QVERIFY(drawn.at(x).first > int(10 * s) + 2);
    QVERIFY(drawn.at(x).second < int((10 + m.H) * s) - 2);
}

void TstVistrelPlot::painting()
{
    VistrelPlot plot;
    plot.resize(1000, 600);
    plot.setPlaceholderText("No data");
    plot.setBackgroundColor(QColor(10, 20, 30));
    QImage empty = plot.grab().toImage();
    QCOMPARE(empty.pixelColor(2, 2), QColor(10, 20, 30));
    const double s = plot.scale();
    const QRect area(int(121 * s), int(11 * s), int(plot.model().W * s) - 2, int(plot.model().H * s) - 2);
    QVERIFY(hasColour(empty, area, Qt::red)); // the placeholder

    const QColor line(0, 170, 0);
    plot.addLine("a", line);
    for (int i = 0; i < 50; ++i)
        plot.addPoint(0, i, std::sin(i * 0.3));
    QVERIFY(hasColour(plot.grab().toImage(), area, line));
    QVERIFY(!hasColour(plot.grab().toImage(), area, Qt::red));

    plot.setDrawingMode(3);
    QVERIFY(!hasColour(plot.grab().toImage(), area, line));
    plot.setDrawingMode(VistrelPlot::DrawSegments);
    plot.removeLines();
    plot.addLine("hidden", line, false);
    plot.addPoint(0, 0, 0);
    plot.addPoint(0, 1, 1);
    QVERIFY(!hasColour(plot.grab().toImage(), area, line));
}

void TstVistrelPlot::tickTexts_data()
{
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("last");
    QTest::addColumn<QStringList>("y");
    QTest::addColumn<QStringList>("xEnds");    // the default: ends only, one decimal
    QTest::addColumn<QStringList>("xBetween"); // intermediate ticks, two decimals
    // The range -1..3 with a tenth of its span clear above and below: -1.4..3.4.
    QTest::newRow("range -1..3") << QPointF(0, -1) << QPointF(10, 3)
                                 << QStringList{"3.40", "-1.40", "-0.20", "1.00", "2.20"} << QStringList{"0.0", "10.0"}
                                 << QStringList{"0.00", "10.00", "2.50", "5.00", "7.50"};
    // The middle ticks land a rounding error below zero: they read zero, without a sign.
    QTest::newRow("centred on zero") << QPointF(-0.7, -3) << QPointF(0.7, 3)
                                     << QStringList{"3.60", "-3.60", "-1.80", "0.00", "1.80"}
                                     << QStringList{"-0.7", "0.7"}
                                     << QStringList{"-0.70", "0.70", "-0.35", "0.00", "0.35"};
}

void TstVistrelPlot::tickTexts()
{
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);
    QFETCH(QStringList, y);
    QFETCH(QStringList, xEnds);
    QFETCH(QStringList, xBetween);
    VistrelPlot plot;
    plot.resize(1000, 600);
    plot.addLine("a", Qt::red);
    plot.addPoint(0, first.x(), first.y());
    plot.addPoint(0, last.x(), last.y());
    QCOMPARE(plot.yTickTexts(), y);
    QCOMPARE(plot.xTickTexts(), xEnds);
    plot.setIntermediateXLabelsVisible(true);
    plot.setXLabelsPrecision(2);
    QCOMPARE(plot.xTickTexts(), xBetween);
}

void TstVistrelPlot::tickLabelsNeverOverlap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("yLow");
    QTest::addColumn<double>("yHigh");
    QTest::addColumn<double>("xHigh");
    QTest::addColumn<bool>("intermediate");
    // Raw ADC codes of a few thousand were seen running into each other on the y axis.
    QTest::newRow("adc codes") << QSize(1260, 760) << -1999.0 << 2000.0 << 10.0 << false;
    QTest::newRow("small values") << QSize(1000, 600) << -1.0 << 3.0 << 10.0 << true;
    QTest::newRow("24-bit codes") << QSize(1200, 700) << -8388608.0 << 8388607.0 << 10.0 << true;
    QTest::newRow("huge values") << QSize(900, 900) << -1e12 << 1e12 << 1e9 << true;
    QTest::newRow("short and wide") << QSize(1600, 180) << -1999.0 << 2000.0 << 3600.0 << true;
    QTest::newRow("tall and narrow") << QSize(260, 1200) << -123456.0 << 654321.0 << 86400.0 << true;
    QTest::newRow("tile") << QSize(80, 80) << -1999.0 << 2000.0 << 10.0 << true;
    QTest::newRow("wide x ends only") << QSize(300, 900) << 0.0 << 1.0 << 123456789.0 << false;
}

void TstVistrelPlot::tickLabelsNeverOverlap()
{
    QFETCH(QSize, size);
    QFETCH(double, yLow);
    QFETCH(double, yHigh);
    QFETCH(double, xHigh);
    QFETCH(bool, intermediate);
    VistrelPlot plot;
    plot.resize(size);
    plot.setIntermediateXLabelsVisible(intermediate);
    plot.addLine("a", Qt::red);
    plot.addPoint(0, 0, yLow);
    plot.addPoint(0, xHigh, yHigh);
    plot.grab();
    const QStringList texts = plot.yTickTexts();
    QCOMPARE(plot.yTickRects().size(), 5);
    QCOMPARE(plot.xTickRects().size(), intermediate ? 5 : 2);
    for (const QVector<QRectF> &axis : {plot.yTickRects(), plot.xTickRects()}) {
        for (int i = 0; i < axis.size(); ++i) {
            QVERIFY2(!axis.at(i).isEmpty(), qPrintable(QString::number(i)));
            for (int j = i + 1; j < axis.size(); ++j)
                QVERIFY2(!axis.at(i).intersects(axis.at(j)),
                         qPrintable(QStringLiteral("labels %1 and %2 of %3").arg(i).arg(j).arg(texts.join(' '))));
        }
    }
}

void TstVistrelPlot::timerModeExtremesFollowEveryPoint()
{
    // The replot timer's mode works the extremes out when they are read: whoever reads them
    // between two replots must still see every point, and the dropped ones gone.
    VistrelPlot plot;
    plot.resize(800, 600);
    plot.setUpdateMode(VistrelPlot::UpdateOnTimer);
    plot.setMaxPointCount(5);
    plot.addLine("a", Qt::red);
    const double ys[] = {4, -2, 7, 1, 3, 0, 0.5, 2};
    for (int i = 0; i < 8; ++i) {
        plot.addPoint(0, i, ys[i]);
        double lo = ys[i], hi = ys[i];
        for (int k = qMax(0, i - 4); k <= i; ++k) {
            lo = qMin(lo, ys[k]);
            hi = qMax(hi, ys[k]);
        }
        const VistrelPlotLine &l = plot.lines().at(0);
        QCOMPARE(l.minX, double(qMax(0, i - 4)));
        QCOMPARE(l.maxX, double(i));
        QCOMPARE(l.minY, lo);
        QCOMPARE(l.maxY, hi);
    }
    // Last five: 1, 3, 0, 0.5, 2.
    QCOMPARE(plot.lines().at(0).mean, 6.5 / 5);
    plot.addPoint(0, 8, 10);
    plot.clearPlot(); // an emptied line has no figures left of what it held
    QCOMPARE(plot.lines().at(0).maxY, 0.0);
    QCOMPARE(plot.lines().at(0).minX, 0.0);
    plot.addPoint(0, 20, -5);
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.addPoint(0, 21, 50); // the caller's mode: nothing until it asks
    QCOMPARE(plot.lines().at(0).maxY, -5.0);
    plot.calculateExtremums();
    QCOMPARE(plot.lines().at(0).maxY, 50.0);
}

void TstVistrelPlot::columnThinningKeepsThePicture_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("zoomFrom"); // share of the plot width where a left drag starts
    QTest::addColumn<double>("zoomTo");
    QTest::addColumn<bool>("backAndForth");
    QTest::newRow("whole line") << 20000 << 0.0 << 0.0 << false;
    // Several hundred samples a column: their extremes come from the blocks of the storage.
    QTest::newRow("long line") << 300000 << 0.0 << 0.0 << false;
    QTest::newRow("long line, a tenth") << 300000 << 0.45 << 0.55 << false;
    // Fewer samples than columns: the samples themselves, the same pixels exactly.
    QTest::newRow("zoomed to single samples") << 300000 << 0.5 << 0.5015 << false;
    QTest::newRow("x back and forth") << 20000 << 0.0 << 0.0 << true;
}

void TstVistrelPlot::columnThinningKeepsThePicture()
{
    QFETCH(int, points);
    QFETCH(double, zoomFrom);
    QFETCH(double, zoomTo);
    QFETCH(bool, backAndForth);
    const QColor line(200, 0, 200);
    auto draw = [&](bool thin) {
        VistrelPlot::setColumnThinning(thin);
        VistrelPlot plot;
        plot.resize(800, 500);
        plot.addLine("a", line);
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        for (int i = 0; i < points; ++i) {
            // Runs of one value between stretches of noise, so that every kind of storage
            // and both kinds of extremes are drawn.
            const int run = i / 3000;
            const double y = run % 3 == 0 ? 0.25 * (run % 7) - 1 : std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7);
            const double x = backAndForth ? std::sin(i * 0.003) * 10 : i * 0.001;
            plot.addPoint(0, x, y);
        }
        plot.calculateExtremums();
        plot.updatePlot();
        if (zoomTo > zoomFrom && !zoomByDrag(plot, zoomFrom, zoomTo, (zoomTo - zoomFrom) * points * 0.0011))
            return QImage();
        return plot.grab().toImage();
    };
    const QImage full = draw(false);
    const QImage thin = draw(true);
    VistrelPlot::setColumnThinning(true);
    QVERIFY2(!full.isNull() && !thin.isNull(), "not zoomed");
    if (QByteArray(QTest::currentDataTag()) == "zoomed to single samples")
        QCOMPARE(thin, full);
    VistrelPlot empty;
    empty.resize(800, 500);
    const double s = empty.scale();
    // Inside the plot area, clear of its frame.
    const QRect area(int(121 * s) + 1, int(11 * s) + 1, int(empty.model().W * s) - 3, int(empty.model().H * s) - 3);
    const QImage background = empty.grab().toImage();
    const auto a = columnExtents(full, background, area), b = columnExtents(thin, background, area);
    // Antialiasing spills a stroke into the next column, so each column is compared with the
    // span of its neighbours in the other picture.
    auto span = [](const QVector<QPair<int, int>> &e, int x) {
        int top = INT_MAX, bottom = -1;
        for (int i = qMax(0, x - 1); i <= qMin(e.size() - 1, x + 1); ++i)
            if (e[i].first >= 0) {
                top = qMin(top, e[i].first);
                bottom = qMax(bottom, e[i].second);
            }
        return qMakePair(top, bottom);
    };
    int differ = 0, drawn = 0;
    for (int x = 0; x < a.size(); ++x) {
        drawn += a[x].first >= 0;
        if (a[x].first < 0 || b[x].first < 0) {
            differ += (a[x].first < 0) != (b[x].first < 0);
            continue;
        }
        const auto sa = span(a, x), sb = span(b, x);
        if (b[x].first < sa.first - 1 || b[x].second > sa.second + 1 || a[x].first < sb.first - 1
            || a[x].second > sb.second + 1) {
            if (differ < 8)
                qWarning() << x << a[x] << b[x];
            ++differ;
        }
    }
    QVERIFY(drawn > 100);
    // The rule keeps a column's extremes, not every point's antialiased edge: where a stroke
    // runs steeply through a column a point it drops may have tinted a few more rows there.
    QVERIFY2(differ <= 2, qPrintable(QString::number(differ)));
}

void TstVistrelPlot::denseAndSparseLinesKeepTheirOrder_data()
{
    // "d": a line of more points than columns, "s": one of a few points, in order of drawing.
    QTest::addColumn<QString>("kinds");
    QTest::newRow("dense under sparse") << "ds";
    QTest::newRow("sparse under dense") << "sd";
    QTest::newRow("dense, sparse, dense") << "dsd";
    QTest::newRow("two dense") << "dd";
}

void TstVistrelPlot::denseAndSparseLinesKeepTheirOrder()
{
    // Lines over one another show the one drawn last, however each is drawn.
    QFETCH(QString, kinds);
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 160, 0)};
    VistrelPlot plot;
    plot.resize(800, 500);
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.setFixedYRange(-1, 1);
    for (int l = 0; l < kinds.size(); ++l) {
        plot.addLine(QString::number(l), colours[l]);
        const int n = kinds.at(l) == 'd' ? 20000 : 3;
        for (int i = 0; i < n; ++i)
            plot.addPoint(l, 100.0 * i / (n - 1), 0.0);
    }
    plot.calculateExtremums();
    plot.updatePlot();
    const QImage image = plot.grab().toImage();
    VistrelPlot empty;
    empty.resize(800, 500);
    const QImage background = empty.grab().toImage();
    // Down the column at a third of the area, the row where the lines tint the most.
    const double s = plot.scale();
    const int x = int((120 + plot.model().W / 3) * s);
    int best = -1, bestTint = 0;
    for (int y = int(11 * s); y < int((10 + plot.model().H) * s); ++y) {
        const QColor a = image.pixelColor(x, y), b = background.pixelColor(x, y);
        const int tint = qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        if (tint > bestTint) {
            bestTint = tint;
            best = y;
        }
    }
    QVERIFY(best >= 0);
    const QColor c = image.pixelColor(x, best);
    const QColor top = colours[kinds.size() - 1];
    // The last line's own channel outweighs the others there.
    const int own = top == colours[0] ? c.red() : top == colours[1] ? c.blue() : c.green();
    QVERIFY2(own > qMax(c.red(), qMax(c.green(), c.blue())) - 1 && own > 120,
             qPrintable(QStringLiteral("%1 at row %2").arg(c.name()).arg(best)));
}

namespace {

// The values of a storage test: a pattern by name, worked out for the index.
double patternValue(const QString &pattern, int i)
{
    if (pattern == "one value")
        return -0.1;
    if (pattern == "halves") // exact as floats
        return (i % 37) * 0.5 - 4;
    if (pattern == "tenths") // need doubles
        return (i % 41) * 0.1;
    // A run of one value, then halves, then tenths, in each stretch of 2500.
    const int k = i % 2500;
    return k < 900 ? 7.0 : k < 1700 ? (i % 13) * 0.5 : (i % 17) * 0.1 + 1e-9;
}

} // namespace

void TstVistrelPlot::storageGivesBackEveryValue_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maxPoints");
    QTest::newRow("one value") << "one value" << 5000 << 0;
    QTest::newRow("floats") << "halves" << 5000 << 0;
    QTest::newRow("doubles") << "tenths" << 5000 << 0;
    QTest::newRow("kinds change inside chunks") << "mixed" << 12000 << 0;
    QTest::newRow("oldest dropped across chunks") << "mixed" << 12000 << 2999;
}

void TstVistrelPlot::storageGivesBackEveryValue()
{
    QFETCH(QString, pattern);
    QFETCH(int, count);
    QFETCH(int, maxPoints);
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    m.maxPointCount = maxPoints;
    for (int i = 0; i < count; ++i)
        QVERIFY(m.addPoint(0, QPointF(i * 0.01, patternValue(pattern, i))));
    const PlotPoints &pts = m.lines.first().points;
    const int kept = maxPoints > 0 ? maxPoints : count;
    const int first = count - kept;
    QCOMPARE(int(pts.size()), kept);
    for (int i = 0; i < kept; ++i) {
        const QPointF p = pts.at(i);
        if (p.x() != (first + i) * 0.01 || p.y() != patternValue(pattern, first + i))
            QFAIL(qPrintable(QStringLiteral("point %1: %2 %3").arg(i).arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17)));
    }
    // Read a stretch at a time, whole and from inside one chunk into the next.
    std::vector<double> xs(static_cast<size_t>(kept)), ys(static_cast<size_t>(kept));
    for (const auto &stretch : {qMakePair(pts.firstIndex(), pts.endIndex()),
                                qMakePair(pts.firstIndex() + 1000, qMin(pts.endIndex(), pts.firstIndex() + 2100))}) {
        pts.read(stretch.first, stretch.second, xs.data(), ys.data());
        for (qint64 i = stretch.first; i < stretch.second; ++i)
            if (xs[size_t(i - stretch.first)] != pts.x(i) || ys[size_t(i - stretch.first)] != pts.y(i))
                QFAIL(qPrintable(QStringLiteral("index %1 read as %2 %3").arg(i).arg(xs[size_t(i - stretch.first)])
                                     .arg(ys[size_t(i - stretch.first)])));
    }
    // Extremes and statistics over exactly the kept values.
    double lo = 1e300, hi = -1e300, sum = 0;
    for (int i = first; i < count; ++i) {
        lo = qMin(lo, patternValue(pattern, i));
        hi = qMax(hi, patternValue(pattern, i));
        sum += patternValue(pattern, i);
    }
    m.calculateExtremums();
    const VistrelPlotLine &l = m.lines.first();
    QCOMPARE(l.minY, lo);
    QCOMPARE(l.maxY, hi);
    QCOMPARE(l.minX, first * 0.01);
    QCOMPARE(l.maxX, (count - 1) * 0.01);
    QVERIFY(qAbs(l.mean - sum / kept) < 1e-12);
}

void TstVistrelPlot::linesShareOneAxis()
{
    VistrelPlotModel m;
    for (int l = 0; l < 3; ++l)
        m.addLine(QString::number(l), Qt::red, true, 4);
    constexpr int n = 10240; // ten chunks
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < 3; ++l)
            m.addPoint(l, QPointF(i * 0.005, l == 0 ? std::sin(i * 0.1) : 2.0));
    QVERIFY(m.lines.at(0).points.axis() == m.lines.at(1).points.axis());
    QVERIFY(m.lines.at(0).points.axis() == m.lines.at(2).points.axis());
    // One copy of x, one line of doubles, two lines of one value each: not three copies of x.
    const qint64 doubles = qint64(n) * 8;
    QVERIFY2(m.memory->held() < doubles * 2 + doubles / 4, qPrintable(QString::number(m.memory->held())));
    QVERIFY(m.memory->held() >= doubles * 2);

    // A line fed another x goes on alone; the others keep theirs.
    m.addPoint(0, QPointF(n * 0.005, 1));
    m.addPoint(1, QPointF(99, 3));
    m.addPoint(2, QPointF(n * 0.005, 2));
    QVERIFY(m.lines.at(1).points.axis() != m.lines.at(0).points.axis());
    QVERIFY(m.lines.at(2).points.axis() == m.lines.at(0).points.axis());
    QCOMPARE(m.lines.at(1).points.last(), QPointF(99, 3));
    QCOMPARE(m.lines.at(1).points.at(n - 1), QPointF((n - 1) * 0.005, 2.0));
    QCOMPARE(m.lines.at(0).points.last(), QPointF(n * 0.005, 1.0));
    QCOMPARE(m.lines.at(2).points.size(), qsizetype(n + 1));

    // A line made after the others takes their sample when it comes with the same x.
    m.addLine("late", Qt::red, true, 4);
    m.addPoint(0, QPointF(7000, 1));
    m.addPoint(3, QPointF(7000, 5));
    QVERIFY(m.lines.at(3).points.axis() == m.lines.at(0).points.axis());
    QCOMPARE(m.lines.at(3).points.first(), QPointF(7000, 5));
}

void TstVistrelPlot::extentMatchesAWalk_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("dropped");
    QTest::addColumn<int>("levels"); // distinct values: few make many ties
    QTest::newRow("many values") << 9000 << 0 << 100000;
    QTest::newRow("ties") << 9000 << 0 << 3;
    QTest::newRow("front dropped") << 9000 << 1500 << 5;
}

void TstVistrelPlot::extentMatchesAWalk()
{
    QFETCH(int, count);
    QFETCH(int, dropped);
    QFETCH(int, levels);
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    m.maxPointCount = count - dropped;
    quint32 seed = 12345;
    QVector<double> ys;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Stretches of one value too, so that whole chunks keep no values.
        const double y = (i / 1024) % 4 == 2 ? 3.0 : double((seed >> 8) % quint32(levels)) * 0.1;
        ys.append(y);
        m.addPoint(0, QPointF(i, y));
    }
    const PlotPoints &pts = m.lines.first().points;
    QCOMPARE(pts.firstIndex(), qint64(dropped));
    for (int k = 0; k < 400; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const qint64 a = dropped + (seed >> 4) % quint32(count - dropped);
        seed = seed * 1664525u + 1013904223u;
        const qint64 b = qMin<qint64>(count, a + 1 + (seed >> 4) % (k % 2 ? 5000u : 200u));
        PlotExtent e;
        pts.extent(a, b, e);
        // The first lowest and the first highest, walking every value.
        qint64 lowAt = a, highAt = a;
        for (qint64 i = a; i < b; ++i) {
            if (ys[i] < ys[lowAt])
                lowAt = i;
            if (ys[i] > ys[highAt])
                highAt = i;
        }
        if (e.lowAt != lowAt || e.highAt != highAt || e.low != ys[lowAt] || e.high != ys[highAt])
            QFAIL(qPrintable(QStringLiteral("%1..%2: low %3 at %4 (walk %5), high at %6 (walk %7)")
                                 .arg(a).arg(b).arg(e.low).arg(e.lowAt).arg(lowAt).arg(e.highAt).arg(highAt)));
    }
}

void TstVistrelPlot::statisticsOfALongLine()
{
    // A day of a steady value with a small ripple: the sum of squares less the squared sum
    // loses the ripple to rounding; the spread must not.
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    constexpr int n = 2000000;
    for (int i = 0; i < n; ++i)
        m.addPoint(0, QPointF(i, i % 2 ? 1e6 + 0.001 : 1e6 - 0.001));
    m.calculateExtremums();
    const VistrelPlotLine &l = m.lines.first();
    QVERIFY(qAbs(l.mean - 1e6) < 1e-9);
    QVERIFY2(qAbs(l.std - 0.001) < 1e-9, qPrintable(QString::number(l.std, 'g', 17)));
    QVERIFY(qAbs(l.rms - std::sqrt(1e12 + 1e-6)) < 1e-6);
    QCOMPARE(l.minY, 1e6 - 0.001);
    QCOMPARE(l.maxY, 1e6 + 0.001);
}

void TstVistrelPlot::memoryLimitRefusesWhole()
{
    VistrelPlotModel m;
    m.addLine("a", Qt::red, true, 4);
    m.addLine("b", Qt::red, true, 4);
    m.memory->setLimit(200 * 1024);
    int samples = 0;
    while (m.roomForSample()) {
        QVERIFY(m.addPoint(0, QPointF(samples, std::sin(samples * 0.1))));
        QVERIFY(m.addPoint(1, QPointF(samples, std::cos(samples * 0.1))));
        ++samples;
        QVERIFY(samples < 1000000);
    }
    QVERIFY(samples > 1000);
    QVERIFY(m.memory->held() <= m.memory->limit());
    QVERIFY(!m.memory->refused());
    // Past the room a point is refused and nothing of it is kept.
    int refused = 0;
    for (int i = 0; i < 20000 && refused == 0; ++i)
        refused += m.addPoint(0, QPointF(samples + i, 0.3)) ? 0 : 1;
    QCOMPARE(refused, 1);
    QVERIFY(m.memory->refused());
    QVERIFY(m.memory->held() <= m.memory->limit());
    m.calculateExtremums();
    QCOMPARE(m.lines.at(1).points.size(), qsizetype(samples));
    QCOMPARE(m.lines.at(1).points.last(), QPointF(samples - 1, std::cos((samples - 1) * 0.1)));
    m.clearPoints();
    QVERIFY(!m.memory->refused());
    QVERIFY(m.memory->held() < 8 * 1024);
}

void TstVistrelPlot::zoomPanAndMenu()
{
    VistrelPlot plot;
    plot.resize(1000, 1000);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.addLine("a", Qt::red);
    for (int i = 0; i <= 100; ++i)
        plot.addPoint(0, i, i);
    const double s = plot.scale();
    auto at = [s](double lx, double ly) { return QPoint(qRound((lx + 120) * s), qRound((ly + 10) * s)); };

    // Left drag over the middle half of the area zooms into it.
    const double W = plot.model().W, H = plot.model().H;
    QTest::mousePress(&plot, Qt::LeftButton, {}, at(W / 4, H / 4));
    QTest::mouseMove(&plot, at(W * 3 / 4, H * 3 / 4));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, at(W * 3 / 4, H * 3 / 4));
    QVERIFY(qAbs(plot.model().xLeft - 25) < 1.0);
    QVERIFY(qAbs(plot.model().xRight - 75) < 1.0);
    // A click restores the full view.
    QTest::mouseClick(&plot, Qt::LeftButton, {}, at(W / 2, H / 2));
    QVERIFY(qAbs(plot.model().xLeft - 0) < 1e-9);
    QVERIFY(qAbs(plot.model().xRight - 100) < 1e-9);
    // A right drag pans.
    QTest::mousePress(&plot, Qt::RightButton, {}, at(W / 2, H / 2));
    QTest::mouseMove(&plot, at(W / 2 + 87, H / 2));
    QTest::mouseRelease(&plot, Qt::RightButton, {}, at(W / 2 + 87, H / 2));
    QVERIFY(plot.model().xLeft < -5);
    // A right click opens the menu: it is closed from a timer.
    bool shown = false;
    QTimer::singleShot(200, [&] {
        shown = plot.menu()->isVisible();
        plot.menu()->close();
    });
    QTest::mouseClick(&plot, Qt::RightButton, {}, at(W / 2, H / 2));
    QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
}

void TstVistrelPlot::menuHidesLineAndShrinksLegend()
{
    VistrelPlot plot;
    plot.resize(1000, 800);
    plot.setLegendVisible(true);
    plot.addLine("small", Qt::red);
    plot.addLine("large", Qt::blue);
    for (int i = 0; i < 10; ++i) {
        plot.addPoint(0, i, i);
        plot.addPoint(1, i, 100 * i);
    }
    const int height = plot.legend()->height();
    QCOMPARE(plot.model().yMax, 900.0);
    QAction *large = plot.menu()->actions().at(1);
    large->setChecked(false);
    plot.menu()->triggered(large);
    QCOMPARE(plot.model().yMax, 9.0);
    QVERIFY(plot.legend()->height() < height);
}

void TstVistrelPlot::legendPlaceAndClick()
{
    VistrelPlot plot;
    plot.resize(1200, 800);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.setLegendVisible(true);
    plot.addLine("heading", Qt::red);
    plot.addPoint(0, 0, 1);
    VistrelPlotLegend *legend = plot.legend();
    const double s = plot.scale();
    // 140 units below the top, as ever, but inside the plot area, right of the y axis.
    QCOMPARE(legend->pos(), QPoint(int(std::ceil(130 * s)), int(std::ceil(140 * s))));
    const QSize natural = legend->size();
    QTest::mouseClick(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!legend->isNaturalSize());
    QCOMPARE(qMax(legend->width(), legend->height()), int(200 * s));
    // A release 5 px away from the press changes nothing.
    QTest::mousePress(legend, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(legend, Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!legend->isNaturalSize());
    QTest::mouseClick(legend, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(legend->size(), natural);
}

void TstVistrelPlot::legendKeepsOffTheAxisLabels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("lines");
    // The run tab's large plot, the viewer's, a narrow dialog plot, a short wide one.
    QTest::newRow("large") << QSize(1200, 800) << 3;
    QTest::newRow("narrow") << QSize(420, 600) << 3;
    QTest::newRow("short and wide") << QSize(1000, 230) << 4;
    QTest::newRow("many lines on a small plot") << QSize(500, 320) << 12;
}

// The legend lies inside the plot area: never over a tick label or an axis title.
void TstVistrelPlot::legendKeepsOffTheAxisLabels()
{
    QFETCH(QSize, size);
    QFETCH(int, lines);
    VistrelPlot plot;
    plot.resize(size);
    plot.setXTitle(QStringLiteral("Time (s)"));
    plot.setYTitle(QStringLiteral("Heading (deg)"));
    plot.setIntermediateXLabelsVisible(true);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    plot.setLegendVisible(true);
    for (int i = 0; i < lines; ++i) {
        plot.addLine(QStringLiteral("Line %1 (deg)").arg(i), QColor::fromHsv(30 * i, 255, 200));
        plot.addPoint(i, 0, 1234.5 + i);
        plot.addPoint(i, 10, -1234.5 - i);
    }
    plot.grab();
    const QRect legend = plot.legend()->geometry();
    QVERIFY(!legend.isEmpty());
    QVERIFY2(plot.plotArea().contains(QRectF(legend)), qPrintable(QStringLiteral("%1,%2 %3x%4")
        .arg(legend.x()).arg(legend.y()).arg(legend.width()).arg(legend.height())));
    for (const QVector<QRectF> &axis : {plot.yTickRects(), plot.xTickRects()})
        for (const QRectF &label : axis)
            QVERIFY(!label.intersects(QRectF(legend)));
}

void TstVistrelPlot::legendTextsShowWhole_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QSize>("plotSize");
    QTest::addColumn<bool>("rms");
    QTest::addColumn<bool>("withNames");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("reduced");
    const QStringList angles{"Heading (deg)", "Pitch (deg)", "Roll (deg)"};
    const QVector<double> angleValues{123.6344, -1.2269, 2.5088};
    QTest::newRow("header wider than the names") << QStringList{"+25", "-40", "+70"} << QVector<double>{0.0204, 0, 0}
                                                 << QSize(620, 330) << false << true << false << false;
    QTest::newRow("long names") << angles << angleValues << QSize(1000, 600) << false << true << false << false;
    QTest::newRow("long names and RMS") << angles << angleValues << QSize(1000, 600) << true << true << false << false;
    QTest::newRow("RMS without names on a short plot") << QStringList{"Error"} << QVector<double>{-0.0001}
                                                       << QSize(790, 175) << true << false << false << false;
    QTest::newRow("names on a short plot") << QStringList{"Device", "Reference"} << QVector<double>{0, 0}
                                           << QSize(790, 175) << false << true << false << false;
    QTest::newRow("plain list") << QStringList{"Accelerometer X temperature (code)", "Gyro"} << QVector<double>{1, 2}
                                << QSize(800, 500) << false << true << true << false;
    QTest::newRow("large statistics") << QStringList{"Pressure (Pa)", "Depth"} << QVector<double>{101325.5, -123456.789}
                                      << QSize(1000, 600) << true << true << false << false;
    QTest::newRow("reduced") << angles << angleValues << QSize(1000, 600) << true << true << false << true;
}

// Every text lies inside the frame, apart from the others, and no ink runs out of its rectangle:
// a cut or overlapping column shows as a text reaching the edge or ink in another's place.
void TstVistrelPlot::legendTextsShowWhole()
{
    QFETCH(QStringList, names);
    QFETCH(QVector<double>, values);
    QFETCH(QSize, plotSize);
    QFETCH(bool, rms);
    QFETCH(bool, withNames);
    QFETCH(bool, list);
    QFETCH(bool, reduced);
    VistrelPlot plot;
    plot.resize(plotSize);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    VistrelPlotLegend *legend = plot.legend();
    legend->setRmsVisible(rms);
    legend->setNamesVisible(withNames);
    legend->setStatisticsHidden(list);
    plot.setLegendVisible(true);
    const QList<QColor> colours{Qt::red, Qt::blue, Qt::darkGreen};
    for (int i = 0; i < names.size(); ++i) {
        plot.addLine(names.at(i), colours.at(i));
        plot.addPoint(i, 0, values.at(i) - 0.5);
        plot.addPoint(i, 1, values.at(i) + 0.5);
    }
    if (reduced)
        QTest::mouseClick(legend, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(legend->isNaturalSize(), !reduced);

    auto inside = [legend] {
        const QRectF frame = QRectF(legend->rect()).adjusted(1, 1, -1, -1);
        for (const VistrelPlotLegend::Text &t : legend->texts())
            if (!frame.contains(t.rect))
                return false;
        return true;
    };
    // Statistics that outgrow their column widen the legend when the plot takes them in.
    QTRY_VERIFY_WITH_TIMEOUT(inside(), 5000);

    const QVector<VistrelPlotLegend::Text> texts = legend->texts();
    QStringList shown;
    for (const VistrelPlotLegend::Text &t : texts)
        shown << t.text;
    for (const QString &name : names)
        QCOMPARE(shown.contains(name), withNames || list);
    QCOMPARE(shown.contains("RMS"), rms && !list);
    if (!list)
        QVERIFY(shown.contains(QString::number(values.last(), 'f', 4)));
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts.at(i).rect.intersects(texts.at(j).rect),
                     qPrintable(texts.at(i).text + " meets " + texts.at(j).text));
    // A legend at its natural size is never smaller than the window's own texts.
    if (!reduced)
        for (const VistrelPlotLegend::Text &t : texts)
            QVERIFY2(t.rect.height() >= legend->fontMetrics().height() - 0.5, qPrintable(t.text));

    const QImage image = legend->grab().toImage();
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            const int lo = qMin(c.red(), qMin(c.green(), c.blue())), hi = qMax(c.red(), qMax(c.green(), c.blue()));
            if (hi - lo > 24 || hi >= 160)
                continue; // background, a colour sample or faint antialiasing
            bool covered = false;
            for (const VistrelPlotLegend::Text &t : texts)
                covered = covered || t.rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5));
            QVERIFY2(covered, qPrintable(QStringLiteral("ink outside the texts at %1,%2").arg(x).arg(y)));
        }
}

void TstVistrelPlot::legendFollowsTheWindowFont()
{
    // On a short plot the rows keep the window font's height: a larger font, a larger legend.
    VistrelPlot plot;
    plot.resize(790, 175);
    plot.setLegendVisible(true);
    plot.addLine("Device", Qt::red);
    plot.addPoint(0, 0, 1);
    plot.addPoint(0, 1, 2);
    VistrelPlotLegend *legend = plot.legend();
    const int before = legend->height();
    QFont font = plot.font();
    font.setPointSizeF(font.pointSizeF() * 2);
    plot.setFont(font);
    QVERIFY2(legend->height() > before * 1.5, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(legend->height())));
}

void TstVistrelPlot::rebuildsDeleteActions()
{
    VistrelPlot plot;
    for (int r = 0; r < 1000; ++r) {
        plot.removeLines();
        plot.addLine("a", Qt::red);
        plot.addLine("b", Qt::blue);
    }
    QCOMPARE(plot.findChildren<QAction *>().size(), 2);
    QCOMPARE(plot.menu()->actions().size(), 2);
}

void TstVistrelPlot::savedVisibilities()
{
    VistrelPlot plot;
    plot.addLine("a", Qt::red, true);
    plot.addLine("b", Qt::blue, false);
    plot.saveLinesVisibilities();
    plot.removeLines();
    plot.addLine("a", Qt::red, false);
    plot.addLine("b", Qt::blue, true);
    plot.applySavedLinesVisibilities();
    QCOMPARE(plot.lines().at(0).visible, true);
    QCOMPARE(plot.lines().at(1).visible, false);
    QCOMPARE(plot.menu()->actions().at(1)->isChecked(), false);
    plot.addLine("c", Qt::green, false);
    plot.applySavedLinesVisibilities(); // another size: nothing changes
    QCOMPARE(plot.lines().at(2).visible, false);
}

QTEST_MAIN(TstVistrelPlot)
void TstVistrelPlot::summaryDrawsEveryPoint_data()
{
    // The samples of the column-thinning rows, seen from x0 to x1 over 800 columns. A line is
    // only as long as its row needs: the samples beyond the view cost time, not cases.
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("x1");
    QTest::newRow("whole line") << 20000 << 0.0 << 20.0;
    QTest::newRow("long line") << 300000 << 0.0 << 300.0;
    QTest::newRow("long line, a tenth") << 300000 << 135.0 << 165.0;
    // A bucket spans many columns: every column edge falls inside one.
    QTest::newRow("a bucket over many columns") << 20000 << 10.0 << 11.2;
    // The last bucket is a part one, and the view reaches past the line's end.
    QTest::newRow("past the end, part bucket") << 20123 << 10.0 << 30.0;
    QTest::newRow("before the start") << 20000 << -5.0 << 3.0;
}

void TstVistrelPlot::summaryDrawsEveryPoint()
{
    QFETCH(int, points);
    QFETCH(double, x0);
    QFETCH(double, x1);
    const int columns = 800;
    const QSize size(columns, 300);
    QVector<double> xs, ys;
    auto memory = std::make_shared<PlotMemory>();
    auto axis = std::make_shared<PlotAxis>(memory, 0);
    PlotPoints pts;
    QVector<qint64> readFrom;
    PlotSummary summary([&](qint64 from, qint64 to, qint64, double *x, double *y) {
        readFrom.append(from);
        std::copy(xs.constData() + from, xs.constData() + to, x);
        std::copy(ys.constData() + from, ys.constData() + to, y);
        return true;
    });
    for (int i = 0; i < points; ++i) {
        const int run = i / 3000;
        const double y = run % 3 == 0 ? 0.25 * (run % 7) - 1 : std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7);
        const double x = i * 0.001;
        xs.append(x);
        ys.append(y);
        QVERIFY(pts.append(axis, memory, x, y));
        summary.append(x, y);
    }
    QVERIFY(summary.ordered());
    QCOMPARE(summary.size(), qint64(points));
    auto deviceX = [&](double x) { return (x - x0) * columns / (x1 - x0); };
    auto deviceY = [&](double y) { return (1.5 - y) * size.height() / 3.0; };
    auto column = [&](double x) { return std::floor(deviceX(x)); };

    // Every segment of the line, as the painter strokes them.
    PlotColumnRaster every;
    every.reset(size, 1);
    for (int i = 1; i < points; ++i)
        every.addSegment(deviceX(xs[i - 1]), deviceY(ys[i - 1]), deviceX(xs[i]), deviceY(ys[i]));
    every.stroke(Qt::black);

    // Column runs over the kept points and over the summary, from the samples that reach the area.
    auto runs = [&](const auto &line) {
        auto firstFrom = [&](qint64 lo, qint64 hi, double c) { return line.firstFrom(lo, hi, c, column); };
        const auto [a, b] = columnRange(0, points, columns, firstFrom, [&](qint64 i) { return column(line.x(i)); });
        PlotColumnRaster raster;
        raster.reset(size, 1);
        addColumnRuns(raster, line, a, b, firstFrom, deviceX, deviceY);
        raster.stroke(Qt::black);
        return raster.image();
    };
    const QImage fromPoints = runs(Kept{pts});
    readFrom.clear();
    const QImage fromSummary = runs(summary);
    QVERIFY(!summary.failed());
    QVERIFY(!every.painted().isEmpty());
    QCOMPARE(fromPoints, every.image());
    QCOMPARE(fromSummary, every.image());
    // Only the buckets at column edges are read again, never the whole line.
    QSet<qint64> distinct(readFrom.cbegin(), readFrom.cend());
    QVERIFY2(distinct.size() <= 2 * columns + 8, qPrintable(QString::number(distinct.size())));
    QVERIFY2(readFrom.size() <= 4 * distinct.size() + 8, qPrintable(QString::number(readFrom.size())));

    // A reader that fails is told, not drawn as the line.
    summary.setReader([](qint64, qint64, qint64, double *, double *) { return false; });
    (void)runs(summary);
    QVERIFY(summary.failed());
    // So is one that gives other samples than were summed up, as a file changed since would.
    summary.clearFailed();
    summary.setReader([&](qint64 from, qint64 to, qint64, double *x, double *y) {
        std::copy(xs.constData() + from, xs.constData() + to, x);
        std::copy(ys.constData() + from, ys.constData() + to, y);
        x[to - from - 1] += 1e-6;
        return true;
    });
    (void)runs(summary);
    QVERIFY(summary.failed());
}

void TstVistrelPlot::summaryLineKeepsThePicture_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("zoomFrom"); // share of the plot width where a left drag starts
    QTest::addColumn<double>("zoomTo");
    QTest::addColumn<int>("drawing");
    QTest::newRow("whole line") << 20000 << 0.0 << 0.0 << int(VistrelPlot::DrawSegments);
    QTest::newRow("long line") << 300000 << 0.0 << 0.0 << int(VistrelPlot::DrawSegments);
    QTest::newRow("long line, a tenth") << 300000 << 0.45 << 0.55 << int(VistrelPlot::DrawSegments);
    // Fewer samples than columns: the samples read again, every one drawn.
    QTest::newRow("zoomed to single samples") << 300000 << 0.5 << 0.5015 << int(VistrelPlot::DrawSegments);
    QTest::newRow("points, zoomed") << 300000 << 0.5 << 0.5015 << int(VistrelPlot::DrawSegmentsAndPoints);
}

void TstVistrelPlot::summaryLineKeepsThePicture()
{
    QFETCH(int, points);
    QFETCH(double, zoomFrom);
    QFETCH(double, zoomTo);
    QFETCH(int, drawing);
    QVector<double> xs, ys;
    for (int i = 0; i < points; ++i) {
        // The samples of the column-thinning rows.
        const int run = i / 3000;
        xs.append(i * 0.001);
        ys.append(run % 3 == 0 ? 0.25 * (run % 7) - 1 : std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7));
    }
    qint64 read = 0;
    auto draw = [&](bool summarized) {
        VistrelPlot plot;
        plot.resize(800, 500);
        plot.setDrawingMode(drawing);
        plot.addLine("a", QColor(200, 0, 200));
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        feedLine(plot, xs, ys, summarized, &read);
        if (zoomTo > zoomFrom && !zoomByDrag(plot, zoomFrom, zoomTo, (zoomTo - zoomFrom) * points * 0.0011))
            return QImage();
        read = 0;
        return plot.grab().toImage();
    };
    const QImage kept = draw(false);
    const QImage summarized = draw(true);
    QVERIFY2(!kept.isNull() && !summarized.isNull(), "not zoomed");
    QCOMPARE(summarized, kept);
    // A zoomed picture reads again the samples in view and the buckets at its edges, once.
    if (zoomTo > zoomFrom)
        QVERIFY2(read <= (zoomTo - zoomFrom) * points * 1.2 + 8 * PlotSummary::kBucket, qPrintable(QString::number(read)));
}

void TstVistrelPlot::bareAxesWhileNothingIsDrawn()
{
    // Before any point an axis spans nothing: its ticks would all read the same.
    VistrelPlot plot;
    plot.resize(1000, 600);
    plot.addLine("a", Qt::red);
    plot.grab();
    QVERIFY(plot.yTickRects().isEmpty());
    QVERIFY(plot.xTickRects().isEmpty());
    plot.addPoint(0, 0, -1);
    plot.addPoint(0, 10, 3);
    plot.grab();
    QCOMPARE(plot.yTickRects().size(), 5);
    QCOMPARE(plot.xTickRects().size(), 2);
}

void TstVistrelPlot::panMovesTheLinesAsDrawnAnew_data()
{
    QTest::addColumn<QList<QPoint>>("steps");
    QTest::newRow("right") << QList<QPoint>{{37, 0}};
    QTest::newRow("left") << QList<QPoint>{{-37, 0}};
    QTest::newRow("up and right") << QList<QPoint>{{12, -9}};
    QTest::newRow("steps, then back") << QList<QPoint>{{5, 0}, {5, 0}, {5, 3}, {-20, 0}, {5, -3}};
    QTest::newRow("beyond the line's end") << QList<QPoint>{{-700, 0}};
}

void TstVistrelPlot::panMovesTheLinesAsDrawnAnew()
{
    // A pan moves the view by whole pixels and the column runs of summarized lines with it; each
    // step must still draw the picture of every point.
    QFETCH(QList<QPoint>, steps);
    const int points = 300000;
    QVector<double> xs, ys;
    for (int i = 0; i < points; ++i) {
        xs.append(i * 0.001);
        ys.append(std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7));
    }
    auto draw = [&](bool summarized) {
        QList<QImage> pictures;
        VistrelPlot plot;
        plot.resize(800, 500);
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        plot.addLine("a", QColor(200, 0, 200));
        feedLine(plot, xs, ys, summarized);
        if (!zoomByDrag(plot, 0.4, 0.6, points * 0.00025))
            return pictures;
        pictures << plot.grab().toImage();
        const QPoint centre = plot.plotArea().center().toPoint();
        for (const QPoint &step : steps) {
            QTest::mousePress(&plot, Qt::RightButton, {}, centre);
            QTest::mouseMove(&plot, centre + step);
            QTest::mouseRelease(&plot, Qt::RightButton, {}, centre + step);
            pictures << plot.grab().toImage();
        }
        return pictures;
    };
    const QList<QImage> kept = draw(false), summarized = draw(true);
    QCOMPARE(summarized.size(), steps.size() + 1);
    QCOMPARE(kept.size(), summarized.size());
    for (int i = 0; i < kept.size(); ++i)
        QVERIFY2(summarized.at(i) == kept.at(i), qPrintable(QStringLiteral("after step %1").arg(i)));
}

void TstVistrelPlot::summaryReadAsCut_data()
{
    QTest::addColumn<double>("zoomFrom"); // share of the plot width where a left drag starts
    QTest::addColumn<double>("zoomTo");
    QTest::addColumn<int>("pan"); // then a pan by this many pixels
    QTest::addColumn<bool>("wholeRead"); // some bucket is read whole
    QTest::newRow("whole line") << 0.0 << 0.0 << 0 << false;
    QTest::newRow("a tenth") << 0.45 << 0.55 << 0 << false;
    QTest::newRow("a tenth, panned") << 0.45 << 0.55 << 37 << false;
    QTest::newRow("a tenth, panned back") << 0.45 << 0.55 << -23 << false;
    // A bucket over more columns than it may be cut into: read whole.
    QTest::newRow("a bucket over many columns") << 0.5 << 0.52 << 0 << true;
}

void TstVistrelPlot::summaryReadAsCut()
{
    // A reader that cuts each bucket at the view's columns gives the few values a wide view
    // needs of it; the picture is the one every point gives, and no bucket cut is read whole.
    QFETCH(double, zoomFrom);
    QFETCH(double, zoomTo);
    QFETCH(int, pan);
    QFETCH(bool, wholeRead);
    const int points = 300000;
    QVector<double> xs, ys;
    for (int i = 0; i < points; ++i) {
        const int run = i / 3000;
        xs.append(i * 0.001);
        ys.append(run % 3 == 0 ? 0.25 * (run % 7) - 1 : std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7));
    }
    qint64 whole = 0, cut = 0, declined = 0;
    std::vector<std::unique_ptr<PlotBucketCuts>> made;
    auto draw = [&](bool summarized) {
        VistrelPlot plot;
        plot.resize(800, 500);
        plot.addLine("a", QColor(200, 0, 200));
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        if (summarized) {
            PlotSummary::Reader read = [&](qint64 from, qint64 to, qint64, double *x, double *y) {
                whole += x ? 1 : 0;
                if (x) {
                    std::copy(xs.constData() + from, xs.constData() + to, x);
                    std::copy(ys.constData() + from, ys.constData() + to, y);
                }
                return int(x ? PlotSummary::kGiven : PlotSummary::kComing);
            };
            PlotSummary::CutsReader cuts = [&](qint64 from, qint64 to, qint64, const PlotColumnMap &map,
                                               PlotSummary::Cuts *out) {
                if (!out)
                    return int(PlotSummary::kComing);
                auto c = std::make_unique<PlotBucketCuts>();
                if (!c->cut(map, xs.constData() + from, int(to - from), 1)) {
                    ++declined;
                    return int(PlotSummary::kWhole);
                }
                c->addLine(0, ys.constData() + from);
                ++cut;
                out->cuts = c.get();
                out->parts = c->partsOf(0);
                made.push_back(std::move(c));
                return int(PlotSummary::kChecked);
            };
            auto summary = std::make_shared<PlotSummary>(PlotSummary::Readers(read, cuts));
            for (int i = 0; i < points; ++i)
                summary->append(xs[i], ys[i]);
            plot.setLineSummary(0, summary);
            plot.calculateExtremums();
            plot.updatePlot();
        } else {
            feedLine(plot, xs, ys, false);
        }
        if (zoomTo > zoomFrom && !zoomByDrag(plot, zoomFrom, zoomTo, (zoomTo - zoomFrom) * points * 0.0011))
            return QImage();
        if (pan != 0) {
            plot.grab();
            const QPoint centre = plot.plotArea().center().toPoint();
            QTest::mousePress(&plot, Qt::RightButton, {}, centre);
            QTest::mouseMove(&plot, centre + QPoint(pan, 0));
            QTest::mouseRelease(&plot, Qt::RightButton, {}, centre + QPoint(pan, 0));
        }
        whole = cut = declined = 0;
        return plot.grab().toImage();
    };
    const QImage kept = draw(false);
    const QImage summarized = draw(true);
    QVERIFY2(!kept.isNull() && !summarized.isNull(), "not zoomed");
    QCOMPARE(summarized, kept);
    QVERIFY(wholeRead || cut > 0);
    QCOMPARE(whole > 0, wholeRead);
    QCOMPARE(declined > 0, wholeRead);
}

void TstVistrelPlot::summaryAsksWholeWhatIsNotCut_data()
{
    QTest::addColumn<int>("cutsAnswer"); // the cuts reader's answer to an ask
    QTest::addColumn<bool>("askedWhole");
    QTest::newRow("cuts coming") << int(PlotSummary::kComing) << false;
    // A bucket that has no cuts (a line without a value in some of its records) is asked of the
    // reader that reads it whole, in the same ask: else it would be asked a paint later.
    QTest::newRow("no cuts for it") << int(PlotSummary::kWhole) << true;
}

void TstVistrelPlot::summaryAsksWholeWhatIsNotCut()
{
    QFETCH(int, cutsAnswer);
    QFETCH(bool, askedWhole);
    std::vector<qint64> wholeAsks, cutsAsks;
    PlotSummary::Reader read = [&](qint64 from, qint64, qint64, double *x, double *) {
        if (!x)
            wholeAsks.push_back(from);
        return int(PlotSummary::kComing);
    };
    PlotSummary::CutsReader cuts = [&](qint64 from, qint64, qint64, const PlotColumnMap &, PlotSummary::Cuts *out) {
        if (!out)
            cutsAsks.push_back(from);
        return out ? int(PlotSummary::kComing) : cutsAnswer;
    };
    PlotSummary summary(PlotSummary::Readers(read, cuts));
    for (int i = 0; i < 1000; ++i)
        summary.append(i, i % 7, i);
    const PlotColumnMap map;
    summary.setColumnMap(&map);
    summary.request(2);
    QCOMPARE(cutsAsks, std::vector<qint64>{512});
    QCOMPARE(wholeAsks, askedWhole ? std::vector<qint64>{512} : std::vector<qint64>{});
    // Without a column map, only the whole reader is asked.
    summary.setColumnMap(nullptr);
    wholeAsks.clear();
    summary.request(1);
    QCOMPARE(wholeAsks, std::vector<qint64>{256});
    QCOMPARE(cutsAsks.size(), size_t(1));
}

void TstVistrelPlot::extentOfValuesAsOneByOne_data()
{
    QTest::addColumn<QVector<double>>("before");
    QTest::addColumn<QVector<double>>("values");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QVector<double> noise;
    for (int i = 0; i < 253; ++i)
        noise.append(std::sin(i * 1.3) * 10 + (i % 17 == 0 ? 10 : 0));
    QTest::newRow("noise, an odd count") << QVector<double>{} << noise;
    QTest::newRow("ties: the first met stays") << QVector<double>{} << QVector<double>{1, 0, 2, 0, 2, 1, 0, 2};
    QTest::newRow("signed zeros") << QVector<double>{} << QVector<double>{0.0, -0.0, 0.0, -0.0, 0.0};
    QTest::newRow("negative zero first") << QVector<double>{} << QVector<double>{-0.0, 0.0, 1.0, -1.0, -1.0};
    QTest::newRow("after others, equal to them") << QVector<double>{3, -2} << QVector<double>{-2, 3, 0, 3, -2};
    QTest::newRow("after others, beyond them") << QVector<double>{3, -2} << noise;
    QTest::newRow("one value") << QVector<double>{} << QVector<double>{5};
    QTest::newRow("a NaN first") << QVector<double>{} << QVector<double>{nan, 1, -1};
    QTest::newRow("a NaN later") << QVector<double>{} << QVector<double>{1, nan, -1, 4};
}

void TstVistrelPlot::extentOfValuesAsOneByOne()
{
    QFETCH(QVector<double>, before);
    QFETCH(QVector<double>, values);
    PlotExtent one, all;
    for (int i = 0; i < before.size(); ++i) {
        one.take(before[i], i);
        all.take(before[i], i);
    }
    for (int i = 0; i < values.size(); ++i)
        one.take(values[i], 100 + i);
    all.takeValues(values.constData(), int(values.size()), 100);
    auto bits = [](double v) {
        quint64 b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    QCOMPARE(all.lowAt, one.lowAt);
    QCOMPARE(all.highAt, one.highAt);
    QCOMPARE(bits(all.low), bits(one.low));
    QCOMPARE(bits(all.high), bits(one.high));
}

void TstVistrelPlot::summariesShareTheirSpans()
{
    // Three lines of 1,000 samples: two fed from the same records, one whose last sample came
    // a little later.
    const int n = 1000;
    QVector<double> xs, other;
    for (int i = 0; i < n; ++i) {
        xs.append(i * 0.01);
        other.append(i * 0.01 + (i == n - 1 ? 0.001 : 0.0));
    }
    auto yOf = [](int line, qint64 i) { return std::sin(i * 0.1 + line) * (line + 1); };
    auto make = [&](int line, const QVector<double> &x) {
        auto s = std::make_shared<PlotSummary>([line, x, yOf](qint64 from, qint64 to, qint64 origin, double *ox, double *oy) {
            for (qint64 i = from; i < to; ++i) {
                ox[i - from] = x[int(i)];
                oy[i - from] = yOf(line, i);
            }
            return origin == from ? int(PlotSummary::kGiven) : int(PlotSummary::kUnreadable);
        });
        for (int i = 0; i < n; ++i)
            s->append(x[i], yOf(line, i), i);
        return s;
    };
    auto a = make(0, xs), b = make(1, xs), c = make(2, other);
    const qint64 alone = b->bytes(), otherAlone = c->bytes();
    PlotSummary::shareSpans({a.get(), b.get(), c.get()});
    QVERIFY2(b->bytes() < alone, qPrintable(QStringLiteral("%1 of %2").arg(b->bytes()).arg(alone)));
    QCOMPARE(c->bytes(), otherAlone);
    // Each reads its own samples again, checked against its summary, and finds its columns.
    for (const auto &s : {a, b, c}) {
        for (qint64 i : {qint64(0), qint64(300), qint64(n - 1)})
            QVERIFY(!std::isnan(s->y(i)));
        QVERIFY(!s->failed());
    }
    QCOMPARE(c->x(n - 1), other.last());
    QCOMPARE(b->firstFrom(0, n, 500.0, [](double x) { return std::floor(x * 100 + 0.5); }), qint64(500));
    // A bucket read elsewhere is checked against the summary alone.
    std::vector<double> bx(xs.cbegin() + 256, xs.cbegin() + 512), by;
    for (int i = 256; i < 512; ++i)
        by.push_back(yOf(1, i));
    QVERIFY(b->holds(1, bx.data(), by.data(), 256));
    QVERIFY(!a->holds(1, bx.data(), by.data(), 256));
    by[17] = 1e9;
    QVERIFY(!b->holds(1, bx.data(), by.data(), 256));
    QVERIFY(!b->holds(99, bx.data(), by.data(), 256));
    // A summary fed on after it shares its spans keeps the others' as they were.
    b->append(n * 0.01, 0.0, n);
    QCOMPARE(a->size(), qint64(n));
    QCOMPARE(a->x(n - 1), xs.last());
    QVERIFY(!a->failed());
    QCOMPARE(b->size(), qint64(n + 1));
}

void TstVistrelPlot::summaryStatisticsMatchTheKeptPoints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("noise");
    QTest::newRow("one sample") << 1 << 4.0 << 0.0;
    // Whole buckets and a part one of one value: no spread at all.
    QTest::newRow("constant") << 700 << -0.1 << 0.0;
    // Large values with a small spread: the spread must not drown in rounding.
    QTest::newRow("large values") << 100001 << 1e6 << 0.01;
    QTest::newRow("noise") << 30000 << 0.0 << 2.0;
}

void TstVistrelPlot::summaryStatisticsMatchTheKeptPoints()
{
    QFETCH(int, points);
    QFETCH(double, offset);
    QFETCH(double, noise);
    auto memory = std::make_shared<PlotMemory>();
    auto axis = std::make_shared<PlotAxis>(memory, 0);
    PlotPoints pts;
    PlotSummary summary;
    for (int i = 0; i < points; ++i) {
        const double x = 5 + i * 0.005, y = offset + noise * (std::sin(i * 0.37) + 0.5 * std::sin(i * 2.9));
        QVERIFY(pts.append(axis, memory, x, y));
        summary.append(x, y);
    }
    const PlotStats a = pts.stats(), b = summary.stats();
    QCOMPARE(b.count, a.count);
    QCOMPARE(b.minX, a.minX);
    QCOMPARE(b.maxX, a.maxX);
    QCOMPARE(b.minY, a.minY);
    QCOMPARE(b.maxY, a.maxY);
    auto near = [](double u, double v, double rel) { return qAbs(u - v) <= rel * qMax(1.0, qAbs(v)); };
    QVERIFY2(near(b.mean, a.mean, 1e-12), qPrintable(QString::number(b.mean - a.mean)));
    QVERIFY2(near(b.sum2, a.sum2, 1e-12), qPrintable(QString::number(b.sum2 - a.sum2)));
    if (noise == 0)
        QCOMPARE(b.m2, 0.0);
    else
        QVERIFY2(qAbs(b.m2 - a.m2) <= 1e-9 * a.m2, qPrintable(QString::number(b.m2 - a.m2)));
}

#include "tst_vistrelplot.moc"
