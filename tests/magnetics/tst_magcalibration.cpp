// The calibration's processing of finished positions without a device: samples go in through
// the slots the kernel's signals reach, calculate() runs as its timer would call it, and the
// status word, the result and the run's lists are checked. The operations' refusals, the
// threshold defaults, the valid-fit rule and the rollback of a rejected position.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/pmagfieldclb.h"
#include "params/pwmmcalculator.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "tests/magnetics/magrig.h"
#include "tests/magnetics/magtruth.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace magrig;
using namespace magtruth;

class TstMagCalibration : public QObject
{
    Q_OBJECT
private slots:
    void refusals();
    void setters_data();
    void setters();
    void position2D();
    void intakeNeedsSlowData();
    void thresholdDefaults_data();
    void thresholdDefaults();
    void rollMean();
    void motionFilterCounts_data();
    void motionFilterCounts();
    void clearFailures_data();
    void clearFailures();
    void uswErrorTakesReportBack();
    void refusedPositionKeepsEarlierOnes_data();
    void refusedPositionKeepsEarlierOnes();
    void run2D2TAndRollback();
    void failed2D2TPositionRestores();
    void zone3DPositions();
    void position3DAndVG3D_data();
    void position3DAndVG3D();
    void unusable3DPositions_data();
    void unusable3DPositions();
    void runFileNames();
    void runFileNamesAllTaken();
    void referenceFieldDate_data();
    void referenceFieldDate();
};

void TstMagCalibration::refusals()
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    QVERIFY(!c->start(22));
    QVERIFY(!c->start(16));
    QCOMPARE(c->status, quint16(0));
    // A running data output refuses a start and leaves everything as it was.
    rig.kernel.data()->currentData.runFlag = 1;
    QVERIFY(!c->start(MagFieldClb2D));
    QVERIFY(!c->start(MagFieldClb2D2T));
    QCOMPARE(c->status, quint16(0));
    rig.kernel.data()->currentData.runFlag = 0;
    c->clbType = MagFieldClb2D;
    c->status = PMagFieldClb::NEXT_REQUESTED;
    QVERIFY(!c->next());
    QVERIFY(!c->stop());
    QVERIFY(!c->accept());
    c->status = 0;
    QVERIFY(!c->exit());
}

void TstMagCalibration::setters_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    QTest::newRow("time 0") << 0 << 0 << 0.0 << false << 10.0;
    QTest::newRow("time 30") << 0 << 0 << 30.0 << true << 30.0;
    QTest::newRow("azimuth 360") << 1 << 0 << 360.0 << true << 360.0;
    QTest::newRow("azimuth 360.5") << 1 << 0 << 360.5 << false << 0.0;
    QTest::newRow("azimuth NaN") << 1 << 0 << qQNaN() << false << 0.0;
    QTest::newRow("bias 6400 mils") << 2 << 1 << 6400.0 << true << 360.0;
    QTest::newRow("bias 6401 mils") << 2 << 1 << 6401.0 << false << 0.0;
    QTest::newRow("bias -360 degrees") << 2 << 0 << -360.0 << true << -360.0;
}

void TstMagCalibration::setters()
{
    QFETCH(int, which);
    QFETCH(int, units);
    QFETCH(double, value);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    Rig rig;
    rig.kernel.dataParams()->setRunDuration(77);
    switch (which) {
    case 0:
        QCOMPARE(rig.clb->setAccumulationTime(quint16(value)), accepted);
        QCOMPARE(double(rig.clb->accumulationTime), stored);
        // The data parameters' run duration is remembered for exit().
        QCOMPARE(rig.clb->savedRunDuration, accepted ? 77 : 10);
        break;
    case 1:
        QCOMPARE(rig.clb->setReferenceAzimuth(float(value)), accepted);
        QCOMPARE(rig.clb->referenceAzimuth, stored);
        break;
    default:
        QCOMPARE(rig.clb->setBias(units, float(value)), accepted);
        QCOMPARE(rig.clb->bias, stored);
        break;
    }
}

void TstMagCalibration::position2D()
{
    Rig rig;
    QSignalSpy spy(rig.clb, &PMagFieldClb::calculated);
    rig.position(MagFieldClb2D, 0, 0, 130, kSoft2D, kHard2D);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), true);
    QVERIFY(rig.has(PMagFieldClb::SUCCESS | PMagFieldClb::ACCEPT_REQUESTED | PMagFieldClb::IS_STARTED));
    QVERIFY(!rig.has(PMagFieldClb::NEXT_REQUESTED));
    QVERIFY(maxDiff(rig.clb->Tm_c, kSoft2D) < 1e-9);
    QVERIFY(maxDiff(rig.clb->Hm0, kHard2D) < 1e-6);
    // A turning device moves in every window: all but the last 10 samples are kept.
    QCOMPARE(rig.clb->keptCount, 120);
    QCOMPARE(rig.clb->positionKept, QList<int>{120});
    QCOMPARE(rig.clb->positionSamples, QList<int>{130});
    QVERIFY(std::fabs(rig.clb->keptPercent - 120 * 100.0 / 130) < 1e-12);
    QCOMPARE(rig.clb->clbSuccess, quint8(1));
    QCOMPARE(rig.clb->clbSuccessHistory, QList<quint8>{1});
    QVERIFY(rig.clb->positionCalculated);
    QCOMPARE(rig.clb->refFieldH, rig.site.h);
}

void TstMagCalibration::intakeNeedsSlowData()
{
    Rig rig;
    rig.beginPosition(MagFieldClb2D);
    rig.report(0, 0);
    // A record calibrated before all slow data had come is no sample, but its status word
    // still counts in the error test.
    rig.sample(0, 0, 1, 2, 3, 126, 0x0001);
    QCOMPARE(rig.clb->samplesCount, 0);
    QVERIFY(rig.clb->sampleMagX.isEmpty());
    QVERIFY(!rig.clb->uswError);
    rig.sample(0, 0, 1, 2, 3, 127, 0x2000);
    QCOMPARE(rig.clb->samplesCount, 1);
    QVERIFY(!rig.clb->uswError);
    QCOMPARE(rig.clb->positionUsw, quint16(0x2000));
    QVERIFY(rig.has(PMagFieldClb::DATA_ACCUMULATING));
}

void TstMagCalibration::thresholdDefaults_data()
{
    QTest::addColumn<quint32>("cut");
    QTest::addColumn<quint16>("inclination");
    QTest::addColumn<quint16>("success");
    QTest::addColumn<quint32>("cutAfter");
    QTest::addColumn<quint16>("inclinationAfter");
    QTest::addColumn<quint16>("successAfter");
    QTest::newRow("all 0") << 0u << quint16(0) << quint16(0) << 1000u << quint16(150) << quint16(2500);
    QTest::newRow("success 0, others configured")
        << 700u << quint16(200) << quint16(0) << 700u << quint16(200) << quint16(2500);
    QTest::newRow("inclination 0, cut configured")
        << 700u << quint16(0) << quint16(3000) << 700u << quint16(150) << quint16(3000);
    QTest::newRow("cut 0 with the other two set stays 0")
        << 0u << quint16(120) << quint16(3000) << 0u << quint16(120) << quint16(3000);
}

void TstMagCalibration::thresholdDefaults()
{
    QFETCH(quint32, cut);
    QFETCH(quint16, inclination);
    QFETCH(quint16, success);
    QFETCH(quint32, cutAfter);
    QFETCH(quint16, inclinationAfter);
    QFETCH(quint16, successAfter);
    Rig rig;
    PParam *p = rig.kernel.dataParams();
    p->setU32(ParamOffset::ClbMagDispThreshold, cut);
    p->setU16(ParamOffset::ClbInclinationThreshold, inclination);
    p->setU16(ParamOffset::ClbSuccessThreshold, success);
    rig.position(MagFieldClb2D, 0, 0, 130, kSoft2D, kHard2D);
    QCOMPARE(p->u32(ParamOffset::ClbMagDispThreshold), cutAfter);
    QCOMPARE(p->u16(ParamOffset::ClbInclinationThreshold), inclinationAfter);
    QCOMPARE(p->u16(ParamOffset::ClbSuccessThreshold), successAfter);
    QCOMPARE(rig.clb->cutThreshold, int(cutAfter));
    QCOMPARE(rig.clb->pitchTolerance, inclinationAfter * 0.01);
    QCOMPARE(rig.clb->rollTolerance, inclinationAfter * 0.01);
    QCOMPARE(rig.clb->successThreshold, int(successAfter));
}

void TstMagCalibration::rollMean()
{
    Rig rig;
    rig.beginPosition(MagFieldClb2D);
    rig.report(0, 180);
    rig.sample(1.004, 179.9, 100, 0, 0);
    rig.sample(1.0, -179.9, 0, 100, 0);
    rig.sample(1.0, 179.9, -100, 0, 0);
    rig.sample(1.0, -179.9, 0, -100, 0);
    rig.finish();
    // The roll samples are moved next to the first before they are averaged.
    QCOMPARE(rig.clb->posMeanRoll, QList<double>{180.0});
    QCOMPARE(rig.clb->posMeanPitch, QList<double>{1.0});
    QCOMPARE(rig.clb->posMeanMagX, QList<double>{0.0});
}

void TstMagCalibration::motionFilterCounts_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("kept");
    QTest::newRow("11: only the first") << 11 << 1;
    QTest::newRow("12: the first and the second") << 12 << 2;
    QTest::newRow("30: all but the last 10") << 30 << 20;
}

void TstMagCalibration::motionFilterCounts()
{
    QFETCH(int, samples);
    QFETCH(int, kept);
    Rig rig;
    std::mt19937 rng(5);
    rig.beginPosition(MagFieldClb2D);
    rig.report(0, 0);
    rig.feed(turnedPosition(rig.site, 0, 0, 120, samples, kSoft2D, kHard2D, 0, rng));
    rig.finish();
    QCOMPARE(rig.clb->positionKept.value(0), kept);
    QVERIFY(std::fabs(rig.clb->keptPercent - kept * 100.0 / samples) < 1e-12);
}

void TstMagCalibration::clearFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("reason");        // what the window shows beside the refusal
    const int coverage = PMagFieldClb::RefusedCoverage;
    const QString shortAxis = QStringLiteral("axis changed by \\d+ nT only");
    // The 11 samples cover the first 33 degrees of a turn: the field along y hardly changes.
    QTest::newRow("11 samples") << 0 << coverage << shortAxis;
    QTest::newRow("device not turned") << 1 << coverage << shortAxis;
    QTest::newRow("samples on a line") << 2 << coverage << QStringLiteral("two quarters of a turn or fewer");
    // Not a matter of turning the device.
    QTest::newRow("a NaN sample") << 3 << int(PMagFieldClb::RefusedInput) << QStringLiteral("not numbers");
    // Nothing to tell: the window shows nothing for a position without samples.
    QTest::newRow("no sample") << 4 << int(PMagFieldClb::NotRefused) << QString();
    // The 2D fits of level positions are good; the 2D-2T fit over them lacks the vertical,
    // which is Unsuccessful, not refused.
    QTest::newRow("2D-2T, one level position") << 5 << int(PMagFieldClb::NotRefused) << QString();
    QTest::newRow("2D-2T, two level positions") << 6 << int(PMagFieldClb::NotRefused) << QString();
    // A device whose own scale makes its samples huge: a good ellipse whose centre the block's
    // floats cannot hold.
    QTest::newRow("2D, samples beyond the block's floats") << 7 << int(PMagFieldClb::NotRefused) << QString();
}

void TstMagCalibration::clearFailures()
{
    QFETCH(int, kind);
    QFETCH(int, refusal);
    QFETCH(QString, reason);
    Rig rig;
    PMagFieldClb *c = rig.clb;
    // A result from before stands; the failed position must leave it alone.
    const PMatrix before = mat3({1.1, 0, 0, 0, 0.9, 0, 0, 0, 1});
    const PMatrix beforeHard = vec3(5, 6, 7);
    c->Tm_c = before;
    c->Hm0 = beforeHard;
    const QByteArray blockBefore = rig.kernel.dataParams()->bytes(0, kDeviceBlockSize);
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    std::mt19937 rng(11);
    const int type = kind == 5 || kind == 6 ? MagFieldClb2D2T : MagFieldClb2D;
    if (kind == 6)
        rig.position(type, 0, 0, 130, kSoft3D, kHard3D);
    rig.beginPosition(type);
    rig.report(0, 0);
    Samples s = turnedPosition(rig.site, 0, 0, 120, 130, kSoft2D, kHard2D, 0, rng);
    switch (kind) {
    case 0:
        s = turnedPosition(rig.site, 0, 0, 120, 11, kSoft2D, kHard2D, 0, rng);
        break;
    case 1:
        s = turnedPosition(rig.site, 0, 0, 1, 130, kSoft2D, kHard2D, 0, rng);
        break;
    case 2:
        for (int i = 0; i < s.x.size(); ++i)
            s.x[i] = s.y[i] = -20000 + 300.0 * i;
        break;
    case 3:
        s.z[40] = qQNaN();
        break;
    case 4:
        s = Samples();
        break;
    case 5:
    case 6:
        s = turnedPosition(rig.site, 0, 0, 120, 130, kSoft3D, kHard3D, 0, rng);
        break;
    case 7:
        s = turnedPosition(rig.site, 0, 0, 120, 130, kSoft2D * 1e-36, kHard2D * 1e36, 0, rng);
        break;
    }
    rig.feed(s);
    const PMatrix tmcBefore = c->Tm_c, hm0Before = c->Hm0;
    rig.finish();
    QCOMPARE(spy.size(), kind == 6 ? 2 : 1);
    QCOMPARE(spy.last().first().toBool(), false);
    QVERIFY(!rig.has(PMagFieldClb::SUCCESS));
    QVERIFY(!rig.has(PMagFieldClb::ACCEPT_REQUESTED));
    QCOMPARE(rig.has(PMagFieldClb::NEXT_REQUESTED), type == MagFieldClb2D2T);
    QCOMPARE(c->Tm_c, tmcBefore);
    QCOMPARE(c->Hm0, hm0Before);
    if (kind != 6) {
        QCOMPARE(c->Tm_c, before);
        QCOMPARE(c->Hm0, beforeHard);
    }
    // Each refusal tells its own cause, and only a refusal for coverage asks for rotation.
    const PMagFieldClb::Verdict v = c->verdict(false, 2500);
    QCOMPARE(int(v.refusal), refusal);
    QCOMPARE(c->rangeCheckFailed, refusal == PMagFieldClb::RefusedCoverage);
    QVERIFY2(reason.isEmpty() ? v.reason.isEmpty() : v.reason.contains(QRegularExpression(reason)),
             qPrintable(v.reason));
    QVERIFY(!c->accept());
    // Nothing reached the block.
    QCOMPARE(rig.kernel.dataParams()->bytes(0, kDeviceBlockSize).mid(510, 48), blockBefore.mid(510, 48));
}

void TstMagCalibration::uswErrorTakesReportBack()
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    rig.beginPosition(MagFieldClb2D2T);
    rig.report(0, 0);
    QCOMPARE(c->positionReference.size(), 1);
    // 0x2000 alone is no error; 0x2001 is, and it ends the position at once.
    rig.sample(0, 0, 1, 2, 3, 127, 0x2000);
    QVERIFY(!c->uswError);
    rig.sample(0, 0, 1, 2, 3, 127, 0x2001);
    QVERIFY(c->uswError);
    QCOMPARE(c->samplesCount, c->samplesTarget);
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    rig.finish();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
    QVERIFY(c->positionReference.isEmpty());
    QVERIFY(c->positionUswList.isEmpty());
    QVERIFY(c->positionSamples.isEmpty());
    QVERIFY(rig.has(PMagFieldClb::NEXT_REQUESTED));
    QVERIFY(!c->positionCalculated);
}

void TstMagCalibration::refusedPositionKeepsEarlierOnes_data()
{
    QTest::addColumn<bool>("usw");
    QTest::newRow("status word error") << true;
    QTest::newRow("a sample not a number") << false;
}

void TstMagCalibration::refusedPositionKeepsEarlierOnes()
{
    QFETCH(bool, usw);
    Rig rig;
    PMagFieldClb *c = rig.clb;
    rig.position(MagFieldClb2D2T, 20, 0, 130, kSoft3D, kHard3D);
    c->confirmPosition();
    QCOMPARE(c->positionReference.size(), 1);
    // A second position that cannot be used: it gives its report entries back at once, and
    // the window then drops its files, which must not take the first position's entries.
    c->positionNumber = 2;
    rig.beginPosition(MagFieldClb2D2T);
    rig.report(-15, 5);
    rig.sample(0, 0, 1, 2, 3, 127, usw ? 0x2001 : 0);
    if (!usw)
        rig.sample(0, 0, qQNaN(), 2, 3);
    rig.finish();
    QVERIFY(!c->verdict(false, 2500).success);
    QCOMPARE(c->verdict(false, 2500).refusal, usw ? PMagFieldClb::RefusedUsw : PMagFieldClb::RefusedInput);
    c->removeRunFiles();
    QCOMPARE(c->positionNumber, quint8(1));
    QCOMPARE(c->positionReference.size(), 1);
    QCOMPARE(c->positionSamples.size(), 1);
    QCOMPARE(c->positionUswList.size(), 1);
    QCOMPARE(c->positionPitch0, QList<double>{20});
    QCOMPARE(c->positionMag0X.size(), 1);
    QCOMPARE(c->posMeanPitch.size(), 1);
}

void TstMagCalibration::run2D2TAndRollback()
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    const double attitudes[3][2] = {{20, 0}, {0, 20}, {-15, -15}};
    QList<PMatrix> results;
    for (int k = 0; k < 3; ++k) {
        c->positionNumber = quint8(k + 1);
        rig.position(MagFieldClb2D2T, attitudes[k][0], attitudes[k][1], 130, kSoft3D, kHard3D);
        results << c->Tm_c;
        QVERIFY(rig.has(PMagFieldClb::NEXT_REQUESTED));
    }
    // One tilted position leaves the vertical undetermined; two and three fix it.
    QCOMPARE(spy.at(0).first().toBool(), false);
    QCOMPARE(spy.at(1).first().toBool(), true);
    QCOMPARE(spy.at(2).first().toBool(), true);
    QVERIFY(rig.has(PMagFieldClb::ACCEPT_REQUESTED | PMagFieldClb::SUCCESS));
    QVERIFY(maxDiff(c->Tm_c, kSoft3D) < 1e-9);
    QVERIFY(maxDiff(c->Hm0, kHard3D) < 1e-6);
    QCOMPARE(c->fitPitch.size(), 3 * 120);
    QCOMPARE(c->clbSuccessHistory.size(), 3);

    // Reject the third position: its entries go and the result is the second position's.
    c->confirmPosition();
    const PMatrix second = results[1];
    c->removeRunFiles();
    QCOMPARE(c->positionNumber, quint8(2));
    QCOMPARE(c->fitPitch.size(), 2 * 120);
    QCOMPARE(c->posMeanPitch.size(), 2);
    QCOMPARE(c->positionReference.size(), 2);
    QCOMPARE(c->allMagX.size(), 2 * 130);
    QCOMPARE(c->clbSuccessHistory.size(), 2);
    QVERIFY(c->rawRadiusResiduals.isEmpty());
    QCOMPARE(c->Tm_c, second);
    QVERIFY(rig.has(PMagFieldClb::ACCEPT_REQUESTED));
}

void TstMagCalibration::failed2D2TPositionRestores()
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    rig.position(MagFieldClb2D2T, 20, 0, 130, kSoft3D, kHard3D);
    rig.position(MagFieldClb2D2T, 0, 20, 130, kSoft3D, kHard3D);
    QVERIFY(rig.has(PMagFieldClb::ACCEPT_REQUESTED));
    const PMatrix good = c->Tm_c, goodHard = c->Hm0;
    const quint8 goodGrade = c->clbSuccess;
    // A third position whose 2D fit fails adds nothing to the fit lists; rejecting it must
    // take nothing off the earlier positions.
    std::mt19937 rng(9);
    rig.beginPosition(MagFieldClb2D2T);
    rig.report(0, 0);
    rig.feed(turnedPosition(rig.site, 0, 0, 1, 130, kSoft3D, kHard3D, 0, rng));
    rig.finish();
    QVERIFY(c->rangeCheckFailed);
    QVERIFY(!rig.has(PMagFieldClb::ACCEPT_REQUESTED));
    QCOMPARE(c->Tm_c, good);
    QCOMPARE(c->fitPitch.size(), 2 * 120);
    c->removeRunFiles();
    QCOMPARE(c->fitPitch.size(), 2 * 120);
    QCOMPARE(c->Tm_c, good);
    QCOMPARE(c->Hm0, goodHard);
    QCOMPARE(c->clbSuccess, goodGrade);
    // Not confirmed: Accept stays off until the operator takes a position.
    QVERIFY(!rig.has(PMagFieldClb::ACCEPT_REQUESTED));
}

void TstMagCalibration::zone3DPositions()
{
    Rig rig;
    PMagFieldClb *c = rig.clb;
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    const QList<QList<double>> positions = {{10, 25, -5}, {80, -20, 10}, {150, 5, 30}, {240, -30, -20}};
    const PMatrix inverse = kSoft3D.inverted();
    for (int k = 0; k < positions.size(); ++k) {
        const double ref = positions[k][0], pitch = positions[k][1], roll = positions[k][2];
        c->referenceAzimuth = ref;
        rig.beginPosition(MagFieldClbZone3D);
        rig.report(pitch, roll);
        // A device held still at a known heading: the mean field is the ideal one, distorted.
        const PMatrix attitude = headingMatrix(rad(ref)) * rotX(rad(pitch)) * rotY(rad(roll));
        const PMatrix raw = inverse * (attitude.transposed() * vec3(0, rig.site.h, rig.site.zUp)) + kHard3D;
        for (int i = 0; i < 20; ++i)
            rig.sample(pitch, roll, raw(0, 0), raw(1, 0), raw(2, 0));
        rig.finish();
        QVERIFY(rig.has(PMagFieldClb::NEXT_REQUESTED));
        // Before the fourth the window can say why there is no result yet.
        if (k < 3)
            QVERIFY2(c->calculationNote.startsWith(QStringLiteral("%1 of the at least 4 positions").arg(k + 1)),
                     qPrintable(c->calculationNote));
        else
            QVERIFY(c->calculationNote.isEmpty());
    }
    // Three positions do not determine the fit; the fourth does, exactly up to the rounding of
    // the means to 1e-6 and of the attitude to 0.01 degrees.
    QCOMPARE(spy.at(2).first().toBool(), false);
    QCOMPARE(spy.at(3).first().toBool(), true);
    QVERIFY(rig.has(PMagFieldClb::ACCEPT_REQUESTED | PMagFieldClb::SUCCESS));
    QVERIFY(maxDiff(c->Tm_c, kSoft3D) < 1e-6);
    QVERIFY(maxDiff(c->Hm0, kHard3D) < 1e-3);
    // The corrected mean headings match the references, also for a position more than half a
    // turn from the latest one: the grade is the best.
    QCOMPARE(c->accuracyValues.size(), 4);
    QCOMPARE(c->headingAccuracy, 0.1);
    QCOMPARE(c->clbSuccess, quint8(1));
    QCOMPARE(c->headingAccuracyHistory.size(), 4);
}

// A device turned through headings 0..350 by 10 at pitch and roll of -40..40 by 20, reporting
// a heading 30 degrees off the model's; the field is the model's at the block's site and date.
void feedTurns(Rig &rig, const PMatrix &soft, const PMatrix &hard, bool oneAttitude = false, bool flat = false)
{
    const PMatrix enu = modelEnu();
    const PMatrix inverse = soft.inverted();
    const QList<double> tilts = flat ? QList<double>{0} : QList<double>{-40, -20, 0, 20, 40};
    for (double pitch : tilts)
        for (double roll : tilts)
            for (int h = 0; h < 36; ++h) {
                const double reported = oneAttitude ? 0 : 10.0 * h;
                const PMatrix raw = inverse * bodyField(enu, 10.0 * h - 30, pitch, roll) + hard;
                rig.sample(pitch, roll, raw(0, 0), raw(1, 0), raw(2, 0), 127, 0, reported);
            }
}

void TstMagCalibration::position3DAndVG3D_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("matrixTol");
    QTest::newRow("3D") << int(MagFieldClb3D) << 1e-6;
    QTest::newRow("VG3D") << int(MagFieldClbVG3D) << 1e-8;
}

void TstMagCalibration::position3DAndVG3D()
{
    QFETCH(int, type);
    QFETCH(double, matrixTol);
    Rig rig;
    PMagFieldClb *c = rig.clb;
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    rig.beginPosition(type);
    rig.report(0, 0);
    feedTurns(rig, kSoft3D, kHard3D);
    rig.finish();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), true);
    QVERIFY(rig.has(PMagFieldClb::ACCEPT_REQUESTED | PMagFieldClb::SUCCESS));
    QVERIFY(!rig.has(PMagFieldClb::NEXT_REQUESTED));
    QVERIFY(c->fitValid);
    // The 3D fit scales to the block's total intensity, kept to 0.01 nT: a part in 1e7.
    QVERIFY2(maxDiff(c->Tm_c, kSoft3D) < matrixTol, qPrintable(QString::number(maxDiff(c->Tm_c, kSoft3D))));
    QVERIFY2(maxDiff(c->Hm0, kHard3D) < 1e-3, qPrintable(QString::number(maxDiff(c->Hm0, kHard3D))));
    // Every sample of the position, not only the kept ones, corrected.
    const int n = int(c->samplePitch.size());
    QCOMPARE(n, 900);
    QCOMPARE(c->allCorrX.size(), n);
    const PMatrix corr = kSoft3D * (vec3(c->allMagX[5], c->allMagY[5], c->allMagZ[5]) - kHard3D);
    QVERIFY(std::fabs(c->allCorrY[5] - corr(1, 0)) < 1e-2);
    QVERIFY(c->zoneReliable);
    QCOMPARE(c->accuracyCode, quint8(1));
    if (type == MagFieldClbVG3D) {
        QCOMPARE(c->vgReferenceField.size(), size_t(3));
        QCOMPARE(c->vgReferenceField[0], c->vgFieldY);
        QCOMPARE(c->vgReferenceField[2], -c->vgFieldZ);
        QCOMPARE(c->sampleInterval, 0.01);
        QVERIFY(c->vgFieldZ > 40000);
    }
}

void TstMagCalibration::unusable3DPositions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::newRow("3D, level turn only: range check") << int(MagFieldClb3D) << 0;
    QTest::newRow("3D, samples in one plane") << int(MagFieldClb3D) << 1;
    QTest::newRow("3D, a NaN sample") << int(MagFieldClb3D) << 2;
    QTest::newRow("VG3D, one attitude reported") << int(MagFieldClbVG3D) << 3;
    QTest::newRow("VG3D, a NaN sample") << int(MagFieldClbVG3D) << 2;
    QTest::newRow("VG3D, device at rest: one sample kept") << int(MagFieldClbVG3D) << 4;
    QTest::newRow("3D, samples beyond the block's floats") << int(MagFieldClb3D) << 5;
    QTest::newRow("VG3D, samples beyond the block's floats") << int(MagFieldClbVG3D) << 5;
}

void TstMagCalibration::unusable3DPositions()
{
    QFETCH(int, type);
    QFETCH(int, kind);
    Rig rig;
    PMagFieldClb *c = rig.clb;
    QSignalSpy spy(c, &PMagFieldClb::calculated);
    rig.beginPosition(type);
    rig.report(0, 0);
    switch (kind) {
    case 0:
        feedTurns(rig, kSoft3D, kHard3D, false, true);
        break;
    case 1:
        for (int k = 0; k < 72; ++k) {
            const double a = rad(5.0 * k), u = 30000 * std::cos(a), v = 30000 * std::sin(a);
            rig.sample(0, 0, u, v, u + 1000);
        }
        break;
    case 2:
        feedTurns(rig, kSoft3D, kHard3D);
        rig.sample(0, 0, 1000, qQNaN(), 0);
        feedTurns(rig, kSoft3D, kHard3D);
        break;
    case 3:
        feedTurns(rig, kSoft3D, kHard3D, true, true);
        break;
    case 4:
        for (int k = 0; k < 100; ++k)
            rig.sample(5, 5, 20000, -3000, -45000, 127, 0, 10.0 * k);
        break;
    case 5:
        // A good ellipsoid, of a device whose own scale makes its samples huge.
        feedTurns(rig, kSoft3D * 1e-36, kHard3D * 1e36);
        break;
    }
    rig.finish();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
    QVERIFY(!rig.has(PMagFieldClb::ACCEPT_REQUESTED));
    QVERIFY(!rig.has(PMagFieldClb::SUCCESS));
    // Nothing of a failed fit is applied.
    QCOMPARE(c->Tm_c, PMatrix(3, 3).setIdentity());
    QCOMPARE(c->Hm0, PMatrix(3, 1));
    QVERIFY(!c->accept());
    if (kind == 5)
        QVERIFY2(c->calculationNote.contains(QStringLiteral("parameter block")), qPrintable(c->calculationNote));
}

void TstMagCalibration::runFileNames()
{
    Rig rig;
    QTemporaryDir dir;
    rig.kernel.data()->setDataFolder(dir.path());
    PParam *p = rig.kernel.dataParams();
    p->setText(ParamOffset::Device_Name, 8, QStringLiteral("DN/01"));
    auto name = [&](int type, int position) {
        rig.clb->clbType = type;
        rig.clb->positionNumber = quint8(position);
        QString n;
        QMetaObject::invokeMethod(rig.clb, "prepareBinFileName", Qt::DirectConnection, Q_RETURN_ARG(QString, n));
        return n;
    };
    // Without an IDN the device name serves, made fit for a file name.
    const QRegularExpression pattern(QStringLiteral("^DN_01_MagField_\\d{6}_2D_2T_3$"));
    QVERIFY2(pattern.match(QFileInfo(name(MagFieldClb2D2T, 3)).fileName()).hasMatch(),
             qPrintable(rig.clb->runFileName));
    p->setText(ParamOffset::IDN, 8, QStringLiteral("AB123456"));
    QCOMPARE(QFileInfo(name(MagFieldClbZone3D, 12)).fileName().right(11), QStringLiteral("_Zone_3D_12"));
    QVERIFY(QFileInfo(name(MagFieldClbVG3D, 0)).fileName().contains(QRegularExpression("^AB123456_MagField_\\d{6}$")));
    // A name whose files exist is not taken again: "-2", then "-3". Retried when the clock
    // passes a second between the two calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString first = name(MagFieldClb2D, 0);
        QFile f(first + QStringLiteral(".bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString second = name(MagFieldClb2D, 0);
        if (!second.startsWith(first))
            continue;
        QCOMPARE(second, first + QStringLiteral("-2"));
        QFile g(second + QStringLiteral(".prm"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.close();
        const QString third = name(MagFieldClb2D, 0);
        if (!third.startsWith(first))
            continue;
        QCOMPARE(third, first + QStringLiteral("-3"));
        return;
    }
    QFAIL("the clock passed a second between every pair of calls");
}

// Every name a position's recording may take is taken: no name is made up over a file.
void TstMagCalibration::runFileNamesAllTaken()
{
    Rig rig;
    QTemporaryDir dir;
    rig.kernel.data()->setDataFolder(dir.path());
    rig.kernel.dataParams()->setText(ParamOffset::IDN, 8, QStringLiteral("AB123456"));
    rig.clb->clbType = MagFieldClb2D;
    rig.clb->runStart = QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56));
    auto name = [&] {
        QString n;
        QMetaObject::invokeMethod(rig.clb, "prepareBinFileName", Qt::DirectConnection, Q_RETURN_ARG(QString, n));
        return n;
    };
    const QString first = name();
    QCOMPARE(first, dir.filePath(QStringLiteral("AB123456_MagField_123456_2D")));
    for (int n = 1; n < 9999; ++n) {
        QFile f(n == 1 ? first + QStringLiteral(".bin") : QStringLiteral("%1-%2.bin").arg(first).arg(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The last free one.
    QCOMPARE(name(), first + QStringLiteral("-9999"));
    QFile last(first + QStringLiteral("-9999.prm"));
    QVERIFY(last.open(QIODevice::WriteOnly));
    last.close();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(name(), QString());
    QCOMPARE(rig.clb->runFileName, QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

// The model's field is taken at a date the model covers: the block's model date when it lies
// in the model's years, else the run's, and the verdict and the report say which. The fits'
// figures stand on that field: a level turn is refused for the half of its horizontal field.
void TstMagCalibration::referenceFieldDate_data()
{
    QTest::addColumn<float>("blockDate");
    QTest::addColumn<QDate>("runDate");
    QTest::addColumn<QDate>("used");
    QTest::addColumn<QString>("note");
    QTest::newRow("a block date inside the model's years") << 2022.5f << QDate(2023, 6, 1)
                                                           << dateFromDecimalYear(2022.5f) << QString();
    QTest::newRow("no block date") << 0.0f << QDate(2023, 6, 1) << QDate(2023, 6, 1)
                                   << "the device block names no model date: the field of 2023-06-01 was used.";
    QTest::newRow("a block date before the model's years")
        << 1990.0f << QDate(2023, 6, 1) << QDate(2023, 6, 1)
        << "the device block's model date 1990.00 lies outside the geomagnetic model's years 2020 to 2025: the "
           "field of 2023-06-01 was used.";
    QTest::newRow("a block date after the model's years")
        << 2031.25f << QDate(2021, 2, 3) << QDate(2021, 2, 3)
        << "the device block's model date 2031.25 lies outside the geomagnetic model's years 2020 to 2025: the "
           "field of 2021-02-03 was used.";
    // A clock past the model's years too: its last day.
    QTest::newRow("no block date, a run after the model's years") << 0.0f << QDate(2026, 12, 16) << QDate(2024, 12, 31)
        << "the device block names no model date: the field of 2024-12-31 was used.";
}

void TstMagCalibration::referenceFieldDate()
{
    QFETCH(float, blockDate);
    QFETCH(QDate, runDate);
    QFETCH(QDate, used);
    QFETCH(QString, note);
    PWmmCalculator *model = PWmmCalculator::instance();
    QCOMPARE(model->coeffs().epoch, 2020.0);
    Rig rig;
    PParam *p = rig.kernel.dataParams();
    p->setF32(ParamOffset::Mdec_date, blockDate);
    p->setDeviceBlock(p->deviceBlock());
    const PWmmCalculator::Field field = p->magneticFieldOn(used);
    const double h = roundTo(field.horizontalIntensity, 2);

    PMagFieldClb *c = rig.clb;
    c->runStart = QDateTime(runDate, QTime(12, 0));
    rig.beginPosition(MagFieldClb3D);
    rig.report(0, 0);
    feedTurns(rig, kSoft3D, kHard3D, false, true);
    rig.finish();
    QCOMPARE(c->refFieldH, h);
    QCOMPARE(c->refFieldT, roundTo(field.totalIntensity, 2));
    QCOMPARE(c->refFieldMinusZ, -roundTo(field.verticalComponent, 2));
    QVERIFY2(h > 10000.0 && h < 20000.0, qPrintable(QString::number(h)));
    const PMagFieldClb::Verdict v = c->verdict(false, 2500);
    QCOMPARE(v.refusal, PMagFieldClb::RefusedCoverage);
    QVERIFY2(v.reason.contains(QStringLiteral("every axis needs %1 nT").arg(h / 2.0, 0, 'f', 0)), qPrintable(v.reason));
    QCOMPARE(v.fieldNote, note);
    const QString report = c->reportText(*p);
    QCOMPARE(report.contains(note), true);
    if (note.isEmpty())
        QVERIFY(!report.contains(QStringLiteral("was used")));
}

QTEST_GUILESS_MAIN(TstMagCalibration)
#include "tst_magcalibration.moc"
