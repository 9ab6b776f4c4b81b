// Breakpoints stay on their lines as the program is edited around them.
#include <QObject>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/breakpoints.h"
#include "document/programdocument.h"

using namespace nubric;
using Lines = std::set<std::size_t>;

namespace {

const std::vector<std::string> kProgram = {
    "              L1:",
    "0x0105  A = 5",
    "0x4200  Print A ",
    "0x2001  Goto L1:",
    "0x4900  End ",
};

}  // namespace

TEST(Breakpoints, GoOnlyOnInstructionLines)
{
    ProgramDocument document;
    BoxTexts boxes;
    document.restore(kProgram, "", boxes);
    Breakpoints breakpoints(document);
    // Counts changed signals, to show that only a real change to the set emits one.
    int told = 0;
    QObject::connect(&breakpoints, &Breakpoints::changed, [&told] { ++told; });

    EXPECT_FALSE(breakpoints.set(0, true)) << "a label line runs nothing";
    EXPECT_FALSE(breakpoints.set(kProgram.size(), true)) << "past the last line";
    EXPECT_TRUE(breakpoints.set(2, true));
    // Setting a breakpoint that is already set still returns true but emits nothing.
    EXPECT_TRUE(breakpoints.set(2, true));
    // Clearing a line that holds no breakpoint is accepted and also emits nothing.
    EXPECT_TRUE(breakpoints.set(0, false));
    EXPECT_EQ(breakpoints.lines(), Lines{2});
    EXPECT_EQ(told, 1) << "only a change is told";
}

TEST(Breakpoints, FollowTheirLinesThroughEdits)
{
    struct Case {
        const char* name;
        std::function<void(ProgramDocument&, BoxTexts&)> edit;
        Lines after;
    };
    const Case cases[] = {
        {"a gap opened above moves them down", [](ProgramDocument& d, BoxTexts&) { d.select(2); d.insert(); },
         {1, 4}},
        {"a line deleted above moves them up", [](ProgramDocument& d, BoxTexts&) { d.select(0); d.deleteLine(); },
         {0, 2}},
        {"their own line deleted takes it", [](ProgramDocument& d, BoxTexts&) { d.select(1); d.deleteLine(); },
         {2}},
        {"a line deleted below leaves them", [](ProgramDocument& d, BoxTexts&) { d.select(4); d.deleteLine(); },
         {1, 3}},
        {"their line replaced by another instruction keeps it",
         [](ProgramDocument& d, BoxTexts& b) { d.select(1); d.click(command(Op::Nop), b); }, {1, 3}},
        {"their line replaced by a remark takes it",
         [](ProgramDocument& d, BoxTexts& b) { d.select(1); d.click(command(Op::Remark), b); }, {3}},
        {"a line added at the end leaves them", [](ProgramDocument& d, BoxTexts& b) { d.click(command(Op::Nop), b); },
         {1, 3}},
        {"New takes every one", [](ProgramDocument& d, BoxTexts& b) { d.newProgram(b); }, {}},
        {"another program restored takes every one",
         [](ProgramDocument& d, BoxTexts& b) { d.restore(kProgram, "", b); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDocument document;
        BoxTexts boxes;
        document.restore(kProgram, "", boxes);
        // With no selection, a click appends at the end instead of replacing a line.
        document.select(std::nullopt);
        Breakpoints breakpoints(document);
        ASSERT_TRUE(breakpoints.set(1, true));
        ASSERT_TRUE(breakpoints.set(3, true));
        int told = 0;
        QObject::connect(&breakpoints, &Breakpoints::changed, [&] {
            ++told;
            // The check runs inside the slot, so it fails if changed is emitted while the document
            // is still in the middle of an edit.
            EXPECT_FALSE(document.isChanging()) << "told before the edit was complete";
        });
        c.edit(document, boxes);
        EXPECT_EQ(breakpoints.lines(), c.after);
        // A changed signal is expected exactly when the resulting set differs from {1, 3}.
        EXPECT_EQ(told, (c.after == Lines{1, 3} ? 0 : 1));
    }
}
