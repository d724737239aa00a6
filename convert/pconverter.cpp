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
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QSet>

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
    const QString suffix = QFileInfo(name).suffix();
    switch (m_mode) {
    case cmReport:
        return suffix == QLatin1String("bin") || suffix == QLatin1String("dat") || suffix == QLatin1String("rdt");
    case cmAdcToClbReport:
    case cmRawImuData:
    case cmImrData:
    case cmDmrData:
        return suffix == QLatin1String("bin");
    case cmLogDataToBinFile:
    case cmCombineRawImuAndGps:
        return true;
    default:
        return false;
    }
}

QStringList PConverter::plannedOutputs(const QString &name) const
{
    const QString base = filePathWithoutSuffix(name);
    switch (m_mode) {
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

void PConverter::run()
{
    bool result = true;
    const QStringList files = m_files;
    // Every file the request reads, by the file its name ends at: a link or a linked folder
    // must not let an output replace one of them.
    QSet<QString> inputs;
    for (const QString &f : files) {
        inputs.insert(sameFileKey(f));
        // A recording's parameter file (or stored parameter frame) beside it is read too.
        if (m_mode != cmLogDataToBinFile && m_mode != cmCombineRawImuAndGps) {
            const QString base = filePathWithoutSuffix(f);
            inputs.insert(sameFileKey(base + QStringLiteral(".prm")));
            inputs.insert(sameFileKey(base + QStringLiteral(".rpm")));
        }
    }
    // The GNSS log of a combination is an input too: its ".gps" output must never replace it.
    if (m_mode == cmCombineRawImuAndGps)
        inputs.insert(sameFileKey(m_gnssFileName));
    if (m_mode == cmLogDataToBinFile)
        inputs.insert(sameFileKey(m_parameterFileName));

    // Every file is checked before the first is converted, so that nothing is opened for
    // writing while a clash further down the list is still unknown.
    QStringList accepted;
    QSet<QString> claimed;
    for (const QString &name : files) {
        QString refusal;
        const QStringList outputs = plannedOutputs(name);
        if (!acceptsSuffix(name))
            refusal = tr("%1: this conversion does not take files of this kind.").arg(name);
        else if (!isPlainFile(name))
            refusal = plainFileRefusal(name);
        else if (m_mode == cmCombineRawImuAndGps && !isPlainFile(m_gnssFileName))
            refusal = plainFileRefusal(m_gnssFileName);
        // A made-up name never replaces an input, nor what an earlier input is to become.
        for (const QString &out : outputs) {
            if (!refusal.isEmpty())
                break;
            const QString o = sameFileKey(out);
            if (inputs.contains(o))
                refusal = tr("%1: its output %2 would replace an input file.").arg(name, out);
            else if (claimed.contains(o))
                refusal = tr("%1: its output %2 is written by another file of this request.").arg(name, out);
        }
        if (!refusal.isEmpty()) {
            fail(refusal);
            result = false;
            continue;
        }
        for (const QString &out : outputs)
            claimed.insert(sameFileKey(out));
        accepted << name;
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
    const QString suffix = QFileInfo(name).suffix();
    m_currentFile = name;
    switch (m_mode) {
    case cmReport:
        if (suffix == QLatin1String("bin"))
            return convertBinToTxt(name);
        if (suffix == QLatin1String("dat"))
            return convertDatToTxt(name);
        if (suffix == QLatin1String("rdt"))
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
