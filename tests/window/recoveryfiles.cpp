/*
 * Reads and plants recovery copies straight on disk under XDG_DATA_HOME, using plain file streams
 * rather than the window's code. Each copy is a ".nubr" file holding the program's lines, each
 * ended by CRLF, beside a ".folder" note holding the working folder's canonical path, a NUL byte,
 * then the file name box text. keptCopies keeps only the copies whose note names the given
 * folder's canonical path. leaveCopy writes that same layout, and removeCopies deletes the whole
 * recovery folder.
 */
#include "recoveryfiles.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace nubric::test {

namespace fs = std::filesystem;

namespace {

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const fs::path& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string canonicalFolder(const fs::path& folder)
{
    // std::filesystem::canonical throws when the folder does not exist. It resolves links and
    // relative parts, so the path written into a note and the path compared against it come out
    // the same.
    return fs::canonical(folder).string();
}

}  // namespace

fs::path recoveryFolder()
{
    return fs::path(qgetenv("XDG_DATA_HOME").toStdString()) / "nubric" / "recovery";
}

std::vector<KeptCopy> keptCopies(const fs::path& workingFolder)
{
    std::vector<KeptCopy> kept;
    std::error_code error;
    const std::string folder = canonicalFolder(workingFolder);
    // Any directory error, including a recovery folder that does not exist yet, ends the loop
    // quietly and gives an empty list instead of throwing.
    for (fs::directory_iterator it(recoveryFolder(), error), end; !error && it != end; it.increment(error)) {
        const fs::path copy = it->path();
        if (copy.extension() != ".nubr")
            continue;
        fs::path note = copy;
        note.replace_extension(".folder");
        const std::string noted = contentOf(note);
        // A note that is missing, and so reads as empty, or that has no NUL is skipped. So is a
        // note whose text before the NUL names another folder.
        const std::size_t separator = noted.find('\0');
        if (separator == std::string::npos || noted.substr(0, separator) != folder)
            continue;
        kept.push_back({copy, contentOf(copy), noted.substr(separator + 1)});
    }
    // Directory iteration order is unspecified, so sorting by path gives the name order that
    // callers compare against.
    std::sort(kept.begin(), kept.end(), [](const KeptCopy& a, const KeptCopy& b) { return a.path < b.path; });
    return kept;
}

std::vector<std::string> keptPrograms(const fs::path& workingFolder)
{
    std::vector<std::string> programs;
    for (const KeptCopy& copy : keptCopies(workingFolder))
        programs.push_back(copy.program);
    return programs;
}

fs::path leaveCopy(const fs::path& workingFolder, const LeftCopy& left)
{
    const std::string folder = canonicalFolder(workingFolder);
    std::string name = left.name;
    // With no name given, the stem is the first 16 hex characters (8 bytes) of the SHA-256 of the
    // canonical folder path. The same folder therefore always maps to the same stem.
    if (name.empty())
        name = QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha256)
                   .toHex()
                   .left(16)
                   .toStdString();
    fs::create_directories(recoveryFolder());
    const fs::path copy = recoveryFolder() / (name + ".nubr");
    std::string program;
    for (const std::string& line : left.lines)
        program += line + "\r\n";
    writeFile(copy, program);
    // With noNote no ".folder" file is written, so keptCopies will not find this copy. A given
    // note text is written as is in place of the path, NUL and file name.
    if (!left.noNote)
        writeFile(recoveryFolder() / (name + ".folder"),
                  left.note ? *left.note : folder + std::string(1, '\0') + left.fileName);
    return copy;
}

void removeCopies()
{
    std::error_code ignored;
    fs::remove_all(recoveryFolder(), ignored);
}

}  // namespace nubric::test
