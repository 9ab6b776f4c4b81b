/*
 * Holds the constant table of every action of the three windows and turns its UTF-8 rows into the
 * Qt texts and key lists that QActions are built from. actionTable hands out the whole table in
 * its order, which is also the order of each menu's entries. actionRow finds one row by its id.
 * Where a tooltip or description holds %1, keyName fills in the first key, parsed from the row's
 * portable key text, with its keyPlace after it. An accessible name without a text of its own is
 * the caption with its mnemonic marks taken out.
 */
#include "actions/actiontable.h"

#include <stdexcept>

namespace nubric {

namespace {

// The rows of one window sit together, and rows sharing a menu give that menu's entries in this
// order, so moving a row moves its entry. Fields not given keep the struct's defaults: Window
// reach, no keys, no repeat, not checkable, no menu and no group line. Each of the thirty ids has
// exactly one row here; actionRow stops at the first match, so a second row for an id would never
// be read.
constexpr ActionRow kActions[] = {
    // The main window. The buttons show these texts; the instruction buttons
    // are the control table's and store a line each.
    {.id = ActionId::New,
     .window = ActionWindow::Main,
     .objectName = "NewAction",
     .text = "New",
     .keys = "Ctrl+N",
     .toolTip = "Start an empty program (%1)"},
    {.id = ActionId::DeleteLine,
     .window = ActionWindow::Main,
     .objectName = "DeleteAction",
     .text = "Delete",
     .keys = "Del",
     .reach = KeyReach::Widget,
     .keyPlace = "the program list",
     .toolTip = "Delete the selected line (%1)"},
    {.id = ActionId::InsertLine,
     .window = ActionWindow::Main,
     .objectName = "InsertAction",
     .text = "Insert",
     .keys = "Ins",
     .reach = KeyReach::Widget,
     .keyPlace = "the program list",
     .toolTip = "Open a gap before the selected line (%1)"},
    {.id = ActionId::Open,
     .window = ActionWindow::Main,
     .objectName = "OpenAction",
     .text = "Open",
     .keys = "Ctrl+O",
     .toolTip = "Open the program named in the box (%1)"},
    {.id = ActionId::Run,
     .window = ActionWindow::Main,
     .objectName = "RunAction",
     .text = "Run",
     .keys = "F5",
     .toolTip = "Send the program to the board and run it (%1)"},
    {.id = ActionId::Save,
     .window = ActionWindow::Main,
     .objectName = "SaveAction",
     .text = "Save",
     .keys = "Ctrl+S",
     .toolTip = "Save the program under the name in the box (%1)"},
    // A chord, not Shift+F5: storing in the EEPROM replaces the board's
    // stored program, so a slip of the finger from F5 must not do it.
    {.id = ActionId::Eeprom,
     .window = ActionWindow::Main,
     .objectName = "EepromAction",
     .text = "EEPROM",
     .keys = "Ctrl+Shift+E",
     .toolTip = "Store the program in the board's EEPROM (%1)"},
    // Held down, undo and redo walk the history; a send or a file action
    // happens once a press.
    {.id = ActionId::Undo,
     .window = ActionWindow::Main,
     .objectName = "UndoAction",
     .text = "Undo",
     .keys = "Ctrl+Z",
     .repeats = true,
     .toolTip = "Take the last change to the program back (%1)"},
    {.id = ActionId::Redo,
     .window = ActionWindow::Main,
     .objectName = "RedoAction",
     .text = "Redo",
     .keys = "Ctrl+Shift+Z; Ctrl+Y",
     .repeats = true,
     .toolTip = "Make the change taken back again (%1)"},
    // Beside Run's F5: connecting as a click into the terminal box does.
    {.id = ActionId::Connect,
     .window = ActionWindow::Main,
     .objectName = "ConnectAction",
     .text = "Connect",
     .keys = "F6",
     .toolTip = "Connect to the board, as a click into the terminal box does (%1)"},
    {.id = ActionId::OpenPlot,
     .window = ActionWindow::Main,
     .objectName = "PlotAction",
     .text = "Plot",
     .keys = "Ctrl+Shift+L",
     .toolTip = "A live plot of the numbers the board prints",
     .menus = ActionMenu::Terminal},
    {.id = ActionId::OpenBoardLog,
     .window = ActionWindow::Main,
     .objectName = "BoardLogAction",
     .text = "Board &log",
     .keys = "Ctrl+L",
     .toolTip = "Every line the board printed and every answer typed, with their times",
     .menus = ActionMenu::Terminal},
    {.id = ActionId::OtherPort,
     .window = ActionWindow::Main,
     .objectName = "OtherPortAction",
     .text = "&Other\u2026",
     .toolTip = "Type the number of a port, or the path of a device",
     .menus = ActionMenu::Port},
    // The whole window drawn larger or smaller, as a browser's zoom.
    {.id = ActionId::ZoomIn,
     .window = ActionWindow::Main,
     .objectName = "ZoomInAction",
     .text = "Zoom &In",
     .keys = "Ctrl++; Ctrl+=",
     .toolTip = "Draw the whole window larger (%1)",
     .menus = ActionMenu::Terminal,
     .startsGroup = true},
    {.id = ActionId::ZoomOut,
     .window = ActionWindow::Main,
     .objectName = "ZoomOutAction",
     .text = "Zoom &Out",
     .keys = "Ctrl+-",
     .toolTip = "Draw the whole window smaller (%1)",
     .menus = ActionMenu::Terminal},
    {.id = ActionId::NormalSize,
     .window = ActionWindow::Main,
     .objectName = "NormalSizeAction",
     .text = "&Normal Size",
     .keys = "Ctrl+0",
     .toolTip = "Draw the window at its normal size, 100 % (%1)",
     .menus = ActionMenu::Terminal},

    // The plot.
    {.id = ActionId::PlotPause,
     .window = ActionWindow::Plot,
     .objectName = "PlotPauseAction",
     .text = "Pause",
     .checkable = true,
     .toolTip = "Hold the picture still; the points go on being kept"},
    {.id = ActionId::PlotClear,
     .window = ActionWindow::Plot,
     .objectName = "PlotClearAction",
     .text = "Clear",
     .toolTip = "Forget every point kept so far"},
    {.id = ActionId::PlotShowAll,
     .window = ActionWindow::Plot,
     .objectName = "PlotShowAllAction",
     .text = "Show all",
     .toolTip = "Every point kept, following the newest (or double-click the plot)"},
    {.id = ActionId::PlotSaveCsv,
     .window = ActionWindow::Plot,
     .objectName = "PlotSaveCsvAction",
     .text = "Save CSV\u2026",
     .toolTip = "Save every point kept as time_s,value lines"},
    {.id = ActionId::PlotSavePicture,
     .window = ActionWindow::Plot,
     .objectName = "PlotSavePictureAction",
     .text = "Save picture\u2026",
     .toolTip = "Save the plot as shown, as PNG or SVG"},
    {.id = ActionId::PlotRecord,
     .window = ActionWindow::Plot,
     .objectName = "PlotRecordAction",
     .text = "Record to CSV\u2026",
     .checkable = true,
     .toolTip = "Append every new point to a CSV file as it arrives"},
    // A window of its own closes from the keyboard as a dialog does.
    {.id = ActionId::PlotClose,
     .window = ActionWindow::Plot,
     .objectName = "PlotCloseAction",
     .text = "Close",
     .keys = "Esc; Ctrl+W",
     .toolTip = "Close the plot; the points are kept (%1)"},

    // The board log.
    {.id = ActionId::LogFind,
     .window = ActionWindow::BoardLog,
     .objectName = "LogFindAction",
     .text = "Find",
     .keys = "Ctrl+F",
     .toolTip = "Go to the find box (%1)"},
    {.id = ActionId::LogNext,
     .window = ActionWindow::BoardLog,
     .objectName = "LogNextAction",
     .text = "Next",
     .keys = "F3; Ctrl+G",
     .toolTip = "The next line that holds the text (%1)"},
    {.id = ActionId::LogPrevious,
     .window = ActionWindow::BoardLog,
     .objectName = "LogPreviousAction",
     .text = "Previous",
     .keys = "Shift+F3; Ctrl+Shift+G",
     .toolTip = "The line before that holds the text (%1)"},
    {.id = ActionId::LogCopy,
     .window = ActionWindow::BoardLog,
     .objectName = "LogCopyAction",
     .text = "Copy",
     .toolTip = "Copy the lines selected, as they are saved"},
    {.id = ActionId::LogSave,
     .window = ActionWindow::BoardLog,
     .objectName = "LogSaveAction",
     .text = "Save as text\u2026",
     .toolTip = "Save every line kept, one a line, the time first"},
    {.id = ActionId::LogClear,
     .window = ActionWindow::BoardLog,
     .objectName = "LogClearAction",
     .text = "Clear",
     .toolTip = "Forget every line kept so far"},
    {.id = ActionId::LogClose,
     .window = ActionWindow::BoardLog,
     .objectName = "LogCloseAction",
     .text = "Close",
     .keys = "Esc; Ctrl+W",
     .toolTip = "Close the board log; the lines are kept (%1)"},
};

// "%1" in a text names the key.
QString withKey(const QString& text, const ActionRow& row)
{
    // A text without %1 comes back untouched, so keyName runs only for texts that name a key.
    if (!text.contains(QLatin1String("%1")))
        return text;
    // For the Save row this gives "Save the program under the name in the box (Ctrl+S)". For
    // DeleteLine, the key is followed by " in the program list".
    return text.arg(keyName(row.id));
}

}  // namespace

std::span<const ActionRow> actionTable()
{
    // The array has static storage, so the span over all its rows stays valid and keeps the
    // table's order.
    return kActions;
}

const ActionRow& actionRow(ActionId id)
{
    // The search is linear over the thirty rows.
    for (const ActionRow& row : kActions) {
        if (row.id == id)
            return row;
    }
    // Reached only for an id that has no row, which happens when an enumerator is added to
    // ActionId without a row here.
    throw std::logic_error("an action without its row");
}

QString tableText(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null. The texts are
    // read as UTF-8, so escapes such as the ellipsis in "Save CSV…" arrive as one character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QList<QKeySequence> keysOf(const ActionRow& row)
{
    // A row without keys gives an empty list, and keyName then gives an empty string.
    if (row.keys.empty())
        return {};
    // PortableText reads the table's English key names the same way on every platform.
    // listFromString splits at "; ", so Redo's "Ctrl+Shift+Z; Ctrl+Y" gives two sequences, of
    // which only the first is named in tooltips.
    return QKeySequence::listFromString(tableText(row.keys), QKeySequence::PortableText);
}

QString keyName(ActionId id)
{
    const ActionRow& row = actionRow(id);
    const QList<QKeySequence> keys = keysOf(row);
    if (keys.isEmpty())
        return {};
    // NativeText writes the key the way the platform shows it, so the tooltip names it as the user
    // sees it elsewhere.
    const QString key = keys.front().toString(QKeySequence::NativeText);
    if (row.keyPlace.empty())
        return key;
    return key + QStringLiteral(" in ") + tableText(row.keyPlace);
}

QString textOf(const ActionRow& row)
{
    return tableText(row.text);
}

QString toolTipOf(const ActionRow& row)
{
    // toolTip defaults to empty, so a row without one gives an empty tooltip.
    return withKey(tableText(row.toolTip), row);
}

QString accessibleNameOf(const ActionRow& row)
{
    if (!row.accessibleName.empty())
        return tableText(row.accessibleName);
    // What the text says: a mnemonic's "&" goes, a doubled one is one "&".
    const QString text = textOf(row);
    QString said;
    // Each & is skipped and the character after it is kept as it stands. So "Board &log" is said
    // as "Board log" and "&Other…" as "Other…", "&&" keeps one "&", and a trailing "&" ends the
    // loop unsaid.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        said += text[i];
    }
    return said;
}

QString accessibleDescriptionOf(const ActionRow& row)
{
    // Without a description of its own, a row is described by its tooltip with the key already
    // filled in. A description of its own gets its %1 filled in the same way.
    if (row.accessibleDescription.empty())
        return toolTipOf(row);
    return withKey(tableText(row.accessibleDescription), row);
}

}  // namespace nubric
