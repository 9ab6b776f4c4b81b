#include "plot/serieslook.h"

#include "plot/plotpainter.h"

namespace nubric {

std::array<QString, PointSeries::kMaxCount> SeriesLook::defaultNames()
{
    std::array<QString, PointSeries::kMaxCount> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = QStringLiteral("Value %1").arg(i + 1);
    return names;
}

QColor seriesColour(int series)
{
    // Told apart by hue, and dark enough to read as thin lines on white.
    static constexpr std::array<QRgb, PointSeries::kMaxCount> kColours = {
        kCurveColour, 0xFFC8501E, 0xFF24803A, 0xFFB0233A, 0xFF7B4FB8, 0xFF8C5A2B, 0xFFC0368C, 0xFF217F86,
    };
    return QColor::fromRgba(kColours[static_cast<std::size_t>(series) % kColours.size()]);
}

}  // namespace nubric
