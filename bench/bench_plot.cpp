// Repaint time of the plot widget (offscreen, 1600 x 900, antialiased) and its ingest rate.

#include "decoding/p_data.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "views/vistrelplot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>

namespace {

double msPerRepaint(VistrelPlot &plot, int repeats = 10)
{
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < repeats; ++i)
        plot.render(&image);
    return t.nsecsElapsed() / 1e6 / repeats;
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VistrelPlot plot;
    plot.resize(1600, 900);

    fill(plot, 5, 100000, 1);
    std::printf("1 visible line of 100000 points: %.1f ms a repaint\n", msPerRepaint(plot));
    fill(plot, 5, 100000, 5);
    std::printf("5 visible lines of 100000 points: %.1f ms a repaint\n", msPerRepaint(plot));
    fill(plot, 88, 2500, 88);
    std::printf("88 lines of 2500 points: %.1f ms a repaint\n", msPerRepaint(plot));

    // Ingest as a run tab feeds it: every sample to 41 lines, 2500 kept, replot on the timer.
    plot.removeLines();
    plot.setUpdateMode(VistrelPlot::UpdateOnTimer);
    plot.setMaxPointCount(2500);
    // Format 36 with a magnetometer device is the largest fixed set: 41 lines.
    PParam params;
    params.setU8(ParamOffset::DeviceType, 7);
    plot.createLines(nullptr, params, 60, 36);
    P_Data data = zeroPData();
    QElapsedTimer t;
    t.start();
    int samples = 0;
    while (t.elapsed() < 3000) {
        data.heading = std::sin(samples * 0.01);
        data.latitude = std::cos(samples * 0.01);
        plot.addData(samples * 0.01, data, params, 60, 36, nullptr);
        ++samples;
        if (samples % 50 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("addData, 41 lines x 2500 kept: %.0f samples/s\n", samples / (t.elapsed() / 1000.0));
    return 0;
}
