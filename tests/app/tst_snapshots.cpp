// Snapshots: the target dialog's proposals, unit changes and targets sent; a snapshot taken in
// a format-13 run of the test device, its card in the "Snapshots" tab and its picture.

#include "app/firesinput.h"
#include "app/mainwindow.h"
#include "app/runvistrelfire.h"
#include "app/runvistrelfiretab.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/app/textrecorder.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QDoubleSpinBox *spin(FiresInput &d, const char *name)
{
    return d.findChild<QDoubleSpinBox *>(QLatin1String(name));
}

QCheckBox *check(FiresInput &d, const char *name)
{
    return d.findChild<QCheckBox *>(QLatin1String(name));
}

QComboBox *biasType(FiresInput &d)
{
    return d.findChild<QComboBox *>(QStringLiteral("targetHeadingBiasType"));
}

void clickOk(FiresInput &d)
{
    d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

void setCurrent(PKernel &k, double h, double p, double r)
{
    P_Data &c = k.data()->currentData;
    c.heading = h;
    c.pitch = p;
    c.roll = r;
}

// The targets the kernel took for the snapshot.
QList<double> sentTargets(PKernel &k)
{
    const P_FireRecord &s = k.data()->testSnapshot;
    return {s.targetHeading, s.targetPitch, s.targetRoll};
}

// How long a snapshot measures where the case is about what it sends, not how long it
// measures: snapshotDuringRun keeps the second.
constexpr int kShortMeasureMs = 20;

// The kernel's measurement, waited out so the step timer is idle again.
bool waitForMeasurement(QSignalSpy &spy)
{
    return !spy.isEmpty() || spy.wait(10000);
}

} // namespace

class TstSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void firstSnapshotProposesCurrentAngles();
    void laterSnapshotShowsTheBias_data();
    void laterSnapshotShowsTheBias();
    void biasUnitsRoundTrip();
    void targetHeading_data();
    void targetHeading();
    void uncheckedTargetsAreNaN();
    void cardShowsTheRecord();
    void cardLabelsKeepTheMargin_data();
    void cardLabelsKeepTheMargin();
    void snapshotDuringRun_data();
    void snapshotDuringRun();
};

void TstSnapshots::firstSnapshotProposesCurrentAngles()
{
    PKernel k;
    FiresInput dialog(&k);
    dialog.setMeasureBound(kShortMeasureMs);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Snapshot"));
    setCurrent(k, 350.0, 2.5, -1.25);
    spin(dialog, "targetHeadingBias")->setValue(7);
    dialog.prepare();
    QCOMPARE(spin(dialog, "targetHeading")->value(), 350.0);
    QCOMPARE(spin(dialog, "targetHeadingBias")->value(), 0.0);
    QCOMPARE(spin(dialog, "targetPitch")->value(), 2.5);
    QCOMPARE(spin(dialog, "targetRoll")->value(), -1.25);
    // 350 + 20 degrees goes round to 10.
    spin(dialog, "targetHeadingBias")->setValue(20);
    QSignalSpy done(&k, &PKernel::completeRunVistrelFire);
    clickOk(dialog);
    QCOMPARE(sentTargets(k), (QList<double>{10.0, 2.5, -1.25}));
    // Fields of the packed record are read into locals first.
    const double fireValue = k.data()->currentData.fireValue[0];
    QCOMPARE(fireValue, 10.0);
    QVERIFY(waitForMeasurement(done));
    // No run: the kernel reports the snapshot as failed.
    QCOMPARE(done.first().first().toBool(), false);
}

void TstSnapshots::laterSnapshotShowsTheBias_data()
{
    QTest::addColumn<bool>("mils");
    QTest::addColumn<double>("bias");
    QTest::newRow("degrees") << false << 1.5;
    // 1.5 / 360 x 6400 = 26.67, shown without decimals.
    QTest::newRow("mils") << true << 27.0;
}

void TstSnapshots::laterSnapshotShowsTheBias()
{
    QFETCH(bool, mils);
    QFETCH(double, bias);
    PKernel k;
    FiresInput dialog(&k);
    spin(dialog, "targetHeading")->setValue(100.0);
    if (mils)
        biasType(dialog)->setCurrentIndex(1);
    k.data()->testSnapshot.number = 1;
    setCurrent(k, 101.5, 0, 0);
    check(dialog, "targetPitchCheckBox")->setChecked(false);
    dialog.prepare();
    QCOMPARE(spin(dialog, "targetHeading")->value(), 100.0);
    QCOMPARE(spin(dialog, "targetHeadingBias")->value(), bias);
    // The check boxes keep their state.
    QVERIFY(!check(dialog, "targetPitchCheckBox")->isChecked());
}

void TstSnapshots::biasUnitsRoundTrip()
{
    PKernel k;
    FiresInput dialog(&k);
    QDoubleSpinBox *bias = spin(dialog, "targetHeadingBias");
    bias->setValue(1.0);
    biasType(dialog)->setCurrentIndex(1);
    // 1 / 360 x 6400 = 17.78, rounded to no decimals.
    QCOMPARE(bias->value(), 18.0);
    QCOMPARE(bias->decimals(), 0);
    QCOMPARE(bias->singleStep(), 100.0);
    biasType(dialog)->setCurrentIndex(0);
    // 18 / 6400 x 360 = 1.0124999..., rounded to three decimals.
    QCOMPARE(bias->value(), 1.012);
    QCOMPARE(bias->decimals(), 3);
    QCOMPARE(bias->singleStep(), 1.0);
}

void TstSnapshots::targetHeading_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("bias");
    QTest::addColumn<bool>("mils");
    QTest::addColumn<double>("target");
    QTest::newRow("past north") << 350.0 << 20.0 << false << 10.0;
    QTest::newRow("below north") << 5.0 << -20.0 << false << 345.0;
    QTest::newRow("exactly 360") << 300.0 << 60.0 << false << 0.0;
    QTest::newRow("mils") << 90.0 << 1600.0 << true << 180.0;
    QTest::newRow("many turns of mils") << 0.0 << -6400.0 << true << 0.0;
}

void TstSnapshots::targetHeading()
{
    QFETCH(double, heading);
    QFETCH(double, bias);
    QFETCH(bool, mils);
    QFETCH(double, target);
    QCOMPARE(FiresInput::targetHeadingOf(heading, bias, mils), target);
}

void TstSnapshots::uncheckedTargetsAreNaN()
{
    PKernel k;
    FiresInput dialog(&k);
    dialog.setMeasureBound(kShortMeasureMs);
    for (const char *name : {"targetHeadingCheckBox", "targetPitchCheckBox", "targetRollCheckBox"})
        check(dialog, name)->setChecked(false);
    QSignalSpy done(&k, &PKernel::completeRunVistrelFire);
    clickOk(dialog);
    const QList<double> sent = sentTargets(k);
    QCOMPARE(sent.size(), 3);
    for (double v : sent)
        QVERIFY(std::isnan(v));
    QVERIFY(waitForMeasurement(done));
}

void TstSnapshots::cardShowsTheRecord()
{
    PKernel k;
    P_FireRecord r{};
    r.number = 3;
    r.measuredHeading = 12.345f;
    r.measuredPitch = -1.5f;
    r.measuredRoll = 0.25f;
    r.magneticHeading = 15.0f;
    r.targetHeading = 12.0f;
    r.targetPitch = std::numeric_limits<float>::quiet_NaN();
    r.targetRoll = std::numeric_limits<float>::quiet_NaN();
    RunVistrelFire card(r, &k);
    QCOMPARE(card.size(), QSize(800, 400));
    card.resize(863, 436);
    TextRecorder recorder(card.size());
    card.draw(&recorder);
    const QStringList texts = recorder.allTexts();
    for (const char *t : {"Heading", "Pitch", "Roll", "Measured:", "12.35", "-1.50", "0.25", "Target:", "12.00",
                          "System headings:", "TELV", "Magnetic", "15.00"})
        QVERIFY2(texts.contains(QLatin1String(t)), t);
    // Only the heading has a target.
    QCOMPARE(texts.count(QStringLiteral("12.00")), 1);
    // No target at all: no "Target:" line.
    r.targetHeading = std::numeric_limits<float>::quiet_NaN();
    RunVistrelFire bare(r, &k);
    TextRecorder second(bare.size());
    bare.draw(&second);
    QVERIFY(!second.allTexts().contains(QStringLiteral("Target:")));
}

void TstSnapshots::cardLabelsKeepTheMargin_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("as created") << QSize(800, 400);
    QTest::newRow("canvas size") << QSize(863, 436);
    QTest::newRow("twice") << QSize(1726, 872);
    QTest::newRow("narrow") << QSize(400, 300);
}

// The row labels end at the values' column and start no nearer the card's left edge than its
// small table (10 units of the 863 x 436 canvas), however large the fitted font.
void TstSnapshots::cardLabelsKeepTheMargin()
{
    QFETCH(QSize, size);
    PKernel k;
    P_FireRecord r{};
    r.measuredHeading = 101.53f;
    r.targetHeading = 100.0f;
    RunVistrelFire card(r, &k);
    card.resize(size);
    TextRecorder recorder(size);
    card.draw(&recorder);
    const double s = qMin(size.height() / 436.0, size.width() / 863.0);
    for (const char *label : {"Measured:", "Target:"}) {
        const RecordedText *t = recorder.find(QLatin1String(label));
        QVERIFY2(t, label);
        const double width = QFontMetricsF(t->font, &recorder).horizontalAdvance(t->text) * s;
        QVERIFY2(t->at.x() >= 10 * s - 0.5, qPrintable(QStringLiteral("%1 starts at %2").arg(label).arg(t->at.x())));
        QVERIFY2(t->at.x() + width <= 263 * s + 0.5, label);
    }
}

void TstSnapshots::snapshotDuringRun_data()
{
    QTest::addColumn<bool>("recording");
    QTest::newRow("recording allowed") << true;
    QTest::newRow("recording off") << false;
}

void TstSnapshots::snapshotDuringRun()
{
    QFETCH(bool, recording);
    appfixture::AppFolder folder;
    appfixture::SoundRecorder sounds;
    QTemporaryDir data;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(device->isRunning());
    device->configure([](TestDeviceEngine &e) { e.setOutputRate(50); });

    MainWindow window(117);
    PKernel &k = *window.kernel();
    kernelfixture::useDevice(k, *device);
    k.settings()->setU8(ParamOffset::outputDataFormat, 13);
    k.setRecordingAllowed(recording);
    k.data()->setDataFolder(data.path() + QLatin1Char('/'));
    QSignalSpy report(&k, qOverload<P_Begset>(&PKernel::completeRunVistrel));
    QVERIFY(k.openDevice());
    k.runVistrel();
    QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(k.data()->viewCopy().current.packetCount > 10, 20000);

    FiresInput dialog(&k, &window);
    dialog.prepare();
    QSignalSpy done(&k, &PKernel::completeRunVistrelFire);
    QElapsedTimer measuring;
    measuring.start();
    clickOk(dialog);
    QVERIFY(done.wait(20000));
    // The measurement's own second, less what a coarse timer may come early.
    QVERIFY2(measuring.elapsed() >= 950, qPrintable(QString::number(measuring.elapsed())));
    QCOMPARE(done.first().first().toBool(), true);
    const P_FireRecord record = k.data()->viewCopy().snapshot;
    QCOMPARE(record.number, 1);

    QVERIFY(window.tabs()->openSnapshotsTab());
    auto *tab = qobject_cast<RunVistrelFireTab *>(window.tabs()->pageOf(Tabs::Snapshots));
    QVERIFY(tab);
    QCOMPARE(window.tabs()->tabText(window.tabs()->findTab(Tabs::Snapshots)), QStringLiteral("Snapshots"));
    QCOMPARE(tab->fireNoComboBox()->count(), 1);
    QCOMPARE(tab->fireNoComboBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(tab->fires()->count(), 1);
    QCOMPARE(tab->newestCard()->record().number, 1);

    // The next snapshot may fill the kernel's record before the picture is saved: the picture
    // keeps the name of the card's own.
    const QString expected = data.filePath(
        QStringLiteral("fire-%1-no-1.jpg")
            .arg(QDateTime::fromMSecsSinceEpoch(record.time).toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))));
    k.data()->testSnapshot.number = 2;
    k.data()->testSnapshot.time = record.time + 3600 * 1000;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(expected) || !recording, 10000);
    if (recording) {
        QImageReader reader(expected);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // The card's size when it was saved: the window is not shown, so not yet laid out.
        QCOMPARE(reader.size(), QSize(800, 400));
    } else {
        // The save the tab runs 100 ms later, run now: nothing but the card.
        tab->saveFire();
        QVERIFY(QDir(data.path()).entryList({QStringLiteral("fire-*")}, QDir::Files).isEmpty());
    }
    // A second card in the same tab.
    QVERIFY(window.tabs()->openSnapshotsTab());
    QCOMPARE(tab->fires()->count(), 2);
    QCOMPARE(tab->fireNoComboBox()->currentText(), QStringLiteral("2"));

    k.runStop();
    k.closeDevice();
    hosts.release();
}

QTEST_MAIN(TstSnapshots)
#include "tst_snapshots.moc"
