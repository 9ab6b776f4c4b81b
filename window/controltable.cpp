/*
 * Holds every control of the window in one compile-time array, from which the window builds and
 * places each widget. Places are in twips at the default size. Grid buttons and number boxes are
 * placed by helpers from a row and a column, so the grid moves with kColumns, kFirstRowTop and
 * kRowPitch. The array's order is the order in which controls are read and tabbed through.
 * controlTable hands out the whole array, and controlNamed finds one entry by object name.
 */
#include "window/controltable.h"

#include <array>

namespace nubric {

namespace {

// The instruction grid: five columns of buttons, a row every 360 twips; in
// the last column a number box sits a little to the right of the buttons.
constexpr std::array kColumns{4440, 5880, 7320, 8760, 10200};
// With buttons 255 twips high and rows 360 apart, 105 twips are left between rows; row 12 starts
// at 360 + 12 * 360 = 4680.
constexpr int kFirstRowTop = 360;
constexpr int kRowPitch = 360;

// Row 3, for example: 360 + 3 * 360 = 1440.
constexpr int rowTop(int row)
{
    return kFirstRowTop + row * kRowPitch;
}

// Column 0 to 4 picks the left edge from kColumns. Every grid button is 1215 by 255 twips, so
// neighbours 1440 apart keep 225 between them. Row 0, column 2 sits at left 7320, top 360.
constexpr Control commandButton(std::string_view name, Op op, int row, int column)
{
    return {.name = name,
            .kind = ControlKind::CommandButton,
            .cell = {kColumns[static_cast<std::size_t>(column)], rowTop(row), 1215, 255},
            .growth = Growth::RightBlock,
            .op = op};
}

// A number box sits at left 10440, 240 twips right of the fifth column's edge (10200). It is 855
// wide and 30 taller than a button. Rows with a number box hold four buttons, in columns 0 to 3.
constexpr Control numberBox(std::string_view name, Box box, int row, std::string_view description)
{
    return {.name = name,
            .kind = ControlKind::NumberBox,
            .cell = {10440, rowTop(row), 855, 285},
            .growth = Growth::RightBlock,
            .box = box,
            .accessibleDescription = description};
}

// Shared by the first four boxes; the label and branch boxes carry descriptions of their own.
constexpr std::string_view kNumberDescription =
    "The number the buttons of its row store: decimal (200), binary of four to eight digits (1010) or "
    "hexadecimal as soon as a letter appears (0x1F, FF)";

// Object names are fixed per control and do not follow grid order (row 2 holds Command31 to
// Command28), so lookups search by name rather than by position. Each name appears once. The three
// buttons under the program list sit at 6240, 210 twips below its bottom at 120 + 5910 = 6030. The
// file row at 5280 lies below the last grid row, which ends at 4935. The fifth grid column, the
// last button of the file row and the terminal all end at 11415 on the right.
constexpr Control kControls[] = {
    {.name = "Picture1",
     .kind = ControlKind::Logo,
     .cell = {120, 120, 1935, 1815},
     .growth = Growth::None,
     .accessibleName = "Nubric logo",
     .accessibleDescription = "The tool's logo, or the picture Nubi.bmp of the working folder"},
    {.name = "File1",
     .kind = ControlKind::FileList,
     .cell = {120, 2160, 1935, 4380},
     .growth = Growth::FileList,
     .accessibleName = "Program files",
     .accessibleDescription =
         "The programs in the working folder; choosing one puts its name into the file name box"},
    {.name = "List1",
     .kind = ControlKind::ProgramList,
     .cell = {2160, 120, 2055, 5910},
     .growth = Growth::ProgramList,
     .accessibleName = "Program",
     .accessibleDescription = "The program, one line per row: the code word in hexadecimal, then the line's "
                              "text. A new line replaces the selected row, or goes to the end"},
    {.name = "Command61",
     .kind = ControlKind::Button,
     .cell = {2160, 6240, 615, 255},
     .growth = Growth::UnderProgram,
     .action = ActionId::New},
    {.name = "Command9",
     .kind = ControlKind::Button,
     .cell = {2880, 6240, 615, 255},
     .growth = Growth::UnderProgram,
     .action = ActionId::DeleteLine},
    {.name = "Command10",
     .kind = ControlKind::Button,
     .cell = {3600, 6240, 615, 255},
     .growth = Growth::UnderProgram,
     .action = ActionId::InsertLine},

    commandButton("Command1", Op::SetA, 0, 0),
    commandButton("Command2", Op::SetB, 0, 1),
    commandButton("Command3", Op::SetC, 0, 2),
    commandButton("Command4", Op::SetD, 0, 3),
    numberBox("Text1", Box::Registers, 0, kNumberDescription),

    commandButton("Command5", Op::SetPout, 1, 0),
    commandButton("Command6", Op::SetPdir, 1, 1),
    commandButton("Command7", Op::SetPullup, 1, 2),
    commandButton("Command8", Op::SetPulldown, 1, 3),
    numberBox("Text2", Box::Ports, 1, kNumberDescription),

    commandButton("Command31", Op::SetPwm1, 2, 0),
    commandButton("Command30", Op::SetPwm2, 2, 1),
    commandButton("Command29", Op::AndValue, 2, 2),
    commandButton("Command28", Op::OrValue, 2, 3),
    numberBox("Text3", Box::PwmAndLogic, 2, kNumberDescription),

    commandButton("Command11", Op::DelayMicroseconds, 3, 0),
    commandButton("Command12", Op::DelayMilliseconds, 3, 1),
    commandButton("Command13", Op::DelaySeconds, 3, 2),
    commandButton("Command14", Op::DelayMinutes, 3, 3),
    numberBox("Text4", Box::Delays, 3, kNumberDescription),

    commandButton("Command18", Op::Label, 4, 0),
    commandButton("Command17", Op::Goto, 4, 1),
    commandButton("Command16", Op::Gosub, 4, 2),
    commandButton("Command15", Op::IfEqualGoto, 4, 3),
    numberBox("Text5", Box::Labels, 4,
              "The label number the jumps of its row go to; Label L numbers the next label with the first free "
              "number above it"),

    commandButton("Command23", Op::IfGreaterGoto, 5, 0),
    commandButton("Command22", Op::IfLessGoto, 5, 1),
    commandButton("Command21", Op::CGoto, 5, 2),
    commandButton("Command20", Op::DGoto, 5, 3),
    numberBox("Text6", Box::Branches, 5, "The label number the jumps of its row go to"),

    commandButton("Command27", Op::Increment, 6, 0),
    commandButton("Command26", Op::Decrement, 6, 1),
    commandButton("Command25", Op::Add, 6, 2),
    commandButton("Command24", Op::Subtract, 6, 3),
    commandButton("Command32", Op::Multiply, 6, 4),

    commandButton("Command33", Op::Divide, 7, 0),
    commandButton("Command34", Op::And, 7, 1),
    commandButton("Command35", Op::Or, 7, 2),
    commandButton("Command36", Op::Xor, 7, 3),
    commandButton("Command19", Op::ShiftLeft, 7, 4),

    commandButton("Command38", Op::ShiftRight, 8, 0),
    commandButton("Command39", Op::Not, 8, 1),
    commandButton("Command40", Op::BFromA, 8, 2),
    commandButton("Command41", Op::AFromB, 8, 3),
    commandButton("Command37", Op::CFromA, 8, 4),

    commandButton("Command43", Op::AFromC, 9, 0),
    commandButton("Command44", Op::DFromA, 9, 1),
    commandButton("Command45", Op::AFromD, 9, 2),
    commandButton("Command46", Op::AFromMemory, 9, 3),
    commandButton("Command42", Op::MemoryFromA, 9, 4),

    commandButton("Command48", Op::AFromAd0, 10, 0),
    commandButton("Command49", Op::AFromAd1, 10, 1),
    commandButton("Command50", Op::AFromAd2, 10, 2),
    commandButton("Command51", Op::AFromPin, 10, 3),
    commandButton("Command47", Op::AFromPin0, 10, 4),

    commandButton("Command58", Op::Input, 11, 0),
    commandButton("Command57", Op::Print, 11, 1),
    commandButton("Command56", Op::Pwm1FromA, 11, 2),
    commandButton("Command52", Op::Pwm2FromA, 11, 3),
    commandButton("Command59", Op::PoutFromA, 11, 4),

    commandButton("Command53", Op::Return, 12, 0),
    commandButton("Command54", Op::End, 12, 1),
    commandButton("Command64", Op::Nop, 12, 2),
    commandButton("Command55", Op::Remark, 12, 3),
    // The remark text is wider than a number.
    {.name = "Text7",
     .kind = ControlKind::NumberBox,
     .cell = {kColumns[4], rowTop(12), 1215, 285},
     .growth = Growth::RightBlock,
     .box = Box::Remark,
     .accessibleDescription = "The text Rem stores as a remark line"},

    {.name = "Text9",
     .kind = ControlKind::FileNameBox,
     .cell = {4440, 5280, 1335, 285},
     .growth = Growth::RightBlock,
     .action = ActionId::Open,
     .caption = "Test1",
     .accessibleName = "File name",
     .accessibleDescription = "The name of the program to open or save; Enter opens it"},
    {.name = "Command63",
     .kind = ControlKind::Button,
     .cell = {5880, 5280, 1215, 255},
     .growth = Growth::RightBlock,
     .action = ActionId::Open},
    {.name = "Command60",
     .kind = ControlKind::Button,
     .cell = {7320, 5280, 1215, 255},
     .growth = Growth::RightBlock,
     .action = ActionId::Run},
    {.name = "Command62",
     .kind = ControlKind::Button,
     .cell = {8760, 5280, 1335, 255},
     .growth = Growth::RightBlock,
     .action = ActionId::Save},
    {.name = "Command65",
     .kind = ControlKind::Button,
     .cell = {10320, 5280, 1095, 255},
     .growth = Growth::RightBlock,
     .action = ActionId::Eeprom},

    {.name = "Text8",
     .kind = ControlKind::Terminal,
     .cell = {4440, 5760, 6975, 735},
     .growth = Growth::Terminal,
     .action = ActionId::Connect,
     .toolTip = "Click into the box or press %1 to connect to the board; right-click for the port and the plot",
     .accessibleName = "Board terminal",
     .accessibleDescription = "What the board prints; type a number and press Enter to answer it. "
                              "Click into it or press %1 to connect"},
};

}  // namespace

// The array has static storage, so the span and every name in it stay valid for the whole run.
std::span<const Control> controlTable()
{
    return kControls;
}

// A linear search; as each name occurs once, the first match is the only one, and a name not in
// the table gives null.
const Control* controlNamed(std::string_view name)
{
    for (const Control& control : kControls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

}  // namespace nubric
