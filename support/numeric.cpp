#include "numeric.h"

#include "pmatrix.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Brings x into [0, period) by whole periods. Stepping one period at a time is what keeps
// results bit-identical for the angles the device sends; far-out values are first reduced
// with fmod so that a wild input (1e300, infinity) cannot loop for ever.
double wrapUpward(double x, double period)
{
    if (!std::isfinite(x))
        return 0.0;
    if (std::fabs(x) > 1e6 * period)
        x = std::fmod(x, period);
    while (x >= period)
        x -= period;
    while (x < 0)
        x += period;
    return x;
}

// Brings x into [-half, half], both ends closed.
double wrapCentred(double x, double half)
{
    if (!std::isfinite(x))
        return 0.0;
    const double period = 2 * half;
    if (std::fabs(x) > 1e6 * period)
        x = std::fmod(x, period);
    while (x > half)
        x -= period;
    while (x < -half)
        x += period;
    return x;
}

double unwrapNear(double a, double ref, double half)
{
    if (!std::isfinite(a) || !std::isfinite(ref))
        return 0.0;
    // Worked on the difference: stepping a itself by whole periods never ends where a is so
    // large that a period is below its resolution.
    const double period = 2 * half;
    // Within a period of ref, fmod would give the difference back exactly: it is spared.
    const double x = a - ref;
    double d = std::fabs(x) < period ? x : std::fmod(x, period);
    if (d > half)
        d -= period;
    else if (d < -half)
        d += period;
    return ref + d;
}

// floor(v + 0.5) as a 32-bit integer; false when that does not fit.
bool roundHalfUp32(double v, int &out)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(r);
    return true;
}

bool splitDecimalYear(float y, int &year, int &month, int &day)
{
    const double yd = y;
    if (!std::isfinite(yd) || std::fabs(yd) > 1e6)
        return false;
    const double whole = std::floor(yd);
    const double f = yd - whole;
    year = static_cast<int>(whole);
    month = static_cast<int>(std::floor(12 * f + 1));
    return roundHalfUp32((f - (month - 1) / 12.0) * 365, day);
}

} // namespace

bool isNaN(double x) { return x != x; }
double degToRad(double x) { return x / 180 * kPi; }
double radToDeg(double x) { return x / kPi * 180; }
double degToMils(double x) { return x / 360 * 6400; }
double milsToDeg(double x) { return x / 6400 * 360; }
double normalizeDeg360(double x) { return wrapUpward(x, 360.0); }
double normalizeRad2Pi(double x) { return wrapUpward(x, k2Pi); }
double normalizeDeg180(double x) { return wrapCentred(x, 180.0); }
double normalizeRadPi(double x) { return wrapCentred(x, kPi); }
double unwrapDeg(double a, double ref) { return unwrapNear(a, ref, 180.0); }
double unwrapRad(double a, double ref) { return unwrapNear(a, ref, kPi); }
double unwrapDegNear(double a, double ref) { return unwrapDeg(a, ref); }
double unwrapRadNear(double a, double ref) { return unwrapRad(a, ref); }

double roundTo(double x, int n)
{
    if (n < 0)
        return x;
    const double p = std::pow(10.0, n);
    const double y = std::floor(x * p + 0.5);
    // Beyond 64 bits (or NaN, infinity) there is nothing to round: the value is returned as it came.
    if (!std::isfinite(y) || !std::isfinite(p) || std::fabs(y) >= 9.2e18)
        return x;
    const qint64 r = static_cast<qint64>(y);
    return r / p;
}

double squareOrZero(double x) { return isNaN(x) ? 0.0 : x * x; }

int sign(const double &x)
{
    if (x > 0)
        return 1;
    if (x < 0)
        return -1;
    return 0;
}

float *clampFloat(float &v, float lo, float hi)
{
    if (v > hi)
        v = hi;
    else if (v < lo)
        v = lo;
    return &v;
}

void swapDoubles(double &a, double &b) { std::swap(a, b); }

QDateTime dateTimeFromOleDate(double d)
{
    double secs = (d - 25569.125) * 86400;
    if (!std::isfinite(secs) || std::fabs(secs) > 9.0e15)
        return QDateTime();
    // A day number made from a whole second comes back a hair below it as often as above; the
    // fraction is cut off only after the noise of the day form is rounded away (to 1 ms), or
    // every such date would lose a second on its way through a report and back.
    secs = std::round(secs * 1000.0) / 1000.0;
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs));
}

double oleDateFromDateTime(const QDateTime &t)
{
    // An invalid time stood for -1 second in the old 32-bit form; keep that value.
    const qint64 secs = t.isValid() ? t.toSecsSinceEpoch() : -1;
    return secs / 86400.0 + 25569.125;
}

QDate dateFromDecimalYearRaw(float y)
{
    int year, month, day;
    if (!splitDecimalYear(y, year, month, day))
        return QDate();
    return QDate(year, month, day);
}

QDate dateFromDecimalYear(float y)
{
    int year, month, day;
    if (!splitDecimalYear(y, year, month, day))
        return QDate();
    if (day < std::numeric_limits<int>::max() && QDate::isValid(year, month, day + 1))
        return QDate(year, month, day + 1);
    return dateFromDecimalYearRaw(y);
}

float roundDecimalYear(float y, const QDate &date)
{
    int thousandths;
    if (!roundHalfUp32(double(y) * 1000, thousandths))
        return y;
    const float r = static_cast<float>(thousandths / 1000.0);
    const QDate back = dateFromDecimalYear(r);
    if (back.day() == date.day() && back.month() == date.month())
        return r;
    return static_cast<float>(double(r) + 0.001);
}

float decimalYearFromDate(const QDate &date)
{
    const float y = static_cast<float>(date.year() + (date.month() - 1) / 12.0 + (date.day() - 1) / 365.0);
    return roundDecimalYear(y, date);
}

int sumBytes(const char *data, int pos, int len)
{
    if (!data || len < 1)
        return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data) + pos;
    quint64 sum = 0;
    int i = 0;
#ifdef __SSE2__
    // Sixteen bytes a step: their distance from zero is their sum, in two 64-bit halves.
    // Every frame that passes a parser, and many false starts, are summed.
    if (len >= 16) {
        const __m128i zero = _mm_setzero_si128();
        __m128i wide = zero;
        for (; i + 16 <= len; i += 16)
            wide = _mm_add_epi64(wide, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i)), zero));
        // The last bytes, fewer than sixteen: the final sixteen of the range with the ones
        // already summed masked out.
        if (const int rest = len - i) {
            alignas(16) static const unsigned char kTailMask[32] = {
                0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + len - 16));
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kTailMask + rest));
            wide = _mm_add_epi64(wide, _mm_sad_epu8(_mm_and_si128(last, mask), zero));
            i = len;
        }
        sum = quint64(_mm_cvtsi128_si64(wide)) + quint64(_mm_cvtsi128_si64(_mm_unpackhi_epi64(wide, wide)));
    }
#endif
    for (; i < len; ++i)
        sum += p[i];
    return int(sum);
}

QString fixedText(double value, int decimals, int width)
{
    return QStringLiteral("%1").arg(value, width, 'f', decimals);
}

QString withLocalePoint(QString text)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString localFixedText(double value, int decimals, int width)
{
    return withLocalePoint(fixedText(value, decimals, width));
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int xorBytes(const char *data, int pos, int len)
{
    if (!data)
        return 0;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(data) + pos;
    int x = p[0];
    for (int i = 1; i < len; ++i)
        x ^= p[i];
    return x;
}

namespace {
// Clips [pos, pos + len) to the buffer; false when nothing of it lies inside.
bool clipRange(const QByteArray &data, int &pos, int &len)
{
    if (pos < 0) {
        len += pos;
        pos = 0;
    }
    if (pos >= data.size() || len < 1)
        return false;
    len = std::min(len, int(data.size()) - pos);
    return true;
}
} // namespace

int sumBytes(const QByteArray &data, int pos, int len)
{
    if (!clipRange(data, pos, len))
        return 0;
    return sumBytes(data.constData(), pos, len);
}

int xorBytes(const QByteArray &data, int pos, int len)
{
    if (len < 1)
        len = 1;
    if (!clipRange(data, pos, len))
        return 0;
    return xorBytes(data.constData(), pos, len);
}

double sampleVariance(const QList<double> &list, int start, int end)
{
    if (end < start)
        return 0.0;
    start = std::max(start, 0);
    end = std::min(end, int(list.size()) - 1);
    if (end < start)
        return kNaN;
    const int count = end - start + 1;
    if (count < 2)
        return kNaN;
    double mean = 0;
    for (int i = start; i <= end; ++i)
        mean += list.at(i);
    mean /= count;
    double sum = 0;
    for (int i = start; i <= end; ++i)
        sum += (list.at(i) - mean) * (list.at(i) - mean);
    return sum / (end - start);
}

double listMin(const QList<double> &list)
{
    if (list.isEmpty())
        return kNaN;
    double m = list.first();
    for (double v : list)
        if (v < m)
            m = v;
    return m;
}

double listMax(const QList<double> &list)
{
    if (list.isEmpty())
        return kNaN;
    double m = list.first();
    for (int i = 1; i < list.size(); ++i)
        if (list.at(i) >= m)
            m = list.at(i);
    return m;
}

double listMedian(const QList<double> &list)
{
    const int n = list.size();
    if (n == 0)
        return kNaN;
    QList<double> c = list;
    // Bubble sort on purpose: NaN elements then stay where the comparisons leave them, as callers expect.
    for (int pass = 0; pass < n; ++pass)
        for (int d = 0; d + 1 < n; ++d)
            if (c[d] > c[d + 1])
                std::swap(c[d], c[d + 1]);
    if (n % 2)
        return c[n / 2];
    return (c[n / 2 - 1] + c[n / 2]) * 0.5;
}

void anglesToMatrix(const double angles[3], PMatrix &m)
{
    if (m.rows() < 3 || m.cols() < 3 || m.isEmpty()) {
        Q_ASSERT_X(false, "anglesToMatrix", "matrix smaller than 3 x 3");
        return;
    }
    const double h = degToRad(angles[0]), p = degToRad(angles[1]), r = degToRad(angles[2]);
    const double sH = std::sin(h), cH = std::cos(h);
    const double sP = std::sin(p), cP = std::cos(p);
    const double sR = std::sin(r), cR = std::cos(r);
    m(0, 0) = cH * cR + sH * sP * sR;
    m(0, 1) = sH * cP;
    m(0, 2) = cH * sR - sH * sP * cR;
    m(1, 0) = -sH * cR + cH * sP * sR;
    m(1, 1) = cH * cP;
    m(1, 2) = -sH * sR - cH * sP * cR;
    m(2, 0) = -cP * sR;
    m(2, 1) = sP;
    m(2, 2) = cP * cR;
}

double headingFromTerms(double a, double b, double kept)
{
    if (std::fabs(a) < 0.0001 && std::fabs(b) < 0.0001)
        return kept;
    double h;
    if (std::fabs(a) <= std::fabs(b)) {
        h = std::atan(a / b);
        if (b >= 0 && a < 0)
            h += k2Pi;
        else if (b < 0)
            h += kPi;
    } else {
        h = kHalfPi - std::atan(b / a);
        if (a < 0)
            h += kPi;
    }
    return h;
}

double rollFromTerms(double a, double b, double kept)
{
    if (std::fabs(a) < 0.0001 && std::fabs(b) < 0.0001)
        return kept;
    double r;
    if (std::fabs(b) >= std::fabs(a)) {
        r = -std::atan(a / b);
        if (b < 0)
            r = a < 0 ? kPi - std::atan(a / b) : -std::atan(a / b) - kPi;
    } else {
        r = std::atan(b / a) + kHalfPi;
        if (a >= 0)
            r -= kPi;
    }
    return r;
}

void matrixToAngles(double out[3], PMatrix &m, const double previous[3])
{
    if (m.rows() < 3 || m.cols() < 3 || m.isEmpty()) {
        Q_ASSERT_X(false, "matrixToAngles", "matrix smaller than 3 x 3");
        return;
    }
    const double heading = headingFromTerms(m(0, 1), m(1, 1), previous[0]);
    if (std::fabs(m(2, 1)) > 1)
        m(2, 1) = sign(m(2, 1));
    const double pitch = std::asin(m(2, 1));
    const double roll = rollFromTerms(m(2, 0), m(2, 2), previous[2]);
    out[0] = heading / kPi * 180;
    out[1] = pitch / kPi * 180;
    out[2] = roll / kPi * 180;
}

double mpsToKnots(double x) { return x / 0.5144444444; }
double knotsToMps(double x) { return x * 0.5144444444; }

double nmeaAngleToDeg(const QString &text, int n)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return 0.0;
    const double degrees = parts[0].left(n).toDouble();
    const double minutes = parts[0].right(2).toDouble();
    const double fraction = (QStringLiteral("0.") + parts[1]).toDouble();
    return degrees + (minutes + fraction) / 60;
}

double nmeaLatitudeToDeg(const QString &text) { return nmeaAngleToDeg(text, 2); }
double nmeaLongitudeToDeg(const QString &text) { return nmeaAngleToDeg(text, 3); }
