// The Plugins menu's library entries and the firmware and parameters updater.
//
// A library command loads "plugins/<name>" of the program's folder when first picked, looks
// its entries up by name, calls those it has with the settings record's values (the last, an
// Exec entry, runs the library's own modal window) and never unloads it: values a library
// stored from its setters are still there at the next command.
//
// The updater is an outside program the operator picks; it is started with the port and
// baud rate of the settings record, and the window waits, blocked, until it ends.
#include "app/mainwindow.h"

#include "app/mainwindowcommands.h"
#include "app/mainwindowform.h"
#include "widgets/prompts.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/plinksettings.h"
#include "params/pparam.h"
#include "params/programtypes.h"
#include "plugins/common/plugin_api.h"

#include <QFileInfo>
#include <QLibrary>
#include <QProcess>

namespace {

// What an entry is handed.
enum class PluginArg {
    None,
    EmbeddedProgramType,
    ProgramType,
    PortName,
    BaudRate,
    AccumulationTime,
    Latitude,
    Longitude,
    Altitude,
    MdecDate
};

struct PluginEntry
{
    const char *name;
    PluginArg arg;
};

struct PluginRow
{
    const char *action;
    const char *library;
    PluginEntry entries[9];
};

const PluginRow kPlugins[] = {
    {"actionPluginsReadoutpane", "Readoutpane", {{"Exec", PluginArg::None}}},
    {"actionPluginsEmbedded",
     "Embedded",
     {{"SetProgramType", PluginArg::EmbeddedProgramType},
      {"SetSerialName", PluginArg::PortName},
      {"SetSerialBaudRate", PluginArg::BaudRate},
      {"SetAccumulationTime", PluginArg::AccumulationTime},
      {"SetLatitude", PluginArg::Latitude},
      {"SetLongitude", PluginArg::Longitude},
      {"SetAltitude", PluginArg::Altitude},
      {"SetMdecDate", PluginArg::MdecDate},
      {"Exec", PluginArg::None}}},
    {"actionPluginsCalibrationOnOpticalDividingHead", "Calibration", {{"ExecOptDivHead", PluginArg::None}}},
    {"actionPluginsCalibrationOnRotateTable", "Calibration", {{"ExecRotTable", PluginArg::None}}},
    {"actionPluginsCalibrationOnTestingArea", "Calibration", {{"ExecTestArea", PluginArg::None}}},
    {"actionPluginsCalibrationInHelmholtsCoils", "Calibration", {{"ExecHelmholtsCoils", PluginArg::None}}},
    {"actionPluginsCalibrationAccField", "Calibration", {{"ExecAccField", PluginArg::None}}},
    {"actionPluginsAccuracyAngles",
     "Accuracy",
     {{"SetProgramType", PluginArg::ProgramType}, {"ExecAngles", PluginArg::None}}},
    {"actionPluginsAccuracyTimer",
     "Accuracy",
     {{"SetSerialName", PluginArg::PortName},
      {"SetSerialBaudRate", PluginArg::BaudRate},
      {"ExecTimer", PluginArg::None}}},
};

// The field calibration library knows the editions of one family by one code.
qint32 embeddedProgramType(quint8 type)
{
    switch (type) {
    case ptIMU:
    case ptINS:
    case ptBrevant:
    case ptWS:
    case ptSolvane:
    case ptMRU:
    case ptPelmar:
    case ptOndrel:
        return ptTessary;
    default:
        return type;
    }
}

constexpr int kAccumulationTime = 10;
constexpr int kUpdaterStartMs = 30000;

QString portName(const PParam &settings)
{
    return PLinkSettings::read(settings).portName;
}

int portBaudRate(const PParam &settings)
{
    return PParam::baudRate(PLinkSettings::read(settings).baudCode);
}

} // namespace

void MainWindow::runPlugin(const CommandRow &row)
{
    const PluginRow *plugin = nullptr;
    for (const PluginRow &r : kPlugins)
        if (qstrcmp(r.action, row.action) == 0)
            plugin = &r;
    holdActions();
    // The libraries open the port themselves: one this program still held would be in use
    // by another program to them.
    closeIdleLink();
    // The file's own name, so that no other file the loader would guess at is taken instead.
    QLibrary library(m_appFolder + QStringLiteral("plugins/") + pluginFileName(plugin->library));
    const PParam &s = *m_kernel->settings();
    for (const PluginEntry &entry : plugin->entries) {
        if (!entry.name)
            break;
        QFunctionPointer f = library.resolve(entry.name);
        if (!f)
            continue;
        switch (entry.arg) {
        case PluginArg::None:
            reinterpret_cast<TelvPluginExec *>(f)();
            break;
        case PluginArg::EmbeddedProgramType:
            reinterpret_cast<TelvPluginSetInt32 *>(f)(embeddedProgramType(s.u8(ParamOffset::programType)));
            break;
        case PluginArg::ProgramType:
            reinterpret_cast<TelvPluginSetInt32 *>(f)(s.u8(ParamOffset::programType));
            break;
        case PluginArg::PortName: {
            // Lives for the call only: the library copies it.
            const QByteArray name = portName(s).toLatin1();
            reinterpret_cast<TelvPluginSetText *>(f)(name.constData());
            break;
        }
        case PluginArg::BaudRate:
            reinterpret_cast<TelvPluginSetUInt32 *>(f)(quint32(portBaudRate(s)));
            break;
        case PluginArg::AccumulationTime:
            reinterpret_cast<TelvPluginSetUInt32 *>(f)(quint32(kAccumulationTime));
            break;
        case PluginArg::Latitude:
            reinterpret_cast<TelvPluginSetFloat *>(f)(s.f32(ParamOffset::Latitude));
            break;
        case PluginArg::Longitude:
            reinterpret_cast<TelvPluginSetFloat *>(f)(s.f32(ParamOffset::Longitude));
            break;
        case PluginArg::Altitude:
            reinterpret_cast<TelvPluginSetFloat *>(f)(s.f32(ParamOffset::Altitude));
            break;
        case PluginArg::MdecDate:
            reinterpret_cast<TelvPluginSetFloat *>(f)(s.f32(ParamOffset::Mdec_date));
            break;
        }
    }
    releaseActions();
    // The loader goes out of scope without unloading: the library stays for the next command.
}

void MainWindow::runFirmwareUpdate(const CommandRow &)
{
    // A program here carries no ".exe": the dialog offers every file, the checks below decide.
    const QString file = Prompts::instance()->getOpenFileName(this, tr("Open file"), m_appFolder, tr("Exe file (*)"));
    if (file.isEmpty())
        return;
    const QFileInfo fi(file);
    if (!isUpdaterProgramName(fi.baseName())) {
        QString message = QStringLiteral("\"%1\" ").arg(fi.completeBaseName()) + tr("is unrecognized program name!");
        const int type = m_kernel->settings()->u8(ParamOffset::programType);
        const char *hint = type == ptSolvane ? "Solvane_fw_vX_X_X_X_and_prm_updating"
                           : type == ptBrevant ? "Brevant_fw_vX_X_X_X_and_prm_updating"
                                        : nullptr;
        if (hint)
            message += QStringLiteral("\nYou have to use \"%1\" program!").arg(QLatin1String(hint));
        showInfo(false, message);
        return;
    }
    if (!fi.isFile() || !fi.isExecutable()) {
        showInfo(false, QStringLiteral("\"%1\" ").arg(fi.fileName()) + tr("is not executable program!"));
        return;
    }
    holdActions();
    // The updater opens the port itself.
    closeIdleLink();
    const PParam &s = *m_kernel->settings();
    const QStringList arguments = {QStringLiteral("-p"), portName(s), QStringLiteral("-b"),
                                   QString::number(portBaudRate(s))};
    QProcess updater;
    updater.start(fi.absoluteFilePath(), arguments, QIODevice::ReadWrite);
    if (updater.waitForStarted(kUpdaterStartMs)) {
        // The updater owns the port until it ends; nothing here may touch the device meanwhile.
        updater.waitForFinished(-1);
    } else {
        showInfo(false, tr("Unable to start program!") + QStringLiteral(" \"%1\"").arg(fi.fileName()));
    }
    releaseActions();
}
