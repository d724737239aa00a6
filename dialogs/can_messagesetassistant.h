#ifndef CAN_MESSAGESETASSISTANT_H
#define CAN_MESSAGESETASSISTANT_H

#include <QObject>
#include <QString>

class CanMessageCatalog;
class ItemListEditor;
class OptionsDevices;
class PKernel;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class UddSelection;

// Drives the CAN1 message-set group of the devices options dialog: the operator picks the
// CAN message types the port sends, writes the set to the device, reads it back and keeps it
// in ".ucan" files. The set does not live in the settings record; its own commands carry it.
class CAN_MessageSetAssistant : public QObject
{
    Q_OBJECT

public:
    CAN_MessageSetAssistant(QComboBox *bitRate, QTreeWidget *types, QListWidget *selected, QGroupBox *group,
                            QAbstractButton *write, QAbstractButton *read, QAbstractButton *clear,
                            QAbstractButton *clearItem, QAbstractButton *up, QAbstractButton *down,
                            QAbstractButton *loadFromFile, QAbstractButton *saveToFile, QLabel *info,
                            OptionsDevices *dialog);
    ~CAN_MessageSetAssistant() override;

    const UddSelection &selection() const;
    QString portName() const { return m_portName; }
    void updateInfoLabel();

public slots:
    virtual void processCAN_MessSet_Write_PB_Clicked();
    virtual void processCAN_MessSet_Read_PB_Clicked();

    void CAN_BpsIsChanged();
    void enableStandartCAN_MessageSet(bool on);
    void processDataTypes_TW_ItemChanged(QTreeWidgetItem *item, int column);
    void writeSelectedCAN_MessageTypes();
    void completeWriteUDD_CAN_Config(bool ok);
    void readSelectedCAN_MessageTypes();
    void completeReadUDD_CAN_Config(bool ok);
    void processCAN_MessSet_Clear_PB_Clicked();
    void processCAN_MessSet_ClearItem_PB_Clicked();
    void processCAN_MessSet_Up_PB_Clicked();
    void processCAN_MessSet_Down_PB_Clicked();
    void processCAN_MessSet_LoadFromFile_PB_Clicked();
    void processCAN_MessSet_SaveToFile_PB_Clicked();
    void processCAN_SelectedDataTypes_LW_ItemClicked(QListWidgetItem *item);

protected:
    // The port's write and read, by their command bytes.
    void writeSet(quint8 command);
    void readSet(quint8 command);
    ItemListEditor *editor() const { return m_editor; }

    QString m_portName;

private:
    void fillDataTypesTree();
    void showInfo(bool ok, const QString &text);
    quint8 rawProgramType() const;
    // Starts one exchange on the dialog's link; false, with the failure told, when the link
    // was not to be had.
    bool beginExchange(void (PKernel::*completion)(bool), void (CAN_MessageSetAssistant::*step)(bool),
                       const QString &failure);

    QComboBox *m_bitRate;
    QTreeWidget *m_types;
    QListWidget *m_selected;
    QGroupBox *m_group;
    QLabel *m_info;
    QAbstractButton *m_write;
    QAbstractButton *m_read;
    OptionsDevices *m_dialog;
    PKernel *m_kernel;
    CanMessageCatalog *m_catalog;
    ItemListEditor *m_editor;
};

#endif // CAN_MESSAGESETASSISTANT_H
