#pragma once
// The paints of the recorded-file viewer as the operator causes them, each timed twice: the
// first paint of a view (whose column edges are decoded again from the file, most of them beside
// the GUI thread, so that the whole picture comes in a later paint) and the second (nothing
// changed). The whole view, a wide zoom (a tenth of the recording), a pan step and a
// rubber-band step in it, and a ten-second zoom; then the ten seconds read again from the file
// alone. Every paint is followed by the caller's check of the values in view, read again.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/viewerrecording.h"
#include "bench/benchclock.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

// "--columns N" among the arguments: the width of the plot in device pixel columns (taken out of
// the arguments, so that the others keep their places); 0 when absent.
inline int benchPlotColumns(int &argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--columns") != 0)
            continue;
        const int columns = int(benchSize(argc, argv, i + 1, 0));
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
        return columns;
    }
    return 0;
}

// Widens the window until the viewer's plot is the given number of device columns wide (the
// plot's margins and legend take their share of the window).
inline void benchSetPlotColumns(MainWindow &window, FileDataViewerTab &viewer, int columns)
{
    if (columns <= 0)
        return;
    for (int attempt = 0; attempt < 6; ++attempt) {
        QCoreApplication::processEvents();
        const int now = qRound(viewer.plotArea().width() * viewer.devicePixelRatioF());
        if (now == columns)
            return;
        window.resize(window.width() + qRound((columns - now) / viewer.devicePixelRatioF()), window.height());
    }
}

// Every line ticked in the plot's menu, as an operator shows them all: some (the curves of
// user-defined data) start hidden, and a view of hidden lines alone has nothing to draw.
inline void benchShowEveryLine(FileDataViewerTab &viewer)
{
    for (QAction *action : viewer.menu()->actions())
        if (action->isCheckable() && !action->isChecked())
            action->trigger();
}

// The whole view and the zooms, pan and rubber band of the viewer, timed; rightValues checks
// the values of the view read again and says what is wrong (false), as the verdict's check does.
inline void benchViewerPaints(FileDataViewerTab &viewer, BenchVerdict &verdict,
                              const std::function<bool(FileDataViewerTab &)> &rightValues)
{
    ViewerRecording *recording = viewer.recording();
    if (!verdict.check(recording != nullptr, "no recording shown"))
        return;
    benchShowEveryLine(viewer);
    std::printf("  plot %d device columns wide\n", qRound(viewer.plotArea().width() * viewer.devicePixelRatioF()));
    auto at = [&](double share, double down) {
        const QRectF area = viewer.plotArea();
        return QPointF(area.left() + area.width() * share, area.top() + area.height() * down);
    };
    auto send = [&](QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, pos, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&viewer, &event);
    };
    // A left drag from one share of the width to another, over the plot's height.
    auto zoom = [&](double from, double to) {
        send(QEvent::MouseButtonPress, at(from, 0.01), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, at(to, 0.99), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(to, 0.99), Qt::LeftButton, Qt::NoButton);
    };
    auto span = [&] { return viewer.model().xRight - viewer.model().xLeft; };
    // A paint the act causes, and the same paint again. A cold one starts with nothing decoded,
    // as a view of other records does.
    auto paint = [&](const char *what, bool cold, const std::function<void()> &act) {
        if (cold) {
            recording->forgetDecoded();
            for (const VistrelPlotLine &l : viewer.lines())
                if (l.summary)
                    l.summary->forgetRead();
        }
        BenchClock clock;
        qint64 decodes = recording->decodes();
        act();
        viewer.grab();
        const double first = clock.wall();
        // What the workers decode beside it comes in a later paint; each paint holds the GUI
        // thread, the decoding does not.
        double held = first;
        while (viewer.linesComing()) {
            while (recording->busy())
                QThread::usleep(200);
            BenchClock again;
            viewer.grab();
            held = qMax(held, again.wall());
        }
        const double whole = clock.wall();
        const qint64 firstDecodes = recording->decodes() - decodes;
        decodes = recording->decodes();
        clock.restart();
        viewer.grab();
        const double second = clock.wall();
        std::printf("  %-20s first paint %.3f s, whole picture %.3f s (%lld buckets decoded; GUI thread held at most "
                    "%.3f s), second paint %.3f s (%lld)\n",
                    what, first, whole, static_cast<long long>(firstDecodes), held, second,
                    static_cast<long long>(recording->decodes() - decodes));
        std::fflush(stdout);
        verdict.check(viewer.notice().isEmpty(), "%s: the viewer says: %s", what, qPrintable(viewer.notice()));
        verdict.check(rightValues(viewer), "%s: a value read again is not the one written", what);
    };
    auto click = [&](const QPointF &pos) {
        send(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    };

    // Whatever was drawn before is drawn no more: a zoom in, and a click back to the whole view.
    zoom(0.45, 0.55);
    viewer.grab();
    click(at(0.5, 0.5));
    paint("whole view", true, [] {});
    paint("wide zoom (a tenth)", true, [&] { zoom(0.45, 0.55); });
    std::printf("    (%.0f s in view)\n", span());
    // A pan step: the right button held, the mouse moved by five pixels.
    send(QEvent::MouseButtonPress, at(0.5, 0.5), Qt::RightButton, Qt::RightButton);
    paint("pan step", false, [&] { send(QEvent::MouseMove, at(0.5, 0.5) + QPointF(5, 0), Qt::NoButton, Qt::RightButton); });
    send(QEvent::MouseButtonRelease, at(0.5, 0.5) + QPointF(5, 0), Qt::RightButton, Qt::NoButton);
    // A rubber-band step: the left button held, the band grown by five pixels.
    send(QEvent::MouseButtonPress, at(0.3, 0.1), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, at(0.6, 0.8), Qt::NoButton, Qt::LeftButton);
    viewer.grab();
    paint("rubber-band step", false, [&] { send(QEvent::MouseMove, at(0.6, 0.8) + QPointF(5, 5), Qt::NoButton, Qt::LeftButton); });
    // Back and let go where it started: no zoom.
    send(QEvent::MouseMove, at(0.3, 0.1), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(0.3, 0.1), Qt::LeftButton, Qt::NoButton);
    // Down to about ten seconds, the last step timed.
    for (int k = 0; k < 8 && span() * 0.1 > 10.5; ++k) {
        zoom(0.45, 0.55);
        viewer.grab();
    }
    paint("ten-second zoom", true, [&] {
        const double share = qMax(0.1, 10.0 / span());
        zoom(0.5 - share / 2, 0.5 + share / 2);
    });
    std::printf("    (%.2f s in view)\n", span());
}
