#include "window/taborder.h"

#include <QWidget>
#include <algorithm>
#include <vector>

#include "window/growinglayout.h"

namespace nubric {

void setReadingTabOrder(QWidget& form)
{
    std::vector<QWidget*> chain;
    for (const char* name : {"File1", "List1", "Command61", "Command9", "Command10"}) {
        if (QWidget* widget = form.findChild<QWidget*>(QLatin1String(name)))
            chain.push_back(widget);
    }
    // Right of the program list everything is read row by row, left to right:
    // the grid, the file row, the terminal box.
    std::vector<std::pair<QRect, QWidget*>> right;
    const QRect programList = geometryAt("List1", defaultWindowSize()).value_or(QRect());
    for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto place = geometryAt(widget->objectName().toStdString(), defaultWindowSize());
        if (place && place->left() > programList.right() && (widget->focusPolicy() & Qt::TabFocus))
            right.emplace_back(*place, widget);
    }
    std::sort(right.begin(), right.end(), [](const auto& a, const auto& b) {
        return a.first.top() != b.first.top() ? a.first.top() < b.first.top() : a.first.left() < b.first.left();
    });
    for (const auto& [place, widget] : right)
        chain.push_back(widget);
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace nubric
