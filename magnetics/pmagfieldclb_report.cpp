// Accepting a run: the ".amd" report, the calibration written into the data parameters with
// its marker bytes, the ".prm" beside the report, and the parameter load into the device.
#include "magnetics/pmagfieldclb.h"

#include "decoding/pdata.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "params/reportfile.h"
#include "support/numeric.h"

#include <QCoreApplication>
#include <QDir>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// Block bytes of the calibration markers; only this code writes them.
constexpr int kOffsetCalibrType = 718;
// Holds the low byte of the position count for the methods whose countsPositions is set, and 1 for
// the others.
constexpr int kOffsetClbCount = 719;
// Holds either accuracyCode or clbSuccess, as successFromAccuracy of the method's row decides.
constexpr int kOffsetClbSuccess = 720;

// What accepting each method writes: where the second copy goes and the marker bytes.
struct CalibrationMarks
{
    // Search key for marksOf; it is compared with clbType, so each row needs its own value.
    int type;
    const char *title;
    const char *suffix;
    // Block offsets of the second copy. The first copy goes to Tm_c and Hm0 whatever the method.
    int copyMatrix, copyVector;
    // Written to the block and also passed to selectSoftIronSet, so it must name the set that
    // copyMatrix and copyVector fill.
    quint8 initClbType;
    quint8 calibrType;
    bool countsPositions;       // ClbCount is the number of positions, else 1
    bool successFromAccuracy;   // ClbSuccess is accuracyCode, else clbSuccess
};

// Only the zone method copies to the Z offsets, paired with 3. The other four share the 2D2T
// offsets and the value 2, so accepting one of them overwrites the copy left by another, and only
// calibrType, 0x81 to 0x85, tells them apart.
const CalibrationMarks kMarks[] = {
    {MagFieldClb2D, "2D CALIBRATION BY ELLIPS", "_2D", ParamOffset::Tm_c_2D2T, ParamOffset::Hm0_2D2T, 2, 0x81,
     false, false},
    {MagFieldClb2D2T, "2D-2T CALIBRATION BY ELLIPS", "_2D_2T", ParamOffset::Tm_c_2D2T, ParamOffset::Hm0_2D2T, 2,
     0x82, true, false},
    {MagFieldClb3D, "3D CALIBRATION BY ELLIPSOID", "_3D", ParamOffset::Tm_c_2D2T, ParamOffset::Hm0_2D2T, 2, 0x83,
     false, true},
    {MagFieldClbZone3D, "Zone-3D CALIBRATION BY ELLIPSOID", "_Zone_3D", ParamOffset::Tm_c_Z, ParamOffset::Hm0_Z, 3,
     0x84, true, false},
    {MagFieldClbVG3D, "VG3D CALIBRATION BY ELLIPSOID", "_VG3D", ParamOffset::Tm_c_2D2T, ParamOffset::Hm0_2D2T, 2,
     0x85, false, true},
};

// Gives null for a type without a row; reportText and applyCalibration then do nothing, and save
// writes no files.
const CalibrationMarks *marksOf(int type)
{
    for (const CalibrationMarks &m : kMarks)
        if (m.type == type)
            return &m;
    return nullptr;
}

QString byteOrNotAvailable(quint8 v)
{
    return v == 0 ? QStringLiteral("n/a") : QString::number(v);
}

// Compares with exactly 0.0, so a bound of 0.04 is still passed on as a number with one decimal.
QString boundOrNotAvailable(double v)
{
    return v == 0.0 ? QStringLiteral("n/a") : fixedText(v, 1);
}

// Lets the report walk one list and read its companions by the same index: a companion that is too
// short gives 0.0 instead of an out-of-range read. Only the upper end is tested, so the index must
// not be negative.
double at(const QList<double> &list, qsizetype i)
{
    return i < list.size() ? list[i] : 0.0;
}

// Stores the matrix row by row as nine 4-byte floats. For k = 5 the element is row 1, column 2,
// written at offset + 20. The values are narrowed from double, so the block holds fewer digits
// than the report prints.
void putMatrix(PParam &params, int offset, const PMatrix &m)
{
    for (int k = 0; k < 9; ++k)
        params.setF32(offset + 4 * k, float(m(k / 3, k % 3)));
}

// Expects a column vector: three rows, read from column 0, stored as consecutive 4-byte floats.
void putVector(PParam &params, int offset, const PMatrix &v)
{
    for (int k = 0; k < 3; ++k)
        params.setF32(offset + 4 * k, float(v(k, 0)));
}

} // namespace

// Builds the text from two sources: the results of the run come from the members, while
// declination, alignment angles, filter and zone settings come from the parameter block. It
// changes neither. The text ends with a line end, which save relies on when it splits it into
// lines; an unknown type gives an empty string.
QString PMagFieldClb::reportText(const PParam &params) const
{
    const CalibrationMarks *marks = marksOf(clbType);
    if (!marks)
        return QString();
    const bool zone = clbType == MagFieldClbZone3D;
    // The two ellipsoid fits share the PR_threshold_LC line and the graded verdict. The zone
    // method is graded by the verdict too, but has its own settings block.
    const bool fit3D = clbType == MagFieldClb3D || clbType == MagFieldClbVG3D;
    const bool vg = clbType == MagFieldClbVG3D;
    QString r;
    r += QStringLiteral("    %1\n\n").arg(QLatin1String(marks->title));

    r += QStringLiteral("Calibration Parameters:\nTm_c\n");
    for (int i = 0; i < 3; ++i)
        r += QStringLiteral("    %1 %2 %3\n").arg(fixedText(Tm_c(i, 0), 15, 20), fixedText(Tm_c(i, 1), 15, 20),
                                                    fixedText(Tm_c(i, 2), 15, 20));
    r += QStringLiteral("Hm0\n    %1 %2 %3\n\n").arg(fixedText(Hm0(0, 0), 15, 20), fixedText(Hm0(1, 0), 15, 20),
                                                   fixedText(Hm0(2, 0), 15, 20));

    r += QStringLiteral("Current magnetic field:\n    T = %1, H = %2, Z = %3\n")
             .arg(fixedText(refFieldT, 4), fixedText(refFieldH, 4), fixedText(refFieldMinusZ, 4));
    if (!fieldNote.isEmpty())
        r += QStringLiteral("    ") + fieldNote + QLatin1Char('\n');
    // Both branches end the field block with an empty line; VG3D first adds the three components.
    if (vg)
        r += QStringLiteral("    X = %1, Y = %2, Z = %3\n\n").arg(fixedText(vgFieldX, 4), fixedText(vgFieldY, 4), fixedText(vgFieldZ, 4));
    else
        r += QLatin1Char('\n');

    r += QStringLiteral("Ref. Azimuth:\n");
    // Only the zone method has a reference azimuth for its positions; the others print NaN so that
    // the section is still there.
    if (zone) {
        r += QStringLiteral("   ");
        for (double v : positionReference)
            r += QLatin1Char(' ') + fixedText(v, 2);
        r += QStringLiteral("\n\n");
    } else {
        r += QStringLiteral("    NaN\n\n");
    }

    r += QStringLiteral("Magnetic declination:\n    %1\n\n").arg(fixedText(params.f32(ParamOffset::Mdec), 2));

    r += QStringLiteral("Positions:\n");
    // The sample counts decide how many positions are listed; the other position lists may be
    // shorter and are filled with zeros.
    for (qsizetype i = 0; i < positionSamples.size(); ++i) {
        QString mag0;
        if (!zone)
            mag0 = QStringLiteral(" Mag0 = %1 %2 %3, Tilt0 = %4 %5,")
                       .arg(fixedText(at(positionMag0X, i), 6, 10), fixedText(at(positionMag0Y, i), 6, 10),
                            fixedText(at(positionMag0Z, i), 6, 10), fixedText(at(positionPitch0, i), 4, 7),
                            fixedText(at(positionRoll0, i), 4, 7));
        // The word is printed as 16 binary digits with leading zeros, so 5 reads 0000000000000101
        // and each bit keeps its column.
        const quint16 usw = i < positionUswList.size() ? positionUswList[i] : 0;
        r += QStringLiteral("    #%1: %2 points,%3 USW = %4\n")
                 .arg(i + 1)
                 .arg(positionSamples[i])
                 .arg(mag0)
                 .arg(usw, 16, 2, QLatin1Char('0'));
    }
    r += QLatin1Char('\n');

    // The three angles are consecutive 4-byte floats, hence the steps of 4 and 8.
    r += QStringLiteral("Alignment angles:\n    %1 %2 %3\n\n")
             .arg(fixedText(params.f32(ParamOffset::AlAngles), 2), fixedText(params.f32(ParamOffset::AlAngles + 4), 2),
                  fixedText(params.f32(ParamOffset::AlAngles + 8), 2));

    if (!zone) {
        r += QStringLiteral("Cut threshold:\n    %1\n\n").arg(quint32(cutThreshold));
        r += QStringLiteral("Inclination threshold:\n    %1\n\n").arg(fixedText(pitchTolerance, 1));
        r += QStringLiteral("H_filter parameters:\n");
        // The byte counts tenths: a stored 15 prints as 1.5.
        r += QStringLiteral("    %1 = %2\n").arg(QStringLiteral("T_H"), fixedText(params.u8(ParamOffset::T_H) * 0.1, 1));
        if (fit3D)
            r += QStringLiteral("    %1 = %2\n")
                     .arg(QStringLiteral("PR_threshold_LC"), byteOrNotAvailable(params.u8(ParamOffset::PR_treshold_LC)));
        if (vg)
            r += QStringLiteral("    %1 = %2\n").arg(QStringLiteral("HK"), fixedText(sampleInterval, 4));
        r += QLatin1Char('\n');
    } else {
        r += QStringLiteral("Zone settings (Az_Zone_min, P_Zone_min, Zone_ctr_lim):\n    %1 %2 %3\n\n")
                 .arg(byteOrNotAvailable(params.u8(ParamOffset::Az_Zone_min)),
                      byteOrNotAvailable(params.u8(ParamOffset::P_Zone_min)),
                      byteOrNotAvailable(params.u8(ParamOffset::Zone_ctr_lim)));
    }

    r += QStringLiteral("Calibration accuracy:\n    ");
    // The ellipsoid and zone methods print one verdict, as an error in degrees if there is one and
    // otherwise as a grade word. The ellipse methods print the list of accuracy values instead.
    if (fit3D || zone) {
        // A report is written for an accepted result: the calculation gave it.
        const Verdict v = verdict(true, params.u16(ParamOffset::ClbSuccessThreshold));
        if (v.hasError)
            r += QStringLiteral("+/- %1  ").arg(fixedText(v.errorDeg, 1));
        else
            r += gradeWord(v.grade, false);
        // An unchecked grade is followed by its reason, whether or not an error figure was printed
        // before it.
        if (v.grade == GradeUnchecked)
            r += QStringLiteral("\n    ") + v.reason;
    } else {
        // For 2D-2T the largest value then stands for the whole calibration: 0.30 and 0.45 give
        // +/- 0.45. The list must not be empty there, since the maximum is dereferenced.
        for (double v : accuracyValues)
            r += QStringLiteral("+/- %1  ").arg(fixedText(v, 2));
        // The positions' grades, and the one the calibration stands on.
        if (clbType == MagFieldClb2D2T && !accuracyValues.isEmpty())
            r += QStringLiteral("\n    Calibration: +/- %1")
                     .arg(fixedText(*std::max_element(accuracyValues.cbegin(), accuracyValues.cend()), 2));
    }
    if (wildCount > 0)
        r += QStringLiteral("\n    Wild readings set aside: %1").arg(wildCount);
    // The accuracy section leaves its last line open so that optional parts can follow; this ends
    // it and adds the empty line.
    r += QStringLiteral("\n\n");

    if (zone)
        r += QStringLiteral("Detected calibration zone (Azimuth, Pitch):\n    %1 %2 %3 %4\n\n")
                 .arg(boundOrNotAvailable(zoneAzimuthMin), boundOrNotAvailable(zoneAzimuthMax),
                      boundOrNotAvailable(zonePitchMin), boundOrNotAvailable(zonePitchMax));

    r += QStringLiteral("Sensor Output:\n");
    // The zone method prints one row of means per position, the others one row per sample. Both
    // put pitch and roll first, then the three measured components, then the three corrected ones.
    if (zone) {
        for (qsizetype p = 0; p < posMeanPitch.size(); ++p)
            r += fixedText(posMeanPitch[p], 2, 10) + fixedText(at(posMeanRoll, p), 2, 10) + fixedText(at(posMeanMagX, p), 6, 15)
                 + fixedText(at(posMeanMagY, p), 6, 15) + fixedText(at(posMeanMagZ, p), 6, 15)
                 + fixedText(at(posCorrMagX, p), 6, 15) + fixedText(at(posCorrMagY, p), 6, 15)
                 + fixedText(at(posCorrMagZ, p), 6, 15) + QLatin1Char('\n');
    } else {
        for (qsizetype k = 0; k < allPitch.size(); ++k) {
            // VG3D rows carry one more column, the heading, ahead of the pitch.
            if (vg)
                r += fixedText(at(allHeading, k), 2, 10);
            r += fixedText(allPitch[k], 2, 10) + fixedText(at(allRoll, k), 2, 10) + fixedText(at(allMagX, k), 6, 15)
                 + fixedText(at(allMagY, k), 6, 15) + fixedText(at(allMagZ, k), 6, 15) + fixedText(at(allCorrX, k), 6, 15)
                 + fixedText(at(allCorrY, k), 6, 15) + fixedText(at(allCorrZ, k), 6, 15) + QLatin1Char('\n');
        }
    }
    return r;
}

// Writes the result into the block in memory only; saving and sending it are left to save. With an
// unknown type the block stays untouched, the main matrix included.
void PMagFieldClb::applyCalibration(PParam &params) const
{
    const CalibrationMarks *marks = marksOf(clbType);
    if (!marks)
        return;
    putMatrix(params, ParamOffset::Tm_c, Tm_c);
    putVector(params, ParamOffset::Hm0, Hm0);
    putMatrix(params, marks->copyMatrix, Tm_c);
    putVector(params, marks->copyVector, Hm0);
    params.setU8(ParamOffset::InitClbType, marks->initClbType);
    params.setU8(kOffsetCalibrType, marks->calibrType);
    // Three positions store 3 for 2D-2T and Zone-3D, while the remaining methods store 1.
    params.setU8(kOffsetClbCount, marks->countsPositions ? quint8(positionSamples.size() & 0xFF) : 1);
    params.setU8(kOffsetClbSuccess, marks->successFromAccuracy ? accuracyCode : clbSuccess);
    // The decoder takes the soft-iron set the block now names.
    params.selectSoftIronSet(marks->initClbType);
}

// The order matters: the report is made from the parameters as they stand, then the calibration is
// put into the block, then the ".prm" is written from the changed block, and last the block goes
// to the device. File errors are collected and do not stop the load.
void PMagFieldClb::save()
{
    saveErrorText.clear();
    PParam *params = pKernel->dataParams();
    const CalibrationMarks *marks = marksOf(clbType);
    // With saving switched off no files are written, but the calibration is still applied and
    // loaded.
    const bool recording = params->u8(ParamOffset::allowDataSaving) != 0;
    QStringList errors;
    QString base;
    if (recording && marks) {
        QString folder = pKernel->data()->getDataFolder();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        QDir().mkpath(folder);
        // A report never replaces another: the same second twice gets "-2", "-3", ...
        base = unusedBaseName(folder + deviceFileName() + QStringLiteral("_MagField_")
                              + QTime::currentTime().toString(QStringLiteral("hhmmss")) + QLatin1String(marks->suffix));
        if (base.isEmpty()) {
            errors << QCoreApplication::translate("PMagFieldClb", "No free file name for the calibration report in %1")
                          .arg(QDir::toNativeSeparators(folder));
        } else {
            QStringList lines = reportText(*params).split(QLatin1Char('\n'));
            lines.removeLast();   // the text ends with a line end
            QString error;
            if (!writeReportFile(base + QStringLiteral(".amd"), lines, &error))
                errors << error;
        }
    }
    // Must come before the ".prm" is saved and the block is sent, or both would carry the previous
    // calibration.
    applyCalibration(*params);
    // The base name is empty when recording is off or no free name was found. A failed report
    // leaves it set, so the parameter file is still tried.
    if (!base.isEmpty()) {
        const QString prm = base + QStringLiteral(".prm");
        QString error;
        if (!params->save(prm, &error))
            errors << QCoreApplication::translate("PMagFieldClb", "Cannot write %1: %2")
                          .arg(QDir::toNativeSeparators(prm), error);
    }
    // Set before the device is opened, so the text is complete on every way out below.
    saveErrorText = errors.join(QLatin1Char('\n'));

    // Plain connects add up: without dropping the earlier one, a second save would have the slot
    // called twice for one answer.
    dropKernelConnections();
    connect(pKernel, SIGNAL(completeParamLoad(bool)), this, SLOT(completeParamLoad(bool)));
    // The load is the accepted calibration's, whoever closes what meanwhile; only a calibration
    // gone with its kernel while the link opened sends nothing.
    linkRefusal.clear();
    const OwnedOpen open = openDeviceFor(pKernel, this);
    // The owner may no longer exist here, so no member may be touched after this result.
    if (open == OwnedOpen::OwnerGone)
        return;
    // A refused open leaves the link to the exchange that holds it, and loads nothing.
    if (open == OwnedOpen::Refused) {
        // Kept as a copy so that the listener of paramLoadCompleted can still tell why the link
        // was refused.
        linkRefusal = pKernel->deviceErrorString();
        dropKernelConnections();
        // Told from the event loop, as the device's answer would be: the accept that asked for
        // the load has yet to return and hand on what the report could not write.
        QMetaObject::invokeMethod(this, [this] { emit paramLoadCompleted(false); }, Qt::QueuedConnection);
        return;
    }
    // The outcome arrives through the completeParamLoad slot connected above, not as a return
    // value.
    pKernel->paramLoad(params->deviceBlock());
}
