#ifndef OPTIONSDEVICES_H
#define OPTIONSDEVICES_H

#include <QDialog>

class CAN_2_MessageSetAssistant;
class CAN_MessageSetAssistant;
class PKernel;
class PParam;
class QRegularExpressionValidator;
class QTabWidget;
class Ui_OptionsDevices;

// The "Devices options" dialog: the device part of the kernel's settings record in seven
// tabs, of which the program type keeps its own edition's tabs, pages and widgets. Tabs and
// pages it drops are taken out, never deleted, so their widgets live as long as the dialog.
class OptionsDevices : public QDialog
{
    Q_OBJECT

public:
    OptionsDevices(PKernel *kernel, QWidget *parent = nullptr);
    ~OptionsDevices() override;

    // The widget tree, for the tests and the slots of the other rule groups.
    Ui_OptionsDevices *form() const { return m_ui; }
    PParam *record() const { return m_param; }
    PKernel *kernel() const { return m_kernel; }
    CAN_MessageSetAssistant *can1Assistant() const { return m_can1Assistant; }
    CAN_2_MessageSetAssistant *can2Assistant() const { return m_can2Assistant; }

public slots:
    void setAvailabilities();
    // Removes the page at index of tabs while index is below the device tab widget's count.
    void removeTabAtTabWidget(QTabWidget *tabs, int index);
    void processOptionsDeviceTabsCurrentChanged(int index);
    // Re-applies a COM4 mode's enabling of the COM4, COM5 and CAN1 transmit widgets.
    void processODOM_COM4_EnabledIndexChanged(const QString &mode);
    void shrink();
    // Shows or hides the receiver groups of the GNSS receiver tab as a whole.
    void setGnssReceiverGroupsVisible(bool visible);

private:
    quint8 rawProgramType() const;

    Ui_OptionsDevices *m_ui;
    QWidget *m_parentWindow;
    PKernel *m_kernel;
    PParam *m_param;
    QRegularExpressionValidator *m_addressValidator;
    CAN_MessageSetAssistant *m_can1Assistant = nullptr;
    CAN_2_MessageSetAssistant *m_can2Assistant = nullptr;
};

#endif
