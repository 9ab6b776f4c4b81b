/*
 * Builds the two modal warnings the window shows before a program is thrown away or a file is
 * overwritten, and turns the button pressed into an answer. askAboutUnsavedChanges picks its
 * buttons and text by occasion. Before Close and New, Save means the name in the file name box.
 * Before Open, that box names the file about to be read, so Save means the program's own file, and
 * Save is left out when there is none. askBeforeReplacing offers Cancel and a destructive Replace,
 * and reports whether Replace was clicked. Each box gets an object name of its own.
 */
#include "window/closequestion.h"

#include <QMessageBox>
#include <QPushButton>

#include "document/programdocument.h"
#include "files/filenametext.h"

namespace nubric {

namespace {

// The file's shown name in double quotes, as every question text puts it.
QString quoted(const std::filesystem::path& file)
{
    return QStringLiteral("\"%1\"").arg(shownFileName(file.native()));
}

}  // namespace

UnsavedAnswer askAboutUnsavedChanges(QWidget& window, const QString& title, const ProgramDocument& document,
                                     Replacing occasion)
{
    // Before Open, Save goes into the program's own file, if it has one.
    const bool savable = occasion != Replacing::Open || document.ownFile().has_value();
    // When savable is false, NoButton adds nothing to the set, so the box shows Discard and Cancel
    // only.
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("The program has changes that are not saved."),
                    (savable ? QMessageBox::Save : QMessageBox::NoButton) | QMessageBox::Discard | QMessageBox::Cancel,
                    &window);
    QString more;
    switch (occasion) {
    case Replacing::Close:
    case Replacing::New: {
        // Only New adds the tail; for Close it is empty, so "%1%2" ends at the quoted name and the
        // question mark.
        const QString before = occasion == Replacing::New ? QStringLiteral(" before starting a new program") : QString();
        more = document.namesProgram()
            ? QStringLiteral("Save them as %1%2?").arg(quoted(document.filePath()), before)
            : QStringLiteral("To save them, type a name into the file name box first.");
        box.setObjectName(occasion == Replacing::New ? QStringLiteral("NewQuestion") : QStringLiteral("CloseQuestion"));
        break;
    }
    case Replacing::Open:
        // Here savable is true only if ownFile holds a value, so the dereference is reached only
        // then.
        more = savable ? QStringLiteral("Save them in %1 before opening %2?")
                             .arg(quoted(*document.ownFile()), quoted(document.filePath()))
                       : QStringLiteral("The program was never saved. To keep it, choose Cancel, type a new name "
                                        "into the file name box and click Save; Discard opens %1 without it.")
                             .arg(quoted(document.filePath()));
        box.setObjectName(QStringLiteral("OpenQuestion"));
        break;
    }
    box.setInformativeText(more);
    // Enter never discards: it saves when Save is offered, else it cancels.
    box.setDefaultButton(savable ? QMessageBox::Save : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // Escape gives Cancel, and any other result also falls to Cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        return UnsavedAnswer::Cancel;
    }
}

bool askBeforeReplacing(QWidget& window, const QString& title, const std::filesystem::path& file)
{
    QMessageBox box(QMessageBox::Warning, title,
                    QStringLiteral("%1 is already there. Replace it with this program?").arg(quoted(file)),
                    QMessageBox::Cancel, &window);
    box.setObjectName(QStringLiteral("ReplaceQuestion"));
    box.setInformativeText(QStringLiteral("This program was neither opened from it nor saved to it, and what "
                                          "it holds now cannot be brought back."));
    // The button is added with DestructiveRole and is not a standard button, so exec's result
    // cannot name it and clickedButton is compared instead.
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

}  // namespace nubric
