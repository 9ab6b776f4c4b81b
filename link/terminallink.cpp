/*
 * Joins a Terminal to a BoardChannel and a BoardReturn watch. The terminal's answers go out
 * through the channel, and the channel's bytes come into the terminal. The channel's open, fail,
 * loss and close signals become the link's own. A click (start) opens the given settings, and a
 * successful open records them as m_chosen, which the watch then looks for. After a loss that
 * waits, the watch's back signal reopens m_chosen on the path found. m_reopening marks that the
 * next open result belongs to that reopen and not to a click.
 */
#include "link/terminallink.h"

#include <utility>

#include "common/printabletext.h"
#include "link/boardreturn.h"

namespace nubric {

namespace {

std::string localBytes(const QString& text)
{
    // The settings' device field is a std::string, so the path is converted to the local 8-bit
    // encoding.
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

TerminalLink::TerminalLink(PortMaker makePort, Clock& clock, std::unique_ptr<PortPresence> presence,
                           QObject* parent)
    : QObject(parent), m_terminal(clock), m_channel(std::move(makePort), clock)
{
    connect(&m_terminal, &Terminal::sendToBoard, &m_channel, &BoardChannel::write);
    connect(&m_channel, &BoardChannel::received, &m_terminal, &Terminal::receive);
    connect(&m_channel, &BoardChannel::opened, this, &TerminalLink::opened);
    connect(&m_channel, &BoardChannel::openFailed, this, &TerminalLink::openFailed);
    connect(&m_channel, &BoardChannel::lost, this, &TerminalLink::portLost);
    connect(&m_channel, &BoardChannel::closed, this, &TerminalLink::portFree);
    setPresence(std::move(presence));
}

TerminalLink::~TerminalLink()
{
    // The watch looks at the presence, which goes before the children do.
    delete m_return;
}

std::string TerminalLink::goneText(const std::string& device)
{
    return printableText(device) + ": the board is gone; waiting for it to come back";
}

std::string TerminalLink::backText(const std::string& chosen, const std::string& path)
{
    return printableText(chosen) + ": the board is back" + (path == chosen ? std::string() : " as " + printableText(path));
}

void TerminalLink::setPresence(std::unique_ptr<PortPresence> presence)
{
    // The old watch goes first, since it refers to the presence being replaced.
    delete m_return;
    m_presence = std::move(presence);
    m_return = new BoardReturn(*m_presence, this);
    connect(m_return, &BoardReturn::back, this, [this](const QString& path) { boardBack(localBytes(path)); });
    // Replacing the presence while a port is chosen keeps the watch looking for that same device.
    if (m_chosen)
        m_return->chose(m_chosen->device);
}

void TerminalLink::start(const PortResult<SerialSettings>& line)
{
    // A port that is open or opening from an earlier click is kept, and only the text restarts. A
    // reopen in flight does not count as held, so the click takes over and opens its own settings.
    const bool held = m_channel.state() != BoardChannel::State::Closed && !m_reopening;
    m_terminal.start();
    if (held)
        return;
    m_reopening.reset();
    if (!line) {
        emit connectFailed(line.error());
        return;
    }
    m_channel.open(line.value());
}

void TerminalLink::yieldPort()
{
    m_terminal.release();
    stopWatching();
    m_channel.close();
}

void TerminalLink::forgetChoice()
{
    stopWatching();
    // Without a choice, a later loss no longer waits for the board to come back.
    m_chosen.reset();
}

bool TerminalLink::connected() const
{
    return m_channel.state() == BoardChannel::State::Open && m_terminal.active();
}

bool TerminalLink::waitingForBoard() const
{
    return m_return->watching();
}

void TerminalLink::stopWatching()
{
    m_return->stop();
    m_reopening.reset();
}

void TerminalLink::opened()
{
    m_terminal.opened();
    // m_reopening is cleared here whichever way the open ends, so a later open is taken as a
    // click's.
    if (const std::optional<std::string> path = std::exchange(m_reopening, std::nullopt)) {
        m_return->reopened(*path);
        // As a click would: the text starts afresh.
        m_terminal.start();
        // Names the device the user chose, adding the new path when the board came back elsewhere.
        emit back(backText(m_chosen ? m_chosen->device : *path, *path));
        return;
    }
    // What the click opened is the port the user chose: the one watched for.
    m_chosen = m_channel.line();
    m_return->chose(m_chosen->device);
    emit connectedTo(m_chosen->device);
}

void TerminalLink::openFailed(const PortError& error)
{
    // Each error kind worth saying is reported once per wait, because m_said is emptied only when
    // a loss starts a new wait.
    if (const std::optional<std::string> path = std::exchange(m_reopening, std::nullopt)) {
        // The wait goes on; the next look tries again.
        if (BoardReturn::worthSaying(error.kind) && m_said.insert(error.kind).second)
            emit reopenFailed(error, *path);
        return;
    }
    emit connectFailed(error);
}

void TerminalLink::portLost(const PortError& error)
{
    m_terminal.release();
    // The wait needs reconnecting turned on, a choice to look for, and an error that
    // BoardReturn::awaits accepts. Otherwise the loss is final and is reported that way.
    const bool waits = m_reconnecting && m_chosen && BoardReturn::awaits(error);
    if (waits) {
        m_said.clear();
        m_return->lost();
    }
    emit lost(error, waits);
}

void TerminalLink::boardBack(const std::string& path)
{
    // A back signal is ignored while the channel is open or already opening.
    if (!m_chosen || m_channel.state() != BoardChannel::State::Closed)
        return;
    // Set before open so that opened or openFailed, even when emitted during the call, sees a
    // reopen. Only the device changes; speed, parity and bits stay as chosen.
    m_reopening = path;
    SerialSettings line = *m_chosen;
    line.device = path;
    m_channel.open(line);
}

}  // namespace nubric
