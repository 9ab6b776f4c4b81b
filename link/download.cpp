/*
 * Runs one download to the end on the caller's thread. It stops the terminal's polling, plans the
 * send from the editor and logs to the box. A refused plan sends nothing. Whether the send was
 * refused, failed or went through, the port goes back to the terminal.
 */
#include "link/download.h"

#include <string>

#include "link/connection.h"
#include "link/downloadlog.h"
#include "port/portsettings.h"

namespace nubric {

Download::Download(SerialPort& port, Terminal& terminal, TextBox& box, std::filesystem::path settingsFile,
                   const PortFacts& facts)
    : m_port(port), m_terminal(terminal), m_box(box), m_settingsFile(std::move(settingsFile)), m_facts(facts)
{
}

void Download::run(Destination destination, const Editor& editor)
{
    m_terminal.stopPolling();
    const DownloadPlan plan = planDownload(destination, editor);
    DownloadLog log(m_box, plan);
    if (plan.refusal) {
        log.refused();
    } else {
        SendEvents events;
        events.opened = [&] { log.opened(); };
        events.progress = [&](std::size_t sent, std::size_t) { log.sent(sent); };
        // The line comes from the settings file at each run. A port failure is shown in the box,
        // explained from the facts.
        const PortResult<void> sent = sendProgram(m_port, boardSettings(m_settingsFile), plan, events);
        if (!sent)
            showPortError(m_box, sent.error(), m_facts);
    }
    m_terminal.yieldPort();
}

}  // namespace nubric
