#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>

#include "files/fileerror.h"

namespace nubric {

// What a line of the board log is.
enum class LogKind {
    Printed,  // a line the board printed
    Typed,    // an answer the user typed
    Event,    // what happened to the connection: gone, back
};

// One line of the board log.
struct LogEntry {
    LogKind kind = LogKind::Printed;
    double seconds = 0;  // since the terminal started
    QDateTime clock;     // the clock time it came, in the zone it was taken in
    std::string text;    // without its line break

    bool operator==(const LogEntry&) const = default;
};

// Everything of a terminal session, oldest first: each line the board
// printed, each answer typed and each reconnect, with its times. Holds at
// most its capacity; a line beyond it drops the oldest, and the drops are
// counted. Searches by text; saves as text, one line per entry.
class BoardLog final : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kDefaultCapacity = 100'000;

    explicit BoardLog(std::size_t capacity = kDefaultCapacity, QObject* parent = nullptr);

    // Adds the newest line; the oldest goes when the log is full.
    void append(LogEntry entry);
    // Forgets every line and the counts.
    void clear();

    std::size_t size() const { return m_entries.size(); }
    std::size_t capacity() const { return m_capacity; }
    // The i-th line kept, 0 the oldest; i must be below size(). A drop moves
    // every line one down.
    const LogEntry& operator[](std::size_t i) const { return m_entries[i]; }
    // Lines appended since the last clear, kept or not, and those dropped.
    std::uint64_t received() const { return m_received; }
    std::uint64_t dropped() const { return m_received - m_entries.size(); }
    // "12 lines (up to 100,000 kept)", or once lines went, "showing the last
    // 100,000 lines (5 older ones dropped)": the words the plot uses for its points.
    QString keptNote() const;

    // The number of lines whose text holds needle, letters in either case;
    // none for an empty needle. Asked again for the same needle, it looks
    // only at the lines that came since: a search box recounts as lines come.
    std::size_t matchCount(std::string_view needle) const;
    // The first line after index after (from the oldest when none) whose text
    // holds needle, going round past the newest; nothing when none does.
    std::optional<std::size_t> next(std::string_view needle, std::optional<std::size_t> after = {}) const;
    // The same backwards: the last line before index before (from the newest
    // when none), going round past the oldest.
    std::optional<std::size_t> previous(std::string_view needle, std::optional<std::size_t> before = {}) const;

    // The line as the log is saved: seconds with three decimals and a ".",
    // the clock time (ISO 8601 with milliseconds and its offset), then the
    // text ("> " before an answer typed, "-- " before an event), control
    // characters escaped so it stays one line.
    static std::string savedLine(const LogEntry& entry);
    // Every line kept, each ended by "\n".
    std::string savedText() const;
    // Writes savedText() to path through the atomic writer: an old file is
    // replaced only once the new one is whole.
    FileResult<void> save(const std::filesystem::path& path) const;

signals:
    // A line came, at index size() - 1.
    void appended();
    // The oldest lines went to make room: every index is count lower.
    void droppedOldest(qulonglong count);
    void cleared();

private:
    bool matches(std::size_t i, std::string_view needle) const;

    // Grows as lines come, up to the capacity: a log nobody fills costs nothing.
    std::deque<LogEntry> m_entries;
    std::size_t m_capacity;
    std::uint64_t m_received = 0;

    // What matchCount found for its last needle: the numbers (counted from
    // the last clear) of the lines holding it, and how many lines it has seen.
    struct Matches {
        std::string needle;
        std::deque<std::uint64_t> numbers;
        std::uint64_t seen = 0;
    };
    mutable Matches m_matches;
};

}  // namespace nubric
