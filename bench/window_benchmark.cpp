// Start-up to the first shown window, offscreen, against a bare Qt Widgets
// window of the same size and style measured in the same run, turn about:
// - in one process: constructing and showing the window until it is exposed
//   and painted, with the application, fonts and style already warm;
// - whole process: from starting the program until its first frame, which is
//   where loading libraries and fonts shows. The programs started are probes:
//   the tool's own main(), a bare window's and a bare window's that draws one
//   line of text (the fair floor: the first text drawn sets up the fonts),
//   each linked with a hook that reports the first expose, the resident
//   memory and the processor time then on standard output, and quits; and
//   the tool as one executable that links the window in instead of loading
//   its module, with what that costs "nubric --version".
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
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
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

// What a process started gave: the time until its first frame (or its end),
// the processor time it took by then, and its memory then.
struct Started {
    double milliseconds = -1;  // negative: it failed
    double processorMilliseconds = 0;
    double residentMebibytes = 0;
};

// Starts the program with its arguments, standard output into a pipe and
// standard error thrown away (the probes warn alike about the offscreen
// session; the figures are what matters).
pid_t spawn(const std::vector<const char*>& command, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const char* argument : command)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, command.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Starts the probe and waits for the line it writes at its first frame.
Started startUpOf(const char* probe)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({probe}, pipe[1]);
    ::close(pipe[1]);
    std::string line;
    char buffer[64];
    pollfd ready{pipe[0], POLLIN, 0};
    while (pid > 0 && line.find('\n') == std::string::npos && ::poll(&ready, 1, kProbeTimeoutMilliseconds) == 1) {
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    const double elapsed = milliseconds(Clock::now() - start);
    ::close(pipe[0]);
    if (pid > 0 && line.find('\n') == std::string::npos)
        ::kill(pid, SIGKILL);  // a probe that never shows its window must not hang the run

    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid)
        return {};
    long long kibibytes = 0;
    long long processorMicroseconds = 0;
    if (std::sscanf(line.c_str(), "exposed %lld %lld\n", &kibibytes, &processorMicroseconds) != 2
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {elapsed, static_cast<double>(processorMicroseconds) / 1000, static_cast<double>(kibibytes) / 1024};
}

// Runs the program with its arguments to its end: its time, and its
// processor time as the system accounts the finished child.
Started runToEnd(const std::vector<const char*>& command)
{
    const int output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (output < 0)
        return {};
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(command, output);
    ::close(output);
    int status = 0;
    rusage usage{};
    if (pid <= 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const double elapsed = milliseconds(Clock::now() - start);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    // Not its memory: a spawned child's peak counts its parent's from before its exec.
    return {elapsed, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// The figures of several commands started in turn, in a rotating order, so
// that a machine whose speed drifts during the run weighs on all alike.
template <class Start>
bool takeTurns(benchmark::State& state, const std::vector<Start>& starts, std::vector<std::vector<Started>>& figures)
{
    figures.assign(starts.size(), {});
    // Once each untimed, so all start from a warm page cache.
    for (const Start& start : starts) {
        if (start().milliseconds < 0) {
            state.SkipWithError("a program did not start or report its first frame");
            return false;
        }
    }
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < starts.size(); ++turn) {
            const std::size_t which = (first + turn) % starts.size();
            const Started started = starts[which]();
            if (started.milliseconds < 0) {
                state.SkipWithError("a program did not start or report its first frame");
                return false;
            }
            figures[which].push_back(started);
        }
        state.SetIterationTime(figures[0].back().milliseconds / 1000);
        first = (first + 1) % starts.size();
    }
    return true;
}

double medianOf(const std::vector<Started>& figures, double Started::*figure)
{
    std::vector<double> values;
    for (const Started& started : figures)
        values.push_back(started.*figure);
    return median(values);
}

// The tool against two floors: a bare window, and the fairer floor of a
// bare window that draws one line of text; and the tool as one executable
// that links the window in, against the program that loads the window's
// module. Memory is the resident size at the first frame; "cpu" figures are
// the processor time until then, which a machine busy with other work
// stretches less than the clock.
void BM_WholeProcess(benchmark::State& state)
{
    const char* const probes[] = {NUBRIC_PROBE, NUBRIC_LINKED_PROBE, BARE_PROBE, TEXT_PROBE};
    std::vector<std::function<Started()>> starts;
    for (const char* probe : probes)
        starts.emplace_back([probe] { return startUpOf(probe); });
    std::vector<std::vector<Started>> figures;
    if (!takeTurns(state, starts, figures))
        return;
    const auto& [window, linked, bare, text] = std::tie(figures[0], figures[1], figures[2], figures[3]);
    state.counters["window_ms"] = medianOf(window, &Started::milliseconds);
    state.counters["bare_ms"] = medianOf(bare, &Started::milliseconds);
    state.counters["text_ms"] = medianOf(text, &Started::milliseconds);
    state.counters["ratio"] = medianOf(window, &Started::milliseconds) / medianOf(bare, &Started::milliseconds);
    state.counters["over_text"] = medianOf(window, &Started::milliseconds) / medianOf(text, &Started::milliseconds);
    state.counters["window_cpu_ms"] = medianOf(window, &Started::processorMilliseconds);
    state.counters["text_cpu_ms"] = medianOf(text, &Started::processorMilliseconds);
    state.counters["cpu_over_text"] =
        medianOf(window, &Started::processorMilliseconds) / medianOf(text, &Started::processorMilliseconds);
    state.counters["window_MiB"] = medianOf(window, &Started::residentMebibytes);
    state.counters["text_MiB"] = medianOf(text, &Started::residentMebibytes);
    state.counters["MiB_over_text"] =
        medianOf(window, &Started::residentMebibytes) / medianOf(text, &Started::residentMebibytes);
    state.counters["linked_ms"] = medianOf(linked, &Started::milliseconds);
    state.counters["linked_over_text"] =
        medianOf(linked, &Started::milliseconds) / medianOf(text, &Started::milliseconds);
    state.counters["linked_cpu_over_text"] =
        medianOf(linked, &Started::processorMilliseconds) / medianOf(text, &Started::processorMilliseconds);
    state.counters["linked_MiB"] = medianOf(linked, &Started::residentMebibytes);
}

// What the widget libraries of one executable that links the window in cost
// every subcommand: "nubric --version" to its end, the program that loads
// the window's module only to open the window against that one executable.
void BM_VersionModuleOrLinked(benchmark::State& state)
{
    const std::vector<std::function<Started()>> starts{
        [] { return runToEnd({NUBRIC_PROGRAM, "--version"}); },
        [] { return runToEnd({NUBRIC_LINKED_PROGRAM, "--version"}); },
    };
    std::vector<std::vector<Started>> figures;
    if (!takeTurns(state, starts, figures))
        return;
    state.counters["version_ms"] = medianOf(figures[0], &Started::milliseconds);
    state.counters["linked_ms"] = medianOf(figures[1], &Started::milliseconds);
    state.counters["grows_ms"] =
        medianOf(figures[1], &Started::milliseconds) - medianOf(figures[0], &Started::milliseconds);
    state.counters["version_cpu_ms"] = medianOf(figures[0], &Started::processorMilliseconds);
    state.counters["linked_cpu_ms"] = medianOf(figures[1], &Started::processorMilliseconds);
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
BENCHMARK(BM_VersionModuleOrLinked)->Iterations(40)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenOneLineOverLongProgram)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(3);

int main(int argc, char* argv[])
{
    // The tool starts in its working folder; this one has settings and programs.
    if (::chdir(NUBRIC_EXAMPLES) != 0)
        return 1;
    return nubric::bench::runWindowBenchmarks(argc, argv);
}
