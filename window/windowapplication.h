#pragma once

#include <QString>

namespace nubric {

// The id desktops know the tool by: its desktop entry is named after it
// ("org.nubric.nubric.desktop"), and so is its software-centre entry.
QString desktopId();

// What the application is before the window opens, in the program as in the
// window tests. Before the application object is made: its name, which
// places its data (the recovery copies) and its settings.
void nameApplication();
// Once it is made: the desktop entry its windows belong to, so that a desktop
// shows them under the entry's name and icon, and the style the window's
// layout is measured in.
void setUpApplication();

}  // namespace nubric
