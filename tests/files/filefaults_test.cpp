// What the file system can do to a save or an open: a folder the user may not
// write, a full disk, files that are no program at all.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "files/csvrecorder.h"
#include "files/pointcsv.h"
#include "files/programfile.h"
#include "files/programfolder.h"
#include "files/wholefile.h"
#include "support/editing.h"
#include "support/filesizelimit.h"
#include "support/ordinaryuser.h"
#include "support/tempdir.h"

using namespace nubric;
namespace fs = std::filesystem;

namespace {


using Lines = std::vector<std::string>;

Lines programOf(std::size_t lines)
{
    return Lines(lines, "0x4A00  Nop ");
}

std::string contentOf(const fs::path& path)
{
    FileResult<std::string> bytes = readWholeFile(path);
    EXPECT_TRUE(bytes) << bytes.error().detail;
    return bytes ? bytes.value() : std::string();
}

// How saveAsAnOrdinaryUser reports a save refused for want of permission.
std::string denied()
{
    return std::to_string(static_cast<int>(FileErrorKind::PermissionDenied));
}

// Saves as an ordinary user (nobody when the tests run as root, who may
// write anywhere); returns how the save went: "saved", or the error's kind as
// a number.
std::string saveAsAnOrdinaryUser(const fs::path& path, const Lines& lines)
{
    return test::asOrdinaryUser([&] {
        const FileResult<void> result = saveProgram(path, lines);
        return result ? std::string("saved") : std::to_string(static_cast<int>(result.error().kind));
    });
}

}  // namespace

TEST(FileFaults, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    test::TempDir dir;
    const fs::path folder = dir.path() / "readonly";
    fs::create_directory(folder);
    const fs::path old = folder / "Test1.nubr";
    ASSERT_TRUE(writeFileAtomically(old, "old\r\n"));
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(old.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);

    EXPECT_EQ(saveAsAnOrdinaryUser(old, programOf(3)), denied());
    EXPECT_EQ(contentOf(old), "old\r\n");
    EXPECT_EQ(listProgramFiles(folder).value(), std::vector<std::string>{"Test1.nubr"});
    ::chmod(folder.c_str(), 0755);
}

TEST(FileFaults, SaveOverAReadOnlyFileFailsAndKeepsIt)
{
    // The folder is writable, so only the file's own mode stands in the way.
    test::TempDir dir;
    const fs::path folder = dir.path() / "writable";
    fs::create_directory(folder);
    const fs::path old = folder / "Test1.nubr";
    ASSERT_TRUE(writeFileAtomically(old, "old\r\n"));
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0777);
    ::chmod(old.c_str(), 0444);

    EXPECT_EQ(saveAsAnOrdinaryUser(old, programOf(3)), denied());
    EXPECT_EQ(contentOf(old), "old\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(old.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(listProgramFiles(folder).value(), std::vector<std::string>{"Test1.nubr"});
}

TEST(FileFaults, SaveOntoAFullDiskFailsAndKeepsTheOldFile)
{
    test::TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    struct Unmount {
        const fs::path& at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{disk};

    const fs::path old = disk / "Test1.nubr";
    ASSERT_TRUE(writeFileAtomically(old, "old\r\n"));
    // Fill what is left, so that the next save runs out of room part-way.
    std::string filler(4096, 'x');
    for (int i = 0; writeFileAtomically(disk / ("fill" + std::to_string(i)), filler); ++i) {
    }
    const FileResult<void> result = saveProgram(old, programOf(20000));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, FileErrorKind::NoSpace) << result.error().detail;
    EXPECT_EQ(contentOf(old), "old\r\n");
    EXPECT_EQ(listProgramFiles(disk).value(), std::vector<std::string>{"Test1.nubr"});  // no temporary left
}

TEST(FileFaults, EveryWriteSaysWhyInTheSameWords)
{
    // A program, a point file and a recording, each written into a folder
    // that is not there and onto a disk with no room: whichever it is, the
    // same cause is said in the same words, the system's.
    test::TempDir dir;
    PointHistory points(1000);
    points.append({0.5, 1});
    const std::pair<const char*, std::function<FileResult<void>(const fs::path&)>> writers[] = {
        {"program", [](const fs::path& path) { return saveProgram(path, programOf(3)); }},
        {"points", [&](const fs::path& path) { return savePointsCsv(path, points); }},
        {"recording", [](const fs::path& path) { return CsvRecorder().start(path); }},
        {"recorded point",
         [](const fs::path& path) {
             CsvRecorder recorder;
             if (FileResult<void> started = recorder.start(path); !started)
                 return started;
             const test::FileSizeLimit full(std::string(kPointCsvHeader).size());
             return recorder.record({1, 2});
         }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        const FileResult<void> missing = write(dir.path() / "no" / "file");
        ASSERT_FALSE(missing);
        EXPECT_EQ(missing.error().kind, FileErrorKind::NotFound);
        EXPECT_EQ(missing.error().detail, std::strerror(ENOENT));

        const fs::path file = dir.path() / what;
        ASSERT_TRUE(writeFileAtomically(file, "old"));
        FileResult<void> full = FileError{};
        if (std::string_view(what) == "recorded point") {  // fills its disk after its start
            full = write(file);
        } else {
            const test::FileSizeLimit limit(2);
            full = write(file);
        }
        ASSERT_FALSE(full);
        EXPECT_EQ(full.error().detail, std::strerror(EFBIG));
    }
}

TEST(FileFaults, OpenTakesAnyBytesWithoutHarm)
{
    test::TempDir dir;
    std::string binary;
    for (int round = 0; round < 64; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            binary.push_back(static_cast<char>((byte * 37 + round) & 0xFF));
    }
    const std::string longLine = "0x4A00  Nop " + std::string(1 << 20, 'x');
    const std::string longRemark = std::string(1 << 20, 'r');
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"binary", binary},
        {"a 1 MB instruction line", longLine + "\r\n0x4900  End \r\n"},
        {"a 1 MB remark without line end", longRemark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileResult<Lines> read = readProgram(dir.write("p.nubr", c.content));
        ASSERT_TRUE(read) << read.error().detail;
        const Editor editor = test::editorWith(std::move(read).value());
        for (const std::string& line : editor.list().lines()) {
            EXPECT_FALSE(line.empty());
            EXPECT_TRUE(line.front() == '0' || line.starts_with(std::string(14, ' ')));
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        }
        // Saving what was opened and opening it again changes nothing.
        ASSERT_TRUE(saveProgram(dir.path() / "again.nubr", editor.list().lines()));
        const FileResult<Lines> again = readProgram(dir.path() / "again.nubr");
        ASSERT_TRUE(again);
        EXPECT_EQ(test::editorWith(again.value()).list().lines(), editor.list().lines());
    }

    const FileResult<Lines> read = readProgram(dir.write("long.nubr", longLine + "\r\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.value(), Lines{longLine});
}
