/*
 * Sorts system error numbers into the tool's file error kinds, keeping the system's message as the
 * detail, and readies a detail for showing.
 */
#include "files/fileerror.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "common/printabletext.h"

namespace nubric {

FileError fileErrorFromErrno(int errnum)
{
    FileErrorKind kind = FileErrorKind::System;
    // Numbers not listed here stay System.
    switch (errnum) {
    case ENOENT:
    case ENOTDIR:
        kind = FileErrorKind::NotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        kind = FileErrorKind::PermissionDenied;
        break;
    case EISDIR:
        kind = FileErrorKind::IsFolder;
        break;
    case ENOSPC:
    case EDQUOT:
        kind = FileErrorKind::NoSpace;
        break;
    default:
        break;
    }
    return {kind, std::strerror(errnum)};
}

std::string shownDetail(const FileError& error)
{
    // The largest size as the limit means printableText never cuts the detail.
    return printableText(error.detail, std::numeric_limits<std::size_t>::max());
}

}  // namespace nubric
