#pragma once

namespace nubric {

// Screen readers hear the tool's windows (the main window, the plot, the
// board log) as windows, frames with a title, rather than as a filler inside
// another: what a plain widget made a window of its own otherwise reports.
// Once for the application; again changes nothing.
void announceWindowsAsWindows();

}  // namespace nubric
