#include "session/boardsession.h"

#include <optional>
#include <utility>

#include <QDateTime>

#include "common/boardnumbertext.h"
#include "common/printabletext.h"
#include "link/connection.h"
#include "link/programsender.h"
#include "port/networkname.h"
#include "port/networkprobe.h"
#include "port/portdiagnosis.h"
#include "port/portsettings.h"
#include "port/systemportpresence.h"

namespace nubric {

namespace {

std::string localBytes(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

BoardSession::BoardSession(std::unique_ptr<SerialPort> port, std::unique_ptr<PortFacts> facts, TextBox& box,
                           std::filesystem::path settingsFile, ProgramSend::PortMaker sendPorts, Clock& clock,
                           QObject* parent)
    : QObject(parent), m_port(std::move(port)), m_facts(std::move(facts)), m_box(box),
      m_settingsFile(std::move(settingsFile)), m_sendPorts(std::move(sendPorts)),
      m_terminal(std::make_unique<Terminal>(*m_port, m_box, m_settingsFile, *m_facts, clock)),
      m_points(new BoardPoints(PointHistory::kDefaultCapacity, this)), m_timer(new QTimer(this)),
      m_boardLog(new BoardLog(BoardLog::kDefaultCapacity, this)), m_reopenPause(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(kTickMilliseconds);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &BoardSession::tick);
    // Kept whether anyone looks at them or not.
    m_terminal->setNumberListener([this](const Point& point) {
        m_points->append(point);
        m_boardLog->append(LogEntry{LogKind::Printed, point.time, QDateTime::currentDateTime(), boardNumberText(point.value)});
    });
    m_terminal->setAnswerListener([this](std::string_view answer, double seconds) {
        m_boardLog->append(LogEntry{LogKind::Typed, seconds, QDateTime::currentDateTime(), std::string(answer)});
    });
    m_terminal->setLostListener([this](const PortError& error) { portLost(error); });
    m_reopenPause->setSingleShot(true);
    m_reopenPause->setInterval(static_cast<int>(kOpenDelayMilliseconds));
    connect(m_reopenPause, &QTimer::timeout, this, &BoardSession::reopen);
    setPresence(std::make_unique<SystemPortPresence>());
    m_port->setArrivalListener([this] { arrived(); });
    m_port->initTiming();
}

BoardSession::~BoardSession()
{
    m_port->setArrivalListener({});
    // The watch looks at the presence, which goes before the children do.
    delete m_return;
    if (m_send) {
        m_send->stop();
        m_send.reset();
    }
}

void BoardSession::setPresence(std::unique_ptr<PortPresence> presence)
{
    delete m_return;
    m_reopenPause->stop();
    m_presence = std::move(presence);
    m_return = new BoardReturn(*m_presence, this);
    connect(m_return, &BoardReturn::back, this, [this](const QString& path) {
        if (m_reopenPause->isActive())
            return;
        m_backPath = localBytes(path);
        m_reopenPause->start();
    });
    if (m_chosenLine)
        m_return->chose(m_chosenLine->device);
}

void BoardSession::startTerminal()
{
    // A server being asked already: its answer starts the terminal or says why not.
    if (m_send || m_probe != nullptr)
        return;
    if (!m_terminal->connected() && !std::exchange(m_serverAnswered, false)) {
        // A board on another computer: whether its server takes the
        // connection is asked on the event loop first, so that looking its
        // name up or waiting for its answer never holds the window.
        if (const PortResult<SerialSettings> line = boardSettings(m_settingsFile);
            line && hasNetworkScheme(line.value().device)) {
            m_box.setText({});
            m_box.showReason(printableText(line.value().device) + ": connecting…");
            m_probe = new NetworkProbe(line.value(), this);
            connect(m_probe, &NetworkProbe::answered, this, &BoardSession::serverAnswered);
            return;
        }
    }
    const bool wasConnected = m_terminal->connected();
    if (std::exchange(m_backSaid, false))
        m_box.showReason("");
    m_terminal->start();
    if (!wasConnected && m_terminal->connected()) {
        // What the click opened is the port the user chose: the one watched for.
        m_reopenPause->stop();
        const PortResult<SerialSettings> line = boardSettings(m_settingsFile);
        m_chosenLine = line ? std::optional(line.value()) : std::nullopt;
        if (m_chosenLine) {
            m_return->chose(m_chosenLine->device);
            logEvent(printableText(m_chosenLine->device) + ": connected");
        }
    }
    followPolling();
}

void BoardSession::download(Destination destination, const Editor& editor)
{
    if (m_send)
        return;
    stopWatching();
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
    emit sendStarted();
}

FileResult<void> BoardSession::choosePort(const std::string& item)
{
    FileResult<void> written = choosePortSetting(m_settingsFile, item);
    // A folder whose settings file could not be made goes to the port chosen
    // all the same, as this user's last one; a file that stays names its own.
    const PortResult<PortSetting> inUse = portSettingInUse(m_settingsFile);
    if (!written && !(inUse && inUse.value().origin == PortOrigin::LastChosen))
        return written;
    stopWatching();
    m_chosenLine.reset();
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

std::string BoardSession::backNote(const std::string& chosen, const std::string& path)
{
    return printableText(chosen) + ": the board is back" + (path == chosen ? std::string() : " as " + printableText(path));
}

void BoardSession::portLost(const PortError& error)
{
    if (!BoardReturn::awaits(error) || !m_chosenLine) {
        showPortError(m_box, error, *m_facts);
        // The log says why the lines stop, whatever the loss.
        logEvent((m_chosenLine ? printableText(m_chosenLine->device) + ": " : std::string()) + std::string(kComError)
                 + ": " + portErrorText(error));
        return;
    }
    m_box.setText(std::string(kComError));
    m_box.showReason(portDiagnosis(error, *m_facts, DiagnosisFor::WindowWaiting));
    m_said.clear();
    m_return->lost();
    logEvent(printableText(m_chosenLine->device) + ": the board is gone; waiting for it to come back");
}

void BoardSession::stopWatching()
{
    m_return->stop();
    m_reopenPause->stop();
    delete std::exchange(m_probe, nullptr);
}

void BoardSession::reopen()
{
    if (!m_return->watching() || m_send || !m_chosenLine)
        return;
    SerialSettings line = *m_chosenLine;
    line.device = m_backPath;
    if (!hasNetworkScheme(line.device)) {
        openAgain(line);
        return;
    }
    // A server on another computer is asked on the event loop first: its
    // name looked up, a network gone quiet or a server that does not answer
    // never hold the window, each look for up to the opening's deadline.
    if (m_probe == nullptr) {
        m_probe = new NetworkProbe(line, this);
        connect(m_probe, &NetworkProbe::answered, this, &BoardSession::probed);
    }
}

void BoardSession::probed()
{
    const std::optional<PortError> failure = m_probe->failure();
    delete std::exchange(m_probe, nullptr);
    if (!m_return->watching() || m_send || !m_chosenLine)
        return;
    SerialSettings line = *m_chosenLine;
    line.device = m_backPath;
    if (failure)
        sayNotBack(*failure);
    else
        openAgain(line);
}

void BoardSession::serverAnswered()
{
    const std::optional<PortError> failure = m_probe->failure();
    delete std::exchange(m_probe, nullptr);
    if (m_send)
        return;
    if (failure) {
        showPortError(m_box, *failure, *m_facts);
        return;
    }
    m_serverAnswered = true;
    startTerminal();
}

void BoardSession::sayNotBack(const PortError& error)
{
    if (BoardReturn::worthSaying(error.kind) && m_said.insert(error.kind).second)
        m_box.showReason(portDiagnosis(error, *m_facts, DiagnosisFor::WindowWaiting));
}

void BoardSession::openAgain(const SerialSettings& line)
{
    if (const PortResult<void> opened = m_port->open(line); !opened) {
        sayNotBack(opened.error());
        return;
    }
    // A device that hangs up as soon as it is opened (a board half plugged
    // in, a stale pseudo-terminal) is not back: the wait goes on quietly.
    m_port->bytesWaiting();
    if (m_port->takeLost())
        return;
    m_return->reopened(m_backPath);
    m_terminal->startOpened();
    followPolling();
    const std::string note = backNote(m_chosenLine->device, m_backPath);
    m_box.showReason(note);
    m_backSaid = true;
    logEvent(note);
    emit boardBack();
}

void BoardSession::logEvent(std::string text)
{
    m_boardLog->append(LogEntry{LogKind::Event, m_terminal->elapsed(), QDateTime::currentDateTime(), std::move(text)});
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
        showPortError(m_box, *failure, *m_facts);
        // Lost on the way: how far the program came is the user's to know.
        if (sent > 0)
            m_box.showReason(sentSoFarText(sent, total) + ": " + portDiagnosis(*failure, *m_facts));
    }
    // The terminal's port was let go when the send began; the next start opens it.
    m_terminal->release();
    emit sendEnded();
}

}  // namespace nubric
