#pragma once

class QWidget;

namespace nubric {

// The window's size and place on the screen are the user's, kept between
// starts in the user's own settings (QSettings, user scope), never in the
// working folder: its Nubric.ini belongs to the board.

// Puts the window where and as large as it was when it last closed; without a
// record, or with one that cannot be read, it keeps the size it has.
void restoreWindowGeometry(QWidget& window);

// Records the window's size and place for the next start.
void keepWindowGeometry(const QWidget& window);

}  // namespace nubric
