/*
 * Tests the decoding of records that consist of one code byte and the item payload it selects,
 * from the code arithmetic and single items up to a recording in a temporary file. A decoder or an
 * item gets a pointer to a P_Data record and writes the scaled values there, while the returned
 * list of items supplies the texts. The checks therefore look at the decoder's state, the list and
 * the record. Tests that must prove a field was left alone start from a patterned record, the
 * others from a zeroed one. The test functions share only constants and helpers, so they do not
 * depend on each other's order.
 */
#include "decoding/p_data.h"
#include "udd/vapk_accelhr_data.h"
#include "udd/vapk_gyrohr_data.h"
#include "udd/vapk_temperaturedata.h"
#include "udd/vapk_usw_vinp_data.h"
#include "udd/vapkcodes.h"
#include "udd/vapkcontentflags.h"
#include "udd/vapkdecoder.h"
#include "udd/vapkitemlist.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryFile>
#include <QtCore/QtEndian>
#include <QtTest/QTest>

#include <cstring>
#include <memory>

using Kinds = QVector<int>;
// Lets QVariant hold the list, which the Kinds columns of the data tables and QFETCH need.
Q_DECLARE_METATYPE(Kinds)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Right-aligns the text in its column: pad("10.00000") is 12 blanks and 8 characters. Joined
// columns have no separator, so the width alone keeps them apart.
QString pad(const QString &text, int width = 20)
{
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// Item bytes with values worked by hand: 1000000 is 10 deg/s or 1 g, 0x0081 a status word
// with OFC status 3, 1234 is 12.34 V and -231 is -23.1 degC.
const QByteArray kGyroBytes = hex("40420F00" "40420F00" "40420F00");
// The same three integers as for the gyro, on purpose useful: read with the wrong item's scale
// they would give 10 instead of 1, so a mix-up of the two items shows in the values.
const QByteArray kAccelBytes = hex("40420F00" "40420F00" "40420F00");
// Little-endian: 81 00 is 0x0081 and D2 04 is 0x04D2 = 1234.
const QByteArray kUswBytes = hex("8100D204");
// 0xFF19 as a signed 16-bit number is -231; read as unsigned it would be 65305.
const QByteArray kTempBytes = hex("19FF");

// Builds a matching payload from the low four bits of the code, from bit 3 down to bit 0, which is
// the order in which the items lie in a record. 0xA9 has bits 3 and 0 set and gives 12 + 2 = 14
// bytes. The high bits are not looked at, and the bits are tested here directly so that the
// expectation does not lean on the functions under test.
QByteArray payloadOf(quint8 code)
{
    QByteArray p;
    if (code & 0x08)
        p += kGyroBytes;
    if (code & 0x04)
        p += kAccelBytes;
    if (code & 0x02)
        p += kUswBytes;
    if (code & 0x01)
        p += kTempBytes;
    return p;
}

// A record with all bytes at 0x5A. With a zeroed record, a stray write of zero would go unnoticed;
// here it changes the bytes.
P_Data patterned()
{
    P_Data d;
    std::memset(static_cast<void *>(&d), 0x5A, sizeof d);
    return d;
}

// Compares the raw bytes, not the field values, so that a write to a field no test names is found
// too.
bool sameBytes(const P_Data &a, const P_Data &b)
{
    return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), sizeof a) == 0;
}

// Writes the low byte first whatever the byte order of the host: 100000 = 0x000186A0 becomes A0 86
// 01 00.
void appendI32(QByteArray &b, qint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

void appendI16(QByteArray &b, qint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row, so the two must keep
// matching names and columns.
class TstVapk : public QObject
{
    Q_OBJECT

private slots:
    void codes_data();
    void codes();
    void rejected_data();
    void rejected();
    void longPayloadIsCut();
    void clamp_data();
    void clamp();
    void codeFromItems_data();
    void codeFromItems();

    void axisItems_data();
    void axisItems();
    void statusWord_data();
    void statusWord();
    void temperature();
    void wrongLengthItemWritesNothing_data();
    void wrongLengthItemWritesNothing();
    void listTexts();
    void contentFlags();

    void readHeader_data();
    void readHeader();
    void recordedFileReadBack();
};

// The kinds are the bit numbers of the code, listed from high to low: 3 gyro, 2 accelerometer, 1
// status word with voltage, 0 temperature. The record length is the payload plus the code byte.
// For AD the low bits are 1101, so the kinds are 3, 2, 0, the payload is 12 + 12 + 2 = 26 bytes
// and the record 27.
void TstVapk::codes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<int>("payloadBytes");
    QTest::addColumn<int>("recordLength");

    QTest::newRow("A4") << 0xA4 << Kinds{2} << 12 << 13;
    QTest::newRow("A5") << 0xA5 << Kinds{2, 0} << 14 << 15;
    QTest::newRow("A6") << 0xA6 << Kinds{2, 1} << 16 << 17;
    QTest::newRow("A7") << 0xA7 << Kinds{2, 1, 0} << 18 << 19;
    QTest::newRow("A8") << 0xA8 << Kinds{3} << 12 << 13;
    QTest::newRow("A9") << 0xA9 << Kinds{3, 0} << 14 << 15;
    QTest::newRow("AA") << 0xAA << Kinds{3, 1} << 16 << 17;
    QTest::newRow("AB") << 0xAB << Kinds{3, 1, 0} << 18 << 19;
    QTest::newRow("AC") << 0xAC << Kinds{3, 2} << 24 << 25;
    QTest::newRow("AD") << 0xAD << Kinds{3, 2, 0} << 26 << 27;
    QTest::newRow("AE") << 0xAE << Kinds{3, 2, 1} << 28 << 29;
    QTest::newRow("AF") << 0xAF << Kinds{3, 2, 1, 0} << 30 << 31;
}

// Takes one valid code through the free functions, then through the decoder, and compares both
// with the same row. The type and size of the items are checked in list order, because that order
// must match the order of the bytes in the payload.
void TstVapk::codes()
{
    QFETCH(int, code);
    QFETCH(Kinds, kinds);
    QFETCH(int, payloadBytes);
    QFETCH(int, recordLength);

    const quint8 c = quint8(code);
    QVERIFY(isVapkCode(c));
    QCOMPARE(clampVapkCode(c), c);
    QCOMPARE(vapkHasGyroHR(c), kinds.contains(3));
    QCOMPARE(vapkHasAccelHR(c), kinds.contains(2));
    QCOMPARE(vapkHasUswVinp(c), kinds.contains(1));
    QCOMPARE(vapkHasTemperature(c), kinds.contains(0));
    // The way back: the kinds of the row must give the code they came from.
    QCOMPARE(vapkCodeFromItems(kinds), c);
    QCOMPARE(VapkDecoder::itemBytes(c), payloadBytes);

    P_Data record = patterned();
    VapkDecoder decoder(&record);
    // Before the first decode the decoder is not valid and reports length 0, so a caller can't
    // take a record length from it yet.
    QVERIFY(!decoder.isValid());
    QCOMPARE(decoder.recordLength(), 0);
    // The caller owns the returned list; the unique_ptr frees it also when a failing check leaves
    // the function early.
    std::unique_ptr<VapkItemList> list(decoder.decode(c, payloadOf(c)));
    QVERIFY(list);
    QVERIFY(decoder.isValid());
    QCOMPARE(int(decoder.code()), code);
    QCOMPARE(decoder.itemKinds(), kinds);
    QCOMPARE(decoder.recordLength(), recordLength);
    QCOMPARE(list->count(), kinds.size());

    int bytes = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        const VAPK_Variable *item = list->at(i);
        switch (kinds.at(i)) {
        case 3:
            QVERIFY(dynamic_cast<const VAPK_GyroHR_Data *>(item));
            QCOMPARE(item->byteSize(), 12);
            break;
        case 2:
            QVERIFY(dynamic_cast<const VAPK_AccelHR_Data *>(item));
            QCOMPARE(item->byteSize(), 12);
            break;
        case 1:
            QVERIFY(dynamic_cast<const VAPK_USW_VINP_Data *>(item));
            QCOMPARE(item->byteSize(), 4);
            break;
        // The rows hold only kinds 0 to 3, so this branch is kind 0.
        default:
            QVERIFY(dynamic_cast<const VAPK_TemperatureData *>(item));
            QCOMPARE(item->byteSize(), 2);
            break;
        }
        bytes += item->byteSize();
    }
    // The item sizes must fill the payload exactly, with no gap and no overlap: for A7 that is 12
    // + 4 + 2 = 18.
    QCOMPARE(bytes, payloadBytes);

    // The items the code selects wrote their fields; the others kept the pattern.
    const P_Data untouched = patterned();
    if (kinds.contains(3)) {
        // The cast makes a copy. QCOMPARE takes its arguments by reference, and a reference must
        // not bind to a field of the packed record.
        QCOMPARE(double(record.gyro[0]), 10.0);
        QCOMPARE(double(record.gyro[2]), 10.0);
    } else {
        QVERIFY(std::memcmp(record.gyro, untouched.gyro, sizeof record.gyro) == 0);
    }
    if (kinds.contains(2)) {
        QCOMPARE(double(record.acc[1]), 1.0);
    } else {
        QVERIFY(std::memcmp(record.acc, untouched.acc, sizeof record.acc) == 0);
    }
    if (kinds.contains(1)) {
        QCOMPARE(int(record.usw), 0x0081);
        QCOMPARE(double(record.vinp), 12.34);
    } else {
        QCOMPARE(int(record.usw), int(untouched.usw));
        QVERIFY(std::memcmp(&record.vinp, &untouched.vinp, sizeof record.vinp) == 0);
    }
    if (kinds.contains(0))
        QCOMPARE(double(record.temperature), -23.1);
    else
        QVERIFY(std::memcmp(&record.temperature, &untouched.temperature, sizeof(double)) == 0);
}

// The first rows pair an unusable code with the longest payload, 30 bytes, so that only the code
// can be the reason for the refusal. A0 to A3 fail because neither bit 3 nor bit 2 is set. The
// last rows have a valid code but too few bytes, in three of them just one short: A5 needs 14 and
// gets 13.
void TstVapk::rejected_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray full = payloadOf(0xAF);
    QTest::newRow("A0") << 0xA0 << full;
    QTest::newRow("A1") << 0xA1 << full;
    QTest::newRow("A2") << 0xA2 << full;
    QTest::newRow("A3") << 0xA3 << full;
    QTest::newRow("B0") << 0xB0 << full;
    QTest::newRow("00") << 0x00 << full;
    QTest::newRow("FF") << 0xFF << full;
    QTest::newRow("95, the user-defined-data code") << 0x95 << full;
    QTest::newRow("A5, 13 bytes") << 0xA5 << full.left(13);
    QTest::newRow("A4, 11 bytes") << 0xA4 << full.left(11);
    QTest::newRow("AF, 29 bytes") << 0xAF << full.left(29);
    QTest::newRow("AF, empty") << 0xAF << QByteArray();
}

// A refusal must have no side effects: decode returns null, and neither the record nor the kinds
// hold anything from the payload, not even from the items that would still have fitted.
void TstVapk::rejected()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);

    P_Data record = patterned();
    VapkDecoder decoder(&record);
    QVERIFY(!decoder.accepts(quint8(code), payload));
    VapkItemList *list = decoder.decode(quint8(code), payload);
    QVERIFY(!list);
    delete list;
    QVERIFY(sameBytes(record, patterned()));
    QVERIFY(!decoder.isValid());
    QVERIFY(decoder.itemKinds().isEmpty());
    QCOMPARE(decoder.recordLength(), 0);
    // The refused code is kept as it came and not clamped: after 0xB0 the decoder reports 0xB0,
    // not 0xAF.
    QCOMPARE(int(decoder.code()), code);
}

void TstVapk::longPayloadIsCut()
{
    // A5 takes 14 bytes: accelerometer, then temperature; the 6 behind are ignored.
    P_Data record = patterned();
    VapkDecoder decoder(&record);
    const QByteArray payload = kAccelBytes + kTempBytes + hex("010203040506");
    std::unique_ptr<VapkItemList> list(decoder.decode(0xA5, payload));
    QVERIFY(list);
    QCOMPARE(list->count(), 2);
    QCOMPARE(double(record.acc[0]), 1.0);
    QCOMPARE(double(record.temperature), -23.1);
    // 1 code byte and 14 item bytes; the length follows from the code, not from the 20 bytes
    // passed in.
    QCOMPARE(decoder.recordLength(), 15);
}

// The valid codes form the closed range A4 to AF. Lower values go to its first code, higher ones
// to its last, and the rows sit on both sides of each limit.
void TstVapk::clamp_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("clamped");
    QTest::addColumn<bool>("isCode");
    QTest::newRow("00") << 0x00 << 0xA4 << false;
    QTest::newRow("A0") << 0xA0 << 0xA4 << false;
    QTest::newRow("A3") << 0xA3 << 0xA4 << false;
    QTest::newRow("A4") << 0xA4 << 0xA4 << true;
    QTest::newRow("A7") << 0xA7 << 0xA7 << true;
    QTest::newRow("AF") << 0xAF << 0xAF << true;
    QTest::newRow("B0") << 0xB0 << 0xAF << false;
    QTest::newRow("FF") << 0xFF << 0xAF << false;
}

void TstVapk::clamp()
{
    QFETCH(int, code);
    QFETCH(int, clamped);
    QFETCH(bool, isCode);
    QCOMPARE(int(clampVapkCode(quint8(code))), clamped);
    QCOMPARE(isVapkCode(quint8(code)), isCode);
}

// A known kind k adds bit k to 0xA0, whatever its place in the list: {2, 1} gives A0 + 4 + 2 = A6.
// Without gyro and accelerometer the result stays A0, which isVapkCode refuses, so {1, 0} does not
// give A3.
void TstVapk::codeFromItems_data()
{
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<int>("code");
    QTest::newRow("nothing") << Kinds() << 0xA0;
    QTest::newRow("status word and temperature only") << Kinds{1, 0} << 0xA0;
    QTest::newRow("accelerometer") << Kinds{2} << 0xA4;
    QTest::newRow("gyro") << Kinds{3} << 0xA8;
    QTest::newRow("gyro, temperature") << Kinds{3, 0} << 0xA9;
    QTest::newRow("all, rising order") << Kinds{0, 1, 2, 3} << 0xAF;
    QTest::newRow("accelerometer, status word") << Kinds{2, 1} << 0xA6;
    QTest::newRow("unknown kinds are ignored") << Kinds{5, -1, 2} << 0xA4;
}

void TstVapk::codeFromItems()
{
    QFETCH(Kinds, kinds);
    QFETCH(int, code);
    QCOMPARE(int(vapkCodeFromItems(kinds)), code);
}

// The three axes get different values so that swapped axes show, with a negative one for the sign
// and the smallest step, 1, for the number of decimals: five for the gyro, six for the
// accelerometer. Both rows use the same bytes, so only the scale makes the difference.
void TstVapk::axisItems_data()
{
    QTest::addColumn<bool>("gyro");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("valueText");

    // 1000000, -1000000 and 1: the gyro scale is 1e-5, the accelerometer scale 1e-6.
    const QByteArray bytes = hex("40420F00" "C0BDF0FF" "01000000");
    QTest::newRow("gyro") << true << bytes << 10.0 << -10.0 << 0.00001
                          << pad("10.00000") + pad("-10.00000") + pad("0.00001");
    QTest::newRow("accelerometer") << false << bytes << 1.0 << -1.0 << 0.000001
                                   << pad("1.000000") + pad("-1.000000") + pad("0.000001");
}

void TstVapk::axisItems()
{
    QFETCH(bool, gyro);
    QFETCH(QByteArray, bytes);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, valueText);

    P_Data record = zeroPData();
    std::unique_ptr<VAPK_Variable> item;
    if (gyro)
        item.reset(new VAPK_GyroHR_Data(&record, bytes));
    else
        item.reset(new VAPK_AccelHR_Data(&record, bytes));
    // The record is packed: copy the three doubles out before reading them.
    double values[3];
    std::memcpy(values, gyro ? record.gyro : record.acc, sizeof values);
    QCOMPARE(values[0], x);
    QCOMPARE(values[1], y);
    QCOMPARE(values[2], z);
    QCOMPARE(item->valueText(), valueText);
    QCOMPARE(item->nameText(), gyro ? pad("Gyro_X_HR") + pad("Gyro_Y_HR") + pad("Gyro_Z_HR")
                                    : pad("Acc_X_HR") + pad("Acc_Y_HR") + pad("Acc_Z_HR"));
    // The item keeps the bytes it was made from, next to the scaled values.
    QCOMPARE(item->bytes(), bytes);
}

// The low byte of the status word comes first in the bytes and in the text. The OFC status depends
// on bits 7 and 15: neither gives 0, bit 15 alone 1, both 2, bit 7 alone 3. The last row sets all
// the other bits to show that they have no influence. The voltage is signed, in steps of 0.01 V:
// 9C FF is -100, so -1.00 V.
void TstVapk::statusWord_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("ofc");
    QTest::addColumn<double>("voltage");
    QTest::addColumn<QString>("valueText");

    QTest::newRow("bit 7 only") << hex("8100D204") << 0x81 << 0x00 << 3 << 12.34
                                << "   10000001 00000000" + pad("12.34");
    QTest::newRow("bit 15 only") << hex("00800000") << 0x00 << 0x80 << 1 << 0.0
                                 << "   00000000 10000000" + pad("0.00");
    QTest::newRow("both bits") << hex("FFFF9CFF") << 0xFF << 0xFF << 2 << -1.0
                               << "   11111111 11111111" + pad("-1.00");
    QTest::newRow("neither bit") << hex("7F7FB80B") << 0x7F << 0x7F << 0 << 30.0
                                 << "   01111111 01111111" + pad("30.00");
}

void TstVapk::statusWord()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, ofc);
    QFETCH(double, voltage);
    QFETCH(QString, valueText);

    P_Data record = zeroPData();
    const VAPK_USW_VINP_Data item(&record, bytes);
    QCOMPARE(int(record.usw), high * 256 + low);
    QCOMPARE(int(record.uswLow), low);
    QCOMPARE(int(record.uswHigh), high);
    QCOMPARE(int(record.uswState), ofc);
    QCOMPARE(double(record.vinp), voltage);
    QCOMPARE(item.valueText(), valueText);
    // Both heads end at the right edge of a 20-character column: 11 + 9 and 16 + 4.
    QCOMPARE(item.nameText(), QString(11, QLatin1Char(' ')) + QLatin1String("USW (L/H)")
                                  + QString(16, QLatin1Char(' ')) + QLatin1String("Vinp"));
}

void TstVapk::temperature()
{
    P_Data record = zeroPData();
    const VAPK_TemperatureData item(&record, kTempBytes);
    QCOMPARE(double(record.temperature), -23.1);
    QCOMPARE(item.valueText(), pad("-23.1"));
    QCOMPARE(item.nameText(), pad("Temperature"));
}

// An item made directly wants its exact length, so one byte too many is refused as well as too
// few. This is stricter than the decoder, which accepts a longer payload and ignores the rest.
void TstVapk::wrongLengthItemWritesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("gyro, 11 bytes") << 3 << kGyroBytes.left(11);
    QTest::newRow("gyro, 13 bytes") << 3 << kGyroBytes + hex("00");
    QTest::newRow("accelerometer, empty") << 2 << QByteArray();
    QTest::newRow("status word, 3 bytes") << 1 << kUswBytes.left(3);
    QTest::newRow("temperature, 3 bytes") << 0 << kTempBytes + hex("00");
}

void TstVapk::wrongLengthItemWritesNothing()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);

    P_Data record = patterned();
    std::unique_ptr<VAPK_Variable> item;
    switch (kind) {
    case 3:
        item.reset(new VAPK_GyroHR_Data(&record, bytes));
        // The text shows zeros, not the pattern, so it does not come from the record, which the
        // item left alone.
        QCOMPARE(item->valueText(), pad("0.00000") + pad("0.00000") + pad("0.00000"));
        break;
    case 2:
        item.reset(new VAPK_AccelHR_Data(&record, bytes));
        break;
    case 1:
        item.reset(new VAPK_USW_VINP_Data(&record, bytes));
        break;
    default:
        item.reset(new VAPK_TemperatureData(&record, bytes));
        QCOMPARE(item->valueText(), pad("0.0"));
        break;
    }
    QVERIFY(sameBytes(record, patterned()));
}

// Texts are joined in list order without separators, and an empty list gives an empty text. Code
// A9 selects gyro and temperature, hence four columns.
void TstVapk::listTexts()
{
    VapkItemList empty;
    QCOMPARE(vapkNamesText(empty), QString());
    QCOMPARE(vapkValuesText(empty), QString());

    P_Data record = zeroPData();
    VapkDecoder decoder(&record);
    std::unique_ptr<VapkItemList> list(decoder.decode(0xA9, kGyroBytes + kTempBytes));
    QVERIFY(list);
    QCOMPARE(vapkNamesText(*list),
             pad("Gyro_X_HR") + pad("Gyro_Y_HR") + pad("Gyro_Z_HR") + pad("Temperature"));
    QCOMPARE(vapkValuesText(*list),
             pad("10.00000") + pad("10.00000") + pad("10.00000") + pad("-23.1"));
    list->deleteAll();
    // deleteAll also empties the list, so no pointers to deleted items remain in it; the list
    // object itself is still freed by the unique_ptr.
    QCOMPARE(list->count(), 0);
}

void TstVapk::contentFlags()
{
    VapkContentFlags f;
    QVERIFY(!f.hasGyroHR() && !f.hasAccelHR() && !f.hasUswVinp() && !f.hasTemperature());
    f.setFromItemKinds(Kinds{3, 2, 1, 0});
    QVERIFY(f.hasGyroHR() && f.hasAccelHR() && f.hasUswVinp() && f.hasTemperature());
    QVERIFY(f != VapkContentFlags());

    // Setting from kinds replaces the old flags instead of adding to them: all four were set, and
    // only the accelerometer remains. 7 and -1 are no kinds and set nothing.
    f.setFromItemKinds(Kinds{2, 7, -1});
    QVERIFY(f.hasAccelHR());
    QVERIFY(!f.hasGyroHR() && !f.hasUswVinp() && !f.hasTemperature());

    VapkContentFlags g;
    g.setFlag(2);
    // 4 lies just above the highest kind and is ignored, so g equals f, which has only flag 2.
    g.setFlag(4);
    QVERIFY(f == g);
    g.reset();
    QVERIFY(g == VapkContentFlags());
}

// Most rows start at offset 14, behind a file head, to show that reading begins at the current
// position and not at the start of the file. A header counts as valid only when the whole record
// is there: an AF record has 31 bytes, and with 30 of them it is refused.
void TstVapk::readHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("recordLength");

    const QByteArray head("vapk file head");  // 14 bytes
    const QByteArray af = hex("AF") + payloadOf(0xAF);
    const QByteArray a4 = hex("A4") + payloadOf(0xA4);

    QTest::newRow("AF record, more behind") << head + af + af << 14 << true << 31;
    QTest::newRow("exactly one A4 record") << head + a4 << 14 << true << 13;
    QTest::newRow("at the start of the file") << af << 0 << true << 31;
    QTest::newRow("empty file") << QByteArray() << 0 << false << 0;
    QTest::newRow("at the end of the file") << head << 14 << false << 0;
    QTest::newRow("no code") << head + hex("A3") + payloadOf(0xAF) << 14 << false << 0;
    QTest::newRow("user-defined data") << head + hex("0107") + payloadOf(0xAF) << 14 << false << 0;
    QTest::newRow("record cut off") << head + af.left(30) << 14 << false << 0;
    QTest::newRow("code alone") << head + hex("AC") << 14 << false << 0;
}

void TstVapk::readHeader()
{
    QFETCH(QByteArray, file);
    QFETCH(int, start);
    QFETCH(bool, valid);
    QFETCH(int, recordLength);

    QTemporaryFile tmp;
    QVERIFY(tmp.open());
    QCOMPARE(tmp.write(file), qint64(file.size()));
    // Reading and writing share one file position, which the write left at the end.
    QVERIFY(tmp.seek(start));

    P_Data record = zeroPData();
    VapkDecoder decoder(&record);
    QCOMPARE(decoder.readHeader(tmp), valid);
    QCOMPARE(decoder.isValid(), valid);
    QCOMPARE(decoder.recordLength(), recordLength);
    // The position must come back to the start on success and on failure. The caller then reads
    // whole records from it, code byte included; otherwise the first record would be shifted.
    QCOMPARE(tmp.pos(), qint64(start));
    if (valid)
        QCOMPARE(tmp.read(recordLength), file.mid(start, recordLength));
}

// A recording read as the replay reads it: header, record length, whole records until a
// short read, each record's first byte handed on as its code.
void TstVapk::recordedFileReadBack()
{
    // 20 bytes that belong to no record, to be skipped by the seek below.
    const QByteArray head(20, 'V');
    const int records = 6;
    QByteArray file = head;
    for (int r = 0; r < records; ++r) {
        QByteArray rec(1, char(0xAF));
        appendI32(rec, 100000 * (r + 1));   // gyro X: r + 1 deg/s
        appendI32(rec, -200000);            // gyro Y: -2 deg/s
        appendI32(rec, 5);                  // gyro Z: 0.00005 deg/s
        appendI32(rec, 1000000);            // accelerometer X: 1 g
        appendI32(rec, -500000 * (r + 1));  // accelerometer Y: -0.5 (r + 1) g
        appendI32(rec, 250000);             // accelerometer Z: 0.25 g
        // 0x8001 + r is too large for a qint16, but the cast keeps its 16 bits: r = 5 is stored as
        // 06 80. Adding at most 5 never reaches bit 7.
        appendI16(rec, qint16(0x8001 + r)); // status word: bit 15 set, bit 7 clear
        appendI16(rec, qint16(2400 + r));   // input voltage: 24.00 + r / 100 V
        appendI16(rec, qint16(250 + r));    // temperature: 25.0 + r / 10 degC
        file += rec;
    }
    // A valid code with only two bytes behind it. It must end the loop and not count as a seventh
    // record.
    file += hex("AF0102");  // cut off by the end of the recording

    QTemporaryFile tmp;
    QVERIFY(tmp.open());
    QCOMPARE(tmp.write(file), qint64(file.size()));
    QVERIFY(tmp.seek(head.size()));

    P_Data record = zeroPData();
    // Used only to learn the record length; the read position stays at the first record.
    VapkDecoder probe(&record);
    QVERIFY(probe.readHeader(tmp));
    QCOMPARE(tmp.pos(), qint64(head.size()));
    const int length = probe.recordLength();
    QCOMPARE(length, 31);

    int decoded = 0;
    QVector<int> kinds;
    for (;;) {
        const QByteArray bytes = tmp.read(length);
        // After six full records only the 3 bytes of the tail are left, fewer than 31, and the
        // loop ends.
        if (bytes.size() < length)
            break;
        // A new decoder per record, but over the same P_Data, so the values of the latest record
        // replace those before.
        VapkDecoder decoder(&record);
        // The first byte is the code and the rest the payload. The cast is needed because char may
        // be signed, and 0xAF would then be negative.
        std::unique_ptr<VapkItemList> list(decoder.decode(quint8(bytes.at(0)), bytes.mid(1)));
        if (list) {
            ++decoded;
            kinds = decoder.itemKinds();
        }
    }
    QCOMPARE(decoded, records);
    // The outer parentheses keep the commas of the braces from being taken as separators between
    // macro arguments.
    QCOMPARE(kinds, (Kinds{3, 2, 1, 0}));
    // The last record is r = 5.
    QCOMPARE(double(record.gyro[0]), 6.0);
    // Constant in all records; together with the changing fields this shows that no record was
    // read at a shifted offset.
    QCOMPARE(double(record.gyro[1]), -2.0);
    QCOMPARE(double(record.gyro[2]), 0.00005);
    QCOMPARE(double(record.acc[0]), 1.0);
    QCOMPARE(double(record.acc[1]), -3.0);
    QCOMPARE(double(record.acc[2]), 0.25);
    QCOMPARE(int(record.usw), 0x8006);
    QCOMPARE(int(record.uswLow), 0x06);
    QCOMPARE(int(record.uswHigh), 0x80);
    // Bit 15 is set and bit 7 clear, as in the second row of statusWord_data.
    QCOMPARE(int(record.uswState), 1);
    // 2400 + 5 = 2405 steps of 0.01 V.
    QCOMPARE(double(record.vinp), 24.05);
    QCOMPARE(double(record.temperature), 25.5);
}

// Supplies a main with a QCoreApplication, so the test runs without a display. The moc include
// below is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstVapk)
#include "tst_vapk.moc"
