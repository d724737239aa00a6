#include "dialogs/optionstest.h"

#include "widgets/prompts.h"
#include "widgets/screenfit.h"
#include "widgets/widgetfunctions.h"
#include "dialogs/optionbindingwalker.h"
#include "dialogs/optionwidgetform.h"
#include "dialogs/vapk_packetselector.h"
#include "dialogs/optionstestform.h"
#include "kernel/pkernel.h"
#include "link/communicationdevicecreator.h"
#include "link/serialcommunicationdevice.h"
#include "options/testoptionshooks.h"
#include "options/testoptionstables.h"
#include "params/plinksettings.h"
#include "params/pparam.h"
#include "support/ipaddress.h"
#include "support/pcommandtimeouts.h"

#include <QButtonGroup>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using namespace TestOptionsTables;

namespace {

OptionsTest::PortSource g_portSource = &SerialCommunicationDevice::availablePortNames;

constexpr int kPortPollMs = 1000;
int g_portPollBound = 0;

int portPollMs()
{
    return PCommandTimeouts::cut(kPortPollMs, g_portPollBound);
}

} // namespace

void OptionsTest::setPortSource(PortSource source)
{
    g_portSource = source ? source : &SerialCommunicationDevice::availablePortNames;
}

void OptionsTest::setPortPollBound(int ms)
{
    g_portPollBound = ms;
}

OptionsTest::OptionsTest(PKernel *kernel, QWidget *parent)
    : InfoDialog(parent, Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_OptionsTest),
      m_kernel(kernel),
      m_settings(m_kernel->settings()),
      m_formats(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    fitToScreen(this, m_ui->buttonBox);
    resize(0, 0);
    // Built on the whole tree, before the edition takes pages out.
    m_walker = std::make_unique<OptionBindingWalker>(this, bindings());
    setBindingHooks();

    // Radio buttons exclude each other only among siblings; these sit on five pages and below.
    m_formats->setExclusive(true);
    for (const FormatButton &b : formatButtons()) {
        auto *button = findChild<QRadioButton *>(QString::fromLatin1(b.objectName));
        m_formats->addButton(button, b.code);
        connect(button, &QRadioButton::toggled, this, &OptionsTest::odfChanged);
    }
    connect(this, &QDialog::accepted, this, &OptionsTest::setOptions);
    connect(m_ui->odfVAPK, &QRadioButton::clicked, this, &OptionsTest::processVAPK_RB_Clicked);

    updateSerialLists();
    connect(&m_portTimer, &QTimer::timeout, this, &OptionsTest::updateSerialLists);
    m_portTimer.start(portPollMs());

    // The baud row fills its list with the edition's texts as it loads.
    m_ui->TELV_IP_Address_LE->setValidator(
        new QRegularExpressionValidator(QRegularExpression(ipv4AddressPattern()), this));
    // Only the TELV edition reaches its device over Ethernet.
    if (m_settings->programType() != ptTELV)
        m_ui->TELV_CommunicationTabs->removeTab(1);

    m_tcpPortReason = new QLabel(
        tr("The device's block names no port of its own: the link uses %1.").arg(CommunicationDeviceCreator::kDefaultTcpPort),
        m_ui->TELV_EthernetCommunicationTab);
    m_tcpPortReason->setObjectName(QStringLiteral("TELV_IP_PortReason_LB"));
    m_ui->gridLayout_3->addWidget(m_tcpPortReason, 2, 0, 1, 2);

    getOptions();
    setAvailabilities();
    QTimer::singleShot(0, this, &OptionsTest::shrink);
}

OptionsTest::~OptionsTest()
{
    delete m_ui;
}

QString OptionsTest::serialTitle() const
{
    return TestOptionsHooks::serialTitle();
}

QString OptionsTest::ethernetTitle() const
{
    return TestOptionsHooks::ethernetTitle();
}

void OptionsTest::updateSerialLists()
{
    const QStringList names = g_portSource();
    // An unchanged port set leaves the list, its selection and an open drop-down alone.
    if (names == m_portNames)
        return;
    QComboBox *box = m_ui->krySerial;
    box->hidePopup();
    const QString current = box->currentText();
    m_portNames = names;
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(names.indexOf(current));
}

void OptionsTest::rebuildBaudList()
{
    m_walker->loadRow("vistrelSerialBps_CB", *m_settings, context());
}

BindingContext OptionsTest::context() const
{
    return BindingContext::of(m_settings);
}

bool OptionsTest::isSerialCurrent() const
{
    return isCurrentTab(m_ui->TELV_CommunicationTabs, serialTitle());
}

bool OptionsTest::isEthernetCurrent() const
{
    return isCurrentTab(m_ui->TELV_CommunicationTabs, ethernetTitle());
}

void OptionsTest::setBindingHooks()
{
    m_form = std::make_unique<OptionWidgetForm>(this, m_walker.get(), &m_context);
    m_form->install(testOptionsHooks(), m_settings, &m_context);
}

void OptionsTest::getOptions()
{
    m_context = context();
    m_walker->load(*m_settings, m_context);
    showTcpPortRule();
}

void OptionsTest::showTcpPortRule()
{
    // Typing a port the link then ignores made the first connection fail with no reason shown.
    const bool fixed = CommunicationDeviceCreator::usesDefaultTcpPort(m_settings);
    if (fixed)
        m_ui->TELV_IP_Port_SB->setValue(CommunicationDeviceCreator::tcpPort(m_settings));
    m_ui->TELV_IP_Port_SB->setEnabled(!fixed);
    m_tcpPortReason->setVisible(fixed);
}

void OptionsTest::setAvailabilities()
{
    Ui_OptionsTest &u = *m_ui;
    const int type = m_settings->programType();
    const QList<QWidget *> pages{u.odfTELV_Tab, u.odfAHRS_Tab, u.odfTessary_Tab, u.odfIMU_Tab, u.tab};
    const QList<FormatPlace> kept = keptFormatPages(type);
    for (int i = u.outputDataFormatsTabs->count() - 1; i >= 0; --i) {
        const int page = pages.indexOf(u.outputDataFormatsTabs->widget(i));
        if (!kept.contains(FormatPlace(page)))
            u.outputDataFormatsTabs->removeTab(i);
    }
    for (const FormatButton &b : formatButtons())
        m_formats->button(b.code)->setVisible(isFormatOffered(b.code, *m_settings));
    u.flashWritingExtTimeout_ChB->setVisible(showsFlashWritingTimeout(type));
    u.vLine_2->setVisible(showsBelowTabsSeparator(type));
}

void OptionsTest::shrink()
{
    // Lines the left column below the tabs up with the TELV page's left column.
    if (m_settings->programType() != ptMRU)
        m_ui->odfSeatex014->setMinimumWidth(m_ui->odfTelvOPVTRawIMUOutput->width());
    resize(0, 0);
}

void OptionsTest::odfChanged(bool checked)
{
    Q_UNUSED(checked);
    m_ui->operatingMode->setEnabled(true);
}

QString OptionsTest::portNameToStore() const
{
    return TestOptionsHooks::portNameToStore(*m_form, *m_settings);
}

void OptionsTest::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    Prompts::instance()->execMessageBox(&box);
}

void OptionsTest::accept()
{
    if (m_detecting)
        return;
    const bool serial = isSerialCurrent();
    if (isEthernetCurrent()) {
        unsigned char address[4];
        if (!stringToIpAddress(m_ui->TELV_IP_Address_LE->text(), address)) {
            warn(tr("The IP address is not complete!\nEnter four numbers from 0 to 255."));
            m_ui->TELV_IP_Address_LE->setFocus();
            return;
        }
    }
    if (serial && m_ui->krySerial->currentIndex() >= 0 && !PLinkSettings::portNameFits(m_ui->krySerial->currentText()))
        warn(tr("The serial port name \"%1\" is too long to be stored!\nThe stored port name is kept.")
                 .arg(m_ui->krySerial->currentText()));

    // With no format checked the stored one stays: the run keeps starting what it started.
    if (m_formats->checkedId() >= 0)
        m_settings->setOutputDataFormat(quint8(m_formats->checkedId()));
    if (isDataRateTooHigh(*m_settings))
        warn(tr("Too high data rate is set for this\noutput data format!"));
    if (isTss1WithoutHeave(*m_settings, m_ui->omOnRequest->isChecked()))
        warn(tr("Change Vertical position parameter to Heave,\notherwise all TSS1 data will be zero!"));
    QDialog::accept();
}

void OptionsTest::reject()
{
    // The search must end before the dialog does; it is bounded, so the operator waits briefly.
    if (m_detecting)
        return;
    QDialog::reject();
}

void OptionsTest::setOptions()
{
    m_walker->store(*m_settings, m_context);
    m_settings->notifyChanged();
}

void OptionsTest::setDetectionWidgetsEnabled(bool enabled)
{
    Ui_OptionsTest &u = *m_ui;
    for (QWidget *w : {static_cast<QWidget *>(u.krySerialLabel), static_cast<QWidget *>(u.krySerial),
                       static_cast<QWidget *>(u.vistrelSerialBps_LB), static_cast<QWidget *>(u.vistrelSerialBps_CB),
                       static_cast<QWidget *>(u.checkCOM1bps_Btn), static_cast<QWidget *>(u.buttonBox)})
        w->setEnabled(enabled);
}

void OptionsTest::on_checkCOM1bps_Btn_clicked()
{
    if (m_detecting)
        return;
    QComboBox *ports = m_ui->krySerial;
    if (ports->currentIndex() >= 0 && !PLinkSettings::portNameFits(ports->currentText())) {
        // Searching another port than the one shown would report a rate for the wrong device.
        warn(tr("The serial port name \"%1\" is too long to be stored!").arg(ports->currentText()));
        return;
    }
    m_portTimer.stop();
    PLinkSettings link = PLinkSettings::read(*m_settings);
    link.portName = portNameToStore();
    link.baudCode = PParam::baudCode(m_ui->vistrelSerialBps_CB->currentText());
    link.writeSerial(*m_settings);
    // The search speaks on the serial port even when the record points the link at TCP.
    m_linkBeforeDetection = m_settings->u8(ParamOffset::useTcp);
    m_settings->setU8(ParamOffset::useTcp, 0);
    setDetectionWidgetsEnabled(false);
    m_detecting = true;
    connect(m_kernel, &PKernel::completeCheckCOM1bps, this, &OptionsTest::completeCheckCOM1bps);
    m_kernel->runCheckCOM1bps();
}

void OptionsTest::completeCheckCOM1bps(bool ok)
{
    // Only this dialog's tie: other windows' ties to the kernel stay.
    disconnect(m_kernel, &PKernel::completeCheckCOM1bps, this, &OptionsTest::completeCheckCOM1bps);
    m_kernel->closeDevice();
    m_settings->setU8(ParamOffset::useTcp, m_linkBeforeDetection);
    m_detecting = false;
    rebuildBaudList();
    const int baud = PParam::baudRate(m_settings->u8(ParamOffset::portBaudCode));
    emit info(ok, ok ? tr("Serial port baud rate %1 was successfully determined!").arg(baud)
                              : tr("Cannot determine serial port baud rate!"));
    setDetectionWidgetsEnabled(true);
    m_portTimer.start(portPollMs());
}

void OptionsTest::processVAPK_RB_Clicked(bool checked)
{
    Q_UNUSED(checked);
    // Each click, also on the checked button, lets the operator pick the packet's items again;
    // an accepted choice goes straight into the settings record.
    VAPK_PacketSelector selector(m_settings, this);
    Prompts::instance()->execDialog(&selector);
}
