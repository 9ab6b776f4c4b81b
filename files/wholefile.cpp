#include "files/wholefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <algorithm>

namespace nubric {

namespace {

const FileError kNotRegular{FileErrorKind::NotRegularFile, "Not a regular file"};
// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;
// A temporary name keeps this much of the file's name, so that it fits
// where the file's own name is as long as names may be.
constexpr std::size_t kMaxNamePrefix = 200;
constexpr int kMaxAttempts = 100;

// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// What the save itself would only find out too late or say less plainly.
FileResult<void> checkTarget(const std::filesystem::path& path)
{
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return {};  // a new file: the save tells what stands in the way
    if (S_ISDIR(target.st_mode))
        return fileErrorFromErrno(EISDIR);
    // Renaming over a device or a pipe would replace it with a plain file.
    if (!S_ISREG(target.st_mode))
        return kNotRegular;
    // A file the user may not write is no licence to replace it through its folder.
    if (::access(path.c_str(), W_OK) != 0)
        return fileErrorFromErrno(errno);
    return {};
}

// A path that is a symbolic link stands for the file it leads to: that file
// is replaced, and the link stays.
FileResult<std::filesystem::path> followLinks(std::filesystem::path path)
{
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error)
            return fileErrorFromErrno(error.value());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return fileErrorFromErrno(ELOOP);
}

// A new file beside target, under a name no other file has, opened for writing.
FileResult<int> createBeside(const std::filesystem::path& target, std::string& name)
{
    const std::string fileName = target.filename().string();
    const std::string prefix = "." + fileName.substr(0, std::min(fileName.size(), kMaxNamePrefix)) + ".";
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[QRandomGenerator::global()->bounded(static_cast<quint32>(kLetters.size()))];
        name = (target.parent_path() / (prefix + suffix)).string();
        // 0666 less the umask, as any new file of the user's.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return fileErrorFromErrno(errno);
    }
    return fileErrorFromErrno(EEXIST);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself last through a power cut; the file is in place
// whether or not the folder's entry reached the disk yet.
void syncFolder(const std::filesystem::path& folder)
{
    const Descriptor handle(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.get() >= 0)
        ::fsync(handle.get());
}

}  // namespace

FileResult<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    const FileResult<std::filesystem::path> followed = followLinks(path);
    if (!followed)
        return followed.error();
    const std::filesystem::path& target = followed.value();
    if (FileResult<void> checked = checkTarget(target); !checked)
        return checked;
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    // Written, given the old file's permissions and synced beside it under a
    // name of its own; only then put in its place.
    std::string temporary;
    const FileResult<int> created = createBeside(target, temporary);
    if (!created)
        return created.error();
    const int fd = created.value();
    const bool written = writeAll(fd, bytes) && (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0)
                         && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const FileError error = fileErrorFromErrno(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(target.parent_path());
    return {};
}

FileResult<std::string> readWholeFile(const std::filesystem::path& path)
{
    // Non-blocking, so that opening a FIFO by mistake cannot hang the window.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return fileErrorFromErrno(errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return fileErrorFromErrno(errno);
    if (S_ISDIR(info.st_mode))
        return fileErrorFromErrno(EISDIR);
    if (!S_ISREG(info.st_mode))
        return kNotRegular;

    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fileErrorFromErrno(errno);
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

}  // namespace nubric
