// The routing of packages by output data format, the identification of a package's format,
// the TSS1 checker and the raw-data reader, without a device: packages are handed to the
// kernel as the reply reader would hand them.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/pkernelrawdatareader.h"
#include "kernel/prunwatch.h"
#include "kernel/pseatexcombineddatachecker.h"
#include "kernel/ptss1andhehdtdatachecker.h"
#include "kernel/sentencetests.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace testdevice;

// QList<QByteArray> is a column type of the routing table; addColumn and QFETCH go through the
// meta-type system, which has to know the type.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// size is the whole frame: six bytes ahead of the payload and two behind it, so it must be at
// least 8. The payload counts up from fill, so a shifted or cut record shows in a comparison.
// frame(0x51, 102) carries 94 bytes, 0 to 93.
QByteArray frame(quint8 identifier, int size, quint8 fill = 0)
{
    QByteArray payload(size - 8, char(fill));
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char(fill + i);
    return makeFrame(0x01, identifier, payload);
}

// Bytes 6 to size - 3 of a frame.
QByteArray telvPayload(const QByteArray &f)
{
    return f.mid(6, f.size() - 8);
}

// Works on a copy, so the caller's good frame stays usable. Flipping one bit of the last byte
// always gives a different value, whatever the sum was.
QByteArray badSum(QByteArray f)
{
    f[f.size() - 1] = char(f.at(f.size() - 1) ^ 0x01);
    return f;
}

// A sentence whose checksum characters are one off.
QByteArray badChecksum(QByteArray s)
{
    // The sentence must end in CR LF: the third byte from the end is then the last checksum digit.
    // "$A*41" becomes "$A*40"; a digit that is already 0 becomes 1, so the result always differs.
    const int i = int(s.size()) - 3;
    s[i] = s.at(i) == '0' ? '1' : '0';
    return s;
}

// The same raw IMU message under another id, with a matching CRC, so that a refusal can only come
// from the id.
QByteArray spanMessage(quint16 id)
{
    QByteArray m = TestDeviceGenerator::novatelRawImu(3);
    putU16(m, 4, id);
    // The id lies inside the range the CRC covers, so the CRC is written after it; the other way
    // round the message would fail on its CRC.
    putU32(m, 68, novatelCrc32(m, 0, 67));
    return m;
}

// NAV440 packet as the reader hands it on: header 55 55 30 4E 20, fields turned little-endian.
QByteArray nav440Package()
{
    QByteArray b(39, '\0');
    b[0] = 0x55;
    b[1] = 0x55;
    b[2] = 0x30;
    b[3] = 0x4E;
    b[4] = 0x20;
    // Each byte holds its own offset, so the routing row that expects bytes 5 to 36 can tell
    // exactly which slice was recorded.
    for (int i = 5; i < 39; ++i)
        b[i] = char(i);
    return b;
}

// One set of values for the whole program: a sentence generated twice from it, once as input and
// once as expectation, is meant to come out the same.
const TestDeviceValues kValues;

// What one simulated run leaves behind. The files count as empty when they could not be opened, so
// a test can't tell a missing file from one without records.
struct Routed
{
    int decoded = 0;
    QByteArray records; // the record file behind its 50-byte report header
    // Stays empty for a format that has no raw file extension.
    QByteArray raw;
    QStringList log; // the decoder's debug log lines
    QString status;  // the run watch's status line after the last package
};

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, if there is one. The tests build their own kernel, so no run state passes from row to
// row; what they share is the temporary folder and the debug log file.
class TstKernelRouting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void routing_data();
    void routing();
    void hssResByLength_data();
    void hssResByLength();
    void routingNoise();
    void reportNeverComes();
    void damagedUserDefinedDataIsToldOnce();
    void startLines_data();
    void startLines();

    void sentenceTests_data();
    void sentenceTests();
    void identify_data();
    void identify();
    void tss1Checker();
    void seatexChecker();

    void rawDataReader_data();
    void rawDataReader();

private:
    Routed route(int format, const QList<QByteArray> &packages, const QString &tag);
    // Holds the record files of the routing and raw-reader tests and is removed with the test
    // object. Base names must differ between rows, or a row could read the file of another.
    QTemporaryDir m_dir;
    // The debug log in a folder of this program's own.
    OwnAppFolder m_folder;
};

void TstKernelRouting::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Plays a whole run: set the parameters, put the data object into the running state, hand over the
// packages one by one, then collect the results. Counters, log and status are taken before
// terminate(), the files after it.
Routed TstKernelRouting::route(int format, const QList<QByteArray> &packages, const QString &tag)
{
    PKernel k;
    PParam *p = k.dataParams();
    p->setProgramType(117);
    p->setU8(ParamOffset::outputDataFormat, quint8(format));
    p->setU8(ParamOffset::allowDataSaving, 1);
    p->setU8(ParamOffset::writeData, 1);
    // The packet code the rows of format 74 depend on: their 0xA4 packages are decoded and the
    // 0xA8 one is refused.
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xA4);
    k.data()->curParamChanged();
    k.data()->resetData();
    // No device starts this run, so its state is set by hand, after resetData(). With
    // begsetReceived set, the kernel takes packages as data; without it they count as waiting for
    // the report, as reportNeverComes() shows.
    k.data()->currentData.runFlag = 1;
    k.data()->currentData.begsetReceived = 1;
    // Format 33 is built from pairs of sentences, so the checker has to start without a
    // half-collected pair.
    k.tss1Checker()->reset();
    const QString base = m_dir.filePath(tag);
    k.data()->chooseRecordBaseName(base);
    QStringList log;
    QObject::connect(k.data(), &PData::debugLogLine, [&log](const QString &line) { log << line; });
    k.runWatch()->start(0, true);
    for (const QByteArray &package : packages)
        k.runVistrelStep8(package);
    Routed r;
    // Copied before terminate(), so lines logged while the run is being closed are not part of the
    // result.
    r.log = log;
    r.status = k.runWatch()->statusText();
    r.decoded = int(k.data()->currentData.packetCount);
    // Ends the run before its files are opened for reading.
    k.data()->terminate();
    QFile bin(base + ".bin");
    if (bin.open(QIODevice::ReadOnly))
        r.records = bin.readAll().mid(50);
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    // The number may belong to no format, as in the rows for 1 and 200, so the pointer is tested
    // before its extension is used.
    if (info && info->rawExtension) {
        QFile raw(base + "." + QString::fromLatin1(info->rawExtension));
        if (raw.open(QIODevice::ReadOnly))
            r.raw = raw.readAll();
    }
    return r;
}

// Each row gives a format, the packages, how many must be decoded and the expected record bytes.
// The records value "x" means that the content is not compared, only the length, and that only for
// formats with a fixed record size.
void TstKernelRouting::routing_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<QByteArray>>("packages");
    QTest::addColumn<int>("decoded");
    QTest::addColumn<QByteArray>("records"); // "same": the payloads of the decoded frames

    const QByteArray f102 = frame(0x51, 102);
    QTest::newRow("12: 102 bytes") << 12 << QList<QByteArray>{f102} << 1 << telvPayload(f102);
    // One byte less and one byte more than the accepted 102, both with correct sums: the size
    // alone must refuse them.
    QTest::newRow("12: 101 and 103 bytes") << 12 << QList<QByteArray>{frame(0x51, 101), frame(0x51, 103)} << 0
                                           << QByteArray();
    QTest::newRow("12: bad sum") << 12 << QList<QByteArray>{badSum(f102)} << 0 << QByteArray();
    const QByteArray f80 = frame(0x37, 80, 3);
    QTest::newRow("38: 80 bytes") << 38 << QList<QByteArray>{f80} << 1 << telvPayload(f80);
    // Formats 38 and 70 accept the same frame, and so do 2 and 76 below; the chosen format
    // decides, not the package.
    QTest::newRow("70: the same frame") << 70 << QList<QByteArray>{f80} << 1 << telvPayload(f80);
    // Of the right size and sum, but another kind of frame: no record of the format.
    QTest::newRow("38: another identifier") << 38 << QList<QByteArray>{frame(0x99, 80, 3)} << 0 << QByteArray();
    QTest::newRow("13: another identifier") << 13 << QList<QByteArray>{frame(0x99, 100, 3)} << 0 << QByteArray();
    const QByteArray f42 = frame(0x82, 42, 5);
    QTest::newRow("2: 42 bytes") << 2 << QList<QByteArray>{f42} << 1 << telvPayload(f42);
    QTest::newRow("76: the same frame") << 76 << QList<QByteArray>{f42} << 1 << telvPayload(f42);
    QTest::newRow("6: a sentence") << 6 << QList<QByteArray>{TestDeviceGenerator::prdid(kValues)} << 0
                                   << QByteArray();

    const QByteArray papr = TestDeviceGenerator::paprTessary(kValues, 58);
    QTest::newRow("18: $PAPR") << 18 << QList<QByteArray>{papr} << 1 << QByteArray("x");
    QTest::newRow("18: $PAPR with a bad checksum") << 18 << QList<QByteArray>{badChecksum(papr)} << 0
                                                   << QByteArray();
    const QByteArray nav = TestDeviceGenerator::paprNavigation(kValues, 1, 93);
    QTest::newRow("20: $PAPR with a bad checksum") << 20 << QList<QByteArray>{badChecksum(nav)} << 0
                                                   << QByteArray();
    // A well-formed sentence of another kind: a correct checksum is not enough for format 20.
    QTest::newRow("20: $PRDID") << 20 << QList<QByteArray>{TestDeviceGenerator::prdid(kValues)} << 0
                                << QByteArray();

    // Fields are counted with the name: PSXN, 10, 010 and seven more make ten, one above the nine
    // that the accepted sentences have.
    const QByteArray ten = makeSentence("PSXN,10,010,0.1,0.2,0.3,4,0,0,9");
    QTest::newRow("34: ten fields") << 34 << QList<QByteArray>{makeSentence("PSXN,10,019,0.1,0.2,0.3,4,0,0,9")}
                                    << 0 << QByteArray();
    QTest::newRow("71: ten fields") << 71 << QList<QByteArray>{ten} << 0 << QByteArray();
    QTest::newRow("75: ten fields") << 75 << QList<QByteArray>{ten} << 0 << QByteArray();
    // The routing lets a 014 sentence of any field count through; its parser reads nine.
    QTest::newRow("52: ten fields, 014") << 52 << QList<QByteArray>{makeSentence("PSXN,10,014,0.12,0.010,0.020,0,0,0,9")}
                                         << 0 << QByteArray();
    QTest::newRow("52: nine fields, 014") << 52 << QList<QByteArray>{TestDeviceGenerator::psxn(kValues, "014", 1)}
                                          << 1 << QByteArray("x");
    QTest::newRow("71: nine fields") << 71 << QList<QByteArray>{TestDeviceGenerator::psxn(kValues, "010", 1)} << 1
                                     << QByteArray("x");

    // Format 33 needs both sentences for one record, so two packages count as one decoded.
    const QByteArray tss1 = TestDeviceGenerator::tss1(kValues);
    const QByteArray hehdt = TestDeviceGenerator::hehdt(kValues);
    QTest::newRow("33: line and $HEHDT") << 33 << QList<QByteArray>{tss1, hehdt} << 1 << QByteArray("x");
    // The second line is taken as the missing $HEHDT half and spoils the pair. The $HEHDT after it
    // then finds no pair begun, so nothing is decoded.
    QTest::newRow("33: two lines lose both") << 33 << QList<QByteArray>{tss1, tss1, hehdt} << 0 << QByteArray();
    QTest::newRow("33: $HEHDT alone") << 33 << QList<QByteArray>{hehdt, hehdt} << 0 << QByteArray();

    // 268 is the id format 45 takes; 269 in the next row has the same layout and a CRC of its own,
    // and is refused.
    const QByteArray span = spanMessage(268);
    QTest::newRow("45: raw IMU message") << 45 << QList<QByteArray>{span} << 1 << QByteArray("x");
    QTest::newRow("45: another message") << 45 << QList<QByteArray>{spanMessage(269)} << 0 << QByteArray();

    // One orientation item: count 1, id 7, six bytes.
    const QByteArray udd = makeFrame(0x01, 0x95, QByteArray::fromHex("0107393083FFFA00"));
    QTest::newRow("46: user-defined data") << 46 << QList<QByteArray>{udd} << 1
                                           << QByteArray::fromHex("0107393083FFFA00");
    QTest::newRow("46: identifier not 0x95") << 46
                                             << QList<QByteArray>{makeFrame(0x01, 0x96, QByteArray::fromHex("0107393083FFFA00"))}
                                             << 0 << QByteArray();
    // The item list names id 7, which needs six bytes, but only two follow (39 30).
    QTest::newRow("46: items of the wrong size") << 46
                                                 << QList<QByteArray>{makeFrame(0x01, 0x95, QByteArray::fromHex("01073930"))}
                                                 << 0 << QByteArray();
    // An id of no item (here 0, padding the list) gives no size to read the record back by:
    // the package is refused, and the good one after it is taken.
    QTest::newRow("46: an id of no item")
        << 46 << QList<QByteArray>{makeFrame(0x01, 0x95, QByteArray::fromHex("020700393083FFFA00")), udd} << 1
        << QByteArray::fromHex("0107393083FFFA00");
    // The first byte differs from the rest, so a record that starts at the wrong offset does not
    // compare equal.
    QByteArray vapkPayload(12, '\0');
    vapkPayload[0] = 0x11;
    // The record is the packet code followed by the payload, here 1 + 12 = 13 bytes, unlike the
    // frame formats above, which record the payload alone.
    QTest::newRow("74: packet code and payload") << 74 << QList<QByteArray>{makeFrame(0x01, 0xA4, vapkPayload)} << 1
                                                 << QByteArray(1, char(0xA4)) + vapkPayload;
    // One byte beyond the accelerometer's twelve: the record keeps the twelve, as a replay
    // steps through the file by the code's items.
    QTest::newRow("74: payload longer than its items")
        << 74 << QList<QByteArray>{makeFrame(0x01, 0xA4, vapkPayload + 'z'), makeFrame(0x01, 0xA4, vapkPayload)} << 2
        << QByteArray(1, char(0xA4)) + vapkPayload + QByteArray(1, char(0xA4)) + vapkPayload;
    QTest::newRow("74: another code") << 74 << QList<QByteArray>{makeFrame(0x01, 0xA8, vapkPayload)} << 0
                                      << QByteArray();
    // The header and the last two of the 39 bytes are left out of the record.
    QTest::newRow("64: NAV440 bytes 5 to 36") << 64 << QList<QByteArray>{nav440Package()} << 1
                                              << nav440Package().mid(5, 32);
    QTest::newRow("56: MRU Normal") << 56 << QList<QByteArray>{TestDeviceGenerator::mruNormal(0x85, kValues, 0)} << 1
                                    << TestDeviceGenerator::mruNormal(0x85, kValues, 0).left(39);
    // The same kind of package with another leading code: format 56 takes 0x85 and refuses 0x10.
    QTest::newRow("56: MRU Normal 10") << 56 << QList<QByteArray>{TestDeviceGenerator::mruNormal(0x10, kValues, 0)}
                                       << 0 << QByteArray();
    QTest::newRow("67: Harvel GA") << 67 << QList<QByteArray>{TestDeviceGenerator::harvelGa(2)} << 1
                                   << TestDeviceGenerator::harvelGa(2).left(12);
    QTest::newRow("55: Simrad") << 55 << QList<QByteArray>{TestDeviceGenerator::simradEm3000(kValues)} << 1
                                << TestDeviceGenerator::simradEm3000(kValues);
    QTest::newRow("78: Triskel-200") << 78 << QList<QByteArray>{TestDeviceGenerator::triskel200(5)} << 1
                                     << TestDeviceGenerator::triskel200(5).left(6);
    // Numbers without a format: even a well-formed frame is neither decoded nor recorded.
    QTest::newRow("1: no format") << 1 << QList<QByteArray>{frame(0x80, 42)} << 0 << QByteArray();
    QTest::newRow("200: no format") << 200 << QList<QByteArray>{frame(0x80, 42)} << 0 << QByteArray();
}

void TstKernelRouting::routing()
{
    QFETCH(int, format);
    QFETCH(QList<QByteArray>, packages);
    QFETCH(int, decoded);
    QFETCH(QByteArray, records);

    // The row's name becomes part of the file name, so characters that trouble file systems are
    // replaced or dropped: "12: 102 bytes" gives "route-12_102_bytes". The rows stay distinct this
    // way.
    const Routed r = route(format, packages, QStringLiteral("route-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(':')).remove(QLatin1Char('$')));
    QCOMPARE(r.decoded, decoded);
    // A refused package must leave no trace in either file; the records column plays no part here.
    if (decoded == 0) {
        QVERIFY(r.records.isEmpty());
        QVERIFY(r.raw.isEmpty());
        return;
    }
    const OutputDataFormatInfo *info = findOutputDataFormat(format);
    QVERIFY(info);
    if (records != "x")
        QCOMPARE(r.records.toHex(' '), records.toHex(' '));
    else if (info->recordSize > 0)
        QCOMPARE(int(r.records.size()), decoded * info->recordSize);
    // Sentences and raw IMU messages also go whole to their raw packet file.
    if (info->rawExtension) {
        // Every package of the row is expected in the raw file, so a row that decodes something
        // for such a format may hold only packages that belong there.
        QByteArray expected;
        for (const QByteArray &p : packages)
            expected += p;
        QCOMPARE(r.raw, expected);
    } else {
        QVERIFY(r.raw.isEmpty());
    }
}

// For some formats the length of the package tells the resolution mode. The test starts with
// HSS_res at 1, so an expected 0 shows that the package changed it.
void TstKernelRouting::hssResByLength_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("hssRes");
    QTest::newRow("18: 58 bytes") << 18 << TestDeviceGenerator::paprTessary(kValues, 58) << 0;
    QTest::newRow("18: 60 bytes") << 18 << TestDeviceGenerator::paprTessary(kValues, 60) << 1;
    // The length is acted on although the checksum is wrong: 93 bytes still set the mode to 0.
    QTest::newRow("20: 93 bytes with a bad checksum")
        << 20 << badChecksum(TestDeviceGenerator::paprNavigation(kValues, 1, 93)) << 0;
    QTest::newRow("20: 95 bytes") << 20 << TestDeviceGenerator::paprNavigation(kValues, 1, 95) << 1;
    QTest::newRow("21: 141 bytes, not a sentence") << 21 << QByteArray(141, 'x') << 0;
    // The same 93 bytes under a format that does not read the mode from the length: HSS_res keeps
    // its 1.
    QTest::newRow("13: 93 bytes") << 13 << TestDeviceGenerator::paprNavigation(kValues, 1, 93) << 1;
}

void TstKernelRouting::hssResByLength()
{
    QFETCH(int, format);
    QFETCH(QByteArray, package);
    QFETCH(int, hssRes);
    // Guards the table: an empty package from the generator would make a row that expects 1 pass
    // without testing anything.
    QCOMPARE(package.size() > 0, true);
    PKernel k;
    k.dataParams()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k.dataParams()->setU8(ParamOffset::HSS_res, 1);
    k.data()->resetData();
    k.data()->currentData.runFlag = 1;
    k.data()->currentData.begsetReceived = 1;
    k.runVistrelStep8(package);
    QCOMPARE(int(k.dataParams()->u8(ParamOffset::HSS_res)), hssRes);
}

void TstKernelRouting::routingNoise()
{
    // Whatever arrives in whatever format: no crash, and nothing decoded from noise that is
    // not even a frame.
    QRandomGenerator rng(4711);
    // The range also takes in numbers that belong to no format. The fixed seed above makes a
    // failure repeatable.
    for (int format = 0; format <= 80; ++format) {
        PKernel k;
        k.dataParams()->setU8(ParamOffset::outputDataFormat, quint8(format));
        k.data()->resetData();
        k.data()->currentData.runFlag = 1;
        // Odd formats run as if the report had arrived, even ones as if it were still awaited, so
        // noise reaches both phases.
        k.data()->currentData.begsetReceived = format % 2;
        for (int i = 0; i < 60; ++i) {
            // Lengths run from 0 to 259, so empty packages are included.
            QByteArray noise(int(rng.bounded(0, 260)), '\0');
            for (char &c : noise)
                c = char(rng.bounded(256));
            // Every third package gets a start character of a text protocol, to get past a first
            // check on it: ':' when i is even (0, 6, 12), '$' when it is odd (3, 9, 15).
            if (i % 3 == 0 && noise.size() > 0)
                noise[0] = i % 2 ? '$' : ':';
            k.runVistrelStep8(noise);
        }
        // Of the sixty packages of a format, at most one may be counted as decoded.
        QVERIFY(k.data()->currentData.packetCount <= 1);
    }
}

void TstKernelRouting::reportNeverComes()
{
    // The last package the report phase waits for ends the run: the stop command goes out,
    // the run flag is cleared, and the debug log tells why.
    QFile::remove(PKernel::debugLogFileName());
    PKernel k;
    k.settings()->setU8(ParamOffset::allowDataSaving, 1);
    k.settings()->setU8(ParamOffset::enableDebugLog, 1);
    k.dataParams()->setU8(ParamOffset::outputDataFormat, 13);
    k.data()->curParamChanged();
    k.data()->resetData();
    // begsetReceived is not set here, unlike in route(), so the run is still in its report phase.
    k.data()->currentData.runFlag = 1;
    QSignalSpy stops(&k, &PKernel::completeRunStop);
    // The precondition of the test: one more package uses up the wait. With a higher counter the
    // single package below would not end the run.
    QVERIFY(k.reportWaitCounter() <= 1);
    // A good frame of format 13, yet it is not decoded, as packetCount shows: while the report is
    // missing, packages only count down the wait.
    k.runVistrelStep8(frame(0x52, 100));
    QCOMPARE(stops.size(), 1);
    QVERIFY(!k.data()->currentData.runFlag);
    QCOMPARE(int(k.data()->currentData.packetCount), 0);
    QFile log(PKernel::debugLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The order matters: the cause first, then the stop command, then the end of the run. The
    // kernel still exists here, so the lines must already be in the file.
    QCOMPARE(log.readAll(), QByteArray("rp: no report\nrs\nPData::terminate()\n"));
    // The kernel lives on until the end of the function, so saving is switched off before the file
    // is removed.
    k.settings()->setU8(ParamOffset::allowDataSaving, 0);
    QFile::remove(PKernel::debugLogFileName());
}

// A user-defined-data package naming an id of no item is shown and recorded nowhere; the
// first is told with its cause, the next only counted.
void TstKernelRouting::damagedUserDefinedDataIsToldOnce()
{
    const QByteArray padded = makeFrame(0x01, 0x95, QByteArray::fromHex("020700393083FFFA00"));
    const QByteArray good = makeFrame(0x01, 0x95, QByteArray::fromHex("0107393083FFFA00"));
    // A good package between two damaged ones shows that the first damage does not block what
    // follows, and that the second raises the count to 2 without a second log line.
    const Routed r = route(46, {padded, good, padded}, QStringLiteral("damaged-udd"));
    QCOMPARE(r.decoded, 1);
    QCOMPARE(r.records.toHex(' '), QByteArray::fromHex("0107393083FFFA00").toHex(' '));
    const QStringList told = r.log.filter(QStringLiteral("damaged user-defined-data package"));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("item id 0x00 names no item")), qPrintable(told.first()));
    // The operator sees it too, with the count, while they keep coming.
    QVERIFY2(r.status.startsWith(QStringLiteral("Damaged packages from the device since "))
                 && r.status.endsWith(QStringLiteral(": 2 not recorded")),
             qPrintable(r.status));
}

void TstKernelRouting::startLines_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<QByteArray>("lines");
    // The starter's own line, then the stop that begins the parameter read.
    QTest::newRow("data-output run") << false << QByteArray("rp\nrs\n");
    QTest::newRow("ADC data run") << true << QByteArray("ra\nrs\n");
}

// Starts a real run without a device and looks only at the first lines of the debug log.
void TstKernelRouting::startLines()
{
    QFETCH(bool, adc);
    QFETCH(QByteArray, lines);
    QFile::remove(PKernel::debugLogFileName());
    {
        // The inner block destroys the kernel before the log file is removed for the last time.
        PKernel k;
        k.settings()->setU8(ParamOffset::allowDataSaving, 1);
        k.settings()->setU8(ParamOffset::enableDebugLog, 1);
        if (adc)
            k.runAdcData();
        else
            k.runVistrel();
        QVERIFY(k.skipCountAllowed());
        QFile log(PKernel::debugLogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the beginning is compared; what the start logs after these two lines is left open.
        QCOMPARE(log.readAll().left(lines.size()), lines);
        k.settings()->setU8(ParamOffset::allowDataSaving, 0);
    }
    QFile::remove(PKernel::debugLogFileName());
}

// --- sentence tests and identification ------------------------------------------------------

void TstKernelRouting::sentenceTests_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("checksum");
    QTest::addColumn<bool>("valid");
    // XOR of "A" is 0x41.
    QTest::newRow("checked") << QByteArray("$A*41\r\n") << QByteArray("$") << true << true;
    QTest::newRow("lower-case hex") << QByteArray("$PAPR,1*6c\r\n") << QByteArray("$PAPR") << false << false;
    // The XOR of the two letters is 0, and "zz" is read as 0 as well, so the two match.
    QTest::newRow("no hex digits read 0") << QByteArray("$AA*zz\r\n") << QByteArray("$") << true << true;
    QTest::newRow("five bytes") << QByteArray("$*0\r\n") << QByteArray("$") << false << false;
    // The package does begin with this header, but the header reaches into the checksum part and
    // leaves no room for a sentence of its own.
    QTest::newRow("header too long for the package") << QByteArray("$A*41\r\n") << QByteArray("$A*41") << true
                                                      << false;
    QTest::newRow("no line end") << QByteArray("$A*41\r\r") << QByteArray("$") << true << false;
    // The length 9 is given because the constructor would otherwise stop at the NUL and drop the
    // last two bytes, leaving the good sentence of the first row.
    QTest::newRow("text ends at the NUL") << QByteArray("$A*41\r\n\0x", 9) << QByteArray("$") << false << false;
}

void TstKernelRouting::sentenceTests()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, header);
    QFETCH(bool, checksum);
    QFETCH(bool, valid);
    QCOMPARE(hasValidNmeaChecksum(package), checksum);
    QCOMPARE(isValidNmeaSentence(package, header), valid);
}

// Packages with the format they must be identified as. Where several formats share an identifier,
// the program type decides; where the identifier is unknown, the size does.
void TstKernelRouting::identify_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("format"); // -1: none
    QTest::addColumn<int>("hssRes"); // -1: told none

    QTest::newRow("$PAPR of 95 bytes") << TestDeviceGenerator::paprNavigation(kValues, 1, 95) << 117 << 20 << 1;
    QTest::newRow("$PAPR of 93 bytes") << TestDeviceGenerator::paprNavigation(kValues, 1, 93) << 117 << 20 << 0;
    QTest::newRow("$PAPR of 60 bytes") << TestDeviceGenerator::paprTessary(kValues, 60) << 117 << 18 << 1;
    // Between the two accepted lengths 93 and 95, and neither: no format and no mode.
    QTest::newRow("$PAPR of 94 bytes") << TestDeviceGenerator::paprNavigation(kValues, 1, 94) << 117 << -1 << -1;
    // Identification takes this sentence without a checksum; it goes by the kind and the number of
    // fields.
    QTest::newRow("$PSXN 019 without checksum") << QByteArray("$PSXN,10,019,1,2,3,4,5,6\r\n") << 117 << 34 << -1;
    QTest::newRow("$PSXN 014") << TestDeviceGenerator::psxn(kValues, "014", 1) << 117 << 52 << -1;
    QTest::newRow("$PSXN 010") << TestDeviceGenerator::psxn(kValues, "010", 1) << 117 << 71 << -1;
    QTest::newRow("$PSXN 010, ten fields") << QByteArray("$PSXN,10,010,1,2,3,4,5,6,7\r\n") << 117 << -1 << -1;
    QTest::newRow("$PSXN, two fields") << QByteArray("$PSXN,10\r\n") << 117 << -1 << -1;
    QTest::newRow("$PRDID") << TestDeviceGenerator::prdid(kValues) << 117 << 50 << -1;
    QTest::newRow("satcom line") << QByteArray("AT_PROVX=1,2,3\r\n") << 117 << 49 << -1;
    // The same frame gives 76 or 2 depending on the program type; the 0x33 frame below gives 39 or
    // 17 in the same way.
    QTest::newRow("0x82, program type 60") << frame(0x82, 42) << 60 << 76 << -1;
    QTest::newRow("0x82, program type 173") << frame(0x82, 42) << 173 << 2 << -1;
    QTest::newRow("0x33, program type 60") << frame(0x33, 42) << 60 << 39 << -1;
    QTest::newRow("0x33, program type 117") << frame(0x33, 42) << 117 << 17 << -1;
    QTest::newRow("unknown identifier, 42 bytes") << frame(0x77, 42) << 117 << 0 << -1;
    QTest::newRow("0x52 of 100 bytes") << frame(0x52, 100) << 117 << 13 << -1;
    QTest::newRow("0x52 of 100 bytes, bad sum") << badSum(frame(0x52, 100)) << 117 << -1 << -1;
    // With 100 bytes 0x52 means format 13; with 102 bytes the identifier no longer fits and the
    // size leads to 12.
    QTest::newRow("0x52 of 102 bytes: by size") << frame(0x52, 102) << 117 << 12 << -1;
    // Byte 32 of this frame tells the mode. The counting payload put 26 there, so it is set to 1,
    // and the sum is refreshed afterwards because the change made it wrong.
    QByteArray f31 = frame(0x31, 60);
    f31[32] = 1;
    refreshFrame(f31);
    QTest::newRow("0x31 tells high resolution") << f31 << 117 << 15 << 1;
    QByteArray f37 = frame(0x37, 80);
    // Byte 50 plays the same part for 0x37; here 0 must be reported, which differs from the -1 of
    // a package that tells no mode.
    f37[50] = 0;
    refreshFrame(f37);
    QTest::newRow("0x37, program type 173") << f37 << 173 << 70 << 0;
    // A wrong sum does not keep this package from being identified, unlike the 0x52 frame above.
    QTest::newRow("packet code 0xA4, bad sum") << badSum(makeFrame(0x01, 0xA4, QByteArray(12, '\0'))) << 117 << 74
                                               << -1;
    QTest::newRow("packet code 0xAC, short payload") << makeFrame(0x01, 0xAC, QByteArray(12, '\0')) << 117 << -1
                                                     << -1;
    QTest::newRow("0x95 with a valid layout") << makeFrame(0x01, 0x95, QByteArray::fromHex("0107393083FFFA00")) << 117
                                              << 46 << -1;
    // A count of 2 makes 07 and 39 the ids, which leaves five bytes that do not fit them.
    QTest::newRow("0x95 with a broken layout") << makeFrame(0x01, 0x95, QByteArray::fromHex("0207393083FFFA00"))
                                               << 117 << -1 << -1;
    QTest::newRow("MRU Normal") << TestDeviceGenerator::mruNormal(0x85, kValues, 0) << 117 << 56 << -1;
    QTest::newRow("MRU Normal 37") << TestDeviceGenerator::mruNormal(0x37, kValues, 0) << 117 << 68 << -1;
    QTest::newRow("Triskel-200") << TestDeviceGenerator::triskel200(1) << 117 << 78 << -1;
    QTest::newRow("Simrad") << TestDeviceGenerator::simradEm3000(kValues) << 117 << 55 << -1;
    QTest::newRow("Harvel GA") << TestDeviceGenerator::harvelGa(1) << 117 << 67 << -1;
    QTest::newRow("NAV440") << nav440Package() << 117 << 64 << -1;
    QTest::newRow("empty") << QByteArray() << 117 << -1 << -1;
    // Too short for a frame: identification has to cope with packages that end within the header.
    QTest::newRow("three bytes") << QByteArray("\xAA\x55\x01") << 117 << -1 << -1;
}

void TstKernelRouting::identify()
{
    QFETCH(QByteArray, package);
    QFETCH(int, programType);
    QFETCH(int, format);
    QFETCH(int, hssRes);

    PKernel k;
    k.settings()->setProgramType(programType);
    // A value that no row expects as a mode, so that a write by the identification shows up at the
    // end.
    k.settings()->setU8(ParamOffset::HSS_res, 7);
    P_OutputDataFormat found = P_OutputDataFormat(255);
    // Text first, then the two binary identifications; the first success ends the search, so a
    // later one can't overwrite the format found.
    bool ok = k.identifyTxtOutputDataFormat(package, found);
    if (!ok)
        ok = k.identifyBinOutputDataFormat(package, found) || k.identifyPreviousBinOutputDataFormat(package, found);
    // found counts only after a success; otherwise -1 stands for no format, whatever the variable
    // holds.
    QCOMPARE(ok ? int(found) : -1, format);
    QCOMPARE(k.identifiedHssRes(), hssRes);
    // The identification itself writes nothing: what the mode is becomes the settings' only
    // when the format is acted on.
    QCOMPARE(int(k.settings()->u8(ParamOffset::HSS_res)), 7);
}

// Covers both uses of the checker: identify() tells a lone line format (19) from the pair format
// (33) before a run, collectPair() gathers the pairs during one. The steps share one checker, so
// each relies on the state the step before left.
void TstKernelRouting::tss1Checker()
{
    PKernel k;
    PTSS1AndHEHDTDataChecker *c = k.tss1Checker();
    QList<int> reported;
    connect(c, &PTSS1AndHEHDTDataChecker::identifyAutoStartODF, this,
            [&](P_OutputDataFormat f) { reported << int(f); });
    const QByteArray tss1 = TestDeviceGenerator::tss1(kValues);
    const QByteArray hehdt = TestDeviceGenerator::hehdt(kValues);
    // The lengths include the line end. The generated sentences are pinned to them, as the foreign
    // package further down is told apart by its 31 bytes.
    QCOMPARE(tss1.size(), 27);
    QCOMPARE(hehdt.size(), 20);
    P_OutputDataFormat f = P_OutputDataFormat(0);

    // TSS1 then $HEHDT: 33 at once.
    QVERIFY(!c->identify(tss1, f));
    QVERIFY(c->identify(hehdt, f));
    QCOMPARE(int(f), 33);
    QCOMPARE(reported, QList<int>{33});
    // The answer is known, so the timer must not report a second format later.
    QVERIFY(!c->isTimerActive());

    // Two TSS1 lines: 19.
    reported.clear();
    QVERIFY(!c->identify(tss1, f));
    QVERIFY(c->identify(tss1, f));
    QCOMPARE(int(f), 19);
    QCOMPARE(reported, QList<int>{19});

    // TSS1 then a 31-byte package: the timer was not stopped and tells 19 after 300 ms.
    reported.clear();
    // The first line starts the timer. The foreign package brings the state back to 0 but leaves
    // the timer running, so nothing is reported at once and 19 follows.
    QVERIFY(!c->identify(tss1, f));
    QVERIFY(!c->identify(QByteArray(31, 'x'), f));
    QCOMPARE(c->state(), 0);
    QVERIFY(reported.isEmpty());
    // Waits in the event loop, which the timer needs, for up to 1000 ms; that leaves room beyond
    // the 300 ms on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(reported, QList<int>{19}, 1000);

    // Pairs during a run: a second line is taken as the $HEHDT half and fails.
    c->reset();
    // Call by call: the line opens a pair, the second line spoils it, the $HEHDT finds none open,
    // a new line opens one, and the last $HEHDT completes it.
    QVERIFY(!c->collectPair(tss1));
    QVERIFY(!c->collectPair(tss1));
    QVERIFY(!c->collectPair(hehdt));
    QVERIFY(!c->collectPair(tss1));
    QVERIFY(c->collectPair(hehdt));
    QCOMPARE(c->tss1Sentence, tss1);
    QCOMPARE(c->hehdtSentence, hehdt);
}

// The combined format is recognised by six sentences in a fixed order; only the sixth call returns
// true, and the checker is then ready for the next round.
void TstKernelRouting::seatexChecker()
{
    PKernel k;
    PSeatexCombinedDataChecker *c = k.seatexChecker();
    const QList<QByteArray> sequence = {makeSentence("PSXN,10,019,1,2,3,4,5,6"), makeSentence("GPHDT,1.0,T"),
                                        makeSentence("GPHDM,1.0,M"), makeSentence("GPVTG,1,T,2,M,3,N,4,K"),
                                        makeSentence("GPVBW,1,2,A,3,4,A"), makeSentence("GPVHW,1,T,2,M,3,N,4,K")};
    for (int i = 0; i < 5; ++i)
        QVERIFY(!c->checkSequence(sequence.at(i)));
    QVERIFY(c->checkSequence(sequence.at(5)));
    QCOMPARE(c->state(), 0);
    // Out of order: back to the start.
    QVERIFY(!c->checkSequence(sequence.at(0)));
    QVERIFY(!c->checkSequence(sequence.at(2)));
    QCOMPARE(c->state(), 0);
}

// --- the raw-data reader ----------------------------------------------------------------------

void TstKernelRouting::rawDataReader_data()
{
    QTest::addColumn<bool>("withAck");
    QTest::addColumn<bool>("withReport");
    QTest::addColumn<int>("chunk");
    QTest::newRow("acknowledgement, report, frames; 7-byte chunks") << true << true << 7;
    QTest::newRow("report and frames; whole") << false << true << 100000;
    QTest::newRow("frames only; byte by byte") << false << false << 1;
}

// Builds a recorded byte stream, feeds it in chunks and checks that the reader finds the format by
// itself, decodes each good frame once and writes the payloads unchanged.
void TstKernelRouting::rawDataReader()
{
    QFETCH(bool, withAck);
    QFETCH(bool, withReport);
    QFETCH(int, chunk);

    QByteArray log;
    if (withAck)
        log += makeAck(0x0059);
    if (withReport)
        log += TestDeviceGenerator::basicReport(50, TestDeviceReportValues());
    QByteArray payloads;
    for (int i = 0; i < 5; ++i) {
        TestDeviceGenerator::Context c;
        // The counter changes with the frame, so that a lost, doubled or swapped frame shows in
        // the comparison of the payloads.
        c.counter = quint32(i);
        // 92 payload bytes make a frame of 100 bytes, the size at which 0x52 is identified as
        // format 13.
        const QByteArray p = TestDeviceGenerator::framePayload(13, 92, c);
        payloads += p;
        log += makeFrame(0x01, 0x52, p);
        // Noise between packages, and a frame with a bad sum, are passed over.
        log += QByteArray::fromHex("0011223344");
        // Repeats the third payload with a wrong sum and is not added to the expected bytes, so
        // accepting it would give six packets instead of five.
        if (i == 2)
            log += badSum(makeFrame(0x01, 0x52, p));
    }

    PKernelRawDataReader reader;
    reader.dataParams()->setU8(ParamOffset::allowDataSaving, 1);
    reader.dataParams()->setU8(ParamOffset::writeData, 1);
    reader.data()->resetData();
    // begsetReceived is not set by hand here: the rows without a report must get to the data all
    // the same.
    reader.data()->currentData.runFlag = 1;
    const QString base = m_dir.filePath(QStringLiteral("raw-%1-%2-%3").arg(withAck).arg(withReport).arg(chunk));
    reader.data()->chooseRecordBaseName(base);
    int samples = 0;
    QList<P_Begset> reports;
    // The kernel has two signals of this name; qOverload picks one by its argument, for samples
    // here and for reports in the next line.
    connect(&reader, qOverload<P_Data>(&PKernel::completeRunVistrel), this, [&](P_Data) { ++samples; });
    connect(&reader, qOverload<P_Begset>(&PKernel::completeRunVistrel), this, [&](P_Begset b) { reports << b; });

    // mid() returns what is left when the last chunk is shorter than the others.
    for (int pos = 0; pos < log.size(); pos += chunk) {
        reader.commandsReader()->receiveData(log.mid(pos, chunk));
        if (pos == 0 && !withAck && !withReport && chunk >= 100)
            QCOMPARE(reader.state(), int(PKernelRawDataReader::Routing));
    }
    QCOMPARE(reader.state(), int(PKernelRawDataReader::Routing));
    // No format was set on the reader, so 13 comes from the stream, and it has to reach the
    // parameters as well.
    QCOMPARE(int(reader.identifiedFormat()), 13);
    QCOMPARE(int(reader.dataParams()->outputDataFormat()), 13);
    // Five of five: the frame the format was recognised by is decoded too, not used up by the
    // identification.
    QCOMPARE(int(reader.data()->currentData.packetCount), 5);
    QCOMPARE(samples, 5);
    QCOMPARE(reports.size(), withReport ? 1 : 0);
    // The rate comes from the report, which was built with 50; without a report there is nothing
    // to compare.
    if (withReport)
        QCOMPARE(int(reader.dataParams()->u16(ParamOffset::f_out)), 50);
    reader.data()->terminate();
    QFile bin(base + ".bin");
    QVERIFY(bin.open(QIODevice::ReadOnly));
    // The 50-byte report header stands before the records even in the row without a report, so it
    // is skipped in every case.
    QCOMPARE(bin.readAll().mid(50), payloads);
}

// The tests need an event loop for the checker's timer but no display, so the main function
// without a GUI is enough.
QTEST_GUILESS_MAIN(TstKernelRouting)
#include "tst_kernelrouting.moc"
