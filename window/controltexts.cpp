#include "window/controltexts.h"

#include <QStringList>

#include "common/hextext.h"
#include "common/numberreading.h"
#include "editor/labeltable.h"

namespace nubric {

namespace {

QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString opcodeText(const Command& command)
{
    return QStringLiteral("0x") + fromBytes(hexText(command.opcode(), 2));
}

// A row's own text, "%1" naming its action's key.
QString withKey(std::string_view text, const Control& control)
{
    const QString shown = fromBytes(text);
    if (!control.action || !shown.contains(QLatin1String("%1")))
        return shown;
    return shown.arg(keyName(*control.action));
}

QString commandCaption(const Command& command)
{
    return fromBytes(command.caption).simplified();
}

// A button as a box's text names it: "A =", "Goto" for "Goto L".
QString readerName(const Command& command)
{
    QString caption = commandCaption(command);
    if (command.kind == CommandKind::Jump && caption.endsWith(QLatin1String(" L")))
        caption.chop(2);
    return caption;
}

// The buttons of the grid that read the box, the label and remark commands
// aside: "A =, B =, C =, D =".
QString readersOf(Box box)
{
    QStringList readers;
    for (const Command& command : commandTable()) {
        if (command.box == box && command.isInstruction())
            readers << readerName(command);
    }
    return readers.join(QStringLiteral(", "));
}

// The name of a number or text box of the grid, from the captions of the
// buttons that read it: "Value for A =, B =, C =, D =".
QString boxAccessibleName(Box box)
{
    QStringList captions;
    QString prefix;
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
    if (captions.isEmpty())
        return {};
    return prefix + QLatin1Char(' ') + captions.join(QStringLiteral(", "));
}

QString ruleLine()
{
    return fromBytes(numberRuleLine());
}

QString labelRange()
{
    return QStringLiteral("0 to %1").arg(LabelTable::kLabelCount - 1);
}

// What a box holds, by the buttons that read it; the boxes are never named
// by the object names a person does not see.
QString boxToolTip(Box box)
{
    switch (box) {
    case Box::Registers:
    case Box::Ports:
    case Box::PwmAndLogic:
    case Box::Delays:
        return QStringLiteral("The number for %1.\n%2").arg(readersOf(box), ruleLine());
    case Box::Labels:
        return QStringLiteral("The label number for %1, %2.\nLabel L numbers its new label with the first free "
                              "number above it, and puts that number here.")
            .arg(readersOf(box), labelRange());
    case Box::Branches:
        return QStringLiteral("The label number for %1, %2.").arg(readersOf(box), labelRange());
    case Box::Remark:
        return QStringLiteral("The remark text for Rem: a line of the program the board never gets.");
    case Box::None:
        break;
    }
    return {};
}

// What the button does on the board, then where its number comes from. The
// box is named as it looks in the tooltip and as a screen reader knows it
// in the description.
QString commandText(const Command& command, const QString& box, const QString& breakText)
{
    const QString opcode = opcodeText(command);
    const QString does = fromBytes(effectText(command.effect).does);
    switch (command.kind) {
    case CommandKind::Constant:
        return does + breakText + QStringLiteral("The number comes from %1.").arg(box) + breakText + ruleLine()
            + breakText + QStringLiteral("Opcode %1.").arg(opcode);
    case CommandKind::Jump:
        return does + breakText + QStringLiteral("The label number comes from %1.").arg(box) + breakText
            + QStringLiteral("Opcode %1.").arg(opcode);
    case CommandKind::Fixed:
        return does + breakText + QStringLiteral("Opcode %1, no number.").arg(opcode);
    case CommandKind::Label:
        return QStringLiteral("Stores a label line for the jumps to go to, numbered with the first free number "
                              "above the one in %1; the board never gets the line.")
            .arg(box);
    case CommandKind::Remark:
        return QStringLiteral("Stores the text of %1 as a remark line; the board never gets it.").arg(box);
    }
    return {};
}

QString commandToolTip(const Command& command)
{
    return commandText(command, QStringLiteral("the box at the end of the row"), QStringLiteral("\n"));
}

QString commandDescription(const Command& command)
{
    return commandText(command, QStringLiteral("the box \"%1\"").arg(boxAccessibleName(command.box)),
                       QStringLiteral(" "));
}

}  // namespace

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
    if (control.kind == ControlKind::Button && control.action)
        return toolTipOf(actionRow(*control.action));
    if (control.kind == ControlKind::NumberBox)
        return boxToolTip(control.box);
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
    if (control.accessibleDescription.empty())
        return toolTipOf(control);
    return withKey(control.accessibleDescription, control);
}

}  // namespace nubric
