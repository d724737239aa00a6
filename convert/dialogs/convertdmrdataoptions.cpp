/*
 * Presents one recording's DMR options, starting from what the recording itself holds. The
 * constructor builds the form, reads the recording once and sets the buttons from the outcome;
 * options() later turns the buttons and the time shift into the conversion's record. If the
 * reading fails, the buttons keep the form's own state.
 */
#include "convert/dialogs/convertdmrdataoptions.h"

#include "ui_convertdmrdataoptions.h"

#include "convert/exportchecks.h"
#include "params/pparam.h"

#include <QtCore/QFileInfo>

ConvertDMRDataOptions::ConvertDMRDataOptions(const QString &fileName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(new Ui::ConvertDMRDataOptions),
      m_fileName(fileName),
      m_param(new PParam(this))
{
    ui->setupUi(this);
    // Must come before applyPresets(), which tests this outcome and uses the parameters and flags
    // read here.
    m_presetsRead = readRecordingPresets();
    applyPresets();
}

ConvertDMRDataOptions::~ConvertDMRDataOptions()
{
    delete ui;
}

bool ConvertDMRDataOptions::isCompatibleFile(const QString &fileName, quint8 programType)
{
    return isDmrCompatibleFile(fileName, programType);
}

bool ConvertDMRDataOptions::readRecordingPresets()
{
    return readDmrRecordingPresets(m_fileName, *m_param, m_uddFlags);
}

void ConvertDMRDataOptions::applyPresets()
{
    setWindowTitle(QFileInfo(m_fileName).fileName());
    if (!m_presetsRead)
        return;
    const DmrPresetButtons b = dmrPresetButtons(m_param->outputDataFormat(), m_uddFlags);
    ui->measurementTypeDistance_RB->setChecked(b.distanceChecked);
    ui->measurementTypeSpeed_RB->setChecked(b.speedChecked);
    ui->measurementResolutionLow_RB->setChecked(b.lowChecked);
    ui->measurementTypeDistance_RB->setDisabled(b.distanceDisabled);
    ui->measurementTypeSpeed_RB->setDisabled(b.speedDisabled);
}

P_DMR_ConversionOptions ConvertDMRDataOptions::options() const
{
    P_DMR_ConversionOptions o;
    o.gpsTimeShiftMs = ui->gpsTimeShift_DSB->value();
    // Gives 2 only when speed is checked and distance is not; both or neither checked falls back
    // to 1.
    o.measurementType =
        ui->measurementTypeSpeed_RB->isChecked() && !ui->measurementTypeDistance_RB->isChecked() ? 2 : 1;
    o.measurementResolution =
        ui->measurementResolutionHight_RB->isChecked() && !ui->measurementResolutionLow_RB->isChecked() ? 2 : 1;
    return o;
}
