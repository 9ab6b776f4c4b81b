#include "session/boardsession.h"

#include <optional>
#include <utility>

#include <QDateTime>

#include "common/boardnumbertext.h"
#include "common/printabletext.h"
#include "link/connection.h"
#include "link/programsender.h"
#include "port/networkname.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/systemportpresence.h"

namespace nubric {

BoardSession::BoardSession(PortMaker ports, std::unique_ptr<PortFacts> facts, TextBox& box,
                           std::filesystem::path settingsFile, Clock& clock, QObject* parent)
    : QObject(parent), m_facts(std::move(facts)), m_box(box), m_settingsFile(std::move(settingsFile)),
      m_ports(std::move(ports)),
      m_link(new TerminalLink(m_ports, clock, std::make_unique<SystemPortPresence>(), this)),
      m_points(new BoardPoints(PointHistory::kDefaultCapacity, this)), m_timer(new QTimer(this)),
      m_boardLog(new BoardLog(BoardLog::kDefaultCapacity, this)), m_recording(new PointRecording(*m_points, this)),
      m_sendNews(new Mailbox(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMilliseconds);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BoardSession::tick);

    Terminal& terminal = m_link->terminal();
    // The box shows the terminal's text.
    connect(&terminal, &Terminal::textReset, this, [this](const std::string& text) {
        m_shownAtTick.clear();
        m_box.setText(text);
    });
    // What a tick shows goes to the box in one piece.
    connect(&terminal, &Terminal::textAppended, this, [this](const std::string& text) {
        if (m_ticking)
            m_shownAtTick += text;
        else
            m_box.append(text);
    });
    // Kept whether anyone looks at them or not.
    connect(&terminal, &Terminal::numberRead, this, [this](const Point& point) {
        m_points->append(point);
        m_boardLog->append(LogEntry{LogKind::Printed, point.time, QDateTime::currentDateTime(), boardNumberText(point.value)});
    });
    connect(&terminal, &Terminal::answered, this, [this](const std::string& answer, double seconds) {
        m_boardLog->append(LogEntry{LogKind::Typed, seconds, QDateTime::currentDateTime(), answer});
    });

    connect(m_link, &TerminalLink::connectedTo, this, [this](const std::string& device) {
        m_box.showReason("");
        logEvent(printableText(device) + ": connected");
    });
    connect(m_link, &TerminalLink::connectFailed, this, &BoardSession::showPortError);
    connect(m_link, &TerminalLink::lost, this, &BoardSession::portLost);
    connect(m_link, &TerminalLink::back, this, [this](const std::string& note) {
        followPolling();
        m_box.showReason(note);
        m_backSaid = true;
        logEvent(note);
        emit boardBack();
    });
    connect(m_link, &TerminalLink::reopenFailed, this, [this](const PortError& error, const std::string&) {
        m_box.showReason(portDiagnosis(error, *m_facts, DiagnosisFor::WindowWaiting));
    });
    connect(m_link, &TerminalLink::portFree, this, &BoardSession::startSend);
}

BoardSession::~BoardSession()
{
    if (m_send) {
        m_send->stop();
        m_send.reset();
    }
}

void BoardSession::setPresence(std::unique_ptr<PortPresence> presence)
{
    m_link->setPresence(std::move(presence));
}

void BoardSession::startTerminal()
{
    if (m_send)
        return;
    if (std::exchange(m_backSaid, false))
        m_box.showReason("");
    // Read once: the port opened is the port watched for.
    const PortResult<SerialSettings> line = boardSettings(m_settingsFile);
    const bool opens = !m_link->connected() && !m_link->connecting();
    m_link->start(line);
    // A server on another computer may take seconds to answer; the window
    // goes on meanwhile and says what it waits for.
    if (opens && line && hasNetworkScheme(line.value().device) && m_link->connecting())
        m_box.showReason(printableText(line.value().device) + ": connecting…");
    followPolling();
}

void BoardSession::edited(std::string text)
{
    m_link->terminal().edited(std::move(text));
}

void BoardSession::download(Destination destination, const Editor& editor)
{
    if (m_send)
        return;
    // The device is the send's until it ends: the terminal's hold goes first.
    m_link->yieldPort();
    followPolling();
    DownloadPlan plan = planDownload(destination, editor);
    if (plan.refusal) {
        DownloadLog(m_link->terminal(), m_box, plan).refused();
        return;
    }
    // Heard on the sending thread, told here in order.
    SendEvents events;
    events.opened = [this] { m_sendNews->post([this] { m_log->opened(); }); };
    events.progress = [this](std::size_t sent, std::size_t) { m_sendNews->post([this, sent] { m_log->sent(sent); }); };
    const auto ended = [this] { m_sendNews->post([this] { endSend(); }); };
    m_send = std::make_unique<ProgramSend>(std::move(plan), boardSettings(m_settingsFile), std::move(events), ended,
                                           m_ports);
    m_log = std::make_unique<DownloadLog>(m_link->terminal(), m_box, m_send->plan());
    // Once the terminal's port is closed: the send opens the same device.
    m_sendWaits = true;
    emit sendStarted();
}

void BoardSession::startSend()
{
    if (m_send && std::exchange(m_sendWaits, false))
        m_send->start();
}

FileResult<void> BoardSession::choosePort(const std::string& item)
{
    FileResult<void> written = choosePortSetting(m_settingsFile, item);
    // A folder whose settings file could not be made goes to the port chosen
    // all the same, as this user's last one; a file that stays names its own.
    const PortResult<PortSetting> inUse = portSettingInUse(m_settingsFile);
    if (!written && !(inUse && inUse.value().origin == PortOrigin::LastChosen))
        return written;
    m_link->forgetChoice();
    m_link->yieldPort();
    m_box.showReason("");
    followPolling();
    return written;
}

void BoardSession::tick()
{
    m_ticking = true;
    m_link->terminal().tick();
    m_ticking = false;
    if (!m_shownAtTick.empty())
        m_box.append(std::exchange(m_shownAtTick, {}));
    followPolling();
}

void BoardSession::followPolling()
{
    const bool polling = m_link->terminal().polling();
    if (polling && !m_timer->isActive())
        m_timer->start();
    else if (!polling && m_timer->isActive())
        m_timer->stop();
}

void BoardSession::showPortError(const PortError& error)
{
    m_link->terminal().setText(std::string(kComError));
    m_box.showReason(portDiagnosis(error, *m_facts));
}

void BoardSession::portLost(const PortError& error, bool waiting)
{
    followPolling();
    const std::optional<std::string> chosen = m_link->chosenDevice();
    if (!waiting) {
        showPortError(error);
        // The log says why the lines stop, whatever the loss.
        logEvent((chosen ? printableText(*chosen) + ": " : std::string()) + std::string(kComError) + ": "
                 + portErrorText(error));
        return;
    }
    m_link->terminal().setText(std::string(kComError));
    m_box.showReason(portDiagnosis(error, *m_facts, DiagnosisFor::WindowWaiting));
    logEvent(TerminalLink::goneText(chosen.value_or(error.detail)));
}

void BoardSession::logEvent(std::string text)
{
    m_boardLog->append(
        LogEntry{LogKind::Event, m_link->terminal().elapsed(), QDateTime::currentDateTime(), std::move(text)});
}

void BoardSession::endSend()
{
    if (!m_send)
        return;
    // Told by the send as its last act: its port is closed by now.
    const std::optional<PortError> failure = m_send->failure();
    const std::size_t sent = m_send->progress().sent;
    const std::size_t total = m_send->plan().codeWords.size();
    m_send.reset();
    m_log.reset();
    if (failure) {
        showPortError(*failure);
        // Lost on the way: how far the program came is the user's to know.
        if (sent > 0)
            m_box.showReason(sentSoFarText(sent, total) + ": " + portDiagnosis(*failure, *m_facts));
    }
    // The terminal's port was let go when the send began; the next start opens it.
    m_link->terminal().release();
    emit sendEnded();
}

}  // namespace nubric
