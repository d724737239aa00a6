#ifndef OPTIONSMAGCLB_H
#define OPTIONSMAGCLB_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class PParam;
class Ui_OptionsMagClb;

// The "Magnetometers calibration options" dialog: how the device calibrates its magnetometers
// by itself, on the kernel's settings record.
class OptionsMagClb : public InfoDialog
{
    Q_OBJECT

public:
    OptionsMagClb(PParam *param, QWidget *parent = nullptr);
    ~OptionsMagClb() override;

    Ui_OptionsMagClb *form() const { return m_ui; }

public slots:
    void setAvailabilities();
    void getOptions();
    void setOptions();
    void getInitClbType();
    void setInitClbType();
    void getMag_auto_clb();
    void setMag_auto_clb();

private:
    Ui_OptionsMagClb *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
};

#endif
