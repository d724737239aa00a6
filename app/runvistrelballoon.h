#ifndef RUNVISTRELBALLOON_H
#define RUNVISTRELBALLOON_H

#include <QLabel>
#include <QList>
#include <QPointer>

class FontScaler;
class PKernel;
class QTimer;

// A line of a balloon: its text at a fixed baseline.
struct BalloonLine
{
    int y = 0;
    QString text;

    bool operator==(const BalloonLine &o) const { return y == o.y && text == o.text; }
};

// A speech balloon in the run tab's bottom-left corner that reports conditions of the device's
// current sample. It polls the kernel every 500 ms, pops up when the set of conditions changes
// and is not empty, hides when it becomes empty, and a click hides it until the set changes
// again. It paints itself completely; the label's own text is never used.
class RunVistrelBalloon : public QLabel
{
    Q_OBJECT
public:
    void updatePosition();
    // ms, the longest between two polls (0: the balloon's own 500 ms).
    void setPollBound(int ms);
    // The lines the balloon shows for the current set.
    virtual QList<BalloonLine> lines() const = 0;
    // One balloon with those lines, onto a surface of the given size.
    static void paintBalloon(QPainter &painter, const QSize &size, const QColor &background,
                             const QColor &textColour, const QFont &font, const QList<BalloonLine> &lines);

protected:
    RunVistrelBalloon(PKernel *kernel, QWidget *parent, const QSize &size, int x, const QColor &textColour);

    static constexpr int kPollMs = 500;

    // Copies the current set to the stored one; the shown or hidden balloon is then up to date.
    virtual void storeSet() = 0;
    // After a poll found the current set: show or hide when it differs from the stored one.
    void followSet(bool changed, bool any);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    PKernel *m_kernel;
    QTimer *m_timer;

private:
    int m_x;
    QColor m_textColour;
    QPointer<FontScaler> m_fontScaler;
};

#endif // RUNVISTRELBALLOON_H
