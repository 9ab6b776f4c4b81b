#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

namespace nubric {

// The window's own colours. Each ground the window fixes comes with the ink
// written on it, so that no theme's text colour lands on a ground it was not
// chosen for (white on the white terminal box under a dark theme).
struct FixedColours {
    QColor ground;
    QColor ink;
};

// The light cyan of the window, with black text.
FixedColours windowColours();
// The white terminal box, with black text.
FixedColours terminalColours();

// Gives the widget the ground in the role given and the ink in the other,
// in every colour group; the other roles follow the theme.
void fixColours(QWidget& widget, QPalette::ColorRole groundRole, QPalette::ColorRole inkRole,
                const FixedColours& colours);

// The tool's own colours, the same in a light, dark or high-contrast desktop
// scheme: the window style's light palette (light buttons and windows with
// black text, white boxes and lists with black text), so that no window is
// half light and half dark. Only the scheme's selection colour is kept,
// darkened or lightened just enough that the selected text on it reads
// (4.5:1); a scheme whose selection reads keeps its own.
QPalette toolPalette();

// Gives the window toolPalette, and the ground and ink given for its own
// ground (the main window's light cyan); taken from the application's
// palette afresh each time, so that the selection follows a change of
// scheme. Only a real change is set.
void keepToolColours(QWidget& window, const std::optional<FixedColours>& ground = std::nullopt);

// The contrast of two colours as the web's accessibility guidelines reckon it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace nubric
