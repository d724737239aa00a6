#ifndef PRECORDINGREADER_H
#define PRECORDINGREADER_H

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <functional>
#include <vector>

class PData;
class PParam;
class QIODevice;

// One record file (".bin") read record by record, as the replay, the text conversion, the
// recorded-file viewer, the IMU/IMR/DMR export and the SPAN extractor all read it: the
// initial-alignment record at the start (50 or 128 bytes, as the decoder's parameters say),
// then the records of one output data format back to back. A fixed format has one record
// size; a user-defined-data record says its own length in its count and item ids, a VAPK
// record in its packet code, and either may change within a run, so every such record is
// measured by its own header. A partial record at the end is no record.
//
// A record whose header names no layout (a UDD count of 0 or above 127, an item id of no
// size, a byte that is no VAPK code) cannot be stepped over: reading stops there with the reason
// and the record's number, and nothing after it is read.
//
// The records are read through a buffer of the reader's own, a block of the file at a time:
// a day of records is millions of them, and a system call for each (a size, a seek, a read)
// would cost more than their decoding. The device is the reader's from open on: its position
// runs ahead of the reader's, which position() tells.
//
// The reader decodes into the PData it is given, whose parameter record holds the
// recording's parameters.
class PRecordingReader
{
    Q_DECLARE_TR_FUNCTIONS(PRecordingReader)

public:
    enum class Layout { None, Fixed, Udd, Vapk };

    explicit PRecordingReader(PData &data);

    // The parameter file beside a recording ({folder}/{complete base name}.prm, the suffix in
    // any case, paramFilePath) loaded into param, the whole image (or a device block alone);
    // false when it cannot be read as one.
    static bool loadParameters(const QString &fileName, PParam &param);

    // The alignment record read into the decoder's alignment-record object at the device's
    // position; false when it is not there whole.
    static bool readAlignmentRecord(PData &data, QIODevice &device);

    // Reads the alignment record at the device's start and learns the record layout of the
    // parameters' output data format. The codes 69, 70 and 71, which each stand for two
    // layouts, are first told apart by the look of the first records, and the format found
    // is written into the parameter record: every reader of one file reads it alike. False
    // (with the reason) when the alignment record is cut short.
    bool open(QIODevice &device);
    // After open: no byte of the device at or past end is read. A file another program is still
    // writing is read as far as it was when its size was taken, as the caller that took it reads it.
    void setEnd(qint64 end);
    // Back to the first record behind the alignment record, as open left it: for a caller
    // that reads the first records twice.
    bool rewind();

    // Where the next record starts in the device, and a return there: a caller that keeps
    // the position and the count of records read at some record (and the decoder's state
    // there) reads on from it as the first reading did. False when the device cannot seek.
    qint64 position() const;
    bool resume(qint64 position, qint64 recordsRead);
    // No byte is left behind the position (the device's own end comes before the reader's).
    bool atEnd() const;

    int format() const { return m_format; }
    Layout layout() const { return m_layout; }
    bool hasLayout() const { return m_layout != Layout::None; }
    // Bytes behind the alignment record.
    qint64 dataBytes() const { return m_dataBytes; }

    // The whole records from the position on; the position is kept. User-defined and VAPK
    // records are counted header by header, up to the first that names no layout (which
    // sets the error); goOn, when given, can cut a long count short.
    qint64 countRecords(const std::function<bool()> &goOn = {});

    // Reads the next record and hands it to the format's decoder. False at the end of the
    // data, at a partial record, at a read error, at a record whose header names no layout
    // and at a user-defined-data or VAPK record the decoder does not take (the last three set
    // the error).
    bool next();
    // The two halves of next, for a caller that decodes under a lock and reads outside it:
    // the next record, not decoded (false as next); and its decoding, true when the decoder
    // took the record (false with the error for a user-defined-data or VAPK record it does
    // not take; a fixed-size record the decoder does not count is no error).
    bool readNext();
    bool decodeRecord();
    // The decoder took the record read by next.
    bool taken() const { return m_taken; }

    const QByteArray &record() const { return m_record; }
    // What names the layout of the record read: the count and item ids of user-defined
    // data, the packet code of VAPK, nothing for a fixed format.
    QByteArray layoutKey() const;
    // Records read so far; the number of the record read.
    qint64 recordsRead() const { return m_recordsRead; }

    // Reading stopped at a record it cannot pass, or the count found one ahead.
    bool failed() const { return !m_error.isEmpty(); }
    // The reason reading stopped, naming the record: the same sentence for every reader.
    QString errorString() const { return m_error; }

    // Once reading has come to the end of the data: when the data end inside a record, that
    // record, told as a damaged one is ("record N: ..."), for a reader that shows it, with its
    // likely cause. Each record goes out in one write, so a record cut short is the last of a
    // recording that ended while it was written (power lost, the program killed): the records
    // before it are right. Only where those records do not look like records of the format
    // the parameter file names, and the data hold whole records of another size, is the
    // parameter file named as the likely cause. Empty otherwise.
    QString partialRecordString() const;

    // Why the parameter file beside a recording cannot be taken, the one sentence every
    // command that opens a recording gives (File > Open, Emulate, the conversions and the
    // combination); empty when it loaded into param, whole or as a device block.
    static QString parameterFileRefusal(const QString &fileName, PParam &param);
    // That sentence for a data file and the parameter file it needed.
    static QString parameterFileMissing(const QString &fileName, const QString &parameterFile);

    // What a file is by its suffix, in any case: a record file (".bin"), an ADC record file
    // (".dat") or no recording. Every command that opens a recording goes by it.
    enum class Kind { None, Records, Adc };
    static Kind kindOf(const QString &fileName);
    // Why a file of no recording's suffix is not opened, naming what is wanted: the one
    // sentence of File > Open and Emulate.
    static QString notARecording(const QString &fileName);

private:
    void stop(const QString &why);
    // The length of the record at the position, the position kept: 0 at the end of the data
    // or a record cut short, -1 (with the reason) for a header that names no layout. wanted,
    // when given, gets the length as soon as the header tells it, also of a record cut short.
    qint64 lengthAt(qint64 number, QString *why, qint64 *wanted = nullptr);
    // At least need bytes of the device from the position on in the buffer; false when the
    // device has fewer (at its end, or at a read error, which is kept).
    bool fill(qint64 need);
    // The buffer emptied, the device at position.
    bool seekTo(qint64 position);
    // Whether the records look like records of another fixed size, one that the data hold
    // whole, rather than of the format's own.
    bool recordsOfAnotherSize() const;
    // The device's size, or the end set when that is nearer.
    qint64 deviceEnd() const;
    const char *buffered() const { return m_buffer.data() + m_begin; }
    qint64 held() const { return m_end - m_begin; }

    PData &m_data;
    QIODevice *m_device = nullptr;
    Layout m_layout = Layout::None;
    int m_format = -1;
    int m_fixedSize = 0;
    const char *m_slot = nullptr;
    qint64 m_dataBytes = 0;
    qint64 m_dataStart = 0;
    qint64 m_recordsRead = 0;
    bool m_taken = false;
    // Reading met a record it cannot pass.
    bool m_stopped = false;
    QByteArray m_record;
    // The item ids of the last user-defined-data header measured, and their length: a run
    // keeps its layout for thousands of records.
    QByteArray m_lastIds;
    int m_lastItemBytes = 0;
    QString m_error;
    // The bytes read ahead: m_buffer[m_begin, m_end) are the device's from position() on;
    // m_bufferAt is the device position of m_buffer[0].
    std::vector<char> m_buffer;
    qint64 m_bufferAt = 0;
    qint64 m_begin = 0;
    qint64 m_end = 0;
    // What the next read asks for at least.
    qint64 m_block = 0;
    // The device position reading stops at (-1: the device's end).
    qint64 m_limit = -1;
    // The last read of the device failed, and why.
    QString m_readError;
    // Bytes left at the end of the data that make no whole record, and the length of the
    // record they begin when its header tells it (0: the header itself is cut).
    qint64 m_partialBytes = 0;
    qint64 m_partialLength = 0;
};

#endif // PRECORDINGREADER_H
