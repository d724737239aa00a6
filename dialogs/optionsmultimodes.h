#ifndef OPTIONSMULTIMODES_H
#define OPTIONSMULTIMODES_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class PParam;
class Ui_OptionsMultimodes;

// The "Multimodes options" dialog: the sleep, readiness, awake and full modes of the device and
// their switching thresholds.
// Works on the kernel's settings record, which changes on OK only.
class OptionsMultimodes : public InfoDialog
{
    Q_OBJECT

public:
    OptionsMultimodes(PParam *param, QWidget *parent = nullptr);
    ~OptionsMultimodes() override;

    Ui_OptionsMultimodes *form() const { return m_ui; }

public slots:
    void getOptions();
    void setOptions();

private:
    Ui_OptionsMultimodes *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
};

#endif
