#ifndef UDD_MAGNETOMETERDATA_H
#define UDD_MAGNETOMETERDATA_H

#include "udd/uddtableitem.h"

namespace UDD_Variables {

// Magnetic field in steps of 10 nT, and the magnitude of the field, which has no column
// of its own.
class MagnetometerData : public UddTableItem
{
public:
    MagnetometerData(P_Data *record, int id, const QByteArray &bytes);

    void decode(const QByteArray &bytes) override;

    double magnitude() const { return m_magnitude; }

    // The square root of the sum of the squares; a NaN component counts 0, so one bad
    // axis does not blank the magnitude of the others.
    static double magnitudeOf(double x, double y, double z);

private:
    double m_magnitude = 0.0;
};

} // namespace UDD_Variables

#endif // UDD_MAGNETOMETERDATA_H
