/*
 * Looks only at the points whose times lie within reach pixels left or right of px, found by
 * turning those pixel offsets back into times. It returns the one with the smallest squared screen
 * distance; of equal distances the earliest wins, and take, when given, filters the candidates.
 */
#include "plot/nearestpoint.h"

#include <cmath>

namespace nubric {

std::optional<std::size_t> nearestPoint(const PointHistory& points, const PlotMapping& mapping, double px,
                                        double py, double reach, const std::function<bool(const Point&)>& take)
{
    const std::size_t begin = points.lowerBound(mapping.timeAt(px - reach));
    const std::size_t end = points.upperBound(mapping.timeAt(px + reach));
    std::optional<std::size_t> nearest;
    double best = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (take && !take(points[i]))
            continue;
        const double dx = mapping.x(points[i].time) - px;
        const double dy = mapping.y(points[i].value) - py;
        const double distance = dx * dx + dy * dy;
        if (!nearest || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

}  // namespace nubric
