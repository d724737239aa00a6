/*
 * Takes Fusion as the base style and overrides one metric, passing the others on to it unchanged.
 */
#include "mainstyle.h"

#include <QStyleFactory>

MainStyle::MainStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int MainStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_SmallIconSize)
        return 22;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
