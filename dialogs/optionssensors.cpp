#include "dialogs/optionssensors.h"

#include "forms/optionssensorsform.h"
#include "options/sensorsrules.h"
#include "params/pparam.h"

#include <QTimer>

namespace {

const ParamField &field(const char *name)
{
    return *PParam::blockField(name);
}

} // namespace

OptionsSensors::OptionsSensors(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsSensors),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsSensors::setOptions);
    setAvailabilities();
    for (QTabWidget *tabs : {m_ui->optionsSensorsTabs, m_ui->ironCorrectionTabs, m_ui->thermoCompensationTabs,
                             m_ui->thermoCompensationGTabs, m_ui->thermoCompensationATabs,
                             m_ui->thermoCompensationMTabs})
        tabs->setCurrentIndex(0);
    getOptions();
    QTimer::singleShot(0, this, &OptionsSensors::shrink);
}

OptionsSensors::~OptionsSensors()
{
    delete m_ui;
}

void OptionsSensors::setAvailabilities()
{
    const SensorsRules::Availability a =
        SensorsRules::availability(m_param->u8(ParamOffset::programType), m_param->u8(ParamOffset::Algorithm_type));
    for (int index : a.removedTabs)
        m_ui->optionsSensorsTabs->removeTab(index);
    for (const char *name : a.disabled)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(false);
    for (const WidgetShown &w : a.shown)
        if (QWidget *widget = findChild<QWidget *>(QLatin1String(w.name)))
            widget->setVisible(w.visible);
    if (a.packSettingsGrid) {
        for (QSpacerItem *spacer : {m_ui->rangeBandWidthTabHSpacer, m_ui->rangeBandWidthTabVSpacer})
            spacer->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ui->rangeBandWidthTab->layout()->invalidate();
    }
}

void OptionsSensors::getOptions()
{
    m_binder.load(SensorOptionBindings::sensors(), [this](const BindingRow &row) { loadSpecial(row); });
}

void OptionsSensors::setOptions()
{
    m_binder.store(SensorOptionBindings::sensors(), [this](const BindingRow &row) { storeSpecial(row); });
}

void OptionsSensors::loadSpecial(const BindingRow &row)
{
    Ui_OptionsSensors &u = *m_ui;
    const QString key = QLatin1String(row.widget);
    const int code = row.field ? int(m_param->fieldValue(field(row.field))) : 0;
    if (key == QLatin1String("ThermoCompType")) {
        const QList<QAbstractButton *> group{u.ThermoCompTypeA, u.ThermoCompTypeP};
        OptionsBinder::checkOne(group, code);
        m_binder.remember(key, group, {&field(row.field)});
    } else if (key == QLatin1String("sensorsSet")) {
        // A range code without an item leaves its box with no selection.
        const int gyro = SensorsRules::gyroRangeIndex(quint8(code));
        const int accel = SensorsRules::accelRangeIndex(quint8(code));
        u.gyroSensorSet->setCurrentIndex(gyro < u.gyroSensorSet->count() ? gyro : -1);
        u.accSensorSet->setCurrentIndex(accel < u.accSensorSet->count() ? accel : -1);
        m_binder.remember(key, {u.gyroSensorSet, u.accSensorSet}, {&field(row.field)});
    } else if (key == QLatin1String("magSensorVariant")) {
        const QStringList list = SensorsRules::magVariantList();
        u.magSensorVariant->clear();
        u.magSensorVariant->addItems(list);
        u.magSensorVariant->setCurrentIndex(qMax(0, list.indexOf(SensorsRules::magVariantText(code))));
        m_binder.remember(key, {u.magSensorVariant}, {&field(row.field)});
    } else if (key == QLatin1String("gyroBandWidth_CB")) {
        QStringList items;
        for (int i = 0; i < u.gyroBandWidth_CB->count(); ++i)
            items << u.gyroBandWidth_CB->itemText(i);
        u.gyroBandWidth_CB->setCurrentIndex(
            SensorsRules::gyroBandwidthIndex(quint8(code), items, u.gyroBandWidth_CB->currentIndex()));
        m_binder.remember(key, {u.gyroBandWidth_CB}, {&field(row.field)});
    } else if (key == QLatin1String("imuplLPF_CB")) {
        const QStringList list = SensorsRules::lowPassList();
        const int position = qMax(0, list.indexOf(SensorsRules::lowPassText(code)));
        u.imuplLPF_CB->clear();
        u.imuplLPF_CB->addItems(list);
        u.imuplLPF_CB->setCurrentIndex(qMin(position, u.imuplLPF_CB->count() - 1));
        m_binder.remember(key, {u.imuplLPF_CB}, {&field(row.field)});
    }
}

void OptionsSensors::storeSpecial(const BindingRow &row)
{
    Ui_OptionsSensors &u = *m_ui;
    const QString key = QLatin1String(row.widget);
    if (key == QLatin1String("matrixSetters")) {
        deriveFromMatrices();
        return;
    }
    // A chooser left alone keeps its bytes where the operator cannot reach it.
    if (m_binder.restoreIfUntouched(key, false))
        return;
    const ParamField &f = field(row.field);
    if (key == QLatin1String("ThermoCompType"))
        m_param->setFieldValue(f, 0, u.ThermoCompTypeP->isChecked() ? 1 : 0);
    else if (key == QLatin1String("sensorsSet"))
        m_param->setFieldValue(f, 0, SensorsRules::sensorsSetCode(u.gyroSensorSet->currentIndex(),
                                                                  u.accSensorSet->currentIndex()));
    else if (key == QLatin1String("magSensorVariant"))
        m_param->setFieldValue(f, 0, SensorsRules::magVariantCode(u.magSensorVariant->currentText()));
    else if (key == QLatin1String("gyroBandWidth_CB"))
        m_param->setFieldValue(f, 0, SensorsRules::gyroBandwidthCode(u.gyroBandWidth_CB->currentText(),
                                                                     u.gyroBandWidth_CB->currentIndex()));
    else if (key == QLatin1String("imuplLPF_CB"))
        m_param->setFieldValue(f, 0, SensorsRules::lowPassCode(u.imuplLPF_CB->currentText()));
}

void OptionsSensors::deriveFromMatrices()
{
    const auto matrixAt = [this](int offset) {
        float values[9];
        for (int i = 0; i < 9; ++i)
            values[i] = m_param->f32(offset + 4 * i);
        return PMatrix(3, 3, values);
    };
    m_param->setGyroMatrix(matrixAt(ParamOffset::N_c));
    m_param->setAccelMatrix(matrixAt(ParamOffset::Q_c));
    m_param->setMagMatrix(matrixAt(ParamOffset::H_c));
}

void OptionsSensors::processIMUP_ODRIndexChanged(int rateCode)
{
    const int index = m_ui->imuplLPF_CB->currentIndex();
    m_ui->imuplLPF_CB->clear();
    m_ui->imuplLPF_CB->addItems(SensorsRules::lowPassListForRate(rateCode));
    m_ui->imuplLPF_CB->setCurrentIndex(qMin(index, m_ui->imuplLPF_CB->count() - 1));
}

void OptionsSensors::shrink()
{
    resize(0, 0);
}
