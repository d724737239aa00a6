// What the tests of the main window's tool windows share: their widgets found by object name,
// and the check that a command opens its window modally over the main window.
#pragma once

#include "app/mainwindow.h"
#include "tests/app/appfixture.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QtTest>

namespace windowchecks {

// The named child, with a warning (which the test's message handler turns into a failure
// where it is strict) when a form has lost it.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning() << "no" << name;
    return c;
}

// Triggers the command and checks that it shows the named window over the main window, with
// the other commands off while it is up; that the window's results reach the main window's
// message box (probed with the window's own info(success, text), titled as given); and that
// the window is gone and the commands are back on when the command returns.
inline void commandOpensWindow(MainWindow &main, appfixture::FakePrompts &prompts, const QString &action,
                               const QString &window, bool success, const QString &title)
{
    QVERIFY(MainWindow::isAvailable(action));
    QPointer<QDialog> shown;
    bool actionsOff = false;
    prompts.onDialog = [&](QDialog *d) {
        shown = d;
        QCOMPARE(d->parentWidget(), &main);
        actionsOff = !main.action(QStringLiteral("actionOptionsTest"))->isEnabled();
        QVERIFY(QMetaObject::invokeMethod(d, "info", Q_ARG(bool, success), Q_ARG(QString, QStringLiteral("probe"))));
    };
    main.action(action)->trigger();
    QCOMPARE(prompts.dialogsShown, QStringList{window});
    QVERIFY(actionsOff);
    QCOMPARE(prompts.texts(), QStringList{"probe"});
    QCOMPARE(prompts.boxes.first().title, title);
    QVERIFY(shown.isNull());
    QVERIFY(main.action(QStringLiteral("actionOptionsTest"))->isEnabled());
}

} // namespace windowchecks
