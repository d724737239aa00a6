#ifndef SPAN_RAWIMUDATAEXTRACTORFROMDATAFORMATS_H
#define SPAN_RAWIMUDATAEXTRACTORFROMDATAFORMATS_H

#include "convert/span_rawimudataextractor.h"
#include "udd/uddcontentflags.h"

#include <memory>

class PData;
class PParam;
class PRecordingReader;
struct P_Data;

// The INS side of a combination from a record file of the device's own INS formats (or
// user-defined data): every record decoded and rebuilt as a NovAtel RAWIMU message, followed
// by a TIMEDWHEELDATA message where the record brings new odometer data and the wheel sensor
// is configured. The messages carry week 0 until a GNSS long header is applied.
class SPAN_RawIMUDataExtractorFromDataFormats : public SPAN_RawIMUDataExtractor
{
    Q_OBJECT

public:
    static constexpr int kTimedWheelMessageSize = 36;

    // A raised cancel flag ends the count of the records of user-defined data, which reads the
    // whole file.
    SPAN_RawIMUDataExtractorFromDataFormats(QIODevice *device, QObject *parent, bool includeWheel,
                                            const std::atomic<bool> *cancel = nullptr);
    ~SPAN_RawIMUDataExtractorFromDataFormats() override;

    QByteArray currentRecord() const override;
    bool next() override;
    void applyGnssHeader(const QByteArray &longHeaderMessage) override;
    virtual void applyGnssHeaderToImuRecord(const QByteArray &header);
    virtual void applyGnssHeaderToWheelRecord(const QByteArray &header);

    bool isReady() const { return m_ready; }
    bool isWheelConfigured() const { return m_wheelConfigured; }

    // The checks the main window runs before it starts a combination.
    static bool isCompatibleFile(const QString &insFile, quint8 programType);
    static bool isWheelDataAvailable(const QString &insFile, quint8 programType);
    // A wheel sensor needs a pulse length (finite, not 0) and ticks per revolution.
    static bool isWheelSensorConfigured(const PParam *param);

    // The messages of one decoded record (public for the tests).
    static QByteArray makeRawImuRecord(const P_Data &d);
    static QByteArray makeTimedWheelRecord(const P_Data &d, const PParam &param, quint32 milliseconds);
    static quint32 spanImuStatusWord(const P_Data &d);

private:
    bool nextUdd();
    void setTimes(int format);
    void finishRawImu();

    bool m_ready = false;
    bool m_includeWheel = false;
    bool m_wheelConfigured = false;
    bool m_uddWheelReady = false;
    bool m_hasWheelRecord = false;
    bool m_imuReady = false;
    // The count and item ids of the user-defined-data layout the flags were made from.
    QByteArray m_layoutKey;
    int m_format = 0;
    UddContentFlags m_uddFlags;
    PParam *m_param = nullptr;
    PData *m_data = nullptr;
    std::unique_ptr<PRecordingReader> m_reader;
    QByteArray m_rawImu;
    QByteArray m_wheel;
};

#endif // SPAN_RAWIMUDATAEXTRACTORFROMDATAFORMATS_H
