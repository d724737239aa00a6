#ifndef TFTERMOSETTINGS_H
#define TFTERMOSETTINGS_H

#include "plugins/common/tmui.h"

#include <QDialog>
#include <QVector>

class QLineEdit;
class QPushButton;

// "Temperature Settings": the normal, minimum and maximum temperature of a test over
// temperature, kept as texts that the owner copies to its four temperature-point buttons in
// the order normal, minimum, maximum, normal. OK is the only way out.
class TFTermoSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TFTermoSettings(QWidget *parent = nullptr);
    ~TFTermoSettings() override;

    QLineEdit *TempSetName01 = nullptr;
    QLineEdit *TempSetName02 = nullptr;
    QLineEdit *TempSetName03 = nullptr;
    QPushButton *TempSetOK = nullptr;
    QVector<QLineEdit *> MasTempSet;

protected:
    void reject() override;

private:
    TMUI FMUI;
};

#endif
