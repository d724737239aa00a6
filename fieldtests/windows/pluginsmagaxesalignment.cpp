// The magnetometer axes alignment window: a thin face over MagAxesAlignment; the questions
// after a calculation are its own boxes, asked through the program's prompts.
#include "fieldtests/windows/pluginsmagaxesalignment.h"

#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "widgets/prompts.h"
#include "widgets/widgetfunctions.h"
#include "plot/vistrelplot.h"
#include "support/numeric.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

// The order of the steps matters: buildForm() makes the buttons that the next lines grey, and the
// alignment must exist before connectSignals() ties its signals to this window. That call ends by
// setting the buttons for the link's present state, so it comes last.
PluginsMagAxesAlignment::PluginsMagAxesAlignment(PKernel *kernel, QWidget *parent)
    : FieldTestDialog(parent),
      m_kernel(kernel)
{
    buildForm();
    // Calculate waits for the alignment to allow it, and Exit for a stop that leaves the
    // alignment's state nonzero.
    m_calculate->setEnabled(false);
    m_exit->setEnabled(false);
    m_alignment = new MagAxesAlignment(kernel, this);
    setupPlots();
    connectSignals();
}

// Deleting the alignment here also takes it off this window's list of children, so QObject's own
// cleanup does not delete it a second time.
PluginsMagAxesAlignment::~PluginsMagAxesAlignment()
{
    // The controller may still close the link, which processes events: it goes while the
    // window is whole, not among the children of a half-destroyed widget.
    delete m_alignment;
}

void PluginsMagAxesAlignment::buildForm()
{
    setObjectName(QStringLiteral("PluginsMagAxesAlignment"));
    setWindowTitle(tr("Mag. axes alignment"));
    resize(697, 687);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto *timeLayout = new QHBoxLayout;
    timeLayout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *timeLabel = new QLabel(tr("Accumulation time (s)"), this);
    timeLabel->setObjectName(QStringLiteral("accumulationTime_LB"));
    timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_accumulationTime = new QSpinBox(this);
    m_accumulationTime->setObjectName(QStringLiteral("accumulationTime_SB"));
    m_accumulationTime->setRange(1, 60);
    m_accumulationTime->setValue(10);
    timeLayout->addWidget(timeLabel);
    timeLayout->addWidget(m_accumulationTime);
    row->addLayout(timeLayout);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_startStop = addRowButton(buttons, this, tr("Start"), "startStop_PB");
    // A checkable button flips its state before clicked is emitted, so the handler gets the new
    // state, and isChecked() already answers true while a start is still under way.
    // followDeviceBusy() relies on that.
    m_startStop->setCheckable(true);
    m_calculate = addRowButton(buttons, this, tr("Calculate"), "calculate_PB");
    m_exit = addRowButton(buttons, this, tr("Exit"), "exit_PB");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_clear = addRowButton(buttons, this, tr("Clear"), "clear_PB");
    row->addLayout(buttons);
    grid->addLayout(row, 0, 0, 1, 2);

    m_pitchGraph = new VistrelPlot(this);
    m_pitchGraph->setObjectName(QStringLiteral("pitch_Graph"));
    m_rollGraph = new VistrelPlot(this);
    m_rollGraph->setObjectName(QStringLiteral("roll_Graph"));
    grid->addWidget(m_pitchGraph, 1, 0, 1, 2);
    grid->addWidget(m_rollGraph, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(runLine(), 3, 0, 1, 2);
}

void PluginsMagAxesAlignment::setupPlots()
{
    const QColor window = palette().color(QPalette::Window);
    for (VistrelPlot *p : {m_pitchGraph, m_rollGraph}) {
        p->setBackgroundColor(window);
        p->setForegroundColor(Qt::black);
        p->setUpdateMode(VistrelPlot::UpdateOnTimer);
        p->setUpdateInterval(200);
        p->setLegendVisible(true);
        p->setXTitle(tr("Time (s)"));
        p->setIntermediateXLabelsVisible(true);
        // The order of the two addLine() calls fixes the line numbers: 0 is internal, 1 is
        // external. processCalibratedAccelsDataReceived() addresses the lines by these numbers, so
        // both places must change together.
        p->addLine(tr("Internal"), Qt::blue, true, 4.0);
        p->addLine(tr("External"), Qt::red, true, 4.0);
        p->setDrawingMode(VistrelPlot::DrawSegments);
    }
    m_pitchGraph->setYTitle(tr("Pitch (deg)"));
    m_rollGraph->setYTitle(tr("Roll (deg)"));
}

void PluginsMagAxesAlignment::connectSignals()
{
    using P = PluginsMagAxesAlignment;
    using A = MagAxesAlignment;
    connect(m_startStop, &QPushButton::clicked, this, &P::processStart_StopButtonClicked);
    connect(m_calculate, &QPushButton::clicked, this, &P::processCalculateButtonClicked);
    connect(m_exit, &QPushButton::clicked, this, &P::processExitButtonClicked);
    connect(m_clear, &QPushButton::clicked, this, &P::processClearButtonClicked);
    connect(m_alignment, &A::started, this, &P::processMagAxesAlignmentStarted);
    connect(m_alignment, &A::stopped, this, &P::processMagAxesAlignmentStopped);
    connect(m_alignment, &A::calibratedAccelsDataReceived, this, &P::processCalibratedAccelsDataReceived);
    connect(m_alignment, &A::axesAlignmentCalculatingAllowed, this, &P::processMagAxesAlignmentCalculatingAllowed);
    connect(m_alignment, &A::exited, this, &P::processMagAxesAlignmentExited);
    connect(m_alignment, &A::clbDataIsCleared, this, &P::processClbDataIsCleared);
    // A report that could not be written is told, not skipped.
    connect(m_alignment, &A::reportFailed, this, [this](const QString &text) { emit info(false, text); });
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &P::followDeviceBusy);
    // busyChanged tells only of changes, so the state at opening has to be read once by hand.
    followDeviceBusy();
}

void PluginsMagAxesAlignment::followDeviceBusy()
{
    // The window's own clear or load greys and lights the buttons itself.
    if (!m_litBeforeExchange.isEmpty())
        return;
    // Another exchange holds the link (a serial open waits with the event loop turning): a
    // start or a clear then would be refused. The window's own start and run keep Stop lit.
    const bool othersLink = m_kernel->isDeviceBusy() && !m_startStop->isChecked();
    // With the link busy and Start not pressed, both buttons go grey. With the link busy and Start
    // pressed, the exchange counts as the window's own and both stay lit.
    m_startStop->setEnabled(!othersLink);
    m_clear->setEnabled(!othersLink);
}

void PluginsMagAxesAlignment::clearPlots()
{
    m_pitchGraph->clearPlot();
    m_rollGraph->clearPlot();
}

// Brings the button into line with the run. setChecked() emits toggled but not clicked, so it does
// not come back into the click handler and start or stop anything. The check comes before
// followDeviceBusy(), which reads it.
void PluginsMagAxesAlignment::setStartStop(bool on)
{
    m_startStop->setChecked(on);
    m_startStop->setText(on ? tr("Stop") : tr("Start"));
    followDeviceBusy();
}

// Only asks for the start or stop. The button's text changes later, when the alignment's started
// or stopped signal reaches setStartStop().
void PluginsMagAxesAlignment::processStart_StopButtonClicked(bool checked)
{
    if (checked) {
        // The time is handed over only here, so a value changed during a run counts from the next
        // Start.
        m_alignment->setAccumulationTime(m_accumulationTime->value());
        clearPlots();
        showRunEnd(QString());
        m_alignment->start();
    } else {
        m_alignment->stop();
    }
}

void PluginsMagAxesAlignment::processMagAxesAlignmentStarted(bool ok)
{
    // A failed start releases the button that the click had pressed; a good one keeps it pressed
    // and turns its text to Stop.
    setStartStop(ok);
    if (ok)
        watchRun(m_kernel);
    else
        showRunEnd(QString());
    if (!ok)
        // The window's text, then which exchange failed and what the link said.
        emit info(false, tr("Cannot start device!") + QLatin1Char('\n') + m_alignment->startFailure());
}

void PluginsMagAxesAlignment::processMagAxesAlignmentStopped(bool)
{
    // However the run ended, it is over and the settings are back; an end that was not the
    // stop says why.
    setStartStop(false);
    showRunEnd(m_alignment->endReason());
    // A stop does not by itself end the alignment: while its state is not 0, Exit is lit so that
    // the operator can end it.
    m_exit->setEnabled(m_alignment->state() != 0);
}

void PluginsMagAxesAlignment::processCalibratedAccelsDataReceived(double time, OrientationAngles internal,
                                                                  OrientationAngles external)
{
    m_pitchGraph->addPoint(0, time, internal.pitch);
    m_pitchGraph->addPoint(1, time, external.pitch);
    m_rollGraph->addPoint(0, time, internal.roll);
    m_rollGraph->addPoint(1, time, external.roll);
}

void PluginsMagAxesAlignment::processMagAxesAlignmentCalculatingAllowed(bool allowed)
{
    m_calculate->setEnabled(allowed);
}

void PluginsMagAxesAlignment::processMagAxesAlignmentExited(bool wasOpen)
{
    // When nothing was open, the buttons and the plots stay as they are, so a spare exit() does
    // not wipe what is shown.
    if (!wasOpen)
        return;
    m_calculate->setEnabled(false);
    m_exit->setEnabled(false);
    setStartStop(false);
    clearPlots();
}

void PluginsMagAxesAlignment::processClbDataIsCleared(bool ok)
{
    // The buttons get their earlier states back before the result is told, whether the clear
    // succeeded or not.
    setExchanging(false);
    // The window's text, then why the link could not be had when it could not.
    emit info(ok, ok ? tr("TOLVEK axes alignment angles were cleared successfully!")
                     : withExchangeFailure(tr("Cannot clear TOLVEK axes alignment angles!")));
}

void PluginsMagAxesAlignment::processParametersLoaded(bool ok)
{
    // The connection serves one load only: Accept makes it and the first answer removes it, so a
    // load asked for elsewhere does not end the alignment through this slot.
    disconnect(m_alignment, &MagAxesAlignment::parametersLoaded, this, &PluginsMagAxesAlignment::processParametersLoaded);
    // This must come before exit(). The exited handler greys Calculate and Exit, and restoring the
    // saved states after it would light them again.
    setExchanging(false);
    // A failed load does not exit: the alignment stays as it is and Calculate can be pressed
    // again.
    if (ok)
        m_alignment->exit();
    else
        emit info(false, withExchangeFailure(tr("Cannot load parameters!")));
}

QString PluginsMagAxesAlignment::withExchangeFailure(const QString &text) const
{
    const QString why = m_alignment->exchangeFailure();
    return why.isEmpty() ? text : text + QLatin1Char('\n') + why;
}

void PluginsMagAxesAlignment::processExitButtonClicked(bool)
{
    m_alignment->exit();
}

void PluginsMagAxesAlignment::processClearButtonClicked(bool)
{
    // The states are saved before the request goes out. Were the answer to come inside the call, a
    // later save would grey the buttons with nothing left to restore them.
    setExchanging(true);
    m_alignment->clearClbData();
}

// Greys the four buttons for a clear or a load and restores them after it. The saved list is also
// the flag: not empty means an exchange is on. For example, states of lit, grey, lit, lit are
// saved as true, false, true, true and come back in that order.
void PluginsMagAxesAlignment::setExchanging(bool on)
{
    const QList<QPushButton *> buttons = {m_startStop, m_calculate, m_exit, m_clear};
    // Repeated calls do nothing. A second "on" would add four false entries to the list, and an
    // "off" without an "on" would read from an empty list.
    if (on == !m_litBeforeExchange.isEmpty())
        return;
    for (int i = 0; i < buttons.size(); ++i) {
        if (on) {
            m_litBeforeExchange << buttons[i]->isEnabled();
            buttons[i]->setEnabled(false);
        } else {
            buttons[i]->setEnabled(m_litBeforeExchange.at(i));
        }
    }
    if (!on) {
        // The list is emptied first, because followDeviceBusy() returns at once while it holds
        // anything. The call then catches up with link changes that were passed over during the
        // exchange.
        m_litBeforeExchange.clear();
        followDeviceBusy();
    }
}

void PluginsMagAxesAlignment::processCalculateButtonClicked(bool)
{
    if (m_alignment->calculate()) {
        // The grid search may step past +-180 degrees; the angles are shown as the device will
        // hold them, within (-180, 180].
        double r[3];
        for (int i = 0; i < 3; ++i) {
            r[i] = normalizeDeg180(m_alignment->rotationAngles()[i]);
            // The range shown leaves out its lower end: -180.0 becomes -180 + 360 = 180.0, which
            // is the same direction.
            if (r[i] <= -180.0)
                r[i] += 360.0;
        }
        // The first arg() fills %1 to %3 together, and each later one fills the lowest marker
        // left: r[0] goes to %4, "Pitch:" to %5, r[1] to %6. The calls must therefore keep the
        // order of the text.
        const QString text = QStringLiteral("%1\n\n%2\n%3 %4, %5 %6, %7 %8\n\n%9 %10\n")
                                 .arg(tr("Successful axes alignment!"), tr("Rotation angles (deg):"), tr("Heading:"))
                                 .arg(r[0], 0, 'f', 2)
                                 .arg(tr("Pitch:"))
                                 .arg(r[1], 0, 'f', 2)
                                 .arg(tr("Roll:"))
                                 .arg(r[2], 0, 'f', 2)
                                 .arg(tr("Alignment accuracy (g RMS):"))
                                 .arg(m_alignment->accelerationRms(), 0, 'f', 7);
        QMessageBox box(this);
        box.setIconPixmap(QPixmap(QStringLiteral(":/message-icons/message-icons/01-info.png")));
        box.setWindowTitle(tr("Information"));
        box.setText(text);
        QPushButton *accept = box.addButton(tr("Accept"), QMessageBox::ActionRole);
        box.addButton(tr("Decline"), QMessageBox::RejectRole);
        // Only the Accept button loads the angles; any other way out of the box ends the
        // alignment.
        if (Prompts::instance()->execMessageBox(&box) == accept) {
            // Connected before the load is asked for, so that even an immediate answer is heard.
            // The unique connection keeps one answer from running the slot twice.
            connect(m_alignment, &MagAxesAlignment::parametersLoaded, this,
                    &PluginsMagAxesAlignment::processParametersLoaded, Qt::UniqueConnection);
            setExchanging(true);
            m_alignment->processLogAnswer(0);
        } else {
            m_alignment->exit();
        }
        // After Accept the alignment is still open here; processParametersLoaded() ends it once
        // the load has succeeded.
        return;
    }
    QMessageBox box(this);
    box.setIconPixmap(QPixmap(QStringLiteral(":/message-icons/message-icons/02-error.png")));
    box.setWindowTitle(tr("Error"));
    // Why it failed comes between the verdict and the question, as the log will say it.
    box.setText(QStringLiteral("%1\n%2\n%3\n")
                    .arg(tr("Unsuccessful axes alignment!"), m_alignment->calculationFailure(),
                         tr("Do you want to save log file?")));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // The log is asked for before exit(), while the alignment is still open; exit() follows
    // whichever answer is given.
    if (Prompts::instance()->execMessageBox(&box) == box.button(QMessageBox::Yes))
        m_alignment->processLogAnswer(1);
    m_alignment->exit();
}

void PluginsMagAxesAlignment::closeEvent(QCloseEvent *event)
{
    // A clear or a load cut off in its midst would leave the device's block as nobody knows:
    // the window goes once it is told.
    if (m_alignment->isExchanging()) {
        // The base class is not called, so the window stays as it was and closing has to be asked
        // for again.
        event->ignore();
        return;
    }
    m_alignment->exit();
    FieldTestDialog::closeEvent(event);
}
