#pragma once

#include <utility>
#include <vector>

#include "port/portinfo.h"

namespace nubric {

// Where the list of serial ports present comes from, so that tests and tools
// can feed one.
class PortLister {
public:
    virtual ~PortLister() = default;
    // The ports present now, in no particular order. Read afresh on every call.
    virtual std::vector<PortInfo> ports() const = 0;
};

// The ports as the system's serial port library finds them.
class QtPortLister final : public PortLister {
public:
    std::vector<PortInfo> ports() const override;
};

// A list given beforehand, for tests.
class FixedPortLister final : public PortLister {
public:
    explicit FixedPortLister(std::vector<PortInfo> ports) : m_ports(std::move(ports)) {}
    std::vector<PortInfo> ports() const override { return m_ports; }

private:
    std::vector<PortInfo> m_ports;
};

}  // namespace nubric
