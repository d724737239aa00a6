// PData: the IMU, IMR and DMR export records and their writers. The time tag of a record
// depends on the format: the IMU-time formats, the extended-GNSS formats, user-defined data by
// its time items, the rest the GNSS milliseconds of week. Every double reaches an integer
// field through halfUpToField: halves up, NaN 0, held in the field's range.
#include "decoding/pdata.h"

#include "decoding/outputdataformats.h"
#include "decoding/p_data.h"
#include "decoding/scaledinteger.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileDevice>

#include <cstring>

namespace {

// Standard gravity of the device's g unit, not 9.80665.
constexpr double kGravity = 9.8106;
// Converts knots to metres per second: an air speed of 100 becomes 51.44444444.
constexpr double kKnotsToMs = 0.5144444444;
// The integer fields hold a value times 10000, so one count is 0.0001 and a qint32 reaches about
// 214748.36.
constexpr double kImrScale = 10000.0;
constexpr quint16 kDmrSync = 0xFFEE;

// The GNSS time of a user-defined-data record, chosen by the time items of its layout.
double uddTime(const P_Data &d, const UddContentFlags &flags)
{
    // The first time item present wins, so a layout that carries several takes gpsImuTime before
    // the other two.
    if (flags.flag(2))  // GPS_IMU_Time
        return d.gpsImuTime;
    if (flags.flag(1))  // GPS_INS_Time
        return d.gpsTime;
    // Milliseconds read as unsigned, then turned into seconds to match the other two items.
    if (flags.flag(0))  // GPS_INS_TimeRound
        return double(quint32(d.gpsTimeRound)) / 1000.0;
    // Without a time item the record's time is the caller's shift alone.
    return 0.0;
}

// Writes the struct's bytes exactly as they lie in memory, so a change to a record struct changes
// the file format. A null file or a short write gives false.
template <typename Record>
bool writeRecord(QFileDevice *file, const Record &record)
{
    if (!file)
        return false;
    return file->write(reinterpret_cast<const char *>(&record), qint64(sizeof record)) == qint64(sizeof record);
}

// The bytes are copied, so they stay valid after the record they came from is gone.
template <typename Record>
QByteArray bytesOf(const Record &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

// A record the trimmer holds back reaches the file through it, once.
template <typename Record>
bool writeTrimmed(PTimeJumpTrimmer &trimmer, QFileDevice *file, const Record &record)
{
    // Tested first because the trimmer takes the file by reference.
    if (!file)
        return false;
    // When update() returns false the record is not written here; that counts as success unless
    // the trimmer reports a failure.
    if (!trimmer.update(*file, record.time, bytesOf(record)))
        return !trimmer.failed();
    return writeRecord(file, record);
}

// Copies at most size - 1 bytes and writes no terminator, so the field must be zeroed beforehand.
// In a field of 8 a longer text keeps its first 7 bytes.
void putText(char *field, int size, const QByteArray &text)
{
    std::memcpy(field, text.constData(), size_t(qMin(int(text.size()), size - 1)));
}

} // namespace

// Builds a record from currentData without writing it: first the time in seconds, then three gyro
// and three acceleration values, scaled as the format needs and rounded last. The shift comes in
// milliseconds.
P_ImrRecord PData::makeImrRecord(quint8 formatId, double timeShiftMs, int rotationSwitch) const
{
    // The rotation into the mounting frame is never asked for: the conversions always give 0.
    Q_UNUSED(rotationSwitch);
    const P_Data &d = currentData;
    const double s = timeShiftMs;
    P_ImrRecord r;
    switch (formatId) {
    // These times are already in seconds, so only the shift is divided by 1000.
    case odfTelvOPVTRawIMUOutput:
    case odfSPANRawIMU:
    case odfIMUTGAData:
        r.time = d.gpsImuTime + s / 1000.0;
        break;
    case odfTelvOPVTGNSSextOutput:
    case odfTelvOPVTGNSSext2Output:
        r.time = d.tow + s / 1000.0;
        break;
    case odfUDD:
        r.time = uddTime(d, uddContentFlags) + s / 1000.0;
        break;
    default:
        // Both terms are milliseconds here, so they are added first: 345600500 with a shift of 250
        // gives 345600.75.
        r.time = (double(quint32(d.gnssTimeMs)) + s) / 1000.0;
        break;
    }

    // Gyro takes indexes 0 to 2 and acceleration 3 to 5; the loops and the Y sign changes below
    // rely on this order.
    double v[6] = {d.gyro[0], d.gyro[1], d.gyro[2], d.acc[0], d.acc[1], d.acc[2]};
    if (formatId == odfSPANRawIMU) {
        // Per-sample increments become rates; the raw message's Y axis points the other way.
        const double rate = double(m_param ? m_param->u16(ParamOffset::f_out) : 0);
        // At f_out 200 an increment of 0.001 becomes 0.2 and is stored as 2000, or -2000 on Y.
        // Without parameters the rate is 0 and so are all six values.
        for (double &x : v)
            x *= rate;
        v[1] = -v[1];
        v[4] = -v[4];
        for (double &x : v)
            x *= kImrScale;
    } else if (formatId == odfTelvOPVTRawIMUOutput) {
        // Accelerations are not multiplied by kGravity here, unlike in the branch below.
        for (double &x : v)
            x *= kImrScale;
    } else {
        for (int i = 0; i < 3; ++i)
            v[i] *= kImrScale;
        // Accelerations in g become m/s² before storing: 1 g is written as 98106.
        for (int i = 3; i < 6; ++i)
            v[i] = v[i] * kImrScale * kGravity;
    }
    // Rounding comes after the sign changes, and halves go up: 1234.5 is stored as 1235, but
    // -1234.5 as -1234.
    r.gx = halfUpToField<qint32>(v[0]);
    r.gy = halfUpToField<qint32>(v[1]);
    r.gz = halfUpToField<qint32>(v[2]);
    r.ax = halfUpToField<qint32>(v[3]);
    r.ay = halfUpToField<qint32>(v[4]);
    r.az = halfUpToField<qint32>(v[5]);
    return r;
}

P_ImrHeader PData::makeImrHeader(const P_IMR_ConversionOptions &options) const
{
    P_ImrHeader h;
    // Must come before the putText calls, which rely on zeroed fields for their terminators.
    std::memset(&h, 0, sizeof h);
    putText(h.szHeader, sizeof h.szHeader, "$IMURAW");
    h.bIsIntelOrMotorola = 0;
    h.dVersionNumber = 8.8;
    h.bDeltaTheta = 0;
    h.bDeltaVelocity = 0;
    h.dDataRateHz = double(m_param ? m_param->u16(ParamOffset::f_out) : 0);
    // Both scale factors are copied from the options as given; they are not derived from
    // kImrScale.
    h.dGyroScaleFactor = options.gyroScaleFactor;
    h.dAccelScaleFactor = options.accelScaleFactor;
    h.iUtcOrGpsTime = 2;
    h.iRcvTimeOrCorrTime = 0;
    h.dTimeTagBias = 0.0;
    putText(h.szImuName, sizeof h.szImuName, "QX IMU");
    if (m_param)
        putText(h.szProgramName, sizeof h.szProgramName, m_param->programTypeText().toLatin1());
    // Read once, so date and time agree even when the header is made around midnight. It is local
    // time.
    const QDateTime now = QDateTime::currentDateTime();
    h.tCreate[0] = qint16(now.date().month());
    h.tCreate[1] = qint16(now.date().day());
    h.tCreate[2] = qint16(now.date().year());
    h.tCreate[3] = qint16(now.time().hour());
    h.tCreate[4] = qint16(now.time().minute());
    h.tCreate[5] = qint16(now.time().second());
    h.bLeverArmValid = options.leverArmValid;
    h.lXoffset = options.leverArmX;
    h.lYoffset = options.leverArmY;
    h.lZoffset = options.leverArmZ;
    return h;
}

// Knows two time sources only, the user-defined time items and the GNSS milliseconds; the IMU-time
// formats get no case of their own as they do in makeImrRecord.
P_DmrRecord PData::makeDmrRecord(quint8 formatId, const P_DMR_ConversionOptions &options) const
{
    const P_Data &d = currentData;
    const double s = options.gpsTimeShiftMs;
    P_DmrRecord r;
    r.sync = kDmrSync;
    r.week = options.gpsWeek;
    const bool udd = formatId == odfUDD;
    r.time = udd ? uddTime(d, uddContentFlags) + s / 1000.0 : (double(quint32(d.gnssTimeMs)) + s) / 1000.0;
    // Stays 0 for other measurement types and for user-defined data whose layout lacks the item.
    r.value = 0.0;
    if (options.measurementType == 1) {
        if (!udd || uddContentFlags.flag(29))  // Odometer
            r.value = d.odometer;
    } else if (options.measurementType == 2) {
        if (!udd || uddContentFlags.flag(30))  // AirSpeed
            r.value = double(d.airSpeed) * kKnotsToMs;
    }
    return r;
}

P_DmrHeader PData::makeDmrHeader(const P_DMR_ConversionOptions &options) const
{
    P_DmrHeader h;
    std::memset(&h, 0, sizeof h);
    putText(h.szHeader, sizeof h.szHeader, "$DMIRAW");
    // Taken from the structs that writeRecord puts out, so the stated sizes follow any change to
    // them.
    h.headerSize = quint16(sizeof(P_DmrHeader));
    h.recordSize = quint16(sizeof(P_DmrRecord));
    // The header words are the low 16 bits of the option fields.
    h.word12 = quint16(options.word12);
    h.measurementType = quint16(options.measurementType);
    h.word16 = options.word16;
    h.measurementResolution = quint16(options.measurementResolution);
    h.word20 = quint16(options.word20);
    h.word22 = quint16(options.word22);
    h.value24 = options.value24;
    return h;
}

// Goes straight to the file, not through the trimmer, so it has to be called before the first
// record.
bool PData::writeImrHeader(const P_IMR_ConversionOptions &options, QFileDevice *file)
{
    return writeRecord(file, makeImrHeader(options));
}

bool PData::writeDmrHeader(const P_DMR_ConversionOptions &options, QFileDevice *file)
{
    return writeRecord(file, makeDmrHeader(options));
}

// Writes directly, without the time-jump trimming that writeImrRecord applies.
bool PData::writeImuRecord(quint8 formatId, const P_RawIMU_ConversionOptions &options, QFileDevice *file,
                           bool skipFirst)
{
    // Incomplete data is no error: nothing is written and the export goes on.
    if (!currentData.isComplete())
        return true;
    // Drops the first complete record, since incomplete ones have already returned. The flag is
    // shared with writeImrRecord.
    if (skipFirst && !imuFirstRecordSkipped) {
        imuFirstRecordSkipped = true;
        return true;
    }
    return writeRecord(file, makeImrRecord(formatId, options.gpsTimeShiftMs, options.rotationSwitch));
}

bool PData::writeImrRecord(quint8 formatId, const P_IMR_ConversionOptions &options, QFileDevice *file,
                           bool skipFirst)
{
    if (!currentData.isComplete())
        return true;
    if (skipFirst && !imuFirstRecordSkipped) {
        imuFirstRecordSkipped = true;
        return true;
    }
    const P_ImrRecord r = makeImrRecord(formatId, options.gpsTimeShiftMs, options.rotationSwitch);
    return writeTrimmed(timeJumpTrimmer, file, r);
}

bool PData::writeDmrRecord(quint8 formatId, const P_DMR_ConversionOptions &options, QFileDevice *file)
{
    if (!currentData.isComplete())
        return true;
    const P_DmrRecord r = makeDmrRecord(formatId, options);
    return writeTrimmed(timeJumpTrimmer, file, r);
}

// Call before the first record of an export, so that no state from an earlier one affects it. IMR
// and DMR records share this one trimmer.
void PData::initImrExport()
{
    timeJumpTrimmer.reset();
}

void PData::initDmrExport()
{
    timeJumpTrimmer.reset();
}
