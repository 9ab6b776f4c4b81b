/*
 * Refills a file list from a folder listing or a read error. The refill is skipped when the
 * entries are unchanged, and the previous selection is restored by its text.
 */
#include "window/programfilelist.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "files/filenametext.h"
#include "files/fileproblem.h"

namespace nubric {

namespace {

// Where the names would be: why there are none. Nothing to choose, so it
// cannot put a name into the file name box.
QString unreadableFolderText(const FileError& error)
{
    return QStringLiteral("Cannot list the programs of this folder: %1").arg(fileErrorReason(error));
}

}  // namespace

void showProgramFiles(QListWidget& list, const FileResult<std::vector<std::string>>& listed)
{
    QStringList names;
    if (listed) {
        for (const std::string& name : listed.value())
            names << shownFileName(name);
    } else {
        names << unreadableFolderText(listed.error());
    }
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown << list.item(row)->text();
    // Comparing the shown texts avoids clearing the list, which would drop the current row, when
    // nothing changed.
    if (names == shown)
        return;

    const QListWidgetItem* current = list.currentItem();
    const QString chosen = current != nullptr ? current->text() : QString();
    // Signals are blocked while the list is cleared and refilled, so listeners see no change of
    // selection.
    const QSignalBlocker blocker(&list);
    list.clear();
    list.addItems(names);
    if (!listed) {
        QListWidgetItem* word = list.item(0);
        word->setFlags(Qt::NoItemFlags);
        word->setToolTip(word->text());
        return;
    }
    // The earlier selection comes back only if that name is still listed; otherwise no row is made
    // current here.
    if (const int row = static_cast<int>(names.indexOf(chosen)); !chosen.isEmpty() && row >= 0)
        list.setCurrentRow(row);
}

}  // namespace nubric
