// Load time and peak memory of the recorded-file viewer: format-13 records (92 bytes) opened as
// File > Open does, offscreen, and whether every record reached the plot; then the whole view
// drawn, zoomed, panned and zoomed down to ten seconds, each paint timed twice and the records in
// view read again (bench/viewerpaints.h). Two shapes of
// record: "constant" sets heading, pitch and roll alone, so most lines hold one value; "moving"
// gives every field of every record its own value, as a real device's noise does.
//
//   bench_viewer_load [shape]                   one hour at 100 Hz (360,000 records)
//   bench_viewer_load [shape] day               a day at 200 Hz (17,280,000 records, 1.6 GB)
//   bench_viewer_load [shape] N [rate]          N records at the rate (default 100 Hz)
//   ... --columns N                              the plot N device pixel columns wide
// Without a shape, both are run, each in a process of its own (the peak is the process's).
#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "app/viewerrecording.h"
#include "bench/benchclock.h"
#include "bench/viewerpaints.h"
#include "decoding/payloadrecords.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"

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

bool g_moving = false;

// A well-mixed 64-bit value of a number (splitmix64).
quint64 mixed(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

P_TELV_OPVTOutputDataPL record(qint64 i)
{
    P_TELV_OPVTOutputDataPL r{};
    if (g_moving) {
        auto *bytes = reinterpret_cast<unsigned char *>(&r);
        for (size_t k = 0; k < sizeof r; k += 8) {
            const quint64 v = mixed(quint64(i) * 16 + k / 8);
            std::memcpy(bytes + k, &v, qMin<size_t>(8, sizeof r - k));
        }
    }
    r.orientSensors.angles.heading = quint16(100 * (180 + 90 * std::sin(i * 1e-4)));
    r.orientSensors.angles.pitch = qint16(100 * 3 * std::sin(i * 0.01));
    r.orientSensors.angles.roll = qint16(100 * 5 * std::cos(i * 0.007));
    return r;
}

// Written a piece at a time: the recording must not sit in this process's memory.
bool writeRecording(const QString &base, qint64 records, int rate, double &headingSum)
{
    PParam p;
    p.setU16(ParamOffset::f_out, quint16(rate));
    p.setU8(ParamOffset::outputDataFormat, 13);
    if (!p.save(base + QStringLiteral(".prm")))
        return false;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    PBegset().write(&f);
    QByteArray piece;
    headingSum = 0;
    for (qint64 i = 0; i < records; ++i) {
        const P_TELV_OPVTOutputDataPL r = record(i);
        headingSum += r.orientSensors.angles.heading * 0.01;
        piece.append(reinterpret_cast<const char *>(&r), int(sizeof r));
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
    const bool shaped = argc > 1 && (std::strcmp(argv[1], "constant") == 0 || std::strcmp(argv[1], "moving") == 0);
    if (!shaped) {
        // Both shapes, one after the other, with the same size.
        QCoreApplication app(argc, argv);
        int failures = 0;
        for (const char *shape : {"constant", "moving"}) {
            QStringList args{QString::fromLatin1(shape)};
            for (int i = 1; i < argc; ++i)
                args << QString::fromLocal8Bit(argv[i]);
            if (columns > 0)
                args << QStringLiteral("--columns") << QString::number(columns);
            std::printf("%s records:\n", shape);
            std::fflush(stdout);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(), args);
            if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
                ++failures;
        }
        return failures ? 1 : 0;
    }
    g_moving = std::strcmp(argv[1], "moving") == 0;
    const bool day = argc > 2 && std::strcmp(argv[2], "day") == 0;
    const qint64 records = day ? 17280000 : benchSize(argc, argv, 2, 360000);
    const int rate = day ? 200 : int(benchSize(argc, argv, 3, 100));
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
    std::printf("viewer load: %lld %s records of format 13 at %d Hz (%.2f h, %d lines) in %.2f s, %.0f records/s; "
                "processor time %.2f s, %.0f records/s\n",
                static_cast<long long>(read), g_moving ? "moving" : "constant", rate, records / double(rate) / 3600, viewer ? viewer->lineCount() : 0,
                wall, read / wall, cpu, read / cpu);
    std::printf("  peak resident size %.0f MiB (%.0f MiB before the load)\n", benchPeakResident() / 1048576.0,
                residentBefore / 1048576.0);

    BenchVerdict verdict;
    if (verdict.check(viewer != nullptr, "no viewer tab")) {
        verdict.check(read == records, "%lld of %lld records read", static_cast<long long>(read),
                      static_cast<long long>(records));
        int heading = -1;
        for (int l = 0; l < viewer->lineCount(); ++l) {
            const VistrelPlotLine &line = viewer->lines().at(l);
            if (!verdict.check(line.sampleCount() == records, "line \"%s\" holds %lld of %lld samples",
                               qPrintable(line.name), static_cast<long long>(line.sampleCount()),
                               static_cast<long long>(records)))
                break;
            if (line.name == QLatin1String("TELV heading (deg)"))
                heading = l;
        }
        if (verdict.check(heading >= 0, "no heading line") && records > 0) {
            const VistrelPlotLine &line = viewer->lines().at(heading);
            const qint64 last = records - 1;
            // The n-th record is plotted at n / rate seconds, its value the record's own.
            const QPointF end = line.sample(last);
            verdict.check(std::fabs(end.x() - double(records) / rate) < 1e-9, "last point at %.6f s", end.x());
            verdict.check(std::fabs(end.y() - record(last).orientSensors.angles.heading * 0.01) < 1e-9,
                          "last heading %.6f", end.y());
            verdict.check(std::fabs(line.mean - headingSum / records) < 1e-6, "mean heading %.9f, records %.9f",
                          line.mean, headingSum / records);
        }

        // The paints of the views the operator asks for, each followed by the records in view
        // read again: some hundreds spread over it, and its ends.
        benchSetPlotColumns(window, *viewer, columns);
        benchViewerPaints(*viewer, verdict, [&](FileDataViewerTab &v) {
            if (heading < 0 || records == 0)
                return false;
            const VistrelPlotLine &line = v.lines().at(heading);
            const qint64 first = qBound<qint64>(0, qint64(std::ceil(v.model().xLeft * rate)) - 1, records - 1);
            const qint64 last = qBound<qint64>(first, qint64(std::floor(v.model().xRight * rate)) - 1, records - 1);
            for (int k = 0; k <= 400; ++k) {
                const qint64 i = first + (last - first) * k / 400;
                const QPointF p = line.sample(i);
                if (std::fabs(p.y() - record(i).orientSensors.angles.heading * 0.01) >= 1e-9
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
