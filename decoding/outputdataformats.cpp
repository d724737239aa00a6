/*
 * Describes the output data formats in two constant tables and answers questions about them by a
 * linear search. The first table ties a format id to its names, start code, payload record,
 * decoder name, kind of input and raw-file extension; the second holds display traits and covers
 * fewer formats. Most lookups go from an id to one column and give a neutral value when there is
 * no row. The name lookup goes the other way, from a start code to a text, and there the order of
 * the rows matters. Nothing here changes after the tables are set up, so calls need no order.
 */
#include "decoding/outputdataformats.h"

#include "decoding/payloadrecords.h"
#include "params/programtypes.h"
#include "protocol/outputformatcodes.h"

#include <QtCore/QCoreApplication>

namespace {

// A format's start code is the protocol's (protocol/outputformatcodes.h), which the plug-ins read
// without this table.
#define ROW(id, name, display, variantType, variantDisplay, Record, slot, input, header, ext)       \
    {id, #name, display, variantType, variantDisplay, telvFormatStartCode(id), #Record,           \
     int(sizeof(Record)), #slot, OdfInput::input, header, ext}
// For formats whose payload has no fixed struct. The record column is then a ready text instead of
// a type name turned into one, and the size is 0 because there is nothing to take sizeof of. The
// variant columns are filled with -1 and null, so such a row has one name for all program types.
#define ANY(id, name, display, record, slot, input) \
    {id, #name, display, -1, nullptr, telvFormatStartCode(id), record, 0, #slot, OdfInput::input, nullptr, nullptr}

// A row's position is not its id: the ids have gaps, so index 1 holds id 2 and index 5 holds id
// 11. Two things hang on the order. The first row lends its start code to unknown ids in
// odfStartCode(), and odfDisplayName() takes the first row that fits a code. A null display name
// marks a format that is never offered as a name, such as odfMainData. The "OptionsDevices"
// context must stay the one odfDisplayName() translates with, or the translations are not found.
const OutputDataFormatInfo kFormats[] = {
    ROW(0, odfAHRS_ADC_Data, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS ADC Data"), -1, nullptr,
        P_FullOutputDataPl, setFullOutputData, Frame, nullptr, nullptr),
    ROW(2, odfAHRS_QuaternionData, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS Quaternion Data"),
        ptIMU, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Quaternion Data"),
        P_QuaternionOfOrientationPl, setQuaternionOfOrientationData, Frame, nullptr, nullptr),
    ROW(3, odfAHRS_CalibrData, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS Calibrated Data"), -1, nullptr,
        P_OrientSensorsOutputCPl, setOrientSensorsOutputCData, Frame, nullptr, nullptr),
    ROW(4, odfAHRS_NMEA, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS NMEA"), -1, nullptr,
        P_NMEA_PL, setNmeaPlData, Sentence, "$PAHR", "nmea"),
    ROW(6, odfMainData, nullptr, -1, nullptr,
        P_MainDataPl, setMainData, Frame, nullptr, nullptr),
    ROW(11, odfTelvSensorsOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV Sensors"), -1, nullptr,
        P_TELV_SensorsOutputDataPL, setTELVSensorsOutputData, Frame, nullptr, nullptr),
    ROW(12, odfTelvFullOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV ADC Data"), -1, nullptr,
        P_TELV_FullOutputDataPL, setTELVFullOutputData, Frame, nullptr, nullptr),
    ROW(13, odfTelvOPVTOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT Output"), -1, nullptr,
        P_TELV_OPVTOutputDataPL, setTELVOPVTOutputData, Frame, nullptr, nullptr),
    ROW(14, odfTelvMinOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV Minimal Data"), -1, nullptr,
        P_TELV_MinOutputDataPL, setTELVMinOutputData, Frame, nullptr, nullptr),
    ROW(15, odfTessary_FullOutput, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary ADC Data"), -1, nullptr,
        P_Tessary_FullOutputDataPL, setTessaryFullOutputData, Frame, nullptr, nullptr),
    ROW(16, odfTessary_CalibrOutput, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Calibrated Data"), -1,
        nullptr, P_Tessary_CalibrOutputDataPL, setTessaryCalibrOutputData, Frame, nullptr, nullptr),
    ROW(17, odfTessary_MinOutput, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Minimal Data"),
        ptIMU, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Orientation"),
        P_Tessary_MinOutputDataPL, setTessaryMinOutputData, Frame, nullptr, nullptr),
    ROW(18, odfTessary_Nmea, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary NMEA"), -1, nullptr,
        P_Tessary_NMEA_PL, setTessary_NMEA_Data, Sentence, "$PAPR", "nmea"),
    ROW(19, odfTSS1, QT_TRANSLATE_NOOP("OptionsDevices", "TSS1"), -1, nullptr,
        P_TSS1_PL, setTSS1Data, Sentence, ":", "tss1"),
    ROW(20, odfTelvNmea, QT_TRANSLATE_NOOP("OptionsDevices", "TELV NMEA"), -1, nullptr,
        P_TELV_NMEA_PL, setTELV_NMEA_Data, Sentence, "$PAPR", "nmea"),
    ROW(21, odfINSSensorsNmea, QT_TRANSLATE_NOOP("OptionsDevices", "INS Sensors NMEA"), -1, nullptr,
        P_INS_Sensors_NMEA_PL, setINSSensorsNMEAData, Sentence, "$PAPS", "nmea"),
    ROW(24, odfTelvQPVTOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV QPVT Output"), -1, nullptr,
        P_TELV_QPVTOutputDataPL, setTELVQPVTOutputData, Frame, nullptr, nullptr),
    ROW(25, odfTessary_QuaternionOutput, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Quaternion Data"),
        -1, nullptr, P_Tessary_QuaterOutputDataPL, setTessaryQuaterOutputData, Frame, nullptr,
        nullptr),
    ROW(26, odfIMURawData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU ADC Data"), -1, nullptr,
        P_IMU_ADC_DataPl, setIMU_ADC_Data, Frame, nullptr, nullptr),
    ROW(27, odfIMUClbData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Calibrated Data"), -1, nullptr,
        P_IMUClbDataPl, setIMUClbData, Frame, nullptr, nullptr),
    ROW(28, odfIMUNmeaData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU NMEA"), -1, nullptr,
        P_IMU_NMEA_PL, setIMU_NMEA_Data, Sentence, "$PGAM", "nmea"),
    ROW(29, odfTelvOPVT2AOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT2A Output"), -1, nullptr,
        P_TELV_OPVT2AOutputDataPL, setTELVOPVT2AOutputData, Frame, nullptr, nullptr),
    ROW(30, odfTelvOPVT2AHROutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT2AHR Output"), -1,
        nullptr, P_TELV_OPVT2AHROutputDataPL, setTELVOPVT2AHROutputData, Frame, nullptr, nullptr),
    ROW(31, odfTelvOPVT2AWOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT2AW Output"), -1,
        nullptr, P_TELV_OPVT2AWOutputDataPL, setTELVOPVT2AWOutputData, Frame, nullptr, nullptr),
    ROW(32, odfTelvOPVTHSSOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVTHSS Output"), -1,
        nullptr, P_TELV_OPVTHSSOutputDataPL, setTELVOPVTHSSOutputData, Frame, nullptr, nullptr),
    ROW(33, odfTSS1_HEHDT, QT_TRANSLATE_NOOP("OptionsDevices", "TSS1+HEHDT"), -1, nullptr,
        P_TSS1_HEHDT_PL, setTSS1HEHDT_Data, SentencePair, ":", "tss1_hehdt"),
    ROW(34, odfSeatexCombined, QT_TRANSLATE_NOOP("OptionsDevices", "Seatex 019"), -1, nullptr,
        P_Seatex_019_PL, setSeatex_019_Data, Sentence, "$PSXN", "seatex_019"),
    ROW(35, odfIMUGAData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU GA Data"), -1, nullptr,
        P_IMU_GA_DataPl, setIMU_GA_Data, Frame, nullptr, nullptr),
    ROW(36, odfTelvOPVTADOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVTAD Output"), -1, nullptr,
        P_TELV_OPVTADOutputDataPL, setTELVOPVTADOutputData, Frame, nullptr, nullptr),
    ROW(37, odfTelvOPVTHSSHROutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVTHSSHR Output"), -1,
        nullptr, P_TELV_OPVTHSSHROutputDataPL, setTELVOPVTHSSHROutputData, Frame, nullptr,
        nullptr),
    ROW(38, odfTessary_CalibrHROutput, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Calibrated HR Data"),
        ptSolvane, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Calibrated HR Data"),
        P_Tessary_CalibrHROutputDataPL, setTessaryCalibrHROutputData, Frame, nullptr, nullptr),
    ROW(39, odfIMUOrientationData, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Minimal Data"),
        ptIMU, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Orientation"),
        P_IMU_OrientationPL, setIMU_Orientation_Data, Frame, nullptr, nullptr),
    ROW(40, odfTelvOPVTShortOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT Short Output"), -1,
        nullptr, P_TELV_OPVT_ShortPL, setTELVOPVTShortOutputData, Frame, nullptr, nullptr),
    ROW(41, odfAHRS_CalibrHRData, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS Calibrated HR Data"), -1,
        nullptr, P_AHRS_CalibrHROutputDataPL, setAHRSCalibrHROutputData, Frame, nullptr, nullptr),
    ROW(42, odfTelvOPVTRawIMUOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT Raw IMU Output"), -1,
        nullptr, P_TELV_OPVT_Raw_IMU_PL, setTELVOPVTRawIMUOutputData, Frame, nullptr, nullptr),
    ROW(43, odfTelvOPVTGNSSextOutput, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT GNSSext Output"), -1,
        nullptr, P_TELV_OPVT_GNSSext_PL, setTELVOPVTGNSSextOutputData, Frame, nullptr, nullptr),
    ROW(44, odfIMUPlatformStabData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Platform Stabilization"), -1,
        nullptr, P_IMU_PlatformStabPL, setIMU_PlatformStab_Data, Frame, nullptr, nullptr),
    ROW(45, odfSPANRawIMU, QT_TRANSLATE_NOOP("OptionsDevices", "SPAN RawIMU"), -1, nullptr,
        SPAN_RawIMU_Extended_PL, setSPANRawIMU, NovAtelMessage, nullptr, "span"),
    ANY(46, odfUDD, QT_TRANSLATE_NOOP("OptionsDevices", "User Defined Data"), "the frame's payload", setUDD, AnyLengthFrame),
    ROW(47, odfIMUTGAData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU TGA Data"), -1, nullptr,
        P_IMU_TGA_DataPl, setIMU_TGA_Data, Frame, nullptr, nullptr),
    ROW(48, odfPSMCC, QT_TRANSLATE_NOOP("OptionsDevices", "PSMCC"), -1, nullptr,
        P_PSMCC_PL, setPSMCC_Data, Sentence, "$PSMCC", "psmcc"),
    ROW(49, odfCobhamUAV_200_Satcom, QT_TRANSLATE_NOOP("OptionsDevices", "Cobham UAV 200 Satcom"), -1,
        nullptr, P_COBHAM_UAV_200_SATCOM_PL, setCOBHAM_UAV_200_SATCOM_Data, Sentence, "AT_PROVX=",
        "uav200"),
    ROW(50, odfPRDID, QT_TRANSLATE_NOOP("OptionsDevices", "PRDID"), -1, nullptr,
        P_PRDID_PL, setPRDID_Data, Sentence, "$PRDID", "prdid"),
    ROW(51, odfTelvMagAlignmentOutput, nullptr, -1, nullptr,
        P_TELV_MagAlignment_PL, setTELVMagAlignmentOutputData, Frame, nullptr, nullptr),
    ROW(52, odfSeatex014, QT_TRANSLATE_NOOP("OptionsDevices", "Seatex 014"), -1, nullptr,
        P_Seatex_014_PL, setSeatex_014_Data, Sentence, "$PSXN", "seatex_014"),
    ROW(53, odfTelvOPVTGNSSext2Output, QT_TRANSLATE_NOOP("OptionsDevices", "TELV OPVT GNSSext_2 Output"),
        -1, nullptr, P_TELV_OPVT_GNSSext2_PL, setTELVOPVTGNSSext2OutputData, Frame, nullptr,
        nullptr),
    ROW(54, odfWS_Data, QT_TRANSLATE_NOOP("OptionsDevices", "WS"), -1, nullptr,
        P_WS_PL, setWS_Data, Frame, nullptr, nullptr),
    ROW(55, odfSimrad_EM3000_Data, QT_TRANSLATE_NOOP("OptionsDevices", "Simrad EM3000"), -1, nullptr,
        P_Simrad_EM3000_PL, setSimrad_EM3000_Data, OtherMaker, nullptr, nullptr),
    ROW(56, odf_MRU_Normal_Data, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Normal 85"), -1, nullptr,
        P_MRU_Normal_PL, setMRU_Normal_Data, OtherMaker, nullptr, nullptr),
    ROW(57, odfIMUGAmData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU GAm Data"), -1, nullptr,
        P_IMU_GAm_DataPl, setIMU_GAm_Data, Frame, nullptr, nullptr),
    ROW(64, odfNAV_440, QT_TRANSLATE_NOOP("OptionsDevices", "NAV440"), -1, nullptr,
        P_NAV440_PL, setNAV440_Data, OtherMaker, nullptr, nullptr),
    ROW(65, odf_MRU_Normal_10_Data, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Normal 10"), -1, nullptr,
        P_MRU_Normal_10_PL, setMRU_Normal_10_Data, OtherMaker, nullptr, nullptr),
    ROW(66, odfPelmar_Data, QT_TRANSLATE_NOOP("OptionsDevices", "Pelmar"), -1, nullptr,
        P_Pelmar_PL, setPelmar_Data, Frame, nullptr, nullptr),
    ROW(67, odfHARVELGAData, QT_TRANSLATE_NOOP("OptionsDevices", "Harvel GA Data"), -1, nullptr,
        P_HARVEL_GA_PL, setHARVEL_GA_Data, OtherMaker, nullptr, nullptr),
    ROW(68, odf_MRU_Normal_37_Data, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Normal 37"), -1, nullptr,
        P_MRU_Normal_37_PL, setMRU_Normal_37_Data, OtherMaker, nullptr, nullptr),
    ROW(69, odf_MRU_Normal_0E_Data, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Normal 0E"), -1, nullptr,
        P_MRU_Normal_0E_PL, setMRU_Normal_0E_Data, OtherMaker, nullptr, nullptr),
    ROW(70, odfSolvane_MRU_CalibrHRData, QT_TRANSLATE_NOOP("OptionsDevices", "Tessary Calibrated HR Data"),
        ptSolvane, QT_TRANSLATE_NOOP("OptionsDevices", "MRU Calibrated HR Data"),
        P_Tessary_CalibrHROutputDataPL, setTessaryCalibrHROutputData, Frame, nullptr, nullptr),
    ROW(71, odfSeatex010, QT_TRANSLATE_NOOP("OptionsDevices", "Seatex 010"), -1, nullptr,
        P_Seatex_019_PL, setSeatex_019_Data, Sentence, "$PSXN", "seatex_010"),
    ROW(72, odfIMUGAMData, QT_TRANSLATE_NOOP("OptionsDevices", "IMU GAM Data"), -1, nullptr,
        P_IMU_GAM_DataPl, setIMU_GAM_Data, Frame, nullptr, nullptr),
    ROW(73, odfABB_SmartWinchDriveOutput, QT_TRANSLATE_NOOP("OptionsDevices", "ABB Smart Winch Drive"),
        -1, nullptr, P_ABB_SmartWinchDrivePL, setTessaryCalibrH2OutputData, Frame, nullptr,
        nullptr),
    ANY(74, odfVAPK, QT_TRANSLATE_NOOP("OptionsDevices", "Selectable Data Packet"), "the frame's identifier byte and payload", setVAPK_Data, AnyLengthFrame),
    ROW(75, odfSeatexPR, QT_TRANSLATE_NOOP("OptionsDevices", "Seatex PR"), -1, nullptr,
        P_Seatex_PR_PL, setSeatex_PR_Data, Sentence, "$PSXN", "seatex_pr"),
    ROW(76, odfIMUQuaternionData, QT_TRANSLATE_NOOP("OptionsDevices", "AHRS Quaternion Data"),
        ptIMU, QT_TRANSLATE_NOOP("OptionsDevices", "IMU Quaternion Data"),
        P_QuaternionOfOrientationPl, setQuaternionOfOrientationData, Frame, nullptr, nullptr),
    ROW(77, odfAHRS_CalibrAndAidingData,
        QT_TRANSLATE_NOOP("OptionsDevices", "AHRS Calibrated and Aiding Data"), -1, nullptr,
        P_AHRS_Calibrated_And_AD_PL, setAHRSCalibrAndADData, Frame, nullptr, nullptr),
    ROW(78, odfTriskel200Data, QT_TRANSLATE_NOOP("OptionsDevices", "Triskel-200"), -1, nullptr,
        P_TRISKEL_200_PL, setTRISKEL_200_Data, OtherMaker, nullptr, nullptr),
};

#undef ROW
#undef ANY

// Taken from the array itself, so a new row is counted without a second edit.
constexpr int kFormatCount = int(sizeof kFormats / sizeof kFormats[0]);

// The third and fourth columns are plain bools, marine layout first and third party or
// user-defined data second; swapped, they would still compile. A format needs a row when one of
// its answers differs from the defaults None, false, false and Never. odfIMUGAData, for one, has
// no row and gets those defaults.
#define TRAITS(name, position, marine, other, waves) {name, OdfPositionLines::position, marine, other, OdfWaves::waves}

// format                              position       marine third party or UDD, waves
const OutputDataFormatTraits kTraits[] = {
    TRAITS(odfTelvSensorsOutput,         SystemAndGnss, true,  false, Never),
    TRAITS(odfTelvFullOutput,            SystemAndGnss, true,  false, Never),
    TRAITS(odfTelvOPVTOutput,            SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTelvMinOutput,             System,        true,  false, Never),
    TRAITS(odfTessary_FullOutput,        None,          true,  false, Never),
    TRAITS(odfTessary_CalibrOutput,      None,          true,  false, WithOption),
    TRAITS(odfTessary_MinOutput,         None,          true,  false, Never),
    TRAITS(odfTessary_Nmea,              None,          true,  false, Never),
    TRAITS(odfTSS1,                      None,          true,  true, Never),
    TRAITS(odfTelvNmea,                  System,        true,  false, Never),
    TRAITS(odfINSSensorsNmea,            System,        true,  false, Never),
    TRAITS(odfTelvQPVTOutput,            SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTessary_QuaternionOutput,  None,          true,  false, WithOption),
    TRAITS(odfIMURawData,                None,          true,  false, Never),
    TRAITS(odfIMUClbData,                None,          true,  false, Never),
    TRAITS(odfIMUNmeaData,               None,          true,  false, Never),
    TRAITS(odfTelvOPVT2AOutput,          SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTelvOPVT2AHROutput,        SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTelvOPVT2AWOutput,         SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTelvOPVTHSSOutput,         SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTSS1_HEHDT,                None,          true,  false, Never),
    TRAITS(odfSeatexCombined,            None,          true,  true, Never),
    TRAITS(odfTelvOPVTADOutput,          SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTelvOPVTHSSHROutput,       SystemAndGnss, true,  false, WithOption),
    TRAITS(odfTessary_CalibrHROutput,    None,          true,  false, WithOption),
    TRAITS(odfTelvOPVTShortOutput,       SystemAndGnss, true,  false, Never),
    TRAITS(odfTelvOPVTRawIMUOutput,      System,        true,  false, Never),
    TRAITS(odfTelvOPVTGNSSextOutput,     SystemAndGnss, true,  false, Never),
    TRAITS(odfSPANRawIMU,                None,          false, true, Never),
    TRAITS(odfUDD,                       None,          true,  true, Never),
    TRAITS(odfPSMCC,                     None,          true,  false, Never),
    TRAITS(odfCobhamUAV_200_Satcom,      System,        true,  false, Never),
    TRAITS(odfSeatex014,                 None,          true,  true, Never),
    TRAITS(odfTelvOPVTGNSSext2Output,    SystemAndGnss, true,  false, Never),
    TRAITS(odfWS_Data,                   None,          true,  false, Always),
    TRAITS(odfSimrad_EM3000_Data,        None,          true,  false, Never),
    TRAITS(odf_MRU_Normal_Data,          None,          true,  true, Never),
    TRAITS(odfNAV_440,                   Gnss,          true,  false, Never),
    TRAITS(odf_MRU_Normal_10_Data,       None,          true,  false, Never),
    TRAITS(odfPelmar_Data,               SystemAndGnss, true,  false, Always),
    TRAITS(odf_MRU_Normal_37_Data,       None,          true,  false, Never),
    TRAITS(odf_MRU_Normal_0E_Data,       None,          true,  false, Never),
    TRAITS(odfSolvane_MRU_CalibrHRData,  None,          true,  false, WithOption),
    TRAITS(odfSeatex010,                 None,          true,  true, Never),
    TRAITS(odfABB_SmartWinchDriveOutput, None,          true,  false, WithOption),
    TRAITS(odfSeatexPR,                  None,          false, true, Never),
};

#undef TRAITS

// Null is an ordinary answer here, as the traits table leaves out many formats that kFormats has.
// The four callers below each turn it into their own default, so a format left out and an id that
// does not exist look the same to them.
const OutputDataFormatTraits *findTraits(int id)
{
    for (const OutputDataFormatTraits &t : kTraits)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace

// Compares ids instead of indexing, because the ids have gaps: 11 finds the sixth row, while 1, 5
// or 60 find nothing and give null. The pointer leads into the constant table, so it stays valid
// while the program runs and must not be freed.
const OutputDataFormatInfo *findOutputDataFormat(int id)
{
    for (const OutputDataFormatInfo &f : kFormats)
        if (f.id == id)
            return &f;
    return nullptr;
}

// The first of outputDataFormatCount() rows. There is no closing row to stop at, so a loop needs
// that count, and it has to read the id from the row because the index does not tell it.
const OutputDataFormatInfo *outputDataFormats()
{
    return kFormats;
}

int outputDataFormatCount()
{
    return kFormatCount;
}

// The rows that odfWaves(), odfPositionLines() and the two yes-or-no lookups search, for callers
// that walk them all. A format missing here is not an error; it has the default traits.
const OutputDataFormatTraits *outputDataFormatTraits()
{
    return kTraits;
}

// Belongs to outputDataFormatTraits() alone. The traits table is shorter than the format table, so
// walking it with outputDataFormatCount() would run past its end.
int outputDataFormatTraitsCount()
{
    return int(sizeof kTraits / sizeof kTraits[0]);
}

// WithOption is handed on as it stands: no option is looked at here, so the caller has to settle
// it. odfWS_Data and odfPelmar_Data give Always, odfTelvOPVTOutput gives WithOption, and a format
// without a row gives Never.
OdfWaves odfWaves(int id)
{
    const OutputDataFormatTraits *t = findTraits(id);
    return t ? t->waves : OdfWaves::Never;
}

// Tells which position lines a format has: odfTelvOPVTOutput gives SystemAndGnss, odfTelvMinOutput
// gives System and odfNAV_440 gives Gnss. None comes both from a row that says so and from a
// missing row.
OdfPositionLines odfPositionLines(int id)
{
    const OutputDataFormatTraits *t = findTraits(id);
    return t ? t->position : OdfPositionLines::None;
}

// False has two sources: a row that says so, as for odfSPANRawIMU and odfSeatexPR, and a format
// without a row. A new format with a marine layout therefore needs a row to be seen as one.
bool odfHasMarineLayout(int id)
{
    const OutputDataFormatTraits *t = findTraits(id);
    return t && t->marineLayout;
}

// This is a column of its own and does not follow from the kind of input in kFormats.
// odfSimrad_EM3000_Data and odf_MRU_Normal_Data are both OtherMaker there, yet the first gives
// false here and the second true. Code that needs the framing should ask the format row, not this.
bool odfIsThirdPartyOrUdd(int id)
{
    const OutputDataFormatTraits *t = findTraits(id);
    return t && t->thirdPartyOrUdd;
}

quint8 odfStartCode(int id, quint8 vapkPacketCode)
{
    // The start code of this format is the code of the packet that was selected, so the caller's
    // value goes back unchanged and unchecked. For other ids that argument has no effect.
    if (id == odfVAPK)
        return vapkPacketCode;
    const OutputDataFormatInfo *f = findOutputDataFormat(id);
    // An unknown id gets the start code of the first row, odfAHRS_ADC_Data, and the result does
    // not show that this happened. A caller that must tell the two apart should ask
    // findOutputDataFormat() first.
    return f ? f->startCode : kFormats[0].startCode;
}

// The size of the payload struct in bytes. 0 means that there is no fixed size, for odfUDD and
// odfVAPK, or that the id is unknown, so test the result before dividing by it or stepping through
// data with it.
int odfRecordSize(int id)
{
    const OutputDataFormatInfo *f = findOutputDataFormat(id);
    return f ? f->recordSize : 0;
}

QString odfRawExtension(int id)
{
    const OutputDataFormatInfo *f = findOutputDataFormat(id);
    // The condition covers both the row and its extension, because many rows have a null one. Id
    // 45 gives "span" and id 18 gives "nmea", without a dot; id 0 and an unknown id give a null
    // QString, for which isEmpty() is true.
    return f && f->rawExtension ? QString::fromLatin1(f->rawExtension) : QString();
}

// Finds the name by start code instead of id, so formats that share a code cannot be told apart
// and the first fitting row speaks for them. programType then chooses between the two names of
// that row; it plays no part in finding the row.
QString odfDisplayName(quint8 startCode, int programType)
{
    // Tested before the table because a whole range of codes, both ends included, stands for one
    // format, which no single start code in a row could express.
    if (startCode >= kTelvFirstPacketCode && startCode <= kTelvLastPacketCode)
        return QCoreApplication::translate("OptionsDevices", "Selectable Data Packet");
    for (const OutputDataFormatInfo &f : kFormats) {
        // odfVAPK is passed over because the range above has dealt with its packets. Rows without
        // a display name are passed over too, so that a later row with the same code can still
        // answer and translate() is not given a null text.
        if (f.id == odfVAPK || f.startCode != startCode || !f.displayName)
            continue;
        // The null test comes first because rows without a variant hold -1 as their program type,
        // and a caller's -1 would match it. On the odfTessary_MinOutput row, ptIMU gives "IMU
        // Orientation" and other types give "Tessary Minimal Data".
        if (f.variantDisplayName && programType == f.variantProgramType)
            return QCoreApplication::translate("OptionsDevices", f.variantDisplayName);
        // The search ends at this row even if a later one has the same code. Pairs such as 17 and
        // 39, 38 and 70 or 2 and 76 carry identical names and variants, so within a pair it makes
        // no difference which row is met first.
        return QCoreApplication::translate("OptionsDevices", f.displayName);
    }
    // A code without a named row still gives a text to show, never an empty string, so a caller
    // cannot use emptiness to detect an unknown code.
    return QCoreApplication::translate("OptionsDevices", "No Auto start");
}
