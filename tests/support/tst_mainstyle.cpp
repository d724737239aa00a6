/*
 * Checks the pixel metrics of MainStyle: small icons against a literal size, three other metrics
 * against a Fusion style made for comparison.
 */
#include <QtTest>

#include "support/mainstyle.h"

#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

class TstMainStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smallIconSize();
    void otherMetricsAreFusion_data();
    void otherMetricsAreFusion();
};

void TstMainStyle::smallIconSize()
{
    MainStyle style;
    QCOMPARE(style.pixelMetric(QStyle::PM_SmallIconSize), 22);
    QStyleOption option;
    QPushButton button;
    QCOMPARE(style.pixelMetric(QStyle::PM_SmallIconSize, &option, &button), 22);
    // Reads MainStyle only if the class has its own Q_OBJECT; without it the base class's name
    // comes back.
    QCOMPARE(QString(style.metaObject()->className()), QString("MainStyle"));
}

void TstMainStyle::otherMetricsAreFusion_data()
{
    QTest::addColumn<int>("metric");
    QTest::newRow("large icon") << int(QStyle::PM_LargeIconSize);
    QTest::newRow("button margin") << int(QStyle::PM_ButtonMargin);
    QTest::newRow("scroll bar") << int(QStyle::PM_ScrollBarExtent);
}

void TstMainStyle::otherMetricsAreFusion()
{
    QFETCH(int, metric);
    MainStyle style;
    // The factory hands ownership to the caller, so the scoped pointer deletes the style.
    QScopedPointer<QStyle> fusion(QStyleFactory::create("Fusion"));
    QCOMPARE(style.pixelMetric(QStyle::PixelMetric(metric)), fusion->pixelMetric(QStyle::PixelMetric(metric)));
}

QTEST_MAIN(TstMainStyle)
#include "tst_mainstyle.moc"
