#ifndef OPTIONSROLLINGCOMPENSATION_H
#define OPTIONSROLLINGCOMPENSATION_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class PParam;
class Ui_OptionsRollingCompensation;

// The "Swaying compensation options" dialog: the mounting lever and the compensation of the
// accelerations that swaying causes.
// Works on the kernel's settings record, which changes on OK only.
class OptionsRollingCompensation : public InfoDialog
{
    Q_OBJECT

public:
    OptionsRollingCompensation(PParam *param, QWidget *parent = nullptr);
    ~OptionsRollingCompensation() override;

    Ui_OptionsRollingCompensation *form() const { return m_ui; }

public slots:
    void getOptions();
    void setAvailabilities();
    void setOptions();

private:
    Ui_OptionsRollingCompensation *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
};

#endif
