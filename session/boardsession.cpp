#include "session/boardsession.h"

#include <optional>
#include <utility>

#include "link/connection.h"
#include "link/portsettings.h"

namespace nubric {

BoardSession::BoardSession(std::unique_ptr<SerialPort> port, std::unique_ptr<PortFacts> facts, TextBox& box,
                           std::filesystem::path settingsFile, ProgramSend::PortMaker sendPorts, Clock& clock,
                           QObject* parent)
    : QObject(parent), m_port(std::move(port)), m_facts(std::move(facts)), m_box(box),
      m_settingsFile(std::move(settingsFile)), m_sendPorts(std::move(sendPorts)),
      m_terminal(std::make_unique<Terminal>(*m_port, m_box, m_settingsFile, *m_facts, clock)),
      m_points(new BoardPoints(PointHistory::kDefaultCapacity, this)), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMilliseconds);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BoardSession::tick);
    // Kept whether anyone looks at them or not.
    m_terminal->setNumberListener([this](const Point& point) { m_points->append(point); });
    m_port->setArrivalListener([this] { arrived(); });
    m_port->initTiming();
}

BoardSession::~BoardSession()
{
    m_port->setArrivalListener({});
    if (m_send) {
        m_send->stop();
        m_send.reset();
    }
}

void BoardSession::startTerminal()
{
    if (m_send)
        return;
    m_terminal->start();
    followPolling();
}

void BoardSession::download(Destination destination, const Editor& editor)
{
    if (m_send)
        return;
    // The device is the send's until it ends: the terminal's hold goes first.
    m_terminal->yieldPort();
    followPolling();
    DownloadPlan plan = planDownload(destination, editor);
    if (plan.refusal) {
        DownloadLog(m_box, plan).refused();
        return;
    }
    // Heard on the sending thread, told here in order.
    SendEvents events;
    events.opened = [this] { QMetaObject::invokeMethod(this, [this] { m_log->opened(); }, Qt::QueuedConnection); };
    events.progress = [this](std::size_t sent, std::size_t) {
        QMetaObject::invokeMethod(this, [this, sent] { m_log->sent(sent); }, Qt::QueuedConnection);
    };
    const auto ended = [this] { QMetaObject::invokeMethod(this, &BoardSession::endSend, Qt::QueuedConnection); };
    m_send = std::make_unique<ProgramSend>(std::move(plan), boardSettings(m_settingsFile), std::move(events), ended,
                                           m_sendPorts);
    m_log = std::make_unique<DownloadLog>(m_box, m_send->plan());
    m_send->start();
}

FileResult<void> BoardSession::choosePort(const std::string& item)
{
    FileResult<void> written = writePortSetting(m_settingsFile, item);
    if (!written)
        return written;
    // A send has the port let go already, and may be using it as lent.
    if (m_send) {
        m_terminal->stopPolling();
        m_terminal->release();
    } else {
        m_terminal->yieldPort();
    }
    m_box.showReason("");
    followPolling();
    return written;
}

void BoardSession::tick()
{
    m_terminal->tick();
    followPolling();
}

void BoardSession::arrived()
{
    m_terminal->arrived();
    followPolling();
}

void BoardSession::followPolling()
{
    if (m_terminal->polling() && !m_timer->isActive())
        m_timer->start();
    else if (!m_terminal->polling() && m_timer->isActive())
        m_timer->stop();
}

void BoardSession::endSend()
{
    if (!m_send)
        return;
    // Told by the send as its last act: its port is closed by now.
    const std::optional<PortError> failure = m_send->failure();
    m_send.reset();
    m_log.reset();
    if (failure)
        showPortError(m_box, *failure, *m_facts);
    // The terminal's port was let go when the send began; the next start opens it.
    m_terminal->release();
    emit sendEnded();
}

}  // namespace nubric
