// The plot widget: painting, mouse gestures and the context menu over the plot's model.
#include "plot/vistrelplot.h"

#include "plot/fontscaler.h"
#include "plot/pixelblend.h"
#include "plot/plotthreads.h"
#include "plot/vistrelplotlegend.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <tuple>
#include <cmath>
#include <cstring>

namespace {

constexpr int kAxisMargin = 120;
constexpr int kEdgeMargin = 10;
std::atomic<bool> g_columnThinning{true};

QFont plotFont(int nominal)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(FontScaler::instance()->size(nominal));
    f.setWeight(QFont::Bold);
    f.setItalic(false);
    return f;
}

// The share (at most 1) of a font's size at which tick labels of these widths fit along an
// axis of a length: the first and last sit at the ends, the others centred at equal steps,
// and neighbours keep a gap. Wide values (raw ADC codes) otherwise run into each other.
double tickFitShare(const QVarLengthArray<double, 5> &widths, double length, double gap)
{
    const int n = widths.size();
    if (n < 2)
        return 1.0;
    const double step = length / (n - 1);
    double share = 1.0;
    for (int k = 0; k + 1 < n; ++k) {
        const double right = k == 0 ? widths[k] : widths[k] * 0.5;
        const double left = k + 1 == n - 1 ? widths[k + 1] : widths[k + 1] * 0.5;
        if (right + left <= 0)
            continue;
        share = qMin(share, (step - gap) / (right + left));
    }
    return share;
}

// The tick font, shrunk where the labels would not fit their axis. Hinting makes widths
// shrink a little unevenly with the size, so the fit is checked again at the new size.
QFont fitTickFont(const QFont &nominal, const QPaintDevice *device, const QStringList &texts, double length)
{
    QFont font = nominal;
    const double nominalSize = nominal.pointSizeF();
    double size = nominalSize;
    for (int attempt = 0; attempt < 12; ++attempt) {
        const QFontMetricsF fm(font, device);
        QVarLengthArray<double, 5> widths;
        for (const QString &text : texts)
            widths.append(fm.horizontalAdvance(text));
        const double share = tickFitShare(widths, length, fm.horizontalAdvance(QLatin1Char('0')));
        if (share >= 1.0)
            return font;
        // Down to a tenth of the nominal size; below that no label is legible anyway.
        const double next = qMax(nominalSize * 0.1, size * qMin(share, 0.97));
        if (next >= size)
            return font;
        size = next;
        font.setPointSizeF(size);
    }
    return font;
}

// The labels come in painting order, the two ends first and then the quarters; the fit wants
// them in their order along the axis. startEnd names the end label at the axis's start.
QStringList axisOrder(const QStringList &painted, int startEnd)
{
    if (painted.size() < 2)
        return painted;
    QStringList out{painted.at(startEnd)};
    for (int i = 2; i < painted.size(); ++i)
        out << painted.at(i);
    out << painted.at(1 - startEnd);
    return out;
}

} // namespace

void VistrelPlot::setColumnThinning(bool on)
{
    g_columnThinning = on;
}

VistrelPlot::VistrelPlot(QWidget *parent)
    : QWidget(parent), m_menu(new QMenu), m_legend(nullptr)
{
    // The paint covers the whole widget: nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_background.alpha() == 255);
    FontScaler::instance(this);
    connect(m_menu, &QMenu::triggered, this, &VistrelPlot::actionTriggered);
    m_legend = new VistrelPlotLegend(this);
    connect(&m_timer, &QTimer::timeout, this, &VistrelPlot::updatePlot);
    m_timer.setInterval(50);
    // Until the first resize the canvas follows the widget's present size, so nothing divides
    // by a scale that was never set.
    m_scale = qMax(1e-3, qMin(width(), height()) / 1000.0);
    m_model.resize(width() / m_scale - kAxisMargin - kEdgeMargin, height() / m_scale - kAxisMargin - kEdgeMargin);
}

VistrelPlot::~VistrelPlot()
{
    clearPlot();
    m_timer.stop();
    delete m_legend;
    delete m_menu;
}

void VistrelPlot::setUpdateMode(int mode)
{
    // Points added in the old mode keep the extremes that mode gave them.
    m_model.settleExtremums();
    m_updateMode = mode;
    if (mode == UpdateOnTimer)
        m_timer.start();
    else
        m_timer.stop();
}

void VistrelPlot::setLegendVisible(bool on)
{
    m_legend->setVisible(on);
    if (on)
        m_legend->updateLayout();
}

void VistrelPlot::setLegendWidth(int width)
{
    m_legend->setReferenceWidth(width);
}

void VistrelPlot::setFixedYRange(double min, double max)
{
    m_model.fixedYMin = float(min);
    m_model.fixedYMax = float(max);
    m_model.fixedYRange = true;
}

void VistrelPlot::addLine(const QString &name, const QColor &color, bool visible, double pointRadius)
{
    const int index = m_model.addLine(name, color, visible, pointRadius);
    auto *action = new QAction(name, this);
    action->setCheckable(true);
    action->setChecked(visible);
    action->setData(index);
    m_menu->addAction(action);
    // A hidden legend is laid out when it is shown.
    if (!m_legend->isHidden())
        m_legend->updateLayout();
}

void VistrelPlot::setLineSummary(int line, std::shared_ptr<const PlotSummary> summary)
{
    if (line < 0 || line >= m_model.lines.size())
        return;
    VistrelPlotLine &l = m_model.lines[line];
    l.points.clear();
    l.summary = std::move(summary);
    l.extremesStale = true;
    update();
}

void VistrelPlot::finishLineSummaries()
{
    m_model.finishSummaries();
    update();
}

void VistrelPlot::addPoint(int line, const QPointF &point)
{
    if (!m_model.addPoint(line, point))
        return;
    if (m_updateMode == UpdateByCaller)
        return;
    // Worked out at the next replot or read: the line is walked once, not once a point.
    m_model.lines[line].extremesStale = true;
    if (m_updateMode == UpdateEachPoint)
        updatePlot();
}

void VistrelPlot::removeLines()
{
    // The actions belong to the plot: clearing the menu alone would keep every one of them.
    const QList<QAction *> actions = m_menu->actions();
    m_menu->clear();
    qDeleteAll(actions);
    clearPlot();
    m_model.lines.clear();
    m_uddCurvesKey.clear();
    m_vapkCurvesKey.clear();
    m_curveLines.clear();
    if (!m_legend->isHidden())
        m_legend->updateLayout();
}

void VistrelPlot::clearPlot()
{
    m_zooming = m_panning = false;
    m_model.clearPoints();
    updatePlot();
}

void VistrelPlot::saveLinesVisibilities()
{
    m_savedVisibilities.clear();
    for (const VistrelPlotLine &l : qAsConst(m_model.lines))
        m_savedVisibilities.append(l.visible);
}

void VistrelPlot::applySavedLinesVisibilities()
{
    if (m_savedVisibilities.size() != m_model.lines.size())
        return;
    const QList<QAction *> actions = m_menu->actions();
    for (int i = 0; i < m_model.lines.size(); ++i) {
        m_model.lines[i].visible = m_savedVisibilities.at(i);
        if (i < actions.size())
            actions.at(i)->setChecked(m_savedVisibilities.at(i));
    }
    if (!m_legend->isHidden())
        m_legend->updateLayout();
}

void VistrelPlot::calculateExtremums()
{
    m_model.calculateExtremums();
}

void VistrelPlot::calculateLineExtremums(int line)
{
    m_model.calculateLineExtremums(line);
}

void VistrelPlot::updatePlot()
{
    m_model.updateMapping();
    update();
    // The statistics are new: the legend is laid out for them here, not while it paints.
    if (!m_legend->isHidden())
        m_legend->updateLayout();
}

void VistrelPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scale = qMax(1e-3, qMin(height() / 1000.0, width() / 1000.0));
    m_model.resize(width() / m_scale - kAxisMargin - kEdgeMargin, height() / m_scale - kAxisMargin - kEdgeMargin);
    updatePlot();
}

namespace {

// A tick's value with a fixed number of decimals. A value that rounds to zero reads as zero:
// the axis of a line centred on zero places its middle tick a rounding error below it.
QString tickText(double v, int decimals)
{
    QString text = QString::number(v, 'f', decimals);
    if (text.startsWith(QLatin1Char('-'))
        && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); }))
        text.remove(0, 1);
    return text;
}

} // namespace

QStringList VistrelPlot::yTickTexts() const
{
    const VistrelPlotModel &m = m_model;
    const float q = float((m.yTop - m.yBottom) * 0.25);
    auto t = [](double v) { return tickText(v, 2); };
    return {t(m.yTop), t(m.yBottom), t(m.yBottom + q), t(m.yBottom + 2 * q), t(m.yBottom + 3 * q)};
}

QStringList VistrelPlot::xTickTexts() const
{
    const VistrelPlotModel &m = m_model;
    auto t = [this](double v) { return tickText(v, m_xPrecision); };
    QStringList out = {t(m.xLeft), t(m.xRight)};
    if (m_intermediateX) {
        const float q = float((m.xRight - m.xLeft) * 0.25);
        out << t(m.xLeft + q) << t(m.xLeft + 2 * q) << t(m.xLeft + 3 * q);
    }
    return out;
}

namespace {

// Keeps the mapped points of a line in order, each sample once.
struct KeptPoints
{
    QVector<QPointF> points;
    qint64 last = -1;
    void add(qint64 index, const QPointF &p)
    {
        if (index == last)
            return;
        points.append(p);
        last = index;
    }
};

} // namespace

VistrelPlot::LayerPlace VistrelPlot::layerPlace(const QPainter &p) const
{
    // Called with the painter in plot-area units: its world transform scales by the plot's
    // scale, its device transform by that times the device's pixel ratio.
    LayerPlace place;
    const QTransform world = p.worldTransform(), device = p.deviceTransform();
    const bool plain = world.type() <= QTransform::TxScale && device.type() <= QTransform::TxScale
        && world.m11() > 0 && world.m22() > 0 && device.m11() > 0
        && std::fabs(device.m22() / world.m22() - device.m11() / world.m11()) <= 1e-9 * device.m11() / world.m11();
    if (plain)
        place.ratio = device.m11() / world.m11();
    // The pixels the painter's clip to the plot area keeps: its edges rounded to whole pixels.
    const double k = m_scale * place.ratio;
    const int left = qRound(kAxisMargin * k), top = qRound(kEdgeMargin * k);
    const int right = qRound((kAxisMargin + m_model.W) * k), bottom = qRound((kEdgeMargin + m_model.H) * k);
    place.origin = QPoint(left, top);
    place.size = QSize(qMax(0, right - left), qMax(0, bottom - top));
    place.usable = plain && !place.size.isEmpty();
    return place;
}

bool VistrelPlot::LayerKey::sameAs(const LayerKey &o) const
{
    if (!valid || !o.valid || numbers != o.numbers || summaries.size() != o.summaries.size())
        return false;
    // A summary let go is no longer the line's, even where another takes its place in memory.
    for (size_t i = 0; i < summaries.size(); ++i) {
        const auto a = summaries[i].lock(), b = o.summaries[i].lock();
        if (a != b || (summaries[i].expired() != o.summaries[i].expired()))
            return false;
    }
    return true;
}

VistrelPlot::LayerKey VistrelPlot::layerKey(const LayerPlace &layer) const
{
    const VistrelPlotModel &m = m_model;
    LayerKey key;
    if (!layer.usable)
        return key;
    key.numbers = {layer.ratio, double(layer.origin.x()), double(layer.origin.y()), double(layer.size.width()),
                   double(layer.size.height()), m_scale, m.W, m.H, m.xScale, m.xOffset, m.yScale, m.yOffset,
                   double(m_drawingMode), g_columnThinning ? 1.0 : 0.0};
    for (const VistrelPlotLine &l : m.lines) {
        // Kept points change as a live plot is fed: such a plot draws anew every time.
        if (l.visible && !l.points.isEmpty())
            return LayerKey();
        key.numbers.push_back(l.visible ? 1.0 : 0.0);
        key.numbers.push_back(double(l.color.rgba()));
        key.numbers.push_back(l.pointRadius);
        key.summaries.push_back(l.summary);
    }
    key.valid = true;
    return key;
}

bool VistrelPlot::LayerKey::movedFrom(const LayerKey &last, double pixel, QPointF &moved) const
{
    if (!valid || !last.valid || numbers.size() != last.numbers.size() || summaries.size() != last.summaries.size())
        return false;
    constexpr size_t xOffsetAt = 9, yOffsetAt = 11;
    for (size_t i = 0; i < numbers.size(); ++i)
        if (i != xOffsetAt && i != yOffsetAt && numbers[i] != last.numbers[i])
            return false;
    for (size_t i = 0; i < summaries.size(); ++i)
        if (summaries[i].lock() != last.summaries[i].lock())
            return false;
    moved = QPointF((numbers[xOffsetAt] - last.numbers[xOffsetAt]) * pixel,
                    (numbers[yOffsetAt] - last.numbers[yOffsetAt]) * pixel);
    return true;
}

void VistrelPlot::drawLastWhole(QPainter &p, const LayerPlace &layer, const LayerKey &key) const
{
    // Only where the view moved and nothing else changed.
    QPointF moved;
    if (m_lastWholePainted.isEmpty() || !key.movedFrom(m_lastWholeKey, m_scale * layer.ratio, moved))
        return;
    const QPoint shift = moved.toPoint();
    const QRect r = m_lastWholePainted;
    p.save();
    p.resetTransform();
    p.drawImage(QRectF(QPointF(layer.origin + r.topLeft() + shift) / layer.ratio, QSizeF(r.size()) / layer.ratio),
                m_lastWhole, QRectF(r));
    p.restore();
}

void VistrelPlot::drawLayer(QPainter &p, const LayerPlace &layer, bool keep) const
{
    const QRect r = m_layer.painted();
    if (r.isEmpty())
        return;
    // Pixel for pixel over the device: placed in widget pixels, with the transform that
    // scales the canvas left out.
    p.save();
    p.resetTransform();
    const double k = layer.ratio;
    p.drawImage(QRectF(QPointF(layer.origin + r.topLeft()) / k, QSizeF(r.size()) / k), m_layer.image(), QRectF(r));
    p.restore();
    if (!keep)
        m_layer.clear();
}

namespace {

// Lines whose discs are kept between paints, each a picture the size of the area: more lines
// of discs are drawn anew every paint.
constexpr size_t kKeptMarkLines = 4;
// Points a line may gain between two paints and still be drawn over its kept discs: past it,
// the sieve draws fewer.
constexpr qint64 kKeptMarksMostNew = 4096;

} // namespace

bool VistrelPlot::sieveMarks(const std::vector<std::pair<int, const PlotPoints *>> &lines,
                             const LayerPlace &layer) const
{
    const VistrelPlotModel &m = m_model;
    m_marks.assign(size_t(m.lines.size()), {});
    KeptMarks &kept = m_keptMarks;
    if (!g_columnThinning || !layer.usable || lines.empty()
        || (m_drawingMode != DrawPoints && m_drawingMode != DrawSegmentsAndPoints)) {
        kept = KeptMarks();
        return false;
    }
    const double k = m_scale * layer.ratio;
    // The disc's outer edge: its radius and half its outline (a pen one canvas unit wide). The
    // sieve takes discs of one size (every caller gives its lines the same).
    auto outer = [&](int line) { return m.lines.at(line).pointRadius * layer.ratio + 0.5 * k; };
    const double radius = outer(lines.front().first);
    for (const auto &line : lines)
        if (outer(line.first) != radius) {
            kept = KeptMarks();
            return false;
        }
    std::vector<double> numbers = {layer.ratio, double(layer.origin.x()), double(layer.origin.y()),
                                   double(layer.size.width()), double(layer.size.height()), k, m.xScale, m.xOffset,
                                   m.yScale, m.yOffset, double(m_drawingMode)};
    for (const auto &line : lines) {
        const VistrelPlotLine &l = m.lines.at(line.first);
        numbers.insert(numbers.end(), {double(line.first), double(l.color.rgba()), l.pointRadius});
    }
    const bool keeps = lines.size() <= kKeptMarkLines;
    bool extends = keeps && kept.numbers == numbers && kept.lines.size() == lines.size();
    for (size_t i = 0; extends && i < lines.size(); ++i) {
        const PlotPoints &pts = *lines[i].second;
        const KeptMarks::Line &line = kept.lines[i];
        // A line that stays empty (no GNSS solution yet) does not stop the others' discs being kept.
        extends = pts.storageId() == line.storage && pts.firstIndex() == line.first
            && pts.endIndex() >= line.end && pts.endIndex() - line.end <= kKeptMarksMostNew;
    }
    if (extends) {
        // Later points are drawn over earlier ones: the new discs go over the kept, each line's
        // over its own, and the lines' pictures are laid in their order.
        for (size_t i = 0; i < lines.size(); ++i) {
            KeptMarks::Line &line = kept.lines[i];
            std::vector<qint64> &marks = m_marks[size_t(line.index)];
            const qint64 end = lines[i].second->endIndex();
            for (qint64 j = line.end; j < end; ++j)
                marks.push_back(j);
            line.end = end;
        }
        return true;
    }
    m_sieve.reset(layer.size, radius);
    // Later lines are drawn over earlier ones: the walk back starts at the last line's last point.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const VistrelPlotLine &l = m.lines.at(line->first);
        const PlotPoints &pts = *line->second;
        const bool opaque = l.color.alpha() == 255;
        std::vector<qint64> &marks = m_marks[size_t(line->first)];
        // Read a chunk of points at a time, from the last chunk back.
        double xs[kPlotChunk], ys[kPlotChunk];
        for (qint64 end = pts.endIndex(); end > pts.firstIndex();) {
            const qint64 from = qMax(pts.firstIndex(), ((end - 1) >> kPlotChunkBits) << kPlotChunkBits);
            pts.read(from, end, xs, ys);
            for (qint64 i = end - 1; i >= from; --i)
                if (m_sieve.take((m.mapX(xs[i - from]) + kAxisMargin) * k - layer.origin.x(),
                                 (m.mapY(ys[i - from]) + kEdgeMargin) * k - layer.origin.y(), opaque))
                    marks.push_back(i);
            end = from;
        }
        std::reverse(marks.begin(), marks.end());
    }
    if (!keeps) {
        kept = KeptMarks();
        return true;
    }
    kept.numbers = std::move(numbers);
    kept.lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        KeptMarks::Line &line = kept.lines[i];
        const PlotPoints &pts = *lines[i].second;
        line.index = lines[i].first;
        line.storage = pts.storageId();
        line.first = pts.firstIndex();
        line.end = pts.endIndex();
        if (line.image.size() != layer.size) {
            line.image = QImage(layer.size, QImage::Format_ARGB32_Premultiplied);
            line.image.fill(Qt::transparent);
        } else {
            for (int row = line.painted.top(); row <= line.painted.bottom(); ++row)
                std::memset(line.image.scanLine(row) + line.painted.left() * 4, 0, size_t(line.painted.width()) * 4);
        }
        line.painted = QRect();
    }
    return true;
}

const VistrelPlot::DiscPictures &VistrelPlot::discPictures(const VistrelPlotLine &line, const LayerPlace &layer) const
{
    const double k = m_scale * layer.ratio;
    const double radius = line.pointRadius * layer.ratio;
    const QRgb colour = line.color.rgba();
    for (const DiscPictures &d : m_discPictures)
        if (d.radius == radius && d.pen == k && d.colour == colour)
            return d;
    // A plot's lines come in few looks; one of many more than it ever had is a new set of lines.
    if (m_discPictures.size() >= 8)
        m_discPictures.clear();
    m_discPictures.emplace_back();
    DiscPictures &d = m_discPictures.back();
    constexpr int kSteps = DiscPictures::kSteps;
    d.radius = radius;
    d.pen = k;
    d.colour = colour;
    d.half = int(std::ceil(radius + k)) + 1;
    d.side = 2 * d.half + 1;
    const int side = d.side;
    d.sprites.resize(size_t(kSteps * kSteps));
    d.tinted.resize(size_t(kSteps * kSteps * side));
    for (int sy = 0; sy < kSteps; ++sy)
        for (int sx = 0; sx < kSteps; ++sx) {
            QImage &sprite = d.sprites[size_t(sy * kSteps + sx)];
            sprite = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            sprite.fill(Qt::transparent);
            QPainter sp(&sprite);
            sp.setRenderHint(QPainter::Antialiasing, true);
            sp.setPen(QPen(QBrush(Qt::black), k));
            sp.setBrush(QBrush(line.color));
            sp.drawEllipse(QPointF(d.half + double(sx) / kSteps, d.half + double(sy) / kSteps), radius, radius);
            sp.end();
            for (int row = 0; row < side; ++row) {
                const auto *px = reinterpret_cast<const quint32 *>(sprite.constScanLine(row));
                int a = 0, b = side;
                while (a < b && !px[a])
                    ++a;
                while (b > a && !px[b - 1])
                    --b;
                int sa = a, sb = a;
                for (int c = a; c < b; ++c) {
                    if (px[c] >> 24 != 255) {
                        if (sb > sa)
                            break;
                        continue;
                    }
                    if (sb == sa)
                        sa = c;
                    sb = c + 1;
                }
                d.tinted[size_t((sy * kSteps + sx) * side + row)] = {a, b, sa, sb};
            }
        }
    return d;
}

void VistrelPlot::drawMarks(QPainter &p, int index, const VistrelPlotLine &line, const PlotPoints &pts,
                            const std::vector<qint64> &marks, const LayerPlace &layer) const
{
    // A disc is drawn once for each eighth of a pixel its centre may lie at, as the painter draws
    // it (antialiased, the outline over the fill), and then laid down as a picture into a layer
    // over the area, laid over the plot in one go: tens of thousands of discs drawn one by one
    // took most of a second, and even as pictures handed to the painter one by one a tenth.
    const VistrelPlotModel &m = m_model;
    constexpr int kSteps = DiscPictures::kSteps;
    const double k = m_scale * layer.ratio;
    const DiscPictures &pictures = discPictures(line, layer);
    const int half = pictures.half, side = pictures.side;
    const std::vector<QImage> &sprites = pictures.sprites;
    const std::vector<DiscPictures::Tinted> &tinted = pictures.tinted;
    KeptMarks::Line *kept = nullptr;
    for (KeptMarks::Line &l : m_keptMarks.lines)
        if (l.index == index && l.image.size() == layer.size)
            kept = &l;
    QImage &area = kept ? kept->image : m_marksImage;
    if (area.size() != layer.size) {
        area = QImage(layer.size, QImage::Format_ARGB32_Premultiplied);
        area.fill(Qt::transparent);
    }
    QRect painted;
    const int w = area.width(), h = area.height();
    uchar *const bits = area.bits();
    const qsizetype stride = area.bytesPerLine();
    // Where each disc goes: its picture's top-left pixel in the area, and which picture.
    struct Place
    {
        int left, top, picture;
    };
    std::vector<Place> places;
    places.reserve(marks.size());
    for (qint64 i : marks) {
        // The centre in device pixels of the area, as the painter's transform puts it.
        const double x = (m.mapX(pts.x(i)) + kAxisMargin) * k - layer.origin.x();
        const double y = (m.mapY(pts.y(i)) + kEdgeMargin) * k - layer.origin.y();
        double fx = std::floor(x), fy = std::floor(y);
        int sx = int(std::lround((x - fx) * kSteps)), sy = int(std::lround((y - fy) * kSteps));
        if (sx == kSteps) {
            sx = 0;
            fx += 1;
        }
        if (sy == kSteps) {
            sy = 0;
            fy += 1;
        }
        const int left = int(fx) - half, top = int(fy) - half;
        const int x0 = qMax(0, left), x1 = qMin(w, left + side), y0 = qMax(0, top), y1 = qMin(h, top + side);
        if (x0 >= x1 || y0 >= y1)
            continue;
        painted |= QRect(x0, y0, x1 - x0, y1 - y0);
        places.push_back({left, top, sy * kSteps + sx});
    }
    // The rows from y0 to y1 of every disc, in order: a pixel lies in one band of rows, so bands
    // laid down side by side blend each pixel's discs in the same order as one after another.
    auto layRows = [&](int bandTop, int bandEnd) {
        for (const Place &place : places) {
            const int left = place.left, top = place.top;
            const int y0 = qMax(bandTop, top), y1 = qMin(bandEnd, top + side);
            if (y0 >= y1)
                continue;
            const int x0 = qMax(0, left), x1 = qMin(w, left + side);
            const QImage &sprite = sprites[size_t(place.picture)];
            const uchar *spriteBits = sprite.constBits();
            const qsizetype spriteStride = sprite.bytesPerLine();
            for (int row = y0; row < y1; ++row) {
                const DiscPictures::Tinted &span = tinted[size_t(place.picture * side + row - top)];
                const int from = qMax(x0, left + span.first), to = qMin(x1, left + span.end);
                const int solidFrom = qBound(from, left + span.solidFirst, to);
                const int solidTo = qBound(solidFrom, left + span.solidEnd, to);
                // Columns of the area: the sprite's pixel of column c is src[c - left].
                const auto *src = reinterpret_cast<const quint32 *>(spriteBits + (row - top) * spriteStride);
                auto *dst = reinterpret_cast<quint32 *>(bits + row * stride);
                auto blend = [&](int a, int b) {
                    for (int c = a; c < b; ++c) {
                        const quint32 s = src[c - left];
                        if (s >> 24 == 255)
                            dst[c] = s;
                        else if (s)
                            dst[c] = pixelOver(s, dst[c]);
                    }
                };
                blend(from, solidFrom);
                std::memcpy(dst + solidFrom, src + (solidFrom - left), size_t(solidTo - solidFrom) * 4);
                blend(solidTo, to);
            }
        }
    };
    // A few discs (a live second's) are laid at once; the many of a paint drawn whole, in bands.
    constexpr size_t kDiscsABand = 2048;
    const int bands = places.size() < 2 * kDiscsABand ? 1 : qMin(4 * plotPaintThreads(), h / qMax(1, side));
    if (bands <= 1) {
        layRows(0, h);
    } else {
        plotSpread(bands, plotPaintThreads(), [&](int band) {
            layRows(int(qint64(h) * band / bands), int(qint64(h) * (band + 1) / bands));
        });
    }
    if (kept) {
        kept->painted |= painted;
        painted = kept->painted;
    }
    if (painted.isEmpty())
        return;
    p.save();
    p.resetTransform();
    const double r = layer.ratio;
    p.drawImage(QRectF(QPointF(layer.origin + painted.topLeft()) / r, QSizeF(painted.size()) / r), area, QRectF(painted));
    p.restore();
    if (kept)
        return;
    // Clear again for the next line, as far as this one painted.
    for (int row = painted.top(); row <= painted.bottom(); ++row)
        std::memset(bits + row * stride + painted.left() * 4, 0, size_t(painted.width()) * 4);
}

void VistrelPlot::drawLine(QPainter &p, int index, const VistrelPlotLine &line, const PlotPoints &pts,
                           const LayerPlace &layer, const std::vector<qint64> *marks) const
{
    const VistrelPlotModel &m = m_model;
    if (pts.isEmpty())
        return;
    const qint64 from = pts.firstIndex(), to = pts.endIndex();
    auto mapped = [&](qint64 i) { return QPointF(m.mapX(pts.x(i)), m.mapY(pts.y(i))); };
    // Device pixels from the plot area's top-left pixel.
    const double k = m_scale * layer.ratio;
    auto deviceXOf = [&](double x) { return (m.mapX(x) + kAxisMargin) * k - layer.origin.x(); };
    auto deviceX = [&](qint64 i) { return deviceXOf(pts.x(i)); };
    auto deviceY = [&](double y) { return (m.mapY(y) + kEdgeMargin) * k - layer.origin.y(); };
    // The device pixel column a sample falls in.
    auto column = [&](qint64 i) { return std::floor(deviceX(i)); };
    // Where x only grows, the columns only grow with the index: a run of samples is found by
    // its ends instead of walking it.
    const bool ordered = pts.ordered() && m.xScale > 0;
    // The first index in [lo, hi) whose column is at least c, searched from lo outwards first,
    // since a column mostly holds few samples.
    auto firstFrom = [&](qint64 lo, qint64 hi, double c) {
        qint64 step = 1, below = lo - 1;
        while (lo < hi && column(lo) < c) {
            below = lo;
            lo = qMin(hi, lo + step);
            step *= 2;
        }
        qint64 a = below + 1, b = lo;
        while (a < b) {
            const qint64 mid = a + (b - a) / 2;
            if (column(mid) < c)
                a = mid + 1;
            else
                b = mid;
        }
        return a;
    };

    if (m_drawingMode == DrawSegments || m_drawingMode == DrawSegmentsAndPoints) {
        const int columns = qMax(1, int(m.W * k));
        qint64 a = from, b = to;
        if (ordered) {
            // Only the samples that can reach the plot area.
            std::tie(a, b) = columnRange(from, to, columns, firstFrom, column);
        }
        if (ordered && g_columnThinning && layer.usable && b - a > columns) {
            // The block extremes of the storage give the lowest and highest of a long column.
            addColumnRuns(m_layer, pts, a, b, firstFrom, deviceXOf, deviceY);
            m_layer.stroke(line.color);
        } else {
            // Drawn by the painter, over the lines before it.
            m_painterDrew = true;
            drawLayer(p, layer);
            QPen pen(line.color);
            pen.setCosmetic(true);
            p.setPen(pen);
            KeptPoints kept;
            if (!ordered && g_columnThinning && to - from > columns) {
                // x goes back and forth (a position plot): the columns of consecutive samples
                // keep their first, lowest, highest and last sample in order.
                kept.points.reserve(4 * columns + 8);
                double current = 0;
                qint64 g = from;
                PlotExtent e;
                for (qint64 i = from; i <= to; ++i) {
                    const double c = i < to ? column(i) : 0;
                    if (i == to || (i > g && c != current)) {
                        kept.add(g, mapped(g));
                        kept.add(qMin(e.lowAt, e.highAt), mapped(qMin(e.lowAt, e.highAt)));
                        kept.add(qMax(e.lowAt, e.highAt), mapped(qMax(e.lowAt, e.highAt)));
                        kept.add(i - 1, mapped(i - 1));
                        g = i;
                        e = PlotExtent();
                    }
                    if (i < to) {
                        current = c;
                        e.take(pts.y(i), i);
                    }
                }
            } else {
                // Zoomed in to fewer samples than pixels: the samples themselves.
                kept.points.reserve(int(b - a));
                for (qint64 i = a; i < b; ++i)
                    kept.add(i, mapped(i));
            }
            if (kept.points.size() > 1)
                p.drawPolyline(kept.points.constData(), int(kept.points.size()));
        }
    }
    if (m_drawingMode == DrawPoints || m_drawingMode == DrawSegmentsAndPoints) {
        m_painterDrew = true;
        drawLayer(p, layer);
        p.setPen(QPen(Qt::black));
        p.setBrush(QBrush(line.color));
        const double r = line.pointRadius / m_scale;
        auto disc = [&](qint64 i) {
            const QPointF c = mapped(i);
            p.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
        };
        if (marks) {
            drawMarks(p, index, line, pts, *marks, layer);
            m_marksDrawn += qint64(marks->size());
            return;
        }
        qint64 a = from, b = to;
        if (ordered) {
            // A disc whose centre lies more than its radius beyond the area shows nothing.
            a = pts.lowerBound(from, to, (-r - m.xOffset) / m.xScale);
            b = pts.lowerBound(a, to, std::nextafter((m.W + r - m.xOffset) / m.xScale, HUGE_VAL));
        }
        for (qint64 i = a; i < b; ++i)
            disc(i);
        m_marksDrawn += b - a;
    }
}

void VistrelPlot::planSummaryLine(const VistrelPlotLine &line, const LayerPlace &layer, SummaryPlan &plan, int from,
                                  int to) const
{
    const VistrelPlotModel &m = m_model;
    const PlotSummary &s = *line.summary;
    const qint64 n = s.size();
    if (n == 0)
        return;
    // The device pixels of drawLine, from the first column planned.
    const double k = m_scale * layer.ratio;
    PlotColumnMap map;
    map.xOffset = m.xOffset;
    map.xScale = m.xScale;
    map.margin = kAxisMargin;
    map.k = k;
    map.left = layer.origin.x();
    map.from = from;
    auto deviceXOf = [&](double x) { return map.device(x); };
    auto deviceY = [&](double y) { return (m.mapY(y) + kEdgeMargin) * k - layer.origin.y(); };
    auto columnOf = [&](double x) { return map.column(x); };
    // Once a read finds its samples still coming, the walk ends: the line is drawn when they come.
    auto firstFrom = [&](qint64 lo, qint64 hi, double c) { return s.coming() ? hi : s.firstFrom(lo, hi, c, columnOf); };
    auto column = [&](qint64 i) { return columnOf(s.x(i)); };
    const int columns = qMax(1, (to < 0 ? int(m.W * k) : to) - from);
    const bool ordered = s.ordered() && m.xScale > 0;
    s.clearComing();
    // Asks for the buckets of the samples a to b, or only those of the column edges among them.
    auto requestComing = [&](qint64 from, qint64 to, bool edges) {
        plan.coming = true;
        if (from >= to)
            return;
        qint64 asked = -1;
        for (int c = -1; edges && c <= columns + 2; ++c) {
            const qint64 bucket = s.bucketFrom(qMax(from, asked * PlotSummary::kBucket), to, c, columnOf);
            if (bucket == asked || bucket >= s.buckets())
                continue;
            s.request(asked = bucket);
            // An edge on a bucket's first sample has the sample before it in the bucket before.
            if (bucket > 0 && columnOf(s.bucketFirstX(bucket)) >= c)
                s.request(bucket - 1);
        }
        for (qint64 bucket = from / PlotSummary::kBucket; !edges && bucket <= (to - 1) / PlotSummary::kBucket; ++bucket)
            s.request(bucket);
    };
    qint64 a = 0, b = n;
    if (ordered) {
        // Where the line may be drawn by its column runs, the samples at the column edges are
        // read as cut for these columns where they can be.
        struct Mapped
        {
            const PlotSummary &s;
            ~Mapped() { s.setColumnMap(nullptr); }
        } mapped{s};
        if (m_drawingMode == DrawSegments && g_columnThinning && layer.usable)
            s.setColumnMap(&map);
        // With room for the discs of the points, which reach beyond the column of their sample.
        const int spare = int(std::ceil(line.pointRadius * layer.ratio)) + 2;
        std::tie(a, b) = columnRange(0, n, columns + 2 * spare, [&](qint64 lo, qint64 hi, double c) {
            return firstFrom(lo, hi, c - spare);
        }, [&](qint64 i) { return column(i) + spare; });
        const auto runs = columnRange(a, b, columns, firstFrom, column);
        if (s.coming())
            return requestComing(0, 0, false);
        if (m_drawingMode == DrawSegments && g_columnThinning && layer.usable && runs.second - runs.first > columns) {
            plan.path.reset(to < 0 ? layer.size.width() : columns);
            addColumnRuns(plan.path, s, runs.first, runs.second, firstFrom, deviceXOf, deviceY);
            if (s.coming()) {
                plan.path.discard();
                return requestComing(runs.first, runs.second, true);
            }
            plan.kind = SummaryPlan::Runs;
            return;
        }
    }
    // Few samples in view, or a way of drawing that needs each: the samples themselves, read
    // again and drawn as kept points are.
    auto memory = std::make_shared<PlotMemory>();
    auto axis = std::make_shared<PlotAxis>(memory, 0);
    PlotPoints &pts = plan.points;
    for (qint64 i = a; i < b && !s.failed() && !s.coming(); ++i)
        if (!pts.append(axis, memory, s.x(i), s.y(i)))
            return;
    if (s.coming())
        return requestComing(a, b, false);
    if (!s.failed())
        plan.kind = SummaryPlan::Samples;
}

bool VistrelPlot::movedPlan(const VistrelPlotLine &line, const LayerPlace &layer, const PlotColumnPath &kept, int dx,
                            int dy, SummaryPlan &plan) const
{
    const int width = layer.size.width();
    if (kept.width() != width || dx <= -width || dx >= width)
        return false;
    // The columns the move brings in, worked out as a plan of their own.
    const int from = dx > 0 ? 0 : width + dx, to = dx > 0 ? dx : width;
    SummaryPlan brought;
    if (to > from) {
        planSummaryLine(line, layer, brought, from, to);
        if (brought.kind != SummaryPlan::Runs)
            return false;
    }
    plan.path.reset(width);
    for (int c = qMax(0, kept.first()); c <= kept.last(); ++c)
        plan.path.addRun(c + dx, kept.low(c) + dy, kept.high(c) + dy);
    for (int c = qMax(0, brought.path.first()); c <= brought.path.last(); ++c)
        plan.path.addRun(from + c, brought.path.low(c), brought.path.high(c));
    plan.kind = SummaryPlan::Runs;
    return true;
}

void VistrelPlot::drawLines(QPainter &p, const LayerPlace &layer, const LayerKey &key) const
{
    const VistrelPlotModel &m = m_model;
    // Each line's path is worked out apart, where its reader allows on threads side by side
    // (a long recording's lines read again from the file take a moment each), and the lines
    // are painted in their order, as one after another would be.
    std::vector<int> summarized;
    std::vector<const PlotSummary *> seen;
    bool shared = false;
    for (int i = 0; i < m.lines.size(); ++i) {
        const VistrelPlotLine &l = m.lines.at(i);
        if (!l.visible || !l.summary)
            continue;
        // A summary read by two lines keeps the samples it read for one thread only.
        shared = shared || std::find(seen.cbegin(), seen.cend(), l.summary.get()) != seen.cend();
        seen.push_back(l.summary.get());
        summarized.push_back(i);
    }
    std::vector<SummaryPlan> plans(summarized.size());
    // A pan moves the view by whole device pixels: where the lines were last drawn by their
    // column runs and only the view moved since, each run moves with the view (the same samples
    // make it), and only the columns the pan brings in are read.
    QPointF moved;
    const bool movable = key.movedFrom(m_keptPaths.key, m_scale * layer.ratio, moved)
        && std::fabs(moved.x() - std::round(moved.x())) < 1e-6 && std::fabs(moved.y() - std::round(moved.y())) < 1e-6;
    const int dx = movable ? int(std::round(moved.x())) : 0, dy = movable ? int(std::round(moved.y())) : 0;
    auto plan = [&](int i) {
        const int index = summarized[size_t(i)];
        const VistrelPlotLine &l = m.lines.at(index);
        if (movable && size_t(index) < m_keptPaths.lines.size()
            && movedPlan(l, layer, m_keptPaths.lines[size_t(index)], dx, dy, plans[size_t(i)]))
            return;
        planSummaryLine(l, layer, plans[size_t(i)]);
    };
    const int threads = m_concurrentReads && !shared ? plotPaintThreads() : 1;
    plotSpread(int(plans.size()), threads, plan);
    // The discs of the lines drawn point by point, sieved for those that show.
    std::vector<std::pair<int, const PlotPoints *>> pointLines;
    for (int i = 0, k = 0; i < m.lines.size(); ++i) {
        const VistrelPlotLine &l = m.lines.at(i);
        if (!l.visible)
            continue;
        if (!l.summary)
            pointLines.emplace_back(i, &l.points);
        else if (plans[size_t(k++)].kind == SummaryPlan::Samples)
            pointLines.emplace_back(i, &plans[size_t(k - 1)].points);
    }
    const bool sieved = sieveMarks(pointLines, layer);
    m_marksDrawn = 0;
    auto marksOf = [&](int line) { return sieved ? &m_marks[size_t(line)] : nullptr; };
    // The column runs of consecutive lines are painted together, column by column apart; a line
    // the painter draws lays what is painted before it over the area first.
    std::vector<std::pair<const PlotColumnPath *, QColor>> runs;
    auto strokeRuns = [&] {
        m_layer.stroke(runs, plotPaintThreads());
        runs.clear();
    };
    size_t k = 0;
    for (int i = 0; i < m.lines.size(); ++i) {
        const VistrelPlotLine &l = m.lines.at(i);
        if (!l.visible)
            continue;
        if (!l.summary) {
            strokeRuns();
            drawLine(p, i, l, l.points, layer, marksOf(i));
            continue;
        }
        const SummaryPlan &done = plans[k++];
        m_linesComing = m_linesComing || done.coming;
        if (done.kind == SummaryPlan::Runs) {
            runs.emplace_back(&done.path, l.color);
        } else if (done.kind == SummaryPlan::Samples) {
            strokeRuns();
            drawLine(p, i, l, done.points, layer, marksOf(i));
        }
    }
    strokeRuns();
    // Kept for the next paint where every line shown was drawn by its column runs; those of an
    // earlier paint stay kept otherwise (they move as far as the view has moved since).
    const bool allRuns = key.valid && !plans.empty() && summarized.size() == size_t(std::count_if(
        m.lines.cbegin(), m.lines.cend(), [](const VistrelPlotLine &l) { return l.visible; }))
        && std::all_of(plans.cbegin(), plans.cend(), [](const SummaryPlan &done) {
               return done.kind == SummaryPlan::Runs && !done.coming;
           });
    if (!allRuns)
        return;
    m_keptPaths.key = key;
    m_keptPaths.lines.assign(size_t(m.lines.size()), PlotColumnPath());
    for (size_t i = 0; i < summarized.size(); ++i)
        m_keptPaths.lines[size_t(summarized[i])] = std::move(plans[i].path);
}

void VistrelPlot::paintEvent(QPaintEvent *)
{
    const VistrelPlotModel &m = m_model;
    const double W = m.W, H = m.H;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (width() <= 0 || height() <= 0)
        return;
    // Background, plot area and grid change only with the size and the colour, while a live
    // plot repaints many times a second: they are drawn once and copied. The titles and labels
    // drawn over the copy lie outside the plot area, so the picture is the same.
    p.drawImage(QPointF(0, 0), frameImage());
    p.scale(m_scale, m_scale);
    p.setPen(m_foreground);
    p.setFont(plotFont(40));

    const QRect yRect(int(-10 - H), 0, int(H), 120);
    p.save();
    p.rotate(270);
    p.drawText(yRect, Qt::AlignHCenter | Qt::AlignTop, m_yTitle);
    p.restore();
    p.drawText(QRect(kAxisMargin, int(10 + H), int(W), 120), Qt::AlignHCenter | Qt::AlignBottom, m_xTitle);

    const QStringList y = yTickTexts();
    const QStringList x = xTickTexts();
    const QFont tickFont = plotFont(30);
    // Each axis shrinks its own labels only as far as its own values need.
    p.setFont(fitTickFont(tickFont, this, axisOrder(y, 1), H));
    m_yTickRects.clear();
    m_xTickRects.clear();
    auto label = [&p](QVector<QRectF> &painted, const QRectF &r, int flags, const QString &text) {
        QRectF box;
        p.drawText(r, flags, text, &box);
        painted.append(p.worldTransform().mapRect(box));
    };
    // An axis of no span (nothing drawn yet) would label every tick alike: it is left bare.
    const bool ySpan = m.yTop != m.yBottom, xSpan = m.xRight != m.xLeft;
    p.save();
    p.rotate(270);
    if (ySpan) {
        label(m_yTickRects, yRect, Qt::AlignRight | Qt::AlignBottom, y.at(0));
        label(m_yTickRects, yRect, Qt::AlignLeft | Qt::AlignBottom, y.at(1));
        label(m_yTickRects, QRect(int(-10 - H), 0, int(H * 0.5), 120), Qt::AlignHCenter | Qt::AlignBottom, y.at(2));
        label(m_yTickRects, QRect(int(-10 - H + H * 0.25), 0, int(H * 0.5), 120), Qt::AlignHCenter | Qt::AlignBottom, y.at(3));
        label(m_yTickRects, QRect(int(-10 - H + H * 0.5), 0, int(H * 0.5), 120), Qt::AlignHCenter | Qt::AlignBottom, y.at(4));
    }
    p.restore();
    p.setFont(fitTickFont(tickFont, this, axisOrder(x, 0), W));
    const QRect xRect(kAxisMargin, int(10 + H), int(W), 120);
    if (xSpan) {
        label(m_xTickRects, xRect, Qt::AlignLeft | Qt::AlignTop, x.at(0));
        label(m_xTickRects, xRect, Qt::AlignRight | Qt::AlignTop, x.at(1));
    }
    if (xSpan && x.size() == 5) {
        label(m_xTickRects, QRect(kAxisMargin, int(10 + H), int(W * 0.5), 120), Qt::AlignHCenter | Qt::AlignTop, x.at(2));
        label(m_xTickRects, QRect(int(kAxisMargin + W * 0.25), int(10 + H), int(W * 0.5), 120), Qt::AlignHCenter | Qt::AlignTop, x.at(3));
        label(m_xTickRects, QRect(int(kAxisMargin + W * 0.5), int(10 + H), int(W * 0.5), 120), Qt::AlignHCenter | Qt::AlignTop, x.at(4));
    }

    p.translate(kAxisMargin, kEdgeMargin);

    if (m.visiblePointCount() == 0) {
        p.setPen(Qt::red);
        p.setFont(plotFont(130));
        p.drawText(QRectF(0, H * 0.5 - 120, W, 240), Qt::AlignHCenter, m_placeholder);
    }

    p.setClipRect(QRectF(0, 0, W, H), Qt::ReplaceClip);
    p.setBrush(Qt::NoBrush);
    // Dense lines are painted column by column into a layer, laid over the area in one go.
    const LayerPlace layer = layerPlace(p);
    LayerKey key = layerKey(layer);
    bool unreadable = false;
    if (key.sameAs(m_keptLayer)) {
        // Nothing that shapes the lines changed: their samples are not read again.
        drawLayer(p, layer, true);
    } else {
        if (m_keptLayer.valid) {
            // The last whole picture of the lines, shown shifted while a pan's are still coming.
            m_lastWhole = m_layer.image();
            m_lastWholePainted = m_layer.painted();
            m_lastWholeKey = m_keptLayer;
        }
        m_keptLayer = LayerKey();
        if (layer.usable)
            m_layer.reset(layer.size, layer.ratio);
        else
            m_layer.clear();
        m_painterDrew = false;
        m_linesComing = false;
        drawLines(p, layer, key);
        for (const VistrelPlotLine &l : m.lines)
            unreadable = unreadable || (l.visible && l.summary && l.summary->failed());
        if (m_linesComing)
            drawLastWhole(p, layer, key);
        const bool keep = key.valid && !m_painterDrew && !unreadable && !m_linesComing;
        drawLayer(p, layer, keep);
        if (keep)
            m_keptLayer = std::move(key);
    }

    if (!m_notice.isEmpty()) {
        p.setPen(Qt::red);
        p.setFont(plotFont(30));
        p.drawText(QRectF(10, 10, W - 20, H - 20), Qt::AlignTop | Qt::AlignHCenter | Qt::TextWordWrap, m_notice);
    }

    if (unreadable)
        emit samplesUnreadable();

    if (m_zooming) {
        p.setPen(QPen(QBrush(QColor(QStringLiteral("#005080"))), 0.7 / m_scale, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        p.setBrush(QColor(170, 200, 210, 150));
        p.drawRect(m_rubberBand);
    }
}

const QImage &VistrelPlot::frameImage() const
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_frame.size() == pixels && m_frameBackground == m_background && m_frameScale == m_scale
        && m_frameArea == QSizeF(m_model.W, m_model.H))
        return m_frame;
    m_frameBackground = m_background;
    m_frameScale = m_scale;
    m_frameArea = QSizeF(m_model.W, m_model.H);
    m_frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(ratio);
    m_frame.fill(Qt::transparent);
    const double W = m_model.W, H = m_model.H;
    QPainter p(&m_frame);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(rect(), QBrush(m_background));
    p.scale(m_scale, m_scale);
    QLinearGradient gradient(0, 0, W, H);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, Qt::lightGray);
    p.setBrush(gradient);
    p.setPen(Qt::black);
    p.translate(kAxisMargin, kEdgeMargin);
    p.drawRect(QRectF(0, 0, W, H));

    p.setPen(QPen(QBrush(Qt::darkGray), 0.5 / m_scale, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 1; i <= 3; ++i) {
        p.drawLine(QLine(int(i * W * 0.25), 0, int(i * W * 0.25), int(H)));
        p.drawLine(QLine(0, int(i * H * 0.25), int(W), int(i * H * 0.25)));
    }
    return m_frame;
}

QRectF VistrelPlot::plotArea() const
{
    return QRectF(kAxisMargin * m_scale, kEdgeMargin * m_scale, m_model.W * m_scale, m_model.H * m_scale);
}

QPointF VistrelPlot::plotPosition(const QPointF &pos) const
{
    return QPointF(qRound(pos.x() / m_scale) - kAxisMargin, qRound(pos.y() / m_scale) - kEdgeMargin);
}

void VistrelPlot::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    m_zooming = m_panning = false;
    m_pressPosition = event->position();
    m_rubberBand = QRectF(plotPosition(event->position()), QSizeF(0, 0));
    if (m_model.visiblePointCount() >= 2) {
        if (event->button() == Qt::LeftButton) {
            m_zooming = true;
            setCursor(Qt::CrossCursor);
        } else if (event->button() == Qt::RightButton) {
            m_panning = true;
            setCursor(Qt::SizeAllCursor);
        }
    }
}

void VistrelPlot::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QPointF pos = plotPosition(event->position());
    m_rubberBand.setWidth(pos.x() - m_rubberBand.x());
    m_rubberBand.setHeight(pos.y() - m_rubberBand.y());
    if (m_panning) {
        // The picture follows the mouse by whole device pixels: the column edges of the view
        // then fall on the same samples as before, shifted, and only the columns the pan brings
        // in have new ones to read.
        const double ratio = devicePixelRatioF(), k = m_scale * ratio;
        const QPointF moved = (event->position() - m_pressPosition) * ratio;
        m_model.pan = m_model.panStart + QPointF(std::round(moved.x()) / k, std::round(moved.y()) / k);
    }
    updatePlot();
}

void VistrelPlot::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    VistrelPlotModel &m = m_model;
    if (m_panning)
        m.panStart = m.pan;
    if (m_zooming) {
        const double w = m_rubberBand.width(), h = m_rubberBand.height();
        if (w > 0 && h > 0) {
            const double nx = m.xZoom * m.W / w, ny = m.yZoom * m.H / h;
            m.pan = QPointF((0 - (m_rubberBand.x() - m.pan.x()) / m.xZoom) * nx,
                            (0 - (m_rubberBand.y() - m.pan.y()) / m.yZoom) * ny);
            m.xZoom = nx;
            m.yZoom = ny;
        } else {
            m.xZoom = m.yZoom = 1.0;
            m.pan = QPointF();
        }
        m.panStart = m.pan;
    }
    m_zooming = m_panning = false;
    setCursor(Qt::ArrowCursor);
    updatePlot();
    if (event->button() == Qt::RightButton && std::fabs(m_rubberBand.width()) < 5 / m_scale
        && std::fabs(m_rubberBand.height()) < 5 / m_scale)
        m_menu->exec(event->globalPosition().toPoint());
}

void VistrelPlot::actionTriggered(QAction *action)
{
    const int index = action->data().toInt();
    if (index < 0 || index >= m_model.lines.size())
        return;
    m_model.lines[index].visible = action->isChecked();
    updatePlot();
}
