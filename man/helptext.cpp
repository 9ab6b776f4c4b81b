/*
 * Reads a help text into its usage lines and a run of sections (untitled paragraphs, titled lists
 * and untitled lists), telling them apart by indentation, blank lines and a trailing colon. parse
 * splits the text with lines() and takes the usage block first. It then walks the remaining lines,
 * keeping the section a line may extend and the column where the last entry's wrapped description
 * goes on. The lookups find sections by title through sameTitle.
 */
#include "man/helptext.h"

#include <algorithm>
#include <cctype>

namespace nubric {

namespace {

constexpr std::string_view kUsagePrefix = "Usage: ";
constexpr std::string_view kGap = "  ";

// Splits at '\n' and drops trailing carriage returns and blanks, so a line of blanks comes out
// empty; "a\n\nb" gives "a", "", "b", and a final newline adds no empty line.
std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        result.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return result;
}

std::size_t indentOf(std::string_view line)
{
    return std::min(line.find_first_not_of(' '), line.size());
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The column where an entry's description starts, so that its wrapped lines,
// indented to that column, are known as its own.
std::size_t descriptionColumn(const HelpEntry& entry, std::string_view line)
{
    // Without a description, npos matches no indent. Otherwise the column is the first non-blank
    // after the gap: in "  --port <P>  The board's port." the gap is at 12 and the column is 14.
    if (entry.description.empty())
        return std::string_view::npos;
    const std::size_t gap = line.find(kGap, entry.indent);
    return line.find_first_not_of(' ', gap);
}

}  // namespace

bool sameTitle(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal also compares lengths, so "Option" and "Options" differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

HelpText HelpText::parse(std::string_view text)
{
    HelpText help;
    std::vector<std::string_view> all = lines(text);
    std::size_t next = 0;
    // The usage block is the first line, when it starts with "Usage: ", plus the lines right under
    // it indented by exactly those seven columns; a blank or any other line ends it.
    if (!all.empty() && all.front().starts_with(kUsagePrefix)) {
        help.m_usages.push_back(trimmed(all.front().substr(kUsagePrefix.size())));
        for (next = 1; next < all.size() && !all[next].empty() && indentOf(all[next]) == kUsagePrefix.size(); ++next)
            help.m_usages.push_back(trimmed(all[next]));
    }

    // current is set again right after every push_back, because growing m_sections may move the
    // sections it points into.
    HelpSection* current = nullptr;  // the section the next line may continue
    // The column a line must start at to join the last entry's description; npos when none can be
    // joined. It is kept over blank lines.
    std::size_t continuation = std::string_view::npos;
    bool blockStart = true;
    for (std::size_t i = next; i < all.size(); ++i) {
        const std::string_view line = all[i];
        if (line.empty()) {
            // A list goes on over a blank line; a paragraph ends there.
            if (current != nullptr && current->entries.empty())
                current = nullptr;
            blockStart = true;
            continue;
        }
        const std::size_t indent = indentOf(line);
        const bool nextIndented = i + 1 < all.size() && !all[i + 1].empty() && indentOf(all[i + 1]) > 0;
        // A title is an unindented line that opens a block, ends in ':' and is followed directly
        // by an indented line; "Options:" followed by a blank line becomes a paragraph instead.
        if (indent == 0 && blockStart && line.back() == ':' && nextIndented) {
            help.m_sections.push_back({std::string(line.substr(0, line.size() - 1)), {}, {}});
            current = &help.m_sections.back();
            continuation = std::string_view::npos;
        } else if (indent == 0) {
            // An unindented line extends only an untitled paragraph; after a list or a title it
            // starts a new paragraph section.
            if (current == nullptr || !current->entries.empty() || !current->title.empty()) {
                help.m_sections.emplace_back();
                current = &help.m_sections.back();
            }
            current->text.push_back(std::string(line));
        } else {
            // An indented line right after a paragraph starts an untitled list of its own.
            if (current == nullptr || !current->text.empty()) {
                help.m_sections.emplace_back();
                current = &help.m_sections.back();
                continuation = std::string_view::npos;
            }
            // A line starting exactly at the last entry's description column is a wrapped line,
            // joined with one blank even if it holds a gap of its own.
            if (indent == continuation && !current->entries.empty()) {
                std::string& description = current->entries.back().description;
                description += ' ';
                description += trimmed(line);
            } else {
                // A line with no gap keeps all of itself as the term and leaves continuation at
                // npos, so the next indented line is a new entry.
                HelpEntry entry{indent, {}, {}};
                const std::size_t gap = line.find(kGap, indent);
                entry.term = trimmed(line.substr(indent, gap == std::string_view::npos ? line.size() : gap - indent));
                if (gap != std::string_view::npos)
                    entry.description = trimmed(line.substr(gap));
                continuation = descriptionColumn(entry, line);
                current->entries.push_back(std::move(entry));
            }
        }
        blockStart = false;
    }
    return help;
}

const HelpSection* HelpText::section(std::string_view title) const
{
    const auto found = std::find_if(m_sections.begin(), m_sections.end(),
                                    [&](const HelpSection& section) { return sameTitle(section.title, title); });
    return found == m_sections.end() ? nullptr : &*found;
}

std::vector<std::string> HelpText::optionNames() const
{
    std::vector<std::string> names;
    const HelpSection* options = section("Options");
    if (options == nullptr)
        return names;
    for (const HelpEntry& entry : options->entries) {
        // "-p, --port <P>": each comma-separated form up to its value.
        std::string_view term = entry.term;
        while (!term.empty()) {
            // For "--mode <a,b>" the split gives "--mode <a", cut to "--mode", and "b>", dropped
            // because it lacks a leading '-'; "--port=<P>" is cut at '=' to "--port".
            const std::size_t comma = term.find(',');
            std::string_view form = term.substr(0, comma);
            form.remove_prefix(std::min(form.find_first_not_of(' '), form.size()));
            form = form.substr(0, form.find_first_of(" =<["));
            if (form.starts_with('-'))
                names.emplace_back(form);
            term.remove_prefix(comma == std::string_view::npos ? term.size() : comma + 1);
        }
    }
    return names;
}

std::vector<std::string> HelpText::subcommandNames() const
{
    std::vector<std::string> names;
    if (const HelpSection* subcommands = section("Subcommands"))
        for (const HelpEntry& entry : subcommands->entries)
            names.push_back(entry.term.substr(0, entry.term.find(' ')));
    return names;
}

}  // namespace nubric
