#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nubric::test {

// What the recovery folder holds for a working folder, read straight off the
// files as a person looking into the folder would: the program files whose
// note names that folder, whoever wrote them.
struct KeptCopy {
    std::filesystem::path path;
    std::string program;   // the file's bytes
    std::string fileName;  // the file name box text of the note
};

// The tool's recovery folder for this test run ($XDG_DATA_HOME/nubric/recovery).
std::filesystem::path recoveryFolder();

// The copies kept for workingFolder, in name order.
std::vector<KeptCopy> keptCopies(const std::filesystem::path& workingFolder);

// The programs of keptCopies, one text each.
std::vector<std::string> keptPrograms(const std::filesystem::path& workingFolder);

// Leaves a copy as a window that stopped without cleaning up leaves it: the
// program file and its note, named as copies were named before each window
// kept one of its own (a hash of the folder's path), or by name when given.
// note replaces the note's bytes when given, or with noNote leaves none.
struct LeftCopy {
    LeftCopy(std::vector<std::string> program, std::string boxText = {}, std::string stem = {},
             std::optional<std::string> noteText = {}, bool withoutNote = false)
        : lines(std::move(program)), fileName(std::move(boxText)), name(std::move(stem)),
          note(std::move(noteText)), noNote(withoutNote)
    {
    }

    std::vector<std::string> lines;
    std::string fileName;
    std::string name;  // empty: the folder's hash
    std::optional<std::string> note;
    bool noNote = false;
};
std::filesystem::path leaveCopy(const std::filesystem::path& workingFolder, const LeftCopy& copy);

// Empties the recovery folder.
void removeCopies();

}  // namespace nubric::test
