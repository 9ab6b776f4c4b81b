/*
 * Describes and orders the serial ports found on the computer. Each port's base name and USB ids
 * rank it as a likely board, an other port or a builtin ttyS port. likelyBoardsFirst sorts by that
 * rank and then in natural name order. The id and summary functions write ids as lower-case hex
 * and build a one-line, printable description of a port.
 */
#include "port/portinfo.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <tuple>

#include "common/hextext.h"
#include "common/printabletext.h"

namespace nubric {

namespace {

// Four hex digits hold any 16-bit id.
constexpr std::size_t kIdDigits = 4;

// The declared order is the sort order: Board before Other before Builtin.
enum class Likelihood { Board, Other, Builtin };

// Everything after the last slash, so "/dev/ttyUSB0" gives "ttyUSB0"; a name without a slash is
// returned whole.
std::string_view baseName(std::string_view device)
{
    const std::size_t slash = device.rfind('/');
    return slash == std::string_view::npos ? device : device.substr(slash + 1);
}

// The board test comes first, so a ttyS port that reports USB ids ranks as a board.
Likelihood likelihood(const PortInfo& port)
{
    const std::string_view name = baseName(port.device);
    if (isLikelyBoard(port))
        return Likelihood::Board;
    if (name.starts_with("ttyS"))
        return Likelihood::Builtin;
    return Likelihood::Other;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Names compared with runs of digits as numbers: "ttyUSB2" < "ttyUSB10".
bool naturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t startA = i;
            const std::size_t startB = j;
            while (i < a.size() && isDigit(a[i]))
                ++i;
            while (j < b.size() && isDigit(b[j]))
                ++j;
            // Without leading zeros the longer run is the larger number.
            std::string_view numberA = a.substr(startA, i - startA);
            std::string_view numberB = b.substr(startB, j - startB);
            // For an all-zero run find_first_not_of gives npos, and min caps it at the size, so
            // "000" becomes empty and compares equal to "0".
            numberA.remove_prefix(std::min(numberA.find_first_not_of('0'), numberA.size()));
            numberB.remove_prefix(std::min(numberB.find_first_not_of('0'), numberB.size()));
            if (numberA.size() != numberB.size())
                return numberA.size() < numberB.size();
            if (numberA != numberB)
                return numberA < numberB;
            // Equal numbers, even padded differently ("07" and "7"), count as equal, and comparing
            // goes on after both runs.
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // The shorter leftover is less: "ttyS" < "ttyS1". When both names are used up the result is
    // false, so a name is never less than itself.
    return a.size() - i < b.size() - j;
}

}  // namespace

std::string usbIdDigits(std::uint16_t id)
{
    // Lowered so an id always reads like "10c4", whatever case hexText writes.
    std::string digits = hexText(id, kIdDigits);
    for (char& c : digits)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return digits;
}

std::string usbIdText(const PortInfo& port)
{
    // Both ids are needed; with only one the text is empty and portSummary shows no ids.
    if (!port.vendorId || !port.productId)
        return {};
    return usbIdDigits(*port.vendorId) + ":" + usbIdDigits(*port.productId);
}

std::string portSummary(const PortInfo& port)
{
    std::string details = printableText(port.description);
    const std::string ids = usbIdText(port);
    if (!ids.empty())
        details += (details.empty() ? "" : ", ") + ids;
    std::string summary = printableText(port.device);
    if (!details.empty())
        summary += " (" + details + ")";
    return summary;
}

bool isLikelyBoard(const PortInfo& port)
{
    const std::string_view name = baseName(port.device);
    return port.vendorId || name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

bool isBareBuiltinPort(const PortInfo& port)
{
    // Through likelihood, a ttyS port with USB ids is never bare.
    return likelihood(port) == Likelihood::Builtin && port.description.empty() && port.manufacturer.empty();
}

std::vector<PortInfo> likelyBoardsFirst(std::vector<PortInfo> ports)
{
    // The stable sort keeps the listed order for names that compare equal, such as "ttyUSB07" and
    // "ttyUSB7".
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        const Likelihood likelyA = likelihood(a);
        const Likelihood likelyB = likelihood(b);
        if (likelyA != likelyB)
            return likelyA < likelyB;
        return naturalLess(baseName(a.device), baseName(b.device));
    });
    return ports;
}

}  // namespace nubric
