// The real nubric program sending to boards on another computer: ser2net,
// started by the test on 127.0.0.1, bridges network ports to pseudo-terminal
// board stand-ins.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>

#include <gtest/gtest.h>

#include "common/hextext.h"
#include "files/programfile.h"
#include "link/programsender.h"
#include "support/deadline.h"
#include "support/pseudoterminal.h"
#include "support/ser2netserver.h"
#include "support/tempdir.h"

using namespace nubric;
using namespace std::chrono_literals;
using test::PseudoTerminal;
using test::Ser2netServer;

namespace {

constexpr int kFinishMilliseconds = 60000;
// A code word such as " 256" on the board's line: four characters of eleven
// bits (start, eight data bits, two stop bits) at 9600 baud.
constexpr double kCodeWordLineMilliseconds = 4 * 11 * 1000.0 / 9600;

// That many instructions: code words 256, 257, ...; and the stream Run sends for them.
std::string programOf(int instructions)
{
    std::vector<std::string> lines;
    for (int i = 0; i < instructions; ++i)
        lines.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    return programFileText(lines);
}

std::string runStreamOf(int instructions)
{
    std::string stream = "p " + std::to_string(instructions);
    for (int i = 0; i < instructions; ++i)
        stream += " " + std::to_string(0x0100 + i);
    return stream;
}

// The pause before each code word as the board saw it: from the arrival of
// the last byte of one to that of the first byte of the next.
std::vector<double> pausesBetweenCodeWords(const PseudoTerminal::TimedBytes& received)
{
    std::vector<double> pauses;
    for (std::size_t i = 1; i < received.bytes.size(); ++i)
        if (received.bytes[i] == ' ' && received.bytes.find(' ') < i)
            pauses.push_back(std::chrono::duration<double, std::milli>(received.times[i] - received.times[i - 1]).count());
    return pauses;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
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

class NetworkCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ensureCoreApplication();
        if (!Ser2netServer::installed())
            GTEST_SKIP() << "ser2net is not installed (scripts/test installs it)";
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(QStringLiteral(NUBRIC_PROGRAM));
        process->setArguments(arguments);
        process->setWorkingDirectory(QString::fromStdString(folder.path().string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process->setProcessEnvironment(environment);
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    struct Finished {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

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

    static void type(QProcess& process, const char* text)
    {
        process.write(text);
        while (process.bytesToWrite() > 0 && process.waitForBytesWritten(10000)) {
        }
    }

    test::TempDir folder;
};

}  // namespace

TEST_F(NetworkCommandTest, FourBoardsBehindOneServerEachGetTheWholeStreamWithItsPauses)
{
    constexpr int kInstructions = 40;
    folder.write("lesson3.nubr", programOf(kInstructions));
    const std::string expected = runStreamOf(kInstructions);
    std::vector<std::unique_ptr<PseudoTerminal>> boards;
    std::vector<Ser2netServer::Bridge> bridges;
    for (const auto kind : {Ser2netServer::Kind::Rfc2217, Ser2netServer::Kind::Raw, Ser2netServer::Kind::Rfc2217,
                            Ser2netServer::Kind::Raw}) {
        boards.push_back(std::make_unique<PseudoTerminal>());
        bridges.push_back({boards.back()->slavePath(), kind, "115200n81"});
    }
    // A plain connection leaves the line as the server's configuration sets it.
    bridges[1].line = bridges[3].line = "9600n82";
    Ser2netServer server(bridges);

    QStringList arguments{QStringLiteral("run"), QStringLiteral("lesson3")};
    for (std::size_t i = 0; i < boards.size(); ++i)
        arguments << QStringLiteral("-p") << QString::fromStdString(server.name(i));
    auto process = start(arguments);
    std::vector<PseudoTerminal::TimedBytes> received(boards.size());
    // The server gives the board its line back once the connection ends:
    // read while it is the tool's.
    std::vector<std::string> lines(boards.size());
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < boards.size(); ++i)
        readers.emplace_back([&, i] {
            received[i] = boards[i]->readTimed(1, 30s);
            lines[i] = boards[i]->lineText();
            const PseudoTerminal::TimedBytes rest = boards[i]->readTimed(expected.size() - 1, 30s);
            received[i].bytes += rest.bytes;
            received[i].times.insert(received[i].times.end(), rest.times.begin(), rest.times.end());
        });
    for (std::thread& reader : readers)
        reader.join();
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 0) << finished.err;

    std::string results;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        SCOPED_TRACE(server.name(i));
        EXPECT_EQ(received[i].bytes, expected);
        EXPECT_EQ(boards[i]->readAll(), "");  // and nothing more
        EXPECT_EQ(lines[i], "9600 N 8 2");
        // Each code word waits for the one before to be on the board's line,
        // then for the board's pause, as on a board of this computer. A
        // pseudo-terminal passes bytes on at once, so here both show as the
        // pause; a few late readings of a busy machine are no pause at all.
        const std::vector<double> pauses = pausesBetweenCodeWords(received[i]);
        EXPECT_EQ(pauses.size(), static_cast<std::size_t>(kInstructions));
        EXPECT_GE(median(pauses), kCodeGapMilliseconds + 0.8 * kCodeWordLineMilliseconds);
        results += server.name(i) + ": sent " + expected + "\n";
    }
    EXPECT_EQ(finished.out, results);
}

TEST_F(NetworkCommandTest, AConnectionLostDuringASendSaysHowFarTheProgramCame)
{
    constexpr int kInstructions = 255;
    folder.write("long.nubr", programOf(kInstructions));
    PseudoTerminal board;
    Ser2netServer server({{board.slavePath()}});
    auto process = start({QStringLiteral("run"), QStringLiteral("long"), QStringLiteral("-p"),
                          QString::fromStdString(server.name(0))});
    // Some code words in, the server goes away.
    ASSERT_EQ(board.read(40, 30s).size(), 40u);
    server.stop();
    const Finished finished = finish(*process);
    EXPECT_EQ(finished.exitCode, 1);
    const std::string head = server.name(0) + ": COM ERROR after ";
    ASSERT_TRUE(finished.out.starts_with(head)) << finished.out;
    const std::size_t sent = std::stoul(finished.out.substr(head.size()));
    EXPECT_GT(sent, 0u);
    EXPECT_LT(sent, static_cast<std::size_t>(kInstructions));
    EXPECT_NE(finished.out.find(" of 255 code words: connection lost: " + server.name(0)), std::string::npos)
        << finished.out;
    EXPECT_NE(finished.out.find("run the command again"), std::string::npos) << finished.out;
}

TEST_F(NetworkCommandTest, FailuresAreSaidWithWhatToDo)
{
    folder.write("blink.nubr", programOf(3));
    struct Case {
        std::string port;
        int exitCode;
        std::string said;
    };
    const std::vector<Case> cases{
        {"rfc2217://nosuchhost.invalid:2001", 1,
         "rfc2217://nosuchhost.invalid:2001: COM ERROR: no computer named nosuchhost.invalid is known"},
        {"socket://127.0.0.1:" + std::to_string(Ser2netServer::freePort()), 1,
         "nothing listens at 127.0.0.1:"},
        {"rfc2217://lab1", 2, "--port rfc2217://lab1 names no port: it has no port number after the host: write "
                              "it as rfc2217://lab1:2001"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.port);
        const Finished finished =
            finish(*start({QStringLiteral("run"), QStringLiteral("blink"), QStringLiteral("-p"),
                           QString::fromStdString(row.port)}));
        EXPECT_EQ(finished.exitCode, row.exitCode);
        EXPECT_NE((finished.out + finished.err).find(row.said), std::string::npos) << finished.out << finished.err;
    }
}

TEST_F(NetworkCommandTest, TerminalPrintsAnswersAndGoesOnWhenTheServerIsBack)
{
    PseudoTerminal board;
    Ser2netServer server({{board.slavePath()}});
    const std::string name = server.name(0);
    auto process = start({QStringLiteral("terminal"), QStringLiteral("-p"), QString::fromStdString(name)});
    type(*process, "0x1F\n");
    ASSERT_EQ(board.read(4, 10s), " 31\r");
    // Telnet's own byte 255 among the board's digits is a byte like any other.
    board.write("1\xff" "23\r");
    std::string out;
    std::string err;
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "123\n")) << out;

    server.stop();
    const std::string gone = "nubric: " + name + ": the board is gone; waiting for it to come back (Ctrl+C ends)\n";
    ASSERT_TRUE(waitForText(*process, QProcess::StandardError, err, gone)) << err;
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(process->state(), QProcess::Running) << "it waits";
    server.start();
    const std::string back = "nubric: " + name + ": the board is back\n";
    ASSERT_TRUE(waitForText(*process, QProcess::StandardError, err, back)) << err;
    board.write("34\r");
    ASSERT_TRUE(waitForText(*process, QProcess::StandardOutput, out, "34\n")) << out;
    type(*process, "5\n");
    EXPECT_EQ(board.read(3, 10s), " 5\r");

    // The end of typed input leaves the terminal showing the board; Ctrl+C or SIGTERM ends it.
    process->terminate();
    const Finished finished = finish(*process);
    EXPECT_EQ(out + finished.out, "123\n34\n");
    EXPECT_EQ(err + finished.err, gone + back);
}
