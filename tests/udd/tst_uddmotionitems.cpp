/*
 * Feeds the raw bytes of one item at a time to a shared checker, together with the record fields
 * and the name and value texts that should come out. The table carries all the cases and the test
 * slot only passes a row on, so a new case needs just a new row. The values are chosen to expose a
 * wrong byte order, sign, scale or number of decimals.
 */
#include "udditemcheck.h"

#include <QtTest/QTest>

using namespace udditemcheck;

// Position, velocity, heave, surge and sway items (ids 16 to 27): record fields and texts.
class TstUddMotionItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
};

// Bytes are written lowest first: 39300000 is 0x00003039 = 12345, which at 0.01 per step gives
// 123.45. Each field's bytes are a separate string literal where an item is long; the compiler
// joins them.
void TstUddMotionItems::items_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    // Pairs of a record field's name and its value after scaling, not the raw integer.
    QTest::addColumn<Expects>("expects");
    QTest::addColumn<QString>("name");
    // Two rows build their first cell by hand, and both come to 20 characters: 8 spaces +
    // "-0.000000001" (12) and 15 spaces + "1.500" (5). Changing the digits there means changing
    // the number of spaces too.
    QTest::addColumn<QString>("value");

    // Largest latitude 0x7FFFFFFF, longitude -1, altitude 12345 cm; no range check.
    QTest::newRow("16 largest latitude")
        << 16 << hex("FFFFFF7F" "FFFFFFFF" "39300000")
        << Expects{{"latitude", 214.7483647}, {"longitude", -0.0000001}, {"height", 123.45}}
        << cols({"Latitude", "Longitude", "Altitude"})
        << cols({"214.7483647", "-0.0000001", "123.45"});

    // Latitude -1 (signed 64-bit), longitude 12500000000 = 0x00000002E90EDD00, altitude
    // -1500 mm = 0xFFFFFA24.
    QTest::newRow("17 latitude minus one")
        << 17 << hex("FFFFFFFFFFFFFFFF" "00DD0EE902000000" "24FAFFFF")
        << Expects{{"latitude", -0.000000001}, {"longitude", 12.5}, {"height", -1.5}}
        << cols({"Latitude_HR", "Longitude_HR", "Altitude_HR"})
        << (QString(8, QLatin1Char(' ')) + QStringLiteral("-0.000000001")
            + cols({"12.500000000", "-1.500"}));

    // 150, -250 (0xFFFFFF06), 1.
    QTest::newRow("18 velocities")
        << 18 << hex("96000000" "06FFFFFF" "01000000")
        << Expects{{"velEast", 1.5}, {"velNorth", -2.5}, {"velUp", 0.01}}
        << cols({"V_East", "V_North", "V_Up"}) << cols({"1.50", "-2.50", "0.01"});

    // 0xFFFFFFF4 is -12 as a signed 32-bit value, so -0.12 at 0.01 per step.
    QTest::newRow("19 heave") << 19 << hex("F4FFFFFF") << Expects{{"heave", -0.12}}
                              << cols({"Heave"}) << cols({"-0.12"});
    // The same 12345 as the altitude of id 16, but at 0.0001 per step and with four decimals:
    // 1.2345.
    QTest::newRow("20 heave HR") << 20 << hex("39300000") << Expects{{"heave", 1.2345}}
                                 << cols({"Heave_HR"}) << cols({"1.2345"});
    // 0x8000 is the lowest signed 16-bit value, -32768; read as unsigned it would come out as
    // +327.68.
    QTest::newRow("21 heave velocity 0x8000")
        << 21 << hex("0080") << Expects{{"heaveVelocity", -327.68}} << cols({"V_Heave"})
        << cols({"-327.68"});

    // 100, -100 (0xFF9C).
    QTest::newRow("22 surge sway") << 22 << hex("64009CFF")
                                   << Expects{{"surge", 1.0}, {"sway", -1.0}}
                                   << cols({"Surge", "Sway"}) << cols({"1.00", "-1.00"});
    // 1500 (0x05DC), -1.
    QTest::newRow("23 surge sway HR") << 23 << hex("DC05FFFF")
                                      << Expects{{"surge", 1.5}, {"sway", -0.001}}
                                      << cols({"Surge_HR", "Sway_HR"}) << cols({"1.500", "-0.001"});
    // Three decimals although the step is 0.01.
    QTest::newRow("24 surge velocity 150")
        << 24 << hex("96000000") << Expects{{"surgeVelocity", 1.5}, {"swayVelocity", 0.0}}
        << cols({"V_Surge", "V_Sway"})
        << (QString(15, QLatin1Char(' ')) + QStringLiteral("1.500") + cols({"0.000"}));

    // 65535 * 0.01 = 655.35; a signed read would give -0.01 instead.
    QTest::newRow("25 wave height FFFF unsigned")
        << 25 << hex("FFFF") << Expects{{"hsWave", 655.35}} << cols({"Hs_wave"})
        << cols({"655.35"});

    // 100000 cm = 0x000186A0, -50 cm/s = 0xFFCE.
    QTest::newRow("26 altitude vertical velocity")
        << 26 << hex("A0860100" "CEFF") << Expects{{"height", 1000.0}, {"velUp", -0.5}}
        << cols({"Altitude", "V_Up"}) << cols({"1000.00", "-0.50"});

    // 1000000, -1, 0.
    QTest::newRow("27 velocities HR")
        << 27 << hex("40420F00" "FFFFFFFF" "00000000")
        << Expects{{"velEast", 1.0}, {"velNorth", -0.000001}, {"velUp", 0.0}}
        << cols({"V_East_HR", "V_North_HR", "V_Up_HR"})
        << cols({"1.000000", "-0.000001", "0.000000"});
}

void TstUddMotionItems::items()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(Expects, expects);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // The id column is an int, like the literals in the rows, and is narrowed here; the ids 16 to
    // 27 fit into a byte.
    checkItem(quint8(id), bytes, expects, name, value);
}

QTEST_GUILESS_MAIN(TstUddMotionItems)
#include "tst_uddmotionitems.moc"
