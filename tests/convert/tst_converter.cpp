// The conversion request: dispatch by mode and suffix, refused outputs, status and progress,
// cancel, and the edge cases of the record-file and raw-log conversions on small fixtures.
#include "convert/pconverter.h"
#include "convert/textsavefile.h"
#include "decoding/pdata.h"
#include "export/recordprobes.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/devicelog.h"
#include "tests/common/oddfiles.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/common/testfiles.h"
#include "tests/common/testmounts.h"
#include "tests/convert/syncspy.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace testfiles;

// Before the first thread: a file mounted in the way of a conversion's output.
[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

namespace {

constexpr int kProgramType = 117;
constexpr int kBegsetSize = 50;

// A parameter file of a format (every other byte 0) beside base.
bool writeParameters(const QString &base, int format)
{
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    return p.save(base + ".prm");
}

// A record file: a zero alignment record, then the records.
bool writeRecording(const QString &base, int format, const QByteArray &records)
{
    // Written in two parts: the records run to megabytes, and a joined copy is as big again.
    QFile f(base + ".bin");
    return writeParameters(base, format) && f.open(QIODevice::WriteOnly)
           && f.write(QByteArray(kBegsetSize, '\0')) == kBegsetSize && f.write(records) == records.size();
}

// Records of format 3 whose heading counts up in hundredths.
QByteArray format3Records(int n)
{
    // Made in place: the tests ask for up to 200000 records.
    QByteArray r(n * 34, '\0');
    for (int i = 0; i < n; ++i) {
        r[i * 34] = char(i & 0xFF);
        r[i * 34 + 1] = char((i >> 8) & 0x7F);
    }
    return r;
}

struct Request
{
    PKernel kernel;
    QStringList statuses;
    QList<QPair<int, int>> progress;
    bool result = false;
    // Last, so that it is destroyed first: its thread may still write to the lists above.
    PConverter converter{&kernel};

    Request()
    {
        QObject::connect(&converter, &PConverter::statusChanged, &converter,
                         [this](const QString &s) { statuses << s; }, Qt::DirectConnection);
        QObject::connect(&converter, &PConverter::positionChanged, &converter,
                         [this](int p, int t) { progress << qMakePair(p, t); }, Qt::DirectConnection);
    }

    bool run(const std::function<void(PConverter &)> &start)
    {
        QueuedSignalSpy done(&converter, qOverload<bool>(&PConverter::finished));
        start(converter);
        // The converter thread runs at the lowest priority: on a busy machine it gets the
        // CPU's gaps only, so the bound is for a hang, not for speed.
        if (!done.wait(300000) && done.isEmpty())
            return false;
        converter.wait();
        result = done.first().first().toBool();
        return true;
    }
    bool text(const QStringList &files)
    {
        return run([&](PConverter &c) { c.convertFiles(files, kProgramType, cmReport); });
    }
    bool log(const QString &prm, const QStringList &files)
    {
        return run([&](PConverter &c) { c.convertLogDataToBinFile(prm, files, kernel.settings(), cmLogDataToBinFile); });
    }
};

// The lines of a text file after its header line (the line that starts with title).
QStringList linesAfter(const QString &file, const QString &title)
{
    const QStringList all = QString::fromUtf8(fileBytes(file)).split('\n');
    int i = 0;
    // The alignment lines name the heading too, as "Heading = ..."; the header line has no '='.
    while (i < all.size() && !(all[i].trimmed().startsWith(title) && !all[i].contains('=')))
        ++i;
    return all.mid(i + 1);
}

} // namespace

class TstConverter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyRequest();
    void suffixes();
    void statusName_data();
    void statusName();
    void wholeRecordsAndRest();
    void failures_data();
    void failures();
    void formatCorrections_data();
    void formatCorrections();
    void probes_data();
    void probes();
    void userDefinedLayoutChange();
    void refusedOutputs_data();
    void refusedOutputs();
    void namedFiles_data();
    void namedFiles();
    void cancelKeepsEarlierText_data();
    void cancelKeepsEarlierText();
    void cancelThrowsOutputAway_data();
    void cancelThrowsOutputAway();
    void destructorEndsRequest();
    void fullDisk();
    void textFileBytes_data();
    void textFileBytes();
    void progressIsThrottled();
    void logChunks_data();
    void logChunks();
    void logFailures_data();
    void logFailures();
    void logParameterFiles_data();
    void logParameterFiles();
    void logTakesSettingsAtStart();
    void logKeepsEarlierFiles_data();
    void logKeepsEarlierFiles();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden); }
};

void TstConverter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstConverter::emptyRequest()
{
    Request r;
    QVERIFY(r.text({}));
    QVERIFY(r.result);
    QVERIFY(r.statuses.isEmpty());
    QVERIFY(r.progress.isEmpty());
}

void TstConverter::suffixes()
{
    QVERIFY(writeRecording(path("a"), 3, format3Records(3)));
    QVERIFY(writeFile(path("b.txt"), "text"));
    QVERIFY(writeRecording(path("X"), 3, format3Records(3)));
    QVERIFY(QFile::rename(path("X.bin"), path("X.BIN")));
    Request r;
    QVERIFY(r.text({path("a.bin"), path("b.txt"), path("X.BIN")}));
    QVERIFY(!r.result);
    QCOMPARE(linesAfter(path("a.txt"), "Heading").size(), 3 + 1);  // the last line end leaves one empty
    // A recording's suffix is taken in any case.
    QCOMPARE(linesAfter(path("X.txt"), "Heading").size(), 3 + 1);
    QCOMPARE(fileBytes(path("b.txt")), QByteArray("text"));
    QCOMPARE(r.converter.errors().size(), 1);
    // A refused file gives no status text.
    QCOMPARE(r.statuses.size(), 2);
}

void TstConverter::statusName_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("shown");
    QTest::newRow("50 stays whole") << 50 << 50;
    QTest::newRow("51 is cut") << 51 << 53;
    QTest::newRow("short") << 10 << 10;
}

void TstConverter::statusName()
{
    QFETCH(int, length);
    QFETCH(int, shown);
    QString name;
    for (int i = 0; i < length; ++i)
        name += QChar('a' + i % 26);
    const QString s = PConverter::shortStatusName(name);
    QCOMPARE(s.size(), shown);
    if (length > 50) {
        QCOMPARE(s.left(12), name.left(12));
        QCOMPARE(s.mid(12, 3), QString("..."));
        QCOMPARE(s.right(38), name.right(38));
    }
}

void TstConverter::wholeRecordsAndRest()
{
    // 1000 whole records and 20 bytes more: 1000 lines, the rest ignored.
    QVERIFY(writeRecording(path("r"), 3, format3Records(1000) + QByteArray(20, '\x55')));
    // An earlier text of the same name is replaced.
    QVERIFY(writeFile(path("r.txt"), "earlier"));
    Request r;
    QVERIFY(r.text({path("r.bin")}));
    QVERIFY(r.result);
    const QStringList lines = linesAfter(path("r.txt"), "Heading");
    QCOMPARE(lines.size(), 1000 + 1);
    QVERIFY(lines.last().isEmpty());
    QCOMPARE(lines.at(999).split(' ', Qt::SkipEmptyParts).first(), QString("9.99"));
    QCOMPARE(r.progress.first(), qMakePair(1, 1000));
    QCOMPARE(r.progress.last(), qMakePair(1000, 1000));
    QCOMPARE(r.statuses.size(), 1);
    QVERIFY(r.statuses.first().endsWith("r.txt"));
}

void TstConverter::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("result");
    QTest::newRow("parameter file missing") << "noprm" << false;
    QTest::newRow("parameter file of a wrong size") << "shortprm" << false;
    QTest::newRow("shorter than its alignment record") << "shortbin" << false;
    QTest::newRow("format without layout, with records") << "nolayout" << false;
    QTest::newRow("format without layout, no records") << "nolayoutempty" << true;
    QTest::newRow("user-defined record without items") << "uddbad" << false;
    QTest::newRow("user-defined record of unknown ids") << "uddunknown" << false;
    QTest::newRow("VAPK record of no packet code") << "vapkbad" << false;
}

void TstConverter::failures()
{
    QFETCH(QString, kind);
    QFETCH(bool, result);
    const QString base = path("f");
    if (kind == "noprm")
        QVERIFY(writeFile(base + ".bin", QByteArray(kBegsetSize, '\0') + format3Records(2)));
    else if (kind == "shortprm")
        QVERIFY(writeFile(base + ".prm", QByteArray(100, '\0')) && writeFile(base + ".bin", QByteArray(kBegsetSize, '\0')));
    else if (kind == "shortbin")
        QVERIFY(writeParameters(base, 3) && writeFile(base + ".bin", QByteArray(30, '\0')));
    else if (kind == "nolayout")
        QVERIFY(writeRecording(base, 1, QByteArray(10, '\0')));
    else if (kind == "nolayoutempty")
        QVERIFY(writeRecording(base, 1, QByteArray()));
    else if (kind == "uddbad")
        QVERIFY(writeRecording(base, 46, QByteArray::fromHex("00000000")));
    else if (kind == "uddunknown")
        QVERIFY(writeRecording(base, 46, QByteArray::fromHex("01ff0000")));
    else if (kind == "vapkbad")
        QVERIFY(writeRecording(base, 74, QByteArray::fromHex("10000000")));
    // An earlier text stays when the conversion fails.
    QVERIFY(writeFile(base + ".txt", "earlier"));
    const QStringList before = entries();
    Request r;
    QVERIFY(r.text({base + ".bin"}));
    QCOMPARE(r.result, result);
    QCOMPARE(entries(), before);
    if (result) {
        // Report, alignment lines, the header (empty for a format without columns).
        const QString text = QString::fromUtf8(fileBytes(base + ".txt"));
        QVERIFY(text.count("Initial alignment") > text.count("Initial alignment time, s"));
        QVERIFY(text.endsWith("\n\n"));
    } else {
        QCOMPARE(fileBytes(base + ".txt"), QByteArray("earlier"));
        QCOMPARE(r.converter.errors().size(), 1);
    }
}

void TstConverter::formatCorrections_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("header");
    QByteArray seatexPr;
    for (int i = 0; i < 5; ++i)
        seatexPr += QByteArray::fromHex("0a00") + QByteArray(18, '\0');
    QTest::newRow("70 over 20-byte records is 75") << 70 << seatexPr << 5 << QString();
    QTest::newRow("71 over other records is 76") << 71 << format3Records(4) << 4
                                                 << QString("        Heading          Pitch           Roll            Lk0");
    QByteArray vapk;
    for (int i = 0; i < 3; ++i)
        vapk += char(0xAC) + QByteArray(24, char(i));
    QByteArray seatex;
    for (int i = 0; i < 2; ++i)
        seatex += QByteArray::fromHex("0a00") + QByteArray(82, '\0');
    QTest::newRow("71 over 84-byte records stays") << 71 << seatex << 2 << QString();
    QTest::newRow("34 reads the combined record") << 34 << (seatex + QByteArray(83, '\0')) << 2 << QString();
    QTest::newRow("69 over VAPK records is 74") << 69 << vapk << 3 << QString("           Gyro_X_HR");
}

void TstConverter::formatCorrections()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QFETCH(int, lines);
    QFETCH(QString, header);
    QVERIFY(writeRecording(path("c"), format, records));
    Request r;
    QVERIFY(r.text({path("c.bin")}));
    QVERIFY2(r.result, qPrintable(r.converter.errors().join('\n')));
    QCOMPARE(r.progress.last(), qMakePair(lines, lines));
    const QString text = QString::fromUtf8(fileBytes(path("c.txt")));
    // The correction comes before anything is written: the alignment lines stand once (the
    // parameter report at the head has a line of its own on the alignment time).
    QCOMPARE(text.count("Initial alignment") - text.count("Initial alignment time, s"), 1);
    if (!header.isEmpty())
        QVERIFY2(text.contains("\n" + header), qPrintable(text.left(400)));
}

void TstConverter::probes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("twenty");
    QTest::addColumn<bool>("eightyFour");
    QTest::addColumn<bool>("mru");
    const QByteArray w10 = QByteArray::fromHex("0a00");
    const QByteArray w11 = QByteArray::fromHex("0b00");
    QTest::newRow("two 20-byte records of 10 and 11")
        << (w10 + QByteArray(18, '\0') + w11 + QByteArray(18, '\0')) << true << false << false;
    QTest::newRow("only one record") << (w10 + QByteArray(18, '\0')) << false << false << false;
    QTest::newRow("two 84-byte records") << (w11 + QByteArray(82, '\0') + w10 + QByteArray(82, '\0')) << false << true
                                         << false;
    QTest::newRow("two MRU records, q and Q")
        << (QByteArray::fromHex("71250e") + QByteArray(36, '\0') + QByteArray::fromHex("51250e") + QByteArray(36, '\0'))
        << false << false << true;
    QTest::newRow("MRU record with a wrong id") << (QByteArray::fromHex("51250f") + QByteArray(75, '\0')) << false << false
                                               << false;
}

void TstConverter::probes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, twenty);
    QFETCH(bool, eightyFour);
    QFETCH(bool, mru);
    QBuffer b(&bytes);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(probe20ByteRecords(b), twenty);
    QCOMPARE(b.pos(), qint64(0));
    QCOMPARE(probe84ByteRecords(b), eightyFour);
    QCOMPARE(probeMRU_Normal_0E_Records(b), mru);
    QCOMPARE(b.pos(), qint64(0));
}

void TstConverter::userDefinedLayoutChange()
{
    // Two records of the temperature item, then one with the status word added: each record
    // is read by its own ids, and the title and header stand again where the layout changes.
    const QByteArray records = QByteArray::fromHex("0152" "fa00") + QByteArray::fromHex("0152" "0501")
                               + QByteArray::fromHex("025253" "64008001");
    QVERIFY(writeRecording(path("u"), 46, records));
    Request r;
    QVERIFY(r.text({path("u.bin")}));
    QVERIFY2(r.result, qPrintable(r.converter.errors().join('\n')));
    QStringList lines = QString::fromUtf8(fileBytes(path("u.txt"))).split('\n');
    const int first = int(lines.indexOf("User Defined Data: 1 0x52"));
    QVERIFY(first >= 0);
    lines = lines.mid(first);
    QCOMPARE(lines.value(1), QString());
    QCOMPARE(lines.value(2).trimmed(), QString("Temperature"));
    QCOMPARE(lines.value(3).trimmed(), QString("25.0"));
    QCOMPARE(lines.value(4).trimmed(), QString("26.1"));
    QCOMPARE(lines.value(5), QString("User Defined Data: 2 0x52 0x53"));
    QCOMPARE(lines.value(6), QString());
    QCOMPARE(lines.value(7).simplified(), QString("Temperature USW (L/H)"));
    QCOMPARE(lines.value(8).simplified(), QString("10.0 10000000 00000001"));
    QCOMPARE(r.progress.last(), qMakePair(3, 3));
}

void TstConverter::refusedOutputs_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("refused");
    QTest::newRow("a.bin and a.dat write one a.txt") << int(cmReport) << QStringList{"a.bin", "a.dat"} << "a.dat";
    QTest::newRow("run1.log and run1.txt write one record file") << int(cmLogDataToBinFile)
                                                                 << QStringList{"run1.log", "run1.txt"} << "run1.txt";
    QTest::newRow("an output that is an input") << int(cmLogDataToBinFile)
                                                << QStringList{"x.log", "x_Converted.bin"} << "x.log";
    // "link" is a link to the folder "x": the names differ, the files do not.
    QTest::newRow("an output that is an input through a linked folder")
        << int(cmLogDataToBinFile) << QStringList{"x/run1.log", "link/run1_Converted.bin"} << "x/run1.log";
    QTest::newRow("two files write one a.txt through a linked folder")
        << int(cmReport) << QStringList{"x/a.dat", "link/a.bin"} << "link/a.bin";
}

void TstConverter::refusedOutputs()
{
    QFETCH(int, mode);
    QFETCH(QStringList, files);
    QFETCH(QString, refused);
    QVERIFY(QDir().mkpath(path("x")));
    QVERIFY(QFile::link(QStringLiteral("x"), path("link")));
    QStringList paths;
    for (const QString &f : files) {
        paths << path(f);
        if (f.endsWith(".bin") && mode == cmReport)
            QVERIFY(writeRecording(path(f).chopped(4), 3, format3Records(2)));
        else
            QVERIFY(writeFile(path(f), mode == cmLogDataToBinFile ? deviceLog(3) : QByteArray(22, '\0')));
    }
    QList<QByteArray> inputs;
    for (const QString &p : paths)
        inputs << fileBytes(p);
    QVERIFY(writeParameters(path("params"), 6));
    Request r;
    QVERIFY(r.run([&](PConverter &c) {
        if (mode == cmReport)
            c.convertFiles(paths, kProgramType, mode);
        else
            c.convertLogDataToBinFile(path("params.prm"), paths, r.kernel.settings(), mode);
    }));
    QVERIFY(!r.result);
    const QStringList errors = r.converter.errors();
    QVERIFY2(errors.size() >= 1 && errors.first().startsWith(path(refused)), qPrintable(errors.join('\n')));
    QVERIFY(errors.first().contains("replace") || errors.first().contains("another file"));
    // Every input is as it was: the clash was found before anything was written.
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(fileBytes(paths[i]), inputs[i]);
}

void TstConverter::namedFiles_data()
{
    oddfiles::addRows();
}

// Whatever is named like a recording, with a good parameter file beside it: a pipe or a
// folder is refused with its reason before anything is opened, and no output appears; the
// sparse file of 4 GiB converts until the operator cancels.
void TstConverter::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    const oddfiles::Kind k = oddfiles::Kind(kind);
    QVERIFY(writeRecording(path("valid"), 3, format3Records(5)));
    QVERIFY(QFile::copy(path("valid.prm"), path("named.prm")));
    QVERIFY(oddfiles::make(k, path("named.bin"), fileBytes(path("valid.bin"))));
    Request r;
    if (k == oddfiles::Kind::Sparse)
        QObject::connect(&r.converter, &PConverter::positionChanged, &r.converter,
                         [&r](int, int) { r.converter.cancel(); }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(r.text({path("named.bin")}));
    // Half a recording is its whole records and a rest, which the text notes.
    QCOMPARE(r.result, taken || k == oddfiles::Kind::Half);
    if (taken) {
        QVERIFY(r.text({path("valid.bin")}));
        QCOMPARE(linesAfter(path("named.txt"), "Heading"), linesAfter(path("valid.txt"), "Heading"));
        QCOMPARE(linesAfter(path("named.txt"), "Heading").size(), 5 + 1);
        return;
    }
    if (k == oddfiles::Kind::Half)
        return;
    QVERIFY(!QFile::exists(path("named.txt")));
    const QStringList errors = r.converter.errors();
    QCOMPARE(errors.size(), 1);
    if (k == oddfiles::Kind::Folder || k == oddfiles::Kind::Fifo) {
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY2(errors.first().startsWith(path("named.bin") + " is "), qPrintable(errors.first()));
        QVERIFY(r.statuses.isEmpty());
    }
}

void TstConverter::cancelKeepsEarlierText_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::newRow("records of one size") << 3 << format3Records(200000);
    QByteArray vapk;
    vapk.reserve(200000 * 25);
    for (int i = 0; i < 200000; ++i)
        vapk.append(char(0xAC)).append(24, char(i));
    QTest::newRow("VAPK records, each read by its code") << 74 << vapk;
}

void TstConverter::cancelKeepsEarlierText()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QVERIFY(writeRecording(path("big"), format, records));
    QVERIFY(writeFile(path("big.txt"), "earlier"));
    const QStringList before = entries();
    Request r;
    QObject::connect(&r.converter, &PConverter::positionChanged, &r.converter,
                     [&r](int, int) { r.converter.cancel(); }, Qt::DirectConnection);
    QVERIFY(r.text({path("big.bin")}));
    QVERIFY(!r.result);
    // The request says why it failed.
    QCOMPARE(r.converter.errors(), QStringList{path("big.bin") + ": the conversion was cancelled."});
    QCOMPARE(fileBytes(path("big.txt")), QByteArray("earlier"));
    QCOMPARE(entries(), before);
}

void TstConverter::cancelThrowsOutputAway_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<QString>("output");
    QTest::newRow("record file to text") << int(cmReport) << "c.bin" << 3 << 34 << "c.txt";
    QTest::newRow("ADC file to text") << int(cmReport) << "c.dat" << 3 << 22 << "c.txt";
    QTest::newRow("calibration report") << int(cmAdcToClbReport) << "c.bin" << 0 << 34 << "c.txt";
    QTest::newRow("IMU") << int(cmRawImuData) << "c.bin" << 13 << 92 << "c.imu";
    QTest::newRow("IMR") << int(cmImrData) << "c.bin" << 13 << 92 << "c.imr";
    QTest::newRow("DMR") << int(cmDmrData) << "c.bin" << 36 << 177 << "c.dmr";
    QTest::newRow("INS and GNSS combined") << int(cmCombineRawImuAndGps) << "c.bin" << 13 << 92 << "c.gps";
    QTest::newRow("raw log to record file") << int(cmLogDataToBinFile) << "c.log" << 6 << 0 << "c_Converted.bin";
}

// A conversion cancelled in the middle (as the main window's close does) throws its output
// away without forcing it to the disk first, which takes seconds for a large one, and leaves
// neither it nor a temporary file; an earlier output stays.
void TstConverter::cancelThrowsOutputAway()
{
    QFETCH(int, mode);
    QFETCH(QString, input);
    QFETCH(int, format);
    QFETCH(int, recordSize);
    QFETCH(QString, output);
    // What a kept output's commit forces to the disk, the spy sees.
    syncspy::restart();
    {
        TextSaveFile kept(path("kept.txt"));
        QVERIFY(kept.open() && kept.write("kept") && kept.commit());
    }
    QVERIFY(!syncspy::synced(m_dir->path()).isEmpty());
    QVERIFY(QFile::remove(path("kept.txt")));

    constexpr int kRecords = 5000;
    const QString base = path(input).section('.', 0, -2);
    if (mode == cmLogDataToBinFile) {
        QVERIFY(writeParameters(path("params"), format));
        QVERIFY(writeFile(path(input), deviceLog(kRecords)));
    } else if (input.endsWith(".dat")) {
        QVERIFY(writeParameters(base, format));
        QVERIFY(writeFile(path(input), QByteArray(kRecords * recordSize, '\0')));
    } else {
        QVERIFY(writeRecording(base, format, QByteArray(kRecords * recordSize, '\0')));
    }
    if (mode == cmCombineRawImuAndGps)
        QVERIFY(writeFile(path("gnss.log"), QByteArray(4096, '\0')));
    QVERIFY(writeFile(path(output), "earlier"));
    const QStringList before = entries();

    Request r;
    const QString folder = m_dir->path();
    QObject::connect(&r.converter, &PConverter::positionChanged, &r.converter,
                     [&r, mode, folder](int, int) {
                         if (r.converter.isCancelled())
                             return;
                         // The log's recording has its files once it has recognised a package.
                         if (mode == cmLogDataToBinFile
                             && QDir(folder).entryList({"*_Converted-*.bin"}, QDir::Files | QDir::Hidden).isEmpty())
                             return;
                         syncspy::restart();
                         r.converter.cancel();
                     },
                     Qt::DirectConnection);
    QVERIFY(r.run([&](PConverter &c) {
        if (mode == cmLogDataToBinFile)
            c.convertLogDataToBinFile(path("params.prm"), {path(input)}, r.kernel.settings(), mode);
        else if (mode == cmCombineRawImuAndGps)
            c.combineRawImuAndGpsData(path(input), path("gnss.log"), false);
        else
            c.convertFiles({path(input)}, kProgramType, mode);
    }));
    QVERIFY(r.converter.isCancelled());
    QVERIFY(!r.result);
    QVERIFY2(r.converter.errors().join(' ').contains("cancelled"), qPrintable(r.converter.errors().join('\n')));
    const QStringList synced = syncspy::synced(folder);
    QVERIFY2(synced.isEmpty(), qPrintable("forced to the disk after the cancel: " + synced.join(", ")));
    QCOMPARE(entries(), before);
    QCOMPARE(fileBytes(path(output)), QByteArray("earlier"));
}

void TstConverter::destructorEndsRequest()
{
    QStringList files;
    const QByteArray records = format3Records(200000);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(writeRecording(path(QString("d%1").arg(i)), 3, records));
        files << path(QString("d%1.bin").arg(i));
    }
    const QStringList before = entries();
    PKernel k;
    auto *c = new PConverter(&k);
    QueuedSignalSpy progress(c, &PConverter::positionChanged);
    c->convertFiles(files, kProgramType, cmReport);
    QVERIFY(progress.wait(20000));
    QElapsedTimer t;
    t.start();
    delete c;
    // Only the record in hand is finished; no output of the request remains.
    QVERIFY(t.elapsed() < 20000);
    QCOMPARE(entries(), before);
}

void TstConverter::fullDisk()
{
    QVERIFY(writeRecording(path("full"), 3, format3Records(20000)));
    QVERIFY(writeFile(path("full.txt"), "earlier"));
    const QStringList before = entries();
    rlimit old;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    Request r;
    const bool ran = r.text({path("full.bin")});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(ran);
    QVERIFY(!r.result);
    QCOMPARE(fileBytes(path("full.txt")), QByteArray("earlier"));
    QCOMPARE(entries(), before);
    QVERIFY(r.converter.errors().value(0).contains("Cannot write"));
}

// A text output's bytes are the UTF-8 of its texts, in order, whatever their length: a
// broken surrogate becomes '?', and texts that run past the output's buffer come out whole.
void TstConverter::textFileBytes_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QStringList{"Heading\n", "1.00\n"} << QByteArray("Heading\n1.00\n");
    QTest::newRow("nothing") << QStringList{QString(), "a"} << QByteArray("a");
    // U+00B0 and U+00FC in two bytes, U+20AC in three, U+1F600 (a surrogate pair) in four.
    QTest::newRow("beyond ASCII") << QStringList{QString::fromUtf16(u"\u00b0 \u00fc"), QString::fromUtf16(u"\u20ac\U0001F600")}
                                  << QByteArray::fromHex("c2b020c3bc" "e282ac" "f09f9880");
    QTest::newRow("lone surrogates") << QStringList{QString(QChar(0xD83D)) + "x", "y" + QString(QChar(0xDE00))}
                                     << QByteArray("?xy?");
    // 20 texts of 16384 characters, each ending in a three-byte one: past the 256 KiB buffer.
    QStringList big;
    QByteArray bigBytes;
    for (int i = 0; i < 20; ++i) {
        QString t(16383, QChar('a' + i % 26));
        t += QChar(0x20AC);
        big << t;
        bigBytes += QByteArray(16383, char('a' + i % 26)) + QByteArray::fromHex("e282ac");
    }
    QTest::newRow("past the buffer") << big << bigBytes;
}

void TstConverter::textFileBytes()
{
    QFETCH(QStringList, texts);
    QFETCH(QByteArray, bytes);
    {
        TextSaveFile out(path("t.txt"));
        QVERIFY(out.open());
        for (const QString &t : texts)
            QVERIFY(out.write(t));
        QVERIFY(out.commit());
    }
    QCOMPARE(fileBytes(path("t.txt")), bytes);
}

void TstConverter::progressIsThrottled()
{
    QVERIFY(writeRecording(path("p"), 3, format3Records(30000)));
    Request r;
    QVERIFY(r.text({path("p.bin")}));
    QVERIFY(r.result);
    QCOMPARE(r.progress.first(), qMakePair(1, 30000));
    QCOMPARE(r.progress.last(), qMakePair(30000, 30000));
    // A signal every 50 ms at most after the first: far fewer than the records.
    QVERIFY2(r.progress.size() < 1500, qPrintable(QString::number(r.progress.size())));
    for (int i = 1; i < r.progress.size(); ++i)
        QVERIFY(r.progress[i].first > r.progress[i - 1].first);
}

void TstConverter::logChunks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("last");
    QTest::newRow("400 bytes: the empty third read too") << 400 << 2 << 3;
    QTest::newRow("450 bytes") << 450 << 2 << 4;
    QTest::newRow("empty log") << 0 << 0 << 1;
}

void TstConverter::logChunks()
{
    QFETCH(int, size);
    QFETCH(int, total);
    QFETCH(int, last);
    QVERIFY(writeParameters(path("params"), 6));
    QByteArray log = deviceLog(40).left(size);
    QCOMPARE(log.size(), size);
    QVERIFY(writeFile(path("chunks.log"), log));
    Request r;
    QVERIFY(r.log(path("params.prm"), {path("chunks.log")}));
    QCOMPARE(r.progress.first(), qMakePair(1, total));
    QCOMPARE(r.progress.last(), qMakePair(last, total));
    QCOMPARE(r.result, size > 0);
}

void TstConverter::logFailures_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("another device's bytes") << QByteArray(1000, '\x11');
    QTest::newRow("acknowledgement and report, no data") << deviceLog(0);
}

void TstConverter::logFailures()
{
    QFETCH(QByteArray, log);
    QVERIFY(writeParameters(path("params"), 6));
    QVERIFY(writeFile(path("l.log"), log));
    const QStringList before = entries();
    Request r;
    QVERIFY(r.log(path("params.prm"), {path("l.log")}));
    QVERIFY(!r.result);
    // No record file, no parameter file, no temporary left.
    QCOMPARE(entries(), before);
}

void TstConverter::logParameterFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("result");
    QTest::newRow("whole image") << "p.prm" << 3072 << true;
    QTest::newRow("device block only") << "p.prm" << 2048 << true;
    QTest::newRow("stored frame offered as .flash") << "p.flash" << 2056 << true;
    QTest::newRow("stored frame offered as .FLASH") << "p.FLASH" << 2056 << true;
    QTest::newRow("stored frame named .prm") << "p.prm" << 2056 << false;
    QTest::newRow("missing") << "none.prm" << -1 << false;
}

void TstConverter::logParameterFiles()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, result);
    if (size == 2056) {
        QByteArray frame = testdevice::makeFrame(0x01, 0x00, QByteArray(2048, '\0'));
        QCOMPARE(frame.size(), 2056);
        QVERIFY(writeFile(path(name), frame));
    } else if (size > 0) {
        QVERIFY(writeFile(path(name), QByteArray(size, '\0')));
    }
    QVERIFY(writeFile(path("run.log"), deviceLog(25)));
    Request r;
    r.kernel.settings()->setU8(ParamOffset::programType, kProgramType);
    QVERIFY(r.log(path(name), {path("run.log")}));
    QCOMPARE(r.result, result);
    QCOMPARE(QFile::exists(path("run_Converted.bin")), result);
    if (!result)
        return;
    // The format is the one recognised from the log; the program settings of a device block
    // alone come from the main kernel's settings record.
    const QByteArray prm = fileBytes(path("run_Converted.prm"));
    QCOMPARE(int(quint8(prm.at(ParamOffset::outputDataFormat))), 6);
    if (size == 2048)
        QCOMPARE(int(quint8(prm.at(ParamOffset::programType))), kProgramType);
    QCOMPARE(fileBytes(path("run_Converted.bin")).size(), kBegsetSize + 25 * 16);
    for (const QString &e : entries())
        QVERIFY2(!e.startsWith('.'), qPrintable(e));
}

// The kernel's settings record belongs to the kernel's thread: the conversion takes what it needs
// of it when it is asked for, and a change made while it runs does not reach its files.
void TstConverter::logTakesSettingsAtStart()
{
    QVERIFY(writeFile(path("p.prm"), QByteArray(2048, '\0')));
    QVERIFY(writeFile(path("one.log"), deviceLog(25)));
    QVERIFY(writeFile(path("two.log"), deviceLog(25)));
    Request r;
    r.kernel.settings()->setU8(ParamOffset::programType, kProgramType);
    // Changed from the converter's own thread, so that the test itself races with nothing.
    QObject::connect(&r.converter, &PConverter::statusChanged, &r.converter,
                     [&r] { r.kernel.settings()->setU8(ParamOffset::programType, 60); }, Qt::DirectConnection);
    QVERIFY(r.log(path("p.prm"), {path("one.log"), path("two.log")}));
    QVERIFY(r.result);
    for (const char *name : {"one_Converted.prm", "two_Converted.prm"})
        QCOMPARE(int(quint8(fileBytes(path(name)).at(ParamOffset::programType))), kProgramType);
}

// A conversion that cannot put all its files in place leaves the earlier ones of their names
// as they were: the record file is not replaced when the parameter file cannot follow it.
void TstConverter::logKeepsEarlierFiles_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::newRow("a folder where the parameter file goes") << false;
    QTest::newRow("a file mounted where the parameter file goes") << true;
}

void TstConverter::logKeepsEarlierFiles()
{
    QFETCH(bool, mounted);
    QVERIFY(writeParameters(path("params"), 6));
    QVERIFY(writeFile(path("run.log"), deviceLog(40)));
    QVERIFY(writeFile(path("run_Converted.bin"), "earlier records"));
    testmounts::Mount mount;
    if (mounted) {
        QVERIFY(writeFile(path("run_Converted.prm"), "earlier parameters"));
        QVERIFY(writeFile(path("elsewhere.prm"), "mounted parameters"));
        if (!mount.bind(path("elsewhere.prm"), path("run_Converted.prm")))
            QSKIP(qPrintable(mount.error()));
    } else {
        QVERIFY(QDir().mkpath(path("run_Converted.prm")));
    }
    const QStringList before = entries();
    Request r;
    QVERIFY(r.log(path("params.prm"), {path("run.log")}));
    QVERIFY(!r.result);
    QCOMPARE(fileBytes(path("run_Converted.bin")), QByteArray("earlier records"));
    if (mounted)
        QCOMPARE(fileBytes(path("run_Converted.prm")), QByteArray("mounted parameters"));
    else
        QVERIFY(QFileInfo(path("run_Converted.prm")).isDir());
    // Nothing new, nothing set aside left behind.
    QCOMPARE(entries(), before);
    const QString error = r.converter.errors().value(0);
    QVERIFY2(error.contains(QStringLiteral("cannot write %1").arg(path("run_Converted.prm"))), qPrintable(error));
}

QTEST_GUILESS_MAIN(TstConverter)
#include "tst_converter.moc"
