#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/downloadplan.h"
#include "cli/boardsends.h"
#include "cli/sendcommand.h"
#include "cli/stopsignals.h"
#include "port/portfacts.h"

namespace nubric {

// What the command line says of boards being sent to: their live lines and
// summary, their results as lines or for JSON, and the stop a signal asks for.
class SendWatch {
public:
    // All three must outlive this; a failure is explained from the facts.
    SendWatch(BoardSends& sends, const DownloadPlan& plan, const PortFacts& facts);

    // The live line of a board while it sends, and its end once it has one.
    std::string progressLine(std::size_t board);
    // "3 boards: 1 sending, 1 done, 1 failed; 94 of 94 code words sent": a
    // board that failed or stopped counts with what it got, not what it was to get.
    std::string summary() const;
    // A finished board's result line.
    std::string resultLine(std::size_t board);
    // A finished board's result for --json.
    BoardResult result(std::size_t board);

    bool allFinished() const;
    // Waits a moment (the time between redraws) for a stop signal; on the
    // first, every board is told to stop.
    void waitAMoment(StopSignals& stop);
    // The signal that stopped the boards; 0 while none has.
    int signal() const { return m_signal; }

private:
    std::size_t total() const { return m_plan.codeWords.size(); }
    // What went wrong and what to do, asked of the system once per board.
    const std::string& diagnosis(std::size_t board, const PortError& failure);

    BoardSends& m_sends;
    const DownloadPlan& m_plan;
    const PortFacts& m_facts;
    std::vector<std::optional<std::string>> m_diagnoses;
    int m_signal = 0;
};

}  // namespace nubric
