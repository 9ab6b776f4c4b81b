#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "editor/commandtable.h"
#include "window/controltable.h"
#include "window/controltexts.h"

using namespace nubric;

namespace {

std::string nameOf(const Control& control)
{
    return std::string(control.name);
}

bool overlap(const Place& a, const Place& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

}  // namespace

// Scripts and the window find a control by its name, the grid's commands and
// boxes by what they are: each must lead to exactly one row.
TEST(ControlTableTest, EveryNameCommandAndBoxHasExactlyOneRow)
{
    std::set<std::string> names;
    std::map<Op, int> commandRows;
    std::map<Box, int> boxRows;
    for (const Control& control : controlTable()) {
        SCOPED_TRACE(nameOf(control));
        EXPECT_FALSE(control.name.empty());
        EXPECT_TRUE(names.insert(nameOf(control)).second) << "named twice";
        EXPECT_EQ(controlNamed(control.name), &control);
        if (control.kind == ControlKind::CommandButton)
            ++commandRows[control.op];
        if (control.kind == ControlKind::NumberBox)
            ++boxRows[control.box];
    }
    EXPECT_EQ(controlNamed("Form1"), nullptr);

    for (const Command& command : commandTable()) {
        SCOPED_TRACE(std::string(command.caption));
        EXPECT_EQ(commandRows[command.op], 1);
    }
    EXPECT_EQ(commandRows.size(), commandTable().size()) << "a command button for an op of no command";

    for (const Box box : {Box::Registers, Box::Ports, Box::PwmAndLogic, Box::Delays, Box::Labels, Box::Branches,
                          Box::Remark}) {
        SCOPED_TRACE(static_cast<int>(box));
        EXPECT_EQ(boxRows[box], 1);
    }
    EXPECT_EQ(boxRows.count(Box::None), 0U);
}

// A slip in a number puts a control outside the window or over another.
TEST(ControlTableTest, EveryCellLiesInTheWindowAndOverlapsNoOther)
{
    const auto table = controlTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Place& cell = table[i].cell;
        SCOPED_TRACE(nameOf(table[i]));
        EXPECT_GT(cell.width, 0);
        EXPECT_GT(cell.height, 0);
        EXPECT_GE(cell.left, kClientArea.left);
        EXPECT_GE(cell.top, kClientArea.top);
        EXPECT_LE(cell.left + cell.width, kClientArea.left + kClientArea.width);
        EXPECT_LE(cell.top + cell.height, kClientArea.top + kClientArea.height);
        for (std::size_t j = i + 1; j < table.size(); ++j)
            EXPECT_FALSE(overlap(cell, table[j].cell)) << "overlaps " << nameOf(table[j]);
    }
}

// The Tab key follows the table: right of the program list it must read row
// by row, left to right, as the eye does.
TEST(ControlTableTest, RightOfTheProgramListRowsAreInReadingOrder)
{
    const Control* programList = controlNamed("List1");
    ASSERT_NE(programList, nullptr);
    const int right = programList->cell.left + programList->cell.width;
    const Control* previous = nullptr;
    for (const Control& control : controlTable()) {
        if (control.cell.left < right)
            continue;
        SCOPED_TRACE(nameOf(control));
        if (previous != nullptr) {
            const bool later = previous->cell.top != control.cell.top ? previous->cell.top < control.cell.top
                                                                      : previous->cell.left < control.cell.left;
            EXPECT_TRUE(later) << "read before " << nameOf(*previous);
        }
        previous = &control;
    }
}

// What a click does must be stated for each control that acts, and a text
// that names the key needs a key to name.
TEST(ControlTableTest, EveryActingControlHasAnActionAndEveryNamedKeyExists)
{
    for (const Control& control : controlTable()) {
        SCOPED_TRACE(nameOf(control));
        const bool acts = control.kind == ControlKind::Button || control.kind == ControlKind::FileNameBox
                          || control.kind == ControlKind::Terminal;
        EXPECT_EQ(control.action.has_value(), acts);
        if (control.kind == ControlKind::Button) {
            EXPECT_FALSE(captionOf(control).isEmpty());
        }
        for (const QString& text : {toolTipOf(control), accessibleDescriptionOf(control)})
            EXPECT_FALSE(text.contains(QLatin1String("%1"))) << text.toStdString();
        if (control.action && control.toolTip.find("%1") != std::string_view::npos) {
            EXPECT_FALSE(keyName(*control.action).isEmpty());
        }
        // Every control is told to a screen reader, by its caption or a name of its own.
        EXPECT_FALSE(accessibleNameOf(control).isEmpty() && captionOf(control).isEmpty());
    }
}
