/*
 * Moves the shot and shock detection values between a borrowed settings record and a form, through
 * a walker built on their binding table.
 */
#include "dialogs/optionsshotshockdetection.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsshotshockdetectionform.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"

OptionsShotShockDetection::OptionsShotShockDetection(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsShotShockDetection),
      m_param(param)
{
    m_ui->setupUi(this);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::shotShockDetection());
    resize(0, 0);
    // Ties storing to acceptance, so a rejected dialog does not run setOptions().
    connect(this, &QDialog::accepted, this, &OptionsShotShockDetection::setOptions);
    getOptions();
}

OptionsShotShockDetection::~OptionsShotShockDetection()
{
    delete m_ui;
}

void OptionsShotShockDetection::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsShotShockDetection::setOptions()
{
    // The context is made anew from the record, so nothing is carried over from getOptions().
    m_walker->store(*m_param, BindingContext::of(m_param));
}
