#include "parserfixtures.h"

#include <QtTest>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TELV_MALLOC_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TELV_MALLOC_HOOKS 1
#endif
#ifdef TELV_MALLOC_HOOKS
#include <sanitizer/allocator_interface.h>
#endif

using namespace fx;

namespace {

// Bytes the program allocates while counting is on (the sanitizer's hooks see malloc, and so
// every QByteArray, and operator new alike).
std::atomic<bool> g_counting{false};
std::atomic<quint64> g_allocated{0};

#ifdef TELV_MALLOC_HOOKS
void countAllocation(const volatile void *, size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocated.fetch_add(size, std::memory_order_relaxed);
}

void ignoreFree(const volatile void *)
{
}
#endif

// Whether allocations are counted at all: only where the sanitizer's hooks are at hand.
bool allocationsCounted()
{
#ifdef TELV_MALLOC_HOOKS
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
    return hooked;
#else
    return false;
#endif
}

// Feeds the chunks and gives the bytes allocated meanwhile.
quint64 allocatedWhileFeeding(BinaryPackageParser &parser, const QList<QByteArray> &chunks)
{
    g_allocated = 0;
    g_counting = true;
    for (const QByteArray &chunk : chunks)
        parser.parse(chunk);
    g_counting = false;
    return g_allocated.load();
}

} // namespace

class TstPackageParsers : public QObject
{
    Q_OBJECT
private slots:
    void checkValues();
    void streams_data();
    void streams();
    void packetTests_data();
    void packetTests();
    void mruNormal0EData_data();
    void mruNormal0EData();
    void novatelMessageLength_data();
    void novatelMessageLength();
    void novatelParseByte();
    void resetDropsPartialPackage_data();
    void resetDropsPartialPackage();
    void receiverMayResetParser();
    void receiverMayFeedParser();
    void resetWhileSearchingFailedPackage_data();
    void resetWhileSearchingFailedPackage();
    void damagedLengthWord_data();
    void damagedLengthWord();
    void craftedHeadersCostBoundedWork_data();
    void craftedHeadersCostBoundedWork();
    void finishHandsOnWhatCameWhole_data();
    void finishHandsOnWhatCameWhole();
    void sentenceLimits_data();
    void sentenceLimits();
    void prefixLists();
};

void TstPackageParsers::checkValues()
{
    const QByteArray check("123456789");
    QCOMPARE(nav440Crc16(check.constData(), check.size()), quint16(0x29B1));
    QCOMPARE(novatelCrc32(check.size(), check.constData()), quint32(0x2DFD2D88));
    QCOMPARE(novatelCrc32(0, check.constData()), quint32(0));
    // The fixtures' own bitwise CRCs agree with the published values.
    QCOMPARE(bitCrc16(check), quint16(0x29B1));
    QCOMPARE(bitCrc32(check), quint32(0x2DFD2D88));
}

namespace {

QByteArray harvelSent(int first)
{
    QByteArray d;
    for (int i = 0; i < 6; ++i)
        d.append(char(0)).append(char(first + i));
    return d;
}
QByteArray harvelEmitted(int first)
{
    QByteArray d;
    for (int i = 0; i < 6; ++i)
        d.append(char(first + i)).append(char(0));
    return d + "\n";
}
// Triskel-200 packet 0E k 12 34 56 78 with its sum byte: 0x0E + 0x12 + 0x34 + 0x56 + 0x78 = 290,
// so the sum byte is 512 - 290 - k = 222 - k.
QByteArray triskelSent(int k)
{
    QByteArray d = hex("0E");
    d.append(char(k)).append(hex("12345678")).append(char(222 - k));
    return d;
}
QByteArray triskelEmitted(int k)
{
    QByteArray d = hex("0E");
    d.append(char(k)).append(hex("34127856")).append(char(222 - k));
    return d;
}

} // namespace

void TstPackageParsers::streams_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<int>("sumErrors");

    using L = QList<QByteArray>;
    const QByteArray ack = hex("AA55 0100 0800 1200 1B00");
    const QByteArray f2 = telvFrame(0x80, hex("0102030405"));

    // --- the device's own frames ---
    QTest::newRow("telv frame") << Kind::Telv << ack << L{ack} << 0;
    QTest::newRow("telv two frames") << Kind::Telv << ack + f2 << L{ack, f2} << 0;
    QTest::newRow("telv bad sum, next frame found") << Kind::Telv << hex("AA55 0100 0800 1200 1C00") + f2 << L{f2} << 1;
    QTest::newRow("telv AA AA 55 01 keeps the frame") << Kind::Telv << hex("AA") + ack + f2 << L{ack, f2} << 0;
    QTest::newRow("telv host frame never emitted") << Kind::Telv << hex("AA55 0000 0700 0B 1200") + f2 << L{f2} << 0;
    QTest::newRow("telv length word 0") << Kind::Telv << hex("AA55 0100 0000") + f2 << L{f2} << 0;
    // Length 4: given up at its header; the next frame's 0xAA behind it still starts that frame.
    QTest::newRow("telv length 4 keeps the next frame") << Kind::Telv << hex("AA55 0103 0400") + ack + f2
                                                        << L{ack, f2} << 0;
    QTest::newRow("telv length 1") << Kind::Telv << hex("AA55 0100 0100 77") + f2 << L{f2} << 0;
    // Line noise holding start bytes right before frames: each start is given up at the byte
    // that rules it out, and the frames behind are found.
    const QByteArray noise = hex("AA10 2030") + "$" + hex("4050 60") + "A";
    QTest::newRow("telv noise with start bytes before frames")
        << Kind::Telv << noise + ack + noise + f2 << L{ack, f2} << 0;
    // A ":" of noise is given up at its 27th character, without a line end; the frames it took
    // in are found behind it.
    QTest::newRow("telv colon of noise before frames") << Kind::Telv << ":" + hex("102030") + ack + f2 << L{ack, f2} << 0;
    QTest::newRow("telv lone AA before a frame") << Kind::Telv << hex("77AA") + f2 + hex("AA") + ack << L{f2, ack} << 0;
    // A frame cut short (a burst lost on the line) reads its length through the next frame
    // and fails its sum; the frames behind it are still found.
    const QByteArray opvt = telvFrame(0x52, QByteArray(92, 0x11));
    QTest::newRow("telv frame cut short") << Kind::Telv << opvt.left(60) + opvt + opvt << L{opvt, opvt} << 1;
    QTest::newRow("telv header cut short") << Kind::Telv << ack.left(7) + f2 + ack << L{f2, ack} << 1;
    QTest::newRow("telv sentence starts inside a frame are data")
        << Kind::Telv << telvFrame(0x80, "$PAPR,A:") << L{telvFrame(0x80, "$PAPR,A:")} << 0;
    // Length 0xFFFF: 65,537 bytes are swallowed before the search resumes.
    QTest::newRow("telv largest length, bad sum")
        << Kind::Telv << hex("AA55 0100 FFFF") + QByteArray(65531, '\0') + f2 << L{f2} << 1;
    // 0x01 + 0xFF + 0xFF = 0x01FF.
    const QByteArray longest = hex("AA55 0100 FFFF") + QByteArray(65529, '\0') + hex("FF01");
    QTest::newRow("telv largest length, good sum") << Kind::Telv << longest + f2 << L{longest, f2} << 0;
    // A start whose length runs far past the frames behind it is given up as soon as one of
    // them is whole and passes its sum; a start it leaves open is given up with it.
    QTest::newRow("telv frame inside an open start")
        << Kind::Telv << hex("AA55 0152 0004") + f2 + ack << L{f2, ack} << 0;
    QTest::newRow("telv frame inside two open starts")
        << Kind::Telv << hex("AA55 0152 0004") + hex("AA55 0153 0003") + f2 + ack << L{f2, ack} << 0;
    // A frame that passes takes in what lies inside it, however long it is, when nothing
    // inside passes its own sum.
    const QByteArray bodyWithHeader = telvFrame(0x80, hex("AA55 0152 0800 0000") + QByteArray(20, 0x11));
    QTest::newRow("telv header inside a passing frame is data")
        << Kind::Telv << bodyWithHeader + f2 << L{bodyWithHeader, f2} << 0;
    // A frame inside a frame that ends with it: the outer one, the one that started first, is taken.
    const QByteArray inner = telvFrame(0x81, hex("0102"));
    // Its payload ends with the inner frame less its sum; the filler before makes the outer
    // sum the inner one's, so that the inner frame is whole at the outer frame's last byte.
    const QByteArray outer = telvFrame(0x80, QByteArray(255, char(0xFF)) + hex("70") + inner.left(inner.size() - 2));
    Q_ASSERT(outer.right(2) == inner.right(2));
    QTest::newRow("telv frame ending inside another frame's last bytes")
        << Kind::Telv << outer + f2 << L{outer, f2} << 0;

    // --- the device's sentences ---
    QTest::newRow("telv $PAPR") << Kind::Telv << QByteArray("$PAPR,1,2*3F\r\n") << L{"$PAPR,1,2*3F\r\n"} << 0;
    const QByteArray papr95 = "$PAPR," + QByteArray(87, '1') + "\r\n";
    const QByteArray papr96 = "$PAPR," + QByteArray(88, '1') + "\r\n";
    QTest::newRow("telv $PAPR of 95") << Kind::Telv << papr95 << L{papr95} << 0;
    QTest::newRow("telv $PAPR of 96 dropped") << Kind::Telv << papr96 + f2 << L{f2} << 0;
    const QByteArray motion27 = ":" + QByteArray(24, '5') + "\r\n";
    QTest::newRow("telv motion line of 27") << Kind::Telv << motion27 << L{motion27} << 0;
    QTest::newRow("telv motion line of 28 dropped")
        << Kind::Telv << ":" + QByteArray(25, '5') + "\r\n" + f2 << L{f2} << 0;
    QTest::newRow("telv AT_PROVX") << Kind::Telv << QByteArray("AT_PROVX=1,2\r\n") << L{"AT_PROVX=1,2\r\n"} << 0;
    QTest::newRow("telv other AT line dropped") << Kind::Telv << "AT+CGMI\r\n" + ack << L{ack} << 0;
    QTest::newRow("telv unknown prefix dropped at nine")
        << Kind::Telv << "$XYZW,12345\r\n" + f2 << L{f2} << 0;
    QTest::newRow("telv prefixes are case-sensitive") << Kind::Telv << "$papr,1\r\n" + f2 << L{f2} << 0;
    // "$AB\r\n$PAP" makes nine characters of no known kind; the search goes on from the "A"
    // behind the "$", and finds the $PAPR sentence.
    QTest::newRow("telv short unknown line keeps the next")
        << Kind::Telv << "$AB\r\n$PAPR,1\r\n" + f2 << L{"$PAPR,1\r\n", f2} << 0;
    // A zero byte ends the text: the line end is never seen and the sentence runs to 95.
    QTest::newRow("telv zero byte in a sentence")
        << Kind::Telv << QByteArray("$PAPR,1\0,2\r\n", 12) + QByteArray(83, '9') + "$PAPR,3\r\n"
        << L{"$PAPR,3\r\n"} << 0;
    QTest::newRow("telv $ inside a sentence") << Kind::Telv << QByteArray("$PAPR,$GPHDT,1\r\n")
                                              << L{"$PAPR,$GPHDT,1\r\n"} << 0;
    QTest::newRow("telv sentence then frame") << Kind::Telv << "$HEHDT,1.0,T*00\r\n" + ack
                                              << L{"$HEHDT,1.0,T*00\r\n", ack} << 0;
    QTest::newRow("telv $HEHDT over 20 dropped") << Kind::Telv << "$HEHDT,123.456,T*00\r\n" + ack << L{ack} << 0;

    // --- MRU Normal: 0x85 + (1 + ... + 9) = 178 = 0xB2 ---
    const QByteArray mru = "Q" + hex("2585") + beGroups(9) + hex("B2");
    const QByteArray mruOut = "Q" + hex("2585") + leGroups(9) + hex("B2");
    QTest::newRow("mru normal") << Kind::Mru << mru << L{mruOut} << 0;
    QTest::newRow("mru normal, lower-case start")
        << Kind::Mru << "q" + hex("2585") + beGroups(9) + hex("B2") << L{"q" + hex("2585") + leGroups(9) + hex("B2")} << 0;
    // 0x10 + 78 = 0x5E; 0x37 + 91 = 0x92.
    QTest::newRow("mru normal 10") << Kind::Mru << "Q" + hex("3110") + beGroups(12) + hex("5E")
                                   << L{"Q" + hex("3110") + leGroups(12) + hex("5E")} << 0;
    QTest::newRow("mru normal 37") << Kind::Mru << "Q" + hex("3537") + beGroups(13) + hex("92")
                                   << L{"Q" + hex("3537") + leGroups(13) + hex("92")} << 0;
    // A "Q" inside is data: 0x0E + 0x51 + (2 + ... + 9) = 139 = 0x8B.
    QTest::newRow("mru normal 0E with Q inside")
        << Kind::Mru << "Q" + hex("250E") + hex("51000000") + beGroups(9).mid(4) + hex("8B")
        << L{"Q" + hex("250E") + hex("00000051") + leGroups(9).mid(4) + hex("8B")} << 0;
    // 0x86 + 45 = 0xB3: good sum, no variant.
    QTest::newRow("mru unknown identifier") << Kind::Mru << "Q" + hex("2586") + beGroups(9) + hex("B3") + mru
                                            << L{mruOut} << 0;
    QTest::newRow("mru bad sum") << Kind::Mru << "Q" + hex("2585") + beGroups(9) + hex("B3") + mru << L{mruOut} << 1;
    // A start whose length byte and identifier are no variant's is no packet: it is given up
    // at its third byte, its sum never read (no sum error), and the search goes on behind it.
    // Length 0: three bytes, an empty sum against the third.
    QTest::newRow("mru length 0") << Kind::Mru << "Q" + hex("0000") + mru << L{mruOut} << 0;
    QTest::newRow("mru length 0, sum not its third byte") << Kind::Mru << "Q" + hex("0007") + mru << L{mruOut} << 0;
    // Length 255 would take 258 bytes.
    QTest::newRow("mru length 255") << Kind::Mru << "Q" + hex("FF") + QByteArray(256, 0x11) + mru << L{mruOut} << 0;
    // A false start (length 0x30: 51 bytes) would swallow a packet and the start of the next.
    QTest::newRow("mru false start swallowing packets") << Kind::Mru << "Q" + hex("30") + mru + mru
                                                        << L{mruOut, mruOut} << 0;
    // A 56-byte packet whose own bytes hold, by chance, a 40-byte packet passing its sum: the
    // packet is judged by its own sum at its own last byte, not given up for the one inside it.
    const QByteArray mru10 = mruPacket(0x31, 0x10, beGroups(12));
    const QByteArray holding = mruPacket(0x35, 0x37, QByteArray(7, 0x11) + mru + QByteArray(5, 0x22));
    QTest::newRow("mru packet holding a passing packet")
        << Kind::Mru << mru10 + holding + mru10 << L{mruEmitted(mru10), mruEmitted(holding), mruEmitted(mru10)} << 0;
    // A start of a variant whose sum fails holds the bytes behind it to its own last byte only.
    QTest::newRow("mru variant start failing its sum") << Kind::Mru << "Q" + hex("3537") + mru + mru
                                                       << L{mruOut, mruOut} << 1;

    // --- NAV440 ---
    QByteArray navBad = nav440Sent();
    navBad[20] = char(navBad.at(20) ^ 0x01);
    QTest::newRow("nav440") << Kind::Nav440 << nav440Sent() << L{nav440Emitted()} << 0;
    QTest::newRow("nav440 bad CRC") << Kind::Nav440 << navBad + nav440Sent() << L{nav440Emitted()} << 1;
    // A sync byte too many, or a packet whose header was cut, is searched again: the packet
    // behind it is found.
    QTest::newRow("nav440 behind a stray 0x55") << Kind::Nav440 << hex("55") + nav440Sent() << L{nav440Emitted()} << 0;
    QTest::newRow("nav440 behind a header cut after 55 55 4E")
        << Kind::Nav440 << hex("55554E") + nav440Sent() << L{nav440Emitted()} << 0;
    // A packet cut short takes the next one's bytes as its own and fails; the next is found.
    QTest::newRow("nav440 cut short") << Kind::Nav440 << nav440Sent().left(20) + nav440Sent() + nav440Sent()
                                      << L{nav440Emitted(), nav440Emitted()} << 1;

    // --- NovAtel ---
    const QByteArray lng = novatelLong(4);
    const QByteArray shrt = novatelShort(4);
    QByteArray lngBad = novatelLong(4);
    lngBad[30] = char(lngBad.at(30) ^ 0x40);
    QTest::newRow("novatel long header") << Kind::NovatelLong << lng << L{lng} << 0;
    QTest::newRow("novatel long header, empty body") << Kind::NovatelLong << novatelLong(0) << L{novatelLong(0)} << 0;
    // Mode 0 passes over the short header's bytes and waits for a 0x12, keeping AA 44.
    QTest::newRow("novatel mode 0 ignores short headers") << Kind::NovatelLong << shrt + lng << L{lng} << 0;
    QTest::newRow("novatel short header") << Kind::NovatelShort << shrt << L{shrt} << 0;
    QTest::newRow("novatel mode 1 ignores long headers") << Kind::NovatelShort << lng + shrt << L{shrt} << 0;
    QTest::newRow("novatel short header, 200-byte body") << Kind::NovatelAny << novatelShort(200)
                                                        << L{novatelShort(200)} << 0;
    QTest::newRow("novatel both headers") << Kind::NovatelAny << lng + shrt << L{lng, shrt} << 0;
    QTest::newRow("novatel bad CRC") << Kind::NovatelLong << lngBad + lng << L{lng} << 1;
    // A message cut short fails on the bytes of the ones behind it, which are still found.
    QTest::newRow("novatel cut short") << Kind::NovatelLong << lng.left(30) + lng + lng << L{lng, lng} << 1;
    // A message whose 36-byte body is a whole message, its own CRC wrong: the inner one passes at
    // its own last byte, and the outer one is given up there, unchecked.
    QTest::newRow("novatel message inside a failed one")
        << Kind::NovatelLong << hex("AA44121C 22222222 2400") + QByteArray(18, 0x33) + lng + hex("00000000") + lng
        << L{lng, lng} << 0;
    // Noise ending in sync bytes: the last one starts the message.
    QTest::newRow("novatel repeated sync bytes") << Kind::NovatelAny << hex("AAAAAA") + lng + hex("AA") + shrt
                                                 << L{lng, shrt} << 0;
    QTest::newRow("novatel header length 0") << Kind::NovatelLong << hex("AA4412 00 77") + lng << L{lng} << 0;
    QTest::newRow("novatel header length 4") << Kind::NovatelLong << hex("AA4412 04 77") + lng << L{lng} << 0;
    // A header of 5 bytes has no length field: the message is the header and its CRC.
    const QByteArray tiny = novatel(hex("AA4412 05 77"));
    QTest::newRow("novatel header length 5") << Kind::NovatelLong << tiny + lng << L{tiny, lng} << 0;
    // Body length 0xFFFF: 65535 + 28 + 4 bytes, more than a frame may be, dropped at the length
    // field. Cut to 16 bits it would be a frame of 31 bytes, passed on when their CRC matched.
    QTest::newRow("novatel body length too long")
        << Kind::NovatelLong << hex("AA44121C 22222222 FFFF") + QByteArray(18, 0x33) + hex("010203") + lng
        << L{lng} << 0;
    QTest::newRow("novatel body length too long, found by fuzzing")
        << Kind::NovatelLong << hex("0000aa44121c00000000ffff0000000000000000000000000000000000d2f226ef") + lng
        << L{lng} << 0;

    // --- Harvel GA (pairing on from construction) ---
    QTest::newRow("harvel pair") << Kind::Harvel << "\n" + harvelSent(1) + "\n" + harvelSent(7) + "\n"
                                 << L{harvelEmitted(1), harvelEmitted(7)} << 0;
    QTest::newRow("harvel first packet held") << Kind::Harvel << "\n" + harvelSent(1) + "\n" << L{} << 0;
    QTest::newRow("harvel 13th byte not a line feed")
        << Kind::Harvel << "\n" + harvelSent(1) + "X\n" + harvelSent(1) + "\n" + harvelSent(7) + "\n"
        << L{harvelEmitted(1), harvelEmitted(7)} << 0;
    QTest::newRow("harvel without pairing") << Kind::HarvelFree << "\n" + harvelSent(1) + "\n"
                                            << L{harvelEmitted(1)} << 0;

    // --- Triskel-200 ---
    QTest::newRow("triskel") << Kind::Triskel << hex("0E01 1234 5678 DD") << L{hex("0E01 3412 7856 DD")} << 0;
    // 0x0F + 0x01 + 0x12 + 0x34 + 0x56 + 0x78 + 0xDC = 512.
    QTest::newRow("triskel bad sum") << Kind::Triskel << hex("0E01 1234 5678 DC 0F01 1234 5678 DC")
                                     << L{hex("0F01 3412 7856 DC")} << 1;
    QTest::newRow("triskel pair") << Kind::TriskelSync << triskelSent(1) + triskelSent(2)
                                  << L{triskelEmitted(1), triskelEmitted(2)} << 0;
    QTest::newRow("triskel pair after a gap")
        << Kind::TriskelSync << triskelSent(1) + hex("00") + triskelSent(2) + triskelSent(3) + triskelSent(4)
        << L{triskelEmitted(3), triskelEmitted(4)} << 0;
    QTest::newRow("triskel paired output goes on past gaps")
        << Kind::TriskelSync << triskelSent(1) + triskelSent(2) + hex("0000") + triskelSent(3)
        << L{triskelEmitted(1), triskelEmitted(2), triskelEmitted(3)} << 0;

    // --- Simrad EM3000 ---
    QTest::newRow("simrad") << Kind::Simrad << hex("9090 0102030405060708") << L{hex("9090 0102030405060708")} << 0;
    QTest::newRow("simrad 0x91 then not 0x90") << Kind::Simrad << hex("9100 A090 1112131415161718")
                                               << L{hex("A090 1112131415161718")} << 0;
    QTest::newRow("simrad behind a repeated start byte") << Kind::Simrad << hex("91 9190 1112131415161718")
                                                         << L{hex("9190 1112131415161718")} << 0;
    QTest::newRow("simrad 0x90 inside is data") << Kind::Simrad << hex("9190 9090909090909090")
                                                << L{hex("9190 9090909090909090")} << 0;
    QTest::newRow("simrad pair") << Kind::SimradSync << hex("9090 0102030405060708 9190 1112131415161718")
                                 << L{hex("9090 0102030405060708"), hex("9190 1112131415161718")} << 0;
}

void TstPackageParsers::streams()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(int, sumErrors);

    for (Feed how : {Feed::Whole, Feed::ByteByByte, Feed::RandomChunks}) {
        auto parser = makeParser(kind);
        const QList<QByteArray> got = feed(*parser, stream, how, 20261214);
        QCOMPARE(got, expected);
        const BinaryPackageParser::Counters &c = parser->counters();
        QCOMPARE(c.bytesReceived, quint64(stream.size()));
        QCOMPARE(c.packagesEmitted, quint64(expected.size()));
        QCOMPARE(c.sumErrors, quint64(sumErrors));
        quint64 emittedBytes = 0;
        for (const QByteArray &p : got)
            emittedBytes += quint64(p.size());
        QCOMPARE(c.bytesSkipped + emittedBytes + parser->pendingBytes(), c.bytesReceived);
    }
}

void TstPackageParsers::packetTests_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("passes");

    const QByteArray mruOut = "Q" + hex("2585") + leGroups(9) + hex("B2");
    QTest::newRow("triskel") << "triskel" << hex("0E01 3412 7856 DD") << true;
    QTest::newRow("triskel 0x0F") << "triskel" << hex("0F01 3412 7856 DC") << true;
    QTest::newRow("triskel other id") << "triskel" << hex("1001 3412 7856 DB") << false;
    QTest::newRow("triskel bad sum") << "triskel" << hex("0E01 3412 7856 DC") << false;
    QTest::newRow("triskel 8 bytes") << "triskel" << hex("0E01 3412 7856 DD00") << false;
    QTest::newRow("simrad") << "simrad" << hex("9090 0102030405060708") << true;
    QTest::newRow("simrad first byte untested") << "simrad" << hex("0090 0102030405060708") << true;
    QTest::newRow("simrad second byte") << "simrad" << hex("9091 0102030405060708") << false;
    QTest::newRow("simrad 9 bytes") << "simrad" << hex("9090 01020304050607") << false;
    QTest::newRow("mru normal") << "mru" << mruOut << true;
    QTest::newRow("mru normal as 0E") << "mru0E" << mruOut << false;
    QTest::newRow("mru normal start untested") << "mru" << "X" + mruOut.mid(1) << true;
    QTest::newRow("mru normal 10") << "mru10" << "Q" + hex("3110") + leGroups(12) + hex("5E") << true;
    QTest::newRow("mru normal 37") << "mru37" << "Q" + hex("3537") + leGroups(13) + hex("92") << true;
    QTest::newRow("mru normal 0E") << "mru0E" << "q" + hex("250E") + leGroups(9) + hex("3B") << true;
    QTest::newRow("mru normal short") << "mru" << mruOut.left(39) << false;
    QTest::newRow("nav440") << "nav440" << nav440Emitted() << true;
    QTest::newRow("nav440 as sent") << "nav440" << nav440Sent() << false;
    QTest::newRow("nav440 short") << "nav440" << nav440Emitted().left(38) << false;
    QTest::newRow("harvel") << "harvel" << harvelEmitted(1) << true;
    QTest::newRow("harvel no line feed") << "harvel" << harvelEmitted(1).left(12) + "x" << false;
    QTest::newRow("harvel 12 bytes") << "harvel" << harvelEmitted(1).left(12) << false;
    QTest::newRow("novatel crc") << "novatelCrc" << novatelLong(4) << true;
    QTest::newRow("novatel crc bad") << "novatelCrc" << novatelLong(4).left(35) + "x" << false;
    QTest::newRow("novatel crc 3 bytes") << "novatelCrc" << hex("AA4412") << false;
    QTest::newRow("novatel long") << "novatelLong" << hex("AA4412") << true;
    QTest::newRow("novatel short is not long") << "novatelLong" << hex("AA4413") << false;
    QTest::newRow("novatel long too short") << "novatelLong" << hex("AA44") << false;
}

void TstPackageParsers::packetTests()
{
    QFETCH(QString, test);
    QFETCH(QByteArray, packet);
    QFETCH(bool, passes);

    QByteArray image(64, char(0x7E));
    const QByteArray untouched = image;
    // The image copiers and the size of image each one fills.
    static const struct
    {
        const char *test;
        bool (*copy)(const QByteArray &, void *);
        int size;
    } copiers[] = {
        {"triskel", toTRISKEL_200_Packet, 7},   {"simrad", toSimrad_EM3000_Packet, 10},
        {"mru", toMRU_Normal_Packet, 40},       {"mru10", toMRU_Normal_10_Packet, 52},
        {"mru37", toMRU_Normal_37_Packet, 56},  {"mru0E", toMRU_Normal_0E_Packet, 40},
        {"nav440", toNAV440_Packet, 39},        {"harvel", toHARVEL_GA_Packet, 13},
    };
    bool result = false;
    int copied = 0;
    for (const auto &c : copiers) {
        if (test == QLatin1String(c.test)) {
            result = c.copy(packet, image.data());
            copied = c.size;
        }
    }
    if (test == "novatelCrc") {
        result = checkNovatelCrc(packet);
    } else if (test == "novatelLong") {
        result = isNovatelLongHeaderMessage(packet);
    }
    QCOMPARE(result, passes);
    if (copied == 0)
        return;
    if (passes) {
        QCOMPARE(image.left(copied), packet);
        QCOMPARE(image.mid(copied), untouched.mid(copied));
    } else {
        QCOMPARE(image, untouched);
    }
}

void TstPackageParsers::mruNormal0EData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("is0E");
    QTest::newRow("Q") << hex("51250E") << true;
    QTest::newRow("q") << hex("71250E") << true;
    QTest::newRow("longer") << hex("51250E0102") << true;
    QTest::newRow("S") << hex("53250E") << false;
    QTest::newRow("high bit") << hex("D1250E") << false;
    QTest::newRow("other id") << hex("512585") << false;
    QTest::newRow("two bytes") << hex("5125") << false;
}

void TstPackageParsers::mruNormal0EData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, is0E);
    QCOMPARE(isMRU_Normal_0E_Data(data.constData(), data.size()), is0E);
}

void TstPackageParsers::novatelMessageLength_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("length");
    QTest::newRow("long header") << hex("AA44121C 00000000 3412") << 0x1234;
    QTest::newRow("long header, 9 bytes") << hex("AA44121C 00000000 34") << 0;
    QTest::newRow("short header") << hex("AA4413C8") << 200;
    QTest::newRow("short header, 3 bytes") << hex("AA4413") << 0;
    QTest::newRow("other") << hex("AA4414C8 00000000 3412") << 0;
    QTest::newRow("two bytes") << hex("AA44") << 0;
}

void TstPackageParsers::novatelMessageLength()
{
    QFETCH(QByteArray, message);
    QFETCH(int, length);
    QCOMPARE(::novatelMessageLength(message), length);
}

void TstPackageParsers::novatelParseByte()
{
    NovatelBinaryMessageParser parser(0);
    QSignalSpy spy(&parser, &BinaryPackageParser::parsed);
    const QByteArray first = novatelLong(4, 0x11);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(parser.parseByte(quint8(first.at(i))), i == first.size() - 1);
    QCOMPARE(parser.lastMessage, first);
    QCOMPARE(spy.count(), 1);

    QByteArray bad = novatelLong(4, 0x66);
    bad[29] = 0x67;
    for (int i = 0; i < bad.size(); ++i)
        QVERIFY(!parser.parseByte(quint8(bad.at(i))));
    QCOMPARE(parser.lastMessage, first);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(parser.counters().sumErrors, quint64(1));

    // A message carried inside one still open comes at its own last byte, emitted and in
    // lastMessage; the open one is given up there, so its own last byte completes nothing.
    const QByteArray carried = novatelLong(4, 0x77);
    QByteArray carrier = hex("AA44121C 22222222 2400") + QByteArray(18, 0x33) + carried;
    carrier += hex("00000000");
    for (int i = 0; i < carrier.size(); ++i)
        QCOMPARE(parser.parseByte(quint8(carrier.at(i))), i == 28 + carried.size() - 1);
    QCOMPARE(parser.lastMessage, carried);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(parser.counters().sumErrors, quint64(1));
}

void TstPackageParsers::resetDropsPartialPackage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("whole");

    QTest::newRow("telv") << Kind::Telv << telvFrame(0x80, hex("0102030405"));
    QTest::newRow("telv sentence") << Kind::Telv << QByteArray("$PAPR,1,2\r\n");
    QTest::newRow("mru") << Kind::Mru << "Q" + hex("2585") + beGroups(9) + hex("B2");
    QTest::newRow("nav440") << Kind::Nav440 << nav440Sent();
    QTest::newRow("novatel") << Kind::NovatelLong << novatelLong(4);
    QTest::newRow("simrad") << Kind::Simrad << hex("9090 0102030405060708");
    QTest::newRow("triskel") << Kind::Triskel << hex("0E01 1234 5678 DD");
    QTest::newRow("triskel held packet") << Kind::TriskelSync << hex("0E01 1234 5678 DD 0E01 1234 5678 DD");
    QTest::newRow("harvel held packet") << Kind::Harvel << "\n" + harvelSent(1) + "\n" + harvelSent(7) + "\n";
}

// The second half of a package after a reset is no package; the next whole one is.
void TstPackageParsers::resetDropsPartialPackage()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, whole);
    auto parser = makeParser(kind);
    QSignalSpy spy(parser.get(), &BinaryPackageParser::parsed);
    const int half = whole.size() / 2 + 1;
    parser->parse(whole.left(half));
    parser->reset();
    QCOMPARE(parser->state(), quint8(0));
    QCOMPARE(parser->pendingBytes(), quint64(0));
    parser->parse(whole.mid(half));
    QCOMPARE(spy.count(), 0);
    // The tail may itself have started something (a CRC byte can look like a sync byte).
    parser->reset();
    parser->parse(whole);
    // The pairing parsers hold the first packet of a fresh pair back.
    const bool pairs = parser->synchronise();
    QCOMPARE(spy.count(), pairs ? 2 : 1);
    if (!pairs)
        QCOMPARE(spy.at(0).at(0).toByteArray().size(), whole.size());
}

// A receiver that resets the parser from inside the signal keeps its package, and the rest
// of the chunk is still searched.
void TstPackageParsers::receiverMayResetParser()
{
    TELV_PackageParser parser;
    const QByteArray a = hex("AA55 0100 0800 1200 1B00");
    const QByteArray b = telvFrame(0x80, hex("0102"));
    QList<QByteArray> seen;
    connect(&parser, &BinaryPackageParser::parsed, &parser, [&](const QByteArray &p) {
        parser.reset();
        seen.append(p);
    });
    parser.parse(a + b);
    QCOMPARE(seen, (QList<QByteArray>{a, b}));
}

// A receiver that feeds the device parser from inside the signal: its bytes come behind the
// rest of the chunk being searched.
void TstPackageParsers::receiverMayFeedParser()
{
    TELV_PackageParser parser;
    const QByteArray a = hex("AA55 0100 0800 1200 1B00");
    const QByteArray b = telvFrame(0x80, hex("0102"));
    QList<QByteArray> seen;
    connect(&parser, &BinaryPackageParser::parsed, &parser, [&](const QByteArray &p) {
        seen.append(p);
        if (seen.size() == 1)
            parser.parse(b);
    });
    parser.parse(a + a);
    QCOMPARE(seen, (QList<QByteArray>{a, a, b}));
    const BinaryPackageParser::Counters &c = parser.counters();
    QCOMPARE(c.bytesReceived, quint64(2 * a.size() + b.size()));
    QCOMPARE(c.bytesSkipped + parser.pendingBytes(), quint64(0));
}

void TstPackageParsers::resetWhileSearchingFailedPackage_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("cut"); // first chunk's size; 0: the stream in one chunk, 1: byte by byte
    QTest::addColumn<bool>("resets");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("sumErrors");
    using L = QList<QByteArray>;

    // An MRU start "Q" whose length byte (0x4F) would take in the two packets behind it (82
    // bytes, its sum 0x8B not its last byte 0x3B); a start of the 56-byte variant whose sum
    // fails, taking in the first packet and 13 bytes of the second.
    const QByteArray p1 = "Q" + hex("2585") + beGroups(9) + hex("B2");
    const QByteArray p3 = "Q" + hex("250E") + beGroups(9) + hex("3B");
    const QByteArray p2 = "q" + hex("2585") + beGroups(9) + hex("B2");
    const QByteArray p1Out = "Q" + hex("2585") + leGroups(9) + hex("B2");
    const QByteArray p3Out = "Q" + hex("250E") + leGroups(9) + hex("3B");
    const QByteArray p2Out = "q" + hex("2585") + leGroups(9) + hex("B2");
    const QByteArray mru = "Q" + hex("4F") + p1 + p3 + p2;
    const QByteArray mruVariant = "Q" + hex("3537") + p1 + p3 + p2;
    // A NovAtel header declaring a 68-byte body: body and CRC are the two messages behind it.
    const QByteArray n1 = novatelLong(4, 0x77);
    const QByteArray n3 = novatelLong(4, 0x78);
    const QByteArray n2 = novatelLong(4, 0x79);
    const QByteArray novatel = hex("AA44121C 22222222 4400") + QByteArray(18, 0x33) + n1 + n3 + n2;

    // A device frame header whose length takes in a sentence and a frame behind it (its sum,
    // the frame's last two bytes, fails). The inner frame ends with it: nothing is given up
    // before that byte, and the sentence comes out then.
    const QByteArray t1 = "$PAPR,1\r\n";
    const QByteArray t3 = telvFrame(0x81, hex("0304"));
    const QByteArray t2 = telvFrame(0x82, hex("0506"));
    const QByteArray telv = hex("AA55 0100") + char(6 + t1.size() + t3.size() - 2) + char(0) + t1 + t3 + t2;

    for (const int cut : {0, 20, 1}) {
        const QByteArray how = cut == 0 ? "whole" : cut == 1 ? "byte by byte" : "cut inside the failed start";
        // Skipped: the six header bytes; with the reset, the dropped frame too.
        QTest::newRow("telv, reset, " + how) << Kind::Telv << telv << cut << true << L{t1, t2} << 6 + 10 << 1;
        QTest::newRow("telv, no reset, " + how) << Kind::Telv << telv << cut << false << L{t1, t3, t2} << 6 << 1;
        // No variant's start is given up at its third byte, its sum unread: a reset at each
        // packet behind it drops nothing that came after the packet. Skipped: the start and its
        // length byte.
        QTest::newRow("mru, reset, " + how) << Kind::Mru << mru << cut << true << L{p1Out, p3Out, p2Out} << 2 << 0;
        QTest::newRow("mru, no reset, " + how) << Kind::Mru << mru << cut << false << L{p1Out, p3Out, p2Out} << 2 << 0;
        // The variant's start fails its sum at its last byte, and the packet it took in comes
        // then: a reset there drops the 13 bytes of the second packet come by then, and the
        // rest of it is passed over. Skipped: the start's three bytes, and 40 with the reset.
        QTest::newRow("mru variant start, reset, " + how)
            << Kind::Mru << mruVariant << cut << true << L{p1Out, p2Out} << 3 + 40 << 1;
        QTest::newRow("mru variant start, no reset, " + how)
            << Kind::Mru << mruVariant << cut << false << L{p1Out, p3Out, p2Out} << 3 << 1;
        // Skipped: the 28 header bytes.
        QTest::newRow("novatel, reset, " + how) << Kind::NovatelLong << novatel << cut << true << L{n1, n3, n2} << 28 << 0;
        QTest::newRow("novatel, no reset, " + how) << Kind::NovatelLong << novatel << cut << false << L{n1, n3, n2} << 28 << 0;
    }
}

void TstPackageParsers::resetWhileSearchingFailedPackage()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, stream);
    QFETCH(int, cut);
    QFETCH(bool, resets);
    QFETCH(QList<QByteArray>, expected);
    QFETCH(int, skipped);
    QFETCH(int, sumErrors);
    auto parser = makeParser(kind);
    BinaryPackageParser *p = parser.get();
    QList<QByteArray> seen;
    connect(p, &BinaryPackageParser::parsed, p, [&](const QByteArray &package) {
        seen.append(package);
        if (resets)
            p->reset();
    });
    if (cut == 0) {
        p->parse(stream);
    } else if (cut == 1) {
        for (int i = 0; i < stream.size(); ++i)
            p->parse(stream.mid(i, 1));
    } else {
        p->parse(stream.left(cut));
        p->parse(stream.mid(cut));
    }
    QCOMPARE(seen, expected);
    const BinaryPackageParser::Counters &c = p->counters();
    QCOMPARE(c.sumErrors, quint64(sumErrors));
    QCOMPARE(c.bytesSkipped, quint64(skipped));
    QCOMPARE(p->pendingBytes(), quint64(0));
    QCOMPARE(c.bytesReceived, quint64(stream.size()));
}

namespace {

// Bytes of a fixed pseudo-random run, the same at every call.
QByteArray noiseBytes(int count, quint32 &x)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return bytes;
}

// 100-byte frames of the device, each its own payload.
QList<QByteArray> hundredByteFrames(int count)
{
    QList<QByteArray> frames;
    quint32 x = 20261216;
    for (int i = 0; i < count; ++i)
        frames.append(telvFrame(0x52, noiseBytes(92, x)));
    return frames;
}

// 72-byte NovAtel messages as the raw-IMU output sends them: a 28-byte long header, a 40-byte
// body of its own, the CRC.
QList<QByteArray> rawImuMessages(int count)
{
    QList<QByteArray> messages;
    quint32 x = 20261217;
    for (int i = 0; i < count; ++i)
        messages.append(novatel(hex("AA44121C 4C010000 2800") + QByteArray(18, 0x33) + noiseBytes(40, x)));
    return messages;
}

// MRU Normal packets of the four variants in turn, each body its own.
QList<QByteArray> mruPackets(int count)
{
    int variants = 0;
    const MRU_NormalVariant *v = mruNormalVariants(&variants);
    QList<QByteArray> packets;
    quint32 x = 20261218;
    for (int i = 0; i < count; ++i) {
        const MRU_NormalVariant &variant = v[i % variants];
        packets.append(mruPacket(variant.lengthByte, variant.identifier, noiseBytes(variant.size - 4, x)));
    }
    return packets;
}

} // namespace

void TstPackageParsers::damagedLengthWord_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("at"); // the damaged byte's offset in the frame
    // "set XX..": the bytes from `at` on become XX..; "lose": the byte is lost; "cut": the
    // frame ends behind it.
    QTest::addColumn<QByteArray>("damage");
    for (const Kind kind : {Kind::Telv, Kind::NovatelLong}) {
        const QByteArray name = kind == Kind::Telv ? "device frames, " : "NovAtel messages, ";
        const int low = kind == Kind::Telv ? 4 : 8; // the length word's low byte
        QTest::newRow(name + "high byte flipped to 0xFF") << kind << low + 1 << QByteArray("set FF");
        QTest::newRow(name + "high byte flipped to 0x7F") << kind << low + 1 << QByteArray("set 7F");
        QTest::newRow(name + "low byte lost") << kind << low << QByteArray("lose");
        QTest::newRow(name + "high byte lost") << kind << low + 1 << QByteArray("lose");
        QTest::newRow(name + "cut after the length's first byte") << kind << low << QByteArray("cut");
    }
    // The MRU Normal packet's length byte and identifier tell its variant, and so its length.
    for (const int at : {1, 2}) {
        const QByteArray name = at == 1 ? "MRU Normal packets, length byte " : "MRU Normal packets, identifier ";
        QTest::newRow(name + "flipped to 0xFF") << Kind::Mru << at << QByteArray("set FF");
        QTest::newRow(name + "flipped to 0x7F") << Kind::Mru << at << QByteArray("set 7F");
        QTest::newRow(name + "lost") << Kind::Mru << at << QByteArray("lose");
        QTest::newRow(name + "cut after it") << Kind::Mru << at << QByteArray("cut");
    }
    // A 40-byte packet claiming the 56-byte variant's: the longest a start may hold the packets
    // behind it.
    QTest::newRow("MRU Normal packets, a 40-byte one made the longest variant")
        << Kind::Mru << 1 << QByteArray("set 3537");
    QTest::newRow("MRU Normal packets, identifier made another 40-byte variant's")
        << Kind::Mru << 2 << QByteArray("set 0E");
}

// A stream of frames (100-byte device frames, 72-byte NovAtel messages, MRU Normal packets of
// 40, 52 and 56 bytes in turn) fed one frame's bytes at a time, the longest, as a slow output
// rate delivers them, with one frame's length damaged: every good frame is handed on by the
// time two more frames' bytes have come, and none but the good ones.
void TstPackageParsers::damagedLengthWord()
{
    QFETCH(Kind, kind);
    QFETCH(int, at);
    QFETCH(QByteArray, damage);
    const QList<QByteArray> frames = kind == Kind::Telv ? hundredByteFrames(200)
                                     : kind == Kind::Mru ? mruPackets(400)
                                                         : rawImuMessages(400);
    constexpr int damaged = 40;
    QByteArray stream;
    QList<qsizetype> ends; // stream position after each good frame
    QList<QByteArray> good;
    int frameSize = 0;
    for (int i = 0; i < frames.size(); ++i) {
        QByteArray f = frames.at(i);
        frameSize = qMax(frameSize, int(f.size()));
        if (i == damaged) {
            if (damage.startsWith("set ")) {
                const QByteArray bytes = QByteArray::fromHex(damage.mid(4));
                f.replace(at, bytes.size(), bytes);
            } else if (damage == "lose") {
                f.remove(at, 1);
            } else {
                f = f.left(at + 1);
            }
            stream += f;
            continue;
        }
        stream += f;
        ends.append(stream.size());
        good.append(kind == Kind::Mru ? mruEmitted(f) : f);
    }
    auto parser = makeParser(kind);
    QList<QByteArray> got;
    connect(parser.get(), &BinaryPackageParser::parsed, parser.get(), [&](const QByteArray &p) { got.append(p); });
    for (qsizetype fed = 0; fed < stream.size(); fed += frameSize) {
        parser->parse(stream.mid(fed, frameSize));
        const qsizetype now = qMin(fed + frameSize, stream.size());
        int due = 0;
        while (due < ends.size() && ends.at(due) + 2 * frameSize <= now)
            ++due;
        QVERIFY2(got.size() >= due, qPrintable(QStringLiteral("%1 of %2 good frames handed on after %3 bytes")
                                                    .arg(got.size())
                                                    .arg(due)
                                                    .arg(now)));
    }
    QCOMPARE(got, good);
    QCOMPARE(parser->counters().packagesEmitted, quint64(good.size()));
}

void TstPackageParsers::craftedHeadersCostBoundedWork_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("apart");
    // Each claims the longest frame its length can: 65,537 bytes, and 65,536 for NovAtel.
    QTest::newRow("device frames") << Kind::Telv << hex("AA5501 00 FFFF") << 6;
    // Each opens the longest sentence kind, 143 characters, with no line end in it.
    QTest::newRow("device sentence starts") << Kind::Telv << QByteArray("$PAPS") << 5;
    QTest::newRow("NovAtel long headers") << Kind::NovatelLong << hex("AA4412 0A 00000000 E0FF") << 10;
    QTest::newRow("NovAtel short headers") << Kind::NovatelShort << hex("AA4413 FF") << 4;
}

// Headers claiming the longest frame, a few bytes apart, cost the search a few steps a byte
// and the memory a few bytes a byte, as a clean stream does, whoever hears of the device frames
// that fail their sum; a good frame behind them still comes out within two frames.
void TstPackageParsers::craftedHeadersCostBoundedWork()
{
    const bool counted = allocationsCounted();
    QFETCH(Kind, kind);
    QFETCH(QByteArray, header);
    QFETCH(int, apart);
    const bool device = kind == Kind::Telv;
    auto frames = [&](int count) {
        if (device)
            return hundredByteFrames(count);
        QList<QByteArray> messages;
        for (int i = 0; i < count; ++i)
            messages.append(kind == Kind::NovatelLong ? rawImuMessages(1).first() : novatelShort(56 + i % 7));
        return messages;
    };
    auto work = [](BinaryPackageParser &p) { return static_cast<WindowPackageParser &>(p).searchWork(); };
    QByteArray crafted;
    for (int i = 0; crafted.size() < 1024 * 1024; ++i) {
        QByteArray h = header;
        if (device && quint8(h.at(0)) == 0xAA)
            h[3] = char(i); // the device frames' identifiers vary
        crafted += h.leftJustified(apart, char(i));
    }
    auto parser = makeParser(kind);
    QList<QByteArray> got;
    connect(parser.get(), &BinaryPackageParser::parsed, parser.get(), [&](const QByteArray &p) { got.append(p); });
    // Someone hears of every damaged device frame, as a command awaiting a reply does.
    quint64 told = 0;
    if (auto *telv = qobject_cast<TELV_PackageParser *>(parser.get()))
        connect(telv, &TELV_PackageParser::frameFailedSum, telv, [&told] { ++told; });
    QList<QByteArray> chunks;
    for (qsizetype i = 0; i < crafted.size(); i += 4096)
        chunks.append(crafted.mid(i, 4096));
    const quint64 craftedAllocated = allocatedWhileFeeding(*parser, chunks);
    const quint64 craftedWork = work(*parser);
    if (device) {
        QCOMPARE(told, parser->counters().sumErrors);
        QCOMPARE(told > 0, header.startsWith(char(0xAA)));
    }
    QVERIFY2(craftedWork <= 8 * quint64(crafted.size()),
             qPrintable(QStringLiteral("%1 steps for %2 bytes").arg(craftedWork).arg(crafted.size())));
    QVERIFY(got.isEmpty());
    const QList<QByteArray> behind = frames(3);
    for (const QByteArray &f : behind)
        parser->parse(f);
    QCOMPARE(got, behind);
    // A clean stream for comparison: the crafted bytes cost no more than a few times as much a byte.
    auto clean = makeParser(kind);
    QByteArray cleanStream;
    for (const QByteArray &f : frames(10000))
        cleanStream += f;
    QList<QByteArray> cleanChunks;
    for (qsizetype i = 0; i < cleanStream.size(); i += 4096)
        cleanChunks.append(cleanStream.mid(i, 4096));
    const quint64 cleanAllocated = allocatedWhileFeeding(*clean, cleanChunks);
    QCOMPARE(clean->counters().packagesEmitted, quint64(10000));
    const double cleanPerByte = double(work(*clean)) / double(cleanStream.size());
    const double craftedPerByte = double(craftedWork) / double(crafted.size());
    QVERIFY2(craftedPerByte <= 4 * cleanPerByte,
             qPrintable(QStringLiteral("%1 steps a byte against %2").arg(craftedPerByte).arg(cleanPerByte)));
    // Nor in memory: a start given up, told or not, is copied nowhere. The clean stream's
    // packages are copies of its every byte, handed on; the window and its running sums, grown
    // as the held bytes grow, cost a few bytes a byte more. A copy of each false frame would
    // cost thousands.
    if (!counted)
        QSKIP("the bytes allocated are counted only where the sanitizer's malloc hooks are at hand");
    const double cleanAllocatedPerByte = double(cleanAllocated) / double(cleanStream.size());
    const double craftedAllocatedPerByte = double(craftedAllocated) / double(crafted.size());
    QVERIFY2(craftedAllocatedPerByte <= 10 * qMax(1.0, cleanAllocatedPerByte),
             qPrintable(QStringLiteral("%1 bytes allocated a byte against %2")
                            .arg(craftedAllocatedPerByte)
                            .arg(cleanAllocatedPerByte)));
}

void TstPackageParsers::finishHandsOnWhatCameWhole_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<QList<QByteArray>>("after");
    using L = QList<QByteArray>;
    const QByteArray ack = hex("AA55 0100 0800 1200 1B00");
    const QByteArray f2 = telvFrame(0x80, hex("0102030405"));
    const QByteArray papr = "$PAPR,1\r\n";
    QTest::newRow("nothing held") << ack << L{ack} << L{ack};
    // Sentences stand inside a start that has not settled: only frames passing their sum take
    // its place, so they wait for it.
    QTest::newRow("sentences inside an open start")
        << hex("AA55 0152 0004") + papr + ":1,2\r\n" << L{} << L{papr, ":1,2\r\n"};
    QTest::newRow("frame then a sentence inside an open start")
        << hex("AA55 0152 0004") + f2 + hex("AA55 0152 0004") + papr << L{f2} << L{f2, papr};
    // A zero byte keeps a motion line open to its longest length: it holds the sentence behind.
    QTest::newRow("a motion line's start holding a sentence")
        << ":" + hex("00") + papr << L{} << L{papr};
    QTest::newRow("a frame cut short") << ack + f2.left(9) << L{ack} << L{ack};
}

// Stop, a closed link or the end of a file: what the parser holds is searched as if no more
// bytes would come, and every package that came whole goes out; the parser goes on afresh.
void TstPackageParsers::finishHandsOnWhatCameWhole()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, before);
    QFETCH(QList<QByteArray>, after);
    for (Feed how : {Feed::Whole, Feed::ByteByByte, Feed::RandomChunks}) {
        TELV_PackageParser parser;
        QList<QByteArray> got = feed(parser, stream, how, 7);
        QCOMPARE(got, before);
        connect(&parser, &BinaryPackageParser::parsed, &parser, [&](const QByteArray &p) { got.append(p); });
        parser.finish();
        QCOMPARE(got, after);
        QCOMPARE(parser.pendingBytes(), quint64(0));
        quint64 emitted = 0;
        for (const QByteArray &p : got)
            emitted += quint64(p.size());
        QCOMPARE(parser.counters().bytesSkipped + emitted, quint64(stream.size()));
        const QByteArray ack = hex("AA55 0100 0800 1200 1B00");
        parser.parse(ack);
        QCOMPARE(got.last(), ack);
    }
}

void TstPackageParsers::sentenceLimits_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("longest");
    QTest::newRow("$PAPR") << QByteArray("$PAPR") << 1 << 95;
    QTest::newRow("$PAPS") << QByteArray("$PAPS") << 2 << 143;
    QTest::newRow(":") << QByteArray(":") << 3 << 27;
    QTest::newRow("$PGAM") << QByteArray("$PGAM") << 4 << 115;
    QTest::newRow("$HEHDT") << QByteArray("$HEHDT") << 5 << 20;
    QTest::newRow("$PSXN") << QByteArray("$PSXN") << 6 << 63;
    QTest::newRow("$GPHDT") << QByteArray("$GPHDT") << 7 << 20;
    QTest::newRow("$GPHDM") << QByteArray("$GPHDM") << 8 << 20;
    QTest::newRow("$GPVTG") << QByteArray("$GPVTG") << 9 << 47;
    QTest::newRow("$GPVBW") << QByteArray("$GPVBW") << 10 << 31;
    QTest::newRow("$GPVHW") << QByteArray("$GPVHW") << 11 << 35;
    QTest::newRow("$PAHR") << QByteArray("$PAHR") << 12 << 48;
    QTest::newRow("$PSMCC") << QByteArray("$PSMCC") << 13 << 99;
    QTest::newRow("AT_PROVX=") << QByteArray("AT_PROVX=") << 14 << 128;
    QTest::newRow("$PRDID") << QByteArray("$PRDID") << 15 << 32;
}

// Each kind: a sentence of exactly its longest length comes out, one character more does not.
void TstPackageParsers::sentenceLimits()
{
    QFETCH(QByteArray, prefix);
    QFETCH(int, kind);
    QFETCH(int, longest);
    QCOMPARE(TELV_PackageParser::sentenceKindOf(prefix), kind);
    QCOMPARE(TELV_PackageParser::sentenceMaxLength(kind), longest);

    const QByteArray fits = prefix + QByteArray(longest - prefix.size() - 2, '1') + "\r\n";
    const QByteArray tooLong = prefix + QByteArray(longest - prefix.size() - 1, '1') + "\r\n";
    const QByteArray shortest = prefix + "\r\n";
    TELV_PackageParser parser;
    QCOMPARE(feed(parser, fits, Feed::ByteByByte), QList<QByteArray>{fits});
    QCOMPARE(parser.sentenceKind(), kind);
    QCOMPARE(feed(parser, tooLong, Feed::Whole), QList<QByteArray>{});
    QCOMPARE(feed(parser, shortest, Feed::Whole), QList<QByteArray>{shortest});
}

void TstPackageParsers::prefixLists()
{
    TELV_PackageParser parser;
    QCOMPARE(parser.prefixes5(), (QStringList{"$PAPR", "$PAHR", "$PAPS", "$PGAM", "$PSXN"}));
    QCOMPARE(parser.prefixes6(),
             (QStringList{"$HEHDT", "$GPHDT", "$GPHDM", "$GPVTG", "$GPVBW", "$GPVHW", "$PSMCC", "$PRDID"}));
    QCOMPARE(parser.prefixes9(), QStringList{"AT_PROVX="});
    QCOMPARE(TELV_PackageParser::sentenceKindOf("$GPGGA"), 0);
    QCOMPARE(TELV_PackageParser::sentenceMaxLength(16), 0);
    QCOMPARE(QByteArray(kTelvLineEnd), QByteArray("\r\n"));
    QCOMPARE(QByteArray(kTelvMotionLinePrefix), QByteArray(":"));
}

QTEST_GUILESS_MAIN(TstPackageParsers)
#include "tst_packageparsers.moc"
