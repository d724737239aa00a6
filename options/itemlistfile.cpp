#include "options/itemlistfile.h"

#include "support/plainfile.h"

#include <QtCore/QDataStream>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

namespace {
// The stream version the files have always been written with (Qt 4.8's).
constexpr int kStreamVersion = 12;
constexpr qint64 kCountBytes = 4;
// The device takes a list with a count byte, so no list a composer holds comes near this; a
// count above it belongs to a damaged or foreign file, however large the file is.
constexpr quint32 kMaxIds = 65535;
} // namespace

bool writeItemListFile(const QList<quint8> &ids, const QString &fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setVersion(kStreamVersion);
    out << qint32(ids.size());
    for (quint8 id : ids)
        out << qint8(id);
    if (out.status() != QDataStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool readItemListFile(const QString &fileName, QList<quint8> *ids)
{
    if (!isPlainFile(fileName))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    // A count the file cannot hold is a damaged or foreign file, not a shorter list: taking
    // the ids present would hand the device a list nobody composed. Checking against the
    // file's length and the bound first also keeps a lying count from sizing anything.
    const qint64 available = file.size() - kCountBytes;
    if (count > kMaxIds || qint64(count) > available)
        return false;
    // Each id is one byte of the stream: the ids are the next count bytes.
    const QByteArray bytes = file.read(qint64(count));
    if (bytes.size() != qint64(count))
        return false;
    *ids = QList<quint8>(bytes.cbegin(), bytes.cend());
    return true;
}

QString itemListDefaultName(const QString &folder, const QString &base, const QDateTime &when)
{
    return folder + base + when.toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
}
