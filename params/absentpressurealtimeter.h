#ifndef ABSENTPRESSUREALTIMETER_H
#define ABSENTPRESSUREALTIMETER_H

#include "params/bmp_180.h"
#include "params/ppressurealtimeter.h"

// A device without a barometric sensor: computes zeros, and shows the coefficient words of the
// block in the BMP180 form so that the report reads them back alike.
class AbsentPressureAltimeter : public PPressureAltimeter
{
public:
    explicit AbsentPressureAltimeter(PParam *params);

    // Loads from the altimeter's own record; the argument is not used.
    void loadCoefficients(PParam *p) override;
    bool compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude) override;
    int sensorType() const override { return 0; }
    QString coefficientsText1() const override;
    QString coefficientsText2() const override;

private:
    BMP_180 words;
};

#endif // ABSENTPRESSUREALTIMETER_H
