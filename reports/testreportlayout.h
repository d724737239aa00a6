#ifndef TESTREPORTLAYOUT_H
#define TESTREPORTLAYOUT_H

#include "params/paramfields.h"

#include <QString>
#include <QtGlobal>

// Layout tables of the test report (".amd" files): titles, value formats and the record fields
// that fill them, in report order for each of the four layouts. The report writer walks them
// once; the report reader builds its patterns from the same rows, so a title, a format or a
// number format changed here changes the file format on both sides.

// How one element of a field becomes a value text.
enum class ReportForm : quint8 {
    Number,   // integer; a scaled integer or a float with `decimals` digits after the point
    NonZero,  // 1 when the stored value is not zero, else 0
    Hex,      // lower-case hexadecimal, at least two digits
    Text,     // enumerated text of the stored code
    Latin1,   // text field: its bytes up to the first zero byte, one value
    Zero,     // the integer 0, whatever the record holds
    ExtWord,  // " ext_info " when the byte is 1, else one blank
    SinsTime  // the word t_INS_max_new, or the byte t_INS_max when the word is 0
};

// A field of the record as the report prints it. Where it lies, its element type and its
// element count are the record's field tables' (findImageField); a field without a name
// (ReportForm::Zero) reads nothing.
struct ReportField
{
    const char *name;        // the field's name in the record's field tables
    quint8 decimals;         // digits after the point; a scaled integer's factor is 10^-decimals
    ReportForm form;
    QString (*text)(int);    // the code's text, for ReportForm::Text
    bool readUnsigned;       // a signed field that the report prints unsigned

    int offset() const;      // image offset of the first element
    FieldType type() const;  // element type as the report reads it
    int count() const;       // elements, printed lowest address first (bytes of a text field)

    // Values the field gives to a line when all its elements are taken.
    int valueCount() const { return form == ReportForm::Latin1 ? 1 : count(); }
};

// One line: a prefix (the 41-character title, the 41 blanks of a continuation line, or nothing)
// followed by the value format with its markers %1, %2 ... filled in order. Each field gives
// `per` elements from element `start` on (all of them when per is 0), right-aligned in `width`
// characters when width is not 0.
struct ReportLine
{
    const char *prefix;
    const char *format;      // null: the prefix alone
    quint8 width;
    quint8 start;
    quint8 per;
    const ReportField *fields[9];
};

enum class ReportStepKind : quint8 {
    Lines,       // the lines of the step, in order
    ShortHeader, // "P%1   Test report Date\Time %2"
    LongHeader,  // the same with the GPS reference week
    Altimeter    // the two coefficient lines of the record's pressure altimeter
};

// A step of a layout; `only` lists the program types that print it (none listed: all of the
// layout's types).
struct ReportStep
{
    ReportStepKind kind;
    const ReportLine *lines;
    quint8 lineCount;
    quint8 only[4];

    bool printsFor(int programType) const;
};

struct ReportLayout
{
    const char *name;
    quint8 programTypes[4];
    const ReportStep *steps;
    int stepCount;
};

// The 41 blanks that start a continuation line.
extern const char kReportContinuation[];

// The four layouts, and the layout of a program type (null for a type without one).
const ReportLayout *testReportLayouts();
int testReportLayoutCount();
const ReportLayout *testReportLayout(int programType);

#endif // TESTREPORTLAYOUT_H
