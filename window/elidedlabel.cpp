/*
 * Draws the label's text cut to the contents width with a trailing ellipsis, while text() keeps it
 * whole. shownText recomputes the cut from the font and current width on each paint, and elided
 * compares it with the whole text. The tooltip holds the whole text only while it is cut, and is
 * refreshed when the text is set and after each resize.
 */
#include "window/elidedlabel.h"

#include <QPainter>
#include <QStyle>

namespace nubric {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Ignored horizontally: the layout's width wins over any hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text)
{
    setText(text);
    updateTip();
}

bool ElidedLabel::elided() const
{
    return shownText() != text();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the text takes what the layout gives it.
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const
{
    return {minimumSizeHint().width(), QLabel::sizeHint().height()};
}

QString ElidedLabel::shownText() const
{
    // contentsRect excludes the frame and margins, so the cut leaves room for them.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateTip();
}

void ElidedLabel::updateTip()
{
    setToolTip(elided() ? text() : QString());
}

}  // namespace nubric
