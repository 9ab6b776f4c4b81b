#include "files/recoverycopy.h"

#include <QFile>
#include <QLockFile>

#include "files/programfile.h"
#include "files/wholefile.h"

namespace nubric {

namespace {

constexpr std::string_view kNoteExtension = ".folder";
constexpr std::string_view kLockExtension = ".lock";
// Between the folder and the file name in the note: no path holds it.
constexpr char kNoteSeparator = '\0';

const FileError kNotHeld{FileErrorKind::System, "The recovery copy belongs to another window"};

struct Note {
    std::optional<std::string> folder;
    std::string fileName;
};

// A note names a folder only by an absolute path before its separator.
Note readNote(const std::filesystem::path& path)
{
    const FileResult<std::string> text = readWholeFile(path);
    if (!text)
        return {};
    const std::string& note = text.value();
    const std::size_t separator = note.find(kNoteSeparator);
    if (separator == std::string::npos || !note.starts_with('/'))
        return {};
    return {note.substr(0, separator), note.substr(separator + 1)};
}

}  // namespace

RecoveryCopy::RecoveryCopy(std::filesystem::path stem) : m_stem(std::move(stem)) {}

RecoveryCopy::~RecoveryCopy() = default;
RecoveryCopy::RecoveryCopy(RecoveryCopy&& other) noexcept = default;
RecoveryCopy& RecoveryCopy::operator=(RecoveryCopy&& other) noexcept = default;

std::filesystem::path RecoveryCopy::withExtension(std::string_view extension) const
{
    std::filesystem::path path = m_stem;
    path += extension;
    return path;
}

std::filesystem::path RecoveryCopy::path() const
{
    return withExtension(programPath(""));
}

RecoveryCopy::Hold RecoveryCopy::hold()
{
    if (held())
        return Hold::Held;
    // The recovery folder's path came from Qt, so Qt's reading of it is exact.
    auto lock = std::make_unique<QLockFile>(QFile::decodeName(withExtension(kLockExtension).c_str()));
    // Only a process that is gone lets go of a copy, however long it kept it.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return Hold::Held;
    }
    return lock->error() == QLockFile::LockFailedError ? Hold::HeldElsewhere : Hold::Failed;
}

bool RecoveryCopy::held() const
{
    return m_lock != nullptr;
}

void RecoveryCopy::release()
{
    m_lock.reset();
}

FileResult<void> RecoveryCopy::write(const std::vector<std::string>& lines, std::string_view fileName,
                                     std::string_view folder) const
{
    if (!held())
        return kNotHeld;
    // The note first: a copy is only ever found beside the note that names its folder.
    std::string note(folder);
    note += kNoteSeparator;
    note += fileName;
    if (FileResult<void> noted = writeFileAtomically(withExtension(kNoteExtension), note); !noted)
        return noted;
    return saveProgram(path(), lines);
}

std::optional<std::string> RecoveryCopy::notedFolder() const
{
    return readNote(withExtension(kNoteExtension)).folder;
}

std::optional<RecoveryCopy::Found> RecoveryCopy::read() const
{
    FileResult<std::vector<std::string>> lines = readProgram(path());
    if (!lines)
        return std::nullopt;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path(), error);
    if (error)
        return std::nullopt;
    Note note = readNote(withExtension(kNoteExtension));
    return Found{std::move(lines).value(), std::move(note.fileName), std::chrono::file_clock::to_sys(written),
                 std::move(note.folder)};
}

FileResult<void> RecoveryCopy::remove()
{
    if (!held())
        return {};
    std::error_code error;
    std::filesystem::remove(path(), error);
    if (error)
        return fileErrorFromErrno(error.value());
    // The note alone is offered by nobody: a copy is found by its program.
    std::filesystem::remove(withExtension(kNoteExtension), error);
    release();
    return {};
}

}  // namespace nubric
