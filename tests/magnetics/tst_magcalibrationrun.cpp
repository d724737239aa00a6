// Calibration runs end to end against the test device over TCP (magdevice.h): the run must walk
// its status word, record each position, fit the truth back and put the settings back as they
// were.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "link/communicationdevice.h"
#include "magnetics/pmagfieldclb.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/common/armedtimers.h"
#include "tests/common/shardedmain.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/magnetics/magdevice.h"
#include "tests/magnetics/magtruth.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace kernelfixture;
using namespace magdevice;
using namespace magtruth;
using namespace testdevice;

namespace {

constexpr int kRunWaitMs = 30000;
constexpr quint8 kOtherFormat = 6;

// A kernel pointed at the device, recording into a fresh folder, with settings that are not
// the calibration's: another output format and the request mode on.
struct Rig
{
    QTemporaryDir dir;
    PKernel kernel;
    PMagFieldClb *clb = kernel.magFieldClb();
    Site site = modelSite();

    // watchesAlignment: the device takes its time over the initial alignment, so that a poll
    // sees it.
    explicit Rig(TestDeviceHost &dev, bool watchesAlignment = false)
    {
        dev.configure([watchesAlignment](TestDeviceEngine &e) { paceByHand(e, !watchesAlignment); });
        useDevice(kernel, dev);
        kernel.setSettleBound(kernelfixture::kShortSettleMs);
        PParam *s = kernel.settings();
        s->setOutputDataFormat(kOtherFormat);
        s->setRequestMode(1);
        s->setU8(ParamOffset::allowDataSaving, 1);
        kernel.data()->setDataFolder(dir.path() + QLatin1Char('/'));
        clb->setAccumulationTime(1);
    }

    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    void checkSettingsBack() const
    {
        QCOMPARE(kernel.settings()->outputDataFormat(), kOtherFormat);
        QCOMPARE(int(kernel.settings()->u8(ParamOffset::outputMode)), 1);
    }
};

// Every status word the dialog's poll would have seen.
struct StatusWatch
{
    QTimer timer;
    QList<quint16> seen;
    explicit StatusWatch(PMagFieldClb *clb)
    {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this, clb] {
            if (seen.isEmpty() || seen.last() != clb->status)
                seen << clb->status;
        });
        timer.start(5);
    }
    bool sawAll(quint16 bits) const
    {
        return std::any_of(seen.cbegin(), seen.cend(), [bits](quint16 s) { return (s & bits) == bits; });
    }
};

} // namespace

class TstMagCalibrationRun : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_hosts.release(); }
    void run2D();
    void uswErrorEndsPosition();
    void silentDeviceFalseStart();
    void run2D2TAndReject();
    void acceptLoadsDevice();
    void run3DOnBuiltInOutput();
    void incompleteRecordsSaySo();
    void otherFormatSaysSo();
    void everyNameTakenRecordsNothing();
    void stopWithoutLink_data();
    void stopWithoutLink();

private:
    DeviceHosts m_hosts;
    TestDeviceHost *m_device = nullptr;
};

// Each run stands on a device of its own, the magnetometer's block in place.
void TstMagCalibrationRun::init()
{
    bool started = false;
    m_device = m_hosts.start(TestDeviceHost::Transport::Tcp, &started);
    QVERIFY(started);
    m_device->configure(setUpDevice);
}

void TstMagCalibrationRun::run2D()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev, true);
    streamPosition(*dev, turnedPayloads(rig.site, 0, 0, kSoft2D, kHard2D), 0, 0);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QSignalSpy falseStart(rig.clb, &PMagFieldClb::falseStart);
    StatusWatch watch(rig.clb);

    QVERIFY(rig.clb->start(MagFieldClb2D));
    QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs));
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs));
    QCOMPARE(calculated.first().first().toBool(), true);
    QCOMPARE(falseStart.size(), 0);
    QVERIFY(watch.sawAll(PMagFieldClb::IS_STARTED | PMagFieldClb::INIT_ALIGNMENT | PMagFieldClb::STOP_REQUESTED));
    QVERIFY(watch.sawAll(PMagFieldClb::DATA_ACCUMULATING | PMagFieldClb::STOP_REQUESTED));
    QVERIFY(rig.clb->status & PMagFieldClb::SUCCESS);
    QVERIFY(rig.clb->status & PMagFieldClb::ACCEPT_REQUESTED);
    QVERIFY(!(rig.clb->status & PMagFieldClb::STOP_REQUESTED));
    QCOMPARE(rig.clb->samplesCount, kRate);

    // From 16-bit codes of 2 nT the fit comes within the codes' rounding of the truth.
    QVERIFY2(maxDiff(rig.clb->Tm_c, kSoft2D) < 1e-3, qPrintable(QString::number(maxDiff(rig.clb->Tm_c, kSoft2D))));
    QVERIFY2(maxDiff(rig.clb->Hm0, kHard2D) < 5.0, qPrintable(QString::number(maxDiff(rig.clb->Hm0, kHard2D))));
    rig.checkSettingsBack();

    // The position's recording: the parameter image and the records of the run.
    const QStringList files = rig.files();
    QCOMPARE(files.size(), 2);
    const QRegularExpression name(QStringLiteral("^MAGDEV01_MagField_\\d{6}_2D\\.(bin|prm)$"));
    QVERIFY2(name.match(files[0]).hasMatch() && name.match(files[1]).hasMatch(), qPrintable(files.join(' ')));
    QCOMPARE(rig.clb->runFileName, rig.dir.path() + QLatin1Char('/') + files[0].chopped(4));
    QCOMPARE(QFileInfo(rig.dir.filePath(files[1])).size(), qint64(kParamImageSize));
    const qint64 binSize = QFileInfo(rig.dir.filePath(files[0])).size();
    QVERIFY2(binSize >= 50 + 34 * kRate, qPrintable(QString::number(binSize)));
    QCOMPARE((binSize - 50) % 34, 0);
}

void TstMagCalibrationRun::uswErrorEndsPosition()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    rig.clb->setAccumulationTime(20);
    streamPosition(*dev, turnedPayloads(rig.site, 0, 0, kSoft2D, kHard2D, 0x2001), 0, 0);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D));
    // The first sample's word ends the position long before its 20 seconds.
    QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs / 2));
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs / 2));
    QCOMPARE(calculated.first().first().toBool(), false);
    QVERIFY(rig.clb->uswError);
    QCOMPARE(int(rig.clb->positionUsw), 0x2001);
    QVERIFY(!(rig.clb->status & (PMagFieldClb::SUCCESS | PMagFieldClb::ACCEPT_REQUESTED)));
    QCOMPARE(rig.clb->Tm_c, PMatrix(3, 3).setIdentity());
    QVERIFY(!rig.clb->accept());
    rig.checkSettingsBack();
}

void TstMagCalibrationRun::silentDeviceFalseStart()
{
    TestDeviceHost *dev = m_device;
    dev->addFault(TestDeviceFault::forCode(0x80, TestDeviceFault::Action::Silence));
    Rig rig(*dev);
    rig.kernel.setReplyBound(kShortReplyWaitMs);
    QSignalSpy falseStart(rig.clb, &PMagFieldClb::falseStart);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D));
    QVERIFY(falseStart.wait(kRunWaitMs));
    QCOMPARE(rig.clb->status, quint16(0));
    QCOMPARE(calculated.size(), 0);
    rig.checkSettingsBack();
    QVERIFY(rig.files().isEmpty());
}

void TstMagCalibrationRun::run2D2TAndReject()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D2T));
    QCOMPARE(rig.clb->status, quint16(PMagFieldClb::IS_STARTED | PMagFieldClb::NEXT_REQUESTED
                                      | PMagFieldClb::EXIT_REQUESTED));
    const double attitudes[3][2] = {{20, 0}, {0, 20}, {-15, -15}};
    PMatrix afterSecond;
    for (int k = 0; k < 3; ++k) {
        streamPosition(*dev, turnedPayloads(rig.site, attitudes[k][0], attitudes[k][1], kSoft3D, kHard3D),
                       attitudes[k][0], attitudes[k][1]);
        QVERIFY(rig.clb->next());
        QCOMPARE(int(rig.clb->positionNumber), k + 1);
        QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs));
        QVERIFY(calculated.size() > k || calculated.wait(kRunWaitMs));
        QVERIFY(rig.clb->status & PMagFieldClb::NEXT_REQUESTED);
        if (k == 1) {
            rig.clb->confirmPosition();
            afterSecond = rig.clb->Tm_c;
        }
    }
    // One tilted position cannot fix the vertical axis; two and three can.
    QCOMPARE(calculated.at(0).first().toBool(), false);
    QCOMPARE(calculated.at(1).first().toBool(), true);
    QCOMPARE(calculated.at(2).first().toBool(), true);
    QVERIFY(rig.clb->status & PMagFieldClb::ACCEPT_REQUESTED);
    QVERIFY2(maxDiff(rig.clb->Tm_c, kSoft3D) < 1e-3, qPrintable(QString::number(maxDiff(rig.clb->Tm_c, kSoft3D))));
    QVERIFY2(maxDiff(rig.clb->Hm0, kHard3D) < 5.0, qPrintable(QString::number(maxDiff(rig.clb->Hm0, kHard3D))));
    rig.checkSettingsBack();
    QCOMPARE(rig.files().size(), 6);

    // The operator rejects the third position: exactly its two files go, and the result is the
    // second position's again.
    const QString third = QFileInfo(rig.clb->runFileName).fileName();
    QVERIFY(third.endsWith(QStringLiteral("_2D_2T_3")));
    rig.clb->removeRunFiles();
    const QStringList left = rig.files();
    QCOMPARE(left.size(), 4);
    for (const QString &f : left)
        QVERIFY2(!f.startsWith(third + QLatin1Char('.')), qPrintable(f));
    QCOMPARE(int(rig.clb->positionNumber), 2);
    QCOMPARE(rig.clb->Tm_c, afterSecond);
    QVERIFY(rig.clb->status & PMagFieldClb::ACCEPT_REQUESTED);

    // The position taken again within the same second does not replace the first two's files.
    streamPosition(*dev, turnedPayloads(rig.site, -15, -15, kSoft3D, kHard3D), -15, -15);
    QVERIFY(rig.clb->next());
    QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs));
    QVERIFY(calculated.size() > 3 || calculated.wait(kRunWaitMs));
    QCOMPARE(rig.files().size(), 6);
}

void TstMagCalibrationRun::acceptLoadsDevice()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    streamPosition(*dev, turnedPayloads(rig.site, 0, 0, kSoft2D, kHard2D), 0, 0);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D));
    QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs));
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs));
    QVERIFY(rig.clb->status & PMagFieldClb::ACCEPT_REQUESTED);
    const PMatrix tmc = rig.clb->Tm_c, hm0 = rig.clb->Hm0;
    const quint8 grade = rig.clb->clbSuccess;

    QSignalSpy loaded(rig.clb, &PMagFieldClb::paramLoadCompleted);
    rig.kernel.setSettleBound(0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(rig.clb->accept());
    QVERIFY(rig.clb->saveErrorText.isEmpty());
    // The run is over at once; the load goes on and its result comes by the signal, once the
    // device had its second to store the block.
    QCOMPARE(rig.clb->status, quint16(0));
    QVERIFY(!loaded.isEmpty() || loaded.wait(kRunWaitMs));
    QVERIFY2(clock.elapsed() >= kernelfixture::kLoadSettleMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(loaded.first().first().toBool(), true);
    QCOMPARE(dev->count(0x0E), 1);

    // The device's block holds the result as floats, row by row, twice, and the markers.
    const QByteArray block = dev->block();
    auto f32 = [&block](int offset) {
        float f;
        std::memcpy(&f, block.constData() + offset, 4);
        return f;
    };
    for (int base : {int(ParamOffset::Tm_c), int(ParamOffset::Tm_c_2D2T)}) {
        for (int k = 0; k < 9; ++k)
            QCOMPARE(f32(base + 4 * k), float(tmc(k / 3, k % 3)));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(f32(base + 36 + 4 * k), float(hm0(k, 0)));
    }
    QCOMPARE(quint8(block[ParamOffset::InitClbType]), quint8(2));
    QCOMPARE(quint8(block[718]), quint8(0x81));
    QCOMPARE(quint8(block[719]), quint8(1));
    QCOMPARE(quint8(block[720]), grade);
    QCOMPARE(block.mid(ParamOffset::Tm_c_Z, 48), QByteArray(48, '\0'));

    // Beside the position's recording: the report and the parameters holding the result.
    const QStringList files = rig.files();
    QCOMPARE(files.size(), 4);
    const QStringList amd = files.filter(QStringLiteral(".amd"));
    QCOMPARE(amd.size(), 1);
    // Accepted within the second of the position's recording, the report takes "-2" rather
    // than that recording's parameter file (four files: nothing was replaced).
    QVERIFY2(QRegularExpression(QStringLiteral("^MAGDEV01_MagField_\\d{6}_2D(-2)?\\.amd$")).match(amd[0]).hasMatch(),
             qPrintable(amd[0]));
    PParam saved;
    QVERIFY(saved.load(rig.dir.filePath(amd[0].chopped(4) + QStringLiteral(".prm"))));
    QCOMPARE(saved.f32(ParamOffset::Hm0), float(hm0(0, 0)));

    // The device's own samples, decoded with the block it now holds, have the model's size.
    PParam *settings = rig.kernel.settings();
    settings->setOutputDataFormat(kFullFormat);
    settings->setRequestMode(0);
    QList<double> magnitudes;
    QObject::connect(&rig.kernel, qOverload<P_Data>(&PKernel::completeRunVistrel), &rig.kernel, [&](P_Data d) {
        if (d.wasComplete())
            magnitudes << std::sqrt(d.mag[0] * d.mag[0] + d.mag[1] * d.mag[1] + d.mag[2] * d.mag[2]);
    });
    rig.kernel.openDevice();
    rig.kernel.runVistrel();
    QVERIFY(feedUntil(*dev, [&magnitudes] { return magnitudes.size() >= 120; }, kRunWaitMs));
    rig.kernel.runStop();
    rig.kernel.closeDevice();
    for (double m : magnitudes)
        QVERIFY2(std::fabs(m - rig.site.t) < 30.0, qPrintable(QString::number(m - rig.site.t)));
}

// The device's own full output, as it streams it with nothing set up: its slow data complete
// after seven records, so the calibration counts its records and walks a 3D run to a verdict
// (a still device: refused for the field it never turned through, with the reason).
void TstMagCalibrationRun::run3DOnBuiltInOutput()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb3D));
    QVERIFY(feedPosition(*dev, *rig.clb, kRunWaitMs));
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs));
    QCOMPARE(rig.clb->samplesCount, kRate);
    QVERIFY(rig.clb->hasSamples());
    QCOMPARE(rig.clb->recordsOtherFormat, 0);
    const PMagFieldClb::Verdict v = rig.clb->verdict(calculated.first().first().toBool(), 2500);
    QCOMPARE(v.refusal, PMagFieldClb::RefusedCoverage);
    QVERIFY2(v.reason.contains(QStringLiteral("changed by 0 nT only")), qPrintable(v.reason));
    QVERIFY(!(rig.clb->status & PMagFieldClb::ACCEPT_REQUESTED));
    rig.checkSettingsBack();
}

// A device whose slow data never complete: every record is heard, none is a sample, and the
// calibration says how many came and why none counted.
void TstMagCalibrationRun::incompleteRecordsSaySo()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    dev->configure([](TestDeviceEngine &e) {
        e.setPayloadSequence(kFullFormat, {QByteArray(34, '\0')});
    });
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb3D));
    QVERIFY(QTest::qWaitFor([&rig] { return (rig.clb->status & PMagFieldClb::DATA_ACCUMULATING) != 0; },
                            kRunWaitMs));
    QVERIFY(feedUntil(*dev, [&rig] { return rig.clb->recordsHeard >= 30; }, kRunWaitMs));
    QVERIFY(rig.clb->stop());
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs));
    QCOMPARE(calculated.first().first().toBool(), false);
    QVERIFY(!rig.clb->hasSamples());
    QCOMPARE(rig.clb->recordsIncomplete, rig.clb->recordsHeard);
    const QString text = rig.clb->unusedRecordsText();
    QVERIFY2(text.startsWith(QStringLiteral("%1 record(s) came from the device").arg(rig.clb->recordsHeard))
                 && text.contains(QStringLiteral("were incomplete")),
             qPrintable(text));
    rig.checkSettingsBack();
}

// A device that answers the start in another format (telvsim --format 13): its frames are set
// aside by the run's routing, and the calibration still counts them and says so; its
// accumulation time over with no usable sample, the position ends by itself, without a Stop.
void TstMagCalibrationRun::otherFormatSaysSo()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    dev->configure([](TestDeviceEngine &e) { e.setFixedFormat(13); });
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb3D));
    QVERIFY(QTest::qWaitFor([&rig] { return (rig.clb->status & PMagFieldClb::DATA_ACCUMULATING) != 0; },
                            kRunWaitMs));
    QVERIFY(feedUntil(*dev, [&] { return rig.clb->recordsHeard >= 30 || !calculated.isEmpty(); }, kRunWaitMs));
    QVERIFY(!calculated.isEmpty() || calculated.wait(kRunWaitMs));
    QCOMPARE(calculated.first().first().toBool(), false);
    QVERIFY(!rig.clb->hasSamples());
    QVERIFY2(rig.clb->recordsHeard >= 30, qPrintable(QString::number(rig.clb->recordsHeard) + " " + rig.clb->unusedRecordsText()));
    QCOMPARE(rig.clb->recordsOtherFormat, rig.clb->recordsHeard);
    QCOMPARE(rig.clb->otherFormat, 13);
    const QString text = rig.clb->unusedRecordsText();
    QVERIFY2(text.contains(QStringLiteral("came in output data format 13; the calibration takes format 0")),
             qPrintable(text));
    QVERIFY(!(rig.clb->status & (PMagFieldClb::STOP_REQUESTED | PMagFieldClb::DATA_ACCUMULATING)));
    QVERIFY(!rig.kernel.data()->currentData.runFlag);
    rig.checkSettingsBack();
}

// Every name the position's recording could take is taken, for each second the start may
// fall in: the position records nothing, replaces nothing, and says why.
void TstMagCalibrationRun::everyNameTakenRecordsNothing()
{
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    const QString base = rig.dir.filePath(QStringLiteral("MAGDEV01_MagField_123456_2D"));
    for (int n = 1; n <= 9999; ++n) {
        QFile f(n == 1 ? base + QStringLiteral(".bin") : QStringLiteral("%1-%2.bin").arg(base).arg(n));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QStringList before = rig.files();
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D));
    // The device's answer comes through the event loop, after the start's own time is set.
    rig.clb->runStart.setTime(QTime(12, 34, 56));
    QVERIFY(feedUntil(*dev, [&] { return !calculated.isEmpty(); }, kRunWaitMs));
    QCOMPARE(calculated.first().first().toBool(), false);
    QVERIFY(!rig.clb->hasSamples());
    QCOMPARE(rig.files(), before);
    for (const QString &f : before)
        QCOMPARE(QFileInfo(rig.dir.filePath(f)).size(), qint64(0));
    const QString text = rig.clb->unusedRecordsText();
    QVERIFY2(text.startsWith(QStringLiteral("Every name for the position's recording is taken"))
                 && text.endsWith(QStringLiteral("-9999): nothing was recorded.")),
             qPrintable(text));
    rig.checkSettingsBack();
}

// The link gone under a running position, unnoticed yet: the stop command cannot go out, and
// the kernel ends the output on this side all the same. Stop ends the run and says why; Exit
// (also the window's close) ends it as asked. Either way the operator's output format and
// request mode come back and nothing is left running.
void TstMagCalibrationRun::stopWithoutLink_data()
{
    QTest::addColumn<bool>("exit");
    QTest::newRow("Stop") << false;
    QTest::newRow("Exit") << true;
}

void TstMagCalibrationRun::stopWithoutLink()
{
    QFETCH(bool, exit);
    TestDeviceHost *dev = m_device;
    Rig rig(*dev);
    rig.clb->setAccumulationTime(5);
    streamPosition(*dev, turnedPayloads(rig.site, 0, 0, kSoft2D, kHard2D), 0, 0);
    QSignalSpy ended(rig.clb, &PMagFieldClb::runEnded);
    QSignalSpy calculated(rig.clb, &PMagFieldClb::calculated);
    QVERIFY(rig.clb->start(MagFieldClb2D));
    QVERIFY(QTest::qWaitFor([&rig] { return (rig.clb->status & PMagFieldClb::DATA_ACCUMULATING) != 0; },
                            kRunWaitMs));
    QVERIFY(feedUntil(*dev, [&rig] { return rig.clb->samplesCount >= 20; }, kRunWaitMs));
    rig.kernel.device()->disconnectFrom();
    QVERIFY(exit ? rig.clb->exit() : rig.clb->stop());
    QVERIFY(!rig.kernel.data()->currentData.runFlag);
    QCOMPARE(rig.clb->status, quint16(0));
    rig.checkSettingsBack();
    QCOMPARE(ended.size(), exit ? 0 : 1);
    if (!exit) {
        const QString why = ended.first().first().toString();
        QVERIFY2(why.startsWith(QStringLiteral("Calibration ended: the device could not be stopped.")), qPrintable(why));
        QCOMPARE(rig.clb->runNote, why);
    }
    // Nothing is calculated of a run that ended (the calculation is armed 100 ms after the
    // stop), and no stop is pending.
    QVERIFY(armedTimersFired(100));
    QCOMPARE(calculated.size(), 0);
    QVERIFY(!rig.clb->stop());
}

TELV_SHARDED_GUILESS_MAIN(TstMagCalibrationRun)
#include "tst_magcalibrationrun.moc"
