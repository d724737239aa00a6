// A replay through the kernel at full rate while the marine panel repaints and a plot takes
// the samples: the decoder writes its records in the replay thread, the panel and the curves
// read them through one locked copy. Every value of record k is made from k, so a painted
// record that mixed two records would show values of two different k.

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "panels/panelrecordingcanvas.h"
#include "views/runtelvdata.h"
#include "plot/vistrelplot.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

constexpr int kRecords = 3000;
// Above a thousand records a second the replay does not pause between records.
constexpr int kRate = 2000;

template <typename T>
void put(QByteArray &r, T v)
{
    r.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// Items 7 (angles), 16 (position), 19 (heave), 37 (barometer), 48 (GNSS position), 54 (GNSS
// info), all made from k.
QByteArray navigationRecord(int k)
{
    QByteArray r = QByteArray::fromHex("06071013253036");
    put<quint16>(r, quint16(k));           // heading k/100 deg
    put<qint16>(r, 0);
    put<qint16>(r, 0);
    put<qint32>(r, 100 * k);               // latitude k/1e5 deg
    put<qint32>(r, 200 * k);               // longitude 2k/1e5 deg
    put<qint32>(r, k);                     // altitude k/100 m
    put<qint32>(r, k);                     // heave k/100 m
    put<quint16>(r, quint16(k));           // pressure 2k Pa
    put<qint32>(r, 3 * k);                 // baro altitude 3k/100 m
    put<qint32>(r, 100 * k + 7);           // GNSS latitude
    put<qint32>(r, 200 * k + 7);
    put<qint32>(r, k);
    put<quint8>(r, 0);
    put<quint8>(r, 0);
    return r;
}

// Items 7 and 32 (gyro): other content, other curves.
QByteArray gyroRecord(int k)
{
    QByteArray r = QByteArray::fromHex("020720");
    put<quint16>(r, quint16(k));
    put<qint16>(r, 0);
    put<qint16>(r, 0);
    put<qint16>(r, qint16(k % 1000));
    put<qint16>(r, 0);
    put<qint16>(r, 0);
    return r;
}

// VAPK 0xAC: high-rate gyro and accelerometer.
QByteArray vapkRecord(int k)
{
    QByteArray r(1, char(0xAC));
    for (int i = 0; i < 6; ++i)
        put<qint32>(r, k + i);
    return r;
}

// Records 1 to kRecords of a format at full rate.
bool writeRecording(const QString &base, int format, const std::function<QByteArray(int)> &record)
{
    return appfixture::writeRecording(base, kRate, format, kRecords, [&](int i) { return record(i + 1); });
}

// The number shown at a place of a painting, or NaN when nothing is drawn there.
double numberAt(const QStringList &placed, const QString &at)
{
    for (const QString &p : placed) {
        const QString head = p.section(QLatin1Char('#'), 0, 0);
        if (head.endsWith(at))
            return head.left(head.size() - at.size()).trimmed().toDouble();
    }
    return std::nan("");
}

struct Run
{
    PKernel k;
    RunTelvData panel{&k};
    VistrelPlot plot;
    int format = 46;
    int samples = 0;

    Run()
    {
        k.settings()->setU8(ParamOffset::programType, 117);
        QObject::connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), &plot, [this](P_Data d) {
            plot.addData(d.packetCount / double(kRate), d, *k.dataParams(), 117, quint8(format), &k);
            ++samples;
        });
        panel.resize(980, 91);
        panel.show();
    }

    QStringList paint() const
    {
        PanelRecordingCanvas canvas;
        panel.paintTo(canvas);
        return canvas.placed();
    }

    // Replays a recording to its end, painting the panel as often as the event loop allows;
    // each painting goes to check. False when the replay did not end in time.
    bool replay(const QString &bin, const std::function<void(const QStringList &)> &check)
    {
        QSignalSpy stopped(&k, &PKernel::completeRunStop);
        k.emulator()->startEmulation(bin);
        QElapsedTimer clock;
        clock.start();
        while (stopped.isEmpty() && clock.elapsed() < 120000) {
            check(paint());
            // One short turn of the event loop between paintings; the loop's bound is above.
            (void)QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 1);
        }
        if (!QTest::qWaitFor([&] { return !k.emulator()->isRunning(); }, 30000))
            return false;
        QCoreApplication::sendPostedEvents();
        return !stopped.isEmpty();
    }
};

} // namespace

class TstRunTelvReplay : public QObject
{
    Q_OBJECT
private slots:
    void replayWhilePainting();
};

void TstRunTelvReplay::replayWhilePainting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString nav = dir.filePath(QStringLiteral("navigation"));
    const QString gyro = dir.filePath(QStringLiteral("gyro"));
    const QString vapk = dir.filePath(QStringLiteral("vapk"));
    QVERIFY(writeRecording(nav, 46, navigationRecord));
    QVERIFY(writeRecording(gyro, 46, gyroRecord));
    QVERIFY(writeRecording(vapk, 74, vapkRecord));

    Run run;
    int painted = 0, torn = 0;
    QString firstTear;
    const bool ended = run.replay(nav + QStringLiteral(".bin"), [&](const QStringList &placed) {
        const double lat = numberAt(placed, QStringLiteral("@60,43"));
        if (std::isnan(lat) || lat == 0.0)
            return;
        ++painted;
        // Latitude k/1e5, altitude k/100 (four decimals), heave k/100: one k in every box.
        const long k = std::lround(lat * 1e5);
        const double alt = numberAt(placed, QStringLiteral("@60,83"));
        const double heave = numberAt(placed, QStringLiteral("@852,43"));
        if (std::lround(alt * 100) != k || std::lround(heave * 100) != k) {
            if (++torn == 1)
                firstTear = placed.join(QLatin1Char('\n'));
        }
    });
    QVERIFY(ended);
    QVERIFY2(torn == 0, qPrintable(QStringLiteral("%1 torn paintings, first:\n%2").arg(torn).arg(firstTear)));
    QVERIFY(painted > 0);

    // The panel ends on the file's last record.
    const QStringList last = run.paint();
    QVERIFY2(last.contains(QStringLiteral("0.0300000@60,43#w16")), qPrintable(last.join(QLatin1Char('\n'))));
    QVERIFY(last.contains(QStringLiteral("30.0000@60,83#w16")));
    QVERIFY(last.contains(QStringLiteral("30.0000@852,43#w16")));
    QVERIFY(last.contains(QStringLiteral("Linear motion (m)@796,20#y14")));

    // Angles, position, heave, GNSS position and barometer: twelve curves, fed to the end.
    QCOMPARE(run.plot.lineCount(), 12);
    QCOMPARE(run.plot.lines().first().name, QStringLiteral("TELV heading (deg)"));
    QVERIFY(!run.plot.lines().first().points.isEmpty());
    QCOMPARE(run.plot.lines().first().points.last().y(), 30.0);
    QCOMPARE(run.samples, kRecords);

    // Other ids rebuild the curves.
    QVERIFY(run.replay(gyro + QStringLiteral(".bin"), [](const QStringList &) {}));
    QCOMPARE(run.plot.lineCount(), 6);
    QCOMPARE(run.plot.lines()[3].name, QStringLiteral("Gyro X (deg/s)"));
    // The panel shows none of the gyro packet's groups.
    QCOMPARE(run.paint().size(), 1);

    // The selectable packet gives its own curves.
    run.format = 74;
    run.plot.removeLines();
    QVERIFY(run.replay(vapk + QStringLiteral(".bin"), [](const QStringList &) {}));
    QCOMPARE(run.plot.lineCount(), 8);
    QCOMPARE(run.plot.lines().first().name, QStringLiteral("Gyro X (deg/s)"));
    QVERIFY(!run.plot.lines().first().points.isEmpty());
}

QTEST_MAIN(TstRunTelvReplay)
#include "tst_runtelvreplay.moc"
