#include "fixwatch/messagefilewriter.h"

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
}

MessageFileWriter::~MessageFileWriter()
{
    // Derived members are gone here; only the recording file is ours to close.
    file.close();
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
    if (!lastMessageTime.isValid() || lastMessageTime.elapsed() > closeDelayMs)
        closeFiles();
}

void MessageFileWriter::stopRecordingAfter()
{
    closeFiles();
}

void MessageFileWriter::closeFiles()
{
    file.close();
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
    // Unbuffered, so every frame reaches the disk as it is written and a failed write is seen
    // at once; NewOnly, so an existing recording is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        fail(tr("Cannot create %1: %2").arg(QDir::toNativeSeparators(name), file.errorString()));
        return false;
    }
    return true;
}

void MessageFileWriter::writeMessage(const QByteArray &frame)
{
    if (isRecording) {
        // After a failed write the file ends at its last whole frame: a later frame appended
        // after the gap would read as if none were missing.
        if (!writeStopped && (file.isOpen() || openNewFile())) {
            const qint64 before = file.size();
            const qint64 written = file.write(frame);
            if (written != frame.size()) {
                // A short write sets no error text of its own.
                const QString reason = written >= 0 && file.error() == QFileDevice::NoError
                                           ? tr("only %1 of %2 bytes could be written").arg(written).arg(frame.size())
                                           : file.errorString();
                const QString name = QDir::toNativeSeparators(file.fileName());
                // The file keeps whole frames only: a frame written in part is cut off again.
                file.resize(before);
                closeFiles();
                writeStopped = true;
                fail(tr("Recording stopped: %1 cannot be written: %2").arg(name, reason));
            }
        }
    } else if (file.isOpen()) {
        closeFiles();
    }
    lastMessageTime.start();
}

} // namespace fixwatch
