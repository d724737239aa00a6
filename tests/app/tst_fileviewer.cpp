// The recorded-file viewer on small recordings written here: the record count from the file
// size, the sample times from the data rate, the format told from the first records, the ADC
// files, files it cannot read, an abort half-way, the picture its summaries give at every zoom
// and a file that changes under it.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "app/viewerrecording.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "decoding/payloadrecords.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/oddfiles.h"
#include "tests/common/shardedmain.h"
#include "tests/common/testfiles.h"
#include "udd/vapkdecoder.h"

#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <cstring>

using namespace appfixture;

namespace {

// A record of a size whose first 16-bit word is word, the rest zero.
QByteArray recordWithWord(int size, quint16 word)
{
    QByteArray r(size, '\0');
    std::memcpy(r.data(), &word, 2);
    return r;
}

bool appendBytes(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

struct Viewer
{
    AppFolder folder;
    FakePrompts prompts;
    SoundRecorder sounds;
    MainWindow window{117};

    FileDataViewerTab *open(const QString &file)
    {
        if (!window.tabs()->openDataViewerTab(file))
            return nullptr;
        return qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    }
    QString base(const QString &name) const { return folder.file(name); }
    int points() const
    {
        auto *v = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
        int n = 0;
        for (const VistrelPlotLine &l : v->lines())
            n = qMax(n, int(l.sampleCount()));
        return n;
    }
};

// Records of noise: every field of every record its own value, as a real device's are. The
// multiplexed slow-data word of format 0 and of the ADC records (format -1) walks its seven
// slots, as a device's does.
QByteArray noiseRecord(int format, int i)
{
    QByteArray r(format < 0 ? int(sizeof(P_RunAdcDataPl)) : odfRecordSize(format), Qt::Uninitialized);
    quint64 x = quint64(i) * 0x9E3779B97F4A7C15ULL + quint64(format);
    for (char &c : r) {
        x ^= x >> 29;
        x *= 0xBF58476D1CE4E5B9ULL;
        x ^= x >> 32;
        c = char(x);
    }
    if (format <= 0) {
        // The last word of both records.
        qint16 word;
        std::memcpy(&word, r.constData() + r.size() - 2, 2);
        word = qint16((word & ~7) | (i % 7));
        std::memcpy(r.data() + r.size() - 2, &word, 2);
    }
    return r;
}

// A record of a format whose fields keep their values from record to record, as a device's
// flags and slowly moving values do, but its first word, which counts the records.
QByteArray steadyRecord(int format, int i)
{
    QByteArray r = noiseRecord(format, 0);
    const quint16 word = quint16(i);
    std::memcpy(r.data(), &word, 2);
    return r;
}

// A left drag over the shown viewer from one share of its plot's width to another, as the
// operator zooms.
void zoomByDrag(VistrelPlot &plot, double from, double to)
{
    const QRectF area = plot.plotArea();
    auto at = [&](double share, double down) {
        return QPoint(qRound(area.left() + area.width() * share), qRound(area.top() + area.height() * down));
    };
    QTest::mousePress(&plot, Qt::LeftButton, {}, at(from, 0.02));
    QTest::mouseMove(&plot, at(to, 0.98));
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, at(to, 0.98));
}

// Widens the window until the viewer's plot is the given number of device pixel columns wide.
bool setPlotColumns(QWidget &window, VistrelPlot &plot, int columns)
{
    for (int attempt = 0; attempt < 6; ++attempt) {
        QCoreApplication::processEvents();
        const int now = qRound(plot.plotArea().width() * plot.devicePixelRatioF());
        if (now == columns)
            return true;
        window.resize(window.width() + qRound((columns - now) / plot.devicePixelRatioF()), window.height());
    }
    return false;
}

void showEveryLine(FileDataViewerTab &viewer)
{
    for (QAction *a : viewer.menu()->actions())
        if (a->isCheckable() && !a->isChecked())
            a->trigger();
}

// The picture the viewer's lines give drawn from every point, at the same zoom, fed record by
// record as a run feeds them; the lines are summarized no more after it. None when a line does not
// keep every point.
QImage everyPointPicture(FileDataViewerTab &viewer)
{
    QVector<QVector<QPointF>> samples;
    int longest = 0;
    for (const VistrelPlotLine &l : viewer.lines()) {
        samples << l.samples();
        longest = qMax(longest, int(samples.last().size()));
    }
    for (int l = 0; l < viewer.lineCount(); ++l)
        viewer.setLineSummary(l, nullptr);
    for (int i = 0; i < longest; ++i)
        for (int l = 0; l < viewer.lineCount(); ++l)
            if (i < samples.at(l).size())
                viewer.addPoint(l, samples.at(l).at(i));
    for (int l = 0; l < viewer.lineCount(); ++l)
        if (viewer.lines().at(l).points.size() != samples.at(l).size())
            return QImage();
    return viewer.grab().toImage();
}

QStringList lineNames(const VistrelPlot &plot)
{
    QStringList names;
    for (const VistrelPlotLine &l : plot.lines())
        names << l.name;
    return names;
}

} // namespace

class TstFileViewer : public QObject
{
    Q_OBJECT

    static void addZoomRows(std::initializer_list<int> formats);
    // The wide view decoded beside the paint, then painted again, under a rubber band and panned;
    // or then decoded on the GUI thread alone, and zoomed and panned (a function each: each takes
    // a while on a loaded machine).
    void wideView(bool guiAlone);
    static void addBesideRows(std::initializer_list<int> formats);

private slots:
    void cleanup();
    void recordFile_data();
    void recordFile();
    void notLoaded_data();
    void notLoaded();
    void suffixInAnyCase_data();
    void suffixInAnyCase();
    void formatFromRecords_data();
    void formatFromRecords();
    void adcFile();
    void abortKeepsWhatWasLoaded();
    void oneTabForEveryFile();
    void namedFiles_data();
    void namedFiles();
    void tooLargeForTheMemoryLeft();
    void stopToldInTheTab();
    void dataEndInsideARecord_data();
    void dataEndInsideARecord();
    // A function a format or two: each takes a while on a loaded machine.
    void pictureAtEveryZoom_data() { addZoomRows({13}); }
    void pictureAtEveryZoom();
    void pictureAtEveryZoomFormat0_data() { addZoomRows({0}); }
    void pictureAtEveryZoomFormat0() { pictureAtEveryZoom(); }
    void pictureAtEveryZoomAdc_data() { addZoomRows({-1}); }
    void pictureAtEveryZoomAdc() { pictureAtEveryZoom(); }
    void pictureDecodedBeside_data() { addBesideRows({13}); }
    void pictureDecodedBeside() { pictureAtEveryZoom(); }
    void pictureDecodedBesideAdc_data() { addBesideRows({-1}); }
    void pictureDecodedBesideAdc() { pictureAtEveryZoom(); }
    void changedFileTold_data();
    void changedFileTold();
    void wideViewDecodedOnce() { wideView(false); }
    void wideViewOnTheGuiThread() { wideView(true); }
    void lineAbsentOverAStretch();
    void zoomsRightAfterTheLoad();
    void viewOutOfMemoryTold();

    // The count of self-describing records before the load.
    void countShowsItsProgress_data();
    void countShowsItsProgress();
};

void TstFileViewer::cleanup()
{
    FileDataViewerTab::setProgressDelay(-1);
    FileDataViewerTab::setMemoryLeft(-1);
    ViewerRecording::setDecodingMemoryLimit(-1);
}

void TstFileViewer::recordFile_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("extraBytes");
    QTest::addColumn<int>("duration");
    QTest::addColumn<double>("firstX");
    QTest::addColumn<double>("lastX");
    // 1000 records at 100 Hz: record n at n / 100 s, 10 s in all.
    QTest::newRow("1000 records at 100 Hz") << 100 << 1000 << 0 << 10 << 0.01 << 10.0;
    QTest::newRow("a partial record at the end") << 100 << 1000 << 37 << 10 << 0.01 << 10.0;
    // 1001 records at 100 Hz last 10.01 s: 11 whole seconds.
    QTest::newRow("duration rounded up") << 100 << 1001 << 0 << 11 << 0.01 << 10.01;
    // Without a data rate the samples are numbered and no duration can be told.
    QTest::newRow("no data rate") << 0 << 50 << 0 << 0 << 1.0 << 50.0;
}

void TstFileViewer::recordFile()
{
    QFETCH(int, rate);
    QFETCH(int, records);
    QFETCH(int, extraBytes);
    QFETCH(int, duration);
    QFETCH(double, firstX);
    QFETCH(double, lastX);
    Viewer v;
    QVERIFY(writeRecording(v.base("run"), rate, records));
    QVERIFY(appendBytes(v.base("run.bin"), QByteArray(extraBytes, '\x55')));
    FileDataViewerTab *viewer = v.open(v.base("run.bin"));
    QVERIFY(viewer);
    QCOMPARE(v.window.tabs()->currentWidget(), viewer);
    QCOMPARE(v.window.tabs()->tabText(v.window.tabs()->currentIndex()), QStringLiteral("Data viewer"));
    QCOMPARE(viewer->recordCount(), records);
    QCOMPARE(viewer->recordsRead(), records);
    QCOMPARE(v.window.kernel()->dataParams()->i32(ParamOffset::runDuration), duration);
    // The data parameters keep the file's record with the settings' program type.
    QCOMPARE(int(v.window.kernel()->dataParams()->u16(ParamOffset::f_out)), rate);
    QCOMPARE(int(v.window.kernel()->dataParams()->u8(ParamOffset::programType)), 117);
    QVERIFY(viewer->lineCount() > 0);
    for (const VistrelPlotLine &line : viewer->lines()) {
        QCOMPARE(int(line.sampleCount()), records);
        QCOMPARE(line.sample(0).x(), firstX);
        QVERIFY(qFuzzyCompare(line.sample(line.sampleCount() - 1).x(), lastX));
    }
    // Heading (i mod 600) + 1 degrees: the first record's heading is 1.
    QVERIFY(lineNames(*viewer).first().contains(QStringLiteral("heading"), Qt::CaseInsensitive));
    QCOMPARE(viewer->lines().first().sample(0).y(), 1.0);
    // Scaled once at the end, to the data.
    QCOMPARE(viewer->lines().first().maxX, viewer->lines().first().sample(viewer->lines().first().sampleCount() - 1).x());
    QVERIFY(!v.window.kernel()->data()->viewCopy().current.runFlag);
}

void TstFileViewer::notLoaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("told");   // the tab says why nothing was loaded
    QTest::addColumn<QString>("box"); // and so does an error box (%1 the file, %2 its parameter file)
    const QString noParameters = QStringLiteral("%1: the parameter file %2 is missing or not a parameter file.");
    // A file of another kind is refused before its parameters are taken, naming what is wanted.
    const QString noRecording = QStringLiteral("%1 is not a recording: a record file (.bin) or an ADC record file "
                                               "(.dat) is wanted, with its parameter file (.prm) beside it.");
    QTest::newRow("a report beside its recording") << "txt" << false << true << noRecording;
    QTest::newRow("the parameter file itself") << "prm" << false << true << noRecording;
    QTest::newRow("no suffix") << "none" << false << true << noRecording;
    QTest::newRow("no parameter file") << "noprm" << false << true << noParameters;
    QTest::newRow("a parameter file that is none") << "badprm" << false << true << noParameters;
    QTest::newRow("header cut short") << "short" << true << true << QString();
    QTest::newRow("no record layout for the format") << "format1" << false << false << QString();
    QTest::newRow("user-defined data, first record unreadable") << "udd" << false << true << QString();
    QTest::newRow("VAPK, first record unreadable") << "vapk" << false << true << QString();
}

void TstFileViewer::notLoaded()
{
    QFETCH(QString, kind);
    QFETCH(bool, lines);
    QFETCH(bool, told);
    QFETCH(QString, box);
    Viewer v;
    QString file = v.base("run.bin");
    if (kind == "txt" || kind == "prm" || kind == "none") {
        QVERIFY(writeRecording(v.base("run"), 100, 20));
        if (kind == "txt")
            QVERIFY(QFile::copy(v.base("run.bin"), v.base("run.txt")));
        else if (kind == "none")
            QVERIFY(QFile::copy(v.base("run.bin"), v.base("run")));
        file = kind == "none" ? v.base("run") : v.base("run.") + kind;
    } else if (kind == "noprm") {
        QVERIFY(writeRecording(v.base("run"), 100, 20));
        QVERIFY(QFile::remove(v.base("run.prm")));
    } else if (kind == "badprm") {
        QVERIFY(writeRecording(v.base("run"), 100, 20));
        QFile prm(v.base("run.prm"));
        QVERIFY(prm.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(prm.write(QByteArray(100, '\0')), qint64(100));
    } else if (kind == "short") {
        QVERIFY(writeRecording(v.base("run"), 100, 0));
        QVERIFY(QFile::resize(file, 30));
    } else if (kind == "format1") {
        QVERIFY(writeRecording(v.base("run"), 100, 1, 10, [](int) { return QByteArray(34, '\0'); }));
    } else if (kind == "udd") {
        QVERIFY(writeRecording(v.base("run"), 100, 46, 1, [](int) { return QByteArray::fromHex("00000000"); }));
    } else if (kind == "vapk") {
        QVERIFY(writeRecording(v.base("run"), 100, 74, 1, [](int) { return QByteArray::fromHex("10000000"); }));
    }
    FileDataViewerTab *viewer = v.open(file);
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), 0);
    QCOMPARE(v.points(), 0);
    QCOMPARE(viewer->lineCount() > 0, lines);
    if (!box.isEmpty()) {
        // In an error box and in the tab.
        QCOMPARE(v.prompts.boxes.size(), 1);
        QCOMPARE(v.prompts.boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(v.prompts.boxes.first().text, box.replace(QLatin1String("%1"), file).replace(QLatin1String("%2"), v.base("run.prm")));
        QCOMPARE(viewer->notice(), QStringLiteral("Nothing loaded: ") + v.prompts.boxes.first().text);
    } else {
        QVERIFY(v.prompts.boxes.isEmpty());
        QCOMPARE(viewer->loadError().isEmpty(), !told);
        QCOMPARE(viewer->notice(), told ? QStringLiteral("Nothing loaded: ") + viewer->loadError() : QString());
    }
    QCOMPARE(viewer->notice().isEmpty(), !told);
    // A file of another kind leaves the data parameters as they were: its own are not taken.
    if (box.startsWith(file + QLatin1String(" is not")))
        QCOMPARE(int(v.window.kernel()->dataParams()->u16(ParamOffset::f_out)), 0);
}

// A recording's suffix in any case: the parameter file beside it, found as for a lower-case
// one ({base}.prm), and its records are loaded.
void TstFileViewer::suffixInAnyCase_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("parameterSuffix");
    QTest::addColumn<int>("points");
    QTest::newRow("BIN") << "BIN" << "prm" << 20;
    QTest::newRow("Bin") << "Bin" << "prm" << 20;
    // The seventh ADC record completes the first sample.
    QTest::newRow("DAT") << "DAT" << "prm" << 14;
    QTest::newRow("dat") << "dat" << "prm" << 14;
    // The parameter file beside it is taken in any case too, as a system that writes names in
    // capitals leaves it.
    QTest::newRow("BIN beside PRM") << "BIN" << "PRM" << 20;
    QTest::newRow("bin beside Prm") << "bin" << "Prm" << 20;
    QTest::newRow("DAT beside PRM") << "DAT" << "PRM" << 14;
}

void TstFileViewer::suffixInAnyCase()
{
    QFETCH(QString, suffix);
    QFETCH(QString, parameterSuffix);
    QFETCH(int, points);
    Viewer v;
    const QString file = v.base("run.") + suffix;
    if (suffix.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0) {
        QVERIFY(writeRecording(v.base("run"), 100, 20));
        if (suffix != QLatin1String("bin"))
            QVERIFY(QFile::rename(v.base("run.bin"), file));
        if (parameterSuffix != QLatin1String("prm"))
            QVERIFY(QFile::rename(v.base("run.prm"), v.base("run.") + parameterSuffix));
    } else {
        PParam p;
        p.setU16(ParamOffset::f_out, 100);
        QVERIFY(p.save(v.base("run.") + parameterSuffix));
        QByteArray records;
        for (int i = 0; i < 20; ++i) {
            P_RunAdcDataPl r{};
            r.multiplexedWord = qint16(i % 7);
            records.append(reinterpret_cast<const char *>(&r), sizeof r);
        }
        QVERIFY(appendBytes(file, records));
    }
    FileDataViewerTab *viewer = v.open(file);
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), 20);
    QCOMPARE(v.points(), points);
    QCOMPARE(int(v.window.kernel()->dataParams()->u16(ParamOffset::f_out)), 100);
    QVERIFY(v.prompts.boxes.isEmpty());
    QCOMPARE(viewer->notice(), QString());
}

void TstFileViewer::formatFromRecords_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("shown");
    QTest::newRow("70 of Seatex PR records (word 10)") << 70 << recordWithWord(20, 10) << 75;
    QTest::newRow("70 of Seatex PR records (word 11)") << 70 << recordWithWord(20, 11) << 75;
    QTest::newRow("70 of its own records") << 70 << recordWithWord(72, 3) << 70;
    QByteArray vapk(1 + VapkDecoder::itemBytes(0xA4), '\0');
    vapk[0] = char(0xA4);
    QTest::newRow("69 of VAPK packets") << 69 << vapk << 74;
    QByteArray mru(39, '\0');
    mru[0] = 'Q';
    mru[1] = char(0x25);
    mru[2] = char(0x0E);
    QTest::newRow("69 of MRU Normal 0E records") << 69 << mru << 69;
}

void TstFileViewer::formatFromRecords()
{
    QFETCH(int, stored);
    QFETCH(QByteArray, record);
    QFETCH(int, shown);
    Viewer v;
    QVERIFY(writeRecording(v.base("run"), 100, stored, 30, [record](int) { return record; }));
    FileDataViewerTab *viewer = v.open(v.base("run.bin"));
    QVERIFY(viewer);
    QCOMPARE(int(v.window.kernel()->dataParams()->outputDataFormat()), shown);
    QCOMPARE(viewer->recordsRead(), 30);
    // The VAPK curves follow the packet's items; the fixed formats have their line sets.
    if (shown == 74) {
        QVERIFY(viewer->lineCount() > 0);
        QCOMPARE(v.points(), 30);
        return;
    }
    VistrelPlot expected;
    expected.createLines(v.window.kernel()->data(), *v.window.kernel()->dataParams(), 117, quint8(shown));
    QCOMPARE(lineNames(*viewer), lineNames(expected));
}

void TstFileViewer::adcFile()
{
    Viewer v;
    PParam p;
    p.setU16(ParamOffset::f_out, 50);
    QVERIFY(p.save(v.base("adc.prm")));
    QFile f(v.base("adc.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 2200 bytes: 100 records of 22 bytes; the slow-data word walks its seven slots.
    for (int i = 0; i < 100; ++i) {
        P_RunAdcDataPl r{};
        r.rawGyro[0] = qint16(i);
        r.multiplexedWord = qint16(i % 7);
        f.write(reinterpret_cast<const char *>(&r), sizeof r);
    }
    f.close();
    QCOMPARE(f.size(), qint64(2200));
    FileDataViewerTab *viewer = v.open(v.base("adc.dat"));
    QVERIFY(viewer);
    QCOMPARE(viewer->recordCount(), 100);
    QCOMPARE(viewer->recordsRead(), 100);
    QCOMPARE(viewer->lineCount(), 20);
    QCOMPARE(v.window.kernel()->dataParams()->i32(ParamOffset::runDuration), 2);
    // The seventh record completes the first sample: records 7 to 100, at 7/50 s to 2 s.
    QCOMPARE(v.points(), 94);
    for (const VistrelPlotLine &line : viewer->lines()) {
        if (!line.hasSamples())
            continue;
        QCOMPARE(line.sample(0).x(), 7 / 50.0);
        QCOMPARE(line.sample(line.sampleCount() - 1).x(), 2.0);
    }
}

void TstFileViewer::abortKeepsWhatWasLoaded()
{
    Viewer v;
    QVERIFY(writeRecording(v.base("run"), 100, 1000));
    FileDataViewerTab::setProgressDelay(0);
    // The operator presses Abort once 300 records are in.
    QTimer abort;
    abort.setInterval(0);
    FileDataViewerTab *seen = nullptr;
    QObject::connect(&abort, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<FileDataViewerTab *>(v.window.tabs()->pageOf(Tabs::DataViewer));
        if (viewer && viewer->progressDialog() && viewer->progressDialog()->value() >= 300) {
            seen = viewer;
            viewer->progressDialog()->cancel();
        }
    });
    abort.start();
    FileDataViewerTab *viewer = v.open(v.base("run.bin"));
    abort.stop();
    QVERIFY(viewer);
    QCOMPARE(seen, viewer);
    const int read = viewer->recordsRead();
    QVERIFY2(read >= 300 && read < 1000, qPrintable(QString::number(read)));
    const VistrelPlotLine &heading = viewer->lines().first();
    QCOMPARE(int(heading.sampleCount()), read);
    // Scaled to the part loaded.
    QVERIFY(qFuzzyCompare(heading.maxX, read / 100.0));
}

void TstFileViewer::oneTabForEveryFile()
{
    Viewer v;
    QVERIFY(writeRecording(v.base("a"), 100, 200));
    QVERIFY(writeRecording(v.base("b"), 50, 20));
    FileDataViewerTab *first = v.open(v.base("a.bin"));
    FileDataViewerTab *second = v.open(v.base("b.bin"));
    QCOMPARE(first, second);
    QCOMPARE(v.window.tabs()->count(), 1);
    // The second file's lines replace the first's.
    QCOMPARE(v.points(), 20);
    QCOMPARE(second->lines().first().sample(second->lines().first().sampleCount() - 1).x(), 20 / 50.0);
}

void TstFileViewer::namedFiles_data()
{
    oddfiles::addRows();
}

// Whatever is named like a recording, with a good parameter file beside it: a pipe or a folder
// is refused with its reason before anything is touched, and the plot keeps what it showed; the
// sparse file of 4 GiB loads until the operator aborts.
void TstFileViewer::namedFiles()
{
    QFETCH(int, kind);
    QFETCH(bool, taken);
    const oddfiles::Kind k = oddfiles::Kind(kind);
    Viewer v;
    QVERIFY(writeRecording(v.base("shown"), 100, 30));
    QVERIFY(v.open(v.base("shown.bin")));
    QCOMPARE(v.points(), 30);
    QVERIFY(writeRecording(v.base("valid"), 100, 20));
    QVERIFY(QFile::copy(v.base("valid.prm"), v.base("named.prm")));
    const QString path = v.base("named.bin");
    QVERIFY(oddfiles::make(k, path, testfiles::fileBytes(v.base("valid.bin"))));

    FileDataViewerTab::setProgressDelay(0);
    QTimer abort;
    abort.setInterval(0);
    QObject::connect(&abort, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<FileDataViewerTab *>(v.window.tabs()->pageOf(Tabs::DataViewer));
        if (viewer && viewer->progressDialog() && viewer->progressDialog()->value() >= 1)
            viewer->progressDialog()->cancel();
    });
    if (k == oddfiles::Kind::Sparse)
        abort.start();
    FileDataViewerTab *viewer = v.open(path);
    abort.stop();
    QVERIFY(viewer);
    if (taken) {
        QCOMPARE(v.points(), 20);
    } else if (k == oddfiles::Kind::Folder || k == oddfiles::Kind::Fifo) {
        QCOMPARE(v.points(), 30);
        QCOMPARE(v.prompts.texts().size(), 1);
        QVERIFY(v.prompts.texts().first().startsWith(path + QStringLiteral(" is ")));
    } else if (k == oddfiles::Kind::Sparse) {
        QVERIFY(viewer->recordsRead() < viewer->recordCount());
    }
}

void TstFileViewer::tooLargeForTheMemoryLeft()
{
    // A recording whose summaries need more than the memory left: loaded as far as they fit,
    // then one message says how far; the plot shows that part.
    Viewer v;
    constexpr int records = 60000;
    QVERIFY(writeRecording(v.base("big"), 100, 13, records, [](int i) {
        P_TELV_OPVTOutputDataPL r{};
        r.orientSensors.angles.heading = quint16(i % 36000);
        r.orientSensors.angles.pitch = qint16(i % 900 - 450);
        r.orientSensors.angles.roll = qint16(i % 1700 - 850);
        return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
    }));
    FileDataViewerTab::setMemoryLeft(1024 * 1024);
    FileDataViewerTab *viewer = v.open(v.base("big.bin"));
    QVERIFY(viewer);
    const int read = viewer->recordsRead();
    QVERIFY2(read > 100 && read < records, qPrintable(QString::number(read)));
    QVERIFY(viewer->pointMemory() <= 1024 * 1024);
    for (const VistrelPlotLine &line : viewer->lines())
        QCOMPARE(int(line.sampleCount()), read);
    const VistrelPlotLine &heading = viewer->lines().first();
    QCOMPARE(heading.sample(heading.sampleCount() - 1), QPointF(read / 100.0, (read - 1) % 36000 * 0.01));
    QVERIFY(qFuzzyCompare(heading.maxX, read / 100.0));
    QCOMPARE(v.prompts.boxes.size(), 1);
    QCOMPARE(v.prompts.boxes.first().text,
             QStringLiteral("The recording does not fit in the memory left: it is loaded up to %1 s, %2 of %3 records.")
                 .arg(read / 100.0, 0, 'f', 2)
                 .arg(read)
                 .arg(records));
    QCOMPARE(viewer->loadError(), v.prompts.boxes.first().text);

    // With the memory back, the same file loads whole and says nothing.
    FileDataViewerTab::setMemoryLeft(-1);
    viewer = v.open(v.base("big.bin"));
    QCOMPARE(viewer->recordsRead(), records);
    QCOMPARE(int(viewer->lines().first().sampleCount()), records);
    QCOMPARE(v.prompts.boxes.size(), 1);
}

void TstFileViewer::stopToldInTheTab()
{
    // Three user-defined-data records (the angles alone), then one that counts no items:
    // the three stay shown and the tab names the record that stopped the load, and why.
    Viewer v;
    QVERIFY(writeRecording(v.base("stopped"), 100, 46, 5, [](int i) {
        if (i == 3)
            return QByteArray(1, '\0');
        QByteArray r = QByteArray::fromHex("0107") + QByteArray(6, '\0');
        const quint16 heading = quint16(1000 * (i + 1));
        std::memcpy(r.data() + 2, &heading, 2);
        return r;
    }));
    FileDataViewerTab *viewer = v.open(v.base("stopped.bin"));
    QVERIFY(viewer);
    QCOMPARE(v.points(), 3);
    QVERIFY2(viewer->loadError().startsWith(QStringLiteral("record 4: ")), qPrintable(viewer->loadError()));
    QCOMPARE(viewer->notice(),
             QStringLiteral("Loading stopped at %1 The records before it are shown.").arg(viewer->loadError()));
    QVERIFY(v.prompts.boxes.isEmpty());

    // The next file starts without it.
    QVERIFY(writeRecording(v.base("whole"), 100, 20));
    viewer = v.open(v.base("whole.bin"));
    QCOMPARE(viewer->notice(), QString());
}

void TstFileViewer::dataEndInsideARecord_data()
{
    QTest::addColumn<int>("format");          // of the parameter file
    QTest::addColumn<QByteArray>("data");     // behind the alignment record
    QTest::addColumn<QByteArray>("written");  // appended while the load runs
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("error");
    const QString cut = QStringLiteral("the last record is cut short: the recording ended while it was written; ");
    QByteArray format13;
    for (int i = 0; i < 10; ++i)
        format13 += steadyRecord(13, i);
    // 920 bytes are 28 records of 32 bytes and 24 bytes over: the 29th cannot be one. The data
    // are ten whole records of 92 bytes, and they repeat at 92 bytes, not at 32.
    QTest::newRow("format 35 beside format-13 records")
        << 35 << format13 << QByteArray() << 28
        << "record 29: the data end 24 bytes into it, short of the 32 bytes of a record of output data format 35; "
           "the parameter file may name another format than the records are in; the 28 records before it are shown.";
    QTest::newRow("format 13, the last record cut short")
        << 13 << format13.left(9 * 92 + 50) << QByteArray() << 9
        << "record 10: the data end 50 bytes into it, short of the 92 bytes of a record of output data format 13; " + cut
               + "the 9 records before it are shown.";
    // 850 bytes are 25 records of format 0 (34 bytes) as well; the records repeat at 92.
    QTest::newRow("format 13, cut short where the data are whole records of another size")
        << 13 << format13.left(9 * 92 + 22) << QByteArray() << 9
        << "record 10: the data end 22 bytes into it, short of the 92 bytes of a record of output data format 13; " + cut
               + "the 9 records before it are shown.";
    // Noise repeats at no size: nothing tells another format.
    QByteArray noise13;
    for (int i = 0; i < 10; ++i)
        noise13 += noiseRecord(13, i);
    QTest::newRow("format 35 beside format-13 records of noise")
        << 35 << noise13 << QByteArray() << 28
        << "record 29: the data end 24 bytes into it, short of the 32 bytes of a record of output data format 35; " + cut
               + "the 28 records before it are shown.";
    QTest::newRow("format 13, the first record cut short")
        << 13 << format13.left(50) << QByteArray() << 0
        << "record 1: the data end 50 bytes into it, short of the 92 bytes of a record of output data format 13; " + cut
               + "no record comes before it.";
    QTest::newRow("format 13, whole records") << 13 << format13 << QByteArray() << 10 << QString();
    // A recording still being written: its last record was half on disk, and is whole now.
    QTest::newRow("format 13, the last record written on during the load")
        << 13 << format13.left(9 * 92 + 50) << format13.mid(9 * 92 + 50) << 9 << QString();
    // A user-defined-data or VAPK record says its own length.
    const QByteArray udd = QByteArray::fromHex("0107") + QByteArray(6, '\x11');
    QTest::newRow("user-defined data, the last record cut short")
        << 46 << (udd + udd + udd.left(5)) << QByteArray() << 2
        << "record 3: the data end 5 bytes into it, short of the 8 bytes its header names; " + cut
               + "the 2 records before it are shown.";
    QTest::newRow("user-defined data, the last record cut in its header")
        << 46 << (udd + udd.left(1)) << QByteArray() << 1
        << "record 2: the data end inside its header; " + cut + "the record before it is shown.";
    QTest::newRow("user-defined data, the last record written on during the load")
        << 46 << (udd + udd + udd.left(5)) << udd.mid(5) << 2 << QString();
    QByteArray vapk(1 + VapkDecoder::itemBytes(0xA4), '\0');
    vapk[0] = char(0xA4);
    QTest::newRow("VAPK, the last record cut short")
        << 74 << (vapk + vapk + vapk + vapk.left(3)) << QByteArray() << 3
        << QStringLiteral("record 4: the data end 3 bytes into it, short of the %1 bytes its header names; ").arg(vapk.size())
               + cut + "the 3 records before it are shown.";
}

// Data that end inside a record are told as a damaged record is, with its number and its likely
// cause: the records before it stay shown. Unless the file grows meanwhile, as a recording still
// being written does: then the tab says that more records have arrived.
void TstFileViewer::dataEndInsideARecord()
{
    QFETCH(int, format);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, written);
    QFETCH(int, read);
    QFETCH(QString, error);
    Viewer v;
    const QString bin = v.base("run.bin");
    QVERIFY(writeRecording(v.base("run"), 100, format, 1, [&data](int) { return data; }));
    // The writer goes on once the load has begun: its progress dialog is there.
    bool writtenDuringLoad = false;
    QTimer writer;
    writer.setInterval(0);
    QObject::connect(&writer, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<FileDataViewerTab *>(v.window.tabs()->pageOf(Tabs::DataViewer));
        if (viewer && viewer->progressDialog() && !writtenDuringLoad) {
            writtenDuringLoad = appendBytes(bin, written);
            writer.stop();
        }
    });
    if (!written.isEmpty()) {
        FileDataViewerTab::setProgressDelay(0);
        writer.start();
    }
    FileDataViewerTab *viewer = v.open(bin);
    writer.stop();
    QVERIFY(viewer);
    QCOMPARE(writtenDuringLoad, !written.isEmpty());
    QCOMPARE(viewer->recordsRead(), read);
    QCOMPARE(v.points(), read);
    QCOMPARE(viewer->loadError(), error);
    if (!written.isEmpty())
        QCOMPARE(viewer->notice(),
                 QStringLiteral("More records have arrived in %1 since it was loaded: open it again to load them.").arg(bin));
    else
        QCOMPARE(viewer->notice(), error.isEmpty() ? QString()
                                   : read == 0     ? QStringLiteral("Nothing loaded: %1").arg(error)
                                                   : QStringLiteral("Loading stopped at %1").arg(error));
    QVERIFY(v.prompts.boxes.isEmpty());
    if (written.isEmpty())
        return;
    // Shown as loaded, and read again for a view without a word more.
    QVERIFY(!viewer->recording()->failed());
    // Opened again, the record written meanwhile is loaded.
    viewer = v.open(bin);
    QCOMPARE(viewer->recordsRead(), read + 1);
    QCOMPARE(viewer->loadError(), QString());
    QCOMPARE(viewer->notice(), QString());
}

void TstFileViewer::addZoomRows(std::initializer_list<int> formats)
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("tenths"); // zooms to the middle tenth of the view
    QTest::addColumn<double>("last"); // then to the middle share of the view (0: none)
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("width"); // of the window
    // A narrow window, and records in proportion: the rows' records a column are those of
    // twice the records in a window of twice the width.
    for (int format : formats) {
        const QByteArray f = format < 0 ? QByteArray("ADC") : QByteArray::number(format);
        QTest::newRow("format " + f + ", whole") << format << 0 << 0.0 << 15000 << 600;
        QTest::newRow("format " + f + ", a tenth") << format << 1 << 0.0 << 15000 << 600;
        // A few records a pixel column: a bucket spans many columns.
        QTest::newRow("format " + f + ", a bucket over many columns") << format << 1 << 0.4 << 15000 << 600;
        // Fewer records than columns: the records themselves, read again.
        QTest::newRow("format " + f + ", a hundredth") << format << 2 << 0.0 << 15000 << 600;
        QTest::newRow("format " + f + ", a few records") << format << 2 << 0.05 << 15000 << 600;
    }
}

void TstFileViewer::addBesideRows(std::initializer_list<int> formats)
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<double>("last");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("width");
    // More buckets than a paint decodes itself (128), so that most column edges are decoded
    // beside the paint, and kept only as the view's columns cut them: a bucket within a column,
    // over a few columns, over many.
    for (int format : formats) {
        const QByteArray f = format < 0 ? QByteArray("ADC") : QByteArray::number(format);
        QTest::newRow("format " + f + ", whole") << format << 0 << 0.0 << 40000 << 1100;
        QTest::newRow("format " + f + ", a bucket over a few columns") << format << 0 << 0.3 << 40000 << 1100;
        QTest::newRow("format " + f + ", a bucket over many columns") << format << 1 << 0.4 << 40000 << 1100;
    }
}

void TstFileViewer::pictureAtEveryZoom()
{
    // The viewer keeps summaries and reads the records at the column edges again; at every
    // zoom its picture is the one its lines drawn from every point give.
    QFETCH(int, format);
    QFETCH(int, tenths);
    QFETCH(double, last);
    QFETCH(int, records);
    QFETCH(int, width);
    Viewer v;
    if (format < 0) {
        PParam p;
        p.setU16(ParamOffset::f_out, 100);
        QVERIFY(p.save(v.base("noise.prm")));
        QFile f(v.base("noise.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < records; ++i)
            QVERIFY(f.write(noiseRecord(format, i)) == qint64(sizeof(P_RunAdcDataPl)));
    } else {
        QVERIFY(writeRecording(v.base("noise"), 100, format, records, [format](int i) { return noiseRecord(format, i); }));
    }
    v.window.resize(width, 760);
    v.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    FileDataViewerTab *viewer = v.open(v.base(format < 0 ? "noise.dat" : "noise.bin"));
    QVERIFY(viewer);
    QCOMPARE(viewer->loadError(), QString());
    QCOMPARE(viewer->recordsRead(), records);
    viewer->setLegendVisible(false);
    for (QAction *a : viewer->menu()->actions())
        if (!a->isChecked())
            a->trigger();
    for (int i = 0; i < tenths; ++i)
        zoomByDrag(*viewer, 0.45, 0.55);
    if (last > 0)
        zoomByDrag(*viewer, 0.5 - last / 2, 0.5 + last / 2);
    QImage summarized = viewer->grab().toImage();
    // What is decoded beside the paint is drawn by a paint once it is all in.
    for (int round = 0; round < 20 && viewer->linesComing(); ++round) {
        QVERIFY(QTest::qWaitFor([viewer] { return !viewer->recording()->busy(); }, 120000));
        summarized = viewer->grab().toImage();
    }
    QVERIFY(!viewer->linesComing());
    QVERIFY(viewer->notice().isEmpty());

    int drawn = 0;
    qint64 longest = 0;
    for (const VistrelPlotLine &l : viewer->lines()) {
        drawn += l.sampleCount() > 0 ? 1 : 0;
        longest = qMax(longest, l.sampleCount());
    }
    QVERIFY2(drawn > 10, qPrintable(QStringLiteral("%1 of %2 lines, %3 samples").arg(drawn).arg(viewer->lineCount()).arg(longest)));
    QCOMPARE(everyPointPicture(*viewer), summarized);
}

void TstFileViewer::changedFileTold_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("shown"); // the recording stays shown as loaded
    // Another program still writing the recording: what was loaded is intact.
    QTest::newRow("records appended") << "append" << true;
    QTest::newRow("records appended, the last one loaded written again") << "append, last" << false;
    QTest::newRow("records appended, one in the middle written again") << "append, middle" << false;
    QTest::newRow("rewritten, same size") << "rewrite" << false;
    QTest::newRow("cut short") << "cut" << false;
    QTest::newRow("removed") << "remove" << false;
    QTest::newRow("replaced by another file") << "replace" << false;
    QTest::newRow("replaced by a longer copy") << "replace, longer" << false;
}

void TstFileViewer::changedFileTold()
{
    // A view reads records again from the file: one that changed or went since the load would
    // be drawn as something it is not. The tab says so and shows no lines. One that only grew
    // stays shown, and the tab says that more records have come.
    QFETCH(QString, change);
    QFETCH(bool, shown);
    Viewer v;
    constexpr int records = 5000;
    const QString bin = v.base("noise.bin");
    QVERIFY(writeRecording(v.base("noise"), 100, 13, records, [](int i) { return noiseRecord(13, i); }));
    v.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    FileDataViewerTab *viewer = v.open(bin);
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), records);
    const int lines = viewer->lineCount();
    const QDateTime loaded = QFileInfo(bin).lastModified();
    const qint64 size = QFileInfo(bin).size();
    auto writeAt = [&](qint64 at, const QByteArray &bytes) {
        QFile f(bin);
        return f.open(QIODevice::ReadWrite) && f.seek(at) && f.write(bytes) == bytes.size();
    };
    if (change.startsWith("append")) {
        if (change.endsWith("last"))
            QVERIFY(writeAt(size - 4, QByteArray(4, '\x5a')));
        else if (change.endsWith("middle"))
            QVERIFY(writeAt(size / 2, noiseRecord(13, 7)));
        QByteArray more;
        for (int i = records; i < records + 300; ++i)
            more += noiseRecord(13, i);
        QVERIFY(appendBytes(bin, more));
    } else if (change == "rewrite") {
        QVERIFY(writeAt(size / 2, noiseRecord(13, 7)));
        // Within the file system's time resolution the time alone would not show it.
        QFile f(bin);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(loaded.addSecs(5), QFileDevice::FileModificationTime));
    } else if (change == "cut") {
        QVERIFY(QFile::resize(bin, size - 92));
    } else if (change == "remove") {
        QVERIFY(QFile::remove(bin));
    } else {
        const QString other = v.base("other.bin");
        QVERIFY(QFile::copy(bin, other));
        if (change.endsWith("longer"))
            QVERIFY(appendBytes(other, noiseRecord(13, records)));
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(loaded, QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(QFile::remove(bin));
        QVERIFY(QFile::rename(other, bin));
    }
    // Told when it happens, or at the latest when a view reads the file again.
    zoomByDrag(*viewer, 0.45, 0.55);
    viewer->grab();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->notice().isEmpty(), 10000);
    if (!shown) {
        QVERIFY2(viewer->notice().startsWith(QStringLiteral("The recording is no longer shown: %1 has changed").arg(bin)),
                 qPrintable(viewer->notice()));
        QCOMPARE(viewer->lineCount(), 0);
        return;
    }
    QCOMPARE(viewer->notice(), QStringLiteral("More records have arrived in %1 since it was loaded: open it again to load them.").arg(bin));
    // Still read on: a view elsewhere draws from the file and tells nothing more.
    zoomByDrag(*viewer, 0.1, 0.2);
    viewer->grab();
    zoomByDrag(*viewer, 0.45, 0.55);
    viewer->grab();
    QCOMPARE(viewer->lineCount(), lines);
    QCOMPARE(viewer->recording()->failed(), false);
    QCOMPARE(viewer->lines().first().sampleCount(), qint64(records));
    QCOMPARE(viewer->notice(), QStringLiteral("More records have arrived in %1 since it was loaded: open it again to load them.").arg(bin));
    // Opened again, the records that came are loaded.
    viewer = v.open(bin);
    QCOMPARE(viewer->recordsRead(), records + 300);
    QCOMPARE(viewer->notice(), QString());
}

void TstFileViewer::wideView(bool guiAlone)
{
    // A view wider than two thousand device columns of a recording with more buckets than
    // columns: every column edge falls in a bucket of its own, which the first paint decodes for
    // all lines alike, most of them beside the GUI thread. Painted again, or under a rubber band,
    // nothing is decoded again; a pan and back finds the buckets of the view it left. Decoded on
    // the GUI thread alone, the picture is the same.
    Viewer v;
    constexpr int records = 700000;
    PParam p;
    p.setU16(ParamOffset::f_out, 100);
    QVERIFY(p.save(v.base("wide.prm")));
    {
        QFile f(v.base("wide.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray bytes;
        for (int i = 0; i < records; ++i)
            bytes += noiseRecord(-1, i);
        QVERIFY(f.write(bytes) == bytes.size());
    }
    v.window.resize(2700, 800);
    v.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    FileDataViewerTab *viewer = v.open(v.base("wide.dat"));
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), records);
    viewer->setLegendVisible(false);
    const int columns = qCeil(viewer->plotArea().width() * viewer->devicePixelRatioF());
    QVERIFY2(columns > 2048 && columns * ViewerRecording::kMarkEvery < records, qPrintable(QString::number(columns)));

    // Most buckets are decoded beside the paint, which draws the lines when they are all in: a
    // paint asks for what it misses, and the next one after the workers are done draws it.
    auto whole = [viewer] {
        QImage picture = viewer->grab().toImage();
        for (int round = 0; round < 20 && viewer->linesComing(); ++round) {
            if (!QTest::qWaitFor([viewer] { return !viewer->recording()->busy(); }, 120000))
                break;
            picture = viewer->grab().toImage();
        }
        return picture;
    };
    const qint64 unviewed = viewer->recording()->bytes();
    viewer->grab();
    QVERIFY(viewer->linesComing());
    const QImage first = whole();
    QVERIFY(!viewer->linesComing());
    const qint64 decoded = viewer->recording()->decodes();
    // Of each bucket at a column edge, the workers keep only what the view's columns need of
    // each line: far less than the bucket decoded whole.
    const qint64 wholeBytes = decoded * (viewer->lineCount() + 1) * ViewerRecording::kMarkEvery * qint64(sizeof(double));
    QVERIFY2(viewer->recording()->bytes() - unviewed < wholeBytes / 3,
             qPrintable(QStringLiteral("%1 bytes kept, %2 whole").arg(viewer->recording()->bytes() - unviewed).arg(wholeBytes)));
    QVERIFY2(decoded > 2048, qPrintable(QString::number(decoded)));
    QCOMPARE(viewer->grab().toImage(), first);
    QCOMPARE(viewer->recording()->decodes(), decoded);

    const QRectF area = viewer->plotArea();
    const QPoint from = area.center().toPoint();
    const QPoint to = from + QPoint(37, 0);
    if (!guiAlone) {
        QTest::mousePress(viewer, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewer, from + QPoint(200, 100));
        viewer->grab();
        QCOMPARE(viewer->recording()->decodes(), decoded);
        // Let go where it started: no zoom.
        QTest::mouseMove(viewer, from);
        QTest::mouseRelease(viewer, Qt::LeftButton, {}, from);

        // A pan by a part of the view's width, and back.
        QTest::mousePress(viewer, Qt::RightButton, {}, from);
        QTest::mouseMove(viewer, to);
        QTest::mouseRelease(viewer, Qt::RightButton, {}, to);
        whole();
        QVERIFY(!viewer->linesComing());
        // The picture follows the mouse by whole device pixels: the columns kept in view keep their
        // edges' samples, and only the columns the pan brings in can need others.
        const qint64 panned = viewer->recording()->decodes();
        QVERIFY2(panned - decoded <= qCeil(37 * viewer->devicePixelRatioF()) + 4,
                 qPrintable(QStringLiteral("%1 buckets decoded by the pan").arg(panned - decoded)));
        QTest::mousePress(viewer, Qt::RightButton, {}, to);
        QTest::mouseMove(viewer, from);
        QTest::mouseRelease(viewer, Qt::RightButton, {}, from);
        QCOMPARE(viewer->grab().toImage(), first);
        QCOMPARE(viewer->recording()->decodes(), panned);
        QVERIFY(viewer->notice().isEmpty());
        return;
    }

    // Decoded on the GUI thread alone, the picture is the same.
    viewer->recording()->stop();
    viewer->recording()->forgetDecoded();
    QAction *firstLine = viewer->menu()->actions().first();
    firstLine->trigger();
    viewer->grab();
    firstLine->trigger();
    QCOMPARE(viewer->grab().toImage(), first);
    QVERIFY(!viewer->linesComing());
    QVERIFY(viewer->recording()->decodes() > decoded + 2048);

    // Zoomed in to the middle half, a pan brings in columns of records: only their edges are
    // read; the columns kept are drawn from what the zoom decoded.
    const QPoint zoomFrom(qRound(area.left() + area.width() / 4), qRound(area.top() + 2));
    const QPoint zoomTo(qRound(area.left() + area.width() * 3 / 4), qRound(area.bottom() - 2));
    QTest::mousePress(viewer, Qt::LeftButton, {}, zoomFrom);
    QTest::mouseMove(viewer, zoomTo);
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, zoomTo);
    whole();
    const qint64 zoomed = viewer->recording()->decodes();
    QTest::mousePress(viewer, Qt::RightButton, {}, from);
    QTest::mouseMove(viewer, to);
    QTest::mouseRelease(viewer, Qt::RightButton, {}, to);
    whole();
    const qint64 brought = viewer->recording()->decodes() - zoomed;
    QVERIFY2(brought > 0 && brought <= qCeil(37 * viewer->devicePixelRatioF()) + 4,
             qPrintable(QStringLiteral("%1 buckets decoded by the pan").arg(brought)));
    QVERIFY(viewer->notice().isEmpty());
}

void TstFileViewer::countShowsItsProgress_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("user-defined data") << 46 << QByteArray::fromHex("0107") + QByteArray(6, '\x11');
    QByteArray vapk(1 + VapkDecoder::itemBytes(0xA4), '\0');
    vapk[0] = char(0xA4);
    QTest::newRow("VAPK") << 74 << vapk;
}

// User-defined-data and VAPK records are counted header by header before the load, a walk of
// the whole file: the progress dialog shows while it runs, the window's events go on being
// handled, and Abort ends it with nothing loaded.
void TstFileViewer::countShowsItsProgress()
{
    QFETCH(int, format);
    QFETCH(QByteArray, record);
    Viewer v;
    constexpr int records = 50000;
    QVERIFY(writeRecording(v.base("run"), 100, format, records, [&record](int) { return record; }));
    FileDataViewerTab::setProgressDelay(0);
    // Every turn of the event loop while the records are being counted (no count set yet),
    // with the dialog shown; Abort once the window has had a few.
    int turns = 0;
    bool aborted = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *viewer = qobject_cast<FileDataViewerTab *>(v.window.tabs()->pageOf(Tabs::DataViewer));
        if (!viewer || !viewer->progressDialog() || viewer->recordCount() != 0 || aborted)
            return;
        if (viewer->progressDialog()->isVisible())
            ++turns;
        if (turns == 20) {
            aborted = true;
            viewer->progressDialog()->cancel();
        }
    });
    watch.start();
    FileDataViewerTab *viewer = v.open(v.base("run.bin"));
    watch.stop();
    QVERIFY(viewer);
    QVERIFY2(aborted, qPrintable(QStringLiteral("%1 turns of the event loop while counting").arg(turns)));
    QCOMPARE(viewer->recordCount(), 0);
    QCOMPARE(viewer->recordsRead(), 0);
    QCOMPARE(v.points(), 0);
    QCOMPARE(viewer->loadError(), QString());
    QCOMPARE(viewer->notice(), QString());
    QVERIFY(v.prompts.boxes.isEmpty());

    // Not aborted, the same file loads whole.
    FileDataViewerTab::setProgressDelay(-1);
    viewer = v.open(v.base("run.bin"));
    QCOMPARE(viewer->recordCount(), records);
    QCOMPARE(viewer->recordsRead(), records);
}

void TstFileViewer::lineAbsentOverAStretch()
{
    // User-defined data whose second item (the gyro, after the temperature) is left out of the
    // records over a stretch
    // longer than the buckets a view 2,048 device columns wide keeps decoded: a bucket of the
    // gyro's samples spans the stretch. The whole view comes within a few paints, is the picture
    // every point gives, and a second paint decodes nothing.
    Viewer v;
    constexpr int records = 1110000, gapFrom = 20000, gapTo = 1090000;
    QVERIFY(writeRecording(v.base("gap"), 100, 46, 0, [](int) { return QByteArray(); }));
    // Written in one piece: a million records one write each take long under the sanitizers.
    QByteArray bytes;
    bytes.reserve(records * 11);
    for (int i = 0; i < records; ++i) {
        const bool gyro = i < gapFrom || i >= gapTo;
        bytes += gyro ? QByteArrayView("\x02\x52\x20", 3) : QByteArrayView("\x01\x52", 2);
        const qint16 values[4] = {qint16(i % 3000 - 1500), qint16(i % 2000 - 1000), qint16(i % 777), qint16(-(i % 1234))};
        bytes.append(reinterpret_cast<const char *>(values), gyro ? 8 : 2);
    }
    QVERIFY(appendBytes(v.base("gap.bin"), bytes));
    v.window.resize(2300, 700);
    v.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    FileDataViewerTab *viewer = v.open(v.base("gap.bin"));
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), records);
    QCOMPARE(viewer->loadError(), QString());
    viewer->setLegendVisible(false);
    showEveryLine(*viewer);
    QVERIFY(setPlotColumns(v.window, *viewer, 2048));
    int gappy = 0;
    for (const VistrelPlotLine &l : viewer->lines())
        gappy += l.sampleCount() == records - (gapTo - gapFrom) ? 1 : 0;
    QVERIFY2(gappy >= 3, qPrintable(QString::number(gappy)));

    // Each paint that leaves samples coming is followed, once the workers are done, by another.
    QImage picture = viewer->grab().toImage();
    int paints = 1;
    for (; paints < 8 && viewer->linesComing(); ++paints) {
        QVERIFY(QTest::qWaitFor([viewer] { return !viewer->recording()->busy(); }, 120000));
        picture = viewer->grab().toImage();
    }
    QVERIFY2(!viewer->linesComing(), qPrintable(QStringLiteral("still coming after %1 paints").arg(paints)));
    QVERIFY(viewer->notice().isEmpty());
    const qint64 decoded = viewer->recording()->decodes();
    QCOMPARE(viewer->grab().toImage(), picture);
    QCOMPARE(viewer->recording()->decodes(), decoded);
    QCOMPARE(everyPointPicture(*viewer), picture);
}

void TstFileViewer::zoomsRightAfterTheLoad()
{
    // Zooms one after another straight after the load, each a paint that leaves samples coming:
    // the picture comes whole by itself, painted when the workers are done, with no paint asked.
    Viewer v;
    constexpr int records = 120000;
    QVERIFY(writeRecording(v.base("noise"), 100, 13, records, [](int i) { return noiseRecord(13, i); }));
    v.window.resize(1100, 760);
    v.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v.window));
    FileDataViewerTab *viewer = v.open(v.base("noise.bin"));
    QVERIFY(viewer);
    QCOMPARE(viewer->recordsRead(), records);
    showEveryLine(*viewer);
    struct Paints : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } paints;
    viewer->installEventFilter(&paints);
    for (const auto &[from, to] : {std::pair{0.4, 0.6}, {0.1, 0.9}, {0.45, 0.55}, {0.3, 0.5}}) {
        zoomByDrag(*viewer, from, to);
        const int before = paints.count;
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > before, 10000);
    }
    // The last paint, by itself, drew the lines whole.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->linesComing() && !viewer->recording()->busy(), 60000);
    const QImage picture = viewer->grab().toImage();
    QVERIFY(!viewer->linesComing());
    QCOMPARE(everyPointPicture(*viewer), picture);
}

void TstFileViewer::viewOutOfMemoryTold()
{
    // The memory a view decodes records in cannot be had: told as the load tells a recording that
    // does not fit, the lines go, and the program goes on. On the GUI thread (a short recording)
    // and on the workers (one whose view is mostly decoded beside the paint).
    Viewer v;
    for (int records : {20000, 120000}) {
        const QString name = QStringLiteral("noise%1").arg(records);
        QVERIFY(writeRecording(v.base(name), 100, 13, records, [](int i) { return noiseRecord(13, i); }));
        v.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v.window));
        FileDataViewerTab *viewer = v.open(v.base(name + ".bin"));
        QVERIFY(viewer);
        QCOMPARE(viewer->recordsRead(), records);
        const int told = int(v.prompts.boxes.size());
        ViewerRecording::setDecodingMemoryLimit(0);
        zoomByDrag(*viewer, 0.45, 0.55);
        viewer->grab();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->notice().isEmpty(), 30000);
        ViewerRecording::setDecodingMemoryLimit(-1);
        const QString message = QStringLiteral(
            "The recording does not fit in the memory left: the records of %1 cannot be read again for the view.")
                                    .arg(v.base(name + ".bin"));
        QCOMPARE(viewer->notice(), message);
        QCOMPARE(viewer->lineCount(), 0);
        QCOMPARE(int(v.prompts.boxes.size()), told + 1);
        QCOMPARE(v.prompts.boxes.last().text, message);
        viewer->grab();
    }
}

TELV_SHARDED_MAIN(TstFileViewer)
#include "tst_fileviewer.moc"
