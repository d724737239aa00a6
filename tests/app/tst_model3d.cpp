// The 3D model view with a real OpenGL context (Mesa under a virtual X server): the shipped
// models are drawn over the clear colour and turn with the output record; without model files
// nothing is drawn. The frames are kept in gallery/ for a person to look at.

#include "app/runvistrel3dmodel.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/paramfields.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

const QColor kClear(10, 20, 30);

void prepare(PKernel &k)
{
    PParam *s = k.settings();
    s->setU8(ParamOffset::outputDataFormat, 13);
    s->setU8(ParamOffset::interfaceColour, quint8(kClear.red()));
    s->setU8(ParamOffset::interfaceColour + 1, quint8(kClear.green()));
    s->setU8(ParamOffset::interfaceColour + 2, quint8(kClear.blue()));
}

bool copyModels(const appfixture::AppFolder &folder)
{
    for (const QString &name : {QStringLiteral("base.mgl"), QStringLiteral("model.mgl")})
        if (!QFile::copy(QStringLiteral(TELV_SOURCE_DIR "/configs/") + name, folder.file(QStringLiteral("configs/") + name)))
            return false;
    return true;
}

// The frame after the first drawn frames (the view asks for them itself), read back.
QImage frameAfter(RunVistrel3DModel &view, int drawn)
{
    if (!QTest::qWaitFor([&] { return view.framesDrawn() > drawn; }, 10000))
        return QImage();
    return view.frame().convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

class TstModel3d : public QObject
{
    Q_OBJECT

private slots:
    void drawsTheShippedModels();
    void drawsOnlyWhatChanges_data();
    void drawsOnlyWhatChanges();
    void missingFilesDrawNothing();
};

void TstModel3d::drawsTheShippedModels()
{
    appfixture::AppFolder folder;
    QVERIFY(copyModels(folder));
    PKernel k;
    prepare(k);
    RunVistrel3DModel view(&k);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage level = frameAfter(view, 0);
    QVERIFY(!level.isNull());
    QVERIFY2(view.movingModel().triangles > 0, "no compatibility context: the fixed-function calls are missing");
    QVERIFY(view.baseModel().triangles > 0);
    const QPoint centre(level.width() / 2, level.height() / 2);
    QVERIFY(!near(level.pixelColor(centre), kClear));
    // Outside the square viewport only the clear colour.
    QVERIFY(near(level.pixelColor(5, level.height() / 2), kClear));
    QVERIFY(near(level.pixelColor(level.width() - 5, level.height() / 2), kClear));
    QDir().mkpath(QStringLiteral("gallery"));
    level.save(QStringLiteral("gallery/model-3d-level.png"));

    // A complete record turns the arrow; an incomplete one leaves it as it was, and draws
    // nothing new: neither does a repaint, nor time passing, while the attitude stays.
    const int first = view.framesDrawn();
    P_Data &out = k.data()->outputData;
    out.heading = 60;
    out.pitch = 20;
    out.roll = -15;
    out.slowSlotMask = 126;
    // Readings of the attitude, as its timer makes them, each with the paint it may ask for.
    for (int i = 0; i < 10; ++i) {
        view.pollAttitude();
        QCoreApplication::sendPostedEvents();
        view.repaint();
    }
    QCOMPARE(view.framesDrawn(), first);
    out.slowSlotMask = 127;
    const QImage turned = frameAfter(view, first);
    QVERIFY(turned != level);
    turned.save(QStringLiteral("gallery/model-3d-turned.png"));
    QCOMPARE(view.framesDrawn(), first + 1);
    // A new size is a new frame of the same attitude.
    view.resize(300, 300);
    const QImage square = frameAfter(view, first + 1);
    QCOMPARE(square.size(), QSize(300, 300) * view.devicePixelRatio());
}

void TstModel3d::drawsOnlyWhatChanges_data()
{
    // The heading of readings the view polls, from the first on by step a reading, and how
    // many frames that draws at the least and at the most.
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::newRow("same attitude") << 0.0 << 0.0 << 5 << 0 << 0;
    QTest::newRow("new heading") << 30.0 << 0.0 << 5 << 1 << 1;
    QTest::newRow("new heading the other way round") << -30.0 << 0.0 << 5 << 1 << 1;
    // A missing angle shows level: the frame there is.
    QTest::newRow("not a number") << std::nan("") << 0.0 << 5 << 0 << 0;
    // Less than a pixel shows, at the model's edge 100 pixels out: the last digit's flicker.
    QTest::newRow("a hundredth of a degree") << 0.01 << 0.0 << 5 << 0 << 0;
    QTest::newRow("flickering a hundredth") << 0.0 << 0.01 << 5 << 0 << 0;
    // A slow turn is drawn as it adds up (2 degrees in all: 3.5 pixels), not reading by reading.
    QTest::newRow("turning a hundredth a reading") << 0.0 << 0.01 << 200 << 5 << 40;
}

void TstModel3d::drawsOnlyWhatChanges()
{
    QFETCH(double, heading);
    QFETCH(double, step);
    QFETCH(int, readings);
    QFETCH(int, least);
    QFETCH(int, most);
    appfixture::AppFolder folder;
    QVERIFY(copyModels(folder));
    PKernel k;
    prepare(k);
    RunVistrel3DModel view(&k);
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!frameAfter(view, 0).isNull());
    const int before = view.framesDrawn();
    P_Data &out = k.data()->outputData;
    out.slowSlotMask = 127;
    for (int i = 0; i < readings; ++i) {
        // A flicker goes back and forth; a turn goes on.
        out.heading = heading + step * (readings == 5 ? i % 2 : i);
        view.pollAttitude();
        QCoreApplication::sendPostedEvents();
        view.repaint();
    }
    const int drawn = view.framesDrawn() - before;
    QVERIFY2(drawn >= least && drawn <= most, qPrintable(QStringLiteral("%1 frames drawn").arg(drawn)));
}

void TstModel3d::missingFilesDrawNothing()
{
    appfixture::AppFolder folder;
    PKernel k;
    prepare(k);
    RunVistrel3DModel view(&k);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage frame = frameAfter(view, 0);
    QVERIFY(!frame.isNull());
    QCOMPARE(view.movingModel().triangles, 0);
    QCOMPARE(view.movingModel().placement.scale, 1.0f);
    for (int y = 0; y < frame.height(); y += 5)
        for (int x = 0; x < frame.width(); x += 5)
            QVERIFY(near(frame.pixelColor(x, y), kClear));
}

QTEST_MAIN(TstModel3d)
#include "tst_model3d.moc"
