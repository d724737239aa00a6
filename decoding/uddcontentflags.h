#ifndef UDDCONTENTFLAGS_H
#define UDDCONTENTFLAGS_H

#include <QtCore/QtGlobal>

// Which data groups the last user-defined-data package carried, one byte a group.
struct UddContentFlags
{
    static constexpr int kCount = 58;

    // Groups of the time items 1, 2 and 3, of the gyro and accelerometer items, of the
    // odometer and of the air speed.
    static constexpr int kTime1 = 0, kTime2 = 1, kTime3 = 2, kGyro = 5, kAcc = 6;
    static constexpr int kOdometer = 29, kAirSpeed = 30;

    quint8 flags[kCount] = {};

    UddContentFlags() { reset(); }

    // Clears the groups of a package; 35, 36 and 57 keep their values, and 45 to 56
    // follow 57.
    void reset()
    {
        for (int i = 0; i <= 34; ++i)
            flags[i] = 0;
        for (int i = 37; i <= 44; ++i)
            flags[i] = 0;
        for (int i = 45; i <= 56; ++i)
            flags[i] = flags[57];
    }

    bool hasTime() const { return flags[kTime1] || flags[kTime2] || flags[kTime3]; }
};

#endif // UDDCONTENTFLAGS_H
