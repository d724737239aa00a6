// Runs a fuzz target's entry function over every file of its corpus. A file that crashes, trips
// a sanitizer or fails one of the target's own checks stops the test, its name in the log.

#include "fuzz/fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TstFuzzCorpus : public QObject
{
    Q_OBJECT
private slots:
    void corpus_data();
    void corpus();
};

void TstFuzzCorpus::corpus_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(TELV_FUZZ_CORPUS));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY2(!names.isEmpty(), qPrintable(dir.path()));
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TstFuzzCorpus::corpus()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size())), 0);
}

QTEST_GUILESS_MAIN(TstFuzzCorpus)
#include "replaycorpus.moc"
