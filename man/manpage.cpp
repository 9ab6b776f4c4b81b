/*
 * Builds a roff manual page as one string from the parsed help texts and the extra text. The
 * header, NAME and SYNOPSIS come first. Next come DESCRIPTION from the overview's sections that
 * have no place of their own, OPTIONS from its list, and SUBCOMMANDS with one subsection for each
 * subcommand. Last, the parts named in kGathered are collected from every help text, and those in
 * kOverviewOnly from the overview and extra alone. All text goes through the roff.h escapes.
 */
#include "man/manpage.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "man/roff.h"

namespace nubric {

namespace {

// Lists gathered from every help text into one section of the page.
struct GatheredSection {
    std::string_view heading;
    std::vector<std::string_view> titles;
};

// A heading takes any section whose title matches one of its titles, ignoring case, so "Exit
// codes" and "Exit status" both land under EXIT STATUS.
const std::vector<GatheredSection> kGathered{
    {"EXIT STATUS", {"Exit codes", "Exit status"}},
    {"ENVIRONMENT", {"Environment", "Environment variables"}},
    {"FILES", {"Files"}},
};
// Sections of the overview and of `extra` alone.
const std::vector<GatheredSection> kOverviewOnly{
    {"EXAMPLES", {"Examples", "Example"}},
    {"SEE ALSO", {"See also"}},
};
constexpr std::string_view kOptions = "Options";
constexpr std::string_view kSubcommands = "Subcommands";

bool titledAny(const HelpSection& section, const std::vector<std::string_view>& titles)
{
    return std::any_of(titles.begin(), titles.end(),
                       [&](std::string_view title) { return sameTitle(section.title, title); });
}

// True for sections that go to a collected part of the page, so DESCRIPTION leaves them out
// instead of printing them twice.
bool pageSection(const HelpSection& section)
{
    const auto taken = [&](const std::vector<GatheredSection>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const GatheredSection& gathered) { return titledAny(section, gathered.titles); });
    };
    return taken(kGathered) || taken(kOverviewOnly);
}

std::string heading(std::string_view text)
{
    // A heading with a blank is quoted so that .SH or .SS takes it as one argument.
    if (text.find(' ') == std::string_view::npos)
        return std::string(text);
    std::string quoted(1, '"');
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Lines with no description (example commands, say) keep their lines and
// indents; the others become a tagged list.
void writeEntries(std::string& page, const std::vector<HelpEntry>& entries)
{
    for (std::size_t i = 0; i < entries.size();) {
        if (!entries[i].description.empty()) {
            page += ".TP\n" + roffTerm(entries[i].term) + "\n" + roffLine(entries[i].description) + "\n";
            ++i;
            continue;
        }
        // A run of description-less entries becomes one no-fill block indented 4, each line
        // keeping its indent above the least in the run: indents 4 and 6 become 0 and 2 blanks.
        // The run includes entries[i], so the subtraction cannot go below zero.
        std::size_t end = i;
        std::size_t least = entries[i].indent;
        while (end < entries.size() && entries[end].description.empty())
            least = std::min(least, entries[end++].indent);
        page += ".PP\n.RS 4\n.nf\n";
        for (; i < end; ++i)
            page += std::string(entries[i].indent - least, ' ') + roffLine(entries[i].term) + "\n";
        page += ".fi\n.RE\n";
    }
}

void writeParagraph(std::string& page, const std::vector<std::string>& text)
{
    page += ".PP\n";
    for (const std::string& line : text)
        page += roffLine(line) + "\n";
}

// A section inside a part of the page: its title as a paragraph of its own, then its list.
void writeSection(std::string& page, const HelpSection& section)
{
    // The title is set in italics with its colon put back, as a paragraph of its own before the
    // list.
    if (!section.title.empty())
        page += ".PP\n\\fI" + roffText(section.title) + ":\\fR\n";
    if (!section.text.empty())
        writeParagraph(page, section.text);
    writeEntries(page, section.entries);
}

void gather(std::vector<HelpEntry>& entries, const HelpText& help, const std::vector<std::string_view>& titles)
{
    for (const HelpSection& section : help.sections()) {
        if (!titledAny(section, titles))
            continue;
        for (const HelpEntry& entry : section.entries) {
            // Sources are read in the order given. An entry with a description is skipped when any
            // earlier entry has its term; one without a description is skipped only when an
            // earlier one without a description has it.
            const bool known = std::any_of(entries.begin(), entries.end(), [&](const HelpEntry& other) {
                return other.term == entry.term && (!entry.description.empty() || other.description.empty());
            });
            if (!known)
                entries.push_back(entry);
        }
    }
}

void writeGathered(std::string& page, const GatheredSection& gathered, const std::vector<const HelpText*>& sources)
{
    std::vector<HelpEntry> entries;
    for (const HelpText* source : sources)
        gather(entries, *source, gathered.titles);
    // A part that nothing fed gets no heading.
    if (entries.empty())
        return;
    page += ".SH " + heading(gathered.heading) + "\n";
    writeEntries(page, entries);
}

}  // namespace

std::string manPage(const ProgramHelp& help, const HelpText& extra, const PageFacts& facts)
{
    std::string page = ".TH " + upper(facts.name) + " 1 " + facts.date + " \"" + roffText(facts.name + " " + facts.version)
                     + "\" \"User Commands\"\n";
    page += ".SH NAME\n" + roffText(facts.name) + " \\- " + roffText(facts.summary) + "\n";

    // Usage lines stay in no-fill mode, one per line: the overview's first, then those of each
    // subcommand with its own help text.
    page += ".SH SYNOPSIS\n.nf\n";
    for (const std::string& usage : help.overview.usages())
        page += roffTerm(usage) + "\n";
    for (const SubcommandHelp& subcommand : help.subcommands)
        if (subcommand.help)
            for (const std::string& usage : subcommand.help->usages())
                page += roffTerm(usage) + "\n";
    page += ".fi\n";

    page += ".SH DESCRIPTION\n";
    // An untitled section never matches these titles, so every paragraph and untitled list of the
    // overview is described.
    for (const HelpSection& section : help.overview.sections())
        if (!sameTitle(section.title, kOptions) && !sameTitle(section.title, kSubcommands) && !pageSection(section))
            writeSection(page, section);

    if (const HelpSection* options = help.overview.section(kOptions)) {
        page += ".SH OPTIONS\n";
        writeEntries(page, options->entries);
    }

    page += ".SH SUBCOMMANDS\n";
    if (const HelpSection* subcommands = help.overview.section(kSubcommands))
        writeEntries(page, subcommands->entries);
    for (const SubcommandHelp& subcommand : help.subcommands) {
        page += ".SS " + heading(roffText(subcommand.name)) + "\n";
        // A subcommand without its own help text is described by its summary line from the
        // overview.
        if (!subcommand.help) {
            writeParagraph(page, {subcommand.summary});
            continue;
        }
        for (const HelpSection& section : subcommand.help->sections()) {
            // What the overview says already, such as the exit codes, is not said again.
            const HelpSection* same = section.title.empty() ? nullptr : help.overview.section(section.title);
            if (same == nullptr || !(*same == section))
                writeSection(page, section);
        }
    }

    // This order decides which entry stands in gather: the overview, then the subcommands as
    // listed, then extra.
    std::vector<const HelpText*> everyText{&help.overview};
    for (const SubcommandHelp& subcommand : help.subcommands)
        if (subcommand.help)
            everyText.push_back(&*subcommand.help);
    everyText.push_back(&extra);
    for (const GatheredSection& gathered : kGathered)
        writeGathered(page, gathered, everyText);
    for (const GatheredSection& gathered : kOverviewOnly)
        writeGathered(page, gathered, {&help.overview, &extra});
    return page;
}

}  // namespace nubric
