// The curves of the configurable packets: which curves the user-defined-data and VAPK content
// flags give, in which colours and states, which record fields feed them, and when the set is
// rebuilt.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/uddcontentflags.h"
#include "udd/vapkcontentflags.h"
#include "views/plotcurvesets.h"
#include "plot/vistrelplot.h"

#include <QtTest>

namespace {

// The kernel's flag set is filled by packet id, while the tests think in flag numbers, so each
// number is turned back into an id by trying 0 to 255 against flagOfId. The first id that matches
// is set. A number with no matching id is left out silently, so a mistyped flag shows up later as
// missing curves, not as an error here.
UddContentFlags uddFlags(const QList<int> &flags)
{
    UddContentFlags f;
    for (int flag : flags)
        for (int id = 0; id < 256; ++id)
            if (UddContentFlags::flagOfId(quint8(id)) == flag) {
                f.setFromId(quint8(id));
                // One id is enough to raise the flag, so further ids that map to the same flag are
                // not tried.
                break;
            }
    return f;
}

// The numbers run from 0 to kFlagCount - 1, so a flag added to the class joins this list by itself
// and can change the curve count that uddValues expects.
QList<int> allUddFlags()
{
    QList<int> all;
    for (int i = 0; i < UddContentFlags::kFlagCount; ++i)
        all << i;
    return all;
}

// Every field a curve reads holds its own value.
P_Data sample()
{
    // Starting from a zeroed record keeps the fields not set below at a known value.
    P_Data d = zeroPData();
    d.heading = 10.5;
    d.pitch = -2.25;
    d.roll = 3.75;
    d.gyro[0] = 0.5;
    d.gyro[1] = -0.25;
    d.gyro[2] = 1.5;
    d.acc[0] = 0.01;
    d.acc[1] = -0.02;
    d.acc[2] = 0.99;
    d.magAccPitch = 1.25;
    d.magAccRoll = -1.75;
    d.temperature = 31.5;
    d.tWave = 7.5;
    d.hWave = 1.25;
    d.hWaveMax = 2.5;
    d.outsideAirTemperature = -12.5;
    return d;
}

// Keeps a kernel and a plot together for one test. A test writes content flags into the kernel's
// data, then feeds samples; the plot reads the flags through the kernel pointer when a sample
// arrives, so flags must be set before the feed they are meant for.
struct Fixture
{
    PKernel k;
    VistrelPlot plot;

    // The device type is stored before any sample is fed, because it decides whether the
    // magnetometer curves belong to the set.
    explicit Fixture(int deviceType = 0) { k.dataParams()->setU8(ParamOffset::DeviceType, quint8(deviceType)); }
    // Format 46 makes the plot follow uddContentFlags, and 74 makes it follow vapkContentFlags.
    // The params come from the same kernel that is passed as the last argument.
    void feed(double x, int format, const P_Data &d = sample()) { plot.addData(x, d, *k.dataParams(), 117, quint8(format), &k); }
    QStringList names() const
    {
        QStringList out;
        for (const VistrelPlotLine &l : plot.lines())
            out << l.name;
        return out;
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data. The tests build their own kernel and plot, so no flags or lines carry over from one to
// the next.
class TstPlotCurves : public QObject
{
    Q_OBJECT
private slots:
    void palette();
    void uddCurves_data();
    void uddCurves();
    void uddValues();
    void sameFlagsAddAPoint();
    void oneMoreFlagRebuilds();
    void keptPointsThroughAChange();
    void vapkCurves_data();
    void vapkCurves();
    void noKernel();
    void flagsWithoutCurves();
};

// Curves take their colours by position, so these spot checks guard the expectations elsewhere:
// entry 5 is the yellow of the sixth curve in uddCurves, and entry 87 the red of the 88th curve in
// uddValues.
void TstPlotCurves::palette()
{
    const QVector<QColor> &p = plotCurvePalette();
    QCOMPARE(p.size(), 89);
    QCOMPARE(p[0], QColor(0, 0, 255));
    QCOMPARE(p[5], QColor(255, 255, 0));
    QCOMPARE(p[17], QColor(0, 0x99, 0xcc));
    QCOMPARE(p[41], QColor(0xE6, 0xE6, 0xFA));
    QCOMPARE(p[87], QColor(255, 0, 0));
    QCOMPARE(p[88], QColor(0, 0, 255));
}

// The lastColour column pins the palette position by a written colour. Flags 3 and 5 give six
// curves, so the last one has index 5, which is #ffff00.
void TstPlotCurves::uddCurves_data()
{
    QTest::addColumn<QList<int>>("flags");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("lastColour");

    QTest::newRow("3 and 5") << QList<int>{3, 5} << 0
                             << QStringList{"TELV heading (deg)", "TELV pitch (deg)", "TELV roll (deg)", "Gyro X (deg/s)",
                                            "Gyro Y (deg/s)", "Gyro Z (deg/s)"}
                             << "#ffff00";
    QTest::newRow("6 and 7, magnetometer device")
        << QList<int>{6, 7} << 0
        << QStringList{"Mag/Acc heading (deg)", "Accel pitch (deg)", "Accel roll (deg)", "Accelerometer X (g)",
                       "Accelerometer Y (g)", "Accelerometer Z (g)", "Magnetometer X (nT)", "Magnetometer Y (nT)",
                       "Magnetometer Z (nT)", "Magnetic module (nT)"}
        << "#8b8b83";
    const QStringList accelOnly = {"Accel pitch (deg)", "Accel roll (deg)", "Accelerometer X (g)", "Accelerometer Y (g)",
                                   "Accelerometer Z (g)"};
    QTest::newRow("6 and 7, VG") << QList<int>{6, 7} << 2 << accelOnly << "#006400";
    QTest::newRow("6 and 7, QUELLM") << QList<int>{6, 7} << 5 << accelOnly << "#006400";
    // With no curves there is no last colour, so the null string here is not compared.
    QTest::newRow("7 alone, VG") << QList<int>{7} << 2 << QStringList() << QString();
    QTest::newRow("40 and 41") << QList<int>{40, 41} << 0
                               << QStringList{"WavePeakPeriod (s)", "H_wave (m)", "H_max (m)"} << "#00ff00";
    // Both lines named "Altitude (m)" must stay in the list, so a curve's name does not identify
    // it uniquely within a set.
    QTest::newRow("11, 12 and 18 plot altitude and vertical velocity twice")
        << QList<int>{11, 12, 18} << 0
        << QStringList{"Latitude  (deg)", "Longitude (deg)", "Altitude (m)", "V_N (m/s)", "V_E (m/s)", "V_V (m/s)",
                       "Altitude (m)", "V_Up (m/s)"}
        << "#ff1493";
}

void TstPlotCurves::uddCurves()
{
    QFETCH(QList<int>, flags);
    QFETCH(int, deviceType);
    QFETCH(QStringList, names);
    QFETCH(QString, lastColour);
    Fixture f(deviceType);
    f.k.data()->uddContentFlags = uddFlags(flags);
    f.feed(0.1, 46);
    QCOMPARE(f.names(), names);
    const QVector<QColor> &palette = plotCurvePalette();
    // One sample was fed, hence one point for each line. UDD curves start hidden, unlike the first
    // three VAPK curves.
    for (int i = 0; i < f.plot.lineCount(); ++i) {
        QCOMPARE(f.plot.lines()[i].color, palette[i]);
        QVERIFY(!f.plot.lines()[i].visible);
        QCOMPARE(f.plot.lines()[i].pointRadius, 4.0);
        QCOMPARE(f.plot.lines()[i].points.size(), 1);
    }
    // last() must not be called on an empty list, which is what the row without curves gives.
    if (!names.isEmpty())
        QCOMPARE(f.plot.lines().last().color.name(), lastColour);
}

void TstPlotCurves::uddValues()
{
    // Every flag on a magnetometer device: 88 curves, the last the air temperature in red.
    Fixture all;
    all.k.data()->uddContentFlags = uddFlags(allUddFlags());
    all.feed(2.0, 46);
    QCOMPARE(all.plot.lineCount(), 88);
    QCOMPARE(all.plot.lines().last().name, QString::fromUtf8("Air temperature (°C)"));
    QCOMPARE(all.plot.lines().last().color, QColor(255, 0, 0));
    QCOMPARE(all.plot.lines().last().points.first(), QPointF(2.0, -12.5));

    Fixture f;
    f.k.data()->uddContentFlags = uddFlags({3, 5});
    f.feed(0.5, 46);
    // The order is heading, pitch, roll, then the three gyro axes, matching the values set in
    // sample().
    const double want[] = {10.5, -2.25, 3.75, 0.5, -0.25, 1.5};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(f.plot.lines()[i].points.first(), QPointF(0.5, want[i]));

    Fixture w;
    w.k.data()->uddContentFlags = uddFlags({40, 41});
    w.feed(1.0, 46);
    QCOMPARE(w.plot.lines()[0].points.first().y(), 7.5);
    QCOMPARE(w.plot.lines()[1].points.first().y(), 1.25);
    QCOMPARE(w.plot.lines()[2].points.first().y(), 2.5);
}

// An unchanged flag set must reuse the lines: still six curves, now with two points each, and the
// heading line ends at the second record's 11.5.
void TstPlotCurves::sameFlagsAddAPoint()
{
    Fixture f;
    f.k.data()->uddContentFlags = uddFlags({3, 5});
    f.feed(0.1, 46);
    P_Data second = sample();
    second.heading = 11.5;
    f.feed(0.2, 46, second);
    QCOMPARE(f.plot.lineCount(), 6);
    for (const VistrelPlotLine &l : f.plot.lines())
        QCOMPARE(l.points.size(), 2);
    QCOMPARE(f.plot.lines()[0].points.last(), QPointF(0.2, 11.5));
}

// By default a changed flag set starts the curves afresh. Three samples are fed, yet only the one
// at 0.3 remains in the seven new lines.
void TstPlotCurves::oneMoreFlagRebuilds()
{
    Fixture f;
    f.k.data()->uddContentFlags = uddFlags({3, 5});
    f.feed(0.1, 46);
    f.feed(0.2, 46);
    f.k.data()->uddContentFlags = uddFlags({3, 5, 27});
    f.feed(0.3, 46);
    QCOMPARE(f.plot.lineCount(), 7);
    QCOMPARE(f.plot.lines().last().name, QString::fromUtf8("Temperature (°C)"));
    // The y value is taken from the line itself, so this comparison pins down the time and the
    // single point, not the reading.
    for (const VistrelPlotLine &l : f.plot.lines())
        QCOMPARE(l.points.toVector(), QVector<QPointF>{QPointF(0.3, l.points.first().y())});
    // removeLines forgets the flags: the next sample builds the set again.
    f.plot.removeLines();
    f.feed(0.4, 46);
    QCOMPARE(f.plot.lineCount(), 7);
}

void TstPlotCurves::keptPointsThroughAChange()
{
    // A recording shown whole: the curves that go on keep their points, a new one starts with
    // the sample that brings it, and one whose data left and came back goes on in its own line.
    Fixture alone;
    // Running flag 3 alone yields the names of the curves that are present in all three samples
    // below, without writing them out.
    alone.k.data()->uddContentFlags = uddFlags({3});
    alone.feed(0.1, 46);
    const QStringList throughout = alone.names();
    QVERIFY(!throughout.isEmpty());

    Fixture f;
    f.plot.setCurvesKeepPoints(true);
    f.k.data()->uddContentFlags = uddFlags({3, 5});
    f.feed(0.1, 46);
    const QStringList first = f.names();
    f.k.data()->uddContentFlags = uddFlags({3, 27});
    f.feed(0.2, 46);
    f.k.data()->uddContentFlags = uddFlags({3, 5, 27});
    f.feed(0.3, 46);
    const QString temperature = QString::fromUtf8("Temperature (°C)");
    // The curves of the first set keep their places although some had no data at 0.2, and the
    // temperature is appended after them.
    QCOMPARE(f.names(), first + QStringList{temperature});
    for (const VistrelPlotLine &l : f.plot.lines()) {
        QVector<double> times;
        for (const QPointF &p : l.points)
            times << p.x();
        // The flags were {3, 5}, {3, 27} and {3, 5, 27}. Curves of flag 3 have all three times,
        // the temperature joins at 0.2, and the remaining ones miss 0.2.
        const QVector<double> expected = throughout.contains(l.name) ? QVector<double>{0.1, 0.2, 0.3}
            : l.name == temperature                                   ? QVector<double>{0.2, 0.3}
                                                                      : QVector<double>{0.1, 0.3};
        QVERIFY2(times == expected, qPrintable(l.name));
    }
}

// Gyro curves come before accelerometer curves although kind 3 is the higher number. The first
// three curves of a set are shown and the rest hidden, so the accelerometer axes are visible only
// when no gyro curves precede them.
void TstPlotCurves::vapkCurves_data()
{
    QTest::addColumn<QList<int>>("kinds");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("visible");
    // Three gyro curves and five of the accelerometer: eight, the axes hidden behind the gyro.
    QTest::newRow("gyro and accelerometer")
        << QList<int>{2, 3}
        << QStringList{"Gyro X (deg/s)", "Gyro Y (deg/s)", "Gyro Z (deg/s)", "Accelerometer X (g)", "Accelerometer Y (g)",
                       "Accelerometer Z (g)", "Accel pitch (deg)", "Accel roll (deg)"}
        << QList<bool>{true, true, true, false, false, false, false, false};
    QTest::newRow("gyro, accelerometer and temperature")
        << QList<int>{0, 1, 2, 3}
        << QStringList{"Gyro X (deg/s)", "Gyro Y (deg/s)", "Gyro Z (deg/s)", "Accelerometer X (g)", "Accelerometer Y (g)",
                       "Accelerometer Z (g)", "Accel pitch (deg)", "Accel roll (deg)",
                       QString::fromUtf8("Temperature (°C)")}
        << QList<bool>{true, true, true, false, false, false, false, false, false};
    QTest::newRow("accelerometer alone")
        << QList<int>{2}
        << QStringList{"Accelerometer X (g)", "Accelerometer Y (g)", "Accelerometer Z (g)", "Accel pitch (deg)",
                       "Accel roll (deg)"}
        << QList<bool>{true, true, true, false, false};
    QTest::newRow("status word and voltage have no curve") << QList<int>{1} << QStringList() << QList<bool>();
}

void TstPlotCurves::vapkCurves()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, visible);
    Fixture f;
    for (int kind : kinds)
        f.k.data()->vapkContentFlags.setFlag(kind);
    f.feed(0.25, 74);
    QCOMPARE(f.names(), names);
    for (int i = 0; i < f.plot.lineCount(); ++i) {
        QCOMPARE(f.plot.lines()[i].visible, visible[i]);
        QCOMPARE(f.plot.lines()[i].color, plotCurvePalette()[i]);
    }
    if (kinds.contains(2)) {
        // The pitch angle follows the Z axis directly. With gyro curves Z is at index 5 and pitch
        // at 6; without them they are at 2 and 3.
        const int ax = names.indexOf(QStringLiteral("Accelerometer Z (g)"));
        QCOMPARE(f.plot.lines()[ax].points.first(), QPointF(0.25, 0.99));
        QCOMPARE(f.plot.lines()[ax + 1].points.first(), QPointF(0.25, 1.25));
    }
}

// Both kinds of flags are set, so the empty plot comes from the null kernel pointer and not from
// empty flags.
void TstPlotCurves::noKernel()
{
    PKernel k;
    k.data()->uddContentFlags = uddFlags({3, 5});
    k.data()->vapkContentFlags.setFlag(3);
    VistrelPlot plot;
    plot.addData(0.1, sample(), *k.dataParams(), 117, 46, nullptr);
    plot.addData(0.1, sample(), *k.dataParams(), 117, 74, nullptr);
    QCOMPARE(plot.lineCount(), 0);
}

void TstPlotCurves::flagsWithoutCurves()
{
    // Times, quaternion and GNSS status carry no curve: a packet of them alone plots nothing.
    Fixture f;
    f.k.data()->uddContentFlags = uddFlags({0, 1, 2, 4, 22, 23, 24, 25, 26, 28, 34});
    f.feed(0.1, 46);
    f.feed(0.2, 46);
    QCOMPARE(f.plot.lineCount(), 0);
    // A flag set with nothing in it must also give no curves, as distinct from flags that are set
    // but have none.
    f.k.data()->uddContentFlags.reset();
    f.feed(0.3, 46);
    QCOMPARE(f.plot.lineCount(), 0);
}

// The moc include after this line is required because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TstPlotCurves)
#include "tst_plotcurves.moc"
