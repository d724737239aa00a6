/*
 * Follows the items from their bytes to the record and the texts, for all groups except GNSS,
 * aiding and waves. Some tests make single items through UddItemFactory, to check the class, the
 * refusal of wrong lengths and the work without a record. The others build a whole payload with
 * payloadOf() and send it through UddDecoder, where several items write to one record and the last
 * one to write a field keeps it. Numbers are little endian, and the gyro and accelerometer scales
 * come from the parameters, which is why setDivisors() runs before the items are made.
 */
#include "udditemcheck.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "udd/udd_accelerometerdata.h"
#include "udd/udd_accelerometerhrdata.h"
#include "udd/udd_acceldatainpv.h"
#include "udd/udd_airdensity.h"
#include "udd/udd_altitudeandverticalvelocity.h"
#include "udd/udd_barocorrectedpressurealtitude.h"
#include "udd/udd_barometerdata.h"
#include "udd/udd_calculationtime.h"
#include "udd/udd_calibratedairspeed.h"
#include "udd/udd_differentialpressure.h"
#include "udd/udd_dynamicpressure.h"
#include "udd/udd_gps_imu_time.h"
#include "udd/udd_gps_ins_time.h"
#include "udd/udd_gps_ins_timeround.h"
#include "udd/udd_gyrodata.h"
#include "udd/udd_gyrodatafiltered.h"
#include "udd/udd_gyrohrdata.h"
#include "udd/udd_heave.h"
#include "udd/udd_heavehr.h"
#include "udd/udd_heavevelocity.h"
#include "udd/udd_hg4930_imu_status.h"
#include "udd/udd_ins_solutionstatus.h"
#include "udd/udd_kf_headingcovariance.h"
#include "udd/udd_kf_positioncovariance.h"
#include "udd/udd_kf_positioncovariancehr.h"
#include "udd/udd_kf_velocitycovariance.h"
#include "udd/udd_machnumber.h"
#include "udd/udd_magnetometerdata.h"
#include "udd/udd_orientationangles.h"
#include "udd/udd_orientationhrangles.h"
#include "udd/udd_outsideairtemperature.h"
#include "udd/udd_position.h"
#include "udd/udd_positionhr.h"
#include "udd/udd_pressurealtitude.h"
#include "udd/udd_quaternionorientation.h"
#include "udd/udd_rateclimb.h"
#include "udd/udd_sensorsbias.h"
#include "udd/udd_significantwaveheight.h"
#include "udd/udd_stabilizedvoltage.h"
#include "udd/udd_staticpressure.h"
#include "udd/udd_staticpressureovertotalpressure.h"
#include "udd/udd_supplyvoltage.h"
#include "udd/udd_surgesway.h"
#include "udd/udd_surgeswayhr.h"
#include "udd/udd_surgeswayvelocity.h"
#include "udd/udd_temperature.h"
#include "udd/udd_trueairspeed.h"
#include "udd/udd_trueangleattack.h"
#include "udd/udd_unitstatusword.h"
#include "udd/udd_utc.h"
#include "udd/udd_velocities.h"
#include "udd/udd_velocitieshr.h"
#include "udd/udd_windspeed.h"
#include "udd/uddcatalog.h"
#include "udd/udddecoder.h"
#include "udd/udditemlist.h"

#include <QtTest/QTest>

#include <memory>

using namespace udditemcheck;

namespace {

// The ids of the time, orientation, motion, sensor, status and air-data items.
QVector<int> itemIds()
{
    // Gives 53 ids in rising order: 7 here, then 12, 11, 10 and 13 from the four loops. The gaps,
    // such as 5, 6 and 10 to 15, are ids without an item and must stay out, since the tests take a
    // real size for each id.
    QVector<int> ids{1, 2, 3, 4, 7, 8, 9};
    for (int id = 16; id <= 27; ++id)
        ids.append(id);
    for (int id = 32; id <= 42; ++id)
        ids.append(id);
    for (int id = 80; id <= 89; ++id)
        ids.append(id);
    for (int id = 128; id <= 140; ++id)
        ids.append(id);
    return ids;
}

template <typename T> bool isA(const UDD_Variable *item)
{
    // The cast gives a null pointer for an item of another class and also for a null item, so the
    // check is false in both cases. An object of a class derived from T would pass as well.
    return dynamic_cast<const T *>(item) != nullptr;
}

struct ClassOf
{
    int id;
    // Each row stores its own instance of isA, which lets a plain table hold the class to expect.
    bool (*check)(const UDD_Variable *);
};

// One row for each id of itemIds(), so an id added to one has to be added to the other.
// factoryMakesTheClassOfEachId() compares the two counts.
const ClassOf kClasses[] = {
    {1, isA<UDD_Variables::GPS_INS_TimeRound>},
    {2, isA<UDD_Variables::GPS_INS_Time>},
    {3, isA<UDD_Variables::GPS_IMU_Time>},
    {4, isA<UDD_Variables::UTC>},
    {7, isA<UDD_Variables::OrientationAngles>},
    {8, isA<UDD_Variables::OrientationHRAngles>},
    {9, isA<UDD_Variables::QuaternionOrientation>},
    {16, isA<UDD_Variables::Position>},
    {17, isA<UDD_Variables::PositionHR>},
    {18, isA<UDD_Variables::Velocities>},
    {19, isA<UDD_Variables::Heave>},
    {20, isA<UDD_Variables::HeaveHR>},
    {21, isA<UDD_Variables::HeaveVelocity>},
    {22, isA<UDD_Variables::SurgeSway>},
    {23, isA<UDD_Variables::SurgeSwayHR>},
    {24, isA<UDD_Variables::SurgeSwayVelocity>},
    {25, isA<UDD_Variables::SignificantWaveHeight>},
    {26, isA<UDD_Variables::AltitudeAndVerticalVelocity>},
    {27, isA<UDD_Variables::VelocitiesHR>},
    {32, isA<UDD_Variables::GyroData>},
    {33, isA<UDD_Variables::GyroHRData>},
    {34, isA<UDD_Variables::AccelerometerData>},
    {35, isA<UDD_Variables::AccelerometerHRData>},
    {36, isA<UDD_Variables::MagnetometerData>},
    {37, isA<UDD_Variables::BarometerData>},
    {38, isA<UDD_Variables::SensorsBias>},
    {39, isA<UDD_Variables::AccelDataInPV>},
    {40, isA<UDD_Variables::DifferentialPressure>},
    {41, isA<UDD_Variables::GyroDataFiltered>},
    {42, isA<UDD_Variables::HG4930_IMU_Status>},
    {80, isA<UDD_Variables::SupplyVoltage>},
    {81, isA<UDD_Variables::StabilizedVoltage>},
    {82, isA<UDD_Variables::Temperature>},
    {83, isA<UDD_Variables::UnitStatusWord>},
    {84, isA<UDD_Variables::INS_SolutionStatus>},
    {85, isA<UDD_Variables::KF_PositionCovariance>},
    {86, isA<UDD_Variables::KF_HeadingCovariance>},
    {87, isA<UDD_Variables::KF_PositionCovarianceHR>},
    {88, isA<UDD_Variables::KF_VelocityCovariance>},
    {89, isA<UDD_Variables::CalculationTime>},
    {128, isA<UDD_Variables::StaticPressure>},
    {129, isA<UDD_Variables::DynamicPressure>},
    {130, isA<UDD_Variables::StaticPressureOverTotalPressure>},
    {131, isA<UDD_Variables::PressureAltitude>},
    {132, isA<UDD_Variables::BaroCorrectedPressureAltitude>},
    {133, isA<UDD_Variables::CalibratedAirspeed>},
    {134, isA<UDD_Variables::TrueAirspeed>},
    {135, isA<UDD_Variables::MachNumber>},
    {136, isA<UDD_Variables::TrueAngleAttack>},
    {137, isA<UDD_Variables::RateClimb>},
    {138, isA<UDD_Variables::WindSpeed>},
    {139, isA<UDD_Variables::AirDensity>},
    {140, isA<UDD_Variables::OutsideAirTemperature>},
};

// One item of a packet: its id and its bytes as sent. The length is not kept apart, so the hex
// text has to hold exactly as many bytes as the id calls for.
struct Piece
{
    int id;
    const char *bytes; // hex
};
using Pieces = QVector<Piece>;

// Count byte, ids, then the items back to back.
QByteArray payloadOf(const Pieces &pieces)
{
    // Ids and items are gathered apart because all ids come before the first item. For id 8
    // followed by id 7 the payload is 02 08 07, then twelve bytes, then six, 21 in all. No lengths
    // are written, so one piece of the wrong size would shift all that follow it.
    QByteArray ids;
    QByteArray items;
    for (const Piece &p : pieces) {
        // Ids above 127 don't fit a signed char as a number, but the byte keeps its bits: 140 is
        // sent as 8C.
        ids.append(char(p.id));
        items += hex(p.bytes);
    }
    // The count is a single byte, so a packet can hold at most 255 pieces.
    return QByteArray(1, char(pieces.size())) + ids + items;
}

// Data parameters with the gyro divisor 100 and the accelerometer divisor 10000.
void setDivisors(PParam &params)
{
    // Ids 32 and 34 carry raw integers that mean nothing without these divisors: C800 is 200, and
    // 200 / 100 is 2.0 deg/s; 1027 is 10000, and 10000 / 10000 is 1.0 g. The expected values below
    // depend on both numbers.
    params.setU16(ParamOffset::gyroDataScale, 100);
    params.setU16(ParamOffset::accelDataScale, 10000);
}

} // namespace

// Has to stand outside the unnamed namespace, as it specializes a Qt template, and before Pieces
// is used as a column type.
Q_DECLARE_METATYPE(Pieces)

class TstUddItems : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesTheClassOfEachId();
    void wrongLengthWritesNothing_data();
    void wrongLengthWritesNothing();
    void noRecordIsSafe();
    void laterItemWins_data();
    void laterItemWins();
    void everyIdEndToEnd();
};

void TstUddItems::factoryMakesTheClassOfEachId()
{
    // The factory and its items work through pointers to the record and the parameters, so these
    // are declared first and are destroyed last.
    P_Data record = zeroPData();
    PParam params;
    const UddItemFactory factory(&record, &params, ptTELV);
    for (const ClassOf &c : kClasses) {
        // Zero bytes are enough here, as only the class matters, but the length has to be the
        // right one for the id.
        const QByteArray bytes(UddCatalog::sizeOf(quint8(c.id)), '\0');
        // create() hands over a plain pointer that the caller owns; the unique_ptr deletes the
        // item at the end of each turn.
        const std::unique_ptr<UDD_Variable> item(factory.create(quint8(c.id), bytes));
        // Also stops the test on a null item, so the next line can use the pointer.
        QVERIFY2(c.check(item.get()), qPrintable(QStringLiteral("id %1").arg(c.id)));
        QCOMPARE(item->bytes(), bytes);
    }
    // Catches an id added to itemIds() without a class row, or the other way round. Just the
    // counts are compared, not the ids.
    QCOMPARE(int(sizeof kClasses / sizeof kClasses[0]), int(itemIds().size()));
}

void TstUddItems::wrongLengthWritesNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("length");
    // Three or four rows for each id. For id 7 with its 6 bytes the lengths are 5, 7, 12 and 0.
    for (int id : itemIds()) {
        const int size = UddCatalog::sizeOf(quint8(id));
        QTest::addRow("%d one short", id) << id << size - 1;
        QTest::addRow("%d one long", id) << id << size + 1;
        QTest::addRow("%d twice", id) << id << 2 * size;
        // Items of one byte (42, 84 and 86) are already empty in the row that is one short, so a
        // second empty row would test the same thing.
        if (size > 1)
            QTest::addRow("%d empty", id) << id << 0;
    }
}

void TstUddItems::wrongLengthWritesNothing()
{
    QFETCH(int, id);
    QFETCH(int, length);

    // Bytes that would write something in every field if they were taken.
    const QByteArray bytes(length, char(0x11));
    // This copy is what the record has to equal, byte for byte, at both checks below. It starts
    // from a pattern and not from zeros, so that a field cleared by mistake shows as well.
    const P_Data before = patterned();
    P_Data record = before;
    PParam params;
    setDivisors(params);
    const UddItemFactory factory(&record, &params, ptTELV);
    const std::unique_ptr<UDD_Variable> item(factory.create(quint8(id), bytes));
    // A wrong length still gives an item and not a null pointer, so code that walks over a list
    // can ask it for its texts.
    QVERIFY(item);
    // Checked before store() is called, because making an item can already write: the GyroData in
    // noRecordIsSafe() fills its record from the constructor alone.
    QVERIFY(sameBytes(record, before));

    // Store again writes nothing either: the item holds no values to write.
    item->store();
    QVERIFY(sameBytes(record, before));

    // The texts of an item without data still line up: as many columns of 20 in the heads
    // as in the values.
    const QString name = item->nameText();
    const QString value = item->valueText();
    QVERIFY(!name.isEmpty());
    QCOMPARE(name.size() % 20, 0);
    QCOMPARE(value.size(), name.size());
    // Twelve blanks and eight letters make up the 20-character head of a filler. An item of the
    // wrong length has to keep the heads of its own id and not turn into a filler.
    QVERIFY(!name.startsWith(QLatin1String("            Reserved")));
}

void TstUddItems::noRecordIsSafe()
{
    // An item made without a record keeps its values for the texts and writes nowhere.
    const UddItemFactory factory(nullptr, nullptr, ptTELV);
    // The lengths are right this time, so the items do hold values. Both the making and the
    // explicit store() have to cope with the null record.
    for (int id : itemIds()) {
        const QByteArray bytes(UddCatalog::sizeOf(quint8(id)), char(0x7F));
        const std::unique_ptr<UDD_Variable> item(factory.create(quint8(id), bytes));
        QVERIFY(item);
        item->store();
        QCOMPARE(item->valueText().size(), item->nameText().size());
    }
    P_Data record = patterned();
    // The constructor takes the parameters first and the record second, the other way round from
    // the factory. Here the parameters are missing and the record is there: 0A00 is 10, and 10
    // over the default divisor 10 gives 1.0.
    UDD_Variables::GyroData gyro(nullptr, &record, 32, hex("0A0000000000"));
    const double rate = record.gyro[0]; // the record is packed: compare a copy
    QCOMPARE(rate, 1.0);                // divisor 10 without data parameters
}

void TstUddItems::laterItemWins_data()
{
    QTest::addColumn<Pieces>("pieces");
    QTest::addColumn<Expects>("expects");

    // Id 8: 10000, 2000, -3000 thousandths; id 7: 9000, -150, 4500 hundredths.
    const Piece hr8{8, "10270000" "D0070000" "48F4FFFF"};
    // In bytes: 2823 is 0x2328 or 9000, 6AFF is 0xFF6A or -150, and 9411 is 0x1194 or 4500. The
    // literals of the longer items are split at the field borders, and the compiler joins them.
    const Piece low7{7, "28236AFF9411"};
    // The coarser id 7 replaces all three angles of id 8: the heading goes from 10.0 to 90.0. The
    // place in the packet decides, not the resolution, and the next row proves it the other way
    // round.
    QTest::newRow("8 then 7") << Pieces{hr8, low7}
                              << Expects{{"heading", 90.0}, {"pitch", -1.5}, {"roll", 45.0}};
    QTest::newRow("7 then 8") << Pieces{low7, hr8}
                              << Expects{{"heading", 10.0}, {"pitch", 2.0}, {"roll", -3.0}};

    // Id 18: 1.50, -2.50, 0.01 m/s; id 26: 1000.00 m, -0.50 m/s; id 16: 123.45 m.
    const Piece vel18{18, "96000000" "06FFFFFF" "01000000"};
    const Piece alt26{26, "A0860100" "CEFF"};
    // FFFFFF7F is the largest signed 32-bit number, 2147483647, which gives 214.7483647 degrees.
    // No latitude is that large, and the test expects it unchanged, so the item must not limit the
    // value to a real range.
    const Piece pos16{16, "FFFFFF7F" "FFFFFFFF" "39300000"};
    // Id 26 shares just the vertical velocity with id 18, so velUp changes from 0.01 to -0.5 while
    // the east and north values stay as id 18 left them.
    QTest::newRow("18 then 26")
        << Pieces{vel18, alt26}
        << Expects{{"velEast", 1.5}, {"velNorth", -2.5}, {"velUp", -0.5}, {"height", 1000.0}};
    // Here the height is the shared field: 1000.0 is replaced by 123.45, and velUp from id 26
    // survives because id 16 has no velocity.
    QTest::newRow("26 then 16")
        << Pieces{alt26, pos16}
        << Expects{{"height", 123.45}, {"velUp", -0.5}, {"latitude", 214.7483647},
                   {"longitude", -0.0000001}};
    // Id 17 after 16: its own resolution wins.
    QTest::newRow("16 then 17")
        << Pieces{pos16, {17, "FFFFFFFFFFFFFFFF" "00DD0EE902000000" "24FAFFFF"}}
        << Expects{{"latitude", -0.000000001}, {"longitude", 12.5}, {"height", -1.5}};
    // Id 27 sends millionths, so its east velocity is 1.0 at first; id 18 then overwrites all
    // three fields with its hundredths.
    QTest::newRow("27 then 18")
        << Pieces{{27, "40420F00" "FFFFFFFF" "00000000"}, vel18}
        << Expects{{"velEast", 1.5}, {"velNorth", -2.5}, {"velUp", 0.01}};
    // F4FFFFFF is -12, a heave of -0.12 in hundredths; id 20 then puts 12345 ten-thousandths in
    // the same field.
    QTest::newRow("19 then 20") << Pieces{{19, "F4FFFFFF"}, {20, "39300000"}}
                                << Expects{{"heave", 1.2345}};
    // Id 23 writes 1.5 and -0.001 in thousandths before id 22 replaces them: 6400 is 100 and 9CFF
    // is -100, both in hundredths.
    QTest::newRow("23 then 22") << Pieces{{23, "DC05FFFF"}, {22, "64009CFF"}}
                                << Expects{{"surge", 1.0}, {"sway", -1.0}};

    // Id 33: 1.0, -0.00001, 0 deg/s; id 32 over the divisor 100: 2.0 deg/s on every axis.
    QTest::newRow("33 then 32")
        << Pieces{{33, "A0860100" "FFFFFFFF" "00000000"}, {32, "C800C800C800"}}
        << Expects{{"gyro[0]", 2.0}, {"gyro[1]", 2.0}, {"gyro[2]", 2.0}};
    // The filtered rates are fields of their own and survive the rates.
    QTest::newRow("41 then 32")
        << Pieces{{41, "A0860100" "A0860100" "A0860100"}, {32, "C800C800C800"}}
        << Expects{{"gyro[0]", 2.0}, {"gyro[1]", 2.0}, {"gyro[2]", 2.0},
                   {"gyroFiltered[0]", 1.0}, {"gyroFiltered[1]", 1.0}, {"gyroFiltered[2]", 1.0}};
    // Id 34 over 10000: 1.0, -0.5, 0 g; id 35: 1.0, -0.000001, -1.0 g.
    QTest::newRow("34 then 35")
        << Pieces{{34, "102778EC0000"}, {35, "40420F00" "FFFFFFFF" "C0BDF0FF"}}
        << Expects{{"acc[0]", 1.0}, {"acc[1]", -0.000001}, {"acc[2]", -1.0}};
    // The last axis shows that a zero counts as a value: -1.0 from id 35 has to become 0.0 and
    // must not be kept because the new number is empty.
    QTest::newRow("35 then 34")
        << Pieces{{35, "40420F00" "FFFFFFFF" "C0BDF0FF"}, {34, "102778EC0000"}}
        << Expects{{"acc[0]", 1.0}, {"acc[1]", -0.5}, {"acc[2]", 0.0}};
}

void TstUddItems::laterItemWins()
{
    QFETCH(Pieces, pieces);
    QFETCH(Expects, expects);

    const P_Data before = zeroPData();
    P_Data record = before;
    PParam params;
    setDivisors(params);
    UddDecoder decoder(&record, &params, ptTELV);
    // The caller owns the list that decode() returns. The record is filled by the time the call is
    // back, as no store() follows here.
    const std::unique_ptr<UddItemList> list(decoder.decode(payloadOf(pieces)));
    // Comes before the look at the record, so that a piece lost in decoding is reported as such
    // and not as a wrong field.
    QCOMPARE(list->count(), int(pieces.size()));
    // Gets the record from before and after together with the expected fields, and gives back a
    // text; the test passes when that text is empty.
    const QString mismatch = recordMismatch(before, record, expects);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstUddItems::everyIdEndToEnd()
{
    // One piece for every id of itemIds(), in rising order, so the finer items mostly come after
    // the coarse ones. Id 4 as an example: 17 3B 3A is 23:59:58, E703 is 999, then month 0C, day
    // 1F and the year EA07, 0x07EA or 2026.
    const Pieces pieces{
        {1, "2A000000"}, {2, "00CA9A3B00000000"}, {3, "002F685900000000"},
        {4, "173B3AE7030C1FEA07"}, {7, "28236AFF9411"}, {8, "10270000D007000048F4FFFF"},
        {9, "102700000000F0D8"},
        {16, "FFFFFF7FFFFFFFFF39300000"}, {17, "FFFFFFFFFFFFFFFF00DD0EE90200000024FAFFFF"},
        {18, "9600000006FFFFFF01000000"}, {19, "F4FFFFFF"}, {20, "39300000"}, {21, "0080"},
        {22, "64009CFF"}, {23, "DC05FFFF"}, {24, "96000000"}, {25, "FFFF"},
        {26, "A0860100CEFF"}, {27, "40420F00FFFFFFFF00000000"},
        {32, "008064000000"}, {33, "A0860100FFFFFFFF00000000"}, {34, "102778EC0000"},
        {35, "40420F00FFFFFFFFC0BDF0FF"}, {36, "030004000000"}, {37, "FFFF10270000"},
        {38, "807F007F8000C8"}, {39, "A08601006079FEFF00000000"}, {40, "39300000"},
        {41, "A0860100FFFFFFFF00000000"}, {42, "05"},
        {80, "FFFF"}, {81, "E803"}, {82, "06FF"}, {83, "8080"}, {84, "07"}, {85, "0102FF"},
        {86, "FF"}, {87, "FFFF00000100"}, {88, "0A0B0C"}, {89, "FFFFFFFF"},
        {128, "64000000"}, {129, "10270000"}, {130, "40420F00"}, {131, "A0860100"},
        {132, "18FCFFFF"}, {133, "E803"}, {134, "FFFF"}, {135, "FFFF"}, {136, "6AFF"},
        {137, "0080"}, {138, "F4010CFE0000"}, {139, "DA2F"}, {140, "78EC"},
    };

    P_Data record = zeroPData();
    PParam params;
    setDivisors(params);
    UddDecoder decoder(&record, &params, ptTELV);
    const std::unique_ptr<UddItemList> list(decoder.decode(payloadOf(pieces)));
    // 53 is the number of pieces above and of ids in itemIds(); adding an id means changing this
    // number and the three texts below.
    QCOMPARE(list->count(), 53);

    // Ids are written in lower-case hex with two digits and a blank between them, in packet order,
    // so the last one, 140, ends the line as 0x8c.
    QCOMPARE(uddIdsText(*list),
             QStringLiteral("0x01 0x02 0x03 0x04 0x07 0x08 0x09 "
                            "0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b "
                            "0x20 0x21 0x22 0x23 0x24 0x25 0x26 0x27 0x28 0x29 0x2a "
                            "0x50 0x51 0x52 0x53 0x54 0x55 0x56 0x57 0x58 0x59 "
                            "0x80 0x81 0x82 0x83 0x84 0x85 0x86 0x87 0x88 0x89 0x8a 0x8b 0x8c"));

    // An item gives one head for each value it shows, seven in the case of UTC. Altitude and V_Up
    // appear twice, once from id 16 or 18 and once from id 26, so a head alone doesn't name its
    // item.
    const QString heads = cols({
        "GPS_INS_Time_Round", "GPS_INS_Time", "GPS_IMU_Time",
        "UTC_Hours", "UTC_Minutes", "UTC_Seconds", "UTC_DSeconds", "UTC_Month", "UTC_Day",
        "UTC_Year",
        "Heading", "Pitch", "Roll", "Heading_HR", "Pitch_HR", "Roll_HR",
        "Lk0", "Lk1", "Lk2", "Lk3",
        "Latitude", "Longitude", "Altitude", "Latitude_HR", "Longitude_HR", "Altitude_HR",
        "V_East", "V_North", "V_Up", "Heave", "Heave_HR", "V_Heave", "Surge", "Sway",
        "Surge_HR", "Sway_HR", "V_Surge", "V_Sway", "Hs_wave", "Altitude", "V_Up",
        "V_East_HR", "V_North_HR", "V_Up_HR",
        "Gyro_X", "Gyro_Y", "Gyro_Z", "Gyro_X_HR", "Gyro_Y_HR", "Gyro_Z_HR",
        "Acc_X", "Acc_Y", "Acc_Z", "Acc_X_HR", "Acc_Y_HR", "Acc_Z_HR",
        "Mag_X", "Mag_Y", "Mag_Z", "P_Bar", "H_Bar",
        "GyroBiasX", "GyroBiasY", "GyroBiasZ", "AccelBiasX", "AccelBiasY", "AccelBiasZ",
        "StatusBias", "Acc_X_PV", "Acc_Y_PV", "Acc_Z_PV", "Diff_P",
        "Gyro_X_Filter", "Gyro_Y_Filter", "Gyro_Z_Filter", "HG4930_Status",
        "Vinp", "Vdd", "Temperature", "USW (L/H)", "INS_Sol_Status",
        "LatitudeSTD", "LongitudeSTD", "AltitudeSTD", "HeadingSTD",
        "LatitudeSTD_HR", "LongitudeSTD_HR", "AltitudeSTD_HR",
        "EastSpeedSTD", "NorthSpeedSTD", "VerticalSpeedSTD", "CalcTime",
        "StaticPressure", "DynamicPressure", "RatioOfPressures", "PressureAltitude",
        "BaroCorrPressAlt", "CalibrAirspeed", "TrueAirspeed", "MachNumber", "TrueAngleAttack",
        "RateOfClimb", "EastWind", "NorthWind", "VerticalWind", "AirDensity", "AirTemperature",
    });
    QCOMPARE(uddNamesText(*list), heads);

    // The texts come from the items and not from the record: Heading still reads 90.00 from id 7,
    // although id 8 has since put 10.0 in the field. The same bytes also mean different things by
    // id: FFFF is 655.35 for the wave height (25), which is unsigned, and -0.01 for the supply
    // voltage (80), which is signed.
    const QString values = cols({
        "42", "1.000000000", "1.500000000",
        "23", "59", "58", "999", "12", "31", "2026",
        "90.00", "-1.50", "45.00", "10.000", "2.000", "-3.000",
        "1.0000", "0.0000", "0.0000", "-1.0000",
        "214.7483647", "-0.0000001", "123.45", "-0.000000001", "12.500000000", "-1.500",
        "1.50", "-2.50", "0.01", "-0.12", "1.2345", "-327.68", "1.00", "-1.00",
        "1.500", "-0.001", "1.500", "0.000", "655.35", "1000.00", "-0.50",
        "1.000000", "-0.000001", "0.000000",
        "-327.68000", "1.00000", "0.00000", "1.00000", "-0.00001", "0.00000",
        "1.000000", "-0.500000", "0.000000", "1.000000", "-0.000001", "-1.000000",
        "30.0", "40.0", "0.0", "131070", "100.00",
        "-0.0256", "0.0254", "0.0000", "0.00254", "-0.00256", "0.00000",
        "200", "1.00000", "-1.00000", "0.00000", "1.2345",
        "1.00000", "-0.00001", "0.00000", "00000101",
        "-0.01", "1.000", "-25.0", "10000000 10000000", "7",
        "1", "2", "255", "2.55",
        "65535", "0", "1",
        "10", "11", "12", "-0.001",
        "100", "100.00", "1.000000", "100.000",
        "-1.000", "10.00", "-0.01", "6.5535", "-1.50",
        "-327.68", "5.00", "-5.00", "0.00", "1.2250", "-50.00",
    });
    QCOMPARE(uddValuesText(*list), values);

    // Where ids share fields, the later one in the packet holds them.
    const Expects shared{{"heading", 10.0}, {"latitude", -0.000000001}, {"height", 1000.0},
                         {"velEast", 1.0}, {"velUp", 0.0}, {"heave", 1.2345},
                         {"surge", 1.5}, {"gyro[0]", 1.0}, {"acc[2]", -1.0},
                         {"magModulus", 50.0}, {"uswState", 2}, {"machNumber", 6.5535}};
    // Looks at the named fields and no others. Height is 1000.0 because id 26 follows 16 and 17,
    // and velUp is 0.0 because id 27 comes last of the three that write it. The magnetic modulus
    // is worked out from the axes 30, 40 and 0, which give 50.
    for (const Expect &e : shared) {
        const FieldAt *f = findField(e.field);
        // A misspelt field name gives a null pointer, which has to be caught before the next line
        // reads through it.
        QVERIFY(f);
        QVERIFY2(close(readField(record, *f), e.value), qPrintable(e.field));
    }
}

// The generated main() sets up an application without a GUI, so the test needs no display. The
// .moc file is included after the class because Q_OBJECT stands in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TstUddItems)
#include "tst_udditems.moc"
