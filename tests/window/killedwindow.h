#pragma once

#include <QProcess>
#include <QStringList>
#include <filesystem>

namespace nubric::test {

// The argument that makes the window test program the window a test kills.
inline constexpr const char* kEditUntilKept = "--edit-until-kept";

// The program a killed window leaves: what editUntilKept clicks.
inline constexpr const char* kKilledProgram[] = {"0x0105  A = 5", "0x4900  End "};

// kKilledProgram as the program list shows it.
QStringList killedProgram();

// Opens the window in folder, clicks kKilledProgram, waits until the recovery
// copy is kept, says "kept" on standard output and waits to be killed.
int editUntilKept(const char* folder);

// A window of its own, another process, that edits until its copy is kept
// (editUntilKept) and then ends as a crash ends it.
class KilledWindow {
public:
    explicit KilledWindow(const std::filesystem::path& folder);
    // Kills it if it still runs.
    ~KilledWindow();
    KilledWindow(const KilledWindow&) = delete;
    KilledWindow& operator=(const KilledWindow&) = delete;

    // True once the window says its copy is kept.
    bool waitUntilKept();
    // SIGKILL: no close, no clean-up. True when it ended so.
    bool kill();

private:
    QProcess m_process;
};

}  // namespace nubric::test
