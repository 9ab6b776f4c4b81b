#include "files/programfile.h"

#include "common/textlines.h"
#include "files/wholefile.h"

namespace nubric {

namespace {

constexpr std::string_view kExtension = ".nubr";
constexpr std::string_view kLineEnd = "\r\n";
// Label and remark lines lose their leading blanks when read; these restore them.
constexpr std::string_view kPseudoLineIndent = "              ";

}  // namespace

std::string programPath(std::string_view name)
{
    std::string path(name);
    if (!path.ends_with(kExtension))
        path += kExtension;
    return path;
}

std::string programFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

std::vector<std::string> programFileLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::string_view line : textLines(text)) {
        const std::string_view item = skipBlanks(line);
        if (item.empty())
            continue;
        if (item.front() == '0')
            lines.emplace_back(item);
        else
            lines.push_back(std::string(kPseudoLineIndent) + std::string(item));
    }
    return lines;
}

SaveResult saveProgram(const std::filesystem::path& path, const ProgramList& list)
{
    if (auto error = writeFileAtomically(path, programFileText(list.lines())))
        return {false, std::move(*error)};
    return {};
}

OpenResult openProgram(const std::filesystem::path& path, Editor& editor)
{
    std::string text;
    if (auto error = readWholeFile(path, text))
        return {false, std::move(*error), {}};
    return {true, {}, editor.load(programFileLines(text))};
}

}  // namespace nubric
