#include "convert/novatelbinmessagesextractor.h"

#include "link/novatelbinarymessageparser.h"

#include <QtCore/QIODevice>

namespace {

constexpr qint64 kBlockSize = 64 * 1024;

bool isLongHeader(const QByteArray &m)
{
    return m.size() >= 3 && quint8(m.at(2)) == 0x12;
}

} // namespace

NovAtelBinMessagesExtractor::NovAtelBinMessagesExtractor(QIODevice *device, QObject *parent,
                                                         const std::atomic<bool> *cancel)
    : QObject(parent), m_device(device), m_cancel(cancel)
{
    if (m_device && !m_device->isOpen())
        m_device->open(QIODevice::ReadOnly);
    m_parser = new NovatelBinaryMessageParser(NovatelBinaryMessageParser::AnyHeaders, this);
    // The parser hands over every good message, also those it finds again among the bytes of
    // a message whose CRC failed; a block may complete several.
    connect(m_parser, &BinaryPackageParser::parsed, this, [this](const QByteArray &m) { m_ready.append(m); });
    findFirstLongHeaderMessage();
}

quint64 NovAtelBinMessagesExtractor::bytesSkipped() const
{
    return m_parser->counters().bytesSkipped;
}

void NovAtelBinMessagesExtractor::findFirstLongHeaderMessage()
{
    if (!m_device || !m_device->isReadable() || m_device->isSequential())
        return;
    const qint64 start = m_device->pos();
    while (readNextMessage()) {
        if (isLongHeader(m_current)) {
            m_hasFirstLongHeader = true;
            m_firstLongHeader = m_current;
            break;
        }
    }
    m_device->seek(start);
    m_finished = false;
    m_parser->reset();
    m_parser->resetCounters();
    m_ready.clear();
    m_current.clear();
}

bool NovAtelBinMessagesExtractor::next()
{
    if (!m_device || !m_device->isReadable())
        return false;
    return readNextMessage();
}

bool NovAtelBinMessagesExtractor::readNextMessage()
{
    while (m_ready.isEmpty()) {
        if (m_cancelled || (m_cancel && m_cancel->load())) {
            m_cancelled = true;
            return false;
        }
        if (m_device->atEnd()) {
            // A header that promised more bytes than the file holds leaves its bytes held, and
            // good messages may lie among them: the parser hands on what came whole.
            if (m_finished)
                return false;
            m_finished = true;
            m_parser->finish();
            continue;
        }
        m_block.resize(kBlockSize);
        const qint64 n = m_device->read(m_block.data(), kBlockSize);
        if (n <= 0)
            return false;
        m_block.resize(n);
        m_parser->parse(m_block);
    }
    m_current = m_ready.takeFirst();
    return true;
}
