#ifndef CONVERTIMRDATAOPTIONS_H
#define CONVERTIMRDATAOPTIONS_H

#include "export/imrexportrecords.h"

#include <QtWidgets/QDialog>

namespace Ui {
class ConvertRawIMUDataOptions;
}

// The options of one recording's IMR conversion: its GNSS time shift, on the IMU dialog's
// form. The scale factors are fixed and the lever arm comes from the recording's parameters.
class ConvertIMRDataOptions : public QDialog
{
    Q_OBJECT

public:
    explicit ConvertIMRDataOptions(const QString &fileName, QWidget *parent = nullptr);
    ~ConvertIMRDataOptions() override;

    P_IMR_ConversionOptions options() const;
    QString fileName() const { return m_fileName; }

private:
    Ui::ConvertRawIMUDataOptions *ui;
    QString m_fileName;
};

#endif // CONVERTIMRDATAOPTIONS_H
