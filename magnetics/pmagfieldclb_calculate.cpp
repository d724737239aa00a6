// The processing of a finished position: the checks, the per-position values, the motion
// filter, the fit of the method, the valid-fit rule, the conversion into the device frame, the
// grading, the Zone-3D evaluation, and the rollback of a rejected position. The numeric work is
// in magneticfits.cpp.
//
// calculate():
//   unusable position (no sample, a status-word error, a sample that is not a number)
//       -> the report entries go, NEXT_REQUESTED for the methods that go on, calculated(false)
//   samples to the run, means, thresholds, motion filter
//   the fit (and its second stage); the result counts only when it is acceptable, otherwise
//   Tm_c, Hm0 and the grade are what they were before the position
//   SUCCESS / ACCEPT_REQUESTED from the valid-fit rule, NEXT_REQUESTED by the method
//   corrected means, zone evaluation or device frame, grade -> calculated(acceptable)
#include "magnetics/pmagfieldclb.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "magnetics/magneticfits.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 kDefaultCutThreshold = 1000;
constexpr quint16 kDefaultInclinationThreshold = 150;
constexpr quint16 kDefaultSuccessThreshold = 2500;
constexpr quint8 kDefaultAzimuthZoneMin = 15;
constexpr quint8 kDefaultPitchZoneMin = 20;
constexpr quint8 kDefaultZoneCentreLimit = 5;
template <typename T> void dropLast(QList<T> &list, qsizetype count = 1)
{
    list.resize(std::max<qsizetype>(0, list.size() - count));
}

quint8 byteOr(quint8 v, quint8 fallback)
{
    return v ? v : fallback;
}

// Heading in degrees of a mean field levelled with the position's pitch and roll (radians).
double levelledHeading(double x, double y, double z, double theta, double phi)
{
    const double xh = x * std::cos(phi) + z * std::sin(phi);
    const double yh = x * std::sin(phi) * std::sin(theta) + y * std::cos(theta) - z * std::cos(phi) * std::sin(theta);
    double psi;
    if (std::fabs(yh) > std::fabs(xh)) {
        const double a = std::atan(xh / yh);
        if (yh < 0)
            psi = kPi - a;
        else if (xh > 0)
            psi = k2Pi - a;
        else
            psi = -a;
    } else {
        const double b = std::atan(yh / xh);
        psi = xh < 0 ? b + kHalfPi : b + 3.0 * kHalfPi;
    }
    return radToDeg(psi);
}

} // namespace

const PMagFieldClb::FitRoute *PMagFieldClb::findFitRoute(int type)
{
    static const FitRoute kRoutes[] = {
        {MagFieldClb2D, &PMagFieldClb::calculate2D, nullptr, false, false, false},
        {MagFieldClb2D2T, &PMagFieldClb::calculate2D, &PMagFieldClb::calculate2D2T, true, false, false},
        {MagFieldClb3D, &PMagFieldClb::calculate3D, nullptr, false, false, true},
        {MagFieldClbZone3D, &PMagFieldClb::calculateZone3D, nullptr, true, true, false},
        {MagFieldClbVG3D, &PMagFieldClb::calculateVG3D, nullptr, false, false, true},
    };
    for (const FitRoute &r : kRoutes)
        if (r.type == type)
            return &r;
    return nullptr;
}

bool PMagFieldClb::isAcceptableResult(bool fitReturned) const
{
    return fitReturned && fitValid && isUsableCalibration(Tm_c, Hm0) && deviceResultFitsBlock()
           && spreadSucceeds(successThreshold);
}

void PMagFieldClb::toDeviceFrame(PMatrix &tmc, PMatrix &hm0) const
{
    const FitRoute *route = findFitRoute(clbType);
    if (route && route->zoneEvaluation)
        return;
    const PMatrix &ra = pKernel->dataParams()->alignment;
    const PMatrix rat = ra.transposed();
    tmc = rat * tmc * ra;
    hm0 = rat * hm0;
}

bool PMagFieldClb::deviceResultFitsBlock() const
{
    // A device whose own scale makes its samples huge or tiny gives a finite fit that the
    // block's floats would store as infinities.
    PMatrix tmc = Tm_c, hm0 = Hm0;
    toDeviceFrame(tmc, hm0);
    return finiteAsFloats(tmc) && finiteAsFloats(hm0);
}

QString PMagFieldClb::noResultNote(bool fitReturned) const
{
    const char *context = "PMagFieldClb";
    if (clbType == MagFieldClbZone3D && posMeanPitch.size() < 4)
        return QCoreApplication::translate(context, "%1 of the at least 4 positions the fit needs are done.")
            .arg(posMeanPitch.size());
    if (!fitReturned && clbType == MagFieldClb2D2T && fitValid)
        return QCoreApplication::translate(context, "The positions so far do not differ enough in tilt for the "
                                                    "2D-2T fit; add a position tilted another way.");
    if (!fitReturned)
        return QCoreApplication::translate(context,
                                           "The fit found no result in the %1 of %2 samples taken while the device "
                                           "moved; turn it through more directions.")
            .arg(keptCount)
            .arg(samplesCount);
    if (!fitValid)
        return QCoreApplication::translate(context, "The samples describe no ellipse or ellipsoid; turn the device "
                                                    "through more directions.");
    if (!isUsableCalibration(Tm_c, Hm0))
        return QCoreApplication::translate(context, "The fit's matrix cannot be inverted.");
    if (!deviceResultFitsBlock())
        return QCoreApplication::translate(context, "The fit's result holds values beyond what the parameter "
                                                    "block's numbers hold: the samples are too large or too "
                                                    "small for a calibration.");
    return QCoreApplication::translate(context, "The corrected field spreads by %1 nT, more than three times the "
                                                "success threshold of %2 nT.")
        .arg(fieldHalfSpread, 0, 'f', 0)
        .arg(successThreshold);
}

bool PMagFieldClb::spreadSucceeds(double threshold) const
{
    return fieldHalfSpread <= 3.0 * threshold;
}

// --- the verdict ---------------------------------------------------------------------------------------
//
// refused (USW, coverage, input)     -> no grade, the reason
// 2D, 2D-2T                          -> Successful / Unsuccessful, +/- accuracyDeg (2D-2T: the
//                                       worst position's)
// 3D, VG3D, Zone-3D with a reliable level run or zone -> the same, +/- headingAccuracy
// Zone-3D otherwise                  -> Successful / Unsuccessful, n/a
// 3D, VG3D otherwise                 -> by the spread v against the threshold t: Excellent up to
//                                       t, Good up to 2t, Acceptable up to 3t, n/a
// 3D not checked for a mirrored axis -> Unchecked, n/a, and why
// A calculation that failed, or a spread above 3t or not a number, is Unsuccessful.

PMagFieldClb::Verdict PMagFieldClb::verdict(bool ok, double threshold) const
{
    Verdict v;
    v.fieldNote = fieldNote;
    if (uswError) {
        v.refusal = RefusedUsw;
        return v;
    }
    if (rangeCheckFailed) {
        v.refusal = RefusedCoverage;
        v.reason = refusalReason;
        return v;
    }
    if (!refusalReason.isEmpty()) {
        v.refusal = RefusedInput;
        v.reason = refusalReason;
        return v;
    }
    v.success = ok && spreadSucceeds(threshold);
    const bool planar = clbType == MagFieldClb2D || clbType == MagFieldClb2D2T;
    if (planar || zoneReliable) {
        v.hasError = true;
        v.errorDeg = planar ? accuracyDeg : headingAccuracy;
        // 2D-2T: the map stands on every position, and is graded by the worst of them, the
        // grade the block's success byte stores.
        if (clbType == MagFieldClb2D2T && !accuracyValues.isEmpty())
            v.errorDeg = *std::max_element(accuracyValues.cbegin(), accuracyValues.cend());
    }
    if (!v.success) {
        v.grade = GradeUnsuccessful;
    } else if (!mirrorNote.isEmpty()) {
        // A result that may be turned half round vouches for no heading error.
        v.grade = GradeUnchecked;
        v.hasError = false;
        v.errorDeg = 0.0;
        v.reason = mirrorNote;
    } else if (planar || zoneReliable || clbType == MagFieldClbZone3D) {
        v.grade = GradeSuccessful;
    } else if (fieldHalfSpread <= threshold) {
        v.grade = GradeExcellent;
    } else if (fieldHalfSpread <= 2.0 * threshold) {
        v.grade = GradeGood;
    } else {
        v.grade = GradeAcceptable;
    }
    return v;
}

QString PMagFieldClb::gradeWord(Grade grade, bool inWindow)
{
    // The window's texts are translated in the window's context, the report's in this one.
    static const struct
    {
        Grade grade;
        const char *word;
    } kWords[] = {
        {GradeExcellent, QT_TRANSLATE_NOOP("PMagFieldClb", "Excellent calibration")},
        {GradeGood, QT_TRANSLATE_NOOP("PMagFieldClb", "Good calibration")},
        {GradeAcceptable, QT_TRANSLATE_NOOP("PMagFieldClb", "Acceptable calibration")},
        {GradeSuccessful, QT_TRANSLATE_NOOP("PMagFieldClb", "Successful calibration")},
        {GradeUnsuccessful, QT_TRANSLATE_NOOP("PMagFieldClb", "Unsuccessful calibration")},
        {GradeUnchecked, QT_TRANSLATE_NOOP("PMagFieldClb", "Calibration not checked for a mirrored axis")},
    };
    const char *context = inWindow ? "PluginsCalibrationMagField" : "PMagFieldClb";
    if (grade == GradeUnsuccessful && inWindow)
        return QCoreApplication::translate(context, "Unsuccessful calibration. Try again!");
    for (const auto &w : kWords)
        if (w.grade == grade)
            return QCoreApplication::translate(context, w.word);
    return QString();
}

PMagFieldClb::ResultState PMagFieldClb::currentResultState(bool acceptable) const
{
    ResultState s;
    s.Tm_c = Tm_c;
    s.Hm0 = Hm0;
    // The start of a position clears the grade members; the grade in force is the last one
    // calculated.
    s.clbSuccess = clbSuccessHistory.isEmpty() ? clbSuccess : clbSuccessHistory.last();
    s.headingAccuracy = headingAccuracyHistory.isEmpty() ? headingAccuracy : headingAccuracyHistory.last();
    s.accuracyDeg = accuracyValues.isEmpty() ? accuracyDeg : accuracyValues.last();
    s.accuracyCode = accuracyCode;
    s.acceptable = acceptable;
    return s;
}

void PMagFieldClb::restoreResultState(const ResultState &state)
{
    Tm_c = state.Tm_c;
    Hm0 = state.Hm0;
    clbSuccess = state.clbSuccess;
    headingAccuracy = state.headingAccuracy;
    accuracyDeg = state.accuracyDeg;
    accuracyCode = state.accuracyCode;
}

void PMagFieldClb::hFilter(const QList<double> &x, double &min, double &mean, double &max, bool dropSettling)
{
    const PParam *params = pKernel->dataParams();
    const double timeConstant = params->u8(ParamOffset::T_H) * 0.1;
    sampleInterval = 1.0 / double(params->u16(ParamOffset::f_out));
    hFilterStats(x, timeConstant, sampleInterval, dropSettling, min, mean, max);
}

// --- calculate() -------------------------------------------------------------------------------------

void PMagFieldClb::calculate()
{
    // exit() may have ended the run in the pause before the calculation.
    if (!pKernel || !(status & IS_STARTED))
        return;
    if (takeUnusablePosition())
        return;
    addPositionValues();
    applyThresholds();
    filterMotion();

    const FitRoute *route = findFitRoute(clbType);
    const ResultState before = currentResultState(resultAcceptable);
    status |= DATA_CALCULATING;
    bool returned = route && (this->*route->fit)();
    if (returned && route->then)
        returned = (this->*route->then)();
    const bool acceptable = isAcceptableResult(returned);
    if (!acceptable && refusalReason.isEmpty() && !rangeCheckFailed)
        calculationNote = noResultNote(returned);
    if (!acceptable)
        restoreResultState(before);
    if (acceptable)
        status |= SUCCESS | ACCEPT_REQUESTED;
    else
        status &= ~(SUCCESS | ACCEPT_REQUESTED);
    if (route && route->offersNext)
        status |= NEXT_REQUESTED;
    status &= ~DATA_CALCULATING;
    keptPercent = samplesCount ? keptCount * 100.0 / samplesCount : 0.0;

    if (acceptable && route->appendsCorrectedSamples) {
        for (int k = 0; k < samplePitch.size(); ++k) {
            const PMatrix c = Tm_c * (column3(sampleMagX[k], sampleMagY[k], sampleMagZ[k]) - Hm0);
            allCorrX.append(c(0, 0));
            allCorrY.append(c(1, 0));
            allCorrZ.append(c(2, 0));
        }
        positionCorrCount += int(samplePitch.size());
    }

    for (int p = 0; p < posMeanMagX.size(); ++p) {
        const PMatrix c = correctedPositionMean(p, Tm_c, Hm0);
        posCorrMagX[p] = c(0, 0);
        posCorrMagY[p] = c(1, 0);
        posCorrMagZ[p] = c(2, 0);
    }

    if (route && route->zoneEvaluation) {
        evaluateZones();
    } else if (acceptable) {
        // The samples were in the aligned frame.
        toDeviceFrame(Tm_c, Hm0);
    }

    gradePosition();
    if (!acceptable) {
        // The grade of a result nobody may accept is not the grade of the one in force.
        restoreResultState(before);
        if (!clbSuccessHistory.isEmpty())
            clbSuccessHistory.last() = clbSuccess;
        if (route && route->zoneEvaluation && !headingAccuracyHistory.isEmpty())
            headingAccuracyHistory.last() = headingAccuracy;
    }
    resultsBefore.append(before);
    if (acceptable)
        resultAcceptable = true;
    positionCalculated = true;
    emit calculated(acceptable);
}

bool PMagFieldClb::takeUnusablePosition()
{
    // The heading is used by the VG3D fit alone.
    const bool finite = allFinite(samplePitch) && allFinite(sampleRoll) && allFinite(sampleMagX)
                        && allFinite(sampleMagY) && allFinite(sampleMagZ)
                        && (clbType != MagFieldClbVG3D || allFinite(sampleHeading));
    if (samplesCount > 0 && !uswError && !samplePitch.isEmpty() && finite)
        return false;
    if (!finite)
        refuseNotNumbers();
    if (positionHasReport) {
        positionHasReport = false;
        dropLast(positionReference);
        dropLast(positionSamples);
        dropLast(positionPitch0);
        dropLast(positionRoll0);
        dropLast(positionBegsetMagX);
        dropLast(positionBegsetMagY);
        dropLast(positionBegsetMagZ);
        dropLast(positionUswList);
    }
    if (clbType == MagFieldClb2D2T || clbType == MagFieldClbZone3D)
        status |= NEXT_REQUESTED;
    status &= ~(SUCCESS | ACCEPT_REQUESTED);
    emit calculated(false);
    return true;
}

void PMagFieldClb::addPositionValues()
{
    allHeading += sampleHeading;
    allPitch += samplePitch;
    allRoll += sampleRoll;
    allMagX += sampleMagX;
    allMagY += sampleMagY;
    allMagZ += sampleMagZ;

    const PParam *params = pKernel->dataParams();
    // The report's field as the device's current calibration and alignment give it.
    if (!positionBegsetMagX.isEmpty()) {
        PMatrix scale(3, 3);
        for (int i = 0; i < 3; ++i)
            scale(i, i) = params->magUnitScale(i, 0);
        PMatrix m = column3(positionBegsetMagX.last(), positionBegsetMagY.last(), positionBegsetMagZ.last())
                    - params->magBias;
        m = params->alignment * ((params->magMisalignment * scale) * m);
        positionMag0X.append(roundTo(m(0, 0), 6));
        positionMag0Y.append(roundTo(m(1, 0), 6));
        positionMag0Z.append(roundTo(m(2, 0), 6));
        positionHasMag0 = true;
    }

    for (QList<double> *l : {&posMeanPitch, &posMeanRoll, &posMeanMagX, &posMeanMagY, &posMeanMagZ, &posCorrMagX,
                             &posCorrMagY, &posCorrMagZ})
        l->append(0.0);
    posMeanPitch.last() = roundTo(listMean(samplePitch), 2);
    posMeanRoll.last() = roundTo(meanAngleNearFirst(sampleRoll), 2);
    posMeanMagX.last() = roundTo(listMean(sampleMagX), 6);
    posMeanMagY.last() = roundTo(listMean(sampleMagY), 6);
    posMeanMagZ.last() = roundTo(listMean(sampleMagZ), 6);
    // The data parameters' model values, which are of the block's date; at another date the
    // model covers, the model's values rounded as the data parameters round them.
    const PWmmCalculator::Field field = referenceField(&fieldNote);
    refFieldT = fieldNote.isEmpty() ? params->magneticFieldT : roundTo(field.totalIntensity, 2);
    refFieldH = fieldNote.isEmpty() ? params->magneticFieldH : roundTo(field.horizontalIntensity, 2);
    refFieldMinusZ = fieldNote.isEmpty() ? params->magneticFieldZ : -roundTo(field.verticalComponent, 2);
    // What the device's noise and shaking leave in the mean: the field's own scatter, and the
    // attitude's, which moves the field the fit expects by the total field per radian.
    // A roll about +-180 degrees is taken next to the first, as its mean is.
    const double tilt = degToRad(1.0) * refFieldT;
    QList<double> roll;
    for (double r : sampleRoll)
        roll.append(unwrapDegNear(r, sampleRoll.first()));
    const int last = int(sampleMagX.size()) - 1;
    double variance = 0.0;
    for (const QList<double> *l : {&sampleMagX, &sampleMagY, &sampleMagZ})
        variance += sampleVariance(*l, 0, last);
    for (const QList<double> *l : {&samplePitch, &roll})
        variance += tilt * tilt * sampleVariance(*l, 0, last);
    // One sample tells no scatter.
    posMeanError.append(std::isfinite(variance) ? std::sqrt(variance / double(last + 1)) : 0.0);
}

void PMagFieldClb::applyThresholds()
{
    PParam *params = pKernel->dataParams();
    // A block without grading settings gets the defaults, which Accept then loads into the
    // device: only the fields that are 0, so that configured thresholds stay as they are.
    if (params->u16(ParamOffset::ClbInclinationThreshold) == 0 || params->u16(ParamOffset::ClbSuccessThreshold) == 0) {
        if (params->u32(ParamOffset::ClbMagDispThreshold) == 0)
            params->setU32(ParamOffset::ClbMagDispThreshold, kDefaultCutThreshold);
        if (params->u16(ParamOffset::ClbInclinationThreshold) == 0)
            params->setU16(ParamOffset::ClbInclinationThreshold, kDefaultInclinationThreshold);
        if (params->u16(ParamOffset::ClbSuccessThreshold) == 0)
            params->setU16(ParamOffset::ClbSuccessThreshold, kDefaultSuccessThreshold);
    }
    cutThreshold = int(std::min<quint32>(params->u32(ParamOffset::ClbMagDispThreshold), quint32(INT_MAX)));
    pitchTolerance = rollTolerance = params->u16(ParamOffset::ClbInclinationThreshold) * 0.01;
    successThreshold = params->u16(ParamOffset::ClbSuccessThreshold);
}

void PMagFieldClb::filterMotion()
{
    const QList<int> kept = motionFilterIndices(sampleMagX, sampleMagY, sampleMagZ, double(cutThreshold));
    for (int i : kept) {
        keptHeading.append(sampleHeading[i]);
        keptPitch.append(samplePitch[i]);
        keptRoll.append(sampleRoll[i]);
        keptMagX.append(sampleMagX[i]);
        keptMagY.append(sampleMagY[i]);
        keptMagZ.append(sampleMagZ[i]);
    }
    keptCount = int(kept.size());
    positionKept.append(keptCount);
}

void PMagFieldClb::gradePosition()
{
    if (clbType == MagFieldClbZone3D) {
        double largest = 0.0;
        bool notANumber = false;
        for (double v : accuracyValues) {
            notANumber = notANumber || std::isnan(v);
            largest = std::max(largest, v);
        }
        // Four positions are met exactly whatever their errors: the deviations at the positions
        // show nothing of what the spread of the positions lets those errors leave elsewhere.
        largest = std::max(largest, zoneErrorBound);
        if (notANumber)
            largest = qQNaN();
        gradeAccuracy(accuracyValues.isEmpty() ? 0.0 : largest, headingAccuracy, clbSuccess);
        headingAccuracyHistory.append(headingAccuracy);
    } else {
        // The codes run to 255 (25.5 degrees): read as signed bytes the worst grades would
        // become "not available".
        quint8 largest = 0;
        for (qint8 code : accuracyCodes)
            largest = std::max(largest, quint8(code));
        clbSuccess = largest;
    }
    clbSuccessHistory.append(clbSuccess);
}

PMatrix PMagFieldClb::correctedPositionMean(int p, const PMatrix &tmc, const PMatrix &hm0) const
{
    const PMatrix &ra = pKernel->dataParams()->alignment;
    const PMatrix v = ra.transposed() * column3(posMeanMagX[p], posMeanMagY[p], posMeanMagZ[p]);
    const PMatrix c = ra * (tmc * (v - hm0));
    return column3(roundTo(c(0, 0), 6), roundTo(c(1, 0), 6), roundTo(c(2, 0), 6));
}

double PMagFieldClb::zoneHeading(int p, double x, double y, double z) const
{
    // Each heading is taken next to its own position's reference: next to the latest one, a
    // position more than half a turn from it would show a whole turn of deviation.
    const double theta = degToRad(posMeanPitch[p]), phi = degToRad(posMeanRoll[p]);
    return unwrapDeg(levelledHeading(x, y, z, theta, phi), positionReference[p])
           + pKernel->dataParams()->f32(ParamOffset::Mdec);
}

void PMagFieldClb::evaluateZones()
{
    const PParam *params = pKernel->dataParams();
    for (QList<double> *l : {&zonePitch, &zoneReference, &zoneRawHeading, &zoneCorrHeading, &zoneHeadings})
        l->clear();
    const int n = int(posMeanPitch.size());
    if (n == 0 || positionReference.size() < n)
        return;
    for (int p = 0; p < n; ++p) {
        const double corr = zoneHeading(p, posCorrMagX[p], posCorrMagY[p], posCorrMagZ[p]);
        zonePitch.append(posMeanPitch[p]);
        zoneReference.append(positionReference[p]);
        zoneRawHeading.append(zoneHeading(p, posMeanMagX[p], posMeanMagY[p], posMeanMagZ[p]));
        zoneCorrHeading.append(corr);
        zoneHeadings.append(corr);
    }

    // Corner positions; the earliest wins a tie.
    int a = 0, b = 0, c = 0, d = 0;
    auto low = [&](int p) { return (posMeanPitch[p] - 90.0) * positionReference[p]; };
    auto high = [&](int p) { return (posMeanPitch[p] + 90.0) * positionReference[p]; };
    for (int p = 1; p < n; ++p) {
        if (high(p) > high(a))
            a = p;
        if (low(p) < low(b))
            b = p;
        if (high(p) < high(c))
            c = p;
        if (low(p) > low(d))
            d = p;
    }
    const double Pa = posMeanPitch[a], Pb = posMeanPitch[b], Pc = posMeanPitch[c], Pd = posMeanPitch[d];
    const double Ra = positionReference[a], Rb = positionReference[b], Rc = positionReference[c],
                 Rd = positionReference[d];
    zoneAzimuthMin = std::min((Rb + Ra) / 2.0, (Rd + Rc) / 2.0);
    zoneAzimuthMax = std::max((Rb + Ra) / 2.0, (Rd + Rc) / 2.0);
    zonePitchMin = std::min((Pc + Pb) / 2.0, (Pd + Pa) / 2.0);
    zonePitchMax = std::max((Pc + Pb) / 2.0, (Pd + Pa) / 2.0);

    const double azMin = byteOr(params->u8(ParamOffset::Az_Zone_min), kDefaultAzimuthZoneMin);
    const double pMin = byteOr(params->u8(ParamOffset::P_Zone_min), kDefaultPitchZoneMin);
    const double ctrLim = byteOr(params->u8(ParamOffset::Zone_ctr_lim), kDefaultZoneCentreLimit);
    zoneSpread = std::fabs(Ra - Rd) > azMin && std::fabs(Ra - Rc) > azMin && std::fabs(Rd - Rb) > azMin
                 && std::fabs(Pa - Pb) > pMin && std::fabs(Pa - Pc) > pMin && std::fabs(Pd - Pb) > pMin;
    if (zoneSpread) {
        ++zoneSpreadCount;
        for (int p = 0; p < n && !zoneHit; ++p)
            if (std::fabs(posMeanPitch[p] - (Pa + Pb) / 2.0) < ctrLim
                && std::fabs(positionReference[p] - (Ra + Rc) / 2.0) < ctrLim)
                zoneHit = true;
    }

    accuracyValues.clear();
    for (int p = 0; p < n; ++p) {
        accuracyDeg = std::fabs(zoneHeadings[p] - positionReference[p]);
        accuracyValues.append(accuracyDeg);
    }
    if (zoneHit) {
        ++zoneHitCount;
        zoneReliable = true;
    }
}

// --- rollback ----------------------------------------------------------------------------------------

void PMagFieldClb::rollbackPosition()
{
    if (positionNumber > 0)
        --positionNumber;
    // Only what the position itself added: an unusable position gave its report entries back
    // when it was calculated, and one without a report had none; taking the last entries
    // then would take an earlier position's.
    if (positionHasReport) {
        for (QList<double> *l : {&positionReference, &positionPitch0, &positionRoll0, &positionBegsetMagX,
                                 &positionBegsetMagY, &positionBegsetMagZ})
            dropLast(*l);
        dropLast(positionSamples);
        dropLast(positionUswList);
    }
    if (positionHasMag0) {
        for (QList<double> *l : {&positionMag0X, &positionMag0Y, &positionMag0Z})
            dropLast(*l);
    }
    positionHasReport = positionHasMag0 = false;
    if (positionCalculated) {
        const qsizetype m = samplePitch.size();
        for (QList<double> *l : {&posMeanPitch, &posMeanRoll, &posMeanMagX, &posMeanMagY, &posMeanMagZ,
                                 &posCorrMagX, &posCorrMagY, &posCorrMagZ, &posMeanError})
            dropLast(*l);
        for (QList<double> *l : {&allHeading, &allPitch, &allRoll, &allMagX, &allMagY, &allMagZ})
            dropLast(*l, m);
        // What the position added, counted when it was added: a fit that failed added nothing,
        // and taking the kept count off then would cut into earlier positions.
        for (QList<double> *l : {&allCorrX, &allCorrY, &allCorrZ})
            dropLast(*l, positionCorrCount);
        for (QList<double> *l : {&fitPitch, &fitRoll, &fitMagX, &fitMagY, &fitMagZ, &fitRefX, &fitRefY, &fitRefZ})
            dropLast(*l, positionFitCount);
        if (positionFitCount > 0) {
            dropLast(fitPositionCounts);
            dropLast(fitPositionDrifts);
        }
        dropLast(accuracyValues);
        dropLast(accuracyCodes);
        dropLast(positionKept);
        dropLast(clbSuccessHistory);
        dropLast(headingAccuracyHistory);
        if (zoneSpreadCount == 1)
            zoneSpread = false;
        if (zoneHitCount == 1) {
            zoneReliable = false;
            zoneHit = false;
        }
        // The result goes back to what stood before the position, with its grade.
        if (!resultsBefore.isEmpty()) {
            const ResultState before = resultsBefore.takeLast();
            restoreResultState(before);
            resultAcceptable = before.acceptable;
        }
        positionCalculated = false;
    }
    rawRadiusResiduals.clear();
}
