/*
 * Converts between a stored packet code byte and four on/off choices, leaving the make-up of the
 * codes to the vapk functions.
 */
#include "options/vapkselection.h"

#include "udd/vapkcodes.h"

#include <QVector>

VapkSelection VapkSelection::fromStoredByte(quint8 stored)
{
    // Clamped first, so that the four tests below look at a packet code.
    const quint8 code = clampVapkCode(stored);
    VapkSelection s;
    s.gyro = vapkHasGyroHR(code);
    s.accel = vapkHasAccelHR(code);
    s.uswVinp = vapkHasUswVinp(code);
    s.temperature = vapkHasTemperature(code);
    return s;
}

VapkSelection VapkSelection::withAvailability() const
{
    VapkSelection s = *this;
    if (!lowerItemsEnabled())
        s.uswVinp = s.temperature = false;
    return s;
}

int VapkSelection::code() const
{
    QVector<int> kinds;
    if (gyro)
        kinds << vapkGyroHR;
    if (accel)
        kinds << vapkAccelHR;
    if (uswVinp)
        kinds << vapkUswVinp;
    if (temperature)
        kinds << vapkTemperature;
    if (kinds.isEmpty())
        return -1;
    const quint8 c = vapkCodeFromItems(kinds);
    // A combination that isVapkCode rejects gives -1, just as an empty choice does.
    return isVapkCode(c) ? c : -1;
}
