// Draws the program's pictures from the Breeze icon theme at build time:
//   iconrender <breeze folder> <output folder> <qrc file>
// Every picture of the table below becomes a PNG under its resource name, and the qrc file
// lists them, so the program carries them compiled in and never asks the desktop's theme.
//
// A row names a Breeze icon by meaning, an optional tint for the icon's text colour (green for
// what starts, red for what stops or records) and an optional emblem drawn small in the bottom
// right corner, for a device command no single icon says (read the whole block, copy the
// magnetometer parameters...). Within one tool bar no two rows may give the same picture.

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtSvg/QSvgRenderer>

#include <cstdio>

namespace {

// Breeze's own colours for "positive", "negative" and "active" text.
constexpr const char *kGreen = "#27ae60";
constexpr const char *kRed = "#da4453";
constexpr const char *kBlue = "#2980b9";
constexpr const char *kOrange = "#f67400";

struct Picture {
    const char *file;   // resource folder and file name, as the windows ask for it
    int size;           // pixels; menu and tool-bar pictures at twice the bar's size stay sharp when shown larger
    const char *base;   // Breeze icon, relative to the theme folder
    const char *tint;   // replaces the icon's text colour, or null
    const char *emblem; // second Breeze icon for the corner, or null
    const char *emblemTint;
};

const Picture kPictures[] = {
    // The main window's menus and tool bars.
    {"main-menu/0101-fileOpen.png", 44, "actions/22/document-open.svg", nullptr, nullptr, nullptr},
    {"main-menu/0102-fileEmulate.png", 44, "actions/22/media-playlist-play.svg", kBlue, nullptr, nullptr},
    {"main-menu/0103-fileSaveAs.png", 44, "actions/22/document-save-as.svg", nullptr, nullptr, nullptr},
    {"main-menu/0104-fileExit.png", 44, "actions/22/application-exit.svg", nullptr, nullptr, nullptr},
    {"main-menu/0201-runVistrel.png", 44, "actions/22/media-playback-start.svg", kGreen, nullptr, nullptr},
    {"main-menu/0202-runAdcData.png", 44, "actions/22/office-chart-line.svg", nullptr,
     "actions/22/media-playback-start.svg", kGreen},
    {"main-menu/0203-runStop.png", 44, "actions/22/media-playback-stop.svg", kRed, nullptr, nullptr},
    {"main-menu/0204-runFirmware.png", 44, "actions/22/system-run.svg", nullptr, nullptr, nullptr},
    {"main-menu/0205-runGetBit.png", 44, "actions/22/kt-check-data.svg", nullptr, nullptr, nullptr},
    {"main-menu/0206-runLowPowerOn.png", 44, "actions/22/system-suspend.svg", nullptr, nullptr, nullptr},
    {"main-menu/0207-runLowPowerOff.png", 44, "actions/22/system-suspend.svg", nullptr,
     "emblems/16/emblem-remove.svg", nullptr},
    {"main-menu/0208-runDevInfo.png", 44, "actions/22/help-about.svg", kBlue, nullptr, nullptr},
    {"main-menu/0209-runDeviceSelfTest.png", 44, "actions/22/tools-report-bug.svg", nullptr, nullptr, nullptr},
    // Parameters: download from the device, upload to it, the block's own commands with an emblem.
    {"main-menu/0301-paramLoad.png", 44, "actions/22/kt-set-max-upload-speed.svg", kOrange, nullptr, nullptr},
    {"main-menu/0302-paramRead.png", 44, "actions/22/edit-download.svg", kBlue, nullptr, nullptr},
    {"main-menu/0303-paramUpdate.png", 44, "actions/22/view-refresh.svg", nullptr, nullptr, nullptr},
    {"main-menu/0304-paramReadFull.png", 44, "actions/22/edit-download.svg", kBlue, "emblems/16/emblem-added.svg",
     nullptr},
    {"main-menu/0305-paramLoadBlock.png", 44, "actions/22/kt-set-max-upload-speed.svg", kOrange,
     "actions/22/view-grid.svg", nullptr},
    {"main-menu/0306-paramReadBlock.png", 44, "actions/22/edit-download.svg", kBlue, "actions/22/view-grid.svg",
     nullptr},
    {"main-menu/0307-paramRestore.png", 44, "actions/22/document-import.svg", nullptr, nullptr, nullptr},
    {"main-menu/0308-paramSave.png", 44, "actions/22/document-save.svg", nullptr, nullptr, nullptr},
    {"main-menu/0309-paramPreset.png", 44, "actions/22/bookmarks.svg", nullptr, nullptr, nullptr},
    {"main-menu/0310-vistrelParamUpdate.png", 44, "actions/22/view-refresh.svg", nullptr, "actions/22/compass.svg",
     kBlue},
    {"main-menu/0311-copyMagParameters.png", 44, "actions/22/edit-copy.svg", nullptr, "actions/22/kt-magnet.svg",
     kRed},
    {"main-menu/0312-copyClbParameters.png", 44, "actions/22/edit-copy.svg", nullptr, "actions/22/crosshairs.svg",
     kBlue},
    {"main-menu/0401-pluginsReadoutpane.png", 44, "actions/22/view-media-visualization.svg", nullptr, nullptr,
     nullptr},
    {"main-menu/0402-pluginsEmbedded.png", 44, "actions/22/kt-plugins.svg", nullptr, nullptr, nullptr},
    {"main-menu/0501-convertReport.png", 44, "actions/22/document-export-table.svg", nullptr, nullptr, nullptr},
    {"main-menu/0502-convertParamAmdToPrm.png", 44, "actions/22/document-import.svg", nullptr,
     "actions/22/view-grid.svg", nullptr},
    {"main-menu/0503-convertParamPrmToAmd.png", 44, "actions/22/document-export.svg", nullptr,
     "actions/22/view-list-text.svg", nullptr},
    {"main-menu/0504-convertParamPrmToHdr.png", 44, "actions/22/document-export.svg", nullptr,
     "actions/22/view-list-details.svg", nullptr},
    {"main-menu/0505-convertRecorderCdxToTxt.png", 44, "actions/22/document-swap.svg", nullptr,
     "actions/22/crosshairs.svg", kBlue},
    {"main-menu/0506-convertRecorderCpxToTxt.png", 44, "actions/22/document-swap.svg", nullptr,
     "actions/22/configure.svg", nullptr},
    // Options: a picture of what each dialog sets.
    {"main-menu/0601-optionsTest.png", 44, "actions/22/configure.svg", nullptr, nullptr, nullptr},
    {"main-menu/0602-optionsDevices.png", 44, "actions/22/network-connect.svg", nullptr, nullptr, nullptr},
    {"main-menu/0603-optionsCorrection.png", 44, "actions/22/labplot-xy-fit-curve.svg", nullptr, nullptr, nullptr},
    {"main-menu/0604-optionsSensors.png", 44, "actions/22/dialog-input-devices.svg", nullptr, nullptr, nullptr},
    {"main-menu/0605-optionsMultimodes.png", 44, "actions/22/view-multiple-objects.svg", nullptr, nullptr, nullptr},
    {"main-menu/0606-optionsShotShockDetection.png", 44, "actions/22/draw-polygon-star.svg", kOrange, nullptr,
     nullptr},
    {"main-menu/0607-optionsMagneticDisturbance.png", 44, "actions/22/kt-magnet.svg", kRed, nullptr, nullptr},
    {"main-menu/0608-optionsRollingCompensation.png", 44, "actions/22/object-rotate-right.svg", nullptr, nullptr,
     nullptr},
    {"main-menu/0609-optionsMagAutoCalibration.png", 44, "actions/22/compass.svg", kBlue, nullptr, nullptr},
    {"main-menu/0610-optionsVrSensor.png", 44, "actions/22/transform-rotate.svg", nullptr, nullptr, nullptr},
    {"main-menu/0611-optionsUserDefinedData.png", 44, "actions/22/view-form.svg", nullptr, nullptr, nullptr},

    // The run tab's and ADC tab's tool bar.
    {"tabs-buttons/01-start.png", 48, "actions/22/media-playback-start.svg", kGreen, nullptr, nullptr},
    {"tabs-buttons/02-stop.png", 48, "actions/22/media-playback-stop.svg", kRed, nullptr, nullptr},
    {"tabs-buttons/05-request.png", 48, "actions/22/media-skip-forward.svg", nullptr, nullptr, nullptr},
    {"tabs-buttons/06-write.png", 48, "actions/22/media-record.svg", kRed, nullptr, nullptr},
    {"tabs-buttons/07-fire.png", 48, "devices/22/camera-photo.svg", nullptr, nullptr, nullptr},
    {"tabs-buttons/10-vg3d-clb.png", 48, "actions/22/draw-cuboid.svg", nullptr, "actions/22/crosshairs.svg", kBlue},
    {"tabs-buttons/12-change-clb-type.png", 48, "actions/22/find-location.svg", nullptr, nullptr, nullptr},
    {"tabs-buttons/14-satelliteOn.png", 48, "actions/22/kstars_satellites.svg", kGreen, nullptr, nullptr},
    {"tabs-buttons/15-satelliteOff.png", 48, "actions/22/kstars_satellites.svg", nullptr,
     "emblems/16/emblem-unavailable.svg", nullptr},
    {"tabs-buttons/16-bicycle-wheel.png", 48, "actions/22/chronometer.svg", nullptr, nullptr, nullptr},
    {"tabs-buttons/17-magnetometer.png", 48, "actions/22/compass.svg", nullptr, "actions/22/media-playback-stop.svg",
     kRed},

    // Buttons: the PPP seed store, restore and clear, the WMM window's write and read.
    {"button-icons/01-down.png", 44, "actions/22/go-down.svg", nullptr, nullptr, nullptr},
    {"button-icons/02-up.png", 44, "actions/22/go-up.svg", nullptr, nullptr, nullptr},
    {"button-icons/03-writeData.png", 44, "actions/22/kt-set-max-upload-speed.svg", kOrange, nullptr, nullptr},
    {"button-icons/04-readData.png", 44, "actions/22/edit-download.svg", kBlue, nullptr, nullptr},
    {"button-icons/05-clear.png", 44, "actions/22/edit-clear-all.svg", nullptr, nullptr, nullptr},
    // The item editors' delete, save and load buttons: the forms carry pictures of the same
    // names, and the program's own, registered first, are the ones shown.
    {"button-icons/06-delete.png", 44, "actions/22/edit-delete.svg", nullptr, nullptr, nullptr},
    {"button-icons/07-save.png", 44, "actions/22/document-save.svg", nullptr, nullptr, nullptr},
    {"button-icons/08-load.png", 44, "actions/22/document-open.svg", nullptr, nullptr, nullptr},

    // Shown at their own size: the status strip's icons and the message boxes' pictures.
    {"status-icons/01-optic-data.png", 16, "status/16/data-information.svg", nullptr, nullptr, nullptr},
    {"status-icons/02-warnings.png", 16, "status/16/data-warning.svg", nullptr, nullptr, nullptr},
    {"status-icons/03-failures.png", 16, "status/16/data-error.svg", nullptr, nullptr, nullptr},
    {"message-icons/01-info.png", 32, "status/64/dialog-information.svg", nullptr, nullptr, nullptr},
    {"message-icons/02-error.png", 32, "status/64/dialog-error.svg", nullptr, nullptr, nullptr},
};

// Breeze's monochrome icons paint in the colour of their ".ColorScheme-Text" class.
constexpr const char *kTextColour = "#232629";

bool render(QPainter &p, const QString &theme, const char *icon, const char *tint, const QRectF &box,
            QTextStream &err)
{
    QFile file(theme + QLatin1Char('/') + QLatin1String(icon));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "iconrender: cannot read the Breeze icon " << file.fileName() << "\n";
        return false;
    }
    QByteArray svg = file.readAll();
    if (tint)
        svg.replace(kTextColour, tint);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        err << "iconrender: the Breeze icon " << file.fileName() << " is no picture\n";
        return false;
    }
    renderer.render(&p, box);
    return true;
}

bool draw(const Picture &pic, const QString &theme, const QString &outFolder, QTextStream &err)
{
    QImage image(pic.size, pic.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!render(p, theme, pic.base, pic.tint, QRectF(0, 0, pic.size, pic.size), err))
        return false;
    if (pic.emblem) {
        // The corner is cleared a little wider than the emblem, so it reads apart from the base.
        const qreal e = pic.size * 0.55;
        const QRectF box(pic.size - e, pic.size - e, e, e);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        QPainterPath clear;
        clear.addRoundedRect(box.adjusted(-pic.size * 0.06, -pic.size * 0.06, 0, 0), e * 0.2, e * 0.2);
        p.fillPath(clear, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!render(p, theme, pic.emblem, pic.emblemTint, box, err))
            return false;
    }
    p.end();
    const QString path = outFolder + QLatin1Char('/') + QLatin1String(pic.file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        err << "iconrender: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures need no screen: the build may run where there is none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        err << "Usage: iconrender <breeze folder> <output folder> <qrc file>\n";
        return 2;
    }
    const QString theme = args.at(1);
    const QString outFolder = QDir(args.at(2)).absolutePath();
    QMap<QString, QStringList> byFolder;
    for (const Picture &pic : kPictures) {
        if (!draw(pic, theme, outFolder, err))
            return 1;
        const QString file = QLatin1String(pic.file);
        byFolder[file.section(QLatin1Char('/'), 0, 0)] << file;
    }
    QSaveFile qrc(args.at(3));
    if (!qrc.open(QIODevice::WriteOnly)) {
        err << "iconrender: cannot write " << args.at(3) << "\n";
        return 1;
    }
    QTextStream out(&qrc);
    out << "<RCC>\n";
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        out << "  <qresource prefix=\"/" << it.key() << "\">\n";
        for (const QString &file : it.value())
            out << "    <file alias=\"" << file << "\">" << outFolder << '/' << file << "</file>\n";
        out << "  </qresource>\n";
    }
    out << "</RCC>\n";
    out.flush();
    if (!qrc.commit()) {
        err << "iconrender: cannot write " << args.at(3) << "\n";
        return 1;
    }
    return 0;
}
