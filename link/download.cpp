#include "link/download.h"

#include <string>

#include "common/numtext.h"
#include "link/connection.h"
#include "link/portsettings.h"

namespace nubric {

namespace {

constexpr std::string_view kLogIndent = "    ";

}  // namespace

Download::Download(SerialPort& port, Terminal& terminal, TextBox& box, std::filesystem::path settingsFile,
                   const PortFacts& facts)
    : m_port(port), m_terminal(terminal), m_box(box), m_settingsFile(std::move(settingsFile)), m_facts(facts)
{
}

void Download::run(Destination destination, const Editor& editor)
{
    m_terminal.stopPolling();
    const DownloadPlan plan = planDownload(destination, editor);
    if (plan.refusal) {
        m_box.setText(std::string(kJumpError) + ": " + farJumpText(*plan.refusal));
        m_box.showReason(farJumpAdvice(*plan.refusal));
    } else {
        // The log: the number of lines, then the command, then each code word once it went out.
        SendEvents log;
        log.opened = [&] {
            m_box.showReason("");
            m_box.setText(std::to_string(plan.lineCount));
            if (plan.lineCount > 0)
                m_box.setText(std::string(kLogIndent) + plan.command);
        };
        log.progress = [&](std::size_t sent, std::size_t) { m_box.append(numText(plan.codeWords[sent - 1])); };
        const PortResult<void> sent = sendProgram(m_port, boardSettings(m_settingsFile), plan, log);
        if (!sent)
            showPortError(m_box, sent.error(), m_facts);
    }
    m_port.close();
    m_terminal.release();
}

}  // namespace nubric
