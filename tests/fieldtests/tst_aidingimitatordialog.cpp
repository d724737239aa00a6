// The aiding data imitator window driven by clicks and keys (offscreen, no device).

#include "fieldtests/windows/aidingdataimitator.h"
#include "fieldtests/paidingdataimitator.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "tests/common/windowchecks.h"
#include "widgets/screenfit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using windowchecks::child;

// Drives the aiding data window through its child widgets, found by object name, and reads the
// outcome back from the imitator the window exposes. Each test builds its own kernel and window,
// so no selection, value or running timer carries over from one test to the next. No test opens a
// link: packages are looked at as built, through buildPackage and pendingPackages.
class TstAidingImitatorDialog : public QObject
{
    Q_OBJECT
private slots:
    void formDefaults();
    void groupOrderIsItemOrder();
    void editReachesNextPackage();
    void intervalChangesAtOnce();
    void hidingStopsAndKeepsValues_data();
    void hidingStopsAndKeepsValues();
    void gnssValuesFillTheBoxes();

private:
    // Byte 6 holds the number of items and their codes follow from byte 7, so a count of 2
    // followed by 03 01 gives {3, 1}. The casts keep bytes above 127 from turning negative where
    // char is signed.
    static QList<quint8> codesOf(const QByteArray &package)
    {
        QList<quint8> codes;
        for (int i = 0; i < quint8(package.at(6)); ++i)
            codes << quint8(package.at(7 + i));
        return codes;
    }
};

void TstAidingImitatorDialog::formDefaults()
{
    PKernel k;
    AidingDataImitator d(&k);
    QCOMPARE(d.windowTitle(), QStringLiteral("Aiding data imitator"));
    // The window's own size, where the screen has room for it (the test's screen is narrower).
    QCOMPARE(d.size(), QSize(846, 730).boundedTo(screenRoom(&d)));
    // No group starts on: the first packages carry no item.
    const auto groups = d.findChildren<QGroupBox *>();
    int checkable = 0;
    for (QGroupBox *g : groups) {
        if (g->isCheckable()) {
            ++checkable;
            QVERIFY(!g->isChecked());
        }
    }
    // The count keeps the loop above from passing on nothing: with no checkable group found, no
    // check inside it would run.
    QCOMPARE(checkable, 13);
    QCOMPARE(child<QDoubleSpinBox>(d, "odometer_DSB")->value(), 2356.456);
    QCOMPARE(child<QDoubleSpinBox>(d, "eWind_DSB")->minimum(), -32.76);
    QCOMPARE(child<QSpinBox>(d, "pressure_SB")->value(), 101700);
    QCOMPARE(child<QDoubleSpinBox>(d, "primaryRight_DSB")->maximum(), 32.767);
    QCOMPARE(child<QSpinBox>(d, "year_SB")->value(), QDate::currentDate().year());
    QCOMPARE(child<QSpinBox>(d, "interval_SB")->value(), 1000);
    QCOMPARE(d.imitator()->interval(), 1000);
    QVERIFY(d.imitator()->selectedTypes().isEmpty());
    QVERIFY(child<QPushButton>(d, "imitate_PB")->isCheckable());
}

void TstAidingImitatorDialog::groupOrderIsItemOrder()
{
    PKernel k;
    AidingDataImitator d(&k);
    child<QGroupBox>(d, "windData_GB")->setChecked(true);
    child<QGroupBox>(d, "odometer_GB")->setChecked(true);
    QCOMPARE(codesOf(d.imitator()->buildPackage()), (QList<quint8>{3, 1}));
    // Switching a group off drops its code and switching it on again appends it, so wind (3) moves
    // from ahead of the odometer (1) to behind it.
    child<QGroupBox>(d, "windData_GB")->setChecked(false);
    child<QGroupBox>(d, "windData_GB")->setChecked(true);
    QCOMPARE(codesOf(d.imitator()->buildPackage()), (QList<quint8>{1, 3}));
}

void TstAidingImitatorDialog::editReachesNextPackage()
{
    PKernel k;
    AidingDataImitator d(&k);
    d.show();
    child<QGroupBox>(d, "odometer_GB")->setChecked(true);
    QDoubleSpinBox *odo = child<QDoubleSpinBox>(d, "odometer_DSB");
    odo->setFocus();
    // Without the selection the typed digits would be mixed into the default 2356.456 instead of
    // replacing it.
    odo->selectAll();
    QTest::keyClicks(odo, "1.5");
    QTest::keyClick(odo, Qt::Key_Enter);
    // 1.5 m is 1500 mm: DC 05 00 00.
    QCOMPARE(d.imitator()->buildPackage().mid(8, 4).toHex(), QByteArray("dc050000"));
}

void TstAidingImitatorDialog::intervalChangesAtOnce()
{
    PKernel k;
    AidingDataImitator d(&k);
    child<QPushButton>(d, "imitate_PB")->click();
    QVERIFY(d.imitator()->isRunning());
    child<QSpinBox>(d, "interval_SB")->setValue(250);
    QCOMPARE(d.imitator()->interval(), 250);
    // Checked again after the change, since a new period must not leave the timer stopped.
    QVERIFY(d.imitator()->isRunning());
}

void TstAidingImitatorDialog::hidingStopsAndKeepsValues_data()
{
    // Picks the branch in the test: 0 clicks Close, 1 presses Escape, and any other value closes
    // the window directly.
    QTest::addColumn<int>("how");
    QTest::newRow("close button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("window close") << 2;
}

void TstAidingImitatorDialog::hidingStopsAndKeepsValues()
{
    QFETCH(int, how);
    PKernel k;
    AidingDataImitator d(&k);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    child<QGroupBox>(d, "airSpeed_GB")->setChecked(true);
    child<QDoubleSpinBox>(d, "airSpeed_DSB")->setValue(12.5);
    QPushButton *imitate = child<QPushButton>(d, "imitate_PB");
    imitate->click();
    QVERIFY(d.imitator()->isRunning());

    if (how == 0)
        child<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Close)->click();
    else if (how == 1)
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    QVERIFY(!d.isVisible());
    QVERIFY(!imitate->isChecked());
    QVERIFY(!d.imitator()->isRunning());

    // Showing the window again must not resume the sending, while the selection and the typed
    // values must have survived the hiding.
    d.show();
    QVERIFY(!imitate->isChecked());
    QVERIFY(child<QGroupBox>(d, "airSpeed_GB")->isChecked());
    QCOMPARE(child<QDoubleSpinBox>(d, "airSpeed_DSB")->value(), 12.5);
    QCOMPARE(d.imitator()->selectedTypes(), (QList<quint8>{2}));
}

void TstAidingImitatorDialog::gnssValuesFillTheBoxes()
{
    PKernel k;
    P_Data &s = k.data()->currentData;
    s.gnssHorSpeed = 100.0; // 194.4 kt: beyond the box
    s.gnssLat = 59.9386;
    s.gnssLon = 30.3141;
    s.gnssHeight = 12.5;
    AidingDataImitator d(&k);
    child<QGroupBox>(d, "airSpeed_GB")->setChecked(true);
    child<QGroupBox>(d, "extPosition_GB")->setChecked(true);
    child<QCheckBox>(d, "useGNSS_Data_ChB")->setChecked(true);
    child<QPushButton>(d, "imitate_PB")->click();
    // The boxes are filled only once the timer has ticked, hence the wait. The three comparisons
    // after it do not wait, so they rely on the same update having filled those boxes too.
    QTRY_COMPARE_WITH_TIMEOUT(child<QDoubleSpinBox>(d, "latitude_DSB")->value(), 59.9386, 5000);
    QCOMPARE(child<QDoubleSpinBox>(d, "longitude_DSB")->value(), 30.3141);
    QCOMPARE(child<QDoubleSpinBox>(d, "altitude_DSB")->value(), 12.5);
    QCOMPARE(child<QDoubleSpinBox>(d, "airSpeed_DSB")->value(), 99.99);
    // The package itself carries the full speed: 194.38 kt in 0.01 kt.
    const QByteArray p = d.imitator()->pendingPackages().first();
    // Air speed was selected first, so with two codes at bytes 7 and 8 its value sits in bytes 9
    // and 10, low byte first: 19438 is EE 4B.
    QCOMPARE(qint16(quint8(p.at(9)) | quint8(p.at(10)) << 8), qint16(19438));
}

// Widgets need a full application object, which this macro creates before it runs the slots.
QTEST_MAIN(TstAidingImitatorDialog)
#include "tst_aidingimitatordialog.moc"
