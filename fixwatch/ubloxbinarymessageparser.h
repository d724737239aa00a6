#pragma once

#include "fixwatch/binarymessageparser.h"

namespace fixwatch {

// Finds UBX frames (B5 62), checks their Fletcher sum, counts the raw-measurement (RXM-RAWX)
// and subframe (RXM-SFRBX) frames and passes on only the good frames of these two kinds.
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
    bool parseHeader(const char *data, int n, int &pos) override;
    bool testFrame() override;

private:
    bool isChecksumValid() const;
    // Counts and passes on the complete frame; false when it failed its check and its bytes
    // are to be searched again.
    bool countRawxSfrbx();

    QByteArray lengthBytes;
    quint16 payloadLength = 0;
    quint64 rawxCount = 0;
    quint64 sfrbxCount = 0;
    quint64 rawxBadCount = 0;
    quint64 sfrbxBadCount = 0;
};

} // namespace fixwatch
