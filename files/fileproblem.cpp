#include "files/fileproblem.h"

#include "files/filenametext.h"

namespace nubric {

QString fileProblemText(const QString& action, const std::filesystem::path& path, const FileError& error)
{
    return QStringLiteral("Could not %1 \"%2\":\n%3")
        .arg(action, shownFileName(path.native()), QString::fromLocal8Bit(error.detail.c_str()));
}

}  // namespace nubric
