#include "cli/programinput.h"

#include <array>
#include <cerrno>
#include <system_error>

#include <poll.h>
#include <unistd.h>

#include "cli/console.h"
#include "files/programfile.h"

namespace nubric {

namespace {

// Far more than any program: input beyond it is no program file.
constexpr std::size_t kMaxInput = std::size_t{64} << 20;
constexpr std::size_t kReadChunk = 65536;

CommandResult<std::string> readStandardInput()
{
    std::string text;
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Input left non-blocking by whoever handed it over: wait for it.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd wait{STDIN_FILENO, POLLIN, 0};
            static_cast<void>(::poll(&wait, 1, -1));
            continue;
        }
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

CommandResult<Editor> openProgram(const std::string& name)
{
    if (name == kStandardInput) {
        CommandResult<std::string> text = readStandardInput();
        if (!text)
            return text.error();
        return loaded(programFileLines(text.value()));
    }
    const std::string path = programFileNamed(name);
    FileResult<std::vector<std::string>> lines = readProgram(path);
    if (!lines)
        return CommandError{ExitCode::Usage,
                            "could not open \"" + shownFile(path) + "\": " + shownDetail(lines.error())};
    return loaded(std::move(lines).value());
}

std::string programName(const std::string& name)
{
    return name == kStandardInput ? std::string("standard input") : shownFile(name);
}

}  // namespace nubric
