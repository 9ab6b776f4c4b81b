#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nubric {

// One line of a list in a help text, such as "  --port <P>  The board's port.":
// the term before the first gap of two or more blanks and the description after
// it, with the description's wrapped lines joined. A line with no gap (an
// example command, say) has only a term.
struct HelpEntry {
    std::size_t indent = 0;
    std::string term;
    std::string description;

    bool operator==(const HelpEntry&) const = default;
};

// A part of a help text: a paragraph (its lines), or a list with or without a
// title line such as "Options:".
struct HelpSection {
    std::string title;  // without its colon; empty for a paragraph or a list without one
    std::vector<std::string> text;
    std::vector<HelpEntry> entries;

    bool operator==(const HelpSection&) const = default;
};

// A help text as `nubric --help` and `nubric SUB --help` print it: the usage lines,
// then paragraphs and lists in their order. The manual page and the completion
// tests read the help texts through this one reading.
class HelpText {
public:
    // Reads any text; lines it cannot place become paragraphs, never an error.
    static HelpText parse(std::string_view text);

    // What follows "Usage: " on the first line, then each line right under
    // it indented to the same column ("       nubric SUBCOMMAND [options]"),
    // one way of calling the program each; empty without a usage line.
    const std::vector<std::string>& usages() const { return m_usages; }
    const std::vector<HelpSection>& sections() const { return m_sections; }
    // The first section with this title, ignoring case; null when there is none.
    const HelpSection* section(std::string_view title) const;

    // The option names the "Options" list gives, such as "-h", "--help", "--port".
    std::vector<std::string> optionNames() const;
    // The first word of each line of the "Subcommands" list.
    std::vector<std::string> subcommandNames() const;

private:
    std::vector<std::string> m_usages;
    std::vector<HelpSection> m_sections;
};

// Whether two titles name the same thing, ignoring case.
bool sameTitle(std::string_view a, std::string_view b);

}  // namespace nubric
