#ifndef PANELIMAGE_H
#define PANELIMAGE_H

// Looking for a colour in the picture of a hand-painted panel, where antialiasing and the
// stretch to the widget move an edge by a pixel or two; counting the panel's own repaints.

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRect>

namespace panelimage {

// Whether a pixel of the colour lies within two pixels of a place.
inline bool colourNear(const QImage &image, int x, int y, const QColor &colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && QColor(image.pixel(p)) == colour)
                return true;
        }
    return false;
}

inline bool colourIn(const QImage &image, const QRect &area, const QColor &colour)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// Counts the paint events of the widget it filters: a panel that repaints on its own timer.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace panelimage

#endif // PANELIMAGE_H
