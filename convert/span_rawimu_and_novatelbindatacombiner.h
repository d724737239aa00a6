#ifndef SPAN_RAWIMU_AND_NOVATELBINDATACOMBINER_H
#define SPAN_RAWIMU_AND_NOVATELBINDATACOMBINER_H

#include <QtCore/QObject>
#include <QtCore/QString>

#include <atomic>

class QIODevice;

// Merges INS raw-IMU records and the messages of a NovAtel GNSS log into one file of NovAtel
// messages in time order; on equal times the GNSS message goes first. INS records take the
// week and receiver status of the last GNSS long header seen (before the first one, of the
// first long header of the log). GNSS messages are copied byte for byte.
class SPAN_RawIMU_And_NovAtelBinDataCombiner : public QObject
{
    Q_OBJECT

public:
    SPAN_RawIMU_And_NovAtelBinDataCombiner(QIODevice *ins, QIODevice *gnss, QIODevice *out, QObject *parent = nullptr);

    void setIncludeWheelData(bool include) { m_includeWheel = include; }
    // Checked after every record and within the passes over the inputs before the first; a
    // set flag ends the combination with false.
    void setCancelFlag(const std::atomic<bool> *flag) { m_cancel = flag; }
    // True when INS and GNSS data were both met and something was written.
    bool combine();
    // Why the last combine() gave false.
    QString errorString() const { return m_error; }
    qint64 insRecordsWritten() const { return m_insWritten; }
    qint64 gnssMessagesWritten() const { return m_gnssWritten; }

    // The milliseconds of week of a NovAtel message (long or short header); 0 for anything else.
    static quint32 novatelMessageTimeMs(const QByteArray &message);

signals:
    void positionChanged(int position, int total);

private:
    bool write(const QByteArray &bytes);
    bool flush();

    QIODevice *m_ins = nullptr;
    QIODevice *m_gnss = nullptr;
    QIODevice *m_out = nullptr;
    bool m_includeWheel = false;
    const std::atomic<bool> *m_cancel = nullptr;
    QString m_error;
    qint64 m_insWritten = 0;
    qint64 m_gnssWritten = 0;
    // Messages are gathered into blocks: one write call a message would cost a system call
    // each on an unbuffered output.
    QByteArray m_block;
    qint64 m_bytesWritten = 0;
};

#endif // SPAN_RAWIMU_AND_NOVATELBINDATACOMBINER_H
