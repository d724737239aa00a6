// A plot fed by a real run: the kernel runs format 13 against the test device over TCP and
// every sample it emits becomes one point on every line.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/devicefeed.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"
#include "plot/vistrelplot.h"

#include <QtTest>

using namespace kernelfixture;

class TstPlotRun : public QObject
{
    Q_OBJECT
private slots:
    void format13AtFiftyHertz();
};

void TstPlotRun::format13AtFiftyHertz()
{
    DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(device->isRunning());
    // The points are placed by the samples' own counter, not by when they came: the device
    // sends them as fast as the plot takes them, after the report that opens the run.
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setManualPacing(true);
        e.setReportDelay(0);
    });

    PKernel k;
    useDevice(k, *device);
    // No pause of the kernel's is timed here.
    k.setSettleBound(1);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    const quint8 programType = 117;

    VistrelPlot plot;
    plot.resize(1000, 600);
    int samples = 0;
    bool started = false, built = false;
    QObject::connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &plot, [&](bool ok) {
        started = ok;
        // The lines follow the data parameters the run's parameter read brought.
        plot.createLines(k.data(), *k.dataParams(), programType, 13);
        built = true;
    });
    QObject::connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), &plot, [&](P_Data d) {
        if (!built)
            return;
        const double rate = k.dataParams()->u16(ParamOffset::f_out);
        plot.addData(d.packetCount / rate, d, *k.dataParams(), programType, 13, &k);
        ++samples;
    });
    QVERIFY(k.openDevice());
    k.runVistrel();
    QTRY_VERIFY_WITH_TIMEOUT(started, 10000);
    QVERIFY(devicefeed::feedUntil(*device, [&samples] { return samples >= 100; }, 20000));
    k.runStop();
    QVERIFY(plot.lineCount() > 3);
    for (const VistrelPlotLine &l : plot.lines())
        QCOMPARE(l.points.size(), samples);
    // The heading line holds the device's 123.45 at every point; x is seconds at 50 Hz.
    bool headingFound = false;
    for (const VistrelPlotLine &l : plot.lines()) {
        if (l.name != QStringLiteral("TELV heading (deg)"))
            continue;
        headingFound = true;
        for (const QPointF &p : l.points)
            QVERIFY(qAbs(p.y() - 123.45) < 1e-9);
    }
    QVERIFY(headingFound);
    const PlotPoints &first = plot.lines().first().points;
    QVERIFY(qAbs((first.last().x() - first.first().x()) - (samples - 1) / 50.0) < 1e-9);
    hosts.release();
}

QTEST_MAIN(TstPlotRun)
#include "tst_plotrun.moc"
