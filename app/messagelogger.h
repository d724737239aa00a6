#ifndef MESSAGELOGGER_H
#define MESSAGELOGGER_H

#include <QFile>
#include <QObject>

// Kept for its place at start-up: it installs no message handler, so Qt's own handling of its
// diagnostics stays and no message log is written.
class MessageLogger : public QObject
{
    Q_OBJECT
public:
    explicit MessageLogger(QObject *parent = nullptr);
    virtual void start();
    // Puts Qt's default message handler back.
    virtual void stop();

private:
    QFile m_file;
};

#endif
