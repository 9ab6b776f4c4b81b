/*
 * Shows a non-modal OK message box, parented to the window, that deletes itself once closed, so
 * the user can go on working while it is open.
 */
#include "window/windowmessage.h"

#include <QWidget>

namespace nubric {

void showWindowMessage(QWidget& window, const QString& title, QMessageBox::Icon icon, const QString& objectName,
                       const QString& text)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, &window);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace nubric
