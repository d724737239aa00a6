/*
 * Adapts PData slots with differing parameter types to the single function signature a table row
 * holds. The byValue and byReference templates copy the payload into a local record and call the
 * slot, and do nothing when toRecord refuses the payload. User-defined data bypasses the record
 * step, as it has no fixed size. sensorSlotTable exposes the static rows with their count.
 */
#include "decoding/pdataslots.h"

#include "decoding/pdata.h"

#include <QtCore/QByteArray>

#include <cstring>

namespace {

// The payload is copied into its record first: the bytes of a frame have no alignment, and
// the slots take their record by value as the kernel's routing and the replay hand it over.
template <typename Record>
bool toRecord(Record &record, const char *payload, int size)
{
    if (!payload || size < int(sizeof(Record)))
        return false;
    std::memcpy(static_cast<void *>(&record), payload, sizeof(Record));
    return true;
}

// The slot is a template argument rather than a run-time one, so each row gets its own plain
// function with nothing to store beside the pointer.
template <typename Record, void (PData::*Slot)(Record)>
void byValue(PData &data, const char *payload, int size)
{
    Record record;
    if (toRecord(record, payload, size))
        (data.*Slot)(record);
}

// A member taking a const reference has a different pointer type, which byValue cannot accept. The
// reference points to a local record, so the slot must copy whatever it keeps beyond the call.
template <typename Record, void (PData::*Slot)(const Record &)>
void byReference(PData &data, const char *payload, int size)
{
    Record record;
    if (toRecord(record, payload, size))
        (data.*Slot)(record);
}

void userDefinedData(PData &data, const char *payload, int size)
{
    // QByteArray copies the bytes here, so the array does not depend on the payload buffer
    // afterwards.
    if (payload && size > 0)
        data.setUDD(QByteArray(payload, size));
}

#define BY_VALUE(slot, Record) {#slot, &byValue<Record, &PData::slot>}
#define BY_REFERENCE(slot, Record) {#slot, &byReference<Record, &PData::slot>}

// Names must be compared with case: setIMU_GAM_Data and setIMU_GAm_Data are different rows with
// different records. A row with the wrong macro or record type for its slot does not compile.
const PDataSlot kSlots[] = {
    // AHRS and IMU payloads
    BY_VALUE(setFullOutputData, P_FullOutputDataPl),
    BY_VALUE(setQuaternionOfOrientationData, P_QuaternionOfOrientationPl),
    BY_REFERENCE(setOrientSensorsOutputCData, P_OrientSensorsOutputCPl),
    BY_VALUE(setNmeaPlData, P_NMEA_PL),
    BY_VALUE(setMainData, P_MainDataPl),
    BY_VALUE(setIMU_ADC_Data, P_IMU_ADC_DataPl),
    BY_VALUE(setIMUClbData, P_IMUClbDataPl),
    BY_VALUE(setIMU_NMEA_Data, P_IMU_NMEA_PL),
    BY_VALUE(setIMU_GA_Data, P_IMU_GA_DataPl),
    BY_VALUE(setIMU_Orientation_Data, P_IMU_OrientationPL),
    BY_VALUE(setAHRSCalibrHROutputData, P_AHRS_CalibrHROutputDataPL),
    BY_VALUE(setIMU_PlatformStab_Data, P_IMU_PlatformStabPL),
    BY_VALUE(setAHRSCalibrAndADData, P_AHRS_Calibrated_And_AD_PL),
    BY_VALUE(setAdcData, P_RunAdcDataPl),
    // User-defined data: any length, the decoder's layout decides
    {"setUDD", &userDefinedData},
    // Other makers' formats
    BY_VALUE(setSimrad_EM3000_Data, P_Simrad_EM3000_PL),
    BY_VALUE(setMRU_Normal_Data, P_MRU_Normal_PL),
    BY_VALUE(setMRU_Normal_10_Data, P_MRU_Normal_10_PL),
    BY_VALUE(setMRU_Normal_37_Data, P_MRU_Normal_37_PL),
    BY_VALUE(setMRU_Normal_0E_Data, P_MRU_Normal_0E_PL),
    BY_VALUE(setTSS1Data, P_TSS1_PL),
    BY_VALUE(setTSS1HEHDT_Data, P_TSS1_HEHDT_PL),
    BY_VALUE(setSeatex_019_Data, P_Seatex_019_PL),
    BY_VALUE(setSeatexCombinedData, P_SeatexCombined_PL),
    BY_VALUE(setSeatex_014_Data, P_Seatex_014_PL),
    BY_VALUE(setSeatex_PR_Data, P_Seatex_PR_PL),
    BY_VALUE(setPSMCC_Data, P_PSMCC_PL),
    BY_VALUE(setPRDID_Data, P_PRDID_PL),
    BY_VALUE(setHARVEL_GA_Data, P_HARVEL_GA_PL),
    BY_VALUE(setIMU_GAM_Data, P_IMU_GAM_DataPl),
    BY_VALUE(setIMU_GAm_Data, P_IMU_GAm_DataPl),
    BY_VALUE(setIMU_TGA_Data, P_IMU_TGA_DataPl),
    {nullptr, nullptr},
};

#undef BY_VALUE
#undef BY_REFERENCE

} // namespace

PDataSlotTable sensorSlotTable()
{
    // The null row at the end is not counted, so a new row has to go before it.
    return {kSlots, int(sizeof kSlots / sizeof kSlots[0]) - 1};
}
