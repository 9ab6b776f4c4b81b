#include "window/closequestion.h"

#include <QMessageBox>

#include "document/programdocument.h"
#include "files/filenametext.h"

namespace nubric {

CloseAnswer askBeforeClosing(QWidget& window, const QString& title, const ProgramDocument& document)
{
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("The program has changes that are not saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.setInformativeText(
        document.namesProgram()
            ? QStringLiteral("Save them as \"%1\"?").arg(shownFileName(document.filePath().native()))
            : QStringLiteral("To save them, type a name into the file name box first."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return CloseAnswer::Save;
    case QMessageBox::Discard:
        return CloseAnswer::Discard;
    default:
        return CloseAnswer::Cancel;
    }
}

}  // namespace nubric
