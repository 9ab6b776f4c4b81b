#include <array>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "port/networkport.h"
#include "port/portmaker.h"
#include "port/qtserialport.h"
#include "port/portdiagnosis.h"
#include "port/systemportfacts.h"
#include "support/deadline.h"
#include "support/pseudoterminal.h"
#include "support/ser2netserver.h"

using namespace nubric;
using namespace std::chrono_literals;
using Kind = test::Ser2netServer::Kind;

namespace {

std::string everyByte()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

::testing::AssertionResult opens(SerialPort& port, const std::string& name)
{
    const PortResult<void> opened = port.open(SerialSettings{name});
    if (opened)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << portErrorText(opened.error());
}

std::string receive(SerialPort& port, std::size_t count)
{
    std::string received;
    test::waitUntil([&] { return received.size() >= count; },
                    [&] {
                        while (port.bytesWaiting() > 0 && received.size() < count)
                            received.push_back(static_cast<char>(port.readByte()));
                    });
    return received;
}

// A TCP listener of the test's own on 127.0.0.1 that never says a word.
class SilentServer {
public:
    explicit SilentServer(int backlog)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, backlog);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::uint16_t port() const { return m_port; }

private:
    int m_socket = -1;
    std::uint16_t m_port = 0;
};

class NetworkPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::Ser2netServer::installed())
            GTEST_SKIP() << "ser2net is not installed (scripts/test installs it)";
    }
};

}  // namespace

TEST_F(NetworkPortTest, EveryBytePassesUnchangedBothWaysOverEitherProtocol)
{
    for (const Kind kind : {Kind::Rfc2217, Kind::Raw}) {
        test::PseudoTerminal board;
        test::Ser2netServer server({{board.slavePath(), kind}});
        SCOPED_TRACE(server.name(0));
        NetworkPort port;
        ASSERT_TRUE(opens(port, server.name(0)));
        // Byte 255 is Telnet's own: it must pass as a byte of the board's, both ways.
        EXPECT_TRUE(port.sendText(everyByte())) << "every byte left";
        EXPECT_EQ(board.read(256, test::kDeviceDeadline), everyByte());
        board.write(everyByte());
        EXPECT_EQ(receive(port, 256), everyByte());
        EXPECT_FALSE(port.takeLost());
        port.close();
    }
}

TEST_F(NetworkPortTest, Rfc2217SetsTheBoardsLineAndTheModemLinesHoldNothingUp)
{
    // The server opens the board with a line of its own, which a plain
    // connection leaves as it is and RFC 2217 sets to the board's.
    test::PseudoTerminal plainBoard;
    test::PseudoTerminal board;
    test::Ser2netServer server({{plainBoard.slavePath(), Kind::Raw, "115200n81"},
                                {board.slavePath(), Kind::Rfc2217, "115200n81"}});
    NetworkPort plain;
    ASSERT_TRUE(opens(plain, server.name(0)));
    EXPECT_TRUE(test::waitUntil([&] { return plainBoard.lineText() == "115200 N 8 1"; }, [] {}));
    NetworkPort port;
    ASSERT_TRUE(opens(port, server.name(1)));
    EXPECT_EQ(board.lineText(), "9600 N 8 2");

    // The server answers no DTR or RTS on a pseudo-terminal: asking must
    // neither fail nor wait for the answer.
    const auto asked = std::chrono::steady_clock::now();
    port.setDtr(true);
    port.setRts(true);
    port.sendText(" 42\r");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, NetworkPort::kOpenDeadline / 2);
    EXPECT_EQ(board.read(4, test::kDeviceDeadline), " 42\r");
    EXPECT_FALSE(port.takeLost());
}

TEST_F(NetworkPortTest, SaysWhyAServerCannotBeUsed)
{
    test::PseudoTerminal board;
    test::Ser2netServer server({{board.slavePath(), Kind::Rfc2217}});
    NetworkPort holder;  // another client, which ser2net lets use the board alone
    ASSERT_TRUE(opens(holder, server.name(0)));
    const SilentServer silent(8);
    // Its queue of one is taken by a connection of the test's own: the next
    // asking gets no answer at all, as from a computer that drops it.
    const SilentServer full(0);
    const int queued = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(full.port());
    ASSERT_EQ(::connect(queued, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        std::string name;
        PortErrorKind kind;
        std::string advice;  // a part of what the diagnosis says to do
    };
    const std::string loopback = "127.0.0.1:";
    const std::vector<Case> cases{
        {"rfc2217://nosuchhost.invalid:2001", PortErrorKind::HostNotFound, "nosuchhost.invalid"},
        {"socket://" + loopback + std::to_string(test::Ser2netServer::freePort()), PortErrorKind::NothingListens,
         "Is ser2net running on 127.0.0.1"},
        {server.name(0), PortErrorKind::Refused, "Port already in use"},
        {"rfc2217://" + loopback + std::to_string(silent.port()), PortErrorKind::NotSerialDevice,
         "socket://127.0.0.1:" + std::to_string(silent.port())},
        {"rfc2217://" + loopback + std::to_string(full.port()), PortErrorKind::NoAnswer, "switched on and reachable"},
    };
    // Each on a thread of its own: two of them wait out the whole deadline.
    std::vector<std::future<std::optional<PortError>>> failures;
    for (const Case& row : cases)
        failures.push_back(std::async(std::launch::async, [name = row.name]() -> std::optional<PortError> {
            NetworkPort port;
            const PortResult<void> opened = port.open(SerialSettings{name});
            if (opened)
                return std::nullopt;
            return opened.error();
        }));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::optional<PortError> failure = failures[i].get();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, cases[i].kind) << portErrorText(*failure);
        const std::string diagnosis = portDiagnosis(*failure, systemPortFacts(), DiagnosisFor::CommandLine);
        EXPECT_NE(diagnosis.find(cases[i].advice), std::string::npos) << diagnosis;
        EXPECT_NE(diagnosis.find(cases[i].name), std::string::npos) << diagnosis;
    }
    ::close(queued);
}

TEST_F(NetworkPortTest, AStoppedServerIsALostBoardAndOneStartedAgainTakesItBack)
{
    test::PseudoTerminal board;
    test::Ser2netServer server({{board.slavePath(), Kind::Rfc2217}});
    NetworkPort port;
    ASSERT_TRUE(opens(port, server.name(0)));
    server.stop();
    std::optional<PortError> lost;
    ASSERT_TRUE(test::waitUntil([&] { return lost.has_value(); },
                                [&] {
                                    port.bytesWaiting();
                                    lost = port.takeLost();
                                }));
    EXPECT_EQ(lost->kind, PortErrorKind::Disconnected);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.sendText("1\r")) << "nothing leaves a lost port";
    const PortResult<void> whileStopped = port.open(SerialSettings{server.name(0)});
    ASSERT_FALSE(whileStopped);
    EXPECT_EQ(whileStopped.error().kind, PortErrorKind::NothingListens);

    server.start();
    ASSERT_TRUE(opens(port, server.name(0)));
    board.write("7\r");
    EXPECT_EQ(receive(port, 2), "7\r");
}

TEST_F(NetworkPortTest, AnInterruptEndsAnOpeningOrAPauseAtOnce)
{
    // A server that takes the connection and never answers holds the
    // opening for its whole deadline, unless the port is given up.
    const SilentServer silent(8);
    const std::string name = "rfc2217://127.0.0.1:" + std::to_string(silent.port());
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "pausing");
        test::PseudoTerminal board;
        test::Ser2netServer server({{board.slavePath()}});
        NetworkPort port;
        if (!opening) {
            ASSERT_TRUE(opens(port, server.name(0)));
        }
        auto waited = std::async(std::launch::async, [&] {
            const auto start = std::chrono::steady_clock::now();
            if (opening)
                EXPECT_FALSE(port.open(SerialSettings{name}));
            else
                port.delay(60'000);
            return std::chrono::steady_clock::now() - start;
        });
        std::this_thread::sleep_for(100ms);
        port.interrupt();
        ASSERT_EQ(waited.wait_for(NetworkPort::kOpenDeadline / 2), std::future_status::ready);
        EXPECT_LT(waited.get(), NetworkPort::kOpenDeadline / 2);
        // Given up for good: nothing more leaves, and it opens no more.
        EXPECT_FALSE(port.sendText("1\r"));
        EXPECT_FALSE(port.open(SerialSettings{server.name(0)}));
    }
}

TEST_F(NetworkPortTest, AClosingWhileTheBoardTalksLetsTheServerPassOnEverySentByte)
{
    // The server still holds bytes for a board that is slow to take them,
    // and the board's words are still unread when the port closes: a
    // connection simply closed then would be reset, and the server would
    // drop what it still had for the board.
    test::PseudoTerminal board;
    test::Ser2netServer server({{board.slavePath(), Kind::Raw}});
    NetworkPort port;
    SerialSettings fast{server.name(0)};
    fast.baudRate = 100'000'000;  // no pause before the close: the server alone holds the bytes
    ASSERT_TRUE(port.open(fast));
    std::string sent;
    for (int i = 0; sent.size() < 256 * 1024; ++i)
        sent += std::to_string(i) + "\r";
    port.sendText(sent);
    board.write(std::string(1000, '7'));
    std::this_thread::sleep_for(100ms);
    auto taken = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(300ms);
        return board.read(sent.size(), test::kDeviceDeadline);
    });
    port.close();
    const std::string arrived = taken.get();
    EXPECT_EQ(arrived.size(), sent.size());
    EXPECT_TRUE(arrived == sent);
}

// The window, the sends and the command line take their ports from one maker:
// a network name makes a network port, any other name a serial device.
TEST(PortMaker, TheNameChoosesTheKindOfPort)
{
    const struct {
        const char* name;
        bool network;
    } cases[] = {
        {"rfc2217://lab1:2001", true},
        {"socket://[::1]:2001", true},
        {"/dev/ttyUSB0", false},
        {"/dev/serial/by-id/usb-board", false},
        {"", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<SerialPort> port = makeSystemPort(row.name);
        EXPECT_EQ(dynamic_cast<NetworkPort*>(port.get()) != nullptr, row.network);
        EXPECT_EQ(dynamic_cast<QtSerialPort*>(port.get()) != nullptr, !row.network);
    }
}
