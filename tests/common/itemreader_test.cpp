/*
 * Checks how ItemReader splits text into items. The items helper drains next() into a list, and a
 * table of named cases compares each list with the one expected, covering blanks, quotes, commas
 * and the three kinds of line end.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/itemreader.h"

using namespace nubric;

namespace {

std::vector<std::string> items(std::string_view text)
{
    ItemReader reader(text);
    std::vector<std::string> out;
    // Only an empty optional ends the loop, so an empty string is still an item, as the empty-line
    // and trailing-comma cases show.
    while (auto item = reader.next())
        out.push_back(*item);
    return out;
}

}  // namespace

TEST(ItemReader, SplitsAtCommasAndLineEnds)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* text;
        V expected;
    };
    const Case cases[] = {
        {"empty text", "", V{}},
        {"one item", "3", V{"3"}},
        {"leading blanks skipped, trailing kept", "   3  \r\n", V{"3  "}},
        {"comma ends an item", "3,9600\r\nx", V{"3", "9600", "x"}},
        {"empty line gives an empty item", "a\r\n\r\nb", V{"a", "", "b"}},
        {"quoted item keeps commas", "\"a, b\" , c", V{"a, b", "c"}},
        {"unclosed quote runs to the line end", "\"a,b\nc", V{"a,b", "c"}},
        {"trailing comma leaves an empty item", "a,\nb", V{"a", "", "b"}},
        {"LF and CR alone end lines", "a\nb\rc", V{"a", "b", "c"}},
    };
    // SCOPED_TRACE names the case, so a failing comparison says which text it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(items(c.text), c.expected);
    }
}
