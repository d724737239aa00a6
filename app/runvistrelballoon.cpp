/*
 * Sizes, places and paints a balloon whose texts come from a subclass. The subclass ends its poll
 * in followSet, which fits the size and then sets the visibility if the set of conditions changed.
 * The show and hide events store the set through storeSet, the base for the next comparison.
 * Measuring and painting use the same font, so the baselines fall inside the measured height.
 */
#include "app/runvistrelballoon.h"

#include "plot/fontscaler.h"
#include "widgets/runviewstyle.h"
#include "kernel/pkernel.h"
#include "support/pcommandtimeouts.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Pixels: the room around the texts, and the height of the tail below the body.
constexpr int kTextLeft = 15;
constexpr int kPad = 8;
constexpr int kTail = 10;
// The tail runs from x 36 to 46: the body is never narrower than that and a little more.
constexpr int kLeastWidth = 60;

} // namespace

RunVistrelBalloon::RunVistrelBalloon(PKernel *kernel, QWidget *parent, int x, const QColor &textColour)
    : QLabel(parent), m_kernel(kernel), m_timer(new QTimer(this)), m_x(x), m_textColour(textColour),
      m_fontScaler(FontScaler::instance(this))
{
    setVisible(false);
    // texts() is still pure virtual while this constructor runs, so the size starts from an empty
    // list: 60 wide and 8 + 0 + 8 + 10 = 26 high.
    setFixedSize(sizeFor(QStringList()));
    updatePosition();
}

void RunVistrelBalloon::setPollBound(int ms)
{
    m_timer->setInterval(PCommandTimeouts::cut(kPollMs, ms));
}

void RunVistrelBalloon::updatePosition()
{
    const int parentHeight = parentWidget() ? parentWidget()->height() : height();
    move(m_x, parentHeight - height());
}

QFont RunVistrelBalloon::balloonFont() const
{
    return scaledArial(m_fontScaler, 14, true, true);
}

QList<BalloonLine> RunVistrelBalloon::lines() const
{
    const QFontMetrics m(balloonFont(), this);
    QList<BalloonLine> out;
    const QStringList all = texts();
    for (int i = 0; i < all.size(); ++i)
        out.append(BalloonLine{kPad + m.ascent() + i * m.lineSpacing(), all.at(i)});
    return out;
}

QSize RunVistrelBalloon::sizeFor(const QStringList &texts) const
{
    const QFontMetrics m(balloonFont(), this);
    int width = 0;
    for (const QString &t : texts)
        // Italic letters lean out of their advance: the wider of the two counts.
        width = qMax(width, qMax(m.horizontalAdvance(t), m.boundingRect(t).right() + 1));
    const int lines = int(texts.size());
    // n lines need n - 1 spacings and one full height, matching lines(), which puts baseline i
    // that many spacings below the first.
    const int height = kPad + (lines > 0 ? (lines - 1) * m.lineSpacing() + m.height() : 0) + kPad + kTail;
    return QSize(qMax(kLeastWidth, kTextLeft + width + kTextLeft), height);
}

void RunVistrelBalloon::fitSize()
{
    const QSize wanted = sizeFor(texts());
    if (wanted == size())
        return;
    // The size is set before the move, which reads height(); the signal comes last, so a listener
    // can still place the balloon elsewhere.
    setFixedSize(wanted);
    updatePosition();
    emit sizeChanged();
}

void RunVistrelBalloon::followSet(bool changed, bool any)
{
    fitSize();
    // With an unchanged set, a balloon that was clicked away stays hidden.
    if (changed)
        setVisible(any);
}

void RunVistrelBalloon::paintBalloon(QPainter &p, const QSize &size, const QColor &background,
                                     const QColor &textColour, const QFont &font, const QList<BalloonLine> &lines)
{
    const int w = size.width(), h = size.height();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(QPoint(0, 0), size), background);
    p.setBrush(QColor("#e1e1ff"));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QPainterPath body(QPointF(0, h - 10));
    body.lineTo(0, 0);
    body.lineTo(w, 0);
    body.lineTo(w, h - 10);
    p.drawPath(body);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The body's path is open at the bottom, so no thick line crosses the tail's mouth. This path
    // adds the thinner lower edge and the tail, its tip at (36, h).
    QPainterPath bottom(QPointF(0, h - 10));
    bottom.lineTo(36, h - 10);
    bottom.lineTo(36, h);
    bottom.lineTo(46, h - 10);
    bottom.lineTo(w, h - 10);
    p.drawPath(bottom);
    p.setPen(textColour);
    p.setFont(font);
    for (const BalloonLine &line : lines)
        p.drawText(QPointF(kTextLeft, line.y), line.text);
}

void RunVistrelBalloon::paintEvent(QPaintEvent *)
{
    // The guarded pointer becomes null if the scaler is destroyed, so it is fetched again before
    // balloonFont() uses it.
    if (!m_fontScaler)
        m_fontScaler = FontScaler::instance(this);
    QPainter painter(this);
    paintBalloon(painter, size(), interfaceColour(*m_kernel->settings()), m_textColour, balloonFont(), lines());
}

void RunVistrelBalloon::mousePressEvent(QMouseEvent *)
{
    setVisible(false);
}

void RunVistrelBalloon::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    storeSet();
}

void RunVistrelBalloon::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    storeSet();
}
