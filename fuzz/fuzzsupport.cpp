#include "fuzz/fuzzsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

quint8 Input::u8()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

quint16 Input::u16()
{
    const quint16 low = u8();
    return quint16(low | (quint16(u8()) << 8));
}

QByteArray Input::take(int n)
{
    const size_t left = m_pos < m_size ? m_size - m_pos : 0;
    const size_t count = qMin(size_t(qMax(n, 0)), left);
    QByteArray bytes(reinterpret_cast<const char *>(m_data + m_pos), int(count));
    m_pos += count;
    return bytes;
}

QByteArray Input::rest()
{
    return take(int(qMin<size_t>(m_size - qMin(m_pos, m_size), size_t(INT_MAX))));
}

void check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QString scratchDir()
{
    static QTemporaryDir dir;
    check(dir.isValid(), "scratch folder");
    return dir.path();
}

QString scratchPath(const QString &name)
{
    return scratchDir() + QLatin1Char('/') + name;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QString inputFile(const uint8_t *data, size_t size, const QString &name)
{
    const QString path = scratchPath(name);
    check(writeFile(path, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))), "the file is written");
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> chunks(const QByteArray &stream, quint32 seed, int maxChunk)
{
    QRandomGenerator random(seed);
    QList<QByteArray> parts;
    for (int at = 0; at < stream.size();) {
        const int n = int(random.bounded(1, maxChunk + 1));
        parts.append(stream.mid(at, n));
        at += n;
    }
    return parts;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!done())
            QThread::yieldCurrentThread();
    }
    return true;
}

QByteArray deviceFrame(quint8 identifier, const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0xAA)).append(char(0x55)).append(char(0x01)).append(char(identifier));
    const int length = int(payload.size()) + 6;
    f.append(char(length & 0xFF)).append(char((length >> 8) & 0xFF));
    f += payload;
    quint32 sum = 0;
    for (int i = 2; i < f.size(); ++i)
        sum += quint8(f.at(i));
    f.append(char(sum & 0xFF)).append(char((sum >> 8) & 0xFF));
    return f;
}

QByteArray sentence(const QByteArray &body)
{
    QByteArray s = body.startsWith('$') ? body : '$' + body;
    quint8 x = 0;
    for (int i = 1; i < s.size(); ++i)
        x ^= quint8(s.at(i));
    return s + '*' + QByteArray::number(x, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace fuzz
