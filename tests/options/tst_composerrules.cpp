// The composers' rules that need no window: the information lines, the CAN bit rates, the
// standard CAN message sets and the user-defined-data categories each edition offers.

#include "options/sizeandrate.h"
#include "options/uddtreecategories.h"

#include <QtTest>

// Qt Test pairs each slot with its _data function and runs the slot once per row. The columns must
// be declared before the rows, the row values must follow the column order, and each QFETCH must
// use its column's name and type. As the class is declared in a .cpp file, its moc output is
// included at the end.
class TstComposerRules : public QObject
{
    Q_OBJECT

private slots:
    void uddLine_data();
    void uddLine();
    void canLine_data();
    void canLine();
    void standardSets_data();
    void standardSets();
    void categories_data();
    void categories();
};

// The divisor is 11 x (bytes + ids + 9), so each id weighs as much as one item byte. The rows
// cover both sides of the rounding: 16 drops to 10, while 7 stays, since rounding it down to tens
// would give 0.
void TstComposerRules::uddLine_data()
{
    QTest::addColumn<int>("itemBytes");
    QTest::addColumn<int>("ids");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("line");
    // 115200 / (11 x 9) = 1163, rounded down to tens, capped at 200.
    QTest::newRow("nothing at 115200") << 0 << 0 << 115200 << "Chosen 0 bytes. Max data rate is 200Hz at 115200bps";
    // 9600 / (11 x (40 + 5 + 9)) = 16, rounded down to tens.
    QTest::newRow("40 bytes in 5 ids at 9600") << 40 << 5 << 9600 << "Chosen 40 bytes. Max data rate is 10Hz at 9600bps";
    // 9600 / (11 x (100 + 10 + 9)) = 7.33: ten or less is shown as computed.
    QTest::newRow("7 Hz unrounded") << 100 << 10 << 9600 << "Chosen 100 bytes. Max data rate is 7Hz at 9600bps";
    // 921600 / (11 x (200 + 20 + 9)) = 365 -> 360, above the cap.
    QTest::newRow("capped at 200") << 200 << 20 << 921600 << "Chosen 200 bytes. Max data rate is 200Hz at 921600bps";
    // 230400 / (11 x (120 + 8 + 9)) = 152.9 -> 150.
    QTest::newRow("rounded to tens") << 120 << 8 << 230400 << "Chosen 120 bytes. Max data rate is 150Hz at 230400bps";
}

void TstComposerRules::uddLine()
{
    QFETCH(int, itemBytes);
    QFETCH(int, ids);
    QFETCH(int, baud);
    QFETCH(QString, line);
    // The whole line is compared, so wording, spacing and units count as much as the numbers.
    QCOMPARE(uddSizeAndRateText(itemBytes, ids, baud), line);
}

// Each message type adds 16 bytes, or 128 bits, and the rate is the bit rate divided by the total
// bits, fraction dropped. Unlike the user-defined-data line there is no cap at 200 and no rounding
// to tens: 325 and 600 stand as computed.
void TstComposerRules::canLine_data()
{
    QTest::addColumn<int>("types");
    QTest::addColumn<QString>("bitRate");
    QTest::addColumn<QString>("line");
    // With no types there are no bits to divide by, and the line must still come out, with a rate
    // of 0.
    QTest::newRow("none at 250K") << 0 << "250K" << "Chosen 0 bytes. Max data rate is 0Hz at 250K";
    // 6 x 128 = 768 bits: 96 bytes, 250000 / 768 = 325.
    QTest::newRow("six at 250K") << 6 << "250K" << "Chosen 96 bytes. Max data rate is 325Hz at 250K";
    // 13 x 128 = 1664 bits: 208 bytes, 1000000 / 1664 = 600.
    QTest::newRow("thirteen at 1M") << 13 << "1M" << "Chosen 208 bytes. Max data rate is 600Hz at 1M";
    // 1 x 128 = 128 bits: 16 bytes, 10000 / 128 = 78.125, shown as 78.
    QTest::newRow("one at 10K") << 1 << "10K" << "Chosen 16 bytes. Max data rate is 78Hz at 10K";
    // A bit rate that is not recognised gives 0Hz, but the size is still counted (2 x 16 = 32) and
    // the text is repeated as given.
    QTest::newRow("unknown bit rate") << 2 << "33K" << "Chosen 32 bytes. Max data rate is 0Hz at 33K";
    // The expected line keeps the space after "at".
    QTest::newRow("no bit rate chosen") << 3 << "" << "Chosen 48 bytes. Max data rate is 0Hz at ";
}

void TstComposerRules::canLine()
{
    QFETCH(int, types);
    QFETCH(QString, bitRate);
    QFETCH(QString, line);
    QCOMPARE(canSizeAndRateText(types, bitRate), line);
}

void TstComposerRules::standardSets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<quint8>>("set");
    // The full set, ids 0 to 12, is also what a type without a set of its own gets, as the last
    // row checks with type 3.
    const QList<quint8> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("WS") << 107 << QList<quint8>{0, 1, 2, 3, 9, 10};
    QTest::newRow("MRU") << 215 << QList<quint8>{0, 1, 2, 3, 9, 10};
    // The WS set without 9.
    QTest::newRow("Solvane") << 173 << QList<quint8>{0, 1, 2, 3, 10};
    // The WS set with 6 added.
    QTest::newRow("Tessary") << 222 << QList<quint8>{0, 1, 2, 3, 6, 9, 10};
    QTest::newRow("INS") << 96 << all;
    QTest::newRow("TELV") << 117 << all;
    QTest::newRow("unknown type") << 3 << all;
}

void TstComposerRules::standardSets()
{
    QFETCH(int, type);
    QFETCH(QList<quint8>, set);
    // Lists compare element by element, so the order of the ids matters too. The type is narrowed
    // to eight bits, so rows must stay within 0 to 255.
    QCOMPARE(standardCanMessageSet(quint8(type)), set);
}

// Each row lists its categories in one common order, time first and air last, with those the
// edition lacks left out. A new category needs its place in that order in every row that offers
// it.
void TstComposerRules::categories_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("texts");
    const QString time = "Time data", orient = "Orientation data", nav = "Navigation data", sensors = "Sensors data",
                  gnss = "GNSS data", service = "Service data", aiding = "External aiding data",
                  wave = "Wave sensor data", air = "Air data";
    QTest::newRow("60 IMU") << 60 << QStringList{time, orient, sensors, service};
    QTest::newRow("173 Solvane") << 173 << QStringList{time, orient, sensors, service, aiding};
    QTest::newRow("107 WS") << 107 << QStringList{time, orient, nav, sensors, service, wave};
    QTest::newRow("215 MRU") << 215 << QStringList{time, orient, nav, sensors, service, aiding};
    QTest::newRow("216 Pelmar") << 216 << QStringList{time, orient, nav, sensors, gnss, service, wave};
    // The one row with all nine categories; INS and Brevant differ from it only by lacking wave.
    QTest::newRow("117 TELV") << 117 << QStringList{time, orient, nav, sensors, gnss, service, aiding, wave, air};
    QTest::newRow("96 INS") << 96 << QStringList{time, orient, nav, sensors, gnss, service, aiding, air};
    QTest::newRow("98 Brevant") << 98 << QStringList{time, orient, nav, sensors, gnss, service, aiding, air};
    QTest::newRow("222 Tessary") << 222 << QStringList{time, orient, nav, sensors, gnss, service, aiding};
    QTest::newRow("226 Ondrel") << 226 << QStringList{time, orient, nav, sensors, gnss, service, aiding};
    // An unknown type gets the same seven as Tessary and Ondrel: neither wave nor air, but
    // navigation, GNSS and aiding.
    QTest::newRow("0 unknown") << 0 << QStringList{time, orient, nav, sensors, gnss, service, aiding};
}

void TstComposerRules::categories()
{
    QFETCH(int, type);
    QFETCH(QStringList, texts);
    QStringList got;
    // Only the texts are gathered, so a failure here means a wrong label, a wrong order, or a
    // category missing or extra.
    for (const UddTreeCategory &c : uddTreeCategories(quint8(type)))
        got << QString::fromLatin1(c.text);
    QCOMPARE(got, texts);
}

// The guiless main creates no GUI application, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TstComposerRules)
#include "tst_composerrules.moc"
