// The Convert menu's commands.
//
// One conversion at a time, of either kind: each holds the window's menus from its first dialog
// to its own box, whatever a tab's start or stop asks meanwhile, and one asked while another is
// under way (by a forced trigger: the menus are grey) is refused with its failure text and why.
// Threaded: file dialogs -> checks and option dialogs -> converter started, its status and
//   progress in the status panel -> its own finished(bool) -> the converter's thread awaited,
//   the converter released, the status cleared, the result in one box, the hold given back.
//   A cancelled dialog, or nothing left to convert, ends the command without a box.
// Synchronous (parameter and recorder files): the files dialog, then convertFilesBeside
//   (convert/fileconversions.h) checks and converts the request in the GUI thread, then one box.
#include "app/mainwindow.h"

#include "app/appresources.h"
#include "app/mainwindowcommands.h"
#include "widgets/prompts.h"
#include "app/statuspanel.h"
#include "convert/dialogs/convertdmrdataoptions.h"
#include "convert/dialogs/convertimrdataoptions.h"
#include "convert/dialogs/convertrawimudataoptions.h"
#include "convert/fileconversions.h"
#include "convert/outputclash.h"
#include "convert/pconverter.h"
#include "convert/span_rawimudataextractorfromdataformats.h"
#include "export/precordingreader.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Strings in the tables below are only marked for translation; the lookup happens here, at the
// moment of showing. The context must stay "MainWindow", the one QT_TRANSLATE_NOOP names, or the
// marked texts would no longer be found.
QString trMain(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The options dialogs that come before a conversion, one a file.
enum class ConversionOptions { None, RawImu, Imr, Dmr };

// One threaded conversion. A row lives for the whole run of the program, so the completion handler
// in startConverter can keep a bare pointer to it.
struct ConversionRow
{
    const char *action;
    // Null for the combination, whose two file dialogs bring their own filters. Each other row
    // needs one, because its starter passes it to trMain.
    const char *filter;
    int mode;
    ConversionOptions options;
    const char *success;
    const char *failure;
};

// Keyed by action name, which must match the CommandRow that runs the conversion. The starters use
// the found row without a null test, so a command routed to one of them needs its entry here.
const ConversionRow kConversions[] = {
    {"actionConvertReport", QT_TRANSLATE_NOOP("MainWindow", "Data files (*.bin *.dat *.rdt)"), cmReport,
     ConversionOptions::None,
     QT_TRANSLATE_NOOP("MainWindow", "Binary data files were successfully converted into *.txt!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert binary data files into *.txt!")},
    {"actionConvertADCToClbReport", QT_TRANSLATE_NOOP("MainWindow", "Data files (*.bin)"), cmAdcToClbReport,
     ConversionOptions::None,
     QT_TRANSLATE_NOOP("MainWindow", "Binary data files were successfully converted into *.txt!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert binary data files into *.txt!")},
    {"actionConvertToRawIMUData", QT_TRANSLATE_NOOP("MainWindow", "Data files (*.bin)"), cmRawImuData,
     ConversionOptions::RawImu,
     QT_TRANSLATE_NOOP("MainWindow", "Binary data files were successfully converted into *.imu!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert binary data files into *.imu!")},
    {"actionConvertToIMRData", QT_TRANSLATE_NOOP("MainWindow", "Data files (*.bin)"), cmImrData,
     ConversionOptions::Imr,
     QT_TRANSLATE_NOOP("MainWindow", "Binary data files were successfully converted into *.imr!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert binary data files into *.imr!")},
    {"actionConvertToDMRData", QT_TRANSLATE_NOOP("MainWindow", "Data files (*.bin)"), cmDmrData,
     ConversionOptions::Dmr,
     QT_TRANSLATE_NOOP("MainWindow", "Binary data files were successfully converted into *.dmr!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert binary data files into *.dmr!")},
    {"actionConvertLogDataToBinFile", QT_TRANSLATE_NOOP("MainWindow", "Log data (*.*)"), cmLogDataToBinFile,
     ConversionOptions::None,
     QT_TRANSLATE_NOOP("MainWindow", "Log data files were successfully converted into *.bin!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert log data files into *.bin!")},
    {"actionCombineRAWIMUB_And_GPS_Data", nullptr, cmCombineRawImuAndGps, ConversionOptions::None,
     QT_TRANSLATE_NOOP("MainWindow", "Logs were successfully combined into *.gps file!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot combine logs into *.gps file!")},
};

// Compares the text of the names, not the pointers. Null is a normal answer for a synchronous
// command, and runHeldConversion relies on it to pick the other table.
const ConversionRow *findConversion(const char *action)
{
    for (const ConversionRow &row : kConversions)
        if (qstrcmp(row.action, action) == 0)
            return &row;
    return nullptr;
}

// One synchronous conversion. It has no options dialog and no converter mode; the FileConversion
// value alone tells convertFilesBeside what to do.
struct FileConversionRow
{
    const char *action;
    const char *filter;
    FileConversion conversion;
    const char *success;
    const char *failure;
};

const FileConversionRow kFileConversions[] = {
    {"actionConvertParamAmdToPrm", QT_TRANSLATE_NOOP("MainWindow", "Amd files (*.amd)"), FileConversion::AmdToPrm,
     QT_TRANSLATE_NOOP("MainWindow", "Files *.amd were successfully converted into *.prm!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert *.amd into *.prm!")},
    {"actionConvertParamPrmToAmd", QT_TRANSLATE_NOOP("MainWindow", "Files of parameters (*.prm)"), FileConversion::PrmToAmd,
     QT_TRANSLATE_NOOP("MainWindow", "Files *.prm were successfully converted into *.amd!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert *.prm into *.amd!")},
    {"actionConvertParamPrmToHdr", QT_TRANSLATE_NOOP("MainWindow", "Files of parameters (*.prm)"), FileConversion::PrmToHdr,
     QT_TRANSLATE_NOOP("MainWindow", "Files *.prm were successfully converted into *.hdr!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert *.prm into *.hdr!")},
    {"actionConvertRecorderCdxToTxt", QT_TRANSLATE_NOOP("MainWindow", "Recorder calibration files (*.cd*)"),
     FileConversion::RecorderCalibration,
     QT_TRANSLATE_NOOP("MainWindow", "Files *.cd* were successfully converted into *.txt!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert *.cd* into *.txt!")},
    {"actionConvertRecorderCpxToTxt", QT_TRANSLATE_NOOP("MainWindow", "Recorder parameters files (*.cp*)"),
     FileConversion::RecorderParameters,
     QT_TRANSLATE_NOOP("MainWindow", "Files *.cp* were successfully converted into *.txt!"),
     QT_TRANSLATE_NOOP("MainWindow", "Cannot convert *.cp* into *.txt!")},
};

// Both callers dereference the result at once: convertFilesNow for its row, and runHeldConversion
// for the failure text of an action that is not in the threaded table.
const FileConversionRow *findFileConversion(const char *action)
{
    for (const FileConversionRow &row : kFileConversions)
        if (qstrcmp(row.action, action) == 0)
            return &row;
    return nullptr;
}

// One modal options dialog a file, in the order of the list; a rejected one leaves its file
// to the converter's defaults.
template <typename Dialog, typename Options>
QMap<QString, Options> askOptions(QWidget *parent, const QStringList &files)
{
    // Keyed by the file name as the dialog returned it. With three files and the second rejected,
    // the map holds two entries while the caller's list still holds three; only an empty map, with
    // all rejected, makes startFilesConversion give up.
    QMap<QString, Options> map;
    for (const QString &file : files) {
        Dialog dialog(file, parent);
        if (Prompts::instance()->execDialog(&dialog) == QDialog::Accepted)
            map.insert(file, dialog.options());
    }
    return map;
}

} // namespace

// --- threaded conversions ---------------------------------------------------------------------

void MainWindow::runConversion(const CommandRow &row)
{
    runHeldConversion(row, &MainWindow::startFilesConversion);
}

void MainWindow::runConvertLogData(const CommandRow &row)
{
    runHeldConversion(row, &MainWindow::startLogDataConversion);
}

void MainWindow::runCombineRawImuAndGps(const CommandRow &row)
{
    runHeldConversion(row, &MainWindow::startCombination);
}

// convertFilesNow has the same signature as the threaded starters, so the synchronous commands
// share their hold and their refusal.
void MainWindow::runFileConversion(const CommandRow &row)
{
    runHeldConversion(row, &MainWindow::convertFilesNow);
}

// The start function returns true only when a converter is running, and completeConversion or
// stopConversion then gives the hold back. With false the hold is given back here, so a starter
// must not return false once it has a converter at work.
void MainWindow::runHeldConversion(const CommandRow &row, bool (MainWindow::*start)(const CommandRow &))
{
    // The flag covers the times when no converter exists: while the file and option dialogs are
    // open, and while the result box is up after m_converter has been cleared.
    if (m_conversionUnderWay || m_converter) {
        const ConversionRow *threaded = findConversion(row.action);
        const char *failure = threaded ? threaded->failure : findFileConversion(row.action)->failure;
        showInfo(false, trMain(failure) + QLatin1Char('\n')
                            + tr("Another conversion is under way: ask again once its result has been shown."));
        return;
    }
    // Set before the starter runs, because its modal dialogs keep processing events and another
    // command could arrive from inside them.
    m_conversionUnderWay = true;
    holdActions();
    // Started: the converter's own completion ends the command. Otherwise it has ended here.
    if ((this->*start)(row))
        return;
    m_conversionUnderWay = false;
    releaseActions();
}

// All questions come first and the converter last, so each early return leaves nothing to release
// except the hold, which runHeldConversion takes back.
bool MainWindow::startFilesConversion(const CommandRow &row)
{
    const ConversionRow *conversion = findConversion(row.action);
    // Creates the folder with its missing parents, so that the dialog can open there; a folder
    // that already exists is left as it is.
    QDir().mkpath(m_dataFolder);
    QStringList files = Prompts::instance()->getOpenFileNames(this, tr("Open files"), m_dataFolder,
                                                             trMain(conversion->filter));
    // Only this kind is checked before its options are asked. Each incompatible file gets its own
    // box and drops out: of three files with one refused, two go on to the options dialogs.
    if (conversion->options == ConversionOptions::Dmr) {
        const quint8 type = m_kernel->settings()->programType();
        QStringList compatible;
        for (const QString &file : files) {
            if (ConvertDMRDataOptions::isCompatibleFile(file, type))
                compatible << file;
            else
                showInfo(false, tr("Incompatible data format in %1!").arg(QFileInfo(file).fileName()));
        }
        files = compatible;
    }
    // Covers a cancelled file dialog as well as a list from which the check above removed each
    // file.
    if (files.isEmpty())
        return false;
    QMap<QString, P_RawIMU_ConversionOptions> rawImuOptions;
    QMap<QString, P_IMR_ConversionOptions> imrOptions;
    QMap<QString, P_DMR_ConversionOptions> dmrOptions;
    // Stays true for conversions without options. Their maps are empty too, and testing the maps
    // alone would take that for a cancel.
    bool anyAccepted = true;
    switch (conversion->options) {
    case ConversionOptions::RawImu:
        rawImuOptions = askOptions<ConvertRawIMUDataOptions, P_RawIMU_ConversionOptions>(this, files);
        anyAccepted = !rawImuOptions.isEmpty();
        break;
    case ConversionOptions::Imr:
        imrOptions = askOptions<ConvertIMRDataOptions, P_IMR_ConversionOptions>(this, files);
        anyAccepted = !imrOptions.isEmpty();
        break;
    case ConversionOptions::Dmr:
        dmrOptions = askOptions<ConvertDMRDataOptions, P_DMR_ConversionOptions>(this, files);
        anyAccepted = !dmrOptions.isEmpty();
        break;
    case ConversionOptions::None:
        break;
    }
    if (!anyAccepted)
        return false;
    PConverter *converter = startConverter(row.action);
    if (!converter)
        return false;
    // At most one of the three maps has entries, the one for this row's kind. They are handed over
    // before convertFiles, so the options are in place when the work begins.
    converter->setRawImuOptions(rawImuOptions);
    converter->setImrOptions(imrOptions);
    converter->setDmrOptions(dmrOptions);
    // Gets the full list, including files whose options dialog was rejected; these have no entry
    // in the map.
    converter->convertFiles(files, m_kernel->settings()->u8(ParamOffset::programType), conversion->mode);
    return true;
}

bool MainWindow::startLogDataConversion(const CommandRow &row)
{
    const ConversionRow *conversion = findConversion(row.action);
    QDir().mkpath(m_dataFolder);
    const QString parameterFile = Prompts::instance()->getOpenFileName(
        this, tr("Open file"), m_dataFolder, tr("File of parameters (*.prm);;File of parameters (*.flash)"));
    // Cancelling the parameter dialog skips the second dialog and leaves the list empty, so the
    // one test below ends the command for either cancel.
    const QStringList logFiles = parameterFile.isEmpty()
                                     ? QStringList()
                                     : Prompts::instance()->getOpenFileNames(this, tr("Open files"), m_dataFolder,
                                                                             trMain(conversion->filter));
    if (logFiles.isEmpty())
        return false;
    PConverter *converter = startConverter(row.action);
    if (!converter)
        return false;
    converter->convertLogDataToBinFile(parameterFile, logFiles, m_kernel->settings(), conversion->mode);
    return true;
}

// The INS file is checked for parameters, data rate and format before anything more is asked, so
// an unsuitable file is refused before the operator has to choose a GNSS log.
bool MainWindow::startCombination(const CommandRow &row)
{
    QDir().mkpath(m_dataFolder);
    const QString insFile =
        Prompts::instance()->getOpenFileName(this, tr("Open file"), m_dataFolder, tr("INS data (*.bin *.span)"));
    if (insFile.isEmpty())
        return false;
    // Passed to the check below and then used for the data rate and the wheel sensor test. An
    // empty text from the check means the file is not refused.
    PParam insParam;
    const QString why = PRecordingReader::parameterFileRefusal(insFile, insParam);
    if (!why.isEmpty()) {
        showInfo(false, why);
        return false;
    }
    // The rate must match exactly: a file with 100 here ends the command with a box, just as one
    // with 400 does.
    if (insParam.u16(ParamOffset::f_out) != 200) {
        showInfo(false, tr("Data rate is not 200Hz!"));
        return false;
    }
    const quint8 type = m_kernel->settings()->programType();
    if (!SPAN_RawIMUDataExtractorFromDataFormats::isCompatibleFile(insFile, type)) {
        showInfo(false, tr("Incompatible data format!"));
        return false;
    }
    // Becomes true only if the file has wheel data, the operator says Yes and the parameters show
    // a configured wheel sensor. In the other cases that go on, the combination runs without it.
    bool includeWheelData = false;
    if (SPAN_RawIMUDataExtractorFromDataFormats::isWheelDataAvailable(insFile, type)) {
        QMessageBox question(this);
        question.setIconPixmap(resourcePixmap(QStringLiteral(":/message-icons/message-icons/01-info.png")));
        question.setWindowTitle(tr("Information"));
        question.setText(QStringLiteral("%1\n").arg(tr("Include TIMEDWHEELDATA log?")));
        question.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        question.setDefaultButton(QMessageBox::Yes);
        // The prompt returns the button that was pressed, so it is compared by pointer. Any answer
        // but Yes carries on without wheel data and does not end the command.
        if (Prompts::instance()->execMessageBox(&question) == question.button(QMessageBox::Yes)) {
            if (SPAN_RawIMUDataExtractorFromDataFormats::isWheelSensorConfigured(&insParam)) {
                includeWheelData = true;
            } else {
                QMessageBox lack(this);
                lack.setIconPixmap(resourcePixmap(QStringLiteral(":/message-icons/message-icons/02-error.png")));
                lack.setWindowTitle(tr("Error"));
                lack.setText(QStringLiteral("%1\n").arg(tr("Lack of data to include TIMEDWHEELDATA log!")));
                QPushButton *goOn = lack.addButton(tr("Continue Anyway"), QMessageBox::ActionRole);
                lack.addButton(QMessageBox::Cancel);
                // Continue Anyway goes on with includeWheelData still false. Cancel, or closing
                // the box, ends the whole combination.
                if (Prompts::instance()->execMessageBox(&lack) != goOn)
                    return false;
            }
        }
    }
    const QString gnssFile =
        Prompts::instance()->getOpenFileName(this, tr("Open file"), m_dataFolder, tr("GNSS data (*.gps *.bin)"));
    if (gnssFile.isEmpty())
        return false;
    // The combination writes its ".gps" beside the INS file: when that is the GNSS log, the INS
    // file or its parameters, the input would be gone before it is read.
    const OutputClash clash = findOutputClash(
        PConverter::requestFiles(cmCombineRawImuAndGps, {insFile}, QString(), gnssFile));
    // Tested before a converter is made, so a clash leaves no thread or status to clean up. The
    // box gives the failure text, the file that would be overwritten and the reason.
    if (clash.isClash()) {
        showInfo(false, trMain(findConversion(row.action)->failure) + QLatin1Char('\n') +
                            tr("%1 is the output file of the combination and would be overwritten.")
                                .arg(QDir::toNativeSeparators(clash.other)) +
                            QLatin1Char('\n') + clash.reason());
        return false;
    }
    PConverter *converter = startConverter(row.action);
    if (!converter)
        return false;
    converter->combineRawImuAndGpsData(insFile, gnssFile, includeWheelData);
    return true;
}

// Creates and connects the converter but gives it no work. The caller must start it right after,
// since the hold is given back only through its finished signal or stopConversion.
PConverter *MainWindow::startConverter(const char *action)
{
    // The one running is never let go of: its end would not be said, nor its thread awaited.
    if (m_converter)
        return nullptr;
    const ConversionRow *conversion = findConversion(action);
    auto *converter = new PConverter(m_kernel, this);
    // completeConversion acts only for the converter stored here, so it has to be set before the
    // work starts.
    m_converter = converter;
    connect(converter, &PConverter::statusChanged, m_statusPanel, &StatusPanel::setStatus);
    connect(converter, &PConverter::positionChanged, m_statusPanel, &StatusPanel::setProgress);
    // With the window as context object, the handler runs in the window's thread although the
    // signal comes from the converter's. The captured converter tells completeConversion whose end
    // this is.
    connect(converter, &PConverter::finished, this, [this, converter, conversion](bool ok) {
        completeConversion(converter, conversion->success, conversion->failure, ok);
    });
    return converter;
}

void MainWindow::completeConversion(PConverter *converter, const char *success, const char *failure, bool ok)
{
    // Only the converter's own end completes it, and only once: a cancelled one has no ties left.
    if (converter != m_converter)
        return;
    m_converter = nullptr;
    // Cuts the status and progress connections as well, so that nothing emitted from here on can
    // fill the panel again after it is cleared below.
    QObject::disconnect(converter, nullptr, nullptr, nullptr);
    // finished(bool) is this thread's last act, but the thread may not have returned yet.
    converter->wait();
    // Taken after the wait, when the thread can no longer add to the lists, and before the delete
    // that destroys them.
    const QStringList details = ok ? converter->notices() : converter->errors();
    delete converter;
    m_statusPanel->setStatus(QString());
    m_statusPanel->setProgress(0, 0);
    // On success with two notices the box has three lines: the success text and one line for each
    // notice. With an empty list the text stands alone.
    QString text = trMain(ok ? success : failure);
    if (!details.isEmpty())
        text += QLatin1Char('\n') + details.join(QLatin1Char('\n'));
    // The menus stay held, and the next conversion refused, until the operator has read the box.
    showInfo(ok, text);
    m_conversionUnderWay = false;
    releaseActions();
}

// Blocks until the converter's thread has ended, then deletes it without showing a result.
void MainWindow::stopConversion()
{
    // While only a dialog or the result box is open there is no converter. The hold then stays
    // with runHeldConversion or completeConversion, which gives it back when the box closes.
    if (!m_converter)
        return;
    PConverter *converter = m_converter;
    m_converter = nullptr;
    // The window is going: its hold goes with the conversion, and nothing is shown for either.
    m_conversionUnderWay = false;
    // Lowers the count directly instead of calling releaseActions; the test keeps it from going
    // below zero.
    if (m_actionHolds > 0)
        --m_actionHolds;
    // Done before the cancel, so that the end it brings about does not reach completeConversion. A
    // finished call already queued meets the cleared m_converter there and returns before it
    // touches the deleted object.
    QObject::disconnect(converter, nullptr, nullptr, nullptr);
    // The conversion in hand drops its output at the next record; nothing is left half-written.
    converter->cancel();
    // The thread must have ended before the delete, because a QThread destroyed while still
    // running aborts the program.
    converter->wait();
    delete converter;
    if (m_statusPanel) {
        m_statusPanel->setStatus(QString());
        m_statusPanel->setProgress(0, 0);
    }
}

// --- synchronous conversions ------------------------------------------------------------------

bool MainWindow::convertFilesNow(const CommandRow &row)
{
    const FileConversionRow *conversion = findFileConversion(row.action);
    QDir().mkpath(m_dataFolder);
    const QStringList files =
        Prompts::instance()->getOpenFileNames(this, tr("Open files"), m_dataFolder, trMain(conversion->filter));
    if (files.isEmpty())
        return false;
    // Runs in the GUI thread, so the window does not respond until the list comes back. A single
    // entry in it is enough for the failure text, with the entries listed below.
    const QStringList failed =
        convertFilesBeside(conversion->conversion, files, m_kernel->settings()->programType());
    if (failed.isEmpty())
        showInfo(true, trMain(conversion->success));
    else
        showInfo(false, trMain(conversion->failure) + QLatin1Char('\n') + failed.join(QLatin1Char('\n')));
    // False on success too: it means that no converter is left running, and runHeldConversion then
    // gives the hold back at once.
    return false;
}
