/*
 * Tests how the port comes from the Nubric.ini settings file or from the user's last choice.
 * readPortSetting takes the file's first item, portDevice turns an item into a device path, and
 * boardSettings joins both into the serial line. withPortSetting, writePortSetting and
 * choosePortSetting write a chosen port back. The Connection tests run openBoardPort through
 * connectFailure, on a recording port or on a QtSerialPort, and check the reason given when it
 * fails.
 */
#include <optional>
#include <string>
#include <vector>

#include <QSettings>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/printabletext.h"
#include "doubles/recordingserialport.h"
#include "files/wholefile.h"
#include "link/connection.h"
#include "port/lastport.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/qtserialport.h"
#include "port/systemportfacts.h"
#include "support/ordinaryuser.h"
#include "support/ownusersettings.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using Calls = std::vector<std::string>;

namespace {

// A click's connect as far as the port goes: the settings read, the port
// opened; the reason shown beside "COM ERROR", or nothing once it is open.
std::optional<std::string> connectFailure(SerialPort& port, const std::filesystem::path& settings)
{
    // A settings error and an open error both come back through opened, and portDiagnosis turns
    // either one into the shown text with the system's port facts.
    const PortResult<void> opened = openBoardPort(port, boardSettings(settings));
    if (opened)
        return std::nullopt;
    return portDiagnosis(opened.error(), systemPortFacts());
}

}  // namespace

TEST(PortSettings, FirstItemOfTheSettingsFile)
{
    struct Case {
        const char* name;
        std::string content;
        const char* item;
        const char* device;
    };
    // The first item ends at a comma or a line end, with blanks, quotes and a leading byte order
    // mark taken off. A number or COMn maps to ttyS with one less, so 12 becomes /dev/ttyS11 and
    // COM3 becomes /dev/ttyS2. A path is used as it stands, colons included.
    const Case cases[] = {
        {"number", "2\r\n", "2", "/dev/ttyS1"},
        {"blanks around it", "   7  \r\n", "7", "/dev/ttyS6"},
        {"more items and lines", "3, 4800\r\n5\r\n", "3", "/dev/ttyS2"},
        {"no line end", "12", "12", "/dev/ttyS11"},
        {"device path", "/dev/ttyUSB0\n", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"quoted path", " \"/dev/ttyACM0\"\r\n", "/dev/ttyACM0", "/dev/ttyACM0"},
        {"path with colons", "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0",
         "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0"},
        {"byte order mark", "\xEF\xBB\xBF" "4\r\n", "4", "/dev/ttyS3"},
        {"COM and number", "COM3\r\n", "COM3", "/dev/ttyS2"},
        {"COM in small letters", " com12 ,9600\r\n", "com12", "/dev/ttyS11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::filesystem::path file = dir.write(kSettingsFileName, c.content);
        const PortResult<std::string> item = readPortSetting(file);
        ASSERT_TRUE(item) << item.error().detail;
        EXPECT_EQ(item.value(), c.item);
        const PortResult<SerialSettings> settings = boardSettings(file);
        ASSERT_TRUE(settings) << settings.error().detail;
        // SerialSettings{c.device} compares equal only if boardSettings left the rest of the line
        // at its defaults.
        EXPECT_EQ(settings.value(), SerialSettings{c.device});
    }
}

TEST(PortSettings, NoUsableFileGivesNoPortAndSaysWhy)
{
    test::TempDir dir;
    const std::filesystem::path missing = dir.path() / "Nubric.ini";
    const std::filesystem::path folder = dir.path() / "folder" / "Nubric.ini";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* problem;
    };
    // Each case is a NoSetting error whose detail starts with the problem and names the file's
    // path. A blank first line or an empty first item counts as empty even when a port follows on
    // a later line or item.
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
        const PortResult<SerialSettings> settings = boardSettings(c.file);
        ASSERT_FALSE(settings);
        EXPECT_EQ(settings.error().kind, PortErrorKind::NoSetting);
        const std::string& problem = settings.error().detail;
        EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
        EXPECT_NE(problem.find(c.file.string()), std::string::npos) << problem;
    }
    test::TempDir other;
    // An item that is present but names no port is a different kind, BadSetting, and its text
    // lists the three accepted forms.
    const PortResult<SerialSettings> notAPort = boardSettings(other.write(kSettingsFileName, "COMx\r\n"));
    ASSERT_FALSE(notAPort);
    EXPECT_EQ(notAPort.error().kind, PortErrorKind::BadSetting);
    EXPECT_EQ(portErrorText(notAPort.error()),
              "no port named COMx: Nubric.ini gives a port number, a device path such as /dev/ttyUSB0, or a network port such as rfc2217://lab1:2001");
}

TEST(PortSettings, ItemsThatNameNoPortAreShownEscapedAndShort)
{
    struct Case {
        const char* name;
        std::string item;
        std::string shown;  // as the reason beside "COM ERROR" names it
    };
    // The detail keeps the item's raw bytes, while portErrorText shows control bytes and NUL as
    // \xNN and cuts a long item. The 305-character path is shown as /dev/, then kPrintableLimit −
    // 8 x's, then three dots: kPrintableLimit characters in all.
    const Case cases[] = {
        {"escape sequence after a number", "3\x1B[2J", "3\\x1B[2J"},
        {"path with a control character", "/dev/ttyUSB0\x07", "/dev/ttyUSB0\\x07"},
        {"path longer than any device's", "/dev/" + std::string(300, 'x'),
         "/dev/" + std::string(kPrintableLimit - 8, 'x') + "..."},
        {"NUL inside", std::string("/dev/tty\0S0", 11), "/dev/tty\\x00S0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PortResult<std::string> device = portDevice(c.item);
        ASSERT_FALSE(device);
        EXPECT_EQ(device.error().kind, PortErrorKind::BadSetting);
        EXPECT_EQ(device.error().detail, c.item);
        EXPECT_EQ(portErrorText(device.error()),
                  "no port named " + c.shown
                      + ": Nubric.ini gives a port number, a device path such as /dev/ttyUSB0, or a network port such as rfc2217://lab1:2001");
    }
    // A path of exactly kMaxPortItem characters, /dev/ plus kMaxPortItem − 5 x's, is still
    // accepted.
    EXPECT_TRUE(portDevice("/dev/" + std::string(kMaxPortItem - 5, 'x')));
}

TEST(PortSettings, AChosenPortReplacesTheFirstItemAndKeepsTheRest)
{
    struct Case {
        const char* name;
        std::string before;
        const char* item;
        std::string after;
    };
    // Only the first item's text is replaced; the blanks around it, the rest of the line, the
    // other lines and their line ends stay. An unclosed quote makes the whole first line the item,
    // and text after a closing quote belongs to the item up to the comma. An item holding a comma
    // is written quoted, and an empty or BOM-only file gains a CRLF.
    const Case cases[] = {
        {"empty", "", "/dev/ttyUSB0", "/dev/ttyUSB0\r\n"},
        {"number", "3\r\n", "/dev/ttyACM0", "/dev/ttyACM0\r\n"},
        {"more items and lines", "3, 4800\r\n; a note\r\n", "/dev/ttyUSB1", "/dev/ttyUSB1, 4800\r\n; a note\r\n"},
        {"blanks and tabs around", "  \t7 \t,x\n", "2", "  \t2 \t,x\n"},
        {"quoted", " \"/dev/ttyS0\" ,x\r\n", "4", " 4 ,x\r\n"},
        {"unclosed quote", "\"/dev/ttyS0\r\nnext\r\n", "4", "4\r\nnext\r\n"},
        {"text after the closing quote", "\"/dev/ttyS0\"x ,9600\r\n", "COM3", "COM3 ,9600\r\n"},
        {"text after the closing quote, no comma", "\xEF\xBB\xBF  \"/dev/ttyS\xBF  \"x\r\n", "COM3",
         "\xEF\xBB\xBF  COM3\r\n"},
        {"empty first line", "\r\n3\r\n", "5", "5\r\n3\r\n"},
        {"empty first item", ",3\r\n", "5", "5,3\r\n"},
        {"no line end", "/dev/ttyUSB0", "COM3", "COM3"},
        {"LF and CR line ends", "1\nb\rc", "6", "6\nb\rc"},
        {"byte order mark", "\xEF\xBB\xBF" "4\r\n", "7", "\xEF\xBB\xBF" "7\r\n"},
        {"byte order mark alone", "\xEF\xBB\xBF", "7", "\xEF\xBB\xBF" "7\r\n"},
        {"a path with a comma", "1\r\n", "/dev/serial/by-path/a,b", "\"/dev/serial/by-path/a,b\"\r\n"},
        {"a path with a comma after tabs", " \t2\r\n", "/dev/a,b", " \"/dev/a,b\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = withPortSetting(c.before, c.item);
        EXPECT_EQ(after, c.after);
        test::TempDir dir;
        // Each written text is read back from a file, so every case also proves readPortSetting
        // returns the chosen item.
        const PortResult<std::string> read = readPortSetting(dir.write(kSettingsFileName, after));
        ASSERT_TRUE(read) << read.error().detail;
        EXPECT_EQ(read.value(), c.item);
    }
}

TEST(PortSettings, WritingThePortCreatesTheFileOrKeepsItsOtherLines)
{
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / kSettingsFileName;
    ASSERT_TRUE(writePortSetting(file, "/dev/ttyUSB0"));
    EXPECT_EQ(readWholeFile(file).value(), "/dev/ttyUSB0\r\n");
    // A COM name is stored as its bare number, so com4 becomes 4.
    ASSERT_TRUE(writePortSetting(file, "com4"));  // as every version of the tool reads it
    EXPECT_EQ(readWholeFile(file).value(), "4\r\n");

    // The mode is set to 0640 before the rewrite, and the stat below checks that the new file
    // keeps those permission bits.
    dir.write(kSettingsFileName, "3, 9600\r\nkept\r\n");
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(writePortSetting(file, "/dev/ttyACM0"));
    EXPECT_EQ(readWholeFile(file).value(), "/dev/ttyACM0, 9600\r\nkept\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // What names no port, or cannot be written back, is refused and changes nothing.
    const std::string refused[] = {"0", "COMx", "3\r\n4", "/dev/a,\"b", std::string(300, '/')};
    // The refused items are zero, COMx, an item with a line break, a path holding both a comma and
    // a quote, and a 300-character path. The file's text must be unchanged after each one.
    for (const std::string& item : refused) {
        SCOPED_TRACE(item.substr(0, 20));
        EXPECT_FALSE(writePortSetting(file, item));
        EXPECT_EQ(readWholeFile(file).value(), "/dev/ttyACM0, 9600\r\nkept\r\n");
    }
    // Something else by that name is never replaced.
    const std::filesystem::path folder = dir.path() / "folder" / kSettingsFileName;
    std::filesystem::create_directories(folder);
    // A folder standing at the file's path is reported as IsFolder and left in place.
    const FileResult<void> onFolder = writePortSetting(folder, "3");
    ASSERT_FALSE(onFolder);
    EXPECT_EQ(onFolder.error().kind, FileErrorKind::IsFolder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(PortSettings, AReadOnlyFolderRefusesThePortAndKeepsTheFile)
{
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "readonly";
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / kSettingsFileName;
    const std::filesystem::path missing = folder / "missing" / kSettingsFileName;
    // The file is written while the folder is still writable. Only then is the folder made 0555
    // and the file 0666, so the folder alone blocks the write.
    ASSERT_TRUE(writeFileAtomically(file, "3\r\nkept\r\n"));
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(file.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);

    // The lambda returns "written" or the error's detail, so the outcome compares as one string.
    const std::string outcome = test::asOrdinaryUser([&] {
        const FileResult<void> written = writePortSetting(file, "/dev/ttyUSB0");
        return written ? std::string("written") : written.error().detail;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome, "Permission denied: you may not write in the folder " + folder.string());
    EXPECT_EQ(readWholeFile(file).value(), "3\r\nkept\r\n");
    // The folder still holds one entry, so the refused write left no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(writePortSetting(missing, "3"));

    // A writable folder, a file that is not.
    ::chmod(folder.c_str(), 0777);
    ::chmod(file.c_str(), 0444);
    const std::string onFile = test::asOrdinaryUser([&] {
        const FileResult<void> written = writePortSetting(file, "/dev/ttyUSB0");
        return written ? std::string("written") : written.error().detail;
    });
    EXPECT_EQ(onFile, "Permission denied: the file is read-only for you");
    EXPECT_EQ(readWholeFile(file).value(), "3\r\nkept\r\n");
}

// A folder whose settings name no port uses the port this user chose last;
// a settings file that names one, or cannot be read, is never passed over.
TEST(PortSettings, AFolderWithoutSettingsUsesThePortThisUserChoseLast)
{
    // Each case clears the nubric QSettings before keeping its own last choice, so no choice
    // carries over from one case to the next.
    const test::OwnUserSettings user;
    test::TempDir dir;
    const std::filesystem::path unreadable = dir.path() / "folder" / kSettingsFileName;
    std::filesystem::create_directories(unreadable);
    const std::optional<PortSetting> none;
    struct Case {
        const char* name;
        std::optional<std::string> settings;  // the file's text; none: no file
        std::optional<std::string> chosenLast;
        std::optional<PortSetting> inUse;
    };
    // The file's first item wins whenever it is present, even one that names no port. The last
    // choice is used only when the file is missing, empty or has an empty first item. A kept
    // choice that names no port gives no setting at all.
    const Case cases[] = {
        {"no file, none chosen", std::nullopt, std::nullopt, none},
        {"no file", std::nullopt, "/dev/ttyUSB0", PortSetting{"/dev/ttyUSB0", PortOrigin::LastChosen}},
        {"an empty file", "", "3", PortSetting{"3", PortOrigin::LastChosen}},
        {"a file without an item", " ,9600\r\n", "3", PortSetting{"3", PortOrigin::LastChosen}},
        {"a file that names a port wins", "5\r\n", "/dev/ttyUSB0", PortSetting{"5", PortOrigin::SettingsFile}},
        {"a file that names no port wins", "ttyUSB0\r\n", "3", PortSetting{"ttyUSB0", PortOrigin::SettingsFile}},
        {"what is kept names no port", std::nullopt, "COMx", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.path() / kSettingsFileName;
        std::filesystem::remove(file);
        if (c.settings)
            dir.write(kSettingsFileName, *c.settings);
        QSettings(QSettings::UserScope, QStringLiteral("nubric"), QStringLiteral("nubric")).clear();
        if (c.chosenLast)
            keepLastChosenPort(*c.chosenLast);
        const PortResult<PortSetting> inUse = portSettingInUse(file);
        // A failed result maps to none, so the cases expecting none pass only when
        // portSettingInUse fails.
        EXPECT_EQ(inUse ? std::optional<PortSetting>(inUse.value()) : none, c.inUse);
        const PortResult<SerialSettings> line = boardSettings(file);
        // boardSettings must agree with portSettingInUse: it gives a line exactly when the setting
        // in use names a device, and then uses that device.
        if (c.inUse && portDevice(c.inUse->item)) {
            ASSERT_TRUE(line) << line.error().detail;
            EXPECT_EQ(line.value().device, portDevice(c.inUse->item).value());
        } else {
            EXPECT_FALSE(line);
        }
    }
    // A settings file that cannot be read is said, not passed over.
    keepLastChosenPort("3");
    const PortResult<PortSetting> folder = portSettingInUse(unreadable);
    ASSERT_FALSE(folder);
    EXPECT_TRUE(folder.error().detail.starts_with("settings file is a folder")) << folder.error().detail;
}

// The choice in the port menu is kept for this user, also where the folder's file cannot be written.
TEST(PortSettings, AChosenPortIsKeptAsThisUsersLast)
{
    const test::OwnUserSettings user;
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / kSettingsFileName;
    // choosePortSetting writes COM4 as 4 into the file and also keeps 4 as the user's last choice,
    // which serves once the file is gone.
    ASSERT_TRUE(choosePortSetting(file, "COM4"));
    EXPECT_EQ(readWholeFile(file).value(), "4\r\n");
    EXPECT_EQ(lastChosenPort(), "4");
    std::filesystem::remove(file);
    EXPECT_EQ(portSettingInUse(file).value(), (PortSetting{"4", PortOrigin::LastChosen}));

    const std::filesystem::path folder = dir.path() / "readonly";
    std::filesystem::create_directory(folder);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    // In the 0555 folder the write must fail while the choice is still kept for that user. The
    // lambda returns an empty string only when both hold, so a single bool carries both checks out
    // of asOrdinaryUser.
    const bool written = test::asOrdinaryUser([&] {
        const test::OwnUserSettings ordinary;
        const bool done = static_cast<bool>(choosePortSetting(folder / kSettingsFileName, "/dev/ttyACM0"));
        const std::optional<std::string> kept = lastChosenPort();
        return done || kept != "/dev/ttyACM0" ? std::string("wrong") : std::string();
    }).empty();
    ::chmod(folder.c_str(), 0755);
    EXPECT_TRUE(written) << "refused by the folder, kept for the user";
    // A choice that names no port is refused and leaves the kept 4 untouched.
    EXPECT_FALSE(choosePortSetting(file, "COMx"));
    EXPECT_EQ(lastChosenPort(), "4") << "what names no port is not kept";
}

TEST(Connection, OpensAfterThePause)
{
    test::TempDir dir;
    RecordingSerialPort port;
    EXPECT_EQ(connectFailure(port, dir.write(kSettingsFileName, "3\r\n")), std::nullopt);
    // The recorded calls show a delay of 100 before the open of /dev/ttyS2 with the default 9600 N
    // 8 2 line.
    EXPECT_EQ(port.actions(), (Calls{"delay 100", "open /dev/ttyS2 9600 N 8 2"}));
}

TEST(Connection, FailureSaysWhy)
{
    test::TempDir dir;
    {
        SCOPED_TRACE("port does not open");
        RecordingSerialPort port;
        // failOpens makes the open return this error, so the reason comes from an open error
        // rather than from a settings error.
        port.failOpens(PortError{PortErrorKind::NoSuchPort, "/dev/ttyS2"});
        const std::string reason = connectFailure(port, dir.write(kSettingsFileName, "3")).value_or("");
        EXPECT_TRUE(reason.starts_with("no such port: /dev/ttyS2")) << reason;
    }
    for (const char* content : {"", "  \r\n", "abc"}) {
        SCOPED_TRACE(std::string("settings file holding \"") + content + "\"");
        RecordingSerialPort port;
        const std::optional<std::string> reason = connectFailure(port, dir.write(kSettingsFileName, content));
        EXPECT_FALSE(port.isOpen());
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->empty());
    }
    {
        SCOPED_TRACE("no settings file: the reason names it");
        RecordingSerialPort port;
        const std::string reason = connectFailure(port, dir.path() / "none" / "Nubric.ini").value_or("");
        EXPECT_TRUE(reason.starts_with("settings file missing")) << reason;
    }
}

TEST(Connection, GarbageSettingsFailPlainlyOnTheRealPort)
{
    test::ensureCoreApplication();
    test::TempDir dir;
    // Binary bytes, an overflowing number, zero, a negative number, a plain file, a device that is
    // no tty, a whole line after the name and a 5000-byte item must each leave the port closed
    // with a reason, whichever step refuses them.
    const std::string garbage[] = {
        std::string("\0\xFF\xFE\x01 garbage", 12), "99999999999999999999", "0", "-3",
        "/etc/passwd", "/dev/null", "COM3: 9600, N, 8, 2", std::string(5000, 'x'),
    };
    for (const std::string& content : garbage) {
        SCOPED_TRACE(content.substr(0, 40));
        QtSerialPort port;
        const std::optional<std::string> reason = connectFailure(port, dir.write(kSettingsFileName, content));
        EXPECT_FALSE(port.isOpen());
        ASSERT_TRUE(reason.has_value());
        EXPECT_FALSE(reason->empty());
    }
}
