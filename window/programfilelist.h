#pragma once

class QListWidget;

namespace nubric {

// Shows the working folder's programs in the file list anew, keeping the name
// chosen in it. An unchanged folder leaves the list untouched, and the list
// tells nobody of the change: the file name box keeps what it holds.
void showProgramFiles(QListWidget& list);

}  // namespace nubric
