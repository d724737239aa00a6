#include "convert/textsavefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringEncoder>

namespace {

constexpr int kBufferSize = 256 * 1024;

} // namespace

TextSaveFile::TextSaveFile(const QString &fileName)
    : m_fileName(fileName), m_file(std::make_unique<QSaveFile>(fileName))
{
}

TextSaveFile::~TextSaveFile()
{
    cancel();
}

bool TextSaveFile::open()
{
    if (!m_file || !m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_failed = true;
        m_error = QCoreApplication::translate("PConverter", "Cannot create %1: %2")
                      .arg(m_fileName, m_file ? m_file->errorString() : QString());
        return false;
    }
    m_buffer.reserve(kBufferSize + 4096);
    return true;
}

bool TextSaveFile::write(const QString &text)
{
    if (m_failed)
        return false;
    // Encoded straight into the buffer, which goes out first when the text might not fit its
    // room: a converted copy of every block, and a buffer grown past its room, were fresh
    // memory every time.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype room = utf8.requiredSpace(text.size());
    if (m_buffer.size() > 0 && m_buffer.size() + room > m_buffer.capacity() && !flush())
        return false;
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + room);
    const char *end = utf8.appendToBuffer(m_buffer.data() + at, text);
    if (utf8.hasError()) {
        // Broken UTF-16 keeps the '?' that toUtf8 puts in its place, not the encoder's U+FFFD.
        m_buffer.resize(at);
        m_buffer += text.toUtf8();
    } else {
        m_buffer.resize(end - m_buffer.constData());
    }
    return m_buffer.size() < kBufferSize || flush();
}

bool TextSaveFile::flush()
{
    if (m_failed || !m_file)
        return false;
    qint64 done = 0;
    while (done < m_buffer.size()) {
        const qint64 n = m_file->write(m_buffer.constData() + done, m_buffer.size() - done);
        if (n <= 0) {
            m_failed = true;
            m_error = QCoreApplication::translate("PConverter", "Cannot write %1: %2").arg(m_fileName, m_file->errorString());
            m_file->cancelWriting();
            return false;
        }
        done += n;
    }
    // Emptied, not freed: a freed buffer is allocated and faulted in again for every block.
    m_buffer.resize(0);
    return true;
}

bool TextSaveFile::commit()
{
    if (!m_file || !m_file->isOpen() || !flush())
        return false;
    if (!m_file->commit()) {
        m_failed = true;
        m_error = QCoreApplication::translate("PConverter", "Cannot write %1: %2").arg(m_fileName, m_file->errorString());
        return false;
    }
    return true;
}

void TextSaveFile::cancel()
{
    if (!m_file)
        return;
    // Not commit(): it forces the whole temporary file to the disk before it sees the cancel,
    // seconds for a large output, to keep what is thrown away. Destroyed, the save file
    // removes it; what the buffer holds is dropped unwritten.
    m_file->cancelWriting();
    m_file.reset();
    m_buffer.clear();
}
