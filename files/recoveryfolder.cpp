#include "files/recoveryfolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <set>
#include <system_error>

#include "files/programfile.h"

namespace nubric {

namespace {

constexpr std::string_view kSubfolder = "recovery";
constexpr std::string_view kToolFolder = "nubric";
constexpr std::string_view kNoteExtension = ".folder";
// Sixteen hexadecimal digits of the hash: no two working folders of one user meet.
constexpr qsizetype kNameDigits = 16;
// More windows than anyone opens in one folder.
constexpr int kMostCopies = 10'000;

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

RecoveryFolder::RecoveryFolder(std::filesystem::path folder, const std::filesystem::path& workingFolder)
    : m_folder(std::move(folder)), m_workingFolder(canonicalFolder(workingFolder)), m_name(nameFor(m_workingFolder))
{
}

std::filesystem::path RecoveryFolder::defaultFolder()
{
    // The user's data folder itself, not the application's: the folder stays
    // the same whatever the program that shows the window is called.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return std::filesystem::path(QFile::encodeName(data).toStdString()) / kToolFolder / kSubfolder;
}

FileResult<RecoveryCopy> RecoveryFolder::newCopy() const
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error)
        return fileErrorFromErrno(error.value());
    for (int number = 1; number <= kMostCopies; ++number) {
        RecoveryCopy copy(m_folder / (m_name + "-" + std::to_string(number)));
        // A copy left by a window that is gone waits there to be offered.
        if (std::filesystem::exists(copy.path(), error))
            continue;
        switch (copy.hold()) {
        case RecoveryCopy::Hold::Held:
            if (!std::filesystem::exists(copy.path(), error))
                return copy;
            break;
        case RecoveryCopy::Hold::HeldElsewhere:
            break;
        case RecoveryCopy::Hold::Failed:
            return fileErrorFromErrno(EACCES);
        }
    }
    return fileErrorFromErrno(EEXIST);
}

std::vector<RecoveryCopy> RecoveryFolder::takeLeftCopies() const
{
    // Every stem with a program file or a note: a note alone is what a
    // window that stopped between the two writes leaves.
    std::set<std::filesystem::path> stems;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == programPath("") || path.extension() == kNoteExtension)
            stems.insert(std::filesystem::path(path).replace_extension());
    }

    struct Left {
        RecoveryCopy copy;
        std::chrono::system_clock::time_point written;
    };
    std::vector<Left> left;
    for (const std::filesystem::path& stem : stems) {
        RecoveryCopy copy(stem);
        if (const std::optional<std::string> folder = copy.notedFolder(); folder && *folder != m_workingFolder)
            continue;
        if (copy.hold() != RecoveryCopy::Hold::Held)
            continue;
        std::error_code typeError;
        if (!std::filesystem::exists(copy.path(), typeError)) {
            [[maybe_unused]] const FileResult<void> removed = copy.remove();  // a note without its program: nothing to lose
            continue;
        }
        const std::optional<RecoveryCopy::Found> found = copy.read();
        if (!found)
            continue;  // unreadable: let go, never deleted unseen
        left.push_back({std::move(copy), found->written});
    }
    std::sort(left.begin(), left.end(), [](const Left& a, const Left& b) { return a.written > b.written; });
    std::vector<RecoveryCopy> copies;
    for (Left& copy : left)
        copies.push_back(std::move(copy.copy));
    return copies;
}

}  // namespace nubric
