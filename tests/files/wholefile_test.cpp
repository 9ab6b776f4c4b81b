#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/wholefile.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {

class WholeFileTest : public ::testing::Test {
protected:
    std::string read(const fs::path& path)
    {
        std::string bytes;
        EXPECT_FALSE(readWholeFile(path, bytes));
        return bytes;
    }

    test::TempDir m_dir;
    const fs::path& m_folder = m_dir.path();
};

}  // namespace

TEST_F(WholeFileTest, ReplacesContentAndKeepsPermissions)
{
    const fs::path file = m_folder / "p.nubr";
    ASSERT_FALSE(writeFileAtomically(file, "one"));
    ::chmod(file.c_str(), 0640);
    ASSERT_FALSE(writeFileAtomically(file, std::string("two\0\xB5", 5)));
    EXPECT_EQ(read(file), std::string("two\0\xB5", 5));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(WholeFileTest, WritesThroughASymbolicLink)
{
    const fs::path real = m_folder / "real.nubr";
    const fs::path link = m_folder / "link.nubr";
    ASSERT_FALSE(writeFileAtomically(real, "old"));
    fs::create_symlink(real, link);
    ASSERT_FALSE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "new");
}

TEST_F(WholeFileTest, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    // A file size limit fails the write part-way, as a full disk does.
    const fs::path file = m_folder / "p.nubr";
    ASSERT_FALSE(writeFileAtomically(file, "old"));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit {};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit limit = oldLimit;
    limit.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto error = writeFileAtomically(file, std::string(5000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "File too large");
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(WholeFileTest, ReadRefusesWhatIsNotARegularFile)
{
    std::string bytes = "kept";
    EXPECT_EQ(readWholeFile(m_folder, bytes), "Is a directory");
    EXPECT_EQ(readWholeFile(m_folder / "missing", bytes), "No such file or directory");
    const fs::path fifo = m_folder / "fifo.nubr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(fifo, bytes), "Not a regular file");
    EXPECT_EQ(bytes, "kept");
}

TEST_F(WholeFileTest, WriteNeverReplacesWhatIsNotARegularFile)
{
    const fs::path fifo = m_folder / "fifo.nubr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(writeFileAtomically(fifo, "x"), "Not a regular file");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(writeFileAtomically(m_folder, "x"), "Is a directory");
}
