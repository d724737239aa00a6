#pragma once

#include "params/wmmcoeffs2020.h"

#include <QMutex>
#include <QString>

#include <memory>

// The process-wide World Magnetic Model evaluator: the main field of degree 12 on the WGS-84
// ellipsoid at a geodetic position and a calendar date.
//
// The GUI thread uses the classic sequence (setters, calculate, getters); conversion threads
// call evaluate(), which takes position and date and gives every result at once, so no caller
// ever sees another caller's inputs or outputs. The coefficient set, the stored inputs and the
// last outputs are guarded by one mutex; an evaluation works on a snapshot of the prepared
// coefficients, so a set loaded meanwhile never mixes into it.
class PWmmCalculator
{
public:
    struct Inputs
    {
        double latitude = 0.0;  // degrees, north positive
        double longitude = 0.0; // degrees, east positive
        double altitude = 0.0;  // metres above the ellipsoid
        int year = 0;
        int month = 0;
        int day = 0;
    };

    struct Field
    {
        double declination = 0.0;         // D, degrees, (-180, 180]
        double inclination = 0.0;         // I, degrees, positive downwards
        double totalIntensity = 0.0;      // F, nT
        double horizontalIntensity = 0.0; // H, nT
        double northComponent = 0.0;      // X, nT
        double eastComponent = 0.0;       // Y, nT
        double verticalComponent = 0.0;   // Z, nT, positive downwards
    };

    // Starts with the built-in WMM2020 set and every input and output 0.
    PWmmCalculator();
    ~PWmmCalculator();
    PWmmCalculator(const PWmmCalculator &) = delete;
    PWmmCalculator &operator=(const PWmmCalculator &) = delete;

    // The one evaluator of the process, made on the first call and never destroyed.
    static PWmmCalculator *instance();

    void setLatitude(double degrees);
    void setLongitude(double degrees);
    void setAltitude(double metres);
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    // All six inputs at once; the outputs go back to 0.
    void setInputs(double latitude, double longitude, double altitude, int year, int month, int day);

    // Evaluates the stored inputs and replaces all seven outputs.
    void calculate();

    double declination() const;
    double inclination() const;
    double totalIntensity() const;
    double horizontalIntensity() const;
    double northComponent() const;
    double eastComponent() const;
    double verticalComponent() const;

    // Re-entrant evaluation: touches neither the stored inputs nor the outputs.
    Field evaluate(const Inputs &inputs) const;

    // Takes epoch, rows and texts of a ".COF" file; a file that cannot be read or is refused
    // leaves the set in force unchanged and gives false, with the reason in error when given.
    bool loadCoeffs(const QString &path, QString *error = nullptr);
    // The built-in WMM2020 rows and epoch 2020.0 again; the texts stay.
    void resetCoeffs();
    // A copy of the coefficient set in force.
    WmmCoeffs2020 coeffs() const;

    // year + (month - 1)/12 + (day - 1)/365, so 1 January is the whole year.
    static double decimalYear(int year, int month, int day);

private:
    // The results of the last calculate(), read under the lock.
    Field lastField() const;
    struct Model;

    static Field synthesize(const Inputs &inputs, const Model &model);
    void installLocked(const WmmCoeffs2020 &set);

    mutable QMutex m_mutex;
    WmmCoeffs2020 m_coeffs;
    std::shared_ptr<const Model> m_model;
    Inputs m_inputs;
    Field m_outputs;
};
