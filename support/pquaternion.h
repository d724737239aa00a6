#ifndef PQUATERNION_H
#define PQUATERNION_H

// Turns an orientation quaternion from the device into heading, pitch and roll (radians).
// The caller writes q0..q3 and reads the results directly.
class PQuaternion
{
public:
    PQuaternion();
    void reset();
    void computeAngles();

    double q0 = 1.0, q1 = 0.0, q2 = 0.0, q3 = 0.0;
    double heading = 0.0; // [0, 2pi)
    double pitch = 0.0;   // [-pi/2, pi/2]
    double roll = 0.0;    // [-pi, pi]
    double lastHeading = 0.0;
    double lastRoll = 0.0;
};

#endif
