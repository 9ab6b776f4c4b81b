#include "plot/plotview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "plot/plotpainter.h"

namespace nubric {

namespace {

// One notch of the wheel shows this share of the span.
constexpr double kZoomPerNotch = 0.8;
constexpr double kDegreesPerNotch = 120;
const PointHistory kNoPoints(PointHistory::kMinCapacity);

}  // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent), m_points(&kNoPoints)
{
    setObjectName(QStringLiteral("PlotView"));
    setMouseTracking(true);
    setMinimumSize(320, 200);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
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
    if (!size.isValid() || size.isEmpty())
        size = this->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    paintPlot(painter, QRectF(QPointF(0, 0), size), *m_points, m_viewport, std::nullopt, m_look);
    return image;
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_mapping = paintPlot(painter, QRectF(rect()), *m_points, m_viewport, m_mouse, m_look);
}

void PlotView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / kDegreesPerNotch;
    if (notches == 0) {
        event->ignore();
        return;
    }
    m_viewport.zoom(std::pow(kZoomPerNotch, notches), m_mapping.timeAt(event->position().x()), *m_points);
    event->accept();
    update();
    emit viewportChanged();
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
        const double pixels = event->position().x() - *m_dragX;
        m_dragX = event->position().x();
        // The drawing follows the mouse: dragging right shows earlier times.
        m_viewport.pan(-pixels / m_mapping.width * m_mapping.time.span(), *m_points);
        emit viewportChanged();
    }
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
    m_mouse.reset();
    update();
}

}  // namespace nubric
