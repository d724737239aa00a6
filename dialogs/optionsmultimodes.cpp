#include "dialogs/optionsmultimodes.h"

#include "forms/optionsmultimodesform.h"
#include "params/pparam.h"

OptionsMultimodes::OptionsMultimodes(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMultimodes),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsMultimodes::setOptions);
    getOptions();
}

OptionsMultimodes::~OptionsMultimodes()
{
    delete m_ui;
}

void OptionsMultimodes::getOptions()
{
    m_binder.load(SensorOptionBindings::multimodes());
}

void OptionsMultimodes::setOptions()
{
    m_binder.store(SensorOptionBindings::multimodes());
}
