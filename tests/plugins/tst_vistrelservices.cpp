/*
 * Checks the plug-in side's serial exchanges, its parameter record and its conversion helpers with
 * Qt Test. Where a device takes part, the case starts its own test device, gives it data or
 * faults, calls a service on the device's port, then compares the return code (0 done, 1 failed),
 * the try counter and the device's own log of commands. The record cases fill a TPrmData by hand,
 * derive its sensor matrices and hold them, or a file made from the record, against values worked
 * out here. The pause and wait limits outlive a case, so init and cleanup set them around each
 * one.
 */
#include "plugins/common/tvistrelcom.h"
#include "plugins/common/vistrelservices.h"

#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/testdevice/testdevicehost.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>

// The request/reply services against the test device on a pseudo-terminal, the records
// against the main program's parameter image, and the small text, folder and date routines.

namespace {

constexpr quint32 kBaud = 115200; // the test device's line rate code 7

// A block with calibration matrices whose sensor matrices are worked by hand below.
void fillCalibration(TKRYParamPayload &b)
{
    // The off-diagonal 2 tells column scaling from row scaling: K_cp x diag(1, 2, 4) turns it into
    // 4, while scaling the rows would leave it 2. A symmetric or diagonal matrix alone could hide
    // such a mix-up.
    const float k[3][3] = {{1, 2, 0}, {0, 1, 0}, {0, 0, 1}};
    const float kScale[3] = {1, 2, 4};
    const float r[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 2}};
    const float rScale[3] = {1, 1, 1};
    const float m[3][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    const float mScale[3] = {0.5f, 0.25f, 1};
    // Only these six fields are written, so a caller that compares whole records has to clear the
    // block first. The copies go through memcpy because the record is packed and its floats may
    // not be aligned.
    std::memcpy(b.K_cp, k, sizeof k);
    std::memcpy(b.K_cm0, kScale, sizeof kScale);
    std::memcpy(b.R_cp, r, sizeof r);
    std::memcpy(b.R_cm0, rScale, sizeof rScale);
    std::memcpy(b.M_cp, m, sizeof m);
    std::memcpy(b.M_cm0, mScale, sizeof mScale);
}

// K_cp x diag(K_cm0) = [[1,4,0],[0,2,0],[0,0,4]]; its inverse [[1,-2,0],[0,0.5,0],[0,0,0.25]].
const double kQc[3][3] = {{9.8106, -19.6212, 0}, {0, 4.9053, 0}, {0, 0, 2.45265}};
// R_cp is its own inverse but for the last diagonal element; scaled by pi/180.
const double kNc[3][3] = {{0, 0.017453292519943295, 0}, {0.017453292519943295, 0, 0}, {0, 0, 0.008726646259971648}};
// M_cp x diag(M_cm0) = diag(1, 0.5, 2).
const double kMc[3][3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 0.5}};

// The record is packed: its matrices are read by copy, never through a float pointer.
bool sameMatrix(const void *field, const double want[3][3])
{
    float got[3][3];
    std::memcpy(got, field, sizeof got);
    // The tolerance is 1e-6 absolute for wanted values up to 1 and relative above: -19.6212 may be
    // off by about 2e-5, ten times the spacing of single floats there, while 0.0087 may be off by
    // 1e-6. A zero matches with either sign.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(double(got[i][j]) - want[i][j]) > 1e-6 * std::max(1.0, std::fabs(want[i][j])))
                return false;
    return true;
}

// Writes 36 bytes, so the field must be a whole 3 x 3 matrix of floats. The cases use it to mark a
// matrix with a value no calculation here yields, or to make one singular with 0.
void fillMatrix(void *field, float v)
{
    const float m[9] = {v, v, v, v, v, v, v, v, v};
    std::memcpy(field, m, sizeof m);
}

// Copies n bytes out of the record, zero bytes included because the length is given. The copy lets
// a case compare whole records with QCOMPARE and keep a "before" picture that later writes to the
// record do not touch.
QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

QByteArray patternBlock()
{
    // 251 is prime, so the values run through 0 to 250 before they repeat: 7, 38, 69 and so on.
    // The period fits no power of two, so a reply that is shifted, or has a 256-byte piece dropped
    // or doubled, differs from the block.
    QByteArray block(kKRYParamPayloadSize, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 31 + 7) % 251);
    return block;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, and a slot named with _data
// supplies the rows for the one without it. init and cleanup run around each row, not just around
// each slot. A failing QVERIFY or QCOMPARE returns from its slot at once, so whatever must be
// undone belongs in a destructor, a scope guard or cleanup.
class TstVistrelServices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsReturnTheDevicesData();
    void writeLoadsTheBlock();
    void silentDevice_data();
    void silentDevice();
    void exchangeEndsAtItsThreadsStop_data();
    void exchangeEndsAtItsThreadsStop();
    void wrongSumIsNotRetried_data();
    void wrongSumIsNotRetried();
    void acknowledgementMustEchoTheSum();
    void portThatDoesNotOpen();
    void combinedReadKeepsInfoOnItsFailure();
    void boundedReadWaitsWhatItIsGiven_data();
    void boundedReadWaitsWhatItIsGiven();
    void replyAmongOtherFrames_data();
    void replyAmongOtherFrames();

    void blockFieldsMatchTheMainProgram();
    void prmFileIsTheMainProgramsImage();
    void sensorMatrices();
    void sensorMatricesStopAtASingularMatrix_data();
    void sensorMatricesStopAtASingularMatrix();

    void hostFolder_data();
    void hostFolder();
    void delimitedField_data();
    void delimitedField();
    void splitToStringList_data();
    void splitToStringList();
    void wordToBitString_data();
    void wordToBitString();
    void decimalYearToDate_data();
    void decimalYearToDate();
    void dateToDecimalYear_data();
    void dateToDecimalYear();
    void dataFrame();
};

void TstVistrelServices::init()
{
    // The exchanges' 100 ms pauses, in every case but the one that times them.
    SetPauseLimit(5);
}

void TstVistrelServices::cleanup()
{
    // Cleanup also runs after a failed row, so silentDevice's short wait cannot leak into the next
    // case. Zero lifts both limits: the link's own wait and the full 100 ms pauses apply again.
    TVistrelCOM::SetWaitTimeLimit(0);
    SetPauseLimit(0);
}

void TstVistrelServices::readsReturnTheDevicesData()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    const QByteArray block = patternBlock();
    // 166 bytes is the size of the device information record. The repeating alphabet makes a
    // shifted or shortened copy visible.
    QByteArray info(166, '\0');
    for (int i = 0; i < info.size(); ++i)
        info[i] = char('A' + i % 26);
    device.configure([&](TestDeviceEngine &e) {
        e.setBlock(block);
        e.setDeviceInfo(info);
        // Leading and trailing blanks and control characters are not part of the version.
        e.setFirmwareText(QByteArray(" \t FW 2.4.1 test \r\n"));
    });
    const QString port = device.slaveName();

    TKRYParamPayload got;
    quint8 tries = 0;
    // 100 ms before the request and 100 ms after its reply.
    SetPauseLimit(0);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ReadPrmData(port, kBaud, got, &tries), 0);
    // The lower bound is the sum of the two pauses, the upper one is only a loose guard against a
    // read that hangs. This needs the pause limit lifted; at init's 5 ms the read could finish far
    // below 200 ms.
    QVERIFY2(clock.elapsed() >= 200 && clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    SetPauseLimit(5);
    QCOMPARE(tries, quint8(1));
    QCOMPARE(bytesOf(&got, sizeof got), block);

    TDevInfoPayload gotInfo;
    // The counter is optional. Without one the exchange has a single try, as silentDevice shows.
    QCOMPARE(ReadDevInfo(port, kBaud, gotInfo, nullptr), 0);
    QCOMPARE(bytesOf(&gotInfo, sizeof gotInfo), info);

    // The old text must be replaced, not kept or added to, so the variable starts with something
    // the device never sends.
    QString version = QStringLiteral("stale");
    QCOMPARE(ReadFirmwareVersion(port, kBaud, version, &tries), 0);
    QCOMPARE(version, QStringLiteral("FW 2.4.1 test"));

    // The stop command precedes every request.
    const QList<quint8> expected = {0xFE, 0x0B, 0xFE, 0x12, 0xFE, 0x1F};
    QCOMPARE(device.commands(), expected);
    QCOMPARE(device.snapshot().badSums, 0);
}

void TstVistrelServices::writeLoadsTheBlock()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    // The block is copied over the cleared record, so Params holds the pattern while the fields
    // behind it are known zeros until N_c is marked below.
    const QByteArray block = patternBlock();
    std::memcpy(&prm.Params, block.constData(), sizeof prm.Params);
    // Only the block goes to the device, not the matrices beside it.
    fillMatrix(prm.N_c, 3.0f);
    quint8 tries = 0;
    QCOMPARE(WritePrmData(device.slaveName(), kBaud, prm, &tries), 0);
    QCOMPARE(tries, quint8(1));
    // The device acknowledges before its state is published.
    QVERIFY(device.waitFor([&](const TestDeviceSnapshot &s) { return s.block == block; }, 5000));
    const QList<quint8> expected = {0xFE, 0x0E};
    QCOMPARE(device.commands(), expected);
    QCOMPARE(device.snapshot().badSums, 0);
}

// Crosses the three reads and the write with both ways of calling: a counter opens ten tries, a
// null pointer leaves one. The row names carry the command code in hexadecimal, for instance "b
// ten tries".
void TstVistrelServices::silentDevice_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("withCounter");
    for (int code : {0x0B, 0x12, 0x1F, 0x0E}) {
        const QByteArray name = QByteArray::number(code, 16);
        QTest::newRow((name + " ten tries").constData()) << code << true;
        QTest::newRow((name + " one try").constData()) << code << false;
    }
}

void TstVistrelServices::silentDevice()
{
    QFETCH(int, code);
    QFETCH(bool, withCounter);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    // A count of -1 keeps the fault in force for every matching command. With the default count
    // the fault would be spent on the first one, as combinedReadKeepsInfoOnItsFailure uses it, and
    // the second try would succeed.
    device.addFault(TestDeviceFault::forCode(quint8(code), TestDeviceFault::Action::Silence, -1));
    // No answer can come late from a silent device: every try costs its settling pause and
    // this wait, which still bounds each write of the block.
    TVistrelCOM::SetWaitTimeLimit(60);
    const QString port = device.slaveName();

    quint8 tries = 0;
    quint8 *counter = withCounter ? &tries : nullptr;
    TKRYParamPayload block;
    // The fills are patterns the services must leave alone on failure; zeros could not be told
    // from a record that was cleared.
    std::memset(&block, 0x5A, sizeof block);
    const QByteArray before = bytesOf(&block, sizeof block);
    TDevInfoPayload info;
    std::memset(&info, 0x5A, sizeof info);
    QString version = QStringLiteral("stale");
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    // -1 is neither of the services' results, so a code missing from the switch fails the
    // comparison instead of passing for a failed exchange.
    int result = -1;
    switch (code) {
    case 0x0B: result = ReadPrmData(port, kBaud, block, counter); break;
    case 0x12: result = ReadDevInfo(port, kBaud, info, counter); break;
    case 0x1F: result = ReadFirmwareVersion(port, kBaud, version, counter); break;
    case 0x0E: result = WritePrmData(port, kBaud, prm, counter); break;
    }
    QCOMPARE(result, 1);
    const int expectedTries = withCounter ? 10 : 1;
    if (withCounter)
        QCOMPARE(int(tries), 10);
    // The service can give up before the device has logged the last request, so the case first
    // waits for the expected number. The exact counts after it then catch a try too many, and show
    // that the stop command 0xFE is sent again before each try.
    QVERIFY(device.waitForCommand(code, 5000, expectedTries));
    QCOMPARE(device.count(code), expectedTries);
    QCOMPARE(device.count(0xFE), expectedTries);
    // Nothing is handed back.
    QCOMPARE(bytesOf(&block, sizeof block), before);
    // The first byte stands for the whole information record here.
    QCOMPARE(info.ID_sn[0], char(0x5A));
    // Unlike the two records, the version text is emptied by a failed read. The condition bites
    // only for 0x1F; with the other codes the text was never handed to a service and stays
    // "stale".
    QVERIFY(code != 0x1F || version.isEmpty());
}

void TstVistrelServices::exchangeEndsAtItsThreadsStop_data()
{
    QTest::addColumn<int>("code");
    for (int code : {0x0B, 0x12, 0x1F, 0x0E})
        QTest::newRow(QByteArray::number(code, 16).constData()) << code;
}

void TstVistrelServices::exchangeEndsAtItsThreadsStop()
{
    // A window reads on a worker and stops it when it closes: the exchange gives up its wait
    // and its tries at once, where a silent device would hold it ten times the link's 3 s.
    QFETCH(int, code);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    device.addFault(TestDeviceFault::forCode(quint8(code), TestDeviceFault::Action::Silence, -1));
    // The full pauses are restored, so the time measured below is what a real caller would see
    // after the stop.
    SetPauseLimit(0);
    const QString port = device.slaveName();
    // Written on the worker and read on this thread, hence atomic. The value stays -1 if the
    // exchange never returned.
    std::atomic<int> result{-1};
    // The lambda captures by reference, so code, port and result must outlive the thread. They are
    // declared before the guard below, which waits for the worker before any of them is destroyed.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        quint8 tries = 0;
        TKRYParamPayload block;
        TDevInfoPayload info;
        QString version;
        TPrmData prm;
        std::memset(&prm, 0, sizeof prm);
        switch (code) {
        case 0x0B: result = ReadPrmData(port, kBaud, block, &tries); break;
        case 0x12: result = ReadDevInfo(port, kBaud, info, &tries); break;
        case 0x1F: result = ReadFirmwareVersion(port, kBaud, version, &tries); break;
        case 0x0E: result = WritePrmData(port, kBaud, prm, &tries); break;
        }
    }));
    // A failing case still leaves no thread behind it.
    const auto finish = qScopeGuard([&] {
        worker->requestInterruption();
        worker->wait();
    });
    worker->start();
    // The stop has to arrive while the exchange is waiting for its reply. Asking for it before the
    // first request was seen would test an exchange that had hardly begun.
    QVERIFY(device.waitForCommand(code, 10000, 1));
    QElapsedTimer stopped;
    stopped.start();
    worker->requestInterruption();
    QVERIFY(worker->wait(10000));
    // 500 ms leaves room for a pause and a slow scheduler, yet is far below the 3 s of one full
    // wait, so an exchange that sat out its wait would fail here.
    QVERIFY2(stopped.elapsed() < 500, qPrintable(QString::number(stopped.elapsed())));
    QCOMPARE(result.load(), 1);
    // An interrupted try is not followed by another one, although the counter would allow ten.
    QCOMPARE(device.count(code), 1);
}

// Only the reads are listed, since their replies carry a payload with a sum. The write's reply is
// an acknowledgement and has its own case below.
void TstVistrelServices::wrongSumIsNotRetried_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("block") << 0x0B;
    QTest::newRow("device information") << 0x12;
    QTest::newRow("firmware") << 0x1F;
}

void TstVistrelServices::wrongSumIsNotRetried()
{
    QFETCH(int, code);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    device.addFault(TestDeviceFault::forCode(quint8(code), TestDeviceFault::Action::GarbledSum, -1));
    const QString port = device.slaveName();
    quint8 tries = 0;
    TKRYParamPayload block;
    TDevInfoPayload info;
    QString version;
    int result = -1;
    switch (code) {
    case 0x0B: result = ReadPrmData(port, kBaud, block, &tries); break;
    case 0x12: result = ReadDevInfo(port, kBaud, info, &tries); break;
    case 0x1F: result = ReadFirmwareVersion(port, kBaud, version, &tries); break;
    }
    QCOMPARE(result, 1);
    // Passing a counter opens ten tries, and the fault would spoil each of them. One try means
    // that an answer with a bad sum ends the exchange at once; tries are repeated only when no
    // answer comes.
    QCOMPARE(int(tries), 1);
    QCOMPARE(device.count(code), 1);
    // It has weight in the firmware row, where it shows that text with a bad sum is not handed
    // out. In the other rows the string is simply never used.
    QVERIFY(version.isEmpty());
}

void TstVistrelServices::acknowledgementMustEchoTheSum()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    // The device does answer, but with a word other than the one expected. The write must report
    // failure although something came back, and, as with a wrong sum, must not send the block
    // again.
    device.addFault(TestDeviceFault::forCode(0x0E, TestDeviceFault::Action::WrongWord, -1));
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    quint8 tries = 0;
    QCOMPARE(WritePrmData(device.slaveName(), kBaud, prm, &tries), 1);
    QCOMPARE(int(tries), 1);
    QCOMPARE(device.count(0x0E), 1);
}

void TstVistrelServices::portThatDoesNotOpen()
{
    const QString port = QStringLiteral("/nonexistent/ttyX");
    quint8 tries = 0;
    TKRYParamPayload block;
    std::memset(&block, 0x33, sizeof block);
    QCOMPARE(ReadPrmData(port, kBaud, block, &tries), 1);
    // A try counts only once the port is open, so the counter stays 0 here, while a silent device
    // brings it to 10.
    QCOMPARE(int(tries), 0);
    // Period is two bytes wide, so the untouched 0x33 fill reads as 0x3333. This shows that a
    // failed open leaves the caller's block alone.
    QCOMPARE(int(block.Period), 0x3333);
    TDevInfoPayload info;
    QCOMPARE(ReadDevInfo(port, kBaud, info, &tries), 1);
    QString version = QStringLiteral("stale");
    QCOMPARE(ReadFirmwareVersion(port, kBaud, version, &tries), 1);
    QVERIFY(version.isEmpty());
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    QCOMPARE(WritePrmData(port, kBaud, prm, &tries), 1);
    QVERIFY(!ReadPrmDataAndDevInfo(port, kBaud, prm));
    QCOMPARE(int(tries), 0);
}

void TstVistrelServices::combinedReadKeepsInfoOnItsFailure()
{
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    TKRYParamPayload block;
    std::memset(&block, 0, sizeof block);
    fillCalibration(block);
    device.configure([&](TestDeviceEngine &e) { e.setBlock(bytesOf(&block, sizeof block)); });
    // No count is given, so the fault hits the first information request only and the second
    // combined read below goes through.
    device.addFault(TestDeviceFault::forCode(0x12, TestDeviceFault::Action::GarbledSum));
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    // The fill stands for information held from an earlier read. The combined read still returns
    // true when only this part fails, and must keep the old bytes rather than clear them or store
    // the garbled ones.
    std::memset(&prm.DeviceInfo, 'k', sizeof prm.DeviceInfo);
    QVERIFY(ReadPrmDataAndDevInfo(device.slaveName(), kBaud, prm));
    QCOMPARE(bytesOf(&prm.DeviceInfo, sizeof prm.DeviceInfo), QByteArray(166, 'k'));
    QCOMPARE(bytesOf(&prm.Params, sizeof prm.Params), bytesOf(&block, sizeof block));
    // The combined read also derives the three matrices from the block it has just received; the
    // record held zeros there before the call.
    QVERIFY(sameMatrix(prm.Q_c, kQc));
    QVERIFY(sameMatrix(prm.N_c, kNc));
    QVERIFY(sameMatrix(prm.M_c, kMc));

    // Now the information comes through too.
    QVERIFY(ReadPrmDataAndDevInfo(device.slaveName(), kBaud, prm));
    QCOMPARE(bytesOf(&prm.DeviceInfo, sizeof prm.DeviceInfo), TestDeviceEngine::defaultDeviceInfo());
}

// One wait on each side of the link's 3 s: the short row fails if the link's wait is used instead,
// the long row fails if the link's wait cuts the given one off.
void TstVistrelServices::boundedReadWaitsWhatItIsGiven_data()
{
    QTest::addColumn<int>("waitMs");
    // The link's own wait at 115200 baud is 3 s.
    QTest::newRow("shorter than the link's") << 1000;
    QTest::newRow("longer than the link's") << 4000;
}

void TstVistrelServices::boundedReadWaitsWhatItIsGiven()
{
    // A window tells its operator how long it waits for a silent device: the read waits that,
    // not the link's own wait, whichever is the longer.
    QFETCH(int, waitMs);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    device.addFault(TestDeviceFault::forCode(0x0B, TestDeviceFault::Action::Silence, -1));
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!ReadPrmDataAndDevInfoWithin(device.slaveName(), kBaud, prm, waitMs));
    // Taken before the checks below, so that waiting for the device's log does not count as time
    // spent in the read.
    const qint64 waited = clock.elapsed();
    // The wait itself lies inside the clock's span; a loaded machine may add to it, not the
    // link's 3 s to the shorter one.
    QVERIFY2(waited >= waitMs && waited < waitMs + 1900, qPrintable(QString::number(waited)));
    QVERIFY(device.waitForCommand(0x0B, 5000, 1));
    // One try only: a second would double the time the operator was told.
    QCOMPARE(device.count(0x0B), 1);
}

// The reply is the device's frame of its size, whatever else the line carries: the host's own
// frames sent back by an echoing line, a device's data packages before it (its stop taking effect
// late) and right behind it. Each exchange is done on its first try.
void TstVistrelServices::replyAmongOtherFrames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("format"); // streamed from the port's opening; -1: none
    QTest::addColumn<QStringList>("faults");
    // These strings are in the notation TestDeviceFault::parse reads, with the command first and
    // the action after the colon. "always" keeps a fault in force for the whole exchange.
    const QStringList echo{"any:echo*always"};
    const QStringList late{"0xfe:linger=40*always"};
    QTest::newRow("block, echoing line") << 0x0B << -1 << echo;
    QTest::newRow("device information, echoing line") << 0x12 << -1 << echo;
    QTest::newRow("firmware, echoing line") << 0x1F << -1 << echo;
    QTest::newRow("block write, echoing line") << 0x0E << -1 << echo;
    QTest::newRow("block, the stop taking effect late") << 0x0B << 0 << late;
    // The plus binds before the stream operators, so this row carries two faults: the late stop
    // and the held block reply.
    QTest::newRow("block, a data package right behind it") << 0x0B << 0 << late + QStringList{"0x0b:hold"};
    QTest::newRow("firmware, the stop taking effect late") << 0x1F << 41 << late;
    QTest::newRow("block write, the stop taking effect late") << 0x0E << 15 << late;
}

void TstVistrelServices::replyAmongOtherFrames()
{
    QFETCH(int, code);
    QFETCH(int, format);
    QFETCH(QStringList, faults);
    TestDeviceHost device(TestDeviceHost::Transport::Pty);
    QVERIFY2(device.start(), qPrintable(device.errorString()));
    const QByteArray block = patternBlock();
    device.configure([&](TestDeviceEngine &e) {
        e.setBlock(block);
        e.setFirmwareText(QByteArray("FW 2.4.1 test"));
        // Format 0 is a real stream format, so only a negative value can mean that nothing is
        // streamed.
        if (format >= 0)
            e.setAutoStart(format);
    });
    for (const QString &text : std::as_const(faults)) {
        TestDeviceFault f;
        QString error;
        // A mistyped fault text fails the row with the parser's message. Were it ignored, the row
        // would run against a faultless device and prove nothing.
        QVERIFY2(TestDeviceFault::parse(text, &f, &error), qPrintable(error));
        device.addFault(f);
    }
    const QString port = device.slaveName();
    quint8 tries = 0;
    switch (code) {
    case 0x0B: {
        TKRYParamPayload got;
        QCOMPARE(ReadPrmData(port, kBaud, got, &tries), 0);
        QCOMPARE(bytesOf(&got, sizeof got), block);
        break;
    }
    case 0x12: {
        TDevInfoPayload info;
        QCOMPARE(ReadDevInfo(port, kBaud, info, &tries), 0);
        // The information was not set in configure above, so the device answers with its default,
        // which begins with this text.
        QVERIFY(bytesOf(&info, sizeof info).startsWith("TESTDEV1"));
        break;
    }
    case 0x1F: {
        QString version;
        QCOMPARE(ReadFirmwareVersion(port, kBaud, version, &tries), 0);
        QCOMPARE(version, QStringLiteral("FW 2.4.1 test"));
        break;
    }
    case 0x0E: {
        TPrmData prm;
        std::memset(&prm, 0, sizeof prm);
        std::memcpy(&prm.Params, block.constData(), sizeof prm.Params);
        QCOMPARE(WritePrmData(port, kBaud, prm, &tries), 0);
        QVERIFY(device.waitFor([&](const TestDeviceSnapshot &s) { return s.block == block; }, 5000));
        break;
    }
    }
    // The counter would permit ten tries, so without this check an exchange that stumbled over a
    // foreign frame and succeeded on a repeat would look just as good.
    QCOMPARE(int(tries), 1);
}

// Holds the plug-ins' packed block against the main program's field table, which describes the
// same bytes by name, offset and size. A field added, moved or resized on one side alone shows up
// here before it can garble a file or a device.
void TstVistrelServices::blockFieldsMatchTheMainProgram()
{
    struct Named { const char *name; size_t offset; size_t size; };
// Turns a member into its name, offset and size, so the text looked up in the table cannot drift
// from the member measured. The two pairs written out by hand are those whose names differ: f_out
// is Period here and t_ia is ptnv.
#define FIELD(f) {#f, offsetof(TKRYParamPayload, f), sizeof(TKRYParamPayload::f)}
    // The plug-ins' names where the main program's table names the same bytes otherwise.
    const Named named[] = {
        FIELD(T_Nominal_0), {"f_out", offsetof(TKRYParamPayload, Period), 2},
        {"t_ia", offsetof(TKRYParamPayload, ptnv), 2}, FIELD(R_cp), FIELD(K_cp), FIELD(M_cp),
        FIELD(Latitude), FIELD(K_cm0), FIELD(R_cm0), FIELD(T_Nominal_1_8), FIELD(M_cm0), FIELD(Mdec),
        FIELD(Longitude), FIELD(Altitude), FIELD(AlAngles), FIELD(Mdec_date), FIELD(Device_Name),
        FIELD(ThermoCompType), FIELD(InitAlign_block_type), FIELD(Ext_MC), FIELD(IDN),
    };
#undef FIELD
    // The table is kept in a local because find returns a pointer to a field; it has to live as
    // long as those pointers are used.
    const ParamFieldTable table = deviceBlockFields();
    for (const Named &n : named) {
        const ParamField *f = table.find(n.name);
        // A null pointer means the table has no field of that name. The check must come before the
        // pointer is used, and its message names the field.
        QVERIFY2(f, n.name);
        QCOMPARE(size_t(f->offset), n.offset);
        QCOMPARE(size_t(f->byteSize()), n.size);
    }
}

void TstVistrelServices::prmFileIsTheMainProgramsImage()
{
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    const QByteArray block = TestDeviceEngine::defaultBlock();
    std::memcpy(&prm.Params, block.constData(), sizeof prm.Params);
    fillCalibration(prm.Params);
    // The matrices have to be built before the file is written, since the loop below compares them
    // with the ones the program derives on loading.
    QVERIFY(BuildSensorsMatrices(prm));
    prm.CreationDate = 44378.5; // 2021-07-01 12:00
    const QByteArray info = TestDeviceEngine::defaultDeviceInfo();
    std::memcpy(&prm.DeviceInfo, info.constData(), sizeof prm.DeviceInfo);
    // The main program keeps the inertial unit's firmware text as the record's version.
    std::memcpy(prm.FirmVer, prm.DeviceInfo.IMU_fw, sizeof prm.FirmVer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("device.prm"));
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The record is written as it lies in memory, with no header or conversion, so the packed
    // layout is the file format. The comparison also pins the structure's size to kPrmDataSize.
    QCOMPARE(file.write(reinterpret_cast<const char *>(&prm), sizeof prm), qint64(kPrmDataSize));
    // Closing flushes the buffered bytes; the program opens the file by name and would otherwise
    // find it short.
    file.close();

    PParam param;
    QVERIFY(param.load(name));
    const QByteArray loaded = bytesOf(param.image.data(), kParamImageSize);
    const QByteArray written = bytesOf(&prm, sizeof prm);
    // The program derives the three sensor matrices from the block on its own when it loads
    // the file: they come out with the plug-in's values (a zero may change its sign).
    // The reserved runs are the program's own settings, which it fills on loading.
    const int matrices = offsetof(TPrmData, N_c), matricesEnd = offsetof(TPrmData, CreationDate);
    for (int i = 0; i < kPrmDataSize; ++i) {
        const bool reserved = (i >= int(offsetof(TPrmData, Reserved00)) && i < int(offsetof(TPrmData, DeviceInfo)))
                              || i >= int(offsetof(TPrmData, Reserved01));
        if (reserved)
            continue;
        if (i >= matrices && i < matricesEnd) {
            // Each float is compared once, at its first byte, and the other three bytes are passed
            // over. Comparing values rather than bytes lets -0 equal 0, which a byte comparison
            // would reject. The rest of the record must agree byte for byte.
            if ((i - matrices) % 4 == 0)
                QVERIFY2(param.f32(i) == qFromLittleEndian<float>(written.constData() + i),
                         qPrintable(QStringLiteral("float at %1").arg(i)));
            continue;
        }
        QVERIFY2(loaded[i] == written[i], qPrintable(QStringLiteral("byte %1").arg(i)));
    }
    // The program reads the plug-in's matrices, date and texts where it keeps its own.
    QVERIFY(sameMatrix(&prm.Q_c, kQc));
    // The bare offsets are the main program's places: N_c at 2048, Q_c at 2084, M_c at 2120.
    // Element (0,1) is -19.6212 while (1,0) is 0, so a transposed matrix fails. The wanted value
    // goes through float first, because the stored single differs from the double by more than
    // QCOMPARE allows.
    QCOMPARE(param.floatMatrix(2084, 3, 3)(0, 1), double(float(kQc[0][1])));
    QCOMPARE(param.floatMatrix(2048, 3, 3)(2, 2), double(float(kNc[2][2])));
    // This element is 2, which a single float holds exactly, so it needs no rounding first.
    QCOMPARE(param.floatMatrix(2120, 3, 3)(1, 1), kMc[1][1]);
    QCOMPARE(param.f64(2156), 44378.5);
    QCOMPARE(param.text(2164, 40), QStringLiteral("IMU-7.1"));
    QCOMPARE(param.bytes(2281, 166), info);
}

void TstVistrelServices::sensorMatrices()
{
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    fillCalibration(prm.Params);
    QVERIFY(BuildSensorsMatrices(prm));
    QVERIFY(sameMatrix(prm.Q_c, kQc));
    QVERIFY(sameMatrix(prm.N_c, kNc));
    QVERIFY(sameMatrix(prm.M_c, kMc));
}

// The matrices are built in the order accelerometer, gyro, magnetometer, which is Q_c, N_c, M_c
// and not their order in the record. Each is stored before the next is tried, so the two flags say
// which results are already in place when the singular one stops the work.
void TstVistrelServices::sensorMatricesStopAtASingularMatrix_data()
{
    QTest::addColumn<int>("zeroMatrix"); // 0 accelerometer, 1 gyro, 2 magnetometer
    QTest::addColumn<bool>("qStored");
    QTest::addColumn<bool>("nStored");
    QTest::newRow("accelerometer zero") << 0 << false << false;
    QTest::newRow("gyro zero") << 1 << true << false;
    QTest::newRow("magnetometer zero") << 2 << true << true;
}

void TstVistrelServices::sensorMatricesStopAtASingularMatrix()
{
    QFETCH(int, zeroMatrix);
    QFETCH(bool, qStored);
    QFETCH(bool, nStored);
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    fillCalibration(prm.Params);
    void *zero = zeroMatrix == 0 ? static_cast<void *>(prm.Params.K_cp)
                 : zeroMatrix == 1 ? static_cast<void *>(prm.Params.R_cp)
                                   : static_cast<void *>(prm.Params.M_cp);
    // An all-zero matrix has determinant 0 whatever its scale factors are, so it has no inverse.
    fillMatrix(zero, 0.0f);
    // Sevens mark the results as they were before the call. A matrix that still holds them was not
    // written, neither with a result nor with zeros.
    fillMatrix(prm.Q_c, 7.0f);
    fillMatrix(prm.N_c, 7.0f);
    fillMatrix(prm.M_c, 7.0f);
    const double seven[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
    QVERIFY(!BuildSensorsMatrices(prm));
    QVERIFY(sameMatrix(prm.Q_c, qStored ? kQc : seven));
    QVERIFY(sameMatrix(prm.N_c, nStored ? kNc : seven));
    // M_c comes last, so it keeps its old content in each of the three rows.
    QVERIFY(sameMatrix(prm.M_c, seven));
}

// The folder that holds the module is the host's folder, unless its name is exactly "plugins";
// then it is the parent. Only that last folder counts, so a "plugins" higher up the path stays,
// and so does "Plugins" in another case. The result keeps its closing slash, down to "/" for a
// plugins folder in the root.
void TstVistrelServices::hostFolder_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("host");
    QTest::newRow("in the plugins folder") << "/opt/app/plugins/Embedded.so" << "/opt/app/";
    QTest::newRow("beside the program") << "/opt/app/Embedded.so" << "/opt/app/";
    QTest::newRow("plugins further up") << "/x/myplugins/app/plugins/Embedded.so" << "/x/myplugins/app/";
    QTest::newRow("plugins folder up the path") << "/x/plugins/app/Embedded.so" << "/x/plugins/app/";
    QTest::newRow("other case") << "/opt/app/Plugins/Embedded.so" << "/opt/app/Plugins/";
    QTest::newRow("root plugins") << "/plugins/Embedded.so" << "/";
}

void TstVistrelServices::hostFolder()
{
    QFETCH(QString, module);
    QFETCH(QString, host);
    QCOMPARE(HostFolderOf(module), host);
}

// Fields are numbered from 1 and a run of delimiters counts as one, with leading and trailing runs
// ignored: in "  12  34 56" field 2 is "34". Number 0 and numbers past the last field give an
// empty string rather than an error.
void TstVistrelServices::delimitedField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    const QString t = QStringLiteral("  12  34 56");
    QTest::newRow("field 0") << t << 0 << QString();
    QTest::newRow("field 1 after leading blanks") << t << 1 << "12";
    QTest::newRow("field 2 after a run") << t << 2 << "34";
    QTest::newRow("field 3, the last") << t << 3 << "56";
    QTest::newRow("field 4, beyond") << t << 4 << QString();
    QTest::newRow("trailing delimiters") << QStringLiteral("a b   ") << 2 << "b";
    QTest::newRow("only delimiters") << QStringLiteral("   ") << 1 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
}

void TstVistrelServices::delimitedField()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(GetDelimitedField(quint8(n), text, QLatin1Char(' ')), field);
}

// Unlike GetDelimitedField, this splitting keeps empty parts, so a text with k separators found
// gives k + 1 parts: "//" gives three empty ones. An empty separator is never found, so the text
// comes back whole.
void TstVistrelServices::splitToStringList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three") << "A:1/2/3" << "/" << QStringList{"A:1", "2", "3"};
    QTest::newRow("empty part") << "1//2" << "/" << QStringList{"1", "", "2"};
    QTest::newRow("ends in the separator") << "1/2/" << "/" << QStringList{"1", "2", ""};
    QTest::newRow("empty text") << "" << "/" << QStringList{""};
    QTest::newRow("longer separator") << "a, b, c" << ", " << QStringList{"a", "b", "c"};
    QTest::newRow("empty separator") << "abc" << "" << QStringList{"abc"};
    QTest::newRow("separator alone") << "/" << "/" << QStringList{"", ""};
    QTest::newRow("separators only") << "//" << "/" << QStringList{"", "", ""};
    QTest::newRow("starts with the separator") << "/1" << "/" << QStringList{"", "1"};
    // The search goes on after the separator found, so overlapping ones count once.
    QTest::newRow("overlapping separator") << "aaaaa" << "aa" << QStringList{"", "", "a"};
    QTest::newRow("separator longer than the text") << "a" << "abc" << QStringList{"a"};
    QTest::newRow("case matters") << "1X2x3" << "x" << QStringList{"1X2", "3"};
    QStringList many;
    for (int i = 0; i < 50000; ++i)
        many << QString::number(i);
    QTest::newRow("fifty thousand parts") << many.join(QLatin1Char('/')) << "/" << many;
}

void TstVistrelServices::splitToStringList()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, parts);
    // The list starts with an entry of its own to show that the routine replaces the caller's
    // content instead of appending to it.
    QStringList list{QStringLiteral("old entry")};
    SplitToStringList(text, separator, list);
    QCOMPARE(list, parts);
}

void TstVistrelServices::wordToBitString_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<QString>("bits");
    // The highest bit comes first and the leading zeros are kept, so the text is 16 characters
    // long: 5 = 4 + 1 sets the third and the first digit from the right.
    QTest::newRow("5") << 5 << "0000000000000101";
    QTest::newRow("0") << 0 << "0000000000000000";
    QTest::newRow("top bit") << 0x8000 << "1000000000000000";
    QTest::newRow("all") << 0xFFFF << "1111111111111111";
}

void TstVistrelServices::wordToBitString()
{
    QFETCH(int, word);
    QFETCH(QString, bits);
    QCOMPARE(WordToBitString(quint16(word)), bits);
}

void TstVistrelServices::decimalYearToDate_data()
{
    QTest::addColumn<float>("year");
    QTest::addColumn<QDate>("date");
    // The fraction is first cut into twelfths for the month, and what is left is counted in days
    // of 1/365 year. Here 0.5 x 12 = 6 full months gives July, with nothing left over, hence day
    // 1.
    QTest::newRow("2021.5") << 2021.5f << QDate(2021, 7, 1);
    QTest::newRow("2012.0027") << 2012.0027f << QDate(2012, 1, 2);
    QTest::newRow("whole year") << 2020.0f << QDate(2020, 1, 1);
    // 2021.165 (single 2021.16504): month 2, day round(29.82) + 1 = 31 -> the last of February.
    QTest::newRow("2021.165 past February") << 2021.165f << QDate(2021, 2, 28);
    QTest::newRow("leap February") << 2020.165f << QDate(2020, 2, 29);
    // 0.332 x 12 = 3.98 gives month 4; the rest, 0.332 - 0.25 = 0.082, times 365 rounds to 30,
    // plus 1 is day 31. April has 30 days, so the day is held at the month's last.
    QTest::newRow("past April") << 2021.332f << QDate(2021, 4, 30);
    // Values that cannot be a year yield an invalid date instead of a converted one; 70000 is
    // above 65535, the largest 16-bit number.
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << QDate();
    QTest::newRow("negative") << -3.5f << QDate();
    QTest::newRow("beyond 16 bits") << 70000.0f << QDate();
}

void TstVistrelServices::decimalYearToDate()
{
    QFETCH(float, year);
    QFETCH(QDate, date);
    const QDateTime t = DecimalYearToDateTime(year);
    QCOMPARE(t.date(), date);
    // The result stands at midnight, since the conversion goes no finer than days. An invalid
    // result has no time worth comparing.
    if (date.isValid())
        QCOMPARE(t.time(), QTime(0, 0));
}

void TstVistrelServices::dateToDecimalYear_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<float>("year");
    QTest::newRow("2021-07-01") << QDate(2021, 7, 1) << 2021.5f;
    // 2021 + 2/12 + 14/365 = 2021.205023, to thousandths 2021.205.
    QTest::newRow("2021-03-15") << QDate(2021, 3, 15) << 2021.205f;
    // One day past the new year is 1/365 = 0.00274, which rounds to 0.003 although 2012 is a leap
    // year.
    QTest::newRow("2012-01-02") << QDate(2012, 1, 2) << 2012.003f;
    QTest::newRow("new year") << QDate(2020, 1, 1) << 2020.0f;
}

void TstVistrelServices::dateToDecimalYear()
{
    QFETCH(QDate, date);
    QFETCH(float, year);
    // The time of day must not enter the result: half a day would add about 0.0015 of a year.
    const float v = DateTimeToDecimalYear(QDateTime(date, QTime(13, 30)));
    QCOMPARE(v, year);
    // The rounded year has to lead back to the same day. For 2021.205 the fraction gives month 3,
    // and (0.205 - 2/12) x 365 = 13.99 rounds to 14, plus 1 is the 15th.
    QCOMPARE(DecimalYearToDateTime(v).date(), date);
}

void TstVistrelServices::dataFrame()
{
    // fromHex skips the blanks, which here and below only set the frame's parts apart.
    const QByteArray payload = QByteArray::fromHex("0102 03");
    const QByteArray frame = BuildDataFrame(payload.constData(), int(payload.size()));
    // Length 9 = 11 - 2; sum of bytes 2..8 = 1 + 9 + 1 + 2 + 3 = 16.
    QCOMPARE(frame, QByteArray::fromHex("AA55 0100 0900 010203 1000"));
    TPrmData prm;
    std::memset(&prm, 0, sizeof prm);
    const QByteArray block = BuildDataFrame(&prm.Params, kKRYParamPayloadSize);
    QCOMPARE(block.size(), kKRYParamFrameSize);
    // The length word is stored low byte first: 0x0806 = 2054, that is the 2048-byte block plus
    // two bytes each for the word before the length, the length itself and the sum. AA55 is not
    // counted, so the whole frame has 2056 bytes.
    QCOMPARE(block.left(6), QByteArray::fromHex("AA55 0100 0608"));
    QCOMPARE(block.right(2), QByteArray::fromHex("0F00")); // 1 + 0x06 + 0x08
}

// Creates a QCoreApplication without a GUI, so the cases run on a machine with no display. The
// class carries Q_OBJECT in a source file, which is why moc's output is included after it.
QTEST_GUILESS_MAIN(TstVistrelServices)
#include "tst_vistrelservices.moc"
