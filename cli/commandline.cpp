/*
 * Reads the command line and runs one subcommand. runCommandLine turns each argument into its
 * bytes, readArguments judges them against the command line's own words, dispatch answers help and
 * version itself or looks the subcommand up in one table, and runParsed builds a
 * QCommandLineParser from that table entry, checks counts and fills a Request for the entry's run
 * function. ending then turns the ExitCode into the shell's status, where a stop signal and failed
 * output take precedence. The same table drives the help text, the option parsing and the word
 * list used for guessing mistyped subcommands and for wantsWindow.
 */
#include "cli/commandline.h"

#include <cerrno>
#include <csignal>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <system_error>

#include <QCommandLineParser>

#include "cli/console.h"
#include "cli/exitcode.h"
#include "cli/helptexts.h"
#include "cli/jsontext.h"
#include "cli/listcommand.h"
#include "cli/nearestword.h"
#include "cli/portscommand.h"
#include "cli/sendcommand.h"
#include "cli/simcommand.h"
#include "cli/stopsignals.h"
#include "cli/terminalcommand.h"
#include "cli/windowarguments.h"
#include "common/version.h"
#include "files/filenametext.h"
#include "files/programargument.h"
#include "port/sysfsportlister.h"

namespace nubric {

namespace {

// Read only by subcommands that take --port; requestedDevices uses it only when no --port is
// given.
constexpr const char* kPortVariable = "NUBRIC_PORT";

QString text(std::string_view utf8)
{
    // The size is passed explicitly, so a view that is not zero-terminated converts whole.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The bytes of an argument as the program was given them (carriedText on the way in).
std::string local(const QString& argument)
{
    return carriedBytes(argument);
}

// What a subcommand was asked, once its arguments are parsed.
struct Request {
    // The FILE as given, empty for a subcommand that takes none.
    std::string file;
    PortRequest ports;
    bool json = false;
    std::set<std::string, std::less<>> switches;  // the subcommand's own switches given
    // The values of the subcommand's own options, in the order given.
    std::map<std::string, std::vector<std::string>, std::less<>> values;

    bool has(std::string_view name) const { return switches.contains(name); }
    // The one value of an option given at most once.
    std::optional<std::string> value(std::string_view name) const
    {
        // A repeatable option given several times yields only its first value here; all its values
        // are in values, as simulate reads them for --input.
        const auto found = values.find(name);
        if (found == values.end() || found->second.empty())
            return std::nullopt;
        return found->second.front();
    }
};

// An option of one subcommand alone that takes no value, such as --timestamps.
struct Switch {
    const char* name;
    const char* about;
};

// An option of one subcommand alone that takes a value, such as --steps N.
struct ValueOption {
    const char* name;
    const char* value;  // its name in the help: "N", "SECONDS"
    const char* about;
    // Only a repeatable option may be given more than once; runParsed refuses any other given
    // twice.
    bool repeatable = false;
};

// One subcommand: what it takes and what it does with it.
struct Subcommand {
    bool takesFile = false;
    bool ports = false;  // --port
    bool all = false;    // --all
    bool json = false;   // --json
    // Gets the Request runParsed filled; its ExitCode is the subcommand's result.
    std::function<ExitCode(const Request&)> run;
    std::vector<Switch> switches{};
    std::vector<ValueOption> values{};
    // The help line of --json, replaced where a subcommand writes something other than one array.
    const char* jsonAbout = "Writes one JSON array (an object with the error if it ends before any result).";
};

// Option names without their dashes, as both QCommandLineParser and the Request's keys take them.
constexpr const char* kNames = "names";
constexpr const char* kNoReconnect = "no-reconnect";
constexpr const char* kTimestamps = "timestamps";
constexpr const char* kRecord = "record";
constexpr const char* kTrace = "trace";
constexpr const char* kInput = "input";
constexpr const char* kSteps = "steps";
constexpr const char* kTime = "time";
constexpr const char* kPin = "pin";
constexpr const char* kInstructionTime = "instruction-time";
// In step with SimArguments::analog: channel 0 is ad0.
constexpr std::array<const char*, 3> kAnalog{"ad0", "ad1", "ad2"};

// Every usage error goes to standard error with a pointer to its help and ends with
// ExitCode::Usage; help defaults to the program's own.
ExitCode usageError(const std::string& message, std::string_view help = "nubric --help")
{
    writeError(message + " (" + std::string(help) + " tells how)");
    return ExitCode::Usage;
}

ExitCode simulate(const Request& request)
{
    // An option not given stays an empty optional here, leaving its default to simCommand; --input
    // keeps every value in the order given.
    SimArguments arguments;
    arguments.file = request.file;
    if (const auto found = request.values.find(kInput); found != request.values.end())
        arguments.inputs = found->second;
    arguments.steps = request.value(kSteps);
    arguments.time = request.value(kTime);
    arguments.pins = request.value(kPin);
    for (std::size_t channel = 0; channel < kAnalog.size(); ++channel)
        arguments.analog[channel] = request.value(kAnalog[channel]);
    arguments.instructionTime = request.value(kInstructionTime);
    arguments.trace = request.has(kTrace);
    arguments.json = request.json;
    return simCommand(arguments);
}

const std::map<std::string, Subcommand, std::less<>>& subcommands()
{
    // Built on first use and shared by dispatch, ownWords and the help; the transparent comparator
    // lets string_view names be looked up without copies.
    static const std::map<std::string, Subcommand, std::less<>> kSubcommands{
        {"run",
         {.takesFile = true,
          .ports = true,
          .all = true,
          .json = true,
          .run = [](const Request& request) {
              return sendCommand(Destination::Run, request.file, request.ports, request.json);
          }}},
        {"eeprom",
         {.takesFile = true,
          .ports = true,
          .all = true,
          .json = true,
          .run = [](const Request& request) {
              return sendCommand(Destination::Eeprom, request.file, request.ports, request.json);
          }}},
        {"list",
         {.takesFile = true,
          .json = true,
          .run = [](const Request& request) { return listCommand(request.file, request.json); }}},
        {"ports",
         {.json = true,
          .run =
              [](const Request& request) {
                  // Both are this subcommand's own options, so only its run can see them together.
                  if (request.json && request.has(kNames))
                      return usageError("ports: give --json or --names, not both", "nubric ports --help");
                  // --json takes precedence over --names, and without either the table is written.
                  return portsCommand(SysfsPortLister(), request.json       ? PortsForm::Json
                                                         : request.has(kNames) ? PortsForm::Names
                                                                               : PortsForm::Table);
              },
          .switches = {{kNames, "Writes each port's device path on a line of its own and nothing else, for "
                                "scripts and completions."}}}},
        {"terminal",
         {.ports = true,
          .run =
              [](const Request& request) {
                  // Reconnecting is the default and --no-reconnect turns it off; an empty optional
                  // for --record means nothing is recorded.
                  return terminalCommand(request.ports, TerminalOptions{!request.has(kNoReconnect),
                                                                        request.has(kTimestamps),
                                                                        request.value(kRecord)});
              },
          .switches = {{kNoReconnect, "Ends with 1 when the board vanishes, instead of waiting for it to come back."},
                       {kTimestamps,
                        "Puts each number after its time in seconds since the start, such as \"12.345 128\"."}},
          .values = {{kRecord, "FILE",
                      "Appends each number to FILE the moment it comes, as a line time_s,value after a header "
                      "line, as the plot's Record to CSV does."}}}},
        {"sim",
         {.takesFile = true,
          .json = true,
          .run = simulate,
          .switches = {{kTrace, "Prints each instruction run: its line, address, code word and text, then A, B, C, "
                                "D and the simulated time."}},
          .values = {{kInput, "N", "An answer for Input A; give it again for the next one.", true},
                     {kSteps, "N", "Stops after N instructions (exit 3)."},
                     {kTime, "SECONDS", "Stops once the simulated clock reaches SECONDS (default 60; exit 3)."},
                     {kPin, "N", "The eight input pins as one number, such as 10110000 (default 0)."},
                     {kAnalog[0], "N", "The analog input AD0, 0 to 255 (default 0)."},
                     {kAnalog[1], "N", "The analog input AD1, 0 to 255 (default 0)."},
                     {kAnalog[2], "N", "The analog input AD2, 0 to 255 (default 0)."},
                     {kInstructionTime, "MICROSECONDS", "Each instruction's own simulated time (default 10)."}},
          .jsonAbout = "Writes one JSON object at the end: prints, state and stop."}},
    };
    return kSubcommands;
}

// The words the command line answers itself: its subcommands, help and its options.
const std::vector<std::string_view>& ownWords()
{
    // The views point at the static map's keys and at string literals, both living as long as the
    // program, so the cached list stays valid.
    static const std::vector<std::string_view> kWords = [] {
        std::vector<std::string_view> words;
        for (const auto& [name, subcommand] : subcommands())
            words.push_back(name);
        for (const std::string_view word : {"help", "--help", "-h", "-?", "--version", "-v"})
            words.push_back(word);
        return words;
    }();
    return kWords;
}

// "unknown subcommand "rn": did you mean run?", the guess only where one is near.
std::string unknownSubcommand(std::string_view typed)
{
    std::vector<std::string_view> names;
    // Only words without a dash are offered as guesses: the subcommand names and help.
    for (const std::string_view word : ownWords())
        if (!word.starts_with('-'))
            names.push_back(word);
    const std::optional<std::string_view> nearest = nearestWord(typed, names);
    return "unknown subcommand \"" + shownText(typed) + "\"" + (nearest ? ": did you mean " + std::string(*nearest) + "?" : "");
}

// Added by hand, so -h and --help after a subcommand are seen by parser.isSet and answered with
// helpOf rather than the parser's own help.
const QCommandLineOption kHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Displays help on this subcommand."));

// The parser of one subcommand's options, its help before them and after.
void describe(QCommandLineParser& parser, std::string_view name, const Subcommand& subcommand)
{
    const SubcommandHelp* help = subcommandHelp(name);
    // A subcommand with no help entry starts its description empty; the port and exit code texts
    // still follow.
    std::string description(help != nullptr ? help->about : std::string_view());
    if (subcommand.ports)
        description += "\n\n" + std::string(portHelp());
    description += "\n\n" + std::string(exitCodesHelp(name));
    parser.setApplicationDescription(text(description));
    parser.addOption(kHelp);
    // Only a subcommand that also takes --all says --port may be repeated, matching runParsed's
    // count check.
    if (subcommand.ports)
        parser.addOption({QStringList{QStringLiteral("p"), QStringLiteral("port")},
                          QStringLiteral("The board's port P: a port number n, COMn or a device path such as "
                                         "/dev/ttyUSB0.")
                              + (subcommand.all ? QStringLiteral(" Give it again for more boards.") : QString()),
                          QStringLiteral("P")});
    if (subcommand.all)
        parser.addOption({QStringLiteral("all"), QStringLiteral("Every USB serial port present.")});
    for (const ValueOption& option : subcommand.values)
        parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.about),
                          QString::fromLatin1(option.value)});
    for (const Switch& option : subcommand.switches)
        parser.addOption({QString::fromLatin1(option.name), QString::fromUtf8(option.about)});
    if (subcommand.json)
        parser.addOption({QStringLiteral("json"), QString::fromUtf8(subcommand.jsonAbout)});
    if (subcommand.takesFile)
        parser.addPositionalArgument(
            QStringLiteral("FILE"),
            QStringLiteral("The program file; \".nubr\" is added unless the name ends in it; \"-\" reads standard input."));
}

// "nubric SUBCOMMAND --help" and "nubric help SUBCOMMAND": usage, what it
// does, its options and arguments, and its examples last.
std::string helpOf(std::string_view name, const Subcommand& subcommand)
{
    QCommandLineParser parser;
    describe(parser, name, subcommand);
    // The parser's usage line knows no subcommands: this one says where the name goes.
    const std::string helpText = local(parser.helpText());
    // Everything after the parser's first line is kept; with no newline the parser's text was only
    // its usage line, and it is replaced whole.
    const std::size_t firstLineEnd = helpText.find('\n');
    std::string shown = "Usage: nubric " + std::string(name) + " [options]" + (subcommand.takesFile ? " FILE" : "")
        + (firstLineEnd == std::string::npos ? std::string("\n") : helpText.substr(firstLineEnd));
    if (const SubcommandHelp* help = subcommandHelp(name))
        shown += "\nExamples:\n" + std::string(help->examples);
    return shown;
}

// Declared ahead so that runSubcommand can wrap it.
ExitCode runParsed(const std::string& name, const Subcommand& subcommand, QStringList arguments);

// With --json the output is one JSON value whatever happens: a subcommand
// that ends before it wrote its own writes its error as JSON, the message
// still on standard error.
ExitCode runSubcommand(const std::string& name, const Subcommand& subcommand, const QStringList& arguments)
{
    const ExitCode code = runParsed(name, subcommand, arguments);
    // Read from the raw arguments, not a parser, so that a parse that failed still gets its error
    // written as JSON.
    const bool json = subcommand.json && arguments.contains(QStringLiteral("--json"));
    if (json && code != ExitCode::Success && !outputWritten())
        writeJson(commandErrorJson(code, lastError()));
    return code;
}

ExitCode runParsed(const std::string& name, const Subcommand& subcommand, QStringList arguments)
{
    QCommandLineParser parser;
    describe(parser, name, subcommand);
    // The parser sees the subcommand's own arguments behind the program's name.
    arguments.removeAt(1);
    const std::string helpCommand = "nubric " + name + " --help";
    if (!parser.parse(arguments))
        return usageError(name + ": " + local(parser.errorText()), helpCommand);
    if (parser.isSet(kHelp)) {
        writeOut(helpOf(name, subcommand));
        return ExitCode::Success;
    }
    const QStringList positional = parser.positionalArguments();
    const qsizetype expected = subcommand.takesFile ? 1 : 0;
    // A file-taking subcommand needs exactly one FILE, and any other takes none; extra positional
    // arguments are refused either way.
    if (positional.size() != expected)
        return usageError(name + (subcommand.takesFile ? ": give one FILE" : ": takes no FILE"), helpCommand);
    // A subcommand with --port but no --all, such as terminal, goes to one board only.
    if (subcommand.ports && !subcommand.all && parser.values(QStringLiteral("port")).size() > 1)
        return usageError(name + ": give one --port", helpCommand);
    for (const ValueOption& option : subcommand.values)
        if (!option.repeatable && parser.values(QString::fromLatin1(option.name)).size() > 1)
            return usageError(name + ": give one --" + option.name, helpCommand);

    Request request;
    request.file = subcommand.takesFile ? local(positional.front()) : std::string();
    request.json = subcommand.json && parser.isSet(QStringLiteral("json"));
    if (subcommand.ports) {
        for (const QString& value : parser.values(QStringLiteral("port")))
            request.ports.ports.push_back(local(value));
        // An unset variable leaves environment empty, which requestedDevices reads as not given.
        if (const char* environment = std::getenv(kPortVariable))
            request.ports.environment = environment;
    }
    // --all counts only for a subcommand that defines it.
    request.ports.all = subcommand.all && parser.isSet(QStringLiteral("all"));
    for (const Switch& option : subcommand.switches)
        if (parser.isSet(QString::fromLatin1(option.name)))
            request.switches.insert(option.name);
    for (const ValueOption& option : subcommand.values)
        for (const QString& value : parser.values(QString::fromLatin1(option.name)))
            request.values[option.name].push_back(local(value));
    return subcommand.run(request);
}

ExitCode dispatch(const QStringList& arguments, const ArgumentsVerdict& verdict)
{
    // A verdict that refused the arguments is reported before anything is looked at.
    if (verdict.start == ArgumentsVerdict::Start::Refused)
        return usageError(verdict.problem);
    const std::string first = arguments.size() > 1 ? local(arguments.at(1)) : std::string();
    // help alone prints the program's help; help followed by more is handled below.
    if (first == "--help" || first == "-h" || first == "-?" || (first == "help" && arguments.size() == 2)) {
        writeOut(programHelp());
        return ExitCode::Success;
    }
    if (first == "help") {
        // There are at least three arguments here, since help alone was answered above.
        const std::string name = local(arguments.at(2));
        const auto found = subcommands().find(name);
        // An unknown name and extra words after it get the same message.
        if (found == subcommands().end() || arguments.size() > 3)
            return usageError("help takes one subcommand: run, eeprom, list, ports, terminal or sim");
        writeOut(helpOf(found->first, found->second));
        return ExitCode::Success;
    }
    if (first == "--version" || first == "-v") {
        writeOut("nubric " + std::string(kVersion) + "\n");
        return ExitCode::Success;
    }
    // An empty first argument finds no subcommand and is reported as unknown.
    const auto found = subcommands().find(first);
    if (found == subcommands().end())
        return usageError(unknownSubcommand(first));
    return runSubcommand(found->first, found->second, arguments);
}

// The status the shell sees: a stop ends as its signal would, and output
// that could not be written is said once and ends with 2.
int ending(ExitCode code)
{
    // A stop ends as its signal would, ahead of any output failure.
    if (const int signal = stoppingSignal(code); signal != 0)
        return endAsStoppedBy(signal);
    // A failed write to standard output overrides the subcommand's own result.
    if (const std::optional<int> failure = outputFailure()) {
        // A reader that went away wants no more, and hears no complaint, as with other tools.
        if (*failure != EPIPE)
            writeError("cannot write to standard output: " + std::generic_category().message(*failure));
        // Output that could not be written ends with the usage status whatever the subcommand
        // returned.
        return exitStatus(ExitCode::Usage);
    }
    return exitStatus(code);
}

}  // namespace

bool wantsWindow(int argc, char* argv[])
{
    // Uses the same readArguments and ownWords as runCommandLine, so the window and the command
    // line read the arguments alike.
    return readArguments(std::span<const char* const>(argv, static_cast<std::size_t>(argc)), ownWords()).start
        == ArgumentsVerdict::Start::Window;
}

int runCommandLine(const QStringList& arguments)
{
    // A reader that went away is seen as a failed write, not a killed program.
    std::signal(SIGPIPE, SIG_IGN);
    // bytes is complete before words is built, and words points into its strings, so bytes must
    // not change while words is in use.
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(local(argument));
    std::vector<const char*> words;
    for (const std::string& argument : bytes)
        words.push_back(argument.c_str());
    return ending(dispatch(arguments, readArguments(words, ownWords())));
}

}  // namespace nubric
