#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "port/portinfo.h"

namespace nubric::test {

// A port as the port list would give it, with what a test cares to say of it.
inline PortInfo portInfo(std::string device, std::optional<std::uint16_t> vendorId = std::nullopt,
                         std::optional<std::uint16_t> productId = std::nullopt,
                         std::string description = {})
{
    PortInfo info;
    info.device = std::move(device);
    info.description = std::move(description);
    info.vendorId = vendorId;
    info.productId = productId;
    return info;
}

}  // namespace nubric::test
