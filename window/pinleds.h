#pragma once

#include <QWidget>
#include <cstdint>

namespace nubric {

// Pout's eight pins as LEDs, pin 7 on the left as the byte is written: an
// output pin's LED lit while its bit is 1, dark while 0; an input pin drawn
// hollow and marked "in", since Pout does not drive it. Screen readers hear
// each pin's state in its description.
class PinLeds final : public QWidget {
    Q_OBJECT

public:
    explicit PinLeds(QWidget* parent = nullptr);

    // Repaints only when something shown changed.
    void show(std::uint8_t pout, std::uint8_t pdir);
    // "pin 7 output on, pin 6 input, ...".
    static QString describe(std::uint8_t pout, std::uint8_t pdir);
    // A lit LED and a dark one: apart in any scheme, the rim in the text's colour giving the shape.
    static QColor litColour();
    static QColor darkColour();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t m_pout = 0;
    std::uint8_t m_pdir = 0;
};

}  // namespace nubric
