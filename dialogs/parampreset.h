#ifndef PARAMPRESET_H
#define PARAMPRESET_H

#include "widgets/infodialog.h"

class PKernel;
class PParam;
class Ui_ParamPreset;

// The "Preset parameters" dialog: sets the device's vehicle preset in the kernel's settings
// record, or merges the AHRS, INS and accelerometer groups of parameter files into it. Results
// go out by info(), which whoever opens the dialog shows.
class ParamPreset : public InfoDialog
{
    Q_OBJECT

public:
    ParamPreset(PKernel *kernel, QWidget *parent);
    ~ParamPreset() override;

    Ui_ParamPreset *form() const { return m_ui; }

public slots:
    void connectSignals();
    void setAvailabilities();
    void getOptions();
    void setOptions();
    void loadParametersFromFile();
    void loadAccParametersFromFile();
    void showParametersWidgetsAndCheck();
    void setVisibleAccParameters_GB(bool visible);

private:
    quint8 rawProgramType() const;
    QString askParameterFile();

    Ui_ParamPreset *m_ui;
    PParam *m_settings;
    PParam *m_parameters;
    PParam *m_accParameters;
    bool m_parametersLoaded = false;
    bool m_accParametersLoaded = false;
};

#endif // PARAMPRESET_H
