#ifndef OPTIONSTEST_H
#define OPTIONSTEST_H

#include "options/optionbinding.h"
#include "widgets/infodialog.h"

#include <QStringList>
#include <QTimer>

#include <memory>

class OptionBindingWalker;
class OptionWidgetForm;
class PKernel;
class PParam;
class QButtonGroup;
class QLabel;
class Ui_OptionsTest;

// The "Test options" dialog: the link to the device, the output data format a run starts,
// the operating mode and the run switches, all in the program settings of the kernel's
// settings record, stored on OK. It talks to the device only to find the serial baud rate, and
// tells that result by info(), which whoever opens the dialog shows.
class OptionsTest : public InfoDialog
{
    Q_OBJECT

public:
    OptionsTest(PKernel *kernel, QWidget *parent);
    ~OptionsTest() override;

    Ui_OptionsTest *form() const { return m_ui; }
    QButtonGroup *formatGroup() const { return m_formats; }
    bool isDetecting() const { return m_detecting; }

    // The port names the list shows; a test puts its own source in place of the system's.
    using PortSource = QStringList (*)();
    static void setPortSource(PortSource source);
    // The longest the list waits between two looks at the ports (0: its own second); a test
    // that does not time the poll shortens it.
    static void setPortPollBound(int ms);

public slots:
    void accept() override;
    void reject() override;

private slots:
    void updateSerialLists();
    void odfChanged(bool checked);
    void getOptions();
    void setAvailabilities();
    void setOptions();
    void on_checkCOM1bps_Btn_clicked();
    void completeCheckCOM1bps(bool ok);
    void processVAPK_RB_Clicked(bool checked);
    void shrink();

private:
    QString serialTitle() const;
    QString ethernetTitle() const;
    bool isSerialCurrent() const;
    bool isEthernetCurrent() const;
    BindingContext context() const;
    void setBindingHooks();
    void rebuildBaudList();
    QString portNameToStore() const;
    void setDetectionWidgetsEnabled(bool enabled);
    // The port box shows the port the link will use; see showTcpPortRule().
    void showTcpPortRule();
    void warn(const QString &text);

    Ui_OptionsTest *m_ui;
    PKernel *m_kernel;
    PParam *m_settings;
    QButtonGroup *m_formats;
    std::unique_ptr<OptionBindingWalker> m_walker;
    // Kept from loading to storing: the hooks remember the port box as loaded.
    BindingContext m_context;
    std::unique_ptr<OptionWidgetForm> m_form;
    QStringList m_portNames;
    QTimer m_portTimer;
    QLabel *m_tcpPortReason = nullptr;
    bool m_detecting = false;
    quint8 m_linkBeforeDetection = 0;
};

#endif
