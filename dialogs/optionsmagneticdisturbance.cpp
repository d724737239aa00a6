/*
 * Loads one group of sensor options from a settings record into a form and writes the form back
 * when the dialog is accepted. The constructor builds the widgets, then the walker over them, then
 * loads through it. Closing the dialog without accepting it stores nothing. The record is not
 * owned here and must outlive the dialog.
 */
#include "dialogs/optionsmagneticdisturbance.h"

#include "dialogs/optionwidgets.h"
#include "dialogs/optionsmagneticdisturbanceform.h"
#include "options/sensoroptionbindings.h"
#include "params/pparam.h"

OptionsMagneticDisturbance::OptionsMagneticDisturbance(PParam *param, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMagneticDisturbance),
      m_param(param)
{
    m_ui->setupUi(this);
    // Comes after setupUi(), which creates the widgets the walker works on, and before
    // getOptions(), which dereferences it.
    m_walker = OptionWidgets::limitedWalker(this, SensorOptionBindings::magneticDisturbance());
    resize(0, 0);
    connect(this, &QDialog::accepted, this, &OptionsMagneticDisturbance::setOptions);
    getOptions();
    setAvailabilities();
}

OptionsMagneticDisturbance::~OptionsMagneticDisturbance()
{
    delete m_ui;
}

void OptionsMagneticDisturbance::getOptions()
{
    m_walker->load(*m_param, BindingContext::of(m_param));
}

void OptionsMagneticDisturbance::setOptions()
{
    m_walker->store(*m_param, BindingContext::of(m_param));
}

void OptionsMagneticDisturbance::setAvailabilities()
{
    Ui_OptionsMagneticDisturbance &u = *m_ui;
    // The casts give the braced list the single element type that a range-for must deduce.
    for (QWidget *w : {static_cast<QWidget *>(u.Mag_abs_cutLabel), static_cast<QWidget *>(u.Mag_abs_cut),
                       static_cast<QWidget *>(u.dI_cut_label), static_cast<QWidget *>(u.dI_cut),
                       static_cast<QWidget *>(u.Tm_cut_1Label), static_cast<QWidget *>(u.Tm_cut_1),
                       static_cast<QWidget *>(u.Tm_cut_2), static_cast<QWidget *>(u.M_cutLabel),
                       static_cast<QWidget *>(u.M_cut)})
        w->setVisible(true);
}
