#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Why a text typed for the board gives the byte operandByte makes of it, when
// that is not the number the text plainly reads as in decimal: "1000 is read
// as binary: 8", "300 gives 44: only its low eight bits count (300 - 256)".
// Nothing when the plain decimal reading holds ("255", "0001"). Single-byte
// like the text, which it quotes with control characters as "?" and a long
// one shortened. The one wording of the number rule, wherever a number typed
// for the board is read.
std::optional<std::string> numberReadingNote(std::string_view text);

// The number a text reads as to a person: blanks around it, an optional sign,
// decimal digits and an optional decimal point with digits. Nothing for any
// other text, the empty one included.
std::optional<double> plainDecimal(std::string_view text);

// A text quoted in a note: control characters as "?", and more than 24
// characters shortened to their first and last ten around "...".
std::string quotedInNote(std::string_view text);

}  // namespace nubric
