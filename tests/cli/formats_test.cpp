// What the subcommands print: the listing, the ports, result lines and the
// board's numbers.
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "cli/commandline.h"
#include "cli/nearestword.h"
#include "cli/listcommand.h"
#include "cli/portscommand.h"
#include "cli/sendcommand.h"
#include "cli/simcommand.h"
#include "cli/terminalcommand.h"
#include "cli/windowarguments.h"
#include "common/boardnumbertext.h"
#include "support/editing.h"
#include "support/portinfos.h"

using namespace nubric;
using nubric::test::editorWith;
using nubric::test::portInfo;

namespace {

// Fourteen spaces lead the editor lines that carry no code word, such as REM and label lines; in
// the listing these get blank address, code and decimal columns.
const std::string kIndent(14, ' ');

}  // namespace

TEST(ListingFormat, TextColumnsWithFlagsOnTheirLine)
{
    // The editor's byte 0xB5 is expected back in the listing as its UTF-8 form C2 B5.
    const std::vector<ListedLine> listing = programListing(
        editorWith({kIndent + "REM Delay \xB5s", kIndent + "L1:", "0x18FF  Delay \xB5s = 255", "0x2002  Goto L2:"}));
    // Each code word is shown in hex and decimal: 0x18FF is 6399. The Goto word 0x2002 is expected
    // as 0x2000 (8192) because L2: is never defined, so its target becomes address 0; the reason
    // follows "!" on that same line.
    EXPECT_EQ(listingText(listing),
              "line  address    code  decimal  text\n"
              "   1                            REM Delay \xC2\xB5s\n"
              "   2                            L1:\n"
              "   3        0  0x18FF     6399  Delay \xC2\xB5s = 255\n"
              "   4        1  0x2000     8192  Goto L2:  ! jumps to L2:, which no line defines: it goes to address 0\n");
}

TEST(ListingFormat, JsonHasEveryFieldAndNullWhereThereIsNone)
{
    const std::vector<ListedLine> listing =
        programListing(editorWith({kIndent + "L1:", "0x2002  Goto L2:", "0x0105  A = 5\x1b"}));
    // The listing's bytes are parsed back as a JSON array, one object per editor line.
    const QJsonArray lines = QJsonDocument::fromJson(listingJson(listing)).array();
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject label = lines.at(0).toObject();
    // QJsonObject::keys returns its keys sorted, so this list is alphabetical and must hold every
    // field, even those that are null.
    EXPECT_EQ(label.keys(), (QStringList{"address", "code", "flags", "hex", "kind", "line", "text"}));
    EXPECT_EQ(label.value("kind").toString(), "label");
    // A label has no address or hex word, and these are expected as JSON null rather than omitted.
    EXPECT_TRUE(label.value("address").isNull());
    EXPECT_TRUE(label.value("hex").isNull());
    const QJsonObject jump = lines.at(1).toObject();
    // As in the text listing, the jump to the undefined L2: is expected at address 0 with code
    // 0x2000.
    EXPECT_EQ(jump.value("address").toInt(), 0);
    EXPECT_EQ(jump.value("code").toInt(), 0x2000);
    const QJsonArray flags = jump.value("flags").toArray();
    ASSERT_EQ(flags.size(), 1);
    EXPECT_EQ(flags.at(0).toObject().value("flag").toString(), "undefinedLabel");
    // The escape byte 0x1b is expected as the four characters \x1B, so control bytes never reach
    // the JSON text raw.
    EXPECT_EQ(lines.at(2).toObject().value("text").toString(), "A = 5\\x1B");  // printable

    // The empty line of a fresh program has no text: null, never "".
    const QJsonArray fresh = QJsonDocument::fromJson(listingJson(programListing(Editor()))).array();
    // A default Editor still lists one empty line.
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_TRUE(fresh.at(0).toObject().value("text").isNull());
}

TEST(PortsFormat, ColumnsAndJsonOfEveryField)
{
    PortInfo adapter = portInfo("/dev/ttyUSB0", 0x10c4, 0xea60, "CP2102 USB to UART Bridge Controller");
    adapter.manufacturer = "Silicon Labs";
    adapter.serialNumber = "0001";
    const std::vector<PortInfo> ports{adapter, portInfo("/dev/ttyS0")};
    // Each column is padded to its widest entry plus two spaces: "/dev/ttyUSB0" has 12 characters,
    // so the port column is 14 wide. A field the system lacks shows "-".
    EXPECT_EQ(portsText(ports),
              "port          usb id     description                           manufacturer  serial number\n"
              "/dev/ttyUSB0  10c4:ea60  CP2102 USB to UART Bridge Controller  Silicon Labs  0001\n"
              "/dev/ttyS0    -          -                                     -             -\n");

    const QJsonArray listed = QJsonDocument::fromJson(portsJson(ports)).array();
    ASSERT_EQ(listed.size(), 2);
    const QJsonObject first = listed.at(0).toObject();
    EXPECT_EQ(first.value("device").toString(), "/dev/ttyUSB0");
    EXPECT_EQ(first.value("description").toString(), "CP2102 USB to UART Bridge Controller");
    EXPECT_EQ(first.value("manufacturer").toString(), "Silicon Labs");
    EXPECT_EQ(first.value("serialNumber").toString(), "0001");
    // The vendor and product ids are expected as lowercase four-digit hex strings: 0x10c4 becomes
    // "10c4", not the number 4292.
    EXPECT_EQ(first.value("vid").toString(), "10c4");
    EXPECT_EQ(first.value("pid").toString(), "ea60");
    const QJsonObject builtin = listed.at(1).toObject();
    // What the system does not know is null, never "".
    for (const char* field : {"description", "manufacturer", "serialNumber", "vid", "pid"})
        EXPECT_TRUE(builtin.value(field).isNull()) << field;

    // Paths as they are, one a line; one that no line can hold is left out.
    const std::vector<PortInfo> named{adapter, portInfo("/dev/serial/by-id/usb-My Board \"2\"-if00"),
                                      portInfo("/dev/odd\nname"), portInfo("/dev/ttyS0")};
    // Spaces and quotes in a path are kept as they are, while the path holding a newline is
    // dropped and the rest keep their order.
    EXPECT_EQ(portNamesText(named), "/dev/ttyUSB0\n/dev/serial/by-id/usb-My Board \"2\"-if00\n/dev/ttyS0\n");
}

TEST(ResultLines, OneLinePerBoardWhateverTheDiagnosisHolds)
{
    // The two code words appear in decimal after "p" and their count: 0x0101 is 257 and 0x4900 is
    // 18688.
    const DownloadPlan plan = planDownload(Destination::Run, editorWith({"0x0101  A = 1", "0x4900  End "}));
    EXPECT_EQ(sentLine("/dev/ttyUSB0", plan), "/dev/ttyUSB0: sent p 2 257 18688");
    // An empty program gives a plan with no words, and the line says so instead of listing an
    // empty "p 0".
    EXPECT_EQ(sentLine("/dev/ttyUSB0", planDownload(Destination::Run, editorWith({}))),
              "/dev/ttyUSB0: sent nothing: the program has no code words");
    // Newlines and carriage returns in both the port name and the error are escaped as \x0A and
    // \x0D, so each board keeps a single output line.
    EXPECT_EQ(failedLine("/dev/tty\nX", "held by\r\nanother program"),
              "/dev/tty\\x0AX: COM ERROR: held by\\x0D\\x0Aanother program");
    EXPECT_EQ(stoppedLine("/dev/ttyUSB0", 144, 255), "/dev/ttyUSB0: stopped after 144 of 255 code words");
}

TEST(BoardNumbers, ShownAsWholeNumbersWhateverTheirSize)
{
    EXPECT_EQ(boardNumberText(123), "123");
    EXPECT_EQ(boardNumberText(0), "0");
    // Large values are written out in full digits, never in exponent form.
    EXPECT_EQ(boardNumberText(1e20), "100000000000000000000");
    // The largest double is about 1.8e308, so written whole it has 309 digits.
    EXPECT_EQ(boardNumberText(std::numeric_limits<double>::max()).size(), 309u);
}

// The window is expected to start with no arguments, with toolkit options and their values in
// either "-style fusion" or "-style=fusion" form, and with one program file before or after them.
// Subcommands, their near misses such as "rn", help and version words, and "-" go to the command
// line. Unknown options, an option missing its value and a second file are refused, and a guess is
// offered only for "--verison".
TEST(CommandLine, TheWindowOpensWithoutArgumentsOrWithItsOwnOptionsOnly)
{
    using Start = ArgumentsVerdict::Start;
    // "-V" is not among these words, so the check is case-sensitive and "-V" is refused.
    const std::vector<std::string_view> own{"run", "help", "--help", "-h", "--version", "-v"};
    struct Case {
        std::vector<const char*> arguments;
        Start start;
        // An accepted start is expected to carry an empty problem.
        const char* problem = "";
    };
    const std::vector<Case> cases{
        {{"nubric"}, Start::Window},
        {{"nubric", "-style", "fusion"}, Start::Window},
        {{"nubric", "-style=fusion", "-reverse"}, Start::Window},
        {{"nubric", "-platform", "offscreen"}, Start::Window},
        {{"nubric", "blink.nubr", "-platform", "offscreen"}, Start::Window},
        {{"nubric", "-platform", "offscreen", "blink"}, Start::Window},
        {{"nubric", "run", "x"}, Start::CommandLine},
        {{"nubric", "--help"}, Start::CommandLine},
        {{"nubric", "-h"}, Start::CommandLine},
        {{"nubric", "-v"}, Start::CommandLine},
        {{"nubric", "-"}, Start::CommandLine},
        {{"nubric", "rn"}, Start::CommandLine},
        {{"nubric", "-V"}, Start::Refused, "unknown option \"-V\""},
        {{"nubric", "-x"}, Start::Refused, "unknown option \"-x\""},
        {{"nubric", "-stylee", "fusion"}, Start::Refused, "unknown option \"-stylee\""},
        {{"nubric", "--prot"}, Start::Refused, "unknown option \"--prot\""},
        {{"nubric", "--verison"}, Start::Refused, "unknown option \"--verison\"; did you mean --version?"},
        {{"nubric", "blink.nubr", "-x"}, Start::Refused, "unknown option \"-x\""},
        {{"nubric", "-style"}, Start::Refused, "the option -style needs a value"},
        {{"nubric", "a.nubr", "b.nubr"}, Start::Refused, "the window opens one program: \"b.nubr\" is one too many"},
    };
    for (const Case& c : cases) {
        // A failure is labelled by the last argument, which is the one that differs in most cases.
        SCOPED_TRACE(c.arguments.back());
        const ArgumentsVerdict verdict = readArguments(c.arguments, own);
        EXPECT_EQ(verdict.start, c.start);
        EXPECT_EQ(verdict.problem, c.problem);
    }
    // The program's own words are the command line's.
    std::vector<char*> argv{const_cast<char*>("nubric"), const_cast<char*>("-V"), nullptr};
    EXPECT_FALSE(wantsWindow(2, argv.data()));
    argv[1] = const_cast<char*>("-style");
    EXPECT_FALSE(wantsWindow(2, argv.data()));
}

// Close misspellings are expected to find their word: swapped letters (lsit, termnial, prots, smi)
// and one dropped letter (rn, eprom). "send", "blink", a single letter and the empty string are
// expected to find none.
TEST(CommandLine, AMistypedWordIsGuessedOnlyWhenANearOneExists)
{
    const std::vector<std::string_view> known{"run", "eeprom", "list", "ports", "terminal", "sim", "help"};
    struct Case {
        std::string_view typed;
        std::optional<std::string_view> meant;
    };
    const Case cases[] = {
        {"rn", "run"},        {"lsit", "list"},   {"eprom", "eeprom"}, {"termnial", "terminal"},
        {"prots", "ports"},   {"smi", "sim"},     {"send", std::nullopt}, {"x", std::nullopt},
        {"", std::nullopt},   {"blink", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestWord(c.typed, known), c.meant) << c.typed;
}

// Decimal, hex with 0x or 0X, and binary written only as 0s and 1s are all expected to be read.
// "1010" gives 10 and "1000" gives 8, while "007" gives 7 as decimal. Values past 255 are refused
// rather than wrapped, such as "256", "0x100" and the nine-digit "111111111" (511). Signs, spaces,
// fractions, a 0b prefix and "0255" are also refused.
TEST(SimByte, TakesWhatTheNumberBoxesTakeAndNothingThatWouldWrap)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"0", 0},         {"5", 5},           {"255", 255},         {"007", 7},       {"0x1F", 31},
        {"0XfF", 255},    {"0x5", 5},         {"1010", 10},         {"11111111", 255}, {"0100", 4},
        {"256", {}},      {"300", {}},        {"1000", 8},          {"0x100", {}},    {"0x", {}},
        {"", {}},         {"-1", {}},         {" 5", {}},           {"5 ", {}},       {"1.5", {}},
        {"abc", {}},      {"0255", {}},       {"111111111", {}},    {"0b101", {}},    {"+5", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::uint8_t> value = simByte(c.text);
        // ASSERT ends the test when presence differs, so the dereferences below never read an
        // empty optional.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_EQ(*value, *c.value);
        }
    }
}
