#include "dialogs/optionscorrection.h"

#include "widgets/widgetfunctions.h"
#include "dialogs/optionwidgets.h"
#include "dialogs/optionscorrectionform.h"
#include "options/correctionrules.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"
#include "widgets/widgetindex.h"

#include <QTimer>

namespace {

int stored(const PParam *p, const char *name)
{
    return int(p->fieldValue(*PParam::blockField(name)));
}

OptionBindingTable settingsPageTable(const PParam *param)
{
    switch (CorrectionRules::settingsPage(quint8(param->programType()))) {
    case 1: return SensorOptionBindings::correctionTessary();
    case 2: return SensorOptionBindings::correctionSolvaneWsMru();
    default: return SensorOptionBindings::correctionMain();
    }
}

const auto kNothing = [](const OptionBinding &) {};

} // namespace

OptionsCorrection::OptionsCorrection(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsCorrection),
      m_param(param)
{
    m_ui->setupUi(this);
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
    for (const auto &t : tilt) {
        t.box->setRange(0, 1000000);
        t.box->setDecimals(8);
        t.box->setSingleStep(0.00000001);
        t.box->setAccelerated(true);
        t.box->setValue(t.value);
    }
    m_ui->dynamic_LPF_DSB->setRange(0, 1000);
    m_ui->dynamic_LPF_DSB->setDecimals(2);
    m_ui->dynamic_LPF_DSB->setSingleStep(0.01);
    m_ui->dynamic_LPF_DSB->setValue(0);
    m_ui->dynamic_LPF_DSB->setAccelerated(true);
    for (const OptionBindingTable &table : {SensorOptionBindings::correctionBefore(), SensorOptionBindings::correctionMain(),
                                           SensorOptionBindings::correctionTessary(),
                                           SensorOptionBindings::correctionSolvaneWsMru(),
                                           SensorOptionBindings::correctionAfter()})
        OptionWidgets::limitEditorsToFields(widgets, table);

    connectSignals();
    m_ui->optionsCorrectionTabs->setCurrentIndex(0);
    getOptions();
    setAvailabilities();
    QTimer::singleShot(0, this, &OptionsCorrection::shrink);
}

OptionsCorrection::~OptionsCorrection()
{
    delete m_ui;
}

quint8 OptionsCorrection::rawProgramType() const
{
    return m_param->u8(ParamOffset::programType);
}

void OptionsCorrection::setHooks()
{
    Ui_OptionsCorrection &u = *m_ui;
    const QList<QAbstractButton *> corH{u.cor_GProportional, u.cor_GConstant, u.cor_GMixed, u.cor_GPI, u.cor_GOFK};
    const QList<QAbstractButton *> corA{u.cor_AProportional, u.cor_AConstant, u.cor_AMixed, u.cor_API, u.cor_AOFK};
    const QList<QAbstractButton *> estimator{u.EstimatorOff, u.EstimatorOn};
    const QList<QAbstractButton *> cutOn{u.A_absHorizon, u.A_absAbsolute};
    // Each group's first button carries the group; the walker keeps every button's loaded state.
    const auto group = [this](OptionBindingWalker &walker, const QList<QAbstractButton *> &buttons, auto load,
                              const char *field) {
        walker.setHooks(buttons.first()->objectName().toLatin1().constData(),
                        [buttons, load](const OptionBinding &) { OptionWidgets::checkOne(buttons, load()); },
                        [this, buttons, field](const OptionBinding &) {
                            storeGroup(buttons, field, OptionWidgets::checkedOne(buttons));
                        });
        for (int i = 1; i < buttons.size(); ++i)
            walker.setHooks(buttons.at(i)->objectName().toLatin1().constData(), kNothing, kNothing);
    };
    group(*m_before, corH, [this] { return CorrectionRules::correctionTypeButton(stored(m_param, "cor_H")); }, "cor_H");
    group(*m_before, corA, [this] { return CorrectionRules::correctionTypeButton(stored(m_param, "cor_A")); }, "cor_A");
    group(*m_before, cutOn,
          [this] {
              const int code = stored(m_param, "A_abs");
              return code == 0 || code == 1 ? code : -1;
          },
          "A_abs");
    group(*m_before, estimator,
          [this] {
              return CorrectionRules::estimatorState(stored(m_param, "cor_A"), stored(m_param, "cor_H"),
                                                     stored(m_param, "Estimator"));
          },
          "Estimator");

    m_page->setHooks(
        "T_Ins_Max_SB",
        [this](const OptionBinding &) {
            m_ui->T_Ins_Max_SB->setValue(
                CorrectionRules::insMaxTimeShown(stored(m_param, "t_INS_max_new"), stored(m_param, "t_INS_max")));
        },
        [this](const OptionBinding &) {
            if (!m_page->isChanged("T_Ins_Max_SB"))
                return;
            const int seconds = m_ui->T_Ins_Max_SB->value();
            m_param->setFieldValue(*PParam::blockField("t_INS_max_new"), 0, seconds);
            m_param->setFieldValue(*PParam::blockField("t_INS_max"), 0, CorrectionRules::insMaxTimeOldField(seconds));
        });
    m_page->setHooks("headingCorrectionType_CB", [this](const OptionBinding &row) { loadHeadingSource(row); }, {});
}

void OptionsCorrection::storeGroup(const QList<QAbstractButton *> &group, const char *field, int button)
{
    OptionBindingWalker *walker = m_before.get();
    bool changed = false;
    for (QAbstractButton *b : group)
        changed |= walker->isChanged(b->objectName().toLatin1().constData());
    // Left alone, a group the operator cannot see keeps its bytes; one he sees stores what it
    // shows, so the estimator's correction type 5 goes back as constant.
    if (!changed && OptionBindingWalker::isExcluded(group.first(), this))
        return;
    const ParamField &f = *PParam::blockField(field);
    if (qstrcmp(field, "Estimator") == 0 || qstrcmp(field, "A_abs") == 0)
        m_param->setFieldValue(f, 0, button == 1 ? 1 : 0);
    else
        m_param->setFieldValue(f, 0, CorrectionRules::correctionTypeCode(button));
}

void OptionsCorrection::loadHeadingSource(const OptionBinding &row)
{
    QComboBox *box = m_ui->headingCorrectionType_CB;
    // Filling the list must not run the reaction: only the loaded source decides it.
    disconnect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &OptionsCorrection::processHeadingCorrectionTypeIndexChanged);
    const BindingContext context = BindingContext::of(m_param);
    OptionBindingWalker::setWidgetValue(box, row, OptionBindings::load(row, *m_param, context), context);
    const int position = CorrectionRules::headingSourceList(rawProgramType())
                             .indexOf(CorrectionRules::headingSourceText(stored(m_param, "KF_H_meas")));
    if (rawProgramType() != ptTessary)
        processHeadingCorrectionTypeIndexChanged(position);
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &OptionsCorrection::processHeadingCorrectionTypeIndexChanged);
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
    for (const auto &p : pairs) {
        connect(p.first, qOverload<double>(&QDoubleSpinBox::valueChanged), p.second, &QDoubleSpinBox::setValue);
        connect(p.second, qOverload<double>(&QDoubleSpinBox::valueChanged), p.first, &QDoubleSpinBox::setValue);
    }
}

void OptionsCorrection::setAvailabilities()
{
    const quint8 type = rawProgramType();
    m_ui->settings_StackedWidget->setCurrentIndex(0);
    const int kept = CorrectionRules::keptSettingsPage(type);
    if (kept >= 0)
        removeStackedWidgetsExcept(m_ui->settings_StackedWidget, kept);
    for (int index : CorrectionRules::removedTabs(type))
        m_ui->optionsCorrectionTabs->removeTab(index);
    for (const WidgetShown &w : CorrectionRules::widgetVisibility(type))
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
}

void OptionsCorrection::getOptions()
{
    const BindingContext context = BindingContext::of(m_param);
    m_before->load(*m_param, context);
    m_page->load(*m_param, context);
    m_after->load(*m_param, context);
}

void OptionsCorrection::setOptions()
{
    const BindingContext context = BindingContext::of(m_param);
    m_before->store(*m_param, context);
    m_page->store(*m_param, context);
    m_after->store(*m_param, context);
}

void OptionsCorrection::processHeadingCorrectionTypeIndexChanged(int index)
{
    // The magnetometers cannot be switched off while they are the heading correction source.
    if (index == 0) {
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
