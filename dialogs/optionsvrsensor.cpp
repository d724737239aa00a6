#include "dialogs/optionsvrsensor.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsvrsensorform.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"

OptionsVrSensor::OptionsVrSensor(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsVrSensor),
      m_param(param)
{
    m_ui->setupUi(this);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::vrSensor());
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsVrSensor::setOptions);
    // W_type is also the shot detection's weapon type: "On" is 1, "Off" any other byte. Left as
    // loaded, the mode keeps the byte, so a weapon type survives; "Off" stores 0 only over a 1.
    m_walker->setHooks(
        "VROff",
        [this](const OptionBinding &) { m_ui->VROff->setChecked(m_param->u8(ParamOffset::W_type) != 1); },
        [this](const OptionBinding &) {
            if (m_walker->isChanged("VROff") || m_walker->isChanged("VROn"))
                m_param->setU8(ParamOffset::W_type, m_ui->VROn->isChecked() ? 1 : 0);
        });
    m_walker->setHooks("VROn", {}, [](const OptionBinding &) {});
    getOptions();
}

OptionsVrSensor::~OptionsVrSensor()
{
    delete m_ui;
}

void OptionsVrSensor::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsVrSensor::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}
