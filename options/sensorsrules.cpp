/*
 * Turns sensor settings kept as codes in the device record into list positions and texts, and
 * back, without touching a widget. Further functions decide which parts of the dialog a program
 * type gets, name the matrix widgets and word the refusal of a scale matrix. No state is kept:
 * results follow from the arguments, the constant tables and the current translation.
 */
#include "options/sensorsrules.h"

#include "params/programtypes.h"

#include <QCoreApplication>

// Only marks the literal for translation and leaves it unchanged; tr() translates when the text is
// used, so these constants can be set up before a translator is installed.
#define TR(s) QT_TRANSLATE_NOOP("OptionsSensors", s)

namespace SensorsRules {

namespace {

// Lists and reverse lookups must pass the same comment for the same text, or a chosen item might
// no longer match its code.
QString tr(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("OptionsSensors", text, comment);
}

struct CodeText
{
    int code;
    const char *text;
};

// Code 3 has no row, so position and code are not the same: Brask10 is at position 3 and stores 4.
const CodeText kMagVariants[] = {{0, QT_TRANSLATE_NOOP("OptionsSensors", "IMU internal")},
                                 {1, QT_TRANSLATE_NOOP("OptionsSensors", "Drelka")},
                                 {2, QT_TRANSLATE_NOOP("OptionsSensors", "Absent")},
                                 {4, QT_TRANSLATE_NOOP("OptionsSensors", "Brask10")}};

const char *const kDisabled = TR("Disabled");
const char *const kLowPass[] = {TR("16 Hz"), TR("33 Hz"), TR("66 Hz"), TR("131 Hz"), TR("262 Hz")};
constexpr int kLowPassCount = int(sizeof kLowPass / sizeof kLowPass[0]);
constexpr quint8 kLowPassOff = 255;

// Not marked for translation: these are compared with the box's items as they stand, so both must
// read exactly alike.
const char *const kBandwidth50 = "50 Hz";
const char *const kBandwidthNo = "No";
constexpr quint8 kBandwidthOff = 255;

// With 9 items, code 0 gives index 8 and code 3 gives 2. The upper end is not checked: code 12
// gives 11, which loadSensorsSet turns into no selection.
int rangeIndex(int code, int items)
{
    return code == 0 ? items - 1 : code - 1;
}

// The last item stores its own number, not 0: index 8 of 9 gives 9, which rangeIndex reads as 8
// again.
int rangeCode(int index, int items)
{
    return index >= 0 && index < items ? index + 1 : 0;
}

} // namespace

int gyroRangeIndex(quint8 sensorsSet)
{
    return rangeIndex(sensorsSet >> 4, kGyroRanges);
}

int accelRangeIndex(quint8 sensorsSet)
{
    return rangeIndex(sensorsSet & 0x0F, kAccelRanges);
}

quint8 sensorsSetCode(int gyroIndex, int accelIndex)
{
    // Gyro index 2 and accelerometer index 1 give 16 * 3 + 2 = 50, or 0x32. The largest codes, 9
    // and 6, both fit in four bits.
    return quint8(16 * rangeCode(gyroIndex, kGyroRanges) + rangeCode(accelIndex, kAccelRanges));
}

QStringList magVariantList()
{
    QStringList list;
    for (const CodeText &row : kMagVariants)
        list << tr(row.text, "MagVar");
    return list;
}

QString magVariantText(int code)
{
    for (const CodeText &row : kMagVariants)
        if (row.code == code)
            return tr(row.text, "MagVar");
    return QString();
}

quint8 magVariantCode(const QString &text)
{
    for (const CodeText &row : kMagVariants)
        if (tr(row.text, "MagVar") == text)
            return quint8(row.code);
    return 2;
}

QStringList lowPassList()
{
    return lowPassListForRate(-1);
}

QStringList lowPassListForRate(int rateCode)
{
    // A slower output rate offers only the filters below its own Nyquist frequency.
    int count = kLowPassCount;
    // Rate code 0 leaves 16 and 33 Hz, 1 adds 66 Hz and 2 adds 131 Hz. Other codes, such as the -1
    // from lowPassList(), keep all five.
    if (rateCode == 0)
        count = 2;
    else if (rateCode == 1)
        count = 3;
    else if (rateCode == 2)
        count = 4;
    // With this entry first, a filter's position is one above its code, so lowPassCode goes by
    // text.
    QStringList list{tr(kDisabled)};
    for (int i = 0; i < count; ++i)
        list << tr(kLowPass[i]);
    return list;
}

QString lowPassText(int code)
{
    return code >= 0 && code < kLowPassCount ? tr(kLowPass[code]) : tr(kDisabled);
}

quint8 lowPassCode(const QString &text)
{
    for (int code = 0; code < kLowPassCount; ++code)
        if (tr(kLowPass[code]) == text)
            return quint8(code);
    return kLowPassOff;
}

int gyroBandwidthIndex(quint8 code, const QStringList &items, int currentIndex)
{
    if (code == 0 || code == kBandwidthOff) {
        const int at = items.indexOf(QLatin1String(code == 0 ? kBandwidth50 : kBandwidthNo));
        return at >= 0 ? at : currentIndex;
    }
    // Other codes are positions: in a list of five items, code 3 selects 3 and code 7 falls back
    // to 0.
    return code < items.size() ? code : 0;
}

quint8 gyroBandwidthCode(const QString &currentText, int currentIndex)
{
    if (currentText == QLatin1String(kBandwidthNo))
        return kBandwidthOff;
    // No selection, -1, is stored as 0.
    return quint8(qBound(0, currentIndex, 255));
}

Availability availability(quint8 programType, quint8 algorithmType)
{
    Availability a;
    const bool telv = programType == ptTELV;
    if (!telv) {
        // Highest index first, because removing a tab moves the later ones down: after removing 0,
        // index 1 would be the former tab 2.
        a.removedTabs = {4, 3, 2, 1, 0};
        a.disabled = {"gyroLabel_2", "gyroSensorSet", "accLabel", "accSensorSet"};
        if (programType != ptIMU)
            a.shown << WidgetShown{"LPF_GB", false} << WidgetShown{"bandWidthBox", false};
        a.packSettingsGrid = true;
    }
    // Hides one of the two groups and leaves the other. The remaining program types had both
    // hidden above.
    if (telv || programType == ptIMU) {
        // The IMU algorithm filters its output itself; the others band-limit the gyros.
        if (algorithmType == 5)
            a.shown << WidgetShown{"bandWidthBox", false};
        else
            a.shown << WidgetShown{"LPF_GB", false};
    }
    for (const char *name : {"IMU_Type_GB", "pcbType_GB", "sensorVariantBox", "rotatedSensors_GB", "VinpThresholds"})
        a.shown << WidgetShown{name, telv};
    return a;
}

QList<ScaleMatrixWidgets> scaleMatrixWidgets()
{
    return {{PParam::ScaleMatrix::Gyro, "N_c", 0, "B_c"},
            {PParam::ScaleMatrix::Accel, "Q_c", 1, nullptr},
            {PParam::ScaleMatrix::Mag, "M_c", 2, nullptr}};
}

QByteArray matrixCell(const char *stem, int index)
{
    // Row digit, then column digit: index 5 of N_c gives N_c_12. The index must lie in 0 to 8.
    return QByteArray(stem) + '_' + char('0' + index / 3) + char('0' + index % 3);
}

QString scaleMatrixRefusal(PParam::ScaleMatrix kind, PParam::ScaleMatrixFault fault)
{
    using Fault = PParam::ScaleMatrixFault;
    // The magnetometers' group names the matrix H_c, as the record does.
    const QString name = kind == PParam::ScaleMatrix::Gyro    ? tr("The gyro scale factors N_c")
                         : kind == PParam::ScaleMatrix::Accel ? tr("The accelerometer scale factors Q_c")
                                                              : tr("The magnetometer scale factors H_c");
    // There is no default case, so compilers that check enum switches can report a newly added
    // fault.
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::ZeroOnDiagonal:
        return tr("%1 hold a zero on their diagonal: the device divides by each element of the diagonal.").arg(name);
    case Fault::Singular:
        return tr("%1 cannot be inverted: their rows depend on one another, and the device works with the inverse.")
            .arg(name);
    case Fault::DerivedOutOfRange:
        return tr("%1 come so near to having no inverse that the values the device would get of them are beyond "
                  "its numbers.")
            .arg(name);
    case Fault::NotFinite:
    case Fault::NotThreeByThree:
        break;
    }
    // Reached by the two faults that break out of the switch.
    return tr("%1 are not nine numbers.").arg(name);
}

QString alsoFromRefusal(const ScaleMatrixWidgets &w)
{
    // Only the gyros' values come from a second matrix: their g-drift P_c from B_c.
    return w.alsoFrom ? tr("The g-drift P_c the block takes from a changed %1 is derived through them.")
                            .arg(QLatin1String(w.alsoFrom))
                      : QString();
}

} // namespace SensorsRules
