#ifndef NUMERIC_H
#define NUMERIC_H

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class PMatrix;

// Stateless numeric helpers shared by every layer: angles, day numbers, decimal years, rounding,
// frame checksums, small statistics, direction cosines, speed units and NMEA coordinates.
// NaN marks a missing value; the helpers that say so map it to 0.

constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Angles
bool isNaN(double x);
double degToRad(double x);
double radToDeg(double x);
double degToMils(double x);
double milsToDeg(double x);
double normalizeDeg360(double x);
double normalizeRad2Pi(double x);
double normalizeDeg180(double x);
double normalizeRadPi(double x);
double unwrapDeg(double a, double ref);
double unwrapRad(double a, double ref);
double unwrapDegNear(double a, double ref);
double unwrapRadNear(double a, double ref);

// Rounding, sign and clamping
double roundTo(double x, int n);
double squareOrZero(double x);
int sign(const double &x);
float *clampFloat(float &v, float lo, float hi);
void swapDoubles(double &a, double &b);

// Day numbers: days from 1899-12-30, running 3 hours (0.125 day) ahead of UTC.
QDateTime dateTimeFromOleDate(double d);
double oleDateFromDateTime(const QDateTime &t);

// Decimal years as stored (single precision) in the parameter block.
QDate dateFromDecimalYearRaw(float y);
QDate dateFromDecimalYear(float y);
float roundDecimalYear(float y, const QDate &date);
float decimalYearFromDate(const QDate &date);

// Byte checksums. The pointer forms trust pos and len, as frame code that knows its
// buffer does; the QByteArray forms clip the range to the buffer.
int sumBytes(const char *data, int pos, int len);
int xorBytes(const char *data, int pos, int len);
int sumBytes(const QByteArray &data, int pos, int len);
int xorBytes(const QByteArray &data, int pos, int len);
// Value of one hexadecimal digit (either case); -1 for any other character.
int hexDigit(char c);

// Number texts: fixed point with `decimals` digits after the point, right-aligned in `width`
// characters and never cut. fixedText writes "." whatever the locale, as files and reports
// do; withLocalePoint puts the decimal separator of the operator's locale (QLocale()) in
// place of every "." of a text whose points are all decimal points, as the plug-ins show
// and store their numbers; localFixedText is the two together.
QString fixedText(double value, int decimals, int width = 0);
QString withLocalePoint(QString text);
QString localFixedText(double value, int decimals, int width = 0);

// Statistics; an empty list (or a range that holds no element of it) gives NaN.
double sampleVariance(const QList<double> &list, int start, int end);
double listMin(const QList<double> &list);
double listMax(const QList<double> &list);
double listMedian(const QList<double> &list);

// Direction cosines; angles in degrees as heading, pitch, roll.
void anglesToMatrix(const double angles[3], PMatrix &m);
void matrixToAngles(double out[3], PMatrix &m, const double previous[3]);

// The heading and roll rules shared with the quaternion: both return radians and fall back to
// the kept value when both terms are (nearly) zero.
double headingFromTerms(double a, double b, double kept);
double rollFromTerms(double a, double b, double kept);

// Speed and NMEA coordinates
double mpsToKnots(double x);
double knotsToMps(double x);
double nmeaAngleToDeg(const QString &text, int n);
double nmeaLatitudeToDeg(const QString &text);
double nmeaLongitudeToDeg(const QString &text);

#endif
