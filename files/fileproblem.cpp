/*
 * Builds the window's file messages: the path through shownFileName, the reason through
 * shownDetail, so bytes that are not UTF-8 still read.
 */
#include "files/fileproblem.h"

#include "files/filenametext.h"

namespace nubric {

QString fileErrorReason(const FileError& error)
{
    return QString::fromStdString(shownDetail(error));
}

QString fileProblemText(const QString& action, const std::filesystem::path& path, const FileError& error)
{
    return QStringLiteral("Could not %1 \"%2\":\n%3")
        .arg(action, shownFileName(path.native()), fileErrorReason(error));
}

}  // namespace nubric
