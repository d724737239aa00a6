#ifndef SPAN_RAWIMUDATAEXTRACTOR_H
#define SPAN_RAWIMUDATAEXTRACTOR_H

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

class NovAtelBinMessagesExtractor;
class QIODevice;

// The INS side of a combination: a ".span" file, already NovAtel messages, each one an INS
// record that goes out unchanged. The data-format extractor builds its records from a record
// file instead.
class SPAN_RawIMUDataExtractor : public QObject
{
    Q_OBJECT

public:
    // A long-header raw-IMU message: the unit of the progress total of a ".span" file.
    static constexpr int kRawImuMessageSize = 72;

    // A raised cancel flag ends the pass over the file that looks for its first long header,
    // and the records.
    SPAN_RawIMUDataExtractor(QIODevice *device, QObject *parent = nullptr, const std::atomic<bool> *cancel = nullptr);

    virtual QByteArray currentRecord() const;
    virtual bool next();
    // Stamps the current record with the week and status of a GNSS long-header message.
    virtual void applyGnssHeader(const QByteArray &longHeaderMessage);

    bool needsGnssHeader() const { return m_needsGnssHeader; }
    int recordCount() const { return m_recordCount; }
    // Why the records ended before the end of the file (a record that cannot be read), or
    // empty when they ran out.
    QString errorString() const { return m_error; }

protected:
    // For the data-format extractor, which reads no messages of its own.
    SPAN_RawIMUDataExtractor(QIODevice *device, QObject *parent, bool readsMessages, const std::atomic<bool> *cancel);

    QIODevice *m_device = nullptr;
    QByteArray m_current;
    NovAtelBinMessagesExtractor *m_messages = nullptr;
    bool m_needsGnssHeader = false;
    int m_recordCount = 0;
    QString m_error;
};

#endif // SPAN_RAWIMUDATAEXTRACTOR_H
