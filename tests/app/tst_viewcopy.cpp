// The decoder's view copy during a replay: a window polling it meanwhile sees whole records
// whose count never goes back.

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "tests/app/appfixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TstViewCopy : public QObject
{
    Q_OBJECT

private slots:
    void replayPolledEveryMillisecond();
};

void TstViewCopy::replayPolledEveryMillisecond()
{
    QTemporaryDir dir;
    const int records = 3000;
    const QString base = dir.filePath(QStringLiteral("fast"));
    QVERIFY(appfixture::writeRecording(base, 1000, records));
    PKernel k;
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.emulator()->startEmulation(base + QStringLiteral(".bin"));
    quint32 last = 0;
    int polls = 0, moved = 0;
    QElapsedTimer clock;
    clock.start();
    while (stopped.isEmpty() && clock.elapsed() < 60000) {
        const PDataView v = k.data()->viewCopy();
        const quint32 n = v.current.packetCount;
        QVERIFY2(n >= last, qPrintable(QStringLiteral("%1 after %2").arg(n).arg(last)));
        if (n > 0) {
            // Count and heading of one and the same record.
            // Fields of the packed record are read into locals first.
            const double heading = v.current.heading;
            const quint32 outputCount = v.output.packetCount;
            QCOMPARE(heading, double((n - 1) % 600 + 1));
            QCOMPARE(outputCount, n);
        }
        moved += n != last;
        last = n;
        ++polls;
        // Poll again in a millisecond, or as soon as the replay ends (the loop's bound is above).
        (void)QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 1);
    }
    QVERIFY(!stopped.isEmpty());
    QCOMPARE(k.data()->viewCopy().current.packetCount, quint32(records));
    QVERIFY(polls > 10);
    QVERIFY(moved > 1);
}

QTEST_MAIN(TstViewCopy)
#include "tst_viewcopy.moc"
