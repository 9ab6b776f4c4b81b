#pragma once

#include <string>
#include <string_view>

namespace nubric {

// Text for a roff input line: backslashes, a leading dot or quote, a minus that
// starts a word (an option's dashes, so they can be copied), and every
// character beyond ASCII escaped; UTF-8 in, plain ASCII out.
std::string roffText(std::string_view text);

// A whole roff text line: roffText, and protected against being read as a request.
std::string roffLine(std::string_view text);

// A term of a list or a usage line in the usual fonts: words bold, placeholders
// (<P>, FILE, what stands in brackets) italic, punctuation plain.
std::string roffTerm(std::string_view term);

}  // namespace nubric
