// The rule for files the operator names: what counts as a plain file, the bounded whole read
// and the key that tells two names of one file.

#include "support/plainfile.h"
#include "tests/common/oddfiles.h"
#include "tests/common/testfiles.h"
#include "tests/common/testmounts.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

} // namespace

class TstPlainFile : public QObject
{
    Q_OBJECT

private slots:
    void boundedRead_data();
    void boundedRead();
    void sameFile();
    void sameFileByAnyPath_data();
    void sameFileByAnyPath();
};

void TstPlainFile::boundedRead_data()
{
    oddfiles::addRows();
}

void TstPlainFile::boundedRead()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.qss"));
    const QByteArray valid("QWidget { color: red; }\n");
    QVERIFY(oddfiles::make(oddfiles::Kind(kind), path, valid));

    QElapsedTimer clock;
    clock.start();
    QByteArray bytes("kept");
    QString error;
    const bool ok = readPlainFile(path, 1024, &bytes, &error);
    QVERIFY(clock.elapsed() < 1000);
    switch (oddfiles::Kind(kind)) {
    case oddfiles::Kind::Valid:
    case oddfiles::Kind::Link:
        QVERIFY(ok);
        QCOMPARE(bytes, valid);
        return;
    case oddfiles::Kind::Empty:
        QVERIFY(ok);
        QCOMPARE(bytes, QByteArray());
        return;
    case oddfiles::Kind::Half:
        QVERIFY(ok);
        QCOMPARE(bytes, valid.left(valid.size() / 2));
        return;
    case oddfiles::Kind::Sparse:
        QCOMPARE(error, path + QStringLiteral(" is larger than 1024 bytes."));
        break;
    case oddfiles::Kind::Folder:
        QCOMPARE(error, path + QStringLiteral(" is a folder, not a file."));
        break;
    case oddfiles::Kind::Fifo:
        QCOMPARE(error, path + QStringLiteral(" is not a plain file (a pipe, a socket or a device)."));
        break;
    }
    QVERIFY(!ok);
    QCOMPARE(bytes, QByteArray("kept"));
}

void TstPlainFile::sameFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
    QVERIFY(QFile::link(QStringLiteral("x"), dir.filePath(QStringLiteral("link"))));
    QFile f(dir.filePath(QStringLiteral("x/a.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QFile::link(QStringLiteral("a.dat"), dir.filePath(QStringLiteral("x/b.dat"))));

    // A file through a linked folder, a link to a file, and a file not there yet in a linked
    // folder: each is the file it ends at.
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("link/a.dat"))), sameFileKey(dir.filePath(QStringLiteral("x/a.dat"))));
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("x/b.dat"))), sameFileKey(dir.filePath(QStringLiteral("x/a.dat"))));
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("link/new.txt"))),
             sameFileKey(dir.filePath(QStringLiteral("x/./new.txt"))));
    QVERIFY(sameFileKey(dir.filePath(QStringLiteral("x/new.txt"))) != sameFileKey(dir.filePath(QStringLiteral("x/a.dat"))));
    // A link to a file not there yet is that file, as a save file writes through it; a loop
    // of links is the link itself.
    QVERIFY(QFile::link(QStringLiteral("../link/later.txt"), dir.filePath(QStringLiteral("x/dangling.txt"))));
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("x/dangling.txt"))),
             sameFileKey(dir.filePath(QStringLiteral("x/later.txt"))));
    QVERIFY(QFile::link(QStringLiteral("loop2"), dir.filePath(QStringLiteral("x/loop1"))));
    QVERIFY(QFile::link(QStringLiteral("loop1"), dir.filePath(QStringLiteral("x/loop2"))));
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("link/loop1"))), sameFileKey(dir.filePath(QStringLiteral("x/loop1"))));
    QVERIFY(sameFileKey(dir.filePath(QStringLiteral("x/loop1"))) != sameFileKey(dir.filePath(QStringLiteral("x/loop2"))));
    QCOMPARE(resolvedFileName(dir.filePath(QStringLiteral("link/loop1"))),
             QFileInfo(dir.filePath(QStringLiteral("x"))).canonicalFilePath() + QStringLiteral("/loop1"));
    QCOMPARE(resolvedFileName(dir.filePath(QStringLiteral("link/a.dat"))),
             QFileInfo(dir.filePath(QStringLiteral("x/a.dat"))).canonicalFilePath());
    // Neither the file nor its folder there: the clean absolute path.
    QCOMPARE(resolvedFileName(dir.filePath(QStringLiteral("none/../none/z"))),
             QDir::cleanPath(dir.filePath(QStringLiteral("none/z"))));
    QCOMPARE(sameFileKey(dir.filePath(QStringLiteral("none/../none/z"))), sameFileKey(dir.filePath(QStringLiteral("none/z"))));
}

void TstPlainFile::sameFileByAnyPath_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a hard link") << "hard link" << true;
    QTest::newRow("a folder bound to a second place") << "bind" << true;
    QTest::newRow("a file not there yet in a folder bound to a second place") << "bind" << false;
    QTest::newRow("a second mount of one file system") << "second mount" << true;
    QTest::newRow("a file not there yet on a second mount") << "second mount" << false;
}

// Two paths that no link joins, ending at one file: one key. A file of the same name and bytes
// elsewhere is another file.
void TstPlainFile::sameFileByAnyPath()
{
    QFETCH(QString, how);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    const QString x = dir.filePath(QStringLiteral("x"));
    const QString y = dir.filePath(QStringLiteral("y"));
    QVERIFY(QDir().mkpath(x));
    QVERIFY(QDir().mkpath(y));
    testmounts::Mount first;
    testmounts::Mount second;
    if (how == QLatin1String("second mount")) {
        // One file system mounted twice: a bound copy of a mount is one, a second tmpfs is not.
        if (!first.smallFileSystem(x, 1024 * 1024))
            QSKIP(qPrintable(first.error()));
        QVERIFY2(second.bind(x, y), qPrintable(second.error()));
    } else if (how == QLatin1String("bind")) {
        if (!first.bind(x, y))
            QSKIP(qPrintable(first.error()));
    }
    const QString a = x + QStringLiteral("/a.dat");
    QString other = y + QStringLiteral("/a.dat");
    if (exists)
        QVERIFY(testfiles::writeFile(a, "bytes"));
    if (how == QLatin1String("hard link"))
        QVERIFY2(testfiles::hardLink(a, other), std::strerror(errno));
    QCOMPARE(sameFileKey(other), sameFileKey(a));
    QVERIFY(resolvedFileName(other) != resolvedFileName(a));
    const QString elsewhere = dir.filePath(QStringLiteral("a.dat"));
    if (exists)
        QVERIFY(testfiles::writeFile(elsewhere, "bytes"));
    QVERIFY(sameFileKey(elsewhere) != sameFileKey(a));
}

QTEST_GUILESS_MAIN(TstPlainFile)
#include "tst_plainfile.moc"
