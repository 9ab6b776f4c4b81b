/*
 * Watches a BoardSends run: turns each board's state into a live progress line, a summary across
 * boards, a final result line or a JSON record, and waits between redraws for a stop signal. It
 * keeps references to the sends, plan and port facts, so they must outlive it. A port failure's
 * diagnosis is worked out once per board and cached. The first stop signal caught is kept and
 * stops all sends at once.
 */
#include "cli/sendwatch.h"

#include <chrono>

#include <poll.h>

#include "cli/console.h"
#include "port/portdiagnosis.h"

namespace nubric {

namespace {

// How often the progress lines are drawn again and finished boards looked for.
constexpr std::chrono::milliseconds kRedraw{100};

}  // namespace

// m_diagnoses starts with one empty slot per board, filled on first ask.
SendWatch::SendWatch(BoardSends& sends, const DownloadPlan& plan, const PortFacts& facts)
    : m_sends(sends), m_plan(plan), m_facts(facts), m_diagnoses(sends.count())
{
}

std::string SendWatch::progressLine(std::size_t board)
{
    const BoardSends::Progress progress = m_sends.progress(board);
    const std::string device = shownText(m_sends.device(board));
    switch (progress.phase) {
    case BoardSends::Phase::Connecting:
        return device + ": connecting";
    case BoardSends::Phase::Sending:
        return device + ": " + std::to_string(progress.sent) + " of " + std::to_string(total()) + " code words sent";
    case BoardSends::Phase::Failed:
        // A failed board's progress line uses the short portErrorText, not the diagnosis its
        // result line gives.
        return device + ": failed: " + portErrorText(*m_sends.failure(board));
    case BoardSends::Phase::Stopped:
        return stoppedLine(m_sends.device(board), progress.sent, total());
    case BoardSends::Phase::Done:
        break;
    }
    return device + ": done";
}

std::string SendWatch::summary() const
{
    std::size_t underway = 0;
    std::size_t done = 0;
    std::size_t failed = 0;
    std::size_t stopped = 0;
    std::size_t sent = 0;
    std::size_t due = 0;
    for (std::size_t board = 0; board < m_sends.count(); ++board) {
        const BoardSends::Progress progress = m_sends.progress(board);
        const bool isFailed = progress.phase == BoardSends::Phase::Failed;
        const bool isStopped = progress.phase == BoardSends::Phase::Stopped;
        sent += progress.sent;
        // Failed or stopped boards will get no more, so they add only what they got; others add
        // the whole total: 3 boards of 255 words, one stopped at 100, give 255 + 255 + 100 = 610
        // due.
        due += isFailed || isStopped ? progress.sent : total();
        // Every unfinished board counts as sending, connecting ones included.
        underway += m_sends.finished(board) ? 0 : 1;
        done += progress.phase == BoardSends::Phase::Done ? 1 : 0;
        failed += isFailed ? 1 : 0;
        stopped += isStopped ? 1 : 0;
    }
    std::string text = std::to_string(m_sends.count()) + " boards: " + std::to_string(underway) + " sending, "
        + std::to_string(done) + " done, " + std::to_string(failed) + " failed";
    // The stopped count appears only when some board stopped.
    if (stopped > 0)
        text += ", " + std::to_string(stopped) + " stopped";
    return text + "; " + std::to_string(sent) + " of " + std::to_string(due) + " code words sent";
}

std::string SendWatch::resultLine(std::size_t board)
{
    const BoardSends::Progress progress = m_sends.progress(board);
    // A failure is checked before the phase, so a board with a failure gets a failure line
    // whatever its phase says.
    if (const std::optional<PortError>& failure = m_sends.failure(board)) {
        // A port lost on the way: how far the program came is the user's to know.
        if (progress.sent > 0)
            return lostLine(m_sends.device(board), progress.sent, total(), diagnosis(board, *failure));
        return failedLine(m_sends.device(board), diagnosis(board, *failure));
    }
    if (progress.phase == BoardSends::Phase::Stopped)
        return stoppedLine(m_sends.device(board), progress.sent, total());
    // Neither failed nor stopped: the board got the program.
    return sentLine(m_sends.device(board), m_plan);
}

BoardResult SendWatch::result(std::size_t board)
{
    BoardResult result;
    result.port = m_sends.device(board);
    const BoardSends::Progress progress = m_sends.progress(board);
    result.sent = progress.sent;
    // Same order of checks as resultLine, so the JSON agrees with the result lines.
    if (const std::optional<PortError>& failure = m_sends.failure(board)) {
        result.error = portErrorKindName(failure->kind);
        result.message = diagnosis(board, *failure);
    } else if (progress.phase == BoardSends::Phase::Stopped) {
        result.error = kStoppedKind;
        result.message = stoppedText(progress.sent, total());
    } else {
        result.ok = true;
    }
    return result;
}

bool SendWatch::allFinished() const
{
    // With no boards this is true at once.
    for (std::size_t board = 0; board < m_sends.count(); ++board)
        if (!m_sends.finished(board))
            return false;
    return true;
}

void SendWatch::waitAMoment(StopSignals& stop)
{
    pollfd watch{stop.fd(), POLLIN, 0};
    // A timeout after kRedraw or a poll error returns at once, leaving m_signal and the sends as
    // they were.
    if (::poll(&watch, 1, static_cast<int>(kRedraw.count())) <= 0)
        return;
    // A second Ctrl+C changes nothing: the first has stopped them all.
    if (const int caught = stop.caught(); caught != 0 && m_signal == 0) {
        m_signal = caught;
        m_sends.stop();
    }
}

const std::string& SendWatch::diagnosis(std::size_t board, const PortError& failure)
{
    // at() throws std::out_of_range for a board past the count.
    std::optional<std::string>& known = m_diagnoses.at(board);
    if (!known)
        known = portDiagnosis(failure, m_facts, DiagnosisFor::CommandLine);
    return *known;
}

}  // namespace nubric
