#include "options/dataratecheck.h"

#include <QtGlobal>

namespace {

// The divisor of base nearest to m: the upper one only when it is strictly nearer and still
// within the maximum, so a tie keeps the lower, slower rate.
int nearestDivisor(int m, int maximum, int base)
{
    int lower = m;
    while (lower > 1 && base % lower != 0)
        --lower;
    int upper = m;
    while (upper < base && base % upper != 0)
        ++upper;
    if (upper <= maximum && upper - m < m - lower)
        return upper;
    return lower;
}

} // namespace

DataRateCheck DataRateCheck::check(int rate, int maximum, int base, bool fixedRate)
{
    const int v = quint16(rate);
    const int max = quint16(maximum);
    const int b = quint16(base);
    const int m = qMax(1, qMin(v, max));
    DataRateCheck result;
    result.rate = v;
    if (fixedRate && b > 0 && b % m != 0) {
        result.outcome = Unsupported;
        result.rate = nearestDivisor(m, max, b);
    } else if (max < v) {
        result.outcome = Exceeds;
        result.rate = max;
    }
    return result;
}

int DataRateCheck::effectiveRate(int rate, int maximum, int base, bool fixedRate)
{
    const DataRateCheck c = check(rate, maximum, base, fixedRate);
    if (c.outcome == Unsupported)
        return c.rate;
    return qMax(1, qMin(int(quint16(rate)), int(quint16(maximum))));
}
