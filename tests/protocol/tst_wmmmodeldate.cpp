/*
 * Checks a table of block years against wmmModelDate: a year within the five years from the epoch
 * gives its own date and no reason, and anything else falls back to the run date, held within
 * those years, with a reason. Each row is run once through date(), which compares the date and
 * reason, then the two notes built from them.
 */
#include "protocol/wmmmodeldate.h"

#include "support/numeric.h"

#include <QtTest>

#include <limits>

// The date the geomagnetic model's field is taken at for a device block's model date, as the
// magnetic calibration and the Embedded window both take it, and the note that says so.

class TstWmmModelDate : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with date() by the _data suffix, so the two names must change together.
    void date_data();
    void date();
};

void TstWmmModelDate::date_data()
{
    QTest::addColumn<float>("blockYear");
    QTest::addColumn<QDate>("runDate");
    QTest::addColumn<double>("epoch");
    QTest::addColumn<QDate>("used");
    QTest::addColumn<QString>("reason");
    const QDate run(2023, 6, 1);
    const QString none = QStringLiteral("the device block names no model date");
    const QString outside2020 =
        QStringLiteral("the device block's model date %1 lies outside the geomagnetic model's years 2020 to 2025");
    // Twelfths of a year count as months: 0.5 is six full months, hence 1 July, where half of 365
    // days would give 2 July.
    QTest::newRow("inside") << 2022.5f << run << 2020.0 << QDate(2022, 7, 1) << QString();
    QTest::newRow("the model's first day") << 2020.0f << run << 2020.0 << QDate(2020, 1, 1) << QString();
    // 2024 + 11/12 + 30/365
    QTest::newRow("the model's last day") << 2024.999f << run << 2020.0 << QDate(2024, 12, 31) << QString();
    // The end year is excluded, so 2025.0 already falls back to the run date.
    QTest::newRow("the day after its last") << 2025.0f << run << 2020.0 << run << outside2020.arg("2025.00");
    QTest::newRow("before its years") << 1990.0f << run << 2020.0 << run << outside2020.arg("1990.00");
    QTest::newRow("no date") << 0.0f << run << 2020.0 << run << none;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << run << 2020.0 << run << none;
    QTest::newRow("no date, a run before the model's years")
        << 0.0f << QDate(2019, 5, 5) << 2020.0 << QDate(2020, 1, 1) << none;
    // A late run date is held to 31 December 2024, because 1 January 2025 is already outside.
    QTest::newRow("no date, a run after the model's years")
        << 0.0f << QDate(2026, 12, 16) << 2020.0 << QDate(2024, 12, 31) << none;
    // The set in force may be another model's: its own years count.
    QTest::newRow("a later model") << 2024.5f << QDate(2026, 12, 16) << 2025.0 << QDate(2026, 12, 16)
                                   << "the device block's model date 2024.50 lies outside the geomagnetic model's "
                                      "years 2025 to 2030";
}

void TstWmmModelDate::date()
{
    QFETCH(float, blockYear);
    QFETCH(QDate, runDate);
    QFETCH(double, epoch);
    QFETCH(QDate, used);
    QFETCH(QString, reason);
    // The zero and NaN rows pass through dateFromDecimalYear too, so it must accept both.
    const WmmModelDate d = wmmModelDate(blockYear, dateFromDecimalYear(blockYear), runDate, epoch);
    QCOMPARE(d.date, used);
    QCOMPARE(d.reason, reason);
    // An empty reason means the block's own date was used, which needs no note.
    if (reason.isEmpty()) {
        QVERIFY(d.note(WmmModelDate::Use::Now).isEmpty());
        QVERIFY(d.note(WmmModelDate::Use::Done).isEmpty());
    } else {
        const QString when = used.toString(Qt::ISODate);
        QCOMPARE(d.note(WmmModelDate::Use::Now), reason + QStringLiteral(": the field of ") + when + " is used.");
        QCOMPARE(d.note(WmmModelDate::Use::Done), reason + QStringLiteral(": the field of ") + when + " was used.");
    }
}

QTEST_GUILESS_MAIN(TstWmmModelDate)
#include "tst_wmmmodeldate.moc"
