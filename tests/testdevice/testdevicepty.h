#ifndef TESTDEVICEPTY_H
#define TESTDEVICEPTY_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class TestDeviceEngine;

// The test device on a pseudo-terminal: the device keeps the master, the host opens the
// slave by its name as it would a serial port.
class TestDevicePty : public QObject
{
    Q_OBJECT
public:
    explicit TestDevicePty(TestDeviceEngine *engine, QObject *parent = nullptr);
    ~TestDevicePty() override;

    bool create();
    QString slaveName() const { return m_name; }
    QString errorString() const { return m_error; }
    // The rate the host set on its side, in baud; 0 when it cannot be read.
    int hostLineRate() const;
    bool hostPresent() const { return m_master >= 0 && !m_hungUp; }
    // Bytes the device had to throw away because nobody had the slave open.
    qint64 discardedBytes() const { return m_discarded; }
    // Closes the master: the host's port fails at once, and the slave's name is gone.
    void hangUp();
    // A new pseudo-terminal with a new slave name.
    bool recreate();

signals:
    void hostPresenceChanged(bool present);
    // The host set another rate on its side; it may do so some time after it opened the slave.
    void hostLineRateChanged(int rate);

private:
    void pollHangUp();
    void readMaster();
    void send(const QByteArray &bytes);
    void flushPending();
    void closeMaster();
    void releaseNumber();
    bool masterHungUp() const;
    bool masterHasInput() const;
    void setHungUp(bool hungUp);

    TestDeviceEngine *m_engine;
    int m_master = -1;
    // A slave of the hung-up line, held so that its number is not given to another program.
    int m_numberHeld = -1;
    QString m_name;
    QString m_error;
    bool m_hungUp = true;
    // Inside the engine's feed from readMaster: a send from there must not read again.
    bool m_reading = false;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QTimer m_pollTimer;
    QByteArray m_pending;
    qint64 m_discarded = 0;
    int m_lastHostRate = 0;
};

// Reads the output rate of a terminal with TCGETS2 (kept apart: its kernel header clashes with <termios.h>).
int testDeviceTerminalRate(int fd);

#endif
