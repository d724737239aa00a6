// The plot's legend: a table of statistics or a list of names of the visible lines.
#include "plot/vistrelplotlegend.h"

#include "plot/fontscaler.h"
#include "plot/vistrelplot.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// A size a rounding error above a whole pixel does not take one more.
int pixels(double v)
{
    return int(std::ceil(v - 1e-6));
}

// Logical units of the plot's canvas: the legend's top below the plot's top edge, and the
// room it leaves to the plot area's frame.
constexpr double kTop = 140;
constexpr double kEdgeGap = 10;

} // namespace

VistrelPlotLegend::VistrelPlotLegend(VistrelPlot *plot)
    : QWidget(plot), m_plot(plot)
{
    FontScaler::instance(this);
    hide();
}

QFont VistrelPlotLegend::legendFont(bool bold) const
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(FontScaler::instance()->size(20));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

void VistrelPlotLegend::setReferenceWidth(int width)
{
    m_referenceWidth = width;
    updateLayout();
}

double VistrelPlotLegend::textWidth(const QFontMetricsF &metrics, bool bold, const QString &text) const
{
    QHash<QString, double> &widths = m_widths[bold ? 1 : 0];
    const auto known = widths.constFind(text);
    if (known != widths.cend())
        return known.value();
    // The statistics of a live plot change without end: the widths are kept within a bound.
    if (widths.size() >= 512)
        widths.clear();
    return widths.insert(text, metrics.horizontalAdvance(text)).value();
}

VistrelPlotLegend::Layout VistrelPlotLegend::layout() const
{
    Layout out;
    QVector<const VistrelPlotLine *> rows;
    for (const VistrelPlotLine &l : m_plot->lines())
        if (l.visible)
            rows << &l;
    if (rows.isEmpty())
        return out;

    const QFont boldFont = legendFont(true), normalFont = legendFont(false);
    const QFontMetricsF bold(boldFont, this), normal(normalFont, this);
    // The metrics take the device's vertical resolution.
    const QString widthsKey = normalFont.key() + QLatin1Char('@') + QString::number(logicalDpiY());
    if (widthsKey != m_widthsKey) {
        m_widths[0].clear();
        m_widths[1].clear();
        m_widthsKey = widthsKey;
    }
    // Every spacing follows the font, so the table keeps its proportions at any fitted size.
    const double pad = normal.height() / 4;
    const double rowHeight = qMax(normal.lineSpacing(), bold.lineSpacing());
    const double sampleLength = normal.height();
    const double top = pad;

    struct Column
    {
        QString header;
        QStringList cells;
        bool number;
    };
    QVector<Column> columns;
    // A line that holds no point has no figures to show: its cells stay empty.
    auto numbers = [&rows](double VistrelPlotLine::*member) {
        QStringList cells;
        for (const VistrelPlotLine *l : rows)
            cells << (l->sampleCount() > 0 ? QStringLiteral("%1").arg(l->*member, 0, 'f', 4) : QString());
        return cells;
    };
    if (!m_statisticsHidden) {
        columns.append({tr("Mean"), numbers(&VistrelPlotLine::mean), true});
        columns.append({tr("STD"), numbers(&VistrelPlotLine::std), true});
        if (m_rmsVisible)
            columns.append({tr("RMS"), numbers(&VistrelPlotLine::rms), true});
    }
    if (m_statisticsHidden || m_namesVisible) {
        QStringList names;
        for (const VistrelPlotLine *l : rows)
            names << l->name;
        columns.append({tr("Name"), names, false});
    }

    // Room for the usual magnitudes keeps the number columns still while the statistics move.
    const double numberWidth = textWidth(normal, false, QStringLiteral("-000.0000"));
    double x = pad + sampleLength + pad;
    for (const Column &c : columns) {
        double w = textWidth(bold, true, c.header);
        for (const QString &cell : c.cells)
            w = qMax(w, textWidth(normal, false, cell));
        if (c.number)
            w = qMax(w, numberWidth);
        x += pad;
        const Qt::Alignment align = (c.number ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        out.texts.append({c.header, QRectF(x, top + (rowHeight - bold.height()) / 2, w, bold.height()), true, align});
        for (int i = 0; i < c.cells.size(); ++i) {
            const double y = top + (i + 1) * rowHeight + (rowHeight - normal.height()) / 2;
            out.texts.append({c.cells.at(i), QRectF(x, y, w, normal.height()), false, align});
        }
        x += w + pad;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const double y = top + (i + 1.5) * rowHeight;
        out.samples.append({QLineF(pad, y, pad + sampleLength, y), rows.at(i)->color});
    }
    out.size = QSizeF(x + pad, top + (rows.size() + 1) * rowHeight + pad);
    return out;
}

double VistrelPlotLegend::canvasScale() const
{
    // The plot's canvas shrinks with the plot, and on a short plot the legend's texts would
    // shrink far below the window's own: its rows stay at least as high as the window's font.
    const double readable = QFontMetricsF(font(), this).height() / QFontMetricsF(legendFont(false), this).height();
    return qMax(m_plot->scale(), readable);
}

void VistrelPlotLegend::updateLayout()
{
    m_layout = layout();
    if (!m_layout.size.isEmpty())
        m_scale = m_naturalSize ? 1.0 : m_referenceWidth / qMax(m_layout.size.width(), m_layout.size.height());
    m_factor = m_scale * canvasScale();
    // Over the upper left of the plot area, 140 units below the plot's top edge, but right of
    // the y axis: over the axis it hid the upper tick labels. It keeps within the plot area,
    // moved up or made smaller where the area is short, so as not to reach the x axis below.
    const double s = m_plot->scale();
    const double gap = kEdgeGap * s;
    const QRectF area = m_plot->plotArea().adjusted(gap, gap, -gap, -gap);
    if (!m_layout.size.isEmpty() && area.width() > 0 && area.height() > 0) {
        const double fit = qMin(area.width() / (m_layout.size.width() * m_factor),
                                area.height() / (m_layout.size.height() * m_factor));
        if (fit < 1)
            m_factor *= fit;
    }
    QSize size(0, 0);
    if (!m_layout.size.isEmpty())
        size = QSize(pixels(m_layout.size.width() * m_factor), pixels(m_layout.size.height() * m_factor));
    const double top = qMax(area.top(), qMin(kTop * s, area.bottom() - size.height()));
    setGeometry(int(std::ceil(area.left())), int(std::ceil(top)), size.width(), size.height());
    update();
}

QVector<VistrelPlotLegend::Text> VistrelPlotLegend::texts() const
{
    QVector<Text> out = m_layout.texts;
    for (Text &t : out)
        t.rect = QRectF(t.rect.topLeft() * m_factor, t.rect.size() * m_factor);
    return out;
}

void VistrelPlotLegend::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The rows follow the window's font, so a new one resizes the legend.
    if (event->type() == QEvent::FontChange && !isHidden())
        updateLayout();
}

void VistrelPlotLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    p.setBrush(QColor(QStringLiteral("#e0e0e0")));
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    p.scale(m_factor, m_factor);

    for (const auto &sample : qAsConst(m_layout.samples)) {
        p.setPen(QPen(QBrush(sample.second), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(sample.first);
    }
    p.setPen(Qt::black);
    const QFont bold = legendFont(true), normal = legendFont(false);
    for (const Text &t : qAsConst(m_layout.texts)) {
        p.setFont(t.bold ? bold : normal);
        // Unclipped, a text wider than its cell would show as overlap instead of losing letters.
        p.drawText(t.rect, int(t.align) | Qt::TextDontClip, t.text);
    }
}

void VistrelPlotLegend::mousePressEvent(QMouseEvent *event)
{
    m_press = event->position();
}

void VistrelPlotLegend::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF d = event->position() - m_press;
    if (qAbs(d.x()) < 5 && qAbs(d.y()) < 5) {
        m_naturalSize = !m_naturalSize;
        updateLayout();
    }
}
