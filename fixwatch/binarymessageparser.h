#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

namespace fixwatch {

// Common base of the receiver-frame parsers. Chunks are queued so that a chunk handed in from
// inside a receiver of a parser's signal is parsed after the current one, by the outer call,
// instead of running the state machine re-entrantly while it is half way through a frame.
class BinaryMessageParser : public QObject
{
    Q_OBJECT
public:
    explicit BinaryMessageParser(QObject *parent = nullptr);

    // The last validated frame, whole; valid while the parser's signal is being delivered.
    const QByteArray &lastMessage() const { return message; }
    quint32 checksumErrorCount() const { return checksumErrors; }

public slots:
    virtual void parseBinaryMessage(QByteArray chunk) = 0;

protected:
    // The chunk queue shared by all families; parseChunk runs the family's state machine.
    void queueAndParse(const QByteArray &chunk);
    virtual void parseChunk(const QByteArray &chunk) = 0;

    bool isParsing = false;
    quint32 checksumErrors = 0;
    QList<QByteArray> pendingChunks;
    QByteArray message;
    QByteArray buffer;
};

} // namespace fixwatch
