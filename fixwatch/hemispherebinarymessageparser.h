#pragma once

#include "fixwatch/binarymessageparser.h"

namespace fixwatch {

// Finds Hemisphere binary frames ($BIN ... CR LF) and passes on those whose data sum and
// ending hold. Text sentences in the same stream are bytes between frames here.
class HemisphereBinaryMessageParser : public BinaryMessageParser
{
    Q_OBJECT
public:
    explicit HemisphereBinaryMessageParser(QObject *parent = nullptr);

protected:
    int frameSize(const uchar *p, qint64 have) const override;
    void runChecks(const uchar *p, qsizetype n, qint64 at, quint32 before, quint32 *out) const override;
    bool checkHolds(qint64 start, int size) const override;
};

} // namespace fixwatch
