#ifndef SENSORSRULES_H
#define SENSORSRULES_H

#include "options/widgetrules.h"
#include "params/pparam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The rules of the "Sensors options" dialog that need no widgets: the sensor range codes, the
// magnetometer type, the IMU output low-pass filter and the gyro bandwidth by code and text, and
// what each program type keeps of the tabs and groups. Texts are translated in the dialog's
// context.
namespace SensorsRules {

constexpr int kGyroRanges = 9;
constexpr int kAccelRanges = 6;

// sensorsSet: gyro code in the high four bits, accelerometer code in the low four; code c is item
// c - 1 and code 0 the last item. An index past the list (-1 stands for no selection) stores 0
// for its half.
int gyroRangeIndex(quint8 sensorsSet);
int accelRangeIndex(quint8 sensorsSet);
quint8 sensorsSetCode(int gyroIndex, int accelIndex);

// Mag_var: 0 "IMU internal", 1 "Drelka", 2 "Absent", 4 "Brask10"; other codes have no text and
// other texts store 2.
QStringList magVariantList();
QString magVariantText(int code);
quint8 magVariantCode(const QString &text);

// IMUP_LPF_frq: 0 "16 Hz" .. 4 "262 Hz"; other codes read "Disabled", which stores 255.
QStringList lowPassList();
QStringList lowPassListForRate(int rateCode);
QString lowPassText(int code);
quint8 lowPassCode(const QString &text);

// Gyro_Bandwidth against the box's items: 0 is "50 Hz", 255 is "No", others the index. A code
// whose text is missing keeps the current index (returned as -2); an index past the list is 0.
int gyroBandwidthIndex(quint8 code, const QStringList &items, int currentIndex);
quint8 gyroBandwidthCode(const QString &currentText, int currentIndex);

struct Availability
{
    QList<int> removedTabs;        // indexes of optionsSensorsTabs, handed to removeTab in turn
    QList<const char *> disabled;  // shown but not editable
    QList<WidgetShown> shown;
    bool packSettingsGrid = false; // shrink the settings grid's two spacers to nothing
};
Availability availability(quint8 programType, quint8 algorithmType);

// The three scale matrices the dialog edits: the record's matrix, the stem of its widgets'
// names ("N_c" for N_c_00 .. N_c_22), the tab they lie on, and the stem of another matrix the
// block's values of this one are also derived from (the gyros' g-drift from B_c), or null.
struct ScaleMatrixWidgets
{
    PParam::ScaleMatrix kind;
    const char *stem;
    int tab;
    const char *alsoFrom;
};
QList<ScaleMatrixWidgets> scaleMatrixWidgets();
// The nine widgets of a 3 x 3 matrix, row by row: "N_c_00" .. "N_c_22".
QByteArray matrixCell(const char *stem, int index);
// Why OK does not take a scale matrix, naming it as its group does and what the device would
// get of it; empty when nothing is against it.
QString scaleMatrixRefusal(PParam::ScaleMatrix kind, PParam::ScaleMatrixFault fault);
// Said after the refusal when only the other matrix the values come from was changed.
QString alsoFromRefusal(const ScaleMatrixWidgets &w);

} // namespace SensorsRules

#endif
