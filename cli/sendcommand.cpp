/*
 * Runs "nubric run" and "nubric eeprom": reads the program, plans its download, refuses it if
 * unsendable, resolves the requested ports, then sends to every board at once through BoardSends,
 * watched by SendWatch. The loop writes result lines of finished boards, redraws the progress and
 * waits briefly in waitAMoment, until every board has finished. The remaining result lines or one
 * JSON array follow. The exit code is the signal's when one stopped the sends, otherwise success
 * only when every board got the program. The line builders here are also used by SendWatch for its
 * results.
 */
#include "cli/sendcommand.h"

#include <optional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "board/unsendable.h"
#include "cli/boardsends.h"
#include "cli/console.h"
#include "cli/jsontext.h"
#include "cli/programinput.h"
#include "cli/progresslines.h"
#include "cli/sendwatch.h"
#include "cli/stopsignals.h"
#include "common/numtext.h"
#include "link/connection.h"
#include "link/programsender.h"
#include "port/portsettings.h"
#include "port/sysfsportlister.h"
#include "port/systemportfacts.h"

namespace nubric {

std::string sentLine(const std::string& device, const DownloadPlan& plan)
{
    // A plan that sends nothing has no command or code words to show, so the line says so instead.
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

std::string lostLine(const std::string& device, std::size_t sent, std::size_t total, const std::string& diagnosis)
{
    return shownText(device) + ": " + std::string(kComError) + " " + sentSoFarText(sent, total) + ": "
        + shownText(diagnosis);
}

std::string stoppedText(std::size_t sent, std::size_t total)
{
    return std::string(kStoppedKind) + " after " + std::to_string(sent) + " of " + std::to_string(total)
        + " code words";
}

std::string stoppedLine(const std::string& device, std::size_t sent, std::size_t total)
{
    return shownText(device) + ": " + stoppedText(sent, total);
}

QByteArray boardResultsJson(const std::vector<BoardResult>& results)
{
    QJsonArray boards;
    for (const BoardResult& result : results)
        boards.append(QJsonObject{
            {"port", jsonText(shownText(result.port))},
            {"ok", result.ok},
            {"sent", static_cast<qint64>(result.sent)},
            {"error", jsonText(result.error)},
            {"message", jsonText(shownText(result.message))},
        });
    return QJsonDocument(boards).toJson(QJsonDocument::Indented);
}

ExitCode sendCommand(Destination destination, const std::string& file, const PortRequest& request, bool json)
{
    // Caught from the start, reading the program included, and from before
    // the first port opens, so that no board is left with its port locked.
    StopSignals stop;
    // With stop passed in, a signal while reading ends the command with the stop's code before any
    // port is opened.
    CommandResult<Editor> editor = openProgram(file, &stop);
    if (!editor) {
        writeError(editor.error().detail);
        return editor.error().kind;
    }
    const DownloadPlan plan = planDownload(destination, editor.value());
    // The program is checked before any port is looked up, so a refused program never touches a
    // board.
    if (const std::optional<Unsendable> refused = unsendable(editor.value(), plan)) {
        writeError(programName(file) + ": " + refused->reason + ": " + refused->advice);
        return ExitCode::CannotSend;
    }
    const PortFacts& facts = systemPortFacts();
    const CommandResult<std::vector<std::string>> devices =
        requestedDevices(request, SysfsPortLister(), workingSettingsFile(), facts);
    if (!devices) {
        writeError(devices.error().detail);
        // No board at all (--all with none plugged in): the list of boards is empty.
        if (json && request.all && devices.error().kind == ExitCode::PortFailed)
            writeJson(boardResultsJson({}));
        return devices.error().kind;
    }

    BoardSends sends(plan, devices.value());
    SendWatch watch(sends, plan, facts);
    // Left empty where progressShown() does not hold; otherwise one line per board.
    std::optional<ProgressLines> progress;
    if (progressShown())
        progress.emplace(sends.count());
    // Results come as they are known, unless the progress stands where they go.
    const bool streaming = !json && !(progress && outputIsTerminal());
    std::size_t written = 0;
    for (;;) {
        // Read before writing and drawing, so the pass after the last board finishes still writes
        // every remaining result and the final progress before the loop ends.
        const bool allFinished = watch.allFinished();
        if (streaming)
            for (; written < sends.count() && sends.finished(written); ++written)
                writeOut(watch.resultLine(written) + "\n");
        if (progress) {
            std::vector<std::string> lines;
            for (std::size_t board = 0; board < sends.count(); ++board)
                lines.push_back(watch.progressLine(board));
            progress->show(lines, watch.summary());
        }
        if (allFinished)
            break;
        watch.waitAMoment(stop);
    }
    // Cleared only when standard output is a terminal, where the results written next take the
    // progress's place.
    if (progress && outputIsTerminal())
        progress->clear();

    bool allSent = true;
    std::vector<BoardResult> results;
    for (std::size_t board = 0; board < sends.count(); ++board) {
        results.push_back(watch.result(board));
        allSent = allSent && results.back().ok;
        // Without streaming or JSON every result line is written here at once, in board order.
        if (!streaming && !json)
            writeOut(watch.resultLine(board) + "\n");
    }
    if (json)
        writeJson(boardResultsJson(results));
    // A stop decides the exit code even when some boards also failed.
    if (watch.signal() != 0)
        return stoppedBy(watch.signal());
    return allSent ? ExitCode::Success : ExitCode::PortFailed;
}

}  // namespace nubric
