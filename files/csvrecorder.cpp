#include "files/csvrecorder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/pointcsv.h"
#include "files/wholefile.h"

namespace nubric {

CsvRecorder::~CsvRecorder()
{
    stop();
}

FileResult<void> CsvRecorder::start(const std::filesystem::path& path, int seriesCount)
{
    stop();
    // An old file is replaced only once the new one holds its header.
    if (FileResult<void> headed = writeFileAtomically(path, pointCsvHeader(seriesCount)); !headed)
        return headed;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return fileErrorFromErrno(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return fileErrorFromErrno(error);
    }
    m_fd = fd;
    m_whole = status.st_size;
    m_path = path;
    m_recorded = 0;
    m_seriesCount = seriesCount;
    return {};
}

FileResult<void> CsvRecorder::record(const Point& point)
{
    if (!recording())
        return FileError{FileErrorKind::System, "not recording"};
    FileResult<void> written = write(pointCsvLine(point, m_seriesCount));
    if (written)
        ++m_recorded;
    return written;
}

void CsvRecorder::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

FileResult<void> CsvRecorder::write(std::string_view bytes)
{
    // Straight to the system, no buffer of our own that a crash would lose.
    const auto size = static_cast<off_t>(bytes.size());
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            FileError error = fileErrorFromErrno(written < 0 ? errno : ENOSPC);
            // Part of a line would read as a whole one with its last digits
            // missing: the file ends at its last whole line.
            [[maybe_unused]] const int cut = ::ftruncate(m_fd, m_whole);
            stop();
            return error;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    m_whole += size;
    return {};
}

}  // namespace nubric
