#pragma once

#include <QObject>
#include <cstddef>

#include "common/point.h"
#include "common/pointhistory.h"

namespace nubric {

// The numbers the board printed, kept as far as room goes, announcing every
// change to whoever looks at them (the plot), so that nobody polls them.
class BoardPoints final : public QObject {
    Q_OBJECT

public:
    explicit BoardPoints(std::size_t capacity = PointHistory::kDefaultCapacity, QObject* parent = nullptr);

    const PointHistory& history() const { return m_history; }

    // Keeps the point (see PointHistory::append) and announces it as kept.
    void append(const Point& point);
    // Forgets every point, and says so.
    void clear();
    // See PointHistory::setCapacity; says so when it changed.
    void setCapacity(std::size_t capacity);

signals:
    void appended(const nubric::Point& point);
    void cleared();
    void capacityChanged();

private:
    PointHistory m_history;
};

}  // namespace nubric
