#ifndef VAPK_PACKETSELECTOR_H
#define VAPK_PACKETSELECTOR_H

#include <QDialog>

class PParam;
class QCheckBox;
class QDialogButtonBox;

// The form of the packet selector: four check boxes of the configurable packet's items.
class Ui_VAPK_PacketSelector
{
public:
    QCheckBox *GyroHR_ChB = nullptr;
    QCheckBox *AccelHR_ChB = nullptr;
    QCheckBox *VinpUSW_ChB = nullptr;
    QCheckBox *Temperature_ChB = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// "Data Packets": picks the items of the configurable packet and, on OK, stores its code in
// the record's packet-code byte. With nothing chosen the byte stays as it was.
class VAPK_PacketSelector : public QDialog
{
    Q_OBJECT

public:
    VAPK_PacketSelector(PParam *param, QWidget *parent = nullptr);
    ~VAPK_PacketSelector() override;

    Ui_VAPK_PacketSelector *form() const { return m_ui; }

public slots:
    void accept() override;
    void processGyroHR_ChB_Toggled(bool);
    void processAccelHR_ChB_Toggled(bool);

private:
    void loadPacketCode();
    void updateAvailabilities();

    Ui_VAPK_PacketSelector *m_ui;
    PParam *m_param;
};

#endif
