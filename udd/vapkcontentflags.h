/*
 * Holds a comparable summary of a packet's items, filled from a list of kinds and read through one
 * accessor per kind.
 */
#ifndef VAPKCONTENTFLAGS_H
#define VAPKCONTENTFLAGS_H

#include <QtCore/QVector>

#include <array>

// Which items the last VAPK packet carried, one flag per item kind (0 to 3).
class VapkContentFlags
{
public:
    VapkContentFlags();

    void reset();
    void setFlag(int kind);
    // Replaces the earlier flags rather than adding to them.
    void setFromItemKinds(const QVector<int> &kinds);

    bool hasTemperature() const { return m_flags[0]; }
    bool hasUswVinp() const { return m_flags[1]; }
    bool hasAccelHR() const { return m_flags[2]; }
    bool hasGyroHR() const { return m_flags[3]; }

    bool operator==(const VapkContentFlags &other) const { return m_flags == other.m_flags; }
    bool operator!=(const VapkContentFlags &other) const { return !(*this == other); }

private:
    // Indexed by kind number; it has no initializer, so the constructor's reset() sets it.
    std::array<bool, 4> m_flags;
};

#endif // VAPKCONTENTFLAGS_H
