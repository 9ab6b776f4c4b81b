#include "cli/commandline.h"

#include <csignal>
#include <functional>
#include <map>
#include <string>

#include <QCommandLineParser>

#include "cli/console.h"
#include "cli/exitcode.h"
#include "cli/listcommand.h"
#include "cli/portscommand.h"
#include "cli/sendcommand.h"
#include "cli/terminalcommand.h"
#include "common/version.h"
#include "files/filenametext.h"
#include "link/portlister.h"

namespace nubric {

namespace {

constexpr std::string_view kUsage = R"(Usage: nubric [SUBCOMMAND] [options]

Writes programs for a small controller board and loads them into it over a
serial line. Without a subcommand it opens the window; with one it works in
the console, with no display needed.

Subcommands:
  run FILE      send the program to the board to run it
  eeprom FILE   send the program to the board to store it in its EEPROM
  list FILE     show the program as the board will get it
  ports         list the serial ports present
  terminal      show the numbers the board prints and answer it

"nubric SUBCOMMAND --help" tells more of each.

Options:
  -h, --help     Displays help on commandline options.
  -v, --version  Displays version information.
)";

constexpr std::string_view kExitCodes = R"(
Exit codes:
  0  every board got the program, or the command did what it says
  1  at least one port failed
  2  bad usage, or a file that cannot be read
  3  the program cannot be sent as it stands (a jump beyond 255): no board got anything
)";

constexpr std::string_view kPortHelp = R"(The port comes from --port: a port number n, "COMn" or a device path such
as /dev/ttyUSB0; or else from the first item of Nubric.ini in the current
folder.)";

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The bytes of an argument as the program was given them (carriedText on the way in).
std::string local(const QString& argument)
{
    return carriedBytes(argument);
}

// One subcommand: how it is described and parsed, and what it does with what was parsed.
struct Subcommand {
    std::string_view synopsis;  // positional arguments after the name
    std::string_view description;
    bool takesFile = false;
    bool ports = false;  // --port
    bool all = false;    // --all
    bool json = false;   // --json
    std::function<ExitCode(const QCommandLineParser&, const std::string& file, const PortRequest&)> run;
};

PortRequest portRequest(const QCommandLineParser& parser, const Subcommand& subcommand)
{
    PortRequest request;
    if (subcommand.ports)
        for (const QString& value : parser.values(QStringLiteral("port")))
            request.ports.push_back(local(value));
    request.all = subcommand.all && parser.isSet(QStringLiteral("all"));
    return request;
}

const std::map<std::string, Subcommand, std::less<>>& subcommands()
{
    static const std::map<std::string, Subcommand, std::less<>> kSubcommands{
        {"run",
         {"FILE",
          R"(Sends the program in FILE to the board to run it, as the window's Run does
after Open: the same bytes and pauses. A program with a jump beyond 255 is
not sent at all. Several --port options send to several boards at once;
--all sends to every USB serial port present. Each board gets one result
line on standard output, in the order given; on a terminal a progress line
shows before it.)",
          true, true, true, false,
          [](const QCommandLineParser&, const std::string& file, const PortRequest& request) {
              return sendCommand(Destination::Run, file, request);
          }}},
        {"eeprom",
         {"FILE",
          R"(Sends the program in FILE to the board to store it in its EEPROM, as the
window's EEPROM does after Open: the same bytes and pauses. A program with
a jump beyond 255 is not sent at all. Several --port options send to
several boards at once; --all sends to every USB serial port present. Each
board gets one result line on standard output, in the order given; on a
terminal a progress line shows before it.)",
          true, true, true, false,
          [](const QCommandLineParser&, const std::string& file, const PortRequest& request) {
              return sendCommand(Destination::Eeprom, file, request);
          }}},
        {"list",
         {"FILE",
          R"(Shows the program in FILE as the board will get it: for each line its board
address, its code word in hexadecimal and decimal, and its text, with what
to know before sending (a jump beyond 255, a jump to a label no line
defines, addresses beyond 255). Ends with 3 when the program cannot be
sent as it stands.)",
          true, false, false, true,
          [](const QCommandLineParser& parser, const std::string& file, const PortRequest&) {
              return listCommand(file, parser.isSet(QStringLiteral("json")));
          }}},
        {"ports",
         {"",
          R"(Lists the serial ports present, likely boards first, with their
description, manufacturer, serial number and USB vendor:product id.)",
          false, false, false, true,
          [](const QCommandLineParser& parser, const std::string&, const PortRequest&) {
              return portsCommand(QtPortLister(), parser.isSet(QStringLiteral("json")));
          }}},
        {"terminal",
         {"",
          R"(The terminal in the console: each number the board prints appears on a
line of its own; each line typed is sent to the board as the terminal box
sends a typed number. End of input (Ctrl+D) or Ctrl+C closes the port and
ends with 0; a board that vanishes ends with 1.)",
          false, true, false, false,
          [](const QCommandLineParser&, const std::string&, const PortRequest& request) {
              return terminalCommand(request);
          }}},
    };
    return kSubcommands;
}

int usageError(const std::string& message, std::string_view help = "nubric --help")
{
    writeError(message + " (" + std::string(help) + " tells how)");
    return exitStatus(ExitCode::Usage);
}

int runSubcommand(const std::string& name, const Subcommand& subcommand, QStringList arguments)
{
    QCommandLineParser parser;
    std::string description(subcommand.description);
    if (subcommand.ports)
        description += "\n\n" + std::string(kPortHelp);
    description += "\n" + std::string(kExitCodes.substr(0, kExitCodes.size() - 1));
    parser.setApplicationDescription(text(description));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on this subcommand."));
    parser.addOption(help);
    if (subcommand.ports)
        parser.addOption({QStringLiteral("port"),
                          subcommand.all ? QStringLiteral("The board's port; give it again for more boards.")
                                         : QStringLiteral("The board's port."),
                          QStringLiteral("P")});
    if (subcommand.all)
        parser.addOption({QStringLiteral("all"), QStringLiteral("Every USB serial port present.")});
    if (subcommand.json)
        parser.addOption({QStringLiteral("json"), QStringLiteral("Writes one JSON array.")});
    if (subcommand.takesFile)
        parser.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("The program file; \".nubr\" is added unless the name ends in it."));

    // The parser sees the subcommand's own arguments behind the program's name.
    arguments.removeAt(1);
    const std::string helpCommand = "nubric " + name + " --help";
    if (!parser.parse(arguments))
        return usageError(name + ": " + local(parser.errorText()), helpCommand);
    if (parser.isSet(help)) {
        // The parser's usage line knows no subcommands: this one says where the name goes.
        const std::string helpText = local(parser.helpText());
        const std::size_t firstLineEnd = helpText.find('\n');
        writeOut("Usage: nubric " + name + " [options]" + (subcommand.takesFile ? " FILE" : "")
                 + (firstLineEnd == std::string::npos ? std::string("\n") : helpText.substr(firstLineEnd)));
        return exitStatus(ExitCode::Success);
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype expected = subcommand.takesFile ? 1 : 0;
    if (positional.size() != expected)
        return usageError(name + (subcommand.takesFile ? ": give one FILE" : ": takes no FILE"), helpCommand);
    if (subcommand.ports && !subcommand.all && parser.values(QStringLiteral("port")).size() > 1)
        return usageError(name + ": give one --port", helpCommand);
    const std::string file = subcommand.takesFile ? local(positional.front()) : std::string();
    return exitStatus(subcommand.run(parser, file, portRequest(parser, subcommand)));
}

}  // namespace

bool wantsWindow(int argc, char* argv[])
{
    if (argc < 2)
        return true;
    const std::string_view first = argv[1];
    return first.size() > 1 && first.starts_with('-') && !first.starts_with("--") && first != "-h"
        && first != "-v" && first != "-?";
}

int runCommandLine(const QStringList& arguments)
{
    // A reader that went away is seen as a failed write, not a killed program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string first = arguments.size() > 1 ? local(arguments.at(1)) : std::string();
    if (first == "--help" || first == "-h" || first == "-?" || first == "help") {
        writeOut(std::string(kUsage) + std::string(kExitCodes));
        return exitStatus(ExitCode::Success);
    }
    if (first == "--version" || first == "-v") {
        writeOut("nubric " + std::string(kVersion) + "\n");
        return exitStatus(ExitCode::Success);
    }
    const auto found = subcommands().find(first);
    if (found == subcommands().end())
        return usageError("unknown subcommand \"" + shownText(first) + "\"");
    return runSubcommand(found->first, found->second, arguments);
}

}  // namespace nubric
