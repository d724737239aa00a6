#pragma once

#include "kernel/pkernel.h"

// A kernel without a device that routes a captured byte log as a live run routes the device's
// stream: the acknowledgement and the report are taken where the log has them, the format is
// identified from the first package that tells it, and every package after it is decoded and
// recorded. The caller prepares the data parameters and the decoder (run flag, recording
// switches) and feeds the log in chunks to the reply reader.
class PKernelRawDataReader : public PKernel
{
    Q_OBJECT
public:
    enum State { AwaitingAck = 0, AwaitingReport = 1, AwaitingFormat = 2, Routing = 3 };

    explicit PKernelRawDataReader(QObject *parent = nullptr);

    int state() const { return m_state; }
    P_OutputDataFormat identifiedFormat() const { return m_format; }

public slots:
    void readPackages(const QByteArray &package);

private:
    int m_state = AwaitingAck;
    P_OutputDataFormat m_format = P_OutputDataFormat(0);
    bool m_sawRun = false;
    // The package before the current one while the format is still unknown: the TSS1 formats
    // are told apart by the package that follows their first sentence, which is data too.
    QByteArray m_previous;
};
