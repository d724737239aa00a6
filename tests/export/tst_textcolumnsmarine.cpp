// The text columns of the Tessary, wave-sensor and winch-drive formats and of the formats of
// other makers' protocols: header and line widths in every layout, and the cases where a
// title, a form or a block switches.
#include "tests/export/textcolumnscases.h"

#include "decoding/payloadrecords.h"

using namespace textcolumnscases;

// Three of the tests are tables: a _data() slot fills the rows and the slot of the same name runs
// once for each. The last four build their Fixtures by hand, because they compare several formats
// or follow several packets.
class TstTextColumnsMarine : public QObject
{
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void tessaryWaveWinchCases_data();
    void tessaryWaveWinchCases();
    void externalCases_data();
    void externalCases();
    void statusWordPair();
    void reservedTitlesOfFormat70();
    void seatexFormatsAlike();
    void spectrumBlocksKeepTheirValues();
};

void TstTextColumnsMarine::widths_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("headerWidth");
    QTest::addColumn<int>("lineWidth");
    // Worked from the tables: 15 a cell unless the table widens it, 22 for the status word pair
    // (its title cell 15 and the next title's 7 blanks).
    const struct { int format, header, line; } rows[] = {
        {15, 382, 382}, {16, 382, 382}, {38, 382, 382}, {70, 382, 382}, {17, 247, 247}, {18, 120, 127},
        {25, 397, 397}, {54, 712, 712}, {66, 1069, 1069}, {73, 517, 517},
        {19, 75, 75}, {33, 90, 90}, {34, 60, 60}, {71, 60, 60}, {52, 45, 45}, {75, 30, 30}, {48, 180, 180},
        {50, 45, 45}, {49, 315, 315}, {55, 75, 75}, {56, 150, 150}, {65, 195, 195}, {68, 210, 210},
        {69, 150, 150}, {64, 215, 215}, {45, 217, 217}, {67, 90, 90}, {78, 54, 45},
    };
    for (const auto &r : rows)
        QTest::newRow(qPrintable(QString::number(r.format))) << r.format << r.header << r.line;
}

void TstTextColumnsMarine::widths()
{
    QFETCH(int, format);
    QFETCH(int, headerWidth);
    QFETCH(int, lineWidth);
    // The values are long or extreme ones for their cells: -1 in an unsigned 32-bit word prints as
    // ten digits, 255 is the largest byte, and waveSpectrum[511] is the last value of block 31.
    checkWidths(format, headerWidth, lineWidth, {0, 1, 2, 3},
                "heading=359.99;pitch=-89.5;heave=-12.345;baroPressure=101325;"
                "temperature=-40.5;uswLow=255;spectrumSync=255;waveSpectrum[511]=123.456;"
                "gnssTimeMs=-1;mruStatus=255;triskelStatus=255;nav440BitStatus=65535;"
                "spanImuStatus=-1;satYear=65535;heightOrHeave=-99.5");
}

void TstTextColumnsMarine::tessaryWaveWinchCases_data()
{
    // After the name and the format, a row gives the program type, h_bar_mode, ext_info, HSS_res
    // and Hs_wave, then the fields to set, the title, and the cell that ends under it. The last
    // text is a title that belongs to another variant of the column, or is empty.
    addCaseColumns();
    // The word is printed as signed 16 bits: 65531 - 65536 is -5.
    CASE("15 TELV: shock", 15, 117, 0, 0, 0, 0, "shock=65531", "Shock", "             -5", "Reserved1");
    CASE("16 INS: reserved", 16, 96, 0, 0, 0, 0, "shot=2", "Reserved2", "              2", "Shot");
    CASE("25 Brevant: reserved", 25, 98, 0, 0, 0, 0, "shock=3", "Reserved1", "              3", "Shock");
    CASE("38 TELV: shot", 38, 117, 0, 0, 0, 0, "shot=4", "Shot", "              4", "Reserved2");
    CASE("73 TELV: shock", 73, 117, 0, 0, 0, 0, "shock=1", "Shock", "              1", "Reserved1");
    // Formats 54 and 66 keep a reserved title for program type 117, where 15, 38 and 73 name the
    // value. The number is printed under either title.
    CASE("54 TELV keeps reserved", 54, 117, 0, 0, 0, 0, "shock=6", "Reserved1", "              6", "Shock");
    CASE("66 TELV keeps reserved", 66, 117, 0, 0, 0, 0, "shot=6", "Reserved2", "              6", "Shot");
    CASE("15 raw codes", 15, 117, 0, 0, 0, 0, "rawMag[2]=-32768", "Magn_Z", "         -32768", "");
    CASE("15 multiplexed word as temperature", 15, 117, 0, 0, 0, 0, "slowWordRaw=-300", "Temperature",
         "           -300", "");
    // Unlike shock, this 16-bit word is unsigned, so 65535 does not turn into -1.
    CASE("15 UP unsigned", 15, 117, 0, 0, 0, 0, "baroUP=65535", "UP", "          65535", "");
    // Four decimals for heave need both HSS_res 1 and h_bar_mode 2 here; surge and sway get three
    // from HSS_res alone, as the mode 3 sway row shows.
    CASE("15 HSS_res, h_bar_mode 2: heave four", 15, 117, 2, 0, 1, 0, "heave=1.23456", "Heave", "         1.2346",
         "Altitude");
    CASE("15 HSS_res, h_bar_mode 2: surge three", 15, 117, 2, 0, 1, 0, "surge=1.23456", "Surge", "          1.235", "");
    // HSS_res is on, but mode 3 takes heave back to two decimals while its title is still Heave.
    CASE("16 HSS_res, h_bar_mode 3: heave two", 16, 117, 3, 0, 1, 0, "heave=1.23456", "Heave", "           1.23",
         "Altitude");
    CASE("16 HSS_res, h_bar_mode 3: sway three", 16, 117, 3, 0, 1, 0, "sway=-1.23456", "Sway", "         -1.235", "");
    CASE("38 plain: heave two, Altitude", 38, 117, 0, 0, 0, 0, "heave=1.23456", "Altitude", "           1.23", "Heave");
    CASE("38 plain: surge two", 38, 117, 0, 0, 0, 0, "surge=1.23456", "Surge", "           1.23", "");
    // -0.125 is exact in binary and so a true tie. It comes out as -0.13, rounded away from zero,
    // where printf would commonly round to the even digit and give -0.12.
    CASE("25 h_bar_mode 2: V_Heave", 25, 117, 2, 0, 0, 0, "heaveVelocity=-0.125", "V_Heave", "          -0.13",
         "V_Vert");
    // With program type 222 the title turns into a reserved one, but the value and its form stay.
    CASE("15 Tessary: reserved surge title", 15, 222, 0, 0, 0, 0, "surge=1.5", "Reserved3", "           1.50", "Surge");
    CASE("16 Tessary: reserved sway velocity", 16, 222, 0, 0, 0, 0, "swayVelocity=1.5", "Reserved6",
         "           1.50", "V_Sway");
    // Formats 16 and 38 print the same attitude with two and three decimals, so 1.23456 ends as
    // 1.23 in one and 1.235 in the other. The rates below differ in the same way, four decimals
    // against five.
    CASE("16 two attitude decimals", 16, 117, 0, 0, 0, 0, "roll=1.23456", "Roll", "           1.23", "");
    CASE("38 three attitude decimals", 38, 117, 0, 0, 0, 0, "roll=1.23456", "Roll", "          1.235", "");
    CASE("16 rate four", 16, 117, 0, 0, 0, 0, "gyro[2]=1.234567", "Rate_Z", "         1.2346", "");
    CASE("70 rate five", 70, 117, 0, 0, 0, 0, "gyro[2]=1.234567", "Rate_Z", "        1.23457", "");
    // One field serves two quantities. With Hs_wave 0 it is a pressure without decimals, 1013.6
    // becoming 1014; with Hs_wave 1 it is a wave height with two.
    CASE("16 Hs_wave 0: pressure without point", 16, 117, 0, 0, 0, 0, "baroPressure=1013.6", "P_Bar",
         "           1014", "Hs_wave");
    CASE("16 Hs_wave 1: wave height", 16, 117, 0, 0, 0, 1, "baroPressure=1.5", "Hs_wave", "           1.50", "P_Bar");
    CASE("25 Hs_wave 0", 25, 117, 0, 0, 0, 0, "baroPressure=1013.6", "P_Bar", "           1014", "Hs_wave");
    CASE("38 Hs_wave 1", 38, 96, 0, 0, 0, 1, "baroPressure=1.5", "Hs_wave", "           1.50", "Reserved3");
    CASE("38 other types keep H_Bar", 38, 96, 0, 0, 0, 0, "baroHeight=-3.5", "H_Bar", "          -3.50", "Reserved4");
    CASE("70 TELV: P_Bar", 70, 117, 0, 0, 0, 0, "baroPressure=1013.6", "P_Bar", "           1014", "Reserved3");
    // In format 70, program type 96 changes the title but not the number under it. The decimals
    // still follow Hs_wave: none here, two in the next row.
    CASE("70 INS: Reserved3 over the pressure", 70, 96, 0, 0, 0, 0, "baroPressure=1013.6", "Reserved3",
         "           1014", "P_Bar");
    CASE("70 INS, Hs_wave 1: two decimals", 70, 96, 0, 0, 0, 1, "baroPressure=1.5", "Reserved3", "           1.50",
         "Hs_wave");
    CASE("70 INS: Reserved4 over the height", 70, 96, 0, 0, 0, 0, "baroHeight=-3.5", "Reserved4", "          -3.50",
         "H_Bar");
    CASE("73 Hs_wave 0", 73, 117, 0, 0, 0, 0, "baroPressure=1013.6", "P_Bar", "           1014", "Hs_wave");
    CASE("73 Hs_wave 1", 73, 117, 0, 0, 0, 1, "baroPressure=1.5", "Hs_wave", "           1.50", "P_Bar");
    CASE("73 heave always four", 73, 117, 0, 0, 0, 0, "heave=1.23456", "Heave", "         1.2346", "Altitude");
    // This cell is 20 wide, not 15: 14 blanks and the 6 characters of -1.235.
    CASE("73 remote velocity in 20", 73, 117, 0, 0, 0, 0, "remoteHeaveVelocity=-1.2346", "Remote_V_Heave",
         "              -1.235", "");
    // The cell is 25 wide, and the word is read as signed, so 65535 prints as -1.
    CASE("73 watchdog signed in 25", 73, 117, 0, 0, 0, 0, "tcpTarget2Watchdog=65535", "TCP_Target2_Watchdog",
         "                       -1", "");
    CASE("73 rotation point", 73, 117, 0, 0, 0, 0, "rotationPoint[2]=-0.125", "Ro_tp_Z", "          -0.13", "");
    // In format 17 h_bar_mode picks the title: 0 and 1 give Altitude, 2 and 3 give Heave. Of these
    // four rows, all with HSS_res 1, only mode 2 prints four decimals.
    CASE("17 h_bar_mode 0: Altitude", 17, 117, 0, 0, 1, 0, "heightOrHeave=12.3456", "Altitude", "          12.35",
         "Heave");
    CASE("17 h_bar_mode 1: Altitude", 17, 117, 1, 0, 1, 0, "heightOrHeave=12.3456", "Altitude", "          12.35",
         "Heave");
    CASE("17 h_bar_mode 2, HSS_res: Heave four", 17, 117, 2, 0, 1, 0, "heightOrHeave=12.3456", "Heave",
         "        12.3456", "Altitude");
    CASE("17 h_bar_mode 3, HSS_res: Heave two", 17, 117, 3, 0, 1, 0, "heightOrHeave=12.3456", "Heave",
         "          12.35", "Altitude");
    // Format 18 keeps the title Height whatever the mode; four decimals need h_bar_mode 2 together
    // with HSS_res 1, and the next row drops to two with HSS_res 0.
    CASE("18 height four", 18, 117, 2, 0, 1, 0, "heightOrHeave=12.3456", "Height", "        12.3456", "");
    CASE("18 height two", 18, 117, 2, 0, 0, 0, "heightOrHeave=12.3456", "Height", "          12.35", "");
    // Values outside 0 and 1 are written as 2, whether above the range, as 5, or below it, as -1.
    CASE("18 B 5 writes 2", 18, 117, 0, 0, 0, 0, "sentenceB=5", "B", "              2", "");
    CASE("18 B -1 writes 2", 18, 117, 0, 0, 0, 0, "sentenceB=-1", "B", "              2", "");
    CASE("18 B 1", 18, 117, 0, 0, 0, 0, "sentenceB=1", "B", "              1", "");
    // Here HSS_res alone gives heave four decimals: mode 0 in this row and mode 3 in the next
    // print the same 1.2346.
    CASE("54 HSS_res: heave four whatever h_bar_mode", 54, 117, 0, 0, 1, 0, "heave=1.23456", "Heave",
         "         1.2346", "Altitude");
    CASE("66 HSS_res: heave four", 66, 117, 3, 0, 1, 0, "heave=1.23456", "Heave", "         1.2346", "");
    CASE("54 plain: heave two", 54, 117, 2, 0, 0, 0, "heave=1.23456", "Heave", "           1.23", "");
    CASE("54 wave period", 54, 117, 0, 0, 0, 0, "tWaveMax=7.0625", "T_wave_max", "          7.063", "");
    CASE("54 b2", 54, 117, 0, 0, 0, 0, "fourier[3]=-0.0126", "b2", "         -0.013", "");
    // The sync byte picks a block of 16 values that starts at sync * 16. The 9 in waveSpectrum[16]
    // is the first value of block 1 and would show if the wrong block were read.
    CASE("54 block 0", 54, 117, 0, 0, 0, 0, "spectrumSync=0;waveSpectrum[0]=0.1234;waveSpectrum[16]=9",
         "Freq_index_1", "         0.1234", "");
    // Block 31 covers 496 to 511, so 511 is its last value, at offset 15, which stands under
    // Wave_PSD_8 with three decimals. The decoy 9 has the same offset in block 0.
    CASE("54 block 31", 54, 117, 0, 0, 0, 0, "spectrumSync=31;waveSpectrum[511]=2.5;waveSpectrum[15]=9", "Wave_PSD_8",
         "          2.500", "");
    CASE("66 block 3", 66, 117, 0, 0, 0, 0, "spectrumSync=3;waveSpectrum[48]=0.5;waveSpectrum[0]=9", "Freq_index_1",
         "         0.5000", "");
    // A sync of 200 is limited to 31 for the lookup, which gives 31 * 16 = 496 and keeps the index
    // inside the 512 values. The sync column itself still prints 200.
    CASE("54 sync above 31 reads block 31", 54, 117, 0, 0, 0, 0, "spectrumSync=200;waveSpectrum[496]=0.25",
         "Freq_index_1", "         0.2500", "");
    CASE("54 sync above 31 shown as it is", 54, 117, 0, 0, 0, 0, "spectrumSync=200", "Sync_byte", "            200", "");
    // Format 66 prints this byte in base 2 even under TS, so 5 reads 00000101; ext_info changes
    // only the titles of the two info bytes.
    CASE("66 ext_info 0: TS over the first byte", 66, 117, 0, 0, 0, 0, "gnssTimeStatus=5", "TS", "       00000101",
         "GNSS_info_1");
    CASE("66 ext_info 0: GNSS_info over the second", 66, 117, 0, 0, 0, 0, "gnssInfoFlags2=6", "GNSS_info",
         "       00000110", "GNSS_info_2");
    CASE("66 ext_info 1", 66, 117, 0, 1, 0, 0, "gnssInfoFlags2=6", "GNSS_info_2", "       00000110", "TS");
    CASE("66 always Altitude", 66, 117, 2, 0, 0, 0, "height=12.3456", "Altitude", "         12.346", "");
    CASE("66 latitude nine", 66, 117, 0, 0, 0, 0, "latitude=12.123456789", "Latitude", "   12.123456789", "");
    CASE("66 ms_gps unsigned", 66, 117, 0, 0, 0, 0, "gnssTimeMs=-1", "ms_gps", "     4294967295", "");
    // 65531 read as signed 16 bits is -5, in a cell of 19.
    CASE("66 head latency signed", 66, 117, 0, 0, 0, 0, "gnssPitchWord=65531", "Latency_ms_head",
         "                 -5", "");
}

void TstTextColumnsMarine::tessaryWaveWinchCases()
{
    runCase();
}

void TstTextColumnsMarine::externalCases_data()
{
    addCaseColumns();
    // The g form keeps six significant digits and drops trailing zeros and the point: 12 stays 12,
    // and 1234567 turns into 1.23457e+06.
    CASE("19 heave 12 in g", 19, 117, 0, 0, 0, 0, "heave=12", "Heave", "             12", "");
    CASE("19 heave 1234567 in g", 19, 117, 0, 0, 0, 0, "heave=1234567", "Heave", "    1.23457e+06", "");
    CASE("33 heading", 33, 117, 0, 0, 0, 0, "heading=359.994", "Heading", "         359.99", "");
    CASE("19 vertical acceleration", 19, 117, 0, 0, 0, 0, "verticalAcc=-0.00123456", "V_Acc", "       -0.00123", "");
    CASE("34 heave in g", 34, 117, 0, 0, 0, 0, "heave=-0.5", "Heave", "           -0.5", "");
    // A time stamp of -1 has all 32 bits set, and read as unsigned it is 4294967295, the widest
    // value the column can meet.
    CASE("34 largest time stamp", 34, 117, 0, 0, 0, 0, "seatexTime=-1", "Timestamp", "     4294967295", "");
    CASE("71 largest time stamp", 71, 117, 0, 0, 0, 0, "seatexTime=-1", "Timestamp", "     4294967295", "");
    // Below 0.0001 the g form changes to an exponent, so the width depends on the size of the
    // value as well as on its digits.
    CASE("52 heave in g", 52, 117, 0, 0, 0, 0, "heave=0.000012345", "Heave", "     1.2345e-05", "");
    // 1.005 has no exact binary form and is stored slightly below, so this is no tie and rounds
    // down to 1.00.
    CASE("52 heave acceleration", 52, 117, 0, 0, 0, 0, "heaveAcceleration=1.005", "A_Heave", "           1.00", "");
    CASE("75 pitch", 75, 117, 0, 0, 0, 0, "pitch=-2.5", "Pitch", "          -2.50", "");
    CASE("48 yaw is the heading", 48, 117, 0, 0, 0, 0, "heading=12.5", "Yaw", "          12.50", "");
    // A small negative value keeps its sign when it rounds to zero.
    CASE("48 acceleration", 48, 117, 0, 0, 0, 0, "acc[2]=-0.001", "Acc_Z", "          -0.00", "");
    CASE("50 heading last", 50, 117, 0, 0, 0, 0, "heading=1.5", "Heading", "           1.50", "");
    // The year is signed, so 65535 prints as -1, while the week of format 45 is unsigned.
    CASE("49 negative year signed", 49, 117, 0, 0, 0, 0, "satYear=65535", "Year", "             -1", "");
    CASE("49 altitude whole", 49, 117, 0, 0, 0, 0, "satAlt=-120", "Alt", "           -120", "");
    CASE("49 latitude four", 49, 117, 0, 0, 0, 0, "satLat=55.12346", "Lat", "        55.1235", "");
    // Another exact tie, -0.25 to one decimal, rounded away from zero to -0.3.
    CASE("49 heading rate one", 49, 117, 0, 0, 0, 0, "satHeadingRate=-0.25", "Heading_rate", "           -0.3", "");
    // 165 is 0xa5, printed with small letters and no prefix.
    CASE("55 status lower-case hexadecimal", 55, 117, 0, 0, 0, 0, "simradStatus=165", "Status", "             a5", "");
    CASE("55 heave without point", 55, 117, 0, 0, 0, 0, "heave=-12", "Heave", "            -12", "");
    CASE("56 status lower-case hexadecimal", 56, 117, 0, 0, 0, 0, "mruStatus=165", "Status", "             a5", "");
    // The angle comes from rollRad; roll is set to 7 so that a mix-up of the two fields would
    // show.
    CASE("56 roll in radians", 56, 117, 0, 0, 0, 0, "rollRad=0.123456;roll=7", "Roll", "        0.12346", "");
    // The axes are crossed over between sensor and vessel: roll rate here is gyro Z, and the rows
    // for formats 65 and 68 take roll acceleration from acc Y and pitch velocity from gyro X.
    CASE("56 roll rate from gyro Z", 56, 117, 0, 0, 0, 0, "gyro[2]=-0.5", "AngRate_R", "       -0.50000", "");
    CASE("65 yaw", 65, 117, 0, 0, 0, 0, "yawRad=3.14159265", "Yaw", "        3.14159", "");
    CASE("65 roll acceleration from acc Y", 65, 117, 0, 0, 0, 0, "acc[1]=0.5", "AccMonR", "         0.5000", "");
    CASE("68 pitch angular velocity from gyro X", 68, 117, 0, 0, 0, 0, "gyro[0]=0.5", "VelAngP", "        0.50000", "");
    CASE("68 sample time", 68, 117, 0, 0, 0, 0, "mru37Time=-5", "SampleTime.n", "             -5", "");
    CASE("69 ends with VelMonD", 69, 117, 0, 0, 0, 0, "heaveVelocity=0.5", "VelMonD", "         0.5000", "AccMonR");
    // All 16 bits are written, leading zeros included, in a cell of 20.
    CASE("64 BIT status 1", 64, 117, 0, 0, 0, 0, "nav440BitStatus=1", "BIT_Status", "    0000000000000001", "");
    // 40000 is above 32767, the signed 16-bit limit, so a signed reading would print a negative
    // number.
    CASE("64 time of week unsigned", 64, 117, 0, 0, 0, 0, "nav440Itow=40000", "GPSITOW", "          40000", "");
    CASE("64 down velocity", 64, 117, 0, 0, 0, 0, "velUp=-1.5", "V_down", "          -1.50", "");
    // One 32-bit word fills two parts of the cell. The high half is read as signed and gives the
    // number, 24.99 for -1 and 25.00 for 0; the low half gives the bits, here all zero.
    CASE("45 IMU status high half -1", 45, 117, 0, 0, 0, 0, "spanImuStatus=-65536", "IMUStatus",
         "    24.99  00000000 00000000", "");
    // 42435 is 0xA5C3, so the high byte 10100101 comes first and the low byte 11000011 second, the
    // reverse of the USW pair.
    CASE("45 IMU status high half 0", 45, 117, 0, 0, 0, 0, "spanImuStatus=42435", "IMUStatus",
         "    25.00  10100101 11000011", "");
    CASE("45 GPS time", 45, 117, 0, 0, 0, 0, "spanSeconds=345600.123456789", "Gps_IMU_Time",
         "        345600.123456789", "");
    CASE("45 week unsigned", 45, 117, 0, 0, 0, 0, "spanWeek=2300", "Week", "           2300", "");
    // The array runs Z, Y, X, so index 0 is Z here and index 2 is X in the gyro row below.
    CASE("45 acceleration Z first", 45, 117, 0, 0, 0, 0, "spanAccZYX[0]=-0.5", "Acc_Z", "         -0.50000000", "");
    CASE("45 gyro X last", 45, 117, 0, 0, 0, 0, "spanGyroZYX[2]=0.25", "Gyro_X", "          0.25000000", "");
    CASE("67 acceleration five", 67, 117, 0, 0, 0, 0, "acc[0]=0.000064", "Acc_X", "        0.00006", "");
    // Ten binary digits are written although 255 needs eight, so two zeros lead.
    CASE("78 status 255", 78, 117, 0, 0, 0, 0, "triskelStatus=255", "Status0", "     0011111111", "");
    CASE("78 rate", 78, 117, 0, 0, 0, 0, "triskelRateB=-200", "B_Rate", "       -200.000", "");
}

void TstTextColumnsMarine::externalCases()
{
    runCase();
}

// Low byte 0x34 and high byte 0x12: 5 blanks, 00110100, 1 blank, 00010010, 22 characters,
// the first 15 under the title.
void TstTextColumnsMarine::statusWordPair()
{
    for (int format : {15, 16, 17, 18, 25, 38, 54, 66, 70, 73}) {
        Fixture f(format, Conditions{});
        // 52 is 0x34 and 18 is 0x12. The two bytes differ, so a swapped order would be seen.
        QVERIFY(f.set("uswLow=52;uswHigh=18"));
        const QString header = f.data.getTextHeader();
        const QString line = f.data.getTextData();
        const int end = titleEnd(header, QStringLiteral("USW (L/H)"));
        // Also keeps the start of the slice below, end - 15, from going negative.
        QVERIFY2(end >= 15, qPrintable(QString::number(format)));
        QCOMPARE(line.mid(end - 15, 22), QStringLiteral("     00110100 00010010"));
    }
    // A high byte that was not set still writes its eight zeros.
    Fixture f(15, Conditions{});
    QVERIFY(f.set("uswLow=5"));
    QVERIFY(f.data.getTextData().contains(QStringLiteral("     00000101 00000000")));
}

void TstTextColumnsMarine::reservedTitlesOfFormat70()
{
    // Builds a new Fixture for each call, so no state passes between formats. Splitting at blanks
    // breaks a title such as USW (L/H) in two, which does not matter for the titles counted below.
    auto titles = [](int format, int programType) {
        Fixture f(format, Conditions{programType, 0, 0, 0, 0});
        return f.data.getTextHeader().split(' ', Qt::SkipEmptyParts);
    };
    // With program type 222 both reserved titles stand over two columns each, so finding one by
    // name alone is ambiguous; hence the counts and the checks on the last title.
    QCOMPARE(titles(70, 222).count(QStringLiteral("Reserved3")), 2);
    QCOMPARE(titles(70, 222).count(QStringLiteral("Reserved4")), 2);
    QVERIFY(titles(70, 222).endsWith(QStringLiteral("Reserved4")));
    QCOMPARE(titles(70, 96).last(), QStringLiteral("Reserved4"));
    QCOMPARE(titles(70, 117).last(), QStringLiteral("H_Bar"));
    QCOMPARE(titles(38, 222).last(), QStringLiteral("H_Bar"));
    QCOMPARE(titles(38, 222).count(QStringLiteral("P_Bar")), 1);
    // The line does not follow the program type.
    Fixture a(70, Conditions{117, 0, 0, 0, 0});
    Fixture b(70, Conditions{96, 0, 0, 0, 0});
    Fixture c(38, Conditions{96, 0, 0, 0, 0});
    for (Fixture *x : {&a, &b, &c})
        QVERIFY(x->set("baroPressure=1013.6;baroHeight=2.5;heave=1"));
    // The values are the same for program types 117 and 96, and for format 38 as well; only the
    // headers of these lines differ.
    QCOMPARE(a.data.getTextData(), b.data.getTextData());
    QCOMPARE(a.data.getTextData(), c.data.getTextData());
}

void TstTextColumnsMarine::seatexFormatsAlike()
{
    Fixture a(34, Conditions{});
    Fixture b(71, Conditions{});
    for (Fixture *x : {&a, &b})
        QVERIFY(x->set("roll=1.25;pitch=-2.5;heave=0.125;seatexTime=-1"));
    QCOMPARE(a.data.getTextHeader(), b.data.getTextHeader());
    QCOMPARE(a.data.getTextData(), b.data.getTextData());
    // Comparing the two formats with each other would pass if both changed alike, so the exact
    // text is fixed here too. Pitch shows two decimals, while heave in the g form shows as many as
    // it needs.
    QCOMPARE(a.data.getTextHeader(),
             QStringLiteral("           Roll          Pitch          Heave      Timestamp"));
    QCOMPARE(a.data.getTextData(),
             QStringLiteral("           1.25          -2.50          0.125     4294967295"));
}

// Packets fill the block their sync byte numbers; the others keep what earlier packets left.
void TstTextColumnsMarine::spectrumBlocksKeepTheirValues()
{
    Fixture f(54, Conditions{});
    auto packet = [](quint8 sync, quint16 frequency) {
        P_WS_PL pl;
        // Clears the whole record, so the fields not set below are zero and not leftover stack
        // bytes.
        std::memset(static_cast<void *>(&pl), 0, sizeof pl);
        pl.spectrumSlot = sync;
        pl.spectrum[0].frequency = frequency;
        return pl;
    };
    // The columns do not move from packet to packet, so the two positions are taken once and
    // reused for every line.
    const QString header = f.data.getTextHeader();
    const int freqEnd = titleEnd(header, QStringLiteral("Freq_index_1"));
    const int syncEnd = titleEnd(header, QStringLiteral("Sync_byte"));
    // The packet carries the frequency as a whole number of ten-thousandths: 1234 is printed as
    // 0.1234.
    f.data.setWS_Data(packet(3, 1234));   // 0.1234
    f.data.setWS_Data(packet(5, 5678));   // 0.5678
    QCOMPARE(f.data.getTextData().mid(freqEnd - 15, 15), QStringLiteral("         0.5678"));
    QCOMPARE(f.data.getTextData().mid(syncEnd - 15, 15), QStringLiteral("              5"));
    f.data.setWS_Data(packet(3, 4321));
    QCOMPARE(f.data.getTextData().mid(freqEnd - 15, 15), QStringLiteral("         0.4321"));
    // Block 5 still holds its value from the second packet.
    QVERIFY(f.set("spectrumSync=5"));
    QCOMPARE(f.data.getTextData().mid(freqEnd - 15, 15), QStringLiteral("         0.5678"));
    // A packet numbered past the last block fills block 31 and says 31.
    f.data.setWS_Data(packet(200, 1000));
    QCOMPARE(f.data.getTextData().mid(syncEnd - 15, 15), QStringLiteral("             31"));
    QCOMPARE(f.data.getTextData().mid(freqEnd - 15, 15), QStringLiteral("         0.1000"));
}

QTEST_GUILESS_MAIN(TstTextColumnsMarine)
#include "tst_textcolumnsmarine.moc"
