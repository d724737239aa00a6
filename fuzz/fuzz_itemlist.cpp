// Item-list files (".udd", ".ucan"): whatever the file holds, the reader ends at once and a
// refused file leaves the list as it was; a list it takes is the count and exactly the ids that
// follow it, and written again gives the file's bytes. The whole input is the file.

#include "fuzz/fuzzsupport.h"

#include "options/itemlistfile.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = fuzz::inputFile(data, size, QStringLiteral("fuzz.udd"));
    const QList<quint8> before{0xAB, 0x01};
    QList<quint8> ids = before;
    if (!readItemListFile(path, &ids)) {
        fuzz::check(ids == before, "a refused file leaves the list as it was");
        return 0;
    }
    fuzz::check(bytes.size() >= 4, "a taken file holds its count");
    const quint32 count = qFromBigEndian<quint32>(bytes.constData());
    fuzz::check(quint32(ids.size()) == count, "a taken list has the ids its count announces");
    const QString again = fuzz::scratchPath(QStringLiteral("fuzz-again.udd"));
    fuzz::check(writeItemListFile(ids, again), "the list is written");
    fuzz::check(fuzz::readFile(again) == bytes, "read and written again, a list gives the bytes it was read from");
    return 0;
}
