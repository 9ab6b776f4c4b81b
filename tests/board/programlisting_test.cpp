// The listing against what a download sends: the same code words at the
// same addresses, and a flag wherever the board would not do what the
// program seems to say.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "board/programlisting.h"
#include "common/hextext.h"
#include "files/programfile.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;

namespace {

// Fourteen blanks, the indent of label and remark lines in the listing.
const std::string kIndent(14, ' ');

// Only the flags of a line's notes, in order, so lines can be compared without their wording.
std::vector<ListingFlag> flagsOf(const ListedLine& line)
{
    std::vector<ListingFlag> flags;
    for (const ListingNote& note : line.notes)
        flags.push_back(note.flag);
    return flags;
}

// The code words the listing says are sent, in address order.
std::vector<int> listedCodeWords(const std::vector<ListedLine>& listing)
{
    // The code words of the lines that have an address, in listing order, checked on the way to
    // run 0, 1, 2 without a gap.
    std::vector<int> codes;
    for (const ListedLine& line : listing) {
        if (!line.address)
            continue;
        // Each address must equal the number of words gathered so far; a skipped or repeated
        // address fails here, naming its line.
        EXPECT_EQ(*line.address, static_cast<long long>(codes.size())) << "line " << line.number;
        // A line with an address but no code adds -1, so it cannot match a real code word in the
        // download plan.
        codes.push_back(line.code.value_or(-1));
    }
    return codes;
}

}  // namespace

// Lines are numbered from 1. Only instructions get an address and a code. The text drops the code,
// the indent and the trailing blank: "0x4200  Print A " is listed as "Print A".
TEST(ProgramListing, EachLineWithItsAddressCodeAndText)
{
    const std::vector<ListedLine> listing = programListing(editorWith(
        {kIndent + "REM Count up", "0x0100  A = 0", kIndent + "L1:", "0x4200  Print A ", "0x2001  Goto L1:"}));
    // The size is asserted first, so indexing `expected` by the listing's indices stays in bounds.
    ASSERT_EQ(listing.size(), 5u);
    struct Expected {
        ListedKind kind;
        std::optional<long long> address;
        std::optional<int> code;
        const char* text;
    };
    const Expected expected[] = {
        {ListedKind::Remark, std::nullopt, std::nullopt, "REM Count up"},
        {ListedKind::Instruction, 0, 0x0100, "A = 0"},
        {ListedKind::Label, std::nullopt, std::nullopt, "L1:"},
        {ListedKind::Instruction, 1, 0x4200, "Print A"},
        {ListedKind::Instruction, 2, 0x2001, "Goto L1:"},
    };
    for (std::size_t i = 0; i < listing.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listing[i].number, i + 1);
        EXPECT_EQ(listing[i].kind, expected[i].kind);
        EXPECT_EQ(listing[i].address, expected[i].address);
        EXPECT_EQ(listing[i].code, expected[i].code);
        EXPECT_EQ(listing[i].text, expected[i].text);
        EXPECT_TRUE(listing[i].notes.empty());
    }
}

TEST(ProgramListing, FlagsWhatTheBoardWouldNotDoAsWritten)
{
    Lines lines{"0x2003  Goto L3:", "0x0000  A = ?", "0123456 stray"};
    lines.insert(lines.end(), 300, "0x4A00  Nop ");
    lines.push_back(kIndent + "L1:");
    lines.push_back("0x2000  Goto L1:");
    const std::vector<ListedLine> listing = programListing(editorWith(lines));

    EXPECT_EQ(flagsOf(listing[0]), std::vector{ListingFlag::UndefinedLabel});
    EXPECT_EQ(listing[0].code, 0x2000);  // to address 0
    EXPECT_EQ(flagsOf(listing[1]), std::vector{ListingFlag::CodeNotSent});
    EXPECT_EQ(listing[1].address, std::nullopt);
    EXPECT_EQ(flagsOf(listing[2]), std::vector{ListingFlag::StrayCode});
    EXPECT_EQ(listing[2].address, 1);
    EXPECT_EQ(listing[2].code, 0x2345);
    // Index 256 is the 254th Nop: indices 3 to 302 hold addresses 2 to 301, so this one is address
    // 255 and carries no note.
    EXPECT_TRUE(listing[256].notes.empty());  // address 255, the last one byte names
    EXPECT_EQ(listing[256].address, 255);
    // Index 257 is address 256, the first that one byte cannot name.
    EXPECT_EQ(flagsOf(listing[257]), std::vector{ListingFlag::BeyondAddresses});
    const ListedLine& jump = listing.back();
    // The Goto is at address 302 and jumps to L1:, which also lies at 302. It is flagged both for
    // the far jump and for its own address, with the far jump's note first.
    EXPECT_EQ(flagsOf(jump), (std::vector{ListingFlag::FarJump, ListingFlag::BeyondAddresses}));
    EXPECT_EQ(jump.notes.front().text, "jump beyond 255: L1: lies at address 302; the program cannot be sent");
    // Flags and kinds also have names in lower camel case.
    EXPECT_EQ(flagName(ListingFlag::FarJump), "farJump");
    EXPECT_EQ(kindName(ListedKind::Label), "label");
}

// Edge cases come first: an empty program, a remark alone, and short or malformed code lines with
// a line of blanks. Then come every example program and 600 instructions, more than the board's
// addresses. The listing's sent words must equal the plan's in each.
TEST(ProgramListing, SendsWhatTheDownloadSends)
{
    std::vector<Lines> programs{{}, {kIndent + "REM only"}, {"0x0101", "0bc", "0zz", "         ", "0x12"}};
    // `value()` throws if an example cannot be read, which fails the test rather than skipping the
    // file.
    for (const auto& entry : std::filesystem::directory_iterator(NUBRIC_EXAMPLES_DIR))
        if (entry.path().extension() == ".nubr")
            programs.push_back(readProgram(entry.path()).value());
    // Code words 0x0100 to 0x0357, all distinct, so a word out of place would show as a mismatch.
    Lines longer;
    for (int i = 0; i < 600; ++i)
        longer.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    programs.push_back(longer);

    for (const Lines& lines : programs) {
        SCOPED_TRACE(lines.size());
        const Editor editor = editorWith(lines);
        EXPECT_EQ(listedCodeWords(programListing(editor)), planDownload(Destination::Run, editor).codeWords);
    }
}

namespace {

// A program of labels at other places, opened before: nothing of it may
// reach the code words of the program opened after it.
const Lines kOtherProgram = [] {
    Lines lines;
    for (int label = 0; label <= 12; ++label) {
        lines.insert(lines.end(), 3, "0x4A00  Nop ");
        lines.push_back(kIndent + "L" + std::to_string(label) + ":");
    }
    return lines;
}();

// Ways of coming to a program in the window: each ends with the editor
// holding exactly its lines, after edits that defined labels elsewhere.
struct Route {
    const char* name;
    void (*take)(Editor& editor, const Lines& program);
};

// Puts the text into the box the command reads and clicks the command, returning the boxes as they
// were clicked.
BoxTexts clicked(Editor& editor, Op op, const char* text)
{
    const Command& pressed = command(op);
    BoxTexts boxes;
    boxes.set(pressed.box, text);
    editor.click(pressed, boxes);
    return boxes;
}

// Each route must end with the same lines in the editor; the test then checks that the code words
// do not depend on how they got there.
const Route kRoutes[] = {
    {"opened", [](Editor& editor, const Lines& program) {
         BoxTexts boxes;
         editor.load(program, boxes);
     }},
    {"opened over another program", [](Editor& editor, const Lines& program) {
         BoxTexts boxes;
         editor.load(kOtherProgram, boxes);
         editor.load(program, boxes);
     }},
    {"New, then every line stored", [](Editor& editor, const Lines& program) {
         BoxTexts boxes;
         editor.load(kOtherProgram, boxes);
         editor.newProgram(boxes);
         for (const std::string& line : program)
             editor.storeLine(line);
     }},
    {"labels made above it and deleted", [](Editor& editor, const Lines& program) {
         BoxTexts boxes;
         editor.load(program, boxes);
         // Label L and jumps at the top, then each of those lines deleted.
         for (const char* label : {"0", "3", "9", "11"}) {
             editor.select(0);
             editor.insert();
             clicked(editor, Op::Label, label);
             editor.select(0);
             editor.insert();
             clicked(editor, Op::Nop, "");
         }
         for (int deleted = 0; deleted < 8; ++deleted) {
             editor.select(0);
             editor.deleteLine();
         }
     }},
    {"edits undone", [](Editor& editor, const Lines& program) {
         BoxTexts boxes;
         editor.load(program, boxes);
         const std::size_t steps = editor.history().undoCount();
         clicked(editor, Op::Label, "0");
         clicked(editor, Op::Nop, "");
         clicked(editor, Op::Goto, "1");
         editor.newProgram(boxes);
         editor.load(kOtherProgram, boxes);
         clicked(editor, Op::Label, "20");
         // Undo steps back until the history is as long as it was after the load.
         while (editor.history().undoCount() > steps)
             editor.undo(boxes);
         editor.redo(boxes);
         editor.undo(boxes);
     }},
};

// A program built by clicks, as a user builds one.
Lines builtByClicks(void (*build)(Editor&))
{
    Editor editor;
    BoxTexts boxes;
    editor.newProgram(boxes);
    build(editor);
    return editor.list().lines();
}

}  // namespace

// Each program goes through each route. The listing of the editor is then compared, line by line,
// with the listing of the file the window would save and read back. Code words, addresses, kinds,
// flags and the download's words must all agree.
TEST(ProgramListing, OneProgramGivesTheSameCodeWordsWhateverRouteMadeIt)
{
    std::vector<std::pair<std::string, Lines>> programs;
    for (const auto& entry : std::filesystem::directory_iterator(NUBRIC_EXAMPLES_DIR))
        if (entry.path().extension() == ".nubr")
            programs.emplace_back(entry.path().filename().string(), readProgram(entry.path()).value());
    programs.emplace_back("a label deleted", builtByClicks([](Editor& editor) {
        clicked(editor, Op::Label, "0");   // L1
        clicked(editor, Op::Nop, "");
        clicked(editor, Op::Label, "1");   // L2
        clicked(editor, Op::Nop, "");
        clicked(editor, Op::Goto, "2");
        clicked(editor, Op::Goto, "1");
        // Index 2 is the second label line, so after the deletion Goto L2: jumps to a label no
        // line defines.
        editor.select(2);
        editor.deleteLine();  // L2
    }));
    // Five Nops and then a label at index 5, which is then deleted. The Gosub is left naming a
    // two-digit label that no longer exists.
    programs.emplace_back("a two-digit label deleted", builtByClicks([](Editor& editor) {
        for (int i = 0; i < 5; ++i)
            clicked(editor, Op::Nop, "");
        clicked(editor, Op::Label, "11");  // L12
        clicked(editor, Op::Gosub, "12");
        editor.select(5);
        editor.deleteLine();
    }));
    // The same label three times, with both an unconditional and a conditional jump to it.
    programs.emplace_back("duplicated labels",
                          Lines{kIndent + "L2:", "0x4A00  Nop ", kIndent + "L2:", "0x4A00  Nop ", kIndent + "L2:",
                                "0x2000  Goto L2:", "0x2400  If A<B Goto L2:"});
    // The remarks read "back to L1:" and "CALLS": remark text that looks like a label or a keyword
    // must not define a label for the Gotos after it.
    programs.emplace_back("remark-like labels", builtByClicks([](Editor& editor) {
        clicked(editor, Op::Nop, "");
        clicked(editor, Op::Remark, "back to L1:");
        clicked(editor, Op::Nop, "");
        clicked(editor, Op::Remark, "CALLS");
        clicked(editor, Op::Goto, "1");
        clicked(editor, Op::Goto, "0");
    }));
    // As Open reads a file: fourteen blanks before every item that does not begin with "0".
    const Lines opened = programFileLines("0x4A00  Nop \r\nback to L1:\r\n0x4A00  Nop \r\n   x L2:\r\nREM CALLS\r\n"
                                          "0x2000  Goto L1:\r\n0x2100  Gosub L2:\r\n0x2000  Goto L0:\r\n  L3:\r\n"
                                          "0x4A00  Nop \r\n0x2000  Goto L3:\r\n");
    // These two asserts check the reading step itself, so a failure later in the loop cannot come
    // from this file text.
    ASSERT_EQ(opened.at(1), kIndent + "back to L1:");
    ASSERT_EQ(opened.at(8), kIndent + "L3:");
    programs.emplace_back("remark-like labels opened", opened);

    for (const auto& [name, program] : programs) {
        for (const Route& route : kRoutes) {
            SCOPED_TRACE(name + ", " + route.name);
            Editor editor;
            route.take(editor, program);
            // As `nubric list` shows the file the window saves.
            const Lines saved = programFileLines(programFileText(editor.list().lines()));
            const std::vector<ListedLine> fromFile = programListing(editorWith(saved));
            const std::vector<ListedLine> shown = programListing(editor);
            ASSERT_EQ(shown.size(), fromFile.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + editor.list().line(i));
                EXPECT_EQ(shown[i].code, fromFile[i].code);
                // The raw lines must give the same `lineCode` before and after the round trip, not
                // just the same listing.
                EXPECT_EQ(lineCode(editor.list().line(i)), lineCode(saved[i]));
                EXPECT_EQ(shown[i].address, fromFile[i].address);
                EXPECT_EQ(shown[i].kind, fromFile[i].kind);
                EXPECT_EQ(flagsOf(shown[i]), flagsOf(fromFile[i]));
            }
            // The comparison ends with the download's code words, the words the board would
            // actually get.
            EXPECT_EQ(planDownload(Destination::Run, editor).codeWords,
                      planDownload(Destination::Run, editorWith(saved)).codeWords);
        }
    }
}

// In a file, "back to L1:" is a remark, so Goto L1: is flagged. "  L2:" is a label, so Goto L2: is
// not.
TEST(ProgramListing, AJumpToALabelNoLineDefinesIsFlaggedAndWarnedOfInTheSameWords)
{
    // A remark that ends like a label line is a remark, in a file as in the window.
    const std::vector<ListedLine> fromFile = programListing(
        editorWith(programFileLines("back to L1:\r\n  L2:\r\n0x2000  Goto L1:\r\n0x2000  Goto L2:\r\n")));
    EXPECT_EQ(fromFile[0].kind, ListedKind::Remark);
    EXPECT_EQ(fromFile[1].kind, ListedKind::Label);
    EXPECT_EQ(flagsOf(fromFile[2]), std::vector{ListingFlag::UndefinedLabel});
    EXPECT_TRUE(fromFile[3].notes.empty());

    Lines lines{kIndent + "L1:", "0x2000  Goto L1:", kIndent + "REM back to L2:", "0x2000  Goto L2:",
                "0x2100  Gosub L95:"};
    const std::vector<ListedLine> listing = programListing(editorWith(lines));
    EXPECT_TRUE(listing[1].notes.empty());
    ASSERT_EQ(flagsOf(listing[3]), std::vector{ListingFlag::UndefinedLabel});
    EXPECT_EQ(listing[3].notes[0].text, "jumps to L2:, which no line defines: it goes to address 0");
    // `undefinedLabelText` gives exactly a note's words, so the note and the warning cannot drift
    // apart.
    EXPECT_EQ(listing[3].notes[0].text, undefinedLabelText(2));
    EXPECT_EQ(flagsOf(listing[4]), std::vector{ListingFlag::UndefinedLabel});
    // The warning joins each flagged line's sentence with "; " and ends with a full stop.
    EXPECT_EQ(undefinedLabelWarning(listing),
              "Line 4 jumps to L2:, which no line defines: it goes to address 0; line 5 jumps to L95:, which no "
              "line defines: it goes to address 0.");

    // Six more undefined jumps make eight flagged lines. The warning spells out the first four and
    // sums up the other four as "4 more lines".
    lines.insert(lines.end(), 6, "0x2200  If A=B Goto L7:");
    EXPECT_EQ(undefinedLabelWarning(programListing(editorWith(lines))),
              "Line 4 jumps to L2:, which no line defines: it goes to address 0; line 5 jumps to L95:, which no "
              "line defines: it goes to address 0; line 6 jumps to L7:, which no line defines: it goes to address 0; "
              "line 7 jumps to L7:, which no line defines: it goes to address 0; and 4 more lines, marked in the "
              "program list.");
    // A program whose jumps all find their labels gets no warning at all.
    EXPECT_EQ(undefinedLabelWarning(programListing(editorWith({kIndent + "L1:", "0x2000  Goto L1:"}))),
              std::nullopt);
}
