#include "window/programfilelist.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "files/filenametext.h"
#include "files/programfolder.h"

namespace nubric {

void showProgramFiles(QListWidget& list)
{
    QStringList names;
    for (const std::string& name : listProgramFiles("."))
        names << shownFileName(name);
    QStringList shown;
    for (int row = 0; row < list.count(); ++row)
        shown << list.item(row)->text();
    if (names == shown)
        return;

    const QListWidgetItem* current = list.currentItem();
    const QString chosen = current != nullptr ? current->text() : QString();
    const QSignalBlocker blocker(&list);
    list.clear();
    list.addItems(names);
    if (const int row = static_cast<int>(names.indexOf(chosen)); !chosen.isEmpty() && row >= 0)
        list.setCurrentRow(row);
}

}  // namespace nubric
