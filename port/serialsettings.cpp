/*
 * Turns a line setting into the one-line text that errors quote, and checks that its numbers
 * describe a serial line a port can be opened with.
 */
#include "port/serialsettings.h"

namespace nubric {

namespace {

constexpr int kMinDataBits = 5;
constexpr int kMaxDataBits = 8;

char parityLetter(Parity parity)
{
    switch (parity) {
    case Parity::Even:
        return 'E';
    case Parity::Odd:
        return 'O';
    case Parity::None:
        break;
    }
    return 'N';
}

}  // namespace

std::string settingsText(const SerialSettings& settings)
{
    // For /dev/ttyS2 at 9600 baud, no parity, 8 data bits and 1 stop bit: "/dev/ttyS2 9600 N 8 1".
    return settings.device + " " + std::to_string(settings.baudRate) + " "
        + parityLetter(settings.parity) + " " + std::to_string(settings.dataBits) + " "
        + std::to_string(settings.stopBits);
}

bool isValidLine(const SerialSettings& settings)
{
    // Only the line's numbers are checked, not the device name.
    return settings.baudRate > 0 && settings.dataBits >= kMinDataBits
        && settings.dataBits <= kMaxDataBits && (settings.stopBits == 1 || settings.stopBits == 2);
}

}  // namespace nubric
