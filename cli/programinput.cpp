#include "cli/programinput.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <poll.h>
#include <unistd.h>

#include "cli/console.h"
#include "cli/standardstreams.h"
#include "cli/stopsignals.h"
#include "files/programfile.h"

namespace nubric {

namespace {

// Far more than any program: input beyond it is no program file.
constexpr std::size_t kMaxInput = std::size_t{64} << 20;
constexpr std::size_t kReadChunk = 65536;
constexpr const char* kStoppedReading = "stopped while reading the program; nothing was sent";

// Waits until standard input has something (or has ended), or a stop
// signal came; the signal, or 0.
int waitForInput(StopSignals* stop)
{
    std::array<pollfd, 2> waits{pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{stop != nullptr ? stop->fd() : -1, POLLIN, 0}};
    for (;;) {
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
            return 0;  // the read that follows says what is wrong
        if (stop != nullptr && stop->caught() != 0)
            return stop->caught();
        if (waits[0].revents != 0)
            return 0;
    }
}

CommandResult<std::string> readStandardInput(StopSignals* stop)
{
    if (standardInputWasClosed())
        return CommandError{ExitCode::Usage, "standard input is closed, so \"-\" gives no program: give its FILE, "
                                             "or feed it in, as in nubric run - -p 3 < blink.nubr"};
    std::string text;
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        // Ctrl+C or SIGTERM while a script or a person is slow to feed the
        // program ends the command as it ends a send, with nothing sent.
        if (const int signal = waitForInput(stop); signal != 0)
            return CommandError{stoppedBy(signal), kStoppedReading};
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        // Input left non-blocking by whoever handed it over: waited for above.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got < 0)
            return CommandError{ExitCode::Usage, "could not read the program from standard input: "
                                                     + std::generic_category().message(errno)};
        if (got == 0)
            return text;
        text.append(chunk.data(), static_cast<std::size_t>(got));
        if (text.size() > kMaxInput)
            return CommandError{ExitCode::Usage, "standard input holds more than "
                                                     + std::to_string(kMaxInput >> 20)
                                                     + " MiB, which is no program file"};
    }
}

Editor loaded(std::vector<std::string> lines)
{
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(lines), boxes);
    return editor;
}

}  // namespace

CommandResult<Editor> openProgram(const std::string& name, StopSignals* stop)
{
    std::vector<std::string> lines;
    if (name == kStandardInput) {
        CommandResult<std::string> text = readStandardInput(stop);
        if (!text)
            return text.error();
        lines = programFileLines(text.value());
    } else {
        const std::string path = programFileNamed(name);
        FileResult<std::vector<std::string>> read = readProgram(path);
        if (!read)
            return CommandError{ExitCode::Usage,
                                "could not open \"" + shownFile(path) + "\": " + shownDetail(read.error())};
        lines = std::move(read).value();
    }
    // A signal that came meanwhile is not lost.
    if (stop != nullptr && stop->caught() != 0)
        return CommandError{stoppedBy(stop->caught()), kStoppedReading};
    return loaded(std::move(lines));
}

std::string programName(const std::string& name)
{
    return name == kStandardInput ? std::string("standard input") : shownFile(name);
}

}  // namespace nubric
