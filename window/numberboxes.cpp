/*
 * Links the editor's box texts to line edits: each Box maps to one widget, texts reads every
 * registered widget into BoxTexts, and show writes back only the boxes that differ, converting to
 * and from Latin-1.
 */
#include "window/numberboxes.h"

#include <QLineEdit>
#include <string>
#include <string_view>

namespace nubric {

namespace {

QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toBytes(const QString& text)
{
    // Characters outside Latin-1 become question marks here.
    return text.toLatin1().toStdString();
}

}  // namespace

void NumberBoxes::add(Box box, QLineEdit& widget)
{
    m_widgets[box] = &widget;
}

BoxTexts NumberBoxes::texts() const
{
    BoxTexts boxes;
    for (const auto& [box, widget] : m_widgets)
        boxes.set(box, toBytes(widget->text()));
    return boxes;
}

void NumberBoxes::show(const BoxTexts& boxes)
{
    for (const auto& [box, widget] : m_widgets) {
        const QString text = fromBytes(boxes[box]);
        if (widget->text() != text)
            widget->setText(text);
    }
}

}  // namespace nubric
