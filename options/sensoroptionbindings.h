#ifndef SENSOROPTIONBINDINGS_H
#define SENSOROPTIONBINDINGS_H

#include <QtGlobal>

// The binding of the correction, sensors, magnetometer calibration and motion options dialogs'
// widgets to the parameter record: one table a dialog, in load order, each row a widget (or a
// family of widgets named after a vector or matrix) and a field of the record's field tables.
// The dialogs walk their table to load and to store; rows marked Special are rules of their
// own, carried out by the dialog at that place of the walk.

enum class Bind : quint8 {
    Value,         // spin box: the stored value times the field's scale; floats as they are
    Check,         // check box or checkable group: non-zero checked, stores 1 or 0
    CheckInverted, // checked for 0, stores 0 when checked
    Index,         // combo box by index; a code past the list shows item 0
    IndexOrLast,   // combo box by index; a code past the list shows the last item
    Special        // the dialog's own rule, named by the row's widget
};

enum class Shape : quint8 {
    Scalar, // one widget, one element
    Vector, // widget "<name>_<i>" for each element i of the field
    Matrix  // widget "<name>_<r><c>" for each element of a three-column matrix
};

struct BindingRow
{
    const char *widget; // object name, name stem of a family, or a special rule's name
    const char *field;  // name in the device block or program area field tables
    quint8 element;     // scalar rows: the element of the field
    Bind bind;
    Shape shape;
};

struct BindingTable
{
    const BindingRow *rows;
    int size;
    const BindingRow *begin() const { return rows; }
    const BindingRow *end() const { return rows + size; }
};

namespace SensorOptionBindings {
// The correction dialog's tabs up to the heave tab's F_fft_SB, the settings page of each kind,
// and the rest (heave tab, heading misalignment group, IMU tilt tab); loaded in that order.
BindingTable correctionBefore();
BindingTable correctionMain();
BindingTable correctionTessary();
BindingTable correctionSolvaneWsMru();
BindingTable correctionAfter();
BindingTable sensors();
BindingTable magClb();
BindingTable magneticDisturbance();
BindingTable multimodes();
BindingTable rollingCompensation();
BindingTable shotShockDetection();
BindingTable vrSensor();
} // namespace SensorOptionBindings

#endif
