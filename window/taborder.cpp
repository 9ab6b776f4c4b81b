/*
 * Chains the form's direct child controls into one Tab order that follows the control table,
 * skipping controls that are absent or do not take Tab focus.
 */
#include "window/taborder.h"

#include <QWidget>
#include <vector>

#include "window/controltable.h"

namespace nubric {

void setReadingTabOrder(QWidget& form)
{
    // The table lists the controls in reading order.
    std::vector<QWidget*> chain;
    for (const Control& control : controlTable()) {
        const QString name = QString::fromLatin1(control.name.data(), static_cast<qsizetype>(control.name.size()));
        QWidget* widget = form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus))
            chain.push_back(widget);
    }
    // Each pass links the previous control to the next one; with fewer than two controls, nothing
    // is set.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace nubric
