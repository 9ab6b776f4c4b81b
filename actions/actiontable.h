#pragma once

#include <QFlags>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <span>
#include <string_view>

namespace nubric {

// Everything a button, a key or a menu entry of the tool's windows does.
enum class ActionId {
    // The main window.
    New,
    DeleteLine,
    InsertLine,
    Open,
    Run,
    Save,
    Eeprom,
    Undo,
    Redo,
    Connect,
    OpenPlot,
    OpenBoardLog,
    OtherPort,
    ZoomIn,
    ZoomOut,
    NormalSize,
    // The plot.
    PlotPause,
    PlotClear,
    PlotShowAll,
    PlotSaveCsv,
    PlotSavePicture,
    PlotRecord,
    PlotClose,
    // The board log.
    LogFind,
    LogNext,
    LogPrevious,
    LogCopy,
    LogSave,
    LogClear,
    LogClose,
};

// The window an action acts in: its keys work there, its buttons sit there.
enum class ActionWindow { Main, Plot, BoardLog };

// Where an action's keys act.
enum class KeyReach {
    Window,  // anywhere in its window, unless the focused control uses the key itself
    Widget,  // only while the control its keys are given to has the focus
};

// The menus an action is an entry of; the entries of a menu come in table order.
enum class ActionMenu : unsigned {
    Terminal = 1U << 0,  // the terminal box's right-click menu, before the box's own entries
    Port = 1U << 1,      // its "Port" submenu, after the ports
};
Q_DECLARE_FLAGS(ActionMenus, ActionMenu)
Q_DECLARE_OPERATORS_FOR_FLAGS(ActionMenus)

// One action: everything its buttons, keys and menu entries are made from.
struct ActionRow {
    ActionId id;
    ActionWindow window;
    std::string_view objectName;  // the action's own, as scripts and tests find it
    // A button's caption or a menu entry's text; "&" marks a menu's mnemonic.
    std::string_view text;
    // In portable text, several separated by "; ", the first the one tooltips name.
    std::string_view keys = {};
    KeyReach reach = KeyReach::Window;
    // Where a key of KeyReach::Widget acts, as tooltips name it: "the program list".
    std::string_view keyPlace = {};
    bool repeats = false;  // held down, it acts again and again
    bool checkable = false;
    // "%1" names the first key.
    std::string_view toolTip = {};
    // Empty: the text speaks for it.
    std::string_view accessibleName = {};
    // Empty: the tooltip describes it.
    std::string_view accessibleDescription = {};
    ActionMenus menus = {};
    // In a menu, a line sets it and the entries after it apart from those before.
    bool startsGroup = false;
};

// Every action of the tool, one row each.
std::span<const ActionRow> actionTable();

// The row of that action (every action has one).
const ActionRow& actionRow(ActionId id);

// The keys of the row, the first the one its tooltip names.
QList<QKeySequence> keysOf(const ActionRow& row);

// How a tooltip names the action's first key: "Ctrl+S", "Del in the program
// list"; empty for an action without keys.
QString keyName(ActionId id);

// The texts of the row as shown and said, "%1" filled in with its key.
QString textOf(const ActionRow& row);
QString toolTipOf(const ActionRow& row);
QString accessibleNameOf(const ActionRow& row);
QString accessibleDescriptionOf(const ActionRow& row);

// A text of the table (UTF-8) as Qt holds it.
QString tableText(std::string_view text);

}  // namespace nubric
