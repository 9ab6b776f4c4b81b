/*
 * Escapes text for roff and sets the fonts of synopsis-like terms. roffText rewrites backslashes,
 * hyphens that do not follow a letter or digit, non-ASCII bytes and control characters. roffLine
 * also guards lines that would read as requests. roffTerm splits a term at blanks and sets each
 * word bold or italic through font, which escapes with roffText.
 */
#include "man/roff.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace nubric {

namespace {

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The code point of the UTF-8 sequence at `text[i]`, advancing i past it; a
// byte that starts no valid sequence stands for itself.
std::uint32_t decode(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char first = byte(i);
    // The lead byte gives the length and its payload bits; for é, C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9, written as \[u00E9].
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    std::uint32_t code = length == 4 ? first & 0x07U : length == 3 ? first & 0x0FU : length == 2 ? first & 0x1FU : first;
    // A sequence that runs past the end or has a byte not of the form 10xxxxxx falls back to the
    // lead byte alone, advancing one byte.
    if (length > 1 && i + length <= text.size()) {
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0U) != 0x80U) {
                length = 1;
                code = first;
                break;
            }
            code = (code << 6U) | (byte(i + k) & 0x3FU);
        }
    } else {
        length = 1;
        code = first;
    }
    i += length;
    return code;
}

bool isPlaceholder(std::string_view word)
{
    // "<P>", "PATH" and "LC_ALL" count as placeholders; "--port" and "123" do not.
    if (word.starts_with('<'))
        return true;
    bool letter = false;
    for (char c : word) {
        if (std::islower(static_cast<unsigned char>(c)) != 0)
            return false;
        letter = letter || std::isupper(static_cast<unsigned char>(c)) != 0;
    }
    return letter;
}

std::string font(std::string_view word, char style)
{
    return std::string("\\f") + style + roffText(word) + "\\fR";
}

}  // namespace

std::string roffText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            out += "\\e";
            ++i;
        } else if (c == '-' && (i == 0 || !isWordCharacter(text[i - 1]))) {
            out += "\\-";
            ++i;
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            const std::uint32_t code = decode(text, i);
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\[u%04X]", static_cast<unsigned>(code));
            out += escaped;
        } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            ++i;  // a control character has no place on the page
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string roffLine(std::string_view text)
{
    const std::string escaped = roffText(text);
    // The zero-width \& keeps a leading '.' or '\'' from starting a request.
    if (escaped.starts_with('.') || escaped.starts_with('\''))
        return "\\&" + escaped;
    return escaped;
}

std::string roffTerm(std::string_view term)
{
    std::string out;
    bool first = true;
    // A list of names ("LC_ALL, LANG") is all names; after a command word,
    // capitals stand for what is to be filled in.
    bool namesOnly = false;
    std::size_t i = 0;
    while (i < term.size()) {
        if (term[i] == ' ') {
            out += ' ';
            ++i;
            continue;
        }
        std::size_t end = term.find(' ', i);
        std::string_view word = term.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i += word.size();
        // Brackets and a trailing comma stay plain around what they hold.
        std::string_view before;
        std::string_view after;
        // "[--port" puts "[" before the word; "<P>]" and "LC_ALL," put "]" and "," after it; a
        // word of only brackets is all before and prints nothing in a font.
        const std::size_t open = word.find_first_not_of("[(|");
        before = word.substr(0, std::min(open, word.size()));
        word.remove_prefix(before.size());
        const std::size_t close = word.find_last_not_of("]),|.");
        after = word.substr(close == std::string_view::npos ? 0 : close + 1);
        word.remove_suffix(after.size());
        if (first)
            namesOnly = isPlaceholder(word);
        out += roffText(before);
        if (!word.empty())
            out += font(word, !first && ((!namesOnly && isPlaceholder(word)) || !before.empty()) ? 'I' : 'B');
        out += roffText(after);
        first = false;
    }
    return out;
}

}  // namespace nubric
