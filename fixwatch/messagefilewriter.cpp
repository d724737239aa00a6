#include "fixwatch/messagefilewriter.h"

#include "support/pcommandtimeouts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace fixwatch {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString recordingFolderRefusal(const QString &folder)
{
    if (folder.isEmpty())
        return QCoreApplication::translate("MessageFileWriter", "no folder named");
    const QByteArray name = QFile::encodeName(folder);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return systemError(errno);
    if (!S_ISDIR(st.st_mode))
        return S_ISREG(st.st_mode) ? QCoreApplication::translate("MessageFileWriter", "it is a file, not a folder")
                                   : QCoreApplication::translate("MessageFileWriter", "it is not a folder");
    // Asked of the system, not read from the permission bits: a read-only file system refuses
    // even the superuser.
    if (::access(name.constData(), W_OK | X_OK) != 0)
        return systemError(errno);
    return QString();
}

bool makeRecordingFolder(const QString &folder, QString *why)
{
    QString refusal;
    if (!folder.isEmpty()) {
        const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        // Level by level, so that what stands in the way is named: a file where a folder should
        // be, or the level the system would not make.
        const QStringList levels = path.split(QLatin1Char('/'));
        QString made;
        for (int i = 0; i < levels.size() && refusal.isEmpty(); ++i) {
            made += (i == 0 ? QString() : QStringLiteral("/")) + levels.at(i);
            if (made.isEmpty())
                continue;
            const QFileInfo level(made);
            if (level.isDir())
                continue;
            if (level.exists() || level.isSymLink()) {
                // The folder itself is judged below.
                if (i + 1 < levels.size())
                    refusal = (level.isFile() ? QCoreApplication::translate("MessageFileWriter",
                                                                            "%1 is a file, not a folder")
                                              : QCoreApplication::translate("MessageFileWriter", "%1 is not a folder"))
                                  .arg(QDir::toNativeSeparators(made));
                continue;
            }
            if (::mkdir(QFile::encodeName(made).constData(), 0777) != 0 && errno != EEXIST)
                refusal = i + 1 < levels.size()
                              ? QCoreApplication::translate("MessageFileWriter", "cannot make %1: %2")
                                    .arg(QDir::toNativeSeparators(made), systemError(errno))
                              : systemError(errno);
        }
    }
    if (refusal.isEmpty())
        refusal = recordingFolderRefusal(folder);
    if (why)
        *why = refusal;
    return refusal.isEmpty();
}

MessageFileWriter::MessageFileWriter(const QString &extension, QObject *parent)
    : QObject(parent)
    , directory(QCoreApplication::applicationDirPath())
    , fileExtension(extension)
{
    flushTimer.setSingleShot(true);
    flushTimer.setInterval(flushIntervalMs);
    connect(&flushTimer, &QTimer::timeout, this, &MessageFileWriter::flushOnTimer);
    // A coarse timer may fire early by a twentieth of its interval.
    closeTimer.setSingleShot(true);
    closeTimer.setTimerType(Qt::PreciseTimer);
    connect(&closeTimer, &QTimer::timeout, this, &MessageFileWriter::stopRecordingAfter);
}

MessageFileWriter::~MessageFileWriter()
{
    // Derived members are gone here; only the recording file is ours to close. Whoever listens
    // for failures may be going away too, so a failure now is not announced.
    writePending(false);
    file.close();
}

void MessageFileWriter::setFlushBound(int ms)
{
    flushMs = PCommandTimeouts::cut(flushIntervalMs, ms);
    flushTimer.setInterval(flushMs);
}

bool MessageFileWriter::setWriteDirectory(const QString &path, QString *why)
{
    const QString refusal = recordingFolderRefusal(path);
    if (why)
        *why = refusal;
    if (!refusal.isEmpty())
        return false;
    directory = path;
    return true;
}

void MessageFileWriter::startRecording()
{
    closeTimer.stop();
    isRecording = true;
    writeStopped = false;
    createFailureSaid = false;
    failurePassed();
    // Resuming into a file that was moved or deleted while recording was off would send the
    // frames after it: the next frame starts a file in the folder instead.
    if (file.isOpen() && !fileStillAtItsName())
        closeFiles();
}

void MessageFileWriter::stopRecording()
{
    isRecording = false;
    // A file left open for a late frame still holds every frame received so far.
    writePending();
    const qint64 quiet = lastMessageTime.isValid() ? lastMessageTime.elapsed() : closeDelayMs + 1;
    if (quiet > closeDelayMs)
        closeFiles();
    else if (file.isOpen())
        // A line that stays quiet brings no frame to close the file.
        closeTimer.start(int(closeDelayMs - quiet) + 1);
}

void MessageFileWriter::stopRecordingNow()
{
    isRecording = false;
    closeFiles();
}

void MessageFileWriter::stopRecordingAfter()
{
    closeFiles();
}

void MessageFileWriter::closeFiles()
{
    writePending();
    flushTimer.stop();
    closeTimer.stop();
    file.close();
}

void MessageFileWriter::flushOnTimer()
{
    writePending();
}

void MessageFileWriter::fail(const QString &message)
{
    error = message;
    failureHolds = true;
    emit writeFailed(message);
}

void MessageFileWriter::failurePassed()
{
    if (!failureHolds)
        return;
    failureHolds = false;
    emit failureOver();
}

bool MessageFileWriter::fileStillAtItsName() const
{
    struct stat st;
    return ::stat(QFile::encodeName(file.fileName()).constData(), &st) == 0 && quint64(st.st_dev) == fileDevice
           && quint64(st.st_ino) == fileInode;
}

bool MessageFileWriter::openNewFile(bool report)
{
    // Names have a resolution of one second; a second file within the same second gets a
    // number rather than replacing the first.
    const QString stem = directory + QLatin1Char('/')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss"));
    QString name = stem + fileExtension;
    for (int n = 1; QFileInfo::exists(name) && n < 1000; ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + fileExtension;
    file.setFileName(name);
    // Unbuffered: the frames are gathered here, and a batch goes to the disk in one write whose
    // result tells exactly how much of it landed. NewOnly, so an existing recording is never
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        // The next frame tries again, so the folder is used as soon as it is back; the failure
        // is said once, not at every frame of a busy receiver.
        if (report && !createFailureSaid) {
            createFailureSaid = true;
            fail(tr("Cannot create %1: %2").arg(QDir::toNativeSeparators(name), file.errorString()));
        }
        return false;
    }
    createFailureSaid = false;
    if (report)
        failurePassed();
    struct stat st;
    if (::fstat(file.handle(), &st) == 0) {
        fileDevice = quint64(st.st_dev);
        fileInode = quint64(st.st_ino);
    }
    fileSize = 0;
    return true;
}

bool MessageFileWriter::writePending(bool report)
{
    if (pending.isEmpty() || !file.isOpen()) {
        pending.truncate(0);
        pendingFrameEnds.clear();
        return true;
    }
    flushTimer.stop();
    // The frames gathered since the last batch go where the file's name is now: a file moved
    // or deleted meanwhile gets no more of them (the frames it holds stay as they are).
    if (!fileStillAtItsName()) {
        file.close();
        if (!openNewFile(report)) {
            pending.truncate(0);
            pendingFrameEnds.clear();
            return false;
        }
    }
    const qint64 size = pending.size();
    qint64 written = file.write(pending);
    // A write that lands in part sets no error; the next one for the rest says what stopped it
    // (a full disk, a file too large).
    while (written > 0 && written < size) {
        const qint64 more = file.write(pending.constData() + written, size - written);
        if (more <= 0)
            break;
        written += more;
    }
    if (written == size) {
        fileSize += written;
        pending.truncate(0);
        pendingFrameEnds.clear();
        return true;
    }
    const QString cause = file.error() == QFileDevice::NoError ? QString() : file.errorString();
    QString reason = cause;
    if (written > 0 || cause.isEmpty()) {
        reason = tr("only %1 of %2 bytes could be written").arg(qMax<qint64>(written, 0)).arg(size);
        if (!cause.isEmpty())
            reason += QStringLiteral(": ") + cause;
    }
    const QString name = QDir::toNativeSeparators(file.fileName());
    // The file keeps whole frames only: what landed of a frame written in part is cut off again.
    qint64 whole = 0;
    for (const int end : std::as_const(pendingFrameEnds)) {
        if (end > written)
            break;
        whole = end;
    }
    file.resize(fileSize + whole);
    pending.truncate(0);
    pendingFrameEnds.clear();
    file.close();
    // After a failed write the file ends at its last whole frame: a later frame appended
    // after the gap would read as if none were missing.
    writeStopped = true;
    if (report)
        fail(tr("Recording stopped: %1 cannot be written: %2").arg(name, reason));
    return false;
}

void MessageFileWriter::writeMessage(const QByteArray &frame)
{
    if (isRecording) {
        if (!writeStopped && (file.isOpen() || openNewFile())) {
            if (pending.isEmpty()) {
                pendingSince.start();
                flushTimer.start();
            }
            pending.append(frame);
            pendingFrameEnds.append(int(pending.size()));
            // The timer needs the event loop; a long run of frames without a pause for events
            // writes out here instead.
            if (pending.size() >= flushSize || pendingSince.elapsed() >= flushMs)
                writePending();
        }
    } else if (file.isOpen()) {
        closeFiles();
    }
    lastMessageTime.start();
}

} // namespace fixwatch
