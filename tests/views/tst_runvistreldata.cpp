// The live panel widget: how it stretches its canvas over its pixels, what it does with no
// room or no layout, and what it shows of a real run against the test device and of the
// replay of that run's recording.

#include "decoding/pdata.h"
#include "kernel/pemulator.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/kernel/kernelfixture.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/panels/livepanelsample.h"
#include "tests/views/panelimage.h"
#include "panels/panelrecordingcanvas.h"
#include "views/runvistreldata.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kernelfixture;
using namespace panelimage;

namespace {

// Builds the panel over a fresh kernel in every test and judges it in two ways: by the pixels of a
// grab, and by the texts and canvas positions it hands to a recording canvas. The settings go into
// the kernel first, then the panel is made over it and reads its values from the kernel's data.
// The pixel tests fill that data with a ready sample record, while the last test fills it from a
// test device and then from the recorded file. The background is an unusual colour, so that it
// cannot be mistaken for the yellow, cyan or white of the drawing.
const QColor kBackground(10, 20, 30);

// Called before the panel is built in each test. The colour takes three bytes in a row, red first.
void prepare(PKernel &k, int format)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::outputDataFormat, quint8(format));
    s->setU8(ParamOffset::interfaceColour, quint8(kBackground.red()));
    s->setU8(ParamOffset::interfaceColour + 1, quint8(kBackground.green()));
    s->setU8(ParamOffset::interfaceColour + 2, quint8(kBackground.blue()));
}

// Paints into a recorder instead of pixels, so a text and its canvas position can be compared as
// one string, whatever size the widget has.
QStringList shown(const RunVistrelData &panel)
{
    PanelRecordingCanvas canvas;
    panel.paintTo(canvas);
    return canvas.placed();
}

// The device's own angles of format 13 as the panel shows them.
bool showsDeviceAngles(const RunVistrelData &panel)
{
    // Painted once, so the three angles are judged on the same picture and not on three moments of
    // a running device.
    const QStringList placed = shown(panel);
    return placed.contains(QStringLiteral("123.45@110,61#w18b")) && placed.contains(QStringLiteral("-1.25@110,81#w18b"))
           && placed.contains(QStringLiteral("2.50@110,101#w18b"));
}

} // namespace

class TstRunVistrelData : public QObject
{
    Q_OBJECT
private slots:
    void stretching_data();
    void stretching();
    void noRoom();
    void noLayout();
    void degreeSign();
    void anglesClearTheirFrame_data();
    void anglesClearTheirFrame();
    void deviceRunAndReplay();
};

void TstRunVistrelData::stretching_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    // The canvas is 380 x 491 units: 760 / 380 = 2 and 982 / 491 = 2.
    QTest::newRow("760 x 982 doubles both") << QSize(760, 982) << 2.0 << 2.0;
    QTest::newRow("380 x 982 doubles the height") << QSize(380, 982) << 1.0 << 2.0;
}

void TstRunVistrelData::stretching()
{
    QFETCH(QSize, size);
    QFETCH(double, sx);
    QFETCH(double, sy);
    PKernel k;
    prepare(k, 13);
    k.data()->outputData = livepanelsample::record();
    RunVistrelData panel(&k);
    panel.resize(size);
    const QImage image = panel.grab().toImage();
    // Equal sizes mean one image pixel to one widget pixel, which the coordinates below rely on.
    QCOMPARE(image.size(), size);
    QCOMPARE(QColor(image.pixel(2, 200)), kBackground);
    // The left side of the cyan value frame, canvas x 108, and box 2's top, canvas y 127.
    QVERIFY(colourNear(image, qRound(108 * sx), qRound(70 * sy), Qt::cyan));
    QVERIFY(colourNear(image, qRound(300 * sx), qRound(127 * sy), Qt::yellow));
    // The unscaled place must be empty of yellow. A panel drawn at canvas size in a corner of the
    // widget would fail here.
    QVERIFY(!colourNear(image, 300, 127, Qt::yellow));
    // The white heading value stands left of canvas x 182 and above its baseline at y 61.
    QVERIFY(colourIn(image, QRect(QPoint(qRound(110 * sx), qRound(47 * sy)), QPoint(qRound(180 * sx), qRound(61 * sy))),
                     Qt::white));
    QVERIFY(!colourIn(image, QRect(QPoint(110, 47), QPoint(180, 61)), Qt::white));
}

void TstRunVistrelData::noRoom()
{
    PKernel k;
    prepare(k, 13);
    RunVistrelData panel(&k);
    panel.resize(0, 0);
    panel.show();
    panel.repaint();
    QVERIFY(panel.grab().isNull());
    // It goes on repainting on its timer; after a few ticks it is still there.
    QTimer *repaints = panel.findChild<QTimer *>();
    // findChild gives null when there is no timer, and the spy below needs a real one.
    QVERIFY(repaints);
    QSignalSpy ticks(repaints, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 20000);
    // Given room again, the same widget must paint; having had none must not leave it blank.
    panel.resize(380, 491);
    QVERIFY(!panel.grab().isNull());
}

void TstRunVistrelData::noLayout()
{
    PKernel k;
    prepare(k, 5);
    k.data()->outputData = livepanelsample::record();
    // Sample values and a set run flag are in place, so the empty picture below is due to the
    // format and not to missing data.
    k.data()->currentData.runFlag = 1;
    RunVistrelData panel(&k);
    panel.resize(380, 491);
    const QImage image = panel.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != kBackground)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is not the background").arg(x).arg(y)));
}

void TstRunVistrelData::anglesClearTheirFrame_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("uddIds");
    QTest::addColumn<QSize>("size");
    // A scale of about 1.5 both ways, where canvas units do not fall on whole pixels.
    QTest::newRow("beside the GNSS column") << 43 << QList<int>{} << QSize(570, 736);
    QTest::newRow("beside the quaternion") << 24 << QList<int>{} << QSize(570, 736);
    QTest::newRow("user-defined data") << 46 << QList<int>{7, 32, 34} << QSize(570, 736);
    QTest::newRow("navigation, canvas size") << 13 << QList<int>{} << QSize(380, 491);
    // Stretched in width only: sx is 2 and sy is 1.
    QTest::newRow("beside the GNSS column, wide") << 43 << QList<int>{} << QSize(760, 491);
}

// On each angle's row: the caption ends well before the cyan frame (3 canvas units or more),
// and the device's value stays inside it, clear of its right side.
void TstRunVistrelData::anglesClearTheirFrame()
{
    QFETCH(int, format);
    QFETCH(QList<int>, uddIds);
    QFETCH(QSize, size);
    PKernel k;
    prepare(k, format);
    k.data()->outputData = livepanelsample::record();
    for (int id : uddIds)
        k.data()->uddContentFlags.setFromId(quint8(id));
    RunVistrelData panel(&k);
    panel.resize(size);
    const QImage image = panel.grab().toImage();
    const double sx = size.width() / 380.0, sy = size.height() / 491.0;
    const QColor cyan(Qt::cyan);
    // Loose limits, so that antialiased edges of the letters count as part of the text too.
    auto yellowish = [](QColor c) { return c.red() > 120 && c.green() > 120 && c.blue() < 100; };
    auto whitish = [](QColor c) { return c.red() > 160 && c.green() > 160 && c.blue() > 160; };
    for (const int baseline : {60, 80, 100}) {
        // The band of rows a text occupies, from 14 units above its baseline to 2 below. At a
        // height of 736 the baseline 60 gives rows 69 to 93.
        const int top = qRound((baseline - 14) * sy), bottom = qRound((baseline + 2) * sy);
        // Start values that no pixel can give: without any cyan the right side stays at -1, left
        // of the left one, and the check after the loop fails.
        int frameLeft = image.width(), frameRight = -1, captionEnd = -1, valueEnd = -1;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (QColor(image.pixel(x, y)) == cyan) {
                    frameLeft = qMin(frameLeft, x);
                    frameRight = qMax(frameRight, x);
                }
        QVERIFY2(frameRight > frameLeft, "no value frame");
        // The inner edge of the frame's right side on this row.
        int innerRight = frameRight;
        // Walks left through the thickness of the right side. If it covers columns 270 to 272, the
        // walk starts at 272 and stops at 270.
        while (innerRight > frameLeft && QColor(image.pixel(innerRight - 1, top + 1)) == cyan)
            --innerRight;
        // A second pass, because a pixel can be told as caption or value only once the frame's
        // full extent is known.
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < frameRight; ++x) {
                const QColor c(image.pixel(x, y));
                if (x < frameLeft && yellowish(c))
                    captionEnd = qMax(captionEnd, x);
                if (x > frameLeft && whitish(c) && c != cyan)
                    valueEnd = qMax(valueEnd, x);
            }
        const QByteArray row = QByteArray::number(baseline);
        // Both texts must have been found. A caption end left at -1 would otherwise pass as a very
        // wide gap.
        QVERIFY2(captionEnd >= 0 && valueEnd >= 0, row.constData());
        // Counts the free columns between caption and frame. At sx 1.5 the limit is 4.5, so five
        // are needed.
        QVERIFY2(frameLeft - captionEnd - 1 >= 3 * sx,
                 qPrintable(QStringLiteral("row %1: caption ends at %2, frame at %3").arg(baseline).arg(captionEnd).arg(frameLeft)));
        // Leaves at least one column free of the value's colour before the frame.
        QVERIFY2(valueEnd < innerRight - 1,
                 qPrintable(QStringLiteral("row %1: value ends at %2, frame at %3").arg(baseline).arg(valueEnd).arg(innerRight)));
    }
}

void TstRunVistrelData::degreeSign()
{
    PKernel k;
    prepare(k, 13);
    RunVistrelData panel(&k);
    // The sign is given by its code point, so the test does not depend on how the source file is
    // encoded. No record is loaded: the label shows without data.
    const QString label = QStringLiteral("Temperature (") + QChar(0xB0) + QStringLiteral("C)@5,290#y14");
    QVERIFY(shown(panel).contains(label));
}

void TstRunVistrelData::deviceRunAndReplay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Declared before the kernel, and so destroyed after it.
    DeviceHosts hosts;
    TestDeviceHost *device = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(device->isRunning());
    device->configure([](TestDeviceEngine &e) { e.setOutputRate(50); });

    PKernel k;
    useDevice(k, *device);
    // No pause of the kernel's is timed here.
    k.setSettleBound(1);
    prepare(k, 13);
    RunVistrelData panel(&k);
    panel.resize(380, 491);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    PaintCounter paints;
    // Installed after the window is exposed, so earlier paints are not counted.
    panel.installEventFilter(&paints);

    k.setRecordingAllowed(true);
    const QString base = dir.filePath(QStringLiteral("panel"));
    k.data()->chooseRecordBaseName(base);
    // Both spies are connected before the device is opened, so neither answer can be missed. The
    // signal has two overloads, hence qOverload.
    QSignalSpy started(&k, qOverload<bool>(&PKernel::completeRunVistrel));
    QSignalSpy report(&k, qOverload<P_Begset>(&PKernel::completeRunVistrel));
    QVERIFY(k.openDevice());
    k.runVistrel();
    QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 10000);
    QVERIFY(started.first().first().toBool());
    QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), 10000);
    // Writing is turned on only after both signals of the start have come.
    k.setWriteData(true);
    QTRY_VERIFY_WITH_TIMEOUT(showsDeviceAngles(panel), 10000);
    // Makes sure the file holds records for the replay below.
    QTRY_VERIFY_WITH_TIMEOUT(k.data()->viewCopy().current.recordsWritten >= 20, 10000);
    // The timer keeps the widget painting.
    QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 3, 10000);
    k.runStop();
    k.closeDevice();
    QVERIFY(QFile::exists(base + QStringLiteral(".bin")));
    // The last values stay after the stop.
    QVERIFY(showsDeviceAngles(panel));

    // Clears the live values. Without this the wait after the replay starts would pass at once on
    // what the run left behind.
    k.data()->resetData();
    QVERIFY(shown(panel).contains(QStringLiteral("0.00@110,61#w18b")));
    // Made after the live run has been stopped, to wait for the stop of the replay.
    QSignalSpy stopped(&k, &PKernel::completeRunStop);
    k.emulator()->startEmulation(base + QStringLiteral(".bin"));
    QTRY_VERIFY_WITH_TIMEOUT(showsDeviceAngles(panel), 10000);
    k.emulator()->stopEmulation();
    QTRY_VERIFY_WITH_TIMEOUT(!stopped.isEmpty(), 10000);
    hosts.release();
}

QTEST_MAIN(TstRunVistrelData)
#include "tst_runvistreldata.moc"
