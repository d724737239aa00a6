#ifndef RUNTABSCENE_H
#define RUNTABSCENE_H

// The run tab and the ADC data tab as in the middle of a run, for their pictures: a main
// window with the tab open, the kernel's records as a device sends them, and the plots fed
// with twenty seconds of records. Needs an application folder of the caller's.

#include "app/mainwindow.h"
#include "app/runadcdatatab.h"
#include "app/runvistreltab.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "plot/vistrelplot.h"
#include "tests/panels/livepanelsample.h"

#include <QAbstractAnimation>
#include <QStateMachine>
#include <QtMath>

#include <algorithm>

namespace runtabscene {

// Whether a view switch of the tab is under way (its geometry animations running).
inline bool switching(const RunVistrelTab *tab)
{
    const QList<QAbstractAnimation *> all = tab->viewStateMachine()->defaultAnimations();
    return std::any_of(all.cbegin(), all.cend(),
                       [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

// The view machine running and no switch under way: every view where its state puts it.
inline bool settled(const RunVistrelTab *tab)
{
    return tab->viewStateMachine()->isRunning() && !switching(tab);
}

inline MainWindow *runTab(int format = 13)
{
    auto *w = new MainWindow(117);
    PKernel *k = w->kernel();
    k->settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k->dataParams()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k->dataParams()->setU16(ParamOffset::f_out, 100);
    k->dataParams()->setF32(ParamOffset::Mdec, livepanelsample::kMdec);
    PData *data = k->data();
    data->outputData = livepanelsample::record();
    // A complete record, as in the middle of a run: the 3D model turns to its angles.
    data->outputData.slowSlotMask = 127;
    data->currentData.begsetReceived = 1;
    data->currentData.packetCount = 2000;
    w->tabs()->openRunVistrelTab();
    auto *tab = qobject_cast<RunVistrelTab *>(w->tabs()->pageOf(Tabs::RunVistrel));
    QMetaObject::invokeMethod(tab, "definePlotsDataThinningSettings");
    for (int i = 1; i <= 2000; ++i) {
        P_Data d = livepanelsample::record();
        d.packetCount = quint32(i);
        d.slowSlotMask = 127;
        d.heading = 123.45 + 5 * std::sin(i / 150.0);
        d.pitch = -1.25 + std::sin(i / 40.0);
        d.roll = 2.5 + 2 * std::cos(i / 60.0);
        QMetaObject::invokeMethod(tab, "completeRunVistrel", Q_ARG(P_Data, d));
    }
    for (int i = 1; i <= 6; ++i)
        tab->snapshotsPlot()->addPoint(0, i, 0.1 * std::sin(i));
    for (int i = 0; i < 60; ++i) {
        tab->positionPlot()->addPoint(0, 0.05 * i, 0.02 * i * i / 60);
        tab->positionPlot()->addPoint(1, 0.05 * i + 0.3 * std::sin(i / 5.0), 0.02 * i * i / 60 + 0.2);
    }
    w->resize(1280, 860);
    return w;
}

inline MainWindow *adcTab()
{
    auto *w = new MainWindow(117);
    PKernel *k = w->kernel();
    k->dataParams()->setU16(ParamOffset::f_out, 100);
    w->tabs()->openAdcDataTab();
    auto *tab = qobject_cast<RunAdcDataTab *>(w->tabs()->pageOf(Tabs::AdcData));
    for (int i = 1; i <= 1000; ++i) {
        P_Data d{};
        d.packetCount = quint32(i);
        d.slowSlotMask = 127;
        for (int c = 0; c < 3; ++c) {
            d.rawGyro[c] = qint32(2000 * std::sin(i / (30.0 + 10 * c)));
            d.rawAcc[c] = qint32(1500 * std::cos(i / (50.0 + 7 * c)) + 500 * c);
            d.rawMag[c] = qint32(800 * std::sin(i / 90.0 + c) - 400 * c);
        }
        QMetaObject::invokeMethod(tab, "completeRunAdcData", Q_ARG(P_Data, d));
    }
    w->resize(1280, 860);
    return w;
}

} // namespace runtabscene

#endif // RUNTABSCENE_H
