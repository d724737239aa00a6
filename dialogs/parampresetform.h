/*
 * Keeps pointers to the preset dialog's widgets and layouts so that ParamPreset can reach them
 * directly; they have no value until setupUi() has run.
 */
#ifndef PARAMPRESETFORM_H
#define PARAMPRESETFORM_H

// Forward declarations are enough for pointers; code that uses a widget includes its Qt header
// itself.
class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

// The widget tree of the preset dialog, built in code.
class Ui_ParamPreset
{
public:
    QGridLayout *gridLayout_3;
    QGroupBox *paramPresetVariants;
    QGridLayout *gridLayout;
    QRadioButton *ordinaryParameters;
    QRadioButton *marineVessel;
    QRadioButton *landVehicle;
    QRadioButton *trackedLandVehicle;
    QRadioButton *loadFromFile;
    QGroupBox *parameters_GB;
    QGridLayout *gridLayout_2;
    QPushButton *loadParametersButton;
    QCheckBox *AHRS_CB;
    QCheckBox *Glintara_CB;
    QCheckBox *INS_Tessary_CB;
    QCheckBox *HalvoryCompass_CB;
    QGroupBox *accParameters_GB;
    QHBoxLayout *horizontalLayout;
    QPushButton *loadAccParametersButton;
    QDialogButtonBox *buttonBox;

    // Meant to run once per dialog: a second call would create another set of widgets.
    void setupUi(QDialog *ParamPreset);
    void retranslateUi(QDialog *ParamPreset);
};

#endif // PARAMPRESETFORM_H
