/*
 * Draws eight LEDs for a port byte and its direction byte, and keeps an accessible text that
 * describes them. show stores both bytes and repaints only on a change. paintEvent reads the
 * stored bytes, with the leftmost column holding pin 7.
 */
#include "window/pinleds.h"

#include <QPainter>
#include <QStringList>

namespace nubric {

namespace {

constexpr int kPins = 8;
constexpr int kCell = 36;
constexpr int kLed = 18;

}  // namespace

PinLeds::PinLeds(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Pout"));
    setAccessibleDescription(describe(0, 0));
    setToolTip(QStringLiteral("Pout's pins, 7 to 0: an output lit while its bit is 1; an input hollow"));
}

QColor PinLeds::litColour()
{
    return {255, 64, 32};
}

QColor PinLeds::darkColour()
{
    return {40, 40, 40};
}

QString PinLeds::describe(std::uint8_t pout, std::uint8_t pdir)
{
    QStringList pins;
    // Example: pout 0x81 with pdir 0x80 gives "pin 7 output on", then "pin 6 input" down to "pin 0
    // input"; pin 0's set bit in pout is not reported because pdir marks that pin as an input.
    for (int pin = kPins - 1; pin >= 0; --pin) {
        const bool output = (pdir >> pin) & 1U;
        const bool on = (pout >> pin) & 1U;
        pins << QStringLiteral("pin %1 %2").arg(pin).arg(output ? (on ? QStringLiteral("output on")
                                                                       : QStringLiteral("output off"))
                                                                : QStringLiteral("input"));
    }
    return pins.join(QStringLiteral(", "));
}

void PinLeds::show(std::uint8_t pout, std::uint8_t pdir)
{
    // Both bytes start at 0, so a first call with zeros does nothing; the description set in the
    // constructor already covers that state.
    if (pout == m_pout && pdir == m_pdir)
        return;
    m_pout = pout;
    m_pdir = pdir;
    setAccessibleDescription(describe(pout, pdir));
    update();
}

QSize PinLeds::sizeHint() const
{
    // Eight 36-pixel cells wide; tall enough for the LED, one line of label and 8 pixels of
    // spacing.
    return {kPins * kCell, kLed + fontMetrics().height() + 8};
}

void PinLeds::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const int textTop = kLed + 4;
    for (int i = 0; i < kPins; ++i) {
        const int pin = kPins - 1 - i;
        // Cell i holds pin 7 - i, and its LED sits 9 pixels in from the cell's left and is 17
        // pixels wide.
        const QRectF led(i * kCell + (kCell - kLed) / 2.0 + 0.5, 2.5, kLed - 1, kLed - 1);
        const bool output = (m_pdir >> pin) & 1U;
        const bool on = (m_pout >> pin) & 1U;
        // The rim in the text's colour reads on a light ground and a dark one alike.
        painter.setPen(QPen(colours.color(QPalette::WindowText), 1.5, output ? Qt::SolidLine : Qt::DotLine));
        if (output)
            painter.setBrush(on ? litColour() : darkColour());
        else
            painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(led);
        painter.setPen(colours.color(QPalette::WindowText));
        const QString label = output ? QString::number(pin) : QStringLiteral("in %1").arg(pin);
        painter.drawText(QRect(i * kCell, textTop, kCell, fontMetrics().height() + 2), Qt::AlignCenter, label);
    }
}

}  // namespace nubric
