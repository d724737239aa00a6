/*
 * Merges a stream of INS records and a stream of GNSS messages into one output ordered by the
 * millisecond time in their headers. combine() holds at most one waiting item from each input,
 * writes the earlier and then reads again only from the input it came from. Both kinds go through
 * a shared block that flush() sends to the device. Along the way the latest long GNSS header is
 * kept, to complete INS records that ask for one.
 */
#include "convert/span_rawimu_and_novatelbindatacombiner.h"

#include "convert/novatelbinmessagesextractor.h"
#include "convert/span_rawimudataextractorfromdataformats.h"
#include "export/recordfilepaths.h"

#include <QtCore/QFileDevice>

#include <cstring>
#include <memory>

namespace {

constexpr int kBlockSize = 256 * 1024;

} // namespace

SPAN_RawIMU_And_NovAtelBinDataCombiner::SPAN_RawIMU_And_NovAtelBinDataCombiner(QIODevice *ins, QIODevice *gnss,
                                                                               QIODevice *out, QObject *parent)
    : QObject(parent), m_ins(ins), m_gnss(gnss), m_out(out)
{
}

// The third sync byte tells the header kinds apart: 0x12 is the long header with its milliseconds
// at byte 16, 0x13 the short one with them at byte 8. Anything else, or a message too short, gives
// 0 and so sorts to the front.
quint32 SPAN_RawIMU_And_NovAtelBinDataCombiner::novatelMessageTimeMs(const QByteArray &message)
{
    quint32 ms = 0;
    if (message.size() >= 20 && quint8(message.at(2)) == 0x12)
        std::memcpy(&ms, message.constData() + 16, 4);
    else if (message.size() >= 12 && quint8(message.at(2)) == 0x13)
        std::memcpy(&ms, message.constData() + 8, 4);
    return ms;
}

// False comes only from a failed flush, which has set m_error by then.
bool SPAN_RawIMU_And_NovAtelBinDataCombiner::write(const QByteArray &bytes)
{
    m_block += bytes;
    return m_block.size() < kBlockSize || flush();
}

// A short write counts as a failure. m_bytesWritten grows only here, so it leaves out bytes still
// waiting in the block.
bool SPAN_RawIMU_And_NovAtelBinDataCombiner::flush()
{
    if (m_block.isEmpty())
        return true;
    const qint64 n = m_out->write(m_block);
    if (n != m_block.size()) {
        const QFileDevice *file = qobject_cast<const QFileDevice *>(m_out);
        m_error = tr("Cannot write %1: %2").arg(file ? file->fileName() : QString(), m_out->errorString());
        return false;
    }
    m_bytesWritten += n;
    // Emptied, not freed: the next block reuses the buffer.
    m_block.resize(0);
    return true;
}

bool SPAN_RawIMU_And_NovAtelBinDataCombiner::combine()
{
    m_error.clear();
    m_insWritten = 0;
    m_gnssWritten = 0;
    m_bytesWritten = 0;
    // A run that was cancelled or failed can leave bytes in the block, which would otherwise open
    // the next output.
    m_block.resize(0);
    if (!m_ins || !m_gnss || !m_out) {
        m_error = tr("An input or the output is missing.");
        return false;
    }
    const QFileDevice *insFile = qobject_cast<const QFileDevice *>(m_ins);
    const QString insName = insFile ? insFile->fileName() : QString();
    // The passes over the inputs before the first record (the GNSS file's and a ".span" INS
    // file's look for their first long header, a user-defined-data INS file is counted, each
    // through the whole file) stop at the flag too.
    std::unique_ptr<SPAN_RawIMUDataExtractor> ins;
    // The kind of INS input is chosen by file name, so a device that is not a file is judged by an
    // empty name.
    if (hasFileSuffix(insName, QLatin1String("bin")))
        ins.reset(new SPAN_RawIMUDataExtractorFromDataFormats(m_ins, nullptr, m_includeWheel, m_cancel));
    else
        ins.reset(new SPAN_RawIMUDataExtractor(m_ins, nullptr, m_cancel));
    // Besides testing the flag this sets m_error, so a caller that gets true has only to return
    // false.
    auto cancelled = [this] {
        if (!m_cancel || !m_cancel->load())
            return false;
        m_error = tr("The combination was cancelled.");
        return true;
    };
    NovAtelBinMessagesExtractor gnss(m_gnss, nullptr, m_cancel);
    // Starting with the file's first long header lets INS records written before any long GNSS
    // message has been read get one too.
    QByteArray lastLongHeader = gnss.hasFirstLongHeaderMessage() ? gnss.firstLongHeaderMessage() : QByteArray();

    const int total = ins->recordCount();
    int position = 0;
    enum { None, Ins, Gnss } state = None;
    bool insPending = false;
    bool gnssPending = false;
    bool insMet = false;
    bool gnssMet = false;
    quint32 tI = 0;
    quint32 tG = 0;
    for (;;) {
        if (cancelled())
            return false;
        // After a GNSS message was written the INS record already read is still waiting, and
        // reading on would lose it. INS times 100 and 200 with a GNSS time of 150 come out as 100,
        // 150, 200.
        if (state != Gnss) {
            insPending = ins->next();
            // Nothing after an INS record that cannot be read is made up or merged.
            if (!insPending && !ins->errorString().isEmpty()) {
                m_error = ins->errorString();
                return false;
            }
            if (insPending) {
                tI = novatelMessageTimeMs(ins->currentRecord());
                insMet = true;
            }
            ++position;
            emit positionChanged(position, total);
        }
        if (state != Ins) {
            gnssPending = gnss.next();
            // next() returning false can mean a cancel as well as the end; without this test a
            // cancel would pass for the end and the remaining INS records would be written.
            if (gnss.cancelled() && cancelled())
                return false;
            if (gnssPending) {
                const QByteArray &m = gnss.currentMessage();
                tG = novatelMessageTimeMs(m);
                gnssMet = true;
                if (quint8(m.at(2)) == 0x12)
                    lastLongHeader = m;
            }
        }
        bool writeIns;
        // On equal times the GNSS message goes first. Once one input has ended the other is copied
        // to its end, and the loop stops when neither has an item waiting.
        if (insPending && gnssPending)
            writeIns = tI < tG;
        else if (gnssPending)
            writeIns = false;
        else if (insPending)
            writeIns = true;
        else
            break;
        if (writeIns) {
            // The header is the latest one read, which may belong to the GNSS message still
            // waiting to be written.
            if (ins->needsGnssHeader() && !lastLongHeader.isEmpty())
                ins->applyGnssHeader(lastLongHeader);
            if (!write(ins->currentRecord()))
                return false;
            ++m_insWritten;
            state = Ins;
            insPending = false;
        } else {
            if (!write(gnss.currentMessage()))
                return false;
            ++m_gnssWritten;
            state = Gnss;
            gnssPending = false;
        }
    }
    // Sends the last block, which is smaller than kBlockSize and so was not flushed by write().
    if (!flush())
        return false;
    if (!insMet)
        m_error = tr("The INS file holds no record.");
    else if (!gnssMet)
        m_error = tr("The GNSS file holds no message with a good CRC.");
    else if (m_bytesWritten == 0)
        m_error = tr("Nothing was written.");
    // Both inputs must have delivered something. If one was empty the other has still been copied
    // to the output, so on false the caller must not take the output as a result.
    return insMet && gnssMet && m_bytesWritten > 0;
}
