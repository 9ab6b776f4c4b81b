#pragma once

#include <string>
#include <vector>

#include "files/fileerror.h"

class QListWidget;

namespace nubric {

// Shows the working folder's programs (listProgramFiles) in the file list
// anew, keeping the name chosen in it. An unchanged folder leaves the list
// untouched, and the list tells nobody of the change: the file name box keeps
// what it holds. A folder that cannot be read shows why, in an entry that
// cannot be chosen.
void showProgramFiles(QListWidget& list, const FileResult<std::vector<std::string>>& programs);

}  // namespace nubric
