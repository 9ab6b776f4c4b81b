// The listing against what a download sends: the same code words at the
// same addresses, and a flag wherever the board would not do what the
// program seems to say.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/downloadplan.h"
#include "board/programlisting.h"
#include "common/hextext.h"
#include "files/programfile.h"
#include "support/editing.h"

using namespace nubric;
using nubric::test::editorWith;
using Lines = std::vector<std::string>;

namespace {

const std::string kIndent(14, ' ');

std::vector<ListingFlag> flagsOf(const ListedLine& line)
{
    std::vector<ListingFlag> flags;
    for (const ListingNote& note : line.notes)
        flags.push_back(note.flag);
    return flags;
}

// The code words the listing says are sent, in address order.
std::vector<int> listedCodeWords(const std::vector<ListedLine>& listing)
{
    std::vector<int> codes;
    for (const ListedLine& line : listing) {
        if (!line.address)
            continue;
        EXPECT_EQ(*line.address, static_cast<long long>(codes.size())) << "line " << line.number;
        codes.push_back(line.code.value_or(-1));
    }
    return codes;
}

}  // namespace

TEST(ProgramListing, EachLineWithItsAddressCodeAndText)
{
    const std::vector<ListedLine> listing = programListing(editorWith(
        {kIndent + "REM Count up", "0x0100  A = 0", kIndent + "L1:", "0x4200  Print A ", "0x2001  Goto L1:"}));
    ASSERT_EQ(listing.size(), 5u);
    struct Expected {
        ListedKind kind;
        std::optional<long long> address;
        std::optional<int> code;
        const char* text;
    };
    const Expected expected[] = {
        {ListedKind::Remark, std::nullopt, std::nullopt, "REM Count up"},
        {ListedKind::Instruction, 0, 0x0100, "A = 0"},
        {ListedKind::Label, std::nullopt, std::nullopt, "L1:"},
        {ListedKind::Instruction, 1, 0x4200, "Print A"},
        {ListedKind::Instruction, 2, 0x2001, "Goto L1:"},
    };
    for (std::size_t i = 0; i < listing.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listing[i].number, i + 1);
        EXPECT_EQ(listing[i].kind, expected[i].kind);
        EXPECT_EQ(listing[i].address, expected[i].address);
        EXPECT_EQ(listing[i].code, expected[i].code);
        EXPECT_EQ(listing[i].text, expected[i].text);
        EXPECT_TRUE(listing[i].notes.empty());
    }
}

TEST(ProgramListing, FlagsWhatTheBoardWouldNotDoAsWritten)
{
    Lines lines{"0x2003  Goto L3:", "0x0000  A = ?", "0123456 stray"};
    lines.insert(lines.end(), 300, "0x4A00  Nop ");
    lines.push_back(kIndent + "L1:");
    lines.push_back("0x2000  Goto L1:");
    const std::vector<ListedLine> listing = programListing(editorWith(lines));

    EXPECT_EQ(flagsOf(listing[0]), std::vector{ListingFlag::UndefinedLabel});
    EXPECT_EQ(listing[0].code, 0x2000);  // to address 0
    EXPECT_EQ(flagsOf(listing[1]), std::vector{ListingFlag::CodeNotSent});
    EXPECT_EQ(listing[1].address, std::nullopt);
    EXPECT_EQ(flagsOf(listing[2]), std::vector{ListingFlag::StrayCode});
    EXPECT_EQ(listing[2].address, 1);
    EXPECT_EQ(listing[2].code, 0x2345);
    EXPECT_TRUE(listing[256].notes.empty());  // address 255, the last one byte names
    EXPECT_EQ(listing[256].address, 255);
    EXPECT_EQ(flagsOf(listing[257]), std::vector{ListingFlag::BeyondAddresses});
    const ListedLine& jump = listing.back();
    EXPECT_EQ(flagsOf(jump), (std::vector{ListingFlag::FarJump, ListingFlag::BeyondAddresses}));
    EXPECT_EQ(jump.notes.front().text, "jump beyond 255: L1: lies at address 302; the program cannot be sent");
    EXPECT_EQ(flagName(ListingFlag::FarJump), "farJump");
    EXPECT_EQ(kindName(ListedKind::Label), "label");
}

TEST(ProgramListing, SendsWhatTheDownloadSends)
{
    std::vector<Lines> programs{{}, {kIndent + "REM only"}, {"0x0101", "0bc", "0zz", "         ", "0x12"}};
    for (const auto& entry : std::filesystem::directory_iterator(NUBRIC_EXAMPLES_DIR))
        if (entry.path().extension() == ".nubr")
            programs.push_back(readProgram(entry.path()).value());
    Lines longer;
    for (int i = 0; i < 600; ++i)
        longer.push_back("0x" + hexText(static_cast<std::uint64_t>(0x0100 + i), 4) + "  A = x");
    programs.push_back(longer);

    for (const Lines& lines : programs) {
        SCOPED_TRACE(lines.size());
        const Editor editor = editorWith(lines);
        EXPECT_EQ(listedCodeWords(programListing(editor)), planDownload(Destination::Run, editor).codeWords);
    }
}
