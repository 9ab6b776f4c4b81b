#pragma once

class QWidget;

namespace nubric {

// Orders the Tab key through the tool's window as it reads: the file list,
// the program list and its buttons, then the instruction grid row by row
// (a row's buttons, then the row's box), the file row and the terminal box.
void setReadingTabOrder(QWidget& form);

}  // namespace nubric
