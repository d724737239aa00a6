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

bool readItemListFile(const QString &fileName, QList<quint8> *ids, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(fileName);
    if (!openPlainFile(file, error))
        return false;
    QDataStream in(&file);
    in.setVersion(kStreamVersion);
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return refuse(QStringLiteral("%1 ends inside its count.").arg(fileName));
    // A count the file cannot hold is a damaged or foreign file, not a shorter list: taking
    // the ids present would hand the device a list nobody composed. Checking against the
    // file's length and the bound first also keeps a lying count from sizing anything.
    const qint64 available = file.size() - kCountBytes;
    if (count < 0)
        return refuse(QStringLiteral("%1: its count (%2) is negative.").arg(fileName).arg(count));
    if (qint64(count) > available)
        return refuse(QStringLiteral("%1: its count (%2) is larger than the ids that follow (%3).")
                          .arg(fileName)
                          .arg(count)
                          .arg(available));
    if (quint32(count) > kMaxIds)
        return refuse(QStringLiteral("%1: its count (%2) is larger than any list (at most %3 ids).")
                          .arg(fileName)
                          .arg(count)
                          .arg(kMaxIds));
    // No list is longer than the bound: a larger file (a disk image, gigabytes of zeros whose
    // count is 0) is no item list, however its first four bytes read.
    if (available > qint64(kMaxIds))
        return refuse(QStringLiteral("%1: it is %2 bytes long, longer than any list (at most %3 bytes).")
                          .arg(fileName)
                          .arg(file.size())
                          .arg(kCountBytes + kMaxIds));
    // Bytes past the ids are no part of any list this program writes: a file with more is
    // damaged or foreign, and taking its first ids would hand the device a list nobody composed.
    if (qint64(count) < available)
        return refuse(QStringLiteral("%1: its count (%2) is smaller than the ids that follow (%3).")
                          .arg(fileName)
                          .arg(count)
                          .arg(available));
    // Each id is one byte of the stream: the ids are the next count bytes.
    const QByteArray bytes = file.read(qint64(count));
    if (bytes.size() != qint64(count))
        return refuse(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    *ids = QList<quint8>(bytes.cbegin(), bytes.cend());
    return true;
}

QString itemListDefaultName(const QString &folder, const QString &base, const QDateTime &when)
{
    return folder + base + when.toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
}
