#pragma once

#include <string>
#include <string_view>

namespace nubric {

// What "--help" says, in one place: the program's own text, and per
// subcommand what it does and the examples its help ends with. The options
// are listed by the parser between the two.
struct SubcommandHelp {
    std::string_view name;
    std::string_view about;
    std::string_view examples;  // lines of "  nubric ...", the last ending the help
};

// "nubric --help", whole: usage, subcommands, environment, exit codes, examples.
std::string programHelp();
// The subcommand's texts, or nothing for a name that is none.
const SubcommandHelp* subcommandHelp(std::string_view name);
// Where a subcommand that talks to boards takes the port from.
std::string_view portHelp();
// The exit codes, as the program's help and a subcommand's list them: sim's
// mean what a run on the board model comes to.
std::string_view exitCodesHelp(std::string_view subcommand = {});

}  // namespace nubric
