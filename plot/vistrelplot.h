#pragma once

#include "plot/plotcolumnraster.h"
#include "plot/plotmarks.h"
#include "plot/vistrelplotmodel.h"

#include <QByteArray>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class PData;
class PKernel;
class PParam;
class VistrelPlotLegend;
struct PlotLineSpec;
struct P_Data;

// The program's plot: named, coloured lines of points over common axes, with tick labels, a
// grid, an optional legend, rubber-band zoom, panning and a context menu that hides lines.
// It knows nothing of devices: callers make the lines and feed the points.
class VistrelPlot : public QWidget
{
    Q_OBJECT
public:
    enum UpdateMode { UpdateEachPoint = 0, UpdateOnTimer = 1, UpdateByCaller = 2 };
    enum DrawingMode { DrawSegments = 0, DrawPoints = 1, DrawSegmentsAndPoints = 2 };

    explicit VistrelPlot(QWidget *parent = nullptr);
    ~VistrelPlot() override;

    void setBackgroundColor(const QColor &c)
    {
        m_background = c;
        // A see-through background shows what lies beneath, which must then be painted.
        setAttribute(Qt::WA_OpaquePaintEvent, c.alpha() == 255);
        update();
    }
    void setForegroundColor(const QColor &c) { m_foreground = c; update(); }
    void setUpdateMode(int mode);
    void setUpdateInterval(int ms) { m_timer.setInterval(ms); }
    void setXTitle(const QString &t) { m_xTitle = t; update(); }
    void setYTitle(const QString &t) { m_yTitle = t; update(); }
    const QString &yTitle() const { return m_yTitle; }
    void setPlaceholderText(const QString &t) { m_placeholder = t; update(); }
    // A sentence shown at the top of the plot area over the lines (empty: none).
    void setNotice(const QString &t) { m_notice = t; update(); }
    const QString &notice() const { return m_notice; }
    void setIntermediateXLabelsVisible(bool on) { m_intermediateX = on; update(); }
    void setXLabelsPrecision(int p) { m_xPrecision = quint8(p); update(); }
    void setDrawingMode(int mode) { m_drawingMode = mode; update(); }
    void setMaxPointCount(int n) { m_model.maxPointCount = n; }
    void setLegendVisible(bool on);
    void setLegendWidth(int width);
    void setFixedYRange(double min, double max);
    void clearFixedYRange() { m_model.fixedYRange = false; }
    bool isEmpty() const { return m_model.isEmpty(); }
    // The bytes the points may hold (0: no limit), the bytes they hold, and whether one more
    // point on every line still fits: a caller loading more than memory allows stops there.
    void setPointMemoryLimit(qint64 bytes) { m_model.memory->setLimit(bytes); }
    qint64 pointMemory() const { return m_model.memory->held(); }
    bool roomForSample() const { return m_model.roomForSample(); }

    void addLine(const QString &name, const QColor &color, bool visible = true, double pointRadius = 4);
    void addPoint(int line, const QPointF &point);
    void addPoint(int line, double x, double y) { addPoint(line, QPointF(x, y)); }
    // Gives the line its samples as a summary, in place of any points: a view of many samples
    // a pixel column is drawn from it, a narrower one from the samples it reads again.
    void setLineSummary(int line, std::shared_ptr<const PlotSummary> summary);
    // A long recording's lines: from here on the points of every line go into a summary whose
    // samples the line's reader gives again (see VistrelPlotModel::beginSummaries), and are
    // shown when the summaries are finished.
    void beginLineSummaries(VistrelPlotModel::SummaryReaders readers) { m_model.beginSummaries(std::move(readers)); }
    void setSampleOrigin(qint64 origin) { m_model.setSampleOrigin(origin); }
    void finishLineSummaries();
    void removeLines();
    void clearPlot();
    void saveLinesVisibilities();
    void clearSavedLinesVisibilities() { m_savedVisibilities.clear(); }
    void applySavedLinesVisibilities();

    // The fixed line sets of the output data formats; each appends, so callers remove first.
    // These members need the device's decoder: they are defined by the program's window
    // library (views/vistrelplot_lines.cpp), not by the plot library.
    // The line tests read dataParams at the call: a later change needs a rebuild.
    void createLines(PData *data, const PParam &dataParams, quint8 programType, quint8 format);
    void createPositionLines(quint8 programType, quint8 format);
    void createAdcLines(quint8 programType);
    // One point per line of the set createLines built with the same record and program type.
    // The configurable packets (formats 46 and 74) have no fixed set: their curves follow the
    // content flags of the kernel's decoder, rebuilt when the flags change; no kernel, no curve.
    void addData(double x, const P_Data &data, const PParam &dataParams, quint8 programType,
                 quint8 format, PKernel *kernel);
    void addAdcData(double x, const P_Data &data, int programType);
    // A recording shown whole keeps every point of its configurable-packet curves when the
    // packet's content changes: a curve that goes on keeps its points, a new one starts at the
    // sample that brings it, one whose data left gets no more points. A live plot (the default)
    // starts afresh with the new curves instead.
    void setCurvesKeepPoints(bool on) { m_curvesKeepPoints = on; }
    // Where the configurable-packet curves go: curve k feeds line curveLines()[k], or line k
    // when it is empty. The version changes whenever they are built again.
    const QVector<int> &curveLines() const { return m_curveLines; }
    quint64 curvesVersion() const { return m_curvesVersion; }

    const VistrelPlotModel &model() const
    {
        m_model.settleExtremums();
        return m_model;
    }
    const QList<VistrelPlotLine> &lines() const
    {
        m_model.settleExtremums();
        return m_model.lines;
    }
    int lineCount() const { return m_model.lines.size(); }
    double scale() const { return m_scale; }
    // The plot area inside the frame, in widget pixels: the axis titles and labels lie outside.
    QRectF plotArea() const;
    QMenu *menu() const { return m_menu; }
    VistrelPlotLegend *legend() const { return m_legend; }
    // The five y and two (or five) x tick texts, as painted.
    QStringList yTickTexts() const;
    QStringList xTickTexts() const;
    // Where the last paint put those labels, in widget pixels, in the same order.
    const QVector<QRectF> &yTickRects() const { return m_yTickRects; }
    const QVector<QRectF> &xTickRects() const { return m_xTickRects; }
    // Drawing a long line as its columns' first, lowest, highest and last points keeps the
    // picture and the paint time bounded; tests switch it off to compare.
    static void setColumnThinning(bool on);

    // The summaries' readers may be called from several threads at once: the lines of a view
    // are then worked out side by side.
    void setConcurrentLineReads(bool on) { m_concurrentReads = on; }

    // The last paint left out lines whose samples were still coming (see PlotSummary::Reader):
    // their owner repaints when they come.
    bool linesComing() const { return m_linesComing; }
    // The point marks (discs) the last paint of the lines drew.
    qint64 marksDrawn() const { return m_marksDrawn; }

signals:
    // A summarized line's samples could not be read again, or were not those summed up: what
    // was drawn of it is not the line.
    void samplesUnreadable();

public slots:
    void calculateExtremums();
    void updatePlot();

protected slots:
    void calculateLineExtremums(int line);
    void actionTriggered(QAction *action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the layer of the dense lines lies: its pixels are device pixels (ratio of them a
    // widget pixel) from origin, the plot area's top-left pixel; usable only where the painter
    // neither turns nor shears.
    struct LayerPlace
    {
        bool usable = false;
        double ratio = 1;
        QPoint origin;
        QSize size;
    };
    // What shapes the layer of the dense lines: where it lies, the mapping, the way of drawing
    // and every line's look and samples. Valid only while every line shown is a summary, whose
    // samples never change; then a layer painted whole is kept and shown again as long as the
    // key stays the same (a repaint, a rubber-band step).
    struct LayerKey
    {
        bool valid = false;
        std::vector<double> numbers;
        std::vector<std::weak_ptr<const PlotSummary>> summaries;
        bool sameAs(const LayerKey &o) const;
        // Only the view moved since last (the same scales, place, look and lines): by how many
        // device pixels, pixel of them a plot unit.
        bool movedFrom(const LayerKey &last, double pixel, QPointF &moved) const;
    };
    LayerKey layerKey(const LayerPlace &layer) const;
    QPointF plotPosition(const QPointF &widgetPos) const;
    LayerPlace layerPlace(const QPainter &p) const;
    // marks, when given: the indexes of the points whose discs show (see PlotMarkSieve), in order.
    void drawLine(QPainter &p, int index, const VistrelPlotLine &line, const PlotPoints &pts, const LayerPlace &layer,
                  const std::vector<qint64> *marks = nullptr) const;
    // The discs of the points marks names of line index, laid down as pictures of a disc drawn
    // once: over the line's kept discs where it has them.
    void drawMarks(QPainter &p, int index, const VistrelPlotLine &line, const PlotPoints &pts,
                   const std::vector<qint64> &marks, const LayerPlace &layer) const;
    // The points of each of the lines whose discs are drawn (m_marks, by line index): those
    // added since the last paint where every line's discs are kept and only points came since,
    // else those that show, sieved from the last line drawn back to the first. False where the
    // plot draws no discs or cannot sieve them.
    bool sieveMarks(const std::vector<std::pair<int, const PlotPoints *>> &lines, const LayerPlace &layer) const;
    // The discs of the lines drawn point by point, each line's in a picture of its own over the
    // area, kept between paints: a live position plot takes a point a line a second for hours,
    // and each paint draws the new discs over the kept ones instead of every one again. They
    // stand while the place, the mapping, the lines drawn and their looks stay (numbers) and
    // each line's points are the same store, only added to.
    struct KeptMarks
    {
        std::vector<double> numbers;
        struct Line
        {
            int index = -1;
            quint64 storage = 0;
            qint64 first = 0, end = 0;
            QImage image;
            QRect painted;
        };
        std::vector<Line> lines;
    };
    // What a summarized line draws: its column runs, or its samples read again (few in view,
    // or a way of drawing that needs each); nothing while its samples are coming.
    struct SummaryPlan
    {
        enum Kind { None, Runs, Samples } kind = None;
        PlotColumnPath path;
        PlotPoints points;
        bool coming = false;
    };
    // Works out what a summarized line draws, in the layer's columns from to to (to -1: all of
    // them; the plan's path then starts at column from); touches nothing of the plot but the
    // line's summary.
    void planSummaryLine(const VistrelPlotLine &line, const LayerPlace &layer, SummaryPlan &plan, int from = 0,
                         int to = -1) const;
    // The column runs of the lines (by line index) kept from the last paint that drew every line
    // by them, and what shaped them.
    struct KeptPaths
    {
        LayerKey key;
        std::vector<PlotColumnPath> lines;
    };
    // The plan of a line whose kept path moves by whole device pixels, dx right and dy down: the
    // path moved, and the columns the move brings in worked out; false when they cannot be.
    bool movedPlan(const VistrelPlotLine &line, const LayerPlace &layer, const PlotColumnPath &kept, int dx, int dy,
                   SummaryPlan &plan) const;
    // Every visible line, those of summaries worked out first (side by side where allowed).
    void drawLines(QPainter &p, const LayerPlace &layer, const LayerKey &key) const;
    // Lays the layer over the area and clears it, or keeps it for the next paint.
    void drawLayer(QPainter &p, const LayerPlace &layer, bool keep = false) const;
    // While lines are coming after a pan: the last whole picture of them, moved with the view.
    void drawLastWhole(QPainter &p, const LayerPlace &layer, const LayerKey &key) const;
    const QImage &frameImage() const;
    void addConfigurableData(double x, const P_Data &data, const PParam &dataParams, quint8 format,
                             PKernel *kernel);
    void rebuildCurves(const QVector<PlotLineSpec> &curves);

    // Mutable for the extremes a point left stale, worked out when first read.
    mutable VistrelPlotModel m_model;
    double m_scale = 0;
    QMenu *m_menu;
    VistrelPlotLegend *m_legend;
    QTimer m_timer;
    int m_updateMode = UpdateEachPoint;
    int m_drawingMode = DrawSegments;
    QColor m_background = Qt::gray;
    QColor m_foreground = Qt::yellow;
    QString m_xTitle, m_yTitle, m_placeholder, m_notice;
    QRectF m_rubberBand;
    // Where the mouse button went down, in widget pixels.
    QPointF m_pressPosition;
    bool m_zooming = false;
    bool m_panning = false;
    bool m_intermediateX = false;
    quint8 m_xPrecision = 1;
    QVector<bool> m_savedVisibilities;
    // The content the configurable-packet curves were built for; cleared with the lines.
    QByteArray m_uddCurvesKey;
    QByteArray m_vapkCurvesKey;
    bool m_curvesKeepPoints = false;
    bool m_concurrentReads = false;
    // The line each configurable-packet curve feeds, where the curves kept their points
    // through a change; empty: curve k is line k.
    QVector<int> m_curveLines;
    quint64 m_curvesVersion = 0;
    mutable QImage m_frame;
    mutable PlotColumnRaster m_layer;
    mutable LayerKey m_keptLayer;
    mutable KeptPaths m_keptPaths;
    // A line was drawn by the painter in the paint in hand, not into the layer.
    mutable bool m_painterDrew = false;
    mutable bool m_linesComing = false;
    mutable PlotMarkSieve m_sieve;
    mutable std::vector<std::vector<qint64>> m_marks;
    mutable KeptMarks m_keptMarks;
    // A line's disc drawn once for each eighth of a pixel its centre may lie at, as the painter
    // draws it; kept while the line's look and the plot's scale stay, since a live plot lays
    // down a few of them a paint.
    struct DiscPictures
    {
        static constexpr int kSteps = 8;
        double radius = 0, pen = 0;
        QRgb colour = 0;
        // Each picture is side pixels square, the disc's centre half pixels in from its corner.
        int half = 0, side = 0;
        std::vector<QImage> sprites;
        // Of each row of each picture, the first and the end of the pixels the disc tints, and
        // of those it hides whole (copied, not blended).
        struct Tinted
        {
            int first, end, solidFirst, solidEnd;
        };
        std::vector<Tinted> tinted;
    };
    mutable std::vector<DiscPictures> m_discPictures;
    const DiscPictures &discPictures(const VistrelPlotLine &line, const LayerPlace &layer) const;
    // The discs of a line whose discs are not kept, laid over the area in one go; clear between
    // paints.
    mutable QImage m_marksImage;
    mutable qint64 m_marksDrawn = 0;
    mutable QImage m_lastWhole;
    mutable QRect m_lastWholePainted;
    mutable LayerKey m_lastWholeKey;
    mutable QColor m_frameBackground;
    mutable double m_frameScale = 0;
    mutable QSizeF m_frameArea;
    QVector<QRectF> m_yTickRects;
    QVector<QRectF> m_xTickRects;
};
