#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "files/fileerror.h"
#include "files/recoverycopy.h"

namespace nubric {

// The recovery folder as a window in one working folder sees it: where the
// window starts a copy of its own, and the copies that windows now gone left
// for that folder.
class RecoveryFolder {
public:
    // The copies for workingFolder, kept in folder (made on the first copy).
    RecoveryFolder(std::filesystem::path folder, const std::filesystem::path& workingFolder);

    // Where the tool keeps its copies: "recovery" in its folder of the user's
    // application data ($XDG_DATA_HOME/nubric, by default ~/.local/share/nubric).
    // Empty when the system names no such folder.
    static std::filesystem::path defaultFolder();

    const std::filesystem::path& folder() const { return m_folder; }
    // The working folder's canonical path, as notes name it.
    const std::string& workingFolder() const { return m_workingFolder; }

    // A new copy for a window in the working folder, held by it: named by a
    // hash of the working folder's path and the first number no copy has.
    FileResult<RecoveryCopy> newCopy() const;

    // The copies whose window is gone and whose note names the working folder,
    // or names none (missing or garbled: its folder is unknown, so it is
    // offered wherever the tool starts), newest first. Each is held from now
    // on, so that no other window offers it as well. Copies of other folders,
    // and those a running window holds, are left as they are.
    std::vector<RecoveryCopy> takeLeftCopies() const;

private:
    std::filesystem::path m_folder;
    std::string m_workingFolder;
    std::string m_name;  // the hash the working folder's copies are named by
};

}  // namespace nubric
