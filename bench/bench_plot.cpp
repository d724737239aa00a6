// Repaint time of the plot widget (offscreen, 1600 x 900, antialiased) and its ingest rate.

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/uddcontentflags.h"
#include "views/runtelvdata.h"
#include "plot/vistrelplot.h"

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

    // User-defined data with every group on a magnetometer device: 88 curves, each sample
    // checked against the decoder's content flags.
    PKernel kernel;
    kernel.dataParams()->setU8(ParamOffset::DeviceType, 7);
    for (int id = 0; id < 256; ++id)
        kernel.data()->uddContentFlags.setFromId(quint8(id));
    plot.removeLines();
    plot.setMaxPointCount(2500);
    t.restart();
    samples = 0;
    while (t.elapsed() < 3000) {
        data.heading = std::sin(samples * 0.01);
        data.outsideAirTemperature = std::cos(samples * 0.01);
        plot.addData(samples * 0.01, data, *kernel.dataParams(), 117, 46, &kernel);
        ++samples;
        if (samples % 50 == 0)
            QCoreApplication::processEvents();
    }
    std::printf("addData, 88 user-defined-data curves x 2500 kept: %.0f samples/s (%d curves)\n",
                samples / (t.elapsed() / 1000.0), plot.lineCount());
    plot.setUpdateMode(VistrelPlot::UpdateByCaller);
    plot.calculateExtremums();
    plot.updatePlot();
    std::printf("88 user-defined-data curves of 2500 points, hidden as created: %.1f ms a repaint\n", msPerRepaint(plot));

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
    std::printf("marine panel, format 13, 1600 x 150: %.2f ms a paint\n", t.nsecsElapsed() / 1e6 / paints);
    return 0;
}
