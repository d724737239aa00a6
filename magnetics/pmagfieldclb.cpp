// The calibration run with the kernel: the operations of the dialog, the output of each
// position, the intake of samples and the run files. The processing of a finished position is
// in pmagfieldclb_calculate.cpp.
//
// A position:
//   accumulateData      settings to the full output format, request mode off; runVistrel
//   completeRunVistrel(bool)     false -> link closed, settings restored, falseStart(), reset
//                                true  -> run file named, recording on, report and data wired;
//                                         every name taken -> nothing recorded, the output stopped
//   completeRunVistrel(P_Begset) the position's report entries; INIT_ALIGNMENT -> DATA_ACCUMULATING;
//                                the accumulation time starts
//   completeRunVistrel(P_Data)   a sample when all slow data were present; the target count or
//                                a status word with an error bit stops the output
//   completeRunOtherKind         a frame the routing set aside: counted as of another format
//   accumulationTimeUp           no usable sample in the accumulation time stops the output
//   completeRunStop(true)        link closed, settings restored; calculate() 100 ms later
//   completeRunStop(false)       the run over on this side with no stop sent (the link is gone):
//                                the run ends as exit() ends it, settings restored, runEnded(why)
//   linkLost                     the link closed during the output: the output is stopped
// exit() ends a run at any time; accept() hands the result on and ends it.
#include "magnetics/pmagfieldclb.h"

#include "decoding/p_data.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "fieldtests/fieldtestfailure.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QFile>
#include <QTime>
#include <QTimer>

#include <cmath>

namespace {

constexpr quint16 kUswNoErrorBits = 0x2000;
constexpr int kFullOutputFormat = 0;
constexpr int kRecordingGraceSeconds = 10;
constexpr int kCalculateDelayMs = 100;
constexpr int kDeviceNameLength = 8;
// Enough for any number of positions one device can start within one second.
constexpr int kMaxNameSuffix = 9999;

} // namespace

PMagFieldClb::PMagFieldClb(QObject *parent)
    : QObject(parent), pKernel(qobject_cast<PKernel *>(parent)), Tm_c(3, 3), Hm0(3, 1),
      accumulationWatch(new QTimer(this))
{
    accumulationWatch->setSingleShot(true);
    connect(accumulationWatch, SIGNAL(timeout()), this, SLOT(accumulationTimeUp()));
    Tm_c.setIdentity();
    if (pKernel && pKernel->data())
        savedRecordName = pKernel->data()->recordBaseName;
    reset();
}

PMagFieldClb::~PMagFieldClb()
{
    reset();
}

// --- operations of the dialog -------------------------------------------------------------------

bool PMagFieldClb::setAccumulationTime(quint16 seconds)
{
    if (seconds == 0)
        return false;
    accumulationTime = seconds;
    if (pKernel)
        savedRunDuration = pKernel->dataParams()->i32(ParamOffset::runDuration);
    return true;
}

bool PMagFieldClb::setReferenceAzimuth(float degrees)
{
    if (!(degrees >= 0.0f && degrees <= 360.0f))
        return false;
    referenceAzimuth = degrees;
    return true;
}

bool PMagFieldClb::setBias(int units, float value)
{
    const double degrees = units == 1 ? milsToDeg(value) : double(value);
    if (!(degrees >= -360.0 && degrees <= 360.0))
        return false;
    bias = degrees;
    return true;
}

bool PMagFieldClb::getStatus(quint16 *out) const
{
    if (out)
        *out = status;
    return true;
}

bool PMagFieldClb::getReferenceFramesStatus(quint16 *out) const
{
    if (out)
        *out = referenceFramesStatus;
    return true;
}

bool PMagFieldClb::start(int type)
{
    if (!pKernel || pKernel->data()->currentData.runFlag || !findFitRoute(type))
        return false;
    runNote.clear();
    if (type == MagFieldClb2D2T || type == MagFieldClbZone3D) {
        if (type == MagFieldClbZone3D)
            referenceFramesStatus = 0;
        reset();
        clbType = type;
        status = IS_STARTED | NEXT_REQUESTED | EXIT_REQUESTED;
        return true;
    }
    reset();
    status = IS_STARTED;
    clbType = type;
    accumulateData();
    return true;
}

bool PMagFieldClb::next()
{
    if (clbType != MagFieldClb2D2T && clbType != MagFieldClbZone3D)
        return false;
    if (!pKernel || pKernel->data()->currentData.runFlag || !(status & NEXT_REQUESTED))
        return false;
    clearPosition();
    ++positionNumber;
    status &= ~(NEXT_REQUESTED | ACCEPT_REQUESTED | EXIT_REQUESTED | RF_RELIABLE);
    accumulateData();
    return true;
}

bool PMagFieldClb::stop()
{
    if (!pKernel || !pKernel->data()->currentData.runFlag || !(status & STOP_REQUESTED))
        return false;
    const bool beforeReport = awaitingBegset;
    pKernel->runStop();
    if (beforeReport && positionNumber > 0)
        --positionNumber;
    return true;
}

bool PMagFieldClb::accept()
{
    if (!pKernel || pKernel->data()->currentData.runFlag || !(status & ACCEPT_REQUESTED) || !resultAcceptable)
        return false;
    save();
    reset();
    return true;
}

bool PMagFieldClb::exit()
{
    if (!(status & EXIT_REQUESTED))
        return false;
    reset();
    if (pKernel) {
        pKernel->dataParams()->setRunDuration(savedRunDuration);
        pKernel->data()->recordBaseName = savedRecordName;
        pKernel->runStop();
    }
    return true;
}

void PMagFieldClb::removeRunFiles()
{
    if (!runFileName.isEmpty()) {
        for (const char *ext : {".bin", ".prm"}) {
            const QString name = runFileName + QLatin1String(ext);
            if (QFile::exists(name))
                QFile::remove(name);
        }
        // The files are gone: a second call must not take another position's name for them.
        runFileName.clear();
    }
    rollbackPosition();
    if (positionConfirmed && resultAcceptable)
        status |= ACCEPT_REQUESTED;
    else
        status &= ~ACCEPT_REQUESTED;
}

void PMagFieldClb::confirmPosition()
{
    positionConfirmed = true;
}

bool PMagFieldClb::hasSamples() const
{
    return samplesCount > 0;
}

QString PMagFieldClb::unusedRecordsText() const
{
    if (!recordingRefusal.isEmpty())
        return recordingRefusal;
    if (reportMissing)
        return QCoreApplication::translate("PMagFieldClb", "The device's output ended before its initial-alignment "
                                                           "report came: the position took no sample.");
    if (recordsHeard == 0)
        return QString();
    const char *context = "PMagFieldClb";
    QStringList why;
    if (recordsIncomplete > 0)
        why << QCoreApplication::translate(context, "%n were incomplete: the device's slow data (slots 0 to 6) never "
                                                    "all arrived, so their magnetometer values were never calibrated",
                                           nullptr, recordsIncomplete);
    if (recordsOtherFormat > 0 && otherFormat >= 0)
        why << QCoreApplication::translate(context, "%n came in output data format %1; the calibration takes format %2",
                                           nullptr, recordsOtherFormat)
                   .arg(otherFormat)
                   .arg(kFullOutputFormat);
    else if (recordsOtherFormat > 0)
        why << QCoreApplication::translate(context, "%n came as frames of identifier 0x%1, of no output data format "
                                                    "known; the calibration takes format %2",
                                           nullptr, recordsOtherFormat)
                   .arg(uint(otherIdentifier), 2, 16, QLatin1Char('0'))
                   .arg(kFullOutputFormat);
    return QCoreApplication::translate(context, "%n record(s) came from the device during the position, and none could "
                                                "be used: %1.",
                                       nullptr, recordsHeard)
        .arg(why.join(QStringLiteral("; ")));
}

QString PMagFieldClb::countText(quint8 value)
{
    return value == 0 ? QStringLiteral("n/a") : QString::number(value);
}

QString PMagFieldClb::valueText(double value)
{
    return value == 0.0 ? QStringLiteral("n/a") : QString::number(value, 'f', 1);
}

// --- state ---------------------------------------------------------------------------------------------

void PMagFieldClb::reset()
{
    status = 0;
    positionNumber = 0;
    Tm_c = PMatrix(3, 3);
    Tm_c.setIdentity();
    Hm0 = PMatrix(3, 1);
    refFieldT = refFieldH = refFieldMinusZ = 0.0;
    zoneAzimuthMin = zoneAzimuthMax = zonePitchMin = zonePitchMax = 0.0;
    zoneHit = positionConfirmed = false;
    zoneSpreadCount = zoneHitCount = 0;
    cutThreshold = successThreshold = 0;
    pitchTolerance = rollTolerance = 0.0;
    for (QList<double> *l : {&zonePitch, &zoneReference, &zoneRawHeading, &zoneCorrHeading})
        l->clear();
    positionSamples.clear();
    positionKept.clear();
    for (QList<double> *l : {&positionReference, &positionPitch0, &positionRoll0, &positionMag0X, &positionMag0Y,
                             &positionMag0Z, &positionBegsetMagX, &positionBegsetMagY, &positionBegsetMagZ})
        l->clear();
    positionUswList.clear();
    clbSuccessHistory.clear();
    headingAccuracyHistory.clear();
    accuracyCodes.clear();
    accuracyValues.clear();
    zoneHeadings.clear();
    for (QList<double> *l : {&allPitch, &allRoll, &allMagX, &allMagY, &allMagZ, &allCorrX, &allCorrY, &allCorrZ,
                             &fitPitch, &fitRoll, &fitMagX, &fitMagY, &fitMagZ, &fitRefX, &fitRefY, &fitRefZ,
                             &posMeanPitch, &posMeanRoll, &posMeanMagX, &posMeanMagY, &posMeanMagZ, &posCorrMagX,
                             &posCorrMagY, &posCorrMagZ, &allHeading, &posMeanError})
        l->clear();
    zoneErrorBound = 0.0;
    fitPositionCounts.clear();
    fitPositionDrifts.clear();
    resultsBefore.clear();
    resultAcceptable = false;
    clearPosition();
}

void PMagFieldClb::clearPosition()
{
    rawRadiusResiduals.clear();
    corrRadiusResiduals.clear();
    corrRadius.clear();
    for (QList<double> *l : {&sampleHeading, &samplePitch, &sampleRoll, &sampleMagX, &sampleMagY, &sampleMagZ,
                             &keptHeading, &keptPitch, &keptRoll, &keptMagX, &keptMagY, &keptMagZ})
        l->clear();
    positionUsw = 0;
    clbSuccess = 0;
    positionFitCount = positionCorrCount = 0;
    zoneReliable = uswError = fitValid = rangeCheckFailed = positionCalculated = false;
    refusalReason.clear();
    fieldNote.clear();
    wildCount = 0;
    mirrorNote.clear();
    calculationNote.clear();
    positionHasReport = positionHasMag0 = false;
    recordsHeard = recordsOtherFormat = recordsIncomplete = 0;
    recordingRefusal.clear();
    accumulationWatch->stop();
    keptPercent = fieldHalfSpread = accuracyDeg = headingAccuracy = 0.0;
}

void PMagFieldClb::restoreOutputSettings()
{
    PParam *settings = pKernel->settings();
    settings->setOutputDataFormat(savedOutputFormat);
    settings->setRequestMode(savedRequestMode);
}

// --- the output of a position -----------------------------------------------------------------------

void PMagFieldClb::accumulateData()
{
    if (!pKernel)
        return;
    runStart = QDateTime::currentDateTime();
    PParam *settings = pKernel->settings();
    savedOutputFormat = settings->outputDataFormat();
    savedRequestMode = settings->u8(ParamOffset::outputMode);
    settings->setOutputDataFormat(kFullOutputFormat);
    settings->setRequestMode(0);
    runNote.clear();
    linkRefusal.clear();
    reportMissing = false;

    PData *data = pKernel->data();
    data->resetData();
    data->currentData.spareFlag4 = 1;

    dropKernelConnections();
    connect(pKernel, SIGNAL(completeRunVistrel(bool)), this, SLOT(completeRunVistrel(bool)));
    if (!openLink())
        return;
    // Queued: the link that tells it is still in its own signal, and the stop closes it.
    disconnect(linkWatch);
    linkWatch = connect(pKernel->device(), &CommunicationDevice::lost, this, &PMagFieldClb::linkLost,
                        Qt::QueuedConnection);
    linkGone = false;
    disconnect(linkGoneWatch);
    linkGoneWatch = connect(pKernel->device(), &CommunicationDevice::lost, this, [this] { linkGone = true; });
    pKernel->runVistrel();
}

void PMagFieldClb::dropKernelConnections()
{
    // Only the calibration's own: other windows' ties to the kernel stand beside them.
    disconnect(pKernel, nullptr, this, nullptr);
}

bool PMagFieldClb::openLink()
{
    // A serial port settles with the event loop turning before it opens: the run may have
    // been left, or the calibration gone with its kernel, by the time the open returns. Then
    // nothing more is sent, and the link opened for nobody is closed again.
    const OwnedOpen open = openDeviceFor(pKernel, this);
    if (open == OwnedOpen::OwnerGone)
        return false;
    // A refused open leaves the link to the exchange that holds it: nothing is sent on it, and
    // it is not the calibration's to close.
    const bool refused = open == OwnedOpen::Refused;
    if ((status & IS_STARTED) && !refused)
        return true;
    dropKernelConnections();
    restoreOutputSettings();
    if (refused && (status & IS_STARTED)) {
        linkRefusal = pKernel->deviceErrorString();
        emit falseStart();
        reset();
    }
    if (!refused)
        pKernel->closeDevice();
    return false;
}

void PMagFieldClb::completeRunVistrel(bool ok)
{
    dropKernelConnections();
    if (!ok) {
        disconnect(linkWatch);
        disconnect(linkGoneWatch);
        // A device that did not confirm its output may stream all the same, and a link left
        // open holds it from every other command: the link goes.
        pKernel->closeDevice();
        restoreOutputSettings();
        emit falseStart();
        reset();
        return;
    }
    status = quint16((status & ~SUCCESS) | IS_STARTED | INIT_ALIGNMENT | STOP_REQUESTED | EXIT_REQUESTED);
    keptCount = 0;
    samplesCount = 0;
    recordsHeard = recordsOtherFormat = recordsIncomplete = 0;
    recordingRefusal.clear();
    awaitingBegset = true;
    PParam *params = pKernel->dataParams();
    samplesTarget = int(accumulationTime) * int(params->u16(ParamOffset::f_out));
    params->setRunDuration(int(accumulationTime) + kRecordingGraceSeconds);
    // Direct, and before the name is made: the data folder is made with it, and a failure in
    // the last write of the stop comes before the stop's signal.
    disconnect(recordingWatch);
    recordingWatch = connect(pKernel->data(), &PData::recordingFailed, this, &PMagFieldClb::recordingFailed);
    const QString name = prepareBinFileName();
    connect(pKernel, SIGNAL(completeRunStop(bool)), this, SLOT(completeRunStop(bool)));
    if (name.isEmpty()) {
        // A made-up name never replaces a file: the position takes nothing it could not record,
        // and ends as one that took no sample, with the reason.
        recordingRefusal = QCoreApplication::translate("PMagFieldClb",
                                                       "Every name for the position's recording is taken (%1 and %1-2 "
                                                       "to %1-%2): nothing was recorded.")
                               .arg(runFileNameTried, QString::number(kMaxNameSuffix));
        pKernel->setWriteData(false);
        stop();
        return;
    }
    pKernel->data()->recordBaseName = name;
    pKernel->setWriteData(true);
    connect(pKernel, SIGNAL(completeRunVistrel(P_Begset)), this, SLOT(completeRunVistrel(P_Begset)));
    connect(pKernel, SIGNAL(completeRunVistrel(P_Data)), this, SLOT(completeRunVistrel(P_Data)));
    connect(pKernel, SIGNAL(completeRunOtherKind(QByteArray)), this, SLOT(completeRunOtherKind(QByteArray)));
}

void PMagFieldClb::completeRunVistrel(P_Begset report)
{
    if (!awaitingBegset)
        return;
    positionReference.append(referenceAzimuth + bias);
    positionSamples.append(samplesCount);
    positionPitch0.append(report.pitch);
    positionRoll0.append(report.roll);
    positionBegsetMagX.append(report.magnetometers[0]);
    positionBegsetMagY.append(report.magnetometers[1]);
    positionBegsetMagZ.append(report.magnetometers[2]);
    positionUswList.append(report.usw);
    positionHasReport = true;
    awaitingBegset = false;
    status = quint16((status & ~INIT_ALIGNMENT) | DATA_ACCUMULATING);
    accumulationWatch->start(int(accumulationTime) * 1000);
}

void PMagFieldClb::completeRunVistrel(P_Data record)
{
    // Values calibrated before every slow-data slot had arrived are not the device's field, and a
    // record of another format holds no full output at all.
    ++recordsHeard;
    const int format = pKernel->dataParams()->outputDataFormat();
    const bool fullFormat = format == kFullOutputFormat;
    if (!fullFormat) {
        ++recordsOtherFormat;
        otherFormat = format;
    } else if (!record.wasComplete()) {
        ++recordsIncomplete;
    }
    if (fullFormat && record.wasComplete() && samplesCount < samplesTarget) {
        sampleHeading.append(record.heading);
        samplePitch.append(record.pitch);
        sampleRoll.append(record.roll);
        sampleMagX.append(record.magScaledAligned[0]);
        sampleMagY.append(record.magScaledAligned[1]);
        sampleMagZ.append(record.magScaledAligned[2]);
        if (!positionUswList.isEmpty())
            positionUswList.last() |= record.usw;
        ++samplesCount;
    }
    positionUsw = positionUswList.isEmpty() ? 0 : positionUswList.last();
    uswError = (positionUsw & ~kUswNoErrorBits) != 0;
    if (samplesCount >= samplesTarget || uswError) {
        samplesCount = samplesTarget;
        pKernel->writeDebugLog(QStringLiteral("PMagFieldClb::completeRunVistrel calls pKernel->runStop()"));
        pKernel->runStop();
    }
}

void PMagFieldClb::completeRunOtherKind(QByteArray package)
{
    // Not the run's kind, so the routing sets it aside before any record is decoded: without
    // counting it here, a device that answers in another format would look silent.
    ++recordsHeard;
    ++recordsOtherFormat;
    otherFormat = pKernel->otherKindFormat(package);
    otherIdentifier = quint8(package.at(3));
}

void PMagFieldClb::accumulationTimeUp()
{
    // Samples that come slowly still count up to the target; a position with none ends here,
    // where the operator would otherwise wait for nothing until Stop.
    if (samplesCount > 0 || !(status & DATA_ACCUMULATING) || !pKernel->data()->currentData.runFlag)
        return;
    pKernel->writeDebugLog(QStringLiteral("PMagFieldClb: no usable sample in the accumulation time"));
    pKernel->runStop();
}

void PMagFieldClb::linkLost()
{
    // Nothing more can come of the position: its output ends here rather than wait for a Stop
    // the operator would have to find. The stop cannot go out, so the run ends with it.
    if (!(status & STOP_REQUESTED) || !pKernel->data()->currentData.runFlag)
        return;
    pKernel->writeDebugLog(QStringLiteral("PMagFieldClb: the link closed during the output"));
    pKernel->runStop();
}

void PMagFieldClb::recordingFailed(const QString &message)
{
    if (!(status & STOP_REQUESTED))
        return;
    runNote = message;
}

void PMagFieldClb::completeRunStop(bool ok)
{
    // The stop did not go out and the output still runs: the connections stay, so the
    // operator can stop again.
    if (!ok && pKernel->data()->currentData.runFlag)
        return;
    accumulationWatch->stop();
    dropKernelConnections();
    disconnect(linkWatch);
    disconnect(linkGoneWatch);
    disconnect(recordingWatch);
    const bool linkLost = linkGone;
    pKernel->closeDevice();
    restoreOutputSettings();
    if (!ok) {
        // The output is over on this side with no stop sent: the link is gone, so nothing
        // more comes of the position, and nothing could take the result. The run ends as
        // exit() ends it; a run the operator had already left says nothing more.
        const bool wasStarted = status & IS_STARTED;
        reset();
        pKernel->dataParams()->setRunDuration(savedRunDuration);
        pKernel->data()->recordBaseName = savedRecordName;
        if (!wasStarted)
            return;
        // A link the device closed (or whose port failed) is said in the field tests' words;
        // otherwise the kernel's words for what became of the link follow. A recording that had
        // failed before stays told.
        QString why = QCoreApplication::translate("PMagFieldClb", "Calibration ended:");
        const QString cause = pKernel->withLinkFailure(QString()).trimmed();
        const QStringList more = {
            linkLost ? FieldTestFailure::runEndText(*pKernel, FieldTestFailure::RunEnd::LinkLost)
                     : QCoreApplication::translate("PMagFieldClb", "the device could not be stopped."),
            linkLost ? QString() : cause, runNote};
        for (const QString &m : more)
            if (!m.isEmpty())
                why += QLatin1Char(' ') + m;
        runNote = why;
        emit runEnded(why);
        return;
    }
    if (!(status & IS_STARTED))
        return;
    // The kernel gave up waiting for the report, and says so.
    reportMissing = awaitingBegset && !pKernel->runEndNote().isEmpty();
    if (reportMissing)
        runNote = unusedRecordsText();
    if (!awaitingBegset && !positionSamples.isEmpty())
        positionSamples.last() = samplesCount;
    status &= ~(INIT_ALIGNMENT | DATA_ACCUMULATING | STOP_REQUESTED);
    QTimer::singleShot(kCalculateDelayMs, this, SLOT(calculate()));
}

void PMagFieldClb::completeParamLoad(bool ok)
{
    dropKernelConnections();
    pKernel->closeDevice();
    emit paramLoadCompleted(ok);
}

// --- run files -------------------------------------------------------------------------------------------

QString PMagFieldClb::deviceFileName() const
{
    const PParam *params = pKernel->dataParams();
    QString device = params->text(ParamOffset::IDN, kDeviceNameLength);
    if (device.isEmpty())
        device = params->text(ParamOffset::Device_Name, kDeviceNameLength);
    return fileNameSafeText(device);
}

QString PMagFieldClb::prepareBinFileName()
{
    PData *data = pKernel->data();
    QString folder = data->getDataFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QDir().mkpath(folder);
    data->makeFileBaseName();

    QString name = folder + deviceFileName() + QStringLiteral("_MagField")
                   + (runStart.isValid() ? runStart : QDateTime::currentDateTime()).toString(QStringLiteral("_hhmmss"));
    switch (clbType) {
    case MagFieldClb2D:
        name += QStringLiteral("_2D");
        break;
    case MagFieldClb2D2T:
        name += QStringLiteral("_2D_2T_%1").arg(positionNumber);
        break;
    case MagFieldClb3D:
        name += QStringLiteral("_3D");
        break;
    case MagFieldClbZone3D:
        name += QStringLiteral("_Zone_3D_%1").arg(positionNumber);
        break;
    default:
        break;
    }
    // The recording overwrites a name a tool chose: two positions within one second, or a
    // rejected position taken again, get "-2", "-3", ... rather than another position's files;
    // with every one of them taken, the name is empty and nothing is recorded.
    runFileNameTried = name;
    runFileName = unusedBaseName(name);
    return runFileName;
}

QString PMagFieldClb::unusedBaseName(const QString &name)
{
    return unusedRecordBaseName(name, kMaxNameSuffix);
}
