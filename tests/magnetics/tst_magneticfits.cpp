// The calibration's fits and numeric routines against synthetic truth: a field from the
// geomagnetic model at a site, turned through known attitudes, distorted by a known soft-iron
// matrix and hard-iron offset. The fits must give that matrix and offset back.

#include "magnetics/magneticfits.h"
#include "tests/magnetics/magtruth.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <random>

namespace {

using namespace magtruth;

Fit2DInput input2D(const Site &site, const Samples &s, bool level2D)
{
    Fit2DInput in;
    in.sampleX = s.x;
    in.sampleY = s.y;
    in.pitch = s.pitch;
    in.roll = s.roll;
    in.x = s.x;
    in.y = s.y;
    in.z = s.z;
    in.refFieldH = site.h;
    in.refFieldMinusZ = site.zUp;
    in.targetZFromSample = level2D;
    return in;
}

} // namespace

Q_DECLARE_METATYPE(PMatrix)

class TstMagneticFits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fit2DRecoversTruth_data();
    void fit2DRecoversTruth();
    void fit2DRefusesPoorCoverage_data();
    void fit2DRefusesPoorCoverage();
    void headingErrorBound_data();
    void headingErrorBound();
    void fit2DRangeEquality();
    void fit2DWidensTolerance();
    void fit2D2TRecoversTruth_data();
    void fit2D2TRecoversTruth();
    void fit2D2TLevelOnlyFails();
    void zone3DRecoversTruth_data();
    void zone3DRecoversTruth();
    void zone3DDegenerate();
    void motionFilter_data();
    void motionFilter();
    void meanAngle_data();
    void meanAngle();
    void grading_data();
    void grading();
    void hFilterSineGain();
    void hFilterEdges_data();
    void hFilterEdges();
    void ldlt();
    void usableCalibration_data();
    void usableCalibration();

private:
    Site m_site;
};

void TstMagneticFits::initTestCase()
{
    m_site = modelSite();
    // A mid-latitude site: the model gives a horizontal field of some 15000 nT pointing down.
    QVERIFY(m_site.h > 10000 && m_site.h < 20000);
    QVERIFY(m_site.zUp < -40000);
}

void TstMagneticFits::fit2DRecoversTruth_data()
{
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("matrixTol");
    QTest::addColumn<double>("offsetTol");
    QTest::newRow("exact, 120 headings") << 0.0 << 120 << 1e-9 << 1e-6;
    QTest::newRow("noise 20 nT, 1000 samples") << 20.0 << 1000 << 1e-3 << 10.0;
}

void TstMagneticFits::fit2DRecoversTruth()
{
    QFETCH(double, noise);
    QFETCH(int, count);
    QFETCH(double, matrixTol);
    QFETCH(double, offsetTol);
    std::mt19937 rng(43);
    const PMatrix &hard = kHard2D;
    const Samples s = turnedPosition(m_site, 0, 0, 120, count, kSoft2D, hard, noise, rng);
    Fit2DResult out;
    QVERIFY(fit2D(input2D(m_site, s, true), out));
    QVERIFY(out.fitValid);
    QVERIFY2(maxDiff(out.Tm_c, kSoft2D) <= matrixTol, qPrintable(QString::number(maxDiff(out.Tm_c, kSoft2D))));
    QVERIFY2(maxDiff(out.Hm0, hard) <= offsetTol, qPrintable(QString::number(maxDiff(out.Hm0, hard))));
    // The vertical axis is left as it is.
    QCOMPARE(out.Tm_c(2, 0), 0.0);
    QCOMPARE(out.Tm_c(2, 1), 0.0);
    QCOMPARE(out.Tm_c(0, 2), 0.0);
    QCOMPARE(out.Tm_c(1, 2), 0.0);
    QCOMPARE(out.Tm_c(2, 2), 1.0);
    QCOMPARE(out.Hm0(2, 0), 0.0);
    QCOMPARE(out.pitch.size(), count);
    if (noise == 0.0) {
        // A perfect circle grades as the best the block can say.
        QCOMPARE(out.accuracyDeg, 0.1);
        QCOMPARE(out.accuracyCode, quint8(1));
        // The target of a level sample is its own corrected field with its own z.
        QVERIFY(std::fabs(out.refZ[5] - s.z[5]) < 1e-9);
    }
}

void TstMagneticFits::fit2DRefusesPoorCoverage_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("failure");
    QTest::newRow("device not turned") << 0 << int(Fit2DShortAxis);
    QTest::newRow("samples on a line") << 1 << int(Fit2DNotTurned);
    QTest::newRow("a single kept sample") << 2 << int(Fit2DNotTurned);
    // Not a matter of coverage: the window must not ask for rotation.
    QTest::newRow("a NaN sample") << 3 << int(Fit2DBadInput);
    // Both axes range over more than H / 2, and the quadrants about the raw mid-range are
    // all taken; about the fitted centre the headings cover a quarter of a turn.
    QTest::newRow("a quarter turn") << 4 << int(Fit2DHalfTurn);
    // A whole turn that holds one reading fewer than the fit needs, each repeated ten times:
    // 130 samples, 13 measurements.
    QTest::newRow("13 readings, each repeated") << 5 << int(Fit2DFewReadings);
}

void TstMagneticFits::fit2DRefusesPoorCoverage()
{
    QFETCH(int, kind);
    QFETCH(int, failure);
    std::mt19937 rng(1);
    Samples s = turnedPosition(m_site, 0, 0, 120, 120, kSoft2D, vec3(100, 50, 0), 0, rng);
    Fit2DInput in = input2D(m_site, s, true);
    switch (kind) {
    case 0: // a quarter turn only: the field range in both axes is below H / 2
        in.sampleX = s.x.mid(0, 8);
        in.sampleY = s.y.mid(0, 8);
        break;
    case 1: // x and y grow together: the range passes, the headings cover two quadrants
        for (int i = 0; i < in.x.size(); ++i) {
            in.x[i] = in.sampleX[i] = -20000 + 300.0 * i;
            in.y[i] = in.sampleY[i] = -20000 + 300.0 * i;
        }
        break;
    case 2:
        in.pitch = in.pitch.mid(0, 1);
        in.roll = in.roll.mid(0, 1);
        in.x = in.x.mid(0, 1);
        in.y = in.y.mid(0, 1);
        in.z = in.z.mid(0, 1);
        break;
    case 3:
        in.x[7] = in.sampleX[7] = qQNaN();
        break;
    case 4: {
        // 120 headings from 0 to 90 degrees, with 20 nT of noise.
        std::normal_distribution<double> gauss(0.0, 20.0);
        Samples arc;
        const PMatrix inverse = kSoft2D.inverted();
        for (int k = 0; k < 120; ++k) {
            const double psi = rad(90.0 * k / 119);
            const PMatrix raw = inverse * vec3(m_site.h * std::sin(psi), m_site.h * std::cos(psi), m_site.zUp)
                                + vec3(100, 50, 0);
            arc.pitch << 0;
            arc.roll << 0;
            arc.x << raw(0, 0) + gauss(rng);
            arc.y << raw(1, 0) + gauss(rng);
            arc.z << raw(2, 0);
        }
        in = input2D(m_site, arc, true);
        break;
    }
    case 5: {
        const Samples readings = turnedPosition(m_site, 0, 0, kFit2DMinReadings - 1, kFit2DMinReadings - 1, kSoft2D,
                                                vec3(100, 50, 0), 20.0, rng);
        Samples repeated;
        for (int k = 0; k < 10 * readings.x.size(); ++k) {
            const int r = k / 10;
            repeated.pitch << readings.pitch[r];
            repeated.roll << readings.roll[r];
            repeated.x << readings.x[r];
            repeated.y << readings.y[r];
            repeated.z << readings.z[r];
        }
        in = input2D(m_site, repeated, true);
        break;
    }
    }
    Fit2DResult out;
    QVERIFY(!fit2D(in, out));
    QCOMPARE(int(out.failure), failure);
    QCOMPARE(out.rangeCheckFailed, failure != Fit2DBadInput && failure != Fit2DFewReadings);
    QVERIFY(!out.fitValid || kind >= 4);
    if (kind == 5)
        QCOMPARE(out.distinctReadings, kFit2DMinReadings - 1);
    if (kind == 4) {
        QCOMPARE(out.shortAxis, -1);
        QVERIFY2(out.coveredArcDeg > 80 && out.coveredArcDeg < 100, qPrintable(QString::number(out.coveredArcDeg)));
    }
}

void TstMagneticFits::headingErrorBound_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("arc");
    QTest::addColumn<double>("bound");     // degrees; negative: only more than the whole turn's
    // Eight headings 45 degrees apart, radii 10000 +- 10 by turns: the radius residual is
    // sigma = 10 sqrt(8 / 3) over the five fitted terms, and over a whole turn F'F is
    // diag(8, 4, 4, 4, 4), so the heading variance is sigma^2 / 2 / H^2 at every heading.
    // Held over every heading at once, three standard deviations' coverage of the four terms
    // that turn the heading is sqrt(16.25) of them (the chi-square point with four degrees of
    // freedom): sqrt(16.25) sigma sqrt(1/2) / H = sqrt(16.25 x 4 / 3) x 10 / 10000 rad
    // = 0.266697 degrees.
    QTest::newRow("whole turn") << 8 << 360.0 << 0.266697;
    // The same residual over half a turn: the terms look alike, the bound grows.
    QTest::newRow("half a turn") << 8 << 180.0 << -1.0;
    QTest::newRow("five samples: undetermined") << 5 << 360.0 << qInf();
}

void TstMagneticFits::headingErrorBound()
{
    QFETCH(int, count);
    QFETCH(double, arc);
    QFETCH(double, bound);
    auto corrected = [](int n, double span, QList<double> &x, QList<double> &y) {
        x.clear();
        y.clear();
        for (int k = 0; k < n; ++k) {
            const double t = rad(span * k / (span >= 360.0 ? n : n - 1));
            const double r = 10000.0 + (k % 2 ? -10.0 : 10.0);
            x << r * std::cos(t);
            y << r * std::sin(t);
        }
    };
    QList<double> x, y;
    corrected(count, arc, x, y);
    const double b = headingErrorBound2D(x, y, 10000.0);
    if (std::isinf(bound)) {
        QVERIFY(std::isinf(b));
    } else if (bound > 0) {
        QVERIFY2(std::fabs(b - bound) < 1e-5, qPrintable(QString::number(b, 'g', 10)));
    } else {
        QList<double> wx, wy;
        corrected(count, 360.0, wx, wy);
        QVERIFY2(b > 3.0 * headingErrorBound2D(wx, wy, 10000.0), qPrintable(QString::number(b)));
    }
}

void TstMagneticFits::fit2DRangeEquality()
{
    // Four samples whose x and y ranges are exactly H / 2 pass; a little less fails.
    Fit2DInput in;
    in.refFieldH = 20000.0;
    const double xs[] = {5000, 0, -5000, 0}, ys[] = {0, 5000, 0, -5000};
    for (int i = 0; i < 4; ++i) {
        in.sampleX.append(xs[i]);
        in.sampleY.append(ys[i]);
        in.x.append(xs[i]);
        in.y.append(ys[i]);
        in.z.append(0);
        in.pitch.append(0);
        in.roll.append(0);
    }
    Fit2DResult out;
    fit2D(in, out);
    QVERIFY(!out.rangeCheckFailed);
    in.sampleX[0] = 4999.0;
    QVERIFY(!fit2D(in, out));
    QVERIFY(out.rangeCheckFailed);
}

void TstMagneticFits::fit2DWidensTolerance()
{
    // The level samples (the median attitude) cover the two quadrants of x >= 0 only; the
    // others were taken with roll 2.0 and pitch 1.8, outside the tolerances of 1.5: the
    // filter widens until it takes them (roll 2.0 on the second pass, pitch 2.0 on the third).
    std::mt19937 rng(2);
    Samples s = turnedPosition(m_site, 0, 0, 120, 120, kSoft2D, vec3(0, 0, 0), 0, rng);
    const int n = int(s.x.size());
    for (int i = 0; i < n; ++i) {
        if (s.x[i] < 0) {
            s.roll[i] = 2.0;
            s.pitch[i] = 1.8;
        } else if (s.pitch.size() < 160) {
            s.pitch << s.pitch[i];
            s.roll << s.roll[i];
            s.x << s.x[i];
            s.y << s.y[i];
            s.z << s.z[i];
        }
    }
    Fit2DInput in = input2D(m_site, s, true);
    Fit2DResult out;
    QVERIFY(fit2D(in, out));
    QCOMPARE(out.pitch.size(), s.pitch.size());
    // Samples exactly at the tolerance pass: roll 1.5 away from the median with tolerance 1.5.
    Samples t = turnedPosition(m_site, 0, 0, 120, 120, kSoft2D, vec3(0, 0, 0), 0, rng);
    t.roll[3] = 1.5;
    Fit2DInput in2 = input2D(m_site, t, true);
    QVERIFY(fit2D(in2, out));
    // It passes the filter; levelled with a roll 1.5 degrees off in a noise-free turn, its
    // horizontal field lies some 1300 nT off the others' circle, and the fit sets it aside as
    // a wild reading.
    QCOMPARE(out.setAside, 1);
    QCOMPARE(out.pitch.size() + out.setAside, 120);
}

void TstMagneticFits::fit2D2TRecoversTruth_data()
{
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("matrixTol");
    QTest::addColumn<double>("offsetTol");
    QTest::newRow("exact") << 0.0 << 1e-9 << 1e-6;
    QTest::newRow("noise 20 nT") << 20.0 << 1e-3 << 20.0;
}

void TstMagneticFits::fit2D2TRecoversTruth()
{
    QFETCH(double, noise);
    QFETCH(double, matrixTol);
    QFETCH(double, offsetTol);
    std::mt19937 rng(18);
    const PMatrix &hard = kHard3D;
    const double attitudes[4][2] = {{0, 0}, {20, 0}, {0, 20}, {-15, -15}};
    QList<double> mx, my, mz, rx, ry, rz;
    for (const auto &a : attitudes) {
        const Samples s = turnedPosition(m_site, a[0], a[1], 120, noise > 0 ? 1000 : 120, kSoft3D, hard, noise, rng);
        Fit2DResult out;
        QVERIFY(fit2D(input2D(m_site, s, false), out));
        QVERIFY(out.fitValid);
        // Pitch and roll come back in radians.
        QVERIFY(std::fabs(out.pitch[0] - rad(a[0])) < 1e-12);
        // The z target of 2D-2T is the reference vertical field, in the level frame.
        mx += out.x;
        my += out.y;
        mz += out.z;
        rx += out.refX;
        ry += out.refY;
        rz += out.refZ;
    }
    PMatrix tmc, hm0;
    QVERIFY(fit2D2T(mx, my, mz, rx, ry, rz, tmc, hm0));
    QVERIFY2(maxDiff(tmc, kSoft3D) <= matrixTol, qPrintable(QString::number(maxDiff(tmc, kSoft3D))));
    QVERIFY2(maxDiff(hm0, hard) <= offsetTol, qPrintable(QString::number(maxDiff(hm0, hard))));
}

void TstMagneticFits::fit2D2TLevelOnlyFails()
{
    // Level positions only: every target z is the reference vertical field, so the fourth row
    // of the design is a multiple of the third and nothing fixes the vertical axis.
    std::mt19937 rng(3);
    QList<double> mx, my, mz, rx, ry, rz;
    for (int k = 0; k < 2; ++k) {
        const Samples s = turnedPosition(m_site, 0, 0, 120, 120, kSoft3D, vec3(1200, -800, 500), 0, rng);
        Fit2DResult out;
        QVERIFY(fit2D(input2D(m_site, s, false), out));
        mx += out.x;
        my += out.y;
        mz += out.z;
        rx += out.refX;
        ry += out.refY;
        rz += out.refZ;
    }
    PMatrix tmc, hm0;
    QVERIFY(!fit2D2T(mx, my, mz, rx, ry, rz, tmc, hm0));
    QVERIFY(!isUsableCalibration(tmc, hm0));
}

namespace {

Zone3DInput zoneInput(const Site &site, const QList<QList<double>> &positions, const PMatrix &soft,
                      const PMatrix &hard, double declination)
{
    Zone3DInput in;
    in.refFieldH = site.h;
    in.refFieldMinusZ = site.zUp;
    in.refFieldT = site.t;
    in.declination = declination;
    in.alignment = PMatrix(3, 3).setIdentity();
    const PMatrix inverse = soft.inverted();
    for (const QList<double> &p : positions) {
        const double ref = p[0], pitch = p[1], roll = p[2];
        const PMatrix attitude = headingMatrix(rad(ref - declination)) * rotX(rad(pitch)) * rotY(rad(roll));
        const PMatrix ideal = attitude.transposed() * vec3(0, site.h, site.zUp);
        const PMatrix raw = inverse * ideal + hard;
        in.reference.append(ref);
        in.pitch.append(pitch);
        in.roll.append(roll);
        in.magX.append(raw(0, 0));
        in.magY.append(raw(1, 0));
        in.magZ.append(raw(2, 0));
    }
    return in;
}

} // namespace

void TstMagneticFits::zone3DRecoversTruth_data()
{
    QTest::addColumn<int>("positions");
    QTest::newRow("four, exactly") << 4;
    QTest::newRow("five, least squares") << 5;
    QTest::newRow("eight, least squares") << 8;
}

void TstMagneticFits::zone3DRecoversTruth()
{
    QFETCH(int, positions);
    const QList<QList<double>> all = {{10, 25, -5},  {80, -20, 10}, {150, 5, 30},  {240, -30, -20},
                                      {300, 15, 15}, {45, 0, 0},    {200, 40, -10}, {120, -10, -35}};
    const PMatrix &hard = kHard3D;
    const Zone3DInput in = zoneInput(m_site, all.mid(0, positions), kSoft3D, hard, 11.5);
    PMatrix tmc(3, 3), hm0(3, 1);
    bool valid = false;
    QVERIFY(fitZone3D(in, tmc, hm0, valid));
    QVERIFY(valid);
    QVERIFY2(maxDiff(tmc, kSoft3D) <= 1e-9, qPrintable(QString::number(maxDiff(tmc, kSoft3D))));
    QVERIFY2(maxDiff(hm0, hard) <= 1e-6, qPrintable(QString::number(maxDiff(hm0, hard))));
    // Spread in heading and in tilt, and means without error: nothing to add to the grade.
    const Zone3DCoverage coverage = zone3DCoverage(in);
    QVERIFY(coverage.covered);
    QCOMPARE(coverage.need, 2.0 * m_site.t / 100.0);
    QCOMPARE(coverage.headingBoundDeg, 0.0);
}

void TstMagneticFits::zone3DDegenerate()
{
    const PMatrix &hard = kHard3D;
    // Three positions: refused, the previous result stays.
    Zone3DInput three = zoneInput(m_site, {{10, 25, -5}, {80, -20, 10}, {150, 5, 30}}, kSoft3D, hard, 0);
    PMatrix tmc = PMatrix(3, 3).setIdentity(), hm0(3, 1);
    bool valid = true;
    QVERIFY(!fitZone3D(three, tmc, hm0, valid));
    QVERIFY(!valid);
    QCOMPARE(tmc, PMatrix(3, 3).setIdentity());
    // Every position level: the vertical is constant like the fourth row; zero result, invalid.
    Zone3DInput level = zoneInput(m_site, {{0, 0, 0}, {90, 0, 0}, {180, 0, 0}, {270, 0, 0}, {45, 0, 0}}, kSoft3D,
                                  hard, 0);
    QVERIFY(fitZone3D(level, tmc, hm0, valid));
    QVERIFY(!valid);
    QVERIFY(!isUsableCalibration(tmc, hm0));
    // Level positions give every ideal field the same vertical component: no spread along it.
    const Zone3DCoverage coverage = zone3DCoverage(level);
    QVERIFY(!coverage.covered);
    QVERIFY2(coverage.leastSpread < 1e-6 * m_site.t, qPrintable(QString::number(coverage.leastSpread)));
}

void TstMagneticFits::motionFilter_data()
{
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<double>("threshold");
    QTest::addColumn<QList<int>>("kept");
    QList<double> eleven, twelveMoving, still, twentyMoving;
    for (int i = 0; i < 11; ++i)
        eleven << 100.0 * i;
    for (int i = 0; i < 12; ++i)
        twelveMoving << 100.0 * i;
    for (int i = 0; i < 30; ++i)
        still << 500.0 + (i % 2);
    // Samples 0..9 still, then moving: a window from i holds moving samples from i = 0 on...
    for (int i = 0; i < 20; ++i)
        twentyMoving << (i < 15 ? 0.0 : 1000.0);
    QTest::newRow("11 samples: only the first") << eleven << 1000.0 << QList<int>{0};
    // Window 1..11 of 100 i: variance 100^2 x 11 x 12 / 12 = 110000 > 1000.
    QTest::newRow("12 samples, moving") << twelveMoving << 1000.0 << QList<int>{0, 1};
    QTest::newRow("12 samples, threshold equal to the variance") << twelveMoving << 110000.0 << QList<int>{0};
    // Still device: window variance of alternating 500, 501 is 0.25 x 11 / 10 (at most).
    QTest::newRow("device still") << still << 1000.0 << QList<int>{0};
    QTest::newRow("threshold 0 keeps any positive variance") << still << 0.0
                                                              << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                                            13, 14, 15, 16, 17, 18, 19};
    // A step at sample 15 is in the windows of samples 5 .. 9 (windows i .. i+10, i < 10).
    QTest::newRow("step at 15") << twentyMoving << 1000.0 << QList<int>{0, 5, 6, 7, 8, 9};
}

void TstMagneticFits::motionFilter()
{
    QFETCH(QList<double>, x);
    QFETCH(double, threshold);
    QFETCH(QList<int>, kept);
    const QList<double> flat(x.size(), 0.0);
    QCOMPARE(motionFilterIndices(x, flat, flat, threshold), kept);
    // The axis does not matter; y and z are looked at as x is.
    QCOMPARE(motionFilterIndices(flat, flat, x, threshold), kept);
}

void TstMagneticFits::meanAngle_data()
{
    QTest::addColumn<QList<double>>("angles");
    QTest::addColumn<double>("mean");
    QTest::newRow("across 180") << QList<double>{179.9, -179.9} << 180.0;
    QTest::newRow("across 180 from below") << QList<double>{-179.0, 179.0} << -180.0;
    QTest::newRow("plain") << QList<double>{10.0, 20.0} << 15.0;
    QTest::newRow("across 0") << QList<double>{-1.0, 3.0} << 1.0;
}

void TstMagneticFits::meanAngle()
{
    QFETCH(QList<double>, angles);
    QFETCH(double, mean);
    QVERIFY(std::fabs(meanAngleNearFirst(angles) - mean) < 1e-9);
}

void TstMagneticFits::grading_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("graded");
    QTest::addColumn<int>("code");
    QTest::newRow("below 0.1") << 0.04 << 0.1 << 1;
    QTest::newRow("0.1") << 0.1 << 0.1 << 1;
    QTest::newRow("3.14") << 3.14 << 3.14 << 31;
    QTest::newRow("0.25 rounds half up") << 0.25 << 0.25 << 3;
    QTest::newRow("25.5") << 25.5 << 25.5 << 255;
    QTest::newRow("30") << 30.0 << 25.5 << 255;
    QTest::newRow("not a number") << qQNaN() << 25.5 << 255;
    QTest::newRow("infinite") << qInf() << 25.5 << 255;
}

void TstMagneticFits::grading()
{
    QFETCH(double, degrees);
    QFETCH(double, graded);
    QFETCH(int, code);
    double g = -1;
    quint8 c = 0;
    gradeAccuracy(degrees, g, c);
    QCOMPARE(g, graded);
    QCOMPARE(int(c), code);
}

void TstMagneticFits::hFilterSineGain()
{
    // A sine through the low-pass: its amplitude after settling is the gain of the bilinear
    // transfer function b (1 + z^-1) / (1 - a z^-1) at the sine's frequency.
    const double dt = 0.01, tc = 0.5;
    for (double f : {0.1, 0.5, 2.0}) {
        QList<double> x;
        for (int i = 0; i < 6000; ++i)
            x << std::sin(2 * kPiD * f * i * dt);
        double mn, mean, mx;
        hFilterStats(x, tc, dt, true, mn, mean, mx);
        const double a = -(dt - 2 * tc) / (dt + 2 * tc), b = dt / (dt + 2 * tc);
        const std::complex<double> z = std::polar(1.0, 2 * kPiD * f * dt);
        const double gain = std::abs(b * (1.0 + 1.0 / z) / (1.0 - a / z));
        QVERIFY2(std::fabs((mx - mn) / 2 - gain) < 1e-3,
                 qPrintable(QStringLiteral("f %1: %2 vs %3").arg(f).arg((mx - mn) / 2).arg(gain)));
    }
}

void TstMagneticFits::hFilterEdges_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("timeConstant");
    QTest::addColumn<bool>("drop");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("max");
    // Values 1, 2, ..., count.
    QTest::newRow("T 0: the samples themselves") << 10 << 0.0 << false << 1.0 << 5.5 << 10.0;
    QTest::newRow("499 values, settling kept") << 499 << 0.0 << true << 1.0 << 250.0 << 499.0;
    QTest::newRow("500 values, all settling") << 500 << 0.0 << true << 1e20 << qQNaN() << 1e-20;
    QTest::newRow("empty") << 0 << 0.5 << false << 1e20 << qQNaN() << 1e-20;
}

void TstMagneticFits::hFilterEdges()
{
    QFETCH(int, count);
    QFETCH(double, timeConstant);
    QFETCH(bool, drop);
    QFETCH(double, min);
    QFETCH(double, mean);
    QFETCH(double, max);
    QList<double> x;
    for (int i = 1; i <= count; ++i)
        x << double(i);
    double mn = 0, me = 0, mx = 0;
    hFilterStats(x, timeConstant, 0.01, drop, mn, me, mx);
    QCOMPARE(mn, min);
    QCOMPARE(mx, max);
    if (std::isnan(mean))
        QVERIFY(std::isnan(me));
    else
        QCOMPARE(me, mean);
}

void TstMagneticFits::ldlt()
{
    constexpr int n = 13;
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    double b[n][n], a[n][n], rhs[n], w[n][n], x[n];
    for (auto &row : b)
        for (double &v : row)
            v = u(rng);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double s = i == j ? double(n) : 0.0;
            for (int k = 0; k < n; ++k)
                s += b[k][i] * b[k][j];
            a[i][j] = s;
        }
        rhs[i] = u(rng);
    }
    // Only the upper triangle counts: garbage below it changes nothing.
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j)
            a[i][j] = 1e6;
    QVERIFY(solveLdlt(n, &a[0][0], rhs, &w[0][0], x));
    for (int i = 0; i < n; ++i) {
        double r = -rhs[i];
        for (int j = 0; j < n; ++j)
            r += (j >= i ? a[i][j] : a[j][i]) * x[j];
        QVERIFY2(std::fabs(r) <= 1e-12, qPrintable(QString::number(r)));
    }
    a[0][0] = 0.0;
    QVERIFY(!solveLdlt(n, &a[0][0], rhs, &w[0][0], x));
}

void TstMagneticFits::usableCalibration_data()
{
    QTest::addColumn<PMatrix>("tmc");
    QTest::addColumn<PMatrix>("hm0");
    QTest::addColumn<bool>("usable");
    QTest::newRow("identity") << PMatrix(3, 3).setIdentity() << vec3(1, 2, 3) << true;
    QTest::newRow("singular") << mat3({1, 2, 3, 2, 4, 6, 0, 0, 1}) << vec3(0, 0, 0) << false;
    QTest::newRow("zero") << PMatrix(3, 3) << vec3(0, 0, 0) << false;
    QTest::newRow("NaN in the offset") << PMatrix(3, 3).setIdentity() << vec3(0, qQNaN(), 0) << false;
    QTest::newRow("infinity in the matrix") << mat3({qInf(), 0, 0, 0, 1, 0, 0, 0, 1}) << vec3(0, 0, 0) << false;
}

void TstMagneticFits::usableCalibration()
{
    QFETCH(PMatrix, tmc);
    QFETCH(PMatrix, hm0);
    QFETCH(bool, usable);
    QCOMPARE(isUsableCalibration(tmc, hm0), usable);
}

QTEST_GUILESS_MAIN(TstMagneticFits)
#include "tst_magneticfits.moc"
