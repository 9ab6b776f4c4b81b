/*
 * Gives each control of the main window a name and a description for screen readers, built from
 * the command table. Each command button gets its caption and a sentence made from its kind and
 * opcode. Each grid box gets a name that joins the captions of the buttons reading it. The other
 * controls get fixed texts. Controls are looked up by object name on the form passed in, and a
 * name with no matching control is skipped.
 */
#include "window/accessiblenames.h"

#include <QLabel>
#include <QWidget>
#include <array>

#include "common/hextext.h"
#include "editor/commandtable.h"
#include "window/controlnames.h"
#include "window/keys.h"

namespace nubric {

namespace {

// Read as Latin-1, one character per byte, so every byte value becomes some character and none is
// dropped as invalid UTF-8.
QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// simplified() trims the caption and folds runs of whitespace into single spaces, so captions
// padded for the grid are read as plain words.
QString captionOf(const Command& command)
{
    return fromBytes(command.caption).simplified();
}

// The four number boxes share one description because they accept the same number forms; Box::None
// falls through to an empty string.
QString boxDescription(Box box)
{
    switch (box) {
    case Box::Registers:
    case Box::Ports:
    case Box::PwmAndLogic:
    case Box::Delays:
        return QStringLiteral("The number the buttons of its row store: decimal (200), binary of four to eight "
                              "digits (1010) or hexadecimal as soon as a letter appears (0x1F, FF)");
    case Box::Labels:
        return QStringLiteral("The label number the jumps of its row go to; Label L numbers the next label "
                              "one above it");
    case Box::Branches:
        return QStringLiteral("The label number the jumps of its row go to");
    case Box::Remark:
        return QStringLiteral("The text Rem stores as a remark line");
    case Box::None:
        break;
    }
    return {};
}

// The button's tooltip, naming the box the way a screen reader knows it.
QString commandDescription(const Command& command)
{
    const QString opcode = QStringLiteral("0x") + fromBytes(hexText(command.opcode(), 2));
    // Uses the box's accessible name, so the tooltip quotes the box exactly as a screen reader
    // announces it; the Fixed case does not use it.
    const QString box = boxAccessibleName(command.box);
    switch (command.kind) {
    case CommandKind::Constant:
        return QStringLiteral("Stores a line; opcode %1, value from the box \"%2\"").arg(opcode, box);
    case CommandKind::Jump:
        return QStringLiteral("Stores a jump; opcode %1, label number from the box \"%2\"").arg(opcode, box);
    case CommandKind::Fixed:
        return QStringLiteral("Stores a line; opcode %1, no operand").arg(opcode);
    case CommandKind::Label:
        return QStringLiteral("Stores a new label line, numbered one above the box \"%1\"").arg(box);
    case CommandKind::Remark:
        return QStringLiteral("Stores a remark line with the text of the box \"%1\"").arg(box);
    }
    return {};
}

// Does nothing when no child has that object name, so a form lacking a control is not an error.
void name(QWidget& form, const QString& objectName, const QString& accessibleName, const QString& description)
{
    if (QWidget* widget = form.findChild<QWidget*>(objectName)) {
        widget->setAccessibleName(accessibleName);
        widget->setAccessibleDescription(description);
    }
}

}  // namespace

// Collects, in table order, the captions of every command reading this box; the prefix comes from
// the first such command's kind: Constant gives "Value for", Remark "Text for", any other kind
// "Label number for". A box that no command reads gets an empty name.
QString boxAccessibleName(Box box)
{
    QStringList captions;
    QString prefix;
    for (const Command& command : commandTable()) {
        if (command.box != box)
            continue;
        captions << captionOf(command);
        if (prefix.isEmpty()) {
            prefix = command.kind == CommandKind::Constant ? QStringLiteral("Value for")
                     : command.kind == CommandKind::Remark ? QStringLiteral("Text for")
                                                           : QStringLiteral("Label number for");
        }
    }
    if (captions.isEmpty())
        return {};
    return prefix + QLatin1Char(' ') + captions.join(QStringLiteral(", "));
}

void nameForAccessibility(QWidget& form)
{
    for (const Command& command : commandTable()) {
        // buttonName maps the command's op to the object name its button carries in the form.
        const QString objectName = fromBytes(buttonName(command.op));
        name(form, objectName, captionOf(command), commandDescription(command));
    }
    // Every Box value except None is listed by hand, so a new box kind must be added here to be
    // named.
    for (const Box box : {Box::Registers, Box::Ports, Box::PwmAndLogic, Box::Delays, Box::Labels, Box::Branches,
                          Box::Remark})
        name(form, fromBytes(boxName(box)), boxAccessibleName(box), boxDescription(box));

    name(form, QStringLiteral("Picture1"), QStringLiteral("Nubric logo"),
         QStringLiteral("The tool's logo, or the picture Nubi.bmp of the working folder"));
    name(form, QStringLiteral("File1"), QStringLiteral("Program files"),
         QStringLiteral("The programs in the working folder; choosing one puts its name into the file name box"));
    name(form, QStringLiteral("List1"), QStringLiteral("Program"),
         QStringLiteral("The program, one line per row: the code word in hexadecimal, then the line's text. "
                        "A new line replaces the selected row, or goes to the end"));
    name(form, QStringLiteral("Text9"), QStringLiteral("File name"),
         QStringLiteral("The name of the program to open or save; Enter opens it"));
    // The key is looked up through keyName, so the sentence names whatever key is bound to
    // Connect.
    name(form, QStringLiteral("Text8"), QStringLiteral("Board terminal"),
         QStringLiteral("What the board prints; type a number and press Enter to answer it. "
                        "Click into it or press %1 to connect")
             .arg(keyName(KeyAction::Connect)));

    // The other buttons' tooltips say what they do and name their key; said
    // again here so that every control is described the same way.
    for (const char* button : {"Command61", "Command9", "Command10", "Command63", "Command60", "Command62",
                               "Command65"}) {
        // The description copies the tooltip; a button that is not found is skipped.
        if (QWidget* widget = form.findChild<QWidget*>(QLatin1String(button))) {
            widget->setAccessibleDescription(widget->toolTip());
        }
    }
}

}  // namespace nubric
