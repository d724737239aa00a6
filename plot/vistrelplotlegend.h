#pragma once

#include <QHash>
#include <QRectF>
#include <QVector>
#include <QWidget>

class QFontMetricsF;
class VistrelPlot;

// The legend over the upper left of a plot: a table of mean, STD (and RMS) of each visible
// line, or a plain list of names. A click toggles its natural and its reduced size.
class VistrelPlotLegend : public QWidget
{
    Q_OBJECT
public:
    // One painted text and the rectangle it is drawn in.
    struct Text
    {
        QString text;
        QRectF rect;
        bool bold = false;
        Qt::Alignment align;
    };

    explicit VistrelPlotLegend(VistrelPlot *plot);

    void setStatisticsHidden(bool on) { m_statisticsHidden = on; }
    void setStatisticsVisible(bool on) { m_statisticsHidden = !on; }
    void setRmsVisible(bool on) { m_rmsVisible = on; }
    void setNamesVisible(bool on) { m_namesVisible = on; }
    void setReferenceWidth(int width);
    bool isNaturalSize() const { return m_naturalSize; }
    double legendScale() const { return m_scale; }
    // Lays the legend out for the plot's present lines and statistics, and fits its size to it.
    void updateLayout();
    // The texts as painted, in widget pixels.
    QVector<Text> texts() const;

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The legend on its own canvas, before the scales: texts, colour samples and size.
    struct Layout
    {
        QVector<Text> texts;
        QVector<QPair<QLineF, QColor>> samples;
        QSizeF size;
    };

    QFont legendFont(bool bold) const;
    Layout layout() const;
    // The text's width in the bold or the normal legend font, measured once while the fonts stay.
    double textWidth(const QFontMetricsF &metrics, bool bold, const QString &text) const;
    double canvasScale() const;

    VistrelPlot *m_plot;
    // A live plot lays its legend out at every replot, mostly with the texts it had, and
    // shaping a text costs far more than looking its width up: the widths measured, by text,
    // in the normal and the bold font of the key (font and resolution) they were measured in.
    mutable QHash<QString, double> m_widths[2];
    mutable QString m_widthsKey;
    // The last layout, painted until the next, and its canvas-to-pixel factor.
    Layout m_layout;
    double m_factor = 1.0;
    double m_scale = 1.0;
    bool m_naturalSize = true;
    int m_referenceWidth = 200;
    QPointF m_press;
    bool m_statisticsHidden = false;
    bool m_rmsVisible = false;
    bool m_namesVisible = true;
};
