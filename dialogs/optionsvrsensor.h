#ifndef OPTIONSVRSENSOR_H
#define OPTIONSVRSENSOR_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class OptionWidgetForm;
class PParam;
class Ui_OptionsVrSensor;

// The "VR sensor options" dialog: the orientation filter passband, the VR sensor mode and the
// gyro thresholds.
// Works on the kernel's settings record, which changes on OK only.
class OptionsVrSensor : public InfoDialog
{
    Q_OBJECT

public:
    OptionsVrSensor(PParam *param, QWidget *parent = nullptr);
    ~OptionsVrSensor() override;

    Ui_OptionsVrSensor *form() const { return m_ui; }

public slots:
    void getOptions();
    void setOptions();

private:
    Ui_OptionsVrSensor *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
    BindingContext m_context;
    std::unique_ptr<OptionWidgetForm> m_form;
};

#endif
