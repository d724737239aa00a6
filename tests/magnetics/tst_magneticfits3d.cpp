// The 3D and VG3D fits against synthetic truth: a field of known size turned through known
// attitudes (and, for VG3D, reported with a heading off by a known angle), distorted by a
// known soft-iron matrix and hard-iron offset. The fits must give the truth back, take the
// principal-frame path the quadric calls for, grade from near-level runs as the rule says, and
// refuse what cannot be fitted.

#include "magnetics/magneticfits3d.h"
#include "params/pwmmcalculator.h"
#include "tests/magnetics/magtruth.h"

#include <QtTest>

#include <cmath>
#include <random>

namespace {

using namespace magtruth;

// Rotation about z by a (counter-clockwise), as the textbooks write it.
PMatrix rotZ(double a)
{
    return mat3({std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1});
}

struct Set3D
{
    QList<double> pitch, roll, x, y, z;
};

// A block of samples: the device at one pitch and roll turned through the given headings
// (degrees); raw = tm^-1 x body + hard (+ noise).
void addBlock(Set3D &s, double h, double zUp, double pitchDeg, double rollDeg, const QList<double> &headings,
              const PMatrix &tm, const PMatrix &hard, double noise, std::mt19937 &rng)
{
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    const PMatrix inverse = tm.inverted();
    const PMatrix levelToBody = (rotX(rad(pitchDeg)) * rotY(rad(rollDeg))).transposed();
    for (double psiDeg : headings) {
        const double psi = rad(psiDeg);
        const PMatrix raw = inverse * (levelToBody * vec3(h * std::sin(psi), h * std::cos(psi), zUp)) + hard;
        s.pitch << pitchDeg;
        s.roll << rollDeg;
        s.x << raw(0, 0) + (noise > 0 ? gauss(rng) : 0.0);
        s.y << raw(1, 0) + (noise > 0 ? gauss(rng) : 0.0);
        s.z << raw(2, 0) + (noise > 0 ? gauss(rng) : 0.0);
    }
}

QList<double> headingsFrom(double first, double last, double step)
{
    QList<double> h;
    for (double v = first; v <= last + 1e-9; v += step)
        h << v;
    return h;
}

// The issue's grid: headings 0..350 by 10, pitch and roll each in {-50, -25, 0, 25, 50}.
Set3D grid3D(double h, double zUp, const PMatrix &tm, const PMatrix &hard, double noise, std::mt19937 &rng)
{
    Set3D s;
    const double tilts[] = {-50, -25, 0, 25, 50};
    for (double p : tilts)
        for (double r : tilts)
            addBlock(s, h, zUp, p, r, headingsFrom(0, 350, 10), tm, hard, noise, rng);
    return s;
}

const double kH = 15500.0, kZUp = -50500.0;
const double kF = std::hypot(kH, kZUp);

PMatrix issueSoft3D()
{
    return mat3({1.05, .03, -.02, .03, .97, .04, -.02, .04, 1.02});
}

PMatrix issueTm3D()
{
    return rotZ(rad(1.5)) * rotY(rad(-2)) * rotX(rad(1)) * issueSoft3D();
}

double meanCorrectedMagnitude(const Set3D &s, const PMatrix &tm, const PMatrix &hard)
{
    double sum = 0;
    for (int i = 0; i < s.x.size(); ++i) {
        const PMatrix c = tm * (vec3(s.x[i], s.y[i], s.z[i]) - hard);
        sum += std::sqrt(c(0, 0) * c(0, 0) + c(1, 0) * c(1, 0) + c(2, 0) * c(2, 0));
    }
    return sum / s.x.size();
}

// --- VG3D truth --------------------------------------------------------------------------------------

struct SetVG
{
    QList<double> heading, pitch, roll, x, y, z;
};

// The device reports heading true + offset; the body field is the true direction cosines'
// transpose times the reference (east, north, up); raw = w^-1 x (body - b) with b = -w x hard.
SetVG gridVG(const double ref[3], double offsetDeg, const PMatrix &w, const PMatrix &hard, double noise,
             std::mt19937 &rng, const QList<double> &tilts = {-40, -20, 0, 20, 40})
{
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    const PMatrix inverse = w.inverted();
    SetVG s;
    for (double p : tilts)
        for (double r : tilts)
            for (double hd = 0; hd <= 350; hd += 10) {
                const double trueHeading = hd - offsetDeg;
                const PMatrix c = headingMatrix(rad(trueHeading)) * rotX(rad(p)) * rotY(rad(r));
                const PMatrix body = c.transposed() * vec3(ref[0], ref[1], ref[2]);
                const PMatrix raw = inverse * body + hard;
                s.heading << hd;
                s.pitch << p;
                s.roll << r;
                s.x << raw(0, 0) + (noise > 0 ? gauss(rng) : 0.0);
                s.y << raw(1, 0) + (noise > 0 ? gauss(rng) : 0.0);
                s.z << raw(2, 0) + (noise > 0 ? gauss(rng) : 0.0);
            }
    return s;
}

PMatrix issueWVG()
{
    return mat3({1.04, .02, -.03, -.01, .98, .05, .02, -.04, 1.01});
}

void modelReference(double ref[3])
{
    PWmmCalculator::Inputs in;
    in.latitude = 55.75;
    in.longitude = 37.62;
    in.altitude = 150;
    in.year = 2023;
    in.month = 7;
    in.day = 1;
    const PWmmCalculator::Field f = PWmmCalculator::instance()->evaluate(in);
    ref[0] = f.eastComponent;
    ref[1] = f.northComponent;
    ref[2] = -f.verticalComponent;
}

} // namespace

class TstMagneticFits3D : public QObject
{
    Q_OBJECT
private slots:
    void fit3DRecoversTruth_data();
    void fit3DRecoversTruth();
    void fit3DRotationPaths_data();
    void fit3DRotationPaths();
    void fit3DLevelRun_data();
    void fit3DLevelRun();
    void fit3DRefuses_data();
    void fit3DRefuses();
    void fit3DRangeEquality();
    void fit3DSetsAsideWild();
    void fit3DMirrorSign_data();
    void fit3DMirrorSign();
    void vg3DRecoversTruth_data();
    void vg3DRecoversTruth();
    void vg3DLevelRun();
    void vg3DRefuses_data();
    void vg3DRefuses();
};

void TstMagneticFits3D::fit3DRecoversTruth_data()
{
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("matrixTol");
    QTest::addColumn<double>("offsetTol");
    QTest::newRow("noise-free") << 0.0 << 1e-8 << 1e-5;
    QTest::newRow("sigma 20 nT") << 20.0 << 1e-3 << 30.0;
}

void TstMagneticFits3D::fit3DRecoversTruth()
{
    QFETCH(double, noise);
    QFETCH(double, matrixTol);
    QFETCH(double, offsetTol);
    std::mt19937 rng(44);
    const PMatrix tm = issueTm3D();
    const PMatrix hard = vec3(1200, -800, 500);
    const Set3D s = grid3D(kH, kZUp, tm, hard, noise, rng);
    QCOMPARE(s.x.size(), 900);
    Fit3DResult out;
    QVERIFY(fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out));
    QVERIFY(out.fitValid);
    QVERIFY(!out.rangeCheckFailed);
    QCOMPARE(out.rotationPath, int(RotationEigen));
    QVERIFY2(maxDiff(out.Tm_c, tm) <= matrixTol, qPrintable(QString::number(maxDiff(out.Tm_c, tm))));
    QVERIFY2(maxDiff(out.Hm0, hard) <= offsetTol, qPrintable(QString::number(maxDiff(out.Hm0, hard))));
    QVERIFY(out.Tm_c.determinant() > 0);
    const double mean = meanCorrectedMagnitude(s, out.Tm_c, out.Hm0);
    QVERIFY2(std::fabs(mean - kF) / kF < 1e-9, qPrintable(QString::number(mean - kF)));
    QCOMPARE(out.pitch.size(), 900);
    QCOMPARE(out.pitch[0], rad(-50));
    QCOMPARE(out.rawRadiusResiduals.size(), 900);
    QCOMPARE(out.corrRadiusResiduals.size(), 900);
    // The level turn covers every quadrant: its spread is the accuracy.
    QVERIFY(out.zoneReliable);
    if (noise == 0.0) {
        QCOMPARE(out.headingAccuracy, 0.1);
        QCOMPARE(out.accuracyCode, quint8(1));
        QVERIFY(out.fieldHalfSpread < 1e-6);
    } else {
        QVERIFY(out.headingAccuracy >= 0.1 && out.headingAccuracy < 1.0);
        QCOMPARE(out.accuracyCode, quint8(std::floor(out.headingAccuracy * 10 + 0.5)));
    }
}

void TstMagneticFits3D::fit3DRotationPaths_data()
{
    QTest::addColumn<PMatrix>("soft");
    QTest::addColumn<int>("path");
    QTest::newRow("no cross term: identity")
        << mat3({1.05, 0, 0, 0, 0.97, 0, 0, 0, 1.02}) << int(RotationIdentity);
    QTest::newRow("xy only: one angle") << mat3({1.05, 0.03, 0, 0.03, 0.97, 0, 0, 0, 1.02}) << int(RotationXY);
    // Equal y and z diagonal with only the yz term: the angle is 45 degrees, atan of infinity.
    QTest::newRow("yz only, u1 = u2: 45 degrees")
        << mat3({1.05, 0, 0, 0, 1.0, 0.03, 0, 0.03, 1.0}) << int(RotationYZ);
    QTest::newRow("yz only") << mat3({1.05, 0, 0, 0, 0.97, 0.03, 0, 0.03, 1.02}) << int(RotationYZ);
    QTest::newRow("zx only") << mat3({1.05, 0, -0.02, 0, 0.97, 0, -0.02, 0, 1.02}) << int(RotationZX);
    QTest::newRow("two cross terms: eigenvectors")
        << mat3({1.05, 0.03, 0, 0.03, 0.97, 0.04, 0, 0.04, 1.02}) << int(RotationEigen);
    QTest::newRow("three cross terms") << issueSoft3D() << int(RotationEigen);
}

void TstMagneticFits3D::fit3DRotationPaths()
{
    QFETCH(PMatrix, soft);
    QFETCH(int, path);
    std::mt19937 rng(1);
    const PMatrix hard = vec3(-300, 700, 250);
    const Set3D s = grid3D(kH, kZUp, soft, hard, 0, rng);
    Fit3DResult out;
    QVERIFY(fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out));
    QVERIFY(out.fitValid);
    QCOMPARE(out.rotationPath, path);
    // Each path finds the exact frame: the symmetric matrix comes back, not a near miss.
    QVERIFY2(maxDiff(out.Tm_c, soft) < 1e-8, qPrintable(QString::number(maxDiff(out.Tm_c, soft))));
    QVERIFY2(maxDiff(out.Hm0, hard) < 1e-5, qPrintable(QString::number(maxDiff(out.Hm0, hard))));
}

void TstMagneticFits3D::fit3DLevelRun_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("reliable");
    // 0: a level turn at pitch 15 in one stretch; 1: the same turn split by one sample at
    // pitch 25 into halves of two quadrants each; 2: no near-level sample at all.
    QTest::newRow("turn at 15 deg, limit 0 means 20") << 0 << 0 << true;
    QTest::newRow("turn at 15 deg, limit 20") << 0 << 20 << true;
    QTest::newRow("turn at 15 deg, limit 15: 15 is not below it") << 0 << 15 << false;
    QTest::newRow("one tilted sample restarts the run") << 1 << 0 << false;
    QTest::newRow("no near-level stretch") << 2 << 0 << false;
}

void TstMagneticFits3D::fit3DLevelRun()
{
    QFETCH(int, layout);
    QFETCH(int, limit);
    QFETCH(bool, reliable);
    std::mt19937 rng(3);
    const PMatrix soft = issueSoft3D();
    const PMatrix hard = vec3(1200, -800, 500);
    Set3D s;
    const double tilts[] = {-50, -25, 25, 50};
    for (double p : tilts)
        for (double r : tilts)
            addBlock(s, kH, kZUp, p, r, headingsFrom(0, 350, 10), soft, hard, 0, rng);
    if (layout == 0) {
        addBlock(s, kH, kZUp, 15, 0, headingsFrom(0, 350, 10), soft, hard, 0, rng);
    } else if (layout == 1) {
        addBlock(s, kH, kZUp, 15, 0, headingsFrom(0, 170, 10), soft, hard, 0, rng);
        addBlock(s, kH, kZUp, 25, 0, {175}, soft, hard, 0, rng);
        addBlock(s, kH, kZUp, 15, 0, headingsFrom(180, 350, 10), soft, hard, 0, rng);
    }
    LevelGradeInput grade;
    grade.levelLimitDeg = quint8(limit);
    Fit3DResult out;
    out.headingAccuracy = -1;
    QVERIFY(fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, grade, out));
    QVERIFY(out.fitValid);
    QCOMPARE(out.zoneReliable, reliable);
    if (reliable) {
        QCOMPARE(out.accuracyCode, quint8(1));
        QCOMPARE(out.headingAccuracy, 0.1);
    } else {
        // No estimate: the code says only that the quadric is an ellipsoid, and the spread is
        // that of the corrected magnitudes, which a perfect fit makes nil.
        QCOMPARE(out.accuracyCode, quint8(255));
        QVERIFY(out.fieldHalfSpread < 1e-6);
    }
}

void TstMagneticFits3D::fit3DRefuses_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("rangeFailed");
    QTest::newRow("field range too small") << 0 << true;
    QTest::newRow("all samples in one plane") << 1 << false;
    QTest::newRow("a NaN sample") << 2 << false;
    QTest::newRow("no sample") << 3 << true;
    QTest::newRow("lists of different lengths") << 4 << false;
}

void TstMagneticFits3D::fit3DRefuses()
{
    QFETCH(int, kind);
    QFETCH(bool, rangeFailed);
    std::mt19937 rng(5);
    Set3D s;
    switch (kind) {
    case 0: // a quarter of one level turn
        addBlock(s, kH, kZUp, 0, 0, headingsFrom(0, 40, 5), issueSoft3D(), vec3(0, 0, 0), 0, rng);
        break;
    case 1: // a circle in the tilted plane z = x + 1000: the quadric is not determined
        for (int k = 0; k < 72; ++k) {
            const double a = rad(5.0 * k);
            const double u = 30000 * std::cos(a), v = 30000 * std::sin(a);
            s.x << u;
            s.y << v;
            s.z << u + 1000;
            s.pitch << 0;
            s.roll << 0;
        }
        break;
    case 2:
        s = grid3D(kH, kZUp, issueSoft3D(), vec3(0, 0, 0), 0, rng);
        s.y[100] = qQNaN();
        break;
    case 3:
        break;
    case 4:
        s = grid3D(kH, kZUp, issueSoft3D(), vec3(0, 0, 0), 0, rng);
        s.roll.removeLast();
        break;
    }
    Fit3DResult out;
    QVERIFY(!fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out));
    QVERIFY(!out.fitValid);
    QCOMPARE(out.rangeCheckFailed, rangeFailed);
}

void TstMagneticFits3D::fit3DRangeEquality()
{
    // A z range of exactly H / 2 passes, a little less fails; the attitudes are in radians
    // either way.
    Set3D s;
    const double pts[][3] = {{20000, 0, 0}, {-20000, 0, 100}, {0, 20000, 7750}, {0, -20000, 3000}};
    for (const auto &p : pts) {
        s.x << p[0];
        s.y << p[1];
        s.z << p[2];
        s.pitch << 90;
        s.roll << 0;
    }
    Fit3DResult out;
    fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out);
    QVERIFY(!out.rangeCheckFailed);
    QCOMPARE(out.pitch.first(), rad(90));
    s.z[2] = 7749.9;
    QVERIFY(!fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out));
    QVERIFY(out.rangeCheckFailed);
    QCOMPARE(out.pitch.size(), 4);
}

// A wild reading is left out of the fit, and out of every list the result gives per sample.
void TstMagneticFits3D::fit3DSetsAsideWild()
{
    std::mt19937 rng(44);
    Set3D s = grid3D(kH, kZUp, issueTm3D(), vec3(1200, -800, 500), 0.0, rng);
    s.y[400] += 30000.0;
    Fit3DResult out;
    QVERIFY(fit3D(s.pitch, s.roll, s.x, s.y, s.z, kF, kH, LevelGradeInput(), out));
    QCOMPARE(out.setAside, 1);
    QCOMPARE(out.pitch.size(), 899);
    QCOMPARE(out.roll.size(), 899);
    QCOMPARE(out.rawRadiusResiduals.size(), 899);
    QCOMPARE(out.corrRadiusResiduals.size(), 899);
}

void TstMagneticFits3D::fit3DMirrorSign_data()
{
    QTest::addColumn<double>("zUp");
    QTest::addColumn<bool>("backwards");    // the y axis wired backwards
    QTest::addColumn<bool>("told");
    // 32000 nT at 2 degrees either side of the magnetic equator: 1117 nT of vertical, ten times
    // the scatter of 100 nT; on it, none.
    for (double zUp : {1117.0, -1117.0}) {
        QTest::addRow("vertical %g nT", zUp) << zUp << false << true;
        QTest::addRow("vertical %g nT, y wired backwards", zUp) << zUp << true << true;
    }
    QTest::newRow("vertical 0") << 0.0 << false << false;
    QTest::newRow("vertical 0, y wired backwards") << 0.0 << true << false;
}

void TstMagneticFits3D::fit3DMirrorSign()
{
    QFETCH(double, zUp);
    QFETCH(bool, backwards);
    QFETCH(bool, told);
    std::mt19937 rng(45);
    const double h = 32000.0;
    Set3D s = grid3D(h, zUp, issueTm3D(), vec3(1200, -800, 500), 100.0, rng);
    if (backwards)
        for (double &y : s.y)
            y = -y;
    LevelGradeInput grade;
    grade.verticalUp = zUp;
    Fit3DResult out;
    QVERIFY(fit3D(s.pitch, s.roll, s.x, s.y, s.z, std::hypot(h, zUp), h, grade, out));
    QVERIFY(out.fitValid);
    QCOMPARE(out.samples.signTold, told);
    QCOMPARE(out.samples.reversed, told && backwards);
    QVERIFY2(out.samples.upScatter > 50.0 && out.samples.upScatter < 300.0,
             qPrintable(QString::number(out.samples.upScatter)));
    // A field turned over keeps its vertical's size, with the wrong sign.
    QVERIFY2(std::fabs(std::fabs(out.samples.meanUp) - std::fabs(zUp)) < 100.0,
             qPrintable(QString::number(out.samples.meanUp)));
    // The tumble reached 50 degrees: the grade at 20 stands on the samples, not on a guess.
    QCOMPARE(out.reachedTiltDeg, 50.0);
    if (!backwards)
        QVERIFY2(out.tiltErrorDeg < 1.0, qPrintable(QString::number(out.tiltErrorDeg)));
}

void TstMagneticFits3D::vg3DRecoversTruth_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("matrixTol");
    QTest::addColumn<double>("offsetTol");
    for (double off : {5.0, 100.0, -170.0}) {
        QTest::addRow("offset %g, noise-free", off) << off << 0.0 << 1e-8 << 1e-5;
        QTest::addRow("offset %g, sigma 20 nT", off) << off << 20.0 << 1e-3 << 20.0;
    }
}

void TstMagneticFits3D::vg3DRecoversTruth()
{
    QFETCH(double, offset);
    QFETCH(double, noise);
    QFETCH(double, matrixTol);
    QFETCH(double, offsetTol);
    double ref[3];
    modelReference(ref);
    std::mt19937 rng(21);
    const PMatrix w = issueWVG();
    const PMatrix hard = vec3(1200, -800, 500);
    const SetVG s = gridVG(ref, offset, w, hard, noise, rng);
    QCOMPARE(s.x.size(), 900);
    FitVG3DResult out;
    QVERIFY(fitVG3D(s.heading, s.pitch, s.roll, s.x, s.y, s.z, ref, LevelGradeInput(), out));
    QVERIFY(out.fitValid);
    QVERIFY2(maxDiff(out.Tm_c, w) <= matrixTol, qPrintable(QString::number(maxDiff(out.Tm_c, w))));
    QVERIFY2(maxDiff(out.Hm0, hard) <= offsetTol, qPrintable(QString::number(maxDiff(out.Hm0, hard))));
    QVERIFY2(out.refinementSteps <= 10, qPrintable(QString::number(out.refinementSteps)));
    const double off = std::remainder(out.headingOffset - rad(offset), 2 * kPiD);
    QVERIFY2(std::fabs(off) < (noise == 0 ? 1e-9 : 1e-3), qPrintable(QString::number(off)));
    QCOMPARE(out.rawRadiusResiduals.size(), 900);
    // The level turn covers every quadrant.
    QVERIFY(out.zoneReliable);
    if (noise == 0)
        QCOMPARE(out.accuracyCode, quint8(1));
}

void TstMagneticFits3D::vg3DLevelRun()
{
    // Pitch and roll of 0 and +-45: with a limit of 45 only the level turn is near level, as
    // a tilt equal to the limit ends a run; with 46 every block joins one run.
    double ref[3];
    modelReference(ref);
    std::mt19937 rng(2);
    SetVG s = gridVG(ref, 30, issueWVG(), vec3(100, 200, 300), 0, rng, {-45, 0, 45});
    FitVG3DResult out;
    LevelGradeInput grade;
    grade.levelLimitDeg = 45;
    QVERIFY(fitVG3D(s.heading, s.pitch, s.roll, s.x, s.y, s.z, ref, grade, out));
    QVERIFY(out.zoneReliable);
    // Without the level turn no run qualifies.
    for (int i = int(s.x.size()) - 1; i >= 0; --i) {
        if (s.pitch[i] == 0 && s.roll[i] == 0) {
            for (QList<double> *l : {&s.heading, &s.pitch, &s.roll, &s.x, &s.y, &s.z})
                l->removeAt(i);
        }
    }
    QVERIFY(fitVG3D(s.heading, s.pitch, s.roll, s.x, s.y, s.z, ref, grade, out));
    QVERIFY(!out.zoneReliable);
    QCOMPARE(out.accuracyCode, quint8(255));
    grade.levelLimitDeg = 46;
    QVERIFY(fitVG3D(s.heading, s.pitch, s.roll, s.x, s.y, s.z, ref, grade, out));
    QVERIFY(out.zoneReliable);
}

void TstMagneticFits3D::vg3DRefuses_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("no kept sample") << 0;
    QTest::newRow("one attitude only") << 1;
    QTest::newRow("one attitude, with noise") << 2;
    QTest::newRow("a NaN sample") << 3;
    QTest::newRow("a NaN heading") << 4;
    // The field hardly changes along any axis: W and b cannot be told apart.
    QTest::newRow("nudged: +-3 deg heading, +-2 deg tilt") << 5;
    QTest::newRow("five samples over 4 deg of heading") << 6;
}

void TstMagneticFits3D::vg3DRefuses()
{
    QFETCH(int, kind);
    double ref[3];
    modelReference(ref);
    std::mt19937 rng(8);
    SetVG s = gridVG(ref, 5, issueWVG(), vec3(1200, -800, 500), 0, rng);
    switch (kind) {
    case 0:
        s = SetVG();
        break;
    case 1:
        for (QList<double> *l : {&s.heading, &s.pitch, &s.roll, &s.x, &s.y, &s.z})
            *l = QList<double>(50, l->at(0));
        break;
    case 2: { // a device at rest: the field jitters, the attitude does not change
        std::normal_distribution<double> gauss(0.0, 20.0);
        for (QList<double> *l : {&s.heading, &s.pitch, &s.roll, &s.x, &s.y, &s.z})
            *l = QList<double>(50, l->at(0));
        for (QList<double> *l : {&s.x, &s.y, &s.z})
            for (double &v : *l)
                v += gauss(rng);
        break;
    }
    case 3:
        s.z[17] = qQNaN();
        break;
    case 4:
        s.heading[3] = qQNaN();
        break;
    case 5:
    case 6: {
        const PMatrix inverse = issueWVG().inverted();
        const int n = kind == 5 ? 400 : 5;
        s = SetVG();
        for (int k = 0; k < n; ++k) {
            const double t = 2.0 * kPiD * k / n;
            const double hd = kind == 5 ? 100 + 3 * std::sin(3 * t) : 40 + k;
            const double p = kind == 5 ? 2 * std::sin(5 * t) : 3 - 0.4 * k;
            const double r = kind == 5 ? 2 * std::cos(7 * t) : -2 + 0.3 * k * k;
            const PMatrix c = headingMatrix(rad(hd - 5)) * rotX(rad(p)) * rotY(rad(r));
            const PMatrix raw = inverse * (c.transposed() * vec3(ref[0], ref[1], ref[2])) + vec3(1200, -800, 450);
            s.heading << hd;
            s.pitch << p;
            s.roll << r;
            s.x << raw(0, 0);
            s.y << raw(1, 0);
            s.z << raw(2, 0);
        }
        break;
    }
    }
    FitVG3DResult out;
    QVERIFY(!fitVG3D(s.heading, s.pitch, s.roll, s.x, s.y, s.z, ref, LevelGradeInput(), out));
    QVERIFY(!out.fitValid);
    if (kind >= 5) {
        // Refused by the 3D fit's coverage rule, with the axis that fell short.
        QVERIFY(out.rangeCheckFailed);
        QVERIFY(out.shortAxis >= 0 && out.shortAxis <= 2);
        QVERIFY(out.axisRange < std::hypot(ref[0], ref[1]) / 2.0);
    }
}

QTEST_GUILESS_MAIN(TstMagneticFits3D)
#include "tst_magneticfits3d.moc"
