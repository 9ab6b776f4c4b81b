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
#include "link/clock.h"
#include "link/portfacts.h"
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
    int ended = 0;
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
