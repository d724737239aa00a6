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

// The next frame the view draws, read back.
QImage nextFrame(RunVistrel3DModel &view)
{
    QSignalSpy drawn(&view, &RunVistrel3DModel::frameDrawn);
    view.update();
    if (!drawn.wait(10000))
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
    const QImage level = nextFrame(view);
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

    // A complete record turns the arrow; an incomplete one leaves it as it was.
    P_Data &out = k.data()->outputData;
    out.heading = 60;
    out.pitch = 20;
    out.roll = -15;
    out.slowSlotMask = 126;
    QCOMPARE(nextFrame(view), level);
    out.slowSlotMask = 127;
    const QImage turned = nextFrame(view);
    QVERIFY(turned != level);
    turned.save(QStringLiteral("gallery/model-3d-turned.png"));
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
    const QImage frame = nextFrame(view);
    QVERIFY(!frame.isNull());
    QCOMPARE(view.movingModel().triangles, 0);
    QCOMPARE(view.movingModel().placement.scale, 1.0f);
    for (int y = 0; y < frame.height(); y += 5)
        for (int x = 0; x < frame.width(); x += 5)
            QVERIFY(near(frame.pixelColor(x, y), kClear));
}

QTEST_MAIN(TstModel3d)
#include "tst_model3d.moc"
