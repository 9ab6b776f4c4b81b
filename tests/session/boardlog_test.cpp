// The board log: its bound, its search, and its text as saved, byte for byte,
// in a language that writes a decimal comma.
#include <filesystem>
#include <string>
#include <vector>

#include <QTimeZone>

#include <gtest/gtest.h>

#include "files/wholefile.h"
#include "session/boardlog.h"
#include "support/commalanguage.h"
#include "support/tempdir.h"

using namespace nubric;

namespace {

// The empty QDateTime means no wall-clock time; savedText writes "-" in its place, as in "0.000 -
// c".
LogEntry printed(double seconds, std::string text)
{
    return LogEntry{LogKind::Printed, seconds, {}, std::move(text)};
}

// The log's signals, counted.
struct Heard {
    // dropped adds up the count each signal carries, so the total matches log.dropped() even if
    // one signal reports several lines.
    explicit Heard(BoardLog& log)
    {
        QObject::connect(&log, &BoardLog::appended, [this] { ++appended; });
        QObject::connect(&log, &BoardLog::droppedOldest, [this](qulonglong count) { dropped += count; });
        QObject::connect(&log, &BoardLog::cleared, [this] { ++cleared; });
    }
    int appended = 0;
    qulonglong dropped = 0;
    int cleared = 0;
};

TEST(BoardLog, KeepsTheNewestLinesUpToItsBoundAndSaysHowManyWent)
{
    BoardLog log;
    EXPECT_EQ(log.capacity(), 100'000u);
    Heard heard(log);
    // 100,005 appends into a bound of 100,000 push out exactly the first 5, so the oldest line
    // kept is "5" and droppedOldest totals 5.
    for (int i = 0; i < 100'005; ++i)
        log.append(printed(i * 0.01, std::to_string(i)));
    EXPECT_EQ(log.size(), 100'000u);
    EXPECT_EQ(log.dropped(), 5u);
    EXPECT_EQ(log[0].text, "5");
    EXPECT_EQ(log[log.size() - 1].text, "100004");
    EXPECT_EQ(log.keptNote().toStdString(), "showing the last 100,000 lines (5 older ones dropped)");
    EXPECT_EQ(heard.appended, 100'005);
    EXPECT_EQ(heard.dropped, 5u);

    // A clear also resets the dropped count, so the note falls back to the short form.
    log.clear();
    EXPECT_EQ(heard.cleared, 1);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_EQ(log.dropped(), 0u);
    EXPECT_EQ(log.savedText(), "");
    log.append(printed(1, "7"));
    EXPECT_EQ(log.keptNote().toStdString(), "1 lines (up to 100,000 kept)");
    EXPECT_EQ(log[0].text, "7");

    // Five entries into a bound of 3 keep only c, d and e.
    BoardLog small(3);
    for (const char* text : {"a", "b", "c", "d", "e"})
        small.append(printed(0, text));
    EXPECT_EQ(small.savedText(), "0.000 - c\n0.000 - d\n0.000 - e\n");
}

TEST(BoardLog, FindsNextAndPreviousGoingRoundAndCountsTheMatches)
{
    // The fifth append pushes "dropped 12" out, so index 0 is "12", 1 is "512", 2 is "7" and 3 is
    // the event line.
    BoardLog log(4);
    for (const char* text : {"dropped 12", "12", "512", "7"})
        log.append(printed(0, text));
    log.append(LogEntry{LogKind::Event, 0, {}, "/dev/ttyUSB0: the board is Back"});
    // Kept: 12, 512, 7, the event.

    EXPECT_EQ(log.matchCount("12"), 2u) << "the dropped line is not found";
    EXPECT_EQ(log.matchCount("back"), 1u) << "either case";
    EXPECT_EQ(log.matchCount(""), 0u);
    EXPECT_EQ(log.matchCount("99"), 0u);

    // from is the index of the current match. next and previous return the index to move to, or
    // nullopt when nothing matches, the needle is empty included.
    const struct {
        const char* needle;
        std::optional<std::size_t> from;
        std::optional<std::size_t> next;
        std::optional<std::size_t> previous;
    } cases[] = {
        {"12", std::nullopt, 0, 1},  // from the oldest forwards, from the newest backwards
        {"12", 0, 1, 1},
        {"12", 1, 0, 0},  // round past either end
        {"12", 3, 0, 1},
        {"BOARD", 2, 3, 3},
        {"99", 0, std::nullopt, std::nullopt},
        {"", 0, std::nullopt, std::nullopt},
        {"7", 99, 2, 2},  // a position no longer kept counts as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.needle) + " from " + (c.from ? std::to_string(*c.from) : "none"));
        EXPECT_EQ(log.next(c.needle, c.from), c.next);
        EXPECT_EQ(log.previous(c.needle, c.from), c.previous);
    }
}

// A search box asks again each time lines come: the count follows the lines
// kept, those that came and those that went, as a count afresh would.
TEST(BoardLog, CountsTheMatchesAgainAsLinesComeAndGo)
{
    // With room for 3, each append beyond that drops the oldest line, and matchCount must follow
    // both the line added and the line lost.
    BoardLog log(3);
    log.append(printed(0, "12"));
    EXPECT_EQ(log.matchCount("12"), 1u);
    log.append(printed(0, "7"));
    log.append(printed(0, "112"));
    EXPECT_EQ(log.matchCount("12"), 2u);
    log.append(printed(0, "5"));  // "12" goes
    EXPECT_EQ(log.matchCount("12"), 1u);
    log.append(printed(0, "7"));
    log.append(printed(0, "7"));  // "112" goes too
    EXPECT_EQ(log.matchCount("7"), 2u);
    EXPECT_EQ(log.matchCount("12"), 0u);
    log.clear();
    log.append(printed(0, "12"));
    EXPECT_EQ(log.matchCount("12"), 1u) << "a clear starts the count again";
}

TEST(BoardLog, SavesOneLineAnEntryTimeFirstWithADotInEveryLanguage)
{
    // A fixed +01:00 offset, so the saved ISO times don't depend on the machine's zone.
    const QTimeZone berlin(3600);
    const QDateTime morning(QDate(2026, 12, 13), QTime(9, 30, 1, 234), berlin);
    BoardLog log;
    log.append(LogEntry{LogKind::Printed, 0.0004, morning, "123"});
    log.append(LogEntry{LogKind::Typed, 1.5, morning.addMSecs(1500), "42"});
    log.append(LogEntry{LogKind::Event, 61.0009, morning.addSecs(61), "/dev/ttyUSB0: the board is gone"});
    // Control characters are written as \xNN, so one entry stays on one saved line, and seconds
    // are rounded to three decimals (61.0009 gives 61.001).
    log.append(LogEntry{LogKind::Printed, 3723.25, morning.addSecs(3723), "1\r2\n3\x1b"});
    const std::string expected =
        "0.000 2026-12-13T09:30:01.234+01:00 123\n"
        "1.500 2026-12-13T09:30:02.734+01:00 > 42\n"
        "61.001 2026-12-13T09:31:02.234+01:00 -- /dev/ttyUSB0: the board is gone\n"
        "3723.250 2026-12-13T10:32:04.234+01:00 1\\x0D2\\x0A3\\x1B\n";

    const test::TempDir folder;
    const std::filesystem::path file = folder.path() / "board log.txt";
    {
        // The comma language is active only within this scope. Both the text and the file written
        // here must still use a dot.
        const test::CommaLanguage german;
        EXPECT_EQ(log.savedText(), expected);
        ASSERT_TRUE(log.save(file));
    }
    const FileResult<std::string> saved = readWholeFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.value(), expected);

    // Into a folder that is not there: refused, with the reason.
    log.clear();
    // The save fails because the folder is missing and reports NotFound. The next save then
    // overwrites the earlier file with the cleared log's empty text.
    const FileResult<void> failed = log.save(folder.path() / "missing" / "log.txt");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, FileErrorKind::NotFound);
    ASSERT_TRUE(log.save(file));
    EXPECT_EQ(readWholeFile(file).value(), "") << "a cleared log saves as nothing";
}

}  // namespace
