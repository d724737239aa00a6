#ifndef PPRESSUREALTIMETER_H
#define PPRESSUREALTIMETER_H

#include <QString>
#include <QtGlobal>

class PParam;

// A barometric sensor of the device: turns its raw 16-bit readings into temperature, pressure
// and barometric altitude with the calibration coefficients kept in the parameter block.
class PPressureAltimeter
{
public:
    explicit PPressureAltimeter(PParam *params);
    virtual ~PPressureAltimeter();

    virtual void loadCoefficients(PParam *p);
    // rawPressure and rawTemperature as the data package carries them; p0 the reference
    // pressure in Pa; with noAltitude the altitude keeps its previous value. True when
    // temperature and pressure were computed.
    virtual bool compute(quint16 rawPressure, quint16 rawTemperature, double p0, bool noAltitude) = 0;
    virtual int sensorType() const = 0;
    virtual QString coefficientsText1() const = 0;
    virtual QString coefficientsText2() const = 0;
    virtual void selfTest();

    PParam *params;            // not owned
    double temperature = 0.0;  // degrees Celsius
    double pressure = 0.0;     // Pa
    double altitude = 0.0;     // m

protected:
    // International barometric formula against the reference pressure.
    void computeAltitude(double p0);
};

#endif // PPRESSUREALTIMETER_H
