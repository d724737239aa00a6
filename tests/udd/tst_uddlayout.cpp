/*
 * Checks how a packet made of a count byte, that many item ids and then the items' bytes in id
 * order is measured, split and decoded. Payloads are built from hex text and counting bytes, go
 * into a layout or a decoder, and the results are compared with slices of the same payload, so a
 * shifted item shows at once. Damaged input is tested as closely as good input: what is returned,
 * what state survives and where the device is left standing. The final test joins both halves,
 * taking the record length from a layout and feeding fixed-size reads to a decoder.
 */
#include "decoding/p_data.h"
#include "udd/udd_variable.h"
#include "udd/udddecoder.h"
#include "udd/udditemlist.h"
#include "udd/uddpacketlayout.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryFile>
#include <QtTest/QTest>

#include <cstring>
#include <memory>

using Ids = QVector<quint8>;
using Sizes = QVector<int>;
// Lets the data tables carry whole lists as columns; addColumn and QFETCH pass their values
// through Qt's metatype system and must name the same type.
Q_DECLARE_METATYPE(Ids)
Q_DECLARE_METATYPE(Sizes)

namespace {

// Handed to the constructor of every layout and decoder built here; largestPayload() uses the same
// number as its item id.
const quint8 kTelv = 117;

// n bytes counting up from first, so that every item's bytes are told apart.
QByteArray counting(int n, int first = 1)
{
    QByteArray b;
    // The cast keeps the low eight bits, so long runs start over: counting(144 * 6) repeats every
    // 256 bytes. Position is unique only within 256 bytes.
    for (int i = 0; i < n; ++i)
        b.append(char(first + i));
    return b;
}

// Gives real bytes, zeros included: hex("00") has length 1. fromHex skips characters that are no
// hex digits, so a mistyped digit changes the length instead of raising an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A record filled with a pattern, so that any write shows.
P_Data patterned()
{
    P_Data d;
    std::memset(static_cast<void *>(&d), 0x5A, sizeof d);
    return d;
}

// Compares the raw memory of the two records, so a change to any field shows without the fields
// being listed here. A new field is covered without an edit.
bool sameBytes(const P_Data &a, const P_Data &b)
{
    return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), sizeof a) == 0;
}

// The largest payload: 127 energy spectra of 49 bytes each.
QByteArray largestPayload()
{
    // 127 is the highest count these tests expect to be accepted, 0x80 being refused. The whole
    // payload is 1 + 127 + 6223 = 6351 bytes.
    QByteArray p(1, char(127));
    p += QByteArray(127, char(117));
    p += QByteArray(127 * 49, char(0x33));
    return p;
}

} // namespace

// QTest runs the private slots in declaration order and calls a slot once per row of the table
// filled by its namesake ending in _data. Renaming one of such a pair without the other leaves the
// test without its rows.
class TstUddLayout : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void invalidPayloadKeepsLastPairs();
    void itemBytesOf_data();
    void itemBytesOf();
    void decode_data();
    void decode();
    void badPayloadLeavesRecordAndSelection_data();
    void badPayloadLeavesRecordAndSelection();
    void refusedPayloadsAreCounted();
    void readHeader_data();
    void readHeader();
    void failedHeaderAfterGoodOne();
    void readHeaderOnUnreadableDevice();
    void recordedFileReadBack();
};

// The valid rows follow one sum: 1 count byte + one byte per id + the item sizes. For ids 1, 7 and
// 16 that is 1 + 3 + (4 + 6 + 12) = 26. Refused rows expect no items and length 0, which holds
// because every row starts with a fresh layout.
void TstUddLayout::parse_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Ids>("ids");
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<int>("recordLength");

    QTest::newRow("one orientation item") << hex("0107") + counting(6) << true << Ids{7}
                                          << Sizes{6} << 8;
    // A repeated id counts each time it occurs, with bytes of its own: 1 + 2 + 6 + 6 = 15.
    QTest::newRow("one id twice") << hex("020707") + counting(12) << true << Ids{7, 7}
                                  << Sizes{6, 6} << 15;
    QTest::newRow("three items") << hex("03010710") + counting(22) << true << Ids{1, 7, 16}
                                 << Sizes{4, 6, 12} << 26;
    // An id of no item has no size a recording could be read back by: the payload is refused
    // whatever its length, as the recording reader refuses such a record.
    QTest::newRow("unknown id beside a known one") << hex("0207C8") + counting(6) << false
                                                   << Ids() << Sizes() << 0;
    QTest::newRow("filler id beside a known one") << hex("020507") + counting(6) << false
                                                  << Ids() << Sizes() << 0;
    // The length would fit if id 0 simply counted as size 0 (1 + 2 + 6 = 9), so this row proves
    // that the id itself causes the refusal.
    QTest::newRow("id 0 padding the list") << hex("020700") + counting(6) << false << Ids() << Sizes()
                                           << 0;
    QTest::newRow("id 0x90, past the catalogue") << hex("029007") + counting(6) << false << Ids()
                                                 << Sizes() << 0;
    QTest::newRow("largest packet") << largestPayload() << true << Ids(127, 117)
                                    << Sizes(127, 49) << 1 + 127 + 127 * 49;
    // This row and the next pin the length from both sides: a single id 7 needs 8 bytes exactly,
    // and both 7 and 9 are refused.
    QTest::newRow("one item byte short") << hex("0107") + counting(5) << false << Ids() << Sizes()
                                         << 0;
    QTest::newRow("one item byte too many") << hex("0107") + counting(7) << false << Ids()
                                            << Sizes() << 0;
    // Here 1 + 1 + 0 equals the length of 2, yet a packet without any item bytes is not valid.
    QTest::newRow("only a zero-size id") << hex("0105") << false << Ids() << Sizes() << 0;
    QTest::newRow("only an unknown id") << hex("01C8") << false << Ids() << Sizes() << 0;
    QTest::newRow("count 0") << hex("00") << false << Ids() << Sizes() << 0;
    QTest::newRow("count 0 with bytes behind") << hex("00") + counting(6) << false << Ids()
                                               << Sizes() << 0;
    QTest::newRow("empty") << QByteArray() << false << Ids() << Sizes() << 0;
    // Two ids behind the count byte need at least 3 bytes, and only 2 are there; the id list must
    // not be read past the end.
    QTest::newRow("count equals length") << hex("0207") << false << Ids() << Sizes() << 0;
    QTest::newRow("count 0x80") << hex("8007") + counting(6) << false << Ids() << Sizes() << 0;
    QTest::newRow("count 0xFF") << hex("FF07") + counting(6) << false << Ids() << Sizes() << 0;
    // Count 3 takes two item bytes as ids (0x00 0x00, size 0): 6 + 3 + 1 is not 8.
    QTest::newRow("count larger than the ids") << hex("0307") + QByteArray(6, '\0') << false
                                               << Ids() << Sizes() << 0;
}

void TstUddLayout::parse()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    QFETCH(Ids, ids);
    QFETCH(Sizes, sizes);
    QFETCH(int, recordLength);

    UddPacketLayout layout(kTelv);
    QCOMPARE(layout.parse(payload), valid);
    QCOMPARE(layout.isValid(), valid);
    QCOMPARE(layout.itemCount(), ids.size());
    QCOMPARE(int(layout.recordLength()), recordLength);

    // Items begin after the count byte and the ids. With ids 1, 7 and 16 the position runs 4, 8,
    // 14 and ends at 26, the payload size, which the last check confirms.
    int position = 1 + int(ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        const UddPacketLayout::Item &item = layout.items().at(i);
        QCOMPARE(item.id, ids.at(i));
        QCOMPARE(item.bytes, payload.mid(position, sizes.at(i)));
        position += sizes.at(i);
    }
    if (valid)
        QCOMPARE(position, int(payload.size()));
}

// A failed parse() clears the valid flag but keeps the three items of the earlier packet. A caller
// must therefore ask isValid() and not take a non-zero itemCount() as success.
void TstUddLayout::invalidPayloadKeepsLastPairs()
{
    UddPacketLayout layout(kTelv);
    QVERIFY(layout.parse(hex("03010710") + counting(22)));
    QVERIFY(!layout.parse(hex("0107") + counting(5)));
    QVERIFY(!layout.isValid());
    QCOMPARE(layout.itemCount(), 3);
}

// In the noItem column, -1 means that the reported id is not checked. The two sums differ on
// purpose: for ids 0x01 and 0xC8, itemBytesOf gives -1 and names 0xC8, while sumItemSizes still
// gives 4. An empty list is no error and gives 0.
void TstUddLayout::itemBytesOf_data()
{
    QTest::addColumn<QByteArray>("ids");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("noItem");
    QTest::addColumn<int>("selected");  // sumItemSizes: ids of no item count 0
    QTest::newRow("none") << QByteArray() << 0 << -1 << 0;
    QTest::newRow("three items") << hex("010710") << 4 + 6 + 12 << -1 << 4 + 6 + 12;
    // Availability does not matter: id 70 is offered to no edition and still has 9 bytes.
    QTest::newRow("offered to no edition") << hex("4675") << 9 + 49 << -1 << 9 + 49;
    QTest::newRow("a filler first") << hex("0501") << -1 << 0x05 << 4;
    QTest::newRow("outside the catalogue after an item") << hex("01C8") << -1 << 0xC8 << 4;
}

void TstUddLayout::itemBytesOf()
{
    QFETCH(QByteArray, ids);
    QFETCH(int, bytes);
    QFETCH(int, noItem);
    QFETCH(int, selected);
    quint8 first = 0;
    QCOMPARE(UddPacketLayout::itemBytesOf(ids.constData(), int(ids.size()), &first), bytes);
    if (noItem >= 0)
        QCOMPARE(int(first), noItem);
    QCOMPARE(UddPacketLayout::sumItemSizes(ids), selected);
}

// The selection holds each id once, in order of first appearance. For 7, 16, 7 it is 7, 16 and the
// current id is 16, the last one newly listed, although the payload ends with 7.
void TstUddLayout::decode_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<Ids>("itemIds");
    QTest::addColumn<Ids>("selection");
    QTest::addColumn<int>("current");

    QTest::newRow("one item") << hex("0107") + counting(6) << Ids{7} << Ids{7} << 7;
    QTest::newRow("an id twice: two items, listed once") << hex("020707") + counting(12)
                                                         << Ids{7, 7} << Ids{7} << 7;
    QTest::newRow("repeat after another id") << hex("03071007") + counting(24) << Ids{7, 16, 7}
                                             << Ids{7, 16} << 16;
}

void TstUddLayout::decode()
{
    QFETCH(QByteArray, payload);
    QFETCH(Ids, itemIds);
    QFETCH(Ids, selection);
    QFETCH(int, current);

    P_Data record = zeroPData();
    UddDecoder decoder(&record, nullptr, kTelv);
    // The caller owns the list that decode() returns, so it goes straight into a unique_ptr. The
    // record is declared before the decoder that holds its address and so outlives it.
    std::unique_ptr<UddItemList> list(decoder.decode(payload));
    QVERIFY(list);
    QCOMPARE(list->count(), itemIds.size());
    int position = 1 + int(itemIds.size());
    for (int i = 0; i < itemIds.size(); ++i) {
        QCOMPARE(list->at(i)->id(), itemIds.at(i));
        const int size = UddCatalog::sizeOf(itemIds.at(i));
        QCOMPARE(list->at(i)->bytes(), payload.mid(position, size));
        position += size;
    }
    QCOMPARE(decoder.selection().ids(), QList<quint8>(selection.begin(), selection.end()));
    QCOMPARE(int(decoder.selection().currentId()), current);
}

void TstUddLayout::badPayloadLeavesRecordAndSelection_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("count 0x80") << hex("8007") + counting(6);
    // Read unsigned, 144 orientation items would match this length exactly.
    QTest::newRow("count 0x90 with a matching length")
        << hex("90") + QByteArray(144, '\x07') + counting(144 * 6);
    // Both ids have size 0, so the length of 3 matches 1 + 2 + 0 exactly; the refusal cannot come
    // from a length check alone.
    QTest::newRow("size sum 0") << hex("0205C8");
    QTest::newRow("unknown id beside a known one") << hex("0207C8") + counting(6);
    QTest::newRow("length one short") << hex("0107") + counting(5);
    QTest::newRow("length one over") << hex("0107") + counting(7);
    QTest::newRow("count 0") << hex("00");
    QTest::newRow("empty") << QByteArray();
}

void TstUddLayout::badPayloadLeavesRecordAndSelection()
{
    QFETCH(QByteArray, payload);

    P_Data record = patterned();
    UddDecoder decoder(&record, nullptr, kTelv);
    // A good packet with ids 7 and 16 (6 + 12 = 18 item bytes) comes first, so that there is a
    // selection to lose. The copy is taken after it, so the comparison shows only what the bad
    // payload wrote.
    std::unique_ptr<UddItemList> first(decoder.decode(hex("020710") + counting(18)));
    QCOMPARE(first->count(), 2);

    const P_Data before = record;
    std::unique_ptr<UddItemList> list(decoder.decode(payload));
    // A refused payload still yields a list, an empty one, and not a null pointer; callers tell
    // failure by the count.
    QVERIFY(list);
    QCOMPARE(list->count(), 0);
    QVERIFY(sameBytes(record, before));
    QCOMPARE(decoder.selection().ids(), (QList<quint8>{7, 16}));
    QCOMPARE(int(decoder.selection().currentId()), 16);
}

// Every payload the decoder refuses is a damaged package, counted; the operator is told why.
void TstUddLayout::refusedPayloadsAreCounted()
{
    P_Data record = zeroPData();
    UddDecoder decoder(&record, nullptr, kTelv);
    const QByteArray padded = hex("020700") + counting(6);
    // One good payload and three refused ones, padded appearing twice: repeats count again, hence
    // 3. The temporary unique_ptr frees each list at once.
    for (const QByteArray &payload : {hex("0107") + counting(6), padded, hex("0107") + counting(5), padded})
        std::unique_ptr<UddItemList>(decoder.decode(payload));
    QCOMPARE(decoder.refusedCount(), quint64(3));
    QVERIFY2(UddDecoder::refusal(padded).contains("0x00 names no item"), qPrintable(UddDecoder::refusal(padded)));
    // 0xFF and 0x05 both name no item; the text has to mention the one that stands first in the id
    // list.
    QVERIFY2(UddDecoder::refusal(hex("0307FF05") + counting(6)).contains("0xff"), "the first id of no item");
    QVERIFY2(UddDecoder::refusal(hex("0107") + counting(5)).contains("7 bytes"), qPrintable(UddDecoder::refusal(hex("0107"))));
}

// Unlike parse(), which wants the exact length, readHeader() measures the first record and accepts
// further bytes behind it. Several refused rows therefore have plenty of bytes following, so that
// a shortage cannot be the reason for the refusal.
void TstUddLayout::readHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<Sizes>("sizes");

    const QByteArray head("file head ");  // 10 bytes the recording wrote before the records
    const QByteArray record = hex("03010710") + counting(22);

    QTest::newRow("three items, more records behind") << head + record + record + record << 10
                                                      << true << 26 << Sizes{4, 6, 12};
    QTest::newRow("exactly one record") << head + record << 10 << true << 26 << Sizes{4, 6, 12};
    QTest::newRow("at the start of the file") << record << 0 << true << 26 << Sizes{4, 6, 12};
    QTest::newRow("at the end of the file") << head << 10 << false << 0 << Sizes();
    QTest::newRow("empty file") << QByteArray() << 0 << false << 0 << Sizes();
    QTest::newRow("ids cut off") << head + hex("030107") << 10 << false << 0 << Sizes();
    // The record needs 26 bytes and 25 are left, so a complete id list is not enough: the items
    // must be there too.
    QTest::newRow("items one byte short") << head + record.left(25) << 10 << false << 0
                                          << Sizes();
    QTest::newRow("count 0") << head + hex("00") + record << 10 << false << 0 << Sizes();
    QTest::newRow("only unknown ids") << head + hex("02C8C9") + counting(30) << 10 << false << 0
                                      << Sizes();
    QTest::newRow("only zero-size ids") << head + hex("010505") << 10 << false << 0 << Sizes();
    QTest::newRow("an unknown id beside known ones") << head + hex("030107C8") + counting(40) << 10 << false << 0
                                                     << Sizes();
    QTest::newRow("count 0x80") << head + hex("80") + counting(200) << 10 << false << 0
                                << Sizes();
}

void TstUddLayout::readHeader()
{
    QFETCH(QByteArray, file);
    QFETCH(int, start);
    QFETCH(bool, valid);
    QFETCH(int, recordLength);
    QFETCH(Sizes, sizes);

    QTemporaryFile tmp;
    QVERIFY(tmp.open());
    QCOMPARE(tmp.write(file), qint64(file.size()));
    // Writing left the device at the end of the file, so it has to be moved to the first record
    // before the header is read.
    QVERIFY(tmp.seek(start));

    UddPacketLayout layout(kTelv);
    QCOMPARE(layout.readHeader(tmp), valid);
    QCOMPARE(layout.isValid(), valid);
    // The position is restored on success and on failure alike; a caller can go on reading from
    // the same place.
    QCOMPARE(tmp.pos(), qint64(start));
    QCOMPARE(int(layout.recordLength()), recordLength);
    QCOMPARE(layout.itemCount(), sizes.size());
    int position = start + 1 + int(sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
        QCOMPARE(layout.items().at(i).bytes, file.mid(position, sizes.at(i)));
        position += sizes.at(i);
    }
    // The first record is read again from where the device stood.
    if (valid)
        QCOMPARE(tmp.read(recordLength), file.mid(start, recordLength));
}

// A reader that ignores the result must not step through the next file by a stale length.
void TstUddLayout::failedHeaderAfterGoodOne()
{
    QBuffer good;
    // The data must be set before open(), as QBuffer ignores setData() while it is open.
    good.setData(hex("0107") + counting(6));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QBuffer bad;
    bad.setData(hex("00"));
    QVERIFY(bad.open(QIODevice::ReadOnly));

    UddPacketLayout layout(kTelv);
    QVERIFY(layout.readHeader(good));
    QCOMPARE(int(layout.recordLength()), 8);
    // The length falls from 8 to 0 here, whereas a failed parse() keeps its old items.
    QVERIFY(!layout.readHeader(bad));
    QCOMPARE(int(layout.recordLength()), 0);
    QCOMPARE(bad.pos(), qint64(0));
}

void TstUddLayout::readHeaderOnUnreadableDevice()
{
    QBuffer closed;
    // The content would be a valid record, so only the device not being open can cause the
    // refusal. A null device also gives false.
    closed.setData(hex("0107") + counting(6));
    UddPacketLayout layout(kTelv);
    QVERIFY(!layout.readHeader(closed));
    QVERIFY(!layout.readHeader(nullptr));
    QCOMPARE(int(layout.recordLength()), 0);
}

// A recording read as the replay reads it: header, record length, then whole records until a
// short read.
void TstUddLayout::recordedFileReadBack()
{
    const QByteArray head(32, 'H');
    const int records = 5;
    QByteArray file = head;
    // Record r counts up from 10 * r, which makes the records distinguishable: the fifth, r = 4,
    // holds 40 to 61.
    for (int r = 0; r < records; ++r)
        file += hex("03010710") + counting(22, 10 * r);
    file += hex("0301");  // a record cut off by the end of the recording

    QTemporaryFile tmp;
    QVERIFY(tmp.open());
    QCOMPARE(tmp.write(file), qint64(file.size()));
    QVERIFY(tmp.seek(head.size()));

    UddPacketLayout layout(kTelv);
    QVERIFY(layout.readHeader(tmp));
    QCOMPARE(tmp.pos(), qint64(head.size()));
    const int length = layout.recordLength();
    // This check also guards the loop below: with a length of 0 every read would return 0 bytes,
    // never fewer than asked for, and the loop would not end. QCOMPARE leaves the test first.
    QCOMPARE(length, 26);

    P_Data record = zeroPData();
    UddDecoder decoder(&record, nullptr, kTelv);
    std::unique_ptr<UddItemList> last;
    int decoded = 0;
    for (;;) {
        // The first pass reads the record the header came from, since the position was restored.
        // Five reads give 26 bytes; the sixth gets the 2 left over and ends the loop.
        const QByteArray bytes = tmp.read(length);
        if (bytes.size() < length)
            break;
        last.reset(decoder.decode(bytes));
        if (last->count() > 0)
            ++decoded;
    }
    QCOMPARE(decoded, records);
    QVERIFY(last);
    QCOMPARE(last->count(), 3);
    QCOMPARE(uddIdsText(*last), QStringLiteral("0x01 0x07 0x10"));
    // The last record's items start at 40: 4, 6 and 12 bytes counting up.
    QCOMPARE(last->at(0)->bytes(), counting(4, 40));
    QCOMPARE(last->at(1)->bytes(), counting(6, 44));
    QCOMPARE(last->at(2)->bytes(), counting(12, 50));
    // Five records with the same ids leave three entries, as ids already selected are not added
    // again.
    QCOMPARE(decoder.selection().ids(), (QList<quint8>{1, 7, 16}));
}

// Runs the tests without a GUI application. The moc file is included because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TstUddLayout)
#include "tst_uddlayout.moc"
