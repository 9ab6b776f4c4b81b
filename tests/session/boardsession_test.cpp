/*
 * Tests BoardSession from the outside: a FakeBoard stands for its ports, fed port facts and
 * presence stand for the system, a WatchedBox records what it shows, and a temporary settings file
 * names the port. Each test starts something, such as a click, a download, an unplug or a stall,
 * and then runs the Qt event loop with runUntil or runFor until the session reaches the state
 * checked. They cover when parsed numbers are timed, which port a click opens and opens again,
 * what a download streams and logs, how failures and stalls are reported, and how an unplugged
 * adapter is found again by its serial number.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/clock.h"
#include "doubles/fakeboard.h"
#include "doubles/fedportfacts.h"
#include "doubles/manualclock.h"
#include "doubles/sessiondownload.h"
#include "doubles/stringtextbox.h"
#include "link/boardreturn.h"
#include "port/portfacts.h"
#include "session/boardsession.h"
#include "support/editing.h"
#include "support/eventloop.h"
#include "support/pseudoterminal.h"
#include "support/ownusersettings.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using nubric::test::editorWith;
using test::runFor;
using test::runUntil;

namespace {

// A stop ends whatever a port does within this, stalled device or not.
constexpr auto kStopPromise = 500ms;

// A box that remembers every text it showed, and whether a send ran then.
class WatchedBox final : public TextBox {
public:
    // Forwards to StringTextBox and records the text after each change while the watched session
    // is sending.
    std::string text() const override { return m_box.text(); }
    void setText(std::string text) override
    {
        m_box.setText(std::move(text));
        remember();
    }
    void append(std::string_view text) override
    {
        m_box.append(text);
        remember();
    }
    void showReason(std::string_view reason) override { m_box.showReason(reason); }

    const std::string& reason() const { return m_box.reason(); }
    // The texts shown while the session said it was sending.
    const std::vector<std::string>& shownWhileSending() const { return m_whileSending; }
    void watch(const BoardSession& session) { m_session = &session; }

private:
    void remember()
    {
        // m_session stays null until watch() is called, so only tests that watch a session record
        // anything.
        if (m_session != nullptr && m_session->sending())
            m_whileSending.push_back(m_box.text());
    }

    StringTextBox m_box;
    const BoardSession* m_session = nullptr;
    std::vector<std::string> m_whileSending;
};

class BoardSessionTest : public ::testing::Test {
protected:
    // The session and the signal connections need a core application for the Qt event loop that
    // runUntil drives.
    void SetUp() override { test::ensureCoreApplication(); }
    // Whatever a test did, the thread the session lives on never touched a port.
    void TearDown() override { EXPECT_EQ(board.callsOn(std::this_thread::get_id()), 0u); }

    // The settings file holds the port name followed by CRLF. The clock can be replaced by a
    // ManualClock so that a test can set the time of each byte.
    std::unique_ptr<BoardSession> makeSession(const std::string& port, Clock& clock = steadyClock())
    {
        return std::make_unique<BoardSession>(board.maker(), std::make_unique<FedPortFacts>(), box,
                                              dir.write("Nubric.ini", port + "\r\n"), clock);
    }

    // A port chosen is kept for the user: for the test's own user only.
    test::OwnUserSettings user;
    test::TempDir dir;
    FakeBoard board;
    WatchedBox box;
};

// Editor lines that start with this indent hold labels or remarks; the cases below show that they
// are not sent.
const std::string kLabelIndent(14, ' ');

}  // namespace

TEST_F(BoardSessionTest, EachNumberHasTheTimeItsLastByteCameNotTheNextTick)
{
    ManualClock clock;
    const auto session = makeSession("3", clock);
    std::vector<Point> heard;
    QObject::connect(&session->points(), &BoardPoints::appended, [&](const Point& point) { heard.push_back(point); });
    session->startTerminal();
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));

    // Two numbers 5 ms apart, the first in two pieces, all within one tick.
    clock.set(1.000);
    board.print("1");
    clock.set(1.002);
    board.print("2\r");
    ASSERT_TRUE(runUntil([&] { return heard.size() == 1; }));
    clock.set(1.007);
    board.print("34\r");
    ASSERT_TRUE(runUntil([&] { return heard.size() == 2; }));
    // The first number ends with "2\r" at 1.002, not at 1.000 when its first digit came.
    EXPECT_DOUBLE_EQ(heard[0].time, 1.002);
    EXPECT_DOUBLE_EQ(heard[1].time, 1.007);
    EXPECT_EQ(heard[0].value, 12);
    EXPECT_EQ(heard[1].value, 34);
    EXPECT_EQ(session->points().history().size(), 2u);

    // The box keeps its pace: one character a tick.
    EXPECT_TRUE(runUntil([&] { return box.text() == "12  34  "; })) << box.text();
}

TEST_F(BoardSessionTest, AClickReadsThePortOnceAndTheBoardWatchedForIsTheOneOpened)
{
    // Another window writes the settings file while this one opens its port.
    const auto session = makeSession("/dev/ttyUSB0");
    // Changes the settings file during the open. The session must still use the port it read at
    // the click and watch for that port's return.
    board.onOpen([&] { dir.write("Nubric.ini", "/dev/ttyUSB7\r\n"); });
    auto presence = std::make_unique<FedPortPresence>();
    FedPortPresence& fed = *presence;
    fed.present = {PortIdentity{"/dev/ttyUSB0", "/dev/ttyUSB0", {}, {}, {}, {}},
                   PortIdentity{"/dev/ttyUSB7", "/dev/ttyUSB7", {}, {}, {}, {}}};
    session->setPresence(std::move(presence));
    session->startTerminal();
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    board.onOpen({});

    // Unplugged, then back: the port opened is the one opened again.
    const std::vector<PortIdentity> both = fed.present;
    fed.present = {both[1]};
    board.vanish();
    ASSERT_TRUE(runUntil([&] { return session->waitingForBoard(); }));
    board.clearRecord();
    // ttyUSB0 comes back with a new second identity field while ttyUSB7 has been present all
    // along. Only ttyUSB0 is opened, although the settings file now names ttyUSB7.
    fed.present = {PortIdentity{"/dev/ttyUSB0", "/dev/ttyUSB0-new", {}, {}, {}, {}}, both[1]};
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    EXPECT_EQ(board.opens(), std::vector<std::string>{"open /dev/ttyUSB0 9600 N 8 2"});
    EXPECT_EQ(box.reason(), "/dev/ttyUSB0: the board is back");
}

TEST_F(BoardSessionTest, ASendRunsAsideAndRunOrEepromMeanwhileDoNothing)
{
    test::PseudoTerminal device;
    // A real pseudo-terminal through makeSystemPort, so the stream can be read byte for byte from
    // the device.
    BoardSession session(makeSystemPort, std::make_unique<FedPortFacts>(), box,
                         dir.write("Nubric.ini", device.slavePath() + "\r\n"), steadyClock());
    box.watch(session);
    int started = 0;
    int ended = 0;
    QObject::connect(&session, &BoardSession::sendStarted, [&] { ++started; });
    QObject::connect(&session, &BoardSession::sendEnded, [&] { ++ended; });

    // Each code 0x0101 is sent as 257. The label is not sent, so the count is 255, while the line
    // count shown first is 256.
    std::vector<std::string> program(255, "0x0101  A = 1");
    program.push_back(kLabelIndent + "L1:");
    Editor editor = editorWith(program);
    session.download(Destination::Run, editor);
    ASSERT_TRUE(session.sending());
    // The program sent is the one at the click: what follows changes nothing of it.
    editor = editorWith({"0x4900  End "});
    // Both downloads and the click come while the first send runs. Each must do nothing, which is
    // why started and ended stay 1.
    session.download(Destination::Eeprom, editor);
    session.download(Destination::Run, editor);
    session.startTerminal();  // the device is the send's meanwhile

    std::string expected = "p 255";
    for (int i = 0; i < 255; ++i)
        expected += " 257";
    ASSERT_TRUE(runUntil([&] { return !session.sending(); }));
    EXPECT_EQ(device.readAll(), expected);  // once: no second send
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(box.text(), "    " + expected);
    EXPECT_EQ(box.reason(), "");
    // After a send the terminal is left off and does not poll.
    EXPECT_FALSE(session.terminal().active());
    EXPECT_FALSE(session.terminal().polling());

    // The log grew while the send ran: the command, then word by word.
    const std::vector<std::string>& shown = box.shownWhileSending();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "256");  // the count of lines comes first, as ever
    EXPECT_EQ(shown[1], "    p 255");
    EXPECT_EQ(shown[2], "    p 255 257");
    EXPECT_EQ(shown.back(), "    " + expected);
}

TEST_F(BoardSessionTest, TheStreamAndTheLogForEveryKindOfProgram)
{
    const std::string placeholder(9, ' ');
    std::vector<std::string> far(300, "0x4A00  Nop ");
    far.push_back(kLabelIndent + "L1:");
    far.push_back("0x2000  Goto L1:");
    struct Case {
        const char* name;
        Destination destination;
        std::vector<std::string> lines;
        const char* sent;
        const char* log;
    };
    const Case cases[] = {
        {"EEPROM", Destination::Eeprom,
         {"0x3100  A = A Shl 1 ", "0x2800  x", kLabelIndent + "REM r", "0x0101", "0x0102", "0x4900  End "},
         "e 5 12544 10240 257 258 18688", "    e 5 12544 10240 257 258 18688"},
        {"labels are not sent", Destination::Run, {"0x0101  A = 1", "0x4900  End ", kLabelIndent + "L1:"},
         "p 2 257 18688", "    p 2 257 18688"},
        {"a single instruction line is sent", Destination::Run, {"0x4900  End "}, "p 1 18688", "    p 1 18688"},
        {"an empty program logs its count", Destination::Run, {}, "", "0"},
        {"the empty start-up line alone sends nothing", Destination::Run, {""}, "", "    p 0"},
        {"a lone remark sends nothing", Destination::Run, {kLabelIndent + "REM r"}, "", "    p 0"},
        {"two lines without code send the count", Destination::Run, {"", placeholder}, "p 0", "    p 0"},
        {"only lines with a code count", Destination::Run,
         {"0x0101  A = 1", "0zz", placeholder, kLabelIndent + "L1:", "", "0bc"}, "p 2 257 188", "    p 2 257 188"},
        {"a jump beyond address 255 sends nothing", Destination::Eeprom, far, "",
         "JUMP ERROR: line 302 jumps to L1: at address 300, beyond 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor = editorWith(c.lines);
        // An empty line list gets the editor's new program, made with a throwaway BoxTexts.
        if (c.lines.empty()) {
            BoxTexts boxes;
            editor.newProgram(boxes);
        }
        // Each case runs one whole download through a session whose port is "3" and collects the
        // stream, the log, the reason and whether it was refused.
        const SessionDownload done = downloadThroughSession(c.destination, editor, dir.write("Nubric.ini", "3\r\n"));
        EXPECT_EQ(done.stream, c.sent);
        // The board model takes the stream as this one text.
        const DownloadPlan plan = planDownload(c.destination, editor);
        // Checks the session's stream against planDownload and streamText, and expects nothing
        // sent when the plan does not send or is refused.
        EXPECT_EQ(done.stream, plan.sends && !plan.refusal ? streamText(plan) : std::string());
        EXPECT_EQ(done.log, c.log);
        EXPECT_EQ(done.refused, std::string(c.log).starts_with("JUMP"));
        // A reason is given exactly when the download is refused.
        EXPECT_EQ(done.reason.empty(), !done.refused);
    }
}

TEST_F(BoardSessionTest, ASendThatFailsSaysWhyInTheBoxAndTheNextStartOpensAgain)
{
    const auto session = makeSession("/dev/ttyUSB0");
    session->startTerminal();
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    // From now on every open fails. The send has to let go of the terminal's port and open its
    // own, so it fails with this error.
    board.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
    session->download(Destination::Run, editorWith({"0x4900  End "}));
    ASSERT_TRUE(runUntil([&] { return !session->sending(); }));
    EXPECT_FALSE(session->connected());  // let go for the send
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("no such port: /dev/ttyUSB0")) << box.reason();

    // With opens working again, one click reconnects and the terminal polls once more.
    board.failOpens(std::nullopt);
    session->startTerminal();
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    EXPECT_TRUE(session->terminal().polling());
}

TEST_F(BoardSessionTest, TheSessionGoesAtOnceWhileItsBoardTakesNothing)
{
    struct Case {
        const char* name;
        std::function<void(BoardSession&)> stuck;
    };
    const Case cases[] = {
        {"a send", [](BoardSession& session) { session.download(Destination::Run, editorWith({"0x4900  End "})); }},
        {"a typed answer",
         [](BoardSession& session) {
             session.startTerminal();
             ASSERT_TRUE(runUntil([&] { return session.connected(); }));
             session.edited("5\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // While stalled, the fake board blocks the call that reaches it. board.blocked() shows the
        // session's worker is stuck in it.
        board.stall();
        auto session = makeSession("/dev/ttyUSB0");
        c.stuck(*session);
        ASSERT_TRUE(runUntil([&] { return board.blocked(); }));
        // Destroying the session must end the blocked call within kStopPromise, 500 ms, and set
        // the board free.
        EXPECT_LT(test::timed([&] { session.reset(); }), kStopPromise);
        EXPECT_FALSE(board.blocked());
        // Unstalled before the next case makes a new session.
        board.stall(false);
    }
}

namespace {

// A USB serial adapter as the system lists it.
PortIdentity adapter(const std::string& path, const std::string& serial)
{
    // Every adapter has the same vendor, product and location. Only the path and the serial number
    // differ, so the tests tell the chosen board from the others by its serial.
    return PortIdentity{path, path, serial, 0x10c4, 0xea60, "1-2"};
}

// A session whose board is looked for among fed ports, connected by a click
// to the port the settings name.
class ReturningBoardTest : public BoardSessionTest {
public:
    void SetUp() override
    {
        BoardSessionTest::SetUp();
        auto fed = std::make_unique<FedPortPresence>();
        // The raw pointer is taken before ownership moves to the session. It stays valid as long
        // as session lives.
        presence = fed.get();
        presence->present = {adapter("/dev/ttyUSB0", "A1")};
        session = makeSession("/dev/ttyUSB0");
        session->setPresence(std::move(fed));
        session->startTerminal();
        ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    }

    // The board is unplugged: its port goes, and nothing opens it until it is back.
    void unplug()
    {
        // The order matters: the port leaves the list and further opens fail before the board
        // vanishes. The session then cannot reopen it and waits.
        presence->present.clear();
        board.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
        board.vanish();
        ASSERT_TRUE(runUntil([&] { return session->waitingForBoard(); }));
    }

    void plugIn(std::vector<PortIdentity> ports)
    {
        // The failure is lifted before the port is listed again, so the session's next look opens
        // it.
        board.failOpens(std::nullopt);
        presence->present = std::move(ports);
    }

    std::vector<std::string> logged() const
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < session->log().size(); ++i) {
            const LogEntry& entry = session->log()[i];
            // Marks typed entries with "> " and events with "-- ", as the saved log does.
            lines.push_back((entry.kind == LogKind::Typed ? "> " : entry.kind == LogKind::Event ? "-- " : "")
                            + entry.text);
        }
        return lines;
    }

    FedPortPresence* presence = nullptr;
    std::unique_ptr<BoardSession> session;
};

}  // namespace

TEST_F(ReturningBoardTest, TheSameAdapterUnderANewPathIsOpenedAgainWithoutAClickAndSaidSo)
{
    board.print("12\r");
    ASSERT_TRUE(runUntil([&] { return session->points().history().size() == 1; }));
    unplug();
    EXPECT_EQ(box.text(), "COM ERROR");
    // One text: the terminal connects by itself, so nothing asks for a click.
    EXPECT_EQ(box.reason(),
              "device disconnected: /dev/ttyUSB0; plug it in again: the terminal connects again by itself once it "
              "is back.");

    // Back under another number, beside an adapter the user never chose.
    board.clearRecord();
    const auto returned = std::chrono::steady_clock::now();
    // ttyUSB0 now belongs to adapter B2, which was never chosen, and A1 is at ttyUSB1. Only
    // ttyUSB1 may be opened, within 1 s.
    plugIn({adapter("/dev/ttyUSB0", "B2"), adapter("/dev/ttyUSB1", "A1")});
    ASSERT_TRUE(runUntil([&] { return session->connected(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - returned, 1s);
    EXPECT_EQ(board.opens(), std::vector<std::string>{"open /dev/ttyUSB1 9600 N 8 2"});
    EXPECT_FALSE(session->waitingForBoard());
    EXPECT_EQ(box.reason(), "/dev/ttyUSB0: the board is back as /dev/ttyUSB1");
    EXPECT_EQ(box.text(), "") << "the box starts afresh, as after a click";
    EXPECT_TRUE(session->terminal().polling());

    // Goes on as before: a typed number is answered, numbers are a new opening.
    board.clearRecord();
    session->edited("5\r\n");
    ASSERT_TRUE(runUntil([&] { return board.sent() == " 5\r"; })) << board.sent();
    board.print("34\r");
    ASSERT_TRUE(runUntil([&] { return session->points().history().size() == 2; }));
    // Numbers after the return count as session 1, apart from the numbers before the unplug.
    EXPECT_EQ(session->points().history().newest().session, 1u);

    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "-- /dev/ttyUSB0: connected",
                            "12",
                            "-- /dev/ttyUSB0: the board is gone; waiting for it to come back",
                            "-- /dev/ttyUSB0: the board is back as /dev/ttyUSB1",
                            "> 5",
                            "34",
                        }));

    // The next click puts the resting tip back and keeps the port.
    board.clearRecord();
    // A click while connected only clears the reason. For two look intervals nothing is opened
    // again.
    session->startTerminal();
    EXPECT_EQ(box.reason(), "");
    runFor(2 * BoardReturn::kLookInterval);
    EXPECT_EQ(board.opens(), std::vector<std::string>{});
}

TEST_F(ReturningBoardTest, NoPortTheUserDidNotChooseIsOpenedAndASendIsNeverRepeated)
{
    struct Case {
        const char* name;
        // The serial number of the adapter that comes under a new path.
        const char* comes;
        std::function<void(ReturningBoardTest&)> meanwhile;
    };
    // In every case the adapter that comes back later must cause no action: B3 was never chosen,
    // and in the other cases the wait has already ended.
    const std::vector<Case> cases{
        {"other adapters only", "B3", [](ReturningBoardTest&) {}},
        {"a download while waiting ends the wait", "A1",
         [](ReturningBoardTest& test) {
             // The send itself fails, since opens still fail after unplug(), and that failure ends
             // the wait.
             test.session->download(Destination::Run, editorWith({"0x4900  End "}));
             ASSERT_TRUE(runUntil([&] { return !test.session->sending(); }));
             EXPECT_FALSE(test.session->waitingForBoard());
         }},
        {"another port chosen while waiting ends the wait", "A1",
         [](ReturningBoardTest& test) {
             ASSERT_TRUE(test.session->choosePort("/dev/ttyUSB7").ok());
             EXPECT_FALSE(test.session->waitingForBoard());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->startTerminal();
        ASSERT_TRUE(runUntil([&] { return session->connected(); }));
        unplug();
        presence->present = {adapter("/dev/ttyUSB0", "B2")};
        c.meanwhile(*this);
        board.clearRecord();
        // The chosen adapter comes back only once nothing may open it any more.
        runFor(2 * BoardReturn::kLookInterval);
        plugIn({adapter("/dev/ttyUSB0", "B2"), adapter("/dev/ttyUSB1", c.comes)});
        runFor(3 * BoardReturn::kLookInterval);
        // No open and no repeated send: the board records nothing at all.
        EXPECT_EQ(board.actions(), std::vector<std::string>{});
        EXPECT_FALSE(session->connected());
        // Back to the first port for the next case.
        ASSERT_TRUE(session->choosePort("/dev/ttyUSB0").ok());
        presence->present = {adapter("/dev/ttyUSB0", "A1")};
    }
}

TEST_F(ReturningBoardTest, AStalledBoardIsNotWaitedFor)
{
    // The fake board now takes nothing, so the typed answer blocks until
    // SerialPort::kStallTimeout. The wait allows 5 s more than that.
    board.stall();
    session->edited("5\r\n");
    ASSERT_TRUE(runUntil([&] { return box.text() == "COM ERROR"; }, SerialPort::kStallTimeout + 5s)) << box.text();
    EXPECT_TRUE(box.reason().starts_with("device stalled")) << box.reason();
    // A stall is not an unplug: the port did not vanish, so the session does not wait for a
    // return.
    EXPECT_FALSE(session->waitingForBoard());
    // The answer typed, then why nothing more comes.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "-- /dev/ttyUSB0: connected",
                            "> 5",
                            "-- /dev/ttyUSB0: COM ERROR: device stalled: it took nothing for 5 seconds",
                        }));
}
