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

namespace {

// A user-defined-data count byte is signed: 1 to 127 ids.
constexpr int kMaxUddItems = 127;

} // namespace

PRecordingReader::PRecordingReader(PData &data) : m_data(data)
{
}

bool PRecordingReader::loadParameters(const QString &fileName, PParam &param)
{
    return param.load(paramFilePath(fileName));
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
    m_dataBytes = qMax<qint64>(0, device.size() - m_dataStart);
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

bool PRecordingReader::rewind()
{
    return resume(m_dataStart, 0);
}

qint64 PRecordingReader::position() const
{
    return m_device ? m_device->pos() : -1;
}

bool PRecordingReader::resume(qint64 position, qint64 recordsRead)
{
    if (!m_device || position < m_dataStart || !m_device->seek(position))
        return false;
    m_recordsRead = recordsRead;
    m_stopped = false;
    m_taken = false;
    m_error.clear();
    return true;
}

qint64 PRecordingReader::lengthAt(qint64 number, QString *why)
{
    QIODevice &device = *m_device;
    qint64 length = 0;
    if (m_layout == Layout::Udd) {
        char head[1 + kMaxUddItems];
        if (device.peek(head, 1) != 1)
            return 0;
        const int n = int(qint8(head[0]));
        if (n <= 0) {
            *why = tr("record %1: its user-defined-data header counts %2 items, not 1 to %3.")
                       .arg(number)
                       .arg(quint8(head[0]))
                       .arg(kMaxUddItems);
            return -1;
        }
        if (device.peek(head, 1 + n) != 1 + n)
            return 0;
        const QByteArray ids = QByteArray::fromRawData(head + 1, n);
        if (ids != m_lastIds) {
            quint8 noItem = 0;
            const int sum = UddPacketLayout::itemBytesOf(head + 1, n, &noItem);
            if (sum < 0) {
                *why = tr("record %1: its user-defined-data item id 0x%2 names no item of the catalogue.")
                           .arg(number)
                           .arg(noItem, 2, 16, QLatin1Char('0'));
                return -1;
            }
            m_lastIds = QByteArray(head + 1, n);
            m_lastItemBytes = sum;
        }
        length = 1 + n + m_lastItemBytes;
    } else if (m_layout == Layout::Vapk) {
        char code = 0;
        if (device.peek(&code, 1) != 1)
            return 0;
        if (!isVapkCode(quint8(code))) {
            *why = tr("record %1: its first byte 0x%2 is no VAPK packet code.")
                       .arg(number)
                       .arg(quint8(code), 2, 16, QLatin1Char('0'));
            return -1;
        }
        length = 1 + VapkDecoder::itemBytes(quint8(code));
    } else {
        length = m_fixedSize;
    }
    return device.size() - device.pos() >= length ? length : 0;
}

qint64 PRecordingReader::countRecords(const std::function<bool()> &goOn)
{
    if (!m_device || m_layout == Layout::None)
        return 0;
    QIODevice &device = *m_device;
    const qint64 start = device.pos();
    if (m_layout == Layout::Fixed)
        return qMax<qint64>(0, device.size() - start) / m_fixedSize;
    qint64 records = 0;
    while (!goOn || goOn()) {
        QString why;
        const qint64 length = lengthAt(m_recordsRead + records + 1, &why);
        if (length < 0)
            m_error = why;
        if (length <= 0 || !device.seek(device.pos() + length))
            break;
        ++records;
    }
    device.seek(start);
    return records;
}

bool PRecordingReader::readNext()
{
    // A count that met the bad header leaves the error standing for the callers that give
    // up before reading; the records before it are still read, up to that header.
    if (!m_device || m_layout == Layout::None || m_stopped)
        return false;
    QIODevice &device = *m_device;
    if (m_layout == Layout::Fixed) {
        if (device.read(m_record.data(), m_fixedSize) != m_fixedSize)
            return false;
        ++m_recordsRead;
        return true;
    }
    QString why;
    const qint64 length = lengthAt(m_recordsRead + 1, &why);
    if (length <= 0) {
        if (length < 0)
            stop(why);
        return false;
    }
    m_record.resize(int(length));
    if (device.read(m_record.data(), length) != length) {
        stop(tr("record %1 cannot be read: %2").arg(m_recordsRead + 1).arg(device.errorString()));
        return false;
    }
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
