#ifndef OPTIONSMAGNETICDISTURBANCE_H
#define OPTIONSMAGNETICDISTURBANCE_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class PParam;
class Ui_OptionsMagneticDisturbance;

// The "Magnetic disturbance options" dialog: the thresholds and time constants by which magnetic
// disturbances cut the azimuth correction.
// Works on the kernel's settings record, which changes on OK only.
class OptionsMagneticDisturbance : public InfoDialog
{
    Q_OBJECT

public:
    OptionsMagneticDisturbance(PParam *param, QWidget *parent = nullptr);
    ~OptionsMagneticDisturbance() override;

    Ui_OptionsMagneticDisturbance *form() const { return m_ui; }

public slots:
    void getOptions();
    void setAvailabilities();
    void setOptions();

private:
    Ui_OptionsMagneticDisturbance *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
};

#endif
