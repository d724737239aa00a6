#ifndef WINDOWCLOSE_H
#define WINDOWCLOSE_H

#include "tests/testdevice/testdevicehost.h"

#include <QDialog>
#include <QString>
#include <QtTest>

// The three ways an operator closes a plug-in window, as a test row names them: its close box,
// the Escape key, or the dialog's reject (the module's modal loop ending).
inline void closeWindowBy(QDialog &w, const QString &how)
{
    if (how == QLatin1String("close box"))
        w.close();
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.reject();
}

inline void addCloseRows()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"close box", "Escape", "reject"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// Holds the GUI thread, turning no event, while the device sends `packages` more data packages:
// a reader that takes them queues its signals for the window, which the window has not seen
// when it is closed next. False when the device did not send them within 10 s.
inline bool holdWhileDeviceSends(const TestDeviceHost &device, int packages)
{
    const int from = device.snapshot().dataPackagesSent;
    return device.holdUntil(
        [from, packages](const TestDeviceSnapshot &s) { return s.dataPackagesSent >= from + packages; }, 10000);
}

#endif
