// Raw device log to record file: the log is fed in 200-byte chunks to a private kernel that
// splits, recognises, decodes and records it as a live run would, under a temporary base name
// beside the log. Only when the run wrote a record file with records are its files renamed
// to {base}_Converted.*; otherwise, on cancel or on a write error, they are removed. Earlier
// files of those names stay until every new one is in place.
#include "convert/pconverter.h"

#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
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

// One made file and the name it takes; aside: where the earlier file of that name waits
// until the new one is in place (empty when there was none).
struct Placement
{
    QString made;
    QString target;
    QString aside;
};

// Puts every made file in place of its name. The earlier files of those names are set aside
// first and go only once every new file is in place; a step that fails takes the new files
// out again and puts the earlier ones back, so that the folder is as it was. failedName and
// error say which name failed and why.
bool putInPlace(const QList<Placement> &files, QString &failedName, QString &error)
{
    for (const Placement &p : files) {
        const QFileInfo t(p.target);
        if (t.exists() && !t.isFile() && !t.isSymLink()) {
            failedName = p.target;
            error = PConverter::tr("it is not a file");
            return false;
        }
    }
    int aside = 0;
    int placed = 0;
    bool ok = true;
    for (; ok && aside < files.size(); ++aside) {
        const Placement &p = files[aside];
        QFile earlier(p.target);
        if (!p.aside.isEmpty() && !earlier.rename(p.aside)) {
            failedName = p.target;
            error = earlier.errorString();
            ok = false;
            break;
        }
    }
    for (; ok && placed < files.size(); ++placed) {
        QFile file(files[placed].made);
        if (!file.rename(files[placed].target)) {
            failedName = files[placed].target;
            error = file.errorString();
            ok = false;
            break;
        }
    }
    if (ok) {
        for (const Placement &p : files)
            if (!p.aside.isEmpty())
                QFile::remove(p.aside);
        return true;
    }
    for (int i = 0; i < placed; ++i)
        QFile::rename(files[i].target, files[i].made);
    for (int i = 0; i < aside; ++i)
        if (!files[i].aside.isEmpty())
            QFile::rename(files[i].aside, files[i].target);
    return false;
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
    const bool loaded = hasFileSuffix(parameterFileName, QLatin1String("flash"))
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
    if (cancelled) {
        // Closed here, before the end of the run would force them to the disk as it does for
        // a recording that is kept: a cancel throws them away.
        data->rawPacketFile.close();
        data->recordFile.close();
        data->adcRecordFile.close();
    }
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
    QList<Placement> files;
    for (const QString &f : made) {
        const QString ending = f.mid(tempBase.size());
        const QString target = finalBase + ending;
        const QFileInfo t(target);
        // Beside the temporary files, under a name none of them has.
        const QString aside = t.exists() || t.isSymLink() ? tempBase + QStringLiteral("-earlier") + ending : QString();
        files.append(Placement{f, target, aside});
    }
    QString failedName, error;
    if (!putInPlace(files, failedName, error)) {
        removeAll(filesOfBase(tempBase));
        fail(tr("%1: cannot write %2: %3").arg(logFileName, failedName, error));
        return false;
    }
    return true;
}
