// The accuracy test window: its controls, the test set-up handlers, the runs and the reload.
// The arithmetic lives in TAccuracyStore, the file records in TAccuracyResultsFile.
#include "plugins/accuracy/tangleswindow.h"

#include "plot/vistrelplot.h"
#include "plugins/accuracy/accuracyfilenames.h"
#include "plugins/accuracy/accuracyprompts.h"
#include "plugins/accuracy/readoutpanelib.h"
#include "plugins/accuracy/taccuracyresultsfile.h"
#include "plugins/accuracy/tanglesdialog.h"
#include "plugins/accuracy/tfdeviceproperties.h"
#include "plugins/accuracy/tftermosettings.h"
#include "plugins/accuracy/tlumicamcamera.h"
#include "plugins/accuracy/tlumicampreview.h"
#include "plugins/accuracy/tsoundthread.h"
#include "plugins/accuracy/ttheodolitesettings.h"
#include "plugins/accuracy/ttiltertable.h"
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"
#include "protocol/programtypecodes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSerialPort>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cstring>
#include <memory>

namespace {

const QColor kSeriesColours[4] = {QColor(0, 186, 145), Qt::blue, Qt::red, QColor(116, 159, 0)};

QFont boldTimes()
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    return f;
}

void setFontColour(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

QToolButton *speedButton(const QString &text)
{
    auto *b = new QToolButton;
    b->setText(text);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setFont(boldTimes());
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

VistrelPlot *chart(bool legend)
{
    auto *plot = new VistrelPlot;
    plot->setBackgroundColor(Qt::white);
    plot->setForegroundColor(Qt::black);
    plot->setDrawingMode(VistrelPlot::DrawSegmentsAndPoints);
    plot->setLegendVisible(legend);
    return plot;
}

// Only what a number of degrees can be typed with: digits, "-" and ".".
class AngleValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('.'))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

TAnglesWindow::TAnglesWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    std::memset(FBegSets, 0, sizeof FBegSets);
    std::memset(static_cast<void *>(FRunPrm), 0, sizeof FRunPrm);
    setWindowTitle(FMUI.Text.value(299));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(794, 584);
    FSoundThread = new TSoundThread(TSoundThread::DefaultSoundDir(), this);
    FDeviceProperties = new TFDeviceProperties(this);
    FTermoSettings = new TFTermoSettings(this);
    FAnglesDialog = new TAnglesDialog(this);
    FTheodoliteSettings = new TTheodoliteSettings(this);
    BuildControls();
    SetDataPath(GetDataFolder());
    FAnglesDialog->timekalibr->setValue(20);
    FCamera = new TLumicamCamera(this);
    FSilenceTimer = new QTimer(this);
    FSilenceTimer->setInterval(250);
    connect(FSilenceTimer, &QTimer::timeout, this, &TAnglesWindow::NameSilentDevices);
}

TAnglesWindow::~TAnglesWindow()
{
    StopReaders();
    delete FCamera;
}

void TAnglesWindow::SetDataPath(const QString &path)
{
    FDataPath = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    FTempFilename = AccuracyFileNames::ResultsFileName(FDataPath, QDateTime::currentDateTime());
}

void TAnglesWindow::BuildControls()
{
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    // Devices.
    auto *left = new QVBoxLayout;
    AccuracyType = new QComboBox;
    AccuracyType->setObjectName(QStringLiteral("AccuracyType"));
    AccuracyType->addItems({FMUI.Text.value(29), FMUI.Text.value(30), FMUI.Text.value(31)});
    btnTheodolite = new QPushButton(FMUI.Text.value(687));
    KRYProperties = new QPushButton(FMUI.Text.value(179));
    left->addWidget(AccuracyType);
    left->addWidget(btnTheodolite);
    left->addWidget(KRYProperties);
    FDeviceGroup = new QButtonGroup(this);
    for (int d = 0; d < TAccuracyStore::kDevices; ++d) {
        QToolButton *b = speedButton(d == 0 ? FMUI.Text.value(293) : QString());
        b->setObjectName(QStringLiteral("KRY%1").arg(d + 1, 2, 10, QLatin1Char('0')));
        FDeviceGroup->addButton(b, d);
        mas_name_KRY << b;
        left->addWidget(b);
        b->setVisible(d == 0);
    }
    left->addStretch();
    for (int i = 0; i < left->count(); ++i)
        if (QWidget *w = left->itemAt(i)->widget())
            w->setFixedWidth(84);
    root->addLayout(left);

    // Checking points.
    auto *points = new QVBoxLayout;
    AccPropert = new QPushButton(FMUI.Text.value(227));
    points->addWidget(AccPropert);
    FPointGroup = new QButtonGroup(this);
    for (int p = 0; p < TAccuracyStore::kPoints; ++p) {
        QToolButton *b = speedButton(QString());
        b->setObjectName(QStringLiteral("Acc%1").arg(p, 2, 10, QLatin1Char('0')));
        FPointGroup->addButton(b, p);
        masPosAngles << b;
        points->addWidget(b);
    }
    points->addStretch();
    for (int i = 0; i < points->count(); ++i)
        if (QWidget *w = points->itemAt(i)->widget())
            w->setFixedWidth(70);
    root->addLayout(points);

    // Charts, tilter and figures.
    auto *centre = new QVBoxLayout;
    PCAccuracy = new QTabWidget;
    Chart1 = chart(true);
    Chart4 = chart(true);
    Chart5 = chart(true);
    Chart3 = chart(false);
    Chart2 = chart(true);
    Chart6 = chart(true);
    Chart3->setUpdateMode(VistrelPlot::UpdateOnTimer);
    Chart3->setDrawingMode(VistrelPlot::DrawSegments);
    VistrelPlot *charts[6] = {Chart1, Chart4, Chart5, Chart3, Chart2, Chart6};
    for (int i = 0; i < 6; ++i) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(2, 2, 2, 2);
        auto *title = new QLabel;
        title->setAlignment(Qt::AlignCenter);
        title->setFont(boldTimes());
        FPageTitles << title;
        v->addWidget(title);
        if (i == 3) {
            lbInitAlign = new QLabel(FMUI.Text.value(42) + QStringLiteral(". ") + FMUI.Text.value(123));
            QFont f = boldTimes();
            f.setPointSize(14);
            lbInitAlign->setFont(f);
            setFontColour(lbInitAlign, Qt::red);
            lbInitAlign->setAlignment(Qt::AlignCenter);
            lbInitAlign->hide();
            v->addWidget(lbInitAlign);
        }
        v->addWidget(charts[i], 1);
        PCAccuracy->addTab(page, QString());
    }
    PCAccuracy->setObjectName(QStringLiteral("PCAccuracy"));
    centre->addWidget(PCAccuracy, 1);

    auto *bottom = new QHBoxLayout;
    auto *thermo = new QVBoxLayout;
    Temper_clb_CB = new QCheckBox(FMUI.Text.value(229));
    TempSettings = new QPushButton(FMUI.Text.value(228));
    TempSettings->setEnabled(false);
    thermo->addWidget(Temper_clb_CB);
    thermo->addWidget(TempSettings);
    // Two by two: in a row the four would widen the bottom row past the window's fixed width
    // when they come, and cut the figures at its right edge.
    auto *tempGrid = new QGridLayout;
    FTemperGroup = new QButtonGroup(this);
    const char *temps[4] = {"+25", "-40", "+70", "+25"};
    for (int t = 0; t < 4; ++t) {
        QToolButton *b = speedButton(QLatin1String(temps[t]));
        b->setObjectName(QStringLiteral("TermoPointSB%1").arg(t + 1));
        FTemperGroup->addButton(b, t);
        Mas_TermoSB << b;
        tempGrid->addWidget(b, t / 2, t % 2);
        b->hide();
    }
    thermo->addLayout(tempGrid);
    bReadoutpane = new QPushButton(FMUI.Text.value(305));
    bReadoutpane->hide();
    thermo->addWidget(bReadoutpane);
    bottom->addLayout(thermo);

    auto *tilter = new QGridLayout;
    tilter->addWidget(new QLabel(FMUI.Text.value(234)), 0, 0);
    rbC00 = new QRadioButton(FMUI.Text.value(235));
    rbC01 = new QRadioButton(FMUI.Text.value(236) + QLatin1Char(':'));
    QString manual = FMUI.Text.value(237);
    manual.chop(1);
    rbC02 = new QRadioButton(manual + QLatin1Char(' ') + FMUI.Text.value(59) + QStringLiteral("):"));
    rbC00->setChecked(true);
    tilter->addWidget(rbC00, 1, 0);
    tilter->addWidget(rbC01, 2, 0);
    tilter->addWidget(rbC02, 3, 0);
    se01 = new QSpinBox;
    se01->setRange(1, TTilterTable::kTilters);
    se02 = new QSpinBox;
    se02->setRange(1, 4);
    se01->setEnabled(false);
    se02->setEnabled(false);
    se01->setMaximumWidth(44);
    se02->setMaximumWidth(44);
    tilter->addWidget(new QLabel(FMUI.Text.value(234) + QStringLiteral(" \u2116")), 1, 1);
    tilter->addWidget(se01, 1, 2);
    tilter->addWidget(new QLabel(FMUI.Text.value(238)), 2, 1);
    tilter->addWidget(se02, 2, 2);
    psi = new QLineEdit(QStringLiteral("0.000"));
    teta = new QLineEdit(QStringLiteral("0.000"));
    gamma = new QLineEdit(QStringLiteral("0.000"));
    const QString greek[3] = {QStringLiteral("\u03c8"), QStringLiteral("\u03b8"), QStringLiteral("\u03b3")};
    QLineEdit *edits[3] = {psi, teta, gamma};
    for (int i = 0; i < 3; ++i) {
        edits[i]->setEnabled(false);
        edits[i]->setValidator(new AngleValidator(edits[i]));
        edits[i]->setMaximumWidth(46);
    }
    auto *angleRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        angleRow->addWidget(new QLabel(greek[i]));
        angleRow->addWidget(edits[i]);
    }
    tilter->addLayout(angleRow, 4, 0, 1, 3);
    bottom->addLayout(tilter);

    gbErrors = new QGroupBox;
    auto *errors = new QGridLayout(gbErrors);
    auto *label6 = new QLabel(FMUI.Text.value(157));
    errors->addWidget(label6, 0, 0, 1, 2);
    VistrelMinMax = new QLineEdit(QStringLiteral(" -0.000..+0.000 (+/-0.000)"));
    VistrelRMS = new QLineEdit(QStringLiteral(" 0.00"));
    VistrelSTD = new QLineEdit(QStringLiteral(" 0.000"));
    const QString labels[3] = {FMUI.Text.value(231), FMUI.Text.value(232),
                               FMUI.Text.value(233) + QLatin1Char(' ') + FMUI.Text.value(215) + QLatin1Char(' ')
                                   + FMUI.Text.value(59)};
    QLineEdit *figures[3] = {VistrelMinMax, VistrelRMS, VistrelSTD};
    for (int i = 0; i < 3; ++i) {
        figures[i]->setReadOnly(true);
        setFontColour(figures[i], Qt::red);
        auto *label = new QLabel(labels[i]);
        // The longest caption may take two lines, leaving the width to the figures.
        label->setWordWrap(true);
        errors->addWidget(label, i + 1, 0);
        errors->addWidget(figures[i], i + 1, 1);
    }
    // As wide as the widest figures it shows at the window's font: errors and half ranges of
    // three whole digits with their signs (a device's own mean pitch less the reference reaches
    // past 400 degrees), and the fresh window's "+" (wider than "-" in most fonts); the frame and
    // margins as the line edit counts them. Anything wider is shown from its start
    // (RecalculateResults), cut at its right end, never its sign. The box is not in the window
    // yet, so the window's font measures.
    const QFontMetrics fm = fontMetrics();
    int textWidth = 0;
    for (const char *widest : {" -000.000..-000.000 (+/-000.000)", " +000.000..+000.000 (+/-000.000)"})
        textWidth = qMax(textWidth, fm.horizontalAdvance(QLatin1String(widest)));
    QStyleOptionFrame frame;
    frame.initFrom(VistrelMinMax);
    frame.lineWidth = VistrelMinMax->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, VistrelMinMax);
    // QLineEdit keeps 2 pixels each side of its text.
    const QSize contents(textWidth + 2 * 2, fm.height());
    VistrelMinMax->setMinimumWidth(
        VistrelMinMax->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, contents, VistrelMinMax).width());
    bottom->addWidget(gbErrors, 1);

    auto *buttons = new QHBoxLayout;
    btnAcc = new QPushButton(FMUI.Text.value(102));
    btnStopAcc = new QPushButton(FMUI.Text.value(103));
    btnLoad = new QPushButton(FMUI.Text.value(230));
    for (QPushButton *b : {btnAcc, btnStopAcc, btnLoad}) {
        b->setEnabled(false);
        b->setFont(boldTimes());
        buttons->addWidget(b);
    }
    // The run's words come and go while the operator's pointer may be on Stop: they take their
    // room from the charts above them, so no control below moves as they show, grow or go.
    lbRunStatus = new QLabel;
    lbRunStatus->setObjectName(QStringLiteral("lbRunStatus"));
    lbRunStatus->setWordWrap(true);
    setFontColour(lbRunStatus, Qt::red);
    lbRunStatus->hide();
    centre->addWidget(lbRunStatus);
    centre->addLayout(bottom);
    centre->addLayout(buttons);

    pbMain = new QProgressBar;
    pbMain->setRange(0, 100);
    pbMain->setValue(0);
    pbMain->setFormat(QStringLiteral("%p%"));
    pbMain->installEventFilter(this);
    centre->addWidget(pbMain);
    root->addLayout(centre, 1);

    connect(AccuracyType, qOverload<int>(&QComboBox::activated), this, &TAnglesWindow::AccuracyTypeChange);
    connect(btnTheodolite, &QPushButton::clicked, this, &TAnglesWindow::btnTheodoliteClick);
    connect(KRYProperties, &QPushButton::clicked, this, &TAnglesWindow::KRYPropertiesClick);
    connect(AccPropert, &QPushButton::clicked, this, &TAnglesWindow::AccPropertClick);
    connect(FDeviceGroup, &QButtonGroup::idClicked, this, &TAnglesWindow::KRY01Click);
    connect(FPointGroup, &QButtonGroup::idClicked, this, &TAnglesWindow::Acc00Click);
    connect(FTemperGroup, &QButtonGroup::idClicked, this, &TAnglesWindow::TermoPointSB1Click);
    connect(Temper_clb_CB, &QCheckBox::clicked, this, &TAnglesWindow::Temper_clb_CBClick);
    connect(TempSettings, &QPushButton::clicked, this, &TAnglesWindow::TempSettingsClick);
    connect(bReadoutpane, &QPushButton::clicked, this, &TAnglesWindow::bReadoutpaneClick);
    for (QRadioButton *r : {rbC00, rbC01, rbC02})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbC00Click();
        });
    connect(se01, qOverload<int>(&QSpinBox::valueChanged), this, &TAnglesWindow::se01Change);
    connect(se02, qOverload<int>(&QSpinBox::valueChanged), this, &TAnglesWindow::se02Change);
    for (QLineEdit *e : edits)
        connect(e, &QLineEdit::textChanged, this, &TAnglesWindow::psiChange);
    connect(btnAcc, &QPushButton::clicked, this, &TAnglesWindow::btnAccClick);
    connect(btnStopAcc, &QPushButton::clicked, this, &TAnglesWindow::btnStopAccClick);
    connect(btnLoad, &QPushButton::clicked, this, &TAnglesWindow::btnLoadClick);
}

// --- helpers --------------------------------------------------------------------------------

int TAnglesWindow::DeviceNum() const
{
    return qBound(1, FDeviceProperties->DeviceNum->value(), int(TAccuracyStore::kDevices));
}

QString TAnglesWindow::DeviceName(int d) const
{
    return mas_name_KRY[d]->text();
}

QString TAnglesWindow::TypeName() const
{
    return FMUI.Text.value(28 + Store.TypeIndex() + 1);
}

bool TAnglesWindow::FirstDeviceNamed() const
{
    return mas_name_KRY[0]->text() != FMUI.Text.value(293);
}

int TAnglesWindow::RunningReaders() const
{
    int n = 0;
    for (const auto &t : FThreads)
        n += t ? 1 : 0;
    return n;
}

void TAnglesWindow::PressPoint(int p)
{
    masPosAngles[p]->setChecked(true);
    Acc00Click(p);
}

void TAnglesWindow::PressDevice(int d)
{
    mas_name_KRY[d]->setChecked(true);
    KRY01Click(d);
}

void TAnglesWindow::PressTemper(int t)
{
    Mas_TermoSB[t]->setChecked(true);
    TermoPointSB1Click(t);
}

void TAnglesWindow::SetChartCaptions()
{
    const int type = Store.TypeIndex();
    const QString deg = QLatin1Char(' ') + FMUI.Text.value(59);
    FPageTitles[0]->setText(FMUI.Text.value(239 + type) + deg);
    FPageTitles[1]->setText(FMUI.Text.value(type == 1 ? 31 : 30) + deg);
    FPageTitles[2]->setText(FMUI.Text.value(type == 0 ? 31 : 29) + deg);
    QString current = FMUI.Text.value(242) + QLatin1Char(' ') + TypeName() + deg;
    if (FirstDeviceNamed())
        current += QStringLiteral(" (") + DeviceName(0) + QLatin1Char(')');
    FPageTitles[3]->setText(current);
    FPageTitles[5]->setText(QStringLiteral("Heading Error Wo Inclination (deg)"));
    for (int i = 0; i < 6; ++i)
        PCAccuracy->setTabText(i, FPageTitles[i]->text());
}

// --- window life ----------------------------------------------------------------------------

void TAnglesWindow::showEvent(QShowEvent *event)
{
    FDeviceProperties->ProgramType = ProgramType;
    FAnglesDialog->ProgramType = ProgramType;
    FTheodoliteSettings->ProgramType = ProgramType;
    if (ProgramType == ptIMU && AccuracyType->count() == 3)
        AccuracyType->removeItem(0);
    AccuracyType->setCurrentIndex(0);
    AccuracyTypeChange();
    ResetPosCounter = true;
    AccuracyType->setEnabled(true);
    FAnglesDialog->SetTempSensor(ProgramType == ptIMU ? 3 : 6);
    Store.LoadDefaultCheckingPoints();
    PressPoint(0);
    PressTemper(0);
    for (QToolButton *b : Mas_TermoSB)
        b->hide();
    Store.ResetResults(ResetPosCounter);
    ShowCheckingPoints();
    PCAccuracy->setCurrentIndex(0);
    Chart3->removeLines();
    RecalculateResults();
    QDialog::showEvent(event);
}

void TAnglesWindow::closeEvent(QCloseEvent *event)
{
    // The close box: the readers end before anything of the window goes; the snapshots are
    // taken by reject(), which the dialog's close runs.
    StopReaders();
    QDialog::closeEvent(event);
}

void TAnglesWindow::reject()
{
    StopReaders();
    WriteUnwrittenRecords();
    if (isVisible())
        SaveSnapshots();
    QDialog::reject();
}

QStringList TAnglesWindow::SaveSnapshots()
{
    QStringList written, failed;
    if (!FirstDeviceNamed())
        return written;
    ForceFolder(FDataPath);
    const int type = Store.TypeIndex();
    const QString own = QStringLiteral("HPR").mid(type, 1);
    for (int d = 0; d < DeviceNum(); ++d) {
        PressDevice(d);
        const QString base = AccuracyFileNames::SnapshotBase(FDataPath, DeviceName(d), QDateTime::currentDateTime());
        QVector<QPair<int, QString>> pages{{0, own}};
        if (PCAccuracy->isTabVisible(5))
            pages.append({5, QStringLiteral("HwoI")});
        if (type == 1)
            pages.append({1, QStringLiteral("R")});
        else if (type == 2)
            pages.append({1, QStringLiteral("P")});
        for (const auto &page : pages) {
            PCAccuracy->setCurrentIndex(page.first);
            QApplication::processEvents();
            const QImage image = grab().toImage();
            const QString name = AccuracyFileNames::SnapshotFileName(base, page.second);
            // Unbuffered: a full disk fails the picture's writes, not only the close's flush,
            // which the rename into place does not wait for.
            QSaveFile file(name);
            if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && image.save(&file, "JPG") && file.commit())
                written << name;
            else
                failed << name;
        }
    }
    PCAccuracy->setCurrentIndex(0);
    if (!failed.isEmpty())
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(),
                                 tr("Cannot save the chart pictures:\n%1").arg(failed.join(QLatin1Char('\n'))));
    return written;
}

bool TAnglesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pbMain && event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent *>(event)->modifiers() & Qt::ControlModifier)
            FCamera->Preview()->show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- test set-up ----------------------------------------------------------------------------

void TAnglesWindow::AccuracyTypeChange()
{
    int type = AccuracyType->currentIndex() + 1 + (ProgramType == ptIMU ? 1 : 0);
    if (type < 1 || type > 3)
        type = 2;
    Store.ProgSetPoint = quint16(type);
    AccurType = type == 1 ? QStringLiteral("-H") : type == 2 ? QStringLiteral("-P") : QStringLiteral("-R");
    SetChartCaptions();
    PCAccuracy->setTabVisible(2, type == 1);
    FPageTitles[4]->setText(FMUI.Text.value(21) + QLatin1Char(' ') + FMUI.Text.value(22));
    PCAccuracy->setTabText(4, FPageTitles[4]->text());
    gbErrors->setTitle(TypeName());
    FAnglesDialog->SetTempSensor(type == 1 ? 6 : 3);
    Chart3->removeLines();
    Chart3->updatePlot();
    ClearResults();
}

void TAnglesWindow::ClearResults()
{
    Store.ResetResults(ResetPosCounter);
    ShowCheckingPoints();
    RecalculateResults();
    // No point is measured any more: no button may keep the colour of one that is, nor the
    // noise shown that of a cleared run.
    Acc00Click(I_Pos);
}

void TAnglesWindow::KRYPropertiesClick()
{
    for (QToolButton *b : mas_name_KRY)
        b->setText(FMUI.Text.value(293));
    for (int d = 1; d < mas_name_KRY.size(); ++d)
        mas_name_KRY[d]->hide();
    PressDevice(0);
    SetChartCaptions();
    FPageTitles[4]->setText(FMUI.Text.value(21) + QLatin1Char(' ') + FMUI.Text.value(22));
    btnAcc->setEnabled(false);
    btnLoad->setEnabled(false);
    DeviceListClosed(FDeviceProperties->exec() == QDialog::Accepted);
}

void TAnglesWindow::DeviceListClosed(bool accepted)
{
    if (accepted)
        PCAccuracy->setTabVisible(5, FDeviceProperties->cbHCC->isChecked() && Store.ProgSetPoint == 1);
    const int n = DeviceNum();
    for (int d = 0; d < mas_name_KRY.size(); ++d) {
        mas_name_KRY[d]->setText(FDeviceProperties->mas_name_Vistrel[d]->text());
        mas_name_KRY[d]->setVisible(d < n);
    }
    if (FirstDeviceNamed()) {
        btnAcc->setEnabled(true);
        btnLoad->setEnabled(true);
        SetChartCaptions();
        FPageTitles[4]->setText(FMUI.Text.value(21) + QLatin1Char(' ')
                                + FMUI.Text.value(TAccuracyCalibration::From(FDeviceProperties->PrmData[0].Params).SFG != 1
                                                      ? 23 : 22));
        PCAccuracy->setTabText(4, FPageTitles[4]->text());
    }
}

void TAnglesWindow::KRY01Click(int d)
{
    // The button lit is the device shown, during a run too: its figures, charts and tilter
    // controls, and a setting typed goes to it. A run reads none of them until it ends.
    for (QToolButton *b : mas_name_KRY)
        setFontColour(b, b->isChecked() ? Qt::red : Qt::black);
    NextVistrel = true;
    I_Vistrel = quint16(d);
    const qint32 v = Store.ValueCanter[d];
    const int mode = TAccuracyStore::Mode(v);
    (mode == 3 ? rbC02 : mode == 2 ? rbC01 : rbC00)->setChecked(true);
    rbC00Click();
    se01->setValue(TAccuracyStore::Tilter(v));
    se02->setValue(TAccuracyStore::Position(v));
    AnglesMasLogic = true;
    psi->setText(QString::number(Store.CanterAnglesText[0][d], 'g'));
    teta->setText(QString::number(Store.CanterAnglesText[1][d], 'g'));
    gamma->setText(QString::number(Store.CanterAnglesText[2][d], 'g'));
    AnglesMasLogic = false;
    NextVistrel = false;
    ShowCheckingPoints();
    RecalculateResults();
    ShowNoiseStd();
}

void TAnglesWindow::AccPropertClick()
{
    for (QToolButton *b : masPosAngles)
        b->hide();
    FAnglesDialog->ProgSetPoint = Store.ProgSetPoint;
    // A look at the dialog, cancelled, leaves the test as it was: its results, figures and
    // charts are the operator's until other checking points are confirmed.
    if (FAnglesDialog->exec() != QDialog::Accepted) {
        ShowCheckingPoints();
        return;
    }
    TakeDialogCheckingPoints();
    if (FAnglesDialog->SixPointsBtnWasClicked) {
        rbC01->setChecked(true);
        se01->setValue(16);
    }
    ClearResults();
}

void TAnglesWindow::Acc00Click(int p)
{
    for (int i = 0; i < masPosAngles.size(); ++i) {
        QToolButton *b = masPosAngles[i];
        if (b->isChecked()) {
            setFontColour(b, Qt::red);
            I_Pos = quint16(i);
        } else {
            setFontColour(b, Store.PointDone(i, I_Temper) ? Qt::gray : Qt::black);
        }
    }
    Q_UNUSED(p)
    ShowNoiseStd();
}

void TAnglesWindow::Temper_clb_CBClick()
{
    const bool on = Temper_clb_CB->isChecked();
    for (QToolButton *b : Mas_TermoSB)
        b->setVisible(on);
    TempSettings->setEnabled(on);
    bReadoutpane->setVisible(on);
    RecalculateResults();
}

void TAnglesWindow::TempSettingsClick()
{
    if (FTermoSettings->exec() == QDialog::Accepted)
        for (int t = 0; t < 4; ++t)
            Mas_TermoSB[t]->setText(FTermoSettings->MasTempSet[t % 3]->text());
    UpdateSeriesTitles();
}

void TAnglesWindow::TermoPointSB1Click(int t)
{
    for (QToolButton *b : Mas_TermoSB)
        setFontColour(b, b->isChecked() ? Qt::red : Qt::black);
    I_Temper = quint16(t);
    ShowCheckingPoints();
    PressPoint(I_Pos);
    RecalculateResults();
    ShowNoiseStd();
}

void TAnglesWindow::btnTheodoliteClick()
{
    FTheodoliteSettings->move(pos());
    FTheodoliteSettings->exec();
    FTheodoliteSettings->ApplyTo(FTheodoliteData);
}

void TAnglesWindow::bReadoutpaneClick()
{
    RunReadoutpane();
}

void TAnglesWindow::rbC00Click()
{
    const int mode = rbC02->isChecked() ? 3 : rbC01->isChecked() ? 2 : 1;
    se01->setEnabled(mode == 2);
    se02->setEnabled(mode == 2 && TTilterTable::PositionEnabled(se01->value()));
    for (QLineEdit *e : {psi, teta, gamma})
        e->setEnabled(mode == 3);
    if (!NextVistrel) {
        qint32 &v = Store.ValueCanter[I_Vistrel];
        v = mode * 10000 + TAccuracyStore::Tilter(v) * 100 + TAccuracyStore::Position(v);
        if (mode == 1) {
            AnglesMasLogic = true;
            for (QLineEdit *e : {psi, teta, gamma})
                e->setText(QStringLiteral("0.000"));
            AnglesMasLogic = false;
        } else if (mode == 2) {
            SetTableAngles(TAccuracyStore::Tilter(v), TAccuracyStore::Position(v));
        }
    }
    RecalculateResults();
}

void TAnglesWindow::SetTableAngles(int tilter, int position)
{
    if (!TTilterTable::IsTilter(tilter))
        return;
    const TTilterTable::TAngles a = TTilterTable::Entry(tilter, position);
    AnglesMasLogic = true;
    psi->setText(QString::asprintf("%.3f", double(a.psi)));
    teta->setText(QString::asprintf("%.3f", double(a.theta)));
    gamma->setText(QString::asprintf("%.3f", double(a.gamma)));
    AnglesMasLogic = false;
}

void TAnglesWindow::se01Change()
{
    const int tilter = se01->value();
    const int limit = TTilterTable::PositionLimit(tilter);
    se02->setValue(1);
    if (limit > 0)
        se02->setMaximum(limit);
    se02->setEnabled(se01->isEnabled() && TTilterTable::PositionEnabled(tilter));
    if (!NextVistrel) {
        for (int d = 0; d < DeviceNum(); ++d) {
            qint32 &v = Store.ValueCanter[d];
            const int mode = TAccuracyStore::Mode(v);
            v = mode * 10000 + tilter * 100 + TAccuracyStore::Position(v);
            if (mode == 2) {
                const TTilterTable::TAngles a = TTilterTable::Entry(tilter, TAccuracyStore::Position(v));
                Store.CanterAnglesText[0][d] = a.psi;
                Store.CanterAnglesText[1][d] = a.theta;
                Store.CanterAnglesText[2][d] = a.gamma;
            }
        }
        SetTableAngles(tilter, se02->value());
    }
    RecalculateResults();
}

void TAnglesWindow::se02Change()
{
    if (!NextVistrel) {
        qint32 &v = Store.ValueCanter[I_Vistrel];
        v = TAccuracyStore::Mode(v) * 10000 + TAccuracyStore::Tilter(v) * 100 + se02->value();
        SetTableAngles(TAccuracyStore::Tilter(v), se02->value());
        QLineEdit *edits[3] = {psi, teta, gamma};
        for (int i = 0; i < 3; ++i)
            Store.CanterAnglesText[i][I_Vistrel] = edits[i]->text().toFloat();
    }
    RecalculateResults();
}

void TAnglesWindow::psiChange()
{
    if (!AnglesMasLogic) {
        QLineEdit *edits[3] = {psi, teta, gamma};
        for (int i = 0; i < 3; ++i) {
            const QString text = edits[i]->text();
            if (text.isEmpty() || text == QLatin1String("-"))
                continue;
            bool ok = false;
            const float v = text.toFloat(&ok);
            if (!ok) {
                AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(),
                                         tr("'%1' is not a valid floating point value").arg(text));
                return;
            }
            Store.CanterAnglesText[i][I_Vistrel] = v;
        }
    }
    RecalculateResults();
}

// --- checking points ------------------------------------------------------------------------

void TAnglesWindow::TakeDialogCheckingPoints()
{
    const int type = Store.TypeIndex();
    for (int p = 0; p < TAccuracyStore::kPoints; ++p) {
        const float a = FAnglesDialog->BasicAccurAngles[type][p];
        const bool used = a != TAccuracyStore::kUnused;
        Store.AccuracyCheckingRefAngles[type][p] = used ? a : 0.0f;
        Store.AccuracyCheckingRefAnglesState[type][p] = used;
    }
}

void TAnglesWindow::ShowCheckingPoints()
{
    // Each point shows the reference its results at the selected temperature point were
    // measured against, its own angle where it has none there.
    for (int p = 0; p < TAccuracyStore::kPoints; ++p) {
        masPosAngles[p]->setText(Store.PointCaption(p, I_Temper, I_Vistrel));
        masPosAngles[p]->setVisible(Store.PointInUse(p));
    }
}

void TAnglesWindow::UpdateSeriesTitles()
{
    RecalculateResults();
}

void TAnglesWindow::ShowNoiseStd()
{
    VistrelSTD->setText(Store.NoiseStdText(I_Pos, I_Temper, I_Vistrel));
    VistrelSTD->setCursorPosition(0);
}

void TAnglesWindow::RecalculateResults()
{
    if (!Chart1)
        return;
    TAccuracyStore::TRecalcInput in;
    in.Device = I_Vistrel;
    in.Prm = &FDeviceProperties->PrmData[I_Vistrel];
    in.ExtMC = FDeviceProperties->CurrPrmData.Params.Ext_MC != 0;
    in.CoilController = FDeviceProperties->cbHCC->isChecked();
    in.ThermoAccuracy = Temper_clb_CB->isChecked();
    in.NumOfTD = FAnglesDialog->TempSensor() + 1;
    const TAccuracyStore::TRecalcOutput out = Store.RecalculateResults(in);
    for (int i = 3; i <= 8; ++i)
        FDeviceProperties->Termonominal[i] = out.Termonominal[i];
    struct {
        VistrelPlot *plot;
        const QVector<QPointF> *series;
    } charts[5] = {{Chart1, out.Chart1}, {Chart2, out.Chart2}, {Chart4, out.Chart4}, {Chart5, out.Chart5},
                   {Chart6, out.Chart6}};
    // A point whose run was cut short stands beside whole ones on the charts: each says so.
    QStringList cut;
    for (const TAccuracyStore::TRecalcOutput::TCut &c : out.Cut)
        cut << tr("The point %1 at %2 was cut short: it stands for %3 of its %4 samples.")
                   .arg(Store.PointCaption(c.Point, c.Temper, I_Vistrel), Mas_TermoSB[c.Temper]->text())
                   .arg(c.Samples.Got)
                   .arg(c.Samples.Planned);
    for (auto &c : charts) {
        c.plot->setNotice(cut.join(QLatin1Char('\n')));
        c.plot->removeLines();
        for (int t = 0; t < 4; ++t) {
            // A temperature point without results has no line: its legend row would show a mean
            // and a spread of 0 for what was never measured.
            c.plot->addLine(Mas_TermoSB[t]->text(), kSeriesColours[t], !c.series[t].isEmpty(), 3);
            for (const QPointF &pt : c.series[t])
                c.plot->addPoint(t, pt);
        }
        c.plot->updatePlot();
    }
    // A text wider than its box shows its start: setText leaves the cursor at the end, which
    // would scroll the sign out of sight.
    for (const auto &[box, text] : {std::pair{VistrelMinMax, out.MinMax}, std::pair{VistrelRMS, out.RMS}}) {
        box->setText(text);
        box->setCursorPosition(0);
    }
}

// --- runs -----------------------------------------------------------------------------------

void TAnglesWindow::EnableSetUp(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(AccuracyType), static_cast<QWidget *>(KRYProperties),
                       static_cast<QWidget *>(AccPropert), static_cast<QWidget *>(Temper_clb_CB),
                       static_cast<QWidget *>(btnAcc), static_cast<QWidget *>(btnLoad)})
        w->setEnabled(on);
    TempSettings->setEnabled(on && Temper_clb_CB->isChecked());
}

void TAnglesWindow::ShowRunStatus(const QString &text)
{
    lbRunStatus->setText(text);
    lbRunStatus->setVisible(!text.isEmpty());
}

void TAnglesWindow::btnAccClick()
{
    if (is_run || FCoilRead.Running())
        return;
    if (!FDeviceProperties->cbHCC->isChecked()) {
        StartReaders();
        return;
    }
    repaint();
    if (!IsStarted)
        PressPoint(0);
    bool ok = false;
    const int baud = FDeviceProperties->BaudHCC->currentText().toInt(&ok);
    auto field = std::make_shared<CoilField>();
    field->Port = QStringLiteral("\\\\.\\") + FDeviceProperties->ComHCC->currentText();
    field->Rate = ok ? quint32(baud) : quint32(-1);
    // The angle in single precision, as the controller has always been driven.
    field->Commands = TFDeviceProperties::HelmholtsCoilsCommands(double(float(Store.PointAngle(I_Pos))));
    // The commands and their pauses take a second and a half, and a port that takes no bytes
    // a second a byte: the window goes on answering meanwhile, with nothing it could change.
    EnableSetUp(false);
    ShowRunStatus(tr("Setting the coil field for %1 on %2 ...")
                      .arg(Store.PointCaption(I_Pos), TVistrelCOM::SystemPortName(field->Port)));
    FCoilRead.Start(
        [field] {
            std::unique_ptr<QSerialPort> com(TVistrelCOM::InitCom(field->Port, field->Rate, false, &field->OpenError));
            if (!com)
                return;
            for (const QString &command : field->Commands)
                if (!TFDeviceProperties::WriteHelmholtsCoils(com.get(), command, &field->WriteError))
                    return;
            com.reset();
            PauseFor(500);
            field->Ok = true;
        },
        [this, field] { CoilFieldSet(*field); });
}

void TAnglesWindow::CoilFieldSet(const CoilField &field)
{
    ShowRunStatus(QString());
    if (field.Ok) {
        StartReaders();
        return;
    }
    EnableSetUp(true);
    IsStarted = false;
    AccuracyPrompts::ShowBox(this, QMessageBox::Critical, windowTitle(),
                             field.OpenError.isEmpty()
                                 ? FMUI.Text.value(132) + QLatin1Char('\n') + field.WriteError
                                 : TFDeviceProperties::ReadFailureText(field.Port, field.Rate, field.OpenError, QString()));
}

void TAnglesWindow::StartReaders()
{
    const int n = DeviceNum();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            const qint32 va = Store.ValueCanter[a], vb = Store.ValueCanter[b];
            if (TAccuracyStore::Mode(va) == 2 && TAccuracyStore::Mode(vb) == 2 && va == vb) {
                EnableSetUp(true);
                AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), FMUI.Text.value(291));
                IsStarted = false;
                return;
            }
        }

    is_run = true;
    EnableSetUp(false);
    btnStopAcc->setEnabled(true);
    FCamera->StartCameraPreview();
    // The operator sees the run's state at once; painting it, not handling the event queue,
    // keeps this click whole: a Stop click, a close or a reader's end that came in the middle
    // of it would act on a run half started (a reader that failed at once would end the run
    // before the theodolite query and the run page that follow below).
    repaint();

    CntThread = 0;
    FRunDevices = n;
    FRunReference.reset();
    FWriteFailureTold = false;
    FRunMessages.clear();
    ForceFolder(FDataPath);
    const QTime now = QTime::currentTime();
    QStringList runFiles;
    for (int k = 0; k < n; ++k) {
        FRunPrm[k] = FDeviceProperties->PrmData[k];
        Timer = quint32(FAnglesDialog->timekalibr->value()) * FRunPrm[k].Params.Period;
        if (k == n - 1) {
            Chart3->removeLines();
            Chart3->addLine(TypeName(), Qt::red, true, 2);
            Chart3->setMaxPointCount(0);
            pbMain->setRange(0, qMax<int>(1, int(qMin<quint32>(Timer, quint32(INT_MAX)))));
            pbMain->setValue(0);
        }
        // A device whose rate is 0 still gets one column, so that its reader has somewhere to
        // write; it delivers at most that.
        const int columns = int(qBound<quint32>(1, Timer, 10000000));
        FData[k] = TSmallintMatrix(TVistrelShtatThread::kDataRows, QVector<qint16>(columns, 0));
        FDelivered[k] = 0;
        FHearing[k].RunStarted();
        FEndedEarly[k].clear();
        auto *reader = new TVistrelShtatThread(this);
        reader->PrmData = &FRunPrm[k];
        reader->Begset = &FBegSets[k];
        reader->Data = &FData[k];
        reader->SerialName = FDeviceProperties->mas_ComPort_all[k].Port;
        reader->SerialRate = FDeviceProperties->mas_ComPort_all[k].Rate;
        reader->UserId = k;
        // Devices of one name (two units left with a default name) each keep their recording.
        // It is named by the point's own angle, the one the run is started for: the button may
        // show an earlier run's reading there.
        reader->WriteFilename = AccuracyFileNames::RunFileName(FDataPath, DeviceName(k), AccurType,
                                                               Store.PointCaption(I_Pos), Mas_TermoSB[I_Temper]->text(),
                                                               now, runFiles);
        runFiles << reader->WriteFilename;
        reader->WriteToFile = true;
        // A reader let go leaves its queued signals behind it: each carries the reader it came
        // from, null once that is gone, so none of them acts on the window after it (see
        // TVistrelShtatThread::IsHeld).
        const QPointer<TVistrelShtatThread> from(reader);
        connect(reader, &TVistrelShtatThread::outputStarted, this,
                [this, from](int userId) { OutputStarted(from, userId); });
        connect(reader, &TVistrelShtatThread::alignmentReceived, this,
                [this, from](int userId) { AlignmentReceived(from, userId); });
        connect(reader, &TVistrelShtatThread::sampleStored, this,
                [this, from](int userId, int index) { SampleStored(from, userId, index); });
        connect(reader, &TVistrelShtatThread::runFinished, this,
                [this, from](int userId, int count, const QString &error) { RunFinished(from, userId, count, error); });
        FThreads[k] = reader;
        reader->start(QThread::LowPriority);
        repaint();
    }
    FTheodoliteData.StartQuery();
    PCAccuracy->setCurrentIndex(3);
    lbInitAlign->show();
    FSilenceTimer->start();
}

void TAnglesWindow::Heard(int device)
{
    FHearing[device].Heard();
}

void TAnglesWindow::OutputStarted(TVistrelShtatThread *from, int userId)
{
    if (userId < 0 || userId >= TAccuracyStore::kDevices || !TVistrelShtatThread::IsHeld(from, FThreads[userId]))
        return;
    FHearing[userId].OutputStarted();
}

void TAnglesWindow::AlignmentReceived(TVistrelShtatThread *from, int userId)
{
    if (userId < 0 || userId >= TAccuracyStore::kDevices || !TVistrelShtatThread::IsHeld(from, FThreads[userId]))
        return;
    Heard(userId);
}

QString TAnglesWindow::DevicePlace(int k) const
{
    return TReaderHearing::Place(k, FDeviceProperties->mas_ComPort_all[k].Port);
}

QString TAnglesWindow::RunDeviceName(int k) const
{
    // A name that another device of the run has too, or no name at all, does not tell the
    // operator which unit is meant: its place and port do.
    const QString name = DeviceName(k);
    bool unclear = name.trimmed().isEmpty() || name == FMUI.Text.value(293);
    for (int j = 0; j < FRunDevices && !unclear; ++j)
        unclear = j != k && DeviceName(j) == name;
    return unclear ? DevicePlace(k) : name;
}

void TAnglesWindow::NameSilentDevices()
{
    QStringList silent;
    for (int k = 0; k < FRunDevices; ++k) {
        if (!FEndedEarly[k].isEmpty()) {
            silent << RunDeviceName(k) + QStringLiteral(": ") + FEndedEarly[k];
            continue;
        }
        const QString note = FHearing[k].Silence(DevicePlace(k), FRunPrm[k].Params.Period, FThreads[k]);
        if (!note.isEmpty())
            silent << note;
    }
    ShowRunStatus(silent.join(QLatin1Char('\n')));
}

void TAnglesWindow::SampleStored(TVistrelShtatThread *from, int userId, int index)
{
    if (userId < 0 || userId >= TAccuracyStore::kDevices || !TVistrelShtatThread::IsHeld(from, FThreads[userId]))
        return;
    FDelivered[userId] = qMax(FDelivered[userId], index + 1);
    Heard(userId);
    if (userId != 0)
        return;
    Timer = quint32(index + 1);
    const int type = Store.TypeIndex();
    // The reader goes on writing later columns: only the column just announced is read, and
    // only once the reader's own count (an atomic it raises after writing the column) says so,
    // which orders the two where a thread checker sees it, not only through the queued signal.
    if (index < 0 || index >= FThreads[0]->Pos())
        return;
    const qint16 raw = FData[0].at(type).at(index);
    const double angle = (type == 0 ? double(quint16(raw)) : double(raw)) / 100.0;
    if (Chart3->lineCount() > 0)
        Chart3->addPoint(0, index, angle);
    pbMain->setValue(index);
    lbInitAlign->hide();
}

void TAnglesWindow::RunFinished(TVistrelShtatThread *from, int userId, int count, const QString &error)
{
    if (userId < 0 || userId >= TAccuracyStore::kDevices || !TVistrelShtatThread::IsHeld(from, FThreads[userId]))
        return;
    TVistrelShtatThread *reader = FThreads[userId];
    reader->wait();
    reader->deleteLater();
    FThreads[userId] = nullptr;
    FDelivered[userId] = qMin(qMax(FDelivered[userId], count), int(FData[userId].isEmpty() ? 0 : FData[userId].at(0).size()));
    if (!error.isEmpty()) {
        FRunMessages << RunDeviceName(userId) + QStringLiteral(": ") + error;
        FEndedEarly[userId] = error;
    }
    ++CntThread;
    // The others run on: the reader's end is told now, not only with the run's.
    if (!error.isEmpty() && CntThread < FRunDevices && btnStopAcc->isEnabled())
        NameSilentDevices();
    repaint();
    if (CntThread < FRunDevices || !btnStopAcc->isEnabled())
        return;
    FSilenceTimer->stop();
    ShowRunStatus(QString());
    if (!FTheodoliteData.Enabled) {
        EndRun();
        return;
    }
    // Three tries of a second for a silent theodolite: asked on a copy, on a thread of its own.
    auto query = std::make_shared<TTheodoliteData>(FTheodoliteData);
    ShowRunStatus(tr("Asking the theodolite on %1 for its angle ...").arg(query->SerialName.trimmed()));
    FTheodoliteRead.Start([query] { query->StopQuery(); },
                          [this, query] {
                              // What the query gave; its settings may have been changed meanwhile.
                              FTheodoliteData.Error = query->Error;
                              FTheodoliteData.HorizontalAngle = query->HorizontalAngle;
                              FTheodoliteData.VerticalAngle = query->VerticalAngle;
                              FTheodoliteData.QueryError = query->QueryError;
                              TheodoliteAnswered();
                          });
}

void TAnglesWindow::TheodoliteAnswered()
{
    ShowRunStatus(QString());
    // The reading is this run's reference alone: the point's results at other temperature
    // points, and earlier ones, keep theirs. Without one the run takes the point's own angle,
    // which the box names.
    if (!FTheodoliteData.QueryError.isEmpty())
        FRunMessages << tr("The theodolite gave no angle for the point %1: %2. The run is taken against the point's "
                           "nominal angle, %1.")
                            .arg(Store.PointCaption(I_Pos), FTheodoliteData.QueryError);
    if (FTheodoliteData.CanObtainData())
        FRunReference = FTheodoliteData.GetHorizontalAngle();
    EndRun();
}

void TAnglesWindow::EndRun()
{
    ProcessRunResults();
    FCamera->StopCameraPreview();
}

void TAnglesWindow::ProcessRunResults()
{
    is_run = false;
    Chart3->updatePlot();
    QList<TResultsRecord> records;
    bool delivered = false;
    for (int k = 0; k < FRunDevices; ++k) {
        if (!Store.ReduceRun(FData[k], FDelivered[k], I_Pos, I_Temper, k, FRunReference)) {
            FRunMessages << tr("%1 delivered no samples: no results for it at this point.").arg(RunDeviceName(k));
            continue;
        }
        delivered = true;
        // A reader that failed before its samples were all in leaves a point that stands for
        // fewer: its figures are true for those, and said to be so.
        const int planned = FData[k].isEmpty() ? 0 : int(FData[k].at(0).size());
        if (!FEndedEarly[k].isEmpty() && FDelivered[k] < planned) {
            Store.CutShort[I_Pos][I_Temper][k] = {FDelivered[k], planned};
            FRunMessages << tr("%1 was cut short after %2 of its %3 samples at the point %4: its results there stand "
                               "for those.")
                                .arg(RunDeviceName(k))
                                .arg(FDelivered[k])
                                .arg(planned)
                                .arg(Store.PointCaption(I_Pos, I_Temper, k));
        }
        records << ResultsRecord(DeviceName(k), I_Pos, I_Temper, k);
        Store.PositionCounter.append(I_Pos);
    }
    AppendRecords(records);
    ShowCheckingPoints();
    PCAccuracy->setCurrentIndex(0);
    const bool coil = FDeviceProperties->cbHCC->isChecked();
    if (delivered) {
        if (I_Pos < Store.CountCheckingPoints() - 1) {
            PressPoint(I_Pos + 1);
        } else {
            PressPoint(0);
            IsStarted = false;
        }
    } else {
        // Nothing to show for this point: it stays selected, and a coil sequence ends here.
        IsStarted = false;
    }
    EnableSetUp(true);
    btnStopAcc->setEnabled(false);
    lbInitAlign->hide();
    RecalculateResults();
    pbMain->setValue(0);
    if (!FRunMessages.isEmpty())
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), FRunMessages.join(QLatin1Char('\n')));
    if (delivered && coil && I_Pos != 0) {
        IsStarted = true;
        // A window closed meanwhile ends the sequence (StopReaders): no run starts behind it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (IsStarted && isVisible())
                    btnAccClick();
            },
            Qt::QueuedConnection);
    }
    FSoundThread->Play(SOUND_DONE);
}

TAnglesWindow::TResultsRecord TAnglesWindow::ResultsRecord(const QString &name, int p, int t, int d) const
{
    return {TAccuracyResultsFile::FormatRecord(TAccuracyResultsFile::FromStore(Store, name, p, t, d)),
            tr("%1 at the point %2 (%3)").arg(name, Store.PointCaption(p, t, d), Mas_TermoSB[t]->text())};
}

QString TAnglesWindow::RunsOf(const QList<TResultsRecord> &records)
{
    QStringList runs;
    for (const auto &r : records)
        runs << r.Run;
    return runs.join(QStringLiteral(", "));
}

void TAnglesWindow::AppendRecords(const QList<TResultsRecord> &records)
{
    if (records.isEmpty())
        return;
    // Whole or not at all, and in the order the runs ended: what the disk refused before goes
    // first, so the file never lacks a run that one after it has.
    const QList<TResultsRecord> all = FUnwritten + records;
    QStringList lines;
    for (const auto &r : all)
        lines << r.Line;
    QString error;
    if (TAccuracyResultsFile::AppendLines(FTempFilename, lines, error)) {
        FUnwritten.clear();
        return;
    }
    FUnwritten = all;
    if (FWriteFailureTold)
        return;
    FWriteFailureTold = true;
    FRunMessages << tr("The results file lacks the records of %1 for now: the window keeps them and writes them "
                       "with the next ones once its disk takes them.")
                        .arg(RunsOf(all))
                 << error;
}

void TAnglesWindow::WriteUnwrittenRecords()
{
    if (FUnwritten.isEmpty())
        return;
    QStringList lines;
    for (const auto &r : FUnwritten)
        lines << r.Line;
    QString error;
    const bool written = TAccuracyResultsFile::AppendLines(FTempFilename, lines, error);
    const QString runs = RunsOf(FUnwritten);
    FUnwritten.clear();
    if (!written)
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(),
                                 tr("The results file lacks the records of %1: the window closes without them.")
                                         .arg(runs)
                                     + QLatin1Char('\n') + error);
}

void TAnglesWindow::btnStopAccClick()
{
    for (int k = 0; k < FRunDevices; ++k)
        if (FThreads[k])
            FThreads[k]->Terminate();
}

void TAnglesWindow::StopReaders()
{
    // Each exchange ends within a poll step of the request; what it would have given is dropped.
    bool setUpDisabled = FCoilRead.Running();
    FCoilRead.Stop();
    FTheodoliteRead.Stop();
    FSilenceTimer->stop();
    for (auto &t : FThreads) {
        if (!t)
            continue;
        TVistrelShtatThread *reader = t;
        t = nullptr;
        reader->disconnect(this);
        // A window that closes does not wait for the frames still on their way.
        reader->Abandon();
        reader->wait();
        delete reader;
    }
    ShowRunStatus(QString());
    IsStarted = false;
    // The run ends unreduced: its recordings hold what the readers took.
    if (is_run) {
        is_run = false;
        btnStopAcc->setEnabled(false);
        lbInitAlign->hide();
        pbMain->setValue(0);
        FCamera->StopCameraPreview();
        setUpDisabled = true;
    }
    if (setUpDisabled)
        EnableSetUp(true);
}

// --- reload ---------------------------------------------------------------------------------

void TAnglesWindow::btnLoadClick()
{
    ForceFolder(FDataPath);
    const QString name = QFileDialog::getOpenFileName(this, QString(), FDataPath,
                                                      FMUI.Text.value(216) + QStringLiteral(" (*.txt)"));
    if (!name.isEmpty())
        LoadResultsFile(name);
}

bool TAnglesWindow::LoadResultsFile(const QString &fileName)
{
    int largestPoint = 0, largestDevice = 0;
    bool any = false;
    QStringList lines;
    QList<TResultsRecord> records;
    QString error;
    if (QFileInfo::exists(fileName) && !TAccuracyResultsFile::ReadLines(fileName, lines, error)) {
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), error);
        return false;
    }
    // Every line is read before any is stored: a bad line refuses the file whole, and the store
    // keeps what it held.
    QList<TAccuracyResultsFile::TRecord> read;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        TAccuracyResultsFile::TRecord r;
        if (!TAccuracyResultsFile::ParseRecord(lines[i], i + 1, r, error)) {
            AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), error);
            return false;
        }
        read.append(r);
    }
    for (const TAccuracyResultsFile::TRecord &r : read) {
        largestPoint = qMax(largestPoint, r.Point);
        largestDevice = qMax(largestDevice, r.Device);
        TAccuracyResultsFile::ToStore(r, Store);
        mas_name_KRY[r.Device]->setText(r.Name);
        mas_name_KRY[r.Device]->show();
        records << ResultsRecord(r.Name, r.Point, r.Temper, r.Device);
        any = true;
    }
    if (any) {
        for (int type = 0; type < TAccuracyStore::kTypes; ++type)
            for (int p = 0; p < TAccuracyStore::kPoints; ++p)
                Store.AccuracyCheckingRefAnglesState[type][p] = p <= largestPoint;
        ShowCheckingPoints();
    }
    FWriteFailureTold = false;
    FRunMessages.clear();
    AppendRecords(records);
    FDeviceProperties->DeviceNum->setValue(largestDevice + 1);
    I_Vistrel = 0;
    PressDevice(0);
    PressPoint(0);
    RecalculateResults();
    if (!FRunMessages.isEmpty())
        AccuracyPrompts::ShowBox(this, QMessageBox::Warning, windowTitle(), FRunMessages.join(QLatin1Char('\n')));
    return true;
}
