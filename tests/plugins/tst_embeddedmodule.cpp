#include "pluginmodules_paths.h"
#include "plugins/common/plugin_api.h"
#include "tests/testdevice/testdevicehost.h"
#include "tests/testdevice/testdeviceprotocol.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// The Embedded module as the host drives it: loaded by QLibrary from the plugins folder, the
// eight setters through the entry types of plugin_api.h, then Exec, whose window a timer
// inspects and closes as the operator's close box would.

namespace {

struct Seen {
    bool shown = false;
    quint32 rate = 0;
    QString port;
    QStringList ports;
    QStringList types;
    QTime time;
    QString latitude, longitude, altitude;
};

// Runs Exec; once its modal window is up, notes what it shows and closes it.
int execAndLook(TelvPluginExec *exec, Seen &seen)
{
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // The window reads the device's block once it is up: looked at when the read has ended.
        if (!w || !w->isVisible() || w->objectName() != QLatin1String("TMainWindow")
            || w->property("blockReadRunning").toBool())
            return;
        poll.stop();
        seen.shown = true;
        seen.rate = w->property("SerialRate").toUInt();
        auto *ports = w->findChild<QComboBox *>(QStringLiteral("cbCOMPort"));
        seen.port = ports->currentText();
        for (int i = 0; i < ports->count(); ++i)
            seen.ports << ports->itemText(i);
        auto *types = w->findChild<QComboBox *>(QStringLiteral("cbCalibrationType"));
        for (int i = 0; i < types->count(); ++i)
            seen.types << types->itemText(i);
        seen.time = w->findChild<QTimeEdit *>(QStringLiteral("seAccumulationTime"))->time();
        seen.latitude = w->findChild<QLineEdit *>(QStringLiteral("edLatitude"))->text();
        seen.longitude = w->findChild<QLineEdit *>(QStringLiteral("edLongitude"))->text();
        seen.altitude = w->findChild<QLineEdit *>(QStringLiteral("edAltitude"))->text();
        w->close();
    });
    poll.start();
    return exec();
}

} // namespace

class TstEmbeddedModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutSetters();
    void withTheHostsSettings();
    void aSecondExecKeepsTheValues();

private:
    // Lives as long as the test, so that the port the module keeps stays this device's.
    TestDeviceHost m_device{TestDeviceHost::Transport::Pty};
    QLibrary m_library;
    TelvPluginExec *m_exec = nullptr;
    TelvPluginSetInt32 *m_setProgramType = nullptr;
    TelvPluginSetText *m_setSerialName = nullptr;
    TelvPluginSetUInt32 *m_setSerialBaudRate = nullptr;
    TelvPluginSetUInt32 *m_setAccumulationTime = nullptr;
    TelvPluginSetFloat *m_setLatitude = nullptr;
    TelvPluginSetFloat *m_setLongitude = nullptr;
    TelvPluginSetFloat *m_setAltitude = nullptr;
    TelvPluginSetFloat *m_setMdecDate = nullptr;
};

void TstEmbeddedModule::initTestCase()
{
    // As the host names it: its plugins folder and the base name.
    const QFileInfo file(QStringLiteral(TELV_PLUGIN_EMBEDDED));
    m_library.setFileName(file.absolutePath() + QStringLiteral("/Embedded"));
    QVERIFY2(m_library.load(), qPrintable(m_library.errorString()));
    m_exec = reinterpret_cast<TelvPluginExec *>(m_library.resolve("Exec"));
    m_setProgramType = reinterpret_cast<TelvPluginSetInt32 *>(m_library.resolve("SetProgramType"));
    m_setSerialName = reinterpret_cast<TelvPluginSetText *>(m_library.resolve("SetSerialName"));
    m_setSerialBaudRate = reinterpret_cast<TelvPluginSetUInt32 *>(m_library.resolve("SetSerialBaudRate"));
    m_setAccumulationTime = reinterpret_cast<TelvPluginSetUInt32 *>(m_library.resolve("SetAccumulationTime"));
    m_setLatitude = reinterpret_cast<TelvPluginSetFloat *>(m_library.resolve("SetLatitude"));
    m_setLongitude = reinterpret_cast<TelvPluginSetFloat *>(m_library.resolve("SetLongitude"));
    m_setAltitude = reinterpret_cast<TelvPluginSetFloat *>(m_library.resolve("SetAltitude"));
    m_setMdecDate = reinterpret_cast<TelvPluginSetFloat *>(m_library.resolve("SetMdecDate"));
    QVERIFY(m_exec && m_setProgramType && m_setSerialName && m_setSerialBaudRate && m_setAccumulationTime
            && m_setLatitude && m_setLongitude && m_setAltitude && m_setMdecDate);
}

void TstEmbeddedModule::cleanupTestCase()
{
    m_library.unload();
}

void TstEmbeddedModule::withoutSetters()
{
    Seen seen;
    QCOMPARE(execAndLook(m_exec, seen), 2);
    QVERIFY(seen.shown);
    QCOMPARE(seen.rate, quint32(115200));
    QVERIFY(seen.ports.contains(QStringLiteral("COM1")));
    QCOMPARE(seen.time, QTime(0, 0, 10));
    QCOMPARE(seen.latitude, QStringLiteral("50.00"));
    QCOMPARE(seen.longitude, QStringLiteral("30.00"));
    QCOMPARE(seen.altitude, QStringLiteral("15.00"));
    QCOMPARE(seen.types.size(), 5);
}

void TstEmbeddedModule::withTheHostsSettings()
{
    TestDeviceHost &device = m_device;
    QVERIFY(device.start());
    device.configure([](TestDeviceEngine &e) {
        QByteArray b = TestDeviceEngine::defaultBlock();
        testdevice::putF32(b, 218, 12.5f);
        e.setBlock(b);
    });
    const QByteArray name = device.slaveName().toLocal8Bit();
    // The host's order; every result is 0.
    QCOMPARE(m_setProgramType(222), 0);
    QCOMPARE(m_setSerialName(name.constData()), 0);
    QCOMPARE(m_setSerialBaudRate(115200), 0);
    QCOMPARE(m_setAccumulationTime(65536 + 20), 0); // the low 16 bits
    QCOMPARE(m_setLatitude(1.0f), 0);
    QCOMPARE(m_setLongitude(2.0f), 0);
    QCOMPARE(m_setAltitude(3.0f), 0);
    QCOMPARE(m_setMdecDate(2020.5f), 0);
    Seen seen;
    QCOMPARE(execAndLook(m_exec, seen), 2);
    QVERIFY(seen.shown);
    // A pseudo-terminal is not listed by the system: the box offers the host's port.
    QCOMPARE(seen.port, device.slaveName());
    QCOMPARE(seen.types, (QStringList{"2D", "2D - 2T", "3D", "VG3D"}));
    QCOMPARE(seen.time, QTime(0, 0, 20));
    // The device's own place replaces the host's.
    QCOMPARE(seen.latitude, QStringLiteral("12.50"));
    QVERIFY(device.waitForCommand(0x0B, 30000));
}

void TstEmbeddedModule::aSecondExecKeepsTheValues()
{
    // A host without a text leaves the port as it was.
    QCOMPARE(m_setSerialName(nullptr), 0);
    Seen seen;
    QCOMPARE(execAndLook(m_exec, seen), 2);
    QVERIFY(seen.shown);
    QCOMPARE(seen.types.size(), 4);
    QCOMPARE(seen.time, QTime(0, 0, 20));
    QCOMPARE(seen.port, m_device.slaveName());
    QCOMPARE(seen.latitude, QStringLiteral("12.50"));
}

QTEST_MAIN(TstEmbeddedModule)
#include "tst_embeddedmodule.moc"
