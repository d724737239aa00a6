#ifndef NOVATELBINMESSAGESEXTRACTOR_H
#define NOVATELBINMESSAGESEXTRACTOR_H

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

class NovatelBinaryMessageParser;
class QIODevice;

// Walks a file of NovAtel binary messages (long and short headers) one message with a good
// CRC at a time, reading the device in blocks. Bytes that form no good message are passed
// over; the parser counts them.
class NovAtelBinMessagesExtractor : public QObject
{
    Q_OBJECT

public:
    NovAtelBinMessagesExtractor(QIODevice *device, QObject *parent = nullptr);

    // The next good message becomes the current one; false at the end of the data.
    bool next();
    const QByteArray &currentMessage() const { return m_current; }

    bool hasFirstLongHeaderMessage() const { return m_hasFirstLongHeader; }
    // The first long-header message of the device from where it stood at construction.
    const QByteArray &firstLongHeaderMessage() const { return m_firstLongHeader; }
    // Bytes passed over so far for belonging to no good message.
    quint64 bytesSkipped() const;

private:
    void findFirstLongHeaderMessage();
    bool readNextMessage();

    QIODevice *m_device = nullptr;
    QByteArray m_current;
    NovatelBinaryMessageParser *m_parser = nullptr;
    QList<QByteArray> m_ready;
    QByteArray m_block;
    bool m_hasFirstLongHeader = false;
    QByteArray m_firstLongHeader;
};

#endif // NOVATELBINMESSAGESEXTRACTOR_H
