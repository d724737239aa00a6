// Aiding-data imitator: package building and the output tick.
//
// Package: AA 55 01 62, length (body + 6), body = item count, the items' type codes, the items;
// then the 16-bit sum of every byte after AA 55 (AA 55 in its place with the wrong-checksum
// option). A tick writes the package, with the garbage option the garbage block after it, and
// with the request option the current format's start command last.
#include "fieldtests/paidingdataimitator.h"

#include "decoding/pdata.h"
#include "decoding/scaledinteger.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "protocol/telvframe.h"
#include "support/numeric.h"

#include <QTimer>

namespace {

// The frame identifier of an aiding-data package.
constexpr quint8 kAidingDataIdentifier = 0x62;

// Appends scaled values in the device's byte order. A value beyond its wire field is held at
// the field's limit: a wrapped number would tell the device something else entirely (35 m of
// antenna offset would arrive as -30.536 m).
class ItemWriter
{
public:
    template <typename T>
    void put(double value, double factor)
    {
        append<T>(roundToField<T>(static_cast<long double>(value) * factor));
    }
    template <typename T>
    void append(T v)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            m_bytes.append(char((quint64(v) >> (8 * i)) & 0xFF));
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

PAidingDataImitator::PAidingDataImitator(PKernel *kernel, QObject *parent)
    : QObject(parent), m_kernel(kernel), m_timer(new QTimer(this))
{
    m_timer->setInterval(m_interval);
    connect(m_timer, &QTimer::timeout, this, &PAidingDataImitator::outputTimerTimeout);
    // The imitation goes with the run it feeds: a tick after the run's stop would send the
    // device a start command (the request option) or frames it was told to stop taking.
    if (m_kernel)
        connect(m_kernel, &PKernel::runStopping, this, &PAidingDataImitator::stop);
}

bool PAidingDataImitator::isRunning() const
{
    return m_timer->isActive();
}

QByteArray PAidingDataImitator::garbageBlock()
{
    static const char bytes[] = "\xFE\xAA\x55\x00\x62\x13\x00\x02\x02\x03\xB9\x0B\xE9\x03\x0B\xFE"
                                "\x34\x00\x2A\x00\x93\x03";
    return QByteArray(bytes, 22);
}

void PAidingDataImitator::insertAidingDataType(AidingDataType aidingDataType, bool enable)
{
    const quint8 code = quint8(aidingDataType);
    const int at = m_selected.indexOf(code);
    if (enable) {
        if (at < 0 && code >= 1 && code <= 13)
            m_selected.append(code);
    } else if (at >= 0) {
        m_selected.removeAt(at);
    }
}

void PAidingDataImitator::start()
{
    QTimer::singleShot(0, this, &PAidingDataImitator::outputTimerTimeout);
    m_timer->setInterval(m_interval);
    m_timer->start();
}

void PAidingDataImitator::setInterval(int msec)
{
    m_interval = msec;
    // QTimer::setInterval restarts a running timer with the new period.
    m_timer->setInterval(msec);
}

void PAidingDataImitator::stop()
{
    m_timer->stop();
}

ReplacedGNSSData PAidingDataImitator::getReplacedGNSSData() const
{
    ReplacedGNSSData d;
    d.airSpeed = double(m_airSpeed.airSpeed);
    d.latitude = m_position.latitude;
    d.longitude = m_position.longitude;
    d.altitude = m_position.altitude;
    return d;
}

void PAidingDataImitator::takeGnssValues()
{
    if (!m_kernel || !m_kernel->data())
        return;
    // A replay writes the kernel's current sample from its own thread: take one consistent copy.
    const P_Data sample = m_kernel->data()->viewCopy().current;
    if (m_selected.contains(quint8(adtAirSpeed)))
        m_airSpeed.airSpeed = float(mpsToKnots(sample.gnssHorSpeed));
    if (m_selected.contains(quint8(adtExternalPosition))) {
        m_position.latitude = sample.gnssLat;
        m_position.longitude = sample.gnssLon;
        m_position.altitude = sample.gnssHeight;
    }
}

QByteArray PAidingDataImitator::encodeItem(quint8 code) const
{
    ItemWriter w;
    switch (code) {
    case adtOdometer:
        w.put<qint32>(m_odometer.distance, 1000);
        break;
    case adtAirSpeed:
        w.put<qint16>(m_airSpeed.airSpeed, 100);
        break;
    case adtWindData:
        w.put<qint16>(m_wind.northWind, 100);
        w.put<qint16>(m_wind.eastWind, 100);
        w.put<quint16>(m_wind.northWindStd, 100);
        w.put<quint16>(m_wind.eastWindStd, 100);
        break;
    case adtExternalPosition:
        w.put<qint32>(m_position.latitude, 1e7);
        w.put<qint32>(m_position.longitude, 1e7);
        w.put<qint32>(m_position.altitude, 1000);
        w.put<quint16>(m_position.latitudeStd, 100);
        w.put<quint16>(m_position.longitudeStd, 100);
        w.put<quint16>(m_position.altitudeStd, 100);
        w.put<quint16>(m_position.latency, 1000);
        break;
    case adtDopplerShift:
        w.put<qint32>(m_doppler.locatorLatitude, 1e7);
        w.put<qint32>(m_doppler.locatorLongitude, 1e7);
        w.put<qint32>(m_doppler.locatorAltitude, 1000);
        w.put<qint16>(m_doppler.dopplerShift, 100);
        w.put<quint16>(m_doppler.dopplerShiftStd, 100);
        break;
    case adtHeadingExternal:
        w.put<quint16>(m_heading.heading, 100);
        w.put<quint16>(m_heading.headingStd, 100);
        w.put<quint16>(m_heading.latency, 1000);
        break;
    case adtDVL:
        w.put<qint32>(m_dvl.starboardVel, 1000);
        w.put<qint32>(m_dvl.forwardVel, 1000);
        w.put<qint32>(m_dvl.mastVel, 1000);
        w.put<quint16>(m_dvl.starboardVelStd, 1000);
        w.put<quint16>(m_dvl.forwardVelStd, 1000);
        w.put<quint16>(m_dvl.mastVelStd, 1000);
        w.put<quint16>(m_dvl.velLatency, 1000);
        w.append<quint32>(m_dvl.pressure / 10);
        break;
    case adtSensorsBiasExternal:
        for (float b : m_bias.gyroBias)
            w.put<qint8>(b, 5000);
        for (float b : m_bias.accelBias)
            w.put<qint8>(b, 50000);
        w.append<quint8>(m_bias.reserved);
        break;
    case adtPitchAndRollExternal:
        w.put<qint16>(m_pitchRoll.pitch, 100);
        w.put<qint16>(m_pitchRoll.roll, 100);
        break;
    case adtGNSS_AntennasPosition:
        for (float v : m_antennas.primary)
            w.put<qint16>(v, 1000);
        for (float v : m_antennas.secondary)
            w.put<qint16>(v, 1000);
        break;
    case adtAmbientAirData:
        w.put<qint16>(m_air.temperature, 10);
        w.put<qint32>(m_air.altitude, 100);
        // Halved into 2 Pa steps; above 131070 Pa the field holds its largest value.
        w.append<quint16>(quint16(qMin<quint32>(m_air.pressure >> 1, 0xFFFF)));
        break;
    case adtAltitudeExternal:
        w.put<qint32>(m_altitude.altitude, 1000);
        w.put<quint16>(m_altitude.altitudeStd, 100);
        break;
    case adtDateData:
        w.append<quint8>(m_date.day);
        w.append<quint8>(m_date.month);
        w.append<quint16>(m_date.year);
        break;
    default:
        break;
    }
    return w.bytes();
}

QByteArray PAidingDataImitator::buildPackage()
{
    m_items.clear();
    if (m_useGnss)
        takeGnssValues();
    for (quint8 code : qAsConst(m_selected)) {
        if (code >= 1 && code <= 13)
            m_items.append(qMakePair(code, encodeItem(code)));
    }

    QByteArray body;
    body.append(char(m_items.size()));
    for (const auto &item : qAsConst(m_items))
        body.append(char(item.first));
    for (const auto &item : qAsConst(m_items))
        body.append(item.second);

    QByteArray package = buildTelvFrame(body, nullptr, kTelvTypeDevice, kAidingDataIdentifier);
    if (m_wrongCS)
        package.replace(package.size() - 2, 2, "\xAA\x55", 2);
    return package;
}

void PAidingDataImitator::outputTimerTimeout()
{
    m_pending.clear();
    m_pending.append(buildPackage());
    if (m_garbage)
        m_pending.append(garbageBlock());

    // The link current now: the kernel may have opened a new one since the last tick.
    CommunicationDevice *device = m_kernel ? m_kernel->device() : nullptr;
    if (device) {
        for (const QByteArray &p : qAsConst(m_pending))
            device->writeRaw(p.constData(), p.size());
        if (m_request)
            device->sendCommand(m_kernel->currentStartCommand());
    }
    if (m_useGnss)
        emit usedGNSSData(getReplacedGNSSData());
}

void PAidingDataImitator::testSets()
{
    m_odometer.distance = 2147483.648;
    m_airSpeed.airSpeed = 7.3f;
    m_wind.northWind = -115.01f;
    m_wind.eastWind = 25.99f;
    m_wind.northWindStd = 0.78f;
    m_wind.eastWindStd = 0.83f;
    m_position.latitude = 89.968547;
    m_position.longitude = -179.96587568;
    m_position.altitude = 6500.256;
    m_position.latitudeStd = 3.68f;
    m_position.longitudeStd = 25.36f;
    m_position.altitudeStd = 123.65f;
    m_position.latency = 65.535f;
    m_doppler.locatorLatitude = m_position.latitude;
    m_doppler.locatorLongitude = m_position.longitude;
    m_doppler.locatorAltitude = m_position.altitude;
    m_doppler.dopplerShift = -25.5f;
    m_doppler.dopplerShiftStd = 0.1f;
    insertAidingDataType(adtOdometer, true);
    insertAidingDataType(adtWindData, true);
    m_pending.clear();
    m_pending.append(buildPackage());
}
