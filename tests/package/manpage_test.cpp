/*
 * Checks the man page renderer two ways. First against help texts made up in the test, then
 * against the page the build produced, read from NUBRIC_MANUAL_PAGE and compared with the help
 * read from the program named by NUBRIC_PROGRAM. The fixture reads both in SetUp, so every TEST_F
 * works on the same page text and ProgramHelp. helpTexts gathers the overview and each
 * subcommand's own help, passing over subcommands that have none. pageSection cuts one .SH section
 * out of the page so that a check looks only where a thing belongs, and checks with groff and man
 * run only where those programs are on PATH.
 */
#include "man/manpage.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "man/roff.h"
#include "processrun.h"

namespace nubric {
namespace {

using test::installedProgram;
using test::runProcess;

// Counts overlapping matches too, since each search starts one character after the last hit rather
// than after its end: "aaa" holds "aa" twice.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// The text of one section of a page, from its .SH line to the next.
std::string pageSection(const std::string& page, const std::string& heading)
{
    // The heading must be followed at once by a newline, so a heading is not matched by a longer
    // one that starts with it; a quoted heading such as "EXIT STATUS" must be passed with its
    // quotes.
    const std::size_t start = page.find(".SH " + heading + "\n");
    if (start == std::string::npos)
        return {};
    // With no later .SH, find gives npos and the length reaches past the end, so substr takes the
    // rest of the page; a missing heading gives an empty string, in which every find fails.
    return page.substr(start, page.find("\n.SH ", start + 1) - start);
}

// The three subcommands cover three cases: send repeats the overview's exit codes and adds a
// variable, again has no help of its own, and stop has code 130, which no other text has.
TEST(ManPage, GathersExitCodesEnvironmentAndFilesFromEveryHelpTextOnce)
{
    const HelpText overview = HelpText::parse(
        "Usage: tool [SUBCOMMAND]\n\nDoes things.\n\n"
        "Subcommands:\n  send FILE  send it\n  again      say it again\n\n"
        "Exit codes:\n  0  done\n  1  failed\n");
    ProgramHelp help{overview, {}};
    help.subcommands.push_back({"send", "send it", HelpText::parse(
        "Usage: tool send FILE\nSends FILE.\n\n"
        "Exit codes:\n  0  done\n  1  failed\n\n"
        "Environment:\n  TOOL_PORT  the port the help text names\n")});
    help.subcommands.push_back({"again", "say it again", std::nullopt});
    help.subcommands.push_back({"stop", "stop it", HelpText::parse(
        "Usage: tool stop\nStops.\n\nExit codes:\n  0  done\n  130  stopped by Ctrl+C\n")});
    const HelpText extra = HelpText::parse(
        "Environment:\n  TOOL_PORT  the page's own words\n  HOME       where files go\n\n"
        "Files:\n  tool.ini  the settings\n");

    const std::string page = manPage(help, extra, {"tool", "do things", "1.0", "2026-01-01"});

    // rfind from position 0 can only match at the very start, so the page must begin with this
    // header, not merely contain it.
    EXPECT_EQ(page.rfind(".TH TOOL 1 2026-01-01 \"tool 1.0\" \"User Commands\"\n.SH NAME\ntool \\- do things\n", 0), 0U);
    // The exit codes said the same in a subcommand's help are not said again there;
    // a code only one subcommand has stays with it and joins EXIT STATUS.
    EXPECT_EQ(count(page, "\\fB1\\fR\nfailed"), 1U);
    // Twice: once in stop's own section and once in EXIT STATUS.
    EXPECT_EQ(count(page, "stopped by Ctrl+C"), 2U);
    EXPECT_NE(pageSection(page, "\"EXIT STATUS\"").find("\\fB130\\fR"), std::string::npos);
    // What the help texts say comes before, and instead of, the page's own words.
    const std::string environment = pageSection(page, "ENVIRONMENT");
    // TOOL_PORT is described both by send's help and by the extra words, and only the help text's
    // description stays; HOME, which only the extra words know, still appears.
    EXPECT_NE(environment.find("the port the help text names"), std::string::npos);
    EXPECT_EQ(environment.find("the page's own words"), std::string::npos);
    EXPECT_NE(environment.find("\\fBHOME\\fR"), std::string::npos);
    EXPECT_NE(pageSection(page, "FILES").find("\\fBtool.ini\\fR"), std::string::npos);
    // A subcommand without a help text of its own is told by its line of the overview.
    EXPECT_NE(page.find(".SS again\n.PP\nsay it again\n"), std::string::npos);
    // send has a help text, so its section opens with that text's description rather than its
    // overview line "send it".
    EXPECT_NE(page.find(".SS send\n.PP\nSends FILE.\n"), std::string::npos);
}

// The page as built, against the help texts of the program it was built from.
class BuiltManPage : public ::testing::Test {
protected:
    // A failed ASSERT here ends the test before its body runs, so no check ever works on an empty
    // page or absent help.
    void SetUp() override
    {
        std::ifstream file(NUBRIC_MANUAL_PAGE, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        page = text.str();
        ASSERT_FALSE(page.empty()) << NUBRIC_MANUAL_PAGE;
        std::string error;
        std::optional<ProgramHelp> read = readProgramHelp(NUBRIC_PROGRAM, error);
        // error is printed with the failed assertion.
        ASSERT_TRUE(read) << error;
        help = std::move(*read);
    }

    // Pointers into help, good while the fixture lives; the overview comes first.
    std::vector<const HelpText*> helpTexts() const
    {
        std::vector<const HelpText*> texts{&help.overview};
        for (const SubcommandHelp& subcommand : help.subcommands)
            if (subcommand.help)
                texts.push_back(&*subcommand.help);
        return texts;
    }

    std::string page;
    ProgramHelp help;
};

TEST_F(BuiltManPage, RendersWithoutAWarning)
{
    const QString groff = installedProgram(QStringLiteral("groff"));
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    // -ww turns on every warning and -z throws the output away, so only warnings and errors can
    // reach err.
    const test::ProcessRun checked = runProcess(groff, {"-ww", "-z", "-man", NUBRIC_MANUAL_PAGE});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.err, "");

    const QString man = installedProgram(QStringLiteral("man"));
    if (man.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed width keeps the result from depending on the terminal the tests run in.
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // Asks man to pass on its formatter's error output, so warnings show up in err.
    environment.insert(QStringLiteral("MAN_KEEP_STDERR"), QStringLiteral("1"));
    const test::ProcessRun shown = runProcess(man, {"--warnings", "-l", NUBRIC_MANUAL_PAGE}, {}, environment);
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.err, "");
    EXPECT_NE(shown.out.find("SUBCOMMANDS"), std::string::npos);
}

TEST_F(BuiltManPage, SaysWhatEveryHelpTextSays)
{
    // The window with a program, as a file manager starts it, is a way of calling it too.
    EXPECT_EQ(help.overview.usages(), (std::vector<std::string>{"nubric [FILE]", "nubric SUBCOMMAND [options]"}));
    for (const SubcommandHelp& subcommand : help.subcommands) {
        SCOPED_TRACE(subcommand.name);
        EXPECT_NE(page.find(".SS " + subcommand.name + "\n"), std::string::npos);
    }
    // Each of these must exist and must have answered --help with a text of its own.
    for (const std::string_view name : {"run", "eeprom", "list", "ports", "terminal"}) {
        const auto found = std::find_if(help.subcommands.begin(), help.subcommands.end(),
                                        [&](const SubcommandHelp& subcommand) { return subcommand.name == name; });
        ASSERT_NE(found, help.subcommands.end()) << name;
        EXPECT_TRUE(found->help) << name << " --help";
    }
    for (const HelpText* text : helpTexts()) {
        // The first usage names the text in failure messages; with no usages the trace is empty
        // and the next check fails.
        SCOPED_TRACE(text->usages().empty() ? std::string() : text->usages().front());
        EXPECT_FALSE(text->usages().empty());
        for (const std::string& usage : text->usages())
            EXPECT_NE(pageSection(page, "SYNOPSIS").find("\n" + roffTerm(usage) + "\n"), std::string::npos) << usage;
        for (const HelpSection& section : text->sections()) {
            for (const std::string& line : section.text)
                EXPECT_NE(page.find(roffLine(line)), std::string::npos) << line;
            for (const HelpEntry& entry : section.entries) {
                // Lines without a description (examples) stand as they are.
                const std::string term = entry.description.empty() ? roffLine(entry.term) : roffTerm(entry.term);
                EXPECT_NE(page.find(term), std::string::npos) << entry.term;
                EXPECT_NE(page.find(roffLine(entry.description)), std::string::npos) << entry.description;
            }
        }
    }
}

// What a help text describes has that one wording: the page's own sections
// describe only what no help text does.
TEST_F(BuiltManPage, SaysEachThingInOneWording)
{
    // The page's own sections are kept in help-text form, so HelpText::parse gives them the same
    // sections and entries as a help text.
    std::ifstream file(NUBRIC_PAGE_SECTIONS, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const HelpText pageOnly = HelpText::parse(text.str());
    ASSERT_FALSE(pageOnly.sections().empty()) << NUBRIC_PAGE_SECTIONS;
    for (const HelpSection& own : pageOnly.sections())
        for (const HelpEntry& entry : own.entries)
            for (const HelpText* helpText : helpTexts()) {
                const HelpSection* same = helpText->section(own.title);
                // A help text without a section of that title has nothing to clash with, so the
                // loop runs over an empty list.
                for (const HelpEntry& described : same != nullptr ? same->entries : std::vector<HelpEntry>{})
                    EXPECT_NE(described.term, entry.term) << own.title << ": " << entry.term;
            }
}

TEST_F(BuiltManPage, NamesEveryEnvironmentVariableAndFile)
{
    const std::string environment = pageSection(page, "ENVIRONMENT");
    // Variables the page must name even when no help text mentions them.
    std::set<std::string> variables{"NUBRIC_PORT", "XDG_DATA_HOME", "LC_ALL"};
    // Every variable a help text speaks of, too, such as one a later option reads.
    const std::regex variable(R"(\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b)");
    for (const HelpText* text : helpTexts())
        for (const HelpSection& section : text->sections()) {
            // Lines and entries are joined with spaces so that each word has a boundary on both
            // sides.
            std::string words;
            for (const std::string& line : section.text)
                words += line + " ";
            for (const HelpEntry& entry : section.entries)
                words += entry.term + " " + entry.description + " ";
            for (auto it = std::sregex_iterator(words.begin(), words.end(), variable); it != std::sregex_iterator();
                 ++it)
                variables.insert(it->str());
        }
    for (const std::string& name : variables)
        EXPECT_NE(environment.find("\\fB" + roffText(name) + "\\fR"), std::string::npos) << name;

    const std::string files = pageSection(page, "FILES");
    for (const std::string_view file : {"Nubric.ini", "*.nubr", "~/.local/share/nubric/recovery/"})
        EXPECT_NE(files.find("\\fB" + roffText(file) + "\\fR"), std::string::npos) << file;
    // Looked for without the bold markers.
    EXPECT_NE(files.find("$XDG_DATA_HOME/nubric/recovery/"), std::string::npos);
    EXPECT_NE(pageSection(page, "\"EXIT STATUS\"").find("\\fB3\\fR"), std::string::npos);
}

}  // namespace
}  // namespace nubric
