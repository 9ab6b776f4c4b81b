#include "files/recoverycopy.h"

#include <cerrno>
#include <system_error>

#include <QCryptographicHash>
#include <QStandardPaths>

#include "files/programfile.h"
#include "files/wholefile.h"

namespace nubric {

namespace {

constexpr std::string_view kSubfolder = "recovery";
constexpr std::string_view kNoteExtension = ".folder";
// Sixteen hexadecimal digits of the hash: no two working folders of one user meet.
constexpr qsizetype kNameDigits = 16;
// Between the folder and the file name in the note: no path holds it.
constexpr char kNoteSeparator = '\0';

std::string canonicalFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(folder, error);
    if (error)
        canonical = std::filesystem::absolute(folder, error).lexically_normal();
    return canonical.string();
}

std::string nameFor(const std::string& folder)
{
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(folder),
                                                     QCryptographicHash::Sha256);
    return hash.toHex().left(kNameDigits).toStdString();
}

}  // namespace

RecoveryCopy::RecoveryCopy(std::filesystem::path recoveryFolder,
                           const std::filesystem::path& workingFolder)
    : m_workingFolder(canonicalFolder(workingFolder))
{
    const std::string name = nameFor(m_workingFolder);
    m_path = recoveryFolder / programPath(name);
    m_notePath = std::move(recoveryFolder) / (name + std::string(kNoteExtension));
}

std::filesystem::path RecoveryCopy::defaultFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty())
        return {};
    return std::filesystem::path(data.toStdString()) / kSubfolder;
}

FileResult<void> RecoveryCopy::write(const std::vector<std::string>& lines,
                                     std::string_view fileName) const
{
    std::error_code error;
    std::filesystem::create_directories(m_path.parent_path(), error);
    if (error)
        return fileErrorFromErrno(error.value());
    // The note first: a copy is only ever found beside the note that names its folder.
    std::string note = m_workingFolder;
    note += kNoteSeparator;
    note += fileName;
    if (FileResult<void> noted = writeFileAtomically(m_notePath, note); !noted)
        return noted;
    return saveProgram(m_path, lines);
}

std::optional<RecoveryCopy::Found> RecoveryCopy::find() const
{
    const FileResult<std::string> note = readWholeFile(m_notePath);
    if (!note)
        return std::nullopt;
    const std::string& text = note.value();
    const std::size_t separator = text.find(kNoteSeparator);
    if (separator == std::string::npos || std::string_view(text).substr(0, separator) != m_workingFolder)
        return std::nullopt;
    FileResult<std::vector<std::string>> lines = readProgram(m_path);
    if (!lines)
        return std::nullopt;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(m_path, error);
    if (error)
        return std::nullopt;
    return Found{std::move(lines).value(), text.substr(separator + 1),
                 std::chrono::file_clock::to_sys(written)};
}

void RecoveryCopy::remove() const
{
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
    std::filesystem::remove(m_notePath, ignored);
}

}  // namespace nubric
