#pragma once

#include <QColor>
#include <QPalette>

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

// The theme's selection colour, darkened or lightened just enough that the
// selected text on it reads (4.5:1); a theme whose selection reads keeps its own.
// Taken from the application's palette afresh, so the window follows a change of theme.
void keepSelectionReadable(QWidget& widget);

// The contrast of two colours as the web's accessibility guidelines reckon it, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

}  // namespace nubric
