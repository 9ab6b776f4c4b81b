/*
 * Copies each port that Qt's QSerialPortInfo finds into a PortInfo, converting its strings to
 * std::string.
 */
#include "port/portlister.h"

#include <QSerialPortInfo>

namespace nubric {

std::vector<PortInfo> QtPortLister::ports() const
{
    std::vector<PortInfo> ports;
    for (const QSerialPortInfo& found : QSerialPortInfo::availablePorts()) {
        PortInfo port;
        port.device = found.systemLocation().toStdString();
        port.description = found.description().toStdString();
        port.manufacturer = found.manufacturer().toStdString();
        port.serialNumber = found.serialNumber().toStdString();
        // The ids are set only when Qt reports them, so ports without them keep empty optionals.
        if (found.hasVendorIdentifier())
            port.vendorId = found.vendorIdentifier();
        if (found.hasProductIdentifier())
            port.productId = found.productIdentifier();
        ports.push_back(std::move(port));
    }
    return ports;
}

}  // namespace nubric
