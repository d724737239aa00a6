#include "plugins/embedded/tmainwindow.h"

#include "plugins/common/tmui.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "plugins/embedded/embresponse.h"
#include "plugins/embedded/tfieldcalibrationthread.h"
#include "protocol/programtypecodes.h"
#include "protocol/wmm2020rows.h"
#include "protocol/wmmmodeldate.h"
#include "support/plainfile.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimeEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <cstring>

namespace {

using S = TClbSharedState;

constexpr int kRefreshMs = 50;

QLineEdit *realEdit(int decimals, bool enabled, int maxLength = 0)
{
    auto *e = new QLineEdit;
    auto *v = new QDoubleValidator(e);
    v->setDecimals(decimals);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setEnabled(enabled);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QString shown(double v, int decimals)
{
    return QLocale().toString(v, 'f', decimals);
}

// The date the module's model gives its field at for a block's model date, as the magnetic
// calibration takes it: the block's when the model covers it, else today's moved into the model's
// years. Auto, the start report's field and the start command's date all follow the date shown.
WmmModelDate modelDateOf(float blockYear)
{
    return wmmModelDate(blockYear, DecimalYearToDateTime(blockYear).date(), QDate::currentDate(), kWmm2020Epoch);
}

} // namespace

TMainWindow::TMainWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    BuildControls();
    FProgressTimer = new QTimer(this);
    FProgressTimer->setInterval(kRefreshMs);
    connect(FProgressTimer, &QTimer::timeout, this, &TMainWindow::Refresh);
}

TMainWindow::~TMainWindow()
{
    StopOperation();
    StopBlockRead();
}

void TMainWindow::BuildControls()
{
    setFixedSize(914, 471);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    tbMain = new QToolBar;
    tbMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbMain->setMovable(false);
    tbMain->setFixedHeight(47);
    auto add = [this](QAction *&a) {
        a = tbMain->addAction(QString());
        return a;
    };
    for (QAction **a : {&tbGet, &tbClear, &tbRead})
        connect(add(*a), &QAction::triggered, this, [this, a] { tbRunButtonsClick(*a); });
    tbMain->addSeparator();
    connect(add(tbStart), &QAction::triggered, this, [this] { tbRunButtonsClick(tbStart); });
    for (QAction **a : {&tbStopRun, &tbNext, &tbFinish, &tbAccept, &tbExit})
        connect(add(*a), &QAction::triggered, this, [this, a] { tbFinishButtonsClick(*a); });
    tbMain->addSeparator();
    connect(add(tbClearResponse), &QAction::triggered, this, [this] { mResponse->clear(); });
    connect(add(tbSaveResponse), &QAction::triggered, this, &TMainWindow::SaveResponse);
    top->addWidget(tbMain);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setColumnStretch(0, 35);
    grid->setColumnStretch(1, 65);
    grid->setRowStretch(0, 2268);
    grid->setRowStretch(1, 7732);
    top->addLayout(grid, 1);

    auto label = [this](QGridLayout *g, int row, QWidget *w) {
        auto *l = new QLabel;
        FLabels << l;
        g->addWidget(l, row, 0);
        g->addWidget(w, row, 1);
        return l;
    };

    gbPreferences = new QGroupBox;
    auto *pg = new QGridLayout(gbPreferences);
    cbCOMPort = new QComboBox;
    cbCalibrationType = new QComboBox;
    label(pg, 0, cbCOMPort);
    label(pg, 1, cbCalibrationType);
    grid->addWidget(gbPreferences, 0, 0);

    gbInputData = new QGroupBox;
    auto *ig = new QGridLayout(gbInputData);
    ig->setVerticalSpacing(2);
    edRefAzimuth = realEdit(1, true);
    edRefAzimuth->setText(shown(0.0, 1));
    seAccumulationTime = new QTimeEdit;
    seAccumulationTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The device takes whole seconds in 16 bits.
    seAccumulationTime->setTimeRange(QTime(0, 0), QTime(0, 0).addSecs(65535));
    edMdec = realEdit(2, false);
    btMdecAuto = new QToolButton;
    btMdecAuto->setText(QStringLiteral("Auto"));
    connect(btMdecAuto, &QToolButton::clicked, this, &TMainWindow::edMdecClickBtn);
    auto *mdecBox = new QWidget;
    auto *mdecRow = new QHBoxLayout(mdecBox);
    mdecRow->setContentsMargins(0, 0, 0, 0);
    mdecRow->addWidget(edMdec, 1);
    mdecRow->addWidget(btMdecAuto);
    edLatitude = realEdit(2, false, 8);
    edLongitude = realEdit(2, false, 8);
    edAltitude = realEdit(2, false, 8);
    dtpDate = new QDateEdit;
    dtpDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    dtpDate->setEnabled(false);
    cbRelativePositionsIn = new QComboBox;
    edBias = realEdit(1, true);
    edBias->setText(shown(0.0, 1));
    int row = 0;
    for (QWidget *w : {static_cast<QWidget *>(edRefAzimuth), static_cast<QWidget *>(seAccumulationTime), mdecBox,
                       static_cast<QWidget *>(edLatitude), static_cast<QWidget *>(edLongitude),
                       static_cast<QWidget *>(edAltitude), static_cast<QWidget *>(dtpDate),
                       static_cast<QWidget *>(cbRelativePositionsIn), static_cast<QWidget *>(edBias)}) {
        QLabel *l = label(ig, row++, w);
        if (w == mdecBox || w == edLatitude || w == edLongitude || w == edAltitude || w == dtpDate)
            FPlaceLabels << l;
    }
    grid->addWidget(gbInputData, 1, 0);

    gbResponse = new QGroupBox;
    auto *rg = new QVBoxLayout(gbResponse);
    mResponse = new QPlainTextEdit;
    mResponse->setReadOnly(true);
    mResponse->setLineWrapMode(QPlainTextEdit::NoWrap);
    mResponse->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rg->addWidget(mResponse);
    grid->addWidget(gbResponse, 0, 1, 2, 1);

    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    sbStatusText = new QLabel;
    // At least its 250 pixels, and what the bar has beside the progress: a failure's cause
    // (the port, the device's verdict) is longer than a state's name.
    sbStatusText->setMinimumWidth(250);
    // A cause with the port and the system's word can be longer than the window is wide: it
    // wraps rather than lose its end.
    sbStatusText->setWordWrap(true);
    sbProgress = new QProgressBar;
    sbProgress->setFixedWidth(100);
    sbProgress->setFormat(QStringLiteral("%p%"));
    status->addWidget(sbStatusText, 1);
    status->addWidget(sbProgress);
    top->addWidget(status);

    setObjectName(QStringLiteral("TMainWindow"));
    const std::pair<QObject *, const char *> names[] = {
        {tbGet, "tbGet"}, {tbClear, "tbClear"}, {tbRead, "tbRead"}, {tbStart, "tbStart"},
        {tbStopRun, "tbStopRun"}, {tbNext, "tbNext"}, {tbFinish, "tbFinish"}, {tbAccept, "tbAccept"},
        {tbExit, "tbExit"}, {tbClearResponse, "tbClearResponse"}, {tbSaveResponse, "tbSaveResponse"},
        {cbCOMPort, "cbCOMPort"}, {cbCalibrationType, "cbCalibrationType"},
        {cbRelativePositionsIn, "cbRelativePositionsIn"}, {edRefAzimuth, "edRefAzimuth"},
        {seAccumulationTime, "seAccumulationTime"}, {edMdec, "edMdec"}, {edLatitude, "edLatitude"},
        {edLongitude, "edLongitude"}, {edAltitude, "edAltitude"}, {dtpDate, "dtpDate"}, {edBias, "edBias"},
        {mResponse, "mResponse"}, {sbStatusText, "sbStatusText"}, {sbProgress, "sbProgress"}};
    for (const auto &n : names)
        n.first->setObjectName(QLatin1String(n.second));
}

// ---------------------------------------------------------------- opening

void TMainWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TMainWindow::FormShow()
{
    const TMUI mui;
    FTexts = QStringList(mui.Text.begin(), mui.Text.end());
    const auto t = [this](int i) { return i >= 0 && i < FTexts.size() ? FTexts.at(i) : QString(); };
    setWindowTitle(t(500) + QLatin1Char(' ') + t(10));

    const struct {
        QAction *action;
        int text;
    } captions[] = {{tbGet, 598},  {tbClear, 536}, {tbRead, 599},   {tbStart, 6},
                    {tbNext, 503}, {tbStopRun, 683}, {tbFinish, 682}, {tbAccept, 504},
                    {tbExit, 2},   {tbClearResponse, 618}, {tbSaveResponse, 619}};
    for (const auto &c : captions)
        c.action->setText(t(c.text));
    gbPreferences->setTitle(t(600));
    gbInputData->setTitle(t(505));
    gbResponse->setTitle(t(597));
    const QString labels[] = {t(601),
                              t(98),
                              t(423) + QLatin1Char(' ') + t(59),
                              t(97),
                              QStringLiteral("Magnetic declination ") + t(59),
                              t(87) + QLatin1Char(' ') + t(59),
                              t(88) + QLatin1Char(' ') + t(59),
                              t(89) + QLatin1Char(' ') + t(94),
                              t(122),
                              t(502),
                              t(175)};
    for (int i = 0; i < FLabels.size() && i < int(std::size(labels)); ++i)
        FLabels[i]->setText(labels[i]);
    cbRelativePositionsIn->clear();
    cbRelativePositionsIn->addItems({t(59), t(425)});

    // Pseudo-terminals and other ports the system does not list are offered when named.
    QStringList ports = TVistrelCOM::GetSystemCOMList(QStringLiteral("COM"));
    if (!SerialName.isEmpty() && !ports.contains(SerialName))
        ports.append(SerialName);
    cbCOMPort->clear();
    cbCOMPort->addItems(ports);
    cbCOMPort->setCurrentIndex(qMax(0, ports.indexOf(SerialName)));

    CLb2DName = t(99);
    CLb2D2TName = t(99) + QStringLiteral(" - ") + t(617);
    CLb3DName = t(100);
    Zone3DName = t(422);
    VG3DName = t(686);
    cbCalibrationType->clear();
    cbCalibrationType->addItems({CLb2DName, CLb2D2TName, CLb3DName});
    if (ProgramType != ptTessary)
        cbCalibrationType->addItem(Zone3DName);
    cbCalibrationType->addItem(VG3DName);
    cbCalibrationType->setCurrentIndex(2);

    seAccumulationTime->setTime(QTime(0, 0).addSecs(AccumulationTime));
    edLatitude->setText(shown(double(Latitude), 2));
    edLongitude->setText(shown(double(Longitude), 2));
    edAltitude->setText(shown(double(Altitude), 2));
    // Until a block names its own: the picker's 1 January 2000 lies outside the model's years.
    dtpDate->setDate(modelDateOf(0.0f).date);
    cbRelativePositionsIn->setCurrentIndex(0);
    FShared.StartupStatusText.clear();
    mResponse->clear();

    // The window is up before the device is asked: a device that does not answer keeps the
    // read waiting out its bound, which is no reason for a window that does not paint.
    // Nothing that talks to the port is offered until the read has ended.
    FShared.SetButtonsEnabled({});
    FShared.SetStatusText(tr("Reading the device's parameters through %1 ...").arg(cbCOMPort->currentText()));
    FProgressTimer->start();
    auto read = std::make_shared<BlockRead>();
    read->Port = QStringLiteral("\\\\.\\") + cbCOMPort->currentText();
    read->Baud = SerialRate;
    StartBlockRead(read);
}

QString TMainWindow::UnreadableBlockText(const BlockRead &read, bool forStart)
{
    // The port as the operator picked it, without the device prefix.
    const QString name = TVistrelCOM::SystemPortName(read.Port);
    const QString why = read.PortOpened        ? tr("the device did not answer.")
                        : read.OpenError.isEmpty() ? tr("the port cannot be opened.")
                                                   : tr("the port cannot be opened: %1.").arg(read.OpenError);
    return (forStart ? tr("Start could not read the parameters through %1 at %2 baud: %3")
                     : tr("The device's parameters could not be read through %1 at %2 baud: %3"))
        .arg(name)
        .arg(read.Baud)
        .arg(why);
}

void TMainWindow::StartBlockRead(std::shared_ptr<BlockRead> read)
{
    // A silent device is given up once the block could have come: one wait for each of the
    // two reads, not their tries. The bar shows the wait in hundredths of a second, as the
    // timed waits of a run do.
    const int waitMs = BlockAnswerWaitMs(read->Baud);
    FShared.SetProgress((waitMs + 9) / 10, 0);
    FBlockReadClock.start();
    // One read at a time; the one before has ended and been shown.
    FBlockReader.Start(
        [read, waitMs] {
            read->Ok = ReadPrmDataAndDevInfoWithin(read->Port, read->Baud, read->Prm, waitMs);
            // Whether the port opened at all tells a missing port from a silent device. A read
            // asked to stop is dropped unseen, and the window that stops it waits for it.
            if (!read->Ok && !QThread::currentThread()->isInterruptionRequested()) {
                TVistrelCOM com(read->Port, read->Baud, false, nullptr);
                read->PortOpened = com.Opened();
                read->OpenError = com.OpenError();
            }
        },
        [this, read] { BlockReadDone(*read); });
    // Seen by name where the class is not known (the gallery waits for the read to end).
    setProperty("blockReadRunning", true);
    Refresh();
}

void TMainWindow::StopBlockRead()
{
    // Its result is not wanted any more: the read ends at the request, without its answer.
    FBlockReader.Stop();
    setProperty("blockReadRunning", false);
}

void TMainWindow::BlockReadDone(const BlockRead &read)
{
    setProperty("blockReadRunning", false);
    FShared.SetProgressPosition(0);
    if (read.ForStart) {
        StartWithBlock(read);
        return;
    }
    const auto t = [this](int i) { return i >= 0 && i < FTexts.size() ? FTexts.at(i) : QString(); };
    if (read.Ok) {
        const TPrmData &prm = read.Prm;
        FShared.SetPrmData(prm);
        float mdecDate, mdec, lat, lon, alt;
        std::memcpy(&mdecDate, &prm.Params.Mdec_date, sizeof mdecDate);
        std::memcpy(&mdec, &prm.Params.Mdec, sizeof mdec);
        std::memcpy(&lat, &prm.Params.Latitude, sizeof lat);
        std::memcpy(&lon, &prm.Params.Longitude, sizeof lon);
        std::memcpy(&alt, &prm.Params.Altitude, sizeof alt);
        const WmmModelDate modelDate = modelDateOf(mdecDate);
        dtpDate->setDate(modelDate.date);
        FShared.StartupStatusText = modelDate.note(WmmModelDate::Use::Now);
        edMdec->setText(shown(double(mdec), 2));
        edLatitude->setText(shown(double(lat), 2));
        edLongitude->setText(shown(double(lon), 2));
        edAltitude->setText(shown(double(alt), 2));
    } else {
        for (QWidget *w : {static_cast<QWidget *>(edMdec), static_cast<QWidget *>(btMdecAuto),
                           static_cast<QWidget *>(edLatitude), static_cast<QWidget *>(edLongitude),
                           static_cast<QWidget *>(edAltitude), static_cast<QWidget *>(dtpDate)})
            w->hide();
        for (QLabel *l : std::as_const(FPlaceLabels))
            l->hide();
        const QString text = t(685);
        FShared.StartupStatusText = (text.isEmpty() ? QString() : text + QLatin1Char(' '))
                                    + UnreadableBlockText(read, false);
    }
    FShared.SetButtonsEnabled({S::slotGet, S::slotClear, S::slotRead, S::slotStart, S::slotPreferences});
    FShared.SetStatusText(FShared.StartupStatusText);
    Refresh();
}

bool TMainWindow::BlockReadRunning() const
{
    // Until its result is shown: the thread ends a moment before the window takes the result.
    return property("blockReadRunning").toBool();
}

// ---------------------------------------------------------------- refresh

void TMainWindow::Refresh()
{
    if (FBlockReader.Running())
        FShared.SetProgressPosition(int(FBlockReadClock.elapsed() / 10));
    // One moment of the operation: a status read apart from the buttons or the record it
    // speaks of could be a step older, and show a verdict under the status of the wait.
    const S::Snapshot now = FShared.Take();
    const bool zone = IsZone3DSelected();
    const struct {
        QAction *action;
        int slot;
    } actions[] = {{tbGet, S::slotGet},   {tbClear, S::slotClear},     {tbRead, S::slotRead},
                   {tbStart, S::slotStart}, {tbNext, S::slotNext},     {tbStopRun, S::slotStopRun},
                   {tbAccept, S::slotAccept}, {tbExit, S::slotExit}, {tbFinish, S::slotFinish}};
    for (const auto &a : actions)
        a.action->setEnabled(now.ButtonEnabled(a.slot));
    const bool prefs = now.ButtonEnabled(S::slotPreferences);
    cbCOMPort->setEnabled(prefs);
    cbCalibrationType->setEnabled(prefs);
    seAccumulationTime->setEnabled(prefs);
    edRefAzimuth->setEnabled(prefs && zone);
    const bool zoneInputs = now.ButtonEnabled(S::slotZoneInputs) && zone;
    cbRelativePositionsIn->setEnabled(zoneInputs);
    edBias->setEnabled(zoneInputs);

    sbStatusText->setText(now.StatusText);
    sbProgress->setMaximum(now.ProgressMax);
    sbProgress->setValue(qMin(now.ProgressPosition, now.ProgressMax));

    if (now.StateReady)
        AddGetClb(now.State, now.StateUsedPts);
    if (now.RawDataReady)
        AddReadClbData(now.RawData);
    if (now.PositionReady)
        AddNextResponse(now.Position);
}

// ---------------------------------------------------------------- response

void TMainWindow::AddResponseLine(const QString &line)
{
    mResponse->appendPlainText(line);
    mResponse->moveCursor(QTextCursor::End);
    mResponse->setFocus();
}

void TMainWindow::AddGetClb(const TClbStatePayload &state, bool usedPts)
{
    QStringList lines = ClbStateLines(state, usedPts);
    // The device's verdict in words, after its raw lines and before the record's empty line.
    lines.insert(lines.size() - 1, ClbStateVerdict(state).Text);
    for (const QString &line : std::as_const(lines))
        AddResponseLine(line);
}

void TMainWindow::AddNextResponse(const TClbPositionPayload &position)
{
    for (const QString &line : ClbPositionLines(position, Is2D2TSelected()))
        AddResponseLine(line);
}

void TMainWindow::AddReadClbData(const QByteArray &raw)
{
    const QStringList lines = ClbRawDataLines(raw, IsVG3DSelected());
    if (lines.isEmpty())
        return;
    // One append for the whole block: line by line would redo the layout 22000 times.
    AddResponseLine(lines.join(QLatin1Char('\n')));
}

void TMainWindow::SaveResponse()
{
    const QString folder = GetDataFolder();
    ForceFolder(folder);
    const QString proposed = folder + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    // The dialog adds ".log" itself, so that it asks before replacing the file that will be
    // written: "resp" typed where resp.log lies is a question, not a silent loss.
    QFileDialog dialog(this, QString(), proposed, QStringLiteral("Response log file (*.log)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString target = dialog.selectedFiles().constFirst();
    // A dialog of the platform's own may leave the suffix to us.
    if (QFileInfo(target).suffix().isEmpty() && !target.endsWith(QLatin1Char('.')))
        target += QStringLiteral(".log");
    QByteArray text;
    const QStringList lines = mResponse->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines)
        text += line.toLocal8Bit() + "\r\n";
    QString why;
    if (saveWholeFile(target, text.constData(), text.size(), &why))
        return;
    QMessageBox::warning(this, windowTitle(),
                         tr("The response was not saved to %1: %2").arg(QDir::toNativeSeparators(target), why));
}

// ---------------------------------------------------------------- type box

bool TMainWindow::Is2DSelected() const { return cbCalibrationType->currentText() == CLb2DName; }
bool TMainWindow::Is2D2TSelected() const { return cbCalibrationType->currentText() == CLb2D2TName; }
bool TMainWindow::Is3DSelected() const { return cbCalibrationType->currentText() == CLb3DName; }
bool TMainWindow::IsZone3DSelected() const { return cbCalibrationType->currentText() == Zone3DName; }
bool TMainWindow::IsVG3DSelected() const { return cbCalibrationType->currentText() == VG3DName; }

// ---------------------------------------------------------------- buttons

float TMainWindow::Value(const QLineEdit *edit) const
{
    bool ok = false;
    const double v = QLocale().toDouble(edit->text(), &ok);
    return ok ? float(v) : 0.0f;
}

TWmmInput TMainWindow::ShownWmmInput() const
{
    return TWmmInput{Value(edLatitude), Value(edLongitude), Value(edAltitude), float(EmbDaysOfDate(dtpDate->date()))};
}

void TMainWindow::edMdecClickBtn()
{
    const TWmmInput input = ShownWmmInput();
    TWmmResult result;
    CalcMagneticField(input, result);
    FShared.SetWmm(input, result);
    edMdec->setText(shown(double(result.D), 2));
}

bool TMainWindow::OperationRunning() const
{
    return FFieldCalibrationThread && !FFieldCalibrationThread->isFinished();
}

void TMainWindow::StartOperation(P_EmbClbType kind, const TKRYStartClbPayload &payload, const QString &port)
{
    if (OperationRunning())
        return;
    FFieldCalibrationThread.reset();
    FFieldCalibrationThread =
        std::make_unique<TFieldCalibrationThread>(kind, payload, SerialRate, port, &FShared, FTexts);
    // Idle scheduling on Linux starves the worker on a busy machine, and the device's replies
    // time out behind any other process: below the window, but still scheduled.
    FFieldCalibrationThread->start(QThread::LowPriority);
}

void TMainWindow::StopOperation()
{
    if (!FFieldCalibrationThread)
        return;
    // The operation is told as Exit would tell it and interrupted, so it sends its stop
    // command and closes its port; the window goes only after it has ended, which it does at
    // once: its waits end at the request.
    FFieldCalibrationThread->DoExitClb.store(true);
    FFieldCalibrationThread->requestInterruption();
    FFieldCalibrationThread->wait();
}

void TMainWindow::tbRunButtonsClick(QAction *button)
{
    const QString port = QStringLiteral("\\\\.\\") + cbCOMPort->currentText();
    FShared.ClearPosition();
    FShared.ClearState();
    const float mdec = Value(edMdec);
    const TWmmInput input = ShownWmmInput();
    TWmmResult result;
    CalcMagneticField(input, result);
    result.D = mdec;
    FShared.SetWmm(input, result);

    TKRYStartClbPayload payload{};
    payload.RefAzimuth = Value(edRefAzimuth) - mdec;
    payload.AccumulationTime = quint16(QTime(0, 0).secsTo(seAccumulationTime->time()));
    const float coordinates[4] = {input.Latitude, input.Longitude, input.Altitude,
                                  DateTimeToDecimalYear(dtpDate->date().startOfDay())};
    std::memcpy(payload.Coordinates, coordinates, sizeof coordinates);

    if (button == tbGet) {
        StartOperation(ectGet, payload, port);
    } else if (button == tbClear) {
        StartOperation(ectClear, payload, port);
    } else if (button == tbRead) {
        if (!OperationRunning())
            StartOperation(ectRead, payload, port);
        if (FFieldCalibrationThread)
            FFieldCalibrationThread->DoReadClb.store(true);
    } else if (button == tbStart) {
        if (OperationRunning() || BlockReadRunning())
            return;
        // The block is read again on a thread of its own, as at the opening: a device that does
        // not answer keeps the read waiting out its bound, and the window must not stand still
        // meanwhile. Nothing that talks to the port is offered until the read has ended.
        auto read = std::make_shared<BlockRead>();
        read->Port = port;
        read->Baud = SerialRate;
        read->ForStart = true;
        read->Payload = payload;
        read->Report.Latitude = input.Latitude;
        read->Report.Longitude = input.Longitude;
        read->Report.Altitude = input.Altitude;
        read->Report.Date = dtpDate->date();
        read->Report.Wmm = result;
        read->Report.Mdec = mdec;
        read->Kind = ect3D;
        if (Is2DSelected())
            read->Kind = ect2D;
        else if (Is2D2TSelected())
            read->Kind = ect2D2T;
        else if (IsZone3DSelected())
            read->Kind = ectZone3D;
        else if (IsVG3DSelected())
            read->Kind = ectVG3D;
        FShared.SetButtonsEnabled({});
        FShared.SetStatusText(tr("Start: reading the device's parameters through %1 at %2 baud ...")
                                  .arg(TVistrelCOM::SystemPortName(port))
                                  .arg(SerialRate));
        StartBlockRead(read);
    }
}

void TMainWindow::StartWithBlock(const BlockRead &read)
{
    if (!read.Ok) {
        FShared.SetButtonsEnabled({S::slotGet, S::slotClear, S::slotRead, S::slotStart, S::slotPreferences});
        FShared.SetStatusText(UnreadableBlockText(read, true));
        Refresh();
        return;
    }
    // The operation takes the buttons and the status from here.
    FShared.SetPrmData(read.Prm);
    for (const QString &line : StartReportLines(read.Report, read.Prm.Params))
        AddResponseLine(line);
    AddResponseLine(QString());
    StartOperation(read.Kind, read.Payload, read.Port);
    Refresh();
}

void TMainWindow::tbFinishButtonsClick(QAction *button)
{
    // An operation that has just ended restored the idle buttons; they stay.
    if (!OperationRunning())
        return;
    // A click the tool bar showed after the worker had moved on would take away the buttons
    // it offers for its next step, and leave it waiting with none.
    const int slot = button == tbNext      ? S::slotNext
                     : button == tbStopRun ? S::slotStopRun
                     : button == tbFinish  ? S::slotFinish
                     : button == tbAccept  ? S::slotAccept
                                           : S::slotExit;
    if (!FShared.TakeButton(slot))
        return;
    TFieldCalibrationThread *w = FFieldCalibrationThread.get();
    if (button == tbNext) {
        w->FRelativesPositionsIn.store(quint16(qMax(0, cbRelativePositionsIn->currentIndex())));
        w->FBias.store(Value(edBias));
        w->DoNextClb.store(true);
    } else if (button == tbStopRun) {
        w->DoStopClb.store(true);
    } else if (button == tbFinish) {
        w->DoFinishClb.store(true);
    } else if (button == tbAccept) {
        w->DoAcceptClb.store(true);
    } else if (button == tbExit) {
        w->DoExitClb.store(true);
    }
}

// ---------------------------------------------------------------- closing

void TMainWindow::done(int r)
{
    FProgressTimer->stop();
    StopOperation();
    // A read of the block owns the port until it ends; asked to, it ends at once.
    StopBlockRead();
    QDialog::done(r);
}
