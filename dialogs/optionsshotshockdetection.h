#ifndef OPTIONSSHOTSHOCKDETECTION_H
#define OPTIONSSHOTSHOCKDETECTION_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class PParam;
class Ui_OptionsShotShockDetection;

// The "Shot/shock detection options" dialog: the thresholds by which the device detects a shot
// and a shock.
// Works on the kernel's settings record, which changes on OK only.
class OptionsShotShockDetection : public InfoDialog
{
    Q_OBJECT

public:
    OptionsShotShockDetection(PParam *param, QWidget *parent = nullptr);
    ~OptionsShotShockDetection() override;

    Ui_OptionsShotShockDetection *form() const { return m_ui; }

public slots:
    void getOptions();
    void setOptions();

private:
    Ui_OptionsShotShockDetection *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
};

#endif
