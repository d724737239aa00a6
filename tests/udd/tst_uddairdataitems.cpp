/*
 * Checks every air-data item from id 128 to 140 against known payloads. items_data() fills a table
 * in which a row holds an id, its payload in hex, the record fields it must set and the texts for
 * its heads and values, and items() hands one row at a time to checkItem. The payloads are
 * little-endian integers, and the expected fields are those integers after scaling. Many rows use
 * negative numbers or the ends of a range, where a wrong sign, byte order or divisor shows.
 */
#include "udditemcheck.h"

#include <QtTest/QTest>

using namespace udditemcheck;

// Air-data items (ids 128 to 140): record fields and texts.
class TstUddAirDataItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
};

void TstUddAirDataItems::items_data()
{
    // The order of these columns is the order of the << values in the rows below, and QFETCH finds
    // them by name and type, so a change here has to be made in all three places.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Expects>("expects");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // The static pressure stays the integer sent.
    QTest::newRow("128 100 Pa") << 128 << hex("64000000") << Expects{{"staticPressure", 100}}
                                << cols({"StaticPressure"})
                                << (QString(17, QLatin1Char(' ')) + QStringLiteral("100"));
    QTest::newRow("128 FFFFFFFF is -1") << 128 << hex("FFFFFFFF")
                                        << Expects{{"staticPressure", -1}}
                                        << cols({"StaticPressure"}) << cols({"-1"});
    QTest::newRow("129 10000") << 129 << hex("10270000") << Expects{{"dynamicPressure", 100.0}}
                               << cols({"DynamicPressure"}) << cols({"100.00"});
    // Read from the low byte up, 40420F00 is 0x000F4240 or 1000000, and the ratio travels in
    // millionths, so the field is 1.0 and the text has six decimals.
    QTest::newRow("130 ratio one") << 130 << hex("40420F00")
                                   << Expects{{"staticToTotalPressure", 1.0}}
                                   << cols({"RatioOfPressures"}) << cols({"1.000000"});
    QTest::newRow("131 100000 mm") << 131 << hex("A0860100")
                                   << Expects{{"pressureAltitude", 100.0}}
                                   << cols({"PressureAltitude"}) << cols({"100.000"});
    QTest::newRow("132 -1000 mm") << 132 << hex("18FCFFFF")
                                  << Expects{{"baroCorrectedAltitude", -1.0}}
                                  << cols({"BaroCorrPressAlt"}) << cols({"-1.000"});
    QTest::newRow("133 1000") << 133 << hex("E803") << Expects{{"calibratedAirspeed", 10.0}}
                              << cols({"CalibrAirspeed"}) << cols({"10.00"});
    QTest::newRow("134 FFFF signed") << 134 << hex("FFFF") << Expects{{"trueAirspeed", -0.01}}
                                     << cols({"TrueAirspeed"}) << cols({"-0.01"});
    // The Mach number is unsigned: its limit FFFF is 6.5535, not -0.0001.
    QTest::newRow("135 Mach at its limit") << 135 << hex("FFFF") << Expects{{"machNumber", 6.5535}}
                                           << cols({"MachNumber"}) << cols({"6.5535"});
    QTest::newRow("135 Mach one") << 135 << hex("1027") << Expects{{"machNumber", 1.0}}
                                  << cols({"MachNumber"}) << cols({"1.0000"});
    QTest::newRow("136 -150") << 136 << hex("6AFF") << Expects{{"trueAngleOfAttack", -1.5}}
                              << cols({"TrueAngleAttack"}) << cols({"-1.50"});
    // 0x8000 is the lowest signed 16-bit number: -32768 over 100 gives -327.68. Read as unsigned
    // it would come out as +327.68.
    QTest::newRow("137 0x8000") << 137 << hex("0080") << Expects{{"rateOfClimb", -327.68}}
                                << cols({"RateOfClimb"}) << cols({"-327.68"});
    // 500, -500 (0xFE0C), 0: east, north, vertical in that order.
    QTest::newRow("138 wind")
        << 138 << hex("F4010CFE0000")
        << Expects{{"windSpeed[0]", 5.0}, {"windSpeed[1]", -5.0}, {"windSpeed[2]", 0.0}}
        << cols({"EastWind", "NorthWind", "VerticalWind"}) << cols({"5.00", "-5.00", "0.00"});
    QTest::newRow("139 12250") << 139 << hex("DA2F") << Expects{{"airDensity", 1.225}}
                               << cols({"AirDensity"}) << cols({"1.2250"});
    QTest::newRow("139 FFFF unsigned") << 139 << hex("FFFF") << Expects{{"airDensity", 6.5535}}
                                       << cols({"AirDensity"}) << cols({"6.5535"});
    // 78EC is 0xEC78, which is -5000 as a signed 16-bit number, in hundredths of a degree.
    QTest::newRow("140 -5000") << 140 << hex("78EC") << Expects{{"outsideAirTemperature", -50.0}}
                               << cols({"AirTemperature"}) << cols({"-50.00"});
}

void TstUddAirDataItems::items()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(Expects, expects);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // The id is an int in the table and narrows here; 128 to 140 fit a quint8 but not a signed
    // byte.
    checkItem(quint8(id), bytes, expects, name, value);
}

QTEST_GUILESS_MAIN(TstUddAirDataItems)
#include "tst_uddairdataitems.moc"
