// OptionsDevices: loading the widgets from the record and storing them back. The binding
// table (options/devicesoptionsbindings) holds every widget in load order; the hooks below
// complete the rows whose load or store is a rule of its own.

#include "dialogs/optionsdevices.h"

#include "app/widgetfunctions.h"
#include "dialogs/can_2_messagesetassistant.h"
#include "dialogs/can_messagesetassistant.h"
#include "dialogs/optionbindingwalker.h"
#include "forms/optionsdevicesform.h"
#include "options/devicesoptionsbindings.h"
#include "options/optioncodetables.h"
#include "options/optioninterlocks.h"
#include "options/optionlists.h"
#include "params/pparam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace OCT = OptionCodeTables;

void OptionsDevices::getOptions()
{
    m_context = BindingContext::of(m_param);
    m_context.state.insert(QStringLiteral("receiverType"), m_ui->receiverType_CB->currentIndex());
    m_walker->load(*m_param, m_context);
}

void OptionsDevices::setOptions()
{
    m_context.state.insert(QStringLiteral("packetCode"), m_packetCode);
    m_context.state.insert(QStringLiteral("receiverType"), receiverType());
    m_context.state.insert(QStringLiteral("com4Mode"), com4Mode());
    m_walker->store(*m_param, m_context);
}

void OptionsDevices::loadRowDefault(const OptionBinding &row)
{
    if (QWidget *w = m_walker->widget(row.widget))
        OptionBindingWalker::setWidgetValue(w, row, OptionBindings::load(row, *m_param, m_context), m_context);
}

void OptionsDevices::installBindingHooks()
{
    Ui_OptionsDevices &u = *m_ui;
    OptionBindingWalker &w = *m_walker;
    PParam &p = *m_param;
    using Row = const OptionBinding &;
    const auto none = OptionBindingWalker::Hook();
    const auto nothing = [](Row) {};

    // --- device tab ---------------------------------------------------------------------
    w.setHooks("ptnvMinimum", [&u](Row) { u.ptnv->setMinimum(0); }, nothing);
    w.setAfterLoad("algorithmType_CB", [this](Row) { processAlgorithmTypeIndexChanged(m_ui->algorithmType_CB->currentText()); });
    w.setHooks("firmware",
               [&u, &p](Row) {
                   u.firmware->setText(p.text(ParamOffset::deviceInfo + DeviceInfoOffset::firmwareVersion, 40));
               },
               nothing);
    w.setHooks("autoStartPacketCode",
               [this, &p](Row) {
                   m_packetCode = p.u8(PParam::blockField("AutoStart")->offset);
                   m_context.state.insert(QStringLiteral("packetCode"), m_packetCode);
               },
               nothing);
    // Each message-set line tells size and rate at the loaded bit rate, also where loading left
    // the box at the index it had.
    w.setAfterLoad("CAN_1_Bps_CB", [this](Row) { m_can1Assistant->updateInfoLabel(); });
    w.setAfterLoad("CAN_2_Bps_CB", [this](Row) { m_can2Assistant->updateInfoLabel(); });
    w.setAfterLoad("hBarModeChangeAllowing_CB", [this](Row) { allowHBarModeChange(m_ui->hBarModeChangeAllowing_CB->isChecked()); });
    // The two antenna groups exclude each other; the second-antenna group carries the field.
    for (const char *name : {"secondAntennaPosition_GB", "secondAntennaPosition_GB_Tessary"}) {
        const bool tessary = QByteArray(name).endsWith("_Tessary");
        w.setHooks(name,
                   [this, &p, tessary](Row row) {
                       const bool second = p.u8(PParam::blockField(row.field)->offset) != 0;
                       QGroupBox *secondGroup = tessary ? m_ui->secondAntennaPosition_GB_Tessary : m_ui->secondAntennaPosition_GB;
                       QGroupBox *orientation = tessary ? m_ui->antenasBaselineOrientation_GB_Tessary : m_ui->antenasBaselineOrientation_GB;
                       orientation->setChecked(!second);
                       secondGroup->setChecked(second);
                   },
                   none);
    }

    // --- GNSS receiver tab ----------------------------------------------------------------
    w.setHooks("GNSSInfo_LB", [this](Row) { setGnssInfoText(0); }, nothing);
    // The byte holds only the two ports' interfaces: a change of either writes it whole.
    const auto storePorts = [this, &p](Row row) {
        if (!m_walker->isChanged("receiverPorts_2_Ethernet_RB") && !m_walker->isChanged("receiverPorts_3_Ethernet_RB"))
            return;
        p.setU8(PParam::blockField(row.field)->offset,
                quint8((m_ui->receiverPorts_2_Ethernet_RB->isChecked() ? 0x01 : 0)
                       | (m_ui->receiverPorts_3_Ethernet_RB->isChecked() ? 0x02 : 0)));
    };
    w.setHooks("receiverPorts_2_Ethernet_RB",
               [this, &p](Row row) {
                   const bool ethernet = p.u8(PParam::blockField(row.field)->offset) & 0x01;
                   disconnectPort2Widgets();
                   if (ethernet) {
                       m_ui->receiverPorts_2_Ethernet_RB->setChecked(true);
                       processGNSSPort2_Ethernet_WidgetClicked(true);
                   } else {
                       m_ui->receiverPorts_2_COM_RB->setChecked(true);
                       processGNSSPort2_COM_WidgetClicked(true);
                   }
                   connectPort2Widgets();
               },
               storePorts);
    w.setHooks("receiverPorts_3_Ethernet_RB",
               [this, &p](Row row) {
                   const bool ethernet = p.u8(PParam::blockField(row.field)->offset) & 0x02;
                   (ethernet ? m_ui->receiverPorts_3_Ethernet_RB : m_ui->receiverPorts_3_COM_RB)->setChecked(true);
               },
               storePorts);
    w.setAfterLoad("receiverType_CB",
                   [this](Row) { m_context.state.insert(QStringLiteral("receiverType"), receiverType()); });
    w.setAfterLoad("GNSS_COM2_DataSet_CB",
                   [this](Row) { processGNSS_COM2_DataSetIndexChanged(m_ui->GNSS_COM2_DataSet_CB->currentIndex()); });
    // The NMEA word: the six boxes only when the set is enabled, GGA, VTG and ZDA when none is.
    w.setHooks("NMEA_logs_COM2", nothing, [this, &p](Row) {
        static const char *const boxes[] = {"GGA_CB", "GSA_CB", "RMC_CB", "VTG_CB", "ZDA_CB", "HDT_CB", "GNSS_COM2_DataSet_CB"};
        bool touched = false;
        for (const char *b : boxes)
            touched = touched || m_walker->isChanged(b);
        if (!touched)
            return;
        const QCheckBox *sentences[] = {m_ui->GGA_CB, m_ui->GSA_CB, m_ui->RMC_CB, m_ui->VTG_CB, m_ui->ZDA_CB, m_ui->HDT_CB};
        quint16 word = 0;
        for (int i = 0; i < 6; ++i)
            if (sentences[i]->isChecked())
                word |= quint16(1u << i);
        if (!m_ui->NMEA_Set_GB->isEnabled())
            word = 0;
        else if (word == 0)
            word = 0x19;
        p.setU16(PParam::blockField("NMEA_logs_COM2")->offset, word);
    });
    w.setHooks("GNSS_COM2_DataRate_CB",
               [this](Row row) {
                   QComboBox *box = m_ui->GNSS_COM2_DataRate_CB;
                   disconnect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                              &OptionsDevices::processGNSS_COM2_DataRateIndexChanged);
                   loadRowDefault(row);
                   if (box->currentIndex() == 0)
                       m_ui->GNSS_COM2_DataSet_CB->setCurrentIndex(0);
                   connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                           &OptionsDevices::processGNSS_COM2_DataRateIndexChanged);
               },
               none);
    // The correction inputs store their choice only where the correction mode uses them.
    struct CorrectionInput
    {
        const char *box;
        QRadioButton *own;
    };
    const CorrectionInput inputs[] = {{"useDGPS_CB", u.GNSS_corr_type_DGPS_RB},
                                      {"useSBAS_CB", u.GNSS_corr_type_SBAS_RB},
                                      {"useTerraStar_CB", u.GNSS_corr_type_TerraStar_RB}};
    for (const CorrectionInput &in : inputs) {
        QRadioButton *own = in.own;
        w.setHooks(in.box, none, [this, &p, own](Row row) {
            static const char *const modes[] = {"GNSS_corr_type_NO_RB", "GNSS_corr_type_AUTO_RB", "GNSS_corr_type_SBAS_RB",
                                                "GNSS_corr_type_DGPS_RB", "GNSS_corr_type_TerraStar_RB"};
            bool touched = m_walker->isChanged(row.widget);
            for (const char *m : modes)
                touched = touched || m_walker->isChanged(m);
            if (!touched)
                return;
            auto box = qobject_cast<QComboBox *>(m_walker->widget(row.widget));
            const bool used = m_ui->GNSS_corr_type_AUTO_RB->isChecked() || own->isChecked();
            p.setFieldValue(*PParam::blockField(row.field), 0, used ? box->currentIndex() : 0);
        });
    }
    w.setHooks("gnssExtendedInfo_ChB", [this, &p](Row) { m_ui->gnssExtendedInfo_ChB->setChecked(p.isExtInfoEnabled()); },
               none);

    // --- triggers ---------------------------------------------------------------------------
    w.setAfterLoad("ppsSwitch_CB", [this](Row) { processPPS_SwitchIndexChanged(m_ui->ppsSwitch_CB->currentText()); });
    w.setHooks("ppsControlPeriod_CB",
               [this, &p](Row row) {
                   QComboBox *box = m_ui->ppsControlPeriod_CB;
                   const int byte = p.u8(PParam::blockField(row.field)->offset);
                   if (byte == 0)
                       box->setCurrentIndex(qMax(0, box->findText(QStringLiteral("1.0"), Qt::MatchExactly)));
                   else
                       box->setCurrentIndex(qMin(byte - 1, box->count() - 1));
               },
               none);
    w.setHooks("ppsControlPulseWidth_SB",
               [this, &p](Row) {
                   const quint32 width = OptionInterlocks::ppsPulseWidthShown(p.u32(PParam::blockField("PPS_pulse_width_long")->offset),
                                                                              p.u16(PParam::blockField("PPS_pulse_width")->offset));
                   m_ui->ppsControlPulseWidth_SB->setValue(int(qMin<quint32>(width, INT_MAX)));
               },
               [this, &p](Row row) {
                   if (!m_walker->isChanged(row.widget))
                       return;
                   const quint32 width = quint32(qMax(0, m_ui->ppsControlPulseWidth_SB->value()));
                   p.setU32(PParam::blockField("PPS_pulse_width_long")->offset, width);
                   p.setU16(PParam::blockField("PPS_pulse_width")->offset, OptionInterlocks::ppsPulseWidthShort(width));
               });

    // --- port 3 -------------------------------------------------------------------------------
    w.setHooks("GNSS_COM3_bps_CB",
               [this, &p](Row row) {
                   const QStringList bauds = OptionLists::port3BaudList(-1, 2);
                   const QString text = OCT::port3BaudText(p.u8(PParam::blockField(row.field)->offset));
                   disconnectCom3BpsWidgets();
                   fillComboBox(bauds, text, m_ui->GNSS_COM3_bps_CB);
                   fillComboBox(bauds, text, m_ui->GNSS_COM3_bps_CB_2);
                   connectCom3BpsWidgets();
               },
               none);
    w.setAfterLoad("GNSS_COM3_DataSet_CB",
                   [this](Row) { processGNSS_COM3_DataSetIndexChanged(m_ui->GNSS_COM3_DataSet_CB->currentText()); });
    w.setHooks("port3Rule", nothing, [&p](Row) {
        // Both ports cannot send the raw data set: port 3 gives way.
        const int port3 = PParam::blockField("GNSS_COM3_data_set")->offset;
        if (p.u8(port3) == 1 && p.u8(PParam::blockField("GNSS_COM2_data_set")->offset) == 1)
            p.setU8(port3, 0);
    });
    w.setHooks("GNSS_COM3_DataRate_CB",
               [this](Row row) {
                   QComboBox *box = m_ui->GNSS_COM3_DataRate_CB;
                   disconnect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                              &OptionsDevices::processGNSS_COM3_DataRateIndexChanged);
                   loadRowDefault(row);
                   connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                           &OptionsDevices::processGNSS_COM3_DataRateIndexChanged);
                   processGNSS_COM3_DataRateIndexChanged(box->currentIndex());
               },
               none);
    w.setHooks("portFixes",
               [this](Row) {
                   const QString no = tr("No");
                   if (m_ui->GNSS_COM2_DataSet_CB->currentText() == no && m_ui->GNSS_COM2_DataRate_CB->currentText() != no)
                       m_ui->GNSS_COM2_DataSet_CB->setCurrentIndex(1);
                   if (m_ui->GNSS_COM3_DataSet_CB->currentText() == no && m_ui->GNSS_COM3_DataRate_CB->currentText() != no)
                       m_ui->GNSS_COM3_DataSet_CB->setCurrentIndex(2);
               },
               nothing);

    // --- external sensors ---------------------------------------------------------------------
    for (const char *name : {"ExtGNSS_Protocol_CB", "ExtGNSS_Protocol_CB_INS", "ExtGNSS_Protocol_CB_Tessary",
                             "ExtGNSS_Protocol_CB_Ondrel"})
        w.setAfterLoad(name, [this](Row row) {
            processExtGNSS_Protocol_CB_IndexChanged(qobject_cast<QComboBox *>(m_walker->widget(row.widget))->currentIndex());
        });
    for (const char *name : {"ExtGNSS_COM_bps_CB", "ExtGNSS_COM_bps_CB_INS", "ExtGNSS_COM_bps_CB_Tessary",
                             "ExtGNSS_COM_bps_CB_Ondrel"})
        w.setHooks(name,
                   [this, &p](Row row) {
                       auto box = qobject_cast<QComboBox *>(m_walker->widget(row.widget));
                       const int byte = p.u8(PParam::blockField(row.field)->offset);
                       if (byte == 0)
                           box->setCurrentIndex(qMax(0, box->findText(QStringLiteral("115200"))));
                       else
                           box->setCurrentIndex(qMin(byte - 1, box->count() - 1));
                   },
                   [this, &p](Row row) {
                       QWidget *box = m_walker->widget(row.widget);
                       if (!m_walker->isChanged(row.widget) && OptionBindingWalker::isExcluded(box, this))
                           return;
                       p.setU8(PParam::blockField(row.field)->offset,
                               quint8(qobject_cast<QComboBox *>(box)->currentIndex() + 1));
                   });

    // --- CAN ----------------------------------------------------------------------------------
    w.setAfterLoad("useCAN_1_Transmit_CB", [this](Row) {
        processUseCAN_1_Transmit_CB_CurrentIndexChanged(m_ui->useCAN_1_Transmit_CB->currentIndex());
    });
    w.setAfterLoad("CAN_Sig1_MesType_CB", [this](Row) {
        processCAN_Sig1_MesType_CB_CurrentIndexChanged(m_ui->CAN_Sig1_MesType_CB->currentIndex());
    });
    w.setAfterLoad("CAN_Sig1_DataType_CB", [this](Row) {
        processCAN_Sig1_DataType_CB_CurrentIndexChanged(m_ui->CAN_Sig1_DataType_CB->currentIndex());
    });
    w.setAfterLoad("CAN_Sig2_MesType_CB", [this](Row) {
        processCAN_Sig2_MesType_CB_CurrentIndexChanged(m_ui->CAN_Sig2_MesType_CB->currentIndex());
    });
    w.setAfterLoad("CAN_Sig3_MesType_CB", [this](Row) {
        processCAN_Sig3_MesType_CB_CurrentIndexChanged(m_ui->CAN_Sig3_MesType_CB->currentIndex());
    });
    w.setHooks("adjustCanSignals",
               [this](Row) {
                   adjustCAN_Sig2_Widgets();
                   adjustCAN_Sig3_Widgets();
               },
               nothing);
    w.setAfterLoad("useCAN_2_Transmit_CB", [this](Row) {
        processUseCAN_2_Transmit_CB_CurrentIndexChanged(m_ui->useCAN_2_Transmit_CB->currentIndex());
    });

    // --- COM4, the odometer, COM5 --------------------------------------------------------------
    w.setAfterLoad("ODOM_COM4_enabled_CB", [this, &p](Row row) {
        m_context.state.insert(QStringLiteral("com4Mode"), com4Mode());
        processODOM_COM4_EnabledIndexChanged(m_ui->ODOM_COM4_enabled_CB->currentText());
        const int stored = p.u8(PParam::blockField(row.field)->offset);
        if (stored == 0 || stored == 1)
            m_ui->COM4_On_GNSS_Tab_GB->setChecked(false);
        else if (stored == 2)
            m_ui->COM4_On_GNSS_Tab_GB->setChecked(true);
    });
    w.setHooks("ODOM_COM4_DataRate_CB", [this](Row) { loadCom4DataRate(); }, [this, &p](Row row) {
        const int mode = com4Mode();
        if (mode == 0 || mode == 6 || mode == 8)
            return;
        if (!m_walker->isChanged(row.widget) && !m_walker->isChanged("ODOM_COM4_enabled_CB"))
            return;
        p.setU8(PParam::blockField(row.field)->offset,
                quint8(mode == 5 ? 7 : OCT::outputRateCode(m_ui->ODOM_COM4_DataRate_CB->currentText())));
    });
    w.setHooks("ODOM_COM4_bps_CB", [this](Row) { loadCom4Baud(); }, [this, &p](Row row) {
        const int mode = com4Mode();
        if (mode == 0)
            return;
        if (!m_walker->isChanged(row.widget) && !m_walker->isChanged("ODOM_COM4_enabled_CB")
            && !(mode == 5 && m_walker->isChanged("COM1_bps_CB")))
            return;
        const QString text = mode == 5 ? m_ui->COM1_bps_CB->currentText() : m_ui->ODOM_COM4_bps_CB->currentText();
        p.setU8(PParam::blockField(row.field)->offset, OCT::com4BaudCode(text));
    });
    for (const char *name : {"encoderBasedOdometer_ChB", "encoderBasedOdometer_ChB_INS"})
        w.setHooks(name, none, [this, &p](Row row) {
            if (!m_walker->isChanged(row.widget) && !m_walker->isChanged("ODOM_COM4_enabled_CB")
                && !m_walker->isChanged("CAN_Sig1_DataType_CB"))
                return;
            const bool speed = m_ui->CAN_Sig1_DataType_CB->currentText() == tr("Vel. [km/h]");
            const bool encoder = qobject_cast<QAbstractButton *>(m_walker->widget(row.widget))->isChecked();
            p.setU8(PParam::blockField(row.field)->offset, quint8(OptionInterlocks::odometerType(encoder, com4Mode(), speed)));
        });
    w.setHooks("COM5_Data_ChB",
               [this, &p](Row row) {
                   if (OptionLists::isCom4OutputMode(com4Mode())) {
                       m_ui->COM5_Data_ChB->setChecked(p.u8(PParam::blockField(row.field)->offset) != 0);
                       m_ui->COM_Port5_GB->setEnabled(true);
                   } else {
                       m_ui->COM_Port5_GB->setEnabled(false);
                   }
                   m_ui->COM_Port5_bps_GB->setVisible(m_ui->COM5_Data_ChB->isChecked());
               },
               none);

    w.setHooks("receiverTypeFinal", [this](Row) { processReceiverTypeIndexChanged(receiverType()); }, nothing);

    // --- Ethernet -----------------------------------------------------------------------------
    w.setAfterLoad("mb_Ethernet_ini_CB", [this](Row) {
        process_mb_Ethernet_ini_CB_CurrentIndexChanged(m_ui->mb_Ethernet_ini_CB->currentText());
    });
    w.setHooks("mb_Ethernet_status_LB",
               [this, &p](Row) {
                   m_ui->mb_Ethernet_status_LB->setText(
                       tr("Status: <i>%1</i>").arg(OCT::ethernetStatusText(p.u8(PParam::blockField("mb_Ethernet_status")->offset))));
               },
               nothing);
    w.setAfterLoad("mb_IMU_SettingsIP_ChB", [this](Row) {
        process_mb_IMU_SettingsIP_ChB_Checking(m_ui->mb_IMU_SettingsIP_ChB->isChecked());
    });
}
