/*
 * Tests the program file layer: how a name becomes a program path, which names count as programs,
 * how file text splits into program lines, Save and Open through an Editor, the error kinds of a
 * failed open or save, and which files a folder listing shows. Each test gets its own temporary
 * folder from the fixture, and file bytes are read back through readWholeFile. The tests check
 * both the exact bytes on disk and the lines an Editor shows after it loads them.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/programfile.h"
#include "files/programfolder.h"
#include "files/wholefile.h"
#include "support/editing.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::click;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Fourteen blanks: in the expected results, a line with no leading code word (a label or a REM)
// starts with this indent, whatever indent it had in the file.
const std::string kIndent(14, ' ');

// A fresh folder per test, removed afterwards.
class ProgramFileTest : public ::testing::Test {
protected:
    // Joins name onto the temporary folder, so a name holding slashes, such as
    // "no/such/folder.nubr", points into subfolders that need not exist.
    fs::path path(const std::string& name) const { return m_dir.path() / name; }

    void write(const std::string& name, const std::string& bytes) const { m_dir.write(name, bytes); }

    // A failed read fails the test without stopping it and returns an empty string, so the checks
    // that follow still run and report.
    std::string read(const std::string& name) const
    {
        FileResult<std::string> bytes = readWholeFile(path(name));
        EXPECT_TRUE(bytes) << bytes.error().detail;
        return bytes ? bytes.value() : std::string();
    }

    test::TempDir m_dir;
    // Refers to m_dir's path, so it depends on m_dir being declared first: members are initialised
    // in declaration order, and swapping the two would bind this to an unconstructed object.
    const fs::path& m_folder = m_dir.path();
};

}  // namespace

// The extension is added unless the name already ends in ".nubr" exactly: "Test1.NUBR" differs
// only in case and still gets ".nubr" appended, and an empty name becomes the bare ".nubr".
TEST(ProgramPath, AppendsTheExtensionUnlessItIsThereExactly)
{
    EXPECT_EQ(programPath("Test1"), "Test1.nubr");
    EXPECT_EQ(programPath("Test1.nubr"), "Test1.nubr");
    EXPECT_EQ(programPath("Test1.NUBR"), "Test1.NUBR.nubr");
    EXPECT_EQ(programPath("/tmp/x"), "/tmp/x.nubr");
    EXPECT_EQ(programPath(""), ".nubr");
}

// A name is refused when its last part is empty, blank, or only the extension (so "folder/" and
// "folder/.nubr" fail); a leading blank, "..", an inner space or a leading dot is still a program
// name.
TEST(ProgramPath, AnEmptyOrBlankNameNamesNoProgram)
{
    for (const char* name : {"", ".nubr", " ", "  \t ", "  .nubr", "folder/", "folder/.nubr", "/"})
        EXPECT_FALSE(namesProgram(name)) << '"' << name << '"';
    for (const char* name : {"Test1", "x.nubr", " x", "folder/x", "..", "a b", ".hidden"})
        EXPECT_TRUE(namesProgram(name)) << '"' << name << '"';
}

TEST(ProgramFileLines, TakesEachTextLineWhole)
{
    struct Case {
        const char* name;
        std::string text;
        Lines lines;
    };
    // CR LF, a lone LF and a lone CR each end a line. The "\n\r\r\n" ending that Save writes after
    // an "A =" line yields one line. Blank-only and empty lines vanish. A line with no leading
    // code word is re-indented to kIndent: "  L1:" becomes kIndent + "L1:". A line starting with 0
    // and trailing blanks are kept byte for byte.
    const Case cases[] = {
        {"CR LF", "0x0205  B = 5\r\n" + kIndent + "L1:\r\n", {"0x0205  B = 5", kIndent + "L1:"}},
        {"LF alone", "0x0205  B = 5\n  L1:\n", {"0x0205  B = 5", kIndent + "L1:"}},
        {"CR alone", "0x0205  B = 5\rL1:", {"0x0205  B = 5", kIndent + "L1:"}},
        {"the A = line's LF CR", "0x0101  A = 1\n\r\r\n0x4900  End \r\n",
         {"0x0101  A = 1", "0x4900  End "}},
        {"a comma stays in its line", kIndent + "REM wait, then blink\r\n0x0102  A = 1,2\n\r\r\n",
         {kIndent + "REM wait, then blink", "0x0102  A = 1,2"}},
        {"placeholder and empty lines are dropped", "         \r\n\r\n\r\n0x4A00  Nop \r\n",
         {"0x4A00  Nop "}},
        {"a line beginning with 0 is kept as it is", "0bc\r\n", {"0bc"}},
        {"trailing blanks survive", "0x4A00  Nop   \r\n", {"0x4A00  Nop   "}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(programFileLines(c.text), c.lines);
    }
}

// Goto is clicked before label 1 exists, yet the saved line already reads 0x2002. The Editor's End
// line in `opened` is gone after load, so load replaces whatever the editor held.
TEST_F(ProgramFileTest, SaveThenOpenGivesBackEveryLine)
{
    Editor editor;
    click(editor, Op::Goto, "1");      // Goto L1, before the label exists
    click(editor, Op::SetA, "10");       // A = 10, ending in LF CR
    click(editor, Op::Label, "0");
    click(editor, Op::Remark, "wait, then blink");
    // In the file this line holds the single byte \xB5, not a multi-byte sequence, as the expected
    // text shows.
    click(editor, Op::DelayMicroseconds, "100");     // the micro sign
    editor.select(1);
    // Saved as a line of nine blanks (second line of the expected text) and dropped again by Open.
    editor.insert();                                 // a placeholder, not restored

    ASSERT_TRUE(saveProgram(path("Test1.nubr"), editor.list().lines()));
    EXPECT_EQ(read("Test1.nubr"),
              "0x2002  Goto L1:\r\n         \r\n0x010A  A = 10\n\r\r\n" + kIndent + "L1:\r\n"
                  + kIndent + "REM wait, then blink\r\n0x1864  Delay \xB5s = 100\r\n");

    // This local `read` hides the fixture's read() for the rest of the test; the call at the check
    // above still reaches the method.
    FileResult<Lines> read = readProgram(path("Test1.nubr"));
    ASSERT_TRUE(read) << read.error().detail;
    Editor opened;
    click(opened, Op::End);
    BoxTexts boxes;
    opened.load(std::move(read).value(), boxes);
    EXPECT_EQ(boxes[Box::Labels], " 1");
    EXPECT_EQ(opened.list().lines(),
              (Lines{"0x2002  Goto L1:", "0x010A  A = 10", kIndent + "L1:",
                     kIndent + "REM wait, then blink", "0x1864  Delay \xB5s = 100"}));
    EXPECT_EQ(opened.instrCount(), 5);  // every stored line counts
    EXPECT_EQ(opened.writePos(), 5);
}

// The file stores 0x2000 for both Gotos, but the Editor rebuilds each jump word from where L2
// actually sits, so both lines, before and after the label, come out as 0x2002.
TEST_F(ProgramFileTest, OpenRebuildsJumpAddresses)
{
    write("jumps.nubr", "0x2000  Goto L2:\r\n0x4A00  Nop \r\n  L2:\r\n0x2000  Goto L2:\r\n");
    const FileResult<Lines> read = readProgram(path("jumps.nubr"));
    ASSERT_TRUE(read);
    const Editor editor = editorWith(read.value());
    EXPECT_EQ(editor.list().line(0), "0x2002  Goto L2:");
    EXPECT_EQ(editor.list().line(3), "0x2002  Goto L2:");
}

// A missing file and a missing parent folder both give NotFound; a folder carrying a program's
// name gives IsFolder. Every failure carries a non-empty detail text.
TEST_F(ProgramFileTest, FailedOpenSaysWhy)
{
    fs::create_directory(path("folder.nubr"));
    const std::pair<std::string, FileErrorKind> cases[] = {
        {"missing.nubr", FileErrorKind::NotFound},
        {"no/such/folder.nubr", FileErrorKind::NotFound},
        {"folder.nubr", FileErrorKind::IsFolder},
    };
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const FileResult<Lines> read = readProgram(path(name));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().kind, kind);
        EXPECT_FALSE(read.error().detail.empty());
    }
}

// Both saves fail before touching Test1.nubr. The final listing shows only that file, so neither
// attempt left a temporary file beside it.
TEST_F(ProgramFileTest, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    write("Test1.nubr", "old\r\n");
    fs::create_directory(path("folder.nubr"));
    Editor editor;
    click(editor, Op::End);

    const FileResult<void> intoMissingFolder = saveProgram(path("no/such/Test1.nubr"), editor.list().lines());
    ASSERT_FALSE(intoMissingFolder);
    EXPECT_EQ(intoMissingFolder.error().kind, FileErrorKind::NotFound);
    const FileResult<void> ontoFolder = saveProgram(path("folder.nubr"), editor.list().lines());
    ASSERT_FALSE(ontoFolder);
    EXPECT_EQ(ontoFolder.error().kind, FileErrorKind::IsFolder);

    EXPECT_EQ(read("Test1.nubr"), "old\r\n");
    EXPECT_EQ(listProgramFiles(m_folder).value(), Lines{"Test1.nubr"});  // no temporary left behind
}

// Only names ending exactly in ".nubr" with a non-blank name before it are listed, and never a
// folder. The results are sorted by name, keep a non-UTF-8 byte as it is, and each survives
// namesProgram and programFileNamed unchanged, so Open finds the file it lists.
TEST_F(ProgramFileTest, ListsOnlyTheProgramsOpenOpensByTheNameShownInNameOrder)
{
    // A name merely holding "nubr" was once listed, and Open then looked for
    // it with ".nubr" added and failed.
    for (const char* name : {"b.nubr", "a.nubr", "old.nubr.bak", "notes.txt", "nubric.ini", "a.nubr.nubr",
                             ".nubr", " .nubr", "x.NUBR", "caf\xE9.nubr"})
        write(name, "");
    fs::create_directory(path("dir.nubr"));
    const Lines listed = listProgramFiles(m_folder).value();
    EXPECT_EQ(listed, (Lines{"a.nubr", "a.nubr.nubr", "b.nubr", "caf\xE9.nubr"}));
    for (const std::string& name : listed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(namesProgram(name));
        EXPECT_EQ(programFileNamed(name), name);
    }
    // A folder that cannot be read says why instead of listing nothing.
    const FileResult<Lines> missing = listProgramFiles(path("missing"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FileErrorKind::NotFound);
}
