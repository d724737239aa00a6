// The program as an operator drives it: the main window against the test device over TCP.
// Later legs (runs, recordings, replays, dialogs) join this walk.

#include "app/mainwindow.h"
#include "app/tabs.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"
#include "tests/app/appfixture.h"
#include "tests/kernel/kernelfixture.h"

#include <QAction>
#include <QTextEdit>
#include <QtTest>

using namespace appfixture;

class TstEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void walk();
};

void TstEndToEnd::walk()
{
    AppFolder folder;
    SoundRecorder sounds;
    FakePrompts prompts;
    kernelfixture::DeviceHosts hosts;
    TestDeviceHost *host = hosts.start(TestDeviceHost::Transport::Tcp);
    QVERIFY(host->isRunning());
    host->configure([](TestDeviceEngine &e) { e.setOutputRate(25); });

    // Link: the settings the operator would give in the test options.
    {
        PParam p;
        for (const auto &field : host->linkSettings())
            p.setBytes(field.first, field.second);
        QVERIFY(p.save(folder.settingsFile()));
    }
    MainWindow w(117);
    w.show();
    auto idle = [&] { return w.action(QStringLiteral("actionOptionsTest"))->isEnabled(); };

    // Device information.
    w.action(QStringLiteral("actionRunDevInfo"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
    auto *info = qobject_cast<QTextEdit *>(w.tabs()->pageOf(Tabs::DeviceInformation));
    QVERIFY(info);
    QCOMPARE(info->toPlainText().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("Integrated device s/n: SN000042 firmware version: 1.2.3"));

    // Read parameters: the device's block lands in the data parameters.
    w.action(QStringLiteral("actionParamRead"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
    QCOMPARE(w.tabs()->currentIndex(), w.tabs()->findTab(Tabs::Parameters));
    const PParam *data = w.kernel()->dataParams();
    QCOMPARE(data->bytes(0, 2048), host->block());
    QCOMPARE(data->u16(ParamOffset::f_out), quint16(25));
    QCOMPARE(data->bytes(ParamOffset::IDN, 8), QByteArray("TESTDEV1"));
    QVERIFY(prompts.boxes.isEmpty());
}

QTEST_MAIN(TstEndToEnd)
#include "tst_endtoend.moc"
