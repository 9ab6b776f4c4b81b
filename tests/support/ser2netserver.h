#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/tempdir.h"

namespace nubric::test {

// A port server of the test's own: ser2net, started with a configuration
// written for the test (ser2net -n -c FILE), listening on 127.0.0.1 only, on
// ports no other program listens on, each bridging to a device such as a
// pseudo-terminal board stand-in. Stopped when it goes.
class Ser2netServer {
public:
    // How a network port reaches its device.
    enum class Kind { Rfc2217, Raw };

    struct Bridge {
        std::string device;
        Kind kind = Kind::Rfc2217;
        // The line ser2net opens the device with, in its words ("9600n82").
        std::string line = "9600n82";
    };

    // Whether ser2net is installed here.
    static bool installed();
    // A TCP port on 127.0.0.1 that nothing listens on now.
    static std::uint16_t freePort();

    // Writes the configuration and starts the server; throws when it does not
    // listen on every port within the device deadline.
    explicit Ser2netServer(std::vector<Bridge> bridges);
    ~Ser2netServer();
    Ser2netServer(const Ser2netServer&) = delete;
    Ser2netServer& operator=(const Ser2netServer&) = delete;

    // The port name the tool is given for bridge i: "rfc2217://127.0.0.1:PORT".
    std::string name(std::size_t bridge) const;
    std::uint16_t port(std::size_t bridge) const { return m_ports.at(bridge); }

    // Ends the server (every client's connection with it) and waits for it.
    void stop();
    // Starts it again on the same ports, once every port listens.
    void start();
    // What the server wrote on its standard error, for a failed test to show.
    std::string log() const;

private:
    TempDir m_dir;
    std::vector<Bridge> m_bridges;
    std::vector<std::uint16_t> m_ports;
    pid_t m_pid = -1;
};

}  // namespace nubric::test
