#pragma once

#include <QWidget>

class VistrelPlot;

// The legend over the upper left of a plot: a table of mean, STD (and RMS) of each visible
// line, or a plain list of names. A click toggles its natural and its reduced size.
class VistrelPlotLegend : public QWidget
{
    Q_OBJECT
public:
    explicit VistrelPlotLegend(VistrelPlot *plot);

    void setStatisticsHidden(bool on) { m_statisticsHidden = on; }
    void setStatisticsVisible(bool on) { m_statisticsHidden = !on; }
    void setRmsVisible(bool on) { m_rmsVisible = on; }
    void setNamesVisible(bool on) { m_namesVisible = on; }
    void setReferenceWidth(int width);
    bool isNaturalSize() const { return m_naturalSize; }
    double legendScale() const { return m_scale; }
    void updateLayout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont legendFont(bool bold) const;

    VistrelPlot *m_plot;
    double m_scale = 1.0;
    bool m_naturalSize = true;
    int m_referenceWidth = 200;
    QPointF m_press;
    bool m_statisticsHidden = false;
    bool m_rmsVisible = false;
    bool m_namesVisible = true;
};
