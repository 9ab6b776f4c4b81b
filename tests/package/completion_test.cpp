// The completions for bash, zsh and fish, run in the shells themselves: each
// offers what the help texts list, program files for FILE and the ports
// present for --port. A shell that is not installed is skipped.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "cli/portscommand.h"
#include "man/programhelp.h"
#include "processrun.h"
#include "support/tempdir.h"

namespace nubric {
namespace {

using Candidates = std::set<std::string>;

struct Shell {
    std::string name;
    // Runs the shell's completion of `line` in `folder`, `nubric` found on `path` first.
    Candidates (*complete)(const QString& shell, const std::string& line, const QString& folder, const QString& path);
};

// Test names and messages show the shell by its name.
void PrintTo(const Shell& shell, std::ostream* out)
{
    *out << shell.name;
}

QProcessEnvironment withPath(const QString& path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path + ':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(std::filesystem::temp_directory_path().string()));
    return environment;
}

// The lines of a shell's output, each up to a tab (fish writes its descriptions
// after one) and without a folder's closing slash (a scheme's "://" is no folder).
Candidates candidates(const test::ProcessRun& run)
{
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Candidates found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        line = line.substr(0, line.find('\t'));
        if (line.size() > 1 && line.back() == '/' && !line.ends_with("://"))
            line.pop_back();
        if (!line.empty())
            found.insert(line);
    }
    return found;
}

Candidates bashComplete(const QString& shell, const std::string& line, const QString& folder, const QString& path)
{
    // As bash calls a completion function: the words, the one being completed,
    // the function given with the command, and the command, that word and the one before.
    const QString script = QStringLiteral(
        "source \"$1\"; read -ra COMP_WORDS <<<\"$2\"; [[ $2 == *' ' ]] && COMP_WORDS+=('');"
        "COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); COMP_LINE=$2; COMP_POINT=${#2};"
        "binding=$(complete -p nubric) || exit 1; fn=${binding#*-F }; fn=${fn%% *};"
        "$fn nubric \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\";"
        "printf '%s\\n' \"${COMPREPLY[@]}\"");
    return candidates(test::runProcess(shell, {"--norc", "--noprofile", "-c", script, "bash",
                                               NUBRIC_COMPLETIONS "/nubric.bash", QString::fromStdString(line)},
                                       folder, withPath(path)));
}

Candidates zshComplete(const QString& shell, const std::string& line, const QString& folder, const QString& path)
{
    return candidates(test::runProcess(
        shell, {"-f", NUBRIC_ZSH_COMPLETE, NUBRIC_COMPLETIONS, QString::fromStdString(line)}, folder, withPath(path)));
}

Candidates fishComplete(const QString& shell, const std::string& line, const QString& folder, const QString& path)
{
    return candidates(test::runProcess(shell,
                                       {"--no-config", "-c", "source $argv[1]; complete -C $argv[2]",
                                        NUBRIC_COMPLETIONS "/nubric.fish", QString::fromStdString(line)},
                                       folder, withPath(path)));
}

class Completion : public ::testing::TestWithParam<Shell> {
protected:
    void SetUp() override
    {
        shell = test::installedProgram(QString::fromStdString(GetParam().name));
        if (shell.isEmpty())
            GTEST_SKIP() << GetParam().name << " is not installed";
    }

    Candidates complete(const std::string& line, const std::filesystem::path& path = {}) const
    {
        const QString bin = QString::fromStdString(std::filesystem::path(NUBRIC_PROGRAM).parent_path().string());
        return GetParam().complete(shell, line, QString::fromStdString(folder.path().string()),
                                   path.empty() ? bin : QString::fromStdString(path.string()));
    }

    QString shell;
    test::TempDir folder;
};

TEST_P(Completion, OffersEverySubcommandAndOptionTheHelpTextsList)
{
    std::string error;
    const std::optional<ProgramHelp> help = readProgramHelp(NUBRIC_PROGRAM, error);
    ASSERT_TRUE(help) << error;

    const Candidates subcommands = complete("nubric ");
    for (const std::string& name : help->overview.subcommandNames())
        EXPECT_TRUE(subcommands.contains(name)) << name;
    const Candidates options = complete("nubric -");
    for (const std::string& option : help->overview.optionNames())
        EXPECT_TRUE(options.contains(option)) << option;
    for (const SubcommandHelp& subcommand : help->subcommands) {
        if (!subcommand.help)
            continue;
        const Candidates offered = complete("nubric " + subcommand.name + " -");
        for (const std::string& option : subcommand.help->optionNames())
            EXPECT_TRUE(offered.contains(option)) << "nubric " << subcommand.name << " " << option;
    }
}

TEST_P(Completion, OffersProgramFilesAndFoldersForFile)
{
    folder.write("blink.nubr", "");
    folder.write("notes.txt", "");
    std::filesystem::create_directory(folder.path() / "lessons");
    for (const std::string_view subcommand : {"run", "eeprom", "list", "sim"}) {
        SCOPED_TRACE(std::string(subcommand));
        EXPECT_EQ(complete("nubric " + std::string(subcommand) + " "), (Candidates{"blink.nubr", "lessons"}));
    }
    EXPECT_EQ(complete("nubric list bl"), (Candidates{"blink.nubr"}));

    // The first word: a subcommand, or a program to open in the window.
    const Candidates first = complete("nubric ");
    for (const char* offered : {"run", "list", "blink.nubr", "lessons"})
        EXPECT_TRUE(first.contains(offered)) << offered;
    EXPECT_FALSE(first.contains("notes.txt"));
    EXPECT_EQ(complete("nubric bl"), (Candidates{"blink.nubr"}));
    EXPECT_EQ(complete("nubric l"), (Candidates{"lessons", "list"}));
}

TEST_P(Completion, OffersThePortsPresentForPort)
{
    // A stand-in for the program that lists two ports in the form the program
    // keeps for completions, and nothing in any other.
    const std::vector<PortInfo> ports{
        {"/dev/ttyUSB0", "CP2102 USB to UART Bridge Controller", "Silicon Labs", "0001", 0x10c4, 0xea60},
        {"/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", "", "", "", std::nullopt, std::nullopt}};
    const test::TempDir bin;
    bin.write("ports.txt", portNamesText(ports));
    const std::filesystem::path standIn =
        bin.write("nubric", "#!/bin/sh\n[ \"$1 $2\" = 'ports --names' ] && exec cat \"$(dirname \"$0\")/ports.txt\"\n");
    std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);

    // A board on another computer is named after one of these.
    const Candidates expected{ports[0].device, ports[1].device, "rfc2217://", "socket://"};
    for (const std::string_view line : {"nubric run --port ", "nubric eeprom -p ", "nubric terminal --port "}) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(complete(std::string(line), bin.path()), expected);
    }
    EXPECT_EQ(complete("nubric run -p rf", bin.path()), Candidates{"rfc2217://"});

    // The program itself: what it lists here is what is offered.
    const test::ProcessRun listed = test::runProcess(NUBRIC_PROGRAM, {"ports", "--json"});
    Candidates present{"rfc2217://", "socket://"};
    for (const QJsonValue port : QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).array())
        present.insert(port.toObject().value(QStringLiteral("device")).toString().toStdString());
    EXPECT_EQ(complete("nubric run --port "), present);
}

INSTANTIATE_TEST_SUITE_P(Shells, Completion,
                         ::testing::Values(Shell{"bash", bashComplete}, Shell{"zsh", zshComplete},
                                           Shell{"fish", fishComplete}),
                         [](const ::testing::TestParamInfo<Shell>& shell) { return shell.param.name; });

}  // namespace
}  // namespace nubric
