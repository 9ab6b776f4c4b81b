/*
 * Maps a control's object name to its place in twips. Names in kOthers carry their whole place and
 * are looked up first. The rest come from the instruction grid, where a row gives the top and a
 * column the left edge; a name beginning with Text gets the box size and left edge instead of a
 * button's. A name found in neither gives nothing.
 */
#include "window/layout.h"

#include <array>

namespace nubric {

namespace {

constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 255;
// Left edges of the five grid columns; a button in the fifth column, such as Command32, sits at
// 10200.
constexpr std::array kColumns{4440, 5880, 7320, 8760, 10200};
constexpr int kBoxLeft = 10440;
constexpr int kBoxWidth = 855;
constexpr int kBoxHeight = 285;

// The instruction grid, one row per line: the top, then the control of each
// column; in the last column a box sits a little to the right of the buttons.
struct GridRow {
    int top;
    std::array<std::string_view, 5> names;
};

// Example: Command8, in the row at top 720 and column 3, gives {8760, 720, 1215, 255}; Text2 in
// the same row gives {10440, 720, 855, 285}.
constexpr std::array kGrid{
    GridRow{360, {"Command1", "Command2", "Command3", "Command4", "Text1"}},
    GridRow{720, {"Command5", "Command6", "Command7", "Command8", "Text2"}},
    GridRow{1080, {"Command31", "Command30", "Command29", "Command28", "Text3"}},
    GridRow{1440, {"Command11", "Command12", "Command13", "Command14", "Text4"}},
    GridRow{1800, {"Command18", "Command17", "Command16", "Command15", "Text5"}},
    GridRow{2160, {"Command23", "Command22", "Command21", "Command20", "Text6"}},
    GridRow{2520, {"Command27", "Command26", "Command25", "Command24", "Command32"}},
    GridRow{2880, {"Command33", "Command34", "Command35", "Command36", "Command19"}},
    GridRow{3240, {"Command38", "Command39", "Command40", "Command41", "Command37"}},
    GridRow{3600, {"Command43", "Command44", "Command45", "Command46", "Command42"}},
    GridRow{3960, {"Command48", "Command49", "Command50", "Command51", "Command47"}},
    GridRow{4320, {"Command58", "Command57", "Command56", "Command52", "Command59"}},
    GridRow{4680, {"Command53", "Command54", "Command64", "Command55", ""}},  // Text7 is wider
};

struct NamedPlace {
    std::string_view name;
    Place place;
};

constexpr std::array kOthers{
    NamedPlace{"Picture1", {120, 120, 1935, 1815}},
    NamedPlace{"File1", {120, 2160, 1935, 4380}},
    NamedPlace{"List1", {2160, 120, 2055, 5910}},
    NamedPlace{"Command61", {2160, 6240, 615, 255}},
    NamedPlace{"Command9", {2880, 6240, 615, 255}},
    NamedPlace{"Command10", {3600, 6240, 615, 255}},
    NamedPlace{"Text7", {10200, 4680, 1215, 285}},
    NamedPlace{"Text9", {4440, 5280, 1335, 285}},
    NamedPlace{"Command63", {5880, 5280, 1215, 255}},
    NamedPlace{"Command60", {7320, 5280, 1215, 255}},
    NamedPlace{"Command62", {8760, 5280, 1335, 255}},
    NamedPlace{"Command65", {10320, 5280, 1095, 255}},
    NamedPlace{"Text8", {4440, 5760, 6975, 735}},
};

}  // namespace

std::optional<Place> placeOf(std::string_view name)
{
    // kOthers is searched first, so a name listed there keeps that place even if a grid cell also
    // bears it.
    for (const NamedPlace& other : kOthers) {
        if (other.name == name)
            return other.place;
    }
    for (const GridRow& row : kGrid) {
        for (std::size_t column = 0; column < row.names.size(); ++column) {
            if (row.names[column] != name)
                continue;
            // Only the name decides between box and button, not the column.
            if (name.starts_with("Text"))
                return Place{kBoxLeft, row.top, kBoxWidth, kBoxHeight};
            return Place{kColumns[column], row.top, kButtonWidth, kButtonHeight};
        }
    }
    return std::nullopt;
}

}  // namespace nubric
