/*
 * Ties the window's program to the board model that runs it. readProgram turns the document's
 * lines into the code words a download sends, keeping beside each the line it came from, so a
 * position in m_codes is a model address. follow compares those words with the program the model
 * holds, derives from that whether the window is edited and which line the model stands at, then
 * passes breakpoints across by the same mapping. run and step send the program through the runner
 * first whenever needsSending says so, and statusText words the model's state with lines in place
 * of addresses.
 */
#include "session/modelprogram.h"

#include <algorithm>

#include "board/downloadplan.h"
#include "document/breakpoints.h"
#include "document/programdocument.h"
#include "session/modelrunner.h"

namespace nubric {

namespace {

// Ends the text with a period unless it is empty or already ends in one: "Stopped: x" gains one,
// "Stopped: x." stays as it is.
std::string sentence(std::string text)
{
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

}  // namespace

ModelProgram::ModelProgram(const ProgramDocument& document, const Breakpoints& breakpoints, ModelRunner& runner,
                           QObject* parent)
    : QObject(parent), m_document(document), m_breakpoints(breakpoints), m_runner(runner)
{
    // An edit changes the code words, so they are read again before follow compares them with the
    // model's program.
    connect(&document, &ProgramDocument::changed, this, [this] {
        readProgram();
        follow();
    });
    connect(&breakpoints, &Breakpoints::changed, this, &ModelProgram::giveBreakpoints);
    connect(&runner, &ModelRunner::changed, this, &ModelProgram::follow);
    connect(&runner, &ModelRunner::runningChanged, this, &ModelProgram::follow);
    readProgram();
    follow();
}

ModelProgram::~ModelProgram() = default;

void ModelProgram::readProgram()
{
    // The code words and their order as a download sends them.
    m_codes.clear();
    m_lines.clear();
    const std::vector<std::string>& lines = m_document.lines();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const int code = lineCode(lines[line]);
        if (code <= 0)
            continue;
        m_codes.push_back(static_cast<std::uint16_t>(code));
        m_lines.push_back(line);
    }
}

void ModelProgram::follow()
{
    const BoardModel& model = m_runner.model();
    const std::span<const std::uint16_t> running = model.program();
    const bool holds = !running.empty();
    // The four-iterator equal also compares lengths, so a program one word longer or shorter
    // counts as edited; a model holding nothing is never edited.
    const bool edited = holds && !std::equal(running.begin(), running.end(), m_codes.begin(), m_codes.end());
    const bool editedChanged = edited != m_edited;
    m_edited = edited;  // before lineOf reads it
    std::optional<std::size_t> current;
    // While edited, current stays empty: the model's addresses would point into lines they did not
    // come from.
    if (!edited) {
        switch (model.status()) {
        case BoardStatus::Running:
        case BoardStatus::Waiting:
        case BoardStatus::Ended:
            current = lineOf(model.state().address);
            break;
        case BoardStatus::Stopped:
            // A stop without an address has no line to mark.
            if (model.fault() && model.fault()->address)
                current = lineOf(*model.fault()->address);
            break;
        case BoardStatus::Idle:
        case BoardStatus::Receiving:
            break;
        }
    }
    // changed is emitted only when the mark or the edited state moved, not on every runner change.
    const bool marksChanged = editedChanged || current != m_current;
    m_current = current;
    // The lines' addresses are the model's (again): its breakpoints follow them.
    giveBreakpoints();
    if (marksChanged)
        emit changed();
}

void ModelProgram::giveBreakpoints()
{
    // Lines of a program the model does not hold would name the wrong
    // instructions: the model keeps the ones it has until the next Run.
    if (m_edited)
        return;
    std::set<std::size_t> addresses;
    for (const std::size_t line : m_breakpoints.lines()) {
        const auto found = std::lower_bound(m_lines.begin(), m_lines.end(), line);
        if (found != m_lines.end() && *found == line)
            addresses.insert(static_cast<std::size_t>(found - m_lines.begin()));
    }
    // Passed on only when the set differs, since setBreakpoints walks every model address.
    if (addresses != m_given) {
        m_given = addresses;
        m_runner.setBreakpoints(addresses);
    }
}

std::optional<std::size_t> ModelProgram::lineOf(std::size_t address) const
{
    if (m_edited || address >= m_lines.size())
        return std::nullopt;
    return m_lines[address];
}

std::string ModelProgram::place(std::size_t address) const
{
    if (const std::optional<std::size_t> line = lineOf(address))
        return "line " + std::to_string(*line + 1);
    return "address " + std::to_string(address);
}

bool ModelProgram::needsSending() const
{
    switch (m_runner.model().status()) {
    case BoardStatus::Idle:
    case BoardStatus::Ended:
    case BoardStatus::Stopped:
        return true;
    case BoardStatus::Running:
    case BoardStatus::Waiting:
        return m_edited;
    // A download is still coming in: nothing is sent, and the runner's run does nothing while the
    // model is not Running or Waiting.
    case BoardStatus::Receiving:
        break;
    }
    return false;
}

std::optional<std::string> ModelProgram::run()
{
    if (!needsSending()) {
        m_runner.run();
        return std::nullopt;
    }
    return send();
}

std::optional<std::string> ModelProgram::step()
{
    if (!needsSending()) {
        m_runner.step();
        return std::nullopt;
    }
    std::optional<std::string> refusal = send();
    if (!refusal)
        m_runner.pause();
    return refusal;
}

std::optional<std::string> ModelProgram::send()
{
    const DownloadPlan plan = planDownload(Destination::Run, m_document.editor());
    if (plan.refusal)
        return "Not sent: " + farJumpText(*plan.refusal) + "; " + farJumpAdvice(*plan.refusal) + ".";
    if (!plan.sends)
        return std::string("The program has no instruction to run.");
    // The stream goes in as the bytes a board would receive, then the line goes quiet; follow then
    // sees the new words and clears edited.
    m_runner.receive(streamText(plan));
    m_runner.lineQuiet();
    follow();
    return std::nullopt;
}

std::string ModelProgram::statusText() const
{
    const BoardModel& model = m_runner.model();
    const BoardState& state = model.state();
    // In a delay the text names the instruction before the address: at address 3 it reads as the
    // delay of place(2); address > 0 keeps address - 1 from going below the first.
    const bool inDelay = state.delayEnds && state.address > 0;
    switch (model.status()) {
    case BoardStatus::Idle:
        if (model.storedProgram())
            return "The program stored with EEPROM runs at Reset; Run sends the program in the list.";
        return "No program runs on the model: Run sends it the program in the list.";
    case BoardStatus::Receiving:
        return "A program is coming in.";
    case BoardStatus::Running:
        if (m_runner.running())
            return inDelay ? "Running: in the delay of " + place(state.address - 1) + "." : "Running.";
        // m_halt is set only when the runner stopped itself while running, so a Step onto a
        // breakpoint reads as paused before it, not at it.
        if (m_runner.halt() == Halt::Breakpoint)
            return "Paused at the breakpoint on " + place(state.address) + ".";
        return inDelay ? "Paused in the delay of " + place(state.address - 1) + "."
                       : "Paused before " + place(state.address) + ".";
    case BoardStatus::Waiting:
        return "Input A on " + place(state.address) + " waits for an answer.";
    case BoardStatus::Ended:
        return "Ended by End on " + place(state.address) + ".";
    case BoardStatus::Stopped:
        break;
    }
    const std::optional<ModelFault>& fault = model.fault();
    if (!fault)
        return "Stopped.";
    if (fault->address)
        return sentence("Stopped at " + place(*fault->address) + ": " + fault->reason);
    return sentence("Stopped: " + fault->reason);
}

}  // namespace nubric
