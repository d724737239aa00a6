// The 3D and VG3D fits of one position and the near-level grading they share.
#include "magnetics/magneticfits3d.h"

#include "magnetics/magneticfits.h"
#include "support/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr double kGravity = 9.8106;
constexpr double kCrossTermThreshold = 1e-10;
constexpr double kDefaultLevelLimitDeg = 20.0;
constexpr double kThirdPi = 1.0471975511965976;
// Relative size below which an eigenvalue spread or an eigenvector divisor counts as zero.
constexpr double kRelativeZero = 1e-12;
constexpr double kHeadingStepDone = 1e-6;
constexpr int kMaxRefinementSteps = 50;
// Samples whose heading, pitch and roll all stay within this of the first sample's were taken
// in one attitude: the offset and the matrix cannot be told apart then.
constexpr double kOneAttitudeDeg = 1.0;
constexpr int kVgUnknowns = 13;
// Readings further from the others than this share of the total field, as well as six robust
// standard deviations, are set aside as wild (wildReadings).
constexpr double kWildFloorShare = 0.01;
// Standard deviations of the corrected upward component by which the model's upward field must
// stand clear of zero for its sign to tell a field turned upside down.
constexpr double kSignSigmas = 3.0;
// Standard deviations of the heading error that the VG3D scatter grade stands for.
constexpr double kVgBoundSigmas = 3.0;
constexpr double kMadToSigma = 1.4826;

using Mat3 = double[3][3];

// Normal equations of a small linear least-squares problem, accumulated row by row, so that
// a long run never holds its design matrix.
class NormalSums
{
public:
    explicit NormalSums(int k) : m_k(k), m_n(size_t(k) * size_t(k), 0.0), m_r(size_t(k), 0.0) {}

    void add(const double *row, double rhs)
    {
        for (int i = 0; i < m_k; ++i) {
            const double ri = row[i];
            double *ni = &m_n[size_t(i) * size_t(m_k)];
            for (int j = i; j < m_k; ++j)
                ni[j] += ri * row[j];
            m_r[size_t(i)] += ri * rhs;
        }
    }

    // False (x zero) when the normal matrix is singular to working precision.
    bool solve(std::vector<double> &x) const
    {
        PMatrix rhs(m_k, 1), solution;
        for (int i = 0; i < m_k; ++i)
            rhs(i, 0) = m_r[size_t(i)];
        x.assign(size_t(m_k), 0.0);
        if (!solveNormalEquations(normal(), rhs, solution))
            return false;
        for (int i = 0; i < m_k; ++i)
            x[size_t(i)] = solution(i, 0);
        return true;
    }

    // The normal matrix as it stands.
    PMatrix normal() const
    {
        PMatrix normal(m_k, m_k);
        for (int i = 0; i < m_k; ++i)
            for (int j = i; j < m_k; ++j) {
                normal(i, j) = m_n[size_t(i) * size_t(m_k) + size_t(j)];
                normal(j, i) = normal(i, j);
            }
        return normal;
    }

private:
    int m_k;
    std::vector<double> m_n;
    std::vector<double> m_r;
};

void mul3(const Mat3 a, const double v[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i][0] * v[0] + a[i][1] * v[1] + a[i][2] * v[2];
}

PMatrix toPMatrix(const Mat3 a)
{
    PMatrix m(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m(i, j) = a[i][j];
    return m;
}

void fromPMatrix(const PMatrix &m, Mat3 a)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = m(i, j);
}

// The levelling matrix Rx(p) x Ry(r), the same as the device's direction cosines at heading 0.
void levelling(double p, double r, Mat3 l)
{
    const double cp = std::cos(p), sp = std::sin(p), cr = std::cos(r), sr = std::sin(r);
    l[0][0] = cr;
    l[0][1] = 0.0;
    l[0][2] = sr;
    l[1][0] = sr * sp;
    l[1][1] = cp;
    l[1][2] = -cr * sp;
    l[2][0] = -cp * sr;
    l[2][1] = sp;
    l[2][2] = cp * cr;
}

QList<double> minusMean(const QList<double> &list)
{
    double sum = 0.0;
    for (double v : list)
        sum += v;
    const double mean = list.isEmpty() ? 0.0 : sum / double(list.size());
    QList<double> out;
    out.reserve(list.size());
    for (double v : list)
        out.append(v - mean);
    return out;
}

// Half the spread of a list, the extremes starting at -1e6 and 1e6 as the device's own tools do.
double halfSpread(const QList<double> &list)
{
    double lo = 1e6, hi = -1e6;
    for (double v : list) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return std::fabs(hi - lo) / 2.0;
}

// The grade from the last near-level run that covered all four horizontal quadrants: samples
// whose pitch and roll (radians) both stay strictly within the limit form a run, a sample
// outside it ends the run and clears the quadrant counters. The quadrants are those of
// (qx, qy), zero counting as non-negative; the horizontal magnitudes are those of (hx, hy).
// False, nothing written, when no run covered all four.
bool gradeLevelRun(const QList<double> &pitch, const QList<double> &roll, const std::vector<double> &qx,
                   const std::vector<double> &qy, const std::vector<double> &hx, const std::vector<double> &hy,
                   const LevelGradeInput &grade, double &fieldHalfSpread, double &headingErrorDeg,
                   double &headingAccuracy, quint8 &code)
{
    const double lim = degToRad(grade.levelLimitDeg ? double(grade.levelLimitDeg) : kDefaultLevelLimitDeg);
    int counts[4] = {0, 0, 0, 0};
    int runStart = 0;
    int candidateEnd = -1;
    int candidateStart = 0;
    for (int j = 0; j < pitch.size(); ++j) {
        if (!(std::fabs(pitch[j]) < lim && std::fabs(roll[j]) < lim)) {
            std::fill(counts, counts + 4, 0);
            runStart = j + 1;
            continue;
        }
        const size_t k = size_t(j);
        const int q = qx[k] >= 0 ? (qy[k] >= 0 ? 0 : 3) : (qy[k] >= 0 ? 1 : 2);
        ++counts[q];
        if (counts[0] && counts[1] && counts[2] && counts[3]) {
            candidateStart = runStart;
            candidateEnd = j;
        }
    }
    if (candidateEnd < 0)
        return false;
    QList<double> level;
    level.reserve(candidateEnd - candidateStart + 1);
    for (int j = candidateStart; j <= candidateEnd; ++j)
        level.append(std::hypot(hx[size_t(j)], hy[size_t(j)]));
    double lo, mean, hi;
    hFilterStats(level, grade.filterTimeConstant, grade.sampleInterval, true, lo, mean, hi);
    fieldHalfSpread = (hi - lo) / 2.0;
    headingErrorDeg = radToDeg(fieldHalfSpread / mean);
    gradeAccuracy(headingErrorDeg, headingAccuracy, code);
    return true;
}

// The corrected samples of a result, in the body frame and levelled with each sample's own
// pitch and roll (radians), with the raw and corrected magnitudes.
struct Corrected
{
    std::vector<double> cx, cy, cz;         // body frame
    std::vector<double> hx, hy, up;         // levelled
    QList<double> rawR, corrR;
};

Corrected correctSamples(const QList<double> &x, const QList<double> &y, const QList<double> &z,
                         const QList<double> &pitchRad, const QList<double> &rollRad, const Mat3 t, const double h0[3])
{
    const size_t n = size_t(x.size());
    Corrected s;
    for (std::vector<double> *v : {&s.cx, &s.cy, &s.cz, &s.hx, &s.hy, &s.up})
        v->resize(n);
    s.rawR.reserve(qsizetype(n));
    s.corrR.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        const qsizetype q = qsizetype(i);
        const double d[3] = {x[q] - h0[0], y[q] - h0[1], z[q] - h0[2]};
        double c[3], l[3];
        mul3(t, d, c);
        Mat3 lm;
        levelling(pitchRad[q], rollRad[q], lm);
        mul3(lm, c, l);
        s.cx[i] = c[0];
        s.cy[i] = c[1];
        s.cz[i] = c[2];
        s.hx[i] = l[0];
        s.hy[i] = l[1];
        s.up[i] = l[2];
        s.rawR.append(std::sqrt(x[q] * x[q] + y[q] * y[q] + z[q] * z[q]));
        s.corrR.append(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    }
    return s;
}

// The samples corrected by a fit's result, and the residual lists and the spread of the
// corrected magnitudes it gives back.
template <typename Result>
Corrected correctResult(const QList<double> &x, const QList<double> &y, const QList<double> &z,
                        const QList<double> &pitchRad, const QList<double> &rollRad, Result &out)
{
    Mat3 t;
    fromPMatrix(out.Tm_c, t);
    const double h0[3] = {out.Hm0(0, 0), out.Hm0(1, 0), out.Hm0(2, 0)};
    Corrected s = correctSamples(x, y, z, pitchRad, rollRad, t, h0);
    out.rawRadiusResiduals = minusMean(s.rawR);
    out.corrRadiusResiduals = minusMean(s.corrR);
    out.fieldHalfSpread = halfSpread(out.corrRadiusResiduals);
    return s;
}

// Each sample's error as far as it shows without a heading reference: its corrected
// magnitude against the model's total field and, where the model's upward field is known,
// its levelled upward component against that. The grade and the wild-reading rule weigh the
// same error, so that a reading off along the vertical alone is as wild as one off in size.
QList<double> sampleErrors(const Corrected &s, double total, double up)
{
    const bool upKnown = std::isfinite(up);
    QList<double> errors;
    errors.reserve(qsizetype(s.up.size()));
    for (size_t i = 0; i < s.up.size(); ++i)
        errors.append(std::hypot(s.corrR[qsizetype(i)] - total, upKnown ? s.up[i] - up : 0.0));
    return errors;
}

// What every sample says of the result. The grade takes the worst sample's error as if it all
// lay across the horizontal field: it turns the heading by asin(error / H) at most, and by 90
// degrees or more once it reaches H. A magnetometer axis wired backwards keeps every
// magnitude, and a fit of positive scales can only turn the field about: the corrected
// field's mean upward component then has the wrong sign. That sign is told when the model's
// upward field stands clear of the corrected upward component's own scatter; near the
// magnetic equator it may not be, and the result cannot be checked for a mirrored axis.
SampleJudgement judgeCorrectedSamples(const Corrected &s, const QList<double> &errors, double up, double horizontal)
{
    SampleJudgement j;
    const size_t n = s.up.size();
    if (n == 0)
        return j;
    double upSum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        upSum += s.up[i];
        const double e = errors[qsizetype(i)];
        // A NaN error is the worst.
        if (!(e <= j.worstError))
            j.worstError = e;
    }
    j.meanUp = upSum / double(n);
    double squares = 0.0;
    for (double u : s.up)
        squares += (u - j.meanUp) * (u - j.meanUp);
    j.upScatter = n > 1 ? std::sqrt(squares / double(n - 1)) : 0.0;
    j.signTold = std::isfinite(up) && std::fabs(up) > kSignSigmas * j.upScatter;
    j.reversed = j.signTold && j.meanUp * up < 0.0;
    const double ratio = j.worstError / horizontal;
    j.headingErrorDeg = ratio < 1.0 ? radToDeg(std::asin(ratio)) : (std::isnan(ratio) ? ratio : 90.0);
    return j;
}

// Of two heading errors the worse; NaN is the worst.
double worseError(double a, double b)
{
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : std::max(a, b);
}

// A heading error taken into the spread the word grades weigh: the error across the
// horizontal field that turns a heading so far.
void takeHeadingError(double errorDeg, double horizontal, double &fieldHalfSpread)
{
    const double across = errorDeg < 90.0 ? horizontal * std::sin(degToRad(errorDeg)) : horizontal;
    fieldHalfSpread = std::isnan(errorDeg) ? errorDeg : std::max(fieldHalfSpread, across);
}

// The grade of a 3D fit stands on the worse of the near-level run (when there was one) and
// of every sample: the spread the word grades weigh and the heading error both.
void takeSampleJudgement(const SampleJudgement &j, bool levelRun, double &fieldHalfSpread, double &headingErrorDeg,
                         double &headingAccuracy, quint8 &code)
{
    fieldHalfSpread = std::isnan(j.worstError) ? j.worstError : std::max(fieldHalfSpread, j.worstError);
    headingErrorDeg = levelRun ? worseError(headingErrorDeg, j.headingErrorDeg) : j.headingErrorDeg;
    if (levelRun)
        gradeAccuracy(headingErrorDeg, headingAccuracy, code);
}

// The largest tilt, in degrees, of pitch or roll that a sample reached.
double reachedTiltDeg(const QList<double> &pitchRad, const QList<double> &rollRad)
{
    double most = 0.0;
    for (qsizetype i = 0; i < pitchRad.size(); ++i)
        most = std::max({most, std::fabs(pitchRad[i]), std::fabs(rollRad[i])});
    return radToDeg(most);
}

// The largest standard deviation, over the attitudes the grade vouches for (pitch and roll 0
// and kClaimedTiltDeg either way, every tenth degree of heading), of the corrected field's
// component across the horizontal field, for unknowns with covariance `covariance`; `across`
// gives, for an attitude's direction cosines, the gradient of that component by the unknowns.
template <typename Gradient>
double worstAcrossDeviation(const PMatrix &covariance, int unknowns, Gradient across)
{
    double worst = 0.0;
    for (double p : {-kClaimedTiltDeg, 0.0, kClaimedTiltDeg})
        for (double r : {-kClaimedTiltDeg, 0.0, kClaimedTiltDeg})
            for (int h = 0; h < 36; ++h) {
                const double angles[3] = {10.0 * h, p, r};
                PMatrix cm(3, 3);
                anglesToMatrix(angles, cm);
                double g[kVgUnknowns] = {};
                across(cm, g);
                double v = 0.0;
                for (int k = 0; k < unknowns; ++k)
                    for (int l = 0; l < unknowns; ++l)
                        v += g[k] * covariance(k, l) * g[l];
                worst = std::max(worst, v);
            }
    return std::sqrt(worst);
}

// What a 3D result may turn a heading by at the tilts the device is used at, judged from the
// tilts the run reached. The samples tell the result's error through their magnitudes and
// their levelled upward components against the model; an error of the result is affine in the
// field, b = (I + G) c + e taking a corrected reading c back to the true field b, so those
// twelve unknowns, fitted to what the samples tell, give the error at any attitude: the turn
// of the heading they make there, and the scatter of their fit across the horizontal field
// (kVgBoundSigmas standard deviations). Tilts the run did not reach widen that scatter as far
// as the samples leave them open; the rotation about the vertical, which only tilting shows,
// is unbounded in a run that never tilts. Infinite when the samples do not tell the twelve.
double tiltHeadingErrorDeg(const Corrected &s, const QList<double> &pitchRad, const QList<double> &rollRad,
                           int distinct, double total, double up, double horizontal)
{
    constexpr int k = 12;
    const size_t n = s.up.size();
    const double infinite = std::numeric_limits<double>::infinity();
    const int freedom = 2 * distinct - k;
    if (freedom <= 0 || !(total > 0.0) || !std::isfinite(up))
        return infinite;
    // In units of the total field, so that the unknowns' columns are alike in size.
    const double u = up / total;
    std::vector<double> p(size_t(k), 0.0);
    // Each sample's upward direction in the body frame: the levelling matrix's last row.
    std::vector<std::array<double, 3>> ups(n);
    for (size_t i = 0; i < n; ++i) {
        Mat3 l;
        levelling(pitchRad[qsizetype(i)], rollRad[qsizetype(i)], l);
        ups[i] = {l[2][0], l[2][1], l[2][2]};
    }
    PMatrix normal;
    double squares = 0.0;
    // Gauss-Newton: the upward component is linear in the unknowns, the magnitude nearly so.
    for (int iteration = 0; iteration < 8; ++iteration) {
        NormalSums sums(k);
        squares = 0.0;
        double stepSize = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double c[3] = {s.cx[i] / total, s.cy[i] / total, s.cz[i] / total};
            double b[3];
            for (int r = 0; r < 3; ++r)
                b[r] = c[r] + p[size_t(3 * r)] * c[0] + p[size_t(3 * r + 1)] * c[1] + p[size_t(3 * r + 2)] * c[2]
                       + p[size_t(9 + r)];
            const double size = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            const double *gi = ups[i].data();
            const double residuals[2] = {size - 1.0, gi[0] * b[0] + gi[1] * b[1] + gi[2] * b[2] - u};
            const double along[2][3] = {{b[0] / size, b[1] / size, b[2] / size}, {gi[0], gi[1], gi[2]}};
            for (int o = 0; o < 2; ++o) {
                double row[k];
                for (int r = 0; r < 3; ++r) {
                    for (int l = 0; l < 3; ++l)
                        row[3 * r + l] = along[o][r] * c[l];
                    row[9 + r] = along[o][r];
                }
                sums.add(row, -residuals[o]);
                squares += residuals[o] * residuals[o];
            }
        }
        std::vector<double> step;
        if (!sums.solve(step))
            return infinite;
        for (int a = 0; a < k; ++a) {
            p[size_t(a)] += step[size_t(a)];
            stepSize = std::max(stepSize, std::fabs(step[size_t(a)]));
        }
        normal = sums.normal();
        if (stepSize < 1e-10)
            break;
    }
    // A reading repeated is one measurement: the scatter's degrees of freedom are those of the
    // distinct readings, and the normal matrix, which counts every repeat, is scaled back to
    // them (the mean square per equation, times 2d / (2d - 12), times n / d).
    const double sigma2 = squares / double(freedom);
    PMatrix identity(k, k), covariance;
    identity.setIdentity();
    if (!solveNormalEquations(normal, identity, covariance))
        return infinite;
    // The result's reading at an attitude is c = A (b - e), A = (I + G)^-1, with b the model's
    // field there.
    Mat3 ig;
    for (int r = 0; r < 3; ++r)
        for (int l = 0; l < 3; ++l)
            ig[r][l] = (r == l ? 1.0 : 0.0) + p[size_t(3 * r + l)];
    const PMatrix aInverse = toPMatrix(ig).inverted();
    Mat3 a;
    fromPMatrix(aInverse, a);
    if (!allFinite(aInverse) || aInverse.determinant() == 0.0)
        return infinite;
    const double field[3] = {0.0, horizontal / total, u};
    double worstTurn = 0.0;
    auto reading = [&](const PMatrix &cm, double c[3]) {
        double b[3];
        for (int j = 0; j < 3; ++j)
            b[j] = cm(0, j) * field[0] + cm(1, j) * field[1] + cm(2, j) * field[2] - p[size_t(9 + j)];
        mul3(a, b, c);
    };
    const double deviation = worstAcrossDeviation(covariance, k, [&](const PMatrix &cm, double *grad) {
        double c[3], w[3];
        reading(cm, c);
        for (int j = 0; j < 3; ++j)
            w[j] = cm(j, 0) * c[0] + cm(j, 1) * c[1] + cm(j, 2) * c[2];
        // The heading the result gives there against the model's north.
        worstTurn = std::max(worstTurn, std::fabs(std::atan2(w[0], w[1])));
        // The east component's gradient: d c = -A (dG c + de), seen along east in the body.
        double q[3];
        for (int j = 0; j < 3; ++j)
            q[j] = a[0][j] * cm(0, 0) + a[1][j] * cm(0, 1) + a[2][j] * cm(0, 2);
        for (int j = 0; j < 3; ++j) {
            for (int l = 0; l < 3; ++l)
                grad[3 * j + l] = q[j] * c[l];
            grad[9 + j] = q[j];
        }
    });
    const double spread = kVgBoundSigmas * std::sqrt(sigma2) * deviation / (horizontal / total);
    if (!std::isfinite(spread))
        return infinite;
    return radToDeg(std::min(worstTurn + spread, kPi));
}

bool sameLengths(qsizetype n, std::initializer_list<const QList<double> *> lists)
{
    for (const QList<double> *l : lists)
        if (l->size() != n || !allFinite(*l))
            return false;
    return true;
}

// --- principal frame of the centred quadric --------------------------------------------------------

int dominantIndex(const double v[3])
{
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(v[i]) > std::fabs(v[k]))
            k = i;
    return k;
}

// The rows of r become the eigenvectors of Q = [[u0 u3 u5] [u3 u1 u4] [u5 u4 u2]], each in the
// row of its largest component. False when the closed form does not give three separate
// directions: equal eigenvalues, a vanishing divisor, two vectors along one axis.
bool eigenFrame(const double u[6], Mat3 r)
{
    const double p2 = -(u[0] + u[1] + u[2]);
    const double p1 = u[0] * u[1] + u[0] * u[2] + u[1] * u[2] - u[3] * u[3] - u[4] * u[4] - u[5] * u[5];
    const double p0 = u[2] * u[3] * u[3] + u[0] * u[4] * u[4] + u[1] * u[5] * u[5] - u[0] * u[1] * u[2]
                      - 2.0 * u[3] * u[4] * u[5];
    const double scale = std::max({std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2]), std::fabs(u[3]),
                                   std::fabs(u[4]), std::fabs(u[5])});
    const double qc = (p2 * p2 / 3.0 - p1) / 3.0;
    // The square root of qc is the spread of the eigenvalues: none to speak of, no axes.
    if (!(qc > 0.0) || std::sqrt(qc) <= kRelativeZero * scale)
        return false;
    const double cube = p2 / 3.0;
    double arg = (p0 + 2.0 * cube * cube * cube - p1 * p2 / 3.0) / (2.0 * std::pow(qc, 1.5));
    // Rounding can carry the argument a hair past 1 for nearly equal eigenvalues.
    arg = std::clamp(arg, -1.0, 1.0);
    const double phi = std::acos(arg);
    const double sq = std::sqrt(qc);
    const double lambda[3] = {-2.0 * sq * std::cos(phi / 3.0) - cube, 2.0 * sq * std::cos(phi / 3.0 + kThirdPi) - cube,
                              2.0 * sq * std::cos(phi / 3.0 - kThirdPi) - cube};
    const double tiny = kRelativeZero * scale;
    double vectors[3][3];
    int used[3] = {-1, -1, -1};
    for (int e = 0; e < 3; ++e) {
        const double l = lambda[e];
        const double d0 = u[0] - l;
        if (std::fabs(d0) <= tiny)
            return false;
        const double t = u[3] / d0;
        const double d1 = (u[1] - l) - t * u[3];
        if (std::fabs(d1) <= tiny)
            return false;
        const double ey = -(u[4] - u[5] * t) / d1;
        const double ex = -(ey * u[3] + u[5]) / d0;
        vectors[e][0] = ex;
        vectors[e][1] = ey;
        vectors[e][2] = 1.0;
        const int k = dominantIndex(vectors[e]);
        for (int f = 0; f < e; ++f)
            if (used[f] == k)
                return false;
        used[e] = k;
    }
    for (int e = 0; e < 3; ++e) {
        const double *v = vectors[e];
        const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (!(len > 0.0) || !std::isfinite(len))
            return false;
        for (int j = 0; j < 3; ++j)
            r[used[e]][j] = v[j] / len;
    }
    return true;
}

int principalFrame(const double u[6], Mat3 r)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = i == j ? 1.0 : 0.0;
    const bool fxy = std::fabs(u[3]) >= kCrossTermThreshold;
    const bool fyz = std::fabs(u[4]) >= kCrossTermThreshold;
    const bool fzx = std::fabs(u[5]) >= kCrossTermThreshold;
    const int count = int(fxy) + int(fyz) + int(fzx);
    if (count == 0)
        return RotationIdentity;
    if (count == 1) {
        // The one-argument arc tangent: equal diagonal terms give +-45 degrees.
        double theta;
        int a, b, path;
        double sign;
        if (fxy) {
            theta = std::atan(2.0 * u[3] / (u[0] - u[1])) / 2.0;
            a = 0, b = 1, sign = 1.0, path = RotationXY;
        } else if (fyz) {
            theta = std::atan(2.0 * u[4] / (u[1] - u[2])) / 2.0;
            a = 1, b = 2, sign = 1.0, path = RotationYZ;
        } else {
            theta = std::atan(2.0 * u[5] / (u[2] - u[0])) / 2.0;
            a = 0, b = 2, sign = -1.0, path = RotationZX;
        }
        const double c = std::cos(theta), s = std::sin(theta);
        r[a][a] = c;
        r[a][b] = sign * s;
        r[b][a] = -sign * s;
        r[b][b] = c;
        return path;
    }
    // Two cross terms or three: the eigenvectors; where their closed form breaks down the
    // axes are taken as they are.
    Mat3 e;
    if (!eigenFrame(u, e))
        return RotationIdentity;
    std::memcpy(r, e, sizeof(Mat3));
    return RotationEigen;
}

} // namespace

// --- 3D ---------------------------------------------------------------------------------------------------

namespace {

// The general quadric a0 x^2 + a1 y^2 + a2 z^2 + 2 a3 xy + 2 a4 yz + 2 a5 zx + 2 a6 x + 2 a7 y +
// 2 a8 z = F^2 through the samples: whether it is a real ellipsoid, and its centre. False when
// the samples leave it open (all in one plane, too few).
bool fitQuadric(const QList<double> &x, const QList<double> &y, const QList<double> &z, double f2, bool &valid,
                double centre[3])
{
    NormalSums quadric(9);
    for (qsizetype i = 0; i < x.size(); ++i) {
        const double xi = x[i], yi = y[i], zi = z[i];
        const double row[9] = {xi * xi, yi * yi, zi * zi, 2 * xi * yi, 2 * yi * zi, 2 * zi * xi, 2 * xi, 2 * yi, 2 * zi};
        quadric.add(row, f2);
    }
    std::vector<double> a;
    if (!quadric.solve(a))
        return false;
    PMatrix q3(3, 3), q4(4, 4);
    const double qv[3][3] = {{a[0], a[3], a[5]}, {a[3], a[1], a[4]}, {a[5], a[4], a[2]}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            q3(i, j) = qv[i][j];
            q4(i, j) = qv[i][j];
        }
        q4(i, 3) = a[size_t(6 + i)];
        q4(3, i) = a[size_t(6 + i)];
    }
    q4(3, 3) = -f2;
    const double i1 = a[0] + a[1] + a[2];
    const double i2 = a[0] * a[1] + a[0] * a[2] + a[1] * a[2] - a[3] * a[3] - a[4] * a[4] - a[5] * a[5];
    const double i3 = 2 * a[3] * a[4] * a[5] + a[0] * a[1] * a[2] - a[0] * a[4] * a[4] - a[1] * a[5] * a[5]
                      - a[2] * a[3] * a[3];
    valid = i2 > 0 && i1 * i3 > 0 && q4.determinant() < 0;
    const PMatrix o = q3.inverted() * column3(-a[6], -a[7], -a[8]);
    for (int i = 0; i < 3; ++i)
        centre[i] = o(i, 0);
    return true;
}

// The soft iron W = R' S R that maps the samples about the centre o onto a sphere: the centred
// quadric, its principal frame R and the axes S in it. False when a stage has nothing to fit.
bool fitSoftIron(const QList<double> &x, const QList<double> &y, const QList<double> &z, double f2, const double o[3],
                 Mat3 w, int &rotationPath)
{
    const qsizetype n = x.size();
    NormalSums centred(6);
    for (qsizetype i = 0; i < n; ++i) {
        const double xi = x[i] - o[0], yi = y[i] - o[1], zi = z[i] - o[2];
        const double row[6] = {xi * xi, yi * yi, zi * zi, 2 * xi * yi, 2 * yi * zi, 2 * zi * xi};
        centred.add(row, f2);
    }
    std::vector<double> u;
    if (!centred.solve(u))
        return false;
    Mat3 r;
    rotationPath = principalFrame(u.data(), r);
    NormalSums axes(3);
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double sr[3];
        mul3(r, s, sr);
        const double row[3] = {sr[0] * sr[0], sr[1] * sr[1], sr[2] * sr[2]};
        axes.add(row, f2);
    }
    std::vector<double> k;
    if (!axes.solve(k))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 3; ++m)
                sum += r[m][i] * std::sqrt(std::fabs(k[size_t(m)])) * r[m][j];
            w[i][j] = sum;
        }
    return true;
}

// The misalignment A, rows of unit length and a positive determinant, that makes the
// component of the corrected field W (m - o) along gravity the same for every sample (pitch
// and roll in radians). False when the samples do not determine it.
bool fitMisalignment(const QList<double> &x, const QList<double> &y, const QList<double> &z, const double o[3],
                     const Mat3 w, const QList<double> &pitch, const QList<double> &roll, PMatrix &am)
{
    NormalSums tilt(9);
    for (qsizetype i = 0; i < x.size(); ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double c[3];
        mul3(w, s, c);
        const double p = pitch[i], ro = roll[i];
        const double gx = -kGravity * std::cos(p) * std::sin(ro);
        const double gy = kGravity * std::sin(p);
        const double gz = kGravity * std::cos(p) * std::cos(ro);
        const double row[9] = {-gx * c[1], -gx * c[2], -gy * c[0], -gy * c[1], -gy * c[2],
                               -gz * c[0], -gz * c[1], -gz * c[2], 1.0};
        tilt.add(row, gx * c[0]);
    }
    std::vector<double> sv;
    if (!tilt.solve(sv))
        return false;
    am = PMatrix(3, 3);
    const double av[9] = {1.0, sv[0], sv[1], sv[2], sv[3], sv[4], sv[5], sv[6], sv[7]};
    for (int i = 0; i < 9; ++i)
        am(i / 3, i % 3) = av[i];
    if (am.determinant() < 0)
        am = am * -1.0;
    for (int i = 0; i < 3; ++i) {
        const double len = std::sqrt(am(i, 0) * am(i, 0) + am(i, 1) * am(i, 1) + am(i, 2) * am(i, 2));
        for (int j = 0; j < 3; ++j)
            am(i, j) /= len;
    }
    return true;
}

// The 3D result: the ellipsoid's centre as Hm0, and the misalignment times the soft iron,
// scaled to the reference total intensity on average, as Tm_c; fitValid says whether the
// quadric was a real ellipsoid. False when a stage has nothing to fit or the result is not
// finite.
bool fitEllipsoid(const QList<double> &x, const QList<double> &y, const QList<double> &z, double refFieldT,
                  Fit3DResult &out)
{
    const double f2 = refFieldT * refFieldT;
    double o[3];
    Mat3 w;
    PMatrix am;
    if (!fitQuadric(x, y, z, f2, out.fitValid, o) || !fitSoftIron(x, y, z, f2, o, w, out.rotationPath)
        || !fitMisalignment(x, y, z, o, w, out.pitch, out.roll, am))
        return false;
    PMatrix tmc = am * toPMatrix(w);
    Mat3 t;
    fromPMatrix(tmc, t);
    double sum = 0.0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double c[3];
        mul3(t, s, c);
        sum += std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    out.Tm_c = tmc * (refFieldT / (sum / double(x.size())));
    out.Hm0 = column3(o[0], o[1], o[2]);
    return allFinite(out.Tm_c) && allFinite(out.Hm0);
}

// The grade of a 3D result: the near-level run, every sample, and the tilts the device is
// used at.
void grade3D(const Corrected &s, const QList<double> &errors, int distinct, double refFieldT, double refFieldH,
             const LevelGradeInput &grade, Fit3DResult &out)
{
    out.zoneReliable = gradeLevelRun(out.pitch, out.roll, s.cx, s.cy, s.hx, s.hy, grade, out.fieldHalfSpread,
                                     out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
    out.samples = judgeCorrectedSamples(s, errors, grade.verticalUp, refFieldH);
    takeSampleJudgement(out.samples, out.zoneReliable, out.fieldHalfSpread, out.headingErrorDeg,
                        out.headingAccuracy, out.accuracyCode);
    out.reachedTiltDeg = reachedTiltDeg(out.pitch, out.roll);
    // Without the model's upward field the samples tell the turn about the vertical not at all.
    if (!out.fitValid || !std::isfinite(grade.verticalUp))
        return;
    out.tiltErrorDeg = tiltHeadingErrorDeg(s, out.pitch, out.roll, distinct, refFieldT, grade.verticalUp, refFieldH);
    out.headingErrorDeg = worseError(out.headingErrorDeg, out.tiltErrorDeg);
    takeHeadingError(out.tiltErrorDeg, refFieldH, out.fieldHalfSpread);
    if (out.zoneReliable)
        gradeAccuracy(out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
}

bool fit3DPass(const QList<double> &pitchDeg, const QList<double> &rollDeg, const QList<double> &x,
               const QList<double> &y, const QList<double> &z, double refFieldT, double refFieldH,
               const LevelGradeInput &grade, Fit3DResult &out, QList<double> &errors)
{
    out = Fit3DResult();
    const qsizetype n = x.size();
    if (n == 0 || !sameLengths(n, {&pitchDeg, &rollDeg, &x, &y, &z}) || !std::isfinite(refFieldT)
        || !std::isfinite(refFieldH)) {
        out.rangeCheckFailed = n == 0;
        return false;
    }
    for (qsizetype i = 0; i < n; ++i) {
        out.pitch.append(degToRad(pitchDeg[i]));
        out.roll.append(degToRad(rollDeg[i]));
    }
    // Coverage: half the horizontal field along every axis; equality passes.
    out.shortAxis = shortFieldAxis({&x, &y, &z}, refFieldH / 2.0, &out.axisRange);
    if (out.shortAxis >= 0) {
        out.rangeCheckFailed = true;
        return false;
    }
    // Fit.
    if (!fitEllipsoid(x, y, z, refFieldT, out)) {
        out.fitValid = false;
        return false;
    }
    const Corrected s = correctResult(x, y, z, out.pitch, out.roll, out);
    out.accuracyCode = out.fitValid ? 255 : 0;
    errors = sampleErrors(s, refFieldT, grade.verticalUp);
    // Grade.
    grade3D(s, errors, distinctReadings({&pitchDeg, &rollDeg, &x, &y, &z}), refFieldT, refFieldH, grade, out);
    return true;
}

QList<double> without(const QList<double> &list, const QList<int> &drop)
{
    QList<double> out;
    out.reserve(list.size() - drop.size());
    int d = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (d < drop.size() && drop[d] == i) {
            ++d;
            continue;
        }
        out.append(list[i]);
    }
    return out;
}

} // namespace

bool fit3D(const QList<double> &pitchDeg, const QList<double> &rollDeg, const QList<double> &x,
           const QList<double> &y, const QList<double> &z, double refFieldT, double refFieldH,
           const LevelGradeInput &grade, Fit3DResult &out)
{
    QList<double> errors;
    const bool ok = fit3DPass(pitchDeg, rollDeg, x, y, z, refFieldT, refFieldH, grade, out, errors);
    if (!ok || !out.fitValid)
        return ok;
    // Set aside: a wild reading bends the whole fit, and is left out of it.
    const QList<int> wild = wildReadings(errors, kWildFloorShare * refFieldT);
    if (wild.isEmpty())
        return ok;
    // The attitudes, as the residuals, are those of the samples the result stands on.
    const bool again = fit3DPass(without(pitchDeg, wild), without(rollDeg, wild), without(x, wild), without(y, wild),
                                 without(z, wild), refFieldT, refFieldH, grade, out, errors);
    out.setAside = int(wild.size());
    return again;
}

// --- VG3D -----------------------------------------------------------------------------------------------

bool buildVg3dNormalEquations(double theta, const Vg3dSums &sums, const double reference[3], Vg3dSystem &system)
{
    const double e = reference[0], nn = reference[1];
    const double yv[3] = {e * std::cos(theta) + nn * std::sin(theta), -e * std::sin(theta) + nn * std::cos(theta),
                          reference[2]};
    const double uv[3] = {-yv[1], yv[0], 0.0};
    constexpr int n = kVgUnknowns;
    double rhs[n];
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double weight = (a == 12 ? uv[k] : 1.0) * (b == 12 ? uv[k] : 1.0);
                v += weight * sums.s[k][a][b];
            }
            system.normal[a][b] = v;
        }
        double r = 0.0;
        if (a < 12) {
            for (int k = 0; k < 3; ++k)
                r += yv[k] * sums.t[k][a];
        } else {
            for (int k = 0; k < 3; ++k)
                r += yv[k] * uv[k];
            r *= sums.t[0][12];
        }
        rhs[a] = r;
    }
    std::memset(system.solution, 0, sizeof(system.solution));
    std::memset(system.work, 0, sizeof(system.work));
    // The regressors range from a direction cosine to a cosine times the field: the system is
    // scaled to a unit diagonal first, so that the pivots measure dependence, not units.
    double d[n], scaled[n][n], scaledRhs[n], y[n];
    for (int a = 0; a < n; ++a) {
        if (!(system.normal[a][a] > 0.0) || !std::isfinite(system.normal[a][a]))
            return false;
        d[a] = std::sqrt(system.normal[a][a]);
    }
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b)
            scaled[a][b] = system.normal[a][b] / (d[a] * d[b]);
        scaledRhs[a] = rhs[a] / d[a];
    }
    if (!solveLdlt(n, &scaled[0][0], scaledRhs, &system.work[0][0], y))
        return false;
    for (int a = 0; a < n; ++a) {
        const double v = y[a] / d[a];
        if (!std::isfinite(v)) {
            std::memset(system.solution, 0, sizeof(system.solution));
            return false;
        }
        system.solution[a] = v;
    }
    return true;
}


namespace {

// The samples of a VG3D fit and the model field they are fitted against.
struct VgSamples
{
    const QList<double> &heading, &pitch, &roll, &x, &y, &z;
    const double *reference;
    qsizetype size() const { return x.size(); }
    void cosines(qsizetype i, PMatrix &cm) const
    {
        const double angles[3] = {heading[i], pitch[i], roll[i]};
        anglesToMatrix(angles, cm);
    }
};

// The reference rotated by the heading offset theta.
void rotatedReference(const double reference[3], double theta, double yv[3])
{
    yv[0] = reference[0] * std::cos(theta) + reference[1] * std::sin(theta);
    yv[1] = -reference[0] * std::sin(theta) + reference[1] * std::cos(theta);
    yv[2] = reference[2];
}

// Coverage before the fit, the 3D fit's rule. The nine elements of W and the offset b are told
// apart only by a field that changes along every body axis: along an axis whose field stays
// nearly the same, that axis's column of W and b's share of it move together, and a device
// only nudged on the table gives any offset the solver likes with residuals as small as the
// truth's. Half the horizontal field on every axis is what a turn through the headings with
// some tilt gives. A device that kept one attitude tells the offset and the matrix not apart.
bool vgCovered(const VgSamples &in, FitVG3DResult &out)
{
    out.shortAxis = shortFieldAxis({&in.x, &in.y, &in.z}, std::hypot(in.reference[0], in.reference[1]) / 2.0,
                                   &out.axisRange);
    if (out.shortAxis >= 0) {
        out.rangeCheckFailed = true;
        return false;
    }
    for (qsizetype i = 1; i < in.size(); ++i)
        if (std::fabs(unwrapDeg(in.heading[i], in.heading[0]) - in.heading[0]) > kOneAttitudeDeg
            || std::fabs(in.pitch[i] - in.pitch[0]) > kOneAttitudeDeg
            || std::fabs(in.roll[i] - in.roll[0]) > kOneAttitudeDeg)
            return true;
    return false;
}

// The least-squares sums of every sample, made once for every trial offset.
std::unique_ptr<Vg3dSums> vgSums(const VgSamples &in)
{
    auto sums = std::make_unique<Vg3dSums>();
    std::memset(sums.get(), 0, sizeof(Vg3dSums));
    PMatrix cm(3, 3);
    for (qsizetype i = 0; i < in.size(); ++i) {
        in.cosines(i, cm);
        const double m[3] = {in.x[i], in.y[i], in.z[i]};
        for (int k = 0; k < 3; ++k) {
            double v[kVgUnknowns];
            for (int j = 0; j < 3; ++j) {
                const double c = cm(k, j);
                for (int l = 0; l < 3; ++l)
                    v[3 * j + l] = c * m[l];
                v[9 + j] = c;
            }
            v[12] = k < 2 ? 1.0 : 0.0;
            for (int a = 0; a < kVgUnknowns; ++a) {
                sums->t[k][a] += v[a];
                for (int b = a; b < kVgUnknowns; ++b)
                    sums->s[k][a][b] += v[a] * v[b];
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < kVgUnknowns; ++a)
            for (int b = 0; b < a; ++b)
                sums->s[k][a][b] = sums->s[k][b][a];
    return sums;
}

// Refines the heading offset from theta until its step is below kHeadingStepDone. False when a
// solve fails or the steps do not settle within their cap; steps counts the solves.
bool refineOffset(double &theta, const Vg3dSums &sums, const double reference[3], Vg3dSystem &system, int &steps)
{
    steps = 0;
    while (steps < kMaxRefinementSteps) {
        ++steps;
        if (!buildVg3dNormalEquations(theta, sums, reference, system))
            return false;
        const double delta = system.solution[12];
        theta += delta;
        if (std::fabs(delta) < kHeadingStepDone)
            return true;
    }
    return false;
}

// The sum of the squared residuals of every sample and axis for the unknowns of `system` at
// the offset theta, and the residual of each raw axis (the field the result expects there
// against the reading), when asked for.
double vgResidualSquares(const VgSamples &in, double theta, const double *xs, QList<double> *rawResiduals = nullptr)
{
    double yv[3];
    rotatedReference(in.reference, theta, yv);
    Mat3 w, wi;
    for (int i = 0; i < 9; ++i)
        w[i / 3][i % 3] = xs[i];
    if (rawResiduals)
        fromPMatrix(toPMatrix(w).inverted(), wi);
    double squares = 0.0;
    PMatrix cm(3, 3);
    for (qsizetype i = 0; i < in.size(); ++i) {
        in.cosines(i, cm);
        const double m[3] = {in.x[i], in.y[i], in.z[i]};
        double c[3];
        mul3(w, m, c);
        for (int j = 0; j < 3; ++j)
            c[j] += xs[9 + j];
        for (int k = 0; k < 3; ++k) {
            const double r = cm(k, 0) * c[0] + cm(k, 1) * c[1] + cm(k, 2) * c[2] - yv[k];
            squares += r * r;
        }
        if (rawResiduals) {
            // The body field the model gives at the sample's attitude, the raw field the result
            // expects there (W^-1 (body - b)), against the reading.
            double body[3], raw[3];
            for (int j = 0; j < 3; ++j)
                body[j] = cm(0, j) * yv[0] + cm(1, j) * yv[1] + cm(2, j) * yv[2] - xs[9 + j];
            mul3(wi, body, raw);
            for (int j = 0; j < 3; ++j)
                rawResiduals[j].append(std::fabs(m[j] - raw[j]));
        }
    }
    return squares;
}

// The heading offset between the device's heading and the model: the start between the
// extreme steps of four trials, refined; and refined again from half a turn away, where a
// field with little vertical component fits nearly as well with the matrix negated, and where
// the start, between two trials that moved half a turn apart, may have led. The offset whose
// fit leaves the smaller residual is kept, with its solve in out.system.
bool searchHeadingOffset(const VgSamples &in, const Vg3dSums &sums, FitVG3DResult &out)
{
    const double trials[4] = {0.0, kHalfPi, kPi, -kHalfPi};
    double moved[4], step[4];
    for (int i = 0; i < 4; ++i) {
        if (!buildVg3dNormalEquations(trials[i], sums, in.reference, out.system))
            return false;
        step[i] = out.system.solution[12];
        moved[i] = trials[i] + step[i];
    }
    int lo = 0, hi = 0;
    for (int i = 1; i < 4; ++i) {
        if (step[i] < step[lo])
            lo = i;
        if (step[i] > step[hi])
            hi = i;
    }
    double theta = std::atan2(std::sin(moved[lo]) + std::sin(moved[hi]), std::cos(moved[lo]) + std::cos(moved[hi]));
    const bool settled = refineOffset(theta, sums, in.reference, out.system, out.refinementSteps);
    double other = theta + kPi;
    int otherSteps = 0;
    auto turned = std::make_unique<Vg3dSystem>();
    if (refineOffset(other, sums, in.reference, *turned, otherSteps)
        && (!settled
            || vgResidualSquares(in, other, turned->solution) < vgResidualSquares(in, theta, out.system.solution))) {
        theta = other;
        out.system = *turned;
    } else if (!settled) {
        return false;
    }
    out.headingOffset = theta;
    return true;
}

// W and the offset from the solve; false when W is singular or the offset not finite.
bool vgResult(FitVG3DResult &out)
{
    const double *xs = out.system.solution;
    PMatrix w(3, 3);
    for (int i = 0; i < 9; ++i)
        w(i / 3, i % 3) = xs[i];
    const double det = w.determinant();
    if (!std::isfinite(det) || det == 0.0)
        return false;
    out.Tm_c = w;
    out.Hm0 = (w.inverted() * column3(xs[9], xs[10], xs[11])) * -1.0;
    out.mirrored = det < 0.0;
    return allFinite(out.Hm0);
}

// Coverage once more, now that the fit tells the noise. The range of an axis grows with the
// noise of its samples as well as with the turns: at 300 nT a level turn and one rolled 8
// degrees span 5300 nT along the vertical axis, 2900 of them the roll's, and pass a rule on the
// raw range that the same turns at 100 nT fail. The samples' own scatter about the fitted
// field along each raw axis (sigma) says how far the noise alone reaches: the largest of n
// Gaussian values lies some sqrt(2 ln n) sigma out, at either end. That much of each range is
// taken off before it is held against half the horizontal field. The device's attitudes are
// what W and b are told apart by; a range the noise made tells nothing.
bool vgCoveredBeyondNoise(const VgSamples &in, FitVG3DResult &out, double &residualSquares)
{
    QList<double> rawResiduals[3];
    residualSquares = vgResidualSquares(in, out.headingOffset, out.system.solution, rawResiduals);
    const double horizontal = std::hypot(in.reference[0], in.reference[1]);
    const double reach = 2.0 * std::sqrt(2.0 * std::log(double(std::max<qsizetype>(in.size(), 2))));
    const QList<const QList<double> *> axes = {&in.x, &in.y, &in.z};
    for (int j = 0; j < 3; ++j) {
        // The scatter from the median residual, which a wild reading does not move.
        const double allowance = reach * kMadToSigma * finiteMedian(rawResiduals[j]);
        const double range = std::fabs(listMax(*axes[j]) - listMin(*axes[j])) - allowance;
        if (!(range >= horizontal / 2.0)) {
            out.shortAxis = j;
            out.axisRange = std::max(range, 0.0);
            out.noiseAllowance = allowance;
            out.rangeCheckFailed = true;
            return false;
        }
    }
    return true;
}

// The heading error the fit's scatter may leave. The unknowns' covariance is sigma^2 N^-1, N
// the normal matrix of the last solve and sigma^2 the residual's mean square over its degrees
// of freedom. A reading repeated is one measurement, not many: the degrees of freedom are
// those of the distinct readings (three equations each, 13 unknowns), and N, which counts
// every repeat, is scaled back to them. The heading error at an attitude is the corrected
// field's error across the horizontal field, linear in W and b; its largest standard
// deviation over the attitudes the grade vouches for, tilts the run did not reach as well as
// those it did, times kVgBoundSigmas, is what the scatter may leave.
double vgSpreadErrorDeg(const VgSamples &in, const FitVG3DResult &out, double residualSquares)
{
    const qsizetype n = in.size();
    const int freedom = 3 * out.distinctReadings - kVgUnknowns;
    PMatrix normal(kVgUnknowns, kVgUnknowns), identity(kVgUnknowns, kVgUnknowns), covariance;
    identity.setIdentity();
    for (int a = 0; a < kVgUnknowns; ++a)
        for (int b = 0; b < kVgUnknowns; ++b)
            normal(a, b) = out.system.normal[a][b];
    if (freedom <= 0 || !solveNormalEquations(normal, identity, covariance))
        return std::numeric_limits<double>::infinity();
    const double sigma2 = residualSquares / (3.0 * double(n)) * (3.0 * out.distinctReadings) / double(freedom)
                          * (double(n) / double(out.distinctReadings));
    const double horizontal = std::hypot(in.reference[0], in.reference[1]);
    double yv[3];
    rotatedReference(in.reference, out.headingOffset, yv);
    const double across[3] = {-yv[1] / horizontal, yv[0] / horizontal, 0.0};
    Mat3 wi;
    fromPMatrix(out.Tm_c.inverted(), wi);
    const double deviation = worstAcrossDeviation(covariance, kVgUnknowns, [&](const PMatrix &cm, double *g) {
        double a[3], body[3], raw[3];
        for (int j = 0; j < 3; ++j) {
            a[j] = cm(0, j) * across[0] + cm(1, j) * across[1] + cm(2, j) * across[2];
            body[j] = cm(0, j) * yv[0] + cm(1, j) * yv[1] + cm(2, j) * yv[2];
        }
        mul3(wi, body, raw);
        for (int j = 0; j < 3; ++j) {
            for (int l = 0; l < 3; ++l)
                g[3 * j + l] = a[j] * raw[l];
            g[9 + j] = a[j];
        }
    });
    return radToDeg(kVgBoundSigmas * std::sqrt(sigma2) * deviation / horizontal);
}

// The grade of a VG3D result: the near-level run, every sample, and the scatter.
void gradeVG3D(const Corrected &s, const QList<double> &errors, const QList<double> &pitchRad,
               const QList<double> &rollRad, const double reference[3], const LevelGradeInput &grade,
               FitVG3DResult &out)
{
    const double horizontal = std::hypot(reference[0], reference[1]);
    out.reachedTiltDeg = reachedTiltDeg(pitchRad, rollRad);
    out.zoneReliable = gradeLevelRun(pitchRad, rollRad, s.cx, s.cy, s.hx, s.hy, grade, out.fieldHalfSpread,
                                     out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
    out.samples = judgeCorrectedSamples(s, errors, reference[2], horizontal);
    takeSampleJudgement(out.samples, out.zoneReliable, out.fieldHalfSpread, out.headingErrorDeg, out.headingAccuracy,
                        out.accuracyCode);
    out.headingErrorDeg = worseError(out.headingErrorDeg, out.spreadErrorDeg);
    takeHeadingError(out.spreadErrorDeg, horizontal, out.fieldHalfSpread);
    if (out.zoneReliable)
        gradeAccuracy(out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
}

double vgTotal(const double reference[3])
{
    return std::sqrt(reference[0] * reference[0] + reference[1] * reference[1] + reference[2] * reference[2]);
}

bool fitVG3DPass(const VgSamples &in, const LevelGradeInput &grade, FitVG3DResult &out, QList<double> &errors)
{
    out = FitVG3DResult();
    out.Tm_c = PMatrix(3, 3);
    out.Hm0 = PMatrix(3, 1);
    const qsizetype n = in.size();
    if (n == 0 || !sameLengths(n, {&in.heading, &in.pitch, &in.roll, &in.x, &in.y, &in.z})
        || !std::isfinite(in.reference[0]) || !std::isfinite(in.reference[1]) || !std::isfinite(in.reference[2]))
        return false;
    // Coverage.
    if (!vgCovered(in, out))
        return false;
    // Fit.
    const std::unique_ptr<Vg3dSums> sums = vgSums(in);
    if (!searchHeadingOffset(in, *sums, out) || !vgResult(out))
        return false;
    QList<double> pitchRad, rollRad;
    for (qsizetype i = 0; i < n; ++i) {
        pitchRad.append(degToRad(in.pitch[i]));
        rollRad.append(degToRad(in.roll[i]));
    }
    const Corrected s = correctResult(in.x, in.y, in.z, pitchRad, rollRad, out);
    out.fitValid = true;
    out.accuracyCode = 255;
    errors = sampleErrors(s, vgTotal(in.reference), in.reference[2]);
    // Coverage beyond the noise.
    double residualSquares = 0.0;
    if (!vgCoveredBeyondNoise(in, out, residualSquares)) {
        out.fitValid = false;
        return false;
    }
    // Grade.
    out.distinctReadings = distinctReadings({&in.heading, &in.pitch, &in.roll, &in.x, &in.y, &in.z});
    out.spreadErrorDeg = vgSpreadErrorDeg(in, out, residualSquares);
    gradeVG3D(s, errors, pitchRad, rollRad, in.reference, grade, out);
    return true;
}

} // namespace

bool fitVG3D(const QList<double> &headingDeg, const QList<double> &pitchDeg, const QList<double> &rollDeg,
             const QList<double> &x, const QList<double> &y, const QList<double> &z, const double reference[3],
             const LevelGradeInput &grade, FitVG3DResult &out)
{
    QList<double> errors;
    const bool ok = fitVG3DPass({headingDeg, pitchDeg, rollDeg, x, y, z, reference}, grade, out, errors);
    if (!ok || !out.fitValid)
        return ok;
    // Set aside, as in the 3D fit: a wild reading is left out and the fit made again.
    const QList<int> wild = wildReadings(errors, kWildFloorShare * vgTotal(reference));
    if (wild.isEmpty())
        return ok;
    const QList<double> h = without(headingDeg, wild), p = without(pitchDeg, wild), r = without(rollDeg, wild),
                        wx = without(x, wild), wy = without(y, wild), wz = without(z, wild);
    const bool again = fitVG3DPass({h, p, r, wx, wy, wz, reference}, grade, out, errors);
    out.setAside = int(wild.size());
    return again;
}
