#include "dialogs/optionsshotshockdetection.h"

#include "forms/optionsshotshockdetectionform.h"
#include "params/pparam.h"

OptionsShotShockDetection::OptionsShotShockDetection(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsShotShockDetection),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsShotShockDetection::setOptions);
    getOptions();
}

OptionsShotShockDetection::~OptionsShotShockDetection()
{
    delete m_ui;
}

void OptionsShotShockDetection::getOptions()
{
    m_binder.load(SensorOptionBindings::shotShockDetection());
}

void OptionsShotShockDetection::setOptions()
{
    m_binder.store(SensorOptionBindings::shotShockDetection());
}
