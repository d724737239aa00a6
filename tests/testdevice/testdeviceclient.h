#ifndef TESTDEVICECLIENT_H
#define TESTDEVICECLIENT_H

// What the device tests use on the host side: a plain socket or serial port, a byte sink with
// bounded waits, and an independent splitter of the byte stream into packages.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QIODevice>
#include <QList>
#include <QTcpSocket>
#include <QThread>

namespace testclient {

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline QByteArray command(quint8 code)
{
    const quint16 sum = quint16(7 + code);
    QByteArray f = hex("AA 55 00 00 07 00");
    f += char(code);
    f += char(sum & 0xFF);
    f += char(sum >> 8);
    return f;
}

// Reads what arrives on a device for a while, or until enough bytes came.
class Reader
{
public:
    explicit Reader(QIODevice *dev) : m_dev(dev) {}

    // Reads until at least n bytes are buffered or ms pass; true when n were reached.
    bool waitBytes(int n, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (m_buf.size() < n) {
            if (deadline.hasExpired())
                return false;
            pump(int(qMin<qint64>(20, qMax<qint64>(1, deadline.remainingTime()))));
        }
        return true;
    }
    // Reads everything arriving during ms.
    void collect(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            pump(int(qMin<qint64>(20, qMax<qint64>(1, deadline.remainingTime()))));
    }
    QByteArray take(int n)
    {
        QByteArray b = m_buf.left(n);
        m_buf.remove(0, b.size());
        return b;
    }
    QByteArray takeAll()
    {
        QByteArray b = m_buf;
        m_buf.clear();
        return b;
    }
    const QByteArray &buffer() const { return m_buf; }
    int reads() const { return m_reads; }

private:
    void pump(int ms)
    {
        if (m_dev->bytesAvailable() == 0)
            m_dev->waitForReadyRead(ms);
        QCoreApplication::processEvents();
        const QByteArray got = m_dev->readAll();
        if (!got.isEmpty()) {
            ++m_reads;
            m_buf += got;
        }
    }
    QIODevice *m_dev;
    QByteArray m_buf;
    int m_reads = 0;
};

// Cuts device frames (AA 55 01 ... by their length word) and CR LF lines out of a byte stream.
// Bytes it cannot place are returned as single-byte packages.
inline QList<QByteArray> splitPackages(const QByteArray &stream)
{
    QList<QByteArray> out;
    int i = 0;
    while (i < stream.size()) {
        if (i + 6 <= stream.size() && quint8(stream[i]) == 0xAA && quint8(stream[i + 1]) == 0x55) {
            const int len = quint8(stream[i + 4]) | (quint8(stream[i + 5]) << 8);
            if (i + len + 2 <= stream.size()) {
                out.append(stream.mid(i, len + 2));
                i += len + 2;
                continue;
            }
        }
        if (stream[i] == '$' || stream[i] == ':') {
            const int end = stream.indexOf("\r\n", i);
            if (end > 0) {
                out.append(stream.mid(i, end + 2 - i));
                i = end + 2;
                continue;
            }
        }
        out.append(stream.mid(i, 1));
        ++i;
    }
    return out;
}

// Sum of a frame's bytes 2..size-3 against its last two bytes, written out here so that the
// device's own helper is not checked with itself.
inline bool sumHolds(const QByteArray &f)
{
    if (f.size() < 8)
        return false;
    quint32 s = 0;
    for (int i = 2; i < f.size() - 2; ++i)
        s += quint8(f[i]);
    return quint16(s) == quint16(quint8(f[f.size() - 2]) | (quint8(f[f.size() - 1]) << 8));
}

} // namespace testclient

#endif
