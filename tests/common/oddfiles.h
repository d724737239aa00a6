// The files an operator can name in place of a good one, made from a good file's bytes: the
// rows every reader's table runs through. None of them blocks or fills the disk: the FIFO is
// never opened here, the large file is sparse (its size costs no disk).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace oddfiles {

enum class Kind { Valid, Empty, Half, Sparse, Folder, Fifo, Link };

// Larger than any file of any kind the program reads: 4 GiB and a byte.
constexpr qint64 kSparseSize = (qint64(1) << 32) + 1;

// Puts a file of the kind at path, built from the valid bytes; the sparse file starts with
// them. A link names a valid file beside it (".target" appended). False when it could not be
// made.
inline bool make(Kind kind, const QString &path, const QByteArray &valid)
{
    auto write = [](const QString &name, const QByteArray &bytes) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    switch (kind) {
    case Kind::Valid:
        return write(path, valid);
    case Kind::Empty:
        return write(path, QByteArray());
    case Kind::Half:
        return write(path, valid.left(valid.size() / 2));
    case Kind::Sparse: {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(valid) == valid.size() && f.resize(kSparseSize);
    }
    case Kind::Folder:
        return QDir().mkpath(path);
    case Kind::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::Link: {
        const QString target = path + QStringLiteral(".target");
        return write(target, valid) && QFile::link(QFileInfo(target).fileName(), path);
    }
    }
    return false;
}

// The columns: the kind, and whether a reader takes the file (a valid file and a link to one).
inline void addColumns()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("taken");
}

// One row a kind, named prefix + kind; more adds the values of a test's own columns after them.
inline void addKindRows(const char *prefix, const std::function<void(QTestData &)> &more = {})
{
    auto row = [prefix, &more](const char *name, Kind kind, bool taken) {
        QTestData &data = QTest::addRow("%s%s", prefix, name) << int(kind) << taken;
        if (more)
            more(data);
    };
    row("valid", Kind::Valid, true);
    row("empty", Kind::Empty, false);
    row("half", Kind::Half, false);
    row("sparse, 4 GiB", Kind::Sparse, false);
    row("folder", Kind::Folder, false);
    row("fifo", Kind::Fifo, false);
    row("link to a valid file", Kind::Link, true);
}

// The columns and the rows, for a test with no columns of its own.
inline void addRows()
{
    addColumns();
    addKindRows("");
}

// The columns and the rows with a column "why": what the reader's refusal of each kind says, in
// the order of Kind (nothing for the kinds it takes).
inline void addRowsWithReasons(const QStringList &reasons)
{
    addColumns();
    QTest::addColumn<QString>("why");
    int kind = 0;
    addKindRows("", [&reasons, &kind](QTestData &data) { data << reasons.value(kind++); });
}

} // namespace oddfiles
