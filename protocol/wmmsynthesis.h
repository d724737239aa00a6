#pragma once

#include <algorithm>
#include <cmath>

// The ellipsoid, reference radius and angle unit of the model in each precision. The single
// precision values are written as float literals: a double rounded to float is not always the
// float nearest the decimal, and the module's results must stay what they were.
template <typename Real>
struct WmmConstants;

template <>
struct WmmConstants<double>
{
    // One constant both ways: degrees times it are radians, radians divided by it are degrees.
    static constexpr double DegToRad = 0.0174532925199433;
    // WGS-84 semi-axes and the model's reference radius, km.
    static constexpr double A = 6378.137;
    static constexpr double B = 6356.7523142;
    static constexpr double RefRadius = 6371.2;
};

template <>
struct WmmConstants<float>
{
    static constexpr float DegToRad = 0.017453292f;
    static constexpr float A = 6378.137f;
    static constexpr float B = 6356.7523142f;
    static constexpr float RefRadius = 6371.2f;
};

// The main-field sum of the World Magnetic Model (degree 12, geodetic position on the WGS-84
// ellipsoid) over one coefficient set, in the precision of Real: the program works in double,
// the Embedded module in float as the device's own evaluation does, both on this one sum.
// A plain value, built once per coefficient set and read by any number of threads.
template <typename Real>
class WmmSynthesis
{
public:
    static constexpr int MaxDegree = 12;
    static constexpr int Size = MaxDegree + 1;
    using Constants = WmmConstants<Real>;

    // The field in the ellipsoid's frame at the place.
    struct Vector
    {
        Real north;
        Real east;
        Real down;
    };

    // Unpacks the rows (each with n, m, g, h, gdot, hdot, as a coefficient file's line) into
    // the two triangular tables and normalises them: g(n,m) at c[m][n], h(n,m) at c[n][m-1],
    // and their yearly change in cd at the same places.
    template <typename Rows>
    explicit WmmSynthesis(const Rows &rows)
    {
        for (const auto &row : rows) {
            // Only rows with 0 <= m <= n <= 12 (after truncation toward zero) have a place in the
            // tables; the test on the doubles comes first, so no value converts out of range.
            if (!(row.n > -1.0 && (row.n < Size) && row.m > -1.0 && (row.m < Size)))
                continue;
            const int n = static_cast<int>(row.n);
            const int m = static_cast<int>(row.m);
            if (m > n)
                continue;
            c[m][n] = Real(row.g);
            cd[m][n] = Real(row.gdot);
            if (m > 0) {
                c[n][m - 1] = Real(row.h);
                cd[n][m - 1] = Real(row.hdot);
            }
        }
        const Recursion &r = recursion();
        for (int n = 0; n <= MaxDegree; ++n) {
            for (int m = 0; m <= n; ++m) {
                const Real s = r.schmidt[n][m];
                c[m][n] *= s;
                cd[m][n] *= s;
                if (m > 0) {
                    c[n][m - 1] *= s;
                    cd[n][m - 1] *= s;
                }
            }
        }
    }

    // latitude and longitude in degrees, altitude in metres above the ellipsoid, dt in years
    // from the set's epoch.
    Vector field(Real latitude, Real longitude, Real altitude, Real dt) const
    {
        const Recursion &rec = recursion();
        const Real rlat = latitude * Constants::DegToRad;
        const Real rlon = longitude * Constants::DegToRad;
        const Real alt = altitude / Real(1000);

        // sin(m·λ) and cos(m·λ) by the angle-sum rule from the first pair.
        Real sp[Size];
        Real cp[Size];
        sp[0] = Real(0);
        cp[0] = Real(1);
        sp[1] = std::sin(rlon);
        cp[1] = std::cos(rlon);
        for (int m = 2; m <= MaxDegree; ++m) {
            sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
            cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
        }

        // Geodetic to geocentric: ct and st are the cosine and sine of the geocentric
        // colatitude, r the geocentric radius, ca and sa turn the spherical components back to
        // the ellipsoid.
        const Real a2 = Constants::A * Constants::A;
        const Real b2 = Constants::B * Constants::B;
        const Real c2 = a2 - b2;
        const Real a4 = a2 * a2;
        const Real b4 = b2 * b2;
        const Real c4 = a4 - b4;
        const Real srlat = std::sin(rlat);
        const Real crlat = std::cos(rlat);
        const Real srlat2 = srlat * srlat;
        const Real crlat2 = crlat * crlat;
        const Real q = std::sqrt(a2 - c2 * srlat2);
        const Real q1 = alt * q;
        const Real q2r = (q1 + a2) / (q1 + b2);
        const Real q2 = q2r * q2r;
        const Real ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
        // A rounding that puts |ct| a hair above 1 is the pole, not a square root of a negative.
        const Real st = std::sqrt(std::max(Real(0), Real(1) - ct * ct));
        const Real r = std::sqrt(alt * alt + Real(2) * q1 + (a4 - c4 * srlat2) / (q * q));
        const Real d = std::sqrt(a2 * crlat2 + b2 * srlat2);
        const Real ca = (alt + d) / r;
        const Real sa = c2 * crlat * srlat / (r * d);

        const Real aor = Constants::RefRadius / r;
        Real ar = aor * aor;
        Real br = Real(0);
        Real bt = Real(0);
        Real bp = Real(0);
        Real bpp = Real(0);

        Real p[Size][Size];  // [n][m]
        Real dp[Size][Size]; // [n][m]
        Real pp[Size];       // P(n,1)/st at the pole
        p[0][0] = Real(1);
        dp[0][0] = Real(0);
        pp[0] = Real(1);
        const bool atPole = (st == Real(0));

        for (int n = 1; n <= MaxDegree; ++n) {
            ar *= aor;
            for (int m = 0; m <= n; ++m) {
                if (n == m) {
                    p[n][m] = st * p[n - 1][m - 1];
                    dp[n][m] = st * dp[n - 1][m - 1] + ct * p[n - 1][m - 1];
                } else if (n == 1 && m == 0) {
                    p[n][m] = ct * p[0][0];
                    dp[n][m] = ct * dp[0][0] - st * p[0][0];
                } else {
                    const Real p2 = (m > n - 2) ? Real(0) : p[n - 2][m];
                    const Real dp2 = (m > n - 2) ? Real(0) : dp[n - 2][m];
                    p[n][m] = ct * p[n - 1][m] - rec.k[m][n] * p2;
                    dp[n][m] = ct * dp[n - 1][m] - st * p[n - 1][m] - rec.k[m][n] * dp2;
                }

                const Real tcg = c[m][n] + dt * cd[m][n];
                Real temp1 = tcg;
                Real temp2 = Real(0);
                if (m > 0) {
                    const Real tch = c[n][m - 1] + dt * cd[n][m - 1];
                    temp1 = tcg * cp[m] + tch * sp[m];
                    temp2 = tcg * sp[m] - tch * cp[m];
                }

                const Real par = ar * p[n][m];
                bt -= ar * temp1 * dp[n][m];
                bp += Real(m) * temp2 * par;
                br += Real(n + 1) * temp1 * par;

                // At the pole bp/st is 0/0; the east component comes from P(n,1)/st instead.
                if (atPole && m == 1) {
                    pp[n] = (n == 1) ? pp[0] : ct * pp[n - 1] - rec.k[1][n] * pp[n - 2];
                    bpp += temp2 * ar * pp[n];
                }
            }
        }

        Vector v;
        v.east = atPole ? bpp : bp / st;
        v.north = -bt * ca - br * sa;
        v.down = bt * sa - br * ca;
        return v;
    }

private:
    // Schmidt semi-normalisation factors S(n, m) and the Legendre recursion constants k(m, n);
    // they depend on nothing but the degree, so they are worked out once.
    struct Recursion
    {
        Real schmidt[Size][Size] = {}; // [n][m]
        Real k[Size][Size] = {};       // [m][n]

        Recursion()
        {
            schmidt[0][0] = Real(1);
            for (int n = 1; n <= MaxDegree; ++n) {
                schmidt[n][0] = schmidt[n - 1][0] * Real(2 * n - 1) / Real(n);
                for (int m = 1; m <= n; ++m) {
                    const Real j = (m == 1) ? Real(2) : Real(1);
                    schmidt[n][m] = schmidt[n][m - 1] * std::sqrt(Real(n - m + 1) * j / Real(n + m));
                }
            }
            for (int n = 1; n <= MaxDegree; ++n)
                for (int m = 0; m <= n; ++m)
                    k[m][n] = Real((n - 1) * (n - 1) - m * m) / Real((2 * n - 1) * (2 * n - 3));
            k[1][1] = Real(0);
        }
    };

    static const Recursion &recursion()
    {
        static const Recursion tables;
        return tables;
    }

    Real c[Size][Size] = {};
    Real cd[Size][Size] = {};
};

// The seven elements of the field from its components, in the precision of Real.
template <typename Real>
struct WmmElements
{
    Real declination;         // D, degrees, (-180, 180], east positive
    Real inclination;         // I, degrees, positive downwards
    Real totalIntensity;      // F, nT
    Real horizontalIntensity; // H, nT
    Real northComponent;      // X, nT
    Real eastComponent;       // Y, nT
    Real verticalComponent;   // Z, nT, positive downwards
};

template <typename Real>
WmmElements<Real> wmmElements(const typename WmmSynthesis<Real>::Vector &b)
{
    constexpr Real kDegToRad = WmmConstants<Real>::DegToRad;
    WmmElements<Real> e;
    const Real bh = std::sqrt(b.north * b.north + b.east * b.east);
    // The quadrant counts: a field pointing south-east is not one pointing north-west, and a
    // north component of zero is a declination of +-90 deg, not a division by zero.
    Real dec = std::atan2(b.east, b.north) / kDegToRad;
    if (dec <= Real(-180))
        dec += Real(360); // a southward field with a negative zero east part is +180 deg, not -180
    e.declination = dec;
    // atan2 rather than atan(Z/H): the same angle, and +-90 deg where the field is vertical.
    e.inclination = std::atan2(b.down, bh) / kDegToRad;
    e.totalIntensity = std::sqrt(bh * bh + b.down * b.down);

    const Real decRad = e.declination * kDegToRad;
    const Real incRad = e.inclination * kDegToRad;
    e.northComponent = e.totalIntensity * std::cos(decRad) * std::cos(incRad);
    e.horizontalIntensity = e.totalIntensity * std::cos(incRad);
    e.eastComponent = e.horizontalIntensity * std::sin(decRad);
    e.verticalComponent = e.totalIntensity * std::sin(incRad);
    return e;
}

// The model's time: year + (month - 1)/12 + (day - 1)/365, so 1 January is the whole year.
// Worked in doubles: no calendar number, however wild, can overflow an int here.
inline double wmmDecimalYear(int year, int month, int day)
{
    return double(year) + (double(month) - 1.0) / 12.0 + (double(day) - 1.0) / 365.0;
}
