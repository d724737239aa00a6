/*
 * Ties a form to the multimodes binding table: values are loaded once during construction and go
 * back to the borrowed settings record when the dialog is accepted.
 */
#include "dialogs/optionsmultimodes.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsmultimodesform.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"

OptionsMultimodes::OptionsMultimodes(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMultimodes),
      m_param(param)
{
    m_ui->setupUi(this);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::multimodes());
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsMultimodes::setOptions);
    getOptions();
}

OptionsMultimodes::~OptionsMultimodes()
{
    // Frees only the form record; the widgets it points to are children of the dialog and go with
    // it.
    delete m_ui;
}

void OptionsMultimodes::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsMultimodes::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}
