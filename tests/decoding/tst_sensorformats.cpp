// One payload record of every AHRS, IMU and other makers' format through the single dispatch,
// with the decoded fields worked out by hand from the layouts and their scales.
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "decoding/spanrawimu.h"
#include "params/pparam.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Data scales of the fixtures: gyro codes /100, accelerometer codes /1000, magnetometer x7
// (a factor no format uses by itself, so a fixed scale shows).
void setScales(PParam &param)
{
    // The rate decides for how many packages a pending fire value is held. With 100, a single
    // decode moves the counter from 1 to 2 and stays far from the point where the value is
    // cleared.
    param.setU16(kOutputRate, 100);
    param.setU16(kGyroDataScale, 100);
    param.setU16(kAccelDataScale, 1000);
    // The magnetometer factor multiplies, while the two scales above divide: a code of 100 becomes
    // 700 in the format 3 row. Formats with a scale of their own stand out, since format 77 turns
    // 100 into 1000 and format 28 leaves 1 as 1.
    param.setU16(kMagDataScale, 7);
}

// Tail shared by many layouts: status word, voltage word, temperature in tenths. The voltage word
// carries a type above its value. 0x04B0 is type 0 with 1200, read in hundredths as vinp 12;
// 0x4BB8 is type 1 with 3000, read in thousandths as vdd 3.
QByteArray statusVinpTemper(quint16 usw, quint16 voltage, qint16 temperature)
{
    return Bytes().u16(usw).u16(voltage).i16(temperature);
}

QByteArray quaternionRecord()
{
    // Angles are in hundredths and quaternion parts in ten-thousandths, so 9000 gives heading 90
    // and 5000 gives 0.5. The ten zero bytes bring the record to 34 bytes; without them
    // decodePayload refuses it for its size.
    return Bytes().u16(9000).i16(100).i16(-100).i16(5000).i16(-5000).i16(10000).i16(0).u16(1).u16(2)
        .zeros(10).raw(statusVinpTemper(0x0080, 0x04B0, -123));
}

QByteArray tss1Record()
{
    // The first byte is unsigned and the next word signed although it is written with u16: 255 *
    // 0.0383 = 9.7665, and 0xFFF0 is -16, times 0.000625 = -0.01. The last two words are angles in
    // hundredths.
    return Bytes().u8(0xFF).u16(0xFFF0).i16(-150).i16(1234).i16(-567);
}

QByteArray seatex019Record()
{
    // Roll and pitch are doubles in radians, so 0.1 is expected as 5.7296 degrees. The 52 zero
    // bytes stand where a replayed record holds the heading and speed sentences;
    // replayedSeatexRecord fills the same 52 bytes with values.
    return Bytes().i16(0x0102).i16(-1).f64(0.1).f64(-0.2).f64(1.5).i32(43200).zeros(52);
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named with _data first to supply the
// rows of its partner. The tests build their own PParam and PData, so no decoder state passes from
// one row or test to the next.
class TstSensorFormats : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void everyFormatReachesItsSlot_data();
    void everyFormatReachesItsSlot();
    void wrongSizeChangesNothing_data();
    void wrongSizeChangesNothing();
    void nanPropagates_data();
    void nanPropagates();
    void replayedSeatexRecord();
    void platformStabilizationClearsTheSupply();
    void fireValuesSurviveTheAdcRun();
    void spanRecordFromMessage();
};

void TstSensorFormats::decode_data()
{
    // The column names and types must match the QFETCH lines in decode(). An expected entry is a
    // "field=value" text for checkFields, and a field that is not listed is not checked, so zeros
    // are listed where a format must leave something alone.
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("expected");

    // The gyro code 0xFFFF must be read as -1, while the heading 35999 stays unsigned. The last
    // word, -7, splits into slot 1 with value -8, which sets mask bit 1 << 1 = 2. With the other
    // slots still missing, calibrated gyro and acceleration stay 0.
    QTest::newRow("0 AHRS ADC data, slots incomplete: raw codes only")
        << 0
        << Bytes().u16(35999).i16(-1234).i16(4567).u16(0xFFFF).i16(2).i16(3).i16(100).i16(-200).i16(300)
               .i16(10).i16(20).i16(30).u16(7).u16(8).u16(0x8080).u16(0x4CE4).u16(0xFFF9).data()
        << QStringList{"heading=359.99", "pitch=-12.34", "roll=45.67", "rawGyro[0]=-1", "rawGyro[1]=2",
                       "rawGyro[2]=3", "rawAcc[0]=100", "rawAcc[1]=-200", "rawAcc[2]=300", "rawMag[0]=10",
                       "rawMag[1]=20", "rawMag[2]=30", "shock=7", "shot=8", "usw=32896", "uswHigh=128",
                       "uswLow=128", "uswState=2", "voltageWord=19684", "voltageType=1", "vdd=3.3",
                       "voltage=3.3", "vinp=0", "slowSlotIndex=1", "slowSlot[1]=-8", "slowWordRaw=-7",
                       "slowSlotMask=2", "slowSlotMaskPrev=0", "gyro[0]=0", "acc[2]=0", "magAccHeading=0"};
    // One list serves formats 2 and 76, which share a layout. A mask of 127 has seven bits set,
    // meaning that no slow slot is awaited; formats that send finished values are expected to set
    // both the current and the previous mask this way.
    const QStringList quaternionFields{"heading=90", "pitch=1", "roll=-1", "quaternion[0]=0.5",
                                       "quaternion[1]=-0.5", "quaternion[2]=1", "quaternion[3]=0",
                                       "shock=1", "shot=2", "uswState=3", "vinp=12", "voltage=12",
                                       "voltageType=0", "temperature=-12.3", "slowSlotMask=127",
                                       "slowSlotMaskPrev=127", "magAccHeading=0"};
    QTest::newRow("2 AHRS quaternion: attitude as sent") << 2 << quaternionRecord() << quaternionFields;
    QTest::newRow("76 IMU quaternion decodes as 2") << 76 << quaternionRecord() << quaternionFields;
    // Three equal codes of 100 become 700, and 700 * sqrt(3) gives the modulus 1212.4356. The
    // accelerations are level, so the magnetic heading follows from x and y alone: atan2(-700,
    // 700) is -45, brought into the circle as 315.
    QTest::newRow("3 AHRS calibrated data")
        << 3
        << Bytes().u16(18000).i16(0).i16(0).i16(150).i16(-300).i16(0).i16(0).i16(0).i16(1000).i16(100)
               .i16(100).i16(100).u16(3).u16(4).raw(statusVinpTemper(0x7F7F, 0x04B0, 215)).data()
        << QStringList{"heading=180", "pitch=0", "roll=0", "gyro[0]=1.5", "gyro[1]=-3", "gyro[2]=0",
                       "acc[0]=0", "acc[2]=1", "mag[0]=700", "mag[1]=700", "mag[2]=700",
                       "magModulus=1212.4355652982141", "shock=3", "shot=4", "uswState=0", "vinp=12",
                       "temperature=21.5", "magAccHeading=315", "magAccPitch=0", "magAccRoll=0",
                       "slowSlotMask=127"};
    // Here the second last word is a plain value in hundredths, 1234 giving vinp 12.34, and
    // voltageWord must stay 0. The format 6 row has the same layout but a typed word, so the two
    // rows keep the decoders apart.
    QTest::newRow("4 AHRS NMEA: a plain Vinp value")
        << 4 << Bytes().u16(12345).i16(-50).i16(25).zeros(4).u16(0x8000).i16(1234).i16(255).data()
        << QStringList{"heading=123.45", "pitch=-0.5", "roll=0.25", "usw=32768", "uswState=1",
                       "vinp=12.34", "voltage=0", "voltageWord=0", "temperature=25.5", "slowSlotMask=127",
                       "slowSlotMaskPrev=127"};
    // 0x44D2 is type 1 over the same number 1234, read in thousandths: vdd and voltage become
    // 1.234 and vinp stays 0. Treating it as a plain value would give 176.18 instead.
    QTest::newRow("6 main data: a typed voltage word")
        << 6 << Bytes().u16(100).i16(200).i16(-300).zeros(4).u16(0).u16(0x44D2).i16(-5).data()
        << QStringList{"heading=1", "pitch=2", "roll=-3", "uswState=0", "voltageWord=17618",
                       "voltageType=1", "vdd=1.234", "voltage=1.234", "vinp=0", "temperature=-0.5",
                       "slowSlotMask=127"};
    // The payload holds no 101325, so refPressure has to come from the decoder or its parameters.
    // The slow word 24 goes to slot 0 and sets mask 1. The pressure codes stay raw, and gyro and
    // heading remain 0.
    QTest::newRow("26 IMU ADC data: codes, reference pressure, one slow word")
        << 26
        << Bytes().i16(-100).i16(200).i16(-300).i16(1).i16(2).i16(3).i16(-4).i16(-5).i16(-6).u16(40000)
               .u16(30000).u16(11).u16(0x8000).u16(0x04B0).i16(24).data()
        << QStringList{"rawGyro[0]=-100", "rawGyro[1]=200", "rawGyro[2]=-300", "rawAcc[2]=3",
                       "rawMag[0]=-4", "rawMag[2]=-6", "baroUP=40000", "baroUT=30000", "shock=11",
                       "refPressure=101325", "uswState=1", "vinp=12", "slowSlotIndex=0", "slowSlot[0]=24",
                       "slowSlotMask=1", "gyro[0]=0", "heading=0"};
    // Magnetometer codes 3 and 4 become 21 and 28, whose modulus is 35. The pressure word is
    // stored halved so that it fits 16 bits: 50000 gives 100000. No magnetic heading is expected
    // although both sensors are present.
    QTest::newRow("27 IMU calibrated data")
        << 27
        << Bytes().i16(100).i16(-250).i16(0).i16(1000).i16(0).i16(-500).i16(3).i16(4).i16(0).u16(50000)
               .u16(5).u16(6).raw(statusVinpTemper(0x0080, 0x4BB8, 100)).data()
        << QStringList{"gyro[0]=1", "gyro[1]=-2.5", "gyro[2]=0", "acc[0]=1", "acc[1]=0", "acc[2]=-0.5",
                       "mag[0]=21", "mag[1]=28", "mag[2]=0", "magModulus=35", "baroPressure=100000",
                       "shock=5", "shot=6", "uswState=3", "voltageType=1", "vdd=3", "voltage=3",
                       "temperature=10", "slowSlotMask=127", "magAccHeading=0"};
    // The scales here are fixed: gyro /100, acceleration /10000, magnetometer unchanged, so the
    // values from setScales must not show. No attitude is sent, so heading, pitch and roll are
    // expected to repeat the values worked out from the accelerometers and magnetometers.
    QTest::newRow("28 IMU NMEA: attitude from the sensors")
        << 28
        << Bytes().i32(150).i32(-250).i32(1000).i32(0).i32(0).i32(10000).i32(1).i32(1).i32(1).i32(101325)
               .i32(123).u16(0x8080).i16(2400).i16(200).data()
        << QStringList{"gyro[0]=1.5", "gyro[1]=-2.5", "gyro[2]=10", "acc[2]=1", "mag[0]=1", "mag[2]=1",
                       "magModulus=1.7320508075688772", "baroPressure=101325", "timeStamp=123",
                       "gnssTimeMs=123", "uswState=2", "vinp=24", "voltage=0", "temperature=20",
                       "magAccHeading=315", "magAccPitch=0", "magAccRoll=0", "heading=315", "pitch=0",
                       "roll=0", "slowSlotMask=127", "slowSlotMaskPrev=127"};
    // Gyro codes are divided by 100000 and accelerometer codes by 1000000, whatever the parameters
    // hold. Applying the parameter scale of 100 to 123456 would give 1234.56 instead of 1.23456.
    QTest::newRow("35 IMU GA data")
        << 35
        << Bytes().i32(123456).i32(-100000).i32(0).i32(0).i32(-2000000).i32(1000000).u16(9)
               .raw(statusVinpTemper(0x8080, 0x04B0, 0)).data()
        << QStringList{"gyro[0]=1.23456", "gyro[1]=-1", "gyro[2]=0", "acc[0]=0", "acc[1]=-2", "acc[2]=1",
                       "shock=9", "shot=0", "uswState=2", "vinp=12", "temperature=0", "slowSlotMask=127",
                       "heading=0", "magAccHeading=0"};
    // The magnetometer values 7, 14 and 21 have a length of about 26.19, yet magModulus must
    // remain 0, because this format does not compute it. magAccHeading stays 0 for the same
    // reason.
    QTest::newRow("39 IMU orientation: magModulus untouched")
        << 39
        << Bytes().u16(27000).i16(-9000).i16(18000).i16(100).i16(200).i16(300).i16(1000).i16(2000)
               .i16(-3000).i16(1).i16(2).i16(3).i32(123456789).raw(statusVinpTemper(0, 0x04B0, 0)).data()
        << QStringList{"heading=270", "pitch=-90", "roll=180", "gyro[0]=1", "gyro[1]=2", "gyro[2]=3",
                       "acc[0]=1", "acc[1]=2", "acc[2]=-3", "mag[0]=7", "mag[1]=14", "mag[2]=21",
                       "magModulus=0", "imuTimeStamp=123456789", "vinp=12", "slowSlotMask=127",
                       "magAccHeading=0"};
    // The 32-bit fields have fixed scales while the 16-bit magnetometer codes use the parameter:
    // -1, 2 and 5 give -7, 14 and 35. The heading is atan2(7, 14) = 26.565, a second point on the
    // formula besides the 45 degree case.
    QTest::newRow("41 AHRS calibrated HR data")
        << 41
        << Bytes().i32(123456).i32(-5000).i32(2500).i32(100000).i32(-50000).i32(0).i32(0).i32(0)
               .i32(1000000).i16(-1).i16(2).i16(5).u16(1).u16(2).raw(statusVinpTemper(0x8000, 0x04B0, 50))
               .data()
        << QStringList{"heading=123.456", "pitch=-5", "roll=2.5", "gyro[0]=1", "gyro[1]=-0.5", "acc[2]=1",
                       "mag[0]=-7", "mag[1]=14", "mag[2]=35", "magModulus=38.34057902536163", "shock=1",
                       "shot=2", "uswState=1", "temperature=5", "magAccHeading=26.56505117707799",
                       "magAccPitch=0", "magAccRoll=0", "slowSlotMask=127"};
    // The temperature comes before the status word here, and no voltage is sent. 0x7F7F has
    // neither 0x80 bit set, so uswState is 0, and the supply fields are expected as zeros.
    QTest::newRow("44 IMU platform stabilization")
        << 44
        << Bytes().i32(100000).i32(200000).i32(-300000).u16(9000).i16(-100).i16(50).i16(215).u16(0x7F7F)
               .data()
        << QStringList{"gyro[0]=1", "gyro[1]=2", "gyro[2]=-3", "heading=90", "pitch=-1", "roll=0.5",
                       "temperature=21.5", "usw=32639", "uswState=0", "voltageWord=0", "voltageType=0",
                       "vinp=0", "voltage=0", "slowSlotMask=127", "slowSlotMaskPrev=127"};
    // The first 52 bytes are laid out as in format 41, but the magnetometer factor is 10 instead
    // of the parameter. In the aiding part, positions are in 1e-7 degree, altitude and latencies
    // in thousandths, deviations in hundredths: 120 gives latency 0.12, 150 gives deviation 1.5.
    QTest::newRow("77 AHRS calibrated and aiding data: fixed magnetometer scale")
        << 77
        << Bytes().i32(90000).i32(1000).i32(-2000).i32(100000).i32(0).i32(0).i32(0).i32(0).i32(1000000)
               .i16(100).i16(100).i16(100).u16(1).u16(2).raw(statusVinpTemper(0, 0x04B0, 0)).i16(1234)
               .i16(-500).i16(250).u16(10).u16(20).i32(557512345).i32(376543210).i32(150250).u16(150)
               .u16(250).u16(50).u16(120).u16(18000).u16(75).u16(250).u16(0x0103).zeros(10).data()
        << QStringList{"heading=90", "pitch=1", "roll=-2", "gyro[0]=1", "acc[2]=1", "mag[0]=1000",
                       "mag[1]=1000", "mag[2]=1000", "magModulus=1732.0508075688772", "shock=1", "shot=2",
                       "vinp=12", "slowSlotMask=127", "magAccHeading=315", "airSpeed=12.34",
                       "windNorth=-5", "windEast=2.5", "windNorthStd=0.1", "windEastStd=0.2",
                       "extLat=55.7512345", "extLon=37.654321", "extAlt=150.25", "extLatStd=1.5",
                       "extLonStd=2.5", "extAltStd=0.5", "extPosLatency=0.12", "extHeading=180",
                       "extHeadingStd=0.75", "extHeadingLatency=0.25", "newAidingData=259"};

    // Other makers' formats
    QTest::newRow("55 Simrad EM3000: heave stays in centimetres")
        << 55 << Bytes().u8(0x5A).u8(0x90).i16(-150).i16(250).i16(-150).u16(35999).data()
        << QStringList{"simradStatus=90", "roll=-1.5", "pitch=2.5", "heave=-150", "heading=359.99",
                       "slowSlotMask=127", "slowSlotMaskPrev=127"};
    // The second byte equals the record length, 3 + 9 * 4 = 39. Rates and accelerations arrive in
    // the order z, y, so the fourth float lands in gyro[2] and the fifth in gyro[1]; index 0 is
    // not sent and stays 0.
    QTest::newRow("56 MRU Normal 85: heading not sent")
        << 56
        << Bytes().u8('Q').u8(39).u8(0x85).f32(0.5f).f32(-0.25f).f32(1.25f).f32(0.125f).f32(-0.5f).f32(0.75f)
               .f32(9.75f).f32(-1.5f).f32(0.0625f).data()
        << QStringList{"mruStatus=81", "rollRad=0.5", "pitchRad=-0.25", "roll=28.64788975654116",
                       "pitch=-14.32394487827058", "heave=1.25", "gyro[2]=0.125", "gyro[1]=-0.5",
                       "gyro[0]=0", "heaveVelocity=0.75", "acc[2]=9.75", "acc[1]=-1.5", "acc[0]=0",
                       "heaveAcceleration=0.0625", "heading=0", "yawRad=0", "slowSlotMask=127"};
    // Twelve floats give 3 + 12 * 4 = 51 bytes. The acceleration pair is crossed: the tenth float,
    // 0.5, goes to acc[1] and the eleventh, -0.75, to acc[0]. Different values in the pair make an
    // exchange show.
    QTest::newRow("65 MRU Normal 10")
        << 65
        << Bytes().u8('q').u8(51).u8(0x10).f32(0.5f).f32(-0.25f).f32(1.5f).f32(1.0f).f32(-2.0f).f32(0.5f)
               .f32(0.25f).f32(-0.125f).f32(2.0f).f32(0.5f).f32(-0.75f).f32(9.5f).data()
        << QStringList{"mruStatus=113", "rollRad=0.5", "pitchRad=-0.25", "yawRad=1.5",
                       "roll=28.64788975654116", "pitch=-14.32394487827058", "heading=85.94366926962348",
                       "surge=1", "sway=-2", "heave=0.5", "surgeVelocity=0.25", "swayVelocity=-0.125",
                       "heaveVelocity=2", "acc[0]=-0.75", "acc[1]=0.5", "acc[2]=9.5", "slowSlotMask=127"};
    // The gyro pair is crossed like the acceleration pair: 0.5 goes to gyro[1] and -0.25 to
    // gyro[0]. A trailing 32-bit time brings the length to 55. Positions are not part of this
    // layout, so heave stays 0.
    QTest::newRow("68 MRU Normal 37")
        << 68
        << Bytes().u8('Q').u8(55).u8(0x37).f32(0.5f).f32(-0.25f).f32(1.5f).f32(0.5f).f32(-0.25f).f32(1.0f)
               .f32(0.25f).f32(-0.125f).f32(2.0f).f32(0.5f).f32(-0.75f).f32(9.5f).i32(123456).data()
        << QStringList{"mruStatus=81", "yawRad=1.5", "heading=85.94366926962348", "gyro[0]=-0.25",
                       "gyro[1]=0.5", "gyro[2]=1", "surgeVelocity=0.25", "swayVelocity=-0.125",
                       "heaveVelocity=2", "acc[0]=-0.75", "acc[1]=0.5", "acc[2]=9.5", "mru37Time=123456",
                       "heave=0", "slowSlotMask=127"};
    // This record has 39 bytes, as many as format 56, so the size cannot tell the two apart and
    // the format number has to choose the layout.
    QTest::newRow("69 MRU Normal 0E")
        << 69
        << Bytes().u8('Q').u8(39).u8(0x0E).f32(0.5f).f32(-0.25f).f32(1.5f).f32(1.0f).f32(-2.0f).f32(0.5f)
               .f32(0.25f).f32(-0.125f).f32(2.0f).data()
        << QStringList{"mruStatus=81", "roll=28.64788975654116", "heading=85.94366926962348", "surge=1",
                       "sway=-2", "heave=0.5", "surgeVelocity=0.25", "swayVelocity=-0.125",
                       "heaveVelocity=2", "acc[0]=0", "slowSlotMask=127"};
    // Formats 19 and 33 begin with the same nine bytes, so they share these fields and differ in
    // the heading alone. Heave -150 is kept as sent, unlike PSMCC, where the same code becomes
    // -1.5.
    const QStringList tss1Fields{"horizontalAcc=9.7665", "verticalAcc=-0.01", "heave=-150", "roll=12.34",
                                 "pitch=-5.67", "slowSlotMask=127"};
    QTest::newRow("19 TSS1: heave in centimetres, no heading")
        << 19 << tss1Record() << (tss1Fields + QStringList{"heading=0"});
    QTest::newRow("33 TSS1 with $HEHDT heading")
        << 33 << Bytes().raw(tss1Record()).u16(27050).u8(1).data()
        << (tss1Fields + QStringList{"heading=270.5"});
    // The status words are written as signed numbers but kept unsigned, so -1 is expected as
    // 65535. Heading and ground speed stay 0 because the sentence part of the record is empty.
    const QStringList seatexFields{"seatexStatus=258", "seatexStatus2=65535", "roll=5.729577951308232",
                                   "pitch=-11.459155902616464", "heave=1.5", "seatexTime=43200",
                                   "heading=0", "groundSpeedKnots=0", "slowSlotMask=127"};
    QTest::newRow("34 Seatex 019, live record") << 34 << seatex019Record() << seatexFields;
    QTest::newRow("71 Seatex 010, live record") << 71 << seatex019Record() << seatexFields;
    QTest::newRow("52 Seatex 014")
        << 52 << Bytes().i16(1).i16(2).f64(0.5).f64(-0.25).f64(0.125).data()
        << QStringList{"seatexStatus=1", "seatexStatus2=2", "heave=0.5", "heaveVelocity=-0.25",
                       "heaveAcceleration=0.125", "slowSlotMask=127"};
    QTest::newRow("75 Seatex PR")
        << 75 << Bytes().i16(3).i16(4).f64(0.1).f64(-0.2).data()
        << QStringList{"seatexStatus=3", "seatexStatus2=4", "roll=5.729577951308232",
                       "pitch=-11.459155902616464", "heading=0", "slowSlotMask=127"};
    // Lengths and speeds are in hundredths, but accelerations in thousandths: 100 gives surge 1
    // and 9811 gives 9.811.
    QTest::newRow("48 PSMCC: heave in metres")
        << 48
        << Bytes().i32(1234).i32(-567).i32(35000).i32(100).i32(-200).i32(-150).i32(50).i32(-25).i32(10)
               .i32(1000).i32(-500).i32(9811).data()
        << QStringList{"roll=12.34", "pitch=-5.67", "heading=350", "surge=1", "sway=-2", "heave=-1.5",
                       "surgeVelocity=0.5", "swayVelocity=-0.25", "heaveVelocity=0.1", "acc[0]=1",
                       "acc[1]=-0.5", "acc[2]=9.811", "uswState=0", "slowSlotMask=127"};
    // Pitch is sent before roll, the reverse of PSMCC. The two values differ in size and sign, so
    // reading them in the wrong order fails the row.
    QTest::newRow("50 PRDID")
        << 50 << Bytes().i32(150).i32(-250).i32(9000).data()
        << QStringList{"pitch=1.5", "roll=-2.5", "heading=90", "uswState=0", "slowSlotMask=127"};
    // The steps are 0.12288 for the gyro and 0.000064 for acceleration. The code 15625 is chosen
    // because 15625 * 0.000064 is exactly 1.
    QTest::newRow("67 Harvel GA")
        << 67 << Bytes().i16(100).i16(-50).i16(0).i16(1000).i16(-2000).i16(15625).data()
        << QStringList{"gyro[0]=12.288", "gyro[1]=-6.144", "gyro[2]=0", "acc[0]=0.064", "acc[1]=-0.128",
                       "acc[2]=1", "slowSlotMask=127"};
    // Acceleration codes are in millionths of g and come out multiplied by 9.8106, so 1000000
    // gives 9.8106. Format 57 has the same integer scale but leaves the value in g, where 1000000
    // gives 1. Magnetometer codes are multiplied by 10.
    QTest::newRow("72 IMU GAM")
        << 72
        << Bytes().i32(100000).i32(-50000).i32(0).i32(1000000).i32(0).i32(-500000).i16(3).i16(4).i16(0)
               .u16(0xA5A5).i32(987654).i16(-55).data()
        << QStringList{"gyro[0]=1", "gyro[1]=-0.5", "gyro[2]=0", "acc[0]=9.8106", "acc[1]=0",
                       "acc[2]=-4.9053", "mag[0]=30", "mag[1]=40", "mag[2]=0", "magModulus=50",
                       "imuStatusWord=42405", "imuTime=987654", "temperature=-5.5", "slowSlotMask=127"};
    QTest::newRow("57 IMU GAm")
        << 57
        << Bytes().i32(250000).i32(0).i32(-100000).i32(-500000).i32(1000000).i32(0).u16(7).i32(42).i16(300)
               .data()
        << QStringList{"gyro[0]=2.5", "gyro[1]=0", "gyro[2]=-1", "acc[0]=-0.5", "acc[1]=1", "acc[2]=0",
                       "imuStatusWord=7", "imuTime=42", "temperature=30", "slowSlotMask=127"};
    // The time is a count of billionths of a second. With only the top bit set, 2^63 becomes
    // 9223372036.85 as an unsigned number, whereas a signed reading would turn it negative.
    QTest::newRow("47 IMU TGA: unsigned time")
        << 47
        << Bytes().i32(100000).i32(0).i32(0).i32(0).i32(0).i32(1000000).u64(0x8000000000000000ull).data()
        << QStringList{"gyro[0]=1", "acc[2]=1", "gpsImuTime=9223372036.854775808", "slowSlotMask=127"};
}

void TstSensorFormats::decode()
{
    QFETCH(int, format);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, expected);
    PParam param;
    setScales(param);
    // PData is given a pointer to the parameters, so param is declared first: locals are destroyed
    // in reverse order, and it outlives the decoder.
    PData data(&param, nullptr);
    data.currentData.fireCounter = 1;  // a fire value stored just before this package
    QVERIFY(data.decodePayload(format, payload));
    QCOMPARE(quint32(data.currentData.packetCount), 1u);
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // Every fixed-format slot lets a pending fire value count one package on, once.
    QCOMPARE(int(data.currentData.fireCounter), 2);
}

// Every format of this group finds its slot by the name in the format table, and only a
// record of exactly the format's size reaches it.
void TstSensorFormats::everyFormatReachesItsSlot_data()
{
    QTest::addColumn<int>("format");
    // These are the same format numbers that decode_data covers with real values. A format added
    // to one list needs an entry in the other, or it is tested for its size alone or its fields
    // alone.
    for (int f : {0, 2, 3, 4, 6, 19, 26, 27, 28, 33, 34, 35, 39, 41, 44, 47, 48, 50, 52, 55, 56, 57, 65, 67,
                  68, 69, 71, 72, 75, 76, 77})
        QTest::newRow(qPrintable(QString::number(f))) << f;
}

void TstSensorFormats::everyFormatReachesItsSlot()
{
    QFETCH(int, format);
    const int size = odfRecordSize(format);
    // A size of zero would make size - 1 negative below and say nothing about the dispatch, so an
    // id that has no fixed record size stops here.
    QVERIFY(size > 0);
    PParam param;
    setScales(param);
    PData data(&param, nullptr);
    // The two refusals come before the accepted record, so the counter can be checked at 0 and
    // then at 1. The zero record merely has to reach a decoder; its values are covered by
    // decode().
    QVERIFY(!data.decodePayload(format, QByteArray(size - 1, '\0')));
    QVERIFY(!data.decodePayload(format, QByteArray(size + 1, '\0')));
    QCOMPARE(quint32(data.currentData.packetCount), 0u);
    QVERIFY(data.decodePayload(format, QByteArray(size, '\0')));
    QCOMPARE(quint32(data.currentData.packetCount), 1u);
}

void TstSensorFormats::wrongSizeChangesNothing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("size");
    QTest::newRow("0, one byte short") << 0 << 33;
    QTest::newRow("0, one byte long") << 0 << 35;
    QTest::newRow("26, empty") << 26 << 0;
    // 52 bytes are the length of a format 41 record, which matches the first 52 bytes of format
    // 77. Decoding as much as is there would therefore look plausible, and it must still be
    // refused.
    QTest::newRow("77, a record of format 41") << 77 << 52;
    QTest::newRow("55, one byte long") << 55 << 11;
    // Formats 56 and 65 come from the same family, with 39 and 51 bytes. A length that is valid
    // for a relative must not be accepted.
    QTest::newRow("56, length of 65") << 56 << 51;
    QTest::newRow("47, half a record") << 47 << 16;
    // 34 bytes would fit format 0, so the unknown number alone has to cause the refusal, not the
    // length.
    QTest::newRow("5 names no format") << 5 << 34;
    QTest::newRow("200 names no format") << 200 << 34;
}

void TstSensorFormats::wrongSizeChangesNothing()
{
    QFETCH(int, format);
    QFETCH(int, size);
    PParam param;
    setScales(param);
    PData data(&param, nullptr);
    // A record that already holds values: nothing of them may move.
    QVERIFY(data.decodePayload(27, Bytes().i16(100).i16(-250).i16(0).i16(1000).i16(0).i16(-500).i16(3)
                                       .i16(4).i16(0).u16(50000).u16(5).u16(6)
                                       .raw(statusVinpTemper(0x0080, 0x4BB8, 100))));
    const P_Data before = data.currentData;
    // The filler 0x5A is not zero, so even one field taken from the refused record would differ
    // from the values stored before.
    QVERIFY(!data.decodePayload(format, QByteArray(size, char(0x5A))));
    QCOMPARE(quint32(data.currentData.packetCount), 1u);
    // Comparing raw bytes covers fields that no list names, and a NaN with the same bits counts as
    // equal here, which == would deny.
    QVERIFY(std::memcmp(&before, &data.currentData, sizeof before) == 0);
}

void TstSensorFormats::nanPropagates_data()
{
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    const double infD = std::numeric_limits<double>::infinity();
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("expected");
    // One finite value, 0.5 for gyro[1], sits among the NaNs. It shows that a NaN stays in its own
    // field and does not spoil its neighbours or cause the record to be dropped.
    QTest::newRow("MRU Normal 85")
        << 56
        << Bytes().u8('Q').u8(39).u8(0x85).f32(nanF).f32(nanF).f32(nanF).f32(nanF).f32(0.5f).f32(nanF)
               .f32(nanF).f32(nanF).f32(nanF).data()
        << QStringList{"rollRad=nan", "roll=nan", "pitch=nan", "heave=nan", "gyro[2]=nan", "gyro[1]=0.5",
                       "heaveAcceleration=nan", "mruStatus=81"};
    // The heading comes from yaw, so bringing it into the circle must let NaN through and must
    // end. Roll keeps its normal value of 28.648 degrees.
    QTest::newRow("MRU Normal 10, NaN yaw")
        << 65
        << Bytes().u8('q').u8(51).u8(0x10).f32(0.5f).f32(0.5f).f32(nanF).zeros(36).data()
        << QStringList{"yawRad=nan", "heading=nan", "roll=28.64788975654116"};
    // Infinity times the finite factor from radians to degrees is still infinity, so pitch is
    // expected as inf rather than NaN. The integer fields beside it decode as usual.
    QTest::newRow("Seatex 019")
        << 34 << Bytes().i16(1).i16(2).f64(nanD).f64(infD).f64(nanD).i32(5).zeros(52).data()
        << QStringList{"roll=nan", "pitch=inf", "heave=nan", "seatexTime=5", "seatexStatus=1"};
    QTest::newRow("Seatex 014")
        << 52 << Bytes().i16(1).i16(2).f64(nanD).f64(-infD).f64(nanD).data()
        << QStringList{"heave=nan", "heaveVelocity=-inf", "heaveAcceleration=nan"};
    QTest::newRow("Seatex PR")
        << 75 << Bytes().i16(1).i16(2).f64(nanD).f64(0.1).data()
        << QStringList{"roll=nan", "pitch=5.729577951308232"};
}

void TstSensorFormats::nanPropagates()
{
    QFETCH(int, format);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, expected);
    PParam param;
    setScales(param);
    PData data(&param, nullptr);
    QVERIFY(data.decodePayload(format, payload));
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The output step carries NaN on as well.
    QVERIFY(data.updateOutputData());
}

// A replayed Seatex record holds the heading and speed sentences behind the live part; it
// counts once, like the live package it was made from.
void TstSensorFormats::replayedSeatexRecord()
{
    PParam param;
    PData data(&param, nullptr);
    P_SeatexCombined_PL record;
    // Heading and speed values are in hundredths, each group followed or led by one-byte marks.
    // Two sentences carry a true heading, 100 and 9050; the expected 90.5 shows that the one from
    // $GPVHW wins, and likewise 80 for the magnetic heading.
    const QByteArray bytes = Bytes()
                                 .i16(0x0102).i16(-1).f64(0.1).f64(-0.2).f64(1.5).i32(43200)
                                 .u16(100).u8(1).u16(200).u8(1)                        // $GPHDT, $GPHDM
                                 .u16(300).u8(1).u16(400).u8(1).i32(1050).i32(1944)   // $GPVTG
                                 .u8(1).i32(250).i32(-30).u8(1).i32(500).i32(10)      // $GPVBW
                                 .u16(9050).u8(1).u16(8000).u8(1).i32(1200).i32(2222); // $GPVHW
    // This must come before the copy: if the struct were larger than the bytes, memcpy would read
    // past them. A failed QCOMPARE returns from the test, so the copy is then not reached.
    QCOMPARE(int(bytes.size()), int(sizeof record));
    std::memcpy(static_cast<void *>(&record), bytes.constData(), sizeof record);
    data.setSeatexCombinedData(record);
    const QString mismatch = checkFields(
        data.currentData,
        {"packetCount=1", "seatexStatus=258", "roll=5.729577951308232", "heave=1.5", "seatexTime=43200",
         "groundSpeedKnots=10.5", "groundSpeedKph=19.44", "waterSpeedLong=2.5", "waterSpeedTrans=-0.3",
         "groundSpeedLong=5", "groundSpeedTrans=0.1", "heading=90.5", "magneticHeading=80",
         "waterSpeedKnots=12", "waterSpeedKph=22.22", "slowSlotMask=127", "slowSlotMaskPrev=127"});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstSensorFormats::platformStabilizationClearsTheSupply()
{
    PParam param;
    PData data(&param, nullptr);
    // The first record gives vinp a value of 12, so the zeros checked after the format 44 record
    // prove a reset and not just a field that was empty from the start.
    QVERIFY(data.decodePayload(2, quaternionRecord()));
    QCOMPARE(double(data.currentData.vinp), 12.0);
    QVERIFY(data.decodePayload(44, Bytes().i32(0).i32(0).i32(0).u16(0).i16(0).i16(0).i16(0).u16(0)));
    QCOMPARE(double(data.currentData.vinp), 0.0);
    QCOMPARE(double(data.currentData.voltage), 0.0);
}

// The ADC run has no output rate of its own: a pending fire value is not counted on.
void TstSensorFormats::fireValuesSurviveTheAdcRun()
{
    PParam param;
    param.setU16(kOutputRate, 2);
    PData data(&param, nullptr);
    data.currentData.fireCounter = 1;
    data.currentData.fireValue[0] = 5.0;
    P_RunAdcDataPl record{};
    // Five packages are more than the three that clear a fire value at this rate, so a counter
    // that moved here would have lost the value.
    for (int i = 0; i < 5; ++i)
        data.setAdcData(record);
    QCOMPARE(quint32(data.currentData.packetCount), 5u);
    QCOMPARE(int(data.currentData.fireCounter), 1);
    QCOMPARE(double(data.currentData.fireValue[0]), 5.0);
    // A frame format does count it on: f_out = 2 keeps it two packages, the third clears it.
    const QByteArray prdid = Bytes().i32(0).i32(0).i32(0);
    QVERIFY(data.decodePayload(50, prdid));
    QVERIFY(data.decodePayload(50, prdid));
    QCOMPARE(double(data.currentData.fireValue[0]), 5.0);
    // The counter goes from 1 to 2 and 3 while the value is held, and this call clears it. The
    // cleared mark is 1000, not 0, and the counter returns to 0 so nothing is pending.
    QVERIFY(data.decodePayload(50, prdid));
    QCOMPARE(double(data.currentData.fireValue[0]), 1000.0);
    QCOMPARE(int(data.currentData.fireCounter), 0);
}

void TstSensorFormats::spanRecordFromMessage()
{
    QByteArray message(kSpanRawImuMessageSize, '\0');
    // Each byte holds its own offset, so a byte found in the record names the place in the message
    // it was copied from. The offsets checked end at 67, which fits a signed char.
    for (int i = 0; i < message.size(); ++i)
        message[i] = char(i);
    SPAN_RawIMU_Extended_PL record;
    QVERIFY(toSPANRawIMUExtendedPL(record, message));
    const char *r = reinterpret_cast<const char *>(&record);
    // The record is gathered from three separate pieces: byte 13, bytes 16 to 19, and bytes 28 to
    // 67, placed one after another as 1 + 4 + 40 = 45 bytes.
    QCOMPARE(int(r[0]), 13);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(r[1 + i]), 16 + i);
    for (int i = 0; i < 40; ++i)
        QCOMPARE(int(r[5 + i]), 28 + i);

    // A message cut short is refused, and the record keeps what it held.
    SPAN_RawIMU_Extended_PL kept;
    std::memset(static_cast<void *>(&kept), 0x33, sizeof kept);
    // The last byte needed is at offset 67, so 67 bytes are one too few and 68 are enough. What
    // follows in the full message is not required.
    QVERIFY(!toSPANRawIMUExtendedPL(kept, message.left(67)));
    QCOMPARE(int(reinterpret_cast<const char *>(&kept)[44]), 0x33);
    QVERIFY(toSPANRawIMUExtendedPL(kept, message.left(68)));
}

// This main creates a QCoreApplication, so the test runs without a display. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstSensorFormats)
#include "tst_sensorformats.moc"
