#ifndef UDDCONTENTFLAGS_H
#define UDDCONTENTFLAGS_H

#include <QtCore/QtGlobal>

#include <array>

class UddSelection;

// Which data groups the last user-defined-data packet carried: one flag per group, set when
// the packet's id list holds an id of the group.
class UddContentFlags
{
public:
    static constexpr int kFlagCount = 58;

    UddContentFlags();

    // Clears every flag: a flag left over from an earlier packet would make the plots and the
    // export believe in data the current packets do not carry.
    void reset();
    void setFromId(quint8 id);
    void setFromSelection(const UddSelection &selection);

    // Inline: the plot asks for every flag of every record it draws.
    bool flag(int index) const { return index >= 0 && index < kFlagCount && m_flags[size_t(index)]; }
    // Every flag in index order, for a reader comparing the whole set at every record.
    const std::array<bool, kFlagCount> &all() const { return m_flags; }
    // The group flag of an id, or -1 for an id of no group.
    static int flagOfId(quint8 id);

    bool hasOrientation() const { return m_flags[3]; }
    bool hasQuaternion() const { return m_flags[4]; }
    bool hasGyro() const { return m_flags[5]; }
    bool hasAccel() const { return m_flags[6]; }
    bool hasMag() const { return m_flags[7]; }
    bool hasGyroFiltered() const { return m_flags[10]; }
    bool hasSupplyVoltage() const { return m_flags[25]; }
    bool hasStabilizedVoltage() const { return m_flags[26]; }
    bool hasTemperature() const { return m_flags[27]; }

    // A time, gyro data and accelerometer data: enough for an IMU or IMR file.
    bool isReadyForImuData() const;
    // A time and the odometer or the air speed: enough for a DMR file.
    bool isReadyForDmrData() const;

    bool operator==(const UddContentFlags &other) const { return m_flags == other.m_flags; }
    bool operator!=(const UddContentFlags &other) const { return !(*this == other); }

private:
    std::array<bool, kFlagCount> m_flags;
};

#endif // UDDCONTENTFLAGS_H
