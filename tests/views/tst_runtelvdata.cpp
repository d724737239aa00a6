// The marine and barometric panel widget: its size hint, how it stretches its 980 x 91 canvas
// over its pixels, its background, its repaint timer, and a panel without a kernel.

#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/panels/marinepanelsample.h"
#include "tests/views/panelimage.h"
#include "panels/panelrecordingcanvas.h"
#include "views/runtelvdata.h"

#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace panelimage;

namespace {

const QColor kBackground(10, 20, 30);

void prepare(PKernel &k, int format)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::outputDataFormat, quint8(format));
    s->setU8(ParamOffset::interfaceColour, quint8(kBackground.red()));
    s->setU8(ParamOffset::interfaceColour + 1, quint8(kBackground.green()));
    s->setU8(ParamOffset::interfaceColour + 2, quint8(kBackground.blue()));
    k.data()->outputData = marinepanelsample::record();
}

bool onlyColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != colour)
                return false;
    return true;
}

} // namespace

class TstRunTelvData : public QObject
{
    Q_OBJECT
private slots:
    void sizeHint();
    void stretching_data();
    void stretching();
    void backgroundOnly_data();
    void backgroundOnly();
    void repaintsEveryTenthOfASecond();
};

void TstRunTelvData::sizeHint()
{
    PKernel k;
    RunTelvData panel(&k);
    QCOMPARE(panel.sizeHint(), QSize(980, 88));
}

void TstRunTelvData::stretching_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("the canvas itself") << QSize(980, 91);
    QTest::newRow("twice as wide and high") << QSize(1960, 182);
    QTest::newRow("narrow and tall") << QSize(490, 273);
}

void TstRunTelvData::stretching()
{
    QFETCH(QSize, size);
    const double sx = size.width() / 980.0;
    const double sy = size.height() / 91.0;
    PKernel k;
    prepare(k, 13);
    RunTelvData panel(&k);
    panel.resize(size);
    const QImage image = panel.grab().toImage();
    QCOMPARE(image.size(), size);
    // Below the boxes (canvas y 88 to 90) and inside a frame: background.
    QCOMPARE(QColor(image.pixel(qRound(100 * sx), size.height() - 1)), kBackground);
    // The left edge of the relative-position frame at canvas x 194, the baro frame's right edge at 976.
    QVERIFY(colourNear(image, qRound(194 * sx), qRound(70 * sy), Qt::yellow));
    QVERIFY(colourNear(image, qRound(976 * sx), qRound(50 * sy), Qt::yellow));
    // The white latitude stands right of canvas x 60 and above its baseline at 43.
    QVERIFY(colourIn(image, QRect(QPoint(qRound(60 * sx), qRound(28 * sy)), QPoint(qRound(185 * sx), qRound(43 * sy))),
                     Qt::white));
}

void TstRunTelvData::backgroundOnly_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("withKernel");
    QTest::newRow("format 0") << 0 << true;
    QTest::newRow("format 74") << 74 << true;
    QTest::newRow("format 79") << 79 << true;
    QTest::newRow("format 46 without flags") << 46 << true;
    QTest::newRow("no kernel") << 13 << false;
}

void TstRunTelvData::backgroundOnly()
{
    QFETCH(int, format);
    QFETCH(bool, withKernel);
    PKernel k;
    prepare(k, format);
    RunTelvData panel(withKernel ? &k : nullptr);
    panel.resize(980, 91);
    const QImage image = panel.grab().toImage();
    QVERIFY(onlyColour(image, withKernel ? kBackground : QColor(Qt::black)));
    PanelRecordingCanvas canvas;
    panel.paintTo(canvas);
    QCOMPARE(canvas.steps().size(), 1);
}

void TstRunTelvData::repaintsEveryTenthOfASecond()
{
    PKernel k;
    prepare(k, 55);
    RunTelvData panel(&k);
    QTimer *timer = panel.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 100);
    QVERIFY(timer->isActive());
    panel.resize(980, 91);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The widget paints again on every tick without anyone asking for it.
    PaintCounter paints;
    panel.installEventFilter(&paints);
    k.data()->outputData.heave = 1234.0;
    QSignalSpy ticks(timer, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 20000);
    QVERIFY(paints.count >= 2);
    PanelRecordingCanvas canvas;
    panel.paintTo(canvas);
    QVERIFY(canvas.placed().contains(QStringLiteral("1234@880,63#w16")));
}

QTEST_MAIN(TstRunTelvData)
#include "tst_runtelvdata.moc"
