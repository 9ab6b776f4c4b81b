#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/programline.h"
#include "files/programfile.h"
#include "files/programfolder.h"
#include "files/wholefile.h"
#include "support/editing.h"

using namespace nubric;

// The example programs are what a new user opens first: they must be exactly
// what the tool itself writes, with every jump in reach.
TEST(Examples, AreWhatTheToolWrites)
{
    const std::filesystem::path folder = NUBRIC_EXAMPLES_DIR;
    const auto names = listProgramFiles(folder).value();
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const FileResult<std::string> original = readWholeFile(folder / name);
        ASSERT_TRUE(original);
        const FileResult<std::vector<std::string>> read = readProgram(folder / name);
        ASSERT_TRUE(read);
        const Editor editor = test::editorWith(read.value());
        // Written by the tool: only the "A = " lines' LF CR is not read back.
        std::vector<std::string> lines = editor.list().lines();
        for (std::string& line : lines) {
            if (line.starts_with("0x01"))
                line += "\n\r";
        }
        EXPECT_EQ(programFileText(lines), original.value());
        EXPECT_FALSE(editor.farJump());
        for (const std::string& line : editor.list().lines())
            EXPECT_TRUE(isInstructionLine(line) || line.starts_with(kPseudoLineIndent)) << line;
    }
}
