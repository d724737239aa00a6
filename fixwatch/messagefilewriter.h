#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

namespace fixwatch {

// Why the folder cannot take recording files, as a sentence for the operator ("Permission
// denied", "it is a file, not a folder"); empty when it can.
QString recordingFolderRefusal(const QString &folder);
// Makes the folder with every level missing above it, then asks recordingFolderRefusal; on
// false *why, when given, says what stood in the way.
bool makeRecordingFolder(const QString &folder, QString *why);

// The recording of one receiver family: while recording is on, every frame handed in is
// appended to the family's current file, which its first frame creates. Shared by the three
// family writers, which differ only in their extension and view interface.
//
// Frames are gathered in memory and written out together, so that a busy receiver costs one
// write a batch instead of one a frame. A frame reaches the file within flushIntervalMs; stop,
// close and destruction write out everything gathered first.
//
// A file is written only while it is still the file at its name: one moved or deleted since it
// was opened (looked at before each batch and when recording resumes into it) is left alone,
// and the frames go into a new file in the folder.
class MessageFileWriter : public QObject
{
    Q_OBJECT
public:
    ~MessageFileWriter() override;

    // Refuses a folder that is missing or cannot take files; *why, when given, says why.
    bool setWriteDirectory(const QString &path, QString *why = nullptr);
    void startRecording();
    void stopRecording();
    // Recording off, the file closed now: the line is closed, so no late frame will come, and
    // the next recording makes a new file.
    void stopRecordingNow();

    QString writeDirectory() const { return directory; }
    bool recording() const { return isRecording; }
    bool fileIsOpen() const { return file.isOpen(); }
    QString fileName() const { return file.fileName(); }
    // What went wrong with the last file that could not be made or written; empty when none.
    QString lastError() const { return error; }
    // The longest a frame waits in memory, cut below flushIntervalMs (0: flushIntervalMs).
    void setFlushBound(int ms);

    // After stopRecording, a family whose last frame is younger than this keeps its file open
    // until its next frame, or until this long after its last frame, whichever comes first.
    static constexpr qint64 closeDelayMs = 2000;
    // The longest a frame waits in memory before it is written to the file.
    static constexpr int flushIntervalMs = 200;
    // Gathered frames are written out at once when they reach this size.
    static constexpr int flushSize = 256 * 1024;

signals:
    // A file could not be created or frames could not be written whole; the text says which.
    // A failed write ends the recording into files until the next startRecording; a file that
    // cannot be created is tried again at the next frame. Each is said once.
    void writeFailed(const QString &message);
    // The failure said last no longer holds: a file was made again, or recording was started
    // anew.
    void failureOver();

protected:
    MessageFileWriter(const QString &extension, QObject *parent);

    void writeMessage(const QByteArray &frame);
    // Writes out the gathered frames, then closes the recording file.
    virtual void closeFiles();

    QFile file;
    QString directory;
    bool isRecording = false;
    QElapsedTimer lastMessageTime;

private slots:
    void stopRecordingAfter();
    void flushOnTimer();

private:
    bool openNewFile(bool report = true);
    // Whether the open file is still the one its name names (not moved, deleted or replaced).
    bool fileStillAtItsName() const;
    // Writes the gathered frames to the file in one piece. On a failed or short write the file
    // is cut back to its last whole frame, closed, and the recording stops; the failure is
    // said when report is set. False when the write failed.
    bool writePending(bool report = true);
    void fail(const QString &message);
    // Says that the failure said last has passed, if one was said.
    void failurePassed();

    const QString fileExtension;
    QString error;
    bool writeStopped = false;
    // A failure to create a file has been said, and no file has been made since.
    bool createFailureSaid = false;
    // A failure has been said, and neither a file has been made nor recording started since.
    bool failureHolds = false;

    QByteArray pending;
    // End of each gathered frame within pending, so that a short write keeps whole frames.
    QList<int> pendingFrameEnds;
    // Bytes of the current file known to be written.
    qint64 fileSize = 0;
    QElapsedTimer pendingSince;
    int flushMs = flushIntervalMs;
    QTimer flushTimer;
    // Ends the closing state of a quiet line.
    QTimer closeTimer;
    // The open file's device and inode.
    quint64 fileDevice = 0;
    quint64 fileInode = 0;
};

} // namespace fixwatch
