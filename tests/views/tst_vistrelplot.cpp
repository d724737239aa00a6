// The plot's model without a window, and the widget painted offscreen and driven by the mouse.

#include "plot/vistrelplotmodel.h"
#include "plot/vistrelplot.h"
#include "plot/vistrelplotlegend.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

bool hasColour(const QImage &image, const QRect &area, QColor c)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

// The top and bottom rows holding the colour in each column of the image.
QVector<QPair<int, int>> columnExtents(const QImage &image, QColor c)
{
    QVector<QPair<int, int>> out(image.width(), qMakePair(-1, -1));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qAbs(image.pixelColor(x, y).red() - c.red()) + qAbs(image.pixelColor(x, y).green() - c.green())
                    + qAbs(image.pixelColor(x, y).blue() - c.blue()) < 120) {
                if (out[x].first < 0)
                    out[x].first = y;
                out[x].second = y;
            }
    return out;
}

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
    void pointLimitDropsOneAtATime();
    void badPointsAreIgnored();
    void hiddenLinesKeepTheRange();

    void painting();
    void tickTexts();
    void tickLabelsNeverOverlap_data();
    void tickLabelsNeverOverlap();
    void timerModeExtremesFollowEveryPoint();
    void columnThinningKeepsThePicture();
    void zoomPanAndMenu();
    void menuHidesLineAndShrinksLegend();
    void legendPlaceAndClick();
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

void TstVistrelPlot::tickTexts()
{
    VistrelPlot plot;
    plot.resize(1000, 600);
    plot.addLine("a", Qt::red);
    plot.addPoint(0, 0, -1);
    plot.addPoint(0, 10, 3);
    QCOMPARE(plot.yTickTexts(), (QStringList{"3.00", "-1.00", "0.00", "1.00", "2.00"}));
    QCOMPARE(plot.xTickTexts(), (QStringList{"0.0", "10.0"}));
    plot.setIntermediateXLabelsVisible(true);
    plot.setXLabelsPrecision(2);
    QCOMPARE(plot.xTickTexts(), (QStringList{"0.00", "10.00", "2.50", "5.00", "7.50"}));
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
    plot.clearPlot(); // an emptied line keeps the extremes of what it held
    QCOMPARE(plot.lines().at(0).maxY, 10.0);
    QCOMPARE(plot.lines().at(0).minX, 4.0);
    plot.addPoint(0, 20, -5);
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.addPoint(0, 21, 50); // the caller's mode: nothing until it asks
    QCOMPARE(plot.lines().at(0).maxY, -5.0);
    plot.calculateExtremums();
    QCOMPARE(plot.lines().at(0).maxY, 50.0);
}

void TstVistrelPlot::columnThinningKeepsThePicture()
{
    const QColor line(200, 0, 200);
    auto draw = [&](bool thin) {
        VistrelPlot::setColumnThinning(thin);
        VistrelPlot plot;
        plot.resize(800, 500);
        plot.addLine("a", line);
        plot.setUpdateMode(VistrelPlot::UpdateByCaller);
        for (int i = 0; i < 20000; ++i)
            plot.addPoint(0, i * 0.001, std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7));
        plot.calculateExtremums();
        plot.updatePlot();
        return plot.grab().toImage();
    };
    const QImage full = draw(false);
    const QImage thin = draw(true);
    VistrelPlot::setColumnThinning(true);
    const auto a = columnExtents(full, line), b = columnExtents(thin, line);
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
    int differ = 0;
    for (int x = 0; x < a.size(); ++x) {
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
    QVERIFY2(differ == 0, qPrintable(QString::number(differ)));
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
    QCOMPARE(legend->pos(), QPoint(int(30 * s), int(140 * s)));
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
#include "tst_vistrelplot.moc"
