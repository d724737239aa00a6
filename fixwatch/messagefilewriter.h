#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>

namespace fixwatch {

// The recording of one receiver family: while recording is on, every frame handed in is
// appended to the family's current file, which its first frame creates. Shared by the three
// family writers, which differ only in their extension and view interface.
class MessageFileWriter : public QObject
{
    Q_OBJECT
public:
    ~MessageFileWriter() override;

    bool setWriteDirectory(const QString &path);
    void startRecording();
    void stopRecording();

    QString writeDirectory() const { return directory; }
    bool recording() const { return isRecording; }
    bool fileIsOpen() const { return file.isOpen(); }
    QString fileName() const { return file.fileName(); }
    // What went wrong with the last file that could not be made or written; empty when none.
    QString lastError() const { return error; }

    // After stopRecording, a family whose last frame is younger than this keeps its file open
    // until its next frame.
    static constexpr qint64 closeDelayMs = 2000;

signals:
    // A file could not be created or a frame could not be written whole; the text says which.
    // A failed write ends the recording into files until the next startRecording; it is said
    // once.
    void writeFailed(const QString &message);

protected:
    MessageFileWriter(const QString &extension, QObject *parent);

    void writeMessage(const QByteArray &frame);
    virtual void closeFiles();

    QFile file;
    QString directory;
    bool isRecording = false;
    QElapsedTimer lastMessageTime;

private slots:
    void stopRecordingAfter();

private:
    bool openNewFile();
    void fail(const QString &message);

    const QString fileExtension;
    QString error;
    bool writeStopped = false;
};

} // namespace fixwatch
