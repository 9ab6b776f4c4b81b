/*
 * Turns mouse, wheel and key input into changes of a PlotViewport and repaints through paintPlot,
 * both in the window and into images. Each paint stores the returned mapping in m_mapping, and the
 * next wheel, drag or key reads times and the plot width from it, so input acts on the drawing
 * last shown. The widget's zoom scales the painter, so mouse positions are divided by it through
 * drawn() before they meet the mapping. Each change that input makes to the viewport ends with
 * update() and viewportChanged(), so the owning window can bring its Follow box into line.
 */
#include "plot/plotview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "plot/plotpainter.h"

namespace nubric {

namespace {

// One notch of the wheel shows this share of the span.
constexpr double kZoomPerNotch = 0.8;
// A standard wheel click reports 120 in angleDelta, so notches is 1.0 per click and a fraction on
// finer-grained wheels and touchpads.
constexpr double kDegreesPerNotch = 120;
// An empty history for the view to point at until setPoints gives it one, so m_points always has
// something to dereference.
const PointHistory kNoPoints(PointHistory::kMinCapacity);

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent), m_points(&kNoPoints)
{
    setObjectName(QStringLiteral("PlotView"));
    setMouseTracking(true);
    setMinimumSize(320, 200);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // Reached by Tab too: a plot is read and moved from the keyboard as well.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Plot"));
    setAccessibleDescription(QStringLiteral("The numbers the board printed over time. Plus and minus zoom the time "
                                            "axis, Left and Right move it, Home shows every point."));
}

void PlotView::setZoom(int percent)
{
    // At 150 percent m_scale is 1.5, so drawingArea shrinks to the size divided by 1.5 and the
    // painter scales it back up: labels and lines grow while the plot still fills the widget.
    m_scale = percent / 100.0;
    update();
}

QRectF PlotView::drawingArea(QSize size) const
{
    return {0, 0, drawn(size.width()), drawn(size.height())};
}

void PlotView::setPoints(const PointHistory& points)
{
    m_points = &points;
    update();
}

void PlotView::setSeriesLook(const SeriesLook& look)
{
    m_look = look;
    update();
}

QImage PlotView::picture(QSize size) const
{
    // The default {} is invalid, so picture() with no argument draws at the widget's own size.
    if (!size.isValid() || size.isEmpty())
        size = this->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.scale(m_scale, m_scale);
    // No mouse is passed, so saved pictures never show the nearest-point marker, and the returned
    // mapping is dropped so m_mapping keeps the on-screen drawing's.
    paintPlot(painter, drawingArea(size), *m_points, m_viewport, std::nullopt, m_look);
    return image;
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(m_scale, m_scale);
    // The mouse is kept in widget pixels and divided here to meet the painter's scaled units.
    const std::optional<QPointF> mouse = m_mouse ? std::optional<QPointF>(*m_mouse / m_scale) : std::nullopt;
    // Kept for the next input event, which turns pixels into times with it.
    m_mapping = paintPlot(painter, drawingArea(size()), *m_points, m_viewport, mouse, m_look);
}

void PlotView::wheelEvent(QWheelEvent* event)
{
    // One click up gives 1, so the factor is 0.8 and zooms in; one click down gives -1, so 0.8^-1
    // = 1.25 zooms out. A purely horizontal scroll has a y of 0 and is passed on.
    const double notches = event->angleDelta().y() / kDegreesPerNotch;
    if (notches == 0) {
        event->ignore();
        return;
    }
    // The anchor is the time under the mouse in the last drawing, so that time stays under the
    // cursor while the span changes.
    zoomAround(std::pow(kZoomPerNotch, notches), m_mapping.timeAt(drawn(event->position().x())));
    event->accept();
}

void PlotView::zoomAround(double factor, double anchor)
{
    m_viewport.zoom(factor, anchor, *m_points);
    update();
    emit viewportChanged();
}

void PlotView::keyPressEvent(QKeyEvent* event)
{
    // The middle of what was last drawn. While following, the viewport ignores the anchor and
    // keeps the newest point at the right edge.
    const double middle = m_mapping.time.from + m_mapping.time.span() / 2;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAround(kZoomPerKey, middle);
        break;
    case Qt::Key_Minus:
        zoomAround(1 / kZoomPerKey, middle);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With 60 s on screen, Left pans 6 s earlier. Panning leaves follow mode.
        m_viewport.pan((event->key() == Qt::Key_Left ? -kPanPerKey : kPanPerKey) * m_mapping.time.span(), *m_points);
        update();
        emit viewportChanged();
        break;
    case Qt::Key_Home:
        m_viewport.showAll();
        update();
        emit viewportChanged();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PlotView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragX = event->position().x();
        setCursor(Qt::ClosedHandCursor);
    }
}

void PlotView::mouseMoveEvent(QMouseEvent* event)
{
    m_mouse = event->position();
    if (m_dragX && (event->buttons() & Qt::LeftButton)) {
        // The step since the last move event, in drawing units. m_dragX is then set to the current
        // x, so each event pans only by its own step.
        const double pixels = drawn(event->position().x() - *m_dragX);
        m_dragX = event->position().x();
        // The drawing follows the mouse: dragging right shows earlier times.
        m_viewport.pan(-pixels / m_mapping.width * m_mapping.time.span(), *m_points);
        emit viewportChanged();
    }
    // Repaints even without a drag, so the nearest-point marker follows the mouse.
    update();
}

void PlotView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragX.reset();
        setCursor(Qt::CrossCursor);
    }
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_viewport.showAll();
    update();
    emit viewportChanged();
}

void PlotView::leaveEvent(QEvent*)
{
    // With no mouse, the next paint draws no nearest-point marker.
    m_mouse.reset();
    update();
}

}  // namespace nubric
