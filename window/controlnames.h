#pragma once

#include <string_view>

#include "editor/boxtexts.h"
#include "editor/commandtable.h"

namespace nubric {

// The object names of the grid's controls by what they are, as the control
// table names them: the names users, scripts and tests outside the tool know.

// "Command1" to "Command65" for the command buttons of the grid.
std::string_view buttonName(Op op);
// "Text1" to "Text7"; empty for Box::None.
std::string_view boxName(Box box);

}  // namespace nubric
