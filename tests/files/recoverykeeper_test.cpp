// The keeper of a window's recovery copy writes and deletes it on a thread
// of its own: the window never waits for the disk, and a copy that cannot be
// deleted is said.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/recoverykeeper.h"
#include "support/eventloop.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A disk that takes its time: the writer is busy until it is let go, or for two seconds.
class SlowDisk {
public:
    explicit SlowDisk(JobThread& writer)
    {
        writer.post([this] {
            std::unique_lock lock(m_mutex);
            m_done.wait_for(lock, 2s, [this] { return m_free; });
        });
    }
    void letGo()
    {
        const std::lock_guard lock(m_mutex);
        m_free = true;
        m_done.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_free = false;
};

std::vector<fs::path> programsIn(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".nubr")
            found.push_back(entry.path());
    return found;
}

}  // namespace

TEST(RecoveryKeeper, ACopyGoesWithoutHoldingTheWindowOrSaysWhyItCannot)
{
    test::ensureCoreApplication();
    test::TempDir root;
    const fs::path recovery = root.path() / "recovery";
    const std::vector<std::string> lines{"0x4900  End "};
    JobThread writer;
    RecoveryKeeper keeper(RecoveryFolder(recovery, root.path()),
                          {[&]() -> const std::vector<std::string>& { return lines; }, [] { return std::string("x"); }},
                          nullptr, &writer);
    std::vector<fs::path> notDeleted;
    QObject::connect(&keeper, &RecoveryKeeper::removeFailed,
                     [&](const fs::path& copy, const FileError&) { notDeleted.push_back(copy); });
    ASSERT_FALSE(keeper.nextOffer());
    keeper.changed(true);
    ASSERT_TRUE(test::runUntil([&] { return programsIn(recovery).size() == 1; }));

    // Saved while the disk is slow: the copy goes once the disk is done, and the window goes on meanwhile.
    SlowDisk slow(writer);
    EXPECT_LT(test::timed([&] { keeper.saved(); }), 100ms);
    slow.letGo();
    ASSERT_TRUE(test::runUntil([&] { return programsIn(recovery).empty(); }));

    // A copy that cannot be deleted (here its name is taken by a folder that holds a file).
    keeper.changed(true);
    ASSERT_TRUE(test::runUntil([&] { return programsIn(recovery).size() == 1; }));
    const fs::path copy = programsIn(recovery).front();
    fs::remove(copy);
    fs::create_directories(copy / "inside");
    keeper.saved();
    ASSERT_TRUE(test::runUntil([&] { return !notDeleted.empty(); }));
    EXPECT_EQ(notDeleted, std::vector<fs::path>{copy});
    fs::remove_all(copy);
}
