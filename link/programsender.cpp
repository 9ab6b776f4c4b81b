/*
 * Sends a download plan to the board step by step, asking the stop hook between the steps. After
 * each text sent, it checks whether the device was lost. Every stop returns success, so how far a
 * stopped send came is told only by progress.
 */
#include "link/programsender.h"

#include "common/numtext.h"
#include "link/connection.h"

namespace nubric {

std::string sentSoFarText(std::size_t sent, std::size_t total)
{
    return "after " + std::to_string(sent) + " of " + std::to_string(total) + " code words";
}

PortResult<void> sendProgram(SerialPort& port, const PortResult<SerialSettings>& line, const DownloadPlan& plan,
                             const SendEvents& events)
{
    const auto stopped = [&] { return events.stopRequested && events.stopRequested(); };
    if (plan.refusal || stopped())
        return {};
    if (PortResult<void> opened = openBoardPort(port, line); !opened)
        return stopped() ? PortResult<void>() : opened;
    port.setDtr(true);
    port.setRts(true);
    if (events.opened)
        events.opened();
    if (!plan.sends || stopped())
        return {};

    port.sendText(plan.command);
    if (stopped())
        return {};
    // A device lost while the command went out ends the send before any code word.
    if (std::optional<PortError> lost = port.takeLost())
        return std::move(*lost);
    const std::size_t total = plan.codeWords.size();
    for (std::size_t i = 0; i < total; ++i) {
        if (stopped())
            return {};
        // The pause comes before each word, so the first word also waits after the command.
        port.delay(kCodeGapMilliseconds);
        // A word counts once it left whole, even when a stop came meanwhile;
        // one a stop cut short does not.
        const bool whole = port.sendText(numText(plan.codeWords[i]));
        if (whole && events.progress)
            events.progress(i + 1, total);
        if (stopped())
            return {};
        if (std::optional<PortError> lost = port.takeLost())
            return std::move(*lost);
    }
    return {};
}

}  // namespace nubric
