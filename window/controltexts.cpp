/*
 * Derives each control's shown and spoken texts from the tables instead of storing them. Grid
 * buttons take theirs from their command: caption, opcode and the box they read. Number boxes are
 * named from the commands that read them, and plain buttons take their action row's texts. The
 * other controls use their own strings, with "%1" replaced by their action's key. An accessible
 * description falls back to the tooltip where the table gives none.
 */
#include "window/controltexts.h"

#include <QStringList>

#include "common/hextext.h"
#include "window/controlnames.h"

namespace nubric {

namespace {

// Latin-1 maps each byte to one character, so multibyte UTF-8 in a table text would show as
// several characters.
QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString opcodeText(const Command& command)
{
    // The opcode in two hex digits behind a "0x" prefix.
    return QStringLiteral("0x") + fromBytes(hexText(command.opcode(), 2));
}

// A row's own text, "%1" naming its action's key.
QString withKey(std::string_view text, const Control& control)
{
    const QString shown = fromBytes(text);
    // A control without an action, or a text without "%1", is returned as it stands, so arg is
    // never called on a text that has no marker.
    if (!control.action || !shown.contains(QLatin1String("%1")))
        return shown;
    return shown.arg(keyName(*control.action));
}

QString commandCaption(const Command& command)
{
    // simplified turns line breaks and runs of spaces into single spaces, so a caption spread over
    // lines reads as one line.
    return fromBytes(command.caption).simplified();
}

// The name of a number or text box of the grid, from the captions of the
// buttons that read it: "Value for A =, B =, C =, D =".
QString boxAccessibleName(Box box)
{
    QStringList captions;
    QString prefix;
    // The prefix comes from the first command that reads the box, and the captions follow the
    // command table's order.
    for (const Command& command : commandTable()) {
        if (command.box != box)
            continue;
        captions << commandCaption(command);
        if (prefix.isEmpty()) {
            prefix = command.kind == CommandKind::Constant ? QStringLiteral("Value for")
                     : command.kind == CommandKind::Remark ? QStringLiteral("Text for")
                                                           : QStringLiteral("Label number for");
        }
    }
    // A box that no command reads, such as Box::None, gets an empty name.
    if (captions.isEmpty())
        return {};
    return prefix + QLatin1Char(' ') + captions.join(QStringLiteral(", "));
}

QString commandToolTip(const Command& command)
{
    const QString opcode = opcodeText(command);
    const QString box = fromBytes(boxName(command.box));
    switch (command.kind) {
    case CommandKind::Constant:
        return QStringLiteral("Opcode %1, value from %2").arg(opcode, box);
    case CommandKind::Jump:
        return QStringLiteral("Opcode %1, label number from %2").arg(opcode, box);
    case CommandKind::Fixed:
        return QStringLiteral("Opcode %1, no operand").arg(opcode);
    case CommandKind::Label:
        return QStringLiteral("New label line, numbered with the first free number above %1").arg(box);
    case CommandKind::Remark:
        return QStringLiteral("Remark line with the text of %1").arg(box);
    }
    return {};
}

// The tooltip, naming the box the way a screen reader knows it.
QString commandDescription(const Command& command)
{
    const QString opcode = opcodeText(command);
    const QString box = boxAccessibleName(command.box);
    switch (command.kind) {
    case CommandKind::Constant:
        return QStringLiteral("Stores a line; opcode %1, value from the box \"%2\"").arg(opcode, box);
    case CommandKind::Jump:
        return QStringLiteral("Stores a jump; opcode %1, label number from the box \"%2\"").arg(opcode, box);
    case CommandKind::Fixed:
        return QStringLiteral("Stores a line; opcode %1, no operand").arg(opcode);
    case CommandKind::Label:
        return QStringLiteral("Stores a new label line, numbered with the first free number above the box \"%1\"")
            .arg(box);
    case CommandKind::Remark:
        return QStringLiteral("Stores a remark line with the text of the box \"%1\"").arg(box);
    }
    return {};
}

}  // namespace

// A Button without an action shows nothing. The logo, the lists, the terminal and the file name
// box show the table's caption, which only the file name box ("Test1") has.
QString captionOf(const Control& control)
{
    switch (control.kind) {
    case ControlKind::CommandButton:
        return fromBytes(command(control.op).caption);
    case ControlKind::NumberBox:
        return fromBytes(BoxTexts::startText(control.box));
    case ControlKind::Button:
        return control.action ? textOf(actionRow(*control.action)) : QString();
    default:
        return fromBytes(control.caption);
    }
}

QString toolTipOf(const Control& control)
{
    if (control.kind == ControlKind::CommandButton)
        return commandToolTip(command(control.op));
    // For a Button with an action, the action row's tooltip is used, and the control's own toolTip
    // is not read.
    if (control.kind == ControlKind::Button && control.action)
        return toolTipOf(actionRow(*control.action));
    return withKey(control.toolTip, control);
}

QString accessibleNameOf(const Control& control)
{
    switch (control.kind) {
    case ControlKind::CommandButton:
        return commandCaption(command(control.op));
    case ControlKind::NumberBox:
        return boxAccessibleName(control.box);
    default:
        return fromBytes(control.accessibleName);
    }
}

QString accessibleDescriptionOf(const Control& control)
{
    if (control.kind == ControlKind::CommandButton)
        return commandDescription(command(control.op));
    if (control.kind == ControlKind::Button && control.action)
        return accessibleDescriptionOf(actionRow(*control.action));
    // A control with a description of its own, such as the terminal, keeps it, with its key filled
    // in; otherwise its tooltip serves.
    if (control.accessibleDescription.empty())
        return toolTipOf(control);
    return withKey(control.accessibleDescription, control);
}

}  // namespace nubric
