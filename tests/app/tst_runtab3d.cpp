// The run tab in the middle of a run under a virtual X server, where its 3D view has a real
// OpenGL context: the model is drawn large in the tab, and the whole tab is kept in gallery/
// for a person to look at.

#include "app/runvistrel3dmodel.h"
#include "app/runvistreltab.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TstRunTab3d : public QObject
{
    Q_OBJECT

private slots:
    void runTabWithModel();
};

void TstRunTab3d::runTabWithModel()
{
    appfixture::AppFolder folder;
    appfixture::SoundRecorder sounds;
    appfixture::FakePrompts prompts;
    for (const QString &name : {QStringLiteral("base.mgl"), QStringLiteral("model.mgl")})
        QVERIFY(QFile::copy(QStringLiteral(TELV_SOURCE_DIR "/configs/") + name, folder.file(QStringLiteral("configs/") + name)));
    std::unique_ptr<MainWindow> w(runtabscene::runTab());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *tab = qobject_cast<RunVistrelTab *>(w->tabs()->pageOf(Tabs::RunVistrel));
    auto *model = qobject_cast<RunVistrel3DModel *>(tab->view(RunVistrelTab::Model3D));
    QVERIFY(model);
    QCOMPARE(tab->currentView(), int(RunVistrelTab::Model3D));
    QSignalSpy swapped(model, &QOpenGLWidget::frameSwapped);
    model->update();
    QVERIFY(swapped.wait(10000));
    QVERIFY(model->movingModel().triangles > 0);
    // The view's own frame: not one flat colour.
    const QImage frame = model->grabFramebuffer();
    bool varied = false;
    for (int y = 0; y < frame.height() && !varied; y += 4)
        for (int x = 0; x < frame.width() && !varied; x += 4)
            varied = frame.pixel(x, y) != frame.pixel(0, 0);
    QVERIFY(varied);
    QDir().mkpath(QStringLiteral("gallery"));
    QVERIFY(w->grab().save(QStringLiteral("gallery/run-tab-3d.png")));
}

QTEST_MAIN(TstRunTab3d)
#include "tst_runtab3d.moc"
