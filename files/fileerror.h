#pragma once

#include <string>

#include "common/result.h"

namespace nubric {

// Why a program file could not be read or written.
enum class FileErrorKind {
    NotFound,          // the file, or a folder on its path, does not exist
    PermissionDenied,  // the user may not read or write it
    IsFolder,
    NotRegularFile,    // a device, a pipe or the like: never read or replaced
    NoSpace,           // the disk or the user's quota is full
    System,            // anything else the system reports
};

using FileError = Error<FileErrorKind>;

template <class T>
using FileResult = Result<T, FileErrorKind>;

// The error for a system error number, with the system's words as its detail.
FileError fileErrorFromErrno(int errnum);

// The detail as a person reads it, in the window and on the command line
// alike (UTF-8): the bytes as UTF-8 where they are, every other byte and
// every control character escaped as printableText does, nothing cut.
std::string shownDetail(const FileError& error);

}  // namespace nubric
