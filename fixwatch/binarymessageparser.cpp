#include "fixwatch/binarymessageparser.h"

namespace fixwatch {

BinaryMessageParser::BinaryMessageParser(QObject *parent)
    : QObject(parent)
{
}

void BinaryMessageParser::queueAndParse(const QByteArray &chunk)
{
    pendingChunks.append(chunk);
    if (isParsing)
        return;
    isParsing = true;
    while (!pendingChunks.isEmpty()) {
        const QByteArray next = pendingChunks.takeFirst();
        parseChunk(next);
    }
    isParsing = false;
}

} // namespace fixwatch
