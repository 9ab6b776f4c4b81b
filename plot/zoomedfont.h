#pragma once

class QWidget;

namespace nubric {

// Gives a window of its own (the plot, the board log) the application's
// font at the main window's zoom, in percent: at 100 % it simply follows
// the application's, as it always did.
void setZoomedFont(QWidget& window, int percent);

}  // namespace nubric
