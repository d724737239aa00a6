/*
 * Tests the conversion of a quaternion to heading, pitch and roll in radians, and the choice of
 * command timeouts by baud rate. The conversion keeps state: computeAngles stores its heading and
 * roll in lastHeading and lastRoll, and repeats them at a pitch of 90 degrees, where the two
 * angles cannot be told apart. Calling reset() forgets them, so the order of calls on one object
 * matters.
 */
#include <QtTest>

#include "support/numeric.h"
#include "support/pcommandtimeouts.h"
#include "support/pquaternion.h"

#include <cmath>

class TstQuaternion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void angles_data();
    void angles();
    void poleRepeatsPrevious();
    void resetForgetsKeptAngles();
    void timeouts_data();
    void timeouts();
};

void TstQuaternion::angles_data()
{
    QTest::addColumn<double>("q0");
    QTest::addColumn<double>("q1");
    QTest::addColumn<double>("q2");
    QTest::addColumn<double>("q3");
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("roll");
    // Sine and cosine of 45 degrees, half of a 90 degree turn, since a quaternion holds the half
    // angle.
    const double s = 0.7071068;
    QTest::newRow("identity") << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Heading counts against the usual sense about z, so +90 degrees needs a negative q3.
    QTest::newRow("heading 90") << s << 0.0 << 0.0 << -s << kHalfPi << 0.0 << 0.0;
    // Heading is reported from 0 up to a full turn, so a negative angle is raised by 2 pi, while
    // roll keeps its sign, as the last roll row shows.
    QTest::newRow("heading 270, not -90") << s << 0.0 << 0.0 << s << 3 * kHalfPi << 0.0 << 0.0;
    QTest::newRow("heading 180") << 0.0 << 0.0 << 0.0 << 1.0 << kPi << 0.0 << 0.0;
    QTest::newRow("roll 90") << s << 0.0 << s << 0.0 << 0.0 << 0.0 << kHalfPi;
    QTest::newRow("roll -90") << s << 0.0 << -s << 0.0 << 0.0 << 0.0 << -kHalfPi;
    // Pitch just past 1 through rounding: asin must not give NaN.
    QTest::newRow("pitch 90 rounded past 1") << 0.70710679 << 0.70710679 << 0.0 << 0.0 << 0.0 << kHalfPi << 0.0;
}

void TstQuaternion::angles()
{
    PQuaternion q;
    QFETCH(double, q0);
    QFETCH(double, q1);
    QFETCH(double, q2);
    QFETCH(double, q3);
    QFETCH(double, heading);
    QFETCH(double, pitch);
    QFETCH(double, roll);
    q.q0 = q0;
    q.q1 = q1;
    q.q2 = q2;
    q.q3 = q3;
    q.computeAngles();
    QVERIFY2(std::fabs(q.heading - heading) < 1e-6, qPrintable(QString::number(q.heading)));
    QVERIFY(!std::isnan(q.pitch));
    QVERIFY2(std::fabs(q.pitch - pitch) < 1e-6, qPrintable(QString::number(q.pitch)));
    QVERIFY2(std::fabs(q.roll - roll) < 1e-6, qPrintable(QString::number(q.roll)));
    QCOMPARE(q.lastHeading, q.heading);
    QCOMPARE(q.lastRoll, q.roll);
}

void TstQuaternion::poleRepeatsPrevious()
{
    PQuaternion q;
    const double s = 0.7071068;
    // First a heading of 90 and a roll of 0 ...
    q.q0 = s; q.q1 = 0; q.q2 = 0; q.q3 = -s;
    q.computeAngles();
    // ... then pitch 90: heading and roll terms vanish and repeat the previous results.
    q.q0 = s; q.q1 = s; q.q2 = 0; q.q3 = 0;
    q.computeAngles();
    QVERIFY(std::fabs(q.pitch - kHalfPi) < 1e-6);
    QVERIFY(std::fabs(q.heading - kHalfPi) < 1e-6);
    QCOMPARE(q.roll, 0.0);
}

void TstQuaternion::resetForgetsKeptAngles()
{
    PQuaternion q;
    // A half turn leaves pi as the kept heading. Without the reset, the pole computed next would
    // repeat it instead of giving 0.
    q.q0 = 0; q.q1 = 0; q.q2 = 0; q.q3 = 1;
    q.computeAngles();
    QVERIFY(q.lastHeading > 3);
    q.reset();
    q.q0 = 0.7071068; q.q1 = 0.7071068; q.q2 = 0; q.q3 = 0;
    q.computeAngles();
    QCOMPARE(q.heading, 0.0);
    QCOMPARE(q.roll, 0.0);
}

void TstQuaternion::timeouts_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("timeout");
    // Zero has a timeout of its own, while a negative rate falls in with the slow ones. The rows
    // around 9600 pin that limit exactly: 9599 still gives 7000, 9600 gives 4000.
    QTest::newRow("0") << 0 << 10000;
    QTest::newRow("negative") << -5 << 7000;
    QTest::newRow("4800") << 4800 << 7000;
    QTest::newRow("9599") << 9599 << 7000;
    QTest::newRow("9600") << 9600 << 4000;
    QTest::newRow("19200") << 19200 << 4000;
    QTest::newRow("38400") << 38400 << 4000;
    QTest::newRow("57600") << 57600 << 4000;
    QTest::newRow("115200") << 115200 << 2000;
    QTest::newRow("230400") << 230400 << 2000;
    QTest::newRow("460800") << 460800 << 2000;
    QTest::newRow("921600") << 921600 << 2000;
    QTest::newRow("3686400") << 3686400 << 2000;
}

void TstQuaternion::timeouts()
{
    QFETCH(int, baud);
    QFETCH(int, timeout);
    PCommandTimeouts t;
    // These are the values before a rate is set; setBaudRate changes paramTimeout only.
    QCOMPARE(t.paramTimeout, 2000);
    QCOMPARE(t.baudChangeTimeout, 3000);
    t.setBaudRate(baud);
    QCOMPARE(t.paramTimeout, timeout);
    QCOMPARE(t.baudChangeTimeout, 3000);
}

QTEST_GUILESS_MAIN(TstQuaternion)
#include "tst_quaternion.moc"
