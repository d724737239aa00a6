/*
 * Feeds made-up payload records to a PData and compares the files it records byte for byte: the
 * parameter file, the record file with its header, the raw packets and the ADC words. A Rig holds
 * the parameters, a temporary folder and the started run, and its step repeats the order of a real
 * package: decode, update the output, raw packet, payload. The first record creates the files,
 * later ones append, and terminate closes them and clears the names, so tests copy the base name
 * before the run ends. Failures are real ones, made with a process-wide file size limit, small
 * mounted file systems and names already taken.
 */
#include "decoding/outputdataformats.h"
#include "decoding/payloadrecords.h"
#include "decoding/pdata.h"
#include "export/recordfilepaths.h"
#include "params/paramfields.h"
#include "params/pparam.h"

#include "params/extendedbegset.h"
#include "params/pbegset.h"
#include "tests/common/testfiles.h"
#include "tests/common/testmounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Initialised before main, and so before the application object exists. The result is not read: a
// test that cannot mount its small file system is skipped with the mount's own message.
[[maybe_unused]] const bool ownMounts = testmounts::enterOwnNamespace();

// A payload record whose bytes count up from a start value, so a record that lands shifted
// or cut in the file shows.
template <typename T>
T patterned(int start)
{
    // The record starts uninitialised and the loop fills every byte, padding included. The count
    // wraps at 256, so a start of 300 gives 44, 45 and so on.
    T record;
    auto *bytes = reinterpret_cast<unsigned char *>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(start + int(i));
    return record;
}

// Meant for plain structures without pointers, since it copies the memory as it is; this is also
// the form in which the record file should hold them.
template <typename T>
QByteArray bytesOf(const T &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // A missing file reads as empty, so a test that expects content fails on the comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system entries are listed too, so a temporary file left behind shows up. Sorting
    // by name lets the tests compare whole lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The recording side of one run: data parameters with both switches on, a data folder that
// does not exist yet inside a temporary folder, and a PData whose run has started.
struct Rig
{
    explicit Rig(int format, int outputRate = 100, qint32 runDuration = 0, quint8 initAlignType = 0)
    {
        // The folder is named with its closing slash but not created, because creating it is the
        // job of the first record.
        folder = dir.path() + QStringLiteral("/data/");
        param.setU16(ParamOffset::f_out, quint16(outputRate));
        param.setI32(ParamOffset::runDuration, runDuration);
        param.setU8(ParamOffset::allowDataSaving, 1);
        param.setU8(ParamOffset::writeData, 1);
        param.setU8(ParamOffset::outputDataFormat, quint8(format));
        // Type 1 selects the extended report with its 128-byte header, and the other types tested
        // give the basic one of 50. It is set before the PData is made, as are the other
        // parameters.
        param.setU8(ParamOffset::InitAlign_block_type, initAlignType);
        param.setText(ParamOffset::IDN, 8, QStringLiteral("A1234567"));
        data = std::make_unique<PData>(&param, nullptr);
        data->setDataFolder(folder);
        data->resetData();
        // Raised after the reset. With the flag down recordPayload writes nothing, as the end of
        // terminateTwiceIsHarmless shows.
        data->currentData.runFlag = 1;
    }

    // What the kernel's per-package step does once the package is accepted: decode, pass the
    // output on, and with the write switch on record the raw packet and the payload record.
    template <typename T>
    void step(int format, const T &record, const QByteArray &packet = QByteArray())
    {
        data->decodePayload(format, bytesOf(record));
        data->updateOutputData();
        // PData checks this switch itself as well. Tests that want to reach that inner check call
        // recordPayload directly and not through step.
        if (param.u8(ParamOffset::writeData) != 0) {
            const QString ext = odfRawExtension(format);
            // The raw packet goes first. When its write fails, the payload of the same package is
            // not written either, so both files keep the same number of packages.
            if (!ext.isEmpty())
                data->recordRawPacket(packet, ext);
            data->recordPayload(record);
        }
    }

    // Members are destroyed from the last to the first: the PData goes before the parameters it
    // points to, and the temporary folder is removed last.
    QTemporaryDir dir;
    QString folder;
    PParam param;
    std::unique_ptr<PData> data;
};

// Holds the size of files this process may write while a test makes the disk refuse bytes.
class FileSizeLimit
{
public:
    // The limit holds for each file the process writes, the parameter file of 3072 bytes included.
    // Tests that want a later failure therefore make their first record before they set it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default this signal ends the process. Ignored, it lets the write past the limit come
        // back as an error, which is what the tests need.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    // A copy would restore the old limit in its own destructor, while the first object still
    // counts on it.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
};

QString stampOf(const QDateTime &t)
{
    // Has to match the stamp in the recorded names, where MM is the month and mm the minute, with
    // hours from 00 to 23.
    return t.toString(QStringLiteral("-yyyy-MM-dd-hh-mm-ss"));
}

} // namespace

// The tests that record each build their own Rig, so no files, counters or run state pass from one
// to the next.
class TstRecording : public QObject
{
    Q_OBJECT

private slots:
    void firstRecordCreatesTheRecording_data();
    void firstRecordCreatesTheRecording();
    void sentenceFormatKeepsThePacketsAsReceived();
    void extendedHeaderCarriesTheReport();
    void recordLimit_data();
    void recordLimit();
    void countingModeCreatesNothing();
    void nothingWithoutBothSwitches_data();
    void nothingWithoutBothSwitches();
    void writeOffAndOnAppendsWithoutSecondHeader();
    void byteArrayRecordsKeepTheirOwnLength();
    void terminateTwiceIsHarmless();
    void terminateClosesFilesWhateverTheRunFlag();
    void adcRecords();
    void adcRecordLimit();
    void sameSecondGetsANewName_data();
    void sameSecondGetsANewName();
    void deviceNameIsMadeSafe();
    void fileNameSafeText_data();
    void fileNameSafeText();
    void chosenNameSurvivesTheInitialStop();
    void chosenNameLinkedToAnotherRecording_data();
    void chosenNameLinkedToAnotherRecording();
    void replayNameDoesNotOutliveTheReplay();
    void shortWriteCutsBackToWholeRecords();
    void shortWriteOfRecordAndAdcFiles_data();
    void shortWriteOfRecordAndAdcFiles();
    void parameterFileWholeOrNotAtAll();
    void failedOpen_data();
    void failedOpen();
    void failingDeviceCutsBackTheHeader();
    void recordAgainAfterTheDiskFilled_data();
    void recordAgainAfterTheDiskFilled();
    void filePaths_data();
    void fileBesideInAnyCase_data();
    void fileBesideInAnyCase();
    void filePaths();
};

// The folder, the 3072-byte parameter file and the record file: header, then the record.
void TstRecording::firstRecordCreatesTheRecording_data()
{
    QTest::addColumn<int>("initAlignType");
    QTest::addColumn<int>("headerSize");
    QTest::newRow("basic report header") << 0 << 50;
    QTest::newRow("extended report header") << 1 << 128;
    // Shows that the choice is a test for type 1, not for any value other than 0.
    QTest::newRow("any other block type is basic") << 2 << 50;
}

void TstRecording::firstRecordCreatesTheRecording()
{
    QFETCH(int, initAlignType);
    QFETCH(int, headerSize);
    Rig rig(odfTelvOPVTOutput, 100, 0, quint8(initAlignType));
    // Building the rig and raising the run flag must not touch the disk.
    QVERIFY(!QFileInfo::exists(rig.folder));

    const auto first = patterned<P_TELV_OPVTOutputDataPL>(1);
    rig.step(odfTelvOPVTOutput, first);

    // The full path without a suffix; each file of the recording is this text and its own ending.
    const QString base = rig.data->recordBaseName;
    // The folder is escaped because a dot or another special character in the temporary path would
    // be read as part of the pattern.
    const QRegularExpression pattern(
        QStringLiteral("^%1A1234567-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d$").arg(QRegularExpression::escape(rig.folder)));
    QVERIFY2(pattern.match(base).hasMatch(), qPrintable(base));
    // Exactly two files: this format has no raw packet file.
    QCOMPARE(filesIn(rig.folder), QStringList({QFileInfo(base).fileName() + ".bin", QFileInfo(base).fileName() + ".prm"}));

    const QByteArray prm = readAll(base + ".prm");
    QCOMPARE(prm.size(), 3072);
    // The parameter file is the parameter image itself, without a header or any conversion.
    QCOMPARE(prm, QByteArray(reinterpret_cast<const char *>(rig.param.image.data()), 3072));

    // A report object that has parsed nothing writes zeros.
    const QByteArray expected = QByteArray(headerSize, '\0') + bytesOf(first);
    QCOMPARE(readAll(base + ".bin"), expected);
    QCOMPARE(rig.data->currentData.recordsWritten, 1u);

    const auto second = patterned<P_TELV_OPVTOutputDataPL>(100);
    rig.step(odfTelvOPVTOutput, second);
    // Read while the recording is still open, so a record must have reached the file by the end of
    // its step. It follows the first one directly, without a second header.
    QCOMPARE(readAll(base + ".bin"), expected + bytesOf(second));
}

// Format 4: the raw file holds the sentences byte for byte, the record file the 16-byte records.
void TstRecording::sentenceFormatKeepsThePacketsAsReceived()
{
    Rig rig(odfAHRS_NMEA);
    // Set before the first step, because the header is written together with the first record.
    rig.data->begset()->setHeading(90.5);
    const QByteArray s1 = "$PTELV,1.00,2.00,3.00*1A\r\n";
    // The explicit length keeps the bytes after the inner zero, where a plain conversion would
    // stop. It also takes in the zero that ends the literal, so the packet finishes with a zero
    // byte after the line end.
    const QByteArray s2 = QByteArray("$PTELV,\0\xff,x*00\r\n", 17);
    const auto r1 = patterned<P_NMEA_PL>(7);
    const auto r2 = patterned<P_NMEA_PL>(200);
    rig.step(odfAHRS_NMEA, r1, s1);
    rig.step(odfAHRS_NMEA, r2, s2);

    const QString base = rig.data->recordBaseName;
    QCOMPARE(rig.data->rawPacketFileName, base + ".nmea");
    QCOMPARE(readAll(base + ".nmea"), s1 + s2);
    QByteArray header(50, '\0');
    const float heading = qToLittleEndian(90.5f);
    // The heading lies at offset 36 of the header as a little-endian float; the rest of the report
    // was not set and stays zero.
    std::memcpy(header.data() + 36, &heading, 4);
    QCOMPARE(readAll(base + ".bin"), header + bytesOf(r1) + bytesOf(r2));
    QCOMPARE(readAll(base + ".prm").size(), 3072);
    // Two payload records count as two; the raw packets written beside them do not count.
    QCOMPARE(rig.data->currentData.recordsWritten, 2u);
}

// The 128-byte header: the basic report, then the extension as the device sent it.
void TstRecording::extendedHeaderCarriesTheReport()
{
    Rig rig(odfIMUGAData, 100, 0, 1);
    // The cast succeeds only if the rig's block type 1 has led to the extended report; otherwise
    // the check on the next line ends the test.
    auto *begset = dynamic_cast<ExtendedBegset *>(rig.data->begset());
    QVERIFY(begset);
    begset->record.roll = -2.5;
    begset->record.usw = 0x1234;
    // The basic report takes the first 50 bytes, so the extension starts at 50 and this value
    // appears there as 04 03 02 01. Four distinct bytes make a wrong byte order visible.
    begset->extension.UT_sr = 0x01020304;
    begset->extension.Latitude = 55.75;
    begset->extension.Reserved1 = 1.0f;
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(3));

    QByteArray header(128, '\0');
    const float roll = -2.5f;
    std::memcpy(header.data() + 40, &roll, 4);
    header[48] = 0x34;
    header[49] = 0x12;
    header[50] = 0x04;
    header[51] = 0x03;
    header[52] = 0x02;
    header[53] = 0x01;
    const double latitude = 55.75;
    std::memcpy(header.data() + 76, &latitude, 8);
    // The last field of the extension: 124 + 4 = 128 proves that the header ends where the first
    // record starts.
    const float reserved = 1.0f;
    std::memcpy(header.data() + 124, &reserved, 4);
    QCOMPARE(readAll(rig.data->recordBaseName + ".bin"), header + bytesOf(patterned<P_IMU_GA_DataPl>(3)));
}

void TstRecording::recordLimit_data()
{
    QTest::addColumn<int>("outputRate");
    QTest::addColumn<int>("runDuration");
    QTest::addColumn<int>("fed");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("ended");
    // The limit is the rate times the duration, 5 x 2 = 10 records. The 11th and 12th are fed to a
    // run that has ended and must leave no trace.
    QTest::newRow("5 Hz for 2 s ends after the 10th") << 5 << 2 << 12 << 10 << true;
    QTest::newRow("ends exactly at the limit") << 3 << 1 << 3 << 3 << true;
    QTest::newRow("one short of the limit") << 3 << 1 << 2 << 2 << false;
    // A product of 0 from either factor means no limit, not an immediate end.
    QTest::newRow("duration 0 is unlimited") << 100 << 0 << 30 << 30 << false;
    QTest::newRow("rate 0 is unlimited") << 0 << 60 << 30 << 30 << false;
    QTest::newRow("duration -1 is out of reach") << 100 << -1 << 30 << 30 << false;
}

void TstRecording::recordLimit()
{
    QFETCH(int, outputRate);
    QFETCH(int, runDuration);
    QFETCH(int, fed);
    QFETCH(int, written);
    QFETCH(bool, ended);
    Rig rig(odfIMUGAData, outputRate, runDuration);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    QString base;
    for (int i = 0; i < fed; ++i) {
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
        // Taken once, after the first record, because reaching the limit clears the name and the
        // file could not be found afterwards.
        if (base.isEmpty())
            base = rig.data->recordBaseName;
    }
    QCOMPARE(int(rig.data->currentData.recordsWritten), written);
    QCOMPARE(rig.data->currentData.runFlag == 0, ended);
    QCOMPARE(rig.data->recordFile.isOpen(), !ended);
    // For the first row this is 50 + 10 x 32 = 370 bytes.
    QCOMPARE(readAll(base + ".bin").size(), 50 + written * 32);
    QCOMPARE(log.count(), ended ? 1 : 0);
    if (ended) {
        // Reaching the limit ends the run through terminate, which writes this line once.
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("PData::terminate()"));
        QVERIFY(rig.data->recordBaseName.isEmpty());
    }
}

// A replay counts its records against the limit and writes nothing, whatever the switches.
void TstRecording::countingModeCreatesNothing()
{
    // The limit is 2 x 3 = 6 records. Eight are fed, so the count must stop at 6 and the last two
    // must change nothing.
    Rig rig(odfIMUGAData, 2, 3);
    // With data saving off a normal run would not count, as nothingWithoutBothSwitches shows; the
    // replay flag makes the count go on.
    rig.param.setU8(ParamOffset::allowDataSaving, 0);
    rig.data->currentData.replayFlag = 1;
    rig.data->recordBaseName = rig.dir.path() + "/replayed-emul";
    QCOMPARE(rig.data->getFileBaseName(), rig.dir.path() + "/replayed-emul");
    for (int i = 0; i < 8; ++i) {
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
        // A replay must not write raw packets either, so this call must leave no file.
        rig.data->recordRawPacket("packet", QStringLiteral("nmea"));
    }
    QCOMPARE(rig.data->currentData.recordsWritten, 6u);
    QCOMPARE(int(rig.data->currentData.runFlag), 0);
    QCOMPARE(int(rig.data->currentData.replayFlag), 0);
    QVERIFY(rig.data->recordBaseName.isEmpty());
    QVERIFY(!QFileInfo::exists(rig.folder));
    // The temporary folder itself is checked too, because the replay's name points there and not
    // into the data folder.
    QCOMPARE(filesIn(rig.dir.path()), QStringList());
}

void TstRecording::nothingWithoutBothSwitches_data()
{
    QTest::addColumn<int>("allowDataSaving");
    QTest::addColumn<int>("writeData");
    QTest::newRow("data saving off") << 0 << 1;
    QTest::newRow("write off") << 1 << 0;
    QTest::newRow("both off") << 0 << 0;
}

// No file, no folder, no count: the limit can never end such a run.
void TstRecording::nothingWithoutBothSwitches()
{
    QFETCH(int, allowDataSaving);
    QFETCH(int, writeData);
    // Rate 1 and duration 1 set a limit of one record, so a single record counted by mistake would
    // end the run and show in the run flag.
    Rig rig(odfAHRS_NMEA, 1, 1);
    rig.param.setU8(ParamOffset::allowDataSaving, quint8(allowDataSaving));
    rig.param.setU8(ParamOffset::writeData, quint8(writeData));
    for (int i = 0; i < 3; ++i) {
        // Called directly, since step would leave these calls out while the write switch is off.
        rig.data->recordRawPacket("$PTELV*00\r\n", QStringLiteral("nmea"));
        rig.data->recordPayload(patterned<P_NMEA_PL>(i));
        rig.data->currentData.rawGyro[0] = i;
        rig.data->recordAdcData();
    }
    QCOMPARE(rig.data->currentData.recordsWritten, 0u);
    QCOMPARE(int(rig.data->currentData.runFlag), 1);
    QVERIFY(!QFileInfo::exists(rig.folder));
}

void TstRecording::writeOffAndOnAppendsWithoutSecondHeader()
{
    Rig rig(odfIMUGAData);
    QByteArray expected(50, '\0');
    for (int i = 0; i < 2; ++i) {
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(10 * i));
        expected += bytesOf(patterned<P_IMU_GA_DataPl>(10 * i));
    }
    const QString base = rig.data->recordBaseName;
    rig.param.setU8(ParamOffset::writeData, 0);
    // These two bypass step, so it is PData that has to drop them. Their patterns 99 and 98 would
    // show in the comparison below.
    rig.data->recordPayload(patterned<P_IMU_GA_DataPl>(99));
    rig.data->recordPayload(patterned<P_IMU_GA_DataPl>(98));
    rig.param.setU8(ParamOffset::writeData, 1);
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(50));
    expected += bytesOf(patterned<P_IMU_GA_DataPl>(50));
    QCOMPARE(rig.data->recordBaseName, base);
    // The file holds 50 + 3 x 32 = 146 bytes; the pause leaves neither a gap nor a new header.
    QCOMPARE(readAll(base + ".bin"), expected);
    QCOMPARE(rig.data->currentData.recordsWritten, 3u);
    QCOMPARE(filesIn(rig.folder).size(), 2);
}

// User-defined data: each record carries its own count and ids, so two layouts share a file.
void TstRecording::byteArrayRecordsKeepTheirOwnLength()
{
    Rig rig(odfUDD);
    // One count byte, one id and 6 bytes of data make 8 bytes; the next record has a count, two
    // ids and 7 bytes, 10 in all.
    const QByteArray a = QByteArray::fromHex("0120" "0a000b000c00");
    const QByteArray b = QByteArray::fromHex("02205f" "010002000300" "04");
    rig.data->recordPayload(a);
    // An empty array is neither written nor counted, so the count below is 2 after three calls.
    rig.data->recordPayload(QByteArray());
    rig.data->recordPayload(b);
    QCOMPARE(readAll(rig.data->recordBaseName + ".bin"), QByteArray(50, '\0') + a + b);
    QCOMPARE(rig.data->currentData.recordsWritten, 2u);
}

void TstRecording::terminateTwiceIsHarmless()
{
    Rig rig(odfAHRS_NMEA);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    rig.step(odfAHRS_NMEA, patterned<P_NMEA_PL>(1), "$A*00\r\n");
    const QString base = rig.data->recordBaseName;
    rig.data->terminate();
    QVERIFY(!rig.data->recordFile.isOpen());
    QVERIFY(!rig.data->rawPacketFile.isOpen());
    QVERIFY(rig.data->recordBaseName.isEmpty());
    QVERIFY(rig.data->rawPacketFileName.isEmpty());
    QCOMPARE(int(rig.data->currentData.runFlag), 0);
    rig.data->terminate();
    // The second call finds the run flag down and adds no line to the log.
    QCOMPARE(log.count(), 1);
    QCOMPARE(readAll(base + ".bin").size(), 50 + 16);
    QCOMPARE(readAll(base + ".nmea"), QByteArray("$A*00\r\n"));
    // A record after the end is not written: the run flag is down.
    rig.data->recordPayload(patterned<P_NMEA_PL>(2));
    QCOMPARE(readAll(base + ".bin").size(), 50 + 16);
}

void TstRecording::terminateClosesFilesWhateverTheRunFlag()
{
    Rig rig(odfIMUGAData);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(1));
    QVERIFY(rig.data->recordFile.isOpen());
    // Brings the flag down while the file is still open. Closing must not depend on the flag, but
    // the log line does, so the log stays empty.
    rig.data->currentData.runFlag = 0;
    rig.data->terminate();
    QVERIFY(!rig.data->recordFile.isOpen());
    QVERIFY(rig.data->recordBaseName.isEmpty());
    QCOMPARE(log.count(), 0);
}

// The ADC run: no header, eleven little-endian words per reply, the low 16 bits of each field.
void TstRecording::adcRecords()
{
    Rig rig(odfAHRS_ADC_Data);
    P_Data &d = rig.data->currentData;
    // The order in the file is gyro, accelerometer, magnetometer, zero and slow word. Values wider
    // than 16 bits lose their upper part: 0x12345 becomes 0x2345, stored as 45 23, and 0x7ffe9
    // becomes ffe9, stored as e9 ff.
    const qint32 values[11] = {1, -1, 0x7fff, -32768, 256, 0x12345, 2, 3, 4, -2, 0x7ffe9};
    for (int i = 0; i < 3; ++i) {
        d.rawGyro[i] = values[i];
        d.rawAcc[i] = values[3 + i];
        d.rawMag[i] = values[6 + i];
    }
    d.adcZero = values[9];
    d.slowWordRaw = values[10];
    rig.data->recordAdcData();
    // Changes one word between two calls, so the second record must differ from the first in its
    // first two bytes alone, 02 01.
    d.rawGyro[0] = 0x0102;
    rig.data->recordAdcData();

    const QByteArray first = QByteArray::fromHex("0100" "ffff" "ff7f" "0080" "0001" "4523" "0200" "0300" "0400"
                                                 "feff" "e9ff");
    QByteArray second = first;
    second[0] = 0x02;
    second[1] = 0x01;
    const QString base = rig.data->recordBaseName;
    QCOMPARE(readAll(base + ".dat"), first + second);
    QCOMPARE(readAll(base + ".prm").size(), 3072);
    QVERIFY(!QFileInfo::exists(base + ".bin"));
    QCOMPARE(d.recordsWritten, 2u);
}

void TstRecording::adcRecordLimit()
{
    // The limit is 2 x 2 = 4, counted for ADC replies as for payload records; the last two of the
    // six calls come after the end.
    Rig rig(odfAHRS_ADC_Data, 2, 2);
    for (int i = 0; i < 6; ++i)
        rig.data->recordAdcData();
    QCOMPARE(rig.data->currentData.recordsWritten, 4u);
    QCOMPARE(int(rig.data->currentData.runFlag), 0);
    const QStringList files = filesIn(rig.folder);
    QCOMPARE(files.size(), 2);
    // The base name is already cleared here, so the file is found by its ending. Four replies of
    // 22 bytes make 88.
    QCOMPARE(QFileInfo(rig.folder + files.filter(".dat").value(0)).size(), 4 * 22);
}

// Two recordings of one device in one second: the second gets "-2", a third "-3", and no
// file of the earlier ones is touched.
void TstRecording::sameSecondGetsANewName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("record file there") << QStringList{".bin"} << "-2";
    // The run itself writes no raw file in this format, yet a file with that ending already makes
    // the name count as taken.
    QTest::newRow("only a raw file there") << QStringList{".nmea"} << "-2";
    QTest::newRow("first and second there") << QStringList{".bin", "-2.prm"} << "-3";
}

void TstRecording::sameSecondGetsANewName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, suffix);
    Rig rig(odfIMUGAData);
    // The files to be found must be there before the first record, so the test makes the folder
    // that the recording would otherwise create.
    QDir().mkpath(rig.folder);
    // Both this second and the next, so the test holds across a second boundary.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList stems;
    for (const QDateTime &t : {now, now.addSecs(1)}) {
        const QString stem = rig.folder + "A1234567" + stampOf(t);
        stems << stem;
        for (const QString &end : existing) {
            QFile f(stem + end);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
    }
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(1));
    const QString base = rig.data->recordBaseName;
    // The recording takes its stamp at the first record, which may fall into the second after the
    // reading above, so either stem will do, but with the suffix of the row.
    QVERIFY2(base == stems[0] + suffix || base == stems[1] + suffix, qPrintable(base));
    QCOMPARE(readAll(base + ".bin").size(), 50 + 32);
    for (const QString &stem : stems)
        for (const QString &end : existing)
            QCOMPARE(readAll(stem + end), QByteArray("earlier"));
}

// A device name with separators still names a file in the data folder itself.
void TstRecording::deviceNameIsMadeSafe()
{
    Rig rig(odfIMUGAData);
    // The slash, the colon and the tab each become an underscore. The two dots stay, but without a
    // slash after them they are just part of the file name.
    rig.param.setText(ParamOffset::IDN, 8, QStringLiteral("../x:y\t"));
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(1));
    const QString base = rig.data->recordBaseName;
    QVERIFY2(base.startsWith(rig.folder + ".._x_y_-"), qPrintable(base));
    // absolutePath gives the folder without its closing slash, so one is added for the comparison.
    QCOMPARE(QFileInfo(base + ".bin").absolutePath() + '/', rig.folder);
    QVERIFY(QFileInfo::exists(base + ".bin"));
}

void TstRecording::fileNameSafeText_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plain name") << "A1234567" << "A1234567";
    QTest::newRow("dots and dashes stay") << "NAV.1-b" << "NAV.1-b";
    QTest::newRow("separators") << "a/b\\c" << "a_b_c";
    QTest::newRow("characters Windows refuses") << "<>:\"|?*" << "_______";
    // The tab, character 1 and character 0x7f are replaced one for one, so the length of the name
    // does not change.
    QTest::newRow("control characters") << QString("a\tb") + QChar(1) + QChar(0x7f) << "a_b__";
    QTest::newRow("Latin-1 letters stay") << QString::fromLatin1("M\xfcller") << QString::fromLatin1("M\xfcller");
    QTest::newRow("empty") << "" << "";
}

void TstRecording::fileNameSafeText()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    // The leading colons reach the free function; without them the test method of the same name
    // would hide it.
    QCOMPARE(::fileNameSafeText(in), out);
}

// Save as before a run: the run's own first stop keeps the name, its first record uses it,
// the stop at its end lets the next run make its own.
void TstRecording::chosenNameSurvivesTheInitialStop()
{
    Rig rig(odfIMUGAData);
    const QString chosen = rig.dir.path() + "/chosen";
    rig.data->chooseRecordBaseName(chosen);
    // A start begins by stopping whatever ran before. With the flag down this stop must leave a
    // chosen name alone, or the choice would be lost before the first record.
    rig.data->currentData.runFlag = 0;
    rig.data->terminate();
    QCOMPARE(rig.data->recordBaseName, chosen);

    // The reset before a run must keep the chosen name as well.
    rig.data->resetData();
    rig.data->currentData.runFlag = 1;
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(1));
    QCOMPARE(readAll(chosen + ".bin").size(), 50 + 32);
    QCOMPARE(readAll(chosen + ".prm").size(), 3072);
    rig.data->terminate();
    QVERIFY(rig.data->recordBaseName.isEmpty());

    rig.data->currentData.runFlag = 1;
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(2));
    // The choice holds for one run: the next makes a name in the data folder, and the chosen file
    // keeps its 82 bytes.
    QVERIFY(rig.data->recordBaseName.startsWith(rig.folder));
    QCOMPARE(readAll(chosen + ".bin").size(), 50 + 32);
}

void TstRecording::chosenNameLinkedToAnotherRecording_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("hard");
    QTest::newRow("record file a link to another's") << ".bin" << false;
    QTest::newRow("record file a hard link to another's") << ".bin" << true;
    QTest::newRow("parameter file a link to another's") << ".prm" << false;
    QTest::newRow("parameter file a hard link to another's") << ".prm" << true;
}

// Save as names a file that is another recording under a second name: the new recording
// replaces the name and leaves the other recording's bytes as they were.
void TstRecording::chosenNameLinkedToAnotherRecording()
{
    QFETCH(QString, suffix);
    QFETCH(bool, hard);
    Rig rig(odfIMUGAData);
    const QString other = rig.dir.path() + "/other";
    const QString chosen = rig.dir.path() + "/chosen";
    // Pattern 7 here and pattern 1 in the new recording, so a write that went through the link
    // would show in the other file.
    const QByteArray otherRecord = QByteArray(50, '\0') + bytesOf(patterned<P_IMU_GA_DataPl>(7));
    const QByteArray otherParameters(3072, 'p');
    QVERIFY(testfiles::writeFile(other + ".bin", otherRecord));
    QVERIFY(testfiles::writeFile(other + ".prm", otherParameters));
    // Both names of a hard link share one file, so emptying the chosen one in place would empty
    // the other recording. The name has to get a new file.
    if (hard)
        QVERIFY2(testfiles::hardLink(other + suffix, chosen + suffix), std::strerror(errno));
    else
        QVERIFY(QFile::link(other + suffix, chosen + suffix));

    rig.data->chooseRecordBaseName(chosen);
    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(1));
    rig.data->terminate();

    QCOMPARE(readAll(other + ".bin"), otherRecord);
    QCOMPARE(readAll(other + ".prm"), otherParameters);
    QCOMPARE(readAll(chosen + ".bin"), QByteArray(50, '\0') + bytesOf(patterned<P_IMU_GA_DataPl>(1)));
    QCOMPARE(readAll(chosen + ".prm").size(), 3072);
    QVERIFY(readAll(chosen + ".prm") != otherParameters);
    // A symbolic link must have been replaced by a file of its own; for the hard link rows the
    // contents above are the real check.
    QVERIFY(!QFileInfo(chosen + suffix).isSymLink());
}

// A replay's own name replaces a chosen one and ends with the replay.
void TstRecording::replayNameDoesNotOutliveTheReplay()
{
    Rig rig(odfIMUGAData);
    rig.data->chooseRecordBaseName(rig.dir.path() + "/chosen");
    // The replay sets its name directly over the chosen one, and the stop clears it together with
    // the replay.
    rig.data->recordBaseName = rig.dir.path() + "/run-emul";
    rig.data->currentData.replayFlag = 1;
    rig.data->terminate();
    QVERIFY(rig.data->recordBaseName.isEmpty());
}

// The disk takes part of a packet: the files are cut back to whole packets and records,
// closed, reported once, and the run goes on without another try.
void TstRecording::shortWriteCutsBackToWholeRecords()
{
    Rig rig(odfAHRS_NMEA);
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    const QByteArray sentence(30, 'S');
    // Made before the limit is set, because the parameter file alone needs 3072 bytes.
    rig.step(odfAHRS_NMEA, patterned<P_NMEA_PL>(0), sentence);
    const QString base = rig.data->recordBaseName;
    {
        // Raw file: 30, 60, 90, then the 4th sentence gets 10 of its 30 bytes.
        FileSizeLimit limit(100);
        // The failure comes at i = 3. The later steps must not try again, which would raise the
        // count of reports above one.
        for (int i = 1; i < 8; ++i)
            rig.step(odfAHRS_NMEA, patterned<P_NMEA_PL>(i), sentence);
    }
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QFileInfo(base).fileName() + ".nmea"));
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.at(0).at(0).toString(), failed.at(0).at(0).toString());
    QVERIFY(rig.data->hasRecordingFailed());
    // The 10 bytes of the fourth sentence that did fit are cut off again, from 100 back to 90.
    QCOMPARE(readAll(base + ".nmea"), sentence.repeated(3));
    QByteArray expected(50, '\0');
    // Three records, not four: the raw packet goes first, and its failure stops the payload of
    // that package. The 50 + 3 x 16 = 98 bytes stay under the limit, so the raw file is the one
    // that fails.
    for (int i = 0; i < 3; ++i)
        expected += bytesOf(patterned<P_NMEA_PL>(i));
    QCOMPARE(readAll(base + ".bin"), expected);
    QVERIFY(!rig.data->recordFile.isOpen());
    QVERIFY(!rig.data->rawPacketFile.isOpen());
    QCOMPARE(rig.data->currentData.recordsWritten, 3u);
    // A failed recording does not stop the run; decoding and display can go on without files.
    QCOMPARE(int(rig.data->currentData.runFlag), 1);
    QCOMPARE(filesIn(rig.folder).size(), 3);

    // The end of the run ends the failed state; the next run records again.
    rig.data->terminate();
    QVERIFY(!rig.data->hasRecordingFailed());
    // The second line comes from terminate, after the one for the failure.
    QCOMPARE(log.count(), 2);
}

void TstRecording::shortWriteOfRecordAndAdcFiles_data()
{
    QTest::addColumn<bool>("adc");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("keptSize");
    QTest::addColumn<int>("counted");
    // Record file: header 50 and 32-byte records; 3 whole fit in 160, the 4th gets 14 bytes.
    QTest::newRow("record file") << false << 160 << ".bin" << 50 + 3 * 32 << 3;
    // ADC file: 22-byte records; 3 whole fit in 70, the 4th gets 4 bytes.
    QTest::newRow("ADC file") << true << 70 << ".dat" << 3 * 22 << 3;
}

void TstRecording::shortWriteOfRecordAndAdcFiles()
{
    QFETCH(bool, adc);
    QFETCH(int, limit);
    QFETCH(QString, suffix);
    QFETCH(int, keptSize);
    QFETCH(int, counted);
    Rig rig(odfIMUGAData);
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    auto record = [&](int i) {
        if (adc) {
            // Marks each reply with its number in the first word, so the replies kept can be told
            // apart.
            rig.data->currentData.rawGyro[0] = i;
            rig.data->recordAdcData();
        } else {
            rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
        }
    };
    // Lets the parameter file and the header be written before the limit applies, so the failure
    // falls on a later record.
    record(0);
    const QString base = rig.data->recordBaseName;
    {
        FileSizeLimit sizeLimit{rlim_t(limit)};
        for (int i = 1; i < 6; ++i)
            record(i);
    }
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(suffix));
    const QByteArray kept = readAll(base + suffix);
    QCOMPARE(kept.size(), keptSize);
    // Looks at the third record, the last whole one: at 50 + 2 x 32 = 114 in the record file, or
    // its first byte at 2 x 22 = 44 in the ADC file.
    if (!adc)
        QCOMPARE(kept.mid(50 + 2 * 32, 32), bytesOf(patterned<P_IMU_GA_DataPl>(2)));
    else
        QCOMPARE(int(kept.at(2 * 22)), 2);
    QCOMPARE(int(rig.data->currentData.recordsWritten), counted);
    QCOMPARE(int(rig.data->currentData.runFlag), 1);
}

// A parameter file that cannot be saved leaves no part of itself and no record file.
void TstRecording::parameterFileWholeOrNotAtAll()
{
    Rig rig(odfIMUGAData);
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    {
        // Set before the first record and 72 bytes short of the 3072, so saving the parameter file
        // itself must fail.
        FileSizeLimit limit(3000);
        for (int i = 0; i < 4; ++i)
            rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
    }
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(".prm"));
    // The listing includes hidden files, so neither a half-written file nor a temporary one may
    // remain. The data folder itself has been made.
    QCOMPARE(filesIn(rig.folder), QStringList());
    QCOMPARE(rig.data->currentData.recordsWritten, 0u);
    QCOMPARE(int(rig.data->currentData.runFlag), 1);
}

void TstRecording::failedOpen_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("data folder cannot be made") << "folder";
    QTest::newRow("record file name taken by a folder") << "record";
    QTest::newRow("record file name taken by a pipe") << "pipe";
    QTest::newRow("chosen folder missing twice over") << "chosen";
}

void TstRecording::failedOpen()
{
    QFETCH(QString, what);
    Rig rig(odfIMUGAData);
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    QSignalSpy log(rig.data.get(), &PData::debugLogLine);
    QString mention;
    if (what == "folder") {
        QFile plain(rig.dir.path() + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A plain file stands where a folder would be needed, so creating the path below it fails.
        rig.data->setDataFolder(rig.dir.path() + "/plain/data/");
        mention = "plain";
    } else if (what == "record") {
        rig.data->chooseRecordBaseName(rig.dir.path() + "/c");
        // The parameter file can still be saved here; it is the record file whose name is taken.
        QVERIFY(QDir().mkpath(rig.dir.path() + "/c.bin"));
        mention = "c.bin is a folder";
    } else if (what == "pipe") {
        // Opened for writing, a pipe would wait for a reader that never comes.
        rig.data->chooseRecordBaseName(rig.dir.path() + "/c");
        QCOMPARE(::mkfifo(QFile::encodeName(rig.dir.path() + "/c.bin").constData(), 0600), 0);
        mention = "c.bin is not a plain file";
    } else {
        // Two levels are missing. The message names the parameter file, because that is the first
        // file a recording creates.
        rig.data->chooseRecordBaseName(rig.dir.path() + "/no/such/c");
        mention = "c.prm";
    }
    // Three records but one report: after the first failure no further attempt is made in this
    // run.
    for (int i = 0; i < 3; ++i)
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().contains(mention), qPrintable(failed.at(0).at(0).toString()));
    QCOMPARE(log.count(), 1);
    QCOMPARE(rig.data->currentData.recordsWritten, 0u);
    QCOMPARE(int(rig.data->currentData.runFlag), 1);
    QVERIFY(!rig.data->recordFile.isOpen());
}

// A disk that has room for the parameter file and not a byte more: the header cannot be
// written, the record file is left empty.
void TstRecording::failingDeviceCutsBackTheHeader()
{
    Rig rig(odfIMUGAData);
    const QString disk = rig.dir.path() + "/disk";
    QVERIFY(QDir().mkpath(disk));
    testmounts::Mount mount;
    // One page: the 3072 bytes of the parameter file take it.
    if (!mount.smallFileSystem(disk, 4096))
        QSKIP(qPrintable(mount.error()));
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);
    const QString chosen = disk + "/full";
    rig.data->chooseRecordBaseName(chosen);
    // The parameter file is written first and takes the one page, so the header of the record file
    // is the first write to find no room.
    for (int i = 0; i < 3; ++i)
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
    QCOMPARE(failed.count(), 1);
    const QString message = failed.at(0).at(0).toString();
    // The text of the system's error must reach the user, not just the name of the file.
    QVERIFY2(message.contains("full.bin") && message.contains("No space left on device"), qPrintable(message));
    QCOMPARE(readAll(chosen + ".prm").size(), 3072);
    QCOMPARE(QFileInfo(chosen + ".bin").size(), qint64(0));
    QCOMPARE(rig.data->currentData.recordsWritten, 0u);
    QVERIFY(!rig.data->recordFile.isOpen());
}

void TstRecording::recordAgainAfterTheDiskFilled_data()
{
    QTest::addColumn<bool>("roomFreed");
    QTest::newRow("room freed") << true;
    QTest::newRow("disk still full") << false;
}

// Write pressed again in the same run after the disk filled: with room freed, a new recording
// in files of a new name, the stopped one's files left as they were; with the disk still full,
// the failure is told again and nothing of a new file is left.
void TstRecording::recordAgainAfterTheDiskFilled()
{
    QFETCH(bool, roomFreed);
    Rig rig(odfIMUGAData);
    const QString disk = rig.dir.path() + "/disk/";
    QVERIFY(QDir().mkpath(disk));
    testmounts::Mount mount;
    if (!mount.smallFileSystem(disk, 64 * 1024))
        QSKIP(qPrintable(mount.error()));
    // Two pages left: one for the parameter file, one for the header and 126 records of 32 bytes.
    const QString filler = disk + "filler";
    QVERIFY(testmounts::fillUp(filler));
    // Filling the disk first and then giving two pages back makes the free space exact, whatever
    // the file system itself uses.
    QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - 2 * 4096));
    rig.data->setDataFolder(disk);
    QSignalSpy failed(rig.data.get(), &PData::recordingFailed);

    rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(0));
    const QString first = rig.data->recordBaseName;
    // Asked while the recording goes on, nothing changes: the same files go on.
    rig.data->restartFailedRecording();
    QCOMPARE(rig.data->recordBaseName, first);
    QVERIFY(rig.data->recordFile.isOpen());
    // Stops at the first failure; the bound of 200 ends the loop if none comes.
    for (int i = 1; i < 200 && failed.isEmpty(); ++i)
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(i));
    QCOMPARE(failed.count(), 1);
    QVERIFY(rig.data->hasRecordingFailed());
    const QByteArray kept = readAll(first + ".bin");
    // A page has 4096 bytes: after the header of 50 there is room for 126 records, 50 + 126 x 32 =
    // 4082, and the 127th does not fit.
    QCOMPARE(kept.size(), 50 + 126 * 32);

    if (roomFreed)
        QVERIFY(QFile::remove(filler));
    // Clears the failed state, so the next record starts a new recording.
    rig.data->restartFailedRecording();
    QVERIFY(!rig.data->hasRecordingFailed());
    for (int i = 0; i < 3; ++i)
        rig.step(odfIMUGAData, patterned<P_IMU_GA_DataPl>(300 + i));
    QCOMPARE(readAll(first + ".bin"), kept);
    const QString second = rig.data->recordBaseName;
    if (roomFreed) {
        QCOMPARE(failed.count(), 1);
        // The first recording's files still exist, so even within the same second the second one
        // has to take another name.
        QVERIFY2(second != first && second.startsWith(disk), qPrintable(second));
        QCOMPARE(QFileInfo(second + ".prm").size(), qint64(3072));
        QByteArray expected(50, '\0');
        for (int i = 0; i < 3; ++i)
            expected += bytesOf(patterned<P_IMU_GA_DataPl>(300 + i));
        QCOMPARE(readAll(second + ".bin"), expected);
        // The new recording's writing time and record time count from its own first record.
        QCOMPARE(rig.data->currentData.recordsWritten, 3u);
    } else {
        // The restart allows one new attempt. It fails like the first and is reported again, and
        // the two later steps add nothing.
        QCOMPARE(failed.count(), 2);
        QVERIFY2(failed.at(1).at(0).toString().contains("No space left on device"),
                 qPrintable(failed.at(1).at(0).toString()));
        QVERIFY(rig.data->hasRecordingFailed());
        // The count started again with the new attempt, so the 126 records of the first recording
        // are no longer in it.
        QCOMPARE(rig.data->currentData.recordsWritten, 0u);
        QStringList left = filesIn(disk);
        left.removeAll("filler");
        QCOMPARE(left, (QStringList{QFileInfo(first).fileName() + ".bin", QFileInfo(first).fileName() + ".prm"}));
    }
}

void TstRecording::filePaths_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("withoutSuffix");
    QTest::newRow("last suffix goes") << "/data/run-1.bin" << "/data/run-1";
    QTest::newRow("only the last suffix") << "/data/a.b.c" << "/data/a.b";
    QTest::newRow("no suffix") << "/data/run" << "/data/run";
    // A relative path comes back absolute, resolved against the current folder, here by way of
    // "/a/b.c".
    QTest::newRow("relative") << "a/b.c.d" << QDir::currentPath() + "/a/b.c";
}

void TstRecording::filePaths()
{
    QFETCH(QString, in);
    QFETCH(QString, withoutSuffix);
    QCOMPARE(filePathWithoutSuffix(in), withoutSuffix);
    // The parameter file is found by the same rule: the last suffix goes and .prm takes its place.
    QCOMPARE(paramFilePath(in), withoutSuffix + ".prm");
}

// The file beside a data file, found in any case of its suffix; the folder listed once for many
// files answers as the one-file rule does.
void TstRecording::fileBesideInAnyCase_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("found");
    // The suffix looked for first follows the case of the data file's own: BIN asks for PRM, bin
    // for prm.
    QTest::newRow("own case") << QStringList{"RUN.PRM"} << "RUN.BIN" << "RUN.PRM";
    QTest::newRow("lower beside capitals") << QStringList{"RUN.prm"} << "RUN.BIN" << "RUN.prm";
    QTest::newRow("mixed") << QStringList{"run.PrM"} << "run.bin" << "run.PrM";
    // With both spellings there, the one in the data file's case wins, whatever the order of the
    // listing.
    QTest::newRow("own case of two") << QStringList{"run.PRM", "run.prm"} << "run.bin" << "run.prm";
    QTest::newRow("own case of two, capitals") << QStringList{"run.PRM", "run.prm"} << "run.BIN" << "run.PRM";
    // With no match the answer is still a path, in the data file's case, to a file that does not
    // exist. A caller has to check for it.
    QTest::newRow("none: the own case") << QStringList{"other.prm"} << "RUN.BIN" << "RUN.PRM";
    // Only the suffix may differ in case. Run.prm does not belong to run.bin, so the answer is the
    // missing run.prm.
    QTest::newRow("another name's case is another file") << QStringList{"Run.prm"} << "run.bin" << "run.prm";
}

void TstRecording::fileBesideInAnyCase()
{
    QFETCH(QStringList, present);
    QFETCH(QString, data);
    QFETCH(QString, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &name : present) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString dataFile = dir.filePath(data);
    QCOMPARE(fileBeside(dataFile, QLatin1String("prm")), dir.filePath(found));
    // Lists a folder once and answers from that list, so the files must be there before the first
    // question.
    FolderNames folders;
    QCOMPARE(folders.fileBeside(dataFile, QLatin1String("prm")), dir.filePath(found));
    // Asks for a suffix that no row creates, so both ways must agree on the answer for a missing
    // file too, here from the list already read.
    QCOMPARE(folders.fileBeside(dataFile, QLatin1String("rpm")), fileBeside(dataFile, QLatin1String("rpm")));
}

QTEST_GUILESS_MAIN(TstRecording)
#include "tst_recording.moc"
