// The heave test window: a thin face over HeaveTest, with the two plots it feeds.
#include "fieldtests/windows/pluginsheavetest.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "plot/vistrelplot.h"
#include "plot/vistrelplotlegend.h"
#include "widgets/widgetfunctions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Seconds of data that make the one trim, and the seconds it drops from the front.
constexpr int kTrimAtSeconds = 150;
constexpr int kTrimDropSeconds = 110;
// The plots draw about twenty samples a second whatever the output rate.
constexpr int kPlottedRate = 20;
} // namespace

PluginsHeaveTest::PluginsHeaveTest(PKernel *kernel, QWidget *parent)
    : FieldTestDialog(parent),
      m_kernel(kernel)
{
    buildForm();
    fillTestDevices();
    resize(800, 550);
    m_heaveTest = new HeaveTest(kernel, this);
    setupPlots();
    connectSignals();
}

PluginsHeaveTest::~PluginsHeaveTest()
{
    // A test whose start is under way gives it up as it goes, which may close the link and so
    // process events: it goes while the window is whole, not among the children of a
    // half-destroyed widget.
    delete m_heaveTest;
}

void PluginsHeaveTest::buildForm()
{
    setObjectName(QStringLiteral("PluginsHeaveTest"));
    setWindowTitle(tr("Heave test"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto *deviceBox = new QGroupBox(tr("Test device"), this);
    deviceBox->setObjectName(QStringLiteral("testDevice_GB"));
    auto *deviceLayout = new QVBoxLayout(deviceBox);
    m_testDevice = new QComboBox(deviceBox);
    m_testDevice->setObjectName(QStringLiteral("testDevice_CB"));
    deviceLayout->addWidget(m_testDevice);
    deviceLayout->addStretch();
    grid->addWidget(deviceBox, 0, 0);

    auto *column = new QVBoxLayout;
    auto *params = new QGroupBox(tr("Heave test parameters"), this);
    params->setObjectName(QStringLiteral("groupBox"));
    auto *paramsGrid = new QGridLayout(params);
    auto *amplitudeLabel = new QLabel(tr("Amplitude (mm)"), params);
    amplitudeLabel->setObjectName(QStringLiteral("amplitude_Label"));
    amplitudeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amplitude = new QSpinBox(params);
    m_amplitude->setObjectName(QStringLiteral("heaveStandAmplitude_SB"));
    m_amplitude->setRange(0, 5000);
    m_amplitude->setFocusPolicy(Qt::WheelFocus);
    auto *periodLabel = new QLabel(tr("Period (s)"), params);
    periodLabel->setObjectName(QStringLiteral("period_Label"));
    periodLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_period = new QDoubleSpinBox(params);
    m_period->setObjectName(QStringLiteral("heaveStandPeriod_DSB"));
    m_period->setRange(0, 655.35);
    m_period->setSingleStep(0.01);
    m_period->setDecimals(2);
    m_period->setFocusPolicy(Qt::WheelFocus);
    paramsGrid->addWidget(amplitudeLabel, 0, 0);
    paramsGrid->addWidget(m_amplitude, 0, 1);
    paramsGrid->addWidget(periodLabel, 1, 0);
    paramsGrid->addWidget(m_period, 1, 1);
    column->addWidget(params);

    auto *buttons = new QHBoxLayout;
    m_start = addRowButton(buttons, this, tr("Start"), "startButton");
    m_stop = addRowButton(buttons, this, tr("Stop"), "stopButton");
    m_stop->setEnabled(false);
    column->addLayout(buttons);
    grid->addLayout(column, 0, 1);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

    m_graph = new VistrelPlot(this);
    m_graph->setObjectName(QStringLiteral("graph"));
    m_graph2 = new VistrelPlot(this);
    m_graph2->setObjectName(QStringLiteral("graph_2"));
    grid->addWidget(m_graph, 1, 0, 1, 4);
    grid->addWidget(m_graph2, 2, 0, 1, 4);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);

    // A test that records nothing says so under its plots, as the run tab's status strip does.
    m_recordingNotice = new QLabel(this);
    m_recordingNotice->setObjectName(QStringLiteral("recordingNotice_Label"));
    // A failure names the recording's path, which may be longer than the window is wide.
    m_recordingNotice->setWordWrap(true);
    m_recordingNotice->hide();
    grid->addWidget(m_recordingNotice, 3, 0, 1, 4);
    grid->addWidget(runLine(), 4, 0, 1, 4);
}

void PluginsHeaveTest::fillTestDevices()
{
    m_testDevice->addItem(tr("Ostrel"));
    m_testDevice->addItem(tr("Ferrow(D)"));
}

int PluginsHeaveTest::testModeOf(const QString &device)
{
    return device == tr("Ostrel") ? 0 : 1;
}

void PluginsHeaveTest::setupPlots()
{
    const QColor window = palette().color(QPalette::Window);
    for (VistrelPlot *p : {m_graph, m_graph2}) {
        p->setBackgroundColor(window);
        p->setForegroundColor(Qt::black);
        p->setUpdateMode(VistrelPlot::UpdateOnTimer);
        p->setUpdateInterval(1000);
        p->setLegendVisible(true);
        p->setXTitle(tr("Time (s)"));
        p->setIntermediateXLabelsVisible(true);
        p->setDrawingMode(VistrelPlot::DrawSegments);
    }
    m_graph->legend()->setStatisticsVisible(true);
    m_graph->setYTitle(tr("Heave (m)"));
    m_graph->addLine(tr("Device"), Qt::red, true, 4.0);
    m_graph->addLine(tr("Reference"), Qt::blue, true, 4.0);
    m_graph->setFixedYRange(-1.0, 1.0);

    m_graph2->legend()->setNamesVisible(false);
    m_graph2->legend()->setRmsVisible(true);
    m_graph2->setYTitle(tr("Heave error (m)"));
    m_graph2->addLine(tr("Heave error      "), Qt::black, true, 4.0);
}

void PluginsHeaveTest::connectSignals()
{
    connect(m_start, &QPushButton::clicked, this, &PluginsHeaveTest::processStartButtonClicked);
    connect(m_stop, &QPushButton::clicked, this, &PluginsHeaveTest::processStopButtonClicked);
    connect(m_heaveTest, &HeaveTest::started, this, &PluginsHeaveTest::processHeaveTestStarted);
    connect(m_heaveTest, &HeaveTest::stopped, this, &PluginsHeaveTest::processHeaveTestStopped);
    connect(m_heaveTest, &HeaveTest::heaveErrorReceived, this, &PluginsHeaveTest::processHeaveErrorReceived);
    // Direct: a failure in the last write of the stop comes before the test's stopped signal,
    // and belongs to this test.
    connect(m_kernel->data(), &PData::recordingFailed, this, &PluginsHeaveTest::processRecordingFailed);
    connect(m_kernel->linkHold(), &PLinkHold::busyChanged, this, &PluginsHeaveTest::enableStart);
    enableStart();
}

void PluginsHeaveTest::enableStart()
{
    // Not during the test's own start or run, nor while another exchange holds the link (a
    // serial open waits with the event loop turning): a start then would be refused.
    m_start->setEnabled(!m_testActive && !m_kernel->isDeviceBusy());
}

void PluginsHeaveTest::processStartButtonClicked(bool)
{
    m_heaveTest->setTestMode(testModeOf(m_testDevice->currentText()));
    m_heaveTest->setStandAmplitude(m_amplitude->value());
    m_heaveTest->setStandPeriod(float(m_period->value()));
    m_graph->clearPlot();
    m_graph2->clearPlot();
    m_samples.clear();
    m_trimmed = false;
    m_recordingNotice->hide();
    showRunEnd(QString());
    // A second press while the stand is being written would start a second chain.
    m_testActive = true;
    enableStart();
    m_heaveTest->start();
}

void PluginsHeaveTest::processStopButtonClicked(bool)
{
    m_heaveTest->stop();
}

void PluginsHeaveTest::processHeaveTestStarted(bool ok)
{
    if (!ok)
        m_testActive = false;
    enableStart();
    m_stop->setEnabled(ok);
    if (ok) {
        setupThinning();
        watchRun(m_kernel);
        // The test switches recording on; "Allow data saving" decides. The notice stays after
        // the stop, while the plots show the run it speaks of.
        if (!m_kernel->data()->isRecordingAllowed()) {
            m_recordingNotice->setText(PData::recordingOffNotice());
            m_recordingNotice->show();
        }
    } else {
        // The window's text, then which exchange failed and what the link said.
        emit info(false, tr("Cannot start heave test!") + QLatin1Char('\n') + m_heaveTest->startFailure());
    }
}

void PluginsHeaveTest::processHeaveTestStopped(bool)
{
    // However the run ended, the test is over and the operator's settings are back: Start is
    // lit again, and a run that did not end by the stop says why.
    m_testActive = false;
    enableStart();
    m_stop->setEnabled(false);
    showRunEnd(m_heaveTest->endReason());
}

void PluginsHeaveTest::processRecordingFailed(const QString &message)
{
    // The kernel records for whichever window runs it: from Start until the test has stopped
    // or failed to start, the recording is this test's.
    if (!m_testActive)
        return;
    // The run goes on unrecorded: the notice stays with the plots, and the box, as the run
    // tab's, waits for the event loop rather than open inside the decoding that failed.
    m_recordingNotice->setText(message);
    m_recordingNotice->show();
    QMetaObject::invokeMethod(this, [this, message] { emit info(false, message); }, Qt::QueuedConnection);
}

void PluginsHeaveTest::setupThinning()
{
    m_thinning.reset();
    m_thinning.setPeriod(m_heaveTest->outputRate() / kPlottedRate);
    m_thinning.setEnabled(true);
}

void PluginsHeaveTest::processHeaveErrorReceived(HeaveError e)
{
    m_samples.append(e);
    plotThinned(e);
    const int rate = m_heaveTest->outputRate();
    if (!m_trimmed && rate > 0 && m_samples.size() >= rate * kTrimAtSeconds)
        trimSamples();
}

void PluginsHeaveTest::plotThinned(const HeaveError &e)
{
    if (m_thinning.pass())
        plotHeaveError(e);
}

void PluginsHeaveTest::plotHeaveError(const HeaveError &e)
{
    m_graph->addPoint(0, e.time, e.heave);
    m_graph->addPoint(1, e.time, e.reference);
    m_graph2->addPoint(0, e.time, e.error);
}

void PluginsHeaveTest::trimSamples()
{
    // Long tests keep the plots responsive: the first minutes go once, the rest is redrawn.
    m_samples.remove(0, qMin(int(m_samples.size()), m_heaveTest->outputRate() * kTrimDropSeconds));
    m_graph->clearPlot();
    m_graph2->clearPlot();
    for (const HeaveError &e : qAsConst(m_samples))
        plotThinned(e);
    m_trimmed = true;
}

void PluginsHeaveTest::closeEvent(QCloseEvent *event)
{
    // A test must not run on after its window is gone, plotted or not, whatever ended the
    // window's earlier runs: from Start until its end is heard the test is this window's.
    if (m_testActive)
        m_heaveTest->stop();
    if (!m_graph->isEmpty() || !m_graph2->isEmpty())
        savePicture();
    FieldTestDialog::closeEvent(event);
}

void PluginsHeaveTest::savePicture()
{
    m_pictureFileName.clear();
    const QString base = m_heaveTest->fileBaseName();
    // Without the run's base name the picture would land wherever the program was started.
    if (base.isEmpty())
        return;
    m_amplitude->clearFocus();
    m_period->clearFocus();
    // The plots replot on their timer: the picture shows every point received.
    m_graph->updatePlot();
    m_graph2->updatePlot();
    const QImage picture = grab().toImage();
    const QString name = base + QStringLiteral("-Heave") + QStringLiteral(".jpg");
    // Written whole or not at all: a full disk must not leave a picture of no bytes standing
    // for the test, nor an earlier one cut short.
    QSaveFile file(name);
    QImageWriter writer(&file, "jpg");
    writer.setQuality(100);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (!writer.write(picture))
        why = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    else if (!file.commit())
        why = file.errorString();
    if (why.isEmpty()) {
        m_pictureFileName = name;
        return;
    }
    file.cancelWriting();
    emit info(false, tr("Cannot save the picture %1: %2").arg(QDir::toNativeSeparators(name), why));
}
