#ifndef OPTIONSCORRECTION_H
#define OPTIONSCORRECTION_H

#include "dialogs/optionsbinder.h"

#include <QDialog>

class PParam;
class QComboBox;
class Ui_OptionsCorrection;

// The "Correction options" dialog: the filter and correction settings of the device block in the
// kernel's settings record. The widgets are the only working copy; the record changes on OK.
class OptionsCorrection : public QDialog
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
    BindingTable settingsPageTable() const;
    void loadSpecial(const BindingRow &row);
    void storeSpecial(const BindingRow &row);
    void loadHeadingSource(QComboBox *box, const QString &key);

    Ui_OptionsCorrection *m_ui;
    PParam *m_param;
    OptionsBinder m_binder;
};

#endif
