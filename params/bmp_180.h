#ifndef BMP_180_H
#define BMP_180_H

#include "params/ppressurealtimeter.h"

// Bosch BMP180: integer compensation of its data sheet at oversampling setting 0.
class BMP_180 : public PPressureAltimeter
{
public:
    explicit BMP_180(PParam *params);

    void loadCoefficients(PParam *p) override;
    bool compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude) override;
    int sensorType() const override { return 1; }
    QString coefficientsText1() const override;
    QString coefficientsText2() const override;
    void selfTest() override;

    qint16 AC1 = 0, AC2 = 0, AC3 = 0;
    quint16 AC4 = 0, AC5 = 0, AC6 = 0;
    qint16 B1 = 0, B2 = 0, MB = 0, MC = 0, MD = 0;
};

// The BMP180 texts of the coefficients at the block's sensor offsets, shared with the absent
// altimeter, which shows the same words.
QString bmp180CoefficientsText1(const BMP_180 &s);
QString bmp180CoefficientsText2(const BMP_180 &s);

#endif // BMP_180_H
