/*
 * Shows the correction settings through three binding walkers and writes them back when the dialog
 * is accepted; the middle walker's table depends on the program type. The constructor's order
 * matters: widgets are indexed before any tab or page is removed, hooks and ranges are in place
 * before the record is loaded, and signals are connected before loading so that reactions follow
 * the loaded values. m_context is a member refilled in place by each load and store, because the
 * two forms keep its address.
 */
#include "dialogs/optionscorrection.h"

#include "widgets/screenfit.h"
#include "widgets/widgetfunctions.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/optionwidgets.h"
#include "dialogs/optionscorrectionform.h"
#include "options/correctionoptionshooks.h"
#include "options/correctionrules.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"
#include "widgets/widgetindex.h"

#include <QTimer>

namespace {

// The name must be that of an existing block field, since the lookup's result is dereferenced
// without a test.
int stored(const PParam *p, const char *name)
{
    return int(p->fieldValue(*PParam::blockField(name)));
}

// Binds just the one settings page that the program type uses; page numbers other than 1 and 2
// take the main table.
OptionBindingTable settingsPageTable(const PParam *param)
{
    switch (CorrectionRules::settingsPage(quint8(param->programType()))) {
    case 1: return SensorOptionBindings::correctionTessary();
    case 2: return SensorOptionBindings::correctionSolvaneWsMru();
    default: return SensorOptionBindings::correctionMain();
    }
}

} // namespace

OptionsCorrection::OptionsCorrection(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsCorrection),
      m_param(param)
{
    m_ui->setupUi(this);
    fitToScreen(this, m_ui->buttonBox);
    resize(0, 0);
    // One walk over the tree finds the widgets of all three walkers and of the editor limits.
    const WidgetIndex widgets(this);
    m_before = std::make_unique<OptionBindingWalker>(this, widgets, SensorOptionBindings::correctionBefore());
    m_page = std::make_unique<OptionBindingWalker>(this, widgets, settingsPageTable(param));
    m_after = std::make_unique<OptionBindingWalker>(this, widgets, SensorOptionBindings::correctionAfter());
    setHooks();

    // The tilt algorithm's noises span several decades; eight decimals keep the small ones.
    const struct {
        QDoubleSpinBox *box;
        double value;
    } tilt[] = {{m_ui->gyroNoiseRMS_DSB, 0.2},   {m_ui->gyroScaleFactorError_DSB, 1000},
                {m_ui->gyroBiasDrift_DSB, 10},   {m_ui->gyroBiasRMS_DSB, 10},
                {m_ui->accNoiseRMS_DSB, 0.02},   {m_ui->accDynamicGain_DSB, 0.5}};
    // Range and decimals come before the value, because setValue() clamps and rounds to what is in
    // force: with Qt's default maximum of 99.99, the 1000 would be cut to 99.99.
    for (const auto &t : tilt) {
        t.box->setRange(0, 1000000);
        t.box->setDecimals(8);
        t.box->setSingleStep(0.00000001);
        // One step is 0.00000001 in a range of a million, so holding an arrow key gets nowhere
        // without acceleration.
        t.box->setAccelerated(true);
        t.box->setValue(t.value);
    }
    m_ui->dynamic_LPF_DSB->setRange(0, 1000);
    m_ui->dynamic_LPF_DSB->setDecimals(2);
    m_ui->dynamic_LPF_DSB->setSingleStep(0.01);
    m_ui->dynamic_LPF_DSB->setValue(0);
    m_ui->dynamic_LPF_DSB->setAccelerated(true);
    // Comes after the ranges set above, which would otherwise overwrite the limits. All three
    // settings page tables are limited, although only one of them is bound.
    for (const OptionBindingTable &table : {SensorOptionBindings::correctionBefore(), SensorOptionBindings::correctionMain(),
                                           SensorOptionBindings::correctionTessary(),
                                           SensorOptionBindings::correctionSolvaneWsMru(),
                                           SensorOptionBindings::correctionAfter()})
        OptionWidgets::limitEditorsToFields(widgets, table);

    connectSignals();
    m_ui->optionsCorrectionTabs->setCurrentIndex(0);
    getOptions();
    // Runs after loading, so the visibility rules are applied on top of whatever the load
    // reactions did.
    setAvailabilities();
    // Fires once the event loop runs, after the constructor is done; by then the removed tabs and
    // pages no longer count in the layout, and the dialog can take its smallest size.
    QTimer::singleShot(0, this, &OptionsCorrection::shrink);
}

OptionsCorrection::~OptionsCorrection()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete m_ui;
}

quint8 OptionsCorrection::rawProgramType() const
{
    return m_param->u8(ParamOffset::programType);
}

void OptionsCorrection::setHooks()
{
    m_beforeForm = std::make_unique<OptionWidgetForm>(this, m_before.get(), &m_context);
    m_beforeForm->install(correctionBeforeOptionsHooks(), m_param, &m_context);
    m_pageForm = std::make_unique<OptionWidgetForm>(this, m_page.get(), &m_context);
    // The heading source's reaction follows the source the record holds, not the list's place.
    m_pageForm->setReaction("headingSource", [this] {
        // Goes from the stored code to its text and from there to the place in this program type's
        // list. A source that the list lacks gives -1, which the slot treats like any source other
        // than the first.
        processHeadingCorrectionTypeIndexChanged(CorrectionRules::headingSourceList(rawProgramType())
                                                     .indexOf(CorrectionRules::headingSourceText(stored(m_param, "KF_H_meas"))));
    });
    m_pageForm->install(correctionPageOptionsHooks(), m_param, &m_context);
}

void OptionsCorrection::connectSignals()
{
    Ui_OptionsCorrection &u = *m_ui;
    connect(this, &QDialog::accepted, this, &OptionsCorrection::setOptions);
    connect(u.headingCorrectionType_CB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &OptionsCorrection::processHeadingCorrectionTypeIndexChanged);
    // The ZUPT thresholds repeat the cut thresholds of the correction tabs: one field each.
    const QPair<QDoubleSpinBox *, QDoubleSpinBox *> pairs[] = {
        {u.DUS_cut1, u.zuptDUS_cut1_DSB},   {u.DUS_cut2, u.zuptDUS_cut2_DSB},   {u.A_cut, u.zuptA_cut_DSB},
        {u.Td_cut_LP, u.zuptTd_cut_LP_DSB}, {u.Td_cut_HP, u.zuptTd_cut_HP_DSB}, {u.Ta_cut_1, u.zuptTa_cut_1_DSB},
        {u.Ta_cut_2, u.zuptTa_cut_2_DSB}};
    // Each pair is linked both ways without looping, since setValue() emits valueChanged only on a
    // real change: 0.5 typed in one box sets its twin, whose signal finds the first box already at
    // 0.5.
    for (const auto &p : pairs) {
        connect(p.first, qOverload<double>(&QDoubleSpinBox::valueChanged), p.second, &QDoubleSpinBox::setValue);
        connect(p.second, qOverload<double>(&QDoubleSpinBox::valueChanged), p.first, &QDoubleSpinBox::setValue);
    }
}

void OptionsCorrection::setAvailabilities()
{
    const quint8 type = rawProgramType();
    m_ui->settings_StackedWidget->setCurrentIndex(0);
    // A negative page number means that the program type keeps all pages.
    const int kept = CorrectionRules::keptSettingsPage(type);
    if (kept >= 0)
        removeStackedWidgetsExcept(m_ui->settings_StackedWidget, kept);
    // Tabs go one at a time and the rest move up, so each index must allow for the removals before
    // it: 2 followed by 2 takes out the third and the fourth tab.
    for (int index : CorrectionRules::removedTabs(type))
        m_ui->optionsCorrectionTabs->removeTab(index);
    for (const WidgetShown &w : CorrectionRules::widgetVisibility(type))
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
}

void OptionsCorrection::getOptions()
{
    m_context = BindingContext::of(m_param);
    m_before->load(*m_param, m_context);
    m_page->load(*m_param, m_context);
    m_after->load(*m_param, m_context);
}

void OptionsCorrection::setOptions()
{
    m_context = BindingContext::of(m_param);
    m_before->store(*m_param, m_context);
    m_page->store(*m_param, m_context);
    m_after->store(*m_param, m_context);
}

void OptionsCorrection::processHeadingCorrectionTypeIndexChanged(int index)
{
    // The magnetometers cannot be switched off while they are the heading correction source.
    if (index == 0) {
        // Index 0 is the magnetometer entry. Choosing another source unlocks the box but leaves it
        // checked; an earlier unchecked state does not come back.
        m_ui->Use_mags_ChB->setEnabled(false);
        m_ui->Use_mags_ChB->setChecked(true);
    } else {
        m_ui->Use_mags_ChB->setEnabled(true);
    }
}

void OptionsCorrection::shrink()
{
    resize(0, 0);
}
