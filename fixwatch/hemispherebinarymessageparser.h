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

    // Positions are counted in 16 bits, so no frame may be longer than this.
    static constexpr int maxFrameSize = 65536;

public slots:
    void parseBinaryMessage(QByteArray chunk) override;

signals:
    void parsingProcessIsFinished();

protected:
    void parseChunk(const QByteArray &chunk) override;

private:
    bool isChecksumValid() const;
    void testFrame();

    quint8 state = 0;
    QByteArray blockIdBytes;
    QByteArray lengthBytes;
    quint16 blockId = 0;
    quint16 dataLength = 0;
    quint16 index = 0;
};

} // namespace fixwatch
