// The real nubric program, started as a user starts it, with no display:
// DISPLAY and QT_QPA_PLATFORM are taken from its environment. Pseudo-terminals
// stand in for the boards.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/hextext.h"
#include "doubles/sessiondownload.h"
#include "files/programfile.h"
#include "files/wholefile.h"
#include "link/terminal.h"
#include "port/devicelock.h"
#include "port/portinfo.h"
#include "port/qtserialport.h"
#include "port/systemportfacts.h"
#include "support/commalanguage.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::PseudoTerminal;

// The test run's own environment, handed unchanged to the programs started with `posix_spawn`.
extern char** environ;

namespace {

const std::string kIndent(14, ' ');
// How long `finish` waits for a program to end, in milliseconds.
constexpr int kFinishMilliseconds = 60000;

// A program with remarks, labels, jumps both ways and a code word for every
// kind of box, long enough that the pauses show.
std::string fixtureProgram()
{
    // There are 50 lines and 47 instructions: the 5 after the remark, 40 counting ones, Print and
    // Goto. L1: marks address 1 and L2: marks address 45, after 5 + 40 instructions, so the If is
    // rewritten to jump to 0x2D.
    std::vector<std::string> lines{kIndent + "REM fixture", "0x09FF  Pdir = 255", kIndent + "L1:",
                                   "0x0280  B = 128",       "0x3C00  A = AD0 ",   "0x2302  If A>B Goto L2:",
                                   "0x19FA  Delay ms = 250"};
    // Forty filler instructions with code words 0x0100 to 0x0127.
    for (int i = 0; i < 40; ++i)
        lines.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = " + std::to_string(i));
    lines.push_back(kIndent + "L2:");
    lines.push_back("0x4200  Print A ");
    lines.push_back("0x2001  Goto L1:");
    // The text as the window writes a file, for the tests to save under a .nubr name.
    return programFileText(lines);
}

// That many instructions and nothing else: code words 256, 257, ...
std::string longProgram(int instructions)
{
    // Instruction i gets code word 0x0100 + i, so a download of 256 begins "p 256 256 257".
    // Instruction 257 lands at address 256, beyond the board's addresses.
    std::vector<std::string> lines;
    for (int i = 0; i < instructions; ++i)
        lines.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    return programFileText(lines);
}

// How a started program ended and what it wrote on its two outputs.
struct Finished {
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;     // the signal that ended it
    std::string out;
    std::string err;
};

// Sends the running program a signal; never to a process id that is not
// positive, which would signal the whole process group and the test run with it.
void sendSignal(QProcess& process, int signal)
{
    // The assert stops the test before `kill` could get a pid of 0 or less.
    const qint64 pid = process.processId();
    ASSERT_GT(pid, 0) << "the program has already ended: " << process.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(pid), signal);
}

// Typed into the program's standard input, handed over at once.
void type(QProcess& process, const char* text)
{
    // Waits until all of the text has gone to the program, giving up only when a write makes no
    // progress for ten seconds.
    process.write(text);
    while (process.bytesToWrite() > 0 && process.waitForBytesWritten(10000)) {
    }
}

// Each test has its own folder, holding lesson3.nubr built from `fixtureProgram`, as the program's
// working folder.
class CommandTest : public ::testing::Test {
protected:
    // A core application must exist before any `QProcess` is used.
    void SetUp() override { test::ensureCoreApplication(); }

    // The program started in the test's folder without a display, not yet finished.
    std::unique_ptr<QProcess> start(const QStringList& arguments, QProcessEnvironment environment = headless(),
                                    const QString& executable = QStringLiteral(NUBRIC_PROGRAM))
    {
        // Relative FILE names and Nubric.ini are looked up in the test's folder because the
        // program starts there.
        auto process = std::make_unique<QProcess>();
        process->setProgram(executable);
        process->setArguments(arguments);
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->setProcessEnvironment(environment);
        // As from a shell: the signals that stop a send are not ignored, whatever the test run ignores.
        process->setChildProcessModifier([] {
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            ::signal(SIGHUP, SIG_DFL);
        });
        process->start();
        // `EXPECT` rather than `ASSERT`, because the function must still return the process.
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Closes the program's input first, so one that reads standard input sees its end and can
    // finish.
    Finished finish(QProcess& process)
    {
        process.closeWriteChannel();
        if (process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process.waitForFinished(kFinishMilliseconds)) << "still running";
        }
        Finished finished;
        const bool exited = process.exitStatus() == QProcess::NormalExit;
        // A normal exit gives its code. When a signal ended the program, the code reads the
        // signal's number from `exitCode()` and sets the exit code to -1.
        finished.exitCode = exited ? process.exitCode() : -1;
        finished.signal = exited ? 0 : process.exitCode();
        finished.out = process.readAllStandardOutput().toStdString();
        finished.err = process.readAllStandardError().toStdString();
        return finished;
    }

    Finished run(const QStringList& arguments) { return finish(*start(arguments)); }

    // Fed this on standard input.
    Finished runWithInput(const QStringList& arguments, const std::string& input)
    {
        auto process = start(arguments);
        type(*process, input.c_str());
        return finish(*process);
    }

    // The program with standard error, and standard output unless toPipe, on
    // a terminal of that height taking TERM's value; out and err hold what
    // the pipe got and what the terminal showed.
    Finished runOnTerminal(const QStringList& arguments, const char* term, unsigned short rows, bool toPipe = false)
    {
        PseudoTerminal screen;
        screen.setSize(rows, 100);
        QProcessEnvironment environment = headless();
        environment.insert(QStringLiteral("TERM"), QString::fromLatin1(term));
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(NUBRIC_PROGRAM));
        process->setArguments(arguments);
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->setProcessEnvironment(environment);
        if (!toPipe)
            process->setStandardOutputFile(QString::fromStdString(screen.slavePath()));
        process->setStandardErrorFile(QString::fromStdString(screen.slavePath()));
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        std::string shown;
        // Reads the terminal every 20 ms while the program runs, so what it draws is gathered as
        // it goes; the last `readAll` takes what came at the end.
        while (!process->waitForFinished(20))
            shown += screen.readAll(10ms);
        shown += screen.readAll();
        Finished finished = finish(*process);
        finished.err = shown;
        return finished;
    }

    // The program writing into the descriptor given as its standard output
    // (a pipe nobody reads, /dev/full), its folder's files named by full path.
    Finished runInto(const QStringList& arguments, int output)
    {
        std::vector<std::string> words{NUBRIC_PROGRAM};
        for (const QString& argument : arguments)
            words.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int errors[2];
        // `O_CLOEXEC` closes the pipe's original ends in the child at exec; only the copy on
        // descriptor 2 stays open there.
        EXPECT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, NUBRIC_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(errors[1]);
        Finished finished;
        EXPECT_EQ(spawned, 0);
        char buffer[4096];
        // All of standard error is read before `waitpid`, so the loop ends when the program, the
        // last holder of the write end, has gone.
        for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
            finished.err.append(buffer, static_cast<std::size_t>(got));
        ::close(errors[0]);
        int status = 0;
        // When spawning failed, `status` stays 0 and reads as exit code 0; the `EXPECT` on
        // `spawned` above reports the failure.
        if (spawned == 0)
            ::waitpid(pid, &status, 0);
        finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return finished;
    }

    // The user's own settings of every program the tests start: a folder of
    // the test run's, never the user's.
    static const std::filesystem::path& userSettings()
    {
        // A function-local static: one folder, made on first use and shared by every test in the
        // run, standing for the user's settings.
        static const test::TempDir folder;
        return folder.path();
    }

    static QProcessEnvironment headless()
    {
        // `XDG_CONFIG_HOME` points the program's own settings at the shared folder. Removing the
        // display variables makes each program start as it would with no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(userSettings().string()));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return environment;
    }

    // The program started through a shell, in language, with a FILE argument
    // made by printf from named: bytes that need not be UTF-8 reach it as they are.
    std::unique_ptr<QProcess> startNaming(const char* language, const char* subcommand, const char* named,
                                          const std::string& more = {})
    {
        // "$0" is the program's path, passed as the shell's first argument. `printf` turns the
        // octal escapes in `named` into raw bytes. `more` is left unquoted, so the shell splits it
        // into words such as "--port" and a path.
        QProcessEnvironment environment = headless();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(language));
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral("/bin/sh"));
        process->setArguments({QStringLiteral("-c"),
                               QStringLiteral("exec \"$0\" %1 \"$(printf '%2')\" %3")
                                   .arg(QString::fromLatin1(subcommand), QString::fromLatin1(named),
                                        QString::fromStdString(more)),
                               QStringLiteral(NUBRIC_PROGRAM)});
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->setProcessEnvironment(environment);
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // A "--port" pair for each board, in the order the boards are held.
    static QStringList portsOf(const std::vector<std::unique_ptr<PseudoTerminal>>& boards)
    {
        QStringList arguments;
        for (const auto& board : boards)
            arguments << QStringLiteral("--port") << QString::fromStdString(board->slavePath());
        return arguments;
    }

    // What the window's Run or EEPROM sends for the file, as its session sends it.
    static std::string windowStream(Destination destination, const std::filesystem::path& file)
    {
        test::ensureCoreApplication();
        // A settings folder of its own, so the test folder's Nubric.ini is neither read nor
        // changed.
        test::TempDir settingsFolder;
        Editor editor;
        BoxTexts boxes;
        editor.load(readProgram(file).value(), boxes);
        return downloadThroughSession(destination, editor, settingsFolder.write("Nubric.ini", "3\r\n")).stream;
    }

    // `program` is declared after `folder` and written into it, so the two must keep this order.
    test::TempDir folder;
    std::filesystem::path program = folder.write("lesson3.nubr", fixtureProgram());
};

// Reads every board at once while the program sends, each up to the length expected.
std::vector<std::string> readBoards(std::vector<std::unique_ptr<PseudoTerminal>>& boards, std::size_t length)
{
    std::vector<std::string> received(boards.size());
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < boards.size(); ++i)
        readers.emplace_back([&, i] { received[i] = boards[i]->read(length, 30s); });
    for (std::thread& reader : readers)
        reader.join();
    return received;
}

std::vector<std::unique_ptr<PseudoTerminal>> makeBoards(std::size_t count)
{
    std::vector<std::unique_ptr<PseudoTerminal>> boards;
    for (std::size_t i = 0; i < count; ++i)
        boards.push_back(std::make_unique<PseudoTerminal>());
    return boards;
}

// Splits on newlines without keeping them, so "a\nb\n" gives {"a", "b"}. Text that does not end in
// a newline fails the check, and its last piece is dropped.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, text.size()) << "an unfinished last line";
    return lines;
}

}  // namespace

// The stream starts with the command and the count, then each code word in decimal: 0x09FF is 2559
// and 0x0280 is 640. The port comes either from --port or from Nubric.ini; the name is given with
// or without .nubr.
TEST_F(CommandTest, RunAndEepromSendWhatTheWindowSendsByteForByte)
{
    for (const Destination destination : {Destination::Run, Destination::Eeprom}) {
        const std::string expected = windowStream(destination, program);
        ASSERT_TRUE(expected.starts_with(destination == Destination::Run ? "p 47 2559 640" : "e 47 2559 640"))
            << expected;

        // The port from --port, and from Nubric.ini as the window takes it; the
        // name as typed into the file name box.
        PseudoTerminal board;
        // Written before the second argument list, which gives no --port and so must take this
        // port.
        folder.write("Nubric.ini", board.slavePath() + "\r\n");
        const QString subcommand = destination == Destination::Run ? QStringLiteral("run") : QStringLiteral("eeprom");
        for (const QStringList& arguments :
             {QStringList{subcommand, QStringLiteral("lesson3.nubr"), QStringLiteral("--port"),
                          QString::fromStdString(board.slavePath())},
              QStringList{subcommand, QStringLiteral("lesson3")}}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const Finished finished = run(arguments);
            EXPECT_EQ(board.readAll(), expected);
            EXPECT_EQ(finished.exitCode, 0) << finished.err;
            // One result line per board: the port, "sent" and the exact stream.
            EXPECT_EQ(finished.out, board.slavePath() + ": sent " + expected + "\n");
            EXPECT_EQ(finished.err, "");
        }
    }
}

// Eight pseudo-terminals, read at the same time while the program sends, must each get exactly the
// whole stream.
TEST_F(CommandTest, EightBoardsAtOnceEachGetTheWholeStream)
{
    const std::string expected = windowStream(Destination::Eeprom, program);
    auto boards = makeBoards(8);
    auto process = start(QStringList{QStringLiteral("eeprom"), QStringLiteral("lesson3")} + portsOf(boards));
    // The boards are read before `finish`, while the program is still sending.
    const std::vector<std::string> received = readBoards(boards, expected.size());
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    const std::vector<std::string> results = linesOf(finished.out);
    ASSERT_EQ(results.size(), boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i], expected);
        // After the expected length, nothing more is waiting on the board.
        EXPECT_EQ(boards[i]->readAll(), "");  // and nothing more
        // In the order given, whichever finished first; no progress lines into a pipe.
        EXPECT_EQ(results[i], boards[i]->slavePath() + ": sent " + expected);
    }
}

// A port that does not exist fails on its own; the two boards on either side still get the whole
// stream. Exit code 1 reports the one failure, and the results keep the order the ports were given
// in.
TEST_F(CommandTest, AMissingPortAmongThreeFailsAloneAndEndsWith1)
{
    const std::string expected = windowStream(Destination::Run, program);
    auto boards = makeBoards(2);
    const std::string missing = "/dev/ttyUSB-nubric-missing";
    auto process = start({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"),
                          QString::fromStdString(boards[0]->slavePath()), QStringLiteral("--port"),
                          QString::fromStdString(missing), QStringLiteral("--port"),
                          QString::fromStdString(boards[1]->slavePath())});
    const std::vector<std::string> received = readBoards(boards, expected.size());
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(received, (std::vector<std::string>{expected, expected}));
    const std::vector<std::string> results = linesOf(finished.out);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], boards[0]->slavePath() + ": sent " + expected);
    EXPECT_TRUE(results[1].starts_with(missing + ": COM ERROR: no such port: " + missing)) << results[1];
    EXPECT_EQ(results[2], boards[1]->slavePath() + ": sent " + expected);
}

// The board takes nothing at all, so the send must end as stalled.
TEST_F(CommandTest, ABoardThatTakesNothingEndsTheSendAsStalledWith1)
{
    PseudoTerminal board;
    board.stopTaking();
    const auto began = std::chrono::steady_clock::now();
    const Finished finished = run({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"),
                                   QString::fromStdString(board.slavePath()), QStringLiteral("--json")});
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(finished.exitCode, 1) << finished.err;
    const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out)).array();
    ASSERT_EQ(results.size(), 1) << finished.out;
    const QJsonObject result = results[0].toObject();
    EXPECT_FALSE(result.value("ok").toBool());
    EXPECT_EQ(result.value("error").toString(), "stalled");
    EXPECT_TRUE(result.value("message").toString().startsWith("device stalled: " + QString::fromStdString(board.slavePath())))
        << finished.out;
    // The deadline is five seconds of nothing taken, not a hang.
    EXPECT_LT(took, SerialPort::kStallTimeout + std::chrono::seconds(5));
}

TEST_F(CommandTest, AFarJumpSendsNothingToAnyBoardAndEndsWith3)
{
    std::vector<std::string> lines(300, "0x4A00  Nop ");
    lines.push_back(kIndent + "L1:");
    lines.push_back("0x2001  Goto L1:");
    folder.write("far.nubr", programFileText(lines));
    auto boards = makeBoards(3);
    for (const QString& subcommand : {QStringLiteral("run"), QStringLiteral("eeprom")}) {
        const Finished finished = run(QStringList{subcommand, QStringLiteral("far")} + portsOf(boards));
        EXPECT_EQ(finished.exitCode, 3);
        EXPECT_EQ(finished.out, "");
        EXPECT_NE(finished.err.find("line 302 jumps to L1: at address 300, beyond 255"), std::string::npos)
            << finished.err;
        for (const auto& board : boards)
            EXPECT_EQ(board->readAll(), "");
    }
    // List shows the program anyway, with the far jump noted, but still ends with 3.
    const Finished listed = run({QStringLiteral("list"), QStringLiteral("far")});
    EXPECT_EQ(listed.exitCode, 3);
    EXPECT_NE(listed.out.find("jump beyond 255: L1: lies at address 300"), std::string::npos);
}

TEST_F(CommandTest, InstructionsBeyondAddress255AreSaidAsListSaysThemAndNothingIsSent)
{
    // No jump at all: only the board's one-byte addresses stand in the way.
    folder.write("long.nubr", longProgram(300));
    const std::string words = "line 257: address beyond 255: the board's addresses are one byte";
    auto boards = makeBoards(2);
    for (const QString& subcommand : {QStringLiteral("run"), QStringLiteral("eeprom")}) {
        SCOPED_TRACE(subcommand.toStdString());
        const Finished finished = run(QStringList{subcommand, QStringLiteral("long")} + portsOf(boards));
        EXPECT_EQ(finished.exitCode, 3);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, "nubric: long: " + words + ": the program has 300 instructions and the board takes "
                                "256: shorten it to 256; nothing was sent\n");
        for (const auto& board : boards)
            EXPECT_EQ(board->readAll(), "");
    }
    const Finished listed = run({QStringLiteral("list"), QStringLiteral("long")});
    EXPECT_EQ(listed.exitCode, 3);
    // The listing's columns: line, address, code in hexadecimal and decimal, text, then "!" and
    // the note. Instruction 257 is 0x0100 + 256 = 0x0200, which is 512.
    EXPECT_NE(listed.out.find(" 257      256  0x0200      512  A = x  ! address beyond 255: the board's addresses are one byte\n"),
              std::string::npos)
        << listed.out;
    EXPECT_EQ(listed.err, "nubric: long: " + words + ": the program cannot be sent as it stands\n");

    // 256 instructions fill the board's addresses and go.
    folder.write("full.nubr", longProgram(256));
    const Finished full = run({QStringLiteral("run"), QStringLiteral("full"), QStringLiteral("-p"),
                               QString::fromStdString(boards[0]->slavePath())});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_TRUE(boards[0]->readAll().starts_with("p 256 256 257"));
}

// Every case ends with exit code 2 and a message on standard error starting "nubric: ". The board
// given in many of them is never written to.
TEST_F(CommandTest, BadUsageAndUnreadableFilesEndWith2)
{
    PseudoTerminal board;
    const QString port = QString::fromStdString(board.slavePath());
    struct Case {
        QStringList arguments;
        const char* said;
    };
    const Case cases[] = {
        {{QStringLiteral("run"), QStringLiteral("missing"), QStringLiteral("--port"), port},
         "could not open \"missing.nubr\": No such file or directory"},
        {{QStringLiteral("list"), QStringLiteral("missing.nubr")}, "could not open \"missing.nubr\""},
        {{QStringLiteral("run"), QStringLiteral("--port"), port}, "run: give one FILE"},
        {{QStringLiteral("eeprom"), QStringLiteral("lesson3"), QStringLiteral("--all"), QStringLiteral("--port"), port},
         "give --port or --all, not both"},
        {{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"), QStringLiteral("COM0")},
         "--port COM0 names no port"},
        {{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("-p"), QStringLiteral("ttyUSB0")},
         "--port ttyUSB0 names no port: a device path starts with /dev/, as /dev/ttyUSB0 does"},
        {{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"), port, QStringLiteral("--port"), port},
         "that port is given twice"},
        {{QStringLiteral("run"), QStringLiteral("lesson3")}, "no port given with --port or --all, and settings file missing"},
        {{QStringLiteral("terminal"), QStringLiteral("--port"), port, QStringLiteral("--port"), port},
         "terminal: give one --port"},
        {{QStringLiteral("list"), QStringLiteral("lesson3"), QStringLiteral("--port"), port}, "Unknown option 'port'"},
        {{QStringLiteral("ports"), QStringLiteral("--names"), QStringLiteral("--json")},
         "ports: give --json or --names, not both"},
        {{QStringLiteral("send"), QStringLiteral("lesson3")}, "unknown subcommand \"send\" (nubric --help"},
        {{QStringLiteral("rn"), QStringLiteral("lesson3")}, "unknown subcommand \"rn\": did you mean run?"},
        // Neither the command line's nor the window's: never a window nobody asked for.
        {{QStringLiteral("-V")}, "unknown option \"-V\""},
        {{QStringLiteral("-x")}, "unknown option \"-x\""},
        {{QStringLiteral("lesson3.nubr"), QStringLiteral("--verbose")}, "unknown option \"--verbose\""},
        {{QStringLiteral("help"), QStringLiteral("send")}, "help takes one subcommand"},
        {{QStringLiteral("sim")}, "sim: give one FILE"},
        {{QStringLiteral("sim"), QStringLiteral("missing")}, "could not open \"missing.nubr\""},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--input"), QStringLiteral("300")},
         "sim: --input \"300\": give a number from 0 to 255: decimal (200), hexadecimal (0xC8) or four to eight "
         "binary digits (11001000)"},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--pin"), QStringLiteral("high")},
         "sim: --pin \"high\""},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--ad1"), QStringLiteral("-1")},
         "sim: --ad1 \"-1\""},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--time"), QStringLiteral("1,5")},
         "sim: --time \"1,5\": give seconds of simulated time"},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--time"), QStringLiteral("1e99")},
         "sim: --time \"1e99\""},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--steps"), QStringLiteral("-3")},
         "sim: --steps \"-3\": give a whole number of instructions"},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--steps"), QStringLiteral("1"),
          QStringLiteral("--steps"), QStringLiteral("2")},
         "sim: give one --steps"},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--instruction-time"), QStringLiteral("0.5")},
         "sim: --instruction-time \"0.5\": give microseconds from 1 to 1000000"},
        {{QStringLiteral("sim"), QStringLiteral("lesson3"), QStringLiteral("--port"), port}, "Unknown option 'port'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished finished = run(c.arguments);
        EXPECT_EQ(finished.exitCode, 2);
        // Asked for JSON, a script reads the error as JSON as well.
        if (c.arguments.contains(QStringLiteral("--json")))
            EXPECT_NE(finished.out.find("\"error\": \"usage\""), std::string::npos) << finished.out;
        else
            EXPECT_EQ(finished.out, "");
        EXPECT_TRUE(finished.err.starts_with("nubric: ")) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
    }
    // No case got as far as the port, so the board received nothing.
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(CommandTest, AFileNameInLatin1ListsAndRunsAsTypedInAnyLanguage)
{
    // "café.nubr" as an older file server writes it; the shell hands the
    // program the bytes as they stand, whatever the language says.
    const std::string latin1 = "caf\xE9.nubr";
    // The original is removed, so only the Latin-1 name can be what was found and listed.
    std::filesystem::copy_file(program, folder.path() / latin1);
    std::filesystem::remove(program);
    const std::string expected = windowStream(Destination::Run, folder.path() / latin1);
    struct Case {
        const char* named;  // the FILE argument, as printf writes it
        const char* as;
    };
    // The `printf` escapes are octal: the first two cases give the file's own byte and the third
    // the name in UTF-8. All three must reach the same file.
    const Case cases[] = {
        {"caf\\351.nubr", "its own bytes"},
        {"caf\\351", "its own bytes, without the ending"},
        {"caf\\303\\251.nubr", "typed in UTF-8"},
    };
    // The C locale and the UTF-8 one must both find the file from the same bytes.
    for (const char* language : {"C", "C.UTF-8"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ", " + c.as);
            const Finished listed = finish(*startNaming(language, "list", c.named));
            EXPECT_EQ(listed.exitCode, 0) << listed.err;
            EXPECT_NE(listed.out.find("If A>B Goto L2:"), std::string::npos) << listed.out;

            PseudoTerminal board;
            const Finished sent = finish(*startNaming(language, "run", c.named, "--port " + board.slavePath()));
            EXPECT_EQ(sent.exitCode, 0) << sent.err;
            EXPECT_EQ(board.readAll(), expected);
        }
        // A name that finds no file is said readably.
        const Finished missing = finish(*startNaming(language, "list", "caf\\351x"));
        EXPECT_EQ(missing.exitCode, 2);
        EXPECT_NE(missing.err.find("could not open \"caf\xC3\xA9x.nubr\": No such file or directory"),
                  std::string::npos)
            << missing.err;
    }
}

TEST_F(CommandTest, ListAndPortsWriteJsonWithTheirFields)
{
    // The JSON listing has one object per line, 50 for the fixture. A remark has null address and
    // code, and an instruction has its address, its code as a number and as hexadecimal, its text
    // and its flags.
    const Finished listed = run({QStringLiteral("list"), QStringLiteral("lesson3"), QStringLiteral("--json")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    QJsonParseError error{};
    const QJsonDocument listing = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << listed.out;
    ASSERT_TRUE(listing.isArray());
    const QJsonArray lines = listing.array();
    ASSERT_EQ(lines.size(), 50);
    const QJsonObject remark = lines.at(0).toObject();
    EXPECT_EQ(remark.value("line").toInt(), 1);
    EXPECT_EQ(remark.value("kind").toString(), "remark");
    EXPECT_TRUE(remark.value("address").isNull());
    EXPECT_TRUE(remark.value("code").isNull());
    EXPECT_EQ(remark.value("text").toString(), "REM fixture");
    const QJsonObject jump = lines.at(5).toObject();
    EXPECT_EQ(jump.value("line").toInt(), 6);
    EXPECT_EQ(jump.value("kind").toString(), "instruction");
    EXPECT_EQ(jump.value("address").toInt(), 3);
    EXPECT_EQ(jump.value("code").toInt(), 0x232D);  // L2: lies at address 45
    EXPECT_EQ(jump.value("hex").toString(), "0x232D");
    EXPECT_EQ(jump.value("text").toString(), "If A>B Goto L2:");
    EXPECT_TRUE(jump.value("flags").toArray().isEmpty());

    // The ports depend on the machine, so only the shape of each entry is checked, not how many
    // there are.
    const Finished ports = run({QStringLiteral("ports"), QStringLiteral("--json")});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const QJsonDocument present = QJsonDocument::fromJson(QByteArray::fromStdString(ports.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << ports.out;
    ASSERT_TRUE(present.isArray());
    // Whatever this machine has: every port with every field, null where it is not known.
    for (const QJsonValue& port : present.array()) {
        const QJsonObject fields = port.toObject();
        EXPECT_TRUE(fields.value("device").toString().startsWith("/dev/"));
        for (const char* field : {"description", "manufacturer", "serialNumber"})
            EXPECT_TRUE(fields.value(field).isNull() || !fields.value(field).toString().isEmpty()) << field;
        for (const char* field : {"vid", "pid"})
            EXPECT_TRUE(fields.value(field).isNull() || fields.value(field).toString().size() == 4) << field;
    }

    // The same ports, one path a line, for scripts and completions.
    const Finished names = run({QStringLiteral("ports"), QStringLiteral("--names")});
    ASSERT_EQ(names.exitCode, 0) << names.err;
    std::string devices;
    for (const QJsonValue& port : present.array())
        devices += port.toObject().value("device").toString().toStdString() + "\n";
    EXPECT_EQ(names.out, devices);
    EXPECT_EQ(names.err, "");
}

// What the program wrote on the channel, gathered into seen, until it holds text.
bool waitForText(QProcess& process, QProcess::ProcessChannel channel, std::string& seen, const std::string& text)
{
    process.setReadChannel(channel);
    for (;;) {
        seen += process.readAll().toStdString();
        if (seen.find(text) != std::string::npos)
            return true;
        if (!process.waitForReadyRead(10000))
            return false;
    }
}

// A typed 0x1F reaches the board as " 31\r": decimal, with a leading blank and a carriage return.
// The board's "123\r" is shown as "123\n", and a typed line's own CR is dropped. Then each of four
// endings is tried.
TEST_F(CommandTest, TerminalShowsTheBoardsNumbersAndAnswersTypedLines)
{
    // How it is ended: a signal as a send ends by it, the input from a pipe
    // ending (it goes on showing the board), or the board vanishing.
    enum class End { Interrupt, Terminate, InputEnds, BoardVanishes };
    for (const End end : {End::Interrupt, End::Terminate, End::InputEnds, End::BoardVanishes}) {
        SCOPED_TRACE(static_cast<int>(end));
        PseudoTerminal board;
        QStringList arguments{QStringLiteral("terminal"), QStringLiteral("--port"),
                              QString::fromStdString(board.slavePath())};
        // Ends as it always did, rather than waiting for the board to come back.
        if (end == End::BoardVanishes)
            arguments << QStringLiteral("--no-reconnect");
        auto process = start(arguments);
        type(*process, "0x1F\n");
        // Reading the answer shows the port is open before the board writes back.
        EXPECT_EQ(board.read(4, 10s), " 31\r");  // the answer; the port is open
        board.write("123\r");
        std::string shown;
        ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, shown, "123\n"));
        type(*process, "5\r\n");  // a line from another system, with its CR
        EXPECT_EQ(board.read(3, 10s), " 5\r");

        switch (end) {
        case End::Interrupt:
            sendSignal(*process, SIGINT);
            break;
        case End::Terminate:
            sendSignal(*process, SIGTERM);
            break;
        // Closing the input does not end the terminal: it still shows what the board sends, and a
        // signal has to end it.
        case End::InputEnds:
            process->closeWriteChannel();
            board.write("77\r");
            ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, shown, "77\n")) << "still shown";
            EXPECT_EQ(process->state(), QProcess::Running);
            sendSignal(*process, SIGTERM);
            break;
        // With --no-reconnect, losing the board ends the program with exit code 1 and a disconnect
        // message, while its input is still open.
        case End::BoardVanishes:
            board.closeMaster();
            // With its input still open: the loss alone ends it.
            EXPECT_TRUE(process->waitForFinished(kFinishMilliseconds));
            break;
        }
        const Finished finished = finish(*process);
        if (end == End::BoardVanishes) {
            EXPECT_EQ(finished.exitCode, 1);
            EXPECT_NE(finished.err.find(": COM ERROR: device disconnected: " + board.slavePath()), std::string::npos)
                << finished.err;
            continue;
        }
        // Ended by the signal, as the shell expects: 130 or 143.
        EXPECT_EQ(finished.signal, end == End::Interrupt ? SIGINT : SIGTERM) << finished.err;
        EXPECT_EQ(finished.err, "");
        EXPECT_EQ(board.readAll(), "") << "nothing more was sent";
        // The lock file is gone, so the port was closed before the program ended.
        EXPECT_FALSE(std::filesystem::exists(deviceLockFile(board.slavePath()))) << "the port was closed";
    }
}

// Typed at a terminal, the end of input (Ctrl+D) ends it with 0, as it always did.
TEST_F(CommandTest, TerminalEndsWithCtrlDTypedAtATerminal)
{
    PseudoTerminal board;
    PseudoTerminal keyboard;
    // A terminal as a shell leaves it: lines, and Ctrl+D at a line's start ends the input.
    const int typed = ::open(keyboard.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(typed, 0);
    termios modes{};
    ASSERT_EQ(::tcgetattr(typed, &modes), 0);
    modes.c_lflag |= ICANON;
    modes.c_cc[VEOF] = 4;
    ASSERT_EQ(::tcsetattr(typed, TCSANOW, &modes), 0);
    ::close(typed);

    QProcess process;
    process.setProgram(QStringLiteral(NUBRIC_PROGRAM));
    process.setArguments({QStringLiteral("terminal"), QStringLiteral("-p"), QString::fromStdString(board.slavePath())});
    process.setProcessEnvironment(headless());
    // The program reads the pseudo-terminal as a keyboard, so it sees a real terminal, not a pipe.
    process.setStandardInputFile(QString::fromStdString(keyboard.slavePath()));
    process.start();
    ASSERT_TRUE(process.waitForStarted());
    keyboard.write("5\n");
    EXPECT_EQ(board.read(3, 10s), " 5\r");
    keyboard.write("\x04");
    EXPECT_TRUE(process.waitForFinished(kFinishMilliseconds));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// The board is reached through a link, as a stable device name would reach it. Removing the link
// and closing the device stands for unplugging; a new device at the same link stands for plugging
// back in.
TEST_F(CommandTest, TerminalWaitsForTheBoardToComeBackAtItsPathAndGoesOnAsBefore)
{
    auto first = std::make_unique<PseudoTerminal>();
    const std::filesystem::path link = folder.path() / "board";
    std::filesystem::create_symlink(first->slavePath(), link);
    auto process = start({QStringLiteral("terminal"), QStringLiteral("-p"), QString::fromStdString(link.string())});
    type(*process, "1\n");
    ASSERT_EQ(first->read(3, 10s), " 1\r");
    first->write("12\r");
    std::string out;
    std::string err;
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "12\n")) << out;

    // Unplugged: its device goes, the link with it; half a number is lost with it.
    std::filesystem::remove(link);
    // A number with no CR before the device goes: it must never be shown, so `out` ends as
    // "12\n34\n".
    first->write("9");
    first->closeMaster();
    const std::string gone =
        "nubric: " + link.string() + ": the board is gone; waiting for it to come back (Ctrl+C ends)\n";
    ASSERT_TRUE(waitForText(*process, QProcess::StandardError, err, gone)) << err;
    // A line typed while the board is gone is refused at once, and it is not sent once the board
    // is back.
    type(*process, "7\n");
    const std::string refused = "nubric: not sent: \"7\": the board is gone\n";
    ASSERT_TRUE(waitForText(*process, QProcess::StandardError, err, refused)) << err;
    // A second of waiting shows the program keeps waiting rather than giving up.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(process->state(), QProcess::Running) << "it waits";

    // Plugged in again: the same path leads to a new device.
    PseudoTerminal second;
    std::filesystem::create_symlink(second.slavePath(), link);
    const std::string back = "nubric: " + link.string() + ": the board is back\n";
    ASSERT_TRUE(waitForText(*process, QProcess::StandardError, err, back)) << err;
    second.write("34\r");
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "34\n")) << out;
    EXPECT_EQ(out, "12\n34\n");
    type(*process, "5\n");
    EXPECT_EQ(second.read(3, 10s), " 5\r") << "answered as before; what was refused is not sent late";

    sendSignal(*process, SIGINT);
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.signal, SIGINT);
    // Everything on standard error, gathered here and by `finish`, is exactly the three messages,
    // in order.
    EXPECT_EQ(err + finished.err, gone + refused + back);
}

// A board that takes no answer is still there: waiting for it to come back
// would wait for ever, so it ends as a lost board does without reconnecting.
TEST_F(CommandTest, TerminalEndsWhenTheBoardTakesNoAnswer)
{
    PseudoTerminal board;
    auto process = start({QStringLiteral("terminal"), QStringLiteral("--port"), QString::fromStdString(board.slavePath())});
    board.write("1\r");
    std::string out;
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "1\n")) << out;
    board.stopTaking();
    type(*process, "5\n");
    // `waitForFinished` takes milliseconds, so the timeout plus five seconds is converted first.
    EXPECT_TRUE(process->waitForFinished(static_cast<int>(
        std::chrono::milliseconds(SerialPort::kStallTimeout + std::chrono::seconds(5)).count())));
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_NE(finished.err.find(": COM ERROR: device stalled: " + board.slavePath()), std::string::npos) << finished.err;
    EXPECT_EQ(finished.err.find("the board is gone"), std::string::npos) << finished.err;
}

// A locale whose decimal mark is a comma is set when the C library has it, with `LOCPATH` when it
// comes from a folder of its own. Timestamps must still use a dot, with three digits after it.
TEST_F(CommandTest, TerminalTimestampsEachNumberWithADotInEveryLanguage)
{
    PseudoTerminal board;
    const test::CommaLanguage german;
    QProcessEnvironment environment = headless();
    if (german.inCLibrary())
        environment.insert(QStringLiteral("LC_ALL"), QString::fromStdString(german.name()));
    if (!german.localePath().empty())
        environment.insert(QStringLiteral("LOCPATH"), QString::fromStdString(german.localePath()));
    auto process = start({QStringLiteral("terminal"), QStringLiteral("--timestamps"), QStringLiteral("--port"),
                          QString::fromStdString(board.slavePath())},
                         environment);
    type(*process, "1\n");
    ASSERT_EQ(board.read(3, 10s), " 1\r");
    board.write("5\r");
    std::string out;
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "\n"));
    // The 300 ms pause between the two numbers shows in their timestamps.
    std::this_thread::sleep_for(300ms);
    board.write("1234567\r");
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, " 1234567\n"));
    sendSignal(*process, SIGINT);
    EXPECT_EQ(finish(*process).signal, SIGINT);

    const std::vector<std::string> lines = linesOf(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    std::vector<double> times;
    for (const auto& [line, number] : {std::pair{lines[0], std::string("5")}, std::pair{lines[1], std::string("1234567")}}) {
        SCOPED_TRACE(line);
        const std::size_t blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos);
        const std::string time = line.substr(0, blank);
        EXPECT_EQ(line.substr(blank + 1), number);
        ASSERT_GE(time.size(), 5u);
        // With at least five characters and the dot fourth from the end, a timestamp looks like
        // "0.123" or longer, always with three decimals.
        EXPECT_EQ(time[time.size() - 4], '.');
        EXPECT_EQ(time.find_first_not_of("0123456789."), std::string::npos);
        double seconds = -1;
        // `std::from_chars` ignores the locale, so it reads the dot whatever the program was
        // started in.
        std::from_chars(time.data(), time.data() + time.size(), seconds);
        times.push_back(seconds);
    }
    // At least 0.25 s apart, a bound below the 300 ms pause to allow for timing slack.
    EXPECT_GE(times[1] - times[0], 0.25);
}

// The CSV has a "time_s,value" header and one row per number, each row ending with the value. It
// is still complete when Ctrl+C ends the program.
TEST_F(CommandTest, TerminalRecordsEachNumberToACsvFileAsThePlotDoes)
{
    PseudoTerminal board;
    const std::filesystem::path csv = folder.path() / "readings.csv";
    auto process = start({QStringLiteral("terminal"), QStringLiteral("--record"), QString::fromStdString(csv.string()),
                          QStringLiteral("--port"), QString::fromStdString(board.slavePath())});
    type(*process, "1\n");
    ASSERT_EQ(board.read(3, 10s), " 1\r");
    board.write("5\r17\r");
    std::string out;
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "17\n"));
    // Ended by Ctrl+C as every terminal is, the file whole all the same.
    sendSignal(*process, SIGINT);
    EXPECT_EQ(finish(*process).signal, SIGINT);
    EXPECT_EQ(out, "5\n17\n");
    const std::vector<std::string> lines = linesOf(readWholeFile(csv).value());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "time_s,value");
    EXPECT_TRUE(lines[1].ends_with(",5")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",17")) << lines[2];

    // A file that cannot be written leaves the board alone.
    const Finished refused = run({QStringLiteral("terminal"), QStringLiteral("--record"),
                                  QString::fromStdString((folder.path() / "no" / "x.csv").string()),
                                  QStringLiteral("--port"), QString::fromStdString(board.slavePath())});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.starts_with("nubric: cannot record to ")) << refused.err;
    EXPECT_EQ(board.readAll(), "");
}

// The program's libraries, as `ldd` lists them, include Qt's core but not its GUI or widgets.
TEST_F(CommandTest, HeadlessItNeverLoadsTheWindowLibraries)
{
    // Not linked, directly or through another library...
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(NUBRIC_PROGRAM)});
    ASSERT_TRUE(ldd.waitForFinished());
    const std::string needed = ldd.readAllStandardOutput().toStdString();
    EXPECT_NE(needed.find("libQt6Core"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt6Gui"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt6Widgets"), std::string::npos) << needed;

    // ...nor loaded while a subcommand runs.
    PseudoTerminal board;
    auto process = start({QStringLiteral("terminal"), QStringLiteral("--port"), QString::fromStdString(board.slavePath())});
    // The terminal has answered before its memory map is read, so the program is fully under way.
    type(*process, "1\n");
    ASSERT_EQ(board.read(3, 10s), " 1\r");
    std::ifstream maps("/proc/" + std::to_string(process->processId()) + "/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(mapped.find("libQt6SerialPort"), std::string::npos);
    EXPECT_EQ(mapped.find("libQt6Gui"), std::string::npos);
    EXPECT_EQ(mapped.find("libQt6Widgets"), std::string::npos);
    sendSignal(*process, SIGTERM);
    EXPECT_EQ(finish(*process).signal, SIGTERM);
}

// Whether the program opened its window: its module and the widgets are
// mapped, and it keeps running.
bool windowOpened(QProcess& window)
{
    const std::string maps = "/proc/" + std::to_string(window.processId()) + "/maps";
    bool widgets = false;
    for (int i = 0; i < 200 && !widgets && window.state() == QProcess::Running; ++i) {
        std::ifstream file(maps);
        const std::string mapped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        widgets = mapped.find("nubric-window.so") != std::string::npos
            && mapped.find("libQt6Widgets") != std::string::npos;
        window.waitForFinished(100);
    }
    // `waitForFinished(500)` returns false while the process keeps running, which is what an
    // opened window must do.
    return widgets && !window.waitForFinished(500);
}

// With the offscreen platform, starting with no subcommand must open the window from its module. A
// copy of the program in a folder of its own must instead end with exit code 2, naming the module
// it looked for beside itself.
TEST_F(CommandTest, WithoutASubcommandTheWindowOpensFromItsModule)
{
    if (!NUBRIC_WINDOW_BUILT)
        GTEST_SKIP() << "built without the window";
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto window = start({}, environment);
    EXPECT_TRUE(windowOpened(*window)) << window->readAllStandardError().toStdString();
    window->kill();
    window->waitForFinished();

    // A program without its module says which one it looked for.
    test::TempDir lonely;
    const std::filesystem::path copy = lonely.path() / "nubric";
    std::filesystem::copy_file(NUBRIC_PROGRAM, copy);
    QProcess alone;
    alone.setProcessEnvironment(environment);
    alone.start(QString::fromStdString(copy.string()), {});
    ASSERT_TRUE(alone.waitForFinished(kFinishMilliseconds));
    EXPECT_EQ(alone.exitCode(), 2);
    const std::string said = alone.readAllStandardError().toStdString();
    EXPECT_NE(said.find("cannot open the window: its module is missing: " + (lonely.path() / "nubric-window.so").string()),
              std::string::npos)
        << said;
}

// The symbols nm lists for a file: its dynamic ones, or all it keeps.
std::string symbolsOf(const std::filesystem::path& file, const QStringList& which)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), QStringList{QStringLiteral("-C")} + which << QString::fromStdString(file.string()));
    if (!nm.waitForFinished(kFinishMilliseconds))
        return {};
    return nm.readAllStandardOutput().toStdString();
}

// For each function, the module's dynamic symbols must list it as undefined, the module must not
// define it as code, and the program must export it as defined. The module thus uses the program's
// own copy.
TEST_F(CommandTest, TheWindowModuleCallsTheCoreOfTheProgramThatLoadsIt)
{
    if (!NUBRIC_WINDOW_BUILT)
        GTEST_SKIP() << "built without the window";
    const std::filesystem::path module = std::filesystem::path(NUBRIC_PROGRAM).parent_path() / "nubric-window.so";
    const std::string wanted = symbolsOf(module, {QStringLiteral("-D"), QStringLiteral("--undefined-only")});
    const std::string held = symbolsOf(module, {QStringLiteral("--defined-only")});
    const std::string exported = symbolsOf(NUBRIC_PROGRAM, {QStringLiteral("-D"), QStringLiteral("--defined-only")});
    // One function of each core layer the window calls, from the editor up to the session.
    for (const char* function : {"nubric::commandTable()", "nubric::shownFileName(", "nubric::boardSettings(",
                                 "nubric::ProgramDocument::save()", "nubric::BoardSession::download("}) {
        SCOPED_TRACE(function);
        EXPECT_NE(wanted.find(function), std::string::npos);
        EXPECT_EQ(held.find(std::string(" T ") + function), std::string::npos);
        EXPECT_NE(exported.find(std::string(" T ") + function), std::string::npos);
    }
}

// The window's working folder, read from /proc, must be the folder of the file it was given. This
// holds for a full path, a relative one, a name without .nubr, Latin-1 folders typed either way, a
// program named like a subcommand, and files that do not exist.
TEST_F(CommandTest, AProgramFileOpensTheWindowInItsFolder)
{
    if (!NUBRIC_WINDOW_BUILT)
        GTEST_SKIP() << "built without the window";
    const std::filesystem::path sub = folder.path() / "sub";
    const std::filesystem::path latin1 = folder.path() / "caf\xE9";
    std::filesystem::create_directory(sub);
    std::filesystem::create_directory(latin1);
    std::filesystem::copy_file(program, sub / "blink.nubr");
    std::filesystem::copy_file(program, latin1 / "caf\xE9.nubr");
    // Named by a program of the same name: the window opens it.
    folder.write("list.nubr", fixtureProgram());
    struct Case {
        const char* named;  // the argument, as printf writes it
        std::filesystem::path folder;
    };
    const std::string whole = (sub / "blink.nubr").string();
    const Case cases[] = {
        {whole.c_str(), sub},          // as a file manager gives it
        {"sub/blink.nubr", sub},
        {"sub/blink", sub},            // the name as the file name box takes it
        {"lesson3", folder.path()},
        {"caf\\351/caf\\351.nubr", latin1},
        {"caf\\303\\251/caf\\303\\251.nubr", latin1},
        {"./list", folder.path()},     // a program named like a subcommand
        {"missing.nubr", folder.path()},  // opens, and the window says it is missing
        {"sub/missing", sub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        QProcessEnvironment environment = headless();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess window;
        window.setProgram(QStringLiteral("/bin/sh"));
        window.setArguments({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '%1')\"").arg(c.named),
                             QStringLiteral(NUBRIC_PROGRAM)});
        window.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        window.setProcessEnvironment(environment);
        window.start();
        ASSERT_TRUE(window.waitForStarted());
        EXPECT_TRUE(windowOpened(window)) << window.readAllStandardError().toStdString();
        std::error_code error;
        // With an error code, `read_symlink` does not throw if the process is gone; the empty path
        // it gives then fails the comparison.
        EXPECT_EQ(std::filesystem::read_symlink("/proc/" + std::to_string(window.processId()) + "/cwd", error),
                  c.folder);
        window.kill();
        window.waitForFinished();
    }

    // A word of the command line's own stays that, and a word that names
    // no program is still told it is no subcommand.
    folder.write("help.nubr", fixtureProgram());
    const Finished list = run({QStringLiteral("list")});
    EXPECT_EQ(list.exitCode, 2);
    EXPECT_NE(list.err.find("list: give one FILE"), std::string::npos) << list.err;
    const Finished help = run({QStringLiteral("help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: nubric")) << help.out;
    // How the window is used, in two lines, and where its own help is.
    EXPECT_NE(help.out.find("In the window each button stores one instruction, its number from the box at\n"
                            "the end of its row; Run (F5) sends the program. F1 there opens a short help.\n"),
              std::string::npos)
        << help.out;
    const Finished typo = run({QStringLiteral("lsit")});
    EXPECT_EQ(typo.exitCode, 2);
    EXPECT_NE(typo.err.find("unknown subcommand \"lsit\""), std::string::npos) << typo.err;
}

// With no display, the window ends with exit code 2 and one line on standard error. This holds
// with no arguments, with a program file, with xcb forced, and with -platform overriding
// `QT_QPA_PLATFORM`.
TEST_F(CommandTest, WithoutADisplayTheWindowSaysSoInOneLineAndEndsWith2)
{
    struct Case {
        QStringList arguments;
        const char* platform;  // QT_QPA_PLATFORM, unset when null
    };
    const Case cases[] = {
        {{}, nullptr},
        {{QStringLiteral("lesson3.nubr")}, nullptr},
        {{}, "xcb"},
        {{QStringLiteral("-platform"), QStringLiteral("wayland")}, "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + (c.platform != nullptr ? c.platform : ""));
        QProcessEnvironment environment = headless();
        if (c.platform != nullptr)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        const Finished finished = finish(*start(c.arguments, environment));
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.signal, 0);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err,
                  "nubric: no display: the window needs one; the subcommands run without it, see nubric --help\n");
    }
}

// The examples that end a help text: the lines after its last "Examples:", each a command.
std::vector<std::string> closingExamples(const std::string& help)
{
    const std::vector<std::string> lines = linesOf(help);
    const auto heading = std::find(lines.rbegin(), lines.rend(), "Examples:");
    EXPECT_NE(heading, lines.rend()) << help;
    std::vector<std::string> examples(heading.base(), lines.end());
    for (const std::string& example : examples)
        EXPECT_TRUE(example.starts_with("  ") && example.find("nubric ") != std::string::npos) << example;
    return examples;
}

TEST_F(CommandTest, HelpAndVersion)
{
    const Finished version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "nubric 1.1\n");
    const Finished help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* said : {"run FILE", "eeprom FILE", "list FILE", "ports", "terminal", "sim FILE", "help SUBCOMMAND",
                             "NUBRIC_PORT", "Exit codes:", "3    the program cannot be sent as it stands",
                             "130  stopped by Ctrl+C"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    // "help" without a subcommand prints exactly what --help prints.
    EXPECT_EQ(run({QStringLiteral("help")}).out, help.out);
    EXPECT_GE(closingExamples(help.out).size(), 2u);
    for (const QString& subcommand : {QStringLiteral("run"), QStringLiteral("eeprom"), QStringLiteral("list"),
                                      QStringLiteral("ports"), QStringLiteral("terminal"), QStringLiteral("sim")}) {
        SCOPED_TRACE(subcommand.toStdString());
        const Finished own = run({subcommand, QStringLiteral("--help")});
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_TRUE(own.out.starts_with("Usage: nubric " + subcommand.toStdString() + " [options]")) << own.out;
        EXPECT_NE(own.out.find("Exit codes:"), std::string::npos);
        const Finished asked = run({QStringLiteral("help"), subcommand});
        EXPECT_EQ(asked.exitCode, 0);
        EXPECT_EQ(asked.out, own.out);
        const std::vector<std::string> examples = closingExamples(own.out);
        EXPECT_TRUE(examples.size() == 2 || examples.size() == 3) << own.out;
        for (const std::string& example : examples)
            EXPECT_NE((example + " ").find("nubric " + subcommand.toStdString() + " "), std::string::npos) << example;
        // Where the port comes from, with the short option and the environment.
        const bool takesPort = subcommand != "list" && subcommand != "ports" && subcommand != "sim";
        EXPECT_EQ(own.out.find("-p, --port <P>") != std::string::npos, takesPort);
        // What P may be, beside the option itself.
        EXPECT_EQ(own.out.find("The board's port P: a port number n, COMn or a device path") != std::string::npos,
                  takesPort);
        EXPECT_EQ(own.out.find("NUBRIC_PORT") != std::string::npos, takesPort);
    }
}

// The run goes to two boards and one missing port, on a terminal of 24 rows and then of 3. The
// reader thread drains the boards while `runOnTerminal` blocks until the program ends.
TEST_F(CommandTest, AFailedBoardIsNeverShownAsDoneNorCountedAsSent)
{
    const std::string expected = windowStream(Destination::Run, program);
    const std::string missing = "/dev/ttyS-nubric-missing";
    // One line per board, and on a terminal too low for them the summary.
    for (const unsigned short rows : {static_cast<unsigned short>(24), static_cast<unsigned short>(3)}) {
        SCOPED_TRACE(rows);
        auto boards = makeBoards(2);
        std::vector<std::string> received;
        std::thread reader([&] { received = readBoards(boards, expected.size()); });
        const Finished finished =
            runOnTerminal({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"),
                           QString::fromStdString(boards[0]->slavePath()), QStringLiteral("--port"),
                           QString::fromStdString(missing), QStringLiteral("--port"),
                           QString::fromStdString(boards[1]->slavePath())},
                          "xterm", rows);
        reader.join();
        EXPECT_EQ(finished.exitCode, 1);
        EXPECT_EQ(received, (std::vector<std::string>{expected, expected}));
        const std::string& screen = finished.err;
        EXPECT_EQ(screen.find(missing + ": done"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("3 done"), std::string::npos) << screen;
        if (rows > 3) {
            EXPECT_NE(screen.find(missing + ": failed: no such port: " + missing), std::string::npos) << screen;
            EXPECT_NE(screen.find(boards[0]->slavePath() + ": done"), std::string::npos) << screen;
        } else {
            // The missing board's 47 code words are no part of what is due.
            EXPECT_NE(screen.find("3 boards: 0 sending, 2 done, 1 failed; 94 of 94 code words sent"), std::string::npos)
                << screen;
        }
        // The results in the progress lines' place.
        EXPECT_TRUE(screen.ends_with(boards[1]->slavePath() + ": sent " + expected + "\n")) << screen;
        EXPECT_NE(screen.find(missing + ": COM ERROR: no such port: " + missing), std::string::npos);
    }
}

// 255 instructions keep the send going long enough to be stopped partway. SIGINT is tried with
// plain results and SIGTERM with JSON.
TEST_F(CommandTest, CtrlCOrSigtermStopsEveryBoardAndEachLineSaysHowMuchItGot)
{
    folder.write("long.nubr", longProgram(255));
    struct Case {
        int signal;
        bool json;
    };
    for (const Case c : {Case{SIGINT, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(c.signal);
        auto boards = makeBoards(2);
        QStringList arguments = QStringList{QStringLiteral("run"), QStringLiteral("long")} + portsOf(boards);
        if (c.json)
            arguments << QStringLiteral("--json");
        auto process = start(arguments);
        // Under way on both boards, each port locked meanwhile.
        std::vector<std::string> received = readBoards(boards, 40);
        for (const auto& board : boards)
            EXPECT_TRUE(std::filesystem::exists(deviceLockFile(board->slavePath())));
        sendSignal(*process, c.signal);
        const Finished finished = finish(*process);
        // Ended as the signal ends a program: the shell sees 128 plus its number.
        EXPECT_EQ(finished.signal, c.signal) << finished.err;
        EXPECT_EQ(finished.err, "");

        std::vector<std::size_t> got;
        for (std::size_t i = 0; i < boards.size(); ++i) {
            // The rest that reached the board is added, so `received` holds all it got before the
            // stop.
            received[i] += boards[i]->readAll();
            EXPECT_TRUE(received[i].starts_with("p 255 256 257")) << received[i];
            // "p", "255", then one number per code word.
            const std::size_t words = static_cast<std::size_t>(std::count(received[i].begin(), received[i].end(), ' ')) - 1;
            EXPECT_LT(words, 255u);
            got.push_back(words);
            // No lock left behind: the port was closed.
            EXPECT_FALSE(std::filesystem::exists(deviceLockFile(boards[i]->slavePath())));
        }
        // Without JSON, each board gets one line saying how many of the 255 code words it got.
        if (!c.json) {
            EXPECT_EQ(linesOf(finished.out),
                      (std::vector<std::string>{
                          boards[0]->slavePath() + ": stopped after " + std::to_string(got[0]) + " of 255 code words",
                          boards[1]->slavePath() + ": stopped after " + std::to_string(got[1]) + " of 255 code words"}));
            continue;
        }
        // With JSON, each board's object gives its port, `ok` false, the words sent and the error
        // "stopped".
        const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out)).array();
        ASSERT_EQ(results.size(), 2) << finished.out;
        for (qsizetype i = 0; i < results.size(); ++i) {
            const QJsonObject board = results.at(i).toObject();
            const std::size_t index = static_cast<std::size_t>(i);
            EXPECT_EQ(board.value("port").toString().toStdString(), boards[index]->slavePath());
            EXPECT_FALSE(board.value("ok").toBool());
            EXPECT_EQ(board.value("sent").toInteger(), static_cast<qint64>(got[index]));
            EXPECT_EQ(board.value("error").toString(), "stopped");
            EXPECT_EQ(board.value("message").toString().toStdString(),
                      "stopped after " + std::to_string(got[index]) + " of 255 code words");
        }
    }
}

// A terminal holds the board by one name, and a run asks for it by the other: the link or the real
// path, both ways round. The run must fail naming the terminal's process, and send nothing.
TEST_F(CommandTest, OneBoardUnderTwoNamesIsHeldUnderBoth)
{
    const std::filesystem::path link = folder.path() / "board";
    for (const bool terminalByLink : {true, false}) {
        SCOPED_TRACE(terminalByLink);
        PseudoTerminal board;
        // The link from the previous pass is removed first, so it can point to this pass's board.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(board.slavePath(), link);
        const std::string held = terminalByLink ? link.string() : board.slavePath();
        const std::string asked = terminalByLink ? board.slavePath() : link.string();
        auto terminal = start({QStringLiteral("terminal"), QStringLiteral("--port"), QString::fromStdString(held)});
        type(*terminal, "1\n");
        // The answer shows the terminal has the port open before the run asks for it.
        ASSERT_EQ(board.read(3, 10s), " 1\r");  // the terminal has the port

        const Finished sent = run({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"),
                                   QString::fromStdString(asked)});
        EXPECT_EQ(sent.exitCode, 1);
        // The test holds its end of the pseudo-terminal too.
        EXPECT_TRUE(sent.out.starts_with(asked + ": COM ERROR: held by another program: " + asked + ", "))
            << sent.out;
        EXPECT_NE(sent.out.find("nubric (process " + std::to_string(terminal->processId()) + ")"), std::string::npos)
            << sent.out;
        EXPECT_EQ(board.readAll(), "");
        sendSignal(*terminal, SIGTERM);
        EXPECT_EQ(finish(*terminal).signal, SIGTERM);
    }
}

// With results to a pipe on xterm, progress, with its escape sequences and "done" lines, goes to
// the terminal and the result to the pipe. On a dumb terminal, standard output is the terminal
// too, and nothing but the result line appears.
TEST_F(CommandTest, ProgressGoesToStandardErrorOnlyOnATerminalThatCanDrawIt)
{
    const std::string expected = windowStream(Destination::Run, program);
    struct Case {
        const char* name;
        const char* term;
        bool resultsToPipe;
        bool progress;
    };
    const Case cases[] = {
        {"results into a pipe, progress on the terminal", "xterm", true, true},
        {"a terminal that cannot move its cursor", "dumb", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PseudoTerminal board;
        std::string received;
        // The board is read on a thread while `runOnTerminal` blocks until the program ends.
        std::thread reader([&] { received = board.read(expected.size(), 30s); });
        const Finished finished = runOnTerminal({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"),
                                                 QString::fromStdString(board.slavePath())},
                                                c.term, 24, c.resultsToPipe);
        reader.join();
        EXPECT_EQ(finished.exitCode, 0);
        EXPECT_EQ(received, expected);
        const std::string result = board.slavePath() + ": sent " + expected + "\n";
        // The terminal shows the progress and, from a dumb one, nothing but the result.
        EXPECT_EQ(finished.err.find("\x1b[") != std::string::npos, c.progress) << finished.err;
        EXPECT_EQ(finished.err.find(board.slavePath() + ": done") != std::string::npos, c.progress) << finished.err;
        EXPECT_EQ(c.resultsToPipe ? finished.out : finished.err, result);
    }
}

// Writing to /dev/full fails with "No space left on device"; the program says so and ends with
// exit code 2. A pipe whose reader is gone also ends with 2, by a normal exit, saying nothing.
TEST_F(CommandTest, OutputThatCannotBeWrittenEndsWith2AndAClosedPipeQuietly)
{
    PseudoTerminal board;
    const QString file = QString::fromStdString(program.string());
    const QStringList commands[] = {
        {QStringLiteral("list"), file},
        {QStringLiteral("list"), file, QStringLiteral("--json")},
        {QStringLiteral("ports"), QStringLiteral("--json")},
        {QStringLiteral("--help")},
        {QStringLiteral("help"), QStringLiteral("run")},
        {QStringLiteral("run"), file, QStringLiteral("-p"), QString::fromStdString(board.slavePath())},
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        const Finished onFullDisk = runInto(arguments, full);
        ::close(full);
        EXPECT_EQ(onFullDisk.exitCode, 2);
        EXPECT_EQ(onFullDisk.err, "nubric: cannot write to standard output: No space left on device\n");

        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        ::close(ends[0]);  // the reader went away, as head does
        const Finished intoClosedPipe = runInto(arguments, ends[1]);
        ::close(ends[1]);
        EXPECT_EQ(intoClosedPipe.exitCode, 2);
        EXPECT_EQ(intoClosedPipe.err, "");
    }
    // The board got its program whatever became of the result line.
    const std::string stream = windowStream(Destination::Run, program);
    EXPECT_EQ(board.readAll(), stream + stream);
}

// The output file may hold only 16 bytes, and `SIGXFSZ` is at its default, which ends a process.
// The program must not be ended by that signal; it must report the failed write and end with exit
// code 2.
TEST_F(CommandTest, AFileSizeLimitIsSaidAsAFailedWriteInsteadOfEndingTheTool)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(NUBRIC_PROGRAM));
    process->setArguments({QStringLiteral("list"), QString::fromStdString(program.string())});
    process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
    process->setProcessEnvironment(headless());
    process->setStandardOutputFile(QString::fromStdString((folder.path() / "listing.txt").string()));
    // As a shell with "ulimit -f" starts it: the limit's signal at its default.
    process->setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        // Both the soft and the hard limit are 16 bytes, far less than a listing.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process->start();
    ASSERT_TRUE(process->waitForStarted());
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.signal, 0) << "ended by a signal";
    EXPECT_EQ(finished.exitCode, 2);
    EXPECT_EQ(finished.err, "nubric: cannot write to standard output: File too large\n");
}

// "-" reads the program from standard input. Listing, run and eeprom must give what the same file
// gives, and messages call it "standard input".
TEST_F(CommandTest, AProgramFromStandardInput)
{
    const std::string text = fixtureProgram();
    const Finished listed = runWithInput({QStringLiteral("list"), QStringLiteral("-")}, text);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, run({QStringLiteral("list"), QStringLiteral("lesson3")}).out);
    for (const Destination destination : {Destination::Run, Destination::Eeprom}) {
        PseudoTerminal board;
        const Finished sent = runWithInput({destination == Destination::Run ? QStringLiteral("run") : QStringLiteral("eeprom"),
                                            QStringLiteral("-"), QStringLiteral("-p"),
                                            QString::fromStdString(board.slavePath())},
                                           text);
        EXPECT_EQ(sent.exitCode, 0) << sent.err;
        EXPECT_EQ(board.readAll(), windowStream(destination, program));
    }
    // Messages name it as what it is.
    const Finished far = runWithInput({QStringLiteral("list"), QStringLiteral("-")}, longProgram(257));
    EXPECT_EQ(far.exitCode, 3);
    EXPECT_TRUE(far.err.starts_with("nubric: standard input: line 257: address beyond 255")) << far.err;
}

// NUBRIC_PORT beats Nubric.ini, -p beats NUBRIC_PORT, and without either the settings file is
// used. A wrong NUBRIC_PORT is an error; it does not fall back to the file.
TEST_F(CommandTest, ThePortFromTheShortOptionTheEnvironmentTheSettingsFileOrTheOneChosenLast)
{
    const std::string expected = windowStream(Destination::Run, program);
    PseudoTerminal fromSettings;
    PseudoTerminal fromEnvironment;
    PseudoTerminal fromOption;
    folder.write("Nubric.ini", fromSettings.slavePath() + "\r\n");
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("NUBRIC_PORT"), QString::fromStdString(fromEnvironment.slavePath()));

    EXPECT_EQ(finish(*start({QStringLiteral("run"), QStringLiteral("lesson3")}, environment)).exitCode, 0);
    EXPECT_EQ(fromEnvironment.readAll(), expected);
    EXPECT_EQ(finish(*start({QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("-p"),
                             QString::fromStdString(fromOption.slavePath())},
                            environment))
                  .exitCode,
              0);
    EXPECT_EQ(fromOption.readAll(), expected);
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("lesson3")}).exitCode, 0);
    EXPECT_EQ(fromSettings.readAll(), expected);
    EXPECT_EQ(fromEnvironment.readAll(), "");

    environment.insert(QStringLiteral("NUBRIC_PORT"), QStringLiteral("ttyUSB0"));
    const Finished wrong = finish(*start({QStringLiteral("run"), QStringLiteral("lesson3")}, environment));
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err, "nubric: NUBRIC_PORT=ttyUSB0 names no port: a device path starts with /dev/, as "
                         "/dev/ttyUSB0 does\n");
    // The wrong NUBRIC_PORT stopped the run before anything reached the settings file's port.
    EXPECT_EQ(fromSettings.readAll(), "");

    // A folder without a settings file: the port this user chose last in the
    // window's port menu, as the window uses it; a settings file still wins.
    PseudoTerminal chosenLast;
    // The window's last chosen port, kept in the user's settings. It is used only when the folder
    // has no Nubric.ini; with neither, the run ends with exit code 2.
    const std::filesystem::path kept = userSettings() / "nubric" / "nubric.conf";
    std::filesystem::create_directories(kept.parent_path());
    std::ofstream(kept) << "[port]\nlastChosen=" << chosenLast.slavePath() << "\n";
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("lesson3")}).exitCode, 0);
    EXPECT_EQ(fromSettings.readAll(), expected);
    EXPECT_EQ(chosenLast.readAll(), "");
    std::filesystem::remove(folder.path() / "Nubric.ini");
    const Finished last = run({QStringLiteral("run"), QStringLiteral("lesson3")});
    EXPECT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(chosenLast.readAll(), expected);
    std::filesystem::remove(kept);
    EXPECT_EQ(run({QStringLiteral("run"), QStringLiteral("lesson3")}).exitCode, 2);
}

// The results form one JSON array, written when every port is done, in the order the ports were
// given: the missing one first. The Run stream is used only for its length, to read each board.
TEST_F(CommandTest, RunWritesOneJsonArrayInTheOrderGivenOnceAllAreDone)
{
    const std::string expected = windowStream(Destination::Run, program);
    auto boards = makeBoards(2);
    const std::string missing = "/dev/ttyUSB-nubric-missing";
    auto process = start({QStringLiteral("eeprom"), QStringLiteral("lesson3"), QStringLiteral("--json"), QStringLiteral("-p"),
                          QString::fromStdString(missing), QStringLiteral("-p"),
                          QString::fromStdString(boards[0]->slavePath()), QStringLiteral("-p"),
                          QString::fromStdString(boards[1]->slavePath())});
    readBoards(boards, expected.size());
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.err, "");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << finished.out;
    const QJsonArray results = document.array();
    ASSERT_EQ(results.size(), 3);
    const QJsonObject failed = results.at(0).toObject();
    // `QJsonObject::keys` are sorted, so this is the full set of fields, with none missing and
    // none extra.
    EXPECT_EQ(failed.keys(), (QStringList{"error", "message", "ok", "port", "sent"}));
    EXPECT_EQ(failed.value("port").toString().toStdString(), missing);
    EXPECT_FALSE(failed.value("ok").toBool());
    EXPECT_EQ(failed.value("sent").toInteger(), 0);
    EXPECT_EQ(failed.value("error").toString(), "noSuchPort");
    EXPECT_TRUE(failed.value("message").toString().startsWith("no such port: " + QString::fromStdString(missing)));
    for (qsizetype i = 1; i < 3; ++i) {
        const QJsonObject sent = results.at(i).toObject();
        EXPECT_EQ(sent.value("port").toString().toStdString(), boards[static_cast<std::size_t>(i) - 1]->slavePath());
        EXPECT_TRUE(sent.value("ok").toBool());
        // Each board's `sent` is the fixture's 47 code words.
        EXPECT_EQ(sent.value("sent").toInteger(), 47);
        EXPECT_TRUE(sent.value("error").isNull());
        EXPECT_TRUE(sent.value("message").isNull());
    }
}

// The board model on the command line: the examples and a few programs of
// the test's own, in the test's folder.
class SimTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(NUBRIC_EXAMPLES_DIR))
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
        folder.write("sum.nubr", programFileText({"0x0105  A = 5", "0x0207  B = 7", "0x2A00  A = A + B ",
                                                  "0x4200  Print A ", "0x4900  End "}));
        folder.write("divide.nubr", programFileText({kIndent + "REM divides by B, which is 0",
                                                     "0x0105  A = 5", "0x2D00  A = A / B ", "0x4900  End "}));
        folder.write("long.nubr", longProgram(300));
    }

    // The file's bytes as they are, to feed the program through standard input.
    static std::string text(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Exit codes: 0 when the program ends, 3 when a --time or --steps limit stops it, 1 when the model
// cannot go on or the program could not be sent, 2 for an answer that is no number. Any message is
// one line.
TEST_F(SimTest, PrintsWhatTheBoardWouldAndEndsAsTheModelDoes)
{
    struct Case {
        QStringList arguments;
        std::string input;  // standard input
        int exitCode;
        const char* out;
        const char* said;  // on standard error, after "nubric: "; nothing said when empty
    };
    const Case cases[] = {
        {{"sim", "sum"}, "", 0, "12\n", ""},
        {{"sim", "count.nubr", "--time", "1"}, "", 3, "0\n1\n2\n3\n4\n",
         "count.nubr: stopped at 1 s of simulated time (--time) in the delay of line 6 (address 3)"},
        {{"sim", "double", "--input", "5", "--input", "0x10"}, "", 1, "10\n32\n",
         "double: line 3 (address 0): Input A got no answer: --input gave 2 answers and none is left"},
        {{"sim", "double"}, "5\n 7 \r\n", 1, "10\n14\n",
         "double: line 3 (address 0): Input A got no answer: standard input has no more lines"},
        {{"sim", "-"}, text(folder.path() / "double.nubr"), 1, "",
         "standard input: line 3 (address 0): Input A got no answer: standard input holds the program, so the "
         "answers come only from --input"},
        {{"sim", "divide"}, "", 1, "",
         "divide: line 3 (address 1): A = A / B with B = 0: what the board does then is unknown"},
        {{"sim", "threshold.nubr", "--ad0", "200", "--steps", "5"}, "", 3, "",
         "threshold.nubr: stopped after 5 instructions (--steps) at line 11 (address 7)"},
        {{"sim", "long"}, "", 1, "",
         "long: line 257: address beyond 255: the board's addresses are one byte: the board would never get the "
         "program as it stands"},
        {{"sim", "double"}, "5\nfive\n", 2, "10\n",
         "sim: line 2 of standard input, \"five\", is no answer: give a number from 0 to 255"},
        {{"sim", "blink", "--pin", "10110000", "--ad2", "0xFF", "--instruction-time", "2.5", "--time", "0.75"}, "",
         3, "", "blink: stopped at 0.75 s of simulated time (--time) in the delay of line 5 (address 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished finished = runWithInput(c.arguments, c.input);
        EXPECT_EQ(finished.exitCode, c.exitCode);
        EXPECT_EQ(finished.out, c.out);
        // An empty `said` means standard error must stay empty.
        if (*c.said == '\0') {
            EXPECT_EQ(finished.err, "");
        } else {
            EXPECT_TRUE(finished.err.starts_with(std::string("nubric: ") + c.said)) << finished.err;
            EXPECT_EQ(linesOf(finished.err).size(), 1u) << finished.err;
        }
    }
}

// Each instruction adds 10 µs. The Print also adds 3 × 11 / 9600 s, the same rate as the JSON
// test's time, so 0.000030 + 0.000010 + 0.0034375 gives the 0.003477 shown.
TEST_F(SimTest, TracesEachInstructionWithItsLineAddressAndRegisters)
{
    const Finished finished = run({"sim", "sum", "--trace"});
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(finished.out,
              "line 1  address 0  0x0105  A = 5  A=5 B=0 C=0 D=0  0.000010 s\n"
              "line 2  address 1  0x0207  B = 7  A=5 B=7 C=0 D=0  0.000020 s\n"
              "line 3  address 2  0x2A00  A = A + B  A=12 B=7 C=0 D=0  0.000030 s\n"
              "line 4  address 3  0x4200  Print A  A=12 B=7 C=0 D=0  0.003477 s\n"
              "12\n"
              "line 5  address 4  0x4900  End  A=12 B=7 C=0 D=0  0.003487 s\n");
}

TEST_F(SimTest, WritesOneJsonObjectOfPrintsStateAndStop)
{
    // Parses standard output, requiring exactly one JSON object.
    const auto parsed = [](const Finished& finished) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << finished.out;
        EXPECT_TRUE(document.isObject());
        return document.object();
    };

    const Finished waited =
        run({"sim", "double", "--input", "5", "--input", "200", "--pin", "0x81", "--ad1", "9", "--json"});
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_NE(waited.err.find("none is left"), std::string::npos) << waited.err;
    const QJsonObject all = parsed(waited);
    EXPECT_EQ(all.value("prints").toArray(), (QJsonArray{10, 144}));
    EXPECT_FALSE(all.contains("trace"));
    const QJsonObject stop = all.value("stop").toObject();
    EXPECT_EQ(stop.value("kind").toString(), "noAnswer");
    EXPECT_EQ(stop.value("line").toInt(), 3);
    EXPECT_EQ(stop.value("address").toInt(), 0);
    EXPECT_TRUE(stop.value("reason").toString().startsWith("line 3 (address 0): Input A got no answer"));
    const QJsonObject state = all.value("state").toObject();
    for (const auto& [field, value] : std::vector<std::pair<const char*, int>>{
             {"a", 144}, {"b", 200}, {"c", 0}, {"d", 0}, {"pout", 0}, {"pdir", 0}, {"pullup", 0}, {"pulldown", 0},
             {"pwm1", 0}, {"pwm2", 0}, {"pins", 0x81}, {"ad0", 0}, {"ad1", 9}, {"ad2", 0}, {"address", 0},
             {"line", 3}, {"steps", 10}})
        EXPECT_EQ(state.value(field).toInt(-1), value) << field;
    // Ten instructions and seven bytes printed at 9600 baud.
    EXPECT_NEAR(state.value("time").toDouble(), 10 * 10e-6 + 7 * 11.0 / 9600, 1e-6);
    // All 256 memory cells are in the state.
    EXPECT_EQ(state.value("memory").toArray().size(), 256);
    EXPECT_EQ(state.value("returnStack").toArray(), QJsonArray());

    // With --steps 2 the model stops with `stepLimit` and exit code 3. The trace holds the two
    // instructions, each with its registers after it ran and its time.
    const Finished traced = run({"sim", "sum", "--trace", "--steps", "2", "--json"});
    EXPECT_EQ(traced.exitCode, 3);
    const QJsonObject limited = parsed(traced);
    EXPECT_EQ(limited.value("stop").toObject().value("kind").toString(), "stepLimit");
    const QJsonArray trace = limited.value("trace").toArray();
    ASSERT_EQ(trace.size(), 2);
    EXPECT_EQ(trace.at(1).toObject(), (QJsonObject{{"line", 2}, {"address", 1}, {"code", 0x0207}, {"text", "B = 7"},
                                                   {"a", 5}, {"b", 7}, {"c", 0}, {"d", 0}, {"time", 20e-6}}));

    // A program the board would never get is not run, and says so in the same object.
    const Finished refused = run({"sim", "long", "--json"});
    EXPECT_EQ(refused.exitCode, 1);
    const QJsonObject notRun = parsed(refused);
    EXPECT_EQ(notRun.value("stop").toObject().value("kind").toString(), "cannotSend");
    EXPECT_TRUE(notRun.value("stop").toObject().value("address").isNull());
    EXPECT_EQ(notRun.value("prints").toArray(), QJsonArray());
    EXPECT_EQ(notRun.value("state").toObject().value("steps").toInt(-1), 0);
}

// A shell loop runs sim on every program in class/ and diffs the outputs against expected/. Only
// sum.txt differs, 13 expected against 12 printed, so diff ends with 1 and shows just that
// difference.
TEST_F(SimTest, ATeachersLoopChecksAClassesProgramsWithDiff)
{
    // As the README shows it: thirty programs are no different from three.
    std::filesystem::create_directories(folder.path() / "class");
    std::filesystem::create_directories(folder.path() / "expected");
    for (const char* name : {"count", "double", "sum"})
        std::filesystem::copy_file(folder.path() / (std::string(name) + ".nubr"),
                                   folder.path() / "class" / (std::string(name) + ".nubr"));
    folder.write("expected/count.txt", "0\n1\n2\n3\n4\n");
    folder.write("expected/double.txt", "10\n");
    folder.write("expected/sum.txt", "13\n");  // what a student's program should have printed
    const QString loop = QStringLiteral(
        "mkdir -p got; "
        "for f in class/*.nubr; do nubric sim \"$f\" --input 5 --time 1 > \"got/$(basename \"$f\" .nubr).txt\"; "
        "done; diff -r expected got");
    QProcessEnvironment environment = headless();
    // The program's folder goes first on `PATH`, so "nubric" in the loop is the program under
    // test.
    environment.insert(QStringLiteral("PATH"), QString::fromStdString(std::filesystem::path(NUBRIC_PROGRAM)
                                                                          .parent_path()
                                                                          .string())
                                                   + ':' + environment.value(QStringLiteral("PATH")));
    // The shell is started in place of the program, with the loop as its -c script.
    const Finished finished = finish(*start({QStringLiteral("-c"), loop}, environment, QStringLiteral("/bin/sh")));
    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.out, "diff -r expected/sum.txt got/sum.txt\n1c1\n< 13\n---\n> 12\n");
}
namespace {

// The program started with its standard input closed, as a script's "<&-"
// starts it; given up (and failed) after a minute.
Finished runWithInputClosed(const QStringList& arguments, const std::filesystem::path& folder)
{
    std::vector<std::string> words{NUBRIC_PROGRAM};
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // Two pipes: the first carries standard output and the second standard error.
    int outputs[2][2];
    EXPECT_EQ(::pipe2(outputs[0], O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(outputs[1], O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputs[0][1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputs[1][1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, NUBRIC_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outputs[0][1]);
    ::close(outputs[1][1]);
    Finished finished;
    EXPECT_EQ(spawned, 0);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (spawned == 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "still running a minute later";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    for (int i = 0; i < 2; ++i) {
        std::string& text = i == 0 ? finished.out : finished.err;
        char buffer[4096];
        for (ssize_t got; (got = ::read(outputs[i][0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        ::close(outputs[i][0]);
    }
    finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    finished.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return finished;
}

// Whether the process catches the signal now: its handler is in place.
bool catches(qint64 pid, int signal)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("SigCgt:"))
            continue;
        unsigned long long mask = 0;
        const std::string digits = line.substr(line.find_first_not_of(" \t", 7));
        std::from_chars(digits.data(), digits.data() + digits.size(), mask, 16);
        return (mask >> (signal - 1) & 1) != 0;
    }
    return false;
}

}  // namespace

// With descriptor 0 closed, "-" cannot give a program: run, eeprom and list say so at once and end
// with exit code 2, sending nothing.
TEST_F(CommandTest, AClosedStandardInputIsSaidAtOnceAndEndsWith2)
{
    PseudoTerminal board;
    const QString port = QString::fromStdString(board.slavePath());
    for (const QStringList& arguments : {QStringList{QStringLiteral("run"), QStringLiteral("-"), QStringLiteral("-p"), port},
                                         QStringList{QStringLiteral("eeprom"), QStringLiteral("-"), QStringLiteral("-p"), port},
                                         QStringList{QStringLiteral("list"), QStringLiteral("-")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Finished finished = runWithInputClosed(arguments, folder.path());
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, "nubric: standard input is closed, so \"-\" gives no program: give its FILE, or "
                                "feed it in, as in nubric run - -p 3 < blink.nubr\n");
    }
    // A FILE given needs no standard input at all.
    const Finished listed = runWithInputClosed({QStringLiteral("list"), QStringLiteral("lesson3")}, folder.path());
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, run({QStringLiteral("list"), QStringLiteral("lesson3")}).out);
    EXPECT_EQ(board.readAll(), "");
}

// Half a program is typed and the input left open, so the program is still reading it when the
// signal comes. It must say nothing was sent and still end by that same signal; with --json it
// writes a "stopped" error as well.
TEST_F(CommandTest, ASignalWhileTheProgramIsReadStopsItAsItStopsASend)
{
    PseudoTerminal board;
    const QString port = QString::fromStdString(board.slavePath());
    struct Case {
        int signal;
        bool json;
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGHUP, false}, Case{SIGTERM, true}}) {
        SCOPED_TRACE(std::to_string(c.signal) + (c.json ? " --json" : ""));
        QStringList arguments{QStringLiteral("run"), QStringLiteral("-"), QStringLiteral("-p"), port};
        if (c.json)
            arguments << QStringLiteral("--json");
        auto process = start(arguments);
        // Half a program typed, the rest still to come.
        type(*process, "0x0101  A = 1\r\n");
        const qint64 pid = process->processId();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The test waits until the handler is in place. A signal sent before then would end the
        // program at its default, without the message the test expects.
        while (!catches(pid, c.signal) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        EXPECT_TRUE(catches(pid, c.signal)) << "the signal is not caught";
        sendSignal(*process, c.signal);
        EXPECT_TRUE(process->waitForFinished(10000));
        Finished finished = finish(*process);
        EXPECT_EQ(finished.signal, c.signal);
        EXPECT_EQ(finished.err, "nubric: stopped while reading the program; nothing was sent\n");
        if (c.json) {
            const QJsonObject said = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out)).object();
            EXPECT_EQ(said.value("error").toString(), "stopped") << finished.out;
        } else {
            EXPECT_EQ(finished.out, "");
        }
    }
    EXPECT_EQ(board.readAll(), "");
}

// With --json, standard output always parses as one JSON value. An error is an object with exactly
// `error` and `message`, and `message` matches standard error's first line.
TEST_F(CommandTest, WithJsonTheOutputIsAlwaysOneJsonValue)
{
    folder.write("far.nubr", longProgram(300));
    PseudoTerminal board;
    const QString port = QString::fromStdString(board.slavePath());
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* error;  // the error object's kind; null for an empty array
    };
    std::vector<Case> cases{
        {{QStringLiteral("run"), QStringLiteral("missing"), QStringLiteral("--json"), QStringLiteral("-p"), port}, 2, "usage"},
        {{QStringLiteral("list"), QStringLiteral("missing"), QStringLiteral("--json")}, 2, "usage"},
        {{QStringLiteral("eeprom"), QStringLiteral("lesson3"), QStringLiteral("--json")}, 2, "usage"},  // no port
        {{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--json"), QStringLiteral("--bogus")}, 2, "usage"},
        {{QStringLiteral("run"), QStringLiteral("far"), QStringLiteral("--json"), QStringLiteral("-p"), port}, 3, "cannotSend"},
    };
    // With no USB serial port plugged in: no board, so an empty array.
    const std::vector<PortInfo> present = systemPortFacts().ports();
    // An empty --all result can only be tried on a machine where no port looks like a board.
    if (std::none_of(present.begin(), present.end(), isLikelyBoard))
        cases.push_back({{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--all"), QStringLiteral("--json")}, 1, nullptr});
    else
        std::cout << "[ NOTE ] a USB serial port is plugged in: --all with none is not tried\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished finished = run(c.arguments);
        EXPECT_EQ(finished.exitCode, c.exitCode);
        ASSERT_TRUE(finished.err.starts_with("nubric: ")) << finished.err;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(finished.out), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "[" << finished.out << "]";
        if (c.error == nullptr) {
            EXPECT_TRUE(document.isArray());
            EXPECT_TRUE(document.array().isEmpty());
            continue;
        }
        ASSERT_TRUE(document.isObject()) << finished.out;
        const QJsonObject said = document.object();
        EXPECT_EQ(said.keys(), (QStringList{"error", "message"}));
        EXPECT_EQ(said.value("error").toString(), c.error);
        // The message is the one on standard error.
        const std::string line = finished.err.substr(0, finished.err.find('\n'));
        EXPECT_EQ(said.value("message").toString().toStdString(), line.substr(std::string("nubric: ").size()));
    }
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(CommandTest, ADisplayNamedButGoneIsSaidInTheToolsOwnWordsAndEndsWith2)
{
    if (!NUBRIC_WINDOW_BUILT)
        GTEST_SKIP() << "built without the window";
    // A display number no server has here.
    int number = 5791;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
        ++number;
    const QString display = QStringLiteral(":%1").arg(number);
    struct Case {
        QStringList arguments;
        const char* variable;  // DISPLAY's value, unset when null
        const char* namer;
    };
    const std::string named = display.toStdString();
    // The display is named through `DISPLAY`, through `DISPLAY` with a program file, through the
    // -display option, or with xcb forced. The message says which of these named it.
    const Case cases[] = {
        {{}, named.c_str(), "DISPLAY"},
        {{QStringLiteral("lesson3.nubr")}, named.c_str(), "DISPLAY"},
        {{QStringLiteral("-display"), display}, nullptr, "-display"},
        {{QStringLiteral("-platform"), QStringLiteral("xcb")}, named.c_str(), "DISPLAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcessEnvironment environment = headless();
        if (c.variable != nullptr)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.variable));
        const Finished finished = finish(*start(c.arguments, environment));
        EXPECT_EQ(finished.signal, 0);
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_EQ(finished.err, "nubric: cannot reach the display " + named + " that " + c.namer
                                    + " names: nothing answers there, or it refused this program; the window "
                                      "needs one, and the subcommands run without it, see nubric --help\n");
    }
}
