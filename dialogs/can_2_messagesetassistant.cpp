/*
 * Gives the CAN2 group its port name and command bytes and leaves the rest to the base class. A
 * click arrives through the overridden slots, which call this class's own write or read.
 */
#include "dialogs/can_2_messagesetassistant.h"

#include "dialogs/itemlisteditor.h"

namespace {
constexpr quint8 kWriteCan2 = 0xB9;
constexpr quint8 kReadCan2 = 0xBA;
} // namespace

CAN_2_MessageSetAssistant::CAN_2_MessageSetAssistant(QComboBox *bitRate, QTreeWidget *types, QListWidget *selected,
                                                     QGroupBox *group, QAbstractButton *write, QAbstractButton *read,
                                                     QAbstractButton *clear, QAbstractButton *clearItem,
                                                     QAbstractButton *up, QAbstractButton *down,
                                                     QAbstractButton *loadFromFile, QAbstractButton *saveToFile,
                                                     QLabel *info, OptionsDevices *dialog)
    : CAN_MessageSetAssistant(bitRate, types, selected, group, write, read, clear, clearItem, up, down, loadFromFile,
                              saveToFile, info, dialog)
{
    // Replaces the "CAN1" set by the base constructor; the name goes into the suggested file name,
    // as in "CAN2_Message_Config".
    m_portName = QStringLiteral("CAN2");
}

void CAN_2_MessageSetAssistant::writeSelectedCAN_MessageTypes()
{
    // This method hides the base's non-virtual one, so a call through a base pointer would send
    // the CAN1 command.
    writeSet(kWriteCan2);
}

void CAN_2_MessageSetAssistant::processCAN_MessSet_Write_PB_Clicked()
{
    writeSelectedCAN_MessageTypes();
    editor()->selectCurrentInList();
}

void CAN_2_MessageSetAssistant::readSelectedCAN_MessageTypes()
{
    readSet(kReadCan2);
}

void CAN_2_MessageSetAssistant::processCAN_MessSet_Read_PB_Clicked()
{
    readSelectedCAN_MessageTypes();
}
