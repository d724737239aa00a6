#ifndef RUNVISTRELCOCKPIT_H
#define RUNVISTRELCOCKPIT_H

#include "panels/modelframe.h"

#include <QColor>
#include <QWidget>

class PKernel;
class QPainter;
class QTimer;

// View 1 of the run tab: a heading indicator (a compass card turning behind a fixed aircraft)
// and an attitude indicator (a ball moved by pitch and turned by roll, with a roll scale and a
// pitch ladder), painted from the kernel's last output record every 40 ms on a 600 x 450
// canvas that keeps its proportions, anchored top left.
class RunVistrelCockpit : public QWidget
{
    Q_OBJECT
public:
    explicit RunVistrelCockpit(PKernel *kernel, QWidget *parent = nullptr);

    // One frame of the given angles onto a surface of the given size, over the background.
    static void paintFrame(QPainter &painter, const QSize &size, const QColor &background,
                           const ModelAttitude &attitude);
    static void drawHeadingIndicator(QPainter &painter, double heading);
    static void drawAttitudeIndicator(QPainter &painter, double pitch, double roll);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // All a frame shows depends on: the same again paints the same picture.
    struct Shown
    {
        QSize size;
        QColor background;
        ModelAttitude attitude;
        bool operator==(const Shown &o) const
        {
            return size == o.size && background == o.background && attitude.heading == o.attitude.heading
                   && attitude.pitch == o.attitude.pitch && attitude.roll == o.attitude.roll;
        }
    };
    Shown current() const;
    void refresh();

    PKernel *m_kernel;
    QTimer *m_timer;
    // What the whole area last showed, when it was painted whole.
    Shown m_shown;
    bool m_shownWhole = false;
};

#endif // RUNVISTRELCOCKPIT_H
