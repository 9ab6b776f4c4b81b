#include "files/recoverykeeper.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace nubric {

RecoveryKeeper::RecoveryKeeper(RecoveryFolder folder, Program program, QObject* parent, JobThread* writer)
    : QObject(parent), m_folder(std::move(folder)), m_program(std::move(program)), m_left(m_folder.takeLeftCopies()),
      m_writer(writer != nullptr ? *writer : m_ownWriter)
{
    m_timer.setObjectName(QStringLiteral("RecoveryTimer"));
    m_timer.setParent(this);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::keepNow);
}

RecoveryKeeper::~RecoveryKeeper()
{
    m_writer.waitForDone();
}

std::optional<RecoveryCopy::Found> RecoveryKeeper::nextOffer()
{
    while (!m_left.empty()) {
        if (std::optional<RecoveryCopy::Found> found = m_left.front().read())
            return found;
        m_left.erase(m_left.begin());  // gone unreadable meanwhile: let go
    }
    settle();
    return std::nullopt;
}

std::size_t RecoveryKeeper::offersWaiting() const
{
    return m_left.empty() ? 0 : m_left.size() - 1;
}

void RecoveryKeeper::restoreOffer()
{
    if (m_left.empty())
        return;
    // Changes made before the offer was answered belong to another program
    // than the copy restored: they get a copy of their own.
    const bool unsaved = std::exchange(m_changedBeforeSettled, std::nullopt).value_or(false);
    m_settled = true;
    if (unsaved && !programIsEmpty())
        setAside();
    // The keeper's own copy is the writer's: it takes this one after what it does now.
    auto offered = std::make_shared<RecoveryCopy>(std::move(m_left.front()));
    m_writer.post([this, offered] { m_own = std::move(*offered); });
    m_left.clear();
}

void RecoveryKeeper::discardOffer()
{
    if (m_left.empty())
        return;
    remove(m_left.front());
    m_left.erase(m_left.begin());
}

void RecoveryKeeper::changed(bool modified)
{
    if (!m_settled) {
        m_changedBeforeSettled = modified;
        return;
    }
    m_givenUp = false;
    if (modified) {
        // Nothing is no work, and is never kept.
        if (programIsEmpty())
            return;
        // Not restarted by each change: steady editing must not hold the copy back.
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
        dropOwn();
    }
}

void RecoveryKeeper::replacing(bool modified)
{
    if (!m_settled)
        return;
    m_timer.stop();
    if (modified && !std::exchange(m_givenUp, false) && !programIsEmpty())
        setAside();
    else
        dropOwn();
}

void RecoveryKeeper::saved()
{
    m_timer.stop();
    dropOwn();
}

void RecoveryKeeper::discarded()
{
    m_timer.stop();
    dropOwn();
    m_givenUp = true;
}

void RecoveryKeeper::closing()
{
    if (m_timer.isActive()) {
        m_timer.stop();
        keepNow();
    }
    m_writer.waitForDone();
    m_own.reset();
    m_aside.clear();
    m_left.clear();
}

void RecoveryKeeper::settle()
{
    m_settled = true;
    if (const std::optional<bool> modified = std::exchange(m_changedBeforeSettled, std::nullopt))
        changed(*modified);
}

bool RecoveryKeeper::programIsEmpty() const
{
    const std::vector<std::string>& lines = m_program.lines();
    const auto blank = [](const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; };
    return std::all_of(lines.begin(), lines.end(), blank);
}

void RecoveryKeeper::keepNow()
{
    if (programIsEmpty())
        return;
    // The program as it is now, written by the keeper's own thread: a copy is
    // synced to the disk, and a slow disk must not hold up the window.
    m_writer.post([this, lines = m_program.lines(), fileName = m_program.fileName()] { write(lines, fileName); });
}

void RecoveryKeeper::write(const std::vector<std::string>& lines, const std::string& fileName)
{
    if (!m_own) {
        FileResult<RecoveryCopy> made = m_folder.newCopy();
        if (!made) {
            report(made.error());
            return;
        }
        m_own.emplace(std::move(made).value());
    }
    if (const FileResult<void> kept = m_own->write(lines, fileName, m_folder.workingFolder()); !kept)
        report(kept.error());
}

void RecoveryKeeper::report(const FileError& error)
{
    tell([this, error] { emit writeFailed(m_folder.folder(), error); });
}

void RecoveryKeeper::tell(std::function<void()> signal)
{
    {
        const std::lock_guard lock(m_toldMutex);
        m_told.push_back(std::move(signal));
    }
    QMetaObject::invokeMethod(this, "tellWhatWasTold", Qt::QueuedConnection);
}

void RecoveryKeeper::tellWhatWasTold()
{
    std::vector<std::function<void()>> told;
    {
        const std::lock_guard lock(m_toldMutex);
        told = std::exchange(m_told, {});
    }
    for (const std::function<void()>& signal : told)
        signal();
}

void RecoveryKeeper::setAside()
{
    keepNow();
    // Let go once written whole, so that the next write starts a new copy; the
    // window goes on meanwhile.
    m_writer.post([this] {
        if (m_own)
            m_aside.push_back(std::move(*m_own));
        m_own.reset();
    });
}

void RecoveryKeeper::dropOwn()
{
    // After the writes under way, so that none brings the copy back; the
    // window goes on meanwhile.
    m_writer.post([this] {
        // One that cannot be deleted stays this window's while it runs.
        if (m_own && remove(*m_own))
            m_own.reset();
    });
}

bool RecoveryKeeper::remove(RecoveryCopy& copy)
{
    const FileResult<void> removed = copy.remove();
    if (!removed)
        tell([this, path = copy.path(), error = removed.error()] { emit removeFailed(path, error); });
    return removed.ok();
}

}  // namespace nubric
