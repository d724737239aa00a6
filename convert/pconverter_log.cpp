// Raw device log to record file: the log is fed in 200-byte chunks to a private kernel that
// splits, recognises, decodes and records it as a live run would, under a temporary base name
// beside the log. Only when the run wrote a record file with records are its files renamed
// to {base}_Converted.*; otherwise, on cancel or on a write error, they are removed.
#include "convert/pconverter.h"

#include "decoding/pdata.h"
#include "kernel/pkernelrawdatareader.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>

namespace {

constexpr int kChunkSize = 200;

// The files a recording under base made: base + "." + any extension.
QStringList filesOfBase(const QString &base)
{
    const QFileInfo fi(base);
    QStringList names;
    const QStringList entries = QDir(fi.absolutePath()).entryList({fi.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &e : entries)
        names.append(fi.absolutePath() + QLatin1Char('/') + e);
    return names;
}

void removeAll(const QStringList &files)
{
    for (const QString &f : files)
        QFile::remove(f);
}

} // namespace

bool PConverter::convertLogFileToBin(const QString &parameterFileName, const QString &logFileName)
{
    const QFileInfo fi(logFileName);
    const QString finalBase = QStringLiteral("%1/%2_Converted").arg(fi.absolutePath(), fi.completeBaseName());
    const QString tempBase = QStringLiteral("%1/.%2_Converted-%3")
                                 .arg(fi.absolutePath(), fi.completeBaseName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

    PKernelRawDataReader reader;
    PParam *params = reader.dataParams();
    PData *data = reader.data();
    if (!m_programArea.isEmpty())
        params->setBytes(kProgramAreaStart, m_programArea);
    // A stored parameter-block frame is offered beside the parameter files: it is read as one.
    const bool loaded = QFileInfo(parameterFileName).suffix() == QLatin1String("flash")
                            ? params->loadFlash(parameterFileName)
                            : params->load(parameterFileName, false);
    if (!loaded) {
        fail(tr("%1: the parameter file %2 cannot be read.").arg(logFileName, parameterFileName));
        return false;
    }
    data->curParamChanged();
    data->resetData();
    data->recordBaseName = tempBase;
    data->currentData.runFlag = 1;
    params->setU8(ParamOffset::allowDataSaving, 1);
    params->setU8(ParamOffset::writeData, 1);
    params->setI32(ParamOffset::runDuration, -1);

    QFile log(logFileName);
    if (!log.open(QIODevice::ReadOnly)) {
        fail(tr("%1: cannot open: %2").arg(logFileName, log.errorString()));
        return false;
    }
    // The recorder's own sentence says which file failed and why; the end of the run below
    // clears its failed state, so the first sentence is kept as it comes.
    QString recordingFailure;
    const QMetaObject::Connection keepFailure = connect(data, &PData::recordingFailed, this,
            [&recordingFailure](const QString &message) {
                if (recordingFailure.isEmpty())
                    recordingFailure = message;
            },
            Qt::DirectConnection);

    startProgress(log.size() / kChunkSize);
    emitFileStatus(log);
    bool cancelled = false;
    bool readError = false;
    for (;;) {
        if (isCancelled()) {
            cancelled = true;
            break;
        }
        const QByteArray chunk = log.read(kChunkSize);
        readError = log.error() != QFileDevice::NoError;
        reader.pushRawData(chunk);
        stepProgress();
        if (chunk.isEmpty() || readError)
            break;
    }
    endProgress();
    data->terminate();
    disconnect(keepFailure);

    const QStringList made = filesOfBase(tempBase);
    const QString bin = tempBase + QStringLiteral(".bin");
    const qint64 headerSize = data->begset() ? data->begset()->recordSize() : 0;
    QString reason;
    if (cancelled)
        reason = tr("%1: the conversion was cancelled.").arg(logFileName);
    else if (readError)
        reason = tr("%1: cannot read: %2").arg(logFileName, log.errorString());
    else if (data->currentData.packetCount == 0)
        reason = tr("%1: no package of a known output data format was found.").arg(logFileName);
    else if (!recordingFailure.isEmpty())
        // Named by the file it was to become: the temporary name is never seen.
        reason = tr("%1: %2").arg(logFileName, recordingFailure.replace(QDir::toNativeSeparators(tempBase),
                                                                        QDir::toNativeSeparators(finalBase)));
    else if (!QFileInfo::exists(bin) || QFileInfo(bin).size() <= headerSize)
        reason = tr("%1: no record was written.").arg(logFileName);
    if (!reason.isEmpty()) {
        removeAll(made);
        fail(reason);
        return false;
    }
    for (const QString &f : made) {
        const QString target = finalBase + f.mid(tempBase.size());
        QFile::remove(target);
        QFile file(f);
        if (!file.rename(target)) {
            removeAll(filesOfBase(tempBase));
            fail(tr("%1: cannot write %2: %3").arg(logFileName, target, file.errorString()));
            return false;
        }
    }
    return true;
}
