// Load time of the recorded-file viewer: one hour of format-13 records at 100 Hz (360,000
// records of 92 bytes), opened as File > Open does, offscreen.

#include "app/filedataviewertab.h"
#include "app/mainwindow.h"
#include "app/tabs.h"
#include "decoding/payloadrecords.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "support/appfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setApplicationFolder(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("configs"));

    constexpr int kRecords = 360000;
    const QString base = dir.filePath(QStringLiteral("hour"));
    PParam p;
    p.setU16(ParamOffset::f_out, 100);
    p.setU8(ParamOffset::outputDataFormat, 13);
    if (!p.save(base + QStringLiteral(".prm")))
        return 1;
    QFile f(base + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    PBegset().write(&f);
    QByteArray bytes;
    bytes.reserve(kRecords * int(sizeof(P_TELV_OPVTOutputDataPL)));
    for (int i = 0; i < kRecords; ++i) {
        P_TELV_OPVTOutputDataPL r{};
        r.orientSensors.angles.heading = quint16(100 * (180 + 90 * std::sin(i * 1e-4)));
        r.orientSensors.angles.pitch = qint16(100 * 3 * std::sin(i * 0.01));
        r.orientSensors.angles.roll = qint16(100 * 5 * std::cos(i * 0.007));
        bytes.append(reinterpret_cast<const char *>(&r), int(sizeof r));
    }
    f.write(bytes);
    f.close();

    MainWindow window(96);
    QElapsedTimer t;
    t.start();
    window.tabs()->openDataViewerTab(base + QStringLiteral(".bin"));
    const double seconds = t.nsecsElapsed() / 1e9;
    auto *viewer = qobject_cast<FileDataViewerTab *>(window.tabs()->pageOf(Tabs::DataViewer));
    std::printf("viewer load: %d records of format 13 (%d lines) in %.2f s (%.0f records/s)\n",
                viewer ? viewer->recordsRead() : 0, viewer ? viewer->lineCount() : 0, seconds,
                (viewer ? viewer->recordsRead() : 0) / seconds);
    setApplicationFolder(QString());
    return 0;
}
