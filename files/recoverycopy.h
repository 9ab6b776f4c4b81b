#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/fileerror.h"

namespace nubric {

// The copy of an unsaved program kept for one working folder, so that a crash
// or a power cut does not cost the work. It is an ordinary program file in the
// recovery folder, named by a hash of the working folder's canonical path; a
// note beside it names that folder, so that a copy is never offered in
// another, and keeps the file name the program had in the box.
class RecoveryCopy {
public:
    // A copy found at start-up.
    struct Found {
        std::vector<std::string> lines;  // as opening the copy gives them
        std::string fileName;            // the file name box text it was kept with
        std::chrono::system_clock::time_point written;
    };

    // The copy for workingFolder, kept in recoveryFolder (made on the first write).
    RecoveryCopy(std::filesystem::path recoveryFolder, const std::filesystem::path& workingFolder);

    // Where the tool keeps its copies: "recovery" in its folder of the user's
    // application data ($XDG_DATA_HOME/nubric, by default ~/.local/share/nubric).
    // Empty when the system names no such folder.
    static std::filesystem::path defaultFolder();

    // The copy itself, a program file.
    const std::filesystem::path& path() const { return m_path; }

    // Keeps the program's lines and the file name box text, the copy all or
    // nothing: a copy kept before stays whole until the new one is complete.
    FileResult<void> write(const std::vector<std::string>& lines, std::string_view fileName) const;
    // The copy kept for this working folder, if there is one that can be read.
    std::optional<Found> find() const;
    // Removes the copy and its note, if there are any.
    void remove() const;

private:
    std::string m_workingFolder;  // canonical
    std::filesystem::path m_path;
    std::filesystem::path m_notePath;
};

}  // namespace nubric
