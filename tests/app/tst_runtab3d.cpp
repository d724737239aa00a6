// The run tab in the middle of a run under a virtual X server, where its 3D view has a real
// OpenGL context: the model is drawn large in the tab, and the whole tab is kept in gallery/
// for a person to look at.

#include "widgets/runviewstyle.h"
#include "app/runvistrel3dmodel.h"
#include "app/runvistreltab.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"

#include <QDir>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

bool differs(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) > 2 || qAbs(a.green() - b.green()) > 2 || qAbs(a.blue() - b.blue()) > 2;
}

} // namespace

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
    const auto settled = [tab] { return runtabscene::settled(tab); };
    const QColor clear = interfaceColour(*w->kernel()->settings());
    // The share of the model's area, in the whole window as a person sees it, that is not the
    // clear colour; the next frame drawn first.
    const auto drawnShare = [&](const QString &picture) {
        QSignalSpy swapped(model, &QOpenGLWidget::frameSwapped);
        model->update();
        if (!swapped.wait(10000))
            return -1.0;
        const QImage whole = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!picture.isEmpty())
            whole.save(picture);
        const QRect area(model->mapTo(w.get(), QPoint(0, 0)), model->size());
        int drawn = 0;
        int all = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x, ++all)
                drawn += differs(whole.pixelColor(x, y), clear) ? 1 : 0;
        return all ? double(drawn) / all : 0.0;
    };
    QDir().mkpath(QStringLiteral("gallery"));

    // The model large in the tab's real size (its first layout once ended where the unsized
    // tab had put it, no pixel high), drawn in a real context.
    const QRect large = RunVistrelTab::largeGeometry(tab->centralWidget()->size());
    QVERIFY(large.height() > 300);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(model->geometry(), large, 10000);
    double share = drawnShare(QStringLiteral("gallery/run-tab-3d.png"));
    QVERIFY(model->context() && model->context()->isValid());
    QVERIFY(model->movingModel().triangles > 0);
    // The shipped base and arrow cover well over a twentieth of the square they are drawn in.
    QVERIFY2(share > 0.05, qPrintable(QString::number(share)));

    // Made a tile by a click on the time plot, it still draws; made large again, too.
    QTest::mouseClick(tab->view(RunVistrelTab::TimePlot), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(tab->currentView() == RunVistrelTab::TimePlot && settled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(model->geometry(), RunVistrelTab::tileGeometry(RunVistrelTab::Model3D), 10000);
    share = drawnShare(QStringLiteral("gallery/run-tab-3d-tile.png"));
    QVERIFY2(share > 0.05, qPrintable(QString::number(share)));
    QTest::mouseClick(model, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(tab->currentView() == RunVistrelTab::Model3D && settled(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(model->geometry(), large, 10000);
    share = drawnShare(QString());
    QVERIFY2(share > 0.05, qPrintable(QString::number(share)));
}

QTEST_MAIN(TstRunTab3d)
#include "tst_runtab3d.moc"
