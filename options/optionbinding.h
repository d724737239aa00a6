#ifndef OPTIONBINDING_H
#define OPTIONBINDING_H

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

class PParam;
struct ParamField;

// The binding of an options dialog's widgets to the parameter record: one table of rows in
// load order, a row a widget. A row names the widget by object name and the field by its name
// in the record's field tables, so no dialog carries an offset of its own. The rows are walked
// once by the widget walker of the dialogs; what a row reads from and writes to the record is
// decided here, without any widget, as a QVariant of the widget's kind:
//   bool     check boxes, checkable group boxes, radio buttons (Check, CheckInverted, Bit, Choice)
//   int      combo boxes by index (Index), spin boxes (Value)
//   double   double spin boxes (Scaled, Float)
//   QString  combo boxes by text (Code), line edits and labels (Text)
//   QDate    date edits (DecimalYearDate)
//   QString  line edits of addresses (Ipv4Address)

enum class BindConversion : quint8 {
    Check,           // checked when the element is not 0; stores 1 or 0
    CheckInverted,   // checked when the element is 0; stores 0 or 1
    Index,           // combo box index = element - arg (at least 0); stores index + arg
    Code,            // combo box text through the row's code table, both ways
    Value,           // the stored integer or float as it is
    Scaled,          // stored integer x scale; stores value / scale rounded, halves up
    Float,           // a float or double field as a double
    Text,            // Latin-1 text up to the first NUL, at most the field's width; stores
                     // the first width characters padded with NUL
    Bit,             // checked when bit arg of the element is set; stores that bit only
    Choice,          // checked when the element equals arg; stores arg when checked, else nothing
    DecimalYearDate, // a decimal year as a date; stores the date's decimal year, rounded
    Ipv4Address,     // four bytes, first octet first, as "a.b.c.d"; all zero shows the address
                     // arg packs (first octet in the high byte); a text that is not a full
                     // address stores nothing
    Hook             // no field: a place in the order where the dialog's own code runs
};

namespace BindFlag {
enum : quint8 {
    LoadOnly = 0x01,    // shown, never stored
    StoreAlways = 0x02, // stored, while shown, even when the operator left it as loaded: the
                        // store applies a limit or puts a default in place of 0
    ClampIndex = 0x04,  // an index beyond the list takes the last item instead of the first
    ZeroShowsArg = 0x08 // Value: a stored 0 shows arg (a port 0 that means a default port)
};
}

// The device families a row binds for, one bit a program type as PParam::programType reads it
// (0, any unknown byte, has its own bit). A row whose families miss the record's type is
// neither loaded nor stored.
namespace BindFamily {
quint16 bit(int programType);
constexpr quint16 all = 0xFFFF;
} // namespace BindFamily

// What a dialog hands its code tables: the record and whatever state of its own the tables
// read (for example a remembered packet code), by name.
struct BindingContext
{
    BindingContext(const PParam *record_ = nullptr, quint8 rawProgramType_ = 0, int family_ = 0)
        : record(record_), rawProgramType(rawProgramType_), family(family_)
    {
    }
    // The record's own raw program-type byte and family.
    static BindingContext of(const PParam *record);

    const PParam *record = nullptr;
    quint8 rawProgramType = 0; // the image byte, as the list and availability rules compare it
    int family = 0;            // PParam::programType
    QVariantMap state;
};

// A coded combo box: code to text on loading, text to code on storing. items, when given,
// makes the list the walker fills before it selects (lists that change by program type); an
// Index row may carry a table with items only.
struct OptionCodeTable
{
    QString (*text)(int code, const BindingContext &context) = nullptr;
    int (*code)(const QString &text, const BindingContext &context) = nullptr;
    QStringList (*items)(const BindingContext &context) = nullptr;
};

struct OptionBinding
{
    const char *widget;  // object name
    const char *field;   // field name in the device-block or program-area table; null for Hook
    quint16 element;     // element of an array field
    BindConversion conversion;
    quint16 families = BindFamily::all;
    quint8 flags = 0;
    int arg = 0; // Index: offset; Bit: bit number; Choice: code; Ipv4Address, ZeroShowsArg: default
    const OptionCodeTable *codes = nullptr; // Code
    double scale = 0.0;                     // Scaled: 0 takes the field's own scale

    bool bindsFor(int family) const { return families & BindFamily::bit(family); }
};

struct OptionBindingTable
{
    const OptionBinding *rows = nullptr;
    int size = 0;
    const OptionBinding *begin() const { return rows; }
    const OptionBinding *end() const { return rows + size; }
    const OptionBinding &operator[](int i) const { return rows[i]; }
    // First row of that widget, or null.
    const OptionBinding *find(const char *widget) const;
};

namespace OptionBindings {

// The row's field in the device-block table, else in the program-area table; null when the
// row names no field or a field that does not exist.
const ParamField *field(const OptionBinding &row);

// The value the row's widget shows for the record. An Index row gives the raw index; the
// widget takes its first item (or its last, ClampIndex) when the index is not below its count.
QVariant load(const OptionBinding &row, const PParam &record, const BindingContext &context);

// Writes the widget's value into the record: integers through PParam::setFieldValue (rounded
// halves up, clamped to the field, never wrapped), floats narrowed to single precision.
void store(const OptionBinding &row, const QVariant &shown, PParam &record, const BindingContext &context);

// The factor a Scaled row multiplies by on storing (10, 100, 1000), from its scale.
double storeFactor(const OptionBinding &row);

// Rounds a stored-unit value to an integer, halves towards plus infinity, after absorbing the
// binary error of a decimal product (0.29 x 100 is 28.999999999999996 and must give 29).
double roundHalfUp(double v);

// Whether a text is a full dotted IPv4 address (what an Ipv4Address row can store).
bool isFullIpv4Address(const QString &text);

// Rows whose field is missing, or whose element lies outside it, as "widget: reason" lines.
QStringList tableErrors(const OptionBindingTable &table);

} // namespace OptionBindings

#endif
