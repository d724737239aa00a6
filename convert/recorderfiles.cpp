// The recorder's calibration and parameters files: fixed little-endian layouts, each read
// whole and checked by its size before a line is made.
#include "convert/recorderfiles.h"

#include "convert/textsavefile.h"
#include "export/textcolumns.h"
#include "support/plainfile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QtEndian>

namespace {

// The sizes add up: 6 leading bytes and 22000 records of 16 bytes make 352006, so the last 2 bytes
// of a calibration file are not turned into text.
constexpr int kCalibrationFileSize = 352008;
constexpr int kCalibrationRecords = 22000;
constexpr int kCalibrationFirstRecord = 6;
constexpr int kCalibrationRecordSize = 16;
// In both parameters layouts the named values start at byte 6 and stop 2 bytes before the end: at
// 36 of 38 and at 58 of 60.
constexpr int kShortParametersSize = 38;
constexpr int kLongParametersSize = 60;

// Reads through a byte pointer, so the offset need not be a multiple of four. Nothing is checked
// here: offset + 4 must lie within the bytes, which the callers' size tests ensure.
float floatAt(const QByteArray &b, int offset)
{
    return qFromLittleEndian<float>(b.constData() + offset);
}

quint8 byteAt(const QByteArray &b, int offset)
{
    return quint8(b.at(offset));
}

// Appends count consecutive 4-byte floats with one space between them and none after the last; the
// caller ends the line.
void floats(QString &out, const QByteArray &b, int offset, int count, int width, int precision)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        TextCell::fixed(out, floatAt(b, offset + 4 * i), width, precision);
    }
}

// Byte 6 holds this value in both parameters layouts, so one function serves the two.
void clbType(QString &out, const QByteArray &b)
{
    out += QLatin1String("ClbType    = ");
    TextCell::hex(out, byteAt(b, 6), 2, QLatin1Char('0'));
    out += QLatin1Char('\n');
}

// These are free functions without a tr() of their own, so their messages are looked up in the
// translation context of PConverter.
QString trConverter(const char *text)
{
    return QCoreApplication::translate("PConverter", text);
}

// The result is false in every case, so a caller can set the reason and return in one statement; a
// null error only drops the reason.
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Reads a whole file of one of the sizes given; false, with the reason, when it cannot be read
// or has another size.
bool readWhole(const QString &fileName, std::initializer_list<int> sizes, QByteArray *bytes, QString *error)
{
    QFile in(fileName);
    if (!openPlainFile(in, error))
        return false;
    // The size is compared before anything is read, so a large file of the wrong kind is refused
    // without being loaded.
    bool known = false;
    for (int s : sizes)
        known = known || in.size() == s;
    if (!known) {
        QStringList expected;
        for (int s : sizes)
            expected << QString::number(s);
        return refuse(error, trConverter("%1: a file of %2 bytes, where this conversion takes %3 bytes.")
                                 .arg(fileName)
                                 .arg(in.size())
                                 .arg(expected.join(trConverter(" or "))));
    }
    // readAll() gives no failure flag, only fewer bytes, hence the comparison; *bytes is set only
    // once the read is known to be whole.
    const QByteArray read = in.readAll();
    if (read.size() != in.size())
        return refuse(error, trConverter("Cannot read %1: %2").arg(fileName, in.errorString()));
    *bytes = read;
    return true;
}

// The chain stops at the first step that fails, so commit() is reached only after a complete
// write.
bool writeWhole(const QString &fileName, const QString &text, QString *error)
{
    TextSaveFile out(fileName);
    if (out.open() && out.write(text) && out.commit())
        return true;
    return refuse(error, out.errorString());
}

} // namespace

// The suffix goes into the name so that run.cd1 and run.cp1 in one folder get separate texts,
// run-cd1.txt and run-cp1.txt. Only the last suffix is split off: a.b.cd1 gives a.b-cd1.txt.
QString recorderTextFileName(const QString &fileName)
{
    const QFileInfo fi(fileName);
    return QStringLiteral("%1/%2-%3.txt").arg(fi.absolutePath(), fi.completeBaseName(), fi.suffix());
}

QString recorderCalibrationText(const QByteArray &bytes)
{
    if (bytes.size() != kCalibrationFileSize)
        return QString();
    QString text;
    // A line whose cells just fill their widths takes 53 characters with its line break; 58 leaves
    // some room for wider values.
    text.reserve(kCalibrationRecords * 58);
    for (int k = 0; k < kCalibrationRecords; ++k) {
        // Record 0 starts at byte 6, record 1 at 22 and the last, 21999, at 351990. Each holds two
        // 16-bit codes and then three floats from its byte 4.
        const int at = kCalibrationFirstRecord + kCalibrationRecordSize * k;
        TextCell::integer(text, k, 5);
        text += QLatin1Char(' ');
        TextCell::integer(text, qFromLittleEndian<qint16>(bytes.constData() + at), 6);
        text += QLatin1Char(' ');
        TextCell::integer(text, qFromLittleEndian<qint16>(bytes.constData() + at + 2), 6);
        text += QLatin1Char(' ');
        floats(text, bytes, at + 4, 3, 10, 5);
        // Line breaks stand between records only, so the text does not end with one.
        if (k + 1 < kCalibrationRecords)
            text += QLatin1Char('\n');
    }
    return text;
}

// The size alone selects the layout, and any other size falls through both branches and returns an
// empty text.
QString recorderParametersText(const QByteArray &bytes)
{
    QString text;
    if (bytes.size() == kShortParametersSize) {
        clbType(text, bytes);
        text += QStringLiteral("CurrPos    = %1\n").arg(byteAt(bytes, 7));
        text += QStringLiteral("RemPos     = %1\n").arg(byteAt(bytes, 8));
        text += QStringLiteral("Success    = %1\n").arg(byteAt(bytes, 9));
        text += QLatin1String("Angles     = ");
        floats(text, bytes, 10, 3, 10, 4);
        text += QLatin1String("\nMags       = ");
        floats(text, bytes, 22, 3, 10, 4);
        text += QLatin1String("\nUSW        = ");
        TextCell::binary(text, qFromLittleEndian<quint16>(bytes.constData() + 34), 16);
    } else if (bytes.size() == kLongParametersSize) {
        clbType(text, bytes);
        text += QStringLiteral("UsedPos    = %1\n").arg(byteAt(bytes, 7));
        text += QStringLiteral("Reserved   = %1\n").arg(byteAt(bytes, 8));
        text += QStringLiteral("Success    = %1\n").arg(byteAt(bytes, 9));
        for (int row = 0; row < 3; ++row) {
            // The three rows start at bytes 10, 22 and 34. The label stands on the first only, and
            // blanks keep the columns of the others in line.
            text += row == 0 ? QLatin1String("Tm_c       = ") : QLatin1String("             ");
            floats(text, bytes, 10 + 12 * row, 3, 8, 5);
            text += QLatin1Char('\n');
        }
        text += QLatin1String("Hm0        = ");
        floats(text, bytes, 46, 3, 7, 2);
    }
    return text;
}

bool convertRecorderCdxToTxt(const QString &fileName, QString *error)
{
    QByteArray bytes;
    return readWhole(fileName, {kCalibrationFileSize}, &bytes, error)
           && writeWhole(recorderTextFileName(fileName), recorderCalibrationText(bytes), error);
}

// The sizes accepted here must match the branches of recorderParametersText(): one without a
// branch would commit an empty text.
bool convertRecorderCpxToTxt(const QString &fileName, QString *error)
{
    QByteArray bytes;
    return readWhole(fileName, {kShortParametersSize, kLongParametersSize}, &bytes, error)
           && writeWhole(recorderTextFileName(fileName), recorderParametersText(bytes), error);
}
