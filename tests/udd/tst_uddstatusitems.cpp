/*
 * Decodes status packets and compares record fields, headings and value texts with worked numbers.
 * Each table row holds an id, its bytes and the expected outcome, and items() passes them to the
 * shared checkItem(). No parameters are passed along, as the scales here are fixed by the id.
 */
#include "udditemcheck.h"

#include <QtTest/QTest>

using namespace udditemcheck;

// Status items (ids 80 to 89): voltages, temperature, the unit status word with its state
// code, and the filter statistics that reach the texts only.
class TstUddStatusItems : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
};

void TstUddStatusItems::items_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Expects>("expects");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // The value is signed and in steps of 0.01: FFFF is -1, giving -0.01. Read as unsigned it
    // would be 655.35.
    QTest::newRow("80 FFFF is -1") << 80 << hex("FFFF") << Expects{{"vinp", -0.01}}
                                   << cols({"Vinp"}) << cols({"-0.01"});
    QTest::newRow("81 1000 mV") << 81 << hex("E803") << Expects{{"vdd", 1.0}} << cols({"Vdd"})
                                << cols({"1.000"});
    // 06 FF is 0xFF06, -250 as a signed number, in steps of 0.1.
    QTest::newRow("82 -250") << 82 << hex("06FF") << Expects{{"temperature", -25.0}}
                             << cols({"Temperature"}) << cols({"-25.0"});

    // The state code (OFC) from bits 15 and 7: 0 neither, 1 bit 15, 2 both, 3 bit 7.
    const QString usw = cols({"USW (L/H)"});
    // The text shows the low byte first, then the high byte, as the L/H in the heading says. 3
    // blanks, 8 digits, a blank and 8 digits fill the 20-character column.
    QTest::newRow("83 0x8080 both bits")
        << 83 << hex("8080")
        << Expects{{"usw", 0x8080}, {"uswHigh", 0x80}, {"uswLow", 0x80}, {"uswState", 2}} << usw
        << QStringLiteral("   10000000 10000000");
    // Low byte 00, high byte 80: bit 15 alone gives state 1, and its digit appears in the second
    // group.
    QTest::newRow("83 0x8000 bit 15")
        << 83 << hex("0080")
        << Expects{{"usw", 0x8000}, {"uswHigh", 0x80}, {"uswLow", 0x00}, {"uswState", 1}} << usw
        << QStringLiteral("   00000000 10000000");
    QTest::newRow("83 0x0080 bit 7")
        << 83 << hex("8000")
        << Expects{{"usw", 0x0080}, {"uswHigh", 0x00}, {"uswLow", 0x80}, {"uswState", 3}} << usw
        << QStringLiteral("   10000000 00000000");
    // Every bit except 15 and 7 is set, which shows that the others have no influence on the
    // state.
    QTest::newRow("83 0x7F7F neither")
        << 83 << hex("7F7F")
        << Expects{{"usw", 0x7F7F}, {"uswHigh", 0x7F}, {"uswLow", 0x7F}, {"uswState", 0}} << usw
        << QStringLiteral("   01111111 01111111");
    QTest::newRow("83 word 1")
        << 83 << hex("0100")
        << Expects{{"usw", 1}, {"uswHigh", 0}, {"uswLow", 1}, {"uswState", 0}} << usw
        << QStringLiteral("   00000001 00000000");

    // Ids 84 to 89 never touch the record.
    QTest::newRow("84 status code") << 84 << hex("07") << Expects{} << cols({"INS_Sol_Status"})
                                    << cols({"7"});
    // Each value is one unsigned byte, so FF is 255 and not -1.
    QTest::newRow("85 position STD") << 85 << hex("0102FF") << Expects{}
                                     << cols({"LatitudeSTD", "LongitudeSTD", "AltitudeSTD"})
                                     << cols({"1", "2", "255"});
    // One unsigned byte in steps of 0.01: 255 becomes 2.55.
    QTest::newRow("86 heading STD") << 86 << hex("FF") << Expects{} << cols({"HeadingSTD"})
                                    << cols({"2.55"});
    // Three unsigned 16-bit numbers, low byte first: FFFF is 65535 and 01 00 is 1.
    QTest::newRow("87 position STD HR")
        << 87 << hex("FFFF00000100") << Expects{}
        << cols({"LatitudeSTD_HR", "LongitudeSTD_HR", "AltitudeSTD_HR"})
        << cols({"65535", "0", "1"});
    QTest::newRow("88 velocity STD") << 88 << hex("0A0B0C") << Expects{}
                                     << cols({"EastSpeedSTD", "NorthSpeedSTD", "VerticalSpeedSTD"})
                                     << cols({"10", "11", "12"});
    // A signed 32-bit number over 1000, so -1 becomes -0.001.
    QTest::newRow("89 calculation time -1") << 89 << hex("FFFFFFFF") << Expects{}
                                            << cols({"CalcTime"}) << cols({"-0.001"});
}

// checkItem() is called without parameters, unlike in the sensor tests, where ids 32 and 34 depend
// on them.
void TstUddStatusItems::items()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(Expects, expects);
    QFETCH(QString, name);
    QFETCH(QString, value);
    checkItem(quint8(id), bytes, expects, name, value);
}

QTEST_GUILESS_MAIN(TstUddStatusItems)
#include "tst_uddstatusitems.moc"
