// ADC record files, raw-frame files and calibration reports of format-0 recordings converted
// to text on small fixtures, the recorder's calibration and parameters files, and the one-file
// conversions' check of their request.
#include "convert/fileconversions.h"
#include "convert/pconverter.h"
#include "convert/recorderfiles.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/paramrecords.h"
#include "params/pparam.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/common/testfiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>

using namespace testfiles;

namespace {

constexpr int kProgramType = 117;
// Scale and offset of the accelerometer temperatures in the parameter block.
constexpr int kOffsetSFA = 594;
// The report test sets the scale to 0.5 and the offset to 10, and expects a temperature of scale
// times code plus offset: code 8 gives 14.
constexpr int kOffsetBiasA = 598;

// Copies the object's bytes as they lie in memory, padding included, so T has to be a plain packed
// record whose layout is that of the file.
template <typename T>
QByteArray bytesOf(const T &v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), int(sizeof v));
}

// Runs one request and gives its result; false also when it did not end.
bool convert(const QStringList &files, int mode, QStringList *errors = nullptr)
{
    // The kernel is declared before the converter that holds its address, so it is destroyed after
    // it.
    PKernel kernel;
    PConverter c(&kernel);
    // The spy is connected before the request starts, so an early end is recorded too. The
    // overload with the bool argument is picked because that argument is the result returned
    // below.
    QueuedSignalSpy done(&c, qOverload<bool>(&PConverter::finished));
    c.convertFiles(files, kProgramType, mode);
    // A wait that gives false is a time-out only if nothing was recorded either; a signal already
    // in the spy counts as the end. On a time-out the caller's error list is left untouched.
    if (!done.wait(300000) && done.isEmpty())
        return false;
    // Waits for the converter itself to end before its errors are read and before it goes out of
    // scope.
    c.wait();
    if (errors)
        *errors = c.errors();
    return done.first().first().toBool();
}

// The lines of a text after its header line (the line that starts with title and has no '=').
QStringList linesAfter(const QString &text, const QString &title, QString *header = nullptr)
{
    const QStringList all = text.split('\n');
    int i = 0;
    // Titles are padded on the left, hence the trim. A line that starts with the same word but
    // holds a '=' is skipped, so it is not mistaken for the column header.
    while (i < all.size() && !(all[i].trimmed().startsWith(title) && !all[i].contains('=')))
        ++i;
    // Without a matching line i equals all.size(): value() then gives an empty string and mid() an
    // empty list. A missing header therefore looks like a header with no lines after it, and
    // callers that expect few or no lines have to check the header as well.
    if (header)
        *header = all.value(i);
    QStringList lines = all.mid(i + 1);
    // A text that ends in a line end splits into one extra empty string. Just that one is dropped,
    // so a stray blank line still counts as a line and upsets the caller's count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Right-aligns each value in its width with blanks and no separator. A value longer than the width
// would be written whole and shift the cells after it.
QString cells(const QList<qint64> &values, int width)
{
    QString s;
    for (qint64 v : values)
        s += QStringLiteral("%1").arg(v, width);
    return s;
}

// A stored parameter frame: 6 header bytes, the device block, 2 sum bytes.
QByteArray parameterFrame(int initAlignBlockType)
{
    // Starts from a default parameter set and changes only the alignment block type, the field
    // that tells the raw-frame conversion how long the alignment record is.
    PParam p;
    p.setU8(ParamOffset::InitAlign_block_type, quint8(initAlignBlockType));
    const P_DeviceBlock block = p.deviceBlock();
    QByteArray frame(kFlashBlockOffset, '\0');
    frame += QByteArray(reinterpret_cast<const char *>(block.bytes), kDeviceBlockSize);
    // Fills up to the full file size with zeros, so the sum bytes are left at zero and not
    // computed.
    frame += QByteArray(kFlashFileSize - frame.size(), '\0');
    return frame;
}

// A frame around a payload whose first word (the heading, in hundredths) is heading.
QByteArray rawFrame(int frameSize, quint16 heading)
{
    // Everything but the two marker bytes and the heading stays zero. The heading takes bytes 6
    // and 7, so frameSize must be at least 8; a heading of 1025 stands for 10.25.
    QByteArray f(frameSize, '\0');
    f[0] = char(0xAA);
    f[1] = char(0x55);
    qToLittleEndian<quint16>(heading, f.data() + 6);
    return f;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row and reads its row with QFETCH, so column names and
// types have to agree between the two.
class TstConvertRaw : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void adcRecords_data();
    void adcRecords();
    void rawFrames_data();
    void rawFrames();
    void rawFramesRefused_data();
    void rawFramesRefused();
    void calibrationReport();
    void calibrationReportEdges_data();
    void calibrationReportEdges();
    void recorderCalibrationFile();
    void recorderCalibrationFileRefused_data();
    void recorderCalibrationFileRefused();
    void recorderParametersFiles();
    void recorderParametersFileRefused_data();
    void recorderParametersFileRefused();
    void oneFileConversionsCheckTheirRequest_data();
    void oneFileConversionsCheckTheirRequest();
    void fullDisk();

private:
    // Replaced by init() before each test row; the directory and its files are removed when the
    // object is destroyed. Files from one row are thus never seen by the next, and the tests can
    // reuse fixed names and count the files left behind.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TstConvertRaw::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstConvertRaw::adcRecords_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lines");
    QTest::newRow("2200 bytes") << 2200 << 100;
    // 2210 bytes are 100 records of 22 bytes and 10 bytes over.
    QTest::newRow("2210 bytes: the partial record ignored") << 2210 << 100;
    QTest::newRow("empty") << 0 << 0;
}

// Each record: nine codes, the zero word, the multiplexed word; the line shows the nine codes,
// the multiplexed word under "Temperature" and the zero word under "Zero", 12 characters each.
void TstConvertRaw::adcRecords()
{
    QFETCH(int, size);
    QFETCH(int, lines);
    PParam p;
    // The request names only adc.dat; the parameter file lies beside it under the same base name.
    QVERIFY(p.save(path("adc.prm")));
    QByteArray bytes;
    QStringList expected;
    // Runs while another whole record fits. For 2210 bytes it stops after i = 99, since 2200 + 22
    // is more than 2210; for an empty file it never runs and expected stays empty.
    for (int i = 0; bytes.size() + 22 <= size; ++i) {
        P_RunAdcDataPl r;
        QList<qint64> codes;
        // For i = 0 the codes are -1000, -2000, -3000, then 2000, 4000, 6000, then 300, 300 and
        // -32768. Axes and sensors differ so that a swapped column shows, i makes the lines differ
        // from each other, and the last code is the lowest a signed 16-bit word can hold.
        for (int k = 0; k < 3; ++k) {
            r.rawGyro[k] = qint16(-1000 * (k + 1) + i);
            r.rawAcc[k] = qint16(2000 * (k + 1) - i);
            r.rawMag[k] = qint16(k == 2 ? -32768 : 300 + i);
        }
        // Turns negative from i = 8 on and reaches -92 at i = 99, so the sign of this column is
        // checked too.
        r.adcZero = qint16(7 - i);
        r.multiplexedWord = qint16(0x1233 + i);
        bytes += bytesOf(r);
        expected << cells({r.rawGyro[0], r.rawGyro[1], r.rawGyro[2], r.rawAcc[0], r.rawAcc[1], r.rawAcc[2],
                           r.rawMag[0], r.rawMag[1], r.rawMag[2], r.multiplexedWord, r.adcZero},
                          12);
    }
    // Adds the partial record, if any, in a filler that would give a visible extra line if it were
    // converted.
    bytes += QByteArray(size - bytes.size(), '\x5a');
    QVERIFY(writeFile(path("adc.dat"), bytes));
    QVERIFY(convert({path("adc.dat")}, cmReport));
    const QString text = QString::fromUtf8(fileBytes(path("adc.txt")));
    QStringList all = text.split('\n');
    QCOMPARE(all.first(), QStringLiteral("      Gyro_X      Gyro_Y      Gyro_Z       Acc_X       Acc_Y       Acc_Z"
                                         "      Magn_X      Magn_Y      Magn_Z Temperature        Zero"));
    // The text ends with a line end, so the last piece of the split is empty and is removed before
    // the lines are counted.
    QCOMPARE(all.last(), QString());
    all.removeFirst();
    all.removeLast();
    // Checked against the row's own number, not only against expected, which comes from the same
    // loop that built the input.
    QCOMPARE(all.size(), lines);
    QCOMPARE(all, expected);
}

void TstConvertRaw::rawFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("alignType");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<QString>("firstTitle");
    const struct { int type, frame; const char *title; } kinds[] = {
        {0x80, 42, "Heading"}, {0x84, 42, "Heading"}, {0x82, 42, "Heading"}, {0x86, 42, "Heading"},
        {0x83, 42, "Heading"}, {0x87, 42, "Heading"}, {0x90, 24, "Heading"}, {0x91, 24, "Heading"},
    };
    for (const auto &k : kinds) {
        for (int align : {0, 1}) {
            // No bytes over, a few, and one byte less than a frame, the longest tail that still
            // must not give a line: 41 bytes for 42-byte frames, 23 for 24-byte ones.
            for (int trailing : {0, 7, k.frame - 1}) {
                QTest::newRow(qPrintable(QStringLiteral("0x%1 %2 header, %3 bytes after")
                                             .arg(k.type, 2, 16)
                                             .arg(align ? "extended" : "basic")
                                             .arg(trailing)))
                    << k.type << k.frame << align << 5 << trailing << QString::fromLatin1(k.title);
            }
        }
    }
    QTest::newRow("0x80 no frames") << 0x80 << 42 << 0 << 0 << 0 << QStringLiteral("Heading");
    // An empty title tells rawFrames() that this type has no frame lines, so it checks the end of
    // the text instead.
    QTest::newRow("0x88 header only") << 0x88 << 0 << 0 << 0 << 0 << QString();
    QTest::newRow("0x89 extended header only") << 0x89 << 0 << 1 << 0 << 0 << QString();
}

// Type byte, alignment record (50 or 128 bytes, as the parameter frame says), then frames back
// to back: every whole frame gives one line, whichever alignment record precedes them.
void TstConvertRaw::rawFrames()
{
    QFETCH(int, type);
    QFETCH(int, frameSize);
    QFETCH(int, alignType);
    QFETCH(int, frames);
    QFETCH(int, trailing);
    QFETCH(QString, firstTitle);
    QVERIFY(writeFile(path("raw.rpm"), parameterFrame(alignType)));
    QByteArray bytes(1, char(type));
    // With the type byte in front, the first frame starts at byte 51 or 129. A converter that took
    // the wrong length would begin reading inside the alignment record or past the first marker.
    bytes += QByteArray(alignType ? 128 : 50, '\0');
    for (int i = 0; i < frames; ++i)
        bytes += rawFrame(frameSize, quint16(1000 + 25 * i));
    // The tail is filled with 0x11, which is neither of the marker bytes, so it cannot look like
    // the start of a frame.
    bytes += QByteArray(trailing, '\x11');
    QVERIFY(writeFile(path("raw.rdt"), bytes));
    QStringList errors;
    QVERIFY2(convert({path("raw.rdt")}, cmReport, &errors), qPrintable(errors.join('\n')));
    const QString text = QString::fromUtf8(fileBytes(path("raw.txt")));
    QVERIFY(text.endsWith('\n'));
    if (firstTitle.isEmpty()) {
        // Format 18 reads no frame: the report and alignment lines, then its header.
        QVERIFY(text.contains(QStringLiteral("USW (L/H)\n")));
        // The header has to be the last thing in the text, which shows that no line follows it.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("USW (L/H)")));
        return;
    }
    QString header;
    const QStringList lines = linesAfter(text, firstTitle, &header);
    // Needed for the row without frames: a missing header would also give zero lines and pass the
    // count.
    QVERIFY2(header.trimmed().startsWith(firstTitle), qPrintable(header));
    QCOMPARE(lines.size(), frames);
    for (int i = 0; i < frames; ++i) {
        // The headings written were 1000 + 25 * i hundredths, so frame 1 reads 10.25 and frame 4
        // reads 11.00, in a first cell of 15 characters. Checking each in turn also proves that no
        // frame was skipped or taken twice.
        const QString heading = QString::number(10.0 + 0.25 * i, 'f', 2);
        QVERIFY2(lines[i].startsWith(QStringLiteral("%1").arg(heading, 15)), qPrintable(lines[i]));
    }
}

void TstConvertRaw::rawFramesRefused_data()
{
    QTest::addColumn<QByteArray>("rdt");
    QTest::addColumn<bool>("withRpm");
    // The basic alignment record. The refused rows use this length because their parameter frame
    // is written with block type 0.
    const QByteArray header50 = QByteArray(50, '\0');
    QTest::newRow("type byte 0x85") << (QByteArray(1, '\x85') + header50 + rawFrame(42, 100)) << true;
    QTest::newRow("type byte 0x81") << (QByteArray(1, '\x81') + header50) << true;
    QTest::newRow("type byte 0x00") << (QByteArray(1, '\0') + header50) << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("0x88 with frames expected") << (QByteArray(1, '\x88') + header50 + rawFrame(42, 100)) << true;
    QTest::newRow("0x88 with one byte more") << (QByteArray(1, '\x88') + header50 + QByteArray(1, '\0')) << true;
    // The type byte is followed by 49 bytes, one less than the basic alignment record needs.
    QTest::newRow("shorter than its alignment record") << (QByteArray(1, '\x80') + QByteArray(49, '\0')) << true;
    QTest::newRow("no parameter frame") << (QByteArray(1, '\x80') + header50 + rawFrame(42, 100)) << false;
}

// A refused file writes nothing: an earlier text of the same name stays as it was.
void TstConvertRaw::rawFramesRefused()
{
    QFETCH(QByteArray, rdt);
    QFETCH(bool, withRpm);
    if (withRpm)
        QVERIFY(writeFile(path("bad.rpm"), parameterFrame(0)));
    QVERIFY(writeFile(path("bad.rdt"), rdt));
    QVERIFY(writeFile(path("bad.txt"), "an earlier good text\n"));
    QStringList errors;
    QVERIFY(!convert({path("bad.rdt")}, cmReport, &errors));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(fileBytes(path("bad.txt")), QByteArray("an earlier good text\n"));
    // Counts the files to catch a partial or temporary output left behind: the .rdt, the .txt and,
    // where written, the .rpm.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), withRpm ? 3 : 2);
}

// Seven records carry the slow-data slots 0 to 6 (slots 3, 4 and 5 the temperatures of the
// report's column), every record the same codes: the slow data is read first, so the first
// line is calibrated like the others, all seven alike.
void TstConvertRaw::calibrationReport()
{
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, 0);
    p.setF32(kOffsetSFA, 0.5f);
    p.setF32(kOffsetBiasA, 10.0f);
    QVERIFY(p.save(path("clb.prm")));
    // The encoder works with the same parameter set that was saved for the converter, so what it
    // encodes is decoded under equal settings.
    PData encoder(&p, nullptr);
    QByteArray records;
    for (int slot = 0; slot < 7; ++slot) {
        P_Data d = zeroPData();
        d.rawGyro[0] = 100;
        d.rawAcc[2] = -2000;
        d.rawMag[1] = 300;
        d.heading = 12.5;
        // Slot values 8, 16 and 24 for slots 3, 4, 5: temperatures 14, 18, 22, mean 18.0.
        d.slowWordRaw = (slot >= 3 && slot <= 5 ? 8 * (slot - 2) : 40) | slot;
        P_FullOutputDataPl pl;
        // Clears the whole record first, so bytes the encoder does not write are zero and not left
        // to chance.
        std::memset(static_cast<void *>(&pl), 0, sizeof pl);
        encoder.setReverseFullOutputData(d, pl);
        records += bytesOf(pl);
    }
    // Guards the packed size of 34 bytes; with padding in the record the file below would be cut
    // at the wrong places.
    QCOMPARE(records.size(), 7 * 34);
    // Unlike the raw-frame files, this one has no type byte: the 50-byte alignment record comes
    // first and the records follow at once.
    QVERIFY(writeFile(path("clb.bin"), QByteArray(50, '\0') + records));
    QStringList errors;
    QVERIFY2(convert({path("clb.bin")}, cmAdcToClbReport, &errors), qPrintable(errors.join('\n')));
    QString header;
    const QStringList lines = linesAfter(QString::fromUtf8(fileBytes(path("clb.txt"))), "Heading", &header);
    QVERIFY2(header.contains("Rate_X"), qPrintable(header));
    QCOMPARE(lines.size(), 7);
    // If the temperatures were taken up only as their slots came by, the lines before slot 5 would
    // differ from the later ones.
    for (const QString &line : lines)
        QCOMPARE(line, lines.first());
    // Heading first, Temperature the 15th cell of 15: (14 + 18 + 22) / 3.
    QCOMPARE(lines.first().left(15), QStringLiteral("          12.50"));
    // Cells are 15 characters wide, so the 15th starts at character 210.
    QCOMPARE(lines.first().mid(15 * 14, 15), QStringLiteral("           18.0"));
}

void TstConvertRaw::calibrationReportEdges_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("recordBytes");
    QTest::addColumn<bool>("result");
    QTest::newRow("format 0, no records") << 0 << 0 << true;
    // 20 bytes are less than one 34-byte record and count as no records, which still gives a
    // report.
    QTest::newRow("format 0, a partial record only") << 0 << 20 << true;
    // With at least one record but fewer than seven, not every slow-data slot from 0 to 6 can be
    // present, and the conversion is refused.
    QTest::newRow("format 0, 6 records") << 0 << 6 * 34 << false;
    QTest::newRow("format 0, 1 record") << 0 << 34 << false;
    QTest::newRow("format 3, nothing after its header") << 3 << 0 << true;
    QTest::newRow("format 3, records") << 3 << 7 * 34 << false;
    // Format 3 accepts no bytes at all after the alignment record, where format 0 passes over a
    // partial record.
    QTest::newRow("format 3, one byte") << 3 << 1 << false;
}

void TstConvertRaw::calibrationReportEdges()
{
    QFETCH(int, format);
    QFETCH(int, recordBytes);
    QFETCH(bool, result);
    PParam p;
    p.setU8(ParamOffset::outputDataFormat, quint8(format));
    QVERIFY(p.save(path("edge.prm")));
    QVERIFY(writeFile(path("edge.bin"), QByteArray(50 + recordBytes, '\0')));
    // An earlier text tells the outcomes apart: it must survive a refusal and be replaced by a
    // success.
    QVERIFY(writeFile(path("edge.txt"), "earlier\n"));
    QCOMPARE(convert({path("edge.bin")}, cmAdcToClbReport), result);
    const QString text = QString::fromUtf8(fileBytes(path("edge.txt")));
    if (!result) {
        QCOMPARE(text, QStringLiteral("earlier\n"));
        return;
    }
    // The report, the alignment lines and the header of format 3, and no record line.
    QString header;
    QVERIFY(linesAfter(text, "Heading", &header).isEmpty());
    QVERIFY2(header.contains("Rate_X") && header.contains("USW (L/H)"), qPrintable(header));
    // Also fails for an empty header, since indexOf() finds an empty string at position 0.
    QVERIFY(text.indexOf(header) > 0);
}

// 22000 records: k in 5, A and B in 6, X, Y, Z in f10.5, blanks between, no line end at the end.
void TstConvertRaw::recorderCalibrationFile()
{
    // The size is 6 header bytes, 22000 records of 16 bytes and 2 closing bytes: 6 + 352000 + 2. A
    // record is two 16-bit integers and three floats, little-endian.
    QByteArray bytes(352008, '\0');
    for (int k = 0; k < 22000; ++k) {
        char *r = bytes.data() + 6 + 16 * k;
        qToLittleEndian<qint16>(qint16(k - 11000), r);
        qToLittleEndian<qint16>(qint16(-7), r + 2);
        qToLittleEndian<float>(0.5f * float(k), r + 4);
        qToLittleEndian<float>(-1.25f, r + 8);
        // Two edges of the f10.5 cell: 123456.00000 takes 12 characters and must be written whole,
        // not cut, while 0.000004 rounds to 0.00000.
        qToLittleEndian<float>(k == 1 ? 123456.0f : 0.000004f, r + 12);
    }
    QVERIFY(writeFile(path("rec.cd1"), bytes));
    QVERIFY(writeFile(path("rec.cd2"), bytes));
    QVERIFY(convertRecorderCdxToTxt(path("rec.cd1")));
    QVERIFY(convertRecorderCdxToTxt(path("rec.cd2")));
    const QByteArray text = fileBytes(path("rec-cd1.txt"));
    QCOMPARE(fileBytes(path("rec-cd2.txt")), text);
    // Because no line end closes the text, the split below gives exactly one piece per record,
    // with no empty one to drop.
    QVERIFY(!text.endsWith('\n'));
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.size(), 22000);
    QVERIFY(lines.first().startsWith("    0 "));
    QCOMPARE(lines.first(), QByteArray("    0 -11000     -7    0.00000   -1.25000    0.00000"));
    QCOMPARE(lines.at(1), QByteArray("    1 -10999     -7    0.50000   -1.25000 123456.00000"));
    // Half of 21999 is 10999.5, which takes 11 characters with five decimals, so the cell grows by
    // one here and the blank before it remains.
    QCOMPARE(lines.last(), QByteArray("21999  10999     -7 10999.50000   -1.25000    0.00000"));
}

void TstConvertRaw::recorderCalibrationFileRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one byte short") << 352007;
    QTest::newRow("one byte long") << 352009;
    QTest::newRow("empty") << 0;
}

void TstConvertRaw::recorderCalibrationFileRefused()
{
    QFETCH(int, size);
    QVERIFY(writeFile(path("bad.cd1"), QByteArray(size, '\0')));
    QVERIFY(writeFile(path("bad-cd1.txt"), "earlier"));
    QVERIFY(!convertRecorderCdxToTxt(path("bad.cd1")));
    QCOMPARE(fileBytes(path("bad-cd1.txt")), QByteArray("earlier"));
    // An input that cannot be found fails and must not leave an empty text behind.
    QVERIFY(!convertRecorderCdxToTxt(path("missing.cd1")));
    QVERIFY(!QFile::exists(path("missing-cd1.txt")));
}

void TstConvertRaw::recorderParametersFiles()
{
    // The short form: 6 header bytes, four single bytes, three angles from byte 10, three further
    // floats from byte 22, a 16-bit word at 34 and 2 closing bytes, 38 in all.
    QByteArray shortFile(38, '\0');
    shortFile[6] = char(10);
    shortFile[7] = char(3);
    // 200 has to come out as 200; read as a signed byte it would be -56.
    shortFile[8] = char(200);
    shortFile[9] = char(1);
    // 12345.678 has no exact float; the nearest one is about 12345.67773, hence 12345.6777 in the
    // expected text. -0.00012 keeps its sign when rounded to -0.0001.
    const float angles[] = {1.5f, -90.25f, 12345.678f};
    const float mags[] = {0.0f, -0.00012f, 1000.0f};
    for (int i = 0; i < 3; ++i) {
        qToLittleEndian<float>(angles[i], shortFile.data() + 10 + 4 * i);
        qToLittleEndian<float>(mags[i], shortFile.data() + 22 + 4 * i);
    }
    // Only bits 15, 2 and 0 are set, so the expected binary text shows both the bit order, highest
    // first, and the full 16 digits.
    qToLittleEndian<quint16>(0x8005, shortFile.data() + 34);
    QVERIFY(writeFile(path("x.cp1"), shortFile));
    QVERIFY(convertRecorderCpxToTxt(path("x.cp1")));
    QCOMPARE(fileBytes(path("x-cp1.txt")), QByteArray("ClbType    = 0a\n"
                                                      "CurrPos    = 3\n"
                                                      "RemPos     = 200\n"
                                                      "Success    = 1\n"
                                                      "Angles     =     1.5000   -90.2500 12345.6777\n"
                                                      "Mags       =     0.0000    -0.0001  1000.0000\n"
                                                      "USW        = 1000000000000101"));

    // The long form: the same 6 + 4 bytes, nine floats from byte 10, three more from byte 46 and 2
    // closing bytes, 60 in all.
    QByteArray longFile(60, '\0');
    longFile[6] = char(0xAF);
    longFile[7] = char(6);
    longFile[9] = char(0);
    for (int i = 0; i < 9; ++i)
        qToLittleEndian<float>(i == 4 ? -1.0f : 0.125f * float(i), longFile.data() + 10 + 4 * i);
    // -20.125 is exact in binary, so two decimals make a true tie. The expected text rounds it
    // away from zero to -20.13; a formatter that rounds ties to even would give -20.12.
    const float hm0[] = {1.5f, -20.125f, 100.0f};
    for (int i = 0; i < 3; ++i)
        qToLittleEndian<float>(hm0[i], longFile.data() + 46 + 4 * i);
    QVERIFY(writeFile(path("x.cp2"), longFile));
    QVERIFY(convertRecorderCpxToTxt(path("x.cp2")));
    QCOMPARE(fileBytes(path("x-cp2.txt")), QByteArray("ClbType    = af\n"
                                                      "UsedPos    = 6\n"
                                                      "Reserved   = 0\n"
                                                      "Success    = 0\n"
                                                      "Tm_c       =  0.00000  0.12500  0.25000\n"
                                                      "              0.37500 -1.00000  0.62500\n"
                                                      "              0.75000  0.87500  1.00000\n"
                                                      "Hm0        =    1.50  -20.13  100.00"));
}

void TstConvertRaw::recorderParametersFileRefused_data()
{
    QTest::addColumn<int>("size");
    // One byte to either side of the two accepted sizes, 38 and 60, an empty file, and the size of
    // a calibration file.
    for (int size : {0, 37, 39, 59, 61, 352008})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

void TstConvertRaw::recorderParametersFileRefused()
{
    QFETCH(int, size);
    QVERIFY(writeFile(path("bad.cp1"), QByteArray(size, '\x01')));
    QVERIFY(writeFile(path("bad-cp1.txt"), "earlier"));
    QString why;
    QVERIFY(!convertRecorderCpxToTxt(path("bad.cp1"), &why));
    // The reason must open with the path of the refused file, so that the message makes sense in a
    // list of several.
    QVERIFY2(why.startsWith(path("bad.cp1") + ": a file of "), qPrintable(why));
    QCOMPARE(fileBytes(path("bad-cp1.txt")), QByteArray("earlier"));
}

void TstConvertRaw::oneFileConversionsCheckTheirRequest_data()
{
    QTest::addColumn<int>("conversion");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("link");
    const struct
    {
        const char *name;
        FileConversion conversion;
        const char *input;
        const char *output;
    } conversions[] = {
        {"report reader", FileConversion::AmdToPrm, "a.amd", "a.prm"},
        {"report writer", FileConversion::PrmToAmd, "a.prm", "a.amd"},
        {"address dump", FileConversion::PrmToHdr, "a.prm", "a.hdr"},
        {"recorder calibration", FileConversion::RecorderCalibration, "a.cd1", "a-cd1.txt"},
        {"recorder parameters", FileConversion::RecorderParameters, "a.cp1", "a-cp1.txt"},
    };
    for (const auto &c : conversions)
        for (const char *link : {"none", "link", "hard link"})
            QTest::addRow("%s, output: %s to the input", c.name, link)
                << int(c.conversion) << c.input << c.output << link;
}

// Whoever calls it, a request whose output would land on its input is refused with the reason
// and nothing is written; a clean one converts.
void TstConvertRaw::oneFileConversionsCheckTheirRequest()
{
    QFETCH(int, conversion);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, link);
    const FileConversion c = FileConversion(conversion);
    PParam p;
    // Stored in the fixture so that it agrees with the program type passed to
    // convertFilesBeside().
    p.setU8(ParamOffset::programType, kProgramType);
    if (input.endsWith(".amd"))
        QVERIFY(p.saveTestReport(path(input)));
    else if (input.endsWith(".prm"))
        QVERIFY(p.save(path(input)));
    else
        QVERIFY(writeFile(path(input), QByteArray(input.endsWith(".cd1") ? 352008 : 38, '\x01')));
    // Pins the naming rule: parameter conversions swap the extension, while the recorder ones put
    // it in the name, so a.cd1 gives a-cd1.txt and texts from a.cd1 and a.cd2 do not collide.
    QCOMPARE(fileConversionOutput(c, path(input)), path(output));
    if (link == "link")
        QVERIFY(QFile::link(path(input), path(output)));
    else if (link == "hard link")
        QVERIFY(hardLink(path(input), path(output)));
    const QByteArray before = fileBytes(path(input));

    const QStringList failed = convertFilesBeside(c, {path(input)}, kProgramType);
    QCOMPARE(fileBytes(path(input)), before);
    if (link == "none") {
        QCOMPARE(failed, QStringList());
        QVERIFY(QFileInfo(path(output)).size() > 0);
        return;
    }
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().contains("would replace an input file"), qPrintable(failed.first()));
    QVERIFY2(failed.first().contains(QFileInfo(path(input)).canonicalFilePath()), qPrintable(failed.first()));
    // The refused request must leave the link itself in place too, not replace it with a regular
    // file.
    QCOMPARE(QFileInfo(path(output)).isSymLink(), link == "link");
}

// A write that fails part way (here a file size limit of 512 KiB) fails the file and keeps
// the earlier text: an ADC text of 50,000 lines and a recorder text of 22,000 lines.
void TstConvertRaw::fullDisk()
{
    PParam p;
    QVERIFY(p.save(path("full.prm")));
    // Written before the limit is lowered, as the 1,100,000 bytes are themselves above 512 KiB. At
    // 132 characters a line the converted text would be over 6 MB.
    QVERIFY(writeFile(path("full.dat"), QByteArray(50000 * 22, '\x01')));
    QVERIFY(writeFile(path("full.txt"), "earlier"));
    QVERIFY(writeFile(path("full.cd1"), QByteArray(352008, '\x01')));
    QVERIFY(writeFile(path("full-cd1.txt"), "earlier"));
    rlimit old;
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error that the conversion can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so an ordinary process may raise it
    // again afterwards.
    small.rlim_cur = 512 * 1024;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    // The results are kept and checked only after the limit and the handler are restored: a failed
    // QVERIFY returns at once and would leave the small limit in force for the rest of the run.
    const bool adc = convert({path("full.dat")}, cmReport);
    const bool recorder = convertRecorderCdxToTxt(path("full.cd1"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!adc);
    QVERIFY(!recorder);
    QCOMPARE(fileBytes(path("full.txt")), QByteArray("earlier"));
    QCOMPARE(fileBytes(path("full-cd1.txt")), QByteArray("earlier"));
    // The parameter file, the two inputs and the two earlier texts; a sixth file would be an
    // unfinished output left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 5);
}

// Makes a main() with a core application and no GUI, so the event loop is there for the signals
// while no display is needed.
QTEST_GUILESS_MAIN(TstConvertRaw)
#include "tst_convertraw.moc"
