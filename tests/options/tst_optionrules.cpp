// The devices options rules without widgets: the lists by program type, receiver and COM4
// mode, the data-rate check, the interlocks and the packet selector's code.

#include "options/dataratecheck.h"
#include "options/optioncodetables.h"
#include "options/optioninterlocks.h"
#include "options/optionlists.h"
#include "options/vapkselection.h"
#include "params/programtypes.h"

#include <QtTest>

using namespace OptionLists;
using namespace OptionInterlocks;

// Checks the option rules as plain functions: lists chosen by program type, receiver or COM4 mode,
// the correction of a data rate, the interlocks between COM4, CAN and the encoder, and the packing
// of the selectable packet's code. Most tests take their cases from a paired _data slot and
// compare a returned list or struct field by field. The list tests also feed the offered texts
// through the code tables, so a text added to a list without a matching code is caught here. No
// state passes from one test to another.
class TstOptionRules : public QObject
{
    Q_OBJECT

private slots:
    void autoStartList_data();
    void autoStartList();
    void autoStartCodesRoundTrip();
    void programTypeLists_data();
    void programTypeLists();
    void receiverLists_data();
    void receiverLists();
    void com4Lists_data();
    void com4Lists();
    void dataRate_data();
    void dataRate();
    void com4Interlock_data();
    void com4Interlock();
    void canInterlocks();
    void odometer_data();
    void odometer();
    void ppsRules();
    void vapkSelection_data();
    void vapkSelection();
};

void TstOptionRules::autoStartList_data()
{
    // The columns are int, so the enumerators are cast in each row. QTest needs the streamed type
    // to match the column type exactly, and plain numbers such as 200 then fit as well.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("last");
    // Counts are those of the lists written out per edition, plus "No Auto start".
    QTest::newRow("IMU") << int(ptIMU) << 11 << "Selectable Data Packet" << "User Defined Data";
    QTest::newRow("INS") << int(ptINS) << 17 << "TELV Sensors" << "User Defined Data";
    QTest::newRow("Brevant") << int(ptBrevant) << 14 << "TELV Sensors" << "User Defined Data";
    QTest::newRow("WS") << int(ptWS) << 3 << "WS" << "User Defined Data";
    QTest::newRow("TELV") << int(ptTELV) << 64 << "TELV Sensors" << "IMU NMEA";
    // A type with no list of its own gets the full list of 64 texts, the same as TELV. Types 0 and
    // 200 check this below and above the known codes.
    QTest::newRow("other 0") << 0 << 64 << "TELV Sensors" << "IMU NMEA";
    QTest::newRow("other 200") << 200 << 64 << "TELV Sensors" << "IMU NMEA";
    QTest::newRow("Solvane") << int(ptSolvane) << 7 << "AHRS Calibrated Data" << "User Defined Data";
    QTest::newRow("MRU") << int(ptMRU) << 20 << "Tessary Calibrated HR Data" << "User Defined Data";
    QTest::newRow("Pelmar") << int(ptPelmar) << 4 << "WS" << "User Defined Data";
    QTest::newRow("Tessary") << int(ptTessary) << 6 << "Tessary Calibrated Data" << "User Defined Data";
    QTest::newRow("Ondrel") << int(ptOndrel) << 27 << "TELV Sensors" << "User Defined Data";
}

void TstOptionRules::autoStartList()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(QString, second);
    QFETCH(QString, last);
    // The qualifier is required: this slot has the same name as the function, and inside the class
    // the unqualified name would find the slot first.
    QStringList list = OptionLists::autoStartList(type);
    QCOMPARE(list.size(), count);
    QCOMPARE(list.first(), QStringLiteral("No Auto start"));
    // The size has been compared by now and a failed QCOMPARE leaves the function, so position 1
    // exists; the shortest expected list has 3 texts.
    QCOMPARE(list.at(1), second);
    QCOMPARE(list.last(), last);
    // removeDuplicates changes the list, so it comes after the other checks. It returns how many
    // texts it removed, and 0 means that each text occurs once and can stand for one code.
    QCOMPARE(list.removeDuplicates(), 0);
}

void TstOptionRules::autoStartCodesRoundTrip()
{
    // Every offered text has a code that reads back as the same text, for the edition's own
    // reading of the shared codes; "Selectable Data Packet" keeps the remembered code.
    for (int i = 0; i < programTypeCount(); ++i) {
        // The types come from the program type table and not from a list written here, so a type
        // added to that table is covered without a change to this test.
        const int type = programTypeInfos()[i].code;
        for (const QString &text : OptionLists::autoStartList(type)) {
            // 0xA7 lies within 0xA4 to 0xAF and so reads back as "Selectable Data Packet". A
            // remembered 0 would read back as "No Auto start" and fail the check below.
            const quint8 code = OptionCodeTables::autoStartCode(text, 0xA7);
            const QString back = OptionCodeTables::autoStartText(code, type);
            // These six texts are three pairs, each pair sharing one of the codes 0x33, 0x37 and
            // 0x82. A text can come back as its partner: "IMU Quaternion Data" stores 0x82, which
            // type 5 reads as "AHRS Quaternion Data".
            if (text == QLatin1String("IMU Orientation") || text == QLatin1String("IMU Quaternion Data")
                || text == QLatin1String("MRU Calibrated HR Data") || text == QLatin1String("Tessary Minimal Data")
                || text == QLatin1String("AHRS Quaternion Data") || text == QLatin1String("Tessary Calibrated HR Data"))
                continue; // shared codes read by edition, checked in the code table test
            // One loop covers all types, so the message has to name the type and both texts. The
            // two-argument arg() fills %2 and %3 in one pass, which keeps a percent sign within a
            // text from being replaced.
            QVERIFY2(back == text, qPrintable(QStringLiteral("%1: %2 -> %3").arg(type).arg(text, back)));
        }
    }
    // Code 0x33 was skipped in the loop, so its two readings are checked directly here.
    QCOMPARE(OptionCodeTables::autoStartText(0x33, ptIMU), QStringLiteral("IMU Orientation"));
    QCOMPARE(OptionCodeTables::autoStartText(0x33, ptTELV), QStringLiteral("Tessary Minimal Data"));
}

void TstOptionRules::programTypeLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("initAlign");
    QTest::addColumn<QStringList>("algorithm");
    // The count includes "Disabled", so 1 means that the edition offers no working COM4 mode.
    QTest::addColumn<int>("com4Count");
    QTest::addColumn<QStringList>("pps");
    QTest::addColumn<QStringList>("vertical");
    const QStringList three{"Short", "Extended", "Absent"};
    const QStringList two{"Short", "Extended"};
    const QStringList algorithms{"DEFAULT", "INS", "AHRS", "Ostrel", "VG", "IMU", "VR", "IMU & GNSS"};
    const QStringList ppsAll{"Disabled", "Output", "Input"};
    const QStringList ppsTwo{"Disabled", "Output"};
    const QStringList baro{"Baro altitude", "Relative altitude", "Heave"};
    const QStringList altitude{"Altitude", "Heave"};
    QTest::newRow("IMU") << int(ptIMU) << three << algorithms << 1 << ppsAll << baro;
    QTest::newRow("INS") << int(ptINS) << two << algorithms << 6 << ppsAll << altitude;
    QTest::newRow("Brevant") << int(ptBrevant) << two << algorithms << 6 << ppsTwo << altitude;
    QTest::newRow("WS") << int(ptWS) << two << algorithms << 4 << ppsAll << baro;
    QTest::newRow("TELV") << int(ptTELV) << three << algorithms << 12 << ppsAll << baro;
    // The shortened algorithm list shows why texts and not positions are converted: "VG" is at
    // position 1 here and at position 4 in the full list.
    QTest::newRow("Solvane") << int(ptSolvane) << two << QStringList{"AHRS", "VG"} << 2 << ppsTwo << baro;
    QTest::newRow("MRU") << int(ptMRU) << two << algorithms << 6 << ppsAll << baro;
    QTest::newRow("Pelmar") << int(ptPelmar) << two << algorithms << 4 << ppsTwo << baro;
    QTest::newRow("Tessary") << int(ptTessary) << two << algorithms << 2 << ppsAll
                             << QStringList{"Baro altitude", "Relative altitude"};
    QTest::newRow("Ondrel") << int(ptOndrel) << two << algorithms << 7 << ppsAll << altitude;
    // An unknown type is treated narrowly here: only "Disabled" for COM4 and no PPS choices at
    // all, whereas its auto start list is the full one.
    QTest::newRow("other") << 0 << two << algorithms << 1 << QStringList() << baro;
}

void TstOptionRules::programTypeLists()
{
    QFETCH(int, type);
    QFETCH(QStringList, initAlign);
    QFETCH(QStringList, algorithm);
    QFETCH(int, com4Count);
    QFETCH(QStringList, pps);
    QFETCH(QStringList, vertical);
    QCOMPARE(initAlignBlockList(type), initAlign);
    QCOMPARE(algorithmList(type), algorithm);
    const QStringList com4 = com4ModeList(type);
    QCOMPARE(com4.size(), com4Count);
    QCOMPARE(com4.first(), QStringLiteral("Disabled"));
    // Each COM4 text is a mode of its own.
    QSet<int> codes;
    // Two texts with the same code would make the set smaller than the list. A text that fell back
    // to mode 0 would collide with "Disabled" and show up in the same way.
    for (const QString &t : com4)
        codes.insert(OptionCodeTables::com4ModeCode(t));
    QCOMPARE(codes.size(), com4.size());
    QCOMPARE(ppsSwitchList(type), pps);
    QCOMPARE(verticalPositionList(type), vertical);
    // The flag has to agree with the list, so it is derived from the first text instead of from a
    // column. It is true for INS, Brevant and Ondrel, whose lists begin with "Altitude".
    QCOMPARE(verticalPositionCountsFromOne(type), vertical.first() == QLatin1String("Altitude"));
}

void TstOptionRules::receiverLists_data()
{
    QTest::addColumn<int>("receiver");
    QTest::addColumn<int>("port2Set");
    // A code in the order of port3DataSetList: 0 is "No", 1 "Raw GNSS", 2 "GPRMC" and 3 "Min Raw
    // GNSS".
    QTest::addColumn<int>("port3Set");
    QTest::addColumn<QStringList>("portRates");
    QTest::addColumn<QStringList>("nmeaRates");
    QTest::addColumn<QStringList>("port2Baud");
    QTest::addColumn<QStringList>("port3Baud");
    // The NMEA lists below are the port rates without "No". For u-blox, receiver 5, both lists
    // also lose 4 Hz and 20 Hz.
    const QStringList rates{"No", "1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz"};
    const QStringList ubloxRates{"No", "1 Hz", "2 Hz", "5 Hz", "10 Hz"};
    const QStringList nmea{"1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz"};
    const QStringList ubloxNmea{"1 Hz", "2 Hz", "5 Hz", "10 Hz"};
    const QStringList baud2{"9600", "115200", "230400", "460800"};
    const QStringList baud3{"9600", "19200", "38400", "57600", "115200", "230400", "460800"};
    QTest::newRow("NovAtel raw") << 0 << 1 << 1 << rates << nmea << baud2 << baud3;
    QTest::newRow("Bynav none") << 6 << 0 << 0 << rates << nmea << baud2 << baud3;
    // The data set narrows the speeds for u-blox. With NMEA on port 2 all four speeds stay, while
    // the raw sets drop 9600. Port 3 starts at 115200 when off, at 38400 for raw data and at 9600
    // for GPRMC.
    QTest::newRow("u-blox NMEA, port 3 off") << 5 << 2 << 0 << ubloxRates << ubloxNmea << baud2
                                             << QStringList{"115200", "230400", "460800"};
    QTest::newRow("u-blox raw") << 5 << 1 << 1 << ubloxRates << ubloxNmea
                                << QStringList{"115200", "230400", "460800"}
                                << QStringList{"38400", "57600", "115200", "230400", "460800"};
    QTest::newRow("u-blox min raw, GPRMC") << 5 << 3 << 2 << ubloxRates << ubloxNmea
                                           << QStringList{"115200", "230400", "460800"} << baud3;
}

void TstOptionRules::receiverLists()
{
    QFETCH(int, receiver);
    QFETCH(int, port2Set);
    QFETCH(int, port3Set);
    QFETCH(QStringList, portRates);
    QFETCH(QStringList, nmeaRates);
    QFETCH(QStringList, port2Baud);
    QFETCH(QStringList, port3Baud);
    QCOMPARE(portRateList(receiver), portRates);
    QCOMPARE(nmeaRateList(receiver), nmeaRates);
    QCOMPARE(port2BaudList(receiver, port2Set), port2Baud);
    QCOMPARE(port3BaudList(receiver, port3Set), port3Baud);
    // The data set list takes no receiver. It is compared in each row only because it belongs with
    // the port 3 speeds, which depend on it.
    QCOMPARE(port3DataSetList(), (QStringList{"No", "Raw GNSS", "GPRMC", "Min Raw GNSS"}));
}

void TstOptionRules::com4Lists_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("receiver");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<QStringList>("bauds");
    const QStringList low{"4800", "9600", "14400", "19200", "38400", "57600", "115200", "230400", "460800"};
    const QStringList outputs{"1 Hz", "2 Hz", "4 Hz", "5 Hz", "8 Hz", "10 Hz", "20 Hz", "25 Hz", "40 Hz",
                              "50 Hz", "100 Hz", "200 Hz", "COM1 data rate"};
    QTest::newRow("disabled") << 0 << 0 << QStringList{"1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz", "50 Hz"} << low;
    QTest::newRow("GPRMC") << 2 << 0 << QStringList{"1 Hz", "2 Hz", "4 Hz", "5 Hz", "10 Hz", "20 Hz"} << low;
    // The receiver matters for this mode: u-blox cuts the GPRMC rates to the same four that its
    // NMEA list offers.
    QTest::newRow("GPRMC u-blox") << 2 << 5 << QStringList{"1 Hz", "2 Hz", "5 Hz", "10 Hz"} << low;
    QTest::newRow("TGA") << 3 << 0 << QStringList{"Maximum"} << QStringList{"460800", "921600", "2000000"};
    // Mode 5 copies COM1, so its single rate and single speed are the values the test passes in,
    // 25 and 230400.
    QTest::newRow("COM1 duplicated") << 5 << 0 << QStringList{"25 Hz"} << QStringList{"230400"};
    // An input has no output rate to choose, but the port still needs a speed. A mode past 11 gets
    // neither list.
    QTest::newRow("NMEA input") << 6 << 0 << QStringList() << low;
    QTest::newRow("Simrad") << 7 << 0 << outputs << low;
    QTest::newRow("GPGGA and GPHDT") << 11 << 0 << outputs << low;
    QTest::newRow("error code") << 12 << 0 << QStringList() << QStringList();
}

void TstOptionRules::com4Lists()
{
    QFETCH(int, mode);
    QFETCH(int, receiver);
    QFETCH(QStringList, rates);
    QFETCH(QStringList, bauds);
    // The 25 here and the 230400 below play the current COM1 settings. The row for mode 5 expects
    // exactly these, so both places change together.
    QCOMPARE(com4RateList(mode, receiver, 25), rates);
    QCOMPARE(com4BaudList(mode, QStringLiteral("230400")), bauds);
    // Every rate text stores a code that reads back as it in this mode.
    for (const QString &t : rates) {
        // In mode 5 the text is made from the COM1 rate passed in and need not be one of the
        // output rate table's texts, so no round trip is asked of it.
        if (mode == 5)
            continue;
        // "Maximum" and "COM1 data rate" both store 7. The flag taken from the mode decides which
        // of them comes back: "Maximum" in mode 3, "COM1 data rate" in modes 7 and 11.
        const int code = OptionCodeTables::outputRateCode(t);
        QCOMPARE(OptionCodeTables::outputRateText(code, com4EchoesCom1Rate(mode)), t);
    }
}

void TstOptionRules::dataRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("base");
    // When set, the rate has to divide the base. When not, only the maximum limits it.
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("effective");
    // Divisors of 200 around 30 are 25 and 40; 5 away against 10.
    QTest::newRow("30 -> 25") << 30 << 100 << 200 << true << int(DataRateCheck::Unsupported) << 25 << 25;
    // The divisors of 200 around 45 are 40 and 50, both 5 away. The lower one wins a tie.
    QTest::newRow("45 tie -> 40") << 45 << 100 << 200 << true << int(DataRateCheck::Unsupported) << 40 << 40;
    // From 48 the divisor 40 is 8 away and 50 only 2, so rounding can go up as well as down.
    QTest::newRow("upper nearer -> 50") << 48 << 100 << 200 << true << int(DataRateCheck::Unsupported) << 50 << 50;
    // 100 is nearer to 90 but beyond the maximum of 95.
    QTest::newRow("90 max 95 -> 50") << 90 << 95 << 200 << true << int(DataRateCheck::Unsupported) << 50 << 50;
    // 100 divides 2000: no divisor step, the question about the maximum.
    QTest::newRow("300 max 100 asks") << 300 << 100 << 2000 << true << int(DataRateCheck::Exceeds) << 100 << 100;
    QTest::newRow("not fixed, above") << 150 << 100 << 200 << false << int(DataRateCheck::Exceeds) << 100 << 100;
    // 30 does not divide 200, yet it is accepted unchanged because the rate is not fixed to
    // divisors here.
    QTest::newRow("not fixed, below") << 30 << 100 << 200 << false << int(DataRateCheck::Accept) << 30 << 30;
    QTest::newRow("fixed divisor") << 40 << 100 << 200 << true << int(DataRateCheck::Accept) << 40 << 40;
    // 199 lies between the divisors 100 and 200 and is 1 away from the upper one. That equals the
    // maximum of 200, so the limit itself is still allowed.
    QTest::newRow("prime near base") << 199 << 200 << 200 << true << int(DataRateCheck::Unsupported) << 200 << 200;
}

void TstOptionRules::dataRate()
{
    QFETCH(int, rate);
    QFETCH(int, maximum);
    QFETCH(int, base);
    QFETCH(bool, fixed);
    QFETCH(int, outcome);
    QFETCH(int, result);
    QFETCH(int, effective);
    const DataRateCheck c = DataRateCheck::check(rate, maximum, base, fixed);
    QCOMPARE(int(c.outcome), outcome);
    QCOMPARE(c.rate, result);
    // effectiveRate takes the same arguments and gives just the final rate. It has to agree with
    // the rate that check proposes, as it does in each row.
    QCOMPARE(DataRateCheck::effectiveRate(rate, maximum, base, fixed), effective);
}

void TstOptionRules::com4Interlock_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("uncheckEncoder");
    // One column serves both CAN resets, transmit and signal 1, which go together in these modes.
    // Mode 0 resets neither.
    QTest::addColumn<bool>("resetCan");
    QTest::addColumn<int>("gnssTab");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<bool>("baud");
    QTest::addColumn<bool>("com5");
    QTest::newRow("0 off") << 0 << false << false << 0 << false << false << false;
    // Mode 1 makes COM4 an odometer source itself, so it is the one row that also unchecks the
    // encoder. Compare odometerType below, which yields a single source.
    QTest::newRow("1 odometer") << 1 << true << true << 0 << true << true << false;
    QTest::newRow("2 GPRMC") << 2 << false << true << 1 << true << true << true;
    QTest::newRow("4 HEHDT") << 4 << false << true << 0 << true << true << true;
    QTest::newRow("5 COM1 copy") << 5 << false << true << 0 << true << true << true;
    // Modes 6 and 8 leave the speed editable but not the rate, and they do not enable COM5. This
    // matches the missing rate list of mode 6.
    QTest::newRow("6 NMEA input") << 6 << false << true << 0 << false << true << false;
    QTest::newRow("8 monitoring") << 8 << false << true << 0 << false << true << false;
    QTest::newRow("11 GPGGA+GPHDT") << 11 << false << true << 0 << true << true << true;
}

void TstOptionRules::com4Interlock()
{
    QFETCH(int, mode);
    QFETCH(bool, uncheckEncoder);
    QFETCH(bool, resetCan);
    QFETCH(int, gnssTab);
    QFETCH(bool, rate);
    QFETCH(bool, baud);
    QFETCH(bool, com5);
    const Com4Mode r = com4Mode(mode);
    QCOMPARE(r.uncheckEncoder, uncheckEncoder);
    QCOMPARE(r.resetCanTransmit, resetCan);
    QCOMPARE(r.resetCanSignal1, resetCan);
    QCOMPARE(int(r.gnssTabCom4), gnssTab);
    QCOMPARE(r.rateEnabled, rate);
    QCOMPARE(r.baudEnabled, baud);
    QCOMPARE(r.com5Enabled, com5);
}

void TstOptionRules::canInterlocks()
{
    // Transmit: 2.0B widens the identifier to a byte and frees the priority; both take COM4.
    const CanTransmit off = canTransmit(0, false);
    // Off is a real choice and not an absence of one: changes is true, so the settings are
    // applied, and COM4 becomes free again.
    QVERIFY(off.changes && !off.identifierEnabled && !off.messageSetEnabled && !off.com4Disabled);
    QCOMPARE(off.identifierMaximum, 0x7F);
    const CanTransmit a = canTransmit(1, true);
    QVERIFY(a.identifierEnabled && !a.priorityEnabled && !a.messageSetEnabled && a.com4Disabled);
    const CanTransmit b = canTransmit(2, false);
    QVERIFY(b.priorityEnabled && b.messageSetEnabled);
    QCOMPARE(b.identifierMaximum, 0xFF);
    const CanTransmit odd = canTransmit(7, false);
    // A value outside the choices reports no changes, so the caller can leave the form alone. The
    // identifier limit still has its narrow default of 0x7F.
    QVERIFY(!odd.changes && !odd.com4Disabled);
    QCOMPARE(odd.identifierMaximum, 0x7F);

    // CAN signal identifiers have the full width of the standard: 11 bits give 2^11 - 1 = 2047 and
    // 29 bits give 2^29 - 1 = 536870911.
    QCOMPARE(canSignal(1).identifierMaximum, 2047);
    QCOMPARE(canSignal(2).identifierMaximum, 536870911);
    QVERIFY(!canSignal(0).enabled && !canSignal(0).com4Disabled);
    QVERIFY(canSignal(1).com4Disabled);
    // A 0 in either argument refuses the later signal; with 2 and 1 it is allowed. The data type
    // check below repeats the first refused case.
    QVERIFY(!laterSignalAllowed(1, 0));
    QVERIFY(!laterSignalAllowed(0, 1));
    QVERIFY(laterSignalAllowed(2, 1));
    QVERIFY(!laterSignalDataTypeEnabled(1, 0));

    const EncoderChecked e = encoderChecked(1, true);
    // With these arguments the encoder closes COM4, as CAN does, and also clears the data type of
    // signal 1. The second call shows that COM4 is not closed in every case.
    QVERIFY(e.com4Disabled && e.signal1DataTypeNone);
    QVERIFY(!encoderChecked(2, false).com4Disabled);
}

void TstOptionRules::odometer_data()
{
    QTest::addColumn<bool>("encoder");
    QTest::addColumn<int>("com4");
    QTest::addColumn<bool>("canSpeed");
    QTest::addColumn<int>("type");
    // All three sources are set here and the encoder wins. The next row shows COM4 mode 1 winning
    // over CAN speed. The returned numbers, 2, 1 and 3, do not follow this order of preference.
    QTest::newRow("encoder wins over OBDII") << true << 1 << true << 2;
    QTest::newRow("OBDII") << false << 1 << true << 1;
    QTest::newRow("CAN speed") << false << 2 << true << 3;
    QTest::newRow("none") << false << 0 << false << 0;
}

void TstOptionRules::odometer()
{
    QFETCH(bool, encoder);
    QFETCH(int, com4);
    QFETCH(bool, canSpeed);
    QFETCH(int, type);
    QCOMPARE(odometerType(encoder, com4, canSpeed), type);
}

void TstOptionRules::ppsRules()
{
    // The disabled state is code 1, not 0, so the argument cannot be tested as a plain true or
    // false.
    QVERIFY(!ppsControlsEnabled(1));
    QVERIFY(ppsControlsEnabled(0));
    QVERIFY(ppsControlsEnabled(2));
    // The second value is used only when the first is 0. A first value such as 70000 is shown in
    // full although it does not fit 16 bits.
    QCOMPARE(ppsPulseWidthShown(0, 500), quint32(500));
    QCOMPARE(ppsPulseWidthShown(70000, 500), quint32(70000));
    // The short field stops at its largest value. A plain cast would wrap instead: 70000 would
    // become 4464 and 65536 would become 0.
    QCOMPARE(ppsPulseWidthShort(70000), quint16(65535));
    QCOMPARE(ppsPulseWidthShort(65536), quint16(65535));
    QCOMPARE(ppsPulseWidthShort(65535), quint16(65535));
    QCOMPARE(ppsPulseWidthShort(500), quint16(500));
}

void TstOptionRules::vapkSelection_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("gyro");
    QTest::addColumn<bool>("accel");
    QTest::addColumn<bool>("usw");
    QTest::addColumn<bool>("temperature");
    QTest::addColumn<int>("code");
    // Loaded choices stored back unchanged.
    QTest::newRow("0x00 reads 0xA4") << 0x00 << false << true << false << false << 0xA4;
    QTest::newRow("0xAF") << 0xAF << true << true << true << true << 0xAF;
    QTest::newRow("0xFF reads 0xAF") << 0xFF << true << true << true << true << 0xAF;
    // The low half of the code is one bit per item: gyro 8, accel 4, usw 2 and temperature 1. Here
    // 8 + 1 = 9 gives 0xA9, and in the next row 4 + 2 + 1 = 7 gives 0xA7.
    QTest::newRow("0xA9") << 0xA9 << true << false << false << true << 0xA9;
    QTest::newRow("0xA7") << 0xA7 << false << true << true << true << 0xA7;
}

void TstOptionRules::vapkSelection()
{
    QFETCH(int, stored);
    QFETCH(bool, gyro);
    QFETCH(bool, accel);
    QFETCH(bool, usw);
    QFETCH(bool, temperature);
    QFETCH(int, code);
    const VapkSelection s = VapkSelection::fromStoredByte(quint8(stored));
    QCOMPARE(s.gyro, gyro);
    QCOMPARE(s.accel, accel);
    QCOMPARE(s.uswVinp, usw);
    QCOMPARE(s.temperature, temperature);
    QCOMPARE(s.code(), code);

    // Without a high-rate item the lower two fall away and nothing is stored.
    VapkSelection none = s;
    // Gyro and accel are the high-rate items. Clearing the fields does not touch the other two by
    // itself; withAvailability returns a copy in which they have been dropped.
    none.gyro = none.accel = false;
    none = none.withAvailability();
    QVERIFY(!none.uswVinp && !none.temperature);
    // A code is a byte, so -1 cannot be mistaken for one. Callers have to test for it before
    // narrowing the result.
    QCOMPARE(none.code(), -1);
}

// Only a core application is created, so the rules run without a display.
QTEST_GUILESS_MAIN(TstOptionRules)
#include "tst_optionrules.moc"
