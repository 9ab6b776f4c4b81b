#include "window/buttonpalette.h"

#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace nubric {

namespace {

// A palette with every colour set: a widget given it keeps it as it is instead
// of resolving a copy of its own against its parent's.
QPalette fullySet(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            palette.setBrush(group, colorRole, palette.brush(group, colorRole));
        }
    }
    return palette;
}

}  // namespace

void shareButtonPalette(QWidget& form)
{
    const QPalette shared = fullySet(form.palette());
    for (QPushButton* button : form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        button->setPalette(shared);
}

}  // namespace nubric
