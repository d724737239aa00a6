#ifndef KERNELFIXTURE_H
#define KERNELFIXTURE_H

// Points a kernel's settings record at the test device and waits for its completion signals.

#include "kernel/pkernel.h"
#include "kernel/plinkhold.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "support/appfolder.h"
#include "tests/common/ownappfolder.h"
#include "tests/testdevice/testdevicehost.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace kernelfixture {

inline void useTcp(PKernel &k, quint16 port)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::useTcp, 1);
    s->setU8(ParamOffset::ipAddress + 0, 127);
    s->setU8(ParamOffset::ipAddress + 1, 0);
    s->setU8(ParamOffset::ipAddress + 2, 0);
    s->setU8(ParamOffset::ipAddress + 3, 1);
    // A non-zero device port field makes the settings' TCP port count.
    s->setU16(ParamOffset::mb_IMU_Port, 1);
    s->setU16(ParamOffset::tcpPort, port);
}

inline void usePty(PKernel &k, const QString &slave)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::useTcp, 0);
    s->setText(ParamOffset::portName, 40, slave);
    s->setU8(ParamOffset::portBaudCode, 7); // 115200, the test device's own rate
}

inline void useDevice(PKernel &k, const TestDeviceHost &host)
{
    if (host.transport() == TestDeviceHost::Transport::Tcp)
        useTcp(k, host.port());
    else
        usePty(k, host.slaveName());
}

// The test devices one test case started. cleanup() releases them; a failed case first shows
// the end of each device's log, which tells what the device saw.
class DeviceHosts
{
public:
    // A device that does not start is still returned; *started (when given) tells.
    TestDeviceHost *start(TestDeviceHost::Transport transport, bool *started = nullptr)
    {
        m_hosts.push_back(std::make_unique<TestDeviceHost>(transport));
        TestDeviceHost *h = m_hosts.back().get();
        const bool ok = h->start();
        if (!ok)
            qWarning() << h->errorString();
        if (started)
            *started = ok;
        return h;
    }

    void release()
    {
        if (QTest::currentTestFailed())
            for (const auto &h : m_hosts)
                qWarning().noquote() << h->logText().right(3000);
        m_hosts.clear();
    }

private:
    std::vector<std::unique_ptr<TestDeviceHost>> m_hosts;
};

// Runs what a test asks inside the wait of the kernel's next open of its link: the first turn
// of the event loop after the open has begun, which a serial link's open (its settling pauses)
// gives. Armed once; the returned flag tells whether it ran. The context ends it with itself.
inline std::shared_ptr<bool> insideNextOpen(PKernel &k, QObject *context, std::function<void()> ask)
{
    auto ran = std::make_shared<bool>(false);
    auto armed = std::make_shared<bool>(false);
    QObject::connect(k.linkHold(), &PLinkHold::busyChanged, context, [=](bool busy) {
        if (!busy || *armed)
            return;
        *armed = true;
        QTimer::singleShot(0, context, [=] {
            *ran = true;
            ask();
        });
    });
    return ran;
}

// A serial device hears the host only once its side of the line is open.
inline bool waitForHost(TestDeviceHost &host, int timeoutMs = 2000)
{
    return host.waitFor([](const TestDeviceSnapshot &s) { return s.hostPresent; }, timeoutMs);
}

// Gives the device a fault in its own fault language; false, with the reason, when the text
// does not read as one.
inline bool addFault(TestDeviceHost &host, const QString &text, QString *error)
{
    TestDeviceFault f;
    if (!TestDeviceFault::parse(text, &f, error))
        return false;
    host.addFault(f);
    return true;
}

// How long a case about a reply that never comes waits for it, in place of the command's own
// time-out (PKernel::setReplyBound). Replies that do come still arrive well within it, also on a
// busy machine; the specified time-outs themselves are held by the cases that time them.
constexpr int kShortReplyWaitMs = 300;

// How long the settling pauses last in a case that does not time them, in place of the
// product's own (PKernel::setSettleBound): the device's pause after it stored a parameter block,
// the pause before a run's start command, a serial port's pauses around its opening and
// closing, and the Ethernet chip's wait after a load. Long enough to stay a real pause
// that lets the events in between be handled; the pauses themselves are timed by the cases
// that check them.
constexpr int kShortSettleMs = 20;
// The device's time to store a loaded block, which the kernel waits out before it reports a
// load: what the cases that time that pause hold it to.
constexpr int kLoadSettleMs = 1000;

// A local port nobody listens on: the one a server had a moment ago. 0 when none was had.
inline quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

// The one bool a completion signal carried, and how long after start it came.
struct Completion
{
    bool emitted = false;
    bool ok = false;
    int count = 0;
    qint64 ms = -1;
};

// Starts an operation and waits for its completion signal; then watches a little longer for a
// second, unwanted emission.
template <typename Signal, typename Start>
Completion runAndWait(PKernel &k, Signal signal, Start start, int timeoutMs, int afterMs = 0)
{
    QSignalSpy spy(&k, signal);
    QElapsedTimer clock;
    clock.start();
    start();
    Completion c;
    if (spy.isEmpty() && !spy.wait(timeoutMs))
        return c;
    c.ms = clock.elapsed();
    c.emitted = true;
    c.ok = spy.first().first().toBool();
    if (afterMs > 0)
        QTest::qWait(afterMs);
    c.count = int(spy.size());
    return c;
}

// The public starters by name, with the completion signal each one ends with.
struct Operation
{
    const char *name;
    void (PKernel::*signal)(bool);
    std::function<void(PKernel &)> start;
};

inline const QList<Operation> &operations()
{
    static const QList<Operation> list = {
        {"runFirmware", &PKernel::completeRunFirmware, [](PKernel &k) { k.runFirmware(); }},
        {"runDevInfo", &PKernel::completeRunDevInfo, [](PKernel &k) { k.runDevInfo(); }},
        {"runGetBit", &PKernel::completeRunGetBit, [](PKernel &k) { k.runGetBit(); }},
        {"runDeviceSelfTest", &PKernel::completeRunDeviceSelfTest, [](PKernel &k) { k.runDeviceSelfTest(); }},
        {"runLowPowerOn", &PKernel::completeRunLowPowerOn, [](PKernel &k) { k.runLowPowerOn(); }},
        {"runLowPowerOff", &PKernel::completeRunLowPowerOff, [](PKernel &k) { k.runLowPowerOff(); }},
        {"runStop", &PKernel::completeRunStop, [](PKernel &k) { k.runStop(); }},
        {"paramRead", &PKernel::completeParamRead, [](PKernel &k) { k.paramRead(); }},
        {"vistrelParamRead", &PKernel::completeVistrelParamRead, [](PKernel &k) { k.vistrelParamRead(); }},
        {"paramUpdate", &PKernel::completeParamUpdate, [](PKernel &k) { k.paramUpdate(); }},
        {"vistrelParamUpdate", &PKernel::completeVistrelParamUpdate, [](PKernel &k) { k.vistrelParamUpdate(); }},
        {"paramLoad", &PKernel::completeParamLoad, [](PKernel &k) { k.paramLoad(k.settings()->deviceBlock()); }},
        {"paramLoadBlock", &PKernel::completeParamLoadBlock, [](PKernel &k) { k.paramLoadBlock(); }},
        {"paramReadBlock", &PKernel::completeParamReadBlock, [](PKernel &k) { k.paramReadBlock(); }},
        {"copyMagParameters", &PKernel::completeCopyMagParameters, [](PKernel &k) { k.copyMagParameters(); }},
        {"copyClbParameters", &PKernel::completeCopyClbParameters, [](PKernel &k) { k.copyClbParameters(); }},
        // The writes of the device besides the loads: each hands data to the link.
        {"writeUDD_Config", &PKernel::completeWriteUDD_Config, [](PKernel &k) { k.writeUDD_Config({7, 32, 16}); }},
        {"writeCAN1_Config", &PKernel::completeWriteUDD_CAN_Config,
         [](PKernel &k) { k.writeUDD_CAN_Config(0x98, {0, 12}); }},
        {"writeCAN2_Config", &PKernel::completeWriteUDD_CAN_Config,
         [](PKernel &k) { k.writeUDD_CAN_Config(0xB9, {0, 12}); }},
        {"writeWmmCoeffs", &PKernel::completeWriteWmmCoeffs, [](PKernel &k) { k.writeWmmCoeffs(QByteArray(1660, '\x05')); }},
        {"setNovatelGNSS_Model", &PKernel::completeSetNovatelGNSS_Model,
         [](PKernel &k) { k.setNovatelGNSS_Model(QStringLiteral("RX-B")); }},
        {"writeHeaveStandParameters", &PKernel::completeWriteHeaveStandParameters,
         [](PKernel &k) { k.writeHeaveStandParameters(100, 2.5f); }},
        {"clearMagAxesAlignmentClb", &PKernel::completeClearMagAxesAlignmentClb,
         [](PKernel &k) { k.clearMagAxesAlignmentClb(); }},
        {"readWmmCoeffs", &PKernel::completeReadWmmCoeffs, [](PKernel &k) { k.readWmmCoeffs(); }},
    };
    return list;
}

inline const Operation *operationNamed(const QString &name)
{
    for (const Operation &op : operations())
        if (name == QLatin1String(op.name))
            return &op;
    return nullptr;
}

// Runs a starter by name and waits for its completion signal.
inline Completion runOperation(PKernel &k, const QString &name, int timeoutMs, int afterMs = 0)
{
    const Operation *op = operationNamed(name);
    if (!op)
        return Completion();
    return runAndWait(k, op->signal, [&] { op->start(k); }, timeoutMs, afterMs);
}

} // namespace kernelfixture

#endif
