#ifndef OPTIONSSENSORS_H
#define OPTIONSSENSORS_H

#include "dialogs/optionbindingwalker.h"
#include "widgets/infodialog.h"

#include <memory>

class OptionWidgetForm;
class PParam;
class QDoubleSpinBox;
class Ui_OptionsSensors;

// The "Sensors options" dialog: scale-factor matrices, biases, iron correction sets, thermo
// compensation and the sensor settings of the kernel's settings record. On OK the three
// program-area matrices re-derive the block's calibration values.
class OptionsSensors : public InfoDialog
{
    Q_OBJECT

public:
    OptionsSensors(PParam *param, QWidget *parent = nullptr);
    ~OptionsSensors() override;

    Ui_OptionsSensors *form() const { return m_ui; }

public slots:
    // OK: a scale matrix the block's values cannot be derived from is said, and the dialog
    // stays open with nothing stored.
    void accept() override;
    void setAvailabilities();
    void getOptions();
    void setOptions();
    void processIMUP_ODRIndexChanged(int rateCode);
    void shrink();

private:
    bool scaleMatricesTaken();
    // The nine cells of a matrix and their values as floats; false when one is missing.
    bool matrixCells(const char *stem, QDoubleSpinBox *(&cells)[9], float (&values)[9]) const;
    // Writes the cells of that matrix the operator changed into record, as OK stores them.
    void storeChangedCells(const char *stem, PParam &record) const;
    void markUnusableScaleMatrices();

    Ui_OptionsSensors *m_ui;
    PParam *m_param;
    std::unique_ptr<OptionBindingWalker> m_walker;
    BindingContext m_context;
    std::unique_ptr<OptionWidgetForm> m_form;
};

#endif
