#pragma once

#include <algorithm>
#include <optional>

#include "common/pointhistory.h"

namespace nubric {

// A stretch of time on the plot's horizontal axis, in seconds; from < to.
struct TimeRange {
    double from = 0;
    double to = 1;
    double span() const { return to - from; }
};

// A stretch of values on the plot's vertical axis; low < high.
struct ValueRange {
    double low = 0;
    double high = 1;
    double span() const { return high - low; }
};

// Widens range to take in by, or makes it by when there is none yet.
inline void widen(std::optional<ValueRange>& range, ValueRange by)
{
    range = range ? ValueRange{std::min(range->low, by.low), std::max(range->high, by.high)} : by;
}

// What part of the history the plot shows: in time, the whole history, the
// newest stretch of a chosen length ("follow"), or a stretch the user zoomed
// and panned to; in value, a range found from the points shown or one the
// user typed. The rules of zoom, pan and follow live here, free of widgets.
class PlotViewport {
public:
    static constexpr double kMinSpan = 0.001;  // one millisecond
    static constexpr double kMaxSpan = 1e7;    // about four months
    // Shown before the first point arrives.
    static constexpr TimeRange kEmptyTime{0, 10};

    // The time shown for these points.
    TimeRange timeRange(const PointHistory& points) const;
    // The widest stretch there is to see, as Show all shows it: from the
    // oldest point to the newest, a second up to a lone one, or kEmptyTime
    // without points. Zoom and pan stay within it.
    static TimeRange allTime(const PointHistory& points);

    bool following() const { return m_follow; }
    // On: the newest point stays at the right edge, the span kept. Off: the
    // stretch shown now stays where it is.
    void setFollowing(bool on, const PointHistory& points);
    // The whole history, following the newest point.
    void showAll();
    bool showingAll() const { return m_follow && !m_span; }

    // Scales the span shown by factor (below 1 zooms in) around the time at
    // anchor, or at the right edge while following; no wider than allTime.
    void zoom(double factor, double anchor, const PointHistory& points);
    // Moves the stretch shown by seconds (positive: later), up to the ends
    // of allTime; stops following.
    void pan(double seconds, const PointHistory& points);

    bool autoValues() const { return !m_fixedValues; }
    void setAutoValues() { m_fixedValues.reset(); }
    // False, with the range unchanged, unless low < high, both finite.
    bool setFixedValues(ValueRange range);
    // The value range shown, given the lowest and highest value of the
    // points in view (none: nullopt).
    ValueRange valueRange(std::optional<ValueRange> extent) const;

private:
    static TimeRange clampedSpan(TimeRange range);
    // The range moved (or narrowed) to lie within all.
    static TimeRange within(TimeRange range, TimeRange all);

    bool m_follow = true;
    // While following: none is the whole history; shown no wider than it.
    std::optional<double> m_span;
    TimeRange m_fixed = kEmptyTime;  // while not following
    std::optional<ValueRange> m_fixedValues;
};

}  // namespace nubric
