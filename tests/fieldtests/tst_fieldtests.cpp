// The heave-stand test and the magnetometer axes alignment against the test device, and the
// alignment solver on its own.

#include "fieldtests/heavetest.h"
#include "fieldtests/magaxesalignment.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/common/armedtimers.h"
#include "tests/common/devicefeed.h"
#include "tests/common/devicelog.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace kernelfixture;

namespace {

constexpr double kRad = M_PI / 180.0;

// x = F y with F the alignment rotation: the external reading of an internal direction.
void externalOf(const double f[3][3], const double x[3], double y[3])
{
    for (int i = 0; i < 3; ++i)
        y[i] = f[0][i] * x[0] + f[1][i] * x[1] + f[2][i] * x[2]; // F transposed
}

QVector<AxesAlignmentSample> position(const double x[3], const double y[3], int n = 10, quint16 usw = 0)
{
    AxesAlignmentSample s;
    for (int i = 0; i < 3; ++i) {
        s.internal[i] = x[i];
        s.external[i] = y[i];
    }
    s.usw = usw;
    return QVector<AxesAlignmentSample>(n, s);
}

// Format 51: six accelerations in 1e-6 g, then the status word.
QByteArray alignmentPayload(const double x[3], const double y[3])
{
    QByteArray p;
    auto put32 = [&p](qint32 v) {
        for (int i = 0; i < 4; ++i)
            p.append(char((quint32(v) >> (8 * i)) & 0xFF));
    };
    for (int i = 0; i < 3; ++i)
        put32(qint32(std::lround(x[i] * 1e6)));
    for (int i = 0; i < 3; ++i)
        put32(qint32(std::lround(y[i] * 1e6)));
    p.append('\0').append('\0');
    return p;
}

// Three positions of one sample and more whose means and status words are easy to follow.
void fillReportFixture(MagAxesAlignment &a)
{
    const double x0[3] = {0, 0, 1}, x1[3] = {1, 0, 0}, x2[3] = {0, 1, 0};
    a.addPosition(position(x0, x0, 2, 0x0005));
    a.addPosition(position(x1, x1, 1, 0x8000));
    a.addPosition(position(x2, x2, 1));
}

const double kDirections[3][3] = {{0.0, 0.0, 1.0}, {0.5, 0.0, 0.8660254}, {0.0, 0.6, 0.8}};

// A heave test's signals, from its start on.
struct HeaveSignals
{
    explicit HeaveSignals(HeaveTest &test)
        : t(test), started(&test, &HeaveTest::started), samples(&test, &HeaveTest::heaveErrorReceived),
          stopped(&test, &HeaveTest::stopped)
    {
    }
    // Starts the test and waits for its start to succeed.
    bool start()
    {
        t.start();
        return started.wait(10000) && started.first().at(0).toBool();
    }
    HeaveTest &t;
    QSignalSpy started;
    QSignalSpy samples;
    QSignalSpy stopped;
};

// When the test device wrote each piece of the frames it sent split, by its own clock (ms).
QList<qint64> splitPieceTimes(const TestDeviceHost &device)
{
    QList<qint64> times;
    for (const TestDeviceLogEntry &e : device.log()) {
        if (e.direction == TestDeviceLogEntry::ToHost && e.meaning.contains(QLatin1String("split")))
            times << e.ms;
    }
    return times;
}

// When the test device saw the host go last, by its own clock (ms); -1 when it has not.
qint64 hostGoneAt(const TestDeviceHost &device)
{
    qint64 at = -1;
    for (const TestDeviceLogEntry &e : device.log()) {
        if (e.direction == TestDeviceLogEntry::Note && e.meaning == QLatin1String("host gone"))
            at = e.ms;
    }
    return at;
}

} // namespace

class TstFieldTests : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void heaveErrors_data();
    void heaveErrors();
    void heaveTestRun();
    void heaveRecordsUpToStop_data();
    void heaveRecordsUpToStop();

    void solverKnownRotation();
    void solverTwoPositionsRefused();
    void solverCoplanarStartsAtZero();
    void solverTiesKeepTheFirstCandidate();
    void solverPoorFitSetsResults();
    void solverFoldsAlAngles();
    void solverRefusesUnusableReadings_data();
    void solverRefusesUnusableReadings();
    void solverNoFiniteSolution();
    void solverRefusesAlAnglesNotNumbers_data();
    void solverRefusesAlAnglesNotNumbers();
    void solverRollAcross180_data();
    void solverRollAcross180();
    void reportText();
    void reportFile();
    void reportNotWritten();
    void failedReportSaysWhy_data();
    void failedReportSaysWhy();

    void failedStartRestoresAndSaysWhy_data();
    void failedStartRestoresAndSaysWhy();

    void runEndGivesSettingsBack_data();
    void runEndGivesSettingsBack();

    void alignmentRun();
    void alignmentExitAndClear();
    void orientationOfAccelerations_data();
    void orientationOfAccelerations();

private:
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

void TstFieldTests::init()
{
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(m_device->isRunning());
}

void TstFieldTests::cleanup()
{
    m_hosts.release();
    m_device = nullptr;
}

// --- heave test ----------------------------------------------------------------------------

void TstFieldTests::heaveErrors_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("heave");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("baro");
    QTest::addColumn<double>("expHeave");
    QTest::addColumn<double>("expRef");
    QTest::addColumn<double>("expError");
    QTest::newRow("heave value (38)") << 38 << 0.42 << 9.0 << 400.0 << 0.42 << 0.4 << 0.02;
    QTest::newRow("height (30)") << 30 << 9.0 << 0.35 << 300.0 << 0.35 << 0.3 << 0.05;
    QTest::newRow("other format") << 13 << 0.42 << 0.35 << 300.0 << 0.0 << 0.0 << 0.0;
}

void TstFieldTests::heaveErrors()
{
    QFETCH(int, format);
    QFETCH(double, heave);
    QFETCH(double, height);
    QFETCH(double, baro);
    QFETCH(double, expHeave);
    QFETCH(double, expRef);
    QFETCH(double, expError);
    PKernel k;
    k.dataParams()->setU16(ParamOffset::f_out, 100);
    k.settings()->setOutputDataFormat(quint8(format));
    HeaveTest t(&k);
    P_Data r;
    std::memset(&r, 0, sizeof r);
    r.packetCount = 250;
    r.heave = heave;
    r.height = height;
    r.baroHeight = baro;
    const HeaveError e = t.heaveError(r);
    QCOMPARE(e.time, 2.5);
    QVERIFY(qAbs(e.heave - expHeave) < 1e-12);
    QVERIFY(qAbs(e.reference - expRef) < 1e-12);
    QVERIFY(qAbs(e.error - expError) < 1e-12);
}

void TstFieldTests::heaveTestRun()
{
    PKernel k;
    useDevice(k, *m_device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    k.settings()->setOutputDataFormat(13);
    k.settings()->setRequestMode(1);
    HeaveTest t(&k);
    t.setTestMode(0);
    t.setStandAmplitude(100);
    t.setStandPeriod(2.5f);
    QCOMPARE(t.fileBaseName(), QString());
    HeaveSignals run(t);
    QVERIFY(run.start());
    QCOMPARE(m_device->heave(), qMakePair(qint16(100), 2.5));
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(38));
    QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(0));
    QVERIFY(m_device->snapshot().outputFormat == 38);
    QTRY_VERIFY_WITH_TIMEOUT(run.samples.count() >= 3, 10000);
    QVERIFY(!t.fileBaseName().isEmpty());
    t.stop();
    QTRY_COMPARE_WITH_TIMEOUT(run.stopped.count(), 1, 5000);
    QCOMPARE(run.stopped.first().at(0).toBool(), true);
    // The operator's format and request mode are back.
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(1));
}

void TstFieldTests::heaveRecordsUpToStop_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("halfRead"); // the last frame comes in pieces, and Stop after the first
    QTest::newRow("TCP") << false << false;
    QTest::newRow("serial line") << true << false;
    QTest::newRow("TCP, a frame half read") << false << true;
    QTest::newRow("serial line, a frame half read") << true << true;
}

// A recorded heave run stopped while the device's last frames are still on their way: the
// record file holds every frame the device sent before it took the stop, the last one included.
void TstFieldTests::heaveRecordsUpToStop()
{
    QFETCH(bool, serial);
    QFETCH(bool, halfRead);
    TestDeviceHost *device = m_device;
    if (serial) {
        device = m_hosts.start(TestDeviceHost::Transport::Pty);
        QVERIFY(device->isRunning());
    }
    device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setRandomPayloads(true, 38);
    });
    PKernel k;
    useDevice(k, *device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    k.settings()->setOutputDataFormat(13);
    k.setRecordingAllowed(true);
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("heave"));
    k.data()->chooseRecordBaseName(base);
    HeaveTest t(&k);
    t.setTestMode(0);
    HeaveSignals run(t);
    QVERIFY(run.start());
    // Frames count from the report on.
    QTRY_VERIFY_WITH_TIMEOUT(k.data()->viewCopy().current.begsetReceived, 10000);
    device->emitData(5);
    QTRY_COMPARE_WITH_TIMEOUT(run.samples.count(), 5, 10000);
    int expected = 8;
    if (halfRead) {
        // Stop while the host holds the first piece of a frame whose rest follows within the wait.
        QString error;
        QVERIFY2(addFault(*device, QStringLiteral("data:split=10,30"), &error), qPrintable(error));
        QSignalSpy arrivals(k.device(), &CommunicationDevice::received);
        device->emitData(1);
        QVERIFY(arrivals.wait(10000));
        expected = 6;
    } else {
        // Three more leave the device, and Stop comes before the host has read them.
        device->emitData(3);
    }
    t.stop();
    QCOMPARE(run.stopped.count(), 1);
    QCOMPARE(run.stopped.first().at(0).toBool(), true);
    if (halfRead) {
        // The stop waits for 100 ms of quiet: a device that paused longer inside the frame (a
        // machine too busy to run the test device's timers) has rightly been taken as stopped.
        // The host that waited that long for the rest has gone before the device wrote it.
        const auto goneAfterFirstPiece = [device] {
            const QList<qint64> pieces = splitPieceTimes(*device);
            const qint64 gone = hostGoneAt(*device);
            return !pieces.isEmpty() && gone >= pieces.first() ? gone : qint64(-1);
        };
        QTRY_VERIFY_WITH_TIMEOUT(splitPieceTimes(*device).size() >= 4 || goneAfterFirstPiece() >= 0, 10000);
        QList<qint64> pieces = splitPieceTimes(*device);
        if (pieces.size() < 4)
            pieces << goneAfterFirstPiece();
        for (int i = 1; i < pieces.size(); ++i) {
            if (pieces.at(i) - pieces.at(i - 1) >= 100)
                QSKIP(qPrintable(QStringLiteral("The test device paused %1 ms inside the frame")
                                     .arg(pieces.at(i) - pieces.at(i - 1))));
        }
        QVERIFY(splitPieceTimes(*device).size() >= 4);
    }
    const std::pair<QByteArray, int> sent = testfiles::recordsOfWholeFrames(*device, 38);
    QCOMPARE(sent.second, expected);
    QFile bin(base + QStringLiteral(".bin"));
    QVERIFY(bin.open(QIODevice::ReadOnly));
    const QByteArray records = bin.readAll().mid(50);
    QVERIFY2(records == sent.first, qPrintable(QStringLiteral("%1 of the %2 frames sent before the stop recorded")
                                                   .arg(records.size() / (sent.first.size() / sent.second))
                                                   .arg(sent.second)));
    QCOMPARE(run.samples.count(), expected);
}

// --- alignment solver -----------------------------------------------------------------------

void TstFieldTests::solverKnownRotation()
{
    PKernel k;
    MagAxesAlignment a(&k);
    // Not on the search grid: the start estimate is exact and the centre candidate wins.
    const double angles[3] = {5.123456, -2.5, 1.75};
    double f[3][3];
    MagAxesAlignment::rotation(angles[0] * kRad, angles[1] * kRad, angles[2] * kRad, f);
    for (const auto &x : kDirections) {
        double y[3];
        externalOf(f, x, y);
        a.addPosition(position(x, y));
    }
    QVERIFY(a.calculate());
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(a.rotationAngles()[i] - angles[i]) < 1e-6, qPrintable(QString::number(a.rotationAngles()[i], 'f', 9)));
        QVERIFY(qAbs(a.resultAngles()[i] - angles[i]) < 1e-6);
    }
    QVERIFY(a.accelerationRms() < 1e-9);
    QVERIFY(a.pitchRms() < 1e-6 && a.rollRms() < 1e-6);
}

void TstFieldTests::solverTwoPositionsRefused()
{
    PKernel k;
    MagAxesAlignment a(&k);
    a.addPosition(position(kDirections[0], kDirections[0]));
    a.addPosition(position(kDirections[1], kDirections[1]));
    QVERIFY(!a.calculate());
    QCOMPARE(a.rotationAngles()[0], 0.0);
    QCOMPARE(a.accelerationRms(), 0.0);
}

void TstFieldTests::solverCoplanarStartsAtZero()
{
    PKernel k;
    MagAxesAlignment a(&k);
    // Every external direction in the x-z plane: no least-squares fit, the search starts at 0.
    const double y[3][3] = {{0, 0, 1}, {1, 0, 0}, {0.6, 0, 0.8}};
    for (int i = 0; i < 3; ++i)
        a.addPosition(position(kDirections[i], y[i]));
    a.calculate();
    for (int i = 0; i < 3; ++i)
        QVERIFY(qAbs(a.rotationAngles()[i]) <= 1.1 + 1e-9);
}

void TstFieldTests::solverTiesKeepTheFirstCandidate()
{
    PKernel k;
    MagAxesAlignment a(&k);
    // Every position straight down on both units: a turn about the vertical changes no cost, so
    // the first heading candidate of each stage stays, 1.0 and then 0.1 degree below the start
    // (0); pitch and roll have their one best candidate, the start itself.
    const double down[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
        a.addPosition(position(down, down));
    QVERIFY(a.calculate());
    QVERIFY2(qAbs(a.rotationAngles()[0] + 1.1) < 1e-9, qPrintable(QString::number(a.rotationAngles()[0])));
    QVERIFY2(qAbs(a.rotationAngles()[1]) < 1e-9, qPrintable(QString::number(a.rotationAngles()[1])));
    QVERIFY2(qAbs(a.rotationAngles()[2]) < 1e-9, qPrintable(QString::number(a.rotationAngles()[2])));
}

void TstFieldTests::solverPoorFitSetsResults()
{
    PKernel k;
    MagAxesAlignment a(&k);
    // A mirror image is no rotation: the fit stays poor, the results are set all the same.
    const double x[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    const double y[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i)
        a.addPosition(position(x[i], y[i]));
    QVERIFY(!a.calculate());
    QVERIFY(a.accelerationRms() >= 0.01);
}

void TstFieldTests::solverFoldsAlAngles()
{
    PKernel k;
    k.dataParams()->setF32(570, 10.0f);
    MagAxesAlignment a(&k);
    double f[3][3];
    MagAxesAlignment::rotation(5 * kRad, 0, 0, f);
    for (const auto &x : kDirections) {
        double y[3];
        externalOf(f, x, y);
        a.addPosition(position(x, y));
    }
    QVERIFY(a.calculate());
    QVERIFY(qAbs(a.rotationAngles()[0] - 5.0) < 1e-6);
    QVERIFY(qAbs(a.resultAngles()[0] - 15.0) < 1e-6);
}

// Readings that allow no direction give no solution and say why; nothing a reader could take
// for a result is left in the angles or the figures of accuracy.
void TstFieldTests::solverRefusesUnusableReadings_data()
{
    QTest::addColumn<int>("badPosition"); // 0: every position
    QTest::addColumn<bool>("internal");   // the device's readings, else the external unit's
    QTest::addColumn<double>("value");    // the reading put into every axis of that unit
    QTest::addColumn<QString>("why");
    QTest::newRow("external unit all zero") << 0 << false << 0.0
                                            << "The external unit's readings are all zero in position 1, 2, 3.";
    QTest::newRow("external unit zero in one position") << 2 << false << 0.0
                                                        << "The external unit's readings are all zero in position 2.";
    QTest::newRow("device all zero") << 0 << true << 0.0 << "The device's readings are all zero in position 1, 2, 3.";
    QTest::newRow("not a number") << 3 << true << qQNaN() << "The readings are not all numbers in position 3.";
    QTest::newRow("infinite") << 1 << false << qInf() << "The readings are not all numbers in position 1.";
}

void TstFieldTests::solverRefusesUnusableReadings()
{
    QFETCH(int, badPosition);
    QFETCH(bool, internal);
    QFETCH(double, value);
    QFETCH(QString, why);
    PKernel k;
    MagAxesAlignment b(&k);
    for (int i = 0; i < 3; ++i) {
        QVector<AxesAlignmentSample> samples = position(kDirections[i], kDirections[i], 4);
        if (badPosition == 0 || badPosition == i + 1) {
            // A unit that reads zero reads it on every axis of every sample; one axis of one
            // sample that is no number spoils its position's mean.
            const bool zero = value == 0.0;
            for (int s = zero ? 0 : 1; s <= (zero ? 3 : 1); ++s)
                for (int j = 0; j < (zero ? 3 : 1); ++j)
                    (internal ? samples[s].internal : samples[s].external)[j] = value;
        }
        b.addPosition(samples);
    }
    QVERIFY(!b.calculate());
    QCOMPARE(b.calculationFailure(), why);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(b.rotationAngles()[i], 0.0);
        QCOMPARE(b.resultAngles()[i], 0.0);
    }
    QCOMPARE(b.pitchRms(), 0.0);
    QCOMPARE(b.rollRms(), 0.0);
    QCOMPARE(b.accelerationRms(), 0.0);
}

// External directions all but in one plane: the least-squares fit overflows and every
// rotation searched costs not-a-number; none of them is taken for the best.
void TstFieldTests::solverNoFiniteSolution()
{
    PKernel k;
    MagAxesAlignment a(&k);
    const double y[3][3] = {{0, 0, 1}, {1, 0, 0}, {0.6, 1e-158, 0.8}};
    for (int i = 0; i < 3; ++i)
        a.addPosition(position(kDirections[i], y[i]));
    QVERIFY(!a.calculate());
    QCOMPARE(a.calculationFailure(), QStringLiteral("No finite solution: no rotation searched gives a finite misfit."));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(a.resultAngles()[i], 0.0);
    QCOMPARE(a.accelerationRms(), 0.0);
}

// The device's own alignment angles that are no numbers: its good readings give no angles
// to load into it.
void TstFieldTests::solverRefusesAlAnglesNotNumbers_data()
{
    QTest::addColumn<int>("angle"); // 0 heading, 1 pitch, 2 roll
    QTest::addColumn<float>("value");
    QTest::newRow("heading not a number") << 0 << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("roll infinite") << 2 << -std::numeric_limits<float>::infinity();
}

void TstFieldTests::solverRefusesAlAnglesNotNumbers()
{
    QFETCH(int, angle);
    QFETCH(float, value);
    PKernel k;
    k.dataParams()->setF32(570 + 4 * angle, value);
    MagAxesAlignment a(&k);
    for (const auto &x : kDirections)
        a.addPosition(position(x, x));
    QVERIFY(!a.calculate());
    QCOMPARE(a.calculationFailure(), QStringLiteral("The device's alignment angles are not all numbers."));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(a.resultAngles()[i], 0.0);
}

void TstFieldTests::reportText()
{
    PKernel k;
    k.dataParams()->setF32(570, 1.5f);
    k.dataParams()->setF32(574, -0.25f);
    MagAxesAlignment a(&k);
    fillReportFixture(a);
    QVERIFY(a.calculate());
    const QStringList expected = {
        "    CALCULATION OF MISALIGNMENT ANGLES FOR EXTERNAL SENSOR",
        "",
        "Misalignment angles:",
        "        1.5000    -0.2500     0.0000",
        "",
        "Positions:",
        "    #1: 2 points, Acc_int =    0.0000000000    0.0000000000    1.0000000000, Acc_ext =    0.0000000000    0.0000000000    1.0000000000, USW = 0000000000000101 ",
        "    #2: 1 points, Acc_int =    1.0000000000    0.0000000000    0.0000000000, Acc_ext =    1.0000000000    0.0000000000    0.0000000000, USW = 1000000000000000 ",
        "    #3: 1 points, Acc_int =    0.0000000000    1.0000000000    0.0000000000, Acc_ext =    0.0000000000    1.0000000000    0.0000000000, USW = 0000000000000000 ",
        "",
        "Alignment angles:",
        "    1.50 -0.25 0.00",
        "",
        "Misalignment accuracy:",
        "       Pitch            0.0000    deg RMS",
        "       Roll             0.0000    deg RMS",
        "       Acceleration     0.0000000 g   RMS",
        "",
        "Sensors output:",
        "   0.0000000000    0.0000000000    1.0000000000    0.0000000000    0.0000000000    1.0000000000",
        "   0.0000000000    0.0000000000    1.0000000000    0.0000000000    0.0000000000    1.0000000000",
        "   1.0000000000    0.0000000000    0.0000000000    1.0000000000    0.0000000000    0.0000000000",
        "   0.0000000000    1.0000000000    0.0000000000    0.0000000000    1.0000000000    0.0000000000",
    };
    const QStringList got = a.reportLines();
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(got.at(i) == expected.at(i), qPrintable(QStringLiteral("line %1:\n%2\n%3").arg(i + 1).arg(got.at(i), expected.at(i))));

}

void TstFieldTests::solverRollAcross180_data()
{
    QTest::addColumn<double>("internalX");
    QTest::addColumn<double>("externalX");
    // Upside down, a hair to either side: roll +180 against -180 is a difference of a hair,
    // not of a whole turn.
    QTest::newRow("internal +180, external -180") << -1e-9 << 1e-9;
    QTest::newRow("internal -180, external +180") << 1e-9 << -1e-9;
}

void TstFieldTests::solverRollAcross180()
{
    QFETCH(double, internalX);
    QFETCH(double, externalX);
    PKernel k;
    MagAxesAlignment a(&k);
    const double x0[3] = {internalX, 0, -1}, y0[3] = {externalX, 0, -1};
    const double x1[3] = {1, 0, 0}, x2[3] = {0, 1, 0};
    a.addPosition(position(x0, y0));
    a.addPosition(position(x1, x1));
    a.addPosition(position(x2, x2));
    QVERIFY(a.calculate());
    QVERIFY2(a.rollRms() < 1e-6, qPrintable(QString::number(a.rollRms())));
    QVERIFY(a.pitchRms() < 1e-6);
}

void TstFieldTests::reportFile()
{
    appfixture::AppFolder folder;
    PKernel k;
    k.dataParams()->setF32(570, 1.5f);
    k.dataParams()->setF32(574, -0.25f);
    // The device's name cannot lead the file out of the data folder.
    k.dataParams()->setText(2040, 8, QStringLiteral("../x/AB"));
    MagAxesAlignment a(&k);
    fillReportFixture(a);
    QVERIFY(a.calculate());
    const QTime before = QTime::currentTime();
    QVERIFY2(a.writeReport(), qPrintable(a.reportError()));
    const QTime after = QTime::currentTime();
    const QFileInfo info(a.reportFileName());
    QCOMPARE(info.absolutePath(), QDir(folder.file(QStringLiteral("data"))).absolutePath());
    const QString stamp = info.fileName().mid(QStringLiteral(".._x_AB_MagAxesAlignment_").size(), 6);
    QVERIFY2(stamp == before.toString(QStringLiteral("hhmmss")) || stamp == after.toString(QStringLiteral("hhmmss")),
             qPrintable(info.fileName()));
    QCOMPARE(info.fileName(), QStringLiteral(".._x_AB_MagAxesAlignment_%1.amd").arg(stamp));

    QFile expected(QStringLiteral(TELV_TEST_DATA "/fieldtests/alignment-report.amd"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QFile written(a.reportFileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> want = expected.readAll().split('\n');
    const QList<QByteArray> got = written.readAll().split('\n');
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        QVERIFY2(got.at(i) == want.at(i), qPrintable(QStringLiteral("line %1:\n%2\n%3").arg(i + 1).arg(
                                              QString::fromLatin1(got.at(i)), QString::fromLatin1(want.at(i)))));
    QCOMPARE(got.size(), want.size());
}

void TstFieldTests::reportNotWritten()
{
    appfixture::AppFolder folder;
    // A file where the data folder should be: nothing can be written into it.
    QFile blocker(folder.file(QStringLiteral("data")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PKernel k;
    MagAxesAlignment a(&k);
    fillReportFixture(a);
    a.calculate();
    QSignalSpy failed(&a, &MagAxesAlignment::reportFailed);
    QVERIFY(!a.writeReport());
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().startsWith(QStringLiteral("Cannot write ")),
             qPrintable(failed.first().first().toString()));
}

// The log of a failed alignment, as the file the operator keeps: it says that the alignment
// failed and why, shows what was read, and holds no angle or figure of accuracy.
void TstFieldTests::failedReportSaysWhy_data()
{
    QTest::addColumn<double>("externalZ"); // the external unit's z reading in position 3
    QTest::addColumn<bool>("zeros");       // the external unit reads zero in every position
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QString>("position3");
    const QString zero = QStringLiteral("   0.0000000000");
    const QString one = QStringLiteral("   1.0000000000");
    QTest::newRow("external unit all zero")
        << 0.0 << true
        << QStringList{"Alignment failed:", "    The external unit's readings are all zero in position 1, 2, 3."}
        << "    #3: 1 points, Acc_int = " + zero + " " + one + " " + zero + ", Acc_ext = " + zero + " " + zero + " " + zero +
               ", USW = 0000000000000000 ";
    QTest::newRow("not a number")
        << qQNaN() << false
        << QStringList{"Alignment failed:", "    The readings are not all numbers in position 3."}
        << "    #3: 1 points, Acc_int = " + zero + " " + one + " " + zero + ", Acc_ext = " + zero + " " + one + " " +
               QStringLiteral("%1").arg(qQNaN(), 15, 'f', 10) + ", USW = 0000000000000000 ";
}

void TstFieldTests::failedReportSaysWhy()
{
    QFETCH(double, externalZ);
    QFETCH(bool, zeros);
    QFETCH(QStringList, head);
    QFETCH(QString, position3);
    appfixture::AppFolder folder;
    PKernel k;
    k.dataParams()->setU8(ParamOffset::allowDataSaving, 1);
    MagAxesAlignment a(&k);
    const double x[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        double y[3] = {x[i][0], x[i][1], i == 2 ? externalZ : x[i][2]};
        if (zeros)
            y[0] = y[1] = y[2] = 0;
        a.addPosition(position(x[i], y, 1));
    }
    QVERIFY(!a.calculate());
    // As the window's "Yes" to saving the log does it.
    QSignalSpy failed(&a, &MagAxesAlignment::reportFailed);
    QVERIFY(a.processLogAnswer(1));
    QCOMPARE(failed.count(), 0);
    QFile written(a.reportFileName());
    QVERIFY2(written.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(a.reportFileName()));
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.size() > 12);
    QCOMPARE(lines.at(0), QStringLiteral("    CALCULATION OF MISALIGNMENT ANGLES FOR EXTERNAL SENSOR"));
    QCOMPARE(lines.at(1), QString());
    QCOMPARE(lines.mid(2, 2), head);
    QCOMPARE(lines.at(4), QString());
    QCOMPARE(lines.at(5), QStringLiteral("Positions:"));
    QCOMPARE(lines.at(8), position3);
    QCOMPARE(lines.at(9), QString());
    QCOMPARE(lines.at(10), QStringLiteral("Sensors output:"));
    QCOMPARE(lines.size(), 11 + 3 + 1); // three samples, and the text ends with a line end
    for (const QString &line : lines) {
        QVERIFY2(!line.contains(QStringLiteral("angles")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("RMS")), qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("accuracy")), qPrintable(line));
    }
}

// A start that cannot go on leaves the operator's settings as they were, and says which
// exchange failed and what the link said: no answer from which port (over a serial line, at
// which rate) within how long.
void TstFieldTests::failedStartRestoresAndSaysWhy_data()
{
    QTest::addColumn<bool>("heave");
    QTest::addColumn<bool>("serial");
    // Fault rules, apart by spaces; "start" stands for the start command of the test's format.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("rate");
    // %1: the link's endpoint, %2: the reply wait, %3: the word the start's acknowledgement was to carry
    QTest::addColumn<QString>("why");
    const QString noAnswer = QStringLiteral("\nNo answer from %1 within %2 ms");
    // The stand's parameters went out: it may hold them.
    const QString stand = QStringLiteral("The heave-stand parameters were not acknowledged.") + noAnswer
                          + QStringLiteral("\nThe device did not confirm the write and may hold what went out all "
                                           "the same: check it before relying on it.");
    const QString read = QStringLiteral("The parameter read before the data output failed.") + noAnswer;
    const QString start = QStringLiteral("The start of the data output was not acknowledged.") + noAnswer;
    const QString noRate = QStringLiteral("The device's parameters give an output rate of 0 Hz.");
    // The device information before the run's parameter read goes unanswered and the start
    // goes on: a start command then acknowledged with another word names that word, not the
    // silence before it.
    const QString silentInformation = QStringLiteral("0x12:silence*always ");
    const QString refused = QStringLiteral("The start of the data output was not acknowledged.\n"
                                           "Acknowledgement from %1 carries the word 0x1234, %3 expected");
    QTest::newRow("heave: stand frame unanswered") << true << false << "0x22:silence" << 100 << stand;
    QTest::newRow("heave: stand frame unanswered, serial") << true << true << "0x22:silence" << 100 << stand;
    QTest::newRow("heave: output not starting") << true << false << "start:silence" << 100 << start;
    QTest::newRow("heave: output start refused")
        << true << false << silentInformation + "start:wrongword=0x1234" << 100 << refused;
    QTest::newRow("heave: no output rate") << true << false << "" << 0 << noRate;
    QTest::newRow("alignment: silent device") << false << false << "any:silence*always" << 100 << read;
    QTest::newRow("alignment: silent device, serial") << false << true << "any:silence*always" << 100 << read;
    QTest::newRow("alignment: output not starting") << false << false << "start:silence" << 100 << start;
    QTest::newRow("alignment: output not starting, information silent")
        << false << false << silentInformation + "start:silence" << 100 << start;
    QTest::newRow("alignment: output start refused")
        << false << false << silentInformation + "start:wrongword=0x1234" << 100 << refused;
    QTest::newRow("alignment: no output rate") << false << false << "" << 0 << noRate;
}

void TstFieldTests::failedStartRestoresAndSaysWhy()
{
    QFETCH(bool, heave);
    QFETCH(bool, serial);
    QFETCH(QString, fault);
    QFETCH(int, rate);
    QFETCH(QString, why);
    TestDeviceHost *device = m_device;
    if (serial) {
        device = m_hosts.start(TestDeviceHost::Transport::Pty);
        QVERIFY(device->isRunning());
    }
    PKernel k;
    useDevice(k, *device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    k.setReplyBound(kShortReplyWaitMs);
    k.settings()->setOutputDataFormat(13);
    k.settings()->setRequestMode(1);
    k.settings()->setRunDuration(0);
    device->configure([rate](TestDeviceEngine &e) { e.setOutputRate(rate); });
    const quint8 startCode = k.startCommand(P_OutputDataFormat(heave ? 38 : 51));
    for (QString rule : fault.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (rule.startsWith(QLatin1String("start:")))
            rule.replace(0, 5, QStringLiteral("0x%1").arg(startCode, 2, 16, QLatin1Char('0')));
        QString error;
        QVERIFY2(addFault(*device, rule, &error), qPrintable(error));
    }
    HeaveTest h(&k);
    MagAxesAlignment a(&k);
    a.setAccumulationTime(1);
    std::unique_ptr<QSignalSpy> started(heave ? new QSignalSpy(&h, &HeaveTest::started)
                                              : new QSignalSpy(&a, &MagAxesAlignment::started));
    if (heave)
        h.start();
    else
        a.start();
    QVERIFY(started->wait(30000));
    QCOMPARE(started->first().at(0).toBool(), false);
    const QString endpoint = serial ? QStringLiteral("serial port %1 at 115200 baud").arg(device->slaveName())
                                    : QStringLiteral("127.0.0.1 port %1").arg(device->port());
    why.replace(QLatin1String("%1"), endpoint)
        .replace(QLatin1String("%2"), QString::number(kShortReplyWaitMs))
        .replace(QLatin1String("%3"), QStringLiteral("0x%1").arg(QString::number(7 + startCode, 16).toUpper(), 4,
                                                                 QLatin1Char('0')));
    QCOMPARE(heave ? h.startFailure() : a.startFailure(), why);
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(k.settings()->i32(ParamOffset::runDuration), 0);
    QVERIFY(!k.isDeviceConnected());
    QVERIFY(device->waitFor([](const TestDeviceSnapshot &s) { return s.output == TestDeviceOutput::Off; }, 5000));
    QCOMPARE(a.positionCount(), 0);
}

// However a run ends that the test did not stop, the test ends with it: the link closed, the
// operator's format, request mode and run duration back, and why it ended in one line.
void TstFieldTests::runEndGivesSettingsBack_data()
{
    QTest::addColumn<bool>("heave");
    QTest::addColumn<bool>("serial");
    // How the run ends once samples came: "ended" (the test device goes away) or a fault rule
    // added then; a rule after "|" is added before the start.
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("why"); // %1: the link's endpoint
    QTest::addColumn<int>("duration"); // the operator's run duration, s; the run recorded when not 0
    const QString lost = QStringLiteral("Link to the device lost: The link to %1 was closed by the device");
    const QString noReport = QStringLiteral("Run stopped: the device sent no initial-alignment report.");
    for (const bool heave : {true, false}) {
        const char *test = heave ? "heave" : "alignment";
        QTest::addRow("%s: the test device ended", test) << heave << false << "ended" << lost << 0;
        QTest::addRow("%s: the link closed within a frame", test)
            << heave << false << "data:disconnect=7" << lost << 0;
        QTest::addRow("%s: the line hung up within a frame, serial", test)
            << heave << true << "data:disconnect=7" << lost << 0;
        QTest::addRow("%s: no initial-alignment report", test)
            << heave << false << "|report:noreport" << noReport << 0;
    }
    // The heave test keeps the operator's run duration, and a recorded run ends with it.
    QTest::newRow("heave: the run's duration over")
        << true << false << "|" << QStringLiteral("Run stopped: its duration of 1 s is over.") << 1;
}

void TstFieldTests::runEndGivesSettingsBack()
{
    QFETCH(bool, heave);
    QFETCH(bool, serial);
    QFETCH(QString, end);
    QFETCH(QString, why);
    QFETCH(int, duration);
    TestDeviceHost *device = m_device;
    if (serial) {
        device = m_hosts.start(TestDeviceHost::Transport::Pty);
        QVERIFY(device->isRunning());
    }
    PKernel k;
    useDevice(k, *device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    k.settings()->setOutputDataFormat(13);
    k.settings()->setRequestMode(1);
    k.settings()->setRunDuration(duration);
    QTemporaryDir dir;
    if (duration > 0) {
        k.setRecordingAllowed(true);
        k.data()->chooseRecordBaseName(dir.filePath(QStringLiteral("heave")));
    }
    QString error;
    if (end.size() > 1 && end.startsWith(QLatin1Char('|')))
        QVERIFY2(addFault(*device, end.mid(1), &error), qPrintable(error));
    HeaveTest h(&k);
    MagAxesAlignment a(&k);
    a.setAccumulationTime(60);
    std::unique_ptr<QSignalSpy> started(heave ? new QSignalSpy(&h, &HeaveTest::started)
                                              : new QSignalSpy(&a, &MagAxesAlignment::started));
    std::unique_ptr<QSignalSpy> stopped(heave ? new QSignalSpy(&h, &HeaveTest::stopped)
                                              : new QSignalSpy(&a, &MagAxesAlignment::stopped));
    if (heave)
        h.start();
    else
        a.start();
    QVERIFY(started->wait(10000));
    QCOMPARE(started->first().at(0).toBool(), true);
    const QString endpoint = serial ? QStringLiteral("serial port %1 at 115200 baud").arg(device->slaveName())
                                    : QStringLiteral("127.0.0.1 port %1").arg(device->port());
    if (!end.startsWith(QLatin1Char('|'))) {
        QTRY_VERIFY_WITH_TIMEOUT(device->snapshot().dataPackagesSent > 3, 10000);
        if (end == QLatin1String("ended"))
            device->stop();
        else
            QVERIFY2(addFault(*device, end, &error), qPrintable(error));
    }
    QTRY_COMPARE_WITH_TIMEOUT(stopped->count(), 1, 15000);
    QCOMPARE(stopped->first().at(0).toBool(), false);
    QCOMPARE(heave ? h.endReason() : a.endReason(), why.contains(QLatin1Char('%')) ? why.arg(endpoint) : why);
    QVERIFY(heave ? !h.isRunning() : !a.isRunning());
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(1));
    QCOMPARE(k.settings()->i32(ParamOffset::runDuration), duration);
    QVERIFY(!k.data()->viewCopy().current.runFlag);
    QVERIFY(!k.isDeviceConnected());
    // Nothing more follows: no second end, and a later stop or exit leaves the settings.
    QVERIFY(armedTimersFired(100));
    QCOMPARE(stopped->count(), 1);
    if (heave)
        h.stop();
    else
        a.exit();
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
    QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(1));
}

// --- alignment run against the device -------------------------------------------------------

void TstFieldTests::alignmentRun()
{
    PKernel k;
    useDevice(k, *m_device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    k.settings()->setOutputDataFormat(13);
    k.settings()->setRequestMode(1);
    k.settings()->setRunDuration(0);
    // A position ends on its count of samples, not on the clock: they come as fast as the
    // run takes them, after the report that opens the run.
    m_device->configure([](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setReportDelay(0);
    });
    MagAxesAlignment a(&k);
    a.setAccumulationTime(1);
    QSignalSpy started(&a, &MagAxesAlignment::started);
    QSignalSpy stopped(&a, &MagAxesAlignment::stopped);
    QSignalSpy allowed(&a, &MagAxesAlignment::axesAlignmentCalculatingAllowed);

    const double angles[3] = {3.0, -1.5, 2.25};
    double f[3][3];
    MagAxesAlignment::rotation(angles[0] * kRad, angles[1] * kRad, angles[2] * kRad, f);
    for (int i = 0; i < 3; ++i) {
        double y[3];
        externalOf(f, kDirections[i], y);
        const QByteArray payload = alignmentPayload(kDirections[i], y);
        m_device->configure([payload](TestDeviceEngine &e) { e.setPayload(51, payload); });
        started.clear();
        stopped.clear();
        a.start();
        QVERIFY(started.wait(10000));
        QCOMPARE(started.first().at(0).toBool(), true);
        QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(51));
        // The run ends by itself after one second of samples.
        QVERIFY(devicefeed::feedUntil(*m_device, [&stopped] { return stopped.count() == 1; }, 15000));
        QCOMPARE(a.positionCount(), i + 1);
        QCOMPARE(a.positions().last().size(), 100);
        QCOMPARE(allowed.last().at(0).toBool(), i >= 2);
        QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
        QCOMPARE(k.settings()->u8(ParamOffset::outputMode), quint8(1));
        QCOMPARE(k.settings()->i32(ParamOffset::runDuration), 0);
    }
    QVERIFY(a.calculate());
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(a.rotationAngles()[i] - angles[i]) < 0.01, qPrintable(QString::number(a.rotationAngles()[i])));

    // Accept: the block in the device holds the angles as floats at 994, 998 and 1002. The
    // load is told only after the device had its second to store the block (the kernel's
    // own pause, the one case that waits it out).
    k.dataParams()->setU8(ParamOffset::allowDataSaving, 0);
    QSignalSpy loaded(&a, &MagAxesAlignment::parametersLoaded);
    k.setSettleBound(0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(a.processLogAnswer(0));
    QVERIFY(loaded.wait(10000));
    QVERIFY2(clock.elapsed() >= kernelfixture::kLoadSettleMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(loaded.first().at(0).toBool(), true);
    const QByteArray block = m_device->block();
    for (int i = 0; i < 3; ++i) {
        float v;
        std::memcpy(&v, block.constData() + 994 + 4 * i, 4);
        QCOMPARE(v, float(a.resultAngles()[i]));
    }
    QVERIFY(a.exit());
}

void TstFieldTests::alignmentExitAndClear()
{
    PKernel k;
    useDevice(k, *m_device);
    k.setSettleBound(kernelfixture::kShortSettleMs);
    MagAxesAlignment a(&k);
    QSignalSpy exited(&a, &MagAxesAlignment::exited);
    QVERIFY(!a.exit());
    QCOMPARE(exited.last().at(0).toBool(), false);
    QCOMPARE(m_device->snapshot().bytesReceived, qint64(0));

    QSignalSpy cleared(&a, &MagAxesAlignment::clbDataIsCleared);
    QVERIFY(a.clearClbData());
    QVERIFY(cleared.wait(10000));
    QCOMPARE(cleared.first().at(0).toBool(), true);

    // During a collection the clearing is refused without touching the device.
    a.setAccumulationTime(100);
    QSignalSpy started(&a, &MagAxesAlignment::started);
    k.settings()->setOutputDataFormat(13);
    a.start();
    QVERIFY(started.wait(10000));
    cleared.clear();
    QVERIFY(!a.clearClbData());
    QCOMPARE(cleared.last().at(0).toBool(), false);
    // Exit during a run files the samples so far, restores the settings and empties everything.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->snapshot().dataPackagesSent > 3, 10000);
    QVERIFY(a.exit());
    QCOMPARE(a.positionCount(), 0);
    QCOMPARE(k.settings()->u8(ParamOffset::outputDataFormat), quint8(13));
}

// The pitch and roll the alignment shows for an acceleration triple: asin(y / |a|) and
// atan2(-x, z). Another triple worked out before must leave nothing behind.
void TstFieldTests::orientationOfAccelerations_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    const double c30 = std::sqrt(0.75);
    QTest::newRow("level") << 0.0 << 0.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("pitched 30 deg") << 0.0 << 0.5 << c30 << 30.0 << 0.0;
    QTest::newRow("rolled 30 deg") << 0.5 << 0.0 << c30 << 0.0 << -30.0;
    QTest::newRow("on its side") << 1.0 << 0.0 << 0.0 << 0.0 << -90.0;
    QTest::newRow("upside down, rolled") << 0.5 << 0.0 << -c30 << 0.0 << -150.0;
    QTest::newRow("pitched and rolled") << -0.5 << 0.5 << std::sqrt(0.5) << 30.0 << 35.26438968;
    QTest::newRow("no acceleration") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TstFieldTests::orientationOfAccelerations()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    PKernel k;
    MagAxesAlignment a(&k);
    const OrientationAngles before = a.orientationAngles(0.3, -0.4, 0.5);
    QVERIFY(std::isfinite(before.pitch) && std::isfinite(before.roll));
    for (int round = 0; round < 2; ++round) {
        const OrientationAngles got = a.orientationAngles(x, y, z);
        QVERIFY2(std::fabs(got.pitch - pitch) < 1e-6, qPrintable(QString::number(got.pitch)));
        QVERIFY2(std::fabs(got.roll - roll) < 1e-6, qPrintable(QString::number(got.roll)));
    }
}

QTEST_MAIN(TstFieldTests)
#include "tst_fieldtests.moc"
