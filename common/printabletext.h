#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nubric {

// How many characters of a text from outside (a settings item, a device's
// description) a caption, tooltip or menu shows before it is cut.
inline constexpr std::size_t kPrintableLimit = 120;

// The text made safe to show: valid UTF-8 stays as it is, control characters
// (C0, DEL, C1, the bidirectional overrides and line separators) become
// "\xNN" or "\uNNNN", and bytes that are no UTF-8 become "\xNN". A result
// longer than limit characters is cut to at most limit - 3, never inside an
// escape, and ends in "...".
std::string printableText(std::string_view text, std::size_t limit = kPrintableLimit);

}  // namespace nubric
