// Repaint time of the plot widget (offscreen, 1600 x 900, antialiased) and its ingest rate, and
// whether the plot holds and shows what it was fed; and the repaint of the run tab's position
// plot after an hour and a day of points, large and as a tile.
//
//   bench_plot [points of the long lines, default 100000] [points kept by the run tab, default 2500]

#include "app/runvistreltab.h"
#include "bench/benchclock.h"
#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/uddcontentflags.h"
#include "views/runtelvdata.h"
#include "plot/vistrelplot.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

BenchVerdict verdict;

// Milliseconds a repaint, on the wall and of processor time; the picture must show a line.
struct Repaint
{
    double wall = 0, cpu = 0;
};

// before: called ahead of each repaint, with its number, to change what the plot shows.
Repaint repaint(VistrelPlot &plot, const char *what, int repeats = 10,
                const std::function<void(int)> &before = std::function<void(int)>())
{
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    const BenchClock clock(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < repeats; ++i) {
        if (before)
            before(i);
        plot.render(&image);
    }
    const Repaint r{clock.wall() * 1e3 / repeats, clock.cpu() * 1e3 / repeats};
    // The plot area lies right of the axis margin: some pixel there differs from its corner.
    const QPoint corner(int(plot.width() * 0.2), int(plot.height() * 0.1));
    bool drawn = false;
    for (int y = corner.y(); y < plot.height() * 0.8 && !drawn; y += 2)
        for (int x = corner.x(); x < plot.width() * 0.95 && !drawn; x += 2)
            drawn = image.pixel(x, y) != image.pixel(corner);
    verdict.check(drawn, "%s: nothing drawn in the plot area", what);
    std::printf("%s: %.1f ms a repaint, %.1f ms of processor time\n", what, r.wall, r.cpu);
    return r;
}

void checkPoints(const VistrelPlot &plot, int lines, qint64 points, const char *what)
{
    verdict.check(plot.lineCount() == lines, "%s: %d lines, not %d", what, plot.lineCount(), lines);
    for (const VistrelPlotLine &l : plot.lines())
        if (!verdict.check(l.points.size() == points, "%s: line \"%s\" holds %lld points, not %lld", what,
                           qPrintable(l.name), static_cast<long long>(l.points.size()), static_cast<long long>(points)))
            return;
}

void fill(VistrelPlot &plot, int lines, int points, int visible)
{
    plot.removeLines();
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    for (int l = 0; l < lines; ++l)
        plot.addLine(QStringLiteral("line %1").arg(l), QColor::fromHsv((l * 37) % 360, 255, 200), l < visible);
    for (int i = 0; i < points; ++i)
        for (int l = 0; l < lines; ++l)
            plot.addPoint(l, i * 0.01, std::sin(i * 0.001 * (l + 1)) + 0.1 * std::sin(i * 1.3));
    plot.calculateExtremums();
    plot.updatePlot();
}

// The run tab's position plot after hours of a track, a point a second on each of its two
// lines: laps of a round course with a little noise, a standing device's position drifting
// away (the view grows with nearly every point, so each repaint draws every disc anew), or
// points all over a square (the most discs that can show).
void positionPlot(const char *track, int hours, const QSize &size, const char *view)
{
    VistrelPlot plot;
    plot.resize(size);
    plot.setDrawingMode(VistrelPlot::DrawPoints);
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.addLine(QStringLiteral("Position Rel. (m)"), Qt::red, true, 4);
    plot.addLine(QStringLiteral("GNSS pos. (m)"), Qt::cyan, true, 4);
    const bool laps = qstrcmp(track, "laps") == 0, drift = qstrcmp(track, "drift") == 0;
    quint32 state = 7;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 24) - 0.5;
    };
    auto second = [&](int t) {
        for (int line = 0; line < 2; ++line) {
            const double a = 2 * M_PI * t / 600.0;
            if (laps)
                plot.addPoint(line, 100 * std::cos(a) + noise(), 100 * std::sin(a) + noise());
            else if (drift)
                plot.addPoint(line, 0.01 * t + noise(), 0.005 * t + noise());
            else
                plot.addPoint(line, 100 * noise(), 100 * noise());
        }
    };
    const int seconds = hours * 3600;
    for (int t = 0; t < seconds; ++t)
        second(t);
    plot.calculateExtremums();
    plot.updatePlot();
    const QString what = QStringLiteral("position plot, %1, %2 h (%3 points a line), %4 %5 x %6")
                             .arg(QLatin1String(track))
                             .arg(hours)
                             .arg(seconds)
                             .arg(QLatin1String(view))
                             .arg(size.width())
                             .arg(size.height());
    // Every disc drawn, as the plot drew them before it left out those later ones cover.
    VistrelPlot::setColumnThinning(false);
    repaint(plot, qPrintable(what + QStringLiteral(", every disc")), hours > 1 ? 2 : 5);
    verdict.check(plot.marksDrawn() == 2 * seconds, "%s: %lld discs drawn of %d", qPrintable(what),
                  static_cast<long long>(plot.marksDrawn()), 2 * seconds);
    VistrelPlot::setColumnThinning(true);
    // Drawn whole, as after a change of the view: a point a little further east each time
    // widens it.
    double east = 0;
    for (const VistrelPlotLine &l : plot.lines())
        east = qMax(east, l.maxX);
    repaint(plot, qPrintable(what + QStringLiteral(", drawn whole")), 10, [&](int i) {
        plot.addPoint(0, east + 0.01 * (i + 1), 0);
        plot.calculateExtremums();
        plot.updatePlot();
    });
    const QRectF area = plot.plotArea();
    const qint64 pixels = qint64(std::ceil(area.width()) + 1) * qint64(std::ceil(area.height()) + 1);
    std::printf("    %lld discs drawn of %d points, the area %lld pixels\n", static_cast<long long>(plot.marksDrawn()),
                2 * seconds, static_cast<long long>(pixels));
    verdict.check(plot.marksDrawn() > 0 && plot.marksDrawn() <= pixels, "%s: %lld discs drawn", qPrintable(what),
                  static_cast<long long>(plot.marksDrawn()));
    // As the run tab runs it: a replot for each point, a point a line a second, and the
    // repaint that follows.
    plot.setUpdateMode(VistrelPlot::UpdateEachPoint);
    repaint(plot, qPrintable(what + QStringLiteral(", a second later")), 20, [&](int i) { second(seconds + i); });
    verdict.check(drift || plot.marksDrawn() <= 2, "%s: %lld discs drawn for a second's points", qPrintable(what),
                  static_cast<long long>(plot.marksDrawn()));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int longPoints = int(benchSize(argc, argv, 1, 100000));
    const int kept = int(benchSize(argc, argv, 2, 2500));
    QApplication app(argc, argv);
    VistrelPlot plot;
    plot.resize(1600, 900);

    // The run tab's views in a window of 1600 x 1000.
    const QSize large = RunVistrelTab::largeGeometry(QSize(1600, 900)).size();
    const QSize tile = RunVistrelTab::tileGeometry(RunVistrelTab::PositionPlot).size();
    for (const char *track : {"laps", "drift", "cloud"})
        for (int hours : {1, 24}) {
            positionPlot(track, hours, large, "large");
            positionPlot(track, hours, tile, "tile");
        }

    fill(plot, 5, longPoints, 1);
    checkPoints(plot, 5, longPoints, "5 long lines");
    repaint(plot, qPrintable(QStringLiteral("1 visible line of %1 points").arg(longPoints)));
    fill(plot, 5, longPoints, 5);
    repaint(plot, qPrintable(QStringLiteral("5 visible lines of %1 points").arg(longPoints)));
    fill(plot, 88, kept, 88);
    checkPoints(plot, 88, kept, "88 lines");
    repaint(plot, qPrintable(QStringLiteral("88 lines of %1 points").arg(kept)));

    // Ingest as a run tab feeds it: every sample to 41 lines, 2500 kept, replot on the timer.
    plot.removeLines();
    plot.setUpdateMode(VistrelPlot::UpdateOnTimer);
    plot.setMaxPointCount(kept);
    // Format 36 with a magnetometer device is the largest fixed set: 41 lines.
    PParam params;
    params.setU8(ParamOffset::DeviceType, 7);
    plot.createLines(nullptr, params, 60, 36);
    P_Data data = zeroPData();
    BenchClock t(CLOCK_THREAD_CPUTIME_ID);
    int samples = 0;
    while (t.wall() < 3) {
        data.heading = std::sin(samples * 0.01);
        data.latitude = std::cos(samples * 0.01);
        plot.addData(samples * 0.01, data, params, 60, 36, nullptr);
        ++samples;
        if (samples % 50 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("addData, 41 lines x %d kept: %.0f samples/s, %.0f samples/s of processor time\n", kept,
                samples / t.wall(), samples / t.cpu());
    checkPoints(plot, 41, qMin(samples, kept), "41 lines of format 36");

    // User-defined data with every group on a magnetometer device: 88 curves, each sample
    // checked against the decoder's content flags.
    PKernel kernel;
    kernel.dataParams()->setU8(ParamOffset::DeviceType, 7);
    for (int id = 0; id < 256; ++id)
        kernel.data()->uddContentFlags.setFromId(quint8(id));
    plot.removeLines();
    plot.setMaxPointCount(kept);
    t.restart();
    samples = 0;
    while (t.wall() < 3) {
        data.heading = std::sin(samples * 0.01);
        data.outsideAirTemperature = std::cos(samples * 0.01);
        plot.addData(samples * 0.01, data, *kernel.dataParams(), 117, 46, &kernel);
        ++samples;
        if (samples % 50 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("addData, 88 user-defined-data curves x %d kept: %.0f samples/s, %.0f samples/s of processor time\n",
                kept, samples / t.wall(), samples / t.cpu());
    checkPoints(plot, 88, qMin(samples, kept), "88 user-defined-data curves");
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.calculateExtremums();
    plot.updatePlot();
    // The curves are made hidden; the operator shows them from the menu.
    for (QAction *a : plot.menu()->actions())
        if (!a->isChecked())
            a->trigger();
    repaint(plot, qPrintable(QStringLiteral("88 user-defined-data curves of %1 points, all shown").arg(kept)));

    // The marine panel of format 13 as the run tab shows it, a band 1600 x 150.
    kernel.settings()->setU8(ParamOffset::outputDataFormat, 13);
    P_Data &out = kernel.data()->outputData;
    out.latitude = 55.7512345;
    out.longitude = 37.6187654;
    out.height = 151.23;
    out.gnssGpsGlo = 0x31;
    out.gnssGalBei = 0x31;
    RunTelvData panel(&kernel);
    panel.resize(1600, 150);
    QImage band(panel.size(), QImage::Format_ARGB32_Premultiplied);
    const int paints = 200;
    t.restart();
    for (int i = 0; i < paints; ++i)
        panel.render(&band);
    std::printf("marine panel, format 13, 1600 x 150: %.2f ms a paint, %.2f ms of processor time\n",
                t.wall() * 1e3 / paints, t.cpu() * 1e3 / paints);
    return verdict.exitCode();
}
