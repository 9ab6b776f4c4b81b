#pragma once

#include <QPainter>
#include <QRectF>
#include <optional>

#include "common/pointhistory.h"
#include "plot/nearestpoint.h"
#include "plot/plotviewport.h"
#include "plot/serieslook.h"

namespace nubric {

// The colour of the curve, for tests that look for it in a picture.
inline constexpr QRgb kCurveColour = 0xFF1F5FBF;

// Draws the plot of points into area, as the viewport says: a white ground,
// a grid with the numbers of both axes, the curve (every pixel column drawn
// from the lowest to the highest point in it), the points themselves when
// they stand apart, and the point nearest to the mouse when given. With
// several series, a curve for each one shown in its colour, Auto Y fitted
// to those, and a legend of their names; or, for XY, the second series over
// the first. The same drawing serves the window, PNG and SVG.
// Returns where the points landed, for the mouse.
PlotMapping paintPlot(QPainter& painter, const QRectF& area, const PointHistory& points,
                      const PlotViewport& viewport, std::optional<QPointF> mouse = std::nullopt,
                      const SeriesLook& look = {});

}  // namespace nubric
