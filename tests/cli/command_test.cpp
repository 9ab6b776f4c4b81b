// The real nubric program, started as a user starts it, with no display:
// DISPLAY and QT_QPA_PLATFORM are taken from its environment. Pseudo-terminals
// stand in for the boards.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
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

#include "common/hextext.h"
#include "files/programfile.h"
#include "link/download.h"
#include "link/qtserialport.h"
#include "link/stringtextbox.h"
#include "link/terminal.h"
#include "support/pseudoterminal.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::PseudoTerminal;

namespace {

const std::string kIndent(14, ' ');
constexpr int kFinishMilliseconds = 60000;

// A program with remarks, labels, jumps both ways and a code word for every
// kind of box, long enough that the pauses show.
std::string fixtureProgram()
{
    std::vector<std::string> lines{kIndent + "REM fixture", "0x09FF  Pdir = 255", kIndent + "L1:",
                                   "0x0280  B = 128",       "0x3C00  A = AD0 ",   "0x2302  If A>B Goto L2:",
                                   "0x19FA  Delay ms = 250"};
    for (int i = 0; i < 40; ++i)
        lines.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = " + std::to_string(i));
    lines.push_back(kIndent + "L2:");
    lines.push_back("0x4200  Print A ");
    lines.push_back("0x2001  Goto L1:");
    return programFileText(lines);
}

struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureCoreApplication(); }

    // The program started in the test's folder without a display, not yet finished.
    std::unique_ptr<QProcess> start(const QStringList& arguments, QProcessEnvironment environment = headless())
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(NUBRIC_PROGRAM));
        process->setArguments(arguments);
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        process->setProcessEnvironment(environment);
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    Finished finish(QProcess& process)
    {
        process.closeWriteChannel();
        if (process.state() != QProcess::NotRunning) {
            EXPECT_TRUE(process.waitForFinished(kFinishMilliseconds)) << "still running";
        }
        Finished finished;
        finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        finished.out = process.readAllStandardOutput().toStdString();
        finished.err = process.readAllStandardError().toStdString();
        return finished;
    }

    Finished run(const QStringList& arguments) { return finish(*start(arguments)); }

    static QProcessEnvironment headless()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

    static QStringList portsOf(const std::vector<std::unique_ptr<PseudoTerminal>>& boards)
    {
        QStringList arguments;
        for (const auto& board : boards)
            arguments << QStringLiteral("--port") << QString::fromStdString(board->slavePath());
        return arguments;
    }

    // What the window's Run or EEPROM sends for the file, read off a board of its own.
    static std::string windowStream(Destination destination, const std::filesystem::path& file)
    {
        PseudoTerminal board;
        test::TempDir settingsFolder;
        const auto settings = settingsFolder.write("Nubric.ini", board.slavePath() + "\r\n");
        QtSerialPort port;
        port.initTiming();
        StringTextBox box;
        Terminal terminal(port, box, settings);
        Download download(port, terminal, box, settings);
        Editor editor;
        BoxTexts boxes;
        editor.load(readProgram(file).value(), boxes);
        download.run(destination, editor);
        return board.readAll();
    }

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

// Typed into the program's standard input, handed over at once.
void type(QProcess& process, const char* text)
{
    process.write(text);
    while (process.bytesToWrite() > 0 && process.waitForBytesWritten(10000)) {
    }
}

std::vector<std::unique_ptr<PseudoTerminal>> makeBoards(std::size_t count)
{
    std::vector<std::unique_ptr<PseudoTerminal>> boards;
    for (std::size_t i = 0; i < count; ++i)
        boards.push_back(std::make_unique<PseudoTerminal>());
    return boards;
}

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

TEST_F(CommandTest, RunAndEepromSendWhatTheWindowSendsByteForByte)
{
    for (const Destination destination : {Destination::Run, Destination::Eeprom}) {
        const std::string expected = windowStream(destination, program);
        ASSERT_TRUE(expected.starts_with(destination == Destination::Run ? "p 47 2559 640" : "e 47 2559 640"))
            << expected;

        // The port from --port, and from Nubric.ini as the window takes it; the
        // name as typed into the file name box.
        PseudoTerminal board;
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
            EXPECT_EQ(finished.out, board.slavePath() + ": sent " + expected + "\n");
            EXPECT_EQ(finished.err, "");
        }
    }
}

TEST_F(CommandTest, EightBoardsAtOnceEachGetTheWholeStream)
{
    const std::string expected = windowStream(Destination::Eeprom, program);
    auto boards = makeBoards(8);
    auto process = start(QStringList{QStringLiteral("eeprom"), QStringLiteral("lesson3")} + portsOf(boards));
    const std::vector<std::string> received = readBoards(boards, expected.size());
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    const std::vector<std::string> results = linesOf(finished.out);
    ASSERT_EQ(results.size(), boards.size());
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(received[i], expected);
        EXPECT_EQ(boards[i]->readAll(), "");  // and nothing more
        // In the order given, whichever finished first; no progress lines into a pipe.
        EXPECT_EQ(results[i], boards[i]->slavePath() + ": sent " + expected);
    }
}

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
    const Finished listed = run({QStringLiteral("list"), QStringLiteral("far")});
    EXPECT_EQ(listed.exitCode, 3);
    EXPECT_NE(listed.out.find("jump beyond 255: L1: lies at address 300"), std::string::npos);
}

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
        {{QStringLiteral("run"), QStringLiteral("lesson3"), QStringLiteral("--port"), port, QStringLiteral("--port"), port},
         "that port is given twice"},
        {{QStringLiteral("run"), QStringLiteral("lesson3")}, "no port given with --port or --all, and settings file missing"},
        {{QStringLiteral("terminal"), QStringLiteral("--port"), port, QStringLiteral("--port"), port},
         "terminal: give one --port"},
        {{QStringLiteral("list"), QStringLiteral("lesson3"), QStringLiteral("--port"), port}, "Unknown option 'port'"},
        {{QStringLiteral("send"), QStringLiteral("lesson3")}, "unknown subcommand \"send\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Finished finished = run(c.arguments);
        EXPECT_EQ(finished.exitCode, 2);
        EXPECT_EQ(finished.out, "");
        EXPECT_TRUE(finished.err.starts_with("nubric: ")) << finished.err;
        EXPECT_NE(finished.err.find(c.said), std::string::npos) << finished.err;
    }
    EXPECT_EQ(board.readAll(), "");
}

TEST_F(CommandTest, AFileNameInLatin1ListsAndRunsAsTypedInAnyLanguage)
{
    // "café.nubr" as an older file server writes it; the shell hands the
    // program the bytes as they stand, whatever the language says.
    const std::string latin1 = "caf\xE9.nubr";
    std::filesystem::copy_file(program, folder.path() / latin1);
    std::filesystem::remove(program);
    const std::string expected = windowStream(Destination::Run, folder.path() / latin1);
    struct Case {
        const char* named;  // the FILE argument, as printf writes it
        const char* as;
    };
    const Case cases[] = {
        {"caf\\351.nubr", "its own bytes"},
        {"caf\\351", "its own bytes, without the ending"},
        {"caf\\303\\251.nubr", "typed in UTF-8"},
    };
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

    const Finished ports = run({QStringLiteral("ports"), QStringLiteral("--json")});
    ASSERT_EQ(ports.exitCode, 0) << ports.err;
    const QJsonDocument present = QJsonDocument::fromJson(QByteArray::fromStdString(ports.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << ports.out;
    ASSERT_TRUE(present.isArray());
    // Whatever this machine has: every port with every field.
    for (const QJsonValue& port : present.array()) {
        const QJsonObject fields = port.toObject();
        EXPECT_TRUE(fields.value("device").toString().startsWith("/dev/"));
        for (const char* field : {"description", "manufacturer", "serialNumber"})
            EXPECT_TRUE(fields.value(field).isString()) << field;
        for (const char* field : {"vid", "pid"})
            EXPECT_TRUE(fields.value(field).isNull() || fields.value(field).toString().size() == 4) << field;
    }
}

TEST_F(CommandTest, TerminalShowsTheBoardsNumbersAndAnswersTypedLines)
{
    enum class End { Input, Interrupt, BoardVanishes };
    for (const End end : {End::Input, End::Interrupt, End::BoardVanishes}) {
        SCOPED_TRACE(static_cast<int>(end));
        PseudoTerminal board;
        auto process = start({QStringLiteral("terminal"), QStringLiteral("--port"),
                              QString::fromStdString(board.slavePath())});
        type(*process, "0x1F\n");
        EXPECT_EQ(board.read(4, 10s), " 31\r");  // the answer; the port is open
        board.write("123\r");
        std::string shown;
        while (shown.size() < 4 && process->waitForReadyRead(10000))
            shown += process->readAllStandardOutput().toStdString();
        EXPECT_EQ(shown, "123\n");
        type(*process, "5\r\n");  // a line from another system, with its CR
        EXPECT_EQ(board.read(3, 10s), " 5\r");

        switch (end) {
        case End::Input:
            process->closeWriteChannel();
            break;
        case End::Interrupt:
            ::kill(static_cast<pid_t>(process->processId()), SIGINT);
            break;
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
        } else {
            EXPECT_EQ(finished.exitCode, 0) << finished.err;
            EXPECT_EQ(finished.err, "");
        }
    }
}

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
    type(*process, "1\n");
    ASSERT_EQ(board.read(3, 10s), " 1\r");
    std::ifstream maps("/proc/" + std::to_string(process->processId()) + "/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    EXPECT_NE(mapped.find("libQt6SerialPort"), std::string::npos);
    EXPECT_EQ(mapped.find("libQt6Gui"), std::string::npos);
    EXPECT_EQ(mapped.find("libQt6Widgets"), std::string::npos);
    EXPECT_EQ(finish(*process).exitCode, 0);
}

TEST_F(CommandTest, WithoutASubcommandTheWindowOpensFromItsModule)
{
    if (!NUBRIC_WINDOW_BUILT)
        GTEST_SKIP() << "built without the window";
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto window = start({}, environment);
    // Up once its module and the widgets are mapped and it keeps running.
    const std::string maps = "/proc/" + std::to_string(window->processId()) + "/maps";
    bool widgets = false;
    for (int i = 0; i < 200 && !widgets && window->state() == QProcess::Running; ++i) {
        std::ifstream file(maps);
        const std::string mapped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        widgets = mapped.find("nubric-window.so") != std::string::npos
            && mapped.find("libQt6Widgets") != std::string::npos;
        window->waitForFinished(100);
    }
    EXPECT_TRUE(widgets) << window->readAllStandardError().toStdString();
    EXPECT_FALSE(window->waitForFinished(500)) << window->readAllStandardError().toStdString();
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

TEST_F(CommandTest, HelpAndVersion)
{
    const Finished version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "nubric 1.1\n");
    const Finished help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* said : {"run FILE", "eeprom FILE", "list FILE", "ports", "terminal", "Exit codes:",
                             "3  the program cannot be sent as it stands"})
        EXPECT_NE(help.out.find(said), std::string::npos) << said;
    for (const QString& subcommand : {QStringLiteral("run"), QStringLiteral("eeprom"), QStringLiteral("list"),
                                      QStringLiteral("ports"), QStringLiteral("terminal")}) {
        const Finished own = run({subcommand, QStringLiteral("--help")});
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_TRUE(own.out.starts_with("Usage: nubric " + subcommand.toStdString() + " [options]")) << own.out;
        EXPECT_NE(own.out.find("Exit codes:"), std::string::npos);
    }
}
