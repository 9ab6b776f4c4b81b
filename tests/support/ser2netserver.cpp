/*
 * Runs ser2net as a child process that bridges each serial device to a loopback TCP port, either
 * plain or RFC 2217. The constructor picks a distinct free port per bridge, writes a YAML
 * configuration into its own folder, and starts the server, waiting until the kernel lists every
 * port as listening. stop sends SIGTERM and falls back to SIGKILL. The server's output goes to a
 * log in the same folder, which is quoted when startup fails.
 */
#include "support/ser2netserver.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/deadline.h"

extern char** environ;

namespace nubric::test {

namespace {

constexpr const char* kProgram = "/usr/sbin/ser2net";
constexpr std::string_view kLogName = "ser2net.log";

// The ports that listen now on this computer, as the kernel lists them:
// a row per socket, the local address and port in hexadecimal, state 0A
// for a listening one.
std::vector<std::uint16_t> listeningPorts()
{
    std::vector<std::uint16_t> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream file(table);
        std::string line;
        // The first line of each table is a header and is dropped.
        std::getline(file, line);
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const std::size_t colon = local.rfind(':');
            if (state != "0A" || colon == std::string::npos)
                continue;
            // A local field of "0100007F:1F90" gives the port 0x1F90, which is 8080; a table that
            // cannot be opened gives no rows.
            ports.push_back(static_cast<std::uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16)));
        }
    }
    return ports;
}

}  // namespace

bool Ser2netServer::installed()
{
    return ::access(kProgram, X_OK) == 0;
}

std::uint16_t Ser2netServer::freePort()
{
    // Binding to port 0 lets the kernel pick an unused port, which getsockname then reads back.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (probe >= 0)
            ::close(probe);
        throw std::runtime_error("no free TCP port on 127.0.0.1");
    }
    ::close(probe);
    return ntohs(address.sin_port);
}

Ser2netServer::Ser2netServer(std::vector<Bridge> bridges) : m_bridges(std::move(bridges))
{
    std::string configuration = "%YAML 1.1\n---\n";
    for (std::size_t i = 0; i < m_bridges.size(); ++i) {
        std::uint16_t port = freePort();
        // The probe is closed each time, so the kernel may hand back a port already taken for an
        // earlier bridge; the loop asks again until the port is new.
        while (std::find(m_ports.begin(), m_ports.end(), port) != m_ports.end())
            port = freePort();
        m_ports.push_back(port);
        const Bridge& bridge = m_bridges[i];
        configuration += "connection: &board" + std::to_string(i) + "\n    accepter: "
            + (bridge.kind == Kind::Rfc2217 ? "telnet(rfc2217),tcp" : "tcp") + ",127.0.0.1," + std::to_string(port)
            + "\n    connector: serialdev," + bridge.device + "," + bridge.line + ",local\n";
    }
    m_dir.write("ser2net.yaml", configuration);
    start();
}

Ser2netServer::~Ser2netServer()
{
    stop();
}

std::string Ser2netServer::name(std::size_t bridge) const
{
    return std::string(m_bridges.at(bridge).kind == Kind::Rfc2217 ? "rfc2217" : "socket") + "://127.0.0.1:"
        + std::to_string(m_ports.at(bridge));
}

void Ser2netServer::start()
{
    if (m_pid > 0)
        return;
    const std::string configuration = (m_dir.path() / "ser2net.yaml").string();
    const std::string logFile = (m_dir.path() / kLogName).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // stdout is opened in append mode onto the log and then duplicated onto stderr, so both
    // streams land in the same file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // -n: in the foreground, as the test's child; -u: no lock files, which
    // a test's pseudo-terminals do not need and a killed server would leave.
    std::vector<std::string> arguments{kProgram, "-n", "-u", "-c", configuration};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, kProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start ser2net");
    }
    // The probe repeats every 5 ms until every port is listed as listening; if waitUntil gives up,
    // the error carries the server's log.
    const bool listening = waitUntil(
        [&] {
            const std::vector<std::uint16_t> open = listeningPorts();
            return std::all_of(m_ports.begin(), m_ports.end(), [&](std::uint16_t port) {
                return std::find(open.begin(), open.end(), port) != open.end();
            });
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    if (!listening)
        throw std::runtime_error("ser2net does not listen: " + log());
}

void Ser2netServer::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // This polls waitpid with WNOHANG and no pause; a server still alive when waitUntil gives up
    // is killed and reaped.
    const bool ended = waitUntil([&] { return ::waitpid(m_pid, &status, WNOHANG) == m_pid; }, [] {});
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
    }
    // With -1 stored, a later stop does nothing and start may run again.
    m_pid = -1;
}

std::string Ser2netServer::log() const
{
    std::ifstream file(m_dir.path() / kLogName);
    // A missing log gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace nubric::test
