/*
 * Derives heading, pitch and roll from the caller's quaternion through rotation matrix terms; each
 * call keeps its heading and roll for the next one, until reset() clears them.
 */
#include "pquaternion.h"

#include "numeric.h"

#include <algorithm>
#include <cmath>

PQuaternion::PQuaternion()
{
    reset();
}

void PQuaternion::reset()
{
    heading = pitch = roll = 0.0;
    lastHeading = lastRoll = 0.0;
}

void PQuaternion::computeAngles()
{
    // q0..q3 must form a unit quaternion; nothing here scales them.
    const double e = 2 * (q1 * q2 - q0 * q3);
    const double g = q0 * q0 - q1 * q1 + q2 * q2 - q3 * q3;
    const double o = 2 * (q0 * q1 + q2 * q3);
    const double m = 2 * (q1 * q3 - q0 * q2);
    const double l = q0 * q0 - q1 * q1 - q2 * q2 + q3 * q3;

    heading = headingFromTerms(e, g, lastHeading);
    // Rounding can push a unit quaternion's term just past 1; asin would give NaN there.
    pitch = std::asin(std::clamp(o, -1.0, 1.0));
    roll = rollFromTerms(m, l, lastRoll);
    lastHeading = heading;
    lastRoll = roll;
}
