#ifndef OPTIONLISTS_H
#define OPTIONLISTS_H

#include <QString>
#include <QStringList>

// The item lists of the devices options dialog that the dialog builds rather than the form:
// by program type (the raw program-type byte; any byte outside the ten editions is "other"),
// by GNSS receiver type and by COM4 mode. Texts pass through the translator as the code
// tables' texts do, so a selected text always finds its code.
namespace OptionLists {

QStringList autoStartList(int rawProgramType);
QStringList initAlignBlockList(int rawProgramType);
QStringList algorithmList(int rawProgramType);
QStringList com4ModeList(int rawProgramType);
QStringList ppsSwitchList(int rawProgramType);
QStringList verticalPositionList(int rawProgramType);
// INS, Brevant and Ondrel count the vertical position from 1 ("Altitude" 1, "Heave" 2).
bool verticalPositionCountsFromOne(int rawProgramType);

// Receiver type 5 is the u-blox receiver, whose lists are shorter.
constexpr int kUbloxReceiver = 5;
QStringList portRateList(int receiverType);
QStringList nmeaRateList(int receiverType);
// port2DataSet: the index of the port-2 data set box (1 "Raw GNSS", 3 "Min Raw GNSS").
QStringList port2BaudList(int receiverType, int port2DataSet);
// port3DataSet: the code of the port-3 data set (0 "No", 1 "Raw GNSS", 2 "GPRMC", 3 "Min Raw GNSS").
QStringList port3BaudList(int receiverType, int port3DataSet);
QStringList port3DataSetList();

// COM4 by mode. effectiveRate is the data rate the COM1 output will have (mode 5 echoes it);
// com1Baud the COM1 speed shown on the device page (mode 5 echoes that too).
QStringList com4RateList(int mode, int receiverType, int effectiveRate);
QStringList com4BaudList(int mode, const QString &com1Baud);
// Modes in which COM4 sends data.
bool isCom4OutputMode(int mode);
// Modes whose output-rate code 7 reads "COM1 data rate" rather than "Maximum".
bool com4EchoesCom1Rate(int mode);

} // namespace OptionLists

#endif
