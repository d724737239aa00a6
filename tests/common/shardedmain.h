#ifndef SHARDEDMAIN_H
#define SHARDEDMAIN_H

// A long test program runs as several CTest entries (telv_test(... SHARDS n)), each one taking
// every n-th of its functions and data rows, so that one program's cases waiting on a device do
// not hold the whole suite's tail alone. TELV_TEST_SHARD=k/n picks the share; without it the
// program runs everything, as QTEST_MAIN does.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QtTest/QTest>

#include <cstdio>

namespace TelvTestShard {

// Every function and data row of the program, as the "function" or "function:tag" arguments
// that select it, in the order the program runs them. Qt Test's own -datatags listing is the
// source, so a row added to a table is never left out of every share.
inline bool listCases(QStringList &cases)
{
    QProcess lister;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TELV_TEST_SHARD"));
    lister.setProcessEnvironment(env);
    lister.setProcessChannelMode(QProcess::SeparateChannels);
    lister.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-datatags")});
    if (!lister.waitForFinished(300000) || lister.exitStatus() != QProcess::NormalExit
        || lister.exitCode() != 0) {
        std::fprintf(stderr, "cannot list the test cases: %s\n", qPrintable(lister.errorString()));
        return false;
    }
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // "<class> <function>" or "<class> <function> <tag>"; a tag may hold spaces.
        const int first = line.indexOf(QLatin1Char(' '));
        if (first < 0)
            continue;
        const int second = line.indexOf(QLatin1Char(' '), first + 1);
        if (second < 0)
            cases << line.mid(first + 1).trimmed();
        else
            cases << line.mid(first + 1, second - first - 1) + QLatin1Char(':') + line.mid(second + 1);
    }
    return !cases.isEmpty();
}

inline int exec(QObject *test, int argc, char **argv)
{
    const QByteArray shard = qgetenv("TELV_TEST_SHARD");
    if (shard.isEmpty())
        return QTest::qExec(test, argc, argv);
    const QList<QByteArray> parts = shard.split('/');
    bool okK = false, okN = false;
    const int k = parts.size() == 2 ? parts.at(0).toInt(&okK) : 0;
    const int n = parts.size() == 2 ? parts.at(1).toInt(&okN) : 0;
    if (!okK || !okN || n < 1 || k < 1 || k > n) {
        std::fprintf(stderr, "TELV_TEST_SHARD must be k/n with 1 <= k <= n, not \"%s\"\n", shard.constData());
        return 2;
    }
    QStringList cases;
    if (!listCases(cases))
        return 2;
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    int taken = 0;
    for (int i = k - 1; i < cases.size(); i += n, ++taken)
        args << cases.at(i);
    if (taken == 0) {
        // Qt Test runs every function when none is named, so an empty share must not reach it.
        std::printf("share %d of %d: no case (the program has %d)\n", k, n, int(cases.size()));
        return 0;
    }
    return QTest::qExec(test, args);
}

} // namespace TelvTestShard

#define TELV_SHARDED_MAIN_WRAPPER(TestObject, ...)                                                 \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TelvTestShard::exec(&tc, argc, argv);                                               \
    }

#define TELV_SHARDED_MAIN(TestObject) TELV_SHARDED_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define TELV_SHARDED_GUILESS_MAIN(TestObject)                                                      \
    TELV_SHARDED_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))

#endif
