// The settings file and the texts shown from it, on any bytes: printableText
// gives valid UTF-8 without control characters and never longer than its
// limit, and leaves a plain short text alone; portDevice takes only what can
// be a device or a network port, and a network port's name as it writes it
// names the same port again; and a chosen port written into any settings
// text is read back as itself, with every line after the first kept.
//
// Input: a length byte and that many bytes (the item, at most 127), then the
// settings text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/printabletext.h"
#include "fuzz/check.h"
#include "fuzz/harness.h"
#include "port/networkname.h"
#include "port/portsettings.h"

using namespace nubric;
using nubric::fuzz::Input;
using nubric::fuzz::shown;

namespace {

constexpr std::size_t kMaxItem = 128;
// What readPortSetting reads of a file: the item must lie within it.
constexpr std::size_t kSettingsRead = 4096;

// Code points of valid UTF-8, or nothing when it is not: decoded here with
// the standard's table, not with printableText's own decoder.
std::optional<std::u32string> decoded(std::string_view text)
{
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char lead = byte(i);
        std::size_t length = 0;
        char32_t point = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead <= 0x7F) {
            points += lead;
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = byte(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return std::nullopt;
            point = (point << 6) | (next & 0x3Fu);
        }
        points += point;
        i += length;
    }
    return points;
}

bool isShownControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void checkPrintable(const std::string& text)
{
    const std::string printable = printableText(text);
    const std::optional<std::u32string> points = decoded(printable);
    const auto context = [&] { return shown(text) + " shown as " + shown(printable); };
    FUZZ_CHECK(points.has_value(), context());
    FUZZ_CHECK(points->size() <= kPrintableLimit, context());
    for (const char32_t c : *points)
        FUZZ_CHECK(!isShownControl(c), context());
    const std::optional<std::u32string> original = decoded(text);
    if (original && original->size() <= kPrintableLimit) {
        bool plain = true;
        for (const char32_t c : *original)
            plain = plain && !isShownControl(c);
        if (plain)
            FUZZ_CHECK(printable == text, context());
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Everything after the first line end.
std::string_view afterFirstLine(std::string_view text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : text.substr(end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const std::string item = input.bytes(kMaxItem);
    std::string text;
    while (!input.empty())
        text += static_cast<char>(input.byte());

    checkPrintable(item);
    checkPrintable(text);

    const PortResult<std::string> device = portDevice(item);
    if (!device)
        return 0;
    const auto context = [&] { return "item " + shown(item) + " in " + shown(text); };
    const std::optional<NetworkName> network = networkName(device.value());
    FUZZ_CHECK((device.value().starts_with('/') || network) && item.size() <= kMaxPortItem, context());
    if (network) {
        FUZZ_CHECK(networkNameText(*network) == device.value(), context());
        const PortResult<std::string> again = portDevice(device.value());
        FUZZ_CHECK(again && again.value() == device.value(), context());
    }
    for (const char c : item)
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, context());

    const bool writable = !item.empty() && !isBlank(item.front()) && !isBlank(item.back())
        && !(item.find(',') != std::string::npos && item.find('"') != std::string::npos);
    if (!writable || text.size() + item.size() + 4 > kSettingsRead)
        return 0;
    const std::string written = withPortSetting(text, item);
    const auto writtenContext = [&] { return context() + " gave " + shown(written); };
    FUZZ_CHECK(firstSettingItem(written) == item, writtenContext());
    FUZZ_CHECK(afterFirstLine(written) == afterFirstLine(text)
                   || (afterFirstLine(text).empty() && afterFirstLine(written) == "\r\n"),
               writtenContext());
    return 0;
}
