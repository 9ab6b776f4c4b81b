#include "link/download.h"

#include <string>

#include "common/hextext.h"
#include "common/numtext.h"
#include "link/connection.h"

namespace nubric {

namespace {

constexpr std::size_t kCodeStart = 2;
constexpr std::size_t kCodeDigits = 4;
constexpr std::string_view kLogIndent = "    ";

std::string farJumpLine(const FarJump& jump)
{
    return std::string(Download::kJumpError) + ": line " + std::to_string(jump.line + 1)
        + " jumps to L" + std::to_string(jump.label) + ": at address " + std::to_string(jump.address)
        + ", beyond " + std::to_string(kMaxJumpAddress);
}

std::string farJumpReason(const FarJump& jump)
{
    return "a jump reaches addresses up to " + std::to_string(kMaxJumpAddress) + " only; label L"
        + std::to_string(jump.label) + ": lies at " + std::to_string(jump.address)
        + ": move it nearer the start or shorten the program; nothing was sent";
}

}  // namespace

int lineCode(std::string_view line)
{
    // Short lines give what they have: "0bc" is the code 0xBC.
    std::string_view field = line.substr(0, kCodeStart + kCodeDigits);
    field = field.substr(field.size() > kCodeDigits ? field.size() - kCodeDigits : 0);
    if (field == "    ")
        return 0;
    if (field.empty())
        return 0;
    int code = 0;
    for (const char c : field) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return 0;
        code = code * 16 + digit;
    }
    return code;
}

Download::Download(SerialPort& port, Terminal& terminal, TextBox& box, std::filesystem::path settingsFile,
                   const PortFacts& facts)
    : m_port(port), m_terminal(terminal), m_box(box), m_settingsFile(std::move(settingsFile)), m_facts(facts)
{
}

void Download::run(Destination destination, const Editor& editor)
{
    m_terminal.stopPolling();
    if (const std::optional<FarJump> jump = editor.farJump()) {
        // A wrong address would send the board astray: better nothing at all.
        m_box.setText(farJumpLine(*jump));
        m_box.showReason(farJumpReason(*jump));
    } else if (connectPort(m_port, m_box, m_settingsFile, m_facts)) {
        m_port.setDtr(true);
        m_port.setRts(true);
        send(destination, editor.list());
    }
    m_port.close();
    m_terminal.release();
}

void Download::send(Destination destination, const ProgramList& list)
{
    m_box.setText(std::to_string(list.count()));
    if (list.count() == 0)
        return;

    long long words = 0;
    for (const std::string& line : list.lines())
        if (lineCode(line) > 0)
            ++words;
    const std::string command = static_cast<char>(destination) + numText(words);
    m_box.setText(std::string(kLogIndent) + command);
    // A lone line without a code is the empty program of a fresh start: nothing to send.
    if (list.count() == 1 && words == 0)
        return;

    m_port.sendText(command);
    if (dropLostPort())
        return;
    for (const std::string& line : list.lines()) {
        const int code = lineCode(line);
        if (code <= 0)
            continue;
        m_port.delay(kCodeGapMilliseconds);
        const std::string word = numText(code);
        m_port.sendText(word);
        if (dropLostPort())
            return;
        m_box.append(word);
    }
}

bool Download::dropLostPort()
{
    const std::optional<PortError> lost = m_port.takeLost();
    if (!lost)
        return false;
    showPortError(m_box, *lost, m_facts);
    return true;
}

}  // namespace nubric
