// The magnetometer field calibration window: a thin face over PMagFieldClb. The question after a
// 2D-2T position is its own box, asked through the program's prompts like every other box.
#include "magnetics/windows/pluginscalibrationmagfield.h"

#include "widgets/prompts.h"
#include "widgets/widgetfunctions.h"
#include "kernel/pdeviceexchange.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "kernel/prunwatch.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/numeric.h"
#include "plot/vistrelplot.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kStatusIntervalMs = 100;
constexpr int kZone3DItem = 3;

// The status labels in the order of the status word's bits.
const char *const kStatusLabels[][2] = {
    {"statusSuccess", "SUCCESS"},
    {"statusIsStarted", "IS_STARTED"},
    {"statusInitAlignment", "INIT_ALIGNMENT"},
    {"statusDataAccumulating", "DATA_ACCUMULATING"},
    {"statusDataCalculating", "DATA_CALCULATING"},
    {"statusNextRequested", "NEXT_REQUESTED"},
    {"statusStopRequested", "STOP_REQUESTED"},
    {"statusAcceptRequested", "ACCEPT_REQUESTED"},
    {"statusExitRequested", "EXIT_REQUESTED"},
    {"statusRfReliable", "RF_RELIABLE"},
};

// The list's texts and the methods they run, kept as each item's data; "Zone 3D" runs nothing.
struct TypeRow
{
    const char *text;
    int type;
};
const TypeRow kTypes[] = {
    {QT_TRANSLATE_NOOP("PluginsCalibrationMagField", "2D"), MagFieldClb2D},
    {QT_TRANSLATE_NOOP("PluginsCalibrationMagField", "2D-2T"), MagFieldClb2D2T},
    {QT_TRANSLATE_NOOP("PluginsCalibrationMagField", "3D"), MagFieldClb3D},
    {QT_TRANSLATE_NOOP("PluginsCalibrationMagField", "Zone 3D"), 0},
    {QT_TRANSLATE_NOOP("PluginsCalibrationMagField", "VG3D"), MagFieldClbVG3D},
};

} // namespace

PluginsCalibrationMagField::PluginsCalibrationMagField(PKernel *kernel, QWidget *parent)
    : FieldTestDialog(parent),
      m_kernel(kernel),
      m_clb(kernel->magFieldClb())
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildForm();
    resize(800, 550);
    calibrationType->setCurrentIndex(2);
    setupPlot();
    // The calibration outlives its windows: the note of a run that ended before this window
    // opened is not this window's to tell. A run still going is the one it shows, note and all.
    if (!(m_clb->status & PMagFieldClb::IS_STARTED))
        m_clb->runNote.clear();
    connect(m_clb, &PMagFieldClb::falseStart, this, &PluginsCalibrationMagField::falseStart);
    connect(m_clb, &PMagFieldClb::calculated, this, &PluginsCalibrationMagField::calculated);
    // Queued: the box waits for the event loop rather than open inside the kernel's stop.
    connect(m_clb, &PMagFieldClb::runEnded, this, [this](const QString &why) { emit info(false, why); },
            Qt::QueuedConnection);
    connect(&statusTimer, &QTimer::timeout, this, &PluginsCalibrationMagField::getStatus);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &PluginsCalibrationMagField::getStatus);
    statusTimer.start(kStatusIntervalMs);
    calibrationType->removeItem(kZone3DItem);
}

PluginsCalibrationMagField::~PluginsCalibrationMagField() = default;

void PluginsCalibrationMagField::buildForm()
{
    setObjectName(QStringLiteral("PluginsCalibrationMagField"));
    setWindowTitle(tr("Magnetic field calibrations"));
    resize(536, 464);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("PluginsCalibrationMagFieldGridLayout"));

    inputData = new QGroupBox(tr("Input data"), this);
    inputData->setObjectName(QStringLiteral("inputData"));
    auto *inputGrid = new QGridLayout(inputData);
    inputGrid->setObjectName(QStringLiteral("inputDataGridLayout"));
    auto label = [this](const QString &text, const char *name) {
        auto *l = new QLabel(text, inputData);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    calibrationTypeLabel = label(tr("Calibration type"), "calibrationTypeLabel");
    calibrationType = new QComboBox(inputData);
    calibrationType->setObjectName(QStringLiteral("calibrationType"));
    for (const TypeRow &row : kTypes)
        calibrationType->addItem(tr(row.text), row.type);
    accumulationTimeLabel = label(tr("Accumulation time (s)"), "accumulationTimeLabel");
    accumulationTime = new QSpinBox(inputData);
    accumulationTime->setObjectName(QStringLiteral("accumulationTime"));
    accumulationTime->setRange(1, 600);
    accumulationTime->setValue(10);
    referenceAzimuthLabel = label(tr("Reference azimuth (deg)"), "referenceAzimuthLabel");
    referenceAzimuth = new QDoubleSpinBox(inputData);
    referenceAzimuth->setObjectName(QStringLiteral("referenceAzimuth"));
    referenceAzimuth->setRange(0.0, 360.0);
    referenceAzimuth->setDecimals(2);
    referenceAzimuth->setValue(0.0);
    biasLabel = label(tr("Bias"), "biasLabel");
    bias = new QDoubleSpinBox(inputData);
    bias->setObjectName(QStringLiteral("bias"));
    bias->setMinimumWidth(80);
    bias->setDecimals(3);
    bias->setRange(-6400.0, 6400.0);
    biasType = new QComboBox(inputData);
    biasType->setObjectName(QStringLiteral("biasType"));
    biasType->addItem(tr("(deg)"));
    biasType->addItem(tr("(mils)"));
    for (QWidget *w : {static_cast<QWidget *>(referenceAzimuthLabel), static_cast<QWidget *>(referenceAzimuth),
                       static_cast<QWidget *>(biasLabel), static_cast<QWidget *>(bias),
                       static_cast<QWidget *>(biasType)})
        w->setEnabled(false);
    inputGrid->addWidget(calibrationTypeLabel, 0, 0);
    inputGrid->addWidget(calibrationType, 0, 1, 1, 2);
    inputGrid->addWidget(accumulationTimeLabel, 1, 0);
    inputGrid->addWidget(accumulationTime, 1, 1, 1, 2);
    inputGrid->addWidget(referenceAzimuthLabel, 2, 0);
    inputGrid->addWidget(referenceAzimuth, 2, 1, 1, 2);
    inputGrid->addWidget(biasLabel, 3, 0);
    inputGrid->addWidget(bias, 3, 1);
    inputGrid->addWidget(biasType, 3, 2);
    grid->addWidget(inputData, 0, 0);

    graph = new VistrelPlot(this);
    graph->setObjectName(QStringLiteral("graph"));
    QSizePolicy plotPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    graph->setSizePolicy(plotPolicy);
    grid->addWidget(graph, 0, 1, 2, 1);

    auto *status = new QGroupBox(tr("Calibration status"), this);
    status->setObjectName(QStringLiteral("calibrationStatus"));
    auto *statusLayout = new QVBoxLayout(status);
    statusLayout->setObjectName(QStringLiteral("calibrationStatusVLayout"));
    for (const auto &row : kStatusLabels) {
        auto *l = new QLabel(tr(row[1]), status);
        l->setObjectName(QLatin1String(row[0]));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setEnabled(false);
        statusLayout->addWidget(l);
        statusLabels << l;
    }
    grid->addWidget(status, 1, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("buttonsHLayout"));
    clearButton = addRowButton(buttons, this, tr("Clear"), "clearButton");
    startButton = addRowButton(buttons, this, tr("Start"), "startButton");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    nextButton = addRowButton(buttons, this, tr("Next"), "nextButton");
    stopButton = addRowButton(buttons, this, tr("Stop"), "stopButton");
    acceptButton = addRowButton(buttons, this, tr("Accept"), "acceptButton");
    exitButton = addRowButton(buttons, this, tr("Exit"), "exitButton");
    for (QPushButton *b : {nextButton, stopButton, acceptButton, exitButton})
        b->setEnabled(false);
    grid->addLayout(buttons, 2, 0, 1, 2);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, 3, 0, 1, 2);

    clbProgressBar = new QProgressBar(this);
    clbProgressBar->setObjectName(QStringLiteral("clbProgressBar"));
    clbProgressBar->setValue(0);
    clbProgressBar->setTextVisible(false);
    grid->addWidget(clbProgressBar, 4, 0, 1, 2);

    grid->addWidget(runLine(), 5, 0, 1, 2);

    setTabOrder(calibrationType, accumulationTime);
    setTabOrder(accumulationTime, referenceAzimuth);
    setTabOrder(referenceAzimuth, bias);
    setTabOrder(bias, biasType);
    setTabOrder(biasType, clearButton);
    setTabOrder(clearButton, startButton);
    setTabOrder(startButton, nextButton);
    setTabOrder(nextButton, stopButton);
    setTabOrder(stopButton, acceptButton);
    setTabOrder(acceptButton, exitButton);
    QMetaObject::connectSlotsByName(this);
}

void PluginsCalibrationMagField::setupPlot()
{
    graph->setBackgroundColor(palette().color(QPalette::Window));
    graph->setForegroundColor(Qt::black);
    graph->setUpdateMode(VistrelPlot::UpdateByCaller);
    graph->setLegendVisible(true);
    graph->setLegendWidth(200);
}

void PluginsCalibrationMagField::setAvailabilities()
{
    calibrationType->removeItem(kZone3DItem);
}

void PluginsCalibrationMagField::on_calibrationType_currentIndexChanged(int)
{
    referenceAzimuthLabel->setEnabled(false);
    referenceAzimuth->setEnabled(false);
    graph->removeLines();
    graph->setXTitle(QString());
    graph->setYTitle(tr("Module error (nT)"));
    graph->addLine(tr("Before calibration"), Qt::red, true, 4.0);
    graph->addLine(tr("After calibration"), Qt::green, true, 4.0);
    graph->setDrawingMode(VistrelPlot::DrawSegments);
    graph->calculateExtremums();
    graph->updatePlot();
}

void PluginsCalibrationMagField::on_biasType_currentIndexChanged(int index)
{
    if (index == 1) {
        const double mils = degToMils(bias->value());
        bias->setDecimals(0);
        bias->setSingleStep(100);
        bias->setValue(mils);
    } else {
        const double degrees = milsToDeg(bias->value());
        bias->setDecimals(3);
        bias->setSingleStep(1);
        bias->setValue(degrees);
    }
}

void PluginsCalibrationMagField::on_clearButton_clicked()
{
    // Only the window's own tie: the calibration's and other windows' stand beside it.
    disconnect(m_kernel, &PKernel::completeClearMagFieldClb, this, &PluginsCalibrationMagField::completeClearMagFieldClb);
    connect(m_kernel, &PKernel::completeClearMagFieldClb, this, &PluginsCalibrationMagField::completeClearMagFieldClb);
    // The clear is told before the window goes: a close meanwhile (the serial port's open
    // settles with the event loop turning) waits for it.
    m_clearPending = true;
    clearButton->setEnabled(false);
    const OwnedOpen open = openDeviceFor(m_kernel, this);
    if (open == OwnedOpen::OwnerGone)
        return;
    // A refused open leaves the link to the exchange that holds it: nothing is cleared.
    if (open == OwnedOpen::Refused) {
        disconnect(m_kernel, &PKernel::completeClearMagFieldClb, this,
                   &PluginsCalibrationMagField::completeClearMagFieldClb);
        m_clearPending = false;
        emit info(false, m_kernel->withOpenFailure(clearFailureText()));
        return;
    }
    m_kernel->clearMagFieldClb();
}

void PluginsCalibrationMagField::completeClearMagFieldClb(bool ok)
{
    disconnect(m_kernel, &PKernel::completeClearMagFieldClb, this, &PluginsCalibrationMagField::completeClearMagFieldClb);
    m_clearPending = false;
    m_kernel->closeDevice();
    emit info(ok, ok ? tr("Magnetic field calibration parameters\nwere cleared successfully!")
                     : m_kernel->withLinkFailure(clearFailureText()));
}

QString PluginsCalibrationMagField::clearFailureText()
{
    return tr("Cannot clear magnetic field\ncalibration parameters!");
}

int PluginsCalibrationMagField::currentType() const
{
    return calibrationType->currentData().toInt();
}

void PluginsCalibrationMagField::on_startButton_clicked()
{
    graph->clearPlot();
    if (!m_clb->setAccumulationTime(quint16(accumulationTime->value()))) {
        emit info(false, tr("Cannot set accumulation time!"));
        return;
    }
    clbProgressBar->setMaximum(accumulationTime->value() * 1000);
    if (!m_clb->setReferenceAzimuth(float(referenceAzimuth->value()))) {
        emit info(false, tr("Cannot set reference azimuth!"));
        return;
    }
    if (!m_clb->start(currentType()))
        emit info(false, tr("Cannot start calibration!"));
}

void PluginsCalibrationMagField::on_nextButton_clicked()
{
    if (m_clb->clbType == MagFieldClb2D2T)
        graph->clearPlot();
    if (m_clb->next())
        accumulationClock.start();
    else
        emit info(false, tr("Cannot continue calibration!"));
}

void PluginsCalibrationMagField::on_stopButton_clicked()
{
    if (!m_clb->stop())
        emit info(false, tr("Cannot stop calibration!"));
}

void PluginsCalibrationMagField::on_acceptButton_clicked()
{
    // The result of the load comes later; connected first, so a quick answer is not missed.
    connect(m_clb, &PMagFieldClb::paramLoadCompleted, this, &PluginsCalibrationMagField::paramLoadCompleted,
            Qt::UniqueConnection);
    m_loadPending = true;
    if (!m_clb->accept()) {
        m_loadPending = false;
        disconnect(m_clb, &PMagFieldClb::paramLoadCompleted, this, &PluginsCalibrationMagField::paramLoadCompleted);
        emit info(false, tr("Cannot accept calibration!"));
        return;
    }
    m_saveErrors = m_clb->saveErrorText;
    getReferenceFramesStatus();
}

void PluginsCalibrationMagField::paramLoadCompleted(bool ok)
{
    disconnect(m_clb, &PMagFieldClb::paramLoadCompleted, this, &PluginsCalibrationMagField::paramLoadCompleted);
    m_loadPending = false;
    // A failed load says why after the window's text: the link refused, or what became of the
    // exchange on it.
    const QString failure = tr("Cannot load parameters!");
    emit info(ok, ok ? tr("Parameters were successfully loaded!")
                     : m_clb->linkRefusal.isEmpty() ? m_kernel->withWriteFailure(failure)
                                                    : failure + QLatin1Char('\n') + m_clb->linkRefusal);
    // The device has the calibration (or not) either way; a report or parameter file that
    // could not be written is named on its own.
    const QString errors = m_saveErrors;
    m_saveErrors.clear();
    if (!errors.isEmpty())
        emit info(false, errors);
}

void PluginsCalibrationMagField::on_exitButton_clicked()
{
    if (m_clb->exit())
        getReferenceFramesStatus();
    else
        emit info(false, tr("Cannot exit calibration!"));
}

void PluginsCalibrationMagField::getReferenceFramesStatus()
{
    // Only a Zone-3D run has reference frames to show, and the list does not offer it.
}

void PluginsCalibrationMagField::falseStart()
{
    // The window's text, then what the link said of the exchange that failed, or why the link
    // could not be had.
    const QString failure = tr("Cannot start calibration!");
    emit info(false, m_clb->linkRefusal.isEmpty() ? m_kernel->withLinkFailure(failure)
                                                  : failure + QLatin1Char('\n') + m_clb->linkRefusal);
}

void PluginsCalibrationMagField::getStatus()
{
    quint16 status = 0;
    if (!m_clb->getStatus(&status))
        return;
    for (int k = 0; k < statusLabels.size(); ++k)
        statusLabels[k]->setEnabled(status & (1u << k));

    const bool started = status & PMagFieldClb::IS_STARTED;
    for (QWidget *w : {static_cast<QWidget *>(calibrationTypeLabel), static_cast<QWidget *>(calibrationType),
                       static_cast<QWidget *>(accumulationTimeLabel), static_cast<QWidget *>(accumulationTime),
                       static_cast<QWidget *>(clearButton), static_cast<QWidget *>(startButton)})
        w->setEnabled(!started);
    // One exchange at a time: a second Clear, or a Start, waits until the clear is told.
    if (m_clearPending) {
        clearButton->setEnabled(false);
        startButton->setEnabled(false);
    }
    nextButton->setEnabled(status & PMagFieldClb::NEXT_REQUESTED);
    stopButton->setEnabled(status & PMagFieldClb::STOP_REQUESTED);
    acceptButton->setEnabled(status & PMagFieldClb::ACCEPT_REQUESTED);
    exitButton->setEnabled(status & PMagFieldClb::EXIT_REQUESTED);
    // Another exchange holds the link (a serial open waits with the event loop turning): what
    // would ask the device waits for its end. The calibration's own output and exchanges keep
    // their buttons as they are, Stop and Exit above all.
    const bool ownExchange = m_clearPending || m_loadPending || (status & PMagFieldClb::STOP_REQUESTED);
    if (m_kernel->isDeviceBusy() && !ownExchange)
        for (QPushButton *b : {clearButton, startButton, nextButton, acceptButton})
            b->setEnabled(false);

    // The accumulation starts when the alignment ends; an alignment too short for a poll to
    // see still starts the clock at the first tick of the accumulation.
    const bool accumulating = status & PMagFieldClb::DATA_ACCUMULATING;
    const quint16 before = m_lastStatus;
    if ((status & PMagFieldClb::INIT_ALIGNMENT)
        || (accumulating && !(before & (PMagFieldClb::DATA_ACCUMULATING | PMagFieldClb::INIT_ALIGNMENT)))
        || (accumulating && !accumulationClock.isValid()))
        accumulationClock.start();
    m_lastStatus = status;
    if (accumulating)
        clbProgressBar->setValue(int(qMin<qint64>(accumulationClock.elapsed(), clbProgressBar->maximum())));
    else
        clbProgressBar->setValue(0);

    // While a position's output runs, a silent device or a lost link is named as the run
    // tab's status names it; after, why the run ended by itself or its recording stopped.
    const QString watch = (status & PMagFieldClb::STOP_REQUESTED) ? m_kernel->runWatch()->statusText() : QString();
    showRunLine(watch.isEmpty() ? m_clb->runNote : watch);
}

QString PluginsCalibrationMagField::resultMessage(const PMagFieldClb::Verdict &v) const
{
    switch (v.refusal) {
    case PMagFieldClb::RefusedUsw:
        return QStringLiteral("%1: %2").arg(tr("Non-zero USW was detected"),
                                            QStringLiteral("%1").arg(m_clb->positionUsw, 16, 2, QLatin1Char('0')));
    case PMagFieldClb::RefusedCoverage: {
        const QString text = tr("Calibration failure!\nRotation of the device is required!");
        return v.reason.isEmpty() ? text : text + QLatin1Char('\n') + v.reason;
    }
    case PMagFieldClb::RefusedInput:
        return tr("Calibration failure!") + QLatin1Char('\n') + v.reason;
    case PMagFieldClb::NotRefused:
        break;
    }
    const QString error = v.hasError ? QStringLiteral("+/- %1").arg(QString::number(v.errorDeg, 'f', 1))
                                     : QStringLiteral("n/a");
    QString text = QStringLiteral("%1\n%2: %3\n%4: %5%")
                       .arg(PMagFieldClb::gradeWord(v.grade, true), tr("Calibration error "), error, tr("Used points"),
                            QString::number(m_clb->keptPercent, 'f', 0));
    // Why the result could not be checked, why nothing could be offered, and what the fit left out.
    if (v.grade == PMagFieldClb::GradeUnchecked)
        text += QLatin1Char('\n') + v.reason;
    if (!v.success && !m_clb->calculationNote.isEmpty())
        text += QLatin1Char('\n') + m_clb->calculationNote;
    if (m_clb->wildCount > 0)
        text += QLatin1Char('\n') + tr("%n wild reading(s) set aside before the fit.", nullptr, m_clb->wildCount);
    return text;
}

void PluginsCalibrationMagField::calculated(bool ok)
{
    graph->clearPlot();
    if (ok) {
        const QList<double> &raw = m_clb->rawRadiusResiduals;
        const QList<double> &corr = m_clb->corrRadiusResiduals;
        for (int i = 0; i < raw.size(); ++i) {
            graph->addPoint(0, i, raw[i]);
            if (i < corr.size())
                graph->addPoint(1, i, corr[i]);
        }
        graph->calculateExtremums();
        graph->updatePlot();
    }
    askAcceptance = false;
    const PMagFieldClb::Verdict v = m_clb->verdict(ok, m_kernel->dataParams()->u16(ParamOffset::ClbSuccessThreshold));
    QString message = resultMessage(v);
    if (!v.fieldNote.isEmpty())
        message += QLatin1Char('\n') + v.fieldNote;
    // A refused position's recording is of no use; a 2D-2T position is the operator's to keep.
    if (v.refusal != PMagFieldClb::NotRefused)
        m_clb->removeRunFiles();
    else if (m_clb->clbType == MagFieldClb2D2T)
        askAcceptance = true;
    // Nothing came during the position, or nothing of what came could be used: say which.
    if (!m_clb->hasSamples()) {
        const QString unused = m_clb->unusedRecordsText();
        emit info(false, tr("Calibration failure!") + QLatin1Char('\n')
                             + (unused.isEmpty() ? tr("No samples came from the device during the position: nothing "
                                                      "could be computed.")
                                                 : unused));
        return;
    }
    if (!askAcceptance) {
        emit info(v.success, message);
        return;
    }
    QMessageBox box;
    box.setWindowTitle(tr("Information"));
    box.setIcon(QMessageBox::Question);
    box.setText(message + QStringLiteral("\n------------------------------------") + QLatin1Char('\n')
                + tr("Accept the calibration run?"));
    box.setStandardButtons(QMessageBox::No | QMessageBox::Yes);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (Prompts::instance()->execMessageBox(&box) == box.button(QMessageBox::Yes))
        m_clb->confirmPosition();
    else
        m_clb->removeRunFiles();
}

void PluginsCalibrationMagField::closeEvent(QCloseEvent *event)
{
    // Leaving the window must not leave a run going, nor an accepted calibration whose
    // load result nobody will see: the close waits until the run can be left.
    const bool wasStarted = m_clb->status & PMagFieldClb::IS_STARTED;
    if (m_clearPending || (!m_clb->exit() && wasStarted) || m_loadPending) {
        event->ignore();
        return;
    }
    FieldTestDialog::closeEvent(event);
}
