#include "cli/terminalcommand.h"

#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include <QEventLoop>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include "cli/console.h"
#include "cli/sendcommand.h"
#include "cli/stopsignals.h"
#include "common/boardnumbertext.h"
#include "common/timestamptext.h"
#include "files/filenametext.h"
#include "link/terminallink.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/sysfsportlister.h"
#include "port/systemportfacts.h"
#include "port/systemportpresence.h"
#include "session/pointrecording.h"

namespace nubric {

namespace {

constexpr std::size_t kReadChunk = 4096;

enum class Input { Open, Ended };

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
    const auto diagnosis = [&](const PortError& error) {
        return portDiagnosis(error, facts, DiagnosisFor::CommandLine);
    };

    // Before the port opens: a file that cannot be recorded to leaves the board alone.
    PointRecording recording;
    if (options.record) {
        if (const FileResult<void> started = recording.start(*options.record); !started) {
            writeError("cannot record to " + shownFile(*options.record) + ": " + shownDetail(started.error()));
            return ExitCode::Usage;
        }
    }

    // The same terminal, port and return of the board as the window's box.
    StopSignals stop;
    TerminalLink link(makeSystemPort, steadyClock(), std::make_unique<SystemPortPresence>());
    link.setReconnecting(options.reconnect);
    Terminal& terminal = link.terminal();
    QEventLoop loop;
    ExitCode code = ExitCode::Success;
    const auto end = [&](ExitCode ending) {
        code = ending;
        loop.exit();
    };

    std::optional<QSocketNotifier> stopped;
    if (stop.fd() >= 0) {
        stopped.emplace(stop.fd(), QSocketNotifier::Read);
        QObject::connect(&*stopped, &QSocketNotifier::activated, &loop, [&] { end(stoppedBy(stop.caught())); });
    }

    QObject::connect(&terminal, &Terminal::numberRead, &recording, &PointRecording::record);
    QObject::connect(&recording, &PointRecording::failed, &loop,
                     [&](const std::filesystem::path&, const FileError& error) {
                         writeError("the recording stopped: " + shownFile(*options.record)
                                    + " could not be written: " + shownDetail(error)
                                    + "; it keeps every whole line written before");
                         end(ExitCode::Usage);
                     });

    // Numbers go out together once the bytes read at a time are through.
    std::string shown;
    QObject::connect(&terminal, &Terminal::numberRead, &loop, [&](const Point& point) {
        if (shown.empty())
            QMetaObject::invokeMethod(
                &loop,
                [&] {
                    // Nobody reads any more: as good as the end of input.
                    if (!writeOut(std::exchange(shown, {})))
                        end(ExitCode::Success);
                },
                Qt::QueuedConnection);
        shown += (options.timestamps ? timestampText(point.time) + " " : std::string()) + boardNumberText(point.value)
            + "\n";
    });

    const auto answer = [&](std::string typed) {
        if (typed.ends_with('\r'))
            typed.pop_back();
        if (!Terminal::answerTo(typed + "\r\n")) {
            writeError("not sent: " + Terminal::tooLongText(typed));
            return;
        }
        if (link.waitingForBoard()) {
            writeError("not sent: \"" + shownText(typed) + "\": the board is gone");
            return;
        }
        terminal.enterLine(typed);
    };
    // Typed lines are taken once the board is there: an input that ends at
    // once still sees the port opened, or said why not. At the end of input
    // typed by a person the terminal ends; input from a file or a pipe
    // (< /dev/null, for logging) ends and the board is still shown.
    const bool typedByPerson = ::isatty(STDIN_FILENO) == 1;
    std::optional<QSocketNotifier> typing;
    std::string pending;
    const auto readInput = [&] {
        if (readTyped(pending, answer) != Input::Ended)
            return;
        if (typedByPerson)
            end(ExitCode::Success);
        else
            typing->setEnabled(false);
    };

    QObject::connect(&link, &TerminalLink::connectedTo, &loop, [&] {
        if (typedByPerson)
            writeError(shownText(device)
                       + " connected: type a number and Enter to answer the board; Ctrl+D or Ctrl+C ends");
        // No input at all is as input that ended: the board is still shown.
        if (typing || ::fcntl(STDIN_FILENO, F_GETFD) < 0)
            return;
        typing.emplace(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&*typing, &QSocketNotifier::activated, &loop, readInput);
    });
    QObject::connect(&link, &TerminalLink::connectFailed, &loop, [&](const PortError& error) {
        writeError(failedLine(device, diagnosis(error)));
        end(ExitCode::PortFailed);
    });
    QObject::connect(&link, &TerminalLink::lost, &loop, [&](const PortError& error, bool waiting) {
        if (!waiting) {
            writeError(failedLine(device, diagnosis(error)));
            end(ExitCode::PortFailed);
            return;
        }
        writeError(TerminalLink::goneText(device) + " (Ctrl+C ends)");
    });
    QObject::connect(&link, &TerminalLink::back, &loop, [](const std::string& note) { writeError(note); });
    QObject::connect(&link, &TerminalLink::reopenFailed, &loop,
                     [&](const PortError& error, const std::string& path) {
                         writeError(failedLine(path, diagnosis(error)));
                     });

    SerialSettings line;
    line.device = device;
    link.start(line);
    loop.exec();
    if (!shown.empty())
        writeOut(shown);
    return code;
}

}  // namespace nubric
