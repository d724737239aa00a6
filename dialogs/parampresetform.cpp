/*
 * Builds the preset dialog's widgets and stacks them in one column: the variant radio buttons, the
 * group for a parameter file, the group for an accelerometer file, and the OK and Cancel buttons.
 * setupUi() creates and names the widgets, then calls retranslateUi() for the texts and connects
 * the button box. Which groups are visible is left to ParamPreset, whose constructor calls
 * setupUi() before it touches a widget.
 */
#include "dialogs/parampresetform.h"

#include "widgets/namedwidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>

void Ui_ParamPreset::setupUi(QDialog *ParamPreset)
{
    ParamPreset->setObjectName(QStringLiteral("ParamPreset"));
    // Only a starting size, since the ParamPreset constructor resizes the dialog to its minimum
    // size hint right afterwards.
    ParamPreset->resize(256, 493);
    gridLayout_3 = new QGridLayout(ParamPreset);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));

    paramPresetVariants = named<QGroupBox>(ParamPreset, "paramPresetVariants");
    gridLayout = new QGridLayout(paramPresetVariants);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The five radio buttons share one parent and are auto-exclusive by default, so checking one
    // unchecks the others without a button group.
    ordinaryParameters = named<QRadioButton>(paramPresetVariants, "ordinaryParameters");
    ordinaryParameters->setChecked(true);
    marineVessel = named<QRadioButton>(paramPresetVariants, "marineVessel");
    landVehicle = named<QRadioButton>(paramPresetVariants, "landVehicle");
    trackedLandVehicle = named<QRadioButton>(paramPresetVariants, "trackedLandVehicle");
    loadFromFile = named<QRadioButton>(paramPresetVariants, "loadFromFile");
    gridLayout->addWidget(ordinaryParameters, 1, 0);
    gridLayout->addWidget(marineVessel, 3, 0);
    gridLayout->addWidget(landVehicle, 4, 0);
    gridLayout->addWidget(trackedLandVehicle, 5, 0);
    gridLayout->addWidget(loadFromFile, 6, 0);
    gridLayout_3->addWidget(paramPresetVariants, 0, 0);

    // One icon serves both load buttons. A path starting with :/ is read from the Qt resource
    // system, not from disk.
    const QIcon restore(QStringLiteral(":/main-menu/main-menu/0307-paramRestore.png"));
    parameters_GB = named<QGroupBox>(ParamPreset, "parameters_GB");
    gridLayout_2 = new QGridLayout(parameters_GB);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    loadParametersButton = named<QPushButton>(parameters_GB, "loadParametersButton");
    loadParametersButton->setIcon(restore);
    AHRS_CB = named<QCheckBox>(parameters_GB, "AHRS_CB");
    Glintara_CB = named<QCheckBox>(parameters_GB, "Glintara_CB");
    INS_Tessary_CB = named<QCheckBox>(parameters_GB, "INS_Tessary_CB");
    HalvoryCompass_CB = named<QCheckBox>(parameters_GB, "HalvoryCompass_CB");
    gridLayout_2->addWidget(loadParametersButton, 0, 0);
    gridLayout_2->addWidget(AHRS_CB, 1, 0);
    gridLayout_2->addWidget(Glintara_CB, 2, 0);
    gridLayout_2->addWidget(INS_Tessary_CB, 3, 0);
    gridLayout_2->addWidget(HalvoryCompass_CB, 4, 0);
    gridLayout_3->addWidget(parameters_GB, 1, 0);
    // The expanding spacer in the second column takes up spare width beside the groups.
    gridLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);

    accParameters_GB = named<QGroupBox>(ParamPreset, "accParameters_GB");
    horizontalLayout = new QHBoxLayout(accParameters_GB);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    loadAccParametersButton = named<QPushButton>(accParameters_GB, "loadAccParametersButton");
    loadAccParametersButton->setIcon(restore);
    horizontalLayout->addWidget(loadAccParametersButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_3->addWidget(accParameters_GB, 2, 0);

    buttonBox = named<QDialogButtonBox>(ParamPreset, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout_3->addWidget(buttonBox, 4, 0);

    // Needs all the widgets to exist, because it sets their texts through the pointers filled
    // above.
    retranslateUi(ParamPreset);
    // accept() makes the dialog emit accepted, and that signal runs ParamPreset::setOptions().
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, ParamPreset, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, ParamPreset, &QDialog::reject);
    // Finds slots by the object names set above, in the form on_buttonBox_accepted. ParamPreset
    // itself declares no slots of that form and connects its own in connectSignals().
    QMetaObject::connectSlotsByName(ParamPreset);
}

// Sets texts only, so it can run again after a language change without altering what is checked or
// visible.
void Ui_ParamPreset::retranslateUi(QDialog *ParamPreset)
{
    // Translations are looked up under the context ParamPreset; when there is none, translate()
    // returns the source text.
    const auto tr = [](const char *source) { return QCoreApplication::translate("ParamPreset", source); };
    ParamPreset->setWindowTitle(tr("Preset parameters"));
    paramPresetVariants->setTitle(tr("Variants"));
    ordinaryParameters->setText(tr("Ordinary parameters"));
    marineVessel->setText(tr("Marine vessel"));
    landVehicle->setText(tr("Land vehicle"));
    trackedLandVehicle->setText(tr("Tracked land vehicle"));
    loadFromFile->setText(tr("Load from file"));
    parameters_GB->setTitle(QString());
    loadParametersButton->setText(tr("  Load Parameters"));
    AHRS_CB->setText(tr("AHRS"));
    Glintara_CB->setText(tr("Glintara"));
    INS_Tessary_CB->setText(tr("INS, Tessary"));
    HalvoryCompass_CB->setText(tr("Halvory Compass"));
    accParameters_GB->setTitle(QString());
    loadAccParametersButton->setText(tr("  Load Acc Parameters"));
}
