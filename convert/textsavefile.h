#ifndef TEXTSAVEFILE_H
#define TEXTSAVEFILE_H

#include <QtCore/QByteArray>
#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <memory>

// A text output that appears whole or not at all. It writes through its own buffer to an
// unbuffered QSaveFile, so every failed write is seen where it happens (a buffered save file
// can commit a file that a full disk cut short), and commits only when told to.
class TextSaveFile
{
public:
    explicit TextSaveFile(const QString &fileName);
    ~TextSaveFile();

    bool open();
    // Appends text; the buffer goes to the file when it grows past its size. False once any
    // write failed.
    bool write(const QString &text);
    bool commit();
    // Gives the output up: the temporary file goes at once, and what was written is never
    // forced to the disk. Also done by the destructor of an output not committed.
    void cancel();
    bool hasFailed() const { return m_failed; }
    QString fileName() const { return m_fileName; }
    QString errorString() const { return m_error; }

private:
    bool flush();

    QString m_fileName;
    // Null once given up: a QSaveFile removes its temporary file only when destroyed.
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_buffer;
    QString m_error;
    bool m_failed = false;
};

#endif // TEXTSAVEFILE_H
