#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace nubric {

// One character of a UTF-8 text.
struct Utf8Sequence {
    char32_t codePoint;
    std::size_t length;  // in bytes
};

// The UTF-8 sequence at the start of text; nothing when text is empty or does
// not start with a valid, shortest-form encoding of a scalar value (no
// surrogates, nothing beyond U+10FFFF).
std::optional<Utf8Sequence> decodeUtf8(std::string_view text);

}  // namespace nubric
