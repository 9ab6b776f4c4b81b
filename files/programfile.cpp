/*
 * Maps file name box text to program paths and converts between the editor's lines and a program
 * file's text. Saving writes each line with CR LF; reading drops leading blanks and restores the
 * fourteen-blank indent on every line not starting with "0".
 */
#include "files/programfile.h"

#include "common/textlines.h"
#include "editor/programline.h"
#include "files/filenametext.h"
#include "files/wholefile.h"

namespace nubric {

namespace {

constexpr std::string_view kExtension = ".nubr";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string programPath(std::string_view name)
{
    std::string path(name);
    // The check is exact: "run.NUBR" becomes "run.NUBR.nubr".
    if (!path.ends_with(kExtension))
        path += kExtension;
    return path;
}

bool namesProgram(std::string_view name)
{
    const std::string path = programPath(name);
    std::string_view fileName(path);
    // Only the part after the last slash is looked at: "dir/" leaves "" before the extension.
    if (const std::size_t slash = fileName.rfind('/'); slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    // programPath made sure the extension is there to strip.
    fileName.remove_suffix(kExtension.size());
    // A name of blanks and tabs alone, or nothing, names no program.
    return fileName.find_first_not_of(" \t") != std::string_view::npos;
}

std::string programFileNamed(std::string_view name)
{
    return namedFile(programPath(name));
}

bool isProgramFileName(std::string_view fileName)
{
    return fileName.ends_with(kExtension) && namesProgram(fileName);
}

std::string programFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // The last line ends with CR LF too.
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
        // Label and remark lines lost their leading blanks on the way in.
        if (item.front() == '0')
            lines.emplace_back(item);
        else
            lines.push_back(std::string(kPseudoLineIndent) + std::string(item));
    }
    return lines;
}

FileResult<void> saveProgram(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return writeFileAtomically(path, programFileText(lines));
}

FileResult<std::vector<std::string>> readProgram(const std::filesystem::path& path)
{
    FileResult<std::string> text = readWholeFile(path);
    // A read error is passed on unchanged.
    if (!text)
        return text.error();
    return programFileLines(text.value());
}

}  // namespace nubric
