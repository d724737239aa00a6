#ifndef TEXTRECORDER_H
#define TEXTRECORDER_H

// A paint device that keeps the texts painted on it, each with where its baseline starts on
// the device (the painter's transform applied), its pen colour and font: a hand-painted view
// is then checked by what it writes where, without reading glyphs from pixels.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QTextItem>
#include <QTransform>

#include <memory>

struct RecordedText
{
    QString text;
    QPointF at;      // on the device
    QPointF local;   // as the painter was given it
    QColor colour;
    QFont font;
    qreal rotation = 0; // degrees of the painter's transform at the time
};

class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // The defaults of these two call each other; shapes are not recorded.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        RecordedText t;
        t.text = item.text();
        t.local = p;
        t.at = m_transform.map(p);
        t.colour = m_pen.color();
        t.font = item.font();
        const QPointF x = m_transform.map(QPointF(1, 0)) - m_transform.map(QPointF(0, 0));
        t.rotation = qRadiansToDegrees(std::atan2(x.y(), x.x()));
        texts.append(t);
    }
    Type type() const override { return QPaintEngine::User; }

    QList<RecordedText> texts;

private:
    QTransform m_transform;
    QPen m_pen;
};

class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QSize &size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<RecordedText> &texts() const { return m_engine.texts; }
    void clear() { m_engine.texts.clear(); }
    // The first text of that content, or null.
    const RecordedText *find(const QString &text) const
    {
        for (const RecordedText &t : m_engine.texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    QStringList allTexts() const
    {
        QStringList out;
        for (const RecordedText &t : m_engine.texts)
            out << t.text;
        return out;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

#endif // TEXTRECORDER_H
