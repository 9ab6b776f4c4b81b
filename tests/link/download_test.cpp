/*
 * Checks how an edited listing becomes the stream sent to the board: a letter for the destination
 * (p to run, e for EEPROM), then the count of code words, then each code word in decimal, along
 * with the calls made on the port around it. DownloadTest runs Download alongside a Terminal that
 * shares its recording port and text box, so the tests also check that a download closes the port
 * and leaves the terminal stopped until it is started again. SendProgramTest calls sendProgram
 * directly, with events that record the open and each word's progress and can ask for a stop.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doubles/recordingserialport.h"
#include "doubles/stringtextbox.h"
#include "common/clock.h"
#include "link/download.h"
#include "port/systemportfacts.h"
#include "support/editing.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::editorWith;
using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

namespace {

// In these cases, lines starting with 14 blanks (labels, remarks) or made of 9 blanks carry no
// code word and do not count.
const std::string kLabelIndent(14, ' ');
const std::string kPlaceholder(9, ' ');

class DownloadTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // With this settings file, every open in DownloadTest goes to /dev/ttyS2.
    std::filesystem::path settings = dir.write("Nubric.ini", "3\r\n");
    RecordingSerialPort port;
    StringTextBox box;
    // terminal and download share the port and the box, which is what lets these tests see how a
    // download affects the terminal.
    Terminal terminal{port, box, settings, systemPortFacts(), steadyClock()};
    Download download{port, terminal, box, settings, systemPortFacts()};
};

}  // namespace

// 0x0101 is sent as 257 and 0x4900 as 18688, and the count 2 leaves out the label line. Each piece
// goes out separately with a delay of 2 between them, the box shows the stream after four blanks,
// and the port is closed at the end.
TEST_F(DownloadTest, SendsTheLetterTheCountAndEveryCodeWord)
{
    terminal.start();
    port.clearRecord();
    download.run(Destination::Run, editorWith({"0x0101  A = 1", "0x4900  End ", kLabelIndent + "L1:"}));
    EXPECT_EQ(port.sent(), "p 2 257 18688");
    EXPECT_EQ(box.text(), "    p 2 257 18688");
    EXPECT_EQ(port.actions(),
              (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1", "sendText p 2",
                     "delay 2", "sendText  257", "delay 2", "sendText  18688", "close"}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());
}

TEST_F(DownloadTest, StreamAndLogForEveryKindOfList)
{
    struct Case {
        const char* name;
        Destination destination;
        Lines lines;
        const char* sent;
        const char* log;
    };
    // "0bc" is read as hex and sent as 188, while "0zz" does not count. The empty start-up line
    // alone sends nothing yet still logs "p 0", whereas two lines without code send "p 0".
    const Case cases[] = {
        {"EEPROM", Destination::Eeprom,
         {"0x3100  A = A Shl 1 ", "0x2800  x", kLabelIndent + "REM r", "0x0101", "0x0102",
          "0x4900  End "},
         "e 5 12544 10240 257 258 18688", "    e 5 12544 10240 257 258 18688"},
        {"a single instruction line is sent", Destination::Run, {"0x4900  End "}, "p 1 18688", "    p 1 18688"},
        {"the empty start-up line alone sends nothing", Destination::Run, {""}, "", "    p 0"},
        {"a lone remark sends nothing", Destination::Run, {kLabelIndent + "REM r"}, "", "    p 0"},
        {"two lines without code send the count", Destination::Run, {"", kPlaceholder}, "p 0", "    p 0"},
        {"only lines with a code count", Destination::Run,
         {"0x0101  A = 1", "0zz", kPlaceholder, kLabelIndent + "L1:", "", "0bc"},
         "p 2 257 188", "    p 2 257 188"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearRecord();
        download.run(c.destination, editorWith(c.lines));
        EXPECT_EQ(port.sent(), c.sent);
        // The board model takes the stream as this one text.
        const DownloadPlan plan = planDownload(c.destination, editorWith(c.lines));
        // The stream sent must equal streamText of the plan when the plan sends anything, and be
        // empty otherwise.
        EXPECT_EQ(port.sent(), plan.sends ? streamText(plan) : std::string());
        EXPECT_EQ(box.text(), c.log);
        EXPECT_EQ(port.actions().back(), "close");
    }
}

// An empty program shows only its count in the box, sends nothing, and still opens and closes the
// port.
TEST_F(DownloadTest, AnEmptyListOpensAndClosesAndLogsTheCount)
{
    Editor editor;
    BoxTexts boxes;
    editor.newProgram(boxes);
    download.run(Destination::Run, editor);
    EXPECT_EQ(box.text(), "0");
    EXPECT_EQ(port.sent(), "");
    EXPECT_EQ(port.actions(),
              (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1", "close"}));
}

// When the open fails, the box shows COM ERROR with a reason naming the device, the port is still
// closed, and the terminal is left stopped.
TEST_F(DownloadTest, APortThatDoesNotOpenShowsComError)
{
    terminal.start();
    port.failOpens(PortError{PortErrorKind::Busy, "/dev/ttyS2"});
    port.clearRecord();
    download.run(Destination::Run, editorWith({"0x0101  A = 1", "0x4900  End "}));
    EXPECT_EQ(box.text(), "COM ERROR");
    EXPECT_TRUE(box.reason().starts_with("held by another program: /dev/ttyS2")) << box.reason();
    EXPECT_EQ(port.sent(), "");
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "close"}));
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());
}

TEST_F(DownloadTest, AJumpBeyondAddress255SendsNothing)
{
    Lines lines(300, "0x4A00  Nop ");
    lines.push_back(kLabelIndent + "L1:");
    lines.push_back("0x2000  Goto L1:");
    terminal.start();
    port.clearRecord();
    download.run(Destination::Eeprom, editorWith(lines));
    EXPECT_EQ(port.actions(), Calls{"close"});
    EXPECT_EQ(port.sent(), "");
    EXPECT_EQ(box.text(), "JUMP ERROR: line 302 jumps to L1: at address 300, beyond 255");
    EXPECT_FALSE(box.reason().empty());
    EXPECT_FALSE(terminal.active());
    EXPECT_FALSE(terminal.polling());
}

TEST_F(DownloadTest, TheTerminalReopensThePortAfterADownload)
{
    terminal.start();
    download.run(Destination::Run, editorWith({"0x0101  A = 1", "0x4900  End "}));
    port.clearRecord();
    // After a download, a tick does nothing until start() opens the port again.
    terminal.tick();
    EXPECT_EQ(port.calls(), Calls{});  // the timer is off and the tick idle

    terminal.start();
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_TRUE(port.isOpen());
    EXPECT_TRUE(terminal.polling());
}

class SendProgramTest : public ::testing::Test {
protected:
    // Only the device is set, so the open shows the other defaults: 9600 N 8 2.
    SerialSettings line()
    {
        SerialSettings settings;
        settings.device = "/dev/ttyUSB0";
        return settings;
    }

    RecordingSerialPort port;
    Calls heard;
    // Records the open and "sent of total" after each word. The empty third member is the stop
    // request that later tests fill in.
    SendEvents events{[this] { heard.push_back("opened"); },
                      [this](std::size_t sent, std::size_t total) {
                          heard.push_back(std::to_string(sent) + " of " + std::to_string(total));
                      },
                      {}};
};

TEST_F(SendProgramTest, OpensSendsAndTellsTheProgressOfEveryCodeWord)
{
    const DownloadPlan plan = planDownload(Destination::Eeprom, editorWith({"0x0101  A = 1", "0x4900  End "}));
    EXPECT_TRUE(sendProgram(port, line(), plan, events).ok());
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1",
                                     "sendText e 2", "delay 2", "sendText  257", "delay 2", "sendText  18688"}));
    // Progress is reported after each code word, not after the command.
    EXPECT_EQ(heard, (Calls{"opened", "1 of 2", "2 of 2"}));
    EXPECT_TRUE(port.isOpen());  // the caller's to close
}

TEST_F(SendProgramTest, ALostOrStalledDeviceStopsTheSendAndSaysSo)
{
    const DownloadPlan plan =
        planDownload(Destination::Run, editorWith({"0x0101", "0x0102", "0x0103", "0x0104"}));
    struct Case {
        void (RecordingSerialPort::*fail)();
        PortErrorKind kind;
    };
    for (const Case& c : {Case{&RecordingSerialPort::loseDevice, PortErrorKind::Disconnected},
                          Case{&RecordingSerialPort::stallSends, PortErrorKind::Stalled}}) {
        SCOPED_TRACE(portErrorKindName(c.kind));
        port.clearRecord();
        // The failure is triggered after the second word, so the third never goes out. sendProgram
        // closes the port and returns the failure's kind, with the device as its detail.
        events.progress = [&](std::size_t sent, std::size_t) {
            if (sent == 2)
                (port.*c.fail)();
        };
        const PortResult<void> sent = sendProgram(port, line(), plan, events);
        ASSERT_FALSE(sent.ok());
        EXPECT_EQ(sent.error().kind, c.kind);
        EXPECT_EQ(sent.error().detail, "/dev/ttyUSB0");
        EXPECT_EQ(port.sent(), "p 4 257 258");
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(SendProgramTest, AStopEndsTheSendBeforeTheNextCodeWord)
{
    const DownloadPlan plan =
        planDownload(Destination::Run, editorWith({"0x0101", "0x0102", "0x0103", "0x0104"}));
    // Asked before the open, before the command and before each code word.
    struct Case {
        int askedBeforeStop;
        const char* sent;
        bool opened;
    };
    // The stop is asked for before the open, the command and each word. The answer turns true once
    // asked reaches the limit. With 4, the fifth ask comes before the third word, giving "p 4 257
    // 258". A stop still counts as ok.
    for (const Case& c : {Case{0, "", false}, Case{1, "", true}, Case{2, "p 4", true}, Case{4, "p 4 257 258", true}}) {
        SCOPED_TRACE(c.askedBeforeStop);
        port.clearRecord();
        int asked = 0;
        events.stopRequested = [&] { return asked++ >= c.askedBeforeStop; };
        EXPECT_TRUE(sendProgram(port, line(), plan, events).ok());
        EXPECT_EQ(port.sent(), c.sent);
        EXPECT_EQ(port.isOpen(), c.opened);
        // Closed so the next case starts from a closed port.
        port.close();
    }
}

TEST_F(SendProgramTest, NothingToSendOpensAndClosesNothingElse)
{
    // Nothing to send still opens the port and reports the open, but reports no progress.
    const DownloadPlan empty = planDownload(Destination::Run, editorWith({}));
    EXPECT_TRUE(sendProgram(port, line(), empty, events).ok());
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_EQ(heard, Calls{"opened"});

    // A refusal is no send at all; a port that does not open gives its error.
    port.clearRecord();
    Lines far(300, "0x4A00  Nop ");
    far.push_back(kLabelIndent + "L1:");
    far.push_back("0x2000  Goto L1:");
    // A refused plan returns ok without a single port call.
    EXPECT_TRUE(sendProgram(port, line(), planDownload(Destination::Run, editorWith(far)), events).ok());
    EXPECT_EQ(port.calls(), Calls{});
    // Settings that failed to load make sendProgram, here called without events, return their
    // error; only a delay and a close are recorded.
    const PortResult<SerialSettings> noSetting = PortError{PortErrorKind::NoSetting, "settings file missing"};
    const PortResult<void> failed = sendProgram(port, noSetting, planDownload(Destination::Run, editorWith({"0x0101"})));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, PortErrorKind::NoSetting);
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "close"}));
}
