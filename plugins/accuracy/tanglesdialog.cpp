/*
 * Lets the user edit up to 16 reference angles for the heading, pitch or roll test, a time value
 * and the temperature sensor to be charted. Each test has its own row of angles, picked by
 * ProgSetPoint: showing the dialog loads that row into the fields, and OK or Cancel writes the
 * fields back. ProgSetPoint and ProgramType must therefore be set before the dialog is shown, and
 * ProgSetPoint must stay the same while it is open.
 */
#include "plugins/accuracy/tanglesdialog.h"
#include "protocol/programtypecodes.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Fills the tail of a row whose test has fewer than 16 points.
constexpr qint16 E = 999;

// The points each angle starts with: heading, pitch, roll.
const qint16 kInitialPoints[3][TAnglesDialog::kPoints] = {
    {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, E, E, E},
    {0, 30, 60, 80, 100, 120, 150, 180, 210, 240, 260, 280, 300, 330, 360, E},
    {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, E, E, E},
};

// "Six points" for each angle (the heading set is never offered).
const qint16 kSixPoints[3][TAnglesDialog::kPoints] = {
    {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, E, E, E},
    {0, 45, 90, 270, 315, 360, E, E, E, E, E, E, E, E, E, E},
    {0, 45, 90, 270, 315, 360, E, E, E, E, E, E, E, E, E, E},
};

int rowOf(quint16 progSetPoint)
{
    // Values 1, 2 and 3 give rows 0, 1 and 2. Anything else is clamped, so 0 reads the heading row
    // and 7 the roll row, and no index leaves the tables.
    return qBound(0, int(progSetPoint) - 1, 2);
}

} // namespace

TAnglesDialog::TAnglesDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AnglesDialog"));
    setWindowTitle(FMUI.Text.value(279));
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < kPoints; ++i)
            BasicAccurAngles[r][i] = float(kInitialPoints[r][i]);

    auto *top = new QVBoxLayout(this);
    auto *timeRow = new QHBoxLayout;
    Label5 = new QLabel(FMUI.Text.value(246));
    timekalibr = new QSpinBox;
    timekalibr->setObjectName(QStringLiteral("timekalibr"));
    timekalibr->setRange(1, 600);
    timekalibr->setSingleStep(10);
    timekalibr->setValue(30);
    timeRow->addWidget(Label5);
    timeRow->addWidget(timekalibr);
    timeRow->addStretch();
    top->addLayout(timeRow);

    Label2 = new QLabel(FMUI.Text.value(280));
    top->addWidget(Label2);
    auto *grid = new QGridLayout;
    // Digits, sign and point only; the locale's own separator is let through as well.
    QString allowed = QStringLiteral("0-9.\\-");
    const QString sep = QLocale().decimalPoint();
    // A point or minus sign is in the set already. Another separator is escaped, as it goes into a
    // character class.
    if (sep != QLatin1String(".") && sep != QLatin1String("-"))
        allowed += QRegularExpression::escape(sep);
    // The pattern limits the characters, not their order: 1-2 can be typed, and PointValue then
    // treats it as no number.
    auto *validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[%1]*").arg(allowed)), this);
    for (int i = 0; i < kPoints; ++i) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ACP%1").arg(i, 2, 10, QLatin1Char('0')));
        edit->setValidator(validator);
        edit->setMaximumWidth(80);
        grid->addWidget(edit, i / 4, i % 4);
        masACP.append(edit);
    }
    top->addLayout(grid);

    btnSixPoints = new QPushButton(QStringLiteral("Six points"));
    btnSixPoints->setObjectName(QStringLiteral("btnSixPoints"));
    // A push button in a dialog is otherwise made the default when it gets the focus, and Enter
    // would replace the points instead of pressing OK.
    btnSixPoints->setAutoDefault(false);
    top->addWidget(btnSixPoints);

    auto *sensors = new QGroupBox;
    Label1 = new QLabel(FMUI.Text.value(281));
    top->addWidget(Label1);
    auto *sensorGrid = new QGridLayout(sensors);
    rgTempSensor = new QButtonGroup(this);
    const int kinds[3] = {32, 33, 34};
    const char *const axes[3] = {" X", " Y", " Z"};
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a) {
            auto *item = new QRadioButton(FMUI.Text.value(kinds[k]) + QLatin1String(axes[a]));
            // The id runs over kinds, then axes: accelerometer Y is 3 * 1 + 1 = 4. Ids 6 to 8 are
            // the magnetometers, which showEvent relies on when it hides them.
            const int id = 3 * k + a;
            item->setObjectName(QStringLiteral("rgTempSensor%1").arg(id));
            rgTempSensor->addButton(item, id);
            // Three columns, filled row by row in the order gyro, accelerometer, magnetometer.
            sensorGrid->addWidget(item, id / 3, id % 3);
            FSensorItems.append(item);
        }
    // One item is checked from the start, so TempSensor does not return the -1 of a group without
    // a choice.
    FSensorItems[0]->setChecked(true);
    top->addWidget(sensors);

    auto *buttons = new QHBoxLayout;
    btnOK = new QPushButton(FMUI.Text.value(68));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    top->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TAnglesDialog::btnOKClick);
    // Cancel keeps the edited points as well; it differs from OK in the dialog's result, by which
    // the caller can tell them apart.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        StorePoints();
        reject();
    });
    connect(btnSixPoints, &QPushButton::clicked, this, &TAnglesDialog::btnSixPointsClick);
}

TAnglesDialog::~TAnglesDialog() = default;

QString TAnglesDialog::PointText(float value)
{
    // The text has 2 decimals, so an angle that is shown and stored again is rounded: 45.678 comes
    // back as 45.68.
    return value == kEmpty ? QString() : QLocale().toString(double(value), 'f', 2);
}

float TAnglesDialog::PointValue(const QString &text)
{
    bool ok = false;
    // The user's locale is tried first, then the C locale, which accepts a decimal point. A blank
    // field fails both and becomes kEmpty, the value PointText shows as blank.
    float v = QLocale().toFloat(text, &ok);
    if (!ok)
        v = QLocale::c().toFloat(text, &ok);
    return ok ? v : kEmpty;
}

int TAnglesDialog::TempSensor() const
{
    return rgTempSensor->checkedId();
}

void TAnglesDialog::SetTempSensor(int item)
{
    // An id without a button leaves the present choice unchanged.
    if (QAbstractButton *b = rgTempSensor->button(item))
        b->setChecked(true);
}

void TAnglesDialog::showEvent(QShowEvent *event)
{
    const int r = rowOf(ProgSetPoint);
    for (int i = 0; i < kPoints; ++i)
        masACP[i]->setText(PointText(BasicAccurAngles[r][i]));
    // The heading test is not offered the short set.
    btnSixPoints->setVisible(ProgSetPoint != 1);
    const bool mags = ProgramType != ptIMU;
    for (int id = 6; id < 9; ++id)
        FSensorItems[id]->setVisible(mags);
    // A hidden sensor cannot stay chosen.
    if (!mags && TempSensor() >= 6)
        SetTempSensor(0);
    SixPointsBtnWasClicked = false;
    QDialog::showEvent(event);
}

void TAnglesDialog::StorePoints()
{
    // Same row as in showEvent; all 16 fields are written, so clearing a field removes its point.
    const int r = rowOf(ProgSetPoint);
    for (int i = 0; i < kPoints; ++i)
        BasicAccurAngles[r][i] = PointValue(masACP[i]->text());
}

void TAnglesDialog::btnOKClick()
{
    StorePoints();
    accept();
}

void TAnglesDialog::btnSixPointsClick()
{
    const int r = rowOf(ProgSetPoint);
    for (int i = 0; i < kPoints; ++i) {
        masACP[i]->clear();
        masACP[i]->setText(PointText(float(kSixPoints[r][i])));
    }
    // The short set comes with a shorter time, 10 in place of the initial 30. BasicAccurAngles is
    // not changed until StorePoints runs.
    timekalibr->setValue(10);
    // Stays set until the dialog is shown again, even if the user edits the fields afterwards.
    SixPointsBtnWasClicked = true;
}
