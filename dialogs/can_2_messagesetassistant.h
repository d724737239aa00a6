#ifndef CAN_2_MESSAGESETASSISTANT_H
#define CAN_2_MESSAGESETASSISTANT_H

#include "dialogs/can_messagesetassistant.h"

// The CAN2 message-set group: the same group over the CAN2 widgets, with the port's own
// commands, so that a set meant for CAN2 never reaches CAN1.
class CAN_2_MessageSetAssistant : public CAN_MessageSetAssistant
{
    Q_OBJECT

public:
    CAN_2_MessageSetAssistant(QComboBox *bitRate, QTreeWidget *types, QListWidget *selected, QGroupBox *group,
                              QAbstractButton *write, QAbstractButton *read, QAbstractButton *clear,
                              QAbstractButton *clearItem, QAbstractButton *up, QAbstractButton *down,
                              QAbstractButton *loadFromFile, QAbstractButton *saveToFile, QLabel *info,
                              OptionsDevices *dialog);

public slots:
    void writeSelectedCAN_MessageTypes();
    void processCAN_MessSet_Write_PB_Clicked() override;
    void readSelectedCAN_MessageTypes();
    void processCAN_MessSet_Read_PB_Clicked() override;
};

#endif // CAN_2_MESSAGESETASSISTANT_H
