/*
 * Checks how the settings file's first item becomes a serial port, and how connecting uses it.
 * readPortSetting turns a file path into a PortSetting that holds either a port or a problem
 * naming the file, and portText and windowCaption format that port for the open call and the title
 * bar. connectPort chains these steps: on success it delays 100 ms, opens the port and clears the
 * box's reason; on any failure the box shows COM ERROR with the reason beside it. A recording port
 * checks the exact calls, and the Qt port checks that bad settings leave nothing open.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/connection.h"
#include "link/portsettings.h"
#include "link/qtserialport.h"
#include "link/recordingserialport.h"
#include "link/stringtextbox.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using Calls = std::vector<std::string>;

TEST(PortSettings, FirstItemOfTheSettingsFile)
{
    // Each case gives the file content and the port, open-call text and caption expected from it;
    // name only labels the trace.
    struct Case {
        const char* name;
        std::string content;
        const char* port;
        const char* text;
        const char* caption;
    };
    // Only the first item of the first line counts. In "3, 4800\r\n5\r\n" the comma ends the item,
    // giving COM3, and the 4800 and the second line are ignored. A bare number gains the COM
    // prefix while a path stays as written, colons included. Blanks, quotes and the byte order
    // mark are stripped.
    const Case cases[] = {
        {"number", "2\r\n", "2", "COM2: 9600, N, 8, 2", "Nubric 1.1  COM2"},
        {"blanks around it", "   7  \r\n", "7", "COM7: 9600, N, 8, 2", "Nubric 1.1  COM7"},
        {"more items and lines", "3, 4800\r\n5\r\n", "3", "COM3: 9600, N, 8, 2", "Nubric 1.1  COM3"},
        {"no line end", "12", "12", "COM12: 9600, N, 8, 2", "Nubric 1.1  COM12"},
        {"device path", "/dev/ttyUSB0\n", "/dev/ttyUSB0", "/dev/ttyUSB0: 9600, N, 8, 2",
         "Nubric 1.1  /dev/ttyUSB0"},
        {"quoted path", " \"/dev/ttyACM0\"\r\n", "/dev/ttyACM0", "/dev/ttyACM0: 9600, N, 8, 2",
         "Nubric 1.1  /dev/ttyACM0"},
        {"path with colons", "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0: 9600, N, 8, 2",
         "Nubric 1.1  /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"},
        {"byte order mark", "\xEF\xBB\xBF" "4\r\n", "4", "COM4: 9600, N, 8, 2", "Nubric 1.1  COM4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case, so no case reads a file another case wrote.
        test::TempDir dir;
        const PortSetting setting = readPortSetting(dir.write(kSettingsFileName, c.content));
        EXPECT_EQ(setting.port, c.port);
        // A port that was read comes with an empty problem.
        EXPECT_EQ(setting.problem, "");
        // The framing "9600, N, 8, 2" is fixed and appended after a colon, whatever else the file
        // holds.
        EXPECT_EQ(portText(setting.port), c.text);
        EXPECT_EQ(windowCaption(setting.port), c.caption);
    }
}

TEST(PortSettings, NoUsableFileGivesNoPortAndSaysWhy)
{
    test::TempDir dir;
    const std::filesystem::path missing = dir.path() / "Nubric.ini";
    // The folder carries the settings file's name, so the path exists but is not a file.
    const std::filesystem::path folder = dir.path() / "folder" / "Nubric.ini";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* problem;
    };
    // A blank first line or an empty first item counts as empty even when a later line or item
    // holds a number. /dev/null exists but is a device, not a plain file.
    const Case cases[] = {
        {"missing", missing, "settings file missing"},
        {"empty", dir.write("empty.ini", ""), "settings file empty"},
        {"blank first line", dir.write("blank.ini", "   \r\n3\r\n"), "settings file empty"},
        {"empty first item", dir.write("comma.ini", ",3\r\n"), "settings file empty"},
        {"a folder", folder, "settings file is a folder"},
        {"a device", "/dev/null", "settings file is no plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortSetting setting = readPortSetting(c.file);
        EXPECT_EQ(setting.port, "");
        // The problem starts with a fixed phrase and also contains the file's path, so the user
        // sees which file was looked at.
        EXPECT_TRUE(setting.problem.starts_with(c.problem)) << setting.problem;
        EXPECT_NE(setting.problem.find(c.file.string()), std::string::npos) << setting.problem;
    }
    // With no port the caption ends in the bare COM prefix.
    EXPECT_EQ(windowCaption(""), "Nubric 1.1  COM");
}

TEST(Connection, OpensAfterThePauseAndClearsTheReason)
{
    test::TempDir dir;
    RecordingSerialPort port;
    StringTextBox box;
    // Text and reason are set beforehand to show that a successful connect keeps the text and
    // clears only the reason.
    box.setText("old");
    box.showReason("old reason");
    EXPECT_TRUE(connectPort(port, box, dir.write(kSettingsFileName, "3\r\n")));
    // The 100 ms delay precedes the open, whose argument is portText of the port read.
    EXPECT_EQ(port.actions(), (Calls{"DELAY 100", "OPENCOM COM3: 9600, N, 8, 2"}));
    EXPECT_EQ(box.text(), "old");
    EXPECT_EQ(box.reason(), "");
}

TEST(Connection, FailureShowsComErrorWithTheReasonBeside)
{
    test::TempDir dir;
    {
        SCOPED_TRACE("port does not open");
        RecordingSerialPort port;
        // The recording port's open fails with this message, which the box must show unchanged as
        // the reason.
        port.failOpens("no such port: /dev/ttyS2");
        StringTextBox box;
        EXPECT_FALSE(connectPort(port, box, dir.write(kSettingsFileName, "3")));
        EXPECT_EQ(box.text(), "COM ERROR");
        EXPECT_EQ(box.reason(), "no such port: /dev/ttyS2");
    }
    // Empty, blank and non-numeric content must all leave the port closed and give some reason.
    for (const char* content : {"", "  \r\n", "abc"}) {
        SCOPED_TRACE(std::string("settings file holding \"") + content + "\"");
        RecordingSerialPort port;
        StringTextBox box;
        EXPECT_FALSE(connectPort(port, box, dir.write(kSettingsFileName, content)));
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(box.text(), "COM ERROR");
        EXPECT_FALSE(box.reason().empty());
    }
    {
        SCOPED_TRACE("no settings file: the reason names it");
        RecordingSerialPort port;
        StringTextBox box;
        // The folder "none" never exists, so the file is missing rather than empty.
        EXPECT_FALSE(connectPort(port, box, dir.path() / "none" / "Nubric.ini"));
        EXPECT_EQ(box.text(), "COM ERROR");
        EXPECT_TRUE(box.reason().starts_with("settings file missing")) << box.reason();
    }
}

TEST(Connection, GarbageSettingsFailPlainlyOnTheRealPort)
{
    // The real Qt port is used here, so a core application is ensured first.
    test::ensureCoreApplication();
    test::TempDir dir;
    // Each content must be refused by the real port or before it: raw bytes, a number too large,
    // zero, a negative, a plain file, a non-serial device, a whole settings line where a port
    // belongs, and a 5000-character name.
    const std::string garbage[] = {
        std::string("\0\xFF\xFE\x01 garbage", 12), "99999999999999999999", "0", "-3",
        "/etc/passwd", "/dev/null", "COM3: 9600, N, 8, 2", std::string(5000, 'x'),
    };
    for (const std::string& content : garbage) {
        // Only the first 40 characters are traced, so the long case stays readable.
        SCOPED_TRACE(content.substr(0, 40));
        QtSerialPort port;
        StringTextBox box;
        EXPECT_FALSE(connectPort(port, box, dir.write(kSettingsFileName, content)));
        EXPECT_FALSE(port.isOpen());
        EXPECT_EQ(box.text(), "COM ERROR");
        EXPECT_FALSE(box.reason().empty());
    }
}
