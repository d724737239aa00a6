#ifndef SCALEDINTEGER_H
#define SCALEDINTEGER_H

#include <QtCore/QtGlobal>

#include <cmath>
#include <limits>
#include <type_traits>

// Turning an engineering value back into the scaled integer of a record field. A value from a
// sentence or a decoded record can be anything a double holds ("1e30", "nan", a division by a
// zero data scale), and converting a double outside an integer's range is undefined, so every
// store goes through one of these: NaN and infinity give 0, finite values are held at the
// field's range.

// Holds an integral-valued x inside T's range; x must be finite.
template <typename T, typename F>
T clampIntegral(F x)
{
    static_assert(std::is_integral<T>::value, "integer fields only");
    // Both bounds are powers of two (or 0), so they are exact in every floating type; x is
    // integral, so x > max is the same as x >= max + 1.
    const F upper = F(std::numeric_limits<T>::max() / 2 + 1) * F(2);
    const F lower = F(std::numeric_limits<T>::min());
    if (x >= upper)
        return std::numeric_limits<T>::max();
    if (x < lower)
        return std::numeric_limits<T>::min();
    return T(x);
}

// The integer part (toward zero), held in T's range.
template <typename T>
T truncToField(double x)
{
    if (!std::isfinite(x))
        return T(0);
    return clampIntegral<T>(std::trunc(x));
}

// Rounded half up (floor of x + 0.5, for negative x too), held in T's range.
template <typename T>
T halfUpToField(double x)
{
    if (!std::isfinite(x))
        return T(0);
    return clampIntegral<T>(std::floor(x + 0.5));
}

// The encoders' rounding: the nearest integer with halves going up (2.5 -> 3, -2.5 -> -2,
// -2.6 -> -3), formed in long double, held in T's range.
template <typename T>
T roundToField(long double y)
{
    if (!std::isfinite(y))
        return T(0);
    long double r;
    if (y >= 0)
        r = std::trunc(y + 0.5L);
    else
        r = std::trunc(y - 1) + std::trunc(y - std::trunc(y - 1) + 0.5L);
    return clampIntegral<T>(r);
}

// The encoders' copy of a value the decoder stores unscaled into a double (truncated toward
// zero, held in T's range).
template <typename T>
T truncLongToField(long double y)
{
    if (!std::isfinite(y))
        return T(0);
    return clampIntegral<T>(std::trunc(y));
}

#endif // SCALEDINTEGER_H
