// The nubric program on the command line, started as a whole process against
// pseudo-terminal boards:
// - one 255-instruction program to 32 boards at once against one board: the
//   pauses are per board, so the workers must overlap them ("ratio", target
//   at most 1.2);
// - from starting the program to the first byte on the board's port, against
//   the 100 ms the board needs before its port opens ("ratio", target under 1.5);
// - "nubric --help" and "nubric ports --json" as whole processes, against
//   "nubric --version", which costs no more than starting Qt Core ("ratio",
//   target at most 1.2);
// - "nubric sim" of the example programs' first second as whole processes,
//   against "nubric --version" ("sim_ratio", target at most 1.2);
// - "nubric terminal" from its board's return (the device back at the path
//   it was given) to the first number it reads and shows ("back_ms", target
//   under 1000).
// Figures are medians; nothing passes or fails.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "figures.h"
#include "common/hextext.h"
#include "files/programfile.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

extern char** environ;

namespace {

using nubric::bench::median;
using nubric::bench::milliseconds;

using Clock = std::chrono::steady_clock;
using nubric::test::PseudoTerminal;

constexpr int kCodeWords = 255;
constexpr double kConnectDelayMilliseconds = 100;
// "p 255" and 255 code words of " 256" to " 510".
constexpr std::size_t kStreamBytes = 5 + kCodeWords * 4;



std::filesystem::path writeProgram(const nubric::test::TempDir& folder)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kCodeWords; ++i)
        lines.push_back("0x" + nubric::hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    return folder.write("bench.nubr", nubric::programFileText(lines));
}

// The nubric program with these arguments, started now without a display,
// its standard output thrown away.
pid_t startNubric(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), NUBRIC_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> kept;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry = *variable;
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("QT_QPA_PLATFORM="))
            kept.emplace_back(entry);
    }
    std::vector<char*> environment;
    for (std::string& entry : kept)
        environment.push_back(entry.data());
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Nor progress lines on the terminal the benchmark runs in.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, NUBRIC_PROGRAM, &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// "nubric run FILE --port ..." for these boards, started now.
pid_t startSending(const std::filesystem::path& program, const std::vector<std::unique_ptr<PseudoTerminal>>& boards)
{
    std::vector<std::string> arguments{"run", program.string()};
    for (const auto& board : boards) {
        arguments.push_back("--port");
        arguments.push_back(board->slavePath());
    }
    return startNubric(arguments);
}

// Milliseconds from start to end of one whole process; negative when it
// failed, or ended with a code other than the one expected.
double wholeProcess(const std::vector<std::string>& arguments, int expected = 0)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = startNubric(arguments);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    const double elapsed = milliseconds(Clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == expected ? elapsed : -1;
}

// Time to send the program to that many boards at once, every board read as
// it comes; negative when a board did not get the whole stream.
double sendTo(std::size_t count, const std::filesystem::path& program)
{
    std::vector<std::unique_ptr<PseudoTerminal>> boards;
    for (std::size_t i = 0; i < count; ++i)
        boards.push_back(std::make_unique<PseudoTerminal>());
    const Clock::time_point start = Clock::now();
    const pid_t pid = startSending(program, boards);
    if (pid < 0)
        return -1;
    std::vector<std::size_t> received(count);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < count; ++i)
        readers.emplace_back([&, i] { received[i] = boards[i]->read(kStreamBytes, std::chrono::seconds(30)).size(); });
    for (std::thread& reader : readers)
        reader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = milliseconds(Clock::now() - start);
    const bool whole = std::all_of(received.begin(), received.end(), [](std::size_t got) { return got == kStreamBytes; });
    return whole && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

void BM_ThirtyTwoBoardsAgainstOne(benchmark::State& state)
{
    nubric::test::TempDir folder;
    const std::filesystem::path program = writeProgram(folder);
    std::vector<double> one;
    std::vector<double> many;
    for (auto _ : state) {
        const double single = sendTo(1, program);
        const double all = sendTo(32, program);
        if (single < 0 || all < 0) {
            state.SkipWithError("a board did not get the whole program");
            return;
        }
        one.push_back(single);
        many.push_back(all);
        state.SetIterationTime(all / 1000);
    }
    state.counters["one_ms"] = median(one);
    state.counters["thirty_two_ms"] = median(many);
    state.counters["ratio"] = median(many) / median(one);
}
BENCHMARK(BM_ThirtyTwoBoardsAgainstOne)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartToFirstByte(benchmark::State& state)
{
    nubric::test::TempDir folder;
    const std::filesystem::path program = writeProgram(folder);
    std::vector<double> first;
    for (auto _ : state) {
        std::vector<std::unique_ptr<PseudoTerminal>> boards;
        boards.push_back(std::make_unique<PseudoTerminal>());
        const Clock::time_point start = Clock::now();
        const pid_t pid = startSending(program, boards);
        const std::string byte = pid < 0 ? std::string() : boards.front()->read(1, std::chrono::seconds(10));
        const double elapsed = milliseconds(Clock::now() - start);
        boards.front()->read(kStreamBytes - 1, std::chrono::seconds(10));
        int status = 0;
        if (pid >= 0)
            waitpid(pid, &status, 0);
        if (byte != "p") {
            state.SkipWithError("the program sent nothing");
            return;
        }
        first.push_back(elapsed);
        state.SetIterationTime(elapsed / 1000);
    }
    state.counters["first_byte_ms"] = median(first);
    state.counters["ratio"] = median(first) / kConnectDelayMilliseconds;
}
BENCHMARK(BM_StartToFirstByte)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HelpAndPortsAgainstVersion(benchmark::State& state)
{
    std::vector<double> version;
    std::vector<double> help;
    std::vector<double> ports;
    for (auto _ : state) {
        // Taken in turns, so that a busy moment of the machine falls on all three alike.
        const double v = wholeProcess({"--version"});
        const double h = wholeProcess({"--help"});
        const double p = wholeProcess({"ports", "--json"});
        if (v < 0 || h < 0 || p < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        version.push_back(v);
        help.push_back(h);
        ports.push_back(p);
        state.SetIterationTime((v + h + p) / 1000);
    }
    state.counters["version_ms"] = median(version);
    state.counters["help_ms"] = median(help);
    state.counters["ports_json_ms"] = median(ports);
    state.counters["help_ratio"] = median(help) / median(version);
    state.counters["ports_ratio"] = median(ports) / median(version);
}
BENCHMARK(BM_HelpAndPortsAgainstVersion)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

// "nubric sim" of each example program's first second (answers given where
// it asks), whole processes, against "nubric --version" taken in turns.
void BM_SimOfTheExamplesAgainstVersion(benchmark::State& state)
{
    const std::filesystem::path examples = NUBRIC_EXAMPLES;
    struct Run {
        const char* file;
        int exitCode;  // a limit, or no answer left
    };
    const Run runs[] = {{"blink.nubr", 3}, {"count.nubr", 3}, {"double.nubr", 1}, {"threshold.nubr", 3}};
    std::vector<double> version;
    std::vector<double> sim;
    for (auto _ : state) {
        double all = 0;
        for (const Run& run : runs) {
            const double v = wholeProcess({"--version"});
            const double s = wholeProcess(
                {"sim", (examples / run.file).string(), "--time", "1", "--input", "5", "--input", "7"}, run.exitCode);
            if (v < 0 || s < 0) {
                state.SkipWithError("the program failed");
                return;
            }
            version.push_back(v);
            sim.push_back(s);
            all += v + s;
        }
        state.SetIterationTime(all / 1000);
    }
    state.counters["version_ms"] = median(version);
    state.counters["sim_ms"] = median(sim);
    state.counters["sim_ratio"] = median(sim) / median(version);
}
BENCHMARK(BM_SimOfTheExamplesAgainstVersion)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

// "nubric terminal" on a link to the board, its input and output on pipes
// the benchmark holds.
class RunningTerminal {
public:
    explicit RunningTerminal(const std::filesystem::path& link)
    {
        if (::pipe2(m_input, O_CLOEXEC) != 0 || ::pipe2(m_output, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> words{NUBRIC_PROGRAM, "terminal", "-p", link.string()};
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, m_input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, m_output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, NUBRIC_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(m_input[0]);
        ::close(m_output[1]);
    }
    ~RunningTerminal()
    {
        // End of input ends it.
        ::close(m_input[1]);
        int status = 0;
        if (m_pid > 0)
            waitpid(m_pid, &status, 0);
        ::close(m_output[0]);
    }
    RunningTerminal(const RunningTerminal&) = delete;
    RunningTerminal& operator=(const RunningTerminal&) = delete;

    // Milliseconds until the terminal shows the number, which the board
    // prints every 5 ms meanwhile; nothing when it has not within 10 s.
    std::optional<double> untilShown(PseudoTerminal& board, const std::string& number)
    {
        const Clock::time_point start = Clock::now();
        std::string shown;
        while (Clock::now() - start < std::chrono::seconds(10)) {
            board.write(number + "\r");
            pollfd ready{m_output[0], POLLIN, 0};
            if (::poll(&ready, 1, 5) > 0) {
                char chunk[4096];
                const ssize_t got = ::read(m_output[0], chunk, sizeof chunk);
                if (got <= 0)
                    return std::nullopt;
                shown.append(chunk, static_cast<std::size_t>(got));
                if (shown.find(number + "\n") != std::string::npos)
                    return milliseconds(Clock::now() - start);
            }
        }
        return std::nullopt;
    }

    bool running() const { return m_pid > 0; }

private:
    int m_input[2] = {-1, -1};
    int m_output[2] = {-1, -1};
    pid_t m_pid = -1;
};

void BM_TerminalFromBoardsReturnToFirstNumber(benchmark::State& state)
{
    nubric::test::TempDir folder;
    const std::filesystem::path link = folder.path() / "board";
    // Every board stays until the terminal has ended: a pseudo-terminal's
    // number must not go to the next while a port may still hold it.
    std::vector<std::unique_ptr<PseudoTerminal>> boards;
    boards.push_back(std::make_unique<PseudoTerminal>());
    std::filesystem::create_symlink(boards.back()->slavePath(), link);
    std::vector<double> back;
    {
        RunningTerminal terminal(link);
        if (!terminal.running() || !terminal.untilShown(*boards.back(), "1")) {
            state.SkipWithError("the terminal did not start");
            return;
        }
        for (auto _ : state) {
            std::filesystem::remove(link);
            boards.back()->closeMaster();
            // Time enough for the terminal to see the board go.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            boards.push_back(std::make_unique<PseudoTerminal>());
            std::filesystem::create_symlink(boards.back()->slavePath(), link);
            const std::optional<double> elapsed = terminal.untilShown(*boards.back(), std::to_string(back.size() + 2));
            if (!elapsed) {
                state.SkipWithError("the board's number never showed after its return");
                return;
            }
            back.push_back(*elapsed);
            state.SetIterationTime(*elapsed / 1000);
        }
    }
    state.counters["back_ms"] = median(back);
}
BENCHMARK(BM_TerminalFromBoardsReturnToFirstNumber)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
