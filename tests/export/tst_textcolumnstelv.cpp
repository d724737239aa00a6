// The text columns of the TELV INS formats: the widths of header and line in every layout,
// and per family the cases where a title, a form or a template switches. Each case names a
// title and the exact cell that must end under it, so title, form and alignment are checked
// together.
#include "tests/export/textcolumnscases.h"

using namespace textcolumnscases;

// Three tables of cases, grouped by family, share one runner, and a fourth table holds the widths.
// A new format needs a row in widths_data() as well as its cases.
class TstTextColumnsTelv : public QObject
{
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void widerValuePushesTheRest();
    void sensorFullOpvtCases_data();
    void sensorFullOpvtCases();
    void opvt2aHssAdShortRawCases_data();
    void opvt2aHssAdShortRawCases();
    void hssHrGnssExtCases_data();
    void hssHrGnssExtCases();
};

void TstTextColumnsTelv::widths_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<int>("lineWidth");
    const struct { int format, header, line; } rows[] = {
        {11, 645, 645}, {12, 585, 585}, {13, 555, 555}, {14, 232, 232}, {20, 165, 172}, {21, 255, 262},
        {24, 570, 570}, {51, 112, 112}, {29, 619, 619}, {30, 619, 619}, {31, 653, 653}, {32, 724, 724},
        {37, 724, 724}, {36, 897, 897}, {40, 322, 322}, {42, 347, 347}, {43, 934, 934}, {53, 949, 949},
    };
    for (const auto &r : rows)
        QTest::newRow(qPrintable(QString::number(r.format))) << r.format << r.header << r.line;
}

// Every layout of a format (ext_info, program type, h_bar_mode, HSS_res, Hs_wave), with values
// inside their fields (a zero record, and one of typical sizes), has the stated widths.
void TstTextColumnsTelv::widths()
{
    QFETCH(int, format);
    QFETCH(int, headerWidth);
    QFETCH(int, lineWidth);
    // The longest plausible numbers are used, such as a longitude of 151.2092955 and a time of -1,
    // which prints as ten digits. A value that outgrew its cell would make the line wider than
    // stated and fail the row.
    checkWidths(format, headerWidth, lineWidth, {0, 1, 2},
                "heading=359.99;pitch=-89.5;latitude=-33.8688197;longitude=151.2092955;"
                "height=1234.5;gyro[0]=-123.4;acc[2]=-9.81;mag[1]=-4500;gnssTimeMs=-1;"
                "gnssLat=-33.8688197;gnssLon=151.2092955;gnssTimeStatus=255;gnssInfoFlags=255;"
                "gnssInfoFlags2=255;baroPressure=101325;temperature=-40.5;uswLow=255");
}

// A heading of 10^13 needs 17 characters in f15.2 (format 13) and 21 in f15.6 (format 53):
// it is written whole and every later value moves on by the difference.
void TstTextColumnsTelv::widerValuePushesTheRest()
{
    // Ten to the 13th has 14 digits. The point and two decimals make 17, which is 2 over the cell;
    // the point and six decimals make 21, which is 6 over.
    const struct { int format; int growth; const char *text; } rows[] = {
        {13, 2, "10000000000000.00"}, {53, 6, "10000000000000.000000"}};
    for (const auto &r : rows) {
        Fixture f(r.format, Conditions{});
        const QString header = f.data.getTextHeader();
        // newGps is the last column, so its value shows how far the end of the line has moved.
        QVERIFY(f.set("heading=1e13;newGps=1"));
        const QString line = f.data.getTextData();
        // The growth must be exact: a value cut to 15 characters would give 0, and any extra
        // padding would give more.
        QCOMPARE(line.size(), header.size() + r.growth);
        QVERIFY(line.contains(QLatin1String(r.text)));
        // The last value keeps its own 15 characters and so ends that much past its title.
        QVERIFY(line.endsWith("              1"));
        QVERIFY(header.endsWith("        New_GPS"));
    }
}

void TstTextColumnsTelv::sensorFullOpvtCases_data()
{
    // The five numbers after the format are the program type, h_bar_mode, ext_info, HSS_res and
    // Hs_wave. Each row changes what it is about and leaves the rest at a plain setting, so a
    // failure points to one switch.
    addCaseColumns();
    // Program type 117 names this column Shock, and types 96 and 98 in the next rows get reserved
    // titles. The word is signed: 65531 is -5.
    CASE("11 TELV: shock, shot", 11, 117, 0, 0, 0, 0, "shock=65531", "Shock", "             -5", "Reserved1");
    CASE("11 INS: reserved", 11, 96, 0, 0, 0, 0, "shot=2", "Reserved2", "              2", "Shot");
    CASE("11 Brevant: reserved", 11, 98, 0, 0, 0, 0, "shock=3", "Reserved1", "              3", "Shock");
    CASE("12 TELV: shock before Mdec", 12, 117, 0, 0, 0, 0, "shock=7", "Shock", "              7", "Shot");
    CASE("12 INS: reserved1", 12, 96, 0, 0, 0, 0, "shock=7", "Reserved1", "              7", "Shock");
    CASE("12 declination", 12, 117, 0, 0, 0, 0, "magDeclination=-3.256", "Mdec", "          -3.26", "");
    // This column holds the receiver's height, so h_bar_mode 2, which turns the altitude of format
    // 12 into Heave, leaves it alone.
    CASE("11 receiver position under Altitude whatever h_bar_mode", 11, 117, 2, 0, 0, 0, "gnssHeight=12.5",
         "Altitude", "     12.5000000", "Heave");
    // ext_info is on, yet format 11 keeps TS and prints it in decimal; format 13 below turns the
    // same byte into GNSS_info_1 in base 2.
    CASE("11 TS always decimal", 11, 117, 0, 1, 0, 0, "gnssTimeStatus=5", "TS", "              5", "GNSS_info_1");
    CASE("11 ms_gps unsigned", 11, 117, 0, 0, 0, 0, "gnssTimeMs=-1", "ms_gps", "     4294967295", "");
    // Only the title changes with the mode. The number is still the height field with its seven
    // decimals.
    CASE("12 h_bar_mode 2: Heave over altitude", 12, 117, 2, 0, 0, 0, "height=12.5", "Heave", "     12.5000000",
         "Altitude");
    // The two counts are set apart, 9 and 4, to show which of them the column reads.
    CASE("12 #solnSVs shows svs", 12, 117, 0, 0, 0, 0, "gnssSVs=9;gnssSolnSVs=4", "#solnSVs", "              9", "");
    // With ext_info the first info column is the time status byte, 5 as 00000101, and the second
    // is gnssInfoFlags2.
    CASE("13 ext_info: first info byte in base 2", 13, 117, 0, 1, 0, 0, "gnssTimeStatus=5", "GNSS_info_1",
         "       00000101", "TS");
    CASE("13 ext_info: second info byte", 13, 117, 0, 1, 0, 0, "gnssInfoFlags2=6", "GNSS_info_2", "       00000110",
         "GNSS_info");
    CASE("13 plain: TS in decimal", 13, 117, 0, 0, 0, 0, "gnssTimeStatus=5", "TS", "              5", "GNSS_info_1");
    // Without ext_info this column takes gnssInfoFlags and not gnssInfoFlags2, so both the title
    // and the source change.
    CASE("13 plain: info byte in base 2", 13, 117, 0, 0, 0, 0, "gnssInfoFlags=6", "GNSS_info", "       00000110",
         "GNSS_info_2");
    // Pressure is rounded to a whole number, 1013.2 to 1013; with Hs_wave 1 the same field gets
    // two decimals and a new title.
    CASE("13 pressure without point", 13, 117, 0, 0, 0, 0, "baroPressure=1013.2", "P_Bar", "           1013", "Hs_wave");
    CASE("13 wave height", 13, 117, 0, 0, 0, 1, "baroPressure=1.5", "Hs_wave", "           1.50", "P_Bar");
    CASE("24 pressure without point", 24, 117, 0, 0, 0, 0, "baroPressure=1013.2", "P_Bar", "           1013", "");
    CASE("24 wave height", 24, 117, 0, 0, 0, 1, "baroPressure=2.25", "Hs_wave", "           2.25", "");
    // This format writes the attitude as a quaternion, so a Heading title has no place in its
    // header.
    CASE("24 quaternion, no attitude", 24, 117, 0, 0, 0, 0, "quaternion[3]=-0.70711", "Lk3", "        -0.7071", "Heading");
    // A value that is not a number is written as nan, set to the right in the usual 15 characters,
    // so the later columns stay in place.
    CASE("13 NaN", 13, 117, 0, 0, 0, 0, "heading=nan", "Heading", "            nan", "");
    // The same byte with the same value 5 as in the next row: base 2 with ext_info, decimal
    // without it.
    CASE("14 ext_info: info byte in base 2", 14, 117, 0, 1, 0, 0, "gnssTimeStatus=5", "GNSS_info_1",
         "       00000101", "TS");
    CASE("14 plain: the same byte in decimal", 14, 117, 0, 0, 0, 0, "gnssTimeStatus=5", "TS", "              5",
         "GNSS_info_1");
    CASE("14 h_bar_mode 3 is Heave too", 14, 117, 3, 0, 0, 0, "height=-1", "Heave", "     -1.0000000", "Altitude");
    // Four decimals need h_bar_mode 2 and HSS_res 1 together. The next two rows take away one
    // condition at a time, and each falls back to two decimals.
    CASE("20 four height decimals", 20, 117, 2, 0, 1, 0, "height=12.3456", "Height", "        12.3456", "");
    CASE("20 h_bar_mode 1: two", 20, 117, 1, 0, 1, 0, "height=12.3456", "Height", "          12.35", "");
    CASE("20 HSS_res 0: two", 20, 117, 2, 0, 0, 0, "height=12.3456", "Height", "          12.35", "");
    CASE("20 B 0", 20, 117, 0, 0, 0, 0, "sentenceB=0", "B", "              0", "");
    CASE("20 B 1", 20, 117, 0, 0, 0, 0, "sentenceB=1", "B", "              1", "");
    // 0 and 1 are written as they are; another value, 7 here or -1 in format 21, becomes 2.
    CASE("20 B 7 writes 2", 20, 117, 0, 0, 0, 0, "sentenceB=7", "B", "              2", "");
    CASE("21 B -1 writes 2", 21, 117, 0, 0, 0, 0, "sentenceB=-1", "B", "              2", "");
    CASE("21 rates two decimals", 21, 117, 0, 0, 0, 0, "gyro[0]=1.23456", "Gyro_X", "           1.23", "");
    CASE("21 accelerations four", 21, 117, 0, 0, 0, 0, "acc[2]=-0.98766", "Acc_Z", "        -0.9877", "");
    // voltage is given a different number, so that 12.50 can only have come from vinp.
    CASE("20 Vinp is the plain supply", 20, 117, 0, 0, 0, 0, "vinp=12.5;voltage=3.3", "Vinp", "          12.50", "");
    // The external vector is kept in magAlignment, and index 5 is its acceleration Z. Six decimals
    // are needed for a value as small as this one.
    CASE("51 external vector", 51, 117, 0, 0, 0, 0, "magAlignment[5]=-0.000123", "Acc_ext_Z", "      -0.000123", "");
}

void TstTextColumnsTelv::sensorFullOpvtCases()
{
    runCase();
}

void TstTextColumnsTelv::opvt2aHssAdShortRawCases_data()
{
    addCaseColumns();
    // The same latitude in two formats: 12.123456789 rounds to 12.1234568 with seven decimals and
    // is written in full with nine.
    CASE("29 latitude seven decimals", 29, 117, 0, 0, 0, 0, "latitude=12.123456789", "Latitude", "     12.1234568", "");
    CASE("30 latitude nine decimals", 30, 117, 0, 0, 0, 0, "latitude=12.123456789", "Latitude", "   12.123456789", "");
    CASE("29 receiver longitude seven", 29, 117, 0, 0, 0, 0, "gnssLon=-1.123456789", "Long_GNSS", "     -1.1234568", "");
    CASE("30 receiver longitude nine", 30, 117, 0, 0, 0, 0, "gnssLon=-1.123456789", "Long_GNSS", "   -1.123456789", "");
    // The extra decimals of format 30 are for latitude and longitude; its altitude keeps seven.
    CASE("30 altitude keeps seven", 30, 117, 0, 0, 0, 0, "height=1.123456789", "Altitude", "      1.1234568", "");
    CASE("29 h_bar_mode 2: Heave", 29, 117, 2, 0, 0, 0, "height=3", "Heave", "      3.0000000", "Altitude");
    CASE("29 ext_info", 29, 117, 0, 1, 0, 0, "gnssTimeStatus=129", "GNSS_info_1", "       10000001", "TS");
    CASE("29 plain", 29, 117, 0, 0, 0, 0, "gnssTimeStatus=129", "TS", "            129", "GNSS_info_2");
    // The byte is signed, so 251 - 256 is -5. It comes from gnssLatencyPos; gnssLatencyVel would
    // have printed -1.
    CASE("29 signed velocity latency", 29, 117, 0, 0, 0, 0, "gnssLatencyPos=251;gnssLatencyVel=255", "V_latency",
         "             -5", "");
    // The head latency is kept in gnssPitchWord and the velocity latency of the row below in
    // gnssPitchStdWord. Both are read as signed 16 bits, in cells of 19.
    CASE("29 signed head latency", 29, 117, 0, 0, 0, 0, "gnssPitchWord=65531", "Latency_ms_head",
         "                 -5", "");
    CASE("30 signed vel latency", 30, 117, 0, 0, 0, 0, "gnssPitchStdWord=65535", "Latency_ms_vel",
         "                 -1", "");
    // Unsigned, unlike the latency words: the same 65535 that prints as -1 above stays 65535.
    CASE("29 angles position type unsigned", 29, 117, 0, 0, 0, 0, "gnssAnglesPosType=65535", "anglesPosType",
         "          65535", "");
    CASE("29 ms_gps unsigned", 29, 117, 0, 0, 0, 0, "gnssTimeMs=-1", "ms_gps", "     4294967295", "");
    CASE("29 pressure without point", 29, 117, 0, 0, 0, 0, "baroPressure=1013.4", "P_Bar", "           1013", "Hs_wave");
    CASE("31 wave height", 31, 117, 0, 0, 0, 1, "baroPressure=1.234", "Hs_wave", "           1.23", "P_Bar");
    CASE("31 week", 31, 117, 0, 0, 0, 0, "gpsWeek=2345", "GPS_Week", "           2345", "");
    // Format 31 reads the latency byte as unsigned, so 255 stays 255, where format 29 would take
    // the same bits as -1.
    CASE("31 latency bytes unsigned", 31, 117, 0, 0, 0, 0, "gnssLatencyPos=255", "Latency_ms_pos",
         "                255", "V_latency");
    CASE("31 pitch deviation", 31, 117, 0, 0, 0, 0, "gnssPitchStd=1.234", "Pitch_STD_GNSS", "               1.23", "");
    // HSS_res gives heave four decimals and surge and sway three; without it each has two. The
    // velocity row shows that the switch stops at the displacements.
    CASE("32 HSS_res: heave four", 32, 117, 0, 0, 1, 0, "heave=1.23456", "Heave", "         1.2346", "");
    CASE("32 HSS_res: surge three", 32, 117, 0, 0, 1, 0, "surge=1.23456", "Surge", "          1.235", "");
    CASE("32 HSS_res: sway three", 32, 117, 0, 0, 1, 0, "sway=-1.23456", "Sway", "         -1.235", "");
    CASE("32 plain: heave two", 32, 117, 0, 0, 0, 0, "heave=1.23456", "Heave", "           1.23", "");
    CASE("32 plain: sway two", 32, 117, 0, 0, 0, 0, "sway=1.23456", "Sway", "           1.23", "");
    CASE("32 HSS_res: velocities keep two", 32, 117, 0, 0, 1, 0, "heaveVelocity=1.23456", "V_Heave",
         "           1.23", "");
    // Format 32 prints heave in a column of its own, and its height stays Altitude in mode 2.
    // Format 36 in the next row does switch the title.
    CASE("32 h_bar_mode 2 keeps Altitude", 32, 117, 2, 0, 0, 0, "height=5", "Altitude", "      5.0000000", "");
    CASE("36 h_bar_mode 2: Heave", 36, 117, 2, 0, 0, 0, "height=5", "Heave", "      5.0000000", "Altitude");
    // The word is written as 16 binary digits, so 5 ends in 101 after thirteen zeros, in a cell of
    // 21.
    CASE("36 new aiding data", 36, 117, 0, 0, 0, 0, "newAidingData=5", "New_Aiding_Data", "     0000000000000101", "");
    // A cell of 17: thirteen blanks and the four characters of 1.50.
    CASE("36 Doppler deviation in 17", 36, 117, 0, 0, 0, 0, "dopplerShiftStd=1.5", "Dopp_Shift_STD",
         "             1.50", "");
    CASE("36 local longitude", 36, 117, 0, 0, 0, 0, "locLon=-2.5", "Loc_Long", "     -2.5000000", "");
    CASE("36 head latency", 36, 117, 0, 0, 0, 0, "gnssPitchWord=65531", "Latency_ms_head", "                 -5", "");
    // The first info byte has no column in format 40, with or without ext_info, and the second
    // keeps its title in both layouts.
    CASE("40 ext_info: second byte only", 40, 117, 0, 1, 0, 0, "gnssInfoFlags2=5", "GNSS_info_2", "       00000101",
         "GNSS_info_1");
    CASE("40 plain: second byte only", 40, 117, 0, 0, 0, 0, "gnssInfoFlags2=5", "GNSS_info_2", "       00000101", "TS");
    CASE("40 h_bar_mode 2: Heave", 40, 117, 2, 0, 0, 0, "height=5", "Heave", "      5.0000000", "Altitude");
    // ext_info must not move or change the time, so this row and the next expect the same cell.
    // The IMU time after them has another fraction, .25, to tell the two times apart.
    CASE("42 ext_info: time", 42, 117, 0, 1, 0, 0, "gpsTime=345600.5", "GpsTime", "    345600.500000000", "");
    CASE("42 plain: the same time", 42, 117, 0, 0, 0, 0, "gpsTime=345600.5", "GpsTime", "    345600.500000000", "");
    CASE("42 plain: IMU time under its title", 42, 117, 0, 0, 0, 0, "gpsImuTime=345600.25", "Gps_IMU_Time",
         "    345600.250000000", "");
    CASE("42 plain: TS", 42, 117, 0, 0, 0, 0, "gnssTimeStatus=7", "TS", "              7", "GNSS_info_1");
    // The fourth decimal is rounded off, -1.2346 to -1.235.
    CASE("42 attitude three decimals", 42, 117, 0, 0, 0, 0, "roll=-1.2346", "Roll", "         -1.235", "");
}

void TstTextColumnsTelv::opvt2aHssAdShortRawCases()
{
    runCase();
}

void TstTextColumnsTelv::hssHrGnssExtCases_data()
{
    addCaseColumns();
    CASE("37 ext_info", 37, 117, 0, 1, 0, 0, "gnssInfoFlags2=255", "GNSS_info_2", "       11111111", "TS");
    CASE("37 plain", 37, 117, 0, 0, 0, 0, "gnssTimeStatus=255", "TS", "            255", "GNSS_info_1");
    CASE("37 HSS_res: heave four", 37, 117, 0, 0, 1, 0, "heave=-1.23456", "Heave", "        -1.2346", "");
    // 0.125 is exact in binary, so this is a true tie and goes away from zero to 0.13.
    CASE("37 plain: surge two", 37, 117, 0, 0, 0, 0, "surge=0.125", "Surge", "           0.13", "");
    CASE("37 HSS_res: velocities keep two", 37, 117, 0, 0, 1, 0, "swayVelocity=0.125", "V_Sway", "           0.13", "");
    CASE("37 wave height", 37, 117, 0, 0, 0, 1, "baroPressure=1.5", "Hs_wave", "           1.50", "P_Bar");
    // Six digits before the point, a pressure in pascals for instance, still fit the cell;
    // 101325.4 loses its decimal.
    CASE("37 pressure", 37, 117, 0, 0, 0, 0, "baroPressure=101325.4", "P_Bar", "         101325", "Hs_wave");
    CASE("37 h_bar_mode 2 keeps Altitude", 37, 117, 2, 0, 0, 0, "height=5", "Altitude", "      5.0000000", "");
    CASE("37 attitude three decimals", 37, 117, 0, 0, 0, 0, "heading=1.2345678", "Heading", "          1.235", "");
    // The title is GPS_Week in this format and GPS_week in format 53, so each row names the other
    // spelling as the one that does not belong. The week is unsigned.
    CASE("37 week title", 37, 117, 0, 0, 0, 0, "gpsWeek=65535", "GPS_Week", "          65535", "GPS_week");
    // The position latency is read from gnssHeadingStdWord as signed 16 bits, 65531 giving -5.
    CASE("37 signed latency", 37, 117, 0, 0, 0, 0, "gnssHeadingStdWord=65531", "Latency_ms_pos",
         "                 -5", "");
    // Hs_wave is on, but formats 43 and 53 have no wave height variant: the title stays P_Bar and
    // the pressure stays whole.
    CASE("43 always P_Bar", 43, 117, 0, 0, 0, 1, "baroPressure=1013.2", "P_Bar", "           1013", "Hs_wave");
    CASE("53 always P_Bar", 53, 117, 0, 0, 0, 1, "baroPressure=1013.2", "P_Bar", "           1013", "Hs_wave");
    // Here the height has three decimals, not seven, and h_bar_mode 2 still changes the title to
    // Heave.
    CASE("43 h_bar_mode 2: Heave, three decimals", 43, 117, 2, 0, 0, 0, "height=1.23456", "Heave", "          1.235",
         "Altitude");
    CASE("53 altitude three decimals", 53, 117, 0, 0, 0, 0, "height=1.23456", "Altitude", "          1.235", "Heave");
    CASE("43 attitude six decimals", 43, 117, 0, 0, 0, 0, "heading=1.5", "Heading", "       1.500000", "");
    // Formats 43 and 53 part ways here: 43 gives the receiver's horizontal speed, 53 its velocity
    // by components, and each row names a title of the other as foreign.
    CASE("43 receiver speed", 43, 117, 0, 0, 0, 0, "gnssHorSpeed=1.5", "Hor_spd", "       1.500000", "V_East_GNSS");
    CASE("53 receiver velocity", 53, 117, 0, 0, 0, 0, "gnssVelNorth=-1.5", "V_North_GNSS", "      -1.500000",
         "Trk_gnd");
    CASE("53 week title", 53, 117, 0, 0, 0, 0, "gpsWeek=2100", "GPS_week", "           2100", "GPS_Week");
    // gpsWeek is set although format 43 has no column for it; UTC must stay 0, which shows that
    // the week does not slip into a neighbouring column.
    CASE("43 no week", 43, 117, 0, 0, 0, 0, "gpsWeek=2100", "UTC", "              0", "GPS_week");
    // All 32 bits set, read as unsigned: ten digits, the longest the word can give.
    CASE("43 UTC word at its largest", 43, 117, 0, 0, 0, 0, "utcWord=-1", "UTC", "     4294967295", "");
    CASE("53 ext_info", 53, 117, 0, 1, 0, 0, "gnssTimeStatus=3", "GNSS_info_1", "       00000011", "TS");
    CASE("53 plain", 53, 117, 0, 0, 0, 0, "gnssInfoFlags=3", "GNSS_info", "       00000011", "GNSS_info_1");
    CASE("43 velocity latency", 43, 117, 0, 0, 0, 0, "velocityLatency=200", "V_latency", "            200", "");
    // 300000 is beyond 16 bits, so the time has to be carried in a wider number; it is printed
    // without decimals in a cell of 19.
    CASE("43 ECEF latency whole", 43, 117, 0, 0, 0, 0, "latencyEcefTime=300000", "LatencyECEF_Time",
         "             300000", "");
    CASE("53 position latency whole", 53, 117, 0, 0, 0, 0, "latencyPosTime=65535", "Latency_pos_time",
         "              65535", "");
    CASE("43 position type", 43, 117, 0, 0, 0, 0, "gnssEcefPosType=56", "Pos_type", "             56", "");
    // One unit in the sixth decimal, the smallest step this column can show, with its sign.
    CASE("43 ECEF velocity", 43, 117, 0, 0, 0, 0, "gnssEcefVel[2]=-0.000001", "GNSS_ECEF_VZ", "      -0.000001", "");
    CASE("53 dilution", 53, 117, 0, 0, 0, 0, "tdop=2.5", "TDOP", "          2.500", "");
    // The largest 16-bit value stays positive, so the word is taken as unsigned.
    CASE("53 time fraction unsigned", 53, 117, 0, 0, 0, 0, "gpsDSeconds=65535", "GPS_DSeconds", "          65535", "");
    // A tie on the negative side: -40.125 goes away from zero to -40.13.
    CASE("53 temperature two decimals", 53, 117, 0, 0, 0, 0, "temperature=-40.125", "Temperature", "         -40.13", "Vdd");
}

void TstTextColumnsTelv::hssHrGnssExtCases()
{
    // The three case tables fill the same columns, so one shared runner serves them; a new column
    // has to be added to both the runner and addCaseColumns().
    runCase();
}

QTEST_GUILESS_MAIN(TstTextColumnsTelv)
#include "tst_textcolumnstelv.moc"
