#ifndef EXPORTCHECKS_H
#define EXPORTCHECKS_H

#include "udd/uddcontentflags.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class PParam;

// What a recording holds, checked before its IMU, IMR, DMR or combination conversion starts:
// the main window refuses a file here instead of letting the converter fail on it, and the DMR
// options dialog takes its presets from it.

// The user-defined-data layout of a record file: its ".prm" loaded into param (when given),
// the initial-alignment record passed over and the first record's item ids read with the
// catalogue of programType. False when any of these fails.
bool readUddFileFlags(const QString &fileName, quint8 programType, UddContentFlags &flags, PParam *param = nullptr);

// A time item and the Odometer or the AirSpeed item.
bool isUddFileReadyForDmr(const QString &fileName, quint8 programType);
// Format 36, or user-defined data ready for a DMR file.
bool isDmrCompatibleFile(const QString &fileName, quint8 programType);

// The DMR dialog's presets: true when the recording could be read and is format 36 or
// user-defined data (whose layout, read with every item's catalogue, goes to flags).
bool readDmrRecordingPresets(const QString &fileName, PParam &param, UddContentFlags &flags);

// Which of the DMR dialog's buttons a recording checks and disables.
struct DmrPresetButtons
{
    bool distanceChecked = false;
    bool speedChecked = false;
    bool lowChecked = false;
    bool distanceDisabled = false;
    bool speedDisabled = false;
};
DmrPresetButtons dmrPresetButtons(int format, const UddContentFlags &flags);

// The SPAN raw-IMU message of user-defined data needs the GNSS information, a time, the status
// word, the temperature, the gyros and the accelerometers.
bool isUddReadyForSpanImu(const UddContentFlags &flags);
// The wheel message needs the new-aiding flags, the odometer, the air speed and a time.
bool isUddReadyForWheelData(const UddContentFlags &flags);
bool isUddFileReadyForSpan(const QString &fileName, quint8 programType);
bool isUddFileWheelDataReady(const QString &fileName, quint8 programType);

#endif // EXPORTCHECKS_H
