// A program file named on the command line: which words name one for the
// window, and the folder and box text the window starts with.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/programargument.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

const std::string kLatin1 = "caf\xE9";           // as an older file server writes it
const std::string kUtf8 = "caf\xC3\xA9";         // the same name typed

// Works in a folder of its own, with a program, a folder and a folder named in Latin-1.
class ProgramArgumentTest : public ::testing::Test {
protected:
    ProgramArgumentTest() : m_oldFolder(fs::current_path())
    {
        m_folder.write("blink.nubr", "0x4900  End \r\n");
        m_folder.write(kLatin1 + ".nubr", "0x4900  End \r\n");
        fs::create_directory(m_folder.path() / "sub");
        fs::create_directory(m_folder.path() / kLatin1);
        fs::current_path(m_folder.path());
    }
    ~ProgramArgumentTest() override { fs::current_path(m_oldFolder); }

    test::TempDir m_folder;
    fs::path m_oldFolder;
};

TEST_F(ProgramArgumentTest, AWordNamesAProgramForTheWindowWhenItCannotBeAnythingElse)
{
    struct Case {
        std::string argument;
        bool names;
    };
    const Case cases[] = {
        {"blink", true},            // its program is there
        {"blink.nubr", true},
        {"missing", false},         // a mistyped subcommand as likely as a program
        {"missing.nubr", true},     // a program, which Open will say is missing
        {"./run", true},            // a folder: no subcommand looks like that
        {"sub/x", true},
        {"/abs/x.nubr", true},
        {kLatin1, true},
        {kUtf8, true},              // typed in UTF-8, found in Latin-1
        {"-", false},               // standard input, for a subcommand
        {"-platform", false},
        {"--help", false},
        {"", false},
        {".nubr", false},           // what the file name box takes for no name either
        {" .nubr", false},
        {"sub/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(namesProgramFile(c.argument), c.names);
    }
}

TEST_F(ProgramArgumentTest, TheProgramsFolderIsEnteredAndItsNameGoesIntoTheBox)
{
    const fs::path home = m_folder.path();
    struct Case {
        std::string argument;
        fs::path folder;  // the working directory after
        QString box;
    };
    const Case cases[] = {
        {"blink.nubr", home, QStringLiteral("blink.nubr")},
        {"sub/blink", home / "sub", QStringLiteral("blink")},
        {(home / "sub" / "x.nubr").string(), home / "sub", QStringLiteral("x.nubr")},
        {"./run", home, QStringLiteral("run")},
        {"/x.nubr", "/", QStringLiteral("x.nubr")},
        {kLatin1 + "/" + kLatin1 + ".nubr", home / kLatin1, QStringLiteral("caf\u00E9.nubr")},
        {kUtf8 + "/x.nubr", home / kLatin1, QStringLiteral("x.nubr")},
        // A folder that cannot be entered: the whole name, for Open to say what is wrong.
        {"no/such/x.nubr", home, QStringLiteral("no/such/x.nubr")},
        {"blink.nubr/x.nubr", home, QStringLiteral("blink.nubr/x.nubr")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        fs::current_path(home);
        EXPECT_EQ(enterProgramFolder(c.argument), c.box);
        EXPECT_EQ(fs::current_path(), c.folder);
    }
}

}  // namespace
