/*
 * Shows the raw IMU form for one recording and turns the entered time shift into IMR conversion
 * options.
 */
#include "convert/dialogs/convertimrdataoptions.h"

#include "ui_convertrawimudataoptions.h"

#include <QtCore/QFileInfo>

ConvertIMRDataOptions::ConvertIMRDataOptions(const QString &fileName, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(new Ui::ConvertRawIMUDataOptions),
      m_fileName(fileName)
{
    ui->setupUi(this);
    setWindowTitle(QFileInfo(fileName).fileName());
}

ConvertIMRDataOptions::~ConvertIMRDataOptions()
{
    // The generated form class is not a QObject, so the dialog's parent-child cleanup does not
    // delete it.
    delete ui;
}

P_IMR_ConversionOptions ConvertIMRDataOptions::options() const
{
    // The lever arm stays 0 here: the conversion takes it from the recording.
    P_IMR_ConversionOptions o;
    o.gpsTimeShiftMs = ui->gpsTimeShift_DSB->value();
    return o;
}
