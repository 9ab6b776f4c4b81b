// The recovery copy: one per working folder, never offered in another, an
// ordinary program file written all or nothing.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/programfile.h"
#include "files/recoverycopy.h"
#include "files/wholefile.h"
#include "support/tempdir.h"

using namespace nubric;
using nubric::test::TempDir;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const Lines kProgram{"0x0101  A = 1\n\r", std::string(14, ' ') + "L1:", "0x2000  Goto L1:"};

class RecoveryCopyTest : public ::testing::Test {
protected:
    RecoveryCopyTest()
    {
        fs::create_directories(m_root.path() / "one");
        fs::create_directories(m_root.path() / "two");
    }

    fs::path folder(const char* name) const { return m_root.path() / name; }
    fs::path recovery() const { return m_root.path() / "state" / "recovery"; }

    TempDir m_root;
};

}  // namespace

TEST_F(RecoveryCopyTest, WrittenFoundAndRemoved)
{
    const RecoveryCopy copy(recovery(), folder("one"));
    EXPECT_FALSE(copy.find());

    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(copy.write(kProgram, "blink.nubr"));
    // An ordinary program file, in the recovery folder made for it.
    EXPECT_EQ(copy.path().parent_path(), recovery());
    EXPECT_EQ(copy.path().extension(), ".nubr");
    EXPECT_EQ(readWholeFile(copy.path()).value(), programFileText(kProgram));

    const auto found = copy.find();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lines, readProgram(copy.path()).value());
    EXPECT_EQ(found->fileName, "blink.nubr");
    EXPECT_GE(found->written, before);
    EXPECT_LE(found->written, std::chrono::system_clock::now() + std::chrono::seconds(2));

    // A later copy replaces the earlier one.
    ASSERT_TRUE(copy.write({"0x4900  End "}, ""));
    EXPECT_EQ(copy.find()->lines, Lines{"0x4900  End "});
    EXPECT_EQ(copy.find()->fileName, "");

    copy.remove();
    EXPECT_FALSE(copy.find());
    EXPECT_FALSE(fs::exists(copy.path()));
    EXPECT_TRUE(fs::is_empty(recovery()));
    copy.remove();  // nothing left to remove
}

TEST_F(RecoveryCopyTest, EachWorkingFolderHasItsOwnCopy)
{
    const RecoveryCopy one(recovery(), folder("one"));
    const RecoveryCopy two(recovery(), folder("two"));
    EXPECT_NE(one.path(), two.path());
    ASSERT_TRUE(one.write(kProgram, "a"));
    EXPECT_FALSE(two.find());
    ASSERT_TRUE(two.write({"0x4900  End "}, "b"));
    EXPECT_EQ(one.find()->fileName, "a");
    EXPECT_EQ(two.find()->fileName, "b");
    two.remove();
    EXPECT_TRUE(one.find());

    // The same folder by another way to it is the same folder.
    fs::create_directory_symlink(folder("one"), folder("link"));
    EXPECT_EQ(RecoveryCopy(recovery(), folder("link")).path(), one.path());
    EXPECT_EQ(RecoveryCopy(recovery(), folder("two") / ".." / "one").find()->fileName, "a");
}

TEST_F(RecoveryCopyTest, ACopyWhoseNoteNamesAnotherFolderIsNotOffered)
{
    const RecoveryCopy one(recovery(), folder("one"));
    ASSERT_TRUE(one.write(kProgram, "a"));
    fs::path note = one.path();
    note.replace_extension(".folder");
    ASSERT_TRUE(fs::exists(note));

    const std::string cases[] = {
        (folder("two")).string() + std::string(1, '\0') + "a",  // another folder
        folder("one").string() + "x" + std::string(1, '\0') + "a",  // a longer name
        folder("one").string(),                                  // no separator
        "",
    };
    for (const std::string& text : cases) {
        ASSERT_TRUE(writeFileAtomically(note, text));
        EXPECT_FALSE(one.find());
    }
    fs::remove(note);
    EXPECT_FALSE(one.find());
}

TEST_F(RecoveryCopyTest, AFolderThatCannotHoldCopiesIsReported)
{
    // A file where the recovery folder should be.
    ASSERT_TRUE(writeFileAtomically(m_root.path() / "state", "not a folder"));
    const RecoveryCopy copy(recovery(), folder("one"));
    const FileResult<void> written = copy.write(kProgram, "a");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().detail.empty());
    EXPECT_FALSE(copy.find());
}

TEST_F(RecoveryCopyTest, TheDefaultFolderIsTheToolsOwnInTheUsersData)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", m_root.path().c_str(), 1);
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    EXPECT_EQ(RecoveryCopy::defaultFolder(), m_root.path() / "nubric" / "recovery");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
