#include "port/portidentity.h"

namespace nubric {

namespace {

bool sameIds(const PortIdentity& a, const PortIdentity& b)
{
    return a.vendorId == b.vendorId && a.productId == b.productId;
}

}  // namespace

bool sameAdapter(const PortIdentity& chosen, const PortIdentity& found)
{
    if (!chosen.isUsb() || !found.isUsb() || !sameIds(chosen, found))
        return false;
    // Serial numbers are unique only within a maker's ids, hence the ids too.
    if (!chosen.serialNumber.empty())
        return chosen.serialNumber == found.serialNumber;
    // Two adapters of one kind without serial numbers differ only in where they sit.
    return found.serialNumber.empty() && !chosen.usbPort.empty() && chosen.usbPort == found.usbPort;
}

bool otherAdapter(const PortIdentity& chosen, const PortIdentity& found)
{
    if (!chosen.isUsb())
        return false;
    return !found.isUsb() || !sameIds(chosen, found) || chosen.serialNumber != found.serialNumber;
}

bool isPseudoTerminal(const std::string& device)
{
    return device.starts_with("/dev/pts/");
}

}  // namespace nubric
