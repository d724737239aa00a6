#ifndef OPTIONSLINK_H
#define OPTIONSLINK_H

#include <QDialog>
#include <QStringList>
#include <QTimer>

class PParam;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// The link part of the test options: the serial port and its baud rate, or (TELV edition only)
// the device's Ethernet address and TCP port. Stores into the settings record when accepted.
class OptionsLink : public QDialog
{
    Q_OBJECT
public:
    OptionsLink(PParam *settings, QWidget *parent = nullptr);
    ~OptionsLink() override;

    QTabWidget *communicationTabs() const { return m_tabs; }
    QComboBox *serialPorts() const { return m_ports; }
    QComboBox *baudRates() const { return m_bauds; }
    QLineEdit *address() const { return m_address; }
    QSpinBox *tcpPort() const { return m_tcpPort; }

    // The port names the list shows; a test puts its own source in place of the system's.
    using PortSource = QStringList (*)();
    static void setPortSource(PortSource source);

public slots:
    void accept() override;
    void updateSerialLists();

private:
    void getOptions();
    void setOptions();
    QString serialTitle() const;
    QString ethernetTitle() const;

    PParam *m_settings;
    QTabWidget *m_tabs;
    QComboBox *m_ports;
    QComboBox *m_bauds;
    QLineEdit *m_address = nullptr;
    QSpinBox *m_tcpPort = nullptr;
    QStringList m_portNames;
    QTimer m_timer;
};

#endif
