#include "export/precordingreader.h"

#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "export/recordprobes.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "udd/uddpacketlayout.h"
#include "udd/vapkcodes.h"
#include "udd/vapkdecoder.h"

#include <QtCore/QIODevice>

#include <cstring>

namespace {

// A user-defined-data count byte is signed: 1 to 127 ids.
constexpr int kMaxUddItems = 127;
// What one read of the device asks for: after a seek a few hundred records of most formats, so
// that a caller that reads one bucket of records from a mark reads little more than it needs;
// then twice as much at every read, up to a quarter of a megabyte, for a caller that reads on.
constexpr qint64 kFirstBlock = 16 * 1024;
constexpr qint64 kLargestBlock = 256 * 1024;

} // namespace

PRecordingReader::PRecordingReader(PData &data) : m_data(data)
{
}

bool PRecordingReader::loadParameters(const QString &fileName, PParam &param)
{
    return param.load(paramFilePath(fileName));
}

QString PRecordingReader::parameterFileRefusal(const QString &fileName, PParam &param)
{
    return loadParameters(fileName, param) ? QString() : parameterFileMissing(fileName, paramFilePath(fileName));
}

QString PRecordingReader::parameterFileMissing(const QString &fileName, const QString &parameterFile)
{
    return tr("%1: the parameter file %2 is missing or not a parameter file.").arg(fileName, parameterFile);
}

PRecordingReader::Kind PRecordingReader::kindOf(const QString &fileName)
{
    if (hasFileSuffix(fileName, QLatin1String("bin")))
        return Kind::Records;
    if (hasFileSuffix(fileName, QLatin1String("dat")))
        return Kind::Adc;
    return Kind::None;
}

QString PRecordingReader::notARecording(const QString &fileName)
{
    return tr("%1 is not a recording: a record file (.bin) or an ADC record file (.dat) is wanted, with its parameter "
              "file (.prm) beside it.")
        .arg(fileName);
}

bool PRecordingReader::readAlignmentRecord(PData &data, QIODevice &device)
{
    return data.begset() && data.begset()->read(&device);
}

bool PRecordingReader::open(QIODevice &device)
{
    m_device = &device;
    m_error.clear();
    m_stopped = false;
    m_recordsRead = 0;
    m_layout = Layout::None;
    m_lastIds.clear();
    m_lastItemBytes = 0;
    PParam *param = m_data.param();
    m_format = param ? param->outputDataFormat() : -1;
    if (!readAlignmentRecord(m_data, device)) {
        m_error = tr("the file is shorter than its initial-alignment record.");
        return false;
    }
    m_dataStart = device.pos();
    m_limit = -1;
    m_dataBytes = qMax<qint64>(0, device.size() - m_dataStart);
    m_bufferAt = m_dataStart;
    m_begin = m_end = 0;
    m_block = kFirstBlock;
    m_readError.clear();
    m_partialBytes = 0;
    if (param) {
        const int corrected = recordedFormat(device, m_format, param->programType());
        if (corrected != m_format) {
            m_format = corrected;
            param->setU8(ParamOffset::outputDataFormat, quint8(corrected));
        }
    }
    if (m_format == odfUDD) {
        m_layout = Layout::Udd;
    } else if (m_format == odfVAPK) {
        m_layout = Layout::Vapk;
    } else {
        const RecordFileLayout fixed = recordFileLayout(m_format);
        if (fixed.size > 0) {
            m_layout = Layout::Fixed;
            m_fixedSize = fixed.size;
            // The Seatex recordings hold another record than the live stream's: named outright.
            const OutputDataFormatInfo *info = findOutputDataFormat(m_format);
            m_slot = info && info->slotName && qstrcmp(info->slotName, fixed.slot) == 0 ? nullptr : fixed.slot;
            m_record.resize(m_fixedSize);
        }
    }
    return true;
}

void PRecordingReader::setEnd(qint64 end)
{
    m_limit = qMax(m_dataStart, end);
    m_dataBytes = qMax<qint64>(0, deviceEnd() - m_dataStart);
}

qint64 PRecordingReader::deviceEnd() const
{
    const qint64 size = m_device->size();
    return m_limit >= 0 ? qMin(size, m_limit) : size;
}

bool PRecordingReader::rewind()
{
    return resume(m_dataStart, 0);
}

qint64 PRecordingReader::position() const
{
    return m_device ? m_bufferAt + m_begin : -1;
}

bool PRecordingReader::atEnd() const
{
    return !m_device || (held() == 0 && (m_device->atEnd() || (m_limit >= 0 && position() >= m_limit)));
}

bool PRecordingReader::resume(qint64 position, qint64 recordsRead)
{
    if (!m_device || position < m_dataStart)
        return false;
    // A mark inside what is held is read on from the buffer.
    if (position >= m_bufferAt && position <= m_bufferAt + m_end)
        m_begin = position - m_bufferAt;
    else if (!seekTo(position))
        return false;
    m_recordsRead = recordsRead;
    m_stopped = false;
    m_taken = false;
    m_error.clear();
    m_partialBytes = 0;
    return true;
}

bool PRecordingReader::seekTo(qint64 position)
{
    m_bufferAt = position;
    m_begin = m_end = 0;
    m_block = kFirstBlock;
    return m_device->seek(position);
}

bool PRecordingReader::fill(qint64 need)
{
    if (held() >= need)
        return true;
    // What is left moves to the front; the rest of the buffer takes the next block.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, size_t(held()));
        m_bufferAt += m_begin;
        m_end -= m_begin;
        m_begin = 0;
    }
    qint64 want = qMax(need, m_end + m_block);
    if (qint64(m_buffer.size()) < want)
        m_buffer.resize(size_t(want));
    m_block = qMin(2 * m_block, kLargestBlock);
    m_readError.clear();
    if (m_limit >= 0)
        want = qMin(want, m_limit - m_bufferAt);
    while (m_end < need) {
        if (m_end >= want)
            return false;
        const qint64 got = m_device->read(m_buffer.data() + m_end, want - m_end);
        if (got < 0)
            m_readError = m_device->errorString();
        if (got <= 0)
            return false;
        m_end += got;
    }
    return true;
}

qint64 PRecordingReader::lengthAt(qint64 number, QString *why, qint64 *wanted)
{
    qint64 length = 0;
    if (m_layout == Layout::Udd) {
        if (!fill(1))
            return 0;
        const int n = int(qint8(buffered()[0]));
        if (n <= 0) {
            *why = tr("record %1: its user-defined-data header counts %2 items, not 1 to %3.")
                       .arg(number)
                       .arg(quint8(buffered()[0]))
                       .arg(kMaxUddItems);
            return -1;
        }
        if (!fill(1 + n))
            return 0;
        const char *ids = buffered() + 1;
        if (n != m_lastIds.size() || std::memcmp(ids, m_lastIds.constData(), size_t(n)) != 0) {
            quint8 noItem = 0;
            const int sum = UddPacketLayout::itemBytesOf(ids, n, &noItem);
            if (sum < 0) {
                *why = tr("record %1: its user-defined-data item id 0x%2 names no item of the catalogue.")
                           .arg(number)
                           .arg(noItem, 2, 16, QLatin1Char('0'));
                return -1;
            }
            m_lastIds = QByteArray(ids, n);
            m_lastItemBytes = sum;
        }
        length = 1 + n + m_lastItemBytes;
    } else if (m_layout == Layout::Vapk) {
        if (!fill(1))
            return 0;
        const quint8 code = quint8(buffered()[0]);
        if (!isVapkCode(code)) {
            *why = tr("record %1: its first byte 0x%2 is no VAPK packet code.")
                       .arg(number)
                       .arg(code, 2, 16, QLatin1Char('0'));
            return -1;
        }
        length = 1 + VapkDecoder::itemBytes(code);
    } else {
        length = m_fixedSize;
    }
    if (wanted)
        *wanted = length;
    return fill(length) ? length : 0;
}

qint64 PRecordingReader::countRecords(const std::function<bool()> &goOn)
{
    if (!m_device || m_layout == Layout::None)
        return 0;
    const qint64 start = position();
    if (m_layout == Layout::Fixed)
        return qMax<qint64>(0, deviceEnd() - start) / m_fixedSize;
    qint64 records = 0;
    while (!goOn || goOn()) {
        QString why;
        const qint64 length = lengthAt(m_recordsRead + records + 1, &why);
        if (length < 0)
            m_error = why;
        if (length <= 0)
            break;
        m_begin += length;
        ++records;
    }
    // Back to where the count began, from the buffer when it still holds it.
    if (start >= m_bufferAt)
        m_begin = start - m_bufferAt;
    else
        seekTo(start);
    m_readError.clear();
    return records;
}

bool PRecordingReader::readNext()
{
    // A count that met the bad header leaves the error standing for the callers that give
    // up before reading; the records before it are still read, up to that header.
    if (!m_device || m_layout == Layout::None || m_stopped)
        return false;
    if (m_layout == Layout::Fixed) {
        if (!fill(m_fixedSize)) {
            m_partialBytes = m_readError.isEmpty() ? held() : 0;
            m_partialLength = m_fixedSize;
            return false;
        }
        std::memcpy(m_record.data(), buffered(), size_t(m_fixedSize));
        m_begin += m_fixedSize;
        ++m_recordsRead;
        return true;
    }
    QString why;
    qint64 wanted = 0;
    const qint64 length = lengthAt(m_recordsRead + 1, &why, &wanted);
    if (length <= 0) {
        if (length < 0) {
            stop(why);
        } else if (!m_readError.isEmpty()) {
            stop(tr("record %1 cannot be read: %2").arg(m_recordsRead + 1).arg(m_readError));
        } else {
            m_partialBytes = held();
            m_partialLength = wanted;
        }
        return false;
    }
    m_record.resize(int(length));
    std::memcpy(m_record.data(), buffered(), size_t(length));
    m_begin += length;
    ++m_recordsRead;
    return true;
}

bool PRecordingReader::next()
{
    m_taken = false;
    if (!readNext())
        return false;
    m_taken = decodeRecord();
    return !m_stopped;
}

bool PRecordingReader::decodeRecord()
{
    switch (m_layout) {
    case Layout::Fixed:
        return m_slot ? m_data.decodeWithSlot(m_slot, m_record) : m_data.decodePayload(m_format, m_record);
    case Layout::Udd:
        if (m_data.setUDD(m_record))
            return true;
        break;
    case Layout::Vapk:
        if (m_data.setVAPK_Data(quint8(m_record.at(0)), m_record.mid(1)))
            return true;
        break;
    case Layout::None:
        return false;
    }
    stop(tr("record %1 does not decode.").arg(m_recordsRead));
    return false;
}

QString PRecordingReader::partialRecordString() const
{
    if (m_layout == Layout::None || m_partialBytes <= 0)
        return QString();
    const qint64 number = m_recordsRead + 1;
    QString where;
    if (m_layout == Layout::Fixed)
        where = tr("record %1: the data end %2 bytes into it, short of the %3 bytes of a record of output data format %4")
                    .arg(number)
                    .arg(m_partialBytes)
                    .arg(m_partialLength)
                    .arg(m_format);
    else if (m_partialLength > 0)
        where = tr("record %1: the data end %2 bytes into it, short of the %3 bytes its header names")
                    .arg(number)
                    .arg(m_partialBytes)
                    .arg(m_partialLength);
    else
        where = tr("record %1: the data end inside its header").arg(number);
    QString before;
    if (m_recordsRead == 0)
        before = tr("no record comes before it.");
    else if (m_recordsRead == 1)
        before = tr("the record before it is shown.");
    else
        before = tr("the %1 records before it are shown.").arg(m_recordsRead);
    if (recordsOfAnotherSize())
        return tr("%1; the parameter file may name another format than the records are in; %2").arg(where, before);
    return tr("%1; the last record is cut short: the recording ended while it was written; %2").arg(where, before);
}

bool PRecordingReader::recordsOfAnotherSize() const
{
    // Records of one format repeat: a field keeps its high bytes, its flags, its unused bytes
    // from one record to the next, so the data match themselves one record further on far
    // more often than at any other distance. Read at the wrong size, a record's bytes meet
    // other fields' bytes of the next. A sample from the start tells it (a record cut short
    // leaves the records before it as they were); data of noise or of zeros tell nothing,
    // and then the end is taken as the recording's.
    constexpr qint64 kSample = 32 * 1024;
    constexpr int kRecords = 4;
    if (m_layout != Layout::Fixed || !m_device)
        return false;
    const qint64 bytes = deviceEnd() - m_dataStart;
    const qint64 sampled = qMin(bytes, kSample);
    if (sampled < kRecords * qint64(m_fixedSize))
        return false;
    const qint64 at = m_device->pos();
    QByteArray sample;
    if (m_device->seek(m_dataStart))
        sample = m_device->read(sampled);
    m_device->seek(at);
    if (sample.size() != sampled)
        return false;
    auto matching = [&sample](int size) {
        const char *b = sample.constData();
        const qsizetype n = sample.size() - size;
        qsizetype same = 0;
        for (qsizetype i = 0; i < n; ++i)
            same += b[i] == b[i + size];
        return double(same) / double(n);
    };
    const double own = matching(m_fixedSize);
    double other = 0;
    for (int i = 0; i < outputDataFormatCount(); ++i) {
        const int size = recordFileLayout(outputDataFormats()[i].id).size;
        if (size > 0 && size != m_fixedSize && bytes % size == 0 && sampled >= kRecords * qint64(size))
            other = qMax(other, matching(size));
    }
    // Clearly more alike at another size than at the format's own, and alike enough to be
    // records at all.
    return other >= 0.5 && other >= 2 * own;
}

void PRecordingReader::stop(const QString &why)
{
    m_stopped = true;
    m_error = why;
}

QByteArray PRecordingReader::layoutKey() const
{
    if (m_record.isEmpty())
        return {};
    if (m_layout == Layout::Udd)
        return m_record.left(1 + quint8(m_record.at(0)));
    if (m_layout == Layout::Vapk)
        return m_record.left(1);
    return {};
}
