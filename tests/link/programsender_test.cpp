/*
 * Tests sendProgram, which opens a port from SerialSettings, raises DTR and RTS, then sends a
 * DownloadPlan as a command text followed by one text per code word, each preceded by a 2 ms
 * delay. SendEvents carries an opened callback, a progress callback given the words sent so far
 * and the total, and a stopRequested check that can end the send early. A RecordingSerialPort
 * stands in for the device and records every call, so the tests can check order, bytes sent and
 * whether the port was left open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doubles/recordingserialport.h"
#include "link/programsender.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::editorWith;
using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

namespace {

// Indent for a label line in the editor, used for the far-jump program below.
const std::string kLabelIndent(14, ' ');

class SendProgramTest : public ::testing::Test {
protected:
    // Default settings apart from the device, which open as 9600 N 8 2 in the recorded calls.
    SerialSettings line()
    {
        SerialSettings settings;
        settings.device = "/dev/ttyUSB0";
        return settings;
    }

    RecordingSerialPort port;
    // What the events report, in the order they fire.
    Calls heard;
    // Progress is recorded as "sent of total"; the third callback is left empty.
    SendEvents events{[this] { heard.push_back("opened"); },
                      [this](std::size_t sent, std::size_t total) {
                          heard.push_back(std::to_string(sent) + " of " + std::to_string(total));
                      },
                      {}};
};

}  // namespace

TEST_F(SendProgramTest, OpensSendsAndTellsTheProgressOfEveryCodeWord)
{
    // 0x0101 is 257 and 0x4900 is 18688; each goes out as decimal text behind a blank, after the
    // command "e 2" naming the destination and the word count.
    const DownloadPlan plan = planDownload(Destination::Eeprom, editorWith({"0x0101  A = 1", "0x4900  End "}));
    EXPECT_TRUE(sendProgram(port, line(), plan, events).ok());
    // The 100 ms delay comes before the open, and the 2 ms delay before each code word, not before
    // the command.
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1",
                                     "sendText e 2", "delay 2", "sendText  257", "delay 2", "sendText  18688"}));
    EXPECT_EQ(heard, (Calls{"opened", "1 of 2", "2 of 2"}));
    EXPECT_TRUE(port.isOpen());  // the caller's to close
}

TEST_F(SendProgramTest, ALostOrStalledDeviceStopsTheSendAndSaysSo)
{
    const DownloadPlan plan =
        planDownload(Destination::Run, editorWith({"0x0101", "0x0102", "0x0103", "0x0104"}));
    struct Case {
        // Pointer to the recording port's fault to inject.
        void (RecordingSerialPort::*fail)();
        PortErrorKind kind;
    };
    for (const Case& c : {Case{&RecordingSerialPort::loseDevice, PortErrorKind::Disconnected},
                          Case{&RecordingSerialPort::stallSends, PortErrorKind::Stalled}}) {
        SCOPED_TRACE(portErrorKindName(c.kind));
        port.clearRecord();
        // The fault is injected when the second word has been reported, so the third word's send
        // meets the lost or stalled device.
        events.progress = [&](std::size_t sent, std::size_t) {
            if (sent == 2)
                (port.*c.fail)();
        };
        const PortResult<void> sent = sendProgram(port, line(), plan, events);
        ASSERT_FALSE(sent.ok());
        EXPECT_EQ(sent.error().kind, c.kind);
        // The error's detail names the device.
        EXPECT_EQ(sent.error().detail, "/dev/ttyUSB0");
        // Only the command and the first two words reached the port, and the failed send closed
        // it, unlike a successful one.
        EXPECT_EQ(port.sent(), "p 4 257 258");
        EXPECT_FALSE(port.isOpen());
    }
}

TEST_F(SendProgramTest, AStopEndsTheSendBeforeTheNextCodeWord)
{
    const DownloadPlan plan =
        planDownload(Destination::Run, editorWith({"0x0101", "0x0102", "0x0103", "0x0104"}));
    // Asked before the open, before the command, and before and after each
    // code word: a word that went out whole counts, though the stop came
    // while it went (the board has it).
    struct Case {
        // How many times stopRequested answers no before it answers yes, and the text, count and
        // open state expected from that.
        int askedBeforeStop;
        const char* sent;
        std::size_t counted;
        bool opened;
    };
    // As the stop comes later, the sent text grows from nothing, to the command alone, to one and
    // then two words. counted always matches the words sent, and the port stays closed only when
    // the stop comes before the open.
    for (const Case& c : {Case{0, "", 0, false}, Case{1, "", 0, true}, Case{2, "p 4", 0, true},
                          Case{4, "p 4 257", 1, true}, Case{5, "p 4 257", 1, true}, Case{6, "p 4 257 258", 2, true}}) {
        SCOPED_TRACE(c.askedBeforeStop);
        port.clearRecord();
        int asked = 0;
        std::size_t counted = 0;
        // asked++ counts every ask, so the first askedBeforeStop asks answer no and every later
        // one yes.
        events.stopRequested = [&] { return asked++ >= c.askedBeforeStop; };
        events.progress = [&](std::size_t sent, std::size_t) { counted = sent; };
        EXPECT_TRUE(sendProgram(port, line(), plan, events).ok());
        EXPECT_EQ(port.sent(), c.sent);
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(port.isOpen(), c.opened);
        // A send that ends by a stop leaves the port open, so it is closed here for the next case.
        port.close();
    }
}

// A word the stop cut short at the port does not count.
TEST_F(SendProgramTest, AWordAStopCutShortDoesNotCount)
{
    const DownloadPlan plan = planDownload(Destination::Run, editorWith({"0x0101", "0x0102"}));
    std::size_t counted = 0;
    events.progress = [&](std::size_t sent, std::size_t) {
        counted = sent;
        port.interrupt();  // the stop reaches the port while the next word waits its gap
    };
    EXPECT_TRUE(sendProgram(port, line(), plan, events).ok());
    // The interrupt after word 257 keeps 258 from going out, so progress stays at 1 of 2, yet the
    // send still reports success.
    EXPECT_EQ(port.sent(), "p 2 257");
    EXPECT_EQ(counted, 1u);
}

TEST_F(SendProgramTest, NothingToSendOpensAndClosesNothingElse)
{
    const DownloadPlan empty = planDownload(Destination::Run, editorWith({}));
    EXPECT_TRUE(sendProgram(port, line(), empty, events).ok());
    // With no words, nothing follows the open and the modem lines: no command and no progress
    // beyond "opened".
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyUSB0 9600 N 8 2", "setDtr 1", "setRts 1"}));
    EXPECT_EQ(heard, Calls{"opened"});

    // A refusal is no send at all; a port that does not open gives its error.
    port.clearRecord();
    // planDownload refuses this program, whose Goto to L1 lies past 300 Nops, and sending a
    // refused plan makes no port call.
    Lines far(300, "0x4A00  Nop ");
    far.push_back(kLabelIndent + "L1:");
    far.push_back("0x2000  Goto L1:");
    EXPECT_TRUE(sendProgram(port, line(), planDownload(Destination::Run, editorWith(far)), events).ok());
    EXPECT_EQ(port.calls(), Calls{});
    // A settings result that already holds an error stands for a settings file that could not be
    // read.
    const PortResult<SerialSettings> noSetting = PortError{PortErrorKind::NoSetting, "settings file missing"};
    const PortResult<void> failed = sendProgram(port, noSetting, planDownload(Destination::Run, editorWith({"0x0101"})));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, PortErrorKind::NoSetting);
    // Even without settings, the send delays and closes, and it returns the settings error as its
    // own.
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "close"}));
}
