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
// A model field whose upward component is below this share of its total cannot tell a field
// turned upside down from the noise.
constexpr double kReversedShare = 0.05;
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
        PMatrix normal(m_k, m_k), rhs(m_k, 1), solution;
        for (int i = 0; i < m_k; ++i) {
            for (int j = i; j < m_k; ++j) {
                normal(i, j) = m_n[size_t(i) * size_t(m_k) + size_t(j)];
                normal(j, i) = normal(i, j);
            }
            rhs(i, 0) = m_r[size_t(i)];
        }
        x.assign(size_t(m_k), 0.0);
        if (!solveNormalEquations(normal, rhs, solution))
            return false;
        for (int i = 0; i < m_k; ++i)
            x[size_t(i)] = solution(i, 0);
        return true;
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

// What every sample says of the result. The corrected field's magnitude is compared with the
// model's total field and, levelled with the sample's own pitch and roll, its upward component
// with the model's: the two are the part of a sample's error vector that shows without a
// heading reference. The grade takes the worst sample's, as if it all lay across the
// horizontal field: it turns the heading by asin(error / H) at most, and by 90 degrees or more
// once it reaches H. A corrected field whose mean upward component has the wrong sign points
// the wrong way (a magnetometer axis wired backwards keeps every magnitude, and a fit of
// positive scales can only turn it about).
SampleJudgement judgeCorrectedSamples(const QList<double> &pitchRad, const QList<double> &rollRad,
                                      const std::vector<double> &cx, const std::vector<double> &cy,
                                      const std::vector<double> &cz, double total, double up, double horizontal)
{
    SampleJudgement j;
    const size_t n = cx.size();
    if (n == 0)
        return j;
    const bool upKnown = std::isfinite(up);
    double upSum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double c[3] = {cx[i], cy[i], cz[i]};
        Mat3 l;
        levelling(pitchRad[qsizetype(i)], rollRad[qsizetype(i)], l);
        const double levelUp = l[2][0] * c[0] + l[2][1] * c[1] + l[2][2] * c[2];
        upSum += levelUp;
        const double magnitude = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) - total;
        const double vertical = upKnown ? levelUp - up : 0.0;
        const double e = std::hypot(magnitude, vertical);
        // A NaN error is the worst.
        if (!(e <= j.worstError))
            j.worstError = e;
    }
    j.meanUp = upSum / double(n);
    j.reversed = upKnown && std::fabs(up) >= kReversedShare * total && j.meanUp * up < 0.0;
    const double ratio = j.worstError / horizontal;
    j.headingErrorDeg = ratio < 1.0 ? radToDeg(std::asin(ratio)) : (std::isnan(ratio) ? ratio : 90.0);
    return j;
}

// Of two heading errors the worse; NaN is the worst.
double worseError(double a, double b)
{
    return std::isnan(a) || std::isnan(b) ? std::numeric_limits<double>::quiet_NaN() : std::max(a, b);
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

bool fit3DPass(const QList<double> &pitchDeg, const QList<double> &rollDeg, const QList<double> &x,
               const QList<double> &y, const QList<double> &z, double refFieldT, double refFieldH,
               const LevelGradeInput &grade, Fit3DResult &out)
{
    out = Fit3DResult();
    const qsizetype n = x.size();
    if (n == 0 || !sameLengths(n, {&pitchDeg, &rollDeg, &x, &y, &z}) || !std::isfinite(refFieldT)
        || !std::isfinite(refFieldH)) {
        out.rangeCheckFailed = n == 0;
        return false;
    }
    // 1. Units.
    for (qsizetype i = 0; i < n; ++i) {
        out.pitch.append(degToRad(pitchDeg[i]));
        out.roll.append(degToRad(rollDeg[i]));
    }
    // 2. Range check: equality passes.
    out.shortAxis = shortFieldAxis({&x, &y, &z}, refFieldH / 2.0, &out.axisRange);
    if (out.shortAxis >= 0) {
        out.rangeCheckFailed = true;
        return false;
    }
    const double f2 = refFieldT * refFieldT;

    // 3. Quadric a0 x^2 + a1 y^2 + a2 z^2 + 2 a3 xy + 2 a4 yz + 2 a5 zx + 2 a6 x + 2 a7 y + 2 a8 z = F^2.
    NormalSums quadric(9);
    for (qsizetype i = 0; i < n; ++i) {
        const double xi = x[i], yi = y[i], zi = z[i];
        const double row[9] = {xi * xi, yi * yi, zi * zi, 2 * xi * yi, 2 * yi * zi, 2 * zi * xi, 2 * xi, 2 * yi, 2 * zi};
        quadric.add(row, f2);
    }
    std::vector<double> a;
    // Samples in one plane (or too few) leave the quadric open: there is nothing to fit.
    if (!quadric.solve(a))
        return false;

    // 4. Validity.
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
    out.fitValid = i2 > 0 && i1 * i3 > 0 && q4.determinant() < 0;

    // 5. Centre.
    const PMatrix centre = q3.inverted() * column3(-a[6], -a[7], -a[8]);
    const double o[3] = {centre(0, 0), centre(1, 0), centre(2, 0)};

    // 6. Centred quadric.
    NormalSums centred(6);
    for (qsizetype i = 0; i < n; ++i) {
        const double xi = x[i] - o[0], yi = y[i] - o[1], zi = z[i] - o[2];
        const double row[6] = {xi * xi, yi * yi, zi * zi, 2 * xi * yi, 2 * yi * zi, 2 * zi * xi};
        centred.add(row, f2);
    }
    std::vector<double> u;
    if (!centred.solve(u)) {
        out.fitValid = false;
        return false;
    }

    // 7.-9. Principal frame.
    Mat3 r;
    out.rotationPath = principalFrame(u.data(), r);

    // 10. Axes in the principal frame.
    NormalSums axes(3);
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double sr[3];
        mul3(r, s, sr);
        const double row[3] = {sr[0] * sr[0], sr[1] * sr[1], sr[2] * sr[2]};
        axes.add(row, f2);
    }
    std::vector<double> k;
    if (!axes.solve(k)) {
        out.fitValid = false;
        return false;
    }

    // 11. Soft iron W = R' S R.
    Mat3 w;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 3; ++m)
                sum += r[m][i] * std::sqrt(std::fabs(k[size_t(m)])) * r[m][j];
            w[i][j] = sum;
        }

    // 12. Corrected samples; 13. the misalignment that makes the field along gravity constant.
    std::vector<double> cx(static_cast<size_t>(n)), cy(static_cast<size_t>(n)), cz(static_cast<size_t>(n));
    NormalSums tilt(9);
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double c[3];
        mul3(w, s, c);
        cx[size_t(i)] = c[0];
        cy[size_t(i)] = c[1];
        cz[size_t(i)] = c[2];
        const double p = out.pitch[i], ro = out.roll[i];
        const double gx = -kGravity * std::cos(p) * std::sin(ro);
        const double gy = kGravity * std::sin(p);
        const double gz = kGravity * std::cos(p) * std::cos(ro);
        const double row[9] = {-gx * c[1], -gx * c[2], -gy * c[0], -gy * c[1], -gy * c[2],
                               -gz * c[0], -gz * c[1], -gz * c[2], 1.0};
        tilt.add(row, gx * c[0]);
    }
    std::vector<double> sv;
    if (!tilt.solve(sv)) {
        out.fitValid = false;
        return false;
    }
    PMatrix am(3, 3);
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

    // 14. Result, scaled to the reference total intensity on average.
    PMatrix tmc = am * toPMatrix(w);
    Mat3 t;
    fromPMatrix(tmc, t);
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double c[3];
        mul3(t, s, c);
        sum += std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    }
    tmc = tmc * (refFieldT / (sum / double(n)));
    out.Tm_c = tmc;
    out.Hm0 = column3(o[0], o[1], o[2]);
    if (!allFinite(out.Tm_c) || !allFinite(out.Hm0)) {
        out.fitValid = false;
        return false;
    }
    fromPMatrix(tmc, t);

    // 15. Magnitude residuals; 16. the levelled corrected field.
    QList<double> rawR, corrR;
    rawR.reserve(n);
    corrR.reserve(n);
    std::vector<double> hx(static_cast<size_t>(n)), hy(static_cast<size_t>(n));
    std::vector<double> fx(static_cast<size_t>(n)), fy(static_cast<size_t>(n)), fz(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - o[0], y[i] - o[1], z[i] - o[2]};
        double c[3], h[3];
        mul3(t, s, c);
        fx[size_t(i)] = c[0];
        fy[size_t(i)] = c[1];
        fz[size_t(i)] = c[2];
        rawR.append(std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]));
        corrR.append(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
        Mat3 l;
        levelling(out.pitch[i], out.roll[i], l);
        mul3(l, c, h);
        hx[size_t(i)] = h[0];
        hy[size_t(i)] = h[1];
    }
    out.rawRadiusResiduals = minusMean(rawR);
    out.corrRadiusResiduals = minusMean(corrR);
    out.fieldHalfSpread = halfSpread(out.corrRadiusResiduals);
    out.accuracyCode = out.fitValid ? 255 : 0;

    // 17.-19. Heading accuracy from a near-level run, and no better than every sample allows.
    out.zoneReliable = gradeLevelRun(out.pitch, out.roll, cx, cy, hx, hy, grade, out.fieldHalfSpread,
                                     out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
    out.samples = judgeCorrectedSamples(out.pitch, out.roll, fx, fy, fz, refFieldT, grade.verticalUp, refFieldH);
    takeSampleJudgement(out.samples, out.zoneReliable, out.fieldHalfSpread, out.headingErrorDeg,
                        out.headingAccuracy, out.accuracyCode);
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
    const bool ok = fit3DPass(pitchDeg, rollDeg, x, y, z, refFieldT, refFieldH, grade, out);
    if (!ok || !out.fitValid)
        return ok;
    // A wild reading bends the whole fit: it is set aside and the fit made again without it.
    const QList<int> wild = wildReadings(out.corrRadiusResiduals, kWildFloorShare * refFieldT);
    if (wild.isEmpty())
        return ok;
    const QList<double> pitch = out.pitch, roll = out.roll;
    const bool again = fit3DPass(without(pitchDeg, wild), without(rollDeg, wild), without(x, wild), without(y, wild),
                                 without(z, wild), refFieldT, refFieldH, grade, out);
    // The attitudes stay those of every sample the fit was given.
    out.pitch = pitch;
    out.roll = roll;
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

bool fitVG3DPass(const QList<double> &headingDeg, const QList<double> &pitchDeg, const QList<double> &rollDeg,
                 const QList<double> &x, const QList<double> &y, const QList<double> &z, const double reference[3],
                 const LevelGradeInput &grade, FitVG3DResult &out)
{
    out = FitVG3DResult();
    out.Tm_c = PMatrix(3, 3);
    out.Hm0 = PMatrix(3, 1);
    const qsizetype n = x.size();
    if (n == 0 || !sameLengths(n, {&headingDeg, &pitchDeg, &rollDeg, &x, &y, &z})
        || !std::isfinite(reference[0]) || !std::isfinite(reference[1]) || !std::isfinite(reference[2]))
        return false;
    // Coverage, the 3D fit's rule. The nine elements of W and the offset b are told apart only
    // by a field that changes along every body axis: along an axis whose field stays nearly
    // the same, that axis's column of W and b's share of it move together, and a device only
    // nudged on the table gives any offset the solver likes with residuals as small as the
    // truth's. Half the horizontal field on every axis is what a turn through the headings
    // with some tilt gives.
    out.shortAxis = shortFieldAxis({&x, &y, &z}, std::hypot(reference[0], reference[1]) / 2.0, &out.axisRange);
    if (out.shortAxis >= 0) {
        out.rangeCheckFailed = true;
        return false;
    }
    bool turned = false;
    for (qsizetype i = 1; i < n && !turned; ++i)
        turned = std::fabs(unwrapDeg(headingDeg[i], headingDeg[0]) - headingDeg[0]) > kOneAttitudeDeg
                 || std::fabs(pitchDeg[i] - pitchDeg[0]) > kOneAttitudeDeg
                 || std::fabs(rollDeg[i] - rollDeg[0]) > kOneAttitudeDeg;
    if (!turned)
        return false;

    // 2. Sums, made once.
    auto sums = std::make_unique<Vg3dSums>();
    std::memset(sums.get(), 0, sizeof(Vg3dSums));
    for (qsizetype i = 0; i < n; ++i) {
        const double angles[3] = {headingDeg[i], pitchDeg[i], rollDeg[i]};
        PMatrix cm(3, 3);
        anglesToMatrix(angles, cm);
        const double m[3] = {x[i], y[i], z[i]};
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

    // 4. Heading offset: four trials, the start between the extreme steps, then refinement.
    const double trials[4] = {0.0, kHalfPi, kPi, -kHalfPi};
    double moved[4], step[4];
    for (int i = 0; i < 4; ++i) {
        if (!buildVg3dNormalEquations(trials[i], *sums, reference, out.system))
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
    bool settled = false;
    while (out.refinementSteps < kMaxRefinementSteps) {
        ++out.refinementSteps;
        if (!buildVg3dNormalEquations(theta, *sums, reference, out.system))
            return false;
        const double delta = out.system.solution[12];
        theta += delta;
        if (std::fabs(delta) < kHeadingStepDone) {
            settled = true;
            break;
        }
    }
    if (!settled)
        return false;
    out.headingOffset = theta;

    // 5. Result.
    const double *xs = out.system.solution;
    PMatrix w(3, 3);
    for (int i = 0; i < 9; ++i)
        w(i / 3, i % 3) = xs[i];
    const double det = w.determinant();
    if (!std::isfinite(det) || det == 0.0)
        return false;
    out.Tm_c = w;
    out.Hm0 = (w.inverted() * column3(xs[9], xs[10], xs[11])) * -1.0;
    if (!allFinite(out.Hm0))
        return false;

    // 6. Residuals.
    out.mirrored = det < 0.0;
    Mat3 t;
    fromPMatrix(w, t);
    const double h0[3] = {out.Hm0(0, 0), out.Hm0(1, 0), out.Hm0(2, 0)};
    QList<double> rawR, corrR;
    rawR.reserve(n);
    corrR.reserve(n);
    std::vector<double> cx(static_cast<size_t>(n)), cy(static_cast<size_t>(n)), cz(static_cast<size_t>(n));
    std::vector<double> hx(static_cast<size_t>(n)), hy(static_cast<size_t>(n));
    QList<double> pitchRad, rollRad;
    for (qsizetype i = 0; i < n; ++i) {
        const double s[3] = {x[i] - h0[0], y[i] - h0[1], z[i] - h0[2]};
        double c[3], l[3];
        mul3(t, s, c);
        rawR.append(std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]));
        corrR.append(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
        cx[size_t(i)] = c[0];
        cy[size_t(i)] = c[1];
        cz[size_t(i)] = c[2];
        // 7. Levelled with the sample's pitch and roll at heading 0.
        pitchRad.append(degToRad(pitchDeg[i]));
        rollRad.append(degToRad(rollDeg[i]));
        Mat3 lm;
        levelling(pitchRad.last(), rollRad.last(), lm);
        mul3(lm, c, l);
        hx[size_t(i)] = l[0];
        hy[size_t(i)] = l[1];
    }
    out.rawRadiusResiduals = minusMean(rawR);
    out.corrRadiusResiduals = minusMean(corrR);
    out.fieldHalfSpread = halfSpread(out.corrRadiusResiduals);
    out.fitValid = true;
    out.accuracyCode = 255;

    // Coverage once more, now that the fit tells the noise. The range of an axis grows with
    // the noise of its samples as well as with the turns: at 300 nT a level turn and one rolled
    // 8 degrees span 5300 nT along the vertical axis, 2900 of them the roll's, and pass a rule
    // on the raw range that the same turns at 100 nT fail. The samples' own scatter about the
    // fitted field along each raw axis (sigma) says how far the noise alone reaches: the largest
    // of n Gaussian values lies some sqrt(2 ln n) sigma out, at either end. That much of each
    // range is taken off before it is held against half the horizontal field. The device's
    // attitudes are what W and b are told apart by; a range the noise made tells nothing.
    const double horizontal = std::hypot(reference[0], reference[1]);
    const double yv[3] = {reference[0] * std::cos(theta) + reference[1] * std::sin(theta),
                          -reference[0] * std::sin(theta) + reference[1] * std::cos(theta), reference[2]};
    const PMatrix wInverse = w.inverted();
    Mat3 wi;
    fromPMatrix(wInverse, wi);
    QList<double> rawResiduals[3];
    double residualSquares = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const double angles[3] = {headingDeg[i], pitchDeg[i], rollDeg[i]};
        PMatrix cm(3, 3);
        anglesToMatrix(angles, cm);
        // The body field the model gives at the sample's attitude, and the raw field the
        // result expects there.
        double body[3], raw[3];
        for (int j = 0; j < 3; ++j)
            body[j] = cm(0, j) * yv[0] + cm(1, j) * yv[1] + cm(2, j) * yv[2];
        mul3(wi, body, raw);
        const double m[3] = {x[i], y[i], z[i]};
        for (int j = 0; j < 3; ++j)
            rawResiduals[j].append(std::fabs(m[j] - (raw[j] + h0[j])));
        const double c[3] = {cx[size_t(i)], cy[size_t(i)], cz[size_t(i)]};
        for (int k = 0; k < 3; ++k) {
            const double r = cm(k, 0) * c[0] + cm(k, 1) * c[1] + cm(k, 2) * c[2] - yv[k];
            residualSquares += r * r;
        }
    }
    const double reach = 2.0 * std::sqrt(2.0 * std::log(double(std::max<qsizetype>(n, 2))));
    const QList<const QList<double> *> axes = {&x, &y, &z};
    for (int j = 0; j < 3; ++j) {
        // The scatter from the median residual, which a wild reading does not move.
        const double allowance = reach * kMadToSigma * finiteMedian(rawResiduals[j]);
        const double range = std::fabs(listMax(*axes[j]) - listMin(*axes[j])) - allowance;
        if (!(range >= horizontal / 2.0)) {
            out.shortAxis = j;
            out.axisRange = std::max(range, 0.0);
            out.noiseAllowance = allowance;
            out.rangeCheckFailed = true;
            out.fitValid = false;
            return false;
        }
    }

    // The scatter grade. The unknowns' covariance is sigma^2 N^-1, N the normal matrix of the
    // last solve and sigma^2 the residual's mean square over its degrees of freedom. A reading
    // repeated is one measurement, not many: the degrees of freedom are those of the distinct
    // readings (three equations each, 13 unknowns), and N, which counts every repeat, is
    // scaled back to them. The heading error at an attitude is the corrected field's error
    // across the horizontal field, linear in W and b; its largest standard deviation over the
    // attitudes the method claims (pitch and roll 0 and at the level limit either way, every
    // tenth degree of heading), times kVgBoundSigmas, is what the scatter may leave.
    out.distinctReadings = distinctReadings({&headingDeg, &pitchDeg, &rollDeg, &x, &y, &z});
    const int freedom = 3 * out.distinctReadings - kVgUnknowns;
    PMatrix normal(kVgUnknowns, kVgUnknowns), identity(kVgUnknowns, kVgUnknowns), covariance;
    identity.setIdentity();
    for (int a = 0; a < kVgUnknowns; ++a)
        for (int b = 0; b < kVgUnknowns; ++b)
            normal(a, b) = out.system.normal[a][b];
    if (freedom <= 0 || !solveNormalEquations(normal, identity, covariance)) {
        out.spreadErrorDeg = std::numeric_limits<double>::infinity();
    } else {
        const double sigma2 = residualSquares / (3.0 * double(n)) * (3.0 * out.distinctReadings) / double(freedom)
                              * (double(n) / double(out.distinctReadings));
        const double lim = grade.levelLimitDeg ? double(grade.levelLimitDeg) : kDefaultLevelLimitDeg;
        const double across[3] = {-yv[1] / horizontal, yv[0] / horizontal, 0.0};
        double worst = 0.0;
        for (double p : {-lim, 0.0, lim})
            for (double r : {-lim, 0.0, lim})
                for (int h = 0; h < 36; ++h) {
                    const double angles[3] = {10.0 * h, p, r};
                    PMatrix cm(3, 3);
                    anglesToMatrix(angles, cm);
                    double a[3], body[3], raw[3];
                    for (int j = 0; j < 3; ++j) {
                        a[j] = cm(0, j) * across[0] + cm(1, j) * across[1] + cm(2, j) * across[2];
                        body[j] = cm(0, j) * yv[0] + cm(1, j) * yv[1] + cm(2, j) * yv[2];
                    }
                    mul3(wi, body, raw);
                    double g[kVgUnknowns] = {};
                    for (int j = 0; j < 3; ++j) {
                        for (int l = 0; l < 3; ++l)
                            g[3 * j + l] = a[j] * raw[l];
                        g[9 + j] = a[j];
                    }
                    double v = 0.0;
                    for (int k = 0; k < kVgUnknowns; ++k)
                        for (int l = 0; l < kVgUnknowns; ++l)
                            v += g[k] * covariance(k, l) * g[l];
                    worst = std::max(worst, v);
                }
        out.spreadErrorDeg = radToDeg(kVgBoundSigmas * std::sqrt(sigma2 * worst) / horizontal);
    }

    // 8. Grade: the near-level run, every sample, and the scatter.
    out.zoneReliable = gradeLevelRun(pitchRad, rollRad, cx, cy, hx, hy, grade, out.fieldHalfSpread,
                                     out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
    out.samples = judgeCorrectedSamples(pitchRad, rollRad, cx, cy, cz, std::sqrt(horizontal * horizontal
                                        + reference[2] * reference[2]), reference[2], horizontal);
    takeSampleJudgement(out.samples, out.zoneReliable, out.fieldHalfSpread, out.headingErrorDeg, out.headingAccuracy,
                        out.accuracyCode);
    out.headingErrorDeg = worseError(out.headingErrorDeg, out.spreadErrorDeg);
    if (out.zoneReliable)
        gradeAccuracy(out.headingErrorDeg, out.headingAccuracy, out.accuracyCode);
    return true;
}

} // namespace

bool fitVG3D(const QList<double> &headingDeg, const QList<double> &pitchDeg, const QList<double> &rollDeg,
             const QList<double> &x, const QList<double> &y, const QList<double> &z, const double reference[3],
             const LevelGradeInput &grade, FitVG3DResult &out)
{
    const bool ok = fitVG3DPass(headingDeg, pitchDeg, rollDeg, x, y, z, reference, grade, out);
    if (!ok || !out.fitValid)
        return ok;
    // As the 3D fit: a wild reading is set aside and the fit made again without it.
    const double total = std::sqrt(reference[0] * reference[0] + reference[1] * reference[1]
                                   + reference[2] * reference[2]);
    const QList<int> wild = wildReadings(out.corrRadiusResiduals, kWildFloorShare * total);
    if (wild.isEmpty())
        return ok;
    const bool again = fitVG3DPass(without(headingDeg, wild), without(pitchDeg, wild), without(rollDeg, wild),
                                   without(x, wild), without(y, wild), without(z, wild), reference, grade, out);
    out.setAside = int(wild.size());
    return again;
}
