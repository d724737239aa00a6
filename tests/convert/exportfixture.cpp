/*
 * Makes recordings for tests in two ways and reads them back record by record. recordFromDevice
 * sets up a test device and a kernel with matching settings, then hands both to recordRun, which
 * drives the run and the writing; writeRecording instead joins an alignment record and ready-made
 * records, such as those of encode13 and encode36, into a file. prepareParam gives the second way
 * the same program type, rate and lever arm as the first. Failures come back as false or an empty
 * string, so the calling test must check them.
 */
#include "tests/convert/exportfixture.h"

#include "convert/pconverter.h"
#include "decoding/outputdataformats.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pbegset.h"
#include "params/pparam.h"
#include "tests/common/queuedsignalspy.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"
#include "udd/uddpacketlayout.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtTest/QTest>

#include <cstring>

namespace exportfixture {

namespace {

void setLeverArm(PParam &p)
{
    p.setValue<qint16>(ParamOffset::ro_gps, 12);
    p.setValue<qint16>(ParamOffset::ro_gps + 2, -3);
    p.setValue<qint16>(ParamOffset::ro_gps + 4, 150);
}

} // namespace

QString recordFromDevice(const QString &base, int format, int samples,
                         const std::function<void(TestDeviceEngine &)> &configure)
{
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp);
    if (!device)
        return QString();
    device->configure([&](TestDeviceEngine &e) {
        e.setManualPacing(true);
        e.setRandomPayloads(true, 41);
        e.setOutputRate(200);
        // The lever arm (12, -3, 150) cm: the recording keeps the device's block.
        const QByteArray leverArm = QByteArray::fromHex("0c00fdff9600");
        // Three 16-bit words, low byte first: 0c00 is 12, fdff is -3 and 9600 is 150. setLeverArm
        // puts the same values in the kernel's settings, so the two change together.
        for (int i = 0; i < leverArm.size(); ++i)
            e.setBlockByte(ParamOffset::ro_gps + i, quint8(leverArm[i]));
        // Runs last, so a caller can override the set-up above.
        if (configure)
            configure(e);
    });
    PKernel k;
    kernelfixture::useDevice(k, *device);
    k.settings()->setU8(ParamOffset::outputDataFormat, quint8(format));
    k.settings()->setU8(ParamOffset::programType, kProgramType);
    k.settings()->setU16(ParamOffset::f_out, 200);
    setLeverArm(*k.settings());
    if (!recordRun(k, *device, base, samples, samples))
        return QString();
    hosts.release();
    return base;
}

bool runRequest(PConverter &c, const std::function<void()> &start, int timeoutMs)
{
    // Connected before start(), so an end signalled during the call is still recorded.
    QueuedSignalSpy done(&c, qOverload<bool>(&PConverter::finished));
    start();
    if (done.isEmpty() && !done.wait(timeoutMs))
        return false;
    // The signal can arrive while the converter's thread is still returning; the request counts as
    // over once the thread has ended.
    c.wait();
    return done.first().first().toBool();
}

bool recordRun(PKernel &k, TestDeviceHost &device, const QString &base, int emitted, int written)
{
    // A recording is about what reaches the file, not about when: no pause of the kernel's and
    // no report delay of the device's is timed here.
    k.setSettleBound(kernelfixture::kShortSettleMs);
    device.configure([](TestDeviceEngine &e) { e.setReportDelay(0); });
    k.data()->resetData();
    k.setRecordingAllowed(true);
    k.data()->chooseRecordBaseName(base);
    bool started = false;
    int reports = 0;
    // The kernel outlives this call, so what watches it here ends with the call.
    QObject watching;
    // The lambdas hold references to started and reports; watching is declared after both, so it
    // is destroyed, and the connections cut, before they go.
    QObject::connect(&k, qOverload<bool>(&PKernel::completeRunVistrel), &watching, [&](bool ok) { started = ok; });
    QObject::connect(&k, qOverload<P_Begset>(&PKernel::completeRunVistrel), &watching, [&](P_Begset) { ++reports; });
    if (!k.openDevice())
        return false;
    k.runVistrel();
    // The two overloads report the start and the alignment separately, and both must have come
    // before data is asked for.
    if (!QTest::qWaitFor([&] { return started && reports == 1; }, 10000))
        return false;
    // Writing is switched on before the packages are emitted, so the first one is recorded too.
    k.setWriteData(true);
    device.emitData(emitted);
    // Waits for the exact count: a run that passes it between two looks ends in the time-out and
    // false.
    if (!QTest::qWaitFor([&] { return k.data()->currentData.recordsWritten == quint32(written); }, 30000))
        return false;
    k.runStop();
    k.closeDevice();
    return true;
}

void prepareParam(PParam &param, int format)
{
    param.setU8(ParamOffset::outputDataFormat, quint8(format));
    param.setU8(ParamOffset::programType, kProgramType);
    param.setU16(ParamOffset::f_out, 200);
    setLeverArm(param);
}

bool writeRecording(const QString &base, const PParam &param, const QVector<QByteArray> &records)
{
    if (!param.save(base + QStringLiteral(".prm")))
        return false;
    PParam copy;
    copy.load(base + QStringLiteral(".prm"));
    PData data(&copy, nullptr);
    QBuffer alignment;
    alignment.open(QIODevice::WriteOnly);
    // The records follow the alignment record with no separator, so a reader finds them by length
    // alone.
    data.begset()->write(&alignment);
    QByteArray bin = alignment.data();
    for (const QByteArray &r : records)
        bin += r;
    return writeFile(base + QStringLiteral(".bin"), bin);
}

bool decodeRecords(const QString &bin, PData &data, int format, const std::function<void(int)> &each)
{
    QFile f(bin);
    // Reading the alignment record also moves the file on to what follows it.
    if (!f.open(QIODevice::ReadOnly) || !data.begset()->read(&f))
        return false;
    int length = 0;
    const char *slot = nullptr;
    if (format == 46) {
        UddPacketLayout layout(kProgramType);
        if (!layout.readHeader(f))
            return false;
        length = layout.recordLength();
    } else {
        const OutputDataFormatInfo *info = findOutputDataFormat(format);
        if (!info)
            return false;
        length = info->recordSize;
        slot = info->slotName;
    }
    for (int i = 0;; ++i) {
        const QByteArray r = f.read(length);
        // A last part shorter than a record ends the loop and is ignored: with length 92, 200
        // bytes give two records.
        if (r.size() != length)
            break;
        if (format == 46)
            data.setUDD(r);
        else
            data.decodeWithSlot(slot, r);
        each(i);
    }
    return true;
}

QByteArray encode13(PData &data, const P_Data &d)
{
    P_TELV_OPVTOutputDataPL pl;
    // Cleared first, so bytes the encoder leaves alone are zero and equal values give equal
    // records.
    std::memset(&pl, 0, sizeof pl);
    data.setReverseTELVOPVTOutputData(d, pl);
    return QByteArray(reinterpret_cast<const char *>(&pl), int(sizeof pl));
}

QByteArray encode36(PData &data, const P_Data &d)
{
    P_TELV_OPVTADOutputDataPL pl;
    std::memset(&pl, 0, sizeof pl);
    data.setReverseTELVOPVTADOutputData(d, pl);
    return QByteArray(reinterpret_cast<const char *>(&pl), int(sizeof pl));
}

} // namespace exportfixture
