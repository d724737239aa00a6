/*
 * Checks how packet ids travel from a selection to content flags and to data items. Most checks
 * build a UddSelection from a plain id list, change it or hand it to UddContentFlags, and compare
 * the result with a list of ids or flag numbers. Others create items directly or through
 * UddItemFactory and compare their fixed-width texts, field readers and stored bytes. Each test
 * builds its own objects, so no test relies on the outcome of another.
 */
#include "decoding/p_data.h"
#include "udd/udd_variable.h"
#include "udd/uddcontentflags.h"
#include "udd/udditemfactory.h"
#include "udd/udditemlist.h"
#include "udd/uddpacketlayout.h"
#include "udd/uddselection.h"

#include <QtTest/QTest>

#include <cstring>
#include <memory>

using IdList = QList<quint8>;
using Flags = QList<int>;
// Test table cells are stored by meta type, so a list used as a column must be known to Qt's meta
// type system before addColumn and QFETCH can handle it.
Q_DECLARE_METATYPE(Flags)

namespace {

// Both currentId() and idAt() return this when there is no id to give. It is an int because
// QCOMPARE wants the same type on both sides, hence the int(...) casts at the comparisons.
const int kNone = 0xFF;

// Right-aligns a text the way item columns do: pad("-42") is 17 blanks and 3 characters. The text
// must not be longer than the width, or the result is no longer width characters long.
QString pad(const QString &text, int width = 20)
{
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// The ids go in before the current id because setIds() chooses a current id itself; in the other
// order it could replace the one asked for.
UddSelection selectionOf(const IdList &ids, int current)
{
    UddSelection s;
    s.setIds(ids);
    s.setCurrentId(quint8(current));
    return s;
}

// Leaves the current id to setIds(), which on a new selection makes the last id current.
UddSelection selectionOf(const IdList &ids)
{
    UddSelection s;
    s.setIds(ids);
    return s;
}

// Both ends are included, so span(128, 140) has 13 ids. The counter is an int because a quint8
// would wrap from 255 to 0 and a span ending at 255 would never finish.
IdList span(int first, int last)
{
    IdList ids;
    for (int id = first; id <= last; ++id)
        ids.append(quint8(id));
    return ids;
}

// Returns the numbers of the set flags in ascending order whatever the order of the ids was, so
// expected lists must be written in ascending order too.
QList<int> setFlags(const UddContentFlags &f)
{
    QList<int> set;
    for (int i = 0; i < UddContentFlags::kFlagCount; ++i) {
        if (f.flag(i))
            set.append(i);
    }
    return set;
}

// One id of every group, in flag order.
const IdList kOneOfEachGroup = IdList{1, 2, 3, 7, 9, 32, 34, 36, 37, 40, 41, 16, 18, 19, 21, 22,
                                      24, 25, 26, 48, 50, 51, 54, 55, 59, 80, 81, 82, 83, 96,
                                      97, 98, 99, 100, 101, 102, 105, 107, 108, 112, 113, 114,
                                      118, 120, 121}
    + span(128, 140);

// Opens the field readers of the item base to the test.
class ProbeItem : public UDD_Variable
{
public:
    using UDD_Variable::integerColumn;
    using UDD_Variable::readDouble;
    using UDD_Variable::readFloat;
    using UDD_Variable::readI16;
    using UDD_Variable::readI32;
    using UDD_Variable::readI64;
    using UDD_Variable::readI8;
    using UDD_Variable::readU16;
    using UDD_Variable::readU32;
    using UDD_Variable::readU64;
    using UDD_Variable::readU8;
    using UDD_Variable::UDD_Variable;

    // Forwards to the inherited column() with its default width, which gives the 20 characters
    // that itemHelpers() expects.
    static QString fixed(double value, int decimals) { return column(value, decimals); }
    bool sizeMatches(const QByteArray &bytes) const { return hasExpectedSize(bytes); }
};

} // namespace

// Qt Test calls the private slots in order of declaration. A slot ending in _data fills a table
// first, and the slot of the same name then runs once for each row. The class has no data members,
// so rows cannot influence each other.
class TstUddSelection : public QObject
{
    Q_OBJECT

private slots:
    void newAndCleared();
    void appendKeepsIdsOnce();
    void edit_data();
    void edit();
    void setIds_data();
    void setIds();
    void bytesAndIndex();
    void fromLayout();

    void plainItemTexts();
    void idText_data();
    void idText();
    void listTexts();
    void fieldReaders_data();
    void fieldReaders();
    void fieldReadersStayInside();
    void itemHelpers();

    void contentFlags_data();
    void contentFlags();
    void resetClearsEveryFlag();
    void flagsCompare();
    void readiness_data();
    void readiness();
    void groupAccessors();

    void factoryMakesPlainItems_data();
    void factoryMakesPlainItems();
};

// The dialogs read the current id of a new selection as "no row".
void TstUddSelection::newAndCleared()
{
    UddSelection s;
    QCOMPARE(int(s.currentId()), kNone);
    QVERIFY(s.ids().isEmpty());
    // Gives clear() a listed and current id to drop; without it the checks below would only repeat
    // those made on the new selection.
    QVERIFY(s.append(7));
    s.clear();
    QCOMPARE(int(s.currentId()), kNone);
    QVERIFY(s.ids().isEmpty());
}

// The result of append() tells whether the id was added. A refused id changes nothing at all:
// after offering 7 again the current id is still 16, not 7.
void TstUddSelection::appendKeepsIdsOnce()
{
    UddSelection s;
    QVERIFY(s.append(7));
    QVERIFY(s.append(16));
    QVERIFY(!s.append(7));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(s.ids(), (IdList{7, 16}));
    QCOMPARE(int(s.currentId()), 16);
}

// Each row gives a start state, one operation on one id, and the expected result and state. The
// current id is tracked by value and not by position, so moving or removing other ids leaves it
// alone. An operation that returns false leaves both the list and the current id as they were.
void TstUddSelection::edit_data()
{
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("result");
    QTest::addColumn<IdList>("idsAfter");
    QTest::addColumn<int>("currentAfter");

    const IdList three{7, 16, 32};
    QTest::newRow("append a new id") << IdList{7, 16} << 16 << "append" << 32 << true << three
                                     << 32;
    QTest::newRow("append a listed id") << IdList{7, 16} << 7 << "append" << 16 << false
                                        << IdList{7, 16} << 7;
    QTest::newRow("append to an empty list") << IdList() << kNone << "append" << 7 << true
                                             << IdList{7} << 7;
    // The id that slides into the freed place becomes current: 16 leaves index 1 and 32 takes it
    // over.
    QTest::newRow("remove the current middle id") << three << 16 << "remove" << 16 << true
                                                  << IdList{7, 32} << 32;
    // Nothing follows the removed id here, so the choice falls back to the new last id, 16.
    QTest::newRow("remove the current last id") << three << 32 << "remove" << 32 << true
                                                << IdList{7, 16} << 16;
    QTest::newRow("remove the current first id") << three << 7 << "remove" << 7 << true
                                                 << IdList{16, 32} << 16;
    // With no neighbour left, the current id returns to the "no row" value.
    QTest::newRow("remove the only id") << IdList{7} << 7 << "remove" << 7 << true << IdList()
                                        << kNone;
    // 16 moves from index 1 to index 0 and stays current; a selection that kept an index would now
    // point at 32.
    QTest::newRow("remove an id that is not current") << three << 16 << "remove" << 7 << true
                                                      << IdList{16, 32} << 16;
    QTest::newRow("remove an unlisted id") << three << 16 << "remove" << 40 << false << three
                                           << 16;
    // An id at the edge does not wrap round to the other end; the move is refused. The same holds
    // for moving the last id down.
    QTest::newRow("move up the first id") << three << 32 << "moveUp" << 7 << false << three
                                          << 32;
    QTest::newRow("move up a middle id") << three << 32 << "moveUp" << 16 << true
                                         << IdList{16, 7, 32} << 32;
    // A move swaps an id with its direct neighbour: 32 passes 16 and stops behind 7.
    QTest::newRow("move up the last id") << three << 7 << "moveUp" << 32 << true
                                         << IdList{7, 32, 16} << 7;
    QTest::newRow("move up an unlisted id") << three << 32 << "moveUp" << 40 << false << three
                                            << 32;
    QTest::newRow("move down the last id") << three << 7 << "moveDown" << 32 << false << three
                                           << 7;
    QTest::newRow("move down the first id") << three << 7 << "moveDown" << 7 << true
                                            << IdList{16, 7, 32} << 7;
    QTest::newRow("move down an unlisted id") << three << 7 << "moveDown" << 40 << false << three
                                              << 7;
}

void TstUddSelection::edit()
{
    QFETCH(IdList, ids);
    QFETCH(int, current);
    QFETCH(QString, operation);
    QFETCH(int, id);
    QFETCH(bool, result);
    QFETCH(IdList, idsAfter);
    QFETCH(int, currentAfter);

    UddSelection s = selectionOf(ids, current);
    bool r = false;
    // An unknown name has to fail loudly: r would otherwise stay false, and rows that expect a
    // refusal would pass without any call having been made.
    if (operation == QLatin1String("append"))
        r = s.append(quint8(id));
    else if (operation == QLatin1String("remove"))
        r = s.remove(quint8(id));
    else if (operation == QLatin1String("moveUp"))
        r = s.moveUp(quint8(id));
    else if (operation == QLatin1String("moveDown"))
        r = s.moveDown(quint8(id));
    else
        QFAIL("unknown operation");
    QCOMPARE(r, result);
    QCOMPARE(s.ids(), idsAfter);
    QCOMPARE(int(s.currentId()), currentAfter);
}

void TstUddSelection::setIds_data()
{
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<int>("currentAfter");
    // The selection starts as 7, 16 with 16 current.
    QTest::newRow("new list holds the current id") << IdList{32, 16, 40} << 16;
    // 16 is not in the new list, so the last id, 40, becomes current.
    QTest::newRow("new list without it") << IdList{32, 40} << 40;
    QTest::newRow("empty list") << IdList() << kNone;
    // Unlike append(), setIds() stores the list exactly as given, including the second 7. As 16 is
    // missing, the last id, 32, becomes current.
    QTest::newRow("repeats are kept") << IdList{7, 7, 32} << 32;
}

void TstUddSelection::setIds()
{
    QFETCH(IdList, ids);
    QFETCH(int, currentAfter);
    UddSelection s = selectionOf(IdList{7, 16}, 16);
    s.setIds(ids);
    QCOMPARE(s.ids(), ids);
    QCOMPARE(int(s.currentId()), currentAfter);
}

// The byte form is one byte for each id in list order, without a count: 1, 140, 7 gives 01 8c 07.
// An index outside the list, on either side, gives the "no row" value instead of reading past the
// end.
void TstUddSelection::bytesAndIndex()
{
    const UddSelection s = selectionOf(IdList{1, 140, 7});
    QCOMPARE(s.toByteArray(), QByteArray::fromHex("018c07"));
    QCOMPARE(UddSelection().toByteArray(), QByteArray());
    QCOMPARE(int(s.idAt(0)), 1);
    QCOMPARE(int(s.idAt(2)), 7);
    QCOMPARE(int(s.idAt(3)), kNone);
    QCOMPARE(int(s.idAt(-1)), kNone);
}

void TstUddSelection::fromLayout()
{
    UddPacketLayout layout(117);
    // The ids 07 10 07 name id 7 twice. The selection lists it once, and 16 is current at the end
    // because the repeated 7 does not move the current id, just as with append().
    QVERIFY(layout.parse(QByteArray::fromHex("03071007") + QByteArray(24, '\0')));
    const UddSelection s(layout);
    QCOMPARE(s.ids(), (IdList{7, 16}));
    QCOMPARE(int(s.currentId()), 16);

    // A layout that has parsed nothing leads to the same state as a new selection.
    const UddSelection empty{UddPacketLayout(117)};
    QVERIFY(empty.ids().isEmpty());
    QCOMPARE(int(empty.currentId()), kNone);
}

// The base class gives placeholder texts in 20-character columns: 12 blanks and the 8 letters of
// "Reserved", 19 blanks and "0". The value stays 0 although the item holds the bytes 01 02, which
// it returns unchanged.
void TstUddSelection::plainItemTexts()
{
    const UDD_Variable item(nullptr, 5, QByteArray::fromHex("0102"));
    QCOMPARE(item.nameText(), QString(12, QLatin1Char(' ')) + QLatin1String("Reserved"));
    QCOMPARE(item.valueText(), QString(19, QLatin1Char(' ')) + QLatin1String("0"));
    QCOMPARE(item.idText(), QStringLiteral("0x05"));
    QCOMPARE(item.bytes(), QByteArray::fromHex("0102"));
}

// The text is 0x and two lower-case hex digits, with a leading zero for ids below 16.
void TstUddSelection::idText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0x00";
    QTest::newRow("1") << 1 << "0x01";
    QTest::newRow("7") << 7 << "0x07";
    QTest::newRow("128") << 128 << "0x80";
    QTest::newRow("140, lower-case digits") << 140 << "0x8c";
    QTest::newRow("255") << 255 << "0xff";
    // The constructor takes an int, but 0x107 (263) is cut to its low byte, 7.
    QTest::newRow("only the low byte counts") << 0x107 << "0x07";
}

void TstUddSelection::idText()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(UDD_Variable(nullptr, id, QByteArray()).idText(), text);
}

// Ids are joined by one blank, with none at the ends. Names and values need no separator because
// each text already fills its 20-character column, so the columns of both lines stay aligned. An
// empty list gives empty texts.
void TstUddSelection::listTexts()
{
    UddItemList empty;
    QCOMPARE(uddIdsText(empty), QString());
    QCOMPARE(uddNamesText(empty), QString());
    QCOMPARE(uddValuesText(empty), QString());

    UddItemList one;
    one.append(new UDD_Variable(nullptr, 140, QByteArray()));
    QCOMPARE(uddIdsText(one), QStringLiteral("0x8c"));

    UddItemList three;
    for (int id : {1, 7, 16})
        three.append(new UDD_Variable(nullptr, id, QByteArray()));
    QCOMPARE(three.count(), 3);
    QCOMPARE(uddIdsText(three), QStringLiteral("0x01 0x07 0x10"));
    const QString head = QString(12, QLatin1Char(' ')) + QLatin1String("Reserved");
    QCOMPARE(uddNamesText(three), head + head + head);
    const QString zero = QString(19, QLatin1Char(' ')) + QLatin1String("0");
    QCOMPARE(uddValuesText(three), zero + zero + zero);

    // Besides deleting the items, deleteAll() empties the list, so no pointers to deleted items
    // remain in it.
    three.deleteAll();
    QCOMPARE(three.count(), 0);
}

void TstUddSelection::fieldReaders_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("value");

    // Bytes: FE FF 01 02 03 04 05 06 07 08 09 0A, then 1.5 as a float and -2.25 as a double.
    QTest::newRow("uint8") << "u8" << 0 << 254.0;
    // The same byte as in the row above, FE, is 254 unsigned and -2 signed.
    QTest::newRow("int8") << "i8" << 0 << -2.0;
    // The low byte comes first: FE FF is 0xFFFE, 65534 unsigned and -2 as an int16.
    QTest::newRow("uint16") << "u16" << 0 << 65534.0;
    QTest::newRow("int16") << "i16" << 0 << -2.0;
    // Bytes 3 and 4 are 02 03, giving 0x0302 (770). Fields in a packet need not be aligned, so
    // readers must cope with odd offsets.
    QTest::newRow("int16 at an odd offset") << "i16" << 3 << double(0x0302);
    QTest::newRow("uint32") << "u32" << 2 << double(0x04030201u);
    QTest::newRow("int32") << "i32" << 0 << double(qint32(0x0201FFFE));
    // The number is above 2^53, so a double cannot hold it exactly. The reader's result goes
    // through the same conversion, which keeps the two sides equal.
    QTest::newRow("uint64") << "u64" << 2 << double(0x0807060504030201ull);
    QTest::newRow("int64") << "i64" << 4 << double(0x0A09080706050403ll);
    QTest::newRow("float") << "f32" << 12 << 1.5;
    // The double fills bytes 16 to 23, the last eight: 0xC002000000000000 is -2.25.
    QTest::newRow("double") << "f64" << 16 << -2.25;
}

// Every reader's result is widened to double so that one value column serves all types.
void TstUddSelection::fieldReaders()
{
    QFETCH(QString, type);
    QFETCH(int, offset);
    QFETCH(double, value);

    // Adjacent literals join into one string of 24 bytes: 12 for the integers, 4 for the float at
    // offset 12 and 8 for the double at offset 16.
    const QByteArray b = QByteArray::fromHex("FEFF0102030405060708090A" "0000C03F"
                                             "00000000000002C0");
    double read = 0;
    if (type == QLatin1String("u8"))
        read = ProbeItem::readU8(b, offset);
    else if (type == QLatin1String("i8"))
        read = ProbeItem::readI8(b, offset);
    else if (type == QLatin1String("u16"))
        read = ProbeItem::readU16(b, offset);
    else if (type == QLatin1String("i16"))
        read = ProbeItem::readI16(b, offset);
    else if (type == QLatin1String("u32"))
        read = ProbeItem::readU32(b, offset);
    else if (type == QLatin1String("i32"))
        read = ProbeItem::readI32(b, offset);
    else if (type == QLatin1String("u64"))
        read = double(ProbeItem::readU64(b, offset));
    else if (type == QLatin1String("i64"))
        read = double(ProbeItem::readI64(b, offset));
    else if (type == QLatin1String("f32"))
        read = ProbeItem::readFloat(b, offset);
    else
        read = ProbeItem::readDouble(b, offset);
    QCOMPARE(read, value);
}

// An item class with a wrong offset reads 0 instead of reading past its bytes.
void TstUddSelection::fieldReadersStayInside()
{
    const QByteArray b = QByteArray::fromHex("01020304");
    QCOMPARE(int(ProbeItem::readU8(b, 4)), 0);
    QCOMPARE(int(ProbeItem::readU8(b, -1)), 0);
    // The first of the two bytes is inside, the second is not. A field has to fit completely, so
    // no partial value is built.
    QCOMPARE(int(ProbeItem::readU16(b, 3)), 0);
    QCOMPARE(ProbeItem::readU32(b, 1), 0u);
    // An exact fit must still be read: offset 0 plus 4 bytes ends right at the end of the array.
    QCOMPARE(ProbeItem::readI32(b, 0), qint32(0x04030201));
    QCOMPARE(ProbeItem::readU64(b, 0), quint64(0));
    QCOMPARE(ProbeItem::readDouble(QByteArray(), 0), 0.0);
}

void TstUddSelection::itemHelpers()
{
    // Three decimals are kept even when they are zero: "-1.500" has 6 characters and gets 14
    // blanks.
    QCOMPARE(ProbeItem::fixed(-1.5, 3), pad("-1.500"));
    QCOMPARE(ProbeItem::integerColumn(-42), pad("-42"));
    // Width and number base can be chosen as well: 255 in base 16 is "ff" behind 6 blanks.
    QCOMPARE(ProbeItem::integerColumn(255, 8, 16), pad("ff", 8));

    // An item decodes only bytes of its catalogue size: 6 for the orientation angles.
    const ProbeItem orientation(nullptr, 7, QByteArray());
    QVERIFY(orientation.sizeMatches(QByteArray(6, '\0')));
    QVERIFY(!orientation.sizeMatches(QByteArray(5, '\0')));
    QVERIFY(!orientation.sizeMatches(QByteArray(7, '\0')));
    // An id outside the catalogue has an expected size of 0, so an empty byte array matches.
    const ProbeItem unknown(nullptr, 200, QByteArray());
    QVERIFY(unknown.sizeMatches(QByteArray()));
}

// Several ids can share one flag, while some ids have none. The expected flags are numbers in
// ascending order, as setFlags() returns them.
void TstUddSelection::contentFlags_data()
{
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<Flags>("flags");

    Flags all;
    for (int i = 0; i < UddContentFlags::kFlagCount; ++i)
        all.append(i);

    // Ids 7 and 8 share flag 3, so the pair sets a single flag.
    QTest::newRow("both orientation ids") << IdList{7, 8} << Flags{3};
    // The 13 air data ids have a flag each, in id order: 128 is flag 45 and 140 is 45 + 12 = 57.
    QTest::newRow("first and last air data ids") << IdList{128, 140} << Flags{45, 57};
    QTest::newRow("ids of no group") << IdList{4, 60, 200} << Flags();
    QTest::newRow("every id of no group")
        << IdList{0, 4, 5, 38, 39, 42, 52, 53, 56, 57, 58} + span(60, 73) + span(84, 89)
               + IdList{103, 104, 106, 109, 115, 116, 117, 119, 141, 200, 255}
        << Flags();
    // Ties the id list to the flag count: 45 single ids and the 13 of the span must set flags 0 to
    // 57. A new flag needs an id added to the list, or this row fails.
    QTest::newRow("one id of each group") << kOneOfEachGroup << all;
    // Partners are not always neighbours: 27 shares flag 12 with 18, while 26 has flag 18 of its
    // own.
    QTest::newRow("second ids of two-id groups") << IdList{8, 33, 35, 17, 27, 20, 23, 49}
                                                 << Flags{3, 5, 6, 11, 12, 13, 15, 19};
    QTest::newRow("no ids") << IdList() << Flags();
}

// setFromSelection() replaces the flags and does not add to them, so a used object must end up
// equal to a fresh one.
void TstUddSelection::contentFlags()
{
    QFETCH(IdList, ids);
    QFETCH(Flags, flags);

    UddContentFlags fresh;
    fresh.setFromSelection(selectionOf(ids));
    QCOMPARE(setFlags(fresh), flags);

    // The same from a set that held every flag before: nothing of the old packet stays.
    UddContentFlags reused;
    reused.setFromSelection(selectionOf(kOneOfEachGroup));
    reused.setFromSelection(selectionOf(ids));
    QCOMPARE(setFlags(reused), flags);
    QVERIFY(reused == fresh);
}

// The flags of the heading and the pitch and roll from outside and of the outside air
// temperature must go too: a plot would otherwise keep lines for data no longer sent.
void TstUddSelection::resetClearsEveryFlag()
{
    UddContentFlags f;
    // The ids are deliberately out of order; the flags still come out ascending.
    f.setFromSelection(selectionOf(IdList{102, 105, 140, 128}));
    QCOMPARE(setFlags(f), (Flags{35, 36, 45, 57}));
    f.reset();
    QCOMPARE(setFlags(f), Flags());
    QVERIFY(f == UddContentFlags());

    // Unlike setFromSelection(), setFromId() adds to the flags already set. Id 105 sets flag 36, 7
    // sets flag 3, and 200 has no flag and changes nothing.
    f.setFromId(105);
    f.setFromId(7);
    f.setFromId(200);
    QCOMPARE(setFlags(f), (Flags{3, 36}));
}

// Equality looks at flags, not ids: 32 and 33 both set flag 5, 34 and 35 both set flag 6. Only the
// extra id 36, with flag 7, makes the sets differ.
void TstUddSelection::flagsCompare()
{
    UddContentFlags a;
    UddContentFlags b;
    a.setFromSelection(selectionOf(IdList{32, 34}));
    b.setFromSelection(selectionOf(IdList{33, 35}));
    QVERIFY(a == b);
    QVERIFY(!(a != b));
    b.setFromSelection(selectionOf(IdList{33, 35, 36}));
    QVERIFY(a != b);
    const UddContentFlags copy = b;
    QVERIFY(copy == b);
}

// IMU data needs a time, a gyro and an accelerometer; DMR data needs a time and either the
// odometer or the air speed. Ids 1, 2 and 3 count as times, and the two answers are independent of
// each other.
void TstUddSelection::readiness_data()
{
    QTest::addColumn<IdList>("ids");
    QTest::addColumn<bool>("imu");
    QTest::addColumn<bool>("dmr");
    QTest::newRow("time, gyro, accelerometer") << IdList{1, 32, 34} << true << false;
    QTest::newRow("high-rate sensors, IMU time") << IdList{3, 33, 35} << true << false;
    QTest::newRow("sensors without a time") << IdList{32, 34} << false << false;
    QTest::newRow("time and gyro only") << IdList{2, 32} << false << false;
    QTest::newRow("time and odometer") << IdList{2, 96} << false << true;
    QTest::newRow("time and air speed") << IdList{1, 97} << false << true;
    QTest::newRow("odometer without a time") << IdList{96, 97} << false << false;
    // Id 4 belongs to no group and sets no flag, so it cannot stand in for a time.
    QTest::newRow("UTC is no time for either") << IdList{4, 32, 34, 96} << false << false;
    QTest::newRow("everything") << IdList{2, 32, 34, 96} << true << true;
}

void TstUddSelection::readiness()
{
    QFETCH(IdList, ids);
    QFETCH(bool, imu);
    QFETCH(bool, dmr);
    UddContentFlags f;
    f.setFromSelection(selectionOf(ids));
    QCOMPARE(f.isReadyForImuData(), imu);
    QCOMPARE(f.isReadyForDmrData(), dmr);
}

void TstUddSelection::groupAccessors()
{
    UddContentFlags f;
    // Uses the second id of a pair for orientation, gyro and accelerometer, so the accessors are
    // shown to answer for the group and not for one id.
    f.setFromSelection(selectionOf(IdList{8, 9, 33, 35, 36, 41, 80, 81, 82}));
    QVERIFY(f.hasOrientation());
    QVERIFY(f.hasQuaternion());
    QVERIFY(f.hasGyro());
    QVERIFY(f.hasAccel());
    QVERIFY(f.hasMag());
    QVERIFY(f.hasGyroFiltered());
    QVERIFY(f.hasSupplyVoltage());
    QVERIFY(f.hasStabilizedVoltage());
    QVERIFY(f.hasTemperature());

    // The second call drops the earlier groups. Raw and filtered gyro are separate: 32 sets only
    // the first, 41 only the second.
    f.setFromSelection(selectionOf(IdList{32}));
    QVERIFY(f.hasGyro());
    QVERIFY(!f.hasOrientation() && !f.hasQuaternion() && !f.hasAccel() && !f.hasMag());
    QVERIFY(!f.hasGyroFiltered() && !f.hasSupplyVoltage() && !f.hasStabilizedVoltage());
    QVERIFY(!f.hasTemperature());
}

// Gaps inside the catalogue and ids beyond it are treated alike, whatever the length of their
// bytes, including none.
void TstUddSelection::factoryMakesPlainItems_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("id 0") << 0 << QByteArray();
    QTest::newRow("time filler 5") << 5 << QByteArray::fromHex("0102");
    QTest::newRow("orientation filler 15") << 15 << QByteArray();
    QTest::newRow("air data filler 143") << 143 << QByteArray("abc");
    QTest::newRow("id 200 outside the catalogue") << 200 << QByteArray();
    QTest::newRow("id 255") << 255 << QByteArray(5, 'x');
}

void TstUddSelection::factoryMakesPlainItems()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    P_Data record;
    // A nonzero pattern makes a stray write of zeros visible in the comparison at the end. The
    // cast to void * states that overwriting the raw bytes is intended.
    std::memset(static_cast<void *>(&record), 0x3C, sizeof record);
    const P_Data before = record;

    const UddItemFactory factory(&record, nullptr, 117);
    QCOMPARE(factory.context().record, &record);
    QCOMPARE(int(factory.context().programType), 117);
    // The factory returns a plain pointer, and the caller has to delete the item.
    std::unique_ptr<UDD_Variable> item(factory.create(quint8(id), bytes));
    QVERIFY(item);
    QCOMPARE(int(item->id()), id);
    QCOMPARE(item->bytes(), bytes);
    QCOMPARE(item->record(), &record);
    QCOMPARE(item->nameText(), QString(12, QLatin1Char(' ')) + QLatin1String("Reserved"));
    // Creating an item can already decode it into the record, so the whole record is compared: an
    // id without a meaning must leave every byte alone.
    QVERIFY(std::memcmp(static_cast<const void *>(&record), static_cast<const void *>(&before),
                        sizeof record) == 0);
}

QTEST_GUILESS_MAIN(TstUddSelection)
#include "tst_uddselection.moc"
