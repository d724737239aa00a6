#ifndef READBACK_H
#define READBACK_H

// Reads a converted text file back against the record file it came from. Each format has a
// table written from its payload layout and column rules: where its values sit in the record,
// how they are scaled, their decimals and their titles. The helper decodes the records itself
// and reads every value of every line in its column's form, checks it, and checks that it ends
// under its title (or, after a value wider than its field, that much later). Later column
// tables add their formats' tables here.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace readback {

enum class Src { U8, I16, U16, I32, U32, I64, U64, F32, F64 };
// RadToDeg: radians shown in degrees; Minus100: the value less 100 (NAV440 altitude);
// ImuTemperature: the signed high half of a 32-bit word x 0.00565 + 25; Triskel: a rate word
// around 32768, 200 deg/s at either end.
enum class Scale { One, DivGyro, DivAcc, MulMag, RadToDeg, Minus100, ImuTemperature, Triskel };
// Fixed: f with the decimals; General: g, 6 significant digits; Int: exact decimal;
// Bin: base 2 with the decimals as its digit count; Voltage: the voltage word at the offset,
// 0.01 V or 0.001 V by its top bits, the last value for the other kinds; InputVoltage: the
// same word's input-range reading only (0.01 V, type 0), the last such value otherwise;
// Letter: a sentence's letter code, 0 and 1 as they are, 2 for any other; Block: a block
// number held at the last of 32 blocks; Hex: base 16, lower-case digits.
enum class Kind { Fixed, General, Int, Bin, Voltage, InputVoltage, Letter, Block, Hex };

struct Column
{
    const char *title;  // null: a further value under the title before it
    int offset;
    Src src;
    double factor;
    Scale scale;
    int decimals;
    Kind kind;
    int endDelta;       // where the value ends, relative to the end of its title
};

struct Format
{
    QString name;
    int format;
    int recordSize;      // 0: records are not of one size
    QVector<Column> columns;
};

struct Scales
{
    double gyro = 1;
    double acc = 1;
    double mag = 1;
};

// The tables of the formats the text export tests record.
const Format &format3();
const Format &format27();
const Format &format77();
// User-defined data with items 1, 7, 32, 34, 82 and 83; VAPK packet 0xAC.
const Format &uddTimeAttitudeSensorsStatus();
const Format &vapkGyroAccHr();
// The TELV INS formats, each recorded with ext_info, HSS_res, h_bar_mode and Hs_wave at 0.
const Format &telvFormat(int format);
QVector<int> telvFormats();
// The Tessary, wave-sensor and winch-drive formats, recorded like the TELV formats.
const Format &marineFormat(int format);
QVector<int> marineFormats();
// The sentence and other makers' formats, recorded from the test device's own values.
const Format &externalFormat(int format);
QVector<int> externalFormats();

Scales scalesOfParameterFile(const QByteArray &prm);

// Checks the data lines against the records; an empty text means every line held. header is
// the header line, lines the data lines in order.
QString check(const Format &f, const Scales &scales, const QString &header, const QStringList &lines,
              const QVector<QByteArray> &records);

} // namespace readback

#endif // READBACK_H
