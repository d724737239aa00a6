/*
 * Edits the link settings held in a PParam record through a dialog with a serial tab and, for one
 * edition, an Ethernet tab. The widgets are filled from the record once, at construction, and
 * written back only on OK, when the tab in front decides which kind of link is stored. Meanwhile a
 * timer keeps the list of ports current. Tabs are looked up by their translated titles, so the
 * same title methods serve to create and to find them.
 */
#include "app/optionslink.h"

#include "app/widgetfunctions.h"
#include "link/communicationdevicecreator.h"
#include "link/serialcommunicationdevice.h"
#include "params/plinksettings.h"
#include "params/pparam.h"
#include "support/ipaddress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
OptionsLink::PortSource g_portSource = &SerialCommunicationDevice::availablePortNames;
}

// The source is shared by all dialogs and takes effect at their next refresh; null brings back the
// system's port list.
void OptionsLink::setPortSource(PortSource source)
{
    g_portSource = source ? source : &SerialCommunicationDevice::availablePortNames;
}

OptionsLink::OptionsLink(PParam *settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setObjectName(QStringLiteral("OptionsTest"));
    setWindowTitle(tr("Test options"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TELV_CommunicationTabs"));
    layout->addWidget(m_tabs);

    auto *serial = new QWidget(m_tabs);
    auto *serialForm = new QFormLayout(serial);
    m_ports = new QComboBox(serial);
    m_ports->setObjectName(QStringLiteral("krySerial"));
    m_ports->setMinimumWidth(140);
    m_bauds = new QComboBox(serial);
    m_bauds->setObjectName(QStringLiteral("vistrelSerialBps_CB"));
    serialForm->addRow(tr("Serial port:"), m_ports);
    serialForm->addRow(tr("Baud rate:"), m_bauds);
    m_tabs->addTab(serial, serialTitle());

    // Only the TELV edition reaches its device over Ethernet.
    if (settings->programType() == ptTELV) {
        auto *ethernet = new QWidget(m_tabs);
        auto *ethernetForm = new QFormLayout(ethernet);
        m_address = new QLineEdit(ethernet);
        m_address->setObjectName(QStringLiteral("TELV_IP_Address_LE"));
        m_address->setValidator(new QRegularExpressionValidator(QRegularExpression(ipv4AddressPattern()), this));
        m_tcpPort = new QSpinBox(ethernet);
        m_tcpPort->setObjectName(QStringLiteral("TELV_IP_Port_SB"));
        // Zero cannot be entered, so getOptions() shows the default port for a stored 0; the upper
        // limit makes the cast to quint16 in setOptions() lossless.
        m_tcpPort->setRange(1, 65535);
        ethernetForm->addRow(tr("IP address:"), m_address);
        ethernetForm->addRow(tr("Port:"), m_tcpPort);
        m_tabs->addTab(ethernet, ethernetTitle());
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsLink::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Both lists are filled before getOptions() runs, because it selects among entries that must
    // already exist.
    updateSerialLists();
    connect(&m_timer, &QTimer::timeout, this, &OptionsLink::updateSerialLists);
    m_timer.start(1000);
    fillComboBox(m_settings->baudRateTexts(), QString(), m_bauds);
    getOptions();
}

OptionsLink::~OptionsLink() = default;

QString OptionsLink::serialTitle() const
{
    return tr("Serial", "TELV_CommunicationTabs");
}

QString OptionsLink::ethernetTitle() const
{
    return tr("Ethernet", "TELV_CommunicationTabs");
}

void OptionsLink::updateSerialLists()
{
    const QStringList names = g_portSource();
    // An unchanged port set leaves the list, its selection and an open drop-down alone.
    if (names == m_portNames)
        return;
    m_ports->hidePopup();
    const QString current = m_ports->currentText();
    m_portNames = names;
    m_ports->clear();
    m_ports->addItems(names);
    // Filling an empty box selects its first entry by itself, so the former choice is set again by
    // name. If COM3 was chosen and only COM1 remains, the index is -1 and the box shows no
    // selection instead of jumping to COM1.
    m_ports->setCurrentIndex(names.indexOf(current));
}

void OptionsLink::getOptions()
{
    const PLinkSettings link = PLinkSettings::read(*m_settings);
    const quint8 useTcp = m_settings->u8(ParamOffset::useTcp);
    if (tabExists(m_tabs, serialTitle())) {
        // A stored port that is not present now gives -1, which leaves the box without a
        // selection.
        m_ports->setCurrentIndex(m_ports->findText(link.portName, Qt::MatchExactly | Qt::MatchCaseSensitive));
        const QStringList bauds = m_settings->baudRateTexts();
        int i = bauds.indexOf(PParam::baudText(link.baudCode));
        // A stored code whose text is not in the list is shown as the rate of code 7.
        if (i < 0)
            i = bauds.indexOf(PParam::baudText(7));
        m_bauds->setCurrentIndex(i);
        // Just the values 0 and 1 bring a tab to the front; with another value the current tab
        // stays.
        if (useTcp == 0)
            setCurrentTab(m_tabs, serialTitle());
    }
    if (tabExists(m_tabs, ethernetTitle())) {
        m_address->setText(ipAddressToString(link.address, CommunicationDeviceCreator::kDefaultDeviceAddress));
        m_tcpPort->setValue(link.tcpPort == 0 ? CommunicationDeviceCreator::kDefaultTcpPort : link.tcpPort);
        if (useTcp == 1)
            setCurrentTab(m_tabs, ethernetTitle());
    }
}

void OptionsLink::setOptions()
{
    // Starting from the stored settings keeps what the other tab holds: OK on the serial tab
    // leaves the address and TCP port as they were.
    PLinkSettings link = PLinkSettings::read(*m_settings);
    if (isCurrentTab(m_tabs, serialTitle())) {
        link.useTcp = false;
        link.portName = m_ports->currentText();
        link.baudCode = PParam::baudCode(m_bauds->currentText());
        link.write(*m_settings);
    } else if (isCurrentTab(m_tabs, ethernetTitle())) {
        link.useTcp = true;
        // An address that is not four octets keeps the stored one.
        stringToIpAddress(m_address->text(), link.address);
        link.tcpPort = quint16(m_tcpPort->value());
        link.write(*m_settings);
    }
    m_settings->notifyChanged();
}

void OptionsLink::accept()
{
    // The record is updated before the dialog closes, so whoever reacts to its acceptance already
    // reads the new settings.
    setOptions();
    QDialog::accept();
}
