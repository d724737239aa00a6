#ifndef FONTSCALER_H
#define FONTSCALER_H

#include <QFont>
#include <QObject>

#include <array>
#include <functional>

class PKernel;
class QPaintDevice;

// One set of font sizes for every hand-painted view, fitted once to the screen: each nominal
// size is lowered in steps of 2 points until a line of "Arial" is no higher than its pixel limit.
class FontScaler : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCount = 12;
    static const std::array<int, kCount> kNominal;
    static const std::array<int, kCount> kPixelLimit;

    // The line height in pixels of "Arial" at a point size.
    using Measure = std::function<int(int pointSize)>;

    // The first call creates the process-wide instance with that parent; later calls return
    // it and ignore their arguments. The kernel is not used.
    static FontScaler *instance(QObject *parent = nullptr, PKernel *kernel = nullptr);

    FontScaler(QObject *parent, PKernel *kernel, const Measure &measure = Measure());
    ~FontScaler() override;

    // The fitted size of a nominal size of the table; any other size is returned as it is.
    int size(int nominal) const;

    // The fitted sizes for a measure. The size never drops below 1 point, where fonts no
    // longer shrink.
    static std::array<int, kCount> fit(const Measure &measure);
    static int screenMeasure(int pointSize);

    // The font for a text that must fit a width (measured on the device): the font itself, or,
    // where the text would be wider, the font set just small enough.
    static QFont fitToWidth(const QFont &font, const QString &text, double width, const QPaintDevice *device);

private:
    std::array<int, kCount> m_sizes;
};

#endif
