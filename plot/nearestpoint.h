#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "common/pointhistory.h"
#include "plot/plotviewport.h"

namespace nubric {

// Where the plot's points land: a rectangle of width x height pixels showing
// the given time and value ranges, time to the right and values upwards.
struct PlotMapping {
    TimeRange time;
    ValueRange values;
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    double x(double seconds) const { return left + (seconds - time.from) / time.span() * width; }
    double y(double value) const { return top + height - (value - values.low) / values.span() * height; }
    double timeAt(double px) const { return time.from + (px - left) / width * time.span(); }
};

// The point nearest on screen to the pixel (px, py), among those within
// reach pixels to its left or right (and taken, when take is given); none
// when there is none.
std::optional<std::size_t> nearestPoint(const PointHistory& points, const PlotMapping& mapping, double px,
                                        double py, double reach,
                                        const std::function<bool(const Point&)>& take = {});

}  // namespace nubric
