/*
 * Checks roffLine and roffTerm against tables of text and the roff each must produce, with each
 * case named in the failure trace.
 */
#include "man/roff.h"

#include <gtest/gtest.h>

namespace nubric {
namespace {

struct RoffCase {
    std::string_view name;
    std::string_view text;
    std::string_view line;
};

// Dashes become \- except between letters or digits; a leading dot or quote gets \& so roff does
// not take the line as a request; bytes beyond ASCII that are not whole UTF-8 become \[u00XX] with
// the byte's own value; control characters are dropped.
TEST(Roff, EscapesWhatRoffWouldReadAsItsOwn)
{
    const RoffCase cases[] = {
        {"plain", "Sends the program.", "Sends the program."},
        {"an option's dashes are minus signs", "give --port or -p", "give \\-\\-port or \\-p"},
        {"a hyphen inside a word stays", "a 16-bit code word", "a 16-bit code word"},
        {"a lone dash", "FILE - reads standard input", "FILE \\- reads standard input"},
        {"backslash", "C:\\boards", "C:\\eboards"},
        {"a leading dot is no request", ".nubr is added", "\\&.nubr is added"},
        {"a leading quote is no request", "'quoted' first", "\\&'quoted' first"},
        {"UTF-8 beyond ASCII", "Delay \xC2\xB5s = ", "Delay \\[u00B5]s = "},
        {"a broken UTF-8 byte stands for itself", "a\xFFz", "a\\[u00FF]z"},
        {"a sequence cut short", "end\xE2\x82", "end\\[u00E2]\\[u0082]"},
        {"control characters go", "bell\x07 and escape\x1B", "bell and escape"},
    };
    for (const RoffCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(roffLine(c.text), c.line);
    }
}

// Options and the command word come out bold, while FILE after a word, <P> and a bracketed word
// come out italic; brackets and commas stay roman, and names in a list such as LC_ALL, LANG stay
// bold.
TEST(Roff, SetsTermsInTheUsualFonts)
{
    const RoffCase cases[] = {
        {"options", "-h, --help", "\\fB\\-h\\fR, \\fB\\-\\-help\\fR"},
        {"an option's value", "--port <P>", "\\fB\\-\\-port\\fR \\fI<P>\\fR"},
        {"a subcommand's argument", "run FILE", "\\fBrun\\fR \\fIFILE\\fR"},
        {"what is in brackets", "nubric [SUBCOMMAND] [options]",
         "\\fBnubric\\fR [\\fISUBCOMMAND\\fR] [\\fIoptions\\fR]"},
        {"a list of names stays bold", "LC_ALL, LANG", "\\fBLC_ALL\\fR, \\fBLANG\\fR"},
        {"a path", "~/.local/share/nubric/recovery/", "\\fB~/.local/share/nubric/recovery/\\fR"},
    };
    for (const RoffCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(roffTerm(c.text), c.line);
    }
}

}  // namespace
}  // namespace nubric
