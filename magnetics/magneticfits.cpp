// Plain numeric routines of the magnetometer calibration: the shared solvers and filters, the
// 2D and 2D-2T fits and the Zone-3D fit.
#include "magnetics/magneticfits.h"

#include "support/numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <random>
#include <tuple>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Equilibrated normal matrices have a unit diagonal: a pivot this small means the columns
// of the design are dependent to working precision.
constexpr double kSingularPivot = 1e-12;
constexpr int kSettlingSamples = 500;
constexpr int kVarianceWindow = 11;
constexpr double kWidenStepDeg = 0.5;
constexpr double kZoneConstantRow = 10000.0;
// How much the Zone-3D fit may magnify the error of a position's mean (zone3DCoverage).
constexpr double kZoneGainLimit = 100.0;
constexpr double kHalfTurnDeg = 180.0;
// Standard deviations of the heading error that a 2D or Zone-3D grade stands for.
constexpr double kBoundSigmas = 3.0;
// The same coverage for the worst of a turn's headings, picked after the fit: the heading
// error at heading t is g(t).p for the four unknowns p that turn the heading, so its worst
// over the turn is at most |p| in the metric of their covariance C times the largest
// sqrt(g' C g) (Cauchy-Schwarz), and p' C^-1 p is chi-square with four degrees of freedom.
// Its 99.73 % point, the coverage of three standard deviations of one value, is 16.25.
const double kWorstHeadingSigmas = std::sqrt(16.25);
constexpr double kThreeSigmaShare = 0.9973;
// The chi-square point with two degrees of freedom at that share: a trend of two terms farther
// than this from nothing is not noise.
constexpr double kDriftChiSquare = 11.83;
// The vertical's share in a horizontal raw axis that no symmetric soft iron explains: axes out
// of square by a degree.
constexpr double kAxisCrossTalk = 0.0175;
constexpr double kWildSigmas = 6.0;
constexpr double kMadToSigma = 1.4826;
// The 2D fit's floor of the wild-reading rule, a share of the horizontal field.
constexpr double kWildFloorShare = 0.01;
constexpr int kHarmonicTerms = 5;
// Refits of the 2D samples with added noise that measure the fit's lean (algebraicLeanDeg),
// the headings of a turn it is measured at, and the fixed seed that makes a grade repeat.
constexpr int kLeanRefits = 16;
constexpr int kLeanHeadings = 360;
constexpr unsigned kLeanSeed = 2024;

QList<double> minusMean(const QList<double> &list)
{
    const double m = listMean(list);
    QList<double> out;
    out.reserve(list.size());
    for (double v : list)
        out.append(v - m);
    return out;
}

// Quadrant of a point about a centre, zero counting as non-negative.
int quadrant(double dx, double dy)
{
    if (dx >= 0)
        return dy >= 0 ? 0 : 3;
    return dy >= 0 ? 1 : 2;
}

// The arc of headings, in degrees, that points about the origin cover: a full turn less the
// widest gap between neighbouring headings.
double coveredArcDeg(const QList<double> &x, const QList<double> &y)
{
    const qsizetype n = std::min(x.size(), y.size());
    if (n == 0)
        return 0.0;
    std::vector<double> a(size_t(n), 0.0);
    for (qsizetype i = 0; i < n; ++i)
        a[size_t(i)] = radToDeg(std::atan2(y[i], x[i]));
    std::sort(a.begin(), a.end());
    double widest = a.front() + 360.0 - a.back();
    for (size_t i = 1; i < a.size(); ++i)
        widest = std::max(widest, a[i] - a[i - 1]);
    return 360.0 - widest;
}

} // namespace

PMatrix column3(double x, double y, double z)
{
    PMatrix m(3, 1);
    m(0, 0) = x;
    m(1, 0) = y;
    m(2, 0) = z;
    return m;
}

double listMean(const QList<double> &list)
{
    double sum = 0.0;
    for (double v : list)
        sum += v;
    return list.isEmpty() ? kNaN : sum / double(list.size());
}

bool allFinite(const QList<double> &list)
{
    return std::all_of(list.cbegin(), list.cend(), [](double v) { return std::isfinite(v); });
}

bool allFinite(const PMatrix &m)
{
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.cols(); ++j)
            if (!std::isfinite(m(i, j)))
                return false;
    return true;
}

PMatrix levellingMatrix(double p, double r)
{
    PMatrix l(3, 3);
    const double cp = std::cos(p), sp = std::sin(p), cr = std::cos(r), sr = std::sin(r);
    l(0, 0) = cr;
    l(0, 1) = 0.0;
    l(0, 2) = sr;
    l(1, 0) = sr * sp;
    l(1, 1) = cp;
    l(1, 2) = -cr * sp;
    l(2, 0) = -cp * sr;
    l(2, 1) = sp;
    l(2, 2) = cp * cr;
    return l;
}

bool solveNormalEquations(const PMatrix &normal, const PMatrix &rhs, PMatrix &solution)
{
    const int n = normal.rows();
    const int m = rhs.cols();
    solution = PMatrix(n, m);
    if (n == 0 || normal.cols() != n || rhs.rows() != n || !allFinite(normal) || !allFinite(rhs))
        return false;
    // Equilibration: columns of very different size (squares of a field beside the field
    // itself) would otherwise cost most of the precision before the first pivot.
    std::vector<double> d(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) {
        const double v = std::fabs(normal(i, i));
        if (!(v > 0.0))
            return false;
        d[size_t(i)] = std::sqrt(v);
    }
    std::vector<double> a(size_t(n) * size_t(n + m));
    const int w = n + m;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[size_t(i * w + j)] = normal(i, j) / (d[size_t(i)] * d[size_t(j)]);
        for (int j = 0; j < m; ++j)
            a[size_t(i * w + n + j)] = rhs(i, j) / d[size_t(i)];
    }
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[size_t(r * w + c)]) > std::fabs(a[size_t(pivot * w + c)]))
                pivot = r;
        if (!(std::fabs(a[size_t(pivot * w + c)]) > kSingularPivot))
            return false;
        if (pivot != c)
            for (int j = 0; j < w; ++j)
                std::swap(a[size_t(c * w + j)], a[size_t(pivot * w + j)]);
        for (int r = 0; r < n; ++r) {
            if (r == c)
                continue;
            const double f = a[size_t(r * w + c)] / a[size_t(c * w + c)];
            if (f == 0.0)
                continue;
            for (int j = c; j < w; ++j)
                a[size_t(r * w + j)] -= f * a[size_t(c * w + j)];
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            solution(i, j) = a[size_t(i * w + n + j)] / a[size_t(i * w + i)] / d[size_t(i)];
    if (!allFinite(solution)) {
        solution = PMatrix(n, m);
        return false;
    }
    return true;
}

bool leastSquaresMap(const PMatrix &p, const PMatrix &q, PMatrix &m)
{
    const int k = q.rows();
    const int r = p.rows();
    const int n = q.cols();
    m = PMatrix(r, k);
    if (k == 0 || r == 0 || p.cols() != n)
        return false;
    PMatrix normal(k, k);
    PMatrix rhs(k, r);
    std::vector<double> qc(static_cast<size_t>(k)), pc(static_cast<size_t>(r));
    for (int s = 0; s < n; ++s) {
        for (int i = 0; i < k; ++i)
            qc[size_t(i)] = q(i, s);
        for (int i = 0; i < r; ++i)
            pc[size_t(i)] = p(i, s);
        for (int i = 0; i < k; ++i) {
            for (int j = i; j < k; ++j)
                normal(i, j) += qc[size_t(i)] * qc[size_t(j)];
            for (int j = 0; j < r; ++j)
                rhs(i, j) += qc[size_t(i)] * pc[size_t(j)];
        }
    }
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < i; ++j)
            normal(i, j) = normal(j, i);
    PMatrix x;
    if (!solveNormalEquations(normal, rhs, x))
        return false;
    m = x.transposed();
    return true;
}

double finiteMedian(const QList<double> &list)
{
    const int n = int(list.size());
    if (n == 0)
        return kNaN;
    std::vector<double> c(list.cbegin(), list.cend());
    std::sort(c.begin(), c.end());
    if (n % 2)
        return c[size_t(n / 2)];
    return (c[size_t(n / 2 - 1)] + c[size_t(n / 2)]) * 0.5;
}

double meanAngleNearFirst(const QList<double> &degrees)
{
    if (degrees.isEmpty())
        return kNaN;
    const double first = degrees.first();
    double sum = 0.0;
    for (double v : degrees)
        sum += unwrapDegNear(v, first);
    return sum / double(degrees.size());
}

bool withinGrade(double degrees)
{
    return degrees <= 25.5;
}

void gradeAccuracy(double degrees, double &graded, quint8 &code)
{
    // A NaN would reach the byte through an undefined conversion: it grades as the worst.
    if (!withinGrade(degrees)) {
        graded = 25.5;
        code = 255;
    } else if (degrees < 0.1) {
        graded = 0.1;
        code = 1;
    } else {
        graded = degrees;
        code = quint8(std::floor(degrees * 10.0 + 0.5));
    }
}

void hFilterStats(const QList<double> &x, double timeConstant, double dt, bool dropSettling,
                  double &min, double &mean, double &max)
{
    std::vector<double> y(x.cbegin(), x.cend());
    if (!y.empty() && timeConstant != 0.0) {
        const double a = -((dt - 2.0 * timeConstant) / (dt + 2.0 * timeConstant));
        const double b = dt / (dt + 2.0 * timeConstant);
        for (size_t i = 1; i < y.size(); ++i)
            y[i] = a * y[i - 1] + b * (x[qsizetype(i - 1)] + x[qsizetype(i)]);
    }
    size_t first = 0;
    if (dropSettling && y.size() >= size_t(kSettlingSamples))
        first = kSettlingSamples;
    min = 1e20;
    max = 1e-20;
    double sum = 0.0;
    for (size_t i = first; i < y.size(); ++i) {
        min = std::min(min, y[i]);
        max = std::max(max, y[i]);
        sum += y[i];
    }
    const size_t count = y.size() - first;
    mean = count ? sum / double(count) : kNaN;
}

bool solveLdlt(int n, const double *a, const double *b, double *w, double *x)
{
    std::vector<double> d(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        double di = a[i * n + i];
        for (int k = 0; k < i; ++k)
            di -= w[i * n + k] * w[k * n + i];
        if (di > -1e-15 && di < 1e-15)
            return false;
        d[size_t(i)] = di;
        w[i * n + i] = 1.0 / di;
        for (int j = i + 1; j < n; ++j) {
            double u = a[i * n + j];
            for (int k = 0; k < i; ++k)
                u -= w[i * n + k] * w[k * n + j];
            w[i * n + j] = u;
            w[j * n + i] = u / di;
        }
    }
    std::vector<double> y(size_t(n > 0 ? n : 0));
    for (int j = 0; j < n; ++j) {
        double v = b[j];
        for (int k = 0; k < j; ++k)
            v -= w[j * n + k] * y[size_t(k)];
        y[size_t(j)] = v;
    }
    for (int i = n - 1; i >= 0; --i) {
        double v = y[size_t(i)] / d[size_t(i)];
        for (int k = i + 1; k < n; ++k)
            v -= w[k * n + i] * x[k];
        x[i] = v;
    }
    return true;
}

QList<int> motionFilterIndices(const QList<double> &x, const QList<double> &y, const QList<double> &z,
                               double threshold)
{
    QList<int> kept;
    const int n = int(std::min({x.size(), y.size(), z.size()}));
    if (n == 0)
        return kept;
    kept.append(0);
    for (int i = 1; n > kVarianceWindow && i < n - (kVarianceWindow - 1); ++i) {
        const int end = i + kVarianceWindow - 1;
        // A NaN variance is not greater than the threshold: such a window keeps nothing.
        if (sampleVariance(x, i, end) > threshold || sampleVariance(y, i, end) > threshold
            || sampleVariance(z, i, end) > threshold)
            kept.append(i);
    }
    return kept;
}

int shortFieldAxis(std::initializer_list<const QList<double> *> axes, double need, double *range)
{
    int axis = 0;
    for (const QList<double> *list : axes) {
        const double r = list->isEmpty() ? 0.0 : std::fabs(listMax(*list) - listMin(*list));
        // A range that is not a number reaches nothing.
        if (!(r >= need)) {
            if (range)
                *range = r;
            return axis;
        }
        ++axis;
    }
    return -1;
}

QList<int> wildReadings(const QList<double> &residuals, double floor)
{
    const qsizetype n = residuals.size();
    QList<int> wild;
    if (n < 3 || !allFinite(residuals))
        return wild;
    const double median = finiteMedian(residuals);
    QList<double> deviations;
    deviations.reserve(n);
    for (double r : residuals)
        deviations.append(std::fabs(r - median));
    const double limit = std::max(kWildSigmas * kMadToSigma * finiteMedian(deviations), floor);
    for (qsizetype i = 0; i < n; ++i)
        if (deviations[i] > limit)
            wild.append(int(i));
    if (wild.size() > std::max<qsizetype>(1, n / 100))
        wild.clear();
    return wild;
}

int distinctReadings(std::initializer_list<const QList<double> *> lists)
{
    qsizetype n = -1;
    for (const QList<double> *l : lists)
        n = n < 0 ? l->size() : std::min(n, l->size());
    std::vector<std::vector<double>> readings(size_t(std::max<qsizetype>(n, 0)));
    for (qsizetype i = 0; i < n; ++i)
        for (const QList<double> *l : lists)
            readings[size_t(i)].push_back((*l)[i]);
    std::sort(readings.begin(), readings.end());
    return int(std::unique(readings.begin(), readings.end()) - readings.begin());
}

// --- 2D -----------------------------------------------------------------------------------------------

namespace {

// The scatter of the corrected radius about its mean, counting the five unknowns the fit took
// from the samples; the noise of a field sample along the radius.
double radiusSigma(const QList<double> &corrX, const QList<double> &corrY)
{
    const qsizetype n = std::min(corrX.size(), corrY.size());
    if (n <= kHarmonicTerms)
        return std::numeric_limits<double>::infinity();
    std::vector<double> radius(size_t(n), 0.0);
    double meanRadius = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        radius[size_t(i)] = std::hypot(corrX[i], corrY[i]);
        meanRadius += radius[size_t(i)];
    }
    meanRadius /= double(n);
    double squares = 0.0;
    for (double r : radius)
        squares += (r - meanRadius) * (r - meanRadius);
    return std::sqrt(squares / double(n - kHarmonicTerms));
}

} // namespace

// Written against the first-order picture of a fit about its circle of radius H: a sample at
// heading t has its corrected field off by the centre error (cx, cy), a scale error s and the
// soft-iron error's second harmonic (a, b). Its radius is off by
//     s + cx cos t + cy sin t + a cos 2t + b sin 2t,
// which is all the fit sees, and its heading by
//     (-cx sin t + cy cos t - a sin 2t + b cos 2t) / H.
// The fit determines (s, cx, cy, a, b) from the radii, so their covariance is sigma^2 (F'F)^-1,
// F holding the five functions at the samples' headings and sigma the radius residual. Over
// a full turn F'F is diagonal and the bound shrinks with the samples; over a part of a turn
// the functions look alike, F'F is near singular, and the bound grows.
double headingErrorBound2D(const QList<double> &corrX, const QList<double> &corrY, double refFieldH)
{
    const qsizetype n = std::min(corrX.size(), corrY.size());
    if (n <= kHarmonicTerms || !(refFieldH > 0.0))
        return std::numeric_limits<double>::infinity();
    PMatrix normal(kHarmonicTerms, kHarmonicTerms);
    for (qsizetype i = 0; i < n; ++i) {
        const double t = std::atan2(corrY[i], corrX[i]);
        const double f[kHarmonicTerms] = {1.0, std::cos(t), std::sin(t), std::cos(2.0 * t), std::sin(2.0 * t)};
        for (int a = 0; a < kHarmonicTerms; ++a)
            for (int b = 0; b < kHarmonicTerms; ++b)
                normal(a, b) += f[a] * f[b];
    }
    const double sigma = radiusSigma(corrX, corrY);
    PMatrix identity(kHarmonicTerms, kHarmonicTerms), covariance;
    identity.setIdentity();
    if (!solveNormalEquations(normal, identity, covariance) || !std::isfinite(sigma))
        return std::numeric_limits<double>::infinity();
    double worst = 0.0;
    for (int deg = 0; deg < 360; ++deg) {
        const double t = degToRad(double(deg));
        const double g[kHarmonicTerms] = {0.0, -std::sin(t), std::cos(t), -std::sin(2.0 * t), std::cos(2.0 * t)};
        double v = 0.0;
        for (int a = 0; a < kHarmonicTerms; ++a)
            for (int b = 0; b < kHarmonicTerms; ++b)
                v += g[a] * covariance(a, b) * g[b];
        worst = std::max(worst, v);
    }
    return radToDeg(kWorstHeadingSigmas * sigma * std::sqrt(worst) / refFieldH);
}

namespace {

// The corrected field w x (h - c0) of a levelled sample h.
void correct2D(const PMatrix &w, const PMatrix &c0, double hx, double hy, double &ox, double &oy)
{
    const double dx = hx - c0(0, 0), dy = hy - c0(1, 0);
    ox = w(0, 0) * dx + w(0, 1) * dy;
    oy = w(1, 0) * dx + w(1, 1) * dy;
}

// The conic's terms x^2, y^2, 2xy, 2x, 2y of each sample and the ones they are fitted to. A
// fit and its refits over as many samples fill one in place, every element afresh.
struct ConicDesign
{
    PMatrix terms, ones;
};

// Steps 7 to 10 of the 2D fit on levelled samples: the conic A x^2 + C y^2 + 2B xy + 2D x
// + 2E y = 1, its principal axes, the correction w x (h - c0) that makes it a circle, and
// that circle scaled to the mean corrected radius refFieldH. True when the conic is a real
// ellipse.

bool fitEllipse(const std::vector<double> &hx, const std::vector<double> &hy, double refFieldH, PMatrix &w,
                PMatrix &c0, ConicDesign &room)
{
    const int n = int(hx.size());
    // 7. Ellipse A x^2 + C y^2 + 2B xy + 2D x + 2E y = 1.
    if (room.terms.rows() != 5 || room.terms.cols() != n) {
        room.terms = PMatrix(5, n);
        room.ones = PMatrix(1, n);
    }
    PMatrix &design = room.terms, &ones = room.ones;
    for (int i = 0; i < n; ++i) {
        const double x = hx[size_t(i)], y = hy[size_t(i)];
        design(0, i) = x * x;
        design(1, i) = y * y;
        design(2, i) = 2.0 * x * y;
        design(3, i) = 2.0 * x;
        design(4, i) = 2.0 * y;
        ones(0, i) = 1.0;
    }
    PMatrix coef;
    leastSquaresMap(ones, design, coef);
    const double A = coef(0, 0), C = coef(0, 1), B = coef(0, 2), D = coef(0, 3), E = coef(0, 4);

    // 8. Principal axes and the test for a real ellipse.
    const double ang = std::atan2(2.0 * B, A - C) / 2.0;
    const double c = std::cos(ang), s = std::sin(ang), s2 = std::sin(2.0 * ang);
    const double Ar = A * c * c + C * s * s + B * s2;
    const double Cr = A * s * s + C * c * c - B * s2;
    const double disc = A * C - B * B;
    const bool valid = disc > 0 && (2.0 * B * D * E - disc - C * D * D - A * E * E) * (A + C) < 0;

    // 9. Centre and shape.
    const double t0 = -(c * D + s * E) / Ar, t1 = -(c * E - s * D) / Cr;
    PMatrix rot(2, 2), shape(2, 2), t(2, 1);
    rot(0, 0) = c;
    rot(0, 1) = s;
    rot(1, 0) = -s;
    rot(1, 1) = c;
    shape(0, 0) = std::sqrt(std::fabs(Ar));
    shape(1, 1) = std::sqrt(std::fabs(Cr));
    t(0, 0) = t0;
    t(1, 0) = t1;
    w = rot.transposed() * shape * rot;
    c0 = rot.inverted() * t;

    // 10. Scale to the reference horizontal field.
    double lengthSum = 0.0;
    for (int i = 0; i < n; ++i) {
        double ox, oy;
        correct2D(w, c0, hx[size_t(i)], hy[size_t(i)], ox, oy);
        lengthSum += std::hypot(ox, oy);
    }
    w = w * (refFieldH / (lengthSum / double(n)));
    return valid;
}

// The conic's equation is not the radius: its residual, |h - c|^2 / R^2 - 1 in a circle's
// terms, carries the square of each sample's noise, which never averages out. On a full turn
// that shift falls on the scale alone; over part of a turn the unknowns that the arc leaves
// alike take it up too, and the fit leans off the truth by an amount that grows as the
// square of the noise, which no spread of the fit about its own mean (headingErrorBound2D)
// shows. The lean is measured as the fit itself meets it: the same samples with noise of the
// residual's size added again are fitted afresh, and the mean heading the refits give at each
// heading of a full turn, against the fit's own, is the lean that one more measure of noise
// adds. That is the lean the samples' own noise caused, to the order that matters (it grows
// with the noise's variance, which the added noise doubles). The mean keeps a scatter of its
// own, 1 / sqrt(kLeanRefits) of the fit's, which can only widen the allowance.
double algebraicLeanDeg(const std::vector<double> &hx, const std::vector<double> &hy, double refFieldH,
                        const PMatrix &w, const PMatrix &c0, double sigma, ConicDesign &room)
{
    if (!(sigma > 0.0) || !std::isfinite(sigma))
        return std::isfinite(sigma) ? 0.0 : std::numeric_limits<double>::infinity();
    const size_t n = hx.size();
    // The residual is along the corrected radius; the samples are before the correction.
    const double scale = std::sqrt(std::fabs(w(0, 0) * w(1, 1) - w(0, 1) * w(1, 0)));
    if (!(scale > 0.0))
        return std::numeric_limits<double>::infinity();
    std::mt19937 rng(kLeanSeed);
    std::normal_distribution<double> gauss(0.0, sigma / scale);
    const PMatrix inverse = w.inverted();
    std::vector<double> lean(size_t(kLeanHeadings), 0.0);
    std::vector<double> nx(n), ny(n);
    for (int k = 0; k < kLeanRefits; ++k) {
        for (size_t i = 0; i < n; ++i) {
            nx[i] = hx[i] + gauss(rng);
            ny[i] = hy[i] + gauss(rng);
        }
        PMatrix wk, ck;
        fitEllipse(nx, ny, refFieldH, wk, ck, room);
        for (int d = 0; d < kLeanHeadings; ++d) {
            // The field the fit calls heading d, before the correction, and what the refit calls it.
            const double t = 2.0 * kPi * d / kLeanHeadings;
            const double ex = refFieldH * std::cos(t), ey = refFieldH * std::sin(t);
            double kx, ky;
            correct2D(wk, ck, inverse(0, 0) * ex + inverse(0, 1) * ey + c0(0, 0),
                      inverse(1, 0) * ex + inverse(1, 1) * ey + c0(1, 0), kx, ky);
            lean[size_t(d)] += std::atan2(ex * ky - ey * kx, ex * kx + ey * ky) / kLeanRefits;
        }
    }
    double worst = 0.0;
    for (double l : lean) {
        // A refit without a centre gives no number: the lean is then not known.
        if (std::isnan(l))
            return std::numeric_limits<double>::infinity();
        worst = std::max(worst, std::fabs(l));
    }
    return radToDeg(worst);
}

// --- fit2D step by step ---------------------------------------------------------------------------

// What the steps of one 2D fit hand on: the samples that passed the attitude filter, levelled,
// and the ellipse that makes them a circle.
struct Fit2DWork
{
    QList<int> passing;                     // indices into the kept samples
    std::vector<double> hx, hy, hz;
    std::vector<PMatrix> levels;
    PMatrix w, c0;
    ConicDesign room;
};

bool badInput2D(const Fit2DInput &in)
{
    const qsizetype kept = in.pitch.size();
    return in.sampleX.isEmpty() || in.sampleY.isEmpty() || kept == 0 || in.roll.size() != kept
           || in.x.size() != kept || in.y.size() != kept || in.z.size() != kept || !allFinite(in.sampleX)
           || !allFinite(in.sampleY) || !allFinite(in.pitch) || !allFinite(in.roll) || !allFinite(in.x)
           || !allFinite(in.y) || !allFinite(in.z) || !std::isfinite(in.refFieldH);
}

// Coverage before the fit: steps 1 to 4, the range check and the attitude filter, widened until
// more than two quadrants of headings are covered. False (out says why) when the samples do
// not cover what the fit needs.
bool coverage2D(const Fit2DInput &in, Fit2DResult &out, QList<int> &passing)
{
    // 1. Range check: equality passes.
    const double minX = listMin(in.sampleX), maxX = listMax(in.sampleX);
    const double minY = listMin(in.sampleY), maxY = listMax(in.sampleY);
    out.shortAxis = shortFieldAxis({&in.sampleX, &in.sampleY}, in.refFieldH / 2.0, &out.axisRange);
    if (out.shortAxis >= 0) {
        out.failure = Fit2DShortAxis;
        out.rangeCheckFailed = true;
        return false;
    }

    // 2.-4. Attitude filter.
    const int kept = int(in.pitch.size());
    const double medP = finiteMedian(in.pitch), medR = finiteMedian(in.roll);
    const double cx = (minX + maxX) / 2.0, cy = (minY + maxY) / 2.0;
    double tolP = in.pitchTolerance, tolR = in.rollTolerance;
    passing.reserve(kept);
    for (int k = 0;; ++k) {
        passing.clear();
        int counts[4] = {0, 0, 0, 0};
        for (int i = 0; i < kept; ++i) {
            if (std::fabs(in.pitch[i] - medP) <= tolP && std::fabs(in.roll[i] - medR) <= tolR) {
                passing.append(i);
                ++counts[quadrant(in.x[i] - cx, in.y[i] - cy)];
            }
        }
        const int occupied = (counts[0] > 0) + (counts[1] > 0) + (counts[2] > 0) + (counts[3] > 0);
        if (occupied > 2)
            return true;
        // Widening cannot add what is not there: a device that was not turned round ends here.
        if (passing.size() == kept) {
            out.failure = Fit2DNotTurned;
            out.rangeCheckFailed = true;
            return false;
        }
        if (k % 2 == 0)
            tolR += kWidenStepDeg;
        else
            tolP += kWidenStepDeg;
    }
}

// Steps 5 to 11 on the passing samples: levelled, fitted, corrected, their radii.
void fitPassing2D(const Fit2DInput &in, Fit2DWork &work, Fit2DResult &out)
{
    // 5. The filtered samples, pitch and roll in radians.
    const int n = int(work.passing.size());
    for (QList<double> *list : {&out.pitch, &out.roll, &out.x, &out.y, &out.z, &out.corrX, &out.corrY,
                                &out.corrRadius, &out.refX, &out.refY, &out.refZ}) {
        list->clear();
        list->reserve(n);
    }
    for (int i : work.passing) {
        out.pitch.append(degToRad(in.pitch[i]));
        out.roll.append(degToRad(in.roll[i]));
        out.x.append(in.x[i]);
        out.y.append(in.y[i]);
        out.z.append(in.z[i]);
    }

    // 6. Levelling.
    work.hx.assign(size_t(n), 0.0);
    work.hy.assign(size_t(n), 0.0);
    work.hz.assign(size_t(n), 0.0);
    work.levels.clear();
    work.levels.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        work.levels.push_back(levellingMatrix(out.pitch[i], out.roll[i]));
        const PMatrix &l = work.levels.back();
        const double v[3] = {out.x[i], out.y[i], out.z[i]};
        work.hx[size_t(i)] = l(0, 0) * v[0] + l(0, 1) * v[1] + l(0, 2) * v[2];
        work.hy[size_t(i)] = l(1, 0) * v[0] + l(1, 1) * v[1] + l(1, 2) * v[2];
        work.hz[size_t(i)] = l(2, 0) * v[0] + l(2, 1) * v[1] + l(2, 2) * v[2];
    }

    // 7.-10. The ellipse, its centre and shape, scaled to the reference horizontal field.
    out.fitValid = fitEllipse(work.hx, work.hy, in.refFieldH, work.w, work.c0, work.room);
    QList<double> rawR;
    rawR.reserve(n);
    for (int i = 0; i < n; ++i) {
        double ox, oy;
        correct2D(work.w, work.c0, work.hx[size_t(i)], work.hy[size_t(i)], ox, oy);
        out.corrX.append(ox);
        out.corrY.append(oy);
        // 11. Radii.
        rawR.append(std::hypot(work.hx[size_t(i)], work.hy[size_t(i)]));
        out.corrRadius.append(std::hypot(ox, oy));
    }
    out.rawRadiusResiduals = minusMean(rawR);
    out.corrRadiusResiduals = minusMean(out.corrRadius);
}

// The fit, once more without the wild readings when the first finds any: one spike bends the
// conic and, through the spread, the grade of a turn that is otherwise good.
void fitSettingAside2D(const Fit2DInput &in, Fit2DWork &work, Fit2DResult &out)
{
    fitPassing2D(in, work, out);
    if (!out.fitValid)
        return;
    const QList<int> wild = wildReadings(out.corrRadiusResiduals, kWildFloorShare * in.refFieldH);
    if (wild.isEmpty())
        return;
    for (qsizetype k = wild.size() - 1; k >= 0; --k)
        work.passing.removeAt(wild[k]);
    out.setAside = int(wild.size());
    fitPassing2D(in, work, out);
}

// Coverage about the fitted centre. The soft iron shows in the radius of the levelled field as
// the second harmonic of the heading, whose period is half a turn; headings within half a turn
// cannot tell it from the hard iron's first harmonic and the scale, and the fit then follows
// the noise wherever the samples are not. The raw mid-range of the attitude filter is no
// centre for this: it is the middle of whatever arc was turned.
bool arcCoverage2D(Fit2DResult &out)
{
    if (!out.fitValid)
        return true;
    out.coveredArcDeg = coveredArcDeg(out.corrX, out.corrY);
    if (out.coveredArcDeg > kHalfTurnDeg)
        return true;
    out.failure = Fit2DHalfTurn;
    out.rangeCheckFailed = true;
    return false;
}

// Steps 13 to 15: the body-frame target of each sample, the linear map from the targets to the
// raw samples, and the result, the vertical axis left as it is.
void mapToBody2D(const Fit2DInput &in, const Fit2DWork &work, Fit2DResult &out)
{
    const int n = int(work.passing.size());
    PMatrix rawXY(2, n), targets(3, n);
    for (int i = 0; i < n; ++i) {
        const double vz = in.targetZFromSample ? work.hz[size_t(i)] : in.refFieldMinusZ;
        const PMatrix &l = work.levels[size_t(i)];
        const double v[3] = {out.corrX[i], out.corrY[i], vz};
        const double wx = l(0, 0) * v[0] + l(1, 0) * v[1] + l(2, 0) * v[2];
        const double wy = l(0, 1) * v[0] + l(1, 1) * v[1] + l(2, 1) * v[2];
        const double wz = l(0, 2) * v[0] + l(1, 2) * v[1] + l(2, 2) * v[2];
        out.refX.append(wx);
        out.refY.append(wy);
        out.refZ.append(wz);
        rawXY(0, i) = out.x[i];
        rawXY(1, i) = out.y[i];
        targets(0, i) = wx;
        targets(1, i) = wy;
        targets(2, i) = 1.0;
    }
    PMatrix m;
    leastSquaresMap(rawXY, targets, m);
    PMatrix block(2, 2);
    block(0, 0) = m(0, 0);
    block(0, 1) = m(0, 1);
    block(1, 0) = m(1, 0);
    block(1, 1) = m(1, 1);
    block.invert();

    out.Tm_c = PMatrix(3, 3);
    out.Tm_c(0, 0) = block(0, 0);
    out.Tm_c(0, 1) = block(0, 1);
    out.Tm_c(1, 0) = block(1, 0);
    out.Tm_c(1, 1) = block(1, 1);
    out.Tm_c(2, 2) = 1.0;
    out.Hm0 = column3(m(0, 2), m(1, 2), 0.0);
}

// The regularised incomplete beta function I_x(a, b), by its continued fraction (modified Lentz).
double incompleteBeta(double a, double b, double x)
{
    if (!(x > 0.0))
        return 0.0;
    if (!(x < 1.0))
        return 1.0;
    // The fraction converges fast on this side of the mean; the other side by symmetry.
    if (x > (a + 1.0) / (a + b + 2.0))
        return 1.0 - incompleteBeta(b, a, 1.0 - x);
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x)) / a;
    constexpr double kTiny = 1e-300;
    double f = 1.0, c = 1.0, d = 0.0;
    for (int i = 0; i <= 600; ++i) {
        const double m = i / 2;
        double numerator = 1.0;
        if (i > 0 && i % 2 == 0)
            numerator = m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m));
        else if (i > 0)
            numerator = -((a + m) * (a + b + m) * x) / ((a + 2.0 * m) * (a + 2.0 * m + 1.0));
        d = 1.0 + numerator * d;
        d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
        c = 1.0 + numerator / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        f *= c * d;
        if (std::fabs(1.0 - c * d) < 1e-12)
            break;
    }
    return front * (f - 1.0);
}

// The point of the F distribution with (d1, d2) degrees of freedom below which `share` of it
// lies, by bisection.
double fQuantile(double d1, double d2, double share)
{
    double low = 0.0, high = 1.0;
    auto below = [d1, d2](double f) { return incompleteBeta(d1 / 2.0, d2 / 2.0, d1 * f / (d1 * f + d2)); };
    while (below(high) < share && high < 1e12)
        high *= 2.0;
    for (int i = 0; i < 200 && high - low > 1e-9 * high; ++i) {
        const double mid = (low + high) / 2.0;
        (below(mid) < share ? low : high) = mid;
    }
    return high;
}

// headingErrorBound2D takes the radius residual's scatter for the noise itself; over few
// readings it is only an estimate of it, with as many degrees of freedom as readings less the
// fit's five terms, and the coverage of four terms at once is the F distribution's point
// instead of the chi-square's. The factor that makes the one the other.
double fewReadingsWidening(int readings)
{
    const double freedom = readings - kHarmonicTerms;
    if (!(freedom > 0.0))
        return std::numeric_limits<double>::infinity();
    return std::sqrt(4.0 * fQuantile(4.0, freedom, kThreeSigmaShare)) / kWorstHeadingSigmas;
}

// --- the parts of the 2D grade that no scatter shows ------------------------------------------------

// The first sample of each different reading among the fitted ones, in the order they came: a
// reading the device repeated is one measurement of the field, however often it is counted.
std::vector<int> firstOfEachReading(const Fit2DResult &out)
{
    const int n = int(out.x.size());
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    auto key = [&out](int i) { return std::make_tuple(out.x[i], out.y[i], out.z[i], out.pitch[i], out.roll[i]); };
    std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key(a) < key(b); });
    std::vector<int> first;
    for (size_t k = 0; k < order.size(); ++k)
        if (k == 0 || key(order[k]) != key(order[k - 1]))
            first.push_back(order[k]);
    std::sort(first.begin(), first.end());
    return first;
}

// A hard iron that moves while the device turns (the device warming up) moves the centre of the
// samples along the turn; the fit takes one centre for them all and leaves the radius residual
// a trend that the heading's harmonics cannot take up. The residual of each reading, at its
// heading t and its time s over the turn (-1/2 to 1/2), is fitted with the fit's own five terms
// and with s cos t and s sin t, whose coefficients are the centre's move over the turn. Over one
// turn the time follows the heading, and a trend along one direction looks much like soft iron:
// the noise alone gives the trend a size of its own there. A trend counts whole once the noise
// cannot explain it at three standard deviations (its distance in the metric of its covariance),
// and not at all before.
// Gives that move in the unit of the field; infinite when the readings cannot tell it.
double hardIronDrift2D(const QList<double> &corrX, const QList<double> &corrY, const std::vector<int> &readings)
{
    constexpr int kTerms = kHarmonicTerms + 2;
    const int n = int(readings.size());
    if (n <= kTerms)
        return std::numeric_limits<double>::infinity();
    double meanRadius = 0.0;
    for (int i : readings)
        meanRadius += std::hypot(corrX[i], corrY[i]) / n;
    std::vector<std::array<double, kTerms>> terms(static_cast<size_t>(n));
    std::vector<double> radius(static_cast<size_t>(n));
    PMatrix normal(kTerms, kTerms), rhs(kTerms, 1), identity(kTerms, kTerms), solution, covariance;
    const double first = readings.front(), span = std::max(1, readings.back() - readings.front());
    for (int k = 0; k < n; ++k) {
        const int i = readings[size_t(k)];
        const double t = std::atan2(corrY[i], corrX[i]);
        const double s = (i - first) / span - 0.5;
        terms[size_t(k)] = {1.0, std::cos(t), std::sin(t), std::cos(2.0 * t), std::sin(2.0 * t), s * std::cos(t),
                            s * std::sin(t)};
        radius[size_t(k)] = std::hypot(corrX[i], corrY[i]) - meanRadius;
        for (int a = 0; a < kTerms; ++a) {
            rhs(a, 0) += terms[size_t(k)][size_t(a)] * radius[size_t(k)];
            for (int b = 0; b < kTerms; ++b)
                normal(a, b) += terms[size_t(k)][size_t(a)] * terms[size_t(k)][size_t(b)];
        }
    }
    identity.setIdentity();
    if (!solveNormalEquations(normal, rhs, solution) || !solveNormalEquations(normal, identity, covariance))
        return std::numeric_limits<double>::infinity();
    double squares = 0.0;
    for (int k = 0; k < n; ++k) {
        double fitted = 0.0;
        for (int a = 0; a < kTerms; ++a)
            fitted += terms[size_t(k)][size_t(a)] * solution(a, 0);
        squares += (radius[size_t(k)] - fitted) * (radius[size_t(k)] - fitted);
    }
    const double variance = squares / (n - kTerms);
    // The trend against its own covariance: a trend the noise explains is no drift.
    const int c = kHarmonicTerms;
    const double p = covariance(c, c), q = covariance(c + 1, c + 1), r = covariance(c, c + 1);
    const double fx = solution(c, 0), fy = solution(c + 1, 0);
    const double determinant = p * q - r * r;
    if (!(determinant > 0.0) || !(variance > 0.0))
        return std::hypot(fx, fy);
    const double distance = (q * fx * fx - 2.0 * r * fx * fy + p * fy * fy) / determinant / variance;
    return distance > kDriftChiSquare ? std::hypot(fx, fy) : 0.0;
}

// The tilt of the turn. Levelled with the device's pitch and roll, a sample's vertical field
// goes into the horizontal components of its body-frame target by the sine of the tilt; the 2D
// fit takes the sample's own levelled vertical for that target, which is off the true vertical
// by the vertical hard iron, scale and cross terms it never corrects. The map over the turn takes
// the error up, and used level, where the vertical goes into nothing, the result keeps it.
// The error of the target's vertical is measured against the model's over the turn, its mean and
// its first harmonic in the heading (what the soft iron's cross terms make of it); at the
// steepest tilt of the samples it moves the horizontal field by that much times the tilt's sine.
// The cross terms work the other way too, from the vertical into the horizontal raw axes, which
// the tilted turn mixes into the horizontal map and a level device no longer sees: soft iron
// is all but symmetric, so the harmonic counts twice, and what is not symmetric is allowed for
// as axes out of square by a degree.
// Gives the move in the unit of the field; zero for a level turn, and for 2D-2T, whose targets
// take the model's vertical.
double tiltLeak2D(const Fit2DInput &in, const Fit2DWork &work, const Fit2DResult &out)
{
    const int n = int(out.corrX.size());
    PMatrix normal(3, 3), rhs(3, 1), solution;
    for (int i = 0; i < n; ++i) {
        const double vz = in.targetZFromSample ? work.hz[size_t(i)] : in.refFieldMinusZ;
        const double t = std::atan2(out.corrY[i], out.corrX[i]);
        const double f[3] = {1.0, std::cos(t), std::sin(t)};
        for (int a = 0; a < 3; ++a) {
            rhs(a, 0) += f[a] * (vz - in.refFieldMinusZ);
            for (int b = 0; b < 3; ++b)
                normal(a, b) += f[a] * f[b];
        }
    }
    const double tilt = degToRad(out.tiltDeg);
    if (tilt == 0.0)
        return 0.0;
    if (!solveNormalEquations(normal, rhs, solution))
        return std::numeric_limits<double>::infinity();
    const double leak = std::sin(tilt) * (std::fabs(solution(0, 0)) + 2.0 * std::hypot(solution(1, 0), solution(2, 0)));
    // What no tilted turn shows: the vertical's share in the horizontal raw axes beyond the
    // symmetric part, axes out of square by up to a degree. 2D-2T fits it over its tilts.
    return in.targetZFromSample ? leak + kAxisCrossTalk * std::tan(tilt) * in.refFieldH : leak;
}

// The steepest tilt among the fitted samples, degrees.
double steepestTiltDeg(const Fit2DWork &work)
{
    double steepest = 0.0;
    for (const PMatrix &l : work.levels)
        steepest = std::max(steepest, std::hypot(l(2, 0), l(2, 1)));
    return radToDeg(std::asin(std::min(1.0, steepest)));
}

// A move of the corrected horizontal field, in the unit of the field, as the heading error it
// may cause: all of it across the field, and any heading once it reaches the field.
double moveDeg(double move, double refFieldH)
{
    const double ratio = move / refFieldH;
    return ratio < 1.0 ? radToDeg(std::asin(ratio)) : kHalfTurnDeg;
}

// Step 12, the grade: the heading error the result may leave when used level. The fit's
// scatter at the worst heading and its lean under noise, both over the different readings only;
// the hard iron's drift over the turn; what the turn's tilt leaves. Never better than the half
// spread of the corrected field shared among the different readings: the fit averages their
// scatter, it cannot average a reading repeated.
void grade2D(const Fit2DInput &in, const std::vector<int> &readings, Fit2DWork &work, Fit2DResult &out)
{
    double fmin, fmean, fmax;
    hFilterStats(out.corrRadius, in.filterTimeConstant, in.sampleInterval, false, fmin, fmean, fmax);
    out.sampleInterval = in.sampleInterval;
    out.fieldHalfSpread = std::fabs(fmax - fmin) / 2.0;
    const double spreadDeg = radToDeg(out.fieldHalfSpread / fmean);

    QList<double> corrX, corrY;
    std::vector<double> hx, hy;
    for (int i : readings) {
        corrX.append(out.corrX[i]);
        corrY.append(out.corrY[i]);
        hx.push_back(work.hx[size_t(i)]);
        hy.push_back(work.hy[size_t(i)]);
    }
    // The spread of the fit about its mean and its lean add: the one is a scatter about the other.
    const double scatterDeg = headingErrorBound2D(corrX, corrY, in.refFieldH) * fewReadingsWidening(int(readings.size()))
                              + algebraicLeanDeg(hx, hy, in.refFieldH, work.w, work.c0, radiusSigma(corrX, corrY),
                                                 work.room);
    out.driftNt = hardIronDrift2D(out.corrX, out.corrY, readings);
    out.tiltLeakNt = tiltLeak2D(in, work, out);
    const double boundDeg = scatterDeg + moveDeg(out.driftNt, in.refFieldH) + moveDeg(out.tiltLeakNt, in.refFieldH);
    const double floorDeg = spreadDeg / std::sqrt(double(readings.size()));
    // A NaN spread still grades as the worst.
    out.headingErrorDeg = std::isnan(spreadDeg) ? spreadDeg : std::max(boundDeg, floorDeg);
    gradeAccuracy(out.headingErrorDeg, out.accuracyDeg, out.accuracyCode);
}

} // namespace

bool fit2D(const Fit2DInput &in, Fit2DResult &out)
{
    out = Fit2DResult();
    if (badInput2D(in)) {
        out.failure = Fit2DBadInput;
        return false;
    }
    Fit2DWork work;
    if (!coverage2D(in, out, work.passing))
        return false;
    fitSettingAside2D(in, work, out);
    if (!arcCoverage2D(out))
        return false;
    const std::vector<int> readings = firstOfEachReading(out);
    out.distinctReadings = int(readings.size());
    if (out.distinctReadings < kFit2DMinReadings) {
        out.failure = Fit2DFewReadings;
        return false;
    }
    out.tiltDeg = steepestTiltDeg(work);
    if (in.targetZFromSample && out.tiltDeg > kFit2DTiltLimitDeg) {
        out.failure = Fit2DTilted;
        return false;
    }
    grade2D(in, readings, work, out);
    mapToBody2D(in, work, out);
    return true;
}

bool fit2D2T(const QList<double> &magX, const QList<double> &magY, const QList<double> &magZ,
             const QList<double> &refX, const QList<double> &refY, const QList<double> &refZ,
             PMatrix &tmc, PMatrix &hm0)
{
    const int n = int(magX.size());
    tmc = PMatrix(3, 3);
    hm0 = PMatrix(3, 1);
    if (n == 0 || magY.size() != n || magZ.size() != n || refX.size() != n || refY.size() != n
        || refZ.size() != n)
        return false;
    PMatrix p(3, n), q(4, n);
    for (int i = 0; i < n; ++i) {
        p(0, i) = magX[i];
        p(1, i) = magY[i];
        p(2, i) = magZ[i];
        q(0, i) = refX[i];
        q(1, i) = refY[i];
        q(2, i) = refZ[i];
        q(3, i) = 1.0;
    }
    PMatrix m;
    if (!leastSquaresMap(p, q, m))
        return false;
    PMatrix block(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            block(i, j) = m(i, j);
    tmc = block.inverted();
    hm0 = column3(m(0, 3), m(1, 3), m(2, 3));
    return isUsableCalibration(tmc, hm0);
}

double positionShift2D2T(const QList<double> &magX, const QList<double> &magY, const QList<double> &magZ,
                         const QList<double> &refX, const QList<double> &refY, const QList<double> &refZ,
                         const QList<int> &counts, const PMatrix &tmc, const PMatrix &hm0)
{
    const qsizetype n = magX.size();
    qsizetype total = 0;
    for (int c : counts)
        total += c;
    if (total != n || magY.size() != n || magZ.size() != n || refX.size() != n || refY.size() != n
        || refZ.size() != n)
        return std::numeric_limits<double>::infinity();
    double longest = 0.0;
    qsizetype at = 0;
    for (int c : counts) {
        double sum[2] = {0.0, 0.0};
        for (qsizetype i = at; i < at + c; ++i) {
            const double d[3] = {magX[i] - hm0(0, 0), magY[i] - hm0(1, 0), magZ[i] - hm0(2, 0)};
            const double target[2] = {refX[i], refY[i]};
            for (int k = 0; k < 2; ++k)
                sum[k] += tmc(k, 0) * d[0] + tmc(k, 1) * d[1] + tmc(k, 2) * d[2] - target[k];
        }
        if (c > 0)
            longest = std::max(longest, std::hypot(sum[0], sum[1]) / c);
        at += c;
    }
    return longest;
}

// --- Zone-3D ---------------------------------------------------------------------------------------

namespace {

bool zoneListsAgree(const Zone3DInput &in)
{
    const qsizetype n = in.pitch.size();
    return in.roll.size() == n && in.reference.size() == n && in.magX.size() == n && in.magY.size() == n
           && in.magZ.size() == n;
}

// The field an ideal magnetometer, mounted by the alignment, measures at each position's
// reference heading, pitch and roll (columns of e), and the measured means in the same frame
// (columns of p).
void zoneVectors(const Zone3DInput &in, PMatrix &e, PMatrix &p)
{
    const int n = int(in.pitch.size());
    const PMatrix a = in.alignment.rows() == 3 && in.alignment.cols() == 3 ? in.alignment
                                                                            : PMatrix(3, 3).setIdentity();
    const PMatrix at = a.transposed();
    const PMatrix fref = column3(0.0, in.refFieldH, in.refFieldMinusZ);
    e = PMatrix(3, n);
    p = PMatrix(3, n);
    for (int i = 0; i < n; ++i) {
        const double psi = degToRad(in.reference[i] - in.declination);
        const double th = degToRad(in.pitch[i]);
        const double ph = degToRad(in.roll[i]);
        const double sps = std::sin(psi), cps = std::cos(psi), sth = std::sin(th), cth = std::cos(th);
        const double sph = std::sin(ph), cph = std::cos(ph);
        PMatrix r(3, 3);
        r(0, 0) = sth * sps * sph + cph * cps;
        r(0, 1) = cth * sps;
        r(0, 2) = cps * sph - sth * cph * sps;
        r(1, 0) = cps * sph * sth - cph * sps;
        r(1, 1) = cps * cth;
        r(1, 2) = -sps * sph - cph * cps * sth;
        r(2, 0) = -sph * cth;
        r(2, 1) = sth;
        r(2, 2) = cph * cth;
        const PMatrix ei = at * (r.transposed() * fref);
        const PMatrix mm = at * column3(in.magX[i], in.magY[i], in.magZ[i]);
        for (int k = 0; k < 3; ++k) {
            e(k, i) = ei(k, 0);
            p(k, i) = mm(k, 0);
        }
    }
}

// The smallest eigenvalue of a symmetric 3 x 3 matrix, by the trigonometric closed form.
double smallestEigenvalue(const PMatrix &s)
{
    const double off = s(0, 1) * s(0, 1) + s(0, 2) * s(0, 2) + s(1, 2) * s(1, 2);
    const double q = (s(0, 0) + s(1, 1) + s(2, 2)) / 3.0;
    const double p2 = (s(0, 0) - q) * (s(0, 0) - q) + (s(1, 1) - q) * (s(1, 1) - q) + (s(2, 2) - q) * (s(2, 2) - q)
                      + 2.0 * off;
    const double p = std::sqrt(p2 / 6.0);
    if (!(p > 0.0))
        return q;
    PMatrix b = s;
    for (int i = 0; i < 3; ++i)
        b(i, i) -= q;
    const double r = std::clamp(b.determinant() / (2.0 * p * p * p), -1.0, 1.0);
    return q + 2.0 * p * std::cos(std::acos(r) / 3.0 + 2.0 * kPi / 3.0);
}

} // namespace

// Coverage of the Zone-3D fit. It solves raw = M x ideal + b for twelve unknowns from the
// positions' means alone, so M is seen only along the directions in which the positions'
// ideal fields differ: a position mean off by d moves the corrected field, at the attitude
// farthest from the positions (up to twice the total field F from their mean), by about
// d x 2F / s, s the root of the least eigenvalue of the ideal fields' scatter about their
// mean. Four positions 10 degrees apart leave s near 100 nT and that factor near a thousand;
// positions turned on the level only leave no spread along the vertical, s nothing. The means
// are kept to 0.01 degree of attitude, 4.6 nT of a 53000 nT field: a factor of 100 makes
// that some 460 nT, nearly two degrees of heading at a horizontal field of 15000 nT, as
// much as a calibration may leave. So s must reach 2F / 100, whatever the headings and tilts
// that give it; the raw axes' ranges, the rule of the fits over samples, say nothing of it.
// The same factor carries the means' own standard errors into the grade: the deviations at
// the positions, which four positions meet exactly, cannot show it.
Zone3DCoverage zone3DCoverage(const Zone3DInput &in)
{
    Zone3DCoverage c;
    const int n = int(in.pitch.size());
    c.need = 2.0 * in.refFieldT / kZoneGainLimit;
    if (n == 0 || !zoneListsAgree(in))
        return c;
    PMatrix e, p;
    zoneVectors(in, e, p);
    double mean[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            mean[k] += e(k, i) / n;
    PMatrix s(3, 3);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                s(j, k) += (e(j, i) - mean[j]) * (e(k, i) - mean[k]);
    const double least = smallestEigenvalue(s);
    c.leastSpread = least > 0.0 ? std::sqrt(least) : 0.0;
    c.covered = std::isfinite(c.leastSpread) && c.leastSpread >= c.need;
    if (!c.covered)
        return c;
    double error = 0.0;
    for (double v : in.meanError)
        error = std::max(error, v);
    const double ratio = kBoundSigmas * error * (2.0 * in.refFieldT / c.leastSpread) / in.refFieldH;
    // A field error as large as the horizontal field can turn the heading anywhere.
    c.headingBoundDeg = ratio < 1.0 ? radToDeg(std::asin(ratio)) : kHalfTurnDeg;
    return c;
}

bool fitZone3D(const Zone3DInput &in, PMatrix &tmc, PMatrix &hm0, bool &fitValid)
{
    const int n = int(in.pitch.size());
    fitValid = false;
    if (n <= 3 || !zoneListsAgree(in))
        return false;
    PMatrix e, p;
    zoneVectors(in, e, p);
    PMatrix q(4, n);
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            q(k, i) = e(k, i);
        q(3, i) = kZoneConstantRow;
    }
    // Four positions are solved exactly; least squares gives the same map then, without
    // residual, and needs no second path.
    PMatrix m;
    if (!leastSquaresMap(p, q, m)) {
        tmc = PMatrix(3, 3);
        hm0 = PMatrix(3, 1);
        return true;
    }
    PMatrix block(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            block(i, j) = m(i, j);
    block.invert();
    tmc = block;
    hm0 = column3(m(0, 3), m(1, 3), m(2, 3)) * kZoneConstantRow;

    const PMatrix g = tmc.transposed() * tmc;
    const PMatrix bv = (g * hm0) * -1.0;
    const double c = (hm0.transposed() * bv)(0, 0) + in.refFieldT * in.refFieldT;
    PMatrix q4(4, 4);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            q4(i, j) = g(i, j);
        q4(i, 3) = bv(i, 0);
        q4(3, i) = bv(i, 0);
    }
    q4(3, 3) = -c;
    const double g00 = g(0, 0), g11 = g(1, 1), g22 = g(2, 2), g01 = g(0, 1), g12 = g(1, 2), g02 = g(0, 2);
    const double i1 = g00 + g11 + g22;
    const double i2 = g11 * g22 + g11 * g00 + g00 * g22 - g01 * g01 - g02 * g02 - g12 * g12;
    const double i3 = 2.0 * g01 * g02 * g12 + g00 * g11 * g22 - g00 * g12 * g12 - g11 * g02 * g02 - g22 * g01 * g01;
    fitValid = i2 > 0 && i1 * i3 > 0 && q4.determinant() < 0;
    return true;
}

bool isUsableCalibration(const PMatrix &tmc, const PMatrix &hm0)
{
    if (tmc.rows() != 3 || tmc.cols() != 3 || hm0.rows() != 3 || hm0.cols() != 1)
        return false;
    if (!allFinite(tmc) || !allFinite(hm0))
        return false;
    const double det = tmc.determinant();
    return std::isfinite(det) && det != 0.0;
}
