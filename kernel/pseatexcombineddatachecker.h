#pragma once

#include "decoding/outputdataformats.h"

#include <QByteArray>
#include <QObject>

// Follows the combined Seatex sequence $PSXN, $GPHDT, $GPHDM, $GPVTG, $GPVBW, $GPVHW and keeps
// the last sentence of each kind. It reports nothing of its own: the kernel owns it, resets it
// with the TSS1 checker and relays its signal during the identification.
class PSeatexCombinedDataChecker : public QObject
{
    Q_OBJECT
public:
    explicit PSeatexCombinedDataChecker(QObject *parent = nullptr);

    void reset();
    // True when the package completes the sequence.
    bool checkSequence(const QByteArray &package);

    int state() const { return m_state; }
    QByteArray sentences[6];

signals:
    void identifyAutoStartODF(P_OutputDataFormat format);

private:
    int m_state = 0;
};
