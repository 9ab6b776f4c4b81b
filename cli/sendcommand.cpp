#include "cli/sendcommand.h"

#include <chrono>

#include "cli/boardsends.h"
#include "cli/console.h"
#include "cli/programinput.h"
#include "cli/progresslines.h"
#include "common/numtext.h"
#include "link/connection.h"
#include "link/portdiagnosis.h"
#include "link/portsettings.h"
#include "link/systemportfacts.h"

namespace nubric {

namespace {

// How often the progress lines are drawn again.
constexpr std::chrono::milliseconds kRedraw{100};

std::string progressLine(BoardSends& sends, std::size_t board, std::size_t total)
{
    const BoardSends::Progress progress = sends.progress(board);
    const std::string device = shownText(sends.device(board));
    switch (progress.phase) {
    case BoardSends::Phase::Connecting:
        return device + ": connecting";
    case BoardSends::Phase::Sending:
        return device + ": " + std::to_string(progress.sent) + " of " + std::to_string(total) + " code words sent";
    case BoardSends::Phase::Done:
        break;
    }
    return device + ": done";
}

std::string resultLine(BoardSends& sends, std::size_t board, const DownloadPlan& plan)
{
    const std::optional<PortError>& failure = sends.failure(board);
    if (!failure)
        return sentLine(sends.device(board), plan);
    return failedLine(sends.device(board), portDiagnosis(*failure, systemPortFacts(), DiagnosisFor::CommandLine));
}

// On a terminal: the progress lines, redrawn until every board is done, then the results.
void watchOnTerminal(BoardSends& sends, const DownloadPlan& plan)
{
    ProgressLines lines(sends.count());
    const std::size_t total = plan.codeWords.size();
    for (std::size_t waiting = 0; waiting < sends.count();) {
        std::vector<std::string> shown;
        std::size_t done = 0;
        std::size_t sent = 0;
        for (std::size_t board = 0; board < sends.count(); ++board) {
            shown.push_back(progressLine(sends, board, total));
            const BoardSends::Progress progress = sends.progress(board);
            done += progress.phase == BoardSends::Phase::Done ? 1 : 0;
            sent += progress.sent;
        }
        lines.show(shown, std::to_string(sends.count()) + " boards: " + std::to_string(done) + " done, "
                              + std::to_string(sent) + " of " + std::to_string(total * sends.count())
                              + " code words sent");
        if (sends.waitFor(waiting, kRedraw))
            ++waiting;
    }
    std::vector<std::string> results;
    for (std::size_t board = 0; board < sends.count(); ++board)
        results.push_back(resultLine(sends, board, plan));
    lines.finish(results);
}

}  // namespace

std::string sentLine(const std::string& device, const DownloadPlan& plan)
{
    if (!plan.sends)
        return shownText(device) + ": sent nothing: the program has no code words";
    std::string line = shownText(device) + ": sent " + plan.command;
    for (const int code : plan.codeWords)
        line += numText(code);
    return line;
}

std::string failedLine(const std::string& device, const std::string& diagnosis)
{
    return shownText(device) + ": " + std::string(kComError) + ": " + shownText(diagnosis);
}

ExitCode sendCommand(Destination destination, const std::string& file, const PortRequest& request)
{
    CommandResult<Editor> editor = openProgram(file);
    if (!editor) {
        writeError(editor.error().detail);
        return editor.error().kind;
    }
    const DownloadPlan plan = planDownload(destination, editor.value());
    if (plan.refusal) {
        writeError(shownFile(file) + ": " + farJumpText(*plan.refusal) + ": " + farJumpAdvice(*plan.refusal));
        return ExitCode::CannotSend;
    }
    const CommandResult<std::vector<std::string>> devices =
        requestedDevices(request, QtPortLister(), kSettingsFileName, systemPortFacts());
    if (!devices) {
        writeError(devices.error().detail);
        return devices.error().kind;
    }

    BoardSends sends(plan, devices.value());
    bool allSent = true;
    if (outputIsTerminal()) {
        watchOnTerminal(sends, plan);
        for (std::size_t board = 0; board < sends.count(); ++board)
            allSent = allSent && !sends.failure(board);
    } else {
        // Each result as soon as it and those before it are in.
        for (std::size_t board = 0; board < sends.count(); ++board) {
            writeOut(resultLine(sends, board, plan) + "\n");
            allSent = allSent && !sends.failure(board);
        }
    }
    return allSent ? ExitCode::Success : ExitCode::PortFailed;
}

}  // namespace nubric
