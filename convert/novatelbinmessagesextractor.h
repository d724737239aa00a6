#ifndef NOVATELBINMESSAGESEXTRACTOR_H
#define NOVATELBINMESSAGESEXTRACTOR_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <atomic>

class NovatelBinaryMessageParser;
class QIODevice;

// Walks a file of NovAtel binary messages (long and short headers) one message with a good
// CRC at a time, reading the device in blocks. Bytes that form no good message are passed
// over; the parser counts them. A set cancel flag ends every pass over the file at its next
// block: the first message is then not known and next() gives false.
class NovAtelBinMessagesExtractor : public QObject
{
    Q_OBJECT

public:
    NovAtelBinMessagesExtractor(QIODevice *device, QObject *parent = nullptr,
                                const std::atomic<bool> *cancel = nullptr);

    // The next good message becomes the current one; false at the end of the data.
    bool next();
    const QByteArray &currentMessage() const { return m_current; }

    // Whether the cancel flag ended a pass.
    bool cancelled() const { return m_cancelled; }

    bool hasFirstLongHeaderMessage() const { return m_hasFirstLongHeader; }
    // The first long-header message of the device from where it stood at construction.
    const QByteArray &firstLongHeaderMessage() const { return m_firstLongHeader; }
    // Bytes passed over so far for belonging to no good message.
    quint64 bytesSkipped() const;

private:
    void findFirstLongHeaderMessage();
    bool readNextMessage();

    QIODevice *m_device = nullptr;
    const std::atomic<bool> *m_cancel = nullptr;
    bool m_cancelled = false;
    bool m_finished = false;
    QByteArray m_current;
    NovatelBinaryMessageParser *m_parser = nullptr;
    QList<QByteArray> m_ready;
    QByteArray m_block;
    bool m_hasFirstLongHeader = false;
    QByteArray m_firstLongHeader;
};

#endif // NOVATELBINMESSAGESEXTRACTOR_H
