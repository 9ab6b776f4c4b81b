#include "files/fileerror.h"

#include <cerrno>
#include <cstring>

namespace nubric {

FileError fileErrorFromErrno(int errnum)
{
    FileErrorKind kind = FileErrorKind::System;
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

}  // namespace nubric
