// Repaint time of the live data panel: every format's layout painted 1000 times into a
// 760 x 982 image through the widget (one record copy, the parameter reads and the painting),
// with every packet item present. The panel repaints every 100 ms.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "panels/livepanellayout.h"
#include "views/runvistreldata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <cstdlib>

// Fills one kernel with a fixed record, parameters and content flags, then builds a single panel
// on it and walks the format numbers 0 to 255. Between timed runs only the output format setting
// changes, so differences between the printed times come from the layouts. Each format's mean
// feeds the total and the slowest figure printed at the end.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi; the floor of 1 keeps the division by repeats
    // valid.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;

    PKernel kernel;
    kernel.settings()->setProgramType(117);
    PData *data = kernel.data();
    P_Data &d = data->outputData;
    d.heading = 123.45;
    d.pitch = -1.25;
    d.roll = 2.5;
    for (int i = 0; i < 3; ++i) {
        d.gyro[i] = 0.5 - i;
        d.acc[i] = 0.01 * i;
        d.mag[i] = 48123.6 - 1000 * i;
    }
    data->currentData.runFlag = 1;
    data->currentData.uswState = 3;
    kernel.dataParams()->setU8(ParamOffset::allowDataSaving, 1);
    kernel.dataParams()->setU8(ParamOffset::writeData, 1);
    for (int id : {7, 9, 32, 34, 36, 41, 80, 81, 82})
        data->uddContentFlags.setFromId(quint8(id));
    for (int kind = 0; kind < 4; ++kind)
        data->vapkContentFlags.setFlag(kind);

    // Declared after the kernel it points to, so it is destroyed before it.
    RunVistrelData panel(&kernel);
    panel.resize(760, 982);
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);

    double total = 0, worst = 0;
    int worstFormat = -1, layouts = 0;
    for (int format = 0; format <= 255; ++format) {
        if (!LivePanelLayout::hasLayout(format))
            continue;
        // Set before the timer starts, so only rendering is timed.
        kernel.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < repeats; ++i)
            panel.render(&image);
        // Nanoseconds to milliseconds, then per repaint: 250,000,000 ns over 1000 repaints is 0.25
        // ms.
        const double ms = t.nsecsElapsed() / 1e6 / repeats;
        std::printf("format %3d: %.3f ms a repaint\n", format, ms);
        total += ms;
        ++layouts;
        if (ms > worst) {
            worst = ms;
            worstFormat = format;
        }
    }
    std::printf("%d layouts, %d repaints each: mean %.3f ms a repaint, slowest %.3f ms (format %d); budget 100 ms\n",
                layouts, repeats, total / layouts, worst, worstFormat);
    return 0;
}
