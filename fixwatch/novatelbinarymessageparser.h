#pragma once

#include "fixwatch/binarymessageparser.h"

namespace fixwatch {

// Finds NovAtel frames with the long header (AA 44 12) and passes on those whose CRC-32 holds.
class NovatelBinaryMessageParser : public BinaryMessageParser
{
    Q_OBJECT
public:
    explicit NovatelBinaryMessageParser(QObject *parent = nullptr);

protected:
    int frameSize(const uchar *p, qint64 have) const override;
    void runChecks(const uchar *p, qsizetype n, qint64 at, quint32 before, quint32 *out) const override;
    bool checkHolds(qint64 start, int size) const override;
};

} // namespace fixwatch
