#include "plot/fontscaler.h"

#include <QFont>
#include <QFontMetrics>
#include <QPointer>

const std::array<int, FontScaler::kCount> FontScaler::kNominal = {10, 12, 14, 16, 18, 20, 26, 30, 34, 40, 46, 130};
const std::array<int, FontScaler::kCount> FontScaler::kPixelLimit = {16, 18, 22, 24, 27, 32, 40, 45, 50, 60, 68, 192};

namespace {
QPointer<FontScaler> g_instance;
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

int FontScaler::size(int nominal) const
{
    for (int i = 0; i < kCount; ++i)
        if (kNominal[i] == nominal)
            return m_sizes[i];
    return nominal;
}
