/*
 * Asks for the GNSS time shift of one recording and hands it on as raw IMU conversion options.
 */
#include "convert/dialogs/convertrawimudataoptions.h"

#include "ui_convertrawimudataoptions.h"

#include <QtCore/QFileInfo>

ConvertRawIMUDataOptions::ConvertRawIMUDataOptions(const QString &fileName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(new Ui::ConvertRawIMUDataOptions),
      m_fileName(fileName)
{
    ui->setupUi(this);
    setWindowTitle(QFileInfo(fileName).fileName());
}

ConvertRawIMUDataOptions::~ConvertRawIMUDataOptions()
{
    delete ui;
}

P_RawIMU_ConversionOptions ConvertRawIMUDataOptions::options() const
{
    P_RawIMU_ConversionOptions o;
    o.gpsTimeShiftMs = ui->gpsTimeShift_DSB->value();
    // Fixed here and not read from the form, so nothing the user enters changes it.
    o.rotationSwitch = 0;
    return o;
}
