#ifndef LIVEPANELFORMS_H
#define LIVEPANELFORMS_H

// The live panel's boxes as data: each layout is a row of the format table naming one form
// of each box, and one walker a kind of box draws any form. Private to panels/.

#include "panels/livepanelinputs.h"

#include <QtCore/QtGlobal>

struct PDataView;

namespace livepanel {

// A drawn quantity: a field of the output record, or a parameter beside it.
using Field = double (*)(const PDataView &view, const LivePanelInputs &inputs);

// When an item of a form is drawn.
enum class Cond : quint8 {
    Always,
    MagDevice,       // neither VG nor QUELLM
    Wave,            // the format carries a wave height here (not the wave sensors' own formats)
    UddRates,        // user-defined data: gyro or filtered gyro item
    UddAccel,
    UddShowMag,      // magnetometer item on a magnetometer device
    UddSupply,
    UddStabilized,
    UddTemperature,
    VapkTemperature,
    VapkUswVinp,
};

struct Rect
{
    qint16 x1, y1, x2, y2;
};

enum class FirstAngle : quint8 { Heading, Yaw, None };

// Box 1: the device's own angles in a cyan value frame, optionally beside the accelerometer
// and magnetometer angles, the GNSS heading or the quaternion.
struct OrientationForm
{
    bool frameOnly;
    qint16 frameRight;   // 376, or 231 with the quaternion beside it
    const char *title;
    qint16 titleX;
    Rect valueFrame;
    qint16 telvX;        // the column head
    qint16 valueX;
    FirstAngle firstAngle;
    bool radians;        // the MRU angles: radian fields, 5 decimals
    qint16 magAccX;      // 0: no "Mag/Acc" column
    bool negateMagAccPitch;
    bool gnss;
    bool quaternion;
};

struct Column
{
    const char *title;   // null: no head
    qint16 titleX, titleY;
    Field fields[4];     // one a row
    qint16 valueX;
    qint8 decimals;
    Cond cond;
};

// A framed group of value columns over labelled rows, with the magnetic total under them
// where the form has one. Nothing but the frame is drawn when no column's condition holds.
struct ColumnBox
{
    Rect frame;
    const char *header;  // null: no group title
    qint16 headerX, headerY;
    const char *rowLabels[4];
    qint16 rowY[4];      // 0 ends the rows
    Column columns[3];   // a column without a first field ends the columns
    const char *totalLabel;
    qint16 totalLabelX, totalValueX;
    Cond totalCond;
};

struct Row
{
    const char *label;
    qint16 y;
    Field field;
    qint8 decimals;
    Cond cond;
};

// The "Additional" group: rows on fixed lines; a row whose condition fails leaves its line
// empty. Only the frame is drawn when no row's condition holds.
struct RowBox
{
    Rect frame;
    qint16 titleX;
    qint16 labelX;
    qint16 valueX;
    Row rows[4];         // a row without a label is no row
};

enum class Family : quint8 { Fixed, UserDefined, Selectable };

struct FormatLayout
{
    quint8 id;
    const char *title;
    Family family;
    const OrientationForm *orientation; // null: box 1 not drawn
    const ColumnBox *sensors;           // null: box 2 not drawn
    const ColumnBox *temperatures;      // the left half of a split box 3, or null
    const RowBox *additional;           // null: box 3 not drawn
};

// The layout of a format id, or null.
const FormatLayout *formatLayout(int id);

// The forms the packet layouts choose from as the packet's items come and go.
extern const ColumnBox kUddQuaternion;
extern const ColumnBox kUddSensors;
extern const ColumnBox kVapkRatesAndAccel;
extern const ColumnBox kVapkRates;
extern const ColumnBox kVapkAccel;
extern const ColumnBox kEmptySensors;
extern const RowBox kUddAdditional;
extern const RowBox kVapkAdditional;

} // namespace livepanel

#endif // LIVEPANELFORMS_H
