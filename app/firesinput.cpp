/*
 * Lets the operator enter heading, pitch and roll angles and sends them to the kernel as one fire
 * command. Preparing the dialog fills its fields from the kernel's current decoded data, a change
 * of bias unit converts the bias in place, and OK folds heading and bias into one angle before the
 * command goes out. Some slots are connected by object name, so those names and their slots must
 * change together.
 */
#include "app/firesinput.h"

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "support/pcommandtimeouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTabWidget>

#include <cmath>
#include <limits>

namespace {

// Range and decimals also bind values set from code: setValue clamps to the one and rounds to the
// other, so a heading of 123.456 is held as 123.46.
QDoubleSpinBox *spinBox(QWidget *parent, const char *name, double min, double max, int decimals)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setDecimals(decimals);
    return s;
}

// Right-to-left layout puts the text left of its box. The angle starts ticked, so it is sent
// unless the operator clears it.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setLayoutDirection(Qt::RightToLeft);
    c->setChecked(true);
    return c;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

constexpr double kMilsPerTurn = 6400.0;

} // namespace

FiresInput::FiresInput(PKernel *kernel, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_kernel(kernel)
{
    setObjectName(QStringLiteral("FiresInput"));
    resize(386, 181);
    setWindowTitle(tr("Snapshot"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("FiresInputGridLayout"));
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("FireDataInputTabWidget"));
    auto *tab = new QWidget(m_tabs);
    tab->setObjectName(QStringLiteral("targetHeadingTab"));
    m_tabs->addTab(tab, tr("Device Angles"));
    grid->addWidget(m_tabs, 0, 0);
    grid->addItem(new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    grid->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(m_buttons, 3, 0, 1, 2);

    auto *tabGrid = new QGridLayout(tab);
    tabGrid->setObjectName(QStringLiteral("gridLayout_2"));
    auto *targets = new QGridLayout;
    targets->setObjectName(QStringLiteral("targetHeadingGridLayout"));
    targets->setContentsMargins(targets->contentsMargins().left(), targets->contentsMargins().top(), 0,
                                targets->contentsMargins().bottom());
    tabGrid->addLayout(targets, 0, 0);
    tabGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    m_headingCheck = checkBox(tab, "targetHeadingCheckBox", tr("Heading"));
    m_heading = spinBox(tab, "targetHeading", 0, 360, 2);
    // One turn in mils each way; the same range serves degrees.
    m_bias = spinBox(tab, "targetHeadingBias", -6400, 6400, 3);
    m_bias->setMinimumWidth(80);
    m_biasType = new QComboBox(tab);
    m_biasType->setObjectName(QStringLiteral("targetHeadingBiasType"));
    // Index 1 is read as mils elsewhere, so the order of these items matters. They are added
    // before the slots are connected, so the index going from -1 to 0 converts nothing.
    m_biasType->addItem(tr("(deg)"));
    m_biasType->addItem(tr("(mils)"));
    m_pitchCheck = checkBox(tab, "targetPitchCheckBox", tr("Pitch"));
    m_pitch = spinBox(tab, "targetPitch", -90, 90, 2);
    m_rollCheck = checkBox(tab, "targetRollCheckBox", tr("Roll"));
    m_roll = spinBox(tab, "targetRoll", -180, 180, 2);
    targets->addWidget(m_headingCheck, 0, 0);
    targets->addWidget(m_heading, 0, 1);
    targets->addWidget(label(tab, "targetHeadingLabel1", tr("(deg)")), 0, 2);
    targets->addWidget(label(tab, "targetHeadingLabel2", tr("+")), 0, 3);
    targets->addWidget(m_bias, 0, 4);
    targets->addWidget(m_biasType, 0, 5);
    targets->addWidget(m_pitchCheck, 1, 0);
    targets->addWidget(m_pitch, 1, 1);
    targets->addWidget(label(tab, "targetPitchLabel", tr("(deg)")), 1, 2);
    targets->addWidget(m_rollCheck, 2, 0);
    targets->addWidget(m_roll, 2, 1);
    targets->addWidget(label(tab, "targetRollLabel", tr("(deg)")), 2, 2);

    setTabOrder(m_tabs, m_headingCheck);
    setTabOrder(m_headingCheck, m_heading);
    setTabOrder(m_heading, m_bias);
    setTabOrder(m_bias, m_biasType);
    setTabOrder(m_biasType, m_pitchCheck);
    setTabOrder(m_pitchCheck, m_pitch);
    setTabOrder(m_pitch, m_buttons);

    // Slots run in connection order: the dialog is accepted first, then the slot connected by name
    // below sends the command.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must come after the children are built and named, since it looks them up by object name.
    QMetaObject::connectSlotsByName(this);
}

void FiresInput::prepare()
{
    const PDataView view = m_kernel->data()->viewCopy();
    const double heading = view.current.heading;
    const bool mils = m_biasType->currentIndex() == 1;
    if (view.snapshot.number == 0) {
        m_heading->setValue(heading);
        m_bias->setValue(0.0);
    } else {
        // The entered heading stays and the bias takes up the difference: with 90 in the field and
        // 95.5 measured it is 5.5 degrees, or 98 mils once rounded.
        const double bias = heading - m_heading->value();
        m_bias->setValue(mils ? bias / 360.0 * kMilsPerTurn : bias);
    }
    m_pitch->setValue(view.current.pitch);
    m_roll->setValue(view.current.roll);
}

void FiresInput::convertBiasUnits(QDoubleSpinBox *spinBox, bool toMils)
{
    // Read before the decimals change, because setDecimals(0) rounds the held value: 22.5 degrees
    // must give 400 mils, not the mils of a rounded angle.
    const double v = spinBox->value();
    if (toMils) {
        spinBox->setDecimals(0);
        spinBox->setSingleStep(100);
        spinBox->setValue(v / 360.0 * kMilsPerTurn);
    } else {
        spinBox->setDecimals(3);
        spinBox->setSingleStep(1);
        spinBox->setValue(v / kMilsPerTurn * 360.0);
    }
}

// Returns the sum in degrees, from 0 up to but not including 360, or NaN when it is not finite.
// 350 degrees plus 400 mils (22.5 degrees) gives 372.5, wrapped to 12.5.
double FiresInput::targetHeadingOf(double heading, double bias, bool biasInMils)
{
    double h = heading + (biasInMils ? bias / kMilsPerTurn * 360.0 : bias);
    // fmod first: a loop of whole turns would spin for ever on a huge or non-finite value.
    if (!std::isfinite(h))
        return std::numeric_limits<double>::quiet_NaN();
    h = std::fmod(h, 360.0);
    // fmod keeps the sign of its argument, so -10 arrives here as -10 and becomes 350.
    if (h < 0.0)
        h += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (h >= 360.0)
        h -= 360.0;
    return h;
}

void FiresInput::on_targetHeadingBiasType_currentIndexChanged(int index)
{
    convertBiasUnits(m_bias, index == 1);
}

void FiresInput::on_buttonBox_accepted()
{
    if (m_tabs->currentIndex() != 0)
        return;
    // An unticked angle is passed as NaN, since zero is a valid angle.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double h = m_headingCheck->isChecked()
                         ? targetHeadingOf(m_heading->value(), m_bias->value(), m_biasType->currentIndex() == 1)
                         : nan;
    const double p = m_pitchCheck->isChecked() ? m_pitch->value() : nan;
    const double r = m_rollCheck->isChecked() ? m_roll->value() : nan;
    m_kernel->setFireValues(h, p, r);
    m_kernel->runVistrelFire(PCommandTimeouts::cut(1000, m_measureBound), h, p, r);
}

void FiresInput::on_FireDataInputTabWidget_currentChanged(int)
{
}
