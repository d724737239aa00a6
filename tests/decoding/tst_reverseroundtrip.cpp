/*
 * Checks that the encoders of PData invert its decoders, byte for byte. roundTrips() builds a
 * table in which each entry pairs a decode and an encode function with the byte ranges that need
 * special treatment. roundTrip_data() turns every entry into two rows, for normal and high
 * resolution, that carry only its index, and roundTrip() looks the entry up again in its own copy
 * of the table. Each sample goes from random bytes through decode into currentData, then through
 * encode into two differently filled buffers, whose comparison shows which bytes were written and
 * whether they match the original.
 */
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "params/pparam.h"
#include "pdatatestutil.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QTest>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using Range = QPair<int, int>;  // first byte, byte count

// One record with an encoder: how its bytes are decoded (through the dispatch when it is a
// format's record, else by its block decoder) and encoded back.
struct RoundTrip
{
    // Held as a bare pointer, so it must outlive the table; the entries use string literals.
    const char *name;
    // Length of each sample buffer; it must equal the size of the record that decode and encode
    // copy, as neither checks it.
    int size;
    // It sets only kOutputDataFormat here; which decoder runs is fixed by the decode function.
    int format;  // output data format whose data parameters apply; -1 for a bare block
    std::function<void(PData &, const QByteArray &)> decode;
    std::function<void(PData &, const P_Data &, QByteArray &)> encode;
    // Checked strictly: the test fails if the encoder does write one of these bytes.
    QList<Range> unwritten;      // bytes the encoder leaves as the caller put them
    // These are left out of the written check as well as the comparison.
    QList<Range> unread;         // bytes the decoder does not read back (not compared)
    // Offset of the first of eight bytes. The words are still compared exactly, only their random
    // values are limited.
    QList<int> int64At;          // 64-bit position words, kept where a double holds them whole
    // Offset of the first of eight bytes, compared as a number within a tolerance instead of byte
    // by byte.
    QList<int> approximateAt;    // doubles that pass through a unit conversion
};

// Copies sizeof(Record) bytes without looking at the length, so the buffer must hold at least that
// many. The copy gives the record proper storage of its own, whatever the alignment of the buffer.
template <typename Record>
Record fromBytes(const QByteArray &bytes)
{
    Record r;
    std::memcpy(static_cast<void *>(&r), bytes.constData(), sizeof r);
    return r;
}

// Overwrites the start of a buffer that must already be sizeof(Record) long; it does not grow it.
template <typename Record>
void toBytes(const Record &r, QByteArray &bytes)
{
    std::memcpy(bytes.data(), &r, sizeof r);
}

// Hands the raw bytes to decodePayload(), so the format number picks the decoder as it does for a
// real packet. A refusal is only logged; the run then goes on to the byte checks.
template <typename Record>
std::function<void(PData &, const QByteArray &)> viaFormat(int format)
{
    return [format](PData &data, const QByteArray &bytes) {
        if (!data.decodePayload(format, bytes))
            qWarning("format %d refused its record", format);
    };
}

// Record is named by the caller and Block is deduced from the slot's parameter, so a record can
// also be passed to a decoder that takes a type it converts to, such as a base.
template <typename Record, typename Block>
std::function<void(PData &, const QByteArray &)> viaBlock(void (PData::*slot)(const Block &))
{
    return [slot](PData &data, const QByteArray &bytes) { (data.*slot)(fromBytes<Record>(bytes)); };
}

// Adapts a typed encoder to the byte buffers of the table.
template <typename Record>
std::function<void(PData &, const P_Data &, QByteArray &)> encoder(void (PData::*encode)(const P_Data &, Record &))
{
    return [encode](PData &data, const P_Data &d, QByteArray &bytes) {
        // Loading the buffer's present content first lets bytes the encoder skips keep their 0x00
        // or 0xFF fill. With a blank record here, the written check in roundTrip() could not tell
        // skipped bytes from written ones.
        Record r = fromBytes<Record>(bytes);
        (data.*encode)(d, r);
        toBytes(r, bytes);
    };
}

// The scales of the sensor blocks that take them: as the data parameters below set them.
constexpr double kA = 100, kB = 1000, kC = 10;

// Takes the size from the record type, so it cannot drift from the type the encoder copies. The
// four empty lists are placeholders that add() replaces.
#define FORMAT(name, Record, format, Encoder) \
    RoundTrip { name, int(sizeof(Record)), format, viaFormat<Record>(format), encoder<Record>(&PData::Encoder), {}, {}, {}, {} }

QList<RoundTrip> roundTrips()
{
    QList<RoundTrip> list;
    // Replaces all four lists of the entry with its own arguments, so lists given inside the
    // RoundTrip itself have no effect. Exceptions must be passed here, in the order unwritten,
    // unread, int64At, approximateAt.
    auto add = [&list](RoundTrip t, QList<Range> unwritten = {}, QList<Range> unread = {}, QList<int> int64At = {},
                       QList<int> approximateAt = {}) {
        t.unwritten = unwritten;
        t.unread = unread;
        t.int64At = int64At;
        t.approximateAt = approximateAt;
        list.append(t);
    };

    // Device records, each through its format.
    add(FORMAT("0 full output", P_FullOutputDataPl, 0, setReverseFullOutputData));
    // A range is first byte and count: {18, 10} means bytes 18 to 27.
    add(FORMAT("2 quaternion of orientation", P_QuaternionOfOrientationPl, 2, setReverseQuaternionOfOrientationData),
        {{18, 10}});
    add(FORMAT("76 IMU quaternion", P_QuaternionOfOrientationPl, 76, setReverseQuaternionOfOrientationData), {{18, 10}});
    add(FORMAT("3 calibrated", P_OrientSensorsOutputCPl, 3, setReverseOrientSensorsOutputCData));
    add(FORMAT("11 TELV sensors", P_TELV_SensorsOutputDataPL, 11, setReverseTELVSensorsOutputData), {{83, 1}});
    add(FORMAT("12 TELV full", P_TELV_FullOutputDataPL, 12, setReverseTELVFullOutputData));
    add(FORMAT("13 OPVT", P_TELV_OPVTOutputDataPL, 13, setReverseTELVOPVTOutputData));
    add(FORMAT("14 minimal", P_TELV_MinOutputDataPL, 14, setReverseTELVMinOutputData));
    add(FORMAT("15 Tessary full", P_Tessary_FullOutputDataPL, 15, setReverseTessaryFullOutputData));
    add(FORMAT("16 Tessary calibrated", P_Tessary_CalibrOutputDataPL, 16, setReverseTessaryCalibrOutputData));
    add(FORMAT("17 Tessary minimal", P_Tessary_MinOutputDataPL, 17, setReverseTessaryMinOutputData));
    add(FORMAT("18 Tessary sentence", P_Tessary_NMEA_PL, 18, setReverseTessary_NMEA_Data), {{14, 4}});
    add(FORMAT("19 TSS1", P_TSS1_PL, 19, setReverseTSS1Data));
    add(FORMAT("20 navigation sentence", P_TELV_NMEA_PL, 20, setReverseTELVNmeaData), {{22, 4}});
    add(FORMAT("21 INS sensors sentence", P_INS_Sensors_NMEA_PL, 21, setReverseINSSensorsNMEAData), {{22, 4}});
    add(FORMAT("24 QPVT", P_TELV_QPVTOutputDataPL, 24, setReverseTELVQPVTOutputData));
    add(FORMAT("25 Tessary quaternion", P_Tessary_QuaterOutputDataPL, 25, setReverseTessaryQuaterOutputData));
    add(FORMAT("26 IMU ADC", P_IMU_ADC_DataPl, 26, setReverseIMU_ADC_Data));
    add(FORMAT("27 IMU calibrated", P_IMUClbDataPl, 27, setReverseIMUClbData));
    add(FORMAT("28 IMU sentence", P_IMU_NMEA_PL, 28, setReverseIMU_NMEA_Data));
    add(FORMAT("29 OPVT2A", P_TELV_OPVT2AOutputDataPL, 29, setReverseTELVOPVT2AOutputData));
    // The two empty lists stand for unwritten and unread. The offsets mark 64-bit words at bytes
    // 42 to 49, 50 to 57, 74 to 81 and 82 to 89.
    add(FORMAT("30 OPVT2AHR", P_TELV_OPVT2AHROutputDataPL, 30, setReverseTELVOPVT2AHROutputData), {}, {},
        {42, 50, 74, 82});
    add(FORMAT("31 OPVT2AW", P_TELV_OPVT2AWOutputDataPL, 31, setReverseTELVOPVT2AWOutputData));
    add(FORMAT("32 OPVTHSS", P_TELV_OPVTHSSOutputDataPL, 32, setReverseTELVOPVTHSSOutputData), {}, {},
        {42, 50, 88, 96});
    add(FORMAT("33 TSS1 and HEHDT", P_TSS1_HEHDT_PL, 33, setReverseTSS1HEHDT_Data), {{11, 1}});
    // Bytes 32 to 83 stay as the caller put them; the doubles at 4 to 11 and 12 to 19 are compared
    // by value.
    add(FORMAT("34 Seatex", P_Seatex_019_PL, 34, setReverseSeatexData), {{32, 52}}, {}, {}, {4, 12});
    add(FORMAT("35 IMU GA", P_IMU_GA_DataPl, 35, setReverseIMU_GA_Data));
    add(FORMAT("36 OPVTAD", P_TELV_OPVTADOutputDataPL, 36, setReverseTELVOPVTADOutputData), {}, {},
        {42, 50, 74, 82});
    add(FORMAT("37 OPVTHSSHR", P_TELV_OPVTHSSHROutputDataPL, 37, setReverseTELVOPVTHSSHROutputData), {}, {},
        {48, 56, 94, 102});
    add(FORMAT("38 Tessary calibrated HR", P_Tessary_CalibrHROutputDataPL, 38, setReverseTessaryCalibrHROutputData));
    add(FORMAT("70 MRU calibrated HR", P_Tessary_CalibrHROutputDataPL, 70, setReverseTessaryCalibrHROutputData));
    add(FORMAT("39 IMU orientation", P_IMU_OrientationPL, 39, setReverseIMU_Orientation_Data));

    // The replay's Seatex record: its decoder reads the headings at 70 and 73, not the heading
    // and track blocks at 32 to 43.
    add(RoundTrip{"Seatex combined", int(sizeof(P_SeatexCombined_PL)), 34,
                  [](PData &data, const QByteArray &bytes) {
                      // Calls the decoder directly instead of through decodePayload(), while the
                      // entry's format 34 still sets the data parameter.
                      data.setSeatexCombinedData(fromBytes<P_SeatexCombined_PL>(bytes));
                  },
                  encoder<P_SeatexCombined_PL>(&PData::setReverseSeatexCombinedData), {}, {}, {}, {}},
        {{52, 1}, {61, 1}, {72, 1}, {75, 1}}, {{32, 12}}, {}, {4, 12});

    // Bare blocks, through their block decoders.
    auto block = [&add](const char *name, int size, std::function<void(PData &, const QByteArray &)> decode,
                        std::function<void(PData &, const P_Data &, QByteArray &)> encode,
                        QList<Range> unwritten = {}) {
        // Format -1 marks a block without a format of its own. Blocks can only declare unwritten
        // bytes; one that needs another exception has to go through add().
        add(RoundTrip{name, size, -1, decode, encode, {}, {}, {}, {}}, unwritten);
    };
    block("orientation angles", sizeof(P_OrientationAngles), viaBlock<P_OrientationAngles>(&PData::setOrientationAngles),
          encoder<P_OrientationAngles>(&PData::setReverseOrientationAngles));
    block("quaternion", sizeof(P_QuaternionAngles), viaBlock<P_QuaternionAngles>(&PData::setQuaternionAngles),
          encoder<P_QuaternionAngles>(&PData::setReverseQuaternionAngles));
    block("raw sensors", sizeof(P_GyroAccMagSensors),
          viaBlock<P_GyroAccMagSensors>(&PData::setRawGyroAccMagSensors),
          encoder<P_GyroAccMagSensors>(&PData::setReverseRawGyroAccMagSensors));
    // The scales are extra arguments, which viaBlock() and encoder() cannot pass, hence the
    // lambdas. Both directions must get the same scales, or the integers would not return.
    block("calibrated sensors", sizeof(P_GyroAccMagSensors),
          [](PData &data, const QByteArray &b) { data.setClbGyroAccMagSensors(fromBytes<P_GyroAccMagSensors>(b), kA, kB, kC); },
          [](PData &data, const P_Data &d, QByteArray &b) {
              // As in encoder(), the record starts from the buffer so that skipped bytes stay
              // visible.
              auto r = fromBytes<P_GyroAccMagSensors>(b);
              data.setReverseClbGyroAccMagSensors(d, r, kA, kB, kC);
              toBytes(r, b);
          });
    // The high-resolution scales 1e5 and 1e6 are given by hand on both sides and do not depend on
    // the parameters set in roundTrip().
    block("HR sensors", sizeof(P_GyroAccHRSensors),
          [](PData &data, const QByteArray &b) { data.setClbGyroAccHRSensors(fromBytes<P_GyroAccHRSensors>(b), 1e5, 1e6); },
          [](PData &data, const P_Data &d, QByteArray &b) {
              auto r = fromBytes<P_GyroAccHRSensors>(b);
              data.setReverseClbGyroAccHRSensors(d, r, 1e5, 1e6);
              toBytes(r, b);
          });
    block("HR sensors with magnetometer", sizeof(P_GyroAccMagHRSensors),
          [](PData &data, const QByteArray &b) {
              data.setClbGyroAccMagHRSensors(fromBytes<P_GyroAccMagHRSensors>(b), 1e5, 1e6, kC);
          },
          [](PData &data, const P_Data &d, QByteArray &b) {
              auto r = fromBytes<P_GyroAccMagHRSensors>(b);
              data.setReverseClbGyroAccMagHRSensors(d, r, 1e5, 1e6, kC);
              toBytes(r, b);
          });
    block("shock and shot", sizeof(P_ShockShot), viaBlock<P_ShockShot>(&PData::setShockShot),
          encoder<P_ShockShot>(&PData::setReverseShockShot));
    block("USW, Vinp, temperature", sizeof(P_USW_Vinp_Temper),
          viaBlock<P_USW_Vinp_Temper>(&PData::set_USW_Vinp_Temper),
          encoder<P_USW_Vinp_Temper>(&PData::setReverse_USW_Vinp_Temper));
    block("USW, Vdd, multiplexed word", sizeof(P_USW_Vdd_Utermo),
          viaBlock<P_USW_Vdd_Utermo>(&PData::set_USW_Vdd_Utermo_AndCalcMagAccAngles),
          encoder<P_USW_Vdd_Utermo>(&PData::setReverse_USW_Vdd_Utermo));
    block("TELV orientation and sensors", sizeof(P_TELV_OrientSensorsOutputPL),
          [](PData &data, const QByteArray &b) {
              data.setTELVOrientSensorsOutputData(fromBytes<P_TELV_OrientSensorsOutputPL>(b), kA, kB, kC);
          },
          [](PData &data, const P_Data &d, QByteArray &b) {
              auto r = fromBytes<P_TELV_OrientSensorsOutputPL>(b);
              data.setReverseTELVOrientSensorsOutputData(d, r, kA, kB, kC);
              toBytes(r, b);
          });
    block("TELV orientation and HR sensors", sizeof(P_TELV_OrientSensorsHROutputPL),
          [](PData &data, const QByteArray &b) {
              data.setTELVOrientSensorsHROutputData(fromBytes<P_TELV_OrientSensorsHROutputPL>(b), 1e5, 1e6, kC);
          },
          [](PData &data, const P_Data &d, QByteArray &b) {
              auto r = fromBytes<P_TELV_OrientSensorsHROutputPL>(b);
              data.setReverseTELVOrientSensorsHROutputData(d, r, 1e5, 1e6, kC);
              toBytes(r, b);
          });
    block("TELV HR orientation and HR sensors", sizeof(P_TELV_OrientHRSensorsHROutputPL),
          [](PData &data, const QByteArray &b) {
              data.setTELVOrientHRSensorsHROutputData(fromBytes<P_TELV_OrientHRSensorsHROutputPL>(b), 1e5, 1e6, kC);
          },
          [](PData &data, const P_Data &d, QByteArray &b) {
              auto r = fromBytes<P_TELV_OrientHRSensorsHROutputPL>(b);
              data.setReverseTELVOrientHRSensorsHROutputData(d, r, 1e5, 1e6, kC);
              toBytes(r, b);
          });
    block("calibrated HR orientation and sensors", sizeof(P_OrientHRSensorsHROutputCPl),
          viaBlock<P_OrientHRSensorsHROutputCPl>(&PData::setOrientHRSensorsHROutputCData),
          encoder<P_OrientHRSensorsHROutputCPl>(&PData::setReverseOrientHRSensorsHROutputCData));
    block("HEHDT", sizeof(P_HEHDT_PL), viaBlock<P_HEHDT_PL>(&PData::setHEHDT_Data),
          encoder<P_HEHDT_PL>(&PData::setReverseHEHDT_Data), {{2, 1}});
    block("true heading", sizeof(P_TrueHeading), viaBlock<P_TrueHeading>(&PData::setTrueHeading),
          encoder<P_TrueHeading>(&PData::setReverseTrueHeading), {{2, 1}});
    block("magnetic heading", sizeof(P_MagneticHeading), viaBlock<P_MagneticHeading>(&PData::setMagneticHeading),
          encoder<P_MagneticHeading>(&PData::setReverseMagneticHeading), {{2, 1}});
    block("GPHDT", sizeof(P_GPHDT_PL), viaBlock<P_GPHDT_PL>(&PData::setGPHDT_Data),
          encoder<P_GPHDT_PL>(&PData::setReverseGPHDT_Data), {{2, 1}});
    block("GPHDM", sizeof(P_GPHDM_PL), viaBlock<P_GPHDM_PL>(&PData::setGPHDM_Data),
          encoder<P_GPHDM_PL>(&PData::setReverseGPHDM_Data), {{2, 1}});
    block("ground speed", sizeof(P_SpeedInKnotsKph), viaBlock<P_SpeedInKnotsKph>(&PData::setGroundSpeedInKnotsKph),
          encoder<P_SpeedInKnotsKph>(&PData::setReverseGroundSpeedInKnotsKph));
    block("water speed", sizeof(P_SpeedInKnotsKph), viaBlock<P_SpeedInKnotsKph>(&PData::setWaterSpeedInKnotsKph),
          encoder<P_SpeedInKnotsKph>(&PData::setReverseWaterSpeedInKnotsKph));
    block("longitudinal and transverse water speed", sizeof(P_LT_Speed),
          viaBlock<P_LT_Speed>(&PData::setLT_WaterSpeed), encoder<P_LT_Speed>(&PData::setReverseLT_WaterSpeed),
          {{0, 1}});
    block("longitudinal and transverse ground speed", sizeof(P_LT_Speed),
          viaBlock<P_LT_Speed>(&PData::setLT_GroundSpeed), encoder<P_LT_Speed>(&PData::setReverseLT_GroundSpeed),
          {{0, 1}});
    block("GPVTG", sizeof(P_GPVTG_PL), viaBlock<P_GPVTG_PL>(&PData::setGPVTG_Data),
          encoder<P_GPVTG_PL>(&PData::setReverseGPVTG_Data), {{2, 1}, {5, 1}});
    block("GPVBW", sizeof(P_GPVBW_PL), viaBlock<P_GPVBW_PL>(&PData::setGPVBW_Data),
          encoder<P_GPVBW_PL>(&PData::setReverseGPVBW_Data), {{0, 1}, {9, 1}});
    block("GPVHW", sizeof(P_GPVHW_PL), viaBlock<P_GPVHW_PL>(&PData::setGPVHW_Data),
          encoder<P_GPVHW_PL>(&PData::setReverseGPVHW_Data), {{2, 1}, {5, 1}});
    return list;
}

#undef FORMAT

// The end is exclusive: {18, 10} holds 18 and 27 but not 28. An empty list holds nothing.
bool inRanges(int i, const QList<Range> &ranges)
{
    for (const Range &r : ranges)
        if (i >= r.first && i < r.first + r.second)
            return true;
    return false;
}

} // namespace

// Qt Test pairs the two slots by the _data suffix and runs roundTrip() once per row, so they must
// be renamed together.
class TstReverseRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

void TstReverseRoundTrip::roundTrip_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("highResolution");
    // Only the position in this list reaches the test, so roundTrips() must return the same order
    // on every call.
    const QList<RoundTrip> list = roundTrips();
    for (int i = 0; i < list.size(); ++i) {
        QTest::newRow(list.at(i).name) << i << false;
        // The suffix keeps the two rows of a record apart by name, so either can be run alone.
        QTest::newRow(qPrintable(QStringLiteral("%1, high resolution").arg(QLatin1String(list.at(i).name)))) << i << true;
    }
}

// Seeded random records are decoded and encoded back: every field the decoder reads returns
// as the integer it was, and the encoder writes every byte but the ones its record leaves.
void TstReverseRoundTrip::roundTrip()
{
    QFETCH(int, index);
    QFETCH(bool, highResolution);
    // The table is the same for every row; built once, it is only read.
    static const QList<RoundTrip> list = roundTrips();
    const RoundTrip &t = list.at(index);
    // Each row has its own fixed seed, so a failure repeats: index 2 gives 1004 and 1005, index 3
    // starts at 1006. Inserting an entry in the middle of the table shifts the seeds of those
    // after it.
    QRandomGenerator random(quint32(1000 + index * 2 + (highResolution ? 1 : 0)));

    // The decoder only reads its data parameters, so every sample's fresh decoder shares them.
    PParam param;
    // Bare blocks have no format, and -1 would not fit a quint8, so they run with 13.
    param.setU8(kOutputDataFormat, quint8(t.format < 0 ? 13 : t.format));
    // These must stay equal to the constants that the block lambdas pass directly.
    param.setU16(kGyroDataScale, quint16(kA));
    param.setU16(kAccelDataScale, quint16(kB));
    param.setU16(kMagDataScale, quint16(kC));
    // Both resolution settings change together; the bytes have to return under either.
    param.setU8(kHssRes, highResolution ? 1 : 0);
    param.setU8(kHBarMode, highResolution ? 2 : 0);

    for (int sample = 0; sample < 25; ++sample) {
        // A new decoder for each sample keeps values of the previous one from hiding a field that
        // was not decoded.
        PData data(&param, nullptr);

        QByteArray original(t.size, '\0');
        // Full random bytes reach negative and extreme field values too. The loops below overwrite
        // parts of this fill, so they must come after it.
        for (char &c : original)
            c = char(random.bounded(256));
        for (int at : t.int64At) {
            // Gives -2^40 up to 2^40 - 1, far inside the 2^53 up to which a double holds every
            // integer. A full random 64-bit word would lose its low bits in a double and fail the
            // exact comparison.
            const qint64 v = random.bounded(Q_INT64_C(1) << 41) - (Q_INT64_C(1) << 40);
            std::memcpy(original.data() + at, &v, 8);
        }
        for (int at : t.approximateAt) {
            // Lies from -3 up to, but not including, 3. Random bytes could form a NaN, or a number
            // so large that a fixed tolerance of 1e-12 would mean nothing.
            const double v = random.generateDouble() * 6.0 - 3.0;
            std::memcpy(original.data() + at, &v, 8);
        }
        if (t.format == odfSeatexCombined) {
            // The heave double is copied as it is: keep it a number.
            const double heave = random.generateDouble() * 20.0 - 10.0;
            // Bytes 20 to 27 are not in approximateAt, so this double must come back bit for bit.
            std::memcpy(original.data() + 20, &heave, 8);
        }

        t.decode(data, original);
        // Both encodes below read this one snapshot, so their results can differ only through the
        // fill of the buffers.
        const P_Data decoded = data.currentData;
        QByteArray zeros(t.size, '\0');
        QByteArray ones(t.size, char(0xFF));
        // Encoding over 0x00 and over 0xFF reveals untouched bytes without knowing the record's
        // layout.
        t.encode(data, decoded, zeros);
        t.encode(data, decoded, ones);

        for (int i = 0; i < t.size; ++i) {
            if (inRanges(i, t.unread))
                continue;
            // A written byte gets the same value in both buffers, say 0x2A and 0x2A; a skipped one
            // remains 0x00 in one and 0xFF in the other.
            const bool written = zeros.at(i) == ones.at(i);
            if (inRanges(i, t.unwritten)) {
                // An encoder that starts to fill a listed byte fails here, which keeps the
                // unwritten lists of the table true.
                if (written)
                    QFAIL(qPrintable(QStringLiteral("byte %1 written").arg(i)));
                continue;
            }
            if (!written)
                QFAIL(qPrintable(QStringLiteral("byte %1 not written").arg(i)));
        }
        for (int at : t.approximateAt) {
            double a, b;
            std::memcpy(&a, original.constData() + at, 8);
            std::memcpy(&b, zeros.constData() + at, 8);
            // Values stay below about 3 in size, where doubles lie some 4e-16 apart, so the
            // tolerance covers the rounding of a conversion there and back but no real error.
            if (std::fabs(a - b) > 1e-12)
                QFAIL(qPrintable(QStringLiteral("double at %1: %2 back as %3").arg(at).arg(a).arg(b)));
        }
        // Runs after the written check, so each byte compared here came from the encoder and not
        // from the zero fill.
        for (int i = 0; i < t.size; ++i) {
            if (inRanges(i, t.unread) || inRanges(i, t.unwritten))
                continue;
            bool approximate = false;
            for (int at : t.approximateAt)
                approximate = approximate || (i >= at && i < at + 8);
            // A difference in the last bit of such a double changes its bytes, so it was judged by
            // value above.
            if (approximate)
                continue;
            // No slack for rounding: a raw 29 at scale 100 is 0.29, and 0.29 * 100 in double
            // arithmetic is 28.999999999999996, so an encoder that cut off the fraction would
            // return 28 and fail here.
            if (zeros.at(i) != original.at(i))
                QFAIL(qPrintable(QStringLiteral("sample %1, byte %2: %3 back as %4 (record %5, encoded %6)")
                                     .arg(sample)
                                     .arg(i)
                                     .arg(quint8(original.at(i)))
                                     .arg(quint8(zeros.at(i)))
                                     .arg(QString::fromLatin1(original.toHex()))
                                     .arg(QString::fromLatin1(zeros.toHex()))));
        }
    }
}

// Runs the test with a core application only, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstReverseRoundTrip)
#include "tst_reverseroundtrip.moc"
