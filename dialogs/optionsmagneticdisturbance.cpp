#include "dialogs/optionsmagneticdisturbance.h"

#include "forms/optionsmagneticdisturbanceform.h"
#include "params/pparam.h"

OptionsMagneticDisturbance::OptionsMagneticDisturbance(PParam *param, QWidget *parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsMagneticDisturbance),
      m_param(param),
      m_binder(this, param)
{
    m_ui->setupUi(this);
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
    m_binder.load(SensorOptionBindings::magneticDisturbance());
}

void OptionsMagneticDisturbance::setOptions()
{
    m_binder.store(SensorOptionBindings::magneticDisturbance());
}

void OptionsMagneticDisturbance::setAvailabilities()
{
    Ui_OptionsMagneticDisturbance &u = *m_ui;
    for (QWidget *w : {static_cast<QWidget *>(u.Mag_abs_cutLabel), static_cast<QWidget *>(u.Mag_abs_cut),
                       static_cast<QWidget *>(u.dI_cut_label), static_cast<QWidget *>(u.dI_cut),
                       static_cast<QWidget *>(u.Tm_cut_1Label), static_cast<QWidget *>(u.Tm_cut_1),
                       static_cast<QWidget *>(u.Tm_cut_2), static_cast<QWidget *>(u.M_cutLabel),
                       static_cast<QWidget *>(u.M_cut)})
        w->setVisible(true);
}
