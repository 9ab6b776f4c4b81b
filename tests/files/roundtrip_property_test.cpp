// Random clicks on every button, then Save and Open: the program comes back
// line for line and the board receives the same code words from it.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "files/programfile.h"
#include "link/download.h"
#include "link/recordingserialport.h"
#include "link/stringtextbox.h"
#include "link/terminal.h"
#include "support/labelrule.h"
#include "support/tempdir.h"

using namespace nubric;
using Lines = std::vector<std::string>;
using nubric::test::labelDefinedBy;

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

// The window's boxes as a user leaves them, Text1 to Text7 at their start texts.
struct Boxes {
    std::array<std::string, 8> text{"", "1", "255", "1", "100", "0", "1", "Name"};
    std::string& operator[](Box box) { return text[static_cast<std::size_t>(box)]; }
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

// Clicks a random sequence of buttons into the editor; returns what was done.
std::string clickAround(Editor& editor, Clicks& clicks)
{
    Boxes boxes;
    std::string done;
    const auto table = commandTable();
    for (std::uint32_t step = clicks.below(kMostSteps) + 1; step > 0; --step) {
        const std::uint32_t what = clicks.below(100);
        if (what < 45) {
            const Command& command = table[clicks.below(56)];
            if (command.box != Box::None && clicks.below(3) == 0)
                boxes[command.box] = command.kind == CommandKind::Jump ? clicks.labelText() : clicks.anyText();
            done += std::string(command.button);
            if (command.box != Box::None)
                done += " " + std::string(boxName(command.box)) + "=" + inQuotes(boxes[command.box]);
            editor.instruction(command, boxes[command.box]);
        } else if (what < 55) {
            if (clicks.below(4) == 0)
                boxes[Box::Text5] = clicks.labelText();
            done += "Label Text5=" + inQuotes(boxes[Box::Text5]);
            if (const auto shown = editor.label(boxes[Box::Text5]))
                boxes[Box::Text5] = boxes[Box::Text6] = *shown;
        } else if (what < 62) {
            if (clicks.below(2) == 0)
                boxes[Box::Text7] = clicks.anyText();
            done += "Rem Text7=" + inQuotes(boxes[Box::Text7]);
            editor.remark(boxes[Box::Text7]);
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
            const LabelBoxes reset = editor.newProgram();
            boxes[Box::Text5] = reset.text5;
            boxes[Box::Text6] = reset.text6;
        }
        done += "\n";
    }
    return done;
}

struct Expected {
    Lines lines;
    bool staleJumps = false;  // jumps to labels the program no longer defines
};

// What Open gives back from a saved program: the "A = " line without its LF CR;
// nothing of a placeholder or of the empty start-up line; and every line else
// as it was, except that a jump to a label no line defines any more addresses
// 00: the editor kept the deleted label's address, a fresh one never saw it.
Expected expectedBack(const Lines& lines)
{
    std::set<std::size_t> defined;
    for (const std::string& line : lines)
        if (const auto label = labelDefinedBy(line))
            defined.insert(static_cast<std::size_t>(*label));

    Expected expected;
    for (std::string line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        if (line.ends_with("\n\r"))
            line.resize(line.size() - 2);
        if (isJumpLine(line)) {
            const auto slot = LabelTable::slot(labelNumber(line));
            if ((!slot || !defined.contains(*slot)) && line.substr(4, 2) != "00") {
                line.replace(4, 2, "00");
                expected.staleJumps = true;
            }
        }
        expected.lines.push_back(std::move(line));
    }
    return expected;
}

// The numbers of a download stream after its letter: the count, then the code words.
std::vector<long> streamNumbers(const std::string& stream)
{
    std::vector<long> numbers;
    if (stream.empty())
        return numbers;
    EXPECT_EQ(stream[0], 'p');
    for (std::size_t i = 1; i < stream.size();) {
        EXPECT_EQ(stream[i], ' ') << stream;
        std::size_t end = i + 1;
        while (end < stream.size() && stream[end] != ' ')
            ++end;
        numbers.push_back(std::stol(stream.substr(i + 1, end - i - 1)));
        i = end;
    }
    return numbers;
}

class RoundTrip : public ::testing::Test {
protected:
    std::string sentBy(const Editor& editor)
    {
        RecordingSerialPort port;
        StringTextBox box;
        Terminal terminal(port, box, settings);
        Download(port, terminal, box, settings).run('p', editor);
        return port.sent();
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

        const SaveResult saved = saveProgram(file, editor.list());
        ASSERT_TRUE(saved.ok) << saved.reason;
        Editor reopened;
        const OpenResult opened = openProgram(file, reopened);
        ASSERT_TRUE(opened.ok) << opened.reason;

        const Expected expected = expectedBack(editor.list().lines());
        ASSERT_EQ(reopened.list().lines(), expected.lines);

        const std::string before = sentBy(editor);
        const std::string after = sentBy(reopened);
        const std::vector<long> a = streamNumbers(before);
        const std::vector<long> b = streamNumbers(after);
        if (a.size() <= 1) {
            // No code word: "p 0" goes out for a list of two lines or more and
            // nothing for a shorter one, and Open drops the lines without a code.
            EXPECT_TRUE(before.empty() || before == "p 0") << before;
            EXPECT_TRUE(after.empty() || after == "p 0") << after;
            continue;
        }
        if (!expected.staleJumps) {
            EXPECT_EQ(after, before);
            ++compared;
            continue;
        }
        // Only jumps to labels gone from the program differ, in their address byte.
        ASSERT_EQ(b.size(), a.size()) << before << "\n" << after;
        EXPECT_EQ(b[0], a[0]);
        for (std::size_t k = 1; k < a.size(); ++k) {
            if (a[k] == b[k])
                continue;
            EXPECT_TRUE(a[k] >> 8 >= 0x20 && a[k] >> 8 <= 0x26 && b[k] == (a[k] & 0xFF00))
                << "code word " << k << ": " << a[k] << " became " << b[k];
        }
    }
    // The sequences must often give programs whose streams can be compared whole.
    EXPECT_GT(compared, kSeeds / 2);
}
