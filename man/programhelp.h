#pragma once

#include <optional>
#include <string>
#include <vector>

#include "man/helptext.h"

namespace nubric {

// A subcommand as its own help text describes it.
struct SubcommandHelp {
    std::string name;
    std::string summary;  // its line in the overview's "Subcommands" list
    // Its own `--help`; empty when that is the overview again or fails, as a
    // subcommand that only points elsewhere (such as help) may do.
    std::optional<HelpText> help;
};

// Every help text the program prints: `PROGRAM --help` and `PROGRAM SUB --help`
// for each subcommand the overview lists.
struct ProgramHelp {
    HelpText overview;
    std::vector<SubcommandHelp> subcommands;
};

// Runs the program for its help texts, each run with a deadline. Returns
// nothing and says why in `error` when the program does not give its overview.
std::optional<ProgramHelp> readProgramHelp(const std::string& program, std::string& error);

}  // namespace nubric
