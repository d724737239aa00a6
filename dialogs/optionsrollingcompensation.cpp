/*
 * Edits the rolling compensation rows of a borrowed settings record, loading them on construction
 * and storing them when the dialog is accepted. The program type in the same record decides which
 * fields are visible. That choice is made once on opening, so a type changed later needs another
 * call of setAvailabilities().
 */
#include "dialogs/optionsrollingcompensation.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsrollingcompensationform.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"

OptionsRollingCompensation::OptionsRollingCompensation(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsRollingCompensation),
      m_param(param)
{
    m_ui->setupUi(this);
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::rollingCompensation());
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsRollingCompensation::setOptions);
    getOptions();
    setAvailabilities();
}

OptionsRollingCompensation::~OptionsRollingCompensation()
{
    delete m_ui;
}

void OptionsRollingCompensation::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsRollingCompensation::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}

void OptionsRollingCompensation::setAvailabilities()
{
    // Only the TELV edition compensates swaying accelerations; the others keep the lever alone.
    Ui_OptionsRollingCompensation &u = *m_ui;
    // With ptTELV the three labels and their fields are shown; with another type, such as ptMRU,
    // the flag is false and all six are hidden. Hiding keeps them in the widget tree, so pointers
    // to them stay valid.
    const bool telv = m_param->u8(ParamOffset::programType) == ptTELV;
    for (QWidget *w : {static_cast<QWidget *>(u.T1aaLabel), static_cast<QWidget *>(u.T1aa),
                       static_cast<QWidget *>(u.DUS_pLabel), static_cast<QWidget *>(u.DUS_p),
                       static_cast<QWidget *>(u.toffLabel), static_cast<QWidget *>(u.toff)})
        w->setVisible(telv);
}
