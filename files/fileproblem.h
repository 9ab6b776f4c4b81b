#pragma once

#include <QString>
#include <filesystem>

#include "files/fileerror.h"

namespace nubric {

// Why a file could not be read or written, as the window says it: the one
// reading of a detail (shownDetail), whichever message carries it.
QString fileErrorReason(const FileError& error);

// What a person is told when a file could not be read or written, the same
// for every file of the tool: "Could not <action> "<file>":" and, on the next
// line, why, in the system's words.
QString fileProblemText(const QString& action, const std::filesystem::path& path, const FileError& error);

}  // namespace nubric
