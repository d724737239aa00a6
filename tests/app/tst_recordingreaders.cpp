// The five readers of a record file fed the same recordings: the replay, the text conversion,
// the recorded-file viewer, the IMU export and the SPAN raw-IMU extractor. Each row writes one
// recording whose record i (from 0) carries a value and a time worked out by hand; each
// reader's output is read back record by record and compared with them.
//
// What each reader shows of a record:
//   replay   every record it emits (averaging factor 1): its heading, or gyro X for VAPK
//   text     the column of every line
//   viewer   the points of the line, for complete samples only; a VAPK code change rebuilds
//            the lines, so the records before it are not shown
//   IMU      the time of every record (formats 13, 53 and user-defined data only)
//   SPAN     the milliseconds of every RAWIMU message (the same formats)
// A record whose header names no layout stops each of them with the same sentence; the text
// and the IMU export then give up the whole file, the others keep what came before.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "convert/pconverter.h"
#include "convert/span_rawimudataextractorfromdataformats.h"
#include "decoding/payloadrecords.h"
#include "export/imrexportrecords.h"
#include "export/recordfilepaths.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/common/testfiles.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <cstddef>
#include <cstring>

using namespace appfixture;

namespace {

constexpr int kProgramType = 117;
constexpr int kRate = 1000;

template <typename T>
void put(QByteArray &b, int offset, T v)
{
    std::memcpy(b.data() + offset, &v, sizeof v);
}

template <typename T>
T get(const QByteArray &b, int offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof v);
    return v;
}

// Record i: heading 10 (i + 1) degrees, time i + 1 seconds.
double headingOf(int i)
{
    return 10.0 * (i + 1);
}

QByteArray format0Record(int i)
{
    // Angles (heading /100), raw codes, shock and shot, status with the multiplexed word at
    // 32: slot i mod 7, so the seventh record completes the slow data.
    QByteArray r(int(sizeof(P_FullOutputDataPl)), '\0');
    put<quint16>(r, 0, quint16(100 * headingOf(i)));
    put<qint16>(r, 32, qint16(i % 7));
    return r;
}

QByteArray format13Record(int i)
{
    QByteArray r(int(sizeof(P_TELV_OPVTOutputDataPL)), '\0');
    put<quint16>(r, 0, quint16(100 * headingOf(i)));
    put<qint32>(r, int(offsetof(P_TELV_OPVTOutputDataPL, gnssTimeMs)), 1000 * (i + 1));
    return r;
}

QByteArray format53Record(int i)
{
    // Time of week in ms, heading in millionths of a degree.
    QByteArray r(int(sizeof(P_TELV_OPVT_GNSSext2_PL)), '\0');
    put<quint32>(r, 0, quint32(1000 * (i + 1)));
    put<quint32>(r, 4, quint32(1000000 * headingOf(i)));
    return r;
}

// User-defined data: GPS INS time (2, ns), orientation angles (7), gyro (32), accelerometer
// (34), GNSS info short (54), temperature (82), status word (83): 1 + 7 + 32 bytes. The
// longer layouts repeat the temperature, or the temperature and the status word, so the
// items (and the viewer's lines) stay the same while the length changes.
QByteArray uddRecord(int i, const QByteArray &extraIds = {})
{
    const QByteArray ids = QByteArray::fromHex("02072022365253") + extraIds;
    QByteArray items(8 + 6 + 6 + 6 + 2 + 2 + 2, '\0');
    put<quint64>(items, 0, quint64(i + 1) * 1000000000ULL);
    put<quint16>(items, 8, quint16(100 * headingOf(i)));
    for (char id : extraIds)
        items += QByteArray(id == char(0x52) || id == char(0x53) ? 2 : 0, '\0');
    return char(ids.size()) + ids + items;
}

// VAPK: the code, then gyro X, Y, Z in 1e-5 deg/s, then the accelerometer for 0xAC.
double gyroOf(int i)
{
    return 0.5 * (i + 1);
}

QByteArray vapkRecord(int i, quint8 code)
{
    QByteArray r(1, char(code));
    QByteArray gyro(12, '\0');
    put<qint32>(gyro, 0, qint32(100000 * gyroOf(i)));
    r += gyro;
    if (code == 0xAC)
        r += QByteArray(12, '\0');
    return r;
}

QByteArray joined(int from, int to, const std::function<QByteArray(int)> &record)
{
    QByteArray b;
    for (int i = from; i < to; ++i)
        b += record(i);
    return b;
}

QVector<double> values(int from, int to, double (*of)(int))
{
    QVector<double> v;
    for (int i = from; i < to; ++i)
        v << of(i);
    return v;
}

double timeOf(int i)
{
    return i + 1.0;
}

bool writeRecording(const QString &base, int format, const QByteArray &records)
{
    PParam p;
    p.setU16(ParamOffset::f_out, kRate);
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    p.setU8(ParamOffset::programType, kProgramType);
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset b;
    b.write(&f);
    return f.write(records) == records.size();
}

// What one reader showed: a value for every record it passed on, to a millionth (the
// VAPK scale of 1e-5 is not exact in binary), and why it stopped early.
struct Seen
{
    QVector<double> values;
    QString error;
    void add(double v) { values << std::round(v * 1e6) / 1e6; }
};

// The column of a text line under a right-aligned title.
double column(const QString &header, const QString &line, const QString &title)
{
    const QRegularExpression word(QStringLiteral("\\S+"));
    auto it = word.globalMatch(header);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured() != title)
            continue;
        const QString cell = line.left(int(m.capturedEnd())).section(QLatin1Char(' '), -1);
        return cell.toDouble();
    }
    return qQNaN();
}

} // namespace

class TstRecordingReaders : public QObject
{
    Q_OBJECT

private slots:
    void fiveReaders_data();
    void fiveReaders();

private:
    Seen replay(const QString &bin, bool gyro);
    Seen text(const QString &bin, const QString &title);
    Seen viewer(const QString &bin, const QString &line);
    Seen imu(const QString &bin);
    Seen span(const QString &bin);

    QTemporaryDir m_dir;
};

void TstRecordingReaders::fiveReaders_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QVector<double>>("expected");        // replay and text
    QTest::addColumn<QVector<double>>("shown");           // viewer
    QTest::addColumn<QVector<double>>("times");           // IMU and SPAN
    QTest::addColumn<bool>("exported");                   // IMU and SPAN take the format
    QTest::addColumn<QString>("error");

    const auto heading = headingOf;
    const auto gyro = gyroOf;
    const auto time = timeOf;
    // Format 0: the viewer shows samples once their slow data are complete, from record 7.
    QTest::newRow("format 0") << 0 << joined(0, 10, format0Record) << values(0, 10, heading) << values(6, 10, heading)
                              << QVector<double>{} << false << QString();
    QTest::newRow("format 13") << 13 << joined(0, 10, format13Record) << values(0, 10, heading)
                               << values(0, 10, heading) << values(0, 10, time) << true << QString();
    QTest::newRow("format 53") << 53 << joined(0, 10, format53Record) << values(0, 10, heading)
                               << values(0, 10, heading) << values(0, 10, time) << true << QString();
    QTest::newRow("user-defined data, one layout")
        << 46 << joined(0, 10, [](int i) { return uddRecord(i); }) << values(0, 10, heading) << values(0, 10, heading)
        << values(0, 10, time) << true << QString();
    // 40, 43 and 46 bytes: a reader that keeps the first record's length reads 12 records
    // out of step.
    QTest::newRow("user-defined data, layout changes twice")
        << 46
        << (joined(0, 3, [](int i) { return uddRecord(i); }) + joined(3, 6, [](int i) { return uddRecord(i, "\x52"); })
            + joined(6, 10, [](int i) { return uddRecord(i, "\x53\x52"); }))
        << values(0, 10, heading) << values(0, 10, heading) << values(0, 10, time) << true << QString();
    QTest::newRow("VAPK, one code") << 74 << joined(0, 10, [](int i) { return vapkRecord(i, 0xA8); })
                                    << values(0, 10, gyro) << values(0, 10, gyro) << QVector<double>{} << false
                                    << QString();
    QTest::newRow("VAPK, code changes")
        << 74
        << (joined(0, 5, [](int i) { return vapkRecord(i, 0xA8); }) + joined(5, 10, [](int i) { return vapkRecord(i, 0xAC); }))
        << values(0, 10, gyro) << values(5, 10, gyro) << QVector<double>{} << false << QString();
    QTest::newRow("partial last record")
        << 46 << (joined(0, 4, [](int i) { return uddRecord(i); }) + uddRecord(4).left(20)) << values(0, 4, heading)
        << values(0, 4, heading) << values(0, 4, time) << true << QString();
    QTest::newRow("only the alignment record") << 13 << QByteArray() << QVector<double>{} << QVector<double>{}
                                               << QVector<double>{} << true << QString();
    // Record 4 counts no items: nothing after it is read.
    QTest::newRow("user-defined header that does not decode")
        << 46 << (joined(0, 3, [](int i) { return uddRecord(i); }) + QByteArray(1, '\0') + uddRecord(4))
        << values(0, 3, heading) << values(0, 3, heading) << values(0, 3, time) << true
        << "record 4: its user-defined-data header counts 0 items, not 1 to 127.";
    QTest::newRow("VAPK code that does not decode")
        << 74 << (joined(0, 2, [](int i) { return vapkRecord(i, 0xA8); }) + QByteArray(13, '\x10'))
        << values(0, 2, gyro) << values(0, 2, gyro) << QVector<double>{} << false
        << "record 3: its first byte 0x10 is no VAPK packet code.";
}

void TstRecordingReaders::fiveReaders()
{
    QFETCH(int, format);
    QFETCH(QByteArray, records);
    QFETCH(QVector<double>, expected);
    QFETCH(QVector<double>, shown);
    QFETCH(QVector<double>, times);
    QFETCH(bool, exported);
    QFETCH(QString, error);
    QVERIFY(m_dir.isValid());
    const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(','));
    QVERIFY(writeRecording(base, format, records));
    const QString bin = base + QStringLiteral(".bin");
    const bool vapk = format == 74;

    // The file writers give up a file they cannot read whole.
    const QVector<double> written = error.isEmpty() ? expected : QVector<double>{};
    const QString failure = QStringLiteral("%1: %2").arg(bin, error);

    const Seen replayed = replay(bin, vapk);
    QCOMPARE(replayed.values, expected);
    QCOMPARE(replayed.error, error);

    const Seen texted = text(bin, vapk ? QStringLiteral("Gyro_X_HR") : QStringLiteral("Heading"));
    QCOMPARE(texted.values, written);
    QCOMPARE(texted.error, error.isEmpty() ? QString() : failure);

    const Seen viewed = viewer(bin, vapk ? QStringLiteral("Gyro X (deg/s)") : QStringLiteral("TELV heading (deg)"));
    QCOMPARE(viewed.values, shown);
    QCOMPARE(viewed.error, error);

    const Seen imuFile = imu(bin);
    const Seen spanned = span(bin);
    if (!exported) {
        // Refused before a record is read, for the format alone.
        QVERIFY(imuFile.values.isEmpty());
        QVERIFY(imuFile.error.contains(QStringLiteral("cannot be exported")));
        QVERIFY(spanned.values.isEmpty());
        QVERIFY(spanned.error.isEmpty());
        return;
    }
    QCOMPARE(imuFile.values, error.isEmpty() ? times : QVector<double>{});
    QCOMPARE(imuFile.error, error.isEmpty() ? QString() : failure);
    QCOMPARE(spanned.values, times);
    QCOMPARE(spanned.error, error);
}

Seen TstRecordingReaders::replay(const QString &bin, bool gyro)
{
    Seen seen;
    PKernel k;
    k.settings()->setU8(ParamOffset::programType, kProgramType);
    QMutex mutex;
    // Paced records go out from the replay thread itself.
    connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), this, [&](const P_Data &d) {
        QMutexLocker lock(&mutex);
        seen.add(gyro ? d.gyro[0] : d.heading);
    }, Qt::DirectConnection);
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.emulator()->startEmulation(bin);
    if (!stopped.wait(60000))
        seen.error = QStringLiteral("the replay did not end");
    else
        seen.error = k.emulator()->errorString();
    QMutexLocker lock(&mutex);
    return seen;
}

Seen TstRecordingReaders::text(const QString &bin, const QString &title)
{
    Seen seen;
    PKernel k;
    PConverter c(&k);
    // The converter's thread emits it: counted on this thread, an end that comes before the
    // wait below still ends the wait.
    QueuedSignalSpy finished(&c, &PConverter::finished);
    c.convertFiles({bin}, kProgramType, cmReport);
    if (!finished.wait(60000))
        return {{}, QStringLiteral("the conversion did not end")};
    seen.error = c.errors().join('\n');
    QFile f(filePathWithoutSuffix(bin) + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return seen;
    // Every header line is followed by the lines of its records, all numbers; the report and
    // the titles above them are not.
    QString header;
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    for (const QString &line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.contains(title)) {
            header = line;
            continue;
        }
        bool numbers = !words.isEmpty();
        for (const QString &w : words) {
            bool ok = false;
            w.toDouble(&ok);
            numbers = numbers && ok;
        }
        if (!numbers)
            header.clear();
        else if (!header.isEmpty())
            seen.add(column(header, line, title));
    }
    return seen;
}

Seen TstRecordingReaders::viewer(const QString &bin, const QString &line)
{
    Seen seen;
    AppFolder folder;
    FakePrompts prompts;
    SoundRecorder sounds;
    MainWindow window(kProgramType);
    if (!window.tabs()->openDataViewerTab(bin))
        return {{}, QStringLiteral("no viewer")};
    auto *v = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    if (!v)
        return {{}, QStringLiteral("no viewer")};
    for (const VistrelPlotLine &l : v->lines())
        if (l.name == line)
            for (const QPointF &p : l.points)
                seen.add(p.y());
    seen.error = v->loadError();
    return seen;
}

Seen TstRecordingReaders::imu(const QString &bin)
{
    Seen seen;
    PKernel k;
    PConverter c(&k);
    QueuedSignalSpy finished(&c, &PConverter::finished);
    c.convertFiles({bin}, kProgramType, cmRawImuData);
    if (!finished.wait(60000))
        return {{}, QStringLiteral("the conversion did not end")};
    seen.error = c.errors().join('\n');
    const QByteArray out = testfiles::fileBytes(filePathWithoutSuffix(bin) + QStringLiteral(".imu"));
    for (int at = 0; at + int(sizeof(P_ImrRecord)) <= out.size(); at += int(sizeof(P_ImrRecord)))
        seen.add(get<double>(out, at + int(offsetof(P_ImrRecord, time))));
    return seen;
}

Seen TstRecordingReaders::span(const QString &bin)
{
    Seen seen;
    QFile f(bin);
    SPAN_RawIMUDataExtractorFromDataFormats extractor(&f, nullptr, false);
    while (extractor.next())
        seen.add(get<quint32>(extractor.currentRecord(), 16) / 1000.0);
    seen.error = extractor.errorString();
    return seen;
}

QTEST_MAIN(TstRecordingReaders)
#include "tst_recordingreaders.moc"
