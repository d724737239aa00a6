#ifndef TESTDEVICEENGINE_H
#define TESTDEVICEENGINE_H

#include "tests/testdevice/testdevicefault.h"
#include "tests/testdevice/testdevicegenerator.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

struct TestDeviceLogEntry {
    enum Direction { FromHost, ToHost, Note };
    qint64 ms = 0;              // since the engine was made
    Direction direction = Note;
    QByteArray bytes;
    QString meaning;
};

enum class TestDeviceOutput { Off, Data, Request, Adc, AutoStart };
enum class TestDeviceReportKind { FromBlock, Basic, Extended, None };

// Everything a test may look at, copied out in one piece.
struct TestDeviceSnapshot {
    QList<quint8> commands;          // command codes in the order received (0x22: heave-stand frame)
    QMap<int, int> counts;           // per code
    QByteArray block;
    QByteArray deviceInfo;
    QByteArray subBlockLong;
    QByteArray subBlockShort;
    QByteArray uddList;
    QByteArray can1;
    QByteArray can2;
    QByteArray wmmImage;
    QByteArray gnssText;             // the last receiver text frame
    QString gnssModel;
    qint16 heaveAmplitude = 0;
    double heavePeriod = 0;
    bool lowPower = false;
    bool fieldCalibrationCleared = false;
    // Device-run calibration: the start payloads (22 bytes) and next payloads (6 bytes) taken,
    // in order, the start command of the run in progress (0: none) and the runs accepted.
    QList<QByteArray> calibrationStarts;
    QList<QByteArray> calibrationNexts;
    quint8 calibrationRun = 0;
    int calibrationAccepted = 0;
    int lineRateCode = 7;
    TestDeviceOutput output = TestDeviceOutput::Off;
    quint8 outputCode = 0;
    int outputFormat = -1;
    int dataPackagesSent = 0;        // since the output last started
    int reportsSent = 0;
    int repliesSent = 0;             // acknowledgements and answer frames
    int incompleteCommands = 0;      // data-frame commands whose data frame never came
    int badSums = 0;                 // host frames dropped for their sum
    int unexpected = 0;              // host frames or bytes the device could not place
    qint64 bytesReceived = 0;
    QByteArray lastInput;            // the most recent bytes from the host, as they came (up to 64 KiB)
    qint64 ignoredBytes = 0;         // received while the line rate did not match
    int connections = 0;             // host connections seen
    int faultsApplied = 0;
    // filled by the transport
    qint64 discardedBytes = 0;       // output thrown away while no host had the line open
    bool hostPresent = false;
    int hostLineRate = 0;            // pseudo-terminal: the rate the host set, in baud
    int count(int code) const { return counts.value(code); }
};

// The protocol test device without any I/O: bytes in through feed(), bytes out through transmit().
// It answers commands, streams data formats, and misbehaves on request.
class TestDeviceEngine : public QObject
{
    Q_OBJECT
public:
    explicit TestDeviceEngine(QObject *parent = nullptr);
    ~TestDeviceEngine() override;

    // --- transport side
    void feed(const QByteArray &bytes);
    void clientConnected();
    void clientDisconnected();
    // The host's line rate in baud (0 = unknown or not applicable, then every rate matches).
    void setHostLineRateProbe(std::function<int()> probe);

    // --- configuration
    QByteArray &blockRef() { return m_block; }
    void setBlock(const QByteArray &block2048);
    void setBlockByte(int offset, quint8 v);
    void setOutputRate(int hz);                 // f_out of the block
    void setDeviceInfo(const QByteArray &info166);
    void setFirmwareText(const QByteArray &text);
    void setBitWord(quint32 w) { m_bitWord = w; }
    void setSelfTestWord(quint32 w) { m_selfTestWord = w; }
    void setSubBlockLong(const QByteArray &image60) { m_subLong = image60.leftJustified(60, '\0', true); }
    void setSubBlockShort(const QByteArray &image50) { m_subShort = image50.leftJustified(50, '\0', true); }
    void setShortSubBlockMode(bool on) { m_shortMode = on; }
    void setUddList(const QByteArray &ids) { m_udd = ids; }
    void setCan1(const QByteArray &types) { m_can1 = types; }
    void setCan2(const QByteArray &types) { m_can2 = types; }
    void setListAckStatus(quint8 s) { m_listStatus = s; }
    void setGnssValidModels(const QByteArray &text) { m_validModels = text; }
    void setWmmImage(const QByteArray &image) { m_wmm = image; }
    void setLineRateCode(int code) { m_lineRate = code; }
    void setLineMismatchNoise(bool on) { m_mismatchNoise = on; }
    void setReportKind(TestDeviceReportKind k) { m_reportKind = k; }
    void setReportIdentifierZero(bool on) { m_reportIdZero = on; }
    // Identifier byte of the report frame (-1: the block's f_out, the device's own choice).
    void setReportIdentifier(int id) { m_reportId = id; }
    void setReportValues(const TestDeviceReportValues &v) { m_reportValues = v; }
    void setReportDelay(int ms) { m_reportDelay = ms; }
    void setFlashDelay(int ms) { m_flashDelay = ms; }
    void setBootTime(int ms) { m_bootTime = ms; }
    void setAckIdentifierIsCode(bool on) { m_ackIdIsCode = on; }
    void setManualPacing(bool on);
    void setValues(const TestDeviceValues &v) { m_values = v; }
    void setHighResolution(bool on) { m_highRes = on; }
    // Frame formats, user-defined data and VAPK: seeded random payload bytes in every sample.
    void setRandomPayloads(bool on, quint32 seed = 1)
    {
        m_randomPayloads = on;
        m_randomSeed = seed;
    }
    // Test-given bytes for a format: a frame format's payload, else the whole package.
    void setPayload(int format, const QByteArray &bytes) { m_payloads.insert(format, bytes); }
    // The item bytes of every user-defined-data sample, as given; left empty, each item of the
    // list is as long as its catalogue size and filled with seeded bytes that change from sample
    // to sample.
    void setUddItemBytes(const QByteArray &bytes) { m_uddItems = bytes; }
    // A sequence of payloads of a frame format, sent in turn (and again from the first); every
    // output start begins with the first. With slowWordOffset >= 0 the slot index (bits 2..0)
    // of the 16-bit multiplexed slow-data word at that payload offset cycles through 0 to 6,
    // as a device cycles its slow data. Takes precedence over setPayload.
    void setPayloadSequence(int format, const QList<QByteArray> &payloads, int slowWordOffset = -1);
    // Format streamed from the moment a host connects, without acknowledgement or report (-1: off).
    void setAutoStart(int format, quint8 vapkCode = 0xA4);
    // Format streamed whatever start code the host sends (-1: the code's own format).
    void setFixedFormat(int format) { m_fixedFormat = format; }
    // Format of stray and lingering packages when no output ran yet.
    void setStrayFormat(int format) { m_strayFormat = format; }
    // Device-run calibration: the 52-byte state record answered to Get, the one sent as the
    // result of a run and to Finish, the 30-byte position records sent in turn (byte 1 is set
    // to the position's number), the 352000 raw-point bytes, and the pauses before the
    // initial-alignment frame and before a result or position (-1: the run's accumulation time).
    void setCalibrationState(const QByteArray &state52) { m_clbState = state52.leftJustified(52, '\0', true); }
    void setCalibrationResult(const QByteArray &state52) { m_clbResult = state52.leftJustified(52, '\0', true); }
    void setCalibrationPositions(const QList<QByteArray> &positions30) { m_clbPositions = positions30; }
    void setCalibrationRawPoints(const QByteArray &raw) { m_clbRaw = raw.leftJustified(kClbRawBytes, '\0', true); }
    void setCalibrationTimes(int alignMs, int accumulateMs)
    {
        m_clbAlignMs = alignMs;
        m_clbAccumulateMs = accumulateMs;
    }
    void addFault(const TestDeviceFault &f) { m_faults.append(f); }
    void clearFaults() { m_faults.clear(); }
    // Sends n data samples now (manual pacing), when an output is running.
    void emitData(int n);

    // --- observation
    TestDeviceSnapshot snapshot() const;
    const QList<TestDeviceLogEntry> &log() const { return m_log; }
    int lineRateCode() const { return m_lineRate; }
    TestDeviceOutput output() const { return m_output; }

    static QByteArray defaultBlock();
    static QByteArray defaultDeviceInfo();

signals:
    void transmit(const QByteArray &bytes);
    void disconnectRequested();
    void commandReceived(int code);
    void logged(const TestDeviceLogEntry &entry);
    void changed();

private:
    enum class Kind { Ack, Reply, Report, Data };

    void parseInput();
    void handleFrame(const QByteArray &frame);
    void handleCommand(quint8 code);
    void handleDataFrame(quint8 code, const QByteArray &frame);
    void dataFrameTimeout();
    void startOutput(quint8 code);
    void startAdc();
    void stopOutput();
    void scheduleReport();
    void sendReport();
    void startStreaming();
    void sendSample();
    void paceTick();
    void sendSampleOf(int format, quint8 code, bool stray);
    QList<QByteArray> packagesOf(int format, quint8 code);
    QByteArray uddItemBytes() const;
    QByteArray listReply(const QByteArray &ids) const;
    QByteArray ack(quint16 word, quint8 code) const;
    // False when nothing goes out (a silence fault, a booting device).
    bool reply(Kind kind, quint8 code, QByteArray bytes, const QString &meaning);
    bool replyWithFault(Kind kind, quint8 code, QByteArray bytes, const QString &meaning, const TestDeviceFault &f);
    // Device-run calibration (testdeviceengine_calibration.cpp).
    static bool isCalibrationCommand(quint8 code);
    void handleCalibrationCommand(quint8 code);
    void handleCalibrationFrame(quint8 code, const QByteArray &frame);
    bool calibrationStop();
    void calibrationLater(int ms, std::function<void()> fn);
    void sendCalibrationPosition();
    void sendCalibrationResult(const QString &meaning);
    void deliver(QByteArray bytes, const QString &meaning, int delayMs, int splitSize, int splitGap);
    // Writes bytes from at on in pieces of size, gap ms apart, each piece in order after the last.
    void writePieces(const QByteArray &bytes, const QString &meaning, int at, int size, int gap);
    void write(const QByteArray &bytes, const QString &meaning);
    bool takeFault(Kind kind, quint8 code, const std::function<bool(TestDeviceFault::Action)> &accept,
                   TestDeviceFault *out);
    bool lineRateOk() const;
    bool silentNow() const;
    void note(const QString &meaning, const QByteArray &bytes = QByteArray());
    void addLog(TestDeviceLogEntry::Direction d, const QByteArray &bytes, const QString &meaning);
    void later(int ms, std::function<void()> fn);

    QElapsedTimer m_clock;
    QByteArray m_in;
    QByteArray m_held; // reply bytes a Hold fault keeps for the next write
    quint64 m_session = 0;

    // stored state
    QByteArray m_block;
    QByteArray m_info;
    QByteArray m_firmware;
    quint32 m_bitWord = 5;
    quint32 m_selfTestWord = 0;
    QByteArray m_subLong;
    QByteArray m_subShort;
    bool m_shortMode = false;
    QByteArray m_udd, m_can1, m_can2;
    quint8 m_listStatus = 0;
    QByteArray m_validModels = "RX-A,RX-B,RX-C";
    QString m_gnssModel;
    QByteArray m_gnssText;
    QByteArray m_wmm;
    qint16 m_heaveAmplitude = 0;
    double m_heavePeriod = 0;
    bool m_lowPower = false;
    bool m_fieldClbCleared = false;
    int m_lineRate = 7;
    bool m_mismatchNoise = false;
    std::function<int()> m_hostRate;

    // options
    TestDeviceReportKind m_reportKind = TestDeviceReportKind::FromBlock;
    bool m_reportIdZero = false;
    int m_reportId = -1;
    TestDeviceReportValues m_reportValues;
    int m_reportDelay = 50;
    int m_flashDelay = 0;
    int m_bootTime = 0;
    bool m_ackIdIsCode = false;
    bool m_manual = false;
    bool m_highRes = false;
    TestDeviceValues m_values;
    QHash<int, QByteArray> m_payloads;
    bool m_randomPayloads = false;
    quint32 m_randomSeed = 1;
    struct PayloadSequence { QList<QByteArray> payloads; int slowWordOffset = -1; };
    QHash<int, PayloadSequence> m_sequences;
    QByteArray m_uddItems;
    int m_autoStartFormat = -1;
    quint8 m_autoStartCode = 0;
    int m_fixedFormat = -1;
    int m_strayFormat = 6;
    QList<TestDeviceFault> m_faults;

    // device-run calibration
    QByteArray m_clbState = QByteArray(52, '\0');
    QByteArray m_clbResult = QByteArray(52, '\0');
    QList<QByteArray> m_clbPositions;
    static constexpr int kClbRawBytes = 352000;
    QByteArray m_clbRaw; // empty: all zeros, made only when a host asks (every device would fill them)
    int m_clbAlignMs = 500;
    int m_clbAccumulateMs = -1;
    quint8 m_clbRun = 0;          // start command of the run in progress
    int m_clbAccumulationS = 0;   // of the run's start payload
    int m_clbPosCount = 0;
    quint64 m_clbGeneration = 0;  // a stop or a new step cancels what was scheduled before
    std::function<void()> m_clbPending; // the frame StopRun sends at once
    quint8 m_clbReplyCode = 0;    // 0x20 while StopRun's frame goes out
    QList<QByteArray> m_clbStarts;
    QList<QByteArray> m_clbNexts;
    int m_clbAccepted = 0;

    // running state
    quint8 m_pendingCmd = 0;
    QTimer m_dataFrameTimer;
    TestDeviceOutput m_output = TestDeviceOutput::Off;
    quint8 m_outputCode = 0;
    int m_outputFormat = -1;
    int m_lastFormat = -1;
    quint8 m_lastCode = 0;
    quint32 m_counter = 0;
    int m_reportAfter = -1;      // report due after this many data packages (-1: not pending)
    QTimer m_reportTimer;
    QTimer m_dataTimer;
    QElapsedTimer m_paceClock;
    qint64 m_paceSent = 0;
    qint64 m_silentUntil = -1;

    // observation
    QList<quint8> m_commands;
    QMap<int, int> m_counts;
    int m_dataSent = 0;
    int m_reportsSent = 0;
    int m_repliesSent = 0;
    int m_incomplete = 0;
    int m_badSums = 0;
    int m_unexpected = 0;
    qint64 m_bytesIn = 0;
    QByteArray m_lastInput;
    qint64 m_ignored = 0;
    int m_connections = 0;
    int m_faultsApplied = 0;
    QList<TestDeviceLogEntry> m_log;
};

Q_DECLARE_METATYPE(TestDeviceLogEntry)

#endif
