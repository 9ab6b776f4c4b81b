#pragma once

#include <string>

#include "man/helptext.h"
#include "man/programhelp.h"

namespace nubric {

// What the page says of itself beside the help texts.
struct PageFacts {
    std::string name;     // the program, "nubric"
    std::string summary;  // the line after the name in NAME
    std::string version;
    std::string date;     // YYYY-MM-DD
};

// The manual page in roff, made from the program's help texts and the sections
// only the page has (`extra`, in the help texts' own layout: Environment, Files,
// See also). The overview gives the description, the options and the exit
// status; each subcommand's help a part of its own. Exit codes, environment
// and files are gathered from every help text, each term once, what the help
// texts say before `extra`.
std::string manPage(const ProgramHelp& help, const HelpText& extra, const PageFacts& facts);

}  // namespace nubric
