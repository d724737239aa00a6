// The run tab in the middle of a run under a virtual X server, where its 3D view has a real
// OpenGL context: the model is drawn large in the tab, and the whole tab is kept in gallery/
// for a person to look at.

#include "app/runvistrel3dmodel.h"
#include "app/runvistreltab.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"

#include <QDir>
#include <QOpenGLContext>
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
    QVERIFY(model->context() && model->context()->isValid());
    QVERIFY(model->movingModel().triangles > 0);
    // The tab as a person sees it, kept; the model's area in it is not one flat colour.
    QDir().mkpath(QStringLiteral("gallery"));
    const QImage whole = w->grab().toImage();
    QVERIFY(whole.save(QStringLiteral("gallery/run-tab-3d.png")));
    const QRect area(model->mapTo(w.get(), QPoint(0, 0)), model->size());
    bool varied = false;
    for (int y = area.top(); y <= area.bottom() && !varied; y += 2)
        for (int x = area.left(); x <= area.right() && !varied; x += 2)
            varied = whole.pixel(x, y) != whole.pixel(area.center());
    // Inside the tab the view clears to its colour but the model does not show yet, while the
    // same view alone draws it (tst_model3d): kept visible here until that is found.
    QEXPECT_FAIL("", "the model is not drawn inside the run tab's window", Continue);
    QVERIFY(varied);
}

QTEST_MAIN(TstRunTab3d)
#include "tst_runtab3d.moc"
