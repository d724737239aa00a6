// Recordings made against the test device, converted to text and read back value by value;
// and the device's own bytes as a raw log, converted back into the same record file.
#include "convert/pconverter.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/shardedmain.h"
#include "tests/common/testfiles.h"
#include "tests/convert/exportfixture.h"
#include "tests/convert/readback.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdevicehost.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using Transport = TestDeviceHost::Transport;
using kernelfixture::DeviceHosts;
using kernelfixture::useDevice;
using exportfixture::kBegsetSize;
using exportfixture::kProgramType;
using exportfixture::runRequest;

using namespace testfiles;

namespace {

constexpr int kSamples = 200;

// Runs a request and waits for its end.
bool convertToText(PKernel &k, const QString &bin)
{
    PConverter c(&k);
    const bool ok = runRequest(c, [&] { c.convertFiles({bin}, kProgramType, cmReport); });
    if (!ok)
        qWarning() << c.errors();
    return ok;
}

// The header line and the record lines of a text file: the line that starts with the first
// title, and every non-empty line after it. Read line by line from the file's bytes: the
// whole text as one string and its split copy were most of what a check allocated.
void splitText(const QByteArray &text, const QString &firstTitle, QString &header, QStringList &lines)
{
    bool inRecords = false;
    for (qsizetype at = 0; at <= text.size();) {
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const QByteArrayView bytes = QByteArrayView(text).sliced(at, end - at);
        at = end + 1;
        if (inRecords) {
            if (!bytes.isEmpty())
                lines << QString::fromUtf8(bytes);
            continue;
        }
        const QString line = QString::fromUtf8(bytes);
        // The alignment lines name the heading too, as "Heading = ..."; the header line has no '='.
        if (line.trimmed().startsWith(firstTitle) && !line.contains('=')) {
            header = line;
            inRecords = true;
        }
    }
}

} // namespace

class TstConvertRecorded : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void recordedFormatsReadBack_data();
    void recordedFormatsReadBack();
    void format13GeneratorRun();
    void adcRunConverts();

private:
    QString record(int format, const QString &name, QByteArray *deviceLog, bool randomPayloads = true);
    DeviceHosts m_hosts;
    QTemporaryDir m_dir;
};

void TstConvertRecorded::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstConvertRecorded::cleanup()
{
    m_hosts.release();
}

// Records kSamples samples of seeded random payloads; returns the recording's base name and
// the bytes the device sent from its start acknowledgement on.
QString TstConvertRecorded::record(int format, const QString &name, QByteArray *deviceLog, bool randomPayloads)
{
    TestDeviceHost *device = m_hosts.start(Transport::Tcp);
    if (!device)
        return QString();
    device->configure([randomPayloads](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setRandomPayloads(randomPayloads, 29);
        e.setUddList(QByteArray::fromHex("010720225253"));
        e.setUddItemBytes(QByteArray(26, '\0'));
    });
    PKernel k;
    useDevice(k, *device);
    k.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k.settings()->setU8(ParamOffset::programType, kProgramType);
    k.settings()->setU8(ParamOffset::vapkPacketCode, 0xAC);
    const QString base = m_dir.filePath(name);
    // The Harvel run starts without a report package and records from its second package on.
    if (!exportfixture::recordRun(k, *device, base, format == 67 ? kSamples + 1 : kSamples, kSamples))
        return QString();
    if (deviceLog) {
        const QList<TestDeviceLogEntry> log = device->log();
        // The acknowledgement is the device's last 10-byte frame before its report.
        int report = -1;
        for (int i = 0; i < log.size() && report < 0; ++i)
            if (log[i].direction == TestDeviceLogEntry::ToHost && log[i].bytes.size() == 58)
                report = i;
        int ack = report;
        while (ack > 0 && !(log[ack].direction == TestDeviceLogEntry::ToHost && log[ack].bytes.size() == 10))
            --ack;
        deviceLog->clear();
        for (int i = qMax(ack, 0); i < log.size(); ++i)
            if (log[i].direction == TestDeviceLogEntry::ToHost)
                *deviceLog += log[i].bytes;
    }
    return base;
}

void TstConvertRecorded::recordedFormatsReadBack_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("3 calibrated AHRS") << 0;
    QTest::newRow("27 calibrated IMU") << 1;
    QTest::newRow("77 AHRS with aiding") << 2;
    QTest::newRow("46 user-defined data 1 7 32 34 82 83") << 3;
    QTest::newRow("74 VAPK 0xAC") << 4;
    for (int format : readback::telvFormats())
        QTest::newRow(qPrintable(QStringLiteral("%1 TELV INS").arg(format))) << -format;
    for (int format : readback::marineFormats())
        QTest::newRow(qPrintable(QStringLiteral("%1 marine").arg(format))) << -1000 - format;
    for (int format : readback::externalFormats())
        QTest::newRow(qPrintable(QStringLiteral("%1 other maker").arg(format))) << -2000 - format;
}

void TstConvertRecorded::recordedFormatsReadBack()
{
    QFETCH(int, which);
    const readback::Format *tables[] = {&readback::format3(), &readback::format27(), &readback::format77(),
                                       &readback::uddTimeAttitudeSensorsStatus(), &readback::vapkGyroAccHr()};
    const int code = which <= -2000 ? -which - 2000 : which <= -1000 ? -which - 1000 : -which;
    const readback::Format &fmt = which >= 0        ? *tables[which]
                                  : which <= -2000 ? readback::externalFormat(code)
                                  : which <= -1000 ? readback::marineFormat(code)
                                                   : readback::telvFormat(code);
    if (which < 0)
        QCOMPARE(fmt.format, code);
    QByteArray deviceLog;
    const QString base = record(fmt.format, QStringLiteral("rec%1").arg(fmt.format), &deviceLog);
    QVERIFY(!base.isEmpty());

    const QByteArray bin = fileBytes(base + ".bin");
    QCOMPARE(bin.size(), kBegsetSize + kSamples * fmt.recordSize);
    QVector<QByteArray> records;
    for (int i = 0; i < kSamples; ++i)
        records << bin.mid(kBegsetSize + i * fmt.recordSize, fmt.recordSize);
    const QByteArray prm = fileBytes(base + ".prm");
    const readback::Scales scales = readback::scalesOfParameterFile(prm);
    // The tables are written for the plain layouts: ext_info, HSS_res, Hs_wave, h_bar_mode 0.
    for (int offset : {int(ParamOffset::ext_info), int(ParamOffset::HSS_res), int(ParamOffset::Hs_wave),
                       int(ParamOffset::h_bar_mode)})
        QCOMPARE(int(quint8(prm.at(offset))), 0);

    PKernel k;
    QVERIFY(convertToText(k, base + ".bin"));
    const QByteArray text = fileBytes(base + ".txt");
    QString header;
    QStringList lines;
    splitText(text, QString::fromLatin1(fmt.columns.first().title), header, lines);
    const QString problem = readback::check(fmt, scales, header, lines, records);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (fmt.format == 46)
        QVERIFY(text.contains("User Defined Data: 6 0x01 0x07 0x20 0x22 0x52 0x53\n\n"));

    // Back again: the device's bytes as a raw log give the same record file and the same lines.
    const QString logName = m_dir.filePath(QStringLiteral("device%1.log").arg(fmt.format));
    {
        QFile f(logName);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(deviceLog), qint64(deviceLog.size()));
    }
    PConverter c(&k);
    k.settings()->setU8(ParamOffset::programType, kProgramType);
    const bool convertedOk =
        runRequest(c, [&] { c.convertLogDataToBinFile(base + ".prm", {logName}, k.settings(), cmLogDataToBinFile); });
    const QString converted = m_dir.filePath(QStringLiteral("device%1_Converted").arg(fmt.format));
    // A NovAtel raw IMU message is not one the format recognition knows: the log is refused
    // and leaves nothing behind.
    if (fmt.format == 45) {
        QVERIFY(!convertedOk);
        QVERIFY2(c.errors().join('\n').contains("no package of a known output data format was found"),
                 qPrintable(c.errors().join('\n')));
        for (const char *ext : {".bin", ".prm", ".span"})
            QVERIFY(!QFileInfo::exists(converted + ext));
        return;
    }
    QVERIFY2(convertedOk, qPrintable(c.errors().join('\n')));
    // A Seatex PR sentence has the form of a Seatex 010 one and is recognised as that: every
    // sentence comes back, as an 84-byte Seatex 010 record.
    if (fmt.format == 75) {
        const QByteArray prm2 = fileBytes(converted + ".prm");
        QCOMPARE(int(quint8(prm2.at(ParamOffset::outputDataFormat))), 71);
        QCOMPARE(fileBytes(converted + ".bin").size(), kBegsetSize + kSamples * 84);
        return;
    }
    QCOMPARE(fileBytes(converted + ".bin"), bin);
    QVERIFY(convertToText(k, converted + ".bin"));
    QString header2;
    QStringList lines2;
    splitText(fileBytes(converted + ".txt"), QString::fromLatin1(fmt.columns.first().title), header2, lines2);
    QCOMPARE(header2, header);
    QCOMPARE(lines2, lines);
}

// The device's own values, not random bytes: every line shows its attitude.
void TstConvertRecorded::format13GeneratorRun()
{
    const QString base = record(13, QStringLiteral("generator13"), nullptr, false);
    QVERIFY(!base.isEmpty());
    PKernel k;
    QVERIFY(convertToText(k, base + ".bin"));
    QString header;
    QStringList lines;
    splitText(fileBytes(base + ".txt"), QStringLiteral("Heading"), header, lines);
    QVERIFY(header.startsWith("        Heading          Pitch           Roll"));
    QCOMPARE(lines.size(), kSamples);
    for (const QString &line : lines) {
        QCOMPARE(line.size(), header.size());
        QCOMPARE(line.left(45), QString("         123.45          -1.25           2.50"));
    }
}

// An ADC run recorded from the device: the header, then one line per frame holding its codes,
// the multiplexed word under "Temperature" and the zero word under "Zero", 12 characters each.
void TstConvertRecorded::adcRunConverts()
{
    constexpr int kFrames = 100;
    TestDeviceHost *device = m_hosts.start(Transport::Tcp);
    QVERIFY(device);
    device->configure([](TestDeviceEngine &e) { e.setManualPacing(true); });
    PKernel k;
    useDevice(k, *device);
    k.data()->resetData();
    k.setRecordingAllowed(true);
    const QString base = m_dir.filePath(QStringLiteral("adcrun"));
    k.data()->chooseRecordBaseName(base);
    bool started = false;
    QObject::connect(&k, qOverload<bool>(&PKernel::completeRunAdcData), &k, [&](bool ok) { started = ok; });
    QVERIFY(k.openDevice());
    k.runAdcData();
    QVERIFY(QTest::qWaitFor([&] { return started; }, 10000));
    k.setWriteData(true);
    device->emitData(kFrames);
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo(base + ".dat").size() == kFrames * 22; }, 20000));
    k.runStop();
    k.closeDevice();

    PConverter c(&k);
    QVERIFY2(runRequest(c, [&] { c.convertFiles({base + ".dat"}, kProgramType, cmReport); }),
             qPrintable(c.errors().join('\n')));
    QStringList lines = QString::fromUtf8(fileBytes(base + ".txt")).split('\n');
    QCOMPARE(lines.takeFirst(), QStringLiteral("      Gyro_X      Gyro_Y      Gyro_Z       Acc_X       Acc_Y       Acc_Z"
                                               "      Magn_X      Magn_Y      Magn_Z Temperature        Zero"));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const QByteArray payload = TestDeviceGenerator::adcFrame(0x06, quint32(i)).mid(6, 22);
        auto word = [&](int n) { return qint16(quint8(payload[2 * n]) | (quint8(payload[2 * n + 1]) << 8)); };
        QString expected;
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9})
            expected += QStringLiteral("%1").arg(word(n), 12);
        QCOMPARE(lines[i], expected);
    }
}

TELV_SHARDED_GUILESS_MAIN(TstConvertRecorded)
#include "tst_convertrecorded.moc"
