#ifndef CONVERTRAWIMUDATAOPTIONS_H
#define CONVERTRAWIMUDATAOPTIONS_H

#include "export/imrexportrecords.h"

#include <QtWidgets/QDialog>

namespace Ui {
class ConvertRawIMUDataOptions;
}

// The options of one recording's IMU conversion: its GNSS time shift. Titled with the
// recording's file name.
class ConvertRawIMUDataOptions : public QDialog
{
    Q_OBJECT

public:
    explicit ConvertRawIMUDataOptions(const QString &fileName, QWidget *parent = nullptr);
    ~ConvertRawIMUDataOptions() override;

    P_RawIMU_ConversionOptions options() const;
    QString fileName() const { return m_fileName; }

private:
    Ui::ConvertRawIMUDataOptions *ui;
    QString m_fileName;
};

#endif // CONVERTRAWIMUDATAOPTIONS_H
