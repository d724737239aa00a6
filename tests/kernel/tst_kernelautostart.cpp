// Auto-start detection: a device that streams by itself, over TCP and over a pseudo-terminal,
// and the repeat rule of the binary identification with packages handed in one by one.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "kernel/prunwatch.h"
#include "link/pcommandsdatareader.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicegenerator.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QtTest>

using namespace kernelfixture;
using Transport = TestDeviceHost::Transport;

// QTest's addColumn and QFETCH carry values in a QVariant, so the transport enum has to be a
// registered metatype before detect_data() uses it. The macro must stay at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(TestDeviceHost::Transport)

namespace {

// The size is the length of the whole frame, 8 bytes of which are not payload: frame(0x52, 100)
// hands 92 zero bytes to makeFrame. Callers pass at least 8.
QByteArray frame(quint8 identifier, int size)
{
    return testdevice::makeFrame(0x01, identifier, QByteArray(size - 8, '\0'));
}

// An 80-byte 0x37 frame whose byte 50 tells the high-resolution mode.
QByteArray hssFrame(quint8 hss)
{
    QByteArray f = frame(0x37, 80);
    // The write goes into a frame that is already built, so refreshFrame has to come after it.
    f[50] = char(hss);
    testdevice::refreshFrame(f);
    return f;
}

// Records what a kernel signals during a detection. The connected lambdas keep a pointer to this
// object, so it must not be copied or moved once watch() has been called.
struct Detection
{
    QList<int> formats;
    int completions = 0;
    bool ok = false;
    int samples = 0;

    // Call this before autoStart(), or early signals are lost. The connections are direct within
    // one thread, so the counters are already up to date when the kernel call that emitted a
    // signal returns; repeatRule() depends on that.
    void watch(PKernel &k)
    {
        QObject::connect(&k, &PKernel::identifyAutoStartODF, &k, [this](P_OutputDataFormat f) { formats << int(f); });
        QObject::connect(&k, &PKernel::completeAutoStart, &k, [this](bool r) {
            ++completions;
            ok = r;
        });
        // The signal is overloaded, and qOverload picks the variant that carries a sample.
        QObject::connect(&k, qOverload<P_Data>(&PKernel::completeRunVistrel), &k, [this](P_Data) { ++samples; });
    }
};

} // namespace

class TstKernelAutoStart : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row too, and also when a failed QVERIFY has left the test
    // early. The local PKernel is gone by then, so the hosts are released last.
    void cleanup();

    void detect_data();
    void detect();
    void silentDevice();
    void repeatRule_data();
    void repeatRule();
    void sizeIdentifiedFramesAreTaken();
    void baudRateSearchFindsTheRate();
    void baudRateSearchGivesUp_data();
    void baudRateSearchGivesUp();
    void baudRateSearchGivenUp_data();
    void baudRateSearchGivenUp();

private:
    // The tests get plain pointers from start() and never delete them; cleanup() releases the
    // hosts.
    DeviceHosts m_hosts;
};

void TstKernelAutoStart::cleanup()
{
    m_hosts.release();
}

// Crosses two transports with four formats, which gives eight rows such as "tcp OPVT frames".
void TstKernelAutoStart::detect_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<int>("format");
    for (Transport t : {Transport::Tcp, Transport::Pty}) {
        const QString tag = t == Transport::Tcp ? QStringLiteral("tcp ") : QStringLiteral("pty ");
        QTest::newRow(qPrintable(tag + "OPVT frames")) << t << 13;
        QTest::newRow(qPrintable(tag + "$PAPR sentences")) << t << 20;
        QTest::newRow(qPrintable(tag + "TSS1 and $HEHDT")) << t << 33;
        QTest::newRow(qPrintable(tag + "MRU Normal")) << t << 56;
    }
}

void TstKernelAutoStart::detect()
{
    QFETCH(Transport, transport);
    QFETCH(int, format);

    TestDeviceHost *device = m_hosts.start(transport);
    device->configure([format](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setAutoStart(format);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setProgramType(117);
    // Starts at 1 so that the 0 expected after the detection proves that the kernel wrote it.
    k.settings()->setU8(ParamOffset::outputMode, 1);
    Detection d;
    d.watch(k);
    k.autoStart();
    QVERIFY(QTest::qWaitFor([&] { return d.completions == 1; }, 4000));
    QVERIFY(d.ok);
    QVERIFY(!d.formats.isEmpty());
    // Only the first reported format is compared, as the list may hold more than one entry.
    QCOMPARE(d.formats.first(), format);
    QCOMPARE(int(k.settings()->outputDataFormat()), format);
    QCOMPARE(int(k.dataParams()->outputDataFormat()), format);
    QCOMPARE(int(k.settings()->u8(ParamOffset::outputMode)), 0);
    QVERIFY(k.data()->currentData.runFlag);
    QVERIFY(k.data()->currentData.autoStartFlag);
    QVERIFY(!k.isStepArmed());
    // The stream is joined as a run: samples without a report.
    QVERIFY(QTest::qWaitFor([&] { return d.samples >= 3; }, 3000));
    // Nothing was sent to the device.
    QCOMPARE(device->snapshot().bytesReceived, 0);
    k.runStop();
    // The flag was true while the stream ran, so it is runStop() that has to clear it.
    QVERIFY(!k.data()->currentData.autoStartFlag);
    k.closeDevice();
}

// The host is started without setAutoStart, so the link opens but no stream arrives, and the
// detection has to end by itself with a false result.
void TstKernelAutoStart::silentDevice()
{
    TestDeviceHost *device = m_hosts.start(Transport::Tcp);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setProgramType(117);
    Detection d;
    d.watch(k);
    QElapsedTimer clock;
    clock.start();
    k.autoStart();
    QVERIFY(QTest::qWaitFor([&] { return d.completions == 1; }, 5000));
    QVERIFY(!d.ok);
    // The clock starts before autoStart(), so a failure reported sooner than 2900 ms is an error,
    // just as one that misses the 5000 ms wait is.
    QVERIFY(clock.elapsed() >= 2900);
    QVERIFY(!k.data()->currentData.runFlag);
    QVERIFY(!k.isStepArmed());
    // The link is its caller's to close after a detection that found nothing: it holds it no
    // longer meanwhile, or every device button would stay grey.
    QVERIFY(!k.isDeviceBusy());
    QVERIFY(k.openRefusal().isEmpty());
    k.closeDevice();
}

// A format is reported once it has been seen three times with no other format between. In "13 13
// 12 13 13 13" the 12 restarts the count, so package 6 reports. In "13 unknown 13 13" the unknown
// frame neither counts nor restarts, so package 4 does.
void TstKernelAutoStart::repeatRule_data()
{
    QTest::addColumn<QList<QByteArray>>("packages");
    QTest::addColumn<int>("programType");
    QTest::addColumn<int>("reportedAfter"); // 1-based; 0: never
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("hssRes");        // the settings' value afterwards

    const QByteArray f13 = frame(0x52, 100);
    const QByteArray f12 = frame(0x51, 102);
    const QByteArray unknown = frame(0x11, 33);
    QTest::newRow("13 13 13") << QList<QByteArray>{f13, f13, f13} << 117 << 3 << 13 << 9;
    QTest::newRow("13 13 12 13 13 13") << QList<QByteArray>{f13, f13, f12, f13, f13, f13} << 117 << 6 << 13 << 9;
    QTest::newRow("13 unknown 13 13") << QList<QByteArray>{f13, unknown, f13, f13} << 117 << 4 << 13 << 9;
    // The same 0x82 frame stands for format 76 or 2, or for none, depending on the program type.
    QTest::newRow("0x82 with program type 60") << QList<QByteArray>{frame(0x82, 42), frame(0x82, 42), frame(0x82, 42)}
                                               << 60 << 3 << 76 << 9;
    QTest::newRow("0x82 with program type 173") << QList<QByteArray>{frame(0x82, 42), frame(0x82, 42), frame(0x82, 42)}
                                                << 173 << 3 << 2 << 9;
    // Four packages, one more than the rule needs, so the missing report can't come from too few
    // repeats. The format -1 is only a filler: repeatRule() doesn't compare it when nothing is to
    // be reported.
    QTest::newRow("0x82 with program type 96") << QList<QByteArray>{frame(0x82, 42), frame(0x82, 42), frame(0x82, 42),
                                                                    frame(0x82, 42)}
                                               << 96 << 0 << -1 << 9;
    // The high-resolution mode of a 0x37 frame is taken only with the format it reports.
    QTest::newRow("0x37 allowed: mode taken") << QList<QByteArray>{hssFrame(1), hssFrame(1), hssFrame(1)} << 215 << 3
                                              << 38 << 1;
    QTest::newRow("0x37 not allowed: mode left alone")
        << QList<QByteArray>{hssFrame(1), hssFrame(1), hssFrame(1), hssFrame(1)} << 96 << 0 << -1 << 9;
    // One sentence is enough here, without any repeat, and the setting goes from 9 to 1.
    QTest::newRow("$PAPR: at once") << QList<QByteArray>{TestDeviceGenerator::paprNavigation(TestDeviceValues(), 1, 95)}
                                    << 96 << 1 << 20 << 1;
}

void TstKernelAutoStart::repeatRule()
{
    QFETCH(QList<QByteArray>, packages);
    QFETCH(int, programType);
    QFETCH(int, reportedAfter);
    QFETCH(int, format);
    QFETCH(int, hssRes);

    TestDeviceHost *device = m_hosts.start(Transport::Tcp);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setProgramType(programType);
    // The 0x37 frames of the table carry 1, so a 9 found at the end shows that the setting was not
    // touched.
    k.settings()->setU8(ParamOffset::HSS_res, 9);
    Detection d;
    d.watch(k);
    k.autoStart();
    QVERIFY(k.isDeviceConnected());
    int reportedAt = 0;
    for (int i = 0; i < packages.size(); ++i) {
        // Packages go straight to the reader, bypassing the link. The device streams nothing, so
        // the index of the package that triggers the report is exact.
        k.commandsReader()->receiveData(packages.at(i));
        // Keeps the first report only, as a 1-based position to match the table; 0 means none
        // came.
        if (!reportedAt && !d.formats.isEmpty())
            reportedAt = i + 1;
    }
    QCOMPARE(reportedAt, reportedAfter);
    if (reportedAfter) {
        QCOMPARE(d.formats.first(), format);
        QCOMPARE(d.completions, 1);
        QVERIFY(d.ok);
    } else {
        QCOMPARE(d.completions, 0);
    }
    QCOMPARE(int(k.settings()->u8(ParamOffset::HSS_res)), hssRes);
    k.closeDevice();
}

// A device whose identifiers differ from the formats' own is told by its frames' size: the
// run takes the frames that carry its identifier, and counts a frame of yet another kind.
void TstKernelAutoStart::sizeIdentifiedFramesAreTaken()
{
    TestDeviceHost *device = m_hosts.start(Transport::Tcp);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setProgramType(117);
    Detection d;
    d.watch(k);
    k.autoStart();
    QVERIFY(k.isDeviceConnected());
    // Identifier 0x11 is unknown at 33 bytes in repeatRule_data(), but at 100 bytes the frame has
    // the size of the 0x52 frames and is taken as format 13.
    const QByteArray own = frame(0x11, 100);
    for (int i = 0; i < 3; ++i)
        k.commandsReader()->receiveData(own);
    QCOMPARE(d.completions, 1);
    QCOMPARE(d.formats.first(), 13);
    // Samples may have been counted during the detection already, so the next check works on the
    // difference.
    const int before = d.samples;
    // Three frames arrive in one block and have to be split. The 0x99 frame has the right size but
    // not the identifier learned, so the samples rise by 2 and the other-kind count becomes 1.
    k.commandsReader()->receiveData(own + frame(0x99, 100) + own);
    QCOMPARE(d.samples, before + 2);
    QCOMPARE(k.runWatch()->otherKindCount(), quint64(1));
    k.closeDevice();
}

void TstKernelAutoStart::baudRateSearchFindsTheRate()
{
    // The configured rate is the device's: the search ends at its first try.
    TestDeviceHost *device = m_hosts.start(Transport::Pty);
    device->configure([](TestDeviceEngine &e) {
        e.setOutputRate(50);
        e.setAutoStart(13);
    });
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useDevice(k, *device);
    k.settings()->setProgramType(117);
    QSignalSpy search(&k, &PKernel::completeAutoStartBaudRateCheck);
    k.runCheckAutoStartBaudRate();
    // wait() only sees a signal emitted after it has begun, so this also requires that the search
    // doesn't finish inside runCheckAutoStartBaudRate().
    QVERIFY(search.wait(5000));
    QCOMPARE(search.size(), 1);
    QVERIFY(search.first().first().toBool());
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
    // The search's own routing is gone; the caller runs the detection once more.
    QVERIFY(!k.isStepArmed());
    k.closeDevice();
}

// The configured code 7 comes first and then the whole range in order, so 7 is tried twice: 15
// tries for program type 60 and 10 for 96.
void TstKernelAutoStart::baudRateSearchGivesUp_data()
{
    QTest::addColumn<int>("programType");
    QTest::addColumn<QList<int>>("codes");
    QList<int> imu{7};
    for (int c = 2; c <= 15; ++c)
        imu << c;
    QList<int> ins{7};
    for (int c = 1; c <= 9; ++c)
        ins << c;
    QTest::newRow("program type 60: 7, then 2 to 15") << 60 << imu;
    QTest::newRow("program type 96: 7, then 1 to 9") << 96 << ins;
}

void TstKernelAutoStart::baudRateSearchGivesUp()
{
    QFETCH(int, programType);
    QFETCH(QList<int>, codes);
    // No device at all: every try fails at the link's open, so the search runs through its
    // codes quickly and ends at 115200 baud.
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    useTcp(k, port);
    k.settings()->setProgramType(programType);
    k.settings()->setU8(ParamOffset::portBaudCode, 7);
    QList<int> tried;
    // Each try ends with completeAutoStart, so reading the setting there lists the codes in the
    // order tried. It works because the next code is set only after the signal.
    connect(&k, &PKernel::completeAutoStart, this,
            [&](bool) { tried << int(k.settings()->u8(ParamOffset::portBaudCode)); });
    QSignalSpy search(&k, &PKernel::completeAutoStartBaudRateCheck);
    k.runCheckAutoStartBaudRate();
    QVERIFY(search.wait(10000));
    QCOMPARE(search.size(), 1);
    QVERIFY(!search.first().first().toBool());
    QCOMPARE(tried, codes);
    // The last code tried was 15 or 9, so a 7 here means that the starting value was put back.
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
    // Lets the event loop run a little longer, so that a second completion would be noticed.
    QTest::qWait(50);
    QCOMPARE(search.size(), 1);
    QVERIFY(!k.isDeviceBusy());
    QVERIFY(k.openRefusal().isEmpty());
}

void TstKernelAutoStart::baudRateSearchGivenUp_data()
{
    QTest::addColumn<bool>("byItsEnd");
    QTest::newRow("ended by its caller") << true;
    QTest::newRow("closed by another exchange") << false;
}

// A search given up while it listens at another rate than the operator's tries nothing more
// and leaves the operator's rate.
void TstKernelAutoStart::baudRateSearchGivenUp()
{
    QFETCH(bool, byItsEnd);
    TestDeviceHost *device = m_hosts.start(Transport::Pty);
    PKernel k;
    k.setSettleBound(kShortSettleMs);
    // Keeps each try short, so the first one fails soon and the second is reached well within the
    // wait.
    k.setListenBound(200);
    useDevice(k, *device);
    k.settings()->setProgramType(117);
    QList<int> tries;
    connect(&k, &PKernel::autoStartBaudRateTry, this, [&](int attempt, int attempts) {
        tries << attempt;
        // A failed QCOMPARE returns from the lambda only; the test is still marked as failed but
        // runs on.
        QCOMPARE(attempts, 16);
    });
    QSignalSpy search(&k, &PKernel::completeAutoStartBaudRateCheck);
    k.runCheckAutoStartBaudRate();
    QVERIFY(k.isAutoStartBaudRateSearching());
    // Both conditions are needed: the second try must be announced and also be listening, so that
    // the search is given up in the middle of a try and not between two.
    QVERIFY(QTest::qWaitFor([&] { return tries.size() == 2 && k.isStepArmed(); }, 10000));
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 1);
    if (byItsEnd)
        k.endAutoStartBaudRateSearch();
    else
        k.closeDevice();
    QVERIFY(!k.isAutoStartBaudRateSearching());
    QCOMPARE(int(k.settings()->u8(ParamOffset::portBaudCode)), 7);
    QVERIFY(!k.isDeviceConnected());
    QVERIFY(!k.isDeviceBusy());
    // Passes only if 600 ms, three times the listen bound, go by with neither a third try nor a
    // completion signal: a search that is given up reports no result.
    QVERIFY(!QTest::qWaitFor([&] { return tries.size() > 2 || !search.isEmpty(); }, 600));
}

// Runs the tests on a QCoreApplication, without a display. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstKernelAutoStart)
#include "tst_kernelautostart.moc"
