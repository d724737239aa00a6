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
    {"mdec", "magDeclination", 0, T::F64},
    // Navigation
    {"newGps", "newGps", 0, T::U8},
    {"latitude", "latitude", 0, T::F64},
    {"longitude", "longitude", 0, T::F64},
    {"altitude", "height", 0, T::F64},
    // The sentence outputs' height is the same field.
    {"height", "height", 0, T::F64},
    // The code of the sentence's letter field.
    {"bCode", "sentenceB", 0, T::I32},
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
    // The same two latency bytes read as one signed word, low byte first.
    {"vLatency", "gnssLatencyPos", 0, T::I16},
    {"solStat", "gnssSolStatus", 0, T::U8},
    {"gnssPosType", "gnssPosType", 0, T::U8},
    {"svs", "gnssSVs", 0, T::U8},
    {"l1SVs", "gnssL1SVs", 0, T::U8},
    {"multi", "gnssMulti", 0, T::U8},
    {"extSol", "gnssExtSol", 0, T::U8},
    {"galBei", "gnssGalBei", 0, T::U8},
    {"gpsGlo", "gnssGpsGlo", 0, T::U8},
    {"gpsWeek", "gpsWeek", 0, T::U16},
    // The dual-antenna block: scaled, and its last three words unscaled as signed latencies.
    {"anglesPosType", "gnssAnglesPosType", 0, T::U16},
    {"headingGnss", "gnssHeading", 0, T::F64},
    {"pitchGnss", "gnssPitch", 0, T::F64},
    {"headingStdGnss", "gnssHeadingStd", 0, T::F64},
    {"pitchStdGnss", "gnssPitchStd", 0, T::F64},
    {"latencyMsHead", "gnssPitchWord", 0, T::I16},
    {"latencyMsPos", "gnssHeadingStdWord", 0, T::I16},
    {"latencyMsVel", "gnssPitchStdWord", 0, T::I16},
    // The extended GNSS block. The UTC word is shown unsigned, its largest value whole; the
    // latency words are shown as wide as the payload sends them, never cut to a byte.
    {"posType", "gnssEcefPosType", 0, T::U8},
    {"gnssEcefX", "gnssEcef", 0, T::F64},
    {"gnssEcefY", "gnssEcef", 1, T::F64},
    {"gnssEcefZ", "gnssEcef", 2, T::F64},
    {"gnssPacc", "gnssPosAccuracy", 0, T::F64},
    {"gnssEcefVx", "gnssEcefVel", 0, T::F64},
    {"gnssEcefVy", "gnssEcefVel", 1, T::F64},
    {"gnssEcefVz", "gnssEcefVel", 2, T::F64},
    {"gnssSacc", "gnssSpeedAccuracy", 0, T::F64},
    {"vEastGnss", "gnssVelEast", 0, T::F64},
    {"vNorthGnss", "gnssVelNorth", 0, T::F64},
    {"vUpGnss", "gnssVelUp", 0, T::F64},
    {"gdop", "gdop", 0, T::F64},
    {"pdop", "pdop", 0, T::F64},
    {"hdop", "hdop", 0, T::F64},
    {"vdop", "vdop", 0, T::F64},
    {"tdop", "tdop", 0, T::F64},
    {"diffAge", "diffAge", 0, T::F64},
    {"gpsHours", "gpsHours", 0, T::U8},
    {"gpsMinutes", "gpsMinutes", 0, T::U8},
    {"gpsSeconds", "gpsSeconds", 0, T::U8},
    {"gpsDSeconds", "gpsDSeconds", 0, T::U16},
    {"gpsMonth", "gpsMonth", 0, T::U8},
    {"gpsDay", "gpsDay", 0, T::U8},
    {"gpsYear", "gpsYear", 0, T::U16},
    {"utc", "utcWord", 0, T::U32},
    {"latencyEcefTime", "latencyEcefTime", 0, T::I32},
    {"extVLatency", "velocityLatency", 0, T::U8},
    {"latencyPosTime", "latencyPosTime", 0, T::U16},
    {"latencyVelTime", "latencyVelTime", 0, T::U8},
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
    {"locLat", "locLat", 0, T::F64},
    {"locLong", "locLon", 0, T::F64},
    {"locAlt", "locAlt", 0, T::F64},
    {"doppShift", "dopplerShift", 0, T::F32},
    {"doppShiftStd", "dopplerShiftStd", 0, T::F32},
    // The two acceleration vectors of the magnetic alignment.
    {"accIntX", "magAlignment", 0, T::F64},
    {"accIntY", "magAlignment", 1, T::F64},
    {"accIntZ", "magAlignment", 2, T::F64},
    {"accExtX", "magAlignment", 3, T::F64},
    {"accExtY", "magAlignment", 4, T::F64},
    {"accExtZ", "magAlignment", 5, T::F64},
    // Time
    {"gpsImuTime", "gpsImuTime", 0, T::F64},
    {"gpsInsTime", "gpsTime", 0, T::F64},
    {"tow", "tow", 0, T::F64},
    // The IMU status formats send their time flags and a time value.
    {"timeFlags", "imuStatusWord", 0, T::U16},
    {"secondFraction", "imuTime", 0, T::U32},
    // Tessary, wave-sensor and winch-drive outputs. The minimal and sentence outputs keep
    // their height (or heave) beside the navigation height.
    {"heightOrHeave", "heightOrHeave", 0, T::F64},
    {"remoteHeave", "remoteHeave", 0, T::F64},
    {"remoteVHeave", "remoteHeaveVelocity", 0, T::F64},
    {"remoteAHeave", "remoteHeaveAcceleration", 0, T::F64},
    {"roTpX", "rotationPoint", 0, T::F64},
    {"roTpY", "rotationPoint", 1, T::F64},
    {"roTpZ", "rotationPoint", 2, T::F64},
    {"tcpTarget1", "tcpTarget1", 0, T::U8},
    {"tcpTarget2", "tcpTarget2", 0, T::U8},
    {"tcpTarget1Watchdog", "tcpTarget1Watchdog", 0, T::I16},
    {"tcpTarget2Watchdog", "tcpTarget2Watchdog", 0, T::I16},
    {"hsWave", "hsWave", 0, T::F64},
    {"hWave", "hWave", 0, T::F64},
    {"tWave", "tWave", 0, T::F64},
    {"tWaveMax", "tWaveMax", 0, T::F64},
    {"waveDirect", "waveDirection", 0, T::F64},
    {"waveEnergy", "waveEnergy", 0, T::F64},
    {"waveA1", "fourier", 0, T::F64},
    {"waveB1", "fourier", 1, T::F64},
    {"waveA2", "fourier", 2, T::F64},
    {"waveB2", "fourier", 3, T::F64},
    {"syncByte", "spectrumSync", 0, T::U8},
    // The spectrum pairs name block 0; a spectrum column reads the block of the sync byte.
    {"freqIndex1", "waveSpectrum", 0, T::F64},
    {"wavePsd1", "waveSpectrum", 1, T::F64},
    {"freqIndex2", "waveSpectrum", 2, T::F64},
    {"wavePsd2", "waveSpectrum", 3, T::F64},
    {"freqIndex3", "waveSpectrum", 4, T::F64},
    {"wavePsd3", "waveSpectrum", 5, T::F64},
    {"freqIndex4", "waveSpectrum", 6, T::F64},
    {"wavePsd4", "waveSpectrum", 7, T::F64},
    {"freqIndex5", "waveSpectrum", 8, T::F64},
    {"wavePsd5", "waveSpectrum", 9, T::F64},
    {"freqIndex6", "waveSpectrum", 10, T::F64},
    {"wavePsd6", "waveSpectrum", 11, T::F64},
    {"freqIndex7", "waveSpectrum", 12, T::F64},
    {"wavePsd7", "waveSpectrum", 13, T::F64},
    {"freqIndex8", "waveSpectrum", 14, T::F64},
    {"wavePsd8", "waveSpectrum", 15, T::F64},
    // Marine sentences and other makers' records.
    {"hAcc", "horizontalAcc", 0, T::F64},
    {"vAcc", "verticalAcc", 0, T::F64},
    {"sentenceTimestamp", "seatexTime", 0, T::U32},
    {"satcomLat", "satLat", 0, T::F64},
    {"satcomLong", "satLon", 0, T::F64},
    {"satcomAlt", "satAlt", 0, T::I32},
    {"satcomHeight", "satHeight", 0, T::I32},
    {"satcomYear", "satYear", 0, T::I16},
    {"satcomMonth", "satMonth", 0, T::I16},
    {"satcomDay", "satDay", 0, T::I16},
    {"satcomHour", "satHour", 0, T::I16},
    {"satcomMinute", "satMinute", 0, T::I16},
    {"satcomSecond", "satSecond", 0, T::I16},
    {"satcomNsVel", "satNorthVel", 0, T::F64},
    {"satcomEwVel", "satEastVel", 0, T::F64},
    {"satcomGndSpd", "satGroundSpeed", 0, T::F64},
    {"satcomTrackAngle", "satTrack", 0, T::I32},
    {"satcomRoll", "satRoll", 0, T::F64},
    {"satcomPitch", "satPitch", 0, T::F64},
    {"satcomHeading", "satHeading", 0, T::F64},
    {"satcomMagHeading", "satMagHeading", 0, T::I32},
    {"satcomRollRate", "satRollRate", 0, T::F64},
    {"satcomPitchRate", "satPitchRate", 0, T::F64},
    {"satcomHeadingRate", "satHeadingRate", 0, T::F64},
    {"simradStatus", "simradStatus", 0, T::U8},
    {"mruStatus", "mruStatus", 0, T::U8},
    {"sampleTime", "mru37Time", 0, T::I32},
    {"gpsItow", "nav440Itow", 0, T::U16},
    {"bitStatus", "nav440BitStatus", 0, T::U16},
    {"spanTimeStatus", "spanTimeStatus", 0, T::U8},
    {"spanGpsTime", "spanGpsTimeMs", 0, T::U32},
    {"spanWeek", "spanWeek", 0, T::U32},
    {"spanImuTime", "spanSeconds", 0, T::F64},
    {"spanImuStatus", "spanImuStatus", 0, T::U32},
    // The record keeps the message's axis order Z, Y, X.
    {"spanAccZ", "spanAccZYX", 0, T::F64},
    {"spanAccY", "spanAccZYX", 1, T::F64},
    {"spanAccX", "spanAccZYX", 2, T::F64},
    {"spanGyroZ", "spanGyroZYX", 0, T::F64},
    {"spanGyroY", "spanGyroZYX", 1, T::F64},
    {"spanGyroX", "spanGyroZYX", 2, T::F64},
    {"status0", "triskelStatus", 0, T::U8},
    {"aRate", "triskelRateA", 0, T::F64},
    {"bRate", "triskelRateB", 0, T::F64},
};

int exportTypeSize(ExportType t)
{
    switch (t) {
    case T::I8: case T::U8: return 1;
    case T::I16: case T::U16: return 2;
    case T::I32: case T::U32: case T::F32: return 4;
    case T::F64: return 8;
    }
    return 1;
}

quint64 readBits(const P_Data &d, const PDataFieldRef &f)
{
    quint64 bits = 0;
    std::memcpy(&bits, reinterpret_cast<const char *>(&d) + f.offset, f.size);
    return bits;
}

bool recordFloatingType(PDataFieldType t)
{
    return t == PDataFieldType::F32 || t == PDataFieldType::F64;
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
        // An integer name wider than its field reads on into the next field, as one word;
        // a narrower one reads the field whole and keeps the low bits.
        const int recordSize = pDataFieldTypeSize(f->type);
        ref.size = quint8(qMax(recordSize, recordFloatingType(f->type) ? recordSize : exportTypeSize(n.type)));
        if (ref.offset + ref.size > int(sizeof(P_Data)))
            return ref;
        // A floating export name over an integer field (or the reverse) would read nonsense.
        const bool recordFloating = recordFloatingType(f->type);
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
