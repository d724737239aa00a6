/*
 * Lets the user pick a vehicle preset or merge groups from parameter files, and writes the outcome
 * to the settings record when the dialog is accepted. Files are first loaded into two scratch
 * records, so cancelling leaves the settings as they were. The constructor builds the form,
 * selects the stored preset, adjusts visibility and connects the signals, in that order; after
 * that the load slots fill the scratch records and setOptions() does the copying.
 */
#include "dialogs/parampreset.h"

#include "widgets/prompts.h"
#include "decoding/pdata.h"
#include "dialogs/parampresetform.h"
#include "kernel/pkernel.h"
#include "options/presetgroups.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {
constexpr int kPresetOffset = 1411; // Preset_param_var
constexpr quint8 kTelv = 117;
} // namespace

ParamPreset::ParamPreset(PKernel *kernel, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_ParamPreset),
      m_settings(kernel->settings())
{
    m_ui->setupUi(this);
    resize(minimumSizeHint());
    m_parameters = new PParam;
    m_accParameters = new PParam;
    // The stored preset is selected first, because setAvailabilities() may then override it with
    // loadFromFile; the other way round, a stored preset would uncheck that button after its group
    // was hidden.
    getOptions();
    setAvailabilities();
    connectSignals();
}

ParamPreset::~ParamPreset()
{
    // m_settings comes from the kernel and is not deleted here. m_ui holds only pointers; the
    // widgets go with the dialog, their parent.
    delete m_parameters;
    delete m_accParameters;
    delete m_ui;
}

quint8 ParamPreset::rawProgramType() const
{
    return m_settings->u8(ParamOffset::programType);
}

void ParamPreset::connectSignals()
{
    connect(this, &QDialog::accepted, this, &ParamPreset::setOptions);
    connect(m_ui->loadFromFile, &QRadioButton::toggled, m_ui->parameters_GB, &QWidget::setVisible);
    connect(m_ui->loadFromFile, &QRadioButton::toggled, this, &ParamPreset::setVisibleAccParameters_GB);
    connect(m_ui->loadParametersButton, &QPushButton::clicked, this, &ParamPreset::loadParametersFromFile);
    connect(m_ui->loadAccParametersButton, &QPushButton::clicked, this, &ParamPreset::loadAccParametersFromFile);
}

void ParamPreset::setAvailabilities()
{
    for (QWidget *w : {static_cast<QWidget *>(m_ui->parameters_GB), static_cast<QWidget *>(m_ui->AHRS_CB),
                       static_cast<QWidget *>(m_ui->INS_Tessary_CB), static_cast<QWidget *>(m_ui->Glintara_CB),
                       static_cast<QWidget *>(m_ui->HalvoryCompass_CB),
                       static_cast<QWidget *>(m_ui->accParameters_GB)})
        w->hide();
    if (rawProgramType() != kTelv) {
        m_ui->paramPresetVariants->hide();
        m_ui->loadFromFile->setChecked(true);
        // The toggled connections do not exist yet during construction, so checking loadFromFile
        // does not show the group by itself.
        m_ui->parameters_GB->show();
    }
}

void ParamPreset::getOptions()
{
    QRadioButton *const variants[] = {m_ui->ordinaryParameters, m_ui->marineVessel, m_ui->landVehicle,
                                      m_ui->trackedLandVehicle};
    const quint8 preset = m_settings->u8(kPresetOffset);
    // A stored value of 4 or more matches no variant, and the button the form checks by default
    // stays selected.
    if (preset < 4)
        variants[preset]->setChecked(true);
}

void ParamPreset::setOptions()
{
    QRadioButton *const variants[] = {m_ui->ordinaryParameters, m_ui->marineVessel, m_ui->landVehicle,
                                      m_ui->trackedLandVehicle};
    // With loadFromFile checked none of these four is, so the preset byte keeps its value.
    for (quint8 i = 0; i < 4; ++i)
        if (variants[i]->isChecked())
            m_settings->setU8(kPresetOffset, i);
    if (!m_ui->loadFromFile->isChecked())
        return;

    bool changed = false;
    if (m_parametersLoaded) {
        if (m_ui->AHRS_CB->isChecked()) {
            copyPresetGroup(PresetGroup::Ahrs, *m_parameters, m_settings);
            changed = true;
        }
        if (m_ui->INS_Tessary_CB->isChecked()) {
            copyPresetGroup(PresetGroup::Ins, *m_parameters, m_settings);
            changed = true;
        }
    }
    if (m_accParametersLoaded) {
        copyPresetGroup(PresetGroup::Accelerometer, *m_accParameters, m_settings);
        changed = true;
    }
    if (changed)
        return;
    emit info(true, tr("No one parameter has been changed!"));
    // The dialog was accepted on its way here; it ends as rejected so that nothing is sent.
    setResult(QDialog::Rejected);
}

// Creates the data folder if needed so that the picker can start there. Both load slots treat an
// empty name as no choice and keep the earlier load and its flag.
QString ParamPreset::askParameterFile()
{
    const QString folder = PData::getDefaultDataFolder();
    QDir().mkpath(folder);
    return Prompts::instance()->getOpenFileName(this, tr("Open file"), folder, tr("File of parameters (*.prm)"));
}

void ParamPreset::loadParametersFromFile()
{
    const QString fileName = askParameterFile();
    if (fileName.isEmpty())
        return;
    // A failed load clears the flag even after an earlier good one, so setOptions() then copies
    // nothing from this record.
    m_parametersLoaded = m_parameters->load(fileName, true);
    if (!m_parametersLoaded) {
        emit info(false, tr("Cannot load parameters!"));
        return;
    }
    showParametersWidgetsAndCheck();
}

void ParamPreset::loadAccParametersFromFile()
{
    const QString fileName = askParameterFile();
    if (fileName.isEmpty())
        return;
    // No check box guards this group: a successful load is enough for setOptions() to copy it when
    // loadFromFile is checked.
    m_accParametersLoaded = m_accParameters->load(fileName, true);
    if (!m_accParametersLoaded)
        emit info(false, tr("Cannot load parameters!"));
}

void ParamPreset::showParametersWidgetsAndCheck()
{
    const quint8 type = rawProgramType();
    const bool offered = presetOffersKindBoxes(type);
    m_ui->AHRS_CB->setVisible(offered);
    m_ui->INS_Tessary_CB->setVisible(offered);
    m_ui->Glintara_CB->hide();
    m_ui->HalvoryCompass_CB->hide();
    const bool both = presetTakesBothKinds(type);
    // setOptions() reads these ticks even when the boxes are hidden, so they are set either way.
    // Each successful load resets what the user ticked.
    m_ui->AHRS_CB->setChecked(both);
    m_ui->INS_Tessary_CB->setChecked(both);
    m_ui->Glintara_CB->setChecked(false);
    m_ui->HalvoryCompass_CB->setChecked(false);
}

void ParamPreset::setVisibleAccParameters_GB(bool visible)
{
    if (rawProgramType() == kTelv)
        m_ui->accParameters_GB->setVisible(visible);
}
