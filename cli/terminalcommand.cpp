#include "cli/terminalcommand.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <optional>
#include <set>
#include <utility>

#include <poll.h>
#include <unistd.h>

#include "cli/console.h"
#include "cli/sendcommand.h"
#include "cli/stopsignals.h"
#include "common/boardnumbertext.h"
#include "common/timestamptext.h"
#include "link/boardnumbers.h"
#include "link/boardreturn.h"
#include "link/connection.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/namedport.h"
#include "port/sysfsportlister.h"
#include "port/systemportfacts.h"
#include "port/systemportpresence.h"
#include "link/terminal.h"

namespace nubric {

namespace {

// How often the port is looked at between other events, as the box's timer ticks.
constexpr int kTickMilliseconds = 10;
constexpr std::size_t kReadChunk = 4096;

enum class Input { Open, Ended };

using Monotonic = std::chrono::steady_clock;

std::string goneLine(const std::string& device)
{
    return shownText(device) + ": the board is gone; waiting for it to come back (Ctrl+C ends)";
}

std::string backLine(const std::string& device, const std::string& path)
{
    return shownText(device) + ": the board is back" + (path == device ? std::string() : " as " + shownText(path));
}

void switchModemLinesOn(SerialPort& port)
{
    port.setDtr(true);
    port.setRts(true);
}

// Reads what standard input has; every finished line goes to answer. At the
// end of input an unfinished last line counts as a line.
template <class Answer>
Input readTyped(std::string& pending, const Answer& answer)
{
    std::array<char, kReadChunk> chunk{};
    ssize_t got = 0;
    do
        got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    while (got < 0 && errno == EINTR);
    if (got < 0 && errno == EAGAIN)
        return Input::Open;
    if (got <= 0) {
        if (!pending.empty())
            answer(std::exchange(pending, {}));
        return Input::Ended;
    }
    pending.append(chunk.data(), static_cast<std::size_t>(got));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        answer(std::move(line));
    }
    return Input::Open;
}

}  // namespace

ExitCode terminalCommand(const PortRequest& request, const TerminalOptions& options)
{
    const PortFacts& facts = systemPortFacts();
    const CommandResult<std::vector<std::string>> devices =
        requestedDevices(request, SysfsPortLister(), workingSettingsFile(), facts);
    if (!devices) {
        writeError(devices.error().detail);
        return devices.error().kind;
    }
    if (devices.value().size() != 1) {
        writeError("terminal talks to one board: give one --port");
        return ExitCode::Usage;
    }
    const std::string& device = devices.value().front();

    StopSignals stop;
    NamedPort port;
    port.initTiming();
    SerialSettings line;
    line.device = device;
    if (const PortResult<void> opened = openBoardPort(port, line); !opened) {
        writeError(failedLine(device, portDiagnosis(opened.error(), facts, DiagnosisFor::CommandLine)));
        return ExitCode::PortFailed;
    }
    switchModemLinesOn(port);
    const Monotonic::time_point started = Monotonic::now();
    // At the end of input typed by a person the terminal ends; input from a
    // file or a pipe (< /dev/null, for logging) ends and the board is still shown.
    const bool typedByPerson = ::isatty(STDIN_FILENO) == 1;
    if (typedByPerson)
        writeError(shownText(device) + " connected: type a number and Enter to answer the board; Ctrl+D or Ctrl+C ends");

    const SystemPortPresence presence;
    BoardReturn watch(presence);
    watch.chose(device);
    Monotonic::time_point nextLook = started;
    std::set<PortErrorKind> said;

    const auto answer = [&](std::string typed) {
        if (typed.ends_with('\r'))
            typed.pop_back();
        const std::optional<std::string> reply = Terminal::answerTo(typed + "\r\n");
        if (!reply) {
            writeError("not sent: \"" + shownText(typed) + "\" is longer than an answer may be ("
                       + std::to_string(Terminal::kAnswerLimit - 3) + " characters)");
            return;
        }
        if (watch.watching()) {
            writeError("not sent: \"" + shownText(typed) + "\": the board is gone");
            return;
        }
        port.sendText(*reply);
        port.sendByte(Terminal::kEndOfNumber);
    };

    BoardNumbers numbers;
    std::string pending;
    bool reading = true;
    for (;;) {
        // poll passes over a negative descriptor: input that ended is no longer looked at.
        std::array<pollfd, 2> events{pollfd{stop.fd(), POLLIN, 0}, pollfd{reading ? STDIN_FILENO : -1, POLLIN, 0}};
        if (::poll(events.data(), events.size(), kTickMilliseconds) > 0) {
            if (events[0].revents != 0) {
                port.close();
                return stoppedBy(stop.caught());
            }
            if (events[1].revents != 0 && readTyped(pending, answer) == Input::Ended) {
                if (typedByPerson)
                    break;
                reading = false;
            }
        }
        if (watch.watching()) {
            if (Monotonic::now() < nextLook)
                continue;
            nextLook = Monotonic::now() + BoardReturn::kLookInterval;
            const std::optional<std::string> path = watch.look();
            if (!path)
                continue;
            SerialSettings again = line;
            again.device = *path;
            if (const PortResult<void> opened = openBoardPort(port, again); !opened) {
                if (BoardReturn::worthSaying(opened.error().kind) && said.insert(opened.error().kind).second)
                    writeError(failedLine(*path, portDiagnosis(opened.error(), facts,
                                                               DiagnosisFor::CommandLine)));
                continue;
            }
            switchModemLinesOn(port);
            // A device that hangs up as soon as it is opened (a board half
            // plugged in, a stale pseudo-terminal) is not back: wait on quietly.
            port.bytesWaiting();
            if (port.takeLost())
                continue;
            watch.reopened(*path);
            writeError(backLine(device, *path));
            continue;
        }
        std::string shown;
        const std::string time =
            options.timestamps ? timestampText(std::chrono::duration<double>(Monotonic::now() - started).count()) + " "
                               : std::string();
        for (std::size_t waiting = port.bytesWaiting(); waiting > 0; --waiting)
            if (const std::optional<double> value = numbers.take(port.readByte()))
                shown += time + boardNumberText(*value) + "\n";
        // Nobody reads any more: as good as the end of input.
        if (!shown.empty() && !writeOut(shown))
            break;
        if (const std::optional<PortError> lost = port.takeLost()) {
            if (!options.reconnect || !BoardReturn::awaits(*lost)) {
                writeError(failedLine(device, portDiagnosis(*lost, facts, DiagnosisFor::CommandLine)));
                return ExitCode::PortFailed;
            }
            // The rest of a number cut off by the loss would read as another.
            numbers.reset();
            said.clear();
            watch.lost();
            nextLook = Monotonic::now();
            writeError(goneLine(device));
        }
    }
    port.close();
    return ExitCode::Success;
}

}  // namespace nubric
