// The blocks the payloads are built from, each decoded alone from its bytes.
#include "decoding/pdata.h"
#include "params/pparam.h"

#include "pdatatestutil.h"

#include <QtTest/QTest>

#include <cstring>
#include <functional>
#include <map>

namespace {

// Copies a row's bytes into a Block bit for bit, so Block must be a plain struct and the bytes
// must already be in its field order. Surplus bytes are dropped and missing ones read as zero;
// decode() compares the sizes first, so its rows get here only with an exact fit.
template <typename Block> Block blockOf(const QByteArray &bytes)
{
    Block b;
    std::memset(static_cast<void *>(&b), 0, sizeof b);
    std::memcpy(static_cast<void *>(&b), bytes.constData(), qMin<size_t>(sizeof b, size_t(bytes.size())));
    return b;
}

using Decoder = std::function<void(PData &, const QByteArray &, int)>;

// Makes one table entry: the block's name, its size for the length check in decode(), and a lambda
// that rebuilds the block and runs the call. The call is pasted into the lambda, so it can use the
// names d, b and flag. Decoders that ignore the flag would otherwise cause a warning about an
// unused parameter, hence Q_UNUSED.
#define BLOCK(name, Block, call) \
    {name, {int(sizeof(Block)), [](PData &d, const QByteArray &bytes, int flag) { \
         const Block b = blockOf<Block>(bytes); \
         Q_UNUSED(flag) \
         call; \
     }}}

// Each block's decoder with the arguments the payload decoders hand it.
const std::map<QString, std::pair<int, Decoder>> &decoders()
{
    // Built on the first call and shared by later ones, so the iterator from find() in decode()
    // can be compared with the end() of a second call. Scales written as numbers are fixed
    // arguments; those read through d, such as d.gyroDataScale(), come from the parameters that
    // decode() sets.
    static const std::map<QString, std::pair<int, Decoder>> table{
        BLOCK("orientation", P_OrientationAngles, d.setOrientationAngles(b)),
        BLOCK("quaternion", P_QuaternionAngles, d.setQuaternionAngles(b)),
        BLOCK("raw sensors", P_GyroAccMagSensors, d.setRawGyroAccMagSensors(b)),
        BLOCK("sensors", P_GyroAccMagSensors, d.setClbGyroAccMagSensors(b, 100, 1000, 7)),
        BLOCK("gyro acc", P_GyroAccSensors, d.setClbGyroAccSensors(b, 100, 1000)),
        BLOCK("gyro acc HR", P_GyroAccHRSensors, d.setClbGyroAccHRSensors(b, 100000, 1000000)),
        BLOCK("sensors HR", P_GyroAccMagHRSensors, d.setClbGyroAccMagHRSensors(b, 100000, 1000000, 10)),
        BLOCK("shock shot", P_ShockShot, d.setShockShot(b)),
        BLOCK("TELV orientation", P_TELV_OrientSensorsOutputPL,
              d.setTELVOrientSensorsOutputData(b, d.gyroDataScale(), d.accelDataScale(), d.magDataScale())),
        BLOCK("TELV orientation HR", P_TELV_OrientSensorsHROutputPL,
              d.setTELVOrientSensorsHROutputData(b, 100000, 1000000, d.magDataScale())),
        BLOCK("TELV HR orientation HR", P_TELV_OrientHRSensorsHROutputPL,
              d.setTELVOrientHRSensorsHROutputData(b, 100000, 1000000, d.magDataScale())),
        BLOCK("calibrated orientation", P_OrientSensorsOutputCPl, d.setOrientSensorsOutputCData(b)),
        BLOCK("position", P_Position, d.setPosition(b, flag)),
        BLOCK("position velocities", P_PositionVelocities, d.setPositionVelocities(b, flag)),
        BLOCK("position HR", P_PositionHR, d.setPositionHR(b, flag)),
        BLOCK("position velocities HR", P_PositionVelocitiesHR, d.setPositionVelocitiesHR(b, flag)),
        BLOCK("velocities", P_Velocities, d.setVelocities(b)),
        BLOCK("GNSS RMS", P_GNSS_PositionRMS, d.setGNSS_PositionRMS(b)),
        BLOCK("GNSS solution", P_GNSS_Solution, d.setGNSS_Solution(b)),
        BLOCK("GNSS solution HR", P_GNSS_SolutionHR, d.setGNSS_SolutionHR(b)),
        BLOCK("GNSS angles", P_GNSS_Angles, d.setGNSS_Angles(b)),
        BLOCK("barometric", P_Barometric, d.setBarometric(b)),
        BLOCK("baro codes", P_BaroCodes, d.setBaroCodes(b)),
        BLOCK("heave", P_Heave, d.setHeave(b, flag)),
        BLOCK("sentence height", P_SentenceHeight, d.setSentenceHeight(b)),
        BLOCK("aiding", P_AidingData, d.setAidingData(b)),
        BLOCK("external heading", P_ExternalHeading, d.setExternalHeading(b)),
        BLOCK("HEHDT", P_HEHDT_PL, d.setHEHDT_Data(b)),
        BLOCK("GPHDT", P_GPHDT_PL, d.setGPHDT_Data(b)),
        BLOCK("GPHDM", P_GPHDM_PL, d.setGPHDM_Data(b)),
        BLOCK("GPVTG", P_GPVTG_PL, d.setGPVTG_Data(b)),
        BLOCK("GPVBW", P_GPVBW_PL, d.setGPVBW_Data(b)),
        BLOCK("GPVHW", P_GPVHW_PL, d.setGPVHW_Data(b)),
    };
    return table;
}

#undef BLOCK

} // namespace

class TstPDataBlocks : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void calibratedAccels();
};

// A row gives the block's bytes in order, the flag handed to the decoder, three settings for
// PParam and the fields to expect. Several rows also expect 0 in a neighbouring field, to show
// that the decoder leaves it alone.
void TstPDataBlocks::decode_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("hssRes");
    QTest::addColumn<int>("hBarMode");
    QTest::addColumn<int>("format");
    QTest::addColumn<QStringList>("expected");

    // The same bits 0xFFFF go to heading and pitch: read unsigned they are 65535, /100 = 655.35;
    // read signed they are -1, /100 = -0.01. An attitude block alone does not count a package, so
    // packetCount stays 0.
    QTest::newRow("orientation: heading unsigned, pitch signed")
        << "orientation" << Bytes().u16(0xFFFF).u16(0xFFFF).i16(18000).data() << 0 << 0 << 0 << 0
        << QStringList{"heading=655.35", "pitch=-0.01", "roll=180", "packetCount=0"};
    QTest::newRow("quaternion, stored only")
        << "quaternion" << Bytes().i16(10000).i16(-10000).i16(5000).i16(-1).data() << 0 << 0 << 0 << 0
        << QStringList{"quaternion[0]=1", "quaternion[1]=-1", "quaternion[2]=0.5", "quaternion[3]=-0.0001",
                       "heading=0"};
    const QByteArray sensors = Bytes().i16(-1).i16(2).i16(-3).i16(4).i16(-5).i16(6).i16(-7).i16(8).i16(-9);
    QTest::newRow("raw sensor codes") << "raw sensors" << sensors << 0 << 0 << 0 << 0
                                      << QStringList{"rawGyro[0]=-1", "rawGyro[2]=-3", "rawAcc[1]=-5",
                                                     "rawMag[0]=-7", "rawMag[2]=-9", "gyro[0]=0"};
    // The magnetometer is multiplied by its scale while the other two are divided: -7 x 7 = -49,
    // but -1 / 100 = -0.01. The modulus is taken from the scaled values, sqrt(49^2 + 56^2 + 63^2)
    // = 97.4987.
    QTest::newRow("calibrated sensors /100 /1000 x7")
        << "sensors" << sensors << 0 << 0 << 0 << 0
        << QStringList{"gyro[0]=-0.01", "gyro[1]=0.02", "gyro[2]=-0.03", "acc[0]=0.004", "acc[1]=-0.005",
                       "acc[2]=0.006", "mag[0]=-49", "mag[1]=56", "mag[2]=-63",
                       "magModulus=97.49871794028884", "rawGyro[0]=0"};
    QTest::newRow("gyro and accelerometer")
        << "gyro acc" << Bytes().i16(100).i16(-150).i16(0).i16(1000).i16(-1).i16(0).data() << 0 << 0 << 0 << 0
        << QStringList{"gyro[0]=1", "gyro[1]=-1.5", "acc[0]=1", "acc[1]=-0.001", "magModulus=0"};
    QTest::newRow("gyro and accelerometer HR")
        << "gyro acc HR" << Bytes().i32(123456).i32(0).i32(-1).i32(1000000).i32(-2500000).i32(1).data()
        << 0 << 0 << 0 << 0
        << QStringList{"gyro[0]=1.23456", "gyro[2]=-0.00001", "acc[0]=1", "acc[1]=-2.5", "acc[2]=0.000001"};
    // Gyro and accelerometer codes widen to 32 bits here; the magnetometer stays at 16 bits and is
    // multiplied by 10: (3, -4, 0) gives (30, -40, 0), modulus 50.
    QTest::newRow("sensors HR")
        << "sensors HR"
        << Bytes().i32(100000).i32(0).i32(0).i32(0).i32(0).i32(-1000000).i16(3).i16(-4).i16(0).data()
        << 0 << 0 << 0 << 0
        << QStringList{"gyro[0]=1", "acc[2]=-1", "mag[0]=30", "mag[1]=-40", "magModulus=50"};
    QTest::newRow("shock and shot") << "shock shot" << Bytes().u16(1).u16(65535).data() << 0 << 0 << 0 << 0
                                    << QStringList{"shock=1", "shot=65535"};
    // This decoder counts a package, unlike the plain blocks above. The last word is the
    // temperature itself, 250 / 10 = 25, with no slot number in it, and the mask 127 marks slots 0
    // to 6 together. The sensor angles are worked out in the same call: level, with a field of (7,
    // 7, 7), the heading is 315.
    QTest::newRow("TELV orientation and sensors count the package")
        << "TELV orientation"
        << Bytes().u16(9000).i16(0).i16(0).i16(100).i16(0).i16(0).i16(0).i16(0).i16(1000).i16(1).i16(1)
               .i16(1).u16(0x8000).u16(0x04B0).i16(250).data()
        << 0 << 0 << 0 << 0
        << QStringList{"packetCount=1", "heading=90", "gyro[0]=1", "acc[2]=1", "mag[0]=7", "mag[2]=7",
                       "magModulus=12.124355652982141", "uswState=1", "vinp=12", "temperature=25",
                       "slowSlotMask=127", "magAccHeading=315", "magAccRoll=0"};
    // 0x4CE4 is 0x4000 + 3300 and comes out as vdd = 3300 / 1000, while 0x04B0 in the row above,
    // 1200 with the upper bits clear, comes out as vinp = 1200 / 100: the upper bits choose the
    // voltage. A zero field leaves the magnetic heading at 0.
    QTest::newRow("TELV orientation and HR sensors")
        << "TELV orientation HR"
        << Bytes().u16(100).i16(200).i16(300).i32(-100000).i32(0).i32(0).i32(0).i32(0).i32(1000000).i16(0)
               .i16(0).i16(0).u16(0).u16(0x4CE4).i16(-10).data()
        << 0 << 0 << 0 << 0
        << QStringList{"packetCount=1", "heading=1", "pitch=2", "roll=3", "gyro[0]=-1", "acc[2]=1",
                       "mag[0]=0", "magModulus=0", "vdd=3.3", "temperature=-1", "magAccHeading=0",
                       "magAccPitch=0"};
    // Here the angles are 32-bit codes in thousandths, so 123456 is 123.456 degrees. The codes
    // (-1, 2, 5) are multiplied by 7, which leaves the heading as it was: atan(7 / 14) = 26.565.
    QTest::newRow("TELV HR orientation and HR sensors")
        << "TELV HR orientation HR"
        << Bytes().i32(123456).i32(-1500).i32(90000).i32(0).i32(50000).i32(0).i32(0).i32(0).i32(1000000)
               .i16(-1).i16(2).i16(5).u16(0).u16(0x04B0).i16(0).data()
        << 0 << 0 << 0 << 0
        << QStringList{"packetCount=1", "heading=123.456", "pitch=-1.5", "roll=90", "gyro[1]=0.5",
                       "mag[0]=-7", "mag[1]=14", "mag[2]=35", "magAccHeading=26.56505117707799"};
    // Shock and shot sit between the magnetometer and the status word. Gravity wholly on Y, 1000 /
    // 1000 = 1, gives a pitch of 90, so the angles must be worked out after the accelerometers are
    // stored.
    QTest::newRow("calibrated orientation with shock and shot")
        << "calibrated orientation"
        << Bytes().u16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(1000).i16(0).i16(0).i16(0).i16(0)
               .u16(5).u16(6).u16(0x0080).u16(0x04B0).i16(0).data()
        << 0 << 0 << 0 << 0
        << QStringList{"packetCount=1", "acc[1]=1", "shock=5", "shot=6", "uswState=3", "magAccPitch=90"};
    // Shared by the height rows: 123456 with /100 is 1234.56 and with /10000 is 12.3456, so the
    // result tells which divisor was taken.
    const QByteArray position = Bytes().i32(557512345).i32(-376543210).i32(123456);
    QTest::newRow("position, height /100")
        << "position" << position << 0 << 0 << 0 << 0
        << QStringList{"latitude=55.7512345", "longitude=-37.654321", "height=1234.56"};
    // The finer divisor takes flag 1, HSS on and h_bar_mode 2 together. The next two rows take
    // away HSS and the flag in turn and fall back to /100.
    QTest::newRow("position, flag 1, HSS and h_bar_mode 2: /10000")
        << "position" << position << 1 << 1 << 2 << 0 << QStringList{"height=12.3456"};
    QTest::newRow("position, flag 1 without HSS: /100")
        << "position" << position << 1 << 0 << 2 << 0 << QStringList{"height=1234.56"};
    QTest::newRow("position, flag 0 with HSS: /100")
        << "position" << position << 0 << 1 << 2 << 0 << QStringList{"height=1234.56"};
    QTest::newRow("position and velocities")
        << "position velocities" << Bytes().raw(position).i32(150).i32(-250).i32(5).data() << 0 << 0 << 0 << 0
        << QStringList{"height=1234.56", "velEast=1.5", "velNorth=-2.5", "velUp=0.05"};
    // Latitude and longitude widen to 64 bits for nine decimals: 180 degrees in units of 1e-9 is
    // 1.8e11, which does not fit 32 bits. The height stays at 32 bits.
    const QByteArray positionHR = Bytes().i64(55751234567ll).i64(-37654321098ll).i32(123456);
    QTest::newRow("position HR, height /1000")
        << "position HR" << positionHR << 0 << 0 << 0 << 0
        << QStringList{"latitude=55.751234567", "longitude=-37.654321098", "height=123.456"};
    QTest::newRow("position HR, flag 1, HSS and h_bar_mode 2: /10000")
        << "position HR" << positionHR << 1 << 1 << 2 << 0 << QStringList{"height=12.3456"};
    QTest::newRow("position HR, flag 1, HSS with h_bar_mode 1: /1000")
        << "position HR" << positionHR << 1 << 1 << 1 << 0 << QStringList{"height=123.456"};
    QTest::newRow("position and velocities HR")
        << "position velocities HR" << Bytes().raw(positionHR).i32(-1).i32(100).i32(0).data() << 0 << 0 << 0
        << 0 << QStringList{"latitude=55.751234567", "velEast=-0.01", "velNorth=1", "velUp=0"};
    QTest::newRow("velocities") << "velocities" << Bytes().i32(1).i32(-1).i32(12345).data() << 0 << 0 << 0 << 0
                                << QStringList{"velEast=0.01", "velNorth=-0.01", "velUp=123.45"};
    QTest::newRow("GNSS position RMS") << "GNSS RMS" << Bytes().u16(1500).u16(65535).u16(1).data() << 0 << 0
                                       << 0 << 0
                                       << QStringList{"gnssLatRms=1.5", "gnssLonRms=65.535", "gnssHeightRms=0.001"};
    QTest::newRow("GNSS solution: unsigned track")
        << "GNSS solution"
        << Bytes().i32(557512345).i32(376543210).i32(-1234).i32(1234).u16(0xFFFF).i32(-50).data() << 0 << 0 << 0
        << 0
        << QStringList{"gnssLat=55.7512345", "gnssLon=37.654321", "gnssHeight=-12.34", "gnssHorSpeed=12.34",
                       "gnssTrack=655.35", "gnssVertSpeed=-0.5", "latitude=0"};
    // The same height code -1234 is read as -1.234 here and as -12.34 in the row above, while the
    // vertical speed keeps /100.
    QTest::newRow("GNSS solution HR")
        << "GNSS solution HR"
        << Bytes().i64(55751234567ll).i64(37654321098ll).i32(-1234).i32(0).u16(9000).i32(100).data() << 0 << 0
        << 0 << 0
        << QStringList{"gnssLat=55.751234567", "gnssLon=37.654321098", "gnssHeight=-1.234", "gnssTrack=90",
                       "gnssVertSpeed=1"};
    // Next to the scaled pitch and the two deviations, the words are kept as received: 0xFFFF is
    // -0.01 as a pitch angle and 65535 as its word.
    QTest::newRow("GNSS angles: pitch signed, heading unsigned")
        << "GNSS angles" << Bytes().u8(4).u16(0xFFFF).u16(0xFFFF).u16(250).u16(125).data() << 0 << 0 << 0 << 0
        << QStringList{"gnssAnglesPosType=4", "gnssHeading=655.35", "gnssPitch=-0.01", "gnssPitchWord=65535",
                       "gnssHeadingStd=2.5", "gnssHeadingStdWord=250", "gnssPitchStd=1.25",
                       "gnssPitchStdWord=125"};
    const QByteArray barometric = Bytes().u16(50000).i32(-1234);
    // The output format decides how the pressure word is read: 50000 x 2 = 100000 Pa in format 13,
    // 50000 / 100 = 500 in format 54. The height after it is read alike in both.
    QTest::newRow("barometric: pressure x2 Pa")
        << "barometric" << barometric << 0 << 0 << 0 << 13
        << QStringList{"baroPressure=100000", "baroHeight=-12.34"};
    QTest::newRow("barometric in a wave format: wave height /100")
        << "barometric" << barometric << 0 << 0 << 0 << 54
        << QStringList{"baroPressure=500", "baroHeight=-12.34"};
    QTest::newRow("barometric codes") << "baro codes" << Bytes().u16(40000).u16(65535).data() << 0 << 0 << 0
                                      << 0 << QStringList{"baroUP=40000", "baroUT=65535"};
    const QByteArray heave = Bytes().i32(12345).i16(150).i16(-150).i16(25).i16(-25).i16(1);
    QTest::newRow("heave, HSS off")
        << "heave" << heave << 0 << 0 << 0 << 0
        << QStringList{"heave=123.45", "surge=1.5", "sway=-1.5", "heaveVelocity=0.25", "surgeVelocity=-0.25",
                       "swayVelocity=0.01"};
    // HSS alone moves surge and sway to /1000, 150 giving 0.15; heave stays at /100 until the flag
    // or h_bar_mode 2 is added.
    QTest::newRow("heave, HSS on, flag 0 without h_bar_mode 2")
        << "heave" << heave << 0 << 1 << 0 << 0 << QStringList{"heave=123.45", "surge=0.15", "sway=-0.15"};
    QTest::newRow("heave, HSS on, flag 0, h_bar_mode 2")
        << "heave" << heave << 0 << 1 << 2 << 0 << QStringList{"heave=1.2345", "surge=0.15"};
    // Flag 1 is enough here without h_bar_mode 2, unlike the position height, which needs both.
    QTest::newRow("heave, HSS on, flag 1") << "heave" << heave << 1 << 1 << 0 << 0
                                           << QStringList{"heave=1.2345", "surge=0.15"};
    QTest::newRow("heave, HSS off, flag 1") << "heave" << heave << 1 << 0 << 2 << 0
                                            << QStringList{"heave=123.45", "surge=1.5"};
    QTest::newRow("sentence height") << "sentence height" << Bytes().i32(12345).i32(-7).data() << 0 << 0 << 0
                                     << 0 << QStringList{"heightOrHeave=123.45", "sentenceB=-7"};
    // Divisors differ inside the block: /100 for speeds and deviations, /1000 for the odometer,
    // altitudes and position latency, 1e7 for coordinates, so the locLon code 1 gives 0.0000001.
    QTest::newRow("aiding data")
        << "aiding"
        << Bytes().i32(123456).i16(1234).i16(-500).i16(250).u16(10).u16(20).i32(557512345).i32(376543210)
               .i32(150250).u16(150).u16(250).u16(50).u16(120).i32(-100000000).i32(1).i32(-500).i16(-150)
               .u16(25).u16(1).data()
        << 0 << 0 << 0 << 0
        << QStringList{"odometer=123.456", "airSpeed=12.34", "windNorth=-5", "windEast=2.5", "windNorthStd=0.1",
                       "windEastStd=0.2", "extLat=55.7512345", "extLon=37.654321", "extAlt=150.25",
                       "extLatStd=1.5", "extLonStd=2.5", "extAltStd=0.5", "extPosLatency=0.12", "locLat=-10",
                       "locLon=0.0000001", "locAlt=-0.5", "dopplerShift=-1.5", "dopplerShiftStd=0.25",
                       "newAidingData=1"};
    QTest::newRow("external heading") << "external heading" << Bytes().u16(35999).u16(75).u16(250).data() << 0
                                      << 0 << 0 << 0
                                      << QStringList{"extHeading=359.99", "extHeadingStd=0.75",
                                                     "extHeadingLatency=0.25"};
    // In the heading sentences a single byte follows the angle. No expected field reflects it, yet
    // it must be present, or the length check fails and later values would shift.
    QTest::newRow("$HEHDT") << "HEHDT" << Bytes().u16(27050).u8(1).data() << 0 << 0 << 0 << 0
                            << QStringList{"heading=270.5", "magneticHeading=0"};
    QTest::newRow("$GPHDT") << "GPHDT" << Bytes().u16(100).u8(1).data() << 0 << 0 << 0 << 0
                            << QStringList{"heading=1"};
    QTest::newRow("$GPHDM") << "GPHDM" << Bytes().u16(200).u8(1).data() << 0 << 0 << 0 << 0
                            << QStringList{"magneticHeading=2", "heading=0"};
    // Different codes for the two headings and the two speeds make a swap show. waterSpeedKnots=0
    // checks that ground speeds do not spill into the water speeds; the $GPVHW row checks the
    // reverse.
    QTest::newRow("$GPVTG")
        << "GPVTG" << Bytes().u16(300).u8(1).u16(400).u8(1).i32(1050).i32(-1944).data() << 0 << 0 << 0 << 0
        << QStringList{"heading=3", "magneticHeading=4", "groundSpeedKnots=10.5", "groundSpeedKph=-19.44",
                       "waterSpeedKnots=0"};
    QTest::newRow("$GPVBW")
        << "GPVBW" << Bytes().u8(1).i32(250).i32(-30).u8(1).i32(500).i32(10).data() << 0 << 0 << 0 << 0
        << QStringList{"waterSpeedLong=2.5", "waterSpeedTrans=-0.3", "groundSpeedLong=5",
                       "groundSpeedTrans=0.1"};
    QTest::newRow("$GPVHW")
        << "GPVHW" << Bytes().u16(9050).u8(1).u16(8000).u8(1).i32(1200).i32(2222).data() << 0 << 0 << 0 << 0
        << QStringList{"heading=90.5", "magneticHeading=80", "waterSpeedKnots=12", "waterSpeedKph=22.22",
                       "groundSpeedKnots=0"};
}

void TstPDataBlocks::decode()
{
    QFETCH(QString, block);
    QFETCH(QByteArray, bytes);
    QFETCH(int, flag);
    QFETCH(int, hssRes);
    QFETCH(int, hBarMode);
    QFETCH(int, format);
    QFETCH(QStringList, expected);
    const auto it = decoders().find(block);
    QVERIFY(it != decoders().end());
    // A row of the wrong length stops here; otherwise blockOf() would pad or cut it, and the
    // decoder would work on zeros or lose a field.
    QCOMPARE(int(bytes.size()), it->second.first);
    // The decoders choose divisors from these settings, so they are set before a decoder runs.
    // param is declared before data, which is given its address, and so outlives it.
    PParam param;
    param.setU16(kOutputRate, 100);
    param.setU8(kHssRes, quint8(hssRes));
    param.setU8(kHBarMode, quint8(hBarMode));
    param.setU8(kOutputDataFormat, quint8(format));
    param.setU16(kGyroDataScale, 100);
    param.setU16(kAccelDataScale, 1000);
    param.setU16(kMagDataScale, 7);
    PData data(&param, nullptr);
    it->second.second(data, bytes, flag);
    const QString mismatch = checkFields(data.currentData, expected);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstPDataBlocks::calibratedAccels()
{
    PParam param;
    PData data(&param, nullptr);
    const P_Data before = data.currentData;
    Integral_CalibratedAccels in{{1000000, -2500000, 1}};
    // 7.0 is not among the expected results, so a component left unwritten is caught.
    CalibratedAccels out{{7.0, 7.0, 7.0}};
    data.setCalibratedAccels(in, out);
    // Codes are divided by 1000000, so -2500000 gives -2.5. The third result is only 1e-6 and gets
    // a tolerance of 1e-21, since 1e-15 would be coarse for so small a value.
    QVERIFY(std::fabs(out.acc[0] - 1.0) < 1e-15);
    QVERIFY(std::fabs(out.acc[1] + 2.5) < 1e-15);
    QVERIFY(std::fabs(out.acc[2] - 1e-6) < 1e-21);
    // The results go to the caller's struct and the record stays as it was. Comparing bytes is
    // valid because P_Data is packed and has no padding of undefined content.
    QVERIFY(std::memcmp(&before, &data.currentData, sizeof before) == 0);
}

QTEST_GUILESS_MAIN(TstPDataBlocks)
#include "tst_pdatablocks.moc"
