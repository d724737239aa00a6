#ifndef OPTIONSUSERDEFINEDDATA_H
#define OPTIONSUSERDEFINEDDATA_H

#include "widgets/infodialog.h"

class ItemListEditor;
class PDeviceExchange;
class PKernel;
class PParam;
class QListWidgetItem;
class QTreeWidgetItem;
class Ui_OptionsUserDefinedData;
class UddCatalog;
class UddSelection;

// The "User defined data" dialog: the operator composes the device's user-defined-data packet
// from the item catalogue, writes it to the device, reads it back and keeps it in ".udd" files.
// It does not touch the settings record; its results are device commands and files.
class OptionsUserDefinedData : public InfoDialog
{
    Q_OBJECT

public:
    OptionsUserDefinedData(PKernel *kernel, QWidget *parent);
    ~OptionsUserDefinedData() override;

    Ui_OptionsUserDefinedData *form() const { return m_ui; }
    const UddSelection &selection() const;

public slots:
    void setAvailabilities();
    void processDataTypes_TW_ItemChanged(QTreeWidgetItem *item, int column);
    void writeSelectedDataTypes();
    void completeWriteUDD_Config(bool ok);
    void processWrite_PB_Clicked();
    void readSelectedDataTypes();
    void completeReadUDD_Config(bool ok);
    void processRead_PB_Clicked();
    void processClear_PB_Clicked();
    void processClearItem_PB_Clicked();
    void processUp_PB_Clicked();
    void processDown_PB_Clicked();
    void processLoadFromFile_PB_Clicked();
    void processSaveToFile_PB_Clicked();
    void processSelectedDataTypes_LW_ItemClicked(QListWidgetItem *item);

protected:
    void done(int result) override;

private:
    quint8 rawProgramType() const;
    void fillDataTypesTree();
    void updateInfoLabel();
    // False, with the failure told, when the link was not to be had for the exchange.
    bool beginExchange(void (PKernel::*completion)(bool), void (OptionsUserDefinedData::*step)(bool),
                       const QString &failure);
    void followDeviceBusy(bool busy);

    Ui_OptionsUserDefinedData *m_ui;
    PKernel *m_kernel;
    PParam *m_param;
    UddCatalog *m_catalog;
    ItemListEditor *m_editor;
    PDeviceExchange *m_exchange;
};

#endif // OPTIONSUSERDEFINEDDATA_H
