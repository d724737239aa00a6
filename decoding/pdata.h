#ifndef PDATA_H
#define PDATA_H

#include "decoding/p_data.h"
#include "decoding/p_firerecord.h"
#include "decoding/payloadrecords.h"
#include "decoding/ptimejumptrimmer.h"
#include "udd/uddcontentflags.h"
#include "udd/vapkcontentflags.h"

#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class PBegset;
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
// No locks: the kernel's object is written by one thread at a time (the GUI thread in a
// live run, the replay thread in a replay); other threads see records only as copies.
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
    // is not the format's record size; nothing is decoded then.
    bool decodePayload(int format, const QByteArray &payload);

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
    QList<P_Data> averagingList;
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

private:
    void createBegset(bool extended);
    bool isHssRes() const;
    bool isHssResHBarMode2() const;
    quint8 paramU8(int offset) const;
    quint16 paramU16(int offset) const;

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

    // Encoders: the record back from a decoded record, with the decoders' offsets and scales.
    void setReverseOrientationAngles(P_Data d, P_OrientationAngles &out);
    void setReverseQuaternionAngles(P_Data d, P_QuaternionAngles &out);
    void setReverseRawGyroAccMagSensors(P_Data d, P_GyroAccMagSensors &out);
    void setReverseClbGyroAccMagSensors(P_Data d, P_GyroAccMagSensors &out, double a, double b, double c);
    void setReverseClbGyroAccHRSensors(P_Data d, P_GyroAccHRSensors &out, double a, double b);
    void setReverseClbGyroAccMagHRSensors(P_Data d, P_GyroAccMagHRSensors &out, double a, double b, double c);
    void setReverseShockShot(P_Data d, P_ShockShot &out);
    void setReverse_USW_Vdd_Utermo(P_Data d, P_USW_Vdd_Utermo &out);
    void setReverse_USW_Vinp_Temper(P_Data d, P_USW_Vinp_Temper &out);
    void setReverseFullOutputData(P_Data d, P_FullOutputDataPl &out);
    void setReverseTELVOrientSensorsOutputData(P_Data d, P_TELV_OrientSensorsOutputPL &out, double a, double b,
                                               double c);
    void setReverseTELVOrientSensorsHROutputData(P_Data d, P_TELV_OrientSensorsHROutputPL &out, double a, double b,
                                                 double c);
    void setReverseTELVOrientHRSensorsHROutputData(P_Data d, P_TELV_OrientHRSensorsHROutputPL &out, double a,
                                                   double b, double c);
    void setReverseTSS1Data(P_Data d, P_TSS1_PL &out);
    void setReverseHEHDT_Data(P_Data d, P_HEHDT_PL &out);
    void setReverseTSS1HEHDT_Data(P_Data d, P_TSS1_HEHDT_PL &out);
    void setReverseTrueHeading(P_Data d, P_TrueHeading &out);
    void setReverseMagneticHeading(P_Data d, P_MagneticHeading &out);
    void setReverseGPHDT_Data(P_Data d, P_GPHDT_PL &out);
    void setReverseGPHDM_Data(P_Data d, P_GPHDM_PL &out);
    void setReverseGroundSpeedInKnotsKph(P_Data d, P_SpeedInKnotsKph &out);
    void setReverseWaterSpeedInKnotsKph(P_Data d, P_SpeedInKnotsKph &out);
    void setReverseLT_WaterSpeed(P_Data d, P_LT_Speed &out);
    void setReverseLT_GroundSpeed(P_Data d, P_LT_Speed &out);
    void setReverseGPVTG_Data(P_Data d, P_GPVTG_PL &out);
    void setReverseGPVBW_Data(P_Data d, P_GPVBW_PL &out);
    void setReverseGPVHW_Data(P_Data d, P_GPVHW_PL &out);
    void setReverseSeatexData(P_Data d, P_Seatex_019_PL &out);
    void setReverseSeatexCombinedData(P_Data d, P_SeatexCombined_PL &out);
    void setReverseIMU_ADC_Data(P_Data d, P_IMU_ADC_DataPl &out);
    void setReverseIMUClbData(P_Data d, P_IMUClbDataPl &out);
    void setReverseIMU_GA_Data(P_Data d, P_IMU_GA_DataPl &out);
    void setReverseIMU_Orientation_Data(P_Data d, P_IMU_OrientationPL &out);
    void setReverseIMU_NMEA_Data(P_Data d, P_IMU_NMEA_PL &out);
    void setReverseQuaternionOfOrientationData(P_Data d, P_QuaternionOfOrientationPl &out);
    void setReverseOrientSensorsOutputCData(P_Data d, P_OrientSensorsOutputCPl &out);
    void setReverseOrientHRSensorsHROutputCData(P_Data d, P_OrientHRSensorsHROutputCPl &out);
    void setReverseTELVSensorsOutputData(P_Data d, P_TELV_SensorsOutputDataPL &out);
    void setReverseTELVFullOutputData(P_Data d, P_TELV_FullOutputDataPL &out);
    void setReverseTELVMinOutputData(P_Data d, P_TELV_MinOutputDataPL &out);
    void setReverseTELVOPVTOutputData(P_Data d, P_TELV_OPVTOutputDataPL &out);
    void setReverseTELVOPVT2AOutputData(P_Data d, P_TELV_OPVT2AOutputDataPL &out);
    void setReverseTELVOPVT2AWOutputData(P_Data d, P_TELV_OPVT2AWOutputDataPL &out);
    void setReverseTELVQPVTOutputData(P_Data d, P_TELV_QPVTOutputDataPL &out);
    void setReverseTELVOPVT2AHROutputData(P_Data d, P_TELV_OPVT2AHROutputDataPL &out);
    void setReverseTELVOPVTHSSOutputData(P_Data d, P_TELV_OPVTHSSOutputDataPL &out);
    void setReverseTELVOPVTADOutputData(P_Data d, P_TELV_OPVTADOutputDataPL &out);
    void setReverseTELVOPVTHSSHROutputData(P_Data d, P_TELV_OPVTHSSHROutputDataPL &out);
    void setReverseTELVNmeaData(P_Data d, P_TELV_NMEA_PL &out);
    void setReverseINSSensorsNMEAData(P_Data d, P_INS_Sensors_NMEA_PL &out);
    void setReverseTessary_NMEA_Data(P_Data d, P_Tessary_NMEA_PL &out);
    void setReverseTessaryFullOutputData(P_Data d, P_Tessary_FullOutputDataPL &out);
    void setReverseTessaryQuaterOutputData(P_Data d, P_Tessary_QuaterOutputDataPL &out);
    void setReverseTessaryCalibrOutputData(P_Data d, P_Tessary_CalibrOutputDataPL &out);
    void setReverseTessaryCalibrHROutputData(P_Data d, P_Tessary_CalibrHROutputDataPL &out);
    void setReverseTessaryMinOutputData(P_Data d, P_Tessary_MinOutputDataPL &out);

private:
    // The three data scales of the settings area, as the sensor blocks use them.
    double gyroDataScale() const;
    double accelDataScale() const;
    double magDataScale() const;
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
};

#endif // PDATA_H
