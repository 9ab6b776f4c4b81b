#include "files/wholefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSaveFile>

namespace nubric {

namespace {

const FileError kNotRegular{FileErrorKind::NotRegularFile, "Not a regular file"};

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

// A failed save: its kind from what the system said, in the system's words
// where the file has none of its own.
FileError saveError(const QSaveFile& file, int errnum)
{
    FileError error = errnum != 0 ? fileErrorFromErrno(errnum) : FileError{FileErrorKind::System, {}};
    if (file.error() != QFileDevice::NoError)
        error.detail = file.errorString().toStdString();
    if (error.detail.empty())
        error.detail = "The file could not be written";
    return error;
}

}  // namespace

FileResult<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    if (FileResult<void> checked = checkTarget(path); !checked)
        return checked;

    QSaveFile file(QFile::decodeName(path.c_str()));
    errno = 0;
    // Unbuffered: a write that stops short (a full disk, a size limit) must
    // show here, where it is counted, not vanish in a flush at commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return saveError(file, errno);
    errno = 0;
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(bytes.data(), size) != size || file.error() != QFileDevice::NoError) {
        FileError error = saveError(file, errno);
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit())
        return saveError(file, errno);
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
