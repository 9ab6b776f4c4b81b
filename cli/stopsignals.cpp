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
std::array<bool, kSignals.size()> g_handled{};
constexpr int kSignalStatusBase = 128;

extern "C" void noteStop(int signal)
{
    const int saved = errno;
    const char byte = static_cast<char>(signal);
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
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction old {};
        ::sigaction(kSignals[i], nullptr, &old);
        g_handled[i] = old.sa_handler != SIG_IGN;
        if (g_handled[i])
            ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
}

StopSignals::~StopSignals()
{
    if (m_read < 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (g_handled[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_stopPipe = -1;
    ::close(m_read);
    ::close(m_write);
}

int StopSignals::caught()
{
    // Every byte taken, so that the pipe is quiet again for a poll; the first one counts.
    char byte = 0;
    while (m_read >= 0 && ::read(m_read, &byte, 1) == 1)
        if (m_caught == 0)
            m_caught = static_cast<unsigned char>(byte);
    return m_caught;
}

int endAsStoppedBy(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    return kSignalStatusBase + signal;
}

}  // namespace nubric
