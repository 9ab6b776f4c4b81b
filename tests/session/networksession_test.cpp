// The window's link to a board on another computer: ser2net, started by the
// test on 127.0.0.1, bridges a network port to a pseudo-terminal stand-in.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "doubles/fedportfacts.h"
#include "doubles/stringtextbox.h"
#include "port/networkport.h"
#include "port/portmaker.h"
#include "session/boardsession.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "support/ser2netserver.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::Ser2netServer;

namespace {

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A listener on 127.0.0.1 at a given port that takes connections into its
// queue and never says a word: a server that does not answer.
class SilentListener {
public:
    explicit SilentListener(std::uint16_t port) : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const int on = 1;
        ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        m_listening = ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_socket, 16) == 0;
    }
    ~SilentListener() { ::close(m_socket); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool listening() const { return m_listening; }

private:
    int m_socket;
    bool m_listening = false;
};

class NetworkSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureCoreApplication();
        if (!Ser2netServer::installed())
            GTEST_SKIP() << "ser2net is not installed (scripts/test installs it)";
    }

    std::unique_ptr<BoardSession> sessionOn(const std::string& port)
    {
        return std::make_unique<BoardSession>(makeSystemPort, std::make_unique<FedPortFacts>(), box,
                                              dir.write("Nubric.ini", port + "\r\n"), steadyClock());
    }

    std::vector<std::string> logged(const BoardSession& session) const
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < session.log().size(); ++i) {
            const LogEntry& entry = session.log()[i];
            lines.push_back((entry.kind == LogKind::Typed ? "> " : entry.kind == LogKind::Event ? "-- " : "")
                            + entry.text);
        }
        return lines;
    }

    test::TempDir dir;
    StringTextBox box;
};

}  // namespace

TEST_F(NetworkSessionTest, TheTerminalPrintsAnswersAndConnectsAgainWhenTheServerIsBack)
{
    test::PseudoTerminal board;
    Ser2netServer server({{board.slavePath()}});
    const std::string name = server.name(0);
    const auto session = sessionOn(name);
    session->startTerminal();
    ASSERT_TRUE(waitFor([&] { return session->connected(); })) << box.reason();

    // Telnet's own byte 255 among the board's digits is one of its bytes.
    board.write("1\xff" "2\r");
    ASSERT_TRUE(waitFor([&] { return session->points().history().size() == 1; }));
    EXPECT_EQ(session->points().history().newest().value, 12);
    EXPECT_TRUE(waitFor([&] { return box.text() == "12  "; })) << box.text();
    session->edited(box.text() + "0x1F\r\n");
    std::string answer;
    waitFor([&] {
        answer += board.read(4 - answer.size(), 10ms);
        return answer.size() >= 4;
    });
    EXPECT_EQ(answer, " 31\r");

    server.stop();
    ASSERT_TRUE(waitFor([&] { return session->waitingForBoard(); }));
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("connection lost: " + name)) << box.reason();
    // The window waits by itself, so the text asks for no click.
    EXPECT_NE(box.reason().find("by itself"), std::string::npos) << box.reason();
    EXPECT_EQ(box.reason().find("click"), std::string::npos) << box.reason();

    // Back once the server takes the connection and sets the line again.
    server.start();
    ASSERT_TRUE(waitFor([&] { return session->connected(); })) << box.reason();
    EXPECT_FALSE(session->waitingForBoard());
    EXPECT_EQ(box.reason(), name + ": the board is back");
    board.write("34\r");
    ASSERT_TRUE(waitFor([&] { return session->points().history().size() == 2; }));
    EXPECT_EQ(session->points().history().newest().value, 34);
    EXPECT_EQ(session->points().history().newest().session, 1u);

    EXPECT_EQ(logged(*session), (std::vector<std::string>{
                                    "-- " + name + ": connected",
                                    "12",
                                    "> 31",
                                    "-- " + name + ": the board is gone; waiting for it to come back",
                                    "-- " + name + ": the board is back",
                                    "34",
                                }));
}

TEST_F(NetworkSessionTest, WhatKeepsTheBoardAwayIsSaidBesideTheBox)
{
    // The click says what keeps the board away, and what to do, without
    // holding the window while the name is looked up or the server asked.
    const std::string nothingThere = "rfc2217://127.0.0.1:" + std::to_string(Ser2netServer::freePort());
    const std::uint16_t silentPort = Ser2netServer::freePort();
    const SilentListener silent(silentPort);  // takes the connection, never sets the line
    ASSERT_TRUE(silent.listening());
    const struct {
        std::string port;
        std::string said;
        std::string todo;
    } cases[] = {
        {nothingThere, "nothing listens at 127.0.0.1:", "Then click into the terminal box again."},
        {"socket://nosuchhost.invalid:2001", "no computer named nosuchhost.invalid is known", "Port, Other…"},
        {"rfc2217://127.0.0.1:" + std::to_string(silentPort), "no RFC 2217 port: rfc2217://127.0.0.1:",
         "socket://127.0.0.1:" + std::to_string(silentPort)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.port);
        const auto session = sessionOn(row.port);
        const auto clicked = std::chrono::steady_clock::now();
        session->startTerminal();
        EXPECT_LT(std::chrono::steady_clock::now() - clicked, NetworkPort::kOpenDeadline / 5);
        EXPECT_EQ(box.text(), "");
        EXPECT_EQ(box.reason(), row.port + ": connecting…");
        ASSERT_TRUE(waitFor([&] { return box.text() == "COM ERROR"; }, NetworkPort::kOpenDeadline + 5s));
        EXPECT_TRUE(box.reason().starts_with(row.said)) << box.reason();
        EXPECT_NE(box.reason().find(row.todo), std::string::npos) << box.reason();
        EXPECT_FALSE(session->connected());
    }

    // A send whose server goes away on the way says how far it came.
    test::PseudoTerminal board;
    Ser2netServer server({{board.slavePath()}});
    const auto sending = sessionOn(server.name(0));
    sending->download(Destination::Run, test::editorWith(std::vector<std::string>(255, "0x0101  A = 1")));
    // The send starts once the terminal's channel let the port go: the event loop runs meanwhile.
    std::string arrived;
    ASSERT_TRUE(waitFor([&] {
        arrived += board.read(40 - arrived.size(), 10ms);
        return arrived.size() >= 40;
    }));
    server.stop();
    ASSERT_TRUE(waitFor([&] { return !sending->sending(); }));
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("after ")) << box.reason();
    EXPECT_NE(box.reason().find(" of 255 code words: connection lost: " + server.name(0)), std::string::npos)
        << box.reason();
}

TEST_F(NetworkSessionTest, AServerThatDoesNotAnswerNeverHoldsTheWindowWhileTheBoardIsAwaited)
{
    test::PseudoTerminal board;
    Ser2netServer server({{board.slavePath()}});
    const auto session = sessionOn(server.name(0));
    session->startTerminal();
    ASSERT_TRUE(waitFor([&] { return session->connected(); })) << box.reason();
    server.stop();
    ASSERT_TRUE(waitFor([&] { return session->waitingForBoard(); }));

    // At the server's place something takes connections and never answers,
    // as a computer that drops them or a name service gone quiet: every look
    // for the board waits out the opening's deadline, never on the window's thread.
    {
        const SilentListener silent(server.port(0));
        ASSERT_TRUE(silent.listening());
        auto longestTurn = std::chrono::steady_clock::duration::zero();
        const auto watchedUntil = std::chrono::steady_clock::now() + NetworkPort::kOpenDeadline + 2s;
        for (auto last = std::chrono::steady_clock::now(); last < watchedUntil;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto now = std::chrono::steady_clock::now();
            longestTurn = std::max(longestTurn, now - last);
            last = now;
        }
        EXPECT_LT(longestTurn, NetworkPort::kOpenDeadline / 5);
        EXPECT_TRUE(session->waitingForBoard());
        EXPECT_EQ(box.text(), "COM ERROR");
    }

    server.start();
    ASSERT_TRUE(waitFor([&] { return session->connected(); }, NetworkPort::kOpenDeadline + 10s))
        << box.reason();
    board.write("56\r");
    ASSERT_TRUE(waitFor([&] { return session->points().history().size() == 1; }));
    EXPECT_EQ(session->points().history().newest().value, 56);
}
