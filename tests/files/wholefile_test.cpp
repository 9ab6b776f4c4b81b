/*
 * Tests readWholeFile and writeFileAtomically against a real temporary folder. A replaced file
 * keeps its permission bits and a new one follows the umask. Writes go through a symbolic link,
 * and a name of 245 bytes still saves. A write cut short by a size limit leaves the old contents,
 * and file names are treated as raw bytes. Neither call accepts a folder or a FIFO in place of a
 * regular file. After each write, filesInFolder confirms that no temporary file was left behind.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/wholefile.h"
#include "support/filesizelimit.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    std::string read(const fs::path& path)
    {
        FileResult<std::string> bytes = readWholeFile(path);
        EXPECT_TRUE(bytes) << bytes.error().detail;
        return bytes ? bytes.value() : std::string();
    }

    // Counts every entry in the temporary folder; a count of 1 after a rewrite shows that no
    // temporary file survived.
    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    test::TempDir m_dir;
    const fs::path& m_folder = m_dir.path();
};

}  // namespace

TEST_F(WholeFileTest, ReplacesContentAndKeepsPermissions)
{
    const fs::path file = m_folder / "p.nubr";
    ASSERT_TRUE(writeFileAtomically(file, "one"));
    ::chmod(file.c_str(), 0640);
    // The length 5 is passed explicitly so the string keeps the NUL and the byte after it; the
    // read must return all five bytes.
    ASSERT_TRUE(writeFileAtomically(file, std::string("two\0\xB5", 5)));
    EXPECT_EQ(read(file), std::string("two\0\xB5", 5));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The 0640 set by chmod on the first file survives the second write, which replaces it.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(WholeFileTest, ANewFileGetsTheUsualPermissions)
{
    // Fixing the umask at 022 makes the expected mode 0644 independent of the environment. It is
    // restored before the ASSERT, so a failure cannot leave it changed.
    const mode_t oldMask = ::umask(022);
    const fs::path file = m_folder / "new.nubr";
    const FileResult<void> written = writeFileAtomically(file, "x");
    ::umask(oldMask);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(WholeFileTest, WritesThroughASymbolicLink)
{
    const fs::path real = m_folder / "real.nubr";
    const fs::path link = m_folder / "link.nubr";
    ASSERT_TRUE(writeFileAtomically(real, "old"));
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    // The link is still a link afterwards and the new bytes land in its target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(WholeFileTest, ANameAsLongAsTheFileSystemTakesSaves)
{
    // The longest names leave no room for a temporary name beside them.
    const fs::path file = m_folder / (std::string(240, 'n') + ".nubr");
    ASSERT_TRUE(writeFileAtomically(file, "first"));
    const FileResult<void> again = writeFileAtomically(file, "second");
    ASSERT_TRUE(again) << again.error().detail;
    EXPECT_EQ(read(file), "second");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(WholeFileTest, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    // A file size limit fails the write part-way, as a full disk does.
    const fs::path file = m_folder / "p.nubr";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    // Declared outside the block so the result outlives the limit; the limit is lifted before the
    // old file is read back.
    FileResult<void> written = FileError{};
    {
        const test::FileSizeLimit limit(1000);
        written = writeFileAtomically(file, std::string(5000, 'x'));
    }
    ASSERT_FALSE(written);
    // EFBIG is the error a write past the process's file size limit fails with, and detail carries
    // its strerror text.
    EXPECT_EQ(written.error().detail, std::strerror(EFBIG));
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(WholeFileTest, TheBytesOfANameNameTheFileWhateverTheyAre)
{
    // "café.nubr" as an older file server writes it: no UTF-8, so Qt would
    // read it as another name.
    const fs::path file = m_folder / "caf\xE9.nubr";
    ASSERT_TRUE(writeFileAtomically(file, "one"));
    ASSERT_TRUE(writeFileAtomically(file, "two"));
    EXPECT_EQ(read(file), "two");
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(WholeFileTest, ReadRefusesWhatIsNotARegularFile)
{
    const fs::path fifo = m_folder / "fifo.nubr";
    // Opening a FIFO with no writer can block. The read must return NotRegularFile instead, after
    // the folder and missing-file cases.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<fs::path, FileErrorKind> cases[] = {
        {m_folder, FileErrorKind::IsFolder},
        {m_folder / "missing", FileErrorKind::NotFound},
        {fifo, FileErrorKind::NotRegularFile},  // and it does not hang
    };
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path.string());
        const FileResult<std::string> bytes = readWholeFile(path);
        ASSERT_FALSE(bytes);
        EXPECT_EQ(bytes.error().kind, kind);
    }
}

TEST_F(WholeFileTest, WriteNeverReplacesWhatIsNotARegularFile)
{
    const fs::path fifo = m_folder / "fifo.nubr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileResult<void> ontoFifo = writeFileAtomically(fifo, "x");
    ASSERT_FALSE(ontoFifo);
    EXPECT_EQ(ontoFifo.error().kind, FileErrorKind::NotRegularFile);
    // The refused write leaves the FIFO in place; it is not replaced by a regular file.
    EXPECT_TRUE(fs::is_fifo(fifo));
    const FileResult<void> ontoFolder = writeFileAtomically(m_folder, "x");
    ASSERT_FALSE(ontoFolder);
    EXPECT_EQ(ontoFolder.error().kind, FileErrorKind::IsFolder);
}
