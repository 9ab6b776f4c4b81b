/*
 * HelpText::parse turns help output shaped like QCommandLineParser's into usage lines and
 * sections, each with a title, prose lines and indented entries with terms and descriptions. The
 * tests feed it CRLF text with a wrapped option description, prose with lists and examples, and
 * malformed scraps. optionNames and subcommandNames are read back from the parsed sections.
 * Malformed input must still parse and leave those name lists empty.
 */
#include "man/helptext.h"

#include <gtest/gtest.h>

namespace nubric {
namespace {

// The shape QCommandLineParser gives a subcommand's help: the description right
// under the usage line, a list of its own, wrapped option descriptions.
constexpr std::string_view kSubcommandHelp =
    "Usage: nubric run [options] FILE\r\n"
    "Sends the program in FILE to the board to run it.\r\n"
    "\r\n"
    "Exit codes:\r\n"
    "  0  every board got the program\r\n"
    "  1  at least one port failed\r\n"
    "\r\n"
    "Options:\r\n"
    "  -h, --help      Displays help on this subcommand.\r\n"
    "  -p, --port <P>  The board's port; give it again for\r\n"
    "                  more boards.\r\n"
    "  --all           Every USB serial port present.\r\n"
    "\r\n"
    "Arguments:\r\n"
    "  FILE            The program file.\r\n";

TEST(HelpText, ReadsTheUsageParagraphsAndListsOfAQtHelpText)
{
    const HelpText help = HelpText::parse(kSubcommandHelp);
    EXPECT_EQ(help.usages(), (std::vector<std::string>{"nubric run [options] FILE"}));
    ASSERT_EQ(help.sections().size(), 4U);
    // Prose under the usage line becomes a section with an empty title.
    EXPECT_EQ(help.sections()[0], (HelpSection{"", {"Sends the program in FILE to the board to run it."}, {}}));
    EXPECT_EQ(help.sections()[1].title, "Exit codes");
    // An entry keeps its indent (2), its term and its description, split at the column gap.
    EXPECT_EQ(help.sections()[1].entries[1], (HelpEntry{2, "1", "at least one port failed"}));

    // Lowercase "options" finds the "Options" section, so lookup by title ignores case.
    const HelpSection* options = help.section("options");
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->entries.size(), 3U);
    // The wrapped second line is joined to the description with one space.
    EXPECT_EQ(options->entries[1],
              (HelpEntry{2, "-p, --port <P>", "The board's port; give it again for more boards."}));
    // Option names come from the terms in order, split at the comma. The `<P>` value placeholder
    // is dropped.
    EXPECT_EQ(help.optionNames(), (std::vector<std::string>{"-h", "--help", "-p", "--port", "--all"}));
    EXPECT_EQ(help.section("Arguments")->entries.front().term, "FILE");
}

TEST(HelpText, TellsTitlesListsAndExamplesFromProse)
{
    const HelpText help = HelpText::parse(
        "Usage: nubric [FILE]\n"
        "       nubric SUBCOMMAND [options]\n"
        "\n"
        "The port is, in this order:\n"
        "the one given.\n"
        "\n"
        "Subcommands:\n"
        "  run FILE   send the program\n"
        "  ports      list the serial ports present\n"
        "\n"
        "Examples:\n"
        "  nubric run blink.nubr -p /dev/ttyUSB0\n"
        "\n"
        "  Every board of a classroom:\n"
        "    nubric eeprom lesson3.nubr --all\n"
        "\n"
        "A closing line.\n");
    EXPECT_EQ(help.usages(), (std::vector<std::string>{"nubric [FILE]", "nubric SUBCOMMAND [options]"}));
    // The four sections are the prose, Subcommands, Examples and the closing line.
    ASSERT_EQ(help.sections().size(), 4U);
    // A line ending in a colon is a title only when a list follows it.
    EXPECT_EQ(help.sections()[0].text, (std::vector<std::string>{"The port is, in this order:", "the one given."}));
    // Only the first word of each term counts, so "run FILE" gives "run".
    EXPECT_EQ(help.subcommandNames(), (std::vector<std::string>{"run", "ports"}));
    // A list goes on over blank lines; lines without a gap keep their indents.
    EXPECT_EQ(help.section("Examples")->entries,
              (std::vector<HelpEntry>{{2, "nubric run blink.nubr -p /dev/ttyUSB0", ""},
                                      {2, "Every board of a classroom:", ""},
                                      {4, "nubric eeprom lesson3.nubr --all", ""}}));
    // Text after a list that is not indented starts a new untitled section.
    EXPECT_EQ(help.sections()[3], (HelpSection{"", {"A closing line."}, {}}));
}

TEST(HelpText, ReadsAnyTextWithoutFailing)
{
    // The inputs are: empty text, only blank lines, an indented first line, a title with no list,
    // a bare colon over a list, and "Usage:" with nothing after it.
    for (const std::string_view text : {"", "\n\n", "  indented first\n", "Title:\n", ":\n  x\n", "Usage:"}) {
        SCOPED_TRACE(std::string(text));
        const HelpText help = HelpText::parse(text);
        EXPECT_TRUE(help.optionNames().empty());
        EXPECT_TRUE(help.subcommandNames().empty());
    }
}

}  // namespace
}  // namespace nubric
