#ifndef MAGNETICFITS_H
#define MAGNETICFITS_H

#include "support/pmatrix.h"

#include <QList>
#include <QtGlobal>

#include <initializer_list>

// The numeric side of the magnetometer calibration, as plain functions: the calibration run
// hands them its lists and takes their results back, and tests reach them without a device.
//
// Every fit models the corrected field as Tm_c x (raw - Hm0). Field values are in the unit of
// the reference field; angles are degrees unless a name says radians.

// A 3 x 1 column.
PMatrix column3(double x, double y, double z);

// The mean of a list (NaN for an empty one) and whether every element is finite.
double listMean(const QList<double> &list);
bool allFinite(const QList<double> &list);
bool allFinite(const PMatrix &m);

// Levelling matrix Rx(pitch) x Ry(roll) (radians): body-frame vectors into the level frame.
PMatrix levellingMatrix(double pitchRad, double rollRad);

// Solves the normal equations N x = rhs (N square, rhs with one column per right-hand side)
// with equilibration and partial pivoting. A normal matrix that is singular to working
// precision gives a zero solution and false, as the calibration's least squares expect.
bool solveNormalEquations(const PMatrix &normal, const PMatrix &rhs, PMatrix &solution);

// The linear map M (rows of P x rows of Q) that makes P ~ M x Q in the least-squares sense,
// P x Q' x inverse(Q x Q'). False (and M zero) when Q's rows do not span their space.
bool leastSquaresMap(const PMatrix &p, const PMatrix &q, PMatrix &m);

// The median of finite values (sorting a copy); NaN for an empty list.
double finiteMedian(const QList<double> &list);

// Mean of angles in degrees, each first moved by whole turns to within 180 degrees of the
// first one, so that 179.9 and -179.9 average to 180.0 rather than to 0.
double meanAngleNearFirst(const QList<double> &degrees);

// Whether a heading error in degrees is one the device block can store as a grade: 25.5
// degrees at most, and a number.
bool withinGrade(double degrees);

// An accuracy in degrees turned into what the device block stores: below 0.1 gives 0.1 and
// code 1; beyond the grade (withinGrade) gives 25.5 and code 255; otherwise the value and
// floor(value x 10 + 0.5).
void gradeAccuracy(double degrees, double &graded, quint8 &code);

// First-order low-pass of time constant T seconds over samples dt seconds apart (bilinear
// transform; T = 0 passes the samples through), then the minimum, mean and maximum of the
// output. dropSettling removes the first 500 outputs when there are at least 500. An empty
// remainder gives min 1e20, max 1e-20 and a NaN mean.
void hFilterStats(const QList<double> &x, double timeConstant, double dt, bool dropSettling,
                  double &min, double &mean, double &max);

// Solves A x = b for a symmetric n x n A (row-major, only the diagonal and the upper triangle
// read) by an LDL' factorisation in the n x n work matrix W. False when a pivot lies within
// +-1e-15 (x is not finished then).
bool solveLdlt(int n, const double *a, const double *b, double *w, double *x);

// Indices of the samples taken while the device moved: sample 0 always; sample i (1 <= i <
// n - 10) when the variance of x, y or z over samples i .. i+10 (divisor 10) is greater than
// the threshold; never the last 10. With 11 samples or fewer only sample 0.
QList<int> motionFilterIndices(const QList<double> &x, const QList<double> &y, const QList<double> &z,
                               double threshold);

// The coverage rule of the fits that need the device turned through every direction: over the
// samples, the field along each listed axis must change by at least `need` (half the
// horizontal field); equality passes. Gives the index of the first axis that falls short, and
// its range in *range, or -1 when every axis reaches it.
int shortFieldAxis(std::initializer_list<const QList<double> *> axes, double need, double *range = nullptr);

// The stray-reading rule of the fits: a reading is wild when its residual (what the grade weighs
// of it: the corrected magnitude against what the fit expects, and for the 3D fits its levelled
// vertical against the model's) lies more than six robust standard deviations (1.4826 times the
// median absolute deviation) from the residuals' median, and more than `floor` from it as well,
// so that a noise-free run's rounding is never taken for one. Gaussian noise puts one reading in
// 500 million that far out; a reading that far is a spike, not noise. At most one reading in a
// hundred (at least one) is set aside so: more than that is no stray reading but a disturbed
// run, which stays whole and weighs on the grade. Gives the indices to set aside, ascending;
// empty when there are none, or too many.
QList<int> wildReadings(const QList<double> &residuals, double floor);

// The number of different readings among the samples: a reading repeated counts once.
int distinctReadings(std::initializer_list<const QList<double> *> lists);

// --- the 2D fit of one position (the device turned about its vertical axis) --------------------

struct Fit2DInput
{
    QList<double> sampleX, sampleY;         // every raw sample of the position: range and centre
    QList<double> pitch, roll;              // the samples the motion filter kept, degrees
    QList<double> x, y, z;
    double pitchTolerance = 1.5;            // attitude filter start values, degrees
    double rollTolerance = 1.5;
    double refFieldH = 0.0;                 // reference horizontal intensity
    double refFieldMinusZ = 0.0;            // reference field along the upward axis
    bool targetZFromSample = true;          // 2D: a sample's own levelled z; 2D-2T: the reference
    double filterTimeConstant = 0.0;        // H filter, seconds
    double sampleInterval = 0.01;           // seconds
};

// Different readings a 2D fit needs (a reading repeated counts once): twice the seven terms
// its fit and the trend of a drifting hard iron stand on.
constexpr int kFit2DMinReadings = 14;
// The steepest tilt of a 2D turn, degrees: a turn tilted farther leaves, used level, an error
// that rests on what a tilted turn cannot see (2D-2T positions are tilted on purpose and fit it).
constexpr double kFit2DTiltLimitDeg = 10.0;

// Why fit2D gave no result.
enum Fit2DFailure {
    Fit2DFitted,
    Fit2DBadInput,                          // lists of different lengths, a value that is not finite
    Fit2DShortAxis,                         // the field along a raw axis changed too little
    Fit2DNotTurned,                         // every sample passed the attitude filter, two quadrants or fewer
    Fit2DHalfTurn,                          // the headings cover half a turn or less about the fitted centre
    Fit2DFewReadings,                       // fewer different readings than the fit and its grade stand on
    Fit2DTilted                             // 2D: the turn was tilted beyond kFit2DTiltLimitDeg
};

struct Fit2DResult
{
    Fit2DFailure failure = Fit2DFitted;
    bool rangeCheckFailed = false;          // the field range (or the headings covered) is too small
    int shortAxis = -1;                     // the raw axis (0 x, 1 y) whose range fell short
    double axisRange = 0.0;                 // and its range
    double coveredArcDeg = 0.0;             // headings covered about the fitted centre, degrees
    int setAside = 0;                       // wild readings left out of the fit (wildReadings)
    bool fitValid = false;                  // the fitted conic is a real ellipse
    QList<double> pitch, roll;              // samples that passed the attitude filter, radians
    QList<double> x, y, z;
    QList<double> refX, refY, refZ;         // body-frame target of each sample
    QList<double> corrX, corrY;             // corrected horizontal field of each sample
    QList<double> rawRadiusResiduals, corrRadiusResiduals, corrRadius;
    double fieldHalfSpread = 0.0;
    double accuracyDeg = 0.0;
    quint8 accuracyCode = 0;
    double headingErrorDeg = 0.0;           // what accuracyDeg grades, before the grade's limit
    int distinctReadings = 0;               // different readings among the fitted samples
    double driftNt = 0.0;                   // the hard iron's move over the turn, as the residual trends
    double tiltLeakNt = 0.0;                // the horizontal error the turn's tilt leaves when used level
    double tiltDeg = 0.0;                   // the steepest tilt of the fitted samples, degrees
    double sampleInterval = 0.0;
    PMatrix Tm_c;
    PMatrix Hm0;
};

// False when the range check fails, when every sample passes the attitude filter and still no
// more than two quadrants of headings are covered (samples on a line, a single sample), when
// the headings about the fitted centre cover no more than half a turn, when the samples hold
// fewer than kFit2DMinReadings different readings (a reading repeated counts once), when a 2D
// turn (targetZFromSample) was tilted beyond kFit2DTiltLimitDeg, or when an input is not finite;
// nothing of the result is meaningful then but failure, rangeCheckFailed, shortAxis, axisRange,
// coveredArcDeg, distinctReadings and tiltDeg. accuracyDeg is the heading error the result may
// leave when used level: the fit's scatter at the worst heading (headingErrorBound2D) and its
// lean, both over the different readings only, the hard iron's drift over the turn and what the turn's tilt leaves;
// never better than the half spread of the corrected field over the square root of the number
// of different readings.
bool fit2D(const Fit2DInput &in, Fit2DResult &out);

// The heading error, in degrees, that a 2D fit may leave given the corrected horizontal field
// of its samples (about the fitted centre) and the reference horizontal intensity: the fit's
// scatter at the worst heading of a full turn, with the coverage of three standard deviations
// held over every heading at once. The fit's lean under noise is not in it (fit2D adds it).
// Infinite when the samples cannot determine the fit (five or fewer, or headings that leave
// it undetermined).
double headingErrorBound2D(const QList<double> &corrX, const QList<double> &corrY, double refFieldH);

// The 2D-2T map over every position so far: raw = M x (target, 1), Tm_c the inverse of its
// left block, Hm0 its last column. False (Tm_c and Hm0 zero) when the targets do not span
// three dimensions, e.g. when every position was level.
bool fit2D2T(const QList<double> &magX, const QList<double> &magY, const QList<double> &magZ,
             const QList<double> &refX, const QList<double> &refY, const QList<double> &refZ,
             PMatrix &tmc, PMatrix &hm0);

// How far the positions of a 2D-2T map disagree: the mean of each position's corrected
// residual, tmc x (raw - hm0) - target, in the body frame's horizontal plane, at its longest.
// A hard iron that moved between positions (the device warming over the run) leaves each off
// the map by its own offset, which no position's own fit shows. counts: the samples of each
// position in the lists, in order; infinite when they do not add up to the lists.
double positionShift2D2T(const QList<double> &magX, const QList<double> &magY, const QList<double> &magZ,
                         const QList<double> &refX, const QList<double> &refY, const QList<double> &refZ,
                         const QList<int> &counts, const PMatrix &tmc, const PMatrix &hm0);

// --- the Zone-3D fit on per-position means ---------------------------------------------------------

struct Zone3DInput
{
    QList<double> reference;                // reference heading of each position, degrees
    QList<double> pitch, roll;              // mean attitude of each position, degrees
    QList<double> magX, magY, magZ;         // mean field of each position
    double refFieldH = 0.0;
    double refFieldMinusZ = 0.0;
    double refFieldT = 0.0;
    double declination = 0.0;               // degrees, taken off the reference heading
    PMatrix alignment;                      // 3 x 3 mounting rotation
    QList<double> meanError;                // standard error of each position's mean field
};

// Whether the positions spread enough to determine the fit (the rule is written with it) and
// the heading error their means' errors may leave, three standard errors at the attitude
// farthest from the positions, in degrees.
struct Zone3DCoverage
{
    bool covered = false;
    double leastSpread = 0.0;               // the ideal fields' spread along their narrowest direction
    double need = 0.0;                      // what it must reach
    double headingBoundDeg = 0.0;
};
Zone3DCoverage zone3DCoverage(const Zone3DInput &in);

// False (fitValid false, Tm_c and Hm0 untouched) with three positions or fewer. Four
// positions are solved exactly, more by least squares; fitValid tells whether the result
// describes a real ellipsoid.
bool fitZone3D(const Zone3DInput &in, PMatrix &tmc, PMatrix &hm0, bool &fitValid);

// A calibration a device may take: every element finite and the matrix not singular.
bool isUsableCalibration(const PMatrix &tmc, const PMatrix &hm0);

#endif // MAGNETICFITS_H
