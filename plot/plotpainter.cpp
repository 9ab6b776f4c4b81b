#include "plot/plotpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "plot/columnreduction.h"

namespace nubric {

namespace {

// Room around the curve for the numbers of the axes, in pixels.
constexpr double kLeftMargin = 70;
constexpr double kRightMargin = 16;
constexpr double kTopMargin = 12;
constexpr double kBottomMargin = 34;
constexpr int kFontPixels = 11;
constexpr int kMaxTicks = 8;
// Points are drawn as dots when there are this many pixels per point or more.
constexpr double kPixelsPerDot = 5;
constexpr double kDotRadius = 2;
constexpr double kCurveWidth = 1;
// How far the mouse reaches for the nearest point, in pixels.
constexpr double kHoverReach = 12;
// Far points are pulled this near, so that the rasterizer never sees huge coordinates.
constexpr double kFarPixels = 1e5;

const QColor kGround(Qt::white);
const QColor kGrid(226, 226, 226);
const QColor kFrame(96, 96, 96);
const QColor kText(32, 32, 32);

// A step of 1, 2 or 5 times a power of ten that cuts span into at most maxTicks pieces.
double tickStep(double span, int maxTicks)
{
    const double rough = span / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= rough)
            return power * factor;
    return power * 10;
}

QString tickText(double value, double step)
{
    if (std::abs(value) < step / 2)
        value = 0;  // no "-0" nor "1e-17" at the origin
    if (std::abs(value) >= 1e7 || step < 1e-6)
        return QString::number(value, 'g', 6);
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step))));
    return QString::number(value, 'f', decimals);
}

// Calls draw(value) for each tick in [from, to].
template <class Draw>
void forEachTick(double from, double to, Draw draw)
{
    const double step = tickStep(to - from, kMaxTicks);
    if (!std::isfinite(step) || step <= 0)
        return;
    const double first = std::ceil(from / step) * step;
    for (int k = 0; k <= kMaxTicks * 3; ++k) {
        const double value = first + k * step;
        if (value > to + step * 1e-9)
            break;
        draw(value, step);
    }
}

QPointF pulledIn(const PlotMapping& m, double x, double y)
{
    const auto pull = [](double v, double low, double high) {
        if (std::isnan(v))
            return low;
        return std::clamp(v, low - kFarPixels, high + kFarPixels);
    };
    return {pull(x, m.left, m.left + m.width), pull(y, m.top, m.top + m.height)};
}

void paintGrid(QPainter& painter, const PlotMapping& m, const QRectF& inner)
{
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(kGrid, 0));
    forEachTick(m.time.from, m.time.to, [&](double t, double) {
        const double x = m.x(t);
        painter.drawLine(QPointF(x, inner.top()), QPointF(x, inner.bottom()));
    });
    forEachTick(m.values.low, m.values.high, [&](double v, double) {
        const double y = m.y(v);
        painter.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
    });

    painter.setPen(kText);
    forEachTick(m.time.from, m.time.to, [&](double t, double step) {
        const QString text = tickText(t, step);
        const double x = m.x(t);
        const QRectF box(x - 50, inner.bottom() + 3, 100, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    });
    forEachTick(m.values.low, m.values.high, [&](double v, double step) {
        const QString text = tickText(v, step);
        const double y = m.y(v);
        const QRectF box(0, y - metrics.height() / 2, inner.left() - 5, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    });
    const QRectF title(inner.left(), inner.bottom() + 3 + metrics.height(), inner.width(), metrics.height());
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("time (s)"));
}

void paintCurve(QPainter& painter, const PlotMapping& m, const PointHistory& points,
                const ColumnReduction& reduction)
{
    const QColor curve = QColor::fromRgba(kCurveColour);
    painter.setPen(QPen(curve, kCurveWidth));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // One line for each stretch of a session: none joins two.
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(reduction.columns.size() * 4 + 2));
    const auto draw = [&] {
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    // Points i - 1 and i, one each side of a border of the view, lie on one line.
    const auto sameSession = [&](std::size_t i) { return points[i - 1].session == points[i].session; };

    // The neighbours outside the view carry the line to the edges.
    if (reduction.begin > 0 && reduction.begin < points.size()) {
        const Point& before = points[reduction.begin - 1];
        line << pulledIn(m, m.x(before.time), m.y(before.value));
        if (!sameSession(reduction.begin))
            draw();
    }
    for (std::size_t c = 0; c < reduction.columns.size(); ++c) {
        const Column& column = reduction.columns[c];
        if (c > 0 && !column.joined)
            draw();
        const double x = m.left + static_cast<double>(column.x) + 0.5;
        line << pulledIn(m, x, m.y(column.first));
        if (column.low != column.high) {
            line << pulledIn(m, x, m.y(column.low));
            line << pulledIn(m, x, m.y(column.high));
        }
        line << pulledIn(m, x, m.y(column.last));
    }
    if (reduction.end < points.size() && reduction.end > 0) {
        if (!sameSession(reduction.end))
            draw();
        const Point& after = points[reduction.end];
        line << pulledIn(m, m.x(after.time), m.y(after.value));
    }
    draw();

    const std::size_t shown = reduction.end - reduction.begin;
    if (shown > 0 && m.width / static_cast<double>(shown) >= kPixelsPerDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(curve);
        for (std::size_t i = reduction.begin; i < reduction.end; ++i)
            painter.drawEllipse(pulledIn(m, m.x(points[i].time), m.y(points[i].value)), kDotRadius,
                                kDotRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void paintHovered(QPainter& painter, const PlotMapping& m, const QRectF& inner, const Point& point)
{
    const QPointF at(m.x(point.time), m.y(point.value));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QString text = QStringLiteral("%1 s   %2")
                             .arg(QString::number(point.time, 'f', 3), QString::number(point.value, 'g', 15));
    const QFontMetricsF metrics(painter.font());
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    box.moveBottomLeft(at + QPointF(8, -8));
    // Kept inside the plot, flipped to the other side of the point near an edge.
    if (box.right() > inner.right())
        box.moveRight(at.x() - 8);
    if (box.top() < inner.top())
        box.moveTop(at.y() + 8);
    painter.setPen(kFrame);
    painter.setBrush(QColor(255, 255, 225));
    painter.drawRect(box);
    painter.setPen(kText);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

PlotMapping paintPlot(QPainter& painter, const QRectF& area, const PointHistory& points,
                      const PlotViewport& viewport, std::optional<QPointF> mouse)
{
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    painter.setFont(font);
    painter.fillRect(area, kGround);

    const QRectF inner = area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
    const int width = std::max(1, static_cast<int>(std::floor(inner.width())));
    PlotMapping mapping;
    mapping.time = viewport.timeRange(points);
    const ColumnReduction reduction = reduceColumns(points, mapping.time, width);
    mapping.values = viewport.valueRange(reduction.extent);
    mapping.left = inner.left();
    mapping.top = inner.top();
    mapping.width = width;
    mapping.height = std::max(1.0, inner.height());

    paintGrid(painter, mapping, inner);
    painter.save();
    painter.setClipRect(inner);
    paintCurve(painter, mapping, points, reduction);
    if (mouse && inner.contains(*mouse)) {
        if (const auto nearest = nearestPoint(points, mapping, mouse->x(), mouse->y(), kHoverReach))
            paintHovered(painter, mapping, inner, points[*nearest]);
    }
    painter.restore();
    painter.setPen(QPen(kFrame, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
    painter.restore();
    return mapping;
}

}  // namespace nubric
