// The run tab's per-record side without a window: which records reach the time plot, when the
// data-rate meter starts and what it shows.

#include "panels/runrecordfeed.h"
#include "decoding/p_data.h"
#include "decoding/pdata.h"

#include <QtTest>

namespace {

// The default 127 sets the seven low bits, which the tables here treat as a complete record. 63
// lacks the top one of them and 0 lacks all, and neither is plotted.
P_Data record(quint8 slowSlotMask = 127)
{
    P_Data d{};
    d.slowSlotMask = slowSlotMask;
    return d;
}

// A view whose output places the system 1 m east, 2 m north and the GNSS 3 m east, 4 m north.
PDataView placed(const QList<int> &uddIds = {})
{
    // Everything starts zeroed, so the content flags hold just the ids given. The four offsets
    // differ from one another, so a swapped axis or source shows up in the expected text.
    PDataView v{};
    v.output.eastOffset = 1;
    v.output.northOffset = 2;
    v.output.gnssEastOffset = 3;
    v.output.gnssNorthOffset = 4;
    for (int id : uddIds)
        v.uddContentFlags.setFromId(quint8(id));
    return v;
}

QString pointsText(const RunRecordFeed::Positions &p)
{
    QStringList out;
    for (const auto &pt : p.points)
        out << QStringLiteral("%1:%2,%3").arg(pt.first).arg(pt.second.x()).arg(pt.second.y());
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots in order; a slot ending in _data fills the table for the slot of
// the same name, which then runs once a row.
class TstRunRecordFeed : public QObject
{
    Q_OBJECT

private slots:
    void recordsReachThePlot_data();
    void recordsReachThePlot();
    void firstRecordStartsTheMeter();
    void meter_data();
    void meter();
    void thinningAndPointLimit_data();
    void thinningAndPointLimit();
    void timeAxis();
    void timePlotPoints_data();
    void timePlotPoints();
    void positions_data();
    void positions();
    void positionLinesFollowThePacket();
};

void TstRunRecordFeed::recordsReachThePlot_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("onRequest");
    QTest::addColumn<QString>("masks");
    QTest::addColumn<QString>("plotted");
    // The thinning counts every record, so an incomplete one keeps the others' spacing.
    QTest::newRow("100 Hz, all") << 100 << false << "127 127 127 127" << "1111";
    // With a period of 2 the last record of each pair is plotted, not the first, hence 0101 and
    // not 1010.
    QTest::newRow("300 Hz, every second") << 300 << false << "127 127 127 127" << "0101";
    QTest::newRow("500 Hz, every fourth") << 500 << false << "127 127 127 127 127 127 127 127" << "00010001";
    QTest::newRow("on request, all") << 500 << true << "127 127 127" << "111";
    // The second record is due but incomplete, so it is dropped and the fourth is plotted on
    // schedule. Were it not counted, the third would become the second of its pair and the result
    // would be 0010.
    QTest::newRow("incomplete counts, adds nothing") << 300 << false << "127 63 127 127" << "0001";
    QTest::newRow("incomplete at 100 Hz") << 100 << false << "127 0 127" << "101";
}

void TstRunRecordFeed::recordsReachThePlot()
{
    QFETCH(int, rate);
    QFETCH(bool, onRequest);
    QFETCH(QString, masks);
    QFETCH(QString, plotted);
    RunRecordFeed feed;
    feed.setRate(qulonglong(rate), onRequest);
    feed.start();
    QString got;
    // One feed takes the whole row, because the thinning count lives in it between calls.
    for (const QString &m : masks.split(QLatin1Char(' ')))
        got += feed.record(record(quint8(m.toInt()))).plot ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(got, plotted);
}

void TstRunRecordFeed::firstRecordStartsTheMeter()
{
    RunRecordFeed feed;
    feed.start();
    QVERIFY(!feed.dataReceived());
    QVERIFY(!feed.meterStarted());
    // An incomplete record, mask 0, still counts as data received and starts the meter, although
    // it adds nothing to the plot.
    QVERIFY(feed.record(record(0)).firstRecord);
    QVERIFY(feed.dataReceived());
    QVERIFY(feed.meterStarted());
    QVERIFY(!feed.record(record()).firstRecord);
    // The next run starts over.
    feed.start();
    QVERIFY(!feed.dataReceived());
    QVERIFY(feed.record(record()).firstRecord);
}

void TstRunRecordFeed::meter_data()
{
    QTest::addColumn<quint32>("first");
    QTest::addColumn<QString>("ticks"); // "packets/ms" a tick, the packet count growing by packets
    QTest::addColumn<QString>("shown"); // what each tick shows, "-" nothing yet
    // The trailing space of each repeat lets a row append its tenth value directly. The meter
    // shows nothing until ten ticks are in, so nine dashes come first.
    const QString nine = QStringLiteral("100/1000 ").repeated(9);
    const QString nothing = QStringLiteral("- ").repeated(9);
    // The count starts at 500, so a meter that ignored its starting count would add 500 packets to
    // the first tick and miss 100.
    QTest::newRow("ten ticks at 100 Hz") << 500u << nine + "100/1000" << nothing + "100";
    // Tick eleven averages nine 100s and one 200, 1100 / 10 = 110. Tick twelve drops another 100
    // and adds one, so the mean stays at 110.
    QTest::newRow("mean of the last ten") << 0u << nine + "100/1000 200/1000 100/1000"
                                          << nothing + "100 110 110";
    // 100 packets in half a second is 200 Hz; the window of ten drops the oldest.
    QTest::newRow("rate by the elapsed time") << 0u << nine + "100/500 100/1000" << nothing + "110 110";
    // A tick without elapsed time enters the window as 0 and is not skipped: 900 / 10 = 90.
    // Dividing by it would fail.
    QTest::newRow("no time, no rate") << 0u << nine + "100/0" << nothing + "90";
    // The packet counter wraps: the difference is still the packets that came.
    QTest::newRow("counter wraps") << 0xFFFFFFF0u << "32/1000 " + nine.trimmed() << nothing + "93";
}

void TstRunRecordFeed::meter()
{
    QFETCH(quint32, first);
    QFETCH(QString, ticks);
    QFETCH(QString, shown);
    RunRecordFeed feed;
    // The meter can be started directly with a packet count; no record has to arrive first.
    feed.startMeter(first);
    quint32 count = first;
    QStringList got;
    for (const QString &t : ticks.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The sum is unsigned 32-bit and wraps as the real counter does: 0xFFFFFFF0 + 32 gives
        // 0x10. The first tick is then 32 Hz, and (32 + 900) / 10 shows as 93.
        count += t.section(QLatin1Char('/'), 0, 0).toUInt();
        const int rate = feed.meterTick(count, t.section(QLatin1Char('/'), 1).toLongLong());
        // A negative result means there is no mean yet; 0 would be a valid rate.
        got << (rate < 0 ? QStringLiteral("-") : QString::number(rate));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), shown.trimmed());
}

void TstRunRecordFeed::thinningAndPointLimit_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("averaging");
    QTest::addColumn<int>("limit");
    // limit = rate x 10 / (period x N)
    QTest::newRow("100 Hz") << 100 << 1 << 1 << 1000;
    // The rows sit on both sides of each step: 250 Hz keeps all and 251 every second, 450 Hz every
    // second and 451 every fourth. The division drops the fraction, 4510 / 4 = 1127.5 giving 1127.
    QTest::newRow("250 Hz, all") << 250 << 1 << 1 << 2500;
    QTest::newRow("251 Hz, every second") << 251 << 2 << 1 << 1255;
    QTest::newRow("450 Hz, every second") << 450 << 2 << 1 << 2250;
    QTest::newRow("451 Hz, every fourth") << 451 << 4 << 1 << 1127;
    QTest::newRow("1000 Hz, N 5") << 1000 << 4 << 5 << 500;
    // An averaging of 0 would divide by zero, so it is taken as 1. A rate of 0 would allow no
    // points, so the next row expects the fixed count.
    QTest::newRow("N 0 counts as 1") << 100 << 1 << 0 << 1000;
    QTest::newRow("no rate: points by count") << 0 << 1 << 1 << RunRecordFeed::kPointsWithoutRate;
}

void TstRunRecordFeed::thinningAndPointLimit()
{
    QFETCH(int, rate);
    QFETCH(int, period);
    QFETCH(int, averaging);
    QFETCH(int, limit);
    QCOMPARE(RunRecordFeed::thinningPeriod(qulonglong(rate)), period);
    QCOMPARE(RunRecordFeed::maxPointCount(rate, period, averaging), limit);
}

void TstRunRecordFeed::timeAxis()
{
    QCOMPARE(RunRecordFeed::timeOf(250, 100), 2.5);
    // Without a rate there is nothing to divide by, and the record number itself becomes the time
    // coordinate.
    QCOMPARE(RunRecordFeed::timeOf(250, 0), 250.0);
}

void TstRunRecordFeed::timePlotPoints_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("onRequest");
    QTest::addColumn<int>("averaging");
    QTest::addColumn<int>("points");
    // Ten seconds of plotted points: rate x 10 / (period x N).
    QTest::newRow("400 Hz every second") << 400 << false << 1 << 2000;
    // On request the period is 1 whatever the rate, so 400 Hz gives 4000 points and not 2000.
    QTest::newRow("400 Hz on request, all") << 400 << true << 1 << 4000;
    QTest::newRow("1000 Hz every fourth, N 5") << 1000 << false << 5 << 500;
}

void TstRunRecordFeed::timePlotPoints()
{
    QFETCH(int, rate);
    QFETCH(bool, onRequest);
    QFETCH(int, averaging);
    QFETCH(int, points);
    RunRecordFeed feed;
    // The period comes from setRate, which must run first: timePlotPoints is given the rate and
    // the averaging but not whether the data is on request.
    feed.setRate(qulonglong(rate), onRequest);
    QCOMPARE(feed.timePlotPoints(rate, averaging), points);
}

void TstRunRecordFeed::positions_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("newLines");
    QTest::addColumn<bool>("systemLine");
    QTest::addColumn<bool>("gnssLine");
    QTest::addColumn<QString>("points");
    // The fixed formats never ask for new lines here, even though the plot is said to have none.
    // Only format 46 takes its lines from the content flags.
    QTest::newRow("format 13: both") << 13 << QList<int>() << false << false << false << "0:1,2 1:3,4";
    QTest::newRow("format 14: the system") << 14 << QList<int>() << false << false << false << "0:1,2";
    QTest::newRow("format 64: the GNSS") << 64 << QList<int>() << false << false << false << "0:3,4";
    QTest::newRow("format 99: none") << 99 << QList<int>() << false << false << false << "";
    QTest::newRow("UDD position") << 46 << QList<int>{16} << true << true << false << "0:1,2";
    QTest::newRow("UDD GNSS position alone on line 0") << 46 << QList<int>{49} << true << false << true << "0:3,4";
    QTest::newRow("UDD both") << 46 << QList<int>{17, 48} << true << true << true << "0:1,2 1:3,4";
    // New lines are still requested when neither position is there, so lines of an earlier packet
    // do not stay.
    QTest::newRow("UDD neither: no lines") << 46 << QList<int>() << true << false << false << "";
}

void TstRunRecordFeed::positions()
{
    QFETCH(int, format);
    QFETCH(QList<int>, ids);
    QFETCH(bool, newLines);
    QFETCH(bool, systemLine);
    QFETCH(bool, gnssLine);
    QFETCH(QString, points);
    RunRecordFeed feed;
    const RunRecordFeed::Positions p = feed.positions(placed(ids), format, false);
    QCOMPARE(p.newLines, newLines);
    QCOMPARE(p.systemLine, systemLine);
    QCOMPARE(p.gnssLine, gnssLine);
    QCOMPARE(pointsText(p), points);
}

void TstRunRecordFeed::positionLinesFollowThePacket()
{
    RunRecordFeed feed;
    // One feed serves all four calls because it remembers the previous packet's content; a fresh
    // one would have nothing to compare with.
    QVERIFY(feed.positions(placed({16}), 46, false).newLines);
    // The same content on a plot that has its lines: points only.
    const RunRecordFeed::Positions same = feed.positions(placed({16}), 46, true);
    QVERIFY(!same.newLines);
    QCOMPARE(pointsText(same), QStringLiteral("0:1,2"));
    // The packet now carries the GNSS position too: both lines anew.
    const RunRecordFeed::Positions more = feed.positions(placed({16, 48}), 46, true);
    QVERIFY(more.newLines);
    QVERIFY(more.systemLine && more.gnssLine);
    // A plot that lost its lines gets them again.
    QVERIFY(feed.positions(placed({16, 48}), 46, false).newLines);
}

QTEST_GUILESS_MAIN(TstRunRecordFeed)
#include "tst_runrecordfeed.moc"
