// The GUI thread's load while a shown run tab takes format 13 at 1 kHz from the test device
// over TCP: offscreen window of 1600 x 1000 with the live panel and the time plot (large)
// visible, 20 s of streaming after the start. Prints the thread's CPU time as a share of one
// core and the records a second that reached the tab; fails when they did not reach it: fewer
// than half the device's rate came, or the time plot's newest point did not keep up with them.
// Also the whole process's share (the OpenGL driver's threads with it) as long before the start,
// with no data, and during the run.
//
//   bench_run_tab [seconds] [large view: model, time (the default) or position]
//
// Run under an X server with QT_QPA_PLATFORM=xcb, the 3D model draws with a real OpenGL context
// (Mesa's software renderer under Xvfb); offscreen it has none.
#include "app/mainwindow.h"
#include "app/runvistrel3dmodel.h"
#include "app/runvistreltab.h"
#include "app/runvistreltabform.h"
#include "app/tabs.h"
#include "bench/benchclock.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "support/appfolder.h"
#include "tests/testdevice/testdeviceengine.h"
#include "tests/testdevice/testdevicehost.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

bool waitFor(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The time of the newest point of the time plot, -1 with none.
double newestPlotted(const VistrelPlot *plot)
{
    double newest = -1;
    for (const VistrelPlotLine &line : plot->lines())
        if (!line.points.isEmpty())
            newest = qMax(newest, line.points.last().x());
    return newest;
}

// Runs the event loop for ms milliseconds, waiting for events as the program does (a loop of
// processEvents spins when none are due).
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

constexpr int kRate = 1000;

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = int(qMin<long long>(benchSize(argc, argv, 1, 20), 3600));
    const QString viewName = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("time");
    const int largeView = viewName == QLatin1String("model")      ? RunVistrelTab::Model3D
                          : viewName == QLatin1String("position") ? RunVistrelTab::PositionPlot
                          : viewName == QLatin1String("time")     ? RunVistrelTab::TimePlot
                                                                  : -1;
    if (largeView < 0) {
        std::fprintf(stderr, "argument 2: \"%s\" is none of model, time and position\n", argv[2]);
        return 2;
    }

    QTemporaryDir folder;
    setApplicationFolder(folder.path());
    QDir(folder.path()).mkpath(QStringLiteral("configs"));
    // The shipped model files: without them the 3D model draws nothing and costs nothing.
    for (const QString &name : {QStringLiteral("base.mgl"), QStringLiteral("model.mgl")})
        QFile::copy(QStringLiteral(TELV_BENCH_CONFIGS "/") + name, folder.filePath(QStringLiteral("configs/") + name));

    TestDeviceHost host(TestDeviceHost::Transport::Tcp);
    if (!host.start()) {
        std::fprintf(stderr, "the test device did not start\n");
        return 1;
    }
    host.configure([](TestDeviceEngine &e) { e.setOutputRate(kRate); });
    {
        PParam p;
        for (const auto &field : host.linkSettings())
            p.setBytes(field.first, field.second);
        p.setU8(ParamOffset::outputDataFormat, 13);
        p.setU8(ParamOffset::windowMaximized, 0);
        if (!p.save(folder.filePath(QStringLiteral("configs/default.prm")))) {
            std::fprintf(stderr, "cannot write the settings\n");
            return 1;
        }
    }

    BenchVerdict verdict;
    {
        MainWindow window(117);
        window.resize(1600, 1000);
        window.show();
        window.tabs()->openRunVistrelTab();
        auto *tab = qobject_cast<RunVistrelTab *>(window.tabs()->pageOf(Tabs::RunVistrel));
        QCoreApplication::processEvents();
        // The view large, as an operator watching it would have it (the time plot by default).
        QWidget *plot = tab->view(largeView);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), plot->mapToGlobal(QPointF(10, 10)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(plot, &release);
        waitFor([] { return false; }, 2000);

        // The frames the 3D model drew: it draws when the attitude (or its size) changes.
        const auto *model = qobject_cast<const RunVistrel3DModel *>(tab->view(RunVistrelTab::Model3D));
        int frames = model->framesDrawn();
        auto newFrames = [&] {
            const int drawn = model->framesDrawn() - frames;
            frames = model->framesDrawn();
            return drawn;
        };
        // The process's and the GUI thread's share over the bench's seconds, and the 3D model's
        // frames in them.
        auto printShare = [&](const char *what) {
            newFrames();
            const double process0 = benchCpuSeconds();
            const double gui0 = threadCpuSeconds();
            QElapsedTimer wall;
            wall.start();
            runFor(seconds * 1000);
            const double elapsed = double(wall.nsecsElapsed()) / 1e9;
            std::printf("run tab before the start, %s large%s, %.1f s: process %.1f %% of one core, GUI thread %.1f %%, "
                        "%d frames of the 3D model\n",
                        qPrintable(viewName), what, elapsed, 100.0 * (benchCpuSeconds() - process0) / elapsed,
                        100.0 * (threadCpuSeconds() - gui0) / elapsed, newFrames());
        };
        // Before the start: no data, nothing new to show.
        printShare("");
        // Still before the start, the output record's attitude turned every 40 ms, as a device
        // that moves turns it: the 3D model draws a frame each time it reads the attitude.
        {
            P_Data &out = window.kernel()->data()->outputData;
            const P_Data kept = out;
            out.slowSlotMask = kAllSlowSlots;
            QTimer turn;
            QObject::connect(&turn, &QTimer::timeout, &app, [&out] { out.heading = std::fmod(out.heading + 1, 360.0); });
            turn.start(40);
            printShare(", the attitude turned every 40 ms");
            turn.stop();
            out = kept;
        }

        tab->form()->actionStart->trigger();
        PKernel *kernel = window.kernel();
        if (!waitFor([kernel] { return kernel->data()->currentData.runFlag != 0; }, 15000)) {
            std::fprintf(stderr, "the run did not start\n");
            return 1;
        }
        // Past the first second, when the start's own work is done.
        waitFor([] { return false; }, 1000);
        quint64 records = 0;
        QObject::connect(kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &app,
                         [&records](const P_Data &) { ++records; });
        newFrames();
        const double plotted0 = newestPlotted(tab->timePlot());
        const double process0 = benchCpuSeconds();
        const double cpu0 = threadCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = threadCpuSeconds() - cpu0;
        const double process = benchCpuSeconds() - process0;
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        const double plotted = newestPlotted(tab->timePlot()) - plotted0;
        std::printf("run tab, format 13 at 1 kHz over TCP, 1600 x 1000, %s large, %.1f s: GUI thread %.1f %% of one "
                    "core, process %.1f %% (the test device's thread in it), %.0f records/s, %d frames of the 3D model\n",
                    qPrintable(viewName), elapsed, 100.0 * cpu / elapsed, 100.0 * process / elapsed,
                    double(records) / elapsed, newFrames());
        // The records are timed by the device's own count: the plot's newest point moves by the
        // seconds of records that reached it.
        verdict.check(double(records) >= 0.5 * kRate * elapsed, "%llu records in %.1f s at %d Hz",
                      static_cast<unsigned long long>(records), elapsed, kRate);
        verdict.check(plotted >= 0.5 * elapsed, "the time plot's newest point moved %.2f s in %.1f s", plotted,
                      elapsed);
        tab->form()->actionStop->trigger();
        waitFor([tab] { return tab->form()->actionStart->isEnabled(); }, 5000);
    }
    setApplicationFolder(QString());
    return verdict.exitCode();
}
