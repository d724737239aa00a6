#ifndef MAGNETICFITS3D_H
#define MAGNETICFITS3D_H

#include "support/pmatrix.h"

#include <QList>
#include <QtGlobal>

#include <limits>

// The two three-dimensional fits of one position, as plain functions beside those of
// magneticfits.h: the ellipsoid fit with a misalignment stage from the device's own pitch and
// roll (3D), and the fit against the geomagnetic model that uses the device's heading as well
// (VG3D). The corrected field of a raw sample m is Tm_c x (m - Hm0).

// The pitch and roll, either way, that a 3D or VG3D grade vouches for: the tilts the device is
// used at, in degrees.
constexpr double kClaimedTiltDeg = 20.0;

// What both fits need to grade their result from a near-level stretch of samples.
struct LevelGradeInput
{
    quint8 levelLimitDeg = 0;               // the block's level limit, 0 standing for 20 degrees
    double filterTimeConstant = 0.0;        // H filter, seconds
    double sampleInterval = 0.01;           // seconds
    // The model's field along the upward axis, against which every sample's levelled corrected
    // field is judged; not a number when it is not known.
    double verticalUp = std::numeric_limits<double>::quiet_NaN();
};

// What every sample a 3D or VG3D fit used says of its result (judgeCorrectedSamples).
struct SampleJudgement
{
    double worstError = 0.0;                // nT, the largest error a sample shows
    double headingErrorDeg = 0.0;           // what that error may turn a heading by
    double meanUp = 0.0;                    // the corrected field's mean component along up
    double upScatter = 0.0;                 // that component's standard deviation over the samples
    bool signTold = false;                  // the model's upward field stands clear of that scatter
    bool reversed = false;                  // told, and the mean has the wrong sign
};

struct Fit3DResult
{
    bool rangeCheckFailed = false;
    int shortAxis = -1;                     // the raw axis (0 x, 1 y, 2 z) whose range fell short
    double axisRange = 0.0;                 // and its range
    bool fitValid = false;                  // the quadric is a real ellipsoid and the result finite
    QList<double> pitch, roll;              // the kept attitudes in radians
    PMatrix Tm_c;
    PMatrix Hm0;
    QList<double> rawRadiusResiduals, corrRadiusResiduals;
    double fieldHalfSpread = 0.0;
    quint8 accuracyCode = 0;
    bool zoneReliable = false;              // a near-level run covered all four quadrants
    double headingAccuracy = 0.0;           // degrees, only when zoneReliable
    double headingErrorDeg = 0.0;           // what headingAccuracy grades, before the grade's limit
    int rotationPath = 0;                   // how the principal frame was found (RotationPath)
    SampleJudgement samples;                // every sample used, judged against the model
    double reachedTiltDeg = 0.0;            // the largest pitch or roll a sample reached
    double tiltErrorDeg = 0.0;              // the heading error at 20 degrees of pitch and roll
    int setAside = 0;                       // wild readings left out of the fit (wildReadings)
};

// How the 3D fit found the principal frame of the centred quadric.
enum RotationPath { RotationIdentity = 0, RotationXY, RotationYZ, RotationZX, RotationEigen };

// The 3D fit of the kept samples (pitch and roll in degrees) against the reference total
// intensity refFieldT. Wild readings (wildReadings, on each sample's error against the model:
// its magnitude and its levelled upward component) are set aside and the fit is made again
// without them. The grade is the worst of the near-level run's, of every sample's judgement
// and, where the model's upward field is known, of the heading error the samples tell at 20
// degrees of pitch and roll (tiltErrorDeg, from the tilts reached). False when the field range
// of an axis is below half of refFieldH (rangeCheckFailed), when an input is not finite or the
// lists differ in length, when the samples do not determine a quadric (all in one plane, too
// few), or when the result is not finite; fitValid is false then.
bool fit3D(const QList<double> &pitchDeg, const QList<double> &rollDeg, const QList<double> &x,
           const QList<double> &y, const QList<double> &z, double refFieldT, double refFieldH,
           const LevelGradeInput &grade, Fit3DResult &out);

// The VG3D least-squares sums of one axis set: S_k(a, b) and T_k(a) over the samples, for the
// three reference axes k (east, north, up) and the 13 regressors a, b.
struct Vg3dSums
{
    double s[3][13][13];
    double t[3][13];
};

// The VG3D solver's storage: the 13 x 13 normal matrix, the 13 unknowns and the factorisation.
struct Vg3dSystem
{
    double normal[13][13];
    double solution[13];
    double work[13][13];
};

// Sets up and solves the normal equations at the trial heading offset theta (radians) against
// the reference (east, north, up). The unknowns are W row by row, the offset b and the step of
// theta. False (and every unknown 0) when the system cannot be solved or gives a value that is
// not finite.
bool buildVg3dNormalEquations(double theta, const Vg3dSums &sums, const double reference[3], Vg3dSystem &system);

struct FitVG3DResult
{
    bool rangeCheckFailed = false;          // the field range of an axis is below half of H
    int shortAxis = -1;                     // the raw axis (0 x, 1 y, 2 z) whose range fell short
    double axisRange = 0.0;                 // and its range
    bool fitValid = false;
    PMatrix Tm_c;
    PMatrix Hm0;
    QList<double> rawRadiusResiduals, corrRadiusResiduals;
    double fieldHalfSpread = 0.0;
    quint8 accuracyCode = 0;
    bool zoneReliable = false;
    double headingAccuracy = 0.0;
    double headingErrorDeg = 0.0;           // what headingAccuracy grades, before the grade's limit
    double headingOffset = 0.0;             // radians, between the device's heading and the model
    SampleJudgement samples;                // every sample used, judged against the model
    bool mirrored = false;                  // W has a negative determinant
    double noiseAllowance = 0.0;            // of shortAxis's range, what the noise alone spans
    int distinctReadings = 0;               // readings that are not repeats of another
    double spreadErrorDeg = 0.0;            // the heading error the fit's scatter may leave, to 20 degrees of tilt
    double reachedTiltDeg = 0.0;            // the largest pitch or roll a sample reached
    int setAside = 0;                       // wild readings left out of the fit (wildReadings)
    int refinementSteps = 0;                // solves after the start from the circular mean
    Vg3dSystem system;                      // the last solve
};

// The VG3D fit of the kept samples (heading, pitch, roll in degrees) against the model field
// (east, north, up). False with no sample, with lists of different lengths or values that are
// not finite, when the field range of an axis is below half of the model's horizontal
// intensity (rangeCheckFailed, as the 3D fit), when the device kept one attitude, when a solve
// fails, when the heading search settles within its cap of steps neither from its start nor
// from half a turn away, or when W is singular; fitValid is false then. The heading offset is
// the better fit of the two, where both settle. After the fit the coverage is judged once
// more with each raw axis's range less what the samples' own noise spans (rangeCheckFailed,
// noiseAllowance). Wild readings are set aside as in the 3D fit. The grade
// is the worst of the near-level run, every sample (judgeCorrectedSamples) and the scatter the
// fit may leave over the attitudes the grade vouches for (20 degrees of pitch and roll either
// way), with repeated readings counted once. A W that mirrors the field is given back with
// mirrored set; the caller refuses it.
bool fitVG3D(const QList<double> &headingDeg, const QList<double> &pitchDeg, const QList<double> &rollDeg,
             const QList<double> &x, const QList<double> &y, const QList<double> &z, const double reference[3],
             const LevelGradeInput &grade, FitVG3DResult &out);

#endif // MAGNETICFITS3D_H
