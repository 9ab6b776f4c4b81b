/*
 * Tests the point CSV format three ways: pointCsvText renders a PointHistory as text,
 * savePointsCsv writes it to a file, and CsvRecorder writes a header on start and then appends one
 * line per record call. The fixtures hold the exact expected bytes for one set of points, first
 * plain and then with a series column. One test switches the C, C++ and Qt number formats to a
 * decimal comma and restores them at its end. Others use a file size limit to act as a full disk
 * and check that the file keeps only whole lines.
 */
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include <QLocale>

#include <unistd.h>

#include <gtest/gtest.h>

#include "files/csvrecorder.h"
#include "files/pointcsv.h"
#include "files/wholefile.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

// Times are written with three decimals and values with no trailing zeros, so the 61.0009 of
// fixturePoints appears as 61.001.
const char kFixture[] =
    "time_s,value\n"
    "0.000,0\n"
    "0.010,7\n"
    "0.125,255\n"
    "2.500,1234567\n"
    "61.001,0.5\n"
    "3600.000,1000000\n";

PointHistory fixturePoints()
{
    PointHistory points(1000);
    for (const Point& p : {Point{0, 0}, Point{0.01, 7}, Point{0.125, 255}, Point{2.5, 1234567},
                           Point{61.0009, 0.5}, Point{3600, 1e6}})
        points.append(p);
    return points;
}

// A decimal comma, as in German or French, for streams and for Qt.
struct CommaNumbers : std::numpunct<char> {
    // Besides the comma, the grouping "\3" with '.' would stream 1234567 as 1.234.567, so the
    // export must also avoid grouping.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// German, with its decimal comma, for the C library too: installed, or made
// into folder with localedef where its sources are at hand.
bool useACommaLocale(const fs::path& folder)
{
    // Installed German or French locales come first, under both common spellings of UTF-8.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name) != nullptr)
            return true;
    const std::string made = (folder / "de_DE.UTF-8").string();
    // localedef compiles de_DE into the test's folder with its output silenced; false means no
    // comma locale can be had here.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    ::setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

std::string read(const fs::path& path)
{
    // A failed read counts as a test failure but still returns an empty string, so the caller's
    // comparison runs and shows the difference.
    FileResult<std::string> bytes = readWholeFile(path);
    EXPECT_TRUE(bytes) << bytes.error().detail;
    return bytes ? bytes.value() : std::string();
}

// Two values in turn, each line saying whose it is.
const char kSeriesFixture[] =
    "time_s,series,value\n"
    "0.000,1,0\n"
    "0.010,2,7\n"
    "0.125,1,255\n"
    "2.500,2,1234567\n"
    "61.001,1,0.5\n"
    "3600.000,8,1000000\n";

// These are the same points with series 0, 1, 0, 1, 0, 7, which kSeriesFixture writes one-based as
// 1, 2, 1, 2, 1, 8.
PointHistory seriesFixturePoints()
{
    PointHistory points(1000);
    const std::uint8_t series[] = {0, 1, 0, 1, 0, 7};
    const PointHistory plain = fixturePoints();
    for (std::size_t i = 0; i < plain.size(); ++i) {
        Point p = plain[i];
        p.series = series[i];
        points.append(p);
    }
    return points;
}

class PointCsvTest : public ::testing::Test {
protected:
    test::TempDir m_dir;
};

}  // namespace

TEST_F(PointCsvTest, ExportIsByteExactWhateverTheLanguage)
{
    const PointHistory points = fixturePoints();
    EXPECT_EQ(pointCsvText(points), kFixture);

    // std::locale::global returns the previous global locale, kept here to be put back at the end
    // of the test.
    const std::locale oldGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool commaC = useACommaLocale(m_dir.path());
    // snprintf is checked only when a C locale with a comma was set, to confirm that the C library
    // really writes commas now.
    if (commaC) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        EXPECT_STREQ(buffer, "0,5");  // the language is in force
    }
    std::ostringstream stream;
    stream << 0.5;
    EXPECT_EQ(stream.str(), "0,5");

    // The export must match byte for byte even though every number format in the process now uses
    // a comma.
    EXPECT_EQ(pointCsvText(points), kFixture);
    const fs::path file = m_dir.path() / "points.csv";
    ASSERT_TRUE(savePointsCsv(file, points));
    EXPECT_EQ(read(file), kFixture);
    const fs::path several = m_dir.path() / "series.csv";
    ASSERT_TRUE(savePointsCsv(several, seriesFixturePoints(), 8));
    EXPECT_EQ(read(several), kSeriesFixture);

    // Global state is reset before the last check so that later tests run under the C locale
    // again.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    QLocale::setDefault(QLocale::c());
    std::locale::global(oldGlobal);
    if (!commaC)
        std::cout << "[ NOTE ] no C library language with a decimal comma is installed\n";

    EXPECT_EQ(pointCsvText(PointHistory(1000)), "time_s,value\n");
}

TEST_F(PointCsvTest, OneSeriesWritesNoSeriesColumnSeveralWriteTheirNumbers)
{
    // With one value the file is as it always was, whatever the points hold.
    EXPECT_EQ(pointCsvText(fixturePoints(), 1), kFixture);
    // For each count tried, the series column is written, and an empty history gives only its
    // header.
    for (const int count : {2, 3, 8}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(pointCsvText(seriesFixturePoints(), count), kSeriesFixture);
        EXPECT_EQ(pointCsvText(PointHistory(1000), count), "time_s,series,value\n");
    }

    const fs::path file = m_dir.path() / "live.csv";
    CsvRecorder recorder;
    // A count of 2 puts the series header into the file at start, before any point is recorded.
    ASSERT_TRUE(recorder.start(file, 2));
    EXPECT_EQ(read(file), "time_s,series,value\n");
    // The last fields, 0 and 1, are written as series 1 and 2.
    ASSERT_TRUE(recorder.record({0.01, 7, 0, 0}));
    ASSERT_TRUE(recorder.record({0.02, 8, 0, 1}));
    EXPECT_EQ(read(file), "time_s,series,value\n0.010,1,7\n0.020,2,8\n");
    // A new recording of one value starts with the plain header again.
    ASSERT_TRUE(recorder.start(file));
    ASSERT_TRUE(recorder.record({0.03, 9, 0, 0}));
    EXPECT_EQ(read(file), "time_s,value\n0.030,9\n");
}

TEST_F(PointCsvTest, ASaveThatCannotBeMadeSaysWhy)
{
    const FileResult<void> saved = savePointsCsv(m_dir.path() / "no" / "points.csv", fixturePoints());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind, FileErrorKind::NotFound);
}

TEST_F(PointCsvTest, RecordingAppendsEachPointAtOnce)
{
    // The older content is dropped: after start the file holds only the new header.
    const fs::path file = m_dir.write("live.csv", "an older recording\n");
    CsvRecorder recorder;
    EXPECT_FALSE(recorder.recording());
    ASSERT_TRUE(recorder.start(file));
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(read(file), "time_s,value\n");

    // Read by another handle while the recorder still holds the file: nothing waits in a buffer.
    ASSERT_TRUE(recorder.record({0.01, 7}));
    EXPECT_EQ(read(file), "time_s,value\n0.010,7\n");
    ASSERT_TRUE(recorder.record({0.125, 255}));
    EXPECT_EQ(read(file), "time_s,value\n0.010,7\n0.125,255\n");
    EXPECT_EQ(recorder.recorded(), 2u);

    recorder.stop();
    EXPECT_FALSE(recorder.recording());
    // Once stopped, record fails and leaves the file as it was.
    EXPECT_FALSE(recorder.record({1, 1}));
    EXPECT_EQ(read(file), "time_s,value\n0.010,7\n0.125,255\n");
}

TEST_F(PointCsvTest, RecordingSaysWhatIsWrong)
{
    CsvRecorder recorder;
    FileResult<void> started = recorder.start(m_dir.path() / "no" / "such" / "folder.csv");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind, FileErrorKind::NotFound);
    started = recorder.start(m_dir.path());
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind, FileErrorKind::IsFolder);
    EXPECT_FALSE(recorder.recording());

    // A recording starts a file as every save does: a device is never made one.
    started = recorder.start("/dev/full");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind, FileErrorKind::NotRegularFile);
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(fs::is_character_file("/dev/full"));

    // An old recording stays whole when the new one cannot even start.
    const fs::path old = m_dir.write("old.csv", "time_s,value\n1.000,1\n");
    {
        // Four bytes cannot hold the 13-byte header, so start fails before the old recording is
        // touched.
        const test::FileSizeLimit full(4);
        started = recorder.start(old);
    }
    ASSERT_FALSE(started);
    EXPECT_EQ(read(old), "time_s,value\n1.000,1\n");

}

TEST_F(PointCsvTest, NumbersAndTimesAreWrittenInPlainDecimal)
{
    struct Case {
        Point point;
        const char* line;
    };
    // Very large and very small values are written in full with no exponent, and -0 keeps its
    // sign.
    const Case cases[] = {
        {{1e6, 1e6}, "1000000.000,1000000\n"},
        {{0.5, 1e21}, "0.500,1000000000000000000000\n"},
        {{0, -2.5e-7}, "0.000,-0.00000025\n"},
        {{12.34, 123.456}, "12.340,123.456\n"},
        {{0, -0.0}, "0.000,-0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(pointCsvLine(c.point), c.line);
        // Parsing the written value back gives the same double, so no precision is lost.
        EXPECT_EQ(std::stod(pointCsvLine(c.point).substr(pointCsvLine(c.point).find(',') + 1)), c.point.value);
    }
}

TEST_F(PointCsvTest, OnAFullDiskALineIsRecordedWholeOrNotAtAll)
{
    // The disk fills up in the middle of a line, or just at its end: the
    // file ends with the last whole line either way, and the recording stops.
    const std::string header = "time_s,value\n";
    // The line is 14 bytes and the header 13, so the rooms are 20, 28, 40 and 41 bytes, which hold
    // 0, 1, 1 and 2 whole lines.
    const std::string line = "0.010,1234567\n";
    struct Case {
        const char* name;
        std::size_t room;  // bytes the file may hold
        int whole;         // lines that fit
    };
    const Case cases[] = {
        {"room for half a line", header.size() + line.size() / 2, 0},
        {"room for one line and a digit", header.size() + line.size() + 1, 1},
        {"room for two lines but their line break", header.size() + 2 * line.size() - 1, 1},
        {"room for exactly two lines", header.size() + 2 * line.size(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = m_dir.path() / "live.csv";
        CsvRecorder recorder;
        ASSERT_TRUE(recorder.start(file));
        FileResult<void> written;
        int recorded = 0;
        {
            const test::FileSizeLimit full(c.room);
            // Recording stops at the first failed write or after ten lines; every room here is too
            // small for ten, so a write always fails.
            for (; recorded < 10 && (written = recorder.record({0.01, 1234567})); ++recorded) {
            }
        }
        ASSERT_FALSE(written);
        EXPECT_FALSE(written.error().detail.empty());
        EXPECT_FALSE(recorder.recording());
        EXPECT_EQ(recorded, c.whole);
        EXPECT_EQ(recorder.recorded(), static_cast<std::uint64_t>(c.whole));
        std::string expected = header;
        for (int i = 0; i < c.whole; ++i)
            expected += line;
        // Whatever the room, the file ends with the last whole line and nothing of the line that
        // did not fit.
        EXPECT_EQ(read(file), expected);
    }
}
