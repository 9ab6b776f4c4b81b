/*
 * Lists a folder's program files in byte order, failing as a whole if the folder cannot be read.
 */
#include "files/programfolder.h"

#include <algorithm>

#include "files/programfile.h"

namespace nubric {

FileResult<std::vector<std::string>> listProgramFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The loop ends at the first error, which is reported in place of a partial list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code typeError;
        // An entry whose type cannot be read is left out without failing the list.
        if (isProgramFileName(name) && it->is_regular_file(typeError))
            names.push_back(std::move(name));
    }
    if (error)
        return fileErrorFromErrno(error.value());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nubric
