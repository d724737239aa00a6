#ifndef TESTREPORTREADLINES_H
#define TESTREPORTREADLINES_H

#include <QString>
#include <QtGlobal>

// The lines that PParam::loadTestReport expects in a test report (".amd") of the full layout,
// in file order: for each line the pattern searched in it (none: the line is read and
// ignored) and, per capture, where its value goes and how the text becomes that value. The
// reader walks this table once per file.

// The field table a destination is named in.
enum class ReadArea : quint8 {
    Block,   // device block fields (image 0..2047)
    Program, // program settings fields (image 2048..3071)
    Info     // the device-information record inside the program settings
};

enum class ReadConversion : quint8 {
    None,     // the group only holds blanks; nothing is stored
    Integer,  // decimal integer, stored in the field's 8 or 16 bits
    Hex,      // hexadecimal integer, as the writer prints it, stored like an integer
    Number,   // decimal number stored as a 32-bit float
    Scaled,   // decimal number x scale, rounded half up, stored like an integer
    Whole,    // decimal number rounded half up, stored as a 32-bit float
    Text,     // the word, at most the field's length, as 8-bit text
    Code,     // the word through a text-to-code function of the record
    Date,     // "dd.MM.yyyy hh:mm:ss" local time as the day number of the record
    ExtWord,  // 1 when the word is "ext_info", else 0
    SinsTime  // the full 16-bit time; the older 8-bit field gets it, or 255 when larger
};

struct ReadCapture
{
    ReadArea area;
    const char *field;     // the field's name in its table; null: nothing stored
    quint8 element;        // element of an array field, counted from 0
    ReadConversion conversion;
    double scale;          // factor of ReadConversion::Scaled
    int (*code)(const QString &); // for ReadConversion::Code
};

constexpr int kReadCapturesPerLine = 15;

struct ReadLine
{
    const char *pattern;   // null: the line is read and ignored
    // Tried on the same line when the pattern does not match; the next line then takes its own
    // alternative as well (the two forms of the pressure-sensor coefficients).
    const char *alternative;
    bool followsAlternative;
    // A text of several words that the pattern's "%1" stands for, escaped; it comes first in
    // an alternation with a single word, so the whole text wins when it is there.
    QString (*phrase)();
    ReadCapture captures[kReadCapturesPerLine];
};

const ReadLine *testReportReadLines();
int testReportReadLineCount();

#endif // TESTREPORTREADLINES_H
