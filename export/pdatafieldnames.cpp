// The names the text export's column tables use for decoded values, and the record fields they
// stand for. The column tables were written against their own names; the record keeps its
// own, so the two meet here, once.
#include "export/pdatafieldnames.h"

#include "decoding/p_data.h"

#include <cstring>

namespace {

using T = ExportType;

const PDataFieldName kNames[] = {
    // Attitude
    {"heading", "heading", 0, T::F64},
    {"pitch", "pitch", 0, T::F64},
    {"roll", "roll", 0, T::F64},
    {"yawRad", "yawRad", 0, T::F64},
    {"pitchRad", "pitchRad", 0, T::F64},
    {"rollRad", "rollRad", 0, T::F64},
    {"magHeading", "magAccHeading", 0, T::F64},
    {"lk0", "quaternion", 0, T::F64},
    {"lk1", "quaternion", 1, T::F64},
    {"lk2", "quaternion", 2, T::F64},
    {"lk3", "quaternion", 3, T::F64},
    // Sensors
    {"gyroRawX", "rawGyro", 0, T::I32},
    {"gyroRawY", "rawGyro", 1, T::I32},
    {"gyroRawZ", "rawGyro", 2, T::I32},
    {"gyroX", "gyro", 0, T::F64},
    {"gyroY", "gyro", 1, T::F64},
    {"gyroZ", "gyro", 2, T::F64},
    {"accRawX", "rawAcc", 0, T::I32},
    {"accRawY", "rawAcc", 1, T::I32},
    {"accRawZ", "rawAcc", 2, T::I32},
    {"accX", "acc", 0, T::F64},
    {"accY", "acc", 1, T::F64},
    {"accZ", "acc", 2, T::F64},
    {"magRawX", "rawMag", 0, T::I32},
    {"magRawY", "rawMag", 1, T::I32},
    {"magRawZ", "rawMag", 2, T::I32},
    {"magX", "mag", 0, T::F64},
    {"magY", "mag", 1, T::F64},
    {"magZ", "mag", 2, T::F64},
    {"shock", "shock", 0, T::I16},
    {"shot", "shot", 0, T::I16},
    {"reserved", "imuTimeStamp", 0, T::U32},
    // Status and supply. The plain supply value that formats 4 and 28 send, and a voltage word
    // of the input range, land in vinp: that is the export's vdd.
    {"usw", "usw", 0, T::U16},
    {"uswHigh", "uswHigh", 0, T::U8},
    {"uswLow", "uswLow", 0, T::U8},
    {"voltage", "voltage", 0, T::F64},
    {"vdd", "vinp", 0, T::F64},
    // Slow data: the last multiplexed word whole; the three temperatures of the calibration are
    // those of slots 3, 4 and 5.
    {"multiplexedWord", "slowWordRaw", 0, T::I32},
    {"temperature", "temperature", 0, T::F64},
    {"temperature2", "accTemperatureYZ", 0, T::F64},
    {"temperature3", "accTemperatureYZ", 1, T::F64},
    {"adcZero", "adcZero", 0, T::I32},
    // Navigation
    {"newGps", "newGps", 0, T::U8},
    {"latitude", "latitude", 0, T::F64},
    {"longitude", "longitude", 0, T::F64},
    {"altitude", "height", 0, T::F64},
    {"vEast", "velEast", 0, T::F64},
    {"vNorth", "velNorth", 0, T::F64},
    {"vUp", "velUp", 0, T::F64},
    {"latGnss", "gnssLat", 0, T::F64},
    {"longGnss", "gnssLon", 0, T::F64},
    {"heightGnss", "gnssHeight", 0, T::F64},
    {"latRms", "gnssLatRms", 0, T::F64},
    {"lonRms", "gnssLonRms", 0, T::F64},
    {"hgtRms", "gnssHeightRms", 0, T::F64},
    {"horSpd", "gnssHorSpeed", 0, T::F64},
    {"trkGnd", "gnssTrack", 0, T::F64},
    {"verSpd", "gnssVertSpeed", 0, T::F64},
    {"msGps", "gnssTimeMs", 0, T::U32},
    // The GNSS information block: one payload byte under two names each.
    {"ts", "gnssTimeStatus", 0, T::U8},
    {"gnssInfo1", "gnssTimeStatus", 0, T::U8},
    {"gnssInfo", "gnssInfoFlags", 0, T::U8},
    {"gnssInfo2", "gnssInfoFlags2", 0, T::U8},
    {"solnSVs", "gnssSolnSVs", 0, T::U8},
    {"latencyMsPosByte", "gnssLatencyPos", 0, T::U8},
    {"latencyMsVelByte", "gnssLatencyVel", 0, T::U8},
    {"up", "baroUP", 0, T::U16},
    {"ut", "baroUT", 0, T::U16},
    // Barometer, heave
    {"pBar", "baroPressure", 0, T::F64},
    {"hBar", "baroHeight", 0, T::F64},
    {"heave", "heave", 0, T::F64},
    {"surge", "surge", 0, T::F64},
    {"sway", "sway", 0, T::F64},
    {"vHeave", "heaveVelocity", 0, T::F64},
    {"vSurge", "surgeVelocity", 0, T::F64},
    {"vSway", "swayVelocity", 0, T::F64},
    {"aHeave", "heaveAcceleration", 0, T::F64},
    {"timestamp", "timeStamp", 0, T::U32},
    // Aiding
    {"odometer", "odometer", 0, T::F64},
    {"airSpeed", "airSpeed", 0, T::F32},
    {"nWind", "windNorth", 0, T::F32},
    {"eWind", "windEast", 0, T::F32},
    {"nWindStd", "windNorthStd", 0, T::F32},
    {"eWindStd", "windEastStd", 0, T::F32},
    {"extLat", "extLat", 0, T::F64},
    {"extLong", "extLon", 0, T::F64},
    {"extAlt", "extAlt", 0, T::F64},
    {"extLatStd", "extLatStd", 0, T::F32},
    {"extLongStd", "extLonStd", 0, T::F32},
    {"extAltStd", "extAltStd", 0, T::F32},
    {"extPosLatency", "extPosLatency", 0, T::F32},
    {"extHeading", "extHeading", 0, T::F32},
    {"extHeadingStd", "extHeadingStd", 0, T::F32},
    {"extHeadingLatency", "extHeadingLatency", 0, T::F32},
    {"newAidingData", "newAidingData", 0, T::U16},
    // Time
    {"gpsImuTime", "gpsImuTime", 0, T::F64},
    {"gpsInsTime", "gpsTime", 0, T::F64},
    {"tow", "tow", 0, T::F64},
    // The IMU status formats send their time flags and a time value.
    {"timeFlags", "imuStatusWord", 0, T::U16},
    {"secondFraction", "imuTime", 0, T::U32},
};

quint64 readBits(const P_Data &d, const PDataFieldRef &f)
{
    quint64 bits = 0;
    std::memcpy(&bits, reinterpret_cast<const char *>(&d) + f.offset, size_t(pDataFieldTypeSize(f.recordType)));
    return bits;
}

} // namespace

const PDataFieldName *pDataFieldNames()
{
    return kNames;
}

int pDataFieldNameCount()
{
    return int(sizeof kNames / sizeof kNames[0]);
}

PDataFieldRef resolvePDataFieldName(const char *exportName)
{
    PDataFieldRef ref;
    if (!exportName)
        return ref;
    for (const PDataFieldName &n : kNames) {
        if (std::strcmp(n.exportName, exportName) != 0)
            continue;
        const PDataField *f = findPDataField(n.recordName);
        if (!f || n.index >= f->count)
            return ref;
        ref.offset = quint16(f->offset + n.index * pDataFieldTypeSize(f->type));
        ref.recordType = f->type;
        ref.type = n.type;
        // A floating export name over an integer field (or the reverse) would read nonsense.
        const bool recordFloating = f->type == PDataFieldType::F32 || f->type == PDataFieldType::F64;
        ref.valid = recordFloating == ref.isFloating();
        return ref;
    }
    return ref;
}

qint64 PDataFieldRef::toInt(const P_Data &d) const
{
    if (isFloating())
        return qint64(toDouble(d));
    const quint64 bits = readBits(d, *this);
    switch (type) {
    case T::I8: return qint8(quint8(bits));
    case T::U8: return quint8(bits);
    case T::I16: return qint16(quint16(bits));
    case T::U16: return quint16(bits);
    case T::I32: return qint32(quint32(bits));
    case T::U32: return quint32(bits);
    default: return 0;
    }
}

double PDataFieldRef::toDouble(const P_Data &d) const
{
    if (recordType == PDataFieldType::F64) {
        double v;
        std::memcpy(&v, reinterpret_cast<const char *>(&d) + offset, sizeof v);
        return v;
    }
    if (recordType == PDataFieldType::F32) {
        float v;
        std::memcpy(&v, reinterpret_cast<const char *>(&d) + offset, sizeof v);
        return double(v);
    }
    return double(toInt(d));
}
