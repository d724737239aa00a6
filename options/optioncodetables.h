#ifndef OPTIONCODETABLES_H
#define OPTIONCODETABLES_H

#include <QString>
#include <QtGlobal>

// The code and text tables of the devices options dialog: each one-byte device parameter shown
// as a combo-box text is loaded through code to text and stored through text to code, so the
// lists may change by program type and receiver while the codes stay fixed. Every code and
// every text maps to something; the fallbacks are the tables' own. Texts pass through the
// translator in the context "OptionsDevices", but for the digit-only baud texts.
namespace OptionCodeTables {

// AutoStart: the device's start code of an output data format, 0 none, 0xA4..0xAF a
// configurable packet. Three codes read differently by the raw program-type byte.
QString autoStartText(int code, int programType);
// "Selectable Data Packet" gives the remembered packet code, stored as it is.
quint8 autoStartCode(const QString &text, quint8 rememberedPacketCode);

QString initAlignBlockText(int code);
quint8 initAlignBlockCode(const QString &text);
QString algorithmText(int code);
quint8 algorithmCode(const QString &text);
quint8 gnssTypeCode(const QString &text);
// GNSS_Ports_DataRate: 0 "No", 1 "1 Hz" .. 6 "20 Hz".
QString gnssPortRateText(int code);
quint8 gnssPortRateCode(const QString &text);
// The NMEA sentence rates load from 0 "1 Hz" and store through outputRateCode.
QString nmeaRateText(int code);
// ODOM_COM4_data_rate; code 7 reads "COM1 data rate" in the COM4 modes that echo COM1.
QString outputRateText(int code, bool com1DataRate);
quint8 outputRateCode(const QString &text);
QString port2BaudText(int code);
quint8 port2BaudCode(const QString &text);
QString port3BaudText(int code);
quint8 port3BaudCode(const QString &text);
QString port3DataSetText(int code);
quint8 port3DataSetCode(const QString &text);
QString com4ModeText(int code);
quint8 com4ModeCode(const QString &text);
QString com4BaudText(int code);
quint8 com4BaudCode(const QString &text);
QString ppsSwitchText(int code);
quint8 ppsSwitchCode(const QString &text);
// Shown untranslated.
QString ethernetStatusText(int code);

} // namespace OptionCodeTables

#endif
