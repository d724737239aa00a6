// The fit slots of the calibration: each hands the run's lists to its plain function in
// magneticfits.cpp and takes the result back into the run's members.
#include "magnetics/pmagfieldclb.h"

#include "kernel/pkernel.h"
#include "magnetics/magneticfits.h"
#include "magnetics/magneticfits3d.h"
#include "params/pwmmcalculator.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "protocol/wmmmodeldate.h"
#include "support/numeric.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>

namespace {

// Both 3D fits grade their result with these run settings. The time constant is stored in tenths,
// so a byte of 5 becomes 0.5, and the interval is the inverse of the output rate, so 10 gives 0.1.
// The vertical field is not set here: calculate3D adds it itself before its fit.
LevelGradeInput levelGrade(const PParam &params)
{
    LevelGradeInput g;
    g.levelLimitDeg = params.u8(ParamOffset::PR_treshold_LC);
    g.filterTimeConstant = params.u8(ParamOffset::T_H) * 0.1;
    g.sampleInterval = 1.0 / double(params.u16(ParamOffset::f_out));
    return g;
}

// What the 3D fit and the vertical-gradient 3D fit both give back; a reliable heading
// accuracy, once found, stays for the run.
template <typename Fit>
void takeFit3D(PMagFieldClb &clb, const Fit &out)
{
    // Fit is a template parameter because the two result types share only these member names. Call
    // this once the refusals are passed: it overwrites the run's matrix, offsets and grade without
    // any test of its own.
    clb.Tm_c = out.Tm_c;
    clb.Hm0 = out.Hm0;
    clb.rawRadiusResiduals = out.rawRadiusResiduals;
    clb.corrRadiusResiduals = out.corrRadiusResiduals;
    clb.fieldHalfSpread = out.fieldHalfSpread;
    clb.accuracyCode = out.accuracyCode;
    // An unreliable result leaves both members alone, so headingAccuracy may come from an earlier
    // fit than the matrix beside it.
    if (out.zoneReliable) {
        clb.zoneReliable = true;
        clb.headingAccuracy = out.headingAccuracy;
    }
}

// The up argument is positive upwards, the same sense as meanUp, so callers holding a downward
// component must negate it first. Both numbers are rounded to whole nT.
QString reversedText(const SampleJudgement &j, double up)
{
    return QCoreApplication::translate("PMagFieldClb",
                                       "The corrected field points the wrong way: its vertical component is %1 nT "
                                       "where the geomagnetic model has %2 nT. An axis of the magnetometer may be "
                                       "wired backwards.")
        .arg(j.meanUp, 0, 'f', 0)
        .arg(up, 0, 'f', 0);
}

// This is a warning and not a refusal: calculate3D keeps the result and stores the text as a note.
// With a model field of 900 nT and a scatter of 400 nT, for example, the field lies inside the
// 1200 nT band and its sign proves nothing.
QString uncheckedMirrorText(const SampleJudgement &j, double up)
{
    return QCoreApplication::translate("PMagFieldClb",
                                       "The result could not be checked for a mirrored axis: the geomagnetic model's "
                                       "vertical field of %1 nT is within three times the %2 nT scatter of the "
                                       "corrected field's vertical component. An axis wired backwards would turn "
                                       "every heading by 180 degrees: check a known heading before use.")
        .arg(up, 0, 'f', 0)
        .arg(j.upScatter, 0, 'f', 0);
}

QString noModelFieldText()
{
    return QCoreApplication::translate("PMagFieldClb",
                                       "The geomagnetic model gives no field for the site and date of the parameters.");
}

} // namespace

// The model is evaluated for the date wmmModelDate picks from the parameter block's decimal year,
// the day of the run and the epoch of the loaded coefficients. The note is optional; calculateVG3D
// passes null because it needs the field alone.
PWmmCalculator::Field PMagFieldClb::referenceField(QString *note) const
{
    const PParam *params = pKernel->dataParams();
    const float blockYear = params->f32(ParamOffset::Mdec_date);
    // A run without a valid start time counts as made today, so the result can then change with
    // the day of the call.
    const QDate runDate = (runStart.isValid() ? runStart : QDateTime::currentDateTime()).date();
    const WmmModelDate modelDate = wmmModelDate(blockYear, dateFromDecimalYear(blockYear), runDate,
                                                PWmmCalculator::instance()->coeffs().epoch);
    if (note)
        *note = modelDate.note(WmmModelDate::Use::Done);
    return params->magneticFieldOn(modelDate.date);
}

// Returns false in each case, so a calculation can refuse and leave in one return statement.
// Clearing fitValid matters because an earlier fit may have left it true.
bool PMagFieldClb::refuseInput(const QString &reason)
{
    refusalReason = reason;
    fitValid = false;
    return false;
}

bool PMagFieldClb::refuseNotNumbers()
{
    return refuseInput(
        QCoreApplication::translate("PMagFieldClb", "The samples of the position hold values that are not numbers."));
}

// Picks the message from what the fit could tell. A shortAxis of 0, 1 or 2 names X, Y or Z; a
// negative one means no single axis is to blame, and then the covered arc is reported if it is
// above zero. The 3D callers pass an arc of 0, so without a short axis they get the quarter-turn
// text.
bool PMagFieldClb::refuseCoverage(int shortAxis, double axisRange, double need, double coveredArcDeg)
{
    // Besides the reason, this flag marks the refusal as one of coverage, which refuseInput does
    // not do.
    rangeCheckFailed = true;
    fitValid = false;
    if (shortAxis >= 0)
        refusalReason = QCoreApplication::translate("PMagFieldClb",
                                                    "The field along the device's %1 axis changed by %2 nT only; "
                                                    "every axis needs %3 nT, half the horizontal field.")
                            .arg(QLatin1Char(char('X' + shortAxis)))
                            .arg(axisRange, 0, 'f', 0)
                            .arg(need, 0, 'f', 0);
    else if (coveredArcDeg > 0.0)
        refusalReason = QCoreApplication::translate("PMagFieldClb",
                                                    "The headings cover %1 degrees about the fitted centre; "
                                                    "more than half a turn is needed.")
                            .arg(coveredArcDeg, 0, 'f', 0);
    else
        refusalReason = QCoreApplication::translate("PMagFieldClb",
                                                    "The headings fill two quarters of a turn or fewer; "
                                                    "the device must be turned round.");
    return false;
}

// The zone fit's counterpart of refuseCoverage: it sets the same flag, but judges the spread
// between the position means and not the range of single axes.
bool PMagFieldClb::refuseZoneCoverage(double leastSpread, double need)
{
    rangeCheckFailed = true;
    fitValid = false;
    refusalReason = QCoreApplication::translate("PMagFieldClb",
                                                "The positions lie too close in heading and tilt: their fields "
                                                "differ by %1 nT only along one direction, and the fit needs %2 nT. "
                                                "Add positions farther apart.")
                        .arg(leastSpread, 0, 'f', 0)
                        .arg(need, 0, 'f', 0);
    return false;
}

bool PMagFieldClb::refuseBeyondGrade(double headingErrorDeg)
{
    // Not a number: the samples tell no error at all.
    const QString error = std::isfinite(headingErrorDeg) ? QString::number(headingErrorDeg, 'f', 1)
                                                         : QStringLiteral("?");
    return refuseInput(QCoreApplication::translate("PMagFieldClb",
                                                   "The heading may be off by %1 degrees after this calibration, "
                                                   "more than the largest grade of 25.5 degrees.")
                           .arg(error));
}

// Used in place of refuseBeyondGrade when the error is too large and the tilt reached is below
// kClaimedTiltDeg, because the operator can then cure it by tilting further.
bool PMagFieldClb::refuseTilt(double reachedTiltDeg, double headingErrorDeg)
{
    const QString error = std::isfinite(headingErrorDeg) ? QString::number(headingErrorDeg, 'f', 1)
                                                         : QStringLiteral("?");
    return refuseInput(QCoreApplication::translate("PMagFieldClb",
                                                   "The device did not tilt far enough: its pitch and roll reached "
                                                   "%1 degrees, and at the %2 degrees it is used at the heading "
                                                   "may be off by %3 degrees after this calibration, more than the "
                                                   "largest grade of 25.5 degrees. Tilt it further during the run.")
                           .arg(reachedTiltDeg, 0, 'f', 0)
                           .arg(kClaimedTiltDeg, 0, 'f', 0)
                           .arg(error));
}

// Comparing with > 0.0 already turns away a NaN, and isfinite adds infinity. The vertical part
// needs only to be finite, since zero or a negative value is a proper field there.
bool PMagFieldClb::checkReferenceField()
{
    // The fits scale to these: a field of 0 gives a zero matrix, one that is not a number
    // spreads through every result.
    if (refFieldT > 0.0 && refFieldH > 0.0 && std::isfinite(refFieldT) && std::isfinite(refFieldH)
        && std::isfinite(refFieldMinusZ))
        return true;
    return refuseInput(noModelFieldText());
}

// Fits the position just recorded and adds it to the run's lists. The refusals come before the
// first change to the kept and fit lists, so a refused position leaves those as they were and
// calculate2D2T never sees it.
bool PMagFieldClb::calculate2D()
{
    const PParam *params = pKernel->dataParams();
    Fit2DInput in;
    in.sampleX = sampleMagX;
    in.sampleY = sampleMagY;
    in.pitch = keptPitch;
    in.roll = keptRoll;
    in.x = keptMagX;
    in.y = keptMagY;
    in.z = keptMagZ;
    in.pitchTolerance = pitchTolerance;
    in.rollTolerance = rollTolerance;
    in.refFieldH = refFieldH;
    in.refFieldMinusZ = refFieldMinusZ;
    in.targetZFromSample = clbType == MagFieldClb2D;
    in.filterTimeConstant = params->u8(ParamOffset::T_H) * 0.1;
    in.sampleInterval = 1.0 / double(params->u16(ParamOffset::f_out));

    if (!checkReferenceField())
        return false;
    Fit2DResult out;
    if (!fit2D(in, out)) {
        // Each failure with a cause of its own gets its own text; what is left is taken as missing
        // coverage. The order of these tests is free, but the coverage refusal must stay last as
        // the fallback.
        if (out.failure == Fit2DBadInput)
            return refuseNotNumbers();
        if (out.failure == Fit2DFewReadings)
            return refuseInput(QCoreApplication::translate("PMagFieldClb",
                                                           "The %1 samples the fit kept hold %2 different readings "
                                                           "only, each repeated; the 2D fit needs at least %3 "
                                                           "different ones. Turn the device more slowly, or let it "
                                                           "send its readings more often.")
                                   .arg(out.pitch.size())
                                   .arg(out.distinctReadings)
                                   .arg(kFit2DMinReadings));
        if (out.failure == Fit2DTilted)
            return refuseInput(QCoreApplication::translate("PMagFieldClb",
                                                           "The device was tilted by up to %1 degrees during the "
                                                           "turn; a 2D calibration is made level, within %2 degrees. "
                                                           "Level the device, or calibrate by 2D-2T.")
                                   .arg(out.tiltDeg, 0, 'f', 1)
                                   .arg(kFit2DTiltLimitDeg, 0, 'f', 0));
        // Half the horizontal field is the range asked of an axis: with 20000 nT horizontal, an
        // axis has to change by 10000 nT.
        return refuseCoverage(out.shortAxis, out.axisRange, refFieldH / 2.0, out.coveredArcDeg);
    }
    // A conic that is no ellipse is Unsuccessful as it stands; its grade means nothing.
    if (out.fitValid && !withinGrade(out.headingErrorDeg))
        return refuseBeyondGrade(out.headingErrorDeg);
    // The fit may return fewer samples than it was given, so the count, the position's entry and
    // the kept lists are replaced together. If one were left out, the counts would no longer match
    // the lists.
    keptCount = int(out.pitch.size());
    if (!positionKept.isEmpty())
        positionKept.last() = keptCount;
    keptPitch = out.pitch;
    keptRoll = out.roll;
    keptMagX = out.x;
    keptMagY = out.y;
    keptMagZ = out.z;
    // The fit lists grow with each position and run in parallel: one index means the same sample
    // in the measured and the reference lists.
    fitPitch += out.pitch;
    fitRoll += out.roll;
    fitMagX += out.x;
    fitMagY += out.y;
    fitMagZ += out.z;
    fitRefX += out.refX;
    fitRefY += out.refY;
    fitRefZ += out.refZ;
    positionFitCount = keptCount;
    // The counts cut the joined lists back into positions, so they must be appended in the same
    // order as the samples. Counts of 40 and 50 mean that the second position starts at index 40.
    fitPositionCounts.append(keptCount);
    fitPositionDrifts.append(out.driftNt);
    allCorrX += out.corrX;
    allCorrY += out.corrY;
    // The 2D fit gives no corrected vertical part; zeros keep the three corrected lists equally
    // long.
    allCorrZ += QList<double>(out.corrX.size(), 0.0);
    positionCorrCount = int(out.corrX.size());
    rawRadiusResiduals = out.rawRadiusResiduals;
    corrRadiusResiduals = out.corrRadiusResiduals;
    corrRadius = out.corrRadius;
    sampleInterval = out.sampleInterval;
    fieldHalfSpread = out.fieldHalfSpread;
    accuracyDeg = out.accuracyDeg;
    accuracyCode = out.accuracyCode;
    // One entry per fitted position. calculate2D2T later overwrites the last one with its wider
    // error, so it has to follow this method.
    accuracyValues.append(accuracyDeg);
    accuracyCodes.append(qint8(accuracyCode));
    fitValid = out.fitValid;
    wildCount = out.setAside;
    Tm_c = out.Tm_c;
    Hm0 = out.Hm0;
    return true;
}

// Fits one map to the samples of the positions gathered by calculate2D, then widens the grade of
// the latest position. It starts from the accuracyDeg that calculate2D left, so it should run once
// after each such fit; a second run would start from the error already widened.
bool PMagFieldClb::calculate2D2T()
{
    if (!fit2D2T(fitMagX, fitMagY, fitMagZ, fitRefX, fitRefY, fitRefZ, Tm_c, Hm0))
        return false;
    // The map stands on every position so far: the position's grade takes in how far they
    // disagree, which none of them shows alone, and how far the hard iron moved over the run, at
    // least what it moved within each position.
    double moved = positionShift2D2T(fitMagX, fitMagY, fitMagZ, fitRefX, fitRefY, fitRefZ, fitPositionCounts, Tm_c,
                                     Hm0);
    for (double drift : fitPositionDrifts)
        moved += drift;
    // A shift across the horizontal field turns the heading by at most the arcsine of their ratio:
    // 1000 nT against 20000 nT gives 0.05, about 2.9 degrees, added to the position's own error. A
    // shift as large as the field could point the heading anywhere, hence 180, which also catches
    // a ratio that is not a number because the comparison fails.
    const double ratio = moved / refFieldH;
    const double headingErrorDeg = accuracyDeg + (ratio < 1.0 ? radToDeg(std::asin(ratio)) : 180.0);
    if (!withinGrade(headingErrorDeg))
        return refuseBeyondGrade(headingErrorDeg);
    gradeAccuracy(headingErrorDeg, accuracyDeg, accuracyCode);
    if (!accuracyValues.isEmpty()) {
        accuracyValues.last() = accuracyDeg;
        accuracyCodes.last() = qint8(accuracyCode);
    }
    return true;
}

// Fits the kept samples of the run against the total and horizontal field. A fit that ran but is
// not valid skips the judgements below and still returns true, so callers must read fitValid as
// well as the return value.
bool PMagFieldClb::calculate3D()
{
    LevelGradeInput grade = levelGrade(*pKernel->dataParams());
    grade.verticalUp = refFieldMinusZ;
    sampleInterval = grade.sampleInterval;
    if (!checkReferenceField())
        return false;
    Fit3DResult out;
    const bool ok = fit3D(keptPitch, keptRoll, keptMagX, keptMagY, keptMagZ, refFieldT, refFieldH, grade, out);
    // The angles are taken back only at full length, because the magnetic lists are not replaced
    // and must stay parallel to them. This happens before the refusals, so a refused fit can still
    // change the kept angles.
    if (out.pitch.size() == keptPitch.size()) {
        keptPitch = out.pitch;
        keptRoll = out.roll;
    }
    fitValid = ok && out.fitValid;
    if (out.rangeCheckFailed)
        return refuseCoverage(out.shortAxis, out.axisRange, refFieldH / 2.0, 0.0);
    if (!ok)
        return false;
    // The reversed axis is tested first because it makes the error figures beside the point. The
    // tilt test precedes the general one so that the message names the remedy.
    if (fitValid && out.samples.reversed)
        return refuseInput(reversedText(out.samples, refFieldMinusZ));
    if (fitValid && !withinGrade(out.tiltErrorDeg) && out.reachedTiltDeg < kClaimedTiltDeg)
        return refuseTilt(out.reachedTiltDeg, out.tiltErrorDeg);
    if (fitValid && !withinGrade(out.headingErrorDeg))
        return refuseBeyondGrade(out.headingErrorDeg);
    wildCount = out.setAside;
    takeFit3D(*this, out);
    // Must follow takeFit3D, which writes accuracyCode and would undo the 255.
    if (fitValid && !out.samples.signTold) {
        mirrorNote = uncheckedMirrorText(out.samples, refFieldMinusZ);
        // The block's grade byte vouches for nothing either.
        accuracyCode = 255;
    }
    return true;
}

// Fits with the recorded headings against the full field vector. The field is read afresh from the
// model, so the refField members and checkReferenceField play no part here.
bool PMagFieldClb::calculateVG3D()
{
    const PParam *params = pKernel->dataParams();
    const LevelGradeInput grade = levelGrade(*params);
    sampleInterval = grade.sampleInterval;
    const PWmmCalculator::Field field = referenceField(nullptr);
    vgFieldX = field.northComponent;
    vgFieldY = field.eastComponent;
    vgFieldZ = field.verticalComponent;
    // Reordered to east, north, up, with the model's downward component negated: north 20000, east
    // 1000 and down 45000 become 1000, 20000, -45000.
    vgReferenceField = {vgFieldY, vgFieldX, -vgFieldZ};
    const double horizontal = std::hypot(vgFieldX, vgFieldY);
    // The hypotenuse covers north and east in one test, since a NaN or an infinity in either
    // reaches it.
    if (!(horizontal > 0.0) || !std::isfinite(horizontal) || !std::isfinite(vgFieldZ))
        return refuseInput(noModelFieldText());

    FitVG3DResult out;
    const bool ok = fitVG3D(keptHeading, keptPitch, keptRoll, keptMagX, keptMagY, keptMagZ,
                            vgReferenceField.data(), grade, out);
    // Copied ahead of the outcome tests, so a refused fit leaves its equations in the members too.
    // The sizes are those of the destinations, which must remain arrays no larger than their
    // sources.
    std::memcpy(vgNormalMatrix, out.system.normal, sizeof(vgNormalMatrix));
    std::memcpy(vgSolution, out.system.solution, sizeof(vgSolution));
    std::memcpy(vgWork, out.system.work, sizeof(vgWork));
    fitValid = ok && out.fitValid;
    if (out.rangeCheckFailed) {
        // The return value is dropped here because the noise sentence is still to be appended;
        // refuseCoverage assigns the reason anew, so it must come first.
        refuseCoverage(out.shortAxis, out.axisRange, horizontal / 2.0, 0.0);
        if (out.noiseAllowance > 0.0)
            refusalReason += QLatin1Char(' ')
                             + QCoreApplication::translate("PMagFieldClb",
                                                           "That is its range less %1 nT, what the noise of the "
                                                           "samples alone spans.")
                                   .arg(out.noiseAllowance, 0, 'f', 0);
        return false;
    }
    if (!ok)
        return false;
    if (out.mirrored)
        return refuseInput(QCoreApplication::translate("PMagFieldClb",
                                                       "The fitted matrix mirrors the field: it turns the "
                                                       "device's axes into a left-handed set. An axis of the "
                                                       "magnetometer may be wired backwards."));
    if (out.samples.reversed)
        return refuseInput(reversedText(out.samples, -vgFieldZ));
    if (!withinGrade(out.spreadErrorDeg) && out.reachedTiltDeg < kClaimedTiltDeg)
        return refuseTilt(out.reachedTiltDeg, out.spreadErrorDeg);
    if (!withinGrade(out.headingErrorDeg))
        return refuseBeyondGrade(out.headingErrorDeg);
    wildCount = out.setAside;
    takeFit3D(*this, out);
    return true;
}

// Works on one mean per position, not on single samples, and compares the headings it gets with
// the reference headings entered for them.
bool PMagFieldClb::calculateZone3D()
{
    if (!checkReferenceField())
        return false;
    const PParam *params = pKernel->dataParams();
    Zone3DInput in;
    // Cut to the positions that have means, so a reference without its measurement yet stays out
    // of the fit.
    in.reference = positionReference.mid(0, posMeanPitch.size());
    in.pitch = posMeanPitch;
    in.roll = posMeanRoll;
    in.magX = posMeanMagX;
    in.magY = posMeanMagY;
    in.magZ = posMeanMagZ;
    in.refFieldH = refFieldH;
    in.refFieldMinusZ = refFieldMinusZ;
    in.refFieldT = refFieldT;
    in.declination = params->f32(ParamOffset::Mdec);
    in.alignment = params->alignment;
    in.meanError = posMeanError.mid(0, posMeanPitch.size());
    // Reset first, so that a run of three positions or fewer, which skips the coverage test, does
    // not keep the bound of an earlier calculation.
    zoneErrorBound = 0.0;
    if (in.pitch.size() > 3) {
        const Zone3DCoverage coverage = zone3DCoverage(in);
        if (!coverage.covered)
            return refuseZoneCoverage(coverage.leastSpread, coverage.need);
        if (!withinGrade(coverage.headingBoundDeg))
            return refuseBeyondGrade(coverage.headingBoundDeg);
        zoneErrorBound = coverage.headingBoundDeg;
    }
    if (!fitZone3D(in, Tm_c, Hm0, fitValid))
        return false;
    // More positions than the fit meets exactly: one the result misses by more than the
    // largest grade (a wrong reference heading, a position disturbed) leaves no grade to tell.
    if (fitValid && positionReference.size() >= posMeanPitch.size()) {
        for (int p = 0; p < posMeanPitch.size(); ++p) {
            const PMatrix c = correctedPositionMean(p, Tm_c, Hm0);
            // No wrap is done here: 359 against 1 would count as 358 degrees, so zoneHeading has
            // to give its heading on the same turn as the position's reference.
            const double deviation = std::fabs(zoneHeading(p, c(0, 0), c(1, 0), c(2, 0)) - positionReference[p]);
            if (!withinGrade(deviation))
                return refuseBeyondGrade(deviation);
        }
    }
    return true;
}
