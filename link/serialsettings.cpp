/*
 * Turns a settings text into a SerialSettings. parseSerialSettings splits the text at its last
 * colon, hands the port name to devicePathOf and the rest to splitAtCommas, then checks each of
 * the four items against the limits below. wholeNumber is the one number reader for the COM
 * number, speed, data bits and stop bits, so none of them accepts a sign, a blank or a trailing
 * character. Any failed check yields nullopt and no partial result.
 */
#include "link/serialsettings.h"

#include <charconv>
#include <vector>

#include "common/textlines.h"

namespace nubric {

namespace {

constexpr int kMaxBaudRate = 4'000'000;
constexpr int kMinDataBits = 5;
constexpr int kMaxDataBits = 8;
constexpr int kMaxComNumber = 9999;

// Decimal digits only: no sign, no blank, nothing after.
std::optional<int> wholeNumber(std::string_view text)
{
    // The digit check comes first because from_chars would take a leading minus. from_chars still
    // fails on too many digits, so "99999999999" is refused rather than wrapped.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> splitAtCommas(std::string_view text)
{
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        // An empty item is kept too: "9600, N, 8, 2," gives five items and is then refused.
        items.push_back(trimBlanks(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            return items;
        text.remove_prefix(comma + 1);
    }
}

std::optional<Parity> parityOf(std::string_view text)
{
    if (text == "N" || text == "n")
        return Parity::None;
    if (text == "E" || text == "e")
        return Parity::Even;
    if (text == "O" || text == "o")
        return Parity::Odd;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> devicePathOf(std::string_view portName)
{
    // A NUL would cut the path short at the system call.
    if (portName.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (portName.starts_with('/'))
        return std::string(portName);
    // The prefix must be all upper or all lower case, so "Com3" is refused. The length check
    // demands at least one character after the prefix.
    if (portName.size() < 4 || (portName.substr(0, 3) != "COM" && portName.substr(0, 3) != "com"))
        return std::nullopt;
    const std::optional<int> number = wholeNumber(portName.substr(3));
    if (!number || *number < 1 || *number > kMaxComNumber)
        return std::nullopt;
    // COM numbering starts at 1 and ttyS at 0: "COM3" gives "/dev/ttyS2", and "COM0" was refused
    // above.
    return "/dev/ttyS" + std::to_string(*number - 1);
}

std::optional<SerialSettings> parseSerialSettings(std::string_view text)
{
    // The last colon: device paths under /dev/serial/by-path hold colons of their own.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::string> device = devicePathOf(trimBlanks(text.substr(0, colon)));
    const std::vector<std::string_view> items = splitAtCommas(text.substr(colon + 1));
    // Exactly four items, in this order: speed, parity, data bits, stop bits.
    if (!device || items.size() != 4)
        return std::nullopt;

    const std::optional<int> baudRate = wholeNumber(items[0]);
    const std::optional<Parity> parity = parityOf(items[1]);
    const std::optional<int> dataBits = wholeNumber(items[2]);
    const std::optional<int> stopBits = wholeNumber(items[3]);
    if (!baudRate || *baudRate < 1 || *baudRate > kMaxBaudRate || !parity || !dataBits
        || *dataBits < kMinDataBits || *dataBits > kMaxDataBits || !stopBits
        || (*stopBits != 1 && *stopBits != 2))
        return std::nullopt;
    return SerialSettings{*device, *baudRate, *parity, *dataBits, *stopBits};
}

}  // namespace nubric
