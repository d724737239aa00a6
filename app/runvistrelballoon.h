#ifndef RUNVISTRELBALLOON_H
#define RUNVISTRELBALLOON_H

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStringList>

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

// A speech balloon in the run tab that reports conditions of the device's current sample. It
// polls the kernel every 500 ms, pops up when the set of conditions changes and is not empty,
// hides when it becomes empty, and a click hides it until the set changes again. It paints
// itself completely; the label's own text is never used.
//
// It is as large as its lines need: the texts of the present conditions one under the other,
// in their fixed order, none cut. Whoever places it (the run tab, beside the other balloon)
// hears of a new size through sizeChanged; left alone, it sits at its own x with its bottom on
// its parent's bottom edge.
class RunVistrelBalloon : public QLabel
{
    Q_OBJECT
public:
    void updatePosition();
    // ms, the longest between two polls (0: the balloon's own 500 ms).
    void setPollBound(int ms);
    // The texts of the current set, top to bottom.
    virtual QStringList texts() const = 0;
    // Those texts at the baselines they are painted at.
    QList<BalloonLine> lines() const;
    // The size that shows the texts whole, in the balloon's font.
    QSize sizeFor(const QStringList &texts) const;
    // One balloon with those lines, onto a surface of the given size.
    static void paintBalloon(QPainter &painter, const QSize &size, const QColor &background,
                             const QColor &textColour, const QFont &font, const QList<BalloonLine> &lines);

signals:
    void sizeChanged();

protected:
    RunVistrelBalloon(PKernel *kernel, QWidget *parent, int x, const QColor &textColour);

    static constexpr int kPollMs = 500;

    // Copies the current set to the stored one; the shown or hidden balloon is then up to date.
    virtual void storeSet() = 0;
    // After a poll found the current set: fits the size to it, and shows or hides the balloon
    // when the set differs from the stored one.
    void followSet(bool changed, bool any);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    PKernel *m_kernel;
    QTimer *m_timer;

private:
    QFont balloonFont() const;
    void fitSize();

    int m_x;
    QColor m_textColour;
    QPointer<FontScaler> m_fontScaler;
};

#endif // RUNVISTRELBALLOON_H
