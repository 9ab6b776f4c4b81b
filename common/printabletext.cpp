#include "common/printabletext.h"

#include <optional>
#include <vector>

#include "common/hextext.h"
#include "common/utf8sequence.h"

namespace nubric {

namespace {

constexpr std::string_view kEllipsis = "...";

// Characters that would move, hide or break the text around them.
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200E && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string printableText(std::string_view text, std::size_t limit)
{
    // Each piece is one character of the text, shown as itself or as its
    // escape, so that a cut never splits one; its width is what it shows.
    struct Piece {
        std::string shown;
        std::size_t width;
    };
    std::vector<Piece> pieces;
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size() && width <= limit) {
        const std::optional<Utf8Sequence> decoded = decodeUtf8(text.substr(pos));
        std::string escape;
        if (!decoded)
            escape = "\\x" + hexText(static_cast<std::uint8_t>(text[pos]), 2);
        else if (isControl(decoded->codePoint))
            escape = decoded->codePoint < 0x100 ? "\\x" + hexText(decoded->codePoint, 2)
                                                : "\\u" + hexText(decoded->codePoint, 4);
        if (!escape.empty()) {
            pieces.push_back({escape, escape.size()});
            pos += decoded ? decoded->length : 1;
        } else {
            pieces.push_back({std::string(text.substr(pos, decoded->length)), 1});
            pos += decoded->length;
        }
        width += pieces.back().width;
    }
    const bool cut = width > limit;
    const std::size_t room = cut && limit > kEllipsis.size() ? limit - kEllipsis.size() : 0;
    std::string shown;
    std::size_t used = 0;
    for (const Piece& piece : pieces) {
        if (cut && used + piece.width > room)
            break;
        shown += piece.shown;
        used += piece.width;
    }
    if (cut)
        shown += kEllipsis;
    return shown;
}

}  // namespace nubric
