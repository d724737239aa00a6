#pragma once

#include "fixwatch/binarymessageparser.h"

namespace fixwatch {

// Finds UBX frames (B5 62), checks their Fletcher sum, counts the raw-measurement (RXM-RAWX)
// and subframe (RXM-SFRBX) frames and passes on only the good frames of these two kinds. A
// good frame of another kind is taken and goes no further.
class UbloxBinaryMessageParser : public BinaryMessageParser
{
    Q_OBJECT
public:
    explicit UbloxBinaryMessageParser(QObject *parent = nullptr);

    quint64 rawxFrames() const { return rawxCount; }
    quint64 sfrbxFrames() const { return sfrbxCount; }
    quint64 rawxBadFrames() const { return rawxBadCount; }
    quint64 sfrbxBadFrames() const { return sfrbxBadCount; }

protected:
    int frameSize(const uchar *p, qint64 have) const override;
    void runChecks(const uchar *p, qsizetype n, qint64 at, quint32 before, quint32 *out) const override;
    bool checkHolds(qint64 start, int size) const override;
    void takeFrame(const char *frame, int size) override;
    void countFailure(const char *frame, int size) override;

private:
    quint64 rawxCount = 0;
    quint64 sfrbxCount = 0;
    quint64 rawxBadCount = 0;
    quint64 sfrbxBadCount = 0;
};

} // namespace fixwatch
