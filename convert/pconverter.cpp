// PConverter: the request, the thread body with its dispatch by mode and suffix, the refusal
// of outputs that would overwrite, the status text and the progress signals. The per-file
// conversions live in pconverter_*.cpp.
#include "convert/pconverter.h"

#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/plainfile.h"

#include <QtCore/QDir>
#include <QtCore/QFileDevice>
#include <QtCore/QMutexLocker>

#include <limits>

namespace {

constexpr int kStatusNameMax = 50;
constexpr int kProgressIntervalMs = 50;
// Below the GUI and link threads. Not QThread::IdlePriority: on Linux that is SCHED_IDLE, which
// gets no time at all while anything else keeps the processors busy (a live run, a build),
// where the idle class of other systems still gets its share now and then.
constexpr QThread::Priority kConverterPriority = QThread::LowestPriority;

int clampToInt(qint64 v)
{
    return int(qBound(qint64(0), v, qint64(std::numeric_limits<int>::max())));
}

} // namespace

PConverter::PConverter(PKernel *kernel, QObject *parent)
    : QThread(parent), m_kernel(kernel)
{
}

PConverter::~PConverter()
{
    // Only the record or chunk in hand is finished: its conversion then drops its output.
    cancel();
    wait();
}

void PConverter::convertFiles(const QStringList &files, quint8 programTypeCode, int mode)
{
    m_files = files;
    m_programTypeCode = programTypeCode;
    m_mode = mode;
    start(kConverterPriority);
}

void PConverter::convertLogDataToBinFile(const QString &parameterFileName, const QStringList &files,
                                         PParam *settings, int mode)
{
    m_files = files;
    m_parameterFileName = parameterFileName;
    // The settings record belongs to the kernel's thread: what the conversion needs of it is
    // copied here, before the converter's thread starts.
    m_programArea = settings ? settings->bytes(kProgramAreaStart, kProgramAreaBytes) : QByteArray();
    m_programTypeCode = settings ? settings->u8(ParamOffset::programType) : 0;
    m_mode = mode;
    start(kConverterPriority);
}

void PConverter::combineRawImuAndGpsData(const QString &insFile, const QString &gnssFile, bool includeWheelData)
{
    m_files = QStringList{insFile};
    m_gnssFileName = gnssFile;
    m_includeWheelData = includeWheelData;
    m_mode = cmCombineRawImuAndGps;
    start(kConverterPriority);
}

void PConverter::cancel()
{
    m_cancelled.store(true);
}

QStringList PConverter::errors() const
{
    QMutexLocker lock(&m_errorsMutex);
    return m_errors;
}

void PConverter::fail(const QString &reason)
{
    QMutexLocker lock(&m_errorsMutex);
    m_errors.append(reason);
}

QStringList PConverter::notices() const
{
    QMutexLocker lock(&m_errorsMutex);
    return m_notices;
}

void PConverter::notice(const QString &text)
{
    QMutexLocker lock(&m_errorsMutex);
    m_notices.append(text);
}

int PConverter::progressIntervalMs()
{
    return kProgressIntervalMs;
}

QString PConverter::shortStatusName(const QString &name)
{
    if (name.size() <= kStatusNameMax)
        return name;
    return name.left(12) + QStringLiteral("...") + name.right(38);
}

void PConverter::emitFileStatus(const QFileDevice &file)
{
    emit statusChanged(shortStatusName(file.fileName()));
}

void PConverter::startProgress(qint64 total)
{
    m_total = total;
    m_position = 0;
    m_positionSent = -1;
    m_progressClock.start();
}

// A signal per record would flood the receiving thread's queue with hundreds of thousands of
// events: the first goes at once, then one at most every interval, and endProgress sends the last.
void PConverter::stepProgress()
{
    ++m_position;
    if (m_position == 1 || m_progressClock.elapsed() >= kProgressIntervalMs) {
        m_progressClock.restart();
        m_positionSent = m_position;
        emit positionChanged(clampToInt(m_position), clampToInt(m_total));
    }
}

void PConverter::endProgress()
{
    if (m_position > 0 && m_positionSent != m_position) {
        m_positionSent = m_position;
        emit positionChanged(clampToInt(m_position), clampToInt(m_total));
    }
}

bool PConverter::acceptsSuffix(const QString &name) const
{
    switch (m_mode) {
    case cmReport:
        return hasFileSuffix(name, QLatin1String("bin")) || hasFileSuffix(name, QLatin1String("dat"))
            || hasFileSuffix(name, QLatin1String("rdt"));
    case cmAdcToClbReport:
    case cmRawImuData:
    case cmImrData:
    case cmDmrData:
        return hasFileSuffix(name, QLatin1String("bin"));
    case cmLogDataToBinFile:
    case cmCombineRawImuAndGps:
        return true;
    default:
        return false;
    }
}

QStringList PConverter::plannedOutputs(int mode, const QString &name)
{
    const QString base = filePathWithoutSuffix(name);
    switch (mode) {
    case cmReport:
    case cmAdcToClbReport:
        return {base + QStringLiteral(".txt")};
    case cmRawImuData:
        return {base + QStringLiteral(".imu")};
    case cmImrData:
        return {base + QStringLiteral(".imr")};
    case cmDmrData:
        return {base + QStringLiteral(".dmr")};
    case cmCombineRawImuAndGps:
        return {base + QStringLiteral(".gps")};
    case cmLogDataToBinFile:
        return {base + QStringLiteral("_Converted.bin"), base + QStringLiteral("_Converted.prm")};
    default:
        return {};
    }
}

QList<ConversionFiles> PConverter::requestFiles(int mode, const QStringList &files, const QString &parameterFileName,
                                                const QString &gnssFileName)
{
    QList<ConversionFiles> request;
    FolderNames folders;
    for (const QString &name : files) {
        ConversionFiles f{name, {name}, plannedOutputs(mode, name)};
        switch (mode) {
        case cmLogDataToBinFile:
            f.reads << parameterFileName;
            break;
        case cmCombineRawImuAndGps:
            // The INS file's parameters are read before the combination starts.
            f.reads << folders.fileBeside(name, QLatin1String("prm")) << gnssFileName;
            break;
        default:
            // A recording's parameter file (or stored parameter frame) beside it.
            f.reads << folders.fileBeside(name, QLatin1String("prm")) << folders.fileBeside(name, QLatin1String("rpm"));
            break;
        }
        request << f;
    }
    return request;
}

void PConverter::run()
{
    bool result = true;
    QStringList accepted;
    for (const QString &name : m_files) {
        QString refusal;
        if (!acceptsSuffix(name))
            refusal = tr("%1: this conversion does not take files of this kind.").arg(name);
        else if (!isPlainFile(name))
            refusal = plainFileRefusal(name);
        else if (m_mode == cmCombineRawImuAndGps && !isPlainFile(m_gnssFileName))
            refusal = plainFileRefusal(m_gnssFileName);
        if (refusal.isEmpty()) {
            accepted << name;
        } else {
            fail(refusal);
            result = false;
        }
    }
    // Every file is checked before the first is converted: an output that would replace an
    // input, or that another file of the request writes too, refuses the whole request, so
    // that nothing is opened for writing while a clash further down the list is still unknown.
    // A file refused above writes nothing, but what the operator named is not replaced either.
    QList<ConversionFiles> request = requestFiles(m_mode, m_files, m_parameterFileName, m_gnssFileName);
    for (ConversionFiles &f : request)
        if (!accepted.contains(f.source))
            f.writes.clear();
    const OutputClash clash = findOutputClash(request);
    if (clash.isClash()) {
        fail(clash.reason());
        emit finished(false);
        return;
    }

    for (const QString &name : accepted) {
        if (isCancelled()) {
            fail(tr("The conversion was cancelled."));
            result = false;
            break;
        }
        if (!convertFile(name))
            result = false;
    }
    emit finished(result);
}

bool PConverter::convertFile(const QString &name)
{
    m_currentFile = name;
    switch (m_mode) {
    case cmReport:
        if (hasFileSuffix(name, QLatin1String("bin")))
            return convertBinToTxt(name);
        if (hasFileSuffix(name, QLatin1String("dat")))
            return convertDatToTxt(name);
        if (hasFileSuffix(name, QLatin1String("rdt")))
            return convertRdtToTxt(name);
        break;
    case cmAdcToClbReport:
        return convertBinToClbReport(name);
    case cmLogDataToBinFile:
        return convertLogFileToBin(m_parameterFileName, name);
    case cmRawImuData:
        return convertBinToImu(name);
    case cmImrData:
        return convertBinToImr(name);
    case cmDmrData:
        return convertBinToDmr(name);
    case cmCombineRawImuAndGps:
        return combineInsAndGnssFiles(name, m_gnssFileName, m_includeWheelData);
    default:
        break;
    }
    fail(tr("%1: this conversion is not available.").arg(name));
    return false;
}
