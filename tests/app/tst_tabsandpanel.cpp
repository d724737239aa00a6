// The tab set (kinds, refresh, run-tab signals, close refusal, empty-area style) and the status panel.

#include "app/mainwindow.h"
#include "app/statuspanel.h"
#include "app/tabs.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace appfixture;

namespace {

// Stand-in pages for the kinds whose windows come with other parts of the program.
QWidget *page(MainWindow *w, const char *name)
{
    auto *p = new QLabel(QString::fromLatin1(name), w);
    // The object name is what closingCurrentRunTab later searches for under the window to prove
    // that a closed page was really deleted.
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

struct Fixture
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    MainWindow window{117};
    Tabs *tabs = window.tabs();
    QSignalSpy run{tabs, &Tabs::tabRunVistrelActive};
    QSignalSpy adc{tabs, &Tabs::tabRunAdcDataActive};

    Fixture()
    {
        // The factories are static, shared by every tab set in the process, and are asked for a
        // page only when a tab of that kind opens. Setting them after the window is built is
        // therefore early enough.
        Tabs::setPageFactory(Tabs::RunVistrel, [](MainWindow *w) { return page(w, "runPage"); });
        Tabs::setPageFactory(Tabs::AdcData, [](MainWindow *w) { return page(w, "adcPage"); });
        Tabs::setPageFactory(Tabs::Snapshots, [](MainWindow *w) { return page(w, "snapshotsPage"); });
    }
    ~Fixture()
    {
        for (int k : {int(Tabs::RunVistrel), int(Tabs::AdcData), int(Tabs::Snapshots)})
            Tabs::setPageFactory(k, Tabs::PageFactory());
    }
    // The signals since the last call, as "run 1", "adc 0" and so on, in the order they came.
    QStringList signalsSoFar()
    {
        // The list is grouped by signal, not interleaved: an "adc 0" that came before a "run 1"
        // would still be listed after it. adcToRunOrder therefore connects its own lambdas to see
        // the true order.
        QStringList all;
        // Both spies record in order of arrival per signal; the tab set emits run before adc
        // when it switches to the run tab, adc after run otherwise (checked by the callers).
        for (const auto &args : run)
            all << QStringLiteral("run %1").arg(args.at(0).toBool());
        for (const auto &args : adc)
            all << QStringLiteral("adc %1").arg(args.at(0).toBool());
        // Emptying both spies makes the next call report only what follows, so a bare call serves
        // to discard signals from the setup.
        run.clear();
        adc.clear();
        return all;
    }
    // Null when the kind has no open tab or its page is not a text view.
    QTextEdit *text(int kind) const { return qobject_cast<QTextEdit *>(tabs->pageOf(kind)); }
};

} // namespace

class TstTabsAndPanel : public QObject
{
    Q_OBJECT

private slots:
    void textTabOpenedTwice();
    void pageKindsOpenOnce();
    void pageNotInThisVersion();
    void runTabSignals();
    void adcToRunOrder();
    void closeRefusedWhileRunning_data();
    void closeRefusedWhileRunning();
    void closingCurrentRunTab();
    void snapshotsClosedAtRunStart();
    void emptyAreaGradient();
    void progress_data();
    void progress();
    void panelStartsEmpty();
    void iconClicks_data();
    void iconClicks();
};

void TstTabsAndPanel::textTabOpenedTwice()
{
    Fixture f;
    f.tabs->openParametersTab({"first", "reading"});
    f.tabs->openDeviceInformationTab({"info"});
    f.tabs->openParametersTab({"second", "reading", "here"});
    // Three openings but two tabs: the second parameters call refills the existing page and brings
    // it back to the front.
    QCOMPARE(f.tabs->count(), 2);
    const int i = f.tabs->findTab(Tabs::Parameters);
    QCOMPARE(f.tabs->currentIndex(), i);
    QCOMPARE(f.tabs->tabText(i), QStringLiteral("Parameters"));
    QTextEdit *view = f.text(Tabs::Parameters);
    QCOMPARE(view->toPlainText(), QStringLiteral("second\nreading\nhere"));
    QVERIFY(view->isReadOnly());
    QCOMPARE(view->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(view->textCursor().position(), 0);
    // Every filling sounds the success cue.
    QCOMPARE(f.sounds.played.count(QStringLiteral("complete-success.wav")), 3);
}

void TstTabsAndPanel::pageKindsOpenOnce()
{
    Fixture f;
    QVERIFY(f.tabs->openRunVistrelTab());
    f.tabs->openFirmwareVersionTab({"v"});
    // The firmware tab is current at this point, so the repeated opening has to switch back to the
    // run tab as well as not add another.
    QVERIFY(f.tabs->openRunVistrelTab());
    QCOMPARE(f.tabs->count(), 2);
    QCOMPARE(f.tabs->currentIndex(), f.tabs->findTab(Tabs::RunVistrel));
    QCOMPARE(f.tabs->tabText(f.tabs->findTab(Tabs::RunVistrel)), QStringLiteral("TELV visualization"));
    QVERIFY(f.tabs->openAdcDataTab());
    QCOMPARE(f.tabs->tabText(f.tabs->currentIndex()), QStringLiteral("ADC data"));
}

void TstTabsAndPanel::pageNotInThisVersion()
{
    AppFolder folder;
    SoundRecorder sounds;
    MainWindow window(117);
    // This case does without the Fixture and clears the factory itself. If hasPage still reports a
    // page afterwards, the refusal below cannot be tested and the case is skipped.
    Tabs::setPageFactory(Tabs::DataViewer, Tabs::PageFactory());
    if (Tabs::hasPage(Tabs::DataViewer))
        QSKIP("the data viewer is built");
    QVERIFY(!window.tabs()->openDataViewerTab(QStringLiteral("x.bin")));
    QCOMPARE(window.tabs()->count(), 0);
}

void TstTabsAndPanel::runTabSignals()
{
    Fixture f;
    f.tabs->openRunVistrelTab();
    QCOMPARE(f.signalsSoFar(), QStringList{"run 1"});
    // A text tab has no signal of its own, so moving to it shows up only as the run tab going
    // inactive.
    f.tabs->openGetBitResultsTab({"x"});
    QCOMPARE(f.signalsSoFar(), QStringList{"run 0"});
    f.tabs->setCurrentIndex(f.tabs->findTab(Tabs::RunVistrel));
    QCOMPARE(f.signalsSoFar(), QStringList{"run 1"});
    f.tabs->openAdcDataTab();
    QCOMPARE(f.signalsSoFar(), (QStringList{"run 0", "adc 1"}));
    f.tabs->openGetBitResultsTab({"y"});
    QCOMPARE(f.signalsSoFar(), QStringList{"adc 0"});
}

void TstTabsAndPanel::adcToRunOrder()
{
    Fixture f;
    f.tabs->openAdcDataTab();
    f.tabs->openRunVistrelTab();
    f.run.clear();
    f.adc.clear();
    // From the ADC data tab straight to the run tab: run true first, then adc false.
    QStringList order;
    connect(f.tabs, &Tabs::tabRunVistrelActive, this, [&](bool b) { order << QStringLiteral("run %1").arg(b); });
    connect(f.tabs, &Tabs::tabRunAdcDataActive, this, [&](bool b) { order << QStringLiteral("adc %1").arg(b); });
    // Going to the ADC tab first sets the starting point; its signals are cleared so that only the
    // direct switch back is recorded.
    f.tabs->setCurrentIndex(f.tabs->findTab(Tabs::AdcData));
    order.clear();
    f.tabs->setCurrentIndex(f.tabs->findTab(Tabs::RunVistrel));
    QCOMPARE(order, (QStringList{"run 1", "adc 0"}));
}

void TstTabsAndPanel::closeRefusedWhileRunning_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("refused");
    QTest::newRow("run tab") << int(Tabs::RunVistrel) << true;
    QTest::newRow("ADC data tab") << int(Tabs::AdcData) << true;
    // The text tab is the counter-example: a run blocks closing only the tabs that depend on it.
    QTest::newRow("text tab") << int(Tabs::Parameters) << false;
}

void TstTabsAndPanel::closeRefusedWhileRunning()
{
    QFETCH(int, kind);
    QFETCH(bool, refused);
    Fixture f;
    if (kind == Tabs::RunVistrel)
        f.tabs->openRunVistrelTab();
    else if (kind == Tabs::AdcData)
        f.tabs->openAdcDataTab();
    else
        f.tabs->openParametersTab({"p"});
    // Setting the flag directly imitates a run without a device. The close request is then emitted
    // as the tab's close button would emit it, so the tab set's own handler decides.
    f.window.kernel()->data()->currentData.runFlag = 1;
    emit f.tabs->tabCloseRequested(f.tabs->findTab(kind));
    // findTab gives -1 once the tab is gone, so a result of 0 or more means that the close was
    // refused.
    QCOMPARE(f.tabs->findTab(kind) >= 0, refused);
    // The refusal is silent: no message box is asked for.
    QCOMPARE(f.prompts.boxes.size(), 0);
    f.window.kernel()->data()->currentData.runFlag = 0;
    // With the flag down the run tabs close. In the text row the tab has already gone, so this
    // request carries index -1 and must do no harm.
    emit f.tabs->tabCloseRequested(f.tabs->findTab(kind));
    QCOMPARE(f.tabs->findTab(kind), -1);
}

void TstTabsAndPanel::closingCurrentRunTab()
{
    Fixture f;
    f.tabs->openParametersTab({"p"});
    f.tabs->openRunVistrelTab();
    // Discards the "run 1" of the opening, leaving only what the close itself emits.
    f.signalsSoFar();
    f.tabs->closeTab(f.tabs->findTab(Tabs::RunVistrel));
    QCOMPARE(f.signalsSoFar(), QStringList{"run 0"});
    QCOMPARE(f.tabs->currentIndex(), f.tabs->findTab(Tabs::Parameters));
    // The page is gone with its tab; a new opening makes a fresh one.
    QVERIFY(!f.window.findChild<QLabel *>(QStringLiteral("runPage")));
}

void TstTabsAndPanel::snapshotsClosedAtRunStart()
{
    Fixture f;
    QVERIFY(f.tabs->openSnapshotsTab());
    f.tabs->openParametersTab({"p"});
    // Opened first, the snapshots tab sits at index 0 while the parameters tab is current, so the
    // close below has to find it by kind and not by the current index.
    QCOMPARE(f.tabs->findTab(Tabs::Snapshots), 0);
    f.tabs->closeSnapshotsTab();
    QCOMPARE(f.tabs->findTab(Tabs::Snapshots), -1);
    QCOMPARE(f.tabs->count(), 1);
    // Closing again with no such tab open must leave the other tab alone.
    f.tabs->closeSnapshotsTab();
    QCOMPARE(f.tabs->count(), 1);
}

void TstTabsAndPanel::emptyAreaGradient()
{
    Fixture f;
    PParam *s = f.window.kernel()->settings();
    // The colour is stored as three consecutive bytes, red, green and blue, and is read from the
    // settings so that the check holds for any default.
    const QString colour = QStringLiteral("rgba(%1, %2, %3, 255)")
                               .arg(s->u8(ParamOffset::interfaceColour))
                               .arg(s->u8(ParamOffset::interfaceColour + 1))
                               .arg(s->u8(ParamOffset::interfaceColour + 2));
    QVERIFY(f.tabs->styleSheet().contains(QStringLiteral("stop:0 rgba(0, 0, 0, 255)")));
    QVERIFY(f.tabs->styleSheet().contains(QStringLiteral("stop:1 ") + colour));
    f.tabs->openParametersTab({"p"});
    // The gradient belongs to the empty area only: the first tab clears the whole style sheet, and
    // closing the last one brings it back.
    QCOMPARE(f.tabs->styleSheet(), QString());
    f.tabs->closeTab(0);
    QVERIFY(f.tabs->styleSheet().contains(colour));
}

void TstTabsAndPanel::progress_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("shown");
    // The bar shows only when both value and maximum are above zero; each of the other rows breaks
    // one of these conditions.
    QTest::newRow("0 of 100") << 0 << 100 << false;
    QTest::newRow("5 of 0") << 5 << 0 << false;
    QTest::newRow("5 of 100") << 5 << 100 << true;
    QTest::newRow("negative") << -3 << 100 << false;
}

void TstTabsAndPanel::progress()
{
    QFETCH(int, value);
    QFETCH(int, maximum);
    QFETCH(bool, shown);
    StatusPanel panel;
    // A child of a hidden parent is never visible, so without showing the panel the rows that
    // expect a bar would fail and the others would prove nothing.
    panel.show();
    panel.setProgress(value, maximum);
    QCOMPARE(panel.progressBar()->isVisible(), shown);
    if (shown) {
        QCOMPARE(panel.progressBar()->value(), value);
        QCOMPARE(panel.progressBar()->maximum(), maximum);
    }
}

void TstTabsAndPanel::panelStartsEmpty()
{
    StatusPanel panel;
    panel.show();
    QCOMPARE(panel.statusLabel()->text(), QString());
    QVERIFY(!panel.progressBar()->isVisible());
    QVERIFY(!panel.warningsLabel()->isVisible());
    QVERIFY(!panel.failuresLabel()->isVisible());
    QVERIFY(!panel.opticDataLabel()->isVisible());
    QVERIFY(!panel.warningsLabel()->isEnabled());
    QVERIFY(!panel.failuresLabel()->isEnabled());
    // The icon is already loaded while its label is hidden, so showing it later needs only a
    // change of visibility.
    QVERIFY(!panel.warningsLabel()->pixmap().isNull());
}

void TstTabsAndPanel::iconClicks_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("failures");
    QTest::newRow("warnings icon") << "warnings" << true << 1 << 0;
    QTest::newRow("failures icon") << "failures" << true << 0 << 1;
    // The click lands where the icon used to be, and neither signal may follow.
    QTest::newRow("hidden warnings icon") << "warnings" << false << 0 << 0;
    QTest::newRow("over the info text") << "info" << true << 0 << 0;
    QTest::newRow("over the status text") << "status" << true << 0 << 0;
}

void TstTabsAndPanel::iconClicks()
{
    QFETCH(QString, where);
    QFETCH(bool, visible);
    QFETCH(int, warnings);
    QFETCH(int, failures);
    StatusPanel panel;
    panel.resize(600, 22);
    panel.show();
    panel.showWarningsIcon(true);
    panel.showFailuresIcon(true);
    // The label rectangles mean something only after the layout has run, so they are read once the
    // window is exposed and with both icons showing.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QRect w = panel.warningsLabel()->geometry();
    const QRect f = panel.failuresLabel()->geometry();
    QPoint at;
    if (where == QLatin1String("warnings"))
        at = w.center();
    else if (where == QLatin1String("failures"))
        at = f.center();
    else if (where == QLatin1String("info"))
        at = panel.infoLabel()->geometry().center();
    else
        at = panel.statusLabel()->geometry().center();
    // With both icons hidden no extent is live, wherever the layout moved them.
    if (!visible) {
        panel.showWarningsIcon(false);
        panel.showFailuresIcon(false);
        // Lets the layout react to the hidden icons before the click.
        QCoreApplication::processEvents();
    }
    QSignalSpy ws(&panel, &StatusPanel::showWarnings);
    QSignalSpy fs(&panel, &StatusPanel::showFailures);
    // The press goes to the panel itself and not to a label, so the panel has to tell from the
    // position which icon was hit.
    QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(ws.count(), warnings);
    QCOMPARE(fs.count(), failures);
}

QTEST_MAIN(TstTabsAndPanel)
#include "tst_tabsandpanel.moc"
