#include "window/logo.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace nubric {

QPixmap loadLogo(const QString& bitmapFile, QSize size, qreal pixelRatio, qreal zoom)
{
    QPixmap bitmap;
    if (!bitmap.load(bitmapFile))
        return builtInLogo(size, pixelRatio);
    if (zoom == 1.0)
        return bitmap;
    // Drawn larger in the screen's own pixels: smooth, not blocks.
    QPixmap larger = bitmap.scaled(bitmap.size() * zoom * pixelRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    larger.setDevicePixelRatio(pixelRatio);
    return larger;
}

QPixmap builtInLogo(QSize size, qreal pixelRatio)
{
    // The painter draws in the logical size; the pixmap holds the screen's pixels.
    QPixmap logo(size * pixelRatio);
    logo.setDevicePixelRatio(pixelRatio);
    logo.fill(QColor(192, 255, 255));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF chip(w * 0.22, h * 0.14, w * 0.56, h * 0.50);

    // Pins on both long sides of the chip.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    constexpr int kPins = 5;
    for (int i = 0; i < kPins; ++i) {
        const qreal y = chip.top() + chip.height() * (i + 0.5) / kPins - h * 0.025;
        painter.drawRect(QRectF(chip.left() - w * 0.08, y, w * 0.08, h * 0.05));
        painter.drawRect(QRectF(chip.right(), y, w * 0.08, h * 0.05));
    }

    painter.setBrush(QColor(30, 40, 60));
    painter.drawRoundedRect(chip, w * 0.03, w * 0.03);
    painter.setBrush(QColor(90, 100, 120));
    painter.drawEllipse(QPointF(chip.left() + w * 0.07, chip.top() + h * 0.07), w * 0.025, w * 0.025);

    // A serial line leaving the chip.
    QPen wave(QColor(0, 140, 140), w * 0.025);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    QPainterPath line;
    line.moveTo(chip.center().x(), chip.bottom());
    line.lineTo(chip.center().x(), chip.bottom() + h * 0.06);
    painter.drawPath(line);

    painter.setPen(QColor(230, 255, 255));
    QFont letter("DejaVu Sans");
    letter.setBold(true);
    letter.setPixelSize(static_cast<int>(h * 0.30));
    painter.setFont(letter);
    painter.drawText(chip, Qt::AlignCenter, QStringLiteral("N"));

    painter.setPen(QColor(0, 90, 100));
    QFont name("DejaVu Sans");
    name.setBold(true);
    name.setPixelSize(static_cast<int>(h * 0.17));
    painter.setFont(name);
    painter.drawText(QRectF(0, h * 0.74, w, h * 0.24), Qt::AlignCenter, QStringLiteral("Nubric"));
    return logo;
}

QIcon logoIcon()
{
    // The vector picture itself: Qt's icon engine for SVG draws it at each size
    // when that size is asked for, so start-up renders none of them.
    return QIcon(QStringLiteral(":/nubric/nubric.svg"));
}

}  // namespace nubric
