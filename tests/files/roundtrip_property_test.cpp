// Random clicks on every button, then Save and Open: the program comes back
// line for line and the board receives the same code words from it.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "doubles/sessiondownload.h"
#include "editor/editor.h"
#include "files/programfile.h"
#include "support/downloadstream.h"
#include "support/editing.h"
#include "support/pseudoterminal.h"
#include "support/reopened.h"
#include "support/tempdir.h"

using namespace nubric;
using Lines = std::vector<std::string>;

namespace {

constexpr std::uint32_t kSeeds = 200;
constexpr std::uint32_t kMostSteps = 60;

// Box texts a user may leave in a box, the odd ones included.
const std::vector<std::string> kBoxTexts = {
    "", "0", "1", "7", "255", "256", "999", "-1", "1.5", "2.5", " 12", "0x1F", "FF", "a",
    "1010", "100000001", "2000", "12G", "1 F", "&H1F", "1,2", ",", "\xB5", "\xB5s = 3", "  ",
    "7  ", "L3:", "\"quoted\"", "1099", "90", "91", "wait, then blink",
};
constexpr std::string_view kTypedChars = " ,.-+:\"0123456789ABFHLabx\xB5";

class Clicks {
public:
    explicit Clicks(std::uint32_t seed) : m_random(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(m_random() % n); }

    std::string anyText()
    {
        if (below(2) == 0)
            return kBoxTexts[below(static_cast<std::uint32_t>(kBoxTexts.size()))];
        std::string text;
        for (std::uint32_t n = below(11); n > 0; --n)
            text += kTypedChars[below(static_cast<std::uint32_t>(kTypedChars.size()))];
        return text;
    }

    // Label numbers mostly near the labels made so far, sometimes anything.
    std::string labelText()
    {
        return below(4) == 0 ? anyText() : std::to_string(below(12));
    }

private:
    std::mt19937 m_random;
};

// A box text for the failure message, bytes above ASCII as \xNN.
std::string inQuotes(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte / 16];
            out += kHex[byte % 16];
        }
    }
    return out + "'";
}

// Clicks a random sequence of buttons into the editor, typing into the boxes
// now and then as a user does; returns what was done.
std::string clickAround(Editor& editor, Clicks& clicks)
{
    BoxTexts boxes;
    std::string done;
    const auto table = commandTable();
    for (std::uint32_t step = clicks.below(kMostSteps) + 1; step > 0; --step) {
        const std::uint32_t what = clicks.below(100);
        if (what < 62) {
            // Mostly instructions; the label and remark buttons now and then.
            const Command& clicked = what < 45 ? table[clicks.below(56)]
                : what < 55                    ? command(Op::Label)
                                               : command(Op::Remark);
            const bool labelBox = clicked.box == Box::Labels || clicked.box == Box::Branches;
            if (clicked.box != Box::None && clicks.below(3) == 0)
                boxes.set(clicked.box, labelBox ? clicks.labelText() : clicks.anyText());
            done += "op " + std::to_string(static_cast<int>(clicked.op));
            if (clicked.box != Box::None)
                done += " box " + std::to_string(static_cast<int>(clicked.box)) + "="
                    + inQuotes(boxes[clicked.box]);
            editor.click(clicked, boxes);
        } else if (what < 78) {
            const auto index = clicks.below(static_cast<std::uint32_t>(editor.list().count()) + 1);
            done += "select " + std::to_string(index);
            editor.select(index);
        } else if (what < 86) {
            done += "Insert";
            editor.insert();
        } else if (what < 96) {
            done += "Delete";
            editor.deleteLine();
        } else {
            done += "New";
            editor.newProgram(boxes);
        }
        done += "\n";
    }
    return done;
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    std::string sentBy(const Editor& editor)
    {
        return downloadThroughSession(Destination::Run, editor, settings).stream;
    }

    // The numbers of a stream the board can read: the count, then the code words.
    std::vector<long long> numbersOf(const std::string& stream)
    {
        const std::optional<test::DownloadStream> read = test::readDownloadStream(stream);
        EXPECT_TRUE(read && (stream.empty() || read->letter == 'p')) << stream;
        return read ? read->numbers : std::vector<long long>();
    }

    test::TempDir dir;
    std::filesystem::path settings = dir.write("Nubric.ini", "3\r\n");
    std::filesystem::path file = dir.path() / "Test1.nubr";
};

}  // namespace

TEST_F(RoundTrip, SavedProgramsOpenAsTheyWereAndSendTheSameCodeWords)
{
    std::uint32_t compared = 0;
    for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Clicks clicks(seed);
        Editor editor;
        const std::string done = clickAround(editor, clicks);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", clicks:\n" + done);

        const FileResult<void> saved = saveProgram(file, editor.list().lines());
        ASSERT_TRUE(saved) << saved.error().detail;
        FileResult<Lines> read = readProgram(file);
        ASSERT_TRUE(read) << read.error().detail;
        const Editor reopened = test::editorWith(std::move(read).value());

        const test::Reopened expected = test::reopened(editor.list().lines());
        ASSERT_EQ(reopened.list().lines(), expected.lines);

        const std::string before = sentBy(editor);
        const std::string after = sentBy(reopened);
        const std::vector<long long> a = numbersOf(before);
        if (a.size() <= 1) {
            // No code word: "p 0" goes out for a list of two lines or more and
            // nothing for a shorter one, and Open drops the lines without a code.
            EXPECT_TRUE(before.empty() || before == "p 0") << before;
            EXPECT_TRUE(after.empty() || after == "p 0") << after;
            continue;
        }
        // The lines alone make the code words: none remembers a label gone.
        EXPECT_EQ(after, before);
        ++compared;
    }
    // The sequences must often give programs whose streams can be compared whole.
    EXPECT_GT(compared, kSeeds / 2);
}
