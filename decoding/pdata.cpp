/*
 * Keeps the state that outlives a single package and turns decoded records into output records.
 * The slots write into currentData, and updateOutputData then copies or averages it into
 * outputData. References for position and pressure, and the altimeter's coefficients, are taken at
 * first use and remembered by flags, which resetData clears for a new run. Settings are read from
 * the parameter record on demand, and a missing record reads as zeros. decodingState and
 * restoreDecodingState carry what later packages depend on.
 */
#include "decoding/pdata.h"

#include "decoding/pdatamath.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "support/pquaternion.h"

#include <QtCore/QCoreApplication>

#include "params/extendedbegset.h"
#include "params/pbegset.h"
#include "params/ppressurealtimeter.h"
#include "udd/udddecoder.h"
#include "udd/udditemlist.h"
#include "udd/vapkitemlist.h"

#include <cstring>

namespace {

// Image offsets of the parameters the decoder reads.
constexpr int kOffsetOutputRate = 18;           // f_out, u16, packages per second
// Values other than 1 select the plain report in updateBegset.
constexpr int kOffsetInitAlignBlockType = 966;  // u8, 1 = extended report
constexpr int kOffsetHBarMode = 1585;           // u8
constexpr int kOffsetBaroEnabled = 1586;        // u8
constexpr int kOffsetOutputDataFormat = 2204;   // u8
constexpr int kOffsetAveragingFactor = 2250;    // u16
constexpr int kMaxAveragingFactor = 1000;

} // namespace

// The quaternion must exist before resetData so that it is reset too. The UDD decoder is given the
// address of currentData, so that record is always overwritten in place and must not be moved.
PData::PData(PParam *param, PKernel *kernel, QObject *parent)
    : QObject(parent), m_param(param), m_kernel(kernel)
{
    currentData = zeroPData();
    outputData = zeroPData();
    historyMeanData = zeroPData();
    std::memset(static_cast<void *>(&testSnapshot), 0, sizeof testSnapshot);
    m_quaternion = new PQuaternion;
    resetData();
    m_dataFolder = getDefaultDataFolder();
    recreateAltimeter();
    updateBegset();
    rebuildUddDecoder();
}

// Frees the helpers it owns; the parameter record and the kernel belong to others.
PData::~PData()
{
    delete m_begset;
    delete m_uddItems;
    delete m_vapkItems;
    delete m_uddDecoder;
    delete m_altimeter;
    delete m_quaternion;
}

// Ends in a slash, so a file name can be appended directly.
QString PData::getDefaultDataFolder()
{
    return applicationFolder() + QStringLiteral("/data/");
}

// All five parts are copied under one lock so they belong to the same moment. That holds only if
// writers take the lock too; resetData and updateOutputData don't lock, so it falls to their
// callers.
PDataView PData::viewCopy() const
{
    QMutexLocker lock(&m_viewLock);
    return PDataView{currentData, outputData, uddContentFlags, vapkContentFlags, testSnapshot};
}

PDataContentFlags PData::contentFlagsCopy() const
{
    QMutexLocker lock(&m_viewLock);
    return PDataContentFlags{uddContentFlags, vapkContentFlags};
}

quint8 PData::paramU8(int offset) const
{
    return m_param ? m_param->u8(offset) : 0;
}

quint16 PData::paramU16(int offset) const
{
    return m_param ? m_param->u16(offset) : 0;
}

// Never returns 0, which updateOutputData relies on when it takes the remainder by it.
int PData::averagingFactor() const
{
    // The options dialog sets 1 to 1000. A record never edited there holds 0, which works as
    // 1; a damaged record's larger value is held at 1000, so the list stays a few megabytes.
    return qBound(1, int(paramU16(kOffsetAveragingFactor)), kMaxAveragingFactor);
}

int PData::outputRate() const
{
    return paramU16(kOffsetOutputRate);
}

int PData::outputDataFormat() const
{
    return paramU8(kOffsetOutputDataFormat);
}

// Starts a run afresh but leaves the data folder, the time stamp and the helper objects in place.
// The fire values are marked after zeroPData, which would wipe the marks.
void PData::resetData()
{
    currentData = zeroPData();
    outputData = zeroPData();
    historyMeanData = zeroPData();
    std::memset(static_cast<void *>(&testSnapshot), 0, sizeof testSnapshot);
    getBitWord = 0;
    selfTestWord = 0;
    averagingList.clear();
    historyList.clear();
    referencePositionTaken = false;
    referencePressureTaken = false;
    imuFirstRecordSkipped = false;
    // Makes the next updateAltimeter load the coefficients again, so changed parameters take
    // effect with a new run.
    altimeterConfigured = false;
    historyCollection = false;
    for (int i = 0; i < 3; ++i)
        currentData.fireValue[i] = kNoFireValue;
    if (m_quaternion)
        m_quaternion->reset();
    uddContentFlags.reset();
    vapkContentFlags.reset();
}

namespace {

// Packed behind the current record in a decoding state.
#pragma pack(push, 1)
struct CarriedState
{
    // The order of the nine values is set by the two matching lists in decodingState and
    // restoreDecodingState; change both together.
    double quaternion[9];
    double altimeter[3];
    quint32 getBitWord, selfTestWord;
    quint8 referencePositionTaken, referencePressureTaken, altimeterConfigured, imuFirstRecordSkipped;
};
#pragma pack(pop)

} // namespace

// Returns the current record followed by CarriedState. A missing helper leaves its numbers at
// zero. The averaging window, the history and the content flags are not carried.
QByteArray PData::decodingState() const
{
    CarriedState c{};
    if (m_quaternion) {
        const PQuaternion &q = *m_quaternion;
        const double values[9] = {q.q0, q.q1, q.q2, q.q3, q.heading, q.pitch, q.roll, q.lastHeading, q.lastRoll};
        std::memcpy(c.quaternion, values, sizeof values);
    }
    if (m_altimeter) {
        c.altimeter[0] = m_altimeter->temperature;
        c.altimeter[1] = m_altimeter->pressure;
        c.altimeter[2] = m_altimeter->altitude;
    }
    c.getBitWord = getBitWord;
    c.selfTestWord = selfTestWord;
    c.referencePositionTaken = referencePositionTaken;
    c.referencePressureTaken = referencePressureTaken;
    c.altimeterConfigured = altimeterConfigured;
    c.imuFirstRecordSkipped = imuFirstRecordSkipped;
    QByteArray out(int(sizeof(P_Data) + sizeof c), Qt::Uninitialized);
    std::memcpy(out.data(), &currentData, sizeof(P_Data));
    std::memcpy(out.data() + sizeof(P_Data), &c, sizeof c);
    return out;
}

bool PData::restoreDecodingState(const QByteArray &state)
{
    CarriedState c;
    // Checked before anything is written, so a state of the wrong size leaves the decoder
    // unchanged.
    if (size_t(state.size()) != sizeof(P_Data) + sizeof c)
        return false;
    std::memcpy(static_cast<void *>(&currentData), state.constData(), sizeof(P_Data));
    std::memcpy(&c, state.constData() + sizeof(P_Data), sizeof c);
    if (m_quaternion) {
        PQuaternion &q = *m_quaternion;
        double *fields[9] = {&q.q0, &q.q1, &q.q2, &q.q3, &q.heading, &q.pitch, &q.roll, &q.lastHeading, &q.lastRoll};
        for (int i = 0; i < 9; ++i)
            *fields[i] = c.quaternion[i];
    }
    getBitWord = c.getBitWord;
    selfTestWord = c.selfTestWord;
    referencePositionTaken = c.referencePositionTaken;
    referencePressureTaken = c.referencePressureTaken;
    imuFirstRecordSkipped = c.imuFirstRecordSkipped;
    // The sensor's coefficients come from the parameter record, as at the first reading.
    altimeterConfigured = false;
    // Has to come before the altimeter values are put back, because it may replace the object and
    // would lose them.
    if (c.altimeterConfigured)
        configureAltimeter();
    if (m_altimeter) {
        m_altimeter->temperature = c.altimeter[0];
        m_altimeter->pressure = c.altimeter[1];
        m_altimeter->altitude = c.altimeter[2];
    }
    return true;
}

// Call once for each decoded package, after packetCount was advanced. With a factor of 4, packages
// 1 to 3 are only collected; package 4 makes the remainder 0, writes the mean to outputData,
// empties the window and returns true. A run joined at package 3 averages just 3 and 4.
bool PData::updateOutputData()
{
    const int n = averagingFactor();
    const bool due = currentData.packetCount % quint32(n) == 0;
    if (n == 1) {
        // Every record is its own output: the window would hold it alone and be emptied.
        averagingList.clear();
        outputData = currentData;
    } else {
        averagingList.reserve(n);
        averagingList.append(currentData);
        // The window is emptied at every output; a caller that passes a package whose slot
        // did not count it must not make it grow without end.
        while (averagingList.size() > n)
            averagingList.removeFirst();
        if (due) {
            averagingList.meanInto(outputData, outputDataFormat());
            averagingList.clear();
        }
    }
    if (historyCollection) {
        historyList.append(currentData);
        // Keeps about the last second: at 100 packages per second the newest 100 records stay. A
        // rate of 0 keeps none.
        const int keep = outputRate();
        while (historyList.size() > keep)
            historyList.removeFirst();
    }
    return due;
}

P_Data PData::averageDataList(const QList<P_Data> &list) const
{
    return averagePDataList(list, outputDataFormat());
}

// Switching on starts from an empty list; switching off keeps the records so averageHistoryData
// can still use them.
void PData::setHistoryCollection(bool on)
{
    if (on)
        historyList.clear();
    historyCollection = on;
}

void PData::averageHistoryData()
{
    historyMeanData = averageDataList(historyList);
}

void PData::curParamChanged()
{
    updateBegset();
}

void PData::defParamChanged()
{
    rebuildUddDecoder();
}

// Replaces the object only when the kind changes, so otherwise its contents and pointers to it
// survive a parameter change.
void PData::updateBegset()
{
    const bool extended = paramU8(kOffsetInitAlignBlockType) == 1;
    if (m_begset && m_begset->isExtended() == extended)
        return;
    delete m_begset;
    m_begset = nullptr;
    createBegset(extended);
}

void PData::createBegset(bool extended)
{
    m_begset = extended ? new ExtendedBegset : new PBegset;
}

// The program type is passed in at construction, so a changed record needs a new decoder.
void PData::rebuildUddDecoder()
{
    delete m_uddDecoder;
    m_uddDecoder = new UddDecoder(&currentData, m_param, m_param ? m_param->programType() : 0);
}

void PData::setGetBit(const P_GetBitPl &payload)
{
    getBitWord = payload.word;
}

void PData::setDeviceSelfTestPayload(const P_DeviceSelfTestPl &payload)
{
    selfTestWord = payload.word;
}

bool PData::isUDDReadyForIMUData() const
{
    return uddContentFlags.isReadyForImuData();
}

bool PData::isUDDReadyForDMRData() const
{
    return uddContentFlags.isReadyForDmrData();
}

void PData::setDataFolder(const QString &folder)
{
    m_dataFolder = folder;
}

QString PData::getDataFolder() const
{
    return m_dataFolder;
}

void PData::setTimeStamp(const QString &stamp)
{
    m_timeStamp = stamp;
}

QString PData::getTimeStamp() const
{
    return m_timeStamp;
}

// The leading :: selects the free function; without it the lookup would stop at this member of the
// same name.
void PData::expireFireValues()
{
    ::expireFireValues(currentData, quint16(outputRate()));
}

void PData::takeReferencePosition()
{
    ::takeReferencePosition(currentData);
    referencePositionTaken = true;
}

void PData::updateLocalOffsets()
{
    ::updateLocalOffsets(currentData);
}

// The first package after a reset supplies the reference itself, which must be set before the
// offsets are computed.
void PData::updateLocalPosition()
{
    if (!referencePositionTaken)
        takeReferencePosition();
    updateLocalOffsets();
}

void PData::updateGnssVelocity()
{
    ::updateGnssVelocity(currentData);
}

void PData::recreateAltimeter()
{
    delete m_altimeter;
    m_altimeter = m_param ? m_param->createPressureAltimeter() : nullptr;
}

void PData::configureAltimeter()
{
    // Set even if no altimeter results, so creation isn't tried again at each package but only
    // after a reset or a restore.
    altimeterConfigured = true;
    if (m_altimeter && m_param && m_altimeter->sensorType() == m_param->pressureSensorType())
        m_altimeter->loadCoefficients(m_param);
    else
        recreateAltimeter();
}

// Returns false without an altimeter or when the computation fails; the barometric fields then
// keep their earlier values.
bool PData::updateAltimeter(bool firstCall)
{
    if (!altimeterConfigured)
        configureAltimeter();
    if (!m_altimeter)
        return false;
    // Against a reference of 0 every altitude would be infinite.
    const double p0 = usableReferencePressure(currentData.refPressure);
    if (!m_altimeter->compute(currentData.baroUP, currentData.baroUT, p0, firstCall))
        return false;
    currentData.baroTemperature = m_altimeter->temperature;
    currentData.baroPressure = m_altimeter->pressure;
    currentData.baroHeight = m_altimeter->altitude;
    return true;
}

double PData::referencePressure(double height) const
{
    const bool enabled = m_param && m_param->hasPressureSensor() && paramU8(kOffsetBaroEnabled) != 0;
    return referencePressureAt(enabled, currentData.baroPressure, height);
}

// The altimeter runs first because referencePressure works from the baroPressure it stores. If
// that run fails, the earlier baroPressure is used.
void PData::takeReferencePressure(double height)
{
    referencePressureTaken = true;
    updateAltimeter(true);
    currentData.refPressure = referencePressure(height);
}

void PData::takeReferencePressureOnce(double height)
{
    if (!referencePressureTaken)
        takeReferencePressure(height);
}

bool PData::isHssRes() const
{
    return m_param && m_param->isHssResEnabled();
}

// The mode byte counts only while the HSS resolution option is on.
bool PData::isHssResHBarMode2() const
{
    return isHssRes() && paramU8(kOffsetHBarMode) == 2;
}

// Scale and decimals go in pairs, 1e4 with 4 and 1e2 with 2: a raw 12345 is 1.2345 in mode 2 and
// 123.45 otherwise. Change both together.
double PData::getHBarModeScale() const
{
    return isHssResHBarMode2() ? 1e4 : 1e2;
}

int PData::getHBarModeDecimals() const
{
    return isHssResHBarMode2() ? 4 : 2;
}

double PData::getHeightScale() const
{
    return isHssResHBarMode2() ? 1e4 : 1e3;
}

int PData::getHeightDecimals() const
{
    return isHssResHBarMode2() ? 4 : 3;
}

// Depends on the option alone, whatever the mode byte holds, unlike the two scales above.
double PData::getHssResScale() const
{
    return isHssRes() ? 1e4 : 1e2;
}

int PData::getHssResDecimals() const
{
    return isHssRes() ? 4 : 2;
}

// With the option on this gives three decimals, not four; without it, it equals getHssResScale.
double PData::getHssResScale3() const
{
    return isHssRes() ? 1e3 : 1e2;
}

int PData::getHssResDecimals3() const
{
    return isHssRes() ? 3 : 2;
}
