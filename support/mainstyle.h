#ifndef MAINSTYLE_H
#define MAINSTYLE_H

#include <QProxyStyle>

// The program's widget style: Fusion (the successor of Cleanlooks), with small icons drawn 22 pixels large.
class MainStyle : public QProxyStyle
{
    Q_OBJECT
public:
    MainStyle();
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};

#endif
