// The decoder's view copy during a replay: a window polling it meanwhile sees whole records
// whose count never goes back.

#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/pbegset.h"
#include "params/pparam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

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
    {
        PParam p;
        p.setU16(ParamOffset::f_out, 1000);
        p.setU8(ParamOffset::outputDataFormat, 13);
        QVERIFY(p.save(base + QStringLiteral(".prm")));
        QFile f(base + QStringLiteral(".bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        PBegset b;
        b.write(&f);
        // Record i carries the heading (i mod 600) + 1 degrees, in hundredths.
        for (int i = 0; i < records; ++i) {
            QByteArray r(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
            const quint16 h = quint16(100 * (i % 600 + 1));
            std::memcpy(r.data(), &h, 2);
            f.write(r);
        }
    }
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
        QTest::qWait(1);
    }
    QVERIFY(!stopped.isEmpty());
    QCOMPARE(k.data()->viewCopy().current.packetCount, quint32(records));
    QVERIFY(polls > 10);
    QVERIFY(moved > 1);
}

QTEST_MAIN(TstViewCopy)
#include "tst_viewcopy.moc"
