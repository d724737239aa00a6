#ifndef BMP_280_H
#define BMP_280_H

#include "params/ppressurealtimeter.h"

// Bosch BMP280: floating-point compensation of its data sheet. The data package carries the
// upper 16 of the sensor's 20 bits.
class BMP_280 : public PPressureAltimeter
{
public:
    explicit BMP_280(PParam *params);

    void loadCoefficients(PParam *p) override;
    bool compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude) override;
    int sensorType() const override { return 2; }
    QString coefficientsText1() const override;
    QString coefficientsText2() const override;
    void selfTest() override;

    quint16 dig_T1 = 0;
    qint16 dig_T2 = 0, dig_T3 = 0;
    quint16 dig_P1 = 0;
    qint16 dig_P2 = 0, dig_P3 = 0, dig_P4 = 0, dig_P5 = 0, dig_P6 = 0, dig_P7 = 0, dig_P8 = 0, dig_P9 = 0,
           dig_P10 = 0;
    double tFine = 0.0; // fine temperature of the last temperature compensation
};

#endif // BMP_280_H
