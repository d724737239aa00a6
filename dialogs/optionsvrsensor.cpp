/*
 * Carries the VR sensor options between the settings record and the widgets through a binding
 * walker. They are loaded at construction and stored only when the dialog is accepted, so
 * cancelling leaves the record alone.
 */
#include "dialogs/optionsvrsensor.h"

#include "dialogs/optionwidgetform.h"
#include "dialogs/optionwidgets.h"
#include "dialogs/optionsvrsensorform.h"
#include "options/sensoroptionbindings.h"
#include "options/vrsensoroptionshooks.h"
#include "params/pparam.h"

OptionsVrSensor::OptionsVrSensor(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsVrSensor),
      m_param(param)
{
    m_ui->setupUi(this);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::vrSensor());
    // Asks for no size at all, so the dialog shrinks to the smallest its layout allows.
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsVrSensor::setOptions);
    m_form = std::make_unique<OptionWidgetForm>(this, m_walker.get(), &m_context);
    // Installed before getOptions so that the hooks take part in the first load. They keep the
    // address of m_context, which getOptions then fills.
    m_form->install(vrSensorOptionsHooks(), m_param, &m_context);
    getOptions();
}

OptionsVrSensor::~OptionsVrSensor()
{
    delete m_ui;
}

void OptionsVrSensor::getOptions()
{
    m_context = BindingContext::of(m_param);
    m_walker->load(*m_param, m_context);
}

void OptionsVrSensor::setOptions()
{
    // Taken afresh, since the record may have changed since loading.
    m_context = BindingContext::of(m_param);
    m_walker->store(*m_param, m_context);
}
