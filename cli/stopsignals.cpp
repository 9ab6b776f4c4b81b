#include "cli/stopsignals.h"

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace nubric {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};
// The write end for the handler, which may use nothing else.
volatile std::sig_atomic_t g_stopPipe = -1;
std::array<struct sigaction, kSignals.size()> g_previous{};

extern "C" void noteStop(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already says it: the byte may be lost.
    [[maybe_unused]] const ssize_t written = ::write(static_cast<int>(g_stopPipe), &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_read = ends[0];
    m_write = ends[1];
    g_stopPipe = m_write;
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
}

StopSignals::~StopSignals()
{
    if (m_read < 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_stopPipe = -1;
    ::close(m_read);
    ::close(m_write);
}

}  // namespace nubric
