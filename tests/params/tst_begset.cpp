/*
 * Checks how PBegset and ExtendedBegset take a device report apart, show it as text and store it.
 * Two hand-made packages, basic and extended, go through parsePackage(), and the fields, raw bytes
 * and text lines are compared with values worked out by hand. Some tests skip the frame and hand a
 * bare payload to update(), so that single values can be varied. Others send a report through
 * write() and read() on a file or a buffer. No test keeps state for another.
 */
#include <QtTest>

#include "params/extendedbegset.h"
#include "params/pbegset.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The report payload (50 bytes): gyros 0.5 -0.25 1.0, accelerometers 0 0 9.8125,
// magnetometers 100 -200.5 0.0625, heading 1.0625, roll -1.0625, pitch 45, USW 0x0102.
const char kPayloadHex[] =
    "0000003f" "000080be" "0000803f"
    "00000000" "00000000" "00001d41"
    "0000c842" "008048c3" "0000803d"
    "0000883f" "000088bf" "00003442"
    "0201";

// The extension (78 bytes): UT_sr 27898, UP_sr -2, temperatures 25 -5 0 1 2 3 4 5 300,
// latitude 55.75, longitude -37.5, altitude 120.25, velocity 1.5 -0.25 0.75, gravity 9.8125,
// reserved 0 and -1.
const char kExtensionHex[] =
    "fa6c0000" "feffffff"
    "1900" "fbff" "0000" "0100" "0200" "0300" "0400" "0500" "2c01"
    "0000000000e04b40" "0000000000c042c0" "0000000000105e40"
    "0000c03f" "000080be" "0000403f"
    "0000000000a02340"
    "00000000" "000080bf";

// Basic package: AA 55 01, identifier 0x64 (100 Hz), length 56, payload, sum.
// Sum of bytes 2..55: header 01+64+38+00 = 157, payload 2163; 2320 = 0x0910.
QByteArray basicPackage()
{
    // The length word 0x0038 = 56 counts what follows the two sync bytes: four more header bytes,
    // 50 of payload and 2 of sum. Length and sum go low byte first, so 0x0910 is written 10 09.
    // After a change to the payload the sum has to be worked out again, or parsePackage() refuses
    // the package.
    return QByteArray::fromHex("aa55016438" "00") + QByteArray::fromHex(kPayloadHex) + QByteArray::fromHex("1009");
}

// Extended package: AA 55 01, identifier 0, length 134, payload, extension, sum.
// Sum: header 01+00+86+00 = 135, payload 2163, extension 4233; 6531 = 0x1983.
QByteArray extendedPackage()
{
    // The payload begins at byte 6, so the extension begins at byte 56 and the sum stands in bytes
    // 134 and 135. The refused packages below rely on these positions.
    return QByteArray::fromHex("aa55010086" "00") + QByteArray::fromHex(kPayloadHex)
           + QByteArray::fromHex(kExtensionHex) + QByteArray::fromHex("8319");
}

// Gives the memory image of the record, so one QCOMPARE covers all its fields, including those a
// test does not name. The comparison is bit for bit and so stricter than ==: it tells -0.0 from
// 0.0.
QByteArray recordBytes(const P_Begset &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

QByteArray extensionBytes(const ExtendedBegset &b)
{
    return QByteArray(reinterpret_cast<const char *>(&b.extension), sizeof b.extension);
}

// A payload whose heading is v and whose other values are 0.
QByteArray payloadWithHeading(float v)
{
    // update() takes a pointer without a length, so the payload needs its full size even when one
    // value matters. Heading is the tenth float, at 9 * 4 = 36.
    QByteArray payload(kBegsetPayloadSize, '\0');
    std::memcpy(payload.data() + 36, &v, sizeof v);
    return payload;
}

// Copies with memcpy because the offset need not be aligned for a float. The bytes are taken in
// the host's order, which must be little-endian for the values to come out right.
float floatAt(const QByteArray &bytes, int offset)
{
    float v;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

const QString k41Spaces(41, QLatin1Char(' '));

} // namespace

// Qt Test calls the private slots in the order of declaration. A slot ending in _data fills the
// table for the slot named without that ending, which then runs once per row. Two slots share
// their names with the package builders above, so inside the class the builders need a leading ::,
// or the name would mean the slot.
class TstBegset : public QObject
{
    Q_OBJECT

private slots:
    void fixturesAreWellFormed();
    void constructedZero();
    void basicPackage();
    void extendedPackage();
    void refusedPackages_data();
    void refusedPackages();
    void rounding_data();
    void rounding();
    void statusWordTexts();
    void basicTexts();
    void extendedTexts();
    void writeReadThroughFile_data();
    void writeReadThroughFile();
    void writeReadThroughBuffer_data();
    void writeReadThroughBuffer();
    void fileFormLayout();
    void shortFiles();
    void noDevice();
    void metaType();
};

// Runs first, so a slip in the hand-written hex shows up here and not as a puzzling failure in a
// parsing test. A frame adds 8 bytes, six of header and two of sum: 50 + 8 = 58 and 50 + 78 + 8 =
// 136.
void TstBegset::fixturesAreWellFormed()
{
    QCOMPARE(QByteArray::fromHex(kPayloadHex).size(), 50);
    QCOMPARE(QByteArray::fromHex(kExtensionHex).size(), 78);
    QCOMPARE(::basicPackage().size(), 58);
    QCOMPARE(::extendedPackage().size(), 136);
}

// The expected arrays also pin down the size in memory: 100 bytes for the record, against 50 in
// the package. recordSize() and packageSize() speak of the device's form, not of sizeof.
void TstBegset::constructedZero()
{
    PBegset b;
    ExtendedBegset e;
    QCOMPARE(b.identifier, quint16(0));
    QCOMPARE(recordBytes(b.record), QByteArray(100, '\0'));
    QCOMPARE(recordBytes(e.record), QByteArray(100, '\0'));
    QCOMPARE(extensionBytes(e), QByteArray(78, '\0'));
    QCOMPARE(b.recordSize(), 50);
    QCOMPARE(b.packageSize(), 58);
    QVERIFY(!b.isExtended());
    QCOMPARE(e.recordSize(), 128);
    QCOMPARE(e.packageSize(), 136);
    QVERIFY(e.isExtended());
}

// Values are rounded to thousandths on the way in, as the floor of 1000 * v + 0.5, divided by
// 1000. A cut towards zero would not do: -0.25 gives -250 + 0.5 = -249.5, which has to become -250
// for gyros[1] to stay -0.25.
void TstBegset::basicPackage()
{
    PBegset b;
    QVERIFY(b.parsePackage(::basicPackage()));
    QCOMPARE(b.identifier, quint16(100));
    const P_Begset &r = b.record;
    QCOMPARE(double(r.heading), 1.063);   // 1062.5 + 0.5 -> 1063
    QCOMPARE(double(r.roll), -1.062);     // -1062.5 + 0.5 -> -1062
    QCOMPARE(double(r.pitch), 45.0);
    QCOMPARE(double(r.gyros[0]), 0.5);
    QCOMPARE(double(r.gyros[1]), -0.25);
    QCOMPARE(double(r.gyros[2]), 1.0);
    QCOMPARE(double(r.accelerometers[0]), 0.0);
    QCOMPARE(double(r.accelerometers[2]), 9.813);  // 9812.5 + 0.5
    QCOMPARE(double(r.magnetometers[0]), 100.0);
    QCOMPARE(double(r.magnetometers[1]), -200.5);
    QCOMPARE(double(r.magnetometers[2]), 0.063);   // 62.5 + 0.5
    QCOMPARE(quint16(r.usw), quint16(0x0102));
    QCOMPARE(r.uswHigh, quint8(1));
    QCOMPARE(r.uswLow, quint8(2));
}

// The base values are rounded as in a basic package, but the extension is taken over byte for
// byte: GTrue stays 9.8125, where the accelerometer with the same value became 9.813.
void TstBegset::extendedPackage()
{
    ExtendedBegset e;
    QVERIFY(e.parsePackage(::extendedPackage()));
    QCOMPARE(e.identifier, quint16(0));
    QCOMPARE(double(e.record.heading), 1.063);
    QCOMPARE(double(e.record.accelerometers[2]), 9.813);
    QCOMPARE(extensionBytes(e), QByteArray::fromHex(kExtensionHex));
    QCOMPARE(qint32(e.extension.UT_sr), 27898);
    QCOMPARE(qint32(e.extension.UP_sr), -2);
    QCOMPARE(qint16(e.extension.Temperature[8]), qint16(300));
    QCOMPARE(double(e.extension.Altitude), 120.25);
    QCOMPARE(double(e.extension.GTrue), 9.8125);
}

void TstBegset::refusedPackages_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QByteArray>("package");

    const QByteArray basic = ::basicPackage();
    const QByteArray ext = ::extendedPackage();
    // Takes the package by value, so basic and ext stay intact for the rows that follow.
    auto changed = [](QByteArray p, int at, char v) { p[at] = v; return p; };

    QTest::newRow("basic: empty") << false << QByteArray();
    QTest::newRow("basic: one byte short") << false << basic.left(57);
    QTest::newRow("basic: one byte more") << false << basic + '\0';
    QTest::newRow("basic: extended package") << false << ext;
    // The sum starts at byte 2, so it still holds here and the sync byte alone is wrong.
    QTest::newRow("basic: wrong sync") << false << changed(basic, 1, char(0x56));
    // Byte 2 drops from 1 to 0, so the sum goes from 0x0910 to 0x090F and its low byte at 56
    // follows. With the sum left alone, the row would show no more than the checksum row does.
    QTest::newRow("basic: host frame type") << false << changed(changed(basic, 2, 0x00), 56, 0x0F);
    QTest::newRow("basic: length word") << false << changed(changed(basic, 4, 0x39), 56, 0x11);
    QTest::newRow("basic: checksum") << false << changed(basic, 56, 0x11);
    QTest::newRow("basic: payload byte changed") << false << changed(basic, 20, 0x01);
    QTest::newRow("extended: basic package") << true << basic;
    QTest::newRow("extended: one byte short") << true << ext.left(135);
    QTest::newRow("extended: checksum high byte") << true << changed(ext, 135, 0x18);
    // Byte 100 is offset 44 of the extension, inside the altitude, so the sum has to cover the
    // extension too.
    QTest::newRow("extended: extension byte changed") << true << changed(ext, 100, 0x7F);
}

void TstBegset::refusedPackages()
{
    QFETCH(bool, extended);
    QFETCH(QByteArray, package);

    std::unique_ptr<PBegset> b(extended ? new ExtendedBegset : new PBegset);
    // Values from an earlier report that a refused package must not touch.
    QVERIFY(b->parsePackage(extended ? ::extendedPackage() : ::basicPackage()));
    // The heading now differs from the 1.063 in the package. A parser that filled the record first
    // and checked afterwards would put 1.063 back and be noticed; without this line the checksum
    // rows could not tell.
    b->setHeading(123.456);
    const QByteArray before = recordBytes(b->record);
    const quint16 identifier = b->identifier;
    const QByteArray extensionBefore = extended ? extensionBytes(*static_cast<ExtendedBegset *>(b.get())) : QByteArray();

    QVERIFY(!b->parsePackage(package));
    QCOMPARE(recordBytes(b->record), before);
    QCOMPARE(b->identifier, identifier);
    if (extended)
        QCOMPARE(extensionBytes(*static_cast<ExtendedBegset *>(b.get())), extensionBefore);
}

// A float holds 1.0625 exactly, so the first two rows are true halves and show that a half goes up
// on both sides of zero. 2147484 is the first whole number whose thousandths, 2147484000, pass the
// 32-bit limit of 2147483647.
void TstBegset::rounding_data()
{
    QTest::addColumn<float>("in");
    QTest::addColumn<double>("out");

    QTest::newRow("half up") << 1.0625f << 1.063;
    QTest::newRow("negative half up") << -1.0625f << -1.062;
    QTest::newRow("below a half") << 0.25f << 0.25;
    QTest::newRow("small to zero") << 0.0001f << 0.0;
    QTest::newRow("zero") << 0.0f << 0.0;
    // Thousandths beyond 32 bits: the value keeps its size.
    QTest::newRow("beyond 32-bit thousandths") << 2147484.0f << 2147484.0;
    QTest::newRow("ten thousand million") << 1e10f << 1e10;
    QTest::newRow("negative huge") << -1e10f << -1e10;
    QTest::newRow("largest float") << std::numeric_limits<float>::max() << double(std::numeric_limits<float>::max());
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << std::numeric_limits<double>::infinity();
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << std::numeric_limits<double>::quiet_NaN();
}

void TstBegset::rounding()
{
    QFETCH(float, in);
    QFETCH(double, out);
    PBegset b;
    b.update(payloadWithHeading(in).constData());
    const double got = b.record.heading;
    // NaN is unequal to itself and infinity minus infinity is NaN, so neither could pass the
    // tolerance test below. That tolerance is 1e-9 of the expected size, and 1e-9 outright for
    // sizes below 1.
    if (std::isnan(out))
        QVERIFY(std::isnan(got));
    else if (std::isinf(out))
        QCOMPARE(got, out);
    else
        QVERIFY2(std::fabs(got - out) <= 1e-9 * std::max(1.0, std::fabs(out)), qPrintable(QString::number(got, 'g', 17)));
}

// Both bytes have their top bit set, which would show a sign extension: 0x80FF must not turn into
// 0xFFFF. The text prints the low byte first, the reverse of the way the number is written.
void TstBegset::statusWordTexts()
{
    QByteArray payload(kBegsetPayloadSize, '\0');
    payload[48] = char(0xFF); // low byte
    payload[49] = char(0x80); // high byte
    PBegset b;
    b.update(payload.constData());
    QCOMPARE(quint16(b.record.usw), quint16(0x80FF));
    QCOMPARE(b.record.uswHigh, quint8(0x80));
    QCOMPARE(b.record.uswLow, quint8(0xFF));
    QVERIFY(b.summaryLines().constFirst().endsWith(QLatin1String("USW = 11111111 10000000")));
}

// The alignment and report lines pad their numbers to a fixed width, the summary does not. A basic
// report has no extension, so extensionLines() gives the summary again.
void TstBegset::basicTexts()
{
    PBegset b;
    QVERIFY(b.parsePackage(::basicPackage()));

    QCOMPARE(b.alignmentText(),
             QStringList{"Initial alignment ______________________ Heading =      1.063        Roll =     -1.062"
                         "       Pitch =     45.000"});
    const QString summary = "Initial alignment_______________________ "
                            "Heading = 1.063  Roll = -1.062  Pitch = 45.000  USW = 00000010 00000001";
    QCOMPARE(b.summaryLines(), QStringList{summary});
    QCOMPARE(b.extensionLines(), b.summaryLines());
    const QStringList report = {
        "                       Initial alignment",
        "     Heading =      1.063        Roll =     -1.062       Pitch =     45.000         USW = 00000010 00000001",
        "    Udus_srX =      0.500    Udus_srY =     -0.250    Udus_srZ =      1.000",
        "    Uaks_srX =      0.000    Uaks_srY =      0.000    Uaks_srZ =      9.813",
        "    Umag_srX =    100.000    Umag_srY =   -200.500    Umag_srZ =      0.063",
    };
    QCOMPARE(b.reportLines(), report);
}

// With the same payload, an extended report gives the same alignment and summary text as a basic
// one, and its full report is the basic one with five lines added.
void TstBegset::extendedTexts()
{
    ExtendedBegset e;
    QVERIFY(e.parsePackage(::extendedPackage()));

    PBegset basic;
    QVERIFY(basic.parsePackage(::basicPackage()));
    QCOMPARE(e.alignmentText(), basic.alignmentText());
    QCOMPARE(e.summaryLines(), basic.summaryLines());

    const QStringList report = basic.reportLines() + QStringList{
        "    Temperature = 25   -5   0   1   2   3   4   5   300",
        "    UT_sr = 27898    UP_sr = -2",
        "    Lat = 55.750000000    Long = -37.500000000    Alt = 120.250",
        "    V_East = 1.50    V_North = -0.25    V_Up = 0.75",
        "    g_true = 9.812500    Reserved1 = 0.000000    Reserved2 = -1.000000",
    };
    QCOMPARE(e.reportLines(), report);

    const QStringList extension = {
        basic.summaryLines().constFirst(),
        k41Spaces + "Lat = 55.750000000  Long = -37.500000000  Alt = 120.250",
        k41Spaces + "V_East = 1.50  V_North = -0.25  V_Up = 0.75",
    };
    QCOMPARE(e.extensionLines(), extension);
}

void TstBegset::writeReadThroughFile_data()
{
    QTest::addColumn<bool>("extended");
    QTest::newRow("basic") << false;
    QTest::newRow("extended") << true;
}

// The file form is as long as the record alone and names no type, so the reader has to be of the
// same class as the writer.
void TstBegset::writeReadThroughFile()
{
    QFETCH(bool, extended);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath("run.bin");

    std::unique_ptr<PBegset> source(extended ? new ExtendedBegset : new PBegset);
    QVERIFY(source->parsePackage(extended ? ::extendedPackage() : ::basicPackage()));
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        source->write(&file);
        // Flushed by the write itself: the bytes are in the file while it is still open.
        QCOMPARE(QFileInfo(name).size(), qint64(source->recordSize()));
        // Bytes behind the record show that read() takes its own share and leaves the file at what
        // comes next, as the pos() check below confirms.
        file.write("records follow");
    }

    std::unique_ptr<PBegset> copy(extended ? new ExtendedBegset : new PBegset);
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(copy->read(&file));
    QCOMPARE(file.pos(), qint64(source->recordSize()));
    QCOMPARE(recordBytes(copy->record), recordBytes(source->record));
    if (extended) {
        QCOMPARE(extensionBytes(*static_cast<ExtendedBegset *>(copy.get())), QByteArray::fromHex(kExtensionHex));
    }
    QCOMPARE(copy->reportLines(), source->reportLines());
}

void TstBegset::writeReadThroughBuffer_data()
{
    QTest::addColumn<float>("heading");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<float>("gyro");
    // Below 8192 in size float keeps a 0.001 step to within 0.0005, so the rounded values
    // come back unchanged.
    QTest::newRow("ordinary") << 359.999f << -89.5f << 0.001f;
    QTest::newRow("negative half") << -179.9995f << 12.0625f << -8191.999f;
    // Between 4096 and 8192 neighbouring floats are 1/2048 apart, so the stored float misses its
    // thousandth by less than 0.00025 and rounding finds it again.
    QTest::newRow("largest below 8192") << 8191.999f << -8191.999f << 4096.001f;
}

void TstBegset::writeReadThroughBuffer()
{
    QFETCH(float, heading);
    QFETCH(float, pitch);
    QFETCH(float, gyro);

    QByteArray payload = QByteArray::fromHex(kPayloadHex);
    std::memcpy(payload.data() + 36, &heading, 4);
    std::memcpy(payload.data() + 44, &pitch, 4);
    std::memcpy(payload.data() + 4, &gyro, 4);
    ExtendedBegset source;
    source.update((payload + QByteArray::fromHex(kExtensionHex)).constData());

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::ReadWrite));
    source.write(&buffer);
    QCOMPARE(buffer.size(), qint64(128));
    // Writing left the position at the end, where read() would find nothing.
    buffer.seek(0);
    ExtendedBegset copy;
    QVERIFY(copy.read(&buffer));
    QCOMPARE(recordBytes(copy.record), recordBytes(source.record));
    QCOMPARE(extensionBytes(copy), extensionBytes(source));
}

// Looks at the bytes directly, since a write() and a read() sharing one wrong layout would still
// agree with each other. The file holds the rounded values, 1.063 and not the 1.0625 that the
// device sent.
void TstBegset::fileFormLayout()
{
    PBegset b;
    QVERIFY(b.parsePackage(::basicPackage()));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    b.write(&buffer);
    const QByteArray bytes = buffer.data();
    QCOMPARE(bytes.size(), 50);
    // The sensor means, then heading, roll and pitch, then the status word.
    QCOMPARE(floatAt(bytes, 4), -0.25f);
    QCOMPARE(floatAt(bytes, 32), 0.063f);
    QCOMPARE(floatAt(bytes, 36), 1.063f);
    QCOMPARE(floatAt(bytes, 40), -1.062f);
    QCOMPARE(floatAt(bytes, 44), 45.0f);
    QCOMPARE(bytes.mid(48), QByteArray::fromHex("0201"));

    // A value beyond the float range is written as an infinity.
    b.setHeading(1e300);
    QBuffer big;
    QVERIFY(big.open(QIODevice::WriteOnly));
    b.write(&big);
    QCOMPARE(floatAt(big.data(), 36), std::numeric_limits<float>::infinity());
}

void TstBegset::shortFiles()
{
    // A basic read of 49 bytes fails and takes nothing.
    {
        QBuffer buffer;
        buffer.setData(QByteArray::fromHex(kPayloadHex).left(49));
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        PBegset b;
        b.setHeading(7.0);
        const QByteArray before = recordBytes(b.record);
        QVERIFY(!b.read(&buffer));
        QCOMPARE(recordBytes(b.record), before);
    }
    // An extended read whose extension falls short keeps the base values it took and the
    // extension it had.
    {
        QBuffer buffer;
        buffer.setData(QByteArray::fromHex(kPayloadHex) + QByteArray::fromHex(kExtensionHex).left(77));
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ExtendedBegset e;
        // With 127 of 128 bytes the base part is complete and already stored when the extension
        // fails. A false result therefore does not mean an unchanged object, and a caller who
        // needs the old values must keep a copy.
        QVERIFY(!e.read(&buffer));
        QCOMPARE(double(e.record.heading), 1.063);
        QCOMPARE(extensionBytes(e), QByteArray(78, '\0'));
    }
    // An empty file.
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("empty.bin"));
        // Opening for reading and writing creates the file with no bytes. It is declared after the
        // folder, so it is closed before the folder is removed.
        QVERIFY(file.open(QIODevice::ReadWrite));
        ExtendedBegset e;
        QVERIFY(!e.read(&file));
    }
}

// A null device is a permitted argument: write() returns without doing anything and the reads
// report failure.
void TstBegset::noDevice()
{
    ExtendedBegset e;
    e.write(nullptr);
    QVERIFY(!e.read(nullptr));
    QVERIFY(!e.readExtension(nullptr));
    PBegset b;
    b.write(nullptr);
    QVERIFY(!b.read(nullptr));
}

// The lookup by name depends on the registration, so that comes first. The trip through QVariant
// must give the record back bit for bit.
void TstBegset::metaType()
{
    QVERIFY(qRegisterMetaType<P_Begset>("P_Begset") > 0);
    QVERIFY(QMetaType::fromName("P_Begset").isValid());
    PBegset b;
    QVERIFY(b.parsePackage(::basicPackage()));
    const QVariant v = QVariant::fromValue(b.record);
    QCOMPARE(recordBytes(v.value<P_Begset>()), recordBytes(b.record));
}

QTEST_GUILESS_MAIN(TstBegset)
#include "tst_begset.moc"
