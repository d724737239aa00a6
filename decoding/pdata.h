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
    // Set from a failed open or write until the recording ends; the text says what failed.
    bool hasRecordingFailed() const { return m_recordingFailed; }
    QString recordingError() const { return m_recordingError; }
    bool recordTestFullData();
    void writeTestFullDataHeader(class QTextStream &stream) const;
    QStringList getGetBitStrings() const;
    QStringList getDeviceSelfTestStrings() const;
    QStringList getBegsetStrings() const;

signals:
    // Once per recording that could not go on, and for a snapshot line that was not written.
    void recordingFailed(const QString &message);
    // A line for the kernel's debug log, which writes it when its own switches are on.
    void debugLogLine(const QString &line);

private:
    void recordPayloadBytes(const char *data, qint64 size);
    bool prepareBaseName();
    bool openRecordingFile(QFile &file, const QString &fileName);
    bool appendWhole(QFile &file, qint64 &goodSize, const QByteArray &bytes);
    bool saveParameterFile();
    QByteArray begsetFileForm() const;
    void failRecording(const QString &message);
    void closeRecordingFiles();

    QString m_chosenBaseName;
    QString m_madeBaseName;
    QString m_recordingError;
    qint64 m_rawFileGoodSize = 0;
    qint64 m_recordFileGoodSize = 0;
    qint64 m_adcFileGoodSize = 0;
    bool m_baseNameUsed = false;
    bool m_recordingFailed = false;
};

#endif // PDATA_H
