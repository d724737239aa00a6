#include "magnetics/pwmmcalculator.h"

#include <QMutexLocker>

#include <cmath>

namespace {

constexpr int kMaxDegree = 12;
constexpr int kSize = kMaxDegree + 1;

// One constant both ways: degrees times it are radians, radians divided by it are degrees.
constexpr double kDegToRad = 0.0174532925199433;

// WGS-84 semi-axes and the model's reference radius, km.
constexpr double kA = 6378.137;
constexpr double kB = 6356.7523142;
constexpr double kRefRadius = 6371.2;
constexpr double kA2 = kA * kA;
constexpr double kB2 = kB * kB;
constexpr double kC2 = kA2 - kB2;
constexpr double kA4 = kA2 * kA2;
constexpr double kB4 = kB2 * kB2;
constexpr double kC4 = kA4 - kB4;

// Schmidt semi-normalisation factors S(n, m) and the Legendre recursion constants k(m, n);
// they depend on nothing but the degree, so they are worked out once.
struct Recursion
{
    double schmidt[kSize][kSize] = {}; // [n][m]
    double k[kSize][kSize] = {};       // [m][n]

    Recursion()
    {
        schmidt[0][0] = 1.0;
        for (int n = 1; n <= kMaxDegree; ++n) {
            schmidt[n][0] = schmidt[n - 1][0] * (2.0 * n - 1.0) / n;
            for (int m = 1; m <= n; ++m) {
                const double j = (m == 1) ? 2.0 : 1.0;
                schmidt[n][m] = schmidt[n][m - 1] * std::sqrt((n - m + 1.0) * j / (n + m));
            }
        }
        for (int n = 1; n <= kMaxDegree; ++n)
            for (int m = 0; m <= n; ++m)
                k[m][n] = (double((n - 1) * (n - 1)) - double(m * m)) / double((2 * n - 1) * (2 * n - 3));
        k[1][1] = 0.0;
    }
};

const Recursion &recursion()
{
    static const Recursion tables;
    return tables;
}

} // namespace

// The coefficient set unpacked into the two triangular tables and normalised: g(n,m) at
// c[m][n], h(n,m) at c[n][m-1], and their yearly change in cd at the same places.
struct PWmmCalculator::Model
{
    double epoch = 0.0;
    double c[kSize][kSize] = {};
    double cd[kSize][kSize] = {};

    explicit Model(const WmmCoeffs2020 &set)
        : epoch(set.epoch)
    {
        for (const WmmCoeffRow &row : set.rows) {
            // Only rows with 0 <= m <= n <= 12 (after truncation toward zero) have a place in the
            // tables; the test on the doubles comes first, so no value converts out of range.
            if (!(row.n > -1.0 && row.n < kSize && row.m > -1.0 && row.m < kSize))
                continue;
            const int n = static_cast<int>(row.n);
            const int m = static_cast<int>(row.m);
            if (m > n)
                continue;
            c[m][n] = row.g;
            cd[m][n] = row.gdot;
            if (m > 0) {
                c[n][m - 1] = row.h;
                cd[n][m - 1] = row.hdot;
            }
        }
        const Recursion &r = recursion();
        for (int n = 0; n <= kMaxDegree; ++n) {
            for (int m = 0; m <= n; ++m) {
                const double s = r.schmidt[n][m];
                c[m][n] *= s;
                cd[m][n] *= s;
                if (m > 0) {
                    c[n][m - 1] *= s;
                    cd[n][m - 1] *= s;
                }
            }
        }
    }
};

PWmmCalculator::PWmmCalculator()
    : m_coeffs(WmmCoeffs2020::builtIn())
    , m_model(std::make_shared<const Model>(m_coeffs))
{
}

PWmmCalculator::~PWmmCalculator() = default;

PWmmCalculator *PWmmCalculator::instance()
{
    // Never destroyed: callers may still ask for it while the process winds down.
    static PWmmCalculator *const calculator = new PWmmCalculator;
    return calculator;
}

void PWmmCalculator::setLatitude(double degrees)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.latitude = degrees;
}

void PWmmCalculator::setLongitude(double degrees)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.longitude = degrees;
}

void PWmmCalculator::setAltitude(double metres)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.altitude = metres;
}

void PWmmCalculator::setYear(int year)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.year = year;
}

void PWmmCalculator::setMonth(int month)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.month = month;
}

void PWmmCalculator::setDay(int day)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.day = day;
}

void PWmmCalculator::setInputs(double latitude, double longitude, double altitude, int year, int month,
                               int day)
{
    QMutexLocker lock(&m_mutex);
    m_inputs.latitude = latitude;
    m_inputs.longitude = longitude;
    m_inputs.altitude = altitude;
    m_inputs.year = year;
    m_inputs.month = month;
    m_inputs.day = day;
    m_outputs = Field();
}

void PWmmCalculator::calculate()
{
    Inputs inputs;
    {
        QMutexLocker lock(&m_mutex);
        inputs = m_inputs;
    }
    const Field field = evaluate(inputs);
    QMutexLocker lock(&m_mutex);
    m_outputs = field;
}

PWmmCalculator::Field PWmmCalculator::lastField() const
{
    QMutexLocker lock(&m_mutex);
    return m_outputs;
}

double PWmmCalculator::declination() const
{
    return lastField().declination;
}

double PWmmCalculator::inclination() const
{
    return lastField().inclination;
}

double PWmmCalculator::totalIntensity() const
{
    return lastField().totalIntensity;
}

double PWmmCalculator::horizontalIntensity() const
{
    return lastField().horizontalIntensity;
}

double PWmmCalculator::northComponent() const
{
    return lastField().northComponent;
}

double PWmmCalculator::eastComponent() const
{
    return lastField().eastComponent;
}

double PWmmCalculator::verticalComponent() const
{
    return lastField().verticalComponent;
}

PWmmCalculator::Field PWmmCalculator::evaluate(const Inputs &inputs) const
{
    std::shared_ptr<const Model> model;
    {
        QMutexLocker lock(&m_mutex);
        model = m_model;
    }
    return synthesize(inputs, *model);
}

bool PWmmCalculator::loadCoeffs(const QString &path, QString *error)
{
    WmmCoeffs2020 loaded;
    if (!loaded.readCofFile(path, error))
        return false;
    QMutexLocker lock(&m_mutex);
    installLocked(loaded);
    return true;
}

void PWmmCalculator::resetCoeffs()
{
    QMutexLocker lock(&m_mutex);
    WmmCoeffs2020 set = WmmCoeffs2020::builtIn();
    set.epochText = m_coeffs.epochText;
    set.modelName = m_coeffs.modelName;
    set.dateText = m_coeffs.dateText;
    installLocked(set);
}

WmmCoeffs2020 PWmmCalculator::coeffs() const
{
    QMutexLocker lock(&m_mutex);
    return m_coeffs;
}

void PWmmCalculator::installLocked(const WmmCoeffs2020 &set)
{
    m_coeffs = set;
    m_model = std::make_shared<const Model>(m_coeffs);
}

double PWmmCalculator::decimalYear(int year, int month, int day)
{
    // Worked in doubles: no calendar number, however wild, can overflow an int here.
    return double(year) + (double(month) - 1.0) / 12.0 + (double(day) - 1.0) / 365.0;
}

PWmmCalculator::Field PWmmCalculator::synthesize(const Inputs &inputs, const Model &model)
{
    const Recursion &rec = recursion();

    const double rlat = inputs.latitude * kDegToRad;
    const double rlon = inputs.longitude * kDegToRad;
    const double alt = inputs.altitude / 1000.0;
    const double dt = decimalYear(inputs.year, inputs.month, inputs.day) - model.epoch;

    // sin(m·λ) and cos(m·λ) by the angle-sum rule from the first pair.
    double sp[kSize];
    double cp[kSize];
    sp[0] = 0.0;
    cp[0] = 1.0;
    sp[1] = std::sin(rlon);
    cp[1] = std::cos(rlon);
    for (int m = 2; m <= kMaxDegree; ++m) {
        sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
        cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
    }

    // Geodetic to geocentric: ct and st are the cosine and sine of the geocentric colatitude,
    // r the geocentric radius, ca and sa turn the spherical components back to the ellipsoid.
    const double srlat = std::sin(rlat);
    const double crlat = std::cos(rlat);
    const double srlat2 = srlat * srlat;
    const double crlat2 = crlat * crlat;
    const double q = std::sqrt(kA2 - kC2 * srlat2);
    const double q1 = alt * q;
    const double q2 = ((q1 + kA2) / (q1 + kB2)) * ((q1 + kA2) / (q1 + kB2));
    const double ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
    const double st = std::sqrt(1.0 - ct * ct);
    const double r = std::sqrt(alt * alt + 2.0 * q1 + (kA4 - kC4 * srlat2) / (q * q));
    const double d = std::sqrt(kA2 * crlat2 + kB2 * srlat2);
    const double ca = (alt + d) / r;
    const double sa = kC2 * crlat * srlat / (r * d);

    const double aor = kRefRadius / r;
    double ar = aor * aor;
    double br = 0.0;
    double bt = 0.0;
    double bp = 0.0;
    double bpp = 0.0;

    double p[kSize][kSize];  // [n][m]
    double dp[kSize][kSize]; // [n][m]
    double pp[kSize];        // P(n,1)/st at the pole
    p[0][0] = 1.0;
    dp[0][0] = 0.0;
    pp[0] = 1.0;
    const bool atPole = (st == 0.0);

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
                const double p2 = (m > n - 2) ? 0.0 : p[n - 2][m];
                const double dp2 = (m > n - 2) ? 0.0 : dp[n - 2][m];
                p[n][m] = ct * p[n - 1][m] - rec.k[m][n] * p2;
                dp[n][m] = ct * dp[n - 1][m] - st * p[n - 1][m] - rec.k[m][n] * dp2;
            }

            const double tcg = model.c[m][n] + dt * model.cd[m][n];
            double temp1;
            double temp2;
            if (m == 0) {
                temp1 = tcg;
                temp2 = 0.0;
            } else {
                const double tch = model.c[n][m - 1] + dt * model.cd[n][m - 1];
                temp1 = tcg * cp[m] + tch * sp[m];
                temp2 = tcg * sp[m] - tch * cp[m];
            }

            const double par = ar * p[n][m];
            bt -= ar * temp1 * dp[n][m];
            bp += m * temp2 * par;
            br += (n + 1) * temp1 * par;

            // At the pole bp/st is 0/0; the east component comes from P(n,1)/st instead.
            if (atPole && m == 1) {
                pp[n] = (n == 1) ? pp[0] : ct * pp[n - 1] - rec.k[1][n] * pp[n - 2];
                bpp += temp2 * ar * pp[n];
            }
        }
    }

    const double by = atPole ? bpp : bp / st;
    const double bx = -bt * ca - br * sa;
    const double bz = bt * sa - br * ca;

    Field field;
    const double bh = std::sqrt(bx * bx + by * by);
    double dec = std::atan2(by, bx) / kDegToRad;
    if (dec <= -180.0)
        dec += 360.0; // a southward field with a negative zero east part is +180°, not -180°
    field.declination = dec;
    // atan2 rather than atan(bz/bh): the same angle, and ±90° where the field is vertical.
    field.inclination = std::atan2(bz, bh) / kDegToRad;
    field.totalIntensity = std::sqrt(bh * bh + bz * bz);

    const double decRad = field.declination * kDegToRad;
    const double incRad = field.inclination * kDegToRad;
    field.northComponent = field.totalIntensity * std::cos(decRad) * std::cos(incRad);
    field.horizontalIntensity = field.totalIntensity * std::cos(incRad);
    field.eastComponent = field.horizontalIntensity * std::sin(decRad);
    field.verticalComponent = field.totalIntensity * std::sin(incRad);
    return field;
}
