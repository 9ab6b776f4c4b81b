/*
 * Keeps the board log's lines in a deque capped at its capacity, while counting every line
 * received, so dropped lines are received minus kept. Append and clear emit signals so views
 * follow. Searches ignore ASCII case. matchCount caches its last needle's line numbers and rescans
 * only newer lines. next and previous wrap round. Saving joins one line per entry for the atomic
 * writer.
 */
#include "session/boardlog.h"

#include <algorithm>
#include <limits>
#include <utility>


#include "common/printabletext.h"
#include "common/timestamptext.h"
#include "files/wholefile.h"
#include "link/counttext.h"

namespace nubric {

namespace {

// Only A to Z are folded; every other byte, UTF-8 ones included, compares as it is.
char lowered(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool holds(std::string_view text, std::string_view needle)
{
    // An empty needle is found at text.begin(), so it counts as held unless text is empty too; the
    // public searches reject empty needles first.
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return lowered(a) == lowered(b); })
        != text.end();
}

std::string_view marker(LogKind kind)
{
    switch (kind) {
    case LogKind::Printed:
        return "";
    case LogKind::Typed:
        return "> ";
    case LogKind::Event:
        return "-- ";
    }
    // Reached only for a value outside the enum's three.
    return "";
}

}  // namespace

// A capacity of 0 becomes 1, so append always keeps the newest line.
BoardLog::BoardLog(std::size_t capacity, QObject* parent) : QObject(parent), m_capacity(std::max<std::size_t>(capacity, 1))
{
}

void BoardLog::append(LogEntry entry)
{
    ++m_received;
    m_entries.push_back(std::move(entry));
    // One append drops at most one line, since the deque held at most capacity before it.
    if (m_entries.size() > m_capacity) {
        m_entries.pop_front();
        emit droppedOldest(1);
    }
    emit appended();
}

void BoardLog::clear()
{
    m_entries.clear();
    m_received = 0;
    // Line numbers restart from 0 after a clear, so cached numbers would point at new lines.
    m_matches = {};
    emit cleared();
}

QString BoardLog::keptNote() const
{
    if (dropped() > 0)
        return QStringLiteral("showing the last %1 lines (%2 older ones dropped)").arg(countText(m_entries.size()), countText(dropped()));
    return QStringLiteral("%1 lines (up to %2 kept)").arg(countText(m_entries.size()), countText(capacity()));
}

bool BoardLog::matches(std::size_t i, std::string_view needle) const
{
    return holds((*this)[i].text, needle);
}

std::size_t BoardLog::matchCount(std::string_view needle) const
{
    if (needle.empty())
        return 0;
    if (needle != m_matches.needle)
        m_matches = {std::string(needle), {}, dropped()};
    // Line i is number dropped() + i: the numbers below dropped() went.
    while (!m_matches.numbers.empty() && m_matches.numbers.front() < dropped())
        m_matches.numbers.pop_front();
    // Example: capacity 3, 5 received, so dropped is 2; with seen 4, only number 4 (index 2) is
    // checked.
    for (std::uint64_t number = std::max(m_matches.seen, dropped()); number < m_received; ++number)
        if (matches(static_cast<std::size_t>(number - dropped()), needle))
            m_matches.numbers.push_back(number);
    m_matches.seen = m_received;
    return m_matches.numbers.size();
}

std::optional<std::size_t> BoardLog::next(std::string_view needle, std::optional<std::size_t> after) const
{
    if (needle.empty() || m_entries.size() == 0)
        return std::nullopt;
    // Example: size 4, after 3 gives start 4, and the modulo below turns it into index 0.
    const std::size_t start = after && *after < m_entries.size() ? *after + 1 : 0;
    for (std::size_t step = 0; step < m_entries.size(); ++step) {
        const std::size_t i = (start + step) % m_entries.size();
        if (matches(i, needle))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> BoardLog::previous(std::string_view needle, std::optional<std::size_t> before) const
{
    if (needle.empty() || m_entries.size() == 0)
        return std::nullopt;
    // Counting down from start, going round: start is the first index looked at.
    const std::size_t start = before && *before < m_entries.size() ? (*before + m_entries.size() - 1) % m_entries.size() : m_entries.size() - 1;
    for (std::size_t step = 0; step < m_entries.size(); ++step) {
        // Adding size before subtracting keeps the unsigned index from wrapping: size 4, start 1,
        // step 2 gives (1+4-2)%4 = 3.
        const std::size_t i = (start + m_entries.size() - step) % m_entries.size();
        if (matches(i, needle))
            return i;
    }
    return std::nullopt;
}

std::string BoardLog::savedLine(const LogEntry& entry)
{
    // An invalid clock is written as "-" so every line keeps the same fields.
    const QByteArray clock = entry.clock.isValid() ? entry.clock.toString(Qt::ISODateWithMs).toLatin1() : QByteArray("-");
    return timestampText(entry.seconds) + " " + std::string(clock.constData(), static_cast<std::size_t>(clock.size()))
        + " " + std::string(marker(entry.kind))
        + printableText(entry.text, std::numeric_limits<std::size_t>::max());
}

std::string BoardLog::savedText() const
{
    std::string text;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        text += savedLine((*this)[i]) + "\n";
    return text;
}

FileResult<void> BoardLog::save(const std::filesystem::path& path) const
{
    return writeFileAtomically(path, savedText());
}

}  // namespace nubric
