#include "plugins/embedded/wmm2020.h"

#include "magnetics/wmmcoeffs2020.h"

#include <QDate>

#include <cmath>

namespace {

constexpr int kMaxDegree = 12;
constexpr int kSize = kMaxDegree + 1;
constexpr float kEpoch = 2020.0f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kA = 6378.137f;
constexpr float kB = 6356.7523142f;
constexpr float kRefRadius = 6371.2f;

} // namespace

float WmmDecimalYear(float date)
{
    const QDate d = QDate(1899, 12, 30).addDays(qint64(std::floor(double(date))));
    float year = float(d.year());
    year += float(d.month() - 1) / 12.0f;
    year += float(d.day() - 1) / 365.0f;
    return year;
}

void CalcMagneticField(const TWmmInput &input, TWmmResult &result)
{
    result = TWmmResult{0, 0, 0, 0, 0, 0, 0};
    const float rlat = input.Latitude * kDegToRad;
    const float rlon = input.Longitude * kDegToRad;
    const float alt = input.Altitude / 1000.0f;
    const float dt = WmmDecimalYear(input.Date) - kEpoch;

    // The coefficient tables, Schmidt semi-normalised: g(n,m) at c[m][n], h(n,m) at c[n][m-1].
    float c[kSize][kSize] = {};
    float cd[kSize][kSize] = {};
    for (const WmmCoeffRow &row : WmmCoeffs2020::kBuiltInRows) {
        const int n = int(std::lround(row.n));
        const int m = int(std::lround(row.m));
        if (n < 1 || n > kMaxDegree || m < 0 || m > n)
            continue;
        c[m][n] = float(row.g);
        cd[m][n] = float(row.gdot);
        if (m > 0) {
            c[n][m - 1] = float(row.h);
            cd[n][m - 1] = float(row.hdot);
        }
    }
    float snorm[kSize][kSize] = {}; // [n][m]
    float k[kSize][kSize] = {};     // [m][n]
    snorm[0][0] = 1.0f;
    for (int n = 1; n <= kMaxDegree; ++n) {
        snorm[n][0] = snorm[n - 1][0] * float(2 * n - 1) / float(n);
        for (int m = 1; m <= n; ++m) {
            const float j = m == 1 ? 2.0f : 1.0f;
            snorm[n][m] = snorm[n][m - 1] * std::sqrt(float(n - m + 1) * j / float(n + m));
        }
        for (int m = 0; m <= n; ++m)
            k[m][n] = float((n - 1) * (n - 1) - m * m) / float((2 * n - 1) * (2 * n - 3));
    }
    k[1][1] = 0.0f;
    for (int n = 1; n <= kMaxDegree; ++n)
        for (int m = 0; m <= n; ++m) {
            c[m][n] *= snorm[n][m];
            cd[m][n] *= snorm[n][m];
            if (m > 0) {
                c[n][m - 1] *= snorm[n][m];
                cd[n][m - 1] *= snorm[n][m];
            }
        }

    float sp[kSize], cp[kSize];
    sp[0] = 0.0f;
    cp[0] = 1.0f;
    sp[1] = std::sin(rlon);
    cp[1] = std::cos(rlon);
    for (int m = 2; m <= kMaxDegree; ++m) {
        sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
        cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
    }

    const float a2 = kA * kA, b2 = kB * kB, c2 = a2 - b2;
    const float a4 = a2 * a2, b4 = b2 * b2, c4 = a4 - b4;
    const float srlat = std::sin(rlat);
    const float crlat = std::cos(rlat);
    const float srlat2 = srlat * srlat;
    const float crlat2 = crlat * crlat;
    const float q = std::sqrt(a2 - c2 * srlat2);
    const float q1 = alt * q;
    const float q2r = (q1 + a2) / (q1 + b2);
    const float q2 = q2r * q2r;
    const float ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
    const float st = std::sqrt(std::max(0.0f, 1.0f - ct * ct));
    const float r = std::sqrt(alt * alt + 2.0f * q1 + (a4 - c4 * srlat2) / (q * q));
    const float d = std::sqrt(a2 * crlat2 + b2 * srlat2);
    const float ca = (alt + d) / r;
    const float sa = c2 * crlat * srlat / (r * d);

    const float aor = kRefRadius / r;
    float ar = aor * aor;
    float br = 0.0f, bt = 0.0f, bp = 0.0f, bpp = 0.0f;
    float p[kSize][kSize] = {};
    float dp[kSize][kSize] = {};
    float pp[kSize] = {};
    p[0][0] = 1.0f;
    pp[0] = 1.0f;
    const bool atPole = st == 0.0f;
    for (int n = 1; n <= kMaxDegree; ++n) {
        ar *= aor;
        for (int m = 0; m <= n; ++m) {
            if (n == m) {
                p[n][m] = st * p[n - 1][m - 1];
                dp[n][m] = st * dp[n - 1][m - 1] + ct * p[n - 1][m - 1];
            } else if (n == 1 && m == 0) {
                p[n][m] = ct * p[0][0];
                dp[n][m] = ct * dp[0][0] - st * p[0][0];
            } else {
                const float p2 = m > n - 2 ? 0.0f : p[n - 2][m];
                const float dp2 = m > n - 2 ? 0.0f : dp[n - 2][m];
                p[n][m] = ct * p[n - 1][m] - k[m][n] * p2;
                dp[n][m] = ct * dp[n - 1][m] - st * p[n - 1][m] - k[m][n] * dp2;
            }
            const float tcg = c[m][n] + dt * cd[m][n];
            float temp1 = tcg, temp2 = 0.0f;
            if (m > 0) {
                const float tch = c[n][m - 1] + dt * cd[n][m - 1];
                temp1 = tcg * cp[m] + tch * sp[m];
                temp2 = tcg * sp[m] - tch * cp[m];
            }
            const float par = ar * p[n][m];
            bt -= ar * temp1 * dp[n][m];
            bp += float(m) * temp2 * par;
            br += float(n + 1) * temp1 * par;
            // At a geographic pole bp / st is 0 / 0: the east part comes from P(n,1) / st.
            if (atPole && m == 1) {
                pp[n] = n == 1 ? pp[0] : ct * pp[n - 1] - k[1][n] * pp[n - 2];
                bpp += temp2 * ar * pp[n];
            }
        }
    }
    const float by = atPole ? bpp : bp / st;
    const float bx = -bt * ca - br * sa;
    const float bz = bt * sa - br * ca;

    const float bh = std::sqrt(bx * bx + by * by);
    // The quadrant counts: a field pointing south-east is not one pointing north-west, and a
    // north component of zero is a declination of +-90 deg, not a division by zero.
    result.D = std::atan2(by, bx) / kDegToRad;
    result.I = std::atan2(bz, bh) / kDegToRad;
    result.F = std::sqrt(bh * bh + bz * bz);
    const float dr = result.D * kDegToRad;
    const float ir = result.I * kDegToRad;
    result.H = std::cos(ir) * result.F;
    result.X = std::cos(dr) * std::cos(ir) * result.F;
    result.Y = std::sin(dr) * std::cos(ir) * result.F;
    result.Z = std::sin(ir) * result.F;
}
