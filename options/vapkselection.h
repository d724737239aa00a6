#ifndef VAPKSELECTION_H
#define VAPKSELECTION_H

#include <QtGlobal>

// The four choices of the configurable packet selector and the code they make. The lower two
// (status word with input voltage, temperature) ride only with a high-rate item.
struct VapkSelection
{
    bool gyro = false;
    bool accel = false;
    bool uswVinp = false;
    bool temperature = false;

    // The choices of a stored byte, taken as the nearest packet code (0x00 reads as 0xA4).
    static VapkSelection fromStoredByte(quint8 stored);
    // The lower two are offered only with a high-rate item; without one they are cleared.
    bool lowerItemsEnabled() const { return gyro || accel; }
    VapkSelection withAvailability() const;
    // The code to store, or -1 when nothing is chosen (the stored byte stays).
    int code() const;
};

#endif
