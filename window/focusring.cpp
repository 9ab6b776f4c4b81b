/*
 * Draws a frame kWidth thick around whichever watched control last got the focus by Tab, Backtab
 * or a shortcut. The ring is a sibling of the controls, so it takes the control's geometry grown
 * on each side and follows the control's moves and resizes. The watched set is fixed at
 * construction: controls added later, or ones that take the focus only by click, are never ringed.
 * Losing the focus hides the ring, except when the window loses activation or a popup opens.
 */
#include "window/focusring.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>

namespace nubric {

FocusRing::FocusRing(QWidget& form) : QWidget(&form)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Direct children only, matching the ring's own parent, so each control's geometry is in the
    // ring's coordinates.
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != this && (control->focusPolicy() & Qt::TabFocus))
            control->installEventFilter(this);
    }
}

QColor FocusRing::colour()
{
    // Dark blue: clear on the light cyan window the controls sit on.
    return {0, 70, 160};
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            surround(control);
            break;
        case Qt::MouseFocusReason:
            hide();
            break;
        default:
            break;  // back from a menu or another window: as it was
        }
        break;
    case QEvent::FocusOut:
        if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            control == m_target && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (control == m_target && isVisible())
            surround(control);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::surround(QWidget* control)
{
    m_target = control;
    // One pixel more than the pen: with kWidth 2 the ring extends 3 pixels, 2 of pen and 1 of gap
    // before the control.
    constexpr int kOut = kWidth + 1;
    setGeometry(control->geometry().adjusted(-kOut, -kOut, kOut, kOut));
    raise();
    show();
    update();
}

void FocusRing::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    QPen pen(colour(), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen, so the whole stroke falls inside the widget; a pen centred on the
    // edge would lose its outer half.
    const qreal half = kWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

}  // namespace nubric
