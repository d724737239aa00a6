// A test that checks that nothing follows an end (no second signal, no late calculation, no
// box) waits for what the code under test has already armed, not for a fixed time.
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

// True once every posted event and every timer armed before the call with an interval of at
// most ms has been handled: a precise timer of twice that, armed now, fires after them however
// late a busy machine runs them. False only when the marker did not fire within boundMs.
inline bool armedTimersFired(int ms, int boundMs = 30000)
{
    QCoreApplication::sendPostedEvents();
    QTimer marker;
    marker.setSingleShot(true);
    marker.setTimerType(Qt::PreciseTimer);
    marker.start(2 * ms);
    return QTest::qWaitFor([&marker] { return !marker.isActive(); }, boundMs);
}
