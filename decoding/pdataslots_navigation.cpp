/*
 * Turns raw payload bytes into calls on PData, one table row for each slot name. A row for a fixed
 * record fills a local record through toRecord and passes it to the slot; a payload that is too
 * short ends there without a call. VAPK has its own decoder because its length varies.
 * navigationSlotTable returns a pointer into static storage, so the rows stay valid for the whole
 * run and the caller must not free them.
 */
#include "decoding/pdataslots.h"

#include "decoding/pdata.h"

#include <QtCore/QByteArray>

#include <cstring>

namespace {

// A payload of a fixed record: copied into the record (the dispatch has checked its size
// against the format table; a shorter one is still never read past its end) and handed on.
template <typename Record>
bool toRecord(const char *payload, int size, Record &record)
{
    // The cast keeps the comparison signed: against the unsigned sizeof a negative size would turn
    // into a huge number and pass. Bytes beyond the record are ignored.
    if (size < int(sizeof record))
        return false;
    std::memcpy(static_cast<void *>(&record), payload, sizeof record);
    return true;
}

// The name string and the call come from the same token, so they cannot differ. The lambda must
// capture nothing, or it would not convert to the plain function pointer in PDataSlot.
#define NAV_SLOT(slot, Record)                                  \
    {                                                           \
        #slot, [](PData &data, const char *payload, int size) { \
            Record record;                                      \
            if (toRecord(payload, size, record))                \
                data.slot(record);                              \
        }                                                       \
    }

// The packet code byte leads the payload, as the record file stores it.
void decodeVapk(PData &data, const char *payload, int size)
{
    // Without this check an empty payload would give a length of -1, which makes QByteArray search
    // for a terminating zero. A payload of 5 bytes gives the code and 4 data bytes; one byte gives
    // the code and an empty array.
    if (size < 1)
        return;
    data.setVAPK_Data(quint8(payload[0]), QByteArray(payload + 1, size - 1));
}

const PDataSlot kSlots[] = {
    NAV_SLOT(setTELVSensorsOutputData, P_TELV_SensorsOutputDataPL),
    NAV_SLOT(setTELVFullOutputData, P_TELV_FullOutputDataPL),
    NAV_SLOT(setTELVOPVTOutputData, P_TELV_OPVTOutputDataPL),
    NAV_SLOT(setTELVMinOutputData, P_TELV_MinOutputDataPL),
    NAV_SLOT(setTELVQPVTOutputData, P_TELV_QPVTOutputDataPL),
    NAV_SLOT(setTELVOPVT2AOutputData, P_TELV_OPVT2AOutputDataPL),
    NAV_SLOT(setTELVOPVT2AWOutputData, P_TELV_OPVT2AWOutputDataPL),
    NAV_SLOT(setTELVOPVT2AHROutputData, P_TELV_OPVT2AHROutputDataPL),
    NAV_SLOT(setTELVOPVTHSSOutputData, P_TELV_OPVTHSSOutputDataPL),
    NAV_SLOT(setTELVOPVTHSSHROutputData, P_TELV_OPVTHSSHROutputDataPL),
    NAV_SLOT(setTELVOPVTADOutputData, P_TELV_OPVTADOutputDataPL),
    NAV_SLOT(setTELVOPVTShortOutputData, P_TELV_OPVT_ShortPL),
    NAV_SLOT(setTELVOPVTRawIMUOutputData, P_TELV_OPVT_Raw_IMU_PL),
    NAV_SLOT(setTELVOPVTGNSSextOutputData, P_TELV_OPVT_GNSSext_PL),
    NAV_SLOT(setTELVOPVTGNSSext2OutputData, P_TELV_OPVT_GNSSext2_PL),
    NAV_SLOT(setTELVMagAlignmentOutputData, P_TELV_MagAlignment_PL),
    NAV_SLOT(setTELV_NMEA_Data, P_TELV_NMEA_PL),
    NAV_SLOT(setINSSensorsNMEAData, P_INS_Sensors_NMEA_PL),
    NAV_SLOT(setTessaryFullOutputData, P_Tessary_FullOutputDataPL),
    NAV_SLOT(setTessaryCalibrOutputData, P_Tessary_CalibrOutputDataPL),
    NAV_SLOT(setTessaryMinOutputData, P_Tessary_MinOutputDataPL),
    NAV_SLOT(setTessary_NMEA_Data, P_Tessary_NMEA_PL),
    NAV_SLOT(setTessaryQuaterOutputData, P_Tessary_QuaterOutputDataPL),
    NAV_SLOT(setTessaryCalibrHROutputData, P_Tessary_CalibrHROutputDataPL),
    NAV_SLOT(setTessaryCalibrH2OutputData, P_ABB_SmartWinchDrivePL),
    NAV_SLOT(setWS_Data, P_WS_PL),
    NAV_SLOT(setPelmar_Data, P_Pelmar_PL),
    NAV_SLOT(setNAV440_Data, P_NAV440_PL),
    NAV_SLOT(setCOBHAM_UAV_200_SATCOM_Data, P_COBHAM_UAV_200_SATCOM_PL),
    NAV_SLOT(setTRISKEL_200_Data, P_TRISKEL_200_PL),
    NAV_SLOT(setSPANRawIMU, SPAN_RawIMU_Extended_PL),
    {"setVAPK_Data", decodeVapk},
    {nullptr, nullptr},
};

#undef NAV_SLOT

} // namespace

PDataSlotTable navigationSlotTable()
{
    // The closing null row is left out of the count: 33 array elements give 32.
    return {kSlots, int(sizeof kSlots / sizeof kSlots[0]) - 1};
}
