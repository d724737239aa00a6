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
    bool parseHeader(const char *data, int n, int &pos) override;
    bool testFrame() override;

private:
    quint16 messageLength() const;
    bool isCrcValid() const;
};

} // namespace fixwatch
