// Writes the program's manual page from its help texts:
//
//   nubric_manpage PROGRAM EXTRA OUTPUT NAME VERSION DATE SUMMARY
//
// runs PROGRAM --help and PROGRAM SUB --help, reads EXTRA (the sections only
// the page has, in the help texts' layout) and writes the roff page to OUTPUT.
#include <fstream>
#include <iostream>
#include <sstream>

#include "man/manpage.h"
#include "man/programhelp.h"

int main(int argc, char* argv[])
{
    if (argc != 8) {
        std::cerr << "usage: nubric_manpage PROGRAM EXTRA OUTPUT NAME VERSION DATE SUMMARY\n";
        return 2;
    }
    std::string error;
    const std::optional<nubric::ProgramHelp> help = nubric::readProgramHelp(argv[1], error);
    if (!help) {
        std::cerr << "nubric_manpage: " << error << "\n";
        return 1;
    }
    std::ifstream extraFile(argv[2], std::ios::binary);
    std::ostringstream extra;
    extra << extraFile.rdbuf();
    if (!extraFile) {
        std::cerr << "nubric_manpage: cannot read " << argv[2] << "\n";
        return 1;
    }
    const std::string page =
        nubric::manPage(*help, nubric::HelpText::parse(extra.str()), {argv[4], argv[7], argv[5], argv[6]});
    std::ofstream output(argv[3], std::ios::binary | std::ios::trunc);
    output << page;
    output.close();
    if (!output) {
        std::cerr << "nubric_manpage: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
