#pragma once

#include <csignal>
#include <cstddef>
#include <sys/resource.h>

namespace nubric::test {

// While it lives, no file of this process may grow beyond a number of bytes,
// as if the disk had no more room: a write beyond fails with EFBIG ("File too
// large") instead of ending the process. Needs no privileges.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace nubric::test
