#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <optional>

#include "common/pointhistory.h"
#include "plot/nearestpoint.h"
#include "plot/plotviewport.h"
#include "plot/serieslook.h"

namespace nubric {

// The drawing of the plot window: the wheel zooms the time axis around the
// mouse, dragging pans it, a double click shows all again, and the point
// nearest the mouse is shown with its time and value. From the keyboard,
// once it has the focus: + (or =) and - zoom the time axis around its
// middle (around the newest point while following), Left and Right move it
// by a tenth of what is shown, Home shows all again.
class PlotView final : public QWidget {
    Q_OBJECT

public:
    explicit PlotView(QWidget* parent = nullptr);

    // The points to draw; they must outlive the view or be replaced first.
    void setPoints(const PointHistory& points);
    const PointHistory& points() const { return *m_points; }
    // How the series look; one series draws the plot as it always was.
    void setSeriesLook(const SeriesLook& look);
    const SeriesLook& seriesLook() const { return m_look; }
    PlotViewport& viewport() { return m_viewport; }
    const PlotViewport& viewport() const { return m_viewport; }

    // The plot as it looks now, at the given size (the view's own by default).
    QImage picture(QSize size = {}) const;

    QSize sizeHint() const override { return {900, 460}; }

    // Draws the plot as large as the window's zoom (in percent) makes it:
    // its labels, lines and margins alike.
    void setZoom(int percent);
    // One step of the keys' zoom shows this share of the span.
    static constexpr double kZoomPerKey = 0.8;
    // A key moves the time axis by this share of the span.
    static constexpr double kPanPerKey = 0.1;

signals:
    // The mouse zoomed, panned or showed all: follow may have changed.
    void viewportChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A place in the widget in the drawing's own units, which the zoom scales.
    double drawn(double pixels) const { return pixels / m_scale; }
    QRectF drawingArea(QSize size) const;
    void zoomAround(double factor, double anchor);

    const PointHistory* m_points;
    PlotViewport m_viewport;
    SeriesLook m_look;
    PlotMapping m_mapping;  // of the last drawing
    std::optional<QPointF> m_mouse;
    std::optional<double> m_dragX;
    double m_scale = 1.0;
};

}  // namespace nubric
