/*
 * Checks the text dump of a record's device block at three levels: the field table that drives it,
 * the text of a single value, and the whole list of lines as returned and as saved to disk. Data
 * rows supply offsets, bytes and expected text; a test puts the bytes into a PParam of its own,
 * asks for the dump and compares. The tests share only constants, small helpers and the expected
 * files under the data directory, so they can run in any order. The counts 484 (entries), 34
 * (continuation lines) and 519 (all lines) recur in several tests and depend on each other through
 * 1 + 484 + 34 = 519, so a change to the table's rows means revising them and the expected files
 * together.
 */
#include <QtTest>

#include "params/paramfields.h"
#include "params/pparam.h"
#include "reports/addressdump.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>

// These enums travel as test data columns, stored by meta type, and the macro has to stand at
// global scope rather than in the namespace below.
Q_DECLARE_METATYPE(FieldType)
Q_DECLARE_METATYPE(DumpKind)

namespace {

// TELV_TEST_DATA has to expand to a string literal, since it is joined to the next one at compile
// time. The closing slash lets callers append a bare file name.
const QString kDataDir = QStringLiteral(TELV_TEST_DATA "/reports/");
// Column positions follow from the label layout: the name starts at 13, after "{0000..0000} ", and
// the value at 39, after a name field of 26.
const QString kHeader = QStringLiteral("Address      Name                      Value");
// Stands where the label would be on a continuation line, so that wrapped values line up under the
// first one.
const QString kBlank39 = QString(39, QLatin1Char(' '));

// Padding behind a value printed in a fixed width: "1.000000" has 8 characters, so blanks(7) fills
// it to 15.
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// A file that can't be opened gives an empty list, which looks like an empty file; callers have to
// check the line count before they index. Text mode drops the difference between line endings, so
// this can't be used to check them.
QStringList readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

// Reads without text translation, so comparisons cover line endings too. A failed open also gives
// an empty array, hence the size checks at the callers.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the device block only; the program area behind it keeps what the PParam already held.
void fillBlock(PParam &p, quint8 byte)
{
    std::memset(p.image.data(), byte, kDeviceBlockSize);
}

// Gives the index of the first match or -1. Callers search by the offset part of the label,
// because names repeat: Reserved_IMU_P labels three entries.
int firstLineOf(const QStringList &lines, const QString &labelStart)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(labelStart))
            return i;
    }
    return -1;
}

} // namespace

// Qt Test finds the private slots through the meta object and runs them in order of declaration. A
// slot with the suffix _data fills the table for the slot of the same name, which then runs once
// per row.
class TstAddressDump : public QObject
{
    Q_OBJECT

private slots:
    void tableStructure();
    void fewEntryKinds_data();
    void fewEntryKinds();
    void lineFrame_data();
    void lineFrame();
    void valueTexts_data();
    void valueTexts();
    void spotRows_data();
    void spotRows();
    void wholeDumps_data();
    void wholeDumps();
    void prmToHdr_data();
    void prmToHdr();
    void randomBlocks();
};

// The table the dump walks: every byte of the block in exactly one row, in ascending order,
// each row printed in a kind its stored type allows.
void TstAddressDump::tableStructure()
{
    const ParamFieldTable table = deviceBlockFields();
    // One printed entry belongs to each table row, so lineFrame expects the same number.
    QCOMPARE(table.size, 484);
    // Counts how many rows claim each byte; the final loop wants exactly one for all of them.
    QVector<int> owners(kDeviceBlockSize, 0);
    int next = 0;
    int reservedImu = 0;
    for (const ParamField &f : table) {
        const QString name = QString::fromLatin1(f.name);
        // Equality rules out gaps and overlaps at once: Reserved0 covers 0 to 5, so the row after
        // it has to start at 6.
        QCOMPARE(int(f.offset), next);
        for (int b = f.offset; b <= f.lastByte(); ++b) {
            // The bound is checked before the counter is touched, since a row reaching past the
            // block would index outside the vector.
            QVERIFY2(b < kDeviceBlockSize, f.name);
            ++owners[b];
        }
        next = f.lastByte() + 1;

        // The label pads names to 26 characters, so a limit of 25 leaves at least one space before
        // the value.
        QVERIFY2(!name.isEmpty() && name.size() <= 25, f.name);
        const QString label = AddressDump::label(f);
        QCOMPARE(label.size(), 39);
        // Offsets are zero-filled to four digits, and the negative width aligns the name to the
        // left. That adds up to 13 + 26 = 39 characters.
        QCOMPARE(label, QStringLiteral("{%1..%2} %3")
                            .arg(f.offset, 4, 10, QLatin1Char('0'))
                            .arg(f.lastByte(), 4, 10, QLatin1Char('0'))
                            .arg(name, -26));
        if (name == QLatin1String("Reserved_IMU_P"))
            ++reservedImu;

        // Char and Bytes fall in neither group, so a text or raw row given a numeric kind fails
        // below.
        const bool integer = f.type == FieldType::U8 || f.type == FieldType::I8 || f.type == FieldType::U16
                             || f.type == FieldType::I16 || f.type == FieldType::U32;
        const bool real = f.type == FieldType::F32 || f.type == FieldType::F64;
        switch (f.dump.kind) {
        case DumpKind::None:
            // A row left without a print format would have no text in the dump. QFAIL returns from
            // the test, so control doesn't run into the next case.
            QFAIL(f.name);
        case DumpKind::Dash:
            QVERIFY2(f.type == FieldType::Bytes && f.isReserved(), f.name);
            break;
        case DumpKind::Text8:
            QVERIFY2(f.type == FieldType::Char && f.count == 8, f.name);
            break;
        case DumpKind::Dec:
            // A plain decimal shows the raw stored number, so a field with a scale has to use
            // Scaled instead, or the dump would show 150 where 1.50 is meant.
            QVERIFY2(integer && !f.hasScale(), f.name);
            break;
        case DumpKind::Hex:
        case DumpKind::Bin8:
            QVERIFY2(f.type == FieldType::U8 && !f.hasScale(), f.name);
            break;
        case DumpKind::Fix:
            QVERIFY2(real, f.name);
            // Width 0 means no padding; a padded column is at least 15 wide.
            QVERIFY2(f.dump.width == 0 || f.dump.width >= 15, f.name);
            break;
        case DumpKind::Scaled:
            // The dump prints the stored integer with its scale's decimals: the two must agree.
            QVERIFY2(integer && f.hasScale(), f.name);
            // The tolerance is relative, to absorb rounding in pow. With 2 decimals a scale of
            // 0.01 passes, while 0.001 is off by 0.009 against an allowed 0.000001.
            QVERIFY2(qAbs(f.scale - std::pow(10.0, -f.dump.decimals)) < 1e-3 * f.scale, f.name);
            break;
        }
        // A row printed on several lines splits into whole lines.
        if (f.cols)
            QCOMPARE(f.count % f.cols, 0);
    }
    // Together with the check on each offset, this shows that the last row ends on the last byte
    // of the block.
    QCOMPARE(next, kDeviceBlockSize);
    for (int b = 0; b < kDeviceBlockSize; ++b)
        QVERIFY2(owners[b] == 1, qPrintable(QString::number(b)));
    // Two reserved floats and one run of raw bytes share this name; fewEntryKinds lists them by
    // offset.
    QCOMPARE(reservedImu, 3);
}

// The kinds that only a few entries use, and no other entry.
void TstAddressDump::fewEntryKinds_data()
{
    QTest::addColumn<DumpKind>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("labels");
    // Labels are written without the padding behind the name, as the test trims what it collects.
    // Where a row lists several, they stand in ascending offset order, the order of the table.
    QTest::newRow("hex") << DumpKind::Hex << 0 << 0 << QStringList{"{0655..0655} sensorsSet"};
    QTest::newRow("bin8") << DumpKind::Bin8 << 0 << 0 << QStringList{"{1418..1418} Receiver_ports_23"};
    QTest::newRow("text8") << DumpKind::Text8 << 0 << 0
                           << QStringList{"{0610..0617} Device_Name", "{2040..2047} IDN"};
    QTest::newRow("fix 13") << DumpKind::Fix << 13 << 0
                            << QStringList{"{1830..1869} QuorvexIntrinsics_2", "{1928..2007} QuorvexIntrinsics_1"};
    QTest::newRow("fix 11/17") << DumpKind::Fix << 11 << 17 << QStringList{"{1018..1021} _gyroBiasExcStd"};
    QTest::newRow("fix 11/20") << DumpKind::Fix << 11 << 20
                               << QStringList{"{1360..1363} CAN_Sig1_Factor", "{1364..1367} CAN_Sig1_Offset",
                                              "{1378..1381} CAN_Sig2_Factor", "{1382..1385} CAN_Sig2_Offset",
                                              "{1396..1399} CAN_Sig3_Factor", "{1400..1403} CAN_Sig3_Offset"};
    QTest::newRow("dash") << DumpKind::Dash << 0 << 0
                          << QStringList{"{0000..0005} Reserved0", "{0721..0721} Reserved1",
                                         "{1044..1133} Reserved_IMU_P", "{1157..1251} Reserved2",
                                         "{1871..1909} ReservedForZJ", "{2029..2030} Reserved5"};
    // These two are reserved by name but stored as floats, so they print as numbers, unlike the
    // reserved byte runs that print a dash.
    QTest::newRow("fix 0/15, the reserved floats")
        << DumpKind::Fix << 0 << 15
        << QStringList{"{1022..1025} Reserved_IMU_P", "{1026..1029} Reserved_IMU_P"};
}

void TstAddressDump::fewEntryKinds()
{
    QFETCH(DumpKind, kind);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(QStringList, labels);
    QStringList found;
    for (const ParamField &f : deviceBlockFields()) {
        // All three parts have to match, so the two formats with 11 decimals stay apart by their
        // widths, 17 and 20.
        if (f.dump.kind == kind && f.dump.decimals == decimals && f.dump.width == width)
            found.append(AddressDump::label(f).trimmed());
    }
    // Comparing complete lists catches an entry that gained the format by mistake as well as one
    // that lost it.
    QCOMPARE(found, labels);
}

void TstAddressDump::lineFrame_data()
{
    QTest::addColumn<int>("fill");
    QTest::newRow("zero bytes") << 0x00;
    // With all bits set each float and double is a NaN and each signed integer is -1.
    QTest::newRow("FF bytes") << 0xFF;
    // As a float this pattern is about 1.5e16, whose 17 digits before the point overflow a 15-wide
    // column; as text it is a row of Z.
    QTest::newRow("pattern 5A") << 0x5A;
}

// Whatever the block holds: the header, one line per entry, the 34 continuation lines of the
// matrices, the six-value tables and the intrinsics, no empty line, IDN last.
void TstAddressDump::lineFrame()
{
    QFETCH(int, fill);
    PParam p;
    fillBlock(p, quint8(fill));
    // The program area is not printed: a different one changes nothing.
    std::memset(p.image.data() + kDeviceBlockSize, 0x33, kParamImageSize - kDeviceBlockSize);
    const QStringList lines = p.addressDumpLines();

    // One header, 484 entries and 34 continuation lines.
    QCOMPARE(lines.size(), 519);
    QCOMPARE(lines.first(), kHeader);
    QCOMPARE(lines.first().size(), 44);
    QCOMPARE(lines.first().indexOf(QLatin1String("Name")), 13);
    QCOMPARE(lines.first().indexOf(QLatin1String("Value")), 39);
    int entries = 0;
    int continuations = 0;
    // Thirteen characters of offsets, then a name that starts at once, then 25 more: exactly the
    // 39 of the label. The end is left open because a value may be empty, as Device_Name is in a
    // block of zero bytes.
    const QRegularExpression entryLabel(QStringLiteral("^\\{\\d{4}\\.\\.\\d{4}\\} [^ ].{25}"));
    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        QVERIFY(!line.isEmpty());
        // An entry line starts with a brace, so 39 leading blanks identify a continuation without
        // doubt.
        if (line.startsWith(kBlank39)) {
            ++continuations;
            // The length is tested first, so that position 39 is read only if it exists. Values
            // are padded on the right, so the first one has to start exactly there.
            QVERIFY2(line.size() > 39 && line[39] != QLatin1Char(' '), qPrintable(line));
        } else {
            ++entries;
            QVERIFY2(entryLabel.match(line).hasMatch(), qPrintable(line));
        }
    }
    QCOMPARE(entries, 484);
    QCOMPARE(continuations, 34);
    QVERIFY(lines[1].startsWith(QLatin1String("{0000..0005} Reserved0                 -")));
    QVERIFY(lines.last().startsWith(QLatin1String("{2040..2047} IDN                       ")));
}

// One value of each kind and its corners, read from a row of the given type at offset 0.
void TstAddressDump::valueTexts_data()
{
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<DumpKind>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Takes the format as the table writes it, for instance Dump::fix(6, 15), and splits it into
    // plain columns; valueTexts puts it together again. The hex gives bytes in memory order,
    // lowest first: "d204" is 0x04D2, or 1234.
    auto row = [](const char *name, FieldType type, int count, DumpFormat f, const char *hex, const QString &text) {
        QTest::newRow(name) << type << count << f.kind << int(f.decimals) << int(f.width)
                            << QByteArray::fromHex(hex) << text;
    };
    row("dash reads nothing", FieldType::Bytes, 6, Dump::dash, "0102030405ff", "-");
    // The byte e9 has to come out as one Latin-1 letter, and the zero byte ends the text although
    // letters follow it.
    row("text8 Latin-1", FieldType::Char, 8, Dump::text8, "e974e90041424344", QString::fromLatin1("\xe9t\xe9"));
    // Nine bytes are stored for a field of eight; the ninth, an I, shows whether reading stops at
    // the field's end when there is no zero byte.
    row("text8 all eight, not the byte behind", FieldType::Char, 8, Dump::text8, "414243444546474849",
        "ABCDEFGH");
    row("text8 empty", FieldType::Char, 8, Dump::text8, "0041424344454647", "");
    row("dec uint8", FieldType::U8, 1, Dump::dec, "ff", "255");
    row("dec int8", FieldType::I8, 1, Dump::dec, "80", "-128");
    row("dec uint16", FieldType::U16, 1, Dump::dec, "f6ff", "65526");
    row("dec int16", FieldType::I16, 1, Dump::dec, "f6ff", "-10");
    row("dec int16 lowest", FieldType::I16, 1, Dump::dec, "0080", "-32768");
    row("dec uint32", FieldType::U32, 1, Dump::dec, "ffffffff", "4294967295");
    row("dec uint32 256", FieldType::U32, 1, Dump::dec, "00010000", "256");
    row("hex 0", FieldType::U8, 1, Dump::hex, "00", "0");
    row("hex 58", FieldType::U8, 1, Dump::hex, "3a", "3a");
    row("hex 255", FieldType::U8, 1, Dump::hex, "ff", "ff");
    row("bin8 5", FieldType::U8, 1, Dump::bin8, "05", "00000101");
    row("bin8 0", FieldType::U8, 1, Dump::bin8, "00", "00000000");
    row("bin8 255", FieldType::U8, 1, Dump::bin8, "ff", "11111111");
    // A float holds 0.1 only to about eight digits, and 13 decimals show the rest. The double in
    // the next row prints clean zeros, so the pair tells whether the stored type is respected.
    row("fix 13 of float 0.1", FieldType::F32, 1, Dump::fix(13), "cdcccc3d", "0.1000000014901");
    row("fix 13 of double 0.1", FieldType::F64, 1, Dump::fix(13), "9a9999999999b93f", "0.1000000000000");
    row("fix 6 of float 0.1", FieldType::F32, 1, Dump::fix(6), "cdcccc3d", "0.100000");
    row("fix 6/15 of 1.0", FieldType::F32, 1, Dump::fix(6, 15), "0000803f", "1.000000" + blanks(7));
    // The width is a minimum: this text has 18 characters in a column of 15 and gets neither cut
    // nor padded.
    row("fix 6/15 of 1e10 not cut", FieldType::F32, 1, Dump::fix(6, 15), "f9021550", "10000000000.000000");
    row("fix 2 of the largest float, no exponent", FieldType::F32, 1, Dump::fix(2), "ffff7f7f",
        "340282346638528859811704183484516925440.00");
    row("fix 0 of 300", FieldType::F32, 1, Dump::fix(0), "00009643", "300");
    row("fix 0/15 of 2.75", FieldType::F32, 1, Dump::fix(0, 15), "00003040", "3" + blanks(14));
    row("fix 2 of 2012.0027", FieldType::F32, 1, Dump::fix(2), "1680fb44", "2012.00");
    row("fix 8/15 of 0.001", FieldType::F32, 1, Dump::fix(8, 15), "6f12833a", "0.00100000" + blanks(5));
    row("fix 9/15 of 0.017453292", FieldType::F32, 1, Dump::fix(9, 15), "35fa8e3c", "0.017453292" + blanks(4));
    row("fix 11/20 of 0.1", FieldType::F32, 1, Dump::fix(11, 20), "cdcccc3d", "0.10000000149" + blanks(7));
    row("fix 11/17 of 1.5", FieldType::F32, 1, Dump::fix(11, 17), "0000c03f", "1.50000000000" + blanks(4));
    // The sign bit is set in these bytes, yet the text is "nan" without a minus.
    row("NaN", FieldType::F32, 1, Dump::fix(6), "ffffffff", "nan");
    row("NaN filled", FieldType::F32, 1, Dump::fix(6, 15), "ffffffff", "nan" + blanks(12));
    row("double NaN", FieldType::F64, 1, Dump::fix(13), "ffffffffffffffff", "nan");
    row("infinity", FieldType::F32, 1, Dump::fix(6), "0000807f", "inf");
    row("minus infinity filled", FieldType::F32, 1, Dump::fix(6, 15), "000080ff", "-inf" + blanks(11));
    // The value is about -0.0000001: it rounds to zero at six decimals but keeps its minus. A
    // stored negative zero, two rows on, prints without one, so the two cases must not be merged.
    row("small negative keeps its sign", FieldType::F32, 1, Dump::fix(6), "95bfd6b3", "-0.000000");
    row("negative to no decimals keeps its sign", FieldType::F32, 1, Dump::fix(0), "000080be", "-0");
    row("negative zero", FieldType::F32, 1, Dump::fix(6), "00000080", "0.000000");
    row("negative zero, no decimals", FieldType::F32, 1, Dump::fix(0), "00000080", "0");
    row("scaled 2 of 1234", FieldType::U16, 1, Dump::scaled(2), "d204", "12.34");
    // The point is placed by the decimals: 1234 with 2 gives 12.34, and 5 needs a zero put in to
    // give 0.05.
    row("scaled 2 of 5", FieldType::U16, 1, Dump::scaled(2), "0500", "0.05");
    row("scaled 2 of -150", FieldType::I16, 1, Dump::scaled(2), "6aff", "-1.50");
    row("scaled 2 of int8 -128", FieldType::I8, 1, Dump::scaled(2), "80", "-1.28");
    row("scaled 2 of int16 lowest", FieldType::I16, 1, Dump::scaled(2), "0080", "-327.68");
    row("scaled 1 of 7", FieldType::U8, 1, Dump::scaled(1), "07", "0.7");
    row("scaled 1 of -25", FieldType::I16, 1, Dump::scaled(1), "e7ff", "-2.5");
    // The whole part is zero and has no sign of its own, so the minus has to be carried
    // separately.
    row("scaled 3 of -1", FieldType::I16, 1, Dump::scaled(3), "ffff", "-0.001");
    row("scaled 4 of 255", FieldType::U8, 1, Dump::scaled(4), "ff", "0.0255");
    row("scaled 6 of 65535", FieldType::U16, 1, Dump::scaled(6), "ffff", "0.065535");
    row("scaled 8 of 1", FieldType::U16, 1, Dump::scaled(8), "0100", "0.00000001");
    row("scaled 8 of 65535", FieldType::U16, 1, Dump::scaled(8), "ffff", "0.00065535");
    row("scaled 2 of 0", FieldType::U16, 1, Dump::scaled(2), "0000", "0.00");
}

void TstAddressDump::valueTexts()
{
    QFETCH(FieldType, type);
    QFETCH(int, count);
    QFETCH(DumpKind, kind);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    PParam p;
    p.setBytes(0, bytes);
    // Keeps the probe consistent with the rule checked in tableStructure: 2 decimals go with a
    // scale of 0.01. Other kinds get 0.0, meaning no scale.
    const double scale = kind == DumpKind::Scaled ? std::pow(10.0, -decimals) : 0.0;
    // A made-up table row at offset 0, where the bytes were just put, so that a format can be
    // tried without a real entry that uses it.
    const ParamField field{"Probe", 0, type, quint16(count), 0, scale, 0,
                           DumpFormat{kind, quint8(decimals), quint8(width)}};
    QCOMPARE(AddressDump::valueText(p, field, 0), text);
}

// Entries of the device block with the bytes the cases put there, in a block of zero bytes.
void TstAddressDump::spotRows_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QString one = "1.000000" + blanks(7);
    const QString zero = "0.000000" + blanks(7);
    QTest::newRow("T_Nominal_0 signed") << 10 << QByteArray::fromHex("f6ff")
                                        << QStringList{"{0010..0011} T_Nominal_0               -10"};
    QTest::newRow("A_abs unsigned") << 12 << QByteArray::fromHex("f6ff")
                                    << QStringList{"{0012..0013} A_abs                     65526"};
    // The words read 1, -2, 300, four zeros and -32768, all on one line with single spaces between
    // them.
    QTest::newRow("T_Nominal_1_8 eight words")
        << 482 << QByteArray::fromHex("0100feff2c010000000000000000" "0080")
        << QStringList{"{0482..0497} T_Nominal_1_8             1 -2 300 0 0 0 0 -32768"};
    // Nine floats in rows of three: the first line carries the label, the other two start with 39
    // blanks.
    QTest::newRow("R_cp identity, three lines")
        << 22 << QByteArray::fromHex("0000803f" "00000000" "00000000" "00000000" "0000803f" "00000000"
                                     "00000000" "00000000" "0000803f")
        << QStringList{"{0022..0057} R_cp                      " + one + " " + zero + " " + zero,
                       kBlank39 + zero + " " + one + " " + zero, kBlank39 + zero + " " + zero + " " + one};
    QTest::newRow("R_cm0 nine decimals")
        << 470 << QByteArray::fromHex("35fa8e3c35fa8e3c35fa8e3c")
        << QStringList{"{0470..0481} R_cm0                     0.017453292    " " 0.017453292    "
                       " 0.017453292    "};
    QTest::newRow("AlAngles unfilled") << 570 << QByteArray::fromHex("0000c03f000080be00000000")
                                       << QStringList{"{0570..0581} AlAngles                  1.50 -0.25 0.00"};
    QTest::newRow("Mdec_date") << 582 << QByteArray::fromHex("1680fb44")
                               << QStringList{"{0582..0585} Mdec_date                 2012.00"};
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    QTest::newRow("Device_Name five letters") << 610 << QByteArray("TELVA\0\0\0", 8)
                                              << QStringList{"{0610..0617} Device_Name               TELVA"};
    QTest::newRow("sensorsSet hex") << 655 << QByteArray::fromHex("3a")
                                    << QStringList{"{0655..0655} sensorsSet                3a"};
    QTest::newRow("T_limit_minsw signed") << 660 << QByteArray::fromHex("f6ff")
                                          << QStringList{"{0660..0661} T_limit_minsw             -10"};
    QTest::newRow("ClbInclinationThreshold over two bytes")
        << 684 << QByteArray::fromHex("9600") << QStringList{"{0684..0685} ClbInclinationThreshold   1.50"};
    QTest::newRow("ro signed scaled") << 733 << QByteArray::fromHex("640006ff0000")
                                      << QStringList{"{0733..0738} ro                        1.00 -2.50 0.00"};
    QTest::newRow("T_begin_est no decimal point") << 634 << QByteArray::fromHex("00009643")
                                                  << QStringList{"{0634..0637} T_begin_est               300"};
    // Three values padded to 15 with a space between them make 47 characters, and 39 for the label
    // gives the 86. The padding behind the last value stays in the line.
    QTest::newRow("External_AlAngles filled, 86 characters")
        << 994 << QByteArray::fromHex("0000803f000020c000000000")
        << QStringList{"{0994..1005} External_AlAngles         1.000" + blanks(10) + " -2.500" + blanks(9) + " 0.000"
                       + blanks(10)};
    QTest::newRow("Gyro_cut3 over four bytes") << 1325 << QByteArray::fromHex("0000003f")
                                               << QStringList{"{1325..1328} Gyro_cut3                 0.50"};
    QTest::newRow("mb_IMU_IP four numbers") << 1318 << QByteArray::fromHex("01020304")
                                            << QStringList{"{1318..1321} mb_IMU_IP                 1 2 3 4"};
    QTest::newRow("Receiver_ports_23 binary") << 1418 << QByteArray::fromHex("03")
                                              << QStringList{"{1418..1418} Receiver_ports_23         00000011"};
    QTest::newRow("ReservedForZJ not read") << 1871 << QByteArray(39, '\x5a')
                                            << QStringList{"{1871..1909} ReservedForZJ             -"};
    // Ten doubles in two lines of five; 13 decimals without a width, so the columns don't line up.
    QTest::newRow("QuorvexIntrinsics_1 doubles, two lines")
        << 1928
        << QByteArray::fromHex("9a9999999999b93f" "000000000000f03f" "000000000000f0bf" "0000000000000000"
                               "0000000000000000" "0000000000000000" "0000000000000000" "0000000000000000"
                               "0000000000000000" "0000000000002440")
        << QStringList{"{1928..2007} QuorvexIntrinsics_1       0.1000000000000 1.0000000000000 -1.0000000000000 "
                       "0.0000000000000 0.0000000000000",
                       kBlank39 + "0.0000000000000 0.0000000000000 0.0000000000000 0.0000000000000 "
                                  "10.0000000000000"};
    QTest::newRow("Extrinsics_1 signed bytes") << 2031 << QByteArray::fromHex("80007f")
                                               << QStringList{"{2031..2033} Extrinsics_1              -1.28 0.00 1.27"};
    QTest::newRow("IDN up to the zero byte") << 2040 << QByteArray("AB\0CDEFG", 8)
                                             << QStringList{"{2040..2047} IDN                       AB"};
    // Nine bytes from offset 2040 put the Z at 2048, the first byte of the program area. The text
    // has to stop before it, though no zero byte ends it.
    QTest::newRow("IDN all eight, not the program area")
        << 2040 << QByteArray("TV000123Z") << QStringList{"{2040..2047} IDN                       TV000123"};
}

void TstAddressDump::spotRows()
{
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);

    PParam p;
    fillBlock(p, 0);
    p.setBytes(offset, bytes);
    const QStringList lines = p.addressDumpLines();
    // The first 12 characters are the offset range, such as "{0010..0011}", which is unique even
    // where names repeat.
    const int at = firstLineOf(lines, expected.first().left(12));
    // Index 0 is the header and -1 means not found, so only a positive index is an entry.
    QVERIFY(at > 0);
    QCOMPARE(lines.mid(at, expected.size()), expected);
    // The entry has no more lines than these.
    if (at + expected.size() < lines.size())
        QVERIFY(!lines[at + expected.size()].startsWith(kBlank39));
    QCOMPARE(lines.size(), 519);
}

// Blocks whose dumps were worked out beside the program (tests/data/reports/SOURCES.md).
void TstAddressDump::wholeDumps_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("zero bytes") << QByteArray(kDeviceBlockSize, '\0') << "zero.hdr";
    QTest::newRow("FF bytes") << QByteArray(kDeviceBlockSize, '\xff') << "ff.hdr";
    // The other blocks are built in memory; this one is read from disk when the rows are set up.
    QTest::newRow("fixture block") << fileBytes(kDataDir + "fixture.prm") << "fixture.hdr";
}

void TstAddressDump::wholeDumps()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, expectedFile);
    // An unreadable fixture arrives as an empty array and stops here, as a missing expected file
    // does at the line count below.
    QCOMPARE(block.size(), kDeviceBlockSize);
    const QStringList expected = readLines(kDataDir + expectedFile);
    QCOMPARE(expected.size(), 519);

    PParam p;
    p.setBytes(0, block);
    const QStringList lines = p.addressDumpLines();
    QCOMPARE(lines.size(), expected.size());
    // Line by line, so that a failure shows the one line that differs. The equal sizes checked
    // just before keep both indexes in range.
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i], expected[i]);
}

void TstAddressDump::prmToHdr_data()
{
    QTest::addColumn<bool>("wholeImage");
    QTest::newRow("device block file (2048 bytes)") << false;
    QTest::newRow("whole parameter file (3072 bytes)") << true;
}

// A parameter file converted to its dump: exactly the expected lines, nothing else.
void TstAddressDump::prmToHdr()
{
    QFETCH(bool, wholeImage);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray content = fileBytes(kDataDir + "fixture.prm");
    QCOMPARE(content.size(), kDeviceBlockSize);
    // The fixture file holds the device block only; 1024 more bytes make it a whole parameter
    // file. Both lengths have to load and give the same dump.
    if (wholeImage) {
        // A program area of its own, which the dump does not show.
        for (int i = kDeviceBlockSize; i < kParamImageSize; ++i)
            content.append(char(i * 7));
    }
    const QString prm = dir.filePath("unit.prm");
    {
        // The inner scope closes the file, and so writes out what is still buffered, before load
        // opens it by name.
        QFile f(prm);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(content.size()));
    }
    PParam p;
    QVERIFY(p.load(prm));
    const QString hdr = dir.filePath("unit.hdr");
    QVERIFY(p.saveAddressDump(hdr));
    // A comparison of raw bytes, so the encoding and line endings of the saved file count as well
    // as its text.
    QCOMPARE(fileBytes(hdr), fileBytes(kDataDir + "fixture.hdr"));
    // As many newlines as lines means that the last line is ended by one too.
    QCOMPARE(fileBytes(hdr).count('\n'), 519);
}

// Every byte pattern prints: seeded random blocks give the frame of the dump, leave the record
// as it was and give the same lines on a second call.
void TstAddressDump::randomBlocks()
{
    // The fixed seed gives the same blocks on each run, so a failure can be repeated.
    QRandomGenerator rng(20470);
    PParam zero;
    fillBlock(zero, 0);
    // The first 39 characters of a line don't depend on the values, so the dump of a zero block
    // serves as the pattern of labels and blanks for all rounds.
    const QStringList skeleton = zero.addressDumpLines();
    for (int round = 0; round < 200; ++round) {
        PParam p;
        for (int i = 0; i < kParamImageSize; ++i)
            p.image.data()[i] = quint8(rng.bounded(256));
        // A deep copy of the image, program area included, to compare with after the dump has been
        // made.
        const QByteArray before(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
        const QStringList lines = p.addressDumpLines();
        QCOMPARE(lines.size(), 519);
        for (int i = 0; i < lines.size(); ++i) {
            QVERIFY(!lines[i].isEmpty());
            // Only the label part is compared; the value behind it is random and may be any text.
            QCOMPARE(QStringView(lines[i]).left(39), QStringView(skeleton[i]).left(39));
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize), before);
        QCOMPARE(p.addressDumpLines(), lines);
    }
}

// Needs no GUI application object or display. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstAddressDump)
#include "tst_addressdump.moc"
