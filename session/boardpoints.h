#pragma once

#include <QObject>
#include <algorithm>
#include <cstddef>

#include "common/point.h"
#include "common/pointhistory.h"
#include "common/pointseries.h"

namespace nubric {

// The numbers the board printed, kept as far as room goes, each dealt to its
// series as it comes, announcing every change to whoever looks at them (the
// plot), so that nobody polls them.
class BoardPoints final : public QObject {
    Q_OBJECT

public:
    explicit BoardPoints(std::size_t capacity = PointHistory::kDefaultCapacity, QObject* parent = nullptr);

    const PointHistory& history() const { return m_history; }

    // Keeps the point (see PointHistory::append) in the series it falls to
    // (see PointSeries; its own series is ignored) and announces it as kept.
    void append(const Point& point);
    // Forgets every point, and says so.
    void clear();
    // See PointHistory::setCapacity; says so when it changed.
    void setCapacity(std::size_t capacity);

    // How the numbers are dealt to series from now on (see PointSeries).
    PointSeries& series() { return m_series; }
    const PointSeries& series() const { return m_series; }
    // The series there are to show: the count, or more while points of a
    // wider count are kept (since the last clear).
    int seriesShown() const { return std::max(m_series.count(), m_widest); }

signals:
    void appended(const nubric::Point& point);
    void cleared();
    void capacityChanged();

private:
    PointHistory m_history;
    PointSeries m_series;
    int m_widest = 1;
};

}  // namespace nubric
