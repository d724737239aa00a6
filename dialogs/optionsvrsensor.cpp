#include "dialogs/optionsvrsensor.h"

#include "forms/optionsvrsensorform.h"
#include "params/pparam.h"

OptionsVrSensor::OptionsVrSensor(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsVrSensor),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsVrSensor::setOptions);
    getOptions();
}

OptionsVrSensor::~OptionsVrSensor()
{
    delete m_ui;
}

void OptionsVrSensor::getOptions()
{
    m_binder.load(SensorOptionBindings::vrSensor(), [this](const BindingRow &row) {
        // VR mode on is W_type 1; the byte also holds the weapon type of the shot detection.
        const QList<QAbstractButton *> group{m_ui->VROff, m_ui->VROn};
        OptionsBinder::checkOne(group, m_param->u8(ParamOffset::W_type) == 1 ? 1 : 0);
        m_binder.remember(QLatin1String(row.widget), group, {PParam::blockField(row.field)});
    });
}

void OptionsVrSensor::setOptions()
{
    m_binder.store(SensorOptionBindings::vrSensor(), [this](const BindingRow &row) {
        // Left as loaded, the mode keeps the byte, so a weapon type other than 1 survives.
        if (!m_binder.restoreIfUntouched(QLatin1String(row.widget), true))
            m_param->setU8(ParamOffset::W_type, m_ui->VROn->isChecked() ? 1 : 0);
    });
}
