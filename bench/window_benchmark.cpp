// Start-up to the first shown window, offscreen, against a bare Qt Widgets
// window of the same size and style measured in the same run, turn about:
// - in one process: constructing and showing the window until it is exposed
//   and painted, with the application, fonts and style already warm;
// - whole process: from starting the program until its first frame, which is
//   where loading libraries and fonts shows. The programs started are probes:
//   the tool's own main(), a bare window's and a bare window's that draws one
//   line of text (the fair floor: the first text drawn sets up the fonts),
//   each linked with a hook that reports the first expose and the resident
//   memory then on standard output, and quits.
// Figures are medians; "ratio" is window over bare.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "figures.h"
#include "windowbenchmarkmain.h"
#include "window/mainwindow.h"

extern char** environ;

namespace {

using nubric::bench::median;
using nubric::bench::milliseconds;

using Clock = std::chrono::steady_clock;

const QSize kWindowSize(774, 446);
constexpr int kProbeTimeoutMilliseconds = 10000;



void report(benchmark::State& state, const std::vector<double>& window, const std::vector<double>& bare)
{
    if (window.empty() || bare.empty())
        return;
    state.counters["window_ms"] = median(window);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(window) / median(bare);
}

// Shows the widget and waits for its first frame; false if it never came.
bool showUntilPainted(QWidget& widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    QCoreApplication::processEvents();
    return true;
}

void BM_InProcess(benchmark::State& state)
{
    // Once each untimed: the first text and style drawing of a process is the
    // whole-process figure's business.
    {
        QWidget widget;
        widget.setFixedSize(kWindowSize);
        nubric::MainWindow form;
        if (!showUntilPainted(widget) || !showUntilPainted(form)) {
            state.SkipWithError("a window was never shown");
            return;
        }
    }
    std::vector<double> window;
    std::vector<double> bare;
    bool bareFirst = true;
    for (auto _ : state) {
        const auto timeBare = [&] {
            const Clock::time_point start = Clock::now();
            QWidget widget;
            widget.setFixedSize(kWindowSize);
            const bool shown = showUntilPainted(widget);
            bare.push_back(milliseconds(Clock::now() - start));
            return shown;
        };
        const auto timeWindow = [&] {
            const Clock::time_point start = Clock::now();
            nubric::MainWindow form;
            const bool shown = showUntilPainted(form);
            window.push_back(milliseconds(Clock::now() - start));
            return shown && form.size() == kWindowSize;
        };
        const bool shown = bareFirst ? timeBare() && timeWindow() : timeWindow() && timeBare();
        if (!shown) {
            state.SkipWithError("a window was never shown, or not at the bare window's size");
            return;
        }
        state.SetIterationTime(window.back() / 1000);
        bareFirst = !bareFirst;
    }
    report(state, window, bare);
}

// What a probe reported: the time until its first frame and its memory then.
struct StartUp {
    double milliseconds = -1;  // negative: the probe failed
    double residentMebibytes = 0;
};

// Starts the probe and waits for the line it writes at its first frame.
StartUp startUpOf(const char* probe)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    // The probes warn alike about the offscreen session; the figures are what matters.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(probe), nullptr};

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe, &actions, nullptr, argv, environ);
    ::close(pipe[1]);
    posix_spawn_file_actions_destroy(&actions);
    std::string line;
    char buffer[32];
    pollfd ready{pipe[0], POLLIN, 0};
    while (spawned == 0 && line.find('\n') == std::string::npos
           && ::poll(&ready, 1, kProbeTimeoutMilliseconds) == 1) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    const double elapsed = milliseconds(Clock::now() - start);
    ::close(pipe[0]);
    if (spawned == 0 && line.find('\n') == std::string::npos)
        ::kill(pid, SIGKILL);  // a probe that never shows its window must not hang the run

    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid)
        return {};
    long long kibibytes = 0;
    if (std::sscanf(line.c_str(), "exposed %lld\n", &kibibytes) != 1 || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return {};
    return {elapsed, static_cast<double>(kibibytes) / 1024};
}

// The tool against two floors, each started in turn in a rotating order: a
// bare window, and the fairer floor of a bare window that draws one line of
// text. Memory is the resident size at the first frame.
void BM_WholeProcess(benchmark::State& state)
{
    const char* const probes[] = {NUBRIC_PROBE, BARE_PROBE, TEXT_PROBE};
    // Once each untimed, so all start from a warm page cache.
    for (const char* probe : probes) {
        if (startUpOf(probe).milliseconds < 0) {
            state.SkipWithError("a probe did not report its first frame");
            return;
        }
    }
    std::vector<double> times[3];
    std::vector<double> memory[3];
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < 3; ++turn) {
            const std::size_t which = (first + turn) % 3;
            const StartUp started = startUpOf(probes[which]);
            if (started.milliseconds < 0) {
                state.SkipWithError("a probe did not report its first frame");
                return;
            }
            times[which].push_back(started.milliseconds);
            memory[which].push_back(started.residentMebibytes);
        }
        state.SetIterationTime(times[0].back() / 1000);
        first = (first + 1) % 3;
    }
    report(state, times[0], times[1]);
    state.counters["text_ms"] = median(times[2]);
    state.counters["over_text"] = median(times[0]) / median(times[2]);
    state.counters["window_MiB"] = median(memory[0]);
    state.counters["text_MiB"] = median(memory[2]);
    state.counters["MiB_over_text"] = median(memory[0]) / median(memory[2]);
}


// A program file of that many lines in the working folder.
void writeProgram(const std::string& name, long lines)
{
    std::ofstream file(name, std::ios::binary);
    for (long i = 0; i < lines; ++i)
        file << (i % 2 == 0 ? "0x4A00  Nop \r\n" : "0x2800  A = A + 1 \r\n");
}

// Open of a 1-line file while the window shows a long program: emptying the
// list must cost no more than the lines it removes.
void BM_OpenOneLineOverLongProgram(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path()
        / ("nubric-window-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto oldFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    writeProgram("long.nubr", state.range(0));
    writeProgram("short.nubr", 1);
    {
        nubric::MainWindow window;
        window.show();
        auto* name = window.findChild<QLineEdit*>(QStringLiteral("Text9"));
        auto* open = window.findChild<QPushButton*>(QStringLiteral("Command63"));
        for (auto _ : state) {
            state.PauseTiming();
            name->setText(QStringLiteral("long"));
            open->click();
            QCoreApplication::processEvents();
            name->setText(QStringLiteral("short"));
            state.ResumeTiming();
            open->click();
            QCoreApplication::processEvents();
        }
    }
    std::filesystem::current_path(oldFolder);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_InProcess)->Iterations(50)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WholeProcess)->Iterations(40)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenOneLineOverLongProgram)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(3);

int main(int argc, char* argv[])
{
    // The tool starts in its working folder; this one has settings and programs.
    if (::chdir(NUBRIC_EXAMPLES) != 0)
        return 1;
    return nubric::bench::runWindowBenchmarks(argc, argv);
}
