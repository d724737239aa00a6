// The run tab under a virtual X server, where its 3D view has a real OpenGL context: opened, it
// shows its frame at once, with nothing black on the screen; in the middle of a run the model is
// drawn large in the tab, and the whole tab is kept in gallery/ for a person to look at.

#include "widgets/runviewstyle.h"
#include "app/runvistrel3dmodel.h"
#include "app/runvistreltab.h"
#include "tests/app/appfixture.h"
#include "tests/app/runtabscene.h"

#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

bool differs(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) > 2 || qAbs(a.green() - b.green()) > 2 || qAbs(a.blue() - b.blue()) > 2;
}

// What the screen shows in the window's place, as a person sees it: read from the X server,
// not rendered again by the widgets.
QImage onScreen(QWidget *w)
{
    const QRect place(w->mapToGlobal(QPoint(0, 0)), w->size());
    return w->screen()
        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The share of an area's pixels (every second row and column) that a test counts.
template <typename Counted>
double share(const QImage &image, const QRect &area, Counted counted)
{
    int hits = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2, ++all)
            hits += counted(image.pixelColor(x, y)) ? 1 : 0;
    return all ? double(hits) / all : 0.0;
}

// A window X has made and nothing has painted yet is black.
double blackShare(const QImage &image)
{
    return share(image, image.rect(), [](const QColor &c) { return c.red() < 3 && c.green() < 3 && c.blue() < 3; });
}

// An application folder with the shipped model files, cues recorded and prompts answered.
struct ShippedModels
{
    appfixture::AppFolder folder;
    appfixture::SoundRecorder sounds;
    appfixture::FakePrompts prompts;

    bool copied() const
    {
        for (const QString &name : {QStringLiteral("base.mgl"), QStringLiteral("model.mgl")})
            if (!QFile::copy(QStringLiteral(TELV_SOURCE_DIR "/configs/") + name, folder.file(QStringLiteral("configs/") + name)))
                return false;
        return true;
    }
};

} // namespace

class TstRunTab3d : public QObject
{
    Q_OBJECT

private slots:
    void opensWithoutBlack();
    void runTabWithModel();
};

void TstRunTab3d::opensWithoutBlack()
{
    // The operator's road: the main window at its default size, then the run tab opened.
    ShippedModels models;
    QVERIFY(models.copied());
    MainWindow w(117);
    w.resize(900, 550);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY_WITH_TIMEOUT(blackShare(onScreen(&w)) < 0.3, 5000);
    const WId window = w.winId();

    QVERIFY(w.tabs()->openRunVistrelTab());
    // An OpenGL widget made Qt replace the main window's own window by an OpenGL one as the tab
    // opened: black on the screen until the new one was set up and painted.
    QCOMPARE(w.winId(), window);
    double blackest = blackShare(onScreen(&w));
    auto *tab = qobject_cast<RunVistrelTab *>(w.tabs()->pageOf(Tabs::RunVistrel));
    QVERIFY(tab);
    auto *model = qobject_cast<RunVistrel3DModel *>(tab->view(RunVistrelTab::Model3D));
    QVERIFY(model);
    const QColor background = interfaceColour(*w.kernel()->settings());
    // The tab's frame on the screen within a bound a loaded machine keeps (it takes a fraction of
    // a second on a quiet one): the views' area in the interface colour, never black on the way.
    const auto showsFrame = [&] {
        const QImage now = onScreen(&w);
        blackest = std::max(blackest, blackShare(now));
        const QRect views(tab->centralWidget()->mapTo(&w, QPoint(0, 0)), tab->centralWidget()->size());
        return share(now, views, [&](const QColor &c) { return !differs(c, background); }) > 0.3;
    };
    QTRY_VERIFY_WITH_TIMEOUT(showsFrame(), 5000);
    // Then the model, once its context is made, drawn over it.
    const auto modelShown = [&] {
        const QImage now = onScreen(&w);
        blackest = std::max(blackest, blackShare(now));
        const QRect area(model->mapTo(&w, QPoint(0, 0)), model->size());
        return runtabscene::settled(tab)
            && share(now, area, [&](const QColor &c) { return differs(c, background); }) > 0.05;
    };
    QTRY_VERIFY_WITH_TIMEOUT(modelShown(), 10000);
    QVERIFY2(blackest < 0.3, qPrintable(QString::number(blackest)));
}

void TstRunTab3d::runTabWithModel()
{
    ShippedModels models;
    QVERIFY(models.copied());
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
    // clear colour; first a frame drawn at the view's size (the view draws one when its size
    // changes, and only then while the attitude stays).
    const auto drawnShare = [&](const QString &picture) {
        const auto drawnAtSize = [model] {
            return !model->frame().isNull()
                && model->frame().size() == (QSizeF(model->size()) * model->devicePixelRatioF()).toSize();
        };
        if (!QTest::qWaitFor(drawnAtSize, 10000))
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
    QVERIFY(model->hasContext());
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
