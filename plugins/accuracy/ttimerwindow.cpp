#include "plugins/accuracy/ttimerwindow.h"

#include "plugins/accuracy/accuracyprompts.h"
#include "plugins/accuracy/tfdeviceproperties.h"
#include "plugins/accuracy/tsoundthread.h"
#include "plugins/accuracy/tvistrelshtatthread.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const QString kZeroTime = QStringLiteral("00:00:00.000");
const QString kZeroRate = QStringLiteral("000.00");

// The room of the alignment's words and the quiet-run note: the longest note of a device on a
// port of a usual name (ttyUSB12), a seven-digit count of damaged packages in it, takes three
// lines at the window's width.
constexpr int kRunWordsLines = 3;

// Shows `text` in `label`, whose room is `room`: a text the room cannot hold loses the middle of
// `part` (a port's name, which may be as long as a path) until it fits, then its own end, and
// the whole text is the label's tip.
void ShowInRoom(QLabel *label, const QWidget *room, const QString &text, const QString &part)
{
    const QFontMetrics fm(label->font());
    const QRect space = room->contentsRect();
    const auto fits = [&](const QString &t) {
        const QRect need = fm.boundingRect(QRect(0, 0, space.width(), space.height()), Qt::TextWordWrap, t);
        return need.width() <= space.width() && need.height() <= space.height();
    };
    QString shown = text;
    if (!part.isEmpty() && text.contains(part))
        for (int w = fm.horizontalAdvance(part); !fits(shown) && w > 0; w -= fm.averageCharWidth())
            shown = QString(text).replace(part, fm.elidedText(part, Qt::ElideMiddle, w));
    const QString cut = shown;
    for (qsizetype n = cut.size() - 1; !fits(shown) && n > 0; --n)
        shown = cut.left(n) + QChar(0x2026);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

} // namespace

TTimerWindow::TTimerWindow(QWidget *parent) : QDialog(parent)
{
    std::memset(&FRunPrm, 0, sizeof FRunPrm);
    setObjectName(QStringLiteral("TimerWindow"));
    setWindowTitle(FMUI.Text.value(300));
    FSoundThread = new TSoundThread(TSoundThread::DefaultSoundDir(), this);
    FDeviceProperties = new TFDeviceProperties(this);
    FDeviceProperties->setWindowFlags(Qt::Dialog);
    FDeviceProperties->hide();

    auto *top = new QVBoxLayout(this);
    gbPreferences = new QGroupBox(QStringLiteral("Preferences"));
    auto *form = new QFormLayout(gbPreferences);
    cbCOMPort = new QComboBox;
    cbCOMPort->setObjectName(QStringLiteral("cbCOMPort"));
    // A port the system does not list (a pseudo-terminal) can be typed in.
    cbCOMPort->setEditable(true);
    cbCOMPort->setMinimumContentsLength(14);
    seAccumulationTime = new QTimeEdit;
    seAccumulationTime->setObjectName(QStringLiteral("seAccumulationTime"));
    seAccumulationTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    seAccumulationTime->setTimeRange(QTime(0, 0, 1), QTime(23, 59, 59));
    seAccumulationTime->setTime(QTime(0, 0, 10));
    form->addRow(QStringLiteral("COM Port"), cbCOMPort);
    form->addRow(FMUI.Text.value(246), seAccumulationTime);
    top->addWidget(gbPreferences);

    auto *grid = new QGridLayout;
    const auto addPair = [&](int row, int text, const QString &value, QLabel *&field) {
        grid->addWidget(new QLabel(FMUI.Text.value(text) + QLatin1Char(':')), row, 0);
        field = new QLabel(value);
        QFont f = field->font();
        f.setBold(true);
        field->setFont(f);
        grid->addWidget(field, row, 1);
    };
    addPair(0, 301, kZeroTime, Label1);
    addPair(1, 302, kZeroTime, Label2);
    addPair(2, 303, kZeroRate, Label7);
    addPair(3, 304, kZeroRate, Label8);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8->setObjectName(QStringLiteral("Label8"));
    top->addLayout(grid);

    // The red words come and go while the operator's pointer may be on Stop below them: none
    // of them widens the window (their width is the window's), and none changes its height
    // during a run. The alignment's words and the quiet-run note share a room of fixed height.
    const auto redWords = [](const char *name) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(name));
        l->setStyleSheet(QStringLiteral("color: red"));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->hide();
        return l;
    };
    lbRunEnd = redWords("lbRunEnd");
    top->addWidget(lbRunEnd);

    FRunWords = new QWidget;
    FRunWords->setObjectName(QStringLiteral("RunWords"));
    FRunWords->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FRunWords->setFixedHeight(fontMetrics()
                                  .boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap,
                                                QStringList(kRunWordsLines, QStringLiteral("X")).join(QLatin1Char('\n')))
                                  .height());
    auto *room = new QVBoxLayout(FRunWords);
    room->setContentsMargins(0, 0, 0, 0);
    room->setSpacing(0);
    Label6 = redWords("Label6");
    Label6->setText(FMUI.Text.value(42) + QStringLiteral(". ") + FMUI.Text.value(123));
    room->addWidget(Label6);
    lbRunStatus = redWords("lbRunStatus");
    room->addWidget(lbRunStatus);
    top->addWidget(FRunWords);
    FSilenceTimer = new QTimer(this);
    FSilenceTimer->setInterval(250);
    connect(FSilenceTimer, &QTimer::timeout, this, &TTimerWindow::NameSilence);

    BtnStart = new QPushButton(FMUI.Text.value(6));
    BtnStart->setObjectName(QStringLiteral("BtnStart"));
    top->addWidget(BtnStart);
    pbMain = new QProgressBar;
    pbMain->setObjectName(QStringLiteral("pbMain"));
    pbMain->setFormat(QStringLiteral("%p%"));
    pbMain->setRange(0, 100);
    pbMain->setValue(0);
    top->addWidget(pbMain);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnStart, &QPushButton::clicked, this, &TTimerWindow::BtnStartClick);
}

TTimerWindow::~TTimerWindow()
{
    StopReader();
}

qint64 TTimerWindow::DeviceTimeMs(int index, quint16 period)
{
    if (period == 0 || index <= 0)
        return 0;
    // Single precision and truncation at each step, as the device time has always been shown.
    const float t = float(index) / float(period);
    const float h = std::floor(t / 3600.0f);
    const float m = std::floor((t - 3600.0f * h) / 60.0f);
    const float s = std::floor(t - 3600.0f * h - 60.0f * m);
    const float ms = std::floor((t - 3600.0f * h - 60.0f * m - s) * 1000.0f);
    return qint64(h) * 3600000 + qint64(m) * 60000 + qint64(s) * 1000 + qint64(ms);
}

QString TTimerWindow::TimeText(qint64 ms)
{
    const qint64 h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60, z = ms % 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'))
        .arg(z, 3, 10, QLatin1Char('0'));
}

void TTimerWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous() && cbCOMPort->count() == 0) {
        cbCOMPort->addItems(TVistrelCOM::GetSystemCOMList(QStringLiteral("COM")));
        const int at = cbCOMPort->findText(SerialName);
        cbCOMPort->setCurrentIndex(at >= 0 ? at : (cbCOMPort->count() > 0 ? 0 : -1));
    }
    QDialog::showEvent(event);
}

void TTimerWindow::BtnStartClick()
{
    if (IsStarted) {
        // The button comes back when the reader has ended, so no second run can overlap it. A
        // run still in its start's tries or its alignment ends as one with samples does.
        FThread->Terminate();
        IsStarted = false;
        BtnStart->setEnabled(false);
        return;
    }
    if (FThread || FBlockReader.Running())
        return;
    // The last run's words go, their room only with this run's end: Stop comes where Start was.
    if (lbRunEnd->isVisible())
        lbRunEnd->setFixedHeight(lbRunEnd->height());
    lbRunEnd->clear();
    // The last run's rates stand for it, not for the run now starting.
    Label7->setText(kZeroRate);
    Label8->setText(kZeroRate);
    // The block is read on a thread of its own: the window goes on painting and telling what
    // it does while the device is asked, and a silent one is given up after BlockAnswerWaitMs.
    auto read = std::make_shared<BlockRead>();
    read->Port = QStringLiteral("\\\\.\\") + cbCOMPort->currentText().trimmed();
    read->Rate = SerialRate;
    read->WaitMs = BlockAnswerWaitMs(SerialRate);
    FAlignmentText = Label6->text();
    const QString portName = TVistrelCOM::SystemPortName(read->Port);
    ShowInRoom(Label6, FRunWords, tr("Reading the device on %1 at %2 baud. Please wait!").arg(portName).arg(SerialRate),
               portName);
    Label6->show();
    BtnStart->setEnabled(false);
    FBlockReader.Start(
        [read] {
            {
                const TVistrelCOM probe(read->Port, read->Rate, false);
                read->OpenError = probe.OpenError();
            }
            read->Ok = read->OpenError.isEmpty()
                       && ReadPrmDataAndDevInfoWithin(read->Port, read->Rate, read->Prm, read->WaitMs);
            // The read tells only that it failed. A port that opened for it and no longer opens
            // closed under it (the device pulled): that, not a silent device, is the cause.
            if (!read->Ok && read->OpenError.isEmpty() && !QThread::currentThread()->isInterruptionRequested()) {
                const TVistrelCOM again(read->Port, read->Rate, false);
                read->ClosedError = again.OpenError();
            }
        },
        [this, read] { BlockReadDone(*read); });
}

void TTimerWindow::BlockReadDone(const BlockRead &read)
{
    Label6->hide();
    ShowInRoom(Label6, FRunWords, FAlignmentText, QString());
    BtnStart->setEnabled(true);
    if (!read.Ok) {
        SayRunEnd(QString());
        // The failure box is this window's: the device dialog stays hidden.
        const QString why =
            !read.ClosedError.isEmpty()
                ? tr("the line closed while its parameter block was read: %1.").arg(read.ClosedError)
                : tr("its parameter block did not come within %1 s (the time the block takes on the line at "
                     "this rate and %2 output periods at the slowest rate, %3 sample a second).")
                      .arg(double(read.WaitMs) / 1000.0, 0, 'f', 1)
                      .arg(kBlockAnswerPeriods)
                      .arg(1000 / kSlowestOutputPeriodMs);
        AccuracyPrompts::ShowBox(this, QMessageBox::Critical, windowTitle(),
                                 TFDeviceProperties::ReadFailureText(read.Port, read.Rate, read.OpenError, why));
        return;
    }
    FDeviceProperties->TakeRecord(read.Prm);
    StartRun(read.Port);
}

void TTimerWindow::StartRun(const QString &port)
{
    FRunPrm = FDeviceProperties->CurrPrmData;
    FPeriod = FRunPrm.Params.Period;
    if (FPeriod == 0) {
        SayRunEnd(QString());
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(),
                                 tr("The device's output rate (Period) is 0: there is nothing to time."));
        return;
    }
    const int seconds = int(std::lround(seAccumulationTime->time().msecsSinceStartOfDay() / 1000.0));
    const int n = seconds * int(FPeriod);

    // The reader counts its samples against n: the window needs only each one's index.
    auto *reader = new TVistrelShtatThread(this);
    reader->PrmData = &FRunPrm;
    reader->SerialName = port;
    reader->SerialRate = SerialRate;
    reader->SampleLimit = n;
    // A reader let go leaves its queued signals behind it: each carries the reader it came
    // from, null once that is gone, so none of them acts on the window after it (see
    // TVistrelShtatThread::IsHeld).
    const QPointer<TVistrelShtatThread> from(reader);
    connect(reader, &TVistrelShtatThread::outputStarted, this, [this, from](int) {
        if (TVistrelShtatThread::IsHeld(from, FThread))
            FHearing.OutputStarted();
    });
    connect(reader, &TVistrelShtatThread::alignmentReceived, this, [this, from](int) {
        if (TVistrelShtatThread::IsHeld(from, FThread))
            FHearing.Heard();
    });
    connect(reader, &TVistrelShtatThread::sampleStored, this, [this, from](int, int index) { SampleStored(from, index); });
    connect(reader, &TVistrelShtatThread::runFinished, this,
            [this, from](int, int count, const QString &error) { RunFinished(from, count, error); });
    FThread = reader;
    FWaitingFirst = true;
    FRealMs = 0;
    FDeviceMs = 0;
    FPlanned = n;
    Label1->setText(kZeroTime);
    Label2->setText(kZeroTime);
    pbMain->setRange(0, qMax(1, n));
    pbMain->setValue(0);
    Label6->show();
    BtnStart->setText(FMUI.Text.value(7));
    BtnStart->setEnabled(true);
    IsStarted = true;
    FRunPlace = TReaderHearing::Place(0, port);
    FHearing.RunStarted();
    FSilenceTimer->start();
    // Low, not idle: an idle thread runs only while nothing else wants the processor, and a
    // reader starved that long lets the port's input queue overflow.
    reader->start(QThread::LowPriority);
}

void TTimerWindow::SampleStored(TVistrelShtatThread *from, int index)
{
    if (!TVistrelShtatThread::IsHeld(from, FThread))
        return;
    pbMain->setValue(index);
    FHearing.Heard();
    if (FWaitingFirst) {
        FWaitingFirst = false;
        FStartTime.start();
        Label6->hide();
    }
    FDeviceMs = DeviceTimeMs(index, FPeriod);
    FRealMs = FStartTime.elapsed();
    Label1->setText(TimeText(FRealMs));
    Label2->setText(TimeText(FDeviceMs));
}

void TTimerWindow::RunFinished(TVistrelShtatThread *from, int count, const QString &error)
{
    if (!TVistrelShtatThread::IsHeld(from, FThread))
        return;
    FThread->wait();
    FThread->deleteLater();
    FThread = nullptr;
    ClearRunStatus();
    BtnStart->setText(FMUI.Text.value(6));
    IsStarted = false;
    Label6->hide();
    // A run without two samples has no time between them to divide by.
    Label7->setText(FRealMs > 0 ? QString::number(double(FPeriod) * double(FDeviceMs) / double(FRealMs), 'f', 2)
                                : kZeroRate);
    Label8->setText(QString::number(double(FPeriod), 'f', 2));
    pbMain->setValue(0);
    BtnStart->setEnabled(true);
    // The figures stay: they are true for the samples that came, and only those.
    QString note = error;
    if (!error.isEmpty() && count > 0 && count < FPlanned)
        note += QLatin1Char('\n')
                + tr("The test was cut short after %1 of its %2 samples: the times and the rate are for those.")
                      .arg(count)
                      .arg(FPlanned);
    SayRunEnd(note);
    FSoundThread->Play(SOUND_DONE);
    if (!error.isEmpty())
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), error);
}

void TTimerWindow::StopReader()
{
    // A block read under way is asked to end, which it does at once; its result is not
    // wanted any more.
    if (FBlockReader.Running()) {
        FBlockReader.Stop();
        Label6->hide();
        ShowInRoom(Label6, FRunWords, FAlignmentText, QString());
        BtnStart->setEnabled(true);
        SayRunEnd(QString());
    }
    if (!FThread)
        return;
    TVistrelShtatThread *reader = FThread;
    FThread = nullptr;
    reader->disconnect(this);
    reader->Abandon();
    reader->wait();
    delete reader;
    ClearRunStatus();
    SayRunEnd(QString());
    // The run is over: the window is as after any run's end, but nothing is measured of it.
    IsStarted = false;
    FWaitingFirst = false;
    BtnStart->setText(FMUI.Text.value(6));
    BtnStart->setEnabled(true);
    Label6->hide();
    pbMain->setValue(0);
}

void TTimerWindow::NameSilence()
{
    const QString note = FHearing.Silence(FRunPlace, FPeriod, FThread);
    if (note == FNote)
        return;
    FNote = note;
    ShowInRoom(lbRunStatus, FRunWords, note, FRunPlace);
    // Before the first sample the note takes the alignment's place: the device that has not
    // answered or sends nothing whole is not aligning. The label that goes is hidden first: a
    // label shown lays its room out at once, and would share it with one still there.
    const bool aligning = FWaitingFirst && note.isEmpty();
    if (!aligning)
        Label6->hide();
    if (note.isEmpty())
        lbRunStatus->hide();
    Label6->setVisible(aligning);
    lbRunStatus->setVisible(!note.isEmpty());
}

void TTimerWindow::ClearRunStatus()
{
    FSilenceTimer->stop();
    FNote.clear();
    lbRunStatus->clear();
    lbRunStatus->setToolTip(QString());
    lbRunStatus->hide();
}

void TTimerWindow::SayRunEnd(const QString &note)
{
    lbRunEnd->setMinimumHeight(0);
    lbRunEnd->setMaximumHeight(QWIDGETSIZE_MAX);
    lbRunEnd->setText(note);
    lbRunEnd->setVisible(!note.isEmpty());
}

void TTimerWindow::closeEvent(QCloseEvent *event)
{
    StopReader();
    QDialog::closeEvent(event);
}

void TTimerWindow::reject()
{
    StopReader();
    QDialog::reject();
}
