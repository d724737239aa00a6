#include "plot/fontscaler.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPointer>

#include <cmath>

const std::array<int, FontScaler::kCount> FontScaler::kNominal = {10, 12, 14, 16, 18, 20, 26, 30, 34, 40, 46, 130};
const std::array<int, FontScaler::kCount> FontScaler::kPixelLimit = {16, 18, 22, 24, 27, 32, 40, 45, 50, 60, 68, 192};

namespace {
QPointer<FontScaler> g_instance;
// Narrower than this a face looks squeezed.
constexpr int kMinStretch = 85;
}

FontScaler *FontScaler::instance(QObject *parent, PKernel *kernel)
{
    if (!g_instance)
        g_instance = new FontScaler(parent, kernel);
    return g_instance;
}

FontScaler::FontScaler(QObject *parent, PKernel *, const Measure &measure)
    : QObject(parent), m_sizes(fit(measure ? measure : Measure(&FontScaler::screenMeasure)))
{
}

FontScaler::~FontScaler() = default;

int FontScaler::screenMeasure(int pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    return QFontMetrics(font).height();
}

std::array<int, FontScaler::kCount> FontScaler::fit(const Measure &measure)
{
    std::array<int, kCount> sizes{};
    for (int i = 0; i < kCount; ++i) {
        int size = kNominal[i];
        while (size > 1 && measure(size) > kPixelLimit[i])
            size = qMax(1, size - 2);
        sizes[i] = size;
    }
    return sizes;
}

QFont FontScaler::fitToWidth(const QFont &font, const QString &text, double width, const QPaintDevice *device)
{
    QFont f = font;
    const double need = QFontMetricsF(f, device).horizontalAdvance(text);
    if (need <= width || width <= 0)
        return f;
    // A few percent too wide, the text is set narrower and keeps its height beside its
    // neighbours; what a narrower face cannot take up is taken by a smaller size.
    f.setStretch(qMax(kMinStretch, int(std::floor(100.0 * width / need))));
    // Hinting keeps the width from following the size exactly: a few steps close in on it.
    for (int i = 0; i < 4; ++i) {
        const double now = QFontMetricsF(f, device).horizontalAdvance(text);
        if (now <= width || f.pointSizeF() <= 1)
            break;
        f.setPointSizeF(qMax(1.0, f.pointSizeF() * width / now * 0.98));
    }
    return f;
}

int FontScaler::size(int nominal) const
{
    for (int i = 0; i < kCount; ++i)
        if (kNominal[i] == nominal)
            return m_sizes[i];
    return nominal;
}
