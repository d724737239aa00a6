// Opening time of the devices options dialog: built, shown (with its zero-delay size reset run)
// and destroyed 50 times offscreen for the TELV and the INS editions; prints the median and
// the slowest of each.

#include "dialogs/optionsdevices.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    for (const int type : {int(ptTELV), int(ptINS)}) {
        PKernel kernel;
        kernel.settings()->setProgramType(type);
        std::vector<double> ms;
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            t.start();
            {
                OptionsDevices dialog(&kernel);
                dialog.show();
                QCoreApplication::processEvents();
            }
            QCoreApplication::processEvents();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("devices options dialog, %s: median %.1f ms, slowest %.1f ms over %d openings\n",
                    type == ptTELV ? "TELV" : "INS", ms[ms.size() / 2], ms.back(), repeats);
    }
    return 0;
}
