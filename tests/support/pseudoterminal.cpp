/*
 * Opens a pseudo-terminal pair that stands in for the board: the test works on the master while
 * the code under test opens the slave path. The slave is kept open and made raw at construction.
 * Reads poll the master against a timeout, writes loop over partial writes, and lineText reports
 * the slave's termios settings. Failing system calls throw std::system_error carrying errno.
 */
#include "support/pseudoterminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <QCoreApplication>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace nubric::test {

namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps it from becoming the tests' controlling terminal; O_CLOEXEC keeps it out of
    // programs the tests exec.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        fail("posix_openpt");
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r writes its path
    // into this buffer.
    std::array<char, 128> name{};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0
        || ptsname_r(m_master, name.data(), name.size()) != 0) {
        close(m_master);
        fail("pseudo-terminal slave");
    }
    m_slavePath = name.data();

    // Raw from the start: a cooked slave would echo the test's bytes back and
    // turn CR into LF before the code under test ever opens it.
    m_slave = open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        close(m_master);
        fail("open slave");
    }
    termios raw{};
    tcgetattr(m_slave, &raw);
    // cfmakeraw clears echo, canonical input and CR/LF translation, and sets 8-bit characters.
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
}

void PseudoTerminal::stopTaking()
{
    // A description of its own, so that only these writes are non-blocking.
    const int filler = open(m_slavePath.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (filler < 0)
        fail("open slave to fill");
    // The kernel moves what waits on to the board's side in the background,
    // which makes room again: full means no room after a few pauses.
    const std::array<char, 4096> block{};
    // Five rounds in a row without a byte taken, 20 ms apart, count as full, which means at least
    // 100 ms with no room.
    for (int quietRounds = 0; quietRounds < 5;) {
        bool wrote = false;
        // The filler is non-blocking, so a write with no room fails with EAGAIN and ends the loop
        // instead of waiting.
        while (::write(filler, block.data(), block.size()) > 0)
            wrote = true;
        // Single bytes into what room a block did not fit.
        while (::write(filler, block.data(), 1) > 0)
            wrote = true;
        quietRounds = wrote ? 0 : quietRounds + 1;
        usleep(20'000);
    }
    close(filler);
}

PseudoTerminal::~PseudoTerminal()
{
    closeMaster();
    close(m_slave);
}

void PseudoTerminal::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        // After a short write the loop goes on from where it stopped, and an EINTR simply retries.
        const ssize_t written = ::write(m_master, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("write to master");
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string PseudoTerminal::readAll(std::chrono::milliseconds quiet)
{
    std::string received;
    for (;;) {
        pollfd watch{m_master, POLLIN, 0};
        // The wait starts anew each round, so 50 ms without a byte ends the read however long the
        // whole stream takes.
        const int ready = poll(&watch, 1, static_cast<int>(quiet.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout, a poll error other than EINTR, or a hang-up without data ends the read with
        // what has come.
        if (ready <= 0 || (watch.revents & POLLIN) == 0)
            return received;
        std::array<char, 4096> chunk{};
        const ssize_t count = ::read(m_master, chunk.data(), chunk.size());
        // EIO: the device side is closed and everything it sent is read.
        if (count <= 0)
            return received;
        received.append(chunk.data(), static_cast<std::size_t>(count));
    }
}

std::string PseudoTerminal::read(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    // The time left is recomputed each round, so the whole read stays within the timeout however
    // many chunks arrive.
    while (received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watch{m_master, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (watch.revents & POLLIN) == 0)
            break;
        std::array<char, 4096> chunk{};
        // Asking for no more than is still wanted leaves any further bytes in the master for a
        // later read.
        const ssize_t got = ::read(m_master, chunk.data(), std::min(chunk.size(), count - received.size()));
        if (got <= 0)
            break;
        received.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return received;
}

PseudoTerminal::TimedBytes PseudoTerminal::readTimed(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    TimedBytes received;
    while (received.bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd watch{m_master, POLLIN, 0};
        const int ready = poll(&watch, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (watch.revents & POLLIN) == 0)
            break;
        // One stamp is taken for the whole chunk and given to each byte of it, so bytes and times
        // keep the same length.
        const auto now = std::chrono::steady_clock::now();
        std::array<char, 4096> chunk{};
        const ssize_t got = ::read(m_master, chunk.data(), std::min(chunk.size(), count - received.bytes.size()));
        if (got <= 0)
            break;
        received.bytes.append(chunk.data(), static_cast<std::size_t>(got));
        received.times.insert(received.times.end(), static_cast<std::size_t>(got), now);
    }
    return received;
}

std::string PseudoTerminal::lineText() const
{
    termios line{};
    if (tcgetattr(m_slave, &line) != 0)
        fail("read the line settings");
    constexpr std::pair<speed_t, int> kSpeeds[] = {{B1200, 1200}, {B2400, 2400},     {B4800, 4800},
                                                   {B9600, 9600}, {B19200, 19200},   {B38400, 38400},
                                                   {B57600, 57600}, {B115200, 115200}};
    std::string speed = "other";
    for (const auto& [code, baud] : kSpeeds)
        if (cfgetospeed(&line) == code)
            speed = std::to_string(baud);
    const char parity = (line.c_cflag & PARENB) == 0 ? 'N' : (line.c_cflag & PARODD) != 0 ? 'O' : 'E';
    const tcflag_t size = line.c_cflag & CSIZE;
    const int dataBits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    const int stopBits = (line.c_cflag & CSTOPB) != 0 ? 2 : 1;
    // For example, B9600 with CS8, PARENB off and CSTOPB set gives "9600 N 8 2"; a speed not in
    // the table reads "other".
    return speed + " " + parity + " " + std::to_string(dataBits) + " " + std::to_string(stopBits);
}

void PseudoTerminal::closeMaster()
{
    if (m_master >= 0)
        close(m_master);
    // With -1 stored, a second call, such as the destructor's after the test's own, closes
    // nothing.
    m_master = -1;
}

void PseudoTerminal::setSize(unsigned short rows, unsigned short columns)
{
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    // TIOCSWINSZ on the master sets the size a program on the slave reads back with TIOCGWINSZ.
    if (ioctl(m_master, TIOCSWINSZ, &size) != 0)
        fail("set the terminal's size");
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // They are static because QCoreApplication keeps using argc and argv for its whole life, which
    // here lasts until the program ends.
    static int argc = 1;
    static char name[] = "nubric-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

}  // namespace nubric::test
