#ifndef OUTPUTDATAFORMATS_H
#define OUTPUTDATAFORMATS_H

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The output data format codes and what each one means to the rest of the system: the
// command that starts it, the record its packages decode from, the slot that decodes it,
// how its packages arrive and where its raw packets are written.

enum P_OutputDataFormat : quint8 {
    odfAHRS_ADC_Data = 0,
    odfAHRS_QuaternionData = 2,
    odfAHRS_CalibrData = 3,
    odfAHRS_NMEA = 4,
    odfMainData = 6,
    odfTelvSensorsOutput = 11,
    odfTelvFullOutput = 12,
    odfTelvOPVTOutput = 13,
    odfTelvMinOutput = 14,
    odfTessary_FullOutput = 15,
    odfTessary_CalibrOutput = 16,
    odfTessary_MinOutput = 17,
    odfTessary_Nmea = 18,
    odfTSS1 = 19,
    odfTelvNmea = 20,
    odfINSSensorsNmea = 21,
    odfTelvQPVTOutput = 24,
    odfTessary_QuaternionOutput = 25,
    odfIMURawData = 26,
    odfIMUClbData = 27,
    odfIMUNmeaData = 28,
    odfTelvOPVT2AOutput = 29,
    odfTelvOPVT2AHROutput = 30,
    odfTelvOPVT2AWOutput = 31,
    odfTelvOPVTHSSOutput = 32,
    odfTSS1_HEHDT = 33,
    odfSeatexCombined = 34,
    odfIMUGAData = 35,
    odfTelvOPVTADOutput = 36,
    odfTelvOPVTHSSHROutput = 37,
    odfTessary_CalibrHROutput = 38,
    odfIMUOrientationData = 39,
    odfTelvOPVTShortOutput = 40,
    odfAHRS_CalibrHRData = 41,
    odfTelvOPVTRawIMUOutput = 42,
    odfTelvOPVTGNSSextOutput = 43,
    odfIMUPlatformStabData = 44,
    odfSPANRawIMU = 45,
    odfUDD = 46,
    odfIMUTGAData = 47,
    odfPSMCC = 48,
    odfCobhamUAV_200_Satcom = 49,
    odfPRDID = 50,
    odfTelvMagAlignmentOutput = 51,
    odfSeatex014 = 52,
    odfTelvOPVTGNSSext2Output = 53,
    odfWS_Data = 54,
    odfSimrad_EM3000_Data = 55,
    odf_MRU_Normal_Data = 56,
    odfIMUGAmData = 57,
    odfNAV_440 = 64,
    odf_MRU_Normal_10_Data = 65,
    odfPelmar_Data = 66,
    odfHARVELGAData = 67,
    odf_MRU_Normal_37_Data = 68,
    odf_MRU_Normal_0E_Data = 69,
    odfSolvane_MRU_CalibrHRData = 70,
    odfSeatex010 = 71,
    odfIMUGAMData = 72,
    odfABB_SmartWinchDriveOutput = 73,
    odfVAPK = 74,
    odfSeatexPR = 75,
    odfIMUQuaternionData = 76,
    odfAHRS_CalibrAndAidingData = 77,
    odfTriskel200Data = 78
};

// How the packages of a format reach its decoding slot.
enum class OdfInput : quint8 {
    Frame,           // a device frame whose length is the record size plus 8
    AnyLengthFrame,  // a device frame whose payload is the record, any length
    Sentence,        // a text sentence parsed into the record
    SentencePair,    // a TSS1 line followed by a $HEHDT sentence
    OtherMaker,      // a packet of another maker, cut and converted by its parser
    NovAtelMessage   // a NovAtel raw-IMU message, converted into the record
};

struct OutputDataFormatInfo
{
    quint8 id;
    const char *name;            // object name of the format's radio button
    const char *displayName;     // auto-start text of the start code; null: none
    int variantProgramType;      // program type that shows variantDisplayName; -1: none
    const char *variantDisplayName;
    quint8 startCode;            // 0 for the packet-configurable format 74 (see odfStartCode)
    const char *recordName;      // payload record type the decoding slot takes
    int recordSize;              // bytes of one record; 0 for a payload of any length
    const char *slotName;        // decoding slot of PData
    OdfInput input;
    const char *inputHeader;     // sentence or line header; null for binary input
    const char *rawExtension;    // raw packet file extension; null when none is written
};

// What the position plot draws for a format: the system's own position on line 0 and the GNSS
// position on line 1, one of them on line 0, or nothing.
enum class OdfPositionLines : quint8 { None, SystemAndGnss, System, Gnss };

// Whether a format carries wave data: always, only while the record's wave option (Hs_wave) is
// on, or never.
enum class OdfWaves : quint8 { Never, WithOption, Always };

// What the rest of the system asks of a format beyond decoding it, one row a format that has any
// of it (a format without a row has none).
struct OutputDataFormatTraits
{
    quint8 id;
    OdfPositionLines position;  // the position plot's lines
    bool marineLayout;          // the marine live panel draws it
    bool thirdPartyOrUdd;       // another maker's record or the user-defined data: no TELV orientation of its own
    OdfWaves waves;             // wave data in its records
};

// Every traits row, in id order.
const OutputDataFormatTraits *outputDataFormatTraits();
int outputDataFormatTraitsCount();
OdfPositionLines odfPositionLines(int id);
bool odfHasMarineLayout(int id);
bool odfIsThirdPartyOrUdd(int id);
OdfWaves odfWaves(int id);

// The format of the id, or null when the id names no format.
const OutputDataFormatInfo *findOutputDataFormat(int id);

// Every format, in id order.
const OutputDataFormatInfo *outputDataFormats();
int outputDataFormatCount();

// The command byte that starts a format's output. A value that names no format starts
// like format 0; format 74 starts with the settings record's packet code.
quint8 odfStartCode(int id, quint8 vapkPacketCode);

// The record size of a format in a record file, 0 when the format has none (no format,
// or a payload of any length).
int odfRecordSize(int id);

// Raw packet file extension of a format, empty when it writes no raw packets.
QString odfRawExtension(int id);

// The auto-start text of a device start code for a program type, translated in the
// context "OptionsDevices".
QString odfDisplayName(quint8 startCode, int programType);

#endif // OUTPUTDATAFORMATS_H
