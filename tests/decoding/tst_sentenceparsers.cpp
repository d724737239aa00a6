/*
 * Feeds sentences to the sentence parsers and compares the records they fill byte for byte with
 * records built by hand. Most tests are pairs of slots: a _data slot lists named rows, and its
 * partner fetches one row at a time. Accepted and refused sentences share runParser, which picks a
 * parser by its name in the row. The later tests call the helpers underneath directly: sentence
 * acceptance, degree-and-minute angles, and the conversion of a field to a double. Qt's conversion
 * and the support library's text rules serve as references there.
 */
#include "decoding/pdata.h"
#include "decoding/sentenceparsers.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "pdatatestutil.h"

#include <QtTest/QTest>
#include <QRandomGenerator>

#include <cmath>

#include <cstring>
#include <functional>

namespace {

// A sentence with its "*hh" and CR LF, hh the XOR of the characters after the "$".
QByteArray checked(const QByteArray &body)
{
    // The sum starts at index 1 to leave out the "$", so body must begin with it and must not yet
    // hold the "*". For "$PRDID,1" the sum is 0x56 and the sentence ends in "*56" CR LF.
    quint8 sum = 0;
    for (int i = 1; i < body.size(); ++i)
        sum ^= quint8(body.at(i));
    // Padding keeps the sum at two digits when it is below 16: 0x0A is written "0A", not "A".
    return body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// Runs the named parser; the record's bytes go to out.
bool runParser(const QString &parser, const QByteArray &text, PData &data, QByteArray &out)
{
    // A name that matches no RUN line ends in false, the same result as a refusal. The parser
    // column of a row in refusedPackages_data must therefore be spelled exactly as in the list
    // below.
    bool ok = false;
// The call argument is pasted into the block that declares r, so each RUN line can name r although
// it is declared only here. The record starts from zeroed, as the expected ones do, so that places
// a parser leaves alone compare equal. The bytes are taken whether or not the parser accepted the
// text.
#define RUN(name, Record, call)    \
    if (parser == name) {          \
        Record r = zeroed<Record>(); \
        ok = call;                 \
        out = bytesOf(r);          \
        return ok;                 \
    }
    // The first group of parsers are free functions. Those from PAHR on are members of PData and
    // need the object the caller built, with its parameters.
    RUN("PRDID", P_PRDID_PL, parsePRDID_Data(text, r))
    RUN("PSMCC", P_PSMCC_PL, parsePSMCC_Data(text, r))
    RUN("HEHDT", P_HEHDT_PL, parseHEHDT_Data(text, r))
    RUN("GPHDT", P_GPHDT_PL, parseGPHDT_Data(text, r))
    RUN("GPHDM", P_GPHDM_PL, parseGPHDM_Data(text, r))
    RUN("GPVTG", P_GPVTG_PL, parseGPVTG_Data(text, r))
    RUN("GPVBW", P_GPVBW_PL, parseGPVBW_Data(text, r))
    RUN("GPVHW", P_GPVHW_PL, parseGPVHW_Data(text, r))
    RUN("TSS1", P_TSS1_PL, parseTSS1Data(text, r))
    RUN("Seatex019", P_Seatex_019_PL, parseSeatex_019_Data(text, r))
    RUN("SeatexCombined", P_SeatexCombined_PL, parseSeatexCombined_Data(text, r))
    RUN("Seatex014", P_Seatex_014_PL, parseSeatex_014_Data(text, r))
    RUN("SeatexPR", P_Seatex_PR_PL, parseSeatex_PR_Data(text, r))
    RUN("IMU", P_IMU_NMEA_PL, parseIMU_NMEA_Data(text, r))
    RUN("Satcom", P_COBHAM_UAV_200_SATCOM_PL, parseCOBHAM_UAV_200_SATCOM_Data(text, r))
    RUN("PAHR", P_NMEA_PL, data.parseNmeaPlData(text, r))
    RUN("PAPR Tessary", P_Tessary_NMEA_PL, data.parseTessary_NMEA_Data(text, r))
    RUN("PAPR TELV", P_TELV_NMEA_PL, data.parseTELV_NMEA_Data(text, r))
    RUN("PAPS", P_INS_Sensors_NMEA_PL, data.parseINSSensorsNMEAData(text, r))
#undef RUN
    return false;
}

} // namespace

// Qt Test calls the private slots in the order declared and pairs them by name: X_data fills the
// table, then X runs once for each row. Both names must change together, or QFETCH finds no data.
// The slots without a _data partner run once.
class TstSentenceParsers : public QObject
{
    Q_OBJECT

private slots:
    void parsers_data();
    void parsers();
    void refusedPackages_data();
    void refusedPackages();
    void highResolutionHeight_data();
    void highResolutionHeight();
    void tss1PairAndShortLines();
    void nmeaAngles_data();
    void nmeaAngles();
    void acceptanceTests_data();
    void acceptanceTests();
    void fieldNumbers_data();
    void fieldNumbers();
    void fieldNumbersRoundLikeQt();
};

// The expected column holds the bytes of a whole record. bytesOf(r) is evaluated when the row is
// added, so a block can change r afterwards and reuse it for its next row.
void TstSentenceParsers::parsers_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    {
        // The sentence gives pitch before roll, and each value is stored in hundredths: 1.5
        // becomes 150, -2.25 becomes -225 and 3.5 becomes 350.
        auto r = zeroed<P_PRDID_PL>();
        r.pitch = 150;
        r.roll = -225;
        r.heading = 350;
        QTest::newRow("PRDID rounds half up") << "PRDID" << checked("$PRDID,1.5,-2.25,3.5") << bytesOf(r);
    }
    {
        // Halves of exact binary fractions: 0.0625 x 1000 = 62.5 goes up to 63, -62.5 up to -62.
        auto r = zeroed<P_PSMCC_PL>();
        // Angles, distances and velocities are scaled by 100, only the accelerations by 1000. The
        // velocity halves go up too: 0.125 x 100 = 12.5 gives 13, and -12.5 gives -12.
        r.roll = 150;
        r.pitch = -250;
        r.heading = 32525;
        r.surge = 1;
        r.sway = -1;
        r.heave = -150;
        r.surgeVelocity = 13;
        r.swayVelocity = -12;
        r.heaveVelocity = 200;
        r.acc[0] = 63;
        r.acc[1] = -62;
        r.acc[2] = 250;
        QTest::newRow("PSMCC") << "PSMCC"
                               << checked("$PSMCC,1.5,-2.5,325.25,0.01,-0.01,-1.50,0.125,-0.125,2,0.0625,-0.0625,0.25")
                               << bytesOf(r);
    }
    {
        // The flag is 1 for the indicator T and 0 for another letter. M does not make the sentence
        // fail; its heading is still stored.
        auto r = zeroed<P_HEHDT_PL>();
        r.heading = 12345;
        r.trueFlag = 1;
        QTest::newRow("HEHDT true") << "HEHDT" << checked("$HEHDT,123.45,T") << bytesOf(r);
        r.trueFlag = 0;
        QTest::newRow("HEHDT other indicator") << "HEHDT" << checked("$HEHDT,123.45,M") << bytesOf(r);
    }
    {
        auto r = zeroed<P_GPHDT_PL>();
        r.heading = 9000;
        r.flag = 1;
        QTest::newRow("GPHDT") << "GPHDT" << checked("$GPHDT,90.0,T") << bytesOf(r);
        // The GPHDM row reuses the bytes of the GPHDT record, so both record types must keep the
        // same size and layout. Here the letter M is the one that sets the flag.
        QTest::newRow("GPHDM") << "GPHDM" << checked("$GPHDM,90.0,M") << bytesOf(r);
    }
    {
        auto r = zeroed<P_GPVTG_PL>();
        r.trueTrack.heading = 5450;
        r.trueTrack.flag = 1;
        r.magneticTrack.heading = 3425;
        r.magneticTrack.flag = 1;
        r.groundSpeed.knots = 550;
        r.groundSpeed.kph = 1025;
        QTest::newRow("GPVTG") << "GPVTG" << checked("$GPVTG,054.5,T,034.25,M,005.5,N,010.25,K") << bytesOf(r);
        // In GPVBW the flag follows the status letter of its own group: A gives 1 for the water
        // speeds, V gives 0 for the ground speeds, and the V group's values are stored all the
        // same.
        auto w = zeroed<P_GPVBW_PL>();
        w.water.longitudinal = 1250;
        w.water.transverse = -50;
        w.water.flag = 1;
        w.ground.longitudinal = 1300;
        w.ground.transverse = -25;
        w.ground.flag = 0;
        QTest::newRow("GPVBW") << "GPVBW" << checked("$GPVBW,12.5,-0.5,A,13.0,-0.25,V") << bytesOf(w);
        auto h = zeroed<P_GPVHW_PL>();
        h.trueHeading.heading = 9000;
        h.trueHeading.flag = 1;
        h.magneticHeading.heading = 8850;
        // The field after 88.5 is empty. That clears only this flag; the heading is still stored
        // as 8850 and the sentence accepted.
        h.magneticHeading.flag = 0;
        h.waterSpeed.knots = 600;
        h.waterSpeed.kph = 1111;
        QTest::newRow("GPVHW, magnetic indicator missing")
            << "GPVHW" << checked("$GPVHW,90.0,T,88.5,,6.0,N,11.11,K") << bytesOf(h);
    }
    {
        auto r = zeroed<P_TSS1_PL>();
        // TSS1 has no commas, its fields sit at fixed places. After the colon come two hexadecimal
        // digits (0A = 10) and four more (0002 = 2), then signed decimal fields of five characters
        // for heave, roll and pitch, with one separating character before each of heave, roll and
        // pitch.
        r.horizontalAcc = 10;
        r.verticalAcc = 2;
        r.heave = -10;
        r.roll = 123;
        r.pitch = -45;
        QTest::newRow("TSS1") << "TSS1" << QByteArray(":0A0002 -0010F+0123 -0045\r\n") << bytesOf(r);
        r.horizontalAcc = 0xFF;
        r.verticalAcc = 0xFFF0;
        r.heave = 9999;
        r.roll = -1;
        // One bad character voids its whole field: "+00x5" gives 0, not 5. The fields around it
        // keep their values, and the line is still accepted.
        r.pitch = 0;
        QTest::newRow("TSS1 two's complement word, non-digits read 0")
            << "TSS1" << QByteArray(":FFFFF0 +9999h-0001 +00x5\r\n") << bytesOf(r);
    }
    {
        auto r = zeroed<P_Seatex_019_PL>();
        r.status = 10;
        // The leading zero does not make the number octal: "019" is read as decimal 19. The angles
        // and the heave are stored as they stand, without scaling, and the two empty fields at the
        // end must be present.
        r.status2 = 19;
        r.roll = 0.1;
        r.pitch = -0.2;
        r.heave = 1.5;
        r.time = 4711;
        QTest::newRow("Seatex 019") << "Seatex019" << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,") << bytesOf(r);
        // The replay's record: the same first 32 bytes, the heading and speed places zero.
        QTest::newRow("Seatex combined") << "SeatexCombined" << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,")
                                         << bytesOf(r);
    }
    {
        auto r = zeroed<P_Seatex_014_PL>();
        r.status = 23;
        // "014" gives 14, where an octal reading would give 12. The last three fields, 1, 2 and 3,
        // are required by the layout but show up nowhere in the expected record.
        r.status2 = 14;
        r.heave = -0.25;
        r.heaveVelocity = 0.5;
        r.heaveAcceleration = 9.75;
        QTest::newRow("Seatex 014") << "Seatex014" << checked("$PSXN,23,014,-0.25,0.5,9.75,1,2,3") << bytesOf(r);
    }
    {
        auto r = zeroed<P_Seatex_PR_PL>();
        r.status = 1;
        r.status2 = 10;
        r.roll = 0.03;
        r.pitch = -0.04;
        QTest::newRow("Seatex PR") << "SeatexPR" << checked("$PSXN,1,010,0.03,-0.04,7,8,9,0") << bytesOf(r);
    }
    {
        auto r = zeroed<P_IMU_NMEA_PL>();
        // Each group has its own scale: gyro x100, acceleration x10000, magnetic field, pressure
        // and time stamp x1, temperature x10, input voltage x100. Temperature and voltage round,
        // so 25.25 gives 252.5 and then 253, and 12.125 gives 1213. The last field is read as
        // hexadecimal.
        r.gyro[0] = 150;
        r.gyro[1] = -250;
        r.gyro[2] = 25;
        r.acc[0] = 5000;
        r.acc[1] = -2500;
        r.acc[2] = 10000;
        r.mag[0] = 100;
        r.mag[1] = -200;
        r.mag[2] = 300;
        r.pressure = 101325;
        r.timeStamp = 123456;
        r.temperature = 253;
        r.vinp = 1213;
        r.usw = 0x8080;
        QTest::newRow("IMU NMEA")
            << "IMU" << checked("$PGAM,1.5,-2.5,0.25,0.5,-0.25,1,100,-200,300,101325,123456,25.25,12.125,8080")
            << bytesOf(r);
    }
    {
        auto r = zeroed<P_COBHAM_UAV_200_SATCOM_PL>();
        // Position is scaled by 10000. Velocities, roll, pitch, heading and the rates are scaled
        // by 10, while altitude, height, track and magnetic heading are whole units. So heading
        // 123.4 is stored as 1234, but magnetic heading 90 stays 90. Halves go up: 1.25 gives 13,
        // and a pitch rate of -0.25 gives -2.
        r.latitude = 551250;
        r.longitude = -125000;
        r.altitude = 100;
        r.height = 120;
        r.date[0] = 2024;
        r.date[1] = 5;
        r.date[2] = 17;
        r.time[0] = 12;
        r.time[1] = 34;
        r.time[2] = 56;
        r.northVelocity = 13;
        r.eastVelocity = -5;
        r.groundSpeed = 35;
        r.track = 270;
        r.roll = 15;
        r.pitch = -25;
        r.heading = 1234;
        r.magneticHeading = 90;
        r.rollRate = 3;
        r.pitchRate = -2;
        r.headingRate = 15;
        const QByteArray line = "AT_PROVX=55.125,-12.5,100,120,2024.05.17-12:34:56,1.25,-0.5,3.5,270,1.5,-2.5,"
                                "123.4,90,0.25,-0.25,1.5";
        // Date and time share one comma field, split at the "-" and then at the dots and colons.
        // Either CR LF or a lone CR ends the line; a lone LF is refused, as a row of
        // refusedPackages_data shows.
        QTest::newRow("satcom line with CR LF") << "Satcom" << QByteArray(line + "\r\n") << bytesOf(r);
        QTest::newRow("satcom line with CR") << "Satcom" << QByteArray(line + "\r") << bytesOf(r);
    }
    {
        // Roll truncated: -1.239 gives -123 where the navigation sentence rounds to -124.
        auto r = zeroed<P_NMEA_PL>();
        r.angles.roll = -123;
        r.angles.pitch = 250;
        r.angles.heading = 35075;
        // Truncation holds for these two as well: 25.25 gives 252 and 12.125 gives 1212, one less
        // than the 253 and 1213 the rounding sentences store from the same text.
        r.temperature = 252;
        r.vinp = 1212;
        r.usw = 0x00C0;
        QTest::newRow("AHRS sentence truncates") << "PAHR" << checked("$PAHR,-1.239,2.5,350.75,25.25,12.125,00C0")
                                                 << bytesOf(r);
    }
    {
        auto r = zeroed<P_Tessary_NMEA_PL>();
        r.sentenceHeight.height = 1250;
        // The letter after the height is stored as a number: a gives 0, b gives 1 and an empty
        // field 2.
        r.sentenceHeight.b = 1;
        r.nmea.angles.roll = 150;
        r.nmea.angles.pitch = -250;
        r.nmea.angles.heading = 18000;
        r.nmea.temperature = 253;
        r.nmea.vinp = 1213;
        r.nmea.usw = 0x0080;
        QTest::newRow("Tessary sentence, B class b")
            << "PAPR Tessary" << checked("$PAPR,12.5,b,1.5,-2.5,180,25.25,12.125,0080") << bytesOf(r);
        r.sentenceHeight.b = 2;
        QTest::newRow("Tessary sentence, empty B field")
            << "PAPR Tessary" << checked("$PAPR,12.5,,1.5,-2.5,180,25.25,12.125,0080") << bytesOf(r);
    }
    {
        // 5530.5 S: -(55 + 30.5 / 60) = -55.508333.. deg, x1e7 = -555083333.3 -> -555083333;
        // 03715.25 E: 37 + 15.25 / 60 = 37.2541666.. deg -> 372541667.
        auto r = zeroed<P_TELV_NMEA_PL>();
        r.latitude = -555083333;
        r.longitude = 372541667;
        r.sentenceHeight.height = 12050;
        r.sentenceHeight.b = 0;
        // The angles round here: -1.239 x 100 = -123.9 gives -124, and 90.125 x 100 = 9012.5 gives
        // 9013.
        r.nmea.angles.roll = -124;
        r.nmea.angles.pitch = 250;
        r.nmea.angles.heading = 9013;
        r.timeStamp = 4711;
        r.nmea.temperature = 253;
        r.nmea.vinp = 1213;
        r.nmea.usw = 0x8000;
        const QByteArray nav = "$PAPR,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,";
        QTest::newRow("navigation sentence") << "PAPR TELV" << checked(nav + "4711,25.25,12.125,8000") << bytesOf(r);

        // The PAPS sentence is the navigation sentence with six values put between the heading and
        // the time stamp, so its record embeds the one above unchanged. The gyro values are scaled
        // by 100 (0.125 gives 13, -0.125 gives -12), the accelerations by 10000 (0.0625 gives
        // 625).
        auto ins = zeroed<P_INS_Sensors_NMEA_PL>();
        ins.telv = r;
        ins.gyro[0] = 13;
        ins.gyro[1] = -12;
        ins.gyro[2] = 100;
        ins.acc[0] = 625;
        ins.acc[1] = -625;
        ins.acc[2] = 10000;
        QTest::newRow("INS sensors sentence")
            << "PAPS"
            << checked("$PAPS,5530.5,S,03715.25,E,120.5,a,-1.239,2.5,90.125,0.125,-0.125,1,0.0625,-0.0625,1,"
                       "4711,25.25,12.125,8000")
            << bytesOf(ins);
    }
    {
        // Numbers beyond the field: NaN and infinity read 0, finite values are held at the limits.
        auto r = zeroed<P_PRDID_PL>();
        r.pitch = 2147483647;
        // Written as a difference because 2147483648 does not fit an int, so the lowest value
        // cannot be written as a plain int literal.
        r.roll = -2147483647 - 1;
        r.heading = 0;
        QTest::newRow("PRDID out of range") << "PRDID" << checked("$PRDID,1e30,-1e30,nan") << bytesOf(r);
        r.pitch = 0;
        r.roll = 0;
        QTest::newRow("PRDID infinities") << "PRDID" << checked("$PRDID,inf,-inf,abc") << bytesOf(r);
        auto h = zeroed<P_HEHDT_PL>();
        h.heading = 65535;
        QTest::newRow("huge heading held in the unsigned word")
            << "HEHDT" << checked("$HEHDT,1e9,") << bytesOf(h);
        auto n = zeroed<P_NMEA_PL>();
        n.angles.roll = 32767;
        // -400 degrees would be -40000 in hundredths, below the 16-bit range, so it is held at
        // -32768. The two empty fields leave temperature and voltage at 0.
        n.angles.pitch = -32768;
        n.usw = 0xFFFF;
        QTest::newRow("AHRS sentence held at 16 bits, status word too")
            << "PAHR" << checked("$PAHR,1e30,-400,nan,,,1FFFF") << bytesOf(n);
        auto s = zeroed<P_Seatex_019_PL>();
        // The two oversized integers end differently: 70000 is held at 32767, while the twenty
        // nines give a time of 0, which is why s.time is left unset here.
        s.status = 32767;
        s.status2 = 19;
        QTest::newRow("Seatex NaN doubles read 0, integer held")
            << "Seatex019" << checked("$PSXN,70000,019,nan,inf,-inf,99999999999999999999,,") << bytesOf(s);
    }
}

void TstSentenceParsers::parsers()
{
    QFETCH(QString, parser);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    PParam param;
    PData data(&param, nullptr);
    QByteArray out;
    // QVERIFY leaves the slot when the parser refuses the text, so the bytes are compared only for
    // an accepted sentence. Comparing them as spaced hexadecimal makes a failure show which byte
    // differs.
    QVERIFY(runParser(parser, text, data, out));
    QCOMPARE(out.toHex(' '), expected.toHex(' '));
}

void TstSentenceParsers::refusedPackages_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QByteArray>("text");
    // Rows built with checked() carry a correct sum, so what is wrong with them is the field
    // count. PRDID takes exactly four fields with its header; this row has three and the next
    // five.
    QTest::newRow("PRDID with a field missing") << "PRDID" << checked("$PRDID,1.5,-2.25");
    QTest::newRow("PRDID with a field too many") << "PRDID" << checked("$PRDID,1.5,-2.25,3,4");
    QTest::newRow("PRDID without *") << "PRDID" << QByteArray("$PRDID,1.5,-2.25,3.5\r\n");
    QTest::newRow("PRDID with two *") << "PRDID" << QByteArray("$PRDID,1.5,-2.25,3.5*1*2\r\n");
    // The rows without "*" hold the right number of fields, here thirteen, so that the missing "*"
    // is the only difference from an accepted sentence.
    QTest::newRow("PSMCC without *") << "PSMCC" << QByteArray("$PSMCC,1,2,3,4,5,6,7,8,9,10,11,12");
    QTest::newRow("HEHDT without *") << "HEHDT" << QByteArray("$HEHDT,123.45,T");
    QTest::newRow("PAHR field count") << "PAHR" << checked("$PAHR,1,2,3,4,5");
    QTest::newRow("PAHR without *") << "PAHR" << QByteArray("$PAHR,1,2,3,4,5,00C0\r\n");
    QTest::newRow("PAPR Tessary field count") << "PAPR Tessary" << checked("$PAPR,1,b,1,2,3,4,5,6,7");
    // Thirteen fields, one short of the fourteen the navigation sentence has. The Tessary row
    // above has ten instead of nine.
    QTest::newRow("PAPR TELV field count") << "PAPR TELV" << checked("$PAPR,1,S,2,E,3,a,1,2,3,4,5,6");
    QTest::newRow("PAPS without *") << "PAPS" << QByteArray("$PAPS,1,S,2,E,3,a,1,2,3,4,5,6,7,8,9,10,11,12,13");
    QTest::newRow("IMU field count") << "IMU" << checked("$PGAM,1,2,3");
    QTest::newRow("Seatex ten fields") << "Seatex019" << checked("$PSXN,10,019,0.1,-0.2,1.5,4711,,,");
    QTest::newRow("satcom without prefix") << "Satcom"
                                           << QByteArray("AT_PROV=1,2,3,4,2024.05.17-12:34:56,1,2,3,4,5,6,7,8,9,10,11\r\n");
    QTest::newRow("satcom without terminator")
        << "Satcom" << QByteArray("AT_PROVX=1,2,3,4,2024.05.17-12:34:56,1,2,3,4,5,6,7,8,9,10,11");
    // The rejected satcom rows around here keep the sixteen fields of a good line and spoil one
    // thing each: the prefix, the line end or the shape of the date and time field.
    QTest::newRow("satcom with LF only") << "Satcom"
                                         << QByteArray("AT_PROVX=1,2,3,4,2024.05.17-12:34:56,1,2,3,4,5,6,7,8,9,10,11\n");
    QTest::newRow("satcom date without time")
        << "Satcom" << QByteArray("AT_PROVX=1,2,3,4,2024.05.17,1,2,3,4,5,6,7,8,9,10,11\r\n");
    QTest::newRow("satcom date with two parts")
        << "Satcom" << QByteArray("AT_PROVX=1,2,3,4,2024.05-12:34:56,1,2,3,4,5,6,7,8,9,10,11\r\n");
    QTest::newRow("satcom time with four parts")
        << "Satcom" << QByteArray("AT_PROVX=1,2,3,4,2024.05.17-12:34:56:7,1,2,3,4,5,6,7,8,9,10,11\r\n");
    QTest::newRow("satcom field count") << "Satcom" << QByteArray("AT_PROVX=1,2,3,4,2024.05.17-12:34:56\r\n");
    QTest::newRow("GPVTG with a mode field") << "GPVTG" << checked("$GPVTG,054.5,T,034.25,M,005.5,N,010.185,K,A");
    QTest::newRow("GPVBW without *") << "GPVBW" << QByteArray("$GPVBW,12.5,-0.5,A,13.0,-0.25,V\r\n");
    QTest::newRow("TSS1 one character short") << "TSS1" << QByteArray(":0A0002 -0010F+0123 -004");
    QTest::newRow("TSS1 empty") << "TSS1" << QByteArray();
    // The length is given because the constructor would otherwise stop at the NUL. At 27 bytes the
    // array is longer than the 25 characters needed, yet the line is refused, since only 13
    // characters come before the NUL.
    QTest::newRow("TSS1 cut by a NUL") << "TSS1" << QByteArray(":0A0002 -0010\0F+0123 -0045\r\n", 27);
}

void TstSentenceParsers::refusedPackages()
{
    QFETCH(QString, parser);
    QFETCH(QByteArray, text);
    PParam param;
    PData data(&param, nullptr);
    QByteArray out;
    // Only the result counts for a refusal; what the parser left in the record is not checked.
    QVERIFY(!runParser(parser, text, data, out));
}

// The device sentences scale their height by the height divisor of the data parameters.
void TstSentenceParsers::highResolutionHeight_data()
{
    QTest::addColumn<int>("hssRes");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("tessaryHeight");
    QTest::addColumn<int>("telvHeight");
    // The finer scale needs both settings, hssRes 1 and hBarMode 2. Then 12.5 is stored x10000 as
    // 125000; with either one missing it is x100, 1250.
    QTest::newRow("standard") << 0 << 2 << 1250 << 12050;
    QTest::newRow("high resolution, mode 1") << 1 << 1 << 1250 << 12050;
    QTest::newRow("high resolution, mode 2") << 1 << 2 << 125000 << 1205000;
}

void TstSentenceParsers::highResolutionHeight()
{
    QFETCH(int, hssRes);
    QFETCH(int, hBarMode);
    QFETCH(int, tessaryHeight);
    QFETCH(int, telvHeight);
    PParam param;
    param.setU8(kHssRes, quint8(hssRes));
    param.setU8(kHBarMode, quint8(hBarMode));
    PData data(&param, nullptr);
    P_Tessary_NMEA_PL tessary;
    QVERIFY(data.parseTessary_NMEA_Data(checked("$PAPR,12.5,b,1.5,-2.5,180,25.25,12.125,0080"), tessary));
    // QCOMPARE wants both sides of one type, hence the int(). The record is not zeroed first here,
    // so only a field that the parser has set may be compared.
    QCOMPARE(int(tessary.sentenceHeight.height), tessaryHeight);
    P_TELV_NMEA_PL telv;
    QVERIFY(data.parseTELV_NMEA_Data(checked("$PAPR,5530.5,S,03715.25,E,120.5,a,1,2,3,4,5,6,8000"), telv));
    QCOMPARE(int(telv.sentenceHeight.height), telvHeight);
}

void TstSentenceParsers::tss1PairAndShortLines()
{
    P_TSS1_HEHDT_PL pair;
    // The two lines are passed separately and fill one record; the call succeeds only when both
    // are good.
    QVERIFY(parseTSS1HEHDT_Data(":0A0002 -0010F+0123 -0045\r\n", checked("$HEHDT,10.5,T"), pair));
    QCOMPARE(int(pair.tss1.pitch), -45);
    QCOMPARE(int(pair.hehdt.heading), 1050);
    QCOMPARE(int(pair.hehdt.trueFlag), 1);
    // A short line spoils the pair before its heading is read.
    QVERIFY(!parseTSS1HEHDT_Data(":0A0002", checked("$HEHDT,10.5,T"), pair));
    // Exactly the 25 characters of the fields, no line end: read, nothing beyond.
    P_TSS1_PL line;
    QVERIFY(parseTSS1Data(QByteArray(":0A0002 -0010F+0123 -0045"), line));
    QCOMPARE(int(line.pitch), -45);
}

void TstSentenceParsers::acceptanceTests_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("checkedSentence");
    QTest::addColumn<bool>("line");
    // The XOR of "PRDID,1" is 0x56, that of "PAPR,a" 0x5E.
    QTest::newRow("good sum") << QByteArray("$PRDID,1*56\r\n") << QByteArray("$PRDID") << true << true;
    QTest::newRow("lower-case sum digits") << QByteArray("$PAPR,a*5e\r\n") << QByteArray("$PAPR") << true << true;
    // A wrong sum separates the two tests: isTextLine asks for the header and the line end but
    // does not look at the sum, while isCheckedSentence refuses the sentence.
    QTest::newRow("bad sum") << QByteArray("$PRDID,1*57\r\n") << QByteArray("$PRDID") << false << true;
    QTest::newRow("sum not hexadecimal") << QByteArray("$PRDID,1*5G\r\n") << QByteArray("$PRDID") << false << true;
    QTest::newRow("no line end") << QByteArray("$PRDID,1*56") << QByteArray("$PRDID") << false << false;
    QTest::newRow("other header") << QByteArray("$PRDID,1*56\r\n") << QByteArray("$PSMCC") << false << false;
    // A "*" with no digits after it still makes a text line, but not a checked sentence.
    QTest::newRow("five bytes") << QByteArray("$*\r\n") << QByteArray("$") << false << true;
}

void TstSentenceParsers::acceptanceTests()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, header);
    QFETCH(bool, checkedSentence);
    QFETCH(bool, line);
    QCOMPARE(isCheckedSentence(package, header.constData()), checkedSentence);
    QCOMPARE(isTextLine(package, header.constData()), line);
}

// The sentences' angles are read off their bytes; they must read as the support library's
// text rule reads them, odd fields included.
void TstSentenceParsers::nmeaAngles_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("degreeDigits");
    QTest::addColumn<double>("byHand"); // NaN: no hand value, the text rule alone decides
    const double none = qQNaN();
    // 55 deg 30.5 min; 37 deg 15.25 min; 0 deg 0.5 min.
    QTest::newRow("latitude") << QByteArray("5530.5") << 2 << 55.0 + 30.5 / 60;
    QTest::newRow("longitude") << QByteArray("03715.25") << 3 << 37.0 + 15.25 / 60;
    QTest::newRow("half a minute") << QByteArray("0000.5") << 2 << 0.5 / 60;
    // The point is required: "5530" reads 0, while "5530." with nothing after it reads 55.5. A
    // second point also gives 0.
    QTest::newRow("no point") << QByteArray("5530") << 2 << 0.0;
    QTest::newRow("two points") << QByteArray("55.30.5") << 2 << 0.0;
    QTest::newRow("empty") << QByteArray() << 2 << 0.0;
    QTest::newRow("point only") << QByteArray(".") << 2 << none;
    QTest::newRow("point first") << QByteArray(".5") << 3 << none;
    QTest::newRow("short whole part") << QByteArray("5.25") << 2 << none;
    QTest::newRow("sign") << QByteArray("-5530.5") << 2 << none;
    QTest::newRow("letters") << QByteArray("55x0.5") << 2 << none;
    QTest::newRow("exponent after the point") << QByteArray("5530.5e2") << 2 << none;
    QTest::newRow("blank inside") << QByteArray("55 30.5") << 2 << none;
    QTest::newRow("trailing blank") << QByteArray("5530.5 ") << 2 << none;
    QTest::newRow("fifteen fraction digits") << QByteArray("5530.123456789012345") << 2 << none;
    QTest::newRow("sixteen fraction digits") << QByteArray("5530.1234567890123456") << 2 << none;
    QTest::newRow("long fraction") << QByteArray("5530." + QByteArray(100, '7')) << 2 << none;
    QTest::newRow("many degree digits") << QByteArray("1234567.89") << 3 << none;
    QTest::newRow("nothing after the point") << QByteArray("5530.") << 2 << 55.5;
    // The literal is split because a hexadecimal escape takes every hex digit that follows;
    // unsplit, the 3 and 0 would join \xB0.
    QTest::newRow("high bytes") << QByteArray("55\xB0" "30.5") << 2 << none;
}

void TstSentenceParsers::nmeaAngles()
{
    QFETCH(QByteArray, field);
    QFETCH(int, degreeDigits);
    QFETCH(double, byHand);
    // Latin-1 turns each byte into exactly one character, so both readers see the same places even
    // for the row with a byte above 0x7F.
    const QString text = QString::fromLatin1(field);
    const double rule = degreeDigits == 2 ? nmeaLatitudeToDeg(text) : nmeaLongitudeToDeg(text);
    const double got = sentenceNmeaAngle(field, degreeDigits);
    // Bit for bit, not within a tolerance.
    QVERIFY2(got == rule, qPrintable(QStringLiteral("%1 against %2").arg(got, 0, 'g', 17).arg(rule, 0, 'g', 17)));
    if (!qIsNaN(byHand))
        QVERIFY2(qAbs(got - byHand) < 1e-12, qPrintable(QString::number(got, 'g', 17)));
    // "S" turns the sign. sentenceLatitude takes no digit count, so the rows with three degree
    // digits need the latitude rule applied to their text again; rule holds the longitude there.
    QCOMPARE(sentenceLatitude(field, "S"), degreeDigits == 2 ? -rule : -nmeaLatitudeToDeg(text));
}

// A field's number is the nearest double to its text, whatever its shape; text that is no
// number reads 0.
void TstSentenceParsers::fieldNumbers_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << QByteArray("12.125") << 12.125;
    QTest::newRow("negative") << QByteArray("-2.5") << -2.5;
    // A field read as a number is decimal, so "0080" is 80 here, although the same text as a
    // status word means 0x0080.
    QTest::newRow("leading zeros") << QByteArray("0080") << 80.0;
    QTest::newRow("tenth") << QByteArray("0.1") << 0.1;
    QTest::newRow("fifteen digits") << QByteArray("123456789.012345") << 123456789.012345;
    QTest::newRow("sixteen digits") << QByteArray("1234567890.123456") << 1234567890.123456;
    QTest::newRow("exponent") << QByteArray("1.5e3") << 1500.0;
    QTest::newRow("plus sign") << QByteArray("+4.25") << 4.25;
    QTest::newRow("no integer part") << QByteArray(".5") << 0.5;
    QTest::newRow("spaces") << QByteArray(" 7.5 ") << 7.5;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << 0.0;
    QTest::newRow("letters") << QByteArray("12a") << 0.0;
    QTest::newRow("infinite") << QByteArray("inf") << 0.0;
}

void TstSentenceParsers::fieldNumbers()
{
    QFETCH(QByteArray, field);
    QFETCH(double, value);
    // QCOMPARE allows doubles a small relative difference, so this table checks which shapes are
    // accepted. The exact last bit is left to fieldNumbersRoundLikeQt.
    QCOMPARE(sentenceDouble(field), value);
}

// Decimals of every length up to and past the short route's limit: bit for bit the double
// Qt's own conversion gives, negative zero included.
void TstSentenceParsers::fieldNumbersRoundLikeQt()
{
    // The fixed seed gives the same 20000 texts on every run, so a failure can be repeated.
    QRandomGenerator rng(67);
    for (int n = 0; n < 20000; ++n) {
        // bounded leaves out its upper limit, so the length runs from 1 to 17 digits.
        const int digits = 1 + int(rng.bounded(17u));
        QByteArray text;
        for (int i = 0; i < digits; ++i)
            text += char('0' + rng.bounded(10u));
        // The place runs from 0 to digits, and both ends mean no point. With five digits "12345",
        // 2 gives "12.345" while 0 and 5 leave a whole number, so the text never begins or ends
        // with a point.
        const int point = int(rng.bounded(quint32(digits + 1)));
        if (point > 0 && point < digits)
            text.insert(point, '.');
        if (rng.bounded(2u))
            text.prepend('-');
        bool ok = false;
        const double expected = text.toDouble(&ok);
        QVERIFY(ok);
        const double got = sentenceDouble(text);
        // The bytes are compared because == would take -0.0 and 0.0 for equal. The text goes along
        // as the message, so a failure names the number.
        QVERIFY2(std::memcmp(&got, &expected, sizeof got) == 0, text.constData());
    }
    const double negativeZero = sentenceDouble("-0.00");
    // Negative zero equals 0.0, so only signbit shows that the sign of "-0.00" was kept.
    QVERIFY(negativeZero == 0.0 && std::signbit(negativeZero));
}

// The main made here runs the slots under a QCoreApplication, without a GUI. The class with
// Q_OBJECT is defined in this source file, so the moc output must be included after it.
QTEST_GUILESS_MAIN(TstSentenceParsers)
#include "tst_sentenceparsers.moc"
