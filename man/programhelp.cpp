/*
 * Runs the program once for its overview help and once for each subcommand it lists, and parses
 * each output with HelpText::parse. run starts one child process and waits up to the deadline. It
 * gives back standard output only after a normal exit with code 0. A failed overview ends the
 * whole read; a failed subcommand only leaves its help empty.
 */
#include "man/programhelp.h"

#include <QProcess>

namespace nubric {

namespace {

constexpr int kDeadlineMs = 30000;

// The text the program prints on standard output, or nothing when it fails.
std::optional<std::string> run(const std::string& program, const QStringList& arguments, std::string& error)
{
    QProcess process;
    // Standard error stays apart from the help text and is read only for the error message.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(program), arguments);
    // waitForFinished is false both on a timeout and when the process could not start; kill and
    // the second wait end a hung child before returning.
    if (!process.waitForFinished(kDeadlineMs)) {
        error = program + " " + arguments.join(' ').toStdString() + ": " + process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = program + " " + arguments.join(' ').toStdString() + " ended with "
              + std::to_string(process.exitCode()) + ": " + process.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::optional<ProgramHelp> readProgramHelp(const std::string& program, std::string& error)
{
    const std::optional<std::string> overviewText = run(program, {QStringLiteral("--help")}, error);
    if (!overviewText)
        return std::nullopt;
    ProgramHelp help{HelpText::parse(*overviewText), {}};
    // A non-empty name list means the Subcommands section exists, which the dereference below
    // relies on.
    if (help.overview.subcommandNames().empty()) {
        error = program + " --help lists no subcommands";
        return std::nullopt;
    }
    for (const HelpEntry& entry : help.overview.section("Subcommands")->entries) {
        SubcommandHelp subcommand{entry.term.substr(0, entry.term.find(' ')), entry.description, std::nullopt};
        std::string ignored;
        const std::optional<std::string> text =
            run(program, {QString::fromStdString(subcommand.name), QStringLiteral("--help")}, ignored);
        // A failed run, whose message goes to ignored, or output equal to the overview leaves help
        // empty.
        if (text && *text != *overviewText)
            subcommand.help = HelpText::parse(*text);
        help.subcommands.push_back(std::move(subcommand));
    }
    return help;
}

}  // namespace nubric
