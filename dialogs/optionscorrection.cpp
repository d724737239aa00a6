#include "dialogs/optionscorrection.h"

#include "app/widgetfunctions.h"
#include "forms/optionscorrectionform.h"
#include "options/correctionrules.h"
#include "params/pparam.h"

#include <QTimer>

namespace {

const ParamField &field(const char *name)
{
    return *PParam::blockField(name);
}

int storedInt(const PParam *p, const char *name)
{
    return int(p->fieldValue(field(name)));
}

} // namespace

OptionsCorrection::OptionsCorrection(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsCorrection),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);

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

BindingTable OptionsCorrection::settingsPageTable() const
{
    switch (CorrectionRules::settingsPage(quint8(m_param->programType()))) {
    case 1: return SensorOptionBindings::correctionTessary();
    case 2: return SensorOptionBindings::correctionSolvaneWsMru();
    default: return SensorOptionBindings::correctionMain();
    }
}

void OptionsCorrection::getOptions()
{
    const auto special = [this](const BindingRow &row) { loadSpecial(row); };
    m_binder.load(SensorOptionBindings::correctionBefore(), special);
    m_binder.load(settingsPageTable(), special);
    m_binder.load(SensorOptionBindings::correctionAfter(), special);
}

void OptionsCorrection::setOptions()
{
    const auto special = [this](const BindingRow &row) { storeSpecial(row); };
    m_binder.store(SensorOptionBindings::correctionBefore(), special);
    m_binder.store(settingsPageTable(), special);
    m_binder.store(SensorOptionBindings::correctionAfter(), special);
}

void OptionsCorrection::loadHeadingSource(QComboBox *box, const QString &key)
{
    const quint8 type = rawProgramType();
    const bool onMain = box == m_ui->headingCorrectionType_CB;
    if (onMain)
        disconnect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   &OptionsCorrection::processHeadingCorrectionTypeIndexChanged);
    const QStringList list = CorrectionRules::headingSourceList(type);
    const int position = list.indexOf(CorrectionRules::headingSourceText(storedInt(m_param, "KF_H_meas")));
    box->clear();
    box->addItems(list);
    box->setCurrentIndex(qMax(0, position));
    m_binder.remember(key, {box}, {&field("KF_H_meas")});
    if (type != ptTessary)
        processHeadingCorrectionTypeIndexChanged(position);
    if (onMain)
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &OptionsCorrection::processHeadingCorrectionTypeIndexChanged);
}

void OptionsCorrection::loadSpecial(const BindingRow &row)
{
    Ui_OptionsCorrection &u = *m_ui;
    const QString key = QLatin1String(row.widget);
    const QList<QAbstractButton *> corH{u.cor_GProportional, u.cor_GConstant, u.cor_GMixed, u.cor_GPI, u.cor_GOFK};
    const QList<QAbstractButton *> corA{u.cor_AProportional, u.cor_AConstant, u.cor_AMixed, u.cor_API, u.cor_AOFK};
    if (key == QLatin1String("cor_H") || key == QLatin1String("cor_A")) {
        const QList<QAbstractButton *> &group = key == QLatin1String("cor_H") ? corH : corA;
        OptionsBinder::checkOne(group, CorrectionRules::correctionTypeButton(storedInt(m_param, row.field)));
        m_binder.remember(key, group, {&field(row.field)});
    } else if (key == QLatin1String("A_abs")) {
        const QList<QAbstractButton *> group{u.A_absHorizon, u.A_absAbsolute};
        OptionsBinder::checkOne(group, storedInt(m_param, "A_abs"));
        m_binder.remember(key, group, {&field("A_abs")});
    } else if (key == QLatin1String("Estimator")) {
        const QList<QAbstractButton *> group{u.EstimatorOff, u.EstimatorOn};
        OptionsBinder::checkOne(group, CorrectionRules::estimatorState(storedInt(m_param, "cor_A"),
                                                                       storedInt(m_param, "cor_H"),
                                                                       storedInt(m_param, "Estimator")));
        m_binder.remember(key, group, {&field("Estimator")});
    } else if (key == QLatin1String("T_Ins_Max_SB")) {
        OptionsBinder::limitToField(u.T_Ins_Max_SB, field("t_INS_max_new"));
        u.T_Ins_Max_SB->setValue(
            CorrectionRules::insMaxTimeShown(storedInt(m_param, "t_INS_max_new"), storedInt(m_param, "t_INS_max")));
        m_binder.remember(key, {u.T_Ins_Max_SB}, {&field("t_INS_max_new"), &field("t_INS_max")});
    } else if (key == QLatin1String("headingCorrectionType_CB")) {
        loadHeadingSource(u.headingCorrectionType_CB, key);
    } else if (key == QLatin1String("headingCorrectionType_CB_Tessary")) {
        loadHeadingSource(u.headingCorrectionType_CB_Tessary, key);
    }
}

void OptionsCorrection::storeSpecial(const BindingRow &row)
{
    Ui_OptionsCorrection &u = *m_ui;
    const QString key = QLatin1String(row.widget);
    // An editor left alone keeps its bytes; a chooser only where the operator cannot reach it.
    const bool editor = key == QLatin1String("T_Ins_Max_SB");
    if (m_binder.restoreIfUntouched(key, editor))
        return;
    if (key == QLatin1String("cor_H")) {
        m_param->setFieldValue(field("cor_H"), 0, CorrectionRules::correctionTypeCode(OptionsBinder::checkedOne(
                                                   {u.cor_GProportional, u.cor_GConstant, u.cor_GMixed, u.cor_GPI, u.cor_GOFK})));
    } else if (key == QLatin1String("cor_A")) {
        m_param->setFieldValue(field("cor_A"), 0, CorrectionRules::correctionTypeCode(OptionsBinder::checkedOne(
                                                   {u.cor_AProportional, u.cor_AConstant, u.cor_AMixed, u.cor_API, u.cor_AOFK})));
    } else if (key == QLatin1String("A_abs")) {
        m_param->setFieldValue(field("A_abs"), 0, u.A_absAbsolute->isChecked() ? 1 : 0);
    } else if (key == QLatin1String("Estimator")) {
        m_param->setFieldValue(field("Estimator"), 0, u.EstimatorOn->isChecked() ? 1 : 0);
    } else if (key == QLatin1String("T_Ins_Max_SB")) {
        const int seconds = u.T_Ins_Max_SB->value();
        m_param->setFieldValue(field("t_INS_max_new"), 0, seconds);
        m_param->setFieldValue(field("t_INS_max"), 0, CorrectionRules::insMaxTimeOldField(seconds));
    } else if (key == QLatin1String("headingCorrectionType_CB")) {
        m_param->setFieldValue(field("KF_H_meas"), 0,
                               CorrectionRules::headingSourceCode(u.headingCorrectionType_CB->currentText()));
    } else if (key == QLatin1String("headingCorrectionType_CB_Tessary")) {
        m_param->setFieldValue(field("KF_H_meas"), 0,
                               CorrectionRules::headingSourceCode(u.headingCorrectionType_CB_Tessary->currentText()));
    }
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
