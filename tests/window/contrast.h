#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace nubric::test {

// The relative luminance of a colour as the web's accessibility guidelines reckon it.
double relativeLuminance(const QColor& colour);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

// The colour most pixels of the area have: the ground text is written on.
QColor groundOf(const QImage& image, const QRect& area);

// The contrast of the text in an area: its ground against the pixel that
// stands out from it most, which in drawn text is the core of a letter.
double textContrast(const QImage& image, const QRect& area);

}  // namespace nubric::test
