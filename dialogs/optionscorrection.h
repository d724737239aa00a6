#ifndef OPTIONSCORRECTION_H
#define OPTIONSCORRECTION_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class OptionWidgetForm;
class PParam;
class Ui_OptionsCorrection;

// The "Correction options" dialog: the filter and correction settings of the device block in the
// kernel's settings record. The widgets are the only working copy; the record changes on OK.
class OptionsCorrection : public InfoDialog
{
    Q_OBJECT

public:
    OptionsCorrection(PParam *param, QWidget *parent = nullptr);
    ~OptionsCorrection() override;

    Ui_OptionsCorrection *form() const { return m_ui; }

public slots:
    void connectSignals();
    void setAvailabilities();
    void getOptions();
    void setOptions();
    void processHeadingCorrectionTypeIndexChanged(int index);
    void shrink();

private:
    quint8 rawProgramType() const;
    void setHooks();

    Ui_OptionsCorrection *m_ui;
    PParam *m_param;
    // Tabs before the settings page, the program type's settings page, the rest.
    std::unique_ptr<OptionBindingWalker> m_before, m_page, m_after;
    BindingContext m_context;
    // The hooks of the first two walkers run against these.
    std::unique_ptr<OptionWidgetForm> m_beforeForm, m_pageForm;
};

#endif
