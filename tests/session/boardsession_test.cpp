#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include "doubles/fedportfacts.h"
#include "doubles/manualclock.h"
#include "doubles/recordingserialport.h"
#include "doubles/stringtextbox.h"
#include "common/clock.h"
#include "port/portfacts.h"
#include "session/boardsession.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using nubric::test::editorWith;

namespace {

// Runs the event loop until done, or until the time is up; whether done.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A box that remembers every text it showed, and whether a send ran then.
class WatchedBox final : public TextBox {
public:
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
        if (m_session != nullptr && m_session->sending())
            m_whileSending.push_back(m_box.text());
    }

    StringTextBox m_box;
    const BoardSession* m_session = nullptr;
    std::vector<std::string> m_whileSending;
};

class BoardSessionTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    test::TempDir dir;
    WatchedBox box;
};

const std::string kLabelIndent(14, ' ');

}  // namespace

TEST_F(BoardSessionTest, EachNumberHasTheTimeItsLastByteCameNotTheNextTick)
{
    const std::filesystem::path settings = dir.write("Nubric.ini", "3\r\n");
    auto owned = std::make_unique<RecordingSerialPort>();
    RecordingSerialPort& port = *owned;
    ManualClock clock;
    BoardSession session(std::move(owned), std::make_unique<FedPortFacts>(), box, settings,
                         ProgramSend::systemPort, clock);
    std::vector<Point> heard;
    QObject::connect(&session.points(), &BoardPoints::appended, [&](const Point& point) { heard.push_back(point); });
    session.startTerminal();

    // Two numbers 5 ms apart, the first in two pieces, all within one tick.
    clock.set(1.000);
    port.queueFromBoard("1");
    clock.set(1.002);
    port.queueFromBoard("2\r");
    clock.set(1.007);
    port.queueFromBoard("34\r");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_DOUBLE_EQ(heard[0].time, 1.002);
    EXPECT_DOUBLE_EQ(heard[1].time, 1.007);
    EXPECT_EQ(heard[0].value, 12);
    EXPECT_EQ(heard[1].value, 34);
    EXPECT_EQ(session.points().history().size(), 2u);

    // The box keeps its pace: nothing yet, then one character a tick.
    EXPECT_EQ(box.text(), "");
    EXPECT_TRUE(waitFor([&] { return box.text() == "12  34  "; })) << box.text();
}

TEST_F(BoardSessionTest, ASendRunsAsideAndRunOrEepromMeanwhileDoNothing)
{
    test::PseudoTerminal board;
    const std::filesystem::path settings = dir.write("Nubric.ini", board.slavePath() + "\r\n");
    BoardSession session(std::make_unique<RecordingSerialPort>(), std::make_unique<FedPortFacts>(), box, settings,
                         ProgramSend::systemPort, steadyClock());
    box.watch(session);
    int started = 0;
    int ended = 0;
    QObject::connect(&session, &BoardSession::sendStarted, [&] { ++started; });
    QObject::connect(&session, &BoardSession::sendEnded, [&] { ++ended; });

    std::vector<std::string> program(255, "0x0101  A = 1");
    program.push_back(kLabelIndent + "L1:");
    Editor editor = editorWith(program);
    session.download(Destination::Run, editor);
    ASSERT_TRUE(session.sending());
    // The program sent is the one at the click: what follows changes nothing of it.
    editor = editorWith({"0x4900  End "});
    session.download(Destination::Eeprom, editor);
    session.download(Destination::Run, editor);
    session.startTerminal();  // the device is the send's meanwhile

    std::string expected = "p 255";
    for (int i = 0; i < 255; ++i)
        expected += " 257";
    EXPECT_EQ(board.read(expected.size(), 10s), expected);
    ASSERT_TRUE(waitFor([&] { return !session.sending(); }));
    EXPECT_EQ(board.readAll(), "");  // no second send
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(box.text(), "    " + expected);
    EXPECT_EQ(box.reason(), "");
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

TEST_F(BoardSessionTest, ASendThatFailsSaysWhyInTheBoxAndTheNextStartOpensAgain)
{
    const std::filesystem::path settings = dir.write("Nubric.ini", "/dev/ttyUSB-nubric-missing\r\n");
    auto owned = std::make_unique<RecordingSerialPort>();
    RecordingSerialPort& port = *owned;
    BoardSession session(std::move(owned), std::make_unique<FedPortFacts>(), box, settings,
                         ProgramSend::systemPort, steadyClock());
    session.startTerminal();
    ASSERT_TRUE(port.isOpen());
    session.download(Destination::Run, editorWith({"0x4900  End "}));
    EXPECT_FALSE(port.isOpen());  // let go for the send
    ASSERT_TRUE(waitFor([&] { return !session.sending(); }));
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("no such port: /dev/ttyUSB-nubric-missing")) << box.reason();

    session.startTerminal();
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(session.terminal().polling());
}

namespace {

// Runs the event loop for that long.
void pass(std::chrono::milliseconds time)
{
    waitFor([] { return false; }, time);
}

// A USB serial adapter as the system lists it.
PortIdentity adapter(const std::string& path, const std::string& serial)
{
    return PortIdentity{path, path, serial, 0x10c4, 0xea60, "1-2"};
}

// A session on a recording port whose board is looked for among fed ports,
// connected by a click to the port the settings name.
class ReturningBoardTest : public BoardSessionTest {
public:
    void SetUp() override
    {
        BoardSessionTest::SetUp();
        auto owned = std::make_unique<RecordingSerialPort>();
        port = owned.get();
        auto fed = std::make_unique<FedPortPresence>();
        presence = fed.get();
        presence->present = {adapter("/dev/ttyUSB0", "A1")};
        // Sends go to a board that is not there, and are counted.
        const ProgramSend::PortMaker sendPorts = [this] {
            ++sends;
            auto missing = std::make_unique<RecordingSerialPort>();
            missing->failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyUSB0"});
            return std::unique_ptr<SerialPort>(std::move(missing));
        };
        session = std::make_unique<BoardSession>(std::move(owned), std::make_unique<FedPortFacts>(), box,
                                                 dir.write("Nubric.ini", "/dev/ttyUSB0\r\n"), sendPorts,
                                                 steadyClock());
        session->setPresence(std::move(fed));
        session->startTerminal();
    }

    // The board is unplugged: its port goes, and the terminal notices at its next look.
    void unplug()
    {
        presence->present.clear();
        port->loseDevice();
        ASSERT_TRUE(waitFor([&] { return session->waitingForBoard(); }));
    }

    std::vector<std::string> opens() const
    {
        std::vector<std::string> found;
        for (const std::string& action : port->actions())
            if (action.starts_with("open "))
                found.push_back(action);
        return found;
    }

    std::vector<std::string> logged() const
    {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < session->log().size(); ++i) {
            const LogEntry& entry = session->log()[i];
            lines.push_back((entry.kind == LogKind::Typed ? "> " : entry.kind == LogKind::Event ? "-- " : "")
                            + entry.text);
        }
        return lines;
    }

    RecordingSerialPort* port = nullptr;
    FedPortPresence* presence = nullptr;
    std::atomic<int> sends = 0;
    std::unique_ptr<BoardSession> session;
};

}  // namespace

TEST_F(ReturningBoardTest, TheSameAdapterUnderANewPathIsOpenedAgainWithoutAClickAndSaidSo)
{
    port->queueFromBoard("12\r");
    unplug();
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("device disconnected: /dev/ttyUSB0")) << box.reason();
    EXPECT_TRUE(box.reason().ends_with("\n" + BoardSession::waitingNote())) << box.reason();

    // Back under another number, beside an adapter the user never chose.
    presence->present = {adapter("/dev/ttyUSB0", "B2"), adapter("/dev/ttyUSB1", "A1")};
    const auto returned = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([&] { return session->terminal().connected(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - returned, 1s);
    EXPECT_EQ(opens(), (std::vector<std::string>{"open /dev/ttyUSB0 9600 N 8 2", "open /dev/ttyUSB1 9600 N 8 2"}));
    EXPECT_FALSE(session->waitingForBoard());
    EXPECT_EQ(box.reason(), "/dev/ttyUSB0: the board is back as /dev/ttyUSB1");
    EXPECT_EQ(box.text(), "") << "the box starts afresh, as after a click";
    EXPECT_TRUE(session->terminal().polling());

    // Goes on as before: a typed number is answered, numbers are a new opening.
    port->clearRecord();
    box.append("5\r\n");
    ASSERT_TRUE(waitFor([&] { return port->sent() == " 5\r"; })) << port->sent();
    port->queueFromBoard("34\r");
    ASSERT_EQ(session->points().history().size(), 2u);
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
    session->startTerminal();
    EXPECT_EQ(box.reason(), "");
    EXPECT_EQ(opens(), std::vector<std::string>{});
}

TEST_F(ReturningBoardTest, NoPortTheUserDidNotChooseIsOpenedAndASendIsNeverRepeated)
{
    struct Case {
        const char* name;
        // The serial number of the adapter that comes under a new path.
        const char* comes;
        std::function<void(ReturningBoardTest&)> meanwhile;
    };
    const std::vector<Case> cases{
        {"other adapters only", "B3", [](ReturningBoardTest&) {}},
        {"a download while waiting ends the wait", "A1",
         [](ReturningBoardTest& test) {
             test.session->download(Destination::Run, editorWith({"0x4900  End "}));
             ASSERT_TRUE(waitFor([&] { return !test.session->sending(); }));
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
        ASSERT_TRUE(session->terminal().connected());
        port->clearRecord();
        unplug();
        presence->present = {adapter("/dev/ttyUSB0", "B2")};
        c.meanwhile(*this);
        const std::size_t opened = opens().size();
        sends = 0;
        const std::string sent = port->sent();
        // The chosen adapter comes back only once nothing may open it any more.
        pass(2 * BoardReturn::kLookInterval);
        presence->present = {adapter("/dev/ttyUSB0", "B2"), adapter("/dev/ttyUSB1", c.comes)};
        pass(3 * BoardReturn::kLookInterval);
        EXPECT_EQ(opens().size(), opened);
        EXPECT_EQ(port->sent(), sent);
        EXPECT_LE(sends, 1);
        EXPECT_FALSE(session->terminal().connected());
        // Back to the first port for the next case.
        ASSERT_TRUE(session->choosePort("/dev/ttyUSB0").ok());
        presence->present = {adapter("/dev/ttyUSB0", "A1")};
    }
}

TEST_F(ReturningBoardTest, AStalledBoardIsNotWaitedFor)
{
    port->stallSends();
    box.append("5\r\n");
    ASSERT_TRUE(waitFor([&] { return box.text() == "COM ERROR"; })) << box.text();
    EXPECT_TRUE(box.reason().starts_with("device stalled")) << box.reason();
    EXPECT_FALSE(session->waitingForBoard());
    // The answer typed, then why nothing more comes.
    EXPECT_EQ(logged(), (std::vector<std::string>{
                            "-- /dev/ttyUSB0: connected",
                            "> 5",
                            "-- /dev/ttyUSB0: COM ERROR: device stalled: it took nothing for 5 seconds",
                        }));
}
