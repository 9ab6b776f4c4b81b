#pragma once

class QWidget;

namespace nubric {

// Fusion caches the button faces it draws by palette, and each child resolves
// a palette copy of its own: the window's colours, shared, let the 65 buttons
// draw from a few cached faces instead of one each. Called again when the
// window's palette changes, since the buttons' no longer follows it by itself.
void shareButtonPalette(QWidget& form);

}  // namespace nubric
