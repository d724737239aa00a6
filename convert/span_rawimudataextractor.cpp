/*
 * Passes next() on to a NovAtelBinMessagesExtractor and keeps the message it stopped on in
 * m_current, so currentRecord() holds still until the following next().
 */
#include "convert/span_rawimudataextractor.h"

#include "convert/novatelbinmessagesextractor.h"

#include <QtCore/QIODevice>

#include <limits>

SPAN_RawIMUDataExtractor::SPAN_RawIMUDataExtractor(QIODevice *device, QObject *parent,
                                                   const std::atomic<bool> *cancel)
    : SPAN_RawIMUDataExtractor(device, parent, true, cancel)
{
}

SPAN_RawIMUDataExtractor::SPAN_RawIMUDataExtractor(QIODevice *device, QObject *parent, bool readsMessages,
                                                   const std::atomic<bool> *cancel)
    : QObject(parent), m_device(device)
{
    // With false, m_messages stays null, so this class's next() gives false at once; a derived
    // class brings its own next() and record count.
    if (!readsMessages)
        return;
    m_messages = new NovAtelBinMessagesExtractor(device, this, cancel);
    // The count is an estimate for progress: 7200 bytes give 100, whatever the real message
    // lengths.
    if (m_device && m_device->isOpen())
        m_recordCount = int(qMin<qint64>(m_device->size() / kRawImuMessageSize, std::numeric_limits<int>::max()));
}

QByteArray SPAN_RawIMUDataExtractor::currentRecord() const
{
    return m_current;
}

bool SPAN_RawIMUDataExtractor::next()
{
    if (!m_messages || !m_messages->next())
        return false;
    m_current = m_messages->currentMessage();
    return true;
}

void SPAN_RawIMUDataExtractor::applyGnssHeader(const QByteArray &longHeaderMessage)
{
    Q_UNUSED(longHeaderMessage);
}
