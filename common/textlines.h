#pragma once

#include <string_view>
#include <vector>

namespace nubric {

// Splits text into its lines. A line ends at CR LF, at LF alone or at CR
// alone, so files from any system read the same; a line end at the very end
// of the text does not start another, empty line.
std::vector<std::string_view> textLines(std::string_view text);

// The text without its leading blanks.
std::string_view skipBlanks(std::string_view text);

// The text without blanks and tabs at either end, as a hand-edited setting is meant.
std::string_view trimBlanks(std::string_view text);

}  // namespace nubric
