/*
 * Draws two instruments with QPainter in fixed canvas coordinates and scales the whole to the
 * widget. A timer calls refresh, which compares the present size, colour and angles with those
 * last painted and repaints only on a difference. paintEvent reads the values once, draws them
 * through paintFrame and remembers them for that comparison. The drawing functions are static and
 * take their angles as arguments, so a frame can be painted onto another surface without a widget.
 * Each layer is wrapped in save and restore, which keeps its rotation and clip from reaching the
 * next one.
 */
#include "app/runvistrelcockpit.h"

#include "widgets/runviewstyle.h"
#include "decoding/pdata.h"
#include "kernel/pkernel.h"
#include "params/pparam.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

const QColor kCard("#785d54");
const QColor kCentre("#3185ac");
const QColor kOuterSky("#70b1d4");
const QColor kOuterGround("#a18077");
const QColor kBallLines("#d0d0d0");
const QColor kSymbol("#ffd800");

// A scale text and the x where it starts, relative to the scale's axis. Wider texts start further
// left to look centred: -6 for "N", -18 for "-150".
struct Label
{
    const char *text;
    double x;
};

const Label kHeadingLabels[12] = {{"N", -6},   {"30", -9},   {"60", -9},   {"E", -6},   {"120", -14}, {"150", -14},
                                  {"S", -6},   {"210", -14}, {"240", -14}, {"W", -8},   {"300", -14}, {"330", -14}};
const Label kRollLabels[12] = {{"0", -4},    {"30", -9},    {"60", -9},    {"90", -9},   {"120", -14}, {"150", -14},
                               {"180", -14}, {"-150", -18}, {"-120", -18}, {"-90", -14}, {"-60", -14}, {"-30", -14}};
// Tens of degrees without their last zero, which the ladder draws separately on the other side of
// the rung: "+8", the rung, then "0" reads as +80.
const Label kPitchLabels[9] = {{"+8", -36}, {"+6", -36}, {"+4", -36}, {"+2", -36}, {"0", -28},
                               {"-2", -32}, {"-4", -32}, {"-6", -32}, {"-8", -32}};

QFont labelFont()
{
    QFont f(QStringLiteral("Arial"), 12);
    f.setWeight(QFont::Bold);
    return f;
}

QPen linePen(const QColor &colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Restores the caller's pen: the scale loops draw their next label with it, and text drawn with
// NoPen would not appear.
void fillTriangle(QPainter &p, QPointF a, QPointF b, QPointF c, const QColor &colour)
{
    const QPointF points[3] = {a, b, c};
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(points, 3);
    p.restore();
}

void fillRect(QPainter &p, QPointF topLeft, QPointF bottomRight, const QColor &colour)
{
    p.fillRect(QRectF(topLeft, bottomRight), colour);
}

// The circle is taken in the painter's current coordinates, so this must come before the ball's
// shift and rotation; otherwise the round window would move along with the horizon.
void clipToCircle(QPainter &p, double radius)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), radius, radius);
    p.setClipPath(circle);
}

} // namespace

RunVistrelCockpit::RunVistrelCockpit(PKernel *kernel, QWidget *parent)
    : QWidget(parent), m_kernel(kernel), m_timer(new QTimer(this))
{
    // Every paint fills the whole area with the opaque interface colour, so Qt need not paint
    // the tab beneath it 25 times a second.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_timer, &QTimer::timeout, this, &RunVistrelCockpit::refresh);
    m_timer->start(40);
}

RunVistrelCockpit::Shown RunVistrelCockpit::current() const
{
    // All three angles come from one copy, so a frame does not mix two records.
    const PDataView view = m_kernel->data()->viewCopy();
    const PParam *settings = m_kernel->settings();
    return {size(), interfaceColour(*settings), ModelFrame::attitude(view.output, settings->outputDataFormat())};
}

void RunVistrelCockpit::refresh()
{
    // A device at rest or a paused replay leaves the angles standing: the frame they would
    // paint is the one on the screen already.
    if (m_shownWhole && current() == m_shown)
        return;
    repaint();
}

void RunVistrelCockpit::paintEvent(QPaintEvent *event)
{
    const Shown shown = current();
    QPainter painter(this);
    paintFrame(painter, shown.size, shown.background, shown.attitude);
    // A part painted again (under a balloon) leaves the rest as it was.
    m_shownWhole = event->region() == QRegion(rect());
    // Keeps the values that were drawn; reading them again here could pick up a newer record, and
    // refresh would then skip a frame never shown.
    m_shown = shown;
}

void RunVistrelCockpit::paintFrame(QPainter &painter, const QSize &size, const QColor &background,
                                   const ModelAttitude &attitude)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    // The smaller ratio fits the canvas both ways: 1200 x 600 gives min(1.33, 2) = 1.33, so the
    // drawing takes 800 x 600 and the rest stays background.
    const double s = qMin(size.height() / 450.0, size.width() / 600.0);
    painter.save();
    painter.scale(s, s);
    drawHeadingIndicator(painter, attitude.heading);
    drawAttitudeIndicator(painter, attitude.pitch, attitude.roll);
    painter.restore();
}

void RunVistrelCockpit::drawHeadingIndicator(QPainter &p, double heading)
{
    p.save();
    p.translate(100, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), 100, 100);
    p.setBrush(kCard);
    p.drawEllipse(QPointF(0, 0), 92, 92);

    p.save();
    // The card turns against the heading, bringing the current value to the top: at 90 the "E",
    // drawn at i = 9 after 90 degrees of steps, stands upright there.
    p.rotate(-heading);
    p.setFont(labelFont());
    p.setPen(Qt::black);
    for (int i = 0; i < 36; ++i) {
        if (i % 3 == 0) {
            const Label &l = kHeadingLabels[i / 3];
            p.drawText(QPointF(l.x, -76), QString::fromLatin1(l.text));
            if (i % 9 == 0)
                fillTriangle(p, {0, -60}, {-3, -74}, {3, -74}, Qt::black);
            else
                fillRect(p, {-1, -72}, {1, -60}, Qt::black);
        } else {
            fillRect(p, {-0.4, -70}, {0.4, -60}, Qt::black);
        }
        p.rotate(10);
    }
    p.restore();

    p.setPen(Qt::NoPen);
    p.setBrush(kCentre);
    p.drawEllipse(QPointF(0, 0), 61, 61);

    // Starts above the blue disc with a short line to the nose, runs down the left side and
    // returns up the right side to the nose.
    QPainterPath plane(QPointF(0, -70));
    plane.lineTo(0, -53);
    plane.cubicTo(QPointF(0, -53), QPointF(-6, -44), QPointF(-10, -15));
    const QPointF outline[] = {{-42, 3}, {-39, 17}, {-8, 10},  {-5, 26}, {-18, 38}, {-16, 50}, {-4, 40}, {-3, 47},
                               {3, 47},  {4, 40},   {16, 50},  {18, 38}, {5, 26},   {8, 10},   {39, 17}, {42, 3},
                               {10, -15}};
    for (const QPointF &pt : outline)
        plane.lineTo(pt);
    plane.cubicTo(QPointF(10, -15), QPointF(6, -44), QPointF(0, -53));
    p.setPen(linePen(kSymbol, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plane);
    p.restore();
}

void RunVistrelCockpit::drawAttitudeIndicator(QPainter &p, double pitch, double roll)
{
    // 1.8 canvas units per degree, the same scale as the ladder's 18 units per ten degrees.
    // Positive pitch moves the horizon down, as y grows downwards.
    const double shift = 1.8 * pitch;
    const auto moved = [&](QPainter &q) {
        // Translating before rotating keeps the shift vertical on the screen at any roll, in step
        // with the ladder, which takes the same shift but does not turn.
        q.translate(0, shift);
        q.rotate(-roll);
    };
    p.save();
    p.translate(400, 250);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), 200, 200);

    // Outer ring.
    p.save();
    clipToCircle(p, 192);
    moved(p);
    // The halves reach far beyond the clip: at 90 degrees of pitch the shift is 162, and 162 + 192
    // = 354 is still within 500.
    fillRect(p, {-500, -500}, {500, 0}, kOuterSky);
    fillRect(p, {-500, 0}, {500, 500}, kOuterGround);
    p.setPen(linePen(Qt::white, 1.5));
    p.drawLine(QPointF(-500, 0), QPointF(500, 0));
    p.restore();

    // Roll scale.
    p.save();
    p.rotate(-roll);
    p.setPen(Qt::black);
    p.setFont(labelFont());
    // Steps of 5 degrees: a label every 30, a triangle instead of a bar every 90, and thinner
    // ticks at the tens and fives. At roll 30 the label of i = 6 comes to the top.
    for (int i = 0; i < 72; ++i) {
        if (i % 6 == 0) {
            const Label &l = kRollLabels[i / 6];
            p.drawText(QPointF(l.x, -176), QString::fromLatin1(l.text));
            if (i % 18 == 0)
                fillTriangle(p, {0, -156}, {-3, -174}, {3, -174}, Qt::black);
            else
                fillRect(p, {-1, -172}, {1, -156}, Qt::black);
        } else if (i % 2 == 0) {
            fillRect(p, {-0.4, -170}, {0.4, -156}, Qt::black);
        } else {
            fillRect(p, {-0.2, -168}, {0.2, -156}, Qt::black);
        }
        p.rotate(5);
    }
    p.restore();

    // Inner ball.
    p.save();
    clipToCircle(p, 157);
    moved(p);
    fillRect(p, {-500, -500}, {500, 0}, kCentre);
    fillRect(p, {-500, 0}, {500, 500}, kCard);
    p.setPen(linePen(kBallLines, 1.5));
    p.drawLine(QPointF(-500, 0), QPointF(500, 0));
    // The ends lie just inside the ball's rim, so the lines to the centre form rays about 10, 30
    // and 60 degrees below the horizon on both sides.
    const QLineF crosses[] = {{-154, 27, 154, 27}, {-135, 79, 135, 79}, {-78, 136, 78, 136}};
    for (const QLineF &l : crosses) {
        p.drawLine(l);
        p.drawLine(l.p1(), QPointF(0, 0));
        p.drawLine(l.p2(), QPointF(0, 0));
    }
    p.drawLine(QPointF(0, 0), QPointF(0, 156.5));
    p.restore();

    // Pitch ladder: moves with pitch, stays upright.
    p.save();
    clipToCircle(p, 157);
    p.translate(0, shift);
    p.setPen(linePen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.setFont(labelFont());
    // Negative j lies above the horizon and means nose up. At pitch 20 the shift is 36, which
    // brings rung j = -2 at y = -36 to the centre.
    for (int j = -9; j <= 9; ++j) {
        const double y = 18.0 * j;
        if (j % 2 != 0) {
            p.drawLine(QPointF(-7, y), QPointF(7, y));
        } else {
            // Even j from -8 to 8 maps to indexes 0 to 8: j = -2 gives 3, "+2".
            const Label &l = kPitchLabels[(j + 8) / 2];
            p.drawText(QPointF(l.x, y + 6), QString::fromLatin1(l.text));
            p.drawText(QPointF(19, y + 6), QStringLiteral("0"));
            p.drawLine(QPointF(-15, y), QPointF(15, y));
        }
    }
    p.restore();

    // The aircraft symbol and the roll marker stay fixed.
    QPainterPath wings(QPointF(-150, 0));
    wings.lineTo(-25, 0);
    // Qt counts arc angles counter-clockwise from three o'clock, so this half circle starts at
    // (-25, 0), where the left wing ends, and passes below the centre to (25, 0).
    wings.arcTo(QRectF(-25, -25, 50, 50), 180, 180);
    wings.lineTo(150, 0);
    p.setPen(linePen(kSymbol, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wings);
    fillTriangle(p, {0, 0}, {-3, 14}, {3, 14}, kSymbol);
    // The tip touches the inner edge of the roll scale, so the value above it is the current roll.
    fillTriangle(p, {0, -157}, {-4, -125}, {4, -125}, kSymbol);
    p.restore();
}
