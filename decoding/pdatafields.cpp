/*
 * Describes the members of P_Data as data, so that code can reach a field by its name or by
 * walking a table instead of naming the member. The F macro takes name, offset, element type and
 * element count from the member itself, with fieldTypeOf choosing the type tag; the table line
 * adds only the averaging rule and the set of formats. pDataFields and pDataFieldCount give the
 * whole table for a walk, and findPDataField gives one entry through an index built on its first
 * call. Both routes lead to the same constant entries, which the caller neither changes nor frees.
 */
#include "decoding/pdatafields.h"

#include "decoding/p_data.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace {

// Turns a C++ element type into its tag at compile time. F strips the array extents first, so T is
// the scalar type even for a field with several dimensions.
template <typename T>
constexpr PDataFieldType fieldTypeOf()
{
    // The match is exact, with no conversions: a qint16 or bool member is not taken for a near
    // relative but falls through to the assertion in the last branch.
    if constexpr (std::is_same_v<T, quint8>)
        return PDataFieldType::U8;
    else if constexpr (std::is_same_v<T, quint16>)
        return PDataFieldType::U16;
    else if constexpr (std::is_same_v<T, quint32>)
        return PDataFieldType::U32;
    else if constexpr (std::is_same_v<T, qint32>)
        return PDataFieldType::I32;
    else if constexpr (std::is_same_v<T, float>)
        return PDataFieldType::F32;
    else {
        // The condition depends on T, so it is checked only when this branch is instantiated.
        // Listing a member of an unlisted type therefore stops the build instead of tagging it F64
        // and having it read with the wrong width. A new type needs a branch here and a size in
        // pDataFieldTypeSize.
        static_assert(std::is_same_v<T, double>, "P_Data holds no other field type");
        return PDataFieldType::F64;
    }
}

// Formats with a navigation solution.
constexpr PDataFormatSet kNav{{11, 14}, {20, 21}, {24, 24}, {29, 32}, {36, 37}, {40, 40},
                              {42, 43}, {53, 53}, {64, 64}, {66, 66}};
// kNav without format 11: for that format the table lists gnssLat but not latitude, and likewise
// for the other position and velocity fields that use this set.
constexpr PDataFormatSet kNavPosition{{12, 14}, {20, 21}, {24, 24}, {29, 32}, {36, 37}, {40, 40},
                                      {42, 43}, {53, 53}, {64, 64}, {66, 66}};
// kNav without 11, 14, 20, 21 and 64. Of the three copies of the flags byte that setGNSS_InfoShort
// stores, only gnssInfoFlags2 uses this set; the other two carry the Zero rule.
constexpr PDataFormatSet kNavInfoFlags{{12, 13}, {24, 24}, {29, 32}, {36, 37}, {40, 40},
                                       {42, 43}, {53, 53}, {66, 66}};
// kNav plus 26 to 28: the range that starts at 29 in kNav starts at 26 here, for baroUP and
// baroUT.
constexpr PDataFormatSet kNavBaroCodes{{11, 14}, {20, 21}, {24, 24}, {26, 32}, {36, 37}, {40, 40},
                                       {42, 43}, {53, 53}, {64, 64}, {66, 66}};
// kNav plus format 15, for refPressure alone.
constexpr PDataFormatSet kNavRefPressure{{11, 15}, {20, 21}, {24, 24}, {29, 32}, {36, 37}, {40, 40},
                                         {42, 43}, {53, 53}, {64, 64}, {66, 66}};
// kNav plus format 45, for gpsImuTime alone; gpsTime stays with kNav.
constexpr PDataFormatSet kNavImuTime{{11, 14}, {20, 21}, {24, 24}, {29, 32}, {36, 37}, {40, 40},
                                     {42, 43}, {45, 45}, {53, 53}, {64, 64}, {66, 66}};
// Contains all of kNav and adds formats that have barometric values without a navigation solution,
// such as 16, 25 and 49.
constexpr PDataFormatSet kBaro{{11, 16}, {20, 21}, {24, 32}, {36, 38}, {40, 40}, {42, 43}, {49, 49},
                               {53, 54}, {56, 56}, {64, 66}, {68, 70}, {73, 73}};
// Wider than kSurgeSway by exactly 19 and 33, the two formats of kTss1. Those list heave but
// neither surge nor sway, nor heaveVelocity and heaveAcceleration.
constexpr PDataFormatSet kHeave{{13, 13}, {15, 16}, {19, 19}, {24, 25}, {29, 34}, {36, 38}, {40, 40},
                                {42, 43}, {48, 48}, {52, 56}, {65, 66}, {68, 71}, {73, 73}};
// Also serves the velocities and the heave acceleration, not only surge and sway. A format added
// here that has heave as well must be added to kHeave too, since neither set is derived from the
// other.
constexpr PDataFormatSet kSurgeSway{{13, 13}, {15, 16}, {24, 25}, {29, 32}, {34, 34}, {36, 38},
                                    {40, 40}, {42, 43}, {48, 48}, {52, 56}, {65, 66}, {68, 71},
                                    {73, 73}};
constexpr PDataFormatSet kSentenceHeight{{17, 18}, {20, 21}};
// kSentenceHeight without 17, so format 17 lists heightOrHeave but not sentenceB.
constexpr PDataFormatSet kSentenceB{{18, 18}, {20, 21}};
constexpr PDataFormatSet kTss1{{19, 19}, {33, 33}};
// The formats of kGnssAngleWords and kGnssExt together. It serves gnssAnglesPosType only:
// gnssHeading uses kNav, while gnssPitch and the two deviations use kFmt31.
constexpr PDataFormatSet kGnssAngles{{29, 32}, {36, 37}, {43, 43}, {53, 53}};
constexpr PDataFormatSet kGnssAngleWords{{29, 32}, {36, 37}};
constexpr PDataFormatSet kSeatex{{34, 34}, {71, 71}};
constexpr PDataFormatSet kAiding{{36, 36}, {77, 77}};
constexpr PDataFormatSet kGnssExt{{43, 43}, {53, 53}};
constexpr PDataFormatSet kWaves{{54, 54}, {66, 66}};
constexpr PDataFormatSet kImuGam{{57, 57}, {72, 72}};
// From here on the sets hold one format each. A table entry stores a pointer to its set, so even a
// single format needs a named object that lives as long as the table.
constexpr PDataFormatSet kFmt31{{31, 31}};
constexpr PDataFormatSet kFmt39{{39, 39}};
constexpr PDataFormatSet kFmt45{{45, 45}};
constexpr PDataFormatSet kFmt46{{46, 46}};
constexpr PDataFormatSet kFmt49{{49, 49}};
constexpr PDataFormatSet kFmt51{{51, 51}};
constexpr PDataFormatSet kFmt64{{64, 64}};
constexpr PDataFormatSet kFmt68{{68, 68}};
constexpr PDataFormatSet kFmt73{{73, 73}};
constexpr PDataFormatSet kFmt78{{78, 78}};

// The values are positional and must keep the member order of PDataField. Count is the total over
// all dimensions: a member double x[4][3] gives F64 and 96 / 8 = 12. Offset and count are cast to
// quint16, so both must stay below 65536 as P_Data grows. offsetof is guaranteed only for
// standard-layout types, so P_Data must not gain virtual functions.
#define F(name, rule, formats)                                                                   \
    {#name, quint16(offsetof(P_Data, name)),                                                     \
     fieldTypeOf<std::remove_all_extents_t<decltype(P_Data::name)>>(),                           \
     quint16(sizeof(P_Data::name) / sizeof(std::remove_all_extents_t<decltype(P_Data::name)>)), \
     PDataMeanRule::rule, formats}

// The rule must suit the value. Heading wraps, so it has an angle rule: a plain mean of 359 and 1
// degrees would be 180, not 0. Pitch does not wrap and is summed; packetCount takes Last, shock
// and shot take Or. waveSpectrum has a rule of its own because setWaveValues fills just one slot
// per package, the one in spectrumSync. Zero does not mean that the decoder leaves a field alone:
// setWaveValues writes hsWave and waveHeightCopy. Renaming a member changes its lookup name as
// well.
const PDataField kFields[] = {
    F(runFlag, Or, nullptr),
    F(replayFlag, Or, nullptr),
    F(autoStartFlag, Or, nullptr),
    F(spareFlag3, Or, nullptr),
    F(spareFlag4, Or, nullptr),
    F(packetCount, Last, nullptr),
    F(skippedBytes, Last, nullptr),
    F(recordsWritten, Last, nullptr),
    F(begsetReceived, Or, nullptr),
    F(heading, AngleDeg360, nullptr),
    F(pitch, Sum, nullptr),
    F(roll, AngleDeg180, nullptr),
    F(yawRad, AngleRad2Pi, nullptr),
    F(pitchRad, Sum, nullptr),
    F(rollRad, AngleRadPi, nullptr),
    F(magAccHeading, AngleDeg360, nullptr),
    F(magAccPitch, Sum, nullptr),
    F(magAccRoll, AngleDeg180, nullptr),
    F(quaternion, Sum, nullptr),
    F(rawGyro, IntSum, nullptr),
    F(gyro, Sum, nullptr),
    F(gyroFiltered, Sum, nullptr),
    F(rawAcc, IntSum, nullptr),
    F(acc, Sum, nullptr),
    F(rawMag, IntSum, nullptr),
    F(magScaled, Sum, nullptr),
    F(magScaledAligned, Sum, nullptr),
    F(magCorrected, Sum, nullptr),
    F(mag, Sum, nullptr),
    F(magModulus, Sum, nullptr),
    F(reserved1, Zero, nullptr),
    F(shock, Or, nullptr),
    F(shot, Or, nullptr),
    F(imuTimeStamp, Last, &kFmt39),
    F(usw, Or, nullptr),
    F(uswHigh, Or, nullptr),
    F(uswLow, Or, nullptr),
    F(uswState, Last, nullptr),
    F(voltageWord, IntSum, nullptr),
    F(voltageType, Or, nullptr),
    F(voltage, Sum, nullptr),
    F(vinp, Sum, nullptr),
    F(vdd, Sum, nullptr),
    F(slowSlotIndex, Or, nullptr),
    F(slowSlot, IntSum, nullptr),
    F(slowSlotExtra, IntSum, nullptr),
    F(slowWordRaw, IntSum, nullptr),
    F(slowSlotMask, Or, nullptr),
    F(slowSlotMaskPrev, Or, nullptr),
    F(gyroTemperature, Sum, nullptr),
    F(temperature, Sum, nullptr),
    F(accTemperatureYZ, Sum, nullptr),
    F(magTemperature, Sum, nullptr),
    F(adcZero, IntSum, nullptr),
    F(fireCounter, Last, nullptr),
    F(fireValue, Last, nullptr),
    F(newGps, Last, &kNav),
    F(refGnssLat, Last, &kNav),
    F(refGnssLon, Last, &kNav),
    F(refGnssHeight, Last, &kNav),
    F(refLat, Last, &kNav),
    F(refLon, Last, &kNav),
    F(refHeight, Last, &kNav),
    F(latitude, Sum, &kNavPosition),
    F(longitude, Sum, &kNavPosition),
    F(height, Sum, &kNavPosition),
    F(velEast, Sum, &kNavPosition),
    F(velNorth, Sum, &kNavPosition),
    F(velUp, Sum, &kNavPosition),
    F(gnssLat, Sum, &kNav),
    F(gnssLon, Sum, &kNav),
    F(gnssHeight, Sum, &kNav),
    F(gnssLatRms, Sum, &kNav),
    F(gnssLonRms, Sum, &kNav),
    F(gnssHeightRms, Sum, &kNav),
    F(gnssHorSpeed, Sum, &kNav),
    F(gnssTrack, Sum, &kNav),
    F(gnssVertSpeed, Sum, &kNav),
    F(gnssTimeMs, Last, nullptr),
    F(gpsWeek, Last, &kNav),
    F(gnssTimeStatus, Last, &kNav),
    F(gnssInfoFlags, Zero, nullptr),
    F(gnssInfoFlags2, Last, &kNavInfoFlags),
    F(gnssSolutionClass, Last, &kNav),
    F(gnssInfoFlags3, Zero, nullptr),
    F(gnssSolStatus, Last, &kNav),
    F(gnssPosType, Last, &kNav),
    F(gnssSVs, Last, &kNav),
    F(gnssSolnSVs, Last, &kNav),
    F(gnssL1SVs, Last, &kNav),
    F(gnssMulti, Last, &kNav),
    F(gnssExtSol, Last, &kNav),
    F(gnssGalBei, Last, &kNav),
    F(gnssGpsGlo, Last, &kNav),
    F(gnssLatencyPos, Last, &kNav),
    F(gnssLatencyVel, Last, &kNav),
    F(baroUP, Last, &kNavBaroCodes),
    F(baroUT, Last, &kNavBaroCodes),
    F(gnssNorthOffset, Sum, &kNav),
    F(gnssEastOffset, Sum, &kNav),
    F(gnssUpOffset, Sum, &kNav),
    F(northOffset, Sum, &kNav),
    F(eastOffset, Sum, &kNav),
    F(upOffset, Sum, &kNav),
    F(gnssVelEast, Sum, &kNav),
    F(gnssVelNorth, Sum, &kNav),
    F(gnssVelUp, Sum, &kNav),
    F(baroTemperature, Sum, &kBaro),
    F(baroPressure, Sum, &kBaro),
    F(baroHeight, Sum, &kBaro),
    F(waveHeightCopy, Zero, nullptr),
    F(diffPressure, Zero, nullptr),
    F(heave, Sum, &kHeave),
    F(surge, Sum, &kSurgeSway),
    F(sway, Sum, &kSurgeSway),
    F(heaveVelocity, Sum, &kSurgeSway),
    F(surgeVelocity, Sum, &kSurgeSway),
    F(swayVelocity, Sum, &kSurgeSway),
    F(heaveAcceleration, Sum, &kSurgeSway),
    F(remoteHeave, Sum, &kFmt73),
    F(remoteHeaveVelocity, Sum, &kFmt73),
    F(remoteHeaveAcceleration, Sum, &kFmt73),
    F(rotationPoint, Sum, &kFmt73),
    F(heightOrHeave, Sum, &kSentenceHeight),
    F(sentenceB, Last, &kSentenceB),
    F(horizontalAcc, Sum, &kTss1),
    F(verticalAcc, Sum, &kTss1),
    F(refPressure, Last, &kNavRefPressure),
    F(timeStamp, Last, nullptr),
    F(magDeclination, Sum, &kNav),
    F(gnssAnglesPosType, IntSum, &kGnssAngles),
    F(gnssHeading, Sum, &kNav),
    F(gnssPitch, Sum, &kFmt31),
    F(gnssHeadingStd, Sum, &kFmt31),
    F(gnssPitchStd, Sum, &kFmt31),
    F(gnssPitchWord, Last, &kGnssAngleWords),
    F(gnssHeadingStdWord, Last, &kGnssAngleWords),
    F(gnssPitchStdWord, Last, &kGnssAngleWords),
    F(seatexStatus, Last, &kSeatex),
    F(seatexStatus2, Last, &kSeatex),
    F(seatexTime, Last, &kSeatex),
    F(magneticHeading, Sum, &kSeatex),
    F(groundSpeedKnots, Sum, &kSeatex),
    F(groundSpeedKph, Sum, &kSeatex),
    F(waterSpeedKnots, Sum, &kSeatex),
    F(waterSpeedKph, Sum, &kSeatex),
    F(groundSpeedLong, Sum, &kSeatex),
    F(groundSpeedTrans, Sum, &kSeatex),
    F(waterSpeedLong, Sum, &kSeatex),
    F(waterSpeedTrans, Sum, &kSeatex),
    F(odometer, Sum, &kAiding),
    F(airSpeed, Sum, &kAiding),
    F(windNorth, Sum, &kAiding),
    F(windEast, Sum, &kAiding),
    F(windNorthStd, Sum, &kAiding),
    F(windEastStd, Sum, &kAiding),
    F(extLat, Sum, &kAiding),
    F(extLon, Sum, &kAiding),
    F(extAlt, Sum, &kAiding),
    F(extLatStd, Sum, &kAiding),
    F(extLonStd, Sum, &kAiding),
    F(extAltStd, Sum, &kAiding),
    F(extPosLatency, Sum, &kAiding),
    F(locLat, Sum, &kAiding),
    F(locLon, Sum, &kAiding),
    F(locAlt, Sum, &kAiding),
    F(dopplerShift, Sum, &kAiding),
    F(dopplerShiftStd, Sum, &kAiding),
    F(extHeading, Sum, &kAiding),
    F(extHeadingStd, Sum, &kAiding),
    F(extHeadingLatency, Sum, &kAiding),
    F(dvl, Zero, nullptr),
    F(dvlStatus, Zero, nullptr),
    F(extSensorBias, Zero, nullptr),
    F(extSensorBiasFlags, Zero, nullptr),
    F(extPitch, Zero, nullptr),
    F(extRoll, Zero, nullptr),
    F(antennaPosition, Zero, nullptr),
    F(ambientAir, Zero, nullptr),
    F(ambientAirWord, Zero, nullptr),
    F(extAltitude, Zero, nullptr),
    F(extAltitudeStd, Zero, nullptr),
    F(dateDay, Zero, nullptr),
    F(dateMonth, Zero, nullptr),
    F(dateYear, Zero, nullptr),
    F(newAidingData, Zero, nullptr),
    F(gpsImuTime, Last, &kNavImuTime),
    F(gpsTime, Last, &kNav),
    F(gpsTimeRound, Zero, nullptr),
    F(tow, Sum, &kGnssExt),
    F(gnssEcefPosType, IntSum, &kGnssExt),
    F(gnssEcef, Sum, &kGnssExt),
    F(gnssPosAccuracy, Sum, &kGnssExt),
    F(gnssEcefVel, Sum, &kGnssExt),
    F(gnssSpeedAccuracy, Sum, &kGnssExt),
    F(gdop, Sum, &kGnssExt),
    F(pdop, Sum, &kGnssExt),
    F(hdop, Sum, &kGnssExt),
    F(vdop, Sum, &kGnssExt),
    F(tdop, Sum, &kGnssExt),
    F(diffAge, Sum, &kGnssExt),
    F(gpsHours, Last, &kGnssExt),
    F(gpsMinutes, Last, &kGnssExt),
    F(gpsSeconds, Last, &kGnssExt),
    F(gpsDSeconds, Last, &kGnssExt),
    F(gpsMonth, Last, &kGnssExt),
    F(gpsDay, Last, &kGnssExt),
    F(gpsYear, Last, &kGnssExt),
    F(utcWord, Last, &kGnssExt),
    F(latencyEcefTime, Last, &kGnssExt),
    F(velocityLatency, Last, &kGnssExt),
    F(latencyPosTime, Last, &kGnssExt),
    F(latencyVelTime, Last, &kGnssExt),
    F(gnssExtNewGps, Last, &kGnssExt),
    F(clbStateFlag, Zero, nullptr),
    F(spanTimeStatus, Zero, nullptr),
    F(reserved2, Zero, nullptr),
    F(spanGpsTimeMs, Zero, nullptr),
    F(spanWeek, Zero, nullptr),
    F(reserved3, Zero, nullptr),
    F(spanSeconds, Zero, nullptr),
    F(spanImuStatus, Zero, nullptr),
    F(reserved4, Zero, nullptr),
    F(spanAccZYX, Sum, &kFmt45),
    F(spanGyroZYX, Sum, &kFmt45),
    F(satLat, Sum, &kFmt49),
    F(satLon, Sum, &kFmt49),
    F(satAlt, IntSum, &kFmt49),
    F(satHeight, IntSum, &kFmt49),
    F(satYear, Last, &kFmt49),
    F(satMonth, Last, &kFmt49),
    F(satDay, Last, &kFmt49),
    F(satHour, Last, &kFmt49),
    F(satMinute, Last, &kFmt49),
    F(satSecond, Last, &kFmt49),
    F(satNorthVel, Sum, &kFmt49),
    F(satEastVel, Sum, &kFmt49),
    F(satGroundSpeed, Sum, &kFmt49),
    F(satTrack, IntSum, &kFmt49),
    F(satRoll, Sum, &kFmt49),
    F(satPitch, Sum, &kFmt49),
    F(satHeading, Sum, &kFmt49),
    F(satMagHeading, IntSum, &kFmt49),
    F(satRollRate, Sum, &kFmt49),
    F(satPitchRate, Sum, &kFmt49),
    F(satHeadingRate, Sum, &kFmt49),
    F(magAlignment, Sum, &kFmt51),
    F(hsWave, Zero, nullptr),
    F(hWave, Sum, &kWaves),
    F(hWaveMax, Zero, nullptr),
    F(tWave, Sum, &kWaves),
    F(tWaveMax, Sum, &kWaves),
    F(waveDirection, Sum, &kWaves),
    F(waveEnergy, Sum, &kWaves),
    F(waveCharacteristics, Zero, nullptr),
    F(waveCharacteristicsWord, Zero, nullptr),
    F(waveAdditional, Zero, nullptr),
    F(swellWave, Zero, nullptr),
    F(windWave, Zero, nullptr),
    F(fourier, Sum, &kWaves),
    F(spectrumSync, Last, &kWaves),
    F(waveSpectrum, SpectrumSlot, &kWaves),
    F(dirSpectrumIndex, Zero, nullptr),
    F(dirSpectrum, Zero, nullptr),
    F(staticPressure, IntSum, &kFmt46),
    F(dynamicPressure, Sum, &kFmt46),
    F(staticToTotalPressure, Sum, &kFmt46),
    F(pressureAltitude, Sum, &kFmt46),
    F(baroCorrectedAltitude, Sum, &kFmt46),
    F(calibratedAirspeed, Sum, &kFmt46),
    F(trueAirspeed, Sum, &kFmt46),
    F(machNumber, Sum, &kFmt46),
    F(trueAngleOfAttack, Sum, &kFmt46),
    F(rateOfClimb, Sum, &kFmt46),
    F(windSpeed, Sum, &kFmt46),
    F(airDensity, Sum, &kFmt46),
    F(outsideAirTemperature, Sum, &kFmt46),
    F(simradStatus, Zero, nullptr),
    F(mruStatus, Zero, nullptr),
    F(imuStatusWord, Last, &kImuGam),
    F(imuTime, Last, &kImuGam),
    F(nav440Itow, Last, &kFmt64),
    F(nav440BitStatus, Last, &kFmt64),
    F(mru37Time, Last, &kFmt68),
    F(tcpTarget1, Last, &kFmt73),
    F(tcpTarget2, Last, &kFmt73),
    F(tcpTarget1Watchdog, Last, &kFmt73),
    F(tcpTarget2Watchdog, Last, &kFmt73),
    F(triskelStatus, Zero, nullptr),
    F(triskelRateA, Sum, &kFmt78),
    F(triskelRateB, Sum, &kFmt78),
};

#undef F

} // namespace

// Size in bytes of one element, not of the field: element i lies at offset + i * size, and an F64
// field with count 12 takes 96 bytes. The sizes must agree with the types that fieldTypeOf maps to
// each tag.
int pDataFieldTypeSize(PDataFieldType type)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // tag added later but not given a size.
    switch (type) {
    case PDataFieldType::U8: return 1;
    case PDataFieldType::U16: return 2;
    case PDataFieldType::U32: return 4;
    case PDataFieldType::I32: return 4;
    case PDataFieldType::F32: return 4;
    case PDataFieldType::F64: return 8;
    }
    // Reached only by a value that no case names. A caller that divides by the size or steps by it
    // has to rule out 0 first.
    return 0;
}

// Points to the first entry of a contiguous array with no end marker, so a walk must be bounded by
// pDataFieldCount.
const PDataField *pDataFields()
{
    return kFields;
}

int pDataFieldCount()
{
    // Works only where kFields is visible as an array; the same division on the pointer from
    // pDataFields would measure the pointer. A line added to the table is counted without further
    // change.
    return int(sizeof kFields / sizeof kFields[0]);
}

// Returns nullptr for a name that is not in the table, so callers must test the result. The name
// must be a non-null, terminated string, because the string_view made from it measures its length.
// The comparison is exact, including case. Initialising the local static is thread-safe in C++, so
// the first calls may come from several threads at once.
const PDataField *findPDataField(const char *name)
{
    // Looked up by name for every column of every text export; built once, then only read.
    // A name met twice keeps its first field.
    static const std::unordered_map<std::string_view, const PDataField *> byName = [] {
        std::unordered_map<std::string_view, const PDataField *> map;
        // Room for every entry up front avoids rehashing while the map fills.
        map.reserve(std::size(kFields));
        // The loop variable must stay a reference: the map stores its address, and that has to be
        // the address of the table entry, not of a copy that ends with the iteration. The keys are
        // views of the string literals made by F, which last for the whole run, so no text is
        // copied.
        for (const PDataField &f : kFields)
            map.emplace(f.name, &f);
        return map;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}
