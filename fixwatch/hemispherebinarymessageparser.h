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
    bool parseHeader(const char *data, int n, int &pos) override;
    bool testFrame() override;

private:
    bool isChecksumValid() const;

    QByteArray blockIdBytes;
    QByteArray lengthBytes;
    quint16 blockId = 0;
    quint16 dataLength = 0;
};

} // namespace fixwatch
