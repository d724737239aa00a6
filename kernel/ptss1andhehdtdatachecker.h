#pragma once

#include "decoding/outputdataformats.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

// Tells a TSS1 stream from a TSS1 + $HEHDT stream while a device's output is identified, and
// pairs the TSS1 line with the $HEHDT sentence behind it during a run of the paired format.
class PTSS1AndHEHDTDataChecker : public QObject
{
    Q_OBJECT
public:
    explicit PTSS1AndHEHDTDataChecker(QObject *parent = nullptr);

    // Back to waiting for a TSS1 line; the timer is left alone.
    void reset();
    // Identification: a 27-byte TSS1 line followed within 300 ms by a 20-byte $HEHDT sentence
    // is 33; two TSS1 lines, or one and 300 ms without a 20- or 27-byte package, are 19.
    bool identify(const QByteArray &package, P_OutputDataFormat &format);
    // Run of format 33: true when the package completes a pair (TSS1 line, then $HEHDT).
    bool collectPair(const QByteArray &package);

    int state() const { return m_state; }
    bool isTimerActive() const { return m_timer.isActive(); }

    QByteArray tss1Sentence;
    QByteArray hehdtSentence;

signals:
    void identifyAutoStartODF(P_OutputDataFormat format);

private slots:
    void tss1IdentifierTimerTimeout();

private:
    int m_state = 0;
    QTimer m_timer;
};
