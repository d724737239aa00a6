// The binding rows without widgets: what each conversion shows for stored bytes and what it
// stores for a shown value, worked by hand from the record's layout.

#include "options/optionbinding.h"
#include "params/pparam.h"

#include <QDate>
#include <QtTest>

namespace {

// Codes outside 0 to 2 fall back to "Sun", the text of code 0, so the bounds test also guards the
// array index. Code 9 therefore shows "Sun", which a load row relies on.
QString dayText(int code, const BindingContext &)
{
    static const char *const texts[] = {"Sun", "Mon", "Tue"};
    return code >= 0 && code < 3 ? QString::fromLatin1(texts[code]) : QStringLiteral("Sun");
}

// The inverse of dayText for codes 0 to 2. A text it does not know gives 0, so a stored 9 that is
// shown as "Sun" and then stored again becomes 0.
int dayCode(const QString &text, const BindingContext &)
{
    return text == QLatin1String("Mon") ? 1 : text == QLatin1String("Tue") ? 2 : 0;
}

const OptionCodeTable kDays{dayText, dayCode};

// One row per conversion under test, by name.
const OptionBinding kRows[] = {
    {"check", "Fixed_data_rate", 0, BindConversion::Check},
    {"inverted", "Sensors_output_axes", 0, BindConversion::CheckInverted},
    {"index", "DeviceType", 0, BindConversion::Index},
    {"offsetIndex", "h_bar_mode", 0, BindConversion::Index, BindFamily::all, 0, 1},
    {"coded", "DeviceType", 0, BindConversion::Code, BindFamily::all, 0, 0, &kDays},
    {"value", "f_out", 0, BindConversion::Value},
    {"scaled", "STD_h_bar", 0, BindConversion::Scaled},
    {"signedScaled", "ro_gps", 0, BindConversion::Scaled},
    {"signedScaled2", "ro_gps", 2, BindConversion::Scaled},
    {"tenths", "T_air_offset", 0, BindConversion::Scaled},
    {"float", "Mdec", 0, BindConversion::Float},
    {"text", "Device_Name", 0, BindConversion::Text},
    {"bit1", "Receiver_ports_23", 0, BindConversion::Bit, BindFamily::all, 0, 1},
    {"choice3", "GNSS_corr_type", 0, BindConversion::Choice, BindFamily::all, 0, 3},
    {"mask", "mb_IMU_masks", 0, BindConversion::Ipv4Address, BindFamily::all, 0, int(0xFFFFFF00u)},
    {"port", "mb_IMU_Port", 0, BindConversion::Value, BindFamily::all, BindFlag::ZeroShowsArg, 9500},
    {"loadOnly", "f_out", 0, BindConversion::Value, BindFamily::all, BindFlag::LoadOnly},
};
// The count follows from the array, so a new row in kRows is picked up by the tests that look rows
// up by name and by the one that walks the whole table.
const OptionBindingTable kTable{kRows, int(sizeof kRows / sizeof kRows[0])};

// This QByteArray constructor copies the bytes, so a snapshot taken before a store keeps its old
// contents when the record changes afterwards.
QByteArray imageOf(const PParam &p)
{
    return QByteArray(reinterpret_cast<const char *>(p.image.data()), kParamImageSize);
}

} // namespace

// Qt Test runs a slot named X_data first and then X once for each row it added, with QFETCH
// picking the columns by name. The slots without a data partner run once. Each test builds its own
// PParam, so no test depends on what another one left behind.
class TstOptionBinding : public QObject
{
    Q_OBJECT

private slots:
    void tableFieldsExist();
    void load_data();
    void load();
    void store_data();
    void store();
    void storeTouchesOnlyItsBytes_data();
    void storeTouchesOnlyItsBytes();
    void families();
    void decimalYear();
};

// Checks the table checker both ways: the table used by the other tests must give no message, and
// a table of broken rows must give one for each defect.
void TstOptionBinding::tableFieldsExist()
{
    QCOMPARE(OptionBindings::tableErrors(kTable), QStringList());
    // One defect per row: a field name that does not exist, an element index past the end of
    // ro_gps (index 2 is still accepted in kRows), and a Code conversion without a code table.
    const OptionBinding bad[] = {{"w", "no_such_field", 0, BindConversion::Value},
                                 {"x", "ro_gps", 3, BindConversion::Scaled},
                                 {"y", "DeviceType", 0, BindConversion::Code}};
    QCOMPARE(OptionBindings::tableErrors({bad, 3}).size(), 3);
}

// The offsets are absolute positions in the record image, written out by hand rather than asked of
// the field table, so a row also fails when its field name leads to another place.
void TstOptionBinding::load_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("shown");

    // The explicit length is needed wherever the bytes contain a zero: without it QByteArray stops
    // at the first NUL and this row would set no byte at all.
    QTest::newRow("check 0") << "check" << 978 << QByteArray("\x00", 1) << QVariant(false);
    QTest::newRow("check 7") << "check" << 978 << QByteArray("\x07") << QVariant(true);
    QTest::newRow("inverted 0") << "inverted" << 975 << QByteArray("\x00", 1) << QVariant(true);
    QTest::newRow("inverted 1") << "inverted" << 975 << QByteArray("\x01") << QVariant(false);
    QTest::newRow("index raw") << "index" << 644 << QByteArray("\xC8") << QVariant(200);
    QTest::newRow("offset index 3") << "offsetIndex" << 1585 << QByteArray("\x03") << QVariant(2);
    // Stored 0 less the row's offset of 1 would be -1; the index shown stops at 0 instead.
    QTest::newRow("offset index 0") << "offsetIndex" << 1585 << QByteArray("\x00", 1) << QVariant(0);
    QTest::newRow("coded") << "coded" << 644 << QByteArray("\x02") << QVariant(QStringLiteral("Tue"));
    QTest::newRow("coded fallback") << "coded" << 644 << QByteArray("\x09") << QVariant(QStringLiteral("Sun"));
    // Multi-byte numbers are little-endian: 34 12 reads as 0x1234.
    QTest::newRow("value u16") << "value" << 18 << QByteArray("\x34\x12") << QVariant(0x1234);
    QTest::newRow("scaled 0.29") << "scaled" << 1557 << QByteArray("\x1D") << QVariant(0.29);
    // E3 FF is 0xFFE3, which is -29 as a signed 16-bit value, and -29 / 100 = -0.29.
    QTest::newRow("scaled signed") << "signedScaled" << 1570 << QByteArray("\xE3\xFF") << QVariant(-0.29);
    // Element 2 of 16-bit values starting at 1570 lies at 1570 + 2 * 2 = 1574; 10 27 is 10000,
    // shown as 100.0.
    QTest::newRow("scaled third element") << "signedScaled2" << 1574 << QByteArray("\x10\x27") << QVariant(100.0);
    // This field counts in tenths, not hundredths: 9C FF is -100, shown as -10.0.
    QTest::newRow("tenths") << "tenths" << 1154 << QByteArray("\x9C\xFF") << QVariant(-10.0);
    QTest::newRow("float") << "float" << 558 << QByteArray("\x00\x00\xC0\x3F", 4) << QVariant(1.5);
    // All eight bytes are text with no NUL after them, so the read has to stop at the field's
    // length.
    QTest::newRow("text unterminated") << "text" << 610 << QByteArray("ABCDEFGH") << QVariant(QStringLiteral("ABCDEFGH"));
    QTest::newRow("text short") << "text" << 610 << QByteArray("AB\0CD", 5) << QVariant(QStringLiteral("AB"));
    QTest::newRow("bit set") << "bit1" << 1418 << QByteArray("\x02") << QVariant(true);
    QTest::newRow("bit clear") << "bit1" << 1418 << QByteArray("\xFD") << QVariant(false);
    QTest::newRow("choice hit") << "choice3" << 1545 << QByteArray("\x03") << QVariant(true);
    // Address bytes stand in the order they are shown, unlike the little-endian numbers above.
    QTest::newRow("address") << "mask" << 1265 << QByteArray("\x0A\x00\x00\x01", 4) << QVariant(QStringLiteral("10.0.0.1"));
    // An all-zero address shows the row's argument instead, here 0xFFFFFF00 as 255.255.255.0.
    QTest::newRow("address zero") << "mask" << 1265 << QByteArray(4, 0) << QVariant(QStringLiteral("255.255.255.0"));
    QTest::newRow("port zero") << "port" << 1322 << QByteArray(2, 0) << QVariant(9500);
    QTest::newRow("port set") << "port" << 1322 << QByteArray("\x01\x00", 2) << QVariant(1);
    QTest::newRow("choice miss") << "choice3" << 1545 << QByteArray("\x04") << QVariant(false);
}

// Puts the raw bytes into a fresh record and compares what the named row makes of them. The
// binding context points at the same record that is being loaded.
void TstOptionBinding::load()
{
    QFETCH(QString, row);
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, shown);
    PParam p;
    p.setBytes(offset, bytes);
    const OptionBinding *r = kTable.find(row.toLatin1().constData());
    QVERIFY(r);
    const QVariant got = OptionBindings::load(*r, p, BindingContext{&p});
    // Scaled and float values come from binary arithmetic and may differ from the decimal literal
    // in the last bits, so doubles get a tolerance; everything else must match exactly.
    if (shown.typeId() == QMetaType::Double)
        QVERIFY2(qAbs(got.toDouble() - shown.toDouble()) < 1e-9, qPrintable(got.toString()));
    else
        QCOMPARE(got, shown);
}

// The "before" bytes matter as much as the result: they show whether a store normalises, merges
// with or leaves alone what was there.
void TstOptionBinding::store_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QVariant>("shown");
    QTest::addColumn<QByteArray>("after");

    // A checked box stores exactly 1, even over another non-zero value such as 7 that already
    // showed as checked.
    QTest::newRow("check") << "check" << 978 << QByteArray("\x07") << QVariant(true) << QByteArray("\x01");
    QTest::newRow("inverted checked") << "inverted" << 975 << QByteArray("\x01") << QVariant(true) << QByteArray("\x00", 1);
    // The row's offset of 1 is added back on the way in: index 0 is stored as 1.
    QTest::newRow("offset index") << "offsetIndex" << 1585 << QByteArray("\x00", 1) << QVariant(0) << QByteArray("\x01");
    QTest::newRow("coded") << "coded" << 644 << QByteArray("\x00", 1) << QVariant(QStringLiteral("Mon")) << QByteArray("\x01");
    // 0.29 x 100 and 2.3 x 100 lie just below 29 and 230 in binary.
    QTest::newRow("0.29 -> 29") << "scaled" << 1557 << QByteArray("\x00", 1) << QVariant(0.29) << QByteArray("\x1D");
    QTest::newRow("2.3 -> 230") << "scaled" << 1557 << QByteArray("\x00", 1) << QVariant(2.3) << QByteArray("\xE6");
    QTest::newRow("-0.29 -> -29") << "signedScaled" << 1570 << QByteArray(2, 0) << QVariant(-0.29) << QByteArray("\xE3\xFF");
    // Halves go towards plus infinity, also below zero.
    QTest::newRow("-0.025 -> -2") << "signedScaled" << 1570 << QByteArray(2, 0) << QVariant(-0.025) << QByteArray("\xFE\xFF");
    // -2.6 lies past the half, so it goes to the nearer -3, whereas the exact half -2.5 above goes
    // up to -2.
    QTest::newRow("-0.026 -> -3") << "signedScaled" << 1570 << QByteArray(2, 0) << QVariant(-0.026) << QByteArray("\xFD\xFF");
    QTest::newRow("0.025 -> 3") << "signedScaled" << 1570 << QByteArray(2, 0) << QVariant(0.025) << QByteArray("\x03\x00", 2);
    // Beyond the field: clamped, not wrapped.
    QTest::newRow("3.0 clamps to 255") << "scaled" << 1557 << QByteArray("\x00", 1) << QVariant(3.0) << QByteArray("\xFF");
    // -400 x 100 = -40000 is below the signed 16-bit minimum, so -32768 is stored, which is 00 80
    // in little-endian order.
    QTest::newRow("-400 clamps") << "signedScaled" << 1570 << QByteArray(2, 0) << QVariant(-400.0) << QByteArray("\x00\x80", 2);
    QTest::newRow("value 70000 clamps") << "value" << 18 << QByteArray(2, 0) << QVariant(70000) << QByteArray("\xFF\xFF");
    QTest::newRow("float") << "float" << 558 << QByteArray(4, 0) << QVariant(-2.0) << QByteArray("\x00\x00\x00\xC0", 4);
    // The text is cut to the field's eight bytes and fills them all, leaving no room for a
    // terminator.
    QTest::newRow("text long cut") << "text" << 610 << QByteArray(8, 'x') << QVariant(QStringLiteral("0123456789"))
                                   << QByteArray("01234567");
    // The rest of the field is zeroed, so no old 'x' survives behind a shorter text.
    QTest::newRow("text short padded") << "text" << 610 << QByteArray(8, 'x') << QVariant(QStringLiteral("AB"))
                                       << QByteArray("AB\0\0\0\0\0\0", 8);
    // Only bit 1 is merged in: 0x81 | 0x02 = 0x83. Clearing it in the next row gives 0xFF & ~0x02
    // = 0xFD.
    QTest::newRow("bit set keeps others") << "bit1" << 1418 << QByteArray("\x81") << QVariant(true) << QByteArray("\x83");
    QTest::newRow("bit clear keeps others") << "bit1" << 1418 << QByteArray("\xFF") << QVariant(false) << QByteArray("\xFD");
    QTest::newRow("choice checked") << "choice3" << 1545 << QByteArray("\x01") << QVariant(true) << QByteArray("\x03");
    // Unchecking one choice writes nothing, because the field may hold the value of another
    // choice, here 1, which must not be lost.
    QTest::newRow("choice unchecked") << "choice3" << 1545 << QByteArray("\x01") << QVariant(false) << QByteArray("\x01");
    QTest::newRow("address") << "mask" << 1265 << QByteArray(4, 0) << QVariant(QStringLiteral("192.168.1.20"))
                             << QByteArray("\xC0\xA8\x01\x14", 4);
    // A text that is no complete address leaves the stored four bytes as they were.
    QTest::newRow("address incomplete") << "mask" << 1265 << QByteArray("\x01\x02\x03\x04", 4)
                                        << QVariant(QStringLiteral("192.168..20")) << QByteArray("\x01\x02\x03\x04", 4);
    // The number is stored as itself, 9500 = 0x251C, and not turned back into the 0 that would
    // show the same.
    QTest::newRow("port") << "port" << 1322 << QByteArray(2, 0) << QVariant(9500) << QByteArray("\x1C\x25", 2);
    QTest::newRow("load only") << "loadOnly" << 18 << QByteArray("\x05\x00", 2) << QVariant(9) << QByteArray("\x05\x00", 2);
}

// Compares as many bytes as the row expects, in hex so that a mismatch is readable in the test
// log.
void TstOptionBinding::store()
{
    QFETCH(QString, row);
    QFETCH(int, offset);
    QFETCH(QByteArray, before);
    QFETCH(QVariant, shown);
    QFETCH(QByteArray, after);
    PParam p;
    p.setBytes(offset, before);
    const OptionBinding *r = kTable.find(row.toLatin1().constData());
    QVERIFY(r);
    OptionBindings::store(*r, shown, p, BindingContext{&p});
    QCOMPARE(p.bytes(offset, after.size()).toHex(), after.toHex());
}

// Takes its rows from the table itself, so a new binding is covered without a line here. Load-only
// rows are left out. The value must suit the conversion: an address for Ipv4Address, "Tue" for
// Code and Text, and 1 for the rest.
void TstOptionBinding::storeTouchesOnlyItsBytes_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QVariant>("shown");
    for (const OptionBinding &r : kTable)
        if (!(r.flags & BindFlag::LoadOnly))
            QTest::newRow(r.widget) << QString::fromLatin1(r.widget)
                                    << (r.conversion == BindConversion::Code || r.conversion == BindConversion::Text
                                             || r.conversion == BindConversion::Ipv4Address
                                            ? QVariant(r.conversion == BindConversion::Ipv4Address ? QStringLiteral("1.2.3.4")
                                                                                                    : QStringLiteral("Tue"))
                                            : QVariant(1));
}

// Stores one value into a fully patterned record and compares every byte outside the field. What
// lands inside the field is the concern of store().
void TstOptionBinding::storeTouchesOnlyItsBytes()
{
    QFETCH(QString, row);
    QFETCH(QVariant, shown);
    PParam p;
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats (3, 10, 17 and
    // so on, wrapping from 255 to 6). Neighbouring bytes differ, and a stray write is unlikely to
    // match what was there.
    for (int i = 0; i < kParamImageSize; ++i)
        p.image.data()[i] = quint8(i * 7 + 3);
    const QByteArray before = imageOf(p);
    const OptionBinding *r = kTable.find(row.toLatin1().constData());
    OptionBindings::store(*r, shown, p, BindingContext{&p});
    const ParamField *f = OptionBindings::field(*r);
    const QByteArray after = imageOf(p);
    // Both ends of the field are inclusive: lastByte() is still part of it.
    for (int i = 0; i < kParamImageSize; ++i)
        if (i < f->offset || i > f->lastByte())
            QVERIFY2(before[i] == after[i], qPrintable(QStringLiteral("byte %1 changed").arg(i)));
}

// A row binds only for the program types whose bits its family mask holds. Type code 0 has a bit
// of its own, so a mask for ptINS excludes it and a mask for 0 excludes the named types.
void TstOptionBinding::families()
{
    const OptionBinding insOnly{"w", "f_out", 0, BindConversion::Value, BindFamily::bit(ptINS)};
    QVERIFY(insOnly.bindsFor(ptINS));
    QVERIFY(!insOnly.bindsFor(ptTELV));
    QVERIFY(!insOnly.bindsFor(0));
    const OptionBinding others{"w", "f_out", 0, BindConversion::Value, BindFamily::bit(0)};
    QVERIFY(others.bindsFor(0));
    QVERIFY(!others.bindsFor(ptOndrel));
    // The eleven bits are apart.
    quint16 seen = BindFamily::bit(0);
    // The mask starts with the bit of code 0 and collects one bit per listed type; a type that
    // shared a bit with an earlier one would make a row bind for both.
    for (int i = 0; i < programTypeCount(); ++i) {
        const quint16 b = BindFamily::bit(programTypeInfos()[i].code);
        QVERIFY(!(seen & b));
        seen |= b;
    }
}

// Stores a date as a year with a fraction and reads the same day back.
void TstOptionBinding::decimalYear()
{
    const OptionBinding row{"date", "Mdec_date", 0, BindConversion::DecimalYearDate};
    PParam p;
    // 1 July 2020: 2020 + 6/12 + 0/365 = 2020.5
    OptionBindings::store(row, QDate(2020, 7, 1), p, BindingContext{&p});
    // 2020.5 has an exact float representation, so comparing without a tolerance is sound here.
    QCOMPARE(p.f32(582), 2020.5f);
    QCOMPARE(OptionBindings::load(row, p, BindingContext{&p}).toDate(), QDate(2020, 7, 1));
}

// The bindings are exercised without widgets, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TstOptionBinding)
#include "tst_optionbinding.moc"
