/*
 * Feeds encoded items to UddItemFactory and UddDecoder and checks the record bytes and the texts
 * that come out. Tables pair an item's bytes with its expected headings, values and record fields;
 * the expected record is a patterned one with just those fields written over it, so a stray write
 * shows up too. The same cases serve single items made by the factory and one packet with an item
 * of every id. Other tests decode into a record that already holds data, where order matters
 * because some items share fields and others fill one part of an array.
 */
#include "udditemcheck.h"

#include "decoding/p_data.h"
#include "udd/udd_variable.h"
#include "udd/uddcatalog.h"
#include "udd/udddecoder.h"
#include "udd/udditemfactory.h"
#include "udd/udditemlist.h"
#include "udd/uddtableitem.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QTest>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// Items of the aiding, GNSS and wave categories: their fields in the record, their texts, the
// fields two items share, the spectra that arrive in pieces, and a packet holding all of them.

namespace {

using udditemcheck::col;
using udditemcheck::cols;
using udditemcheck::hex;
using udditemcheck::patterned;
using udditemcheck::sameBytes;

// One record field with the bytes it must hold after an item was decoded.
struct FieldValue
{
    const char *name = nullptr;
    std::size_t offset = 0;
    // The value as it lies in memory, so the comparison is exact to the last bit, with no
    // tolerance for rounding.
    QByteArray bytes;
};

// T sets how many bytes are compared. FV takes it from the declared type of the member and so
// converts the value to that type first; where T is deduced instead, as in spectrumFields(), the
// argument must already have the type of the field.
template <typename T>
FieldValue fieldValue(const char *name, std::size_t offset, T value)
{
    FieldValue f;
    f.name = name;
    f.offset = offset;
    f.bytes.resize(int(sizeof(T)));
    std::memcpy(f.bytes.data(), &value, sizeof(T));
    return f;
}

// The member expression may index an array (dvl[6], waveSpectrum[5][0][1]).
#define FV(member, value)                                                                       \
    fieldValue<std::remove_cv_t<std::remove_reference_t<decltype(std::declval<P_Data &>().member)>>>( \
        #member, offsetof(P_Data, member), value)

using Fields = QVector<FieldValue>;

// One item: its bytes, the texts it must show and the record fields it must write.
struct ItemCase
{
    const char *tag = nullptr;
    quint8 id = 0;
    QByteArray bytes;
    // The expected texts are compared whole, including the blanks that pad each column.
    QString names;
    QString values;
    // Empty when the item shows its values but must leave the record as it was.
    Fields fields;
};

using Cases = QVector<ItemCase>;

} // namespace

// These macros specialize a Qt template and must stand at global scope, so the unnamed namespace
// is closed before them and opened again after them.
Q_DECLARE_METATYPE(ItemCase)
Q_DECLARE_METATYPE(Fields)

namespace {

QByteArray le8(int v)
{
    return QByteArray(1, char(quint8(v)));
}

// Keeps the low 16 bits, lowest byte first. -12345 becomes 0xCFC7, stored as C7 CF; -1 and 65535
// both give FF FF, so one helper serves signed and unsigned fields.
QByteArray le16(qint64 v)
{
    QByteArray b;
    for (int i = 0; i < 2; ++i)
        b.append(char(quint8(quint64(v) >> (8 * i))));
    return b;
}

// The 64-bit parameter takes negative values as well as unsigned ones up to 0xFFFFFFFF. -1000
// gives 18 FC FF FF, the bytes spelled out in the first odometer case.
QByteArray le32(qint64 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(quint8(quint64(v) >> (8 * i))));
    return b;
}

QByteArray le64(qint64 v)
{
    QByteArray b;
    for (int i = 0; i < 8; ++i)
        b.append(char(quint8(quint64(v) >> (8 * i))));
    return b;
}

// Writes the fields in list order, so of two entries for the same bytes the later one remains.
// everyIdThroughDecoder() builds on this to follow the order of the packet.
void apply(P_Data &record, const Fields &fields)
{
    for (const FieldValue &f : fields)
        std::memcpy(reinterpret_cast<char *>(&record) + f.offset, f.bytes.constData(),
                    std::size_t(f.bytes.size()));
}

// Empty when the records are byte-identical, else where they first differ.
QString difference(const P_Data &actual, const P_Data &expected, const Fields &fields)
{
    const auto *a = reinterpret_cast<const unsigned char *>(&actual);
    const auto *e = reinterpret_cast<const unsigned char *>(&expected);
    // The whole record is scanned, not just the listed fields, because a write outside the item's
    // own fields must fail as well. The list serves to name the place of the first difference.
    for (std::size_t i = 0; i < sizeof(P_Data); ++i) {
        if (a[i] == e[i])
            continue;
        for (const FieldValue &f : fields) {
            if (i >= f.offset && i < f.offset + std::size_t(f.bytes.size()))
                return QStringLiteral("field %1 differs at record byte %2").arg(f.name).arg(i);
        }
        return QStringLiteral("record byte %1 changed, no item field lies there").arg(i);
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Aiding and external data

Cases aidingCases()
{
    Cases c;
    // -1000 counts of 0.001 give -1.000; the row after it takes the largest signed 32-bit count.
    c.append({"odometer -1 m", 96, hex("18FCFFFF"), col("Odometer"), col("-1.000"),
              {FV(odometer, -1.0)}});
    c.append({"odometer largest", 96, le32(2147483647), col("Odometer"), col("2147483.647"),
              {FV(odometer, 2147483647 * 0.001)}});
    c.append({"air speed", 97, le16(12345), col("Air_Speed"), col("123.45"),
              {FV(airSpeed, 123.45f)}});
    c.append({"air speed negative", 97, le16(-12345), col("Air_Speed"), col("-123.45"),
              {FV(airSpeed, -123.45f)}});
    // The same bits read by sign: FFFF is -1 in the two speeds, giving -0.01, and 65535 in the two
    // deviations, giving 655.35.
    c.append({"wind all bits set", 98, hex("FFFFFFFFFFFFFFFF"),
              cols({"N_Wind", "E_Wind", "N_Wind_STD", "E_Wind_STD"}),
              cols({"-0.01", "-0.01", "655.35", "655.35"}),
              {FV(windNorth, -0.01f), FV(windEast, -0.01f), FV(windNorthStd, 655.35f),
               FV(windEastStd, 655.35f)}});
    // The coordinates are written as raw count times scale. A literal such as 55.7512345 may
    // differ from that product in its last bit, and the comparison is made byte by byte.
    c.append({"external position", 99,
              le32(557512345) + le32(-376123456) + le32(123456) + le16(150) + le16(250)
                  + le16(65535) + le16(1500),
              cols({"Ext_Lat", "Ext_Long", "Ext_Alt", "Ext_Lat_STD", "Ext_Long_STD",
                    "Ext_Alt_STD", "Latency"}),
              cols({"55.7512345", "-37.6123456", "123.456", "1.50", "2.50", "655.35", "1.500"}),
              {FV(extLat, 557512345 * 1e-7), FV(extLon, -376123456 * 1e-7),
               FV(extAlt, 123456 * 0.001), FV(extLatStd, 1.5f), FV(extLonStd, 2.5f),
               FV(extAltStd, 655.35f), FV(extPosLatency, 1.5f)}});
    // -32768 and 32768 have the same two bytes, 00 80. The sign of the field type alone tells the
    // shift of -327.68 from its deviation of 327.68.
    c.append({"doppler shift", 100,
              le32(-1) + le32(1800000000) + le32(-5) + le16(-32768) + le16(32768),
              cols({"Loc_Lat", "Loc_Long", "Loc_Alt", "Dopp_Shift", "Dopp_Shift_STD"}),
              cols({"-0.0000001", "180.0000000", "-0.005", "-327.68", "327.68"}),
              {FV(locLat, -1 * 1e-7), FV(locLon, 1800000000 * 1e-7), FV(locAlt, -5 * 0.001),
               FV(dopplerShift, -327.68f), FV(dopplerShiftStd, 327.68f)}});
    // Shown as 16 binary digits in a column of 20, hence the four leading blanks.
    c.append({"new aiding data 5", 101, hex("0500"), col("New_Aiding_Data"),
              QStringLiteral("    0000000000000101"), {FV(newAidingData, quint16(5))}});
    // 01 80 is 0x8001, low byte first. Read in the wrong byte order it would be 0x0180 and show
    // bits 8 and 7.
    c.append({"new aiding data bits 15 and 0", 101, hex("0180"), col("New_Aiding_Data"),
              QStringLiteral("    1000000000000001"), {FV(newAidingData, quint16(0x8001))}});
    // Two scales in one item: the angles count in steps of 0.01 and the latency in steps of 0.001,
    // so 65535 reads 65.535 here.
    c.append({"heading external", 102, le16(35999) + le16(1) + le16(65535),
              cols({"Ext_Heading", "Ext_Heading_STD", "Ext_Heading_Lat"}),
              cols({"359.99", "0.01", "65.535"}),
              {FV(extHeading, 359.99f), FV(extHeadingStd, 0.01f),
               FV(extHeadingLatency, 65.535f)}});
    const QString dvlNames = cols({"Starboard_Vel", "Forward_Vel", "Mast_Vel",
                                   "Starboard_Vel_STD", "Forward_Vel_STD", "Mast_Vel_STD",
                                   "Vel_Latency", "Pressure"});
    // 18 bytes that the DVL cases share: three signed 32-bit velocities and three unsigned 16-bit
    // deviations, all in steps of 0.001. Each case adds two bytes of latency and four of pressure.
    const QByteArray dvlVelocities =
        le32(-1500) + le32(2000) + le32(0) + le16(10) + le16(20) + le16(65535);
    const Fields dvlVelocityFields = {FV(dvl[0], -1.5f), FV(dvl[1], 2.0f), FV(dvl[2], 0.0f),
                                      FV(dvl[3], 0.01f), FV(dvl[4], 0.02f), FV(dvl[5], 65.535f)};
    // The latency stays a count of milliseconds; the pressure is ten times its raw value.
    c.append({"DVL latency 1000 ms, pressure 10 Pa", 103,
              dvlVelocities + hex("E803") + hex("01000000"), dvlNames,
              cols({"-1.500", "2.000", "0.000", "0.010", "0.020", "65.535", "1000", "10"}),
              dvlVelocityFields + Fields{FV(dvl[6], 1000.0f), FV(dvlStatus, qint32(10))}});
    // 429496729 x 10 = 4294967290 still fits 32 bits; the signed field holds its bits, -6.
    c.append({"DVL largest exact pressure", 103, dvlVelocities + le16(0) + le32(429496729),
              dvlNames,
              cols({"-1.500", "2.000", "0.000", "0.010", "0.020", "65.535", "0", "4294967290"}),
              dvlVelocityFields
                  + Fields{FV(dvl[6], 0.0f), FV(dvlStatus, qint32(-6))}});
    // 429496730 x 10 = 4294967300 = 2^32 + 4: the low 32 bits are 4.
    c.append({"DVL pressure product past 32 bits", 103,
              dvlVelocities + le16(65535) + le32(429496730), dvlNames,
              cols({"-1.500", "2.000", "0.000", "0.010", "0.020", "65.535", "65535", "4"}),
              dvlVelocityFields + Fields{FV(dvl[6], 65535.0f), FV(dvlStatus, qint32(4))}});
    // 0xFFFFFFFF x 10 = 0x9FFFFFFF6: the low 32 bits are 0xFFFFFFF6 = 4294967286.
    c.append({"DVL pressure all bits set", 103, dvlVelocities + le16(1) + le32(0xFFFFFFFFll),
              dvlNames,
              cols({"-1.500", "2.000", "0.000", "0.010", "0.020", "65.535", "1", "4294967286"}),
              dvlVelocityFields + Fields{FV(dvl[6], 1.0f), FV(dvlStatus, qint32(-10))}});
    // Six signed bytes and one unsigned. 9C, 7F and 80 are -100, 127 and -128; times 0.0002 they
    // give the gyro values -0.0200, 0.0254 and -0.0256. The accelerometer values use a step of
    // 0.00002, and the last byte, FF, stays 255.
    c.append({"sensors bias external", 104, hex("9C7F809C7F01FF"),
              cols({"Ext_GyroBiasX", "Ext_GyroBiasY", "Ext_GyroBiasZ", "Ext_AccelBiasX",
                    "Ext_AccelBiasY", "Ext_AccelBiasZ", "Ext_Reserved"}),
              cols({"-0.0200", "0.0254", "-0.0256", "-0.00200", "0.00254", "0.00002", "255"}),
              {FV(extSensorBias[0], -0.02f), FV(extSensorBias[1], 0.0254f),
               FV(extSensorBias[2], -0.0256f), FV(extSensorBias[3], -0.002f),
               FV(extSensorBias[4], 0.00254f), FV(extSensorBias[5], 0.00002f),
               FV(extSensorBiasFlags, quint8(255))}});
    c.append({"pitch and roll external", 105, le16(-9000) + le16(18000),
              cols({"Ext_Pitch", "Ext_Roll"}), cols({"-90.00", "180.00"}),
              {FV(extPitch, -90.0f), FV(extRoll, 180.0f)}});
    // Signed 16-bit counts of 0.001, so the limits of the type, 32767 and -32768, read 32.767 and
    // -32.768.
    c.append({"antennas", 106,
              le16(1000) + le16(-1000) + le16(32767) + le16(-32768) + le16(0) + le16(1),
              cols({"Prim.Ant_Right", "Prim.Ant_Forward", "Prim.Ant_Up", "Sec.Ant_Right",
                    "Sec.Ant_Forward", "Sec.Ant_Up"}),
              cols({"1.000", "-1.000", "32.767", "-32.768", "0.000", "0.001"}),
              {FV(antennaPosition[0], 1.0f), FV(antennaPosition[1], -1.0f),
               FV(antennaPosition[2], 32.767f), FV(antennaPosition[3], -32.768f),
               FV(antennaPosition[4], 0.0f), FV(antennaPosition[5], 0.001f)}});
    // The pressure is twice its raw value: 65535 x 2 = 131070 no longer fits 16 bits, so the
    // product must be formed and stored in a wider type.
    c.append({"ambient air, pressure all bits set", 107, le16(-123) + le32(123456) + hex("FFFF"),
              cols({"AAD_Temperature", "AAD_Altitude", "AAD_Pressure"}),
              cols({"-12.3", "1234.56", "131070"}),
              {FV(ambientAir[0], -12.3f), FV(ambientAir[1], 1234.56f),
               FV(ambientAirWord, qint32(131070))}});
    // 21474836.47 m has no single of its own: the nearest is 21474836, and the text shows it.
    c.append({"ambient air altitude rounded to a single", 107,
              le16(32767) + le32(2147483647) + le16(1),
              cols({"AAD_Temperature", "AAD_Altitude", "AAD_Pressure"}),
              cols({"3276.7", "21474836.00", "2"}),
              {FV(ambientAir[0], 3276.7f), FV(ambientAir[1], 21474836.0f),
               FV(ambientAirWord, qint32(2))}});
    // The headings are the same as two of item 99, but the values go to extAltitude and
    // extAltitudeStd, not to extAlt and extAltStd.
    c.append({"altitude external", 108, le32(-2500) + le16(123), cols({"Ext_Alt", "Ext_Alt_STD"}),
              cols({"-2.500", "1.23"}),
              {FV(extAltitude, -2500 * 0.001), FV(extAltitudeStd, 1.23f)}});
    c.append({"date", 109, hex("0E0CE907"), cols({"Day", "Month", "Year"}),
              cols({"14", "12", "2025"}),
              {FV(dateDay, quint8(14)), FV(dateMonth, quint8(12)), FV(dateYear, quint16(2025))}});
    return c;
}

// ---------------------------------------------------------------------------------------------
// GNSS position, velocity and accuracy

Cases gnssMeasurementCases()
{
    Cases c;
    // Raw values are neither clamped nor wrapped: -2147483648 x 1e-7 is shown and stored as
    // -214.7483648, although no latitude lies there.
    c.append({"position extremes", 48, le32(-2147483648ll) + le32(2147483647) + le32(-1),
              QStringLiteral("       Latitude_GNSS      Longitude_GNSS       Altitude_GNSS"),
              cols({"-214.7483648", "214.7483647", "-0.01"}),
              {FV(gnssLat, -2147483648.0 * 1e-7), FV(gnssLon, 2147483647 * 1e-7),
               FV(gnssHeight, -1 * 0.01)}});
    // Writes the same three fields as item 48 in finer steps: 1e-9 against 1e-7 for the angles,
    // 0.001 against 0.01 for the height. sharedFieldsLaterItemWins() covers packets that hold
    // both.
    c.append({"position HR", 49, le64(-1) + le64(1234567890123ll) + le32(123456),
              cols({"Latitude_GNSS_HR", "Longitude_GNSS_HR", "Altitude_GNSS_HR"}),
              cols({"-0.000000001", "1234.567890123", "123.456"}),
              {FV(gnssLat, -1 * 1e-9), FV(gnssLon, 1234567890123.0 * 1e-9),
               FV(gnssHeight, 123456 * 0.001)}});
    // The track is unsigned and is not folded into 0 to 360: 65535 stays 655.35. The speeds around
    // it are signed.
    c.append({"velocity", 50, le32(-1) + le16(65535) + le32(250),
              cols({"HorizontalSpeed", "TrackOverGround", "VerticalSpeed"}),
              cols({"-0.01", "655.35", "2.50"}),
              {FV(gnssHorSpeed, -1 * 0.01), FV(gnssTrack, 65535 * 0.01),
               FV(gnssVertSpeed, 250 * 0.01)}});
    c.append({"antenna pair angles", 51, le16(65535) + le16(-32768),
              cols({"Heading_GNSS", "Pitch_GNSS"}), cols({"655.35", "-327.68"}),
              {FV(gnssHeading, 65535 * 0.01), FV(gnssPitch, -32768 * 0.01)}});
    // The empty field list demands that the item shows its values and changes no byte of the
    // record.
    c.append({"position deviations", 52, le16(1) + le16(1000) + le16(65535),
              cols({"LatSigma", "LongSigma", "HeightSigma"}), cols({"0.001", "1.000", "65.535"}),
              {}});
    c.append({"angle deviations", 53, le16(100) + le16(0x8000),
              cols({"Heading_GNSS_STD", "Pitch_GNSS_STD"}), cols({"1.00", "327.68"}), {}});
    c.append({"dilutions", 66, le16(1000) + le16(2000) + le16(1500) + le16(65535) + le16(1),
              cols({"GDOP", "PDOP", "HDOP", "VDOP", "TDOP"}),
              cols({"1.000", "2.000", "1.500", "65.535", "0.001"}),
              {FV(gdop, 1000 * 0.001), FV(pdop, 2000 * 0.001), FV(hdop, 1500 * 0.001),
               FV(vdop, 65535 * 0.001), FV(tdop, 1 * 0.001)}});
    c.append({"accuracy", 67, le16(150) + le16(65535), cols({"GNSS_PACC", "GNSS_SACC"}),
              cols({"1.50", "655.35"}),
              {FV(gnssPosAccuracy, 150 * 0.01), FV(gnssSpeedAccuracy, 65535 * 0.01)}});
    // Writes gdop and pdop, which item 66 fills too, and must leave hdop, vdop and tdop alone.
    c.append({"GDOP and PDOP", 68, le16(1234) + le16(5678), cols({"GDOP", "PDOP"}),
              cols({"1.234", "5.678"}), {FV(gdop, 1234 * 0.001), FV(pdop, 5678 * 0.001)}});
    c.append({"track over ground", 69, le16(36000), col("TrackOverGround"), col("360.00"),
              {FV(gnssTrack, 36000 * 0.01)}});
    // The 64-bit offset starts at byte 1, off any alignment.
    c.append({"receiver clock", 70, hex("0300CA9A3B00000000"),
              cols({"ClockModelStatus", "ReceiverClkOffset"}), cols({"3", "1.000000000"}), {}});
    // All bits set tell the two types apart: the status is unsigned and reads 255, the offset is
    // signed and reads -1 x 1e-9.
    c.append({"receiver clock all bits set", 70, hex("FFFFFFFFFFFFFFFFFF"),
              cols({"ClockModelStatus", "ReceiverClkOffset"}), cols({"255", "-0.000000001"}),
              {}});
    c.append({"diff age", 71, hex("FFFF"), col("Diff_age"), col("6553.5"),
              {FV(diffAge, 65535 * 0.1)}});
    c.append({"ECEF velocity deviations", 72, le16(1) + le16(2) + le16(3),
              cols({"GNSS_VX_STD", "GNSS_VY_STD", "GNSS_VZ_STD"}),
              cols({"0.001", "0.002", "0.003"}), {}});
    return c;
}

// ---------------------------------------------------------------------------------------------
// GNSS status, satellites and time

Cases gnssStatusCases()
{
    Cases c;
    // Each byte feeds several fields: 01 goes to gnssTimeStatus and gnssSolutionClass, 80 to the
    // three gnssInfoFlags fields. Both are shown as eight binary digits.
    c.append({"info short", 54, hex("0180"), cols({"GNSS_info_1", "GNSS_info_2"}),
              QStringLiteral("            00000001            10000000"),
              {FV(gnssTimeStatus, quint8(1)), FV(gnssInfoFlags, quint8(128)),
               FV(gnssInfoFlags2, quint8(128)), FV(gnssSolutionClass, quint8(1)),
               FV(gnssInfoFlags3, quint8(128))}});
    // Eight single bytes shown in decimal, so 30 hex reads 48. The seventh, 14 hex = 20, lands in
    // gnssTimeStatus, which item 54 writes as well.
    c.append({"full satellites", 55, hex("0C0A080630071402"),
              cols({"#SVs", "#SolnSVs", "#SolnL1SVs", "#SolnMultiSVs", "Gal_Bei", "GPS_GLO",
                    "TimeStatus", "ExtendedSolStat"}),
              cols({"12", "10", "8", "6", "48", "7", "20", "2"}),
              {FV(gnssSVs, quint8(12)), FV(gnssSolnSVs, quint8(10)), FV(gnssL1SVs, quint8(8)),
               FV(gnssMulti, quint8(6)), FV(gnssGalBei, quint8(48)), FV(gnssGpsGlo, quint8(7)),
               FV(gnssTimeStatus, quint8(20)), FV(gnssExtSol, quint8(2))}});
    c.append({"solution status", 56, hex("02"), col("GNSS_SolStatus"), col("2"),
              {FV(gnssSolStatus, quint8(2))}});
    c.append({"position type", 57, hex("32"), col("GNSS_PosType"), col("50"),
              {FV(gnssPosType, quint8(50))}});
    c.append({"angles position type 255", 58, hex("FF"), col("GNSS_AnglesPosType"), col("255"),
              {FV(gnssAnglesPosType, quint16(255))}});
    c.append({"satellites in solution", 59, hex("0B"), col("GNSS_SolnSVs"), col("11"),
              {FV(gnssSolnSVs, quint8(11))}});
    c.append({"GPS week", 60, hex("FFFF"), col("GPS_Week"), col("65535"),
              {FV(gpsWeek, quint16(65535))}});
    // The item carries 16 bits and the record keeps 8. Counts up to 255 are stored unchanged, and
    // the text shows the full count even where the stored one is limited.
    c.append({"velocity latency 250", 61, hex("FA00"), col("GNSS_VelLatency"), col("250"),
              {FV(gnssLatencyVel, quint8(250))}});
    c.append({"velocity latency 255", 61, hex("FF00"), col("GNSS_VelLatency"), col("255"),
              {FV(gnssLatencyVel, quint8(255))}});
    // Latencies beyond the byte the record keeps become its largest value.
    c.append({"velocity latency 256", 61, hex("0001"), col("GNSS_VelLatency"), col("256"),
              {FV(gnssLatencyVel, quint8(255))}});
    // The low byte of 0x8000 is 0, so cutting the count to eight bits would store 0, not the
    // expected 255. Read as signed, the count would be negative.
    c.append({"velocity latency 32768", 61, hex("0080"), col("GNSS_VelLatency"), col("32768"),
              {FV(gnssLatencyVel, quint8(255))}});
    c.append({"velocity latency 65535", 61, hex("FFFF"), col("GNSS_VelLatency"), col("65535"),
              {FV(gnssLatencyVel, quint8(255))}});
    c.append({"position time stamp", 62, hex("FFFFFFFF"), col("GNSS_PosTimestamp"),
              col("4294967295"), {}});
    c.append({"velocity time stamp", 63, hex("01000000"), col("GNSS_VelTimestamp"), col("1"), {}});
    // 0x80000000 must read as 2147483648: a signed type would show a negative time stamp.
    c.append({"heading time stamp", 64, hex("00000080"), col("GNSS_HeadTimestamp"),
              col("2147483648"), {}});
    c.append({"new GPS", 65, hex("01"), col("NewGPS"), col("1"), {FV(newGps, quint8(1))}});
    // The two status bytes are shown in hexadecimal, in lower case and without a leading zero: 0A
    // becomes "a".
    c.append({"PPP seed", 73, hex("0AFF"), cols({"ApplicationStatus", "StoreStatus"}),
              cols({"a", "ff"}), {}});
    return c;
}

// ---------------------------------------------------------------------------------------------
// Waves

// Bin 1: frequency raw 65535, density raw 4294967295; bin b of 2 to 8: frequency raw 1000 b,
// density raw b.
QByteArray spectrumBins()
{
    // Eight bins of 2 + 4 bytes make 48, and the block number put in front makes 49. The values
    // differ from bin to bin, so that swapped bins show up.
    QByteArray b = le16(65535) + le32(0xFFFFFFFFll);
    for (int bin = 2; bin <= 8; ++bin)
        b += le16(1000 * bin) + le32(bin);
    return b;
}

QString spectrumNames()
{
    QString s = col("SyncByteWDS");
    for (int bin = 1; bin <= 8; ++bin) {
        // The temporary QByteArray lives until the end of the statement, so the pointer stays
        // valid while col() reads it.
        s += col(QByteArray("Frequency_" + QByteArray::number(bin) + "_WDS").constData());
        s += col(QByteArray("Wave_PSD_" + QByteArray::number(bin) + "_WDS").constData());
    }
    return s;
}

QString spectrumValues(const char *block)
{
    // The block comes as text because the number shown can differ from the one sent: a packet that
    // names block 40 shows 31. Frequencies count in steps of 0.0001 and densities in steps of
    // 0.001, so the raw 2000 and 2 of bin 2 read 0.2000 and 0.002.
    return cols({block, "6.5535", "4294967.295", "0.2000", "0.002", "0.3000", "0.003", "0.4000",
                 "0.004", "0.5000", "0.005", "0.6000", "0.006", "0.7000", "0.007", "0.8000",
                 "0.008"});
}

// The block k is known only at run time, while offsetof needs a constant, so the array offsets are
// worked out by hand instead of with FV. A block holds 8 bins of 2 doubles, which makes 16 doubles
// per block. k must be a block that is stored, 0 to 31.
Fields spectrumFields(int k)
{
    Fields f;
    f.append(FV(spectrumSync, quint8(k)));
    f.append(fieldValue("waveSpectrum[k][0][0]",
                        offsetof(P_Data, waveSpectrum) + sizeof(double) * std::size_t(16 * k),
                        65535 * 0.0001));
    f.append(fieldValue("waveSpectrum[k][0][1]",
                        offsetof(P_Data, waveSpectrum) + sizeof(double) * std::size_t(16 * k + 1),
                        4294967295.0 * 0.001));
    for (int bin = 2; bin <= 8; ++bin) {
        // Bin numbers start at 1 and array indexes at 0. For k = 31 and bin 8 the frequency is
        // double 16 x 31 + 2 x 7 = 510, and the density follows at 511.
        const std::size_t at = offsetof(P_Data, waveSpectrum)
            + sizeof(double) * std::size_t(16 * k + 2 * (bin - 1));
        f.append(fieldValue("waveSpectrum[k][bin][0]", at, (1000 * bin) * 0.0001));
        f.append(fieldValue("waveSpectrum[k][bin][1]", at + sizeof(double), bin * 0.001));
    }
    return f;
}

Cases waveCases()
{
    Cases c;
    // The direction is not folded into 0 to 360: 65535 x 0.01 stays 655.35.
    c.append({"direction above 360", 112, hex("FFFF"), col("WavePeakDirection"), col("655.35"),
              {FV(waveDirection, 65535 * 0.01)}});
    c.append({"period", 113, le16(12345), col("WavePeakPeriod"), col("12.345"),
              {FV(tWave, 12345 * 0.001)}});
    c.append({"heights", 114, le16(-100) + le16(250), cols({"H_wave", "H_max"}),
              cols({"-1.00", "2.50"}), {FV(hWave, -100 * 0.01), FV(hWaveMax, 250 * 0.01)}});
    c.append({"Fourier coefficients", 115, le16(1000) + le16(-1000) + le16(1) + le16(-1),
              cols({"a1", "b1", "a2", "b2"}), cols({"1.000", "-1.000", "0.001", "-0.001"}),
              {FV(fourier[0], 1000 * 0.001), FV(fourier[1], -1000 * 0.001),
               FV(fourier[2], 1 * 0.001), FV(fourier[3], -1 * 0.001)}});
    // NumZeroCross is a signed 32-bit number, so FFFFFFFF reads -1. It goes unscaled to a field of
    // its own, apart from the three scaled values.
    c.append({"characteristics", 116, le16(4500) + le16(1234) + le16(-250) + hex("FFFFFFFF"),
              cols({"MeanSpreadAngl", "DirectWidth", "LongCrestPrm", "NumZeroCross"}),
              cols({"45.00", "1.234", "-2.50", "-1"}),
              {FV(waveCharacteristics[0], 4500 * 0.01), FV(waveCharacteristics[1], 1234 * 0.001),
               FV(waveCharacteristics[2], -250 * 0.01),
               FV(waveCharacteristicsWord, qint32(-1))}});
    c.append({"energy spectrum block 0", 117, le8(0) + spectrumBins(), spectrumNames(),
              spectrumValues("0"), spectrumFields(0)});
    // 31 is the highest block that is still stored.
    c.append({"energy spectrum block 31", 117, le8(31) + spectrumBins(), spectrumNames(),
              spectrumValues("31"), spectrumFields(31)});
    // A block beyond the last: shown as the last block, written nowhere.
    c.append({"energy spectrum block 40", 117, le8(40) + spectrumBins(), spectrumNames(),
              spectrumValues("31"), {}});
    // The largest number the byte can hold. With no fields listed, even spectrumSync must keep its
    // earlier value.
    c.append({"energy spectrum block 255", 117, le8(255) + spectrumBins(), spectrumNames(),
              spectrumValues("31"), {}});
    c.append({"additional parameters", 118, le16(9000) + le16(8000) + le16(150),
              cols({"WaveMeanDirection", "WaveMeanPeriod", "E_wave"}),
              cols({"90.00", "8.000", "1.50"}),
              {FV(waveAdditional[0], 9000 * 0.01), FV(waveAdditional[1], 8000 * 0.001),
               FV(waveAdditional[2], 150 * 0.01)}});
    const QString lineNames = cols({"SyncByteWDS", "FrequencyWDS", "MeanWDS", "PrincipalWDS"});
    const QByteArray lineValues = le16(1234) + le16(18000) + le16(27000);
    // The first byte picks the line and is stored in dirSpectrumIndex; the three values then go to
    // that line of dirSpectrum.
    c.append({"direction spectrum line 3", 119, le8(3) + lineValues, lineNames,
              cols({"3", "0.1234", "180.00", "270.00"}),
              {FV(dirSpectrumIndex, quint8(3)), FV(dirSpectrum[3][0], 1234 * 0.0001),
               FV(dirSpectrum[3][1], 18000 * 0.01), FV(dirSpectrum[3][2], 27000 * 0.01)}});
    // 20 is the highest line that is still stored.
    c.append({"direction spectrum line 20", 119, le8(20) + lineValues, lineNames,
              cols({"20", "0.1234", "180.00", "270.00"}),
              {FV(dirSpectrumIndex, quint8(20)), FV(dirSpectrum[20][0], 1234 * 0.0001),
               FV(dirSpectrum[20][1], 18000 * 0.01), FV(dirSpectrum[20][2], 27000 * 0.01)}});
    c.append({"direction spectrum line 25", 119, le8(25) + lineValues, lineNames,
              cols({"20", "0.1234", "180.00", "270.00"}), {}});
    // The first heading has 22 characters and would not fit a column of 20, so the first two
    // columns are 25 wide and the last is 20. The values must use the same widths to stay under
    // their headings.
    c.append({"swell", 120, le16(30000) + le16(12000) + le16(350),
              QStringLiteral("   WavePeakDirectionSwell      WavePeakPeriodSwell"
                             "     WaveHeightSwell"),
              col("300.00", 25) + col("12.000", 25) + col("3.50"),
              {FV(swellWave[0], 30000 * 0.01), FV(swellWave[1], 12000 * 0.001),
               FV(swellWave[2], 350 * 0.01)}});
    c.append({"wind waves", 121, le16(100) + le16(65535) + le16(65535),
              col("WavePeakDirectionWind", 25) + col("WavePeakPeriodWind", 25) + col("WaveHeightWind"),
              col("1.00", 25) + col("65.535", 25) + col("655.35"),
              {FV(windWave[0], 100 * 0.01), FV(windWave[1], 65535 * 0.001),
               FV(windWave[2], 65535 * 0.01)}});
    return c;
}

// The first case of every id, in id order: the payload of the end-to-end test.
Cases firstOfEachId()
{
    Cases all = gnssMeasurementCases() + gnssStatusCases() + aidingCases() + waveCases();
    // A stable sort keeps the cases of one id in the order of their table, so the choice is fixed:
    // block 0 for id 117, a latency of 250 for id 61. A new row placed before the first one of its
    // id changes the end-to-end payload.
    std::stable_sort(all.begin(), all.end(),
                     [](const ItemCase &a, const ItemCase &b) { return a.id < b.id; });
    Cases first;
    for (const ItemCase &c : all) {
        // Comparing with the last case taken is enough because sorting has put equal ids side by
        // side.
        if (first.isEmpty() || first.last().id != c.id)
            first.append(c);
    }
    return first;
}

QVector<quint8> allIds()
{
    // 26 + 14 + 10 = 50 ids, the same ones the four tables of cases cover. The ranges 74 to 95 and
    // 110 to 111 between them are left out.
    QVector<quint8> ids;
    for (int id = 48; id <= 73; ++id)
        ids.append(quint8(id));
    for (int id = 96; id <= 109; ++id)
        ids.append(quint8(id));
    for (int id = 112; id <= 121; ++id)
        ids.append(quint8(id));
    return ids;
}

void addCaseRows(const Cases &cases)
{
    // The whole case travels as one column, which needs the metatype declared above. checkItem()
    // fetches it by this column name.
    QTest::addColumn<ItemCase>("item");
    for (const ItemCase &c : cases)
        QTest::newRow(c.tag) << c;
}

// Translates every text of one context to a marker.
class MarkingTranslator : public QTranslator
{
public:
    // Just the pointer is kept, so the context text must outlive the translator, as a string
    // literal does.
    explicit MarkingTranslator(const char *context) : m_context(context) {}
    // Without this the translator would count as empty, since it has no file loaded, and
    // installTranslator() would return false.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        // "Air_Speed" comes back as "<Air_Speed>", so a bracket in a text proves that it was
        // looked up in this context. Other contexts get a null string and keep their source text.
        if (qstrcmp(context, m_context) == 0)
            return QStringLiteral("<") + QString::fromLatin1(sourceText) + QStringLiteral(">");
        return QString();
    }

private:
    const char *m_context;
};

// Makes one item through the factory and checks the record, the texts and the bytes it kept. A
// failing QVERIFY or QCOMPARE returns from this function alone, so a caller with further steps
// would carry on after it.
void checkItemImpl(const ItemCase &item)
{
    P_Data record = patterned();
    const UddItemFactory factory(&record, nullptr, ptTELV);
    // create() is expected to decode the bytes and write the record by itself: neither decode()
    // nor store() is called before the record is checked.
    std::unique_ptr<UDD_Variable> made(factory.create(item.id, item.bytes));
    QVERIFY(made);
    QVERIFY2(dynamic_cast<UddTableItem *>(made.get()), "the id has no item class of its own");

    // Starts from the same pattern as the record, so each byte outside the listed fields must
    // still hold it. This needs patterned() to give the same bytes on every call.
    P_Data expected = patterned();
    apply(expected, item.fields);
    const QString diff = difference(record, expected, item.fields);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    QCOMPARE(made->nameText(), item.names);
    QCOMPARE(made->valueText(), item.values);
    QCOMPARE(made->bytes(), item.bytes);
}

// Shared by the four tables of items.
void checkItem()
{
    // QFETCH reads the row that is running, so it also works in a helper outside the test class.
    QFETCH(ItemCase, item);
    checkItemImpl(item);
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs its partner once per row, so the
// names must match in pairs. The four item tests share checkItem() and differ in their table
// alone. Each test builds its own record, so none depends on the order of the slots.
class TstUddAidingGnssWave : public QObject
{
    Q_OBJECT

private slots:
    void aidingItems_data() { addCaseRows(aidingCases()); }
    void aidingItems() { checkItem(); }
    void gnssMeasurementItems_data() { addCaseRows(gnssMeasurementCases()); }
    void gnssMeasurementItems() { checkItem(); }
    void gnssStatusItems_data() { addCaseRows(gnssStatusCases()); }
    void gnssStatusItems() { checkItem(); }
    void waveItems_data() { addCaseRows(waveCases()); }
    void waveItems() { checkItem(); }

    void onlyAirSpeedHeaderIsTranslated();
    void sharedFieldsLaterItemWins_data();
    void sharedFieldsLaterItemWins();
    void spectraKeepEarlierBlocks();
    void outOfRangeBlockLeavesSpectrum();
    void wrongLengthLeavesRecord_data();
    void wrongLengthLeavesRecord();
    void textWidthsMatch_data();
    void textWidthsMatch();
    void everyIdThroughDecoder();
};

void TstUddAidingGnssWave::onlyAirSpeedHeaderIsTranslated()
{
    MarkingTranslator translator("UDD_Variable");
    // Installed before the first item is made, so the marks appear whether a heading is translated
    // at creation or in nameText().
    QVERIFY(QCoreApplication::installTranslator(&translator));
    P_Data record = patterned();
    const UddItemFactory factory(&record, nullptr, ptTELV);
    const QVector<quint8> ids = allIds();
    for (quint8 id : ids) {
        // Zero bytes of the size the catalog gives are enough, since the headings alone are
        // checked.
        std::unique_ptr<UDD_Variable> item(
            factory.create(id, QByteArray(UddCatalog::sizeOf(id), '\0')));
        const QString names = item->nameText();
        if (id == 97)
            QCOMPARE(names, col("<Air_Speed>"));
        else
            QVERIFY2(!names.contains(QLatin1Char('<')), qPrintable(names));
    }
    // A failed check returns before this line; the destructor of QTranslator then takes the
    // translator out, so later tests do not see it.
    QCoreApplication::removeTranslator(&translator);
}

void TstUddAidingGnssWave::sharedFieldsLaterItemWins_data()
{
    // A payload starts with the number of items, followed by their ids and then by their bytes in
    // the same order: 02 30 31 announces two items, ids 48 and 49.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<Fields>("fields");

    const QByteArray pos = le32(100000000) + le32(200000000) + le32(1234);    // 10, 20 deg, 12.34 m
    const QByteArray posHr = le64(30000000000ll) + le64(40000000000ll) + le32(5678);  // 30, 40, 5.678
    const Fields posFields = {FV(gnssLat, 100000000 * 1e-7), FV(gnssLon, 200000000 * 1e-7),
                              FV(gnssHeight, 1234 * 0.01)};
    const Fields posHrFields = {FV(gnssLat, 30000000000.0 * 1e-9),
                                FV(gnssLon, 40000000000.0 * 1e-9), FV(gnssHeight, 5678 * 0.001)};
    QTest::newRow("position then HR") << hex("023031") + pos + posHr << posHrFields;
    // The coarser position comes last here, so 10, 20 and 12.34 must remain, not the 30, 40 and
    // 5.678 of the finer one.
    QTest::newRow("HR then position") << hex("023130") + posHr + pos << posFields;

    const QByteArray dop = le16(1000) + le16(2000) + le16(3000) + le16(4000) + le16(5000);
    const QByteArray gp = le16(7000) + le16(8000);
    // 42 and 44 hex are ids 66 and 68. The second item replaces GDOP and PDOP with 7 and 8, while
    // the other three keep 3, 4 and 5 from the first.
    QTest::newRow("dilutions then GDOP, PDOP")
        << hex("024244") + dop + gp
        << Fields{FV(gdop, 7000 * 0.001), FV(pdop, 8000 * 0.001), FV(hdop, 3000 * 0.001),
                  FV(vdop, 4000 * 0.001), FV(tdop, 5000 * 0.001)};
    // In this order all five values come from item 66, and nothing of item 68 is left.
    QTest::newRow("GDOP, PDOP then dilutions")
        << hex("024442") + gp + dop
        << Fields{FV(gdop, 1000 * 0.001), FV(pdop, 2000 * 0.001), FV(hdop, 3000 * 0.001),
                  FV(vdop, 4000 * 0.001), FV(tdop, 5000 * 0.001)};

    const QByteArray vel = le32(100) + le16(9000) + le32(-100);
    const QByteArray track = le16(18000);
    // 32 and 45 hex are ids 50 and 69, which both write gnssTrack: 180 remains here, 90 in the
    // reverse order.
    QTest::newRow("velocity then track") << hex("023245") + vel + track
                                         << Fields{FV(gnssTrack, 18000 * 0.01)};
    QTest::newRow("track then velocity") << hex("024532") + track + vel
                                         << Fields{FV(gnssTrack, 9000 * 0.01)};

    const QByteArray info = hex("0180");
    const QByteArray sats = hex("0C0A080630071402");
    // 36 and 37 hex are ids 54 and 55. They share gnssTimeStatus, 1 against 20. gnssSolutionClass
    // comes from item 54 alone, so it is 1 in either order.
    QTest::newRow("info short then satellites")
        << hex("023637") + info + sats
        << Fields{FV(gnssTimeStatus, quint8(20)), FV(gnssSolutionClass, quint8(1))};
    QTest::newRow("satellites then info short")
        << hex("023736") + sats + info
        << Fields{FV(gnssTimeStatus, quint8(1)), FV(gnssSolutionClass, quint8(1))};
    // 3B hex is id 59. It writes gnssSolnSVs, which is also the second byte of item 55: 5 remains
    // when item 59 comes last, 10 (0A) when item 55 does.
    QTest::newRow("satellites then satellites in solution")
        << hex("02373B") + sats + hex("05") << Fields{FV(gnssSolnSVs, quint8(5))};
    QTest::newRow("satellites in solution then satellites")
        << hex("023B37") + hex("05") + sats << Fields{FV(gnssSolnSVs, quint8(10))};
}

void TstUddAidingGnssWave::sharedFieldsLaterItemWins()
{
    QFETCH(QByteArray, payload);
    QFETCH(Fields, fields);

    P_Data record = patterned();
    UddDecoder decoder(&record, nullptr, ptTELV);
    std::unique_ptr<UddItemList> list(decoder.decode(payload));
    QCOMPARE(list->count(), 2);
    // The expectation starts from the decoded record, not from the pattern, so this test judges
    // the listed fields alone; the rest are equal by construction.
    P_Data shared = record;
    apply(shared, fields);
    const QString diff = difference(record, shared, fields);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TstUddAidingGnssWave::spectraKeepEarlierBlocks()
{
    P_Data record = patterned();
    UddDecoder decoder(&record, nullptr, ptTELV);
    // 75 hex is id 117. Two packets, each with one block, go into the same record, and the second
    // must leave the block of the first in place.
    std::unique_ptr<UddItemList> first(decoder.decode(hex("0175") + le8(2) + spectrumBins()));
    std::unique_ptr<UddItemList> second(decoder.decode(hex("0175") + le8(5) + spectrumBins()));
    QCOMPARE(first->count(), 1);
    QCOMPARE(second->count(), 1);

    const QByteArray line = le16(1234) + le16(18000) + le16(27000);
    std::unique_ptr<UddItemList> third(decoder.decode(hex("0177") + le8(0) + line));
    std::unique_ptr<UddItemList> fourth(decoder.decode(hex("0177") + le8(7) + line));

    P_Data expected = patterned();
    apply(expected, spectrumFields(2));
    // Applied after block 2 because both lists set spectrumSync, and the record must end with the
    // number of the block decoded last.
    apply(expected, spectrumFields(5));
    const Fields lines = {FV(dirSpectrum[0][0], 1234 * 0.0001), FV(dirSpectrum[0][1], 18000 * 0.01),
                          FV(dirSpectrum[0][2], 27000 * 0.01), FV(dirSpectrum[7][0], 1234 * 0.0001),
                          FV(dirSpectrum[7][1], 18000 * 0.01), FV(dirSpectrum[7][2], 27000 * 0.01),
                          FV(dirSpectrumIndex, quint8(7))};
    apply(expected, lines);
    QCOMPARE(record.spectrumSync, quint8(5));
    const QString diff = difference(record, expected, spectrumFields(5) + lines);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TstUddAidingGnssWave::outOfRangeBlockLeavesSpectrum()
{
    // A filled last block and last line must survive a packet that names a block or line
    // beyond them.
    P_Data record = patterned();
    UddDecoder decoder(&record, nullptr, ptTELV);
    std::unique_ptr<UddItemList> last(decoder.decode(hex("0275") + hex("77") + le8(31)
                                                     + spectrumBins() + le8(20)
                                                     + le16(1) + le16(2) + le16(3)));
    const P_Data before = record;
    // 32 and 21 are the first numbers past the ends. The lengths stay right, 1 + 48 and 1 + 6
    // bytes, so nothing but the number can keep the items from being stored.
    QByteArray beyond = QByteArray(1, char(2)) + char(0x75) + char(0x77) + le8(32)
        + QByteArray(48, '\x11') + le8(21) + QByteArray(6, '\x22');
    std::unique_ptr<UddItemList> list(decoder.decode(beyond));
    QCOMPARE(list->count(), 2);
    QVERIFY(sameBytes(record, before));
    // The first column is 20 characters wide and holds the number, which is shown limited to the
    // last block, and below to the last line.
    QCOMPARE(list->at(0)->valueText().left(20), col("31"));
    QCOMPARE(list->at(1)->valueText().left(20), col("20"));
}

void TstUddAidingGnssWave::wrongLengthLeavesRecord_data()
{
    QTest::addColumn<quint8>("id");
    QTest::addColumn<int>("length");
    for (quint8 id : allIds()) {
        const int size = UddCatalog::sizeOf(id);
        const QByteArray tag = "0x" + QByteArray::number(id, 16);
        // For an item of one byte this is length 0, the same input as its "empty" row.
        QTest::newRow((tag + " short").constData()) << id << size - 1;
        QTest::newRow((tag + " long").constData()) << id << size + 1;
        QTest::newRow((tag + " empty").constData()) << id << 0;
    }
}

void TstUddAidingGnssWave::wrongLengthLeavesRecord()
{
    QFETCH(quint8, id);
    QFETCH(int, length);

    P_Data record = patterned();
    const UddItemFactory factory(&record, nullptr, ptTELV);
    std::unique_ptr<UDD_Variable> item(factory.create(id, QByteArray(length, '\xFF')));
    // The cast gives null both for a missing item and for one of another class, so the next check
    // covers the two.
    auto *table = dynamic_cast<UddTableItem *>(item.get());
    QVERIFY(table);
    // The size belongs to the id and does not follow the wrong number of bytes handed in.
    QCOMPARE(table->itemSize(), int(UddCatalog::sizeOf(id)));
    QVERIFY(!table->isDecoded());
    // Bytes of FF were sent, so even a partial decode into the record would most likely disturb
    // the pattern.
    QVERIFY(sameBytes(record, patterned()));
    // Texts still come, from values never set.
    QCOMPARE(item->nameText().size(), item->valueText().size());
    // A later decode of the wrong length changes nothing either.
    item->decode(QByteArray(length, '\x01'));
    QVERIFY(sameBytes(record, patterned()));
    // Nor does a store: the item holds no values to write.
    item->store();
    QVERIFY(sameBytes(record, patterned()));
}

void TstUddAidingGnssWave::textWidthsMatch_data()
{
    QTest::addColumn<quint8>("id");
    QTest::addColumn<QByteArray>("bytes");
    for (quint8 id : allIds()) {
        const int size = UddCatalog::sizeOf(id);
        const QByteArray tag = "0x" + QByteArray::number(id, 16);
        QTest::newRow((tag + " zeros").constData()) << id << QByteArray(size, '\0');
        QTest::newRow((tag + " ones").constData()) << id << QByteArray(size, '\x01');
        // 7F in each byte gives large positive values and so long texts. A 64-bit count with nine
        // decimals becomes about 9187201950.4, which takes 10 + 1 + 9 = 20 characters, the full
        // width of its column.
        QTest::newRow((tag + " 0x7F").constData()) << id << QByteArray(size, '\x7F');
    }
}

void TstUddAidingGnssWave::textWidthsMatch()
{
    QFETCH(quint8, id);
    QFETCH(QByteArray, bytes);

    P_Data record = patterned();
    const UddItemFactory factory(&record, nullptr, ptTELV);
    std::unique_ptr<UDD_Variable> item(factory.create(id, bytes));
    QVERIFY(dynamic_cast<UddTableItem *>(item.get()));
    const QString names = item->nameText();
    QVERIFY(!names.isEmpty());
    // Headings and values are printed in matching columns, so a value too long for its column
    // would push the ones after it out of line and show up here as a longer text.
    QCOMPARE(item->valueText().size(), names.size());
}

void TstUddAidingGnssWave::everyIdThroughDecoder()
{
    const Cases cases = firstOfEachId();
    // Fails first if an id loses its last case, before the comparisons of the packet become hard
    // to read.
    QCOMPARE(cases.size(), 50);

    QByteArray ids;
    QByteArray items;
    QString names;
    QString values;
    P_Data expected = patterned();
    Fields fields;
    // The cases are in id order, which is also the order in the packet. Applying their fields in
    // turn gives shared fields the value of the later item: gnssLat ends with the value of item
    // 49, not of item 48.
    for (const ItemCase &c : cases) {
        ids.append(char(c.id));
        items += c.bytes;
        names += c.names;
        values += c.values;
        apply(expected, c.fields);
        fields += c.fields;
    }
    // The count fits one byte, and all ids come before the first item byte, so the decoder has to
    // find where an item starts from the sizes of those before it.
    const QByteArray payload = QByteArray(1, char(ids.size())) + ids + items;

    P_Data record = patterned();
    UddDecoder decoder(&record, nullptr, ptTELV);
    std::unique_ptr<UddItemList> list(decoder.decode(payload));
    QCOMPARE(list->count(), 50);

    // The ids appear in packet order, in lower-case hexadecimal with one blank between them.
    QCOMPARE(uddIdsText(*list),
             QStringLiteral("0x30 0x31 0x32 0x33 0x34 0x35 0x36 0x37 0x38 0x39 0x3a 0x3b 0x3c "
                            "0x3d 0x3e 0x3f 0x40 0x41 0x42 0x43 0x44 0x45 0x46 0x47 0x48 0x49 "
                            "0x60 0x61 0x62 0x63 0x64 0x65 0x66 0x67 0x68 0x69 0x6a 0x6b 0x6c "
                            "0x6d 0x70 0x71 0x72 0x73 0x74 0x75 0x76 0x77 0x78 0x79"));
    // The texts of the list are those of its items joined without a separator, since the columns
    // already carry their padding.
    QCOMPARE(uddNamesText(*list), names);
    QCOMPARE(uddValuesText(*list), values);
    QCOMPARE(uddNamesText(*list).size(), uddValuesText(*list).size());

    // Item by item, in packet order, the later of two items that share a field wins.
    const QString diff = difference(record, expected, fields);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Provides the QCoreApplication on which the translator test depends, without a GUI. The moc
// output follows because the test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstUddAidingGnssWave)
#include "tst_uddaidinggnsswave.moc"
