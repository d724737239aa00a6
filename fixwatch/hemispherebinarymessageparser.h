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
    int parseSpan(const char *data, int n) override;

private:
    bool isChecksumValid() const;
    // Passes the complete frame on, or counts it and has its bytes searched again: false.
    bool testFrame();

    QByteArray blockIdBytes;
    QByteArray lengthBytes;
    quint16 blockId = 0;
    quint16 dataLength = 0;
};

} // namespace fixwatch
