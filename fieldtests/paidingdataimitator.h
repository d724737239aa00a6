#pragma once

#include "fieldtests/aidingdatarecords.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>

class PKernel;
class QTimer;

// Stands in for a device's external aiding sensors: on every tick it encodes the records of
// the selected aiding data types into one aiding-data package and writes it to the kernel's
// current link. It opens nothing, waits for nothing and reads nothing the device sends. A
// run's stop ends the imitation.
class PAidingDataImitator : public QObject
{
    Q_OBJECT
public:
    PAidingDataImitator(PKernel *kernel, QObject *parent = nullptr);

    int interval() const { return m_interval; }
    bool isRunning() const;
    QList<quint8> selectedTypes() const { return m_selected; }
    // What the last tick (or testSets) built, in write order.
    QList<QByteArray> pendingPackages() const { return m_pending; }
    // One package of the current records and selection, as a tick would build it.
    QByteArray buildPackage();

    // The 22 bytes the garbage option adds to every tick.
    static QByteArray garbageBlock();

public slots:
    void setOdometerMeasurement(Odometer value) { m_odometer = value; }
    void setAirSpeedMeasurement(AirSpeed value) { m_airSpeed = value; }
    void setWindDataMeasurement(WindData value) { m_wind = value; }
    void setExternalPositionMeasurement(ExternalPosition value) { m_position = value; }
    void setDopplerShiftMeasurement(DopplerShift value) { m_doppler = value; }
    void setHeadingExternal(HeadingExternal value) { m_heading = value; }
    void setDVL(DVL value) { m_dvl = value; }
    void setSensorsBiasExternal(SensorsBiasExternal value) { m_bias = value; }
    void setPitchAndRollExternal(PitchAndRollExternal value) { m_pitchRoll = value; }
    void setGNSS_AntennasPosition(GNSS_AntennasPosition value) { m_antennas = value; }
    void setAmbientAirData(AmbientAirData value) { m_air = value; }
    void setAltitudeExternal(AltitudeExternal value) { m_altitude = value; }
    void setDateData(DateData value) { m_date = value; }

    void insertAidingDataType(AidingDataType aidingDataType, bool enable = true);
    void start();
    void setInterval(int msec);
    void stop();
    void setWrongCS(bool on) { m_wrongCS = on; }
    void setGarbage(bool on) { m_garbage = on; }
    void setRequest(bool on) { m_request = on; }
    // Kept for the dialog; a trimmed package is not defined, so packages do not depend on it.
    void setTrimPackage(bool on) { m_trimPackage = on; }
    void setUseGNSS_Data(bool on) { m_useGnss = on; }
    ReplacedGNSSData getReplacedGNSSData() const;
    // Loads fixed test values, selects odometer and wind and builds one package unwritten.
    void testSets();

signals:
    void usedGNSSData(ReplacedGNSSData data);

private slots:
    void outputTimerTimeout();

private:
    QByteArray encodeItem(quint8 code) const;
    void takeGnssValues();

    PKernel *m_kernel;
    QTimer *m_timer;
    int m_interval = 1000;
    bool m_wrongCS = false;
    bool m_garbage = false;
    bool m_request = false;
    bool m_trimPackage = false;
    bool m_useGnss = false;

    Odometer m_odometer;
    AirSpeed m_airSpeed;
    WindData m_wind;
    ExternalPosition m_position;
    DopplerShift m_doppler;
    HeadingExternal m_heading;
    DVL m_dvl;
    SensorsBiasExternal m_bias;
    PitchAndRollExternal m_pitchRoll;
    GNSS_AntennasPosition m_antennas;
    AmbientAirData m_air;
    AltitudeExternal m_altitude;
    DateData m_date;

    QList<quint8> m_selected;
    QList<QPair<quint8, QByteArray>> m_items;
    QList<QByteArray> m_pending;
};
