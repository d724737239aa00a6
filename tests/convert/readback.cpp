/*
 * Checks exported text against the binary records it came from, using one table of columns per
 * record format. A column says where a value lies in the record, how it is scaled and how it is
 * printed; helper functions return the columns of a shared block at a given offset, and the tables
 * join such blocks. The lookup functions build their tables on the first call and hand out
 * references to them. check then reads the header and each line, works out each value again from
 * the record's bytes, and returns an empty string or a description of the first difference.
 * Columns stand in the order of the text, which often differs from the order of the bytes.
 */
#include "tests/convert/readback.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QVarLengthArray>

#include <cmath>
#include <cstring>

namespace readback {

namespace {

// A value printed with exactly dec decimals: the stored number times factor, then adjusted by the
// scale. A stored 4512 with factor 0.01 and dec 2 is expected as 45.12.
Column f(const char *t, int off, Src s, double factor, int dec, Scale sc = Scale::One)
{
    return {t, off, s, factor, sc, dec, Kind::Fixed, 0};
}
// A whole number shown as stored; check accepts no decimal point in it.
Column i(const char *t, int off, Src s) { return {t, off, s, 1, Scale::One, 0, Kind::Int, 0}; }

// Two bytes under one title, low byte first, each as eight base-2 digits. The second column has no
// title, so check measures its place from the end of the title before it. The deltas say how far
// from that end each field ends: -2 and 7 lie 9 apart, which is eight digits and a blank.
QVector<Column> uswColumns(int at, int lowDelta, int highDelta)
{
    return {{"USW (L/H)", at, Src::U8, 1, Scale::One, 8, Kind::Bin, lowDelta},
            {nullptr, at + 1, Src::U8, 1, Scale::One, 8, Kind::Bin, highDelta}};
}

// Here digits is the exact width of the field, leading zeros included: check takes that many
// characters and refuses a shorter token.
Column b(const char *t, int off, Src s, int digits) { return {t, off, s, 1, Scale::One, digits, Kind::Bin, 0}; }
// Gives the same column as i, so check treats the two alike.
Column i19(const char *t, int off, Src s) { return i(t, off, s); }

// Heading (unsigned), pitch and roll words in hundredths of a degree.
QVector<Column> angles(int at, int dec)
{
    // The source type decides how the top bit is read: the bytes ff ff are 655.35 as a heading but
    // -0.01 as a pitch or roll. dec changes the printed decimals alone, not the factor.
    return {f("Heading", at, Src::U16, 0.01, dec), f("Pitch", at + 2, Src::I16, 0.01, dec),
            f("Roll", at + 4, Src::I16, 0.01, dec)};
}

// 16-bit rates, accelerations and field codes over the parameter block's scales.
QVector<Column> sensors16(int at, int gyroDec, int accDec, bool withMag)
{
    const char *names[] = {"Gyro_X", "Gyro_Y", "Gyro_Z", "Acc_X", "Acc_Y", "Acc_Z", "Magn_X", "Magn_Y", "Magn_Z"};
    QVector<Column> c;
    // The factor stays 1 because the scale comes from the recording's parameter file, which the
    // table cannot know; value divides by it when a record is checked.
    for (int k = 0; k < 3; ++k)
        c << f(names[k], at + 2 * k, Src::I16, 1, gyroDec, Scale::DivGyro);
    for (int k = 3; k < 6; ++k)
        c << f(names[k], at + 2 * k, Src::I16, 1, accDec, Scale::DivAcc);
    // Without the field codes the block takes 12 bytes instead of 18, and the caller's next offset
    // must allow for that.
    if (withMag)
        for (int k = 6; k < 9; ++k)
            c << f(names[k], at + 2 * k, Src::I16, 1, 1, Scale::MulMag);
    return c;
}

// 32-bit rates and accelerations with fixed factors, then 16-bit field codes (factor or the
// parameter block's scale when magFactor is 0).
QVector<Column> sensors32(int at, double gyroFactor, int gyroDec, double accFactor, int accDec, double magFactor)
{
    const char *names[] = {"Gyro_X", "Gyro_Y", "Gyro_Z", "Acc_X", "Acc_Y", "Acc_Z"};
    QVector<Column> c;
    // The first three values are rates and the next three accelerations, four bytes each, so the
    // field codes start 24 bytes in.
    for (int k = 0; k < 6; ++k)
        c << f(names[k], at + 4 * k, Src::I32, k < 3 ? gyroFactor : accFactor, k < 3 ? gyroDec : accDec);
    const char *mag[] = {"Magn_X", "Magn_Y", "Magn_Z"};
    // A negative magFactor means the record has no field codes at all and leaves the columns out.
    // Zero takes the parameter file's scale, and a positive value is the factor itself.
    if (magFactor >= 0)
        for (int k = 0; k < 3; ++k)
            c << f(mag[k], at + 24 + 2 * k, Src::I16, magFactor == 0 ? 1 : magFactor, 1,
                   magFactor == 0 ? Scale::MulMag : Scale::One);
    return c;
}

// The USW, input-voltage and temperature block: shown as temperature, voltage, status word.
QVector<Column> statusVinp(int at, const char *voltTitle = "Vdd", int usw7 = 7)
{
    // InputVoltage is a kind of its own because the voltage word does not carry a voltage in each
    // record: check then expects the last one seen.
    return QVector<Column>{f("Temperature", at + 4, Src::I16, 0.1, 1),
                           {voltTitle, at + 2, Src::U16, 1, Scale::One, 2, Kind::InputVoltage, 0}}
        + uswColumns(at, -2, usw7);
}

// The raw-code block's status: the multiplexed word whole, the voltage, the status word.
QVector<Column> statusRaw(int at)
{
    // The temperature word is expected as a plain integer here, with no factor of 0.1.
    // Kind::Voltage, unlike InputVoltage, also takes words in thousandths, hence the three
    // decimals.
    return QVector<Column>{i("Temperature", at + 4, Src::I16), {"Vdd", at + 2, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
        + uswColumns(at, -2, 7);
}

QVector<Column> position(int at, double heightFactor)
{
    // Takes 24 bytes. Altitude has seven decimals whatever its stored unit: with a heightFactor of
    // 0.01, a stored 12345 is expected as 123.4500000.
    return {f("Latitude", at, Src::I32, 1e-7, 7), f("Longitude", at + 4, Src::I32, 1e-7, 7),
            f("Altitude", at + 8, Src::I32, heightFactor, 7), f("V_East", at + 12, Src::I32, 0.01, 2),
            f("V_North", at + 16, Src::I32, 0.01, 2), f("V_Up", at + 20, Src::I32, 0.01, 2)};
}

QVector<Column> positionHR(int at, int latDec, double heightFactor, int heightDec, double velFactor, int velDec)
{
    // Takes 32 bytes: the 64-bit latitude and longitude push the height to 16 and the velocities
    // to 20, against 8 and 12 in position.
    return {f("Latitude", at, Src::I64, 1e-9, latDec), f("Longitude", at + 8, Src::I64, 1e-9, latDec),
            f("Altitude", at + 16, Src::I32, heightFactor, heightDec), f("V_East", at + 20, Src::I32, velFactor, velDec),
            f("V_North", at + 24, Src::I32, velFactor, velDec), f("V_Up", at + 28, Src::I32, velFactor, velDec)};
}

// The receiver's position and velocity (22 bytes, or 30 in high resolution), then ms_gps.
QVector<Column> gnssPvt(int at, bool hr, int latDec, int timeAt)
{
    QVector<Column> c;
    if (hr)
        c << f("Lat_GNSS", at, Src::I64, 1e-9, latDec) << f("Long_GNSS", at + 8, Src::I64, 1e-9, latDec)
          << f("Height_GNSS", at + 16, Src::I32, 0.001, 7);
    else
        c << f("Lat_GNSS", at, Src::I32, 1e-7, latDec) << f("Long_GNSS", at + 4, Src::I32, 1e-7, latDec)
          << f("Height_GNSS", at + 8, Src::I32, 0.01, 7);
    // The height ends 12 bytes in with 32-bit coordinates and 20 bytes in with 64-bit ones. The
    // speeds and the track add 10 bytes, which gives the block's 22 or 30, and the tables here
    // pass timeAt as the byte right after it.
    const int v = at + (hr ? 20 : 12);
    c << f("Hor_spd", v, Src::I32, 0.01, 2) << f("Trk_gnd", v + 4, Src::U16, 0.01, 2)
      << f("Ver_spd", v + 6, Src::I32, 0.01, 2) << i("ms_gps", timeAt, Src::U32);
    return c;
}

// The GNSS info block with ext_info 0: time status in decimal, the flag byte in base 2.
QVector<Column> gnssInfo(int at)
{
    // Covers the first two bytes of the info block; gnssLatencyBytes or anglesLatencies describes
    // the rest and is given the same start.
    return {i("TS", at, Src::U8), b("GNSS_info", at + 1, Src::U8, 8)};
}

QVector<Column> gnssLatencyBytes(int at)
{
    // Takes the start of the info block, not of its own bytes, so it is called with the same
    // offset as gnssInfo. Its columns end the block's five bytes.
    return {i("#solnSVs", at + 2, Src::U8), i19("Latency_ms_pos", at + 3, Src::U8),
            i19("Latency_ms_vel", at + 4, Src::U8)};
}

// Pressure (x2 Pa, no decimals) and barometric height, then New_GPS.
QVector<Column> baroNewGps(int at, int newGpsAt)
{
    // The pressure is stored in steps of 2 Pa, so 50662 is expected as 101324, with no decimal
    // point.
    return {f("P_Bar", at, Src::U16, 2, 0), f("H_Bar", at + 2, Src::I32, 0.01, 2), i("New_GPS", newGpsAt, Src::U8)};
}

// The dual-antenna words as the 2A and HSS formats show them: unscaled, signed.
QVector<Column> anglesLatencies(int infoAt, int anglesAt)
{
    // infoAt is the start of the info block, as for gnssInfo, and anglesAt that of the nine-byte
    // antenna block. V_latency is one 16-bit word over the two bytes that gnssLatencyBytes reads
    // as separate latencies, so a table uses one of the two helpers for a given block.
    return {i("#solnSVs", infoAt + 2, Src::U8), i("V_latency", infoAt + 3, Src::I16),
            i("anglesPosType", anglesAt, Src::U8), f("Heading_GNSS", anglesAt + 1, Src::U16, 0.01, 2),
            i19("Latency_ms_head", anglesAt + 3, Src::I16), i19("Latency_ms_pos", anglesAt + 5, Src::I16),
            i19("Latency_ms_vel", anglesAt + 7, Src::I16)};
}

Format make(int format, int size, QVector<Column> columns)
{
    // The name opens check's messages. The size is kept with the table for its users; check itself
    // does not compare it with the records.
    return {QStringLiteral("format %1").arg(format), format, size, columns};
}

QHash<int, Format> telvTables()
{
    QHash<int, Format> t;
    // The rates, accelerations and field values here are raw codes, shown as whole numbers, so no
    // scale from the parameter file enters. Formats 11 and 12 share these first 24 bytes.
    const QVector<Column> full = angles(0, 2)
        + QVector<Column>{i("Gyro_X", 6, Src::I16), i("Gyro_Y", 8, Src::I16), i("Gyro_Z", 10, Src::I16),
                          i("Acc_X", 12, Src::I16), i("Acc_Y", 14, Src::I16), i("Acc_Z", 16, Src::I16),
                          i("Magn_X", 18, Src::I16), i("Magn_Y", 20, Src::I16), i("Magn_Z", 22, Src::I16)};
    // Titles are compared with case, so hor_spd, trk_gnd and ver_spd here are not interchangeable
    // with the Hor_spd, Trk_gnd and Ver_spd of gnssPvt.
    t.insert(11, make(11, 84, full + QVector<Column>{i("Shock", 24, Src::I16), i("Shot", 26, Src::I16)} + statusRaw(28)
        + QVector<Column>{f("Latitude", 34, Src::I32, 1e-7, 7), f("Longitude", 38, Src::I32, 1e-7, 7),
                          f("Altitude", 42, Src::I32, 0.01, 7), f("LatRMS", 46, Src::U16, 0.001, 3),
                          f("LonRMS", 48, Src::U16, 0.001, 3), f("HgtRMS", 50, Src::U16, 0.001, 3),
                          f("hor_spd", 52, Src::I32, 0.01, 2), f("trk_gnd", 56, Src::U16, 0.01, 2),
                          f("ver_spd", 58, Src::I32, 0.01, 2), i("ms_gps", 62, Src::U32), i("TS", 66, Src::U8),
                          i("sol_stat", 67, Src::U8), i("pos_type", 68, Src::U8), i("#SVs", 69, Src::U8),
                          i("#solnSVs", 70, Src::U8), i("L1SVs", 71, Src::U8), i("Multi", 72, Src::U8),
                          i("ext_sol", 73, Src::U8), i("Gal_Bei", 74, Src::U8), i("GPS_GLO", 75, Src::U8),
                          i19("Latency_ms_pos", 76, Src::U8), i19("Latency_ms_vel", 77, Src::U8),
                          i("UP", 78, Src::U16), i("UT", 80, Src::U16), i("New_GPS", 82, Src::U8)}));
    // Follows format 11 up to the status block except for the word at 26, a plain integer there
    // and hundredths here.
    t.insert(12, make(12, 94, full + QVector<Column>{i("Shock", 24, Src::I16), f("Mdec", 26, Src::I16, 0.01, 2)}
        + statusRaw(28) + position(34, 0.01) + gnssPvt(58, false, 7, 80) + gnssInfo(84)
        + QVector<Column>{i("#solnSVs", 86, Src::U8), i19("Latency_ms_pos", 87, Src::U8),
                          i19("Latency_ms_vel", 88, Src::U8), i("UP", 89, Src::U16), i("UT", 91, Src::U16),
                          i("New_GPS", 93, Src::U8)}));
    // OPVT: the orientation-and-sensors block, then the navigation blocks.
    const QVector<Column> opvtNav = position(30, 0.01) + gnssPvt(54, false, 7, 76);
    // Each block must start where the one before it ends: angles 0 to 5, sensors 6 to 23, status
    // 24 to 29, position 30 to 53, receiver 54 to 79, info 80 to 84 and pressure to New_GPS 85 to
    // 91, which makes 92 bytes. A wrong offset would compare the text with another value's bytes.
    t.insert(13, make(13, 92, angles(0, 2) + sensors16(6, 4, 6, true) + statusVinp(24) + opvtNav + gnssInfo(80)
        + gnssLatencyBytes(80) + baroNewGps(85, 91)));
    // Four 16-bit words replace the three angles, so each later block lies two bytes further on
    // than in format 13.
    t.insert(24, make(24, 94, QVector<Column>{f("Lk0", 0, Src::I16, 1e-4, 4), f("Lk1", 2, Src::I16, 1e-4, 4),
                                              f("Lk2", 4, Src::I16, 1e-4, 4), f("Lk3", 6, Src::I16, 1e-4, 4)}
        + sensors16(8, 4, 6, true) + statusVinp(26) + position(32, 0.01) + gnssPvt(56, false, 7, 78) + gnssInfo(82)
        + gnssLatencyBytes(82) + baroNewGps(87, 93)));
    t.insert(14, make(14, 42, angles(0, 2) + statusVinp(6) + position(12, 0.01)
        + QVector<Column>{i("ms_gps", 36, Src::U32), i("TS", 40, Src::U8), i("#solnSVs", 41, Src::U8)}));
    // The last of these columns is a number in the text too: Kind::Letter expects 0 or 1 as stored
    // and 2 for any other value.
    const QVector<Column> sentence = {f("Latitude", 0, Src::I32, 1e-7, 7), f("Longitude", 4, Src::I32, 1e-7, 7),
                                      f("Height", 8, Src::I32, 0.01, 2),
                                      {"B", 12, Src::I32, 1, Scale::One, 0, Kind::Letter, 0}};
    const QVector<Column> sentenceStatus = QVector<Column>{f("Temperature", 30, Src::I16, 0.1, 1),
                                                           f("Vinp", 28, Src::I16, 0.01, 2)}
        + uswColumns(26, -2, 7);
    // The timestamp at 32 is printed before the status block at 26, and bytes 22 to 25 have no
    // column.
    t.insert(20, make(20, 36, sentence + angles(16, 2) + QVector<Column>{i("Timestamp", 32, Src::U32)} + sentenceStatus));
    // The 24 bytes of rates and accelerations lie after the whole of format 20's record, but their
    // columns come before the timestamp. The -1 leaves the field codes out, since the record ends
    // at 60.
    t.insert(21, make(21, 60, sentence + angles(16, 2) + sensors32(36, 0.01, 2, 1e-4, 4, -1)
        + QVector<Column>{i("Timestamp", 32, Src::U32)} + sentenceStatus));
    t.insert(51, make(51, 26, QVector<Column>{f("Acc_int_X", 0, Src::I32, 1e-6, 6), f("Acc_int_Y", 4, Src::I32, 1e-6, 6),
                                              f("Acc_int_Z", 8, Src::I32, 1e-6, 6), f("Acc_ext_X", 12, Src::I32, 1e-6, 6),
                                              f("Acc_ext_Y", 16, Src::I32, 1e-6, 6), f("Acc_ext_Z", 20, Src::I32, 1e-6, 6)}
        + uswColumns(24, -2, 7)));
    // 2A: the OPVT record to its info block, then the dual-antenna block.
    const QVector<Column> head2A = angles(0, 2) + sensors16(6, 5, 6, true) + statusVinp(24);
    // The antenna block fills 85 to 93, so the pressure starts at 94 instead of format 13's 85.
    t.insert(29, make(29, 101, head2A + opvtNav + gnssInfo(80) + anglesLatencies(80, 85) + baroNewGps(94, 100)));
    // The week number at 80 moves the info block to 82. The antenna block differs from that of
    // format 29: it holds pitch and two deviations and no latencies, so its columns are written
    // out.
    t.insert(31, make(31, 103, head2A + opvtNav + QVector<Column>{i("GPS_Week", 80, Src::U16)} + gnssInfo(82)
        + gnssLatencyBytes(82)
        + QVector<Column>{i("anglesPosType", 87, Src::U8), f("Heading_GNSS", 88, Src::U16, 0.01, 2),
                          f("Pitch_GNSS", 90, Src::I16, 0.01, 2), f("Heading_STD_GNSS", 92, Src::U16, 0.01, 2),
                          f("Pitch_STD_GNSS", 94, Src::U16, 0.01, 2)}
        + baroNewGps(96, 102)));
    // The high-resolution orientation-and-sensors block (42 bytes).
    const QVector<Column> headHR = angles(0, 2) + sensors32(6, 1e-5, 5, 1e-6, 6, 0) + statusVinp(36);
    // The rates and accelerations take four bytes each here, so the first block ends at 42; the
    // high-resolution position then takes 32 bytes and the receiver's block 30.
    t.insert(30, make(30, 129, headHR + positionHR(42, 9, 0.001, 7, 0.01, 2) + gnssPvt(74, true, 9, 104) + gnssInfo(108)
        + anglesLatencies(108, 113) + baroNewGps(122, 128)));
    const QVector<Column> heave = {f("Heave", 0, Src::I32, 0.01, 2), f("Surge", 4, Src::I16, 0.01, 2),
                                   f("Sway", 6, Src::I16, 0.01, 2), f("V_Heave", 8, Src::I16, 0.01, 2),
                                   f("V_Surge", 10, Src::I16, 0.01, 2), f("V_Sway", 12, Src::I16, 0.01, 2)};
    // The heave columns are written from offset 0; this returns a copy moved to where the block
    // lies and leaves the original for the next format.
    auto heaveAt = [&](int at) {
        QVector<Column> c = heave;
        for (Column &x : c)
            x.offset += at;
        return c;
    };
    // Format 30 with the 14-byte heave block put in at 74 and the two-byte week at 122: 129 + 14 +
    // 2 = 145.
    t.insert(32, make(32, 145, headHR + positionHR(42, 9, 0.001, 7, 0.01, 2) + heaveAt(74) + gnssPvt(88, true, 9, 118)
        + QVector<Column>{i("GPS_Week", 122, Src::U16)} + gnssInfo(124) + anglesLatencies(124, 129)
        + baroNewGps(138, 144)));
    const QVector<Column> headHRHR = QVector<Column>{f("Heading", 0, Src::I32, 0.001, 3), f("Pitch", 4, Src::I32, 0.001, 3),
                                                     f("Roll", 8, Src::I32, 0.001, 3)}
        + sensors32(12, 1e-5, 5, 1e-6, 6, 0) + statusVinp(42);
    // The 32-bit angles take 12 bytes instead of 6, so the rest follows format 32 six bytes later
    // and the size is 145 + 6.
    t.insert(37, make(37, 151, headHRHR + positionHR(48, 9, 0.001, 7, 0.01, 2) + heaveAt(80) + gnssPvt(94, true, 9, 124)
        + QVector<Column>{i("GPS_Week", 128, Src::U16)} + gnssInfo(130) + anglesLatencies(130, 135)
        + baroNewGps(144, 150)));
    // Same as format 30 up to the info block, but the latencies there are single bytes and the
    // antenna block is five bytes long, so the pressure starts at 118. The last column prints a
    // whole 16-bit word as one field of 16 base-2 digits.
    t.insert(36, make(36, 177, headHR + positionHR(42, 9, 0.001, 7, 0.01, 2) + gnssPvt(74, true, 9, 104) + gnssInfo(108)
        + gnssLatencyBytes(108)
        + QVector<Column>{i("anglesPosType", 113, Src::U8), f("Heading_GNSS", 114, Src::U16, 0.01, 2),
                          i19("Latency_ms_head", 116, Src::I16)}
        + baroNewGps(118, 124)
        + QVector<Column>{f("Odometer", 125, Src::I32, 0.001, 3), f("Air_Speed", 129, Src::I16, 0.01, 2),
                          f("N_Wind", 131, Src::I16, 0.01, 2), f("E_Wind", 133, Src::I16, 0.01, 2),
                          f("N_Wind_STD", 135, Src::U16, 0.01, 2), f("E_Wind_STD", 137, Src::U16, 0.01, 2),
                          f("Ext_Lat", 139, Src::I32, 1e-7, 7), f("Ext_Long", 143, Src::I32, 1e-7, 7),
                          f("Ext_Alt", 147, Src::I32, 0.001, 3), f("Ext_Lat_STD", 151, Src::U16, 0.01, 2),
                          f("Ext_Long_STD", 153, Src::U16, 0.01, 2), f("Ext_Alt_STD", 155, Src::U16, 0.01, 2),
                          f("Latency", 157, Src::U16, 0.001, 3), f("Loc_Lat", 159, Src::I32, 1e-7, 7),
                          f("Loc_Long", 163, Src::I32, 1e-7, 7), f("Loc_Alt", 167, Src::I32, 0.001, 3),
                          f("Dopp_Shift", 171, Src::I16, 0.01, 2), f("Dopp_Shift_STD", 173, Src::U16, 0.01, 2),
                          b("New_Aiding_Data", 175, Src::U16, 16)}));
    // The status word stands alone at 18, with no voltage or temperature after it, so uswColumns
    // is used without the rest of the status block.
    t.insert(40, make(40, 58, angles(0, 2) + sensors16(6, 4, 6, false) + uswColumns(18, -2, 7) + position(20, 0.01)
        + QVector<Column>{f("Lat_GNSS", 44, Src::I32, 1e-7, 7), f("Long_GNSS", 48, Src::I32, 1e-7, 7),
                          f("Height_GNSS", 52, Src::I32, 0.01, 7), b("GNSS_info_2", 56, Src::U8, 8),
                          i("#solnSVs", 57, Src::U8)}));
    // The 7 blanks after the status word stand under the title "Heading" here.
    QVector<Column> usw42 = uswColumns(40, -2, 7);
    // The two times are 64-bit counts of 1e-9. Counts above 2^53 do not fit a double exactly,
    // which is why check widens its tolerance with the size of the value.
    t.insert(42, make(42, 90, QVector<Column>{f("GpsTime", 0, Src::U64, 1e-9, 9), f("Gps_IMU_Time", 8, Src::U64, 1e-9, 9)}
        + sensors32(16, 1e-4, 4, 1e-4, 4, -1) + usw42
        + QVector<Column>{f("Heading", 42, Src::U32, 0.001, 3), f("Pitch", 46, Src::I32, 0.001, 3),
                          f("Roll", 50, Src::I32, 0.001, 3)}
        + positionHR(54, 9, 0.001, 7, 0.01, 2) + gnssInfo(86)
        + QVector<Column>{i("#solnSVs", 88, Src::U8), i("New_GPS", 89, Src::U8)}));
    for (int format : {43, 53}) {
        // Format 53 has a two-byte week at 180 that format 43 lacks, so the bytes from there on
        // start at 182 instead of 180. Offsets below 180 are the same in both.
        const int tail = format == 53 ? 182 : 180;
        QVector<Column> c = {f("TOW", 0, Src::U32, 0.001, 3), f("Heading", 4, Src::U32, 1e-6, 6),
                             f("Pitch", 8, Src::I32, 1e-6, 6), f("Roll", 12, Src::I32, 1e-6, 6)};
        c += positionHR(16, 9, 0.001, 3, 1e-6, 6);
        c += sensors32(48, 1e-6, 6, 1e-6, 6, 10);
        c += QVector<Column>{f("P_Bar", 78, Src::U16, 2, 0), f("Temperature", 80, Src::I16, 0.01, 2)};
        c += uswColumns(82, -2, 7);
        c += QVector<Column>{i("Pos_type", 84, Src::U8), f("GNSS_ECEF_X", 85, Src::I32, 0.01, 2),
                             f("GNSS_ECEF_Y", 89, Src::I32, 0.01, 2), f("GNSS_ECEF_Z", 93, Src::I32, 0.01, 2),
                             f("GNSS_PACC", 97, Src::U16, 0.01, 2), f("GNSS_ECEF_VX", 99, Src::I32, 1e-6, 6),
                             f("GNSS_ECEF_VY", 103, Src::I32, 1e-6, 6), f("GNSS_ECEF_VZ", 107, Src::I32, 1e-6, 6),
                             f("GNSS_SACC", 111, Src::U16, 0.01, 2), f("Lat_GNSS", 113, Src::I64, 1e-9, 9),
                             f("Long_GNSS", 121, Src::I64, 1e-9, 9), f("Height_GNSS", 129, Src::I32, 0.001, 3)};
        // The same twelve bytes hold speed, track and vertical speed in one format and three
        // velocity components in the other: the offsets and factors agree, but the titles must
        // differ.
        if (format == 43)
            c += QVector<Column>{f("Hor_spd", 133, Src::I32, 1e-6, 6), f("Trk_gnd", 137, Src::I32, 1e-6, 6),
                                 f("Ver_spd", 141, Src::I32, 1e-6, 6)};
        else
            c += QVector<Column>{f("V_East_GNSS", 133, Src::I32, 1e-6, 6), f("V_North_GNSS", 137, Src::I32, 1e-6, 6),
                                 f("V_Up_GNSS", 141, Src::I32, 1e-6, 6)};
        c += QVector<Column>{i("anglesPosType", 145, Src::U8), f("Heading_GNSS", 146, Src::U16, 0.01, 2),
                             i("#solnSVs", 148, Src::U8), i("TS", 149, Src::U8), b("GNSS_info", 150, Src::U8, 8),
                             f("GDOP", 151, Src::U16, 0.001, 3), f("PDOP", 153, Src::U16, 0.001, 3),
                             f("HDOP", 155, Src::U16, 0.001, 3), f("VDOP", 157, Src::U16, 0.001, 3),
                             f("TDOP", 159, Src::U16, 0.001, 3), f("Diff_age", 161, Src::U16, 0.1, 1),
                             i("GPS_Hours", 163, Src::U8), i("GPS_Minutes", 164, Src::U8),
                             i("GPS_Seconds", 165, Src::U8), i("GPS_DSeconds", 166, Src::U16),
                             i("GPS_Month", 168, Src::U8), i("GPS_Day", 169, Src::U8), i("GPS_Year", 170, Src::U16),
                             i("UTC", 172, Src::U32)};
        if (format == 53)
            c << i("GPS_week", 180, Src::U16);
        // The week at 180 is printed before the latency at 176, so this group comes after it
        // although its first value lies earlier in the record. New_GPS is the record's last byte:
        // 185 of 186, or 187 of 188.
        c += QVector<Column>{i19("LatencyECEF_Time", 176, Src::I32), i("V_latency", tail, Src::U8),
                             i19("Latency_pos_time", tail + 1, Src::U16), i19("Latency_vel_time", tail + 3, Src::U8),
                             i("New_GPS", tail + 5, Src::U8)};
        t.insert(format, make(format, format == 53 ? 188 : 186, c));
    }
    return t;
}

// The rate titles over a run of sensor columns.
QVector<Column> rateTitles(QVector<Column> c)
{
    for (Column &x : c) {
        // The second byte of a status word has no title, and strcmp must not be given a null
        // pointer.
        if (!x.title)
            continue;
        if (!std::strcmp(x.title, "Gyro_X"))
            x.title = "Rate_X";
        else if (!std::strcmp(x.title, "Gyro_Y"))
            x.title = "Rate_Y";
        else if (!std::strcmp(x.title, "Gyro_Z"))
            x.title = "Rate_Z";
    }
    // The parameter is a copy, so the caller's columns keep their Gyro titles.
    return c;
}

QVector<Column> shifted(QVector<Column> c, int by)
{
    // Moves a block to another place in the record; titles, factors and places in the text stay as
    // they are.
    for (Column &x : c)
        x.offset += by;
    return c;
}

// Heave, surge, sway and their velocities with HSS_res and h_bar_mode 0 (cm, titles of the
// plain layout).
QVector<Column> tessaryHeave(int at)
{
    // Takes 14 bytes. Altitude is the title of the 32-bit first value, the one other formats here
    // show as Heave.
    return {f("Altitude", at, Src::I32, 0.01, 2), f("Surge", at + 4, Src::I16, 0.01, 2),
            f("Sway", at + 6, Src::I16, 0.01, 2), f("V_Vert", at + 8, Src::I16, 0.01, 2),
            f("V_Surge", at + 10, Src::I16, 0.01, 2), f("V_Sway", at + 12, Src::I16, 0.01, 2)};
}

// Pressure (x2 Pa, no decimals with Hs_wave 0) and barometric height.
QVector<Column> pressureHeight(int at)
{
    return {f("P_Bar", at, Src::U16, 2, 0), f("H_Bar", at + 2, Src::I32, 0.01, 2)};
}

// Wave statistics and the spectrum block the record carries (shown under its clamped number).
QVector<Column> waveBlock(int at)
{
    // The statistics take 20 bytes, and the block number after them is expected as at most 31
    // whatever the record holds.
    QVector<Column> c = {f("Hs_wave", at, Src::U16, 0.01, 2), f("H_wave", at + 2, Src::U16, 0.01, 2),
                         f("T_wave", at + 4, Src::U16, 0.001, 3), f("T_wave_max", at + 6, Src::U16, 0.001, 3),
                         f("Wave_direct", at + 8, Src::U16, 0.01, 2), f("Wave_energy", at + 10, Src::U16, 0.01, 2),
                         f("a1", at + 12, Src::I16, 0.001, 3), f("b1", at + 14, Src::I16, 0.001, 3),
                         f("a2", at + 16, Src::I16, 0.001, 3), f("b2", at + 18, Src::I16, 0.001, 3),
                         {"Sync_byte", at + 20, Src::U8, 1, Scale::One, 0, Kind::Block, 0}};
    static const char *const kFreq[] = {"Freq_index_1", "Freq_index_2", "Freq_index_3", "Freq_index_4",
                                        "Freq_index_5", "Freq_index_6", "Freq_index_7", "Freq_index_8"};
    static const char *const kPsd[] = {"Wave_PSD_1", "Wave_PSD_2", "Wave_PSD_3", "Wave_PSD_4",
                                       "Wave_PSD_5", "Wave_PSD_6", "Wave_PSD_7", "Wave_PSD_8"};
    // Eight pairs of a two-byte frequency and a four-byte density, hence the step of 6. They start
    // 21 bytes in and end at 69, which is where the caller's next block begins: 72 + 69 = 141 in
    // format 66.
    for (int k = 0; k < 8; ++k)
        c << f(kFreq[k], at + 21 + 6 * k, Src::U16, 1e-4, 4) << f(kPsd[k], at + 23 + 6 * k, Src::U32, 1e-3, 3);
    return c;
}

QHash<int, Format> marineTables()
{
    QHash<int, Format> t;
    const QVector<Column> shockShot = {i("Shock", 24, Src::I16), i("Shot", 26, Src::I16)};
    // The calibrated block of format 3: attitude, rates, accelerations, field, shock and shot,
    // then temperature, input voltage and status word.
    const QVector<Column> calibrated = angles(0, 2) + rateTitles(sensors16(6, 4, 6, true)) + shockShot
        + statusVinp(28, "Vinp");
    // The same places as in the calibrated block, but read as raw codes, so format 15 needs no
    // scales.
    const QVector<Column> codes = {i("Gyro_X", 6, Src::I16), i("Gyro_Y", 8, Src::I16), i("Gyro_Z", 10, Src::I16),
                                   i("Acc_X", 12, Src::I16),  i("Acc_Y", 14, Src::I16),  i("Acc_Z", 16, Src::I16),
                                   i("Magn_X", 18, Src::I16), i("Magn_Y", 20, Src::I16), i("Magn_Z", 22, Src::I16)};
    t.insert(15, make(15, 52, angles(0, 2) + codes + shockShot + statusRaw(28) + tessaryHeave(34)
        + QVector<Column>{i("UP", 48, Src::U16), i("UT", 50, Src::U16)}));
    // 34 bytes of calibrated block, 14 of heave and 6 of pressure and height make the 54.
    t.insert(16, make(16, 54, calibrated + tessaryHeave(34) + pressureHeight(48)));
    t.insert(17, make(17, 34, angles(0, 2) + rateTitles(sensors16(6, 4, 6, true))
        + QVector<Column>{f("Altitude", 24, Src::I32, 0.01, 2)} + statusVinp(28, "Vinp")));
    // As in format 24, four words in place of three angles put the rest two bytes later; shifted
    // moves the shock and shot columns by the same two.
    t.insert(25, make(25, 56, QVector<Column>{f("Lk0", 0, Src::I16, 1e-4, 4), f("Lk1", 2, Src::I16, 1e-4, 4),
                                              f("Lk2", 4, Src::I16, 1e-4, 4), f("Lk3", 6, Src::I16, 1e-4, 4)}
        + rateTitles(sensors16(8, 4, 6, true)) + shifted(shockShot, 2) + statusVinp(30, "Vinp") + tessaryHeave(36)
        + pressureHeight(50)));
    // The shift of 18 is what the wider values add: 6 bytes for three angles and 12 for six rates
    // and accelerations. It puts shock at 24 + 18 = 42, right after the field codes.
    const QVector<Column> calibratedHR = QVector<Column>{f("Heading", 0, Src::I32, 0.001, 3), f("Pitch", 4, Src::I32, 0.001, 3),
                                                        f("Roll", 8, Src::I32, 0.001, 3)}
        + rateTitles(sensors32(12, 1e-5, 5, 1e-6, 6, 0)) + shifted(shockShot, 18) + statusVinp(46, "Vinp");
    t.insert(38, make(38, 72, calibratedHR + tessaryHeave(52) + pressureHeight(66)));
    t.insert(70, make(70, 72, calibratedHR + tessaryHeave(52) + pressureHeight(66)));
    // Words 24 and 26 carry the titles Reserved1 and Reserved2 in the wave formats, so the
    // calibrated block cannot be used as it stands.
    const QVector<Column> waveHead = angles(0, 2) + rateTitles(sensors16(6, 4, 6, true))
        + QVector<Column>{i("Reserved1", 24, Src::I16), i("Reserved2", 26, Src::I16)} + statusVinp(28, "Vinp");
    t.insert(54, make(54, 113, waveHead
        + QVector<Column>{f("Heave", 34, Src::I32, 0.01, 2), f("V_Heave", 38, Src::I16, 0.01, 2),
                          f("H_bar", 40, Src::I32, 0.01, 2)}
        + waveBlock(44)));
    // TS is printed in base 2 in this format, so the two info columns are written out instead of
    // coming from gnssInfo, which expects it in decimal.
    t.insert(66, make(66, 192, waveHead + positionHR(34, 9, 0.001, 3, 0.01, 2)
        + QVector<Column>{f("Heave", 66, Src::I32, 0.01, 2), f("V_Heave", 70, Src::I16, 0.01, 2)} + waveBlock(72)
        + gnssPvt(141, true, 9, 171)
        + QVector<Column>{i("GPS_Week", 175, Src::U16), b("TS", 177, Src::U8, 8), b("GNSS_info", 178, Src::U8, 8)}
        + anglesLatencies(177, 182) + QVector<Column>{i("New_GPS", 191, Src::U8)}));
    // The field codes have a fixed factor of 10 here and do not depend on the parameter file. With
    // 16-bit angles and 32-bit rates, shock and shot lie 12 bytes later than in the calibrated
    // block.
    t.insert(73, make(73, 80, angles(0, 2) + rateTitles(sensors32(6, 1e-5, 5, 1e-6, 6, 10)) + shifted(shockShot, 12)
        + statusVinp(40, "Vinp")
        + QVector<Column>{f("Heave", 46, Src::I32, 1e-4, 4), f("RemoteHeave", 50, Src::I32, 1e-4, 4),
                          f("V_Heave", 54, Src::I16, 1e-3, 3), f("Remote_V_Heave", 56, Src::I16, 1e-3, 3),
                          f("A_Heave", 58, Src::I16, 1e-3, 3), f("Remote_A_Heave", 60, Src::I16, 1e-3, 3),
                          f("Ro_tp_X", 62, Src::I16, 0.01, 2), f("Ro_tp_Y", 64, Src::I16, 0.01, 2),
                          f("Ro_tp_Z", 66, Src::I16, 0.01, 2), i("TCP_Target1", 68, Src::U8),
                          i("TCP_Target2", 69, Src::U8), i("TCP_Target1_Watchdog", 70, Src::I16),
                          i("TCP_Target2_Watchdog", 72, Src::I16)}
        + pressureHeight(74)));
    return t;
}

Column hex(const char *t, int off) { return {t, off, Src::U8, 1, Scale::One, 0, Kind::Hex, 0}; }
// A value printed in the general form: check allows for six significant digits instead of a fixed
// number of decimals, and reads the token up to the next blank.
Column g(const char *t, int off, Src s, double factor = 1) { return {t, off, s, factor, Scale::One, 0, Kind::General, 0}; }
// A double in radians, expected in degrees with two decimals.
Column deg(const char *t, int off) { return {t, off, Src::F64, 1, Scale::RadToDeg, 2, Kind::Fixed, 0}; }

// Float values of the MRU records, in the order of their titles.
QVector<Column> floats32(int at, std::initializer_list<std::pair<const char *, int>> titles)
{
    // The number beside each title is its count of decimals. Offsets are not given: each value is
    // four bytes after the one before it, so the list must name them without a gap.
    QVector<Column> c;
    for (const auto &t : titles) {
        c << f(t.first, at, Src::F32, 1, t.second);
        at += 4;
    }
    return c;
}

QHash<int, Format> externalTables()
{
    QHash<int, Format> t;
    // The values are packed, so the 16-bit words lie at odd offsets. A stored 100 in the first
    // byte is expected as 3.83.
    const QVector<Column> tss1 = {f("H_Acc", 0, Src::U8, 0.0383, 2), f("V_Acc", 1, Src::I16, 0.000625, 5),
                                  g("Heave", 3, Src::I16), f("Roll", 5, Src::I16, 0.01, 2),
                                  f("Pitch", 7, Src::I16, 0.01, 2)};
    t.insert(19, make(19, 9, tss1));
    t.insert(33, make(33, 12, tss1 + QVector<Column>{f("Heading", 9, Src::U16, 0.01, 2)}));
    // The Seatex recordings keep the combined record: status words, then doubles.
    const QVector<Column> seatex = {deg("Roll", 4), deg("Pitch", 12), g("Heave", 20, Src::F64),
                                    i("Timestamp", 28, Src::U32)};
    t.insert(34, make(34, 84, seatex));
    t.insert(71, make(71, 84, seatex));
    t.insert(52, make(52, 28, {g("Heave", 4, Src::F64), f("V_Heave", 12, Src::F64, 1, 2),
                               f("A_Heave", 20, Src::F64, 1, 2)}));
    t.insert(75, make(75, 20, {deg("Roll", 4), deg("Pitch", 12)}));
    QVector<Column> psmcc;
    const char *psmccTitles[] = {"Roll", "Pitch", "Yaw", "Surge", "Sway", "Heave", "V_Surge", "V_Sway", "V_Heave"};
    for (int k = 0; k < 9; ++k)
        psmcc << f(psmccTitles[k], 4 * k, Src::I32, 0.01, 2);
    // Stored in thousandths but printed with two decimals, so the text rounds: 1234 is 1.234 and
    // may read 1.23. check allows half a unit of the last printed decimal.
    psmcc << f("Acc_X", 36, Src::I32, 0.001, 2) << f("Acc_Y", 40, Src::I32, 0.001, 2) << f("Acc_Z", 44, Src::I32, 0.001, 2);
    t.insert(48, make(48, 48, psmcc));
    t.insert(50, make(50, 12, {f("Pitch", 0, Src::I32, 0.01, 2), f("Roll", 4, Src::I32, 0.01, 2),
                               f("Heading", 8, Src::I32, 0.01, 2)}));
    t.insert(49, make(49, 72, {f("Lat", 0, Src::I32, 1e-4, 4), f("Long", 4, Src::I32, 1e-4, 4), i("Alt", 8, Src::I32),
                               i("Height", 12, Src::I32), i("Year", 16, Src::I16), i("Month", 18, Src::I16),
                               i("Day", 20, Src::I16), i("Hour", 22, Src::I16), i("Minute", 24, Src::I16),
                               i("Second", 26, Src::I16), f("NS_vel", 28, Src::I32, 0.1, 1),
                               f("EW_vel", 32, Src::I32, 0.1, 1), f("Gnd_spd", 36, Src::I32, 0.1, 1),
                               i("Track_angle", 40, Src::I32), f("Roll", 44, Src::I32, 0.1, 1),
                               f("Pitch", 48, Src::I32, 0.1, 1), f("Heading", 52, Src::I32, 0.1, 1),
                               i("Mag_heading", 56, Src::I32), f("Roll_rate", 60, Src::I32, 0.1, 1),
                               f("Pitch_rate", 64, Src::I32, 0.1, 1), f("Heading_rate", 68, Src::I32, 0.1, 1)}));
    // Byte 1 has no column. Heave is a Fixed value with no decimals, so its text must have no
    // point.
    t.insert(55, make(55, 10, {hex("Status", 0), f("Roll", 2, Src::I16, 0.01, 2), f("Pitch", 4, Src::I16, 0.01, 2),
                               f("Heave", 6, Src::I16, 1, 0), f("Heading", 8, Src::U16, 0.01, 2)}));
    // The floats start at 3, and bytes 1 and 2 have no column. Nine of them end at 39, the
    // record's size; formats 65 and 68 have twelve and end them at 51.
    t.insert(56, make(56, 39, QVector<Column>{hex("Status", 0)}
        + floats32(3, {{"Roll", 5}, {"Pitch", 5}, {"PosMp1_D", 4}, {"AngRate_R", 5}, {"AngRate_P", 5},
                       {"VelMp1_D", 4}, {"AngAcc_R", 5}, {"AngAcc_P", 5}, {"AccMp_Df", 4}})));
    t.insert(65, make(65, 51, QVector<Column>{hex("Status", 0)}
        + floats32(3, {{"Roll", 5}, {"Pitch", 5}, {"Yaw", 5}, {"PosMonF", 4}, {"PosMonS", 4}, {"PosMonD", 4},
                       {"VelMonF", 4}, {"VelMonS", 4}, {"VelMonD", 4}, {"AccMonR", 4}, {"AccMonP", 4},
                       {"AccMonY", 4}})));
    t.insert(68, make(68, 55, QVector<Column>{hex("Status", 0)}
        + floats32(3, {{"Roll", 5}, {"Pitch", 5}, {"Yaw", 5}, {"VelAngR", 5}, {"VelAngP", 5}, {"VelAngY", 5},
                       {"VelMonF", 4}, {"VelMonS", 4}, {"VelMonD", 4}, {"AccMonF", 4}, {"AccMonS", 4},
                       {"AccMonD", 4}})
        + QVector<Column>{i("SampleTime.n", 51, Src::I32)}));
    t.insert(69, make(69, 39, QVector<Column>{hex("Status", 0)}
        + floats32(3, {{"Roll", 5}, {"Pitch", 5}, {"Yaw", 5}, {"PosMonF", 4}, {"PosMonS", 4}, {"PosMonD", 4},
                       {"VelMonF", 4}, {"VelMonS", 4}, {"VelMonD", 4}})));
    // These scales map the signed full range of a word on to ±180 degrees or ±630: a 16-bit angle
    // of 16384 is 90 degrees. The position uses 32 bits for the same ±180, so 2^30 is 90.
    const double navAngle = 180.0 / 32768.0;
    const double navRate = 630.0 / 32768.0;
    const double navPosition = 180.0 / 2147483648.0;
    // The height is in quarters with an offset of 100, taken off after the factor: a stored 1000
    // gives 250 - 100 = 150.00. Velocities count in 1/128, so 256 is 2.00.
    t.insert(64, make(64, 32, {f("Roll", 0, Src::I16, navAngle, 2), f("Pitch", 2, Src::I16, navAngle, 2),
                               f("Heading", 4, Src::I16, navAngle, 2), f("Gyro_X", 6, Src::I16, navRate, 3),
                               f("Gyro_Y", 8, Src::I16, navRate, 3), f("Gyro_Z", 10, Src::I16, navRate, 3),
                               f("V_n", 12, Src::I16, 1.0 / 128, 2), f("V_e", 14, Src::I16, 1.0 / 128, 2),
                               f("V_down", 16, Src::I16, 1.0 / 128, 2), f("Long_GNSS", 18, Src::I32, navPosition, 7),
                               f("Lat_GNSS", 22, Src::I32, navPosition, 7),
                               {"Alt_GNSS", 26, Src::U16, 0.25, Scale::Minus100, 2, Kind::Fixed, 0},
                               i("GPSITOW", 28, Src::U16), b("BIT_Status", 30, Src::U16, 16)}));
    // 2^30 counts stand for 100 here and for 360 in the next scale.
    const double spanAcc = 100.0 / 1073741824.0;
    const double spanGyro = 360.0 / 1073741824.0;
    // One title stands over three fields cut from the word at 17: a temperature from its upper
    // half, then byte 18 and byte 17 in base 2. They end 19, 9 and 0 characters before the title's
    // end. The accelerations and rates lie in the order Z, Y, X, and the text keeps that order.
    t.insert(45, make(45, 45, {i("TimeStatus", 0, Src::U8), i("GpsTime", 1, Src::U32), i("Week", 5, Src::U32),
                               f("Gps_IMU_Time", 9, Src::F64, 1, 9),
                               {"IMUStatus", 17, Src::I32, 1, Scale::ImuTemperature, 2, Kind::Fixed, -19},
                               {nullptr, 18, Src::U8, 1, Scale::One, 8, Kind::Bin, -9},
                               {nullptr, 17, Src::U8, 1, Scale::One, 8, Kind::Bin, 0},
                               f("Acc_Z", 21, Src::I32, spanAcc, 8), f("Acc_Y", 25, Src::I32, spanAcc, 8),
                               f("Acc_X", 29, Src::I32, spanAcc, 8), f("Gyro_Z", 33, Src::I32, spanGyro, 8),
                               f("Gyro_Y", 37, Src::I32, spanGyro, 8), f("Gyro_X", 41, Src::I32, spanGyro, 8)}));
    t.insert(67, make(67, 12, {f("Gyro_X", 0, Src::I16, 0.12288, 3), f("Gyro_Y", 2, Src::I16, 0.12288, 3),
                               f("Gyro_Z", 4, Src::I16, 0.12288, 3), f("Acc_X", 6, Src::I16, 0.000064, 5),
                               f("Acc_Y", 8, Src::I16, 0.000064, 5), f("Acc_Z", 10, Src::I16, 0.000064, 5)}));
    // The status is one byte but is printed ten digits wide, so the first two digits are zero.
    t.insert(78, make(78, 6, {b("Status0", 0, Src::U8, 10),
                              {"A_Rate", 2, Src::U16, 1, Scale::Triskel, 3, Kind::Fixed, 0},
                              {"B_Rate", 4, Src::U16, 1, Scale::Triskel, 3, Kind::Fixed, 0}}));
    return t;
}

// Gives the stored number as a double, before any factor. The bytes are copied because many
// offsets are not multiples of the value's size, and they are taken in the machine's own order,
// low byte first. The record must reach to the end of the column: its length is not looked at
// here. 64-bit values above 2^53 are rounded to the nearest double.
double raw(const QByteArray &r, const Column &c)
{
    const char *p = r.constData() + c.offset;
    switch (c.src) {
    // Without the cast a byte of 200 would be read as -56 where char is signed.
    case Src::U8: return quint8(*p);
    case Src::I16: { qint16 v; std::memcpy(&v, p, 2); return v; }
    case Src::U16: { quint16 v; std::memcpy(&v, p, 2); return v; }
    case Src::I32: { qint32 v; std::memcpy(&v, p, 4); return v; }
    case Src::U32: { quint32 v; std::memcpy(&v, p, 4); return v; }
    case Src::I64: { qint64 v; std::memcpy(&v, p, 8); return double(v); }
    case Src::U64: { quint64 v; std::memcpy(&v, p, 8); return double(v); }
    case Src::F32: { float v; std::memcpy(&v, p, 4); return double(v); }
    case Src::F64: { double v; std::memcpy(&v, p, 8); return v; }
    }
    return 0;
}

// Turns a column's bytes into the number the text should show. The factor is applied first and the
// scale second; two of the scales have a formula of their own and ignore the factor.
double value(const QByteArray &r, const Column &c, const Scales &s)
{
    // The temperature is the signed upper half of the word. Going through an unsigned type makes
    // the shift bring in zeros, and the cast to 16 bits then restores the sign: an upper half of 0
    // gives 25 degrees and one of 200 gives 26.13.
    if (c.scale == Scale::ImuTemperature)
        return qint16(quint32(qint32(raw(r, c))) >> 16) * 0.00565 + 25.0;
    // An unsigned word centred on 32768: 0 gives -200, 32768 gives 0 and 65535 gives 200. There
    // are 32768 steps below the centre and 32767 above, so each side needs its own divisor to
    // reach the full 200.
    if (c.scale == Scale::Triskel) {
        const double w = raw(r, c);
        return w <= 32768 ? (w - 32768) * 200.0 / 32768.0 : (w - 32768) * 200.0 / 32767.0;
    }
    double v = raw(r, c) * c.factor;
    switch (c.scale) {
    case Scale::RadToDeg: v *= 180.0 / M_PI; break;
    case Scale::Minus100: v -= 100.0; break;
    case Scale::ImuTemperature:
    case Scale::Triskel: break;
    // A stored 0 over a scale of 0 gives nan, and check then expects the text to say nan.
    case Scale::DivGyro: v /= s.gyro; break;
    case Scale::DivAcc: v /= s.acc; break;
    case Scale::MulMag: v *= s.mag; break;
    case Scale::One: break;
    }
    return v;
}

} // namespace

const Format &format3()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The status block at 28 is printed from its end: temperature at 32, voltage at 30, then the
    // status word.
    static const Format fmt{
        "format 3", 3, 34,
        QVector<Column>{f("Heading", 0, Src::U16, 0.01, 2), f("Pitch", 2, Src::I16, 0.01, 2), f("Roll", 4, Src::I16, 0.01, 2),
                        f("Rate_X", 6, Src::I16, 1, 4, Scale::DivGyro), f("Rate_Y", 8, Src::I16, 1, 4, Scale::DivGyro),
                        f("Rate_Z", 10, Src::I16, 1, 4, Scale::DivGyro), f("Acc_X", 12, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 14, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 16, Src::I16, 1, 6, Scale::DivAcc),
                        f("Magn_X", 18, Src::I16, 1, 1, Scale::MulMag), f("Magn_Y", 20, Src::I16, 1, 1, Scale::MulMag),
                        f("Magn_Z", 22, Src::I16, 1, 1, Scale::MulMag), i("Shock", 24, Src::I16), i("Shot", 26, Src::I16),
                        f("Temperature", 32, Src::I16, 0.1, 1), {"Vdd", 30, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(28, -2, 7)};
    return fmt;
}

const Format &format27()
{
    // There are no angles in this record, so the rates start at 0. The pressure is in the general
    // form and may therefore be rounded to six significant digits: 101324 still appears whole.
    static const Format fmt{
        "format 27", 27, 30,
        QVector<Column>{f("Rate_X", 0, Src::I16, 1, 4, Scale::DivGyro), f("Rate_Y", 2, Src::I16, 1, 4, Scale::DivGyro),
                        f("Rate_Z", 4, Src::I16, 1, 4, Scale::DivGyro), f("Acc_X", 6, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 8, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 10, Src::I16, 1, 6, Scale::DivAcc),
                        f("Magn_X", 12, Src::I16, 1, 1, Scale::MulMag), f("Magn_Y", 14, Src::I16, 1, 1, Scale::MulMag),
                        f("Magn_Z", 16, Src::I16, 1, 1, Scale::MulMag),
                        {"P_Bar", 18, Src::U16, 2, Scale::One, 0, Kind::General, 0},
                        i("Reserved1", 20, Src::I16), i("Reserved2", 22, Src::I16), f("Temperature", 28, Src::I16, 0.1, 1),
                        {"Vinp", 26, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(24, -2, 7)};
    return fmt;
}

const Format &format77()
{
    // The field codes use a fixed factor of 10 and the other sensor values fixed factors as well,
    // so the parameter file's scales play no part. The last column ends at byte 90 of the 100.
    static const Format fmt{
        "format 77", 77, 100,
        QVector<Column>{f("Heading", 0, Src::I32, 0.001, 3), f("Pitch", 4, Src::I32, 0.001, 3), f("Roll", 8, Src::I32, 0.001, 3),
                        f("Rate_X", 12, Src::I32, 1e-5, 5), f("Rate_Y", 16, Src::I32, 1e-5, 5), f("Rate_Z", 20, Src::I32, 1e-5, 5),
                        f("Acc_X", 24, Src::I32, 1e-6, 6), f("Acc_Y", 28, Src::I32, 1e-6, 6), f("Acc_Z", 32, Src::I32, 1e-6, 6),
                        f("Magn_X", 36, Src::I16, 10, 1), f("Magn_Y", 38, Src::I16, 10, 1), f("Magn_Z", 40, Src::I16, 10, 1),
                        i("Shock", 42, Src::I16), i("Shot", 44, Src::I16), f("Temperature", 50, Src::I16, 0.1, 1),
                        {"Vdd", 48, Src::U16, 1, Scale::One, 3, Kind::Voltage, 0}}
            + uswColumns(46, -2, 7)
            + QVector<Column>{f("Air_Speed", 52, Src::I16, 0.01, 2), f("N_Wind", 54, Src::I16, 0.01, 2),
                              f("E_Wind", 56, Src::I16, 0.01, 2), f("N_Wind_STD", 58, Src::U16, 0.01, 2),
                              f("E_Wind_STD", 60, Src::U16, 0.01, 2), f("Ext_Lat", 62, Src::I32, 1e-7, 7),
                              f("Ext_Long", 66, Src::I32, 1e-7, 7), f("Ext_Alt", 70, Src::I32, 0.001, 3),
                              f("Ext_Lat_STD", 74, Src::U16, 0.01, 2), f("Ext_Long_STD", 76, Src::U16, 0.01, 2),
                              f("Ext_Alt_STD", 78, Src::U16, 0.01, 2), f("Ext_Pos_Latency", 80, Src::U16, 0.001, 3),
                              f("Ext_Heading", 82, Src::U16, 0.01, 2), f("Ext_Heading_STD", 84, Src::U16, 0.01, 2),
                              f("Ext_Heading_Latency", 86, Src::U16, 0.001, 3),
                              {"New_Aiding_Data", 88, Src::U16, 1, Scale::One, 16, Kind::Bin, 0}}};
    return fmt;
}

// The values start at 7, after the count and the six ids, and their 26 bytes bring the record to
// 33. The table fits this one choice and order of items alone; another selection moves the
// offsets. The status fields end 9 before and exactly at the title's end, unlike the -2 and 7 of
// the fixed formats.
const Format &uddTimeAttitudeSensorsStatus()
{
    // Count, six ids, then the items: time 4 bytes, attitude 6, gyro 6, accelerometer 6,
    // temperature 2, status word 2.
    static const Format fmt{
        "user-defined data", 46, 33,
        QVector<Column>{i("GPS_INS_Time_Round", 7, Src::U32), f("Heading", 11, Src::U16, 0.01, 2),
                        f("Pitch", 13, Src::I16, 0.01, 2), f("Roll", 15, Src::I16, 0.01, 2),
                        f("Gyro_X", 17, Src::I16, 1, 5, Scale::DivGyro), f("Gyro_Y", 19, Src::I16, 1, 5, Scale::DivGyro),
                        f("Gyro_Z", 21, Src::I16, 1, 5, Scale::DivGyro), f("Acc_X", 23, Src::I16, 1, 6, Scale::DivAcc),
                        f("Acc_Y", 25, Src::I16, 1, 6, Scale::DivAcc), f("Acc_Z", 27, Src::I16, 1, 6, Scale::DivAcc),
                        f("Temperature", 29, Src::I16, 0.1, 1)}
            + uswColumns(31, -9, 0)};
    return fmt;
}

const Format &vapkGyroAccHr()
{
    // The values start at 1, after a leading byte that has no column, so none of these 32-bit
    // words is aligned.
    static const Format fmt{
        "VAPK 0xAC", 74, 25,
        QVector<Column>{f("Gyro_X_HR", 1, Src::I32, 1e-5, 5), f("Gyro_Y_HR", 5, Src::I32, 1e-5, 5),
                        f("Gyro_Z_HR", 9, Src::I32, 1e-5, 5), f("Acc_X_HR", 13, Src::I32, 1e-6, 6),
                        f("Acc_Y_HR", 17, Src::I32, 1e-6, 6), f("Acc_Z_HR", 21, Src::I32, 1e-6, 6)}};
    return fmt;
}

// Looks the format up in tables built once, on the first call. The hash is never changed
// afterwards, so the returned reference stays good. An unknown number gives a format with no name
// and no columns instead of a failure, so a caller should ask for numbers from telvFormats.
const Format &telvFormat(int format)
{
    static const QHash<int, Format> tables = telvTables();
    static const Format none{QString(), 0, 0, {}};
    auto it = tables.constFind(format);
    return it != tables.constEnd() ? *it : none;
}

const Format &marineFormat(int format)
{
    // Kept apart from the other families' tables, so a number of another family gives the empty
    // format here.
    static const QHash<int, Format> tables = marineTables();
    static const Format none{QString(), 0, 0, {}};
    auto it = tables.constFind(format);
    return it != tables.constEnd() ? *it : none;
}

QVector<int> marineFormats()
{
    // Must name the keys of marineTables: a format added there but not here is missed by whoever
    // walks this list, and one named here alone gives the empty format.
    return {15, 16, 17, 25, 38, 54, 66, 70, 73};
}

const Format &externalFormat(int format)
{
    static const QHash<int, Format> tables = externalTables();
    static const Format none{QString(), 0, 0, {}};
    auto it = tables.constFind(format);
    return it != tables.constEnd() ? *it : none;
}

QVector<int> externalFormats()
{
    // The keys of externalTables, to be kept in step with it.
    return {19, 33, 34, 71, 52, 75, 48, 50, 49, 55, 56, 65, 68, 69, 64, 45, 67, 78};
}

QVector<int> telvFormats()
{
    // The keys of telvTables. Formats with a function of their own, such as 3, 27 and 77, are not
    // among them.
    return {11, 12, 13, 14, 20, 21, 24, 29, 30, 31, 32, 36, 37, 40, 42, 43, 51, 53};
}

Scales scalesOfParameterFile(const QByteArray &prm)
{
    // Joins two bytes, low one first: 20 4e in hexadecimal is 20000. The casts keep a byte above
    // 127 from turning negative before the two are joined.
    auto u16 = [&](int off) { return double(quint8(prm.at(off)) | (quint8(prm.at(off + 1)) << 8)); };
    Scales s;
    // The last scale is the word at 2258, so 2260 bytes are the least that hold all three. A
    // shorter file leaves the scales at their initial values.
    if (prm.size() >= 2260) {
        s.gyro = u16(2254);
        s.acc = u16(2256);
        s.mag = u16(2258);
    }
    return s;
}

// Compares the text of an export with its records in three steps: the titles, the place of each
// value in its line, and then the value. It stops at the first difference and says which line and
// column it is in. The lines must be in the records' order from the first one on, because a
// voltage can depend on earlier records.
QString check(const Format &fmt, const Scales &scales, const QString &header, const QStringList &lines,
              const QVector<QByteArray> &records)
{
    // Title ends in the header; "USW (L/H)" is one title with a blank inside.
    static const QRegularExpression titleRe(QStringLiteral("USW \\(L/H\\)|\\S+"));
    QStringList titles;
    QVector<int> titleEnds;
    for (auto it = titleRe.globalMatch(header); it.hasNext();) {
        const auto m = it.next();
        titles << m.captured();
        // The place just past the title's last character; values are right-aligned to it.
        titleEnds << int(m.capturedEnd());
    }
    QStringList expectedTitles;
    QVector<int> valueEnds;
    for (const Column &c : fmt.columns) {
        if (c.title)
            expectedTitles << QString::fromLatin1(c.title);
        // The index of the latest title so far, so a column without one is measured from the title
        // before it. Too few titles in the header give -1 here, which is never used: the
        // comparison below fails first.
        const int t = int(expectedTitles.size()) - 1;
        valueEnds << (t >= 0 && t < titleEnds.size() ? titleEnds[t] + c.endDelta : -1);
    }
    if (titles != expectedTitles)
        return QStringLiteral("%1: titles %2, expected %3").arg(fmt.name, titles.join('|'), expectedTitles.join('|'));
    if (lines.size() != records.size())
        return QStringLiteral("%1: %2 lines for %3 records").arg(fmt.name).arg(lines.size()).arg(records.size());

    // The last voltage of each kind, carried from record to record; 0 is expected until a record
    // brings one.
    double voltage = 0;
    double inputVoltage = 0;
    for (int r = 0; r < records.size(); ++r) {
        // A value wider than its field is written whole, with no blank before the next one, so
        // the line is read column by column in each column's form; such a value pushes every
        // later one on by its excess, and every other value ends where its title's does.
        const QString &line = lines[r];
        // pos is where reading has got to, and end is where the current value should end. They are
        // kept apart so that a value too far left or right shows as a difference.
        int pos = 0;
        int end = 0;
        // Views into the line: a record's tokens cost no copies.
        QVarLengthArray<QStringView, 64> tokens;
        for (int k = 0; k < fmt.columns.size(); ++k) {
            const Column &c = fmt.columns[k];
            while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
                ++pos;
            const int start = pos;
            auto digits = [&] {
                while (pos < line.size() && line.at(pos).isDigit())
                    ++pos;
            };
            if (c.kind == Kind::Bin) {
                // Taken by width, not up to a blank, so two base-2 fields with nothing between
                // them are still told apart.
                pos = qMin(int(line.size()), pos + c.decimals);
            } else if (c.kind == Kind::Hex) {
                // Lower-case digits only: a capital ends the token, and the line then fails.
                while (pos < line.size() && QByteArrayView("0123456789abcdef").contains(line.at(pos).toLatin1()))
                    ++pos;
            } else if (c.kind == Kind::General || QStringView(line).mid(pos, 3) == QLatin1String("nan")) {
                while (pos < line.size() && line.at(pos) != QLatin1Char(' '))
                    ++pos;
            } else {
                if (pos < line.size() && line.at(pos) == QLatin1Char('-'))
                    ++pos;
                digits();
                // Takes the point and exactly the column's decimals, which is what splits values
                // that touch: with four decimals, 123.4567-12.34 is cut before the minus sign.
                if ((c.kind == Kind::Fixed || c.kind == Kind::Voltage || c.kind == Kind::InputVoltage) && c.decimals > 0
                    && pos < line.size() && line.at(pos) == QLatin1Char('.'))
                    pos = qMin(int(line.size()), pos + 1 + c.decimals);
            }
            // Nothing was read: the line has ended early, or a character stands there that this
            // kind of column cannot start with.
            if (pos == start)
                return QStringLiteral("%1 line %2: no value %3 of %4: %5")
                    .arg(fmt.name).arg(r + 1).arg(k + 1).arg(fmt.columns.size()).arg(line);
            const int step = valueEnds[k] - (k > 0 ? valueEnds[k - 1] : 0);
            // Moves on by the distance between the two titles' ends, or by the value's width when
            // that is larger. With ends at 10 and 20 and a second value 12 wide, it must end at
            // 22, and the values after it are expected 2 further right as well.
            end += qMax(step, pos - start);
            tokens.append(QStringView(line).mid(start, pos - start));
            if (pos != end)
                return QStringLiteral("%1 line %2 column %3 (%4): ends at %5, expected at %6 (its title's end %7)")
                    .arg(fmt.name).arg(r + 1).arg(k + 1).arg(tokens.last()).arg(pos).arg(end).arg(valueEnds[k]);
        }
        // Trailing blanks are accepted, but anything else means a value with no column.
        if (!QStringView(line).mid(pos).trimmed().isEmpty())
            return QStringLiteral("%1 line %2: more than %3 values: %4").arg(fmt.name).arg(r + 1).arg(fmt.columns.size()).arg(line);
        for (int k = 0; k < fmt.columns.size(); ++k) {
            const Column &c = fmt.columns[k];
            const QStringView tok = tokens[k];
            // Made only for a failure's message: a QString per checked value is most of the check's cost.
            const auto where = [&] {
                return QStringLiteral("%1 line %2 column %3 (%4)").arg(fmt.name).arg(r + 1).arg(k + 1).arg(tok);
            };
            double expected;
            if (c.kind == Kind::Voltage) {
                const quint16 w = quint16(raw(records[r], c));
                // The top two bits say what the other 14 hold: 0 is hundredths and 1 is
                // thousandths, so 1200 is 12.00 and 0x4000 + 3300 is 3.300. With 2 or 3 the word
                // holds no voltage, and the last one stands.
                if ((w >> 14) == 0)
                    voltage = (w & 0x3FFF) / 100.0;
                else if ((w >> 14) == 1)
                    voltage = (w & 0x3FFF) / 1000.0;
                expected = voltage;
            } else if (c.kind == Kind::InputVoltage) {
                const quint16 w = quint16(raw(records[r], c));
                // Thousandths are not taken here: a word marked 1 leaves the last value in place,
                // unlike in the case above.
                if ((w >> 14) == 0)
                    inputVoltage = (w & 0x3FFF) / 100.0;
                expected = inputVoltage;
            } else if (c.kind == Kind::Block) {
                expected = qMin(raw(records[r], c), 31.0);
            } else if (c.kind == Kind::Letter) {
                const double v = raw(records[r], c);
                // The text has three forms, so all stored values but 0 and 1 are expected as 2.
                expected = v == 0 || v == 1 ? v : 2;
            } else {
                expected = value(records[r], c, scales);
            }
            bool ok = false;
            switch (c.kind) {
            case Kind::Bin: {
                const qulonglong v = tok.toULongLong(&ok, 2);
                // The length is checked as well as the value, since a field without its leading
                // zeros would still parse to the right number.
                if (!ok || tok.size() != c.decimals || double(v) != expected)
                    return where() + QStringLiteral(": expected %1 in base 2").arg(expected);
                break;
            }
            case Kind::Hex: {
                const qulonglong v = tok.toULongLong(&ok, 16);
                if (!ok || double(v) != expected)
                    return where() + QStringLiteral(": expected %1 in base 16").arg(expected);
                break;
            }
            case Kind::Int:
            case Kind::Letter:
            case Kind::Block: {
                const qlonglong v = tok.toLongLong(&ok);
                // Comparing as doubles is exact here, as these columns come from at most 32 bits.
                if (!ok || double(v) != expected)
                    return where() + QStringLiteral(": expected %1").arg(expected);
                break;
            }
            case Kind::General: {
                const double v = tok.toDouble(&ok);
                // One unit of the sixth significant digit: for 123.456 it is 10^(2 - 5) = 0.001,
                // so the text may be off by 0.0005. The logarithm of 0 does not exist, so a zero
                // must be matched exactly.
                const double unit = expected == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 5);
                if (!ok || std::fabs(v - expected) > 0.5 * unit * 1.0000001)
                    return where() + QStringLiteral(": expected %1").arg(expected, 0, 'g', 12);
                break;
            }
            case Kind::Fixed:
            case Kind::Voltage:
            case Kind::InputVoltage: {
                // nan compares unequal to everything, so it needs its own test before the
                // tolerance.
                if (std::isnan(expected)) {
                    if (tok != QLatin1String("nan"))
                        return where() + QStringLiteral(": expected nan");
                    break;
                }
                const double v = tok.toDouble(&ok);
                const int dot = int(tok.indexOf('.'));
                // The number of decimals must match exactly: 12.5 in a column of two decimals
                // fails although its value is right.
                const int decimals = dot < 0 ? 0 : int(tok.size()) - dot - 1;
                // Half a unit of the last decimal, and a hair for the float fields' own rounding.
                const double half = 0.5 * std::pow(10.0, -c.decimals);
                // Values beyond 2^53 units carry the double's own spacing as well.
                if (!ok || decimals != c.decimals
                    || std::fabs(v - expected) > half * 1.000001 + 1e-9 + std::fabs(expected) * 1e-15)
                    return where() + QStringLiteral(": expected %1").arg(expected, 0, 'f', c.decimals + 3);
                break;
            }
            }
        }
    }
    // Empty means that titles, places and values all agree; with no records, the titles alone were
    // compared.
    return QString();
}

} // namespace readback
