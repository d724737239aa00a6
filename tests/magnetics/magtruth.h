#ifndef MAGTRUTH_H
#define MAGTRUTH_H

// Synthetic truth for the calibration tests: the model field at a site, turned through known
// attitudes and distorted by a known soft-iron matrix and hard-iron offset (raw = Tm^-1 x body
// + Hm0). The rotations are written from their definitions, not taken from the code under test.

#include "magnetics/pwmmcalculator.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "support/pmatrix.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>

namespace magtruth {

constexpr double kPiD = 3.14159265358979323846;

inline double rad(double deg)
{
    return deg * kPiD / 180.0;
}

inline PMatrix mat3(std::initializer_list<double> rowByRow)
{
    PMatrix m(3, 3);
    int i = 0;
    for (double v : rowByRow) {
        m(i / 3, i % 3) = v;
        ++i;
    }
    return m;
}

inline PMatrix vec3(double x, double y, double z)
{
    PMatrix m(3, 1);
    m(0, 0) = x;
    m(1, 0) = y;
    m(2, 0) = z;
    return m;
}

// The elementary rotations as the attitude convention defines them: pitch about x, roll
// about y, heading about z (z up).
inline PMatrix rotX(double p)
{
    return mat3({1, 0, 0, 0, std::cos(p), -std::sin(p), 0, std::sin(p), std::cos(p)});
}

inline PMatrix rotY(double r)
{
    return mat3({std::cos(r), 0, std::sin(r), 0, 1, 0, -std::sin(r), 0, std::cos(r)});
}

inline PMatrix headingMatrix(double psi)
{
    return mat3({std::cos(psi), std::sin(psi), 0, -std::sin(psi), std::cos(psi), 0, 0, 0, 1});
}

// The model field at a site and date, as the data parameters keep it.
struct Site
{
    double h = 0, zUp = 0, t = 0;
};

// The site and date of the calibrations, written into a parameter record's block.
inline void putSite(PParam &p)
{
    p.setF32(ParamOffset::Latitude, 55.75f);
    p.setF32(ParamOffset::Longitude, 37.62f);
    p.setF32(ParamOffset::Altitude, 150.0f);
    p.setF32(ParamOffset::Mdec_date, 2023.5f);
}

inline Site modelSite()
{
    PParam p;
    putSite(p);
    p.updateMagneticField();
    return Site{p.magneticFieldH, p.magneticFieldZ, p.magneticFieldT};
}

// One position: the device at a fixed pitch and roll turned through whole headings.
struct Samples
{
    QList<double> pitch, roll, x, y, z;
};

inline Samples turnedPosition(const Site &site, double pitchDeg, double rollDeg, int headings, int count,
                       const PMatrix &softIron, const PMatrix &hardIron, double noise, std::mt19937 &rng)
{
    std::normal_distribution<double> gauss(0.0, noise);
    const PMatrix inverse = softIron.inverted();
    const PMatrix levelToBody = (rotX(rad(pitchDeg)) * rotY(rad(rollDeg))).transposed();
    Samples s;
    for (int k = 0; k < count; ++k) {
        const double psi = 2.0 * kPiD * double(k % headings) / double(headings) + 0.001 * (k / headings);
        const PMatrix level = vec3(site.h * std::sin(psi), site.h * std::cos(psi), site.zUp);
        PMatrix raw = inverse * (levelToBody * level) + hardIron;
        s.pitch.append(pitchDeg);
        s.roll.append(rollDeg);
        s.x.append(raw(0, 0) + (noise > 0 ? gauss(rng) : 0.0));
        s.y.append(raw(1, 0) + (noise > 0 ? gauss(rng) : 0.0));
        s.z.append(raw(2, 0) + (noise > 0 ? gauss(rng) : 0.0));
    }
    return s;
}

inline const PMatrix kSoft2D = mat3({1.05, 0.03, 0, 0.03, 0.97, 0, 0, 0, 1});
inline const PMatrix kSoft3D = mat3({1.05, 0.03, -0.02, 0.03, 0.97, 0.015, -0.02, 0.015, 1.02});

inline const PMatrix kHard2D = vec3(1200, -800, 0);
inline const PMatrix kHard3D = vec3(1200, -800, 500);

// The model field at the block's site and date as east, north, up, unrounded: what the VG3D
// fit takes as its reference.
inline PMatrix modelEnu()
{
    PParam p;
    putSite(p);
    PWmmCalculator::Inputs in;
    in.latitude = p.f32(ParamOffset::Latitude);
    in.longitude = p.f32(ParamOffset::Longitude);
    in.altitude = p.f32(ParamOffset::Altitude);
    const QDate date = dateFromDecimalYear(p.f32(ParamOffset::Mdec_date));
    in.year = date.year();
    in.month = date.month();
    in.day = date.day();
    const PWmmCalculator::Field f = PWmmCalculator::instance()->evaluate(in);
    return vec3(f.eastComponent, f.northComponent, -f.verticalComponent);
}

// The field in the body frame of a device at the given heading, pitch and roll (degrees): the
// attitude's direction cosines (heading about z, then pitch about x, roll about y) turn body
// axes into east, north, up, so their transpose turns the field back.
inline PMatrix bodyField(const PMatrix &enu, double headingDeg, double pitchDeg, double rollDeg)
{
    const PMatrix c = headingMatrix(rad(headingDeg)) * rotX(rad(pitchDeg)) * rotY(rad(rollDeg));
    return c.transposed() * enu;
}

// The largest heading error, in degrees, that a calibration leaves on a device turned through
// a whole circle at each of the given pitches and rolls (every pair): each heading's raw field,
// distorted by the true soft and hard iron and corrected by the calibration, against the true
// field, both levelled with the true pitch and roll and compared in the horizontal plane.
inline double worstHeadingError(const PMatrix &tmc, const PMatrix &hm0, const PMatrix &softTruth,
                                const PMatrix &hardTruth, const PMatrix &enu, std::initializer_list<double> tiltsDeg = {0.0})
{
    const PMatrix inverse = softTruth.inverted();
    double worst = 0.0;
    for (double pitch : tiltsDeg)
        for (double roll : tiltsDeg) {
            const PMatrix level = rotX(rad(pitch)) * rotY(rad(roll));
            for (int deg = 0; deg < 360; ++deg) {
                const PMatrix body = bodyField(enu, deg, pitch, roll);
                const PMatrix t = level * body;
                const PMatrix c = level * (tmc * (inverse * body + hardTruth - hm0));
                const double cross = c(0, 0) * t(1, 0) - c(1, 0) * t(0, 0);
                const double dot = c(0, 0) * t(0, 0) + c(1, 0) * t(1, 0);
                worst = std::max(worst, std::fabs(std::atan2(cross, dot)) * 180.0 / kPiD);
            }
        }
    return worst;
}

inline double maxDiff(const PMatrix &a, const PMatrix &b)
{
    double d = 0;
    for (int i = 0; i < a.rows(); ++i)
        for (int j = 0; j < a.cols(); ++j)
            d = std::max(d, std::fabs(a(i, j) - b(i, j)));
    return d;
}

} // namespace magtruth

#endif // MAGTRUTH_H
