#include "fixwatch/messagefilewriter.h"

#include "support/pcommandtimeouts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace fixwatch {

MessageFileWriter::MessageFileWriter(const QString &extension, QObject *parent)
    : QObject(parent)
    , directory(QCoreApplication::applicationDirPath())
    , fileExtension(extension)
{
    flushTimer.setSingleShot(true);
    flushTimer.setInterval(flushIntervalMs);
    connect(&flushTimer, &QTimer::timeout, this, &MessageFileWriter::flushOnTimer);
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

bool MessageFileWriter::setWriteDirectory(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    directory = path;
    return true;
}

void MessageFileWriter::startRecording()
{
    isRecording = true;
    writeStopped = false;
}

void MessageFileWriter::stopRecording()
{
    isRecording = false;
    // A file left open for a late frame still holds every frame received so far.
    writePending();
    if (!lastMessageTime.isValid() || lastMessageTime.elapsed() > closeDelayMs)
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
    file.close();
}

void MessageFileWriter::flushOnTimer()
{
    writePending();
}

void MessageFileWriter::fail(const QString &message)
{
    error = message;
    emit writeFailed(message);
}

bool MessageFileWriter::openNewFile()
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
        fail(tr("Cannot create %1: %2").arg(QDir::toNativeSeparators(name), file.errorString()));
        return false;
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
    const qint64 size = pending.size();
    const qint64 written = file.write(pending);
    if (written == size) {
        fileSize += written;
        pending.truncate(0);
        pendingFrameEnds.clear();
        return true;
    }
    // A short write sets no error text of its own.
    const QString reason = written >= 0 && file.error() == QFileDevice::NoError
                               ? tr("only %1 of %2 bytes could be written").arg(written).arg(size)
                               : file.errorString();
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
