/*
 * Holds every help text the command line prints as string literals and hands them out without
 * copying, except programHelp, which joins the program's head, the shared exit codes and the
 * examples into one new string. A subcommand's help is looked up by name in a fixed table, and the
 * port and exit-code texts are fetched separately, so a subcommand's help can add them where it
 * needs them. Every returned view and pointer refers to static storage and stays valid for the
 * program's life.
 */
#include "cli/helptexts.h"

#include <array>
#include <string>

namespace nubric {

namespace {

// Ends with an empty line, so the exit codes that programHelp appends next start after a blank
// line. Its Options and Environment sections are written out here in the text itself.
constexpr std::string_view kProgramHead = R"(Usage: nubric [FILE]
       nubric SUBCOMMAND [options]

Writes programs for a small controller board and loads them into it over a
serial line. Without a subcommand it opens the window; with one it works in
the console, with no display needed.

In the window each button stores one instruction, its number from the box at
the end of its row; Run (F5) sends the program. F1 there opens a short help.

"nubric FILE" opens the window in FILE's folder with that program in it, as
a file manager does for a .nubr file; ".nubr" is added unless the name ends
in it. A program named like a subcommand is given with its folder, as in
"nubric ./run" for run.nubr. Where there is no display, or the one named
cannot be reached, the window says so and nubric ends with 2.

Subcommands:
  run FILE         send the program to the board to run it
  eeprom FILE      send the program to the board to store it in its EEPROM
  list FILE        show the program as the board will get it
  ports            list the serial ports present
  terminal         show the numbers the board prints and answer it
  sim FILE         run the program on a model of the board, without one
  help SUBCOMMAND  the same as "nubric SUBCOMMAND --help"

"nubric help SUBCOMMAND" tells more of each. A FILE of "-" is read from
standard input. With --json, run, eeprom and list write one JSON value
whatever happens: when they end before any result, an object with the
error and its message.

Options:
  -h, --help       Displays help on commandline options.
  -v, --version    Displays version information.

Environment:
  NUBRIC_PORT      the board's port for run, eeprom and terminal when no
                   --port (nor --all) is given, read as --port reads it;
                   Nubric.ini in the current folder comes after it

)";

// Ends with a newline, which closes programHelp's output; each subcommand's own examples are in
// kSubcommands instead.
constexpr std::string_view kProgramExamples = R"(Examples:
  nubric run blink.nubr -p /dev/ttyUSB0
  nubric eeprom lesson3.nubr --all
  nubric sim double.nubr --input 5
  nubric help run
)";

// The part of the program's help every subcommand's help repeats.
constexpr std::string_view kExitCodes = R"(Exit codes:
  0    every board got the program, or the command did what it says (sim:
       the program reached End)
  1    at least one port failed (sim: the model stopped where the board's
       behaviour is unknown)
  2    bad usage, a file that cannot be read, output that cannot be written,
       or no display for the window
  3    the program cannot be sent as it stands (a jump or an instruction beyond
       address 255): no board got anything (sim: a limit was reached)
  130  stopped by Ctrl+C (143: by SIGTERM); while sending, each board's
       line says how much it got)";

// Chosen for sim alone: ExitCode gives sim's ModelStopped and LimitReached the same numbers 1 and
// 3 as PortFailed and CannotSend, so the same status means a different ending there. Like
// kExitCodes it has no final newline, leaving the spacing to whoever joins it.
constexpr std::string_view kSimExitCodes = R"(Exit codes:
  0    the program reached End
  1    the model stopped where the board's behaviour is unknown (a division
       by 0, Return without Gosub, a 17th Gosub, a jump or a run past the
       last instruction, a code word no instruction has, Input A with no
       answer left), or the program cannot be sent as it stands; standard
       error says where and why
  2    bad usage, a file that cannot be read, an answer on standard input
       that is no number, or output that cannot be written
  3    a limit was reached: --steps, or --time (60 seconds unless given))";

// Returned by portHelp for the subcommands that talk to boards; like the exit-code texts it ends
// without a newline.
constexpr std::string_view kPortHelp = R"(The port comes from --port (-p): a port number n, "COMn" or a device path,
which starts with /dev/, such as /dev/ttyUSB0; or a board on another
computer through a port server such as ser2net, rfc2217://HOST:PORT (the
line set over the network, RFC 2217) or socket://HOST:PORT (plain TCP),
HOST a name, an address or an IPv6 address in brackets; else from the
environment variable NUBRIC_PORT, read the same way; else from the first
item of Nubric.ini in the current folder; else, where the folder has none,
it is the port you chose last in the window's Port menu.)";

// The element type and the count are deduced from the six entries. Each about text ends without a
// newline and each examples text ends with one, since the examples close a subcommand's help. The
// names are all distinct, so the first match subcommandHelp finds is the only one; for example,
// subcommandHelp("sim") returns the last entry. "help", listed as a subcommand in kProgramHead,
// has no entry here.
constexpr std::array kSubcommands{
    SubcommandHelp{"run",
                   R"(Sends the program in FILE ("-": standard input) to the board to run it,
as the window's Run does after Open: the same bytes and pauses. A program
with a jump or an instruction beyond address 255 is not sent at all.
Several --port options send to several boards at once; --all sends to
every USB serial port present. Each board gets one result line on
standard output, in the order given; with --json one array instead, once
all are done. On a terminal a progress line per board shows on standard
error meanwhile. Ctrl+C stops every board before its next code word.)",
                   R"(  nubric run blink.nubr -p /dev/ttyUSB0
  nubric run lesson3 -p rfc2217://lab1:2001 -p rfc2217://lab1:2002 --json
  nubric run - -p /dev/ttyACM0 < blink.nubr
)"},
    SubcommandHelp{"eeprom",
                   R"(Sends the program in FILE ("-": standard input) to the board to store it
in its EEPROM, as the window's EEPROM does after Open: the same bytes and
pauses. A program with a jump or an instruction beyond address 255 is not
sent at all. Several --port options send to several boards at once; --all
sends to every USB serial port present. Each board gets one result line on
standard output, in the order given; with --json one array instead, once
all are done. On a terminal a progress line per board shows on standard
error meanwhile. Ctrl+C stops every board before its next code word.)",
                   R"(  nubric eeprom lesson3.nubr --all
  NUBRIC_PORT=/dev/ttyUSB0 nubric eeprom blink
  nubric eeprom blink.nubr -p 3 -p /dev/ttyACM0
)"},
    SubcommandHelp{"list",
                   R"(Shows the program in FILE ("-": standard input) as the board will get
it: for each line its board address, its code word in hexadecimal and
decimal, and its text, with what to know before sending (a jump beyond
255, a jump to a label no line defines, addresses beyond 255). Ends with 3
when the program cannot be sent as it stands. With --json one array of
objects, null for every value a line does not have.)",
                   R"(  nubric list threshold.nubr
  nubric list lesson3 --json
  nubric list - < blink.nubr
)"},
    SubcommandHelp{"ports",
                   R"(Lists the serial ports present, likely boards first, with their
description, manufacturer, serial number and USB vendor:product id. With
--json one array of objects, null for every value the system does not know.
With --names only each port's device path, one a line, for scripts.
Boards on another computer are not listed: give them to the other
subcommands with --port rfc2217://HOST:PORT or --port socket://HOST:PORT.)",
                   R"(  nubric ports
  nubric ports --json
  for port in $(nubric ports --names); do nubric run blink -p "$port"; done
)"},
    SubcommandHelp{"terminal",
                   R"(The terminal in the console: each number the board prints appears on a
line of its own; each line typed is sent to the board as the terminal box
sends a typed number. Ctrl+D typed at a terminal closes the port and ends
with 0. The end of input from a file or a pipe ends only the answers: the
numbers go on showing (for logging, with < /dev/null) until Ctrl+C or
SIGTERM close the port and end with 130 or 143. When the board vanishes, a line on standard error says so and
the terminal waits for it: at the same path or, for a USB adapter, the same
adapter (its serial number, or its ids in the same USB port) under a new
one. Within a second of its return it opens it again, with the same
settings, and says so; no other port is ever opened. A board on another
computer (rfc2217://, socket://) is back once its server takes the
connection again. With --no-reconnect a board that vanishes ends with 1.
With --timestamps each number comes after its time in seconds since the
start, such as "12.345 128". With --record FILE each number also goes into
FILE the moment it comes, as the plot's Record to CSV writes it: time_s,value
lines after a header line; a FILE that cannot be written ends with 2.)",
                   R"(  nubric terminal -p /dev/ttyACM0
  nubric terminal -p rfc2217://lab1:2001 --timestamps --record readings.csv
  echo 42 | nubric terminal -p 3
)"},
    SubcommandHelp{"sim",
                   R"(Runs the program in FILE ("-": standard input) on a model of the board,
with no board and no display: the code words run would send, each doing
what its instruction's text says, in simulated time (each instruction
takes 10 microseconds unless --instruction-time says otherwise, delays
take theirs). Prints each number the board would print, one a line.
Input A takes the answers --input gives, in order, or else the lines of
standard input; with none left the model stops there. Where the board's
behaviour is unknown (a division by 0, say) the model stops and says
where and why; it never guesses. A number N is 0 to 255, in decimal,
hexadecimal (0x1F) or four to eight binary digits, as the window's boxes
take it. The run ends at End, where the model stops, or at a limit: 60
seconds of simulated time unless --time gives another. With --trace each
instruction run is a line of its own; with --json one object at the end
instead (with --trace, every instruction run is kept in it).)",
                   R"(  nubric sim count.nubr --time 1
  nubric sim threshold.nubr --ad0 200 --trace --steps 20
  for f in *.nubr; do nubric sim "$f" --input 5 > "got/$f.txt"; done; diff -r expected got
)"},
};

}  // namespace

// Builds a fresh string on each call. kExitCodes lacks a final newline, so "\n\n" ends its last
// line and leaves one blank line before the examples.
std::string programHelp()
{
    return std::string(kProgramHead) + std::string(kExitCodes) + "\n\n" + std::string(kProgramExamples);
}

// A linear, exact, case-sensitive match on name over the six entries, so "RUN" or "help" gives
// null. The pointer returned points into the namespace-scope array, so the caller never owns or
// frees it.
const SubcommandHelp* subcommandHelp(std::string_view name)
{
    for (const SubcommandHelp& help : kSubcommands)
        if (help.name == name)
            return &help;
    // Reached for any name the table lacks, the empty name included; callers must check for null
    // before use.
    return nullptr;
}

// A single view into static storage; callers place it and add the line breaks around it.
std::string_view portHelp()
{
    return kPortHelp;
}

// The default, an empty name, gives the program's own exit codes, as does every subcommand but
// sim.
std::string_view exitCodesHelp(std::string_view subcommand)
{
    // The 130 and 143 in the shared text are 128 plus SIGINT's 2 and SIGTERM's 15, the values of
    // ExitCode's Interrupted and Terminated; sim's text lists no such codes.
    return subcommand == "sim" ? kSimExitCodes : kExitCodes;
}

}  // namespace nubric
