#pragma once

#include "decoding/p_data.h"
#include "params/p_begset.h"
#include "params/pwmmcalculator.h"
#include "support/pmatrix.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class PKernel;
class PParam;
class QTimer;

// Calibration methods of a run.
enum P_MagFieldClbType {
    MagFieldClb2D = 17,
    MagFieldClb2D2T = 18,
    MagFieldClb3D = 19,
    MagFieldClbZone3D = 20,
    MagFieldClbVG3D = 21
};

// The host-side magnetometer calibration. One exists per kernel, made by the kernel's
// constructor as its child. Each position is a data-output run of the kernel in the full
// output data format; its samples are filtered, fitted and graded, and the dialog that drives
// the run offers the result for acceptance only when it is a calibration a device can take.
//
// The members are the run's data model; the dialog and the report read them.
class PMagFieldClb : public QObject
{
    Q_OBJECT
public:
    // Status word bits.
    enum Status : quint16 {
        SUCCESS = 0x0001,
        IS_STARTED = 0x0002,
        INIT_ALIGNMENT = 0x0004,
        DATA_ACCUMULATING = 0x0008,
        DATA_CALCULATING = 0x0010,
        NEXT_REQUESTED = 0x0020,
        STOP_REQUESTED = 0x0040,
        ACCEPT_REQUESTED = 0x0080,
        EXIT_REQUESTED = 0x0100,
        RF_RELIABLE = 0x0200
    };

    explicit PMagFieldClb(QObject *parent = nullptr);
    ~PMagFieldClb() override;

    // --- operations of the dialog (false: refused, nothing changed) ----------------------------
    bool setAccumulationTime(quint16 seconds);
    bool setReferenceAzimuth(float degrees);
    bool setBias(int units, float value);
    bool getStatus(quint16 *out) const;
    bool getReferenceFramesStatus(quint16 *out) const;
    bool start(int type);
    bool next();
    bool stop();
    bool accept();
    bool exit();
    void removeRunFiles();
    void confirmPosition();
    bool hasSamples() const;

    // The verdict on a calculation, the one the window tells and the report prints: whether the
    // result may be accepted, its grade, the error it stands on, and why a position was refused.
    // GradeUnchecked: a result that may be accepted but could not be checked for a mirrored axis.
    enum Grade { GradeExcellent, GradeGood, GradeAcceptable, GradeSuccessful, GradeUnsuccessful, GradeUnchecked };
    enum Refusal {
        NotRefused,
        RefusedUsw,         // the device's status word showed an error
        RefusedCoverage,    // the samples do not span the attitudes the fit needs
        RefusedInput        // samples or model values that are not numbers, no model field, a heading
                            // error beyond the largest grade
    };
    struct Verdict
    {
        bool success = false;           // the result may be accepted
        Grade grade = GradeUnsuccessful;
        Refusal refusal = NotRefused;
        QString reason;                 // what the samples or the model lacked; may be empty. With
                                        // GradeUnchecked: why the result could not be checked
        bool hasError = false;          // the grade stands on a heading error, else "n/a"
        double errorDeg = 0.0;
        QString fieldNote;              // the model field's date was not the block's: which was used
    };
    // ok: what calculated() carried for the calculation; threshold: ClbSuccessThreshold.
    Verdict verdict(bool ok, double threshold) const;
    // A grade's word as the report writes it, or as the window tells it ("Unsuccessful
    // calibration" there asks to try again).
    static QString gradeWord(Grade grade, bool inWindow);
    // Why the last position was refused when its samples or the model could give no result.
    QString refusalReason;
    // Wild readings the last fit set aside before it fitted the rest.
    int wildCount = 0;
    // Why the last 3D result could not be checked for a mirrored axis; empty when it was.
    QString mirrorNote;
    // Why the last position gave no result when nothing was refused: too few positions so far,
    // too few samples kept, no ellipse in them.
    QString calculationNote;

    // Records the position heard that gave no sample, and why: of another format than the full
    // one (decoded so, or frames of another kind the run's routing set aside), or incomplete
    // (their slow data had not all arrived, so their magnetometer values were never
    // calibrated). What a position that took no sample tells: empty when no record came at
    // all and the position could be recorded.
    int recordsHeard = 0;
    int recordsOtherFormat = 0;
    int recordsIncomplete = 0;
    int otherFormat = 0;                // the format those of another format came in; -1: none known
    quint8 otherIdentifier = 0;         // and their frame identifier
    QString unusedRecordsText() const;
    // Why the position recorded nothing: every name for its files was taken. Empty otherwise.
    QString recordingRefusal;
    // The position's output ended before its initial-alignment report, by no one's stop: the
    // kernel gave up waiting for the report.
    bool reportMissing = false;
    // The window's line besides the result: why the run ended by itself, or why the position's
    // recording stopped. Empty otherwise; each position's start clears it.
    QString runNote;

    // When the position's output was asked for: the time in its recording's name, and the
    // model field's date when the block names none the model covers. Set by each position's
    // start; while it is not valid, the clock's.
    QDateTime runStart;
    // The geomagnetic model's field at the block's site, at a date inside the model's years:
    // the block's model date (Mdec_date) when it lies there, else the run's date (moved into
    // the model's years when it lies outside them too). note: empty when the block's date
    // was used, else what the verdict tells of the date used.
    PWmmCalculator::Field referenceField(QString *note) const;
    // That note for the last calculated position.
    QString fieldNote;

    // Texts of the report: the number, "n/a" for 0; one decimal, "n/a" for exactly 0.
    static QString countText(quint8 value);
    static QString valueText(double value);

    // The ".amd" report of the run as save() writes it, from the members and the data
    // parameters as they stand before the calibration goes into them.
    QString reportText(const PParam &params) const;
    // Tm_c and Hm0, their second copy and the marker bytes of the run's method into the block.
    void applyCalibration(PParam &params) const;
    // What the last accept could not write: one line a file, naming it; empty when all went.
    QString saveErrorText;
    // Why the last position's start (falseStart) or accepted calibration's load
    // (paramLoadCompleted(false)) asked nothing of the device: the kernel refused the link's
    // open, another exchange holding it. Empty when the device was asked.
    QString linkRefusal;

    // The H filter of the data parameters (time constant T_H, sample interval 1 / f_out) over
    // x; sets sampleInterval.
    void hFilter(const QList<double> &x, double &min, double &mean, double &max, bool dropSettling);

    // --- the data model ------------------------------------------------------------------------
    QList<double> rawRadiusResiduals;
    QList<double> corrRadiusResiduals;
    QList<double> zonePitch;
    QList<double> zoneReference;
    QList<double> zoneRawHeading;
    QList<double> zoneCorrHeading;
    QList<double> corrRadius;
    double fieldHalfSpread = 0.0;
    double accuracyDeg = 0.0;
    quint8 clbSuccess = 0;
    QList<quint8> clbSuccessHistory;
    double headingAccuracy = 0.0;
    QList<double> headingAccuracyHistory;
    double keptPercent = 0.0;
    double zoneAzimuthMin = 0.0, zoneAzimuthMax = 0.0, zonePitchMin = 0.0, zonePitchMax = 0.0;
    bool rangeCheckFailed = false;
    bool fitValid = false;
    bool uswError = false;
    bool zoneHit = false;
    bool zoneReliable = false;
    quint8 accuracyCode = 0;
    quint16 positionUsw = 0;
    PKernel *pKernel = nullptr;
    QString savedRecordName;
    quint8 positionNumber = 0;
    quint8 savedOutputFormat = 0;
    quint16 accumulationTime = 10;
    int samplesTarget = 1000;
    int samplesCount = 0;
    int keptCount = 0;
    double referenceAzimuth = 0.0;
    double bias = 0.0;
    quint16 status = 0;
    quint16 referenceFramesStatus = 0;
    int clbType = 0;
    bool zoneSpread = false;
    QString runFileName;
    bool positionConfirmed = false;
    quint8 zoneSpreadCount = 0;
    quint8 zoneHitCount = 0;
    bool positionCalculated = false;
    bool awaitingBegset = false;
    int savedRunDuration = 10;
    PMatrix Tm_c;
    PMatrix Hm0;
    double refFieldT = 0.0, refFieldH = 0.0, refFieldMinusZ = 0.0;
    double vgFieldX = 0.0, vgFieldY = 0.0, vgFieldZ = 0.0;
    QList<int> positionSamples;
    QList<int> positionKept;
    QList<double> positionReference;
    QList<double> positionPitch0, positionRoll0;
    QList<double> positionMag0X, positionMag0Y, positionMag0Z;
    QList<double> positionBegsetMagX, positionBegsetMagY, positionBegsetMagZ;
    QList<quint16> positionUswList;
    int cutThreshold = 0;
    int successThreshold = 0;
    double pitchTolerance = 0.0, rollTolerance = 0.0;
    QList<double> allPitch, allRoll, allMagX, allMagY, allMagZ, allCorrX, allCorrY, allCorrZ;
    QList<double> fitPitch, fitRoll, fitMagX, fitMagY, fitMagZ, fitRefX, fitRefY, fitRefZ;
    QList<double> posMeanPitch, posMeanRoll, posMeanMagX, posMeanMagY, posMeanMagZ;
    QList<double> posCorrMagX, posCorrMagY, posCorrMagZ;
    // Zone-3D: the standard error of each position's mean field, and the heading error the
    // positions' spread lets those errors leave (degrees), which the grade never undercuts.
    QList<double> posMeanError;
    double zoneErrorBound = 0.0;
    QList<double> allHeading;
    QList<double> sampleHeading, samplePitch, sampleRoll, sampleMagX, sampleMagY, sampleMagZ;
    QList<double> keptHeading, keptPitch, keptRoll, keptMagX, keptMagY, keptMagZ;
    QList<qint8> accuracyCodes;
    QList<double> accuracyValues;
    QList<double> zoneHeadings;
    std::vector<double> vgReferenceField;
    double vgNormalMatrix[13][13];
    double vgSolution[13];
    double vgWork[13][13];
    double sampleInterval = 0.0;

    // The output data format and request-mode flag the settings held before a position ran.
    quint8 savedRequestMode = 0;

private:
    // Ends a position that took no usable sample in its accumulation time.
    QTimer *accumulationWatch = nullptr;
    // The name prepareBinFileName() made before it looked for a free one.
    QString runFileNameTried;
    QMetaObject::Connection linkWatch;
    // Heard as the link tells it, before the stop the loss brings: the position's link was
    // closed by the device or its port failed, rather than closed on this side.
    QMetaObject::Connection linkGoneWatch;
    bool linkGone = false;
    QMetaObject::Connection recordingWatch;

public:

signals:
    void falseStart();
    // The run ended by itself, not by the operator's Exit: why, in one line (runNote).
    void runEnded(const QString &why);
    void calculated(bool ok);
    // The result of the parameter load that accept() started: whether the device took the
    // new calibration.
    void paramLoadCompleted(bool ok);

private slots:
    void accumulateData();
    void completeRunVistrel(bool ok);
    void completeRunVistrel(P_Begset report);
    void completeRunVistrel(P_Data record);
    void completeRunOtherKind(QByteArray package);
    // The accumulation time passed since the report.
    void accumulationTimeUp();
    // The position's link closed.
    void linkLost();
    void recordingFailed(const QString &message);
    void completeRunStop(bool ok);
    void completeParamLoad(bool ok);
    void calculate();
    bool calculate2D();
    bool calculate2D2T();
    bool calculate3D();
    bool calculateZone3D();
    bool calculateVG3D();
    void save();
    QString prepareBinFileName();

public:
    // Empties what belongs to one position (next() does so before each position).
    void clearPosition();

private:
    // The device name of file names: IDN up to its first NUL, else Device_Name, made safe.
    QString deviceFileName() const;
    // The name, else the name with "-2", "-3", ... appended: the first under which no file
    // exists; empty when every one is taken.
    static QString unusedBaseName(const QString &name);
    void reset();
    void dropKernelConnections();
    // Opens the kernel's link for the position's output: false when the run was left, or the
    // calibration went, while it opened (the link is closed again then), or when the kernel
    // refused the open (the start fails as a false start, that link left alone).
    bool openLink();
    void rollbackPosition();
    void restoreOutputSettings();
    // calculate() step by step.
    bool takeUnusablePosition();
    void addPositionValues();
    void applyThresholds();
    void filterMotion();
    void evaluateZones();
    // Position p's mean field corrected by tmc and hm0 (the aligned frame's result), in the
    // device's frame; and the heading, with the declination, that a corrected mean gives next
    // to the position's reference.
    PMatrix correctedPositionMean(int p, const PMatrix &tmc, const PMatrix &hm0) const;
    double zoneHeading(int p, double x, double y, double z) const;
    void gradePosition();
    // The one rule for a result the operator may accept: the fit gave a result, calls it
    // valid, Tm_c and Hm0 are finite with a matrix that is not singular, the block's floats
    // hold them as the device takes them, and the verdict on its spread is a success.
    bool isAcceptableResult(bool fitReturned) const;
    // Tm_c and Hm0 of the aligned frame as the device applies them: before its alignment
    // rotation, except for the Zone-3D result, which is the device's as it stands.
    void toDeviceFrame(PMatrix &tmc, PMatrix &hm0) const;
    bool deviceResultFitsBlock() const;
    // The spread of the corrected field within three times the threshold (false for NaN).
    bool spreadSucceeds(double threshold) const;
    // calculationNote for a position that gave nothing acceptable and was not refused.
    QString noResultNote(bool fitReturned) const;
    // Refuses the position's fit for what the samples or the model lacked.
    bool refuseInput(const QString &reason);
    bool refuseNotNumbers();
    // shortAxis -1 and no arc: the headings filled two quadrants or fewer.
    bool refuseCoverage(int shortAxis, double axisRange, double need, double coveredArcDeg);
    bool refuseZoneCoverage(double leastSpread, double need);
    // A heading error the grade cannot hold (withinGrade): no grade would tell it.
    bool refuseBeyondGrade(double headingErrorDeg);
    // The same, at the tilts the device is used at, for a run that tilted less far.
    bool refuseTilt(double reachedTiltDeg, double headingErrorDeg);
    // The model field the fits of the block's reference field need: finite, not zero.
    bool checkReferenceField();

    // The fit of each calibration method and what the dispatcher does around it; a method
    // without a row is refused by start().
    struct FitRoute
    {
        int type;
        bool (PMagFieldClb::*fit)();
        bool (PMagFieldClb::*then)();   // a second fit run only when the first gave a result
        bool offersNext;                // the run goes on position by position
        bool zoneEvaluation;            // the result stays in the fit's frame and is zone-graded
        bool appendsCorrectedSamples;   // every sample, corrected, goes to allCorrX..Z
    };
    static const FitRoute *findFitRoute(int type);

    // What a calculated position changed of the result, so that a failed or rejected
    // position gives back exactly what was there before it.
    struct ResultState
    {
        PMatrix Tm_c;
        PMatrix Hm0;
        quint8 clbSuccess = 0;
        double headingAccuracy = 0.0;
        double accuracyDeg = 0.0;
        quint8 accuracyCode = 0;
        bool acceptable = false;
    };
    ResultState currentResultState(bool acceptable) const;
    void restoreResultState(const ResultState &state);
    QList<ResultState> resultsBefore;   // one per calculated position
    int positionFitCount = 0;           // entries the position added to fitPitch .. fitRefZ
    QList<int> fitPositionCounts;       // the same of every position in them, in order
    QList<double> fitPositionDrifts;    // and the hard iron's move over each (fit2D's driftNt)
    int positionCorrCount = 0;          // entries the position added to allCorrX .. allCorrZ
    bool resultAcceptable = false;      // the result in Tm_c / Hm0 may be offered
    // The position's own entries in the per-position report lists, which a rollback takes back.
    bool positionHasReport = false;
    bool positionHasMag0 = false;
};
