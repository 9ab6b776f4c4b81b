/*
 * Rates how well text stands out in a grabbed picture: groundOf takes the commonest pixel colour
 * of an area as its ground, and textContrast compares every pixel of the area with that ground
 * through contrastRatio, which rests on relativeLuminance. The highest ratio found is the text's
 * contrast.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nubric::test {

double relativeLuminance(const QColor& colour)
{
    // Turns a channel in 0..1 into linear light: a straight piece near black, the 2.4 power curve
    // above the 0.04045 threshold.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor groundOf(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    // Clipping keeps pixel() inside the image; an area wholly outside leaves the map empty.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // A tie goes to the smallest QRgb, the first maximum in the map's order; with no pixels an
    // invalid QColor comes back.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

double textContrast(const QImage& image, const QRect& area)
{
    const QColor ground = groundOf(image, area);
    // Starting at 1, the ratio of a colour with itself, an area of only ground, or an empty one,
    // gives 1.
    double best = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrastRatio(ground, QColor::fromRgb(image.pixel(x, y))));
    }
    return best;
}

}  // namespace nubric::test
