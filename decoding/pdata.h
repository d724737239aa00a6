#ifndef PDATA_H
#define PDATA_H

#include "decoding/p_data.h"
#include "decoding/p_firerecord.h"
#include "decoding/payloadrecords.h"
#include "decoding/calibratedaccels.h"
#include "decoding/ptimejumptrimmer.h"
#include "decoding/pdatawindow.h"
#include "export/imrexportrecords.h"
#include "udd/uddcontentflags.h"
#include "udd/vapkcontentflags.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

class PBegset;
class QFileDevice;
class PKernel;
class PParam;
class PPressureAltimeter;
class PQuaternion;
class UddDecoder;
class UddItemList;
class VapkItemList;

// Turns decoded device packages into P_Data records and hands the kernel one record per
// output interval. It keeps the current record that the decoding slots write, the output
// record the kernel emits (every N-th record, or the mean of the N since the last one),
// the mean of the snapshot history, and the per-run state the decoders share: reference
// position and pressure, the pressure altimeter, the initial-alignment record, the
// user-defined-data decoder and the recording side's files and names.
//
// The kernel's object is written by one thread at a time (the GUI thread in a live run, the
// replay thread in a replay). A window in the GUI thread reads it only through viewCopy(),
// whose lock the replay thread holds while it decodes one record; decoders take no lock.
struct PDataView
{
    P_Data current;
    P_Data output;
    UddContentFlags uddContentFlags;
    VapkContentFlags vapkContentFlags;
    P_FireRecord snapshot;
};

// The two content-flag sets alone, for a reader that needs nothing else of the view: a plot
// feeding every sample checks them without copying both records.
struct PDataContentFlags
{
    UddContentFlags uddContentFlags;
    VapkContentFlags vapkContentFlags;
};

class PData : public QObject
{
    Q_OBJECT

public:
    PData(PParam *param, PKernel *kernel, QObject *parent = nullptr);
    ~PData() override;

    PParam *param() const { return m_param; }
    PKernel *kernel() const { return m_kernel; }
    PBegset *begset() const { return m_begset; }
    PQuaternion *quaternion() const { return m_quaternion; }
    PPressureAltimeter *altimeter() const { return m_altimeter; }

    // The one entry for every decoder: the kernel's routing, the replay and the converters hand
    // a payload of a format here. False when the format has no slot yet or the payload's size
    // is not the format's record size (nothing is decoded then), or when the slot accepted nothing.
    bool decodePayload(int format, const QByteArray &payload);
    // The same through a slot named outright, for records a file stores in another layout
    // than the live stream (the Seatex recordings hold the combined record).
    bool decodeWithSlot(const char *slotName, const QByteArray &payload);

    // Both records, the content flags and the snapshot record as one consistent copy: taken
    // under the lock a replay holds for each record, so a window never sees half a record.
    PDataView viewCopy() const;
    // The content flags of that copy, under the same lock.
    PDataContentFlags contentFlagsCopy() const;
    // Held by whoever decodes into this object outside the GUI thread, one record at a time.
    QMutex &viewLock() const { return m_viewLock; }

    // The absolute folder of the executable followed by "/data/"; nothing is created.
    static QString getDefaultDataFolder();

    // The averaging factor N of the data parameters, 1 to 1000; a record never edited in the
    // options holds 0, which passes every record on as 1 does.
    int averagingFactor() const;
    // Packages per second, f_out of the data parameters.
    int outputRate() const;
    // Output data format code of the data parameters.
    int outputDataFormat() const;

    P_Data currentData;
    P_Data outputData;
    P_Data historyMeanData;
    P_FireRecord testSnapshot;
    quint32 getBitWord = 0;
    quint32 selfTestWord = 0;
    QString recordBaseName;
    UddContentFlags uddContentFlags;
    VapkContentFlags vapkContentFlags;
    PDataWindow averagingList;
    QList<P_Data> historyList;
    QFile rawPacketFile;
    QFile recordFile;
    QFile adcRecordFile;
    QString rawPacketFileName;
    QString testFullDataFileName;
    bool referencePositionTaken = false;
    bool referencePressureTaken = false;
    bool altimeterConfigured = false;
    bool historyCollection = false;
    PTimeJumpTrimmer timeJumpTrimmer;
    // The first record with a complete slow-data set is held back once (formats 11 and 12).
    bool imuFirstRecordSkipped = false;

    // Everything decoding the next records depends on besides the parameter record and the
    // alignment record: the current record and what the decoders carry from one record to the
    // next (the quaternion's unwrapping, the barometric sensor's last values, which references
    // were taken). A reader that goes back to a place in a recording restores the state it
    // had there and decodes on exactly as a reading from the start. The content flags are
    // left out: every record of a configurable format sets them afresh.
    QByteArray decodingState() const;
    // False, changing nothing, for bytes that are no state of this build.
    bool restoreDecodingState(const QByteArray &state);

public slots:
    void resetData();

    // After a decoding slot accepted a package: true when outputData holds a new record.
    bool updateOutputData();
    // The mean of a list of records under the output data format of the data parameters.
    P_Data averageDataList(const QList<P_Data> &list) const;
    void setHistoryCollection(bool on);
    void averageHistoryData();

    void curParamChanged();
    void defParamChanged();
    void updateBegset();
    void rebuildUddDecoder();

    void setGetBit(const P_GetBitPl &payload);
    void setDeviceSelfTestPayload(const P_DeviceSelfTestPl &payload);
    bool isUDDReadyForIMUData() const;
    bool isUDDReadyForDMRData() const;

    void setDataFolder(const QString &folder);
    QString getDataFolder() const;
    void setTimeStamp(const QString &stamp);
    QString getTimeStamp() const;

    // Steps the decoding slots share.
    void expireFireValues();
    void takeReferencePosition();
    void updateLocalOffsets();
    void updateGnssVelocity();
    bool updateAltimeter(bool firstCall);
    void takeReferencePressure(double height);
    void takeReferencePressureOnce(double height);
    double referencePressure(double height) const;
    void recreateAltimeter();

    // Divisors of the scaled heave and height words and the decimals they print with.
    double getHBarModeScale() const;
    int getHBarModeDecimals() const;
    double getHeightScale() const;
    int getHeightDecimals() const;
    double getHssResScale() const;
    int getHssResDecimals() const;
    double getHssResScale3() const;
    int getHssResDecimals3() const;

    // ---- Status words, slow data, raw-code calibration, shared payload blocks, AHRS and IMU
    // payloads, other makers' formats (pdata_status.cpp, pdata_calibration.cpp,
    // pdata_blocks.cpp, pdata_ahrsimu.cpp, pdata_othermakers.cpp). Block decoders write
    // currentData only; of them only the five combined orientation-and-sensor blocks count
    // the package. Every fixed-format slot counts once and ends with the fire-value expiry.
public slots:
    // Unit status word, supply-voltage word, status blocks and the multiplexed slow data.
    void setUSW(quint16 word);
    void setVoltageWord(quint16 word);
    void set_USW_Vinp_Temper(const P_USW_Vinp_Temper &block);
    void set_USW_Vinp_Temper_AndCalcMagAccAngles(const P_USW_Vinp_Temper &block);
    void set_USW_Vdd_Utermo_AndCalcMagAccAngles(const P_USW_Vdd_Utermo &block);
    void set_USW_Vdd_Utermo_AndCalcMagAccAnglesForIMU(const P_USW_Vdd_Utermo &block);
    void putMultiplexedWord(int word);
    // GNSS information blocks.
    void setGNSS_InfoShort(const P_GNSS_InfoShort &block);
    void setGNSS_Info(const P_GNSS_Info &block);
    void decodeGnssFlags(quint8 flags);

    // Raw codes to rates, accelerations and field; angles from the sensors or the quaternion.
    void calibrateRawCodes();
    void calcMagAccAngles();
    void calcQuaternionAngles();
    void setQuaternionBlock(const P_QuaternionAngles &block);

    // Shared payload blocks.
    void setOrientationAngles(const P_OrientationAngles &block);
    void setQuaternionAngles(const P_QuaternionAngles &block);
    void setRawGyroAccMagSensors(const P_GyroAccMagSensors &block);
    void setClbGyroAccMagSensors(const P_GyroAccMagSensors &block, double a, double b, double c);
    void setClbGyroAccSensors(const P_GyroAccSensors &block, double a, double b);
    void setClbGyroAccHRSensors(const P_GyroAccHRSensors &block, double a, double b);
    void setClbGyroAccMagHRSensors(const P_GyroAccMagHRSensors &block, double a, double b, double c);
    void setShockShot(const P_ShockShot &block);
    void setTELVOrientSensorsOutputData(const P_TELV_OrientSensorsOutputPL &block, double a, double b,
                                        double c);
    void setTELVOrientSensorsHROutputData(const P_TELV_OrientSensorsHROutputPL &block, double a,
                                          double b, double c);
    void setTELVOrientHRSensorsHROutputData(const P_TELV_OrientHRSensorsHROutputPL &block, double a,
                                            double b, double c);
    void setOrientSensorsOutputCData(const P_OrientSensorsOutputCPl &block);
    void setOrientHRSensorsHROutputCData(const P_OrientHRSensorsHROutputCPl &block);
    void setHEHDT_Data(const P_HEHDT_PL &block);
    void setTrueHeading(const P_TrueHeading &block);
    void setMagneticHeading(const P_MagneticHeading &block);
    void setGroundSpeedInKnotsKph(const P_SpeedInKnotsKph &block);
    void setWaterSpeedInKnotsKph(const P_SpeedInKnotsKph &block);
    void setLT_WaterSpeed(const P_LT_Speed &block);
    void setLT_GroundSpeed(const P_LT_Speed &block);
    void setGPHDT_Data(const P_GPHDT_PL &block);
    void setGPHDM_Data(const P_GPHDM_PL &block);
    void setGPVTG_Data(const P_GPVTG_PL &block);
    void setGPVBW_Data(const P_GPVBW_PL &block);
    void setGPVHW_Data(const P_GPVHW_PL &block);
    void setCalibratedAccels(const Integral_CalibratedAccels &in, CalibratedAccels &out);

    // AHRS and IMU payloads, the ADC run record, IMU ADC data and user-defined data.
    void setFullOutputData(P_FullOutputDataPl payload);
    void setQuaternionOfOrientationData(P_QuaternionOfOrientationPl payload);
    void setNmeaPlData(P_NMEA_PL payload);
    void setMainData(P_MainDataPl payload);
    void setIMUClbData(P_IMUClbDataPl payload);
    void setIMU_NMEA_Data(P_IMU_NMEA_PL payload);
    void setIMU_GA_Data(P_IMU_GA_DataPl payload);
    void setIMU_Orientation_Data(P_IMU_OrientationPL payload);
    void setAHRSCalibrHROutputData(P_AHRS_CalibrHROutputDataPL payload);
    void setIMU_PlatformStab_Data(P_IMU_PlatformStabPL payload);
    void setAHRSCalibrAndADData(P_AHRS_Calibrated_And_AD_PL payload);
    void setAdcData(P_RunAdcDataPl payload);
    void setIMU_ADC_Data(P_IMU_ADC_DataPl payload);
    // False, with nothing counted, when the payload decodes to no item.
    bool setUDD(const QByteArray &payload);

    // Other makers' formats.
    void setSimrad_EM3000_Data(P_Simrad_EM3000_PL payload);
    void setMRU_Normal_Data(P_MRU_Normal_PL payload);
    void setMRU_Normal_10_Data(P_MRU_Normal_10_PL payload);
    void setMRU_Normal_37_Data(P_MRU_Normal_37_PL payload);
    void setMRU_Normal_0E_Data(P_MRU_Normal_0E_PL payload);
    void setTSS1Data(P_TSS1_PL payload);
    void setTSS1HEHDT_Data(P_TSS1_HEHDT_PL payload);
    void setSeatex_019_Data(P_Seatex_019_PL payload);
    void setSeatexCombinedData(P_SeatexCombined_PL payload);
    void setSeatex_014_Data(P_Seatex_014_PL payload);
    void setSeatex_PR_Data(P_Seatex_PR_PL payload);
    void setPSMCC_Data(P_PSMCC_PL payload);
    void setPRDID_Data(P_PRDID_PL payload);
    void setHARVEL_GA_Data(P_HARVEL_GA_PL payload);
    void setIMU_GAM_Data(P_IMU_GAM_DataPl payload);
    void setIMU_GAm_Data(P_IMU_GAm_DataPl payload);
    void setIMU_TGA_Data(P_IMU_TGA_DataPl payload);

public:
    // Solution class byte of the Sensors output: class of the position type in bits 3..0,
    // bits 3..1 of the extended-solution byte in bits 6..4.
    static void makeGnssSolutionClass(quint8 posType, quint8 extSol, quint8 &result);

    // Navigation, barometric, heave, aiding blocks; flag 1 selects the high-resolution height
    // divisors of the scale functions.
    void setPosition(const P_Position &block, int flag);
    void setPositionVelocities(const P_PositionVelocities &block, int flag);
    void setPositionHR(const P_PositionHR &block, int flag);
    void setPositionVelocitiesHR(const P_PositionVelocitiesHR &block, int flag);
    void setVelocities(const P_Velocities &block);
    void setGNSS_Position(const P_GNSS_Position &block);
    void setGNSS_PositionHR(const P_GNSS_PositionHR &block);
    void setGNSS_PositionRMS(const P_GNSS_PositionRMS &block);
    void setGNSS_Velocity(const P_GNSS_Velocity &block);
    void setGNSS_Solution(const P_GNSS_Solution &block);
    void setGNSS_SolutionHR(const P_GNSS_SolutionHR &block);
    void setGNSS_Angles(const P_GNSS_Angles &block);
    void setBarometric(const P_Barometric &block);
    void setBaroCodes(const P_BaroCodes &block);
    void setHeave(const P_Heave &block, int flag);
    void setSentenceHeight(const P_SentenceHeight &block);
    void setOdometer(const P_Odometer &block);
    void setAirSpeed(const P_AirSpeed &block);
    void setWind(const P_Wind &block);
    void setExternalPosition(const P_ExternalPosition &block);
    void setDopplerPosition(const P_DopplerPosition &block);
    void setAidingData(const P_AidingData &block);
    void setExternalHeading(const P_ExternalHeading &block);
    // magModulus from mag, a NaN component counting 0.
    void updateMagModulus();
    // The three data scales of the program settings area.
    double gyroDataScale() const;
    double accelDataScale() const;
    double magDataScale() const;
    // ---- end of the status, calibration, block and sensor-format declarations ----

private:
    void createBegset(bool extended);
    // The barometric sensor made for, or loaded with, the parameter record's coefficients.
    void configureAltimeter();
    bool isHssRes() const;
    bool isHssResHBarMode2() const;
    quint8 paramU8(int offset) const;
    quint16 paramU16(int offset) const;

    mutable QMutex m_viewLock;
    PParam *m_param = nullptr;
    PKernel *m_kernel = nullptr;
    PBegset *m_begset = nullptr;
    QString m_dataFolder;
    QString m_timeStamp;
    PQuaternion *m_quaternion = nullptr;
    PPressureAltimeter *m_altimeter = nullptr;
    UddDecoder *m_uddDecoder = nullptr;
    UddItemList *m_uddItems = nullptr;
    VapkItemList *m_vapkItems = nullptr;

    // ==== Navigation, wave-sensor and outside-device payloads, text sentences, encoders ====
public:
    // A text package of a sentence format, end to end: its acceptance test (header, line end
    // and, for "$" sentences, the checksum), its parser and its decoding slot. Format 33 takes
    // the TSS1 line followed by the $HEHDT sentence. On success the filled record is put in
    // record when one is given (what the record file stores); false leaves the data untouched.
    bool decodeSentence(int format, const QByteArray &package, QByteArray *record = nullptr);

public slots:
    // Parsers of the device's own sentences (they read the height scale of the data parameters).
    bool parseNmeaPlData(const QByteArray &sentence, P_NMEA_PL &record) const;
    bool parseTessary_NMEA_Data(const QByteArray &sentence, P_Tessary_NMEA_PL &record) const;
    bool parseTELV_NMEA_Data(const QByteArray &sentence, P_TELV_NMEA_PL &record) const;
    bool parseINSSensorsNMEAData(const QByteArray &sentence, P_INS_Sensors_NMEA_PL &record) const;

    // TELV navigation payloads.
    void setTELVSensorsOutputData(const P_TELV_SensorsOutputDataPL &pl);
    void setTELVFullOutputData(const P_TELV_FullOutputDataPL &pl);
    void setTELVOPVTOutputData(const P_TELV_OPVTOutputDataPL &pl);
    void setTELVMinOutputData(const P_TELV_MinOutputDataPL &pl);
    void setTELVQPVTOutputData(const P_TELV_QPVTOutputDataPL &pl);
    void setTELVOPVT2AOutputData(const P_TELV_OPVT2AOutputDataPL &pl);
    void setTELVOPVT2AWOutputData(const P_TELV_OPVT2AWOutputDataPL &pl);
    void setTELVOPVT2AHROutputData(const P_TELV_OPVT2AHROutputDataPL &pl);
    void setTELVOPVTHSSOutputData(const P_TELV_OPVTHSSOutputDataPL &pl);
    void setTELVOPVTHSSHROutputData(const P_TELV_OPVTHSSHROutputDataPL &pl);
    void setTELVOPVTADOutputData(const P_TELV_OPVTADOutputDataPL &pl);
    void setTELVOPVTShortOutputData(const P_TELV_OPVT_ShortPL &pl);
    void setTELVOPVTRawIMUOutputData(const P_TELV_OPVT_Raw_IMU_PL &pl);
    void setTELVOPVTGNSSextOutputData(const P_TELV_OPVT_GNSSext_PL &pl);
    void setTELVOPVTGNSSext2OutputData(const P_TELV_OPVT_GNSSext2_PL &pl);
    void setTELVMagAlignmentOutputData(const P_TELV_MagAlignment_PL &pl);
    void setTELV_NMEA_Data(const P_TELV_NMEA_PL &pl);
    void setINSSensorsNMEAData(const P_INS_Sensors_NMEA_PL &pl);

    // Tessary, motion-reference, wave-sensor and winch-drive payloads.
    void setTessaryFullOutputData(P_Tessary_FullOutputDataPL pl);
    void setTessaryCalibrOutputData(P_Tessary_CalibrOutputDataPL pl);
    void setTessaryMinOutputData(P_Tessary_MinOutputDataPL pl);
    void setTessary_NMEA_Data(P_Tessary_NMEA_PL pl);
    void setTessaryQuaterOutputData(P_Tessary_QuaterOutputDataPL pl);
    void setTessaryCalibrHROutputData(P_Tessary_CalibrHROutputDataPL pl);
    void setTessaryCalibrH2OutputData(P_ABB_SmartWinchDrivePL pl);
    void setWS_Data(P_WS_PL pl);
    void setPelmar_Data(P_Pelmar_PL pl);

    // Outside-device and selectable payloads.
    void setNAV440_Data(P_NAV440_PL pl);
    void setCOBHAM_UAV_200_SATCOM_Data(P_COBHAM_UAV_200_SATCOM_PL pl);
    void setTRISKEL_200_Data(P_TRISKEL_200_PL pl);
    void setSPANRawIMU(SPAN_RawIMU_Extended_PL pl);
    double calcTRISKEL_200_RotationRate(quint16 word);
    bool setVAPK_Data(quint8 code, const QByteArray &payload);

    // Encoders: the record back from a decoded record, with the decoders' offsets and scales.
    void setReverseOrientationAngles(const P_Data &d, P_OrientationAngles &out);
    void setReverseQuaternionAngles(const P_Data &d, P_QuaternionAngles &out);
    void setReverseRawGyroAccMagSensors(const P_Data &d, P_GyroAccMagSensors &out);
    void setReverseClbGyroAccMagSensors(const P_Data &d, P_GyroAccMagSensors &out, double a, double b, double c);
    void setReverseClbGyroAccHRSensors(const P_Data &d, P_GyroAccHRSensors &out, double a, double b);
    void setReverseClbGyroAccMagHRSensors(const P_Data &d, P_GyroAccMagHRSensors &out, double a, double b, double c);
    void setReverseShockShot(const P_Data &d, P_ShockShot &out);
    void setReverse_USW_Vdd_Utermo(const P_Data &d, P_USW_Vdd_Utermo &out);
    void setReverse_USW_Vinp_Temper(const P_Data &d, P_USW_Vinp_Temper &out);
    void setReverseFullOutputData(const P_Data &d, P_FullOutputDataPl &out);
    void setReverseTELVOrientSensorsOutputData(const P_Data &d, P_TELV_OrientSensorsOutputPL &out, double a, double b,
                                               double c);
    void setReverseTELVOrientSensorsHROutputData(const P_Data &d, P_TELV_OrientSensorsHROutputPL &out, double a, double b,
                                                 double c);
    void setReverseTELVOrientHRSensorsHROutputData(const P_Data &d, P_TELV_OrientHRSensorsHROutputPL &out, double a,
                                                   double b, double c);
    void setReverseTSS1Data(const P_Data &d, P_TSS1_PL &out);
    void setReverseHEHDT_Data(const P_Data &d, P_HEHDT_PL &out);
    void setReverseTSS1HEHDT_Data(const P_Data &d, P_TSS1_HEHDT_PL &out);
    void setReverseTrueHeading(const P_Data &d, P_TrueHeading &out);
    void setReverseMagneticHeading(const P_Data &d, P_MagneticHeading &out);
    void setReverseGPHDT_Data(const P_Data &d, P_GPHDT_PL &out);
    void setReverseGPHDM_Data(const P_Data &d, P_GPHDM_PL &out);
    void setReverseGroundSpeedInKnotsKph(const P_Data &d, P_SpeedInKnotsKph &out);
    void setReverseWaterSpeedInKnotsKph(const P_Data &d, P_SpeedInKnotsKph &out);
    void setReverseLT_WaterSpeed(const P_Data &d, P_LT_Speed &out);
    void setReverseLT_GroundSpeed(const P_Data &d, P_LT_Speed &out);
    void setReverseGPVTG_Data(const P_Data &d, P_GPVTG_PL &out);
    void setReverseGPVBW_Data(const P_Data &d, P_GPVBW_PL &out);
    void setReverseGPVHW_Data(const P_Data &d, P_GPVHW_PL &out);
    void setReverseSeatexData(const P_Data &d, P_Seatex_019_PL &out);
    void setReverseSeatexCombinedData(const P_Data &d, P_SeatexCombined_PL &out);
    void setReverseIMU_ADC_Data(const P_Data &d, P_IMU_ADC_DataPl &out);
    void setReverseIMUClbData(const P_Data &d, P_IMUClbDataPl &out);
    void setReverseIMU_GA_Data(const P_Data &d, P_IMU_GA_DataPl &out);
    void setReverseIMU_Orientation_Data(const P_Data &d, P_IMU_OrientationPL &out);
    void setReverseIMU_NMEA_Data(const P_Data &d, P_IMU_NMEA_PL &out);
    void setReverseQuaternionOfOrientationData(const P_Data &d, P_QuaternionOfOrientationPl &out);
    void setReverseOrientSensorsOutputCData(const P_Data &d, P_OrientSensorsOutputCPl &out);
    void setReverseOrientHRSensorsHROutputCData(const P_Data &d, P_OrientHRSensorsHROutputCPl &out);
    void setReverseTELVSensorsOutputData(const P_Data &d, P_TELV_SensorsOutputDataPL &out);
    void setReverseTELVFullOutputData(const P_Data &d, P_TELV_FullOutputDataPL &out);
    void setReverseTELVMinOutputData(const P_Data &d, P_TELV_MinOutputDataPL &out);
    void setReverseTELVOPVTOutputData(const P_Data &d, P_TELV_OPVTOutputDataPL &out);
    void setReverseTELVOPVT2AOutputData(const P_Data &d, P_TELV_OPVT2AOutputDataPL &out);
    void setReverseTELVOPVT2AWOutputData(const P_Data &d, P_TELV_OPVT2AWOutputDataPL &out);
    void setReverseTELVQPVTOutputData(const P_Data &d, P_TELV_QPVTOutputDataPL &out);
    void setReverseTELVOPVT2AHROutputData(const P_Data &d, P_TELV_OPVT2AHROutputDataPL &out);
    void setReverseTELVOPVTHSSOutputData(const P_Data &d, P_TELV_OPVTHSSOutputDataPL &out);
    void setReverseTELVOPVTADOutputData(const P_Data &d, P_TELV_OPVTADOutputDataPL &out);
    void setReverseTELVOPVTHSSHROutputData(const P_Data &d, P_TELV_OPVTHSSHROutputDataPL &out);
    void setReverseTELVNmeaData(const P_Data &d, P_TELV_NMEA_PL &out);
    void setReverseINSSensorsNMEAData(const P_Data &d, P_INS_Sensors_NMEA_PL &out);
    void setReverseTessary_NMEA_Data(const P_Data &d, P_Tessary_NMEA_PL &out);
    void setReverseTessaryFullOutputData(const P_Data &d, P_Tessary_FullOutputDataPL &out);
    void setReverseTessaryQuaterOutputData(const P_Data &d, P_Tessary_QuaterOutputDataPL &out);
    void setReverseTessaryCalibrOutputData(const P_Data &d, P_Tessary_CalibrOutputDataPL &out);
    void setReverseTessaryCalibrHROutputData(const P_Data &d, P_Tessary_CalibrHROutputDataPL &out);
    void setReverseTessaryMinOutputData(const P_Data &d, P_Tessary_MinOutputDataPL &out);

private:
    // The reference position from the first package that carries one, then the local offsets
    // from it: the step every payload with a position ends with.
    void updateLocalPosition();
    // The slow-data mask and its previous value as when every slot has arrived.
    void setSlowSlotsComplete();
    // The blocks that follow the GNSS solution in the OPVT family of navigation payloads, in
    // their wire order: the GNSS time, the GPS week (GnssWithWeek), the GNSS information, the
    // dual-antenna angles (GnssWithAngles), the barometric block and the new-GNSS byte. The
    // encoder writes the same fields back.
    enum GnssBlocks { GnssPlain = 0, GnssWithWeek = 1, GnssWithAngles = 2 };
    template <int Blocks, typename Payload>
    void setGnssBlocks(const Payload &pl);
    template <int Blocks, typename Payload>
    void setReverseGnssBlocks(const P_Data &d, Payload &out) const;
    // The part the two extended-GNSS navigation payloads share.
    void setGNSSextCommon(const P_TELV_OPVT_GNSSextCommon &common);
    // The block encoders behind the public ones (the record is only read).
    void setReversePosition(const P_Data &d, P_Position &out, int flag) const;
    void setReversePositionVelocities(const P_Data &d, P_PositionVelocities &out, int flag) const;
    void setReversePositionHR(const P_Data &d, P_PositionHR &out, int flag) const;
    void setReversePositionVelocitiesHR(const P_Data &d, P_PositionVelocitiesHR &out, int flag) const;
    void setReverseVelocities(const P_Data &d, P_Velocities &out) const;
    void setReverseGNSS_Position(const P_Data &d, P_GNSS_Position &out) const;
    void setReverseGNSS_PositionHR(const P_Data &d, P_GNSS_PositionHR &out) const;
    void setReverseGNSS_PositionRMS(const P_Data &d, P_GNSS_PositionRMS &out) const;
    void setReverseGNSS_Velocity(const P_Data &d, P_GNSS_Velocity &out) const;
    void setReverseGNSS_Solution(const P_Data &d, P_GNSS_Solution &out) const;
    void setReverseGNSS_SolutionHR(const P_Data &d, P_GNSS_SolutionHR &out) const;
    void setReverseGNSS_InfoShort(const P_Data &d, P_GNSS_InfoShort &out) const;
    void setReverseGNSS_Info(const P_Data &d, P_GNSS_Info &out) const;
    void setReverseGNSS_Angles(const P_Data &d, P_GNSS_Angles &out) const;
    void setReverseBaroCodes(const P_Data &d, P_BaroCodes &out) const;
    void setReverseBarometric(const P_Data &d, P_Barometric &out) const;
    void setReverseHeave(const P_Data &d, P_Heave &out, int flag) const;
    void setReverseSentenceHeight(const P_Data &d, P_SentenceHeight &out) const;
    void setReverseNmeaPlData(const P_Data &d, P_NMEA_PL &out) const;
    void setReverseOdometer(const P_Data &d, P_Odometer &out) const;
    void setReverseAirSpeed(const P_Data &d, P_AirSpeed &out) const;
    void setReverseWind(const P_Data &d, P_Wind &out) const;
    void setReverseExternalPosition(const P_Data &d, P_ExternalPosition &out) const;
    void setReverseDopplerPosition(const P_Data &d, P_DopplerPosition &out) const;
    void setReverseAidingData(const P_Data &d, P_AidingData &out) const;
    // ==== end of the navigation, wave, outside-device, sentence and encoder block ====

    // --- recording, snapshot file and status texts (export/) ------------------------------
public:
    // One payload record of a fixed-size format, written as its bytes.
    template <typename T>
    void recordPayload(const T &payload)
    {
        static_assert(std::is_trivially_copyable<T>::value && !std::is_pointer<T>::value,
                      "a payload record is a plain packed record");
        recordPayloadBytes(reinterpret_cast<const char *>(&payload), qint64(sizeof payload));
    }
    // A user-defined-data payload, or a VAPK code byte followed by its payload.
    void recordPayload(const QByteArray &record);
    void recordRawPacket(const QByteArray &packet, const QString &ext);
    void recordAdcData();
    void checkRecordLimit();
    void terminate();
    void makeFileBaseName();
    QString getFileBaseName();
    // The operator's Save as: used by the next recording, kept over the run's initial stop.
    void chooseRecordBaseName(const QString &baseName);
    bool isRecordingAllowed() const;
    // What every window running a recorded run says while "Allow data saving" keeps it from
    // recording anything.
    static QString recordingOffNotice();
    // Set from a failed open or write until the recording ends or begins again; the text
    // says what failed. Safe to ask from any thread.
    bool hasRecordingFailed() const { return m_recordingFailed.load(); }
    QString recordingError() const { return m_recordingError; }
    // The operator asks to record again in the same run (room freed on the disk): the next
    // record begins a new recording, in files of a new name, and what the stopped one holds
    // stays as it is. Nothing changes unless the recording has failed.
    void restartFailedRecording();
    bool recordTestFullData();
    void writeTestFullDataHeader(class QTextStream &stream) const;
    QStringList getGetBitStrings() const;
    QStringList getDeviceSelfTestStrings() const;
    QStringList getBegsetStrings() const;

    // Text export (export/pdatatextexport.cpp): the header and the line of the output data
    // format of the parameter record, from the current record. Both only read; the append
    // forms let a converter build a file's lines in one buffer.
    QString getTextHeader() const;
    QString getTextData() const;
    void appendTextHeader(QString &out) const;
    void appendTextData(QString &out) const;
    QString getAdcTextHeader() const;
    QString getAdcTextData() const;
    QString getClbReportTextData() const;
    QString getUDDTextTitle() const;
    QString getVAPKTextTitle() const;
    // The items the last user-defined-data or VAPK packet was decoded into; null before one.
    const UddItemList *uddItems() const { return m_uddItems; }
    const VapkItemList *vapkItems() const { return m_vapkItems; }

    // IMU, IMR and DMR export (export/pdataimrexport.cpp): records built from the current
    // record, written to the conversion's output. The writers return false only for a write
    // that failed; a record the slow-data gate or the skip rule holds back is not a failure.
    P_ImrRecord makeImrRecord(quint8 formatId, double timeShiftMs, int rotationSwitch) const;
    P_ImrHeader makeImrHeader(const P_IMR_ConversionOptions &options) const;
    P_DmrRecord makeDmrRecord(quint8 formatId, const P_DMR_ConversionOptions &options) const;
    P_DmrHeader makeDmrHeader(const P_DMR_ConversionOptions &options) const;
    bool writeImrHeader(const P_IMR_ConversionOptions &options, QFileDevice *file);
    bool writeDmrHeader(const P_DMR_ConversionOptions &options, QFileDevice *file);
    bool writeImuRecord(quint8 formatId, const P_RawIMU_ConversionOptions &options, QFileDevice *file,
                        bool skipFirst);
    bool writeImrRecord(quint8 formatId, const P_IMR_ConversionOptions &options, QFileDevice *file,
                        bool skipFirst);
    bool writeDmrRecord(quint8 formatId, const P_DMR_ConversionOptions &options, QFileDevice *file);
    void initImrExport();
    void initDmrExport();

signals:
    // Once per recording that could not go on, and for a snapshot line that was not written.
    void recordingFailed(const QString &message);
    // A line for the kernel's debug log, which writes it when its own switches are on.
    void debugLogLine(const QString &line);

private:
    void recordPayloadBytes(const char *data, qint64 size);
    bool prepareBaseName();
    // True while the record base name is the one the program made (not chosen, not a tool's).
    bool isMadeBaseName() const;
    bool openRecordingFile(QFile &file, const QString &fileName);
    bool appendWhole(QFile &file, qint64 &goodSize, const QByteArray &bytes);
    bool saveParameterFile();
    QByteArray begsetFileForm() const;
    void failRecording(const QString &message);
    void closeRecordingFiles();
    // The names of the recording that ended go; an operator's name nothing was recorded under
    // yet stays for the next.
    void forgetRecordingNames();

    QString m_chosenBaseName;
    QString m_madeBaseName;
    QString m_recordingError;
    qint64 m_rawFileGoodSize = 0;
    qint64 m_recordFileGoodSize = 0;
    qint64 m_adcFileGoodSize = 0;
    bool m_baseNameUsed = false;
    // Written by whichever thread records, read by the windows' status timers.
    std::atomic<bool> m_recordingFailed{false};
};

#endif // PDATA_H
