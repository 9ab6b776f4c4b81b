/*
 * Supplies the window's and the terminal's fixed colours, and builds the tool's palette. That
 * palette is the style's standard light palette; only the desktop scheme's selection colours are
 * carried over, with the highlight moved until the selected text on it reaches 4.5:1.
 * keepToolColours derives that palette afresh on each call and sets it only when it differs.
 * fixColours overrides one ground and ink pair on a widget's current palette.
 */
#include "window/colours.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace nubric {

FixedColours windowColours()
{
    return {QColor(192, 255, 255), QColor(0, 0, 0)};
}

FixedColours terminalColours()
{
    return {QColor(255, 255, 255), QColor(0, 0, 0)};
}

namespace {

// The smallest contrast ratio the selected text must reach against the highlight.
constexpr double kReadable = 4.5;

// Relative luminance from 0 (black) to 1 (white): each channel is linearised, then weighted, green
// most. White gives 0.2126 + 0.7152 + 0.0722 = 1.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// The ground moved towards black or white, away from the ink, until the ink reads on it.
QColor readableGround(QColor ground, const QColor& ink)
{
    // Light ink (luminance above 0.5) needs a darker ground, dark ink a lighter one. A ground that
    // already reads is returned unchanged. Otherwise each step scales it by 110%, for at most 20
    // steps. If it still falls short, it becomes pure black or white.
    const bool darken = luminance(ink) > 0.5;
    for (int step = 0; step < 20 && contrastRatio(ground, ink) < kReadable; ++step)
        ground = darken ? ground.darker(110) : ground.lighter(110);
    if (contrastRatio(ground, ink) < kReadable)
        ground = darken ? QColor(Qt::black) : QColor(Qt::white);
    return ground;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on both sides keeps black against black from dividing by zero. White on black gives
    // 1.05 / 0.05 = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette toolPalette()
{
    const QPalette theme = QApplication::palette();
    // The base is the style's standard palette rather than the application's, so only the roles
    // set below come from the desktop scheme.
    QPalette palette = QApplication::style()->standardPalette();
    // The Disabled group keeps the standard palette's selection colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight,
                         readableGround(theme.color(group, QPalette::Highlight),
                                        theme.color(group, QPalette::HighlightedText)));
        palette.setColor(group, QPalette::HighlightedText, theme.color(group, QPalette::HighlightedText));
    }
    // Every role set: a child resolves nothing against the scheme.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive})
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(group, colorRole, palette.brush(group, colorRole));
        }
    return palette;
}

void keepToolColours(QWidget& window, const std::optional<FixedColours>& ground)
{
    QPalette palette = toolPalette();
    if (ground) {
        // setColor without a group sets the role in every colour group, Disabled included.
        palette.setColor(QPalette::Window, ground->ground);
        palette.setColor(QPalette::WindowText, ground->ink);
    }
    // Setting a palette announces a change of it: only a real one, or this would go on.
    if (palette != window.palette() || palette.resolveMask() != window.palette().resolveMask())
        window.setPalette(palette);
}

void fixColours(QWidget& widget, QPalette::ColorRole groundRole, QPalette::ColorRole inkRole,
                const FixedColours& colours)
{
    QPalette palette = widget.palette();
    // Only these two roles change; every other colour stays as the widget's palette had it.
    palette.setColor(groundRole, colours.ground);
    palette.setColor(inkRole, colours.ink);
    widget.setPalette(palette);
}

}  // namespace nubric
