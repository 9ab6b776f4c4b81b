/*
 * Paints the plot. paintPlot fills the area, insets the margins, and then either draws series 1
 * against series 0 through paintXy or draws the series over time. For the time plot it reduces the
 * points in view to pixel columns and fits the value range to the shown series. It then draws the
 * grid and labels, the clipped curves, a label for the point nearest the mouse, the legend and the
 * frame. Coordinates for curves and dots go through pulledIn, so far or NaN values land within
 * kFarPixels of the plot. The returned PlotMapping lets the caller turn mouse positions back into
 * times and values.
 */
#include "plot/plotpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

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
    // A span of 37 with 8 ticks gives rough 4.625 and power 1, so factor 5 gives a step of 5. A
    // zero span gives 0 and a negative or NaN span gives NaN; forEachTick rejects both.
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
    // Huge values or tiny steps switch to six significant digits. Otherwise the decimals follow
    // the step: a step of 0.05 gives floor(log10) = -2 and so two decimals, and a step of 5 gives
    // none.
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
    // The first tick is the lowest multiple of step at or above from. The loop stops past to, with
    // a billionth of a step of tolerance against rounding, and after 25 ticks at most.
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
    // NaN goes to the low edge, and other values, infinities included, are clamped to within
    // kFarPixels of the plot.
    const auto pull = [](double v, double low, double high) {
        if (std::isnan(v))
            return low;
        return std::clamp(v, low - kFarPixels, high + kFarPixels);
    };
    return {pull(x, m.left, m.left + m.width), pull(y, m.top, m.top + m.height)};
}

void paintGrid(QPainter& painter, const PlotMapping& m, const QRectF& inner,
               const QString& xTitle = QStringLiteral("time (s)"))
{
    const QFontMetricsF metrics(painter.font());
    // A pen width of 0 draws one-pixel lines whatever the painter's transform.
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
        // Time labels are centred in a 100-pixel box under each vertical line. Value labels are
        // right-aligned in the left margin, ending 5 pixels before the inner rectangle.
        const QRectF box(x - 50, inner.bottom() + 3, 100, metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    });
    forEachTick(m.values.low, m.values.high, [&](double v, double step) {
        const QString text = tickText(v, step);
        const double y = m.y(v);
        const QRectF box(0, y - metrics.height() / 2, inner.left() - 5, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    });
    // The axis title takes the row below the time labels.
    const QRectF title(inner.left(), inner.bottom() + 3 + metrics.height(), inner.width(), metrics.height());
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, xTitle);
}

// The nearest index from `from` stepping by step (+1 or -1) whose point is
// of series (any when none), looking a few steps only: the points of one
// series follow each other at most the count apart. None when out of range.
std::optional<std::size_t> seriesPoint(const PointHistory& points, std::size_t from, int step,
                                       std::optional<int> series, std::size_t limit)
{
    // Each look counts against limit, so a limit of 0 looks at nothing. Stepping down from index 0
    // stops instead of wrapping the unsigned index, and a start at or past the end finds nothing.
    std::size_t i = from;
    for (std::size_t k = 0; k < limit && i < points.size(); ++k) {
        if (!series || points[i].series == *series)
            return i;
        if (step < 0 && i == 0)
            break;
        i = step < 0 ? i - 1 : i + 1;
    }
    return std::nullopt;
}

void paintCurve(QPainter& painter, const PlotMapping& m, const PointHistory& points,
                const ColumnReduction& reduction, const QColor& curve, std::optional<int> series = std::nullopt)
{
    painter.setPen(QPen(curve, kCurveWidth));
    painter.setRenderHint(QPainter::Antialiasing, true);
    // One line for each stretch of a session: none joins two.
    QPolygonF line;
    // Each column adds up to four vertices, and one neighbour outside the view may be added on
    // each side.
    line.reserve(static_cast<qsizetype>(reduction.columns.size() * 4 + 2));
    const auto draw = [&] {
        if (line.size() == 1)
            painter.drawPoint(line.front());
        else if (line.size() > 1)
            painter.drawPolyline(line);
        line.clear();
    };
    // The neighbours outside the view carry the line to the edges; a point
    // each side of a border of the view lies on one line with it when both
    // are of one session.
    const std::size_t reach = 2 * PointSeries::kMaxCount;
    const std::size_t inView = reduction.end - reduction.begin;
    const auto before = reduction.begin > 0 ? seriesPoint(points, reduction.begin - 1, -1, series, reach)
                                            : std::nullopt;
    const auto after = seriesPoint(points, reduction.end, +1, series, reach);
    // Searching the whole view, firstIn and lastIn exist whenever the series has points in view.
    // Without them, the neighbour across the other border stands in, so a series with no point in
    // view still gets a line from before the view to after it.
    const auto firstIn = reduction.count > 0 ? seriesPoint(points, reduction.begin, +1, series, inView) : std::nullopt;
    const auto lastIn = reduction.count > 0 ? seriesPoint(points, reduction.end - 1, -1, series, inView) : std::nullopt;
    const auto startOfView = firstIn ? firstIn : after;
    const auto endOfView = lastIn ? lastIn : before;

    // The point before the view leads into the line only when its session matches the first point
    // in or after the view; otherwise draw() shows it as a single point.
    if (before && startOfView) {
        const Point& point = points[*before];
        line << pulledIn(m, m.x(point.time), m.y(point.value));
        if (point.session != points[*startOfView].session)
            draw();
    }
    for (std::size_t c = 0; c < reduction.columns.size(); ++c) {
        const Column& column = reduction.columns[c];
        if (c > 0 && !column.joined)
            draw();
        // Each column is drawn at its pixel centre through first, low, high and last, so its
        // vertical stroke covers every value the full line would have crossed there.
        const double x = m.left + static_cast<double>(column.x) + 0.5;
        line << pulledIn(m, x, m.y(column.first));
        if (column.low != column.high) {
            line << pulledIn(m, x, m.y(column.low));
            line << pulledIn(m, x, m.y(column.high));
        }
        line << pulledIn(m, x, m.y(column.last));
    }
    if (after && endOfView) {
        if (points[*endOfView].session != points[*after].session)
            draw();
        const Point& point = points[*after];
        line << pulledIn(m, m.x(point.time), m.y(point.value));
    }
    draw();

    // Dots appear only with at least kPixelsPerDot pixels per point in view: a plot 500 pixels
    // wide shows them up to 100 points. With several series the count is that series' own.
    if (reduction.count > 0 && m.width / static_cast<double>(reduction.count) >= kPixelsPerDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(curve);
        for (std::size_t i = reduction.begin; i < reduction.end; ++i)
            if (!series || points[i].series == *series)
                painter.drawEllipse(pulledIn(m, m.x(points[i].time), m.y(points[i].value)), kDotRadius,
                                    kDotRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The names of the series drawn, each beside a stroke of its colour, in a
// box at the top right of the plot.
void paintLegend(QPainter& painter, const QRectF& inner, const std::vector<std::pair<QColor, QString>>& entries)
{
    if (entries.empty())
        return;
    const QFontMetricsF metrics(painter.font());
    constexpr double kPad = 6;
    constexpr double kStroke = 18;
    double textWidth = 0;
    for (const auto& entry : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.second));
    const double row = metrics.height() + 2;
    // The box is as wide as a stroke, the widest name and three pads, and as high as one row per
    // entry and two pads; it sits kPad inside the plot's top right corner.
    QRectF box(0, 0, kPad * 3 + kStroke + textWidth, kPad * 2 + row * static_cast<double>(entries.size()));
    box.moveTopRight(inner.topRight() + QPointF(-kPad, kPad));
    painter.setPen(QPen(kFrame, 0));
    painter.setBrush(kGround);
    painter.drawRect(box);
    double y = box.top() + kPad;
    for (const auto& [colour, name] : entries) {
        const double middle = y + row / 2;
        painter.setPen(QPen(colour, 2));
        painter.drawLine(QPointF(box.left() + kPad, middle), QPointF(box.left() + kPad + kStroke, middle));
        painter.setPen(kText);
        painter.drawText(QRectF(box.left() + kPad * 2 + kStroke, y, textWidth + kPad, row),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        y += row;
    }
}

// The second series over the first: each number of the first paired with
// the second's that follows it in the same session, for the pairs whose
// times are in view, joined in turn.
PlotMapping paintXy(QPainter& painter, const QRectF& inner, const PointHistory& points,
                    const PlotViewport& viewport, const SeriesLook& look)
{
    const TimeRange time = viewport.timeRange(points);
    std::vector<QPointF> pairs;
    // The first series' number waiting for its partner, when one is.
    Point first;
    bool waiting = false;
    // A series-0 point replaces any point still waiting. A series-1 point pairs only with a
    // waiting point of its own session, and is otherwise dropped. For 0:a, 0:b, 1:c the only pair
    // is (b, c).
    for (std::size_t i = points.lowerBound(time.from), end = points.upperBound(time.to); i < end; ++i) {
        const Point& point = points[i];
        if (point.series == 0) {
            first = point;
            waiting = true;
        } else if (point.series == 1 && waiting && first.session == point.session) {
            pairs.emplace_back(first.value, point.value);
            waiting = false;
        }
    }
    std::optional<ValueRange> xExtent;
    std::optional<ValueRange> yExtent;
    for (const QPointF& pair : pairs) {
        widen(xExtent, ValueRange{pair.x(), pair.x()});
        widen(yExtent, ValueRange{pair.y(), pair.y()});
    }
    PlotMapping m;
    // The horizontal axis takes its range from a default PlotViewport over the first series'
    // values, while the vertical axis uses the caller's viewport over the second series' values.
    const ValueRange across = PlotViewport().valueRange(xExtent);
    m.time = {across.low, across.high};
    m.values = viewport.valueRange(yExtent);
    m.left = inner.left();
    m.top = inner.top();
    // Unlike the time plot, the width here is floored but not converted to a column count, since
    // no column reduction is done.
    m.width = std::max(1.0, std::floor(inner.width()));
    m.height = std::max(1.0, inner.height());

    paintGrid(painter, m, inner, look.name(0));
    painter.save();
    painter.setClipRect(inner);
    const QColor curve = seriesColour(0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(pairs.size()));
    for (const QPointF& pair : pairs)
        line << pulledIn(m, m.x(pair.x()), m.y(pair.y()));
    painter.setPen(QPen(curve, kCurveWidth));
    painter.drawPolyline(line);
    // As for the time plot, dots appear only with at least kPixelsPerDot pixels per pair.
    if (!pairs.empty() && m.width / static_cast<double>(pairs.size()) >= kPixelsPerDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(curve);
        for (const QPointF& at : line)
            painter.drawEllipse(at, kDotRadius, kDotRadius);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.restore();
    paintLegend(painter, inner, {{curve, QStringLiteral("%1 over %2").arg(look.name(1), look.name(0))}});
    // The mouse zooms and pans the time the pairs come from.
    m.time = time;
    return m;
}

void paintHovered(QPainter& painter, const PlotMapping& m, const QRectF& inner, const Point& point,
                  const QString& name)
{
    const QPointF at(m.x(point.time), m.y(point.value));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kFrame, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, 4, 4);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The label gives the time in seconds to three decimals and the value to 15 significant
    // digits, preceded by the series name when there is one.
    const QString text = QStringLiteral("%1 s   %2")
                             .arg(QString::number(point.time, 'f', 3), QString::number(point.value, 'g', 15))
                             .prepend(name.isEmpty() ? QString() : name + QStringLiteral("   "));
    const QFontMetricsF metrics(painter.font());
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    // The box starts 8 pixels to the right of the point and 8 above it.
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
                      const PlotViewport& viewport, std::optional<QPointF> mouse, const SeriesLook& look)
{
    painter.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kFontPixels);
    painter.setFont(font);
    painter.fillRect(area, kGround);

    // The inner rectangle holds the curves; the margins around it hold the tick labels and the
    // axis title.
    const QRectF inner = area.adjusted(kLeftMargin, kTopMargin, -kRightMargin, -kBottomMargin);
    PlotMapping mapping;
    if (look.drawsXy()) {
        mapping = paintXy(painter, inner, points, viewport, look);
    } else {
        // The width is a whole number of pixels, at least one, so each reduced column is exactly
        // one pixel wide in the mapping.
        const int width = std::max(1, static_cast<int>(std::floor(inner.width())));
        // count is clamped to 1 up to kMaxCount. A single series is reduced without looking at
        // series indices, so every point in view joins one curve.
        const int count = std::clamp(look.count, 1, PointSeries::kMaxCount);
        const bool several = count > 1;
        mapping.time = viewport.timeRange(points);
        std::vector<ColumnReduction> reductions;
        std::optional<ValueRange> extent;
        if (several) {
            reductions = reduceSeriesColumns(points, mapping.time, width, count);
            // Auto Y fits the series shown, not the hidden ones.
            for (int s = 0; s < count; ++s) {
                const auto& e = reductions[static_cast<std::size_t>(s)].extent;
                if (!look.isShown(s) || !e)
                    continue;
                widen(extent, *e);
            }
        } else {
            reductions.push_back(reduceColumns(points, mapping.time, width));
            extent = reductions.front().extent;
        }
        // With no shown points in view, extent stays empty, and the viewport alone decides the
        // value range.
        mapping.values = viewport.valueRange(extent);
        mapping.left = inner.left();
        mapping.top = inner.top();
        mapping.width = width;
        mapping.height = std::max(1.0, inner.height());

        paintGrid(painter, mapping, inner);
        // Curves and the hover label are clipped to the inner rectangle. The restore lifts the
        // clip before the legend and frame are drawn.
        painter.save();
        painter.setClipRect(inner);
        std::vector<std::pair<QColor, QString>> legend;
        if (several) {
            for (int s = 0; s < count; ++s) {
                if (!look.isShown(s))
                    continue;
                paintCurve(painter, mapping, points, reductions[static_cast<std::size_t>(s)], seriesColour(s), s);
                legend.emplace_back(seriesColour(s), look.name(s));
            }
        } else {
            paintCurve(painter, mapping, points, reductions.front(), QColor::fromRgba(kCurveColour));
        }
        if (mouse && inner.contains(*mouse)) {
            // The hover considers only points of shown series; with a single series every point
            // counts.
            const auto shown = [&](const Point& point) { return !several || look.isShown(point.series); };
            if (const auto nearest = nearestPoint(points, mapping, mouse->x(), mouse->y(), kHoverReach, shown))
                paintHovered(painter, mapping, inner, points[*nearest],
                             several ? look.name(points[*nearest].series) : QString());
        }
        painter.restore();
        paintLegend(painter, inner, legend);
    }
    // The frame is drawn last, over the ends of the curves at the border.
    painter.setPen(QPen(kFrame, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inner);
    painter.restore();
    return mapping;
}

}  // namespace nubric
