#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "common/pointseries.h"

namespace nubric {

// How the series of the plot look: how many there are to draw, each one's
// name and whether it is shown, and whether two are drawn one against the
// other (XY) instead of over time. One series draws the plot as it always was,
// with no legend.
struct SeriesLook {
    int count = 1;
    std::array<QString, PointSeries::kMaxCount> names = defaultNames();
    std::array<bool, PointSeries::kMaxCount> shown = {true, true, true, true, true, true, true, true};
    // The second series over the first, while there are exactly two.
    bool xy = false;

    bool isShown(int series) const
    {
        return series >= 0 && series < count && series < PointSeries::kMaxCount && shown[static_cast<std::size_t>(series)];
    }
    // series must be below PointSeries::kMaxCount.
    const QString& name(int series) const { return names[static_cast<std::size_t>(series)]; }
    bool drawsXy() const { return xy && count == 2; }

    // "Value 1", "Value 2", ...
    static std::array<QString, PointSeries::kMaxCount> defaultNames();
};

// The colour of a series (0 the first, which is the one curve's colour when
// there is one), each at least 3:1 against the plot's white ground.
QColor seriesColour(int series);

}  // namespace nubric
