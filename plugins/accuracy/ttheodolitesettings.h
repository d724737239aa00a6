#ifndef TTHEODOLITESETTINGS_H
#define TTHEODOLITESETTINGS_H

#include "plugins/common/tmui.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPushButton;
class TTheodoliteData;

// "Theodolite Settings": whether the theodolite is used and its port.
class TTheodoliteSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TTheodoliteSettings(QWidget *parent = nullptr);
    ~TTheodoliteSettings() override;

    void UpdateSerialPortsList();
    // All bits set for true, 0 for false.
    qint32 IsTheodoliteOutputUsed() const;
    QString GetTheodoliteSerialPort() const;
    // What the owner does after the dialog, whatever its result: the theodolite is used or not,
    // and when it is, its port is the one chosen.
    void ApplyTo(TTheodoliteData &data) const;

    int ProgramType = 117;
    QCheckBox *cbUTO = nullptr;
    QComboBox *TheodoliteSerial = nullptr;
    QPushButton *TheodoliteSetOK = nullptr;

private:
    TMUI FMUI;
};

#endif
