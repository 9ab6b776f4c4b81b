// Recovery copies: one per window, held while the window runs, an ordinary
// program file written all or nothing; those left by windows that are gone
// are found for their folder, or for every folder when their note is lost.
#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/programfile.h"
#include "files/recoverycopy.h"
#include "files/recoveryfolder.h"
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
    RecoveryFolder seenFrom(const char* name) const { return RecoveryFolder(recovery(), folder(name)); }

    // A copy as a window in folder name leaves it when it stops without cleaning up.
    fs::path leave(const char* name, const Lines& lines, const std::string& fileName)
    {
        const RecoveryFolder from = seenFrom(name);
        RecoveryCopy copy = from.newCopy().value();
        EXPECT_TRUE(copy.write(lines, fileName, from.workingFolder()));
        return copy.path();
    }

    static std::vector<std::string> fileNamesOf(std::vector<RecoveryCopy>& copies)
    {
        std::vector<std::string> names;
        for (const RecoveryCopy& copy : copies)
            names.push_back(copy.read().value().fileName);
        return names;
    }

    TempDir m_root;
};

}  // namespace

TEST_F(RecoveryCopyTest, WrittenReadAndRemoved)
{
    const RecoveryFolder one = seenFrom("one");
    RecoveryCopy copy = one.newCopy().value();
    EXPECT_TRUE(copy.held());

    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(copy.write(kProgram, "blink.nubr", one.workingFolder()));
    // An ordinary program file, in the recovery folder made for it.
    EXPECT_EQ(copy.path().parent_path(), recovery());
    EXPECT_EQ(copy.path().extension(), ".nubr");
    EXPECT_EQ(readWholeFile(copy.path()).value(), programFileText(kProgram));

    const auto found = copy.read();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lines, readProgram(copy.path()).value());
    EXPECT_EQ(found->fileName, "blink.nubr");
    EXPECT_EQ(found->folder, fs::canonical(folder("one")).string());
    EXPECT_GE(found->written, before);
    EXPECT_LE(found->written, std::chrono::system_clock::now() + std::chrono::seconds(2));

    // A later copy replaces the earlier one.
    ASSERT_TRUE(copy.write({"0x4900  End "}, "", one.workingFolder()));
    EXPECT_EQ(copy.read()->lines, Lines{"0x4900  End "});
    EXPECT_EQ(copy.read()->fileName, "");

    EXPECT_TRUE(copy.remove());
    EXPECT_FALSE(copy.held());
    EXPECT_FALSE(copy.read());
    EXPECT_TRUE(fs::is_empty(recovery()));  // the lock went with it
    EXPECT_TRUE(copy.remove());  // nothing left to remove
}

TEST_F(RecoveryCopyTest, ACopyThatCannotBeDeletedSaysWhyAndStaysHeld)
{
    const RecoveryFolder one = seenFrom("one");
    RecoveryCopy copy = one.newCopy().value();
    ASSERT_TRUE(copy.write(kProgram, "blink.nubr", one.workingFolder()));
    // Its name taken by a folder that holds a file: no system call deletes that.
    fs::remove(copy.path());
    fs::create_directories(copy.path() / "inside");
    const FileResult<void> removed = copy.remove();
    ASSERT_FALSE(removed);
    EXPECT_FALSE(removed.error().detail.empty());
    EXPECT_TRUE(copy.held()) << "no other window offers it while this one runs";
}

TEST_F(RecoveryCopyTest, EachWindowHasACopyOfItsOwnThatNoOtherTakes)
{
    const RecoveryFolder one = seenFrom("one");
    RecoveryCopy first = one.newCopy().value();
    RecoveryCopy second = one.newCopy().value();
    EXPECT_NE(first.path(), second.path());
    ASSERT_TRUE(first.write(kProgram, "a", one.workingFolder()));
    ASSERT_TRUE(second.write(kProgram, "b", one.workingFolder()));

    // Held by their windows: no window sees them as left, none may delete them.
    EXPECT_TRUE(one.takeLeftCopies().empty());
    RecoveryCopy other(fs::path(first.path()).replace_extension());
    EXPECT_EQ(other.hold(), RecoveryCopy::Hold::HeldElsewhere);
    EXPECT_TRUE(other.remove());  // not its own: nothing deleted
    EXPECT_FALSE(other.write({"0x4900  End "}, "x", one.workingFolder()));
    EXPECT_EQ(first.read()->fileName, "a");

    // Once its window is gone, a copy is left for the next one, and taken by one only.
    second.release();
    std::vector<RecoveryCopy> left = one.takeLeftCopies();
    EXPECT_EQ(fileNamesOf(left), std::vector<std::string>{"b"});
    EXPECT_TRUE(one.takeLeftCopies().empty());
    left.clear();
    EXPECT_EQ(one.takeLeftCopies().size(), 1u);

    // The same folder by another way to it is the same folder.
    fs::create_directory_symlink(folder("one"), folder("link"));
    EXPECT_EQ(seenFrom("link").workingFolder(), one.workingFolder());
    EXPECT_EQ(RecoveryFolder(recovery(), folder("two") / ".." / "one").workingFolder(), one.workingFolder());
}

TEST_F(RecoveryCopyTest, LeftCopiesAreFoundForTheirFolderNewestFirst)
{
    leave("one", kProgram, "older");
    const fs::path newer = leave("one", kProgram, "newer");
    fs::last_write_time(newer, fs::last_write_time(newer) + std::chrono::seconds(5));
    const fs::path others = leave("two", kProgram, "other");

    std::vector<RecoveryCopy> left = seenFrom("one").takeLeftCopies();
    EXPECT_EQ(fileNamesOf(left), (std::vector<std::string>{"newer", "older"}));
    // Another folder's copy is neither taken nor touched.
    EXPECT_TRUE(fs::exists(others));
    RecoveryCopy copyOfTwo(fs::path(others).replace_extension());
    EXPECT_EQ(copyOfTwo.hold(), RecoveryCopy::Hold::Held);
}

TEST_F(RecoveryCopyTest, ACopyWhoseNoteIsLostIsFoundForEveryFolder)
{
    const fs::path copy = leave("one", kProgram, "a");
    fs::path note = copy;
    note.replace_extension(".folder");

    const std::optional<std::string> cases[] = {
        std::nullopt,                              // no note at all
        std::string("garbled"),                    // no separator
        std::string(1, '\0') + "a",                // no folder before it
        "relative/one" + std::string(1, '\0') + "a",
        "",
    };
    for (const std::optional<std::string>& text : cases) {
        SCOPED_TRACE(text ? "\"" + *text + "\"" : std::string("no note"));
        fs::remove(note);
        if (text) {
            ASSERT_TRUE(writeFileAtomically(note, *text));
        }
        for (const char* where : {"one", "two"}) {
            std::vector<RecoveryCopy> left = seenFrom(where).takeLeftCopies();
            ASSERT_EQ(left.size(), 1u) << where;
            EXPECT_FALSE(left.front().read()->folder);
            EXPECT_EQ(left.front().read()->lines, readProgram(copy).value());
        }
    }
}

TEST_F(RecoveryCopyTest, ANoteWithoutItsProgramIsCleanedUp)
{
    // What a window leaves that stopped between writing the note and the copy.
    const fs::path copy = leave("one", kProgram, "a");
    fs::remove(copy);
    EXPECT_TRUE(seenFrom("one").takeLeftCopies().empty());
    EXPECT_TRUE(fs::is_empty(recovery()));
}

TEST_F(RecoveryCopyTest, AFolderThatCannotHoldCopiesIsReported)
{
    // A file where the recovery folder should be.
    ASSERT_TRUE(writeFileAtomically(m_root.path() / "state", "not a folder"));
    const FileResult<RecoveryCopy> made = seenFrom("one").newCopy();
    ASSERT_FALSE(made);
    EXPECT_FALSE(made.error().detail.empty());
    EXPECT_TRUE(seenFrom("one").takeLeftCopies().empty());
}

TEST_F(RecoveryCopyTest, TheDefaultFolderIsTheToolsOwnInTheUsersData)
{
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", m_root.path().c_str(), 1);
    QCoreApplication::setApplicationName(QStringLiteral("nubric"));
    EXPECT_EQ(RecoveryFolder::defaultFolder(), m_root.path() / "nubric" / "recovery");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}
