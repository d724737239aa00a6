#ifndef MAGTRUTH_H
#define MAGTRUTH_H

// Synthetic truth for the calibration tests: the model field at a site, turned through known
// attitudes and distorted by a known soft-iron matrix and hard-iron offset (raw = Tm^-1 x body
// + Hm0). The rotations are written from their definitions, not taken from the code under test.

#include "params/pwmmcalculator.h"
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

// Fixed 3 x 3 and 3 x 1 arithmetic for the loops that turn a field through thousands of
// attitudes: each product summed term by term in PMatrix's order, so the values are PMatrix's
// to the last bit, without a heap allocation per temporary.
struct M3
{
    double a[3][3] = {};
};

struct V3
{
    double a[3] = {};
};

inline M3 operator*(const M3 &x, const M3 &y)
{
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += x.a[i][k] * y.a[k][j];
            r.a[i][j] = sum;
        }
    return r;
}

inline V3 operator*(const M3 &x, const V3 &y)
{
    V3 r;
    for (int i = 0; i < 3; ++i) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k)
            sum += x.a[i][k] * y.a[k];
        r.a[i] = sum;
    }
    return r;
}

inline V3 operator+(V3 x, const V3 &y)
{
    for (int i = 0; i < 3; ++i)
        x.a[i] += y.a[i];
    return x;
}

inline V3 operator-(V3 x, const V3 &y)
{
    for (int i = 0; i < 3; ++i)
        x.a[i] -= y.a[i];
    return x;
}

inline M3 transposed(const M3 &x)
{
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.a[i][j] = x.a[j][i];
    return r;
}

inline M3 toM3(const PMatrix &p)
{
    M3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.a[i][j] = p(i, j);
    return r;
}

inline V3 toV3(const PMatrix &p)
{
    return V3{{p(0, 0), p(1, 0), p(2, 0)}};
}

inline PMatrix toPMatrix(const M3 &x)
{
    PMatrix m(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i, j) = x.a[i][j];
    return m;
}

// The elementary rotations as the attitude convention defines them: pitch about x, roll
// about y, heading about z (z up).
inline M3 rotX3(double p)
{
    return M3{{{1, 0, 0}, {0, std::cos(p), -std::sin(p)}, {0, std::sin(p), std::cos(p)}}};
}

inline M3 rotY3(double r)
{
    return M3{{{std::cos(r), 0, std::sin(r)}, {0, 1, 0}, {-std::sin(r), 0, std::cos(r)}}};
}

inline M3 heading3(double psi)
{
    return M3{{{std::cos(psi), std::sin(psi), 0}, {-std::sin(psi), std::cos(psi), 0}, {0, 0, 1}}};
}

inline PMatrix rotX(double p)
{
    return toPMatrix(rotX3(p));
}

inline PMatrix rotY(double r)
{
    return toPMatrix(rotY3(r));
}

inline PMatrix headingMatrix(double psi)
{
    return toPMatrix(heading3(psi));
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
inline PMatrix modelEnuOf(const PParam &p)
{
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

inline PMatrix modelEnu()
{
    PParam p;
    putSite(p);
    return modelEnuOf(p);
}

// The field in the body frame of a device at the given heading, pitch and roll (degrees): the
// attitude's direction cosines (heading about z, then pitch about x, roll about y) turn body
// axes into east, north, up, so their transpose turns the field back.
inline V3 bodyField(const V3 &enu, double headingDeg, double pitchDeg, double rollDeg)
{
    const M3 c = heading3(rad(headingDeg)) * rotX3(rad(pitchDeg)) * rotY3(rad(rollDeg));
    return transposed(c) * enu;
}

inline PMatrix bodyField(const PMatrix &enu, double headingDeg, double pitchDeg, double rollDeg)
{
    const V3 b = bodyField(toV3(enu), headingDeg, pitchDeg, rollDeg);
    return vec3(b.a[0], b.a[1], b.a[2]);
}

// The largest heading error, in degrees, that a calibration leaves on a device turned through
// a whole circle at each of the given pitches and rolls (every pair): each heading's raw field,
// distorted by the true soft and hard iron and corrected by the calibration, against the true
// field, both levelled with the true pitch and roll and compared in the horizontal plane.
inline double worstHeadingError(const PMatrix &tmc, const PMatrix &hm0, const PMatrix &softTruth,
                                const PMatrix &hardTruth, const PMatrix &enu, std::initializer_list<double> tiltsDeg = {0.0})
{
    const M3 inverse = toM3(softTruth.inverted()), correction = toM3(tmc);
    const V3 hard = toV3(hardTruth), offset = toV3(hm0), field = toV3(enu);
    double worst = 0.0;
    for (double pitch : tiltsDeg)
        for (double roll : tiltsDeg) {
            const M3 level = rotX3(rad(pitch)) * rotY3(rad(roll));
            for (int deg = 0; deg < 360; ++deg) {
                const V3 body = bodyField(field, deg, pitch, roll);
                const V3 t = level * body;
                const V3 c = level * (correction * (inverse * body + hard - offset));
                const double cross = c.a[0] * t.a[1] - c.a[1] * t.a[0];
                const double dot = c.a[0] * t.a[0] + c.a[1] * t.a[1];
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
