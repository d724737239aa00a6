// A record file as NovAtel RAWIMU messages (72 bytes, long header) and TIMEDWHEELDATA
// messages (36 bytes, short header). The increments are those of one 200 Hz sample: the
// recording's rates (deg/s) and accelerations (g) times 0.005 s, in the receiver's units of
// 720/2^31 deg and 100/2^30 m/s. Every rounding is half up through halfUpToField, so a NaN
// or a huge value never reaches an integer field as undefined behaviour.
#include "convert/span_rawimudataextractorfromdataformats.h"

#include "convert/exportchecks.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "decoding/scaledinteger.h"
#include "export/precordingreader.h"
#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/crc.h"
#include "udd/uddpacketlayout.h"
#include "udd/uddselection.h"

#include <QtCore/QFileDevice>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kGravity = 9.8106;
constexpr double kKnotsToMs = 0.5144444444;
constexpr double kSampleInterval = 0.005;
constexpr double kVelocityUnitsPerMs = 10737418.24;  // 2^30 / 100
constexpr double kAngleUnitsPerDeg = 2982616.177777778;  // 2^31 / 720
constexpr quint16 kRawImuId = 268;
constexpr quint16 kTimedWheelId = 622;
constexpr quint16 kRawImuReserved = 0xB1F6;
constexpr quint8 kAllItems = 117;
// Format ids whose records next() takes through the reader's own decoding; user-defined data is
// not among them and goes through nextUdd().
constexpr int kFixedFormats[] = {13, 24, 29, 30, 31, 32, 36, 37, 42, 43, 53};

// Content flags of the time and satellite items.
constexpr int kFlagTimeRound = 0;
// These numbers are positions handed to m_uddFlags.flag(), not masks.
constexpr int kFlagInsTime = 1;
constexpr int kFlagImuTime = 2;
constexpr int kFlagFullSatellitesInfo = 23;

// RAWIMU offsets.
constexpr int kIdleTime = 12;
constexpr int kTimeStatus = 13;
constexpr int kHeaderWeek = 14;
constexpr int kHeaderMs = 16;
constexpr int kReceiverStatus = 20;
constexpr int kSoftwareVersion = 26;
constexpr int kBodyWeek = 28;
constexpr int kBodySeconds = 32;
// Three qint32 velocity increments start here (44, 48, 52), then three angle increments (56, 60,
// 64); the CRC fills 68 to 71.
constexpr int kVelocityZ = 44;

bool isFixedFormat(int format)
{
    for (int f : kFixedFormats)
        if (f == format)
            return true;
    return false;
}

// Copied by memcpy because an offset need not be aligned for T. T alone sets how many bytes are
// overwritten, so callers name it outright, and nothing checks that offset + sizeof(T) stays
// inside the message.
template <typename T>
void put(QByteArray &m, int offset, T v)
{
    std::memcpy(m.data() + offset, &v, sizeof v);
}

template <typename T>
T get(const QByteArray &m, int offset)
{
    T v;
    std::memcpy(&v, m.constData() + offset, sizeof v);
    return v;
}

// The CRC covers everything before its own four bytes, 68 of a 72-byte message. It has to be the
// last step after a change to any other byte.
void setCrc(QByteArray &m)
{
    put<quint32>(m, m.size() - 4, novatelCrc32(int(m.size()) - 4, m.constData()));
}

int blockOffset(const char *name)
{
    const ParamField *f = deviceBlockFields().find(name);
    return f ? f->offset : -1;
}

// The offset is looked up once and kept for later calls. A field missing from the device block
// gives 0, which isWheelSensorConfigured() takes as no sensor.
float pulseLength(const PParam &p)
{
    static const int offset = blockOffset("pulse_length");
    return offset >= 0 ? p.f32(offset) : 0.0f;
}

quint16 ticksPerRevolution(const PParam &p)
{
    static const int offset = blockOffset("Ticks_per_rev");
    return offset >= 0 ? p.u16(offset) : 0;
}

QString fileNameOf(QIODevice *device)
{
    const QFileDevice *f = qobject_cast<const QFileDevice *>(device);
    return f ? f->fileName() : QString();
}

} // namespace

// The steps build on one another: parameters, then the decoder made over them, then the reader
// made over the decoder. An early return leaves m_ready false, and next() then gives false without
// touching m_reader, which may still be null.
SPAN_RawIMUDataExtractorFromDataFormats::SPAN_RawIMUDataExtractorFromDataFormats(QIODevice *device, QObject *parent,
                                                                                 bool includeWheel,
                                                                                 const std::atomic<bool> *cancel)
    : SPAN_RawIMUDataExtractor(device, parent, false, nullptr), m_includeWheel(includeWheel)
{
    m_param = new PParam(this);
    if (m_device && !m_device->isOpen())
        m_device->open(QIODevice::ReadOnly);
    const QString name = fileNameOf(m_device);
    if (!m_device || name.isEmpty() || !isCompatibleFile(name, kAllItems))
        return;
    if (!PRecordingReader::loadParameters(name, *m_param))
        return;
    // Made over the loaded record, so its alignment record and its user-defined-data
    // decoder follow the recording's settings.
    m_data = new PData(m_param, nullptr, this);
    m_format = m_param->outputDataFormat();
    // Covers the one fixed format with wheel data. For user-defined data this stays false, and
    // m_uddWheelReady is worked out from the record layout instead.
    m_wheelConfigured = m_includeWheel && m_format == odfTelvOPVTADOutput && isWheelSensorConfigured(m_param);
    m_reader.reset(new PRecordingReader(*m_data));
    if (!m_reader->open(*m_device)) {
        m_error = m_reader->errorString();
        return;
    }
    m_ready = true;
    // The callback answers "go on", the reverse of the cancel flag; without a flag the count runs
    // to its end.
    const qint64 records = m_reader->countRecords([cancel] { return !cancel || !cancel->load(); });
    m_recordCount = int(qBound(qint64(0), records, qint64(std::numeric_limits<int>::max())));
}

SPAN_RawIMUDataExtractorFromDataFormats::~SPAN_RawIMUDataExtractorFromDataFormats() = default;

QByteArray SPAN_RawIMUDataExtractorFromDataFormats::currentRecord() const
{
    // With a wheel message the result is two messages back to back, 72 + 36 = 108 bytes.
    return m_hasWheelRecord ? m_rawImu + m_wheel : m_rawImu;
}

quint32 SPAN_RawIMUDataExtractorFromDataFormats::spanImuStatusWord(const P_Data &d)
{
    // The signed count of 0.00565 steps from 25 goes into the upper 16 bits as its bit pattern:
    // 30.65 gives 1000 (0x03E8), 19.35 gives -1000 (0xFC18).
    const quint16 temperature =
        quint16(halfUpToField<qint16>((d.temperature - 25.0) / 0.00565));
    // One status bit can raise a group of bits, and any of the three bits in 0x1C00 raises the
    // same single one. A usw of 0x040C gives 0x0010 | 0x0700 | 0x3800 = 0x3F10.
    quint16 low = 0;
    if (d.usw & 0x1C00)
        low |= 0x0010;
    if (d.usw & 0x0004)
        low |= 0x0700;
    if (d.usw & 0x0008)
        low |= 0x3800;
    return (quint32(temperature) << 16) | low;
}

// Fills what the decoded record alone can tell. Week, times, idle time, receiver status and
// software version stay zero until setTimes() and applyGnssHeaderToImuRecord() write them into the
// same message.
QByteArray SPAN_RawIMUDataExtractorFromDataFormats::makeRawImuRecord(const P_Data &d)
{
    static const quint8 kTimeStatusCodes[4] = {20, 120, 130, 180};
    QByteArray m(SPAN_RawIMUDataExtractor::kRawImuMessageSize, '\0');
    m[0] = char(0xAA);
    m[1] = char(0x44);
    m[2] = char(0x12);
    m[3] = char(28);
    put<quint16>(m, 4, kRawImuId);
    m[7] = char(0x20);
    put<quint16>(m, 8, 40);
    // Bits 2 and 3 of the flags choose the code: 0x04 gives index 1 and 120, 0x0C gives index 3
    // and 180. The mask keeps the index inside the four entries.
    m[kTimeStatus] = char(kTimeStatusCodes[(d.gnssInfoFlags2 >> 2) & 3]);
    put<quint16>(m, 24, kRawImuReserved);
    put<quint32>(m, 40, spanImuStatusWord(d));
    const double v = kGravity * kSampleInterval * kVelocityUnitsPerMs;
    const double a = kSampleInterval * kAngleUnitsPerDeg;
    // The order is Z, negated Y, X, here and for the rates below. At 1 g the factor is 9.8106 *
    // 0.005 * 10737418.24, about 526702.58, stored as 526703; 1 deg/s becomes 14913.
    put<qint32>(m, 44, halfUpToField<qint32>(d.acc[2] * v));
    put<qint32>(m, 48, halfUpToField<qint32>(-d.acc[1] * v));
    put<qint32>(m, 52, halfUpToField<qint32>(d.acc[0] * v));
    put<qint32>(m, 56, halfUpToField<qint32>(d.gyro[2] * a));
    put<qint32>(m, 60, halfUpToField<qint32>(-d.gyro[1] * a));
    put<qint32>(m, 64, halfUpToField<qint32>(d.gyro[0] * a));
    setCrc(m);
    return m;
}

QByteArray SPAN_RawIMUDataExtractorFromDataFormats::makeTimedWheelRecord(const P_Data &d, const PParam &param,
                                                                         quint32 milliseconds)
{
    QByteArray m(kTimedWheelMessageSize, '\0');
    m[0] = char(0xAA);
    m[1] = char(0x44);
    m[2] = char(0x13);
    // The body length: 36 bytes less the 12-byte short header and the 4-byte CRC.
    m[3] = char(20);
    put<quint16>(m, 4, kTimedWheelId);
    put<quint32>(m, 8, milliseconds);
    const quint16 ticks = ticksPerRevolution(param);
    put<quint16>(m, 12, ticks);
    // The pulse length divides twice below, so a caller must have passed isWheelSensorConfigured()
    // first, as next() and nextUdd() do through their wheel flags.
    const double pulse = double(pulseLength(param));
    // Knots become m/s, then pulses per second: a speed of 10 with a pulse length of 0.02 gives
    // about 257.22, stored as 257 in the integer field and unrounded in the float field.
    const float velocity = float((double(d.airSpeed) * kKnotsToMs) / pulse);
    put<quint16>(m, 14, halfUpToField<quint16>(double(velocity)));
    put<float>(m, 16, velocity);
    put<qint32>(m, 28, halfUpToField<qint32>(d.odometer / pulse));
    setCrc(m);
    return m;
}

// The milliseconds of the header and the seconds of the body, by the format's time items.
void SPAN_RawIMUDataExtractorFromDataFormats::setTimes(int format)
{
    // m_rawImu must already hold the message of this same record, since one branch rescales its
    // increments in place; running that branch twice would divide by gravity twice. The CRC is
    // stale afterwards, and both callers renew it.
    const P_Data &d = m_data->currentData;
    quint32 ms = 0;
    double seconds = 0.0;
    auto roundMs = [](double s) { return halfUpToField<quint32>(1000.0 * s); };
    if (format == odfTelvOPVTRawIMUOutput) {
        ms = roundMs(d.gpsTime);
        seconds = d.gpsImuTime;
        // This format's accelerations are in m/s² already: the increments made as from g are
        // taken back by the gravity they were multiplied by.
        for (int offset = kVelocityZ; offset < kVelocityZ + 12; offset += 4)
            put<qint32>(m_rawImu, offset, halfUpToField<qint32>(double(get<qint32>(m_rawImu, offset)) / kGravity));
    } else if (format == odfTelvOPVTGNSSextOutput || format == odfTelvOPVTGNSSext2Output) {
        ms = roundMs(d.tow);
        seconds = d.tow;
    } else if (format == odfUDD) {
        // The body prefers the IMU time, while the header prefers the INS time, then the rounded
        // INS time, and takes the IMU time when it stands alone.
        const bool imu = m_uddFlags.flag(kFlagImuTime);
        const bool ins = m_uddFlags.flag(kFlagInsTime);
        const bool round = m_uddFlags.flag(kFlagTimeRound);
        const quint32 insRound = quint32(d.gpsTimeRound);
        if (imu && ins) {
            ms = roundMs(d.gpsTime);
            seconds = d.gpsImuTime;
        } else if (imu && round) {
            ms = insRound;
            seconds = d.gpsImuTime;
        } else if (imu) {
            ms = roundMs(d.gpsImuTime);
            seconds = d.gpsImuTime;
        } else if (ins) {
            ms = roundMs(d.gpsTime);
            seconds = d.gpsTime;
        } else {
            // The rounded time is already in milliseconds, so the header takes it unchanged and
            // the body is derived from it: 250005 gives 250.005 s.
            ms = insRound;
            seconds = double(insRound) * 0.001;
        }
    } else {
        ms = quint32(d.gnssTimeMs);
        seconds = double(quint32(d.gnssTimeMs)) * 0.001;
    }
    put<quint32>(m_rawImu, kHeaderMs, ms);
    put<double>(m_rawImu, kBodySeconds, seconds);
}

bool SPAN_RawIMUDataExtractorFromDataFormats::next()
{
    if (!m_ready || m_reader->atEnd())
        return false;
    if (m_format == odfUDD)
        return nextUdd();
    // isCompatibleFile() lets a ".span" name through whatever its format, so the format is tested
    // again here. Such a file ends at once, with no error text.
    if (!isFixedFormat(m_format))
        return false;
    if (!m_reader->next()) {
        m_error = m_reader->errorString();
        return false;
    }
    const P_Data &d = m_data->currentData;
    m_rawImu = makeRawImuRecord(d);
    setTimes(m_format);
    setCrc(m_rawImu);
    m_needsGnssHeader = true;
    // Cleared for each record; otherwise currentRecord() would send the previous wheel message
    // again.
    m_hasWheelRecord = false;
    if (m_wheelConfigured && (d.newAidingData & 1)) {
        m_wheel = makeTimedWheelRecord(d, *m_param, quint32(d.gnssTimeMs));
        m_hasWheelRecord = true;
    }
    return true;
}

// Every record is read by its own header; its items decide the time rule, and a layout
// without what a RAWIMU message needs ends the INS data as a failure, naming the record: a
// combination that ended there quietly would be taken for the whole recording.
bool SPAN_RawIMUDataExtractorFromDataFormats::nextUdd()
{
    if (!m_reader->readNext()) {
        m_error = m_reader->errorString();
        return false;
    }
    const QByteArray layoutKey = m_reader->layoutKey();
    // The flags and both readiness results carry over from record to record while the layout key
    // stays the same, so the layout is parsed again when it changes and not for every record.
    if (layoutKey != m_layoutKey) {
        UddPacketLayout layout(m_param->u8(ParamOffset::programType));
        layout.parse(m_reader->record());
        m_layoutKey = layoutKey;
        m_uddFlags.setFromSelection(UddSelection(layout));
        m_imuReady = layout.isValid() && isUddReadyForSpanImu(m_uddFlags);
        m_uddWheelReady = m_includeWheel && isUddReadyForWheelData(m_uddFlags) && isWheelSensorConfigured(m_param);
    }
    if (!m_imuReady) {
        m_error = tr("record %1: its user-defined-data items lack what a RAWIMU message needs (the GNSS info, a "
                     "time, the status word, the temperature, the gyro and the accelerometer).")
                      .arg(m_reader->recordsRead());
        return false;
    }
    // Decoding waits until the layout has passed, so currentData is filled from this record before
    // the message is built from it.
    m_data->setUDD(m_reader->record());
    const P_Data &d = m_data->currentData;
    m_rawImu = makeRawImuRecord(d);
    setTimes(odfUDD);
    // Here the record brings the time status itself, which replaces the code makeRawImuRecord()
    // picked from the flag bits. It must come before the CRC.
    if (m_uddFlags.flag(kFlagFullSatellitesInfo))
        m_rawImu[kTimeStatus] = char(d.gnssTimeStatus);
    setCrc(m_rawImu);
    m_needsGnssHeader = true;
    m_hasWheelRecord = false;
    if (m_uddWheelReady && (d.newAidingData & 1)) {
        // Taken from the IMU message just built, so that both messages of the record carry the
        // same milliseconds whichever time rule applied.
        m_wheel = makeTimedWheelRecord(d, *m_param, get<quint32>(m_rawImu, kHeaderMs));
        m_hasWheelRecord = true;
    }
    return true;
}

// Belongs between next() and currentRecord(): next() builds fresh messages with week 0, so a stamp
// does not last into the following record.
void SPAN_RawIMUDataExtractorFromDataFormats::applyGnssHeader(const QByteArray &longHeaderMessage)
{
    applyGnssHeaderToImuRecord(longHeaderMessage);
    if (m_hasWheelRecord)
        applyGnssHeaderToWheelRecord(longHeaderMessage);
}

void SPAN_RawIMUDataExtractorFromDataFormats::applyGnssHeaderToImuRecord(const QByteArray &header)
{
    if (m_rawImu.size() != kRawImuMessageSize)
        return;
    // A header shorter than 28 bytes counts as all zeros, which stamps week 0 and status 0 and
    // keeps the reads below in bounds.
    QByteArray h = header.left(28);
    if (h.size() < 28)
        h = QByteArray(28, '\0');
    m_rawImu[kIdleTime] = h[kIdleTime];
    const quint16 week = get<quint16>(h, kHeaderWeek);
    put<quint16>(m_rawImu, kHeaderWeek, week);
    // The week stands twice in the message, as 16 bits in the header and 32 bits in the body, and
    // both must agree.
    put<quint32>(m_rawImu, kBodyWeek, week);
    put<quint32>(m_rawImu, kReceiverStatus, get<quint32>(h, kReceiverStatus));
    put<quint16>(m_rawImu, kSoftwareVersion, get<quint16>(h, kSoftwareVersion));
    setCrc(m_rawImu);
}

void SPAN_RawIMUDataExtractorFromDataFormats::applyGnssHeaderToWheelRecord(const QByteArray &header)
{
    if (m_wheel.size() != kTimedWheelMessageSize)
        return;
    const quint16 week = header.size() >= 28 ? get<quint16>(header, kHeaderWeek) : quint16(0);
    // A short header keeps its week at offset 6, not at 14 as the long header it is copied from
    // does.
    put<quint16>(m_wheel, 6, week);
    setCrc(m_wheel);
}

// The parameters must load even for a ".span" file, which is then accepted without a look at its
// format. For user-defined data the format id does not settle it, so the recorded file itself is
// asked.
bool SPAN_RawIMUDataExtractorFromDataFormats::isCompatibleFile(const QString &insFile, quint8 programType)
{
    PParam param;
    if (!param.load(paramFilePath(insFile)))
        return false;
    if (hasFileSuffix(insFile, QLatin1String("span")))
        return true;
    const int format = param.outputDataFormat();
    if (isFixedFormat(format))
        return true;
    if (format == odfUDD)
        return isUddFileReadyForSpan(insFile, programType);
    return false;
}

// Tells whether the format can carry wheel data, not whether a sensor is set up; that is
// isWheelSensorConfigured()'s part, and a wheel message needs both.
bool SPAN_RawIMUDataExtractorFromDataFormats::isWheelDataAvailable(const QString &insFile, quint8 programType)
{
    PParam param;
    if (!param.load(paramFilePath(insFile)))
        return false;
    const int format = param.outputDataFormat();
    if (format == odfUDD)
        return isUddFileWheelDataReady(insFile, programType);
    return format == odfTelvOPVTADOutput;
}

bool SPAN_RawIMUDataExtractorFromDataFormats::isWheelSensorConfigured(const PParam *param)
{
    if (!param)
        return false;
    // A NaN pulse length is no more a configured sensor than 0: every tick count made with it
    // would be NaN.
    const float pulse = pulseLength(*param);
    return std::isfinite(pulse) && pulse != 0.0f && ticksPerRevolution(*param) != 0;
}
