/*
 * Decides which time and value ranges the plot shows, with no knowledge of widgets. Time has two
 * modes: following, where timeRange rebuilds the range on each call from the newest point and
 * m_span (none meaning all of allTime), and fixed, where m_fixed is returned as it is. zoom and
 * pan read the current range through timeRange and store the result back in the mode that applies;
 * pan always switches to fixed. New fixed ranges from zoom and pan pass through clampedSpan and
 * within, which keep them between kMinSpan and kMaxSpan wide and inside allTime. The value range
 * is either typed or widened from the extent the painter passes in.
 */
#include "plot/plotviewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nubric {

namespace {

// A lone point, or points all at one time, still get a stretch around them.
constexpr double kLonePointSpan = 1;
// Room above and below the points, as a share of their range.
constexpr double kValueMargin = 0.05;
// A quarter of the largest double: wide enough for any value, while its span of half the maximum
// stays finite.
constexpr double kHuge = std::numeric_limits<double>::max() / 4;

bool finite(double x)
{
    return std::isfinite(x);
}

}  // namespace

TimeRange PlotViewport::clampedSpan(TimeRange range)
{
    // For example, a span of 0.0002 s becomes 0.001 s around the same middle.
    const double span = std::clamp(range.span(), kMinSpan, kMaxSpan);
    // An infinite or NaN end gives kEmptyTime instead of a range built from it.
    if (!finite(range.from) || !finite(range.to))
        return kEmptyTime;
    if (range.span() == span)
        return range;
    // Each end is halved before adding, so ends near the largest doubles do not overflow the sum.
    const double middle = range.from / 2 + range.to / 2;
    return {middle - span / 2, middle + span / 2};
}

TimeRange PlotViewport::within(TimeRange range, TimeRange all)
{
    // A range at least as wide as all becomes all; otherwise it slides, keeping its width, until
    // it fits: 8–12 within 0–10 becomes 6–10.
    if (range.span() >= all.span())
        return all;
    if (range.from < all.from)
        return {all.from, all.from + range.span()};
    if (range.to > all.to)
        return {all.to - range.span(), all.to};
    return range;
}

TimeRange PlotViewport::allTime(const PointHistory& points)
{
    if (points.empty())
        return kEmptyTime;
    const double newest = points.newest().time;
    const double oldest = points[0].time;
    // Points closer together than kMinSpan, a single point included, get one second ending at the
    // newest: a lone point at 5 s shows 4–5.
    if (newest - oldest < kMinSpan)
        return clampedSpan({newest - kLonePointSpan, newest});
    return clampedSpan({oldest, newest});
}

TimeRange PlotViewport::timeRange(const PointHistory& points) const
{
    if (!m_follow)
        return m_fixed;
    const TimeRange all = allTime(points);
    if (!m_span || points.empty())
        return all;
    const double newest = points.newest().time;
    // Shows m_span seconds ending at the newest point, but never more than the history holds:
    // m_span 30 with 20 s of points shows those 20 s.
    return {newest - std::min(*m_span, all.span()), newest};
}

void PlotViewport::setFollowing(bool on, const PointHistory& points)
{
    if (on == m_follow)
        return;
    if (on) {
        // Turning follow on keeps the width now shown; turning it off freezes the range of this
        // moment, so the plot does not jump either way.
        m_span = m_fixed.span();
    } else {
        m_fixed = timeRange(points);
    }
    m_follow = on;
}

void PlotViewport::showAll()
{
    m_follow = true;
    m_span.reset();
}

void PlotViewport::zoom(double factor, double anchor, const PointHistory& points)
{
    if (!finite(factor) || factor <= 0)
        return;
    const TimeRange now = timeRange(points);
    const TimeRange all = allTime(points);
    // The new span stays between kMinSpan and all of history: 10 s shown with factor 0.8 gives 8
    // s.
    const double span = std::clamp(now.span() * factor, kMinSpan, std::max(kMinSpan, all.span()));
    if (m_follow) {
        // While following, the right edge stays at the newest point, so the anchor is not used.
        m_span = span;
        return;
    }
    if (!finite(anchor))
        anchor = now.from / 2 + now.to / 2;
    // share is the anchor's place across the range, kept after the zoom: anchor 25 in 20–30 gives
    // 0.5, so an 8 s span becomes 21–29.
    const double share = std::clamp((anchor - now.from) / now.span(), 0.0, 1.0);
    const double from = anchor - share * span;
    m_fixed = within(clampedSpan({from, from + span}), all);
}

void PlotViewport::pan(double seconds, const PointHistory& points)
{
    if (!finite(seconds))
        return;
    const TimeRange now = timeRange(points);
    // Any pan leaves follow mode, even one of zero seconds.
    m_follow = false;
    m_fixed = within(clampedSpan({now.from + seconds, now.to + seconds}), allTime(points));
}

bool PlotViewport::setFixedValues(ValueRange range)
{
    if (!finite(range.low) || !finite(range.high) || !(range.low < range.high))
        return false;
    m_fixedValues = range;
    return true;
}

ValueRange PlotViewport::valueRange(std::optional<ValueRange> extent) const
{
    if (m_fixedValues)
        return *m_fixedValues;
    if (!extent)
        return {0, 1};
    double low = extent->low;
    double high = extent->high;
    // A lone value 200 gets a band of 10 each side, 190–210; a value of 3 gets the unit minimum,
    // 2–4.
    if (!(high - low > 0)) {
        // One value only: a band around it, a unit wide for small numbers.
        const double half = std::max(1.0, std::abs(low) * kValueMargin);
        low -= half;
        high += half;
    } else {
        // Values 0–100 get 5 on each side, -5–105, and the zero floor below then lifts -5 to 0.
        const double margin = (high - low) * kValueMargin;
        low -= margin;
        high += margin;
    }
    // A board prints no negative numbers: the axis need not dip below zero for a margin.
    if (extent->low >= 0 && low < 0)
        low = 0;
    // Near the largest doubles the margins overflow: the bare extent, or half of all there is.
    for (const ValueRange range : {ValueRange{low, high}, *extent, ValueRange{-kHuge, kHuge}})
        if (finite(range.low) && finite(range.high) && finite(range.span()) && range.span() > 0)
            return range;
    return {-kHuge, kHuge};
}

}  // namespace nubric
