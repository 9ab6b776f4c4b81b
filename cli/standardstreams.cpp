#include "cli/standardstreams.h"

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace nubric {

namespace {

bool g_inputClosed = false;

}  // namespace

void holdClosedStandardStreams()
{
    // Opened the other way round, so that a read from the input or a write
    // to an output fails with EBADF, as it would have.
    constexpr std::array kModes{O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < static_cast<int>(kModes.size()); ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDIN_FILENO)
            g_inputClosed = true;
        // The lowest free number: fd itself, as the ones below it are open.
        const int held = ::open("/dev/null", kModes[static_cast<std::size_t>(fd)]);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

bool standardInputWasClosed()
{
    return g_inputClosed;
}

}  // namespace nubric
