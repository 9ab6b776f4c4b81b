#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace nubric {

// Shows a message beside the window, titled as the window is, that leaves it
// usable: not modal, so the window goes on and the program in it is
// untouched. The box, found by its object name, closes itself with Ok.
void showWindowMessage(QWidget& window, const QString& title, QMessageBox::Icon icon, const QString& objectName,
                       const QString& text);

}  // namespace nubric
