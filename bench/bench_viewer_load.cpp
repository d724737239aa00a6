// Load time and peak memory of the recorded-file viewer: a recording opened as File > Open does,
// offscreen, and whether every record reached the plot; then the whole view drawn, zoomed, panned
// and zoomed down to ten seconds, each paint timed twice and the records in view read again
// (bench/viewerpaints.h). The shapes of recording:
//   constant   format 13 (92 bytes), heading, pitch and roll alone set, so most lines hold one value
//   moving     format 13, every field of every record its own value, as a real device's noise gives
//   format36   format 36 (177 bytes), every field moving
//   format0    format 0 (34 bytes), every field moving, the slow data walking their seven slots
//   udd48      user-defined data of 48 items a record, one of every kind the plot has curves
//              for and the status word (88 curves), moving
//   udd7       user-defined data of 7 items a record, moving
//   udd48gap   udd48 with the gyro item left out of the records of the middle two thirds, as a
//              receiver's values missing over an outage or an item list changed and changed back
//   udd48hours udd48 with the gyro item left out in every other hour
// The heading is set in every shape, so the values read again can be checked.
//
//   bench_viewer_load [shape]                   one hour at 100 Hz (360,000 records)
//   bench_viewer_load [shape] day               a day at 200 Hz (17,280,000 records)
//   bench_viewer_load [shape] N [rate]          N records at the rate (default 100 Hz)
//   ... --columns N                              the plot N device pixel columns wide
// Without a shape, every shape is run, each in a process of its own (the peak is the process's).
#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "app/viewerrecording.h"
#include "bench/benchclock.h"
#include "bench/viewerpaints.h"
#include "decoding/outputdataformats.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "udd/uddcatalog.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Where user-defined data leave the gyro item out.
enum class Absent { Never, MiddleThirds, OddHours };

struct Shape
{
    const char *name;
    int format;
    bool moving;
    QByteArray uddIds; // user-defined data: the item ids of every record
    Absent absent = Absent::Never;
};

constexpr char kGyroId = 32;

// One item of every kind the plot draws curves of, and the status word.
QByteArray everyCurveIds()
{
    const quint8 ids[] = {7,   16,  18,  19,  21,  22,  24,  25,  26,  32,  34,  36,  37,  40,  41,  48,
                          50,  51,  82,  83,  96,  97,  98,  99,  100, 102, 105, 107, 108, 112, 113, 114,
                          118, 120, 121, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140};
    return QByteArray(reinterpret_cast<const char *>(ids), int(sizeof ids));
}

const QList<Shape> &shapes()
{
    static const QList<Shape> all{
        {"constant", 13, false, {}},
        {"moving", 13, true, {}},
        {"format36", 36, true, {}},
        {"format0", 0, true, {}},
        {"udd48", 46, true, everyCurveIds()},
        // Time, orientation, gyro, accelerometer, GNSS info, temperature, status word.
        {"udd7", 46, true, QByteArray("\x01\x07\x20\x22\x36\x52\x53", 7)},
        {"udd48gap", 46, true, everyCurveIds(), Absent::MiddleThirds},
        {"udd48hours", 46, true, everyCurveIds(), Absent::OddHours},
    };
    return all;
}

const Shape *g_shape = nullptr;
qint64 g_records = 0;
int g_rate = 100;

// A well-mixed 64-bit value of a number (splitmix64).
quint64 mixed(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The heading of record i in hundredths of a degree.
quint16 headingCode(qint64 i)
{
    return quint16(100 * (180 + 90 * std::sin(i * 1e-4)));
}

double headingOf(qint64 i)
{
    return headingCode(i) * 0.01;
}

template <typename T>
void put(char *b, int offset, T v)
{
    std::memcpy(b + offset, &v, sizeof v);
}

// The item ids of record i of a user-defined-data shape.
QByteArray uddIdsOf(qint64 i)
{
    const Shape &shape = *g_shape;
    const bool absent = shape.absent == Absent::MiddleThirds ? i >= g_records / 6 && i < g_records * 5 / 6
        : shape.absent == Absent::OddHours                   ? i / (qint64(g_rate) * 3600) % 2 == 1
                                                             : false;
    if (!absent)
        return shape.uddIds;
    QByteArray ids = shape.uddIds;
    ids.remove(ids.indexOf(kGyroId), 1);
    return ids;
}

// Record i of the shape, appended to out.
void appendRecord(qint64 i, QByteArray &out)
{
    const Shape &shape = *g_shape;
    const bool udd = !shape.uddIds.isEmpty();
    const QByteArray ids = udd ? uddIdsOf(i) : QByteArray();
    int size = 0;
    if (udd) {
        size = 1 + int(ids.size());
        for (char id : ids)
            size += UddCatalog::sizeOf(quint8(id));
    } else {
        size = odfRecordSize(shape.format);
    }
    const int at = int(out.size());
    out.resize(at + size);
    char *r = out.data() + at;
    std::memset(r, 0, size_t(size));
    if (shape.moving) {
        for (int k = 0; k < size; k += 8) {
            const quint64 v = mixed(quint64(i) * 64 + quint64(k / 8));
            std::memcpy(r + k, &v, size_t(qMin(8, size - k)));
        }
    }
    if (udd) {
        r[0] = char(ids.size());
        std::memcpy(r + 1, ids.constData(), size_t(ids.size()));
        int item = 1 + int(ids.size());
        for (char id : ids) {
            // Orientation (heading /100) and orientation HR (heading /1000): the last one read sets it.
            if (id == 7)
                put<quint16>(r, item, headingCode(i));
            else if (id == 8)
                put<quint32>(r, item, quint32(headingCode(i)) * 10);
            item += UddCatalog::sizeOf(quint8(id));
        }
    } else {
        // Heading, pitch and roll lead the records of formats 0, 13 and 36.
        put<quint16>(r, 0, headingCode(i));
        put<qint16>(r, 2, qint16(100 * 3 * std::sin(i * 0.01)));
        put<qint16>(r, 4, qint16(100 * 5 * std::cos(i * 0.007)));
        if (shape.format == 0) {
            // The multiplexed slow-data word closes the record: its slot walks 0 to 6.
            qint16 word = 0;
            std::memcpy(&word, r + size - 2, 2);
            put<qint16>(r, size - 2, qint16((word & ~7) | int(i % 7)));
        }
    }
}

// The records before the first whole sample: format 0 fills its slow data over seven records.
qint64 incompleteRecords()
{
    return g_shape->format == 0 ? 6 : 0;
}

// Written a piece at a time: the recording must not sit in this process's memory.
bool writeRecording(const QString &base, qint64 records, int rate, double &headingSum)
{
    PParam p;
    p.setU16(ParamOffset::f_out, quint16(rate));
    p.setU8(ParamOffset::outputDataFormat, quint8(g_shape->format));
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset().write(&f);
    QByteArray piece;
    headingSum = 0;
    for (qint64 i = 0; i < records; ++i) {
        if (i >= incompleteRecords())
            headingSum += headingOf(i);
        appendRecord(i, piece);
        if (piece.size() >= (1 << 20) || i + 1 == records) {
            if (f.write(piece) != piece.size())
                return false;
            piece.clear();
        }
    }
    return f.flush();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int columns = benchPlotColumns(argc, argv);
    for (const Shape &shape : shapes())
        if (argc > 1 && std::strcmp(argv[1], shape.name) == 0)
            g_shape = &shape;
    if (!g_shape) {
        // Every shape, one after the other, with the same size.
        QCoreApplication app(argc, argv);
        int failures = 0;
        for (const Shape &shape : shapes()) {
            QStringList args{QString::fromLatin1(shape.name)};
            for (int i = 1; i < argc; ++i)
                args << QString::fromLocal8Bit(argv[i]);
            if (columns > 0)
                args << QStringLiteral("--columns") << QString::number(columns);
            std::printf("%s records:\n", shape.name);
            std::fflush(stdout);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), args);
            if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
                ++failures;
        }
        return failures ? 1 : 0;
    }
    const bool day = argc > 2 && std::strcmp(argv[2], "day") == 0;
    const qint64 records = day ? 17280000 : benchSize(argc, argv, 2, 360000);
    const int rate = day ? 200 : int(benchSize(argc, argv, 3, 100));
    g_records = records;
    g_rate = rate;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setApplicationFolder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("configs"));
    const QString base = dir.filePath(QStringLiteral("recording"));
    double headingSum = 0;
    if (!dir.isValid() || !writeRecording(base, records, rate, headingSum)) {
        std::fprintf(stderr, "cannot write the recording\n");
        return 1;
    }

    MainWindow window(96);
    window.resize(1280, 860);
    window.show();
    const qint64 residentBefore = benchPeakResident();
    const BenchClock clock;
    window.tabs()->openDataViewerTab(base + QStringLiteral(".bin"));
    const double wall = clock.wall(), cpu = clock.cpu();
    auto *viewer = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    const qint64 read = viewer ? viewer->recordsRead() : 0;
    const QString what = g_shape->uddIds.isEmpty()
                             ? QStringLiteral("%1 records of format %2").arg(g_shape->moving ? "moving" : "constant").arg(g_shape->format)
                             : QStringLiteral("user-defined-data records of %1 items%2")
                                   .arg(g_shape->uddIds.size())
                                   .arg(g_shape->absent == Absent::MiddleThirds ? ", the gyro left out of the middle two thirds"
                                        : g_shape->absent == Absent::OddHours ? ", the gyro left out every other hour"
                                                                              : "");
    std::printf("viewer load: %lld %s at %d Hz (%.2f h, %d lines) in %.2f s, %.0f records/s; "
                "processor time %.2f s, %.0f records/s\n",
                static_cast<long long>(read), qPrintable(what), rate, records / double(rate) / 3600, viewer ? viewer->lineCount() : 0,
                wall, read / wall, cpu, read / cpu);
    std::printf("  load %.2f s, peak resident size %.0f MiB (%.0f MiB before the load)\n", wall,
                benchPeakResident() / 1048576.0, residentBefore / 1048576.0);

    BenchVerdict verdict;
    if (verdict.check(viewer != nullptr, "no viewer tab")) {
        verdict.check(read == records, "%lld of %lld records read", static_cast<long long>(read),
                      static_cast<long long>(records));
        int heading = -1;
        const qint64 samples = records - incompleteRecords();
        // A line of a value its record gives as no number (an angle of noise) lacks that sample.
        for (int l = 0; l < viewer->lineCount(); ++l) {
            const VistrelPlotLine &line = viewer->lines().at(l);
            if (line.name == QLatin1String("TELV heading (deg)"))
                heading = l;
            const bool whole = line.sampleCount() == samples || (g_shape->moving && heading != l && line.sampleCount() < samples);
            if (!verdict.check(whole, "line \"%s\" holds %lld of %lld samples", qPrintable(line.name),
                               static_cast<long long>(line.sampleCount()), static_cast<long long>(samples)))
                break;
        }
        if (verdict.check(heading >= 0, "no heading line") && records > 0) {
            const VistrelPlotLine &line = viewer->lines().at(heading);
            const qint64 last = records - 1;
            // The n-th record is plotted at n / rate seconds, its value the record's own.
            const QPointF end = line.sample(samples - 1);
            verdict.check(std::fabs(end.x() - double(records) / rate) < 1e-9, "last point at %.6f s", end.x());
            verdict.check(std::fabs(end.y() - headingOf(last)) < 1e-9, "last heading %.6f", end.y());
            verdict.check(std::fabs(line.mean - headingSum / samples) < 1e-6, "mean heading %.9f, records %.9f",
                          line.mean, headingSum / samples);
        }

        // The paints of the views the operator asks for, each followed by the records in view
        // read again: some hundreds spread over it, and its ends.
        benchSetPlotColumns(window, *viewer, columns);
        benchViewerPaints(*viewer, verdict, [&](FileDataViewerTab &v) {
            if (heading < 0 || records == 0)
                return false;
            const VistrelPlotLine &line = v.lines().at(heading);
            const qint64 first = qBound<qint64>(incompleteRecords(), qint64(std::ceil(v.model().xLeft * rate)) - 1, records - 1);
            const qint64 last = qBound<qint64>(first, qint64(std::floor(v.model().xRight * rate)) - 1, records - 1);
            for (int k = 0; k <= 400; ++k) {
                const qint64 i = first + (last - first) * k / 400;
                const QPointF p = line.sample(i - incompleteRecords());
                if (std::fabs(p.y() - headingOf(i)) >= 1e-9
                    || std::fabs(p.x() - double(i + 1) / rate) >= 1e-9) {
                    std::fprintf(stderr, "record %lld read again as (%.6f, %.6f)\n", static_cast<long long>(i), p.x(), p.y());
                    return false;
                }
            }
            return true;
        });
        std::printf("  peak resident size %.0f MiB\n", benchPeakResident() / 1048576.0);
    }
    setApplicationFolder(QString());
    return verdict.exitCode();
}
